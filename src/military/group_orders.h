// A group moves and acts through its members: a move spreads the members
// over the tiles around a target, an order kind gives each member its
// target, and a player's group pursues its person target, hits back in
// stance 2 and walks its patrol every tick.
#pragma once

#include <cstdint>

namespace vk {

// The order kinds of a group order.
enum GroupOrderKind : int32_t {
    GROUP_ORDER_STOP = 3,
    GROUP_ORDER_ATTACK_PERSON = 4,
    GROUP_ORDER_FIRE_AT_PLACE = 5,
    GROUP_ORDER_DIG_MOAT = 6,
    GROUP_ORDER_FILL_MOAT = 7,
    // The unit page's order: nothing but what every order does first.
    GROUP_ORDER_UNIT_PAGE = 8,
    GROUP_ORDER_ATTACK_BUILDING = 9,
    GROUP_ORDER_ENTER_BUILDING = 15,
    GROUP_ORDER_CREW_ENGINE = 16,
    GROUP_ORDER_CREW_LEAVES = 17,
    GROUP_ORDER_POUR_OIL = 20,
    GROUP_ORDER_DIG_TUNNEL = 21,
    GROUP_ORDER_THROW_COW = 22,
    GROUP_ORDER_ATTACK_WALL = 23,
    GROUP_ORDER_LADDERS = 24,
    GROUP_ORDER_ARM_COW = 26,
    GROUP_ORDER_DISBAND = 30,
    GROUP_ORDER_STOP_AND_FORGET = 31,
    GROUP_ORDER_COUNTER_ATTACK = 32,
    GROUP_ORDER_SHOOTERS_COUNTER_ATTACK = 33,
    GROUP_ORDER_FIRE_AT_DITCH = 34,
    GROUP_ORDER_ATTACK_WALL_ANY_OWNER = 35,
    GROUP_ORDER_ATTACK_BUILDING_ANY_OWNER = 36,
    GROUP_ORDER_ATTACK_WALL_NO_ENGINES = 37,
    GROUP_ORDER_ATTACK_BUILDING_MELEE = 38,
};

// Moves the group to the tiles around (x, y) in marching order. A player's
// order also keeps the mode and the waypoints [leader's tile, target].
// 1 moved, 0 refused (a tile off the map, its border, or no group).
int32_t order_group_move(int32_t group, int32_t x, int32_t y, int32_t mode, int32_t player_order, int32_t flag);
class GroupOrder;

// Turns an order kind into each member's target: 1 done, 0 refused (a
// person target whose serial does not match, or no group). Every kind first
// drops the engineers' loads, the group's person target and its small-game
// mark. The values are read in the form of the kind (military/order_targets.h).
int32_t order_group_action(int32_t group, const GroupOrder& order);
// The same from the command's three values.
int32_t order_group_action(int32_t group, int32_t kind, int32_t target, int32_t serial, int32_t flag);
// Moves the group (not a player's order) to the first spot around its
// leader that it fits, from its own spot number on; nothing when none fits.
void move_group_to_spot(int32_t group);
// 1 when the group fits the spot: it lies in the leader's region and each
// living member finds a queue tile of a flood from it that no standing
// person of another group holds.
int32_t group_fits_spot(int32_t group, int32_t leader_x, int32_t leader_y, int32_t x, int32_t y);
// A human player's group's tick, for the group in `current_group`.
void player_group_tick();
// 1 in a networked game whose setup bars wall assaults (the option flag
// the map load keeps, shown on the setup's option row 83): orders at a
// wall then send no troops to its foot.
int32_t wall_assaults_barred();

}  // namespace vk
