// The game and editor views: the layout origin, the side pictures, the
// face and its reactions, the counters' looks, view cycling, the radar
// click, the panel reset and entering the game view on a loaded world.
#include "ui/ingame/game_views.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "net/game_notices.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/input/mouse.h"
#include "support/scripted_host.h"
#include "ui/ingame/map_pointer.h"
#include "ui/notice_receiver.h"
#include "ui/overlays.h"
#include "ui/screen_table.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace vk {
namespace {

class GameViewsTest : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    int32_t held_mode_ = 0, held_width_ = 0, held_height_ = 0, held_origin_x_ = 0;

    void SetUp() override {
        set_host(&host_);
        host_.clock_ms = 10000;
        held_mode_ = g_display.screen_mode;
        held_width_ = g_display.width;
        held_height_ = g_display.height;
        held_origin_x_ = g_display.game_origin_x;
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_ui_root = UiRoot{};
        g_game_view = GameViewState{};
        g_cursor_set = CursorSet{};
        g_net_session.local_slot = 1;
        record() = LordRecord{};
        g_world_view.scroll_x = 32 * 100;
        g_world_view.scroll_y = 8 * 100;
    }
    void TearDown() override {
        display(held_mode_, held_width_, held_height_);
        g_display.game_origin_x = held_origin_x_;
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_ui_root = UiRoot{};
        g_game_view = GameViewState{};
        g_cursor_set = CursorSet{};
        g_popup_slider = PopupWindow{};
        record() = LordRecord{};
        for (int32_t& b : view_bookmarks) b = -1;
        for (ScreenOverlay& o : g_screen_overlays) o = ScreenOverlay{};
        g_world_map.pointer_mode = 0;
        game_paused = 0;
        reset_map_pointer();
        set_host(nullptr);
    }

    LordRecord& record() { return g_lord_records[1]; }

    void display(int32_t mode, int32_t width, int32_t height) {
        g_display.screen_mode = mode;
        g_display.width = width;
        g_display.height = height;
        g_display.game_origin_x = (width - 800) / 2;
    }
};

TEST_F(GameViewsTest, TheLayoutIsAnchoredToTheBottomOfEveryMode) {
    struct Case {
        int32_t mode, width, height, screen, x, y;
    };
    const Case cases[] = {
        {1, 800, 600, SCREEN_GAME, 0, 0},
        {2, 1024, 768, SCREEN_GAME, 112, 168},
        {3, 1280, 1024, SCREEN_GAME_INFO, 240, 424},
        {4, 640, 480, SCREEN_GAME, 0, -120},
        {4, 640, 480, SCREEN_EDITOR_VIEW, 0, -120},
        {4, 640, 480, SCREEN_GAME_INFO, -698, -120},
    };
    WidgetList list;
    g_ui_root.active_list = &list;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " screen " << c.screen);
        display(c.mode, c.width, c.height);
        set_layout_origin(c.screen);
        EXPECT_EQ(g_display.layout_x, c.x);
        EXPECT_EQ(g_display.layout_y, c.y);
        EXPECT_EQ(list.origin_x, c.x);
        EXPECT_EQ(list.origin_y, c.y);
    }
}

TEST_F(GameViewsTest, SidePicturesOnlyOnWideScreens) {
    EXPECT_EQ(side_pictures_for(1, false, false).left, nullptr);
    EXPECT_EQ(side_pictures_for(4, true, false).left, nullptr);
    const SidePictures a = side_pictures_for(2, false, false);
    EXPECT_STREQ(a.left, "edge1024l.tgx");
    EXPECT_STREQ(a.right, "edge1024r.tgx");
    EXPECT_EQ(a.right_x, 912);
    const SidePictures b = side_pictures_for(2, true, true);
    EXPECT_STREQ(b.right, "edge_military_1024l.tgx");
    EXPECT_EQ(b.right_x, 896);
    const SidePictures c = side_pictures_for(3, false, true);
    EXPECT_STREQ(c.right, "edge1280l.tgx");
    EXPECT_EQ(c.right_x, 1040);
    EXPECT_STREQ(side_pictures_for(3, true, false).right, "edge_military_1280r.tgx");
}

TEST_F(GameViewsTest, TheRestingFaceFollowsPopularity) {
    EXPECT_EQ(face_rest_frame(10000), 1);
    EXPECT_EQ(face_rest_frame(5000), 6);
    EXPECT_EQ(face_rest_frame(1000), 10);
    EXPECT_EQ(face_rest_frame(0), 11);
}

TEST_F(GameViewsTest, AReactionPlaysFromItsSecondEntryOneFramePerSixtyMilliseconds) {
    record().popularity = 5000;
    face_animation_frame(0);
    EXPECT_EQ(g_game_view.face_frame, 6);
    start_face_reaction(1);
    start_face_reaction(3);  // ignored: one plays
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < 23; ++i) {
        host_.clock_ms += 30;
        face_animation_frame(0);  // too soon: no step
        host_.clock_ms += 30;
        face_animation_frame(0);
        shown.push_back(g_game_view.face_frame);
    }
    const std::vector<int32_t> expected = {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 22, 22,
                                           22, 22, 22, 22, 22, 22, 19, 16, 13, 6,  6};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(g_game_view.face_mode, 0);
}

TEST_F(GameViewsTest, ThePanelCounterShowsQuartersWithSignAndFace) {
    const PanelCounterText zero = panel_counter_text(24, 0);
    EXPECT_STREQ(zero.text, "0");
    EXPECT_EQ(zero.colour, 0x00B8EEFB);
    EXPECT_EQ(zero.icon_frame, 132);
    EXPECT_EQ(zero.icon_dy, 1);
    const PanelCounterText minus = panel_counter_text(-25, 0);
    EXPECT_STREQ(minus.text, "-1");
    EXPECT_EQ(minus.colour, 0x000000FF);
    EXPECT_EQ(minus.icon_frame, 133);
    const PanelCounterText plus = panel_counter_text(50, 1);
    EXPECT_STREQ(plus.text, "+2");
    EXPECT_EQ(plus.colour, 0x0000FF00);
    EXPECT_EQ(plus.icon_frame, 128);
    EXPECT_EQ(plus.icon_dy, -4);
}

// Two gold figures: the goods column at the top left shows the start goods
// still to come into the lord's stores (the keep pays the start gold into
// the treasury step by step), the panel's counter the treasury. A lord who
// began with 1,000 gold and has been paid 30 of it sees 970 in the column
// and 30 on the panel; once all is paid the column's gold row is gone.
TEST_F(GameViewsTest, TheGoodsColumnShowsTheGoodsStillToComeAndThePanelTheTreasury) {
    LordRecord& r = record();
    r.start_goods[GOOD_WOOD] = 90;
    r.start_goods[GOOD_GOLD] = 970;
    r.goods[GOOD_GOLD] = 30;
    r.goods[GOOD_WOOD] = 60;
    GoodsColumnRow rows[GOOD_SLOTS];
    ASSERT_EQ(goods_column_rows(r, rows, GOOD_SLOTS), 2);
    EXPECT_EQ(rows[0].good, GOOD_WOOD);
    EXPECT_EQ(rows[0].amount, 90);
    EXPECT_EQ(rows[1].good, GOOD_GOLD);
    EXPECT_EQ(rows[1].amount, 970);
    EXPECT_EQ(status_counters_of(r).gold.value, 30);

    r.start_goods[GOOD_GOLD] = 0;
    r.goods[GOOD_GOLD] = 1000;
    ASSERT_EQ(goods_column_rows(r, rows, GOOD_SLOTS), 1);
    EXPECT_EQ(rows[0].good, GOOD_WOOD);
    EXPECT_EQ(status_counters_of(r).gold.value, 1000);
}

TEST_F(GameViewsTest, StatusCountersPickTheirDigitSetsAndColours) {
    constexpr int32_t GREEN = 0x00007D3E, RED = 0x000000FF;
    LordRecord& r = record();
    r.goods[GOOD_GOLD] = 999;
    r.popularity = 4999;
    StatusCounters c = status_counters_of(r);
    EXPECT_EQ(c.gold.digit_set, 1);
    EXPECT_EQ(c.gold.colour, GREEN);
    EXPECT_FALSE(c.housing_shown);
    EXPECT_EQ(c.people.value, 0);
    EXPECT_EQ(c.people.colour, GREEN);
    EXPECT_EQ(c.popularity.value, 49);
    EXPECT_EQ(c.popularity.colour, RED);

    r.goods[GOOD_GOLD] = 1000;
    r.popularity = 5000;
    r.population = 120;
    r.housing = 90;
    r.crowding = 101;
    c = status_counters_of(r);
    EXPECT_EQ(c.gold.digit_set, 3);
    EXPECT_TRUE(c.housing_shown);
    EXPECT_EQ(c.people.digit_set, 3);
    EXPECT_EQ(c.people.colour, RED);
    EXPECT_EQ(c.housing.value, 90);
    EXPECT_EQ(c.popularity.colour, GREEN);

    r.goods[GOOD_GOLD] = -5;
    r.population = -3;
    r.crowding = 0;
    c = status_counters_of(r);
    EXPECT_EQ(c.gold.colour, RED);
    EXPECT_EQ(c.people.value, 0);
    EXPECT_EQ(c.people.digit_set, 1);
}

TEST_F(GameViewsTest, TwoScrollEventsWithinASecondCycleTheView) {
    const int32_t bookmark = tile_at(120, 130);
    view_bookmarks[0] = bookmark;
    WorldView& v = g_world_view;
    const int32_t x0 = v.scroll_x, y0 = v.scroll_y;
    g_cursor_set.wheel = WHEEL_TOWARD_USER;
    view_cycle_frame(0);
    EXPECT_EQ(v.scroll_x, x0);
    EXPECT_EQ(v.scroll_y, y0);
    host_.clock_ms += 1001;
    view_cycle_frame(0);  // too late: counts as a first event again
    EXPECT_EQ(v.scroll_x, x0);
    host_.clock_ms += 1000;
    view_cycle_frame(0);
    EXPECT_NE(v.scroll_x * 10000 + v.scroll_y, x0 * 10000 + y0);
}

TEST_F(GameViewsTest, TheRadarClickClosesAMessageInsteadOfMovingTheView) {
    WorldView& v = g_world_view;
    const int32_t x0 = v.scroll_x, y0 = v.scroll_y;
    g_popup_slider.open_id = 19;
    g_game_view.message_video_on = 1;
    radar_click(0);
    EXPECT_EQ(g_popup_slider.open_id, -1);
    EXPECT_EQ(v.scroll_x, x0);
    EXPECT_EQ(v.scroll_y, y0);
}

TEST_F(GameViewsTest, ResettingThePanelClearsPauseModeAndOverlays) {
    g_world_map.pointer_mode = 51;
    game_paused = 1;
    show_overlay(OVERLAY_WARNING, 1);
    show_overlay(OVERLAY_MP_OWNER, 1);
    g_game_view.message_video_on = 1;
    g_map_pointer.execution_armed = 1;
    reset_panel_state();
    EXPECT_EQ(g_world_map.pointer_mode, 0);
    EXPECT_EQ(game_paused, 0);
    EXPECT_FALSE(overlay_visible(OVERLAY_WARNING));
    EXPECT_FALSE(overlay_visible(OVERLAY_MP_OWNER));
    EXPECT_EQ(g_game_view.message_video_on, 0);
    EXPECT_EQ(g_map_pointer.execution_armed, 0);
}

// A decided networked game: the result box shows; the unit-command page (or
// the panel hidden from it) gives way to the page it was opened from, and
// nothing stays on the pointer or selected here.
TEST_F(GameViewsTest, TheDecisionShowsTheResultAndLeavesTheUnitPage) {
    struct Case {
        int32_t sub_screen, return_page;
        bool leaves;
    };
    const Case cases[] = {
        {61, 12, true},   // the unit-command page: back to the saved page
        {62, 0, true},    // hidden from it, nothing saved: the castle page
        {12, 11, false},  // another page stays
    };
    for (const Case& c : cases) {
        g_game_notices.clear();
        g_screen_state = ScreenState{};
        g_screen_state.screen = SCREEN_GAME;
        g_screen_state.sub_screen = c.sub_screen;
        g_screen_state.return_page = c.return_page;
        g_game_facts.game_page = c.sub_screen;
        g_world_map.pointer_mode = 51;
        Chimp& p = g_chimp_manager.slots[5];
        p.selected = 1;
        g_chimp_manager.selected_count = 1;
        g_cursor_set.drag_state = 1;
        g_map_pointer.pointer_state = POINTER_TROOPS_SELECTED;
        show_overlay(OVERLAY_MP_RESULT, 0);
        post_game_notice(NOTICE_GAME_DECIDED);
        drain_game_notices();
        EXPECT_TRUE(overlay_visible(OVERLAY_MP_RESULT)) << c.sub_screen;
        EXPECT_EQ(g_screen_overlays[OVERLAY_MP_RESULT].start_time, 10000u);
        EXPECT_EQ(g_world_map.pointer_mode, 0);
        EXPECT_EQ(g_chimp_manager.selected_count, 0);
        EXPECT_EQ(p.selected, 0);
        EXPECT_EQ(g_cursor_set.drag_state, 0);
        EXPECT_EQ(g_map_pointer.pointer_state, POINTER_NOTHING_SELECTED);
        if (c.leaves) {
            EXPECT_NE(g_game_facts.game_page, 61) << c.sub_screen;
            EXPECT_NE(g_game_facts.game_page, 62) << c.sub_screen;
        } else {
            EXPECT_EQ(g_game_facts.game_page, c.sub_screen);
        }
        EXPECT_EQ(g_screen_state.requested_screen, c.leaves ? SCREEN_GAME : 0) << c.sub_screen;
        p.selected = 0;
    }
    show_overlay(OVERLAY_MP_RESULT, 0);
}

// A new world clears the play's state at once (no pause, no pointer mode);
// what the game views showed of the old world goes when the interface
// carries out the world's notices.
TEST_F(GameViewsTest, ANewWorldResetsThePanelThroughItsNotice) {
    g_game_notices.clear();
    g_world_map.pointer_mode = 51;
    game_paused = 1;
    show_overlay(OVERLAY_WARNING, 1);
    g_game_view.message_video_on = 1;
    g_map_pointer.execution_armed = 1;
    g_world_map.reset_world_for_new_map();
    EXPECT_EQ(g_world_map.pointer_mode, 0);
    EXPECT_EQ(game_paused, 0);
    EXPECT_TRUE(overlay_visible(OVERLAY_WARNING));
    EXPECT_EQ(g_game_view.message_video_on, 1);
    drain_game_notices();
    EXPECT_FALSE(overlay_visible(OVERLAY_WARNING));
    EXPECT_EQ(g_game_view.message_video_on, 0);
    EXPECT_EQ(g_map_pointer.execution_armed, 0);
}

// One call puts the player into the game view on the world in play; the
// view's callbacks then run without a display.
TEST_F(GameViewsTest, EnteringTheGameViewIsOneCall) {
    Screen* held = screen_registry;
    UiRoot root;
    root.screen_widget_table = SCREEN_WIDGET_TABLE;
    g_ui_root = root;
    register_all_screens();
    g_lords_state.game.start_buildings_placed = 1;
    enter_game_view();
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);
    EXPECT_EQ(g_game_facts.game_in_progress, 1);
    apply_screen_request();
    EXPECT_EQ(g_screen_state.screen, SCREEN_GAME);
    EXPECT_EQ(g_screen_state.sub_screen, BUILD_PAGE_CASTLE);
    EXPECT_EQ(g_ui_root.active_list, &g_game_view_list);
    screens_run_frame();
    widget_list_input(*g_ui_root.active_list);
    g_lords_state.game.start_buildings_placed = 0;
    screen_registry = held;
}

// The arrow keys move the view by the key-scroll step for every 40 ms that
// passed, so it crosses the map as fast whatever the frame rate: 100 frames
// of 4 ms move as far as 10 frames of 40 ms (one step each), and a first
// frame, or one after a pause of more than 200 ms, moves one step.
TEST_F(GameViewsTest, ArrowKeysScrollAsFarInATimeWhateverTheFrameRate) {
    WorldMap& map = g_world_map;
    const int32_t held_size = map.playable_size;
    map.playable_size = 400;
    WorldView& v = g_world_view;
    KeyScroll& k = g_key_scroll;
    const KeyScroll held = k;
    auto scroll_for = [&](int32_t frames, uint32_t frame_ms) {
        v.scroll_x = 32 * 80;
        v.scroll_y = 8 * 200;
        k.scroll_direction = 2;  // right
        k.step = 4;
        // A pause of the frames ends any scroll before.
        host_.clock_ms += 1000;
        arrow_scroll_frame(0);
        const int32_t after_first = v.scroll_x;
        for (int32_t i = 0; i < frames; ++i) {
            host_.clock_ms += frame_ms;
            arrow_scroll_frame(0);
        }
        k.scroll_direction = 15;
        arrow_scroll_frame(0);
        return std::pair<int32_t, int32_t>{after_first - 32 * 80, v.scroll_x - after_first};
    };
    const auto fast = scroll_for(100, 4);
    const auto slow = scroll_for(10, 40);
    EXPECT_EQ(fast.first, 4) << "the first frame: one step";
    EXPECT_EQ(slow.first, 4);
    EXPECT_EQ(slow.second, 40) << "ten steps in 400 ms";
    EXPECT_EQ(fast.second, 40) << "ten steps in 400 ms of fast frames, not a hundred";
    // 210 ms in frames of 7 ms (under a step each): 4 x 210 / 40 = 21
    // pixels, each frame's part carried to the next.
    const auto uneven = scroll_for(30, 7);
    EXPECT_EQ(uneven.second, 21);
    // A frame 200 ms after the last still moves for all of it (five steps);
    // one later than that comes after a pause of the frames and moves one.
    EXPECT_EQ(scroll_for(1, 200).second, 20);
    EXPECT_EQ(scroll_for(1, 201).second, 4);
    k = held;
    map.playable_size = held_size;
}

}  // namespace
}  // namespace vk
