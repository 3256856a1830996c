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
// Until the camera is built the zoom is only stored, and no tile is in view.
void world_view_set_zoom(int32_t zoom) { g_world_view.zoom = zoom ? 1 : 0; }
void world_view_centre_on_tile(int32_t) {}
void world_view_centre_on_xy(int32_t, int32_t) {}
int32_t world_view_screen_order_tile(int32_t, int32_t) { return -1; }

}  // namespace vk
