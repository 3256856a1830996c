// The free-build launcher: its panels' way through, the orders it sends,
// and the invasion's troop limits.
#include "ui/ingame/freebuild_launcher.h"

#include "../../buildings/buildings_fixture.h"
#include "../../platform/sprites/sprite_fixture.h"

#include "buildings/building_types.h"
#include "military/tribe_table.h"
#include "missions/scenario_runtime.h"
#include "net/chore_handlers_freebuild.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/display/display.h"
#include "platform/input/mouse.h"
#include "support/front_end_state.h"
#include "support/kit_folder.h"
#include "support/scripted_host.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace vk {
namespace {

class FreebuildLauncherTest : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    void SetUp() override {
        set_host(&host_);
        test::reset_front_end_state();
        g_net_session = NetSession{};
        g_freebuild_order = FreebuildOrder{};
        register_freebuild_launcher();
        g_game_facts.game_mode = GAME_MODE_CUSTOM;
        g_game_facts.scenario_type = 3;
    }
    void TearDown() override {
        close_menu_panels();
        open_popup(g_popup_slider, -1, 1);
        test::reset_front_end_state();
        g_net_session = NetSession{};
        set_host(nullptr);
    }
};

// F1 opens the menu with fresh choices; an event without an amount is sent
// at once and closes the panels; one with an amount waits on its panel
// (amount 1, up to 10 or 50) until Run sends it; Close shuts everything.
TEST_F(FreebuildLauncherTest, EventsGoOutAtOnceOrAfterTheirAmount) {
    g_freebuild_launcher.troops[3] = 40;
    g_freebuild_launcher.invader = 2;
    freebuild_open_invasion_panel();
    EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_FREEBUILD_MENU);
    EXPECT_EQ(g_freebuild_launcher.troops[3], 0);
    EXPECT_EQ(g_freebuild_launcher.invader, 0);

    freebuild_event_action(FREEBUILD_BUTTON_EVENTS);
    EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_FREEBUILD_EVENTS);
    freebuild_event_action(FREEBUILD_RABBITS);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
    EXPECT_EQ(g_freebuild_order.kind, FREEBUILD_KIND_EVENT);
    EXPECT_EQ(g_freebuild_order.value, FREEBUILD_RABBITS);

    struct Case {
        int32_t event, max;
    };
    for (const Case& c : {Case{FREEBUILD_PLAGUE, 10}, Case{FREEBUILD_WOLVES, 10}, Case{FREEBUILD_FIRE, 10},
                          Case{FREEBUILD_BANDITS, 50}, Case{FREEBUILD_ARCHERS, 50}}) {
        g_freebuild_order = FreebuildOrder{};
        freebuild_open_invasion_panel();
        freebuild_event_action(FREEBUILD_BUTTON_EVENTS);
        freebuild_event_action(c.event);
        EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_FREEBUILD_EVENT_CONFIRM) << c.event;
        EXPECT_EQ(g_freebuild_launcher.event, c.event);
        EXPECT_EQ(g_freebuild_launcher.event_amount, 1);
        EXPECT_EQ(g_freebuild_launcher.event_max, c.max);
        EXPECT_EQ(g_freebuild_order.value, 0) << "nothing sent yet";
        g_freebuild_launcher.event_amount = c.max;
        freebuild_event_action(FREEBUILD_BUTTON_RUN);
        EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
        EXPECT_EQ(g_freebuild_order.value, c.event);
        EXPECT_EQ(g_freebuild_order.amount, c.max);
    }
    // An amount from outside the range is held to it.
    freebuild_open_invasion_panel();
    freebuild_event_action(FREEBUILD_BUTTON_EVENTS);
    freebuild_event_action(FREEBUILD_FIRE);
    g_freebuild_launcher.event_amount = 99;
    freebuild_event_action(FREEBUILD_BUTTON_RUN);
    EXPECT_EQ(g_freebuild_order.amount, 10);

    freebuild_open_invasion_panel();
    freebuild_event_action(FREEBUILD_BUTTON_CLOSE);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
}

// The invasion panel: the lord chosen, then Attack sends the counts.
TEST_F(FreebuildLauncherTest, TheInvasionGoesOutWithItsLordAndCounts) {
    freebuild_open_invasion_panel();
    freebuild_event_action(FREEBUILD_BUTTON_INVASION);
    EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_FREEBUILD_INVASION);
    freebuild_event_action(FREEBUILD_BUTTON_FIRST_INVADER + 3);
    EXPECT_EQ(g_freebuild_launcher.invader, 3);
    g_freebuild_launcher.troops[0] = 25;
    g_freebuild_launcher.troops[15] = 4;
    freebuild_event_action(FREEBUILD_BUTTON_ATTACK);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
    EXPECT_EQ(g_freebuild_order.kind, FREEBUILD_KIND_INVASION);
    EXPECT_EQ(g_freebuild_order.value, 3);
    EXPECT_EQ(g_freebuild_order.troops[0], 25);
    EXPECT_EQ(g_freebuild_order.troops[15], 4);
}

// A troop slider reaches at most its slot's own limit, and never past 500 for
// the fifteen counted slots together; the tunnellers have only their own 10.
TEST_F(FreebuildLauncherTest, TroopLimits) {
    FreebuildLauncher& l = g_freebuild_launcher;
    for (int32_t& t : l.troops) t = 0;
    EXPECT_EQ(freebuild_troop_limit(0), 200);
    EXPECT_EQ(freebuild_troop_limit(6), 50);
    EXPECT_EQ(freebuild_troop_limit(9), 10);
    l.troops[0] = 150;
    l.troops[1] = 100;
    l.troops[2] = 200;
    EXPECT_EQ(freebuild_invasion_total(), 450);
    EXPECT_EQ(freebuild_troop_limit(0), 200);  // 150 - 450 + 500
    EXPECT_EQ(freebuild_troop_limit(3), 50);   // 0 - 450 + 500
    EXPECT_EQ(freebuild_troop_limit(1), 100);
    l.troops[4] = 50;
    EXPECT_EQ(freebuild_troop_limit(3), 0);
    EXPECT_EQ(freebuild_troop_limit(15), 10) << "the tunnellers are not counted";
    l.troops[15] = 10;
    EXPECT_EQ(freebuild_invasion_total(), 500);
    // Opening a slot's slider binds it to the count within the limit.
    freebuild_open_invasion_panel();
    l.troops[0] = 150;
    l.troops[1] = 100;
    l.troops[2] = 200;
    l.troops[4] = 50;
    freebuild_event_action(FREEBUILD_BUTTON_INVASION);
    freebuild_troop_action(3);
    EXPECT_EQ(g_popup_slider.open_id, POPUP_SLIDER);
    EXPECT_EQ(g_popup_slider.range_max, 0);
    EXPECT_EQ(g_popup_slider.target, &l.troops[3]);
    EXPECT_EQ(g_popup_slider.label_index, 94);
}

// Over the game view (its drawing 112 and 84 pixels into the view surface,
// as on a 1024 x 768 screen) a slot's slider window opens on the screen 62
// pixels left of the slot's button and 25 below its top: the fourth slot's
// button stands at (570, 140) in the invasion panel.
TEST_F(FreebuildLauncherTest, ASlotsSliderOpensBelowItsButtonOverTheGameView) {
    const int32_t held_x = g_display.view_origin_x, held_y = g_display.view_origin_y;
    const int32_t held_w = g_display.width, held_h = g_display.height;
    g_display.width = 1024;
    g_display.height = 768;
    g_display.view_origin_x = 112;
    g_display.view_origin_y = 84;
    g_screen_state.screen = SCREEN_GAME;
    for (int32_t& t : g_freebuild_launcher.troops) t = 0;
    freebuild_open_invasion_panel();
    freebuild_event_action(FREEBUILD_BUTTON_INVASION);
    ASSERT_EQ(g_popup_main.open_id, POPUP_FREEBUILD_INVASION);
    freebuild_troop_action(3);
    ASSERT_EQ(g_popup_slider.open_id, POPUP_SLIDER);
    EXPECT_EQ(g_popup_slider.shown.x, g_popup_main.shown.x + 570 - 62);
    EXPECT_EQ(g_popup_slider.shown.y, g_popup_main.shown.y + 140 + 25);
    g_display.view_origin_x = held_x;
    g_display.view_origin_y = held_y;
    g_display.width = held_w;
    g_display.height = held_h;
}

// The panels' buttons as printed: popup, user id and place (x, y, width,
// height inside the panel). The troop buttons of the invasion panel are
// named by their slot.
TEST_F(FreebuildLauncherTest, ThePanelsButtonsStandWherePrinted) {
    struct Button {
        int32_t popup, id, x, y, w, h;
        bool troop;
    };
    const Button printed[] = {
        {40, 23, 29, 40, 150, 27, false},   {40, 46, 229, 40, 150, 27, false},   {40, 36, 129, 90, 150, 27, false},
        {39, 133, 44, 90, 320, 28, false},  {39, 139, 44, 130, 320, 28, false},  {39, 143, 44, 170, 320, 28, false},
        {39, 144, 44, 210, 320, 28, false}, {39, 145, 44, 250, 320, 28, false},  {39, 146, 44, 290, 320, 28, false},
        {39, 148, 44, 330, 320, 28, false}, {39, 149, 44, 370, 320, 28, false},  {39, 150, 44, 410, 320, 28, false},
        {39, 179, 44, 450, 320, 28, false}, {39, 36, 129, 490, 150, 27, false},  {41, 36, 44, 114, 150, 27, false},
        {41, 37, 214, 114, 150, 27, false}, {38, 9, 30, 180, 140, 25, false},    {38, 10, 30, 220, 140, 25, false},
        {38, 11, 30, 260, 140, 25, false},  {38, 12, 30, 300, 140, 25, false},   {38, 0, 210, 140, 110, 20, true},
        {38, 1, 330, 140, 110, 20, true},   {38, 2, 450, 140, 110, 20, true},    {38, 3, 570, 140, 110, 20, true},
        {38, 4, 210, 180, 110, 20, true},   {38, 5, 330, 180, 110, 20, true},    {38, 6, 450, 180, 110, 20, true},
        {38, 14, 570, 180, 110, 20, true},  {38, 8, 210, 220, 110, 20, true},    {38, 7, 330, 220, 110, 20, true},
        {38, 15, 450, 220, 110, 20, true},  {38, 9, 210, 260, 110, 20, true},    {38, 10, 330, 260, 110, 20, true},
        {38, 11, 450, 260, 110, 20, true},  {38, 12, 570, 260, 110, 20, true},   {38, 13, 210, 300, 110, 20, true},
        {38, 36, 50, 400, 120, 27, false},  {38, 212, 530, 400, 120, 27, false},
    };
    for (const Button& b : printed) {
        SCOPED_TRACE(std::to_string(b.popup) + (b.troop ? " slot " : " id ") + std::to_string(b.id));
        const PopupTemplate* t = find_popup_template(b.popup);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->list, nullptr);
        int32_t found = 0;
        for (const Widget* w = t->list->table; w->kind != WIDGET_END; ++w) {
            if (w->user_id != b.id || (w->on_input == freebuild_troop_action) != b.troop) continue;
            ++found;
            EXPECT_EQ(w->x, b.x);
            EXPECT_EQ(w->y, b.y);
            EXPECT_EQ(w->width, b.w);
            EXPECT_EQ(w->height, b.h);
        }
        EXPECT_EQ(found, 1);
    }
    // The amount slider of the confirmation panel.
    const PopupTemplate* confirm = find_popup_template(41);
    ASSERT_NE(confirm, nullptr);
    const Widget& slider = confirm->list->table[0];
    EXPECT_EQ(slider.kind, WIDGET_HSLIDER);
    EXPECT_EQ(slider.x, 139);
    EXPECT_EQ(slider.y, 84);
    EXPECT_EQ(slider.width, 130);
    EXPECT_EQ(slider.height, 27);
}

// The events as printed: the button, the trigger action it runs and the
// largest amount its confirmation panel offers (0: run at once).
TEST_F(FreebuildLauncherTest, EachEventButtonRunsItsActionWithItsAmount) {
    struct Event {
        int32_t button, action, max;
    };
    const Event printed[] = {{133, 5, 0},   {139, 11, 10}, {143, 15, 0}, {144, 16, 0}, {145, 17, 10},
                             {146, 18, 50}, {148, 20, 50}, {149, 21, 0}, {150, 22, 0}, {179, 30, 10}};
    for (const Event& e : printed) {
        SCOPED_TRACE(e.button);
        EXPECT_EQ(freebuild_event_trigger(e.button), e.action);
        g_freebuild_order = FreebuildOrder{};
        freebuild_open_invasion_panel();
        freebuild_event_action(23);
        EXPECT_EQ(g_menu_panel_stack.open_panel, 39);
        freebuild_event_action(e.button);
        if (e.max == 0) {
            EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
            EXPECT_EQ(g_freebuild_order.value, e.button);
            continue;
        }
        EXPECT_EQ(g_menu_panel_stack.open_panel, 41);
        EXPECT_EQ(g_freebuild_launcher.event_max, e.max);
        g_freebuild_launcher.event_amount = e.max + 1;
        freebuild_event_action(37);
        EXPECT_EQ(g_freebuild_order.value, e.button);
        EXPECT_EQ(g_freebuild_order.amount, e.max);
    }
    // Buttons beside them run nothing.
    for (int32_t other : {132, 134, 147, 151, 178, 180}) EXPECT_EQ(freebuild_event_trigger(other), -1) << other;
    // The invader buttons 9 to 12 choose the lords 0 to 3.
    freebuild_open_invasion_panel();
    freebuild_event_action(46);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 38);
    for (int32_t id = 9; id <= 12; ++id) {
        freebuild_event_action(id);
        EXPECT_EQ(g_freebuild_launcher.invader, id - 9);
    }
}

// Each troop slot's own limit as printed (with nothing else chosen the 500
// of the whole invasion does not bind), and its slider's title: text group
// 199 items 91 to 99 for slots 0 to 8, 157 to 162 for 9 to 14, 170 for 15.
TEST_F(FreebuildLauncherTest, EachTroopSlotsLimitAndTitle) {
    const int32_t limit[16] = {200, 100, 200, 100, 100, 100, 50, 100, 50, 10, 10, 10, 10, 10, 50, 10};
    const int32_t title[16] = {91, 92, 93, 94, 95, 96, 97, 98, 99, 157, 158, 159, 160, 161, 162, 170};
    for (int32_t slot = 0; slot < 16; ++slot) {
        SCOPED_TRACE(slot);
        freebuild_open_invasion_panel();
        freebuild_event_action(46);
        EXPECT_EQ(freebuild_troop_limit(slot), limit[slot]);
        freebuild_troop_action(slot);
        ASSERT_EQ(g_popup_slider.open_id, POPUP_SLIDER);
        EXPECT_EQ(g_popup_slider.range_max, limit[slot]);
        EXPECT_EQ(g_popup_slider.label_index, title[slot]);
        open_popup(g_popup_slider, -1, 1);
    }
}

// Each troop button shows its slot's troop icon as printed: collection 174,
// frames 1 to 9 for slots 0 to 8, then 12, 13, 15, 14, 16, 11 and 10 for
// slots 9 to 15, at the button's left and centred 15 pixels below its top.
TEST_F(FreebuildLauncherTest, EachTroopButtonShowsItsSlotsIcon) {
    using test::Gm1File;
    using test::Rle;
    test::SpriteFixture fx(PIXEL_FORMAT_555);
    SpriteStore& s = test::SpriteFixture::empty_game_store();
    // Frame f of the icons is a 4 x 4 square of its own colour (full blue:
    // each is its own mask, opaque); the interface pieces are dots.
    auto colour = [](int32_t f) { return static_cast<uint16_t>((f << 10) | (3 << 5) | 31); };
    Gm1File icons, pieces;
    icons.add_squares(20, colour);
    for (int32_t f = 1; f <= 200; ++f) pieces.add(1, 1, Rle::image(1, 1, [](int, int) { return uint16_t{1}; }).bytes);
    const std::vector<uint8_t> a = icons.bytes(), b = pieces.bytes();
    ASSERT_TRUE(s.load_gm1_bytes(174, a.data(), a.size()));
    ASSERT_TRUE(s.load_gm1_bytes(156, b.data(), b.size()));
    g_screen_state.screen = SCREEN_GAME;
    g_display.view_origin_x = 0;
    g_display.view_origin_y = 0;

    struct Slot {
        int32_t slot, x, y, frame;
    };
    const Slot printed[] = {{0, 210, 140, 1},   {1, 330, 140, 2},   {2, 450, 140, 3},   {3, 570, 140, 4},
                            {4, 210, 180, 5},   {5, 330, 180, 6},   {6, 450, 180, 7},   {14, 570, 180, 11},
                            {8, 210, 220, 9},   {7, 330, 220, 8},   {15, 450, 220, 10}, {9, 210, 260, 12},
                            {10, 330, 260, 13}, {11, 450, 260, 15}, {12, 570, 260, 14}, {13, 210, 300, 16}};
    freebuild_open_invasion_panel();
    freebuild_event_action(FREEBUILD_BUTTON_INVASION);
    fx.clear(test::SpriteFixture::BACKGROUND);
    draw_popup(g_popup_main);
    // The panel's corner, found by slot 0's icon: its top-left pixel.
    int32_t ox = -1, oy = -1;
    for (int32_t y = 0; y < VIEW_HEIGHT && ox < 0; ++y)
        for (int32_t x = 0; x < VIEW_PITCH; ++x)
            if (test::SpriteFixture::view(x, y) == colour(1)) {
                ox = x - 210;
                oy = y - (140 + 15 - 2);
                break;
            }
    ASSERT_GE(ox, 0) << "slot 0 shows frame 1";
    for (const Slot& p : printed) {
        SCOPED_TRACE(p.slot);
        const int32_t x = ox + p.x, y = oy + p.y + 15 - 2;  // the frame is 4 high
        EXPECT_EQ(test::SpriteFixture::view(x, y), colour(p.frame));
        EXPECT_EQ(test::SpriteFixture::view(x + 3, y + 3), colour(p.frame));
    }
    s.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
}

// The launcher's panels stand over the game in the 24-pixel frame, whose
// inside shows the map darkened to half (each colour halved); the events
// list and the amount panel carry their titled box across the top, opaque
// over the map, as the game menu's restart question does, and the amount
// panel of the bandits (or the archers) names the bandits with the face
// icon beside the name. The first panel has no title: its buttons stand
// where a title would.
TEST_F(FreebuildLauncherTest, ThePanelsStandInTheirFrameWithTheirTitleBoxOverTheMapDarkenedToHalf) {
    using test::Gm1File;
    using test::Rle;
    test::SpriteFixture fx(PIXEL_FORMAT_555);
    SpriteStore& s = test::SpriteFixture::empty_game_store();
    constexpr uint16_t MAP = (16 << 10) | (20 << 5) | 24;  // the map under the panel
    constexpr uint16_t HALF = (8 << 10) | (10 << 5) | 12;  // the same, darkened to half
    // The pieces carry full blue: each is its own mask, opaque.
    constexpr uint16_t FRAME = (20 << 10) | (12 << 5) | 31;  // the 24-pixel frame's pieces
    constexpr uint16_t BOX = (28 << 10) | (4 << 5) | 31;     // the title box's 8-pixel pieces
    constexpr uint16_t ICON = (31 << 10) | (31 << 5) | 31;   // the face icon
    auto solid = [](Gm1File& art, int32_t w, int32_t h, uint16_t colour) {
        art.add(static_cast<int16_t>(w), static_cast<int16_t>(h),
                Rle::image(w, h, [colour](int, int) { return colour; }).bytes);
    };
    // The interface pieces (collection 156): the 24-pixel frame 1-18, the
    // title box 48-65 (masks among them); anything else a dot.
    Gm1File pieces;
    for (int32_t f = 1; f <= 200; ++f) {
        if (f <= 18) solid(pieces, 24, 24, FRAME);
        else if (f >= 48 && f <= 65) solid(pieces, 8, 8, BOX);
        else solid(pieces, 1, 1, 1);
    }
    Gm1File icons;
    for (int32_t f = 1; f <= 200; ++f) solid(icons, f == 130 ? 6 : 1, f == 130 ? 6 : 1, f == 130 ? ICON : 1);
    const std::vector<uint8_t> a = pieces.bytes(), b = icons.bytes();
    ASSERT_TRUE(s.load_gm1_bytes(156, a.data(), a.size()));
    ASSERT_TRUE(s.load_gm1_bytes(46, b.data(), b.size()));
    g_screen_state.screen = SCREEN_GAME;
    g_display.view_origin_x = 0;
    g_display.view_origin_y = 100;

    // Draws the main window's panel over the map: its corner on the view.
    int32_t x0 = 0, y0 = 0, w = 0, h = 0;
    auto draw = [&]() {
        fx.clear(MAP);
        draw_popup(g_popup_main);
        const PopupTemplate& t = g_popup_main.shown;
        x0 = t.x, y0 = t.y + 100, w = t.width, h = t.height;
    };
    auto at = [](int32_t x, int32_t y) { return test::SpriteFixture::view(x, y); };

    freebuild_open_invasion_panel();
    draw();
    EXPECT_EQ(at(x0 + 5, y0 + 5), FRAME) << "the frame's corner";
    EXPECT_EQ(at(x0 + 200, y0 + 30), HALF) << "no title on the first panel: the map shows, darkened to half";

    struct Case {
        const char* what;
        int32_t button;  // the events list, then an event with an amount; 0: the game menu's restart question
        bool icon;
    };
    const Case cases[] = {
        {"the events list", FREEBUILD_BUTTON_EVENTS, false},
        {"the plague's amount", FREEBUILD_PLAGUE, false},
        {"the archers' amount", FREEBUILD_ARCHERS, true},
        {"the restart question", 0, false},
    };
    register_menu_panel_popups();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.button == 0) {
            close_menu_panels();
            g_menu_panel_stack.question = MENU_QUESTION_RESTART;
            push_menu_panel(POPUP_CONFIRM);
        } else {
            if (c.button != FREEBUILD_BUTTON_EVENTS) freebuild_event_action(FREEBUILD_BUTTON_EVENTS);
            freebuild_event_action(c.button);
        }
        draw();
        EXPECT_EQ(at(x0 + 5, y0 + 5), FRAME);
        EXPECT_EQ(at(x0 + w - 5, y0 + h - 5), FRAME);
        // The title box: 8-pixel pieces from (x + 8, y + 8), 64 rows.
        EXPECT_EQ(at(x0 + 60, y0 + 12), BOX);
        EXPECT_EQ(at(x0 + w / 2 - 60, y0 + 40), BOX);
        EXPECT_EQ(at(x0 + w - 60, y0 + 70), BOX);
        // Below it, the map darkened to half until the frame's inner edge.
        EXPECT_EQ(at(x0 + 30, y0 + 76), HALF);
        EXPECT_EQ(at(x0 + 24, y0 + 80), HALF);
        EXPECT_EQ(at(x0 + 23, y0 + 80), FRAME) << "the frame's left side, 24 pixels wide";
        // The icon stands just right of the centred name (no letters here:
        // the text table is not loaded), on the name's line.
        int32_t icon = 0;
        for (int32_t y = y0 + 8; y < y0 + 72; ++y)
            for (int32_t x = x0; x < x0 + w; ++x) icon += at(x, y) == ICON ? 1 : 0;
        EXPECT_EQ(icon, c.icon ? 36 : 0);
        if (c.icon) {
            EXPECT_EQ(at(x0 + 8 + (w - 16) / 2 + 4, y0 + 22), ICON);
            EXPECT_NE(at(x0 + 8 + (w - 16) / 2 + 3, y0 + 22), ICON);
        }
        close_menu_panels();
        freebuild_open_invasion_panel();
    }
    // The invasion panel: its title box, and the troop picture's frame, a
    // black outline from (67, 99) to (132, 164).
    close_menu_panels();
    freebuild_open_invasion_panel();
    freebuild_event_action(FREEBUILD_BUTTON_INVASION);
    draw();
    const uint16_t black = g_display.ui_colours[COLOUR_BLACK];
    EXPECT_EQ(at(x0 + 60, y0 + 40), BOX);
    EXPECT_EQ(at(x0 + 67, y0 + 99), black);
    EXPECT_EQ(at(x0 + 132, y0 + 164), black);
    EXPECT_EQ(at(x0 + 100, y0 + 99), black);
    EXPECT_EQ(at(x0 + 67, y0 + 130), black);
    EXPECT_EQ(at(x0 + 66, y0 + 99), HALF);
    EXPECT_EQ(at(x0 + 133, y0 + 164), HALF);
    EXPECT_EQ(at(x0 + 67, y0 + 98), HALF);
    EXPECT_EQ(at(x0 + 132, y0 + 165), HALF);
    EXPECT_EQ(at(x0 + 100, y0 + 130), HALF) << "an outline: the inside is the map's";
    g_display.view_origin_y = 0;
    s.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
}

// Presses as a hand makes them, through the main window's input pass, at
// places of the screen; each frame is drawn first, as the game draws it.
struct Hand {
    static void frame(int32_t x, int32_t y, bool press, bool held) {
        draw_popup(g_popup_main);
        g_cursor_set = CursorSet{};
        g_cursor_set.mouse_x = x;
        g_cursor_set.mouse_y = y;
        g_cursor_set.left_pressed = press ? 1 : 0;
        g_cursor_set.left_held = held ? 1 : 0;
        popup_input(g_popup_main);
        g_cursor_set = CursorSet{};
    }
    static void click(int32_t x, int32_t y) {
        frame(x, y, true, true);
        frame(x, y, false, false);
    }
    // The place (x, y) of the open panel, on the screen.
    static int32_t at_x(int32_t x) { return g_popup_main.shown.x + x; }
    static int32_t at_y(int32_t y) { return g_popup_main.shown.y + y; }
};

// The amount panel's slider is the editor's inline slider at (139, 84),
// 130 x 27, from 1 to the event's largest amount: the bandits' 50 from a
// knob of 10 pixels (130 / 50 is less). Dragged from the knob to the bar's
// right end it reaches 50; a click left of the knob steps one back; a
// click beside the slider changes nothing; Run sends the amount shown.
TEST_F(FreebuildLauncherTest, TheAmountSliderTakesThePressesWhereItIsDrawn) {
    test::SpriteFixture fx(PIXEL_FORMAT_555);
    g_screen_state.screen = SCREEN_GAME;
    g_display.view_origin_x = 0;
    g_display.view_origin_y = 0;
    freebuild_open_invasion_panel();
    Hand::click(Hand::at_x(29 + 75), Hand::at_y(40 + 13));  // Events
    ASSERT_EQ(g_menu_panel_stack.open_panel, POPUP_FREEBUILD_EVENTS);
    Hand::click(Hand::at_x(44 + 160), Hand::at_y(290 + 14));  // the bandits' row
    ASSERT_EQ(g_menu_panel_stack.open_panel, POPUP_FREEBUILD_EVENT_CONFIRM);
    ASSERT_EQ(g_freebuild_launcher.event_amount, 1);
    // Press on the knob (at 1: the bar's first ten pixels) and drag.
    Hand::frame(Hand::at_x(139 + 5), Hand::at_y(84 + 13), true, true);
    EXPECT_EQ(g_freebuild_launcher.event_amount, 1);
    EXPECT_EQ(g_popup_slider.open_id, POPUP_NONE) << "no slider window: the slider is the panel's own";
    Hand::frame(Hand::at_x(139 + 60), Hand::at_y(84 + 13), false, true);
    // Half way: 1 + (120 / 49 / 2 + 60 - 5) x 49 / 120 = 1 + 56 x 49 / 120 = 23.
    EXPECT_EQ(g_freebuild_launcher.event_amount, 23);
    Hand::frame(Hand::at_x(139 + 129), Hand::at_y(84 + 13), false, true);
    Hand::frame(Hand::at_x(139 + 129), Hand::at_y(84 + 13), false, false);
    EXPECT_EQ(g_freebuild_launcher.event_amount, 50);
    // The knob stands at the right end (120..129): a click left of it.
    Hand::click(Hand::at_x(139 + 40), Hand::at_y(84 + 13));
    EXPECT_EQ(g_freebuild_launcher.event_amount, 49);
    // Just outside the bar, right and below: nothing.
    Hand::click(Hand::at_x(139 + 130), Hand::at_y(84 + 13));
    Hand::click(Hand::at_x(139 + 40), Hand::at_y(84 + 27));
    EXPECT_EQ(g_freebuild_launcher.event_amount, 49);
    EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_FREEBUILD_EVENT_CONFIRM);
    // Run.
    Hand::click(Hand::at_x(214 + 75), Hand::at_y(114 + 13));
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
    EXPECT_EQ(g_freebuild_order.kind, FREEBUILD_KIND_EVENT);
    EXPECT_EQ(g_freebuild_order.value, FREEBUILD_BANDITS);
    EXPECT_EQ(g_freebuild_order.amount, 49);
}

// The slider shows the amount by its knob: 10 pixels (130 / 50 is less)
// in the light panel colour at (amount - 1) x 120 / 49 pixels along the
// 130 x 27 bar, whose rest is the bar's shade over what lies under it.
TEST_F(FreebuildLauncherTest, TheAmountSlidersKnobStandsAtItsAmount) {
    test::SpriteFixture fx(PIXEL_FORMAT_555);
    g_screen_state.screen = SCREEN_GAME;
    g_display.view_origin_x = 0;
    g_display.view_origin_y = 0;
    freebuild_open_invasion_panel();
    freebuild_event_action(FREEBUILD_BUTTON_EVENTS);
    freebuild_event_action(FREEBUILD_BANDITS);
    Hand::frame(0, 0, false, false);
    const uint16_t knob = g_display.ui_colours[COLOUR_PARCHMENT];
    constexpr uint16_t MAP = (16 << 10) | (20 << 5) | 24;  // the map under the panel
    auto at = [](int32_t x, int32_t y) {
        return test::SpriteFixture::view(g_popup_main.shown.x + x, g_popup_main.shown.y + y);
    };
    struct Case {
        int32_t amount, from;  // the knob's first pixel along the bar
    };
    for (const Case& c : {Case{1, 0}, Case{25, 58}, Case{50, 120}}) {
        SCOPED_TRACE(c.amount);
        g_freebuild_launcher.event_amount = c.amount;
        Hand::frame(0, 0, false, false);  // the slider takes the amount
        fx.clear(MAP);
        draw_popup(g_popup_main);
        for (int32_t y : {84, 97, 110}) {
            EXPECT_EQ(at(139 + c.from, y), knob);
            EXPECT_EQ(at(139 + c.from + 9, y), knob);
            if (c.from > 0) {
                EXPECT_NE(at(139 + c.from - 1, y), knob);
            }
            if (c.from < 120) {
                EXPECT_NE(at(139 + c.from + 10, y), knob);
            }
        }
        // The bar beside the knob is shaded: unlike the panel just under it.
        const int32_t off = c.from < 60 ? 139 + 100 : 139 + 20;
        EXPECT_NE(at(off, 97), at(off, 112));
        EXPECT_EQ(at(off, 84), at(off, 110));
        // Its ends: columns 0 and 129 of the bar, not 130.
        if (c.from > 0) {
            EXPECT_NE(at(139, 97), at(139, 112));
        }
        if (c.from < 120) {
            EXPECT_NE(at(139 + 129, 97), at(139 + 129, 112));
        }
        EXPECT_EQ(at(139 + 130, 97), at(139 + 130, 112));
        EXPECT_EQ(at(138, 97), at(138, 112));
        EXPECT_NE(at(139 + c.from, 83), knob) << "the bar's top is 84";
        EXPECT_NE(at(139 + c.from, 111), knob) << "its last row is 110";
    }
}

// A ten-amount event (the fire): the knob is 13 pixels (130 / 10) and a
// drag to the end gives 10; the panel opens again at 1.
TEST_F(FreebuildLauncherTest, ATenAmountEventsSliderEndsAtTen) {
    test::SpriteFixture fx(PIXEL_FORMAT_555);
    g_screen_state.screen = SCREEN_GAME;
    freebuild_open_invasion_panel();
    freebuild_event_action(FREEBUILD_BUTTON_EVENTS);
    freebuild_event_action(FREEBUILD_FIRE);
    ASSERT_EQ(g_menu_panel_stack.open_panel, POPUP_FREEBUILD_EVENT_CONFIRM);
    Hand::frame(0, 0, false, false);  // the frame after the panel opened
    Hand::frame(Hand::at_x(139 + 12), Hand::at_y(84 + 1), true, true);
    Hand::frame(Hand::at_x(139 + 200), Hand::at_y(84 + 1), false, true);
    Hand::frame(Hand::at_x(139 + 200), Hand::at_y(84 + 1), false, false);
    EXPECT_EQ(g_freebuild_launcher.event_amount, 10);
    // Past the knob's last pixel (13 at 1): a page click, one more.
    freebuild_event_action(FREEBUILD_BUTTON_CLOSE);
    freebuild_open_invasion_panel();
    freebuild_event_action(FREEBUILD_BUTTON_EVENTS);
    freebuild_event_action(FREEBUILD_FIRE);
    EXPECT_EQ(g_freebuild_launcher.event_amount, 1);
    Hand::frame(0, 0, false, false);
    Hand::click(Hand::at_x(139 + 13), Hand::at_y(84 + 26));
    EXPECT_EQ(g_freebuild_launcher.event_amount, 2);
}

// The invasion panel shows the chosen attacker's face (collection 177,
// frame lord + 1) at (68, 100) inside its black frame; a press on another
// lord's button shows his.
TEST_F(FreebuildLauncherTest, TheInvasionPanelShowsTheChosenLordsFace) {
    using test::Gm1File;
    using test::Rle;
    test::SpriteFixture fx(PIXEL_FORMAT_555);
    SpriteStore& s = test::SpriteFixture::empty_game_store();
    // Frame f of the faces: 64 x 64 of its own colour (full blue: opaque).
    auto colour = [](int32_t f) { return static_cast<uint16_t>((f << 10) | (5 << 5) | 31); };
    Gm1File faces;
    for (int32_t f = 1; f <= 4; ++f) {
        const uint16_t c = colour(f);
        faces.add(64, 64, Rle::image(64, 64, [c](int, int) { return c; }).bytes);
    }
    const std::vector<uint8_t> bytes = faces.bytes();
    ASSERT_TRUE(s.load_gm1_bytes(177, bytes.data(), bytes.size()));
    g_screen_state.screen = SCREEN_GAME;
    g_display.view_origin_x = 0;
    g_display.view_origin_y = 0;
    freebuild_open_invasion_panel();
    freebuild_event_action(FREEBUILD_BUTTON_INVASION);
    ASSERT_EQ(g_popup_main.open_id, POPUP_FREEBUILD_INVASION);
    const uint16_t black = g_display.ui_colours[COLOUR_BLACK];
    auto at = [](int32_t x, int32_t y) {
        return test::SpriteFixture::view(g_popup_main.shown.x + x, g_popup_main.shown.y + y);
    };
    // The first lord as the panel opens, then presses on the lords'
    // buttons (30, 180 + 40 lord), 140 x 25: the last, the second, the first.
    for (int32_t lord : {-1, 3, 1, 0}) {
        SCOPED_TRACE(lord);
        if (lord >= 0) Hand::click(Hand::at_x(100), Hand::at_y(180 + 40 * lord + 12));
        else lord = 0;
        EXPECT_EQ(g_freebuild_launcher.invader, lord);
        fx.clear(test::SpriteFixture::BACKGROUND);
        draw_popup(g_popup_main);
        for (auto [x, y] : {std::pair{68, 100}, {131, 100}, {68, 163}, {131, 163}, {100, 130}})
            EXPECT_EQ(at(x, y), colour(lord + 1)) << x << "," << y;
        EXPECT_EQ(at(67, 99), black);
        EXPECT_EQ(at(132, 164), black);
        EXPECT_EQ(at(100, 164), black);
    }
    s.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
}

// The kit's faces of the four enemy lords (collection 177, frames 1 to 4:
// the Rat, the Snake, the Pig, the Wolf) fill the invasion panel's frame:
// 64 x 64, opaque to the last pixel, and each unlike the others.
TEST_F(FreebuildLauncherTest, TheKitsFacesFillTheFrame) {
    if (const char* k = std::getenv("VK_DATAKIT"); k == nullptr || k[0] == '\0')
        GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
    static const test::KitFolder kit("freebuild-faces-kit", {"sprite collections"});
    ASSERT_FALSE(kit.path.empty()) << "the kit wrote nothing";
    std::ifstream in(kit.path + "/gm/enemy_faces.gm1", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    test::SpriteFixture fx(PIXEL_FORMAT_555);
    SpriteStore& s = test::SpriteFixture::empty_game_store();
    ASSERT_TRUE(s.load_gm1_bytes(177, bytes.data(), bytes.size(), "enemy_faces"));
    s.draw_target = 0;
    std::set<std::vector<uint16_t>> seen;
    for (int32_t lord = 0; lord < 4; ++lord) {
        SCOPED_TRACE(lord);
        const int32_t image = s.image_index(177, lord + 1);
        ASSERT_NE(image, 0);
        ASSERT_NE(s.image_info(image), nullptr);
        EXPECT_EQ(s.image_info(image)->width, 64);
        EXPECT_EQ(s.image_info(image)->height, 64);
        // Drawn over black and over white: a pixel of the face is the same on
        // both, a hole shows what lies under it.
        std::vector<uint16_t> face[2];
        for (int32_t k = 0; k < 2; ++k) {
            fx.clear(k == 0 ? 0x0000 : 0x7FFF);
            s.draw_image(177, lord + 1, 100, 100);
            for (int32_t y = 100; y < 164; ++y)
                for (int32_t x = 100; x < 164; ++x) face[k].push_back(test::SpriteFixture::back(x, y));
        }
        EXPECT_EQ(face[0], face[1]) << "a hole in the face";
        seen.insert(face[0]);
    }
    EXPECT_EQ(seen.size(), 4u);
    s.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
}

// The amount chosen with the slider reaches the world at the command's
// tick: bandits of amount 7 are 8 macemen of the bandits' lord (8) at the
// entry signpost.
class FreebuildLauncherWorld : public test::SimulationTest {
protected:
    test::ScriptedHost host_;
    void SetUp() override {
        test::SimulationTest::SetUp();
        set_host(&host_);
        register_freebuild_launcher();
        g_freebuild_order = FreebuildOrder{};
        g_game_facts.game_mode = GAME_MODE_CUSTOM;
        g_game_facts.scenario_type = 3;
        g_game_facts.game_in_progress = 1;
        clear_all_chimps();
        tribe_table_clear();
    }
    void TearDown() override {
        close_menu_panels();
        g_cursor_set = CursorSet{};
        clear_all_chimps();
        tribe_table_clear();
        set_host(nullptr);
        test::SimulationTest::TearDown();
    }
};

TEST_F(FreebuildLauncherWorld, TheSlidersAmountComesAsBanditsAtTheCommandsTick) {
    test::SpriteFixture fx(PIXEL_FORMAT_555);
    GameBlock& g = lords.game;
    const int32_t post = table.create_structure(0, 196, 196, 8, BUILDING_SIGNPOST, 2, 0, 15);
    ASSERT_GT(post, 0);
    table.slots[post].state = STRUCTURE_LIVE;
    g.entry_signposts[0] = post;
    g.entry_points[0].x = 200;
    g.entry_points[0].y = 200;
    auto macemen = [] {
        int32_t n = 0;
        for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
            const Chimp& p = g_chimp_manager.slots[c];
            n += p.status != CHIMP_FREE && p.player == 8 && p.type == PERSON_MACEMAN;
        }
        return n;
    };
    freebuild_open_invasion_panel();
    freebuild_event_action(FREEBUILD_BUTTON_EVENTS);
    freebuild_event_action(FREEBUILD_BANDITS);
    Hand::frame(0, 0, false, false);
    // Six clicks right of the knob: 1 + 6.
    for (int32_t k = 0; k < 6; ++k) Hand::click(Hand::at_x(139 + 100), Hand::at_y(84 + 13));
    ASSERT_EQ(g_freebuild_launcher.event_amount, 7);
    Hand::click(Hand::at_x(214 + 75), Hand::at_y(114 + 13));  // Run
    EXPECT_EQ(macemen(), 0) << "nothing before the command's tick";
    g_net_session.run_due_chores();
    EXPECT_EQ(macemen(), 8);
}

}  // namespace
}  // namespace vk
