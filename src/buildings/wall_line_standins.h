// Stand-ins for the wall lines that the map pointer and the wall command
// call, under their real names with the least the callers need. The wall
// work replaces them at their own home.
#pragma once

#include "buildings/structure_types.h"

#include <cstdint>

namespace vk {

// The state of the last wall-line test and preview.
struct WallLineState {
    int32_t placement_reason = 0;  // 17, 19 or 21 of text group 77 on a refusal
    int32_t blocked = 1;           // 1 while the line is not accepted
    int32_t started = 0;
    int32_t limit = 0;             // wall pieces the lord can pay for
    int32_t count = 0;             // pieces counted by the preview
    int32_t no_cost = 0;
};

extern WallLineState g_wall_line;

// The wall build codes: stone, crenellated, stairs, wooden.
constexpr bool is_wall_build_code(int32_t code) {
    return code == BUILD_CODE_WALL_STONE || code == BUILD_CODE_WALL_CRENELLATED || code == BUILD_CODE_STAIRS ||
           code == BUILD_CODE_WALL_WOOD;
}

// Stand-in: every line inside the map is accepted.
void check_wall_line(int32_t lord, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t build_code);
// Stand-in: counts nothing and marks nothing.
void preview_wall_line(int32_t lord, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t build_code);
// Stand-in: builds nothing.
void build_wall_line(int32_t lord, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t build_code,
                     int32_t segment_limit);

}  // namespace vk
