// The per-tick update of every person: four passes over the person table
// (housekeeping, fight counts, presence and periodic work, the main pass with
// status changes, animation clock, facing, workplace check, melee scan,
// behaviour, movement and frame composition).
#pragma once

#include "people/chimps.h"

#include <cstdint>

namespace vk {

// The slot being processed by the running pass; every callee finds its
// person here.
extern int32_t& current_chimp;  // ChimpManager.current_chimp

// The fade curves (1 and up): the fade level at a position, 0 at and after
// the curve's end and for curve 0.
int32_t fade_curve_value(int32_t curve, int32_t position);

// The frame composition of the main pass: `Chimp.gfx_no` and the extra
// parts from the frame layout, the base frame, the view facing and the step
// counters.
void compose_chimp_frame(Chimp& c);

}  // namespace vk
