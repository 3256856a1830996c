/*
 * Turns a Canvas into the bytes of a .tgx picture, and draws and writes the loading picture. The
 * two encoders differ just in the run-length coder they call; with_header puts the size in front
 * of either stream. write_pictures draws, encodes as 16-bit pixels and writes, and its result is
 * that of write_file.
 */
#include "tgx_writer.h"

#include "datakit.h"

#include <cstring>

namespace vk::datakit {

namespace {

std::vector<uint8_t> with_header(const Canvas& c, const std::vector<uint8_t>& stream) {
    std::vector<uint8_t> out(8 + stream.size());
    const uint32_t w = static_cast<uint32_t>(c.w), h = static_cast<uint32_t>(c.h);
    std::memcpy(out.data(), &w, 4);
    std::memcpy(out.data() + 4, &h, 4);
    // An empty stream is skipped because its data pointer may be null, which memcpy must not be
    // given.
    if (!stream.empty()) std::memcpy(out.data() + 8, stream.data(), stream.size());
    return out;
}

// The loading picture of the 800x600 layout: a dark sky, the game's name on
// a parchment panel, and the slot the loading bar fills (columns 237 to 563,
// rows 492 to 508).
Canvas loading_picture() {
    Canvas c(800, 600);
    for (int y = 0; y < 600; ++y) {
        // Scales the row to 0 to 255: the top row gets the colour 20, 24, 60, the bottom row, with
        // t = 255, 83, 55, 18.
        const int t = y * 255 / 599;
        c.fill(0, y, 800, 1, rgb555(20 + t / 4, 24 + t / 8, 60 - t / 6));
    }
    const uint16_t parchment = rgb555(215, 200, 160), ink = rgb555(60, 35, 20), gold = rgb555(210, 170, 60);
    c.fill(120, 120, 560, 420, parchment);
    c.frame(120, 120, 560, 420, ink);
    c.frame(126, 126, 548, 408, gold);
    const std::string title = "VALDREMARK";
    c.text((800 - Canvas::text_width(title, 8)) / 2, 190, title, ink, 8);
    const std::string line = "stand-in data";
    c.text((800 - Canvas::text_width(line, 2)) / 2, 280, line, ink, 2);
    const std::string loading = "Loading";
    c.text((800 - Canvas::text_width(loading, 3)) / 2, 430, loading, ink, 3);
    // The bar's slot and its frame.
    c.fill(231, 486, 339, 29, ink);
    // Leaves 4 pixels of ink on each side and 2 light pixels round the bar.
    c.fill(235, 490, 331, 21, rgb555(240, 230, 200));
    for (int x = 0; x < 6; ++x) c.disc(160 + x * 96, 360, 6, x % 2 ? gold : ink);
    return c;
}

}  // namespace

std::vector<uint8_t> encode_tgx16(const Canvas& c) { return with_header(c, encode_rle16(c)); }

std::vector<uint8_t> encode_tgx8(const Canvas& c) { return with_header(c, encode_rle8(c)); }

bool write_pictures(const std::string& folder) {
    const std::vector<uint8_t> loading = encode_tgx16(loading_picture());
    return write_file(folder, "gfx/frontend_loading.tgx", loading.data(), loading.size());
}

}  // namespace vk::datakit
