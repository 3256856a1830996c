#include "ui/frontend/frontend_menus.h"

#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "military/siege_ai.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "missions/scores.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/savedata/save_file_reader.h"
#include "support/map_files.h"
#include "world/world_map.h"
#include "ui/sprite_buttons.h"
#include "ui/widgets.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/startup_screens.h"
#include "platform/input/text_fields.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_system.h"
#include "platform/display/display.h"
#include "platform/text/fonts.h"
#include "ui/popups.h"

#include "../../../tools/datakit/text_table_image.h"

#include "platform/files/scratch_folder.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace vk {
namespace {

TEST(Greeting, NamesMatchAsWholeWords) {
    struct Case {
        const char* name;
        int32_t record;
    };
    const Case cases[] = {
        {"Edmund", 4},
        {"edmund", 4},
        {"Sir Edmund", 4},
        {"Edmund2", 4},
        {"Edmund.", 4},
        {"Edmundson", -1},
        {"Edmunds Keep", -1},
        {"", -1},
        {"Lord Alaric 9", 0},
        // One character more than the entry: the shared name test takes
        // any name that starts with it.
        {"Edmundo", 4},
    };
    for (const Case& c : cases) EXPECT_EQ(find_greeting(c.name), c.record) << c.name;
}

TEST(Greeting, DatedGreetings) {
    EXPECT_EQ(dated_greeting(12, 14), 1);
    EXPECT_EQ(dated_greeting(12, 25), 2);
    EXPECT_EQ(dated_greeting(12, 24), 0);
    EXPECT_EQ(dated_greeting(1, 14), 0);
}

TEST(FrontendMenus, LargeButtonsPlayTheirSixteenFramesOnceEverySixPointFourSeconds) {
    EXPECT_EQ(menu_idle_frame(10000, 10000), 0);
    EXPECT_EQ(menu_idle_frame(10150, 10000), 1);
    EXPECT_EQ(menu_idle_frame(11599, 10000), 15);
    EXPECT_EQ(menu_idle_frame(11600, 10000), 0);
    EXPECT_EQ(menu_idle_frame(16399, 10000), 0);
    EXPECT_EQ(menu_idle_frame(16400 + 300, 10000), 3);
    // The first button starts 4.8 s earlier (the clock wraps correctly).
    EXPECT_EQ(menu_idle_frame(100, 100u - 4800u), 0);
}

class FrontendActions : public test::ScratchFolder {
protected:
    test::ScriptedHost host_;
    void SetUp() override {
        test::ScratchFolder::SetUp();
        set_host(&host_);
        test::reset_front_end_state();
    }
    void TearDown() override {
        test::reset_front_end_state();
        set_host(nullptr);
        test::ScratchFolder::TearDown();
    }
};

// On 25 December the dated greeting is heard to its end and a matching
// name's greeting follows it on the same stream; each is spoken once.
TEST_F(FrontendActions, OnChristmasTheNamesGreetingFollowsTheDatedOne) {
    auto wav = [](int32_t frames, int16_t value) {
        std::string s = "RIFF";
        auto u16 = [&](uint32_t v) {
            s += static_cast<char>(v & 0xFF);
            s += static_cast<char>((v >> 8) & 0xFF);
        };
        auto u32 = [&](uint32_t v) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        };
        u32(36 + 2 * static_cast<uint32_t>(frames));
        s += "WAVEfmt ";
        u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
        s += "data";
        u32(2 * static_cast<uint32_t>(frames));
        for (int32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(value));
        return s;
    };
    std::filesystem::create_directories("fx/speech");
    for (const auto& [name, value] :
         {std::pair{"fx/speech/General_message17.wav", 8000}, std::pair{"fx/speech/Name1.wav", -8000}}) {
        std::FILE* f = std::fopen(name, "wb");
        ASSERT_NE(f, nullptr);
        const std::string bytes = wav(300, static_cast<int16_t>(value));
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    host_.audio_ok = true;
    g_display.app_active = 1;
    SoundSystem& sound = g_sound_system;
    sound.use_music_timer = false;
    sound.start_sound_system();
    ASSERT_EQ(sound.driver_open, 1);
    auto level = [&](int32_t frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        host_.audio_source->render(out.data(), frames);
        return out[0];
    };
    set_local_date_source([](int32_t& month, int32_t& day) {
        month = 12;
        day = 25;
    });
    g_startup_state = StartupState{};
    g_edit_fields.set_text_field(FIELD_PLAYER_NAME, "Alaric");  // the table's first name
    greet_player(SCREEN_PLAYER_NAME);
    EXPECT_EQ(g_startup_state.december_25_greeted, 1);
    EXPECT_GT(level(100), 0) << "the dated greeting plays first";
    g_sound_director.sound_frame_update();
    EXPECT_GT(level(150), 0) << "and is not cut short";
    level(60);
    g_sound_director.sound_frame_update();
    EXPECT_LT(level(100), 0) << "the name's greeting follows it";
    level(250);
    g_sound_director.sound_frame_update();
    EXPECT_FALSE(sound.stream_playing(STREAM_SPEECH)) << "spoken once";
    sound.stop_sound_system();
    set_local_date_source(nullptr);
    g_startup_state = StartupState{};
    g_display.app_active = 0;
}

TEST_F(FrontendActions, MenuButtonsRequestTheirScreens) {
    struct Case {
        void (*action)(int32_t);
        int32_t id;
        int32_t screen;
    };
    const Case cases[] = {
        {main_menu_action, 1, SCREEN_COMBAT_MENU},         {main_menu_action, 2, SCREEN_ECONOMICS_MENU},
        {main_menu_action, 3, SCREEN_BUILDER_MENU},        {main_menu_action, 7, SCREEN_CREDITS},
        {main_menu_action, 10, SCREEN_SCENARIO_LIST},      {main_menu_action, 11, SCREEN_MP_ENTRY},
        {combat_menu_action, 1, SCREEN_MILITARY_MISSIONS}, {combat_menu_action, 3, SCREEN_SCENARIO_LIST},
        {combat_menu_action, 5, SCREEN_MAIN_MENU},         {economics_menu_action, 1, SCREEN_ECONOMIC_MISSIONS},
        {economics_menu_action, 3, SCREEN_SCENARIO_LIST},  {builder_menu_action, 5, SCREEN_MAIN_MENU},
    };
    for (const Case& c : cases) {
        g_screen_state.requested_screen = 0;
        c.action(c.id);
        EXPECT_EQ(g_screen_state.requested_screen, c.screen) << c.id;
    }
    // The custom-scenario starts: the tab and the game mode.
    economics_menu_action(3);
    EXPECT_EQ(scenario_list_tab, 0);
    EXPECT_EQ(g_game_facts.game_mode, GAME_MODE_CUSTOM);
    g_screen_state.levels[3] = 2;
    combat_menu_action(3);
    EXPECT_EQ(scenario_list_tab, 3);
    EXPECT_EQ(level_choice, 2);
    EXPECT_EQ(scenario_list_fresh, 1);
    lord_colours[4] = 7;
    g_net_session.entry_popup = 21;
    g_net_session.auto_join_state = 2;
    main_menu_action(11);
    EXPECT_EQ(g_net_session.entry_popup, 17) << "the connection popup opens";
    EXPECT_EQ(g_net_session.auto_join_state, 0);
    EXPECT_EQ(lord_colours[4], LORD_COLOURS_DEFAULT[4]);
    EXPECT_EQ(g_game_facts.game_mode, GAME_MODE_MULTIPLAYER);
}

TEST_F(FrontendActions, QuitAsksAndTheFourthButtonOpensTheLoadList) {
    main_menu_action(5);
    EXPECT_EQ(g_menu_panel_stack.question, MENU_QUESTION_QUIT);
    EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_CONFIRM);
    EXPECT_EQ(g_menu_panel_stack.redraw_on_close, 1);
    menu_confirm(MENU_ANSWER_NO);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);

    std::filesystem::create_directories("saves");
    main_menu_action(4);
    EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_LOAD_GAME);
    EXPECT_EQ(g_menu_panel_stack.file_count, 0);
    EXPECT_EQ(g_menu_panel_stack.selected_row, -1);
}

// The menu buttons are sprite buttons of the sprite-button table; entering a
// menu starts the large buttons' idle animations 1.6 seconds apart.
TEST_F(FrontendActions, MenuButtonsAreSpriteButtonsWhoseAnimationsStartApart) {
    host_.clock_ms = 100000;
    main_menu_enter(SCREEN_MAIN_MENU);
    // The two small plates (Custom Scenarios, Multiplayer) lie over the
    // large buttons' pictures: they lead the group, so that a click on a
    // plate is the plate's (the first widget in table order that holds
    // the point takes it), and are drawn in the top layer, over the
    // pictures.
    const int32_t main_entries[][2] = {{10, 538}, {11, 539}, {1, 350}, {2, 351}, {3, 352},
                                       {4, 353},  {5, 354},  {6, 359}, {7, 420}};
    // The hint line's two entries lead the table, then the button group.
    const Widget* t = g_main_menu_list.table + 2;
    EXPECT_EQ(t[0].kind, WIDGET_GROUP_HEADER);
    for (int32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(t[i + 1].user_id, main_entries[i][0]);
        EXPECT_EQ(t[i + 1].style, WIDGET_STYLE_SPRITE);
        EXPECT_EQ(t[i + 1].param, main_entries[i][1]) << main_entries[i][0];
        EXPECT_EQ((t[i + 1].kind & WIDGET_TOP_LAYER) != 0, i < 2) << main_entries[i][0];
    }
    // The first three large buttons lead the fourth by 4.8, 3.2 and 1.6 s.
    EXPECT_EQ(g_sprite_button_table[350].animation_start, 100000 - 4800);
    EXPECT_EQ(g_sprite_button_table[351].animation_start, 100000 - 3200);
    EXPECT_EQ(g_sprite_button_table[352].animation_start, 100000 - 1600);
    EXPECT_EQ(g_sprite_button_table[353].animation_start, 100000);
    EXPECT_EQ(g_sprite_button_table[354].animation_start, 0);
    // The large buttons' hovered looks are their 17th frames, the small ones' the next frame.
    EXPECT_EQ(sprite_button_frame(350, 1), 17);
    EXPECT_EQ(sprite_button_frame(354, 1), 70);
    // At entry the first button is at frame 0 of its run, not started again before 6.4 s.
    EXPECT_EQ(menu_idle_frame(100000, static_cast<uint32_t>(g_sprite_button_table[350].animation_start)), 0);
    EXPECT_EQ(menu_idle_frame(100000 + 1600, static_cast<uint32_t>(g_sprite_button_table[350].animation_start)), 0);
    EXPECT_EQ(menu_idle_frame(101650, static_cast<uint32_t>(g_sprite_button_table[353].animation_start)), 0);
    EXPECT_EQ(menu_idle_frame(100150, static_cast<uint32_t>(g_sprite_button_table[353].animation_start)), 1);
    for (int32_t e = 350; e <= 353; ++e) g_sprite_button_table[e].animation_start = 0;
}

// New Landscape (2) and New Scenario (4) prepare an empty map as the new-map
// screens do before they go on to the size screen.
TEST_F(FrontendActions, NewLandscapeAndNewScenarioPrepareAnEmptyMap) {
    for (int32_t button : {2, 4}) {
        WorldMap& map = g_world_map;
        map.reset_world_for_new_map();
        map.set_playable_size(200);
        g_lord_records[1].goods[GOOD_GOLD] = 700;
        g_lord_records[3].start_goods[GOOD_STONE] = 55;
        g_lords_state.game.entry_signposts[0] = 9;
        scenario_clear();
        g_scenario.event_count = 2;
        g_scenario.start_year = 1200;
        for (int16_t& f : g_scenario.feature_switches) f = 0;
        for (int16_t& p : g_scenario.panel_options) p = 0;
        army_purchase_map = 1;
        SaveHeaderValues& header = g_save_file_reader.game;
        header.briefing_from_library = 1;
        header.briefing_message = 12;
        std::snprintf(header.briefing_text, sizeof header.briefing_text, "%s", "an old map's text");
        lord_colours[2] = 7;
        new_map_kind = -1;

        builder_menu_action(button);
        EXPECT_EQ(g_screen_state.requested_screen, SCREEN_NEW_MAP_SIZE) << button;
        EXPECT_EQ(new_map_kind, button == 2 ? NEW_MAP_LANDSCAPE : NEW_MAP_SCENARIO);
        EXPECT_EQ(map.playable_size, 200) << "the remembered size";
        EXPECT_EQ(g_lord_records[1].goods[GOOD_GOLD], 0);
        EXPECT_EQ(g_lord_records[3].start_goods[GOOD_STONE], 0);
        EXPECT_EQ(g_lords_state.game.entry_signposts[0], 0);
        EXPECT_EQ(g_scenario.event_count, 0);
        EXPECT_EQ(g_scenario.start_year, SCENARIO_NEW_YEAR);
        for (int16_t f : g_scenario.feature_switches) EXPECT_EQ(f, 1);
        for (int16_t p : g_scenario.panel_options) EXPECT_EQ(p, 1);
        EXPECT_EQ(army_purchase_map, 0);
        EXPECT_EQ(header.briefing_from_library, 0u);
        EXPECT_STREQ(header.briefing_text, "");
        EXPECT_EQ(lord_colours[2], LORD_COLOURS_DEFAULT[2]);
    }
    scenario_clear();
    g_world_map.reset_world_for_new_map();
}

// Edit Mission (3) loads the castle builder's landscape and prepares it: a
// siege bought by its attacker, 1,500 start gold and 1,000 start stone for
// the local lord with nothing charged for moats or pitch yet, the market's
// start prices.
TEST_F(FrontendActions, EditMissionPreparesTheCastleBuildersMap) {
    g_world_map.reset_world_for_new_map();
    g_world_map.set_playable_size(160);
    scenario_clear();
    test::write_running_tables("maps/mission22.map");
    g_net_session.local_slot = 0;
    army_purchase_map = 0;
    outcome_popup_state = 2;
    g_lord_records[1].editor_moat_count = 12;
    g_lord_records[1].editor_ditch_count = 4;
    g_lords_state.game.market_prices[2][0] = 0;
    mission22_from_editor = 0;
    g_chimp_manager.sync_selection_count[1] = 3;
    g_siege_ai.ai_troops = 7;
    g_siege_ai.current_force = 4;

    builder_menu_action(3);
    EXPECT_EQ(g_chimp_manager.sync_selection_count[1], 0) << "the synchronised selections are cleared";
    EXPECT_EQ(g_siege_ai.ai_troops, -1) << "the siege planner starts anew";
    EXPECT_EQ(g_siege_ai.current_force, -1);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_EDITOR_LOAD);
    EXPECT_EQ(mission22_from_editor, 1) << "its battles score both players' armies";
    EXPECT_EQ(g_game_facts.game_mode, GAME_MODE_SCENARIO_EDITOR);
    EXPECT_EQ(g_net_session.local_slot, 1);
    EXPECT_EQ(army_purchase_map, 1);
    EXPECT_EQ(outcome_popup_state, 0);
    const LordRecord& local = g_lord_records[1];
    EXPECT_EQ(local.start_goods[GOOD_GOLD], 1500);
    EXPECT_EQ(local.start_goods[GOOD_STONE], 1000);
    EXPECT_EQ(local.editor_moat_count, 0);
    EXPECT_EQ(local.editor_ditch_count, 0);
    EXPECT_EQ(g_lords_state.game.market_prices[2][0], 20) << "wood's start price";

    // Without the landscape the builder menu stays as it was.
    std::filesystem::remove("maps/mission22.map");
    g_screen_state.requested_screen = -1;
    g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    mission22_from_editor = 0;
    builder_menu_action(3);
    EXPECT_EQ(g_screen_state.requested_screen, -1);
    EXPECT_EQ(g_game_facts.game_mode, GAME_MODE_MAP_EDITOR);
    EXPECT_EQ(mission22_from_editor, 0) << "no landscape was opened";
    // A new map of the builder menu, or any map started for play, is not it.
    mission22_from_editor = 1;
    builder_menu_action(2);
    EXPECT_EQ(mission22_from_editor, 0);
    army_purchase_map = 0;
    scenario_clear();
    g_lords_state.clear_lord_records();
    g_world_map.reset_world_for_new_map();
}

// A first run asks for a name with a suggested one selected: the first key
// typed replaces it, Backspace or Delete empties the field, a caret key
// keeps it for editing, Enter keeps it. Each row is typed into a fresh
// greeting (the kit's suggestion is "Lord").
TEST(Greeting, TheSuggestedNameIsSelectedSoTypingReplacesIt) {
    const TextSystem held_texts = g_text_system;
    const std::vector<uint8_t> table = datakit::make_text_table();
    ASSERT_EQ(g_text_system.load_text_table_bytes(table.data(), table.size()), 1);
    set_local_date_source([](int32_t& month, int32_t& day) {
        month = 6;
        day = 1;
    });
    constexpr int32_t LEFT = -1, BACKSPACE = -2, DELETE = -3, ENTER = -4;
    struct Case {
        std::vector<int32_t> keys;
        const char* name;
    };
    const Case cases[] = {
        {{'T', 'e', 's', 't', 'e', 'r'}, "Tester"},
        {{BACKSPACE}, ""},
        {{DELETE}, ""},
        {{BACKSPACE, 'A', 'l', 'd'}, "Ald"},
        {{LEFT, 'X'}, "LorXd"},
        {{ENTER}, "Lord"},
        {{'1'}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_edit_fields = EditFieldSet{};
        greet_player(SCREEN_PLAYER_NAME);
        EditFieldSet& f = g_edit_fields;
        ASSERT_EQ(f.current_field, FIELD_PLAYER_NAME);
        ASSERT_STREQ(f.text_field_text(FIELD_PLAYER_NAME), "Lord");
        for (int32_t k : c.keys) {
            switch (k) {
                case LEFT: f.text_field_caret_left(); break;
                case BACKSPACE: f.text_field_backspace(); break;
                case DELETE: f.text_field_delete(); break;
                case ENTER: f.text_field_enter(); break;
                default: f.text_field_type_char(k); break;
            }
        }
        EXPECT_STREQ(f.text_field_text(FIELD_PLAYER_NAME), c.name);
        open_popup(g_popup_main, -1, 0);
    }
    // A suggestion of one character is selected as well; an empty field has
    // nothing to select.
    g_edit_fields = EditFieldSet{};
    g_edit_fields.begin_text_field_edit(FIELD_PLAYER_NAME);
    g_edit_fields.set_current_text_field("A");
    g_edit_fields.select_current_text_field();
    g_edit_fields.text_field_type_char('B');
    EXPECT_STREQ(g_edit_fields.text_field_text(FIELD_PLAYER_NAME), "B");
    // The selection is the suggestion's only: a name set afterwards, or a
    // field begun anew, takes typing at its caret.
    g_edit_fields = EditFieldSet{};
    g_edit_fields.begin_text_field_edit(FIELD_PLAYER_NAME);
    g_edit_fields.set_current_text_field("Ann");
    g_edit_fields.text_field_type_char('e');
    EXPECT_STREQ(g_edit_fields.text_field_text(FIELD_PLAYER_NAME), "Anne");
    g_edit_fields = EditFieldSet{};
    set_local_date_source(nullptr);
    g_text_system = held_texts;
}

// The menus' buttons as printed: place in the 800 x 600 layout and the
// sprite (collection and first frame) of each user id, screen by screen.
// (A button whose picture is missing is kept inside the layout, so the
// Custom Scenarios plate, printed at x -18, is checked by its row only.)
TEST_F(FrontendActions, TheMenusButtonsAsPrinted) {
    struct Button {
        const WidgetList* list;
        int32_t id, x, y, collection, frame;
    };
    const Button printed[] = {
        {&g_main_menu_list, 1, 74, 128, 148, 1},        {&g_main_menu_list, 2, 233, 127, 148, 18},
        {&g_main_menu_list, 3, 391, 127, 148, 35},      {&g_main_menu_list, 4, 551, 127, 148, 52},
        {&g_main_menu_list, 5, 10, 430, 148, 69},       {&g_main_menu_list, 6, 595, 443, 148, 73},
        {&g_main_menu_list, 7, 322, 509, 45, 78},       {&g_main_menu_list, 10, -18, 265, 190, 1},
        {&g_main_menu_list, 11, 550, 265, 190, 3},      {&g_combat_menu_list, 1, 74, 128, 150, 1},
        {&g_combat_menu_list, 2, 233, 127, 150, 18},    {&g_combat_menu_list, 3, 391, 127, 150, 35},
        {&g_combat_menu_list, 4, 551, 127, 150, 52},    {&g_combat_menu_list, 5, 10, 430, 150, 69},
        {&g_economics_menu_list, 1, 155, 128, 151, 1},  {&g_economics_menu_list, 2, 314, 128, 151, 18},
        {&g_economics_menu_list, 3, 472, 128, 151, 35}, {&g_economics_menu_list, 5, 10, 430, 151, 52},
        {&g_builder_menu_list, 1, 74, 128, 152, 1},     {&g_builder_menu_list, 2, 233, 127, 152, 18},
        {&g_builder_menu_list, 3, 391, 127, 152, 35},   {&g_builder_menu_list, 4, 551, 127, 152, 52},
        {&g_builder_menu_list, 5, 10, 430, 152, 71},
    };
    for (const Button& b : printed) {
        SCOPED_TRACE(std::to_string(b.list == &g_main_menu_list        ? 41
                                    : b.list == &g_combat_menu_list    ? 42
                                    : b.list == &g_economics_menu_list ? 43
                                                                       : 44) +
                     " button " + std::to_string(b.id));
        int32_t found = 0;
        for (const Widget* w = b.list->table; w->kind != WIDGET_END; ++w) {
            if ((w->kind & WIDGET_GROUP_MEMBER) == 0 || w->user_id != b.id) continue;
            ++found;
            if (b.x >= 0) {
                EXPECT_EQ(w->x, b.x);
            }
            EXPECT_EQ(w->y, b.y);
            const SpriteButtonEntry* e = sprite_button_entry(w->param);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->collection, b.collection);
            EXPECT_EQ(e->base_frame, b.frame);
        }
        EXPECT_EQ(found, 1);
    }
}

}  // namespace
}  // namespace vk
