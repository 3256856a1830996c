// libFuzzer harness of the music file reader: the input is a headerless
// IMA ADPCM music file (.raw), fed to the mixer's music sample in the
// buffer-sized pieces the music timer reads, with the mixer rendering
// between them; and decoded whole. Neither may read past the bytes given or
// write past the samples they hold.
// Seeds: the first blocks of the data kit's music files.
#include "platform/sound/ima_adpcm.h"
#include "platform/sound/mixer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Whole: exactly as many samples as the bytes hold.
    const int64_t want = ima_samples_for_bytes(static_cast<int64_t>(size));
    std::vector<int16_t> samples(static_cast<size_t>(want) + 1, 0x5A5A);
    std::unique_ptr<uint8_t[]> file(new uint8_t[size + 1]);
    if (size) std::memcpy(file.get(), data, size);
    if (ima_decode(file.get(), static_cast<int64_t>(size), samples.data()) != want) std::abort();
    if (samples[static_cast<size_t>(want)] != 0x5A5A) std::abort();

    // Streamed: the two buffers loaded in turn, pieces of a size taken from
    // the input's length, rendered as the device would pull them.
    static Mixer* mixer = new Mixer();
    Mixer& m = *mixer;
    m.music_init(100);
    const size_t piece = std::max<size_t>(1, (size % 7 + 1) * 512 + size % 5);
    static int16_t out[2 * 4096];
    size_t at = 0;
    for (int32_t guard = 0; guard < 64; ++guard) {
        const int32_t b = m.music_buffer_ready();
        if (b >= 0) {
            const size_t n = std::min(piece, size - at);
            m.music_load_buffer(b, file.get() + at, static_cast<int32_t>(n));
            at += n;
        }
        m.render(out, 4096);
        if (at >= size && !m.music_playing()) break;
    }
    m.music_end();
    return 0;
}
