// The synchronised selections and the order commands. A player's machine
// sends its local selection as a command; when it runs (at the same tick on
// every machine) the persons become that player's synchronised selection
// and one new group at the slot the issuer reserved, and every later order
// names that group. The issuers run on the player's machine between ticks;
// the receivers run inside the tick on every machine, called by the
// command handlers with the sender as the acting player, which has already
// been checked to own what the command names.
#pragma once

#include "military/order_targets.h"

#include <cstdint>

namespace vk {

constexpr int32_t SELECTION_BITS_BYTES = 200;
// Modes of `trim_sync_selection` besides a person index.
constexpr int32_t TRIM_CLEAR = 0;
constexpr int32_t TRIM_DROP_TYPE = -1;
constexpr int32_t TRIM_KEEP_TYPE = -2;
// The double-click bit of a move order's flags.
constexpr int32_t MOVE_DOUBLE_CLICK = 0x80;

// --- Issuing side (the local player) ---
// Sends the local player's selected persons (all / those not yet in his
// synchronised selection) with a newly reserved group slot: the number
// sent, 0 when none (nothing is sent).
int32_t send_local_selection();
int32_t send_selection_additions();
void send_add_to_group(int32_t person);
void send_clear_sync_selection();
void send_drop_type_from_selection(int32_t type);
void send_keep_type_in_selection(int32_t type);
void send_deselect_person(int32_t person);
void send_select_group(int32_t group);
void send_move_order(int32_t group, TilePlace to, int32_t mode, int32_t flags);
void send_waypoint_order(int32_t group, TilePlace at, int32_t n);
// A group order, made in its kind's form (GroupOrder::at<KIND>); the values
// its kind does not take travel as 0.
void send_group_order(int32_t group, const GroupOrder& order);
void send_group_stance(int32_t group, int32_t stance);
// The group of the local player's latest selection command, 0 none.
int32_t local_selection_group();
// A bit of ChimpManager.selection_bits.
void mark_chimp_selected(int32_t person);
int32_t is_chimp_selected(int32_t person);

// --- Receiving side (inside the tick, every machine) ---
// The persons of the player whose bits are set become his synchronised
// selection and the group at the slot.
void apply_sync_selection(int32_t player, int32_t slot, const uint8_t* bits);
void add_chimp_to_group_sync(int32_t player, int32_t person, int32_t group);
void mark_group_members_selected(int32_t player, int32_t group);
void trim_sync_selection(int32_t player, int32_t mode, int32_t value);
void clear_all_sync_selections();
void do_move_order(int32_t group, int32_t x, int32_t y, int32_t mode, int32_t flags);
// Waypoint n (0..9) of the group; others change nothing.
void set_group_waypoint(int32_t group, int32_t x, int32_t y, int32_t n);
void set_group_stance(int32_t group, int32_t stance);
// Group forming over the player's synchronised selection.
void ungroup_player_chimps(int32_t player);
void group_from_tagged_chimps(int32_t player, int32_t group);
void add_chimp_to_tagged_group(int32_t player, int32_t person, int32_t group);
void common_selection_stance(int32_t player);
void copy_order_to_group(int32_t player, int32_t group);

}  // namespace vk
