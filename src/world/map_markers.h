// Map markers and the tile debug window.
#pragma once

namespace vk {

// Built with the map markers.
void map_markers_clear();

}  // namespace vk
