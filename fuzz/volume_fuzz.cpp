// libFuzzer harness of the volume table reader (fx\volume.txt): the input is
// the file's text. The scan must stay inside it, hold at most 1,000
// entries, and give every name a volume of 0 to 127.
// Seeds: the data kit's fx\volume.txt.
#include "platform/sound/sound_director.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SoundDirector* director = new SoundDirector();
    SoundDirector& d = *director;
    std::unique_ptr<char[]> text(new char[size + 1]);
    if (size) std::memcpy(text.get(), data, size);
    d.parse_volume_table(text.get(), size);
    if (d.volume_count < 0 || d.volume_count > VOLUME_TABLE_SIZE) std::abort();
    for (int32_t i = 0; i < d.volume_count; ++i) {
        if (d.volume_values[i] < 0 || d.volume_values[i] > 127) std::abort();
        const int32_t v = d.volume_for_sample(d.volume_names[i]);
        if (v < 0 || v > 127) std::abort();
    }
    d.volume_for_sample("fx\\button4 22k.wav");
    return 0;
}
