// The briefing's page and buttons by game mode, mission and way in: the
// campaigns show the objectives with the mission's text (page 0), every
// other mode the objectives alone (page 1); the campaigns draw every button
// (not the hints and help before mission 6's prelude is won), custom games
// only Start (and the level), before the game and from it, the other modes
// every button but Back; the level shows on the objectives pages, opened
// from the game too, except in the first three military missions, on a
// bought-army siege map and on a free-build map, and only a campaign's
// briefing before the game changes it. The game opens its briefing in the
// two campaigns and in custom games, never in a networked game or the map
// editor's test run. And the mission's text under the prelude's single
// line: 50 pixels below y 130, or not at all when it would pass y 420.
#include "../../platform/text/text_fixture.h"

#include "buildings/lords.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/files/scratch_folder.h"
#include "platform/input/mouse.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/frontend/briefing.h"
#include "ui/editor_menus.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/ingame/build_menu.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/ui_draw_target.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

class BriefingPages : public test::ScratchFolder {
protected:
    test::ScriptedHost host_;
    Screen* saved_registry_ = nullptr;
    int32_t held_tab_ = 0;

    void SetUp() override {
        test::ScratchFolder::SetUp();
        set_host(&host_);
        host_.clock_ms = 5000;
        saved_registry_ = screen_registry;
        test::reset_front_end_state();
        held_tab_ = scenario_list_tab;
        g_net_session = NetSession{};
        g_net_session.local_slot = 1;
        army_purchase_map = 0;
        level_choice = 1;
        scenario_clear();
    }
    void TearDown() override {
        screen_registry = saved_registry_;
        test::reset_front_end_state();
        scenario_list_tab = held_tab_;
        g_net_session = NetSession{};
        army_purchase_map = 0;
        level_choice = 1;
        scenario_clear();
        set_host(nullptr);
        test::ScratchFolder::TearDown();
    }
    static void enter() {
        register_briefing_screen();
        const Screen* briefing = find_screen(SCREEN_BRIEFING);
        ASSERT_NE(briefing, nullptr);
        g_screen_state.screen = SCREEN_BRIEFING;
        g_screen_state.requested_screen = -1;
        briefing->on_enter(SCREEN_BRIEFING);
    }
};

TEST_F(BriefingPages, PageAndButtonsByModeMissionAndWayIn) {
    struct Case {
        const char* what;
        int32_t mode, mission, script_flag, from_game, tab, bought;
        int32_t page;
        bool start, back, objectives, hints, help, level;
    };
    constexpr int32_t M = GAME_MODE_MILITARY, E = GAME_MODE_ECONOMIC, C = GAME_MODE_CUSTOM;
    constexpr int32_t ECO = CUSTOM_TAB_ECONOMIC, FREE = CUSTOM_TAB_FREE_BUILD;
    const Case cases[] = {
        {"military mission 3", M, 3, 1, 0, ECO, 0, 0, true, true, true, true, true, false},
        {"military mission 4", M, 4, 1, 0, ECO, 0, 0, true, true, true, true, true, true},
        {"military mission 4 from the game", M, 4, 1, 1, ECO, 0, 0, true, true, true, true, true, true},
        {"military mission 2 from the game", M, 2, 1, 1, ECO, 0, 0, true, true, true, true, true, false},
        {"mission 6's prelude", M, 6, 0, 0, ECO, 0, 0, true, true, true, false, false, true},
        {"economic mission 33", E, 33, 0, 0, ECO, 0, 0, true, true, true, true, true, true},
        {"economic mission 33 from the game", E, 33, 0, 1, ECO, 0, 0, true, true, true, true, true, true},
        {"a custom economic map", C, 1, 0, 0, ECO, 0, 1, true, false, false, false, false, true},
        {"a custom map from the game", C, 1, 0, 1, ECO, 0, 1, true, false, false, false, false, true},
        {"a custom free-build map", C, 1, 0, 0, FREE, 0, 1, true, false, false, false, false, false},
        {"a custom free-build map from the game", C, 1, 0, 1, FREE, 0, 1, true, false, false, false, false, false},
        {"a custom siege with a bought army", C, 1, 0, 0, ECO, 1, 1, true, false, false, false, false, false},
        {"a bought-army siege from the game", C, 1, 0, 1, ECO, 1, 1, true, false, false, false, false, false},
        {"the tutorial", GAME_MODE_TUTORIAL, 30, 0, 0, ECO, 0, 1, true, false, true, true, true, true},
        {"a networked game", GAME_MODE_MULTIPLAYER, 1, 0, 0, ECO, 0, 1, true, false, true, true, true, true},
        {"the map editor", GAME_MODE_MAP_EDITOR, 1, 0, 0, ECO, 0, 1, true, false, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::reset_front_end_state();
        GameFacts& f = g_game_facts;
        f.game_mode = c.mode;
        f.mission = c.mission;
        f.mission_script_flag = c.script_flag;
        g_screen_state.briefing_from_game = c.from_game;
        scenario_list_tab = c.tab;
        army_purchase_map = c.bought;
        briefing_page = -1;
        enter();
        EXPECT_EQ(g_screen_state.requested_screen, -1) << "the briefing stays on the screen";
        EXPECT_EQ(briefing_page, c.page);
        EXPECT_EQ(briefing_page_button_shown(BRIEFING_START), c.start);
        EXPECT_EQ(briefing_page_button_shown(BRIEFING_BACK), c.back);
        EXPECT_EQ(briefing_page_button_shown(BRIEFING_OBJECTIVES_PAGE), c.objectives);
        EXPECT_EQ(briefing_page_button_shown(BRIEFING_HINTS_PAGE), c.hints);
        EXPECT_EQ(briefing_page_button_shown(BRIEFING_HELP), c.help);
        EXPECT_EQ(briefing_page_button_shown(BRIEFING_LEVEL), c.level);
        // The hints page and the help page show no level.
        if (c.mode == M || c.mode == E) {
            briefing_page = BRIEFING_PAGE_HINTS;
            EXPECT_FALSE(briefing_page_button_shown(BRIEFING_LEVEL));
            briefing_page = BRIEFING_PAGE_HELP;
            EXPECT_FALSE(briefing_page_button_shown(BRIEFING_LEVEL));
        }
    }
}

// The level's button changes the level only before a campaign mission, on
// its objectives page: opened from the game it shows the game's level, and
// the other modes' pages do not change.
TEST_F(BriefingPages, OnlyACampaignsBriefingBeforeTheGameChangesTheLevel) {
    struct Case {
        const char* what;
        int32_t mode, mission, from_game, level_after;
    };
    const Case cases[] = {
        {"military mission 4", GAME_MODE_MILITARY, 4, 0, 2},
        {"military mission 4 from the game", GAME_MODE_MILITARY, 4, 1, 1},
        {"economic mission 34", GAME_MODE_ECONOMIC, 34, 0, 2},
        {"economic mission 34 from the game", GAME_MODE_ECONOMIC, 34, 1, 1},
        {"a custom map", GAME_MODE_CUSTOM, 1, 0, 1},
        {"a custom map from the game", GAME_MODE_CUSTOM, 1, 1, 1},
        {"the tutorial", GAME_MODE_TUTORIAL, 30, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::reset_front_end_state();
        g_game_facts.game_mode = c.mode;
        g_game_facts.mission = c.mission;
        g_game_facts.mission_script_flag = 1;
        g_screen_state.briefing_from_game = c.from_game;
        g_screen_state.levels[0] = g_screen_state.levels[1] = 1;
        scenario_list_tab = CUSTOM_TAB_ECONOMIC;
        level_choice = 1;
        enter();
        ASSERT_TRUE(briefing_page_button_shown(BRIEFING_LEVEL));
        briefing_action(BRIEFING_LEVEL);
        EXPECT_EQ(level_choice, c.level_after);
        // The hints page: a campaign's, not the other modes'.
        const int32_t page = briefing_page;
        briefing_action(BRIEFING_HINTS_PAGE);
        const bool campaign = c.mode == GAME_MODE_MILITARY || c.mode == GAME_MODE_ECONOMIC;
        EXPECT_EQ(briefing_page, campaign ? BRIEFING_PAGE_HINTS : page);
    }
}

// The game's briefing button (the panel's -5) opens the briefing in the
// military and economic campaigns and in custom games; in the tutorial, the
// editors and a networked game it is greyed and takes no click, and so in
// the map editor's test run of a map. A click on it opens the briefing
// from the game, which then shows the game's page.
TEST_F(BriefingPages, TheGameOpensItsBriefingInTheCampaignsAndCustomGames) {
    struct Case {
        const char* what;
        int32_t mode, networked, test_run;
        bool opens;
        int32_t page;
    };
    const Case cases[] = {
        {"the military campaign", GAME_MODE_MILITARY, 0, 0, true, 0},
        {"the economic campaign", GAME_MODE_ECONOMIC, 0, 0, true, 0},
        {"a custom game", GAME_MODE_CUSTOM, 0, 0, true, 1},
        {"the tutorial", GAME_MODE_TUTORIAL, 0, 0, false, 0},
        {"a networked game", GAME_MODE_MULTIPLAYER, 1, 0, false, 0},
        {"the map editor", GAME_MODE_MAP_EDITOR, 0, 0, false, 0},
        {"the scenario editor", GAME_MODE_SCENARIO_EDITOR, 0, 0, false, 0},
        {"the map editor's test run", GAME_MODE_MILITARY, 0, 1, false, 0},
    };
    const int32_t held_test_run = editor_test_run;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::reset_front_end_state();
        g_game_facts.game_mode = c.mode;
        g_game_facts.mission = 4;
        g_game_facts.mission_script_flag = 1;
        g_net_session.networked = c.networked;
        editor_test_run = c.test_run;
        scenario_list_tab = CUSTOM_TAB_ECONOMIC;
        g_screen_state.screen = SCREEN_GAME;
        g_screen_state.sub_screen = BUILD_PAGE_CASTLE;
        current_control = CurrentControl{};
        current_control.sprite_index = 197;
        draw_main_row_button(PANEL_BUTTON_BRIEFING);
        EXPECT_EQ(current_control.blocked == 0, c.opens);
        if (!c.opens) continue;
        g_screen_state.requested_screen = -1;
        panel_button_action(PANEL_BUTTON_BRIEFING);
        EXPECT_EQ(g_screen_state.requested_screen, SCREEN_BRIEFING);
        EXPECT_EQ(g_screen_state.briefing_from_game, 1);
        briefing_page = -1;
        enter();
        EXPECT_EQ(briefing_page, c.page);
        EXPECT_TRUE(briefing_page_button_shown(BRIEFING_START));
        EXPECT_EQ(briefing_page_button_shown(BRIEFING_BACK), c.mode != GAME_MODE_CUSTOM)
            << "Back asks whether to leave the game, in the campaigns only";
        EXPECT_TRUE(briefing_page_button_shown(BRIEFING_LEVEL)) << "the game's level, on the objectives";
    }
    editor_test_run = held_test_run;
    g_net_session.networked = 0;
}

// The mission's text under mission 6's prelude line: the prelude's list
// ends at y 130, the text starts 50 below it (the text system's glyphs are
// the fixture's blocks, the texts the test's own); a text whose bottom
// would pass y 420 is not drawn and the overflow is noted.
class BriefingDrawn : public ::testing::Test {
protected:
    std::unique_ptr<test::TextFixture> glyphs_;
    std::unique_ptr<TextSystem> held_texts_;
    Screen* saved_registry_ = nullptr;

    void SetUp() override {
        glyphs_ = std::make_unique<test::TextFixture>();
        held_texts_ = std::make_unique<TextSystem>(g_text_system);
        saved_registry_ = screen_registry;
        test::reset_front_end_state();
        test::SpriteFixture::empty_game_store();
    }
    void TearDown() override {
        g_text_system = *held_texts_;
        screen_registry = saved_registry_;
        test::reset_front_end_state();
        glyphs_.reset();
    }
    // The texts: the level's words (group 5: 24 "Level", the level names
    // 19 to 22), the prelude's line (81, 11) and the military mission's
    // text (189, 1); every other item of those groups one letter.
    void load_texts(const std::u16string& mission_text) {
        std::vector<std::vector<std::u16string>> groups(200);
        groups[5] = std::vector<std::u16string>(25, u"x");
        groups[5][24] = u"LLLLL";
        groups[5][19] = u"NNNNNNN";
        groups[5][22] = u"MMMMMMMMMMM";
        groups[81] = std::vector<std::u16string>(12, u"G");
        groups[81][11] = u"PPPPPPPPPPPP";
        groups[189] = {u"x", mission_text};
        const std::vector<uint8_t> table = test::text_table_bytes(groups);
        ASSERT_EQ(g_text_system.load_text_table_bytes(table.data(), table.size()), 1);
        g_text_system.sprites = &glyphs_->store;
        g_text_system.set_up_fonts();
    }
    // The top row, first and last column of the lit pixels of a box (top
    // -1 when none).
    struct Ink {
        int32_t top = -1, left = 10000, right = -1;
    };
    static Ink ink(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        Ink k;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                if (test::TextFixture::back(x, y) != 0) {
                    if (k.top < 0) k.top = y;
                    k.left = std::min(k.left, x);
                    k.right = std::max(k.right, x);
                }
        return k;
    }
    // The top row of a text drawn at y (font 18) on a clean screen.
    int32_t text_top_at(int32_t y) {
        glyphs_->fx.clear(0);
        g_text_system.draw_text("L", 100, y, 0, 0x00FFFFFF, 18, 0, 0);
        return ink(90, y - 20, 120, y + 30).top;
    }
    // The first row from y0 down with a lit pixel between x 40 and 760, and
    // the first lit column of that row; -1 when none.
    static int32_t first_row(int32_t y0, int32_t* column = nullptr) {
        for (int32_t y = y0; y < 600; ++y)
            for (int32_t x = 40; x < 760; ++x)
                if (test::TextFixture::back(x, y) != 0) {
                    if (column != nullptr) *column = x;
                    return y;
                }
        return -1;
    }
    void draw_prelude() {
        GameFacts& f = g_game_facts;
        f.game_mode = GAME_MODE_MILITARY;
        f.mission = 6;
        f.mission_script_flag = 0;
        register_briefing_screen();
        Screen* briefing = find_screen(SCREEN_BRIEFING);
        ASSERT_NE(briefing, nullptr);
        g_screen_state.screen = SCREEN_BRIEFING;
        briefing->on_enter(SCREEN_BRIEFING);
        glyphs_->fx.clear(0);
        g_text_system.text_target = 0;
        briefing->on_frame();
    }
};

TEST_F(BriefingDrawn, ThePreludesTextStandsFiftyBelowItsLineOrNotAtAll) {
    const std::u16string short_text = u"AAAA AAAA AAAA";
    load_texts(short_text);
    // Where the text system puts the text's first line when drawn at y 180.
    glyphs_->fx.clear(0);
    g_text_system.text_target = 0;
    g_text_system.draw_wrapped_text("AAAA AAAA AAAA", 40, 180, 720, 0x00FFFFFF, 18, 0);
    int32_t expect_x = -1;
    const int32_t expect_y = first_row(0, &expect_x);
    ASSERT_GE(expect_y, 180);

    draw_prelude();
    EXPECT_EQ(mission_text_overflow, 0);
    int32_t x = -1;
    EXPECT_EQ(first_row(125, &x), expect_y) << "the text 50 pixels under the prelude's list, which ends at 130";
    EXPECT_EQ(x, expect_x);

    // A text of 14 lines of the fixture's font 18 (23 pixels a line) would
    // end below y 420: it is not drawn.
    std::u16string long_text;
    for (int32_t k = 0; k < 14 * 40; ++k) long_text += u"AAAA ";
    load_texts(long_text);
    draw_prelude();
    EXPECT_EQ(mission_text_overflow, 1);
    EXPECT_EQ(first_row(125), -1) << "nothing under the prelude's line";
}

// The prelude's one line: text 81 item 11 at (30, 100) with the open box
// (collection 45 frame 5) at (300, 100).
TEST_F(BriefingDrawn, ThePreludesLineAndItsOpenBox) {
    using test::Gm1File;
    using test::Rle;
    SpriteStore& store = g_sprite_store;
    Gm1File boxes;
    constexpr uint16_t BOX = 0x001F, OTHER = 0x03E0;
    for (int32_t f = 1; f <= 6; ++f) {
        const uint16_t c = f == 5 ? BOX : OTHER;
        boxes.add(10, 10, Rle::image(10, 10, [c](int, int) { return c; }).bytes);
    }
    const std::vector<uint8_t> bytes = boxes.bytes();
    ASSERT_TRUE(store.load_gm1_bytes(45, bytes.data(), bytes.size()));
    load_texts(u"x");
    const int32_t top = text_top_at(100);
    draw_prelude();
    const Ink line = ink(0, 90, 290, 125);
    EXPECT_EQ(line.top, top) << "at y 100";
    EXPECT_EQ(line.left, 30);
    EXPECT_GE(line.right, 30 + g_text_system.text_width("PPPPPPPPPPPP", 18) - 2) << "item 11's text, whole";
    EXPECT_LT(line.right, 30 + g_text_system.text_width("PPPPPPPPPPPP", 18));
    const Ink box = ink(290, 90, 330, 125);
    EXPECT_EQ(box.top, 100);
    EXPECT_EQ(box.left, 300);
    EXPECT_EQ(box.right, 309);
    const uint16_t drawn = test::TextFixture::back(300, 100);
    EXPECT_NE(drawn, 0);
    // Frame 5's colour, not another frame's.
    glyphs_->fx.clear(0);
    UiDrawTarget target(0);
    store.draw_image(45, 5, 0, 0);
    EXPECT_EQ(drawn, test::TextFixture::back(0, 0));
}

// The level's button at (20, 367), 200 x 28: "Level" (text 5 item 24) 10
// pixels in from its left, the level's name (text 5 item 19 + level, the
// level held to 0..3) ending 10 pixels in from its right, 7 pixels down; a
// custom game's 15 pixels lower.
TEST_F(BriefingDrawn, TheLevelsWordsInTheirPlaces) {
    load_texts(u"x");
    struct Case {
        int32_t mode, level, lower;
        const char* name;
    };
    for (const Case& c : {Case{GAME_MODE_MILITARY, 0, 0, "NNNNNNN"}, Case{GAME_MODE_MILITARY, 9, 0, "MMMMMMMMMMM"},
                          Case{GAME_MODE_CUSTOM, 0, 15, "NNNNNNN"}}) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.mode);
        const int32_t top = text_top_at(367 + 7 + c.lower);
        test::reset_front_end_state();
        scenario_list_tab = CUSTOM_TAB_ECONOMIC;
        army_purchase_map = 0;
        g_game_facts.game_mode = c.mode;
        g_game_facts.mission = 4;
        briefing_page = c.mode == GAME_MODE_CUSTOM ? BRIEFING_PAGE_OBJECTIVES_ONLY : BRIEFING_PAGE_OBJECTIVES;
        level_choice = c.level;
        ASSERT_TRUE(briefing_page_button_shown(BRIEFING_LEVEL));
        glyphs_->fx.clear(0);
        g_text_system.text_target = 0;
        WidgetList& list = g_briefing_list;
        list.origin_x = list.origin_y = 0;
        widget_list_run(list, WIDGET_PASS_DRAW);
        const Ink words = ink(20, 360, 220, 420);
        EXPECT_EQ(words.top, top);
        EXPECT_EQ(words.left, 30);
        EXPECT_LT(words.right, 210);
        EXPECT_GE(words.right, 208);
        // The left word whole, and the name whole.
        const Ink first = ink(20, 360, 30 + g_text_system.text_width("LLLLL", 18) + 2, 420);
        EXPECT_GE(first.right, 30 + g_text_system.text_width("LLLLL", 18) - 2) << "\"Level\", item 24";
        const int32_t name = g_text_system.text_width(c.name, 18);
        const Ink last = ink(210 - name - 2, 360, 220, 420);
        EXPECT_LE(last.left, 210 - name + 1) << "the level's name, whole";
        EXPECT_EQ(first.top, top) << "\"Level\" 7 pixels down";
        EXPECT_EQ(last.top, top) << "the name 7 pixels down";
    }
    level_choice = 1;
}

}  // namespace
}  // namespace vk
