// The tunneller (type 5): a special troop bought at the tunnellers' guild.
// It waits on its lord's tunnellers' ground until a tunnel construction site
// is placed near an enemy; sent there, it digs in (the site becomes a tunnel
// entrance), the entrance finds the nearest enemy wall or building, and the
// tunneller walks there under ground, pushing up a ridge of earth along its
// way. At the end it breaks out and brings the wall or building above it
// down, the tunnel falls in behind it, and the tunneller and its entrance
// are gone. Between such jobs it walks to orders, fights and hacks at walls
// and buildings like a foot troop.
#pragma once

#include <cstdint>

namespace vk {

enum TunnellerState : int16_t {
    TUNNELLER_DECIDE = 0,
    // AI_TUNNELER_DIG_ON (3): the walk under ground.
    TUNNELLER_BREAK_OUT = 4,
    TUNNELLER_IDLE = 5,
    TUNNELLER_ALERT = 6,
    TUNNELLER_TO_SITE = 7,
    TUNNELLER_DIGGING = 8,
    // AI_TUNNELER_DIGGING_IN (9): under the entrance while it digs the way in.
};

// `Chimp.target_type` of a tunneller sent to a tunnel construction site.
constexpr int16_t TUNNELLER_ORDER_DIG = 21;
// Ticks of the walk under ground between two raisings of the ground around
// the tunneller, and the tick of the break-out on which the target falls.
constexpr int32_t TUNNEL_RIDGE_TICKS = 24;
constexpr int32_t TUNNEL_BREAK_OUT_TICK = 65;
constexpr int32_t TUNNEL_BREAK_OUT_DAMAGE = 10;

// Sends the tunneller to dig at the construction site: the site and its
// serial become its target and it walks to the site's entrance tile. 1 when
// it was sent.
int32_t send_tunneller_to_site(int32_t person, int32_t site);
// The first of the lord's tunnellers free for a dig (waiting on its ground
// or idle), in slot order, that can reach the site's entrance; 0 none.
int32_t free_tunneller_for_site(int32_t lord, int32_t site);

void behave_tunneler();

}  // namespace vk
