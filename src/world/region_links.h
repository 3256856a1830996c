// Region links: the places where persons pass between two regions anyway
// (gates, ladders). The 200 records are saved whole, so the record is a
// file format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t REGION_LINK_SLOTS = 200;  // slot 0 is never used
constexpr int32_t REGION_LINK_USERS = 50;
// choose_region_link: the route needs only gates; walk to the target.
constexpr int32_t REGION_LINK_GATES_ONLY = 200;

// Link types.
constexpr int32_t LINK_LADDER = 1;       // a ladderman's ladder
constexpr int32_t LINK_LADDER_2 = 2;     // a second ladder kind, not created now
constexpr int32_t LINK_MAIN_GATE = 3;    // building type 45, footprint 7
constexpr int32_t LINK_INNER_GATE = 4;   // building type 46, footprint 5
constexpr int32_t LINK_WOODEN_GATE = 5;  // building type 47, footprint 3
constexpr int32_t LINK_OLD_6 = 6;        // only in older saved games
constexpr int32_t LINK_OLD_7 = 7;        // only in older saved games
constexpr int32_t LINK_TYPE_LAST = 7;

struct RegionLink {
    int32_t active;  // 0 free, 1 live
    int32_t type;
    int32_t serial;
    int32_t building;  // Structure slot of a gate link
    int32_t chimp;     // Chimp slot of a ladder link
    int32_t subject_serial;
    int32_t enabled;  // 1 while the link can be passed
    int32_t entry_a_x;
    int32_t entry_a_y;
    int32_t entry_a_tile;
    int32_t entry_b_x;
    int32_t entry_b_y;
    int32_t entry_b_tile;
    int32_t region_a;
    int32_t region_b;
    int32_t user_count;
    int32_t users[REGION_LINK_USERS];
    int32_t user_serials[REGION_LINK_USERS];
    int32_t value;  // gate: 2 for a passage along x, else 0; ladder: its direction
    int32_t reserved_1[3];
    int32_t value2;
    int32_t owner;       // lord 1 to 8
    int32_t mid_region;  // gates: region of the gate's top; others -1
    int32_t reserved_2[6];
};

static_assert(offsetof(RegionLink, active) == 0);
static_assert(offsetof(RegionLink, type) == 4);
static_assert(offsetof(RegionLink, serial) == 8);
static_assert(offsetof(RegionLink, building) == 12);
static_assert(offsetof(RegionLink, chimp) == 16);
static_assert(offsetof(RegionLink, subject_serial) == 20);
static_assert(offsetof(RegionLink, enabled) == 24);
static_assert(offsetof(RegionLink, entry_a_x) == 28);
static_assert(offsetof(RegionLink, entry_a_y) == 32);
static_assert(offsetof(RegionLink, entry_a_tile) == 36);
static_assert(offsetof(RegionLink, entry_b_x) == 40);
static_assert(offsetof(RegionLink, entry_b_y) == 44);
static_assert(offsetof(RegionLink, entry_b_tile) == 48);
static_assert(offsetof(RegionLink, region_a) == 52);
static_assert(offsetof(RegionLink, region_b) == 56);
static_assert(offsetof(RegionLink, user_count) == 60);
static_assert(offsetof(RegionLink, users) == 64);
static_assert(offsetof(RegionLink, user_serials) == 264);
static_assert(offsetof(RegionLink, value) == 464);
static_assert(offsetof(RegionLink, reserved_1) == 468);
static_assert(offsetof(RegionLink, value2) == 480);
static_assert(offsetof(RegionLink, owner) == 484);
static_assert(offsetof(RegionLink, mid_region) == 488);
static_assert(offsetof(RegionLink, reserved_2) == 492);
static_assert(sizeof(RegionLink) == 516);
static_assert(sizeof(RegionLink) * REGION_LINK_SLOTS == 103200);

// 1 for the ladder kind (types 1 and 2); every other type is the gate kind.
constexpr bool link_is_ladder_kind(int32_t type) { return type == LINK_LADDER || type == LINK_LADDER_2; }

// The link whose updater runs.
extern int32_t& current_link_index;  // TileSearcher.current_link

}  // namespace vk
