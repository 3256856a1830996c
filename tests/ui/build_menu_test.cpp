#include "ui/ingame/build_menu.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "missions/scenario.h"
#include "net/net_session.h"
#include "support/scripted_host.h"
#include "ui/ingame/game_views.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/widgets.h"
#include "world/camera.h"
#include "world/world_map.h"
#include "world/world_view.h"
#include "buildings/building_types.h"
#include "buildings/structures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace vk {
namespace {

class BuildMenuTest : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    void SetUp() override {
        set_host(&host_);
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_screen_state.screen = SCREEN_GAME;
        publish_game_facts();
        g_screen_state.sub_screen = BUILD_PAGE_CASTLE;
        g_net_session.local_slot = 1;
        g_lord_records[1] = LordRecord{};
        g_world_map.pointer_mode = 0;
        g_world_map.rotation = 0;
        game_paused = 0;
        current_control = CurrentControl{};
    }
    void TearDown() override {
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_lord_records[1] = LordRecord{};
        g_world_map.pointer_mode = 0;
        g_world_map.rotation = 0;
        g_scenario = Scenario{};
        current_control = CurrentControl{};
        set_host(nullptr);
    }
};

TEST_F(BuildMenuTest, GateButtonsTurnWithTheView) {
    struct Case {
        int32_t rotation, code, armed;
    };
    const Case cases[] = {{0, 140, 140}, {2, 140, 141}, {4, 140, 142}, {6, 143, 142}, {0, 144, 144},
                          {2, 144, 145}, {2, 145, 144}, {4, 145, 145}, {2, 146, 147}, {6, 147, 146}};
    for (const Case& c : cases) {
        g_world_map.rotation = c.rotation;
        build_button_action(c.code);
        EXPECT_EQ(g_world_map.pointer_mode, c.armed) << c.rotation << " " << c.code;
    }
}

TEST_F(BuildMenuTest, AWallWithoutStoneLeavesNoPointerModeAndNothingActsWhilePausedOrOut) {
    g_world_map.pointer_mode = 52;
    build_button_action(25);
    EXPECT_EQ(g_world_map.pointer_mode, 0);
    g_lord_records[1].goods[GOOD_STONE] = 10;
    build_button_action(25);
    EXPECT_EQ(g_world_map.pointer_mode, 25);
    // A building the lord cannot pay for still arms the pointer.
    build_button_action(52);
    EXPECT_EQ(g_world_map.pointer_mode, 52);
    game_paused = 1;
    build_button_action(51);
    EXPECT_EQ(g_world_map.pointer_mode, 52);
    game_paused = 0;
    g_lord_records[1].outcome = 2;
    build_button_action(51);
    EXPECT_EQ(g_world_map.pointer_mode, 52);
}

TEST_F(BuildMenuTest, ATroopButtonWithNothingSelectedLetsTheClickFallThrough) {
    current_control.consumed = 1;
    build_button_action(190);
    EXPECT_EQ(current_control.consumed, 0);
    EXPECT_EQ(g_world_map.pointer_mode, 0);
}

TEST_F(BuildMenuTest, AButtonOfASubPageReturnsToItsBlocksPage) {
    g_screen_state.sub_screen = BUILD_PAGE_TOWERS;
    g_screen_state.build_return_page = BUILD_PAGE_TOWERS;
    build_button_action(110);
    EXPECT_EQ(g_screen_state.request_delay, -1);  // already there: no request
    g_screen_state.sub_screen = BUILD_PAGE_WOODEN_GATE;
    set_build_return_page(BUILD_PAGE_GATEHOUSES);
    build_button_action(140);
    // (The screen's entry then picks the keeps page while the lord has no keep.)
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);
    EXPECT_NE(g_screen_state.request_delay, -1);
}

TEST_F(BuildMenuTest, PageButtonsRequestTheirPageUnlessShown) {
    panel_button_action(BUILD_PAGE_CASTLE);
    EXPECT_EQ(g_screen_state.request_delay, -1);
    g_world_map.pointer_mode = 51;
    panel_button_action(BUILD_PAGE_INDUSTRY);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);
    EXPECT_NE(g_screen_state.request_delay, -1);
    EXPECT_EQ(g_world_map.pointer_mode, 0);
    panel_button_action(PANEL_BUTTON_REPORTS);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME_INFO);
    EXPECT_EQ(g_screen_state.info_page, PANEL_BUTTON_REPORTS);
}

// Once the keep and the granary stand, the granary page asks for the castle
// page once: asked again every frame, the page change (and the panel's
// slide) would start anew for ever and the page would never change.
TEST_F(BuildMenuTest, TheGranaryPageLeavesOnceBothStartBuildingsStand) {
    const int32_t placed = g_lords_state.game.start_buildings_placed;
    g_lords_state.game.start_buildings_placed = 0;
    g_screen_state.sub_screen = BUILD_PAGE_GRANARY_FIRST;
    g_screen_state.request_delay = -1;
    leave_granary_page(0);
    EXPECT_EQ(g_screen_state.request_delay, -1) << "no keep yet: the page stays";
    g_lord_records[1].key_buildings[KEY_BUILDING_KEEP].slot = 3;
    g_lord_records[1].key_buildings[KEY_BUILDING_GRANARY].slot = 4;
    host_.clock_ms = 1000;
    leave_granary_page(0);
    ASSERT_NE(g_screen_state.request_delay, -1);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);
    EXPECT_EQ(g_screen_state.requested_sub_screen, BUILD_PAGE_CASTLE);
    const uint32_t asked = g_screen_state.request_time;
    host_.clock_ms = 1040;
    leave_granary_page(0);  // the next frame, the change still under way
    EXPECT_EQ(g_screen_state.request_time, asked);
    // A page button pressed meanwhile keeps its page.
    panel_button_action(BUILD_PAGE_FARMS);
    host_.clock_ms = 1080;
    leave_granary_page(0);
    EXPECT_EQ(g_screen_state.requested_sub_screen, BUILD_PAGE_FARMS);
    g_lords_state.game.start_buildings_placed = placed;
}

TEST_F(BuildMenuTest, PagesHoldTheirCodesInTableOrder) {
    int32_t codes[20];
    const int32_t n = build_page_codes(BUILD_PAGE_INDUSTRY, codes, 20);
    EXPECT_EQ(std::vector<int32_t>(codes, codes + n), (std::vector<int32_t>{77, 51, 52, 56, 55, 90, 91}));
    EXPECT_EQ(build_page_codes(BUILD_PAGE_EDITOR_UNITS, codes, 20), 17);
    EXPECT_EQ(build_page_codes(BUILD_PAGE_NONE, codes, 20), 0);
}

TEST_F(BuildMenuTest, EveryBuildButtonWithACostRowShowsItAsItsTooltip) {
    static Widget widgets[1200];
    const int32_t n = append_build_pages(widgets, 1200);
    int32_t build_buttons = 0, with_row = 0;
    for (int32_t i = 0; i < n; ++i) {
        const Widget& w = widgets[i];
        if (w.kind != WIDGET_BUTTON || w.on_draw != draw_build_button) continue;
        ++build_buttons;
        const int32_t row = w.tooltip & 0xFFFF;
        EXPECT_EQ(row, tooltip_of_build_code(w.user_id)) << "code " << w.user_id;
        EXPECT_EQ(w.tooltip >> 16, 1) << "code " << w.user_id;  // the hover sound stays
        if (row == 0) continue;
        ++with_row;
        EXPECT_EQ(TOOLTIP_TABLE[row].mode, TOOLTIP_MODE_BUILD_COST);
        EXPECT_EQ(TOOLTIP_TABLE[row].key, w.user_id);
    }
    // The table has a cost row for 120 build codes, and the pages carry
    // every one of them (a code on two pages counts twice).
    EXPECT_GE(with_row, 120);
    EXPECT_GT(build_buttons, 0);
    // The castle page's stone wall: row 6.
    EXPECT_EQ(tooltip_of_build_code(BUILD_CODE_WALL_STONE), 6);
}

TEST_F(BuildMenuTest, ButtonsOfAScenarioAreBlockedByItsSwitches) {
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    g_scenario = Scenario{};
    g_scenario.group_switches[56] = 1;  // woodcutter
    scenario_reset_availability();
    current_control.sprite_index = 9;
    draw_build_button(51);
    EXPECT_EQ(current_control.blocked, 0);
    draw_build_button(52);
    EXPECT_EQ(current_control.blocked, 1);
    draw_sub_page_button(BUILD_PAGE_TOWERS);
    EXPECT_EQ(current_control.blocked, 1);
    draw_sub_page_button(BUILD_PAGE_INDUSTRY);
    EXPECT_EQ(current_control.blocked, 0);
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    draw_sub_page_button(BUILD_PAGE_TOWERS);
    EXPECT_EQ(current_control.blocked, 0);
}

// The main rows of the two game views: the game view's has the build
// tabs and the menu column; the page panel's only the report button and
// the editor's buttons, so that a page's own controls where the tabs and
// the column stand (the reports' back button at (22, 564), the work switch
// at (512, 466), the page help at (512, 563)) take their clicks.
TEST_F(BuildMenuTest, ThePagePanelsMainRowLeavesTheTabsAndTheColumnToThePage) {
    auto row_ids = [](const WidgetList& list) {
        std::vector<int32_t> ids;
        bool in_row = false;
        for (const Widget* w = list.table; (w->kind & WIDGET_KIND_MASK) != WIDGET_END; ++w) {
            if (w->kind == WIDGET_GROUP_HEADER) in_row = w->on_draw == draw_main_row_button;
            else if (in_row && (w->kind & WIDGET_GROUP_MEMBER) != 0) ids.push_back(w->user_id);
            else in_row = false;
        }
        return ids;
    };
    const std::vector<int32_t> game = row_ids(game_view_widget_list());
    const std::vector<int32_t> pages = row_ids(info_view_widget_list());
    for (int32_t id : {10, 20, 40, 30, 28, 25, 26, 27, -1, -6, -5, -3, -2, 71, -4, -10, -17, -100, -102})
        EXPECT_EQ(std::count(game.begin(), game.end(), id), 1) << id;
    const std::vector<int32_t> expected = {71, -4, -10, -11, -12, -13, -14, -15, -16, -17, -100, -102};
    EXPECT_EQ(pages, expected);
}

TEST_F(BuildMenuTest, TheMainRowOnTheRecruitPageShowsOnlyTheFace) {
    g_screen_state.screen = SCREEN_GAME_INFO;
    publish_game_facts();
    g_screen_state.sub_screen = 1;
    for (int32_t id : {10, 20, -1, -2, -3, -5}) {
        current_control.sprite_index = 161;
        draw_main_row_button(id);
        EXPECT_EQ(current_control.blocked, 1) << id;
    }
    // Before the keep stands the page buttons take no input but show their greyed look.
    g_screen_state.screen = SCREEN_GAME;
    publish_game_facts();
    g_screen_state.sub_screen = BUILD_PAGE_KEEPS;
    current_control.sprite_index = 160;
    current_control.result = 0;
    draw_main_row_button(20);
    EXPECT_EQ(current_control.blocked, 1);
    EXPECT_EQ(current_control.result, 55);
}

// A wooden gate chosen on its direction page puts the gatehouses page back;
// after a refused placement the player clicks the wooden gate's button
// there again: the direction page opens with the gate still on the pointer
// (its preview follows). Another gatehouse's page, or another build page,
// drops the choice, as does the page a building was chosen on when the
// panel shows another page than the one it returns to.
TEST_F(BuildMenuTest, OpeningThePageOfTheChosenBuildingKeepsItChosen) {
    // The keep and the granary stand: the game view shows the pages asked for.
    g_lord_records[1].key_buildings[KEY_BUILDING_KEEP].slot = 5;
    g_lord_records[1].key_buildings[KEY_BUILDING_GRANARY].slot = 6;
    g_lords_state.game.start_buildings_placed = 0;
    g_screen_state.sub_screen = BUILD_PAGE_WOODEN_GATE;
    set_build_return_page(BUILD_PAGE_GATEHOUSES);
    build_button_action(140);
    EXPECT_EQ(g_world_map.pointer_mode, 140);
    EXPECT_EQ(g_game_facts.game_page, BUILD_PAGE_GATEHOUSES);
    g_screen_state.sub_screen = BUILD_PAGE_GATEHOUSES;
    struct Case {
        int32_t chosen, page, kept;
    };
    const Case cases[] = {
        {140, BUILD_PAGE_WOODEN_GATE, 140},
        {143, BUILD_PAGE_WOODEN_GATE, 143},
        {145, BUILD_PAGE_SMALL_GATEHOUSE, 145},
        {146, BUILD_PAGE_LARGE_GATEHOUSE, 146},
        {140, BUILD_PAGE_SMALL_GATEHOUSE, 0},
        {144, BUILD_PAGE_WOODEN_GATE, 0},
        {140, BUILD_PAGE_CASTLE, 0},
        {51, BUILD_PAGE_INDUSTRY, 0},
        {BUILD_CODE_DEMOLISH, BUILD_PAGE_TOWN, 0},
        {0, BUILD_PAGE_WOODEN_GATE, 0},
    };
    for (const Case& c : cases) {
        g_screen_state.sub_screen = BUILD_PAGE_GATEHOUSES;
        g_world_map.pointer_mode = c.chosen;
        panel_button_action(c.page);
        EXPECT_EQ(g_world_map.pointer_mode, c.kept) << c.chosen << " page " << c.page;
        EXPECT_EQ(g_game_facts.game_page, c.page) << c.chosen << " page " << c.page;
    }
    g_screen_state.sub_screen = BUILD_PAGE_CASTLE;
    g_world_map.pointer_mode = 140;
    panel_button_action(BUILD_PAGE_WOODEN_GATE);
    EXPECT_EQ(g_world_map.pointer_mode, 0) << "from the castle page";
    g_lords_state.game.start_buildings_placed = 0;
}

// The menu column (options -1, undo -2, demolish -3, briefing -5, editor
// menu -6) is hidden on the unit-command page: neither drawn (the drawer
// leaves the frame it reports untouched) nor clickable, also the button that
// another rule only greys there (the editor menu outside the editor, the
// options menu in the editor, the briefing in a networked game). Off that
// page a greyed button is drawn, without input.
TEST_F(BuildMenuTest, TheMenuColumnIsHiddenOnTheUnitPageEvenWhereItWouldBeGreyed) {
    struct Case {
        int32_t mode, networked, page, id;
        bool drawn;
    };
    const Case cases[] = {
        {GAME_MODE_MILITARY, 0, PANEL_UNIT_COMMANDS, -1, false},
        {GAME_MODE_MILITARY, 0, PANEL_UNIT_COMMANDS, -6, false},
        {GAME_MODE_CUSTOM, 0, PANEL_UNIT_COMMANDS, -6, false},
        {GAME_MODE_MULTIPLAYER, 1, PANEL_UNIT_COMMANDS, -5, false},
        {GAME_MODE_MULTIPLAYER, 1, PANEL_UNIT_COMMANDS, -6, false},
        {GAME_MODE_MAP_EDITOR, 0, PANEL_UNIT_COMMANDS, -1, false},
        {GAME_MODE_MAP_EDITOR, 0, PANEL_UNIT_COMMANDS, -6, false},
        {GAME_MODE_MILITARY, 0, PANEL_UNIT_COMMANDS, -2, false},
        {GAME_MODE_MILITARY, 0, PANEL_UNIT_COMMANDS, -3, false},
        // The build menu: the greyed editor menu and briefing are drawn.
        {GAME_MODE_MILITARY, 0, BUILD_PAGE_CASTLE, -6, true},
        {GAME_MODE_MULTIPLAYER, 1, BUILD_PAGE_CASTLE, -5, true},
        {GAME_MODE_MAP_EDITOR, 0, BUILD_PAGE_CASTLE, -1, true},
    };
    for (const Case& c : cases) {
        g_game_facts.game_mode = c.mode;
        g_net_session.networked = c.networked;
        g_screen_state.screen = SCREEN_GAME;
        publish_game_facts();
        g_screen_state.sub_screen = c.page;
        current_control = CurrentControl{};
        current_control.sprite_index = c.id == -5 ? 197 : c.id == -2 ? 166 : c.id == -3 ? 167 : 164;
        current_control.result = -77;
        draw_main_row_button(c.id);
        EXPECT_EQ(current_control.blocked, 1) << c.mode << " page " << c.page << " id " << c.id;
        EXPECT_EQ(current_control.result != -77, c.drawn) << c.mode << " page " << c.page << " id " << c.id;
    }
    g_net_session.networked = 0;
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// Once the granary stands the granary page gives way to the castle page:
// the page's frame entry, run every frame as the widget list runs it, asks
// once, and the change between build pages comes after its 150 ms (at 16 ms
// a frame, in the tenth frame), not never.
TEST_F(BuildMenuTest, TheGranaryPageGivesWayOnceTheGranaryStands) {
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_screen_state.sub_screen = BUILD_PAGE_GRANARY_FIRST;
    LordRecord& lord = g_lord_records[1];
    lord.key_buildings[KEY_BUILDING_KEEP].slot = 5;
    lord.key_buildings[KEY_BUILDING_GRANARY].slot = 6;
    g_lords_state.game.start_buildings_placed = 0;
    int32_t frames = 0;
    for (; frames < 100 && g_screen_state.sub_screen == BUILD_PAGE_GRANARY_FIRST; ++frames) {
        host_.clock_ms += 16;
        apply_screen_request();
        leave_granary_page(0);
    }
    EXPECT_EQ(g_screen_state.sub_screen, BUILD_PAGE_CASTLE);
    EXPECT_EQ(frames, 11) << "asked in the first frame, applied when 150 ms have passed";
    g_lords_state.game.start_buildings_placed = 0;
}

// The main row as printed: id, place, sprite-button style and tooltip entry
// (0 where none is printed), and the page buttons' hover sounds; the face
// (71) is drawn in the top layer.
TEST_F(BuildMenuTest, TheMainRowAsPrinted) {
    struct Button {
        int32_t id, x, y, style, tooltip, sound;  // sound 0: not printed
    };
    const Button printed[] = {
        {10, 22, 565, 161, 1, 2},    {20, 58, 565, 160, 2, 3},    {40, 94, 565, 162, 127, 5},
        {30, 130, 565, 163, 3, 4},   {28, 166, 565, 165, 216, 7}, {25, 203, 565, 169, 215, 6},
        {26, 240, 565, 158, 234, 6}, {27, 277, 565, 159, 235, 7}, {-1, 513, 472, 164, 128, 0},
        {-6, 513, 472, 164, 144, 0}, {-5, 513, 510, 197, 318, 0}, {-3, 513, 542, 167, 147, 0},
        {-2, 513, 568, 166, 198, 0}, {71, 686, 503, 49, 4, 0},    {-4, 706, 456, 342, 0, 0},
        {-10, 719, 462, 440, 0, 0},  {-11, 757, 462, 441, 0, 0},  {-12, 719, 495, 442, 0, 0},
        {-13, 757, 495, 443, 0, 0},  {-14, 719, 528, 444, 0, 0},  {-15, 757, 528, 445, 0, 0},
        {-16, 719, 561, 446, 0, 0},  {-17, 757, 561, 447, 0, 0},  {-100, 706, 410, 345, 0, 0},
        {-102, 752, 410, 348, 0, 0},
    };
    Widget row[64];
    const int32_t n = append_main_row(row, 64);
    ASSERT_EQ(n, 1 + static_cast<int32_t>(std::size(printed)));
    EXPECT_EQ(row[0].kind, WIDGET_GROUP_HEADER);
    EXPECT_EQ(row[0].on_input, panel_button_action);
    for (size_t i = 0; i < std::size(printed); ++i) {
        const Button& b = printed[i];
        const Widget& w = row[i + 1];
        SCOPED_TRACE(b.id);
        EXPECT_EQ(w.user_id, b.id);
        EXPECT_EQ(w.x, b.x);
        EXPECT_EQ(w.y, b.y);
        EXPECT_EQ(w.param, b.style);
        EXPECT_EQ(w.tooltip & 0xFFFF, b.tooltip);
        if (b.sound != 0) {
            EXPECT_EQ(w.tooltip >> 16, b.sound);
        }
        EXPECT_EQ((w.kind & WIDGET_TOP_LAYER) != 0, b.id == 71);
    }
}

// The pages of screen 14 as printed, in table order: the page each block's
// frame entry stores as the return page, the page a right-click in the
// build area opens, the back button's page and tooltip (129 on the castle's
// sub-pages, 131 on the town's), the build codes of the page's buttons and
// the sub-pages its buttons open.
TEST_F(BuildMenuTest, ThePagesAsPrinted) {
    struct Page {
        int32_t page, return_page, right_click, back;  // 0: none
        std::vector<int32_t> codes, sub_pages;
    };
    const std::vector<Page> printed = {
        {48, 48, 0, 0, {}, {}},
        {49, 49, 0, 0, {80}, {}},
        {10, 10, 0, 0, {25, 26, 27, 46, 81, 87, 86}, {11, 12, 13, 14}},
        {11, 11, 10, 10, {110, 111, 112, 113, 114}, {}},
        {12, 12, 10, 10, {106, 107, 105, 148, 98, 99, 312}, {17, 18, 19}},
        {17, 12, 12, 0, {140, 141, 142, 143}, {}},
        {18, 12, 12, 0, {144, 145}, {}},
        {19, 12, 12, 0, {146, 147}, {}},
        {13, 13, 10, 10, {60, 61, 62, 63, 64}, {}},
        {14, 14, 10, 10, {65, 88, 89, 180, 210, 211}, {}},
        {15, 15, 30, 30, {120, 122, 123, 121, 175, 160, 166, 169, 313, 318, 324, 325, 327}, {}},
        {20, 20, 0, 0, {77, 51, 52, 56, 55, 90, 91}, {}},
        {30, 30, 0, 0, {54, 93, 95, 96, 97, 330}, {33, 15}},
        {33, 33, 30, 30, {177, 176, 301, 305, 306, 307, 308, 310, 311, 129}, {}},
        {40, 40, 0, 0, {78, 70, 72, 71, 73}, {}},
        {25, 25, 0, 0, {80, 74, 75, 76, 92}, {}},
        {28, 28, 0, 0, {83, 84, 85, 50, 82}, {}},
        {26, 26, 0, 0, {270, 271, 272, 273, 274, 275, 276, 277, 278, 279, 280, 281, 282, 283, 284, 285, 286}, {}},
        {27, 27, 0, 0, {248, 249, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260}, {}},
    };
    struct Seen {
        int32_t page = 0, return_page = -1, right_click = 0, back = 0, back_tooltip = 0;
        std::vector<int32_t> codes, sub_pages;
    };
    static Widget widgets[1200];
    const int32_t n = append_build_pages(widgets, 1200);
    std::vector<Seen> seen;
    for (int32_t i = 0; i < n; ++i) {
        const Widget& w = widgets[i];
        if (w.kind == WIDGET_PAGE) {
            seen.push_back(Seen{});
            seen.back().page = w.user_id;
            continue;
        }
        ASSERT_FALSE(seen.empty());
        Seen& s = seen.back();
        if (w.kind == WIDGET_FRAME && w.on_input == set_build_return_page) s.return_page = w.user_id;
        if (w.kind == WIDGET_RIGHT_BUTTON) {
            s.right_click = w.user_id;
            // The build area.
            EXPECT_EQ(w.x, 17);
            EXPECT_EQ(w.y, 475);
            EXPECT_EQ(w.width, 500);
            EXPECT_EQ(w.height, 102);
        }
        if (w.kind != WIDGET_BUTTON) continue;
        if (w.on_input == build_button_action) s.codes.push_back(w.user_id);
        if (w.on_input == panel_button_action && w.param == 110) {
            s.back = w.user_id;
            s.back_tooltip = w.tooltip & 0xFFFF;
        } else if (w.on_input == panel_button_action) {
            s.sub_pages.push_back(w.user_id);
        }
    }
    ASSERT_EQ(seen.size(), printed.size());
    for (size_t i = 0; i < printed.size(); ++i) {
        const Page& p = printed[i];
        const Seen& s = seen[i];
        SCOPED_TRACE(p.page);
        EXPECT_EQ(s.page, p.page);
        EXPECT_EQ(s.return_page, p.return_page);
        EXPECT_EQ(s.right_click, p.right_click);
        EXPECT_EQ(s.back, p.back);
        if (p.back != 0) {
            EXPECT_EQ(s.back_tooltip, p.back == 30 ? 131 : 129);
        }
        EXPECT_EQ(s.codes, p.codes);
        EXPECT_EQ(s.sub_pages, p.sub_pages);
    }
}

// The gatehouse pages' buttons stand at their own places with their own
// sprite styles.
TEST_F(BuildMenuTest, TheGatehousePagesButtonsAsPrinted) {
    struct Button {
        int32_t code, x, y, style;
    };
    const Button printed[] = {{144, 50, 496, 73}, {145, 168, 496, 529}, {146, 50, 492, 76}, {147, 168, 492, 528}};
    static Widget widgets[1200];
    const int32_t n = append_build_pages(widgets, 1200);
    for (const Button& b : printed) {
        SCOPED_TRACE(b.code);
        int32_t found = 0;
        for (int32_t i = 0; i < n; ++i) {
            const Widget& w = widgets[i];
            if (w.kind != WIDGET_BUTTON || w.on_input != build_button_action || w.user_id != b.code) continue;
            ++found;
            EXPECT_EQ(w.x, b.x);
            EXPECT_EQ(w.y, b.y);
            EXPECT_EQ(w.param, b.style);
        }
        EXPECT_EQ(found, 1);
    }
}

// The editor's troop and ruin pages show one picture per button: each troop
// button an entry of the troop pictures (sprite-button entries of collection
// 183, 17 of them for the 17 troops), each ruin button one of the ruins' (184,
// 13 for the 13 variants), no two buttons the same.
TEST_F(BuildMenuTest, EachEditorTroopAndRuinButtonShowsAPictureOfItsOwn) {
    struct Page {
        int32_t page, collection, buttons;
    };
    const Page printed[] = {{26, 183, 17}, {27, 184, 13}};
    static Widget widgets[1200];
    const int32_t n = append_build_pages(widgets, 1200);
    for (const Page& p : printed) {
        SCOPED_TRACE(p.page);
        std::vector<int32_t> styles;
        int32_t page = 0;
        for (int32_t i = 0; i < n; ++i) {
            const Widget& w = widgets[i];
            if (w.kind == WIDGET_PAGE) page = w.user_id;
            if (page != p.page || w.kind != WIDGET_BUTTON || w.on_input != build_button_action) continue;
            const SpriteButtonEntry* e = sprite_button_entry(w.param);
            ASSERT_NE(e, nullptr) << w.user_id;
            EXPECT_EQ(e->collection, p.collection) << w.user_id;
            styles.push_back(w.param);
        }
        EXPECT_EQ(static_cast<int32_t>(styles.size()), p.buttons);
        std::sort(styles.begin(), styles.end());
        EXPECT_EQ(std::adjacent_find(styles.begin(), styles.end()), styles.end());
    }
}

// The key buildings' codes as printed, with the kind of key building each
// names: choosing one centres the view on the lord's building of that kind
// (its tile plus (1, 1)) while the building is not wholly on screen, and
// leaves the view alone while it is.
TEST_F(BuildMenuTest, AKeyBuildingsButtonCentresTheViewOnItUnlessItIsWhollyShown) {
    struct Key {
        int32_t code, kind, type;
    };
    const Key printed[] = {{52, 1, BUILDING_GOODS_YARD},      {80, 2, BUILDING_GRANARY},
                           {81, 3, BUILDING_ARMOURY},         {86, 5, BUILDING_BARRACKS_WOOD},
                           {87, 5, BUILDING_BARRACKS_STONE},  {77, 7, BUILDING_TRADEPOST},
                           {88, 9, BUILDING_ENGINEERS_GUILD}, {89, 10, BUILDING_TUNNELLERS_GUILD}};
    g_world_map.reset_world_for_new_map();
    g_world_map.set_playable_size(400);
    world_view_build_tables();
    const int32_t x = 120, y = 260, size = 3;
    world_view_centre_on_xy(x + 1, y + 1);
    const int32_t centred_x = g_world_view.scroll_x, centred_y = g_world_view.scroll_y;
    world_view_centre_on_xy(250, 150);
    const int32_t away_x = g_world_view.scroll_x, away_y = g_world_view.scroll_y;
    ASSERT_TRUE(centred_x != away_x || centred_y != away_y);
    for (const Key& k : printed) {
        SCOPED_TRACE(k.code);
        g_structure_table.clear_structure_slots();
        g_lord_records[1] = LordRecord{};
        const int32_t b = g_structure_table.create_structure(1, x, y, 8, k.type, size, 0, 0);
        ASSERT_GT(b, 0);
        Structure& s = g_structure_table.slots[b];
        s.state = STRUCTURE_LIVE;
        g_world_map.building_id[s.tile] = static_cast<int16_t>(b);
        g_lord_records[1].key_buildings[k.kind] = KeyBuilding{};
        g_lord_records[1].key_buildings[k.kind].slot = b;
        g_lord_records[1].key_buildings[k.kind].x = x;
        g_lord_records[1].key_buildings[k.kind].y = y;
        // Partly off screen: the view comes to it.
        g_world_view.visible_tiles[b] = static_cast<int16_t>(size * size - 1);
        world_view_centre_on_xy(250, 150);
        build_button_action(k.code);
        EXPECT_EQ(g_world_view.scroll_x, centred_x);
        EXPECT_EQ(g_world_view.scroll_y, centred_y);
        // Wholly shown: the view stays.
        g_world_view.visible_tiles[b] = static_cast<int16_t>(size * size);
        world_view_centre_on_xy(250, 150);
        build_button_action(k.code);
        EXPECT_EQ(g_world_view.scroll_x, away_x);
        EXPECT_EQ(g_world_view.scroll_y, away_y);
        g_world_map.building_id[s.tile] = 0;
        g_world_view.visible_tiles[b] = 0;
    }
    // A code of no key building leaves the view where it is, even with the
    // lord's buildings of every kind half shown.
    world_view_centre_on_xy(250, 150);
    build_button_action(51);
    EXPECT_EQ(g_world_view.scroll_x, away_x);
    g_structure_table.clear_structure_slots();
    g_world_map.reset_world_for_new_map();
}

}  // namespace
}  // namespace vk
