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

// The page openers of the map pointer: a person's or a building's page on
// screen 16 (1 when a page was opened), and the building type under the
// pointer marked as hovered. Built with the sprite buttons; until then no
// page opens.
int32_t open_person_page(int32_t chimp);
int32_t open_building_page(int32_t building);
void mark_hovered_building_type(int32_t building);

}  // namespace vk
