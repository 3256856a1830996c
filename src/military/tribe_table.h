// The unit groups' table (`TribeTable`): 500 records of 520 bytes, saved
// byte for byte as chunk 1016, so the record layout is a file format.
// Record 0 is never an active group: it is the scratch record a regrouped
// selection's orders are carried over in. The header and the working
// storage after the records are not saved; `validate_groups` rebuilds the
// header on the next tick.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t TRIBE_SLOTS = 500;
constexpr int32_t TRIBE_MEMBER_WORDS = 100;  // one bit per person 0..1599
constexpr int32_t TRIBE_MEMBER_BITS = TRIBE_MEMBER_WORDS * 16;
constexpr int32_t TRIBE_ATTACKERS = 10;
constexpr int32_t TRIBE_WAYPOINTS = 10;
// The formation sort buffer's room: (person, key) pairs.
constexpr int32_t TRIBE_SORT_CAPACITY = 1000;

// `Tribe.state`.
enum TribeState : int16_t {
    TRIBE_FREE = 0,
    TRIBE_ACTIVE = 2,
    TRIBE_DISBANDING = 3,  // freed by the next validation
};

// `Tribe.group_type`.
enum TribeKind : int16_t {
    TRIBE_KIND_NONE = 0,  // an engine's own group, a player's selection group
    TRIBE_KIND_TUNNELLERS = 2,
    TRIBE_KIND_ARCHERS = 3,
    TRIBE_KIND_LADDERMEN = 4,
    TRIBE_KIND_SPEARMEN = 5,
    TRIBE_KIND_PIKEMEN = 6,
    TRIBE_KIND_CROSSBOWMEN = 7,
    TRIBE_KIND_SWORDSMEN = 8,
    TRIBE_KIND_MACEMEN = 9,
    TRIBE_KIND_KNIGHTS = 10,
    TRIBE_KIND_ENGINEERS = 11,
    TRIBE_KIND_MONKS = 12,
    TRIBE_KIND_DEER = 13,
    TRIBE_KIND_WOLVES = 14,
    TRIBE_KIND_RABBITS = 15,
    TRIBE_KIND_BEARS = 16,
    TRIBE_KIND_MARKED_17 = 17,  // flagged as herds, no movement of their own
    TRIBE_KIND_MARKED_18 = 18,
    TRIBE_KIND_SIEGE_FIRST = 19,  // 19..23 the siege planner's engine groups
    TRIBE_KIND_SIEGE_LAST = 23,
};

// `Tribe.task` of a deer herd that lies down.
constexpr int16_t TRIBE_TASK_HERD_LIES_DOWN = 1;
// `Tribe.task` of a computer lord's standing engineer and tunneller groups.
constexpr int16_t TRIBE_TASK_ENGINEERS_STANDING = 1040;
constexpr int16_t TRIBE_TASK_TUNNELLERS_STANDING = 1045;

struct Tribe {
    int16_t unused_000;
    int16_t reserved;  // the slot is held for a selection command (local to this machine)
    int32_t owner;     // lord 1..8, 0 for the animals
    // The record's layout leaves the four bytes at 0x008 unused: the game
    // keeps these two words of the animals there, saved with the record
    // where they stand. A file holding 0 there, as the layout leaves them,
    // loads a calm herd and a sated pack.
    int16_t member_killed;  // set when a member is killed: the herd runs
    int16_t pack_hunger;    // a wolf pack's hunger, raised by its decisions
    int32_t serial;
    uint8_t bytes_010[8];
    int16_t state;       // TribeState
    int16_t group_type;  // TribeKind
    int16_t formed_01c[2];
    int16_t grouped_facing[3];  // the leader's facing when formed from a selection
    int16_t grouped_move;       // the leader's second movement value then
    int16_t task;
    int16_t unused_02a;
    int16_t start_delay;
    int16_t task_ticks;  // a player's group: the patrol step counter
    int16_t planner_030;
    int16_t leader;
    int16_t member_count;
    int16_t grouped_count;
    uint16_t members[TRIBE_MEMBER_WORDS];
    uint8_t bytes_100[12];
    int16_t attackers[TRIBE_ATTACKERS];
    int16_t shot_countdown;
    uint8_t bytes_122[6];
    int16_t double_click_move;
    int16_t linked_group;
    int32_t linked_serial;
    int16_t planner_130;
    int16_t pace_min;
    int16_t pace_slowest;
    int16_t pace_max;
    int16_t formed_138[2];
    int16_t started;
    int16_t move_mode;  // 0 none, -1 the waypoints once, else a loop
    int16_t formed_140;
    int16_t average_health;
    int16_t formed_144;
    int16_t leader_task_target[2];
    int16_t small_game;  // the shooters were ordered at a rabbit
    int16_t attacker_serials[TRIBE_ATTACKERS];
    int16_t common_type;
    uint8_t bytes_162[14];
    int16_t waypoints[TRIBE_WAYPOINTS][2];
    int16_t waypoint_index;
    int16_t waypoint_count;
    uint8_t bytes_19c[20];
    int16_t herd_state;
    int16_t march_order;
    int16_t is_herd;
    int16_t herd_wait;
    int16_t herd_min;  // a herd regrows while it has fewer members
    int16_t herd_max;  // and never beyond this
    int16_t regrow_counter;
    int16_t herd_clock;
    int16_t spawn_counter;
    int16_t herd_held;      // the scenario keeps the herd waiting
    int16_t herd_released;  // the scenario let it loose
    int16_t hit_countdown;
    int16_t attacker_cursor;
    int16_t spot;
    int16_t force;
    int16_t dying_percent;
    int16_t moving_percent;
    int16_t fighting_percent;
    int16_t percent_spare[4];
    int16_t wave;
    int16_t planner_points[6];
    int16_t unused_1ea;
    int32_t person_target_tile;
    int16_t stance;
    int16_t planner_1f2[2];
    int16_t person_target_delay;
    int16_t person_target;
    int16_t unused_1fa;
    int32_t person_target_serial;
    int32_t person_target_last_tile;
    int16_t first_member_word;
    int16_t unused_206;
};
static_assert(sizeof(Tribe) == 520);
static_assert(offsetof(Tribe, reserved) == 0x002);
static_assert(offsetof(Tribe, owner) == 0x004);
static_assert(offsetof(Tribe, member_killed) == 0x008);
static_assert(offsetof(Tribe, pack_hunger) == 0x00a);
static_assert(offsetof(Tribe, serial) == 0x00c);
static_assert(offsetof(Tribe, state) == 0x018);
static_assert(offsetof(Tribe, group_type) == 0x01a);
static_assert(offsetof(Tribe, grouped_facing) == 0x020);
static_assert(offsetof(Tribe, grouped_move) == 0x026);
static_assert(offsetof(Tribe, task) == 0x028);
static_assert(offsetof(Tribe, start_delay) == 0x02c);
static_assert(offsetof(Tribe, task_ticks) == 0x02e);
static_assert(offsetof(Tribe, leader) == 0x032);
static_assert(offsetof(Tribe, member_count) == 0x034);
static_assert(offsetof(Tribe, grouped_count) == 0x036);
static_assert(offsetof(Tribe, members) == 0x038);
static_assert(offsetof(Tribe, attackers) == 0x10c);
static_assert(offsetof(Tribe, shot_countdown) == 0x120);
static_assert(offsetof(Tribe, double_click_move) == 0x128);
static_assert(offsetof(Tribe, linked_group) == 0x12a);
static_assert(offsetof(Tribe, linked_serial) == 0x12c);
static_assert(offsetof(Tribe, pace_min) == 0x132);
static_assert(offsetof(Tribe, pace_slowest) == 0x134);
static_assert(offsetof(Tribe, pace_max) == 0x136);
static_assert(offsetof(Tribe, started) == 0x13c);
static_assert(offsetof(Tribe, move_mode) == 0x13e);
static_assert(offsetof(Tribe, average_health) == 0x142);
static_assert(offsetof(Tribe, leader_task_target) == 0x146);
static_assert(offsetof(Tribe, small_game) == 0x14a);
static_assert(offsetof(Tribe, attacker_serials) == 0x14c);
static_assert(offsetof(Tribe, common_type) == 0x160);
static_assert(offsetof(Tribe, waypoints) == 0x170);
static_assert(offsetof(Tribe, waypoint_index) == 0x198);
static_assert(offsetof(Tribe, waypoint_count) == 0x19a);
static_assert(offsetof(Tribe, herd_state) == 0x1b0);
static_assert(offsetof(Tribe, march_order) == 0x1b2);
static_assert(offsetof(Tribe, is_herd) == 0x1b4);
static_assert(offsetof(Tribe, herd_min) == 0x1b8);
static_assert(offsetof(Tribe, herd_max) == 0x1ba);
static_assert(offsetof(Tribe, regrow_counter) == 0x1bc);
static_assert(offsetof(Tribe, herd_held) == 0x1c2);
static_assert(offsetof(Tribe, herd_released) == 0x1c4);
static_assert(offsetof(Tribe, hit_countdown) == 0x1c6);
static_assert(offsetof(Tribe, attacker_cursor) == 0x1c8);
static_assert(offsetof(Tribe, spot) == 0x1ca);
static_assert(offsetof(Tribe, force) == 0x1cc);
static_assert(offsetof(Tribe, dying_percent) == 0x1ce);
static_assert(offsetof(Tribe, moving_percent) == 0x1d0);
static_assert(offsetof(Tribe, fighting_percent) == 0x1d2);
static_assert(offsetof(Tribe, wave) == 0x1dc);
static_assert(offsetof(Tribe, person_target_tile) == 0x1ec);
static_assert(offsetof(Tribe, stance) == 0x1f0);
static_assert(offsetof(Tribe, person_target_delay) == 0x1f6);
static_assert(offsetof(Tribe, person_target) == 0x1f8);
static_assert(offsetof(Tribe, person_target_serial) == 0x1fc);
static_assert(offsetof(Tribe, person_target_last_tile) == 0x200);
static_assert(offsetof(Tribe, first_member_word) == 0x204);

// One entry of the formation sort buffer.
struct TribeSortEntry {
    int32_t person;
    int32_t key;
};

struct TribeTable {
    // The table's construction (`tribe_table_construct`): the header's
    // counts at their start and the clock noted; the records stay as they
    // are (zero at program start).
    TribeTable();

    Tribe records[TRIBE_SLOTS];  // chunk 1016

    // Header (rebuilt by `validate_groups`, not saved).
    int32_t last_selection_group = 0;  // the slot of the local player's latest selection
    int32_t active_count = 0;
    int32_t high_water = 1;
    int32_t spare_word = 0;
    // Working storage (not saved).
    TribeSortEntry sort_buffer[TRIBE_SORT_CAPACITY] = {};
    int32_t sort_count = 0;
    // The place the last spaced-tile pick chose and where the next starts.
    int32_t spot_x = 0;
    int32_t spot_y = 0;
    int32_t spot_cursor = 0;
    int32_t move_orders = 0;  // "fcn mtribe" of the statistics page
    int32_t single_group_regrouped = 0;
    int32_t rabbit_spawn[2] = {};
    // This machine's millisecond clock when the table was constructed (0
    // while no host runs yet, as for the global table built before the
    // program starts); nothing reads it, and no game state depends on it.
    uint32_t construct_time = 0;

    // The group 1..499 while it is in use (not free), else nullptr.
    Tribe* live(int32_t group);
    // The group 1..499 while it is active (state 2), else nullptr.
    Tribe* active(int32_t group);
};
static_assert(offsetof(TribeTable, records) == 0 && sizeof(TribeTable::records) == 260000);
extern TribeTable g_tribe_table;

// The presentation of a record: `Tribe.reserved`, which each machine sets
// for its own player's next selection command.
struct PresentationMask;
extern const PresentationMask TRIBE_PRESENTATION;

// The group the table walk or a group handler is working on.
extern int32_t current_group;

// 1 when person n's bit is set in a 100-word member set.
inline bool member_bit(const uint16_t* words, int32_t n) {
    return n > 0 && n < TRIBE_MEMBER_BITS && (words[n / 16] & (1u << (n % 16))) != 0;
}

}  // namespace vk
