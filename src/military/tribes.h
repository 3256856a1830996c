// Unit groups (tribes), the siege planner and the herd keeper.
#pragma once

#include "military/siege_ai.h"

#include <cstdint>

namespace vk {

// --- The unit groups' table ---
// The table's construction: no active groups, high-water mark 1, no move
// orders counted, the millisecond clock noted; the records are left alone.
void tribe_table_construct();
// New game and map reset: the header to its start, records 1..499 zeroed.
void tribe_table_clear();
void clear_spawn_points();
// After every load: each used record's herd limits and first member word;
// from older saves the task of a group of no force (before 142) and the
// member set of 800 persons (before 137) moved to its present place.
void upgrade_group_data(int32_t loaded_version, int32_t current_version);
void siege_ai_loaded(int32_t loaded_version, int32_t current_version);

// The per-tick passes of the game tick, in this order after the missiles.
// Frees the disbanding and emptied groups and drops members that are gone,
// dying or linked to another group; counts the active ones.
void validate_groups();
// Runs every active group: its countdowns, every 32 ticks its percentages,
// and its handler (a player's group, a herd, a siege task).
void tribe_table_tick();
void launch_ai_troop_waves();
void respawn_deer_herd();
// The siege planner's per-tick driver.
void siege_ai_tick();

// A new group of the owner in the first free record 1..499 (a reserved one
// counts as free): active, a new serial from the shared counter, no
// members. With `as_local_selection` and the local lord as owner the slot
// is also the local player's selection group. 0 when the table is full.
int32_t create_group(int32_t owner, int32_t as_local_selection);
// The same at the given slot 0..499, whatever it held; the slot.
int32_t create_group_at(int32_t owner, int32_t unused, int32_t slot);
void clear_group_record(int32_t slot);
// Holds a slot for the player's next selection command (this machine
// only): single player the highest free slot from 499 down; a networked
// game the player's own series 500 - player, 492 - player, ... (step 8),
// so that two players' commands of one tick never meet. 0 when none is
// free.
int32_t reserve_group_slot(int32_t player);
// 1 when the slot belongs to the player's reserved series (any slot 1..499
// outside a networked game).
bool group_slot_of_player(int32_t slot, int32_t player, bool networked);
// The person joins the group: its bit, the count, the leader when the group
// has none, and the person's group link, serial and member number.
void add_group_member(int32_t chimp, int32_t group);
// The person leaves the group; a group left empty is disbanding, a leader
// that leaves hands over to the first living member.
void remove_group_member(int32_t chimp, int32_t group);
// The first living member in bitset order becomes the leader.
void choose_new_leader(int32_t group);
// Removes and returns the first member (bitset order), 0 when none.
int32_t take_first_member(int32_t group);
// The n-th member of an active group (0 the first, in bitset order), 0 when
// none.
int32_t group_member(int32_t group, int32_t n);
// 1 when the serial is not 0 and equals the serial of the group in use.
int32_t group_serial_matches(int32_t group, int32_t serial);
// Replaces a lord number in the active groups.
void reassign_group_owner(int32_t from, int32_t to);
// Members after the first n whose status is 1, 2 or 4 are removed from the
// game at their next update.
void cap_group_size(int32_t group, int32_t n);
// Every used group of the force that is not of the planner's current wave
// takes the task and restarts its task ticks.
void set_force_groups_task(int32_t force, int32_t task);
// The group's dying, moving and fighting shares, its slowest pace and its
// common person type.
void update_group_percentages(int32_t group);
// The group kind of a person type's own group (0 for none).
int32_t group_kind_of_person_type(int32_t type);
// A computer lord's troop without a live group gets one of its kind (never
// in a networked game nor for a player's troop): 1 when one was made.
int32_t ensure_chimp_group(int32_t person);
// The recruit joins the lord's standing group of its kind.
void join_standing_group(int32_t lord, int32_t type, int32_t chimp);

// --- What other parts read and write of a group ---
// The lord owning an active group 1..499, 0 for none (or any other value).
int32_t group_owner(int32_t group);
// Tribe.member_killed: set when a member is killed.
void note_group_member_killed(int32_t group);
// Tribe.stance (0, 1 or 2) and Tribe.move_mode; 0 for no group.
int32_t group_stance(int32_t group);
int32_t group_move_mode(int32_t group);
// The facing (0..7) the leader had when the group was formed; -1 for no
// group.
int32_t group_move_facing(int32_t group);
// The walking pace (step delay) every member keeps while the group marches
// together (a mixed group after a single click), -1 when each walks at its
// own pace.
int32_t group_march_delay(int32_t group);
// 1 when the group lets its shooters aim at rabbits.
int32_t group_allows_rabbits(int32_t group);
// Tribe.herd_released of a wolf pack; a wolf of no group counts as released.
int32_t group_herd_released(int32_t group);
// A member was hit by the shooter: the group keeps its last 10 attackers and
// sets its 100-tick alert countdown.
void note_group_attacker(int32_t group, int32_t shooter, int32_t serial);
// A member shot: the group's 500-tick countdown of recent shooting.
void note_group_shooting(int32_t group);
// The leader's tile (0 when the group has no live leader), the group's
// type, its attacked flag (a member killed, or hit in the last 100 ticks)
// and its waypoints (replaced whole, count 0 clears them).
int32_t group_leader_tile(int32_t group, int32_t* x, int32_t* y);
int32_t group_type_of(int32_t group);
int32_t group_attacked(int32_t group);
void group_set_waypoints(int32_t group, const int16_t (*points)[2], int32_t count);

// --- Orders (group_orders.cpp) ---
// Gives a group an order of a kind (command 36), for a building, a person,
// a tile or a place.
int32_t do_group_order(int32_t group, int32_t order, int32_t target, int32_t serial, int32_t flag = 0);

// --- Siege planner and herds ---
// Among the idle peasants gathered at the campground, one chosen at random
// by the count stands up to perform and the others sit (mode 1 or 100).
void arrange_campfire_peasants(int32_t building, int32_t count, int32_t mode);
// A new group of the type (19 ram, 20 siege tower, 21 shield, 22 catapult,
// 23 trebuchet) for an engine finished at a site, joined to the attacking
// force that ordered the site (0 for a human player's site).
void make_force_group(int32_t engine, int32_t force, int32_t group_type);
// The siege planner's activity byte of an attacking force: 0 or below once
// the force is gone.
int32_t siege_force_activity(int32_t force);
// Floods from the leader's tile around other persons (5,000 tiles at most):
// 0 when fewer than 16 tiles per member and 200 more were reached.
// Otherwise every living member takes the flood's tile at a growing
// position (from 100, each member its own random value mod 16 plus 1 on)
// as its herd point and the herd state 209; 1.
int32_t spread_group_around_leader(int32_t group);
// The herds of wild animals.
// Every used group of the kind waits: `Tribe.herd_held` 1.
void hold_herds_of_type(int32_t kind);
// Up to n held groups of the kind, lowest first, are let loose: held 0,
// released 1.
void release_herds_of_type(int32_t kind, int32_t n);
// The kinds of animal group the editor and the scenarios place.
enum AnimalGroupKind : int32_t {
    ANIMAL_GROUP_DEER = 220,
    ANIMAL_GROUP_WOLVES = 221,
    ANIMAL_GROUP_RABBITS = 222,
    ANIMAL_GROUP_BEAR = 223,
    ANIMAL_GROUP_PERCHED_BIRDS = 224,  // birds settle in the trees
    ANIMAL_GROUP_CIRCLING_BIRD = 225,
};
// A herd of wild animals of the kind at the tile centre and height, owned
// by no lord: 9-12 deer, 3-4 wolves, 14-21 rabbits or one bear (the counts
// drawn from random cursor a), each fading in; its regrowth limits half and
// twice the count (a wolf pack: the count). The group, or 0 on a tile that
// carries water, walls or buildings (`IMPASSABLE_MASK`), for the birds (not
// a herd) or when the group table is full.
int32_t spawn_animal_group(int32_t kind, int32_t x, int32_t y, int32_t height);

// The selections' operations that the persons call live in
// military/selection.h (the local selection) and military/sync_selection.h.
void deselect_chimp(int32_t chimp);
void trim_sync_selection(int32_t lord, int32_t mode, int32_t value);

}  // namespace vk
