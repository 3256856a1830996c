// Compressed blocks of the saved-data container: u32 raw size, u32 packed
// size, u32 CRC-32 of the raw bytes, then the packed bytes (implode format).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk {

constexpr uint32_t BLOCK_HEAD_SIZE = 12;

constexpr int64_t BLOCK_TRUNCATED = -1;      // head or packed bytes run past the block's bytes
constexpr int64_t BLOCK_TOO_LARGE = -2;      // raw size larger than the target
constexpr int64_t BLOCK_BAD_STREAM = -3;     // explode refused the packed bytes
constexpr int64_t BLOCK_SIZE_MISMATCH = -4;  // the stream produced another count than the raw size
constexpr int64_t BLOCK_BAD_CRC = -5;        // the CRC-32 of the output differs from the stored one

// Checks and expands compressed blocks; keeps the figures of the last one.
class ChunkDecompressor {
public:
    uint32_t crc = 0;          // CRC-32 computed over the last output
    uint32_t raw_size = 0;     // raw size of the last block's head
    uint32_t packed_size = 0;  // packed size of the last block's head

    // Expands the block at `block` (with `block_len` bytes available there)
    // into `target` (`target_size` bytes). Returns the raw size when the
    // stream decodes to exactly the raw size and its CRC-32 equals the stored
    // one, else a negative BLOCK_ code. Never reads or writes past the given
    // sizes; on failure the target may hold part of the output.
    int64_t unpack_block(const uint8_t* block, size_t block_len, uint8_t* target, size_t target_size);
};

extern ChunkDecompressor g_chunk_decompressor;

// Appends one compressed block of `raw_size` bytes to `out`: the 12-byte
// head and the imploded bytes. Returns false (nothing appended) when the
// sizes do not fit the head's 32-bit fields.
bool pack_block(const uint8_t* raw, size_t raw_size, std::vector<uint8_t>& out, int literal_mode = 0,
                int dict_bits = 6);

}  // namespace vk
