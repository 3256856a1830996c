// The siege planner's castle scan and its target finders. At every replan
// the planner scans the defended castle and sorts what it finds into ten
// point lists (walls to hack and to scale, the town's buildings, gates and
// towers, moat tiles, the lord, building tops, the defenders, wide wall
// stretches); each entry pairs the tile to strike with the tile an attacker
// stands on. The finders hand each attacker the nearest free entry of its
// task's list. Rings drawn outward from the attack points place the archer,
// support and tent point tables that the groups are sent to.
//
// Everything here is synchronised state (the planner's block and the map's
// zone and mark layers); every list and table is bounded by its room.
#pragma once

#include <cstdint>

namespace vk {

// Scores of the point lists: not usable at all, and the limit below which
// an entry counts as free.
constexpr int32_t SIEGE_SCORE_UNUSABLE = 9999;
constexpr int32_t SIEGE_SCORE_FREE_BELOW = 5999;
// A finder hands out no entry whose metric reaches this.
constexpr int32_t SIEGE_METRIC_LIMIT = 1000;

// The biggest castle zone, the target region of the force's entry with its
// zone value and tile count, and the local lord's campground region.
void siege_ai_find_target_region(int32_t force);
// The full replan: zone and distance layers, the scan, its scores and free
// counts, the rings and the archer and support point tables, and with
// full 1 the tent point table.
void siege_ai_replan(int32_t full, int32_t force);
// The sustain cycle's replan: the distance layer, the scan, scores and free
// counts only (the zone layer and the point tables stay as they are).
void siege_ai_replan_light(int32_t force);

// The steps of a replan, in their order.
void build_foreign_target_list();
void scan_castle_targets(int32_t defender);
void score_castle_targets();
// The free entries of every list; with_taken 1 counts taken ones too.
void count_free_points(int32_t with_taken);
void mark_siege_rings();
void build_archer_points();
void build_support_points();
void build_tent_points();

// The finders of one person: the stand tile of the entry handed out (its x
// and y and the target tile in `SiegeAi.finder_result`), 0 when none.
int32_t find_hack_target(int32_t person);
int32_t find_scale_target(int32_t person);
int32_t find_town_target(int32_t person);
int32_t find_gate_target(int32_t person);
int32_t find_wide_target(int32_t person);
int32_t find_moat_point(int32_t person);
int32_t find_people_target(int32_t person);
int32_t find_lord_target(int32_t person);
// A single person's moat target from the moat work tables.
int32_t find_moat_target(int32_t person);
// The High and Arch finders of a group, measured from its leader.
int32_t find_high_target(int32_t group);
int32_t find_arch_target(int32_t group);

// Sends the group to the nearest free attack point of the archer table
// (not while one of its laddermen holds a raised ladder), or to the nearest
// free support point around (x, y); the group's previous point of the
// table is freed.
void send_group_to_archer_point(int32_t group);
void send_group_to_support_point(int32_t x, int32_t y, int32_t group);
// The leader's position of the first computer group working on the moat;
// 0 when none.
int32_t find_moat_group_position(int32_t* x, int32_t* y);

}  // namespace vk
