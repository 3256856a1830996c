// The fixed prefix codes of the implode format, shared by explode and
// implode. Internal to the saved-data container.
//
// The format: byte 0 = literal mode (0 raw 8-bit literals, 1 coded literals),
// byte 1 = dictionary bits (4, 5, 6 for a 1, 2, 4 KiB window), then a bit
// stream read from the low bit of each byte up. Each item starts with one
// bit: 0 = a literal, 1 = a copy. A copy is a length code (plus extra bits),
// then a distance code and its low bits (2 low bits when the length is 2,
// otherwise dictionary-bits low bits). Length 519 ends the stream. Prefix
// codes are canonical, sent from their first bit on, each bit inverted.
#pragma once

#include <cstdint>

namespace vk::implode_codes {

constexpr int LITERAL_SYMBOLS = 256;
constexpr int LENGTH_SYMBOLS = 16;
constexpr int DISTANCE_SYMBOLS = 64;
constexpr int MAX_LITERAL_BITS = 13;
constexpr int MAX_LENGTH_BITS = 7;
constexpr int MAX_DISTANCE_BITS = 8;
constexpr int END_LENGTH = 519;
constexpr int MIN_MATCH = 2;
constexpr int MAX_MATCH = 518;

// Length symbol -> base length and number of extra bits.
constexpr uint16_t LENGTH_BASE[LENGTH_SYMBOLS] = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
constexpr uint8_t LENGTH_EXTRA[LENGTH_SYMBOLS] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

// One prefix code: for each symbol its length in bits and the bit pattern as
// it appears in the stream (first bit in bit 0, already inverted).
struct Code {
    uint8_t bits;
    uint16_t pattern;
};

struct Codes {
    Code literal[LITERAL_SYMBOLS];
    Code length[LENGTH_SYMBOLS];
    Code distance[DISTANCE_SYMBOLS];
};

// The three codes, built once.
const Codes& codes();

}  // namespace vk::implode_codes
