// libFuzzer harness of the WAV reader: the SDL host's decode_wav (SDL's
// loader, then the conversion to 16-bit stereo at the mixer's rate within a
// bounded work buffer) on a whole file image, and the decoded sound played
// through an effect voice and a stream of the game's mixer. A decoded sound
// is whole stereo frames; nothing may read or write outside the buffers.
// Seeds: the data kit's shorter .wav files.
#include "platform/host/sdl_host.h"
#include "platform/sound/mixer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SdlHost* host = new SdlHost();
    static Mixer* mixer = new Mixer();
    std::unique_ptr<uint8_t[]> file(new uint8_t[size + 1]);
    if (size) std::memcpy(file.get(), data, size);
    std::vector<int16_t> frames;
    if (!host->decode_wav(file.get(), size, frames)) {
        if (!frames.empty()) std::abort();  // a refusal leaves nothing
        return 0;
    }
    if (frames.empty() || frames.size() % 2 != 0) std::abort();
    const int32_t count = static_cast<int32_t>(frames.size() / 2);
    mixer->voice_start(1, frames.data(), count, 2);
    mixer->stream_start(1, std::vector<int16_t>(frames), 100, 1);
    static int16_t out[2 * 4096];
    for (int32_t i = 0; i < 4 && (mixer->voice_playing(1) || mixer->stream_playing(1)); ++i) mixer->render(out, 4096);
    mixer->voice_stop(1);
    mixer->stream_close(1);
    return 0;
}
