/*
 * Runs deer, wolf, rabbit and bear groups as whole herds: one call of a tick handler advances the
 * group's counters and, where due, searches a route, orders a move or adds a birth. The state
 * lives in the Tribe record: started leads from gathering to the normal cycle, task and task_ticks
 * alternate outings with pauses, and herd_state times an alarm. spawn_animal_group stores each
 * herd's tile in the remembered points, and the respawn functions read deer and rabbit points
 * back. clear_spawn_points has to empty the lists before another map's points can be stored.
 */
#include "military/herds.h"

#include "buildings/lords.h"
#include "military/group_move.h"
#include "military/group_orders.h"
#include "military/troop_waves.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "people/person_types.h"
#include "platform/core/random_table.h"
#include "platform/sound/sound_director.h"
#include "world/plant_services.h"
#include "world/screen_order.h"
#include "world/sector_map.h"
#include "world/tile_flags.h"
#include "world/tile_searches.h"
#include "world/vegetation.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

// These are references into the game block, not storage of their own: whatever clears or reloads
// the block changes them too.
HerdPoints& g_herd_points = g_lords_state.game.herd_points;
int16_t& rabbit_boom_countdown = g_lords_state.game.rabbit_boom_countdown;

namespace {

constexpr int32_t HERD_CAP = 30;
constexpr int32_t DEER_ALARM_TICKS = 800;
constexpr int32_t RABBIT_ALARM_TICKS = 3000;
constexpr int32_t DEER_TRAVEL_TICKS = 800;
constexpr int32_t WOLF_TRAVEL_TICKS = 300;
constexpr int32_t BEAR_TRAVEL_TICKS = 800;
// Past 7999 the clock drops to 4000, not to 0, so a running herd never looks new again to
// bear_tick, which tests for a clock above 100.
constexpr int32_t CLOCK_WRAP_ABOVE = 7999;
constexpr int32_t CLOCK_WRAP_TO = 4000;
// Compared for equality with hit_countdown, so the pack reacts only on a tick that finds exactly
// this value.
constexpr int32_t WOLF_HIT_NOW = 100;
constexpr int32_t DEER_RUN_SOUND = 167;
// Tiles a respawned herd must be free of: water, walls, buildings, the
// map's border and the standing of knights, engines and shields.
constexpr uint32_t RESPAWN_BLOCKERS = 0x50501581u;
// spawn_animal_group tests this mask by itself, so a point that passed RESPAWN_BLOCKERS can still
// be refused there.
constexpr uint32_t SPAWN_BLOCKERS = IMPASSABLE_MASK;
// Ticks a deer herd waits before its next leg; a draw picks one of the four.
constexpr int16_t WAITS[4] = {800, 600, 400, 200};
// The scenario type of a free-build map (GameFacts.scenario_type).
constexpr int32_t SCENARIO_TYPE_FREE_BUILD = 3;
// A route search of the sector map: its kind (the depth of the search) and
// the second mode (avoiding people and buildings instead of danger).
constexpr int32_t SEARCH_NEW_SECTOR = 2;
constexpr int32_t SEARCH_RABBIT_FLIGHT = 3;
// Passed to route_group_by_sectors, unlike its neighbours, which go to search_sectors.
constexpr int32_t ROUTE_RABBIT = 4;
constexpr int32_t SEARCH_AWAY = 5;

// Uses the shared table's current value, then steps the table; the result is 0 to n - 1 and n must
// be above 0. A value of 300 with n 128 gives 44. An added or dropped draw shifts the results of
// later ones.
int32_t draw_random(int32_t n) {
    RandomTable& r = g_random_table;
    const int32_t v = (r.value_a & 0x7fff) % n;
    r.next_random_a();
    return v;
}

bool editor_view() { return g_game_facts.editor_view_shown != 0; }

bool is_living(const Chimp* c) { return c != nullptr && c->status != CHIMP_FREE && c->dying == 0; }

// Visits members by rising slot number from 1. Dying animals and free slots are skipped even while
// their member bit is set. The callback gets the record itself and may change it.
template <class F>
void for_each_living_member(const Tribe& t, F f) {
    for (int32_t n = 1; n < TRIBE_MEMBER_BITS && n < CHIMP_SLOTS; ++n) {
        if (!member_bit(t.members, n)) continue;
        Chimp* c = chimp_at(n);
        if (is_living(c)) f(n, *c);
    }
}

// Null when the leader is missing, dying or off the map, so callers have to test the result.
const Sector* leader_sector(const Tribe& t) {
    const Chimp* c = chimp_at(t.leader);
    if (!is_living(c) || tile_at(c->tile_x, c->tile_y) < 0) return nullptr;
    return &g_sector_map.at(c->tile_x / SECTOR_TILES, c->tile_y / SECTOR_TILES);
}

// The sector offers little to graze: fields, or more than 20 stony tiles.
bool poor_sector(const Tribe& t) {
    const Sector* s = leader_sector(t);
    return s != nullptr && (s->field_tiles > 0 || s->rough_count > 20);
}

// No living member walks a path.
bool all_standing(int32_t group) { return group_all_standing(group) != 0; }

// The whole group moves (not a player's order) to a tile.
void move_to(int32_t group, int32_t x, int32_t y) {
    if (tile_at(x, y) >= 0) order_group_move(group, x, y, 0, 0, 0);
}

// Both fields are set even when no living leader gave a target; otherwise herd_waits would end
// every tick here.
void gather_on_leader(int32_t group, Tribe& t) {
    const Chimp* c = chimp_at(t.leader);
    if (is_living(c)) move_to(group, c->tile_x, c->tile_y);
    t.task = 1;
    t.started = 2;
}

// A herd that has not started gathers on its leader (a warren stands up
// first); in the editor's view it stands with its clock at 0. True when the
// tick ends there.
bool herd_waits(int32_t group, Tribe& t, bool stand_up_first = false) {
    if (t.started == 0) {
        if (stand_up_first) stand_group_up(group);
        gather_on_leader(group, t);
        return true;
    }
    if (editor_view()) {
        t.herd_clock = 0;
        return true;
    }
    return false;
}

// The stored count is clamped here and below, so a value beyond the waypoint array never leads to
// an index outside it.
bool has_route(const Tribe& t) { return std::clamp<int32_t>(t.waypoint_count, 0, TRIBE_WAYPOINTS) > 0; }

void walk_to_waypoint(int32_t group, Tribe& t, int32_t index) {
    const int32_t count = std::clamp<int32_t>(t.waypoint_count, 0, TRIBE_WAYPOINTS);
    // Leaves before the clamp below, whose upper bound would be -1 and so lie under the lower one,
    // which std::clamp does not allow.
    if (count == 0) return;
    const int32_t i = std::clamp(index, 0, count - 1);
    move_to(group, t.waypoints[i][0], t.waypoints[i][1]);
}

void walk_to_last_point(int32_t group, Tribe& t) {
    walk_to_waypoint(group, t, std::clamp<int32_t>(t.waypoint_count, 0, TRIBE_WAYPOINTS) - 1);
}

// Walking the route: the members stand up and the group moves to the next
// waypoint; after the last one the route is cleared and the herd counts as
// travelling.
void walk_route(int32_t group, Tribe& t) {
    // Each call walks one leg. With three waypoints and the index at 0, three calls order moves
    // and the fourth clears the route and starts the task count. An empty route is cleared on the
    // first call.
    const int32_t count = std::clamp<int32_t>(t.waypoint_count, 0, TRIBE_WAYPOINTS);
    if (t.waypoint_index < 0 || t.waypoint_index >= count) {
        group_set_waypoints(group, nullptr, 0);
        t.task = 1;
        t.task_ticks = 0;
        return;
    }
    stand_group_up(group);
    walk_to_waypoint(group, t, t.waypoint_index);
    ++t.waypoint_index;
}

// With a route the members stand up and go: to its first or its last
// point, or wandering about.
void stand_up_and_walk_to(int32_t group, Tribe& t, int32_t index) {
    if (!has_route(t)) return;
    stand_group_up(group);
    walk_to_waypoint(group, t, index);
}
void stand_up_and_wander(int32_t group, const Tribe& t) {
    if (!has_route(t)) return;
    stand_group_up(group);
    wander_group(group);
}

// The loop goes on after a write, so the point lands in every entry whose x is 0. On an empty list
// (50, 60) fills all four entries, and a later point finds no free one.
void write_point(int16_t (*list)[2], int32_t x, int32_t y) {
    for (int32_t i = 0; i < HERD_SPAWN_POINTS; ++i) {
        if (list[i][0] != 0) continue;
        list[i][0] = static_cast<int16_t>(x);
        list[i][1] = static_cast<int16_t>(y);
    }
}

int32_t tile_height(int32_t x, int32_t y) {
    const int32_t t = tile_at(x, y);
    return t >= 0 ? g_world_map.height[t] : 0;
}

// An empty entry is (0, 0) and is refused. The off-map test has to precede the flag lookup,
// because t is the index.
bool free_for_respawn(int32_t x, int32_t y) {
    const int32_t t = tile_at(x, y);
    return (x > 0 || y > 0) && t >= 0 && (g_world_map.tile_flags[t] & RESPAWN_BLOCKERS) == 0;
}

// The first usable point of a list, then the first border point of the
// players' lists (all players' with `every_player`, else the first that
// has one): 1 with the tile.
bool first_spawn_point(const int16_t (*list)[2], bool every_player, int32_t* x, int32_t* y) {
    for (int32_t i = 0; i < HERD_SPAWN_POINTS; ++i) {
        if (!free_for_respawn(list[i][0], list[i][1])) continue;
        *x = list[i][0];
        *y = list[i][1];
        return true;
    }
    // Without every_player the first player who has points decides alone: if his first point is
    // blocked the search fails, even if a later player's is free. The tile is written only on
    // success.
    const SpacedPointTables& sp = g_spaced_points;
    for (int32_t p = 1; p <= MAX_PLAYER_SLOTS; ++p) {
        if (std::clamp(sp.lord_point_count[p], 0, SPACED_LORD_POINTS) == 0) continue;
        const PointXY& b = sp.lord_points[p][0];
        if (free_for_respawn(b.x, b.y)) {
            *x = b.x;
            *y = b.y;
            return true;
        }
        if (!every_player) return false;
    }
    return false;
}

bool network_game() { return g_net_session.networked != 0; }

// A new animal's sub-kind, 0..3: the variant of its animations it starts
// with (grazing, resting, sitting); it fades in.
void born(Chimp& c) {
    c.anim_sub_state = static_cast<int16_t>(draw_random(4));
    c.fade = 32;
}

// The low three bits of the animal's random value choose: one of the eight values gives role 0,
// four give 1 and three give 2. A random of 13 has low bits 5 and gives 1.
int32_t deer_role(int32_t random) {
    static constexpr int8_t ROLE[8] = {0, 1, 2, 1, 1, 1, 2, 2};
    return ROLE[random & 7];
}

}  // namespace

// Returns the new group, or 0 when none was made. Birds form no group, so they give 0 even when
// they were placed. The members of a herd all start on the same tile, and a failed spawn ends the
// loop with the herd smaller than drawn.
int32_t spawn_animal_group(int32_t kind, int32_t x, int32_t y, int32_t height) {
    const int32_t tile = tile_at(x, y);
    if (tile < 0) return 0;
    if (kind == ANIMAL_GROUP_PERCHED_BIRDS) {
        settle_birds_near(x, y);
        return 0;
    }
    if (kind == ANIMAL_GROUP_CIRCLING_BIRD) {
        if ((g_world_map.tile_flags[tile] & TILE_WATER) != 0) spawn_circling_bird(x, y);
        return 0;
    }
    int32_t type = 0, group_type = 0, count = 0;
    switch (kind) {
        case ANIMAL_GROUP_DEER:
            type = PERSON_DEER;
            group_type = TRIBE_KIND_DEER;
            // Gives 9 to 12 deer; the draws below give 3 or 4 wolves and 14 to 21 rabbits.
            count = 9 + draw_random(4);
            break;
        case ANIMAL_GROUP_WOLVES:
            type = PERSON_WOLF;
            group_type = TRIBE_KIND_WOLVES;
            count = 3 + draw_random(2);
            break;
        case ANIMAL_GROUP_RABBITS:
            type = PERSON_RABBIT;
            group_type = TRIBE_KIND_RABBITS;
            count = 14 + draw_random(8);
            break;
        case ANIMAL_GROUP_BEAR:
            type = PERSON_BEAR;
            group_type = TRIBE_KIND_BEARS;
            count = 1;
            break;
        default: return 0;
    }
    // Tested before create_group, so a blocked tile leaves no empty group behind.
    if ((g_world_map.tile_flags[tile] & SPAWN_BLOCKERS) != 0) return 0;
    const int32_t g = create_group(0, 0);
    if (g == 0) return 0;
    Tribe& t = g_tribe_table.records[g];
    t.group_type = static_cast<int16_t>(group_type);
    t.is_herd = 1;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t s = g_chimp_manager.spawn_chimp(0, 0, x * 8, y * 8, height, type);
        Chimp* c = chimp_at(s);
        if (c == nullptr) break;
        add_group_member(s, g);
        born(*c);
        // A deer's herd role is its variant (the two adult coats and the
        // young): the first deer leads, the two after it are grown.
        if (type == PERSON_DEER) c->variant = static_cast<uint8_t>(i == 0 ? 0 : i <= 2 ? 1 : deer_role(c->random));
    }
    // Taken after the loop, once the animals have joined. Ten deer get the limits 5 and 20; four
    // wolves get 2 and 4, so a pack only makes good its losses.
    t.herd_min = static_cast<int16_t>(t.member_count / 2);
    t.herd_max = static_cast<int16_t>(type == PERSON_WOLF ? t.member_count : t.member_count * 2);
    // Respawned herds pass here as well, so a rabbit respawn puts its tile at the front of the
    // rabbit list.
    switch (kind) {
        case ANIMAL_GROUP_DEER: remember_deer_point(x, y); break;
        case ANIMAL_GROUP_WOLVES: remember_wolf_point(x, y); break;
        case ANIMAL_GROUP_RABBITS: remember_rabbit_point(x, y); break;
        default: remember_bear_point(x, y); break;
    }
    return g;
}

void remember_deer_point(int32_t x, int32_t y) { write_point(g_herd_points.deer, x, y); }
void remember_wolf_point(int32_t x, int32_t y) { write_point(g_lords_state.game.remembered_entry_points, x, y); }
void remember_bear_point(int32_t x, int32_t y) { write_point(g_herd_points.bears, x, y); }
// Entry 0 is overwritten each time, so first_spawn_point tries the latest rabbit point first,
// while the other entries keep the point that filled them.
void remember_rabbit_point(int32_t x, int32_t y) {
    write_point(g_herd_points.rabbits, x, y);
    g_herd_points.rabbits[0][0] = static_cast<int16_t>(x);
    g_herd_points.rabbits[0][1] = static_cast<int16_t>(y);
}

// The wolves' list lies in the game block outside HerdPoints, so it needs its own loop.
void clear_spawn_points() {
    g_herd_points = HerdPoints{};
    GameBlock& game = g_lords_state.game;
    for (auto& p : game.remembered_entry_points) p[0] = p[1] = 0;
    game.entry_point_cursor = 0;
}

// The lowest slot number wins; the walk runs on, but later matches change nothing.
int32_t first_doe(int32_t group) {
    const Tribe* t = g_tribe_table.live(group);
    if (t == nullptr) return 0;
    int32_t doe = 0;
    for_each_living_member(*t, [&](int32_t n, Chimp& c) {
        if (doe == 0 && c.type == PERSON_DEER && c.variant == 1) doe = n;
    });
    return doe;
}

// The role comes from c.random, so the shared random table does not move. Low bits 0 and 1 give
// role 0, 2 to 5 give role 1, and 6 and 7 leave the deer at role 2.
void reroll_deer_roles(int32_t group) {
    const Tribe* t = g_tribe_table.live(group);
    if (t == nullptr) return;
    for_each_living_member(*t, [&](int32_t, Chimp& c) {
        if (c.type != PERSON_DEER || c.variant != 2) return;
        const int32_t v = c.random & 7;
        c.variant = static_cast<uint8_t>(v <= 1 ? 0 : v <= 5 ? 1 : 2);
    });
}

// Counts one tick per call and tries a birth at the threshold. With herd_min 2 and interval 500, a
// pack of three waits 500 ticks and a pack of two 125. An alarm or the editor's view returns
// before the counter moves, so the count pauses and is not lost.
int32_t regrow_herd(int32_t group, int32_t interval, int32_t type) {
    Tribe* t = g_tribe_table.live(group);
    if (editor_view() || t == nullptr || t->herd_state != 0) return 0;
    // Deer are born to the herd's first doe: a herd without one has no young.
    const Chimp* parent = chimp_at(type == PERSON_DEER ? first_doe(group) : t->leader);
    const int32_t threshold = t->member_count > t->herd_min ? interval : interval / 4;
    // During a boom the interval is 3, and a quarter of it rounds down to 0, so a warren at or
    // below its minimum tries on every call.
    if (++t->regrow_counter < threshold) return 0;
    // Reset before the remaining tests, so a full herd, a missing parent or a failed draw costs a
    // whole new wait.
    t->regrow_counter = 0;
    if (t->member_count >= t->herd_max || !is_living(parent)) return 0;
    const bool boom = type == PERSON_RABBIT && rabbit_boom_countdown > 0;
    const int32_t need = boom ? 110 : t->member_count >= t->herd_min ? 100 : 25;
    // The draw has to reach need: 100 leaves 28 of the 128 results for a birth, 25 leaves 103 for
    // a herd below its minimum, and the boom's 110 leaves 18.
    if (draw_random(128) < need) return 0;
    const int32_t s = g_chimp_manager.spawn_chimp(0, 0, parent->tile_x * 8, parent->tile_y * 8, parent->z, type);
    Chimp* c = chimp_at(s);
    if (c == nullptr) return 0;
    add_group_member(s, group);
    born(*c);
    if (type == PERSON_DEER) {
        // The newborn is already a member when the roles are redrawn, so it takes part: low random
        // bits of 3 make it role 1 at once.
        c->variant = 2;
        reroll_deer_roles(group);
    }
    return 1;
}

// Paced like regrow_herd, but the new bear gets a group of its own on the leader's tile instead of
// joining this one.
int32_t bear_spawn_check(int32_t group, int32_t interval, int32_t maximum, int32_t type) {
    Tribe* t = g_tribe_table.live(group);
    if (editor_view() || t == nullptr || t->herd_state != 0) return 0;
    // Mission 38 (of the economic campaign) keeps its bears as they are.
    if (g_game_facts.mission == 38 && type == PERSON_BEAR) return 0;
    if (++t->spawn_counter < interval) return 0;
    t->spawn_counter = 0;
    if (draw_random(128) <= 99) return 0;
    int32_t alive = 0;
    // Only free slots are left out, so a dying bear still counts towards the maximum.
    for (int32_t n = 1; n < CHIMP_SLOTS; ++n) {
        const Chimp& c = g_chimp_manager.slots[n];
        if (c.status != CHIMP_FREE && c.type == type) ++alive;
    }
    if (alive >= maximum) return 0;
    const Chimp* bear = chimp_at(t->leader);
    if (!is_living(bear)) return 0;
    return spawn_animal_group(ANIMAL_GROUP_BEAR, bear->tile_x, bear->tile_y, bear->z) != 0 ? 1 : 0;
}

// Works in a fixed order: limits, alarm, birth, gathering, flight, then pause or next leg,
// returning once a step has used the tick. The limits follow the present size, so a herd with
// members is always above its minimum and below its maximum; HERD_CAP is what bounds growth.
void deer_herd_tick(int32_t group) {
    Tribe* tp = g_tribe_table.active(group);
    if (tp == nullptr) return;
    Tribe& t = *tp;
    t.is_herd = 1;
    if (t.member_count <= HERD_CAP) {
        t.herd_min = static_cast<int16_t>(t.member_count / 2);
        t.herd_max = static_cast<int16_t>(t.member_count * 2);
    } else {
        cap_group_size(group, HERD_CAP);
        t.herd_min = HERD_CAP / 2;
        t.herd_max = HERD_CAP * 2;
    }
    // Wolves, people or deer of an attacked herd in the leader's sector
    // (the panic count holds the last two) alarm a calm herd.
    if (const Sector* s = leader_sector(t);
        s != nullptr && t.herd_state == 0 && (s->wolf_tiles > 0 || s->panic_tiles > 0))
        t.herd_state = 1;
    // A birth sends the herd on at once. With no waypoints, walk_route starts the task count
    // instead of a move.
    if (regrow_herd(group, 100, PERSON_DEER) != 0) {
        search_sectors(group, SEARCH_NEW_SECTOR, 0);
        walk_route(group, t);
        return;
    }
    if (herd_waits(group, t)) return;
    if (t.herd_state != 0) {
        // herd_state is flag and counter in one: at 1 the flight is ordered, once, and later ticks
        // only count. After 800 ticks it reaches 801 and falls back to 0.
        if (t.herd_state == 1) {
            search_sectors(group, SEARCH_AWAY, 0);
            if (!has_route(t)) search_sectors(group, SEARCH_AWAY, 1);
            if (has_route(t)) {
                if (const Chimp* leader = chimp_at(t.leader))
                    g_sound_director.play_effect_at(leader->tile_x, leader->tile_y, DEER_RUN_SOUND);
                walk_to_last_point(group, t);
            } else {
                spread_group_around_leader(group);
            }
        }
        if (++t.herd_state > DEER_ALARM_TICKS) t.herd_state = 0;
        return;
    }
    if (t.task != 0) {
        if (++t.task_ticks >= DEER_TRAVEL_TICKS) {
            t.task = 0;
            t.task_ticks = 0;
            // Overrides the wait drawn earlier with the shortest one, so the herd leaves poor
            // ground sooner.
            if (poor_sector(t)) t.herd_wait = 200;
        }
        return;
    }
    // One leg is walked per wait. A new route is searched only when none is left, which is the
    // case after walk_route has cleared the old one.
    if (++t.task_ticks < t.herd_wait) return;
    t.task_ticks = 0;
    t.herd_wait = WAITS[draw_random(4)];
    if (!has_route(t)) search_sectors(group, SEARCH_AWAY, 0);
    if (has_route(t)) walk_route(group, t);
}

void wolf_pack_tick(int32_t group) {
    Tribe* tp = g_tribe_table.active(group);
    if (tp == nullptr) return;
    Tribe& t = *tp;
    t.is_herd = 1;
    if (++t.herd_clock > CLOCK_WRAP_ABOVE) t.herd_clock = CLOCK_WRAP_TO;
    // After this reaction the pack gets no births, searches or moves for as long as the countdown
    // stays positive.
    if (t.hit_countdown == WOLF_HIT_NOW) {
        for_each_living_member(t, [](int32_t, Chimp& c) { c.ai_status = 208; });
        t.herd_released = 1;
        return;
    }
    if (t.hit_countdown > 0) return;
    // A cub born: the pack searches a route on its next tick.
    if (all_standing(group) && regrow_herd(group, 500, PERSON_WOLF) != 0) {
        t.started = 1;
        return;
    }
    if (herd_waits(group, t)) return;
    if (t.started == 1) {
        search_sectors(group, SEARCH_NEW_SECTOR, 0);
        stand_up_and_walk_to(group, t, 0);
        t.started = 2;
        return;
    }
    // Task 0 is the outing: count 0 searches and sends the pack wandering, and count 149 calls it
    // to the route's end unless it is held. At other counts, as soon as all stand, the pause
    // begins; a pack that stops at 40 never gets the call at 149.
    if (t.task == 0) {
        if (t.task_ticks == 0) {
            search_sectors(group, SEARCH_NEW_SECTOR, 0);
            stand_up_and_wander(group, t);
        } else if (t.task_ticks == 149) {
            if (t.herd_held == 0 && has_route(t)) walk_to_last_point(group, t);
        } else if (all_standing(group)) {
            t.task = 1;
            t.task_ticks = 0;
            return;
        }
        ++t.task_ticks;
        return;
    }
    // Task 1 gives no orders and only counts to 300 before the next search.
    if (++t.task_ticks >= WOLF_TRAVEL_TICKS) {
        t.task = 0;
        t.task_ticks = 0;
    }
}

void rabbit_herd_tick(int32_t group) {
    Tribe* tp = g_tribe_table.active(group);
    if (tp == nullptr) return;
    Tribe& t = *tp;
    t.is_herd = 1;
    // Runs before herd_waits, so a warren can grow before it has gathered. The result is unused: a
    // birth does not interrupt the cycle as it does for deer and wolves.
    regrow_herd(group, rabbit_boom_countdown > 0 ? 3 : 80, PERSON_RABBIT);
    if (herd_waits(group, t, true)) return;
    if (t.herd_state != 0) {
        if (t.herd_state == 1) {
            search_sectors(group, SEARCH_RABBIT_FLIGHT, 0);
            if (!has_route(t)) search_sectors(group, SEARCH_RABBIT_FLIGHT, 1);
            stand_group_up(group);
            spread_group_around_leader(group);
        }
        if (++t.herd_state > RABBIT_ALARM_TICKS) t.herd_state = 0;
        return;
    }
    if (t.task == 0) {
        if (t.task_ticks == 0) {
            // The general search is only the fallback for a result of 0 from the ROUTE_RABBIT
            // search.
            if (route_group_by_sectors(group, ROUTE_RABBIT) == 0) search_sectors(group, SEARCH_NEW_SECTOR, 1);
            stand_up_and_wander(group, t);
        } else if (t.task_ticks == 149) {
            if (has_route(t)) walk_to_last_point(group, t);
        } else if (all_standing(group)) {
            t.task = 1;
            t.task_ticks = 0;
            return;
        }
        ++t.task_ticks;
        return;
    }
    // The sector is judged anew each tick: at a count of 50, a leader now in a poor sector ends
    // the pause at once, since 51 is past 20.
    if (++t.task_ticks >= (poor_sector(t) ? 20 : 400)) {
        t.task = 0;
        t.task_ticks = 0;
    }
}

void bear_tick(int32_t group) {
    Tribe* tp = g_tribe_table.active(group);
    if (tp == nullptr) return;
    Tribe& t = *tp;
    t.is_herd = 1;
    if (++t.herd_clock > CLOCK_WRAP_ABOVE) t.herd_clock = CLOCK_WRAP_TO;
    // There is no return here, so outside the editor's view the parent searches a new route in
    // this same tick.
    if (all_standing(group) && bear_spawn_check(group, 1000, MAX_BEARS, PERSON_BEAR) != 0) t.started = 1;
    if (herd_waits(group, t)) return;
    if (t.started == 1) {
        search_sectors(group, SEARCH_NEW_SECTOR, 0);
        stand_up_and_walk_to(group, t, 0);
        t.started = 2;
        return;
    }
    if (t.task == 0) {
        if (t.task_ticks == 0) {
            search_sectors(group, SEARCH_NEW_SECTOR, 1);
            stand_up_and_walk_to(group, t, std::clamp<int32_t>(t.waypoint_count, 0, TRIBE_WAYPOINTS) - 1);
        } else if (all_standing(group)) {
            t.task = 1;
            t.task_ticks = 0;
            return;
        }
        ++t.task_ticks;
        return;
    }
    ++t.task_ticks;
    // While the clock is at 100 or less the pause lasts 10 ticks instead of 800, so a new bear
    // soon sets out again.
    if (t.task_ticks >= (t.herd_clock > 100 ? BEAR_TRAVEL_TICKS : 10)) {
        t.task = 0;
        t.task_ticks = 0;
    }
}

void respawn_deer_herd() {
    const int32_t mode = g_game_facts.game_mode;
    if (mode == GAME_MODE_MAP_EDITOR || mode == GAME_MODE_SCENARIO_EDITOR || network_game()) return;
    // Of the custom games only the scenarios (siege, invasion, economic)
    // bring their deer back, never a free build.
    if (mode == GAME_MODE_CUSTOM && g_game_facts.scenario_type == SCENARIO_TYPE_FREE_BUILD) return;
    // start_deer comes from count_deer: a map counted with no deer never gets any here.
    if (g_troop_waves.start_deer <= 0 || g_lords_state.game.animal_counts[0] >= DEER_RESPAWN_BELOW) return;
    int32_t x = 0, y = 0;
    if (!first_spawn_point(g_herd_points.deer, false, &x, &y)) return;
    // A plant standing on the point makes way for the herd.
    const int32_t tile = tile_at(x, y);
    if (tile < 0) return;
    if (const int32_t id = g_world_map.plant_id[tile]; id > 0 && id < ROCK_ID_BASE) g_vegetation.plant_remove(id);
    spawn_animal_group(ANIMAL_GROUP_DEER, x, y, tile_height(x, y));
}

void respawn_rabbits() {
    if (network_game() || g_lords_state.game.animal_counts[2] >= RABBITS_RESPAWN_BELOW) return;
    int32_t x = 0, y = 0;
    if (!first_spawn_point(g_herd_points.rabbits, true, &x, &y)) return;
    // rabbit_spawn changes only after a group was made, so it keeps the tile of the last
    // successful respawn.
    if (spawn_animal_group(ANIMAL_GROUP_RABBITS, x, y, tile_height(x, y)) == 0) return;
    g_tribe_table.rabbit_spawn[0] = x;
    g_tribe_table.rabbit_spawn[1] = y;
}

// Makes the same tests as respawn_rabbits without creating anything. A result of 1 does not
// promise a spawn, as spawn_animal_group still applies its own mask.
int32_t rabbit_point_available() {
    if (network_game() || g_lords_state.game.animal_counts[2] >= RABBITS_RESPAWN_BELOW) return 0;
    int32_t x = 0, y = 0;
    return first_spawn_point(g_herd_points.rabbits, true, &x, &y) ? 1 : 0;
}

// Overwrites start_deer, so a call made after the deer have died out would stop respawn_deer_herd
// from bringing them back.
void count_deer() {
    int32_t n = 0;
    for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
        const Chimp& p = g_chimp_manager.slots[c];
        if (p.status == CHIMP_ACTIVE && p.type == PERSON_DEER && p.dying == 0) ++n;
    }
    g_troop_waves.start_deer = n;
}

}  // namespace vk
