/*
 * Plans and runs the siege tasks of computer groups in two halves that meet in the group's record.
 * The planning half, an assault or sustain cycle for one force, lists candidate groups in
 * g_siege_ai and then hands out a task, a start delay and the current wave number. The wave mark
 * keeps a group from being taken twice, so earlier steps have first claim on the troops. The
 * running half, run_group_task, counts the group's ticks and acts when the delay is reached. A new
 * selection overwrites the shared list, so each assignment must directly follow its own selection.
 */
#include "military/siege_tasks.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/group_move.h"
#include "military/group_orders.h"
#include "military/siege_targets.h"
#include "military/siege_ai.h"
#include "military/siege_scan.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/game_facts.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/sound/music_director.h"
#include "world/screen_order.h"
#include "world/tile_searcher.h"
#include "world/tile_searches.h"
#include "world/world_map.h"

#include <algorithm>
#include <span>

namespace vk {

namespace {

// --- Preference lists: group types in the order a task wants them ---
constexpr int16_t PREFER_DEFAULT[] = {10, 9, 5, 3, 7, 12, 6, 4, 11, 8};
constexpr int16_t PREFER_CAMP[] = {8, 6, 9, 5, 12};
constexpr int16_t PREFER_HACK[] = {5, 9, 8, 6};
constexpr int16_t PREFER_SCALE_WAIT[] = {5, 9};
constexpr int16_t PREFER_LADDERS[] = {4};
constexpr int16_t PREFER_TOWN_PEOPLE[] = {12, 10, 9, 5, 6, 8};
constexpr int16_t PREFER_GATE[] = {19, 8, 6, 9, 5};
constexpr int16_t PREFER_MOAT[] = {5, 9, 11, 3, 6};
constexpr int16_t PREFER_HIGH[] = {9, 5, 8, 6};
constexpr int16_t PREFER_SHOOTERS[] = {3, 7};
constexpr int16_t PREFER_CAMP_LIST[] = {9, 5, 3};
constexpr int16_t PREFER_LORD[] = {8, 9, 5, 6, 12};
// The longest list: its places run from 0 to 10, which fits the assignment loops' test for a place
// below 11. A twelfth entry would be ignored there.
constexpr int16_t PREFER_RETREAT[] = {10, 9, 5, 3, 7, 12, 6, 4, 11, 8, 2};
constexpr int16_t PREFER_PATROL[] = {10, 12, 9, 8, 6, 5, 3, 7};
constexpr int16_t PREFER_ENGINEERS[] = {11};
constexpr int16_t PREFER_TENT[] = {21};
constexpr int16_t PREFER_WIDE_A[] = {19};
constexpr int16_t PREFER_WIDE_B[] = {20};
constexpr int16_t PREFER_TUNNELLERS[] = {2};
constexpr int16_t PREFER_KNIGHTS[] = {10};

std::span<const int16_t> preference_list(int32_t task) {
    switch (task) {
        case 7: return PREFER_CAMP;
        case 1010: return PREFER_HACK;
        case 1011: return PREFER_SCALE_WAIT;
        case 1012: return PREFER_LADDERS;
        case 1013:
        case 1019: return PREFER_TOWN_PEOPLE;
        case 1014: return PREFER_GATE;
        case 1015: return PREFER_MOAT;
        case 1016: return PREFER_HIGH;
        case 1017:
        case 1020:
        case 1042:
        case 1046: return PREFER_SHOOTERS;
        case 1018: return PREFER_CAMP_LIST;
        case 1021: return PREFER_LORD;
        case 1023: return PREFER_RETREAT;
        case 1025: return PREFER_PATROL;
        case 1040: return PREFER_ENGINEERS;
        case 1041: return PREFER_TENT;
        case 1043: return PREFER_WIDE_A;
        case 1044: return PREFER_WIDE_B;
        case 1045: return PREFER_TUNNELLERS;
        case 1047: return PREFER_KNIGHTS;
        default: return PREFER_DEFAULT;
    }
}

// Task codes handed out here and run below.
enum : int16_t {
    TASK_AT_STAGING = 4,
    TASK_TO_CAMP = 7,
    TASK_AT_CAMP = 8,
    TASK_HACK = 1010,
    TASK_SCALE_WAIT = 1011,
    TASK_SCALE = 1012,
    TASK_HIGH = 1016,
    TASK_ARCH = 1017,
    // Serves to select groups by its preference list; the groups picked are then given
    // TASK_TO_CAMP.
    TASK_CAMP_LIST = 1018,
    TASK_ARCHER_POINTS = 1020,
    TASK_PATROL = 1025,
    TASK_LADDER_ESCORT = 1030,
    TASK_TENT = 1041,
    TASK_SUPPORT = 1042,
    TASK_WIDE_A = 1043,
    TASK_WIDE_B = 1044,
    TASK_KEEP_DOOR = 1046,
    TASK_KNIGHTS_LIST = 1047,
};

constexpr int32_t CROWD_CHECK_TICKS = 30;
constexpr int32_t CAMP_NEAR_STEPS = 25;
constexpr int32_t MAX_CONNECTED = 5;
constexpr int32_t SELECTION_CLEARED = 50;
constexpr int32_t MANY_GROUPS = 1000;
constexpr int32_t ANY_TROOPS = 10000;

bool human_owner(int32_t owner) { return owner >= 1 && owner <= MAX_PLAYER_SLOTS && player_slot_used(owner) != 0; }

bool custom_siege_map() { return g_game_facts.game_mode == GAME_MODE_CUSTOM && g_game_facts.scenario_type == 0; }

// Owners of 0 or less, and every owner on a custom siege map, become 2, so callers get a positive
// lord number.
int32_t handled_owner(int32_t owner) {
    if (custom_siege_map()) return 2;
    return owner <= 0 ? 2 : owner;
}

int32_t clamp_count(int32_t n, int32_t room) { return std::clamp(n, 0, room); }

const SiegePointList& point_list(int32_t id) { return g_siege_ai.point_lists[id]; }
int32_t free_entries(int32_t id) { return clamp_count(point_list(id).free, SIEGE_POINT_ENTRIES); }

const Chimp* leader_of(const Tribe& t) {
    const Chimp* c = chimp_at(t.leader);
    return group_member_living(c) ? c : nullptr;
}

int32_t region_of_tile(int32_t tile) {
    if (tile < 0 || tile >= MAP_TILES) return 0;
    return g_world_map.region_id[tile];
}

// "After the delay": a non-zero delay that the task ticks have reached;
// both are then cleared.
bool after_delay(Tribe& t) {
    // With delay 20 this is true when the ticks reach 20, then false until an assignment sets a
    // new delay, so the action behind it runs once. A delay of 0 means that nothing is pending.
    if (t.start_delay == 0 || t.task_ticks < t.start_delay) return false;
    t.start_delay = 0;
    t.task_ticks = 0;
    return true;
}

// "Once due": the task ticks have reached the delay (0 included); only the
// ticks are cleared.
bool once_due(Tribe& t) {
    // The delay survives and so acts as a period: 20 gives true every 20 ticks, 0 gives true on
    // each call.
    if (t.task_ticks < t.start_delay) return false;
    t.task_ticks = 0;
    return true;
}

// The slot may hold another group by now, so the serial saved at pairing has to match as well.
bool linked_group_alive(const Tribe& t) {
    return t.linked_group > 0 && g_tribe_table.active(t.linked_group) != nullptr &&
           group_serial_matches(t.linked_group, t.linked_serial) != 0;
}

void move_to(int32_t group, int32_t x, int32_t y) {
    if (x != 0 || y != 0) order_group_move(group, x, y, 0, 0, 0);
}

void task_to_staging(int32_t g, Tribe& t) {
    // While this returns 0 the task stays unchanged and the next tick tries again. Once it
    // succeeds, the task change below makes the move a single order.
    if (stop_group_walking(g) == 0) return;
    // The staging points are the lord points of the force's own entry slot;
    // a spot beyond the points the flood found takes the first of them.
    const int32_t entry = siege_force_entry(t.force);
    const int32_t spot = std::clamp<int32_t>(t.spot, 0, SPACED_LORD_POINTS - 1);
    const PointXY* p = &g_spaced_points.lord_points[entry][spot];
    if (p->x == 0 && p->y == 0) p = &g_spaced_points.lord_points[entry][0];
    move_to(g, p->x, p->y);
    t.task = TASK_AT_STAGING;
}

void task_to_launch_point(int32_t g, Tribe& t) {
    if (!once_due(t)) return;
    const int32_t spot = std::clamp<int32_t>(t.spot, 0, SPACED_POINTS - 1);
    const PointXY& p = g_spaced_points.points[spot];
    move_to(g, p.x, p.y);
    t.task = SIEGE_TASK_AT_LAUNCH_POINT;
}

bool has_place(const CampSlot& c) { return c.x != 0 || c.y != 0; }

// The camp: the first free slot of the first 49 that the campground flood
// gave a place is claimed; with none free the group goes to the last slot's
// place unclaimed. When the flood found fewer than 50 places (a campground
// in a small region), the last place it found stands for the last slot, so
// that the groups beyond the claims still go to the camp.
void task_to_camp(int32_t g, Tribe& t) {
    if (!once_due(t)) return;
    CampSlot* slots = g_siege_ai.camp_slots;
    const CampSlot* place = nullptr;
    for (int32_t i = 0; i < SIEGE_CAMP_SLOTS - 1 && place == nullptr; ++i) {
        if (slots[i].group == 0 && has_place(slots[i])) {
            slots[i].group = g;
            place = &slots[i];
        }
    }
    // Counting down finds the highest slot with a place: if the flood filled slots 0 to 9 and all
    // are claimed, the group goes to slot 9.
    for (int32_t i = SIEGE_CAMP_SLOTS - 1; i >= 0 && place == nullptr; --i)
        if (has_place(slots[i])) place = &slots[i];
    if (place != nullptr) move_to(g, place->x, place->y);
    t.task = TASK_AT_CAMP;
}

void task_at_camp(Tribe& t) {
    const Chimp* c = leader_of(t);
    // The difference is the steps left on the leader's path: length 60 at step 36 leaves 24, below
    // 25, so the stance changes shortly before arrival. A leader with no path left passes too.
    if (c != nullptr && c->path_length - c->path_step < CAMP_NEAR_STEPS) t.stance = 2;
}

void task_retreat(int32_t g, Tribe& t) {
    if (!once_due(t)) return;
    const EdgePoint p = edge_point(siege_force_entry(t.force), 0);
    move_to(g, p.x, p.y);
    t.task = SIEGE_TASK_HOME;
}

void task_keep_door(int32_t g, Tribe& t) {
    if (!after_delay(t)) return;
    if (stop_group_walking(g) == 0) return;
    int32_t x = 0, y = 0;
    if (keep_door_tile(g_net_session.local_slot, &x, &y)) move_to(g, x, y);
    t.stance = 2;
}

void task_archer_points(int32_t g, Tribe& t) {
    if (!after_delay(t)) return;
    t.stance = g_siege_ai.archer_cycles >= 3 ? 1 : 0;
    if (t.shot_countdown == 0) send_group_to_archer_point(g);
}

void task_support(int32_t g, Tribe& t) {
    if (!after_delay(t) || t.shot_countdown != 0) return;
    int32_t x = 0, y = 0;
    if (find_moat_group_position(&x, &y) != 0) send_group_to_support_point(x, y, g);
    else send_group_to_archer_point(g);
}

// The tent group keeps in front of the engine it shelters: each time it is
// due it takes the tile one step toward the castle from the engine's
// leader, and once standing there every member faces the castle (the way
// from the engine to that tile).
void task_tent(int32_t g, Tribe& t) {
    // The link has to be proved alive first, because records[] is indexed with it below. A group
    // that lost its engine goes back to waiting.
    if (!linked_group_alive(t)) {
        t.task = SIEGE_TASK_WAIT;
        return;
    }
    if (!once_due(t)) return;
    const Chimp* engine = leader_of(g_tribe_table.records[t.linked_group]);
    const Chimp* shield = leader_of(t);
    if (engine == nullptr || shield == nullptr) return;
    const int32_t tile = g_tile_searcher.step_toward_castle(2, engine->tile_x, engine->tile_y);
    if (tile <= 0 || tile >= MAP_TILES) return;
    const int32_t y = TILE_ROW[static_cast<size_t>(tile)];
    const int32_t x = tile_x(tile, y);
    // Off the tile, the group is ordered to it; on the tile, it holds until the other members'
    // routes are finished, so that nobody is turned in mid-walk.
    if (shield->tile != tile || group_routes_finished(g) == 0) {
        if (shield->tile != tile) move_to(g, x, y);
        return;
    }
    // A point further along the same way: the castle side of the tile.
    const int32_t fx = x + (x - engine->tile_x), fy = y + (y - engine->tile_y);
    // With the engine at (50, 50) and the group's tile at (51, 50), the point to face is (52, 50).
    // Each member gets at most four turns per visit, which ends the loop even if the turning call
    // keeps returning non-zero.
    for (int32_t n = 0; n < t.member_count; ++n) {
        const int32_t s = group_member(g, n);
        int32_t turns = 0;
        while (turns < 4 && g_chimp_manager.turn_chimp_toward_tile(s, fx, fy) != 0) ++turns;
    }
}

// Engineers sent to build an engine keep their task while one of them is
// bound for (or works at) a standing site; a group whose site was never
// placed, or is gone, gives the task up and waits, so that the planner's
// selections can take it again.
constexpr int32_t SITE_CHECK_TICKS = 30;

void task_engineers(int32_t g, Tribe& t) {
    if (t.task_ticks % SITE_CHECK_TICKS != 0) return;
    for (int32_t n = 0; n < t.member_count; ++n) {
        const Chimp* c = chimp_at(group_member(g, n));
        if (!group_member_living(c) || c->target_building <= 0) continue;
        const Structure* site = g_structure_table.used(c->target_building);
        if (site != nullptr && site->owner == t.owner) return;
    }
    t.task = SIEGE_TASK_WAIT;
    t.task_ticks = 0;
}

// A computer lord's armed catapult or trebuchet group.
bool armed_engine_group(const Tribe& t) {
    if (t.group_type != 22 && t.group_type != 23) return false;
    if (!g_lords_state.is_computer_lord(t.owner)) return false;
    const Chimp* c = leader_of(t);
    return c != nullptr && c->ammunition > 0;
}

// A free standing tile near the group's leader.
bool standing_tile_near_leader(const Tribe& t, int16_t* x, int16_t* y) {
    const Chimp* c = leader_of(t);
    if (c == nullptr) return false;
    TileSearcher& searcher = g_tile_searcher;
    // x and y are written on success alone; task_ladder_escort depends on that to keep its
    // previous waypoint when no tile is found.
    if (searcher.find_free_standing_tile(t.leader, c->tile_x, c->tile_y) == 0) return false;
    *x = static_cast<int16_t>(searcher.result_c[0]);
    *y = static_cast<int16_t>(searcher.result_c[1]);
    return true;
}

// One waypoint beside each armed engine of the computer lords, in group
// order; a group holds ten, so the engines beyond the tenth get none.
void build_patrol_waypoints(Tribe& t) {
    int32_t n = 0;
    for (int32_t g = 1; g < TRIBE_SLOTS && n < TRIBE_WAYPOINTS; ++g) {
        const Tribe* o = g_tribe_table.active(g);
        if (o == nullptr || !armed_engine_group(*o)) continue;
        if (standing_tile_near_leader(*o, &t.waypoints[n][0], &t.waypoints[n][1])) ++n;
    }
    t.waypoint_count = static_cast<int16_t>(n);
    if (t.waypoint_index < 0 || t.waypoint_index >= n) t.waypoint_index = 0;
}

constexpr int32_t PATROL_ENEMY_DISTANCE = 80;

void task_patrol(int32_t g, Tribe& t) {
    t.stance = 2;
    if (group_routes_finished(g) == 0) return;
    t.task_ticks = 0;
    build_patrol_waypoints(t);
    if (t.waypoint_count <= 0) return;
    // Wraps round: with three waypoints, index 2 is followed by 0. The count was tested first
    // because a remainder by 0 is undefined.
    t.waypoint_index = static_cast<int16_t>((t.waypoint_index + 1) % t.waypoint_count);
    const Chimp* c = leader_of(t);
    // The index has advanced even if no move follows. A single waypoint gives no move, and neither
    // does an enemyD of 80 or less.
    if (t.waypoint_count > 1 && c != nullptr && c->enemyD > PATROL_ENEMY_DISTANCE)
        move_to(g, t.waypoints[t.waypoint_index][0], t.waypoints[t.waypoint_index][1]);
}

// The escort of the ladder group whose number among the computer lords'
// ladder groups is this group's assignment index.
void task_ladder_escort(int32_t g, Tribe& t) {
    if (!once_due(t)) return;
    int32_t k = 0;
    for (int32_t l = 1; l < TRIBE_SLOTS; ++l) {
        const Tribe* o = g_tribe_table.active(l);
        if (o == nullptr || o->group_type != TRIBE_KIND_LADDERMEN || !g_lords_state.is_computer_lord(o->owner))
            continue;
        // k counts the ladder groups in slot order from 0, and planner_030 is the zero-based
        // number given by assign_listed, so a group holding 2 follows the third ladder group.
        if (k++ != t.planner_030) continue;
        standing_tile_near_leader(*o, &t.waypoints[0][0], &t.waypoints[0][1]);
        break;
    }
    // With no matching ladder group, the waypoint of an earlier round is used again; one still at
    // 0, 0 gives no order.
    if (t.shot_countdown == 0) move_to(g, t.waypoints[0][0], t.waypoints[0][1]);
}

}  // namespace

// Adds an offset chosen by keep type to the keep's recorded place: type 40 at (100, 60) gives
// (103, 68). Without a lord record, a keep or a listed type it returns false and leaves x and y
// untouched.
bool keep_door_tile(int32_t lord, int32_t* x, int32_t* y) {
    const LordRecord* l = g_lords_state.lord(lord);
    if (l == nullptr) return false;
    const KeyBuilding& keep = l->key_buildings[KEY_BUILDING_KEEP];
    const Structure* b = keep.slot > 0 ? g_structure_table.at(keep.slot) : nullptr;
    if (b == nullptr) return false;
    int32_t dx = 0, dy = 0;
    switch (b->type) {
        case 40: dx = 3, dy = 8; break;
        case 41:
        case 42: dx = 3, dy = 3; break;
        case 43: dx = 4, dy = 4; break;
        case 44: dx = 5, dy = 5; break;
        default: return false;
    }
    *x = keep.x + dx;
    *y = keep.y + dy;
    return true;
}

// The position in the task's list is the group's rank, and lower is wanted more: task 1014 has the
// list 19, 8, 6, 9, 5, so type 6 gets place 2.
int32_t task_place_of_type(int32_t task, int32_t group_type) {
    const std::span<const int16_t> list = preference_list(task);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == group_type) return static_cast<int32_t>(i);
    return TASK_PLACE_NOT_TAKEN;
}

// Runs one tick of one group. The count goes up before the task is looked at, so a group assigned
// with delay 5 acts on its fifth tick.
void run_group_task(int32_t group) {
    Tribe* tp = g_tribe_table.active(group);
    if (tp == nullptr) return;
    Tribe& t = *tp;
    siege_force_note_group(t.force, t.moving_percent == 0 ? 1 : 0);
    ++t.task_ticks;
    t.planner_1f2[0] = 0;  // the shot flag word
    switch (t.task) {
        case SIEGE_TASK_WAIT:
            if (t.task_ticks % CROWD_CHECK_TICKS == 0 && group_member_crowded(group) != 0)
                move_group_to_free_spot(group);
            break;
        case SIEGE_TASK_TO_STAGING: task_to_staging(group, t); break;
        case SIEGE_TASK_LAUNCH: task_to_launch_point(group, t); break;
        case TASK_TO_CAMP: task_to_camp(group, t); break;
        case TASK_AT_CAMP: task_at_camp(t); break;
        case TASK_HACK:
        case SIEGE_TASK_TOWN:
        case SIEGE_TASK_GATE:
        case TASK_WIDE_A:
        case TASK_WIDE_B:
            // The stance is renewed on each tick, but the delay runs out once, so members get
            // their targets once per assignment.
            t.stance = 0;
            if (after_delay(t)) assign_group_task_targets(group, t.task);
            break;
        case TASK_SCALE_WAIT: after_delay(t); break;
        case TASK_SCALE:
        case SIEGE_TASK_MOAT:
        case SIEGE_TASK_LORD:
            if (after_delay(t)) assign_group_task_targets(group, t.task);
            break;
        case TASK_HIGH:
        case TASK_ARCH:
            if (after_delay(t)) {
                const int32_t tile = t.task == TASK_HIGH ? find_high_target(group) : find_arch_target(group);
                if (tile != 0) move_to(group, g_siege_ai.finder_result[0], g_siege_ai.finder_result[1]);
            }
            break;
        case SIEGE_TASK_PEOPLE:
            if (after_delay(t)) {
                t.stance = 2;
                assign_group_task_targets(group, t.task);
            }
            break;
        case TASK_ARCHER_POINTS: task_archer_points(group, t); break;
        case SIEGE_TASK_HOLD:
            // Both counters are held at 0, so this task has no end of its own and lasts until
            // another is given.
            t.start_delay = 0;
            t.task_ticks = 0;
            t.stance = 2;
            break;
        case SIEGE_TASK_RETREAT: task_retreat(group, t); break;
        case TASK_PATROL: task_patrol(group, t); break;
        case TASK_LADDER_ESCORT: task_ladder_escort(group, t); break;
        case TASK_TENT: task_tent(group, t); break;
        case TRIBE_TASK_ENGINEERS_STANDING: task_engineers(group, t); break;
        case TASK_SUPPORT: task_support(group, t); break;
        case TASK_KEEP_DOOR: task_keep_door(group, t); break;
        default: break;
    }
}

// Lists the force's groups that don't yet carry this wave's mark and ranks them for the task. With
// max_groups at 0 or less, the list keeps every candidate, unsorted and with no place taken, so
// assign_task_to_selected gives them all the fallback.
void select_groups_for_task(int32_t force, int32_t max_groups, int32_t troop_budget, int32_t task) {
    SiegeAi& s = g_siege_ai;
    s.assign_length = 0;
    for (int32_t i = 0; i < SELECTION_CLEARED; ++i) {
        s.assign_groups[i] = 0;
        s.assign_places[i] = TASK_PLACE_NOT_TAKEN;
    }
    int32_t n = 0;
    for (int32_t g = 1; g < TRIBE_SLOTS && n < SIEGE_ASSIGN_ROOM; ++g) {
        const Tribe* t = g_tribe_table.active(g);
        if (t == nullptr || human_owner(t->owner) || t->force != force || t->wave == s.wave) continue;
        if (t->task == TRIBE_TASK_ENGINEERS_STANDING || t->task == TRIBE_TASK_TUNNELLERS_STANDING) continue;
        s.assign_groups[n] = g;
        s.assign_places[n] = max_groups > 0 ? task_place_of_type(task, t->group_type) : TASK_PLACE_NOT_TAKEN;
        ++n;
    }
    s.assign_length = n;
    if (max_groups <= 0) return;
    // Bubble sort by place: a later group moves ahead only when strictly lower.
    for (int32_t pass = 0; pass < n; ++pass) {
        bool swapped = false;
        for (int32_t i = 0; i + 1 < n - pass; ++i) {
            if (s.assign_places[i + 1] < s.assign_places[i]) {
                std::swap(s.assign_places[i], s.assign_places[i + 1]);
                std::swap(s.assign_groups[i], s.assign_groups[i + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
    int32_t members = 0;
    for (int32_t i = 0; i < n; ++i) {
        // The test comes before the group's own members are added, so the group that crosses the
        // budget is still taken. With a budget of 20 and groups of 8, the totals tested are 0, 8,
        // 16 and 24: three groups pass and the fourth is refused.
        if (members > troop_budget) s.assign_places[i] = TASK_PLACE_NOT_TAKEN;
        const Tribe* t = g_tribe_table.active(s.assign_groups[i]);
        if (t != nullptr) members += t->member_count;
    }
    // Groups cut off here aren't touched by the assignment, unlike listed groups without a place,
    // which can get the fallback.
    s.assign_length = std::min(n, max_groups);
}

namespace {
void assign_listed(int32_t task, int32_t fallback, int32_t start, int32_t step, bool connected) {
    SiegeAi& s = g_siege_ai;
    s.assign_count = 0;
    const int32_t n = clamp_count(s.assign_length, SIEGE_ASSIGN_ROOM);
    for (int32_t i = 0; i < n; ++i) {
        Tribe* t = g_tribe_table.active(s.assign_groups[i]);
        if (t == nullptr) continue;
        bool take = s.assign_places[i] < 11;
        if (take && connected) {
            const Chimp* c = leader_of(*t);
            const int32_t from = c != nullptr ? region_of_tile(c->tile) : 0;
            // The leader's tile stands for the whole group, and region 0, also given for a missing
            // leader, counts as not connected.
            take = from > 0 && s.lord_region > 0 &&
                   g_tile_searcher.regions_connected(t->owner, from, s.lord_region, 1) != 0;
        }
        if (take) {
            t->task = static_cast<int16_t>(task);
            // i + 1 staggers the starts: start 10 and step 20 give 30, 50 and 70 for the first
            // three entries. With a positive step it also keeps the delay above 0 when start is 0,
            // as after_delay ignores a delay of 0.
            t->start_delay = static_cast<int16_t>(start + step * (i + 1));
            t->wave = static_cast<int16_t>(s.wave);
            t->planner_030 = static_cast<int16_t>(s.assign_count);
            ++s.assign_count;
        } else if (fallback != 0 && !connected) {
            // The wave isn't stamped here, so a group on the fallback can still be taken by a
            // later step of the same cycle.
            t->task = static_cast<int16_t>(fallback);
        }
        t->task_ticks = 0;
        // The groups after the fifth taken one keep both their task and their tick count.
        if (connected && take && s.assign_count >= MAX_CONNECTED) break;
    }
}
}  // namespace

void assign_task_to_selected(int32_t task, int32_t fallback, int32_t start, int32_t step) {
    assign_listed(task, fallback, start, step, false);
}

void assign_task_to_connected(int32_t task, int32_t fallback, int32_t start, int32_t step) {
    assign_listed(task, fallback, start, step, true);
}

// Links each selected group with one group to follow. The followed group's planner_130 holds its
// partner's number and 0 marks it free, so the marks of this owner's groups are cleared before the
// pairing starts.
void pair_support_groups(int32_t force, int32_t owner, int32_t task, int32_t start, int32_t step) {
    SiegeAi& s = g_siege_ai;
    if (owner <= 0) owner = 2;
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        Tribe& t = g_tribe_table.records[g];
        if (t.state != TRIBE_FREE && t.owner == owner) t.planner_130 = 0;
    }
    auto first_free = [&](int16_t a, int16_t b) -> int32_t {
        for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
            const Tribe* t = g_tribe_table.active(g);
            if (t != nullptr && t->owner == owner && (t->group_type == a || t->group_type == b) && t->planner_130 == 0)
                return g;
        }
        return 0;
    };
    const int32_t n = clamp_count(s.assign_length, SIEGE_ASSIGN_ROOM);
    for (int32_t i = 0; i < n && s.assign_places[i] < 11; ++i) {
        const int32_t g = s.assign_groups[i];
        Tribe* t = g_tribe_table.active(g);
        if (t == nullptr) continue;
        if (linked_group_alive(*t)) break;
        t->task = static_cast<int16_t>(task);
        t->start_delay = static_cast<int16_t>(start + step * (i + 1));
        t->wave = static_cast<int16_t>(s.wave);
        t->task_ticks = 0;
        // Groups of type 22 or 23 come first. Types 3 and 7 are tried when none of those is free,
        // but not while the force is in its sustain state.
        int32_t link = first_free(22, 23);
        if (link == 0 && s.force_state[std::clamp(force, 0, SIEGE_FORCES - 1)] != FORCE_SUSTAIN)
            link = first_free(3, 7);
        // The task is already set, and with the old link dead task_tent will put this group back
        // to waiting.
        if (link == 0) continue;
        Tribe& l = g_tribe_table.records[link];
        t->linked_group = static_cast<int16_t>(link);
        t->linked_serial = l.serial;
        l.planner_130 = static_cast<int16_t>(g);
    }
}

int32_t enough_healthy_groups(int32_t force, int32_t percent) {
    int32_t groups = 0, settled = 0;
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        const Tribe* t = g_tribe_table.active(g);
        if (t == nullptr || human_owner(t->owner) || t->force != force) continue;
        ++groups;
        if (group_walking_share(g) >= 50) ++settled;
    }
    // Multiplying avoids the rounding of a division: 3 of 4 groups pass at 75 percent (300 against
    // 300) and fail at 80 (300 against 320). A force without groups passes.
    return groups == 0 || settled * 100 >= percent * groups ? 1 : 0;
}

namespace {
void select_and_assign(int32_t force, int32_t max_groups, int32_t budget, int32_t task, int32_t fallback, int32_t start,
                       int32_t step) {
    select_groups_for_task(force, max_groups, budget, task);
    assign_task_to_selected(task, fallback, start, step);
}

// Groups rise more slowly than free entries: 2 entries give 1 group, 5 give 2, 12 give 3, and 13
// or more give 4.
int32_t scale_groups_for(int32_t free) {
    if (free <= 1) return 0;
    if (free == 2) return 1;
    if (free <= 6) return 2;
    if (free <= 12) return 3;
    return 4;
}
}  // namespace

// The order of the steps is their priority: a group taken by one step is out of reach for the
// later ones, while one put on the waiting fallback is still open to them. Moving a step therefore
// changes which tasks get the troops.
void run_assault_cycle(int32_t force) {
    SiegeAi& s = g_siege_ai;
    if (force < 1 || force > SIEGE_LAST_FORCE) return;
    const int32_t owner = s.force_owner[force];
    // R is read before step 3 rewrites the base, so a new base counts from the next call. With 12
    // cycles and a base of 10, R is 2, and the steps that ask for more than 2 are held back.
    const int32_t R = s.assault_cycles - s.archer_base_cycle;
    const int32_t lord = g_net_session.local_slot;
    // 1. Gate entries closer to the castle than the hack entries.
    if (point_list(POINTS_GATE).count > 0 && s.lowest_gate_distance < s.lowest_hack_distance) ++s.budget_gate;
    // 2. Bandits.
    if (owner == FORCE_OWNER_BANDITS) {
        if (s.wave > 9) {
            s.force_state[force] = FORCE_RETREAT;
            s.force_timer[force] = 0;
            end_battle_music();
            return;
        }
        if (g_lords_state.camp_shares_region_with_lord_entry(lord, force) != 0 && free_entries(POINTS_GATE) > 0)
            select_and_assign(force, MANY_GROUPS, ANY_TROOPS, SIEGE_TASK_GATE, SIEGE_TASK_WAIT, 0, 10);
        if (free_entries(POINTS_TOWN) > 0)
            select_and_assign(force, MANY_GROUPS, free_entries(POINTS_TOWN), SIEGE_TASK_TOWN, SIEGE_TASK_WAIT, 0, 20);
        select_and_assign(force, MANY_GROUPS, free_entries(POINTS_HACK), TASK_HACK, SIEGE_TASK_WAIT, 0, 10);
        return;
    }
    // 3. Archer-point base and the patrol of the armed engines.
    s.archer_base_cycle = 0;
    if (s.armed_engine_groups > 0) {
        // A higher base lowers R in the following calls and so delays the steps that test it. An
        // extra of 4 with a zone under 3000 gives 14.
        s.archer_base_cycle = siege_owner_row(owner).archer_point_extra + (s.zone_size < 3000 ? 10 : 0);
        select_and_assign(force, 1, ANY_TROOPS, TASK_PATROL, SIEGE_TASK_WAIT, 0, 50);
    }
    // 4. The lord.
    if (free_entries(POINTS_LORD) > 0 && R > 2) {
        if (owner == 4) s.budget_lord *= 2;
        select_groups_for_task(force, s.budget_lord, 1000, SIEGE_TASK_LORD);
        // The connected form sends at most five groups, and those whose leader's region has no
        // connection to the lord's keep their task.
        assign_task_to_connected(SIEGE_TASK_LORD, SIEGE_TASK_WAIT, 0, 1);
    }
    // 5. The town.
    int32_t town_free = free_entries(POINTS_TOWN);
    if (owner == 3) town_free *= 2;
    if (town_free != 0 && R > 2)
        select_and_assign(force, s.budget_town, town_free, SIEGE_TASK_TOWN, SIEGE_TASK_WAIT, 0, 20);
    // 6. The camp.
    if (g_lords_state.camp_reaches_lord_entry(lord, handled_owner(owner), force) != 0) {
        // Groups are picked in the order of the camp list (types 9, 5, 3) but given another task
        // code, so select_and_assign, which uses one code for both, doesn't fit.
        select_groups_for_task(force, s.budget_camp, ANY_TROOPS, TASK_CAMP_LIST);
        assign_task_to_selected(TASK_TO_CAMP, SIEGE_TASK_WAIT, 10, 20);
    }
    // 7. The moat.
    int32_t moat_assigned = 0;
    if (free_entries(POINTS_MOAT) > 0 && R > 2) {
        if (owner == 4) s.budget_moat /= 2;
        select_and_assign(force, s.budget_moat, free_entries(POINTS_MOAT), SIEGE_TASK_MOAT, SIEGE_TASK_WAIT, 10, 10);
        // Saved for step 13, because the next assignment overwrites assign_count.
        moat_assigned = s.assign_count;
    }
    // 8. Archer points.
    if (s.archer_point_count > 0 && R > (custom_siege_map() ? 6 : 1)) {
        ++s.archer_cycles;
        select_and_assign(force, s.archer_point_count, ANY_TROOPS, TASK_ARCHER_POINTS, SIEGE_TASK_WAIT, 0, 5);
    }
    // 9. The defenders.
    if (free_entries(POINTS_PEOPLE) > 0)
        select_and_assign(force, s.budget_people, free_entries(POINTS_PEOPLE), SIEGE_TASK_PEOPLE, SIEGE_TASK_WAIT, 5,
                          30);
    // 10. The gate.
    if (free_entries(POINTS_GATE) > 0 && R > 3)
        select_and_assign(force, s.budget_gate, ANY_TROOPS, SIEGE_TASK_GATE, SIEGE_TASK_WAIT, 0, 10);
    // 11. Wide points.
    const int32_t wide = free_entries(POINTS_WIDE);
    if (wide > 0) {
        if (R > 3) select_and_assign(force, wide, ANY_TROOPS, TASK_WIDE_A, SIEGE_TASK_WAIT, 0, 40);
        select_and_assign(force, wide, ANY_TROOPS, TASK_WIDE_B, SIEGE_TASK_WAIT, 0, 40);
    }
    // 12. Tent pairing.
    select_groups_for_task(force, MANY_GROUPS, ANY_TROOPS, TASK_TENT);
    pair_support_groups(force, handled_owner(owner), TASK_TENT, 0, 20);
    // 13. Ladders and their escorts.
    if (s.members_by_type[4] > 5 && R > 2) {
        const int32_t n = scale_groups_for(free_entries(POINTS_SCALE));
        // When fewer than n ladder groups are left, other types fill up the list, and those get
        // the launch task as their fallback.
        if (n > 0) select_and_assign(force, n, ANY_TROOPS, TASK_SCALE, SIEGE_TASK_LAUNCH, 0, 25);
        if (moat_assigned > 0) {
            // As many escorts as moat groups: ladder groups first take the archer points.
            select_groups_for_task(force, moat_assigned, ANY_TROOPS, TASK_SCALE);
            assign_task_to_selected(TASK_ARCHER_POINTS, SIEGE_TASK_WAIT, 0, 20);
        }
    }
    // 14. Hack late in the assault.
    if (R > 24) select_and_assign(force, MANY_GROUPS, free_entries(POINTS_HACK), TASK_HACK, 0, 0, 10);
    // 15. The moat again.
    if (free_entries(POINTS_MOAT) > 0 && R > 4)
        select_and_assign(force, MANY_GROUPS, free_entries(POINTS_MOAT), SIEGE_TASK_MOAT, SIEGE_TASK_WAIT, 0, 5);
    // 16. Knights at the gate.
    if (s.knight_groups > 0 && free_entries(POINTS_GATE) > 0 && R > 3) {
        // The knights' list holds type 10 alone, so no other type is sent; the task they get is
        // the same gate task as in step 10.
        select_groups_for_task(force, MANY_GROUPS, ANY_TROOPS, TASK_KNIGHTS_LIST);
        assign_task_to_selected(SIEGE_TASK_GATE, SIEGE_TASK_WAIT, 0, 10);
    }
}

// Works like the assault cycle, with earlier steps first, but tests no cycle count: a free entry
// is enough for a target step to run. The tent, camp and door steps at the end run without that
// condition.
void run_sustain_cycle(int32_t force) {
    SiegeAi& s = g_siege_ai;
    if (force < 1 || force > SIEGE_LAST_FORCE) return;
    const int32_t owner = s.force_owner[force];
    if (free_entries(POINTS_PEOPLE) > 0)
        select_and_assign(force, 1, free_entries(POINTS_PEOPLE), SIEGE_TASK_PEOPLE, SIEGE_TASK_WAIT, 5, 15);
    if (free_entries(POINTS_LORD) > 0) {
        select_groups_for_task(force, s.budget_lord, 1000, SIEGE_TASK_LORD);
        assign_task_to_connected(SIEGE_TASK_LORD, SIEGE_TASK_WAIT, 0, 5);
    }
    if (free_entries(POINTS_HIGH) > 0)
        select_and_assign(force, free_entries(POINTS_HIGH), ANY_TROOPS, TASK_HIGH, SIEGE_TASK_WAIT, 20, 10);
    if (free_entries(POINTS_ARCH) > 0)
        select_and_assign(force, free_entries(POINTS_ARCH), ANY_TROOPS, TASK_ARCH, SIEGE_TASK_WAIT, 20, 10);
    if (free_entries(POINTS_PEOPLE) > 0)
        select_and_assign(force, 2, ANY_TROOPS, SIEGE_TASK_PEOPLE, SIEGE_TASK_WAIT, 0, 10);
    if (free_entries(POINTS_TOWN) > 0)
        select_and_assign(force, 1, free_entries(POINTS_TOWN), SIEGE_TASK_TOWN, SIEGE_TASK_WAIT, 20, 10);
    select_groups_for_task(force, MANY_GROUPS, ANY_TROOPS, TASK_TENT);
    pair_support_groups(force, handled_owner(owner), TASK_TENT, 0, 10);
    select_and_assign(force, MANY_GROUPS, ANY_TROOPS, TASK_TO_CAMP, SIEGE_TASK_WAIT, 0, 5);
    // Comes last, so the types in its list (3 and 7) go to the keep door unless an earlier step
    // has used them in this wave. Listed groups of other types wait.
    select_and_assign(force, MANY_GROUPS, ANY_TROOPS, TASK_KEEP_DOOR, SIEGE_TASK_WAIT, 0, 5);
}

}  // namespace vk
