// Table tests of a screen's or a panel's controls as their layout prints
// them: each row names a control by its user id (or by its place alone, for
// a control whose id the layout does not give) and the place and size it
// must have in the 800 x 600 layout (or in its popup).
#pragma once

#include "ui/popups.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace vk::test {

constexpr int32_t ANY_ID = INT32_MIN;  // the layout gives the place, not the id

struct PrintedPlace {
    int32_t id;    // ANY_ID: any control at the place
    int32_t x, y;  // top-left corner; ANY_ID: the place is not printed
    int32_t w, h;  // 0: that side's length is not printed
};

// Each printed control is found exactly once at its corner, with its size.
inline void expect_printed_places(const WidgetList& list, const std::string& what,
                                  std::initializer_list<PrintedPlace> places) {
    for (const PrintedPlace& p : places) {
        SCOPED_TRACE(what + ": id " + (p.id == ANY_ID ? std::string("-") : std::to_string(p.id)) + " at " +
                     std::to_string(p.x) + "," + std::to_string(p.y));
        int32_t found = 0;
        for (const Widget* w = list.table; w != nullptr && w->kind != WIDGET_END; ++w) {
            if (w->kind == WIDGET_GROUP_HEADER || w->kind == WIDGET_PAGE) continue;
            if (p.id != ANY_ID && w->user_id != p.id) continue;
            if (p.x != ANY_ID && (w->x != p.x || w->y != p.y)) continue;
            ++found;
            if (p.w != 0) {
                EXPECT_EQ(w->width, p.w);
            }
            if (p.h != 0) {
                EXPECT_EQ(w->height, p.h);
            }
        }
        EXPECT_EQ(found, 1);
    }
}

// A popup's place (CENTRED for a centred axis) and size, and its controls.
inline void expect_printed_popup(int32_t popup, int32_t x, int32_t y, int32_t width, int32_t height,
                                 std::initializer_list<PrintedPlace> places) {
    SCOPED_TRACE("popup " + std::to_string(popup));
    const PopupTemplate* t = find_popup_template(popup);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, x);
    EXPECT_EQ(t->y, y);
    EXPECT_EQ(t->width, width);
    EXPECT_EQ(t->height, height);
    if (places.size() == 0) return;
    ASSERT_NE(t->list, nullptr);
    expect_printed_places(*t->list, "popup " + std::to_string(popup), places);
}

}  // namespace vk::test
