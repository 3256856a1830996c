// The world view's drawing: the renderer's frame (animation clocks, water
// sparkles, draw buckets), the picking of the tile and the object under the
// mouse, the per-frame tile overlay list and the markers drawn through it.
// The view's record and its camera are in world/camera.h; the screen-order
// tables are in world/screen_order.h.
//
// Presentation only: nothing here is read by the simulation, and the
// renderer's clocks and randomness run on the millisecond clock and the
// presentation generator.
#pragma once

#include "world/camera.h"
#include "world/map_markers.h"

#include <cstdint>

namespace vk {

// Constructor state: scroll (32, 8), zoom 0, debug colouring 0, clocks and
// sparkles reset.
void world_view_init();
void world_view_tile_to_row_col();
void world_view_pick_to_row_col();

// --- Renderer ---
void world_draw();
void world_anim_clocks();
void water_sparkles_update();
void draw_queue_reset();
void draw_queue_add(int32_t owner, int32_t x, int32_t y, int32_t a, int32_t b, int32_t c, int32_t delay);
void draw_queue_flush();
// The placement ghost of a build command at the cursor for this frame (the
// building's preview frame of its sprite collection); nothing for wall and
// tool codes.
void world_view_set_building_ghost(int32_t build_code);
// The marker animation frame M of the map's icons and markers (1..16).
int32_t pointer_marker_frame();

// --- Picking and overlays ---
void world_pick_tile(int32_t mouse_x, int32_t mouse_y);
// The frame's widgets run before its pick: a pointer that has since moved
// out of the view or onto the interface (a move and a press in one frame)
// no longer counts as over the map, so that a press on the panel is never
// taken as one on the map. It never marks the pointer over the map: only
// the pick does, with the tile under it.
void world_pointer_recheck(int32_t mouse_x, int32_t mouse_y);
void world_pick_object(int32_t mouse_x, int32_t mouse_y);
void tile_overlay_add(int32_t collection, int32_t frame, int32_t x, int32_t y, int32_t tile, int32_t flags);
void tile_overlay_add16(int32_t frame, int32_t x, int32_t y, int32_t tile, int32_t flags);
void tile_overlays_clear();

// Networked games only: every marker of the list (world/map_markers.h) as
// tile overlays of this frame.
void draw_map_markers(const MapMarkerList& list = g_map_markers);
// Ring of animated markers around a tile (size 0..15; larger sizes are
// drawn as 15): every second cell of the ring's outline that holds no wall
// or footprint.
void draw_waypoint_ring(int32_t x, int32_t y, int32_t size);

}  // namespace vk
