// Directions, distances, percentages and the sync checksums.
//
// The direction and distance operations leave their results in the fields of
// one scratch object; callers read them right after the call. Everything is
// integer arithmetic, so every machine of a networked game gets the same
// results.
//
// Direction codes: 0 N, 1 NE, 2 E, 3 SE, 4 S, 5 SW, 6 W, 7 NW, 15 none (north
// is decreasing y). Sixteen-direction codes run clockwise from 60 (N) in
// steps of 22.5 degrees to 75 (NNW); 76 is none.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t DIRECTION_NONE = 15;
constexpr int32_t DIRECTION16_NORTH = 60;
constexpr int32_t DIRECTION16_NONE = 76;

class MathScratch {
public:
    int32_t dx = 0;  // absolute differences of the last call
    int32_t dy = 0;
    int32_t min_delta = 0;  // the smaller and larger of dx, dy (delta_sum)
    int32_t max_delta = 0;
    int32_t direction = 0;  // the code of the last direction call

    // Sets direction from the signs of the differences only (between two
    // tiles: direction8_between_tiles in world/tile_positions.h).
    void direction8_by_sign(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // Sets dx, dy and direction with the 2:1 rule.
    void direction8_from_delta(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // Sets dx, dy and direction (60..76); returns the smaller difference as
    // a percentage of the larger.
    int32_t direction16_from_delta(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // Sets dx, dy, min_delta, max_delta; returns dx + dy.
    int32_t delta_sum(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // How far the second point lies beyond the first in direction 0, 2, 4 or
    // 6; 0 when it does not, and for any other direction.
    int32_t axis_travel(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t dir);
};

extern MathScratch g_math;

// a * b / 100, truncating.
int32_t percent_of(int32_t a, int32_t b);
// a * 100 / b, truncating; 100 when b is 0.
int32_t as_percent(int32_t a, int32_t b);
// The low 8 bits of value rotated left by n for n 1..7; otherwise the low
// 8 bits unchanged.
uint8_t rotate_byte_left(uint32_t value, int32_t n);

// The sync checksum: for each whole little-endian 32-bit word w of the first
// n bytes, sum = rotate_left_1(sum + w). Trailing bytes are ignored.
uint32_t checksum_blocks(int32_t n, const void* data);
// The same with each word ANDed with mask.
uint32_t checksum_words_masked(int32_t n, const void* data, uint32_t mask);

}  // namespace vk
