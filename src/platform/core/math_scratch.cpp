/*
 * Turns pairs of points into direction codes, distances and percentages, and folds memory into
 * 32-bit checksums. The three methods that measure both axes share dx and dy, so each of those
 * calls overwrites the previous result, while direction8_by_sign touches only direction and
 * axis_travel changes no field. Both public checksums run through one template, and
 * direction16_from_delta picks its code by way of as_percent.
 */
#include "platform/core/math_scratch.h"

#include <algorithm>
#include <cstring>

namespace vk {

MathScratch g_math;

namespace {

int32_t abs_diff(int32_t a, int32_t b) {
    // Subtracting in 64 bits avoids signed overflow when the coordinates lie far apart.
    const int64_t d = static_cast<int64_t>(b) - a;
    return static_cast<int32_t>(d < 0 ? -d : d);
}

// Assembling the word byte by byte gives the same value on any byte order and needs no alignment
// of p.
uint32_t read_le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint32_t rotl1(uint32_t v) { return (v << 1) | (v >> 31); }

template <bool Masked>
uint32_t checksum(int32_t n, const void* data, uint32_t mask) {
    if (n <= 0 || data == nullptr) return 0;
    const auto* p = static_cast<const unsigned char*>(data);
    size_t words = static_cast<size_t>(n) / 4;
    uint32_t sum = 0;
    // Blocks of 16 words, then single words: the same sum either way.
    while (words >= 16) {
        for (int i = 0; i < 16; ++i) {
            const uint32_t w = read_le32(p + 4 * i);
            // Rotating after each addition makes word order count: the words 1, 2 give 8, while 2,
            // 1 give 10.
            sum = rotl1(sum + (Masked ? (w & mask) : w));
        }
        p += 64;
        words -= 16;
    }
    for (; words > 0; --words, p += 4) {
        const uint32_t w = read_le32(p);
        sum = rotl1(sum + (Masked ? (w & mask) : w));
    }
    return sum;
}

}  // namespace

void MathScratch::direction8_by_sign(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (y1 < y0) direction = x1 < x0 ? 7 : (x1 > x0 ? 1 : 0);
    else if (y1 > y0) direction = x1 < x0 ? 5 : (x1 > x0 ? 3 : 4);
    else direction = x1 < x0 ? 6 : (x1 > x0 ? 2 : DIRECTION_NONE);
}

void MathScratch::direction8_from_delta(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    dx = abs_diff(x0, x1);
    dy = abs_diff(y0, y1);
    const int64_t dx64 = dx, dy64 = dy;
    // An axis wins only when it is more than twice the other: deltas 5 and 2 give a cardinal
    // direction, 4 and 2 a diagonal.
    if (dx64 > 2 * dy64) direction = x0 > x1 ? 6 : 2;
    else if (dy64 > 2 * dx64) direction = y0 > y1 ? 0 : 4;
    else if (y0 > y1) direction = x0 > x1 ? 7 : 1;
    else if (y0 < y1) direction = x0 > x1 ? 5 : 3;
    else direction = DIRECTION_NONE;
}

int32_t MathScratch::direction16_from_delta(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    dx = abs_diff(x0, x1);
    dy = abs_diff(y0, y1);
    const bool east = x1 >= x0;
    const bool south = y1 >= y0;
    // Dividing the smaller by the larger keeps the ratio within 0..100. Equal points give 100,
    // because as_percent answers 100 for a zero divisor.
    const int32_t ratio = dx < dy ? as_percent(dx, dy) : as_percent(dy, dx);
    // From (0,0) to (10,4) the ratio is 40, so step is 1 and FLAT[east][south] yields 65, between
    // east and south-east.
    const int step = ratio <= 25 ? 0 : (ratio >= 75 ? 2 : 1);
    // Codes for cardinal, between and diagonal steps.
    static constexpr int32_t STEEP[2][2][3] = {
        // [south][east]
        {{60, 75, 74}, {60, 61, 62}},  // north: west, east
        {{68, 69, 70}, {68, 67, 66}},  // south: west, east
    };
    static constexpr int32_t FLAT[2][2][3] = {
        // [east][south]
        {{72, 73, 74}, {72, 71, 70}},  // west: north, south
        {{64, 63, 62}, {64, 65, 66}},  // east: north, south
    };
    if (static_cast<int64_t>(dx) + dy == 0) direction = DIRECTION16_NONE;
    else if (dx < dy) direction = STEEP[south][east][step];
    else direction = FLAT[east][south][step];
    return ratio;
}

int32_t MathScratch::delta_sum(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    dx = abs_diff(x0, x1);
    dy = abs_diff(y0, y1);
    min_delta = std::min(dx, dy);
    max_delta = std::max(dx, dy);
    // Added as unsigned so that a large sum wraps instead of overflowing a signed type.
    return static_cast<int32_t>(static_cast<uint32_t>(dx) + static_cast<uint32_t>(dy));
}

int32_t MathScratch::axis_travel(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t dir) {
    switch (dir) {
        case 0: return y1 < y0 ? y0 - y1 : 0;
        case 4: return y1 > y0 ? y1 - y0 : 0;
        case 6: return x1 < x0 ? x0 - x1 : 0;
        case 2: return x1 > x0 ? x1 - x0 : 0;
        default: return 0;
    }
}

// The product is formed in 64 bits, and truncation goes toward zero: 50 percent of -7 is -3.
int32_t percent_of(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<int64_t>(a) * b / 100); }

int32_t as_percent(int32_t a, int32_t b) {
    if (b == 0) return 100;
    return static_cast<int32_t>(static_cast<int64_t>(a) * 100 / b);
}

uint8_t rotate_byte_left(uint32_t value, int32_t n) {
    const auto v = static_cast<uint8_t>(value & 0xFFu);
    if (n < 1 || n > 7) return v;
    // The bits pushed out at the top return at the bottom: 0x81 rotated by 1 becomes 0x03.
    return static_cast<uint8_t>((v << n) | (v >> (8 - n)));
}

// The unmasked instantiation never reads the mask, so the 0 does not blank the words.
uint32_t checksum_blocks(int32_t n, const void* data) { return checksum<false>(n, data, 0); }

uint32_t checksum_words_masked(int32_t n, const void* data, uint32_t mask) { return checksum<true>(n, data, mask); }

}  // namespace vk
