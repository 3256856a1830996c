// libFuzzer harness of the video player, the game-library side of the
// decoder layer: a .bik file reaches the game only as what its decoder
// reports, so the input plays the decoder. It gives the picture size and
// frame rate (any values, as a damaged file could make a decoder report
// them), then for each decode whether it fails, the sound that came with it
// (any number of samples, odd ones too) and the picture's colour, and
// whether a rewind works; the player opens the video with sound, loops or
// holds it, draws it on either surface at a place from the input as the
// clock moves on, pauses it and closes it. Nothing may read or write outside
// the frame, the surfaces or the sound queue.
//
// Input: width, height, rate numerator, rate denominator (i16 each), place x
// and y (i16 each), flags (u8: loop, target, hold, pause), then bytes read
// by the decodes, the rewinds and the clock's steps in turn.
// Seeds: a few plain videos (vk-fuzz-seeds).
#include "../tests/support/scripted_host.h"
#include "fuzz_support.h"
#include "fuzz_surfaces.h"

#include "platform/sound/sound_system.h"
#include "platform/video/video_decoder.h"
#include "platform/video/video_player.h"

#include <cstdint>
#include <memory>
#include <vector>

using namespace vk;

namespace {

fuzz::Input g_in{nullptr, 0};

struct InputVideo : VideoDecoder {
    int32_t w = 0, h = 0, num = 0, den = 0;
    std::vector<uint16_t> pixels;
    std::vector<int16_t> sound;

    int32_t width() const override { return w; }
    int32_t height() const override { return h; }
    int32_t rate_num() const override { return num; }
    int32_t rate_den() const override { return den; }
    bool decode_next_frame() override {
        if (g_in.done()) return false;
        const uint8_t op = g_in.u8();
        if (op & 1) return false;
        // A decoder's frame always holds width x height pixels (its part of
        // the contract); what is in them comes from the file.
        if (w > 0 && h > 0 && w <= VIDEO_MAX_WIDTH && h <= VIDEO_MAX_HEIGHT)
            pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), g_in.u16());
        const size_t samples = static_cast<size_t>(op >> 1) * 37;
        for (size_t i = 0; i < samples; ++i) sound.push_back(static_cast<int16_t>(i * 91));
        return true;
    }
    const uint16_t* frame() const override { return pixels.empty() ? nullptr : pixels.data(); }
    void take_sound(std::vector<int16_t>& out) override {
        out.insert(out.end(), sound.begin(), sound.end());
        sound.clear();
    }
    bool rewind() override { return (g_in.u8() & 1) != 0; }
};

struct InputDecoders : VideoDecoderFactory {
    InputVideo model;
    std::unique_ptr<VideoDecoder> open(const char*, uint32_t, bool) override {
        return std::make_unique<InputVideo>(model);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static test::ScriptedHost* host = new test::ScriptedHost();
    static SoundSystem* sound = [] {
        fuzz::set_up_surfaces();
        fuzz::enter_scratch_data_folder({"binks"});
        fuzz::write_file("binks/v.bik", nullptr, 0);
        set_host(host);
        auto* s = new SoundSystem();
        s->enabled = 1;
        s->driver_open = 1;  // the mixer takes the video's sound without a device
        return s;
    }();
    static InputDecoders* decoders = new InputDecoders();
    static VideoPlayer* player = [] {
        auto* p = new VideoPlayer();
        p->bind_video_sound(sound);
        p->decoders = decoders;
        return p;
    }();

    g_in = fuzz::Input{data, size};
    InputVideo& v = decoders->model;
    v.w = static_cast<int16_t>(g_in.u16());
    v.h = static_cast<int16_t>(g_in.u16());
    v.num = static_cast<int16_t>(g_in.u16());
    v.den = static_cast<int16_t>(g_in.u16());
    const int32_t x = static_cast<int16_t>(g_in.u16());
    const int32_t y = static_cast<int16_t>(g_in.u16());
    const uint8_t flags = g_in.u8();
    constexpr int32_t OWNER = 3;
    player->video_open(0, "v.bik", (flags & 1) ? VIDEO_REPEAT : VIDEO_PLAY_ONCE, (flags >> 1) & 1, x, y, OWNER);
    if (flags & 4) player->video_hold_channel(0, 1);
    for (int32_t step = 0; step < 200 && !g_in.done() && player->video_channel_open(0); ++step) {
        host->clock_ms += g_in.u8();
        if ((flags & 8) && step == 3) player->video_pause(0, true);
        if ((flags & 8) && step == 6) player->video_pause(0, false);
        player->video_draw_frames(OWNER);
        player->video_step_frames();
        int16_t out[2 * 64];
        sound->mixer.render(out, 64);
    }
    player->video_close_all();
    return 0;
}
