/*
 * Accepts a wall line when both its end tiles lie on the map and leaves the verdict in
 * g_wall_line; preview only zeroes the count, build does nothing.
 */
#include "buildings/wall_line_standins.h"

#include "world/screen_order.h"

namespace vk {

WallLineState g_wall_line;

void check_wall_line(int32_t, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t) {
    WallLineState& w = g_wall_line;
    w.started = 1;
    w.placement_reason = 0;
    w.blocked = (tile_at(x0, y0) < 0 || tile_at(x1, y1) < 0) ? 1 : 0;
}

void preview_wall_line(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { g_wall_line.count = 0; }

void build_wall_line(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

}  // namespace vk
