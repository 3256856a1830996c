// Joining a session without waiting: the connection, the hello and the
// host's answer advance a step whenever the game's frame asks, so the
// window never freezes while an address without a host is tried.
#pragma once

#include "net/transport/enet_link.h"

#include <cstdint>

namespace vk {

struct EnetJoin;

// Starts joining address:port; nullptr (with the reason) when the address
// or a socket could not be had. Gives up `wait_ms` after the start.
EnetJoin* enet_join_begin(const char* address, int32_t port, const LinkIdentity& identity, int32_t wait_ms,
                          JoinRefusal& refusal);
// One step, never waiting: 0 still joining; 1 joined (`link` is the new
// link and the join is freed); -1 refused or no answer in time (the join is
// freed, the reason in `refusal`).
int32_t enet_join_step(EnetJoin* join, NetLink*& link, JoinRefusal& refusal);
// Gives up a join still running and frees it.
void enet_join_cancel(EnetJoin* join);

// Puts the join that never waits into g_net_link_maker (beside
// install_enet_link_maker).
void install_enet_join_maker();

}  // namespace vk
