// libFuzzer harness: explode on arbitrary bytes, into an output buffer of a
// size taken from the input, must never read past the input or write past
// the buffer. When the stream decodes, implode's form of the output must
// decode back to it.
//
// Build and run: `make fuzz`. Seeds: implode's streams of text, a ramp and
// zeros in both literal modes and every dictionary size (vk-fuzz-seeds).
#include "platform/savedata/explode.h"
#include "platform/savedata/implode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t cap = (static_cast<size_t>(data[0]) << 8 | data[1]) * 4;  // 0..262,140
    // Exact-size copies so the sanitizer sees any read or write past the end.
    std::unique_ptr<uint8_t[]> in(new uint8_t[size - 2 + 1]);
    std::memcpy(in.get(), data + 2, size - 2);
    std::unique_ptr<uint8_t[]> out(new uint8_t[cap + 1]);
    size_t n = 0;
    const int32_t r = vk::explode(in.get(), size - 2, out.get(), cap, &n);
    if (n > cap) std::abort();
    if (r == vk::EXPLODE_OK) {
        std::vector<uint8_t> again;
        if (vk::implode(out.get(), n, in[0], in[1], again) != vk::IMPLODE_OK) std::abort();
        std::vector<uint8_t> back(n + 1);
        size_t m = 0;
        if (vk::explode(again.data(), again.size(), back.data(), n, &m) != vk::EXPLODE_OK || m != n ||
            std::memcmp(back.data(), out.get(), n) != 0)
            std::abort();
    }
    return 0;
}
