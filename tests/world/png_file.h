// PNG pictures of 8-bit RGB pixels in memory, through libpng: the golden
// pictures of the render tests and the map renderer's output.
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

namespace vk::render_fixture {

// The largest picture either way that decode_png accepts.
constexpr int32_t PNG_SIDE_MAX = 4096;

// Writes w x h RGB pixels (3 bytes each, rows top down) as a PNG file image.
inline bool encode_png(const std::vector<uint8_t>& rgb, int32_t w, int32_t h, std::vector<uint8_t>& out) {
    out.clear();
    if (w <= 0 || h <= 0 || rgb.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 3) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) return false;
    out.resize(size);
    const bool ok = png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!ok) {
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

// Reads a PNG file image as RGB pixels; false for anything that is not a
// PNG picture or is larger than PNG_SIDE_MAX either way.
inline bool decode_png(const std::vector<uint8_t>& in, std::vector<uint8_t>& rgb, int32_t& w, int32_t& h) {
    w = h = 0;
    rgb.clear();
    if (in.empty()) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, in.data(), in.size())) return false;
    if (image.width == 0 || image.height == 0 || image.width > PNG_SIDE_MAX || image.height > PNG_SIDE_MAX) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        rgb.clear();
        return false;
    }
    w = static_cast<int32_t>(image.width);
    h = static_cast<int32_t>(image.height);
    return true;
}

}  // namespace vk::render_fixture
