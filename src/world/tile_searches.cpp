/*
 * Answers questions about the map around a tile, such as the nearest hostile wall, a free place to
 * stand or a castle within reach, mostly by spreading outwards from it. A typical search clears
 * its result slot, seeds a RingFlood and gives it two lambdas: one judges a tile taken from the
 * queue, the other decides whether a neighbour may be entered, with 0 refusing it. Answers come
 * back as return values and in shared result fields that a later search overwrites. The
 * spaced-point pickers at the end walk the queue and distances left by the last flood, so they
 * must run before another flood replaces them.
 */
#include "world/tile_searches.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/combat.h"
#include "people/missiles.h"
#include "net/game_facts.h"
#include "military/siege_ai.h"
#include "world/tile_faces.h"
#include "world/vegetation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace vk {

SpacedPointTables g_spaced_points;

// Sides are judged by alliance, not by identity, so what the tests below treat as own includes
// what belongs to an ally.
bool other_team(int32_t a, int32_t b) { return !lords_allied(a, b); }

// The id on a tile is not enough, since the slot it names may be free; the state check turns that
// case into nullptr too, and callers need to test only the pointer.
const Structure* live_building_on(const WorldMap& m, int32_t t) {
    if (m.building_id[t] == 0) return nullptr;
    const Structure* s = structure_at(m.building_id[t]);
    return s != nullptr && s->state != STRUCTURE_FREE ? s : nullptr;
}

// The points lie in one flat byte block, entry after entry, so point 3 of entry 2 is record 2 *
// EDGE_POINTS_PER_ENTRY + 3. An index out of range gives a zeroed point, which a caller cannot
// tell from a stored point of zeros.
EdgePoint edge_point(int32_t entry, int32_t i) {
    EdgePoint p{};
    if (entry < 0 || entry >= EDGE_POINT_ENTRIES || i < 0 || i >= EDGE_POINTS_PER_ENTRY) return p;
    const size_t at = sizeof(EdgePoint) * static_cast<size_t>(entry * EDGE_POINTS_PER_ENTRY + i);
    std::memcpy(&p, g_lords_state.game.edge_points + at, sizeof p);
    return p;
}

// Uses the same record order as edge_point; an index out of range is dropped without a sign to the
// caller.
void set_edge_point(int32_t entry, int32_t i, const EdgePoint& p) {
    if (entry < 0 || entry >= EDGE_POINT_ENTRIES || i < 0 || i >= EDGE_POINTS_PER_ENTRY) return;
    const size_t at = sizeof(EdgePoint) * static_cast<size_t>(entry * EDGE_POINTS_PER_ENTRY + i);
    std::memcpy(g_lords_state.game.edge_points + at, &p, sizeof p);
}
// Ties the byte block to the record layout: changing EdgePoint or either count without the block
// stops the build. The index checks in the two accessors rely on this to keep their copies inside
// the block.
static_assert(sizeof(GameBlock::edge_points) == sizeof(EdgePoint) * EDGE_POINT_ENTRIES * EDGE_POINTS_PER_ENTRY);

namespace {

// One bit for each of the eight directions, as step_mask holds them: direction 3 gives 8.
constexpr uint8_t bit(int32_t d) { return static_cast<uint8_t>(1u << d); }

// Slot 2 holds the tile, and the searches report success by testing it against 0, so tile number 0
// counts as nothing found.
void set3(int32_t (&r)[3], int32_t x, int32_t y, int32_t t) { r[0] = x, r[1] = y, r[2] = t; }
void clear3(int32_t (&r)[3]) { r[0] = r[1] = r[2] = 0; }

// No person on the tile but the chimp, who stands first, or nobody and no presence.
bool free_for(const WorldMap& m, int32_t t, int32_t chimp) {
    // Only the head of the tile's list is compared, so the chimp's own tile passes just when it
    // stands first there. A chimp of 0 or less switches that half off and leaves the test for an
    // empty tile.
    const int32_t first = m.unit_list_head[t];
    return (chimp > 0 && first == chimp) || (first == 0 && m.presence_bits[t] == 0);
}

// Relies on the order of the building enum: a type inserted between the ends of either range
// becomes a castle part without a change here.
bool castle_part_type(int32_t type) {
    return (type >= BUILDING_KEEP_1 && type <= BUILDING_GATE_POSTERN) ||
           (type >= BUILDING_TOWER_1 && type <= BUILDING_TOWER_5);
}

// The chimp record of a live person standing on a tile of the map, or nullptr.
const Chimp* placed_chimp(int32_t chimp) {
    // Callers index the map arrays with c->tile and seed floods from it without further checks, so
    // the range test and the coordinate test both have to hold before a record is handed out.
    const Chimp* c = chimp_at(chimp);
    if (c == nullptr || c->status == CHIMP_FREE || c->tile < 0 || c->tile >= MAP_TILES) return nullptr;
    if (!tile_exists(c->tile_x, c->tile_y)) return nullptr;
    return c;
}

// The wall of a lord of another team than the player's.
bool enemy_wall(const WorldMap& m, int32_t t, int32_t player) {
    // The flag is tested first, so wall_owner is asked only about tiles that carry a lord's wall.
    return is_lord_wall(m.tile_flags[t]) && other_team(wall_owner(m, t), player);
}

// Not the opposite of enemy_wall: a tile without a lord's wall fails both.
bool own_wall(const WorldMap& m, int32_t t, int32_t player) {
    return is_lord_wall(m.tile_flags[t]) && !other_team(wall_owner(m, t), player);
}

}  // namespace

// ---------------------------------------------------------------------------

void TileSearcher::find_tile_of_region_near(int32_t region, int32_t x, int32_t y) {
    // The start is the default answer. With no return value, a search that finds nothing looks the
    // same to the caller as one that matched on the start tile.
    result_x = x, result_y = y;
    if (!tile_exists(x, y)) return;
    ++spreads;
    const WorldMap& m = g_world_map;
    RingFlood f;
    f.seed(tile_at(x, y), x, y, 1);
    f.run(
        DIRS_ALL,
        [&](int32_t t, int32_t tx, int32_t ty, int32_t dist) {
            if (m.region_id[t] == region) {
                result_x = tx, result_y = ty;
                return Flow::Stop;
            }
            // The region is compared before the distance, so the first tile taken at distance 7
            // can still match before the flood ends.
            return dist > 6 ? Flow::Stop : Flow::Expand;
        },
        [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            return (m.tile_flags[n] & TILE_BORDER_MASK) == 0 ? 1 : 0;
        });
}

// Returns 1 and leaves the place in result_a, or returns 0 with result_a cleared. The start tile
// is judged like the others, so a hostile structure under it is the answer at once.
int32_t TileSearcher::first_hostile_structure_near(int32_t player, int32_t radius, int32_t x, int32_t y) {
    clear3(result_a);
    if (!tile_exists(x, y)) return 0;
    ++spreads;
    const WorldMap& m = g_world_map;
    // The flood's own stamps tell which distances are current, so the
    // distance layer needs no clearing beforehand.
    RingFlood f;
    f.seed(tile_at(x, y), x, y, 1);
    f.run(
        DIRS_STRAIGHT,
        [&](int32_t t, int32_t tx, int32_t ty, int32_t dist) {
            const Structure* b = live_building_on(m, t);
            if (enemy_wall(m, t, player) || (b != nullptr && other_team(b->owner, player))) {
                set3(result_a, tx, ty, t);
                return Flow::Stop;
            }
            return dist > radius ? Flow::Stop : Flow::Expand;
        },
        [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            if ((m.tile_flags[n] & (STAND_BLOCKING | TILE_PLANT | TILE_MOAT)) != 0) return 0;
            // Ground with a live building is entered only for these two tower types, friend or
            // foe. Apart from the start tile, they are therefore the only buildings this flood can
            // report; other buildings act as obstacles.
            const Structure* b = live_building_on(m, n);
            return b == nullptr || b->type == BUILDING_TOWER_2 || b->type == BUILDING_TOWER_3 ? 1 : 0;
        });
    return result_a[2] != 0 ? 1 : 0;
}

// Spreads a cone from the engine's tile in the direction it faces and scores each wall tile within
// range; the lowest score ends up in result_a. Unlike the searches that stop at a first match, it
// drains the whole queue, because a tile taken later may score better.
int32_t TileSearcher::find_engine_wall_target(int32_t range, int32_t x, int32_t y, int32_t facing, int32_t climb,
                                              int32_t mode) {
    clear3(result_a);
    if (!tile_exists(x, y) || facing < 0 || facing > 7) return 0;
    ++spreads;
    const WorldMap& m = g_world_map;
    // For each facing, the direction straight ahead comes first and its two neighbours follow, so
    // passing a count of 1 keeps only the straight step. The facing check above guards this index.
    static constexpr int8_t FANS[8][3] = {{0, 1, 7}, {1, 0, 2}, {2, 1, 3}, {3, 2, 4},
                                          {4, 3, 5}, {5, 4, 6}, {6, 7, 5}, {7, 0, 6}};
    const int32_t start = tile_at(x, y);
    const int32_t h0 = m.height[start];
    const bool networked = g_net_session.networked != 0;
    const int32_t limit = networked ? 2 : g_siege_ai.castle_distance_limit;
    int32_t best = 1000000;
    RingFlood f;
    f.seed(start, x, y, 1);
    auto enter = [&](int32_t from, int32_t, int32_t n, int32_t, int32_t, int32_t) {
        const uint32_t fn = m.tile_flags[n];
        if ((fn & (TILE_BORDER_MASK | TILE_FOOTPRINT_SOLID)) != 0) return 0;
        // The height of the tile being left sets the cost, not that of the neighbour. With h0 10
        // and climb 30, leaving a tile above 20 costs 2 and above 30 costs 3, while above 40 only
        // a wall tile can still be entered.
        const int32_t h = m.height[from];
        if ((fn & TILE_WALL) == 0 && h > h0 + climb) return 0;
        if (h > h0 + 2 * climb / 3) return 3;
        if (h > h0 + climb / 3) return 2;
        return 1;
    };
    int32_t t, tx, ty;
    while (f.pop(t, tx, ty)) {
        const int32_t dist = m.search_distance[t];
        // A tile past the range is neither scored nor expanded, so the flood dies out once the
        // queue holds nothing nearer.
        if (dist > range) continue;
        if ((m.tile_flags[t] & (TILE_WALL | TILE_WALL_LIGHT)) != 0) {
            // A mode of 8 or more, or a network game, puts 1 in place of the castle distance, so
            // the tile's own distance plays no part. Otherwise a castle distance of 0 rules the
            // tile out, as does one of limit + 15 or more.
            const int32_t u = mode >= 8 || networked ? 1 : m.castle_distance[t];
            if (u != 0 && u < limit + 15) {
                const int32_t rise = m.height[t] - m.base_height[t];
                // Favours walls about 15 away: the score falls by 300 a step up to there and grows
                // by 100 a step beyond. With a rise of 20, distance 5 scores 4520, distance 15
                // scores 1520 and distance 16 scores 1620. At equal distance the lower wall wins.
                const int32_t score = dist <= 0 ? 100000 : (dist <= 15 ? rise + 6000 - 300 * dist : rise + 100 * dist);
                // A strict comparison, so the first of several equal scores is kept.
                if (score < best) {
                    best = score;
                    set3(result_a, tx, ty, t);
                }
            }
        }
        // The sideways directions join in only at odd distances, which keeps the cone narrower
        // than a full three-way spread.
        if ((dist & 1) != 0) f.expand(t, tx, ty, dist, FANS[facing], 3, enter);
        else f.expand(t, tx, ty, dist, FANS[facing], 1, enter);
    }
    return result_a[2] != 0 ? 1 : 0;
}

// Records reachable tiles that touch the map border into the given entry of the edge point table
// and returns how many. Slots past the returned count keep whatever an earlier call wrote, so
// readers must go by the count.
int32_t TileSearcher::collect_edge_points(int32_t entry, int32_t radius, int32_t x, int32_t y) {
    clear3(result_b);
    // Cleared before the checks, so a refused call also leaves a count of 0.
    g_spaced_points.edge_point_count = 0;
    if (!tile_exists(x, y) || entry < 0 || entry >= EDGE_POINT_ENTRIES) return 0;
    ++spreads;
    const WorldMap& m = g_world_map;
    // A reference into the shared table: the count there grows with each point and serves as the
    // next free index.
    int32_t& count = g_spaced_points.edge_point_count;
    RingFlood f;
    f.seed(tile_at(x, y), x, y, 1);
    f.run(
        DIRS_STRAIGHT,
        [&](int32_t t, int32_t tx, int32_t ty, int32_t dist) {
            if (dist > radius) return Flow::Stop;
            for (int32_t d : DIRS_STRAIGHT) {
                const int32_t n = neighbour_of(m, t, ty, d);
                if (n < 0 || f.seen(n) || (m.tile_flags[n] & TILE_BORDER_MASK) == 0) continue;
                set_edge_point(entry, count, EdgePoint{tx, ty, t, 0});
                set3(result_b, tx, ty, t);
                // A recorded tile becomes a leaf and is not spread from; the flood goes on through
                // other tiles until the entry is full, which also keeps the index in range.
                // result_b is left with the last point recorded.
                return ++count >= EDGE_POINTS_PER_ENTRY ? Flow::Stop : Flow::Leaf;
            }
            return Flow::Expand;
        },
        [&](int32_t from, int32_t, int32_t, int32_t, int32_t, int32_t d) {
            // Passage follows the step mask of the tile being left, not the flags of the
            // neighbour.
            return (m.step_mask[from] & bit(d)) != 0 ? 1 : 0;
        });
    return count;
}

// Despite the name, n is not compared with a distance. The start tile is taken without a water
// test, so a start on the map gives an answer even when no neighbour is water.
int32_t TileSearcher::find_water_tile_at_distance(int32_t n, int32_t x, int32_t y) {
    clear3(result_c);
    if (!tile_exists(x, y)) return 0;
    ++spreads;
    const WorldMap& m = g_world_map;
    RingFlood f;
    f.seed(tile_at(x, y), x, y, 1);
    f.run(
        DIRS_STRAIGHT,
        [&](int32_t t, int32_t tx, int32_t ty, int32_t) {
            // The last tile taken stays the answer when the flood runs out.
            set3(result_c, tx, ty, t);
            // Compares the end of the queue with n: with n 20, the flood stops at the first tile
            // taken once the tail has passed 20. How far away that is depends on the shape of the
            // water.
            return f.tail() > n ? Flow::Stop : Flow::Expand;
        },
        [&](int32_t, int32_t, int32_t nb, int32_t, int32_t, int32_t) {
            return (m.tile_flags[nb] & TILE_WATER) != 0 ? 1 : 0;
        });
    return result_c[2] != 0 ? 1 : 0;
}

// Looks at the eight neighbours directly and runs no flood, so the shared results and the
// distances of the last flood stay as they are.
int32_t TileSearcher::find_adjacent_standing_tile(int32_t chimp, int32_t tile) const {
    const Chimp* c = chimp_at(chimp);
    if (c == nullptr || tile <= 0 || tile >= MAP_TILES || c->tile < 0 || c->tile >= MAP_TILES) return 0;
    const WorldMap& m = g_world_map;
    const int32_t region = m.region_id[c->tile];
    const int32_t y = TILE_ROW[static_cast<size_t>(tile)], x = tile_x(tile, y);
    const int32_t top = tile_top_height(m, tile);
    int32_t best = 0, best_d = 0;
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t nx = x + DIRECTION_STEPS[d].dx, ny = y + DIRECTION_STEPS[d].dy;
        const int32_t n = tile_at(nx, ny);
        // A neighbour must lie in the chimp's own region and have its top within 16 of the given
        // tile's top, above or below.
        if (n <= 0 || m.region_id[n] != region || std::abs(tile_top_height(m, n) - top) > 16) continue;
        // Counts diagonal steps as one: from a chimp at (10,10) to a neighbour at (12,13) it is 3.
        // On a tie the lower direction number stays, and best being 0 marks that nothing has been
        // chosen yet.
        const int32_t dist = std::max(std::abs(nx - c->tile_x), std::abs(ny - c->tile_y));
        if (best == 0 || dist < best_d) {
            best = n;
            best_d = dist;
        }
    }
    return best;
}

namespace {

// The two tree tests: 0 at a neighbour holding a tree, 1 past the limit, 0
// when the flood runs out.
int32_t no_tree_flood(int32_t limit, int32_t x, int32_t y, uint32_t blocking) {
    if (!tile_exists(x, y)) return 0;
    ++g_tile_searcher.spreads;
    const WorldMap& m = g_world_map;
    // Holds three states: 0 while undecided, -1 once a tree was touched, 1 when the limit was
    // passed without one. Only 1 is reported as 1.
    int32_t result = 0;
    RingFlood f;
    f.seed(tile_at(x, y), x, y, 1);
    f.run(
        DIRS_ALL,
        [&](int32_t, int32_t, int32_t, int32_t dist) {
            // A tree seen while entering ends the flood at the next tile.
            if (result < 0) return Flow::Stop;
            if (dist > limit) {
                result = 1;
                return Flow::Stop;
            }
            return Flow::Expand;
        },
        [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            const int32_t p = m.plant_id[n];
            // The type is looked up only for ids from 1 to 1999, and types 1 to 4 count as trees.
            if (p > 0 && p < 2000) {
                const int32_t type = plant_type_of(p);
                if (type >= 1 && type <= 4) result = -1;
            }
            // Any plant stops the spread, tree or not, so a start closed in by plants or blocking
            // tiles runs out of queue and answers 0, as if a tree were near.
            if (p != 0 || (m.tile_flags[n] & blocking) != 0) return 0;
            return 1;
        });
    return result == 1 ? 1 : 0;
}

}  // namespace

int32_t TileSearcher::no_tree_near_seed_tile(int32_t limit, int32_t x, int32_t y) {
    return no_tree_flood(limit, x, y, SEED_BLOCKING);
}

// Here only border tiles and plants stop the flood. The mask decides which ground is crossed, and
// with it which trees can be noticed, so the two tests can differ on the same spot.
int32_t TileSearcher::no_tree_within(int32_t limit, int32_t x, int32_t y) {
    return no_tree_flood(limit, x, y, TILE_BORDER_MASK);
}

// Fills threat with the summed troop points, the number of units counted and the first unit
// counted. A side of 1 counts the player's team, 0 the other teams, and another value counts both.
void TileSearcher::sum_unit_threat_in_reach(int32_t player, int32_t side, int32_t use_mask, int32_t tile,
                                            int32_t radius) {
    clear3(threat);
    if (tile <= 0 || tile >= MAP_TILES) return;
    const int32_t y = TILE_ROW[static_cast<size_t>(tile)];
    const int32_t x = tile_x(tile, y);
    if (!tile_exists(x, y)) return;
    ++spreads;
    const WorldMap& m = g_world_map;
    RingFlood f;
    f.seed(tile, x, y, 1);
    f.run(
        DIRS_ALL,
        [&](int32_t t, int32_t, int32_t, int32_t dist) {
            int32_t guard = 0;
            // The guard ends the walk after CHIMP_SLOTS steps, so a list that loops back on itself
            // cannot hang the search.
            for (int32_t i = m.unit_list_head[t]; i > 0 && guard < CHIMP_SLOTS; ++guard) {
                const Chimp* c = chimp_at(i);
                if (c == nullptr || c->status == CHIMP_FREE) break;
                // Units whose player number is outside 1 to 8 add nothing, whatever side was asked
                // for.
                const bool lord = c->player >= 1 && c->player <= 8;
                const bool team = !other_team(c->player, player);
                const bool counts = side == 1 ? team : (side == 0 ? !team : true);
                if (lord && c->dying == 0 && counts) {
                    threat[0] += troop_points_of_type(c->type);
                    // The flood works outwards, so the first unit counted stands on the nearest
                    // occupied tile by flood distance, not necessarily in a straight line.
                    if (threat[1]++ == 0) threat[2] = i;
                }
                i = c->next_chimp;
            }
            // Checked after the units are added, so with radius 5 the first tile taken at distance
            // 6 is still summed before the flood ends.
            return dist > radius ? Flow::Stop : Flow::Expand;
        },
        [&](int32_t from, int32_t, int32_t n, int32_t, int32_t, int32_t d) {
            // With use_mask set, the sum covers what can be walked to; without it, only border
            // tiles stop the spread and units behind obstacles count as well.
            if (use_mask != 0) return (m.step_mask[from] & bit(d)) != 0 ? 1 : 0;
            return (m.tile_flags[n] & TILE_BORDER_MASK) == 0 ? 1 : 0;
        });
}

int32_t TileSearcher::find_free_standing_tile(int32_t chimp, int32_t x, int32_t y) {
    clear3(result_c);
    if (!tile_exists(x, y)) return 0;
    ++spreads;
    const WorldMap& m = g_world_map;
    RingFlood f;
    f.seed(tile_at(x, y), x, y, 1);
    f.run(
        DIRS_STRAIGHT,
        [&](int32_t t, int32_t tx, int32_t ty, int32_t) {
            // The start is judged by its occupants alone; the blocking flags are tested only for
            // neighbours as they are entered.
            if (!free_for(m, t, chimp)) return Flow::Expand;
            set3(result_c, tx, ty, t);
            return Flow::Stop;
        },
        [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            return (m.tile_flags[n] & (STAND_BLOCKING | STAND_FOOTPRINT)) == 0 ? 1 : 0;
        });
    return result_c[2] != 0 ? 1 : 0;
}

int32_t TileSearcher::free_neighbour_tile(int32_t x, int32_t y) {
    clear3(result_c);
    if (!tile_exists(x, y)) return 0;
    const WorldMap& m = g_world_map;
    constexpr uint32_t blocked =
        STAND_BLOCKING | TILE_MOAT | TILE_FOOTPRINT_SOLID | TILE_RIVER | TILE_PLANT | TILE_FOOTPRINT_OPEN;
    // Takes the first direction that fits, so lower direction numbers win. Units on the neighbour
    // are not looked at; free here means free of the blocking flags.
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t nx = x + DIRECTION_STEPS[d].dx, ny = y + DIRECTION_STEPS[d].dy;
        const int32_t n = tile_at(nx, ny);
        if (n < 0 || !tile_exists(nx, ny) || (m.tile_flags[n] & blocked) != 0) continue;
        set3(result_c, nx, ny, n);
        return 1;
    }
    return 0;
}

int32_t TileSearcher::find_free_tile_same_building(int32_t chimp, int32_t x, int32_t y) {
    clear3(result_c);
    if (!tile_exists(x, y)) return 0;
    ++spreads;
    const WorldMap& m = g_world_map;
    const int32_t start = tile_at(x, y);
    const int32_t building = m.building_id[start];
    RingFlood f;
    f.seed(start, x, y, 1);
    f.run(
        DIRS_STRAIGHT,
        [&](int32_t t, int32_t tx, int32_t ty, int32_t) {
            // A tile headed by the chimp itself passes whatever building it belongs to; an empty
            // one must carry the start's building id. On open ground that id is 0, so the answer
            // then lies on open ground too.
            const bool ok = (chimp > 0 && m.unit_list_head[t] == chimp) ||
                            (m.unit_list_head[t] == 0 && m.presence_bits[t] == 0 && m.building_id[t] == building);
            if (!ok) return Flow::Expand;
            set3(result_c, tx, ty, t);
            return Flow::Stop;
        },
        [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            // The building id is not tested on entry, so the flood may cross other ground to reach
            // another part of the same building.
            return m.region_id[n] != 0 && (m.tile_flags[n] & (STAND_BLOCKING | TILE_PLANT)) == 0 ? 1 : 0;
        });
    return result_c[2] != 0 ? 1 : 0;
}

int32_t TileSearcher::find_free_wall_tile(int32_t chimp, int32_t x, int32_t y) {
    clear3(result_c);
    if (!tile_exists(x, y)) return 0;
    ++spreads;
    const WorldMap& m = g_world_map;
    RingFlood f;
    f.seed(tile_at(x, y), x, y, 1);
    f.run(
        DIRS_STRAIGHT,
        [&](int32_t t, int32_t tx, int32_t ty, int32_t) {
            const int32_t first = m.unit_list_head[t];
            // Only the head of the unit list counts here; presence_bits is not consulted as it is
            // in free_for.
            if (first != 0 && !(chimp > 0 && first == chimp)) return Flow::Expand;
            set3(result_c, tx, ty, t);
            return Flow::Stop;
        },
        [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            const uint32_t fn = m.tile_flags[n];
            // Keeps the spread on walls and solid footprints and off light walls. The start itself
            // is not checked for either.
            return (fn & (TILE_WALL | TILE_FOOTPRINT_SOLID)) != 0 && (fn & TILE_WALL_LIGHT) == 0 ? 1 : 0;
        });
    return result_c[2] != 0 ? 1 : 0;
}

// Finds another tile in the chimp's region at about its present height. With need_free 0, a tile
// headed by someone else will do.
int32_t TileSearcher::find_tile_at_unit_height(int32_t chimp, int32_t x, int32_t y, int32_t need_free) {
    clear3(result_c);
    const Chimp* c = placed_chimp(chimp);
    if (c == nullptr || !tile_exists(x, y)) return 0;
    ++spreads;
    const WorldMap& m = g_world_map;
    const int32_t region = m.region_id[c->tile];
    // The jump is added to z, so the comparison uses the chimp's momentary height.
    const int32_t height = c->z + c->jump;
    RingFlood f;
    f.seed(tile_at(x, y), x, y, 1);
    f.run(
        DIRS_STRAIGHT,
        [&](int32_t t, int32_t tx, int32_t ty, int32_t) {
            const int32_t first = m.unit_list_head[t];
            // A tile headed by the chimp is passed over, the opposite of free_for. At height 40,
            // tops from 25 to 55 fit. The region test matters for the start tile, since neighbours
            // outside the region are refused on entry.
            if (m.region_id[t] != region || first == chimp || (need_free != 0 && first != 0) ||
                std::abs(tile_top_height(m, t) - height) > 15)
                return Flow::Expand;
            set3(result_c, tx, ty, t);
            return Flow::Stop;
        },
        [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            return m.region_id[n] == region &&
                           (m.tile_flags[n] & (STAND_BLOCKING | TILE_PLANT | TILE_FOOTPRINT_OPEN)) == 0
                       ? 1
                       : 0;
        });
    return result_c[2] != 0 ? 1 : 0;
}

int32_t TileSearcher::unit_is_on_structure_top(int32_t chimp) {
    const Chimp* c = placed_chimp(chimp);
    if (c == nullptr) return 0;
    const WorldMap& m = g_world_map;
    const int32_t region = m.region_id[c->tile];
    // Assumes yes until a tile disproves it: the flood covers the connected part of the chimp's
    // region, and one tile there that is no wall or solid footprint, or is a wall corner or light
    // wall, turns the answer to 0. The chimp's own tile is not tested.
    int32_t result = 1;
    RingFlood f;
    f.seed(c->tile, c->tile_x, c->tile_y, 1);
    f.run(
        DIRS_ALL, [&](int32_t, int32_t, int32_t, int32_t) { return result == 0 ? Flow::Stop : Flow::Expand; },
        [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            if (result == 0 || m.region_id[n] != region) return 0;
            const uint32_t fn = m.tile_flags[n];
            if ((fn & (TILE_WALL | TILE_FOOTPRINT_SOLID)) == 0 || (fn & (TILE_WALL_CORNER | TILE_WALL_LIGHT)) != 0) {
                result = 0;
                return 0;
            }
            return 1;
        });
    return result;
}

// Finds where to leave the chimp's region on the way to a target: result_a[2] gets the tile to
// leave from and result_c[2] the tile to step onto. Only these slots are cleared and written, so
// the coordinates beside them belong to earlier searches.
int32_t TileSearcher::find_region_exit_toward(int32_t chimp, int32_t tx, int32_t ty) {
    result_a[2] = 0;
    result_c[2] = 0;
    const Chimp* c = placed_chimp(chimp);
    const int32_t target = tile_at(tx, ty);
    if (c == nullptr || target < 0) return 0;
    WorldMap& m = g_world_map;
    const int32_t region = m.region_id[c->tile];
    const int32_t target_region = m.region_id[target];
    int32_t best = 10000;
    RingFlood f;
    f.seed(c->tile, c->tile_x, c->tile_y, 1);
    // Never stops early, because the exit nearest the target may be the last one reached.
    f.run(
        DIRS_STRAIGHT, [&](int32_t, int32_t, int32_t, int32_t) { return Flow::Expand; },
        [&](int32_t from, int32_t, int32_t n, int32_t nx, int32_t ny, int32_t) {
            const uint32_t fn = m.tile_flags[n];
            if ((fn & (TILE_WALL_CORNER | TILE_WALL_LIGHT)) != 0) return 0;
            const int32_t r = m.region_id[n];
            if (r == region || (fn & (TILE_WALL | TILE_FOOTPRINT_SOLID)) != 0) return 1;
            // A tile of another region is a candidate exit only if that region connects to the
            // target's for this player and this chimp's ladder ability. It is not entered, so the
            // flood stays on the near side.
            if (r != 0 && regions_connected(c->player, r, target_region, c->can_climb_ladders) != 0) {
                const int32_t d = std::max(std::abs(nx - tx), std::abs(ny - ty));
                if (d < best) {
                    best = d;
                    result_a[2] = from;
                    result_c[2] = n;
                }
            }
            return 0;
        });
    return result_c[2] != 0 ? 1 : 0;
}

// Returns 1 for a placed chimp even when no better spot exists; the outputs then hold its own
// position. On 0 they are left untouched.
int32_t TileSearcher::nearest_spot_on_building_toward(int32_t building, int32_t chimp, int32_t tx, int32_t ty,
                                                      int32_t& out_x, int32_t& out_y) {
    const Chimp* c = placed_chimp(chimp);
    if (c == nullptr) return 0;
    ++spreads;
    const WorldMap& m = g_world_map;
    out_x = c->tile_x, out_y = c->tile_y;
    const int32_t region = m.region_id[c->tile];
    int32_t best = INT32_MAX;
    RingFlood f;
    f.seed(c->tile, c->tile_x, c->tile_y, 1);
    f.run(
        DIRS_STRAIGHT,
        [&](int32_t, int32_t x, int32_t y, int32_t) {
            const int32_t d = std::max(std::abs(x - tx), std::abs(y - ty));
            // The start tile is measured first, and a strict comparison means the chimp is sent
            // elsewhere only for a real gain. Among equal spots the first one reached is kept.
            if (d < best) best = d, out_x = x, out_y = y;
            return Flow::Expand;
        },
        [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            return m.region_id[n] == region && m.building_id[n] == building && m.unit_list_head[n] == 0 ? 1 : 0;
        });
    return 1;
}

int32_t TileSearcher::enemy_structure_within_12(int32_t player, int32_t x, int32_t y) {
    if (!tile_exists(x, y)) return 0;
    const WorldMap& m = g_world_map;
    int32_t result = 0;
    RingFlood f;
    f.seed(tile_at(x, y), x, y, 1);
    f.run(
        DIRS_STRAIGHT,
        [&](int32_t t, int32_t, int32_t, int32_t dist) {
            const Structure* b = live_building_on(m, t);
            // Killing pits and pitch ditches do not count. enemy_structure_within leaves out only
            // the pits, so the two can disagree over a ditch.
            if ((b != nullptr && b->type != BUILDING_KILLING_PIT && b->type != BUILDING_PITCH_DITCH &&
                 other_team(b->owner, player)) ||
                enemy_wall(m, t, player)) {
                result = 1;
                return Flow::Stop;
            }
            return dist > 12 ? Flow::Stop : Flow::Expand;
        },
        // Every neighbour, the rings too (they carry nothing to find).
        [&](int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 1; });
    return result;
}

// Crosses connected moat tiles from the start and returns the region of the first land found that
// connects to the given one, with its place in result_x and result_y. When nothing is found, those
// two keep their earlier values.
int32_t TileSearcher::find_land_beyond_moat(int32_t player, int32_t region, int32_t x, int32_t y) {
    clear3(result_c);
    if (!tile_exists(x, y)) return 0;
    WorldMap& m = g_world_map;
    int32_t found = 0;
    RingFlood f;
    f.seed(tile_at(x, y), x, y, 1);
    f.run(
        DIRS_ALL, [&](int32_t, int32_t, int32_t, int32_t) { return found != 0 ? Flow::Stop : Flow::Expand; },
        [&](int32_t, int32_t, int32_t n, int32_t nx, int32_t ny, int32_t) {
            if (found != 0) return 0;
            const uint32_t fn = m.tile_flags[n];
            if ((fn & TILE_MOAT) != 0) return 1;
            // Land is tested from every moat tile that touches it: never stamped.
            if ((fn & IMPASSABLE_MASK) == 0) {
                const int32_t r = m.region_id[n];
                // The last argument is 0, where find_region_exit_toward passes the chimp's ladder
                // ability, so this connection must hold without ladders.
                if (r != 0 && regions_connected(player, r, region, 0) != 0) {
                    found = r;
                    result_x = nx, result_y = ny;
                }
            }
            return 0;
        });
    return found;
}

int32_t TileSearcher::enemy_unit_within(int32_t player, int32_t x, int32_t y, int32_t radius) {
    if (!tile_exists(x, y)) return 0;
    ++spreads;
    const WorldMap& m = g_world_map;
    int32_t result = 0;
    RingFlood f;
    f.seed(tile_at(x, y), x, y, 1);
    f.run(
        DIRS_STRAIGHT,
        [&](int32_t t, int32_t, int32_t, int32_t dist) {
            // The distance is checked before the units, so a unit at exactly the radius counts and
            // one a step further does not.
            if (dist > radius) return Flow::Stop;
            if (m.unit_list_head[t] != 0 && first_enemy_on_tile_of_player(player, t) != 0) {
                result = 1;
                return Flow::Stop;
            }
            return Flow::Expand;
        },
        [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            return (m.tile_flags[n] & TILE_BORDER_MASK) == 0 ? 1 : 0;
        });
    return result;
}

namespace {

// A flood over non-border neighbours up to the radius that answers 1 at the
// first tile passing the test, else 0.
template <size_t N, class Test>
int32_t any_within(const int8_t (&dirs)[N], int32_t x, int32_t y, int32_t radius, Test test) {
    if (!tile_exists(x, y)) return 0;
    ++g_tile_searcher.spreads;
    const WorldMap& m = g_world_map;
    int32_t result = 0;
    RingFlood f;
    f.limit(radius);
    f.seed(tile_at(x, y), x, y, 1);
    f.run(
        dirs,
        [&](int32_t t, int32_t, int32_t, int32_t dist) {
            // Checked before the test, so the reach is exact: with radius 5, a tile at distance 5
            // can answer 1 and one at 6 cannot. The castle-distance rule relies on this when one
            // flood stands in for three.
            if (dist > radius) return Flow::Stop;
            if (test(t)) {
                result = 1;
                return Flow::Stop;
            }
            return Flow::Expand;
        },
        [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            return (m.tile_flags[n] & TILE_BORDER_MASK) == 0 ? 1 : 0;
        });
    return result;
}

}  // namespace

namespace {

// The tests of the castle-distance rule.
bool enemy_castle_part(const WorldMap& m, int32_t t, int32_t player) {
    const Structure* b = live_building_on(m, t);
    return (b != nullptr && castle_part_type(b->type) && other_team(b->owner, player)) || enemy_wall(m, t, player);
}

bool own_castle_part(const WorldMap& m, int32_t t, int32_t player) {
    const Structure* b = live_building_on(m, t);
    if (b != nullptr && castle_part_type(b->type) && !other_team(b->owner, player)) return true;
    if ((m.tile_flags[t] & TILE_MOAT) != 0) {
        // A moat tile counts as own through the player stored in its moat entry. If no entry is
        // found, the tile can still pass as a wall. enemy_castle_part has no such case, so an
        // enemy moat alone does not trigger it.
        const int32_t e = find_moat_tile(m, t);
        if (e > 0 && !other_team(m.moat_tiles.entries[e].player, player)) return true;
    }
    return own_wall(m, t, player);
}

bool own_keep(const WorldMap& m, int32_t t, int32_t player) {
    const Structure* b = live_building_on(m, t);
    return b != nullptr && is_keep_type(b->type) != 0 && !other_team(b->owner, player);
}

}  // namespace

// Returns 1 when the place breaks the rule and 0 when it is allowed or the tile does not exist.
// The placement reason is set only for being too far from the own castle, not for being too near
// an enemy one.
int32_t TileSearcher::breaks_castle_distance_rule(int32_t player, int32_t x, int32_t y, int32_t radius, int32_t radius2,
                                                  int32_t radius3) {
    const WorldMap& m = g_world_map;
    if (!tile_exists(x, y)) return 0;
    // A radius2 of -1 drops the demand for an own castle nearby and leaves only the distance to
    // enemy parts.
    if (radius2 == -1)
        return any_within(DIRS_STRAIGHT, x, y, radius, [&](int32_t t) { return enemy_castle_part(m, t, player); });

    // The rule is three floods from the same tile: enemy castle parts over
    // four directions within the radius, then own castle parts over eight
    // within radius2 and, when there is none, own keeps over eight within
    // radius3. Each answers only whether such a tile lies within its reach,
    // so one eight-way flood out to the largest radius answers all three:
    // both eight-way floods enter the same tiles and give them the same
    // distances, and a four-way step is an eight-way step, so every tile the
    // four-way flood reaches lies at most as far in the eight-way one. Only
    // when an enemy castle part lies within the radius there does the
    // four-way flood itself have to decide.
    const int32_t own_reach = std::max(radius2, radius3);
    int32_t castle = 0, keep = 0;
    bool enemy_near = false;
    {
        // This combined flood does not raise the spread counter; the counts are made up below, or
        // by the separate floods when those run.
        RingFlood f;
        f.limit(std::max(radius, own_reach));
        f.seed(tile_at(x, y), x, y, 1);
        f.run(
            DIRS_ALL,
            [&](int32_t t, int32_t, int32_t, int32_t dist) {
                const bool own_open = castle == 0 && keep == 0;
                // The flood must cover the enemy radius in any case, and goes on to own_reach only
                // while no own part is found. With radii 5, 10 and 20, an own tower at distance 4
                // lets it end at the first tile at 6; with none it runs on to 21.
                if (dist > radius && (!own_open || dist > own_reach)) return Flow::Stop;
                if (dist <= radius && enemy_castle_part(m, t, player)) {
                    enemy_near = true;
                    // Whatever own parts were noted so far no longer matter, since the separate
                    // floods below decide everything once an enemy part is near.
                    return Flow::Stop;
                }
                if (own_open) {
                    if (dist <= radius2 && own_castle_part(m, t, player)) castle = 1;
                    else if (dist <= radius3 && own_keep(m, t, player)) keep = 1;
                }
                return Flow::Expand;
            },
            [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
                return (m.tile_flags[n] & TILE_BORDER_MASK) == 0 ? 1 : 0;
            });
    }
    if (enemy_near) {
        if (any_within(DIRS_STRAIGHT, x, y, radius, [&](int32_t t) { return enemy_castle_part(m, t, player); }) != 0)
            return 1;
        // The eight-way flood met an enemy part that the four-way one did not reach within the
        // radius, so the own-castle half of the rule still has to be tested, with the keep asked
        // only when no castle part is found.
        const int32_t r = no_own_castle_within(player, x, y, radius2);
        return r == 1 ? no_own_keep_within(player, x, y, radius3) : r;
    }
    // The floods the one above stood in for count as run.
    ++spreads;  // the enemy test
    ++spreads;  // the own castle test
    if (castle != 0) return 0;
    ++spreads;  // the own keep test
    // Written even when a keep then allows the place, just as no_own_castle_within writes it
    // before the keep is tested. The reason therefore means something only when the answer is 1.
    g_world_map.placement_reason = PLACEMENT_TOO_FAR_FROM_CASTLE;
    return keep != 0 ? 0 : 1;
}

// Answers 1 and records the placement reason when no own or allied castle part is in reach. A tile
// off the map gives 0, the same as a castle found.
int32_t TileSearcher::no_own_castle_within(int32_t player, int32_t x, int32_t y, int32_t radius) {
    const WorldMap& m = g_world_map;
    if (!tile_exists(x, y)) return 0;
    const int32_t found = any_within(DIRS_ALL, x, y, radius, [&](int32_t t) { return own_castle_part(m, t, player); });
    if (found != 0) return 0;
    g_world_map.placement_reason = PLACEMENT_TOO_FAR_FROM_CASTLE;
    return 1;
}

int32_t TileSearcher::no_own_keep_within(int32_t player, int32_t x, int32_t y, int32_t radius) {
    const WorldMap& m = g_world_map;
    if (!tile_exists(x, y)) return 0;
    const int32_t found = any_within(DIRS_ALL, x, y, radius, [&](int32_t t) { return own_keep(m, t, player); });
    if (found != 0) return 0;
    g_world_map.placement_reason = PLACEMENT_TOO_FAR_FROM_CASTLE;
    return 1;
}

int32_t TileSearcher::enemy_structure_within(int32_t player, int32_t x, int32_t y, int32_t radius) {
    const WorldMap& m = g_world_map;
    return any_within(DIRS_ALL, x, y, radius, [&](int32_t t) {
        const Structure* b = live_building_on(m, t);
        return (b != nullptr && b->type != BUILDING_KILLING_PIT && other_team(b->owner, player)) ||
               enemy_wall(m, t, player);
    });
}

int32_t TileSearcher::signpost_within(int32_t x, int32_t y, int32_t radius) {
    const WorldMap& m = g_world_map;
    // The owner is not asked for, so a signpost of any side counts.
    return any_within(DIRS_ALL, x, y, radius, [&](int32_t t) {
        const Structure* b = live_building_on(m, t);
        return b != nullptr && b->type == BUILDING_SIGNPOST;
    });
}

int32_t TileSearcher::find_or_clear_lodged_missiles(int32_t player, int32_t x, int32_t y, int32_t radius,
                                                    LodgedMissiles remove) {
    if (!tile_exists(x, y)) return 0;
    ++spreads;
    WorldMap& m = g_world_map;
    // The refund of a placed kind-14 object, the second cost of its build code.
    int32_t stone = 0, refund = 0;
    // Both costs are filled in, but only the second is used below.
    g_structure_table.build_code_cost(148, stone, refund);
    const bool editing_scenario = g_game_facts.game_mode == GAME_MODE_SCENARIO_EDITOR;
    int32_t found = 0;
    RingFlood f;
    f.seed(tile_at(x, y), x, y, 1);
    f.run(
        DIRS_STRAIGHT,
        [&](int32_t t, int32_t, int32_t, int32_t dist) {
            if (dist > radius) return Flow::Stop;
            bool here = false;
            // The tile's list ends at a free slot; a broken chain ends at the
            // table's size.
            int32_t guard = 0;
            for (int32_t i = m.missile_list_head[t]; i > 0 && guard < MISSILE_SLOTS; ++guard) {
                const Missile* mi = missile_at(i);
                if (mi == nullptr || mi->state == 0) break;
                // The owner must be the player itself; an ally's objects are passed over.
                if (mi->owner == player && mi->kind >= MISSILE_KIND_FLAG_1 &&
                    mi->kind <= MISSILE_KIND_HEADS_ON_STAKES) {
                    // Finding ends at the first match and changes nothing, while the other mode
                    // goes through the whole radius.
                    if (remove == LODGED_FIND) {
                        found = 1;
                        return Flow::Stop;
                    }
                    here = true;
                    if (mi->kind == MISSILE_KIND_BRAZIER && mi->state != 3 && editing_scenario) {
                        LordRecord* lord = g_lords_state.lord(g_net_session.local_slot);
                        // Paid for each matching brazier, so two on one tile give the refund
                        // twice. It goes to the starting gold of the local slot's lord, not to the
                        // player passed in.
                        if (lord != nullptr) lord->start_goods[GOOD_GOLD] += refund;
                    }
                }
                i = mi->next_on_tile;
            }
            if (here) {
                found = 1;
                // Done after the walk, because the loop above still follows next_on_tile through
                // the records being dropped.
                drop_missiles_at_tile(t);
            }
            return Flow::Expand;
        },
        [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            return (m.tile_flags[n] & TILE_BORDER_MASK) == 0 ? 1 : 0;
        });
    return found;
}

// ---------------------------------------------------------------------------
// Spaced points: walks over the queue of the last flood.

void TileSearcher::mark_spacing_area(int32_t x, int32_t y, int32_t value, int32_t count) {
    // Stamps a patch around a point with the given value, breadth first, so that later picks keep
    // away from it. The count includes the start: 30 marks the start and up to 29 more tiles,
    // fewer when the area runs out.
    ++mini_spreads;
    WorldMap& m = g_world_map;
    const int32_t start = tile_at(x, y);
    if (start < 0) return;
    constexpr int32_t QUEUE = 1000;
    // Keeps the patch below the size of the local queue, so the writes at len stay inside both
    // arrays.
    count = std::min(count, QUEUE - 1);
    int32_t qt[QUEUE], qy[QUEUE];
    qt[0] = start, qy[0] = y;
    m.search_distance[start] = value;
    int32_t len = 1;
    for (int32_t head = 0; head < len && len < count; ++head) {
        for (int32_t d = 0; d < 8 && len < count; ++d) {
            const int32_t n = neighbour_of(m, qt[head], qy[head], d);
            // Only tiles with a positive distance are taken, which holds the patch to ground a
            // flood has stamped. The value itself doubles as the visited mark, so no tile is
            // queued twice.
            if (n < 0 || m.search_distance[n] <= 0 || m.search_distance[n] == value) continue;
            m.search_distance[n] = value;
            qt[len] = n;
            qy[len] = qy[head] + DIRECTION_STEPS[d].dy;
            ++len;
        }
    }
}

namespace {

// Walks the queue of the last flood, skipping taken entries; `take` returns
// false to end the walk.
template <class Take>
void walk_last_flood(TileSearcher& s, Take take) {
    const WorldMap& m = g_world_map;
    const int32_t end = std::clamp(s.queue_tail, 0, MAP_TILES);
    for (int32_t i = 0; i < end; ++i) {
        const int32_t t = s.queue_tile[i];
        // 100 is the mark the pickers pass to mark_spacing_area. Since it is read afresh for each
        // entry, a patch stamped by take removes its tiles from the rest of the same walk.
        if (t < 0 || t >= MAP_TILES || m.search_distance[t] == 100) continue;
        const int32_t y = s.queue_y[i];
        if (y < 0 || y >= MAP_ROWS) continue;
        if (!take(tile_x(t, y), y)) return;
    }
}

}  // namespace

void TileSearcher::pick_spaced_lord_points(int32_t entry) {
    SpacedPointTables& p = g_spaced_points;
    // Every entry slot has its list, slot 0 (the invasion points) included.
    if (entry < 0 || entry >= static_cast<int32_t>(std::size(p.lord_point_count))) return;
    int32_t& n = p.lord_point_count[entry];
    n = 0;
    walk_last_flood(*this, [&](int32_t x, int32_t y) {
        // Stamping the patch before the walk moves on is what spaces the points: the next one is
        // the first queue entry outside the patches so far.
        mark_spacing_area(x, y, 100, 30);
        p.lord_points[entry][n++] = PointXY{x, y};
        // Ends the walk once the list is full, which also keeps n from running past it.
        return n < SPACED_LORD_POINTS;
    });
}

void TileSearcher::pick_spaced_points_60() {
    SpacedPointTables& p = g_spaced_points;
    p.point_count = 0;
    walk_last_flood(*this, [&](int32_t x, int32_t y) {
        // Same mark, but patches of up to 60 tiles, so the points lie further apart than the lord
        // points. They go into the list that spawn_wave_at_spaced_points also resets and fills.
        mark_spacing_area(x, y, 100, 60);
        p.points[p.point_count++] = PointXY{x, y};
        return p.point_count < SPACED_POINTS;
    });
}

// The widest spacing fills the siege planner's camp table: the places
// around the local lord's campground that its groups sent to the camp claim.
// Every place is written anew with its claim cleared; slots the flood gives
// no place keep none (a campground that moved leaves no place of the old).
void TileSearcher::pick_spaced_points_100() {
    CampSlot* slots = g_siege_ai.camp_slots;
    std::fill(slots, slots + SIEGE_CAMP_SLOTS, CampSlot{});
    int32_t n = 0;
    walk_last_flood(*this, [&](int32_t x, int32_t y) {
        // The first 100 is the mark and the second the size of the patch; they are equal only by
        // value.
        mark_spacing_area(x, y, 100, 100);
        slots[n++] = CampSlot{x, y, 0, 0};
        return n < SIEGE_CAMP_SLOTS;
    });
}

// Tries one spawn on each tile of the last flood in queue order and returns how many succeeded. It
// marks no spacing patches, so neighbouring tiles can both be used, while tiles marked by an
// earlier pick are skipped.
int32_t TileSearcher::spawn_wave_at_spaced_points(int32_t player, int32_t param, int32_t n, int32_t type,
                                                  int32_t group) {
    SpacedPointTables& p = g_spaced_points;
    p.point_count = 0;
    int32_t spawned = 0;
    if (n < 1) return 0;
    walk_last_flood(*this, [&](int32_t x, int32_t y) {
        // Tile coordinates are scaled by 8 for the spawn position, so tile 5 becomes 40.
        const int32_t c = g_chimp_manager.spawn_chimp(player, param, x * 8, y * 8, 8, type);
        if (c > 0) {
            add_group_member(c, group);
            ++spawned;
            // Only a success lowers n, and the last one ends the walk before its point is
            // recorded: with n 3 and no failures, 3 are spawned and 2 points are stored.
            if (--n < 1) return false;
        }
        p.points[p.point_count++] = PointXY{x, y};
        // A failed spawn also records its point, so the full list limits the attempts as well, and
        // a call can return fewer than n.
        return p.point_count < SPACED_POINTS;
    });
    return spawned;
}

}  // namespace vk
