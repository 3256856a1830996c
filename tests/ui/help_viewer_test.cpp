#include "ui/help.h"

#include "../platform/files/scratch_folder.h"
#include "../platform/text/text_fixture.h"
#include "platform/display/display.h"
#include "platform/gfx/pictures.h"
#include "platform/text/help_markup.h"
#include "platform/input/text_fields.h"
#include "platform/sprites/sprite_store.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/ingame/control_panel.h"
#include "ui/popups.h"
#include "ui/screens.h"

#include <algorithm>
#include <memory>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace vk {
namespace {

std::string utf16_file(const std::string& text) {
    std::string out = "\xFF\xFE";
    for (char c : text) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// A w x h picture of one colour.
std::string picture(uint32_t w, uint32_t h) {
    std::string out(8, '\0');
    std::memcpy(out.data(), &w, 4);
    std::memcpy(out.data() + 4, &h, 4);
    for (uint32_t y = 0; y < h; ++y) {
        // A repeat run of w pixels (header 0x40 | (w - 1)), then the line's end.
        out.push_back(static_cast<char>(0x40 | (w - 1)));
        out.push_back('\x11');
        out.push_back('\x00');
        out.push_back('\x80');
    }
    return out;
}

class HelpViewerTest : public test::ScratchFolder {
protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        // The menus' screen: a popup over the game view would draw there.
        test::reset_front_end_state();
        g_help_names.reset_files();
    }
    void TearDown() override {
        close_help();
        open_popup(g_popup_main, -1, 0);
        test::reset_front_end_state();
        ScratchFolder::TearDown();
    }
};

// A left picture 30 pixels wide: its top is 25 rows below its line, the rows
// beside it (from the line down to 25 rows below the picture) start at
// 25 + 30 + 25 = 80, and the rows after keep the margin of 25.
TEST_F(HelpViewerTest, LeftPictureNarrowsTheRowsBesideIt) {
    put("gfx/p.tgx", picture(30, 20));
    put("help/valdremark_help.hlp",
        utf16_file("<section a.hlp><header><loadpic p.tgx><\\header><body><pic 0 left>Text<\\body><\\section>"));
    open_help_docked(intern_help_file("a.hlp"));
    const HelpViewer& v = g_help_viewer;
    ASSERT_EQ(v.placed_count, 1);
    EXPECT_EQ(v.placed[0].x, 25);
    EXPECT_EQ(v.placed[0].y, 4 + 25);
    EXPECT_EQ(v.rows[4].left, 80);
    EXPECT_EQ(v.rows[4 + 20 + 49].left, 80);
    EXPECT_EQ(v.rows[4 + 20 + 50].left, 25);
    EXPECT_EQ(v.rows[3].left, -1);
    EXPECT_GE(v.content_height, 4 + 25 + 20) << "the page covers the picture";
}

// Every hop pushes the page before it; after 31 hops the first page is out
// of the 30 entries of the history.
TEST_F(HelpViewerTest, BackReturnsThroughThirtyPages) {
    put("help/valdremark_help.hlp", utf16_file("<section help_main.hlp><body>Main<\\body><\\section>"));
    open_help_docked(0);
    for (int32_t hop = 1; hop <= 31; ++hop) open_help_page(intern_help_file(("p" + std::to_string(hop)).c_str()));
    const HelpViewer& v = g_help_viewer;
    EXPECT_EQ(v.current_page, intern_help_file("p31"));
    EXPECT_EQ(v.history[0], intern_help_file("p30"));
    EXPECT_EQ(v.history[29], intern_help_file("p1"));
    for (int32_t back = 0; back < 30; ++back) help_go_back();
    EXPECT_EQ(v.current_page, intern_help_file("p1"));
    EXPECT_EQ(v.history[0], -1);
    EXPECT_EQ(v.cell_count, 0) << "a missing page shows empty";
    help_go_back();
    EXPECT_EQ(v.help_open, 0);
}

TEST_F(HelpViewerTest, TextEditorLimitsAndWritesBack) {
    char text[1001] = "ab";
    open_help_text_editor(0);
    set_help_text(text, 5);
    HelpViewer& v = g_help_viewer;
    v.typing_limit = 4;
    help_editor_key(KEY_CODE_BACKSPACE);  // at caret 0: nothing
    EXPECT_EQ(v.cell_count, 2);
    help_editor_key(KEY_CODE_END);
    help_editor_key(KEY_CODE_DELETE);  // at the end: nothing
    for (char c : std::string("cdef")) help_editor_key(c);
    EXPECT_EQ(v.cell_count, 4) << "the typing limit refuses the fifth character";
    help_editor_key(KEY_CODE_LEFT);
    help_editor_key(KEY_CODE_BACKSPACE);
    EXPECT_EQ(v.caret, 2);
    set_help_text(text, 2);
    for (char c : std::string("xyz")) help_editor_key(c);
    close_help();
    EXPECT_STREQ(text, "xy") << "the text written back is cut to the limit";
}

// The description's line breaks are paragraph breaks of the page while it
// is edited and come back as they were: CR LF or LF; a break that does not
// fit in the write-back limit is left out whole. A tab is a tab cell and
// comes back as a tab.
TEST_F(HelpViewerTest, TheTextEditorKeepsLineBreaks) {
    struct Case {
        const char* text;
        int32_t limit;
        std::vector<uint16_t> cells;
        const char* written;
    };
    const uint16_t P = HELP_TOKEN_PARAGRAPH;
    const Case cases[] = {
        {"one\r\ntwo", 99, {'o', 'n', 'e', P, 't', 'w', 'o'}, "one\r\ntwo"},
        {"a\nb", 99, {'a', P, 'b'}, "a\nb"},
        {"a\rb", 99, {'a', P, 'b'}, "a\nb"},
        {"a\n\nb", 99, {'a', P, P, 'b'}, "a\n\nb"},
        {"a\tb", 99, {'a', HELP_TOKEN_TAB, 'b'}, "a\tb"},
        {"ab\r\ncd", 3, {'a', 'b', P, 'c', 'd'}, "ab"},
        {"ab\r\ncd", 4, {'a', 'b', P, 'c', 'd'}, "ab\r\n"},
        {"ab\ncd", 3, {'a', 'b', P, 'c', 'd'}, "ab\n"},
    };
    for (const Case& c : cases) {
        char text[64] = {};
        std::snprintf(text, sizeof text, "%s", c.text);
        open_help_text_editor(0);
        set_help_text(text, c.limit);
        const HelpViewer& v = g_help_viewer;
        EXPECT_EQ(std::vector<uint16_t>(v.tokens, v.tokens + v.cell_count), c.cells) << c.text;
        close_help();
        EXPECT_STREQ(text, c.written) << c.text;
    }
}

// Up and Down keep the caret's column on the line above or below, at most
// on that line's last cell; left on a line's closing paragraph break, where
// no line shows it, the caret steps back one cell.
TEST_F(HelpViewerTest, AVerticalMoveOntoALinesBreakStepsBack) {
    struct Case {
        const char* text;
        int32_t caret, key, after;
    };
    const Case cases[] = {
        // "abc|defg": from before g (column 3) up onto the break (3), back to 2.
        {"abc\ndefg", 7, KEY_CODE_UP, 2},
        // From before d (column 0) up: a, shown, no step.
        {"abc\ndefg", 4, KEY_CODE_UP, 0},
        // From before c (column 2) down: before f.
        {"abc\ndefg", 2, KEY_CODE_DOWN, 6},
        // "abcd|ef|ghi": from before d (column 3) down onto the break (7), back to 6.
        {"abcd\nef\nghi", 3, KEY_CODE_DOWN, 6},
        // Down from the last line: no line below, the caret stays.
        {"ab\ncd", 4, KEY_CODE_DOWN, 4},
    };
    for (const Case& c : cases) {
        char text[64] = {};
        std::snprintf(text, sizeof text, "%s", c.text);
        open_help_text_editor(0);
        set_help_text(text, 63);
        HelpViewer& v = g_help_viewer;
        v.caret = c.caret;
        relayout_help_page();
        layout_help_page(1);
        help_editor_key(c.key);
        EXPECT_EQ(v.caret, c.after) << c.text << " from " << c.caret;
        close_help();
    }
}

// The text editor's window hides what lies behind it: inside its frame the
// window looks the same over any screen.
TEST_F(HelpViewerTest, TheTextEditorsWindowIsSolid) {
    test::ScriptedHost host;
    set_host(&host);
    Display& d = g_display;
    d.create_display("test");
    ASSERT_GT(d.width, 0);
    register_help_popups();
    char text[32] = "";
    open_help_text_editor(0);
    set_help_text(text, 31);
    ASSERT_EQ(g_popup_main.open_id, POPUP_HELP_TEXT_EDIT);
    auto inside_over = [&d](uint16_t behind) {
        std::fill(d.back_pixels, d.back_pixels + d.width * d.height, behind);
        draw_popup(g_popup_main);
        const PopupTemplate& t = g_popup_main.shown;
        std::vector<uint16_t> pixels;
        for (int32_t y = t.y + 24; y < t.y + t.height - 24; ++y)
            for (int32_t x = t.x + 24; x < t.x + t.width - 24; ++x) pixels.push_back(d.back_pixels[y * d.width + x]);
        return pixels;
    };
    const std::vector<uint16_t> over_light = inside_over(0x7BEF), over_dark = inside_over(0x0421);
    EXPECT_FALSE(over_light.empty());
    EXPECT_EQ(over_light, over_dark);
    close_help();
    d.shutdown_display();
    set_host(nullptr);
}

// Drawn with glyphs of the test's own (font 17: 4 pixels wide, 8 high, their
// rows 10..17 of a 27-row line), a docked page lays its text in its text
// rectangle: a line only partly inside it at the bottom or the top shows the
// rows that lie inside, and nothing past the rectangle's edge.
TEST_F(HelpViewerTest, ALinePartlyInsideTheTextIsClippedToIt) {
    test::TextFixture glyphs;
    const auto held_texts = std::make_unique<TextSystem>(g_text_system);
    struct Restore {
        const TextSystem& held;
        ~Restore() { g_text_system = held; }
    } restore{*held_texts};
    g_text_system.sprites = &glyphs.store;
    g_text_system.set_up_fonts();
    register_help_popups();
    std::string body;
    for (int32_t k = 0; k < 400; ++k) body += "word ";
    put("help/valdremark_help.hlp", utf16_file("<section a.hlp><body>" + body + "<\\body><\\section>"));
    g_screen_state.screen = SCREEN_MAIN_MENU;
    open_help_docked(intern_help_file("a.hlp"));
    HelpViewer& v = g_help_viewer;
    const PopupWindow& w = g_popup_main;
    draw_help_page(w.shown.x, w.shown.y, w.shown.width, w.shown.height);
    ASSERT_GT(v.line_count, 20);
    const HelpLine line = v.lines[15];
    const int32_t baseline = g_text_system.fonts[17].baseline, glyph = 8;
    const int32_t top = v.text_y, bottom = v.text_y + v.text_height;
    // Any glyph pixel drawn on a screen row, within the text's columns.
    auto drawn = [&](int32_t y) {
        for (int32_t x = v.text_x; x < v.text_x + v.text_width; ++x)
            if (test::TextFixture::back(x, y) != 0) return true;
        return false;
    };
    struct Case {
        const char* what;
        int32_t scroll;              // the line's glyph rows cut 4 rows into them
        int32_t inside, outside[2];  // a row that shows them; rows that must not
    };
    const int32_t glyph_top = line.y + baseline - glyph;  // in the page's rows
    for (const Case& c : {Case{"at the bottom", v.text_y + glyph_top + 4 - bottom, bottom - 1, {bottom, bottom + 3}},
                          Case{"at the top", glyph_top + 4, top, {top - 4, top - 1}}}) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(c.scroll, 0);
        ASSERT_LE(c.scroll, help_scroll_limit());
        glyphs.fx.clear(0);
        v.scroll = c.scroll;
        draw_help_page(w.shown.x, w.shown.y, w.shown.width, w.shown.height);
        EXPECT_TRUE(drawn(c.inside)) << "the rows of the line inside the text show";
        for (int32_t y = c.outside[0]; y <= c.outside[1]; ++y) EXPECT_FALSE(drawn(y)) << "row " << y;
    }
}

// A word wider than the row ends the line it would start, an empty one too,
// and goes on character by character from the next: at the page's start the
// first line stays empty and the word begins a line below, as wide as the
// row allows.
TEST_F(HelpViewerTest, AFirstWordWiderThanTheRowEndsTheEmptyLineFirst) {
    test::TextFixture glyphs;
    const auto held_texts = std::make_unique<TextSystem>(g_text_system);
    struct Restore {
        const TextSystem& held;
        ~Restore() { g_text_system = held; }
    } restore{*held_texts};
    g_text_system.sprites = &glyphs.store;
    g_text_system.set_up_fonts();
    register_help_popups();
    put("help/valdremark_help.hlp",
        utf16_file("<section a.hlp><body>" + std::string(200, 'x') + " end<\\body><\\section>"));
    g_screen_state.screen = SCREEN_MAIN_MENU;
    open_help_docked(intern_help_file("a.hlp"));
    HelpViewer& v = g_help_viewer;
    const PopupWindow& w = g_popup_main;
    draw_help_page(w.shown.x, w.shown.y, w.shown.width, w.shown.height);
    ASSERT_GE(v.line_count, 3);
    const int32_t height = g_text_system.fonts[17].font_size;
    const int32_t advance = g_text_system.font_glyph_width(17, 'x');
    EXPECT_EQ(v.lines[0].first, 0);
    EXPECT_EQ(v.lines[0].end, 0) << "the first line ends empty";
    EXPECT_EQ(v.lines[0].y, 4);
    EXPECT_EQ(v.lines[1].first, 0);
    EXPECT_EQ(v.lines[1].y, 4 + height + 2);
    // The row from 25 to the text's width - 25 holds as many characters as fit.
    EXPECT_EQ(v.lines[1].end, (v.text_width - 50) / advance);
}

// The full-screen page keeps the screen it was opened from, its page and
// that page's own sub-page (the reports' halves), and gives them back when
// it closes.
TEST_F(HelpViewerTest, TheFullScreenPageGivesBackItsScreenPageAndSubPage) {
    put("help/valdremark_help.hlp", utf16_file("<section help_main.hlp><body>Main<\\body><\\section>"));
    g_screen_state.screen = SCREEN_GAME_INFO;
    g_screen_state.sub_screen = 72;
    g_panel_state.report_subpage = 1;
    open_help_page(0);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_HELP);
    apply_screen_request();
    g_panel_state.report_subpage = 0;
    g_screen_state.info_page = 0;
    close_help();
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME_INFO);
    EXPECT_EQ(g_screen_state.info_page, 72);
    EXPECT_EQ(g_panel_state.report_subpage, 1);
    g_panel_state.report_subpage = 0;
}

// The docked page lays its text in its window's rectangle each time the
// window is drawn: drawn elsewhere on the view (its origin moved), the text
// goes with it, at the margins 15, 13 and 60, 65 in all. The full-screen
// page keeps its text at (90, 70), 600 x 435, when drawn.
TEST_F(HelpViewerTest, TheTextGoesWhereItsWindowIsDrawn) {
    test::ScriptedHost host;
    set_host(&host);
    Display& d = g_display;
    d.create_display("test");
    ASSERT_EQ(d.width, 800);
    ASSERT_EQ(d.height, 600);
    register_help_popups();
    HelpViewer& v = g_help_viewer;

    // Popup 15, 504 x 336, centred above the panel: (148, 68).
    g_screen_state.screen = SCREEN_GAME;
    d.view_origin_x = d.view_origin_y = 0;
    open_help_docked(0);
    ASSERT_EQ(g_popup_main.open_id, POPUP_HELP_DOCKED);
    ASSERT_EQ(g_popup_main.shown.x, 148);
    ASSERT_EQ(g_popup_main.shown.y, 68);
    EXPECT_EQ(v.text_x, 163);
    EXPECT_EQ(v.text_y, 81);
    EXPECT_EQ(v.text_width, 444);
    EXPECT_EQ(v.text_height, 271);
    d.view_origin_x = 40;
    d.view_origin_y = 30;
    draw_popup(g_popup_main);
    EXPECT_EQ(v.window_x, 188);
    EXPECT_EQ(v.window_y, 98);
    EXPECT_EQ(v.text_x, 203);
    EXPECT_EQ(v.text_y, 111);
    EXPECT_EQ(v.text_width, 444);
    EXPECT_EQ(v.text_height, 271);
    close_help();
    d.view_origin_x = d.view_origin_y = 0;

    g_screen_state.screen = SCREEN_MAIN_MENU;
    open_help_page(0);
    for (int32_t drawn = 0; drawn < 2; ++drawn) {
        SCOPED_TRACE(drawn ? "drawn" : "opened");
        EXPECT_EQ(v.window_x, d.game_origin_x + 80);
        EXPECT_EQ(v.window_y, d.game_origin_y + 60);
        EXPECT_EQ(v.window_width, 640);
        EXPECT_EQ(v.window_height, 480);
        EXPECT_EQ(v.text_x, d.game_origin_x + 90);
        EXPECT_EQ(v.text_y, d.game_origin_y + 70);
        EXPECT_EQ(v.text_width, 600);
        EXPECT_EQ(v.text_height, 435);
        draw_help_if_open();
    }
    close_help();
    d.shutdown_display();
    set_host(nullptr);
}

// Each window lays the page's text inside its margins (left, top, and the
// two sides' and the two ends' totals) from the window as placed on the
// menus' 800 x 600 screen.
TEST_F(HelpViewerTest, EachWindowLaysItsTextInsideItsMargins) {
    test::ScriptedHost host;
    set_host(&host);
    Display& d = g_display;
    d.create_display("test");
    ASSERT_EQ(d.width, 800);
    ASSERT_EQ(d.height, 600);
    register_help_popups();
    const HelpViewer& v = g_help_viewer;
    struct Case {
        const char* what;
        void (*open)(int32_t);
        int32_t popup;
        int32_t x, y, w, h;      // the window
        int32_t tx, ty, tw, th;  // the text
    };
    const Case cases[] = {
        // 504 x 336 centred: margins 15, 13, 60, 65.
        {"docked", open_help_docked, POPUP_HELP_DOCKED, 148, 132, 504, 336, 163, 145, 444, 271},
        // 768 x 432 centred: the same margins.
        {"large", open_help_large, POPUP_HELP_LARGE, 16, 84, 768, 432, 31, 97, 708, 367},
        // 696 x 408, x centred, y 30: margins 10, 10, 45, 20.
        {"briefing", open_help_briefing, POPUP_HELP_BRIEFING, 52, 30, 696, 408, 62, 40, 651, 388},
        // 400 x 600 at (400, 0): no margins.
        {"side", open_help_side, POPUP_HELP_SIDE, 400, 0, 400, 600, 400, 0, 400, 600},
        // 400 x 230 raised to 408 x 240, centred: margins 10, 10, 45, 53.
        {"text editor", open_help_text_editor, POPUP_HELP_TEXT_EDIT, 196, 180, 408, 240, 206, 190, 363, 187},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_screen_state.screen = SCREEN_MAIN_MENU;
        c.open(0);
        ASSERT_EQ(g_popup_main.open_id, c.popup);
        EXPECT_EQ(v.window_x, c.x);
        EXPECT_EQ(v.window_y, c.y);
        EXPECT_EQ(v.window_width, c.w);
        EXPECT_EQ(v.window_height, c.h);
        EXPECT_EQ(v.text_x, c.tx);
        EXPECT_EQ(v.text_y, c.ty);
        EXPECT_EQ(v.text_width, c.tw);
        EXPECT_EQ(v.text_height, c.th);
        close_help();
        open_popup(g_popup_main, -1, 0);
    }
    d.shutdown_display();
    set_host(nullptr);
}

// The help windows' controls where a player finds them (relative to the
// window; the full-screen page's to the 800 x 600 layout): the page area
// (-3), the scrollbar, its arrows up (-1) and down (-2), Back (-4) and
// Close (-5).
TEST(HelpWindowControls, EachWindowHasItsControlsInPlace) {
    register_help_popups();
    struct Place {
        int32_t user_id;  // 0: the scrollbar
        int32_t x, y, w, h;
    };
    struct Window {
        const char* what;
        const WidgetList* list;
        std::vector<Place> places;
    };
    auto list_of = [](int32_t popup) {
        const PopupTemplate* t = find_popup_template(popup);
        return t ? t->list : nullptr;
    };
    const Window windows[] = {
        {"screen 22",
         &g_help_screen_list,
         {{-3, 90, 70, 600, 435},
          {0, 695, 95, 20, 385},
          {-1, 695, 70, 20, 20},
          {-2, 695, 485, 20, 20},
          {-4, 90, 513, 80, 20},
          {-5, 630, 513, 80, 20}}},
        {"popup 15",
         list_of(POPUP_HELP_DOCKED),
         {{-3, 10, 10, 464, 281},
          {0, 469, 38, 20, 226},
          {-1, 469, 17, 20, 20},
          {-2, 469, 265, 20, 20},
          {-4, 15, 293, 120, 27},
          {-5, 369, 293, 120, 27}}},
        {"popup 28",
         list_of(POPUP_HELP_LARGE),
         {{-3, 10, 10, 728, 377},
          {0, 733, 38, 20, 322},
          {-1, 733, 17, 20, 20},
          {-2, 733, 361, 20, 20},
          {-4, 115, 389, 120, 27},
          {-5, 533, 389, 120, 27}}},
        {"popup 26",
         list_of(POPUP_HELP_BRIEFING),
         {{-3, 10, 10, 656, 378}, {0, 667, 30, 20, 348}, {-1, 667, 11, 20, 20}, {-2, 667, 381, 20, 20}}},
        {"popup 25",
         list_of(POPUP_HELP_TEXT_EDIT),
         {{0, 375, 35, 20, 135}, {-1, 375, 15, 20, 20}, {-2, 375, 171, 20, 20}, {-5, 270, 200, 120, 27}}},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.what);
        ASSERT_NE(w.list, nullptr);
        for (const Place& p : w.places) {
            SCOPED_TRACE(p.user_id);
            const Widget* found = nullptr;
            for (const Widget* c = w.list->table; c->kind != WIDGET_END; ++c) {
                const bool slider = c->kind == WIDGET_VSLIDER;
                if (c->kind == WIDGET_FRAME) continue;
                if ((p.user_id == 0 && slider) || (p.user_id != 0 && !slider && c->user_id == p.user_id)) found = c;
            }
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->x, p.x);
            EXPECT_EQ(found->y, p.y);
            EXPECT_EQ(found->width, p.w);
            EXPECT_EQ(found->height, p.h);
        }
    }
}

}  // namespace
}  // namespace vk
