// The world map's fix-up after loading: repairs any file may need and the
// conversions of tile layers written by older versions.
#include "buildings/structures.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vk {

namespace {

constexpr uint32_t WALL_BITS = TILE_WALL | TILE_WALL_LIGHT | TILE_WALL_PIECE | TILE_WALL_CORNER | TILE_STAIRS;

// The base height of a tile by the rules of version 120, without stairs.
int32_t derived_base(const WorldMap& m, int32_t t) {
    const uint32_t f = m.tile_flags[t];
    const int32_t h = m.height[t];
    // Walls lower than their usual rise have no room below: 0, not a wrap.
    if ((f & TILE_WALL_PIECE) != 0) return std::max(0, h - 98);
    if ((f & TILE_WALL) != 0) return std::max(0, h - 90);
    return h;
}

void derive_base_heights(WorldMap& m) {
    std::vector<uint8_t> base(MAP_TILES);
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((m.tile_flags[t] & TILE_STAIRS) == 0) {
            base[static_cast<size_t>(t)] = static_cast<uint8_t>(derived_base(m, t));
            continue;
        }
        const int32_t y = TILE_ROW[static_cast<size_t>(t)];
        int32_t sum = 0, count = 0;
        for (int32_t d = 0; d < 8; ++d) {
            const int32_t n = WorldMap::checked_neighbour(t, y, d);
            if (n < 0 || (m.tile_flags[n] & TILE_STAIRS) != 0) continue;
            sum += derived_base(m, n);
            ++count;
        }
        base[static_cast<size_t>(t)] = static_cast<uint8_t>(count > 0 ? sum / count : 8);
    }
    std::memcpy(m.base_height, base.data(), sizeof(m.base_height));
}

}  // namespace

// Files before version 102 stored the flags as 16-bit words in the first
// half of the flag layer: widen them in place, from the last tile back.
void WorldMap::widen_old_tile_flags() {
    if (loaded_flag_chunk_bytes != MAP_TILES * 2) return;
    auto* bytes = reinterpret_cast<unsigned char*>(tile_flags);
    for (int32_t t = MAP_TILES - 1; t >= 0; --t) {
        const uint32_t lo = bytes[2 * t], hi = bytes[2 * t + 1];
        tile_flags[t] = lo | (hi << 8);
    }
    loaded_flag_chunk_bytes = MAP_TILES * 4;
}

void WorldMap::upgrade_map_tile_layers(int32_t loaded, int32_t current) {
    const bool older = loaded != current;
    // The 16-bit flags of an old file (its flag chunk half the size) are
    // widened before anything reads them; the rebuild after a load has
    // done so already.
    if (older && loaded < 102) widen_old_tile_flags();

    // Always: the rise bit stays only on gates.
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((appearance_bits[t] & APPEARANCE_RISE) == 0) continue;
        const Structure* s = structure_at(building_id[t]);
        if (s == nullptr || !is_gate_type(s->type)) appearance_bits[t] &= static_cast<uint16_t>(~APPEARANCE_RISE);
    }
    // Knocked-down stairs become ground.
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((tile_flags[t] & TILE_STAIRS) == 0 || height[t] > base_height[t]) continue;
        height[t] = base_height[t];
        tile_flags[t] &= ~WALL_BITS;
    }
    // Dig entries over dug moat become fill entries.
    for (int32_t i = 1; i < MOAT_TILE_SLOTS; ++i) {
        MoatTile& e = moat_tiles.entries[i];
        if (e.player == 0 || e.mode != MOAT_MODE_DIG) continue;
        if (e.tile < 0 || e.tile >= MAP_TILES || (tile_flags[e.tile] & TILE_MOAT) == 0) continue;
        e.mode = MOAT_MODE_FILL;
        e.stage = 4;
    }
    if (playable_size == 0) playable_size = 400;

    if (!older) return;
    if (loaded < 120) derive_base_heights(*this);
    if (loaded < 125) {
        for (int32_t t = 0; t < MAP_TILES; ++t) {
            if (height[t] == 80) texture_kind[t] = 4;
            else if (height[t] == 130) texture_kind[t] = 8;
        }
    }
    if (loaded < 128) {
        // A moat tile whose (first) entry is a finished fill entry lies at 0.
        std::vector<uint8_t> seen(MAP_TILES, 0);
        for (int32_t i = 1; i < MOAT_TILE_SLOTS; ++i) {
            const MoatTile& e = moat_tiles.entries[i];
            if (e.player == 0 || e.tile < 0 || e.tile >= MAP_TILES) continue;
            if (seen[static_cast<size_t>(e.tile)] != 0) continue;
            seen[static_cast<size_t>(e.tile)] = 1;
            if ((tile_flags[e.tile] & TILE_MOAT) != 0 && e.mode == MOAT_MODE_FILL && e.stage == 4) height[e.tile] = 0;
        }
    }
    if (loaded < 145) {
        for (int32_t t = 0; t < MAP_TILES; ++t) {
            const uint32_t f = tile_flags[t];
            if ((f & TILE_WATER) != 0 || ((f & TILE_RIVER) == 0 && (texture_kind[t] & TEXTURE_WATER_GROUND) != 0)) {
                height[t] = 0;
                base_height[t] = 0;
            }
            tile_flags[t] &= ~(TILE_FARM_AREA | TILE_PITCH_DITCH | TILE_WATER_MARK);
        }
    }
    if (loaded < 147) {
        for (int32_t t = 0; t < MAP_TILES; ++t) {
            if (base_height[t] <= 156) continue;
            const int32_t over = base_height[t] - 156;
            base_height[t] = 156;
            height[t] = static_cast<uint8_t>(std::max(0, height[t] - over));
        }
    }
}

}  // namespace vk
