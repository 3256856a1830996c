// Test worlds: a flat map of the full size with its rings, step masks and
// regions, and small helpers to shape tiles.
#pragma once

#include "buildings/structures.h"
#include "net/state_list.h"
#include "platform/sprites/sprite_store.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vk::test {

// A new game on a world of size 400: every entry of the synchronised
// state's list at its new-game state (so no test inherits another's
// buildings, persons, plants or counters), the full map's rings at height
// 0, every other tile flat at height 8.
inline void flat_world() {
    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;
    reset_synchronised_state();
    // What a new game sets outside the synchronised state: the lords'
    // palettes in their first order, the editor's brushes on dry land.
    std::copy(std::begin(LORD_PALETTE_DEFAULT), std::end(LORD_PALETTE_DEFAULT), LORD_PALETTE);
    m.brush_water_mode = 0;
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((m.tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
        m.height[t] = 8;
        m.base_height[t] = 8;
    }
    s.clear_region_links();
    s.refresh_all_tiles();
    s.relabel_regions(RELABEL_NOW);
    s.easy_paths = s.hard_paths = s.oneways = 0;
    s.ignore_units = s.moat_walk = 0;
}

// The index of a tile the test names; a fixture naming no tile stops.
inline int32_t tile(int32_t x, int32_t y) {
    const int32_t t = tile_at(x, y);
    if (t < 0) std::abort();
    return t;
}

// Adds flags to a tile.
inline void flag(int32_t x, int32_t y, uint32_t bits) { g_world_map.tile_flags[tile(x, y)] |= bits; }

inline void set_height(int32_t x, int32_t y, int32_t h) {
    g_world_map.height[tile(x, y)] = static_cast<uint8_t>(h);
    g_world_map.base_height[tile(x, y)] = static_cast<uint8_t>(h);
}

// The steps of the searcher's path buffer, in walking order.
inline int32_t walk_path(const uint8_t* path, int32_t steps, int32_t& x, int32_t& y) {
    for (int32_t i = 0; i < steps; ++i) {
        const int32_t d = path_step(path, i);
        x += DIRECTION_STEPS[d].dx;
        y += DIRECTION_STEPS[d].dy;
    }
    return steps;
}

}  // namespace vk::test
