// The scenario editor's event rows and popups as they are drawn: the event
// list's month (the short form, text group 1 item month) and year columns,
// the month buttons' names in full, the message lists' rows cut where the
// text would pass the column's width and 102 pixels more (457), every
// popup's controls inside its frame, and each condition slot's label. Drawn
// with glyphs of the test's own, 6 pixels wide with an advance of 7 in every
// font, through the screen's and the popups' own drawing passes.
#include "../../../tools/datakit/text_table_image.h"
#include "../../platform/sprites/sprite_fixture.h"

#include "missions/message_library.h"
#include "missions/scenario.h"
#include "missions/scenario_editor.h"
#include "platform/input/mouse.h"
#include "platform/text/fonts.h"
#include "support/front_end_state.h"
#include "ui/editor/scenario_editor_screen.h"
#include "ui/editor/scenario_event_popups.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/popups.h"
#include "ui/screen_table.h"
#include "ui/screens.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

constexpr int32_t GLYPH_WIDTH = 6, ADVANCE = 7, GLYPH_HEIGHT = 8;

void library_word(std::vector<uint8_t>& out, int32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
}

class EventRowsTest : public ::testing::Test {
protected:
    test::SpriteFixture fx{PIXEL_FORMAT_565};
    std::unique_ptr<TextSystem> held_text_ = std::make_unique<TextSystem>(g_text_system);
    Screen* saved_registry_ = nullptr;
    int32_t held_type_ = 0;

    void SetUp() override {
        // Every glyph of the five sizes a block of full coverage.
        test::Gm1File font;
        font.data_type = GM1_GLYPH;
        for (int32_t g = 0; g < 5 * 180; ++g) {
            font.add(GLYPH_WIDTH, GLYPH_HEIGHT,
                     test::Rle::image(GLYPH_WIDTH, GLYPH_HEIGHT, [](int, int) { return uint16_t{31 << 5}; }).bytes);
            font.images.back().header.part_height = GLYPH_HEIGHT;
        }
        ASSERT_TRUE(fx.store->load_gm1_bytes(FONT_COLLECTION_AA, font.bytes().data(), font.bytes().size()));
        g_text_system.sprites = fx.store.get();
        g_text_system.set_up_fonts();
        const std::vector<uint8_t> table = datakit::make_text_table();
        ASSERT_EQ(g_text_system.load_text_table_bytes(table.data(), table.size()), 1);
        ASSERT_EQ(g_text_system.font_glyph_width(18, 'x'), ADVANCE);

        test::reset_front_end_state();
        held_type_ = scenario_type;
        saved_registry_ = screen_registry;
        register_all_screens();
        g_ui_root = UiRoot{};
        g_ui_root.screen_widget_table = SCREEN_WIDGET_TABLE;
        g_cursor_set = CursorSet{};
        scenario_clear();
        g_scenario_editor = ScenarioEditor{};
        open_popup(g_popup_main, POPUP_NONE, 0);
        open_popup(g_popup_slider, POPUP_NONE, 0);
        scenario_type = 1;
    }
    void TearDown() override {
        open_popup(g_popup_main, POPUP_NONE, 0);
        open_popup(g_popup_slider, POPUP_NONE, 0);
        screen_registry = saved_registry_;
        g_ui_root = UiRoot{};
        g_cursor_set = CursorSet{};
        test::reset_front_end_state();
        scenario_clear();
        g_scenario_editor = ScenarioEditor{};
        g_message_library.clear();
        scenario_type = held_type_;
        g_text_system = *held_text_;
        redraw_all = screen_entered = 0;
    }

    // The scenario editor's screen made current and drawn: its callbacks,
    // then, over a surface cleared to 0, its widgets, as a frame draws them.
    void draw_screen() {
        g_screen_state.request_delay = -1;
        g_screen_state.screen = SCREEN_SCENARIO_EDITOR;
        select_widget_list(SCREEN_SCENARIO_EDITOR);
        redraw_all = screen_entered = 1;
        screens_run_frame();
        fx.clear(0);
        widget_list_run(*g_ui_root.active_list, WIDGET_PASS_DRAW);
    }
    // The columns drawn in the rows y0..y1 and columns x0..x1 (inclusive).
    struct Extent {
        int32_t left = INT32_MAX, right = -1;
        bool empty() const { return right < 0; }
    };
    static Extent ink(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
        Extent e;
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                if (test::SpriteFixture::back(x, y) != 0) e.left = std::min(e.left, x), e.right = std::max(e.right, x);
        return e;
    }
};

// One event a month: each row shows the month's short form from x + 8,
// ending before the year's column, and the year from x + 40 (the list's
// rows are 480 x 18 from (270, 90)).
TEST_F(EventRowsTest, TheListShowsEachMonthsShortFormBeforeTheYear) {
    for (int32_t m = 0; m < 12; ++m) {
        ScenarioEvent e{};
        e.kind = EVENT_TRIGGER;
        e.year = 1100 + m;
        e.month = m;
        e.trigger.action = TRIGGER_ACTION_VICTORY;
        e.trigger.conditions[TRIGGER_COND_DATE].on = 1;
        ASSERT_TRUE(scenario_add_event(e)) << m;
    }
    draw_screen();
    for (int32_t row = 0; row < 12; ++row) {
        SCOPED_TRACE(row);
        const int32_t x = 270, y = 90 + 18 * row;
        const Extent month = ink(x, x + 39, y, y + 17);
        ASSERT_FALSE(month.empty());
        EXPECT_EQ(month.left, x + 8);
        // The month's glyphs: as many as its short form has, each 7 pixels on.
        const std::string name = get_text(TEXT_GROUP_MONTHS, row);
        EXPECT_EQ(month.right, x + 8 + ADVANCE * static_cast<int32_t>(name.size()) - (ADVANCE - GLYPH_WIDTH) - 1)
            << name;
        EXPECT_LT(month.right, x + 40) << "the month ends before the year";
        const Extent year = ink(x + 40, x + 79, y, y + 17);
        EXPECT_EQ(year.left, x + 40);
        EXPECT_EQ(year.right, x + 40 + 4 * ADVANCE - (ADVANCE - GLYPH_WIDTH) - 1) << "four digits";
    }
}

// The month buttons show the month's name in full (text group 1, item
// month + 12): the start date's on the main page (150 x 30 at (20, 110)) and
// a trigger's in its popup (90 x 28 at (104, 40)), each centred in its
// button.
TEST_F(EventRowsTest, TheMonthButtonsShowTheMonthsNameInFull) {
    g_scenario.start_month = 1;
    draw_screen();
    struct Case {
        const char* what;
        int32_t x, y, w, h, month;
    };
    const auto check = [](const Case& c) {
        SCOPED_TRACE(c.what);
        const Extent e = ink(c.x, c.x + c.w - 1, c.y, c.y + c.h - 1);
        const std::string name = get_text(TEXT_GROUP_MONTHS, 12 + c.month);
        const int32_t width = ADVANCE * static_cast<int32_t>(name.size());
        EXPECT_EQ(e.right - e.left + 1, width - (ADVANCE - GLYPH_WIDTH)) << name;
        EXPECT_EQ(e.left, c.x + (c.w - width) / 2) << name;
    };
    check(Case{"the start date", 20, 110, 150, 30, 1});
    editor_open_new_event(EVENT_TRIGGER, 1066);
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_TRIGGER_EVENT);
    ScenarioEvent* e = editor_event();
    ASSERT_NE(e, nullptr);
    e->month = 8;
    fx.clear(0);
    draw_popup(g_popup_main);
    const WidgetList& list = *g_popup_main.shown.list;
    check(Case{"the trigger's date", list.origin_x + 104, list.origin_y + 40, 90, 28, 8});
}

// Every control of the event popups lies inside its window's frame: the
// frame is drawn of 24-pixel pieces over the window (its size rounded up to
// whole pieces), so the inside runs from 24 to the size less 24.
TEST_F(EventRowsTest, EveryControlOfTheEventPopupsIsInsideItsFrame) {
    draw_screen();
    for (const int32_t popup :
         {POPUP_EDITOR_INVASION, POPUP_EDITOR_MESSAGE_EVENT, POPUP_EDITOR_MESSAGE_EDIT, POPUP_EDITOR_MESSAGE_PICKER,
          POPUP_EDITOR_TRIGGER_EVENT, POPUP_EDITOR_CONDITIONS, POPUP_EDITOR_ACTIONS}) {
        SCOPED_TRACE(popup);
        open_popup(g_popup_main, POPUP_NONE, 0);
        open_popup(g_popup_main, popup, 0);
        ASSERT_EQ(g_popup_main.open_id, popup);
        const PopupTemplate& t = g_popup_main.shown;
        ASSERT_NE(t.list, nullptr);
        const int32_t right = (t.width + 23) / 24 * 24 - 24, bottom = (t.height + 23) / 24 * 24 - 24;
        for (const Widget* w = t.list->table; w->kind != WIDGET_END; ++w) {
            if (w->kind == WIDGET_FRAME || w->width == 0) continue;
            SCOPED_TRACE("control " + std::to_string(w->user_id) + " at " + std::to_string(w->x) + "," +
                         std::to_string(w->y));
            EXPECT_GE(w->x, 24);
            EXPECT_GE(w->y, 24);
            EXPECT_LE(w->x + w->width, right);
            EXPECT_LE(w->y + w->height, bottom);
        }
    }
}

// Each offered condition slot's label is text 199 item = its button's
// number: slots 0..15 from 106, the four goods slots (food, weapons,
// materials and the second weapons count) sharing 113, slots 20..23 on
// 124..127, the countdown on 122; each is a text of the kit.
TEST(EventRowsLabels, EachConditionSlotHasItsLabel) {
    struct Case {
        int32_t slot, item;
    };
    for (const Case& c : {Case{0, 106},  Case{1, 107},  Case{2, 108},  Case{3, 109},  Case{4, 110},  Case{5, 113},
                          Case{6, 113},  Case{7, 113},  Case{8, 114},  Case{9, 115},  Case{10, 116}, Case{11, 117},
                          Case{12, 118}, Case{13, 119}, Case{14, 120}, Case{15, 121}, Case{17, 113}, Case{20, 124},
                          Case{21, 125}, Case{22, 126}, Case{23, 127}, Case{39, 122}}) {
        EXPECT_EQ(editor_condition_label(c.slot), c.item) << "slot " << c.slot;
        const std::string text = datakit::text_of_item(199, c.item);
        EXPECT_FALSE(text.empty() || text == datakit::TEXT_TABLE_BLANK) << "slot " << c.slot;
    }
    EXPECT_STREQ(datakit::text_of_item(199, 113), "Goods in store");
    EXPECT_STREQ(datakit::text_of_item(199, 110), "Gold");
}

// A message longer than the rows: the message popup's rows (480 wide) and
// the picker's (570 wide) show its text from 4 pixels into the row and stop
// before the first character that would pass 355 + 102 = 457 pixels.
TEST_F(EventRowsTest, MessageRowsAreCutAt457Pixels) {
    std::vector<uint8_t> lib;
    library_word(lib, 1);
    // A blank (3 pixels in font 18), then characters of 7: the blank and 64
    // of them take 451 pixels, one more 458, past the 457.
    const std::u16string text = u" " + std::u16string(120, u'm');
    library_word(lib, SPEAKER_CIVIL);
    library_word(lib, 1);
    library_word(lib, 0);
    library_word(lib, static_cast<int32_t>(text.size()));
    for (char16_t c : text) {
        lib.push_back(static_cast<uint8_t>(c));
        lib.push_back(static_cast<uint8_t>(c >> 8));
    }
    lib.push_back(0);
    lib.push_back(0);
    ASSERT_TRUE(g_message_library.load_from(lib.data(), lib.size(), "test.mlb"));
    const int32_t blank = g_text_system.font_glyph_width(18, ' ');
    ASSERT_EQ(blank, 3);
    // The characters after the blank within the first 457 pixels: each takes 7.
    const int32_t shown = (457 - blank) / ADVANCE;
    struct Case {
        const char* what;
        int32_t popup;
    };
    for (const Case& c :
         {Case{"the message event", POPUP_EDITOR_MESSAGE_EVENT}, Case{"the picker", POPUP_EDITOR_MESSAGE_PICKER}}) {
        SCOPED_TRACE(c.what);
        open_popup(g_popup_main, POPUP_NONE, 0);
        draw_screen();
        if (c.popup == POPUP_EDITOR_MESSAGE_EVENT) {
            editor_open_new_event(EVENT_MESSAGE, 1066);
        } else {
            editor_open_description_picker(-1);
        }
        ASSERT_EQ(g_popup_main.open_id, c.popup);
        ASSERT_EQ(g_scenario_editor.picker_count, 1);
        fx.clear(0);
        draw_popup(g_popup_main);
        const int32_t list_y = c.popup == POPUP_EDITOR_MESSAGE_EVENT ? 236 : 96;
        const int32_t x = g_popup_main.shown.x + 24, y = g_popup_main.shown.y + list_y;
        const Extent row = ink(x, x + 570, y, y + 17);
        ASSERT_FALSE(row.empty());
        EXPECT_EQ(row.left, x + 4 + blank);
        EXPECT_EQ(row.right, x + 4 + blank + ADVANCE * shown - (ADVANCE - GLYPH_WIDTH) - 1);
        EXPECT_LE(row.right, x + 4 + 457);
    }
}

}  // namespace
}  // namespace vk
