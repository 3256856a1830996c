#include "military/group_move.h"

#include "military/group_orders.h"
#include "military/tribes.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "people/ranged_targeting.h"
#include "world/screen_order.h"
#include "world/tile_flags.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace vk {

namespace {

// A move's flood starts with this many tiles and grows by as many until
// every member stands inside it; it grows only while the grown limit stays
// below the cap of its kind.
constexpr int32_t FLOOD_STEP = 500;
constexpr int32_t FLOOD_CAP_OPEN = MAP_TILES;
constexpr int32_t FLOOD_CAP_WALL = 2000;  // a wall tile or a solid building cell
constexpr int32_t FLOOD_CAP_MOAT = 4000;  // the leader stands in a moat
// The border band of the map, where no order leads.
constexpr uint32_t BORDER_FLAGS = 0x30;
// Spaced places are taken from the first entries of the flood only.
constexpr int32_t SPACED_QUEUE_END = 4000;
// The spots around a leader that a group moves to, tried in this order.
constexpr int32_t SPOT_COUNT = 40;
constexpr int8_t SPOT_OFFSETS[SPOT_COUNT][2] = {
    {0, -4},   {0, 4},     {4, 0},    {-4, 0},    {0, -8},  {0, 8},    {8, 0},   {-8, 0},  {4, -4},   {4, 4},
    {-4, 4},   {-4, -4},   {8, -8},   {8, 8},     {-8, 8},  {-8, -8},  {0, -12}, {0, 12},  {12, 0},   {-12, 0},
    {12, -12}, {12, 12},   {-12, 12}, {-12, -12}, {0, -16}, {0, 16},   {16, 0},  {-16, 0}, {16, -16}, {16, 16},
    {-16, 16}, {-16, -16}, {8, -16},  {8, 16},    {-8, 16}, {-8, -16}, {16, -8}, {16, 8},  {-16, 8},  {-16, -8},
};
constexpr int32_t SPOT_FLOOD_LIMIT = 500;
// How far a wandering member may roam: the route builder's second reach (a
// flood of 200 tiles).
constexpr int32_t WANDER_RANGE = 1;
constexpr int32_t SPOT_QUEUE_MAX = 499;

bool fixed_engine(int32_t type) {
    return type == PERSON_TREBUCHET || type == PERSON_MANGONEL || type == PERSON_BALLISTA;
}

// The crew a moving engine needs before a move takes it along (0 for
// every other type).
int32_t moving_engine_crew(int32_t type) {
    switch (type) {
        case PERSON_CATAPULT: return 2;
        case PERSON_SIEGE_TOWER:
        case PERSON_BATTERING_RAM: return 4;
        case PERSON_PORTABLE_SHIELD: return 1;
        default: return 0;
    }
}

// A person climbing a ladder or passing a gate's link.
bool on_link(const Chimp& c) { return c.ai_status == AI_CLIMB_LINK || c.using_teleport != 0; }

// The members a move hands places to.
bool takes_a_place(const Chimp* c) {
    if (!group_member_living(c) || on_link(*c) || c->ai_status == AI_HUNTING || fixed_engine(c->type)) return false;
    const int32_t crew = moving_engine_crew(c->type);
    return crew == 0 || c->crew >= crew;
}

// The member starts its walk to its place on the group's order: 1 when the
// walk was accepted.
int32_t start_order_walk(int32_t s, Chimp& c, int32_t x, int32_t y) {
    if (c.ai_status == AI_FIGHTING) c.look_4_enemy = static_cast<int16_t>(-4 * c.base_step_delay);
    c.ai_status = AI_WALK_TO_ORDER;
    c.walk_hold = 0;
    c.target_tile = 0;
    c.order_target = 0;
    c.order_x = static_cast<int16_t>(x);
    c.order_y = static_cast<int16_t>(y);
    return g_chimp_manager.walk_to_tile(s, x, y, ROUTE_NEW_SEARCH);
}

// Keeps a player's order: its mode and the waypoints [leader's tile, target].
void keep_player_order(Tribe& t, int32_t x, int32_t y, int32_t mode) {
    t.move_mode = static_cast<int16_t>(mode);
    const Chimp* leader = chimp_at(t.leader);
    t.waypoints[0][0] = leader != nullptr ? leader->tile_x : static_cast<int16_t>(x);
    t.waypoints[0][1] = leader != nullptr ? leader->tile_y : static_cast<int16_t>(y);
    t.waypoints[1][0] = static_cast<int16_t>(x);
    t.waypoints[1][1] = static_cast<int16_t>(y);
    t.waypoint_index = 1;
    t.waypoint_count = 2;
    t.small_game = 0;
}

// No usable region: every member in play that is neither on a link nor
// fighting walks straight to the target.
void move_straight(Tribe& t, int32_t x, int32_t y) {
    for_each_group_member(t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!group_member_living(c) || on_link(*c) || c->ai_status == AI_FIGHTING) return;
        start_order_walk(s, *c, x, y);
        c->target_type = TARGET_CANCELLED;
    });
}

// 1 when every member the move places stands on a tile of the last flood.
bool members_inside_flood(const Tribe& t) {
    const WorldMap& m = g_world_map;
    const auto stamp = static_cast<int16_t>(g_tile_searcher.stamp);
    bool inside = true;
    for_each_group_member(t, [&](int32_t s) {
        const Chimp* c = chimp_at(s);
        if (!inside || !group_member_living(c)) return;
        if (c->tile < 0 || c->tile >= MAP_TILES || m.search_stamp[c->tile] != stamp) inside = false;
    });
    return inside;
}

}  // namespace

int32_t group_move_spacing(int32_t is_herd, uint32_t target_flags, int32_t person_type) {
    if (is_herd != 0) return 3;
    if ((target_flags & (TILE_WALL | TILE_MOAT)) != 0) return 1;
    if (moving_engine_crew(person_type) != 0) return 4;
    return 2;
}

int32_t next_spaced_queue_tile_from(int32_t spacing, int32_t px, int32_t py) {
    TileSearcher& ts = g_tile_searcher;
    TribeTable& tt = g_tribe_table;
    const WorldMap& m = g_world_map;
    spacing = std::max(spacing, 1);
    const int32_t end = std::min(ts.search_queue_count(), SPACED_QUEUE_END);
    const int16_t stamp = ts.queue_tile[0] >= 0 && ts.queue_tile[0] < MAP_TILES ? m.search_stamp[ts.queue_tile[0]] : 0;
    int32_t chosen = 0;
    bool found = false;
    for (int32_t i = std::max(tt.spot_cursor, 0); i < end; ++i) {
        const int32_t tile = ts.queue_tile[i];
        if (tile < 0 || tile >= MAP_TILES || m.search_stamp[tile] != stamp) break;
        const int32_t d = m.search_distance[tile];
        if (d <= 0 || d >= SPACED_QUEUE_END) continue;
        const int32_t y = ts.queue_y[i], x = tile_x(tile, y);
        if ((std::abs(x - px) + std::abs(y - py)) % spacing != 0) continue;
        chosen = i;
        found = true;
        break;
    }
    const int32_t tile = ts.queue_tile[chosen];
    tt.spot_y = ts.queue_y[chosen];
    tt.spot_x = tile_x(tile, tt.spot_y);
    tt.spot_cursor = found ? chosen + 1 : 0;
    return tile;
}

int32_t order_group_move(int32_t group, int32_t x, int32_t y, int32_t mode, int32_t player_order, int32_t flag) {
    Tribe* tp = g_tribe_table.active(group);
    if (tp == nullptr || (x == 0 && y == 0) || x < 0 || y < 0 || x >= MAP_ROWS || y >= MAP_ROWS) return 0;
    Tribe& t = *tp;
    const int32_t target = tile_at(x, y);
    WorldMap& m = g_world_map;
    if (target < 0 || !tile_exists(x, y) || (m.tile_flags[target] & BORDER_FLAGS) != 0) return 0;
    ++g_tribe_table.move_orders;
    TileSearcher& ts = g_tile_searcher;

    // The regions of the leader and the target.
    const int32_t to_region = m.region_id[target];
    if (to_region == 0) return 0;
    const int32_t leader_slot = t.leader;
    Chimp* leader = chimp_at(leader_slot);
    const bool leader_placed = group_member_living(leader) && leader->tile >= 0 && leader->tile < MAP_TILES;
    int32_t from_region = leader_placed ? m.region_id[leader->tile] : 0;
    bool moat_case = false;
    if (leader_placed && (m.tile_flags[leader->tile] & TILE_MOAT) != 0) {
        from_region = ts.find_land_beyond_moat(t.owner, to_region, leader->tile_x, leader->tile_y);
        moat_case = true;
    }
    if (from_region == 0) {
        if (player_order != 0) keep_player_order(t, x, y, mode);
        move_straight(t, x, y);
        t.person_target = 0;
        t.person_target_serial = 0;
        return 1;
    }
    // Different regions must be joined for the owner; a leader up on a wall
    // or a building may still step off toward the target.
    int32_t exit_inside = -1, exit_outside = -1;
    if (from_region != to_region) {
        bool climbers = false;
        for_each_group_member(t, [&](int32_t s) {
            const Chimp* c = chimp_at(s);
            if (group_member_living(c) && c->can_climb_ladders != 0) climbers = true;
        });
        const int32_t joining =
            ts.regions_connected(t.owner, from_region, to_region, climbers ? LINKS_ALL : LINKS_NO_LADDERS);
        if (joining == 0) {
            if (ts.unit_is_on_structure_top(leader_slot) == 0 || ts.find_region_exit_toward(leader_slot, x, y) == 0)
                return 0;
            exit_inside = ts.result_a[2];
            exit_outside = ts.result_c[2];
        } else if (ts.choose_region_link(leader_slot, from_region, joining) == 0) {
            return 0;
        }
    }
    if (player_order != 0) keep_player_order(t, x, y, mode);

    // The flood around the target grows until every member stands in it.
    const uint32_t target_flags = m.tile_flags[target];
    const int32_t cap = moat_case                                                  ? FLOOD_CAP_MOAT
                        : (target_flags & (TILE_WALL | TILE_FOOTPRINT_SOLID)) != 0 ? FLOOD_CAP_WALL
                                                                                   : FLOOD_CAP_OPEN;
    auto flood = [&](int32_t limit, FloodStart start) {
        if (moat_case) ts.flood_for_assault(x, y, -1, -1, limit, start);
        else ts.flood_from(x, y, -1, -1, limit, start);
    };
    int32_t limit = FLOOD_STEP;
    flood(limit, FLOOD_FRESH);
    bool inside = members_inside_flood(t);
    while (!inside && limit + FLOOD_STEP < cap) {
        limit += FLOOD_STEP;
        flood(limit, FLOOD_RESUME);
        inside = members_inside_flood(t);
    }

    // Places: the next spaced tile of the flood for each member in bitset
    // order; the members' sort keys are their flood distances (their member
    // numbers when the flood never reached them all).
    TribeTable& tt = g_tribe_table;
    tt.spot_cursor = 0;
    tt.sort_count = 0;
    int32_t unsorted = 0;
    for_each_group_member(t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!takes_a_place(c)) return;
        const int32_t key = inside ? m.search_distance[c->tile] : c->tribe_member;
        next_spaced_queue_tile_from(group_move_spacing(t.is_herd, target_flags, c->type), x, y);
        c->order_x = static_cast<int16_t>(tt.spot_x);
        c->order_y = static_cast<int16_t>(tt.spot_y);
        if (c->type == PERSON_ENGINEER) c->carried = 0;
        // Beyond the sort buffer's room members keep their bitset order.
        if (tt.sort_count < TRIBE_SORT_CAPACITY) tt.sort_buffer[tt.sort_count++] = {s, key};
        else c->tribe_member = static_cast<int16_t>(TRIBE_SORT_CAPACITY + unsorted++);
    });
    // The same members walk to their places (each route search floods
    // afresh, so the places are all taken from the move's flood first).
    for_each_group_member(t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!takes_a_place(c)) return;
        int32_t walking = start_order_walk(s, *c, c->order_x, c->order_y);
        if (walking == 0 && exit_inside >= 0 && exit_inside < MAP_TILES &&
            (m.tile_flags[c->tile] & (TILE_WALL | TILE_FOOTPRINT_SOLID)) != 0) {
            const int32_t ey = TILE_ROW[static_cast<size_t>(exit_inside)];
            walking = g_chimp_manager.walk_to_tile(s, tile_x(exit_inside, ey), ey, ROUTE_NEW_SEARCH);
            if (walking != 0) {
                c->ai_status = AI_LEAVE_LINK;
                c->step_off_tile() = exit_outside;
            }
        }
        if (walking != 0 && flag != 0) c->order_flash = 16;
        c->sloth = 0;
        c->march_delay = 0;
        c->target_type = TARGET_CANCELLED;
    });
    // Formation numbers 0, 1, 2 ... by the keys, equal keys in bitset order.
    std::stable_sort(tt.sort_buffer, tt.sort_buffer + tt.sort_count,
                     [](const TribeSortEntry& a, const TribeSortEntry& b) { return a.key < b.key; });
    for (int32_t k = 0; k < tt.sort_count; ++k)
        g_chimp_manager.slots[tt.sort_buffer[k].person].tribe_member = static_cast<int16_t>(k);
    t.person_target = 0;
    t.person_target_serial = 0;
    return 1;
}

namespace {

void move_to_spot_from(int32_t group, bool from_own_spot) {
    const Tribe* t = g_tribe_table.active(group);
    if (t == nullptr) return;
    const Chimp* leader = chimp_at(t->leader);
    if (!group_member_living(leader)) return;
    const int32_t first = from_own_spot && t->spot > 0 ? t->spot % SPOT_COUNT : 0;
    for (int32_t k = first; k < SPOT_COUNT; ++k) {
        const int32_t x = leader->tile_x + SPOT_OFFSETS[k][0], y = leader->tile_y + SPOT_OFFSETS[k][1];
        if (!tile_exists(x, y)) continue;
        const int32_t tile = tile_at(x, y);
        if ((g_world_map.tile_flags[tile] & BORDER_FLAGS) != 0) continue;
        if (group_fits_spot(group, leader->tile_x, leader->tile_y, x, y) == 0) continue;
        order_group_move(group, x, y, 0, 0, 0);
        return;
    }
}

// The living members, counted by a test.
template <class Test>
int32_t count_living(int32_t group, Test test) {
    const Tribe* t = g_tribe_table.active(group);
    if (t == nullptr) return 0;
    int32_t n = 0;
    for_each_group_member(*t, [&](int32_t s) {
        const Chimp* c = chimp_at(s);
        if (group_member_living(c) && test(s, *c)) ++n;
    });
    return n;
}

bool walks(const Chimp& c) { return c.walk_state != WALK_STANDING; }

}  // namespace

void move_group_to_spot(int32_t group) { move_to_spot_from(group, true); }
void move_group_to_free_spot(int32_t group) { move_to_spot_from(group, false); }

void set_group_status(int32_t group, int32_t status) {
    const Tribe* t = g_tribe_table.active(group);
    if (t == nullptr) return;
    for_each_group_member(*t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!group_member_living(c)) return;
        c->ai_status = static_cast<int16_t>(status);
        c->anim_frame_no = 0;
        c->seated = 0;
    });
}

void wander_group(int32_t group) {
    const Tribe* t = g_tribe_table.active(group);
    if (t == nullptr) return;
    // A held herd goes out and comes back; any other wanders off.
    const WanderTrip trip = t->herd_held != 0 ? WANDER_ROUND_TRIP : WANDER_ONE_WAY;
    for_each_group_member(*t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!group_member_living(c) || on_link(*c) || walks(*c) || c->ai_status == AI_FIGHTING) return;
        if (g_chimp_manager.walk_wander_route(s, WANDER_RANGE, trip, WANDER_STRICT) != 0) c->ai_status = AI_WANDER;
    });
}

void stand_group_up(int32_t group) {
    const Tribe* t = g_tribe_table.active(group);
    if (t == nullptr) return;
    for_each_group_member(*t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!group_member_living(c)) return;
        g_chimp_manager.start_stand_up(s);
        c->anim_frame_no = 0;
    });
}

int32_t group_moat_member(int32_t group) {
    const Tribe* t = g_tribe_table.active(group);
    if (t == nullptr) return 0;
    int32_t found = 0;
    for_each_group_member(*t, [&](int32_t s) {
        const Chimp* c = chimp_at(s);
        if (found == 0 && group_member_living(c) && c->tile >= 0 && c->tile < MAP_TILES &&
            (g_world_map.tile_flags[c->tile] & TILE_MOAT) != 0)
            found = s;
    });
    return found;
}

int32_t group_has_raised_ladder(int32_t group) {
    return count_living(group,
                        [](int32_t, const Chimp& c) {
                            return c.type == PERSON_LADDERMAN && c.ai_status == AI_LADDERMAN_HOLDING;
                        }) > 0
               ? 1
               : 0;
}

int32_t group_has_climbers(int32_t group) {
    return count_living(group, [](int32_t, const Chimp& c) { return c.can_climb_ladders != 0; }) > 0 ? 1 : 0;
}

int32_t group_all_standing(int32_t group) {
    return count_living(group, [](int32_t, const Chimp& c) { return walks(c); }) == 0 ? 1 : 0;
}

int32_t group_walking_share(int32_t group) {
    const int32_t living = count_living(group, [](int32_t, const Chimp&) { return true; });
    const int32_t walking = count_living(group, [](int32_t, const Chimp& c) { return walks(c); });
    if (walking == 0) return 100;
    if (2 * walking <= living) return 50;
    return walking < living ? 1 : 0;
}

int32_t group_member_crowded(int32_t group) {
    const Tribe* t = g_tribe_table.active(group);
    if (t == nullptr) return 0;
    const WorldMap& m = g_world_map;
    int32_t result = -1;
    for_each_group_member(*t, [&](int32_t s) {
        const Chimp* c = chimp_at(s);
        if (result >= 0 || !group_member_living(c)) return;
        if (walks(*c) || on_link(*c) || c->ai_status == AI_FIGHTING) {
            result = 0;
            return;
        }
        if (c->tile < 0 || c->tile >= MAP_TILES) return;
        int32_t guard = 0;
        for (int32_t p = m.unit_list_head[c->tile]; p > 0 && guard < CHIMP_LIST_LIMIT; ++guard) {
            const Chimp* o = chimp_at(p);
            if (o == nullptr) break;
            if (p != s && group_member_living(o) && o->tribe != group && !walks(*o)) {
                result = 1;
                return;
            }
            p = o->next_chimp;
        }
    });
    return result > 0 ? 1 : 0;
}

int32_t group_fits_spot(int32_t group, int32_t leader_x, int32_t leader_y, int32_t x, int32_t y) {
    const Tribe* t = g_tribe_table.active(group);
    if (t == nullptr || !tile_exists(leader_x, leader_y) || !tile_exists(x, y)) return 0;
    const int32_t from = tile_at(leader_x, leader_y), to = tile_at(x, y);
    const WorldMap& m = g_world_map;
    if (m.region_id[to] != m.region_id[from]) return 0;
    // Every living member needs a queue tile of a flood from the spot on
    // which no still person of another group stands.
    TileSearcher& ts = g_tile_searcher;
    ts.flood_avoiding_units(x, y, -1, -1, SPOT_FLOOD_LIMIT, FLOOD_FRESH);
    const int32_t spacing = (m.tile_flags[to] & TILE_WALL) != 0 ? 1 : 2;
    const int32_t room = ts.search_queue_count();
    int32_t n = 0;
    bool fits = true;
    for_each_group_member(*t, [&](int32_t s) {
        if (!fits || !group_member_living(chimp_at(s))) return;
        const int32_t q = n * spacing;
        ++n;
        if (q >= room || q >= SPOT_QUEUE_MAX) {
            fits = false;
            return;
        }
        const int32_t tile = ts.search_queue_tile(q);
        int32_t guard = 0;
        for (int32_t p = m.unit_list_head[tile]; p > 0 && guard < CHIMP_LIST_LIMIT; ++guard) {
            const Chimp* o = chimp_at(p);
            if (o == nullptr) break;
            if (group_member_living(o) && o->tribe != group && o->ai_status != AI_WALK_TO_ORDER && o->path_length == 0)
                fits = false;
            p = o->next_chimp;
        }
    });
    return fits ? 1 : 0;
}

int32_t stop_group_walking(int32_t group) {
    const Tribe* t = g_tribe_table.active(group);
    if (t == nullptr) return 1;
    int32_t none = 1;
    for_each_group_member(*t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!group_member_living(c)) return;
        if (on_link(*c) || c->ai_status == AI_WALK_TO_ORDER) {
            none = 0;
            if (c->ai_status == AI_WALK_TO_ORDER) {
                g_chimp_manager.stop_chimp_movement(s);
                c->ai_status = AI_DECIDE;
            }
        }
    });
    return none;
}

int32_t group_routes_finished(int32_t group) {
    const Tribe* t = g_tribe_table.active(group);
    if (t == nullptr) return 1;
    int32_t finished = 1;
    for_each_group_member(*t, [&](int32_t s) {
        const Chimp* c = chimp_at(s);
        if (finished != 0 && group_member_living(c) && g_chimp_manager.chimp_route_finished(s) == 0) finished = 0;
    });
    return finished;
}

}  // namespace vk
