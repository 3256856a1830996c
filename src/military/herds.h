// The wild animals' herds: deer herds, wolf packs, rabbits and bears living
// as groups owned by no lord. The herd keeper moves each group as a whole
// between rest and travel, lets it flee danger, regrows it toward its
// limits and brings deer and rabbits back at remembered spawn points.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t HERD_SPAWN_POINTS = 4;
// Deer stop respawning from this many living deer on.
constexpr int32_t DEER_RESPAWN_BELOW = 6;
constexpr int32_t RABBITS_RESPAWN_BELOW = 160;
constexpr int32_t MAX_BEARS = 4;

// The remembered spawn points of the deer, rabbits and bears ((x, y) tiles,
// x 0 empty). The wolves' list is the map's entry points in the game block;
// these lists lie there too (saved as chunk 1023, `GameBlock.herd_points`),
// so the herds of a loaded game come back where the saved game's would.
struct HerdPoints {
    int16_t deer[HERD_SPAWN_POINTS][2];
    int16_t rabbits[HERD_SPAWN_POINTS][2];
    int16_t bears[HERD_SPAWN_POINTS][2];
};
static_assert(sizeof(HerdPoints) == 48);
static_assert(offsetof(HerdPoints, rabbits) == 16);
static_assert(offsetof(HerdPoints, bears) == 32);
extern HerdPoints& g_herd_points;

// The rabbit boom: ticks left while positive (set to 1,200 when the
// scenario brings rabbits in, counted down by the groups' tick); a word of
// the game block (`GameBlock.rabbit_boom_countdown`).
constexpr int32_t RABBIT_BOOM_TICKS = 1200;
extern int16_t& rabbit_boom_countdown;

// The herds' handlers, run by the groups' tick for group types 13-16.
void deer_herd_tick(int32_t group);
void wolf_pack_tick(int32_t group);
void rabbit_herd_tick(int32_t group);
void bear_tick(int32_t group);

// A birth in the herd by its interval and chance: 1 when an animal was born.
int32_t regrow_herd(int32_t group, int32_t interval, int32_t person_type);
// A new bear group by its interval and chance while fewer than `maximum`
// bears live: 1 when one was made.
int32_t bear_spawn_check(int32_t group, int32_t interval, int32_t maximum, int32_t person_type);

// Each tick: a new deer herd at a deer point while the map began with deer
// and fewer than 6 live.
void respawn_deer_herd();
// A rabbit group at the first free rabbit point (fewer than 160 rabbits);
// whether such a point exists.
void respawn_rabbits();
int32_t rabbit_point_available();
// The deer of the map at the scenario's start.
void count_deer();

void remember_deer_point(int32_t x, int32_t y);
void remember_wolf_point(int32_t x, int32_t y);
void remember_rabbit_point(int32_t x, int32_t y);
void remember_bear_point(int32_t x, int32_t y);

// The first living deer of the group whose herd role is 1 (0 none); every
// living deer of role 2 draws a new role.
int32_t first_doe(int32_t group);
void reroll_deer_roles(int32_t group);

}  // namespace vk
