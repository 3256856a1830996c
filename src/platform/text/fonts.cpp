// Drawing and measuring strings: runs of characters, alignment, shadows,
// the word-wrapping engine, numbers and the slanted digit sprites.
#include "platform/text/fonts.h"

#include "platform/core/strings.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/sprites/sprite_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vk {

namespace {

// Measures and draws 8-bit strings glyph by glyph, and lays out aligned, shadowed, word-wrapped
// and numeric text on top of that. UTF-16 text is first narrowed into a bounded buffer and numbers
// are first written into number_text, so both take the same path as plain strings, down to
// font_draw_chars or font_measure_chars. The slanted digits bypass that path and send sprites
// straight to draw_glyph. running_width links successive calls: each adds its width, and a call
// without continue_run restarts it at zero. The flags for single-line mode, shadow pass and
// first-letter spacing are shared state too, so the order in which they are set and cleared
// matters.
bool glyph_type(uint32_t type) { return type == GM1_GLYPH || type == GM1_RLE16 || type == GM1_RLE16_ALT; }

int32_t length_of(const char* text) { return text ? static_cast<int32_t>(std::strlen(text)) : 0; }

// A UTF-16 text in the game's code page, at most TEXT_WIDE_BUFFER - 1
// characters (a longer text is cut there).
struct NarrowText {
    char bytes[TEXT_WIDE_BUFFER];
    int32_t n = 0;
    NarrowText(const char16_t* text, int32_t count) {
        // With count at zero the scan below never reads text, so a null pointer acts as an empty
        // string.
        if (text == nullptr || count < 0) count = 0;
        n = 0;
        while (n < count && n < TEXT_WIDE_BUFFER - 1 && text[n] != u'\0') ++n;
        wide_to_ansi_n(bytes, text, n);
    }
};

// Passed as a count when the text is to be read up to its terminator; the scan in NarrowText still
// stops at the buffer limit.
constexpr int32_t WIDE_ALL = 0x7FFFFFFF;

}  // namespace

// Returns null both for an index outside the table and for a font without a glyph collection.
// Callers then measure 0 or hand back x unchanged.
const FontRecord* TextSystem::font_record(int32_t font) const {
    if (font < 0 || font >= FONT_COUNT) return nullptr;
    const FontRecord& f = fonts[font];
    return f.glyph_collection > 0 ? &f : nullptr;
}

// Resolves the font to image indices in the sprite store. Each early return hands back a run
// without its first image or frame count, though spacing is already filled in once the font index
// is valid.
TextSystem::GlyphRun TextSystem::glyph_run(int32_t font) {
    GlyphRun run;
    run.store = &store();
    if (font < 0 || font >= FONT_COUNT) return run;
    FontRecord& f = fonts[font];
    run.spacing = f.glyph_spacing;
    if (f.glyph_collection <= 0 || f.glyph_collection > GM1_MAX_COLLECTION) return run;
    const SpriteStore& s = *run.store;
    if (!glyph_type(s.collections[f.glyph_collection].data_type)) return run;
    run.first = s.image_index(f.glyph_collection, 1);
    if (run.first == 0) return run;
    // A negative glyph_base means it has not been worked out yet; it is filled on first use and
    // kept in the font record. Since first is the image of frame 1, an offset of 1 gives a base
    // equal to first.
    if (f.glyph_base < 0) f.glyph_base = run.first + f.first_frame_offset - 1;
    run.frames = s.frame_count(f.glyph_collection);
    run.offset = f.first_frame_offset;
    return run;
}

// An image without a header counts as zero wide, but the font's spacing is still added.
int32_t TextSystem::GlyphRun::advance(int32_t image) const {
    const Gm1ImageHeader* h = store->image_info(image);
    return (h != nullptr ? h->width : 0) + spacing;
}

// Only sizes 27 and 20 can have a decorated first letter. Either flag is enough, so a pass that
// has only initial_spacing set measures the same as one with the decoration itself.
TextSystem::RunWidth TextSystem::run_width_start(const FontRecord& f) const {
    RunWidth w;
    w.first_glyph = (initial_decoration || initial_spacing) && (f.font_size == 27 || f.font_size == 20);
    return w;
}

// Adds one character to a running measurement. Both font_measure_chars and the word splitter go
// through here, so that a piece chosen by the splitter has the width measured for it afterwards.
void TextSystem::run_width_add(RunWidth& w, const FontRecord& f, const GlyphRun& run, uint8_t c) const {
    const int32_t image = run.image(glyph_of(c));
    if (image != 0) {
        // Only a character with an image clears first_glyph, so leading blanks do not use up the
        // decorated width.
        if (w.first_glyph) {
            const SpriteStore& s = *run.store;
            const Gm1ImageHeader* d =
                s.image_info(s.image_index(DECORATION_COLLECTION, f.font_size == 27 ? 19 : 20));
            // A decoration 40 wide adds 43. Without its header the -3 and +3 cancel out and the
            // letter takes its ordinary advance.
            w.line += (d != nullptr ? d->width : run.advance(image) - 3) + 3;
            w.first_glyph = false;
        } else {
            w.line += run.advance(image);
        }
    } else if (c >= 32) {
        w.line += f.blank_width;
    } else if (c == 10) {
        // A line feed closes the current line and keeps the widest so far, so text with several
        // lines is not measured as their sum. Other control characters without an image add
        // nothing.
        w.widest = std::max(w.widest, w.line);
        w.line = 0;
    }
}

// --- one font ---

int32_t TextSystem::font_draw_chars(int32_t font, const char* text, int32_t n, int32_t x, int32_t y, int32_t colour,
                                    int32_t fade) {
    const FontRecord* f = font_record(font);
    if (f == nullptr || text == nullptr) return x;
    SpriteStore& s = store();
    const uint16_t pixel = s.rgb_to_pixel(static_cast<uint32_t>(colour));
    // The store's draw target is borrowed for the length of the run and put back before returning;
    // a new exit from the loop must restore it too.
    const int32_t held_target = s.draw_target;
    s.draw_target = text_target;
    const int32_t start_x = x;
    const GlyphRun run = glyph_run(font);
    for (int32_t i = 0; i < n && text[i] != '\0'; ++i) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        const int32_t image = run.image(glyph_of(c));
        if (image == 0 && c < 32) {
            // Control characters do not advance; a line feed starts a new line.
            if (c == 10) {
                x = start_x;
                // Lines are a baseline and a third apart: a baseline of 18 steps down 24. The x
                // returned at the end belongs to the last line, not the widest.
                y += f->baseline + f->baseline / 3;
            }
            continue;
        }
        // x is the left edge of a character, so one that starts left of the clip may still reach
        // into it; five blank widths are allowed for that. With blank_width 8 and clip_left 100,
        // drawing begins at x = 61, while 60 is skipped.
        const bool visible = x + 5 * f->blank_width > clip_left && x < clip_right;
        if (image == 0) {
            if (visible && underline)
                g_shape_painter.draw_line(x, y + f->baseline + 2, x + f->blank_width, y + f->baseline + 2, pixel);
            x += f->blank_width;
            continue;
        }
        // The pen moves for skipped characters as well, or those further right would shift. The
        // store's extra advance is read after draw_glyph returns and applies only to glyphs that
        // were drawn.
        if (visible) {
            draw_glyph(x, y + f->baseline, image, f->glyph_kind, f->font_size, pixel, fade);
            x += run.advance(image) + s.glyph_extra_advance;
        } else {
            x += run.advance(image);
        }
    }
    s.draw_target = held_target;
    return x;
}

// Stops at n characters or the terminator, whichever comes first, so n may exceed the string's
// length.
int32_t TextSystem::font_measure_chars(int32_t font, const char* text, int32_t n) {
    const FontRecord* f = font_record(font);
    if (f == nullptr || text == nullptr) return 0;
    const GlyphRun run = glyph_run(font);
    RunWidth w = run_width_start(*f);
    for (int32_t i = 0; i < n && text[i] != '\0'; ++i) run_width_add(w, *f, run, static_cast<uint8_t>(text[i]));
    return w.value();
}

// Gives the plain advance of one character; the decorated first letter is not considered here.
int32_t TextSystem::font_glyph_width(int32_t font, uint8_t c) {
    const FontRecord* f = font_record(font);
    if (f == nullptr) return 0;
    const GlyphRun run = glyph_run(font);
    const int32_t image = run.image(glyph_of(c));
    if (image != 0) return run.advance(image);
    return c >= 32 ? f->blank_width : 0;
}

int32_t TextSystem::font_glyph_width_wide(int32_t font, char16_t c) {
    return font_glyph_width(font, static_cast<uint8_t>(wide_char_to_ansi(c)));
}

// Builds a one-character string to reuse the run drawing. A zero character ends the run at once
// and returns x unchanged.
int32_t TextSystem::font_draw_char(int32_t font, uint8_t c, int32_t x, int32_t y, int32_t colour, int32_t fade) {
    const char one[2] = {static_cast<char>(c), '\0'};
    return font_draw_chars(font, one, 1, x, y, colour, fade);
}

int32_t TextSystem::font_draw_wide_char(int32_t font, char16_t c, int32_t x, int32_t y, int32_t colour, int32_t fade) {
    return font_draw_char(font, static_cast<uint8_t>(wide_char_to_ansi(c)), x, y, colour, fade);
}

int32_t TextSystem::font_draw_wide_chars(int32_t font, const char16_t* text, int32_t n, int32_t x, int32_t y,
                                         int32_t colour, int32_t fade) {
    const NarrowText t(text, n);
    return font_draw_chars(font, t.bytes, t.n, x, y, colour, fade);
}

int32_t TextSystem::measure_wide_text(int32_t font, const char16_t* text, int32_t n) {
    const NarrowText t(text, n);
    return font_measure_chars(font, t.bytes, t.n);
}

// Copies the next word to out, which needs max + 1 bytes, and returns its length, or 0 at the end
// of the text. position is passed by value, so the caller must move on by skipped + n: for "  ab
// c" from 0 that is 2 + 2, giving 4.
int32_t TextSystem::next_word(const char* text, int32_t position, char* out, int32_t max, int32_t& skipped) const {
    skipped = 0;
    out[0] = '\0';
    if (text == nullptr || max <= 0) return 0;
    // Here blanks count as words of their own and skipped stays 0, so spacing is kept exactly.
    if (single_line) {
        if (text[position] == '\0') return 0;
        out[0] = text[position];
        out[1] = '\0';
        return 1;
    }
    while (text[position] == ' ') {
        ++position;
        ++skipped;
    }
    int32_t n = 0;
    while (n < max && text[position] != '\0' && text[position] != ' ') out[n++] = text[position++];
    // A word longer than max is cut here, and its remainder comes back as the next word. Only
    // blanks separate words; a line feed stays inside one.
    out[n] = '\0';
    return n;
}

// The wrapping engine. Words (see next_word) are placed on a line while they
// fit; a word wider than the whole width is split with "-" at the end of each
// full line. In single-line mode every character is a word, words have no
// gap, and layout ends at the first line break.
int32_t TextSystem::draw_wrapped_text_lines(int32_t font, const char* text, int32_t x, int32_t y, int32_t width,
                                            int32_t colour, int32_t fade, int32_t mode) {
    const FontRecord* f = font_record(font);
    // Cleared before the early return, so empty text or a missing font leaves a height of 0 rather
    // than that of the previous call.
    last_text_height = 0;
    if (f == nullptr || text == nullptr || text[0] == '\0') return 0;
    // Integer arithmetic: size 20 gives 760 / 32 = 23. The override below replaces the distance
    // between lines, but the first line's share of the returned height stays line_step.
    const int32_t line_step = f->font_size * 38 / 32;
    const int32_t advance = line_height_override != 0 ? line_height_override : line_step;
    const int32_t gap = single_line ? 0 : f->blank_width;
    const bool drawing = mode == WRAP_DRAW;

    const int32_t whole = font_measure_chars(font, text, length_of(text));
    // Text that fits is drawn in one piece, which keeps its repeated blanks; the word loop would
    // reduce them to a single gap.
    if (whole <= width) {
        last_text_height = advance;
        if (mode == WRAP_HEIGHT) return line_step;
        if (drawing) font_draw_chars(font, text, length_of(text), x, y, colour, fade);
        return whole;
    }

    const int32_t hyphen = font_measure_chars(font, "-", 1);
    const GlyphRun run = glyph_run(font);
    int32_t height = line_step;
    int32_t pen = x, line_y = y, words = 0, widest = 0, position = 0;
    bool stopped = false;
    char word[TEXT_WORD_MAX + 1];
    // Ends the current line. pen - x still includes the gap after the last word, so the widest
    // value does too. Breaks inside a split word pass false: they add to height but not to
    // last_text_height.
    auto new_line = [&](bool counts_in_height) {
        widest = std::max(widest, pen - x);
        pen = x;
        line_y += advance;
        height += advance;
        if (counts_in_height) last_text_height += advance;
        words = 0;
    };
    while (!stopped) {
        int32_t skipped = 0;
        const int32_t n = next_word(text, position, word, TEXT_WORD_MAX, skipped);
        if (n == 0) break;
        position += skipped + n;
        const int32_t word_width = font_measure_chars(font, word, n);
        if (word_width <= width) {
            // The gap after a word is not part of the test. With width 100 and gap 8, words of 45
            // and 45 share a line (53 + 45 = 98), while 50 and 45 do not (58 + 45 = 103). The
            // words test keeps an empty line from being wrapped again.
            if (pen + word_width > x + width && words > 0) {
                new_line(true);
                // Leaves before the overflowing character is drawn. new_line has set words to 0,
                // so the totals after the loop do not count a further line.
                if (single_line) break;
            }
            if (drawing) font_draw_chars(font, word, n, pen, line_y, colour, fade);
            pen += word_width + gap;
            ++words;
            continue;
        }
        // Split the word over as many lines as it needs.
        const int32_t limit = x + width - hyphen;
        const char* rest = word;
        int32_t left = n;
        while (left > 0) {
            // The longest start of the rest that fits, measured a character
            // at a time as font_measure_chars measures it.
            int32_t k = 0;
            // Each character is tried on a copy, so the one that overflows leaves w untouched. The
            // limit has already set aside room for the hyphen, even for the last piece, which gets
            // none.
            for (RunWidth w = run_width_start(*f); k < left; ++k) {
                RunWidth longer = w;
                run_width_add(longer, *f, run, static_cast<uint8_t>(rest[k]));
                if (pen + longer.value() > limit) break;
                w = longer;
            }
            if (k == 0) {
                // Without this exit, a width too small for one character would loop forever, since
                // neither rest nor left would change.
                if (words == 0) break;  // not one character fits an empty line: dropped
                new_line(false);
                if (single_line) {
                    stopped = true;
                    break;
                }
                // The line already held words, so the same rest is tried again from the start of
                // an empty one.
                continue;
            }
            if (drawing) font_draw_chars(font, rest, k, pen, line_y, colour, fade);
            pen += font_measure_chars(font, rest, k);
            rest += k;
            left -= k;
            // The hyphen marks only a piece with more to follow; the last piece stays on its line,
            // and the next word may join it.
            if (left > 0) {
                if (drawing) font_draw_chars(font, "-", 1, pen, line_y, colour, fade);
                new_line(false);
                if (single_line) {
                    stopped = true;
                    break;
                }
            }
        }
        if (stopped) break;
        pen += gap;
        ++words;
    }
    widest = std::max(widest, pen - x);
    // Counts the last line only if something was placed on it. The height result likewise takes
    // back the advance that new_line added for a line left empty.
    if (words > 0) last_text_height += advance;
    if (mode == WRAP_HEIGHT) return words > 0 ? height : height - advance;
    return widest;
}

// The text is cut at the NarrowText buffer limit before layout, so anything beyond it is neither
// drawn nor counted in the height.
int32_t TextSystem::font_draw_wrapped_wide(int32_t font, const char16_t* text, int32_t x, int32_t y, int32_t width,
                                           int32_t colour, int32_t fade, int32_t mode) {
    const NarrowText t(text, WIDE_ALL);
    return draw_wrapped_text_lines(font, t.bytes, x, y, width, colour, fade, mode);
}

// --- strings ---

int32_t TextSystem::text_width(const char* text, int32_t font) {
    return font_measure_chars(font, text, length_of(text));
}

int32_t TextSystem::text_width_n(const char* text, int32_t n, int32_t font) {
    return font_measure_chars(font, text, n);
}

int32_t TextSystem::glyph_width(uint8_t c, int32_t font) { return font_glyph_width(font, c); }

int32_t TextSystem::glyph_width_wide(char16_t c, int32_t font) { return font_glyph_width_wide(font, c); }

// A positive width centres the text in it, a negative one ends the text at x, and zero continues
// after the running width. For x 10, width 100 and text 40 wide, drawing starts at 40; text wider
// than the width starts left of x.
int32_t TextSystem::draw_text(const char* text, int32_t x, int32_t y, int32_t width, int32_t colour, int32_t font,
                              int32_t continue_run, int32_t fade) {
    if (!continue_run) running_width = 0;
    if (text == nullptr) return x;
    const int32_t w = text_width(text, font);
    if (width > 0) x += (width - w) / 2;
    else if (width < 0) x -= w;
    else x += running_width;
    // Grows by the measured width whatever the alignment, so a later call with width 0 and
    // continue_run set starts after this text.
    running_width += w;
    return font_draw_chars(font, text, length_of(text), x, y, colour, fade);
}

// Draws the shadow at x, y first and then the text over it, 2 left and 1 up. Any reset of
// running_width happens once up front, which is why both passes ask to continue the run.
int32_t TextSystem::draw_text_shadowed(const char* text, int32_t x, int32_t y, int32_t width, int32_t colour,
                                       int32_t shadow_colour, int32_t font, int32_t continue_run, int32_t fade) {
    if (!continue_run) running_width = 0;
    if (text == nullptr) return x;
    const int32_t run = running_width;
    const int32_t decoration = initial_decoration;
    shadow_pass = 1;
    draw_text(text, x, y, width, shadow_colour, font, 1, fade);
    // The shadow pass has already added its width; without putting the old value back, the text
    // would start after its own shadow.
    running_width = run;
    initial_spacing = decoration;  // the second pass places the letter alike
    const int32_t end = draw_text(text, x - 2, y - 1, width, colour, font, 1, fade);
    shadow_pass = 0;
    return end;
}

int32_t TextSystem::draw_wide_text(const char16_t* text, int32_t x, int32_t y, int32_t width, int32_t colour,
                                   int32_t font, int32_t continue_run, int32_t fade) {
    // Handled apart so that null returns x as given; narrowed to an empty string it would return
    // the aligned x instead.
    if (text == nullptr) return draw_text(nullptr, x, y, width, colour, font, continue_run, fade);
    const NarrowText t(text, WIDE_ALL);
    return draw_text(t.bytes, x, y, width, colour, font, continue_run, fade);
}

int32_t TextSystem::draw_wrapped_text(const char* text, int32_t x, int32_t y, int32_t width, int32_t colour,
                                      int32_t font, int32_t fade) {
    const int32_t widest = draw_wrapped_text_lines(font, text, x, y, width, colour, fade, WRAP_DRAW);
    // Single-line mode lasts for one call: it must be set again before each text that needs it.
    single_line = 0;
    return widest;
}

int32_t TextSystem::draw_wrapped_wide_text(const char16_t* text, int32_t x, int32_t y, int32_t width, int32_t colour,
                                           int32_t font, int32_t fade) {
    const int32_t widest = font_draw_wrapped_wide(font, text, x, y, width, colour, fade, WRAP_DRAW);
    single_line = 0;
    return widest;
}

// Calls the engine directly for both passes, because draw_wrapped_text would clear single_line
// after the shadow and the text on top would then wrap differently.
int32_t TextSystem::wrapped_shadowed(const char* text, int32_t x, int32_t y, int32_t width, int32_t colour,
                                     int32_t shadow_colour, int32_t font, int32_t fade) {
    const int32_t decoration = initial_decoration;
    shadow_pass = 1;
    draw_wrapped_text_lines(font, text, x, y, width, shadow_colour, fade, WRAP_DRAW);
    initial_spacing = decoration;
    const int32_t widest = draw_wrapped_text_lines(font, text, x - 2, y - 1, width, colour, fade, WRAP_DRAW);
    shadow_pass = 0;
    single_line = 0;
    return widest;
}

int32_t TextSystem::draw_wrapped_text_shadowed(const char* text, int32_t x, int32_t y, int32_t width, int32_t colour,
                                               int32_t shadow_colour, int32_t font, int32_t fade) {
    return wrapped_shadowed(text, x, y, width, colour, shadow_colour, font, fade);
}

int32_t TextSystem::draw_wrapped_wide_text_shadowed(const char16_t* text, int32_t x, int32_t y, int32_t width,
                                                    int32_t colour, int32_t shadow_colour, int32_t font, int32_t fade) {
    const NarrowText t(text, WIDE_ALL);
    return wrapped_shadowed(t.bytes, x, y, width, colour, shadow_colour, font, fade);
}

// --- numbers ---

// The magnitude is taken in 64 bits, so the most negative number has one too.
void TextSystem::format_number(int32_t n) {
    // Clearing the whole buffer also supplies the terminator after the digits and removes what is
    // left of a longer number.
    std::memset(number_text, 0, sizeof number_text);
    int64_t v = n;
    int32_t at = 0;
    if (v < 0) {
        number_text[at++] = '-';
        // Zero reaches neither branch, so it has no sign even with plus_sign set.
        v = -v;
    } else if (v > 0 && plus_sign) {
        number_text[at++] = '+';
    }
    int32_t digits = 9;
    int64_t limit = 10;
    // Finds the digit count by comparing with 9, 99, 999 and so on: 100 fails the first two and
    // stops at k = 3. Zero stops at k = 1 and still gets its one digit.
    for (int32_t k = 1; k <= 8; ++k, limit *= 10) {
        if (v <= limit - 1) {
            digits = k;
            break;
        }
    }
    // Fills from the right, as the remainder gives the lowest digit first: 42 writes '2' at index
    // 1, then '4' at index 0, both moved along by one after a sign.
    for (int32_t i = digits - 1; i >= 0; --i) {
        number_text[at + i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
}

// Overwrites number_text, and the width includes any sign.
int32_t TextSystem::number_width(int32_t n, int32_t font) {
    format_number(n);
    return text_width(number_text, font);
}

int32_t TextSystem::draw_number(int32_t n, int32_t x, int32_t y, int32_t width, int32_t colour, int32_t font,
                                int32_t continue_run, int32_t fade) {
    format_number(n);
    return draw_text(number_text, x, y, width, colour, font, continue_run, fade);
}

// Formats once for both passes and puts running_width back between them. The offset is 1 left and
// 1 up, and shadow_pass is left alone, unlike in draw_text_shadowed.
int32_t TextSystem::draw_number_shadowed(int32_t n, int32_t x, int32_t y, int32_t width, int32_t colour,
                                         int32_t shadow_colour, int32_t font, int32_t continue_run, int32_t fade) {
    format_number(n);
    if (!continue_run) running_width = 0;
    const int32_t run = running_width;
    draw_text(number_text, x, y, width, shadow_colour, font, 1, fade);
    running_width = run;
    return draw_text(number_text, x - 1, y - 1, width, colour, font, 1, fade);
}

// Digit d of kind k is frame d + 11k + 1 of the slanted digits; the sign is
// frame 11k + 11.
int32_t TextSystem::draw_digit_sprite(int32_t n, int32_t x, int32_t y, int32_t position, int32_t colour, int32_t kind,
                                      int32_t continue_run) {
    // Each call draws one digit to the right of the previous one, so a number is built by calling
    // from its highest position down to 0 with continue_run set after the first.
    if (!continue_run) running_width = 0;
    if (kind < 1 || kind > 3) kind = 0;
    const int64_t v = std::llabs(static_cast<int64_t>(n));
    int32_t frame;
    int32_t shift = 0;
    if (position == 0) {
        // The units digit is drawn even when it is 0, so the number zero shows one digit.
        frame = static_cast<int32_t>(v % 10) + 11 * kind + 1;
    } else if (position >= 1 && position <= 4) {
        static constexpr int64_t DIVISORS[5] = {1, 10, 100, 1000, 10000};
        const int64_t q = v / DIVISORS[position];
        // A position above the leading digit draws nothing. It returns 0 rather than the running
        // width, which stays unchanged.
        if (q == 0) return 0;
        frame = static_cast<int32_t>(q % 10) + 11 * kind + 1;
    } else if (position == -1) {
        // The shift cancels the subtraction for the sign itself, which lands where the run stood;
        // only the digits after it move 2 closer.
        running_width -= 2;
        shift = 2;
        frame = 11 * kind + 11;
    } else {
        frame = 11 * kind + 1;
    }
    SpriteStore& s = store();
    const int32_t image = s.image_index(DIGIT_COLLECTION, frame);
    // Also protects the image_info access below, which expects a real image.
    if (image == 0 || !glyph_type(s.collections[DIGIT_COLLECTION].data_type)) return running_width;
    const int32_t size = (kind == 0 || kind == 2) ? 17 : 12;
    const int32_t held_target = s.draw_target;
    s.draw_target = text_target;
    draw_glyph(x + running_width + shift, y + size, image, 1, size, s.rgb_to_pixel(static_cast<uint32_t>(colour)), 0);
    s.draw_target = held_target;
    // Neighbouring digits overlap by 2; digit_sprites_width takes off the same amount for each
    // sprite.
    running_width += s.image_info(image)->width - 2;
    return running_width;
}

int32_t TextSystem::digit_sprites_width(int32_t n, int32_t kind) {
    const SpriteStore& s = store();
    auto width_of = [&](int32_t frame) {
        const Gm1ImageHeader* h = s.image_info(s.image_index(DIGIT_COLLECTION, frame));
        return h != nullptr ? h->width - 2 : 0;
    };
    // -1 asks for the width of the sign, not of the digit 1. Other negative numbers are measured
    // by their magnitude, without a sign.
    if (n == -1) {
        if (kind < 0 || kind > 2) kind = 3;
        return width_of(11 * kind + 11);
    }
    if (kind < 1 || kind > 3) kind = 0;
    const int64_t v = std::llabs(static_cast<int64_t>(n));
    int32_t total = width_of(static_cast<int32_t>(v % 10) + 11 * kind + 1);
    // Follows the leading-digit rule of draw_digit_sprite: a zero inside the number counts, one
    // before it does not. For 305 in kind 0 the frames are 6, 1 and 4, and the divisors 1000 and
    // 10000 add nothing.
    for (int64_t divisor = 10; divisor <= 10000; divisor *= 10) {
        const int64_t q = v / divisor;
        if (q != 0) total += width_of(static_cast<int32_t>(q % 10) + 11 * kind + 1);
    }
    return total;
}

}  // namespace vk
