// The video player's channels over a scripted decoder: pacing at the video's
// rate, the last frame, loops, holds, pauses, names, volumes and drawing
// into the surfaces, clipped.
#include "platform/video/video_player.h"

#include "platform/sound/sound_test_support.h"
#include "support/borrowed_back_surface.h"
#include "ui/platform_hooks.h"

#include <string>
#include <vector>

namespace vk {
namespace {

using test::wav_constant;

// A video of `frames` pictures, each filled with its number (1, 2, ...) or
// with `colour`, and `sound_per_frame` stereo frames of sound at 1000 with
// each picture when opened with sound.
struct FakeVideo : VideoDecoder {
    int32_t w = 8, h = 4, frames = 5, num = 10, den = 1;
    uint16_t colour = 0;
    int32_t sound_per_frame = 0;
    int32_t fail_at = -1;  // the decode of this picture fails
    int32_t at = 0;
    std::vector<uint16_t> pixels;
    std::vector<int16_t> pending;

    int32_t width() const override { return w; }
    int32_t height() const override { return h; }
    int32_t rate_num() const override { return num; }
    int32_t rate_den() const override { return den; }
    bool decode_next_frame() override {
        if (at >= frames || at + 1 == fail_at) return false;
        ++at;
        pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h),
                      colour != 0 ? colour : static_cast<uint16_t>(at));
        pending.insert(pending.end(), 2 * static_cast<size_t>(sound_per_frame), 1000);
        return true;
    }
    const uint16_t* frame() const override { return pixels.data(); }
    void take_sound(std::vector<int16_t>& out) override {
        out.insert(out.end(), pending.begin(), pending.end());
        pending.clear();
    }
    bool rewind() override {
        at = 0;
        return true;
    }
};

struct FakeDecoders : VideoDecoderFactory {
    FakeVideo model;
    std::string path;
    bool with_sound = false;
    uint32_t format = 0;
    std::unique_ptr<VideoDecoder> open(const char* p, uint32_t f, bool sound) override {
        path = p;
        format = f;
        with_sound = sound;
        if (path.find("missing") != std::string::npos) return nullptr;
        auto video = std::make_unique<FakeVideo>(model);
        if (!sound) video->sound_per_frame = 0;
        return video;
    }
};

class VideoPlayerTest : public test::SoundFixture {
protected:
    static constexpr int32_t W = 40, H = 30;
    static constexpr int32_t OWNER = 7;
    VideoPlayer player_;
    FakeDecoders decoders_;
    test::BorrowedBackSurface surface_;
    std::vector<uint16_t>& back_ = surface_.pixels;

    void SetUp() override {
        SoundFixture::SetUp();
        player_.decoders = &decoders_;
        player_.bind_video_sound(sound_.get());
        surface_.lend(W, H, 0xABCD);
        g_display.pixel_format = PIXEL_FORMAT_565;
    }
    void TearDown() override {
        player_.bind_video_sound(nullptr);
        surface_.give_back();
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        SoundFixture::TearDown();
    }

    uint16_t at(int32_t x, int32_t y) const { return back_[static_cast<size_t>(y) * W + x]; }
    // The owner's frame, `ms` after the last one.
    void draw(int32_t ms) {
        host_.clock_ms += static_cast<uint32_t>(ms);
        player_.video_draw_frames(OWNER);
    }
    void open(const char* name, int32_t channel = 0, VideoLoop loop = VIDEO_PLAY_ONCE, int32_t x = 2, int32_t y = 3) {
        player_.video_open(channel, name, loop, 0, x, y, OWNER);
    }
};

TEST_F(VideoPlayerTest, FramesFollowTheVideosRateAndTheLastOneClosesTheChannel) {
    open("intro.bik");
    ASSERT_TRUE(player_.video_channel_open(0));
    EXPECT_EQ(decoders_.path, "binks/intro.bik");
    EXPECT_EQ(decoders_.format, PIXEL_FORMAT_565);
    // 10 frames a second, drawn every 10 ms: frame n shows from 100 (n - 1) ms.
    std::vector<int32_t> shown;
    draw(0);
    for (int32_t t = 0; t < 600 && player_.video_channel_open(0); t += 10) {
        shown.push_back(at(2, 3));
        draw(10);
    }
    ASSERT_EQ(shown.size(), 40u) << "the channel closes at the last frame, 400 ms in";
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], static_cast<int32_t>(i / 10 + 1)) << i;
    EXPECT_EQ(player_.channels[0].finished, 1);
    EXPECT_EQ(at(1, 3), 0xABCD);
    EXPECT_EQ(at(10, 3), 0xABCD);
    EXPECT_EQ(at(2, 2), 0xABCD);
    EXPECT_EQ(at(2, 7), 0xABCD);
    EXPECT_EQ(at(9, 6), 4);
    // The next step clears the finished mark.
    player_.video_step_frames();
    EXPECT_EQ(player_.channels[0].finished, 0);
}

TEST_F(VideoPlayerTest, OtherOwnersDoNotDrawAndTicksAdvanceWithoutDrawing) {
    open("intro.bik");
    host_.clock_ms += 250;
    player_.video_draw_frames(OWNER + 1);
    EXPECT_EQ(at(2, 3), 0xABCD);
    for (int i = 0; i < 3; ++i) player_.video_step_frames();  // three frames are due
    EXPECT_EQ(at(2, 3), 0xABCD);
    draw(0);
    EXPECT_EQ(at(2, 3), 3);
}

TEST_F(VideoPlayerTest, ALoopingVideoNeverFinishes) {
    open("intro.bik", 0, VIDEO_REPEAT);
    draw(0);
    for (int32_t i = 0; i < 120; ++i) draw(10);  // 1.2 s: three times through
    EXPECT_TRUE(player_.video_channel_open(0));
    EXPECT_EQ(player_.channels[0].finished, 0);
    EXPECT_EQ(player_.channels[0].frames_done, 13);
    EXPECT_EQ(at(2, 3), 3);  // frame 13 is the third of the third pass
}

TEST_F(VideoPlayerTest, HeldLastFrameStaysWhileItsSpeechPlaysAtMostTwentySeconds) {
    put_data("fx\\speech\\long.wav", wav_constant(AUDIO_RATE, 100));
    sound_->play_on_speech_stream("fx\\speech\\long.wav", 1);
    ASSERT_TRUE(sound_->stream_playing(3));
    open("message_default.bik", 1);
    player_.video_hold_channel(1, 3);
    draw(0);
    for (int32_t i = 0; i < 100; ++i) draw(10);
    EXPECT_TRUE(player_.video_channel_open(1)) << "held on its last frame";
    EXPECT_EQ(at(2, 3), 5) << "the last frame shows";
    sound_->stop_stream(3);
    draw(100);  // the next due frame closes the channel
    EXPECT_FALSE(player_.video_channel_open(1));
    EXPECT_TRUE(player_.channels[1].finished != 0);

    // The speech never ends (nothing renders it): the hold lasts 20 s.
    sound_->play_on_speech_stream("fx\\speech\\long.wav", 1);
    open("message_default.bik", 1);
    player_.video_hold_channel(1, 3);
    draw(0);
    for (int32_t i = 0; i < 1999; ++i) draw(10);
    EXPECT_TRUE(player_.video_channel_open(1));
    draw(10);  // 20 s: the hold ends and the due frame closes the channel
    EXPECT_FALSE(player_.video_channel_open(1));
    // Closing channel 1 asks for the panel to be redrawn.
    note_panel_video_end(player_);
    EXPECT_EQ(g_screen_state.panel_redraw, 1);
    EXPECT_EQ(g_screen_state.panel_video, 0);
}

TEST_F(VideoPlayerTest, APausedVideoKeepsItsPlace) {
    open("intro.bik");
    draw(0);
    draw(150);
    EXPECT_EQ(at(2, 3), 2);
    player_.video_pause(0, true);
    draw(5000);
    EXPECT_EQ(at(2, 3), 2);
    player_.video_pause(0, false);
    draw(10);
    EXPECT_EQ(at(2, 3), 2);
    draw(50);  // 210 ms of play
    EXPECT_EQ(at(2, 3), 3);
}

TEST_F(VideoPlayerTest, NamesAreReplacedAndTheSoundFollowsTheRequestedNamesVolume) {
    director_->parse_volume_table("\"pg_taunt1.bik\" 50\n", 19);
    decoders_.model.sound_per_frame = 100;
    open("pg_taunt1.bik");
    EXPECT_EQ(decoders_.path, "binks/pig_attack.bik");
    EXPECT_TRUE(decoders_.with_sound);
    // The first picture's sound is queued at open; it plays at 50 x 250 / 32768.
    EXPECT_EQ(sound_->mixer.video_sound_queued(0), 100);
    const std::vector<int16_t> out = render(100);
    EXPECT_EQ(out[0], 1000 * 50 * 250 / 32768);
    EXPECT_EQ(out[1], out[0]);
    EXPECT_EQ(sound_->mixer.video_sound_queued(0), 0);

    open("rt_anger1.bik");
    EXPECT_EQ(decoders_.path, "binks/rt_angry.bik");
    EXPECT_FALSE(decoders_.with_sound) << "this one never plays sound";
    EXPECT_EQ(sound_->mixer.video_sound_queued(0), 0);

    sound_->disable_sound();
    open("pg_vict1.bik");
    EXPECT_EQ(decoders_.path, "binks/pig_attack.bik");
    EXPECT_FALSE(decoders_.with_sound) << "silent while sound is off";
    EXPECT_TRUE(player_.video_channel_open(0));
}

TEST_F(VideoPlayerTest, VideosThatDoNotOpenOrDecodeLeaveTheChannelFree) {
    // Each refusal leaves one line naming the file and the reason.
    auto refused = [&](const char* name, const char* line) {
        testing::internal::CaptureStderr();
        open(name);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(player_.video_channel_open(0)) << line;
        EXPECT_EQ(err, std::string("video: binks\\") + line + "\n");
    };
    // No such file, and a file that is there but is no video.
    refused("missing.bik", "missing.bik refused: not found");
    put("binks/missing_pictures.bik", "not a video");
    refused("missing_pictures.bik", "missing_pictures.bik refused: does not open as a video");
    decoders_.model.fail_at = 1;
    refused("intro.bik", "intro.bik refused: no frame decodes");
    decoders_.model.fail_at = -1;
    decoders_.model.w = VIDEO_MAX_WIDTH + 1;
    refused("intro.bik", "intro.bik refused: picture size or frame rate out of range");
    decoders_.model.w = 8;
    decoders_.model.num = 0;
    refused("intro.bik", "intro.bik refused: picture size or frame rate out of range");
    decoders_.model.num = 10;
    refused("..\\secret.bik", "..\\secret.bik refused: not found");  // it would leave the data folder
    EXPECT_EQ(decoders_.path, "binks/intro.bik");
    // A decode error in the middle ends the video there.
    decoders_.model.fail_at = 3;
    open("intro.bik");
    draw(0);
    draw(100);
    EXPECT_EQ(at(2, 3), 1) << "frame 2 is the last that decodes: it is not drawn";
    EXPECT_FALSE(player_.video_channel_open(0));
    // Without a decoder nothing opens.
    player_.decoders = nullptr;
    open("intro.bik");
    EXPECT_FALSE(player_.video_channel_open(0));
}

TEST_F(VideoPlayerTest, FramesAreClippedToTheirSurfaceAndConvertedToItsPixelFormat) {
    decoders_.model.w = 16;
    decoders_.model.h = 12;
    decoders_.model.colour = 0xF800;  // red in 5-6-5
    const struct {
        int32_t x, y;
    } places[] = {{-5, -4}, {30, 25}, {-100, 5}, {39, 29}, {40, 0}, {0, 30}, {-2000000000, 2000000000}};
    for (const auto& p : places) {
        back_.assign(W * H, 0xABCD);
        open("intro.bik", 0, VIDEO_PLAY_ONCE, p.x, p.y);
        draw(0);
        for (int32_t y = 0; y < H; ++y) {
            for (int32_t x = 0; x < W; ++x) {
                const bool inside = x >= p.x && x < int64_t{p.x} + 16 && y >= p.y && y < int64_t{p.y} + 12;
                ASSERT_EQ(at(x, y), inside ? 0xF800 : 0xABCD) << p.x << "," << p.y << " at " << x << "," << y;
            }
        }
    }
    // The display changed to 5-5-5 under a playing video: pixels are converted.
    open("intro.bik", 0, VIDEO_PLAY_ONCE, 0, 20);
    draw(0);
    EXPECT_EQ(at(0, 29), 0xF800);
    g_display.pixel_format = PIXEL_FORMAT_555;
    draw(100);
    EXPECT_EQ(at(0, 29), 0x7C00);
    // The view surface is a target too; no surface, no drawing.
    std::vector<uint16_t> view(static_cast<size_t>(VIEW_PITCH) * VIEW_HEIGHT, 0);
    uint16_t* saved_view = g_display.view_pixels;
    g_display.view_pixels = view.data();
    player_.video_open(0, "intro.bik", VIDEO_PLAY_ONCE, 1, VIEW_WIDTH - 4, VIEW_HEIGHT - 2, OWNER);
    draw(0);
    EXPECT_EQ(decoders_.format, PIXEL_FORMAT_555);
    EXPECT_EQ(view[static_cast<size_t>(VIEW_HEIGHT - 1) * VIEW_PITCH + VIEW_WIDTH - 1], 0xF800);
    EXPECT_EQ(view[static_cast<size_t>(VIEW_HEIGHT - 3) * VIEW_PITCH + VIEW_WIDTH - 1], 0);
    g_display.view_pixels = nullptr;
    draw(100);
    g_display.view_pixels = saved_view;
}

}  // namespace
}  // namespace vk
