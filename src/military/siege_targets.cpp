/*
 * Turns a siege task code into a target for one troop. A finder searches on the troop's behalf and
 * leaves its answer in g_siege_ai.finder_result: the stand tile's x and y in entries 0 and 1, the
 * tile to strike in entry 2. That array is shared, so the answer is copied into the troop before
 * the next finder runs. The troop then walks to its stand tile unless it is already beside its
 * target. Networked games and lords played by a person are turned away before a finder is called.
 * The oil choice works apart from this, from the tile searcher's threat results.
 */
#include "military/siege_targets.h"

#include "military/group_move.h"
#include "military/siege_ai.h"
#include "military/siege_scan.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "people/person_queries.h"
#include "people/person_types.h"
#include "world/screen_order.h"
#include "world/tile_searcher.h"

#include <cstdlib>

namespace vk {

namespace {

constexpr int16_t TASK_HACK = 1010;
constexpr int16_t TASK_SCALE_WAIT = 1011;
constexpr int16_t TASK_SCALE = 1012;
constexpr int16_t TASK_TOWN = 1013;
constexpr int16_t TASK_GATE = 1014;
constexpr int16_t TASK_PEOPLE = 1019;
constexpr int16_t TASK_LORD = 1021;
constexpr int16_t TASK_WIDE_A = 1043;
constexpr int16_t TASK_WIDE_B = 1044;
constexpr int16_t TARGET_WALL_ENGINE = 23;
constexpr int16_t TARGET_OIL = 20;
constexpr int32_t OIL_REACH = 4;

bool person_played(int32_t lord) { return lord >= 1 && lord <= MAX_PLAYER_SLOTS && player_slot_used(lord) != 0; }

bool on_link(const Chimp& c) { return c.ai_status == AI_CLIMB_LINK || c.using_teleport != 0; }

// The finder of a group task's members; 0 when the task has none.
int32_t member_finder(int32_t person, int32_t task) {
    switch (task) {
        case TASK_HACK: return find_hack_target(person);
        case TASK_SCALE_WAIT:
        case TASK_SCALE: return find_scale_target(person);
        case TASK_TOWN: return find_town_target(person);
        case TASK_GATE: return find_gate_target(person);
        case TASK_MOAT: return find_moat_point(person);
        case TASK_PEOPLE: return find_people_target(person);
        case TASK_LORD: return find_lord_target(person);
        case TASK_WIDE_A:
        case TASK_WIDE_B: return find_wide_target(person);
        default: return 0;
    }
}

// Steps a troop keeps to whatever its group's task says.
bool busy_with_own_work(const Chimp& c) {
    // The busy states differ by type: state 4 keeps an engineer at his work but not a ladderman,
    // who is busy in state 3.
    switch (c.type) {
        case PERSON_SPEARMAN: return c.ai_status == 5;
        case PERSON_ENGINEER: return c.ai_status == 4;
        case PERSON_LADDERMAN: return c.ai_status == 3;
        case PERSON_TUNNELER: return (c.ai_status >= 2 && c.ai_status <= 4) || c.ai_status == 8 || c.ai_status == 9;
        default: return false;
    }
}

// The finder's entry becomes the troop's task target: the tile to strike
// with its x and y; the walk goes to the stand tile.
void take_target(Chimp& c, int32_t task, int16_t status) {
    const SiegeAi& s = g_siege_ai;
    const int32_t target = s.finder_result[2];
    c.target_tile = target;
    // A value outside this range must not index TILE_ROW, so x and y then stay as they were, while
    // target_tile takes the finder's value either way.
    if (target > 0 && target < MAP_TILES) {
        const int32_t y = TILE_ROW[static_cast<size_t>(target)];
        c.target_x = static_cast<int16_t>(tile_x(target, y));
        c.target_y = static_cast<int16_t>(y);
    }
    c.ai_status = status;
    c.task = static_cast<int16_t>(task);
}

// Keeps the group record's copy of its leader's target in step. It has to run after take_target,
// which sets the x and y copied here.
void note_leader_target(int32_t person, const Chimp& c) {
    Tribe* t = g_tribe_table.active(c.tribe);
    if (t == nullptr || t->leader != person) return;
    t->leader_task_target[0] = c.target_x;
    t->leader_task_target[1] = c.target_y;
}

}  // namespace

void assign_group_task_targets(int32_t group, int32_t task) {
    if (g_net_session.networked != 0) return;
    Tribe* tp = g_tribe_table.active(group);
    if (tp == nullptr || person_played(tp->owner)) return;
    ChimpManager& people = g_chimp_manager;
    for_each_group_member(*tp, [&](int32_t person) {
        Chimp* c = chimp_at(person);
        if (!group_member_living(c) || on_link(*c) || busy_with_own_work(*c)) return;
        const bool walking =
            c->ai_status == AI_WALK_TO_ORDER || c->ai_status == AI_WALK_TO_WALL || c->ai_status == AI_HACK_STRUCTURE;
        // A member already on its way keeps its order, so a new assignment doesn't restart its
        // route; the lord task overrides that.
        if (walking && task != TASK_LORD) return;
        // This comes before the first write to the member, so one without a find keeps its present
        // task and target.
        if (member_finder(person, task) == 0) return;
        const SiegeAi& s = g_siege_ai;
        const int32_t sx = s.finder_result[0], sy = s.finder_result[1];
        take_target(*c, task, task == TASK_SCALE ? AI_WALK_TO_WALL : AI_WALK_TO_ORDER);
        note_leader_target(person, *c);
        if (task == TASK_WIDE_B) {
            // This task drives to a reachable tile beside the struck one, not to the finder's
            // stand tile, and returns early so that the ordinary walk below can't replace the
            // route.
            const int32_t beside = reachable_tile_beside(person, c->target_tile);
            if (beside > 0 && beside < MAP_TILES) {
                const int32_t y = TILE_ROW[static_cast<size_t>(beside)];
                c->target_type = TARGET_WALL_ENGINE;
                // The tile it drives to is where it docks: a tower keeps
                // it and drops the order when the wall no longer gives it.
                c->dock_tile() = beside;
                people.walk_to_tile(person, tile_x(beside, y), y, ROUTE_NEW_SEARCH);
            }
            return;
        }
        if (people.check_target_next_to(person) == 0) people.walk_to_tile(person, sx, sy, ROUTE_NEW_SEARCH);
    });
}

int32_t give_chimp_task_target(int32_t person, int32_t task) {
    Chimp* c = chimp_at(person);
    if (c == nullptr || c->status != CHIMP_ACTIVE || c->dying != 0 || on_link(*c)) return 0;
    if (g_net_session.networked != 0 || person_played(c->player)) return 0;
    // Cleared before the search, so that a troop whose finder comes up empty doesn't keep its old
    // target tile.
    c->target_tile = 0;
    int32_t stand = 0;
    switch (task) {
        case TASK_HACK: stand = find_hack_target(person); break;
        case TASK_TOWN: stand = find_town_target(person); break;
        case TASK_GATE: stand = find_gate_target(person); break;
        case TASK_MOAT: stand = find_moat_target(person); break;
        case TASK_PEOPLE:
            stand = find_people_target(person);
            if (stand == 0) {
                stand = find_hack_target(person);
                // Nobody left to fight: the wall instead, for the group too.
                task = TASK_HACK;
                // The leader takes the group's task along with him; another member turns to the
                // wall alone.
                Tribe* t = g_tribe_table.active(c->tribe);
                if (t != nullptr && t->leader == person) t->task = TASK_HACK;
            }
            break;
        case TASK_LORD: stand = find_lord_target(person); break;
        case TASK_WIDE_A:
        case TASK_WIDE_B: stand = find_wide_target(person); break;
        default: return 0;
    }
    // The task is stored even without a stand tile, so after the change above a troop can carry
    // TASK_HACK while the function returns 0.
    c->task = static_cast<int16_t>(task);
    if (stand == 0) return 0;
    const SiegeAi& s = g_siege_ai;
    const int32_t sx = s.finder_result[0], sy = s.finder_result[1];
    take_target(*c, task, AI_WALK_TO_ORDER);
    note_leader_target(person, *c);
    ChimpManager& people = g_chimp_manager;
    if (people.check_group_target_next_to(person) == 0) people.walk_to_tile(person, sx, sy, ROUTE_NEW_SEARCH);
    return 1;
}

int32_t engineer_pick_oil_target(int32_t person) {
    Chimp* c = chimp_at(person);
    if (c == nullptr) return 0;
    const Tribe* t = g_tribe_table.active(c->tribe);
    if (t == nullptr || t->stance == 0) return 0;
    TileSearcher& searcher = g_tile_searcher;
    // Fills searcher.threat, which is read at once: entry 1 as the number of enemies, entry 2 as
    // the person to aim at.
    searcher.sum_unit_threat_in_reach(c->player, 0, 0, c->tile, OIL_REACH);
    const int32_t enemies = searcher.threat[1];
    const Chimp* enemy = chimp_at(searcher.threat[2]);
    // With two enemies in reach, stance 2 gives a target (2 is not below 1), while any other
    // non-zero stance gives none (2 is below 3).
    if (enemies < (t->stance == 2 ? 1 : 3) || enemy == nullptr) return 0;
    c->target_type = TARGET_OIL;
    c->target_x = enemy->tile_x;
    c->target_y = enemy->tile_y;
    c->anim_offset = 4;
    return 1;
}

}  // namespace vk
