// The sound paced by the game's clock (unattended runs): no device opens, the
// mixer plays as much as the game's clock moves on, and the music buffers
// are refilled on that clock.
#include "platform/sound/sound_test_support.h"

namespace vk {
namespace {

using test::music_file;
using test::wav_constant;

class PacedSoundTest : public test::SoundFixture {
protected:
    void SetUp() override {
        test::SoundFixture::SetUp();
        // Started again, paced by the game's clock.
        sound_->stop_sound_system();
        host_.log.clear();
        sound_->pace_by_game_clock(true);
        sound_->start_sound_system();
        ASSERT_EQ(sound_->driver_open, 1);
    }

    // Frames of `ms` milliseconds each, until the stream stops: how many.
    int32_t frames_until_stopped(int32_t stream, uint32_t ms, int32_t most) {
        for (int32_t frame = 1; frame <= most; ++frame) {
            sound_->advance_by_game_clock(ms);
            if (!sound_->stream_playing(stream)) return frame;
        }
        return -1;
    }
};

TEST_F(PacedSoundTest, NoDeviceOpensAndNoTimerThreadRuns) {
    EXPECT_EQ(host_.audio_source, nullptr);
    for (const std::string& call : host_.log) EXPECT_NE(call, "open_audio");
    sound_->use_music_timer = true;
    sound_->stop_sound_system();
    sound_->start_sound_system();
    EXPECT_FALSE(sound_->music_timer_running());
    EXPECT_EQ(host_.audio_source, nullptr);
    sound_->stop_sound_system();
    for (const std::string& call : host_.log) EXPECT_NE(call, "close_audio");
    // Unpaced, the next start plays on the device again.
    sound_->pace_by_game_clock(false);
    sound_->use_music_timer = false;
    sound_->start_sound_system();
    EXPECT_NE(host_.audio_source, nullptr);
}

TEST_F(PacedSoundTest, AStreamLastsItsLengthOfTheGameClockInFrames) {
    // 22,050 frames a second: a stream of 2 s is 44,100 frames; of 1 s,
    // 22,050 frames. At 16 ms a frame, 2 s end in the 125th frame (2,000 ms),
    // not the 124th (1,984 ms); at 1 ms a frame (22.05 sound frames each,
    // the 0.05 carried), 1 s ends in the 1,000th frame exactly; at 100 ms,
    // 2 s end in the 20th.
    struct Case {
        int32_t sound_frames;
        uint32_t frame_ms;
        int32_t frames;
    };
    const Case cases[] = {{44100, 16, 125}, {22050, 1, 1000}, {44100, 100, 20}, {22051, 1, 1001}};
    for (const Case& c : cases) {
        put_data("fx\\speech\\line.wav", wav_constant(c.sound_frames, 3000));
        sound_->play_stream(STREAM_SPEECH, "fx\\speech\\line.wav", PLAY_ONCE);
        ASSERT_TRUE(sound_->stream_playing(STREAM_SPEECH));
        EXPECT_EQ(frames_until_stopped(STREAM_SPEECH, c.frame_ms, 5000), c.frames)
            << c.sound_frames << " sound frames at " << c.frame_ms << " ms a frame";
        sound_->stop_stream(STREAM_SPEECH);
    }
}

TEST_F(PacedSoundTest, OnlyTheGameClockPlaysTheSound) {
    put_data("fx\\speech\\line.wav", wav_constant(2205, 3000));  // 100 ms
    sound_->play_stream(STREAM_SPEECH, "fx\\speech\\line.wav", PLAY_ONCE);
    // Frames with no time passed on the game's clock: the line stands still,
    // however long the machine takes over them.
    for (int32_t frame = 0; frame < 50; ++frame) {
        sound_frame_update();
        sound_->advance_by_game_clock(0);
    }
    EXPECT_TRUE(sound_->stream_playing(STREAM_SPEECH));
    sound_->advance_by_game_clock(99);
    EXPECT_TRUE(sound_->stream_playing(STREAM_SPEECH));
    sound_->advance_by_game_clock(1);
    EXPECT_FALSE(sound_->stream_playing(STREAM_SPEECH));
}

TEST_F(PacedSoundTest, TheMusicIsRefilledEveryFiftyMillisecondsOfTheGameClock) {
    // Music longer than both buffers (65,536 bytes each, 1,017 samples a
    // 512-byte block: 130,176 samples, about 5.9 s, a buffer): it plays on
    // only while the buffers are refilled as they play out.
    sound_->stop_sound_system();
    sound_->use_music_timer = true;
    sound_->start_sound_system();
    const int32_t seconds = 16;
    put_data("fx\\music\\long.raw", music_file(std::vector<int16_t>(static_cast<size_t>(seconds) * AUDIO_RATE, 4000)));
    sound_->play_music_file_once("fx\\music\\long.raw", 100);
    ASSERT_TRUE(sound_->stream_playing(STREAM_MUSIC));
    // 15 s of 50 ms frames: still playing (two buffers alone last 11.8 s).
    for (int32_t frame = 0; frame < 300; ++frame) sound_->advance_by_game_clock(50);
    EXPECT_TRUE(sound_->stream_playing(STREAM_MUSIC));
    // Past its 16 s, with the next timer run, the music has ended.
    for (int32_t frame = 0; frame < 30; ++frame) sound_->advance_by_game_clock(50);
    EXPECT_FALSE(sound_->stream_playing(STREAM_MUSIC));
}

}  // namespace
}  // namespace vk
