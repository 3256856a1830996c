// The widget being handled: its rectangle and state, published by the
// widget lists to the callbacks of the widget, and read by the shapes drawn
// at the widget's place (platform/gfx/shapes.h).
#pragma once

#include <cstdint>

namespace vk {

struct CurrentControl {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t hover = 0;
    int32_t sprite_index = 0;
    int32_t result = 0;
    int32_t tint = 0;
    int32_t consumed = 0;  // input: 1 when the activation ends the pass
    int32_t blocked = 0;
    int32_t repeat_count = 0;
    int32_t pressed = 0;
};

extern CurrentControl current_control;

}  // namespace vk
