#include "world/world_map.h"

namespace vk {

WorldMap g_world_map;
TileSearcher g_tile_searcher;
Minimap g_minimap;

// The tile layers, the search engine and the minimap arrive with the world
// map; until then the empty world needs nothing more than these records.
void reset_world_for_new_map() {}
void set_playable_size(int32_t size) { g_world_map.playable_size = size; }
void request_relight() {}
void request_rotation(int32_t rotation) { g_world_map.pending_rotation = rotation; }
void start_height_view_change(int32_t) {}
void set_full_height_lock(int32_t on) {
    if (on == g_world_map.schematic_view) return;
    g_world_map.schematic_view = on;
    g_world_map.full_height_lock = on;
}
void refresh_all_tiles() {}
void relabel_regions(int32_t) { g_tile_searcher.regions_stale = 0; }
void minimap_rebuild_terrain_band(int32_t, int32_t) {}
void minimap_rebuild_feature_band(int32_t, int32_t) {}
void minimap_draw_at(int32_t, int32_t, int32_t, int32_t) {}
void minimap_draw_panel() {}

}  // namespace vk
