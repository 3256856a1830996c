// The siege planner's castle defence and tunnellers, under their real names
// with the least the planner's states need.
#pragma once

#include <cstdint>

namespace vk {

// One-man tunnelling groups. Make none yet.
void build_tunneller_groups(int32_t force);
// The computer castles' defence while the local lord has no keep. Does
// nothing yet.
void castle_defence_tick();

}  // namespace vk
