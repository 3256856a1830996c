// The world view: the one camera of the game views, the renderer and picking.
// The screen-order tables are in world/screen_order.h.
#pragma once

#include <cstdint>

namespace vk {

struct WorldView {
    // Where the screen's top-left pixel lies inside the view surface.
    int32_t view_origin_x = 0;
    int32_t view_origin_y = 0;
    // The tile taken as the view centre (sound effects are placed from it).
    int32_t centre_tile_x = 0;
    int32_t centre_tile_y = 0;
    int32_t pointer_over_map = 0;  // the map view lies under the pointer (set by the pick)
    // A tile index kept across a rotation change.
    int32_t remembered_centre = 0;
};

extern WorldView g_world_view;

void world_view_clamp();
void world_view_set_viewport(int32_t width, int32_t height);
void world_pick_at_centre();
void world_view_restore_centre();
// Applies the zoom again after a mode or screen change.
void world_view_reapply_zoom();
void world_draw();
void world_pick_tile(int32_t mouse_x, int32_t mouse_y);
void draw_map_markers();

}  // namespace vk
