// A loaded game goes on as the saved one would have. Whole games are run
// straight and saved at several ticks: a siege with arriving start troops
// and an invasion, an economic mission with a deadline, a free-build game
// with the launcher's events, a won mission inside its outcome countdown.
// Each file is loaded through the game's own load into a game that went on
// elsewhere, and then
// - right after the load the whole synchronised state is the straight
//   run's at that tick, but for what the load's own steps rewrite (each
//   named in `rewritten` below: the week's phase, the trader's week and the
//   market's start values, the wind, the buildings' production ticks and
//   type values, the persons' type values, the herds' regrowth counts, the
//   sector map's recount, the planner's current force) and the unsaved
//   entries the state list classes as set anew by a load or harmless to
//   reset (the rebuilt ones are compared);
// - run on, it gives the same events at the same ticks: groups arriving
//   (start troops, invasions, herds), the scenario's events firing, the
//   siege planner's forces, the outcome and its screen request.
// The saves fall on the first tick of a week: a load starts the week's
// phase at 0, as the load's rebuild of the lords does.
#include "buildings/building_types.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "military/herds.h"
#include "military/siege_ai.h"
#include "military/sync_selection.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "military/troop_waves.h"
#include "missions/message_queue.h"
#include "missions/tutorial.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "missions/scenario_runtime.h"
#include "net/game_end.h"
#include "net/game_facts.h"
#include "net/game_sync.h"
#include "net/game_load_steps.h"
#include "net/game_notices.h"
#include "net/game_stats.h"
#include "net/net_session.h"
#include "net/state_list.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/app/headless_run.h"
#include "platform/files/file_paths.h"
#include "platform/host_interface.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sound/music_director.h"
#include "../platform/files/scratch_folder.h"
#include "support/map_files.h"
#include "support/scripted_host.h"
#include "ui/file_lists.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/tutorial_box.h"
#include "world/minimap_marks.h"
#include "world/screen_order.h"
#include "world/world_chunks.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vk {
namespace {

using Bytes = std::vector<uint8_t>;

// ---------------------------------------------------------------------------
// The whole synchronised state: every entry of the state list, presentation
// bits cleared, in list order (the chunks' entries, then the unsaved ones).

struct Snapshot {
    std::vector<Bytes> entries;
};

Snapshot snapshot() {
    const SaveChunkTable& t = g_save_chunk_table;
    Snapshot s;
    auto take = [&](const SaveChunkEntry& e) {
        Bytes b;
        for_each_synchronised_block(
            e,
            [](void* context, const uint8_t* data, uint32_t n) {
                auto* v = static_cast<Bytes*>(context);
                v->insert(v->end(), data, data + n);
            },
            &b);
        s.entries.push_back(std::move(b));
    };
    for (int32_t i = 0; i < t.count && t.entries[i].target; ++i) take(t.entries[i]);
    for (int32_t i = 0; i < t.unsaved_count; ++i) take(t.unsaved[i]);
    return s;
}

// The fields of saved chunks that the load's own steps write anew (the
// world's rebuild after a load, the lords' preparation for a game, the
// owners' fix-ups): a byte range of every record of `record` bytes, or of
// the whole chunk when `record` is 0.
struct Rewrite {
    uint16_t id;
    uint32_t record;
    uint32_t offset;
    uint32_t length;
    const char* what;
};

#define FIELD(T, f) static_cast<uint32_t>(offsetof(T, f)), static_cast<uint32_t>(sizeof(T::f))

// The load's own rewrites of saved chunks, each by the step that makes it.
std::vector<Rewrite> rewritten() {
    constexpr uint32_t STRUCTURE = sizeof(Structure), CHIMP = sizeof(Chimp), TRIBE = sizeof(Tribe);
    return {
        // prepare_lords_for_game: the week starts again.
        {1024, 0, 0, 4, "the week's phase"},
        // prepare_lords_for_game -> scenario_apply_start_values: the trade
        // setting, the trader's delays, week count and state, the market's
        // prices and switches are the scenario's again.
        {1023, 0, FIELD(GameBlock, trade_setting), "the trade setting"},
        {1023, 0, FIELD(GameBlock, trade_words), "the trade words"},
        {1023, 0, FIELD(GameBlock, trader_return_delay), "the trader's return delay"},
        {1023, 0, FIELD(GameBlock, trader_arrival_delay), "the trader's arrival delay"},
        {1023, 0, FIELD(GameBlock, trader_week_counter), "the trader's week count"},
        {1023, 0, FIELD(GameBlock, trader_state), "the trader's state"},
        {1023, 0, FIELD(GameBlock, market_prices), "the market's prices"},
        {1023, 0, FIELD(GameBlock, default_market_prices), "the market's start prices"},
        {1023, 0, FIELD(GameBlock, market_flags), "the market's switches"},
        // upgrade_structures_after_load: the values of the building types;
        // reset_production_ticks; recheck_entrances_after_load.
        {1013, STRUCTURE, FIELD(Structure, frame), "a building's first frame"},
        {1013, STRUCTURE, FIELD(Structure, sprite_set), "a building's sprite set"},
        {1013, STRUCTURE, FIELD(Structure, anchor_x), "a building's anchor"},
        {1013, STRUCTURE, FIELD(Structure, anchor_y), "a building's anchor"},
        {1013, STRUCTURE, FIELD(Structure, production_period), "a building's production period"},
        {1013, STRUCTURE, FIELD(Structure, panel_value), "a building's panel value"},
        {1013, STRUCTURE, FIELD(Structure, frame_base), "a building's frame base"},
        {1013, STRUCTURE, FIELD(Structure, top_frame), "a building's top frame"},
        {1013, STRUCTURE, FIELD(Structure, gate_frame_a), "a gate's frame"},
        {1013, STRUCTURE, FIELD(Structure, gate_frame_b), "a gate's frame"},
        {1013, STRUCTURE, FIELD(Structure, defensive), "a building's defensive flag"},
        {1013, STRUCTURE, FIELD(Structure, hit_points), "an undamaged building's hit points"},
        {1013, STRUCTURE, FIELD(Structure, max_hit_points), "an undamaged building's hit points"},
        {1013, STRUCTURE, FIELD(Structure, last_production_tick), "a building's last production tick"},
        {1013, STRUCTURE, FIELD(Structure, entrance_x), "a building's entrance"},
        {1013, STRUCTURE, FIELD(Structure, entrance_y), "a building's entrance"},
        // upgrade_chimps_after_load: the values of the person types.
        {1015, CHIMP, FIELD(Chimp, sprite_set), "a person's sprite set"},
        {1015, CHIMP, FIELD(Chimp, anchor_x), "a person's anchor"},
        {1015, CHIMP, FIELD(Chimp, anchor_y), "a person's anchor"},
        {1015, CHIMP, FIELD(Chimp, pick_box_x), "a person's pick box"},
        {1015, CHIMP, FIELD(Chimp, pick_box_y), "a person's pick box"},
        {1015, CHIMP, FIELD(Chimp, size_class), "a person's size class"},
        {1015, CHIMP, FIELD(Chimp, base_step_delay), "a person's step delay"},
        {1015, CHIMP, FIELD(Chimp, can_climb_ladders), "a person's ladder rule"},
        {1015, CHIMP, FIELD(Chimp, moat_worker), "a person's moat rule"},
        {1015, CHIMP, FIELD(Chimp, fights), "a person's fighting rule"},
        {1015, CHIMP, FIELD(Chimp, fight_cooldown), "a person's fight cooldown above 1"},
        {1015, CHIMP, FIELD(Chimp, hps), "an unhurt person's hit points"},
        {1015, CHIMP, FIELD(Chimp, max_hps), "an unhurt person's hit points"},
        {1015, CHIMP, FIELD(Chimp, health_percent), "an unhurt person's health"},
        {1015, CHIMP, FIELD(Chimp, health_tenths), "an unhurt person's health"},
        // upgrade_group_data: a herd's limits follow its size, its
        // regrowth counts anew, the first member word is found again.
        {1016, TRIBE, FIELD(Tribe, herd_min), "a group's regrowth limits"},
        {1016, TRIBE, FIELD(Tribe, herd_max), "a group's regrowth limits"},
        {1016, TRIBE, FIELD(Tribe, regrow_counter), "a group's regrowth counter"},
        {1016, TRIBE, FIELD(Tribe, first_member_word), "a group's first member word"},
        // vegetation_clear_counters: the wind starts calm.
        {1017, 0, 0, 28, "the wind"},
        // The sector map counted again (recount_sector_row for every row).
        {1034, 0, 0, 256000, "the sector map"},
        // The load leaves the siege planner without a current force.
        {1027, 0, FIELD(SiegeAi, current_force), "the planner's current force"},
        {1091, 0, FIELD(SiegeAi, current_force), "the planner's current force"},
    };
}

bool rewritten_byte(uint16_t id, uint32_t at, const std::vector<Rewrite>& list) {
    for (const Rewrite& r : list) {
        if (r.id != id) continue;
        const uint32_t in = r.record == 0 ? at : at % r.record;
        if (in >= r.offset && in < r.offset + r.length) return true;
    }
    return false;
}

// What differs between two snapshots, but for the rewrites and the unsaved
// entries the state list does not class as rebuilt: one line per entry.
std::vector<std::string> differences(const Snapshot& straight, const Snapshot& loaded) {
    const SaveChunkTable& t = g_save_chunk_table;
    const std::vector<Rewrite> list = rewritten();
    std::vector<std::string> out;
    size_t k = 0;
    auto compare = [&](const SaveChunkEntry& e, bool unsaved) {
        const Bytes& a = straight.entries[k];
        const Bytes& b = loaded.entries[k];
        ++k;
        if (unsaved && e.keeping != UNSAVED_REBUILT) return;
        if (a.size() != b.size()) {
            out.push_back(std::string(e.name ? e.name : "?") + ": size");
            return;
        }
        int32_t count = 0;
        uint32_t first = 0;
        for (uint32_t at = 0; at < a.size(); ++at) {
            if (a[at] == b[at] || (!unsaved && rewritten_byte(e.id, at, list))) continue;
            if (count++ == 0) first = at;
        }
        if (count == 0) return;
        char line[256];
        std::snprintf(line, sizeof line, "%s (chunk %d): %d bytes differ, the first at byte %u", e.name ? e.name : "?",
                      e.id, count, first);
        out.push_back(line);
    };
    for (int32_t i = 0; i < t.count && t.entries[i].target; ++i) compare(t.entries[i], false);
    for (int32_t i = 0; i < t.unsaved_count; ++i) compare(t.unsaved[i], true);
    return out;
}

// ---------------------------------------------------------------------------
// The events of a game, tick by tick.

struct Observer {
    std::set<int32_t> groups;  // the serials of the groups in use
    uint32_t events_sum = 0;   // the scenario's events (dates, fired, warned)
    int32_t outcome = 0;
    int32_t force_counter = 0;
    std::vector<std::string> log;

    static uint32_t sum_of_events() {
        const Scenario& s = g_scenario;
        uint32_t h = 2166136261u;
        const auto* p = reinterpret_cast<const uint8_t*>(s.events);
        for (size_t i = 0; i < sizeof s.events; ++i) h = (h ^ p[i]) * 16777619u;
        return h ^ static_cast<uint32_t>(s.event_count);
    }
    // The state the events are told against (a new game, or a loaded one).
    void start() {
        groups.clear();
        for (int32_t g = 1; g < TRIBE_SLOTS; ++g)
            if (const Tribe* t = g_tribe_table.live(g)) groups.insert(t->serial);
        events_sum = sum_of_events();
        outcome = g_lords_state.lords[g_net_session.local_slot].outcome;
        force_counter = g_siege_ai.force_counter;
        g_game_notices.clear();
    }
    void note(int32_t tick, const std::string& what) { log.push_back(std::to_string(tick) + ": " + what); }
    // After each tick.
    void look(int32_t tick) {
        std::set<int32_t> now;
        std::vector<std::string> arrived;
        for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
            const Tribe* t = g_tribe_table.live(g);
            if (t == nullptr) continue;
            now.insert(t->serial);
            if (groups.count(t->serial) != 0) continue;
            const Chimp* leader = chimp_at(t->leader);
            char line[128];
            std::snprintf(line, sizeof line, "group of kind %d, lord %d", t->group_type, t->owner);
            std::string what = line;
            // A herd's size is drawn at random, and a load starts the herds'
            // regrowth counts anew (upgrade_group_data), so the animals'
            // births, and the draws with them, may come at other ticks: of
            // a herd only its kind and place are told.
            if (t->owner != 0) what += ", " + std::to_string(t->member_count) + " members";
            std::snprintf(line, sizeof line, " at (%d, %d)", leader ? leader->tile_x : -1,
                          leader ? leader->tile_y : -1);
            arrived.push_back(what + line);
        }
        std::sort(arrived.begin(), arrived.end());
        for (const std::string& a : arrived) note(tick, a);
        groups = now;
        const uint32_t sum = sum_of_events();
        if (sum != events_sum) {
            int32_t invasions = 0, triggers = 0;
            for (int32_t i = 0; i < g_scenario.event_count; ++i) {
                const ScenarioEvent& e = g_scenario.events[i];
                invasions += e.kind == EVENT_INVASION && e.fired != 0;
                triggers += e.kind == EVENT_TRIGGER && e.fired != 0;
            }
            note(tick, "events: " + std::to_string(invasions) + " invasions and " + std::to_string(triggers) +
                           " triggers fired");
            events_sum = sum;
        }
        const int32_t o = g_lords_state.lords[g_net_session.local_slot].outcome;
        if (o != outcome) note(tick, "outcome " + std::to_string(o));
        outcome = o;
        if (g_siege_ai.force_counter != force_counter) {
            const int32_t f = g_siege_ai.force_counter;
            note(tick, "force " + std::to_string(f) + " of lord " + std::to_string(g_siege_ai.force_owner[f]));
        }
        force_counter = g_siege_ai.force_counter;
        GameNotice n;
        while (g_game_notices.take(n))
            if (n.kind == NOTICE_MISSION_OUTCOME)
                note(tick, "outcome screen " + std::to_string(n.args[0]) + " question " + std::to_string(n.args[1]));
        // The speaker box shows each message at once (this machine's).
        message_queue_clear();
    }
};

// ---------------------------------------------------------------------------
// A game of the test: a map built in the world and started as a mission,
// the player's actions at their ticks, saves at some ticks.

struct Game {
    const char* name;
    int32_t mode;
    int32_t mission;
    uint32_t scenario_type;               // of the map's header
    std::function<void()> build;          // the map's world, scenario and army (after the town)
    std::function<void(int32_t)> player;  // the player's actions before the tick
    std::vector<int32_t> saves;
    int32_t end;
    int32_t level = 1;  // the level chosen for the game
    // What a row keeps of the game it saved, right after each save (tick),
    // and compares right after each load of that save.
    std::function<void(int32_t)> saved;
    std::function<void(int32_t)> loaded;
    // A networked game: saved by its save command's writer (the shared
    // file of every machine) and loaded by the networked load.
    bool networked = false;
};

struct StraightRun {
    std::vector<std::string> log;
    std::map<int32_t, Snapshot> state;
    std::map<int32_t, Bytes> file;
};

class SaveLoadGame : public test::ScratchFolder {
protected:
    void SetUp() override {
        test::ScratchFolder::SetUp();
        set_host(&host_);
        held_mode_ = g_game_facts.game_mode;
        held_mission_ = g_game_facts.mission;
        held_level_ = level_choice;
        held_type_ = scenario_type;
        install_world_load_step();
        install_music_load_steps();
        install_game_load_steps();
    }
    void TearDown() override {
        g_game_facts.game_mode = held_mode_;
        g_game_facts.mission = held_mission_;
        level_choice = held_level_;
        scenario_type = held_type_;
        reset_synchronised_state();
        g_game_notices.clear();
        message_queue_clear();
        g_minimap_marks = MinimapMarks{};
        set_host(nullptr);
        test::ScratchFolder::TearDown();
    }

    // The lord's town on a flat map, a signpost at the map's south edge
    // (entry slot 0, where invasions come in), then the game's own world;
    // written as a map and started in the game's mode.
    static void start(const Game& g) {
        headless_new_world(11);
        ASSERT_EQ(headless_place_town(1, 110, 170, nullptr), 1);
        ASSERT_EQ(headless_add_peasants(1, 12), 12);
        ASSERT_EQ(place_building(0, 200, 330, BUILD_CODE_SIGNPOST, 2, 15), 0);
        ASSERT_EQ(g_lords_state.any_entry_signpost(), 1);
        scenario_clear();
        g_scenario.start_month = 0;
        g_scenario.start_year = 1200;
        g.build();
        const std::string map = std::string(g.name) + ".map";
        test::MapHeader header;
        header.name = g.name;
        header.scenario_type = g.scenario_type;
        test::write_running_tables("maps/" + map, header);
        g_game_facts.game_mode = g.mode;
        g_game_facts.mission = g.mission;
        level_choice = g.level;
        ASSERT_EQ(scenario_start_map(map.c_str()), SAVE_OK);
        g_screen_state.screen = SCREEN_GAME;
        publish_game_facts();
        game_paused = 0;
    }

    static void tick(const Game& g, int32_t t, Observer& o) {
        if (g.player) g.player(t);
        run_game_tick();
        o.look(t);
    }

    static StraightRun run_straight(const Game& g) {
        StraightRun r;
        start(g);
        Observer o;
        o.start();
        EXPECT_EQ(tick_counter, 0);
        for (int32_t t = 1; t <= g.end; ++t) {
            tick(g, t, o);
            if (std::find(g.saves.begin(), g.saves.end(), t) == g.saves.end()) continue;
            EXPECT_EQ(g_lords_state.phase, 0) << "a save on the first tick of a week";
            r.state[t] = snapshot();
            Bytes file;
            if (g.networked) {
                const std::string name = networked_save_name(g, t);
                EXPECT_EQ(write_shared_save(name.c_str(), tick_counter, chimp_table_checksum()), SAVE_OK);
                file = read_bytes("saves/" + name + ".msv");
            } else {
                EXPECT_EQ(g_save_file_reader.build_saved_game(g_save_chunk_table, file), SAVE_OK);
            }
            r.file[t] = std::move(file);
            if (g.saved) g.saved(t);
        }
        r.log = o.log;
        return r;
    }

    // The file saved at tick `from`, loaded into the game as it stands
    // (the straight run's end), then run to the end: the differences of
    // the state right after the load, and the events after it.
    static std::vector<std::string> run_loaded(const Game& g, const StraightRun& r, int32_t from,
                                               std::vector<std::string>* diffs) {
        const Bytes& file = r.file.at(from);
        // The menus' level was changed since the game began: the loaded
        // game keeps its own.
        level_choice = (g.level + 2) % 4;
        if (g.networked) {
            EXPECT_EQ(load_networked_game(networked_save_name(g, from).c_str()), SAVE_OK);
        } else {
            EXPECT_EQ(g_save_file_reader.load_saved_game_from(file.data(), file.size(), g_save_chunk_table), SAVE_OK);
        }
        g_screen_state.screen = SCREEN_GAME;
        publish_game_facts();
        EXPECT_EQ(tick_counter, from);
        if (diffs != nullptr) *diffs = differences(r.state.at(from), snapshot());
        if (g.loaded) g.loaded(from);
        Observer o;
        o.start();
        for (int32_t t = from + 1; t <= g.end; ++t) tick(g, t, o);
        return o.log;
    }

    static std::string networked_save_name(const Game& g, int32_t tick) {
        return std::string(g.name) + "_" + std::to_string(tick);
    }
    static Bytes read_bytes(const std::string& path) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        Bytes b;
        if (f == nullptr) return b;
        uint8_t buffer[65536];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) b.insert(b.end(), buffer, buffer + n);
        std::fclose(f);
        return b;
    }

    static std::vector<std::string> after(const std::vector<std::string>& log, int32_t from) {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (std::stoi(line) > from) out.push_back(line);
        return out;
    }

    // Every save of the game: the state right after its load, and the
    // events after it.
    static void check_game(const Game& g, const StraightRun& r) {
        for (int32_t from : g.saves) {
            SCOPED_TRACE(std::string(g.name) + ", saved at tick " + std::to_string(from));
            std::vector<std::string> diffs;
            const std::vector<std::string> loaded = run_loaded(g, r, from, &diffs);
            EXPECT_EQ(diffs, std::vector<std::string>{}) << "the state right after the load";
            EXPECT_EQ(loaded, after(r.log, from));
        }
    }

    test::ScriptedHost host_;
    int32_t held_mode_ = 0, held_mission_ = 0, held_level_ = 1, held_type_ = 0;
};

ScenarioEvent invasion(int32_t month, int32_t lord) {
    ScenarioEvent e{};
    e.kind = EVENT_INVASION;
    e.month = month;
    e.year = 1200;
    e.invasion.lord = lord;
    e.invasion.entry_choice = 1;  // entry slot 0: the signpost
    return e;
}

ScenarioEvent trigger(int32_t month, int32_t action) {
    ScenarioEvent e{};
    e.kind = EVENT_TRIGGER;
    e.month = month;
    e.year = 1200;
    e.trigger.action = action;
    e.trigger.all_conditions = 1;
    return e;
}

int32_t count_events(const std::vector<std::string>& log, const std::string& what) {
    int32_t n = 0;
    for (const std::string& line : log) n += line.find(what) != std::string::npos;
    return n;
}

// ---------------------------------------------------------------------------

// A siege of the military campaign: 30 start spearmen come in batches of 9
// every 201 ticks to the lord's campground (ticks 201, 402, 603, 804), the
// player selects the first batch at tick 300, an invasion of 12 macemen of lord 0
// (player 2) arrives at the signpost at once and the siege planner leads it
// against the castle, and 6 more in March. The game is played at the
// hardest level, and the menus' level was changed before each load. The
// save at tick 400 holds 9 of the 30 spearmen.
Game siege_game() {
    Game g;
    g.name = "siege";
    g.mode = GAME_MODE_MILITARY;
    g.mission = 2;
    g.scenario_type = 0;
    g.build = [] {
        g_scenario.starting_troops[2] = 30;
        ScenarioEvent e = invasion(0, 0);
        e.invasion.troops[4] = 12;
        ASSERT_TRUE(scenario_add_event(e));
        ScenarioEvent later = invasion(2, 0);
        later.invasion.troops[4] = 6;
        ASSERT_TRUE(scenario_add_event(later));
    };
    // The player selects the spearmen that came first (the selection
    // command's receiving side, as at its tick).
    g.player = [](int32_t t) {
        if (t != 300) return;
        uint8_t bits[TRIBE_MEMBER_WORDS * 2] = {};
        for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
            const Chimp& p = g_chimp_manager.slots[c];
            if (p.status == CHIMP_ACTIVE && p.player == 1 && p.type == PERSON_SPEARMAN) bits[c / 8] |= 1 << (c % 8);
        }
        apply_sync_selection(1, TRIBE_SLOTS - 1, bits);
    };
    g.saves = {400, 1000, 1800};
    g.end = 2400;
    g.level = 3;
    return g;
}

TEST_F(SaveLoadGame, ASiegeWithStartTroopsAndAnInvasion) {
    const Game g = siege_game();
    const StraightRun r = run_straight(g);
    EXPECT_EQ(count_events(r.log, "group of kind 5, lord 1, 9 members"), 3) << ::testing::PrintToString(r.log);
    EXPECT_EQ(count_events(r.log, "group of kind 5, lord 1, 3 members"), 1);
    // At the hardest level invasions come at 200 %: 12 macemen become 24
    // (three groups of 8) at the start, 6 become 12 (two of 6) in March,
    // after the first two saves.
    EXPECT_EQ(count_events(r.log, "group of kind 9, lord 2, 8 members"), 3) << ::testing::PrintToString(r.log);
    EXPECT_EQ(count_events(r.log, "1601: group of kind 9, lord 2, 6 members"), 2);
    EXPECT_EQ(count_events(r.log, "force"), 2);
    EXPECT_EQ(count_events(r.log, "300: group of kind 0, lord 1, 9 members"), 1) << "the selection's group";
    // The planner has scanned the castle: its distance layer, which no
    // chunk carries, is drawn again by the load.
    EXPECT_GT(g_siege_ai.scan_distance_limit, 0);
    check_game(g, r);
}

// An economic mission with a deadline: a defeat trigger whose countdown
// condition of 2 months (1,600 ticks) starts at the first event pass; when
// it has run out the mission is lost, and 240 ticks later its screen is
// asked for. The town works meanwhile; a victory that asks for 30,000 gold
// never comes. The save at tick 1800 lies inside the outcome's countdown.
// The hunters take every deer at tick 1700: the herd comes back at once at
// the point remembered at tick 20, which the loads from 800 and 1600 carry.
TEST_F(SaveLoadGame, AnEconomicMissionWithADeadline) {
    Game g;
    g.name = "deadline";
    g.mode = GAME_MODE_ECONOMIC;
    g.mission = 30;
    g.scenario_type = 2;
    g.build = [] {
        ScenarioEvent deadline = trigger(0, TRIGGER_ACTION_DEFEAT);
        deadline.trigger.conditions[TRIGGER_COND_DATE].on = 1;
        deadline.trigger.conditions[TRIGGER_COND_COUNTDOWN].on = 1;
        deadline.trigger.conditions[TRIGGER_COND_COUNTDOWN].amount = 2;
        ASSERT_TRUE(scenario_add_event(deadline));
        ScenarioEvent rich = trigger(0, TRIGGER_ACTION_VICTORY);
        rich.trigger.conditions[TRIGGER_COND_GOLD].on = 1;
        rich.trigger.conditions[TRIGGER_COND_GOLD].amount = 30000;
        ASSERT_TRUE(scenario_add_event(rich));
        // The map's own deer, counted at the start once they walk.
        ASSERT_GT(spawn_animal_group(ANIMAL_GROUP_DEER, 260, 250, 8), 0);
        headless_run_ticks(5);
        tick_counter = 0;
    };
    g.player = [](int32_t t) {
        if (t == 20) spawn_animal_group(ANIMAL_GROUP_DEER, 150, 150, 8);
        if (t != 1700) return;
        // The hunters took every deer: a scenario brings a herd back at a
        // remembered point.
        for (int32_t c = 1; c < CHIMP_SLOTS; ++c)
            if (g_chimp_manager.slots[c].status != CHIMP_FREE && g_chimp_manager.slots[c].type == PERSON_DEER)
                g_chimp_manager.delete_chimp(c);
    };
    g.saves = {800, 1600, 1800};
    g.end = 2200;
    const StraightRun r = run_straight(g);
    EXPECT_EQ(count_events(r.log, "outcome 2"), 1) << ::testing::PrintToString(r.log);
    EXPECT_EQ(count_events(r.log, "outcome screen 30"), 1);
    EXPECT_EQ(count_events(r.log, "group of kind 13, lord 0"), 2) << ::testing::PrintToString(r.log);
    check_game(g, r);
}

// A free-build game and the launcher's events. A deer herd and a rabbit
// group come at tick 20 (their spawn points remembered), the rabbits'
// event at tick 100 brings a rabbit group to the remembered point and
// starts the rabbit boom, wolves come at tick 300; after the saves every
// deer is gone at tick 1050 (a deer herd comes back at its remembered
// point only in a scenario, never in a free build), the rabbits' event comes
// again at tick 1100 and an invasion of the launcher at 1150.
TEST_F(SaveLoadGame, AFreeBuildGameWithTheLaunchersEvents) {
    Game g;
    g.name = "freebuild";
    g.mode = GAME_MODE_CUSTOM;
    g.mission = 0;
    g.scenario_type = 3;
    g.build = [] {
        // The map's own deer (the game counts them at its start, once they
        // walk) and a second signpost, whose entry slot gives the wolves a
        // place to come in.
        ASSERT_GT(spawn_animal_group(ANIMAL_GROUP_DEER, 260, 250, 8), 0);
        ASSERT_EQ(place_building(0, 330, 200, BUILD_CODE_SIGNPOST, 2, 15), 0);
        headless_run_ticks(5);
        tick_counter = 0;
    };
    g.player = [](int32_t t) {
        switch (t) {
            case 20:
                spawn_animal_group(ANIMAL_GROUP_DEER, 150, 150, 8);
                spawn_animal_group(ANIMAL_GROUP_RABBITS, 160, 140, 8);
                break;
            case 100:
            case 1100: freebuild_run_event(FREEBUILD_RABBITS, 0); break;
            case 300: freebuild_run_event(FREEBUILD_WOLVES, 2); break;
            case 1050:
                // The hunters took every deer.
                for (int32_t c = 1; c < CHIMP_SLOTS; ++c)
                    if (g_chimp_manager.slots[c].status != CHIMP_FREE && g_chimp_manager.slots[c].type == PERSON_DEER)
                        g_chimp_manager.delete_chimp(c);
                break;
            case 1150: {
                int32_t troops[INVASION_TROOP_SLOTS] = {};
                troops[0] = 12;
                troops[5] = 5;
                freebuild_launch_invasion(1, troops);
                break;
            }
            default: break;
        }
    };
    g.saves = {200, 1000, 1200};
    g.end = 1600;
    const StraightRun r = run_straight(g);
    EXPECT_EQ(count_events(r.log, "group of kind 13, lord 0"), 1) << "a free build never brings its deer back";
    EXPECT_EQ(count_events(r.log, "group of kind 15, lord 0"), 3) << ::testing::PrintToString(r.log);
    EXPECT_EQ(count_events(r.log, "group of kind 3, lord 3"), 2) << "12 archers of the launcher's invasion";
    check_game(g, r);
}

// A won mission of the military campaign: its victory trigger fires at the
// first event pass of the second month (tick 801), and 240 ticks later the
// victory screen is asked for. The save at tick 1000 lies inside that
// countdown: the loaded game asks for the screen at the same tick.
Game won_game() {
    Game g;
    g.name = "won";
    g.mode = GAME_MODE_MILITARY;
    g.mission = 2;
    g.scenario_type = 0;
    g.build = [] {
        ScenarioEvent win = trigger(1, TRIGGER_ACTION_VICTORY);
        win.trigger.conditions[TRIGGER_COND_DATE].on = 1;
        ASSERT_TRUE(scenario_add_event(win));
    };
    g.saves = {800, 1000};
    g.end = 1200;
    return g;
}

TEST_F(SaveLoadGame, AWonMissionInsideItsOutcomeCountdown) {
    const Game g = won_game();
    const StraightRun r = run_straight(g);
    EXPECT_EQ(r.log, (std::vector<std::string>{"801: events: 0 invasions and 1 triggers fired", "801: outcome 1",
                                               "1041: outcome screen 29 question 0"}));
    check_game(g, r);
}

// A won custom economic map asks whether to play on when its countdown
// ends; saved while the question waits, the loaded game asks it again at
// its first tick (a load clears the question's state with the panels).
TEST_F(SaveLoadGame, AWonMapsQuestionIsAskedAgainAfterALoad) {
    Game g;
    g.name = "economic";
    g.mode = GAME_MODE_CUSTOM;
    g.mission = 0;
    g.scenario_type = 2;
    g.build = [] {
        ScenarioEvent win = trigger(1, TRIGGER_ACTION_VICTORY);
        win.trigger.conditions[TRIGGER_COND_DATE].on = 1;
        ASSERT_TRUE(scenario_add_event(win));
    };
    g.saves = {1000, 1200};
    g.end = 1400;
    const StraightRun r = run_straight(g);
    EXPECT_EQ(r.log, (std::vector<std::string>{"801: events: 0 invasions and 1 triggers fired", "801: outcome 1",
                                               "1041: outcome screen 0 question 1"}));
    EXPECT_EQ(outcome_popup_state, 1) << "the runtime stands while the question waits";
    Game before_the_question = g;
    before_the_question.saves = {1000};
    check_game(before_the_question, r);

    std::vector<std::string> diffs;
    const std::vector<std::string> loaded = run_loaded(g, r, 1200, &diffs);
    EXPECT_EQ(loaded, std::vector<std::string>{"1201: outcome screen 0 question 1"});
    EXPECT_EQ(outcome_popup_state, 1);
    // Right after the load: the question's state cleared and the hand-off
    // armed again (the countdown of the game block at 1).
    EXPECT_EQ(diffs, std::vector<std::string>{
                         "the game block that follows them in LordsState (chunk 1023): 1 bytes differ, the first at "
                         "byte 396"});
}

// A file written before the game block and the session's block carried
// the runtime: those bytes are 0 in it (the writer kept them as it found
// them, and the game never wrote them). It loads; a wave countdown of 0
// counts toward the next batch of start troops, and an outcome whose
// countdown is 0 is handed over at the first tick.
TEST_F(SaveLoadGame, AFileWrittenBeforeTheRuntimeWasSavedStillLoads) {
    struct Case {
        Game game;
        int32_t at;
        std::vector<std::string> expected;  // the events after the load
    };
    const Case cases[] = {
        {siege_game(),
         400,
         {"601: group of kind 5, lord 1, 9 members at (113, 178)",
          "802: group of kind 5, lord 1, 9 members at (113, 178)",
          "1003: group of kind 5, lord 1, 3 members at (113, 178)",
          // The level chosen last (the game's own, 3) scales the March
          // invasion of a file that did not keep its level.
          "1601: group of kind 9, lord 2, 6 members at (264, 333)",
          "1601: group of kind 9, lord 2, 6 members at (265, 332)", "1601: events: 2 invasions and 0 triggers fired",
          "1601: force 3 of lord 2"}},
        {won_game(), 1000, {"1001: outcome screen 29 question 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game.name);
        start(c.game);
        Observer o;
        o.start();
        for (int32_t t = 1; t <= c.at; ++t) tick(c.game, t, o);
        // The game as an older writer saved it.
        const GameBlock block = g_lords_state.game;
        const NetSessionBlock session = g_net_session_block;
        const int32_t limit = g_siege_ai.scan_distance_limit;
        GameBlock& b = g_lords_state.game;
        std::memset(static_cast<void*>(&b.scenario_runtime), 0, sizeof b.scenario_runtime);
        std::memset(static_cast<void*>(&b.troop_waves), 0, sizeof b.troop_waves);
        std::memset(static_cast<void*>(&b.herd_points), 0, sizeof b.herd_points);
        std::memset(static_cast<void*>(&b.lord_statistics), 0, sizeof b.lord_statistics);
        std::memset(static_cast<void*>(&b.delivery_stats), 0, sizeof b.delivery_stats);
        std::memset(b.recent_action_age, 0, sizeof b.recent_action_age);
        b.start_tunnellers = 0;
        b.rabbit_boom_countdown = 0;
        b.level_played = 0;
        std::memset(static_cast<void*>(&g_net_session_block), 0, sizeof g_net_session_block);
        g_siege_ai.scan_distance_limit = 0;
        Bytes old;
        ASSERT_EQ(g_save_file_reader.build_saved_game(g_save_chunk_table, old), SAVE_OK);
        g_lords_state.game = block;
        g_net_session_block = session;
        g_siege_ai.scan_distance_limit = limit;
        for (int32_t t = c.at + 1; t <= c.game.end; ++t) tick(c.game, t, o);

        ASSERT_EQ(g_save_file_reader.load_saved_game_from(old.data(), old.size(), g_save_chunk_table), SAVE_OK);
        g_screen_state.screen = SCREEN_GAME;
        publish_game_facts();
        Observer after_load;
        after_load.start();
        for (int32_t t = c.at + 1; t <= c.game.end; ++t) tick(c.game, t, after_load);
        EXPECT_EQ(after_load.log, c.expected);
    }
}

// ---------------------------------------------------------------------------
// Every mode a game is played in, saved in the middle of play: the loaded
// game holds the saved world (but for what the load's own steps write
// anew, named in `rewritten`), runs on with the same events at the same
// ticks, keeps what the mode keeps beside the world (the tutorial's step,
// the networked game's players), and the game's own load list shows it on
// the screen the mode plays on.

// A message of the scenario pending at the save (its month comes after it)
// and one waiting in the speaker's queue as the game is saved.
ScenarioEvent message_event(int32_t month, int32_t number) {
    ScenarioEvent e{};
    e.kind = EVENT_MESSAGE;
    e.month = month;
    e.year = 1200;
    e.message = number;
    return e;
}

// A campaign mission in the middle of play: a victory trigger on gold that
// the town does not reach, a defeat trigger whose date comes after the
// saves, a message of the scenario still to come and one waiting in the
// speaker's queue at each save.
Game campaign_game(const char* name, int32_t mode, int32_t mission) {
    Game g;
    g.name = name;
    g.mode = mode;
    g.mission = mission;
    g.scenario_type = mode == GAME_MODE_MILITARY ? 0 : 2;
    g.build = [] {
        ScenarioEvent rich = trigger(0, TRIGGER_ACTION_VICTORY);
        rich.trigger.conditions[TRIGGER_COND_GOLD].on = 1;
        rich.trigger.conditions[TRIGGER_COND_GOLD].amount = 30000;
        ASSERT_TRUE(scenario_add_event(rich));
        ScenarioEvent lost = trigger(2, TRIGGER_ACTION_DEFEAT);
        lost.trigger.conditions[TRIGGER_COND_DATE].on = 1;
        ASSERT_TRUE(scenario_add_event(lost));
        ASSERT_TRUE(scenario_add_event(message_event(1, 3)));
    };
    g.player = [](int32_t t) {
        if (t == 790) message_queue_push("The scouts report wolves in the east.", "", "");
    };
    g.saves = {800};
    g.end = 1900;
    return g;
}

class SaveEveryMode : public SaveLoadGame {
protected:
    void TearDown() override {
        g_tutorial_state = TutorialState{};
        g_tutorial_view = TutorialView{};
        headless_set_networked(0);
        g_net_session.is_host = 0;
        g_net_session.local_slot = 1;
        open_popup(g_popup_main, POPUP_NONE, 0);
        close_menu_panels();
        SaveLoadGame::TearDown();
    }

    // The file saved at `from` loaded and run to the game's end: the sum
    // of the synchronised state every 100 ticks.
    static std::vector<uint32_t> sums_after_load(const Game& g, const StraightRun& r, int32_t from) {
        const Bytes& file = r.file.at(from);
        if (g.networked) {
            EXPECT_EQ(load_networked_game(networked_save_name(g, from).c_str()), SAVE_OK);
        } else {
            EXPECT_EQ(g_save_file_reader.load_saved_game_from(file.data(), file.size(), g_save_chunk_table), SAVE_OK);
        }
        g_screen_state.screen = SCREEN_GAME;
        publish_game_facts();
        Observer o;
        o.start();
        std::vector<uint32_t> sums;
        for (int32_t t = from + 1; t <= g.end; ++t) {
            tick(g, t, o);
            if (t % 100 == 0) sums.push_back(sync_state_checksum());
        }
        return sums;
    }

    // The file saved at `from` loaded as the player loads it: through the
    // game's load list (the editor's map list for a map saved in the
    // editor), its entry chosen and its load run by the progress panel.
    static void load_through_the_list(const Game& g, const Bytes& file, bool editor) {
        const std::string folder = editor ? "maps" : "saves";
        const std::string name = std::string("list_") + g.name;
        std::filesystem::create_directories(folder);
        std::FILE* f = std::fopen((folder + "/" + name + (editor ? ".map" : ".sav")).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), f), file.size());
        std::fclose(f);
        g_screen_state.screen = editor ? SCREEN_BUILDER_MENU : SCREEN_GAME;
        if (editor) list_maps(POPUP_LOAD_GAME);
        else list_saved_games(POPUP_LOAD_GAME);
        MenuPanelStack& m = g_menu_panel_stack;
        bool found = false;
        for (int32_t position = 0; position < m.file_count; ++position) {
            const int32_t entry = file_list_entry(position);
            if (entry >= 0 && name == g_file_paths.file_list[entry]) {
                m.top_row = 0;
                m.selected_row = position;
                found = true;
            }
        }
        ASSERT_TRUE(found) << name;
        file_panel_action(2);
        ASSERT_EQ(m.open_panel, POPUP_PROGRESS);
        progress_panel_action(0);
        EXPECT_EQ(g_file_panel_notice[0], 0) << g_file_panel_notice;
    }
};

TEST_F(SaveEveryMode, AGameSavedInAnyModeComesBackAsItWas) {
    struct Row {
        Game game;
        int32_t screen;  // the screen the game's load list goes on to
    };
    std::vector<Row> rows;

    // The tutorial at step 17 (the woodcutters): two huts placed, the
    // provisions partly handed over. After the save the player places the
    // other two and the step is left, and more provisions reach the stores.
    {
        Game g;
        g.name = "tutorial";
        g.mode = GAME_MODE_TUTORIAL;
        g.mission = TUTORIAL_MISSION;
        g.scenario_type = 3;
        g.build = [] {
            g_scenario.starting_goods[GOOD_WOOD] = 5000;
            g_scenario.starting_goods[GOOD_STONE] = 3000;
        };
        g.player = [](int32_t t) {
            TutorialState& tu = g_tutorial_state;
            if (t == 1) {
                tutorial_reset();
                tu.fade = 0;
                tu.step = 17;
                tu.page = 0;
                tu.page_count = tutorial_page_count(17);
                tutorial_note_action(TUTORIAL_ACTION_BUILDING_PLACED, 3);
                tutorial_note_action(TUTORIAL_ACTION_BUILDING_PLACED, 3);
            }
            if (t == 900) spawn_animal_group(ANIMAL_GROUP_DEER, 150, 150, 8);
            if (t == 1000) {
                tutorial_note_action(TUTORIAL_ACTION_BUILDING_PLACED, 3);
                tutorial_note_action(TUTORIAL_ACTION_BUILDING_PLACED, 3);
                tu.goal_reached = 1;
                tutorial_advance(TUTORIAL_BUTTON_GO_ON);
                place_building(1, 140, 140, 52, 4, 0);  // a second stockpile
            }
        };
        static TutorialState at_save;
        g.saved = [](int32_t) { at_save = g_tutorial_state; };
        g.loaded = [](int32_t) {
            const TutorialState& tu = g_tutorial_state;
            EXPECT_EQ(tu.step, 17);
            EXPECT_EQ(tu.page, 0);
            EXPECT_EQ(tu.finished, 0);
            EXPECT_EQ(tu.repeat_count, 2);
            EXPECT_EQ(tu.goal_reached, at_save.goal_reached);
            for (int32_t good = 0; good < TUTORIAL_PROVISION_SLOTS; ++good)
                EXPECT_EQ(tu.provisions[good], at_save.provisions[good]) << "good " << good;
            EXPECT_GT(at_save.provisions[GOOD_WOOD], 0) << "wood still owed at the save";
            EXPECT_EQ(g_popup_main.open_id, TUTORIAL_POPUP) << "the box comes back on the game view";
            EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_PLACE, 3), 1) << "two more huts";
            EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_CHOOSE, 1), 0) << "no house yet";
        };
        g.saves = {800};
        g.end = 1600;
        rows.push_back({g, SCREEN_GAME});
    }
    rows.push_back({campaign_game("military", GAME_MODE_MILITARY, 2), SCREEN_GAME});
    rows.push_back({campaign_game("economic campaign", GAME_MODE_ECONOMIC, 34), SCREEN_GAME});
    // A custom siege: the besieger's troops arrive at the signpost after
    // the save and the planner leads them.
    {
        Game g = siege_game();
        g.name = "custom siege";
        g.mode = GAME_MODE_CUSTOM;
        g.mission = 0;
        g.saves = {1000};
        g.end = 1800;
        rows.push_back({g, SCREEN_GAME});
    }
    // A custom invasion: an invasion comes before the save, another after.
    {
        Game g;
        g.name = "invasion";
        g.mode = GAME_MODE_CUSTOM;
        g.mission = 0;
        g.scenario_type = 1;
        g.build = [] {
            ScenarioEvent first = invasion(0, 0);
            first.invasion.troops[0] = 10;
            ASSERT_TRUE(scenario_add_event(first));
            ScenarioEvent second = invasion(1, 0);
            second.invasion.troops[4] = 8;
            ASSERT_TRUE(scenario_add_event(second));
        };
        g.saves = {600};
        g.end = 1400;
        rows.push_back({g, SCREEN_GAME});
    }
    // A free build with the launcher's events before and after the save.
    {
        Game g;
        g.name = "free build";
        g.mode = GAME_MODE_CUSTOM;
        g.mission = 0;
        g.scenario_type = 3;
        g.build = [] { ASSERT_EQ(place_building(0, 330, 200, BUILD_CODE_SIGNPOST, 2, 15), 0); };
        g.player = [](int32_t t) {
            if (t == 100) freebuild_run_event(FREEBUILD_RABBITS, 0);
            if (t == 300) freebuild_run_event(FREEBUILD_WOLVES, 2);
            if (t == 700) {
                int32_t troops[INVASION_TROOP_SLOTS] = {};
                troops[0] = 6;
                freebuild_launch_invasion(1, troops);
            }
        };
        g.saves = {400};
        g.end = 1000;
        rows.push_back({g, SCREEN_GAME});
    }
    // A custom scenario: a dated victory whose date comes after the save.
    {
        Game g;
        g.name = "custom scenario";
        g.mode = GAME_MODE_CUSTOM;
        g.mission = 0;
        g.scenario_type = 2;
        g.build = [] {
            ScenarioEvent win = trigger(1, TRIGGER_ACTION_VICTORY);
            win.trigger.conditions[TRIGGER_COND_DATE].on = 1;
            ASSERT_TRUE(scenario_add_event(win));
            ASSERT_TRUE(scenario_add_event(message_event(1, 2)));
        };
        g.saves = {600};
        g.end = 1200;
        rows.push_back({g, SCREEN_GAME});
    }
    // The editor's test run of its map: the world runs in the map editor's
    // mode; the map saved from its menu loads back into the editor.
    {
        Game g;
        g.name = "test run";
        g.mode = GAME_MODE_MAP_EDITOR;
        g.mission = 0;
        g.scenario_type = 3;
        g.build = [] { ASSERT_GT(spawn_animal_group(ANIMAL_GROUP_DEER, 260, 250, 8), 0); };
        g.player = [](int32_t t) {
            if (t == 500) spawn_animal_group(ANIMAL_GROUP_DEER, 150, 150, 8);
        };
        g.saves = {400};
        g.end = 800;
        rows.push_back({g, SCREEN_EDITOR_MENU});
    }
    // A networked game of two lords: saved and loaded as every machine
    // does; each machine keeps its own lord and its players.
    {
        Game g;
        g.name = "networked";
        g.mode = GAME_MODE_MULTIPLAYER;
        g.mission = 0;
        g.scenario_type = 3;
        g.build = [] { ASSERT_EQ(headless_place_town(2, 250, 170, nullptr), 1); };
        g.player = [](int32_t t) {
            if (t == 1) headless_set_networked(2);
            if (t == 900) spawn_animal_group(ANIMAL_GROUP_DEER, 150, 150, 8);
        };
        g.networked = true;
        g.loaded = [](int32_t) {
            const NetSession& n = g_net_session;
            EXPECT_EQ(n.networked, 1);
            EXPECT_EQ(n.local_slot, 1);
            EXPECT_EQ(n.slot_dpid[1], 1);
            EXPECT_EQ(n.slot_dpid[2], 2);
            EXPECT_EQ(g_game_facts.game_mode, GAME_MODE_MULTIPLAYER);
        };
        g.saves = {600};
        g.end = 1200;
        rows.push_back({g, 0});
    }

    std::set<int32_t> modes;
    for (const Row& row : rows) {
        const Game& g = row.game;
        SCOPED_TRACE(g.name);
        modes.insert(g.mode);
        std::filesystem::create_directories("saves");
        const StraightRun r = run_straight(g);
        ASSERT_FALSE(after(r.log, g.saves.front()).empty()) << "something happens after the save";
        check_game(g, r);
        // Loaded into the game played on, or into a new game's state, the
        // file runs on alike: the same sums at every later tick.
        const int32_t from = g.saves.front();
        const std::vector<uint32_t> over_played = sums_after_load(g, r, from);
        reset_synchronised_state();
        const std::vector<uint32_t> over_new = sums_after_load(g, r, from);
        EXPECT_EQ(over_played, over_new);
        EXPECT_EQ(over_played.size(), static_cast<size_t>((g.end - from) / 100));
        if (row.screen == 0) {
            headless_set_networked(0);
            continue;
        }
        // The game's own load list: the game comes back on its screen, in
        // its mode and mission, with nothing of the game it replaced
        // waiting in the speaker's queue.
        message_queue_push("A message of the game left behind.", "", "");
        load_through_the_list(g, r.file.at(g.saves.front()), g.mode == GAME_MODE_MAP_EDITOR);
        EXPECT_EQ(g_screen_state.requested_screen, row.screen);
        EXPECT_EQ(tick_counter, g.saves.front());
        if (g.mode != GAME_MODE_MAP_EDITOR) {
            EXPECT_EQ(g_game_facts.game_mode, g.mode);
            EXPECT_EQ(g_game_facts.mission, g.mission);
        }
        EXPECT_EQ(g_message_queue.pending_count, 0);
        EXPECT_EQ(g_message_queue.playing, 0);
        if (g.mode == GAME_MODE_TUTORIAL) {
            // The box shows the saved step once the game view is up.
            g_screen_state.screen = SCREEN_GAME;
            tutorial_frame();
            EXPECT_EQ(g_popup_main.open_id, TUTORIAL_POPUP);
            EXPECT_EQ(g_tutorial_state.step, 17);
            EXPECT_EQ(g_tutorial_state.repeat_count, 2);
        }
    }
    EXPECT_EQ(modes.size(), 6u) << "every mode a game is played in: 0 to 5";
}

// Every entry of the state list that no chunk carries says how it comes
// back after a load, and the state that decides the game's course without
// a step to rebuild it lies inside a saved chunk's table.
TEST(UnsavedState, EveryEntryNamesHowItComesBackAfterALoad) {
    const SaveChunkTable& t = g_save_chunk_table;
    int32_t classes[4] = {};
    for (int32_t i = 0; i < t.unsaved_count; ++i) {
        const SaveChunkEntry& e = t.unsaved[i];
        EXPECT_NE(e.keeping, UNSAVED_UNCLASSED) << e.name;
        EXPECT_NE(e.keeping_reason, nullptr) << e.name;
        EXPECT_GT(e.keeping_reason != nullptr ? std::strlen(e.keeping_reason) : 0u, 10u) << e.name;
        if (e.keeping <= UNSAVED_HARMLESS) ++classes[e.keeping];
    }
    EXPECT_GT(classes[UNSAVED_REBUILT], 0);
    EXPECT_GT(classes[UNSAVED_SET_BY_LOAD], 0);
    EXPECT_GT(classes[UNSAVED_HARMLESS], 0);
    auto saved = [&](const void* target, size_t size) {
        const auto* p = static_cast<const uint8_t*>(target);
        for (int32_t i = 0; i < t.count && t.entries[i].target; ++i) {
            const auto* c = static_cast<const uint8_t*>(t.entries[i].target);
            if (t.entries[i].id != 0 && p >= c && p + size <= c + t.entries[i].size) return true;
        }
        return false;
    };
    EXPECT_TRUE(saved(&g_scenario_runtime, sizeof g_scenario_runtime)) << "the outcome's countdown";
    EXPECT_TRUE(saved(recent_action_age, sizeof recent_action_age));
    EXPECT_TRUE(saved(&g_troop_waves, sizeof g_troop_waves)) << "the start troops' waves";
    EXPECT_TRUE(saved(&start_tunnellers, sizeof start_tunnellers));
    EXPECT_TRUE(saved(&g_herd_points, sizeof g_herd_points)) << "the deer, rabbit and bear spawn points";
    EXPECT_TRUE(saved(&rabbit_boom_countdown, sizeof rabbit_boom_countdown));
    EXPECT_TRUE(saved(&g_lord_statistics, sizeof g_lord_statistics));
    EXPECT_TRUE(saved(&g_delivery_stats, sizeof g_delivery_stats));
    EXPECT_TRUE(saved(&g_game_stats, sizeof g_game_stats));
    EXPECT_TRUE(saved(&g_siege_ai.scan_distance_limit, 4));
}

// The game block's runtime values are checked with the block: a value the
// tick would take out of its range refuses the file; the edges load.
TEST(GameBlockRuntime, ALoadedBlockWithAValueOutOfItsRangeIsRefused) {
    const SaveChunkTable& t = g_save_chunk_table;
    const int32_t e = t.find(1023);
    ASSERT_GE(e, 0);
    ASSERT_NE(t.entries[e].validate, nullptr);
    struct Case {
        const char* what;
        void (*set)(GameBlock&);
        bool accepted;
    };
    const Case cases[] = {
        {"the new game's values", [](GameBlock&) {}, true},
        {"an outcome countdown of 640", [](GameBlock& b) { b.scenario_runtime.message_countdown = 640; }, true},
        {"an outcome countdown of 641", [](GameBlock& b) { b.scenario_runtime.message_countdown = 641; }, false},
        {"an outcome countdown of -1", [](GameBlock& b) { b.scenario_runtime.message_countdown = -1; }, false},
        {"an invasion alert of 2", [](GameBlock& b) { b.scenario_runtime.invasion_alert = 2; }, false},
        {"a negative tally", [](GameBlock& b) { b.scenario_runtime.enemies_killed_of[8] = -1; }, false},
        {"a recent action aged 1,200", [](GameBlock& b) { b.recent_action_age[31] = 1200; }, true},
        {"a recent action aged 1,201", [](GameBlock& b) { b.recent_action_age[31] = 1201; }, false},
        {"a wave countdown of 200", [](GameBlock& b) { b.troop_waves.countdown = 200; }, true},
        {"a wave countdown of 201", [](GameBlock& b) { b.troop_waves.countdown = 201; }, false},
        {"a wave countdown of -2", [](GameBlock& b) { b.troop_waves.countdown = -2; }, false},
        {"deer counted below 0", [](GameBlock& b) { b.troop_waves.start_deer = -1; }, false},
        {"a bought army of 2", [](GameBlock& b) { b.troop_waves.army_purchased = 2; }, false},
        {"start tunnellers below 0", [](GameBlock& b) { b.start_tunnellers = -1; }, false},
        {"the hardest level kept (3 + 1)", [](GameBlock& b) { b.level_played = 4; }, true},
        {"a level above the hardest", [](GameBlock& b) { b.level_played = 5; }, false},
        {"a level below 0", [](GameBlock& b) { b.level_played = -1; }, false},
        {"a rabbit boom of 1,200", [](GameBlock& b) { b.rabbit_boom_countdown = 1200; }, true},
        {"a rabbit boom of 1,201", [](GameBlock& b) { b.rabbit_boom_countdown = 1201; }, false},
        {"a deer point on the map",
         [](GameBlock& b) { b.herd_points.deer[3][0] = 200, b.herd_points.deer[3][1] = 200; }, true},
        {"a deer point off the map", [](GameBlock& b) { b.herd_points.deer[3][0] = 5, b.herd_points.deer[3][1] = 0; },
         false},
        {"a bear point off the map",
         [](GameBlock& b) { b.herd_points.bears[0][0] = 400, b.herd_points.bears[0][1] = 9; }, false},
    };
    for (const Case& c : cases) {
        static GameBlock block;
        block = GameBlock{};
        block.scenario_month = 3;
        c.set(block);
        EXPECT_EQ(t.entries[e].validate(reinterpret_cast<const uint8_t*>(&block), sizeof block, StagedChunks{}),
                  c.accepted)
            << c.what;
    }
}

}  // namespace
}  // namespace vk
