/*
 * Walks the rings of tiles around building footprints to choose entrances, find neighbouring
 * buildings and test whether a person can get to a place, and lays out the lists of spots where
 * people stand or work. Reachability rests on region ids: two tiles belong together when the path
 * search links their regions for the lord. Many functions hand back a position through the shared
 * `ring_dx` and `ring_dy` of the structure table, which the next such call overwrites, so callers
 * must read them at once. An entrance search needs its start cell set first, and a spot list must
 * be built before a spot is asked for.
 */
#include "buildings/entrances.h"

#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/removal.h"
#include "buildings/structures.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/core/math_scratch.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdlib>

namespace vk {

namespace {

StructureTable& table() { return g_structure_table; }

// The cell of a ring walk: (dx, dy) from the square's corner.
struct RingOffset {
    int32_t dx;
    int32_t dy;
};

// Cell k (0 <= k < 4 s) of the plain ring of side s, before any shift.
RingOffset plain_ring(int32_t s, int32_t k) {
    // The walk starts on the north side at x0, goes round by east, south and west, and ends with
    // the north cells left of x0. For s = 4, x0 is 1: k 0 to 2 are (1..3, -1), k 3 is (4, 0), k 7
    // is (3, 4), k 11 is (-1, 3) and k 15 is (0, -1). The four diagonal corners are left out.
    const int32_t x0 = s == 1 ? 0 : (s == 2 ? 1 : (s - 1) / 2);
    if (k < s - x0) return {x0 + k, -1};
    k -= s - x0;
    if (k < s) return {s, k};
    k -= s;
    if (k < s) return {s - 1 - k, s};
    k -= s;
    if (k < s) return {-1, s - 1 - k};
    k -= s;
    return {k, -1};
}

// Cell k (0 <= k < 4 s + 4) of the corner ring of side s.
RingOffset corner_ring(int32_t s, int32_t k) {
    // The same way round as the plain ring, but each side also takes the corner at its end, so
    // every corner comes exactly once. For s = 1 the eight cells run from (1, -1) through (1, 0)
    // and round to (0, -1).
    const int32_t x1 = std::max(1, (s - 1) / 2);
    if (k <= s - x1) return {x1 + k, -1};  // north edge x1..s
    k -= s - x1 + 1;
    if (k <= s) return {s, k};  // east edge y 0..s
    k -= s + 1;
    if (k <= s) return {s - 1 - k, s};  // south edge x s-1..-1
    k -= s + 1;
    if (k <= s) return {-1, s - 1 - k};  // west edge y s-1..-1
    k -= s + 1;
    return {k, -1};  // north edge 0..x1-1
}

// Shift along the quarter and the move out by the distance.
void finish_ring_cell(RingOffset c, int32_t s, int32_t distance, int32_t quarter, int32_t shift) {
    // The quarter comes from the cell's index and not from its side. For s = 4 and shift 1, index
    // 12 is cell (-1, 2) in quarter 3 and becomes (-2, 2).
    if (quarter == 1) c.dx += shift;
    else if (quarter == 2) c.dy += shift;
    else if (quarter == 3) c.dx -= shift;
    else c.dy -= shift;
    if (c.dx < s && c.dy < s) {
        if (c.dx < 0) c.dx -= distance - 1;
        else if (c.dy < 0) c.dy -= distance - 1;
    }
    // The result is still relative to the corner of the square; the caller adds the building's own
    // tile.
    table().ring_dx = c.dx;
    table().ring_dy = c.dy;
}

// The second addition and remainder bring negative indexes into range, which `%` alone does not:
// wrap(-1, 16) is 15. `n` must be above 0.
int32_t wrap(int32_t index, int32_t n) { return ((index % n) + n) % n; }

// The region of the lord's home tile (its keep's key-building entry), 0 none.
int32_t home_region(int32_t lord) {
    // Result 0 covers a missing lord, a lord without a keep entry and a tile outside the map. The
    // entrance rules take 0 as having no home to be joined to.
    const LordRecord* l = g_lords_state.lord(lord);
    if (l == nullptr) return 0;
    const KeyBuilding& keep = l->key_buildings[KEY_BUILDING_KEEP];
    if (keep.slot == 0 || keep.tile <= 0 || keep.tile >= MAP_TILES) return 0;
    return g_world_map.region_id[keep.tile];
}

// Goes from the cheapest test to the dearest, and the path search is asked last. Without a home
// region every region passes, so a lord who has no keep can still be given entrances.
bool region_joins_home(const Structure& s, int32_t region, int32_t home) {
    if (home == 0 || region == home) return true;
    if (type_exempt_from_home_region(s.type) != 0) return true;
    return g_tile_searcher.regions_connected(s.owner, region, home, LINKS_NO_LADDERS) != 0;
}

// The strict rule: the tile must be unblocked, at most 16 in height from the building's base, and
// joined to the lord's home.
bool first_pass_cell(const Structure& s, int32_t t, int32_t home) {
    const WorldMap& m = g_world_map;
    if ((m.tile_flags[t] & ENTRANCE_BLOCKING) != 0) return false;
    if (std::abs(m.height[t] - s.base_height) > 16) return false;
    return region_joins_home(s, m.region_id[t], home);
}

// The loose rule of the last pass: the link to the home is dropped, but the tile must still belong
// to some region. It lets a building that is cut off from its keep have an entrance all the same.
bool last_pass_cell(const Structure& s, int32_t t) {
    const WorldMap& m = g_world_map;
    if ((m.tile_flags[t] & ENTRANCE_BLOCKING) != 0) return false;
    if (std::abs(m.height[t] - s.base_height) > 16) return false;
    return m.region_id[t] != 0;
}

const Structure* used_structure(int32_t slot) { return table().used(slot); }

// Takes null as well, so that a slot lookup can be passed in directly.
bool live_of(const Structure* s, int32_t type) { return s != nullptr && s->state == STRUCTURE_LIVE && s->type == type; }

}  // namespace

// ---------------------------------------------------------------------------
// Rings.

void footprint_ring_cell(int32_t s, int32_t distance, int32_t index, int32_t shift) {
    // A side below 1 counts as 1, which keeps the divisions below valid. After wrapping, the index
    // lies in 0 to 4 s - 1, so the quarter is 0 to 3.
    if (s < 1) s = 1;
    index = wrap(index, 4 * s);
    finish_ring_cell(plain_ring(s, index), s, distance, index / s, shift);
}

// Here a quarter is s + 1 cells long, because each side of this ring includes one corner.
void footprint_corner_ring_cell(int32_t s, int32_t distance, int32_t index, int32_t shift) {
    if (s < 1) s = 1;
    index = wrap(index, 4 * s + 4);
    finish_ring_cell(corner_ring(s, index), s, distance, index / (s + 1), shift);
}

// ---------------------------------------------------------------------------
// Entrances.

void set_entrance_search_start(int32_t slot, int32_t distance) {
    // Turns the building's facing into a ring index, one quarter of the ring for every two steps
    // of `side`. The distance must be the one later given to the search, since the ring grows with
    // it.
    Structure* s = table().used(slot);
    if (s == nullptr) return;
    int32_t side;
    if (s->type == BUILDING_TUNNEL_ENTRANCE || s->type == BUILDING_TUNNEL_CONSTRUCTION) side = 2;
    else if (s->variant == PLACEMENT_NO_VARIANT || s->type == BUILDING_OXEN_BASE) side = 4;
    else {
        // Turns the variant half round, modulo 8: variant 2 becomes 6 and variant 6 becomes 2.
        side = s->variant + 4;
        if (side >= 8) side -= 8;
    }
    // A footprint of 4 at distance 0 with variant 2 has side 6 and starts at 4 * 3 = 12, which is
    // cell (-1, 2) on the west side.
    int32_t start = (s->footprint_size + 2 * distance) * (side / 2);
    // This type starts at a fixed cell, whatever the size and distance give.
    if (s->type == BUILDING_OXEN_BASE) start = 9;
    s->entrance_search_start = static_cast<int16_t>(start);
}

// Makes up to three passes from the stored start cell: the ring without corners, the ring with
// corners, then the first ring again under the looser rule. The entrance is cleared beforehand, so
// a failed search leaves (0, 0), which `check_structure_entrance` reads as no entrance.
int32_t find_structure_entrance(int32_t slot, int32_t wanted, int32_t distance) {
    Structure* s = table().used(slot);
    if (s == nullptr) return 0;
    s->entrance_x = s->entrance_y = 0;
    const int32_t n = s->footprint_size;
    if (n < 1 || n > 13 || distance < 0) return 0;
    const int32_t home = home_region(s->owner);
    // The footprint is grown by the distance on every side and the ring walked around that larger
    // square. Size 3 at distance 1 gives r = 5, an origin one tile up and left, and 20 cells in
    // the plain ring.
    const int32_t r = n + 2 * distance;
    const int32_t ox = s->tile_x - distance, oy = s->tile_y - distance;
    int32_t count = 0;
    auto take = [&](RingOffset c, auto accept) {
        const int32_t cx = ox + c.dx, cy = oy + c.dy;
        const int32_t t = tile_at(cx, cy);
        if (t < 0 || !accept(t)) return false;
        // Takes the wanted-th accepted cell; 0 and 1 both mean the first. The count runs on
        // through all passes, so with wanted 3 and only two good cells in the first pass, the next
        // good cell of a later pass is taken, even one counted before.
        if (++count < wanted) return false;
        s->entrance_x = static_cast<int16_t>(cx);
        s->entrance_y = static_cast<int16_t>(cy);
        return true;
    };
    const int32_t start = s->entrance_search_start;
    auto first = [&](int32_t t) { return first_pass_cell(*s, t, home); };
    for (int32_t k = 0; k < 4 * r; ++k)
        if (take(plain_ring(r, wrap(start + k, 4 * r)), first)) return 1;
    // Corners come only after the straight sides have failed, so a tile that touches a side of the
    // square is preferred to a diagonal one.
    for (int32_t k = 0; k < 4 * r + 4; ++k)
        if (take(corner_ring(r, wrap(start + k, 4 * r + 4)), first)) return 1;
    auto last = [&](int32_t t) { return last_pass_cell(*s, t); };
    for (int32_t k = 0; k < 4 * r; ++k)
        if (take(plain_ring(r, wrap(start + k, 4 * r)), last)) return 1;
    return 0;
}

// Keeps the present entrance as long as it still meets the rules, so a recheck does not move a
// working one. Only a missing or spoilt entrance starts a new search, at distance 0, and
// `entrance_usable` becomes 0 only if that finds nothing.
int32_t check_structure_entrance(int32_t slot, int32_t wanted) {
    Structure* s = table().used(slot);
    if (s == nullptr) return 0;
    const WorldMap& m = g_world_map;
    bool bad = s->entrance_x == 0 && s->entrance_y == 0;
    if (!bad) {
        // Either tile can be off the map and come back negative, so both are tested before they
        // index the height and flag arrays.
        const int32_t e = tile_at(s->entrance_x, s->entrance_y);
        const int32_t o = tile_at(s->tile_x, s->tile_y);
        bad = e < 0 || o < 0 || std::abs(m.height[e] - m.height[o]) > 16 ||
              (m.tile_flags[e] & ENTRANCE_BLOCKING) != 0 ||
              !region_joins_home(*s, m.region_id[e], home_region(s->owner));
    }
    s->entrance_usable = 1;
    if (bad) {
        set_entrance_search_start(slot, 0);
        if (find_structure_entrance(slot, wanted, 0) == 0) {
            s->entrance_usable = 0;
            return 0;
        }
    }
    return 1;
}

// Slot 0 stands for no building, so the walk starts at 1. Buildings being removed are left out, as
// they need no new entrance.
void recheck_all_entrances() {
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i) {
        const int16_t state = table().slots[i].state;
        if (state != STRUCTURE_FREE && state != STRUCTURE_REMOVING) check_structure_entrance(i, 0);
    }
}

// Takes the footprint marks off before marking the door cells anew, building by building. Unlike
// the recheck above, it also includes buildings that are being removed.
void recompute_all_entrances() {
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i) {
        if (table().slots[i].state == STRUCTURE_FREE) continue;
        clear_footprint_marks(i, 0);
        mark_door_cells(i);
    }
}

void recheck_entrances_after_load(int32_t, int32_t) { recheck_all_entrances(); }

// ---------------------------------------------------------------------------
// Adjacency and passability.

int32_t campground_point(int32_t lord) {
    const LordRecord* l = g_lords_state.lord(lord);
    if (l == nullptr) return 0;
    // From the campground's footprint origin (its key entry's point is
    // already the origin + (3, 0)).
    const Structure* camp = table().used(l->key_buildings[KEY_BUILDING_CAMPGROUND].slot);
    if (camp == nullptr) return 0;
    // These are map coordinates, not offsets as the ring functions leave them, so the caller must
    // not add the building's tile again.
    table().ring_dx = camp->tile_x + 3;
    table().ring_dy = camp->tile_y + 1;
    return 1;
}

// Uses the ring without corners, so a building that touches only diagonally does not count. The
// first match in ring order wins. `except_slot` lets the caller leave out one building, such as
// the one being tested.
int32_t find_adjacent_structure_of_type(int32_t, int32_t x, int32_t y, int32_t size, int32_t type,
                                        int32_t except_slot) {
    if (size < 1 || size > 13) return 0;
    const WorldMap& m = g_world_map;
    for (int32_t k = 0; k < 4 * size; ++k) {
        const RingOffset c = plain_ring(size, k);
        const int32_t t = tile_at(x + c.dx, y + c.dy);
        if (t < 0) continue;
        const int32_t slot = m.building_id[t];
        if (slot != 0 && slot != except_slot && live_of(used_structure(slot), type)) return slot;
    }
    return 0;
}

// The same walk with the owner tested too, but it answers only yes or no.
int32_t adjoins_structure_of_lord(int32_t lord, int32_t x, int32_t y, int32_t size, int32_t type) {
    if (size < 1 || size > 13) return 0;
    const WorldMap& m = g_world_map;
    for (int32_t k = 0; k < 4 * size; ++k) {
        const RingOffset c = plain_ring(size, k);
        const int32_t t = tile_at(x + c.dx, y + c.dy);
        if (t < 0) continue;
        const Structure* s = used_structure(m.building_id[t]);
        if (live_of(s, type) && s->owner == lord) return 1;
    }
    return 0;
}

int32_t test_ring_placement(int32_t code, int32_t x, int32_t y, int32_t size, int32_t distance, int32_t shift,
                            int32_t) {
    if (size < 1 || size > 13) return 0;
    WorldMap& m = g_world_map;
    // The lord of the rule is the acting lord of the command that runs.
    const int32_t lord = g_net_session.sender_slot;
    // Starts at index `size`, the second quarter, and still visits the whole ring, since the index
    // wraps. The order matters only for which refusal is recorded: the walk stops at the first bad
    // cell, and success leaves `placement_result` as it was.
    for (int32_t k = 0; k < 4 * size; ++k) {
        footprint_ring_cell(size, distance, size + k, shift);
        const int32_t t = tile_at(x + table().ring_dx, y + table().ring_dy);
        if (t < 0 || (m.tile_flags[t] & TILE_BORDER_MASK) != 0) {
            m.placement_result = PLACEMENT_OUTSIDE;
            return 0;
        }
        if (check_placement_tile(t, lord, code) != 0) {
            m.placement_result = PLACEMENT_BLOCKED;
            return 0;
        }
    }
    return 1;
}

// Stops at the first unit on the footprint whose player slot is in use. A free or missing record
// ends the list of that tile, and the guard limits its length; the remaining tiles are still
// searched.
int32_t footprint_has_human_players_unit(int32_t slot) {
    const Structure* s = used_structure(slot);
    if (s == nullptr || s->footprint_size < 1 || s->footprint_size > 13) return 0;
    const WorldMap& m = g_world_map;
    const int32_t n = s->footprint_size;
    for (int32_t i = 0; i < n * n; ++i) {
        const int32_t t = tile_at(s->tile_x + i % n, s->tile_y + i / n);
        if (t < 0) continue;
        int32_t guard = 0;
        for (int32_t c = m.unit_list_head[t]; c > 0 && guard < CHIMP_LIST_LIMIT; ++guard) {
            const Chimp* p = chimp_at(c);
            if (p == nullptr || p->status == CHIMP_FREE) break;
            if (player_slot_used(p->player)) return 1;
            c = p->next_chimp;
        }
    }
    return 0;
}

// Gates and the towers 2 to 5 are solid whatever the type's own rule says. The range test relies
// on these tower types having consecutive numbers.
int32_t structure_is_solid(int32_t slot) {
    const Structure* s = used_structure(slot);
    if (s == nullptr) return 0;
    if (s->type == BUILDING_GATE_MAIN || s->type == BUILDING_GATE_INNER) return 1;
    if (s->type >= BUILDING_TOWER_2 && s->type <= BUILDING_TOWER_5) return 1;
    return type_blocks_movement(s->type);
}

// Gates and towers do not answer with a fixed value. They let a person through when the region
// just inside, at origin + (1, 1), is linked to the person's tile for that lord, so the answer
// follows the state of the passage. Tower 1 is included here, unlike in `structure_is_solid`.
int32_t structure_blocks_person_at(int32_t slot, int32_t tile, int32_t lord) {
    const Structure* s = used_structure(slot);
    if (s == nullptr) return 0;
    const int32_t type = s->type;
    if (type == BUILDING_GATE_MAIN || type == BUILDING_GATE_INNER ||
        (type >= BUILDING_TOWER_1 && type <= BUILDING_TOWER_5)) {
        const WorldMap& m = g_world_map;
        const int32_t inside = tile_at(s->tile_x + 1, s->tile_y + 1);
        // A tile off the map counts as blocked, which also keeps the region lookup below in
        // bounds.
        if (inside < 0 || tile < 0 || tile >= MAP_TILES) return 1;
        return g_tile_searcher.regions_connected(lord, m.region_id[inside], m.region_id[tile], LINKS_NO_LADDERS) != 0
                   ? 0
                   : 1;
    }
    return type_blocks_movement(type);
}

// The person need only reach one tile around the footprint, corners included. A tile counts if it
// has a region and lies within 16 of the height at the building's origin, so ground at the foot of
// a cliff beside it is no way in.
int32_t person_can_reach_structure(int32_t slot, int32_t person, int32_t may_climb) {
    if (slot <= 0 || slot >= STRUCTURE_SLOTS) return 0;
    const Structure* s = used_structure(slot);
    const Chimp* c = chimp_at(person);
    if (s == nullptr || c == nullptr || c->tile < 0 || c->tile >= MAP_TILES) return 0;
    const WorldMap& m = g_world_map;
    const int32_t origin = tile_at(s->tile_x, s->tile_y);
    const int32_t n = s->footprint_size;
    if (origin < 0 || n < 1 || n > 13) return 0;
    const int32_t own = m.region_id[c->tile];
    // `may_climb` exchanges one kind of region link for the other; it does not add the ladders to
    // the ordinary links.
    const int32_t mode = may_climb != 0 ? LINKS_LADDERS_ONLY : LINKS_NO_LADDERS;
    for (int32_t k = 0; k < 4 * n + 4; ++k) {
        const RingOffset r = corner_ring(n, k);
        const int32_t t = tile_at(s->tile_x + r.dx, s->tile_y + r.dy);
        if (t < 0 || m.region_id[t] == 0 || std::abs(m.height[t] - m.height[origin]) > 16) continue;
        if (g_tile_searcher.regions_connected(c->player, own, m.region_id[t], mode) != 0) return 1;
    }
    return 0;
}

// The same test for a single tile. It looks at the neighbours and not at the region of the tile
// itself, so a tile that has no region can still be reached from beside it.
int32_t person_can_reach_tile(int32_t tile, int32_t person, int32_t may_climb) {
    const Chimp* c = chimp_at(person);
    if (c == nullptr || tile < 0 || tile >= MAP_TILES || c->tile < 0 || c->tile >= MAP_TILES) return 0;
    const WorldMap& m = g_world_map;
    const int32_t y = TILE_ROW[static_cast<size_t>(tile)];
    const int32_t x = tile_x(tile, y);
    const int32_t own = m.region_id[c->tile];
    const int32_t mode = may_climb != 0 ? LINKS_LADDERS_ONLY : LINKS_NO_LADDERS;
    for (const DirectionStep& d : DIRECTION_STEPS) {
        const int32_t t = tile_at(x + d.dx, y + d.dy);
        if (t < 0 || m.region_id[t] == 0 || std::abs(m.height[t] - m.height[tile]) > 16) continue;
        if (g_tile_searcher.regions_connected(c->player, own, m.region_id[t], mode) != 0) return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Spot lists.

namespace {

// Offsets in a ground of 5 by 5 tiles, from the row y = 4 up to y = 0. The centre (2, 2) is left
// out, which makes 24 spots and not 25.
constexpr int8_t PARADE_PATTERN_A[24][2] = {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {0, 3}, {1, 3}, {2, 3},
                                            {3, 3}, {4, 3}, {0, 2}, {1, 2}, {3, 2}, {4, 2}, {0, 1}, {1, 1},
                                            {2, 1}, {3, 1}, {4, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
// The rows of pattern A from y = 0 up to y = 4, each row's cells in order.
constexpr int8_t PARADE_PATTERN_B[24][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 1}, {2, 1},
                                            {3, 1}, {4, 1}, {0, 2}, {1, 2}, {3, 2}, {4, 2}, {0, 3}, {1, 3},
                                            {2, 3}, {3, 3}, {4, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}};
// For each troop class, the order in which the three parade grounds are filled. The values are
// building types, so they must stay in step with BUILDING_PARADE_GROUND_MISSILE and the two types
// after it.
constexpr int32_t PARADE_ORDER[PARADE_CLASSES][3] = {{56, 57, 58}, {56, 57, 58}, {57, 58, 56},
                                                     {57, 58, 56}, {58, 57, 56}, {58, 57, 56}};
constexpr int8_t ENGINEER_SPOTS[LORD_SPOTS][2] = {
    {2, 2}, {3, 2}, {1, 2}, {2, 3}, {2, 1}, {1, 3}, {3, 3}, {1, 1}, {3, 1}, {0, 2}, {4, 2}, {2, 4}, {2, 0},
    {1, 4}, {3, 4}, {0, 3}, {4, 3}, {0, 2}, {4, 2}, {1, 0}, {3, 0}, {0, 4}, {4, 4}, {0, 0}, {0, 4}};
// The first nine entries cover a square of 3 by 3 and the rest widen it to 4 by 4, so low indexes
// stay near the origin.
constexpr int8_t WORK_SPOT_OFFSETS[WORK_SPOTS][2] = {{1, 0}, {1, 1}, {0, 1}, {2, 1}, {0, 0}, {2, 0}, {0, 2}, {1, 2},
                                                     {2, 2}, {3, 0}, {3, 1}, {3, 2}, {1, 3}, {2, 3}, {0, 3}, {3, 3}};

// The last used building of the lord and type in slot order, 0 none.
int32_t last_of_type(int32_t lord, int32_t type) {
    // Keeps overwriting the result, so the highest matching slot wins. `high_water` is an
    // exclusive bound here.
    int32_t found = 0;
    for (int32_t i = 1; i < table().high_water && i < STRUCTURE_SLOTS; ++i) {
        const Structure& s = table().slots[i];
        if (s.state != STRUCTURE_FREE && s.owner == lord && s.type == type) found = i;
    }
    return found;
}

// The spot rule: the first spot from the cursor whose tile holds nobody or
// the person; an occupied one is passed over only while the person stands
// at the end of a tile step.
int32_t pick_spot(const SpotXY* spots, int32_t count, int32_t from, bool backwards, int32_t person) {
    const WorldMap& m = g_world_map;
    const Chimp* c = chimp_at(person);
    const bool at_step_end = c != nullptr && c->sub_step == 8;
    // Going backwards only mirrors the index: with 25 spots, k = 0 reads entry 24. A person in the
    // middle of a step gets the first spot on the map, even an occupied one.
    for (int32_t k = from; k < count; ++k) {
        const SpotXY& p = spots[backwards ? count - 1 - k : k];
        const int32_t t = tile_at(p.x, p.y);
        if (t < 0) continue;
        const int32_t first = m.unit_list_head[t];
        if (first != 0 && first != person && at_step_end) continue;
        table().ring_dx = p.x;
        table().ring_dy = p.y;
        // 0 has two meanings: the person already stands on the spot, or no spot was found. Only in
        // the first case have the ring values been written.
        return (c != nullptr && c->tile_x == p.x && c->tile_y == p.y) ? 0 : 1;
    }
    return 0;
}

}  // namespace

void build_parade_spot_lists(int32_t lord) {
    LordRecord* l = g_lords_state.lord(lord);
    if (l == nullptr) return;
    for (auto& list : l->parade_spots)
        for (SpotXY& p : list) p = SpotXY{};
    // The count doubles as the sign that the list is ready. It stays 0 unless the barracks and all
    // three grounds exist, and the spot search refuses any count but the full one.
    l->parade_spot_count = 0;
    if (l->key_buildings[KEY_BUILDING_BARRACKS].slot == 0) return;
    int32_t grounds[3];
    for (int32_t g = 0; g < 3; ++g) {
        grounds[g] = last_of_type(lord, BUILDING_PARADE_GROUND_MISSILE + g);
        if (grounds[g] == 0) return;
    }
    l->parade_spot_count = PARADE_SPOTS;
    for (int32_t c = 0; c < PARADE_CLASSES; ++c) {
        const auto& pattern = (c % 2 == 0) ? PARADE_PATTERN_A : PARADE_PATTERN_B;
        for (int32_t b = 0; b < 3; ++b) {
            // Class 2 has the order 57, 58, 56, so its block b = 1 lies on ground type 58 and
            // fills entries 24 to 47. Even classes use pattern A, odd ones pattern B.
            const Structure& ground = table().slots[grounds[PARADE_ORDER[c][b] - BUILDING_PARADE_GROUND_MISSILE]];
            for (int32_t i = 0; i < 24; ++i) {
                SpotXY& p = l->parade_spots[c][b * 24 + i];
                p.x = static_cast<int16_t>(ground.tile_x + pattern[i][0]);
                p.y = static_cast<int16_t>(ground.tile_y + pattern[i][1]);
            }
        }
    }
}

namespace {

// Shared by engineers and tunnellers; `spots` and `count` refer to fields of the lord's record.
// The old list is wiped first, so a lost key building or ground leaves an empty list and not stale
// spots.
void build_lord_spots(int32_t lord, int32_t key_kind, int32_t ground_type, SpotXY* spots, int32_t& count,
                      const int8_t (*offsets)[2]) {
    LordRecord* l = g_lords_state.lord(lord);
    if (l == nullptr) return;
    for (int32_t i = 0; i < LORD_SPOTS; ++i) spots[i] = SpotXY{};
    count = 0;
    if (l->key_buildings[key_kind].slot == 0) return;
    const int32_t ground = last_of_type(lord, ground_type);
    if (ground == 0) return;
    const Structure& g = table().slots[ground];
    count = LORD_SPOTS;
    for (int32_t i = 0; i < LORD_SPOTS; ++i) {
        spots[i].x = static_cast<int16_t>(g.tile_x + offsets[i][0]);
        spots[i].y = static_cast<int16_t>(g.tile_y + offsets[i][1]);
    }
}

int8_t TUNNELLER_SPOTS[LORD_SPOTS][2];
// Fills the table during static initialisation, five spots to a row with the middle column first:
// i = 7 gives x = XS[2] = 3 and y = 1. The flag is false until then, and the list builder tests
// it.
bool tunneller_spots_made = [] {
    static constexpr int8_t XS[5] = {2, 1, 3, 0, 4};
    for (int32_t i = 0; i < LORD_SPOTS; ++i) {
        TUNNELLER_SPOTS[i][0] = XS[i % 5];
        TUNNELLER_SPOTS[i][1] = static_cast<int8_t>(i / 5);
    }
    return true;
}();

}  // namespace

void build_engineer_spot_list(int32_t lord) {
    LordRecord* l = g_lords_state.lord(lord);
    if (l == nullptr) return;
    build_lord_spots(lord, KEY_BUILDING_ENGINEERS, BUILDING_PARADE_GROUND_ENGINEERS, l->engineer_spots,
                     l->engineer_spot_count, ENGINEER_SPOTS);
}

void build_tunneller_spot_list(int32_t lord) {
    LordRecord* l = g_lords_state.lord(lord);
    if (l == nullptr || !tunneller_spots_made) return;
    build_lord_spots(lord, KEY_BUILDING_TUNNELLERS, BUILDING_PARADE_GROUND_TUNNELLERS, l->tunneller_spots,
                     l->tunneller_spot_count, TUNNELLER_SPOTS);
}

// Only reads the cursor; moving it on is left to the caller. The cursor is checked against the
// list length, as it is the first index used.
int32_t next_free_parade_spot(int32_t lord, int32_t troop_class, int32_t person) {
    const LordRecord* l = g_lords_state.lord(lord);
    if (l == nullptr || troop_class < 0 || troop_class >= PARADE_CLASSES) return 0;
    if (l->key_buildings[KEY_BUILDING_BARRACKS].slot == 0 || l->parade_spot_count != PARADE_SPOTS) return 0;
    const int32_t cursor = l->parade_cursors[troop_class];
    if (cursor < 0 || cursor >= PARADE_SPOTS) return 0;
    return pick_spot(l->parade_spots[troop_class], PARADE_SPOTS, cursor, false, person);
}

// Reads the engineers' list. Laddermen take it from the far end, so the two kinds fill it from
// opposite sides although they share one cursor value.
int32_t next_free_lord_spot_for_person(int32_t lord, int32_t person) {
    const LordRecord* l = g_lords_state.lord(lord);
    if (l == nullptr || l->engineer_spot_count != LORD_SPOTS) return 0;
    const int32_t cursor = l->spot_cursor;
    if (cursor < 0 || cursor >= LORD_SPOTS) return 0;
    const Chimp* c = chimp_at(person);
    const bool ladderman = c != nullptr && c->type == PERSON_LADDERMAN;
    return pick_spot(l->engineer_spots, LORD_SPOTS, cursor, ladderman, person);
}

// Reads the tunnellers' list, but starts from the same `spot_cursor` as the function above.
int32_t next_free_lord_spot(int32_t lord, int32_t person) {
    const LordRecord* l = g_lords_state.lord(lord);
    if (l == nullptr || l->tunneller_spot_count != LORD_SPOTS) return 0;
    const int32_t cursor = l->spot_cursor;
    if (cursor < 0 || cursor >= LORD_SPOTS) return 0;
    return pick_spot(l->tunneller_spots, LORD_SPOTS, cursor, false, person);
}

void build_work_spots(int32_t slot) {
    const Structure* s = table().used(slot);
    if (s != nullptr) build_work_spots_at(slot, s->tile_x, s->tile_y);
}

// The origin is separate from the building's own tile, so the spots can be laid out around another
// point. Entries off the map become 0, which readers take as no spot.
void build_work_spots_at(int32_t slot, int32_t origin_x, int32_t origin_y) {
    Structure* s = table().used(slot);
    if (s == nullptr) return;
    for (int32_t i = 0; i < WORK_SPOTS; ++i) {
        const int32_t t = tile_at(origin_x + WORK_SPOT_OFFSETS[i][0], origin_y + WORK_SPOT_OFFSETS[i][1]);
        s->tile_list[i] = t > 0 ? t : 0;
    }
}

int32_t structure_work_spot(int32_t slot, int32_t person, int32_t index, int32_t first_spot, int32_t mirror) {
    const Structure* s = table().used(slot);
    if (s == nullptr) return 0;
    // `first_spot` overrides both other choices. Mirroring counts from the end of the list, so
    // index 0 takes the last entry. The range test follows, since the caller's index can still be
    // out of bounds.
    int32_t e = index;
    if (first_spot != 0) e = 0;
    else if (mirror != 0) e = WORK_SPOTS - 1 - index;
    if (e < 0 || e >= WORK_SPOTS) return 0;
    const int32_t t = s->tile_list[e];
    if (t <= 0 || t >= MAP_TILES) return 0;
    const int32_t y = TILE_ROW[static_cast<size_t>(t)];
    table().ring_dx = tile_x(t, y);
    table().ring_dy = y;
    const Chimp* c = chimp_at(person);
    // As in `pick_spot`, 0 means either no spot or already there; only a 1 asks the person to
    // walk.
    return (c != nullptr && c->tile == t) ? 0 : 1;
}

int32_t campground_spot(int32_t slot, int32_t index) {
    const Structure* s = table().used(slot);
    if (s == nullptr) return 0;
    // An index out of range takes the nearest end instead of failing, so surplus people share the
    // last spot.
    if (index > CAMPGROUND_SPOTS - 1) index = CAMPGROUND_SPOTS - 1;
    if (index < 0) index = 0;
    const int32_t t = s->tile_list[index];
    if (t <= 0 || t >= MAP_TILES) return 0;
    const int32_t y = TILE_ROW[static_cast<size_t>(t)];
    const int32_t x = tile_x(t, y);
    table().ring_dx = x;
    table().ring_dy = y;
    // Gives the direction from the spot to origin + (3, 3), so that people at the camp face that
    // point. The result lands in the shared math scratch and is copied at once.
    g_math.direction8_from_delta(x, y, s->tile_x + 3, s->tile_y + 3);
    table().ring_direction = g_math.direction;
    return 1;
}

// Returns -1 when the person cannot be sent, 0 when they already stand on their spot and 1 when
// they have to walk there. The camp must be live, of the right type and owned by the person's
// lord, as the key entry alone does not prove that.
int32_t send_person_to_campground(int32_t person, int32_t spot_number) {
    Chimp* c = chimp_at(person);
    if (c == nullptr) return -1;
    const LordRecord* l = g_lords_state.lord(c->player);
    if (l == nullptr) return -1;
    const int32_t slot = l->key_buildings[KEY_BUILDING_CAMPGROUND].slot;
    const Structure* camp = table().used(slot);
    if (camp == nullptr || camp->state != STRUCTURE_LIVE || camp->type != BUILDING_CAMPGROUND ||
        camp->owner != c->player)
        return -1;
    c->building = static_cast<int16_t>(slot);
    c->building_serial = camp->serial;
    // Spot numbers count from 1; anything outside 1..24 takes the nearest end.
    if (campground_spot(slot, std::clamp(spot_number - 1, 0, CAMPGROUND_SPOTS - 1)) == 0) return -1;
    c->work_point_x = static_cast<int16_t>(table().ring_dx);
    c->work_point_y = static_cast<int16_t>(table().ring_dy);
    c->campfire_facing = static_cast<int16_t>(table().ring_direction);
    return (c->tile_x == table().ring_dx && c->tile_y == table().ring_dy) ? 0 : 1;
}

}  // namespace vk
