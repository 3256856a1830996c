// The marks of the local player's selected group on the map: each member's
// selection marker, its patrol's waypoints and what each member is after (a person, a place it fires at,
// a moat it works, a building or a pitch ditch it attacks). Drawing only:
// the marks are this frame's tile overlays and the persons' one-frame
// markers, never the synchronised state.
#pragma once

#include <cstdint>

namespace vk {

struct Chimp;

// Each frame for the local player's group.
void draw_selected_group(int32_t group);
// The frame of collection 107 that marks the selected person this frame.
int32_t selection_marker_frame(const Chimp& c);

}  // namespace vk
