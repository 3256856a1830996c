// The gm1 sprite collection file, the run-length line format shared by every
// image blit, and the checks that an image's stream keeps to that format.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace vk {

static_assert(std::endian::native == std::endian::little, "file records are read straight into little-endian memory");

// gm1 data types.
enum Gm1DataType : uint32_t {
    GM1_RLE16 = 1,        // 16-bit run-length image
    GM1_INDEXED = 2,      // palettised run-length image, drawn through one of 10 palettes
    GM1_TILE = 3,         // terrain tile: 256-pixel diamond, then an optional upright part
    GM1_GLYPH = 4,        // 16-bit run-length glyph
    GM1_RAW16 = 5,        // raw 16-bit pixels, read directly by their users
    GM1_RLE16_ALT = 6,    // 16-bit run-length image, as type 1
    GM1_RAW16_KEYED = 7,  // raw 16-bit pixels with 0xF81F as key value; never drawn
};

constexpr int32_t GM1_PALETTE_COUNT = 10;
constexpr size_t GM1_HEADER_BYTES = 5208;
constexpr size_t GM1_IMAGE_HEADER_BYTES = 16;
constexpr size_t TILE_DIAMOND_PIXELS = 256;
constexpr size_t TILE_DIAMOND_BYTES = 512;
constexpr size_t STRIP_RECORD_BYTES = 60;  // one chevron: 15 pixel pairs

// The file's header with its ten palettes, kept as read in the collection
// record.
struct Gm1Header {
    uint32_t unused0[3];
    uint32_t image_count;
    uint32_t unused16;
    uint32_t data_type;
    uint32_t unused24[12];
    int32_t anchor_x;  // applied by the callers that place map sprites
    int32_t anchor_y;
    uint32_t data_size;
    uint32_t unused84;
    uint16_t palettes[GM1_PALETTE_COUNT][256];  // 5-5-5 colours, used by type 2
};
static_assert(offsetof(Gm1Header, image_count) == 12);
static_assert(offsetof(Gm1Header, data_type) == 20);
static_assert(offsetof(Gm1Header, anchor_x) == 72);
static_assert(offsetof(Gm1Header, anchor_y) == 76);
static_assert(offsetof(Gm1Header, data_size) == 80);
static_assert(offsetof(Gm1Header, palettes) == 88);
static_assert(sizeof(Gm1Header) == GM1_HEADER_BYTES);

// Flag bit of Gm1ImageHeader::flags: the image shares the previous image's data.
constexpr uint8_t GM1_SHARED_DATA = 4;

struct Gm1ImageHeader {
    int16_t width;
    int16_t height;
    int16_t unused4;
    int16_t unused6;
    int16_t relative_index;  // a shared image takes its size from image (index + this)
    int16_t part_height;     // glyphs: baseline to top; tiles: upright part's height - 7
    uint8_t has_upright;     // tiles: a 16-bit run-length upright part follows the diamond
    int8_t upright_x;        // tiles: x offset of the upright part
    int8_t upright_width;    // tiles: width of the upright part
    uint8_t flags;
};
static_assert(offsetof(Gm1ImageHeader, relative_index) == 8);
static_assert(offsetof(Gm1ImageHeader, part_height) == 10);
static_assert(offsetof(Gm1ImageHeader, has_upright) == 12);
static_assert(offsetof(Gm1ImageHeader, upright_x) == 13);
static_assert(offsetof(Gm1ImageHeader, upright_width) == 14);
static_assert(offsetof(Gm1ImageHeader, flags) == 15);
static_assert(sizeof(Gm1ImageHeader) == GM1_IMAGE_HEADER_BYTES);

// Run tokens: the top three bits give the kind, the low five a run of n + 1.
constexpr uint8_t RUN_LITERAL = 0x00;
constexpr uint8_t RUN_SKIP = 0x20;
constexpr uint8_t RUN_REPEAT = 0x40;
constexpr uint8_t RUN_END_OF_LINE = 0x80;
constexpr uint8_t RUN_KIND_MASK = 0xE0;
constexpr uint8_t RUN_LENGTH_MASK = 0x1F;

// The largest width or height any image or picture may claim.
constexpr int32_t MAX_IMAGE_SIDE = 0x7FFF;

// A 16-bit stream: exactly `height` lines, each of literal, skip and repeat
// runs adding up to exactly `width` pixels and ended by an end-of-line token,
// all within `size` bytes. Only the four token kinds are accepted.
bool check_rle16(const uint8_t* data, size_t size, int32_t width, int32_t height);
// A palettised stream: as above with one byte per pixel; a line may end
// before `width` but never run past it.
bool check_rle8(const uint8_t* data, size_t size, int32_t width, int32_t height);

// The 5-5-5 to 5-6-5 conversion of one pixel: blue stays, green and red move
// up one bit, bit 15 is dropped.
constexpr uint16_t pixel_555_to_565(uint16_t p) {
    return static_cast<uint16_t>((p & 0x1F) | ((p & 0x3E0) << 1) | ((p & 0x7C00) << 1));
}

// The key value that keeps its bits through the conversion of literal pixels.
constexpr uint16_t GM1_KEY_PIXEL = 0xF81F;

}  // namespace vk
