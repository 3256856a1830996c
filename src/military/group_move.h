// A group's move in marching order: the flood around the target, the
// spaced places handed out over it, and the formation numbers by the
// members' flood distance from the target.
#pragma once

#include "military/tribe_table.h"
#include "people/chimps.h"

#include <array>
#include <cstdint>

namespace vk {

// A person in play: active and not dying.
inline bool group_member_living(const Chimp* c) { return c != nullptr && c->status == CHIMP_ACTIVE && c->dying == 0; }

// Every member of the group in bitset order (each visited person's slot).
// The set is read word by word, so a member that leaves during the walk is
// never skipped nor visited twice.
template <class F>
void for_each_group_member(const Tribe& t, F f) {
    for (int32_t w = 0; w < TRIBE_MEMBER_WORDS; ++w) {
        uint32_t bits = t.members[w];
        while (bits != 0) {
            const int32_t n = w * 16 + __builtin_ctz(bits);
            bits &= bits - 1;
            if (n > 0 && n < CHIMP_SLOTS) f(n);
        }
    }
}

// The walking delays (`Chimp.sloth`) that keep a column strung out, by
// place number: 0, 2, 4, ... 20, then 19, 20, 21, and 22 for every place
// from 19 on. The mission script's knights take entry 2i (rider i from 0);
// the group moves themselves leave every moved member's delay at 0.
constexpr int32_t GROUP_MOVE_SPACING_PLACES = 200;
inline constexpr std::array<int32_t, GROUP_MOVE_SPACING_PLACES> GROUP_MOVE_SPACING = [] {
    constexpr int32_t FIRST[19] = {0, 2, 4, 6, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 19, 20, 21};
    std::array<int32_t, GROUP_MOVE_SPACING_PLACES> table{};
    for (int32_t place = 0; place < GROUP_MOVE_SPACING_PLACES; ++place) table[place] = place < 19 ? FIRST[place] : 22;
    return table;
}();

// The spacing of the places a move hands out: 3 for a herd, 1 at a wall or
// moat target, 4 for the moving engines (catapult, siege tower, ram,
// portable shield), else 2.
int32_t group_move_spacing(int32_t is_herd, uint32_t target_flags, int32_t person_type);

// The next tile of the last flood (from `TribeTable.spot_cursor` on, up to
// queue index 4,000) whose Manhattan distance from (px, py) is a multiple of
// the spacing; its x, y and index go to the table's spot fields and the
// cursor moves past it. When none is left, the flood's start (index 0).
int32_t next_spaced_queue_tile_from(int32_t spacing, int32_t px, int32_t py);

// 1 when no living member is on a link or walks to an ordered place; such
// walkers are stopped.
int32_t stop_group_walking(int32_t group);
// 1 when every living member has finished its route.
int32_t group_routes_finished(int32_t group);
// Moves the group (not a player's order) to the first spot around its
// leader that it fits, from the first of the spot offsets on.
void move_group_to_free_spot(int32_t group);
// Every living member takes the activity (animation and seat cleared).
void set_group_status(int32_t group, int32_t status);
// Every living member stands up.
void stand_group_up(int32_t group);
// Each living member that stands (not on a link, not walking, not
// fighting) sets out on a wander route and takes the wandering activity; a
// held herd's routes lead back where they began.
void wander_group(int32_t group);

// Queries of the living members.
// The first standing in a moat, 0 none.
int32_t group_moat_member(int32_t group);
// 1 when a ladderman holds his ladder against a wall.
int32_t group_has_raised_ladder(int32_t group);
// 1 when one may climb ladders.
int32_t group_has_climbers(int32_t group);
// 1 when none walks a path.
int32_t group_all_standing(int32_t group);
// 100 when none walks; 50 when at most half walk; 1 when more than half
// but not all; 0 when all walk.
int32_t group_walking_share(int32_t group);
// 1 when a member's tile also holds a standing person of another group;
// the first member met walking, on a link or fighting ends the test with 0.
int32_t group_member_crowded(int32_t group);

}  // namespace vk
