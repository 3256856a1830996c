/*
 * Packs bytes into runs and literal stretches and expands them again. Packing walks the input
 * once, taking a run wherever three equal bytes start and a literal stretch otherwise, and writes
 * the head last, when the total is known. Unpacking checks the head first, then tests each packet
 * against the input and the raw length before copying it.
 */
#include "platform/savedata/byte_run.h"

#include <cstring>

namespace vk {
namespace {

void put_u16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put_u32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t get_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// True when three equal bytes start at i (bytes past the end count as different).
bool run_starts(const uint8_t* s, size_t n, size_t i) { return i + 2 < n && s[i] == s[i + 1] && s[i] == s[i + 2]; }

}  // namespace

uint32_t rle_pack(const uint8_t* source, uint8_t* output, size_t length, size_t output_cap) {
    if (output_cap < RLE_HEAD_SIZE || length > 0x7FFFFFFFu) return 0;
    size_t o = RLE_HEAD_SIZE;
    size_t i = 0;
    while (i < length) {
        if (run_starts(source, length, i)) {
            size_t run = 3;
            while (run < RLE_MAX_STRETCH && i + run < length && source[i + run] == source[i]) ++run;
            // o never passes output_cap, so this subtraction cannot wrap.
            if (output_cap - o < 3) return 0;
            // The count is stored less one: five equal bytes give h = 4, and the longest run gives
            // 32766, which leaves bit 15 clear.
            put_u16(output + o, static_cast<uint32_t>(run - 1));
            output[o + 2] = source[i];
            o += 3;
            i += run;
        } else {
            // The stretch stops where the next run of three starts, while a mere pair stays
            // literal: for A B B C C C it ends with count = 3.
            size_t count = 1;
            while (count < RLE_MAX_STRETCH && i + count < length && !run_starts(source, length, i + count)) ++count;
            if (output_cap - o < 2 + count) return 0;
            put_u16(output + o, static_cast<uint32_t>((count - 1) | 0x8000));
            std::memcpy(output + o + 2, source + i, count);
            o += 2 + count;
            i += count;
        }
    }
    if (o > 0xFFFFFFFFu) return 0;
    put_u32(output, static_cast<uint32_t>(o));
    put_u32(output + 4, static_cast<uint32_t>(length));
    return static_cast<uint32_t>(o);
}

int64_t rle_unpack(const uint8_t* packed, size_t packed_len, uint8_t* output, size_t output_cap) {
    if (packed_len < RLE_HEAD_SIZE || get_u32(packed) != packed_len) return RLE_BAD_HEAD;
    const size_t raw = get_u32(packed + 4);
    if (raw > output_cap) return RLE_OUTPUT_SMALL;
    size_t i = RLE_HEAD_SIZE;
    size_t o = 0;
    while (o < raw) {
        if (packed_len - i < 2) return RLE_INPUT_ENDED;
        const uint32_t h = static_cast<uint32_t>(packed[i]) | static_cast<uint32_t>(packed[i + 1]) << 8;
        i += 2;
        const size_t count = (h & 0x7FFF) + 1;
        // Since raw fits the output, this check also keeps the copies below inside it.
        if (count > raw - o) return RLE_PAST_RAW;
        if (h & 0x8000) {
            if (packed_len - i < count) return RLE_INPUT_ENDED;
            std::memcpy(output + o, packed + i, count);
            i += count;
        } else {
            if (packed_len - i < 1) return RLE_INPUT_ENDED;
            std::memset(output + o, packed[i], count);
            i += 1;
        }
        o += count;
    }
    // Bytes left over after the raw length: the head's packed length lies.
    if (i != packed_len) return RLE_BAD_HEAD;
    return static_cast<int64_t>(o);
}

}  // namespace vk
