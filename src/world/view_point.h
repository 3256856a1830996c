// Whether a screen point shows the map: the pick and the renderer's pixel
// test take nothing where the view is not shown.
#pragma once

#include <cstdint>

namespace vk {

// Inside the viewport and over none of the interface rectangles of the
// selected set.
bool world_view_shows_point(int32_t x, int32_t y);

}  // namespace vk
