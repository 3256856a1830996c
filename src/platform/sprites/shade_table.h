// The shade table: every colour channel value scaled by k/32 for k = 0 to 32,
// stored already shifted into its place in a pixel, so that scaling a pixel
// is three lookups combined by adding.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t SHADE_LEVELS = 33;

// [level][channel value][blue, green, red, unused]
extern uint16_t SHADE_TABLE[SHADE_LEVELS][64][4];

// Fills the table for the display's pixel format.
void build_shade_tables();
// Builds the table on first use, and again when the display's pixel format
// has changed since it was built.
void ensure_shade_tables();
// Forgets the table (the store's construction clears it).
void clear_shade_tables();

// S(p, k): the pixel with each channel scaled by k/32 (k 0 to 32); in 5-5-5
// bit 15 is cleared.
inline uint16_t shade_pixel(uint16_t p, int32_t k, bool f565) {
    const uint16_t(*t)[4] = SHADE_TABLE[k];
    if (f565) return static_cast<uint16_t>(t[p & 31][0] + t[(p >> 5) & 63][1] + t[(p >> 11) & 31][2]);
    return static_cast<uint16_t>(t[p & 31][0] + t[(p >> 5) & 31][1] + t[(p >> 10) & 31][2]);
}

// The translucent mix of s over d at level L (0 gives s, 32 gives d); in
// 5-5-5 bit 15 comes from d.
inline uint16_t mix_pixels(uint16_t s, uint16_t d, int32_t level, bool f565) {
    const uint16_t v = static_cast<uint16_t>(shade_pixel(s, 32 - level, f565) + shade_pixel(d, level, f565));
    return f565 ? v : static_cast<uint16_t>(v | (d & 0x8000));
}

}  // namespace vk
