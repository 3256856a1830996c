// The map editor's menu screens where their layout prints their controls:
// the new map's size (31) and kind (37), the editor menu (17), the castle
// builder (47) and the pause panel (1).
#include "support/printed_places.h"

#include "ui/editor_menus.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

using test::ANY_ID;
using test::expect_printed_places;

// Back: user id 5, the small sprite button of style 349.
void expect_back(const WidgetList& list, int32_t x, int32_t y) {
    int32_t found = 0;
    for (const Widget* w = list.table; w->kind != WIDGET_END; ++w) {
        if (w->user_id != 5 || w->x != x || w->y != y) continue;
        ++found;
        EXPECT_EQ(w->style, WIDGET_STYLE_SPRITE);
        EXPECT_EQ(w->param, 349);
    }
    EXPECT_EQ(found, 1) << "Back at " << x << "," << y;
}

// The size buttons 1..4 and the kind buttons (28, 29, 30, 33) stand in one
// column at x 75, 300 x 35, at y 210, 255, 300 and 345; the kind screen's
// hint box is (200, 430), 550 x 100, and its buttons hint 314..317 there.
TEST(EditorMenuPlaces, TheNewMapsSizeAndKind) {
    const int32_t rows[] = {210, 255, 300, 345};
    const int32_t kinds[] = {28, 29, 30, 33};
    for (int32_t i = 0; i < 4; ++i) {
        expect_printed_places(g_new_map_size_list, "screen 31", {{i + 1, 75, rows[i], 300, 35}});
        expect_printed_places(g_scenario_type_list, "screen 37", {{kinds[i], 75, rows[i], 300, 35}});
        for (const Widget* w = g_scenario_type_list.table; w->kind != WIDGET_END; ++w)
            if (w->user_id == kinds[i]) {
                EXPECT_EQ(w->tooltip & 0xFFFF, 314 + i);
            }
    }
    expect_printed_places(g_scenario_type_list, "screen 37", {{ANY_ID, 200, 430, 550, 100}});
    expect_back(g_new_map_size_list, 10, 430);
    expect_back(g_scenario_type_list, 10, 430);
}

// The editor menu: the description box (50, 100), 365 x 280, its scroll
// bar (420, 125), 20 x 195, with arrows -1 (420, 105) and -2 (420, 320);
// Edit map (6) at (450, 520) and Scenario editor (25) at (450, 420),
// 300 x 35; Edit description (9) at (270, 342), 120 x 30.
TEST(EditorMenuPlaces, TheEditorMenu) {
    expect_printed_places(g_editor_menu_list, "screen 17",
                          {
                              {ANY_ID, 50, 100, 365, 280},
                              {ANY_ID, 420, 125, 20, 195},
                              {-1, 420, 105, 0, 0},
                              {-2, 420, 320, 0, 0},
                              {6, 450, 520, 300, 35},
                              {25, 450, 420, 300, 35},
                              {9, 270, 342, 120, 30},
                          });
    expect_back(g_editor_menu_list, 10, 430);
}

// The castle builder: its hint box (18, 118), 456 x 378, with the hints
// 344..349; Back at (10, 460); Save editable (35), Save playable (36) and
// Build (6) at x 450, y 420, 470 and 520, 300 x 35. (New and Load stand
// clear of Back, right of it.)
TEST(EditorMenuPlaces, TheCastleBuilder) {
    expect_printed_places(g_editor_load_list, "screen 47",
                          {
                              {ANY_ID, 18, 118, 456, 378},
                              {35, 450, 420, 300, 35},
                              {36, 450, 470, 300, 35},
                              {6, 450, 520, 300, 35},
                          });
    expect_back(g_editor_load_list, 10, 460);
    int32_t hints = 0;
    for (const Widget* w = g_editor_load_list.table; w->kind != WIDGET_END; ++w) {
        const int32_t hint = w->tooltip & 0xFFFF;
        if (hint == 0) continue;
        EXPECT_GE(hint, 344);
        EXPECT_LE(hint, 349);
        hints |= 1 << (hint - 344);
    }
    EXPECT_EQ(hints, 0x3F) << "each of the six hints once";
}

// The pause panel: Continue (10) y 380, Test map (12) y 410 and Exit y 440,
// 200 x 25 at x 480.
TEST(EditorMenuPlaces, ThePausePanel) {
    expect_printed_places(g_editor_pause_list, "screen 1",
                          {
                              {10, 480, 380, 200, 25},
                              {12, 480, 410, 200, 25},
                              {ANY_ID, 480, 440, 200, 25},
                          });
}

}  // namespace
}  // namespace vk
