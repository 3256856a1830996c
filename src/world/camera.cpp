/*
 * Holds the scroll position within the playable map and turns screen points into tiles and back
 * through the rotation's tile order table. Setting the viewport copies one layout into the view,
 * whose column and row counts then fix the scroll limits and the centring offsets. Setting the
 * viewport or zoom and centring on a tile all end in the clamp, which also derives the display's
 * view origin, so code that changes the scroll directly must run the clamp afterwards.
 */
#include "world/camera.h"

#include "net/game_facts.h"
#include "platform/display/display.h"
#include "platform/input/mouse.h"
#include "world/screen_order.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

WorldView g_world_view;

namespace {

// Floor division and the matching remainder, for scroll positions that may
// be negative when zoomed out: the renderer's column and the view origin's
// fraction then agree.
constexpr int32_t floor_div(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// For a positive b the result stays in 0..b-1: floor_div(-1, 16) is -1 and floor_mod(-1, 16) is
// 15.
constexpr int32_t floor_mod(int32_t a, int32_t b) { return a - floor_div(a, b) * b; }

// Column counts are in steps of 32 scroll units and row counts in steps of 8, at either zoom.
struct Layout {
    int32_t columns, rows, centre_columns, centre_rows, tile_dx, tile_dy, key_step, key_ms, key_cap;
};

// [panel hidden][zoom][mode - 1]. The two hidden zoomed-out layouts of
// modes 2 and 3 take the centre-tile offset of the shown panel's layout.
constexpr Layout LAYOUTS[2][2][4] = {
    {{{30, 63, 12, 40, 30, 7, 1, 20, 40},
      {37, 84, 15, 46, 40, 8, 1, 17, 52},
      {45, 116, 19, 52, 50, 8, 1, 15, 52},
      {25, 48, 10, 30, 30, 7, 1, 40, 20}},
     {{60, 126, 31, 68, 65, 6, 2, 10, 80},
      {74, 168, 36, 84, 78, 6, 3, 7, 100},
      {90, 232, 41, 94, 91, 6, 3, 5, 100},
      {50, 96, 25, 50, 30, 7, 1, 20, 40}}},
    {{{30, 79, 12, 40, 30, 8, 1, 20, 40},
      {37, 100, 15, 46, 35, 10, 1, 17, 52},
      {45, 132, 19, 52, 40, 12, 1, 15, 60},
      {25, 64, 10, 30, 30, 7, 1, 40, 20}},
     {{60, 158, 31, 68, 65, 6, 2, 10, 80},
      {74, 200, 36, 84, 78, 6, 3, 7, 100},
      {90, 264, 41, 94, 91, 6, 3, 5, 100},
      {50, 128, 25, 50, 30, 7, 1, 20, 40}}},
};

// The diamond cell: which tile of the table holds a point of a 32 x 16 cell.
constexpr int32_t pick_cell(int32_t r, int32_t c) {
    // Result 0 is the upper tile, 1 the left, 2 the right and 3 the lower. In row 7 only column 7
    // is still the upper tile; in row 8 only column 7 is the lower one.
    if (r <= 7) return c < r ? 1 : (c > 14 - r ? 2 : 0);
    return c < 15 - r ? 1 : (c > r - 1 ? 2 : 3);
}
// Table rows alternate between 200 and 201 tiles, so from an even row 200 and 201 reach the two
// neighbours in the next row, and 401 the same column two rows down.
constexpr int32_t PICK_OFFSETS[4] = {0, 200, 201, 401};

}  // namespace

WorldView::WorldView() {
    for (WaterSparkle& s : sparkles) s = WaterSparkle{0, 0};
    for (TileOverlay& o : overlays) o = TileOverlay{0, 0, 0, 0, 0, 0, 0};
    draw_queue.current = 1;
    for (int32_t& c : draw_queue.counts) c = 0;
    static constexpr int32_t PERIODS[4] = {160, 180, 80, 100};
    for (int32_t i = 0; i < 4; ++i) anim_clocks[i] = AnimClock{PERIODS[i], 0};
}

void world_view_set_viewport(int32_t width, int32_t height) {
    WorldView& v = g_world_view;
    v.viewport_left = 0;
    v.viewport_top = 0;
    v.viewport_width = width;
    v.viewport_height = height;
    const int32_t mode = g_display.screen_mode;
    // Any other mode keeps the previous layout and key pace, but the new viewport size still
    // applies.
    if (mode >= 1 && mode <= 4) {
        const Layout& l = LAYOUTS[g_game_facts.panel_hidden != 0 ? 1 : 0][v.zoom != 0 ? 1 : 0][mode - 1];
        v.draw_columns = l.columns;
        v.draw_rows = l.rows;
        v.centre_columns = l.centre_columns;
        v.centre_rows = l.centre_rows;
        v.centre_tile_dx = l.tile_dx;
        v.centre_tile_dy = l.tile_dy;
        v.key_base_step = l.key_step;
        v.key_step_ms = l.key_ms;
        v.key_step_cap = l.key_cap;
        // Key scrolling moves at this layout's pace.
        g_key_scroll.base_step = l.key_step;
        g_key_scroll.step_ms = l.key_ms;
        g_key_scroll.step_cap = l.key_cap;
    }
    world_view_clamp();
}

void world_view_set_zoom(int32_t zoom) {
    WorldView& v = g_world_view;
    // The centre must be taken before the viewport call, which replaces the centre offsets and
    // clamps the scroll. With offsets going from 12 to 31 columns, scroll 3200 gives centre 3584
    // and then scroll 2592.
    const int32_t px = v.scroll_x + 32 * v.centre_columns;
    const int32_t py = v.scroll_y + 8 * v.centre_rows;
    v.zoom = zoom != 0 ? 1 : 0;
    const int32_t height = g_game_facts.panel_hidden != 0 ? g_display.height : g_display.height - 128;
    world_view_set_viewport(g_display.width, height);
    v.scroll_x = px - 32 * v.centre_columns;
    v.scroll_y = py - 8 * v.centre_rows;
    world_view_clamp();
}

void world_view_reapply_zoom() { world_view_set_zoom(g_world_view.zoom); }

void world_view_clamp() {
    WorldView& v = g_world_view;
    const WorldMap& map = g_world_map;
    // A size of 0 counts as the full map. Size 160 leaves a margin h of 120 on each side, so
    // zoomed in min_x is 61 * 32 = 1952.
    const int32_t m = map.playable_size == 0 ? 0 : 400 - map.playable_size;
    const int32_t h = m / 2;
    const bool out = v.zoom != 0;
    const int32_t min_x = (out ? h / 2 - 4 : h / 2 + 1) * 32;
    const int32_t max_x = ((400 - h) / 2 - v.draw_columns + 4) * 32;
    int32_t min_y = 8 * h + 16;
    int32_t max_y = (401 - v.draw_rows - h) * 8;

    // When the view is larger than the playable area the minimum exceeds the maximum; this nesting
    // then yields the maximum, where std::clamp would be undefined.
    v.scroll_x = std::min(std::max(v.scroll_x, min_x), max_x);
    v.scroll_y = std::min(std::max(v.scroll_y, min_y), max_y);
    switch (map.rotation) {
        case 6: v.scroll_x = std::min(v.scroll_x, max_x - 32); break;
        case 4:
            v.scroll_y = std::max(v.scroll_y, min_y + 8);
            v.scroll_y = std::min(v.scroll_y, max_y - 8);
            break;
        case 2:
            v.scroll_x = std::max(v.scroll_x, min_x + 16);
            v.scroll_y = std::min(v.scroll_y, max_y - 8);
            break;
        default: break;
    }
    // The scroll is already limited here, so this shift acts only through the centring below. With
    // 168 rows the limits 976 and 904 become 966 and 894, and scroll_y ends at 930.
    if (map.playable_size == 160 && g_display.screen_mode == 2 && out) {
        min_y -= 10;
        max_y -= 10;
    }
    if (min_x > max_x) v.scroll_x = max_x + (min_x - max_x) / 2;
    if (min_y > max_y) v.scroll_y = max_y + (min_y - max_y) / 2;

    // The origin takes the scroll's fraction within a cell. Zoomed out, one screen pixel spans two
    // scroll units, so the fraction is halved.
    if (!out) {
        g_display.view_origin_x = 150 + (v.scroll_x & 31);
        g_display.view_origin_y = 16 + (v.scroll_y & 15);
    } else {
        g_display.view_origin_x = 150 + ((v.scroll_x >> 1) & 15);
        g_display.view_origin_y = 16 + ((v.scroll_y >> 1) & 7);
    }
}

void world_view_centre_on_tile(int32_t tile) {
    WorldView& v = g_world_view;
    // A linear search finds the tile's row i and column j in the current rotation. Row 200, column
    // 100 with offsets 40 and 12 gives scroll 1280 and 2816 before clamping.
    const int32_t* table = g_screen_order.tile_order + tile_order_start(g_world_map.rotation);
    int32_t entry = 0;
    for (int32_t i = 0; i < 400; ++i) {
        const int32_t n = (i & 1) != 0 ? 201 : 200;
        for (int32_t j = 0; j < n; ++j, ++entry) {
            if (table[entry] != tile) continue;
            v.scroll_x = (j - v.centre_columns) * 32;
            v.scroll_y = (i - v.centre_rows) * 8;
            world_view_clamp();
            return;
        }
    }
    // A tile not in the table leaves the view at the far end of both axes, as far as the clamp
    // allows.
    v.scroll_x = (201 - v.centre_columns) * 32;
    v.scroll_y = (400 - v.centre_rows) * 8;
    world_view_clamp();
}

void world_view_centre_on_xy(int32_t x, int32_t y) {
    const int32_t t = tile_at(x, y);
    world_view_centre_on_tile(t < 0 ? -1 : t);
}

void world_pick_at_centre() {
    const WorldView& v = g_world_view;
    // Remembering a tile instead of a scroll position lets the restore find the same place after
    // the rotation or zoom has changed.
    g_world_view.remembered_centre =
        world_view_tile_at_point(v.viewport_left + v.viewport_width / 2, v.viewport_top + v.viewport_height / 2);
}

void world_view_restore_centre() { world_view_centre_on_tile(g_world_view.remembered_centre); }

// --- The screen point to tile mapping ---

int32_t world_view_tile_at_point(int32_t px, int32_t py, int32_t* fine_a, int32_t* fine_b) {
    const WorldView& v = g_world_view;
    const int32_t start = tile_order_start(g_world_map.rotation);
    const int32_t sx = v.scroll_x, sy = v.scroll_y, vl = v.viewport_left, vt = v.viewport_top;
    int32_t entry, c, r;
    if (v.zoom == 0) {
        // Two table rows share 16 scroll units, hence 401 entries per step. The +8 here and the -8
        // in r agree, since they differ by a whole 16.
        entry = floor_div(sy - vt + py + 8, 16) * 401 + floor_div(sx - vl + px, 32);
        c = ((floor_mod(sx, 32) - vl + px) >> 1) & 15;
        r = (floor_mod(sy, 16) - vt + py - 8) & 15;
    } else {
        // Screen distances double when zoomed out. The added 160 is five whole columns, so c can
        // leave it out.
        entry = floor_div(2 * py + 8 - vt + sy, 16) * 401 + floor_div(2 * px + 160 - vl + sx, 32);
        c = ((floor_mod(sx, 32) + 2 * px - vl) >> 1) & 15;
        r = (floor_mod(sy, 16) + 2 * py - 8 - vt) & 15;
    }
    entry += PICK_OFFSETS[pick_cell(r, c)];
    // These are positions along the tile's two diagonals, each 0..7: c = 3, r = 8 gives 6 and 2.
    // They are written even when the point turns out to be off the table.
    if (fine_a != nullptr) *fine_a = ((c + r + 1) / 2) % 8;
    if (fine_b != nullptr) *fine_b = ((15 - c + r) / 2) % 8;
    // A point off the rotation's table is off the map: the top corner tile,
    // a border tile.
    if (entry < 0 || entry >= MAP_TILES) return 0;
    return g_screen_order.tile_order[start + entry];
}

int32_t world_view_screen_order_tile(int32_t rotation, int32_t index) {
    // A bad index gives -1, unlike the point lookup, whose 0 is a real tile.
    if (index < 0 || index >= MAP_TILES) return -1;
    return g_screen_order.tile_order[tile_order_start(rotation) + index];
}

}  // namespace vk
