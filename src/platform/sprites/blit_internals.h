// Shared parts of the run-length blits: the draw targets, row clipping, and
// line walkers that hand each run (already clipped to the columns that may
// be written) to a "sink" that does the writing.
//
// A sink provides:
//   literal(uint16_t* dst, const uint8_t* src, int32_t n, int32_t k)  (16-bit)
//   repeat(uint16_t* dst, uint16_t pixel, int32_t n, int32_t k)       (16-bit)
//   put(uint16_t* dst, uint16_t pixel, int32_t k)                      (one pixel, half size)
//   next_line()
// or, for palettised streams, literal8 / repeat8 / put8 with index bytes.
// k is the image column (from the line's start) of the first pixel given.
#pragma once

#include "platform/sprites/gm1_format.h"
#include "platform/sprites/sprite_store.h"

#include <algorithm>
#include <cstring>

namespace vk::blit {

struct Target {
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;     // pixels per row
    int32_t width = 0;     // columns that may be written
    int32_t clip_top = 0;  // rows that may be written
    int32_t clip_end = 0;
    bool usable() const { return pixels != nullptr && width > 0 && clip_end > clip_top; }
};

// The back surface with the store's screen clip, held inside the surface.
Target back_target(const SpriteStore& s);
// The view surface with the store's view clip, held inside its visible rows.
Target view_target(const SpriteStore& s);
// The mask buffer at its current row width; every row it holds may be written.
Target mask_target();
// 0 back surface, 2 the mask buffer when allowed, anything else the view.
Target target_for(const SpriteStore& s, int32_t which, bool mask_allowed);
// The whole surface of a picture target (0 back surface, else the view
// surface): every row it holds, whatever the store's clip rows.
Target whole_surface(int32_t picture_target);

inline uint16_t load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// Rows to draw after clipping y .. y + height to [top, end): the lines of the
// stream to skip first, the rows drawn and the first row. False: nothing.
struct RowPlan {
    int32_t skip = 0;
    int32_t rows = 0;
    int32_t y = 0;
};
inline bool plan_rows(int32_t y, int32_t height, int32_t top, int32_t end, RowPlan& plan) {
    if (height <= 0) return false;
    int64_t h = height;
    if (int64_t{y} + h > end) h = int64_t{end} - y;
    if (h <= 0) return false;
    int64_t skip = 0;
    int64_t first = y;
    if (first < top) {
        skip = int64_t{top} - first;
        if (h <= skip) return false;
        h -= skip;
        first = top;
    }
    plan.skip = static_cast<int32_t>(skip);
    plan.rows = static_cast<int32_t>(h);
    plan.y = static_cast<int32_t>(first);
    return true;
}

// A stream being read and the end of its image's data. Every token and the
// pixels it announces are read only while they lie before the end: a stream
// that runs out stops the draw where it ends.
struct Stream {
    const uint8_t* p = nullptr;
    const uint8_t* end = nullptr;
    Stream(const uint8_t* data, size_t size) : p(data), end(data + size) {}
    size_t left() const { return static_cast<size_t>(end - p); }
};

// Passes over `lines` lines of a stream with bpp bytes per pixel; false when
// the data ends first.
inline bool skip_lines(Stream& s, int32_t lines, int32_t bpp) {
    while (lines > 0) {
        if (s.p == s.end) return false;
        const uint8_t t = *s.p++;
        const uint8_t kind = t & RUN_KIND_MASK;
        size_t follow = 0;
        if (kind == RUN_LITERAL) {
            follow = static_cast<size_t>(bpp) * ((t & RUN_LENGTH_MASK) + 1);
        } else if (kind == RUN_REPEAT) {
            follow = static_cast<size_t>(bpp);
        } else if (kind != RUN_SKIP) {
            --lines;
        }
        if (follow > s.left()) return false;
        s.p += follow;
    }
    return true;
}

// Full size, 16-bit: `rows` lines to rows starting at `row` (column 0 of the
// first row), image column 0 at x. Only columns [left, right) are written,
// where the caller keeps right at most x + the image's width, so a line that
// runs past its width is cut at it. False when the data ends first.
template <class Sink>
bool draw_lines16(Stream& s, uint16_t* row, int32_t pitch, int32_t rows, int32_t x, int32_t left, int32_t right,
                  Sink& sink) {
    for (int32_t r = 0; r < rows; ++r, row += pitch) {
        int32_t c = x;
        for (;;) {
            if (s.p == s.end) return false;
            const uint8_t t = *s.p++;
            const int32_t n = (t & RUN_LENGTH_MASK) + 1;
            const uint8_t kind = t & RUN_KIND_MASK;
            if (kind == RUN_LITERAL) {
                if (s.left() < 2 * static_cast<size_t>(n)) return false;
                const int32_t a = std::max(c, left), b = std::min(c + n, right);
                if (a < b) sink.literal(row + a, s.p + 2 * (a - c), b - a, a - x);
                s.p += 2 * n;
            } else if (kind == RUN_REPEAT) {
                if (s.left() < 2) return false;
                const uint16_t px = load16(s.p);
                s.p += 2;
                const int32_t a = std::max(c, left), b = std::min(c + n, right);
                if (a < b) sink.repeat(row + a, px, b - a, a - x);
            } else if (kind != RUN_SKIP) {
                break;
            }
            // Past the last column nothing more is written on this line.
            c = std::min(c + n, right);
        }
        sink.next_line();
    }
    return true;
}

// Full-size drawing of a 16-bit stream on a target: rows clipped, a negative
// x draws nothing, columns past the target's width or the image's width are
// not written.
template <class Sink>
inline void draw16(const Target& t, int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data,
                   size_t size, Sink& sink) {
    if (!t.usable() || data == nullptr || width <= 0) return;
    RowPlan plan;
    if (!plan_rows(y, height, t.clip_top, t.clip_end, plan)) return;
    if (x < 0 || x >= t.width) return;
    Stream s(data, size);
    if (!skip_lines(s, plan.skip, 2)) return;
    uint16_t* row = t.pixels + static_cast<ptrdiff_t>(plan.y) * t.pitch;
    const int32_t right = static_cast<int32_t>(std::min<int64_t>(t.width, int64_t{x} + width));
    draw_lines16(s, row, t.pitch, plan.rows, x, x, right, sink);
}

// As draw16, but a picture that starts left of the target is drawn from
// the target's first column on (its columns left of it are cut).
template <class Sink>
inline void draw16_left_cut(const Target& t, int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data,
                            size_t size, Sink& sink) {
    if (!t.usable() || data == nullptr || width <= 0) return;
    RowPlan plan;
    if (!plan_rows(y, height, t.clip_top, t.clip_end, plan)) return;
    if (x >= t.width || int64_t{x} + width <= 0) return;
    Stream s(data, size);
    if (!skip_lines(s, plan.skip, 2)) return;
    uint16_t* row = t.pixels + static_cast<ptrdiff_t>(plan.y) * t.pitch;
    const int32_t right = static_cast<int32_t>(std::min<int64_t>(t.width, int64_t{x} + width));
    draw_lines16(s, row, t.pitch, plan.rows, x, std::max(x, 0), right, sink);
}

// Full size, palettised: as draw_lines16 with one index byte per pixel.
template <class Sink>
bool draw_lines8(Stream& s, uint16_t* row, int32_t pitch, int32_t rows, int32_t x, int32_t left, int32_t right,
                 Sink& sink) {
    for (int32_t r = 0; r < rows; ++r, row += pitch) {
        int32_t c = x;
        for (;;) {
            if (s.p == s.end) return false;
            const uint8_t t = *s.p++;
            const int32_t n = (t & RUN_LENGTH_MASK) + 1;
            const uint8_t kind = t & RUN_KIND_MASK;
            if (kind == RUN_LITERAL) {
                if (s.left() < static_cast<size_t>(n)) return false;
                const int32_t a = std::max(c, left), b = std::min(c + n, right);
                if (a < b) sink.literal8(row + a, s.p + (a - c), b - a);
                s.p += n;
            } else if (kind == RUN_REPEAT) {
                if (s.left() < 1) return false;
                const uint8_t index = *s.p++;
                const int32_t a = std::max(c, left), b = std::min(c + n, right);
                if (a < b) sink.repeat8(row + a, index, b - a);
            } else if (kind != RUN_SKIP) {
                break;
            }
            c = std::min(c + n, right);
        }
    }
    return true;
}

// Full-size drawing of a palettised stream on a target, held as draw16.
template <class Sink>
inline void draw8(const Target& t, int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data,
                  size_t size, Sink& sink) {
    if (!t.usable() || data == nullptr || width <= 0) return;
    RowPlan plan;
    if (!plan_rows(y, height, t.clip_top, t.clip_end, plan)) return;
    if (x < 0 || x >= t.width) return;
    Stream s(data, size);
    if (!skip_lines(s, plan.skip, 1)) return;
    uint16_t* row = t.pixels + static_cast<ptrdiff_t>(plan.y) * t.pitch;
    const int32_t right = static_cast<int32_t>(std::min<int64_t>(t.width, int64_t{x} + width));
    draw_lines8(s, row, t.pitch, plan.rows, x, x, right, sink);
}

// Half size, 16-bit: every other line from the first, to consecutive rows
// from `row`; pixel k of a line goes to column (x >> 1) + (k >> 1) when k is
// even. Pixels from the image's width on and columns from `right` on are
// not written.
template <class Sink>
void draw_half_lines16(Stream& s, uint16_t* row, int32_t pitch, int32_t lines, int32_t x, int32_t width, int32_t right,
                       Sink& sink) {
    const int32_t base = x >> 1;
    for (int32_t line = 0; line < lines; ++line) {
        if (line & 1) {
            if (!skip_lines(s, 1, 2)) return;
            continue;
        }
        int32_t k = 0;
        for (;;) {
            if (s.p == s.end) return;
            const uint8_t t = *s.p++;
            const int32_t n = (t & RUN_LENGTH_MASK) + 1;
            const uint8_t kind = t & RUN_KIND_MASK;
            if (kind == RUN_LITERAL || kind == RUN_REPEAT) {
                const bool literal = kind == RUN_LITERAL;
                if (s.left() < (literal ? 2 * static_cast<size_t>(n) : 2)) return;
                const uint16_t px = literal ? 0 : load16(s.p);
                for (int32_t i = k & 1; i < n && k + i < width; i += 2) {
                    const int32_t col = base + ((k + i) >> 1);
                    if (col >= right) break;
                    sink.put(row + col, literal ? load16(s.p + 2 * i) : px, k + i);
                }
                s.p += literal ? 2 * n : 2;
            } else if (kind != RUN_SKIP) {
                break;
            }
            k = std::min(k + n, width);
        }
        row += pitch;
    }
}

// Half size, palettised: pixel k goes to column (x + k) >> 1 when x + k is even.
template <class Sink>
void draw_half_lines8(Stream& s, uint16_t* row, int32_t pitch, int32_t lines, int32_t x, int32_t width, int32_t right,
                      Sink& sink) {
    for (int32_t line = 0; line < lines; ++line) {
        if (line & 1) {
            if (!skip_lines(s, 1, 1)) return;
            continue;
        }
        int32_t k = 0;  // the run's first pixel in the line
        for (;;) {
            if (s.p == s.end) return;
            const uint8_t t = *s.p++;
            const int32_t n = (t & RUN_LENGTH_MASK) + 1;
            const uint8_t kind = t & RUN_KIND_MASK;
            if (kind == RUN_LITERAL || kind == RUN_REPEAT) {
                const bool literal = kind == RUN_LITERAL;
                if (s.left() < (literal ? static_cast<size_t>(n) : 1)) return;
                const int32_t c = x + k;  // full-size column of the run's first pixel
                for (int32_t i = c & 1; i < n && k + i < width; i += 2) {
                    const int32_t col = (c + i) >> 1;
                    if (col >= right) break;
                    sink.put8(row + col, literal ? s.p[i] : s.p[0]);
                }
                s.p += literal ? n : 1;
            } else if (kind != RUN_SKIP) {
                break;
            }
            k = std::min(k + n, width);
        }
        row += pitch;
    }
}

// Plain copy of 16-bit pixels.
struct CopySink {
    void literal(uint16_t* dst, const uint8_t* src, int32_t n, int32_t) {
        std::memcpy(dst, src, static_cast<size_t>(n) * 2);
    }
    void repeat(uint16_t* dst, uint16_t px, int32_t n, int32_t) { std::fill_n(dst, n, px); }
    void put(uint16_t* dst, uint16_t px, int32_t) { *dst = px; }
    void next_line() {}
};

// Palette lookups.
struct PaletteSink {
    const uint16_t* palette;
    void literal8(uint16_t* dst, const uint8_t* src, int32_t n) {
        for (int32_t i = 0; i < n; ++i) dst[i] = palette[src[i]];
    }
    void repeat8(uint16_t* dst, uint8_t index, int32_t n) { std::fill_n(dst, n, palette[index]); }
    void put8(uint16_t* dst, uint8_t index) { *dst = palette[index]; }
};

}  // namespace vk::blit
