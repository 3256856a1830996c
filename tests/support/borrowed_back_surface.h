// A test's own back surface, lent to the display for the test and given
// back afterwards with the display's size and pixel format.
#pragma once

#include "platform/display/display.h"

#include <cstdint>
#include <vector>

namespace vk::test {

struct BorrowedBackSurface {
    std::vector<uint16_t> pixels;
    uint16_t* saved_back = nullptr;
    int32_t saved_width = 0, saved_height = 0;
    uint32_t saved_format = 0;

    void lend(int32_t width, int32_t height, uint16_t fill) {
        pixels.assign(static_cast<size_t>(width) * height, fill);
        Display& d = g_display;
        saved_back = d.back_pixels;
        saved_width = d.width;
        saved_height = d.height;
        saved_format = d.pixel_format;
        d.back_pixels = pixels.data();
        d.width = width;
        d.height = height;
    }
    void give_back() {
        Display& d = g_display;
        d.back_pixels = saved_back;
        d.width = saved_width;
        d.height = saved_height;
        d.pixel_format = saved_format;
    }
};

}  // namespace vk::test
