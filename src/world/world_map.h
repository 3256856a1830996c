// The world map: the tile layers of the 80,400-tile diamond.
#pragma once

#include <cstdint>

namespace vk {

struct WorldMap {
    int32_t playable_size = 400;
    int32_t rotation = 0;  // 0, 2, 4 or 6
    int32_t pointer_mode = 0;  // tool or build code under the pointer, 0 none
    int32_t pending_rotation = -1;  // the rotation asked for, applied by the map upkeep
    int32_t schematic_view = 0;     // the flat schematic drawing is on
    int32_t full_height_lock = 0;   // copy of schematic_view forcing full heights
};

extern WorldMap g_world_map;

void reset_world_for_new_map();
void set_playable_size(int32_t size);
void request_relight();
// Asks for a rotation (0, 2, 4 or 6); the map upkeep applies it.
void request_rotation(int32_t rotation);
// Starts a change of the displayed heights (mode 1..4).
void start_height_view_change(int32_t mode);
// Switches the schematic view.
void set_full_height_lock(int32_t on);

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
