#include "platform/sprites/sprite_store.h"

#include "platform/display/display.h"

#include <cstdlib>

namespace vk {

namespace {
void* default_allocate(size_t bytes) { return std::calloc(bytes, 1); }
StoreAllocator g_allocator = default_allocate;
}  // namespace

void set_sprite_store_allocator(StoreAllocator allocator) {
    g_allocator = allocator ? allocator : default_allocate;
}

SpriteStore g_sprite_store;

SpriteStore::SpriteStore() { init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES); }

SpriteStore::~SpriteStore() { release(); }

void SpriteStore::release() {
    std::free(pool);
    std::free(picture_area);
    pool = nullptr;
    picture_area = nullptr;
    pool_size = area_size = 0;
}

void SpriteStore::init_sprite_store(size_t pool_bytes, size_t area_bytes) {
    release();
    status = 0;
    draw_target = 1;
    picture_target = 0;
    reset_view_clip();
    screen_clip[0] = 0;
    screen_clip[1] = 0;
    pool = static_cast<uint8_t*>(g_allocator(pool_bytes));
    if (pool) pool_size = pool_bytes;
    if (pool) {
        picture_area = static_cast<uint8_t*>(g_allocator(area_bytes));
        if (picture_area) area_size = area_bytes;
    }
    if (!pool || !picture_area) {
        release();
        status = 1;
    }
}

void SpriteStore::reset_view_clip() {
    view_clip[0] = 0;
    view_clip[1] = VIEW_VISIBLE_HEIGHT;
}

void SpriteStore::reset_screen_clip() {
    screen_clip[0] = 0;
    screen_clip[1] = g_display.height;
}

// The gm1 catalogue arrives with the sprite loader; until then nothing loads.
void load_all_gm1() {}

}  // namespace vk
