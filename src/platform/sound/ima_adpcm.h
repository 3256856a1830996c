// The music files' sound: headerless mono 4-bit IMA ADPCM at 22,050 samples
// per second, cut into blocks of 512 bytes. One block:
//
//   offset 0  i16 little-endian  the block's first sample (and the predictor)
//   offset 2  u8                 step index 0..88 at the start of the block
//   offset 3  u8                 0
//   offset 4  508 bytes          1,016 codes of 4 bits, low nibble first
//
// so a block holds 1 + 1,016 = 1,017 samples. A file's last block may be
// short: it holds as many samples as its bytes reach (a block of fewer than
// 4 bytes holds none). The game's decoder and the data kit's writer both use
// this header; the layout equals one mono block of an IMA ADPCM WAV file with
// a block size of 512.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t IMA_BLOCK_BYTES = 512;
constexpr int32_t IMA_BLOCK_HEADER_BYTES = 4;
constexpr int32_t IMA_BLOCK_SAMPLES = 1 + (IMA_BLOCK_BYTES - IMA_BLOCK_HEADER_BYTES) * 2;  // 1,017
constexpr int32_t IMA_STEP_INDEX_MAX = 88;

static_assert(IMA_BLOCK_SAMPLES == 1017);

// Samples that `bytes` bytes of blocks decode to.
int64_t ima_samples_for_bytes(int64_t bytes);

// Decodes bytes of consecutive blocks (the last may be short) into out,
// which must hold ima_samples_for_bytes(bytes) samples; returns the samples
// written. A step index above 88 in a header (a damaged file) is read as 88.
int64_t ima_decode(const uint8_t* data, int64_t bytes, int16_t* out);

// Encodes count samples (count >= 1, at most IMA_BLOCK_SAMPLES) into one
// block; a block of fewer samples is written short. `step_index` carries the
// encoder's step index from block to block (start with 0). Returns the bytes
// written: 4 + ceil((count - 1) / 2).
int32_t ima_encode_block(const int16_t* samples, int32_t count, int32_t& step_index, uint8_t* block);

}  // namespace vk
