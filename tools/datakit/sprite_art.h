// Plain generated art for the stand-in data: a small canvas with boxes,
// discs, a 5 x 7 letter font and 3 x 5 digits, and the run-length encoders
// of the game's image format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk::datakit {

constexpr int32_t CLEAR = -1;  // a transparent canvas pixel

// 5-5-5 pixel from 8-bit channels.
constexpr uint16_t rgb555(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

// Pixels are 16-bit 5-5-5 values or palette indexes; CLEAR is transparent.
struct Canvas {
    int w = 0, h = 0;
    std::vector<int32_t> px;

    Canvas(int width, int height, int32_t fill = CLEAR);
    int32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    void set(int x, int y, int32_t v);
    void fill(int x, int y, int width, int height, int32_t v);
    void frame(int x, int y, int width, int height, int32_t v);
    void disc(int cx, int cy, int r, int32_t v);
    // Text in the 5 x 7 font, each font pixel a scale x scale block.
    void text(int x, int y, const std::string& s, int32_t v, int scale = 1);
    static int text_width(const std::string& s, int scale = 1);
    // A number in 3 x 5 digits, one column apart.
    void number(int x, int y, int n, int32_t v);
    static int number_width(int n);
};

// The 5 x 7 font column bits (bit 0 the top row) of a printable ASCII
// character (33 to 126); null for others.
const uint8_t* glyph_columns(int c);

// Run-length streams: transparent runs become skip runs, runs of equal
// pixels repeat runs, the rest literal runs; every line adds up to the
// canvas width (16-bit) and ends with the end-of-line token.
std::vector<uint8_t> encode_rle16(const Canvas& c);
std::vector<uint8_t> encode_rle8(const Canvas& c);

}  // namespace vk::datakit
