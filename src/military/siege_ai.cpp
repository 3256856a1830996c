/*
 * Runs the computer's siege of the local lord's castle as one state machine for each force:
 * prepare, launch, approach, assault, sustain and retreat. Each tick refreshes the troop counts
 * and task budgets, moves the siege countdown and then runs the forces, whose states call the
 * planning and task helpers. Everything is kept in g_siege_ai, partly by force and partly shared
 * between them. Groups report through siege_force_note_group, and run_force uses up those counts,
 * so they must report again before the next tick. Without a keep of the local lord the tick goes
 * to the castle defence instead.
 */
#include "military/siege_ai.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/group_orders.h"
#include "military/siege_engines.h"
#include "military/castle_defence.h"
#include "military/siege_scan.h"
#include "military/siege_tasks.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "missions/mission_start.h"
#include "net/game_facts.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/sound/music_director.h"
#include "platform/sound/sound_director.h"
#include "world/sector_map.h"
#include "world/tile_searches.h"

#include <algorithm>
#include <cstring>

namespace vk {

// siege_ai_clear wipes this block with memset, so its members must stay plain data without
// constructors or pointers to owned memory.
SiegeAi g_siege_ai;

namespace {

// Recounts happen when the cycle passes this (every 16 calls).
constexpr int32_t RECOUNT_AFTER = 15;
// A force's run counter must pass this before the beaten rule sends it home.
constexpr int32_t BEATEN_AFTER_RUN = 10;
// Larger than every number in OWNER_ROWS and than SUSTAIN_INTERVAL, so a state entered with it
// passes its wait on the first call.
constexpr int32_t ASSAULT_TIMER = 10000;
constexpr int32_t SUSTAIN_INTERVAL = 400;
constexpr int32_t RETREAT_HOME_AFTER = 100;
constexpr int32_t RETREAT_AGAIN_AFTER = 1000;
// The resting value of the countdown: countdown_tick leaves it alone, while other negative values
// climb towards 0.
constexpr int32_t SIEGE_COUNTDOWN_OFF = -1000;
constexpr int32_t SIEGE_COUNTDOWN_START = 600;
// The two best groups for the People task hold back at the first stages.
constexpr int32_t HOLD_GROUPS = 2;
constexpr int32_t PEOPLE_LIST = 8;
// A force whose castle offers nothing to strike and no way in for this many
// assault cycles in a row goes home.
constexpr int32_t GIVE_UP_CYCLES = 3;

// Indexed by owner; siege_owner_row clamps an owner outside 0..9 to the nearest end. The zeros of
// rows 0 and 1 let each wait pass at once.
const SiegeOwnerRow OWNER_ROWS[10] = {
    {0, 0, 0, 0, 0},         {0, 0, 0, 0, 0},         {800, 100, 0, 300, 0},   {300, 4, 100, 400, 2},
    {0, 5, 400, 400, 4},     {100, 5, 800, 400, 8},   {200, 5, 200, 400, 400}, {200, 5, 200, 400, 400},
    {200, 5, 200, 400, 400}, {200, 5, 200, 400, 400},
};

bool human_owner(int32_t owner) { return owner >= 1 && owner <= MAX_PLAYER_SLOTS && player_slot_used(owner) != 0; }

bool valid_force(int32_t force) { return force >= 1 && force <= SIEGE_LAST_FORCE; }

int32_t local_lord() { return g_net_session.local_slot; }

// A missing lord record counts as having no keep, which sends the tick to the castle defence.
bool local_lord_has_keep() {
    const LordRecord* l = g_lords_state.lord(local_lord());
    return l != nullptr && l->key_buildings[KEY_BUILDING_KEEP].slot > 0;
}

// State and timer are written together because timer 0 marks the first call of prepare and
// retreat. Changing the state alone would skip that first call's work.
void enter_state(int32_t force, int32_t state, int32_t timer) {
    SiegeAi& s = g_siege_ai;
    s.force_state[force] = state;
    s.force_timer[force] = timer;
}

// The assault entered from prepare or approach: timer 10,000 (the first
// call replans at once) and no assault cycles yet.
void begin_assault(int32_t force) {
    enter_state(force, FORCE_ASSAULT, ASSAULT_TIMER);
    g_siege_ai.assault_cycles = 0;
}

// The two calls are a pair: the second gives its task to the groups the first has just selected,
// so no other selection may come between them.
void hold_best_people_groups(int32_t force, int32_t fallback) {
    select_groups_for_task(force, HOLD_GROUPS, 100000, SIEGE_TASK_PEOPLE);
    assign_task_to_selected(SIEGE_TASK_HOLD, fallback, 0, 50);
}

// The first call, at timer 0, sets the force up and sends it to the staging points. After that the
// timer only moves while all but five of the groups are idle: with 12 groups at least 7 must be. A
// force of five groups or fewer passes this test on every call.
void state_prepare(int32_t force, int32_t owner) {
    SiegeAi& s = g_siege_ai;
    if (s.force_timer[force] == 0) {
        s.force_timer[force] = 1;
        ++s.forces_prepared;
        s.wave = 1;
        s.horn = 0;
        s.archer_cycles = 0;
        // The count is forced, not left to the 16-call cycle, because the budgets on the next line
        // are worked out from it.
        siege_ai_count_troops(1);
        siege_ai_compute_budgets();
        siege_ai_find_target_region(force);
        count_troop_points(s.troop_points);
        hold_best_people_groups(force, SIEGE_TASK_WAIT);
        s.castle_sector_distance = sector_distance_to_castle();
        set_force_groups_task(force, SIEGE_TASK_TO_STAGING);
    }
    if (s.force_idle_groups[force] >= s.force_groups[force] - 5) ++s.force_timer[force];
    if (s.force_timer[force] < siege_owner_row(owner).prepare_wait) return;
    // Bandits skip launch and approach: they sound the horn and go straight to the assault.
    if (owner == FORCE_OWNER_BANDITS) {
        sound_attack_horn();
        begin_assault(force);
    } else {
        enter_state(force, FORCE_LAUNCH, 0);
    }
}

// Lasts a single call, since it enters approach itself. Clearing the force's horn here is what
// makes state_approach do its first-call work.
void state_launch(int32_t force, int32_t owner) {
    SiegeAi& s = g_siege_ai;
    s.horn = 0;
    s.force_horn[force] = 0;
    enter_state(force, FORCE_APPROACH, 0);
    g_lords_state.flood_fill_from_marked_position(s.force_point[force][0], s.force_point[force][1]);
    ++s.wave;
    hold_best_people_groups(force, SIEGE_TASK_LAUNCH);
    // The distance was measured in prepare. Only a castle at or beyond the owner's threshold has
    // the launch task given out widely, with a limit of 1000 in place of HOLD_GROUPS.
    if (s.castle_sector_distance >= siege_owner_row(owner).launch_threshold) {
        select_groups_for_task(force, 1000, 10000, SIEGE_TASK_LAUNCH);
        assign_task_to_selected(SIEGE_TASK_LAUNCH, SIEGE_TASK_WAIT, 0, 40);
    }
}

// The force's own horn decides its first call (its launch cleared it):
// another force's prepare or launch clears the game-wide flag, and another
// force's horn sets it, while this one approaches.
void state_approach(int32_t force, int32_t owner) {
    SiegeAi& s = g_siege_ai;
    if (s.force_horn[force] == 0) {
        // Returning here keeps the timer still, so the approach wait starts only once enough
        // groups are healthy and the horn has sounded.
        if (enough_healthy_groups(force, 50) == 0) return;
        sound_attack_horn();
        s.force_horn[force] = 1;
        ++s.wave;
        // The replan must come first: the tent points and the people list read below are taken
        // from the plan.
        siege_ai_replan(1, force);
        if (s.tent_point_count > 0) {
            build_engine_groups(force);
            build_tunneller_groups(force);
        }
        const int32_t people = std::clamp(s.point_lists[PEOPLE_LIST].count, 0, SIEGE_POINT_ENTRIES);
        if (people > 0) {
            select_groups_for_task(force, HOLD_GROUPS, people, SIEGE_TASK_PEOPLE);
            assign_task_to_selected(SIEGE_TASK_PEOPLE, SIEGE_TASK_WAIT, 5, 30);
        }
    }
    if (++s.force_timer[force] < siege_owner_row(owner).approach_wait) return;
    begin_assault(force);
    if (g_game_facts.game_mode == GAME_MODE_MILITARY && g_game_facts.mission == 39 && owner == 4)
        g_sound_director.play_speech("Mace_s4.wav");
}

int32_t handling_owner(int32_t owner);

// The replan found no entry in any point list and no archer point, and the
// force's troops cannot reach the lord's campground from their entry: the
// castle is out of reach (an island, walls of rock) and an assault would
// wait for ever.
bool nothing_to_strike(int32_t force) {
    const SiegeAi& s = g_siege_ai;
    for (const SiegePointList& l : s.point_lists)
        if (l.count > 0) return false;
    if (s.archer_point_count > 0) return false;
    return g_lords_state.camp_reaches_lord_entry(local_lord(), handling_owner(s.force_owner[force]), force) == 0;
}

// Works once per assault interval. When the force's camp shares a region with the lord's entry,
// the way in is open and the force goes over to sustain; bandits stay in assault whatever the
// region says. Otherwise it replans and runs a cycle, or goes home after too many empty ones.
void state_assault(int32_t force, int32_t owner) {
    SiegeAi& s = g_siege_ai;
    if (++s.force_timer[force] < siege_owner_row(owner).assault_interval) return;
    s.force_timer[force] = 0;
    ++s.assault_cycles;
    if (g_lords_state.camp_shares_region_with_lord_entry(local_lord(), force) != 0 && owner != FORCE_OWNER_BANDITS) {
        // With ASSAULT_TIMER the first sustain call reassigns the groups without waiting out
        // SUSTAIN_INTERVAL.
        enter_state(force, FORCE_SUSTAIN, ASSAULT_TIMER);
        s.force_sustain_cycles[force] = 0;
        return;
    }
    ++s.wave;
    siege_ai_replan(0, force);
    if (nothing_to_strike(force)) {
        if (++s.empty_assault_cycles[force] >= GIVE_UP_CYCLES) {
            enter_state(force, FORCE_RETREAT, 0);
            end_battle_music();
            return;
        }
    } else {
        // Only empty cycles in a row count. The first and second still run their cycle below, the
        // third sends the force home, and one with something to strike starts the count again.
        s.empty_assault_cycles[force] = 0;
    }
    run_assault_cycle(force);
}

// The region is tested on every call, before the interval, so a way in that closes sends the force
// back to assault at once.
void state_sustain(int32_t force) {
    SiegeAi& s = g_siege_ai;
    if (g_lords_state.camp_shares_region_with_lord_entry(local_lord(), force) == 0) {
        // Timer 0, not ASSAULT_TIMER: the force waits a whole assault interval before it replans,
        // and assault_cycles carries on from its old value.
        enter_state(force, FORCE_ASSAULT, 0);
        return;
    }
    if (++s.force_timer[force] < SUSTAIN_INTERVAL) return;
    s.force_timer[force] = 0;
    ++s.wave;
    ++s.force_sustain_cycles[force];
    // Each re-assignment of a force inside the walls counts for the siege
    // warning ("the walls are being hit" once the first has run).
    ++s.force_replans;
    siege_ai_replan_light(force);
    run_sustain_cycle(force);
}

// The owner a force acts as when its groups are made or its engines removed. An owner of 0 or less
// becomes 2, and a custom game of scenario type 0 uses 2 for every force.
int32_t handling_owner(int32_t owner) {
    if (g_game_facts.game_mode == GAME_MODE_CUSTOM && g_game_facts.scenario_type == 0) return 2;
    return owner <= 0 ? 2 : owner;
}

// The retreat order is given at timer 0. From 101 on, each call sets the home task; at 1001 the
// timer wraps to 0, so the next call gives the retreat order afresh. The force leaves this state
// through run_force, once it has no groups.
void state_retreat(int32_t force, int32_t owner) {
    SiegeAi& s = g_siege_ai;
    int32_t& timer = s.force_timer[force];
    if (timer == 0) {
        ++s.wave;
        g_structure_table.remove_linked_siege_engines(force, handling_owner(owner));
        dismiss_siege_groups(force);
        select_groups_for_task(force, 1000, 100000, SIEGE_TASK_RETREAT);
        assign_task_to_selected(SIEGE_TASK_RETREAT, SIEGE_TASK_WAIT, 0, 10);
    }
    ++timer;
    if (timer > RETREAT_HOME_AFTER) set_force_groups_task(force, SIEGE_TASK_HOME);
    if (timer > RETREAT_AGAIN_AFTER) timer = 0;
}

// Works out who owns the force, then runs one step of its state. A force without groups falls back
// to prepare with its run counter at 0, so the slot is ready for use again.
void run_force(int32_t force) {
    SiegeAi& s = g_siege_ai;
    s.current_owner = s.force_owner[force];
    if (s.current_owner == FORCE_OWNER_NONE) return;
    if (s.current_owner <= 0) {
        if (siege_force_adopt_group(force) == 0) return;
        s.current_owner = s.force_owner[force];
    }
    if (s.force_groups[force] == 0) {
        enter_state(force, FORCE_PREPARE, 0);
        s.force_run[force] = 0;
    } else {
        // The helpers called from the states may read the current force, so it is set before any
        // of them runs; siege_ai_tick puts the old one back.
        s.current_force = force;
        ++s.force_run[force];
        // The run counter was raised just above, so a beaten force turns back on its eleventh run
        // at the earliest. Its first retreat step follows in the same call, at timer 0.
        if (s.beaten != 0 && s.force_run[force] > BEATEN_AFTER_RUN && s.force_state[force] != FORCE_RETREAT) {
            enter_state(force, FORCE_RETREAT, 0);
            end_battle_music();
        }
        const int32_t owner = std::clamp(s.current_owner, 0, 9);
        switch (s.force_state[force]) {
            case FORCE_PREPARE: state_prepare(force, owner); break;
            case FORCE_LAUNCH: state_launch(force, owner); break;
            case FORCE_APPROACH: state_approach(force, owner); break;
            case FORCE_ASSAULT: state_assault(force, owner); break;
            case FORCE_SUSTAIN: state_sustain(force); break;
            case FORCE_RETREAT: state_retreat(force, owner); break;
            default: break;  // idle, or a state no tick gives
        }
    }
    // The counts hold for one tick only. Groups that do not report again before the next one make
    // the force look empty, and it drops back to prepare.
    s.force_groups[force] = 0;
    s.force_idle_groups[force] = 0;
}

// At 0 the countdown waits for every force to retreat, then starts at 600. When it runs down to 0
// it is put to rest at once, or the next tick would start it again. Another negative value is a
// delay: from -3 it takes three ticks to reach 0.
void countdown_tick() {
    LordRecord* l = g_lords_state.lord(local_lord());
    if (l == nullptr) return;
    int32_t& c = l->siege_countdown;
    if (c == SIEGE_COUNTDOWN_OFF) return;
    if (c == 0) {
        if (siege_ai_all_forces_retreating() != 0) c = SIEGE_COUNTDOWN_START;
    } else if (c > 0) {
        if (--c == 0) c = SIEGE_COUNTDOWN_OFF;
    } else {
        ++c;
    }
}

// Keeps one group back from the task when there are two or more, up to the cap. With a cap of 3,
// one group gives 1, three give 2 and six give 3.
int32_t capped_minus_one(int32_t s, int32_t cap) { return s <= 1 ? s : std::min(s - 1, cap); }

}  // namespace

const SiegeOwnerRow& siege_owner_row(int32_t owner) { return OWNER_ROWS[std::clamp(owner, 0, 9)]; }

// Checks the words that are used as indexes, counts or states, since a bad one would lead a loop
// or lookup outside its table.
bool siege_ai_block_valid(const SiegeAi& s) {
    if (s.force_counter < 0 || s.force_counter > SIEGE_LAST_FORCE) return false;
    for (int32_t f = 0; f < SIEGE_FORCES; ++f) {
        if (s.force_state[f] < FORCE_PREPARE || s.force_state[f] > FORCE_RETREAT) return false;
        if (s.force_entry_slot[f] < 0 || s.force_entry_slot[f] >= SIEGE_ENTRY_SLOTS) return false;
        // Only the top is checked, because owners of 0 or less have a meaning: run_force lets such
        // a force adopt the owner of one of its groups.
        if (s.force_owner[f] > 9) return false;
    }
    for (const SiegePointList& l : s.point_lists)
        if (l.count < 0 || l.count > SIEGE_POINT_ENTRIES) return false;
    // Each pair is a value and the highest it may have, that one included. entry_chosen is an
    // index and not a count, so its limit is one below the number of slots.
    const int32_t counts[][2] = {
        {s.archer_point_count, SIEGE_ARCHER_SLOTS}, {s.support_point_count, SIEGE_SUPPORT_SLOTS},
        {s.tent_point_count, SIEGE_TENT_SLOTS},     {s.foreign_target_count, SIEGE_FOREIGN_TARGETS},
        {s.assign_length, SIEGE_ASSIGN_ROOM},       {s.danger_count, SIEGE_DANGER_TILES},
        {s.wall_archer_count, SIEGE_WALL_ARCHERS},  {s.tower_post_count, SIEGE_TOWER_POSTS},
        {s.keep_group_count, SIEGE_KEEP_GROUPS},    {s.build_list_count, SIEGE_BUILD_LIST},
        {s.entry_chosen, SIEGE_ENTRY_SLOTS - 1},
    };
    for (const auto& c : counts)
        if (c[0] < 0 || c[0] > c[1]) return false;
    return true;
}

void siege_ai_construct() { siege_ai_clear(); }

void siege_ai_clear() {
    std::memset(static_cast<void*>(&g_siege_ai), 0, sizeof g_siege_ai);
    // A new block keeps its horns by force from the start, so siege_ai_loaded must not convert it.
    g_siege_ai.horns_by_force = 1;
    siege_ai_reset();
}

void siege_ai_reset() {
    SiegeAi& s = g_siege_ai;
    s.force_counter = 1;
    s.staging_point_count = 0;
    s.forces_prepared = 0;
    // Not counted yet. The tick tests for 0 troops, and the first recount may be up to 16 calls
    // away, so 0 here would be taken for a real count.
    s.ai_troops = -1;
    s.defence_step = 0;
    s.entry_chosen = 0;
    s.current_force = -1;
}

// Puts the force back to the start of prepare and makes it the current one. An entry choice of 1
// or more is a signpost number counted from 1: 3 gives slot 2, and one too large gives the last
// slot. Anything lower keeps the signpost the lords' state picks. The owner is left as it was.
void siege_ai_reset_force(int32_t force, int32_t entry_choice) {
    if (!valid_force(force)) return;
    SiegeAi& s = g_siege_ai;
    enter_state(force, FORCE_PREPARE, 0);
    s.force_run[force] = 0;
    std::memset(s.force_engines[force], 0, sizeof s.force_engines[force]);
    s.defence_step = 0;
    // Already past the limit, so the next troop count is a real one and does not wait for its
    // cycle.
    s.recount_cycle = RECOUNT_AFTER + 1;
    s.archer_points_made = -1;
    s.lowest_gate_distance = 0;
    s.assault_cycles = 0;
    s.archer_base_cycle = 0;
    s.empty_assault_cycles[force] = 0;
    s.wall_hits = 0;
    s.force_replans = 0;
    s.keep_intruders = 0;
    int32_t slot = std::clamp(g_lords_state.pick_entry_signpost(), 0, SIEGE_ENTRY_SLOTS - 1);
    if (entry_choice >= 1) slot = std::min(entry_choice, SIEGE_ENTRY_SLOTS) - 1;
    s.force_entry_slot[force] = slot;
    s.current_force = force;
    s.entry_chosen = slot;
    const EntryPoint& e = g_lords_state.game.entry_points[slot];
    s.force_point[force][0] = e.x;
    s.force_point[force][1] = e.y;
}

// Force numbers go round from 1 to SIEGE_LAST_FORCE; 0 is never given out. The owner is written
// after the reset, which does not touch it.
int32_t siege_ai_new_force(int32_t owner, int32_t entry_choice) {
    SiegeAi& s = g_siege_ai;
    s.force_counter = s.force_counter >= SIEGE_LAST_FORCE ? 1 : std::max(s.force_counter, 0) + 1;
    const int32_t force = s.force_counter;
    siege_ai_reset_force(force, entry_choice);
    s.force_owner[force] = static_cast<int8_t>(owner);
    return force;
}

// Starts a force of owner 4 at the first signpost, its engines scaled by level. The division
// rounds down: five engines at level 2 give 665 / 100 = 6, and one engine at level 0 gives none.
int32_t siege_ai_start_custom_defence(int32_t level, const int32_t engines[5]) {
    static constexpr int32_t PERCENT[4] = {66, 100, 133, 166};
    const int32_t force = siege_ai_new_force(4, 1);
    const int32_t pct = PERCENT[std::clamp(level, 0, 3)];
    for (int32_t k = 0; k < 5; ++k) {
        const int32_t n = g_siege_ai.force_engines[force][k] + pct * std::max(engines[k], 0) / 100;
        // The engine counts are bytes, so a larger sum stops at 255 and does not wrap.
        g_siege_ai.force_engines[force][k] = static_cast<uint8_t>(std::min(n, 255));
    }
    return force;
}

// Gives an ownerless force the owner of its first active group that belongs neither to 0 nor to
// the local lord. Those groups are already in the field, so the force begins in assault.
int32_t siege_force_adopt_group(int32_t force) {
    if (!valid_force(force)) return 0;
    SiegeAi& s = g_siege_ai;
    if (s.force_groups[force] > 0) {
        for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
            const Tribe* t = g_tribe_table.active(g);
            if (t == nullptr || t->force != force || t->owner == 0 || t->owner == local_lord()) continue;
            s.force_owner[force] = static_cast<int8_t>(t->owner);
            begin_assault(force);
            // Must follow begin_assault, which sets the cycles to 0.
            s.assault_cycles = 10;
            return 1;
        }
    }
    // run_force returns early when nothing is adopted, so the reports of this tick are cleared
    // here.
    s.force_groups[force] = 0;
    s.force_idle_groups[force] = 0;
    return 0;
}

// Forces without groups are passed over, so the answer is also 1 when no force has any.
int32_t siege_ai_all_forces_retreating() {
    const SiegeAi& s = g_siege_ai;
    for (int32_t f = 1; f <= SIEGE_LAST_FORCE; ++f)
        if (s.force_groups[f] > 0 && s.force_state[f] != FORCE_RETREAT) return 0;
    return 1;
}

// Called for a group to count it towards its force before the next tick. Both counts stop at 255.
void siege_force_note_group(int32_t force, int32_t idle) {
    if (!valid_force(force)) return;
    SiegeAi& s = g_siege_ai;
    if (s.force_groups[force] < 255) ++s.force_groups[force];
    if (idle != 0 && s.force_idle_groups[force] < 255) ++s.force_idle_groups[force];
}

// Recounts on every 16th call, or at once when force_now is set; between recounts the old numbers
// stand. It also decides whether the computer is beaten.
void siege_ai_count_troops(int32_t force_now) {
    SiegeAi& s = g_siege_ai;
    if (force_now == 0 && ++s.recount_cycle <= RECOUNT_AFTER) return;
    s.recount_cycle = 0;
    s.ai_troops = s.ai_troop_groups = s.armed_engine_groups = s.engineer_groups = s.ladder_groups = 0;
    s.spear_mace_groups = s.pike_sword_monk_groups = s.knight_groups = s.archer_groups = s.local_troops = 0;
    std::fill(std::begin(s.members_by_type), std::end(s.members_by_type), 0);
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        const Tribe* t = g_tribe_table.active(g);
        if (t == nullptr) continue;
        if (human_owner(t->owner)) {
            if (t->owner == local_lord()) s.local_troops += t->member_count;
            continue;
        }
        if (!g_lords_state.is_computer_lord(t->owner)) continue;
        const int32_t type = t->group_type;
        if (type >= 0 && type < SIEGE_GROUP_TYPES) s.members_by_type[type] += t->member_count;
        switch (type) {
            // The continues in this switch keep engineers, laddermen and engines out of ai_troops,
            // so a side with nothing else left counts as beaten.
            case TRIBE_KIND_ENGINEERS: ++s.engineer_groups; continue;
            case TRIBE_KIND_LADDERMEN: ++s.ladder_groups; continue;
            case 22:
            case 23: {
                const Chimp* leader = chimp_at(t->leader);
                if (leader != nullptr && leader->ammunition > 0) ++s.armed_engine_groups;
                continue;
            }
            default: break;
        }
        if (type >= TRIBE_KIND_DEER || type == TRIBE_KIND_TUNNELLERS || type < 0) continue;
        s.ai_troops += t->member_count;
        ++s.ai_troop_groups;
        switch (type) {
            case TRIBE_KIND_SPEARMEN:
            case TRIBE_KIND_MACEMEN: ++s.spear_mace_groups; break;
            case TRIBE_KIND_PIKEMEN:
            case TRIBE_KIND_SWORDSMEN:
            case TRIBE_KIND_MONKS: ++s.pike_sword_monk_groups; break;
            case TRIBE_KIND_KNIGHTS: ++s.knight_groups; break;
            case TRIBE_KIND_ARCHERS:
            case TRIBE_KIND_CROSSBOWMEN: ++s.archer_groups; break;
            default: break;
        }
    }
    // Knight groups are only reported when there are no spear, mace, pike, sword or monk groups
    // beside them.
    if (s.spear_mace_groups > 0 || s.pike_sword_monk_groups > 0) s.knight_groups = 0;
    s.beaten = 0;
    if (s.ai_troops == 0 || s.ai_troop_groups == 0) {
        s.beaten = 1;
        return;
    }
    const int32_t few = level_choice == 0 ? 3 : 6;
    // A few survivors are beaten only when outnumbered more than three to one and worth under 30
    // points. At level 0, two archers make 14 points and are beaten by seven local troops, while
    // two swordsmen make 60 and fight on.
    if (s.local_troops > 3 * s.ai_troops && s.ai_troops < few) {
        count_troop_points(s.troop_points);
        const int32_t enemy = s.troop_points[2] + s.troop_points[3] + s.troop_points[4] + s.troop_points[5];
        if (enemy < 30) s.beaten = 1;
    }
}

// Sets how many groups each task may take, by the number of fighting groups and their kinds. These
// are limits, not shares, and may add up to more than there are: 12 groups with 4 spear or mace
// and 2 pike, sword or monk groups give camp 3, town 3, moat 3, people 2, gate 2 and lord 3.
void siege_ai_compute_budgets() {
    SiegeAi& s = g_siege_ai;
    const int32_t g = s.ai_troop_groups, sm = s.spear_mace_groups, p = s.pike_sword_monk_groups;
    s.budget_lord = 3;
    if (g <= 5) {
        s.budget_camp = sm;
        s.budget_town = s.budget_moat = s.budget_people = s.budget_gate = 1;
    } else if (g <= 9) {
        s.budget_camp = sm <= 0 ? 0 : sm <= 2 ? 1 : 2;
        s.budget_town = p > 0 ? 2 : 1;
        s.budget_moat = sm > 4 ? 3 : 2;
        s.budget_people = p > 0 ? 1 : 0;
        s.budget_gate = p > 0 ? 1 : 0;
    } else if (g <= 19) {
        s.budget_camp = capped_minus_one(sm, 3);
        s.budget_town = p > 1 ? 3 : 2;
        s.budget_moat = sm > 6 ? 4 : 3;
        s.budget_people = p > 4 ? 3 : 2;
        s.budget_gate = p > 0 ? 2 : 1;
    } else if (g <= 29) {
        s.budget_camp = capped_minus_one(sm, 3);
        s.budget_town = p < 5 ? 2 : 4;
        s.budget_moat = sm < 6 ? 2 : sm > 10 ? 6 : 4;
        s.budget_people = p < 5 ? 2 : p > 8 ? 5 : 4;
        s.budget_gate = 2;
    } else {
        s.budget_camp = capped_minus_one(sm, 4);
        s.budget_town = p < 6 ? 2 : 5;
        s.budget_moat = sm < 7 ? 3 : sm > 12 ? 8 : 5;
        s.budget_people = p < 9 ? 3 : p > 10 ? 6 : 5;
        s.budget_gate = p > 0 ? 3 : 2;
    }
}

// Does nothing in the editors or in networked play. The counts come before the budgets, and both
// before the forces, whose states rely on them.
void siege_ai_tick() {
    const int32_t mode = g_game_facts.game_mode;
    if (mode == GAME_MODE_MAP_EDITOR || mode == GAME_MODE_MULTIPLAYER || mode == GAME_MODE_SCENARIO_EDITOR) return;
    if (g_net_session.networked != 0) return;
    if (!local_lord_has_keep()) {
        castle_defence_tick();
        return;
    }
    SiegeAi& s = g_siege_ai;
    siege_ai_count_troops(0);
    siege_ai_compute_budgets();
    if (s.ai_troops == 0) s.replan_alternation = 0;
    // Must run before the forces: run_force clears the group counts, and without them
    // siege_ai_all_forces_retreating would answer 1 and start the countdown.
    countdown_tick();
    // Each force with groups is the current one while it runs; afterwards
    // the force being formed is again, so that new groups join it.
    const int32_t formed = s.current_force;
    for (int32_t f = 1; f <= SIEGE_LAST_FORCE; ++f) run_force(f);
    s.current_force = formed;
    s.ladder_counter = 0;
}

// Puts one engine into a new group of its own under the force. When no group can be made it
// returns before the engine is touched.
void make_force_group(int32_t engine, int32_t force, int32_t group_type) {
    int32_t owner = valid_force(force) ? g_siege_ai.force_owner[force] : 0;
    owner = handling_owner(owner);
    const int32_t g = create_group(owner, 0);
    Tribe* t = g_tribe_table.live(g);
    if (t == nullptr) return;
    t->group_type = static_cast<int16_t>(group_type);
    t->force = static_cast<int16_t>(valid_force(force) ? force : 0);
    t->task = SIEGE_TASK_AT_LAUNCH_POINT;
    t->wave = 0;
    add_group_member(engine, g);
}

// The answer is the force's owner, and 0 for a number out of range.
int32_t siege_force_activity(int32_t force) { return valid_force(force) ? g_siege_ai.force_owner[force] : 0; }

void siege_ai_loaded(int32_t, int32_t) {
    // A block saved while the horn was one flag for every force: the forces
    // then in approach take it, so that none does its first call's work a
    // second time after the load.
    SiegeAi& s = g_siege_ai;
    if (s.horns_by_force != 0) return;
    for (int32_t f = 1; f <= SIEGE_LAST_FORCE; ++f)
        s.force_horn[f] = s.force_state[f] == FORCE_APPROACH && s.horn != 0 ? 1 : 0;
    s.horns_by_force = 1;
}

// Only groups of the siege kinds are dismissed; state_retreat gives the retreat task to the others
// right after.
void dismiss_siege_groups(int32_t force) {
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        const Tribe* t = g_tribe_table.active(g);
        if (t == nullptr || t->force != force) continue;
        if (t->group_type < TRIBE_KIND_SIEGE_FIRST || t->group_type > TRIBE_KIND_SIEGE_LAST) continue;
        // Each engine lets its crew step out, then fades away.
        for (int32_t n = 0; n < t->member_count; ++n) {
            const int32_t s = group_member(g, n);
            Chimp* c = chimp_at(s);
            if (c == nullptr) continue;
            order_group_action(g, GROUP_ORDER_CREW_LEAVES, s, c->serial, 0);
            c->ai_status = AI_FADE_OUT;
        }
    }
}

// Answers 0 and leaves x and y alone when no force is current, as after a reset. A point of 0, 0
// also counts as none, though it is written out.
int32_t siege_current_force_point(int32_t* x, int32_t* y) {
    const SiegeAi& s = g_siege_ai;
    if (!valid_force(s.current_force)) return 0;
    *x = s.force_point[s.current_force][0];
    *y = s.force_point[s.current_force][1];
    return *x != 0 || *y != 0 ? 1 : 0;
}

int32_t siege_force_entry(int32_t force) {
    if (!valid_force(force)) return 0;
    return std::clamp(g_siege_ai.force_entry_slot[force], 0, SIEGE_ENTRY_SLOTS - 1);
}

void siege_force_reset_entry(int32_t force) {
    if (valid_force(force)) g_siege_ai.force_entry_slot[force] = 0;
}

namespace {
// A point table with its room and its next-slot word.
SiegeSlot* point_table(int32_t kind_bit, int32_t* room, int32_t** next) {
    SiegeAi& s = g_siege_ai;
    switch (kind_bit) {
        case 0x10: *room = SIEGE_ARCHER_SLOTS, *next = &s.archer_point_next; return s.archer_points;
        case 0x40: *room = SIEGE_SUPPORT_SLOTS, *next = &s.support_point_next; return s.support_points;
        case 0x80: *room = SIEGE_TENT_SLOTS, *next = &s.tent_point_next; return s.tent_points;
        default: return nullptr;
    }
}
// Slots 1.. hold the points; slot 0 only takes a point that found no free one.
int32_t find_point(int32_t kind_bit, int32_t tile) {
    // Besides the answer, each search stores the first free slot in the table's next word, or 0
    // when it is full. With slots 1 and 3 taken, next becomes 2. The loop therefore goes on after
    // a match. Tile 0 marks a free slot, so asking for it finds nothing but still refreshes next.
    int32_t room = 0;
    int32_t* next = nullptr;
    const SiegeSlot* table = point_table(kind_bit, &room, &next);
    if (table == nullptr) return 0;
    int32_t found = 0;
    *next = 0;
    for (int32_t i = 1; i < room; ++i) {
        if (table[i].tile == 0) {
            if (*next == 0) *next = i;
        } else if (found == 0 && table[i].tile == tile) {
            found = i;
        }
    }
    return tile != 0 ? found : 0;
}
}  // namespace

int32_t find_archer_point(int32_t tile) { return find_point(0x10, tile); }
int32_t find_support_point(int32_t tile) { return find_point(0x40, tile); }
int32_t find_tent_point(int32_t tile) { return find_point(0x80, tile); }

// A point can be taken when no group holds it or its holder's countdown has run out. A group
// asking about the point it already holds gets 0.
int32_t siege_point_free_for_group(int32_t kind_bit, int32_t point, int32_t group) {
    int32_t room = 0;
    int32_t* next = nullptr;
    const SiegeSlot* table = point_table(kind_bit, &room, &next);
    if (table == nullptr || point < 1 || point >= room || table[point].tile == 0) return 0;
    const SiegeSlot& slot = table[point];
    if (slot.group == group) return 0;
    return slot.group == 0 || slot.countdown <= 0 ? 1 : 0;
}

int32_t troop_points_of_type(int32_t type) {
    switch (type) {
        case PERSON_ARCHER: return 7;
        case PERSON_CROSSBOWMAN: return 12;
        case PERSON_SPEARMAN: return 4;
        case PERSON_PIKEMAN: return 10;
        case PERSON_MACEMAN: return 10;
        case PERSON_SWORDSMAN: return 30;
        case PERSON_KNIGHT: return 30;
        case PERSON_LADDERMAN: return 1;
        case PERSON_ENGINEER: return 10;
        case PERSON_MONK: return 8;
        case PERSON_TUNNELER: return 10;
        default: return 0;
    }
}

// The caller's array needs SIEGE_PLAYERS entries, which are cleared first. Tunnellers, laddermen
// and engineers are left out, so their values in troop_points_of_type do not count here.
void count_troop_points(int32_t points[SIEGE_PLAYERS]) {
    std::fill(points, points + SIEGE_PLAYERS, 0);
    const ChimpManager& people = g_chimp_manager;
    for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
        const Chimp& p = people.slots[c];
        if (p.status != CHIMP_ACTIVE || p.dying != 0) continue;
        if (p.type == PERSON_TUNNELER || p.type == PERSON_LADDERMAN || p.type == PERSON_ENGINEER) continue;
        if (p.player < 0 || p.player >= SIEGE_PLAYERS) continue;
        points[p.player] += troop_points_of_type(p.type);
    }
}

}  // namespace vk
