// The byte-run codec of network packets.
//
// Layout: u32 packed length (including this 8-byte head), u32 raw length,
// then packets until the raw length is produced. Each packet starts with a
// u16 h: bit 15 set = (h & 0x7FFF) + 1 literal bytes follow; clear = one byte
// follows that stands for (h & 0x7FFF) + 1 copies of itself. Runs and literal
// stretches hold at most 32,767 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr uint32_t RLE_HEAD_SIZE = 8;
constexpr uint32_t RLE_MAX_STRETCH = 32767;

constexpr int64_t RLE_BAD_HEAD = -1;      // input shorter than the head, or head's length != input length
constexpr int64_t RLE_OUTPUT_SMALL = -2;  // the raw length is larger than the output capacity
constexpr int64_t RLE_INPUT_ENDED = -3;   // a packet runs past the input
constexpr int64_t RLE_PAST_RAW = -4;      // a packet runs past the raw length

// The most bytes rle_pack can write for `length` input bytes (a run of 3 and
// a single literal, repeated, cost 6 bytes for 4).
constexpr size_t rle_pack_bound(size_t length) { return RLE_HEAD_SIZE + 2 + (3 * length + 1) / 2; }

// Packs `length` bytes of `source` into `output` (room for `output_cap`
// bytes). Returns the packed length, or 0 when the output would not fit
// (`rle_pack_bound` always fits) or the length does not fit the head.
uint32_t rle_pack(const uint8_t* source, uint8_t* output, size_t length, size_t output_cap);

// Expands a packed stream of exactly `packed_len` bytes into `output` (room
// for `output_cap` bytes). Returns the bytes produced (the raw length), or a
// negative RLE_ code; the stream is refused whole, never followed past the
// input, the raw length or the output.
int64_t rle_unpack(const uint8_t* packed, size_t packed_len, uint8_t* output, size_t output_cap);

}  // namespace vk
