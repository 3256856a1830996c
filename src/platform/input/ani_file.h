// The animated cursor file (RIFF form "ACON"): an "anih" header, optional
// "rate" and "seq " tables, and a "LIST" "fram" of "icon" chunks, each a
// whole cursor (or icon) file; and that single cursor file itself.
//
// Every size, count, offset and index is checked against the file before it
// is used; a file that fails any check is refused whole.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t ANI_MAX_FRAMES = 32;
constexpr int32_t ANI_MAX_STEPS = 128;
constexpr int32_t CURSOR_MAX_SIDE = 128;

// One cursor image: 0xAARRGGBB pixels, rows top to bottom.
struct CursorPicture {
    int32_t width = 0, height = 0;
    int32_t hot_x = 0, hot_y = 0;
    uint32_t pixels[CURSOR_MAX_SIDE * CURSOR_MAX_SIDE] = {};
};

// Decodes the first image of a cursor (type 2) or icon (type 1) file: an
// uncompressed device-independent bitmap of 1, 4, 8, 24 or 32 bits with its
// AND mask, at most 128 x 128. False for anything else, with the reason in
// *reason when reason is given.
bool decode_cursor_file(const uint8_t* bytes, size_t size, CursorPicture& out, const char** reason = nullptr);

// The animation of an animated cursor: its frames, in order, and the steps
// that show them (frame index and duration in sixtieths of a second).
struct AniAnimation {
    int32_t frame_count = 0;
    int32_t step_count = 0;
    uint8_t step_frame[ANI_MAX_STEPS] = {};
    uint16_t step_jiffies[ANI_MAX_STEPS] = {};
    // Where each frame's cursor file lies in the .ani file.
    size_t frame_offset[ANI_MAX_FRAMES] = {};
    size_t frame_size[ANI_MAX_FRAMES] = {};
};

// Reads and checks an animated cursor file: the RIFF structure, the header,
// the tables and every frame (each must decode). False on any fault, with
// the reason in *reason when reason is given.
bool read_ani(const uint8_t* bytes, size_t size, AniAnimation& out, const char** reason = nullptr);

}  // namespace vk
