#include "world/world_view.h"

namespace vk {

WorldView g_world_view;

// The camera, renderer, picking and markers arrive with the world view.
void world_view_clamp() {}
void world_view_set_viewport(int32_t, int32_t) {}
void world_pick_at_centre() {}
void world_view_restore_centre() {}
void world_view_reapply_zoom() {}
void world_draw() {}
void world_pick_tile(int32_t, int32_t) {}
void draw_map_markers() {}

}  // namespace vk
