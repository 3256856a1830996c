/*
 * Turns the map around the local lord's castle into lists of targets with places to stand, and
 * hands them out to attackers. A replan builds a distance layer, picks the target region, walks
 * the map once to fill the point lists, then scores and counts the entries. The full replan also
 * floods rings outward from the marks the scan left and picks spaced points from them for groups.
 * These steps share g_siege_ai and the map's zone and mark layers, so their order matters. Finders
 * and group orders then record claims: list claims last until the next replan empties the lists,
 * while table claims can survive replans.
 */
#include "military/siege_scan.h"

#include "buildings/entrances.h"
#include "buildings/lords.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "military/group_move.h"
#include "military/group_orders.h"
#include "military/siege_ai.h"
#include "military/siege_tasks.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "world/area_marks.h"
#include "world/screen_order.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <cstring>

namespace vk {

namespace {

constexpr int32_t ZONE_VALUES = 80;  // castle zone values 1..79 are counted
constexpr int32_t BIG_REGION = 2999;
// BIG and SMALL describe the region, not the radius: a target region of 3000 tiles or more gets
// radius 4, a smaller one radius 10.
constexpr int32_t HACK_RADIUS_BIG = 4;
constexpr int32_t HACK_RADIUS_SMALL = 10;
// Start value of the search for the lowest scale zone; it remains when no scalable wall tile has a
// nonzero zone.
constexpr int32_t NO_SCALE_ZONE = 1000;
constexpr int32_t WALL_ABOVE_BASE = 20;
constexpr int32_t STAND_HEIGHT_STEP = 16;
constexpr int32_t WIDE_MARK_RADIUS = 4;
constexpr int32_t HACK_STAND_ZONE = 10;
constexpr uint32_t FIELD_FLAGS = 0x0F000000;
constexpr uint32_t TENT_FORBIDDEN = 0xA0002400;
constexpr int32_t POINT_REACH = 200;
// Countdown of a fresh claim. refresh_points takes one off at each table build that finds the
// point again, so it reads 2, 1, 0 after three builds.
constexpr int32_t POINT_HOLD = 3;
constexpr int32_t DISTANCE_REPLAN = 90;
constexpr int32_t DISTANCE_LIGHT = 60;
constexpr int32_t ARCHER_POINT_ROOM = 200;
constexpr int32_t SUPPORT_POINT_ROOM = 200;
constexpr int32_t TENT_POINT_ROOM = 2000;
constexpr uint8_t RING_BITS = AREA_MARK_LOW_BITS;

// The four direct directions (north, east, south, west) of the eight.
constexpr int32_t DIRECT[4] = {0, 2, 4, 6};

SiegePointList& list_of(int32_t id) { return g_siege_ai.point_lists[id]; }

int32_t tile_row(int32_t t) { return TILE_ROW[static_cast<size_t>(t)]; }
int32_t tile_col(int32_t t) { return tile_x(t, tile_row(t)); }
// Tile 0 counts as no tile, which is why the finders can return 0 for "nothing found".
bool valid_tile(int32_t t) { return t > 0 && t < MAP_TILES; }

int32_t region_of(int32_t t) { return valid_tile(t) ? g_world_map.region_id[t] : 0; }

int32_t local_lord() { return g_net_session.local_slot; }

bool human_owner(int32_t owner) { return owner >= 1 && owner <= MAX_PLAYER_SLOTS && player_slot_used(owner) != 0; }

// Tiles that some attacker already has as its task target (from the list
// the replan builds first): working storage, rebuilt at every scan.
std::bitset<MAP_TILES>& foreign_marks() {
    // Holds the same tiles as foreign_targets, one bit each, so the scan can test a tile without
    // walking that list.
    static std::bitset<MAP_TILES> marks;
    return marks;
}

// Buildings that have an entry in the High or Arch list of this scan.
constexpr int32_t MAX_BUILDINGS = 4096;
// The index is the building number; scan_building turns away numbers from 4096 up before it
// touches the set.
std::bitset<MAX_BUILDINGS>& listed_buildings() {
    static std::bitset<MAX_BUILDINGS> listed;
    return listed;
}

// One entry added to a list that has room.
void add_entry(int32_t id, int32_t target, int32_t stand, int32_t score = 0) {
    SiegePointList& l = list_of(id);
    // A full list drops the entry silently. Callers that act on the outcome ask has_room first.
    if (l.count < 0 || l.count >= SIEGE_POINT_ENTRIES) return;
    l.entries[l.count++] = SiegePointEntry{target, stand, score, 0};
}

bool has_room(int32_t id) {
    const SiegePointList& l = list_of(id);
    return l.count >= 0 && l.count < SIEGE_POINT_ENTRIES;
}

// The values are bits, so TEST_HEIGHT | TEST_FLAGS asks for both checks.
enum StandTest : uint8_t { TEST_NONE = 0, TEST_HEIGHT = 1, TEST_FLAGS = 2 };

bool stand_passes(int32_t t, int32_t n, uint8_t tests) {
    const WorldMap& m = g_world_map;
    // Compares ground heights, so a wall's own height does not count against it. A difference of
    // 16 passes, 17 fails. The flag test below looks at the stand tile alone, since the target may
    // well be a wall.
    if ((tests & TEST_HEIGHT) != 0 && std::abs(m.base_height[n] - m.base_height[t]) > STAND_HEIGHT_STEP) return false;
    if ((tests & TEST_FLAGS) != 0 && (m.tile_flags[n] & (TILE_WALL | TILE_FOOTPRINT_SOLID)) != 0) return false;
    return true;
}

// Tries the direct neighbours of the tile in the target region, in the
// order north, east, south, west, as stand tiles of the list: the first
// that passes the tests gives one entry (all of them with every_one). A
// list without room, or a tile that is some attacker's target, ends the
// tries. Returns the entries made.
int32_t add_stand_entries(int32_t id, int32_t t, int32_t y, uint8_t tests, bool every_one = false) {
    const WorldMap& m = g_world_map;
    const int32_t target_region = g_siege_ai.target_region;
    int32_t made = 0;
    for (int32_t d : DIRECT) {
        const int32_t n = neighbour_of(m, t, y, d);
        // The check for region 0 matters: without a target region, tiles that have no region would
        // otherwise match it.
        if (n <= 0 || n >= MAP_TILES || target_region == 0 || m.region_id[n] != target_region) continue;
        if (!has_room(id) || foreign_marks().test(static_cast<size_t>(t))) break;
        if (!stand_passes(t, n, tests)) continue;
        add_entry(id, t, n);
        ++made;
        if (!every_one) break;
    }
    return made;
}

// Ring 1 around an attack point of a tile inside the castle zone.
void mark_ring_one(int32_t t, int32_t radius) {
    // The marks of value 1 laid here are the seeds from which mark_siege_rings floods. A target
    // with zone 0 still gets its list entry but draws no ring.
    if (g_world_map.ai_zone[t] == 0) return;
    g_tile_searcher.mark_ai_area(radius, tile_col(t), tile_row(t), 1);
}

// Looks at the head of the tile's unit list, so at most one person per tile is considered. An
// enemy soldier in the target region offers all his direct neighbours there as stands, so up to
// four attackers can be sent at him. An enemy lord may enter both the people and the lord list.
void scan_persons(int32_t t, int32_t y) {
    SiegeAi& s = g_siege_ai;
    const WorldMap& m = g_world_map;
    const Chimp* c = chimp_at(m.unit_list_head[t]);
    if (c == nullptr || c->status == CHIMP_FREE) return;
    if (g_lords_state.lords_are_enemies(s.current_owner, c->player) == 0) return;
    const bool in_target = s.target_region != 0 && m.region_id[t] == s.target_region;
    if (in_target && c->animal == 0 && c->military != 0) {
        ++list_of(POINTS_PEOPLE).total;
        add_stand_entries(POINTS_PEOPLE, t, y, TEST_NONE, true);
    }
    if (c->type != PERSON_LORD) return;
    ++list_of(POINTS_LORD).total;
    // Set before the region check below, so the lord's region is known even when he stands outside
    // the target region and gets no entries.
    s.lord_region = m.region_id[t];
    if (!in_target) return;
    for (int32_t d = 0; d < 8 && has_room(POINTS_LORD); ++d) {
        // Looser than the other lists: all eight directions count, the neighbour may lie in any
        // nonzero region, and another attacker's target tile is not excluded.
        const int32_t n = neighbour_of(m, t, y, d);
        if (n > 0 && n < MAP_TILES && m.region_id[n] != 0) add_entry(POINTS_LORD, t, n);
    }
}

// A wall tile wide enough for an engine against it: a direct neighbour in
// the target region with both diagonals beside it in the region too.
bool scan_wide(int32_t t, int32_t y) {
    SiegeAi& s = g_siege_ai;
    WorldMap& m = g_world_map;
    // An accepted tile marks the area around it with 0x20, so wall tiles within that mark are
    // refused here. This spaces the wide points out along a wall.
    if ((m.ai_marks[t] & AREA_MARK_0x20) != 0 || s.target_region == 0) return false;
    auto in_target = [&](int32_t n) { return n > 0 && n < MAP_TILES && m.region_id[n] == s.target_region; };
    for (int32_t d : DIRECT) {
        const int32_t n = neighbour_of(m, t, y, d);
        if (!in_target(n)) continue;
        // The diagonals beside direction d are d-1 and d+1, wrapped to 0..7: for d = 0 they are 7
        // and 1, for d = 6 they are 5 and 7.
        if (!in_target(neighbour_of(m, t, y, (d + 7) & 7)) || !in_target(neighbour_of(m, t, y, (d + 1) & 7))) continue;
        // Returning false sends the tile back to scan_ground, which can still list it for hacking
        // and scaling.
        if (!has_room(POINTS_WIDE) || foreign_marks().test(static_cast<size_t>(t))) return false;
        add_entry(POINTS_WIDE, t, n);
        // Counted after acceptance, so this total covers listed tiles alone, unlike the hack, moat
        // and gate totals, which also count candidates without a stand.
        ++list_of(POINTS_WIDE).total;
        g_tile_searcher.mark_ai_area_0x20(WIDE_MARK_RADIUS, tile_col(t), y);
        return true;
    }
    return false;
}

// Sorts a tile that is not part of one of the defender's live buildings. A light wall goes to the
// hack list, a moat tile to the moat list. A full wall is offered as a wide point first and
// otherwise goes to the hack list and, unless it is a corner, to the scale list as well.
void scan_ground(int32_t t, int32_t y) {
    SiegeAi& s = g_siege_ai;
    WorldMap& m = g_world_map;
    const uint32_t f = m.tile_flags[t];
    if ((f & TILE_WALL_LIGHT) != 0) {
        ++list_of(POINTS_HACK).total;
        // The ring is drawn only when a stand was found, so walls that cannot be reached from the
        // target region do not pull the archer and support points towards them.
        if (add_stand_entries(POINTS_HACK, t, y, TEST_HEIGHT) > 0) mark_ring_one(t, s.hack_radius);
        return;
    }
    const bool wall = (f & (TILE_WALL | TILE_WALL_PIECE)) != 0;
    if (!wall) {
        if ((f & TILE_MOAT) == 0) return;
        ++list_of(POINTS_MOAT).total;
        if (add_stand_entries(POINTS_MOAT, t, y, TEST_HEIGHT | TEST_FLAGS) > 0) mark_ring_one(t, 1);
        return;
    }
    // The wall must rise more than 20 above its ground: base + 20 is skipped, base + 21 goes on.
    if (m.building_id[t] != 0 || m.height[t] <= m.base_height[t] + WALL_ABOVE_BASE) return;
    // A tile taken as a wide point is kept out of the hack and scale lists and out of stone_total.
    if (scan_wide(t, y)) return;
    ++s.stone_total;
    SiegePointList& hack = list_of(POINTS_HACK);
    if (add_stand_entries(POINTS_HACK, t, y, TEST_HEIGHT | TEST_FLAGS) > 0) {
        // Without every_one at most one entry is added, so the last entry is the one just made.
        // The light replan does not clear the zone layer, so this value outlives it and goes at
        // the next full replan.
        m.ai_zone[hack.entries[hack.count - 1].stand] = HACK_STAND_ZONE;
        mark_ring_one(t, s.hack_radius);
    }
    ++hack.total;
    if ((f & TILE_WALL_CORNER) != 0) return;
    ++list_of(POINTS_SCALE).total;
    const int32_t zone = m.ai_zone[t];
    // Keeps the lowest nonzero zone: tiles in zones 0, 7 and 4 leave 4.
    if (zone != 0 && zone < s.scale_zone) s.scale_zone = zone;
    if (add_stand_entries(POINTS_SCALE, t, y, TEST_HEIGHT | TEST_FLAGS) > 0) mark_ring_one(t, s.hack_radius);
}

// A building top's attack region: the region of the last of the tile's
// direct neighbours that has one (0 when none, a top nobody reaches).
int32_t attack_region(int32_t t, int32_t y) {
    const WorldMap& m = g_world_map;
    int32_t region = 0;
    for (int32_t d : DIRECT) {
        const int32_t n = neighbour_of(m, t, y, d);
        // No break here: a later direction overwrites an earlier one, so west wins over south,
        // east and north.
        if (n > 0 && n < MAP_TILES && m.region_id[n] > 0) region = m.region_id[n];
    }
    return region;
}

// Sorts a tile of one of the defender's buildings. Gates and towers, then movement-blocking types,
// give strike targets tile by tile; what is left gives at most one building top per building. The
// order of the tests decides, since a tile takes the first branch it fits.
void scan_building(int32_t t, int32_t y, int32_t building, const Structure& b) {
    SiegeAi& s = g_siege_ai;
    const WorldMap& m = g_world_map;
    const uint32_t f = m.tile_flags[t];
    if (is_gate_or_tower_type(b.type) != 0) {
        ++list_of(POINTS_GATE).total;
        if (add_stand_entries(POINTS_GATE, t, y, TEST_HEIGHT | TEST_FLAGS) > 0) mark_ring_one(t, s.hack_radius);
        return;
    }
    // A tile with one of the FIELD_FLAGS bits is not a town target, even if its type blocks
    // movement; it goes on to the building top test.
    if (type_blocks_movement(b.type) != 0 && (f & FIELD_FLAGS) == 0) {
        ++list_of(POINTS_TOWN).total;
        // Town targets draw no ring, so they do not shift the archer, support or tent points.
        add_stand_entries(POINTS_TOWN, t, y, TEST_HEIGHT);
        return;
    }
    if ((f & TILE_FOOTPRINT_SOLID) == 0 || building >= MAX_BUILDINGS) return;
    if (listed_buildings().test(static_cast<size_t>(building))) return;
    const int32_t region = attack_region(t, y);
    if (region <= 0) return;
    const int32_t id = footprint_has_human_players_unit(building) != 0 ? POINTS_HIGH : POINTS_ARCH;
    // Counts tiles, not buildings: until one tile of the building has been listed, each further
    // solid tile with an attack region adds to the total.
    ++list_of(id).total;
    // The top's own tile, or when it has no region the region it is reached from.
    const int32_t from = m.region_id[t] > 0 ? m.region_id[t] : region;
    if (!has_room(id) || s.target_region == 0) return;
    // A top in another region still qualifies when that region links to the target region without
    // ladders.
    if (from != s.target_region && g_tile_searcher.regions_connected(0, from, s.target_region, LINKS_NO_LADDERS) == 0)
        return;
    // Target and stand are the same tile, and score carries the building number instead of a
    // rating. Code that reads these two lists must not compare it with the SIEGE_SCORE limits.
    add_entry(id, t, t, building);
    // Set after the entry is made, so when one tile fails the region tests, a later tile of the
    // same building can still list it.
    listed_buildings().set(static_cast<size_t>(building));
}

int32_t lowest_distance(int32_t id) {
    const SiegePointList& l = list_of(id);
    // Larger than any distance in the layer; an empty list returns it, which the scoring reads as
    // "no target near".
    int32_t best = 1000000;
    const int32_t n = std::clamp(l.count, 0, SIEGE_POINT_ENTRIES);
    for (int32_t i = 0; i < n; ++i) best = std::min<int32_t>(best, g_world_map.castle_distance[l.entries[i].target]);
    return best;
}

// The factor grows by bands, so the score jumps at their edges: 10 gives 10, 11 gives 22, 15 gives
// 30, 16 gives 48, 25 gives 100 and 26 gives 130.
int32_t moat_score(int32_t d) {
    if (d == 0) return SIEGE_SCORE_UNUSABLE;
    if (d <= 10) return d;
    if (d <= 15) return 2 * d;
    if (d <= 20) return 3 * d;
    if (d <= 25) return 4 * d;
    return 5 * d;
}

// --- The point tables ---

struct PointTable {
    // The pointers lead into g_siege_ai, so the shared walks below change the planner's own
    // tables, counts and claims.
    SiegeSlot* slots;
    int32_t room;
    int32_t* count;
    int32_t* next;
    int32_t (*lookup)(int32_t);
};

PointTable archer_table() {
    SiegeAi& s = g_siege_ai;
    return {s.archer_points, ARCHER_POINT_ROOM, &s.archer_point_count, &s.archer_point_next, find_archer_point};
}
PointTable support_table() {
    SiegeAi& s = g_siege_ai;
    return {s.support_points, SUPPORT_POINT_ROOM, &s.support_point_count, &s.support_point_next, find_support_point};
}
PointTable tent_table() {
    SiegeAi& s = g_siege_ai;
    return {s.tent_points, TENT_POINT_ROOM, &s.tent_point_count, &s.tent_point_next, find_tent_point};
}

// A point found by a table's walk: its old slot takes the current wave, a
// new one the first free slot (slot 0 when none is free).
void enter_point(const PointTable& table, int32_t t, bool tent) {
    const int32_t wave = g_siege_ai.wave;
    // Slot 0 means "not found". Reusing the old slot is what lets a group keep its claim on a tile
    // across replans.
    const int32_t slot = table.lookup(t);
    if (slot > 0) {
        table.slots[slot].wave = wave;
        return;
    }
    // The clamp keeps the write inside the table. A point that lands in slot 0 cannot be claimed,
    // because claim_and_go turns slot 0 away.
    const int32_t free_slot = std::clamp(*table.next, 0, table.room - 1);
    SiegeSlot& p = table.slots[free_slot];
    p.x = tile_col(t);
    p.y = tile_row(t);
    p.tile = t;
    p.wave = wave;
    if (tent) p.group = p.serial = p.countdown = p.spare = 0;
}

// After a table is built: a point of this replan keeps its slot but loses a
// claim whose group is gone, and its claim's countdown runs down; a point
// not found again is cleared.
void refresh_points(const PointTable& table) {
    const int32_t wave = g_siege_ai.wave;
    for (int32_t i = 0; i < table.room; ++i) {
        SiegeSlot& p = table.slots[i];
        if (p.tile == 0) continue;
        // enter_point stamps the points it finds with the current wave, so this must run after the
        // table's walk. Another wave means the tile was not chosen this time.
        if (p.wave != wave) {
            p = SiegeSlot{};
            continue;
        }
        // A group number can be reused by a later group; the stored serial tells the claiming
        // group from a newcomer under the same number.
        if (p.group != 0 && group_serial_matches(p.group, p.serial) == 0) {
            p.group = p.serial = p.countdown = 0;
        }
        if (p.countdown > 0) --p.countdown;
    }
}

bool neighbour_on_ring(int32_t t, int32_t y, uint8_t ring) {
    const WorldMap& m = g_world_map;
    for (int32_t d : DIRECT) {
        const int32_t n = neighbour_of(m, t, y, d);
        if (n <= 0 || n >= MAP_TILES) continue;
        // The mask ignores point marks lying on the ring tile. The two low bits of the tile's
        // stored random value let about one border tile in four count; since the value is read
        // from the map and not drawn here, an unchanged map gives the same answer again.
        if ((m.ai_marks[n] & RING_BITS) == ring && (m.tile_random[n] & 3) == 0) return true;
    }
    return false;
}

// Steers the number of points by the last build: few points lead to closer spacing and so to more
// of them. 1 gives 5, 3 gives 6, 19 gives 8, and 20 or more gives 10. A negative count takes the
// middle value 8.
int32_t archer_spacing(int32_t made) {
    if (made < 0) return 8;
    if (made < 2) return 5;
    if (made < 4) return 6;
    if (made < 8) return 7;
    if (made < 20) return 8;
    return 10;
}

// A tent needs room: the eight neighbours and their neighbours must be free of units, in the
// target region and without forbidden flags. Heights are compared with the centre tile, up to 6
// apart for the near tiles and up to 8 for the farther ones.
bool tent_ground(int32_t t, int32_t y) {
    const WorldMap& m = g_world_map;
    const int32_t region = g_siege_ai.target_region;
    const int32_t h = m.height[t];
    auto clear = [&](int32_t n) {
        return n > 0 && n < MAP_TILES && m.unit_list_head[n] == 0 && m.region_id[n] == region &&
               (m.tile_flags[n] & TENT_FORBIDDEN) == 0;
    };
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t n = t + m.neighbour_offsets[y][d];
        if (!clear(n) || std::abs(m.height[n] - h) > 6) return false;
        for (int32_t e = 0; e < 8; ++e) {
            // The neighbour's neighbours by the tile's own direction offsets.
            const int32_t nn = n + m.neighbour_offsets[y][e];
            if (!clear(nn) || std::abs(m.height[nn] - h) > 8) return false;
        }
    }
    return true;
}

// The finders' common walk over a list.
template <class Metric>
int32_t best_entry(const SiegePointList& l, int32_t x, int32_t y, int32_t usable_below, Metric metric) {
    // The comparison is strict, so a value of 1000 or more is refused and, on a tie, the earlier
    // entry wins.
    int32_t best = -1, best_metric = SIEGE_METRIC_LIMIT;
    const int32_t n = std::clamp(l.count, 0, SIEGE_POINT_ENTRIES);
    for (int32_t i = 0; i < n; ++i) {
        const SiegePointEntry& e = l.entries[i];
        // usable_below filters on the score alone; the metric decides among what remains. For
        // lists whose scores are no ratings the callers pass INT32_MAX.
        if (e.taker != 0 || e.score >= usable_below || !valid_tile(e.stand)) continue;
        // The larger of the two axis distances, not their sum: 3 columns and 7 rows away is 7.
        const int32_t distance = std::max(std::abs(tile_col(e.stand) - x), std::abs(tile_row(e.stand) - y));
        const int32_t value = metric(distance, e.score);
        if (value < best_metric) best_metric = value, best = i;
    }
    return best;
}

// finder_result is shared by the finders, so a caller must read it before the next finder runs. A
// taker of 0 hands the entry out without claiming it, so others can get it too.
int32_t hand_out(SiegePointList& l, int32_t i, int32_t taker) {
    SiegePointEntry& e = l.entries[i];
    if (taker != 0) e.taker = taker;
    SiegeAi& s = g_siege_ai;
    s.finder_result[0] = tile_col(e.stand);
    s.finder_result[1] = tile_row(e.stand);
    s.finder_result[2] = e.target;
    return e.stand;
}

template <class Metric>
int32_t find_for_person(int32_t person, int32_t id, int32_t usable_below, Metric metric) {
    const Chimp* c = chimp_at(person);
    if (c == nullptr) return 0;
    SiegePointList& l = list_of(id);
    // The distance is measured from the person to the stand tile, not to the target.
    const int32_t i = best_entry(l, c->tile_x, c->tile_y, usable_below, metric);
    return i < 0 ? 0 : hand_out(l, i, person);
}

int32_t plain_distance(int32_t d, int32_t) { return d; }

// The leader's person number becomes the taker, so one member claims the top for the whole group.
// The score limit is lifted because score holds a building number here.
int32_t find_top_target(int32_t group, int32_t id) {
    const Tribe* t = g_tribe_table.active(group);
    const Chimp* leader = t != nullptr ? chimp_at(t->leader) : nullptr;
    if (leader == nullptr) return 0;
    SiegePointList& l = list_of(id);
    // Every listed top has a reachable attack region (below 9999).
    const int32_t i = best_entry(l, leader->tile_x, leader->tile_y, INT32_MAX, plain_distance);
    return i < 0 ? 0 : hand_out(l, i, t->leader);
}

// Frees the group's claim in a table.
void free_group_point(const PointTable& table, int32_t group) {
    for (int32_t i = 0; i < table.room; ++i) {
        SiegeSlot& p = table.slots[i];
        if (p.group == group) p.group = p.serial = p.countdown = 0;
    }
}

void claim_and_go(const PointTable& table, int32_t slot, int32_t group) {
    // Slot 0 is the search's "nothing found". Returning before the old claim is freed lets the
    // group keep its present point.
    if (slot <= 0 || slot >= table.room) return;
    Tribe* t = g_tribe_table.active(group);
    if (t == nullptr) return;
    // Freed before the new claim is written, so a group holds at most one slot per table. In the
    // reverse order the new claim would be wiped as well.
    free_group_point(table, group);
    SiegeSlot& p = table.slots[slot];
    p.group = group;
    // Stored so that refresh_points can drop the claim once this group is gone.
    p.serial = t->serial;
    p.countdown = POINT_HOLD;
    order_group_move(group, p.x, p.y, 0, 0, 0);
}

}  // namespace

void siege_ai_find_target_region(int32_t force) {
    SiegeAi& s = g_siege_ai;
    const WorldMap& m = g_world_map;
    s.biggest_zone = 0;
    int32_t most = 0;
    // Zone 0 is left out. On equal counts the lower zone value wins; with no counted tiles
    // biggest_zone stays 0.
    for (int32_t z = 1; z < ZONE_VALUES; ++z) {
        if (s.zone_histogram[z] > most) most = s.zone_histogram[z], s.biggest_zone = z;
    }
    const int32_t entry = siege_force_entry(force);
    int32_t t = g_lords_state.game.entry_points[entry].tile;
    // Falls back on the entry's coordinates when its stored tile is not usable. If that fails too,
    // the target region becomes 0 and the scan makes no entries.
    if (!valid_tile(t)) t = tile_at(g_lords_state.game.entry_points[entry].x, g_lords_state.game.entry_points[entry].y);
    s.target_region = region_of(t);
    s.target_zone = valid_tile(t) ? m.ai_zone[t] : 0;
    s.zone_size =
        s.target_region > 0 && s.target_region < REGION_LIMIT ? g_tile_searcher.region_sizes[s.target_region] : 0;
    const LordRecord* l = g_lords_state.lord(local_lord());
    s.camp_region = 0;
    if (l != nullptr) {
        const KeyBuilding& camp = l->key_buildings[KEY_BUILDING_CAMPGROUND];
        const int32_t ct = tile_at(camp.x, camp.y);
        s.camp_region = ct > 0 ? m.region_id[ct] : 0;
    }
}

void build_foreign_target_list() {
    SiegeAi& s = g_siege_ai;
    s.foreign_target_count = 0;
    foreign_marks().reset();
    const int32_t local = local_lord();
    // The walk ends when the list is full, so the bit set never holds a tile that the list lacks.
    // Persons beyond that point are not considered.
    for (int32_t i = 1; i < CHIMP_SLOTS && s.foreign_target_count < SIEGE_FOREIGN_TARGETS; ++i) {
        const Chimp& c = g_chimp_manager.slots[i];
        // The local lord's own soldiers are left out, as he is the defender of the scanned castle.
        if (c.status != CHIMP_ACTIVE || c.military == 0 || c.player == local || c.target_tile == 0) continue;
        s.foreign_targets[s.foreign_target_count++] = c.target_tile;
        if (valid_tile(c.target_tile)) foreign_marks().set(static_cast<size_t>(c.target_tile));
    }
}

void scan_castle_targets(int32_t defender) {
    SiegeAi& s = g_siege_ai;
    WorldMap& m = g_world_map;
    for (SiegePointList& l : s.point_lists) {
        // total counts candidates, count the entries made and free the usable ones. Clearing the
        // entries also drops their takers, so each replan ends the finders' claims.
        l.total = l.count = l.free = 0;
        std::memset(static_cast<void*>(l.entries), 0, sizeof l.entries);
    }
    s.stone_total = 0;
    s.scale_zone = NO_SCALE_ZONE;
    s.hack_radius = s.zone_size > BIG_REGION ? HACK_RADIUS_BIG : HACK_RADIUS_SMALL;
    listed_buildings().reset();
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        // Distance 0 marks tiles the distance layer did not reach, so the limit given to
        // build_castle_distance also bounds this scan.
        if (m.castle_distance[t] == 0) continue;
        const int32_t y = tile_row(t);
        scan_persons(t, y);
        const int32_t building = m.building_id[t];
        const Structure* b = building > 0 ? g_structure_table.at(building) : nullptr;
        // Tiles of other owners' buildings go to scan_ground, where the building number keeps them
        // out of the full wall lists.
        if (b != nullptr && b->state != STRUCTURE_FREE && b->owner == defender) scan_building(t, y, building, *b);
        else scan_ground(t, y);
    }
}

void score_castle_targets() {
    SiegeAi& s = g_siege_ai;
    const WorldMap& m = g_world_map;
    s.lowest_hack_distance = lowest_distance(POINTS_HACK);
    s.lowest_gate_distance = lowest_distance(POINTS_GATE);
    // The nearest target the planner knows: troops hacking far beyond it
    // look for a nearer one (none known: nobody is far beyond).
    s.breach_distance = std::min(s.lowest_hack_distance, s.lowest_gate_distance);
    // Without a campground the scores stay as the scan set them: 0 in the lists rated below, which
    // the finders and the free count accept as usable.
    if (g_lords_state.lord_has_campground(local_lord()) == 0) return;
    auto each = [&](int32_t id, auto score) {
        SiegePointList& l = list_of(id);
        const int32_t n = std::clamp(l.count, 0, SIEGE_POINT_ENTRIES);
        for (int32_t i = 0; i < n; ++i)
            l.entries[i].score = score(l.entries[i], m.castle_distance[l.entries[i].target]);
    };
    const int32_t low_hack = s.lowest_hack_distance;
    each(POINTS_HACK, [&](const SiegePointEntry& e, int32_t d) {
        if (d == 0 || g_chimp_manager.neighbour_has_working_ladderman(e.target, tile_row(e.target)) != 0)
            return SIEGE_SCORE_UNUSABLE;
        // With the nearest hack target at 12, distances 12 to 26 are usable and 27 is not. With
        // the nearest at 40 or more, no hack entry is usable.
        return low_hack < 40 && d < low_hack + 15 ? d : SIEGE_SCORE_UNUSABLE;
    });
    auto at_wall = [](const SiegePointEntry&, int32_t d) { return d == 1 ? 0 : SIEGE_SCORE_UNUSABLE; };
    each(POINTS_SCALE, at_wall);
    each(POINTS_WIDE, at_wall);
    each(POINTS_TOWN, [](const SiegePointEntry&, int32_t d) { return d == 0 ? SIEGE_SCORE_UNUSABLE : d; });
    // With the nearest gate at distance 8, gates up to 10 are usable; at 15, gates up to 20; at
    // 25, none.
    const int32_t gate_reach = s.lowest_gate_distance >= 11 ? 20 : 10;
    each(POINTS_GATE, [&](const SiegePointEntry&, int32_t d) { return d <= gate_reach ? 0 : SIEGE_SCORE_UNUSABLE; });
    each(POINTS_MOAT, [](const SiegePointEntry&, int32_t d) { return moat_score(d); });
}

void count_free_points(int32_t with_taken) {
    SiegeAi& s = g_siege_ai;
    for (int32_t id = 0; id < SIEGE_POINT_LISTS; ++id) {
        SiegePointList& l = s.point_lists[id];
        const int32_t n = std::clamp(l.count, 0, SIEGE_POINT_ENTRIES);
        int32_t free = 0;
        for (int32_t i = 0; i < n; ++i) {
            const SiegePointEntry& e = l.entries[i];
            // Right after a scan no entry has a taker, so both modes agree; they differ once
            // finders have handed entries out.
            if (e.taker != 0 && with_taken == 0) continue;
            bool usable = true;
            switch (id) {
                case POINTS_HACK: usable = e.score < SIEGE_SCORE_UNUSABLE; break;
                case POINTS_HIGH:
                case POINTS_ARCH:
                case POINTS_LORD:
                case POINTS_PEOPLE: break;  // listed tops are reachable; the persons have no score
                default: usable = e.score < SIEGE_SCORE_FREE_BELOW; break;
            }
            if (usable) ++free;
        }
        l.free = free;
    }
}

void mark_siege_rings() {
    WorldMap& m = g_world_map;
    TileSearcher& searcher = g_tile_searcher;
    // One pass: from each tile whose byte is exactly `from`, a flood of the
    // value from its first direct neighbour without a ring mark.
    auto pass = [&](uint8_t from, int32_t radius, int32_t value) {
        for (int32_t t = 0; t < MAP_TILES; ++t) {
            // An exact comparison, so tiles carrying a further mark such as 0x20 start no flood.
            // The value laid down differs from `from` in each call below, so a pass does not
            // spread on from its own new marks.
            if (m.ai_marks[t] != from) continue;
            const int32_t y = tile_row(t);
            for (int32_t d : DIRECT) {
                const int32_t n = neighbour_of(m, t, y, d);
                if (n <= 0 || n >= MAP_TILES || (m.ai_marks[n] & RING_BITS) != 0) continue;
                const int32_t ny = tile_row(n);
                searcher.mark_ai_area(radius, tile_x(n, ny), ny, value);
                break;
            }
        }
    };
    // This first flood only widens the inner ring: its 2s are turned back to 1 before the real
    // ring 2 is laid. Each later pass grows from the ring before it, so the order is fixed.
    pass(1, 6, 2);
    for (int32_t t = 0; t < MAP_TILES; ++t)
        if (m.ai_marks[t] == 2) m.ai_marks[t] = 1;
    pass(1, 10, 2);
    pass(2, 15, 4);
    pass(4, 15, 8);
}

void build_archer_points() {
    SiegeAi& s = g_siege_ai;
    WorldMap& m = g_world_map;
    const PointTable table = archer_table();
    // Uses the count of the previous build, so the spacing adapts from one full replan to the
    // next.
    const int32_t spacing = archer_spacing(s.archer_points_made);
    int32_t made = 0;
    for (int32_t t = 0; t < MAP_TILES && made < ARCHER_POINT_ROOM; ++t) {
        if (m.ai_marks[t] != 2) continue;
        const int32_t y = tile_row(t);
        // Chooses ring 2 tiles that touch ring 4, the border between the two.
        if (!neighbour_on_ring(t, y, 4)) continue;
        if (g_tile_searcher.find_ai_mark(spacing, tile_x(t, y), y, AREA_MARK_ARCHER) != 0) continue;
        // Marked at once, so the next find_ai_mark sees this point and keeps the spacing.
        m.ai_marks[t] |= AREA_MARK_ARCHER;
        enter_point(table, t, false);
        ++made;
    }
    *table.count = made;
    // A full table means the walk was cut short and its count says little about the spacing, so
    // the previous value stays in use.
    if (made < ARCHER_POINT_ROOM) s.archer_points_made = made;
    refresh_points(table);
}

void build_support_points() {
    WorldMap& m = g_world_map;
    const PointTable table = support_table();
    int32_t made = 0;
    for (int32_t t = 0; t < MAP_TILES && made < SUPPORT_POINT_ROOM; ++t) {
        if (m.ai_marks[t] != 1) continue;
        const int32_t y = tile_row(t);
        // Support points sit where ring 1 meets ring 2, further in than the archers, and keep a
        // fixed spacing of 8.
        if (!neighbour_on_ring(t, y, 2)) continue;
        if (g_tile_searcher.find_ai_mark(8, tile_x(t, y), y, AREA_MARK_SUPPORT) != 0) continue;
        m.ai_marks[t] |= AREA_MARK_SUPPORT;
        enter_point(table, t, false);
        ++made;
    }
    *table.count = made;
    refresh_points(table);
}

void build_tent_points() {
    WorldMap& m = g_world_map;
    const PointTable table = tent_table();
    int32_t made = 0;
    for (int32_t t = 0; t < MAP_TILES && made < TENT_POINT_ROOM; ++t) {
        // Tents use ring 8, the outermost, without asking for a ring border; the tile itself must
        // be free of units.
        if (m.ai_marks[t] != 8 || m.unit_list_head[t] != 0) continue;
        const int32_t y = tile_row(t);
        if (on_outer_rings(t, y) || !tent_ground(t, y)) continue;
        if (g_tile_searcher.find_ai_mark(6, tile_x(t, y), y, AREA_MARK_TENT) != 0) continue;
        m.ai_marks[t] |= AREA_MARK_TENT;
        enter_point(table, t, true);
        ++made;
    }
    *table.count = made;
    refresh_points(table);
}

namespace {

// The steps the full and the light replan share, from the distance layer on.
void scan_and_score(int32_t force, int32_t distance_limit) {
    SiegeAi& s = g_siege_ai;
    WorldMap& m = g_world_map;
    // Cleared first because the scan treats 0 as "not reached"; old values would bring back tiles
    // beyond the new limit.
    std::fill(std::begin(m.castle_distance), std::end(m.castle_distance), uint8_t{0});
    g_tile_searcher.build_castle_distance(distance_limit);
    s.scan_distance_limit = distance_limit;
    // Must come before the scan, which checks stand tiles against target_region and takes its ring
    // radius from zone_size. The foreign target list must be ready by then too.
    siege_ai_find_target_region(force);
    build_foreign_target_list();
    scan_castle_targets(local_lord());
    score_castle_targets();
    count_free_points(1);
    // Flips between 0 and 1, so the flood fill below runs at every second replan, full and light
    // ones counted together.
    s.replan_alternation ^= 1;
    if (s.replan_alternation != 0) g_lords_state.flood_fill_from_local_lord();
}

}  // namespace

void siege_ai_replan(int32_t full, int32_t force) {
    SiegeAi& s = g_siege_ai;
    WorldMap& m = g_world_map;
    std::fill(std::begin(m.ai_zone), std::end(m.ai_zone), uint8_t{0});
    std::fill(std::begin(m.ai_marks), std::end(m.ai_marks), uint8_t{0});
    siege_ai_count_troops(1);
    siege_ai_compute_budgets();
    // The zone starts from the whole castle while the way to the camp is open.
    const bool open = g_lords_state.camp_shares_region_with_lord_entry(local_lord(), force) != 0;
    g_tile_searcher.build_castle_zone_layer(local_lord(), open ? CASTLE_ZONE_CASTLE_ONLY : CASTLE_ZONE_RINGS, force);
    scan_and_score(force, DISTANCE_REPLAN);
    mark_siege_rings();
    // Done after the flooding, so rings may spread across other regions but points are picked in
    // the target region alone. With no target region all marks go, no point is found, and the
    // refresh clears the old ones.
    for (int32_t t = 0; t < MAP_TILES; ++t)
        if (s.target_region == 0 || m.region_id[t] != s.target_region) m.ai_marks[t] = 0;
    build_archer_points();
    build_support_points();
    // Without this build the tent table is not refreshed either: its points, claims and countdowns
    // stay as they were.
    if (full == 1) build_tent_points();
}

void siege_ai_replan_light(int32_t force) {
    WorldMap& m = g_world_map;
    // Old marks must go, as a leftover 0x20 would make scan_wide refuse its tiles.
    std::fill(std::begin(m.ai_marks), std::end(m.ai_marks), uint8_t{0});
    siege_ai_count_troops(1);
    siege_ai_compute_budgets();
    scan_and_score(force, DISTANCE_LIGHT);
}

int32_t find_hack_target(int32_t person) {
    // One step of castle distance weighs as much as eight tiles of walking: score 12 at 10 tiles
    // gives 106 and beats score 14 at 2 tiles, which gives 114.
    return find_for_person(person, POINTS_HACK, SIEGE_SCORE_UNUSABLE,
                           [](int32_t d, int32_t score) { return d + 8 * score; });
}
int32_t find_scale_target(int32_t person) {
    return find_for_person(person, POINTS_SCALE, SIEGE_SCORE_FREE_BELOW, plain_distance);
}
int32_t find_town_target(int32_t person) {
    // Here a higher score is better, the reverse of the hack list: at 10 tiles away, score 60
    // gives 90 and score 20 gives 170.
    return find_for_person(person, POINTS_TOWN, SIEGE_SCORE_FREE_BELOW,
                           [](int32_t d, int32_t score) { return d + 2 * (100 - score); });
}
int32_t find_wide_target(int32_t person) {
    return find_for_person(person, POINTS_WIDE, SIEGE_SCORE_FREE_BELOW, plain_distance);
}
int32_t find_moat_point(int32_t person) {
    // The metric limit cuts off far moat tiles: castle distance 26 scores 130, gives at least 1040
    // and is passed over, though count_free_points still counts it as free.
    return find_for_person(person, POINTS_MOAT, SIEGE_SCORE_FREE_BELOW,
                           [](int32_t d, int32_t score) { return d + 8 * score; });
}
int32_t find_people_target(int32_t person) { return find_for_person(person, POINTS_PEOPLE, INT32_MAX, plain_distance); }

int32_t find_gate_target(int32_t person) {
    const int32_t found = find_for_person(person, POINTS_GATE, SIEGE_SCORE_FREE_BELOW, plain_distance);
    if (found != 0) return found;
    // Every gate entry taken: the takers are forgotten and the best entry
    // is handed out without a taker.
    SiegePointList& l = list_of(POINTS_GATE);
    const int32_t n = std::clamp(l.count, 0, SIEGE_POINT_ENTRIES);
    // Reached whenever the first search finds nothing, also when free entries were unusable or too
    // far. Clearing the takers opens the list to later callers as well.
    for (int32_t i = 0; i < n; ++i) l.entries[i].taker = 0;
    const Chimp* c = chimp_at(person);
    if (c == nullptr) return 0;
    const int32_t i = best_entry(l, c->tile_x, c->tile_y, SIEGE_SCORE_FREE_BELOW, plain_distance);
    return i < 0 ? 0 : hand_out(l, i, 0);
}

// Takes the first free entry in list order, without regard to distance or the metric limit. When
// all are taken, entry 0 is handed out again unclaimed, so any number of attackers can share it.
int32_t find_lord_target(int32_t person) {
    SiegePointList& l = list_of(POINTS_LORD);
    const int32_t n = std::clamp(l.count, 0, SIEGE_POINT_ENTRIES);
    if (n == 0 || chimp_at(person) == nullptr) return 0;
    for (int32_t i = 0; i < n; ++i)
        if (l.entries[i].taker == 0 && valid_tile(l.entries[i].stand)) return hand_out(l, i, person);
    return valid_tile(l.entries[0].stand) ? hand_out(l, 0, 0) : 0;
}

// Draws on the map's moat tables instead of the point lists, so no list entry is claimed. The
// stand position is read from work_x and work_y straight after moat_work_position.
int32_t find_moat_target(int32_t person) {
    const Chimp* c = chimp_at(person);
    if (c == nullptr) return 0;
    WorldMap& m = g_world_map;
    const int32_t entry = choose_moat_tile(m, c->player, person, MOAT_MODE_FILL);
    if (entry <= 0 || entry >= MOAT_TILE_SLOTS) return 0;
    const int32_t stand = moat_work_position(m, entry, MOAT_MODE_FILL, c->tile_x, c->tile_y);
    if (stand == 0) return 0;
    SiegeAi& s = g_siege_ai;
    s.finder_result[0] = m.moat_tiles.work_x;
    s.finder_result[1] = m.moat_tiles.work_y;
    s.finder_result[2] = m.moat_tiles.entries[entry].tile;
    return stand;
}

int32_t find_high_target(int32_t group) { return find_top_target(group, POINTS_HIGH); }
int32_t find_arch_target(int32_t group) { return find_top_target(group, POINTS_ARCH); }

void send_group_to_archer_point(int32_t group) {
    const Tribe* t = g_tribe_table.active(group);
    const Chimp* leader = t != nullptr ? chimp_at(t->leader) : nullptr;
    if (leader == nullptr || group_has_raised_ladder(group) != 0) return;
    // Searches from the leader's tile; a result of 0 leaves the group's present point and orders
    // alone.
    const int32_t slot = g_tile_searcher.find_free_attack_point(POINT_REACH, leader->tile_x, leader->tile_y, group);
    claim_and_go(archer_table(), slot, group);
}

void send_group_to_support_point(int32_t x, int32_t y, int32_t group) {
    if (g_tribe_table.active(group) == nullptr) return;
    // The search starts from the caller's x and y, not from the group's own position.
    const int32_t slot = g_tile_searcher.find_free_support_point(POINT_REACH, x, y, group);
    claim_and_go(support_table(), slot, group);
}

// Walks the groups in slot order and stops at the first match. x and y are written only when 1 is
// returned, so the caller must check the result before using them.
int32_t find_moat_group_position(int32_t* x, int32_t* y) {
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        const Tribe* t = g_tribe_table.active(g);
        if (t == nullptr || t->task != SIEGE_TASK_MOAT || human_owner(t->owner)) continue;
        if (!g_lords_state.is_computer_lord(t->owner)) continue;
        const Chimp* leader = chimp_at(t->leader);
        if (leader == nullptr) continue;
        *x = leader->tile_x;
        *y = leader->tile_y;
        return 1;
    }
    return 0;
}

}  // namespace vk
