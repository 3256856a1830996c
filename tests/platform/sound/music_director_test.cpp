#include "net/game_facts.h"
#include "platform/core/random_table.h"
#include "platform/sound/music_director.h"
#include "platform/sound/sound_test_support.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace vk {
namespace {

using test::mean_level;
using test::music_file;
using test::wav_constant;

constexpr const char* DEMO = "fx\\music\\demopiece 22k.raw";

class MusicDirectorTest : public test::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        g_screen_state.screen = SCREEN_GAME;
        g_net_session.local_slot = 1;
        g_siege_ai = SiegeAi{};
        host_.clock_ms = 100000;
        g_game_facts.battle_activity_start = static_cast<int32_t>(host_.clock_ms);
    }
    void TearDown() override {
        g_siege_ai = SiegeAi{};
        SoundFixture::TearDown();
    }

    MusicDirector& music() { return sound_->music; }
    LordRecord& lord() { return g_lord_records[1]; }
    int32_t now() const { return static_cast<int32_t>(host_.clock_ms); }

    // A music file of `blocks` ADPCM blocks that all hold `level`.
    static void put_music(const char* name, int32_t blocks, int16_t level) {
        put_data(name, music_file(std::vector<int16_t>(static_cast<size_t>(blocks) * IMA_BLOCK_SAMPLES, level)));
    }

    // One frame of `ms` milliseconds: the clock moves on and the director
    // runs; while the music streams, the device plays the frame's sound with
    // a music timer run after every 50 ms of it. Returns the sound played.
    std::vector<int16_t> frame(int32_t ms) {
        host_.clock_ms += static_cast<uint32_t>(ms);
        music().update_music();
        std::vector<int16_t> out;
        for (int32_t done = 0; done < ms && sound_->stream_started[STREAM_MUSIC]; done += 50) {
            const int32_t slice = std::min(50, ms - done);
            const std::vector<int16_t> part = render(slice * AUDIO_RATE / 1000 + 1);
            out.insert(out.end(), part.begin(), part.end());
            sound_->music_timer_callback();
        }
        return out;
    }
};

// --- peace ---

TEST_F(MusicDirectorTest, PeaceSilencesFollowTheirTableAndLevelTwoAlternatesItsPieces) {
    put_music(DEMO, 2, 3000);
    lord().popularity = 8000;
    lord().population = 15;
    lord().work_rate = 100;
    constexpr int32_t STEP = 50;
    const int32_t expected[] = {30000, 45000, 60000, 45000, 90000, 60000, 30000};
    std::vector<int32_t> silences, pieces;
    int32_t silent_since = now() + STEP;  // the first frame starts the count
    bool playing = false;
    while (pieces.size() < std::size(expected) && now() < 100000 + 500000) {
        frame(STEP);
        if (!playing && sound_->current_track > 0) {
            playing = true;
            pieces.push_back(sound_->current_track);
            silences.push_back(now() - silent_since);
        } else if (playing && sound_->current_track == 0) {
            playing = false;
            silent_since = now();
        }
    }
    ASSERT_EQ(silences.size(), std::size(expected));
    for (size_t i = 0; i < silences.size(); ++i) {
        // The count starts in the frame after the music stopped and the
        // piece starts in the frame after it was chosen.
        EXPECT_GE(silences[i], expected[i]) << "silence " << i;
        EXPECT_LE(silences[i], expected[i] + 4 * STEP) << "silence " << i;
        EXPECT_EQ(pieces[i], i % 2 == 0 ? 15 : 14) << "piece " << i;
    }
    EXPECT_EQ(music().state.music_mood, 2);
    EXPECT_EQ(music().state.silence_index, 1);
}

TEST_F(MusicDirectorTest, PeacePiecesByPopularityPopulationAndWorkRate) {
    struct Case {
        const char* what;
        int32_t popularity, population, work_rate, cycle;
        int32_t piece, mood, next_cycle;
    };
    const Case cases[] = {
        {"80 %, 15 people, work rate 100", 8000, 15, 100, 0, 15, 2, 1},
        {"the same, next step", 8000, 15, 100, 1, 14, 2, 2},
        {"work rate 81 on a quiet step", 8000, 15, 81, 3, 14, 2, 0},
        {"work rate 129 on a quiet step", 8000, 15, 129, 1, 14, 2, 2},
        {"work rate 80 on a quiet step", 8000, 15, 80, 1, 16, 2, 2},
        {"work rate 80 on another step", 8000, 15, 80, 0, 15, 2, 1},
        {"everyone happy, 100 people", 10000, 100, 100, 3, 16, 2, 0},
        {"50 %, 9 people", 5000, 9, 100, 0, 13, 1, 1},
        {"level 1 at its last step restarts the cycle", 5000, 9, 100, 2, 12, 1, 0},
        {"75 % but only 12 people", 7500, 12, 100, 0, 13, 1, 1},
        {"49 %", 4900, 50, 100, 0, 11, 0, 1},
        {"nobody: no quiet pieces", 9000, 0, 0, 1, 18, 0, 2},
        {"popularity past the scale", 20000, 15, 100, 0, 15, 2, 1},
    };
    for (const Case& c : cases) {
        lord().popularity = c.popularity;
        lord().population = c.population;
        lord().work_rate = c.work_rate;
        music().state.peace_cycle = c.cycle;
        sound_->requested_track = 0;
        sound_->silence_start = 1234;
        music().choose_peace_track();
        EXPECT_EQ(sound_->requested_track, c.piece) << c.what;
        EXPECT_EQ(music().state.music_mood, c.mood) << c.what;
        EXPECT_EQ(music().state.peace_cycle, c.next_cycle) << c.what;
        EXPECT_EQ(sound_->silence_start, 0) << c.what;
    }
}

TEST_F(MusicDirectorTest, ChanceDrawsFromThePresentationGeneratorNeverTheRandomTable) {
    RandomTable before;
    std::memcpy(&before, &g_random_table, sizeof before);
    lord().popularity = 8000;
    lord().population = 15;
    lord().work_rate = 130;  // a busy lord: level 4 on a quiet step, by chance
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        g_presentation_random.state = seed;
        PresentationRandom copy(seed);
        const bool odd = (copy.next() & 1) != 0;
        music().state.peace_cycle = 1;
        sound_->requested_track = 0;
        music().choose_peace_track();
        EXPECT_EQ(sound_->requested_track, odd ? 18 : 14) << seed;
    }
    // Narration: odd missions 1 to 21 always take track 5, the others by chance.
    g_game_facts.mission = 3;
    music().select_music_track(4, 100);
    EXPECT_EQ(sound_->requested_track, 5);
    g_game_facts.mission = 1000;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        g_presentation_random.state = seed;
        PresentationRandom copy(seed);
        sound_->requested_track = 0;
        music().select_music_track(4, 100);
        EXPECT_EQ(sound_->requested_track, (copy.next() & 1) != 0 ? 5 : 4) << seed;
    }
    music().reset_music_state();
    EXPECT_GE(music().state.peace_cycle, 0);
    EXPECT_LE(music().state.peace_cycle, 3);
    EXPECT_EQ(std::memcmp(&before, &g_random_table, sizeof before), 0);
}

// --- battle ---

TEST_F(MusicDirectorTest, BattlePlaysItsOpeningThenRepeatsItsLoopThenClosesWithAVictoryLine) {
    // Each piece has its own loudness: the sound tells which one plays.
    put_music("fx\\music\\honor_03.raw", 3, 4000);
    put_music("fx\\music\\honor_04.raw", 3, 8000);
    put_music("fx\\music\\honor_05.raw", 3, 12000);
    put_data("fx\\speech\\general_victory6.wav", wav_constant(2000, 100));
    lord().key_buildings[KEY_BUILDING_CAMPGROUND].slot = 3;
    lord().lord_chimp = 9;
    lord().enemy_troops = 12;
    const int32_t gain = 100 * 100 / 127;  // a piece requested at 100 with table volume 100
    auto piece_of = [&](double level) {
        for (int32_t p = 1; p <= 3; ++p)
            if (std::abs(level - 4000.0 * p * gain / 127) < 300) return p;
        return level < 50 ? 0 : -1;
    };
    // The level of each 10 ms of sound, as a piece number (1 opening, 2 loop, 3 closing).
    std::vector<int32_t> heard;
    auto listen = [&](int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) {
            const std::vector<int16_t> out = frame(10);
            const size_t n = out.size() / 2;
            if (n > 20) heard.push_back(piece_of(mean_level(out, 10, n - 10)));
        }
    };
    listen(80);  // 800 ms: the opening (138 ms) and the loop at least four times
    EXPECT_EQ(music().state.music_mood, MUSIC_MOOD_BATTLE);
    EXPECT_EQ(sound_->stream_flags[STREAM_MUSIC] & PLAY_LOOP_MASK, 0u) << "the loop repeats";
    lord().enemy_troops = 0;
    director_->last_speech_name[0] = '\0';
    frame(10);  // the battle ends in this frame: the loop stops at once
    EXPECT_EQ(sound_->stream_started[STREAM_MUSIC], 0);
    EXPECT_EQ(sound_->requested_track, 32);
    EXPECT_STREQ(director_->last_speech_name, "general_victory6.wav");
    EXPECT_TRUE(sound_->stream_playing(STREAM_SPEECH) || sound_->stream_playing(STREAM_SPEECH_SECOND));
    listen(30);
    EXPECT_EQ(sound_->current_track, 0) << "the closing piece played once";
    EXPECT_EQ(music().state.music_mood, 1);

    // The runs of what was heard: opening, loop, closing; the loop for more
    // than one play of its file.
    std::vector<std::pair<int32_t, int32_t>> runs;
    for (int32_t p : heard) {
        if (p <= 0) continue;  // silence and the frames around the changes
        if (runs.empty() || runs.back().first != p) runs.push_back({p, 0});
        ++runs.back().second;
    }
    ASSERT_EQ(runs.size(), 3u) << "heard pieces in another order";
    EXPECT_EQ(runs[0].first, 1);
    EXPECT_EQ(runs[1].first, 2);
    EXPECT_EQ(runs[2].first, 3);
    EXPECT_GT(runs[1].second, 3 * 14) << "the loop played only once";
}

TEST_F(MusicDirectorTest, BattleStartsOnlyOnceAndNotWhenTheEnemyIsBeatenOrInTheEditor) {
    lord().enemy_troops = 4;
    g_siege_ai.beaten = 1;
    frame(10);
    EXPECT_NE(music().state.music_mood, MUSIC_MOOD_BATTLE);
    g_siege_ai.beaten = 0;
    g_siege_ai.forces_prepared = 1;
    frame(10);
    EXPECT_EQ(music().state.music_mood, MUSIC_MOOD_BATTLE);
    EXPECT_EQ(g_siege_ai.forces_prepared, 0);
    EXPECT_EQ(sound_->requested_track, 29);
    // The forced flag keeps the battle going without enemies.
    music().set_music_battle_flag(1);
    lord().enemy_troops = 0;
    frame(10);
    EXPECT_EQ(music().state.battle_over, 0);
    music().set_music_battle_flag(0);
    g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    frame(10);
    EXPECT_EQ(music().state.battle_over, 0) << "no battle end in the editor";
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    frame(10);
    EXPECT_EQ(music().state.battle_over, 1);
    // A battle piece ending off the game screens ends the battle mood.
    g_screen_state.screen = SCREEN_MAIN_MENU;
    music().update_music();
    music().music_file_ended();
    EXPECT_EQ(music().state.music_mood, 1);
}

// The briefing opened from a game counts as the game for the battle's
// pieces; any other briefing ends the battle mood when a piece ends.
TEST_F(MusicDirectorTest, BattlePiecesGoOnUnderTheBriefingOfTheGame) {
    music().set_music_battle_flag(1);
    frame(10);
    ASSERT_EQ(music().state.music_mood, MUSIC_MOOD_BATTLE);
    g_screen_state.screen = SCREEN_BRIEFING;
    g_screen_state.briefing_from_game = 1;
    music().update_music();
    music().music_file_ended();
    EXPECT_EQ(music().state.music_mood, MUSIC_MOOD_BATTLE);
    EXPECT_EQ(music().state.battle_step, 2) << "the loop follows the opening";
    g_screen_state.briefing_from_game = 0;
    music().update_music();
    music().music_file_ended();
    EXPECT_EQ(music().state.music_mood, 1);
}

TEST_F(MusicDirectorTest, NetworkedBattleFollowsTheActivityOfFourSecondWindows) {
    g_net_session.networked = 1;
    g_game_facts.battle_activity = 400;
    frame(4000);
    EXPECT_NE(music().state.music_mood, MUSIC_MOOD_BATTLE) << "the window is not over";
    frame(10);
    EXPECT_EQ(g_game_facts.last_battle_activity, 400);
    EXPECT_EQ(g_game_facts.battle_activity, 0);
    EXPECT_EQ(music().state.music_mood, MUSIC_MOOD_BATTLE);
    g_game_facts.battle_activity = 199;
    frame(4010);
    EXPECT_EQ(music().state.battle_over, 1);
    EXPECT_EQ(sound_->requested_track, 32);
}

// --- requests and fades ---

TEST_F(MusicDirectorTest, ARequestWaitsWhileTheWindowIsInactiveAndStartsWhenItIsInFront) {
    put_music("fx\\music\\mandloop1.raw", 4, 2000);
    g_screen_state.screen = SCREEN_STORY;
    g_display.app_active = 0;
    music().set_music_track(7);
    music().update_music();
    EXPECT_EQ(sound_->current_track, 0);
    EXPECT_EQ(sound_->requested_track, 7);
    g_display.app_active = 1;
    const std::vector<int16_t> out = frame(20);
    EXPECT_EQ(sound_->current_track, 7);
    EXPECT_EQ(sound_->requested_track, 0) << "a piece played once is no longer requested";
    EXPECT_GT(mean_level(out, 10, out.size() / 2), 500.0);

    // At start-up the activation message still waits in the queue, but the
    // host already shows the new window in front: the loading music starts.
    sound_->stop_stream(STREAM_MUSIC);
    g_display.app_active = 0;
    host_.window_exists = true;
    music().set_music_track(7);
    music().update_music();
    EXPECT_EQ(sound_->current_track, 7);
    // Once a deactivation was handled (surfaces to restore), nothing starts.
    sound_->stop_stream(STREAM_MUSIC);
    g_display.restore_pending = 1;
    music().set_music_track(7);
    music().update_music();
    EXPECT_EQ(sound_->current_track, 0);
    g_display.restore_pending = 0;
    host_.window_exists = false;
}

TEST_F(MusicDirectorTest, FadesRunTheirCourseAndRequestsWaitForThem) {
    put_music("fx\\music\\chantloop1.raw", 40, 2000);
    put_music("fx\\music\\vldmrk2_22k.raw", 40, 2000);
    g_screen_state.screen = SCREEN_MAIN_MENU;
    music().select_music_track(3, 100);
    music().fade_in_next_track();
    frame(10);
    ASSERT_EQ(sound_->current_track, 3);
    const int32_t full = sound_->stream_volume[STREAM_MUSIC];
    ASSERT_GT(full, 0);
    EXPECT_EQ(sound_->stream_applied_volume[STREAM_MUSIC], 0) << "a fade-in starts silent";
    frame(10000);
    EXPECT_EQ(sound_->stream_applied_volume[STREAM_MUSIC], full * 50 / 100);
    // A fade-out now goes on from half the loudness.
    music().fade_out_music();
    frame(1);
    EXPECT_EQ(sound_->stream_applied_volume[STREAM_MUSIC], full * 50 / 100);
    music().select_music_track(2, 100);
    frame(249);
    EXPECT_EQ(sound_->stream_applied_volume[STREAM_MUSIC], full * 25 / 100);
    EXPECT_EQ(sound_->current_track, 3) << "the request waits for the fade";
    frame(250);  // the fade ends and the request starts in the same frame
    EXPECT_EQ(sound_->music_fade_state, 0);
    EXPECT_EQ(sound_->current_track, 2);
    EXPECT_EQ(sound_->stream_applied_volume[STREAM_MUSIC], sound_->stream_volume[STREAM_MUSIC]);
    // A fade-out to silence takes a second (an endless track that stays
    // requested would start again).
    music().fade_out_music();
    music().set_music_track(0);
    frame(500);
    EXPECT_EQ(sound_->stream_applied_volume[STREAM_MUSIC], sound_->stream_volume[STREAM_MUSIC] / 2);
    frame(500);
    EXPECT_EQ(sound_->current_track, 0);
    // Track 15 fades out whatever else plays; track 0 clears a request.
    music().select_music_track(2, 100);
    frame(10);
    music().select_track_15();
    EXPECT_EQ(sound_->music_fade_state, 2);
    EXPECT_EQ(sound_->requested_track, 15);
    music().set_music_track(0);
    EXPECT_EQ(sound_->requested_track, 0);
}

// --- warnings, the hidden piece, loading ---

TEST_F(MusicDirectorTest, SiegeWarningsNeedACampgroundAndALivingLord) {
    put_data("fx\\speech\\General_Warning4.wav", wav_constant(200, 100));
    put_data("fx\\speech\\General_Warning15.wav", wav_constant(200, 100));
    g_siege_ai.keep_intruders = 3;
    frame(10);
    EXPECT_EQ(g_siege_ai.keep_intruders, 0);
    EXPECT_STREQ(director_->last_speech_name, "");
    lord().key_buildings[KEY_BUILDING_CAMPGROUND].slot = 2;
    lord().lord_chimp = 5;
    g_siege_ai.keep_intruders = 1;
    frame(10);
    EXPECT_STREQ(director_->last_speech_name, "General_Warning4.wav");
    director_->last_speech_name[0] = '\0';
    g_siege_ai.keep_intruders = 1;
    frame(90000);
    EXPECT_STREQ(director_->last_speech_name, "") << "within 90 s of the last warning";
    EXPECT_EQ(g_siege_ai.keep_intruders, 0);
    g_siege_ai.keep_intruders = 1;
    frame(10);
    EXPECT_STREQ(director_->last_speech_name, "General_Warning4.wav");
    g_siege_ai.wall_hits = 1;
    g_siege_ai.force_replans = 1;
    frame(10);
    EXPECT_STREQ(director_->last_speech_name, "General_Warning15.wav");
    EXPECT_EQ(g_siege_ai.force_replans, 2);
    // A new game: the music and the battle news start anew.
    music().reset_music_state();
    reset_battle_news(0);
    EXPECT_EQ(g_siege_ai.wall_hits, 0);
    EXPECT_EQ(g_siege_ai.force_replans, 0);
}

TEST_F(MusicDirectorTest, HiddenPieceOnlyWhenItsFileOpens) {
    g_screen_state.jester_views = 3;
    frame(10);
    EXPECT_EQ(g_screen_state.jester_views, 4);
    EXPECT_NE(sound_->requested_track, 21);
    put_music("fx\\music\\german_easter1.raw", 2, 1000);
    g_screen_state.jester_views = 3;
    frame(10);
    EXPECT_EQ(sound_->requested_track, 21);
    EXPECT_EQ(music().state.music_mood, 1);
}

TEST_F(MusicDirectorTest, LoadedBattleMoodBecomesPeaceAndTheRequestIsCleared) {
    music().state.music_mood = MUSIC_MOOD_BATTLE;
    sound_->requested_track = 31;
    music().music_state_loaded();
    EXPECT_EQ(music().state.music_mood, 1);
    EXPECT_EQ(sound_->requested_track, 0);
}

}  // namespace
}  // namespace vk
