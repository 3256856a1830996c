// Troops that enter the game as a body: a game's start troops delivered in
// batches, the scenario's invasions, the editor's placed troops. Each batch
// is made a group of new persons at a tile; the map's remembered entry
// points give where invasions come in.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t TROOP_CLASSES = 10;
// A start-troop batch holds 9; fewer than 10 left go as one.
constexpr int32_t TROOP_BATCH = 9;
// The wave countdown restarts after this many ticks (one batch per class
// every 201 ticks outside the custom and tutorial games).
constexpr int32_t WAVE_INTERVAL = 200;
constexpr int32_t ENTRY_POINTS = 4;

// The game-wide values a start sets for the troop waves. They lie in the
// lords' game block (saved as chunk 1023, `GameBlock.troop_waves`), so a
// loaded game delivers the rest of its start troops; the record is part of
// that file format.
struct TroopWaves {
    int32_t countdown = -1;      // the start troops' wave countdown: -1 nothing pending, else ticks counted
    int32_t start_deer = 0;      // deer on the map when the scenario started
    int32_t army_purchased = 0;  // the attacking army was bought on an army-purchase map
};
static_assert(sizeof(TroopWaves) == 12);
static_assert(offsetof(TroopWaves, start_deer) == 4);
static_assert(offsetof(TroopWaves, army_purchased) == 8);
extern TroopWaves& g_troop_waves;

// The group kind and person type of start-troop class 0..9 (archers,
// crossbowmen, spearmen, pikemen, macemen, swordsmen, knights, laddermen,
// engineers, monks).
int32_t troop_class_kind(int32_t troop_class);
int32_t troop_class_type(int32_t troop_class);
// The percentage of the start army in the custom and tutorial games by the
// level 0..3: defending (local lord 1) 67, 100, 133, 167; attacking 167,
// 100, 75, 50, or 100 for a bought army.
int32_t start_army_percent(int32_t level, int32_t local_slot, int32_t army_purchased);
// The next batch of a count: 9, or the whole count when fewer than 10.
inline int32_t troop_batch(int32_t count) { return count < TROOP_BATCH + 1 ? count : TROOP_BATCH; }

// A group of the owner with the kind at tile (x, y): first_count persons of
// the first type and second_count of the second at the tile's centre, its
// spot, the planner's current force and march order 1. Nothing (0) when x
// and y are both 0 or less, the tile is off the map, or no group can be
// made; else the group.
int32_t spawn_troop_group(int32_t spot, int32_t group_kind, int32_t x, int32_t y, int32_t owner, int32_t first_type,
                          int32_t second_type, int32_t first_count, int32_t second_count);
// The same with `count` persons of the type spread over spaced points of a
// flood from (x, y) (avoiding units, 2,000 tiles at most).
int32_t spawn_ai_wave_group(int32_t spot, int32_t group_kind, int32_t x, int32_t y, int32_t owner, int32_t type,
                            int32_t count);

// Delivers the start troops (each tick, after the groups' tick).
void launch_ai_troop_waves();

// The first set entry point from the cursor on (the cursor moves past it);
// else the first border point of the first player that has one (the cursor
// stays): 1 with the tile in x, y; 0 when there is none.
int32_t next_entry_point(int32_t* x, int32_t* y);

// An invasion of the scenario runtime or the free-build panel: `count`
// persons of the type for the owner in groups of at most about ten
// (count / (count / 10 + 1)), each at the next edge point of the force's
// entry slot (the cursor wraps at the recorded edge points), the spot
// numbering the groups. Returns the groups made; the cursor and spot move
// on for the next call of the same launch.
struct InvasionCursor {
    int32_t spot = 0;
    int32_t edge = 0;
};
int32_t spawn_invasion_troops(int32_t force, int32_t owner, int32_t group_kind, int32_t person_type, int32_t count,
                              InvasionCursor& cursor);

}  // namespace vk
