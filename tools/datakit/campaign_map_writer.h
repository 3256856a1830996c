// The campaign map's data: the country picture ("gfx\campaign_map_england.tgx"),
// its 20 region overlays (8-bit pictures drawn through the owner's palette,
// "gfx8\campaign_map_england_01.tgx" to "_20.tgx"), the 8-bit hotspot picture
// that tells which pixel belongs to which region and where each region's
// label anchor is ("gfx8\campaign_map_england_hotspots.bmp"), the four enemy
// lords' emblems ("gfx\map_pig.tgx", "map_rat", "map_snake", "map_wolf"),
// the mission marker's waving flag and its masks (frames 1-8 and 9-16 of
// "anim_campaign_map_flags"), and the map's Continue button.
#pragma once

#include "sprite_art.h"

#include <string>

namespace vk::datakit {

// The 20 regions: a name and the point (its label anchor) in the 800 x 600 map.
struct CampaignRegionPlace {
    const char* name;
    int x, y;
};
extern const CampaignRegionPlace CAMPAIGN_REGION_PLACES[20];

// The region (1-20) of a pixel of the map, 0 for the sea.
int campaign_region_of_pixel(int x, int y);

// The Continue button of the campaign map (frames 1 and 2 of "interface_buttons").
Canvas campaign_continue_button(bool hovered);

bool write_campaign_map(const std::string& data_folder);

}  // namespace vk::datakit
