// The woodcutter (type 3) fells a tree, cuts it into logs and carries them
// one at a time to his hut; with three logs in the hut he saws them inside
// and carries the wood (12 plus his work bonus) to a goods yard.
#pragma once

#include <cstdint>

namespace vk {

enum WoodcutterState : int16_t {
    WOODCUTTER_AT_HUT = 0,
    WOODCUTTER_TO_TREE = 1,
    WOODCUTTER_FELLING = 2,
    WOODCUTTER_CUTTING = 3,
    WOODCUTTER_CARRYING_LOG = 4,
    WOODCUTTER_SAWING = 5,
    WOODCUTTER_INSIDE = 6,
    WOODCUTTER_OUT = 7,
    WOODCUTTER_DELIVERING = 8,
    WOODCUTTER_WALK_HOME = 9,
    WOODCUTTER_IDLE = 10,
};

// The hut's stocks: logs and sawn planks, three of each at most.
constexpr int32_t WOODCUTTER_HUT_CAPACITY = 3;
// Wood carried per three sawn logs, before the work bonus.
constexpr int32_t WOODCUTTER_WOOD_PER_LOAD = 12;
// Cuts that make one log of a felled tree.
constexpr int32_t WOODCUTTER_CUTS_PER_LOG = 4;
// Ticks of each held pause between saw cycles.
constexpr int32_t WOODCUTTER_SAW_WAIT = 48;

void behave_woodcutter();

}  // namespace vk
