// The sprite-button mask buffer: a 16-bit scratch surface, allocated once,
// that the masked draws use as draw target 2 (they render a mask image into
// it and read it back). Its size is the largest sprite-button image, at least
// 350 x 350 pixels.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t SPRITE_BUTTON_MASK_MIN_SIDE = 350;

struct SpriteButtonMask {
    uint16_t* pixels = nullptr;
    int32_t width = 0;      // allocated width
    int32_t height = 0;     // allocated height
    int32_t row_width = 0;  // current row width: the width of the mask drawn last

    // Pixels the buffer holds (width x height).
    int32_t capacity() const { return width * height; }
};

extern SpriteButtonMask g_sprite_button_mask;

// Allocates the buffer once, for images up to largest_width x largest_height
// (each raised to at least 350); later calls keep the first buffer. False when
// there is no buffer.
bool alloc_sprite_button_mask(int32_t largest_width, int32_t largest_height);

}  // namespace vk
