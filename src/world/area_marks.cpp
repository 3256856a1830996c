// Area marks, attack spots and castle zones: the searcher's operations that
// write areas rather than find one tile.
#include "world/area_marks.h"

#include "buildings/entrances.h"
#include "buildings/lords.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/sound/sound_system.h"
#include "people/missiles.h"
#include "military/siege_ai.h"
#include "world/tile_searches.h"

#include <algorithm>
#include <cstdlib>

namespace vk {

namespace {

// Spreads marks, distances and zone values over the tiles around a start point, and gathers the
// tiles from which a target can be attacked. The RingFlood users seed it at distance 1 and steer
// it with a visit step that judges each tile and an entry test that admits or refuses a neighbour.
// The attack-spot builders share the searcher's queue and one output list, so each result holds
// only until the next call. Castle data has an order: build_castle_zone_layer writes ai_zone,
// draw_castle_distance spreads out from its zone 1 tiles, and step_toward_castle reads those
// distances.
constexpr uint8_t bit(int32_t d) { return static_cast<uint8_t>(1u << d); }

// The start of a flood: a tile of the playable area, else -1.
int32_t start_tile(int32_t x, int32_t y) { return tile_exists(x, y) ? tile_at(x, y) : -1; }

// Entry through the tile's step bit toward the neighbour.
auto by_step_mask(const WorldMap& m) {
    // The bit belongs to the tile being left, so a step allowed in one direction says nothing
    // about the step back.
    return [&m](int32_t from, int32_t, int32_t, int32_t, int32_t, int32_t d) {
        return (m.step_mask[from] & bit(d)) != 0 ? 1 : 0;
    };
}

// Regions joined to a given one, asked once per region and call.
class JoinedRegions {
public:
    // The cache starts at -1, meaning not asked yet; joined() replaces that with 0 or 1.
    JoinedRegions(int32_t player, int32_t region) : player_(player), region_(region) {
        std::fill(std::begin(known_), std::end(known_), int8_t{-1});
    }
    // The equality test comes before the range test, so the wanted region matches itself whatever
    // its number. Other ids must lie in 1 to REGION_LIMIT - 1, which also keeps the cache index in
    // bounds.
    bool joined(int32_t r) {
        if (r == region_) return true;
        if (r <= 0 || r >= REGION_LIMIT) return false;
        if (known_[r] < 0) known_[r] = g_tile_searcher.regions_connected(player_, region_, r, 0) != 0 ? 1 : 0;
        return known_[r] == 1;
    }

private:
    int32_t player_, region_;
    int8_t known_[REGION_LIMIT];
};

// Twice the wanted count, cut at ATTACK_SPOTS and then raised to at least 50: n = 10 gives 20,
// which becomes 50.
int32_t spot_limit(int32_t n) { return std::max(50, std::min(ATTACK_SPOTS, 2 * n)); }

// Writes the attack-spot list.
class SpotList {
public:
    explicit SpotList(int32_t n) : limit_(spot_limit(n)) {}
    bool full() const { return count_ >= limit_; }
    // Writes into the searcher's attack_spots from entry 0, so a new list overwrites the previous
    // one. Spots offered after the limit are dropped silently; callers test full() only to end
    // their loops early.
    void add(int32_t tile, int32_t second) {
        if (full()) return;
        int32_t* r = g_tile_searcher.attack_spots[count_++];
        r[0] = tile, r[1] = second;
    }
    // Ends a list that stopped below its limit.
    int32_t finish() {
        // A pair of zeros closes the list. A list that reached its limit gets no such pair, so a
        // reader must also respect the returned count.
        if (count_ < limit_) {
            int32_t* r = g_tile_searcher.attack_spots[count_];
            r[0] = r[1] = 0;
        }
        return count_;
    }

private:
    int32_t limit_;
    int32_t count_ = 0;
};

// Height of a tile plus the top of a solid footprint cell's building.
int32_t top_height(const WorldMap& m, int32_t t) {
    // Without the solid-footprint flag the building id is not looked at and the ground height
    // stands alone.
    int32_t h = m.height[t];
    if ((m.tile_flags[t] & TILE_FOOTPRINT_SOLID) != 0) h += structure_top_height(m.building_id[t]);
    return h;
}

// The region flood of the attack-spot builders: the tiles reached within the
// distance, in flood order, in the shared queue entries [0, count).
int32_t region_flood(int32_t tile, int32_t max_dist, int32_t region, int32_t player) {
    const WorldMap& m = g_world_map;
    // Tile 0 counts as no tile here. A refused start returns 0, which gives the callers no queue
    // entries to read.
    if (tile <= 0 || tile >= MAP_TILES) return 0;
    const int32_t y = TILE_ROW[static_cast<size_t>(tile)];
    const int32_t x = tile_x(tile, y);
    if (!tile_exists(x, y)) return 0;
    JoinedRegions joined(player, region);
    int32_t reached = 0;
    RingFlood f;
    // The start has distance 1, so a max_dist of 10 reaches tiles up to nine steps away. The start
    // itself is not put to the region test.
    f.seed(tile, x, y, 1);
    f.run(
        DIRS_ALL,
        [&](int32_t, int32_t, int32_t, int32_t dist) {
            // Tiles come in order of distance, so the first one past the limit ends the flood and
            // is left out of the count.
            if (dist > max_dist) return Flow::Stop;
            ++reached;
            return Flow::Expand;
        },
        [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            // Step bits play no part here: a neighbour is admitted when it is no border tile and
            // its region is joined to the wanted one.
            return (m.tile_flags[n] & TILE_BORDER_MASK) == 0 && joined.joined(m.region_id[n]) ? 1 : 0;
        });
    return reached;
}

// attack_spots_near_walls uses this to keep such footprints from passing as walls, since they can
// carry the solid flag too.
bool keep_or_goods_yard(const WorldMap& m, int32_t t) {
    const Structure* b = live_building_on(m, t);
    return b != nullptr && (b->type == BUILDING_GOODS_YARD || is_keep_type(b->type) != 0);
}

// Buildings the exclusion zone leaves standing.
bool survives_exclusion(int32_t type) {
    // The last test is a range, so it relies on the keep door types being numbered without foreign
    // types between them.
    return type == BUILDING_GOODS_YARD || type == BUILDING_ARMOURY || type == BUILDING_GRANARY ||
           is_church_type(type) != 0 || is_keep_type(type) != 0 || type == BUILDING_SIGNPOST ||
           type == BUILDING_CAMPGROUND || (type >= BUILDING_KEEP_DOOR_LEFT && type <= BUILDING_KEEP_DOOR);
}

constexpr int32_t ZONE_MAX = 79;  // the highest value with a histogram slot

// Read as a signed byte: a stored value of 128 or more comes out negative and so counts as unset
// in the zone tests, which look for values above 0.
int32_t zone_of(const WorldMap& m, int32_t t) { return static_cast<int8_t>(m.ai_zone[t]); }

}  // namespace

// ---------------------------------------------------------------------------

void TileSearcher::raise_death_marks_around(int32_t x, int32_t y) {
    WorldMap& m = g_world_map;
    const int32_t start = start_tile(x, y);
    if (start < 0) return;
    RingFlood f;
    f.seed(start, x, y, 1);
    f.run(
        DIRS_ALL,
        [&](int32_t t, int32_t, int32_t, int32_t dist) {
            if (dist > 3) return Flow::Stop;
            // The start gains 3, the next ring 2 and the third ring 1. Only marks below 250 are
            // raised, so the highest result is 249 + 3 = 252 and the byte cannot wrap.
            if (m.death_marks[t] < 250) m.death_marks[t] = static_cast<uint8_t>(m.death_marks[t] + 4 - dist);
            return Flow::Expand;
        },
        by_step_mask(m));
}

// Gives a connected patch of tiles the mark bits. A start that already carries one of the low four
// bits is refused, so such areas are not laid over each other from their starts.
void TileSearcher::mark_ai_area(int32_t radius, int32_t x, int32_t y, int32_t mark) {
    WorldMap& m = g_world_map;
    const int32_t start = start_tile(x, y);
    if (start < 0 || (m.ai_marks[start] & 0x0F) != 0) return;
    const auto b = static_cast<uint8_t>(mark);
    RingFlood f;
    f.seed(start, x, y, 1);
    f.run(
        DIRS_ALL,
        [&](int32_t t, int32_t, int32_t, int32_t dist) {
            // The mark is set before the distance test, so the tile that ends the flood, one ring
            // past the radius, is marked as well.
            m.ai_marks[t] |= b;
            if (dist > radius) return Flow::Stop;
            const uint32_t ft = m.tile_flags[t];
            if ((ft & TILE_BORDER_MASK) != 0) return Flow::Leaf;
            // For mark 8, impassable and marsh tiles are marked but not spread from, so the area
            // stops at its obstacles.
            if (mark == 8 && (ft & (IMPASSABLE_MASK | TILE_MARSH)) != 0) return Flow::Leaf;
            return Flow::Expand;
        },
        [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            // Mark 0x80 spreads over tiles that are already marked; the other marks enter only
            // tiles without a single bit set.
            return mark == 0x80 || m.ai_marks[n] == 0 ? 1 : 0;
        });
}

// Unlike mark_ai_area, this neither refuses a marked start nor avoids marked tiles, so it may
// overlap other areas. Border tiles take the bit but stop the spread.
void TileSearcher::mark_ai_area_0x20(int32_t radius, int32_t x, int32_t y) {
    WorldMap& m = g_world_map;
    const int32_t start = start_tile(x, y);
    if (start < 0) return;
    RingFlood f;
    f.seed(start, x, y, 1);
    f.run(
        DIRS_ALL,
        [&](int32_t t, int32_t, int32_t, int32_t dist) {
            m.ai_marks[t] |= 0x20;
            if (dist > radius) return Flow::Stop;
            return (m.tile_flags[t] & TILE_BORDER_MASK) != 0 ? Flow::Leaf : Flow::Expand;
        },
        [&](int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 1; });
}

int32_t TileSearcher::find_ai_mark(int32_t radius, int32_t x, int32_t y, int32_t bits) {
    // Cleared before the start is checked, so a failed search leaves zeros and not the coordinates
    // of an earlier one.
    result_c[0] = result_c[1] = result_c[2] = 0;
    WorldMap& m = g_world_map;
    const int32_t start = start_tile(x, y);
    if (start < 0) return 0;
    ++spreads;
    int32_t found = 0;
    RingFlood f;
    f.seed(start, x, y, 1);
    f.run(
        DIRS_ALL,
        [&](int32_t t, int32_t tx, int32_t ty, int32_t dist) {
            if (dist > radius) return Flow::Stop;
            for (int32_t d = 0; d < 8; ++d) {
                const int32_t n = neighbour_of(m, t, ty, d);
                // The neighbours are looked at without the step bits, so a marked tile that cannot
                // be entered from here is still found. Tiles the flood has already seen do not
                // count.
                if (n < 0 || f.seen(n) || (m.ai_marks[n] & bits) == 0) continue;
                // The approach tile, not the marked one.
                result_c[0] = tx, result_c[1] = ty;
                found = 1;
                return Flow::Stop;
            }
            return Flow::Expand;
        },
        by_step_mask(m));
    return found;
}

namespace {

// Shared by the three searches below. The kind is both the mark bit looked for on a tile and the
// kind passed to siege_point_free_for_group; lookup turns the marked tile into a point number,
// with 0 for none.
int32_t find_free_point(int32_t radius, int32_t x, int32_t y, int32_t group, int32_t kind, int32_t (*lookup)(int32_t)) {
    WorldMap& m = g_world_map;
    const int32_t start = start_tile(x, y);
    if (start < 0) return 0;
    ++g_tile_searcher.spreads;
    int32_t found = 0;
    RingFlood f;
    f.seed(start, x, y, 1);
    int32_t t, tx, ty;
    while (found == 0 && f.pop(t, tx, ty)) {
        const int32_t dist = m.search_distance[t];
        if (dist > radius) break;
        f.expand(t, tx, ty, dist, DIRS_ALL, 8, [&](int32_t from, int32_t, int32_t n, int32_t, int32_t, int32_t d) {
            if ((m.step_mask[from] & bit(d)) == 0) return 0;
            // Points count only when seen from a tile at distance 5 or more, that is, at least
            // four steps from the start. The found test keeps the first match while the remaining
            // directions of this tile are still tried.
            if (found == 0 && dist > 4 && (m.ai_marks[n] & kind) != 0) {
                const int32_t point = lookup(n);
                if (point != 0 && siege_point_free_for_group(kind, point, group) != 0) found = point;
            }
            return 1;
        });
    }
    return found;
}

}  // namespace

// The mark bit and the lookup must belong together: 0x10 marks go with archer points, 0x40 with
// support points and 0x80 with tent points.
int32_t TileSearcher::find_free_attack_point(int32_t radius, int32_t x, int32_t y, int32_t group) {
    return find_free_point(radius, x, y, group, 0x10, find_archer_point);
}

int32_t TileSearcher::find_free_support_point(int32_t radius, int32_t x, int32_t y, int32_t group) {
    return find_free_point(radius, x, y, group, 0x40, find_support_point);
}

int32_t TileSearcher::find_free_engine_point(int32_t radius, int32_t x, int32_t y, int32_t group) {
    return find_free_point(radius, x, y, group, 0x80, find_tent_point);
}

// Counts the tiles of each zone value and then draws the distances. Both read ai_zone, so the zone
// layer must be written first.
void TileSearcher::build_castle_distance(int32_t limit) {
    const WorldMap& m = g_world_map;
    std::fill(std::begin(g_siege_ai.zone_histogram), std::end(g_siege_ai.zone_histogram), 0);
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        const int32_t z = m.ai_zone[t];
        // Values without a slot are not counted.
        if (z < 80) ++g_siege_ai.zone_histogram[z];
    }
    draw_castle_distance(limit);
}

// Distances run from all zone 1 tiles at once, each starting at 1. A 0 in castle_distance
// therefore means the flood did not get there.
void TileSearcher::draw_castle_distance(int32_t limit) {
    WorldMap& m = g_world_map;
    std::fill(std::begin(m.castle_distance), std::end(m.castle_distance), uint8_t{0});
    RingFlood f;
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if (m.ai_zone[t] == 1) {
            const int32_t y = TILE_ROW[static_cast<size_t>(t)];
            f.seed(t, tile_x(t, y), y, 1);
            m.castle_distance[t] = 1;
        }
    }
    // A tile takes its distance when it is queued, so the ring one step
    // beyond the limit is written before the first of its tiles ends the
    // flood.
    f.run(
        DIRS_STRAIGHT,
        [&](int32_t t, int32_t, int32_t, int32_t dist) {
            if (dist > limit) return Flow::Stop;
            return (m.tile_flags[t] & TILE_BORDER_MASK) != 0 ? Flow::Leaf : Flow::Expand;
        },
        [&](int32_t from, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            // Cut at 255 because the layer holds bytes.
            m.castle_distance[n] = static_cast<uint8_t>(std::min(m.search_distance[from] + 1, 255));
            return 1;
        });
}

// Looks for the reachable tile with the smallest castle distance above 3 and returns it, or 0 if
// there is none. castle_gain tells how much nearer it is: from a start at 20 to a tile at 12 the
// gain is 8.
int32_t TileSearcher::step_toward_castle(int32_t radius, int32_t x, int32_t y) {
    const WorldMap& m = g_world_map;
    const int32_t start = start_tile(x, y);
    castle_gain = 1000;
    if (start < 0) return 0;
    ++spreads;
    int32_t best = 1000, best_manhattan = 0, result = 0;
    RingFlood f;
    f.seed(start, x, y, 1);
    f.run(
        DIRS_ALL, [&](int32_t, int32_t, int32_t, int32_t dist) { return dist > radius ? Flow::Stop : Flow::Expand; },
        [&](int32_t from, int32_t, int32_t n, int32_t nx, int32_t ny, int32_t d) {
            if ((m.step_mask[from] & bit(d)) == 0) return 0;
            const int32_t c = m.castle_distance[n];
            const int32_t manhattan = std::abs(nx - x) + std::abs(ny - y);
            // Demanding more than 3 leaves out the innermost rings and also the tiles at 0, which
            // have no distance. Equal distances go to the tile with the shorter straight-line walk
            // from the start, measured as dx + dy.
            if (c > 3 && (c < best || (c == best && manhattan < best_manhattan))) {
                best = c, best_manhattan = manhattan, result = n;
            }
            return 1;
        });
    // With nothing found best is still 1000, so the gain is far below zero.
    castle_gain = m.castle_distance[start] - best;
    return result;
}

// Walks square rings of cells outward from the footprint and lists those on suitable ground in
// joined regions. Early exits still go through finish(), so a stale list from an earlier call is
// closed at its first entry.
int32_t TileSearcher::attack_spots_around_building(int32_t building, int32_t n, int32_t region, int32_t player) {
    const WorldMap& m = g_world_map;
    SpotList list(n);
    const Structure* s = structure_at(building);
    if (s == nullptr || s->state == STRUCTURE_FREE) return list.finish();
    const int32_t ox = s->tile_x, oy = s->tile_y;
    const int32_t origin = tile_at(ox, oy);
    if (origin < 0) return list.finish();
    const int32_t side = std::clamp(static_cast<int32_t>(s->footprint_size), 1, 13);
    const int32_t B = m.base_height[origin];
    const int32_t Z = structure_fine_z(building);
    JoinedRegions joined(player, region);
    StructureTable& table = g_structure_table;
    // The height window against the building's fine z widens by 16 per ring: a footprint of side 3
    // uses 16 on ring 3, 32 on ring 4 and 48 on ring 5.
    for (int32_t ring_side = side, window = 16; ring_side <= 13 && !list.full(); ++ring_side, window += 16) {
        for (int32_t i = 0; i < 4 * ring_side && !list.full(); ++i) {
            // Leaves the cell's offset in ring_dx and ring_dy, which must be read before the next
            // call replaces it.
            footprint_ring_cell(ring_side, 1, i, 0);
            const int32_t cx = ox + table.ring_dx, cy = oy + table.ring_dy;
            if (!tile_exists(cx, cy)) continue;
            const int32_t c = tile_at(cx, cy);
            const int32_t h = m.height[c];
            // The limit of 32 against the ground under the origin does not widen, so it still
            // bounds the outer rings.
            if (std::abs(B - h) >= 32 || std::abs(Z - h) >= window || !joined.joined(m.region_id[c])) continue;
            int32_t second = 0;
            // Only the ring that touches the footprint can name a building tile beside the spot;
            // spots further out keep 0.
            if (ring_side == side) {
                static constexpr int8_t LOOK[4] = {2, 6, 4, 0};  // E, W, S, N
                for (int32_t d : LOOK) {
                    const int32_t nb = tile_at(cx + DIRECTION_STEPS[d].dx, cy + DIRECTION_STEPS[d].dy);
                    if (nb >= 0 && m.building_id[nb] == building) {
                        second = nb;
                        break;
                    }
                }
            }
            list.add(c, second);
        }
    }
    return list.finish();
}

int32_t TileSearcher::attack_spots_around_tile(int32_t, int32_t x, int32_t y, int32_t n, int32_t region,
                                               int32_t player) {
    const WorldMap& m = g_world_map;
    SpotList list(n);
    const int32_t start = start_tile(x, y);
    if (start < 0) return list.finish();
    const int32_t reached = region_flood(start, 10, region, player);
    const int32_t target_top = top_height(m, start);
    auto chebyshev = [&](int32_t i) { return std::max(std::abs(queue_x[i] - x), std::abs(queue_y[i] - y)); };
    int32_t near = 0;
    for (int32_t ring : {2, 1}) {
        // The closer ring is used only if the outer one gave fewer than five spots.
        if (ring == 1 && near >= 5) break;
        for (int32_t i = 0; i < reached && !list.full(); ++i) {
            const int32_t t = queue_tile[i];
            // A spot must have its top within 32 of the target's top, counting solid buildings on
            // both sides.
            if (chebyshev(i) != ring || std::abs(top_height(m, t) - target_top) >= 32) continue;
            list.add(t, 1);
            ++near;
        }
    }
    // The rest of the reached tiles follow with 0 as their second value. Near tiles that failed
    // the height test are not added here, nor is the target itself.
    for (int32_t i = 0; i < reached && !list.full(); ++i)
        if (chebyshev(i) > 2) list.add(queue_tile[i], 0);
    return list.finish();
}

namespace {

// The two near-wall builders: a first pass pairing reached tiles with the
// wall beside them, a second pass adding the other reached tiles.
template <class WallTest>
int32_t spots_near_walls(TileSearcher& s, int32_t tile, int32_t n, int32_t region, int32_t player, int32_t max_dist,
                         const int8_t (&order)[4], WallTest wall_test) {
    const WorldMap& m = g_world_map;
    SpotList list(n);
    const int32_t reached = region_flood(tile, max_dist, region, player);
    // The reached tiles used by the first pass, by queue entry.
    static uint8_t used[MAP_TILES];
    // Only the entries this flood reached are cleared; older values beyond them are not read.
    std::fill(used, used + reached, uint8_t{0});
    for (int32_t i = 0; i < reached && !list.full(); ++i) {
        const int32_t t = s.queue_tile[i];
        if ((m.tile_flags[t] & WALL_OR_SOLID) != 0) continue;
        for (int32_t d : order) {
            const int32_t nb = neighbour_of(m, t, s.queue_y[i], d);
            if (nb < 0 || !wall_test(nb)) continue;
            // The order of directions decides which wall a tile is paired with, since the first
            // match ends the search and each tile is listed once.
            list.add(t, nb);
            used[i] = 1;
            break;
        }
    }
    for (int32_t i = 0; i < reached && !list.full(); ++i) {
        const int32_t t = s.queue_tile[i];
        if (used[i] == 0 && (m.tile_flags[t] & WALL_OR_SOLID) == 0) list.add(t, 0);
    }
    return list.finish();
}

}  // namespace

int32_t TileSearcher::attack_spots_near_walls(int32_t tile, int32_t n, int32_t region, int32_t player, int32_t mode,
                                              int32_t order) {
    // Each of the four straight directions leads two rows, and a row ends with the opposite of its
    // first direction.
    static constexpr int8_t ORDERS[8][4] = {{0, 6, 2, 4}, {0, 2, 6, 4}, {2, 0, 4, 6}, {2, 4, 0, 6},
                                            {4, 2, 6, 0}, {4, 6, 2, 0}, {6, 4, 0, 2}, {6, 0, 4, 2}};
    const WorldMap& m = g_world_map;
    const int32_t o = order >= 0 && order < 8 ? order : 0;
    // Mode 1 searches a short distance and accepts a wall only while its unit_list_head is 0.
    return spots_near_walls(*this, tile, n, region, player, mode == 1 ? 3 : 10, ORDERS[o], [&](int32_t w) {
        if ((m.tile_flags[w] & WALL_OR_SOLID) == 0 || keep_or_goods_yard(m, w)) return false;
        if (!other_team(wall_owner(m, w), player)) return false;
        return mode != 1 || m.unit_list_head[w] == 0;
    });
}

// Takes full walls and wall pieces but not corners or light walls. It compares the owner with the
// player directly and does not ask other_team, as attack_spots_near_walls does.
int32_t TileSearcher::attack_spots_near_enemy_walls(int32_t tile, int32_t n, int32_t region, int32_t player) {
    static constexpr int8_t ORDER[4] = {2, 6, 4, 0};  // E, W, S, N
    const WorldMap& m = g_world_map;
    return spots_near_walls(*this, tile, n, region, player, 10, ORDER, [&](int32_t w) {
        const uint32_t f = m.tile_flags[w];
        return (f & (TILE_WALL | TILE_WALL_PIECE)) != 0 && (f & (TILE_WALL_CORNER | TILE_WALL_LIGHT)) == 0 &&
               wall_owner(m, w) != player;
    });
}

void TileSearcher::clear_exclusion_zone(int32_t radius) {
    WorldMap& m = g_world_map;
    StructureTable& table = g_structure_table;
    ++spreads;
    // The tiles changed as walls or moats, kept apart from the flood's queue.
    static int32_t changed[MAP_TILES];
    int32_t changed_count = 0;
    RingFlood f;
    for (int32_t slot : signpost_list) {
        const Structure* s = structure_at(slot);
        if (s == nullptr || s->state == STRUCTURE_FREE || !tile_exists(s->tile_x, s->tile_y)) continue;
        // The signposts are seeded together, so their zones grow as one flood and overlapping
        // areas are covered by it.
        f.seed(tile_at(s->tile_x, s->tile_y), s->tile_x, s->tile_y, 1);
    }
    auto clear = [&](int32_t n, int32_t nx, int32_t ny) {
        const Structure* b = live_building_on(m, n);
        // The state test keeps a building already being removed from being removed again when the
        // flood enters another of its tiles.
        if (b != nullptr && b->state != STRUCTURE_REMOVING && !survives_exclusion(b->type)) {
            const int32_t slot = m.building_id[n];
            table.quiet_removal = type_removal_flag(b->type) != 0 ? 0 : 1;
            table.mark_structure_removed(slot);
            play_effect_at(b->tile_x, b->tile_y, SFX_BUILDING_WRECK);
        }
        uint32_t& fl = m.tile_flags[n];
        bool listed = false;
        if (is_lord_wall(fl)) {
            drop_missiles_at_tile(n);
            fl &= ~(TILE_WALL | TILE_WALL_PIECE | TILE_STAIRS | TILE_WALL_LIGHT | TILE_WALL_CORNER);
            // The ground returns to its base height once the wall is gone, and the regions are
            // flagged stale because the way may now be open.
            m.height[n] = m.base_height[n];
            m.wall_damage[n] = 0;
            regions_stale = 1;
            listed = true;
        }
        if ((fl & TILE_MOAT) != 0) {
            free_moat_tile_at(m, nx, ny);
            m.height[n] = 8;
            fl &= ~(TILE_MOAT | TILE_MOAT_MARKED);
            listed = true;
        }
        fl &= ~TILE_PITCH_DITCH;
        if (listed) changed[changed_count++] = n;
    };
    f.run(
        DIRS_ALL, [&](int32_t, int32_t, int32_t, int32_t dist) { return dist > radius ? Flow::Stop : Flow::Expand; },
        [&](int32_t, int32_t, int32_t n, int32_t nx, int32_t ny, int32_t) {
            if ((m.tile_flags[n] & TILE_BORDER_MASK) != 0) return 0;
            // Clearing happens on entry, so the seeded signpost tiles themselves are not cleared.
            clear(n, nx, ny);
            return 1;
        });
    // Refreshing waits until the flood is done, so each tile is refreshed with its neighbours'
    // flags already final.
    for (int32_t i = 0; i < changed_count; ++i) {
        const int32_t t = changed[i];
        const int32_t y = TILE_ROW[static_cast<size_t>(t)];
        refresh_tile(y, t);
        mark_tiles_dirty_around(7, tile_x(t, y), y);
    }
}

void TileSearcher::set_fire_around(int32_t tile, int32_t radius) {
    const WorldMap& m = g_world_map;
    if (tile <= 0 || tile >= MAP_TILES) return;
    const int32_t y = TILE_ROW[static_cast<size_t>(tile)];
    const int32_t x = tile_x(tile, y);
    if (!tile_exists(x, y)) return;
    ++spreads;
    constexpr int32_t MAX_FIRES = 100;
    int32_t fires[MAX_FIRES][3];
    int32_t count = 0;
    RingFlood f;
    f.seed(tile, x, y, 1);
    f.run(
        DIRS_ALL,
        [&](int32_t t, int32_t tx, int32_t ty, int32_t dist) {
            if (dist > radius) return Flow::Stop;
            // The flood stops as soon as the count reaches MAX_FIRES, so this write stays within
            // the array. Fires start only after the flood has ended.
            fires[count][0] = tx, fires[count][1] = ty, fires[count][2] = m.height[t];
            return ++count >= MAX_FIRES ? Flow::Stop : Flow::Expand;
        },
        [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            return (m.tile_flags[n] & TILE_BORDER_MASK) == 0 ? 1 : 0;
        });
    for (int32_t i = 0; i < count; ++i) start_fire_near(0, fires[i][0] * 8, fires[i][1] * 8, fires[i][2], 2);
}

// Grows zone values outward from the lord's keep, with the keep at 1. The layer is not cleared
// here: positive values already in it block the ring step and hold back the fill unless they are
// higher.
void TileSearcher::build_castle_zone_layer(int32_t lord, CastleZoneReach reach, int32_t force) {
    WorldMap& m = g_world_map;
    const LordRecord* l = g_lords_state.lord(lord);
    if (l == nullptr || l->key_buildings[KEY_BUILDING_KEEP].slot <= 0) return;
    const int32_t keep = tile_at(l->key_buildings[KEY_BUILDING_KEEP].x, l->key_buildings[KEY_BUILDING_KEEP].y);
    if (keep < 0) return;
    int32_t entry = siege_force_entry(force);
    // An entry outside the range falls back to entry 0; an entry without a usable tile also resets
    // the force's entry.
    if (entry < 0 || entry >= ENTRY_SIGNPOSTS) entry = 0;
    int32_t entry_tile = g_lords_state.game.entry_points[entry].tile;
    if (entry_tile <= 0 || entry_tile >= MAP_TILES) {
        siege_force_reset_entry(force);
        entry_tile = g_lords_state.game.entry_points[0].tile;
    }
    // The region of the entry tile stands for the ground outside the castle. A 0 switches that
    // test off, since in_outside then matches nothing.
    const int32_t outside = entry_tile > 0 && entry_tile < MAP_TILES ? m.region_id[entry_tile] : 0;
    auto in_outside = [&](int32_t n) { return outside != 0 && m.region_id[n] == outside; };
    // Keeping values in 1 to 79 fits them into the histogram and keeps them positive when zone_of
    // reads them as signed.
    auto set_zone = [&](int32_t t, int32_t v) { m.ai_zone[t] = static_cast<uint8_t>(std::clamp(v, 1, ZONE_MAX)); };

    int32_t* const q = queue_tile;
    int16_t* const qy = queue_y;
    set_zone(keep, 1);
    q[0] = keep;
    qy[0] = TILE_ROW[static_cast<size_t>(keep)];
    int32_t head = 0, tail = 1, ring = 0;
    // A tile can be queued again when the fill lowers its value, so the queue may run full; the
    // whole build then ends with what has been written.
    auto push = [&](int32_t n, int32_t y) {
        if (tail >= MAP_TILES) return false;
        q[tail] = n;
        qy[tail] = static_cast<int16_t>(y);
        ++tail;
        return true;
    };
    while (head < tail) {
        const int32_t fill_start = head;
        // Level fill: the value spreads over what the step bits or open buildings join.
        while (head < tail) {
            const int32_t t = q[head], y = qy[head];
            ++head;
            const int32_t v = zone_of(m, t);
            for (int32_t d = 0; d < 8; ++d) {
                const int32_t n = neighbour_of(m, t, y, d);
                if (n < 0 || (m.tile_flags[n] & TILE_BORDER_MASK) != 0) continue;
                if (reach == CASTLE_ZONE_RINGS && in_outside(n)) continue;
                const int32_t zn = zone_of(m, n);
                // Only unset or higher values are replaced, so a tile's value can only fall and
                // the fill must come to an end.
                if (zn >= 1 && zn <= v) continue;
                const bool open_building = m.building_id[n] != 0 && structure_zone_barrier(m.building_id[n]) == 0;
                if ((m.step_mask[t] & bit(d)) == 0 && !open_building) continue;
                set_zone(n, v);
                if (!push(n, y + DIRECTION_STEPS[d].dy)) return;
            }
        }
        if (reach == CASTLE_ZONE_CASTLE_ONLY) return;
        // Ring step: one value more outward; walls count more, moats less.
        ++ring;
        // Fixed before the loop, because the ring's own pushes move tail. The loop goes over the
        // tiles just filled, and the pushed ones become the start of the next fill.
        const int32_t ring_end = tail;
        for (int32_t i = fill_start; i < ring_end; ++i) {
            const int32_t t = q[i], y = qy[i];
            const int32_t v = zone_of(m, t);
            for (int32_t d = 0; d < 8; ++d) {
                const int32_t n = neighbour_of(m, t, y, d);
                if (n < 0 || zone_of(m, n) > 0) continue;
                const uint32_t fn = m.tile_flags[n];
                if ((fn & (TILE_WATER | TILE_BORDER_MASK)) != 0 || in_outside(n)) continue;
                if (m.building_id[n] != 0 && structure_zone_barrier(m.building_id[n]) != 0) continue;
                // From value 1, open ground gets 2, a light wall 3 and a wall 8. A moat costs 1 on
                // odd rings and nothing on even ones.
                int32_t value = v + 1;
                if ((fn & TILE_WALL_LIGHT) != 0) value += 1;
                else if ((fn & TILE_WALL) != 0) value += 6;
                else if ((fn & TILE_MOAT) != 0 && (ring & 1) == 0) value -= 1;
                set_zone(n, value);
                if (!push(n, y + DIRECTION_STEPS[d].dy)) return;
            }
        }
        head = ring_end;
    }
}

}  // namespace vk
