#include "missions/availability.h"

#include "missions/scenario.h"
#include "net/game_facts.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vk {

const int32_t AVAILABILITY_GROUP_TABLE[AVAILABILITY_GROUP_ROWS + 1][AVAILABILITY_ROW_VALUES] = {
    {32, 60, -49},
    {33, 61, -49},
    {34, 62, -49},
    {35, 63, -49},
    {36, 64, -49},  // keeps
    {21, 110, -11},
    {22, 111, -11},
    {23, 112, -11},
    {24, 113, -11},
    {25, 114, -11},    // towers
    {12, 25, 26, 27},  // stone walls and stairs
    {15, 46},          // wooden wall
    {10, 86},          // barracks
    {9, 87},
    {8, 81},                             // armoury
    {27, 140, 141, 142, 143, -17, -12},  // wooden gate
    {29, 102, -12},
    {91, 101, -12},
    {31, 106, 107, -12},  // moat
    {30, 105, -12},       // drawbridge
    {16, 148, -12},       // brazier
    {17, 98, -12},        // killing pit
    {204, 99, -12},       // pitch ditch
    {279, 312, -12},      // dog cage
    {11, 65, -14},        // stables
    {66, 88, -14},        // engineers' guild
    {67, 89, -14},        // tunnellers' guild
    {139, 180, -14},      // oil smelter
    {47, 330},            // well
    {134, 190},
    {135, 191},
    {136, 192},
    {137, 193},
    {138, 194},  // siege engines
    {133, 210, -14},
    {197, 211, -14},
    {45, 52},      // stockpile
    {41, 56, 55},  // quarry, ox tether
    {43, 90},      // iron mine
    {44, 91},      // pitch digger
    {49, 77},      // trading post
    {51, 83},      // blacksmith
    {52, 84},      // armourer
    {53, 85},      // tanner
    {54, 50},      // fletcher
    {55, 82},      // pole turner
    {62, 78},      // hunter's hut
    {58, 70},      // wheat farm
    {59, 72},      // apple farm
    {60, 71},      // hops farm
    {61, 73},      // cattle farm
    {46, 80},      // granary
    {48, 74},      // mill
    {56, 75},      // bakery
    {57, 76},      // brewery
    {64, 92},      // inn
    {42, 51},      // woodcutter
    {39, 54},
    {65, 93},  // healer
    {101, 95},
    {102, 96},
    {103, 97},                                          // churches
    {93, 120, 122, 123, 121, 160, 166, 169, 175, -15},  // decorations
    {125, 177, 176, -33},                               // punishments
    {-1},
};

namespace {

constexpr int32_t KEEP_PAGE = 49;  // the keep rows' page: past the page flags
constexpr int32_t ALWAYS_OPEN_PAGES[] = {10, 20, 25, 28, 30, 40};

// Military campaign: the siege engines open up with the missions.
int32_t campaign_engine_mission(int32_t code) {
    switch (code) {
        case 190:
        case 194: return 13;
        case 193: return 15;
        case 192: return 18;
        case 191: return 21;
        default: return 0;
    }
}

// The trigger layout of files of version 153 and older: 20 condition
// flags (int32) from offset 28, then 20 condition records of four bytes
// from offset 108.
constexpr int32_t OLD_CONDITION_FLAGS = 28;
constexpr int32_t OLD_CONDITION_RECORDS = 108;
constexpr int32_t OLD_CONDITION_SLOTS = 20;

int32_t events_in_use(const Scenario& s) { return std::clamp(s.event_count, 0, SCENARIO_EVENTS); }

}  // namespace

void scenario_reset_availability(Scenario& s) {
    std::fill(std::begin(s.building_allowed), std::end(s.building_allowed), int16_t{1});
    for (int32_t p = 0; p < SCENARIO_ITEM_SWITCHES; ++p) s.item_allowed[p] = p < 10 ? 1 : 0;
    int32_t row = 0;
    for (; row < AVAILABILITY_GROUP_ROWS && AVAILABILITY_GROUP_TABLE[row][0] != -1; ++row) {
        const int16_t on = row < SCENARIO_GROUP_SWITCHES && s.group_switches[row] != 0 ? 1 : 0;
        for (int32_t k = 1; k < AVAILABILITY_ROW_VALUES && AVAILABILITY_GROUP_TABLE[row][k] != 0; ++k) {
            const int32_t v = AVAILABILITY_GROUP_TABLE[row][k];
            if (v > 0) {
                if (v < SCENARIO_BUILDING_SWITCHES) s.building_allowed[v] = on;
            } else if (on) {
                const int32_t page = -v;
                // The keep rows' page lies past the page flags: a keep row
                // that is on switches the first feature on instead.
                if (page == KEEP_PAGE) s.feature_switches[0] = 1;
                else if (page < SCENARIO_ITEM_SWITCHES) s.item_allowed[page] = 1;
            }
        }
    }
    for (int32_t page : ALWAYS_OPEN_PAGES) s.item_allowed[page] = 1;
    s.group_count = row;
}

void scenario_reset_availability() { scenario_reset_availability(g_scenario); }

int32_t may_build(const Scenario& s, int32_t code) {
    switch (g_game_facts.game_mode) {
        case GAME_MODE_MILITARY: {
            const int32_t needed = campaign_engine_mission(code);
            return needed == 0 || g_game_facts.mission >= needed ? 1 : 0;
        }
        case GAME_MODE_MAP_EDITOR:
            if (g_game_facts.editor_scenario_map != 0 && code >= 60 && code <= 64) return code == 62 ? 1 : 0;
            return 1;
        case GAME_MODE_CUSTOM:
        case GAME_MODE_TUTORIAL:
            return code >= 0 && code < SCENARIO_BUILDING_SWITCHES && s.building_allowed[code] != 0 ? 1 : 0;
        case GAME_MODE_MULTIPLAYER: return code == 78 ? 0 : 1;
        default: return 1;
    }
}

int32_t may_build(int32_t code) { return may_build(g_scenario, code); }

int32_t may_use_item(const Scenario& s, int32_t page) {
    const int32_t m = g_game_facts.game_mode;
    if ((m == GAME_MODE_CUSTOM || m == GAME_MODE_TUTORIAL) && g_game_facts.game_screen_shown != 0)
        return page >= 0 && page < SCENARIO_ITEM_SWITCHES && s.item_allowed[page] != 0 ? 1 : 0;
    return 1;
}

int32_t may_use_item(int32_t page) { return may_use_item(g_scenario, page); }

void scenario_upgrade_repeat_months(Scenario& s) {
    for (int32_t i = 0; i < events_in_use(s); ++i) {
        ScenarioEvent& e = s.events[i];
        if (e.kind != EVENT_INVASION) continue;
        if (e.invasion.repeat_months != 0) e.invasion.repeat_months *= 12;
    }
    std::fill(std::begin(s.panel_options), std::end(s.panel_options), int16_t{1});
    std::fill(std::begin(s.feature_switches), std::end(s.feature_switches), int16_t{1});
}

void scenario_upgrade_trigger_layout(ScenarioEvent& e) {
    uint8_t old[sizeof(ScenarioEvent)];
    std::memcpy(old, &e, sizeof old);
    for (TriggerCondition& c : e.trigger.conditions) c = TriggerCondition{};
    for (int32_t k = 0; k < OLD_CONDITION_SLOTS; ++k) {
        const uint8_t* record = old + OLD_CONDITION_RECORDS + k * 4;
        TriggerCondition& c = e.trigger.conditions[k];
        std::memcpy(&c.amount, record, sizeof c.amount);
        c.parameter = record[2];
        c.on = old[OLD_CONDITION_FLAGS + k * 4];  // the flag's low byte
    }
}

void scenario_upgrade_conditions(Scenario& s) {
    for (int32_t i = 0; i < events_in_use(s); ++i)
        if (s.events[i].kind == EVENT_TRIGGER) scenario_upgrade_trigger_layout(s.events[i]);
    scenario_upgrade_date_condition(s);
}

void scenario_upgrade_date_condition(Scenario& s) {
    for (int32_t i = 0; i < events_in_use(s); ++i) {
        ScenarioEvent& e = s.events[i];
        if (e.kind != EVENT_TRIGGER || e.trigger.conditions[TRIGGER_COND_DATE].on == 0) continue;
        for (int32_t k = 1; k < TRIGGER_CONDITIONS; ++k) {
            if (e.trigger.conditions[k].on != 0) {
                e.trigger.conditions[TRIGGER_COND_DATE].on = 0;
                break;
            }
        }
    }
}

void scenario_apply_upgrades(Scenario& s, int32_t v) {
    if (v >= 154) scenario_upgrade_date_condition(s);
    if (v == SCENARIO_CURRENT_VERSION) return;
    if (v <= 152) scenario_upgrade_repeat_months(s);
    if (v <= 153) scenario_upgrade_conditions(s);
}

}  // namespace vk
