// Map markers and the tile debug window.
#pragma once

namespace vk {

// Built with the map markers.
void map_markers_clear();
// Frees the markers whose tick has come (networked games); built with the markers.
void expire_map_markers();

}  // namespace vk
