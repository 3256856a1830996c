// The buildings' stand-in pictures: for every building type a drawing of
// its own (a silhouette and colours by family: keep, walls, towers and gates
// in stone grey; stores, farms, workshops, houses, food, town and military
// buildings each their own), with its short name drawn on it, cut into the
// tile pieces of the building collections (tile_buildings1, tile_buildings2,
// tile_workshops, tile_churches, tile_castle) at the frames the game's
// tables name; the rubble and ruin pieces of tile_ruins; and the pictures
// of the build menu's buttons drawn from the same drawings.
#pragma once

#include "sprite_art.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vk::datakit {

// The frames a building piece collection needs (the highest frame any
// building type's pieces, looks or variants reach), 0 for other names.
int building_collection_frames(std::string_view name);

// The drawing of a building type shrunk into the box (x, y, w, h) of the
// canvas, bottom-centred (false for a type without a drawing), and the short
// name drawn on it.
bool building_picture(Canvas& c, int32_t type, int x, int y, int w, int h);
std::string building_label(int32_t type);

// Rewrites the building piece collections in gm/ (after the catalogue,
// which gives them the same frame counts).
bool write_building_art(const std::string& data_folder);

// The picture the game's button tables give the frame of a collection:
// the build menu's buttons (the building's drawing shrunk over its name),
// the sub-page and back buttons, and the panel's main-row buttons (a small
// emblem over the page's name), normal and hovered. Null for any other.
const Canvas* button_art(int32_t collection, int32_t frame);
const Canvas* button_art(std::string_view collection_name, int32_t frame);

}  // namespace vk::datakit
