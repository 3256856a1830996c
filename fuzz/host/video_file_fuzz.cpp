// libFuzzer harness of video files through FFmpeg: the input is a whole
// file, opened by content as the player opens a .bik (the host's decoder,
// with sound, in 5-6-5), then a few pictures and their sound are decoded,
// the video is rewound and its first picture decoded again. A video that
// opens has a size inside the limits and a rate inside 1..120 frames a
// second; every picture is its size; the sound is whole stereo frames;
// nothing may read or write outside the buffers (FFmpeg itself is not
// instrumented: what is checked is the host's use of it).
// Seeds: the data kit's videos.
#include "fuzz_support.h"

#include "platform/host_interface.h"
#include "platform/video/host/ffmpeg_video.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static VideoDecoderFactory* factory = [] {
        fuzz::enter_scratch_data_folder({"binks"});
        return ffmpeg_video_decoders();
    }();
    fuzz::write_file("binks/fuzz.bik", data, size);
    std::unique_ptr<VideoDecoder> v = factory->open("binks/fuzz.bik", PIXEL_FORMAT_565, true);
    if (v == nullptr) return 0;
    const int32_t w = v->width(), h = v->height();
    if (w < 1 || h < 1 || w > VIDEO_MAX_WIDTH || h > VIDEO_MAX_HEIGHT) std::abort();
    if (v->rate_num() < 1 || v->rate_den() < 1 || v->rate_num() > VIDEO_MAX_RATE * v->rate_den()) std::abort();
    std::vector<int16_t> sound;
    uint32_t sum = 0;
    auto picture = [&] {
        if (!v->decode_next_frame()) return false;
        const uint16_t* f = v->frame();
        if (f == nullptr) std::abort();
        // Every pixel of the picture is there to read (the sanitizer checks).
        for (int32_t y = 0; y < h; y += 1 + h / 16)
            for (int32_t x = 0; x < w; ++x) sum += f[static_cast<size_t>(y) * static_cast<size_t>(w) + x];
        sum += f[static_cast<size_t>(w) * static_cast<size_t>(h) - 1];
        v->take_sound(sound);
        if (sound.size() % 2 != 0) std::abort();
        return true;
    };
    for (int32_t i = 0; i < 6 && picture(); ++i) {}
    if (v->rewind()) picture();
    volatile uint32_t keep = sum;
    (void)keep;
    return 0;
}
