/*
 * Copies and fills raw memory by byte count. The 16-bit and 32-bit fills both go through
 * fill_pattern, which stamps out a prepared 256-byte block, while the plain copy and byte fill
 * rely on the standard library.
 */
#include "platform/core/memory_blocks.h"

#include <cstring>

namespace vk {

namespace {

// Writes n bytes of the repeating 4-byte little-endian pattern.
void fill_pattern(int32_t n, uint32_t pattern, void* destination) {
    if (n <= 0) return;
    auto* out = static_cast<unsigned char*>(destination);
    unsigned char block[256];
    for (int i = 0; i < 256; i += 4) {
        block[i] = static_cast<unsigned char>(pattern);
        block[i + 1] = static_cast<unsigned char>(pattern >> 8);
        block[i + 2] = static_cast<unsigned char>(pattern >> 16);
        block[i + 3] = static_cast<unsigned char>(pattern >> 24);
    }
    size_t left = static_cast<size_t>(n);
    while (left >= 256) {
        std::memcpy(out, block, 256);
        out += 256;
        left -= 256;
    }
    // 256 is a multiple of 4, so the tail continues the pattern from its start.
    std::memcpy(out, block, left);
}

}  // namespace

void copy_block(int32_t n, const void* source, void* destination) {
    // A negative count must stop here, because the cast to size_t would turn it into a huge
    // length.
    if (n <= 0) return;
    std::memcpy(destination, source, static_cast<size_t>(n));
}

void fill_bytes(int32_t n, uint32_t value, void* destination) {
    if (n <= 0) return;
    std::memset(destination, static_cast<int>(value & 0xFFu), static_cast<size_t>(n));
}

void fill_words(int32_t n, uint32_t value, void* destination) {
    const uint32_t w = value & 0xFFFFu;
    // Doubling the word lets the 4-byte filler serve: 0x1234 becomes 0x12341234, stored as 34 12
    // 34 12.
    fill_pattern(n, w | (w << 16), destination);
}

void fill_dwords(int32_t n, uint32_t value, void* destination) { fill_pattern(n, value, destination); }

void copy_triplet(const void* source, void* destination) { std::memcpy(destination, source, 3); }

}  // namespace vk
