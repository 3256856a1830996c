/*
 * Tests the sound system against a scripted host, from loading files to the samples the mixer puts
 * out. Effects go through the bank, where a loaded file gets a slot, the slot a voice and the
 * voice a volume and pan before it starts; music, ambience and speech play on numbered streams.
 * Rendering is what moves playback on, so a sound ends after its count of frames and not after a
 * time. Steady levels, with opposite signs where two files compete, let one sample tell which file
 * is heard. Music also needs music_timer_callback to refill its buffers, called by hand except
 * where the timer thread itself is tested.
 */
#include "platform/input/window_procedure.h"
#include "platform/sound/sound_test_support.h"

#include <chrono>
#include <thread>

namespace vk {
namespace {

using test::mean_level;
using test::music_file;
using test::wav_constant;

// Adds nothing to the shared fixture; it names this group of tests and is the base of
// MusicStreamTest.
class SoundSystemTest : public test::SoundFixture {};

// The level a constant sample reaches at a volume, centre pan.
int32_t level(int32_t sample, int32_t volume) {
    // Taking the gain from mix_gains and shifting the product right by 15 rounds as the mixer
    // does, so tests can compare exactly. The left side is enough, as they read even indices of
    // the output.
    int32_t l = 0, r = 0;
    mix_gains(volume, 64, l, r);
    return (sample * l) >> 15;
}

// Without a device, driver_open stays 0 and loading reports -1. Every later call must still return
// without starting a stream or a voice, so callers need not ask first whether sound is there.
TEST(SoundSystemWithoutDevice, EverythingIsSilentAndNothingFails) {
    test::ScriptedHost host;  // its sound device does not open
    set_host(&host);
    g_display.app_active = 1;
    SoundSystem sound;
    sound.start_sound_system();
    EXPECT_EQ(sound.driver_open, 0);
    EXPECT_FALSE(sound.music_timer_running());
    EXPECT_EQ(sound.load_sound_into_bank("fx\\button4 22k.wav"), -1);
    sound.play_stream(1, "fx\\wind_short1.wav", 0);
    sound.play_music_file("fx\\music\\mandloop1.raw");
    sound.assign_voice(1);
    sound.start_voice(1);
    sound.pause_all_sound();
    sound.resume_all_sound();
    sound.disable_sound();
    sound.enable_sound();
    sound.music_timer_callback();
    for (int32_t n = 0; n < SOUND_STREAMS; ++n) EXPECT_FALSE(sound.stream_playing(n));
    EXPECT_FALSE(sound.voice_playing(1));
    EXPECT_FALSE(sound.speech_busy());
    sound.stop_sound_system();
    g_display.app_active = 0;
    // The host is a local object, so it is taken out of the global setting before it goes, and
    // after the sound system that used it has stopped.
    set_host(nullptr);
}

// There are 31 voices, numbered from 1. Loading the same file again gives a new slot each time, so
// 32 slots ask for voices and the last is left with -1.
TEST_F(SoundSystemTest, ThirtySecondVoiceFindsNoneAndIsSilent) {
    put_data("fx\\tick.wav", wav_constant(100, 1000));
    for (int32_t slot = 1; slot <= 32; ++slot) {
        ASSERT_EQ(sound_->load_sound_into_bank("fx\\tick.wav"), slot);
        sound_->assign_voice(slot);
        sound_->set_voice_volume_pan(slot, 100, 64);
        sound_->start_voice(slot);
    }
    EXPECT_EQ(sound_->voice_of_slot[31], 31);
    EXPECT_EQ(sound_->voice_of_slot[32], -1);
    EXPECT_FALSE(sound_->voice_playing(32));
    std::vector<int16_t> out = render(10);
    // Each voice adds about 1000 * 100 / 127 = 787, and 31 of them about 24,400. That is below the
    // 16-bit limit of 32,767, so clipping cannot hide a missing or an extra voice.
    EXPECT_EQ(out[0], 31 * level(1000, 100));
    // Once the sounds have ended their voices are free again.
    render(100);
    EXPECT_FALSE(sound_->voice_playing(1));
    EXPECT_EQ(sound_->voice_owner[1], 0);
    // With all voices free again, the slot that went without gets the first one.
    sound_->assign_voice(32);
    EXPECT_EQ(sound_->voice_of_slot[32], 1);
}

TEST_F(SoundSystemTest, PlayerPercentsScaleVoicesAndStreams) {
    put_data("fx\\tone.wav", wav_constant(2000, 10000));
    ASSERT_EQ(sound_->load_sound_into_bank("fx\\tone.wav"), 1);
    sound_->assign_voice(1);
    sound_->set_voice_volume_pan(1, 120, 64);
    sound_->start_voice(1);
    EXPECT_EQ(render(1)[0], level(10000, 120));
    // The percentage acts on a voice already playing: 50 % of volume 120 is 60, heard from the
    // next rendered frame on.
    sound_->set_sound_volume(SETTING_EFFECTS, 50);
    EXPECT_EQ(render(1)[0], level(10000, 60));
    sound_->stop_effects_and_speech();

    sound_->play_on_ambience_stream("fx\\tone.wav", 0);  // table volume 100
    EXPECT_EQ(render(1)[0], level(10000, 100));
    sound_->set_sound_volume(STREAM_AMBIENCE, 40);
    EXPECT_EQ(render(1)[0], level(10000, 40));
}

// The sea is positive and the fire negative, so the sign of a sample shows which file holds the
// stream. The flags argument carries the volume along with the options, as in PLAY_FORCE | 50.
TEST_F(SoundSystemTest, ProtectedAmbienceOutlivesAStopAndForceReplacesIt) {
    put_data("fx\\sea.wav", wav_constant(1000, 4000));
    put_data("fx\\fire.wav", wav_constant(1000, -4000));
    sound_->play_ambience_file("fx\\sea.wav");  // protected, once
    ASSERT_TRUE(sound_->stream_playing(1));
    sound_->stop_stream(1);
    EXPECT_TRUE(sound_->stream_playing(1));
    sound_->play_on_ambience_stream("fx\\fire.wav", 50);  // kept out by the protected file
    EXPECT_GT(render(1)[0], 0);
    sound_->play_on_ambience_stream("fx\\fire.wav", PLAY_FORCE | 50);
    EXPECT_LT(render(1)[0], 0);
    // A protected file that has ended no longer holds the stream.
    sound_->play_stream(1, "fx\\sea.wav", PLAY_FORCE | PLAY_PROTECTED);
    // 1000 frames are the whole length of the file, so the stop that follows meets a protected
    // file that is already over and clears the stream.
    render(1000);
    sound_->stop_stream(1);
    EXPECT_EQ(sound_->stream_started[1], 0);
}

// The speech is 300 frames of silence, so the rendered level is the music's alone. The test
// renders 750 frames in all, less than the music's three blocks, and so needs no refill. Levels
// are averaged and given a tolerance of 2 because the music is compressed.
TEST_F(SoundSystemTest, DuckingSpeechHalvesTheMusicUntilItEnds) {
    put_data("fx\\music\\steady.raw", music_file(std::vector<int16_t>(3 * IMA_BLOCK_SAMPLES, 8000)));
    put_data("fx\\speech\\hush.wav", wav_constant(300, 0));
    sound_->play_music_file("fx\\music\\steady.raw");
    ASSERT_TRUE(sound_->stream_playing(0));
    const double full = mean_level(render(200), 0, 200);
    EXPECT_NEAR(full, level(8000, 100), 2);

    sound_->play_ducking_stream("fx\\speech\\hush.wav");
    EXPECT_EQ(sound_->stream_applied_volume[0], 50);
    EXPECT_NEAR(mean_level(render(200), 0, 200), level(8000, 50), 2);
    sound_->restore_ducked_music();  // the speech still plays: nothing changes
    EXPECT_NEAR(mean_level(render(50), 0, 50), level(8000, 50), 2);

    // 200 + 50 + 100 = 350 frames since the speech began are past its 300. The music stays at 50
    // until restore_ducked_music is called after that end.
    render(100);  // the speech has ended
    sound_->restore_ducked_music();
    EXPECT_EQ(sound_->stream_applied_volume[0], 100);
    EXPECT_NEAR(mean_level(render(200), 0, 200), full, 2);
}

// Renders the music block by block with a timer run after each, as the
// device and the timer would, and returns the frames.
std::vector<int16_t> play_blocks(test::SoundFixture* f, SoundSystem& s, int32_t blocks,
                                 std::vector<int16_t> (test::SoundFixture::*render)(int32_t)) {
    std::vector<int16_t> all;
    for (int32_t i = 0; i < blocks; ++i) {
        std::vector<int16_t> part = (f->*render)(IMA_BLOCK_SAMPLES);
        all.insert(all.end(), part.begin(), part.end());
        // The callback must follow each block: it refills the buffer that has just played out, and
        // without it the music would run dry.
        s.music_timer_callback();
    }
    return all;
}

// Provides two music files of one block each, one positive and one negative. Since a file is just
// one block long, each block played reaches the end of a file, which is where repeating, queuing
// and stopping are decided.
class MusicStreamTest : public SoundSystemTest {
protected:
    void SetUp() override {
        SoundSystemTest::SetUp();
        put_data("fx\\music\\up.raw", music_file(std::vector<int16_t>(IMA_BLOCK_SAMPLES, 1000)));
        put_data("fx\\music\\down.raw", music_file(std::vector<int16_t>(IMA_BLOCK_SAMPLES, -1000)));
    }
    std::vector<int16_t> blocks(int32_t n) { return play_blocks(this, *sound_, n, &MusicStreamTest::render); }
};

// A queued file does not cut in: buffers already filled with the old file play out first. No
// sample may be 0, as that would be a gap, and the first negative one must lie on a multiple of
// the block length.
TEST_F(MusicStreamTest, EndlessFileStartsAgainAndQueuedFileFollowsWithoutAGap) {
    sound_->play_music_file("fx\\music\\up.raw");
    std::vector<int16_t> out = blocks(4);
    for (size_t i = 0; i < out.size(); i += 2) ASSERT_NEAR(out[i], level(1000, 100), 3) << i / 2;

    sound_->queue_music_file("fx\\music\\down.raw");
    out = blocks(4);
    // 0 means that no negative sample has been found yet, so the check for a value above 0 also
    // fails if the switch never comes or comes at the very first frame.
    size_t first_down = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        ASSERT_NE(out[i], 0) << "a gap at frame " << i / 2;
        if (out[i] < 0 && first_down == 0) first_down = i / 2;
    }
    EXPECT_GT(first_down, 0u);
    EXPECT_EQ(first_down % IMA_BLOCK_SAMPLES, 0u);  // the switch falls on a buffer's end
    EXPECT_LT(out[out.size() - 2], 0);              // and the new file goes on
    EXPECT_TRUE(sound_->stream_playing(0));
}

TEST_F(MusicStreamTest, FilePlayedOnceEndsAfterItsLastSample) {
    sound_->current_track = 7;
    sound_->play_music_file_once("fx\\music\\up.raw", 100);
    // Set again after the call, so that the 0 expected below comes from the end of the file,
    // whatever the call itself did to the track.
    sound_->current_track = 7;
    std::vector<int16_t> out = blocks(1);
    for (size_t i = 0; i < out.size(); i += 2) ASSERT_GT(out[i], 0) << i / 2;
    EXPECT_TRUE(sound_->stream_playing(0));
    // After the first block the stream still counts as playing. Its end shows with the next block,
    // which is silent, and the timer run after it clears the track and marks the music as stopped.
    out = blocks(1);
    EXPECT_EQ(out[0], 0);
    EXPECT_FALSE(sound_->stream_playing(0));
    EXPECT_EQ(sound_->stream_started[0], 0);
    EXPECT_EQ(sound_->current_track, 0);
    EXPECT_EQ(sound_->music_stopped, 1);
}

// A failed start must not leave the stream looking busy, or the queued file would wait for an end
// that never comes.
TEST_F(MusicStreamTest, MissingMusicFileLeavesTheStreamSilentAndAQueuedFileStarts) {
    sound_->play_music_file("fx\\music\\nothing.raw");
    EXPECT_FALSE(sound_->stream_playing(0));
    EXPECT_EQ(sound_->music_stopped, 1);
    sound_->queue_music_file("fx\\music\\up.raw");
    EXPECT_TRUE(sound_->stream_playing(0));
}

// While the credits show, the timer follows the end of every music file
// with the credits' piece; elsewhere a file played once just ends.
TEST_F(MusicStreamTest, OnTheCreditsTheirPieceFollowsAFileThatEnds) {
    put_data("fx\\music\\demopiece 22k.raw", music_file(std::vector<int16_t>(IMA_BLOCK_SAMPLES, -1000)));
    g_screen_state.screen = SCREEN_CREDITS;
    sound_->music.update_music();  // what the timer knows of the screens
    sound_->play_music_file_once("fx\\music\\up.raw", 100);
    std::vector<int16_t> out = blocks(2);
    // Index 2 * 10 is the left sample of frame 10 in the first block; the next line reads the same
    // frame of the second block, after the file's end.
    EXPECT_GT(out[2 * 10], 0);
    EXPECT_LT(out[2 * (IMA_BLOCK_SAMPLES + 10)], 0) << "the credits' piece follows";
    EXPECT_STREQ(sound_->music_file_name, "fx\\music\\demopiece 22k.raw");
    EXPECT_TRUE(sound_->stream_playing(0));

    g_screen_state.screen = SCREEN_MAIN_MENU;
    sound_->music.update_music();
    sound_->play_music_file_once("fx\\music\\up.raw", 100);
    out = blocks(2);
    EXPECT_GT(out[2 * 10], 0);
    EXPECT_EQ(out[2 * (IMA_BLOCK_SAMPLES + 10)], 0);
    EXPECT_FALSE(sound_->stream_playing(0));
}

// The system is started again because use_music_timer has to be set before the start that creates
// the thread.
TEST_F(MusicStreamTest, TimerThreadRefillsAndStopsWithTheSystem) {
    sound_->stop_sound_system();
    sound_->use_music_timer = true;
    sound_->start_sound_system();
    ASSERT_TRUE(sound_->music_timer_running());
    sound_->play_music_file("fx\\music\\up.raw");
    render(IMA_BLOCK_SAMPLES);  // one buffer has played out
    bool refilled = false;
    // The refill happens on another thread, so the test polls, for at most 200 * 10 ms = 2 s. A
    // value of -1 means that no buffer is waiting to be filled.
    for (int i = 0; i < 200 && !refilled; ++i) {
        refilled = sound_->mixer.music_buffer_ready() == -1;
        if (!refilled) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(refilled);
    sound_->stop_sound_system();
    EXPECT_FALSE(sound_->music_timer_running());
    EXPECT_EQ(host_.audio_source, nullptr);
}

TEST_F(SoundSystemTest, FocusLossPausesEverythingAndFocusGainResumesIt) {
    // The window procedure drives the global sound system.
    SoundSystem& g = g_sound_system;
    g.use_music_timer = false;
    // The fixture's own system gives up the host's device before the global one opens it.
    sound_->stop_sound_system();
    g.start_sound_system();
    ASSERT_EQ(g.driver_open, 1);
    // Sample i of the ramp is 10 * i, so a sample gives away the position in the file. Volume 127
    // at the centre passes it through unchanged: frame 99 reads 990.
    std::vector<int16_t> ramp(400);
    for (int32_t i = 0; i < 400; ++i) ramp[i] = static_cast<int16_t>(10 * i);
    put_data("fx\\ramp.wav", test::wav_pcm16(ramp, 1));
    put_data("fx\\speech\\talk.wav", wav_constant(400, 3000));
    const int32_t slot = g.load_sound_into_bank("fx\\ramp.wav");
    ASSERT_GE(slot, 1);
    g.assign_voice(slot);
    g.set_voice_volume_pan(slot, 127, 64);
    g.start_voice(slot);
    g.play_on_speech_stream("fx\\speech\\talk.wav", 1);
    std::vector<int16_t> out = render(100);
    EXPECT_EQ(out[2 * 99], 990 + level(3000, 100));

    WindowMessage m;
    m.kind = Msg::KillFocus;
    window_procedure(m);
    EXPECT_EQ(render(50), std::vector<int16_t>(100, 0));
    EXPECT_TRUE(g.voice_playing(slot));  // paused, not ended
    EXPECT_TRUE(g.stream_playing(3));

    m.kind = Msg::SetFocus;
    window_procedure(m);
    out = render(10);
    // Frame 100 of the ramp comes next, with the value 1000: the 50 silent frames rendered during
    // the pause used up none of the file.
    EXPECT_EQ(out[0], 1000 + level(3000, 100));  // both go on where they stopped
    g.stop_sound_system();
    g.use_music_timer = true;
    EXPECT_EQ(g.driver_open, 0);
}

// disable_sound stops even the protected ambience, which a plain stop_stream would leave alone.
// Switching back on brings back the music but not the ambience.
TEST_F(SoundSystemTest, SwitchingSoundOffStopsAllAndOnRestartsTheMusic) {
    put_data("fx\\music\\up.raw", music_file(std::vector<int16_t>(IMA_BLOCK_SAMPLES, 1000)));
    put_data("fx\\tick.wav", wav_constant(100, 1000));
    sound_->play_music_file("fx\\music\\up.raw");
    sound_->play_ambience_file("fx\\tick.wav");  // protected
    ASSERT_EQ(sound_->load_sound_into_bank("fx\\tick.wav"), 1);
    sound_->assign_voice(1);
    sound_->start_voice(1);
    sound_->disable_sound();
    EXPECT_EQ(sound_->enabled, 0);
    EXPECT_EQ(render(10), std::vector<int16_t>(20, 0));
    sound_->assign_voice(1);
    sound_->start_voice(1);  // nothing starts while sound is off
    sound_->play_stream(1, "fx\\tick.wav", 0);
    EXPECT_EQ(render(10), std::vector<int16_t>(20, 0));
    sound_->enable_sound();
    EXPECT_TRUE(sound_->stream_playing(0));
    EXPECT_FALSE(sound_->stream_playing(1));
}

TEST_F(SoundSystemTest, BankIsBoundedAndBadFilesAreRefusedAndReportedOnce) {
    put_data("fx\\tick.wav", wav_constant(100, 1000));
    std::string bad = wav_constant(100, 1000);
    // In a standard WAV file the format chunk's data takes bytes 20 to 35, so 30 bytes end within
    // it.
    bad.resize(30);  // cut inside the format chunk
    put_data("fx\\bad.wav", bad);
    testing::internal::CaptureStderr();
    EXPECT_EQ(sound_->load_sound_into_bank("fx\\bad.wav"), -1);
    EXPECT_EQ(sound_->load_sound_into_bank("fx\\bad.wav"), -1);
    EXPECT_EQ(sound_->load_sound_into_bank("fx\\missing.wav"), -1);
    const std::string said = testing::internal::GetCapturedStderr();
    // The count starts at 1 because slot 0 is not given out. Three failed loads leave it there.
    EXPECT_EQ(sound_->bank_count, 1);  // no entry was used up
    EXPECT_NE(said.find("fx\\bad.wav"), std::string::npos);
    // The first and the last mention are at the same place, so two failed loads of one file wrote
    // one report.
    EXPECT_EQ(said.find("fx\\bad.wav"), said.rfind("fx\\bad.wav")) << said;
    EXPECT_NE(said.find("fx\\missing.wav"), std::string::npos);

    // Jumps to the last free slot in place of loading files until the bank is full; that slot is
    // still given out, and the load after it is refused.
    sound_->bank_count = SAMPLE_SLOT_COUNT - 1;
    EXPECT_EQ(sound_->load_sound_into_bank("fx\\tick.wav"), SAMPLE_SLOT_COUNT - 1);
    EXPECT_EQ(sound_->load_sound_into_bank("fx\\tick.wav"), -1);
}

// The first call takes stream 3 and the next stream 4, so a second line does not cut off the
// first.
TEST_F(SoundSystemTest, SpeechAlternatesStreamsAndKeepsQuietInTheTutorial) {
    put_data("fx\\speech\\a.wav", wav_constant(1000, 100));
    sound_->play_speech_alternating("fx\\speech\\a.wav");
    EXPECT_EQ(sound_->stream_started[3], 1);
    sound_->play_speech_alternating("fx\\speech\\a.wav");
    EXPECT_EQ(sound_->stream_started[4], 1);
    EXPECT_TRUE(sound_->speech_busy());
    g_lord_records[1].outcome = 1;  // the game is decided: speech no longer holds anything up
    EXPECT_FALSE(sound_->speech_busy());
    g_lord_records[1].outcome = 0;
    // Ends the two lines still playing; otherwise speech_busy would be true because of them and
    // say nothing about game mode 4.
    sound_->stop_effects_and_speech();
    g_game_facts.game_mode = 4;
    sound_->play_speech_alternating("fx\\speech\\a.wav");
    EXPECT_FALSE(sound_->speech_busy());
}

// Speech queued on stream 3 waits for the file playing there: the first
// file is heard to its end, and the frame update after it starts the queued
// one; with the stream silent it starts at once; a stop of the stream drops
// what waited.
TEST_F(SoundSystemTest, QueuedSpeechFollowsTheFilePlayingOnTheSpeechStream) {
    put_data("fx\\speech\\first.wav", wav_constant(300, 8000));
    put_data("fx\\speech\\second.wav", wav_constant(300, -8000));
    sound_->play_on_speech_stream("fx\\speech\\first.wav", PLAY_ONCE);
    sound_->queue_on_speech_stream("fx\\speech\\second.wav", PLAY_ONCE);
    EXPECT_TRUE(sound_->speech_waiting());
    EXPECT_GT(render(100)[0], 0);
    sound_->start_queued_speech();  // the first still plays: it goes on
    EXPECT_GT(render(150)[0], 0);
    // 100 + 150 + 60 = 310 frames are past the file's 300. Rendering alone does not start the
    // queued file; that takes the frame update below.
    render(60);  // the first has ended (300 frames)
    EXPECT_FALSE(sound_->stream_playing(STREAM_SPEECH));
    director_->sound_frame_update();
    EXPECT_FALSE(sound_->speech_waiting());
    EXPECT_LT(render(100)[0], 0);
    render(250);  // played once: it ends
    EXPECT_FALSE(sound_->stream_playing(STREAM_SPEECH));

    // A silent stream takes the file at once.
    sound_->queue_on_speech_stream("fx\\speech\\first.wav", PLAY_ONCE);
    EXPECT_FALSE(sound_->speech_waiting());
    EXPECT_GT(render(10)[0], 0);
    // A stop drops what waited: nothing follows.
    sound_->queue_on_speech_stream("fx\\speech\\second.wav", PLAY_ONCE);
    // The first file is just 10 frames in, so the second is still waiting when the stop comes. The
    // frame update after it must find nothing to start.
    sound_->stop_stream(STREAM_SPEECH);
    EXPECT_FALSE(sound_->speech_waiting());
    director_->sound_frame_update();
    EXPECT_FALSE(sound_->stream_playing(STREAM_SPEECH));
}

}  // namespace
}  // namespace vk
