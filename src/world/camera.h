// The world view's record and its camera: scroll, zoom, the visible window
// per screen mode and panel, clamping and centring, and the screen point to
// tile mapping of the current rotation.
//
// The camera belongs to the simulation's floor because the world keeps it in
// step: a new map sets the window, a turned view keeps the tile at its
// centre, a load keeps the saved scroll (chunks 1018 and 1019) and clamps
// it. It depends on nothing but the map's geometry and the display.
//
// The same record holds what the drawing keeps of each frame (the
// renderer's clocks and buckets, the pick results, the map pointer's drawing
// state, the tile overlays); the drawing's code is in world/world_view.h.
// None of it is synchronised: the scroll is saved but left out of the sync
// checksum, and no simulation decision reads the record.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t DRAW_BUCKETS = 5;
constexpr int32_t DRAW_BUCKET_ENTRIES = 500;
constexpr int32_t WATER_SPARKLES = 45;
constexpr int32_t TILE_OVERLAY_ENTRIES = 250;  // entry 0 is never used
constexpr int32_t PICK_SCAN_PIXELS = 262;
constexpr int32_t VIEW_BUILDING_SLOTS = 1000;  // the structure table's slots

struct DrawEntry {
    int32_t owner;  // -1 sprite, 0 overlay entry, above 0 a person
    int32_t palette_lord;
    int32_t palette_collection;
    int32_t x, y;
    int32_t a, b, c;
};

struct DrawQueue {
    DrawEntry entries[DRAW_BUCKETS + 1][DRAW_BUCKET_ENTRIES];  // buckets 1..5
    int32_t counts[DRAW_BUCKETS + 1];
    int32_t current;
};

struct AnimClock {
    int32_t period;  // milliseconds
    int32_t last;    // millisecond time of the last step
};

struct WaterSparkle {
    int32_t tile;  // 0 = free
    int32_t frame;
};

struct TileOverlay {
    int32_t frame, collection, dx, dy, tile, flags, next;
};

struct WorldView {
    WorldView();

    // --- Camera ---
    int32_t scroll_x = 32;  // map pixels at normal zoom: 32 a column, 8 a screen row
    int32_t scroll_y = 8;
    int32_t zoom = 0;  // 0 normal, 1 zoomed out
    int32_t viewport_left = 0, viewport_top = 0, viewport_width = 800, viewport_height = 472;
    int32_t draw_columns = 30, draw_rows = 63;
    int32_t centre_columns = 12, centre_rows = 40;    // centre offset
    int32_t centre_tile_dx = 30, centre_tile_dy = 7;  // centre-tile offset in tiles
    // Key scrolling of this layout: step, milliseconds a step, cap.
    int32_t key_base_step = 1, key_step_ms = 20, key_step_cap = 40;
    int32_t remembered_centre = 0;
    int32_t debug_tile_colouring = 0;  // 0 normal, 1 regions, 2 step masks
    // The tile taken as the view centre (sound effects are placed from it).
    int32_t centre_tile_x = 0;
    int32_t centre_tile_y = 0;

    // --- Renderer ---
    AnimClock anim_clocks[4];    // 160, 180, 80, 100 ms
    int32_t slow_counter = 0;    // 0..35
    int32_t step_flag = 0;       // 1 in a frame where the 180 ms clock stepped
    int32_t fast_counter = 0;    // 0..15
    int32_t ripple_counter = 0;  // 0..32
    WaterSparkle sparkles[WATER_SPARKLES];
    DrawQueue draw_queue;
    int32_t hidden_tile_count = 0;
    int32_t strip_count = 0;
    int32_t mouse_pixel = -1;  // offset of the view-surface pixel under the mouse, -1 none
    int32_t building_under_mouse = 0;
    int32_t chimp_under_mouse = 0;
    // Footprint tiles of each building drawn inside the visible window this
    // frame (read by the build buttons).
    int16_t visible_tiles[VIEW_BUILDING_SLOTS] = {};

    // --- The map pointer's drawing state of this frame ---
    // The cursor ghost: kind -1 none, 1 the order cursor, 2 a frame (plus the
    // marker frame), 3 the same over its shadow frame, 4 a frame at (-8, -8),
    // 5 an animated masked frame, 1000 and 1001 the stone and wood cost of a
    // dragged wall. Reset to -1 by every frame.
    int32_t ghost_kind = -1;
    int32_t ghost_collection = 0;
    int32_t ghost_frame = 0;
    int32_t ghost_frame_count = 0;
    int32_t ghost_counter = 0;
    int32_t moat_mark_display = 0;  // show moat-marked tiles this frame
    int32_t pending_wall_cost = 0;  // stone or wood of the wall being dragged
    // The marker animation frame of the map's icons and markers (1..16,
    // stepped every 70 ms by the map pointer).
    int32_t marker_frame = 1;
    // The order cursor at the pointer: frame, sprite collection, frame count
    // and animation rate (frame 0 of collection 107: none). Set by the map
    // pointer; the radar draws its frame while the pointer is over it.
    int32_t order_cursor[4] = {0, 107, 0, 0};
    // The people switch: while 0 the map draws no people.
    int32_t people_shown = 1;
    // The placement check of the footprint under the pointer: 0 accepted
    // (preview markers replace the ground), else blocked or outside
    // (markers are drawn translucent over it).

    // --- Picking ---
    int32_t mouse_in_view = 0;
    int32_t pointer_over_map = 0;  // the same as mouse_in_view, for the interface
    int32_t mouse_tile = 0;
    int32_t mouse_tile_x = 0, mouse_tile_y = 0;
    int32_t mouse_tile_flags = 0;
    int32_t mouse_tile_building = 0;
    int32_t mouse_tile_people = 0;
    // The pointer is over the radar of the unit-command page (published by
    // the map pointer each frame) and the tile the radar shows under it.
    int32_t radar_pointing = 0;
    int32_t radar_tile_x = 0, radar_tile_y = 0;
    int32_t hover_chimp = 0, hover_time = 0;
    int32_t mouse_building_code = 0;
    int32_t mouse_fine_a = 0, mouse_fine_b = 0;
    int32_t mouse_fine_pixel_x = 0, mouse_fine_pixel_y = 0;
    int32_t wall_under_mouse = 0;
    int32_t target_tile = 0, target_x = 0, target_y = 0;
    int32_t target_raw_tile = 0;
    int32_t target_on_wall = 0;
    int32_t target_enemy_moat = 0, target_own_moat = 0, target_moat_marked = 0;
    int32_t target_pitch_ditch = 0;

    // --- Tile overlays ---
    TileOverlay overlays[TILE_OVERLAY_ENTRIES];
    int32_t overlay_next = 1;
};

extern WorldView g_world_view;

// --- Camera ---
void world_view_set_viewport(int32_t width, int32_t height);
void world_view_set_zoom(int32_t zoom);
// Applies the zoom again after a mode or screen change.
void world_view_reapply_zoom();
void world_view_clamp();
void world_view_centre_on_tile(int32_t tile);
void world_view_centre_on_xy(int32_t x, int32_t y);
// Remembers the tile at the view's centre, and centres on it again (a turn
// of the view keeps it in the middle).
void world_pick_at_centre();
void world_view_restore_centre();

// The tile under a screen point by the screen-order tables and the diamond
// cell test (0 when the point lies off the table); the fine cell in a, b.
int32_t world_view_tile_at_point(int32_t px, int32_t py, int32_t* fine_a = nullptr, int32_t* fine_b = nullptr);
// Entry `index` of the screen-order table of a rotation (401 entries per
// pair of screen rows): a tile index, or -1 outside the table.
int32_t world_view_screen_order_tile(int32_t rotation, int32_t index);

}  // namespace vk
