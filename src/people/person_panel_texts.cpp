#include "people/person_panel_texts.h"

#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "missions/scenario_runtime.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_queries.h"
#include "people/work_cycles.h"
#include "platform/core/random_table.h"
#include "net/game_facts.h"
#include "world/plant_services.h"

#include <array>

namespace vk {

PersonPanelTextState g_person_panel_texts;

void PersonPanelTextState::reset() { *this = PersonPanelTextState{}; }

namespace {

constexpr int32_t LINE_PLAIN = 1;
constexpr int32_t LINE_DYING = 12;
constexpr int32_t LINE_IDLE_FIRST = 95;
constexpr int32_t LINE_FIGHTING = 115;
constexpr int32_t LINE_GHOST_FIRST = 153;

bool is_dying(const Chimp& c) {
    return c.dying != 0 || (c.ai_status >= AI_DEATH_FIRST && c.ai_status <= AI_DEATH_BURNING);
}

// The types with an activity line.
bool has_activity_line(int32_t t) {
    return (t >= PERSON_PEASANT && t <= PERSON_TANNER) || (t >= PERSON_MINER_1 && t <= PERSON_INNKEEPER) ||
           t == PERSON_TRADER || t == PERSON_TRADER_HORSE || (t >= PERSON_COW && t <= PERSON_GHOST) ||
           t == PERSON_LADY || t == PERSON_JESTER || (t >= PERSON_CHICKEN && t <= PERSON_FIRE_EATER);
}

// The good a worker's line shows: its raw material, its product while it
// delivers.
int32_t activity_good(const Chimp& c) {
    const int32_t s = c.ai_status;
    switch (c.type) {
        case PERSON_WOODCUTTER: return GOOD_WOOD;
        case PERSON_FLETCHER: return s == 7 ? GOOD_BOWS : GOOD_WOOD;
        case PERSON_HUNTER: return GOOD_MEAT;
        case PERSON_QUARRY_GRUNT:
        case PERSON_QUARRY_OX: return GOOD_STONE;
        case PERSON_PITCHMAN: return GOOD_PITCH_MARKET;
        case PERSON_FARMER_WHEAT: return GOOD_WHEAT;
        case PERSON_FARMER_HOPS: return GOOD_HOPS;
        case PERSON_FARMER_APPLES: return GOOD_APPLES;
        case PERSON_FARMER_CATTLE: return GOOD_CHEESE;
        case PERSON_MILLER: return s == 4 ? GOOD_WHEAT : (s == 8 ? GOOD_FLOUR : 0);
        case PERSON_BAKER: return s == 7 || s == 8 ? GOOD_FLOUR : GOOD_BREAD;
        case PERSON_BREWER: return s == 2 || s == 3 ? GOOD_HOPS : (s == 8 ? GOOD_ALE : 0);
        case PERSON_POLETURNER:
        case PERSON_BLACKSMITH: {
            if (s == 2 || s == 3) return c.type == PERSON_POLETURNER ? GOOD_WOOD : GOOD_IRON;
            if (s != 8) return 0;
            const Structure* w = g_structure_table.at(c.building);
            return w != nullptr && w->product >= 0 && w->product < GOOD_SLOTS ? w->product : 0;
        }
        case PERSON_ARMOURER: return s == 2 || s == 3 ? GOOD_IRON : (s == 8 ? GOOD_METAL_ARMOUR : 0);
        case PERSON_TANNER: return s == 8 ? GOOD_LEATHER_ARMOUR : 0;
        case PERSON_INNKEEPER: return GOOD_ALE;
        default: return 0;
    }
}

int32_t peasant_line(const Chimp& c) {
    if (c.ai_status == 5) return 38;
    if (c.ai_status != 8) return 29;
    switch (c.anim_sub_state) {
        case 106: return 30;
        case 107: return 31;
        case 110: return 32;
        case 111: return 33;
        case 114: return 34;
        case 115: return 35;
        case 116: return 36;
        case 117: return 37;
        default: return 29;
    }
}

int32_t woodcutter_line(int32_t s) {
    switch (s) {
        case 0: return LINE_PLAIN;
        case 1: return 107;
        case 2: return 108;
        case 3: return 109;
        case 4: return 110;
        case 5:
        case 6: return 7;
        case 7: return 2;
        case 8: return 10;
        case 9: return 5;
        case 10: return 4;
        default: return 0;
    }
}

int32_t mother_line(int32_t s) {
    if (s >= 10 && s <= 13) return 86;
    if (s == 6 || s == 9) return 85;
    if (s == 4 || s == 5) return 84;
    if (s == 3) return 83;
    if (s == 0 || s == 1) return LINE_PLAIN;
    return 87;
}

int32_t lord_of(const Chimp& c) { return c.player; }

bool no_store_of(int32_t good, const Chimp& c) {
    return g_structure_table.find_structure_holding_good(good, 1, lord_of(c)) == 0;
}

// The contest weights rotate (ration, tax, work rate) each time another
// person is shown.
void rotate_weights(std::array<int32_t, 3>& w) {
    if (w[0] == 25) w = {0, 25, 10};
    else if (w[1] == 25) w = {10, 0, 25};
    else if (w[2] == 25) w = {25, 10, 0};
}

struct Candidate {
    int32_t line = 0;
    int32_t score = -1;
};

Candidate ration_candidate(int32_t level, int32_t c) {
    switch (level) {
        case 0: return {60 + c, 10};
        case 1: return {64 + c, 20};
        case 3: return {68 + c, 20};
        default: return {};
    }
}

Candidate tax_candidate(int32_t level, int32_t c) {
    switch (level) {
        case 0: return {73 + c, 20};
        case 1: return {77 + c, 15};
        case 2: return {81 + c, 10};
        case 3: return {85 + c, 5};
        case 8: return {89 + c, 15};
        case 9: return {93 + c, 20};
        default: return {};
    }
}

Candidate work_candidate(int32_t rate, const Chimp& c, int32_t slot, int32_t r4) {
    if (rate < 60) return {18 + r4, 25};
    if (rate < 70) return {14 + r4, 20};
    if (rate < 80) return {10 + r4, 15};
    if (rate < 90) return {6 + r4, 10};
    if (rate < 100) return {2 + r4, 5};
    if (rate == 100) return {};
    if (c.last_bonus != 0 && worker_at_work_state(slot) != 0) {
        switch (c.last_bonus) {
            case 1: return {22, 10};
            case 2: return {23, 15};
            case 3: return {24, 20};
            case 4: return {25, 25};
            default: return {26, 25};
        }
    }
    if (rate < 110) return {27 + r4, 5};
    if (rate < 120) return {31 + r4, 10};
    if (rate < 130) return {35 + r4, 15};
    if (rate < 140) return {39 + r4, 20};
    return {43 + r4, 25};
}

}  // namespace

int32_t chimp_activity_line(int32_t chimp, int32_t& good) {
    good = 0;
    const Chimp* cp = chimp_at(chimp);
    if (cp == nullptr || cp->status == CHIMP_FREE) return 0;
    const Chimp& c = *cp;
    if (is_dying(c)) return LINE_DYING;
    if (c.ai_status == AI_WORK_PAUSE || is_in_pause_animation(chimp) != 0)
        return LINE_IDLE_FIRST + static_cast<int32_t>(static_cast<uint32_t>(c.random) % 4);
    if (c.ai_status == AI_FIGHTING) return LINE_FIGHTING;
    if (!has_activity_line(c.type)) return 0;
    good = activity_good(c);
    const int32_t s = c.ai_status;
    switch (c.type) {
        case PERSON_PEASANT: return peasant_line(c);
        case PERSON_WOODCUTTER: {
            const int32_t line = woodcutter_line(s);
            if (line == 0) good = 0;
            return line;
        }
        case PERSON_FLETCHER:
            if (s == 8) return no_store_of(GOOD_WOOD, c) ? LINE_PLAIN : 4;
            if (s == 7) return 10;
            return LINE_PLAIN;
        case PERSON_HUNTER:
            if (s == 9 || s == 10) {
                const Chimp* deer = chimp_at(c.hunt_target);
                if (deer == nullptr || deer->animal == 0) return LINE_FIGHTING;
                return s == 9 ? 112 : 113;
            }
            return LINE_PLAIN;
        case PERSON_GHOST: return LINE_GHOST_FIRST + (g_game_facts.panel_open_count & 3);
        case PERSON_CHICKEN: return s == 2 ? 76 : 75;
        case PERSON_MOTHER: return mother_line(s);
        default: return LINE_PLAIN;
    }
}

int32_t chimp_portrait(int32_t type) {
    switch (type) {
        case PERSON_BURNING_MAN: return 119;
        case PERSON_WOODCUTTER: return 19;
        case PERSON_FLETCHER: return 20;
        case PERSON_TUNNELER: return 106;
        case PERSON_HUNTER: return 89;
        case PERSON_QUARRY_OX: return 21;
        case PERSON_PITCHMAN: return 73;
        case PERSON_FARMER_WHEAT:
        case PERSON_FARMER_HOPS:
        case PERSON_FARMER_APPLES:
        case PERSON_FARMER_CATTLE: return 33;
        case PERSON_MILLER: return 37;
        case PERSON_BAKER: return 36;
        case PERSON_BREWER: return 53;
        case PERSON_POLETURNER: return 74;
        case PERSON_BLACKSMITH: return 59;
        case PERSON_ARMOURER: return 102;
        case PERSON_TANNER: return 75;
        case PERSON_MINER_1:
        case PERSON_MINER_2: return 61;
        case PERSON_PRIEST: return 96;
        case PERSON_HEALER: return 133;
        case PERSON_DRUNKARD: return 81;
        case PERSON_TRADER: return 78;
        case PERSON_TRADER_HORSE: return 77;
        case PERSON_COW: return 63;
        case PERSON_DOG: return 95;
        case PERSON_LORD: return 100;
        case PERSON_LADY: return 99;
        case PERSON_JESTER: return 101;
        case PERSON_CHICKEN: return 126;
        case PERSON_MOTHER: return 127;
        case PERSON_CHILD: return 128;
        case PERSON_JUGGLER: return 131;
        case PERSON_FIRE_EATER: return 132;
        case PERSON_BURNING_ANIMAL_BIG: return 185;
        case PERSON_BURNING_ANIMAL_SMALL: return 186;
        default: return 17;
    }
}

int32_t local_player_has_healer() {
    const int32_t lord = g_net_session.local_slot;
    for (int32_t k = 1; k < CHIMP_SLOTS; ++k) {
        const Chimp& c = g_chimp_manager.slots[k];
        if (c.status != CHIMP_FREE && c.type == PERSON_HEALER && c.player == lord) return 1;
    }
    return 0;
}

int32_t worker_at_work_state(int32_t chimp) {
    const Chimp* c = chimp_at(chimp);
    if (c == nullptr) return 0;
    int32_t working = -1;
    switch (c->type) {
        case PERSON_WOODCUTTER:
        case PERSON_FARMER_HOPS:
        case PERSON_MILLER:
        case PERSON_BREWER:
        case PERSON_POLETURNER:
        case PERSON_BLACKSMITH:
        case PERSON_ARMOURER:
        case PERSON_TANNER: working = 8; break;
        case PERSON_FLETCHER:
        case PERSON_FARMER_APPLES: working = 7; break;
        case PERSON_HUNTER:
        case PERSON_FARMER_CATTLE: working = 5; break;
        case PERSON_QUARRY_GRUNT:
        case PERSON_PITCHMAN: working = 3; break;
        case PERSON_QUARRY_OX: working = 1; break;
        case PERSON_FARMER_WHEAT: working = 10; break;
        case PERSON_BAKER: working = 6; break;
        case PERSON_MINER_2: working = 4; break;
        default: return 0;
    }
    return c->ai_status == working ? 1 : 0;
}

int32_t job_thought(int32_t chimp) {
    const Chimp* cp = chimp_at(chimp);
    if (cp == nullptr || cp->status == CHIMP_FREE || is_dying(*cp)) return 0;
    const Chimp& c = *cp;
    const int32_t s = c.ai_status;
    switch (c.type) {
        case PERSON_WOODCUTTER:
            if (s == 7) return 47;
            if (s == 10 && woodcutter_find_tree(lord_of(c), c.tile_x, c.tile_y) == 0) return 50;
            return 0;
        case PERSON_FLETCHER:
            if (s == 6) return 49;
            if (s == 8 && no_store_of(GOOD_WOOD, c)) return 51;
            return 0;
        case PERSON_HUNTER:
            if (s == 4) return 48;
            if (s == 7 && find_deer_to_hunt(chimp) == 0) return 52;
            return 0;
        case PERSON_QUARRY_GRUNT:
        case PERSON_PITCHMAN: return s == 2 ? 47 : 0;
        case PERSON_FARMER_WHEAT: return s == 9 ? 47 : 0;
        case PERSON_FARMER_HOPS: return s == 7 ? 47 : 0;
        case PERSON_FARMER_APPLES: return s == 6 ? 48 : 0;
        case PERSON_FARMER_CATTLE: return s == 4 ? 48 : 0;
        case PERSON_MILLER:
            if (s == 1 && no_store_of(GOOD_WHEAT, c)) return 53;
            return s == 7 ? 47 : 0;
        case PERSON_BAKER:
            if ((s == 0 || s == 1) &&
                g_structure_table.structure_stock_of_good(c.building, c.building_serial, GOOD_FLOUR) == 0)
                return 54;
            return s == 5 ? 48 : 0;
        case PERSON_BREWER:
            if (s == 1 && no_store_of(GOOD_HOPS, c)) return 55;
            return s == 7 ? 47 : 0;
        case PERSON_POLETURNER:
            if (s == 1 && no_store_of(GOOD_WOOD, c)) return 51;
            return s == 7 ? 49 : 0;
        case PERSON_BLACKSMITH:
        case PERSON_ARMOURER:
            if ((s == 1 || s == 9) && no_store_of(GOOD_IRON, c)) return 56;
            return s == 7 ? 49 : 0;
        case PERSON_TANNER:
            if (s == 1 && nearest_idle_cow(lord_of(c), c.tile_x, c.tile_y) == 0) return 57;
            return s == 7 ? 49 : 0;
        case PERSON_MINER_2: return s == 3 ? 47 : 0;
        case PERSON_INNKEEPER: return s == 1 && no_store_of(GOOD_ALE, c) ? 58 : 0;
        default: return 0;
    }
}

namespace {

// The scenario events a person thinks of (trigger actions: the fair, the
// calamities, the marriage and the jester), each thought once it is 40 old.
constexpr int32_t EVENT_THOUGHT_KINDS[] = {5, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22};
constexpr int32_t EVENT_THOUGHT_AGE = 40;
constexpr int32_t EVENT_REPEATS_KEPT = 2;  // the third mention in a row is the last

int32_t event_line(int32_t kind, int32_t c, int32_t b) {
    switch (kind) {
        case 5: return 116 + c;
        case 11: return local_player_has_healer() != 0 ? 104 : 103;
        case 12: return 121;
        case 13: return 122;
        case 14: return 124;
        case 15: return 120;
        case 16: return 108 + b;
        case 17: return 106 + b;
        case 18: return 105;
        case 19: return 123;
        case 21: return 110 + c;
        case 22: return 114 + b;
        default: return 0;
    }
}

// The youngest event of at least 40 (the lower kind on a tie), 0 none.
int32_t scenario_event_thought(PersonPanelTextState& st, int32_t c, int32_t b) {
    int32_t kind = -1, youngest = 0;
    for (const int32_t k : EVENT_THOUGHT_KINDS) {
        const int32_t age = recent_action_age[k];
        int32_t& forgotten = st.forgotten_age[static_cast<size_t>(k)];
        // A forgotten occurrence ages on; the event happening again starts
        // younger than it was forgotten, and ends the forgetting.
        if (forgotten != 0 && (age == 0 || age < forgotten)) forgotten = 0;
        if (forgotten != 0 || age < EVENT_THOUGHT_AGE) continue;
        if (kind < 0 || age < youngest) {
            kind = k;
            youngest = age;
        }
    }
    if (kind < 0) return 0;
    if (kind == st.event_kind) {
        if (++st.event_repeats >= EVENT_REPEATS_KEPT) st.forgotten_age[static_cast<size_t>(kind)] = youngest;
    } else {
        st.event_kind = kind;
        st.event_repeats = 0;
    }
    return event_line(kind, c, b);
}

}  // namespace

int32_t chimp_thought(int32_t chimp) {
    const Chimp* cp = chimp_at(chimp);
    if (cp == nullptr || cp->status == CHIMP_FREE) return 0;
    const Chimp& c = *cp;
    if (const int32_t job = job_thought(chimp); job != 0) return job;
    PersonPanelTextState& st = g_person_panel_texts;
    if (chimp != st.last_shown) {
        st.last_shown = chimp;
        rotate_weights(st.weights);
    }
    const LordRecord* lord = g_lords_state.lord(g_net_session.local_slot);
    if (lord == nullptr) return LINE_PLAIN;
    const int32_t r4 = static_cast<int32_t>(static_cast<uint32_t>(c.random) % 4);
    if (const int32_t event = scenario_event_thought(st, r4, c.random & 1); event != 0) return event;
    Candidate best;
    int32_t offered = 0;
    int32_t last_line = 0;
    auto offer = [&](const Candidate& k) {
        if (k.score < 0) return;
        ++offered;
        last_line = k.line;
        if (k.score > best.score) best = k;
    };
    if (lord->enemy_troops >= 10 && g_game_facts.game_mode != 3) {
        offer({98 + r4, st.war_count < 2 ? 80 : 20});
        ++st.war_count;
        ++offered;  // a war thought never stands alone
    } else {
        st.war_count = 0;
    }
    Candidate k = ration_candidate(lord->ration_level, r4);
    if (k.score >= 0) k.score += st.weights[0];
    offer(k);
    k = tax_candidate(lord->tax_level, r4);
    if (k.score >= 0) k.score += st.weights[1];
    offer(k);
    k = work_candidate(lord->work_rate, c, chimp, r4);
    if (k.score >= 0) k.score += st.weights[2];
    offer(k);
    if (last_line != 0 && last_line < 98) st.war_count = 0;
    if (best.score < 0) return LINE_PLAIN;
    if (offered == 1 && g_random_table.value_b % 3 == 0) return LINE_PLAIN;
    return best.line;
}

int32_t pick_chatting_pair(int32_t lord, int32_t& man, int32_t& woman) {
    man = woman = 0;
    PersonPanelTextState& st = g_person_panel_texts;
    std::array<int16_t, PersonPanelTextState::GROUP_LIMIT> men{}, women{};
    int32_t men_count = 0, women_count = 0;
    for (int32_t k = 1; k < CHIMP_SLOTS; ++k) {
        const Chimp& c = g_chimp_manager.slots[k];
        if (c.status == CHIMP_FREE || c.player != lord) continue;
        const int32_t t = c.type;
        const bool is_man = (t >= PERSON_WOODCUTTER && t <= PERSON_QUARRY_GRUNT) ||
                            (t >= PERSON_PITCHMAN && t <= PERSON_BAKER) ||
                            (t >= PERSON_POLETURNER && t <= PERSON_ARMOURER) ||
                            (t >= PERSON_MINER_1 && t <= PERSON_INNKEEPER) || t == PERSON_TRADER || t == PERSON_JESTER;
        const bool is_woman = t == PERSON_BREWER || t == PERSON_TANNER || t == PERSON_MOTHER;
        if (is_man && k != st.last_pair[0] && men_count < PersonPanelTextState::GROUP_LIMIT)
            men[static_cast<size_t>(men_count++)] = static_cast<int16_t>(k);
        if (is_woman && k != st.last_pair[1] && women_count < PersonPanelTextState::GROUP_LIMIT)
            women[static_cast<size_t>(women_count++)] = static_cast<int16_t>(k);
    }
    if (men_count == 0 || women_count == 0) return 0;
    // The page draws the couple on one machine only: from the presentation
    // draws, so the lock-step random table is left alone.
    const int32_t m = men[static_cast<size_t>(g_presentation_random.below(men_count))];
    const int32_t w = women[static_cast<size_t>(g_presentation_random.below(women_count))];
    for (const auto& p : st.earlier_pairs)
        if (p[0] == m && p[1] == w) return 0;
    st.last_pair = {m, w};
    for (size_t k = st.earlier_pairs.size() - 1; k > 0; --k) st.earlier_pairs[k] = st.earlier_pairs[k - 1];
    st.earlier_pairs[0] = {m, w};
    man = m;
    woman = w;
    return 1;
}

}  // namespace vk
