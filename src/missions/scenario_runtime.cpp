/*
 * Plays a running scenario outside networked games: it fires the dated invasions, messages and
 * triggers and leads on to victory or defeat. scenario_tick drives it. On ticks marked by
 * tick_50_flag it walks the event list, where a due trigger tests its conditions and runs its
 * action. A victory or defeat action sets the local lord's outcome, and from then on the ticks
 * just count down to the outcome's screen. The walk relies on the list being sorted by date, so a
 * re-dated event is sorted and its old place examined again. The free-build calls share the
 * actions and the troop spawning without needing an event.
 */
#include "missions/scenario_runtime.h"

#include "buildings/building_types.h"
#include "buildings/entrances.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/group_move.h"
#include "military/group_orders.h"
#include "military/herds.h"
#include "military/siege_ai.h"
#include "military/sync_selection.h"
#include "military/selection.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "military/troop_waves.h"
#include "missions/message_queue.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "missions/scores.h"
#include "missions/tutorial.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "net/net_session.h"
#include "people/animals/farm_animals.h"
#include "people/chimps.h"
#include "people/person_queries.h"
#include "people/person_types.h"
#include "platform/core/random_table.h"
#include "platform/input/mouse.h"
#include "platform/sound/sound_director.h"
#include "platform/text/fonts.h"
#include "platform/video/video_player.h"
#include "world/minimap_marks.h"
#include "world/screen_order.h"
#include "world/tile_searches.h"
#include "world/vegetation.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdio>

namespace vk {

// Both names are references into the game block of g_lords_state, so there is no second copy to
// keep in step with it.
ScenarioRuntime& g_scenario_runtime = g_lords_state.game.scenario_runtime;
int32_t (&recent_action_age)[TRIGGER_ACTION_SLOTS] = g_lords_state.game.recent_action_age;

namespace {

constexpr int32_t MONTHS_PER_YEAR = 12;
// Weeks count from 0 (well_hint tests for week 0 as the first), so 3 is the fourth week.
constexpr int32_t LAST_WEEK = 3;
// The ticks within the week of the month's first and last event passes.
constexpr int32_t FIRST_PASS_TICK = 1;
constexpr int32_t LAST_PASS_TICK = 151;
// three_month_warning compares for exactly this distance, not for "at most".
constexpr int32_t WARNING_MONTHS = 3;
// The building exclusion radius grows over this many ticks before an invasion.
constexpr int32_t EXCLUSION_GROWTH = 40;
// The screens the outcome leads to.
constexpr int32_t SCREEN_ID_BRIEFING = 28;
constexpr int32_t SCREEN_ID_VICTORY = 29;
constexpr int32_t SCREEN_ID_DEFEAT = 30;
// The overlays of the outcome and of the countdown condition.
constexpr int32_t OVERLAY_OUTCOME = 17;
constexpr int32_t OVERLAY_COUNTDOWN = 26;
// The mission whose prelude map ends in a defeat that leads to its briefing,
// and the missions with scripted steps.
constexpr int32_t PRELUDE_MISSION = 6;
constexpr int32_t SCRIPT_MISSION_STORES = 8;
constexpr int32_t SCRIPT_MISSION_KNIGHTS = 20;
constexpr int32_t SCRIPT_MISSION_ARCHERS = 39;
// The killer of a lord nobody is known to have killed.
constexpr int32_t KILLER_UNKNOWN = 10;
// The text groups of the random events and the invasion warnings.
constexpr int32_t TEXT_GROUP_EVENTS = 201;
constexpr int32_t TEXT_GROUP_WARNINGS = 198;
// The lords' timed popularity effects set by the random events.
constexpr int32_t EFFECT_PLAGUE = 0;
constexpr int32_t EFFECT_WOLVES = 1;
constexpr int32_t EFFECT_BANDITS = 2;
constexpr int32_t EFFECT_FIRE = 3;
constexpr int32_t EFFECT_MARRIAGE = 4;
constexpr int32_t EFFECT_JESTER = 5;
constexpr int32_t POPULARITY_MAX = 10000;
constexpr int32_t POPULARITY_PLAGUE_LINE = 6000;
constexpr int32_t SOUND_WEDDING_BELLS = 207;
constexpr int32_t BANDIT_OWNER = 8;
// A trigger whose repeats_left holds this value is not counted down in run_trigger, so 10 cannot
// be used as a real count of ten.
constexpr int32_t REPEAT_ENDLESS = 10;
// The year from which the mission-script step of mission 8 re-dates events.
constexpr int32_t SCRIPT_BASE_YEAR = 1500;
// The state the knights of mission 20 ride in with.
constexpr int32_t KNIGHT_AI_STATUS = 101;
// A bound on the steps of one event pass: every event examined again a few
// times at most.
constexpr int32_t PASS_STEP_LIMIT = 8 * SCENARIO_EVENTS;

// The invasion troop slots: group type and person type (engines: the
// force's engine kind).
struct TroopSlot {
    // The group and person type go unread in the rows with an engine index, because
    // spawn_invasion_troops just adds to the force's engine count for those.
    int16_t group_type;
    int16_t person_type;
    int16_t engine;  // -1 troops, else the engine count index
};
// The row order is the slot order of InvasionBody.troops and of INVASION_TROOP_MAX, so a row moved
// here must move there too. Slots 9 to 13 are the engines.
constexpr TroopSlot TROOP_SLOTS[INVASION_TROOP_SLOTS] = {
    {3, 22, -1},  {7, 23, -1}, {5, 24, -1}, {6, 25, -1}, {9, 26, -1}, {8, 27, -1}, {10, 28, -1}, {4, 29, -1},
    {11, 30, -1}, {22, 39, 0}, {23, 40, 1}, {19, 59, 2}, {20, 58, 3}, {21, 60, 4}, {12, 37, -1}, {2, 5, -1},
};

// Indexed by an invasion's lord, 0..3, and not by player slot: that lord's troops belong to player
// lord + 2. An index must be clamped before it gets here.
constexpr const char* LORD_VIDEO[4] = {"rat_attack.bik", "snake_attack.bik", "pig_attack.bik", "wolf_attack.bik"};
constexpr const char* LORD_SPEECH[4] = {"rat_attack.wav", "snake_attack.wav", "pig_attack.wav", "wolf_attack.wav"};
// Entry 0 is null because the items from invasion_warning_item start at 1; attack_speech guards
// the index.
constexpr const char* ATTACK_SPEECH[17] = {
    nullptr,
    "enemy_attack1.wav",
    "enemy_attack2.wav",
    "enemy_attack3.wav",
    "enemy_attack4.wav",
    "enemy_attack5.wav",
    "enemy_attack6.wav",
    "enemy_attack7.wav",
    "enemy_attack8.wav",
    "enemy_attack9.wav",
    "enemy_attack10.wav",
    "enemy_attack11.wav",
    "enemy_attack12.wav",
    "enemy_attack13.wav",
    "enemy_attack14.wav",
    "enemy_attack15.wav",
    "enemy_attack16.wav",
};

// Where the keep's kind sends the archers of a random event (from the keep's tile).
struct KeepOffset {
    int32_t type;
    int32_t dx;
    int32_t dy;
};
constexpr KeepOffset KEEP_OFFSETS[] = {{40, 3, 8}, {41, 3, 3}, {42, 3, 3}, {43, 4, 4}, {44, 5, 5}};

// The state of one event pass.
struct Pass {
    // Shared by the invasions of all lords in the pass, so a second army goes on round the edge
    // points where the first one stopped.
    int32_t entry_cursor = 0;
    // The siege force made for each lord in this pass, -1 until his first invasion. Further
    // invasions of the same lord join it instead of opening another.
    int32_t force_of[4] = {-1, -1, -1, -1};
    // The next free group number within each lord's force, kept here so that a second invasion in
    // the pass does not reuse the numbers of the first.
    int32_t groups_of[4] = {};
    // Limits the attack video and speech to one per lord in a pass, however many of his invasions
    // fall due together.
    bool announced[4] = {};
    bool warned[4] = {};
    // Index of the last victory trigger examined in this pass, -1 for none; run_trigger uses it
    // when it comes to another one.
    int32_t remembered_victory = -1;
};

int32_t local_slot() { return g_net_session.local_slot; }
LordRecord* local_lord() { return g_lords_state.lord(local_slot()); }
GameBlock& block() { return g_lords_state.game; }
// Reads the table's present value without stepping it, so two reads with nothing in between give
// the same number. fair_step therefore cuts five values out of one read.
int32_t random_value() { return g_random_table.value_a; }
// The stored count is held to the array's size, so the loops below cannot run past
// g_scenario.events even if the count is out of range.
int32_t event_count() { return std::clamp(g_scenario.event_count, 0, SCENARIO_EVENTS); }

// The message-then-victory action counts as well, because it later turns itself into the plain
// victory action.
bool is_victory(int32_t action) {
    return action == TRIGGER_ACTION_VICTORY || action == TRIGGER_ACTION_MESSAGE_THEN_VICTORY;
}

// Months from year 0: the calendar as one number.
int64_t month_number(int32_t month, int32_t year) { return int64_t{year} * MONTHS_PER_YEAR + month; }
int64_t now_month() { return month_number(block().scenario_month, block().scenario_year); }
int64_t event_month(const ScenarioEvent& e) { return month_number(e.month, e.year); }

// The inverse of month_number: 13023 gives year 1085, month 3. A negative month number becomes
// month 0 of year 0. This does not sort the list; run_trigger and run_invasion do that once the
// new date is set.
void set_month(ScenarioEvent& e, int64_t m) {
    if (m < 0) m = 0;
    e.year = static_cast<int32_t>(std::min<int64_t>(m / MONTHS_PER_YEAR, INT32_MAX));
    e.month = static_cast<int32_t>(m % MONTHS_PER_YEAR);
}

void queue_text(int32_t group, int32_t item, const char* video, const char* speech) {
    message_queue_push(get_text(group, item), video, speech);
}

// For the outcome overlay the value is 1 for victory and 2 for defeat; for the countdown overlay
// it is 1 to show and 0 to take away.
void show_overlay_notice(int32_t id, int32_t value) { post_game_notice(NOTICE_OVERLAY, id, value, 0); }

bool lord_has(int32_t type) { return g_structure_table.player_has_structure(local_slot(), type) != 0; }

// The good can come straight from a condition's parameter in the scenario, so a number outside the
// goods array reads as an empty stock.
int32_t goods_of(const LordRecord& l, int32_t good) { return good >= 0 && good < GOOD_SLOTS ? l.goods[good] : 0; }

int32_t goods_sum(const LordRecord& l, std::initializer_list<int32_t> goods) {
    // Summed in 64 bits and capped, so that several large stocks cannot wrap to a negative total
    // and fail the comparison with the amount.
    int64_t n = 0;
    for (int32_t g : goods) n += goods_of(l, g);
    return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
}

// The stock a goods condition compares with its amount: the good the
// parameter names, or for parameter 0 the condition's whole class.
int32_t goods_counted(const LordRecord& l, int32_t slot, int32_t parameter) {
    // Parameter 0 means the whole class, so good number 0 cannot be asked for by itself. A slot
    // that is not one of the goods conditions counts 0.
    if (parameter != 0) return goods_of(l, parameter);
    switch (slot) {
        case TRIGGER_COND_FOOD: return goods_sum(l, {10, 11, 12, 13});
        case TRIGGER_COND_WEAPONS:
        case TRIGGER_COND_WEAPONS_2: return goods_sum(l, {17, 18, 19, 20, 21, 22, 23, 24});
        case TRIGGER_COND_MATERIALS: return goods_sum(l, {14, 2, 3, 4, 6, 7, 9});
        default: return 0;
    }
}

// Lost units or kills by player: parameter 1..4 names player p + 1, 0 all
// of them; the counter read is cleared when the condition holds.
bool count_reached(int32_t (&counts)[9], int32_t parameter, int32_t amount) {
    // Testing has a side effect: the counter starts again as soon as the condition holds, and
    // whatever exceeded the amount is dropped. With parameter 2 and amount 5, a counts[3] of 7
    // passes and becomes 0, not 2. An amount of 0 holds at once.
    if (parameter >= 1 && parameter <= 4) {
        int32_t& n = counts[parameter + 1];
        if (n < amount) return false;
        n = 0;
        return true;
    }
    // Any other parameter names no player the condition knows, so it does not hold and no counter
    // is touched.
    if (parameter != 0) return false;
    int64_t sum = 0;
    for (int32_t n : counts) sum += n;
    if (sum < amount) return false;
    for (int32_t& n : counts) n = 0;
    return true;
}

bool any_active_wolf() {
    const ChimpManager& people = g_chimp_manager;
    for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
        const Chimp& p = people.slots[c];
        if (p.status == CHIMP_ACTIVE && p.type == PERSON_WOLF) return true;
    }
    return false;
}

// Types 39, 40, 58, 59 and 60 are the engine rows of TROOP_SLOTS and do not keep a player in the
// game. An engineer counts while `carried` is not zero. A type not listed here counts as a unit.
bool counts_as_unit(const Chimp& p) {
    switch (p.type) {
        case 29:
        case 39:
        case 40:
        case 41:
        case 58:
        case 59:
        case 60:
        case 61: return false;
        case PERSON_ENGINEER: return p.carried != 0;
        default: return true;
    }
}

// Looks at the local player's active people, leaving out animals and hidden ones, and stops at the
// first that counts. Slot 0 is skipped, as 0 stands for "nobody" in the group member lists.
bool no_units_left() {
    const ChimpManager& people = g_chimp_manager;
    const int32_t local = local_slot();
    for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
        const Chimp& p = people.slots[c];
        if (p.status != CHIMP_ACTIVE || p.player != local || p.animal != 0 || p.hidden != 0) continue;
        if (counts_as_unit(p)) return false;
    }
    return true;
}

// Live buildings of the type (any owner) with no shortage, and for inns
// serving ale.
int32_t working_buildings(int32_t type, bool serving) {
    const StructureTable& t = g_structure_table;
    int32_t n = 0;
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
        const Structure& b = t.slots[s];
        if (b.state != STRUCTURE_LIVE || b.type != type || b.wood_shortage != 0) continue;
        if (serving && b.ale_held <= 0) continue;
        ++n;
    }
    return n;
}

// No later event is an unfired invasion without repeat interval.
bool no_invasion_to_come(int32_t index) {
    for (int32_t k = index + 1; k < event_count(); ++k) {
        const ScenarioEvent& e = g_scenario.events[k];
        // Repeating invasions are left out on purpose of the test: run_invasion re-dates them
        // without setting `fired`, so one of them would otherwise hold back a victory for as long
        // as it repeats.
        if (e.kind == EVENT_INVASION && e.fired == 0 && e.invasion.repeat_months == 0) return false;
    }
    return true;
}

// Tests one condition for the local lord; with no such lord nothing holds. The countdown is not
// handled here but in run_trigger, since it depends on the other conditions. Population, gold and
// goods amounts are scaled by the level, while the remaining amounts are taken as they stand.
bool condition_met(int32_t slot, const TriggerCondition& c, int32_t index) {
    const ScenarioEvent& e = g_scenario.events[index];
    LordRecord* lp = local_lord();
    if (lp == nullptr) return false;
    LordRecord& l = *lp;
    const int32_t mode = g_game_facts.game_mode;
    const int32_t p = c.parameter;
    ScenarioRuntime& rt = g_scenario_runtime;
    switch (slot) {
        // event_pass stops at the first event dated after the current month, so a trigger that
        // gets here has already reached its date.
        case TRIGGER_COND_DATE: return true;
        case TRIGGER_COND_POPULATION: return l.population >= scale_by_level(c.amount);
        case TRIGGER_COND_LORD_KILLED:
            // Parameter p names player p + 1, so 1 means player 2, and 0 accepts any killer. An
            // unknown killer satisfies every parameter, so a scenario that names one lord cannot
            // get stuck on it.
            return l.defeated_by != 0 && (p == 0 || l.defeated_by == KILLER_UNKNOWN || l.defeated_by == p + 1);
        case TRIGGER_COND_LORD_FLAG: return l.other_lord_killed != 0;
        case TRIGGER_COND_GOLD: return goods_of(l, GOOD_GOLD) >= scale_by_level(c.amount);
        case TRIGGER_COND_FOOD:
        case TRIGGER_COND_WEAPONS:
        case TRIGGER_COND_WEAPONS_2: return goods_counted(l, slot, p) >= scale_by_level(c.amount);
        case TRIGGER_COND_MATERIALS:
            // In mission 8 the first script step can take the goods out of the stores and then
            // sets this flag. From then on the condition holds whatever the stock is, otherwise
            // later triggers would wait for goods already handed over.
            if (mode == GAME_MODE_MILITARY && g_game_facts.mission == SCRIPT_MISSION_STORES &&
                g_game_facts.mission_script_flag == 1)
                return true;
            return goods_counted(l, slot, p) >= scale_by_level(c.amount);
        case TRIGGER_COND_NO_ENEMY_TROOPS: {
            if (l.enemy_troops != 0) return false;
            // Between two waves there are no enemy troops on the map. For victory and script
            // actions the condition therefore also waits until no one-off invasion is left later
            // in the list; other actions run in the lull.
            const int32_t a = e.trigger.action;
            if (a == TRIGGER_ACTION_VICTORY || a == TRIGGER_ACTION_MISSION_SCRIPT ||
                a == TRIGGER_ACTION_MESSAGE_THEN_VICTORY)
                return no_invasion_to_come(index);
            return true;
        }
        case TRIGGER_COND_CAMP_ENCLOSED: return g_lords_state.camp_region_changed(local_slot()) != 0;
        case TRIGGER_COND_NO_WOLVES: return !any_active_wolf();
        case TRIGGER_COND_ENEMY_TROOPS_PRESENT: return l.enemy_troops != 0;
        case TRIGGER_COND_NO_UNITS_LEFT: return no_units_left();
        case TRIGGER_COND_UNITS_LOST: return count_reached(rt.units_lost_to, p, c.amount);
        case TRIGGER_COND_ENEMIES_KILLED: return count_reached(rt.enemies_killed_of, p, c.amount);
        case TRIGGER_COND_ATTACK_REPELLED:
            if (l.enemy_troops == 0) return true;
            // In a custom scenario of type 0 with the local player in slot 1, it is enough that
            // all siege forces are retreating; they need not have left the map.
            return mode == GAME_MODE_CUSTOM && scenario_type == 0 && local_slot() == 1 &&
                   siege_ai_all_forces_retreating() != 0;
        // This condition and the next use fixed thresholds, four farms and two serving inns; the
        // amount stored with them is not read.
        case TRIGGER_COND_CATTLE_FARMS: return mode != GAME_MODE_CUSTOM && working_buildings(33, false) >= 4;
        case TRIGGER_COND_WORKING_INNS: return mode != GAME_MODE_CUSTOM && working_buildings(22, true) >= 2;
        case TRIGGER_COND_LORD_COUNTER: return l.carried_5790 >= c.amount;
        case TRIGGER_COND_ALE_COVERAGE: return g_lords_state.ale_coverage_percent(local_slot()) >= c.amount;
        // The amount is stored as a positive number for both fear conditions: an amount of 3 here
        // holds at a fear factor of -3 or lower.
        case TRIGGER_COND_FEAR_BELOW: return l.fear_factor <= -c.amount;
        case TRIGGER_COND_FEAR_ABOVE: return l.fear_factor >= c.amount;
        default: return false;
    }
}

// The game view leaves its unit-command page, the pointer mode ends and the
// local selection is dropped (its command queued).
void end_play_on_screen() {
    post_game_notice(NOTICE_RESTORE_PANEL, 1);
    g_world_map.pointer_mode = 0;
    if (g_chimp_manager.selected_count > 0) {
        deselect_all_chimps();
        clear_drag_box();
        send_clear_sync_selection();
    }
}

// In any other game mode victory and defeat actions leave the lord's outcome at 0, so the scenario
// keeps running.
bool outcome_mode() {
    const int32_t mode = g_game_facts.game_mode;
    return mode == GAME_MODE_MILITARY || mode == GAME_MODE_ECONOMIC || mode == GAME_MODE_CUSTOM;
}

// A later victory trigger is dated before the current month.
bool later_victory_overdue(int32_t index) {
    for (int32_t k = index + 1; k < event_count(); ++k) {
        const ScenarioEvent& e = g_scenario.events[k];
        // The comparison is strict: a victory trigger due in the current month does not count, one
        // from last month does. `fired` is not looked at.
        if (e.kind == EVENT_TRIGGER && is_victory(e.trigger.action) && event_month(e) < now_month()) return true;
    }
    return false;
}

void victory_step(int32_t index) {
    LordRecord* l = local_lord();
    // An outcome already set stays, so the first of several victories or defeats wins. run_trigger
    // has marked the event as fired before it gets here, so a victory refused on this line is
    // spent and is not tried again.
    if (l == nullptr || l->outcome != 0 || later_victory_overdue(index) || !outcome_mode()) return;
    // From the next tick on, a nonzero outcome makes scenario_tick run just the outcome's
    // countdown, with no further event passes.
    l->outcome = 1;
    g_scenario_runtime.message_countdown = OUTCOME_COUNTDOWN;
    show_overlay_notice(OVERLAY_OUTCOME, 1);
    end_play_on_screen();
    const TriggerCondition* c = g_scenario.events[index].trigger.conditions;
    // The reason recorded for the victory comes from the first condition found switched on:
    // population 1, then gold 2, then any goods condition 3. With both population and gold on it
    // is 1, and with none of them it is 1 as well.
    int32_t kind = 1;
    if (c[TRIGGER_COND_POPULATION].on != 0) kind = 1;
    else if (c[TRIGGER_COND_GOLD].on != 0) kind = 2;
    else if (c[TRIGGER_COND_FOOD].on != 0 || c[TRIGGER_COND_WEAPONS].on != 0 || c[TRIGGER_COND_MATERIALS].on != 0 ||
             c[TRIGGER_COND_WEAPONS_2].on != 0)
        kind = 3;
    g_scenario.victory_kind = kind;
}

void defeat_step() {
    LordRecord* l = local_lord();
    if (l == nullptr || l->outcome != 0 || !outcome_mode()) return;
    l->outcome = 2;
    mark_unused_player_slots();
    const GameFacts& f = g_game_facts;
    if (f.game_mode == GAME_MODE_MILITARY && f.mission == PRELUDE_MISSION && f.mission_script_flag == 0) {
        // The prelude's defeat is part of the story: no defeat overlay is shown, and a countdown
        // of 1 lets outcome_countdown move on to the briefing as soon as no message is playing or
        // waiting.
        g_scenario_runtime.message_countdown = 1;
    } else {
        const bool siege = f.game_mode == GAME_MODE_CUSTOM && scenario_type == 0;
        g_scenario_runtime.message_countdown = siege ? SIEGE_DEFEAT_COUNTDOWN : OUTCOME_COUNTDOWN;
        show_overlay_notice(OVERLAY_OUTCOME, 2);
    }
    end_play_on_screen();
}

// The first edge point of the map (entry slot 0), false when none is recorded.
bool first_edge_point(int32_t& x, int32_t& y) {
    const EdgePoint p = edge_point(0, 0);
    x = p.x;
    y = p.y;
    // The point 0, 0 stands for "none recorded", so callers must not spawn anything when this
    // returns false.
    return p.x > 0 || p.y > 0;
}

int32_t tile_height(int32_t x, int32_t y) {
    const int32_t t = tile_at(x, y);
    return t >= 0 ? g_world_map.height[t] : 0;
}

void set_members(int32_t group, int32_t param) {
    // The members are read by position until group_member returns 0, so the number of members need
    // not be known beforehand.
    for (int32_t n = 0;; ++n) {
        const int32_t c = group_member(group, n);
        if (c == 0) return;
        if (Chimp* p = g_chimp_manager.at(c)) {
            p->param = param;
            p->status = CHIMP_ACTIVE;
        }
    }
}

void set_march_order(int32_t group, int32_t order) {
    if (Tribe* t = g_tribe_table.live(group)) t->march_order = static_cast<int16_t>(order);
}

void mission_archers_step() {
    const int32_t group = spawn_ai_wave_group(0, 3, 133, 278, local_slot(), PERSON_ARCHER, 20);
    set_march_order(group, 3);
    set_members(group, 6);
}

// One action serves several missions and tells them apart by the mission number and
// mission_script_flag. Mission 8 uses it twice: the first run takes the goods and re-dates events,
// and a later run, with the flag set, brings troops.
void mission_script_step(int32_t index) {
    GameFacts& f = g_game_facts;
    const ScenarioEvent& e = g_scenario.events[index];
    if (f.game_mode != GAME_MODE_MILITARY) {
        // Months count from 0, so this is December 1085.
        if (e.month == 11 && e.year == 1085) mission_archers_step();
        return;
    }
    int32_t x = 0, y = 0;
    if (f.mission == SCRIPT_MISSION_STORES && f.mission_script_flag == 0) {
        const TriggerCondition& c = e.trigger.conditions[TRIGGER_COND_MATERIALS];
        if (c.on != 0 && c.parameter == GOOD_ALE)
            g_structure_table.take_goods_from_stores(local_slot(), GOOD_ALE, c.amount, TAKE_COMMIT);
        f.mission_script_flag = 1;
        // Later events dated from 1500 on hold a delay, not a real date: the time since January
        // 1500 is added to the current month. With the calendar at June 1070, an event in March
        // 1501 (14 months) moves to August 1071. Events with a smaller year keep their date. The
        // list is not sorted here; run_trigger does so when the action returns.
        const int64_t now = now_month();
        for (int32_t k = index + 1; k < event_count(); ++k) {
            ScenarioEvent& later = g_scenario.events[k];
            if (later.year < SCRIPT_BASE_YEAR) continue;
            set_month(later, now + month_number(later.month, later.year - SCRIPT_BASE_YEAR));
        }
    } else if (f.mission == SCRIPT_MISSION_STORES) {
        if (!first_edge_point(x, y)) return;
        // The second step of mission 8: 20 archers and 20 spearmen for the local player, entering
        // at the first edge point.
        const int32_t group = spawn_troop_group(0, 3, x, y, local_slot(), PERSON_ARCHER, PERSON_SPEARMAN, 20, 20);
        set_march_order(group, 2);
        set_members(group, 3);
    } else if (f.mission == SCRIPT_MISSION_KNIGHTS) {
        if (!first_edge_point(x, y)) return;
        const int32_t group = spawn_troop_group(0, 10, x, y, local_slot(), PERSON_KNIGHT, 0, 20, 0);
        set_march_order(group, 0);
        const LordRecord* l = local_lord();
        const KeyBuilding* camp = l != nullptr ? &l->key_buildings[KEY_BUILDING_CAMPGROUND] : nullptr;
        for (int32_t n = 0;; ++n) {
            const int32_t c = group_member(group, n);
            if (c == 0) break;
            // The route has to be set before advance_path can move the knight along it. Knight n
            // is moved on by 3 * (n + 1), from 3 for the first to 60 for the twentieth, so they do
            // not all start from the same place.
            if (camp != nullptr) g_chimp_manager.walk_to_tile(c, camp->x, camp->y, ROUTE_NEW_SEARCH);
            g_chimp_manager.advance_path(c, 3 * (n + 1));
            if (Chimp* p = g_chimp_manager.at(c)) {
                p->ai_status = KNIGHT_AI_STATUS;
                // Every second entry of the spacing table is used; the test keeps a large group
                // from reading past its end.
                if (2 * n < GROUP_MOVE_SPACING_PLACES) p->sloth = static_cast<int16_t>(GROUP_MOVE_SPACING[2 * n]);
            }
        }
    } else if (f.mission == SCRIPT_MISSION_ARCHERS) {
        mission_archers_step();
    }
}

// The random events' popularity rule: above 6,000 half the excess goes.
void plague_popularity(LordRecord& l) {
    // For example 8,000 has an excess of 2,000, so 1,000 goes and 7,000 is left. It cannot fall
    // below 6,000 this way, however often it is applied.
    if (l.popularity > POPULARITY_PLAGUE_LINE) l.popularity -= (l.popularity - POPULARITY_PLAGUE_LINE) / 2;
}

// The effect is overwritten, not added to, so an event that comes again sets the value afresh
// instead of stacking it. The value has to fit 16 bits.
void set_effect(LordRecord& l, int32_t effect, int32_t value) {
    l.popularity_modifiers[effect] = static_cast<int16_t>(value);
}

// Without a local lord this returns 0 and leaves x and y as they were, so the caller has to set
// them beforehand.
int32_t campground(int32_t& x, int32_t& y) {
    const LordRecord* l = local_lord();
    if (l == nullptr) return 0;
    const KeyBuilding& k = l->key_buildings[KEY_BUILDING_CAMPGROUND];
    x = k.x;
    y = k.y;
    return k.slot;
}

void fair_step() {
    int32_t x = 0, y = 0;
    if (campground(x, y) == 0 && x == 0 && y == 0) return;
    // Taken as 16 unsigned bits so that % cannot give a negative result. The five parameters come
    // from overlapping parts of the one value, each 0..8: for 1000 they are 1, 8, 6, 1 and 0.
    const int32_t v = static_cast<uint16_t>(random_value());
    const int32_t params[5] = {v % 9, (v >> 3) % 9, (v >> 6) % 9, (v >> 9) % 9, (v >> 12) % 9};
    const int32_t z = tile_height(x, y);
    // Three jugglers and two fire-eaters appear at the campground. Tile coordinates are multiplied
    // by 8 because spawn_chimp takes positions in eighths of a tile.
    for (int32_t i = 0; i < 5; ++i)
        g_chimp_manager.spawn_chimp(local_slot(), params[i], x * 8, y * 8, z,
                                    i < 3 ? PERSON_JUGGLER : PERSON_FIRE_EATER);
}

void archers_event(int32_t n) {
    // With no entry signpost on the map there is nowhere to come in, so neither troops nor message
    // appear.
    if (g_lords_state.any_entry_signpost() == 0) return;
    const int32_t slot = g_lords_state.pick_entry_signpost();
    const EntryPoint& p = block().entry_points[std::clamp(slot, 0, ENTRY_SIGNPOSTS - 1)];
    const int32_t archers = spawn_ai_wave_group(0, 3, p.x, p.y, local_slot(), PERSON_ARCHER, n);
    const int32_t monk = spawn_ai_wave_group(0, 12, p.x, p.y, local_slot(), PERSON_MONK, 1);
    minimap_add_alert(p.x, p.y);
    for (int32_t g : {archers, monk}) {
        set_march_order(g, 0);
        set_members(g, 8);
    }
    queue_text(TEXT_GROUP_EVENTS, 11, "action_archers.bik", "Random_Events11.wav");
    const LordRecord* l = local_lord();
    const int32_t keep = l != nullptr ? l->key_buildings[KEY_BUILDING_KEEP].slot : 0;
    const Structure* s = keep > 0 ? g_structure_table.at(keep) : nullptr;
    if (s == nullptr || s->state == STRUCTURE_FREE) return;
    // The offset picks the gathering tile near the keep according to its type. With no keep, or
    // one of a type not in the table, the archers and the monk get no move order.
    for (const KeepOffset& o : KEEP_OFFSETS) {
        if (o.type != s->type) continue;
        for (int32_t g : {archers, monk})
            if (g != 0) order_group_move(g, s->tile_x + o.dx, s->tile_y + o.dy, 0, 0, 0);
    }
}

void bandits_event(int32_t n, LordRecord& l) {
    if (g_lords_state.any_entry_signpost() == 0) return;
    set_effect(l, EFFECT_BANDITS, 16);
    siege_ai_new_force(BANDIT_OWNER, 0);
    const int32_t slot = g_lords_state.pick_entry_signpost();
    const EntryPoint& p = block().entry_points[std::clamp(slot, 0, ENTRY_SIGNPOSTS - 1)];
    // The count is raised by one, so even a count of 0 sends a single bandit.
    const int32_t group = spawn_ai_wave_group(0, 9, p.x, p.y, BANDIT_OWNER, PERSON_MACEMAN, n + 1);
    minimap_add_alert(p.x, p.y);
    set_members(group, 5);
    queue_text(TEXT_GROUP_EVENTS, 9, "action_bandits.bik", "Random_Events9.wav");
}

void wolves_event(int32_t n, LordRecord& l) {
    int32_t x = 0, y = 0;
    // This first call just finds out whether the map has an entry point. The loop asks again for
    // each pack, so n packs may come in at different points. The message after the block is queued
    // even if no wolves came.
    if (next_entry_point(&x, &y) != 0) {
        set_effect(l, EFFECT_WOLVES, 12);
        plague_popularity(l);
        for (int32_t i = 0; i < n; ++i) {
            next_entry_point(&x, &y);
            const int32_t z = tile_height(x, y);
            const int32_t pack = spawn_animal_group(ANIMAL_GROUP_WOLVES, x, y, z);
            minimap_add_alert(x, y);
            if (Tribe* t = g_tribe_table.live(pack)) {
                t->herd_held = 0;
                t->herd_released = 1;
            }
        }
    }
    queue_text(TEXT_GROUP_EVENTS, 8, "action_wolves.bik", "Random_Events8.wav");
}

// A trigger's action with its count `n`, for the event at `index` (-1: an
// action run on demand, which names no event: only the random events);
// true when it is one that may repeat.
bool run_action_of(int32_t action, int32_t n, int32_t index) {
    // Actions that work on their own event (victory, the mission script, and message then victory
    // or defeat) need a valid index and do nothing without one.
    const bool has_event = index >= 0 && index < event_count();
    LordRecord* lp = local_lord();
    if (lp == nullptr) return false;
    LordRecord& l = *lp;
    const int32_t local = local_slot();
    switch (action) {
        case TRIGGER_ACTION_VICTORY:
            if (has_event) victory_step(index);
            return false;
        case TRIGGER_ACTION_DEFEAT: defeat_step(); return false;
        case TRIGGER_ACTION_MESSAGE:
            message_announce(n);
            message_play(n);
            return false;
        case TRIGGER_ACTION_HOLD_WOLF_PACKS: hold_herds_of_type(TRIBE_KIND_WOLVES); return false;
        // A count left at 0 releases one pack.
        case TRIGGER_ACTION_RELEASE_WOLF_PACKS: release_herds_of_type(TRIBE_KIND_WOLVES, n == 0 ? 1 : n); return false;
        case TRIGGER_ACTION_FAIR:
            fair_step();
            queue_text(TEXT_GROUP_EVENTS, 1, "action_fair.bik", "Random_Events1.wav");
            return true;
        case TRIGGER_ACTION_FREEZE_TIME: time_frozen = 1; return false;
        case TRIGGER_ACTION_RESUME_TIME: time_frozen = 0; return false;
        case TRIGGER_ACTION_TAKE_OVER_LORDS:
            // The lords change hands first, because the parade spot lists are then rebuilt for the
            // local player.
            g_lords_state.give_all_lords_to(local);
            build_parade_spot_lists(local);
            g_game_facts.game_page = BUILD_PAGE_CASTLE;
            post_game_notice(NOTICE_RESTORE_PANEL, 2);
            // A person slot can be taken over by somebody new, so the stored serial is compared
            // too. If it differs, the person referred to is gone and the reference is cleared.
            if (g_chimp_manager.at(l.referred_person) == nullptr ||
                g_chimp_manager.at(l.referred_person)->serial != l.referred_serial)
                l.referred_person = 0;
            return false;
        case TRIGGER_ACTION_ENABLE_PANEL_OPTION: panel_option_flags[0] = 1; return false;
        case TRIGGER_ACTION_PLAGUE:
            set_effect(l, EFFECT_PLAGUE, 24);
            plague_popularity(l);
            g_lords_state.release_flies_on_lord(local, n);
            queue_text(TEXT_GROUP_EVENTS, 2, "action_plague.bik", "Random_Events2.wav");
            return true;
        case TRIGGER_ACTION_WHEAT_BLIGHT:
            // Without a wheat farm there is no loss and no message, but the action still returns
            // true, so a repeating trigger stays alive and can strike a farm built later. The
            // hops, apple, cattle and rabbit events work the same way.
            if (lord_has(BUILDING_WHEAT_FARM)) {
                g_structure_table.kill_wheat_crops(local);
                queue_text(TEXT_GROUP_EVENTS, 3, "action_wheat_die.bik", "Random_Events3.wav");
            }
            return true;
        case TRIGGER_ACTION_HOPS_BLIGHT:
            if (lord_has(BUILDING_HOPS_FARM)) {
                g_structure_table.kill_hop_crops(local);
                queue_text(TEXT_GROUP_EVENTS, 4, "action_hops_die.bik", "Random_Events4.wav");
            }
            return true;
        case TRIGGER_ACTION_APPLE_BLIGHT:
            if (lord_has(BUILDING_APPLE_FARM)) {
                g_structure_table.kill_apple_crops(local);
                queue_text(TEXT_GROUP_EVENTS, 5, "", "Random_Events5.wav");
                message_queue_push("", "action_apples_die.bik", "");
            }
            return true;
        case TRIGGER_ACTION_TREE_BLIGHT:
            trees_die_event();
            queue_text(TEXT_GROUP_EVENTS, 6, "action_trees_die.bik", "Random_Events6.wav");
            return true;
        case TRIGGER_ACTION_RABBITS:
            if (rabbit_point_available() != 0 && (lord_has(BUILDING_HOPS_FARM) || lord_has(BUILDING_WHEAT_FARM))) {
                rabbit_boom_countdown = RABBIT_BOOM_TICKS;
                respawn_rabbits();
                const int16_t* p = block().remembered_entry_points[0];
                minimap_add_alert(p[0], p[1]);
                queue_text(TEXT_GROUP_EVENTS, 7, "action_rabbits.bik", "Random_Events7.wav");
            }
            return true;
        case TRIGGER_ACTION_WOLVES: wolves_event(n, l); return true;
        case TRIGGER_ACTION_BANDITS: bandits_event(n, l); return true;
        case TRIGGER_ACTION_MAD_COWS:
            if (lord_has(BUILDING_CATTLE_FARM)) {
                randomize_cow_timers(local);
                g_structure_table.set_mad_cows(local);
                queue_text(TEXT_GROUP_EVENTS, 10, "", "Random_Events10.wav");
                message_queue_push("", "action_mad_cows.bik", "");
            }
            return true;
        case TRIGGER_ACTION_ARCHERS: archers_event(n); return true;
        case TRIGGER_ACTION_MARRIAGE:
            block().lady_switch = 1;
            set_effect(l, EFFECT_MARRIAGE, 12);
            l.popularity = std::min(l.popularity, POPULARITY_MAX);
            queue_text(TEXT_GROUP_EVENTS, 12, "action_marriage.bik", "Random_Events12.wav");
            g_sound_director.play_effect(SOUND_WEDDING_BELLS);
            return false;
        case TRIGGER_ACTION_JESTER:
            block().jester_switch = 1;
            set_effect(l, EFFECT_JESTER, 48);
            l.popularity = std::min(l.popularity, POPULARITY_MAX);
            queue_text(TEXT_GROUP_EVENTS, 13, "action_jester.bik", "Random_Events13.wav");
            return false;
        case TRIGGER_ACTION_MISSION_SCRIPT:
            if (has_event) mission_script_step(index);
            return false;
        case TRIGGER_ACTION_ATTACK_WARNINGS_ON: attack_warnings_off = 0; return false;
        case TRIGGER_ACTION_ATTACK_WARNINGS_OFF: attack_warnings_off = 1; return false;
        case TRIGGER_ACTION_MESSAGE_THEN_VICTORY:
        case TRIGGER_ACTION_MESSAGE_THEN_DEFEAT: {
            if (!has_event) return false;
            ScenarioEvent& e = g_scenario.events[index];
            const bool victory = action == TRIGGER_ACTION_MESSAGE_THEN_VICTORY;
            // This is tested before the message is played, so that no victory message is heard for
            // a victory that will not be given.
            if (l.outcome != 0 || (victory && later_victory_overdue(index))) return false;
            message_announce(n);
            message_play(n);
            // The event is turned into a plain victory or defeat trigger for the next month, which
            // gives the message time to play. `fired` must be cleared because run_trigger set it
            // before the action. The conditions stay in place and are tested again then.
            // run_trigger notices the changed action and date and reports the event as re-dated.
            e.fired = 0;
            e.trigger.action = victory ? TRIGGER_ACTION_VICTORY : TRIGGER_ACTION_DEFEAT;
            set_month(e, now_month() + 1);
            return false;
        }
        case TRIGGER_ACTION_STOP_INVASIONS:
            for (int32_t k = 0; k < event_count(); ++k) {
                ScenarioEvent& v = g_scenario.events[k];
                // One-off invasions still come; just the repeating ones are stopped, by ending
                // their repeat and marking them fired.
                if (v.kind != EVENT_INVASION || v.invasion.repeat_months == 0) continue;
                v.invasion.repeat_months = 0;
                v.fired = 1;
                v.year = SCENARIO_NEW_YEAR;
            }
            return false;
        case TRIGGER_ACTION_BREAD_STOLEN:
            if (l.key_buildings[KEY_BUILDING_GRANARY].slot != 0) {
                g_structure_table.take_food_share(local, n);
                // A count of 100 has its own text; any smaller or larger count uses the common
                // one.
                queue_text(TEXT_GROUP_EVENTS, n == 100 ? 16 : 14, "action_steal_bread.bik", "general_message3.wav");
            }
            return true;
        case TRIGGER_ACTION_FIRE:
            set_effect(l, EFFECT_FIRE, 8);
            g_structure_table.set_random_structures_on_fire(local, n);
            // The text depends on whether the lord has a well, but the fire is the same.
            queue_text(TEXT_GROUP_EVENTS, lord_has(BUILDING_WELL) ? 15 : 17, "action_fire.bik", "general_message3.wav");
            return true;
        default: return false;
    }
}

bool run_action(int32_t index) {
    const ScenarioEvent& e = g_scenario.events[index];
    return run_action_of(e.trigger.action, e.message, index);
}

// Returns true when the event at the index was re-dated and sorted (the
// same index is examined again).
bool run_trigger(int32_t index, Pass& pass) {
    Scenario& s = g_scenario;
    ScenarioEvent& e = s.events[index];
    TriggerBody& t = e.trigger;
    // When another victory trigger is reached in the same pass, the event at the remembered place
    // is marked fired, and this one is remembered instead.
    if (is_victory(t.action)) {
        if (pass.remembered_victory >= 0 && pass.remembered_victory < event_count())
            s.events[pass.remembered_victory].fired = 1;
        pass.remembered_victory = index;
    }
    // Counts the conditions switched on and those that hold. The results are also kept in
    // condition_status, reset on each test, where the date condition stays at 0 even though it
    // holds.
    int32_t enabled = 0, met = 0;
    int32_t* status = s.condition_status[index];
    for (int32_t slot = 0; slot < TRIGGER_CONDITIONS; ++slot) {
        const TriggerCondition& c = t.conditions[slot];
        if (c.on == 0) continue;
        ++enabled;
        status[slot] = 0;
        bool ok;
        if (slot == TRIGGER_COND_COUNTDOWN) {
            // The countdown runs while every condition switched on in an earlier slot holds: as
            // the third one counted, it needs met to be 2. So it must come after the conditions it
            // counts in slot order.
            if (met == enabled - 1) {
                show_overlay_notice(OVERLAY_COUNTDOWN, 1);
                if (s.countdown_running == 0) {
                    // The clock is set when the countdown starts and not on later passes;
                    // scenario_tick counts it down. If another condition fails in the meantime it
                    // is stopped below, and the next start begins from the full time again.
                    s.countdown_left = s.countdown_start = c.amount * COUNTDOWN_TICKS_PER_MONTH;
                    s.countdown_running = 1;
                }
                ok = s.countdown_left <= 0;
            } else {
                if (s.countdown_running != 0) {
                    show_overlay_notice(OVERLAY_COUNTDOWN, 0);
                    s.countdown_running = 0;
                }
                ok = false;
            }
        } else {
            ok = condition_met(slot, c, index);
        }
        if (!ok) continue;
        if (slot != TRIGGER_COND_DATE) status[slot] = 1;
        ++met;
    }
    // A trigger that does not fire changed no date: the list stays sorted.
    const bool fires = met >= enabled || (t.all_conditions == 0 && met > 0);
    // With all_conditions off, one condition that holds is enough, and the date condition holds as
    // soon as the event is reached, so leaving it on would make the others meaningless. A trigger
    // with no condition at all fires on its date, since 0 of 0 are met. One that does not fire is
    // tested again on the next pass.
    if (!fires) return false;
    // Must be set before the action runs: the message-then-victory and message-then-defeat actions
    // clear it again, and setting it afterwards would lose the outcome they put off.
    e.fired = 1;
    if (t.action >= 0 && t.action < TRIGGER_ACTION_SLOTS) recent_action_age[t.action] = 1;
    const int32_t action_before = t.action;
    const int64_t date_before = event_month(e);
    const bool repeats = run_action(index);
    bool redated = false;
    ScenarioEvent& after = s.events[index];
    // repeats_left counts the run just made: from 3 the trigger fires, goes to 2, fires, goes to
    // 1, fires and stays fired, three runs in all. A delay of 0 means no repeat.
    if (repeats && after.trigger.repeat_delay != 0 && after.trigger.repeats_left != 1) {
        if (after.trigger.repeats_left != REPEAT_ENDLESS && after.trigger.repeats_left > 0)
            --after.trigger.repeats_left;
        after.fired = 0;
        int32_t d = after.trigger.repeat_delay;
        // From 4 months up, a random part of less than a quarter is added. A delay of 12 gives m =
        // 3, so the next run comes 12 to 14 months later; a delay below 4 is kept exactly. The
        // correction of r is needed because % keeps the sign of a negative random value.
        if (d >= 4) {
            const int32_t m = d / 4;
            int32_t r = random_value() % m;
            if (r < 0) r += m;
            d += r;
        }
        // Counted from the current month and not from the event's own date, so a trigger whose
        // conditions were met late does not run several times to catch up.
        set_month(after, now_month() + d);
        redated = true;
    }
    // Compared before the sort, since afterwards this index may hold a different event. A true
    // result tells event_pass to look at the same place again, or it would skip the event that
    // moved up into it.
    redated = redated || after.trigger.action != action_before || event_month(after) != date_before;
    scenario_sort_events();
    return redated;
}

void queue_lord_warning(int32_t lord) {
    message_queue_push("", LORD_VIDEO[lord], LORD_SPEECH[lord]);
    post_game_notice(NOTICE_RESTORE_PANEL, 0);
}

// An invasion's troops, counted per slot, join the force: engines as the
// force's engine counts, the rest in groups of at most ten-odd men spawned
// one group after another at the entry's edge points. `spot` numbers the
// groups and `cursor` walks the edge points; both go on from call to call.
void spawn_invasion_troops(int32_t force, int32_t owner, const int32_t counts[INVASION_TROOP_SLOTS], int32_t& spot,
                           int32_t& cursor) {
    SiegeAi& forces = g_siege_ai;
    const int32_t entry = forces.force_entry_slot[force];
    // At least 1, so that the cursor wraps back to 0 even when no edge point is recorded.
    const int32_t edge_count = std::max(1, g_spaced_points.edge_point_count);
    for (int32_t slot = 0; slot < INVASION_TROOP_SLOTS; ++slot) {
        int32_t n = counts[slot];
        if (n <= 0) continue;
        const TroopSlot& ts = TROOP_SLOTS[slot];
        if (ts.engine >= 0) {
            uint8_t& engines = forces.force_engines[force][ts.engine];
            // The engine counts are bytes, so the sum is capped at 255 instead of wrapping round
            // to a small number.
            engines = static_cast<uint8_t>(std::min(255, engines + n));
            continue;
        }
        // 45 men give 45 / 5 = 9, so five groups of 9; 29 men give groups of 9, 9, 9 and 2. The
        // result lies between 1 and 9 for any positive n, so the loop below comes to an end.
        const int32_t per = n / (n / 10 + 1);
        while (n > 0) {
            const int32_t m = std::min(per, n);
            const EdgePoint p = edge_point(entry, cursor);
            spawn_troop_group(spot++, ts.group_type, p.x, p.y, owner, ts.person_type, 0, m, 0);
            n -= m;
            if (++cursor >= edge_count) cursor = 0;
        }
    }
}

// Returns true when the invasion was re-dated and sorted.
bool run_invasion(int32_t index, Pass& pass) {
    ScenarioEvent& e = g_scenario.events[index];
    const InvasionBody& v = e.invasion;
    const int32_t lord = std::clamp(v.lord, 0, 3);
    ScenarioRuntime& rt = g_scenario_runtime;
    rt.invasion_alert = 0;
    if (LordRecord* l = local_lord()) l->siege_countdown = -200;
    SiegeAi& forces = g_siege_ai;
    int32_t force = pass.force_of[lord];
    // The first invasion of this lord in the pass opens his force, and its entry choice is the one
    // used; a later one joins it and comes in at the same entry.
    if (force < 0) {
        force = siege_ai_new_force(lord + 2, v.entry_choice);
        pass.force_of[lord] = force;
    }
    // The groups made from here join the lord's force.
    forces.current_force = force;
    forces.force_owner[force] = static_cast<int8_t>(lord + 2);
    const int32_t entry = forces.force_entry_slot[force];
    const int32_t percent = invasion_percent(level_choice);
    int32_t counts[INVASION_TROOP_SLOTS] = {};
    // The level scales each slot and rounds down: 45 men become 63 at 140 percent and 22 at 50. A
    // single man at 50 percent becomes none. The product is taken in 64 bits so that it cannot
    // overflow.
    for (int32_t slot = 0; slot < INVASION_TROOP_SLOTS; ++slot)
        if (v.troops[slot] > 0) counts[slot] = static_cast<int32_t>(int64_t{v.troops[slot]} * percent / 100);
    spawn_invasion_troops(force, lord + 2, counts, pass.groups_of[lord], pass.entry_cursor);
    const EntryPoint& point = block().entry_points[std::clamp(entry, 0, ENTRY_SIGNPOSTS - 1)];
    minimap_add_alert(point.x, point.y);
    if (attack_warnings_off == 0 && !pass.announced[lord]) {
        pass.announced[lord] = true;
        queue_lord_warning(lord);
    }
    // No repeat interval: the event is done and keeps its date, so the list needs no sorting.
    if (v.repeat_months <= 0) {
        e.fired = 1;
        return false;
    }
    // Cleared so that the next wave gets its own three-month warning.
    e.warned = 0;
    // Counted from the event's own date, unlike a repeating trigger, so the rhythm is kept. An
    // invasion that is overdue comes again in the same pass until its date lies after the current
    // month.
    set_month(e, event_month(e) + v.repeat_months);
    scenario_sort_events();
    return true;
}

void event_pass() {
    Pass pass;
    Scenario& s = g_scenario;
    int32_t steps = 0;
    for (int32_t i = 0; i < event_count(); ++i) {
        // An invasion repeating from a date far in the past is examined again for each interval it
        // missed; this bound keeps such a pass from running on for too long.
        if (++steps > PASS_STEP_LIMIT) break;
        ScenarioEvent& e = s.events[i];
        // The list is sorted by date, so nothing after the first event still to come can be due.
        // An unsorted list would hold back due events here.
        if (event_month(e) > now_month()) break;
        if (e.fired != 0) continue;
        bool again = false;
        switch (e.kind) {
            case EVENT_INVASION: again = run_invasion(i, pass); break;
            case EVENT_MESSAGE:
                message_announce(e.message);
                message_play(e.message);
                e.fired = 1;
                break;
            case EVENT_TRIGGER: again = run_trigger(i, pass); break;
            default: break;
        }
        // Cancels the loop's step, so the same index is looked at again with whatever event the
        // sort has put there.
        if (again) --i;
    }
}

void three_month_warning() {
    Pass pass;
    const int64_t target = now_month() + WARNING_MONTHS;
    for (int32_t i = 0; i < event_count(); ++i) {
        ScenarioEvent& e = g_scenario.events[i];
        // The month must match exactly: an invasion less than three months away when it comes
        // under this test, for instance one repeating every two months, gets no warning. `warned`
        // keeps the many passes within the month from repeating it.
        if (event_month(e) != target || e.warned != 0) continue;
        e.warned = 1;
        if (e.kind != EVENT_INVASION) continue;
        g_scenario_runtime.invasion_alert = 1;
        const int32_t lord = std::clamp(e.invasion.lord, 0, 3);
        if (attack_warnings_off != 0 || pass.warned[lord]) continue;
        pass.warned[lord] = true;
        // The strength announced is the one written in the scenario, before the level's percentage
        // is applied.
        int64_t troops = 0;
        for (int32_t t : e.invasion.troops) troops += t;
        troops += e.invasion.spare;
        const int32_t item = invasion_warning_item(lord, static_cast<int32_t>(std::min<int64_t>(troops, INT32_MAX)));
        queue_text(TEXT_GROUP_WARNINGS, item, LORD_VIDEO[lord], attack_speech(item));
        post_game_notice(NOTICE_RESTORE_PANEL, 0);
    }
}

void well_hint() {
    const GameBlock& g = block();
    const Scenario& s = g_scenario;
    // Holds on the first pass of the first week, one year after the scenario's start, so the hint
    // comes at most once. It is given if the scenario has a fire trigger and the lord has no well.
    if (g.scenario_week != 0 || g_lords_state.phase != FIRST_PASS_TICK) return;
    if (g.scenario_month != s.start_month || g.scenario_year != s.start_year + 1) return;
    bool fire_event = false;
    for (int32_t i = 0; i < event_count(); ++i)
        fire_event |= s.events[i].kind == EVENT_TRIGGER && s.events[i].trigger.action == TRIGGER_ACTION_FIRE;
    if (!fire_event || lord_has(BUILDING_WELL)) return;
    queue_text(TEXT_GROUP_EVENTS, 18, "ap_civil12.bik", "general_message3.wav");
}

void next_month_cue() {
    const GameBlock& g = block();
    // The last pass before the calendar turns; an invasion dated in the coming month starts the
    // exclusion counter here.
    if (g.scenario_week != LAST_WEEK || g_lords_state.phase != LAST_PASS_TICK) return;
    const int64_t next = now_month() + 1;
    for (int32_t i = 0; i < event_count(); ++i) {
        const ScenarioEvent& e = g_scenario.events[i];
        if (e.kind == EVENT_INVASION && event_month(e) == next) {
            block().exclusion_counter = EXCLUSION_GROWTH;
            return;
        }
    }
}

// The outcome's countdown and, at its end, the hand-off to the outcome's
// screen.
void outcome_countdown(const LordRecord& l) {
    ScenarioRuntime& rt = g_scenario_runtime;
    // The countdown reaches 0 once and stays there, so the hand-off below is not sent again on
    // later ticks.
    if (rt.message_countdown <= 0) return;
    // The countdown stands still while a message video plays or messages wait, so the outcome's
    // screen does not cut off the message that announces it.
    if (!video_channel_open(MESSAGE_VIDEO_CHANNEL) && g_message_queue.pending_count == 0) --rt.message_countdown;
    if (rt.message_countdown > 0) return;
    message_queue_drop_pending();
    GameFacts& f = g_game_facts;
    switch (f.game_mode) {
        case GAME_MODE_MILITARY:
            if (l.outcome == 1) {
                post_game_notice(NOTICE_MISSION_OUTCOME, SCREEN_ID_VICTORY, 0, 0);
            } else if (f.mission == PRELUDE_MISSION && f.mission_script_flag == 0) {
                // With the flag set, a further defeat in this mission takes the ordinary way to
                // the defeat screen instead of the briefing.
                f.mission_script_flag = 1;
                f.campaign_phase = 2;
                post_game_notice(NOTICE_MISSION_OUTCOME, SCREEN_ID_BRIEFING, 0, 0);
            } else {
                f.campaign_phase = 0;
                post_game_notice(NOTICE_MISSION_OUTCOME, SCREEN_ID_DEFEAT, 0, 0);
            }
            break;
        case GAME_MODE_ECONOMIC:
            post_game_notice(NOTICE_MISSION_OUTCOME, l.outcome == 1 ? SCREEN_ID_VICTORY : SCREEN_ID_DEFEAT, 0, 0);
            break;
        case GAME_MODE_CUSTOM:
            if (l.outcome == 1 && scenario_type >= 2) {
                // scenario_tick returns at once while this state is 1, so the scenario stands
                // still behind the popup.
                outcome_popup_state = 1;
                post_game_notice(NOTICE_MISSION_OUTCOME, 0, 1, 1);
            } else {
                post_game_notice(NOTICE_MISSION_OUTCOME, l.outcome == 1 ? SCREEN_ID_VICTORY : SCREEN_ID_DEFEAT, 0, 1);
            }
            f.campaign_phase = 2;
            break;
        default: post_game_notice(NOTICE_MISSION_OUTCOME, 0, 0, 0); break;
    }
}

}  // namespace

int32_t scenario_goods_counted(int32_t slot, int32_t parameter) {
    const LordRecord* l = local_lord();
    return l != nullptr ? goods_counted(*l, slot, parameter) : 0;
}

// Level 1 and any unknown level leave the troops as written, at 100 percent.
int32_t invasion_percent(int32_t level) {
    switch (level) {
        case 0: return 50;
        case 2: return 140;
        case 3: return 200;
        default: return 100;
    }
}

// Four sizes for each lord, numbered 1..16. Lord 1 with 80 troops is size 2, so the item is 1 * 4
// + 1 + 2 = 7, which is both the text item and the index into ATTACK_SPEECH.
int32_t invasion_warning_item(int32_t lord, int32_t troops) {
    const int32_t size = troops < 25 ? 0 : troops < 75 ? 1 : troops < 150 ? 2 : 3;
    return std::clamp(lord, 0, 3) * 4 + 1 + size;
}

const char* invasion_lord_video(int32_t lord) { return LORD_VIDEO[std::clamp(lord, 0, 3)]; }
const char* invasion_lord_speech(int32_t lord) { return LORD_SPEECH[std::clamp(lord, 0, 3)]; }
const char* attack_speech(int32_t item) { return item >= 1 && item <= 16 ? ATTACK_SPEECH[item] : nullptr; }

void scenario_note_unit_lost(int32_t victim, int32_t killer) {
    // Counted for the local player: only where the runtime reads them (a
    // networked game's machines have different local players).
    if (g_net_session.networked != 0) return;
    const int32_t local = g_net_session.local_slot;
    ScenarioRuntime& rt = g_scenario_runtime;
    // Players 0..8 match the nine counters; a killer or victim outside that range is not counted.
    // The counters stop at INT32_MAX instead of overflowing.
    if (victim == local && killer >= 0 && killer <= 8 && rt.units_lost_to[killer] < INT32_MAX)
        ++rt.units_lost_to[killer];
    if (killer == local && victim >= 0 && victim <= 8 && rt.enemies_killed_of[victim] < INT32_MAX)
        ++rt.enemies_killed_of[victim];
}

void scenario_tick() {
    const GameFacts& f = g_game_facts;
    if (g_net_session.networked != 0 || f.game_mode == GAME_MODE_MAP_EDITOR ||
        f.game_mode == GAME_MODE_SCENARIO_EDITOR || outcome_popup_state == 1)
        return;
    if (f.game_mode == GAME_MODE_TUTORIAL) tutorial_tick();
    const LordRecord* l = local_lord();
    if (l == nullptr) return;
    if (l->outcome != 0) {
        outcome_countdown(*l);
        return;
    }
    Scenario& s = g_scenario;
    // Counted on every tick, while the trigger that waits for it is tested just on the marked
    // ticks below, so it may fire a little after the clock reaches 0.
    if (s.countdown_running != 0 && s.countdown_left > 0) --s.countdown_left;
    if (block().tick_50_flag == 0) return;
    // An age of 0 means the action has not run lately. run_trigger sets it to 1, and it grows here
    // once per pass until it goes past the limit and returns to 0.
    for (int32_t& age : recent_action_age) {
        if (age == 0) continue;
        if (++age > RECENT_ACTION_AGE_LIMIT) age = 0;
    }
    well_hint();
    // The warnings come after the events because run_invasion clears invasion_alert; the other way
    // round, an invasion arriving now would wipe out the alert just raised for a later one.
    event_pass();
    three_month_warning();
    next_month_cue();
}

const int32_t INVASION_TROOP_MAX[INVASION_TROOP_SLOTS] = {200, 100, 200, 100, 100, 100, 50, 100,
                                                          50,  10,  10,  10,  10,  10,  50, 10};

int32_t freebuild_event_trigger(int32_t button) {
    switch (button) {
        case FREEBUILD_FAIR: return TRIGGER_ACTION_FAIR;
        case FREEBUILD_PLAGUE: return TRIGGER_ACTION_PLAGUE;
        case FREEBUILD_TREES_DIE: return TRIGGER_ACTION_TREE_BLIGHT;
        case FREEBUILD_RABBITS: return TRIGGER_ACTION_RABBITS;
        case FREEBUILD_WOLVES: return TRIGGER_ACTION_WOLVES;
        case FREEBUILD_BANDITS: return TRIGGER_ACTION_BANDITS;
        case FREEBUILD_ARCHERS: return TRIGGER_ACTION_ARCHERS;
        case FREEBUILD_MARRIAGE: return TRIGGER_ACTION_MARRIAGE;
        case FREEBUILD_JESTER: return TRIGGER_ACTION_JESTER;
        case FREEBUILD_FIRE: return TRIGGER_ACTION_FIRE;
        default: return -1;
    }
}

// 0 means that the event takes no amount.
int32_t freebuild_event_max(int32_t button) {
    switch (button) {
        case FREEBUILD_PLAGUE:
        case FREEBUILD_WOLVES:
        case FREEBUILD_FIRE: return 10;
        case FREEBUILD_BANDITS:
        case FREEBUILD_ARCHERS: return 50;
        default: return 0;
    }
}

bool freebuild_run_event(int32_t button, int32_t amount) {
    const int32_t action = freebuild_event_trigger(button);
    if (action < 0) return false;
    const int32_t max = freebuild_event_max(button);
    // The index -1 says that there is no event behind the action; none of the actions in
    // freebuild_event_trigger needs one. An amount of 0 or less still counts as 1 where the event
    // takes an amount.
    run_action_of(action, max > 0 ? std::clamp(amount, 1, max) : 0, -1);
    return true;
}

void freebuild_launch_invasion(int32_t invader, const int32_t troops[INVASION_TROOP_SLOTS]) {
    // Works like run_invasion but without its level percentage, warning and minimap alert: the
    // troops come in the numbers given. Invaders 0..3 are players 2..5.
    const int32_t owner = std::clamp(invader, 0, 3) + 2;
    SiegeAi& forces = g_siege_ai;
    const int32_t force = siege_ai_new_force(owner, 0);
    forces.current_force = force;
    // A count from outside is held to the slot's own limit.
    int32_t counts[INVASION_TROOP_SLOTS] = {};
    for (int32_t slot = 0; slot < INVASION_TROOP_SLOTS; ++slot)
        counts[slot] = std::clamp(troops[slot], 0, INVASION_TROOP_MAX[slot]);
    int32_t spot = 0, cursor = 0;
    spawn_invasion_troops(force, owner, counts, spot, cursor);
}

}  // namespace vk
