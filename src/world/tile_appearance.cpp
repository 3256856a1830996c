/*
 * Chooses the pictures of dirty map tiles: ground, cliff or wall side, second layer and
 * wall-corner edge. update_tile_appearance spends one request and runs AppearancePass, whose four
 * sweeps cover the changed rows in a fixed order, since later sweeps read marks that earlier ones
 * left on neighbouring tiles. The first settles slopes, walls and wall corners, the second and
 * third mark shores and river edges, and the last picks final frames. Some map arrays carry other
 * values on the way, such as land masks in search_distance. The free functions at the end judge
 * cliffs and wall sides by neighbours and view.
 */
#include "world/tile_appearance.h"

#include "buildings/footprints.h"
#include "buildings/building_types.h"
#include "buildings/structure_types.h"
#include "net/net_session.h"
#include "platform/sprites/sprite_store.h"
#include "net/game_facts.h"
#include "world/editor_plants.h"
#include "world/map_pass_support.h"
#include "world/moat_tiles.h"
#include "world/tile_faces.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"

#include <algorithm>

namespace vk {

using namespace passes;

// A second name for the global map's own field, not a copy. pass_a writes through it, so the mark
// lands on g_world_map whichever map the pass was given.
int32_t& map_fields_changed = g_world_map.fields_changed;

// The absolute image number of frame k of a collection; k is not checked against the collection's
// size. Collection numbers below 1 or past the table give 0.
int32_t terrain_frame(int32_t collection, int32_t k) {
    if (collection <= 0 || collection >= GM1_COLLECTION_RECORDS) return 0;
    return static_cast<int32_t>(g_sprite_store.collection_first_image[collection]) + k;
}

namespace {

inline int16_t frame16(int32_t collection, int32_t k) { return static_cast<int16_t>(terrain_frame(collection, k)); }

// Height band of the chevron and land frames, held to the collections.
inline int32_t band_of(int32_t h) { return std::clamp(h / 8 - 1, 0, 15); }

// Top height for the cliff analysis: the base height under a wall.
inline int32_t cliff_top(const WorldMap& m, int32_t t) {
    // A wall's own height is left out, so a tall wall on level ground does not count as a cliff.
    return (m.tile_flags[t] & TILE_WALL) != 0 ? m.base_height[t] : m.height[t];
}

// --- The buildings' wall tests ---

bool wall_step_ok(const WorldMap& m, int32_t t, int32_t n) {
    const uint32_t f = m.tile_flags[n];
    if ((f & TILE_WALL) == 0 || (f & TILE_WALL_FIXED) != 0) return false;
    // A neighbour may be up to 16 lower: beside a wall of 60, one of 44 passes and one of 43
    // fails, unless it is damaged, which passes at any height.
    return m.height[n] + 16 >= m.height[t] || m.wall_damage[n] != 0;
}
bool wall_step_test(const WorldMap& m, int32_t t, int32_t y, int32_t type) {
    const int32_t a = (type == 2 || type == 6) ? 2 : 0;
    return wall_step_ok(m, t, step(m, t, y, a)) && wall_step_ok(m, t, step(m, t, y, a + 4));
}
bool piece(const WorldMap& m, int32_t t, int32_t y, int32_t d) {
    return (m.tile_flags[step(m, t, y, d)] & TILE_WALL_PIECE) != 0;
}
// A straight run of wall pieces: pieces at both ends of the axis and at neither side. A crossing
// or a branch therefore fails for both axes.
bool wall_top_test_even(const WorldMap& m, int32_t t, int32_t y, int32_t type) {
    if (type == 0 || type == 4)
        return piece(m, t, y, 0) && piece(m, t, y, 4) && !piece(m, t, y, 2) && !piece(m, t, y, 6);
    if (type == 2 || type == 6)
        return piece(m, t, y, 2) && piece(m, t, y, 6) && !piece(m, t, y, 0) && !piece(m, t, y, 4);
    return false;
}
// A bend: pieces on two adjoining sides and none on the other two, with d the diagonal outside the
// bend. For d = 1 the pieces lie at 4 and 6 while 0 and 2 are free.
bool wall_top_test_odd(const WorldMap& m, int32_t t, int32_t y, int32_t d) {
    // (A, B) carry battlements, (C, D) do not.
    int32_t a, b, c, e;
    switch (d) {
        case 1: a = 4, b = 6, c = 0, e = 2; break;
        case 3: a = 0, b = 6, c = 4, e = 2; break;
        case 5: a = 0, b = 2, c = 4, e = 6; break;
        case 7: a = 4, b = 2, c = 0, e = 6; break;
        default: return false;
    }
    return piece(m, t, y, a) && piece(m, t, y, b) && !piece(m, t, y, c) && !piece(m, t, y, e);
}
bool wall_toward_view(const WorldMap& m, int32_t t, int32_t y, int32_t type) {
    if (type != 2 && type != 4) return false;
    return (m.tile_flags[step(m, t, y, mod8(type + m.rotation))] & TILE_WALL) != 0;
}
// d is a side of the screen; adding the rotation makes it a map direction, and mod8 keeps the sum
// in 0 to 7.
bool higher_neighbour_is_stairs(const WorldMap& m, int32_t t, int32_t y, int32_t d) {
    const int32_t n = step(m, t, y, mod8(d + m.rotation));
    return m.height[n] > m.height[t] && (m.tile_flags[n] & TILE_STAIRS) != 0;
}
bool higher_neighbour_is_plain_wall(const WorldMap& m, int32_t t, int32_t y, int32_t d) {
    const int32_t n = step(m, t, y, mod8(d + m.rotation));
    const uint32_t f = m.tile_flags[n];
    return m.height[n] > m.height[t] && (f & TILE_WALL) != 0 && (f & (TILE_WALL_PIECE | TILE_WALL_FIXED)) == 0;
}

// The pitch-ditch entry of a tile, or 0.
int32_t find_pitch_ditch(const WorldMap& m, int32_t t) {
    for (int32_t i = 1; i < PITCH_DITCH_SLOTS; ++i) {
        const PitchDitch& p = m.pitch_ditches.entries[i];
        if (p.player != 0 && p.tile == t) return i;
    }
    return 0;
}

// Start of the frame set in the ruins collection. The caller adds at most 4 + 7 = 11, so the sets
// at 0 and 12 do not overlap.
int32_t ruin_offset(int32_t code) {
    switch (code) {
        case 9:
        case 10:
        case 11:
        case 24:
        case 25:
        case 36:
        case 37:
        case 38:
        case 40:
        case 41:
        case 42:
        case 43:
        case 44:
        case 45:
        case 46:
        case 48:
        case 52:
        case 74:
        case 75:
        case 76:
        case 77:
        case 78:
        case 90: return 12;
        default: return 0;
    }
}

// Uncovered ground that still holds a building code and the open-top bit. pass_a draws it, and
// pass_d asks again so as not to paint plain ground over it.
bool is_ruin(const WorldMap& m, int32_t t) {
    return (m.tile_flags[t] & (TILE_FOOTPRINT_SOLID | TILE_FOOTPRINT_OPEN | TILE_WALL)) == 0 &&
           m.building_code[t] != 0 && (m.appearance_bits[t] & APPEARANCE_OPEN_TOP) != 0;
}

// The edge table of moat, river and ford: rotated masks of the open sides.
constexpr uint8_t EDGE_MASKS[7] = {0xa0, 0x28, 0x0a, 0x82, 0x80, 0x02, 0x01};
// Matches are exact: two adjoining open sides give 0 to 3, 0x80 alone 4, 0x02 alone 5, 0x01 alone
// 6. Anything else, such as 0x20 alone, gives -1 and leaves the plain frame standing.
int32_t edge_entry(uint8_t m) {
    for (int32_t i = 0; i < 7; ++i)
        if (EDGE_MASKS[i] == m) return i;
    return -1;
}

// Shore shapes: (count of variants, first frame) by rotated land mask.
void shore_shape(uint8_t m, int32_t& g, int32_t& f) {
    struct Row {
        uint8_t masks[4];
        int32_t g, f;
    };
    // A side counts with or without the diagonals next to it: 0x80, 0x81, 0xc0 and 0xc1 share one
    // row. Rows for a single diagonal repeat their mask to fill the four places.
    static constexpr Row ROWS[] = {
        {{0x80, 0x81, 0xc0, 0xc1}, 4, 0},  {{0x20, 0x30, 0x60, 0x70}, 4, 4},  {{0x08, 0x0c, 0x18, 0x1c}, 4, 8},
        {{0x02, 0x03, 0x06, 0x07}, 4, 12}, {{0x83, 0x87, 0xc3, 0xc7}, 2, 16}, {{0xe0, 0xe1, 0xf0, 0xf1}, 2, 18},
        {{0x38, 0x3c, 0x78, 0x7c}, 2, 20}, {{0x0e, 0x0f, 0x1e, 0x1f}, 2, 22}, {{0x10, 0x10, 0x10, 0x10}, 2, 24},
        {{0x04, 0x04, 0x04, 0x04}, 2, 26}, {{0x01, 0x01, 0x01, 0x01}, 2, 28}, {{0x40, 0x40, 0x40, 0x40}, 2, 30},
    };
    for (const Row& r : ROWS)
        for (uint8_t v : r.masks)
            if (v == m) {
                g = r.g, f = r.f;
                return;
            }
    // Shapes outside the table have a single picture: 32 for up to three bits, 33 for more. g must
    // stay at least 1, since callers take a remainder by it.
    g = 1;
    f = __builtin_popcount(m) <= 3 ? 32 : 33;
}

// The random value as a non-negative number for the variant picks.
inline int32_t rnd(const WorldMap& m, int32_t t) { return static_cast<uint16_t>(m.tile_random[t]); }

// Holds the map by reference with the row window of one run, both ends included. cliff_frame is
// the output slot of analyse_cliff, counted from 1, and belongs to the tile of the latest call, so
// it must be used before another tile is analysed.
class AppearancePass {
public:
    explicit AppearancePass(WorldMap& map) : m(map) {}

    void run() {
        const TileSearcher& s = g_tile_searcher;
        first_row = std::max(s.changed_rows[0], 0);
        last_row = std::min(s.changed_rows[1], MAP_ROWS - 1);
        if (first_row > last_row) return;
        // Each sweep ends before the next starts, because the tests look at neighbours that come
        // both earlier and later in tile order. dirty_count goes down only in the last one;
        // lowering it sooner would hide tiles from the sweeps that follow.
        each_tile(false, [this](int32_t t, int32_t x, int32_t y) { pass_a(t, x, y); });
        each_tile(true, [this](int32_t t, int32_t x, int32_t y) { pass_b(t, x, y); });
        each_tile(true, [this](int32_t t, int32_t x, int32_t y) { pass_c(t, x, y); });
        each_tile(false, [this](int32_t t, int32_t x, int32_t y) { pass_d(t, x, y); });
    }

private:
    WorldMap& m;
    int32_t first_row = 0, last_row = -1;
    int32_t cliff_frame = 1;

    template <class Fn>
    void each_tile(bool skip_buildings, Fn fn) {
        for (int32_t y = first_row; y <= last_row; ++y) {
            const RowRecord& r = ROW_TABLE[static_cast<size_t>(y)];
            const int32_t end = r.first_tile + map_row_length(y);
            for (int32_t t = r.first_tile; t < end; ++t) {
                // Edge tiles drop out here, which is why pass_b can step to all eight neighbours
                // of a water tile without testing that they exist.
                if (m.dirty_count[t] == 0 || is_edge(m, t, y)) continue;
                if (skip_buildings && ((m.tile_flags[t] & TILE_FOOTPRINT_SOLID) != 0 || m.building_id[t] != 0))
                    continue;
                // The cursor column counts from the row's first tile, unlike the x given to fn,
                // which is measured from the row's base. pass_d reads the column back for pitch
                // ground.
                m.pass_cursor[0] = t - r.first_tile;
                m.pass_cursor[1] = y;
                m.pass_cursor[2] = t;
                fn(t, t - r.base, y);
            }
        }
    }

    int16_t cliff_side(int32_t t, int32_t x, int32_t y) {
        analyse_cliff(m, t, x, y, cliff_frame);
        return frame16(COLL_TILE_CLIFFS, cliff_frame - 1);
    }
    void set_bits(int32_t t, uint16_t b) { m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] | b); }
    void clear_bits(int32_t t, uint16_t b) { m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] & ~b); }
    // A band holds 32 frames, 4 for each slope shade. Height 40, shade 3 and random value 2 give
    // band 4 and so frame 128 + 12 + 2 = 142.
    int16_t chevron(int32_t h, int32_t t) {
        return frame16(COLL_TILE_CHEVRONS, band_of(h) * 32 + m.slope_shade[t] * 4 + (rnd(m, t) & 3));
    }

    // --- Pass A ---
    void pass_a(int32_t t, int32_t x, int32_t y) {
        const uint32_t f = m.tile_flags[t];
        const int32_t r = rnd(m, t);
        if (m.building_id[t] != 0) {
            if (building_type_on(m, t) == 49) compute_slope_shade(m, t, y);
            return;
        }
        compute_slope_shade(m, t, y);
        m.overlay_sprite[t] = 0;
        // The bits of the last run must go first: pass_b, pass_c and water_d read them on
        // neighbours and would grow shores from stale marks.
        clear_bits(t, APPEARANCE_CORNERS | APPEARANCE_CLIFF);
        const int32_t slope = m.slope_shade[t];
        // Order decides for tiles with several flags. Cattle fields have an empty branch of their
        // own, which keeps them from being handled as ruin, wall corner or wall.
        if ((f & (TILE_RIVER | TILE_FORD)) != 0) {
            m.side_sprite[t] = static_cast<int16_t>(has_lower_neighbour(m, t, x, y) ? 34 + (r & 15) : 32);
            m.ground_sprite[t] = frame16(COLL_TILE_SEA8, (f & TILE_RIVER) != 0 ? 532 : 668);
        } else if ((f & (TILE_FIELD_WHEAT | TILE_FIELD_HOPS)) != 0) {
            m.side_sprite[t] = cliff_side(t, x, y);
            set_bits(t, APPEARANCE_CLIFF);
            m.ground_sprite[t] = frame16(COLL_TILE_FARMLAND, (f & TILE_FIELD_WHEAT) != 0 ? (r & 3) : 37 + 9 * (r & 1));
            map_fields_changed = 1;
        } else if ((f & TILE_FIELD_APPLES) != 0) {
            m.side_sprite[t] = chevron(m.height[t], t);
            m.ground_sprite[t] =
                m.height[t] < 136 ? frame16(COLL_TILE_LAND8, slope * 4 + (r & 3)) : frame16(COLL_TILE_LAND3, r & 15);
        } else if ((f & TILE_FIELD_CATTLE) != 0) {
        } else if (is_ruin(m, t)) {
            const int32_t off = ruin_offset(m.building_code[t]);
            if ((m.appearance_bits[t] & APPEARANCE_RUIN_1) != 0)
                m.ground_sprite[t] = frame16(COLL_TILE_RUINS, off + (r & 7));
            else if ((m.appearance_bits[t] & APPEARANCE_RUIN_2) != 0)
                m.ground_sprite[t] = frame16(COLL_TILE_RUINS, off + 4 + (r & 7));
        } else if ((f & TILE_WALL) == 0) {
            if ((f & TILE_NOT_PLAIN_GROUND) == 0) wall_corner_test(t, y);
        } else {
            wall_body(t, x, y);
        }
    }

    // Sets the wall's side in layer2_sprite and its top in ground_sprite. The tests run from
    // special to plain and return early: damage, then wall piece, then stairs, then the plain top
    // with eight variants.
    void wall_body(int32_t t, int32_t x, int32_t y) {
        const uint32_t f = m.tile_flags[t];
        const int32_t r = rnd(m, t);
        const bool light = (f & TILE_WALL_LIGHT) != 0;
        m.layer2_sprite[t] =
            light ? frame16(COLL_TILE_WALLS, 63 + (r & 7)) : frame16(COLL_TILE_WALLS, wall_body_frame(m, t, x, y) - 1);
        if (m.wall_damage[t] != 0) {
            m.ground_sprite[t] = frame16(COLL_TILE_LAND3, (light ? 290 : 138) + (r & 7));
            return;
        }
        const int32_t rot = m.rotation;
        if ((f & TILE_WALL_PIECE) != 0) {
            int32_t base = -1;
            if (wall_top_test_even(m, t, y, 0)) base = (rot == 0 || rot == 4) ? 116 : 112;
            else if (wall_top_test_even(m, t, y, 2)) base = (rot == 0 || rot == 4) ? 112 : 116;
            if (base >= 0) {
                m.ground_sprite[t] = frame16(COLL_TILE_LAND3, base + (r & 3) + ((f & TILE_WALL_CORNER) != 0 ? 8 : 0));
                return;
            }
            int32_t k = 132;
            for (int32_t d = 1; d <= 7; d += 2)
                if (wall_top_test_odd(m, t, y, d)) {
                    // For d = 3 at rotation 2 this is 1 + 2 - 1 = 2, frame 130. mod8 comes first
                    // because the sum can be negative: d = 1 at rotation 6 gives -1, which becomes
                    // 7 and then 3.
                    k = 128 + mod8((d - 1) / 2 + 2 - rot / 2) % 4;
                    break;
                }
            m.ground_sprite[t] = frame16(COLL_TILE_LAND3, k);
            // Remembered in the tile's flags: if the piece later stands in a straight run, the
            // flag shifts its frame by 8. Nothing in this pass clears it.
            m.tile_flags[t] |= TILE_WALL_CORNER;
            return;
        }
        if ((f & TILE_STAIRS) != 0) {
            static constexpr int32_t LIGHT_STAIRS[4] = {299, 300, 301, 298};
            static constexpr int32_t STAIRS[4] = {134, 135, 136, 133};
            // Stairs turn toward the first higher stairs tile, tried on screen sides 0, 2, 4 and
            // 6. Without one, light stairs take frame 302 and the others turn to a higher plain
            // wall; if that fails too, the old ground stays.
            for (int32_t i = 0; i < 4; ++i)
                if (higher_neighbour_is_stairs(m, t, y, 2 * i)) {
                    m.ground_sprite[t] = frame16(COLL_TILE_LAND3, light ? LIGHT_STAIRS[i] : STAIRS[i]);
                    return;
                }
            if (light) {
                m.ground_sprite[t] = frame16(COLL_TILE_LAND3, 302);
                return;
            }
            for (int32_t i = 0; i < 4; ++i)
                if (higher_neighbour_is_plain_wall(m, t, y, 2 * i)) {
                    m.ground_sprite[t] = frame16(COLL_TILE_LAND3, STAIRS[i]);
                    return;
                }
            return;
        }
        if (light) m.ground_sprite[t] = frame16(COLL_TILE_LAND3, 290 + (r & 7));
        else m.ground_sprite[t] = frame16(COLL_TILE_LAND3, (m.slope_shade[t] < 4 ? 96 : 104) + (r & 7));
    }

    void wall_corner_test(int32_t t, int32_t y) {
        // The value 8 in owner is borrowed as a mark that a wall of the corner is damaged;
        // corner_edge reads it to shift its frames.
        m.owner[t] = static_cast<uint8_t>(m.owner[t] & ~8u);
        const uint8_t walls = flag_mask(m, t, y, TILE_WALL);
        const uint8_t mk =
            static_cast<uint8_t>(walls & ~flag_mask(m, t, y, TILE_WALL_LIGHT) & ~flag_mask(m, t, y, TILE_WALL_FIXED));
        int32_t corner = 0;
        // Exactly two adjoining sides must be wall. If the diagonal between them and the two next
        // to it are wall as well, no corner is filled: for 0x0a, sides 4 and 6, those are 5, 3 and
        // 7, mask 0x15.
        switch (mk & 0xaa) {
            case 0x0a: corner = (mk & 0x15) == 0x15 ? 0 : 2; break;
            case 0x28: corner = (mk & 0x54) == 0x54 ? 0 : 1; break;
            case 0x82: corner = (mk & 0x45) == 0x45 ? 0 : 3; break;
            case 0xa0: corner = (mk & 0x51) == 0x51 ? 0 : 4; break;
            default: break;
        }
        if (corner != 0 && flag_mask(m, t, y, TILE_STAIRS) != 0) corner = 0;
        if (corner == 0) return;
        // Diagonal and the two sides of each corner.
        static constexpr int32_t DIAG[5] = {0, 3, 5, 7, 1}, SIDE_A[5] = {0, 2, 6, 6, 2}, SIDE_B[5] = {0, 4, 4, 0, 0};
        const int32_t a = step(m, t, y, SIDE_A[corner]);
        const int32_t b = step(m, t, y, SIDE_B[corner]);
        const int32_t d = step(m, t, y, DIAG[corner]);
        const bool d_wall = (m.tile_flags[d] & TILE_WALL) != 0;
        const int32_t low = std::min({m.height[a], m.height[b], d_wall ? m.height[d] : m.height[b]});
        if (m.height[t] >= low) return;
        // On a corner tile the second layer holds this height, not a sprite number.
        m.layer2_sprite[t] = static_cast<int16_t>(low);
        if (m.wall_damage[a] != 0 || m.wall_damage[b] != 0 || (d_wall && m.wall_damage[d] != 0))
            m.owner[t] = static_cast<uint8_t>(m.owner[t] | 8);
        static constexpr uint16_t BITS[4] = {APPEARANCE_CORNER_1, APPEARANCE_CORNER_4, APPEARANCE_CORNER_2,
                                             APPEARANCE_CORNER_3};
        static constexpr int16_t EDGES[4] = {47, 46, 49, 48};
        // Corner 1 at rotation 0 gives 4 % 4 = 0, thus APPEARANCE_CORNER_1 and edge 47; each
        // quarter turn of the view moves the same corner one entry back, here to entry 3.
        const int32_t k = mod8(corner + 3 - m.rotation / 2) % 4;
        set_bits(t, BITS[k]);
        m.edge_sprite[t] = EDGES[k];
    }

    // --- Pass B ---
    void pass_b(int32_t t, int32_t /*x*/, int32_t y) {
        const uint32_t f = m.tile_flags[t];
        if ((f & TILE_WATER) != 0) {
            clear_bits(t, APPEARANCE_SIDE_PART);
            const int32_t b = step(m, t, y, m.rotation);
            // Only the neighbour at screen side 0 can raise a bank. Water there counts as height
            // 0, but rough blocking ground counts as 20 whatever its height, so it just passes the
            // test and takes the lowest bank frame.
            int32_t hb = m.height[b];
            if ((m.tile_flags[b] & TILE_WATER) != 0) hb = 0;
            if ((m.tile_flags[b] & TILE_ROUGH_BLOCKING) != 0) hb = 20;
            if (hb > 19) {
                m.ground_sprite[t] = frame16(COLL_TILE_SEA_NEW_01, hb <= 40 ? 1500 : (hb <= 90 ? 1506 : 1518));
                m.side_sprite[t] = frame16(COLL_TILE_CLIFFS, 0);
                set_bits(t, APPEARANCE_CORNER_1);
            }
            // Only land below height 20 makes a shore. textured marks the neighbours with the
            // water-ground texture, and water_d picks its frame set by whether the two masks are
            // equal.
            uint8_t land = 0, textured = 0;
            for (int32_t d = 0; d < 8; ++d) {
                const int32_t n = step(m, t, y, d);
                if (m.height[n] >= 20) continue;
                const uint32_t nf = m.tile_flags[n];
                if ((nf & (TILE_WATER | TILE_BORDER_MASK | TILE_RIVER)) == 0)
                    land = static_cast<uint8_t>(land | (0x80 >> d));
                if ((nf & (TILE_WATER | TILE_RIVER)) == 0 && (m.texture_kind[n] & TEXTURE_WATER_GROUND) != 0)
                    textured = static_cast<uint8_t>(textured | (0x80 >> d));
            }
            if (land != 0) {
                set_bits(t, APPEARANCE_CORNER_3);
                // search_distance is borrowed as storage until water_d reads it: land in the low
                // byte, textured in the next. This value is there only where APPEARANCE_CORNER_3
                // has been set.
                m.search_distance[t] = land + 256 * textured;
            }
            return;
        }
        if ((f & TILE_RIVER) != 0) {
            mark_river_edges(t, y);
            return;
        }
        if ((f & TILE_WALL_PIECE) != 0) {
            const int32_t fd = m.view_direction;
            const int32_t r = rnd(m, t);
            // Looks for a wall piece between two corner tiles; a later match overwrites an earlier
            // one. A piece that gets the corner bits passes for a corner tile itself when a
            // neighbour is tested after it, so the marks can run on along the sweep and depend on
            // its order.
            auto pair = [&](int32_t d1, int32_t d2) {
                const int32_t a = step(m, t, y, mod8(d1)), b = step(m, t, y, mod8(d2));
                auto ok = [&](int32_t n) {
                    return (m.tile_flags[n] & (TILE_WATER | TILE_RIVER)) == 0 &&
                           (m.appearance_bits[n] & APPEARANCE_CORNERS) != 0;
                };
                return ok(a) && ok(b);
            };
            if (pair(fd - 1, fd + 1))
                m.ground_sprite[t] = frame16(COLL_TILE_LAND3, (m.slope_shade[t] < 4 ? 96 : 104) + (r & 7));
            if (pair(fd + 1, fd + 3)) {
                m.ground_sprite[t] = frame16(COLL_TILE_LAND3, (y & 1) == 0 ? 312 : 311);
                set_bits(t, APPEARANCE_CORNERS);
            }
            if (pair(fd + 5, fd + 7)) {
                m.ground_sprite[t] = frame16(COLL_TILE_LAND3, (y & 1) == 0 ? 314 : 313);
                set_bits(t, APPEARANCE_CORNERS);
            }
            if (pair(fd + 3, fd + 5)) {
                m.ground_sprite[t] = frame16(COLL_TILE_LAND3, 303 + (y & 7));
                set_bits(t, APPEARANCE_CORNERS);
            }
        }
    }

    // River neighbours are compared by height; any other neighbour counts as level, so banks make
    // no drop. The join, run and directed bits survive, while the drop, rise and fall bits are
    // built anew.
    void mark_river_edges(int32_t t, int32_t y) {
        const int32_t h = m.height[t];
        int32_t v[8];
        int32_t lo = h, hi = h;
        const int32_t x = tile_x(t, y);
        for (int32_t d = 0; d < 8; ++d) {
            const int32_t nx = x + DIRECTION_STEPS[d].dx, ny = y + DIRECTION_STEPS[d].dy;
            const int32_t n = step(m, t, y, d);
            v[d] = (tile_exists(nx, ny) && (m.tile_flags[n] & TILE_RIVER) != 0) ? m.height[n] : h;
            lo = std::min(lo, v[d]);
            hi = std::max(hi, v[d]);
        }
        uint8_t k = static_cast<uint8_t>(m.texture_kind[t] & (RIVER_EDGE_JOIN | RIVER_EDGE_RUN | RIVER_EDGE_DIRECTED));
        if (lo < h) {
            const bool l = v[m.view_side_a] < h, r = v[m.view_side_b] < h;
            if (l && r) k |= RIVER_EDGE_BOTH_DROP;
            else if (r) k |= RIVER_EDGE_RIGHT_DROP;
            else if (l) k |= RIVER_EDGE_LEFT_DROP;
        } else if (hi > h) {
            // At height 20, a river neighbour at 36 makes a rise and one at 37 a fall.
            k |= hi > h + 16 ? RIVER_EDGE_FALL : RIVER_EDGE_RISE;
        }
        m.texture_kind[t] = k;
    }

    // --- Pass C ---
    void pass_c(int32_t t, int32_t /*x*/, int32_t y) {
        if ((m.tile_flags[t] & TILE_WATER) == 0 || (m.appearance_bits[t] & APPEARANCE_CORNER_1) != 0) return;
        // The ring next to the bank that pass_b marked. 0xe3 keeps directions 0, 1, 2, 6 and 7,
        // and a neighbour with both bits counts for nothing, so only tiles with the first bit
        // alone spread.
        const uint8_t first =
            neighbour_mask(m, t, y, [&](int32_t n) { return (m.appearance_bits[n] & APPEARANCE_CORNER_1) != 0; });
        const uint8_t second =
            neighbour_mask(m, t, y, [&](int32_t n) { return (m.appearance_bits[n] & APPEARANCE_CORNER_2) != 0; });
        if ((first & ~second & 0xe3) != 0) {
            m.ground_sprite[t] = frame16(COLL_TILE_SEA_NEW_01, 1488);
            m.side_sprite[t] = frame16(COLL_TILE_CLIFFS, 0);
            set_bits(t, APPEARANCE_CORNER_2);
        }
    }

    // --- Pass D ---
    void pass_d(int32_t t, int32_t x, int32_t y) {
        // One mark is used up per run, whatever branch follows, so a tile with a count of 2 is
        // drawn in two runs.
        --m.dirty_count[t];
        const uint32_t f = m.tile_flags[t];
        const int32_t r = rnd(m, t);
        const int32_t slope = m.slope_shade[t];
        if ((f & TILE_WATER) != 0) return water_d(t, y);
        if ((f & TILE_RIVER) != 0) return river_d(t, y);
        if ((f & TILE_FORD) != 0) return ford_d(t, y);
        if ((f & TILE_PITCH_DITCH) != 0) {
            clear_bits(t, APPEARANCE_DITCH_SHOWN);
            const int32_t e = find_pitch_ditch(m, t);
            const PitchDitch* p = e > 0 ? &m.pitch_ditches.entries[e] : nullptr;
            // A ditch below stage 2 is shown only to its own player and in the editor; for others
            // the tile must look like untouched ground, side included.
            const bool shown = p != nullptr && (p->stage > 1 || p->player == g_net_session.local_slot ||
                                                g_game_facts.game_mode == GAME_MODE_MAP_EDITOR);
            if (shown) {
                m.side_sprite[t] = cliff_side(t, x, y);
                set_bits(t, APPEARANCE_CLIFF);
                m.ground_sprite[t] = frame16(COLL_PITCH_DITCHES, p->seed & 7);
                set_bits(t, APPEARANCE_DITCH_SHOWN);
                if ((m.appearance_bits[t] & APPEARANCE_CORNER_2) != 0) corner_edge(t, x, y);
                return;
            }
            plain_ground(t, x, y);
            return closing_side(t, x, y);
        }
        if (m.building_id[t] != 0) {
            const Structure* s = building_on(m, t);
            const int32_t type = s != nullptr ? s->type : 0;
            if (type == BUILDING_GOODS_YARD)
                m.layer2_sprite[t] = frame16(COLL_TILE_WALLS, wall_body_frame(m, t, x, y) - 1);
            const int32_t c = analyse_cliff(m, t, x, y, cliff_frame);
            if (!is_siege_site_type(type) || c != 0) {
                m.side_sprite[t] = frame16(COLL_TILE_CLIFFS, cliff_frame - 1);
                set_bits(t, APPEARANCE_CLIFF);
            } else {
                m.side_sprite[t] = chevron(m.height[t], t);
            }
            // Another lord's killing pit stays hidden until it has sprung
            // (its state 1 sprung, 2 spent).
            const bool hidden_pit = type == BUILDING_KILLING_PIT && s != nullptr && s->work_state < 1 &&
                                    s->owner != g_net_session.local_slot &&
                                    g_game_facts.game_mode != GAME_MODE_MAP_EDITOR;
            if (hidden_pit || type == BUILDING_SIEGE_PLATFORM) {
                plain_ground(t, x, y);
                return closing_side(t, x, y);
            }
            // The origin tile writes the ground of the whole footprint; the
            // other cells end here.
            if (s != nullptr && s->tile == t) {
                draw_building_footprint(m.building_id[t]);
                closing_side(t, x, y);
            }
            return;
        }
        if ((f & TILE_FOOTPRINT_SOLID) != 0) return closing_side(t, x, y);
        if ((f & TILE_ROUGH_BLOCKING) != 0 && (f & TILE_WALL) == 0) {
            m.side_sprite[t] = cliff_side(t, x, y);
            set_bits(t, APPEARANCE_CLIFF);
            if (m.plant_id[t] >= ROCK_ID_BASE) {
                // A rock draws its own cells, from its anchor tile.
                const int32_t slot = m.plant_id[t] - ROCK_ID_BASE;
                if (slot >= 1 && slot < ROCK_SLOTS && g_vegetation.rocks[slot].status != 0 &&
                    g_vegetation.rocks[slot].tile == t)
                    stamp_rock_footprint(slot);
                return;
            }
            m.ground_sprite[t] = frame16(COLL_TILE_ROCKS8, slope * 8 + (r & 7));
            return closing_side(t, x, y);
        }
        if ((f & (TILE_STONE | TILE_ROUGH_OPEN | TILE_IRON)) != 0) {
            m.side_sprite[t] = cliff_side(t, x, y);
            set_bits(t, APPEARANCE_CLIFF);
            int32_t k;
            if ((f & TILE_STONE) != 0) k = (slope < 6 ? 64 : 80) + (r & 15);
            else if ((f & TILE_ROUGH_OPEN) != 0) k = (slope < 6 ? 32 : 48) + (r & 15);
            else k = 238 + (r & 15);
            m.ground_sprite[t] = frame16(COLL_TILE_LAND3, k);
            return closing_side(t, x, y);
        }
        if ((f & TILE_PITCH_GROUND) != 0) {
            m.side_sprite[t] = frame16(COLL_TILE_CLIFFS, 0);
            const int32_t k = r & 7;
            m.ground_sprite[t] = frame16(COLL_TILE_LAND_MACROS, 1064 + 16 * k);
            static constexpr int32_t MASKS[8] = {511, 511, 127, 127, 255, 255, 127, 127};
            // Position is mixed in, so two tiles side by side in a row differ even with equal
            // random values; the mask bounds the result to 127, 255 or 511 by variant. With random
            // value 10, k is 2, the frame 1096 and the limit 127.
            m.layer2_sprite[t] = static_cast<int16_t>((r + m.pass_cursor[0] + y) & MASKS[k]);
            return closing_side(t, x, y);
        }
        if ((f & TILE_MOAT) != 0) {
            moat_d(t, y);
            if ((m.appearance_bits[t] & APPEARANCE_CORNER_2) != 0) corner_edge(t, x, y);
            return closing_side(t, x, y);
        }
        if ((f & (TILE_FIELDS | TILE_WALL)) == 0) {
            if ((m.appearance_bits[t] & APPEARANCE_CORNER_2) != 0) {
                corner_edge(t, x, y);
                plain_ground(t, x, y);
            } else if (!is_ruin(m, t)) {
                plain_ground(t, x, y);
            }
        }
        closing_side(t, x, y);
    }

    // The side under a wall or solid footprint follows the base height, where plain_ground follows
    // the tile's height. Other tiles are left alone, so branches of pass_d may call it at their
    // end without asking.
    void closing_side(int32_t t, int32_t x, int32_t y) {
        if ((m.tile_flags[t] & (TILE_WALL | TILE_FOOTPRINT_SOLID)) == 0) return;
        const int32_t B = m.base_height[t];
        const int32_t c = analyse_cliff(m, t, x, y, cliff_frame);
        if (B < 136 && c == 0 && (m.texture_kind[t] & TEXTURE_WORN) == 0) {
            m.side_sprite[t] = chevron(B, t);
        } else {
            m.side_sprite[t] = frame16(COLL_TILE_CLIFFS, cliff_frame - 1);
            set_bits(t, APPEARANCE_CLIFF);
        }
    }

    // Finishes the edge picture that wall_corner_test began. Adding to edge_sprite does not pile
    // up over runs, because pass_a writes the start number anew whenever it sets
    // APPEARANCE_CORNER_2.
    void corner_edge(int32_t t, int32_t x, int32_t y) {
        const int32_t rot = m.rotation;
        const int32_t a = (m.owner[t] & 8) != 0 ? 45 : 0;
        const int32_t p = (x ^ y) & 1;
        // P and Q tell whether a corner of the same kind lies next in the diagonal line on either
        // side: none keeps the single picture, one gives an end piece, two a middle piece, one of
        // eight by row. At rotation 0, row 10, with a damaged wall, that is 62 - 2 + 45 = 105.
        const bool P = (m.appearance_bits[step(m, t, y, mod8(5 - rot))] & APPEARANCE_CORNER_2) != 0;
        const bool Q = (m.appearance_bits[step(m, t, y, mod8(1 - rot))] & APPEARANCE_CORNER_2) != 0;
        int32_t e = m.edge_sprite[t];
        const bool even_pair = rot == 0 || rot == 4;
        if (!P && !Q) e += p;
        else if (P && !Q) e = (even_pair ? 53 : 51) + p + a;
        else if (!P && Q) e = (even_pair ? 51 : 53) + p + a;
        else e = (rot == 0 || rot == 6) ? 62 - (y & 7) + a : 55 + (y & 7) + a;
        static constexpr uint8_t PAIRS[4] = {0x82, 0xa0, 0x28, 0x0a};
        const uint8_t pm = PAIRS[(rot / 2) & 3];
        // Wall pieces on both walls of the corner move the frame on by 14. The pair turns with the
        // view; 0x82 means sides 0 and 6 at rotation 0.
        if ((flag_mask(m, t, y, TILE_WALL_PIECE) & pm) == pm) e += 14;
        m.edge_sprite[t] = static_cast<int16_t>(e);
    }

    // Draws the side, then the ground from the first rule that fits. Height below 8 is tested
    // before the textured flag, so very low textured tiles get a finished frame here, while higher
    // ones get 0 and wait for update_terrain_textures.
    void plain_ground(int32_t t, int32_t x, int32_t y) {
        const int32_t h = m.height[t];
        const int32_t r = rnd(m, t);
        const int32_t slope = m.slope_shade[t];
        const int32_t c = analyse_cliff(m, t, x, y, cliff_frame);
        bool stony;
        if (h < 136 && c == 0) {
            m.side_sprite[t] = chevron(h, t);
            stony = back_neighbour_drops(m, t, y) != 0;
        } else {
            m.side_sprite[t] = frame16(COLL_TILE_CLIFFS, cliff_frame - 1);
            set_bits(t, APPEARANCE_CLIFF);
            stony = true;
        }
        const uint8_t k = m.texture_kind[t];
        const int32_t band = band_of(h) * 32;
        int16_t g;
        if ((k & TEXTURE_WATER_GROUND) != 0) {
            g = 0;
        } else if (h < 8) {
            g = (k & TEXTURE_WORN) != 0 ? frame16(COLL_TILE_LAND_MACROS, 180 + (r & 7))
                                        : frame16(COLL_TILE_LAND8, slope * 4 + (r & 3));
        } else if ((k & TEXTURE_SCORCHED) != 0) {
            g = frame16(COLL_TILE_LAND_AND_STONES, slope * 8 + (r & 7));
        } else if ((m.tile_flags[t] & TILE_TEXTURED) != 0) {
            g = 0;
        } else if ((k & TEXTURE_WORN) != 0) {
            // Shades up to 2 are flat and pick one of eight. Shade 3 gives s = 1: below height 31
            // that is 152 + 4 plus 0 to 3.
            const int32_t s = std::clamp(slope - 2, 0, 4);
            const int32_t bi = h < 31 ? 0 : (h < 111 ? 1 : (h < 141 ? 2 : 3));
            static constexpr int32_t FLAT[4] = {180, 1220, 1372, 1524}, STEEP[4] = {152, 1192, 1344, 1496};
            g = s == 0 ? frame16(COLL_TILE_LAND_MACROS, FLAT[bi] + (r & 7))
                       : frame16(COLL_TILE_LAND_MACROS, STEEP[bi] + (r & 3) + 4 * s);
        } else if (h < 136) {
            const int32_t coll = ((k & TEXTURE_STONY) != 0 || stony) ? COLL_TILE_LAND_AND_STONES : COLL_TILE_LAND8;
            // Height 100 is band 11; with shade 4 and random value 1 the frame is 352 + 16 + 1 =
            // 369.
            g = frame16(coll, band + slope * 4 + (r & 3));
        } else {
            g = frame16(COLL_TILE_LAND3, r & 15);
        }
        m.ground_sprite[t] = g;
    }

    // --- Water, river, ford and moat in pass D ---
    bool any_orthogonal(int32_t t, int32_t y, uint32_t flags) {
        return orthogonal_mask(m, t, y, [&](int32_t n) { return (m.tile_flags[n] & flags) != 0; }) != 0;
    }

    void water_d(int32_t t, int32_t y) {
        const int32_t r = rnd(m, t);
        m.texture_kind[t] = static_cast<uint8_t>(m.texture_kind[t] & ~RIVER_EDGE_JOIN);
        if (any_orthogonal(t, y, TILE_RIVER)) {
            m.ground_sprite[t] = frame16(COLL_TILE_SEA8, 764);
            m.texture_kind[t] = static_cast<uint8_t>(m.texture_kind[t] | RIVER_EDGE_JOIN);
            return;
        }
        if ((m.appearance_bits[t] & (APPEARANCE_CORNER_1 | APPEARANCE_CORNER_2)) == 0) {
            const uint8_t second =
                neighbour_mask(m, t, y, [&](int32_t n) { return (m.appearance_bits[n] & APPEARANCE_CORNER_2) != 0; });
            const uint8_t first =
                neighbour_mask(m, t, y, [&](int32_t n) { return (m.appearance_bits[n] & APPEARANCE_CORNER_1) != 0; });
            // The third ring spreads from tiles with the second bit alone and sets both bits, a
            // state that neither ring test accepts, so the rings stop here.
            if ((second & ~first & 0xe3) != 0) {
                m.ground_sprite[t] = frame16(COLL_TILE_SEA_NEW_01, 1476);
                m.side_sprite[t] = frame16(COLL_TILE_CLIFFS, 0);
                set_bits(t, (APPEARANCE_CORNER_1 | APPEARANCE_CORNER_2));
            }
        }
        if (m.slope_shade[t] > 2) clear_bits(t, (APPEARANCE_CORNER_1 | APPEARANCE_CORNER_2));
        // Each slope step past 2 has its own 246 frames: 0 to 7 open water, 8 to 41 the ring
        // beyond the shore, from 42 the shore itself.
        const int32_t band = std::max(m.slope_shade[t] - 2, 0);
        if ((m.appearance_bits[t] & (APPEARANCE_CORNER_1 | APPEARANCE_CORNER_2)) == 0) {
            int32_t g = 1, f = 32;
            if ((m.appearance_bits[t] & APPEARANCE_CORNER_3) != 0) {
                const int32_t lo = m.search_distance[t] & 0xff, hi = (m.search_distance[t] >> 8) & 0xff;
                shore_shape(to_screen(m, static_cast<uint8_t>(lo)), g, f);
                // Land at screen side 0 alone, mask 0x80, gives g = 4 and f = 0; random value 6,
                // unequal masks and no slope make 0 + 2 + 102 + 42 = 146.
                m.ground_sprite[t] = frame16(COLL_TILE_SEA_NEW_01, f + r % g + (lo == hi ? 0 : 102) + 42 + 246 * band);
            } else {
                const uint8_t mk = neighbour_mask(
                    m, t, y, [&](int32_t n) { return (m.appearance_bits[n] & APPEARANCE_CORNER_3) != 0; });
                if (mk != 0) {
                    shore_shape(to_screen(m, mk), g, f);
                    m.ground_sprite[t] = frame16(COLL_TILE_SEA_NEW_01, f + r % g + 8 + 246 * band);
                    // The shore tests do not ask neighbours for this bit, so the ring does not
                    // spread; it keeps the open-water frame below from replacing this one.
                    set_bits(t, APPEARANCE_CORNER_4);
                }
            }
        }
        if ((m.appearance_bits[t] & APPEARANCE_CORNERS) == 0) {
            m.ground_sprite[t] = frame16(COLL_TILE_SEA_NEW_01, (r & 7) + 246 * band);
            m.side_sprite[t] = frame16(COLL_TILE_CLIFFS, 0);
        }
    }

    // The open sides: the orthogonal mask of the test inverted and held to
    // 0xaa, else the open diagonals; turned to the screen.
    uint8_t open_sides(int32_t t, int32_t y, uint32_t flags) {
        auto test = [&](int32_t n) { return (m.tile_flags[n] & flags) != 0; };
        uint8_t mk = static_cast<uint8_t>(~orthogonal_mask(m, t, y, test) & 0xaa);
        if (mk == 0) mk = static_cast<uint8_t>(~neighbour_mask(m, t, y, test) & 0x55);
        return to_screen(m, mk);
    }

    // Overwrites the ground only for masks in the edge table, so callers put down the plain frame
    // first. A moat with mask 0x80, shade 2 and random value 3 gets 268 + 8 + 3 = 279.
    void edge_frames(int32_t t, uint8_t mk, int32_t edge_base, int32_t four, int32_t five, int32_t six) {
        const int32_t slope = m.slope_shade[t], r = rnd(m, t);
        const int32_t i = edge_entry(mk);
        if (i < 0) return;
        static constexpr int32_t OFFSETS[4] = {0, 1, 2, 3};
        if (i < 4) m.ground_sprite[t] = frame16(COLL_TILE_SEA8, edge_base + slope * 4 + OFFSETS[i]);
        else if (i == 4) m.ground_sprite[t] = frame16(COLL_TILE_SEA8, four + slope * 4 + (r & 3));
        else if (i == 5) m.ground_sprite[t] = frame16(COLL_TILE_SEA8, five + slope * 4 + (r & 3));
        else m.ground_sprite[t] = frame16(COLL_TILE_SEA8, six + slope);
    }

    void river_d(int32_t t, int32_t y) {
        const int32_t r = rnd(m, t);
        const int32_t slope = m.slope_shade[t];
        uint8_t k = static_cast<uint8_t>(m.texture_kind[t] & ~RIVER_EDGE_JOIN);
        if (any_orthogonal(t, y, TILE_WATER)) {
            k |= RIVER_EDGE_JOIN;
            if ((k & RIVER_EDGE_DIRECTED) != 0) {
                k = static_cast<uint8_t>(k & ~RIVER_EDGE_DIRECTED);
                m.layer2_sprite[t] = static_cast<int16_t>(r & 7);
            }
        }
        m.texture_kind[t] = k;
        const uint8_t mk = open_sides(t, y, TILE_WATER | TILE_BORDER_MASK | TILE_RIVER);
        if (m.texture_kind[t] == 0) {
            // Rise: a higher river neighbour that falls toward this tile.
            const int32_t x = tile_x(t, y);
            for (int32_t d = 0; d < 8; ++d) {
                const int32_t n = step(m, t, y, d);
                if (!tile_exists(x + DIRECTION_STEPS[d].dx, y + DIRECTION_STEPS[d].dy)) continue;
                if ((m.tile_flags[n] & TILE_RIVER) != 0 &&
                    (m.texture_kind[n] & (RIVER_EDGE_RUN | RIVER_EDGE_FALL)) != 0 && m.height[n] >= m.height[t]) {
                    m.texture_kind[t] = RIVER_EDGE_RISE;
                    break;
                }
            }
        }
        const uint8_t kind = m.texture_kind[t];
        if (kind == 0) {
            m.ground_sprite[t] = frame16(COLL_TILE_SEA8, 532 + slope * 4 + (r & 3));
            const bool ford = any_orthogonal(t, y, TILE_FORD);
            const int32_t i = edge_entry(mk);
            // Beside a ford, two adjoining open sides use the group at 732; any other edge shape
            // keeps the plain frame there instead of a bank.
            if (i >= 0 && i < 4) m.ground_sprite[t] = frame16(COLL_TILE_SEA8, (ford ? 732 : 564) + slope * 4 + i);
            else if (i >= 4 && !ford) edge_frames(t, mk, 564, 596, 628, 660);
        }
        if ((kind & RIVER_EDGE_DIRECTED) != 0) {
            // Read as unsigned: the direction is bits 5 to 9 of the second
            // layer, turned by the view; unturned, it is taken as it is.
            const int32_t l2 = static_cast<uint16_t>(m.layer2_sprite[t]);
            const int32_t d = (l2 >> 5) & 31;
            // With l2 = 72, d is 2 and bit 3 is set; at rotation 2 the frame is 908 + 64 + 0 =
            // 972.
            const int32_t turned = m.rotation == 0 ? d : mod8(d - m.rotation);
            m.ground_sprite[t] = frame16(COLL_TILE_SEA8, 908 + 64 * ((l2 >> 3) & 1) + 8 * turned);
        }
        if ((kind & (RIVER_EDGE_RUN | RIVER_EDGE_FALL)) != 0) {
            m.ground_sprite[t] = frame16(COLL_TILE_SEA8, 764);
        } else if ((kind & (RIVER_EDGE_RISE | RIVER_EDGE_JOIN)) != 0) {
            directed_frame(t, y);
        } else if ((kind & 1) != 0) {
            m.ground_sprite[t] = frame16(COLL_TILE_SEA8, 1036);
        } else if ((kind & 2) != 0) {
            m.ground_sprite[t] = frame16(COLL_TILE_SEA8, 1044);
        } else if ((kind & 4) != 0) {
            m.ground_sprite[t] = frame16(COLL_TILE_SEA8, 1052);
        }
    }

    // Picks one of eight directed pictures. u points away from the neighbours found: one at E
    // alone gives 6, N and E together 5. Water, runs and falls are asked first, higher river tiles
    // only when there are none.
    void directed_frame(int32_t t, int32_t y) {
        const int32_t r = rnd(m, t);
        uint8_t c = neighbour_mask(m, t, y, [&](int32_t n) {
            return (m.tile_flags[n] & TILE_WATER) != 0 || (m.texture_kind[n] & (RIVER_EDGE_RUN | RIVER_EDGE_FALL)) != 0;
        });
        const bool higher = c == 0;
        if (higher)
            c = neighbour_mask(
                m, t, y, [&](int32_t n) { return (m.tile_flags[n] & TILE_RIVER) != 0 && m.height[n] > m.height[t]; });
        const bool N = c & 0x80, NE = c & 0x40, E = c & 0x20, SE = c & 0x10, S = c & 0x08, SW = c & 0x04, W = c & 0x02,
                   NW = c & 0x01;
        int32_t u = -1;
        if (N) u = E ? 5 : (W ? 3 : 4);
        else if (E) u = S ? 7 : 6;
        else if (S) u = W ? 1 : 0;
        else if (W) u = 2;
        else if (NE && NW) u = 4;
        else if (NE && SE) u = 6;
        else if (SE && SW) u = 0;
        else if (SW && NW) u = 2;
        else if (!higher) {
            // Here only a lone diagonal decides; opposite ones, such as NE with SW, leave u at -1
            // and the tile plain. For higher river tiles the same mix takes the first in order,
            // NE.
            if (c == 0x40) u = 5;
            else if (c == 0x01) u = 3;
            else if (c == 0x04) u = 1;
            else if (c == 0x10) u = 7;
        } else {
            if (NE) u = 5;
            else if (NW) u = 3;
            else if (SW) u = 1;
            else if (SE) u = 7;
        }
        if (u >= 0) {
            m.ground_sprite[t] = frame16(COLL_TILE_SEA8, 780 + 16 * mod8(u - m.rotation));
        } else {
            m.ground_sprite[t] = frame16(COLL_TILE_SEA8, 532 + m.slope_shade[t] * 4 + (r & 3));
            m.texture_kind[t] = static_cast<uint8_t>(m.texture_kind[t] & ~RIVER_EDGE_RISE);
        }
    }

    void ford_d(int32_t t, int32_t y) {
        const int32_t r = rnd(m, t);
        const uint8_t mk = open_sides(t, y, TILE_RIVER | TILE_FORD);
        m.ground_sprite[t] = frame16(COLL_TILE_SEA8, 668 + m.slope_shade[t] * 8 + (r & 7));
        edge_frames(t, mk, 564, 596, 628, 660);
    }

    void moat_d(int32_t t, int32_t y) {
        const int32_t r = rnd(m, t);
        auto moat_like = [&](int32_t n) {
            if ((m.tile_flags[n] & TILE_MOAT) != 0) return true;
            // A building of type 49 counts as moat while find_moat_tile knows the tile, so the
            // moat beside it draws no bank there.
            return building_type_on(m, n) == 49 && find_moat_tile(m, n) != 0;
        };
        uint8_t mk = static_cast<uint8_t>(~orthogonal_mask(m, t, y, moat_like) & 0xaa);
        if (mk == 0) mk = static_cast<uint8_t>(~neighbour_mask(m, t, y, moat_like) & 0x55);
        mk = to_screen(m, mk);
        m.ground_sprite[t] = frame16(COLL_TILE_SEA8, 204 + m.slope_shade[t] * 4 + (r & 3));
        edge_frames(t, mk, 236, 268, 300, 332);
    }
};

}  // namespace

void update_tile_appearance(WorldMap& m) {
    // Requests are counted and a call uses up one; with none pending the tiles keep their pictures
    // and dirty marks.
    if (m.pass_requests[PASS_APPEARANCE] <= 0) return;
    --m.pass_requests[PASS_APPEARANCE];
    AppearancePass(m).run();
}

int32_t has_lower_neighbour(const WorldMap& m, int32_t t, int32_t x, int32_t y) {
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t nx = x + DIRECTION_STEPS[d].dx, ny = y + DIRECTION_STEPS[d].dy;
        if (!tile_exists(nx, ny)) continue;
        if (m.height[tile_at(nx, ny)] < m.height[t]) return 1;
    }
    return 0;
}

// c says which neighbours lie more than 20 lower with a top below 136: 1 for the right, all three,
// or the front alone; 2 for the left without the right; 3 for both sides but not the front. 4
// means no such drop with both side tops at 136 or more, 0 neither. From top 100 a neighbour at 79
// is low, one at 80 is not.
int32_t analyse_cliff(const WorldMap& m, int32_t t, int32_t x, int32_t y, int32_t& cliff_frame) {
    const int32_t T = cliff_top(m, t);
    const int32_t R = step(m, t, y, m.view_side_b), L = step(m, t, y, m.view_side_a),
                  F = step(m, t, y, m.view_direction);
    auto low = [&](int32_t n) { return cliff_top(m, n) + 20 < T && cliff_top(m, n) < 136; };
    int32_t c;
    if (low(R)) c = (low(L) && !low(F)) ? 3 : 1;
    else if (low(L)) c = 2;
    else if (cliff_top(m, R) < 136 || cliff_top(m, L) < 136) c = cliff_top(m, F) + 20 < T ? 1 : 0;
    else c = 4;
    const int32_t x16 = x & 15, y16 = y & 15, r = static_cast<uint16_t>(m.tile_random[t]);
    int32_t f;
    // Without a drop there is no line to follow and the frame is random. Cliffs use the coordinate
    // along the edge modulo 16, so neighbouring tiles show adjoining parts of one picture: at
    // rotation 0 and c = 1, x = 5 gives 12 and x = 6 gives 11.
    if (c == 0 || c == 4) {
        f = (r & 31) + 1;
    } else {
        switch (m.rotation) {
            case 2: f = c == 1 ? 17 - y16 : (c == 2 ? x16 + 16 : y16 + 16); break;
            case 4: f = c == 1 ? x16 + 2 : y16 + 16; break;
            case 6: f = c == 1 ? y16 + 2 : 31 - x16; break;
            default: f = c == 1 ? 17 - x16 : 31 - y16; break;
        }
    }
    // A random pick of 32 lies outside 1 to 31 and becomes 1. Callers subtract 1 before use.
    cliff_frame = f > 31 || f < 1 ? 1 : f;
    return c;
}

int32_t back_neighbour_drops(const WorldMap& m, int32_t t, int32_t y) {
    const int32_t n = step(m, t, y, mod8(m.view_direction + 4));
    return m.height[n] + 20 < m.height[t] ? 1 : 0;
}

// Counted from 1. Inside a straight run the coordinate along it chooses the frame, so the
// stonework goes on from tile to tile and repeats after 16. At rotation 0, x = 3 gives 17 - 3 = 14
// and x = 15 gives 2. The x axis is tried first, so it wins at a crossing.
int32_t wall_body_frame(const WorldMap& m, int32_t t, int32_t x, int32_t y) {
    const int32_t x16 = x & 15, y16 = y & 15;
    const int32_t rot = m.rotation;
    if (wall_step_test(m, t, y, 2)) {
        switch (rot) {
            case 2: return x16 == 0 ? 1 : x16 + 17;
            case 4: return x16 == 0 ? 2 : x16 + 2;
            case 6: return x16 == 15 ? 1 : 32 - x16;
            default: return x16 == 15 ? 2 : 17 - x16;
        }
    }
    if (wall_step_test(m, t, y, 0)) {
        switch (rot) {
            case 2: return y16 == 15 ? 2 : 17 - y16;
            case 4: return y16 == 0 ? 1 : y16 + 17;
            case 6: return y16 == 0 ? 2 : y16 + 2;
            default: return y16 == 15 ? 1 : 32 - y16;
        }
    }
    if (wall_toward_view(m, t, y, 2)) return 48;
    if (wall_toward_view(m, t, y, 4)) return 63;
    return 33;
}

// Off the map and on edge tiles the answer is 0, as if no wall were near. Otherwise the row and
// tile of the pass cursor are moved, but not its column, which is why the map cannot be const.
uint8_t wall_neighbour_mask(WorldMap& m, int32_t x, int32_t y) {
    const int32_t t = tile_at(x, y);
    if (t < 0 || is_edge(m, t, y)) return 0;
    m.pass_cursor[1] = y;
    m.pass_cursor[2] = t;
    return flag_mask(m, t, y, TILE_WALL | TILE_FOOTPRINT_SOLID);
}

}  // namespace vk
