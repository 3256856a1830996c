// The world map: the tile layers of the 80,400-tile diamond.
#pragma once

#include <cstdint>

namespace vk {

struct WorldMap {
    int32_t playable_size = 400;
    int32_t rotation = 0;  // 0, 2, 4 or 6
    int32_t pointer_mode = 0;  // tool or build code under the pointer, 0 none
};

extern WorldMap g_world_map;

void reset_world_for_new_map();
void set_playable_size(int32_t size);
void request_relight();

// The map search engine.
struct TileSearcher {
    int32_t regions_stale = 0;
};

extern TileSearcher g_tile_searcher;

void refresh_all_tiles();
void relabel_regions(int32_t forced);

// The minimap.
void minimap_rebuild_terrain_band(int32_t first_row, int32_t rows);
void minimap_rebuild_feature_band(int32_t first_row, int32_t rows);
void minimap_draw_at(int32_t x, int32_t y, int32_t width, int32_t height);
void minimap_draw_panel();

struct Minimap {
    int32_t force_redraw = 0;
};

extern Minimap g_minimap;

}  // namespace vk
