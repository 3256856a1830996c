// Shared set-up of the sprite fuzz harnesses: display surfaces in memory,
// no host, and draws of a loaded image through every blit at places that
// reach each edge of the targets.
#pragma once

#include "platform/display/display.h"
#include "platform/sprites/sprite_button_mask.h"
#include "platform/sprites/sprite_store.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vk::fuzz {

// A gm1 file of `count` images of w x h filled with one 16-bit pixel, of a
// run-length type (1, 4 or 6); for the harnesses' own good collections.
inline std::vector<uint8_t> solid_gm1(uint32_t type, int32_t count, int16_t w, int16_t h) {
    std::vector<uint8_t> stream;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; x += 32) {
            stream.push_back(static_cast<uint8_t>(RUN_REPEAT | (std::min(32, w - x) - 1)));
            stream.push_back(0xE0);
            stream.push_back(0x03);
        }
        stream.push_back(RUN_END_OF_LINE);
    }
    const size_t n = static_cast<size_t>(count);
    std::vector<uint8_t> file(GM1_HEADER_BYTES + 24 * n, 0);
    Gm1Header hd{};
    hd.image_count = static_cast<uint32_t>(count);
    hd.data_type = type;
    hd.data_size = static_cast<uint32_t>(stream.size() * n);
    std::memcpy(file.data(), &hd, GM1_HEADER_BYTES);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t offset = static_cast<uint32_t>(stream.size() * i), size = static_cast<uint32_t>(stream.size());
        std::memcpy(&file[GM1_HEADER_BYTES + 4 * i], &offset, 4);
        std::memcpy(&file[GM1_HEADER_BYTES + 4 * n + 4 * i], &size, 4);
        Gm1ImageHeader ih{};
        ih.width = w;
        ih.height = h;
        ih.part_height = h;
        std::memcpy(&file[GM1_HEADER_BYTES + 8 * n + 16 * i], &ih, sizeof ih);
    }
    for (size_t i = 0; i < n; ++i) file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

inline void set_up_surfaces() {
    static std::vector<uint16_t> back(800 * 600), view(static_cast<size_t>(VIEW_PITCH) * VIEW_HEIGHT);
    Display& d = g_display;
    d.width = 800;
    d.height = 600;
    d.pitch = 1600;
    d.back_pixels = back.data();
    d.view_pixels = view.data();
    d.set_ui_colours();
    alloc_sprite_button_mask(0, 0);
}

// The places every draw is tried at: inside, across each edge, and outside.
inline const int32_t (&places())[7][2] {
    static const int32_t p[7][2] = {{10, 10},   {-5, -5},   {790, 590}, {VIEW_WIDTH - 3, 1050},
                                    {400, -40}, {-40, 300}, {100000, 5}};
    return p;
}

inline void draw_everywhere(SpriteStore& s, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data,
                            size_t size, bool palettised) {
    for (int32_t half = 0; half < 2; ++half) {
        s.half_scale = half;
        for (int32_t target = 0; target < 3; ++target) {
            s.draw_target = target;
            s.picture_target = target & 1;
            if (palettised) {
                s.blit_indexed_rle(x, y, w, h, data, size);
                s.draw_rle_tinted(x, y, w, h, data, size, 9);
            } else {
                if (target != 2) s.blit_rle16(x, y, w, h, data, size);
                s.blit_rle16_clipped(x, y, w, h, data, size);
                s.blit_rle16_translucent(x, y, w, h, data, size, 12);
                s.blit_glyph_solid(x, y, w, h, data, size, 0x1234);
                s.blit_glyph_blend(x, y, w, h, data, size, 0x1234, 5);
            }
        }
    }
    s.half_scale = 0;
    s.draw_target = 1;
}

}  // namespace vk::fuzz
