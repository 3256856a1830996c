/*
 * Decides where units can walk on the world map and runs the breadth-first floods over it. Flags,
 * heights and buildings are turned into one step mask per tile, gates and doors then patch single
 * bits of those masks, and region numbering floods along the masks to group tiles that connect.
 * The floods share the queue arrays here and the stamp and distance layers of the world map, so
 * each one overwrites what the last left behind. The edit floods also widen the changed-row window
 * and raise the pass requests.
 */
#include "world/tile_searcher.h"

#include "world/spaced_spots.h"

#include "buildings/game_tick.h"
#include "buildings/structures.h"
#include "military/tribe_table.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "world/terrain_brushes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vk {

// The shared instance; next_spaced_queue_tile reads its queue directly, so the queue has to hold
// the intended flood when that function is called.
TileSearcher g_tile_searcher;

namespace {

// The step mask bit of direction d, which must be 0 to 7: direction 0 gives 1, direction 3 gives
// 8, direction 7 gives 128.
constexpr uint8_t bit(int32_t d) { return static_cast<uint8_t>(1u << d); }

// What a unit leaving a tile stands on, as far as the step rules care. None covers ladders and
// light walls, which get no special right to step onto buildings.
enum class TileClass { None, SolidLow, SolidHigh, Ground, Stairs, Wall };

bool is_solid(TileClass c) { return c == TileClass::SolidLow || c == TileClass::SolidHigh; }

// Null where structure_at finds no building; callers test for that before they read the type.
const Structure* building_on(const WorldMap& m, int32_t t) { return structure_at(m.building_id[t]); }

// The eight neighbours of a tile of row y in direction order, each as
// `neighbour_of` gives it (-1 where there is none), with the ring test made
// once for the eight (the floods of whole areas take most of a map's
// rebuild).
void neighbours_of(const WorldMap& m, int32_t t, int32_t y, int32_t (&out)[8]) {
    // Away from the outer rings all eight neighbours exist, so the row's offsets can be added
    // unchecked. On the rings a neighbour may be missing, and the checked lookup gives -1 for it.
    if (!on_outer_rings(t, y)) {
        const int32_t* off = m.neighbour_offsets[y];
        for (int32_t d = 0; d < 8; ++d) out[d] = t + off[d];
    } else {
        for (int32_t d = 0; d < 8; ++d) out[d] = WorldMap::checked_neighbour(t, y, d);
    }
}

// The order in which the dirty-mark flood enters the tiles around its start
// when no border bit and no map edge stands in its way: by distance, and
// within a distance in the order the flood's direction steps reach them. A
// flood of radius r enters the (2r + 1)^2 tiles nearest the start in this
// order and marks the first (2r - 1)^2 of them.
constexpr int32_t OPEN_FLOOD_RADIUS = 12;
// The whole square at the largest radius: 25 by 25, or 625 tiles.
constexpr int32_t OPEN_FLOOD_CELLS = (2 * OPEN_FLOOD_RADIUS + 1) * (2 * OPEN_FLOOD_RADIUS + 1);

// Offsets from the start tile in flood order; they stay within -12 to 12, so a byte holds each.
struct OpenFloodOrder {
    int8_t dx[OPEN_FLOOD_CELLS];
    int8_t dy[OPEN_FLOOD_CELLS];
};

// Built on the first call by running the same breadth-first walk on an empty square, with the same
// direction steps as the real flood. If the flood's step order changes, this has to follow, or the
// queue written from the table would differ from the walked one.
const OpenFloodOrder& open_flood_order() {
    static const OpenFloodOrder order = [] {
        OpenFloodOrder o{};
        constexpr int32_t SIDE = 2 * OPEN_FLOOD_RADIUS + 1;
        bool taken[SIDE][SIDE] = {};
        // Entry 0 is the start itself; its offsets are already zero from the initializer, so it
        // only needs to be marked as taken.
        taken[OPEN_FLOOD_RADIUS][OPEN_FLOOD_RADIUS] = true;
        int32_t tail = 1;
        // The arrays serve as their own queue: head reads entries while tail appends, until all
        // 625 cells are taken.
        for (int32_t head = 0; head < tail; ++head) {
            for (int32_t d = 0; d < 8; ++d) {
                const int32_t nx = o.dx[head] + DIRECTION_STEPS[d].dx, ny = o.dy[head] + DIRECTION_STEPS[d].dy;
                if (std::abs(nx) > OPEN_FLOOD_RADIUS || std::abs(ny) > OPEN_FLOOD_RADIUS) continue;
                bool& t = taken[ny + OPEN_FLOOD_RADIUS][nx + OPEN_FLOOD_RADIUS];
                if (t) continue;
                t = true;
                o.dx[tail] = static_cast<int8_t>(nx);
                o.dy[tail] = static_cast<int8_t>(ny);
                ++tail;
            }
        }
        return o;
    }();
    return order;
}

}  // namespace

TileSearcher::TileSearcher() {
    // Cleared stamp layers hold 0, so a live stamp starts at 1 and never equals an unvisited tile.
    stamp = 1;
    from_x = from_y = to_x = to_y = 0;
    result_x = result_y = 0;
    // The map starts with every tile owed a visit.
    changed_rows[0] = 0;
    changed_rows[1] = 400;
    for (int32_t i = 0; i < 3; ++i) result_a[i] = result_b[i] = result_c[i] = threat[i] = 0;
    regions_stale = 0;
    relabel_countdown = RELABEL_INTERVAL;
    relabel_tick = 0;
    relabel_count = 0;
    oneways = 0;
    last_path_straight = 0;
    ignore_units = 0;
    moat_walk = 0;
    wall_steps = 0;
    castle_gain = 0;
    spreads = 0;
    mini_spreads = 0;
    easy_paths = 0;
    hard_paths = 0;
    route_needs_ladder = 0;
    likely_tests = 0;
    gatehouse_tests = 0;
    region_count = 0;
    active_links = 0;
    max_link_users = 0;
    std::memset(region_sizes, 0, sizeof(region_sizes));
    std::memset(links, 0, sizeof(links));
    std::memset(attack_spots, 0, sizeof(attack_spots));
    current_link = 0;
    two_away_x = two_away_y = 0;
    flood_distance = 0;
    queue_head = queue_head_2 = queue_tail = queue_tail_2 = 0;
    flood_visits = 0;
    path_buffer = nullptr;
    path_steps = 0;
    path_capacity = 0;
    std::memset(queue_tile, 0, sizeof(queue_tile));
    std::memset(queue_y, 0, sizeof(queue_y));
    std::memset(queue_x, 0, sizeof(queue_x));
}

// Resets the counters and region data but leaves the stamp and the changed-row window alone. The
// map's stamp layer is not cleared here, so restarting the stamp would let marks of old floods
// pass for new ones.
void TileSearcher::reset_search_state() {
    clear_region_links();
    regions_stale = 0;
    relabel_countdown = RELABEL_INTERVAL;
    relabel_tick = 0;
    region_count = 0;
    max_link_users = 0;
    std::memset(region_sizes, 0, sizeof(region_sizes));
    std::memset(attack_spots, 0, sizeof(attack_spots));
    relabel_count = oneways = last_path_straight = 0;
    ignore_units = moat_walk = wall_steps = castle_gain = 0;
    spreads = mini_spreads = easy_paths = hard_paths = 0;
    route_needs_ladder = likely_tests = gatehouse_tests = 0;
    current_link = 0;
}

// Gives a flood a fresh visited mark, so the layer need not be cleared before each one. When the
// counter passes its limit the whole layer is wiped and counting restarts at 1; without the wipe,
// old marks would match again. Stamps are stored as 16-bit values, which the limit has to respect.
int32_t TileSearcher::new_stamp() {
    if (++stamp > STAMP_LIMIT) {
        stamp = 1;
        std::memset(g_world_map.search_stamp, 0, sizeof(g_world_map.search_stamp));
    }
    return stamp;
}

// Zero means no region, no steps and not visited. As the region numbers go too, relabel_regions
// will not take its shortcut on a map that had any.
void TileSearcher::clear_search_layers() {
    WorldMap& m = g_world_map;
    std::memset(m.region_id, 0, sizeof(m.region_id));
    std::memset(m.step_mask, 0, sizeof(m.step_mask));
    std::memset(m.search_distance, 0, sizeof(m.search_distance));
    std::memset(m.search_stamp, 0, sizeof(m.search_stamp));
}

// An index outside the queue gives 0, which is also a valid tile index, so callers cannot tell the
// two apart.
int32_t TileSearcher::search_queue_tile(int32_t i) const {
    if (i < 0 || i >= MAP_TILES) return 0;
    return queue_tile[i];
}

// Answers whether a unit may step from a tile in direction d. Mode 0 follows the step mask, with
// fire and moat rules on top; mode 1 ignores the mask and refuses only border and water tiles;
// other modes accept an existing neighbour. In mode 0 the call can change the unit's fire fields,
// so it is not a pure query.
int32_t TileSearcher::can_step(int32_t chimp, int32_t tile, int32_t y, int32_t d, int32_t mode, int32_t moat_ok) {
    WorldMap& m = g_world_map;
    if (tile < 0 || tile >= MAP_TILES || d < 0 || d > 7) return 0;
    const int32_t n = neighbour_of(m, tile, y, d);
    if (n < 0) return 0;
    if (mode == 0) {
        if ((m.step_mask[tile] & bit(d)) != 0) {
            Chimp* c = chimp_at(chimp);
            const bool fires = g_missile_table.fire_count != 0;
            // A unit halts once at the edge of a fire: the first refusal sets fire_seen and a hold
            // of 5, and with fire_seen set the same step is allowed later. A unit already standing
            // in fire is not stopped, so it can get out.
            if (c != nullptr && fires && c->fire_seen == 0) {
                const Missile* ahead = missile_at(m.missile_list_head[n]);
                const Missile* here = missile_at(m.missile_list_head[tile]);
                const bool fire_ahead = ahead != nullptr && ahead->kind == MISSILE_KIND_FIRE;
                const bool fire_here = here != nullptr && here->kind == MISSILE_KIND_FIRE;
                if (fire_ahead && !fire_here) {
                    ++c->fire_stops;
                    c->walk_hold = 5;
                    c->fire_seen = 1;
                    return 0;
                }
            }
            // The stop count is cleared once no fire burns or the unit has already seen one; until
            // then it survives steps that meet no fire.
            if (c != nullptr && (!fires || c->fire_seen != 0)) c->fire_stops = 0;
            return 1;
        }
        // With no mask bit, only moat walking can still allow the step: onto a moat tile from
        // anywhere, or off a moat tile onto one that is neither impassable nor a wall.
        if (moat_ok == 0) return 0;
        const uint32_t fn = m.tile_flags[n];
        if ((fn & TILE_MOAT) != 0) return 1;
        if ((m.tile_flags[tile] & TILE_MOAT) != 0 && (fn & (IMPASSABLE_MASK | TILE_WALL)) == 0) return 1;
        return 0;
    }
    if (mode == 1) return (m.tile_flags[n] & (TILE_BORDER_MASK | TILE_WATER)) == 0 ? 1 : 0;
    return 1;
}

namespace {
// The flags that give a tile, or its neighbour, more than plain ground's
// step rule in compute_step_mask.
constexpr uint32_t STEP_RULE_FLAGS = TILE_BORDER_MASK | IMPASSABLE_MASK | TILE_LADDER | TILE_FOOTPRINT_SOLID |
                                     TILE_FOOTPRINT_OPEN | TILE_WALL_FIXED | TILE_FORD | TILE_STAIRS |
                                     TILE_WALL_CORNER | TILE_WALL_LIGHT | TILE_WALL;
}  // namespace

// Rebuilds the tile's mask from the terrain and buildings around it, bit d meaning that a unit may
// leave in direction d. Returns 1 when the tile belongs to a gate or upper keep, because the
// rebuild wipes door bits that other functions set there; refresh_tile passes this on as a relink
// request.
int32_t TileSearcher::compute_step_mask(int32_t y, int32_t t) {
    WorldMap& m = g_world_map;
    const uint32_t f = m.tile_flags[t];
    const Structure* own = building_on(m, t);
    const int32_t result = own != nullptr && (is_gate_type(own->type) || is_upper_keep_type(own->type)) ? 1 : 0;
    // Cleared before the early returns, so a tile that cannot be left ends with an empty mask and
    // not a stale one.
    m.step_mask[t] = 0;
    // A ring tile is never left on foot; the tiles of the full map's outer
    // rings are not, whatever their flags, so no mask leads off the map.
    if ((f & TILE_BORDER_MASK) != 0 || on_outer_rings(t, y)) return result;

    // A unit on a solid building stands on its top, so that height is added. The neighbours'
    // heights below stay ground heights, which is why steps between buildings, walls and ground
    // need rules of their own.
    int32_t h = m.height[t];
    if ((f & TILE_FOOTPRINT_SOLID) != 0) h += structure_top_height(m.building_id[t]);
    // Both ends count: from height 40, neighbours from 24 to 56 can be reached.
    const int32_t low = h - 16, high = h + 16;
    auto in_window = [low, high](int32_t v) { return v >= low && v <= high; };

    // Plain ground on the tile and all round it (most of any map): a step is
    // a neighbour's height within the window, and no corner is shut.
    int32_t nb[8];
    // Collects the flags of the tile and its eight neighbours, so a single test decides whether
    // the short path applies.
    uint32_t around = f;
    for (int32_t d = 0; d < 8; ++d) {
        nb[d] = t + m.neighbour_offsets[y][d];
        around |= m.tile_flags[nb[d]];
    }
    if ((around & STEP_RULE_FLAGS) == 0) {
        uint8_t mask = 0;
        for (int32_t d = 0; d < 8; ++d)
            if (in_window(m.height[nb[d]])) mask |= bit(d);
        m.step_mask[t] = mask;
        return result;
    }

    // The order of these tests matters, since a tile can carry several of the flags. Stairs win
    // over the wall they are part of, and a fixed wall or ford counts as ground before the
    // impassable test could reject it. Corner pieces and remaining impassable tiles return with
    // the empty mask.
    TileClass cls;
    if ((f & TILE_LADDER) != 0) cls = TileClass::None;
    else if ((f & TILE_FOOTPRINT_SOLID) != 0)
        cls = own != nullptr && (own->type == BUILDING_TOWER_1 || own->type == BUILDING_GATE_WOOD)
                  ? TileClass::SolidLow
                  : TileClass::SolidHigh;
    else if ((f & (TILE_WALL_FIXED | TILE_FORD)) != 0) cls = TileClass::Ground;
    else if ((f & TILE_STAIRS) != 0) cls = TileClass::Stairs;
    else if ((f & TILE_WALL_CORNER) != 0) return result;
    else if ((f & TILE_WALL_LIGHT) != 0) cls = TileClass::None;
    else if ((f & TILE_WALL) != 0) cls = TileClass::Wall;
    else if ((f & IMPASSABLE_MASK) != 0) return result;
    else cls = TileClass::Ground;
    // Can be true together with the Stairs class: such stairs are the only ones that may lead onto
    // a solid building.
    const bool marked = (f & TILE_WALL_LIGHT) != 0;

    // Blocked notes sides taken by a wall, building or border. It refuses nothing by itself; the
    // corner rule uses it later, together with the finished mask.
    uint8_t mask = 0, blocked = 0;
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t n = nb[d];
        const uint32_t fn = m.tile_flags[n];
        const int32_t hn = m.height[n];
        bool test;
        // First decides whether the neighbour can be considered at all. Ford comes first so that
        // it stays passable even if the tile also carries an impassable flag; stairs come before
        // the wall tests for the same reason, and refuse only tall buildings.
        if ((fn & TILE_FORD) != 0) {
            test = true;
        } else if ((fn & TILE_STAIRS) != 0) {
            test = cls != TileClass::SolidHigh;
        } else if ((fn & TILE_WALL_FIXED) != 0) {
            // Fixed wall tiles take steps from ground and walls but not from building tops, and
            // not when they are an open footprint cell that has a building number.
            test = !is_solid(cls) && !((fn & TILE_FOOTPRINT_OPEN) != 0 && m.building_id[n] != 0);
        } else if ((fn & TILE_FOOTPRINT_OPEN) != 0) {
            // An open footprint cell cannot be entered here. Only building types with a path
            // penalty count as a blocked side, so the others never cut a diagonal.
            const Structure* b = building_on(m, n);
            if (b != nullptr && type_has_path_penalty(b->type)) blocked |= bit(d);
            test = false;
        } else if ((fn & (TILE_FOOTPRINT_SOLID | TILE_WALL_LIGHT)) != 0) {
            blocked |= bit(d);
            test = true;
        } else if ((fn & TILE_WALL_CORNER) != 0) {
            blocked |= bit(d);
            test = false;
        } else if ((fn & TILE_WALL) != 0) {
            blocked |= bit(d);
            test = true;
        } else if ((fn & TILE_BORDER_MASK) != 0) {
            blocked |= bit(d);
            test = false;
        } else {
            test = (fn & IMPASSABLE_MASK) == 0;
        }
        if (!test) continue;

        bool step;
        // Onto a solid building: from another building at any height difference, from a wall with
        // damage up to 20, or from marked stairs if the neighbour's ground plus 66 is in the
        // window. Stairs at height 60 accept 44 to 76, so ground 0 passes as 66 while ground 12
        // fails as 78. Plain ground never gets up this way.
        if ((fn & TILE_FOOTPRINT_SOLID) != 0)
            step = is_solid(cls) || (cls == TileClass::Wall && m.wall_damage[t] <= 20) ||
                   (cls == TileClass::Stairs && marked && in_window(hn + 66));
        else if ((fn & TILE_WALL) != 0 && cls == TileClass::SolidHigh) step = m.wall_damage[n] <= 20;
        else if ((fn & TILE_WALL_LIGHT) != 0 && (fn & TILE_STAIRS) == 0 && cls == TileClass::SolidLow) step = false;
        else if ((fn & TILE_WALL) != 0 && (fn & TILE_STAIRS) == 0 && cls == TileClass::SolidLow) step = true;
        else if ((fn & TILE_WALL_LIGHT) != 0) step = (fn & TILE_STAIRS) != 0 && in_window(hn);
        else step = in_window(hn);
        // Where a wall or building rule decided, height may not have been looked at; the remaining
        // cases use the window.
        if (step) mask |= bit(d);
    }

    // Corners: no diagonal step past two blocked sides.
    if (cls == TileClass::Ground) {
        // A side is shut when it is taken and also cannot be stepped onto; a wall low enough to
        // climb does not cut corners.
        auto shut = [&](int32_t d) { return (blocked & bit(d)) != 0 && (mask & bit(d)) == 0; };
        // With north (0) and east (2) shut, the north-east step (1) is removed, so a unit cannot
        // slip between two touching walls. North with west removes 7, and south with east or west
        // removes 3 or 5.
        if (shut(0)) {
            if (shut(2)) mask &= static_cast<uint8_t>(~bit(1));
            if (shut(6)) mask &= static_cast<uint8_t>(~bit(7));
        }
        if (shut(4)) {
            if (shut(2)) mask &= static_cast<uint8_t>(~bit(3));
            if (shut(6)) mask &= static_cast<uint8_t>(~bit(5));
        }
    } else {
        // From walls, stairs and building tops the rule differs: it looks at the neighbours' flags
        // and not at the mask, and stairs do not count as raised.
        auto raised = [&](int32_t d) {
            const uint32_t fn = m.tile_flags[nb[d]];
            return (fn & (TILE_WALL | TILE_FOOTPRINT_SOLID)) != 0 && (fn & TILE_STAIRS) == 0;
        };
        auto open_corner = [&](int32_t d) {
            return (m.tile_flags[nb[d]] & (TILE_WALL | TILE_FOOTPRINT_SOLID | TILE_WALL_FIXED)) == 0;
        };
        // Diagonal d between the straight directions a and b.
        const int32_t corners[4][3] = {{1, 0, 2}, {7, 0, 6}, {3, 4, 2}, {5, 4, 6}};
        // A diagonal from the top down to open ground is dropped when both sides next to it are
        // raised. Diagonals to another wall or building stay, so walking along a wall line still
        // works.
        for (const auto& c : corners)
            if (raised(c[1]) && raised(c[2]) && open_corner(c[0])) mask &= static_cast<uint8_t>(~bit(c[0]));
    }
    m.step_mask[t] = mask;
    return result;
}

// A mask depends on the flags and heights of the neighbours too, so a change to one tile means
// rebuilding nine masks. If one of them belongs to a gate or upper keep, the relink flag is
// raised.
void TileSearcher::refresh_tile(int32_t y, int32_t tile) {
    WorldMap& m = g_world_map;
    if (tile < 0 || tile >= MAP_TILES) return;
    compute_step_mask(y, tile);
    int32_t relink = 0;
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t n = neighbour_of(m, tile, y, d);
        if (n < 0) continue;
        // The neighbour may lie in the row above or below, and the offsets depend on the row, so
        // its own row has to be passed.
        relink |= compute_step_mask(y + DIRECTION_STEPS[d].dy, n);
    }
    if (relink != 0) g_structure_table.relink_flag = 1;
}

// The results are dropped, so this raises no relink request, although it wipes door bits just as
// refresh_tile does.
void TileSearcher::refresh_all_tiles() {
    for (int32_t t = 0; t < MAP_TILES; ++t) compute_step_mask(TILE_ROW[static_cast<size_t>(t)], t);
}

// Makes the steps back onto this tile agree with the steps out of it: a neighbour gets or loses
// its reverse bit as this tile has or lacks the forward one. Border and impassable neighbours keep
// their masks.
void TileSearcher::mirror_step_bits(int32_t tile, int32_t y) {
    WorldMap& m = g_world_map;
    if (tile < 0 || tile >= MAP_TILES) return;
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t n = neighbour_of(m, tile, y, d);
        if (n < 0 || (m.tile_flags[n] & (TILE_BORDER_MASK | IMPASSABLE_MASK)) != 0) continue;
        // The opposite direction is four steps round the circle: 7 (north-west) gives 3
        // (south-east).
        const uint8_t back = bit((d + 4) & 7);
        if ((m.step_mask[tile] & bit(d)) != 0) m.step_mask[n] |= back;
        else m.step_mask[n] &= static_cast<uint8_t>(~back);
    }
}

namespace {

// Sets or clears a door bit pair between two tiles of the map.
void set_door(WorldMap& m, int32_t a, int32_t da, int32_t b, int32_t db, bool open) {
    // Nothing changes if either tile is off the map. Otherwise both bits move together, so a door
    // is not left open in one direction only.
    if (a < 0 || b < 0) return;
    if (open) {
        m.step_mask[a] |= bit(da);
        m.step_mask[b] |= bit(db);
    } else {
        m.step_mask[a] &= static_cast<uint8_t>(~bit(da));
        m.step_mask[b] &= static_cast<uint8_t>(~bit(db));
    }
}

// Sets a step bit from (x, y) in direction d when both tiles exist.
void open_step(WorldMap& m, int32_t x, int32_t y, int32_t d) {
    // Opens one direction only, so a passage usable both ways needs a second call from the far
    // tile.
    const int32_t a = tile_at(x, y);
    const int32_t b = tile_at(x + DIRECTION_STEPS[d].dx, y + DIRECTION_STEPS[d].dy);
    if (a >= 0 && b >= 0) m.step_mask[a] |= bit(d);
}

}  // namespace

// Rewrites the step bits at both mouths of a gate's passage. A mouth opens when the gate is not
// shut, the outside tile is not impassable and the heights differ by at most 16; otherwise its
// bits are cleared. It has to run after the masks of these tiles are rebuilt, since the rebuild
// overwrites them.
void TileSearcher::update_gate_passage(int32_t building) {
    WorldMap& m = g_world_map;
    const Structure* s = structure_at(building);
    if (s == nullptr) return;
    // The half is rounded down, which gives the middle cell of an odd size. A gate of size 5 at x
    // 10, y 20 has its passage on row 22, with cells 10 and 14 as the ends and tiles 9 and 15
    // outside.
    const int32_t x = s->tile_x, y = s->tile_y, size = s->footprint_size, half = size / 2;
    const bool open = s->gate_state != GATE_SHUT;
    if (s->variant == 80) {
        // The passage runs along x on row y + half; the outside tile's
        // current height is compared with the cell's base height.
        const int32_t row = y + half;
        const int32_t west = tile_at(x - 1, row), first = tile_at(x, row);
        const int32_t east = tile_at(x + size, row), last = tile_at(x + size - 1, row);
        auto passes = [&](int32_t out, int32_t cell) {
            return out >= 0 && cell >= 0 && (m.tile_flags[out] & IMPASSABLE_MASK) == 0 &&
                   std::abs(m.height[out] - m.base_height[cell]) <= 16;
        };
        set_door(m, west, 2, first, 6, open && passes(west, first));
        set_door(m, east, 6, last, 2, open && passes(east, last));
    } else {
        // The passage runs along y in column x + half; both sides by base height.
        const int32_t col = x + half;
        const int32_t north = tile_at(col, y - 1), first = tile_at(col, y);
        const int32_t south = tile_at(col, y + size), last = tile_at(col, y + size - 1);
        auto passes = [&](int32_t out, int32_t cell) {
            return out >= 0 && cell >= 0 && (m.tile_flags[out] & IMPASSABLE_MASK) == 0 &&
                   std::abs(m.base_height[out] - m.base_height[cell]) <= 16;
        };
        set_door(m, north, 4, first, 0, open && passes(north, first));
        set_door(m, south, 0, last, 4, open && passes(south, last));
    }
}

// Joins the middle cell of the building's bottom row with the tile south of it, both ways. A size
// 7 building at x 10, y 20 links column 13 between rows 26 and 27. Bits are only added, without a
// look at height or flags.
void TileSearcher::open_door_pair(int32_t building) {
    WorldMap& m = g_world_map;
    const Structure* s = structure_at(building);
    if (s == nullptr) return;
    const int32_t col = s->tile_x + s->footprint_size / 2;
    const int32_t row = s->tile_y + s->footprint_size - 1;
    open_step(m, col, row, 4);
    open_step(m, col, row + 1, 0);
}

// Adds step bits through the tower's footprint by position alone, ignoring heights and flags. The
// column x + 1 is linked in both directions from y - 1 to y + 2. Tiles off the map are skipped,
// and a later compute_step_mask on one of these tiles removes the bits again.
void TileSearcher::open_siege_tower_passage(int32_t building) {
    WorldMap& m = g_world_map;
    const Structure* s = structure_at(building);
    if (s == nullptr) return;
    const int32_t x = s->tile_x, y = s->tile_y;
    open_step(m, x + 1, y - 1, 4);
    open_step(m, x + 1, y, 0), open_step(m, x + 1, y, 4);
    open_step(m, x + 1, y + 1, 0), open_step(m, x + 1, y + 1, 4);
    open_step(m, x + 1, y + 2, 0);
    open_step(m, x - 1, y + 1, 2);
    open_step(m, x, y + 1, 2), open_step(m, x, y + 1, 6);
    open_step(m, x + 2, y + 1, 2), open_step(m, x + 2, y + 1, 6);
    open_step(m, x + 3, y + 1, 6);
}

namespace {

// The last region numbering: its inputs (each tile's step mask with the
// gates shut, whether the tile is impassable, the neighbour offsets) and
// its results. The same on every machine: a numbering is a function of
// these inputs.
struct RegionNumbering {
    // False until the first keep, so the empty arrays are never taken for a real numbering.
    bool valid = false;
    uint8_t step_mask[MAP_TILES];
    uint8_t impassable[MAP_TILES];
    int32_t neighbour_offsets[MAP_ROWS][8];
    int16_t region_id[MAP_TILES];
    int32_t region_sizes[REGION_LIMIT];
    int32_t region_count = 0;

    // Reduced to 0 or 1, so that changes in other flags do not count as a difference.
    static uint8_t impassable_of(uint32_t flags) { return static_cast<uint8_t>((flags & IMPASSABLE_MASK) != 0); }

    bool same_input(const WorldMap& m) const {
        if (std::memcmp(step_mask, m.step_mask, sizeof step_mask) != 0 ||
            std::memcmp(neighbour_offsets, m.neighbour_offsets, sizeof neighbour_offsets) != 0)
            return false;
        // The impassable marks compared a row's worth at a time.
        for (int32_t run = 0; run < MAP_TILES; run += 400) {
            // Differences are gathered over 400 tiles and tested once, which avoids a branch per
            // tile yet still stops early on a changed map.
            uint32_t differ = 0;
            for (int32_t t = run; t < run + 400; ++t) differ |= impassable[t] ^ impassable_of(m.tile_flags[t]);
            if (differ != 0) return false;
        }
        return true;
    }

    // Has to be called while the gates are still locked: same_input compares against masks taken
    // in that state, and masks with open gates would not match.
    void keep(const WorldMap& m, const int32_t* sizes, int32_t count) {
        std::memcpy(step_mask, m.step_mask, sizeof step_mask);
        std::memcpy(neighbour_offsets, m.neighbour_offsets, sizeof neighbour_offsets);
        for (int32_t t = 0; t < MAP_TILES; ++t) impassable[t] = impassable_of(m.tile_flags[t]);
        std::memcpy(region_id, m.region_id, sizeof region_id);
        std::memcpy(region_sizes, sizes, sizeof region_sizes);
        region_count = count;
        valid = true;
    }
};
// The comparison above reads 400 tiles per run without a bounds test, so a remainder would run
// past the arrays.
static_assert(MAP_TILES % 400 == 0);

// Static because the record holds several values for each map tile and has to outlive the call.
RegionNumbering& last_region_numbering() {
    static RegionNumbering numbering;
    return numbering;
}

}  // namespace

// Numbers the connected areas of the map, either at once or when the countdown runs out and the
// regions are marked stale. Returns 1 when the numbers have been brought up to date and 0 when
// nothing was due.
int32_t TileSearcher::relabel_regions(RelabelWhen when) {
    WorldMap& m = g_world_map;
    if (when == RELABEL_NOW) {
        regions_stale = 1;
        // The timed check starts over, so it does not come due shortly after a forced numbering.
        relabel_countdown = RELABEL_INTERVAL;
        relabel_tick = tick_counter;
    } else {
        // The map upkeep calls this on every tick, paused or not; the count
        // moves once per simulation tick, so every machine checks at the
        // same tick whatever its frames, screens and pauses did.
        if (tick_counter == relabel_tick) return 0;
        relabel_tick = tick_counter;
        if (--relabel_countdown > 0) return 0;
        relabel_countdown = RELABEL_INTERVAL;
        if (regions_stale == 0) return 0;
    }
    regions_stale = 0;
    ++relabel_count;

    // The masks must show shut gates both for the comparison and for the flood. Each way out below
    // has to unlock them again.
    lock_all_gates(1);
    // The numbering is a function of the step masks (with the gates shut),
    // the impassable tiles and the neighbour offsets alone: when those and
    // the numbers on the map are still the last numbering's, its region
    // sizes and count are put back instead of numbering again (a load
    // numbers the same map three times).
    RegionNumbering& last = last_region_numbering();
    // The numbers on the map are compared as well, because they can be cleared or replaced while
    // the inputs stay the same; restoring only sizes and count would then be wrong.
    if (last.valid && last.same_input(m) && std::memcmp(last.region_id, m.region_id, sizeof(m.region_id)) == 0) {
        std::memcpy(region_sizes, last.region_sizes, sizeof(region_sizes));
        region_count = last.region_count;
        lock_all_gates(0);
        return 1;
    }
    region_count = 0;
    std::memset(m.region_id, 0, sizeof(m.region_id));
    std::memset(region_sizes, 0, sizeof(region_sizes));
    // Order in which a tile's steps are followed: W, E, NW, N, NE, SW, S, SE.
    static constexpr int32_t ORDER[8] = {6, 2, 7, 0, 1, 5, 4, 3};
    // Numbering starts at 1, since 0 marks a tile without a region. It stops at REGION_LIMIT, and
    // tiles not reached by then keep 0.
    int32_t j = 1;
    for (int32_t t = 0; t < MAP_TILES && j < REGION_LIMIT; ++t) {
        // An impassable tile starts no region, but the flood below can still number one if a step
        // bit leads onto it, as with passable building cells.
        if (m.region_id[t] != 0 || (m.tile_flags[t] & IMPASSABLE_MASK) != 0) continue;
        const auto region = static_cast<int16_t>(j);
        m.region_id[t] = region;
        queue_tile[0] = t;
        queue_y[0] = TILE_ROW[static_cast<size_t>(t)];
        int32_t head = 0, tail = 1;
        int32_t size = 0;
        while (head < tail) {
            const int32_t c = queue_tile[head];
            const int32_t cy = queue_y[head];
            ++head;
            ++size;
            const uint8_t mask = m.step_mask[c];
            if (mask == 0) continue;
            const int32_t* off = m.neighbour_offsets[cy];
            // The order affects only the sequence in the queue, not which tiles join the region.
            for (int32_t d : ORDER) {
                if ((mask & bit(d)) == 0) continue;
                // No bounds test is needed, because compute_step_mask gives the outer rings empty
                // masks and the door functions set bits only towards tiles that exist.
                const int32_t n = c + off[d];
                if (m.region_id[n] != 0) continue;
                // Numbered when queued and not when read, so a tile enters the queue once per
                // numbering and the queue needs no wrap here.
                m.region_id[n] = region;
                queue_tile[tail] = n;
                queue_y[tail] = static_cast<int16_t>(cy + DIRECTION_STEPS[d].dy);
                ++tail;
            }
        }
        region_sizes[j] = size;
        ++j;
    }
    // One past the highest number used: three regions leave a count of 4.
    region_count = j;
    last.keep(m, region_sizes, region_count);
    lock_all_gates(0);
    return 1;
}

namespace {

// The dirty marks of a flood that meets no border bit and no map edge within
// its radius, written without the flood's walk; 0 (nothing written) where it
// would meet one or the radius is past the table.
int32_t mark_open_ground_around(TileSearcher& searcher, int32_t radius, int32_t x, int32_t y) {
    if (radius < 0 || radius > OPEN_FLOOD_RADIUS) return 0;
    WorldMap& m = g_world_map;
    const OpenFloodOrder& order = open_flood_order();
    // Radius 3 enters 49 tiles, and the 25 within two steps of the start get the dirty mark.
    const int32_t cells = (2 * radius + 1) * (2 * radius + 1);
    // Every row of the square around the start holds its whole width, and
    // no tile of it but the start carries a border bit.
    if (y - radius < 0 || y + radius >= MAP_ROWS) return 0;
    int32_t base[2 * OPEN_FLOOD_RADIUS + 1];
    for (int32_t dy = -radius; dy <= radius; ++dy) {
        const RowRecord& row = ROW_TABLE[static_cast<size_t>(y + dy)];
        // Rows of the diamond start at different x and differ in length, so both ends of the
        // square are checked against each row.
        if (x - radius < row.first_x || x + radius >= row.first_x + map_row_length(y + dy)) return 0;
        base[dy + radius] = row.base;
        const int32_t centre = row.base + x;
        // The start may carry a border bit, since the walk does not test its own start either.
        for (int32_t dx = -radius; dx <= radius; ++dx)
            if ((m.tile_flags[centre + dx] & TILE_BORDER_MASK) != 0 && (dx != 0 || dy != 0)) return 0;
    }
    // The flood's own writes: every tile entered stamped, with its distance
    // and its queue entry; the marked ones, and the window over them and the
    // first tile past the radius.
    const int16_t s = static_cast<int16_t>(searcher.new_stamp());
    for (int32_t k = 0; k < cells; ++k) {
        const int32_t dx = order.dx[k], dy = order.dy[k];
        const int32_t n = base[dy + radius] + x + dx;
        m.search_stamp[n] = s;
        m.search_distance[n] = 1 + std::max(std::abs(dx), std::abs(dy));
        searcher.queue_tile[k] = n;
        searcher.queue_x[k] = static_cast<int16_t>(x + dx);
        searcher.queue_y[k] = static_cast<int16_t>(y + dy);
    }
    const int32_t marked = radius > 0 ? (2 * radius - 1) * (2 * radius - 1) : 0;
    for (int32_t dy = 1 - radius; dy < radius; ++dy)
        for (int32_t dx = 1 - radius; dx < radius; ++dx) m.dirty_count[base[dy + radius] + x + dx] = 2;
    // The walk widens the window before it notices that a tile is too far. The first tile past the
    // radius therefore counts too, and its row is added here to get the same window.
    const int32_t past = y + order.dy[marked];
    const int32_t reach = radius > 0 ? radius - 1 : 0;
    searcher.changed_rows[0] = std::min({searcher.changed_rows[0], y - reach, past});
    searcher.changed_rows[1] = std::max({searcher.changed_rows[1], y + reach, past});
    return 1;
}

}  // namespace

// Marks the tiles within radius - 1 steps of a spot for the map passes, diagonals counting as one
// step, and widens the changed-row window over them. Open ground goes through the table; near
// borders or map edges the flood is walked. Off the map only the passes are requested.
void TileSearcher::mark_tiles_dirty_around(int32_t radius, int32_t x, int32_t y) {
    WorldMap& m = g_world_map;
    const int32_t start = tile_at(x, y);
    if (start >= 0 && mark_open_ground_around(*this, radius, x, y)) {
        m.pass_requests[0] = m.pass_requests[1] = m.pass_requests[2] = 1;
        return;
    }
    if (start >= 0) {
        const int32_t s = new_stamp();
        queue_tile[0] = start;
        queue_x[0] = static_cast<int16_t>(x);
        queue_y[0] = static_cast<int16_t>(y);
        m.search_distance[start] = 1;
        m.search_stamp[start] = static_cast<int16_t>(s);
        int32_t head = 0, tail = 1;
        while (head != tail) {
            const int32_t t = queue_tile[head];
            const int32_t ty = queue_y[head];
            const int32_t tx = queue_x[head];
            changed_rows[0] = std::min(changed_rows[0], ty);
            changed_rows[1] = std::max(changed_rows[1], ty);
            const int32_t dist = m.search_distance[t];
            // The queue runs in order of distance, so the first tile too far away ends the flood.
            // The start has distance 1: radius 3 marks distances 1 to 3.
            if (dist > radius) break;
            m.dirty_count[t] = 2;
            int32_t around[8];
            neighbours_of(m, t, ty, around);
            for (int32_t d = 0; d < 8; ++d) {
                const int32_t n = around[d];
                // Border tiles are not entered, so the flood cannot cross a ring to the other
                // side.
                if (n < 0 || m.search_stamp[n] == s || (m.tile_flags[n] & TILE_BORDER_MASK) != 0) continue;
                m.search_stamp[n] = static_cast<int16_t>(s);
                m.search_distance[n] = dist + 1;
                queue_tile[tail] = n;
                queue_x[tail] = static_cast<int16_t>(tx + DIRECTION_STEPS[d].dx);
                queue_y[tail] = static_cast<int16_t>(ty + DIRECTION_STEPS[d].dy);
                // The queue is a ring, in which head equal to tail means empty.
                if (++tail == MAP_TILES) tail = 0;
            }
            if (++head == MAP_TILES) head = 0;
        }
    }
    m.pass_requests[0] = m.pass_requests[1] = m.pass_requests[2] = 1;
}

void TileSearcher::set_changed_rows(ChangedRows rows) {
    if (rows == CHANGED_ROWS_ALL) {
        changed_rows[0] = 0;
        changed_rows[1] = 400;
    } else {
        // An inverted window is the empty one: the first marked row, say 57, replaces both ends
        // through the min and max of the floods.
        changed_rows[0] = 1000;
        changed_rows[1] = 0;
    }
}

// The inverted window of 1000 and 0 counts as empty, the full one of 0 and 400 does not.
int32_t TileSearcher::changed_rows_nonempty() const { return changed_rows[0] < changed_rows[1] ? 1 : 0; }

// Applies the raising brush to tiles near the spot that share its region number, so the flood
// stops at the region's edge. It relies on the numbers of the last relabel. Off the map nothing is
// raised, but the passes are still requested.
void TileSearcher::raise_region_area(int32_t x, int32_t y, int32_t radius) {
    WorldMap& m = g_world_map;
    // Farther raises would reach past the tiles the command marks for the
    // passes (and a whole region's fill costs a brush per tile).
    radius = std::min(radius, BRUSH_FILL_MAX_DISTANCE);
    // Here a distance of 0 means not visited, in place of a stamp, so the whole layer has to be
    // cleared first.
    std::memset(m.search_distance, 0, sizeof(m.search_distance));
    const int32_t start = tile_at(x, y);
    if (start >= 0) {
        const int16_t region = m.region_id[start];
        queue_tile[0] = start;
        queue_x[0] = static_cast<int16_t>(x);
        queue_y[0] = static_cast<int16_t>(y);
        m.search_distance[start] = 1;
        int32_t head = 0, tail = 1;
        while (head != tail) {
            const int32_t t = queue_tile[head];
            const int32_t ty = queue_y[head];
            const int32_t tx = queue_x[head];
            const int32_t dist = m.search_distance[t];
            if (dist > radius) break;
            m.brush_raise_lower(t, ty, BRUSH_FILL_SIZE, 1);
            for (int32_t d = 0; d < 8; ++d) {
                const int32_t n = neighbour_of(m, t, ty, d);
                if (n < 0 || m.search_distance[n] != 0 || m.region_id[n] != region ||
                    (m.tile_flags[n] & TILE_BORDER_MASK) != 0)
                    continue;
                m.search_distance[n] = dist + 1;
                queue_tile[tail] = n;
                queue_x[tail] = static_cast<int16_t>(tx + DIRECTION_STEPS[d].dx);
                queue_y[tail] = static_cast<int16_t>(ty + DIRECTION_STEPS[d].dy);
                if (++tail == MAP_TILES) tail = 0;
            }
            if (++head == MAP_TILES) head = 0;
        }
    }
    m.pass_requests[0] = m.pass_requests[1] = m.pass_requests[2] = 1;
}

// ---------------------------------------------------------------------------
// Area walks.

void TileSearcher::area_ring_cell(int32_t n, int32_t x, int32_t y) {
    // Finds the n-th tile met when walking outward from a spot by straight steps, with 0 being the
    // spot. Tiles 1 to 4 lie north, east, south and west, and 5 is two north. The result holds x,
    // y and tile, and stays zero if the spot is off the map or the walk runs out.
    const WorldMap& m = g_world_map;
    result_b[0] = result_b[1] = result_b[2] = 0;
    const int32_t start = tile_at(x, y);
    if (start < 0) return;
    if (n <= 0) {
        result_b[0] = x, result_b[1] = y, result_b[2] = start;
        return;
    }
    // The walk's own queue holds 1,000 tiles; the callers ask for far fewer.
    constexpr int32_t QUEUE = 1000;
    n = std::min(n, QUEUE - 1);
    // A queue of its own leaves the shared queue and the stamp layer untouched.
    int32_t qt[QUEUE], qx[QUEUE], qy[QUEUE];
    qt[0] = start, qx[0] = x, qy[0] = y;
    int32_t len = 1, count = 0;
    static constexpr int32_t STRAIGHT[4] = {0, 2, 4, 6};
    for (int32_t head = 0; head < len; ++head) {
        for (int32_t d : STRAIGHT) {
            const int32_t nx = qx[head] + DIRECTION_STEPS[d].dx;
            const int32_t ny = qy[head] + DIRECTION_STEPS[d].dy;
            const int32_t t = tile_at(nx, ny);
            if (t < 0) continue;
            // The queue doubles as the visited list; a linear search is enough for its small size.
            if (std::find(qt, qt + len, t) != qt + len) continue;
            if (++count == n) {
                result_b[0] = nx, result_b[1] = ny, result_b[2] = t;
                return;
            }
            // Border tiles are counted but not walked on.
            if ((m.tile_flags[t] & TILE_BORDER_MASK) != 0 || len == QUEUE) continue;
            qt[len] = t, qx[len] = nx, qy[len] = ny;
            ++len;
        }
    }
}

// Floods from a tile near the top of the map and gives the outer border flag to the tiles it
// reaches, up to the existing border tiles. The ring has to be closed before this runs, or the
// flood would spill into the playable area.
void TileSearcher::flag_outside_playable_area() {
    WorldMap& m = g_world_map;
    result_b[0] = result_b[1] = result_b[2] = 0;
    const int32_t start = tile_at(198, 2);
    const int32_t s = new_stamp();
    queue_tile[0] = start;
    queue_x[0] = 198;
    queue_y[0] = 2;
    m.search_stamp[start] = static_cast<int16_t>(s);
    int32_t head = 0, tail = 1;
    while (head != tail) {
        const int32_t t = queue_tile[head];
        const int32_t tx = queue_x[head], ty = queue_y[head];
        int32_t around[8];
        neighbours_of(m, t, ty, around);
        for (int32_t d = 0; d < 8; ++d) {
            const int32_t n = around[d];
            if (n < 0 || m.search_stamp[n] == s || (m.tile_flags[n] & TILE_BORDER_MASK) != 0) continue;
            m.search_stamp[n] = static_cast<int16_t>(s);
            // Set after the stamp, and either one bars the tile from being queued again.
            m.tile_flags[n] |= TILE_BORDER_OUTER;
            queue_tile[tail] = n;
            queue_x[tail] = static_cast<int16_t>(tx + DIRECTION_STEPS[d].dx);
            queue_y[tail] = static_cast<int16_t>(ty + DIRECTION_STEPS[d].dy);
            if (++tail == MAP_TILES) tail = 0;
        }
        if (++head == MAP_TILES) head = 0;
    }
}

// Picks a spot from the queue left by the last flood, looking from the cursor onward for the
// nearest tile at a multiple of the spacing. It reads the shared queue, stamps and distances, so
// no other flood may run in between. The cursor stays on the tile it finds; without moving it on,
// a repeated call gives the same one.
int32_t next_spaced_queue_tile(int32_t spacing) {
    constexpr int32_t SPOT_QUEUE_END = 4000;
    const TileSearcher& ts = g_tile_searcher;
    TribeTable& tt = g_tribe_table;
    const WorldMap& m = g_world_map;
    // Keeps the remainder below from dividing by zero.
    spacing = std::max(spacing, 1);
    const int32_t start_tile = ts.queue_tile[0];
    const bool start_ok = start_tile >= 0 && start_tile < MAP_TILES;
    const int16_t stamp = start_ok ? m.search_stamp[start_tile] : 0;
    const int32_t start_d = start_ok ? m.search_distance[start_tile] : 0;
    int32_t chosen = 0, best = SPOT_QUEUE_END;
    for (int32_t i = std::max(tt.spot_cursor, 0); i < SPOT_QUEUE_END && i < MAP_TILES; ++i) {
        const int32_t tile = ts.queue_tile[i];
        if (tile < 0 || tile >= MAP_TILES) break;
        const int32_t d = m.search_distance[tile];
        // Distances are measured from the start's own value: with a start of 1 and spacing 2,
        // tiles at 1, 3 and 5 qualify. The strict comparison keeps the earliest of equally near
        // tiles.
        if (d > 0 && d < SPOT_QUEUE_END && (d - start_d) % spacing == 0 && d < best) {
            best = d;
            chosen = i;
        }
        // A different stamp means that the entry is not from the flood which began at the queue's
        // first tile, so the scan ends.
        if (m.search_stamp[tile] != stamp) break;
    }
    // If nothing qualified, chosen is still 0, and the result and cursor fall back to the start of
    // the queue.
    const int32_t tile = ts.queue_tile[chosen];
    tt.spot_y = ts.queue_y[chosen];
    tt.spot_x = tile >= 0 && tile < MAP_TILES ? tile_x(tile, tt.spot_y) : 0;
    tt.spot_cursor = chosen;
    return tile;
}

}  // namespace vk
