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

// Rewrites the building piece collections in gm/ (after the catalogue,
// which gives them the same frame counts).
bool write_building_art(const std::string& data_folder);

// The picture of a build command's button (normal or hovered): the
// building's drawing shrunk over its name, w x h. False for a code the
// button table does not know.
bool build_button_picture(int32_t code, bool hovered, Canvas& out);
// A labelled button of the panel: a small emblem over the name.
enum class Emblem {
    Castle,
    Industry,
    Farms,
    Town,
    Weapons,
    Food,
    Units,
    Ruins,
    Options,
    Briefing,
    Demolish,
    Undo,
    Reports,
    Back,
    Towers,
    Gates,
    Military,
    Punish,
    Decor,
    Keeps,
    Page
};
Canvas panel_button_picture(Emblem e, const std::string& name, bool hovered, int w, int h);

}  // namespace vk::datakit
