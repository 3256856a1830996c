// The terrain tile blits: the 30 x 16 diamond of a tile top (opaque or seen
// through) and the side strip of stacked chevrons, into the view surface.
//
// Only the first row of a diamond or chevron is tested against the view
// clip; the view surface's guard rows below its visible rows take what hangs
// below the clip end.
#include "platform/display/display.h"
#include "platform/sprites/blit_internals.h"
#include "platform/sprites/shade_table.h"
#include "platform/sprites/sprite_store.h"

#include <cstring>

namespace vk {

using namespace blit;

static_assert(VIEW_GUARD_ROWS >= 15, "a diamond hangs 15 rows below its first row");

namespace {

constexpr int32_t TILE_W = 30;
constexpr int32_t ROW_START[16] = {14, 12, 10, 8, 6, 4, 2, 0, 0, 2, 4, 6, 8, 10, 12, 14};
constexpr int32_t ROW_LEN[16] = {2, 6, 10, 14, 18, 22, 26, 30, 30, 26, 22, 18, 14, 10, 6, 2};
constexpr int32_t ROW_SRC[16] = {0, 2, 8, 18, 32, 50, 72, 98, 128, 158, 184, 206, 224, 238, 248, 254};

// Destination offset of each of the 256 diamond pixels from the tile's
// top-left corner in the view surface.
struct DiamondOffsets {
    int32_t at[256];
    constexpr DiamondOffsets() : at() {
        int32_t i = 0;
        for (int32_t r = 0; r < 16; ++r)
            for (int32_t c = 0; c < ROW_LEN[r]; ++c) at[i++] = r * VIEW_PITCH + ROW_START[r] + c;
    }
};
constexpr DiamondOffsets DIAMOND;

// The diamond pixels of a tile image (type 3), or null.
const uint8_t* tile_pixels(const SpriteStore& s, int32_t image) {
    const uint8_t* data = s.image_data(image);
    if (data == nullptr || s.image_kind(image) != GM1_TILE || s.image_bytes(image) < TILE_DIAMOND_BYTES) return nullptr;
    return data;
}

#define VK_TILE_ROW(r) std::memcpy(dst + (r)*VIEW_PITCH + ROW_START[r], src + 2 * ROW_SRC[r], 2 * ROW_LEN[r])

// The whole diamond at a top-left corner whose 30 columns lie inside the surface.
inline void copy_diamond(uint16_t* dst, const uint8_t* src) {
    VK_TILE_ROW(0);
    VK_TILE_ROW(1);
    VK_TILE_ROW(2);
    VK_TILE_ROW(3);
    VK_TILE_ROW(4);
    VK_TILE_ROW(5);
    VK_TILE_ROW(6);
    VK_TILE_ROW(7);
    VK_TILE_ROW(8);
    VK_TILE_ROW(9);
    VK_TILE_ROW(10);
    VK_TILE_ROW(11);
    VK_TILE_ROW(12);
    VK_TILE_ROW(13);
    VK_TILE_ROW(14);
    VK_TILE_ROW(15);
}

#undef VK_TILE_ROW

// Half size, all columns inside the surface: every other pixel of the rows
// of the top row's parity.
template <class Put>
void place_half_diamond(const Target& t, int32_t x, int32_t top, const uint8_t* src, Put put) {
    for (int32_t r = top & 1; r < 16; r += 2) {
        uint16_t* dst = t.pixels + static_cast<ptrdiff_t>((top + r) >> 1) * t.pitch + (x >> 1) + ROW_START[r] / 2;
        const uint8_t* from = src + 2 * ROW_SRC[r];
        for (int32_t i = 0; i < ROW_LEN[r] / 2; ++i) put(dst + i, blit::load16(from + 4 * i));
    }
}

// Writes every diamond pixel through `put` at its full-size or half-size
// place, columns held inside the surface.
template <class Put>
void place_diamond(const Target& t, bool half, int32_t x, int32_t top, const uint8_t* src, Put put) {
    if (half && x >= 0 && (x >> 1) + 15 <= t.width) {
        place_half_diamond(t, x, top, src, put);
        return;
    }
    for (int32_t r = 0; r < 16; ++r) {
        const int32_t view_row = top + r;
        if (half && (view_row & 1)) continue;
        uint16_t* row = t.pixels + static_cast<ptrdiff_t>(half ? view_row >> 1 : view_row) * t.pitch;
        const int32_t step = half ? 2 : 1;
        for (int32_t c = ROW_START[r]; c < ROW_START[r] + ROW_LEN[r]; c += step) {
            const int32_t col = half ? (x >> 1) + c / 2 : x + c;
            if (col < 0 || col >= t.width) continue;
            put(row + col, blit::load16(src + 2 * (ROW_SRC[r] + c - ROW_START[r])));
        }
    }
}

}  // namespace

void SpriteStore::draw_tile_top(const TileDrawRequest& request) {
    const uint8_t* src = tile_pixels(*this, request.image);
    if (src == nullptr) return;
    const Target t = view_target(*this);
    if (!t.usable()) return;
    const int64_t top = int64_t{request.row} + request.rise - request.elevation;
    if (top < t.clip_top || top >= t.clip_end) return;
    const int32_t x = request.x;
    if (!half_scale && x >= 0 && x <= t.width - TILE_W) {
        copy_diamond(t.pixels + static_cast<ptrdiff_t>(top) * t.pitch + x, src);
        return;
    }
    place_diamond(t, half_scale != 0, x, static_cast<int32_t>(top), src, [](uint16_t* dst, uint16_t px) { *dst = px; });
}

void SpriteStore::draw_tile_top_tinted(int32_t level, const TileDrawRequest& request) {
    if (level < 0 || level > 32) return;
    const uint8_t* src = tile_pixels(*this, request.image);
    if (src == nullptr) return;
    const Target t = view_target(*this);
    if (!t.usable()) return;
    const int64_t top = int64_t{request.row} + request.rise - request.elevation;
    if (top < t.clip_top || top >= t.clip_end) return;
    ensure_shade_tables();
    const bool f565 = g_display.pixel_format == PIXEL_FORMAT_565;
    const int32_t x = request.x;
    if (!half_scale && x >= 0 && x <= t.width - TILE_W) {
        uint16_t* dst = t.pixels + static_cast<ptrdiff_t>(top) * t.pitch + x;
        for (int32_t i = 0; i < 256; ++i) {
            uint16_t& d = dst[DIAMOND.at[i]];
            d = mix_pixels(blit::load16(src + 2 * i), d, level, f565);
        }
        return;
    }
    place_diamond(t, half_scale != 0, x, static_cast<int32_t>(top), src,
                  [&](uint16_t* dst, uint16_t px) { *dst = mix_pixels(px, *dst, level, f565); });
}

namespace {

struct StripImage {
    const uint8_t* data = nullptr;
    int32_t declared = 0;  // records by the image's height (height - 7)
    int32_t usable = 0;    // records its data holds
};

// The records of a strip image. Records are raw pixels (type 5): an image
// of another kind keeps its rows but has no record to draw.
StripImage strip_image(const SpriteStore& s, int32_t image) {
    StripImage out;
    const Gm1ImageHeader* h = s.image_info(image);
    if (h == nullptr) return out;
    out.declared = h->height - 7;
    if (s.image_kind(image) != GM1_RAW16) return out;
    out.data = s.image_data(image);
    const int64_t held = s.image_bytes(image) / STRIP_RECORD_BYTES;
    out.usable = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(out.declared, held)));
    return out;
}

}  // namespace

void SpriteStore::draw_tile_strip(TileDrawRequest& request) { draw_strip(request, false); }

void SpriteStore::draw_tile_strip_alt(TileDrawRequest& request) { draw_strip(request, true); }

void SpriteStore::draw_strip(TileDrawRequest& request, bool alternate) {
    const int32_t wanted = request.strip_rows;
    request.strip_rows = 0;
    if (wanted <= 0) return;
    int32_t first_pair, last_pair;
    switch (request.strip_part) {
        case 0: first_pair = 0, last_pair = 14; break;
        case 1: first_pair = 7, last_pair = 14; break;
        case 2: first_pair = 0, last_pair = 7; break;
        case 3: first_pair = 7, last_pair = 7; break;
        default: return;
    }
    const Target t = view_target(*this);
    if (!t.usable()) return;
    const StripImage a_image = strip_image(*this, request.image);
    const StripImage b_image = strip_image(*this, request.strip_image);

    int64_t start = int64_t{request.row} + request.rise - request.elevation + 9;
    int64_t rows = wanted;
    int64_t a = a_image.declared;
    int64_t cut = 0;
    if (start < t.clip_top) {
        cut = t.clip_top - start;
        rows -= cut;
        a -= cut;
        start = t.clip_top;
    }
    if (start + rows > t.clip_end) rows = t.clip_end - start;
    if (rows <= 0) return;

    const bool half = half_scale != 0;
    const int32_t x = request.x;
    const bool inside = !half && x >= 0 && x <= t.width - TILE_W;
    for (int64_t j = 0; j < rows; ++j) {
        const uint8_t* record = nullptr;
        if (j < a) {
            const int64_t r = cut + j;
            if (r < a_image.usable) record = a_image.data + r * STRIP_RECORD_BYTES;
        } else {
            const int64_t r = alternate ? 160 - int64_t{request.elevation} + cut + j : j - a;
            if (r >= 0 && r < b_image.usable) record = b_image.data + r * STRIP_RECORD_BYTES;
        }
        if (record == nullptr) continue;
        const int32_t record_top = static_cast<int32_t>(start + j);
        for (int32_t k = first_pair; k <= last_pair; ++k) {
            const int32_t view_row = record_top + (k <= 7 ? k : 14 - k);
            const uint8_t* pair = record + 4 * k;
            if (inside) {
                std::memcpy(t.pixels + static_cast<ptrdiff_t>(view_row) * t.pitch + x + 2 * k, pair, 4);
                continue;
            }
            if (half) {
                const int32_t col = (x >> 1) + k;
                if ((view_row & 1) || col < 0 || col >= t.width) continue;
                t.pixels[static_cast<ptrdiff_t>(view_row >> 1) * t.pitch + col] = blit::load16(pair);
                continue;
            }
            for (int32_t p = 0; p < 2; ++p) {
                const int32_t col = x + 2 * k + p;
                if (col < 0 || col >= t.width) continue;
                t.pixels[static_cast<ptrdiff_t>(view_row) * t.pitch + col] = blit::load16(pair + 2 * p);
            }
        }
    }
}

}  // namespace vk
