// The siege planner (`SiegeAi`): the computer's attacking forces. Every
// enemy army that invades the local lord's castle belongs to a force 1..49
// owned by one computer player; once per tick the planner recounts the
// computer's troops, derives its budgets of groups per task and runs each
// force through its states (prepare, launch, approach, assault, sustain,
// idle, retreat). The whole block is saved byte for byte (chunks 1027 and
// 1091 fill it), so its layout below is a file format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t SIEGE_FORCES = 50;  // forces 1..49, entry 0 holds none
constexpr int32_t SIEGE_LAST_FORCE = 49;
constexpr int32_t SIEGE_POINT_LISTS = 10;
constexpr int32_t SIEGE_POINT_ENTRIES = 1000;
constexpr int32_t SIEGE_ARCHER_SLOTS = 200;
constexpr int32_t SIEGE_SUPPORT_SLOTS = 200;
constexpr int32_t SIEGE_TENT_SLOTS = 2000;
constexpr int32_t SIEGE_ENTRY_SLOTS = 8;
constexpr int32_t SIEGE_GROUP_TYPES = 15;
constexpr int32_t SIEGE_FOREIGN_TARGETS = 4000;
constexpr int32_t SIEGE_ASSIGN_ROOM = 100;
constexpr int32_t SIEGE_CAMP_SLOTS = 50;
constexpr int32_t SIEGE_DANGER_TILES = 100;
constexpr int32_t SIEGE_WALL_ARCHERS = 1000;
constexpr int32_t SIEGE_TOWER_POSTS = 200;
constexpr int32_t SIEGE_KEEP_GROUPS = 100;
constexpr int32_t SIEGE_BUILD_LIST = 250;
constexpr int32_t SIEGE_PLAYERS = 10;
constexpr int32_t SIEGE_PERSONS = 1500;  // the person table's slots
constexpr int32_t SIEGE_BLOCK_BYTES = 293136;

// `SiegeAi.force_state`.
enum SiegeForceState : int32_t {
    FORCE_PREPARE = 0,
    FORCE_LAUNCH = 1,
    FORCE_APPROACH = 2,
    FORCE_ASSAULT = 3,
    FORCE_SUSTAIN = 4,
    FORCE_IDLE = 5,
    FORCE_RETREAT = 6,
};

// Owners of forces: 2..5 are the scenario's enemy lords 0..3, 8 the bandits;
// a force of owner 1 is no force, one of 0 or below waits to be adopted.
constexpr int32_t FORCE_OWNER_NONE = 1;
constexpr int32_t FORCE_OWNER_BANDITS = 8;

// The task codes the planner hands out itself (the group tasks' table).
enum SiegeTask : int16_t {
    SIEGE_TASK_WAIT = 1,
    SIEGE_TASK_TO_STAGING = 3,
    SIEGE_TASK_LAUNCH = 5,
    SIEGE_TASK_AT_LAUNCH_POINT = 6,
    SIEGE_TASK_TOWN = 1013,
    SIEGE_TASK_GATE = 1014,
    SIEGE_TASK_MOAT = 1015,
    SIEGE_TASK_PEOPLE = 1019,
    SIEGE_TASK_LORD = 1021,
    SIEGE_TASK_HOLD = 1022,
    SIEGE_TASK_RETREAT = 1023,
    SIEGE_TASK_HOME = 1024,
};

// One entry of a castle-scan point list: the tile to strike and the tile an
// attacker stands on, its score (9999 not usable) and its taker (0 free).
struct SiegePointEntry {
    int32_t target;
    int32_t stand;
    int32_t score;
    int32_t taker;
};
static_assert(sizeof(SiegePointEntry) == 16);

struct SiegePointList {
    int32_t total;  // tiles of the kind seen
    int32_t count;  // entries, at most SIEGE_POINT_ENTRIES
    int32_t free;   // usable entries
    SiegePointEntry entries[SIEGE_POINT_ENTRIES];
};
static_assert(sizeof(SiegePointList) == 16012);

// A slot of the archer, support and tent point tables.
struct SiegeSlot {
    int32_t x;
    int32_t y;
    int32_t tile;
    int32_t wave;
    int32_t group;
    int32_t serial;
    int32_t countdown;
    int32_t spare;
};
static_assert(sizeof(SiegeSlot) == 32);

// A slot of the camp table: a place around the local lord's campground,
// spaced apart by the campground flood (the search engine's widest spaced
// points), and the group that claimed it (0: free). Every new flood writes
// the places again with their claims cleared; a group sent to the camp
// (task 7) claims the first free one.
struct CampSlot {
    int32_t x;
    int32_t y;
    int32_t group;
    int32_t spare;
};
static_assert(sizeof(CampSlot) == 16);

struct SiegeAi {
    // --- The castle scan (the target finders' lists and tables) ---
    int32_t finder_result[3];  // x, y and tile left by the last finder
    SiegePointList point_lists[SIEGE_POINT_LISTS];
    SiegeSlot archer_points[SIEGE_ARCHER_SLOTS];
    SiegeSlot support_points[SIEGE_SUPPORT_SLOTS];
    SiegeSlot tent_points[SIEGE_TENT_SLOTS];
    int32_t archer_point_count;
    int32_t support_point_count;
    int32_t tent_point_count;
    int32_t archer_point_next;
    int32_t support_point_next;
    int32_t tent_point_next;

    // --- Forces, indexed by force number (entry 0 holds none) ---
    int32_t force_state[SIEGE_FORCES];       // SiegeForceState
    int32_t force_timer[SIEGE_FORCES];       // ticks in the state
    int32_t force_run[SIEGE_FORCES];         // ticks since the force got groups this run
    int32_t force_entry_slot[SIEGE_FORCES];  // the map entry slot 0..7 it arrives at
    int32_t force_point[SIEGE_FORCES][2];    // its point: the entry slot's signpost tile
    int16_t force_sustain_cycles[SIEGE_FORCES];
    int8_t force_owner[SIEGE_FORCES];         // FORCE_OWNER_NONE none, 0 or below to be adopted
    uint8_t force_groups[SIEGE_FORCES];       // groups counted this tick (by the group tasks)
    uint8_t force_idle_groups[SIEGE_FORCES];  // of them idle
    // Engines to build: catapults, trebuchets, battering rams, siege towers,
    // portable shields (the last five are not read).
    uint8_t force_engines[SIEGE_FORCES][10];
    uint8_t pad_force[2];

    // --- Game-wide planner values ---
    int32_t force_counter = 1;  // the last force number handed out (1..49)
    int32_t current_owner;      // copied from the running force
    int32_t beaten;             // the computer's troops are beaten
    int32_t recount_cycle;      // 0..15; above 15 the troops are recounted
    int32_t ai_troops = -1;     // -1 until counted
    int32_t ai_troop_groups;
    int32_t armed_engine_groups;
    int32_t engineer_groups;
    int32_t ladder_groups;
    int32_t spear_mace_groups;
    int32_t pike_sword_monk_groups;
    int32_t knight_groups;
    int32_t archer_groups;
    int32_t members_by_type[SIEGE_GROUP_TYPES];
    int32_t local_troops;
    // Budgets of groups per task.
    int32_t budget_lord;
    int32_t budget_camp;
    int32_t budget_town;
    int32_t budget_moat;
    int32_t budget_people;
    int32_t budget_gate;
    int32_t horn;            // the attack was sounded (the last force's; each force keeps its own)
    int32_t wave;            // +1 each assignment cycle
    int32_t assault_cycles;  // of the running force
    int32_t archer_base_cycle;
    int32_t archer_cycles;
    int32_t archer_points_made;  // -1 until the force's first replan
    int32_t forces_prepared;     // forces set up since the music director last looked
    int32_t castle_sector_distance;
    int32_t zone_size;
    int32_t entry_chosen;  // the entry slot chosen by the last force reset
    int32_t replan_alternation;
    int32_t lowest_gate_distance;
    int32_t staging_point_count;
    int32_t current_force = -1;  // the force running or being formed, -1 none (after every load)
    int32_t ladder_counter;
    // Counters the music director and the siege warning read.
    int32_t force_replans;       // +1 each time an attacking force re-assigns its tasks
    int32_t keep_intruders;      // persons of no player counted on another lord's keep
    int32_t wall_hits;           // +1 each time a wall tile is hit
    int32_t attack_troop_count;  // computer troops standing in the attack groups
    // The castle-distance limit of the zone layer and its histogram.
    int32_t castle_distance_limit;
    int32_t zone_histogram[80];
    int32_t troop_points[SIEGE_PLAYERS];  // per player, by `count_troop_points`

    // --- Target state of the castle scan ---
    int32_t target_region;
    int32_t target_zone;
    int32_t camp_region;
    int32_t biggest_zone;
    int32_t hack_radius;
    int32_t scale_zone;
    int32_t lord_region;
    int32_t foreign_target_count;
    int32_t foreign_targets[SIEGE_FOREIGN_TARGETS];

    // --- The group tasks' assignment working list and camp slots ---
    int32_t assign_groups[SIEGE_ASSIGN_ROOM];
    int32_t assign_places[SIEGE_ASSIGN_ROOM];
    int32_t assign_length;
    int32_t assign_count;
    CampSlot camp_slots[SIEGE_CAMP_SLOTS];

    // --- Castle defence ---
    int32_t defender;
    int32_t attacker;
    int32_t defence_step;
    int32_t defence_cycles;
    int32_t defence_regroup;
    int32_t danger_count;
    int32_t danger[SIEGE_DANGER_TILES][2];  // tile, remaining life
    int32_t wall_archer_count;
    int32_t wall_archers[SIEGE_WALL_ARCHERS];
    int32_t tower_post_count;
    int32_t tower_posts[SIEGE_TOWER_POSTS][3];  // tile, person, serial
    int32_t keep_group_count;
    int32_t keep_groups[SIEGE_KEEP_GROUPS];
    int32_t build_list_count;
    int32_t build_list[SIEGE_BUILD_LIST][2];  // build code, engineers needed

    // The castle distance of the planner's nearest current target: computer
    // troops hacking a wall or a gate far beyond it look for a nearer one.
    int32_t breach_distance;

    // --- More of the castle scan ---
    int32_t stone_total;           // stone wall tiles seen by the last scan
    int32_t lowest_hack_distance;  // the lowest castle distance of the Hack entries

    // --- More of the castle defence ---
    // Per person: 1 for a castle archer with a fire source within 2 tiles.
    uint8_t archer_fire_source[SIEGE_PERSONS];

    // --- Giving up ---
    // Per force: assault cycles in a row whose scan found nothing to strike
    // while the way to the lord's campground stayed shut.
    int32_t empty_assault_cycles[SIEGE_FORCES];

    // The distance limit of the last castle scan (0 before the first): a
    // load draws the scan's distance layer, which no chunk carries, again
    // from the saved castle zones with it.
    int32_t scan_distance_limit;

    // --- The horn of each force ---
    // Per force: 1 once its approach sounded the attack and did its first
    // call's work (the replan, the engine sites, the first People groups);
    // its launch clears it. Kept per force: two invasions that overlap each
    // sound their own attack once.
    int32_t force_horn[SIEGE_FORCES];
    // 1 in every block written since the horns are kept per force. A block
    // of an older save holds 0 here and only the game-wide `horn`: its load
    // gives that to the forces in approach (`siege_ai_loaded`).
    int32_t horns_by_force;

    uint8_t reserved[24448];
};
static_assert(sizeof(SiegeAi) == SIEGE_BLOCK_BYTES, "the saved planner block is 293,136 bytes");
static_assert(offsetof(SiegeAi, point_lists) == 12);
static_assert(offsetof(SiegeAi, archer_points) == 160132);
static_assert(offsetof(SiegeAi, support_points) == 166532);
static_assert(offsetof(SiegeAi, tent_points) == 172932);
static_assert(offsetof(SiegeAi, archer_point_count) == 236932);
static_assert(offsetof(SiegeAi, force_state) == 236956);
static_assert(offsetof(SiegeAi, force_timer) == 237156);
static_assert(offsetof(SiegeAi, force_run) == 237356);
static_assert(offsetof(SiegeAi, force_entry_slot) == 237556);
static_assert(offsetof(SiegeAi, force_point) == 237756);
static_assert(offsetof(SiegeAi, force_sustain_cycles) == 238156);
static_assert(offsetof(SiegeAi, force_owner) == 238256);
static_assert(offsetof(SiegeAi, force_groups) == 238306);
static_assert(offsetof(SiegeAi, force_idle_groups) == 238356);
static_assert(offsetof(SiegeAi, force_engines) == 238406);
static_assert(offsetof(SiegeAi, force_counter) == 238908);
static_assert(offsetof(SiegeAi, beaten) == 238916);
static_assert(offsetof(SiegeAi, members_by_type) == 238960);
static_assert(offsetof(SiegeAi, budget_lord) == 239024);
static_assert(offsetof(SiegeAi, horn) == 239048);
static_assert(offsetof(SiegeAi, wave) == 239052);
static_assert(offsetof(SiegeAi, forces_prepared) == 239072);
static_assert(offsetof(SiegeAi, current_force) == 239100);
static_assert(offsetof(SiegeAi, castle_distance_limit) == 239124);
static_assert(offsetof(SiegeAi, zone_histogram) == 239128);
static_assert(offsetof(SiegeAi, troop_points) == 239448);
static_assert(offsetof(SiegeAi, foreign_targets) == 239520);
static_assert(offsetof(SiegeAi, assign_groups) == 255520);
static_assert(offsetof(SiegeAi, camp_slots) == 256328);
static_assert(offsetof(SiegeAi, danger) == 257152);
static_assert(offsetof(SiegeAi, wall_archers) == 257956);
static_assert(offsetof(SiegeAi, tower_posts) == 261960);
static_assert(offsetof(SiegeAi, keep_groups) == 264364);
static_assert(offsetof(SiegeAi, build_list) == 264768);
static_assert(offsetof(SiegeAi, breach_distance) == 266768);
static_assert(offsetof(SiegeAi, stone_total) == 266772);
static_assert(offsetof(SiegeAi, archer_fire_source) == 266780);
static_assert(offsetof(SiegeAi, empty_assault_cycles) == 268280);
static_assert(offsetof(SiegeAi, scan_distance_limit) == 268480);
static_assert(offsetof(SiegeAi, force_horn) == 268484);
static_assert(offsetof(SiegeAi, horns_by_force) == 268684);
static_assert(offsetof(SiegeAi, reserved) == 268688);

extern SiegeAi g_siege_ai;

// The per-owner table of the planner (owners 0..9; 0 and 1 all zero).
struct SiegeOwnerRow {
    int32_t prepare_wait;
    int32_t launch_threshold;
    int32_t approach_wait;
    int32_t assault_interval;
    int32_t archer_point_extra;
};
const SiegeOwnerRow& siege_owner_row(int32_t owner);

// The saved block after a load or a new game: every count inside its
// table, every force's state, owner and entry slot in range. The planner
// reads nothing else as an index.
bool siege_ai_block_valid(const SiegeAi& s);

// New game, load, mission start.
void siege_ai_construct();
// The planner's start values (force counter 1, nothing prepared, no troops
// counted, no force being formed); the forces keep their records.
void siege_ai_reset();
// A new game's block: all zero, then the start values.
void siege_ai_clear();
// Sets up force 1..49 for a new run and makes it the force being formed
// (the groups made from now on join it); entry_choice 1..8 picks entry slot
// entry_choice - 1 (above 8 the last), 0 the picked signpost's slot.
void siege_ai_reset_force(int32_t force, int32_t entry_choice);
// The next force number (the counter advances, from 49 back to 1), set up
// with `siege_ai_reset_force` and the owner; the force.
int32_t siege_ai_new_force(int32_t owner, int32_t entry_choice);
// A force without owner (or a placed army) takes the owner of its first
// foreign group and starts in assault: 1; 0 when it has no groups.
int32_t siege_force_adopt_group(int32_t force);
// 1 when every force with groups this tick is in retreat (or none has any).
int32_t siege_ai_all_forces_retreating();
// Recounts the computer's troops (every 16 calls, or at once with force_now)
// and decides the beaten rule.
void siege_ai_count_troops(int32_t force_now);
void siege_ai_compute_budgets();
// The members of the force's engine groups (types 19-23) fade out.
void dismiss_siege_groups(int32_t force);
// The group tasks call this while they run a group of a force this tick.
void siege_force_note_group(int32_t force, int32_t idle);
// The point (tile x, y) of the force being processed; 0 when none.
int32_t siege_current_force_point(int32_t* x, int32_t* y);
// The chosen map entry slot (0..7) of a force, and its reset to 0.
int32_t siege_force_entry(int32_t force);
void siege_force_reset_entry(int32_t force);
// The custom siege map's defence (the local lord on slot 1): a new force of
// owner 4 arriving at entry slot 0, its engines to build scaled by the
// level (66, 100, 133, 166 %) from the map's catapults, trebuchets,
// battering rams, siege towers and shields.
int32_t siege_ai_start_custom_defence(int32_t level, const int32_t engines[5]);

// The slot of the archer, support or tent point table at the tile (0 none);
// the same walk over every slot remembers the first free one (its tile 0)
// as the table's next slot (0 when none is free). Then whether a point of the kind (0x10 archer, 0x40 support, 0x80 tent) is
// free for the group: neither its own nor held by another group.
int32_t find_archer_point(int32_t tile);
int32_t find_support_point(int32_t tile);
int32_t find_tent_point(int32_t tile);
int32_t siege_point_free_for_group(int32_t kind_bit, int32_t point, int32_t group);

// Troop value of a person type, and per player the sum over the active,
// living military persons except tunnellers, laddermen and engineers.
int32_t troop_points_of_type(int32_t type);
void count_troop_points(int32_t points[SIEGE_PLAYERS]);

}  // namespace vk
