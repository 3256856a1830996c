#include "missions/mission_start.h"

#include "buildings/building_types.h"
#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "military/selection.h"
#include "military/sync_selection.h"
#include "military/herds.h"
#include "military/troop_waves.h"
#include "missions/availability.h"
#include "missions/message_queue.h"
#include "missions/scenario.h"
#include "missions/scores.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/files/file_paths.h"
#include "platform/host_interface.h"
#include "net/state_list.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sound/music_director.h"
#include "net/game_facts.h"
#include "world/pitch_ditches.h"
#include "military/siege_ai.h"
#include "world/tile_searches.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <strings.h>

namespace vk {

int32_t level_choice = 1;
int32_t army_purchase_map = 0;
int32_t& start_tunnellers = g_lords_state.game.start_tunnellers;

namespace {

// Missions whose map is "missionN.map": 1-21 and 23-39.
bool mission_has_map(int32_t mission) { return mission >= 1 && mission <= 39 && mission != 22; }

char g_mission_file[32];

// The prelude: mission 6 is first played on "mission0.map".
const char* mission_file_to_start(int32_t mission) {
    if (mission == 6 && g_game_facts.mission_script_flag == 0) return "mission0.map";
    return mission_map_file(mission);
}

// The resets of a new map, run by the reader only once the file has passed
// every check (so a refused file leaves the running game as it was).
bool g_start_resets_armed = false;

void start_resets_before_commit(int32_t, int32_t) {
    if (!g_start_resets_armed) return;
    g_start_resets_armed = false;
    g_lords_state.reset_teams();
    g_world_map.reset_world_for_new_map();
    // A file without scenario chunks starts from a new scenario's values.
    scenario_clear();
}

void install_start_step() {
    static bool installed = false;
    if (!installed) installed = g_save_file_reader.add_before_commit_step(start_resets_before_commit);
}

struct SignpostSpot {
    const char* file;
    int32_t x, y;
};

// The built-in free-build maps get their signposts when the file has none.
constexpr SignpostSpot BUILTIN_SIGNPOSTS[] = {
    {"Fernhaven.map", 187, 34},          {"Fernhaven.map", 303, 120},       {"Fernhaven.map", 141, 324},
    {"Grasslands.map", 91, 149},         {"Waterfall Valley.map", 186, 90}, {"Fork in the River.map", 171, 106},
    {"Fork in the River.map", 306, 188},
};
constexpr int32_t SIGNPOST_VARIANT = 15;

void place_builtin_signposts(const char* file) {
    LordsState& lords = g_lords_state;
    lords.collect_signposts();
    if (lords.any_entry_signpost()) return;
    for (const SignpostSpot& spot : BUILTIN_SIGNPOSTS)
        if (strcasecmp(spot.file, file) == 0)
            place_building(0, spot.x, spot.y, BUILD_CODE_SIGNPOST, 2, SIGNPOST_VARIANT);
}

bool is_big_engine(int32_t type) {
    return type == PERSON_CATAPULT || type == PERSON_TREBUCHET || type == PERSON_SIEGE_TOWER ||
           type == PERSON_BATTERING_RAM;
}

bool counts_as_troop(const Chimp& p, int32_t lord, TroopPointsFn points) {
    return p.status == CHIMP_ACTIVE && p.player == lord && p.dying == 0 && points(p.type) > 0;
}

// The lord's persons of the type still in the table.
int32_t live_of_type(int32_t lord, int32_t type) {
    const ChimpManager& people = g_chimp_manager;
    int32_t n = 0;
    for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
        const Chimp& p = people.slots[c];
        if (p.status == CHIMP_ACTIVE && p.player == lord && p.dying == 0 && p.type == type) ++n;
    }
    return n;
}

// The extra wave groups of level 0: group kind, person type, persons a
// group, groups.
struct LevelWaves {
    int32_t mission, group_kind, type, persons, groups;
};
constexpr LevelWaves LEVEL_0_WAVES[] = {
    {15, 9, PERSON_MACEMAN, 10, 3},
    {18, 5, PERSON_SPEARMAN, 10, 8},
    {21, 8, PERSON_SWORDSMAN, 5, 3},
};

}  // namespace

int32_t player_troop_points(int32_t lord, TroopPointsFn points) {
    const ChimpManager& people = g_chimp_manager;
    int32_t total = 0;
    for (int32_t c = 1; c < CHIMP_SLOTS; ++c)
        if (counts_as_troop(people.slots[c], lord, points)) total += points(people.slots[c].type);
    return total;
}

void thin_player_troops(int32_t lord, int32_t step, int32_t amount, bool keep_last_engines, TroopPointsFn points) {
    ChimpManager& people = g_chimp_manager;
    int32_t counter = 0;
    for (int32_t pass = 0; pass < 3 && amount > 0; ++pass)
        for (int32_t c = 1; c < CHIMP_SLOTS && amount > 0; ++c) {
            const Chimp& p = people.slots[c];
            if (!counts_as_troop(p, lord, points)) continue;
            if (++counter < step) continue;
            counter = 0;
            if (keep_last_engines && is_big_engine(p.type) && live_of_type(lord, p.type) <= 1) continue;
            amount -= points(p.type);
            people.delete_chimp(c);
        }
}

void apply_mission_level_adjustments(int32_t mission, int32_t level, TroopPointsFn points) {
    const int32_t lord = g_net_session.local_slot;
    const LevelWaves* waves = nullptr;
    for (const LevelWaves& w : LEVEL_0_WAVES)
        if (w.mission == mission) waves = &w;
    if (waves == nullptr) return;
    if (level == 0) {
        // One group at each of the first points of slot 0, numbered from 1.
        const SpacedPointTables& p = g_spaced_points;
        for (int32_t n = 0; n < waves->groups && n < SPACED_LORD_POINTS; ++n)
            spawn_ai_wave_group(n + 1, waves->group_kind, p.lord_points[0][n].x, p.lord_points[0][n].y, lord,
                                waves->type, waves->persons);
    } else if (level == 2 || level == 3) {
        const int32_t total = player_troop_points(lord, points);
        const int32_t amount = level == 2 ? total - 2 * total / 3 : total - total / 2;
        thin_player_troops(lord, level == 2 ? 3 : 2, amount, true, points);
    }
}

void derive_feature_flags(const int32_t words[7], int32_t flags[9]) {
    for (int32_t k = 0; k < 9; ++k) flags[k] = 0;
    if (words[0]) flags[0] = 1;
    if (words[1]) flags[1] = flags[6] = 1;
    if (words[2]) flags[2] = 1;
    if (words[3]) flags[3] = flags[7] = 1;
    if (words[4]) flags[4] = flags[6] = 1;
    if (words[5]) flags[5] = flags[7] = 1;
    if (words[6]) flags[5] = flags[7] = flags[8] = 1;
}

void mission_feature_rows(int32_t mission, int32_t words[7], int32_t flags[9]) {
    for (int32_t k = 0; k < 7; ++k) words[k] = 0;
    auto set = [&](std::initializer_list<int32_t> list) {
        for (int32_t k : list) words[k] = 1;
    };
    switch (mission) {
        case 3:
        case 4:
        case 5:
        case 6:
        case 34:
        case 33:
        case 37: set({0}); break;
        case 7:
        case 8:
        case 9:
        case 10:
        case 35:
        case 39: set({0, 2}); break;
        case 29: set({0, 2, 4}); break;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 36: set({0, 1, 2, 4}); break;
        case 17:
        case 18: set({0, 1, 2, 3, 4}); break;
        case 19: set({0, 1, 2, 3, 4, 5}); break;
        default:
            if (mission >= 20 && mission <= 28) set({0, 1, 2, 3, 4, 5, 6});
            break;
    }
    derive_feature_flags(words, flags);
    // Missions 33 and 37 turn on the first word without its flag.
    if (mission == 33 || mission == 37) flags[0] = 0;
}

const char* mission_map_file(int32_t mission) {
    if (!mission_has_map(mission)) return nullptr;
    std::snprintf(g_mission_file, sizeof g_mission_file, "mission%d.map", mission);
    return g_mission_file;
}

int32_t mission_exists(int32_t mission) { return mission_has_map(mission) ? 1 : 0; }

int32_t mission_start(int32_t mission) {
    const char* file = mission_file_to_start(mission);
    return file ? scenario_start_map(file) : SAVE_ERR_OPEN;
}

int32_t mission_preload(int32_t mission) {
    const char* file = mission_file_to_start(mission);
    return file ? scenario_load_briefing_chunks(file) : SAVE_ERR_OPEN;
}

int32_t scenario_load_briefing_chunks(const char* file) {
    if (!g_file_paths.make_data_path(FOLDER_MAPS, file)) return SAVE_ERR_OPEN;
    // A refused chunk leaves the scenario as it was: the chunks read before
    // it are put back.
    struct BriefingChunks {
        int32_t event_count;
        ScenarioEvent events[SCENARIO_EVENTS];
        int32_t condition_status[SCENARIO_EVENTS][TRIGGER_CONDITIONS];
        int32_t start_year;
        int32_t start_month;
    };
    static BriefingChunks kept;
    Scenario& sc = g_scenario;
    kept.event_count = sc.event_count;
    std::memcpy(static_cast<void*>(kept.events), sc.events, sizeof kept.events);
    std::memcpy(kept.condition_status, sc.condition_status, sizeof kept.condition_status);
    kept.start_year = sc.start_year;
    kept.start_month = sc.start_month;
    auto put_back = [&] {
        sc.event_count = kept.event_count;
        std::memcpy(static_cast<void*>(sc.events), kept.events, sizeof kept.events);
        std::memcpy(sc.condition_status, kept.condition_status, sizeof kept.condition_status);
        sc.start_year = kept.start_year;
        sc.start_month = kept.start_month;
    };
    // The count first: the events' check reads the count of the same file.
    int32_t total = 0;
    for (uint16_t id : {uint16_t{1062}, uint16_t{1063}, uint16_t{1064}, uint16_t{1056}, uint16_t{1057}}) {
        const int32_t r = g_save_file_reader.load_save_chunk(g_save_chunk_table, id);
        if (r < 0) {
            put_back();
            return r;
        }
        total += r;
    }
    scenario_apply_upgrades(g_scenario, g_save_file_reader.loaded_version);
    // A file whose count has no events to go with it (the events' chunk
    // missing) would leave the running events under the new count.
    for (int32_t i = 0; i < sc.event_count; ++i) {
        if (scenario_event_valid(sc.events[i], true)) continue;
        std::fprintf(stderr, "%s: refused: its event count holds no valid event %d\n", file, i);
        put_back();
        return SAVE_ERR_CHUNK_INVALID;
    }
    return total;
}

namespace {
// The whole file is read and checked: the map's in the maps folder, or
// bytes already read (a map file named outside the data folder).
struct MapSource {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
};
int32_t start_map_from(const char* file, const MapSource& source);
}  // namespace

int32_t scenario_start_map(const char* file) { return start_map_from(file, MapSource{}); }

int32_t scenario_start_map_bytes(const char* file, const uint8_t* bytes, size_t size) {
    if (bytes == nullptr) {
        std::fprintf(stderr, "%s: refused (no data)\n", file ? file : "(none)");
        return SAVE_ERR_OPEN;
    }
    return start_map_from(file, MapSource{bytes, size});
}

namespace {
int32_t start_map_from(const char* file, const MapSource& source) {
    NetSession& net = g_net_session;
    GameBlock& game = g_lords_state.game;
    Scenario& sc = g_scenario;

    // 1. What the load must not change.
    int32_t flags[SCENARIO_PANEL_OPTIONS];
    std::memcpy(flags, panel_option_flags, sizeof flags);
    const int32_t script_flag = g_game_facts.mission_script_flag;
    const int16_t lady = game.lady_switch, jester = game.jester_switch;
    // The hints the player opened on the briefing before pressing Start.
    uint8_t hints[sizeof game.hints_revealed];
    std::memcpy(hints, game.hints_revealed, sizeof hints);
    const int32_t mission = g_game_facts.mission, level = level_choice, local_slot = net.local_slot,
                  mode = g_game_facts.game_mode;

    // 2. The whole file is read and checked; only then are the teams and the
    // world reset (before the chunks replace the tables).
    if (file == nullptr || (source.bytes == nullptr && !g_file_paths.make_data_path(FOLDER_MAPS, file))) {
        std::fprintf(stderr, "%s: refused (no such map name)\n", file ? file : "(none)");
        return SAVE_ERR_OPEN;
    }
    install_start_step();
    g_start_resets_armed = true;
    const int32_t r = source.bytes != nullptr
                          ? g_save_file_reader.load_saved_game_from(source.bytes, source.size, g_save_chunk_table)
                          : g_save_file_reader.load_saved_game(g_save_chunk_table);
    g_start_resets_armed = false;
    if (r != SAVE_OK) {
        std::fprintf(stderr, "%s: refused (saved-data error %d)\n", file, r);
        return r;
    }
    reset_music_state();
    // Any map started here is not the castle builder's.
    mission22_from_editor = 0;
    reset_battle_news(host() != nullptr ? static_cast<int32_t>(host()->millis()) : 0);
    // The header's scenario type and bought-army flag of the map in play.
    const SaveHeaderValues& header = g_save_file_reader.game;
    scenario_type = header.scenario_type <= 3 ? static_cast<int32_t>(header.scenario_type) : 0;
    army_purchase_map = header.settings_word != 0 ? 1 : 0;
    start_tunnellers = g_scenario.starting_siege[5];

    // 3. The values kept across the load; a single-player game.
    std::memcpy(panel_option_flags, flags, sizeof flags);
    g_game_facts.mission_script_flag = script_flag;
    game.lady_switch = lady;
    game.jester_switch = jester;
    std::memcpy(game.hints_revealed, hints, sizeof hints);
    g_game_facts.mission = mission;
    level_choice = level;
    game.level_played = static_cast<int16_t>(std::clamp(level, 0, 3) + 1);
    net.local_slot = local_slot;
    g_game_facts.game_mode = mode;
    for (int32_t& id : net.slot_dpid) id = -1;
    net.slot_dpid[local_slot] = 1;
    time_frozen = 0;
    outcome_popup_state = 0;
    std::snprintf(sc.map_name, sizeof sc.map_name, "%s", file);

    // 4.
    if (mode == GAME_MODE_MILITARY && mission == 15) unflag_pitch_ditches();

    // 5. The calendar starts at the scenario's date.
    std::memset(sc.condition_status, 0, sizeof sc.condition_status);
    g_lords_state.set_cycle_counters(sc.start_month, sc.start_year);

    // 6. Starting values. The market's own pitch (good 8) is started as pitch.
    std::memcpy(game.start_goods, sc.starting_goods, sizeof game.start_goods);
    game.start_goods[GOOD_PITCH] = sc.starting_goods[GOOD_PITCH_MARKET];
    game.start_goods[GOOD_PITCH_MARKET] = 0;
    std::memcpy(game.start_army, sc.starting_troops, sizeof game.start_army);
    game.start_popularity = sc.start_popularity * 10;

    // 7. The military campaign's own adjustments: mission 6's bows and the
    // level's troops of missions 15, 18 and 21.
    if (mode == GAME_MODE_MILITARY && mission == 6) game.start_goods[GOOD_BOWS] = 8;
    if (mode == GAME_MODE_MILITARY) apply_mission_level_adjustments(mission, level, troop_points_of_type);

    // 8. No countdown; the deer of the map are counted.
    sc.countdown_left = 0;
    sc.countdown_running = 0;
    count_deer();

    // 9. The built-in free-build maps' signposts.
    if (mode == GAME_MODE_CUSTOM && scenario_type == 3) place_builtin_signposts(file);

    // 10.
    g_world_map.rebuild_world_after_load(SAVE_OWN_VERSION);
    g_lords_state.reset_lords_state();
    g_game_facts.mission_script_flag = script_flag;
    g_chimp_manager.watched_chimp = 0;
    deselect_all_chimps();
    clear_all_sync_selections();

    // 11. The feature rows of the mission (a custom launch sets its own
    // afterwards) and the market.
    mission_feature_rows(mission >= 0 && mission < 40 ? mission : 0, game.map_option_flags, game.derived_flags);
    // The start troops come in waves from now on.
    g_troop_waves.countdown = 0;
    // The siege planner starts anew; mission 3's placed army is force 1.
    siege_ai_reset();
    if (mode == GAME_MODE_MILITARY && mission == 3) {
        siege_ai_reset_force(1, 0);
        siege_force_adopt_group(1);
    }
    scenario_apply_start_values();

    // 13.
    reset_exclusion_radius();
    message_queue_clear();
    return SAVE_OK;
}
}  // namespace

namespace {
// The counters' place in the block's carried bytes from offset 2580.
constexpr size_t TRADE_COUNTERS_AT = 2580;
constexpr size_t TRADE_COUNTER_BYTES = 25 * sizeof(int32_t);
static_assert(offsetof(GameBlock, carried_2580) == TRADE_COUNTERS_AT);
static_assert(sizeof(GameBlock::carried_2580) >= TRADE_COUNTERS * TRADE_COUNTER_BYTES);

uint8_t* trade_counter_bytes(int32_t counter, int32_t good) {
    if (counter < 0 || counter >= TRADE_COUNTERS || good < 0 || good >= 25) return nullptr;
    return g_lords_state.game.carried_2580 + static_cast<size_t>(counter) * TRADE_COUNTER_BYTES +
           static_cast<size_t>(good) * sizeof(int32_t);
}
}  // namespace

int32_t trade_counter(int32_t counter, int32_t good) {
    int32_t value = 0;
    if (const uint8_t* at = trade_counter_bytes(counter, good)) std::memcpy(&value, at, sizeof value);
    return value;
}

void set_trade_counter(int32_t counter, int32_t good, int32_t value) {
    if (uint8_t* at = trade_counter_bytes(counter, good)) std::memcpy(at, &value, sizeof value);
}

void scenario_apply_start_values() {
    GameBlock& g = g_lords_state.game;
    const Scenario& sc = g_scenario;
    g.trade_setting = sc.trade_setting;
    g.trade_words[0] = g.trade_words[1] = 0;
    g.trader_return_delay = 10;
    g.trader_arrival_delay = 6;
    g.trader_week_counter = 0;
    g.trader_state = 0;
    g_lords_state.set_default_market_prices();
    std::memcpy(g.default_market_prices, g.market_prices, sizeof g.default_market_prices);
    for (int32_t good = 0; good < 25; ++good) {
        for (int32_t counter = 0; counter < TRADE_COUNTERS; ++counter) set_trade_counter(counter, good, 0);
        g.market_flags[good] = sc.market_settings[good];
    }
}

}  // namespace vk
