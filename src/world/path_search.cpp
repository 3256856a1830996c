// Path search: straight lines, counted and ring floods, traces into the
// 4-bit step buffer, and wander routes.
#include "buildings/structures.h"
#include "people/missiles.h"
#include "platform/core/random_table.h"
#include "world/tile_searcher.h"

#include <algorithm>
#include <cstdlib>

namespace vk {

namespace {

// Step masks and the 4-bit path buffer share one numbering: 0 is N and the count runs clockwise to
// 7 for NW. Direction 3 (SE) is therefore mask bit 0x08.
constexpr uint8_t bit(int32_t d) { return static_cast<uint8_t>(1u << d); }

// Length of an unobstructed walk when a diagonal counts as one step: from (2, 3) to (7, 1) the
// result is max(5, 2) = 5.
int32_t chebyshev(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return std::max(std::abs(x1 - x0), std::abs(y1 - y0));
}

// A gate (building types 45 to 47) stands on the tile.
bool gate_on(const WorldMap& m, int32_t t) {
    const Structure* s = structure_at(m.building_id[t]);
    return s != nullptr && is_gate_type(s->type) != 0;
}

// Ground height of a tile plus the top of a building on a solid cell.
int32_t standing_height(const WorldMap& m, int32_t t) {
    int32_t h = m.height[t];
    if ((m.tile_flags[t] & TILE_FOOTPRINT_SOLID) != 0) h += structure_top_height(m.building_id[t]);
    return h;
}

}  // namespace

// Stores the pointer without copying, so the buffer must outlive the searches that write to it.
// The capacity counts steps, two to a byte, so 7 steps need 4 bytes. A null buffer gives capacity
// 0, and every search then stops before writing.
void TileSearcher::set_path_buffer(uint8_t* buffer, int32_t capacity) {
    path_buffer = buffer;
    path_steps = 0;
    path_capacity = buffer != nullptr ? std::clamp(capacity, 0, PATH_STEPS_MAX) : 0;
}

// Appends one step. The caller has checked that the buffer has room.
void TileSearcher::write_step(int32_t direction) {
    const int32_t i = path_steps;
    uint8_t& b = path_buffer[i / 2];
    // Even steps take the low nibble and clear the high one, odd steps fill the high nibble. Steps
    // 2 and then 5 give 0x02 and then 0x52, so old buffer contents need no clearing.
    if ((i & 1) == 0) b = static_cast<uint8_t>(direction & 0x0F);
    else b = static_cast<uint8_t>((b & 0x0F) | ((direction & 0x0F) << 4));
    ++path_steps;
}

// Swaps steps from both ends inwards; with 5 steps the pairs are 0/4 and 1/3, and step 2 stays.
// Only the order changes, because trace_path has already turned each direction round.
void TileSearcher::reverse_path_buffer() {
    const int32_t n = path_steps;
    if (n < 2 || path_buffer == nullptr) return;
    for (int32_t i = 0; i < n / 2; ++i) {
        const int32_t j = n - 1 - i;
        // Both steps are read before either is written: with 2 steps they share one byte, and put
        // keeps the other nibble intact.
        const int32_t a = path_step(path_buffer, i), b = path_step(path_buffer, j);
        auto put = [this](int32_t k, int32_t v) {
            uint8_t& byte = path_buffer[k / 2];
            if ((k & 1) == 0) byte = static_cast<uint8_t>((byte & 0xF0) | v);
            else byte = static_cast<uint8_t>((byte & 0x0F) | (v << 4));
        };
        put(i, b);
        put(j, a);
    }
}

// Tries the cheap straight line first, then floods outward from the start and traces back from the
// target. The return value is the number of steps in path_buffer; 0 means no route, or a start
// that is already the target.
int32_t TileSearcher::find_path(int32_t player, int32_t may_enter_walls) {
    WorldMap& m = g_world_map;
    const int32_t start = tile_at(from_x, from_y);
    const int32_t target = tile_at(to_x, to_y);
    // Both ends must be tiles of the map.
    if (start < 0 || target < 0) return 0;
    const int32_t rf = m.region_id[start], rt = m.region_id[target];
    // Different regions rule out a walk unless gates join them for this player, which saves a
    // flood that could not succeed. Moat walkers skip the test because their flood may cross tiles
    // outside the step masks.
    if (rf != rt && moat_walk == 0) {
        if (rt == 0) return 0;
        if (regions_joined_by_gates(player, rf, rt) == 0) return 0;
    }

    path_steps = 0;
    last_path_straight = 1;
    if (try_straight_line(from_x, from_y, to_x, to_y) != 0) {
        ++easy_paths;
        return path_steps;
    }
    ++hard_paths;
    last_path_straight = 0;
    // A straight line that failed part way has already written steps, and trace_path appends at
    // path_steps without resetting it.
    path_steps = 0;
    // The distance bounds the unit-avoiding flood: with d = 6 it may visit (6 + 4) * (6 + 4) * 10
    // = 1000 tiles before the search falls back to a flood that passes through people.
    const int32_t d = chebyshev(from_x, from_y, to_x, to_y);

    int32_t reached;
    if (ignore_units != 0) {
        reached = flood_from(from_x, from_y, to_x, to_y, FLOOD_LIMIT_FULL, FLOOD_FRESH);
    } else {
        // The unit-avoiding flood never enters an occupied target: when the
        // target holds someone it would only spend its visits in vain.
        reached = m.presence_bits[target] != 0
                      ? 0
                      : flood_avoiding_units(from_x, from_y, to_x, to_y, (d + 4) * (d + 4) * 10, FLOOD_FRESH);
        // The fallback starts fresh under a new stamp, so tiles marked by the unit-avoiding
        // attempt count as unvisited.
        if (reached == 0)
            reached = moat_walk != 0 ? flood_for_assault(from_x, from_y, to_x, to_y, FLOOD_LIMIT_FULL, FLOOD_FRESH)
                                     : flood_from(from_x, from_y, to_x, to_y, FLOOD_LIMIT_FULL, FLOOD_FRESH);
    }
    if (reached == 0) return 0;

    trace_path(from_x, from_y, to_x, to_y, moat_walk != 0 ? TRACE_MOAT : TRACE_STEP_MASK);
    // trace_path has counted the wall and solid building tiles on the route. If there are some and
    // they are not permitted, the route is dropped and searched again with those tiles barred
    // except at gates. When that flood fails, path_steps stays 0.
    if (may_enter_walls == 0 && wall_steps > 0) {
        path_steps = 0;
        if (flood_through_open_buildings(from_x, from_y, to_x, to_y, FLOOD_LIMIT_FULL) != 0)
            trace_path(from_x, from_y, to_x, to_y, TRACE_STEP_MASK);
    }
    return path_steps;
}

// Runs no flood of its own: it follows the stamps and distances already on the map, so it must
// come before another search overwrites them. TRACE_ANY skips the step mask and moat tests.
int32_t TileSearcher::trace_last_search_path() {
    path_steps = 0;
    trace_path(from_x, from_y, to_x, to_y, TRACE_ANY);
    return path_steps;
}

// Walks greedily, diagonally while both axes differ and then straight, writing each step as it
// goes. Any obstacle ends the attempt, since there is no detour; find_path then floods instead.
int32_t TileSearcher::try_straight_line(int32_t fx, int32_t fy, int32_t tx, int32_t ty) {
    WorldMap& m = g_world_map;
    const int32_t s = new_stamp();
    int32_t t = tile_at(fx, fy);
    const int32_t target = tile_at(tx, ty);
    if (t < 0 || target < 0) return 0;
    const bool fires = g_missile_table.fire_count != 0;
    int32_t x = fx, y = fy;
    for (int32_t visit = 0; visit < STRAIGHT_LINE_VISITS; ++visit) {
        m.search_stamp[t] = static_cast<int16_t>(s);
        if (t == target) return 1;
        if (fires && m.presence_bits[t] != 0) return 0;
        const int32_t sx = (tx > x) - (tx < x), sy = (ty > y) - (ty < y);
        // N, NE, E, SE, S, SW, W, NW by the signs of the remaining distance.
        static constexpr int32_t BY_SIGN[3][3] = {{7, 0, 1}, {6, -1, 2}, {5, 4, 3}};
        // From (3, 3) to (5, 9) the signs are (1, 1), giving 3 (SE) twice, then (0, 1), giving 4
        // (S). The -1 in the centre is not reached, because the target test above has already
        // returned.
        const int32_t d = BY_SIGN[sy + 1][sx + 1];
        if ((m.step_mask[t] & bit(d)) == 0) return 0;
        if (path_buffer == nullptr || path_steps >= path_capacity) return 0;
        write_step(d);
        // Neighbour offsets depend on the row, so the tile index must move before y does.
        t += m.neighbour_offsets[y][d];
        x += sx;
        y += sy;
    }
    return 0;
}

// Breadth-first flood over the step masks with a queue that does not wrap. It leaves stamps and
// distances for trace_path, and its head, tail and visit count for a later resume. With tx = -1
// there is no target: it fills up to the limit and returns 0.
template <bool AvoidUnits>
int32_t TileSearcher::flood_counted(int32_t x, int32_t y, int32_t tx, int32_t ty, int32_t limit, FloodStart resume) {
    WorldMap& m = g_world_map;
    if (!tile_exists(x, y)) return 0;
    const int32_t start = tile_at(x, y);
    int32_t target = -1;
    if (tx != -1) {
        target = tile_at(tx, ty);
        // A target off the map can never match, so the flood still runs but under a smaller limit,
        // and returns 0.
        if (target < 0) limit = std::min(limit, FLOOD_LIMIT_BAD_TARGET);
    }
    // A flood is resumed only from a queue a counted flood left behind.
    if (resume == FLOOD_FRESH || queue_head < 0 || queue_head > queue_tail || queue_tail > MAP_TILES) {
        new_stamp();
        queue_tail = 1;
        queue_head = 0;
        flood_visits = 0;
    }
    const auto s = static_cast<int16_t>(stamp);
    queue_tile[0] = start;
    queue_y[0] = static_cast<int16_t>(y);
    m.search_distance[start] = 1;
    m.search_stamp[start] = s;

    int32_t head = queue_head, tail = queue_tail, visits = flood_visits;
    int32_t* const dist = m.search_distance;
    int16_t* const stamps = m.search_stamp;
    const uint8_t* const masks = m.step_mask;
    const uint8_t* const presence = m.presence_bits;
    int32_t found = 0;
    // When the limit or the target ends the loop, head still points at an unexpanded tile, so a
    // resumed flood continues there without losing any of the frontier.
    while (head != tail && visits < limit) {
        const int32_t t = queue_tile[head];
        ++visits;
        if (t == target) {
            found = 1;
            break;
        }
        const int32_t dd = dist[t];
        const int32_t ty_ = queue_y[head];
        const uint8_t mask = masks[t];
        const int32_t* off = m.neighbour_offsets[ty_];
        // W and E, N, NW and NE, S, SW and SE; a diagonal step costs 2.
        auto visit = [&](int32_t d, int32_t cost, int32_t row) {
            if ((mask & bit(d)) == 0) return;
            const int32_t n = t + off[d];
            // The first visit fixes a tile's distance and it is not lowered later. From a tile at
            // distance 5, E gets 6 and NE gets 7. Since costs differ within one queue, distances
            // are not strictly shortest, and trace_path accepts drops of 1 or 2.
            if (stamps[n] == s) return;
            if (AvoidUnits && presence[n] != 0) return;
            // The queue is as long as the map and a stamped tile is not queued again; this guard
            // keeps the write in bounds, and the tile stays unstamped.
            if (tail >= MAP_TILES) return;
            stamps[n] = s;
            dist[n] = dd + cost;
            queue_tile[tail] = n;
            queue_y[tail] = static_cast<int16_t>(row);
            ++tail;
        };
        if (mask != 0) {
            visit(6, 1, ty_);
            visit(2, 1, ty_);
            visit(0, 1, ty_ - 1);
            visit(7, 2, ty_ - 1);
            visit(1, 2, ty_ - 1);
            visit(4, 1, ty_ + 1);
            visit(5, 2, ty_ + 1);
            visit(3, 2, ty_ + 1);
        }
        ++head;
    }
    queue_head = head;
    queue_tail = tail;
    flood_visits = visits;
    return found;
}

int32_t TileSearcher::flood_from(int32_t x, int32_t y, int32_t tx, int32_t ty, int32_t limit, FloodStart resume) {
    return flood_counted<false>(x, y, tx, ty, limit, resume);
}

int32_t TileSearcher::flood_avoiding_units(int32_t x, int32_t y, int32_t tx, int32_t ty, int32_t limit,
                                           FloodStart resume) {
    return flood_counted<true>(x, y, tx, ty, limit, resume);
}

// Flood for walkers who may cross the moat: it adds moat steps to the step mask and checks heights
// itself. Every step costs 1, diagonals included. The queue is a ring and also carries x and y.
int32_t TileSearcher::flood_for_assault(int32_t x, int32_t y, int32_t tx, int32_t ty, int32_t limit,
                                        FloodStart resume) {
    WorldMap& m = g_world_map;
    if (!tile_exists(x, y)) return 0;
    const int32_t start = tile_at(x, y);
    int32_t target = -1;
    if (tx != -1) {
        target = tile_at(tx, ty);
        if (target < 0) return 0;
    }
    // A flood is resumed only from a ring queue within its bounds.
    if (resume == FLOOD_FRESH || queue_head < 0 || queue_head >= MAP_TILES || queue_tail < 0 ||
        queue_tail >= MAP_TILES) {
        new_stamp();
        queue_head = 0;
        queue_tail = 1;
        flood_distance = 1;
        queue_tile[0] = start;
        queue_x[0] = static_cast<int16_t>(x);
        queue_y[0] = static_cast<int16_t>(y);
        m.search_distance[start] = flood_distance;
        m.search_stamp[start] = static_cast<int16_t>(stamp);
    }
    const auto s = static_cast<int16_t>(stamp);
    int32_t head = queue_head, tail = queue_tail;
    int32_t found = 0;
    while (head != tail) {
        const int32_t t = queue_tile[head];
        if (t == target) {
            found = 1;
            break;
        }
        // The limit is compared with the queue position here, not with a visit count as in
        // flood_counted.
        if (head >= limit || t < 0 || t >= MAP_TILES) break;
        flood_distance = m.search_distance[t];
        // Equal step costs keep the queue in order of distance, so once one tile exceeds the cap
        // all tiles behind it do too, and the flood can stop.
        if (flood_distance > ASSAULT_DISTANCE_CAP) break;
        const int32_t cx = queue_x[head], cy = queue_y[head];
        const uint32_t f = m.tile_flags[t];
        const int32_t h = m.height[t];
        for (int32_t d = 0; d < 8; ++d) {
            const int32_t n = neighbour_of(m, t, cy, d);
            if (n < 0 || m.search_stamp[n] == s) continue;
            const uint32_t fn = m.tile_flags[n];
            bool allowed = (m.step_mask[t] & bit(d)) != 0;
            // Steps the mask refuses are allowed only around the moat, and not from a wall tile:
            // out of the moat onto moat, stairs or open ground, and from land only into the moat.
            if (!allowed && (f & TILE_WALL) == 0) {
                if ((f & TILE_MOAT) != 0)
                    allowed = (fn & (TILE_MOAT | TILE_STAIRS)) != 0 || (fn & (IMPASSABLE_MASK | TILE_WALL)) == 0;
                else allowed = (fn & TILE_MOAT) != 0;
            }
            if (!allowed) continue;
            const int32_t hn = standing_height(m, n);
            // This applies to mask steps as well. From ground height 8, a neighbour standing at 24
            // passes and one at 30 does not, but a stone gate passes with its top from 82 to 114.
            // That exception covers climbing only, not a drop.
            bool height_ok = std::abs(hn - h) <= 16;
            if (!height_ok) {
                const Structure* b = structure_at(m.building_id[n]);
                height_ok = b != nullptr && is_stone_gate_type(b->type) != 0 && hn - h >= 74 && hn - h <= 106;
            }
            if (!height_ok) continue;
            m.search_stamp[n] = s;
            m.search_distance[n] = flood_distance + 1;
            queue_tile[tail] = n;
            queue_x[tail] = static_cast<int16_t>(cx + DIRECTION_STEPS[d].dx);
            queue_y[tail] = static_cast<int16_t>(cy + DIRECTION_STEPS[d].dy);
            if (++tail == MAP_TILES) tail = 0;
        }
        if (++head == MAP_TILES) head = 0;
    }
    queue_head = head;
    queue_tail = tail;
    return found;
}

// Flood along the step mask that keeps off walls and solid building cells other than gates. It
// always starts fresh, and the start tile itself is not tested, so a walker standing on a wall can
// still leave it.
int32_t TileSearcher::flood_through_open_buildings(int32_t x, int32_t y, int32_t tx, int32_t ty, int32_t limit) {
    WorldMap& m = g_world_map;
    if (!tile_exists(x, y)) return 0;
    const int32_t start = tile_at(x, y);
    int32_t target = -1;
    if (tx != -1) {
        target = tile_at(tx, ty);
        if (target < 0) return 0;
    }
    const auto s = static_cast<int16_t>(new_stamp());
    queue_tile[0] = start;
    queue_x[0] = static_cast<int16_t>(x);
    queue_y[0] = static_cast<int16_t>(y);
    m.search_distance[start] = 1;
    m.search_stamp[start] = s;
    int32_t head = 0, tail = 1;
    int32_t found = 0;
    while (head != tail) {
        const int32_t t = queue_tile[head];
        if (t == target) {
            found = 1;
            break;
        }
        if (head >= limit || t < 0 || t >= MAP_TILES) break;
        const int32_t dd = m.search_distance[t];
        const int32_t cx = queue_x[head], cy = queue_y[head];
        const uint8_t mask = m.step_mask[t];
        for (int32_t d = 0; d < 8; ++d) {
            if ((mask & bit(d)) == 0) continue;
            const int32_t n = neighbour_of(m, t, cy, d);
            if (n < 0 || m.search_stamp[n] == s) continue;
            if ((m.tile_flags[n] & (TILE_WALL | TILE_FOOTPRINT_SOLID)) != 0 && !gate_on(m, n)) continue;
            m.search_stamp[n] = s;
            m.search_distance[n] = dd + 1;
            queue_tile[tail] = n;
            queue_x[tail] = static_cast<int16_t>(cx + DIRECTION_STEPS[d].dx);
            queue_y[tail] = static_cast<int16_t>(cy + DIRECTION_STEPS[d].dy);
            if (++tail == MAP_TILES) tail = 0;
        }
        if (++head == MAP_TILES) head = 0;
    }
    queue_head = head;
    queue_tail = tail;
    return found;
}

// Walks from the target back to the start down the flood's distances, then reverses the steps. It
// appends to path_steps, so the caller sets that to 0 first. Failure leaves path_steps at 0.
void TileSearcher::trace_path(int32_t fx, int32_t fy, int32_t tx, int32_t ty, int32_t mode) {
    WorldMap& m = g_world_map;
    wall_steps = 0;
    const int32_t start = tile_at(fx, fy);
    int32_t cur = tile_at(tx, ty);
    if (start < 0 || cur < 0) {
        path_steps = 0;
        return;
    }
    // The target's stamp selects the flood to follow; neighbours with another stamp are treated as
    // unvisited.
    const int16_t s = m.search_stamp[cur];
    if (cur == start) return;
    int32_t cy = ty;
    while (true) {
        int32_t h = m.search_distance[cur];
        int32_t best = -1, best_tile = -1;
        const uint32_t f = m.tile_flags[cur];
        const int32_t hc = standing_height(m, cur);
        for (int32_t d = 0; d < 8; ++d) {
            const int32_t n = WorldMap::checked_neighbour(cur, cy, d);
            if (n < 0) continue;
            bool allowed = true;
            // The mask is tested from the current tile towards its predecessor, against the
            // walking direction, so a step open only one way fails here.
            if (mode == TRACE_STEP_MASK) {
                allowed = (m.step_mask[cur] & bit(d)) != 0;
            } else if (mode == TRACE_MOAT) {
                allowed = (m.step_mask[cur] & bit(d)) != 0;
                if (!allowed) {
                    const uint32_t fn = m.tile_flags[n];
                    if ((f & TILE_MOAT) != 0)
                        allowed =
                            (fn & (IMPASSABLE_MASK & ~TILE_MOAT)) == 0 && std::abs(standing_height(m, n) - hc) <= 16;
                    else allowed = (fn & TILE_MOAT) != 0;
                }
            }
            if (!allowed || m.search_stamp[n] != s) continue;
            const int32_t dn = m.search_distance[n];
            // Lowering h with each match favours the biggest drop. At distance 9, a neighbour at 8
            // is taken and then replaced by one at 7, while an 8 found after a 7 is ignored. Equal
            // distances keep the first direction.
            if (dn >= h - 2 && dn <= h - 1) {
                best = d;
                best_tile = n;
                h = dn;
            }
        }
        if (best < 0) {
            // The flood came over a step that cannot be walked back.
            ++oneways;
            path_steps = 0;
            refresh_all_tiles();
            relabel_regions(RELABEL_NOW);
            register_all_building_footprints();
            mirror_step_bits(cur, cy);
            return;
        }
        // A route longer than the path buffer is no route.
        if (path_buffer == nullptr || path_steps >= path_capacity) {
            path_steps = 0;
            return;
        }
        // Counts the tiles stepped back onto, so the start is included and the target is not.
        if ((m.tile_flags[best_tile] & (TILE_WALL | TILE_FOOTPRINT_SOLID)) != 0 && !gate_on(m, best_tile)) ++wall_steps;
        // best points back towards the start, while the walker goes the opposite way: 1 (NE) is
        // stored as 5 (SW), and 6 (W) as 2 (E).
        write_step((best + 4) & 7);
        cur = best_tile;
        cy += DIRECTION_STEPS[best].dy;
        if (cur == start) break;
    }
    reverse_path_buffer();
}

// Floods around the start without a target, then strolls to tiles of rising distance until none is
// left. With round_trip it then follows falling distances back towards the start. A nonzero
// distinct demands a strict change of distance at each step.
int32_t TileSearcher::build_wander_path(int32_t kind, int32_t round_trip, int32_t distinct) {
    WorldMap& m = g_world_map;
    path_steps = 0;
    const int32_t start = tile_at(from_x, from_y);
    if (start < 0 || m.region_id[start] <= 0) return 0;
    static constexpr int32_t LIMITS[4] = {80, 200, 500, 1000};
    const int32_t limit = kind >= 0 && kind < 4 ? LIMITS[kind] : 2000;
    flood_avoiding_units(from_x, from_y, -1, -1, limit, FLOOD_FRESH);
    const int16_t s = m.search_stamp[start];
    // Only a local copy is rotated, so the shared random table is not advanced here.
    auto r = static_cast<uint16_t>(g_random_table.value_a);

    bool out = true;
    int32_t f = 1, g = -1;
    int32_t cur = start, cy = from_y;
    while (true) {
        int32_t best = f, winner = -1, winner_tile = -1, winner_level = 0;
        for (int32_t d = 0; d < 8; ++d) {
            const int32_t n = WorldMap::checked_neighbour(cur, cy, d);
            if (n < 0 || m.search_stamp[n] != s) continue;
            const int32_t cell = m.search_distance[n];
            const int32_t u = cell & SEARCH_DISTANCE_MASK;
            // A value from 0 to 7 that varies by tile and by turn. With f = 5, a neighbour at 6
            // with mix 3 scores 9 and beats one at 7 with mix 0, so the route meanders.
            const int32_t mix = (m.tile_random[n] & 7) ^ (r & 7);
            if (out) {
                if ((cell & SEARCH_MARK_OUT) != 0) continue;
                if (distinct != 0 ? u <= f : u < f) continue;
                const int32_t w = u + mix;
                // Keeping the last direction earns one point in the comparison only; best stores
                // the plain score. With f = 5, a score of 5 wins only straight ahead, as 5 + 1 >
                // 5.
                if (w + (d == g ? 1 : 0) > best) {
                    best = w;
                    winner = d, winner_tile = n, winner_level = u;
                }
            } else {
                if ((cell & SEARCH_MARK_IN) != 0) continue;
                if (distinct != 0 ? u >= f : u > f) continue;
                const int32_t w = u - mix;
                if (w - (d == g ? 1 : 0) < best) {
                    best = w;
                    winner = d, winner_tile = n, winner_level = u;
                }
            }
            r = static_cast<uint16_t>((r >> 1) | (r << 15));
        }
        // The mark shares the cell with the distance, hence the masking above. Each tile is left
        // at most once per leg, which guarantees an end even when equal distances are allowed.
        // Separate marks let the way back reuse outward tiles.
        m.search_distance[cur] |= out ? SEARCH_MARK_OUT : SEARCH_MARK_IN;
        if (winner < 0) {
            // A dead end on the way out turns the walk round on the same tile; a dead end on the
            // way back ends the route there, possibly short of the start.
            if (out && round_trip != 0) {
                out = false;
                continue;
            }
            break;
        }
        // A route longer than the path buffer is no route.
        if (path_buffer == nullptr || path_steps >= path_capacity) {
            path_steps = 0;
            return 0;
        }
        write_step(winner);
        cur = winner_tile;
        cy += DIRECTION_STEPS[winner].dy;
        f = winner_level;
        g = winner;
        // Only the start has distance 1, since every step adds at least 1, so the round trip is
        // complete.
        if (!out && f == 1) break;
    }
    return path_steps;
}

}  // namespace vk
