#include "ui/sprite_buttons.h"

namespace vk {

// The sprite-button table and its mask arrive with the sprite buttons work.
// Until then a sprite button is hit anywhere in its rectangle and keeps the
// size its table gives.
void alloc_sprite_button_mask() {}
int32_t sprite_button_hit() { return 1; }
bool sprite_button_size(int32_t, int32_t&, int32_t&) { return false; }

int32_t open_person_page(int32_t) { return 0; }
int32_t open_building_page(int32_t) { return 0; }
void mark_hovered_building_type(int32_t) {}

}  // namespace vk
