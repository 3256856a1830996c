/*
 * Gives the changed ground a blend code that tells edge tiles from inner ones, then turns the
 * codes into ground frames. recompute_terrain_blends runs the class passes in turn, a later one
 * overwriting an earlier one's code on shared tiles, lets group_water_blocks settle what is still
 * pending, and requests the appearance pass. That pass leaves 0 as the ground of textured tiles,
 * the sign on which update_terrain_textures fills them in, so the order is blends, appearance,
 * textures.
 */
#include "world/terrain_textures.h"

#include "world/map_pass_support.h"
#include "world/tile_appearance.h"
#include "world/tile_searcher.h"

#include <algorithm>

namespace vk {

using namespace passes;

namespace {

// Marks an inner tile still open to joining a block. A finished block code cannot equal it: 16 +
// 64 * 15 = 976 stays below 0x800, and the variant starts at bit 12.
constexpr int16_t CODE_PENDING = 0x800;

// Rows of the blend recompute: the window's first row up to, not
// including, its last row, never beyond row 399.
bool blend_rows(int32_t& first, int32_t& end) {
    const TileSearcher& s = g_tile_searcher;
    first = std::max(s.changed_rows[0], 0);
    end = std::min(s.changed_rows[1], MAP_ROWS);
    return first < end;
}

bool in_class(const WorldMap& m, int32_t n, uint32_t flag, uint8_t bit) {
    if (flag != 0) return (m.tile_flags[n] & flag) != 0;
    if (bit == TEXTURE_WATER_GROUND)
        return (m.texture_kind[n] & TEXTURE_WATER_GROUND) != 0 || (m.tile_flags[n] & TILE_WATER) != 0;
    return (m.texture_kind[n] & bit) != 0;
}

struct TextureClass {
    // First frames counted from 1, hence the - 1 where they are used. On flat ground c serves edge
    // tiles with an open side, d the closed ones; on slopes a and b lead into groups of four
    // frames per slope step. e starts the block pictures: 4 variants of 4 cells, then of 9 cells
    // at e + 15, then of 16 at e + 51. k is 2 for the plain class, which picks from all four slope
    // frames.
    int32_t a, b, c, d, e, k;
    uint32_t flag;  // the class's tile flag, or 0 for a texture bit
    uint8_t bit;
};

// The first match wins, so marsh beats the texture bits and plain textured ground is what remains.
// Worn ground changes its frames with height: 60 is still in the first set, 61 in the second, 111
// in the third and 141 in the fourth.
TextureClass class_of(const WorldMap& m, int32_t t) {
    const uint8_t k = m.texture_kind[t];
    const int32_t h = m.height[t];
    if ((m.tile_flags[t] & TILE_MARSH) != 0) return {1, 3, 21, 33, 37, 0, TILE_MARSH, 0};
    if ((k & TEXTURE_WORN) != 0) {
        if (h < 61) return {153, 155, 173, 185, 189, 0, 0, TEXTURE_WORN};
        if (h <= 110) return {1193, 1195, 1213, 1225, 1229, 0, 0, TEXTURE_WORN};
        if (h <= 140) return {1345, 1347, 1365, 1377, 1381, 0, 0, TEXTURE_WORN};
        return {1497, 1499, 1517, 1529, 1533, 0, 0, TEXTURE_WORN};
    }
    if ((k & TEXTURE_SAND) != 0) return {457, 459, 477, 489, 493, 0, 0, TEXTURE_SAND};
    if ((k & TEXTURE_PLATEAU) != 0) return {609, 611, 629, 641, 645, 0, 0, TEXTURE_PLATEAU};
    if ((k & TEXTURE_HIGH_PLATEAU) != 0) return {761, 763, 781, 793, 797, 0, 0, TEXTURE_HIGH_PLATEAU};
    if ((k & TEXTURE_WATER_GROUND) != 0) return {913, 915, 933, 945, 949, 0, 0, TEXTURE_WATER_GROUND};
    return {305, 307, 325, 337, 341, 2, TILE_TEXTURED, 0};
}

// The row is the view's quarter turn, the column the cell's number in the block; the value is the
// piece of the picture drawn there, so a block stays whole when the view turns.
constexpr int32_t BLOCK2[4][4] = {{3, 2, 1, 0}, {1, 3, 0, 2}, {0, 1, 2, 3}, {2, 0, 3, 1}};
constexpr int32_t BLOCK3[4][9] = {
    {8, 7, 5, 6, 4, 2, 3, 1, 0}, {3, 6, 8, 1, 4, 7, 0, 2, 5}, {0, 1, 3, 2, 4, 6, 5, 7, 8}, {5, 2, 0, 7, 4, 1, 8, 6, 3}};
constexpr int32_t BLOCK4[4][16] = {{15, 14, 12, 9, 13, 11, 8, 5, 10, 7, 4, 2, 6, 3, 1, 0},
                                   {6, 10, 13, 15, 3, 7, 11, 14, 1, 4, 8, 12, 0, 2, 5, 9},
                                   {0, 1, 3, 6, 2, 4, 7, 10, 5, 8, 11, 13, 9, 12, 14, 15},
                                   {9, 5, 2, 0, 12, 8, 4, 1, 14, 11, 7, 3, 15, 13, 10, 6}};

}  // namespace

void blend_class_pass(WorldMap& m, uint32_t flag, uint8_t bit, BlendClear clear) {
    int32_t first, end;
    if (!blend_rows(first, end)) return;
    for (int32_t y = first; y < end; ++y) {
        const RowRecord& row = ROW_TABLE[static_cast<size_t>(y)];
        const int32_t stop = row.first_tile + map_row_length(y);
        for (int32_t t = row.first_tile; t < stop; ++t) {
            if (m.dirty_count[t] == 0) continue;
            const int16_t old = m.blend_code[t];
            if (clear == BLEND_CLEAR_CODES) m.blend_code[t] = 0;
            const uint32_t f = m.tile_flags[t];
            if (is_edge(m, t, y)) continue;
            const bool takes_part = (flag != 0 && (f & flag) != 0) || (bit != 0 && (m.texture_kind[t] & bit) != 0);
            if (!takes_part) continue;
            if (flag == TILE_MARSH && (f & TILE_PITCH_GROUND) != 0) continue;
            const uint8_t mk = neighbour_mask(
                m, t, y, [&](int32_t n) { return flag != 0 ? (m.tile_flags[n] & flag) != 0 : in_class(m, n, 0, bit); });
            int16_t code = 1;
            // All eight neighbours belong to the class. Tiles whose low four random bits are 0
            // take code 2 at once; the rest wait as pending.
            if (mk == 0xff) code = (m.tile_random[t] & 15) == 0 ? 2 : CODE_PENDING;
            m.blend_code[t] = code;
            if (code != old) g_tile_searcher.mark_tiles_dirty_around(BLEND_DIRTY_RADIUS, t - row.base, y);
        }
    }
}

void group_water_blocks(WorldMap& m) {
    int32_t first, end;
    if (!blend_rows(first, end)) return;
    auto each = [&](auto fn) {
        for (int32_t y = first; y < end; ++y) {
            const RowRecord& row = ROW_TABLE[static_cast<size_t>(y)];
            const int32_t stop = row.first_tile + map_row_length(y);
            for (int32_t t = row.first_tile; t < stop; ++t) fn(t, t - row.base, y);
        }
    };
    // Only dirty water is reopened; a clean tile keeps its code.
    each([&](int32_t t, int32_t, int32_t) {
        if ((m.tile_flags[t] & TILE_WATER) != 0 && m.dirty_count[t] > 0) m.blend_code[t] = CODE_PENDING;
    });
    each([&](int32_t t, int32_t x, int32_t y) {
        if ((m.tile_flags[t] & TILE_WATER) == 0 || m.blend_code[t] != CODE_PENDING) return;
        // All sixteen cells must be tiles of the map, off the rings.
        int32_t cells[16];
        for (int32_t k = 0; k < 16; ++k) {
            const int32_t c = tile_at(x + (k & 3), y + (k >> 2));
            if (c < 0 || is_border(m, c) || m.blend_code[c] != CODE_PENDING) return;
            cells[k] = c;
        }
        const int32_t variant = m.tile_random[t] & 15;
        // Cell 5 is one right and one down; with variant 3 its code is 16 + 320 + 12288 = 12624. A
        // variant of 8 or more turns the 16-bit value negative, so the reader goes through
        // uint16_t.
        for (int32_t k = 0; k < 16; ++k) m.blend_code[cells[k]] = static_cast<int16_t>(16 + 64 * k + 4096 * variant);
    });
    // This sweep also takes in pending land tiles left by the class passes, so it has to come
    // after all of them.
    each([&](int32_t t, int32_t, int32_t) {
        if (m.blend_code[t] == CODE_PENDING) m.blend_code[t] = 2;
    });
}

void recompute_terrain_blends(WorldMap& m) {
    if (m.blend_request <= 0) return;
    m.blend_request = 0;
    // The plain textured class also takes kind bit 0, which no land brush
    // sets (on a textured river tile it is the both-sides-drop edge bit).
    blend_class_pass(m, TILE_TEXTURED, 0x01, BLEND_KEEP_CODES);
    blend_class_pass(m, TILE_MARSH, 0, BLEND_KEEP_CODES);
    blend_class_pass(m, 0, TEXTURE_WORN, BLEND_KEEP_CODES);
    blend_class_pass(m, 0, TEXTURE_SAND, BLEND_KEEP_CODES);
    blend_class_pass(m, 0, TEXTURE_WATER_GROUND, BLEND_KEEP_CODES);
    blend_class_pass(m, 0, TEXTURE_PLATEAU, BLEND_KEEP_CODES);
    blend_class_pass(m, 0, TEXTURE_HIGH_PLATEAU, BLEND_KEEP_CODES);
    group_water_blocks(m);
    m.pass_requests[PASS_APPEARANCE] = 1;
}

void update_terrain_textures(WorldMap& m) {
    if (m.pass_requests[PASS_TEXTURES] <= 0) return;
    --m.pass_requests[PASS_TEXTURES];
    const TileSearcher& s = g_tile_searcher;
    if (!(s.changed_rows[0] < s.changed_rows[1])) return;
    const int32_t first = std::max(s.changed_rows[0], 0);
    const int32_t last = std::min(s.changed_rows[1], MAP_ROWS - 1);
    const int32_t rot = (m.rotation / 2) & 3;
    for (int32_t y = first; y <= last; ++y) {
        const RowRecord& row = ROW_TABLE[static_cast<size_t>(y)];
        const int32_t stop = row.first_tile + map_row_length(y);
        for (int32_t t = row.first_tile; t < stop; ++t) {
            const uint32_t f = m.tile_flags[t];
            if ((f & TILE_TEXTURED) == 0 || m.ground_sprite[t] != 0 || is_edge(m, t, y)) continue;
            const int32_t r = static_cast<uint16_t>(m.tile_random[t]);
            // Shade 2 is flat ground; lower values are treated as flat too.
            const int32_t s2 = std::max<int32_t>(m.slope_shade[t], 2);
            const int32_t code = static_cast<uint16_t>(m.blend_code[t]);
            const int32_t c = code & 63, k = (code >> 6) & 31, v = (code >> 12) & 3;
            m.side_sprite[t] = static_cast<int16_t>(terrain_frame(COLL_TILE_CLIFFS, 0));
            if ((m.texture_kind[t] & TEXTURE_STONY) != 0) {
                m.ground_sprite[t] =
                    static_cast<int16_t>(terrain_frame(COLL_TILE_LAND_AND_STONES, m.slope_shade[t] * 4 + (r & 3)));
                continue;
            }
            const TextureClass tc = class_of(m, t);
            int32_t frame = -1;
            if (c == 1) {
                const uint8_t open = to_screen(m, static_cast<uint8_t>(~orthogonal_mask(m, t, y, [&](int32_t n) {
                                                   return in_class(m, n, tc.flag, tc.bit);
                                               }) & 0xaa));
                // At shade 3 with an odd random value, low worn ground gives 153 - 1 + 0 + 1 = 153
                // with an open side and 155 without.
                if (s2 == 2) frame = (open == 0 ? tc.d : tc.c) - 1 + (r & 7);
                else if (tc.k == 2) frame = tc.a - 1 + 4 * (s2 - 3) + (r & 3);
                else frame = (open == 0 ? tc.b : tc.a) - 1 + 4 * (s2 - 3) + (r & 1);
            } else if (s2 == 2) {
                // At turn 0 a code of 12624 splits into c 16, k 5 and v 3, which gives e + 51 + 48
                // + 11.
                if (c == 2) frame = tc.d - 1 + (tc.k == 0 ? (r & 7) : (r & 3));
                else if (c == 4 && k < 4) frame = tc.e - 1 + 4 * v + BLOCK2[rot][k];
                else if (c == 8 && k < 9) frame = tc.e + 15 + 9 * v + BLOCK3[rot][k];
                else if (c == 16 && k < 16) frame = tc.e + 51 + 16 * v + BLOCK4[rot][k];
            } else {
                // A block code is passed over on a slope; the tile gets an ordinary slope frame by
                // itself.
                frame = tc.k == 0 ? tc.b - 1 + 4 * (s2 - 3) + (r & 1) : tc.a - 1 + 4 * (s2 - 3) + (r & 3);
            }
            if (frame >= 0) m.ground_sprite[t] = static_cast<int16_t>(terrain_frame(COLL_TILE_LAND_MACROS, frame));
        }
    }
}

}  // namespace vk
