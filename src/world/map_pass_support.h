// Shared helpers of the map passes (side faces, appearance, blends and
// textures): neighbour steps, 8-neighbour masks and the few building facts
// the passes read.
//
// The passes only ever work on tiles without a border-ring bit; every such
// tile has all eight neighbours inside the diamond, so a neighbour is one
// addition of the row's offset. Walks of several steps stop at the first
// border tile they meet.
#pragma once

#include "buildings/structures.h"
#include "world/world_map.h"

#include <cstdint>

namespace vk::passes {

// The neighbour of tile t of row y in direction d (t must not be a border tile).
inline int32_t step(const WorldMap& m, int32_t t, int32_t y, int32_t d) { return t + m.neighbour_offsets[y][d & 7]; }
inline int32_t step_row(int32_t y, int32_t d) { return y + DIRECTION_STEPS[d & 7].dy; }

inline bool is_border(const WorldMap& m, int32_t t) { return (m.tile_flags[t] & TILE_BORDER_MASK) != 0; }
// A border tile, or a tile of the full map's two outer rings: the passes
// never work on those and walks stop there, so no step leaves the diamond
// even on a map whose ring flags are missing.
inline bool is_edge(const WorldMap& m, int32_t t, int32_t y) { return is_border(m, t) || on_outer_rings(t, y); }

// Mask with bit (7 - d) for each direction whose neighbour passes the test.
template <class Test>
inline uint8_t neighbour_mask(const WorldMap& m, int32_t t, int32_t y, Test test) {
    uint8_t mask = 0;
    for (int32_t d = 0; d < 8; ++d)
        if (test(step(m, t, y, d))) mask = static_cast<uint8_t>(mask | (0x80 >> d));
    return mask;
}
// The same over N, E, S and W only.
template <class Test>
inline uint8_t orthogonal_mask(const WorldMap& m, int32_t t, int32_t y, Test test) {
    uint8_t mask = 0;
    for (int32_t d = 0; d < 8; d += 2)
        if (test(step(m, t, y, d))) mask = static_cast<uint8_t>(mask | (0x80 >> d));
    return mask;
}
inline uint8_t flag_mask(const WorldMap& m, int32_t t, int32_t y, uint32_t flags) {
    return neighbour_mask(m, t, y, [&](int32_t n) { return (m.tile_flags[n] & flags) != 0; });
}

inline uint8_t rotate_left(uint8_t v, int32_t bits) {
    bits &= 7;
    return static_cast<uint8_t>((v << bits) | (v >> ((8 - bits) & 7)));
}
// A map mask turned to the screen.
inline uint8_t to_screen(const WorldMap& m, uint8_t mask) { return rotate_left(mask, m.rotation); }

inline int32_t mod8(int32_t v) { return ((v % 8) + 8) % 8; }

// The building standing on a tile, or null.
inline const Structure* building_on(const WorldMap& m, int32_t t) { return structure_at(m.building_id[t]); }
inline int32_t building_type_on(const WorldMap& m, int32_t t) {
    const Structure* s = building_on(m, t);
    return s != nullptr ? s->type : 0;
}

// Per-type building facts the passes test (the buildings' per-type words).
inline bool type_value_154(int32_t type) {
    switch (type) {
        case 4:
        case 6:
        case 10:
        case 20:
        case 34:
        case 39:
        case 51:
        case 52:
        case 55:
        case 56:
        case 66:
        case 67:
        case 68:
        case 80:
        case 81:
        case 82:
        case 83:
        case 84:
        case 85:
        case 91:
        case 94:
        case 98:
        case 103:
        case 104: return true;
        default: return false;
    }
}
inline bool type_value_264(int32_t type) {
    if (type <= 0) return false;
    switch (type) {
        case 6:
        case 20:
        case 51:
        case 55:
        case 56:
        case 66:
        case 67:
        case 68: return false;
        default: return true;
    }
}
// The keeps, gates and towers that rise over the walls beside them.
inline bool is_tall_castle_type(int32_t type) {
    return (type >= BUILDING_KEEP_2 && type <= BUILDING_GATE_WOOD) ||
           (type >= BUILDING_TOWER_2 && type <= BUILDING_TOWER_5);
}

}  // namespace vk::passes
