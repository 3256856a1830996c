#include "world/minimap.h"

namespace vk {

Minimap g_minimap;

// The minimap arrives with its own part of the world; until then its bands
// and drawing do nothing.
void minimap_rebuild_terrain_band(int32_t, int32_t) {}
void minimap_rebuild_feature_band(int32_t, int32_t) {}
void minimap_draw_at(int32_t, int32_t, int32_t, int32_t) {}
void minimap_draw_panel() {}
void minimap_expire_alerts() {}

}  // namespace vk
