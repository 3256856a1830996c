/*
 * Owns the single mask buffer: the first successful call fixes its size, and later calls leave it
 * alone.
 */
#include "platform/sprites/sprite_button_mask.h"

#include <algorithm>
#include <memory>

namespace vk {

SpriteButtonMask g_sprite_button_mask;

namespace {
std::unique_ptr<uint16_t[]> g_mask_storage;
}  // namespace

bool alloc_sprite_button_mask(int32_t largest_width, int32_t largest_height) {
    SpriteButtonMask& m = g_sprite_button_mask;
    if (m.pixels != nullptr) return true;
    // Sprite buttons are interface images; a side beyond 4096 is no button.
    const int32_t w = std::clamp(largest_width, SPRITE_BUTTON_MASK_MIN_SIDE, 4096);
    const int32_t h = std::clamp(largest_height, SPRITE_BUTTON_MASK_MIN_SIDE, 4096);
    // The trailing parentheses zero the pixels, and nothrow makes failure a null, leaving m
    // untouched so that a later call can try again.
    g_mask_storage.reset(new (std::nothrow) uint16_t[static_cast<size_t>(w) * h]());
    if (!g_mask_storage) return false;
    m.pixels = g_mask_storage.get();
    m.width = w;
    m.height = h;
    m.row_width = w;
    return true;
}

}  // namespace vk
