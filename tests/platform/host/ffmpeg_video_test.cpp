// The video player on the host's FFmpeg decoder, with stand-in videos made
// by the data kit's encoder: frames drawn at the video's rate into the back
// surface in both pixel formats, its sound mixed, and files that must not
// play.
#define VK_DATAKIT_VIDEO 1
#include "../../../tools/datakit/video_writer.h"

#include "platform/sound/sound_test_support.h"
#include "support/borrowed_back_surface.h"
#include "platform/video/host/ffmpeg_video.h"
#include "platform/video/video_player.h"

#include <string>
#include <vector>

namespace vk {
namespace {

constexpr int32_t OWNER = 3;

// Red, green and blue of a 16-bit pixel, each scaled to 0..255.
struct Rgb {
    int r, g, b;
};
Rgb rgb_of(uint16_t p, uint32_t format) {
    if (format == PIXEL_FORMAT_555)
        return {((p >> 10) & 31) * 255 / 31, ((p >> 5) & 31) * 255 / 31, (p & 31) * 255 / 31};
    return {((p >> 11) & 31) * 255 / 31, ((p >> 5) & 63) * 255 / 63, (p & 31) * 255 / 31};
}

class FfmpegVideoTest : public test::SoundFixture {
protected:
    static constexpr int32_t W = 320, H = 240;
    VideoPlayer player_;
    test::BorrowedBackSurface surface_;
    std::vector<uint16_t>& back_ = surface_.pixels;

    void SetUp() override {
        SoundFixture::SetUp();
        player_.decoders = ffmpeg_video_decoders();
        player_.bind_video_sound(sound_.get());
        surface_.lend(W, H, 0x0841);
    }
    void TearDown() override {
        player_.bind_video_sound(nullptr);
        surface_.give_back();
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        SoundFixture::TearDown();
    }

    static std::string encoded(const datakit::StandInVideo& v) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(datakit::encode_stand_in_video(v, bytes));
        return std::string(bytes.begin(), bytes.end());
    }
    // The stand-in of the kit: 160 x 120, 15 frames a second, 22 frames, red, 440 Hz.
    static std::string red_video() {
        datakit::StandInVideo v;
        v.red = 220;
        v.green = 30;
        v.blue = 30;
        return encoded(v);
    }
    uint16_t at(int32_t x, int32_t y) const { return back_[static_cast<size_t>(y) * W + x]; }
    // The leftmost column of the white bar in a row of the picture at (x0, y).
    int32_t bar_column(int32_t x0, int32_t y, uint32_t format) const {
        for (int32_t x = x0; x < x0 + 160; ++x) {
            const Rgb c = rgb_of(at(x, y), format);
            if (c.r > 200 && c.g > 200 && c.b > 200) return x - x0;
        }
        return -1;
    }
};

TEST_F(FfmpegVideoTest, DecoderGivesEveryPictureAndTheSoundAndStartsOver) {
    put("binks/red.bik", red_video());
    std::unique_ptr<VideoDecoder> v = ffmpeg_video_decoders()->open("binks/red.bik", PIXEL_FORMAT_565, true);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->width(), 160);
    EXPECT_EQ(v->height(), 120);
    EXPECT_EQ(v->rate_num() / v->rate_den(), 15);
    std::vector<int16_t> sound;
    for (int pass = 0; pass < 2; ++pass) {
        int32_t frames = 0;
        while (v->decode_next_frame()) {
            if (frames == 0) {
                const Rgb c = rgb_of(v->frame()[60 * 160 + 80], PIXEL_FORMAT_565);
                EXPECT_GT(c.r, 180);
                EXPECT_LT(c.g, 70);
                EXPECT_LT(c.b, 70);
            }
            ++frames;
        }
        EXPECT_EQ(frames, 22) << "pass " << pass;
        v->take_sound(sound);
        if (pass == 0) {
            ASSERT_TRUE(v->rewind());
        }
    }
    // 22 pictures of 1/15 s with a 440 Hz tone at 8000, twice, as stereo.
    const size_t per_pass = 22 * (AUDIO_RATE / 15);
    EXPECT_GE(sound.size() / 2, 2 * per_pass - 2048);
    EXPECT_LE(sound.size() / 2, 2 * per_pass + 2048);
    int peak = 0;
    for (size_t i = 0; i + 1 < sound.size(); i += 2) {
        ASSERT_EQ(sound[i], sound[i + 1]) << "mono played on both sides";
        peak = std::max(peak, std::abs(static_cast<int>(sound[i])));
    }
    EXPECT_NEAR(peak, 8000, 200);
}

TEST_F(FfmpegVideoTest, StandInVideoDrawsFrameByFrameAtItsRateWithItsSoundInBothPixelFormats) {
    put("binks/red.bik", red_video());
    for (uint32_t format : {PIXEL_FORMAT_565, PIXEL_FORMAT_555}) {
        SCOPED_TRACE(format == PIXEL_FORMAT_565 ? "5-6-5" : "5-5-5");
        g_display.pixel_format = format;
        back_.assign(W * H, 0x0841);
        const uint32_t start = host_.clock_ms;
        player_.video_open(0, "red.bik", VIDEO_PLAY_ONCE, 0, 100, 50, OWNER);
        ASSERT_TRUE(player_.video_channel_open(0));
        std::vector<int32_t> bars;  // the bar's column in each new frame
        int64_t last_done = 0;
        double level = 0;
        int32_t slices = 0;
        uint32_t closed_at = 0;
        for (int32_t i = 0; i < 300; ++i) {
            player_.video_draw_frames(OWNER);
            if (!player_.video_channel_open(0)) {
                closed_at = host_.clock_ms - start;
                break;
            }
            if (player_.channels[0].frames_done != last_done) {
                last_done = player_.channels[0].frames_done;
                bars.push_back(bar_column(100, 110, format));
                if (last_done >= 4) {  // the bar has left the picture's first 16 columns
                    const Rgb c = rgb_of(at(100 + 4, 50 + 2), format);
                    EXPECT_GT(c.r, 180) << "frame " << last_done;
                    EXPECT_LT(c.g, 70) << "frame " << last_done;
                    EXPECT_LT(c.b, 70) << "frame " << last_done;
                }
            }
            const std::vector<int16_t> out = render(AUDIO_RATE / 100);
            level += test::mean_level(out, 0, out.size() / 2);
            ++slices;
            host_.clock_ms += 10;
        }
        // 22 frames at 15 a second: the last is due 1,400 ms in and closes the channel.
        EXPECT_GE(closed_at, 1400u);
        EXPECT_LE(closed_at, 1410u);
        ASSERT_EQ(bars.size(), 21u);
        for (size_t k = 1; k < bars.size(); ++k) EXPECT_GT(bars[k], bars[k - 1]) << "frame " << k;
        // Nothing outside the picture's 160 x 120 at (100, 50).
        for (int32_t y = 0; y < H; ++y) {
            for (int32_t x = 0; x < W; ++x) {
                if (x < 100 || x >= 260 || y < 50 || y >= 170) {
                    ASSERT_EQ(at(x, y), 0x0841) << x << "," << y;
                }
            }
        }
        // The tone at 8000 x 100 x 250 / 32768 (about 6,100): a mean level near 3,900.
        EXPECT_GT(level / slices, 3000.0);
        EXPECT_EQ(sound_->mixer.video_sound_queued(0), 0) << "the channel's sound ends with it";
    }
}

// Widths whose rows are not whole 64-byte blocks (the scaler writes such
// blocks): every picture of the video comes out whole, its last column
// included, and the decoder's own memory stays intact to its release.
TEST_F(FfmpegVideoTest, VideosOfAnyWidthGiveWholePictures) {
    for (const int32_t width : {280, 130, 18}) {
        datakit::StandInVideo v{width, 20, 15, 4, 40, 200, 40, 0.0};
        put("binks/odd.bik", encoded(v));
        std::unique_ptr<VideoDecoder> d = ffmpeg_video_decoders()->open("binks/odd.bik", PIXEL_FORMAT_565, false);
        ASSERT_NE(d, nullptr) << width;
        int32_t frames = 0;
        while (d->decode_next_frame()) {
            // The bar crosses the picture; row 10's first and last columns stay green outside it.
            const Rgb c = rgb_of(d->frame()[10 * width + (frames < 2 ? width - 1 : 0)], PIXEL_FORMAT_565);
            EXPECT_GT(c.g, 150) << width << " frame " << frames;
            EXPECT_LT(c.r, 100) << width << " frame " << frames;
            ++frames;
        }
        EXPECT_EQ(frames, 4) << width;
    }
}

TEST_F(FfmpegVideoTest, FilesThatAreNotPlayableVideosLeaveTheChannelFree) {
    const std::string good = red_video();
    datakit::StandInVideo wide;
    wide.width = 4096;
    wide.height = 16;
    wide.frames = 1;
    wide.tone_hz = 0;
    put("binks/wide.bik", encoded(wide));
    put("binks/garbage.bik", std::string(5000, '\x5A'));
    put("binks/empty.bik", "");
    put("binks/sound_only.bik", test::wav_constant(2000, 100));
    put("binks/list.bik", "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\nred.bik\n#EXT-X-ENDLIST\n");
    put("binks/red.bik", good);
    for (const char* name : {"wide.bik", "garbage.bik", "empty.bik", "sound_only.bik", "list.bik", "absent.bik"}) {
        player_.video_open(0, name, VIDEO_PLAY_ONCE, 0, 0, 0, OWNER);
        EXPECT_FALSE(player_.video_channel_open(0)) << name;
    }
    // A video cut off half-way plays what it has and ends.
    put("binks/cut.bik", good.substr(0, good.size() / 2));
    g_display.pixel_format = PIXEL_FORMAT_565;
    player_.video_open(0, "cut.bik", VIDEO_PLAY_ONCE, 0, -40, 200, OWNER);
    ASSERT_TRUE(player_.video_channel_open(0));
    int64_t frames = 0;
    for (int32_t i = 0; i < 200 && player_.video_channel_open(0); ++i) {
        player_.video_draw_frames(OWNER);
        if (player_.video_channel_open(0)) frames = player_.channels[0].frames_done;
        host_.clock_ms += 10;
    }
    EXPECT_FALSE(player_.video_channel_open(0));
    EXPECT_GT(frames, 3);
    EXPECT_LT(frames, 21);
}

}  // namespace
}  // namespace vk
