// Workers for buildings: every tick a building recounts which of its
// recorded workers are still at work; every 200 ticks (phase 95) each lord's
// buildings that lack workers are served in a fixed priority order from the
// lord's idle peasants. The operations are members of `StructureTable` and
// `LordsState`; the free functions below are what the tick calls.
#pragma once

#include <cstdint>

namespace vk {

// The worker slots of a building (five indices, the first four with serials).
constexpr int32_t WORKER_SLOTS = 5;
constexpr int32_t WORKER_SERIALS = 4;

// A type's position when it is not in the serving order.
constexpr int32_t WORK_PRIORITY_UNLISTED = 30;

// The person type of a building type's worker (`STRUCTURE_WORKER_TYPE`), 0 none.
int32_t structure_worker_type(int32_t type);

// The worker person types of slots 0..4 that a building of the type asks
// for when it wants `wanted` workers; the count of slots filled (0 for a
// type that takes no workers this way).
int32_t worker_types_for_slots(int32_t type, int32_t wanted, int32_t (&types)[WORKER_SLOTS]);

// Recounts the workers present and missing of a building (per tick).
void recount_workers(int32_t slot);
// Sends idle peasants to the buildings that want workers (phase 95).
void assign_workers();

}  // namespace vk
