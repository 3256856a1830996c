// The command of a free-build game's launcher: a random event or an
// invasion called up by the player, run at its tick on the sender's behalf.
#pragma once

#include <cstdint>

namespace vk {

struct NetSession;

constexpr int32_t FREEBUILD_KIND_EVENT = 0;
constexpr int32_t FREEBUILD_KIND_INVASION = 1;
constexpr int32_t FREEBUILD_TROOP_COUNTS = 16;

// What the next CHORE_FREEBUILD packs: the kind, the event's button or the
// invader 0..3, the event's amount, and the invasion's troop counts.
struct FreebuildOrder {
    int32_t kind = FREEBUILD_KIND_EVENT;
    int32_t value = 0;
    int32_t amount = 0;
    int32_t troops[FREEBUILD_TROOP_COUNTS] = {};
};
extern FreebuildOrder g_freebuild_order;

// Queues the order above.
void queue_freebuild_order(NetSession& s);

// The handler. Refused outside a free-build custom game; an unknown event,
// kind or invader is refused; counts are held to their limits.
void chore_freebuild(NetSession& s);

}  // namespace vk
