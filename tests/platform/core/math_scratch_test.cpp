/*
 * Checks the integer geometry, percentage, byte rotation and checksum helpers against tables of
 * worked results. The geometry methods leave their answers in fields of the scratch object they
 * are called on, so a test calls first and then reads the direction or the deltas. One object
 * serves a whole table, which also shows that a call does not depend on what the last one left.
 * The checksums are compared with a plain word-by-word version written here.
 */
#include "platform/core/math_scratch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// One move from (x0, y0) to (x1, y1) and its direction code. Codes run clockwise from 0 for
// decreasing y, so 2 is increasing x; 15 means that the points coincide.
struct Points {
    int32_t x0, y0, x1, y1;
    int32_t expected;
};

// Only the signs of the two differences count: (5,5) to (9,0) is 4 across and 5 up, yet gives the
// plain diagonal 1.
TEST(MathScratch, Direction8BySign) {
    const Points cases[] = {
        {5, 5, 4, 4, 7}, {5, 5, 5, 4, 0}, {5, 5, 9, 0, 1}, {5, 5, 6, 5, 2},  {5, 5, 6, 6, 3},
        {5, 5, 5, 9, 4}, {5, 5, 0, 6, 5}, {5, 5, 1, 5, 6}, {5, 5, 5, 5, 15},
    };
    vk::MathScratch m;
    for (const Points& c : cases) {
        m.direction8_by_sign(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(m.direction, c.expected) << c.x1 << "," << c.y1;
    }
}

TEST(MathScratch, Direction8FromDeltaUsesTheTwoToOneRule) {
    const Points cases[] = {
        {0, 0, 2, 1, 3},  // 2 is not more than 2 x 1: diagonal
        {0, 0, 3, 1, 2},  // 3 > 2: east
        {0, 0, -3, 1, 6}, {0, 0, 1, -3, 0}, {0, 0, 1, 3, 4},    {0, 0, -2, -2, 7},   {0, 0, 2, -2, 1},
        {0, 0, -2, 2, 5}, {0, 0, 0, 0, 15}, {10, 10, 10, 7, 0}, {10, 10, 13, 10, 2},
    };
    vk::MathScratch m;
    for (const Points& c : cases) {
        m.direction8_from_delta(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(m.direction, c.expected) << c.x1 << "," << c.y1;
        // The call also leaves the deltas behind without their signs: (0,0) to (-3,1) gives dx 3
        // and dy 1.
        EXPECT_EQ(m.dx, std::abs(c.x1 - c.x0));
        EXPECT_EQ(m.dy, std::abs(c.y1 - c.y0));
    }
}

// Sixteen codes run clockwise from 60 to 75, with 76 for no movement. The returned ratio is the
// smaller delta as a percentage of the larger: in these cases 25 falls to the axis, 50 to the step
// between and 75 to the diagonal. So (4,1) gives 64, (4,2) gives 65 and (4,3) gives 66.
TEST(MathScratch, Direction16FromDeltaAndItsThresholds) {
    struct Case {
        int32_t x1, y1;
        int32_t direction;
        int32_t ratio;
    } cases[] = {
        {4, 4, 66, 100},  {-4, 4, 70, 100}, {4, -4, 62, 100}, {-4, -4, 74, 100}, {4, 1, 64, 25},
        {4, 3, 66, 75},   {4, 2, 65, 50},                     // flat east-south
        {1, -4, 60, 25},  {3, -4, 62, 75},  {2, -4, 61, 50},  // steep north-east
        {-2, -4, 75, 50}, {-2, 4, 69, 50},  {2, 4, 67, 50},   // steep others
        {-4, -2, 73, 50}, {-4, 2, 71, 50},  {4, -2, 63, 50},  // flat others
        {0, 9, 68, 0},    {-9, 0, 72, 0},   {0, -1, 60, 0},   {1, 0, 64, 0},     {0, 0, 76, 100},
    };
    vk::MathScratch m;
    for (const Case& c : cases) {
        EXPECT_EQ(m.direction16_from_delta(0, 0, c.x1, c.y1), c.ratio) << c.x1 << "," << c.y1;
        EXPECT_EQ(m.direction, c.direction) << c.x1 << "," << c.y1;
    }
}

TEST(MathScratch, DeltaSumAndAxisTravel) {
    vk::MathScratch m;
    // |3 - 10| + |7 - 2| = 7 + 5 = 12.
    EXPECT_EQ(m.delta_sum(10, 2, 3, 7), 12);
    EXPECT_EQ(m.dx, 7);
    EXPECT_EQ(m.dy, 5);
    EXPECT_EQ(m.min_delta, 5);
    EXPECT_EQ(m.max_delta, 7);

    // Travel counts only along the given direction: from (5,5) to (5,2) is 3 for direction 0 but 0
    // for the opposite direction 4. Diagonals and 15 give 0.
    struct Case {
        int32_t x1, y1, dir, expected;
    } cases[] = {
        {5, 2, 0, 3}, {5, 8, 0, 0}, {5, 8, 4, 3}, {5, 2, 4, 0}, {1, 5, 6, 4},
        {9, 5, 6, 0}, {9, 5, 2, 4}, {1, 5, 2, 0}, {9, 9, 1, 0}, {9, 9, 15, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(m.axis_travel(5, 5, c.x1, c.y1, c.dir), c.expected) << c.dir;
}

TEST(MathScratch, Percentages) {
    // A whole of zero counts as 100 percent instead of dividing by zero.
    EXPECT_EQ(vk::as_percent(5, 0), 100);
    EXPECT_EQ(vk::as_percent(1, 3), 33);
    EXPECT_EQ(vk::as_percent(-1, 3), -33);
    EXPECT_EQ(vk::percent_of(7, 50), 3);
    EXPECT_EQ(vk::percent_of(-7, 50), -3);  // truncates towards zero
    // The product, 200,000,000,000, does not fit in 32 bits, so the multiplication needs a wider
    // type.
    EXPECT_EQ(vk::percent_of(2000000000, 100), 2000000000);
}

TEST(MathScratch, RotateByteLeft) {
    EXPECT_EQ(vk::rotate_byte_left(0x81, 1), 0x03);
    EXPECT_EQ(vk::rotate_byte_left(0x81, 0), 0x81);
    EXPECT_EQ(vk::rotate_byte_left(0x81, 8), 0x81);
    EXPECT_EQ(vk::rotate_byte_left(0x181, 0), 0x81);  // only the low 8 bits
    EXPECT_EQ(vk::rotate_byte_left(0x80, 7), 0x40);
    EXPECT_EQ(vk::rotate_byte_left(0x12, 4), 0x21);
    // A negative count leaves the byte alone; taking it modulo 8 would rotate by 7 and give 0x09.
    EXPECT_EQ(vk::rotate_byte_left(0x12, -1), 0x12);
}

// Adds each masked little-endian word, then rotates the sum left by one bit. Bytes after the last
// whole word are left out.
uint32_t reference_checksum(const std::vector<uint8_t>& bytes, uint32_t mask) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        uint32_t w = bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | uint32_t(bytes[i + 3]) << 24;
        sum += w & mask;
        sum = (sum << 1) | (sum >> 31);
    }
    return sum;
}

TEST(MathScratch, Checksums) {
    const uint8_t one[] = {1, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(vk::checksum_blocks(4, one), 2u);
    // The first word gives 1, rotated to 2; the second gives 2 + 1 = 3, rotated to 6.
    EXPECT_EQ(vk::checksum_blocks(8, one), 6u);
    EXPECT_EQ(vk::checksum_blocks(7, one), 2u);  // the trailing three bytes are ignored
    EXPECT_EQ(vk::checksum_blocks(0, one), 0u);
    EXPECT_EQ(vk::checksum_blocks(-4, one), 0u);

    // Past the 16-word blocks, from an odd address: the same as word by word.
    std::vector<uint8_t> data(1 + 64 * 3 + 4 * 5 + 3);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
    // The body is 215 bytes: three blocks of 64, five single words and three bytes left over.
    const std::vector<uint8_t> body(data.begin() + 1, data.end());
    const auto n = static_cast<int32_t>(body.size());
    EXPECT_EQ(vk::checksum_blocks(n, data.data() + 1), reference_checksum(body, 0xFFFFFFFFu));
    EXPECT_EQ(vk::checksum_words_masked(n, data.data() + 1, 0x00FF00FFu), reference_checksum(body, 0x00FF00FFu));
    EXPECT_NE(vk::checksum_words_masked(n, data.data() + 1, 0x00FF00FFu), vk::checksum_blocks(n, data.data() + 1));
    const uint8_t high[] = {0, 0, 0, 0x80};
    EXPECT_EQ(vk::checksum_blocks(4, high), 1u);  // the rotation carries bit 31 round
}

}  // namespace
