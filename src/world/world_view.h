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
    int32_t mouse_in_view = 0;     // the pointer is inside the viewport, over no interface
    int32_t zoom = 0;              // 0 normal, 1 zoomed out (half size)
    int32_t debug_tile_colouring = 0;  // 0 normal, 1 by region, 2 by step mask
    int32_t scroll_x = 0, scroll_y = 0;
    // Columns and rows from the view's top-left to the tile centring puts in view.
    int32_t centre_columns = 0, centre_rows = 0;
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
void world_view_set_zoom(int32_t zoom);
void world_view_centre_on_tile(int32_t tile);
void world_view_centre_on_xy(int32_t x, int32_t y);
// Entry `index` of the screen-order table of a rotation (401 entries per
// pair of screen rows): a tile index, or -1 outside the table.
int32_t world_view_screen_order_tile(int32_t rotation, int32_t index);

}  // namespace vk
