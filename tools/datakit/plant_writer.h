// The stand-in art of the vegetation: the tree, shrub and orchard
// collections with a frame for every growth stage, sway step, fall and log
// pile, and the rock outcrops' ground tiles, so that stages, kinds and rock
// turns can be told apart at a glance.
#pragma once

#include <string>

namespace vk::datakit {

// Writes gm/tree_*.gm1 and gm/tile_rocks8.gm1 (over the catalogue's plain
// ones), then checks that every terrain image still has a tile-layer index.
bool write_plant_collections(const std::string& data_folder);

}  // namespace vk::datakit
