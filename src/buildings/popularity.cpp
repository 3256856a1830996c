/*
 * Turns the state of a town into a popularity value, and that value into people who arrive or
 * leave. The lord records carry everything between the steps: `consume_food` leaves the kinds
 * eaten, `update_crowding` the crowding percent and `count_good_and_bad_things` the fear factor,
 * which `update_popularity` adds up once a week. `update_immigration` then uses the sum to move a
 * counter that brings or sends away a person at its ends. Food and taxes build up in accumulators
 * between calls, and the `new_week` and `new_month` flags decide when the weekly and monthly parts
 * run.
 */
#include "buildings/popularity.h"

#include "buildings/lord_stats.h"
#include "buildings/entrances.h"
#include "buildings/lords.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "missions/message_queue.h"
#include "missions/tutorial.h"
#include "net/game_stats.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/workers/job_cycle.h"
#include "platform/core/math_scratch.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"
#include "platform/text/fonts.h"
#include "platform/text/text_groups.h"
#include "net/game_facts.h"
#include "world/screen_order.h"
#include "world/world_map.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace vk {
namespace {

// Population above which the step table for large towns applies.
constexpr int32_t SMALL_TOWN = 100;

// Indexed by popularity / 500, so entry 10 is reached at 5,000. All three tables change from
// negative to positive there: below 5,000 the town loses people, from 5,000 it gains them.
constexpr int8_t STEP_SMALL_TOWN[21] = {-20, -15, -12, -10, -9, -8, -7, -6, -5, -5, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10};
constexpr int8_t STEP_LARGE_TOWN[21] = {-20, -15, -12, -10, -9, -8, -7, -6, -5, -5, 5,
                                        6,   7,   8,   10,  12, 14, 16, 18, 20, 20};
constexpr int8_t STEP_NETWORKED[21] = {-8, -6, -5, -4, -3, -3, -2, -2, -1, -1, 5, 6, 7, 8, 10, 12, 14, 16, 18, 20, 20};

// The levels are not in order of generosity. The last one eats 9/2 points a head, between the 3 of
// level 2 and the 6 of level 3, and its term of 100 lies between theirs too.
constexpr int16_t RATION_TERMS[RATION_LEVELS] = {-200, -100, 0, 200, 100};
// Levels 0 to 2 pay gold out to the people, level 3 moves no gold, and levels from 4 up collect
// it. `collect_taxes` draws the same lines, so the two must change together.
constexpr int16_t TAX_TERMS[TAX_LEVELS] = {175, 125, 75, 25, -50, -100, -150, -200, -300, -400};
// The terms of the five timed modifiers after the first.
constexpr int16_t MODIFIER_TERMS[6] = {0, -75, -125, -50, 200, 50};

// Presentation of the local lord's food warnings (not simulation state).
struct FoodWarnings {
    int32_t no_food_months = 0;  // 0, 1, 2: the warning speaks at 0
};
FoodWarnings food_warnings;

int32_t game_mode() { return g_game_facts.game_mode; }
bool networked() { return g_net_session.networked != 0; }
bool local_lord(int32_t lord) { return lord == g_net_session.local_slot; }
bool speech_free() { return !g_sound_system.speech_busy(); }
bool custom_scenario_off() { return game_mode() == GAME_MODE_CUSTOM && scenario_type == 0; }

// A slot of 0 means the building is missing. Food, popularity and taxes skip a lord without both
// buildings and leave his earlier values standing.
bool has_keep_and_campground(const LordRecord& l) {
    return l.key_buildings[KEY_BUILDING_KEEP].slot != 0 && l.key_buildings[KEY_BUILDING_CAMPGROUND].slot != 0;
}

int32_t clamp_level(int32_t level, int32_t levels) { return std::clamp(level, 0, levels - 1); }

// Saturates instead of wrapping, so a large amount stored in a 16-bit field cannot turn negative.
int16_t to_s16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

// Gold after a change, kept between 0 and the largest amount the record holds.
int32_t gold_after(int32_t gold, int64_t change) {
    // The sum is made in 64 bits because gold near INT32_MAX plus income would overflow before the
    // clamp could act.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{gold} + change, 0, INT32_MAX));
}

// The month's food warning for the local lord (presentation only).
void food_warning(const LordRecord& l) {
    if (g_lords_state.game.start_buildings_placed == 0) return;
    if (l.granary_food_total <= 0) {
        // The counter runs 0, 1, 2 and back to 0, so the warning is due every third month without
        // food. It advances even when other speech is playing, and that turn is then lost. Months
        // with food do not reset it.
        if (food_warnings.no_food_months == 0 && speech_free()) g_sound_director.play_speech("food_warning4.wav");
        food_warnings.no_food_months = (food_warnings.no_food_months + 1) % 3;
        return;
    }
    // Speaks only when the estimate has changed since last month, so a stock that stays at one
    // month is not announced again. A lord who chose to give no rations hears nothing.
    const int32_t now = l.food_months_now, before = l.food_months_before;
    if (now < 2 && now != before && l.ration_level != 0 && speech_free())
        g_sound_director.play_speech(now == 1 ? "food_warning2.wav" : "food_warning3.wav");
}

// The next food kind (0..3 for goods 10..13) after the cursor with food in
// the granaries, wrapping; the cursor itself when no other has any.
int32_t next_food_kind(const LordRecord& l) {
    // The fourth step comes back to the cursor's own kind. From cursor 2 the order is 3, 0, 1, 2,
    // so stocked kinds are eaten in turn.
    for (int32_t i = 1; i <= 4; ++i) {
        const int32_t k = (l.food_cursor + i) % 4;
        if (l.granary_food[k] > 0) return k;
    }
    return std::clamp(l.food_cursor, 0, 3);
}

// The church advice of the local lord, each given once.
void church_advice(int32_t lord_no, LordRecord& l) {
    LordsState& lords = g_lords_state;
    // Zero means the advice was never given. Giving it sets 1,000, and later calls count down to 1
    // and stop there, so the value never returns to 0 and the message cannot repeat.
    if (l.church_advice > 1) --l.church_advice;
    if (l.cathedral_advice > 1) --l.cathedral_advice;
    if (lords.lord_needs_church(lord_no) != 0 && l.church_advice == 0) {
        l.church_advice = 1000;
        message_queue_push(get_text(TEXT_GROUP_REPORTS, 20), "st37_church2.bik", "General_Message3.wav");
        play_effect(SFX_CHAPEL);
    }
    if (lords.lord_needs_cathedral(lord_no) != 0 && l.cathedral_advice == 0) {
        l.cathedral_advice = 1000;
        message_queue_push(get_text(TEXT_GROUP_REPORTS, 21), "st38_church3.bik", "General_Message3.wav");
        play_effect(SFX_CHAPEL);
    }
}

// The six timed modifiers: the first one's term eases as its escalation
// counter grows; the others add a fixed term while they run.
int32_t timed_modifier_terms(LordRecord& l) {
    int32_t sum = 0;
    int16_t* countdown = l.popularity_modifiers;
    if (countdown[0] > 0) {
        --countdown[0];
        // The counter does not grow on the last week. A countdown of 12 from rest gives -125 for
        // weeks 1 to 5, -100 for weeks 6 to 10 and -75 for weeks 11 and 12; a countdown of 1 gives
        // a single week of -150.
        if (countdown[0] != 0) ++l.modifier_escalation;
        const int32_t e = l.modifier_escalation;
        l.modifier_terms[0] = static_cast<int16_t>(e <= 0    ? -150
                                                   : e <= 5  ? -125
                                                   : e <= 10 ? -100
                                                   : e <= 15 ? -75
                                                   : e <= 20 ? -50
                                                   : e <= 25 ? -25
                                                             : 0);
    } else {
        l.modifier_terms[0] = 0;
        l.modifier_escalation = 0;
    }
    sum += l.modifier_terms[0];
    for (int32_t k = 1; k < 6; ++k) {
        // The term is set after the decrement, so a countdown of n gives exactly n weeks of it,
        // the week that reaches 0 included.
        if (countdown[k] > 0) {
            --countdown[k];
            l.modifier_terms[k] = MODIFIER_TERMS[k];
        } else {
            l.modifier_terms[k] = 0;
        }
        sum += l.modifier_terms[k];
    }
    return sum;
}

void announce_popularity(int32_t lord_no, LordRecord& l) {
    const int32_t now = l.popularity, before = l.popularity_before_update;
    if (l.population < 4) return;
    // The change is measured from the last announced value, not from last week, so slow drifts
    // count and small swings stay silent. With 5,000 announced, a fall to 4,490 is reported and
    // becomes the new mark; a recovery is then reported only from 4,991. The marks are kept for
    // computer lords as well, and only the speech is local.
    if (now < before && l.popularity_fall_announced == 0 && l.popularity_announced - now > 500) {
        l.popularity_fall_announced = 1;
        l.popularity_announced = to_s16(now);
        if (local_lord(lord_no) && speech_free()) g_sound_director.play_advisor_line(4);
    } else if (now > before && l.popularity_fall_announced != 0 && now - l.popularity_announced > 500) {
        l.popularity_fall_announced = 0;
        l.popularity_announced = to_s16(now);
        if (local_lord(lord_no) && speech_free()) g_sound_director.play_advisor_line(6);
    }
}

// A person that leaves fades out where it stands; a worker first puts what
// he carries into his lord's stores.
void send_away(int32_t slot) {
    ChimpManager& people = g_chimp_manager;
    people.clear_chimp_path(slot);
    people.relink_chimp_to_tile(slot);
    Chimp& c = people.slots[slot];
    hand_over_load(c);
    // The slot is not freed here. The person stays in the table and is only switched to the fade
    // state with its tick count restarted.
    c.ai_status = AI_FADE_OUT;
    c.state_ticks = 0;
}

// A range test on the order of the status values: a status inserted between the two ends counts as
// fading or dying as well.
bool in_shared_fade_or_death(const Chimp& c) { return c.ai_status >= AI_FADE && c.ai_status <= AI_ANIMAL_CARCASS; }

}  // namespace

int32_t ration_consumption(int32_t level, int32_t population) {
    const int32_t p = std::max(0, population);
    switch (clamp_level(level, RATION_LEVELS)) {
        case 0: return 0;
        // Multiplying before dividing keeps the half: 5 people need 7 points here, where 5 * (3 /
        // 2) would give 5.
        case 1: return p * 3 / 2;
        case 2: return p * 3;
        case 3: return p * 6;
        default: return p * 9 / 2;
    }
}

int32_t ration_term(int32_t level) { return RATION_TERMS[clamp_level(level, RATION_LEVELS)]; }

int32_t tax_term(int32_t level, int32_t gold) {
    const int32_t l = clamp_level(level, TAX_LEVELS);
    // A payout needs gold to pay it. With an empty treasury the generous levels earn only the 25
    // of level 3, just as `collect_taxes` adds no payout then.
    if (l < 3 && gold <= 0) return 25;
    return TAX_TERMS[l];
}

// The percentage is people per housing place, and each limit belongs to the milder band: 120 costs
// 50, 121 costs 100.
int32_t crowding_term(int32_t crowding) {
    if (crowding <= 100) return 0;
    if (crowding <= 120) return -50;
    if (crowding <= 140) return -100;
    if (crowding <= 160) return -150;
    if (crowding <= 180) return -200;
    return -250;
}

// Used for both religion and ale. Only full quarters count: 74 percent gives 50, and 100 percent
// is needed for the full term.
int32_t coverage_term(int32_t percent) {
    if (percent < 25) return 0;
    if (percent < 50) return 25;
    if (percent < 75) return 50;
    if (percent < 100) return 75;
    return 100;
}

int32_t immigration_step(int32_t popularity, int32_t population, bool networked_or_outcome) {
    // The clamp keeps the index inside the 21 entries whatever popularity holds. 4,999 gives index
    // 9 and -5 in a small town, 5,000 gives index 10 and +5.
    const int32_t index = std::clamp(popularity / 500, 0, 20);
    if (networked_or_outcome) return STEP_NETWORKED[index];
    return population <= SMALL_TOWN ? STEP_SMALL_TOWN[index] : STEP_LARGE_TOWN[index];
}

// The highest value leaves first, so food workers and woodcutters go after craftsmen and healers.
// Zero means the type never leaves through `emigrate_one`.
int32_t leaving_priority(int32_t type) {
    switch (type) {
        case PERSON_HEALER: return 23;
        case PERSON_PRIEST: return 22;
        case PERSON_INNKEEPER: return 21;
        case PERSON_BREWER: return 20;
        case PERSON_TANNER: return 19;
        case PERSON_ARMOURER: return 18;
        case PERSON_BLACKSMITH: return 17;
        case PERSON_POLETURNER: return 16;
        case PERSON_FLETCHER: return 15;
        case PERSON_FARMER_HOPS: return 14;
        case PERSON_PITCHMAN: return 12;
        case PERSON_MINER_1: return 11;
        case PERSON_MINER_2: return 10;
        case PERSON_QUARRY_GRUNT: return 9;
        case PERSON_QUARRY_MASON: return 8;
        case PERSON_WOODCUTTER: return 7;
        case PERSON_BAKER: return 6;
        case PERSON_MILLER: return 5;
        case PERSON_FARMER_WHEAT: return 4;
        case PERSON_HUNTER: return 3;
        case PERSON_FARMER_APPLES: return 2;
        case PERSON_FARMER_CATTLE: return 1;
        default: return 0;
    }
}

// ---------------------------------------------------------------------------
// Food.

void LordsState::update_food_variety() {
    for (int32_t k = 1; k < LORD_RECORDS; ++k) {
        LordRecord& l = lords[k];
        if (!has_keep_and_campground(l)) continue;
        int32_t kinds = 0;
        for (int32_t f : l.granary_food)
            if (f > 0) ++kinds;
        l.food_kinds_available = kinds;
    }
}

void LordsState::consume_food() {
    const int32_t mode = game_mode();
    if (mode == GAME_MODE_MAP_EDITOR || mode == GAME_MODE_SCENARIO_EDITOR || custom_scenario_off()) return;
    // Must come before the loop, which decides from the fresh count whether a lord has food at
    // all.
    update_food_variety();
    StructureTable& table = g_structure_table;
    for (int32_t k = 1; k < LORD_RECORDS; ++k) {
        LordRecord& l = lords[k];
        if (!has_keep_and_campground(l)) continue;
        l.food_months_left = -1;
        const bool has_food = l.food_kinds_available > 0;
        const int32_t level = clamp_level(l.ration_level, RATION_LEVELS);
        const int32_t consumption = has_food ? ration_consumption(level, l.population) : 0;
        if (consumption != 0) {
            // An estimate in whole months. 40 people at level 3 need 240 points a call; 12,000 /
            // 240 is 50 calls a unit, and with 100 units of food 50 * 100 / 800 gives 6. Without
            // consumption the value stays at -1.
            const int64_t months = int64_t{FOOD_UNIT_POINTS / consumption} * std::max(0, l.granary_food_total) / 800;
            l.food_months_left = static_cast<int32_t>(std::min<int64_t>(months, INT16_MAX));
        }
        // The monthly record runs for a lord without food too, so the
        // warning of an empty granary can be given.
        if (game.new_month != 0) {
            l.food_months_before = l.food_months_now;
            l.food_months_now = to_s16(l.food_months_left);
            if (local_lord(k)) food_warning(l);
        }
        // The accumulator is left as it was, so points already gathered count again once food
        // arrives.
        if (!has_food) {
            l.food_kinds_eaten = 0;
            continue;
        }
        // No rations means no variety either; otherwise the bonus of the last meal would live on
        // in `update_popularity`.
        if (level == 0) l.food_kinds_eaten = 0;
        l.food_per_tick = consumption;
        l.food_accumulator = std::max(0, l.food_accumulator) + consumption;
        if (l.food_accumulator < FOOD_UNIT_POINTS) continue;
        // One unit per 12,000 points; what is left over counts towards the next.
        l.food_accumulator -= FOOD_UNIT_POINTS;
        // At most one unit is taken in a call. Capping the rest just below a full unit keeps a
        // very large town from piling up a debt of meals.
        if (l.food_accumulator >= FOOD_UNIT_POINTS) l.food_accumulator = FOOD_UNIT_POINTS - 1;
        // The variety count is taken over only when a unit is really eaten, so new kinds in the
        // granary raise popularity from the next meal on.
        l.food_kinds_eaten = l.food_kinds_available;
        l.food_cursor = next_food_kind(l);
        table.take_goods_from_stores(k, GOOD_BREAD + l.food_cursor, 1, TAKE_COMMIT);
    }
}

// ---------------------------------------------------------------------------
// Popularity.

void LordsState::count_religious_buildings() {
    // The counts are rebuilt from nothing on each call, so a demolished church drops out without
    // any bookkeeping elsewhere.
    for (int32_t k = 1; k < LORD_RECORDS; ++k) lords[k].churches[0] = lords[k].churches[1] = lords[k].churches[2] = 0;
    const StructureTable& table = g_structure_table;
    for (int32_t i = 1; i < table.high_water && i < STRUCTURE_SLOTS; ++i) {
        const Structure& s = table.slots[i];
        if (s.state == STRUCTURE_FREE || s.state == STRUCTURE_REMOVING || !is_church_type(s.type)) continue;
        // The subtraction relies on the church types having consecutive values from
        // BUILDING_CHURCH_1. The type test above keeps the index within the three counters.
        if (LordRecord* l = lord(s.owner)) ++l->churches[s.type - BUILDING_CHURCH_1];
    }
}

// A lord is asked for the second kind of church once he owns the first, has gathered 100 religion
// points and the mission has unlocked the feature. Owning either larger kind ends the demand.
int32_t LordsState::lord_needs_church(int32_t lord_no) const {
    const LordRecord* l = lord(lord_no);
    if (l == nullptr || l->churches[1] != 0 || l->churches[2] != 0) return 0;
    if (g_structure_table.feature_unlocked_for_mission(0) == 0) return 0;
    return (l->churches[0] > 0 && l->religion_points > 99) ? 1 : 0;
}

int32_t LordsState::lord_needs_cathedral(int32_t lord_no) const {
    const LordRecord* l = lord(lord_no);
    if (l == nullptr || l->churches[2] != 0) return 0;
    if (g_structure_table.feature_unlocked_for_mission(1) == 0) return 0;
    // Both smaller kinds must stand, so this demand and the one for a church are never active
    // together.
    return (l->churches[0] > 0 && l->churches[1] > 0 && l->religion_points > 239) ? 1 : 0;
}

int32_t LordsState::ale_coverage_percent(int32_t lord_no) const {
    const LordRecord* l = lord(lord_no);
    if (l == nullptr || l->inns_serving <= 0 || l->population <= 0) return 0;
    // An inn serves 30 people: 2 inns for 80 people cover 75 percent, which `coverage_term` turns
    // into 75.
    return std::min(100, as_percent(l->inns_serving * 30, l->population));
}

void LordsState::update_popularity() {
    if (game.new_week == 0) return;
    count_religious_buildings();
    for (int32_t k = 1; k < LORD_RECORDS; ++k) {
        LordRecord& l = lords[k];
        if (!has_keep_and_campground(l)) continue;
        if (custom_scenario_off()) {
            l.popularity = g_net_session.local_slot == 2 ? 0 : POPULARITY_MAX;
            continue;
        }
        // An empty town with low popularity could not attract anyone, so it is lifted to 7,500 and
        // the rest of the week's sum is skipped.
        if (l.population <= 0 && l.popularity < 5000) {
            l.popularity = 7500;
            continue;
        }
        l.popularity_before_update = l.popularity;
        l.weeks_without_food = l.food_kinds_available > 0 ? 0 : l.weeks_without_food + 1;

        int32_t food = 0;
        if (l.population <= 0) food = 200;
        else if (l.food_kinds_available <= 0) food = -200;
        else food = ration_term(l.ration_level);
        // Each kind beyond the first adds 25, up to 75 for four. Level 3 with three kinds gives
        // 200 + 50 = 250.
        if (l.food_kinds_eaten >= 2) food += 25 * (std::min(l.food_kinds_eaten, 4) - 1);

        const int32_t crowding = crowding_term(l.crowding);
        const int32_t tax = tax_term(l.tax_level, l.goods[GOOD_GOLD]);
        const int32_t entertainment = l.entertainment_present != 0 ? 400 : 0;

        int32_t religion = coverage_term(std::clamp(l.religion_coverage, 0, 100));
        if (lord_needs_church(k) != 0) religion -= 50;
        if (lord_needs_cathedral(k) != 0) religion -= 50;
        religion = std::max(0, religion);
        // Full coverage earns 4 points a week, so 100 points take 25 weeks. The demands above were
        // tested with the old total, while the advice below sees the new one: the message can come
        // a week before the penalty.
        l.religion_points += religion / 25;

        if (local_lord(k)) church_advice(k, l);

        const int32_t ale = coverage_term(ale_coverage_percent(k));
        // The factor is positive when amenities outnumber punishments, so it moves popularity by
        // -125 to +125 in steps of 25.
        const int32_t fear = 25 * std::clamp(l.fear_factor, -5, 5);
        // This call also counts the modifiers down, so it must run exactly once per lord and week.
        const int32_t modifiers = timed_modifier_terms(l);

        l.food_term = food;
        l.crowding_term = crowding;
        l.tax_term = tax;
        l.entertainment_term = entertainment;
        l.religion_term = religion;
        l.ale_term = ale;
        l.fear_term = fear;
        l.zero_term = 0;

        // The comparisons are strict, so on a tie the earlier factor wins: food and tax both at
        // -100 report food. With no negative term among the four there is no worst factor.
        int32_t worst = WORST_FACTOR_NONE, lowest = 0;
        if (food < lowest) worst = WORST_FACTOR_FOOD, lowest = food;
        if (crowding < lowest) worst = WORST_FACTOR_CROWDING, lowest = crowding;
        if (tax < lowest) worst = WORST_FACTOR_TAX, lowest = tax;
        if (fear < lowest) worst = WORST_FACTOR_FEAR, lowest = fear;
        l.worst_factor = worst;

        const int64_t sum =
            int64_t{l.popularity} + food + crowding + tax + entertainment + religion + ale + fear + modifiers;
        l.popularity = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, POPULARITY_MAX));
        announce_popularity(k, l);
    }
}

void LordsState::update_crowding() {
    for (int32_t k = 1; k < LORD_RECORDS; ++k) {
        LordRecord& l = lords[k];
        // 60 people in 50 places give 120 percent and a term of -50. A town that fits its housing
        // gets 0, and people without any housing get a fixed 150, which also avoids dividing by
        // zero.
        if (l.population > l.housing && l.housing > 0) l.crowding = as_percent(l.population, l.housing);
        else if (l.population > 0 && l.housing <= 0) l.crowding = 150;
        else l.crowding = 0;
    }
}

void StructureTable::count_good_and_bad_things() {
    LordsState& lords = g_lords_state;
    for (int32_t k = 1; k < LORD_RECORDS; ++k) {
        LordRecord& l = lords.lords[k];
        l.punishments = l.amenities = l.fear_remainder = 0;
    }
    for (int32_t i = 1; i < high_water && i < STRUCTURE_SLOTS; ++i) {
        const Structure& s = slots[i];
        if (s.state == STRUCTURE_FREE || s.state == STRUCTURE_REMOVING) continue;
        LordRecord* l = lords.lord(s.owner);
        if (l == nullptr) continue;
        switch (s.type) {
            case BUILDING_GALLOWS:
            case BUILDING_STOCKS:
            case BUILDING_UNUSED_64:
            case BUILDING_CESS_PIT:
            case BUILDING_BURNING_STAKE:
            case BUILDING_GIBBET:
            case BUILDING_DUNGEON:
            case BUILDING_RACK_STRETCHING:
            case BUILDING_RACK_FLOGGING:
            case BUILDING_CHOPPING_BLOCK:
            case BUILDING_DUNKING_STOOL: ++l->punishments; break;
            case BUILDING_MAYPOLE:
            case BUILDING_GARDEN:
            case BUILDING_STATUE:
            case BUILDING_SHRINE:
            case BUILDING_DANCING_BEAR:
            case BUILDING_POND: ++l->amenities; break;
            default: break;
        }
    }
    LordStatistics& stats = g_lord_statistics;
    for (int32_t k = 1; k < LORD_RECORDS; ++k) {
        LordRecord& l = lords.lords[k];
        const int32_t d = l.amenities - l.punishments;
        // Larger towns need more buildings for the same effect. 40 people give a divisor of 3, so
        // 7 amenities over punishments make a factor of 2. The remainder is 3 - 7 % 3 = 2, the
        // number of further amenities that reach factor 3.
        const int32_t divisor = std::max(0, l.population) / 16 + 1;
        if (d > 0) {
            l.fear_factor = std::min(5, d / divisor);
            l.fear_remainder = divisor - d % divisor;
        } else if (d < 0) {
            l.fear_factor = std::max(-5, -((-d) / divisor));
            l.fear_remainder = divisor - (-d) % divisor;
        } else {
            l.fear_factor = 0;
            l.fear_remainder = 0;
        }
        const Chimp* own = g_chimp_manager.at(l.lord_chimp);
        // Person slots are reused, so the serial must match as well. The records of highest and
        // lowest fear therefore stop once the lord's own person is gone.
        if (own == nullptr || own->status == CHIMP_FREE || own->serial != l.lord_serial) continue;
        if (l.fear_factor > 0) stats.fear_high[k] = std::max(stats.fear_high[k], l.fear_factor);
        if (l.fear_factor < 0) stats.fear_low[k] = std::min(stats.fear_low[k], l.fear_factor);
        game_stats_note_fear(k, l.fear_factor);
    }
}

void LordsState::update_work_rate() {
    // Runs against popularity: a factor of 5 makes work 50 percent, -5 makes it 150. It reads
    // `fear_factor`, so the building count has to run first to be current.
    for (int32_t k = 1; k < LORD_RECORDS; ++k) lords[k].work_rate = 100 - 10 * std::clamp(lords[k].fear_factor, -5, 5);
}

void LordsState::set_ale_interval() {
    for (int32_t k = 1; k < LORD_RECORDS; ++k)
        if (has_keep_and_campground(lords[k])) lords[k].ale_interval = 36;
}

// ---------------------------------------------------------------------------
// Immigration.

void LordsState::update_immigration() {
    if (custom_scenario_off()) return;
    StructureTable& table = g_structure_table;
    ChimpManager& people = g_chimp_manager;
    for (int32_t k = 1; k < LORD_RECORDS; ++k) {
        LordRecord& l = lords[k];
        if (l.outcome != 0 && !networked()) continue;
        const int32_t step = immigration_step(l.popularity, l.population, networked() || l.outcome != 0);
        l.immigration_step = step;
        // The counter waits at its upper end while housing or the campfire is full, so a newcomer
        // appears as soon as there is room.
        l.immigration = std::clamp(l.immigration + step, 0, IMMIGRATION_MAX);
        if (step == 0) l.immigration = IMMIGRATION_RESET;
        if (!has_keep_and_campground(l)) continue;

        if (l.immigration >= IMMIGRATION_MAX && l.population < l.housing && l.peasants_at_campfire < 24) {
            const Structure* camp = table.used(l.key_buildings[KEY_BUILDING_CAMPGROUND].slot);
            if (camp == nullptr || campground_point(k) == 0) continue;
            // The reset comes after the campground test but before the tile and slot tests. A
            // missing campground point is tried again on the next call, while a failed spawn has
            // to fill the counter again.
            l.immigration = IMMIGRATION_RESET;
            // `campground_point` leaves its answer in these shared fields, so they are read at
            // once, before another call can overwrite them.
            const int32_t x = table.ring_dx, y = table.ring_dy;
            if (tile_at(x, y) < 0) continue;
            const int32_t colour = networked() ? k : (k > 1 ? k : 0);
            const int32_t made = people.spawn_chimp(k, colour, x * 8, y * 8, camp->base_height, PERSON_PEASANT);
            if (made == 0) continue;
            Chimp& c = people.slots[made];
            // The remainder of a negative random number is negative; adding 16 brings it back into
            // 0..15, so -3 gives 13.
            c.anim_frame_no = ((c.random % 16) + 16) % 16;
            c.change_after_fade = 1;
            if (game_mode() == GAME_MODE_TUTORIAL) tutorial_note_action(TUTORIAL_ACTION_PEASANT_ARRIVED, 1);
            if (l.people_leaving_announced == 1) {
                l.people_leaving_announced = 0;
                if (local_lord(k) && speech_free()) g_sound_director.play_advisor_line(7);
            }
        } else if (l.immigration <= 0 && l.may_emigrate + l.peasants_at_campfire > 4) {
            l.immigration = IMMIGRATION_RESET;
            emigrate_one(k);
            if (l.people_leaving_announced == 0) {
                l.people_leaving_announced = 1;
                if (local_lord(k) && speech_free()) g_sound_director.play_advisor_line(8);
            }
        }
    }
}

void LordsState::emigrate_one(int32_t lord_no) {
    ChimpManager& people = g_chimp_manager;
    const int32_t mark = std::min(people.high_water, CHIMP_SLOTS);
    // Idle peasants go first, in slot order, because losing one stops no workplace. Workers are
    // considered only when this pass finds none.
    for (int32_t s = 1; s < mark; ++s) {
        const Chimp& c = people.slots[s];
        if (c.status != CHIMP_ACTIVE || c.dying != 0 || c.player != lord_no || c.type != PERSON_PEASANT) continue;
        // An idle peasant: not arriving, fighting, fading or dying.
        if (c.ai_status >= AI_SHARED_BASE || c.change_after_fade != 0) continue;
        send_away(s);
        return;
    }
    int32_t best = 0, best_priority = 0;
    for (int32_t s = 1; s < mark; ++s) {
        const Chimp& c = people.slots[s];
        if (c.status != CHIMP_ACTIVE || c.dying != 0 || c.player != lord_no) continue;
        if (c.military != 0 || c.animal != 0 || in_shared_fade_or_death(c)) continue;
        const int32_t priority = leaving_priority(c.type);
        // The comparison is strict and starts from 0: types without a priority are never chosen,
        // and among equals the lowest slot leaves, which keeps the choice repeatable.
        if (priority > best_priority) {
            best = s;
            best_priority = priority;
        }
    }
    if (best != 0) send_away(best);
}

// ---------------------------------------------------------------------------
// Taxes.

void LordsState::collect_taxes() {
    LordStatistics& stats = g_lord_statistics;
    for (int32_t k = 1; k < LORD_RECORDS; ++k) {
        LordRecord& l = lords[k];
        if (!has_keep_and_campground(l)) continue;
        const int32_t level = clamp_level(l.tax_level, TAX_LEVELS);
        const int32_t people = std::max(0, l.population);
        int32_t& gold = l.goods[GOOD_GOLD];
        // 40 people at level 0 add 5 * 40 / 2 = 100 to the payout, at level 4 they add 3 * 40 / 2
        // = 60 to the tax. Both are tenths of gold, settled only when a month begins.
        if (level < 3 && gold > 0) l.payout_accumulator += (5 - level) * people / 2;
        else if (level > 3) l.tax_accumulator += (level - 1) * people / 2;
        if (game.new_month == 0) continue;
        const int32_t taxes = std::max(0, l.tax_accumulator / 10);
        const int32_t payout = std::max(0, l.payout_accumulator / 10);
        // Taxes come in before the payout goes out, so what was just collected can help to pay it.
        // `gold_after` stops at 0, so a payout cannot leave a debt.
        gold = gold_after(gold, taxes);
        stats.tax_collected[k] = gold_after(stats.tax_collected[k], taxes);
        gold = gold_after(gold, -int64_t{payout});
        l.last_tax_income = taxes;
        l.last_payout = payout;
        l.tax_accumulator = l.payout_accumulator = 0;
        // The older value must be moved on before the new month end replaces it.
        l.gold_month_end[1] = l.gold_month_end[0];
        l.gold_month_end[0] = to_s16(gold);
        l.trade_income = 0;
    }
}

int32_t LordsState::tax_income_for_level(int32_t, int32_t level, int32_t population) const {
    if (level <= 3) return 0;
    const int32_t l = clamp_level(level, TAX_LEVELS);
    // A forecast for a month of four collections, by the same formula as `collect_taxes`. 40
    // people at level 4 give 4 * 60 / 10 = 24 gold.
    return 4 * ((l - 1) * std::max(0, population) / 2) / 10;
}

int32_t LordsState::tax_payout_for_level(int32_t lord_no, int32_t level, int32_t population) const {
    if (level >= 3) return 0;
    // Without gold nothing would be paid, so the forecast is 0, in line with `tax_term` and
    // `collect_taxes`.
    const LordRecord* l = lord(lord_no);
    if (l == nullptr || l->goods[GOOD_GOLD] <= 0) return 0;
    const int32_t step = (5 - clamp_level(level, TAX_LEVELS)) * std::max(0, population) / 2;
    return 4 * step / 10;
}

// ---------------------------------------------------------------------------

void update_crowding() { g_lords_state.update_crowding(); }
void collect_taxes() { g_lords_state.collect_taxes(); }
void set_ale_interval() { g_lords_state.set_ale_interval(); }
// Goes to the structure table, unlike its neighbours, because it scans the buildings; its results
// still land in the lord records.
void count_good_and_bad_things() { g_structure_table.count_good_and_bad_things(); }
void update_work_rate() { g_lords_state.update_work_rate(); }
void update_popularity() { g_lords_state.update_popularity(); }
void update_immigration() { g_lords_state.update_immigration(); }
void consume_food() { g_lords_state.consume_food(); }
void count_religious_buildings() { g_lords_state.count_religious_buildings(); }

}  // namespace vk
