/*
 * Turns the state of the game at the end of a mission into the score fields of g_scenario. Both
 * scoring functions take the deadline from the defeat triggers and the goals from the victory
 * triggers, scale the goal amounts by the level, and convert what the local player holds beyond
 * them into points. Neither returns anything: callers read g_scenario afterwards, where
 * score_total is -1 until a score has been worked out. The lord records, the mission date and the
 * network session's local slot are read but not changed.
 */
#include "missions/scores.h"

#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "military/siege_ai.h"

#include <algorithm>

namespace vk {

int32_t mission22_from_editor = 0;

namespace {

// The mission whose goals are never scaled.
constexpr int32_t UNSCALED_MISSION = 8;
constexpr int32_t POINTS_PER_MONTH = 100;
constexpr int32_t MONTHS_PER_YEAR = 12;
constexpr int32_t ARMY_POINTS_PER_PERCENT = 100;
constexpr int32_t ECONOMIC_POINTS = 50;
// The goods goals of the economic score.
constexpr int32_t SCORE_GOOD_BOWS = 17;
constexpr int32_t SCORE_GOOD_SWORDS = 22;
// Lines of goal surplus: at most one per goal slot.
constexpr int32_t SCORE_LINES = 7;

// Clamped because the result indexes the four-entry level tables; a choice outside 0 to 3 takes
// the nearest level.
int32_t level_index() { return std::clamp(level_choice, 0, 3); }

bool is_victory(int32_t action) {
    return action == TRIGGER_ACTION_VICTORY || action == TRIGGER_ACTION_MESSAGE_THEN_VICTORY;
}
bool is_defeat(int32_t action) {
    return action == TRIGGER_ACTION_DEFEAT || action == TRIGGER_ACTION_MESSAGE_THEN_DEFEAT;
}

// Bounds the loops over the events: a count below zero gives no events, one above the array's size
// stops at its end.
int32_t event_count() { return std::clamp(g_scenario.event_count, 0, SCENARIO_EVENTS); }

// The date of the last defeat trigger with its date condition on; false
// when there is none.
bool find_deadline(int32_t& month, int32_t& year) {
    // The scan does not stop at a match, so a later defeat trigger overwrites an earlier one.
    // Without a match, month and year keep what the caller put in them.
    bool found = false;
    for (int32_t i = 0; i < event_count(); ++i) {
        const ScenarioEvent& e = g_scenario.events[i];
        if (e.kind != EVENT_TRIGGER || !is_defeat(e.trigger.action)) continue;
        if (e.trigger.conditions[TRIGGER_COND_DATE].on == 0) continue;
        month = e.month;
        year = e.year;
        found = true;
    }
    return found;
}

// Negative once the date has passed. From month 10 of one year to month 2 two years later it is 2
// * 12 - 10 + 2 = 16. The sum is made in 64 bits, so extreme years in a scenario are clamped
// instead of overflowing.
int32_t months_to(int32_t month, int32_t year) {
    const GameBlock& g = g_lords_state.game;
    const int64_t m = (int64_t{year} - g.scenario_year) * MONTHS_PER_YEAR - g.scenario_month + month;
    return static_cast<int32_t>(std::clamp<int64_t>(m, INT32_MIN, INT32_MAX));
}

const LordRecord* local_lord() { return g_lords_state.lord(g_net_session.local_slot); }

// A missing lord or a good outside the table counts as an empty stock.
int32_t stock(int32_t good) {
    const LordRecord* l = local_lord();
    return l != nullptr && good >= 0 && good < GOOD_SLOTS ? l->goods[good] : 0;
}

// A goal that is just met or missed leaves no line, so it cannot lower the total.
void add_line(Scenario& s, int32_t good, int32_t surplus, int32_t points) {
    if (surplus <= 0 || s.score_line_count >= SCORE_LINES) return;
    const int32_t k = s.score_line_count++;
    s.score_line_good[k] = good;
    s.score_line_surplus[k] = surplus;
    s.score_line_points[k] = points;
}

}  // namespace

int32_t scale_by_level(int32_t amount) {
    if (g_game_facts.game_mode == GAME_MODE_MILITARY && g_game_facts.mission == UNSCALED_MISSION) return amount;
    // The 64-bit product cannot overflow, and the division drops the fraction: 15 at level 0
    // becomes 7, at level 2 it becomes 22.
    return static_cast<int32_t>(int64_t{amount} * GOAL_SCALE_PERCENT[level_index()] / 100);
}

int32_t score_points_per_unit(int32_t good) {
    if (good == GOOD_WOOD) return 5;
    if (good >= 10 && good <= 13) return 5;
    if (good == GOOD_IRON) return 20;
    if (good >= 17 && good <= 24) return 50;
    return 10;
}

void scenario_score(ScoreTroopPoints points) {
    if (points == nullptr) points = troop_points_of_type;
    Scenario& s = g_scenario;
    s.score_total = -1;
    s.score_line_count = 0;
    int32_t last_victory = -1;
    for (int32_t i = 0; i < event_count(); ++i) {
        // Only the last victory trigger supplies goals here; earlier ones are passed over.
        const ScenarioEvent& e = s.events[i];
        if (e.kind == EVENT_TRIGGER && is_victory(e.trigger.action)) last_victory = i;
    }
    if (last_victory >= 0) {
        const TriggerCondition* c = s.events[last_victory].trigger.conditions;
        for (int32_t slot : {TRIGGER_COND_WEAPONS, TRIGGER_COND_WEAPONS_2, TRIGGER_COND_FOOD, TRIGGER_COND_MATERIALS}) {
            if (c[slot].on == 0) continue;
            const int32_t good = c[slot].parameter;
            const int32_t surplus = stock(good) - scale_by_level(c[slot].amount);
            add_line(s, good, surplus, surplus * score_points_per_unit(good));
        }
        if (c[TRIGGER_COND_GOLD].on != 0) {
            const int32_t surplus = stock(GOOD_GOLD) - scale_by_level(c[TRIGGER_COND_GOLD].amount);
            add_line(s, GOOD_GOLD, surplus, surplus);
        }
        if (c[TRIGGER_COND_POPULATION].on != 0) {
            const LordRecord* l = local_lord();
            const int32_t surplus =
                (l != nullptr ? l->population : 0) - scale_by_level(c[TRIGGER_COND_POPULATION].amount);
            // Population is no good, so its line carries -1; like gold, it earns one point per
            // unit.
            add_line(s, -1, surplus, surplus);
        }
    }
    int32_t month = 0, year = 0;
    if (find_deadline(month, year)) {
        s.score_months_left = std::max(0, months_to(month, year));
        s.score_months_points = s.score_months_left * POINTS_PER_MONTH;
    } else {
        s.score_months_left = 0;
        s.score_months_points = 0;
    }
    int32_t total = s.score_months_points + SCORE_LEVEL_BONUS[level_index()];
    for (int32_t k = 0; k < s.score_line_count; ++k) total += s.score_line_points[k];
    s.score_army_points = 0;
    s.score_army_lost_percent = 0;
    const int32_t mode = g_game_facts.game_mode;
    if (mode == GAME_MODE_MILITARY || (mode == GAME_MODE_CUSTOM && scenario_type < 2)) {
        const int32_t alive = player_troop_points(g_net_session.local_slot, points);
        const LordRecord* l = local_lord();
        const int32_t lost = l != nullptr ? std::max(0, l->units_lost_value) : 0;
        // Zero when the player has neither living troops nor losses; the army then scores nothing
        // and the division is skipped.
        const int64_t all = int64_t{alive} + lost;
        if (all != 0) {
            // 300 points alive and 100 lost give 25 percent lost, hence 75 * 100 = 7500 points.
            s.score_army_lost_percent = static_cast<int32_t>(int64_t{lost} * 100 / all);
            s.score_army_points = (100 - s.score_army_lost_percent) * ARMY_POINTS_PER_PERCENT;
            total += s.score_army_points;
        }
    }
    s.score_total = total;
    if (mission22_from_editor != 0) {
        const LordRecord* two = g_lords_state.lord(2);
        s.score_player_one_troops = player_troop_points(1, points);
        s.score_player_two_lost = two != nullptr ? two->units_lost_value : 0;
        s.score_player_one_total = s.score_player_one_troops + s.score_player_two_lost;
    }
}

void scenario_score_economic() {
    Scenario& s = g_scenario;
    s.score_total = -1;
    int32_t month = 0, year = 0;
    const bool deadline = find_deadline(month, year);
    // Unlike scenario_score, this gathers goals from all victory triggers; for each weapon the
    // last amount found wins. A weapon without a goal keeps 0, so its whole stock is surplus.
    int32_t goal_bows = 0, goal_swords = 0;
    for (int32_t i = 0; i < event_count(); ++i) {
        const ScenarioEvent& e = s.events[i];
        if (e.kind != EVENT_TRIGGER || !is_victory(e.trigger.action)) continue;
        for (int32_t slot : {TRIGGER_COND_WEAPONS, TRIGGER_COND_WEAPONS_2}) {
            const TriggerCondition& c = e.trigger.conditions[slot];
            if (c.on == 0) continue;
            if (c.parameter == SCORE_GOOD_BOWS) goal_bows = c.amount;
            if (c.parameter == SCORE_GOOD_SWORDS) goal_swords = c.amount;
        }
    }
    // Leaves score_total at -1 and the other score fields as they were.
    if (!deadline) return;
    const int32_t months = months_to(month, year);
    const int32_t surplus = std::max(
        0, stock(SCORE_GOOD_SWORDS) + stock(SCORE_GOOD_BOWS) - scale_by_level(goal_swords) - scale_by_level(goal_bows));
    // A month is worth two weapons, which matches the 100 points a month shown below. A surplus of
    // 10 with 6 months left gives 50 * (10 + 12) = 1100 plus the level bonus.
    s.score_total = ECONOMIC_LEVEL_BONUS[level_index()] + ECONOMIC_POINTS * (surplus + 2 * months);
    s.score_months_left = std::max(0, months);
    s.score_surplus = surplus;
    s.score_months_points = s.score_months_left * POINTS_PER_MONTH;
    s.score_surplus_points = surplus * ECONOMIC_POINTS;
}

}  // namespace vk
