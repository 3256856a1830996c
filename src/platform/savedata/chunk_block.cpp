/*
 * Wraps imploded data in a head that lets the reader check it. Packing reserves the head, appends
 * the stream behind it and fills the head in afterwards; unpacking checks the sizes before
 * decoding and the CRC-32 after it.
 */
#include "platform/savedata/chunk_block.h"

#include "platform/savedata/crc32.h"
#include "platform/savedata/explode.h"
#include "platform/savedata/implode.h"

namespace vk {

ChunkDecompressor g_chunk_decompressor;

namespace {

uint32_t get_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
void set_u32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

int64_t ChunkDecompressor::unpack_block(const uint8_t* block, size_t block_len, uint8_t* target, size_t target_size) {
    // Cleared first, so a block too short for its head leaves zeros instead of the previous
    // block's figures.
    crc = 0;
    raw_size = packed_size = 0;
    if (block_len < BLOCK_HEAD_SIZE) return BLOCK_TRUNCATED;
    raw_size = get_u32(block);
    packed_size = get_u32(block + 4);
    const uint32_t stored_crc = get_u32(block + 8);
    if (packed_size > block_len - BLOCK_HEAD_SIZE) return BLOCK_TRUNCATED;
    if (raw_size > target_size) return BLOCK_TOO_LARGE;
    size_t produced = 0;
    // The capacity is raw_size, not target_size: a stream that yields more fails as
    // BLOCK_BAD_STREAM, so BLOCK_SIZE_MISMATCH means too few bytes.
    const int32_t r = explode(block + BLOCK_HEAD_SIZE, packed_size, target, raw_size, &produced);
    crc = crc32_bytes(target, produced);
    if (r != EXPLODE_OK) return BLOCK_BAD_STREAM;
    if (produced != raw_size) return BLOCK_SIZE_MISMATCH;
    if (crc != stored_crc) return BLOCK_BAD_CRC;
    return raw_size;
}

bool pack_block(const uint8_t* raw, size_t raw_size, std::vector<uint8_t>& out, int literal_mode, int dict_bits) {
    if (raw_size > 0xFFFFFFFFu) return false;
    const size_t start = out.size();
    // This may move the vector's storage, so raw must not point into out; head is likewise taken
    // only after implode has finished appending.
    out.resize(start + BLOCK_HEAD_SIZE);
    if (implode(raw, raw_size, literal_mode, dict_bits, out) != IMPLODE_OK ||
        out.size() - start - BLOCK_HEAD_SIZE > 0xFFFFFFFFu) {
        out.resize(start);
        return false;
    }
    uint8_t* head = out.data() + start;
    set_u32(head, static_cast<uint32_t>(raw_size));
    set_u32(head + 4, static_cast<uint32_t>(out.size() - start - BLOCK_HEAD_SIZE));
    set_u32(head + 8, crc32_bytes(raw, raw_size));
    return true;
}

}  // namespace vk
