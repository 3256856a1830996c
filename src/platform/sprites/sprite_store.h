// The sprite store: the image pool of every gm1 sprite collection, the
// picture area of the .tgx pictures, and the drawing state that every blit
// shares (draw target, clip rows, half size, palette choice).
//
// A sprite is addressed as (collection, frame), both from 1; a global image
// index g is the collection's first image plus frame - 1. Every file is
// checked once when it is loaded, and every image keeps the data type it was
// checked as: a draw hands a blit only images of the kind that blit reads.
// The blits themselves still read no byte past the data they are given and
// write no pixel past the image's width, its rows or the target, whatever
// the bytes hold. A frame or index outside what was loaded draws nothing.
//
// Drawing state is restored by whoever changes it.
#pragma once

#include "platform/gfx/pictures.h"
#include "platform/sprites/gm1_format.h"
#include "platform/sprites/tile_draw_request.h"

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr size_t SPRITE_POOL_BYTES = 51200000;
constexpr size_t PICTURE_AREA_BYTES = 3100000;
constexpr int32_t GM1_COLLECTION_RECORDS = 240;  // record 0 is never used
constexpr int32_t GM1_MAX_COLLECTION = GM1_COLLECTION_RECORDS - 1;
constexpr int32_t GM1_MAX_IMAGES = 56000;
constexpr int32_t GM1_NAME_SIZE = 80;
constexpr int32_t GM1_LIST_ENTRIES = 190;  // 189 names and "null"

// The built-in catalogue: a collection's number is its position (from 1).
extern const char GM1_LIST[GM1_LIST_ENTRIES][GM1_NAME_SIZE];

// Palette numbers (0 to 9) of the palettised collections for lord slots 0 to 8.
constexpr int32_t LORD_SLOTS = 9;
constexpr int32_t LORD_PALETTE_DEFAULT[LORD_SLOTS] = {0, 1, 3, 4, 2, 6, 5, 7, 8};
extern int32_t LORD_PALETTE[LORD_SLOTS];

// Set by a caller before a palettised draw: whose palettes, and which lord.
extern int32_t palette_collection;
extern int32_t palette_lord;

// Allocation used for the pool and the picture area; tests swap it to make
// the construction fail.
using StoreAllocator = void* (*)(size_t bytes);
void set_sprite_store_allocator(StoreAllocator allocator);

class SpriteStore {
public:
    SpriteStore();
    SpriteStore(size_t pool_bytes, size_t area_bytes);
    ~SpriteStore();
    SpriteStore(const SpriteStore&) = delete;
    SpriteStore& operator=(const SpriteStore&) = delete;

    // --- state ---
    int32_t status = 0;          // 1: the pool or the picture area could not be allocated
    int32_t draw_target = 1;     // 0 back surface, 1 view surface, 2 mask buffer
    int32_t picture_target = 0;  // 0 back surface, 1 view surface
    int32_t direct_palette = 0;  // palette_lord is the palette number itself
    uint32_t pool_used = 0;
    int32_t next_image = 1;
    int32_t next_collection = 1;
    int32_t half_scale = 0;         // blits draw at half size into the view surface
    int32_t view_clip[2] = {0, 0};  // first row, end row (exclusive)
    int32_t screen_clip[2] = {0, 0};
    int32_t saved_rect_set = 0;  // selected set + 1, 0 none
    int32_t glyph_extra_advance = 0;
    const uint16_t* palette_override = nullptr;
    size_t pool_size = 0;
    uint8_t* pool = nullptr;
    size_t area_size = 0;
    uint8_t* picture_area = nullptr;
    Gm1Header collections[GM1_COLLECTION_RECORDS] = {};

    // The picture area's bookkeeping.
    ImagePoolSlot picture_slots[PICTURE_SLOT_COUNT] = {};
    int32_t bottom_slot_count = 0;
    int32_t top_slot = PICTURE_SLOT_COUNT - 1;
    int32_t picture_clip[4] = {0, 0, 0, 0};  // left, top, right, bottom (exclusive)
    int32_t saved_view_clip[2] = {0, 0};
    uint16_t campaign_palettes[CAMPAIGN_PALETTE_COUNT][256] = {};

    // Per-image tables, indexed by global image index.
    uint32_t image_offset[GM1_MAX_IMAGES + 1] = {};
    uint32_t image_size[GM1_MAX_IMAGES + 1] = {};
    Gm1ImageHeader image_header[GM1_MAX_IMAGES + 1] = {};
    uint8_t image_type[GM1_MAX_IMAGES + 1] = {};  // the Gm1DataType its data was checked as
    uint32_t collection_first_image[GM1_COLLECTION_RECORDS] = {};

    // Total of the loading bar: the collections of the list plus 81 steps of
    // the sound-effect loader that follows.
    int32_t load_progress_total = 0;
    // The loading bar is presented at most once per present spacing (and at
    // its last step): the millisecond time of its last present, and whether
    // it has been presented since the catalogue began loading.
    uint32_t load_bar_present_time = 0;
    bool load_bar_presented = false;

    // --- construction ---
    void init_sprite_store(size_t pool_bytes, size_t area_bytes);
    void free_sprite_store();
    void release() { free_sprite_store(); }

    // --- the catalogue ---
    // Loads every collection of a list of names ending with "null" (at most
    // `entries` examined, and at most 239 collections).
    void load_all_gm1(const char (*list)[GM1_NAME_SIZE], size_t entries);
    // Loads one collection; a missing file or one that fails its checks
    // leaves the collection empty (a failed check is reported on stderr).
    // True when the collection loaded.
    bool load_gm1(int32_t collection, const char* name);
    // Loads a collection from a whole gm1 file in memory (the file loader's
    // checks and copy, without the file); for tests and fuzzing.
    bool load_gm1_bytes(int32_t collection, const uint8_t* bytes, size_t size, const char* what = "gm1 data");
    void convert_palettes_565(int32_t collection);
    void convert_image_565(int32_t collection, int32_t image);
    // Converts a 16-bit run-length stream of `length` bytes in place.
    static void convert_rle_565(uint8_t* data, size_t length);
    void draw_load_progress(int32_t step, int32_t total);
    uint16_t rgb_to_pixel(uint32_t colour) const;

    // Images: the global index of a frame (0 when out of range), the frame
    // count of a collection, and an image's header and data (null when the
    // index is out of range).
    int32_t image_index(int32_t collection, int32_t frame) const;
    int32_t frame_count(int32_t collection) const;
    const Gm1ImageHeader* image_info(int32_t image) const;
    const uint8_t* image_data(int32_t image) const;
    // The bytes of an image's data (0 when the index is out of range).
    size_t image_bytes(int32_t image) const;
    // The data type an image was loaded as (0 when the index is out of range).
    uint32_t image_kind(int32_t image) const;
    // The image is a 16-bit run-length stream (types 1, 4 and 6), or a
    // palettised one (type 2): the kinds the run-length blits read.
    bool is_rle16_image(int32_t image) const;
    bool is_indexed_image(int32_t image) const;

    // --- clip rows ---
    void set_view_clip(int32_t top, int32_t bottom);
    void reset_view_clip();
    void save_view_clip();
    void restore_view_clip();
    void set_screen_clip(int32_t top, int32_t bottom);
    void reset_screen_clip();

    // --- drawing frames ---
    void draw_image(int32_t collection, int32_t frame, int32_t x, int32_t y);
    void draw_image_level(int32_t collection, int32_t frame, int32_t x, int32_t y, int32_t level);
    void draw_image_clipped(int32_t collection, int32_t frame, int32_t x, int32_t y);
    void draw_image_masked(int32_t collection, int32_t frame, int32_t x, int32_t y, int32_t mask_collection,
                           int32_t mask_frame, int32_t level);

    // --- run-length blits ---
    // Each draws the stream of `size` bytes at `data` as an image of width x
    // height with its top-left corner at (x, y); the stream is read only
    // within its size, and a line is cut at the image's width.
    void blit_rle16(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data, size_t size);
    void blit_indexed_rle(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data, size_t size);
    void blit_rle16_clipped(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data, size_t size);
    void blit_rle16_translucent(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data, size_t size,
                                int32_t level);
    void draw_rle_tinted(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data, size_t size,
                         int32_t level);
    void blit_rle16_masked(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data, size_t size,
                           int32_t level);
    void blit_glyph_solid(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data, size_t size,
                          uint16_t colour);
    void blit_glyph_blend(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data, size_t size,
                          uint16_t colour, int32_t level);
    // Scales every non-black pixel of the rectangle (corners included) on
    // picture_target by the level (65 and above: 0; 33 to 64 fold back).
    void fade_rect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t level);

    // --- terrain tiles (into the view surface) ---
    void draw_tile_top(const TileDrawRequest& request = g_tile_draw_request);
    void draw_tile_top_tinted(int32_t level, const TileDrawRequest& request = g_tile_draw_request);
    void draw_tile_strip(TileDrawRequest& request = g_tile_draw_request);
    void draw_tile_strip_alt(TileDrawRequest& request = g_tile_draw_request);

    // --- pictures ---
    int32_t load_image_to_pool(const char* name);
    int32_t load_image8_to_pool(const char* name);
    int32_t load_image_to_pool_top(const char* name);
    bool image_file_exists(const char* name);
    bool pooled_image_size(int32_t slot, int32_t& width, int32_t& height) const;
    void draw_pooled_image(int32_t slot, int32_t x, int32_t y);
    void draw_pooled_image_clipped(int32_t slot, int32_t x, int32_t y);
    void draw_pooled_image_indexed(int32_t slot, int32_t x, int32_t y, int32_t palette);
    void draw_pooled_image_tinted(int32_t slot, int32_t x, int32_t y, int32_t level);
    void draw_pooled_image_indexed_level(int32_t slot, int32_t x, int32_t y, int32_t palette, int32_t level);
    void draw_pooled_image_masked(int32_t slot, int32_t mask_slot, int32_t x, int32_t y, int32_t level);
    void set_pool_clip(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void set_pool_clip_full();
    bool pooled_image_starts_with_skip(int32_t slot) const;
    void load_campaign_palettes();
    void select_saved_rect_set(int32_t n);
    void clear_saved_rect_set();
    void copy_rect_set_to_view_buffer();

    // The palette a palettised blit uses now (null: draw nothing).
    const uint16_t* current_palette(bool through_lord_table) const;

private:
    int32_t load_picture(int32_t folder, const char* name, bool top, bool palettised);
    const uint8_t* picture_stream(int32_t slot) const;
    size_t picture_stream_bytes(int32_t slot) const;
    // Renders a mask stream into the mask buffer over the key colour; false
    // when the buffer cannot hold it.
    bool fill_mask(const uint8_t* mask, size_t mask_size, int32_t mask_width, int32_t mask_height);
    void draw_strip(TileDrawRequest& request, bool alternate);

    bool last_load_missing_ = false;  // the last load_gm1 found no file
};

extern SpriteStore g_sprite_store;

// Loads every sprite collection of the built-in list, advancing the loading bar.
void load_all_gm1();

}  // namespace vk
