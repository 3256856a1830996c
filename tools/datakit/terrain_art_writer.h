// The data kit's terrain art: the ground, water, strip, cliff and wall
// collections drawn so that each frame shows its role at a glance.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vk::datakit {

// What a terrain frame stands for, as the kit draws it.
struct TerrainRole {
    int r, g, b;           // the ground kind's colour (before the slope shade)
    int shade = 100;       // percent: the slope's brightness class
    int arrow = -1;        // a direction 0 (N) .. 7 (NW) drawn as an arrow, -1 none
    int slope_mark = 0;    // -1 the slope falls away from the light, 1 faces it
    bool dots = false;     // stones or rough ground: speckled
    bool stripes = false;  // textured ground: diagonal stripes
};

// The role of frame offset k (from 0) of a terrain collection by name; false
// for a collection the kit does not draw as terrain.
bool terrain_role(std::string_view collection, int32_t k, TerrainRole& role);

// The 512 bytes of a tile top drawn for a role (frame offset k for its mark).
std::vector<uint8_t> terrain_diamond(const TerrainRole& role, int32_t k);

// Rewrites the terrain collections of gm/ (after the sprite collections'
// writer) with role-marked frames, keeping each collection's frame count,
// data type and strip length so every global image number stays the same.
bool write_terrain_art(const std::string& data_folder);

}  // namespace vk::datakit
