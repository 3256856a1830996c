// Implode: compresses bytes into the implode format that explode reads.
//
// The stream: byte 0 = literal mode (0 raw literals, 1 coded literals),
// byte 1 = dictionary bits (4, 5 or 6: a window of 1, 2 or 4 KiB), then the
// coded items and the end code, the last byte padded with zero bits.
// Matching is greedy within the window (copies of 2 bytes reach back at most
// 256 bytes, longer copies the whole window; at most 518 bytes each).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk {

constexpr int32_t IMPLODE_OK = 0;
constexpr int32_t IMPLODE_BAD_LITERAL_MODE = -1;
constexpr int32_t IMPLODE_BAD_DICTIONARY = -2;

// Appends the imploded form of `in_len` bytes to `out` (what `out` held
// before stays in front). Returns IMPLODE_OK, or an error code for a literal
// mode other than 0/1 or dictionary bits other than 4..6 (nothing appended).
int32_t implode(const uint8_t* in, size_t in_len, int literal_mode, int dict_bits, std::vector<uint8_t>& out);

// The most bytes implode can produce for `in_len` input bytes (raw
// literals: 9 bits per byte; coded literals at most 14 bits per byte).
size_t implode_bound(size_t in_len);

}  // namespace vk
