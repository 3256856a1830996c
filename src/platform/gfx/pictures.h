// The picture area (.tgx pictures), the six campaign palettes and the panel
// rectangle sets. The area and its bookkeeping live in the sprite store
// (platform/sprites/sprite_store.h), whose member functions load and draw
// pictures; the free functions below act on the one store.
//
// .tgx file: u32 width, u32 height, then a run-length stream: 16-bit 5-5-5
// pixels for files in "gfx\", palette indexes for files in "gfx8\".
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t PICTURE_SLOT_COUNT = 100;
constexpr int32_t TGX_HEADER_BYTES = 8;
constexpr int32_t CAMPAIGN_PALETTE_COUNT = 6;
constexpr int32_t ACT_FILE_BYTES = 768;

// One picture of the area.
struct ImagePoolSlot {
    uint32_t width = 0;
    uint32_t height = 0;
    // Where the file's bytes start in the area (the stream starts 8 bytes
    // later). In the bottom series the offset of slot bottom_slot_count is
    // the next free place.
    uint32_t offset = 0;
    // Top series: bytes of the area used from its top end down to and
    // including this picture.
    uint32_t used_from_top = 0;
    // Bytes of the file held for this picture (0: the slot holds none).
    uint32_t bytes = 0;
    // 1: a palettised picture (from "gfx8\"), drawn only through a palette.
    uint32_t palettised = 0;
};

// The palette files of the campaign map's 8-bit pictures, in "gfx8\".
extern const char* const CAMPAIGN_PALETTE_FILES[CAMPAIGN_PALETTE_COUNT];

// Rectangles of the 800x600 layout that the main loop copies from the back
// surface into the view surface. x = -2: the rest of the set applies only to
// modes other than 800x600; x = -1 ends the set.
struct SavedRect {
    int32_t x, y, width, height;
};
constexpr int32_t SAVED_RECT_SET_COUNT = 10;
constexpr int32_t SAVED_RECTS_PER_SET = 10;
extern const SavedRect SAVED_RECT_SETS[SAVED_RECT_SET_COUNT][SAVED_RECTS_PER_SET];

// Free forms of the store's picture operations, on the one store.
int32_t load_image_to_pool(const char* name);
// Width and height of a loaded picture; false for a slot that holds none.
bool pooled_image_size(int32_t slot, int32_t& width, int32_t& height);
void draw_pooled_image_clipped(int32_t slot, int32_t x, int32_t y);
void copy_rect_set_to_view_buffer();
void clear_saved_rect_set();

}  // namespace vk
