// Terrain textures and blend codes: large patches of one ground kind drawn
// from the texture collection, edge tiles with edge frames, inner tiles with
// plain frames and whole blocks with bigger pictures.
#pragma once

#include "world/world_map.h"

#include <cstdint>

namespace vk {

// Blend codes of the changed rows, when a blend request is pending; then
// requests the appearance pass.
void recompute_terrain_blends(WorldMap& map);
// Whether a blend pass first clears the blend code of every dirty tile it
// visits, or keeps the codes of the tiles outside its class.
enum BlendClear : int32_t { BLEND_KEEP_CODES = 0, BLEND_CLEAR_CODES = 1 };
// The blend codes of one texture class over the window.
void blend_class_pass(WorldMap& map, uint32_t flag, uint8_t texture_bit, BlendClear clear);
// 4 x 4 blocks of water, then the remaining inner codes.
void group_water_blocks(WorldMap& map);
// The ground of the textured tiles of the window that the appearance pass
// left at 0, when a texture request is pending.
void update_terrain_textures(WorldMap& map);

// Radius of the dirty marking around a tile whose blend code changed: its
// eight neighbours' edge frames depend on it.
constexpr int32_t BLEND_DIRTY_RADIUS = 2;

}  // namespace vk
