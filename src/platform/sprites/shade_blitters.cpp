// The shade table and the blits built on it: translucent 16-bit and
// palettised streams, the rectangle fade, the masked draw and the two glyph
// blits.
#include "platform/display/display.h"
#include "platform/sprites/blit_internals.h"
#include "platform/sprites/shade_table.h"
#include "platform/sprites/sprite_button_mask.h"
#include "platform/sprites/sprite_store.h"

#include <cstring>

namespace vk {

using namespace blit;

// Indexed by level, field value and channel: 0 is blue, 1 green, 2 red. Entries are already
// shifted to their field's place in the pixel, so a pixel's shaded channels can simply be added.
// The fourth column stays zero.
uint16_t SHADE_TABLE[SHADE_LEVELS][64][4];

namespace {
// The pixel format the table was built for; 0 while it is empty.
uint32_t g_shade_format = 0;

bool format_565() { return g_display.pixel_format == PIXEL_FORMAT_565; }
}  // namespace

void build_shade_tables() {
    std::memset(SHADE_TABLE, 0, sizeof SHADE_TABLE);
    const bool f565 = format_565();
    for (int32_t k = 0; k < SHADE_LEVELS; ++k) {
        for (int32_t i = 0; i < 32; ++i) {
            // Level 32 is full strength and level 0 is black: value 31 gives 31 at level 32, 15 at
            // level 16 and 0 at level 0.
            const int32_t v = (i * k) >> 5;
            SHADE_TABLE[k][i][0] = static_cast<uint16_t>(v);
            if (f565) {
                // Green has six bits in 5-6-5, so each step of i fills two of its 64 entries. At
                // level 16, i = 31 fills entries 62 and 63, both with 31 << 5.
                SHADE_TABLE[k][2 * i][1] = static_cast<uint16_t>(((2 * i * k) >> 5) << 5);
                SHADE_TABLE[k][2 * i + 1][1] = static_cast<uint16_t>((((2 * i + 1) * k) >> 5) << 5);
                SHADE_TABLE[k][i][2] = static_cast<uint16_t>(v << 11);
            } else {
                // Green has five bits here, so entries 32 to 63 keep the zeros of the memset.
                SHADE_TABLE[k][i][1] = static_cast<uint16_t>(v << 5);
                SHADE_TABLE[k][i][2] = static_cast<uint16_t>(v << 10);
            }
        }
    }
    g_shade_format = g_display.pixel_format;
}

void ensure_shade_tables() {
    // Entry [32][31][0] is 31 in a built table, so a zero there means it was never built or has
    // been cleared. The second test rebuilds after a change of pixel format, since the shifts
    // differ.
    if (SHADE_TABLE[32][31][0] == 0 || g_shade_format != g_display.pixel_format) build_shade_tables();
}

void clear_shade_tables() {
    std::memset(SHADE_TABLE, 0, sizeof SHADE_TABLE);
    g_shade_format = 0;
}

namespace {

// Each written pixel mixed over the destination at a level.
struct MixSink {
    // The weight of the destination out of 32; the source gets the rest. In repeat, level 0 leaves
    // the source alone and level 32 keeps the destination's colour.
    int32_t level;
    bool f565;
    void literal(uint16_t* dst, const uint8_t* src, int32_t n, int32_t) {
        for (int32_t i = 0; i < n; ++i) dst[i] = mix_pixels(load16(src + 2 * i), dst[i], level, f565);
    }
    void repeat(uint16_t* dst, uint16_t px, int32_t n, int32_t) {
        // The source's share is the same for the whole run, so it is worked out once.
        const uint16_t s = shade_pixel(px, 32 - level, f565);
        for (int32_t i = 0; i < n; ++i) {
            const uint16_t d = dst[i];
            // The two weights add up to 32 and each share is rounded down, so no field can carry
            // into its neighbour: two fields of 31 at level 16 give 15 + 15 = 30.
            const uint16_t v = static_cast<uint16_t>(s + shade_pixel(d, level, f565));
            // In 5-5-5 bit 15 belongs to no colour field, so the destination's own bit is kept.
            dst[i] = f565 ? v : static_cast<uint16_t>(v | (d & 0x8000));
        }
    }
    void put(uint16_t* dst, uint16_t px, int32_t) { *dst = mix_pixels(px, *dst, level, f565); }
    void next_line() {}
};

struct MixPaletteSink {
    // Entries are mixed with surface pixels as they stand, so they must already be in the
    // display's pixel format.
    const uint16_t* palette;
    int32_t level;
    bool f565;
    void literal8(uint16_t* dst, const uint8_t* src, int32_t n) {
        for (int32_t i = 0; i < n; ++i) dst[i] = mix_pixels(palette[src[i]], dst[i], level, f565);
    }
    void repeat8(uint16_t* dst, uint8_t index, int32_t n) {
        for (int32_t i = 0; i < n; ++i) dst[i] = mix_pixels(palette[index], dst[i], level, f565);
    }
    void put8(uint16_t* dst, uint8_t index) { *dst = mix_pixels(palette[index], *dst, level, f565); }
};

// The image seen through the mask buffer, read in step with the image.
struct MaskSink {
    const uint16_t* mask;  // the mask pixel of the current line's column 0
    int32_t image_width;
    int32_t level;
    bool f565;
    void write(uint16_t* dst, uint16_t px, int32_t k) {
        // The mask's low five bits are the image's weight, and level is taken off it. Mask value
        // 20 at level 5 gives a = 15: 15 parts image to 17 parts destination. At zero or below the
        // destination is left as it is.
        const int32_t a = (mask[k] & 0x1F) - level;
        if (a <= 0) return;
        // Reached only with a full mask value at level 0. The mix below would fall short of a
        // plain copy, as 31 * 31 >> 5 is 30.
        if (a == 31) {
            *dst = px;
            return;
        }
        const uint16_t d = *dst;
        const uint16_t v = static_cast<uint16_t>(shade_pixel(px, a, f565) + shade_pixel(d, 32 - a, f565));
        *dst = f565 ? v : static_cast<uint16_t>(v | (d & 0x8000));
    }
    void literal(uint16_t* dst, const uint8_t* src, int32_t n, int32_t k) {
        for (int32_t i = 0; i < n; ++i) write(dst + i, load16(src + 2 * i), k + i);
    }
    void repeat(uint16_t* dst, uint16_t px, int32_t n, int32_t k) {
        for (int32_t i = 0; i < n; ++i) write(dst + i, px, k + i);
    }
    void put(uint16_t* dst, uint16_t px, int32_t k) { write(dst, px, k); }
    // Has to run once for every image line drawn, or the mask falls out of step with the picture.
    void next_line() { mask += image_width; }
};

// Draws only the shape of the stream: literal and repeat pixels all become colour, whatever value
// they hold.
struct SolidSink {
    uint16_t colour;
    void literal(uint16_t* dst, const uint8_t*, int32_t n, int32_t) { std::fill_n(dst, n, colour); }
    void repeat(uint16_t* dst, uint16_t, int32_t n, int32_t) { std::fill_n(dst, n, colour); }
    void put(uint16_t* dst, uint16_t, int32_t) { *dst = colour; }
    void next_line() {}
};

// Coverage blend: the glyph's coverage (top five bits of its green) scaled
// by the level moves each 5-bit field of the destination toward the colour.
struct BlendSink {
    uint16_t colour;
    int32_t level;
    int32_t gs;  // green shift: 5 (5-5-5) or 6 (5-6-5)
    // With gs 6 the shift passes over the lowest of the six green bits. Full green gives 31 at
    // level 0, 31 * 16 >> 5 = 15 at level 16 and 0 at level 32.
    int32_t coverage(uint16_t g) const { return (((g >> gs) & 0x1F) * (32 - level)) >> 5; }
    uint16_t blend(uint16_t d, int32_t v) const {
        // The formula below cannot reach the colour exactly: from 0 toward 31 it gives 31 * 31 >>
        // 5 = 30.
        if (v == 31) return colour;
        uint32_t out = 0;
        // The fields sit at 0, 5 and 10 in 5-5-5 and at 0, 6 and 11 in 5-6-5. Bits outside them
        // come out zero: bit 15 in the first format, green's lowest bit in the second.
        for (int32_t shift : {0, gs, gs + 5}) {
            const int32_t df = (d >> shift) & 0x1F, cf = (colour >> shift) & 0x1F;
            // The result stays between df and cf. From 10 toward 0 with v = 16 the step is -160 >>
            // 5 = -5, giving 5; from 10 toward 9 even v = 1 steps by -1.
            const int32_t f = df + ((v * (cf - df)) >> 5);  // >> floors negative products too
            out |= static_cast<uint32_t>(f & 0x1F) << shift;
        }
        return static_cast<uint16_t>(out);
    }
    void literal(uint16_t* dst, const uint8_t* src, int32_t n, int32_t) {
        for (int32_t i = 0; i < n; ++i) dst[i] = blend(dst[i], coverage(load16(src + 2 * i)));
    }
    void repeat(uint16_t* dst, uint16_t px, int32_t n, int32_t) {
        const int32_t v = coverage(px);
        for (int32_t i = 0; i < n; ++i) dst[i] = blend(dst[i], v);
    }
    void put(uint16_t* dst, uint16_t px, int32_t) { *dst = blend(*dst, coverage(px)); }
    void next_line() {}
};

// Full-size drawing for the blits of this file: target 0 the back surface,
// any other the view surface.
template <class Sink>
void draw16_full(const SpriteStore& s, int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data,
                 size_t size, Sink& sink) {
    draw16(target_for(s, s.draw_target, false), x, y, width, height, data, size, sink);
}

}  // namespace

void SpriteStore::blit_rle16_translucent(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data,
                                         size_t size, int32_t level) {
    if (level < 0 || level > 32 || data == nullptr) return;
    ensure_shade_tables();
    MixSink sink{level, format_565()};
    if (!half_scale) {
        draw16_full(*this, x, y, width, height, data, size, sink);
        return;
    }
    const Target t = view_target(*this);
    // x is tested for the half-size path only; the full-size path hands it on to draw16 unchanged.
    if (!t.usable() || x < 0) return;
    RowPlan plan;
    if (!plan_rows(y, height, t.clip_top, t.clip_end, plan)) return;
    Stream stream(data, size);
    if (!skip_lines(stream, plan.skip, 2)) return;
    draw_half_lines16(stream, t.pixels + static_cast<ptrdiff_t>(plan.y >> 1) * t.pitch, t.pitch, plan.rows, x, width,
                      t.width, sink);
}

void SpriteStore::draw_rle_tinted(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data, size_t size,
                                  int32_t level) {
    // Unlike blit_rle16_translucent, this refuses level 32 as well.
    if (level < 0 || level >= 32 || data == nullptr || x < 0) return;
    const uint16_t* palette = current_palette(true);
    if (palette == nullptr) return;
    ensure_shade_tables();
    MixPaletteSink sink{palette, level, format_565()};
    if (!half_scale) {
        draw8(target_for(*this, draw_target, false), x, y, width, height, data, size, sink);
        return;
    }
    const Target t = view_target(*this);
    if (!t.usable()) return;
    RowPlan plan;
    if (!plan_rows(y, height, t.clip_top, t.clip_end, plan)) return;
    Stream stream(data, size);
    if (!skip_lines(stream, plan.skip, 1)) return;
    draw_half_lines8(stream, t.pixels + static_cast<ptrdiff_t>(plan.y >> 1) * t.pitch, t.pitch, plan.rows, x, width,
                     t.width, sink);
}

// Darkens a rectangle whose right and bottom edges are included. Levels 0 to 32 rise from black to
// unchanged colours and 33 to 64 fall back again, so a counter run from 0 to 64 fades in and out:
// 48 acts as 16.
void SpriteStore::fade_rect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t level) {
    if (level < 0) return;
    // Caught before the mirroring, which would turn 65 into -1 and index outside the table.
    if (level >= 65) level = 0;
    else if (level > 32) level = 64 - level;
    ensure_shade_tables();
    const Target surface = whole_surface(picture_target);
    if (surface.pixels == nullptr) return;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, surface.width - 1);
    bottom = std::min(bottom, surface.clip_end - 1);
    const bool f565 = format_565();
    for (int32_t y = top; y <= bottom; ++y) {
        uint16_t* row = surface.pixels + static_cast<ptrdiff_t>(y) * surface.pitch;
        // Zero pixels are black at any level, so they are passed over.
        for (int32_t x = left; x <= right; ++x)
            if (row[x] != 0) row[x] = shade_pixel(row[x], level, f565);
    }
}

bool SpriteStore::fill_mask(const uint8_t* mask, size_t mask_size, int32_t mask_width, int32_t mask_height) {
    SpriteButtonMask& m = g_sprite_button_mask;
    if (m.pixels == nullptr && !alloc_sprite_button_mask(0, 0)) return false;
    if (mask == nullptr || mask_width <= 0 || mask_height <= 0 || mask_width > m.width || mask_height > m.height)
        return false;
    // Skip runs write nothing, so without this fill the pixels of an earlier mask would show
    // through the new one's gaps. Rows are packed at mask_width, not at the buffer's full width.
    std::fill_n(m.pixels, static_cast<size_t>(mask_width) * mask_height, g_display.ui_colours[COLOUR_KEY]);
    m.row_width = mask_width;
    // Both members steer every blit of the store, so they are held here and put back once the mask
    // is drawn. Any return added between the two steps must restore them too.
    const int32_t held_target = draw_target;
    const int32_t held_half = half_scale;
    draw_target = 2;
    half_scale = 0;
    blit_rle16(0, 0, mask_width, mask_height, mask, mask_size);
    half_scale = held_half;
    draw_target = held_target;
    return true;
}

void SpriteStore::blit_rle16_masked(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data,
                                    size_t size, int32_t level) {
    const SpriteButtonMask& m = g_sprite_button_mask;
    if (level < 0 || level > 32 || data == nullptr || m.pixels == nullptr) return;
    // Image pixel (c, r) reads mask pixel r x width + c: the image must lie
    // within the buffer.
    if (width <= 0 || height <= 0 || int64_t{width} * height > m.capacity()) return;
    ensure_shade_tables();
    // The mask pointer waits for the row plan, because rows clipped at the top must be skipped in
    // the mask as well.
    MaskSink sink{nullptr, width, level, format_565()};
    const Target t = target_for(*this, draw_target, false);
    if (!t.usable()) return;
    RowPlan plan;
    if (!plan_rows(y, height, t.clip_top, t.clip_end, plan)) return;
    // With 3 rows clipped and a width of 40, reading starts at mask pixel 120, which belongs to
    // the first visible line.
    sink.mask = m.pixels + static_cast<ptrdiff_t>(plan.skip) * width;
    // A picture partly left of the surface shows its visible part.
    draw16_left_cut(t, x, y, width, height, data, size, sink);
}

// Draws one image through another used as its mask. In half size the mask is not used and the
// image is drawn translucent at the same level; in both cases a higher level weakens the image.
// The mask buffer is refilled on each full-size call, and nothing is drawn if that fails.
void SpriteStore::draw_image_masked(int32_t collection, int32_t frame, int32_t x, int32_t y, int32_t mask_collection,
                                    int32_t mask_frame, int32_t level) {
    const int32_t g = image_index(collection, frame);
    if (!is_rle16_image(g)) return;
    const Gm1ImageHeader& h = image_header[g];
    const uint8_t* data = pool + image_offset[g];
    if (half_scale) {
        blit_rle16_translucent(x, y, h.width, h.height, data, image_size[g], level);
        return;
    }
    const int32_t mg = image_index(mask_collection, mask_frame);
    if (!is_rle16_image(mg)) return;
    const Gm1ImageHeader& mh = image_header[mg];
    if (!fill_mask(pool + image_offset[mg], image_size[mg], mh.width, mh.height)) return;
    blit_rle16_masked(x, y, h.width, h.height, data, image_size[g], level);
}

// Pays no heed to half_scale. The colour is written as given, so it must be in the display's pixel
// format.
void SpriteStore::blit_glyph_solid(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data,
                                   size_t size, uint16_t colour) {
    SolidSink sink{colour};
    draw16_full(*this, x, y, width, height, data, size, sink);
}

void SpriteStore::blit_glyph_blend(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data,
                                   size_t size, uint16_t colour, int32_t level) {
    if (level < 0 || level > 32) return;
    // The blend computes its fields directly and never reads the shade table, so the table need
    // not be built first; only the green shift depends on the format.
    BlendSink sink{colour, level, format_565() ? 6 : 5};
    draw16_full(*this, x, y, width, height, data, size, sink);
}

}  // namespace vk
