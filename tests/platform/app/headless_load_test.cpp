// A saved game loads into one state: from any screen, paused or not, with
// any change of the view under way, the same checksum; saved again at once,
// the same bytes in every chunk but those the load's own steps rewrite. The
// headless runner loads and saves through the game's own path.
#include "platform/app/headless_run.h"
#include "platform/app/headless_audit.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "military/tribes.h"
#include "net/game_facts.h"
#include "net/game_load_steps.h"
#include "net/state_list.h"
#include "platform/core/random_table.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sound/music_director.h"
#include "world/vegetation.h"
#include "world/world_chunks.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace vk {
namespace {

using Bytes = std::vector<uint8_t>;

uint32_t u32_at(const Bytes& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
    return v;
}

// Each chunk of a file as stored (raw, or its compressed block), by id.
std::map<uint32_t, Bytes> stored_chunks(const Bytes& f) {
    size_t at = 4;  // the writer always writes the header's six sections
    for (int section = 0; section < 6; ++section) at += 4 + u32_at(f, at);
    at += 4;
    const size_t d = at;
    const uint32_t count = u32_at(f, d + 8);
    const size_t body = d + SAVE_DIRECTORY_LENGTH;
    std::map<uint32_t, Bytes> out;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t id = u32_at(f, d + 832 + 4 * i);
        const uint32_t offset = u32_at(f, d + 1632 + 4 * i);
        const bool packed = u32_at(f, d + 1232 + 4 * i) != 0;
        const uint32_t size = packed ? 12 + u32_at(f, body + offset + 4) : u32_at(f, d + 32 + 4 * i);
        out[id] = Bytes(f.begin() + static_cast<ptrdiff_t>(body + offset),
                        f.begin() + static_cast<ptrdiff_t>(body + offset + size));
    }
    return out;
}

Bytes save_now() {
    Bytes file;
    EXPECT_EQ(g_save_file_reader.build_saved_game(g_save_chunk_table, file), SAVE_OK);
    return file;
}

// One lord's town at work for a while: workers on their ways, goods in
// the stores, the week's phase somewhere in the middle.
Bytes town_at_work() {
    headless_new_world(7);
    // The music of a peaceful town: a battle mood left by a game before
    // would be saved, and a load ends a battle's music.
    reset_music_state();
    EXPECT_EQ(headless_place_town(1, 110, 170, nullptr), 1);
    EXPECT_EQ(headless_add_peasants(1, 12), 12);
    headless_run_ticks(2345);
    return save_now();
}

void install_load_steps() {
    install_world_load_step();
    install_music_load_steps();
    install_game_load_steps();
}

// What differs between machines, or on one machine from load to load,
// without touching the game: the screen and its menu, the pause key, a turn
// or a change of the displayed heights asked just before the load.
struct LocalState {
    const char* what;
    int32_t game_view_shown, paused_by_menu, paused, pending_rotation, height_view_request;
};

constexpr LocalState LOCAL_STATES[] = {
    {"the game screen", 1, 0, 0, 8, 0},
    {"the game screen with its menu open", 1, 1, 0, 8, 0},
    {"the game screen, paused", 1, 0, 1, 8, 0},
    {"the front end", 0, 0, 0, 8, 0},
    {"the game screen with a turn of the view asked", 1, 0, 0, 2, 0},
    {"the game screen with the heights flattening", 1, 0, 0, 8, 3},
    {"the front end with the full heights asked", 0, 0, 0, 8, 2},
};

void set_local_state(const LocalState& l) {
    g_game_facts.game_view_shown = l.game_view_shown;
    g_game_facts.paused_by_menu = l.paused_by_menu;
    game_paused = l.paused;
    g_world_map.pending_rotation = l.pending_rotation;
    g_world_map.height_view_request = l.height_view_request;
}

// The runner's load is the game's: its steps ran (the tick of the last
// load is the loaded tick, the siege planner has no current force).
TEST(SavedGameLoad, TheRunnerLoadsThroughTheGamesOwnSteps) {
    const Bytes file = town_at_work();
    const int32_t saved_tick = tick_counter;
    const std::string path = std::string(std::getenv("VK_TEST_TMP") ? std::getenv("VK_TEST_TMP") : "/tmp") +
                             "/headless-load-" + std::to_string(::getpid()) + ".sav";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), f), file.size());
    std::fclose(f);

    headless_run_ticks(100);
    load_tick = 0;
    g_siege_ai.current_force = 5;
    ASSERT_EQ(headless_load_map(path.c_str()), 1);
    EXPECT_EQ(tick_counter, saved_tick);
    EXPECT_EQ(load_tick, saved_tick);
    EXPECT_EQ(g_siege_ai.current_force, -1);
    const uint32_t by_runner = headless_state_checksum();

    // The program's load of the same file gives the same game.
    headless_run_ticks(100);
    install_load_steps();
    ASSERT_EQ(g_save_file_reader.load_saved_game_from(file.data(), file.size(), g_save_chunk_table), SAVE_OK);
    EXPECT_EQ(headless_state_checksum(), by_runner);

    // The runner saves as the game saves: the same file again.
    const std::string again = path + ".again";
    ASSERT_EQ(headless_save_game(again.c_str()), 1);
    f = std::fopen(again.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    Bytes written(file.size() + 1);
    written.resize(std::fread(written.data(), 1, written.size(), f));
    std::fclose(f);
    EXPECT_EQ(written, save_now());
    std::remove(path.c_str());
    std::remove(again.c_str());
    EXPECT_EQ(headless_save_game("/nonexistent-folder/x.sav"), 0);
}

// One file, one state: the checksum, the tick, the random table and the
// persons are the same whatever this machine showed or did at the load.
TEST(SavedGameLoad, OneFileLoadsIntoOneStateFromAnyScreen) {
    const Bytes file = town_at_work();
    install_load_steps();
    RandomTable saved_random;
    std::memcpy(static_cast<void*>(&saved_random), &g_random_table, sizeof saved_random);
    const int32_t saved_tick = tick_counter;

    uint32_t first = 0;
    for (const LocalState& l : LOCAL_STATES) {
        SCOPED_TRACE(l.what);
        headless_run_ticks(50);  // the running game is elsewhere
        set_local_state(l);
        ASSERT_EQ(g_save_file_reader.load_saved_game_from(file.data(), file.size(), g_save_chunk_table), SAVE_OK);
        const uint32_t sum = headless_state_checksum();
        if (&l == &LOCAL_STATES[0]) first = sum;
        EXPECT_EQ(sum, first);
        EXPECT_EQ(tick_counter, saved_tick);
        EXPECT_EQ(std::memcmp(&saved_random, &g_random_table, sizeof saved_random), 0);
        EXPECT_EQ(game_paused, 0);  // a load leaves the game running
        EXPECT_EQ(g_world_map.height_view_request, 0);
    }
    g_game_facts.paused_by_menu = 0;
    g_game_facts.game_view_shown = 1;
}

// The chunks that the load's own steps rewrite; the rest of a saved game
// comes back byte for byte.
//   1024 the week's phase: `prepare_lords_for_game` starts it at 0;
//   1023 the game block: the same step copies the scenario's start values
//        into it (`scenario_apply_start_values`: the trader's delays, the
//        market's prices);
//   1013 the buildings: `reset_production_ticks` clears their last
//        production tick, `recheck_entrances_after_load` their entrances;
//   1015 the persons: `upgrade_chimps_after_load` takes the values of the
//        per-type tables again (sprite set, step delay, ...);
//   1017 the wind: `vegetation_clear_counters` starts it calm;
//   1034 the sector map: `recount_sector_row` for every row, then the marks
//        and force points derived from it;
//   1018, 1019 the view's scroll: `world_view_clamp` keeps it inside the map;
//   1001, 1002, 1007 the drawing of the tiles (sprites, appearance): every
//        tile marked for the map passes, which draw it again.
constexpr uint32_t REWRITTEN_BY_THE_LOAD[] = {1001, 1002, 1007, 1013, 1015, 1017, 1018, 1019, 1023, 1024, 1034};

bool rewritten_by_the_load(uint32_t id) {
    for (uint32_t r : REWRITTEN_BY_THE_LOAD)
        if (r == id) return true;
    return false;
}

// The layers that are wholly this machine's drawing of the world.
bool wholly_presentation(uint32_t id) {
    const SaveChunkTable& t = g_save_chunk_table;
    const int32_t e = t.find(static_cast<uint16_t>(id));
    return e >= 0 && t.entries[e].mask == &WHOLLY_PRESENTATION;
}

TEST(SavedGameLoad, SavedAgainAtOnceEveryChunkButTheRebuiltOnesIsTheSame) {
    const Bytes file = town_at_work();
    install_load_steps();
    for (const LocalState& l : {LOCAL_STATES[0], LOCAL_STATES[3]}) {
        SCOPED_TRACE(l.what);
        set_local_state(l);
        ASSERT_EQ(g_save_file_reader.load_saved_game_from(file.data(), file.size(), g_save_chunk_table), SAVE_OK);
        const Bytes again = save_now();
        const std::map<uint32_t, Bytes> before = stored_chunks(file), after = stored_chunks(again);
        ASSERT_EQ(before.size(), after.size());
        int32_t kept = 0;
        for (const auto& [id, bytes] : before) {
            ASSERT_EQ(after.count(id), 1u) << id;
            if (rewritten_by_the_load(id)) continue;
            EXPECT_TRUE(after.at(id) == bytes) << "chunk " << id;
            ++kept;
        }
        EXPECT_EQ(kept, 88 - 11);
        // A file saved right after a load loads into the same game again:
        // the same checksum, every chunk but the drawing the same.
        const uint32_t loaded = headless_state_checksum();
        ASSERT_EQ(g_save_file_reader.load_saved_game_from(again.data(), again.size(), g_save_chunk_table), SAVE_OK);
        EXPECT_EQ(headless_state_checksum(), loaded);
        const std::map<uint32_t, Bytes> third = stored_chunks(save_now());
        for (const auto& [id, bytes] : after) {
            if (wholly_presentation(id)) continue;
            EXPECT_TRUE(third.at(id) == bytes) << "chunk " << id << " after a second load";
        }
    }
}

// The runner's worlds with their woods (eight lords' works, 35 trees each,
// and the trees they seed while they run) keep every tree through a save
// and a load: none stands where the check after a load thins trees out.
TEST(SavedGameLoad, TheRunnersWoodsKeepEveryTreeThroughASaveAndALoad) {
    headless_new_world(7);
    ASSERT_EQ(headless_place_towns(8, true, nullptr), 1);
    headless_run_ticks(3000);
    auto trees = [] {
        int32_t n = 0;
        for (int32_t i = 1; i < PLANT_SLOTS; ++i) {
            const Plant& p = g_vegetation.plants[i];
            if (p.status != 0 && p.type >= 1 && p.type <= 4) ++n;
        }
        return n;
    };
    const int32_t before = trees();
    ASSERT_GE(before, 8 * HEADLESS_WORKS_TREES);
    const Bytes file = save_now();
    install_load_steps();
    ASSERT_EQ(g_save_file_reader.load_saved_game_from(file.data(), file.size(), g_save_chunk_table), SAVE_OK);
    EXPECT_EQ(trees(), before);
    headless_new_world(7);
}

}  // namespace
}  // namespace vk
