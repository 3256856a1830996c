// The text system: the text table "vk.tex", the fonts and every text drawn.
//
// The table holds 250 groups of NUL-separated strings in the game's one-byte
// code page (Windows-1252, or 1250 when the table is the Polish one).
// get_text(group, index) answers every subsystem. Five fonts (15 to 19) are
// the five sizes of the anti-aliased glyph collection; strings are drawn
// with alignment, a drop shadow, word wrapping, a decorated first letter,
// underlining and a horizontal clip band, all through the glyph draw into
// the back surface or the view surface.
//
// Colours are 24-bit values 0x00BBGGRR, converted per string; the fade level
// runs from 0 (opaque) to 32 (nothing drawn).
#pragma once

#include "platform/text/text_groups.h"

#include <cstddef>
#include <cstdint>

namespace vk {

class SpriteStore;

constexpr int32_t TEXT_GROUPS = 250;
constexpr int32_t TEXT_AREA_CHARS = 301000;  // characters of the string area read
constexpr int32_t TEXT_FILE_OFFSETS_BYTES = 1000;
constexpr int32_t TEXT_WORD_MAX = 63;       // characters of one word of the wrapper
constexpr int32_t TEXT_WIDE_BUFFER = 3000;  // bytes of a converted UTF-16 text
constexpr int32_t FONT_COUNT = 20;

constexpr int32_t FONT_COLLECTION_AA = 87;      // font_valdremark_aa
constexpr int32_t DIGIT_COLLECTION = 146;       // font_slanted
constexpr int32_t DECORATION_COLLECTION = 156;  // interface_icons3

struct FontRecord {
    int32_t glyph_collection = 0;
    int32_t first_frame_offset = 0;
    int32_t glyph_base = -1;  // global image of glyph 0, computed on first use
    int32_t glyph_kind = 0;   // 0 solid colour, 1 coverage blend, 2 the glyph's own colours
    int32_t baseline = 0;
    int32_t font_size = 0;
    int32_t glyph_spacing = 0;
    int32_t blank_width = 0;
};

// Wrapping engine modes.
constexpr int32_t WRAP_DRAW = 0;     // draw; returns the widest line
constexpr int32_t WRAP_HEIGHT = 1;   // returns the height
constexpr int32_t WRAP_MEASURE = 2;  // returns the widest line, draws nothing

class TextSystem {
public:
    // --- per-draw state and switches ---
    int32_t running_width = 0;
    int32_t last_text_height = 0;
    int32_t clip_left = 0, clip_right = 10000;
    int32_t glyph_box_off = 1;
    int32_t underline = 0;
    int32_t text_target = 0;  // 0 the back surface, 1 the view surface
    int32_t plus_sign = 0;
    int32_t initial_decoration = 0;  // one-shot: the next glyph is a decorated initial
    int32_t initial_spacing = 0;     // one-shot: placed as one, decoration not drawn
    int32_t shadow_pass = 0;
    int32_t single_line = 0;  // one-shot for the next wrapped draw
    int32_t line_height_override = 0;
    int32_t scratch_colour = 0;  // kept for the button painters; never read here
    int32_t glyphs_per_size = 0;
    int32_t glyph_map_index = 0;  // 0 standard map, 1 the second (Polish) map
    FontRecord fonts[FONT_COUNT] = {};
    char number_text[20] = {};
    int32_t loaded = 0;
    int32_t group_offsets[TEXT_GROUPS] = {};
    char text_area[TEXT_AREA_CHARS + 1] = {};
    int32_t area_filled = 0;  // the characters the file held: the area past them is all NUL

    // The store whose glyphs are drawn.
    SpriteStore* sprites = nullptr;

    // Sets the flags of a table not yet loaded: every text is empty.
    TextSystem();

    // --- the table ---
    // Reads "vk.tex" from the current folder; a missing or bad file leaves
    // every text empty (loaded 0). Returns loaded.
    int32_t load_text_table();
    // The same from a whole file image in memory.
    int32_t load_text_table_bytes(const uint8_t* bytes, size_t size);
    // The index-th string of the group; "" outside the table. Never null.
    const char* get_text(int32_t group, int32_t index) const;

    // --- fonts ---
    // Fills fonts 15 to 19 from the anti-aliased collection; sets
    // glyphs_per_size from its frame count first.
    void set_up_fonts();

    void set_text_clip_columns(int32_t left, int32_t right);
    void reset_text_clip_columns();
    int32_t text_run_width() const { return running_width; }
    void add_text_run_width(int32_t n) { running_width += n; }
    void reset_text_run_width() { running_width = 0; }

    // --- strings ---
    // width > 0 centres the string in width from x; < 0 ends it at x; 0
    // starts it at x plus the running width. Returns the pen x after it.
    int32_t draw_text(const char* text, int32_t x, int32_t y, int32_t width, int32_t colour, int32_t font,
                      int32_t continue_run, int32_t fade);
    // The string in the shadow colour at (x, y), then in the colour at (x - 2, y - 1).
    int32_t draw_text_shadowed(const char* text, int32_t x, int32_t y, int32_t width, int32_t colour,
                               int32_t shadow_colour, int32_t font, int32_t continue_run, int32_t fade);
    int32_t draw_wide_text(const char16_t* text, int32_t x, int32_t y, int32_t width, int32_t colour, int32_t font,
                           int32_t continue_run, int32_t fade);
    // Word-wrapped in width; returns the widest line.
    int32_t draw_wrapped_text(const char* text, int32_t x, int32_t y, int32_t width, int32_t colour, int32_t font,
                              int32_t fade);
    int32_t draw_wrapped_wide_text(const char16_t* text, int32_t x, int32_t y, int32_t width, int32_t colour,
                                   int32_t font, int32_t fade);
    int32_t draw_wrapped_text_shadowed(const char* text, int32_t x, int32_t y, int32_t width, int32_t colour,
                                       int32_t shadow_colour, int32_t font, int32_t fade);
    int32_t draw_wrapped_wide_text_shadowed(const char16_t* text, int32_t x, int32_t y, int32_t width, int32_t colour,
                                            int32_t shadow_colour, int32_t font, int32_t fade);
    // Widest line in pixels; 0 for a null text.
    int32_t text_width(const char* text, int32_t font);
    int32_t text_width_n(const char* text, int32_t n, int32_t font);

    // --- numbers ---
    void format_number(int32_t n);
    int32_t number_width(int32_t n, int32_t font);
    int32_t draw_number(int32_t n, int32_t x, int32_t y, int32_t width, int32_t colour, int32_t font,
                        int32_t continue_run, int32_t fade);
    int32_t draw_number_shadowed(int32_t n, int32_t x, int32_t y, int32_t width, int32_t colour, int32_t shadow_colour,
                                 int32_t font, int32_t continue_run, int32_t fade);
    int32_t glyph_width(uint8_t c, int32_t font);
    int32_t glyph_width_wide(char16_t c, int32_t font);
    // One digit (position 0 units .. 4 ten-thousands, -1 the sign) of the
    // slanted digit sprites; returns the running width.
    int32_t draw_digit_sprite(int32_t n, int32_t x, int32_t y, int32_t position, int32_t colour, int32_t kind,
                              int32_t continue_run);
    int32_t digit_sprites_width(int32_t n, int32_t kind);

    // --- messages ---
    // The hint and spoken advice for a build the lord cannot afford.
    void play_cannot_advice(int32_t overlay_slot, int32_t reason);
    // The panel message overlay: message n of group 10, wrapped upward from
    // its bottom at y; with the panel hidden, one line 148 pixels lower.
    void draw_panel_message(int32_t x, int32_t y, int32_t n, bool panel_hidden);

    // --- one font's operations (also used by the help viewer's layout) ---
    int32_t font_draw_chars(int32_t font, const char* text, int32_t n, int32_t x, int32_t y, int32_t colour,
                            int32_t fade);
    int32_t font_measure_chars(int32_t font, const char* text, int32_t n);
    int32_t draw_wrapped_text_lines(int32_t font, const char* text, int32_t x, int32_t y, int32_t width, int32_t colour,
                                    int32_t fade, int32_t mode);
    int32_t font_draw_wrapped_wide(int32_t font, const char16_t* text, int32_t x, int32_t y, int32_t width,
                                   int32_t colour, int32_t fade, int32_t mode);
    int32_t font_draw_wide_chars(int32_t font, const char16_t* text, int32_t n, int32_t x, int32_t y, int32_t colour,
                                 int32_t fade);
    int32_t measure_wide_text(int32_t font, const char16_t* text, int32_t n);
    int32_t font_glyph_width(int32_t font, uint8_t c);
    int32_t font_glyph_width_wide(int32_t font, char16_t c);
    int32_t font_draw_char(int32_t font, uint8_t c, int32_t x, int32_t y, int32_t colour, int32_t fade);
    int32_t font_draw_wide_char(int32_t font, char16_t c, int32_t x, int32_t y, int32_t colour, int32_t fade);
    // The next word of the wrapper from position: its length (0 at the end),
    // copied into out (max characters and a NUL); skipped = the spaces passed.
    int32_t next_word(const char* text, int32_t position, char* out, int32_t max, int32_t& skipped) const;

    // The glyph draw of the sprite store: one glyph (global image) at the
    // baseline (x, y), with the decorated initial, backdrop and underline.
    void draw_glyph(int32_t x, int32_t y, int32_t image, int32_t kind, int32_t font_size, uint16_t colour,
                    int32_t level);

    // The glyph number of a character in the current map, -1 for none.
    int32_t glyph_of(uint8_t c) const;

private:
    const FontRecord* font_record(int32_t font) const;
    // The glyphs of a font for the characters of one run, its font's and
    // collection's checks made once: image(g) is the global image of glyph
    // g, 0 when the collection has no such frame (the character then counts
    // as without a glyph); advance(image) its width with the spacing.
    struct GlyphRun {
        const SpriteStore* store = nullptr;
        int32_t first = 0;  // the collection's first image; 0: no glyph images
        int32_t frames = 0, offset = 0, spacing = 0;
        int32_t image(int32_t g) const {
            if (g < 0 || first == 0) return 0;
            const int32_t frame = offset + g;
            return frame >= 1 && frame <= frames ? first + frame - 1 : 0;
        }
        int32_t advance(int32_t image) const;
    };
    GlyphRun glyph_run(int32_t font);
    // The width font_measure_chars gives a run, grown a character at a time.
    struct RunWidth {
        int32_t widest = 0, line = 0;
        bool first_glyph = false;
        int32_t value() const { return widest > line ? widest : line; }
    };
    RunWidth run_width_start(const FontRecord& f) const;
    void run_width_add(RunWidth& w, const FontRecord& f, const GlyphRun& run, uint8_t c) const;
    void convert_area(const uint8_t* units, int32_t n);
    int32_t wrapped_shadowed(const char* text, int32_t x, int32_t y, int32_t width, int32_t colour,
                             int32_t shadow_colour, int32_t font, int32_t fade);
    SpriteStore& store() const;
};

extern TextSystem g_text_system;

// Shows panel message `message` (group 10) in the interface's message
// overlay `slot` (1 or 2) for `ms` milliseconds. The interface sets it at
// start-up (install_platform_hooks, src/ui/platform_hooks.*); without it the
// advice of play_cannot_advice is only spoken.
extern void (*g_show_panel_message)(int32_t slot, int32_t message, int32_t ms);

// The operations on the one text system, as the rest of the game calls them.
void set_up_fonts();
const char* get_text(int32_t group, int32_t index);
int32_t draw_text(const char* text, int32_t x, int32_t y, int32_t width, int32_t colour, int32_t font,
                  int32_t continue_run, int32_t fade);
int32_t text_width(const char* text, int32_t font);
// Shows and speaks why a build cannot be afforded (reason 1 iron, 2 pitch,
// 3 gold, 4 wood and stone, 5 wood, 6 stone).
void play_cannot_advice(int32_t overlay_slot, int32_t reason);

}  // namespace vk
