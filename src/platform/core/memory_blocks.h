// Block copy and fills used to clear and copy whole map layers and screens.
// Nothing is kept between calls. Byte counts are int32; a count of 0 or less
// writes nothing. Every operation writes exactly n bytes, never more.
#pragma once

#include <cstdint>

namespace vk {

// Copies n bytes forward. Source and destination must not overlap.
void copy_block(int32_t n, const void* source, void* destination);
// n bytes of the low byte of value.
void fill_bytes(int32_t n, uint32_t value, void* destination);
// n bytes of the low 16 bits of value, little-endian (n is meant to be even;
// an odd last byte gets the pattern's low byte).
void fill_words(int32_t n, uint32_t value, void* destination);
// n bytes of the 32-bit value, little-endian (n is meant to be a multiple of
// 4; a short tail gets the pattern's leading bytes).
void fill_dwords(int32_t n, uint32_t value, void* destination);
// Three bytes: a 16-bit word and a byte.
void copy_triplet(const void* source, void* destination);

}  // namespace vk
