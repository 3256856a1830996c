#include "platform/savedata/implode_codes.h"

namespace vk::implode_codes {
namespace {

// Code lengths in compact form: each byte gives a length (low four bits) for
// (high four bits + 1) symbols in a row.
constexpr uint8_t LITERAL_LENGTHS[] = {
    11, 124, 8,  7,  28, 7,  188, 13,  76,  4,   10,  8,   12, 10, 12, 10, 8,  23, 8,  9,  7,  6,  7,  8,  7,
    6,  55,  8,  23, 24, 12, 11,  7,   9,   11,  12,  6,   7,  22, 5,  7,  24, 6,  11, 9,  6,  7,  22, 7,  11,
    38, 7,   9,  8,  25, 11, 8,   11,  9,   12,  8,   12,  5,  38, 5,  38, 5,  11, 7,  5,  6,  21, 6,  10, 53,
    8,  7,   24, 10, 27, 44, 253, 253, 253, 252, 252, 252, 13, 12, 45, 12, 45, 12, 61, 12, 45, 44, 173};
constexpr uint8_t LENGTH_LENGTHS[] = {2, 35, 36, 53, 38, 23};
constexpr uint8_t DISTANCE_LENGTHS[] = {2, 20, 53, 230, 247, 151, 248};

template <int N, int M>
void build(const uint8_t (&compact)[M], Code (&out)[N]) {
    uint8_t lengths[N] = {};
    int symbol = 0;
    for (int i = 0; i < M; ++i) {
        int count = (compact[i] >> 4) + 1;
        for (int k = 0; k < count && symbol < N; ++k) lengths[symbol++] = compact[i] & 15;
    }
    // Canonical codes: shorter codes first, symbols in order within a length.
    uint32_t code = 0;
    for (int bits = 1; bits <= 15; ++bits) {
        for (int s = 0; s < N; ++s) {
            if (lengths[s] != bits) continue;
            // Sent from the code's first (highest) bit on, each bit inverted.
            uint16_t pattern = 0;
            for (int b = 0; b < bits; ++b) {
                uint32_t bit = (code >> (bits - 1 - b)) & 1u;
                pattern = static_cast<uint16_t>(pattern | ((bit ^ 1u) << b));
            }
            out[s] = Code{static_cast<uint8_t>(bits), pattern};
            ++code;
        }
        code <<= 1;
    }
}

Codes make_codes() {
    Codes c{};
    build(LITERAL_LENGTHS, c.literal);
    build(LENGTH_LENGTHS, c.length);
    build(DISTANCE_LENGTHS, c.distance);
    return c;
}

}  // namespace

const Codes& codes() {
    static const Codes instance = make_codes();
    return instance;
}

}  // namespace vk::implode_codes
