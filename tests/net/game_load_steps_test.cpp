// The load's own steps around the chunks replacing the running game: the
// running game's music, colours and saved selections are reset before, the
// loaded tick is remembered after.
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "missions/scenario_runtime.h"
#include "net/net_session.h"
#include "net/game_load_steps.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "ui/platform_hooks.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vk {
namespace {

class GameLoadSteps : public ::testing::Test {
protected:
    void SetUp() override {
        save();
        install_platform_hooks();  // the music resets the game's counters through them
    }
    void TearDown() override { restore(); }

    // Everything the steps touch, kept to be put back.
    int32_t tick_ = 0, load_tick_ = 0, serial_ = 0, palette_[LORD_SLOTS] = {};
    UnitListEntry unit_ = {};
    MusicDirectorState music_;
    int32_t current_track_ = 0, fade_state_ = 0, fade_start_ = 0, requested_ = 0;
    SiegeAi siege_;
    ScreenState screen_;
    GameFacts facts_;

    void save() {
        tick_ = tick_counter, load_tick_ = load_tick, serial_ = serial_counter;
        std::copy(std::begin(LORD_PALETTE), std::end(LORD_PALETTE), palette_);
        unit_ = g_lords_state.unit_lists[4][0];
        music_ = g_sound_system.music.state;
        current_track_ = g_sound_system.current_track, fade_state_ = g_sound_system.music_fade_state;
        fade_start_ = g_sound_system.music_fade_start, requested_ = g_sound_system.requested_track;
        siege_ = g_siege_ai;
        screen_ = g_screen_state;
        facts_ = g_game_facts;
    }
    void restore() {
        tick_counter = tick_, load_tick = load_tick_, serial_counter = serial_;
        std::copy(std::begin(palette_), std::end(palette_), LORD_PALETTE);
        g_lords_state.unit_lists[4][0] = unit_;
        g_sound_system.music.state = music_;
        g_sound_system.current_track = current_track_, g_sound_system.music_fade_state = fade_state_;
        g_sound_system.music_fade_start = fade_start_, g_sound_system.requested_track = requested_;
        g_siege_ai = siege_;
        g_screen_state = screen_;
        g_game_facts = facts_;
    }
};

TEST_F(GameLoadSteps, ALoadedGameDoesNotKeepTheRunningGamesState) {
    // The file: tick 777, a serial counter of 0, no colours, no unit lists
    // and no music state.
    SaveChunkTable table = SaveChunkTable::empty();
    table.add(&tick_counter, 1046, 4, false);
    table.add(&serial_counter, 1035, 4, false);
    auto reader = std::make_unique<SaveFileReader>();
    reader->add_before_commit_step(prepare_for_loaded_game);
    reader->add_after_load_step(finish_loaded_game);
    tick_counter = 777;
    serial_counter = 0;
    std::vector<uint8_t> file;
    ASSERT_EQ(reader->build_saved_game(table, file), SAVE_OK);

    // The running game: mid-battle, other colours, a saved selection.
    tick_counter = 5;
    serial_counter = 40;
    load_tick = 0;
    LORD_PALETTE[3] = 7;
    g_lords_state.unit_lists[4][0] = UnitListEntry{12, 99};
    g_sound_system.music.state.music_mood = MUSIC_MOOD_BATTLE;
    g_sound_system.current_track = 31;
    g_sound_system.music_fade_state = 0;
    g_siege_ai.current_force = 3;
    g_siege_ai.wall_hits = 4;
    g_screen_state.jester_views = 2;

    ASSERT_EQ(reader->load_saved_game_from(file.data(), file.size(), table), SAVE_OK);
    EXPECT_EQ(g_sound_system.music.state.music_mood, 1);
    EXPECT_EQ(g_sound_system.music_fade_state, 2) << "the battle piece fades out";
    EXPECT_EQ(g_siege_ai.wall_hits, 0) << "the music starts anew";
    EXPECT_EQ(g_screen_state.jester_views, 0);
    EXPECT_TRUE(std::equal(std::begin(LORD_PALETTE), std::end(LORD_PALETTE), std::begin(LORD_PALETTE_DEFAULT)));
    EXPECT_EQ(g_lords_state.unit_lists[4][0].chimp, -1);
    EXPECT_EQ(g_lords_state.unit_lists[4][0].serial, -1);
    EXPECT_EQ(tick_counter, 777);
    EXPECT_EQ(load_tick, 777) << "the loaded tick is the tick of the last load";
    EXPECT_EQ(g_siege_ai.current_force, -1);
    EXPECT_EQ(serial_counter, 1) << "0 is no serial";

    // Out of battle the playing piece goes on; a refused file changes nothing.
    g_sound_system.music_fade_state = 0;
    g_sound_system.music.state.music_mood = 2;
    std::vector<uint8_t> bad = file;
    bad.resize(bad.size() - 1);
    LORD_PALETTE[3] = 7;
    load_tick = 5;
    EXPECT_NE(reader->load_saved_game_from(bad.data(), bad.size(), table), SAVE_OK);
    EXPECT_EQ(LORD_PALETTE[3], 7);
    EXPECT_EQ(load_tick, 5);
    ASSERT_EQ(reader->load_saved_game_from(file.data(), file.size(), table), SAVE_OK);
    EXPECT_EQ(g_sound_system.music_fade_state, 0);
    EXPECT_EQ(g_sound_system.music.state.music_mood, 1);
}

// A load hands the local lord's outcome over again when its countdown to
// the outcome's screen ran out (the won map's question waited, or an older
// file kept no countdown): the countdown is 1, so the first tick asks. Not
// while it still counts, not without an outcome, never in a networked game
// (whose machines each have another local lord).
TEST_F(GameLoadSteps, AnOutcomeWhoseCountdownRanOutIsHandedOverAgain) {
    struct Case {
        const char* what;
        int32_t networked, outcome, countdown, expected;
    };
    const Case cases[] = {
        {"won, the countdown ran out", 0, 1, 0, 1},
        {"lost, the countdown ran out", 0, 2, 0, 1},
        {"the countdown still runs", 0, 1, 100, 100},
        {"no outcome", 0, 0, 0, 0},
        {"a networked game", 1, 1, 0, 0},
    };
    NetSession& n = g_net_session;
    const int32_t held_networked = n.networked, held_slot = n.local_slot;
    const LordRecord held_lord = g_lords_state.lords[3];
    const ScenarioRuntime held_runtime = g_scenario_runtime;
    n.local_slot = 3;
    for (const Case& c : cases) {
        n.networked = c.networked;
        g_lords_state.lords[3].outcome = c.outcome;
        g_scenario_runtime.message_countdown = c.countdown;
        rearm_outcome_after_load();
        EXPECT_EQ(g_scenario_runtime.message_countdown, c.expected) << c.what;
    }
    n.networked = held_networked;
    n.local_slot = held_slot;
    g_lords_state.lords[3] = held_lord;
    g_scenario_runtime = held_runtime;
}

}  // namespace
}  // namespace vk
