// The sprite store: the image pool of every sprite collection, the picture
// area and the shared drawing state (draw target, clip rows).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr size_t SPRITE_POOL_BYTES = 51200000;
constexpr size_t PICTURE_AREA_BYTES = 3100000;

// Allocation used for the pool and the picture area; tests swap it to make
// the construction fail.
using StoreAllocator = void* (*)(size_t bytes);
void set_sprite_store_allocator(StoreAllocator allocator);

class SpriteStore {
public:
    SpriteStore();
    ~SpriteStore();
    SpriteStore(const SpriteStore&) = delete;
    SpriteStore& operator=(const SpriteStore&) = delete;

    // 0 after a successful construction; 1 when the pool or the picture
    // area could not be allocated.
    int32_t status = 0;
    int32_t draw_target = 1;     // 0 back surface, 1 view surface, 2 mask buffer
    int32_t picture_target = 0;  // 0 back surface, 1 view surface
    int32_t view_clip[2] = {0, 0};    // first row, end row (exclusive)
    int32_t screen_clip[2] = {0, 0};
    size_t pool_size = 0;
    uint8_t* pool = nullptr;
    size_t area_size = 0;
    uint8_t* picture_area = nullptr;

    void init_sprite_store(size_t pool_bytes, size_t area_bytes);
    void release();
    void reset_view_clip();
    void reset_screen_clip();
};

extern SpriteStore g_sprite_store;

// Loads every sprite collection of the built-in list, advancing the loading bar.
void load_all_gm1();

}  // namespace vk
