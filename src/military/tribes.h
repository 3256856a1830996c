// Unit groups (tribes), the siege planner and the herd keeper.
#pragma once

#include <cstdint>

namespace vk {

// The siege planner's counters that the music and the trader read (only these so far).
struct SiegeAi {
    int32_t beaten = 0;           // the computer's troops are beaten
    int32_t force_replans = 0;    // +1 each time an attacking force re-assigns its tasks
    int32_t forces_prepared = 0;  // +1 each time an attacking force is set up
    int32_t keep_intruders = 0;   // persons of no player counted on another lord's keep
    int32_t wall_hits = 0;        // +1 each time a wall tile is hit
    // The castle-distance limit of the zone layer and its histogram.
    int32_t castle_distance_limit = 0;
    int32_t zone_histogram[80] = {};
    int32_t current_force = -1;      // the force being processed, -1 none (after every load)
    int32_t attack_troop_count = 0;  // computer troops standing in the attack groups
};
extern SiegeAi g_siege_ai;

// Built with the unit groups and the siege planner.
void tribe_table_clear();
void clear_spawn_points();
void upgrade_group_data(int32_t loaded_version, int32_t current_version);
void siege_ai_loaded(int32_t loaded_version, int32_t current_version);

// The per-tick passes of the game tick, in this order after the missiles.
void validate_groups();
void tribe_table_tick();
void launch_ai_troop_waves();
void respawn_deer_herd();
// The siege planner's per-tick driver.
void siege_ai_tick();

// Gives a group an order naming a building (15 man a siege-engine site,
// 21 dig a tunnel).
void do_group_order(int32_t group, int32_t order, int32_t slot, int32_t serial);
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
// Replaces a lord number in the active groups.
void reassign_group_owner(int32_t from, int32_t to);
// The n-th member of a group (0 the first, in slot order), 0 when none.
int32_t group_member(int32_t group, int32_t n);
// A new group of the owner in the first free record 1..499 (active, a new
// serial from the shared counter, no members); 0 when the table is full.
int32_t create_group(int32_t owner, int32_t unused);
// The person joins the group: its bit, the count, the leader when the group
// has none, and the person's group link, serial and member number.
void add_group_member(int32_t chimp, int32_t group);
// The person leaves the group; a leader that leaves hands over to the first
// member left.
void remove_group_member(int32_t chimp, int32_t group);
// 1 when the serial is not 0 and equals the serial of the group in use.
int32_t group_serial_matches(int32_t group, int32_t serial);

// The herds of wild animals.
// Every used group of the kind waits: `Tribe.herd_held` 1.
void hold_herds_of_type(int32_t kind);
// Up to n held groups of the kind, lowest first, are let loose: held 0,
// released 1.
void release_herds_of_type(int32_t kind, int32_t n);
// Floods from the leader's tile around other persons (5,000 tiles at most):
// 0 when fewer than 16 tiles per member and 200 more were reached.
// Otherwise every living member takes the flood's tile at a growing
// position (from 100, each member its own random value mod 16 plus 1 on)
// as its herd point and the herd state 209; 1.
int32_t spread_group_around_leader(int32_t group);
// The recruit joins the lord's standing group of its kind.
void join_standing_group(int32_t lord, int32_t type, int32_t chimp);
// Plays voice line 39 of the tunneller type (a tunnel entrance of the
// local lord was placed). Built with the unit voices; speaks nothing yet.
void speak_tunneller_line39();
// Takes the person out of the local selection.
void deselect_chimp(int32_t chimp);
// Removes the person from the lord's synchronised selection.
void trim_sync_selection(int32_t lord, int32_t chimp, int32_t flag);
// The lord owning an active group 1..499, 0 for none (or any other value).
int32_t group_owner(int32_t group);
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

// What combat and the shooters read and write of a group (built with the
// unit groups; until then no person belongs to a group, so none is called
// with a live group).
// Tribe.member_killed: set when a member is killed.
void note_group_member_killed(int32_t group);
// Tribe.stance (0, 1 or 2) and Tribe.move_mode.
int32_t group_stance(int32_t group);
int32_t group_move_mode(int32_t group);
// 1 when the group lets its shooters aim at rabbits.
int32_t group_allows_rabbits(int32_t group);
// Tribe.herd_released of a wolf pack; a wolf of no group counts as released.
int32_t group_herd_released(int32_t group);
// A member was hit by the shooter: the group keeps its last 10 attackers and
// sets its 100-tick alert countdown.
void note_group_attacker(int32_t group, int32_t shooter, int32_t serial);
// A member shot: the group's 500-tick countdown of recent shooting.
void note_group_shooting(int32_t group);

}  // namespace vk
