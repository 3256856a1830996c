// Explode: expands a stream in the implode format (see implode.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

// Results of explode (0 = success).
constexpr int32_t EXPLODE_OK = 0;
constexpr int32_t EXPLODE_BAD_LITERAL_MODE = -1;  // header byte 0 is neither 0 nor 1
constexpr int32_t EXPLODE_BAD_DICTIONARY = -2;    // header byte 1 is not 4, 5 or 6
constexpr int32_t EXPLODE_BAD_DISTANCE = -3;      // a copy reaches before the start of the output
constexpr int32_t EXPLODE_INPUT_ENDED = -4;       // the input ends before the end code
constexpr int32_t EXPLODE_OUTPUT_FULL = -5;       // the output would pass out_cap

// Expands `in_len` bytes of an imploded stream into `out`, writing at most
// `out_cap` bytes and never reading past `in_len`. `*out_len` (when not null)
// receives the bytes written, also on failure. Bytes after the end code are
// ignored (the last byte is padded).
int32_t explode(const uint8_t* in, size_t in_len, uint8_t* out, size_t out_cap, size_t* out_len);

}  // namespace vk
