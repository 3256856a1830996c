// Rules of the game views' panels that a player meets at once: the barracks
// page's own hint line, the army report of a lord with no economy, the build
// menu that slides (its buttons deaf while it moves, its backdrop kept in its
// well), the player boxes of a networked game with the goods column below
// them, and the closing credits' music.
#include "../../platform/sprites/sprite_fixture.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "missions/scenario.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/sound/sound_system.h"
#include "support/scripted_host.h"
#include "ui/file_lists.h"
#include "ui/frontend/army_purchase.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/frontend/startup_screens.h"
#include "ui/hint_line.h"
#include "ui/ingame/build_menu.h"
#include "ui/ingame/control_panel.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/panel_buttons.h"
#include "ui/ingame/panel_pages.h"
#include "ui/ingame/reports.h"
#include "ui/menu_panels.h"
#include "ui/overlays.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/uc_layout.h"
#include "ui/widgets.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace vk {
namespace {

class PanelRulesTest : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    void SetUp() override {
        set_host(&host_);
        host_.clock_ms = 10000;
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        publish_game_facts();
        g_net_session.local_slot = 1;
        g_lord_records[1] = LordRecord{};
        g_lord_records[2] = LordRecord{};
        g_world_map.pointer_mode = 0;
        g_hint_line = HintLine{};
        g_popup_main = PopupWindow{};
        current_control = CurrentControl{};
        g_cursor_set = CursorSet{};
        game_paused = 0;
        scenario_type = 3;
        for (ScreenOverlay& o : g_screen_overlays) o = ScreenOverlay{};
    }
    void TearDown() override {
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_lord_records[1] = LordRecord{};
        g_lord_records[2] = LordRecord{};
        g_world_map.pointer_mode = 0;
        g_hint_line = HintLine{};
        g_popup_main = PopupWindow{};
        current_control = CurrentControl{};
        g_cursor_set = CursorSet{};
        g_ui_root = UiRoot{};
        g_net_session = NetSession{};
        g_scenario = Scenario{};
        scenario_type = 0;
        for (ScreenOverlay& o : g_screen_overlays) o = ScreenOverlay{};
        set_host(nullptr);
    }
};

// The hint-line records of screen 16 that the pass runs on a page: those
// before the page blocks, and those of the page's own block.
std::vector<const Widget*> hint_records_on_page(const Widget* table, int32_t page) {
    std::vector<const Widget*> out;
    for (const Widget* w = table; w->kind != WIDGET_END; ++w) {
        if ((w->kind & WIDGET_KIND_MASK) == WIDGET_PAGE && w->user_id != page) {
            w += w->param;
            continue;
        }
        if (w->on_draw == hint_line_widget_draw) out.push_back(w);
    }
    return out;
}

// On the barracks page the view's hint line (at 415) stays blank and the
// page's own (at 424) shows the message: a kind-7 message drawn there with a
// popup open is dropped, which only a drawing does.
TEST_F(PanelRulesTest, TheBarracksPageShowsItsOwnHintLine) {
    WidgetList& list = info_view_widget_list();
    g_screen_state.screen = SCREEN_GAME_INFO;
    g_screen_state.sub_screen = 1;
    const std::vector<const Widget*> hints = hint_records_on_page(list.table, 1);
    ASSERT_EQ(hints.size(), 2u);
    EXPECT_EQ(hints[0]->x, 20);
    EXPECT_EQ(hints[0]->y, 415);
    EXPECT_EQ(hints[0]->width, 400);
    EXPECT_EQ(hints[1]->x, 20);
    EXPECT_EQ(hints[1]->y, 424);

    g_popup_main.open_id = POPUP_CONFIRM;
    hint_line_set(HINT_WRAPPED, 8, 1, 0, 50, 2000);
    hints[0]->on_draw(hints[0]->user_id);
    EXPECT_EQ(g_hint_line.kind, HINT_WRAPPED) << "the view's hint line draws nothing on the barracks page";
    hints[1]->on_draw(hints[1]->user_id);
    EXPECT_EQ(g_hint_line.kind, HINT_NONE) << "the barracks' own hint line draws";

    // On another page the view's hint line draws.
    g_screen_state.sub_screen = PAGE_REPORT_ARMY;
    hint_line_set(HINT_WRAPPED, 8, 1, 0, 50, 2000);
    const std::vector<const Widget*> others = hint_records_on_page(list.table, PAGE_REPORT_ARMY);
    ASSERT_EQ(others.size(), 1u);
    others[0]->on_draw(others[0]->user_id);
    EXPECT_EQ(g_hint_line.kind, HINT_NONE);
}

// The game view's hint line, at (20, 452) and 400 wide (what the wrapped
// hints wrap in and the ticker runs across), is drawn in the top layer: after
// the pages, whose backdrop covers its band on the unit-command page, and in
// every frame, not only in those that draw the whole panel.
TEST_F(PanelRulesTest, TheGameViewsHintLineIsDrawnOverThePages) {
    const WidgetList& list = game_view_widget_list();
    std::vector<const Widget*> hints;
    for (const Widget* w = list.table; w->kind != WIDGET_END; ++w)
        if (w->on_draw == hint_line_widget_draw) hints.push_back(w);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0]->x, 20);
    EXPECT_EQ(hints[0]->y, 452);
    EXPECT_EQ(hints[0]->width, 400);
    EXPECT_NE(hints[0]->kind & WIDGET_TOP_LAYER, 0);
}

// The free-peasant count of the barracks and of the two guilds (pages on
// which tooltips work) carries the crowding ticker: resting the pointer on
// it sets the hint line's kind 3 with text 1, which the hint line turns into
// the text for the lord's crowding.
TEST_F(PanelRulesTest, TheFreePeasantCountsCarryTheCrowdingTicker) {
    const WidgetList& info = info_view_widget_list();
    for (int32_t page : {1, 23, 24}) {
        const Widget* count = nullptr;
        for (const Widget* w = info.table; w->kind != WIDGET_END; ++w) {
            if ((w->kind & WIDGET_KIND_MASK) == WIDGET_PAGE && w->user_id != page) {
                w += w->param;
                continue;
            }
            if (w->on_draw == draw_peasant_count) count = w;
        }
        ASSERT_NE(count, nullptr) << page;
        // Hovered as one widget of a list of its own, at the page's place.
        Widget table[] = {*count, {}};
        WidgetList list(table);
        g_screen_state.screen = SCREEN_GAME_INFO;
        g_screen_state.sub_screen = page;
        g_screen_state.show_tooltips = 1;
        g_hint_line = HintLine{};
        g_cursor_set = CursorSet{};
        g_cursor_set.mouse_x = count->x + 5;
        g_cursor_set.mouse_y = count->y + 5;
        widget_list_input(list);
        widget_list_tooltip(list);
        EXPECT_EQ(g_hint_line.kind, HINT_TICKER) << page;
        EXPECT_EQ(g_hint_line.text_index, 1) << page;
        EXPECT_EQ(g_hint_line.text_group, 21) << page;
        EXPECT_EQ(g_hint_line.priority, HINT_PRIORITY_TOOLTIP) << page;
    }
}

// A lord with no economy of his own reports only on his army; the warning
// overlay keeps the page asked for.
TEST_F(PanelRulesTest, ALordWithoutAnEconomyGetsTheArmyReport) {
    struct Case {
        const char* what;
        int32_t mode, lord, type, warning, asked, page;
    };
    const Case cases[] = {
        {"the attacker of a custom siege", GAME_MODE_CUSTOM, 2, 0, 0, 71, 76},
        {"the defender of a custom siege", GAME_MODE_CUSTOM, 1, 0, 0, 74, 76},
        {"lord 2 of a custom invasion", GAME_MODE_CUSTOM, 2, 1, 0, 72, 76},
        {"lord 2 of the tutorial", GAME_MODE_TUTORIAL, 2, 3, 0, 71, 76},
        {"with the warning shown", GAME_MODE_CUSTOM, 2, 0, 1, 71, 71},
        {"lord 1 of a custom invasion", GAME_MODE_CUSTOM, 1, 1, 0, 71, 71},
        {"lord 2 of a campaign mission", GAME_MODE_MILITARY, 2, 0, 0, 73, 73},
    };
    for (const Case& c : cases) {
        g_game_facts.game_mode = c.mode;
        publish_game_facts();
        g_net_session.local_slot = c.lord;
        scenario_type = c.type;
        show_overlay(OVERLAY_WARNING, c.warning);
        // Both lords have a keep: only the rules above decide.
        g_lords_state.game.start_buildings_placed = 1;
        g_screen_state.screen = SCREEN_GAME;
        g_screen_state.info_page = 0;
        panel_button_action(c.asked);
        EXPECT_EQ(g_screen_state.info_page, c.page) << c.what;
        EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME_INFO) << c.what;
    }
    g_lords_state.game.start_buildings_placed = 0;
}

// The armoury's button of the castle page, placed as the layout places it.
Widget* armoury_button(WidgetList& list) {
    for (Widget* w = list.table; w->kind != WIDGET_END; ++w)
        if (w->on_input == build_button_action && w->user_id == 81) return w;
    return nullptr;
}

// Screen 14's build pages follow a slide marker: while the panel slides a
// click on a build button does nothing; after the slide it arms the pointer.
TEST_F(PanelRulesTest, BuildButtonsTakeNoClicksWhileThePanelSlides) {
    WidgetList& list = game_view_widget_list();
    g_screen_state.screen = SCREEN_GAME;
    g_screen_state.sub_screen = BUILD_PAGE_CASTLE;
    g_lord_records[1].goods[GOOD_STONE] = 100;
    apply_uc_layout(list, 0);
    Widget* armoury = armoury_button(list);
    ASSERT_NE(armoury, nullptr);
    armoury->width = armoury->height = 30;
    bool marker_before = false;
    for (Widget* w = list.table; w != armoury; ++w)
        marker_before |= (w->kind & WIDGET_KIND_MASK) == WIDGET_SLIDE_MARKER;
    EXPECT_TRUE(marker_before);

    g_cursor_set.mouse_x = list.origin_x + armoury->x + 5;
    g_cursor_set.mouse_y = list.origin_y + armoury->y + 5;
    g_cursor_set.left_pressed = g_cursor_set.left_held = 1;
    g_ui_root.slide_active = 1;
    g_ui_root.slide_progress = 20;
    widget_list_input(list);
    EXPECT_EQ(g_world_map.pointer_mode, 0) << "no click during the slide";

    g_ui_root.slide_active = 0;
    g_ui_root.slide_shift = 0;
    widget_list_input(list);
    EXPECT_EQ(g_world_map.pointer_mode, 81);
}

// The backdrop of the build menu slides with it but stays in its well, the
// layout rectangle (17, 473) to (513, 576), whichever way it is shifted.
TEST_F(PanelRulesTest, TheSlidingBackdropStaysInItsWell) {
    test::SpriteFixture fixture(PIXEL_FORMAT_555);
    SpriteStore& s = g_sprite_store;
    s.init_sprite_store(1u << 20, PICTURE_AREA_BYTES);
    s.reset_screen_clip();
    s.set_pool_clip_full();
    constexpr uint16_t BACKDROP = 0x2A5;
    test::Gm1File art;
    for (int32_t frame = 1; frame <= 7; ++frame)
        art.add(600, 110, test::Rle::image(600, 110, [](int, int) { return BACKDROP; }).bytes);
    const std::vector<uint8_t> bytes = art.bytes();
    ASSERT_TRUE(s.load_gm1_bytes(BUILD_BACKDROP_COLLECTION, bytes.data(), bytes.size()));
    const int32_t x0 = g_display.layout_x, y0 = g_display.layout_y;
    for (int32_t shift : {-188, 188, 0}) {
        fixture.clear(test::SpriteFixture::BACKGROUND);
        g_ui_root.slide_shift = shift;
        draw_build_backdrop();
        auto at = [&](int32_t x, int32_t y) { return test::SpriteFixture::back(x0 + x, y0 + y); };
        const int32_t first = std::max(17, 17 - shift), last = std::min(513, 17 - shift + 599);
        EXPECT_EQ(at(first, 500), BACKDROP) << shift;
        EXPECT_EQ(at(last, 500), BACKDROP) << shift;
        EXPECT_EQ(at(16, 500), test::SpriteFixture::BACKGROUND) << shift;
        EXPECT_EQ(at(514, 500), test::SpriteFixture::BACKGROUND) << shift;
        EXPECT_EQ(at(600, 500), test::SpriteFixture::BACKGROUND) << shift;
        EXPECT_EQ(at(300, 472), test::SpriteFixture::BACKGROUND) << shift;
        EXPECT_EQ(at(300, 473), BACKDROP) << shift;
        EXPECT_EQ(at(300, 576), BACKDROP) << shift;
        EXPECT_EQ(at(300, 577), test::SpriteFixture::BACKGROUND) << shift;
    }
    g_ui_root.slide_shift = 0;
}

// The player boxes (with each player's hill count) belong to the King of the
// Hill game: a networked game on a map whose computer lord holds the hill.
// Entering the game view shows them there and nowhere else (not for the
// setup's bar on wall assaults, not in a game without a network); the goods
// column moves 70 pixels down under them.
TEST_F(PanelRulesTest, PlayerBoxesShowInAKingOfTheHillGame) {
    const GameBlock held = g_lords_state.game;
    struct Case {
        int32_t networked, hill_lord, no_wall_assaults;
        bool shown;
    };
    const Case cases[] = {{0, 0, 0, false}, {0, 3, 0, false}, {0, 3, 1, false}, {1, 0, 0, false},
                          {1, 0, 1, false}, {1, 3, 0, true},  {1, 3, 1, true},  {1, 5, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.networked << c.hill_lord << c.no_wall_assaults);
        for (ScreenOverlay& o : g_screen_overlays) o = ScreenOverlay{};
        g_screen_state.screen = SCREEN_GAME;
        g_net_session.networked = c.networked;
        g_lords_state.game.hill_lord = c.hill_lord;
        g_net_session.setup_options.value_44 = c.no_wall_assaults;
        game_view_enter(SCREEN_GAME);
        EXPECT_EQ(overlay_visible(OVERLAY_MP_PLAYERS) != 0, c.shown);
        EXPECT_EQ(goods_column_drop(), c.shown ? 70 : 0);
    }
    g_lords_state.game = held;
    show_overlay(OVERLAY_MP_PLAYERS, 1);
    show_overlay(OVERLAY_TIME_LIMIT, 1);
    EXPECT_EQ(goods_column_drop(), 70) << "the boxes win over a time limit";
    show_overlay(OVERLAY_MP_PLAYERS, 0);
    EXPECT_EQ(goods_column_drop(), 50);
    show_overlay(OVERLAY_TIME_LIMIT, 0);
    show_overlay(OVERLAY_NOTICE_BOX, 1);
    EXPECT_EQ(goods_column_drop(), 50);
    show_overlay(OVERLAY_NOTICE_BOX, 0);
    EXPECT_EQ(goods_column_drop(), 0);
}

// The closing credits play track 38 at once at full volume; the credits of
// the main menu track 15.
TEST_F(PanelRulesTest, TheClosingCreditsHaveTheirOwnTrack) {
    g_frontend_menus.end_credits = 0;
    MusicChange normal = music_for_screen_change(41, 45);
    EXPECT_EQ(normal.track, 15);
    EXPECT_EQ(normal.volume, 100);
    EXPECT_TRUE(normal.fade);
    EXPECT_FALSE(normal.skip_fade_in);
    g_frontend_menus.end_credits = 1;
    const MusicChange closing = music_for_screen_change(26, 45);
    EXPECT_EQ(closing.track, 38);
    EXPECT_EQ(closing.volume, 100);
    EXPECT_TRUE(closing.fade);
    EXPECT_TRUE(closing.skip_fade_in);
    EXPECT_FALSE(closing.fade_in_next);
    g_frontend_menus.end_credits = 0;
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The numbers of the panels, each as the game's text gives it.
TEST(PanelNumbers, RecruitHintCostsAndTheCrowdingTicker) {
    const int32_t costs[10] = {12, 20, 8, 20, 20, 40, 40, 1, 1, 1};
    for (int32_t key = 0; key < 10; ++key) EXPECT_EQ(recruit_hint_cost(key), costs[key]) << key;
    struct Band {
        int32_t crowding, text, popularity;
    };
    const Band bands[] = {{0, 3, 0},      {30, 3, 0},     {31, 2, 0},     {70, 2, 0},     {71, 1, 0},
                          {100, 1, 0},    {101, 1, -50},  {120, 1, -50},  {121, 1, -100}, {140, 1, -100},
                          {141, 1, -150}, {160, 1, -150}, {161, 1, -200}, {180, 1, -200}, {181, 1, -250}};
    for (const Band& b : bands) {
        EXPECT_EQ(crowding_ticker_text(b.crowding), b.text) << b.crowding;
        EXPECT_EQ(crowding_popularity(b.crowding), b.popularity) << b.crowding;
    }
}

TEST(PanelNumbers, PageButtonsSoundTheirPage) {
    const int32_t pages[][2] = {{10, 123}, {20, 124}, {30, 125}, {40, 126}, {25, 127}, {28, 128}, {11, 0}, {49, 0}};
    for (const auto& p : pages) EXPECT_EQ(page_sound_effect(p[0]), p[1]) << p[0];
}

TEST(PanelNumbers, SiegeSitesAreCompleteAtTheirTotals) {
    // Catapult, trebuchet, siege tower, battering ram, portable shield.
    const int32_t totals[5] = {320, 640, 1280, 640, 120};
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(siege_site_full(PAGE_SIEGE_SITE_FIRST + k), totals[k]) << k;
}

TEST(PanelNumbers, TheArmyReportCountsAgainEvery41stFrame) {
    g_panel_state.army_frame = 0;
    for (int32_t round = 0; round < 2; ++round) {
        for (int32_t frame = 1; frame < 41; ++frame) ASSERT_FALSE(army_recount_due()) << frame;
        EXPECT_TRUE(army_recount_due());
    }
    g_panel_state.army_frame = 0;
}

TEST(PanelNumbers, TheFearReportSpeaksByTheFearFactor) {
    const struct {
        int32_t fear;
        const char* speech;
    } cases[] = {{-9, "general_fear1.wav"}, {-5, "general_fear1.wav"}, {-4, "general_fear2.wav"},
                 {-3, "general_fear3.wav"}, {-2, "general_fear4.wav"}, {-1, "general_fear5.wav"},
                 {1, "general_fear6.wav"},  {2, "general_fear7.wav"},  {3, "general_fear9.wav"},
                 {4, "general_fear8.wav"},  {5, "general_fear10.wav"}, {8, "general_fear10.wav"}};
    for (const auto& c : cases) EXPECT_STREQ(fear_report_speech(c.fear), c.speech) << c.fear;
}

TEST(PanelNumbers, RecruitSpeechWaitsEightSecondsAndTradeMessagesLastOne) {
    g_panel_state.last_recruit_type = 22;
    g_panel_state.last_recruit_time = 50000;
    EXPECT_FALSE(recruit_speech_due(22, 58000));
    EXPECT_TRUE(recruit_speech_due(22, 58001));
    EXPECT_TRUE(recruit_speech_due(23, 50001)) << "another troop speaks at once";
    EXPECT_FALSE(trade_message_expired(7000, 8000));
    EXPECT_TRUE(trade_message_expired(7000, 8001));
    g_panel_state = PanelState{};
}

TEST(PanelNumbers, SiegeArmyPrices) {
    // Archers, crossbowmen, spearmen, pikemen, macemen, swordsmen, knights,
    // laddermen, engineers, monks, tunnellers.
    const int32_t prices[11] = {7, 12, 4, 10, 10, 30, 30, 1, 10, 8, 10};
    for (int32_t u = 0; u < 11; ++u) EXPECT_EQ(ARMY_UNIT_COSTS[u], prices[u]) << u;
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The intro video goes on to the greeting 800 ms after it started at the
// soonest (here no video plays, so it goes as soon as it may).
TEST(PanelNumbers, TheIntroWaitsEightHundredMilliseconds) {
    test::ScriptedHost host;
    set_host(&host);
    host.clock_ms = 20000;
    g_screen_state = ScreenState{};
    g_startup_state.intro_start_time = 20000;
    host.clock_ms = 20799;
    intro_frame();
    EXPECT_EQ(g_screen_state.request_delay, -1);
    host.clock_ms = 20800;
    intro_frame();
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_PLAYER_NAME);
    EXPECT_NE(g_screen_state.request_delay, -1);
    g_screen_state = ScreenState{};
    g_startup_state = StartupState{};
    set_host(nullptr);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The sound panel's three small buttons put back the default volumes: 80
// for the music and the effects, 85 for speech.
TEST(PanelNumbers, TheSoundPanelsDefaultVolumes) {
    MenuPanelStack& m = g_menu_panel_stack;
    m.pending_music_volume = m.pending_effects_volume = m.pending_speech_volume = 10;
    sound_options_action(-2);
    sound_options_action(-3);
    sound_options_action(-4);
    EXPECT_EQ(m.pending_music_volume, 80);
    EXPECT_EQ(m.pending_effects_volume, 80);
    EXPECT_EQ(m.pending_speech_volume, 85);
    m = MenuPanelStack{};
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The tooltip box: its top 68 pixels above the pointer (16 below it on the
// victory and defeat screens), 23 pixels above it when it would leave the
// bottom, and ending 20 pixels from the right edge when it would leave the
// right; its outline one pixel outside it. The box is darkened over a plain
// back surface; its text (no fonts here) draws nothing.
TEST(PanelNumbers, TheTooltipBoxStandsAboveThePointerAndInsideTheScreen) {
    test::SpriteFixture fixture(PIXEL_FORMAT_555);
    constexpr uint16_t BG = 0x7BDE;
    static const TooltipEntry tips[] = {{0, 0, 0, 0}, {1, 8, 302, 0}, {-1, 0, 0, 0}};
    const TooltipEntry* held_tips = g_ui_root.tooltip_table;
    g_ui_root.tooltip_table = tips;
    const int32_t held_view = g_shape_painter.draw_to_view;
    g_shape_painter.draw_to_view = 0;
    const int32_t w = g_display.width, h = g_display.height;
    struct Case {
        int32_t screen, px, py, x, y;
    };
    const Case cases[] = {
        {SCREEN_MAIN_MENU, 300, 300, 308, 232},           // 68 above
        {SCREEN_VICTORY, 300, 300, 308, 316},             // 16 below
        {SCREEN_DEFEAT, 300, h - 39, 308, h - 23},        // just inside the bottom
        {SCREEN_VICTORY, 300, h - 38, 308, h - 38 - 23},  // would leave it: 23 above
        {SCREEN_MAIN_MENU, w - 28, 300, w - 20, 232},     // just inside the right
        {SCREEN_MAIN_MENU, w - 5, 300, w - 20, 232},      // would leave it: 20 from the edge
    };
    for (const Case& c : cases) {
        Widget table[] = {{WIDGET_BUTTON, 0, 0, 4000, 4000, nullptr, 1, nullptr, 0, 2, 1}, {}};
        WidgetList list(table);
        g_screen_state = ScreenState{};
        g_screen_state.screen = c.screen;
        g_cursor_set = CursorSet{};
        g_cursor_set.mouse_x = c.px;
        g_cursor_set.mouse_y = c.py;
        widget_list_input(list);
        widget_list_tooltip(list);
        fixture.host_.clock_ms += 201;
        widget_list_input(list);
        widget_list_tooltip(list);
        ASSERT_EQ(list.tooltip_state, 2);
        fixture.clear(BG);
        widget_list_input(list);
        widget_list_tooltip(list);
        using F = test::SpriteFixture;
        const uint16_t inside = F::back(c.x + 9, c.y + 10);
        EXPECT_NE(inside, BG) << c.px << "," << c.py;
        EXPECT_EQ(F::back(c.x + 9, c.y), inside) << "top row " << c.px << "," << c.py;
        EXPECT_NE(F::back(c.x + 9, c.y - 1), inside) << "outline above " << c.px << "," << c.py;
        EXPECT_EQ(F::back(c.x + 9, c.y - 2), BG) << c.px << "," << c.py;
        EXPECT_EQ(F::back(c.x, c.y + 10), inside) << "left column " << c.px << "," << c.py;
        EXPECT_NE(F::back(c.x - 1, c.y + 10), inside) << "outline left " << c.px << "," << c.py;
        EXPECT_EQ(F::back(c.x - 2, c.y + 10), BG) << c.px << "," << c.py;
    }
    g_shape_painter.draw_to_view = held_view;
    g_ui_root.tooltip_table = held_tips;
    g_screen_state = ScreenState{};
    g_cursor_set = CursorSet{};
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// While building is not possible (page 48) the main row's page buttons show
// their not-available looks: frames 54 (castle), 55 (industry), 56 (farms),
// 57 (town), 58 (weapons), 59 (food) of their collection.
TEST(PanelNumbers, GreyedPageButtonsShowTheirNotAvailableFrames) {
    test::ScriptedHost host;
    set_host(&host);
    g_screen_state = ScreenState{};
    g_game_facts = GameFacts{};
    publish_game_facts();
    g_screen_state.screen = SCREEN_GAME;
    g_screen_state.sub_screen = BUILD_PAGE_NONE;
    const int32_t rows[][3] = {{10, 161, 54}, {20, 160, 55}, {40, 162, 56},
                               {30, 163, 57}, {28, 165, 58}, {25, 169, 59}};
    for (const auto& r : rows) {
        current_control = CurrentControl{};
        current_control.sprite_index = r[1];
        draw_main_row_button(r[0]);
        EXPECT_EQ(current_control.blocked, 1) << r[0];
        EXPECT_EQ(current_control.result, r[2]) << r[0];
    }
    current_control = CurrentControl{};
    g_screen_state = ScreenState{};
    set_host(nullptr);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The progress panel's bar: 300 pixels, centred in the panel, filled in
// proportion to the progress.
TEST(PanelNumbers, TheProgressBarIsThreeHundredPixels) {
    test::SpriteFixture fixture(PIXEL_FORMAT_555);
    register_file_list_popups();
    g_screen_state = ScreenState{};
    g_screen_state.screen = SCREEN_MAIN_MENU;
    g_net_session = NetSession{};
    const int32_t held_view = g_shape_painter.draw_to_view;
    g_shape_painter.draw_to_view = 0;
    fixture.clear(0x7BDE);
    open_popup_now(g_popup_main, POPUP_PROGRESS);
    // The panel, 400 wide, is widened to 408 by its frame of 24-pixel tiles.
    const int32_t x = g_popup_main.shown.x, y = g_popup_main.shown.y;
    ASSERT_EQ(g_popup_main.shown.width, 408);
    save_progress(1000);
    const uint16_t bar = g_display.ui_colours[COLOUR_PARCHMENT];
    using F = test::SpriteFixture;
    const int32_t left = x + (408 - 300) / 2, row = y + 65 + 7;
    EXPECT_NE(F::back(left - 1, row), bar);
    EXPECT_EQ(F::back(left, row), bar);
    EXPECT_EQ(F::back(left + 299, row), bar);
    EXPECT_NE(F::back(left + 300, row), bar);
    g_shape_painter.draw_to_view = held_view;
    g_screen_state = ScreenState{};
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The editor's lord buttons make the chosen lord the only player; the
// briefing button silences the speaker and his video.
TEST_F(PanelRulesTest, TheEditorsLordButtonsAndTheBriefingButton) {
    g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    publish_game_facts();
    g_net_session.slot_dpid[1] = 1;
    g_net_session.slot_dpid[3] = 7;
    panel_button_action(-13);  // lord 4
    EXPECT_EQ(g_net_session.local_slot, 4);
    for (int32_t k = 1; k <= 8; ++k) EXPECT_EQ(g_net_session.slot_dpid[k], k == 4 ? 1 : -1) << k;
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    publish_game_facts();
    g_game_view.message_video_on = 1;
    panel_button_action(PANEL_BUTTON_BRIEFING);
    EXPECT_EQ(g_game_view.message_video_on, 0);
    EXPECT_EQ(g_screen_state.briefing_from_game, 1);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_BRIEFING);
    g_game_view = GameViewState{};
}

}  // namespace
}  // namespace vk
