// Sprite buttons: widgets drawn with interface images, and the mask buffer
// of their pixel-exact hit test.
#pragma once

#include <cstdint>

namespace vk {

// Sizes and allocates the hit-test mask.
void alloc_sprite_button_mask();
// The pixel-exact test of the widget being handled (reads current_control
// and the pointer): 1 hit, 0 miss.
int32_t sprite_button_hit();
// The size of the base image of a sprite-button style; false when the style
// has no image (the widget keeps its size).
bool sprite_button_size(int32_t style_index, int32_t& width, int32_t& height);

}  // namespace vk
