// The campaign mission lists as printed: each control's place and size (the
// rows, Back and Start, and the economic list's second Start, a text
// button), the pictures and tooltips of the two sprite buttons, and where a
// row writes its mission's number and name and the text button its label.
#include "../../platform/text/text_fixture.h"

#include "net/game_facts.h"
#include "platform/text/fonts.h"
#include "support/front_end_state.h"
#include "ui/frontend/mission_lists.h"
#include "ui/screen_table.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

struct Printed {
    int32_t id, x, y, w, h;  // w 0: a sprite button (its size is its picture's)
    int32_t frame, tooltip;  // a sprite button's picture in collection 150, its tooltip
};

std::vector<Printed> printed_controls(bool economic) {
    std::vector<Printed> out = {{MISSION_LIST_BACK, 10, 470, 0, 0, 69, 325},
                                {MISSION_LIST_START, 620, 470, 0, 0, 71, 326}};
    if (economic) {
        out.push_back({MISSION_LIST_START, 450, 520, 300, 35, 0, 0});
        for (int32_t n = 33; n <= 37; ++n) out.push_back({-n, 230, 190 + 20 * (n - 33), 340, 20, 0, 0});
    } else {
        for (int32_t n = 1; n <= 21; ++n) out.push_back({-n, 230, 90 + 20 * (n - 1), 340, 20, 0, 0});
    }
    return out;
}

TEST(MissionLists, TheControlsStandWherePrinted) {
    for (const bool economic : {false, true}) {
        SCOPED_TRACE(economic ? "economic list" : "military list");
        const WidgetList& list = economic ? g_economic_missions_list : g_military_missions_list;
        const std::vector<Printed> want = printed_controls(economic);
        size_t k = 0;
        for (const Widget* w = list.table; w->kind != WIDGET_END; ++w, ++k) {
            ASSERT_LT(k, want.size()) << "a control more than printed";
            const Printed& p = want[k];
            SCOPED_TRACE(p.id);
            EXPECT_EQ(w->user_id, p.id);
            EXPECT_EQ(w->x, p.x);
            EXPECT_EQ(w->y, p.y);
            if (p.w != 0) {
                EXPECT_EQ(w->width, p.w);
                EXPECT_EQ(w->height, p.h);
                continue;
            }
            const SpriteButtonEntry* e = sprite_button_entry(w->param);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->collection, 150);
            EXPECT_EQ(e->base_frame, p.frame);
            EXPECT_EQ(w->tooltip, p.tooltip);
        }
        EXPECT_EQ(k, want.size()) << "fewer controls than printed";
    }
}

// A row writes its mission's number 8 pixels in and its name 30 pixels in,
// both 5 pixels down, in font 19 (glyphs of the test's own: 2 pixels wide,
// advance 3, 4 high, baseline 10); the economic list numbers its missions
// 1.. and names mission n by item n - 11 of group 197. The economic list's
// text button writes "Start" (5, 13) centred, 9 pixels down in font 17
// (4 wide, advance 5, 8 high, baseline 18).
TEST(MissionLists, RowsAndTheTextButtonWriteWherePrinted) {
    test::TextFixture glyphs;
    const auto held_texts = std::make_unique<TextSystem>(g_text_system);
    struct Restore {
        const TextSystem& held;
        ~Restore() {
            g_text_system = held;
            test::reset_front_end_state();
        }
    } restore{*held_texts};
    g_text_system.sprites = &glyphs.store;
    g_text_system.set_up_fonts();
    g_text_system.text_target = 0;
    // Group 5 item 13 "Start" (5 glyphs); group 197: items 1..21 "M" once,
    // item 22 ("A Village to Feed", mission 33) "MM".
    std::vector<std::vector<std::u16string>> groups(198);
    for (int32_t k = 0; k < 20; ++k) groups[5].emplace_back(k == 13 ? u"Start" : k == 15 ? u"TT" : u"x");
    for (int32_t k = 0; k < 30; ++k) groups[197].emplace_back(k == 22 ? u"MM" : u"M");
    const std::vector<uint8_t> texts = test::text_table_bytes(groups);
    ASSERT_EQ(g_text_system.load_text_table_bytes(texts.data(), texts.size()), 1);
    test::reset_front_end_state();
    all_missions_open = 1;
    g_screen_state.screen = SCREEN_ECONOMIC_MISSIONS;
    g_game_facts.mission = 34;  // another row is chosen
    glyphs.fx.clear(0);
    widget_list_run(g_economic_missions_list, WIDGET_PASS_DRAW);
    // The first row (mission 33) at (230, 190): "1" at 238, "MM" at 260,
    // their glyphs' top 10 - 4 pixels below the text's top, 5 below the
    // row's.
    const int32_t top = 190 + 5 + 10 - 4;
    const std::string written = std::string(8, '.') + "##" + std::string(20, '.') + "##.##" + std::string(5, '.');
    EXPECT_EQ(test::TextFixture::row(230, top, 40), written);
    EXPECT_EQ(test::TextFixture::row(230, top + 3, 40), written);
    EXPECT_EQ(test::TextFixture::row(230, top - 1, 40), std::string(40, '.'));
    EXPECT_EQ(test::TextFixture::row(230, top + 4, 40), std::string(40, '.'));
    // The text button (450, 520, 300 x 35): "Start", 5 glyphs 25 pixels
    // wide, centred from 450 + (300 - 25) / 2 = 587.
    const int32_t label = 520 + 9 + 18 - 8;
    const std::string start = std::string(7, '.') + "####.####.####.####.####." + std::string(8, '.');
    EXPECT_EQ(test::TextFixture::row(580, label, 40), start);
    EXPECT_EQ(test::TextFixture::row(580, label + 7, 40), start);
    EXPECT_EQ(test::TextFixture::row(580, label - 1, 40), std::string(40, '.'));
    EXPECT_EQ(test::TextFixture::row(580, label + 8, 40), std::string(40, '.'));
}

// Each list's title (5, 15) in its frame 432 wide at (184, 10) (military)
// or (184, 100) (economic): centred on x 400 at the frame's y + 22 in font
// 15 (glyphs 6 wide, advance 7, 12 high, baseline 32): "TT" from x 393.
TEST(MissionLists, TheTitleStandsInItsFrame) {
    test::TextFixture glyphs;
    const auto held_texts = std::make_unique<TextSystem>(g_text_system);
    Screen* const held_registry = screen_registry;
    struct Restore {
        const TextSystem& held;
        Screen* registry;
        ~Restore() {
            g_text_system = held;
            screen_registry = registry;
            g_ui_root = UiRoot{};
            test::reset_front_end_state();
        }
    } restore{*held_texts, held_registry};
    g_text_system.sprites = &glyphs.store;
    g_text_system.set_up_fonts();
    g_text_system.text_target = 0;
    std::vector<std::vector<std::u16string>> groups(198);
    for (int32_t k = 0; k < 20; ++k) groups[5].emplace_back(k == 15 ? u"TT" : u"x");
    const std::vector<uint8_t> texts = test::text_table_bytes(groups);
    ASSERT_EQ(g_text_system.load_text_table_bytes(texts.data(), texts.size()), 1);
    test::reset_front_end_state();
    register_mission_list_screens();
    g_ui_root = UiRoot{};
    g_ui_root.screen_widget_table = SCREEN_WIDGET_TABLE;
    for (const auto& [screen, frame_y] :
         {std::pair{SCREEN_MILITARY_MISSIONS, 10}, std::pair{SCREEN_ECONOMIC_MISSIONS, 100}}) {
        SCOPED_TRACE(screen);
        glyphs.fx.clear(0);
        g_screen_state.screen = screen;
        select_widget_list(screen);
        redraw_all = screen_entered = 1;
        screens_run_frame();
        const int32_t top = frame_y + 22 + 32 - 12;
        const std::string title = "...######.######....";
        EXPECT_EQ(test::TextFixture::row(390, top, 20), title);
        EXPECT_EQ(test::TextFixture::row(390, top + 11, 20), title);
        EXPECT_EQ(test::TextFixture::row(390, top - 1, 20), std::string(20, '.'));
    }
    redraw_all = screen_entered = 0;
}

}  // namespace
}  // namespace vk
