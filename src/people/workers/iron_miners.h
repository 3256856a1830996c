// The iron mine's two workers: the miner (type 31) walks in and stays inside
// for good, marking the mine as worked every tick; the carrier (type 32)
// waits beside the mine, takes each unit of iron out of its stock and
// carries it, with the work bonus, to a goods yard.
#pragma once

#include <cstdint>

namespace vk {

enum IronMinerState : int16_t {
    MINER_START = 0,
    MINER_INSIDE = 1,
    MINER_WALKING = 2,
};

enum IronCarrierState : int16_t {
    CARRIER_START = 0,
    CARRIER_BESIDE_MINE = 1,
    CARRIER_WALK_HOME = 2,
    CARRIER_TAKING = 3,
    CARRIER_DELIVERING = 4,
    CARRIER_WAITING = 5,
};

void behave_miner1();
void behave_miner2();

}  // namespace vk
