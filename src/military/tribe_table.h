// The unit groups' table (`TribeTable`): 500 records of 520 bytes, saved
// byte for byte as a chunk, so the record layout is a file format.
//
// Only the fields the herds of wild animals use are named so far (owner,
// serial, state, kind, task, leader, members and the herd flags); the rest
// of each record is kept as it was loaded and written back unchanged.
// Record 0 is never an active group.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t TRIBE_SLOTS = 500;
constexpr int32_t TRIBE_MEMBER_WORDS = 100;  // one bit per person 0..1599

// `Tribe.state`.
enum TribeState : int16_t {
    TRIBE_FREE = 0,
    TRIBE_ACTIVE = 2,
    TRIBE_DISBANDING = 3,
};

// `Tribe.group_type` of the animal groups.
enum TribeKind : int16_t {
    TRIBE_KIND_DEER = 13,
    TRIBE_KIND_WOLVES = 14,
    TRIBE_KIND_RABBITS = 15,
    TRIBE_KIND_BEARS = 16,
};

// `Tribe.task` of a deer herd that lies down.
constexpr int16_t TRIBE_TASK_HERD_LIES_DOWN = 1;

struct Tribe {
    int16_t unused_000;
    int16_t reserved;
    int32_t owner;          // lord 1..8, 0 for the animals
    int16_t member_killed;  // set when a member is killed: the herd runs
    int16_t pack_hunger;    // a wolf pack's hunger, raised by its decisions
    int32_t serial;
    uint8_t bytes_010[8];
    int16_t state;       // TribeState
    int16_t group_type;  // TribeKind for the animals
    uint8_t bytes_01c[12];
    int16_t task;
    uint8_t bytes_02a[8];
    int16_t leader;
    int16_t member_count;
    int16_t grouped_count;
    uint16_t members[TRIBE_MEMBER_WORDS];
    uint8_t bytes_100[180];
    int16_t is_herd;
    int16_t herd_wait;
    int16_t herd_min;  // a herd regrows while it has fewer members
    int16_t herd_max;  // and never beyond this
    uint8_t bytes_1bc[6];
    int16_t herd_held;      // the scenario keeps the herd waiting
    int16_t herd_released;  // the scenario let it loose
    uint8_t bytes_1c6[62];
    int16_t first_member_word;
    int16_t unused_206;
};
static_assert(sizeof(Tribe) == 520);
static_assert(offsetof(Tribe, owner) == 0x004);
static_assert(offsetof(Tribe, member_killed) == 0x008);
static_assert(offsetof(Tribe, pack_hunger) == 0x00a);
static_assert(offsetof(Tribe, serial) == 0x00c);
static_assert(offsetof(Tribe, state) == 0x018);
static_assert(offsetof(Tribe, group_type) == 0x01a);
static_assert(offsetof(Tribe, task) == 0x028);
static_assert(offsetof(Tribe, leader) == 0x032);
static_assert(offsetof(Tribe, member_count) == 0x034);
static_assert(offsetof(Tribe, members) == 0x038);
static_assert(offsetof(Tribe, is_herd) == 0x1b4);
static_assert(offsetof(Tribe, herd_min) == 0x1b8);
static_assert(offsetof(Tribe, herd_max) == 0x1ba);
static_assert(offsetof(Tribe, herd_held) == 0x1c2);
static_assert(offsetof(Tribe, herd_released) == 0x1c4);
static_assert(offsetof(Tribe, first_member_word) == 0x204);

struct TribeTable {
    Tribe records[TRIBE_SLOTS];

    // The group 1..499 while it is in use (not free), else nullptr.
    Tribe* live(int32_t group);
};
static_assert(sizeof(TribeTable) == 260000);
extern TribeTable g_tribe_table;

}  // namespace vk
