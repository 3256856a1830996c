/*
 * Works out what relief does to the look of a tile, and how high things stand on it.
 * update_tile_faces uses up a pending request, scans the changed rows and hands dirty tiles to
 * update_faces_of_tile, which stores the visible face height, the open-top and covered-side bits
 * and the textured flag. compute_slope_shade stores a shade found by walking over nearby heights.
 * The remaining functions are read-only height queries that combine ground, building, wall and
 * rock, and some of them also ask whether a player may use the spot.
 */
#include "world/tile_faces.h"

#include "world/map_pass_support.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"

#include <algorithm>

namespace vk {

using namespace passes;

int32_t& map_faces_changed = g_world_map.faces_changed;

namespace {

constexpr uint32_t FOOTPRINT = TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID;

// The footprint flag alone does not block: the building type must also have its value 264 set.
bool footprint_blocks(const WorldMap& m, int32_t n) {
    return (m.tile_flags[n] & FOOTPRINT) != 0 && type_value_264(building_type_on(m, n));
}

// Recomputes one dirty tile of row y (steps 3 to 9 of the pass).
void update_faces_of_tile(WorldMap& m, int32_t t, int32_t y) {
    // The flags are copied once; the textured flag is written back from this copy, and all later
    // tests on the tile use it.
    const uint32_t f = m.tile_flags[t];
    const int32_t h = m.height[t];
    // The stored height is an index into displayed_height. Faces and hiding compare displayed
    // values, while the texture rule compares stored ones.
    const int32_t D = m.displayed_height[h];
    // One pass takes one off the count, so a tile marked 2 is recomputed in two passes. The caller
    // has already skipped zero counts.
    --m.dirty_count[t];
    // Both results are reset before the early returns below, so a tile at height 0 ends with no
    // face.
    m.side_height[t] = 0;
    m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] & ~APPEARANCE_OPEN_TOP);

    // Texture flag: a first guess by height and kind, then the first
    // neighbour that decides.
    const uint8_t kind = m.texture_kind[t];
    bool textured;
    if (h == 0) textured = ((f & TILE_RIVER) == 0 && (kind & TEXTURE_WATER_GROUND) != 0) || (f & TILE_MOAT) != 0;
    else if (h <= 8) textured = true;
    else textured = (kind & (TEXTURE_WORN | TEXTURE_PLATEAU | TEXTURE_HIGH_PLATEAU)) != 0;
    // The order of directions matters, because the first deciding neighbour ends the search. Above
    // height 8 a differing neighbour clears the flag (12 beside 11); from 1 to 8 only a neighbour
    // at 0 does, so 5 beside 3 stays textured. A plant area on water ground keeps the first guess
    // and still stops the search.
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t n = step(m, t, y, d);
        const int32_t nh = m.height[n];
        if (nh != h && (h > 8 || nh == 0)) {
            textured = false;
            break;
        }
        if ((m.tile_flags[n] & TILE_PLANT_AREA) != 0) {
            if ((m.texture_kind[n] & TEXTURE_WATER_GROUND) == 0) textured = false;
            break;
        }
    }
    if (textured) m.tile_flags[t] = f | TILE_TEXTURED;
    else m.tile_flags[t] = f & ~TILE_TEXTURED;

    const int32_t own_type = building_type_on(m, t);
    // Set ahead of the early returns, so a drawbridge at height 0 or behind higher ground keeps
    // its open top.
    if (own_type == BUILDING_DRAWBRIDGE)
        m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] | APPEARANCE_OPEN_TOP);

    // Hidden behind higher ground toward the viewer.
    {
        int32_t u = t, uy = y;
        // Each tile nearer the viewer needs 16 more displayed height to cover this one. With D =
        // 10, the second tile hides it from 42 upwards, since 42 - 32 = 10. The value 255 marks
        // the tile as hidden, and nothing more is worked out for it.
        for (int32_t k = 1; k <= 8; ++k) {
            u = step(m, u, uy, m.view_direction);
            uy += m.view_row_step;
            if (is_edge(m, u, uy)) break;
            if (D <= m.displayed_height[m.height[u]] - 16 * k) {
                m.side_height[t] = 255;
                return;
            }
        }
    }
    if (h == 0) return;

    // Open top: nothing on or beside the tile forbids flat decorations.
    bool blocked = (f & (TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID | TILE_PLANT_AREA | TILE_FIELD_WHEAT |
                         TILE_FIELD_HOPS | TILE_WALL_PIECE | TILE_STAIRS)) != 0;
    uint16_t bits = m.appearance_bits[t];
    if (!blocked) bits |= APPEARANCE_OPEN_TOP;
    // A crop field beside the tile blocks it too, but only if it is met before a neighbour that
    // ends the loop.
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t n = step(m, t, y, d);
        const uint32_t nf = m.tile_flags[n];
        if ((m.height[n] != h && h > 8) || (nf & TILE_PLANT_AREA) != 0) {
            // Something rises over the tile: its top is closed, while the
            // front and sides below still decide for themselves.
            bits &= static_cast<uint16_t>(~APPEARANCE_OPEN_TOP);
            break;
        }
        if ((nf & (TILE_FIELD_WHEAT | TILE_FIELD_HOPS)) != 0) blocked = true;
    }
    bits &= static_cast<uint16_t>(~APPEARANCE_SIDE_PART);

    // The front tile and the two front sides.
    const bool wall = (f & TILE_WALL) != 0;
    // These three neighbours follow the view direction, so turning the map changes which tiles
    // count as front and sides.
    const int32_t F = step(m, t, y, m.view_direction);
    const int32_t fy = y + m.view_row_step;
    const int32_t SA = step(m, t, y, m.view_side_a);
    const int32_t SB = step(m, t, y, m.view_side_b);
    const int32_t dF = m.displayed_height[m.height[F]];
    const int32_t dA = m.displayed_height[m.height[SA]];
    const int32_t dB = m.displayed_height[m.height[SB]];
    const int32_t low = std::min({250, dF, dA, dB});
    // -1 means that the front tile is on the edge and there is no tile beyond it to test.
    const int32_t beyond = is_edge(m, F, fy) ? -1 : step(m, F, fy, m.view_direction);

    // A rise of up to 2 is tolerated: with D = 20, a front tile at 22 leaves the top open and one
    // at 23 blocks it.
    if (dF > D + 2) blocked = true;
    // Walls are blocked only by tall castle types, or by type 10 directly in front; other tiles go
    // by the footprint test.
    if (wall) {
        const int32_t ft = building_type_on(m, F);
        if (is_tall_castle_type(ft) || ft == 10) blocked = true;
        if (beyond >= 0 && is_tall_castle_type(building_type_on(m, beyond))) blocked = true;
    } else {
        if (footprint_blocks(m, F)) blocked = true;
        if (beyond >= 0 && footprint_blocks(m, beyond)) blocked = true;
    }

    const bool sb_not_lower = dB >= D;
    // Starts from `blocked`, so whatever blocks the front also counts here. Side tests add to it
    // and never remove a block.
    bool side_blocked = dB > D + 2 ? true : blocked;
    if (wall) {
        const int32_t bt = building_type_on(m, SB);
        if (is_tall_castle_type(bt) || bt == 10) side_blocked = true;
    } else if (footprint_blocks(m, SB)) {
        side_blocked = true;
    }

    const bool sa_not_lower = dA >= D;
    if (dA > D + 2) side_blocked = true;
    const int32_t at = building_type_on(m, SA);
    // Each branch writes the open-top bit, so this chain has the last word over the value left by
    // the steps above. The order matters: a solid cell of BUILDING_TOWER_1 is opened even when
    // side_blocked is set, unless the first case applies.
    if (wall && at == 10) {
        bits &= static_cast<uint16_t>(~APPEARANCE_OPEN_TOP);
    } else if ((f & TILE_FOOTPRINT_SOLID) != 0 && own_type == BUILDING_TOWER_1) {
        bits |= APPEARANCE_OPEN_TOP;
    } else if (!wall && (f & TILE_FOOTPRINT_SOLID) == 0 && footprint_blocks(m, SA)) {
        bits &= static_cast<uint16_t>(~APPEARANCE_OPEN_TOP);
    } else {
        if (wall && is_tall_castle_type(at)) side_blocked = true;
        if (side_blocked) bits &= static_cast<uint16_t>(~APPEARANCE_OPEN_TOP);
        else bits |= APPEARANCE_OPEN_TOP;
    }

    // With D = 40 and neighbours F = 24, SA = 40, SB = 30, the lowest is 24, so the face is 16
    // high. SA is not lower and marks side A as covered; SB is lower and leaves side B unmarked.
    // Water tiles get the face height but no covered marks.
    if (low < D) {
        // The face shows down to the lowest of the three front tiles; 255
        // stays the hidden mark.
        m.side_height[t] = static_cast<uint8_t>(std::min(D - low, 254));
        if ((f & TILE_WATER) == 0) {
            if (sb_not_lower) bits |= APPEARANCE_COVERED_SIDE_B;
            if (sa_not_lower) bits |= APPEARANCE_COVERED_SIDE_A;
        }
    }
    m.appearance_bits[t] = bits;
}

}  // namespace

void update_tile_faces(WorldMap& m) {
    if (m.pass_requests[PASS_SIDE_FACES] == 0) return;
    // The request is cleared whole, however large it was, and the changed mark is set even if no
    // tile turns out dirty.
    m.pass_requests[PASS_SIDE_FACES] = 0;
    map_faces_changed = 1;
    const TileSearcher& s = g_tile_searcher;
    const int32_t first = std::max(s.changed_rows[0], 0);
    const int32_t last = s.changed_rows[1];
    // The last changed row is included, and both ends are held within the map.
    for (int32_t y = first; y < MAP_ROWS && y <= last; ++y) {
        const int32_t begin = ROW_TABLE[static_cast<size_t>(y)].first_tile;
        const int32_t end = begin + map_row_length(y);
        for (int32_t t = begin; t < end; ++t) {
            // Edge tiles keep their dirty count. Skipping them matters because
            // update_faces_of_tile steps to all eight neighbours without an edge test.
            if (m.dirty_count[t] == 0 || is_edge(m, t, y)) continue;
            update_faces_of_tile(m, t, y);
        }
    }
}

// A pitch ditch counts as 4 higher than its ground.
int32_t effective_height(const WorldMap& m, int32_t t) {
    return m.height[t] + ((m.tile_flags[t] & TILE_PITCH_DITCH) != 0 ? 4 : 0);
}

namespace {

// The height a walk of the slope shade sees on a tile.
struct RaisedHeight {
    const WorldMap& m;
    // Height of the tile looked at before, without its plants. A building whose type has value 154
    // takes this height, so it adds no step of its own to a walk. Results therefore depend on the
    // order of calls.
    int32_t last = 0;
    int32_t of(int32_t u, bool plants = true) {
        const uint32_t f = m.tile_flags[u];
        int32_t v;
        if ((f & (TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID)) != 0) {
            const Structure* s = building_on(m, u);
            // Other buildings add at least 16: a top of 10 counts as 16, a top of 30 as 30. A
            // footprint without a building also adds 16.
            if (s != nullptr && type_value_154(s->type)) v = last;
            else v = effective_height(m, u) + std::max(16, s != nullptr ? structure_top_height(m.building_id[u]) : 0);
        } else {
            v = effective_height(m, u);
        }
        // Stored before plants are added, so a tree does not raise the building that follows it in
        // the walk.
        last = v;
        if (plants) {
            if ((f & TILE_PLANT) != 0) v += 7 * plant_shade_height(m.plant_id[u]);
            else if ((f & TILE_PLANT_AREA) != 0) v += 40;
        }
        return v;
    }
};

}  // namespace

// Stores 2 for level ground, more where something rises toward the light, and 0 or 1 for ground
// that slopes down toward it. Building, border and outer-ring tiles return early and keep their
// old shade.
void compute_slope_shade(WorldMap& m, int32_t t, int32_t y) {
    const uint32_t f = m.tile_flags[t];
    if ((f & (TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID | TILE_BORDER_MASK)) != 0 || on_outer_rings(t, y)) return;
    const int32_t rot = m.rotation;
    const int32_t A = (rot & 1) != 0 ? 0 : mod8(m.view_direction + 2);
    const int32_t B = (rot & 1) != 0 ? 0 : mod8(A - 1);
    const int32_t C = (rot & 1) != 0 ? 0 : mod8(A + 1);
    const int32_t Dd = (rot & 1) != 0 ? 0 : mod8(A + 4);
    const int32_t base = effective_height(m, t);
    RaisedHeight raised{m};

    int32_t best = 2;
    if ((f & TILE_PLANT) != 0) {
        const int32_t p = plant_shade_height(m.plant_id[t]);
        if (p > 2) best = p;
    } else if ((f & TILE_PLANT_AREA) != 0) {
        best = 5;
    }

    // Toward the light.
    {
        int32_t u = t, uy = y;
        // Looks at up to five tiles, and nearer ones weigh more. A rise of 20 gives 7 on the first
        // tile (k = 6) but 3 on the fifth (k = 2). A rise of 5 gives 3 on the first tile and too
        // little to matter from the second on.
        for (int32_t k = 6; k >= 2; --k) {
            u = step(m, u, uy, A);
            uy = step_row(uy, A);
            if (is_edge(m, u, uy)) break;
            const int32_t d = raised.of(u) - base;
            int32_t v = 0;
            if (d <= 0) v = 2;
            else if (d > 18) v = k + 1;
            else if (d > 14) v = k;
            else if (d > 10) v = k - 1;
            else if (d > 6) v = k - 2;
            else if (d > 2) v = k - 3;
            best = std::max(best, v);
        }
    }
    // Beside the light, on both sides.
    auto side_walk = [&](int32_t first_dir) {
        int32_t side_best = 2;
        int32_t u = step(m, t, y, first_dir), uy = step_row(y, first_dir);
        for (int32_t k = 4; k >= 0; --k) {
            // The first tile is already the one beside the start, so stepping begins with the
            // second.
            if (k != 4) {
                u = step(m, u, uy, A);
                uy = step_row(uy, A);
            }
            if (is_edge(m, u, uy)) break;
            const int32_t d = raised.of(u) - base;
            int32_t v = 0;
            if (d <= 0) v = 2;
            else if (d > 18) v = k + 1;
            else if (d > 12) v = k;
            else if (d > 6) v = k - 1;
            side_best = std::max(side_best, v);
        }
        return side_best;
    };
    const int32_t best_b = side_walk(B);
    const int32_t best_c = side_walk(C);
    // Adds what both side walks found above the neutral 2. With sides 4 and 3 and best 4, the sum
    // 3 beats 2, so best becomes 5. The result is capped at 7.
    if (best_b + best_c - 4 > best - 2) best = std::min(7, best_b + best_c - 2);

    if (best == 2) {
        // A slope lit from the front or turned away from the light.
        const int32_t a1 = step(m, t, y, A);
        const int32_t d1 = step(m, t, y, Dd);
        // A neighbour on the edge keeps the tile's own height and so counts as level.
        int32_t h1 = base, h2 = base;
        if (!is_edge(m, a1, step_row(y, A))) {
            // Without this reset, a building that copies the previous height would take the value
            // left by the last side walk; now it counts as 0.
            raised.last = 0;
            h1 = (m.tile_flags[a1] & (TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID)) != 0 ? raised.of(a1, false)
                                                                                        : m.height[a1];
        }
        if (!is_edge(m, d1, step_row(y, Dd))) h2 = effective_height(m, d1);
        // One point for lower ground toward the light and one for higher ground on the opposite
        // side, each by more than 4. With base 20, that means below 16 and above 24. One point
        // gives shade 1, two give 0; moat tiles stay at 2.
        const int32_t c = (h1 < base - 4 ? 1 : 0) + (h2 > base + 4 ? 1 : 0);
        if ((f & TILE_MOAT) == 0) {
            if (c == 1) best = 1;
            else if (c == 2) best = 0;
        }
    }
    m.slope_shade[t] = static_cast<uint8_t>(best);
}

int32_t tile_top_height(const WorldMap& m, int32_t t) {
    const int32_t h = m.height[t];
    const Structure* s = building_on(m, t);
    if (s == nullptr) return h;
    // Stone gates count as a fixed 40, whatever their structure top is.
    if (is_stone_gate_type(s->type)) return h + 40;
    return h + structure_top_height(m.building_id[t]);
}

namespace {

bool is_tower_type(int32_t type) {
    // Relies on the numbered tower types having consecutive values.
    return type == BUILDING_TOWER || (type >= BUILDING_TOWER_1 && type <= BUILDING_TOWER_5);
}

// What a rock adds to the ground of its cells: 70 on the largest rocks
// (types 13 to 16, four tiles a side), 50 on the next (9 to 12), else 0.
// Only a blocking cell that is no wall and holds a live rock counts.
int32_t rock_lift(const WorldMap& m, int32_t t) {
    const uint32_t f = m.tile_flags[t];
    if ((f & TILE_ROUGH_BLOCKING) == 0 || (f & TILE_WALL) != 0 || m.plant_id[t] < ROCK_ID_BASE) return 0;
    // Rocks share the plant_id field with plants: ids from ROCK_ID_BASE upwards are rocks, and the
    // base is subtracted to get the index.
    const Rock* r = g_vegetation.rock(m.plant_id[t] - ROCK_ID_BASE);
    if (r == nullptr) return 0;
    return r->type >= 13 ? 70 : (r->type >= 9 ? 50 : 0);
}

// The neighbour of a tile in direction d (0 to 7), -1 off the map.
int32_t neighbour(int32_t t, int32_t d) {
    const int32_t y = TILE_ROW[static_cast<size_t>(t)];
    const int32_t x = t - ROW_TABLE[static_cast<size_t>(y)].base;
    return tile_at(x + DIRECTION_STEPS[d & 7].dx, y + DIRECTION_STEPS[d & 7].dy);
}

// The building b on a tile whose neighbour in direction d holds another
// building or none (or lies off the map): the tile is on b's rim that way.
bool other_building(const WorldMap& m, int32_t t, int32_t d) {
    const int32_t n = neighbour(t, d);
    // The off-map test must come first, since -1 cannot index building_id.
    return n < 0 || m.building_id[n] != m.building_id[t];
}

bool on_rim(const WorldMap& m, int32_t t) {
    for (int32_t d = 0; d < 8; ++d)
        if (other_building(m, t, d)) return true;
    return false;
}

// The two directions along a gate's passage: E-W for variant 80, else N-S.
int32_t passage_direction(const Structure& s) { return s.variant == 80 ? 2 : 0; }

}  // namespace

// Ignores owners and gives a height for any tile. Solid cells are tested before open ones; an open
// tower cell adds 10, so ground 8 with a top of 60 gives 78.
int32_t standing_height(const WorldMap& m, int32_t t) {
    const uint32_t f = m.tile_flags[t];
    const int32_t h = m.height[t];
    const Structure* s = building_on(m, t);
    const int32_t top = s != nullptr ? structure_top_height(m.building_id[t]) : 0;
    if ((f & TILE_FOOTPRINT_SOLID) != 0) return h + top;
    if ((f & TILE_FOOTPRINT_OPEN) != 0) {
        const int32_t type = s != nullptr ? s->type : 0;
        if (is_keep_type(type)) return h + top;
        if (is_tower_type(type)) return h + top + 10;
        return h + building_type_info(type).height;
    }
    return h + rock_lift(m, t);
}

// Returns the height T if the player can stand there, otherwise -1 - T. A refused 30 comes back as
// -31 and a refused 0 as -1, so callers can test the sign and still recover the height. Player 0
// skips the owner check.
int32_t tile_top_height_for_player(const WorldMap& m, int32_t t, int32_t player) {
    const uint32_t f = m.tile_flags[t];
    const int32_t h = m.height[t];
    const Structure* s = building_on(m, t);
    const int32_t type = s != nullptr ? s->type : 0;
    const int32_t top = s != nullptr ? structure_top_height(m.building_id[t]) : 0;
    int32_t T = h;
    bool standable = false;
    bool tile_owned = false;  // the wall and rock cases: the tile's owner decides
    if ((f & TILE_FOOTPRINT_SOLID) != 0) {
        T = h + top;
        // Solid cells can be stood on only along the building's rim, and not at all on
        // BUILDING_TOWER_1.
        standable = s != nullptr && type != BUILDING_TOWER_1 && on_rim(m, t);
    } else if ((f & TILE_FOOTPRINT_OPEN) != 0) {
        if (is_keep_type(type)) {
            T = h + top + 10;
            standable = type != BUILDING_KEEP_1 && on_rim(m, t);
        } else if (is_stone_gate_type(type)) {
            T = h + 50;
            standable = true;
        } else if (is_tower_type(type)) {
            T = h + top + 20;
            standable = true;
        } else {
            T = h + building_type_info(type).height;
        }
    } else if ((f & TILE_ROUGH_BLOCKING) != 0 && (f & TILE_WALL) == 0) {
        T = h + rock_lift(m, t);
    } else if ((f & TILE_WALL_LIGHT) != 0) {
        standable = tile_owned = true;
    } else if ((f & TILE_WALL_CORNER) != 0) {
        T = h + 20;
        standable = tile_owned = true;
    } else if ((f & TILE_WALL_PIECE) != 0) {
        T = h + 10;
        standable = tile_owned = true;
    } else if (s != nullptr) {
        T = h + 50;
        if (is_stone_gate_type(type)) {
            const int32_t d = passage_direction(*s);
            // A gate tile without a footprint flag counts only if the building ends on both sides
            // of it along the passage.
            standable = other_building(m, t, d) && other_building(m, t, d + 4);
        }
    }
    if (standable && player != 0) {
        // The tile's owner is stored from 0 in the low three bits, so a stored 2 means player 3. A
        // building's owner is compared as it stands, and a missing building gives 0, which matches
        // no player here.
        const int32_t owner = tile_owned ? (m.owner[t] & 7) + 1 : (s != nullptr ? s->owner : 0);
        standable = owner == player;
    }
    return standable ? T : -1 - T;
}

// Gives 0 when there is no platform for the player. Walls return the bare tile height; player 0
// accepts any owner.
int32_t standing_platform_height(const WorldMap& m, int32_t t, int32_t player) {
    if (m.region_id[t] == 0 || (m.appearance_bits[t] & APPEARANCE_MAP_OBJECTS) != 0) return 0;
    if ((m.tile_flags[t] & TILE_WALL) != 0) return player == 0 || (m.owner[t] & 7) + 1 == player ? m.height[t] : 0;
    const Structure* s = building_on(m, t);
    if (s == nullptr || (player != 0 && s->owner != player)) return 0;
    if (is_upper_keep_type(s->type) || (s->type >= BUILDING_TOWER_2 && s->type <= BUILDING_TOWER_5)) {
        // The reverse of the rim rule in tile_top_height_for_player: here all eight neighbours
        // must belong to the same building, so only inner cells count.
        for (int32_t d = 0; d < 8; ++d)
            if (other_building(m, t, d)) return 0;
        return tile_top_height(m, t);
    }
    if (is_stone_gate_type(s->type)) {
        const int32_t d = passage_direction(*s);
        // For a gate, only the two neighbours along the passage must belong to the same building.
        if (other_building(m, t, d) || other_building(m, t, d + 4)) return 0;
        return tile_top_height(m, t);
    }
    return 0;
}

}  // namespace vk
