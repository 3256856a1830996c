/*
 * Drives the mixer without a sound device: each test starts voices, streams or music buffers,
 * pulls interleaved stereo frames and compares them with levels worked out beforehand. Position
 * moves only when frames are rendered, so the frame counts decide exactly where a sound ends,
 * repeats or hands over to the next buffer. Music goes through the ADPCM encoder first and is
 * therefore compared with a tolerance, while plain samples at full gain must match exactly.
 */
#include "platform/sound/ima_adpcm.h"
#include "platform/sound/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vk {
namespace {

std::vector<int16_t> stereo(int32_t frames, int16_t left, int16_t right) {
    std::vector<int16_t> s(static_cast<size_t>(frames) * 2);
    for (int32_t i = 0; i < frames; ++i) {
        s[2 * i] = left;
        s[2 * i + 1] = right;
    }
    return s;
}

// The buffer starts at 12345 rather than 0, so frames that the mixer leaves unwritten can't pass
// for silence.
std::vector<int16_t> render(Mixer& m, int32_t frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
    m.render(out.data(), frames);
    return out;
}

struct GainCase {
    int32_t volume, pan;
    double left, right;  // expected gains as fractions of 1
};

TEST(MixGains, LinearVolumeAndBalancePan) {
    // Pan 64 is the centre, and only the side turned away from loses level: pan 72 leaves the left
    // (127 - 72) / (127 - 64) = 55/63, pan 32 leaves the right 32/64. Volume then scales both
    // sides by volume/127.
    const GainCase cases[] = {
        {127, 64, 1.0, 1.0},                              // full volume, centre: as recorded
        {127, 0, 1.0, 0.0},                               // hard left
        {127, 127, 0.0, 1.0},                             // hard right
        {127, 72, 55.0 / 63, 1.0},                        // right of centre: the left side is turned down
        {127, 32, 1.0, 0.5},                              // left of centre
        {30, 127, 0.0, 30.0 / 127},                       // quiet and hard right
        {0, 64, 0.0, 0.0},          {500, -9, 1.0, 0.0},  // out of range values are clamped
    };
    for (const GainCase& c : cases) {
        int32_t l = -1, r = -1;
        mix_gains(c.volume, c.pan, l, r);
        EXPECT_NEAR(l / 32768.0, c.left, 1e-4) << c.volume << "/" << c.pan;
        EXPECT_NEAR(r / 32768.0, c.right, 1e-4) << c.volume << "/" << c.pan;
    }
}

TEST(Mixer, VoicePlaysItsFramesScaledAndThenStops) {
    Mixer m;
    std::vector<int16_t> sound = stereo(100, 10000, -10000);
    m.voice_set_volume_pan(3, 127, 127);
    m.voice_start(3, sound.data(), 100, 1);
    EXPECT_TRUE(m.voice_playing(3));
    std::vector<int16_t> out = render(m, 150);
    EXPECT_EQ(out[0], 0);  // hard right: nothing on the left
    EXPECT_EQ(out[1], -10000);
    // Frame 99 is the last of the sound; index 2 * frame + 1 is its right sample.
    EXPECT_EQ(out[2 * 99 + 1], -10000);
    EXPECT_EQ(out[2 * 100 + 1], 0);  // the sound has ended: silence follows
    EXPECT_FALSE(m.voice_playing(3));
    // Voices outside 1..31 are ignored.
    m.voice_start(0, sound.data(), 100, 1);
    m.voice_start(32, sound.data(), 100, 1);
    EXPECT_FALSE(m.voice_playing(0));
    EXPECT_EQ(render(m, 10), std::vector<int16_t>(20, 0));
}

TEST(Mixer, LoopCountsRepeatTheSound) {
    Mixer m;
    std::vector<int16_t> sound = stereo(10, 1000, 1000);
    m.voice_set_volume_pan(1, 127, 64);
    m.voice_start(1, sound.data(), 10, 3);
    m.voice_set_volume_pan(2, 127, 64);
    m.voice_start(2, sound.data(), 10, 0);  // endless
    std::vector<int16_t> out = render(m, 40);
    // Three plays of 10 frames cover frames 0 to 29, so frame 29 is the last on which both voices
    // add up, 1000 + 1000.
    EXPECT_EQ(out[2 * 29], 2000);  // both play through the third time
    EXPECT_EQ(out[2 * 30], 1000);  // then only the endless one
    EXPECT_FALSE(m.voice_playing(1));
    EXPECT_TRUE(m.voice_playing(2));
}

TEST(Mixer, SumsAreClippedNotWrapped) {
    Mixer m;
    std::vector<int16_t> loud = stereo(8, 30000, -30000);
    for (int32_t v = 1; v <= 4; ++v) {
        m.voice_set_volume_pan(v, 127, 64);
        m.voice_start(v, loud.data(), 8, 1);
    }
    std::vector<int16_t> out = render(m, 8);
    // Four voices add up to 120000 on the left; cut to 16 bits that would wrap round to -11072.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
}

TEST(Mixer, PausedStreamKeepsItsPlaceAndStillCountsAsPlaying) {
    Mixer m;
    std::vector<int16_t> ramp(200);
    for (int32_t i = 0; i < 100; ++i) ramp[2 * i] = ramp[2 * i + 1] = static_cast<int16_t>(i * 100);
    m.stream_start(2, std::move(ramp), 127, 1);
    std::vector<int16_t> out = render(m, 40);
    EXPECT_EQ(out[2 * 39], 3900);
    m.stream_pause(2, true);
    EXPECT_TRUE(m.stream_playing(2));
    EXPECT_EQ(render(m, 30), std::vector<int16_t>(60, 0));
    m.stream_pause(2, false);
    // 60 frames are left after the first 40, so 70 run past the end and the stream stops within
    // this call.
    out = render(m, 70);
    EXPECT_EQ(out[0], 4000);  // on from frame 40
    EXPECT_FALSE(m.stream_playing(2));
}

TEST(Mixer, MusicBuffersPlayInTurnAndRunDry) {
    Mixer m;
    m.music_init(127);
    EXPECT_FALSE(m.music_playing());
    // Two buffers of one block each: a level of 1000, then -1000.
    uint8_t a[IMA_BLOCK_BYTES], b[IMA_BLOCK_BYTES];
    std::vector<int16_t> up(IMA_BLOCK_SAMPLES, 1000), down(IMA_BLOCK_SAMPLES, -1000);
    int32_t index = 0;
    ASSERT_EQ(ima_encode_block(up.data(), IMA_BLOCK_SAMPLES, index, a), IMA_BLOCK_BYTES);
    // The second block is encoded from step index 0 again, independent of where the first one
    // ended.
    index = 0;
    ASSERT_EQ(ima_encode_block(down.data(), IMA_BLOCK_SAMPLES, index, b), IMA_BLOCK_BYTES);
    // The result is the number of the buffer to fill next, or -1 while both are still waiting to
    // be played.
    ASSERT_EQ(m.music_buffer_ready(), 0);
    m.music_load_buffer(0, a, IMA_BLOCK_BYTES);
    ASSERT_EQ(m.music_buffer_ready(), 1);
    m.music_load_buffer(1, b, IMA_BLOCK_BYTES);
    EXPECT_EQ(m.music_buffer_ready(), -1);
    EXPECT_TRUE(m.music_playing());

    // Music takes one mono sample per frame, so this call uses up exactly the first buffer.
    std::vector<int16_t> out = render(m, IMA_BLOCK_SAMPLES);
    EXPECT_NEAR(out[2 * 1000], 1000, 40);
    EXPECT_EQ(out[2 * 1000], out[2 * 1000 + 1]);  // mono on both sides
    EXPECT_EQ(m.music_buffer_ready(), 0);         // the first buffer played out
    out = render(m, IMA_BLOCK_SAMPLES);
    EXPECT_NEAR(out[2 * 1000], -1000, 40);
    // The last sample has already gone out, yet the music counts as playing until a further render
    // finds both buffers empty.
    EXPECT_TRUE(m.music_playing());
    out = render(m, 10);
    EXPECT_FALSE(m.music_playing());  // both buffers ran dry
    EXPECT_EQ(out[0], 0);
}

TEST(Mixer, EmptyMusicBufferPlaysAsNothing) {
    Mixer m;
    m.music_init(127);
    std::vector<int16_t> up(IMA_BLOCK_SAMPLES, 2000);
    uint8_t a[IMA_BLOCK_BYTES];
    int32_t index = 0;
    ima_encode_block(up.data(), IMA_BLOCK_SAMPLES, index, a);
    m.music_load_buffer(0, a, IMA_BLOCK_BYTES);
    m.music_load_buffer(1, nullptr, 0);
    m.music_load_buffer(0, a, IMA_BLOCK_BYTES);  // not ready: ignored
    std::vector<int16_t> out = render(m, IMA_BLOCK_SAMPLES + 5);
    EXPECT_NEAR(out[2 * 1000], 2000, 60);
    // Frame 1017 is the first after the block. Silence here shows that the empty buffer added no
    // sound and that the repeated load of buffer 0 wasn't queued behind it.
    EXPECT_EQ(out[2 * IMA_BLOCK_SAMPLES], 0);
    EXPECT_FALSE(m.music_playing());
}

}  // namespace
}  // namespace vk
