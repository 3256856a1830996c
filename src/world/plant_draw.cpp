// The growing plant of a tile in the renderer's terrain pass.
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "net/game_facts.h"
#include "world/vegetation.h"
#include "world/world_map.h"
#include "world/world_view.h"

namespace vk {

namespace {

constexpr int32_t COLLECTION_BODY_CROW = 168;
constexpr int32_t AMBIENT_TREES = 4;
constexpr int32_t AMBIENT_BIRDS = 8;

// Draws frame `frame` of a palettised collection through the collection's
// own palette number `palette`, at (x, y).
void draw_indexed(int32_t collection, int32_t frame, int32_t palette, int32_t x, int32_t y) {
    SpriteStore& s = g_sprite_store;
    const int32_t g = s.image_index(collection, frame);
    // Index 0 means there is no such image.
    if (g == 0) return;
    const Gm1ImageHeader* info = s.image_info(g);
    const uint8_t* data = s.image_data(g);
    if (info == nullptr || data == nullptr || !s.is_indexed_image(g)) return;
    // The palette choice is global state shared with other drawing, so it is saved here and put
    // back after the blit. The early returns lie above this point and leave it untouched.
    const int32_t was_lord = palette_lord, was_collection = palette_collection, was_direct = s.direct_palette;
    palette_lord = palette;
    palette_collection = collection;
    s.direct_palette = 1;
    s.blit_indexed_rle(x, y, info->width, info->height, data, s.image_bytes(g));
    s.direct_palette = was_direct;
    palette_lord = was_lord;
    palette_collection = was_collection;
}

}  // namespace

void draw_tile_plant(int32_t tile, int32_t x, int32_t y, int32_t tile_height) {
    if (tile < 0 || tile >= MAP_TILES) return;
    const int32_t id = g_world_map.plant_id[tile];
    // Ids from ROCK_ID_BASE up are not plants; they are neither drawn nor counted for the ambient
    // sound.
    if (id < 1 || id >= ROCK_ID_BASE) return;
    const Plant* p = g_vegetation.plant(id);
    if (p != nullptr && p->collection > 0 && p->frame != 0) {
        // Subtracting the tile height moves the plant up the screen on raised ground.
        draw_indexed(p->collection, p->frame, p->palette, x - p->anchor_x + 14, y - p->anchor_y - tile_height + 6);
        // The birds are shown in the map editor only, cycling through frames 73 to 84.
        if (g_game_facts.game_mode == GAME_MODE_MAP_EDITOR && p->has_birds != 0)
            draw_indexed(COLLECTION_BODY_CROW, g_world_view.slow_counter % 12 + 73, p->palette, x - 30,
                         y - tile_height - 220);
    }
    // Reached even when the plant has no frame to draw, so it still adds to the ambience.
    count_ambient_source(AMBIENT_TREES);
    count_ambient_source(AMBIENT_BIRDS);
}

}  // namespace vk
