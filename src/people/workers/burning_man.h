// The burning man (person type 2): a person killed by fire runs a short
// wander route, collapses in flames and is gone. He belongs to nobody,
// cannot be selected and counts as dying from his first tick.
#pragma once

namespace vk {

// The behaviour of type 2 (entry 2 of `chimp_behaviour_table`); acts on
// `current_chimp`.
void behave_burning_man();

}  // namespace vk
