/*
 * Sets up the sprite store's memory and drawing state, finds the pool data of a sprite frame and
 * hands it to the blit for its checked type. A draw resolves its frame through image_index, where
 * 0 means nothing to draw, then reads the header, offset, size and type tables under that one
 * index. The functions in the blit namespace turn the store's draw target, clip rows and half size
 * into a surface with a pitch and a row range. Since this state is shared, it has to be set before
 * a draw and put back after it.
 */
#include "platform/sprites/sprite_store.h"

#include "platform/display/display.h"
#include "platform/sprites/blit_internals.h"
#include "platform/sprites/shade_table.h"
#include "platform/sprites/sprite_button_mask.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vk {

// Order matters here: the first entry is collection 1, so inserting or removing a name renumbers
// every one after it. A repeated name such as tile_null still takes up a number at each place it
// stands.
const char GM1_LIST[GM1_LIST_ENTRIES][GM1_NAME_SIZE] = {
    "tile_null",
    "tile_land8",
    "tile_chevrons",
    "tile_null",
    "tile_sea8",
    "tile_buildings1",
    "tile_buildings2",
    "tile_workshops",
    "tile_cliffs",
    "tile_walls",
    "tile_null",
    "tile_land3",
    "tile_null",
    "tile_farmland",
    "tile_goods",
    "floats",
    "body_peasant",
    "body_archer",
    "body_woodcutter",
    "body_fletcher",
    "body_ox",
    "anim_buildings2",
    "smoke-30x30",
    "tile_null",
    "anim_quarry",
    "anim_windmill",
    "anim_fletcher",
    "anim_goods",
    "tree_birch",
    "tree_pine",
    "tree_chestnut",
    "body_stonemason",
    "body_farmer",
    "body_missile",
    "body_ladder_bearer",
    "body_baker",
    "body_miller",
    "tile_data",
    "body_spearman",
    "body_pikeman",
    "body_crossbowman",
    "body_swordsman",
    "body_maceman",
    "body_knight",
    "interface_buttons",
    "interface_icons2",
    "anim_iron_miner",
    "tile_burnt",
    "tile_churches",
    "face800-blank",
    "anim_brewer",
    "tile_castle",
    "body_brewer",
    "anim_castle",
    "tile_land_macros",
    "tile_rocks8",
    "tile_rocks_chevrons",
    "anim_blacksmith",
    "body_blacksmith",
    "tile_land_and_stones",
    "body_iron_miner",
    "body_catapult",
    "body_cow",
    "anim_poleturner",
    "anim_pitch_dugout",
    "anim_baker",
    "anim_woodcutter",
    "anim_drawbridge",
    "anim_tanner",
    "tree_oak",
    "tree_shrub1",
    "tree_shrub2",
    "body_pitch_worker",
    "body_poleturner",
    "body_tanner",
    "anim_flags",
    "body_horse_trader",
    "body_trader",
    "icons_placeholders",
    "tile_null",
    "body_drunkard",
    "body_tent",
    "body_mangonel",
    "body_trebutchet",
    "float_pop_circ",
    "body_siege_engineer",
    "font_valdremark_aa",
    "anim_farmer",
    "body_hunter",
    "anim_hunter",
    "body_deer",
    "body_wolf",
    "body_rabbit",
    "body_bear",
    "body_dog",
    "body_priest",
    "tree_apple",
    "anim_stables",
    "body_lady",
    "body_lord",
    "body_jester",
    "body_armourer",
    "anim_armourer",
    "anim_shields",
    "anim_tunnelors_guild",
    "body_tunnelor",
    "cursors",
    "mapedit_buttons",
    "body_fighting_monk",
    "body_knight_top",
    "tile_null",
    "tile_null",
    "anim_boiled_oil",
    "anim_gallows",
    "anim_maypole",
    "oil_dropped",
    "tile_null",
    "body_fire",
    "body_man_burning",
    "body_ballista",
    "body_shield",
    "body_missile_2",
    "body_battering_ram",
    "body_siege_tower",
    "body_steam",
    "body_chicken",
    "body_mother",
    "body_boy",
    "body_girl",
    "anim_tunnels",
    "body_juggler",
    "body_fire_eater",
    "body_healer",
    "body_disease",
    "body_missile_cow",
    "cracks",
    "body_gate",
    "body_brazier",
    "killing_pits",
    "pitch_ditches",
    "blast3",
    "scribe",
    "tile_null",
    "body_fire2",
    "body_missile_fire",
    "font_slanted",
    "body_innkeeper",
    "icons_front_end",
    "tile_ruins",
    "icons_front_end_combat",
    "icons_front_end_economics",
    "icons_front_end_builder",
    "mini_cursors",
    "body_chicken_brown",
    "anim_market",
    "interface_icons3",
    "tile_flatties",
    "rock_chips",
    "anim_ducking_stool",
    "anim_dungeon",
    "anim_gibbet",
    "anim_healer",
    "anim_stocks",
    "interface_slider_bar",
    "anim_campaign_map_flags",
    "tile_sea_new_01",
    "body_seagull",
    "body_crow",
    "puff of smoke",
    "body_splash",
    "anim_inn",
    "floats_new",
    "anim_whitecaps",
    "army_units",
    "anim_stake",
    "anim_killing_pits",
    "enemy_faces",
    "anim_rack",
    "anim_dog_cage",
    "anim_dancing_bear",
    "anim_chopping_block",
    "body_fireman",
    "interface_army",
    "interface_ruins",
    "body_animal_burning_big",
    "body_animal_burning_small",
    "anim_heads",
    "body_ghost",
    "anim_flag_small",
    "null",
};

// Starts equal to LORD_PALETTE_DEFAULT but is writable: at the start slot 2 gives palette 3, slot
// 3 gives 4 and slot 4 gives 2.
int32_t LORD_PALETTE[LORD_SLOTS] = {0, 1, 3, 4, 2, 6, 5, 7, 8};
// The palette choice lives outside the store, so init_sprite_store does not reset it and all
// stores share it.
int32_t palette_collection = 0;
int32_t palette_lord = 0;
TileDrawRequest g_tile_draw_request;

namespace {
void* default_allocate(size_t bytes) { return std::calloc(bytes, 1); }
// Initialised with a constant, so it is already in place when the constructor of g_sprite_store
// below runs during static initialisation.
StoreAllocator g_allocator = default_allocate;
}  // namespace

// Affects only stores built or initialised afterwards. The store releases its blocks with
// std::free, so a replacement must return memory that free accepts, or null to act out a failure.
// Passing null brings back the default.
void set_sprite_store_allocator(StoreAllocator allocator) { g_allocator = allocator ? allocator : default_allocate; }

SpriteStore g_sprite_store;

SpriteStore::SpriteStore() { init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES); }

SpriteStore::SpriteStore(size_t pool_bytes, size_t area_bytes) { init_sprite_store(pool_bytes, area_bytes); }

SpriteStore::~SpriteStore() { free_sprite_store(); }

// Clearing the pointers makes a second call harmless, so release() may come before the destructor.
// The collection records and next_image stay as they were; the image lookups therefore test pool
// as well as the index.
void SpriteStore::free_sprite_store() {
    std::free(pool);
    std::free(picture_area);
    pool = nullptr;
    picture_area = nullptr;
    pool_size = area_size = 0;
}

// Can run again on a live store, since it frees the old blocks first. The per-image tables keep
// their old contents, but no lookup reaches them: the zeroed collections have no frames, and
// next_image at 1 rejects every index.
void SpriteStore::init_sprite_store(size_t pool_bytes, size_t area_bytes) {
    free_sprite_store();
    status = 0;
    draw_target = 1;
    picture_target = 0;
    direct_palette = 0;
    pool_used = 0;
    next_image = 1;
    next_collection = 1;
    half_scale = 0;
    reset_view_clip();
    // An empty range: back_target offers no rows until set_screen_clip or reset_screen_clip has
    // run.
    screen_clip[0] = screen_clip[1] = 0;
    saved_rect_set = 0;
    glyph_extra_advance = 0;
    palette_override = nullptr;
    std::memset(collections, 0, sizeof collections);
    for (ImagePoolSlot& slot : picture_slots) slot = ImagePoolSlot{};
    bottom_slot_count = 0;
    // An empty top series: its next slot is the last one.
    top_slot = PICTURE_SLOT_COUNT - 1;
    for (int32_t& edge : picture_clip) edge = 0;
    saved_view_clip[0] = saved_view_clip[1] = 0;
    std::memset(campaign_palettes, 0, sizeof campaign_palettes);
    std::memset(collection_first_image, 0, sizeof collection_first_image);
    load_progress_total = 0;
    load_bar_presented = false;
    // The shade table is global, so setting up a second store clears it for the first one too;
    // ensure_shade_tables builds it again.
    clear_shade_tables();

    pool = static_cast<uint8_t*>(g_allocator(pool_bytes));
    if (pool) pool_size = pool_bytes;
    if (pool) {
        picture_area = static_cast<uint8_t*>(g_allocator(area_bytes));
        if (picture_area) area_size = area_bytes;
    }
    // All or nothing: if only the pool was allocated it is given back, so pool and picture_area
    // are either both set or both null.
    if (!pool || !picture_area) {
        free_sprite_store();
        status = 1;
    }
}

// --- clip rows ---

void SpriteStore::set_view_clip(int32_t top, int32_t bottom) {
    view_clip[0] = top;
    view_clip[1] = bottom;
}

void SpriteStore::reset_view_clip() {
    view_clip[0] = 0;
    // This is the full-size range. With half_scale on, view_target accepts up to twice as many
    // rows, but only when set_view_clip has asked for them.
    view_clip[1] = VIEW_VISIBLE_HEIGHT;
}

// There is room for one saved pair, so a second save before the restore overwrites the first.
void SpriteStore::save_view_clip() {
    saved_view_clip[0] = view_clip[0];
    saved_view_clip[1] = view_clip[1];
}

void SpriteStore::restore_view_clip() {
    view_clip[0] = saved_view_clip[0];
    view_clip[1] = saved_view_clip[1];
}

void SpriteStore::set_screen_clip(int32_t top, int32_t bottom) {
    screen_clip[0] = top;
    screen_clip[1] = bottom;
}

void SpriteStore::reset_screen_clip() {
    screen_clip[0] = 0;
    // Takes the height as it is now. After the display grows, this must be called again, because
    // back_target only trims the range and does not widen it.
    screen_clip[1] = g_display.height;
}

// --- colours and the loading bar ---

uint16_t SpriteStore::rgb_to_pixel(uint32_t c) const {
    // Red is in the lowest byte. For c = 0xFF8040, r is 64, g 128 and b 255, which gives 0x441F in
    // 5-6-5 and 0x221F in 5-5-5.
    const uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    if (g_display.pixel_format == PIXEL_FORMAT_565)
        return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

void SpriteStore::draw_load_progress(int32_t step, int32_t total) {
    // Also keeps the division below from dividing by zero.
    if (total <= 0) return;
    const int32_t ox = g_display.layout_x, oy = g_display.layout_y;
    const int32_t left = ox + 237, top = oy + 492, bottom = oy + 508;
    // Multiplying in 64 bits keeps step * 326 from overflowing. Step 50 of 200 gives 81, so the
    // right edge lies at layout_x + 318.
    const int32_t right = left + static_cast<int32_t>(int64_t{step} * 326 / total);
    // The bar's rectangle, both corners included, held inside the back surface.
    Display& d = g_display;
    if (d.back_pixels != nullptr) {
        const int32_t x0 = std::max(left, 0), x1 = std::min(right, d.width - 1);
        const int32_t y0 = std::max(top, 0), y1 = std::min(bottom, d.height - 1);
        const uint16_t black = d.ui_colours[COLOUR_BLACK];
        for (int32_t y = y0; y <= y1 && x0 <= x1; ++y)
            std::fill_n(d.back_pixels + static_cast<size_t>(y) * d.width + x0, x1 - x0 + 1, black);
    }
    // Presenting costs a whole screen's copy: the bar's steps come far
    // faster than the screen can show them, so only those a present spacing
    // apart are shown, and the last one.
    Host* h = host();
    if (h == nullptr) return;
    const uint32_t now = h->millis();
    // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
    // 0x10 is 32. A skipped present loses nothing, as each call redraws the bar from its left edge
    // and the next present shows it.
    if (load_bar_presented && step < total && now - load_bar_present_time < PRESENT_SPACING_MS) return;
    load_bar_presented = true;
    load_bar_present_time = now;
    // Reaches two pixels beyond the full bar on each side; the bar spans 237 to 563 across and 492
    // to 508 down, relative to the layout origin.
    d.present_region(ox + 235, oy + 490, ox + 565, oy + 510);
}

// --- images ---

int32_t SpriteStore::frame_count(int32_t collection) const {
    if (collection < 1 || collection > GM1_MAX_COLLECTION) return 0;
    return static_cast<int32_t>(collections[collection].image_count);
}

int32_t SpriteStore::image_index(int32_t collection, int32_t frame) const {
    const int32_t count = frame_count(collection);
    if (frame < 1 || frame > count) return 0;
    // With a first image of 101, frame 1 is image 101 and frame 5 is image 105. Images count from
    // 1, which leaves 0 free to mean no such frame.
    return static_cast<int32_t>(collection_first_image[collection]) + frame - 1;
}

const Gm1ImageHeader* SpriteStore::image_info(int32_t image) const {
    if (image < 1 || image >= next_image) return nullptr;
    return &image_header[image];
}

// The pointer leads into the pool, so it must not be kept across free_sprite_store or
// init_sprite_store.
const uint8_t* SpriteStore::image_data(int32_t image) const {
    if (image < 1 || image >= next_image || pool == nullptr) return nullptr;
    return pool + image_offset[image];
}

size_t SpriteStore::image_bytes(int32_t image) const {
    if (image < 1 || image >= next_image || pool == nullptr) return 0;
    return image_size[image];
}

// Gives 0 once the pool has been freed, even for an index that was loaded. The draws below switch
// on this value, so they then reach no blit.
uint32_t SpriteStore::image_kind(int32_t image) const {
    if (image < 1 || image >= next_image || pool == nullptr) return 0;
    return image_type[image];
}

// Wider than the cases in draw_image: a glyph counts as a 16-bit stream here, yet draw_image,
// draw_image_level and draw_image_clipped all skip it.
bool SpriteStore::is_rle16_image(int32_t image) const {
    const uint32_t kind = image_kind(image);
    return kind == GM1_RLE16 || kind == GM1_GLYPH || kind == GM1_RLE16_ALT;
}

bool SpriteStore::is_indexed_image(int32_t image) const { return image_kind(image) == GM1_INDEXED; }

// An override wins before anything is checked. Otherwise palette_lord goes through LORD_PALETTE,
// unless direct_palette is set and the caller did not ask for the table. With the starting table
// lord 3 uses palette 4, or palette 3 when direct.
const uint16_t* SpriteStore::current_palette(bool through_lord_table) const {
    if (palette_override != nullptr) return palette_override;
    if (palette_collection < 0 || palette_collection >= GM1_COLLECTION_RECORDS) return nullptr;
    int32_t p = palette_lord;
    if (through_lord_table || !direct_palette) {
        // The lord table has nine slots; a slot past them names its palette
        // directly (slot 9 is the neutral colour of persons without an owner).
        if (palette_lord >= 0 && palette_lord < LORD_SLOTS) p = LORD_PALETTE[palette_lord];
    }
    // Checked after the lookup because LORD_PALETTE can be changed, so its entries need the range
    // test as much as palette_lord does.
    if (p < 0 || p >= GM1_PALETTE_COUNT) return nullptr;
    return collections[palette_collection].palettes[p];
}

void SpriteStore::draw_image(int32_t collection, int32_t frame, int32_t x, int32_t y) {
    const int32_t g = image_index(collection, frame);
    if (g == 0) return;
    const Gm1ImageHeader& h = image_header[g];
    const uint8_t* data = pool + image_offset[g];
    switch (image_kind(g)) {
        case GM1_RLE16:
        case GM1_RLE16_ALT: blit_rle16(x, y, h.width, h.height, data, image_size[g]); break;
        case GM1_INDEXED: blit_indexed_rle(x, y, h.width, h.height, data, image_size[g]); break;
        default: break;
    }
}

// On the scale of mix_pixels, 0 is the sprite alone and 32 the background alone. So 0 takes the
// plain draw, 1 to 31 reach the blits, and 32 and above return with nothing drawn, as do negative
// levels.
void SpriteStore::draw_image_level(int32_t collection, int32_t frame, int32_t x, int32_t y, int32_t level) {
    if (level <= 0) {
        if (level == 0) draw_image(collection, frame, x, y);
        return;
    }
    if (level >= 32) return;
    const int32_t g = image_index(collection, frame);
    if (g == 0) return;
    const Gm1ImageHeader& h = image_header[g];
    const uint8_t* data = pool + image_offset[g];
    switch (image_kind(g)) {
        case GM1_RLE16:
        case GM1_RLE16_ALT: blit_rle16_translucent(x, y, h.width, h.height, data, image_size[g], level); break;
        case GM1_INDEXED: draw_rle_tinted(x, y, h.width, h.height, data, image_size[g], level); break;
        default: break;
    }
}

void SpriteStore::draw_image_clipped(int32_t collection, int32_t frame, int32_t x, int32_t y) {
    const int32_t g = image_index(collection, frame);
    if (g == 0) return;
    const uint32_t type = image_kind(g);
    // The store has no clipped blit for palettised streams, so an indexed image that draw_image
    // would show draws nothing here.
    if (type != GM1_RLE16 && type != GM1_RLE16_ALT) return;
    blit_rle16_clipped(x, y, image_header[g].width, image_header[g].height, pool + image_offset[g], image_size[g]);
}

void load_all_gm1() { g_sprite_store.load_all_gm1(GM1_LIST, GM1_LIST_ENTRIES); }

// --- targets ---

namespace blit {

Target back_target(const SpriteStore& s) {
    const Display& d = g_display;
    Target t;
    t.pixels = d.back_pixels;
    t.pitch = d.width;
    t.width = d.width;
    // The clip rows are stored just as the caller gave them and are trimmed here: -10 to 2000 on a
    // surface 768 rows high becomes 0 to 768.
    t.clip_top = std::max(s.screen_clip[0], 0);
    t.clip_end = std::min(s.screen_clip[1], d.height);
    return t;
}

// Leaves the store's clip rows out of account, and reaches down to VIEW_HEIGHT on the view
// surface, where view_target stops at the visible rows. Any picture_target other than 0 means the
// view surface.
Target whole_surface(int32_t picture_target) {
    const Display& d = g_display;
    Target t;
    if (picture_target == 0) {
        t.pixels = d.back_pixels;
        t.pitch = t.width = d.width;
        t.clip_end = d.height;
    } else {
        t.pixels = d.view_pixels;
        t.pitch = VIEW_PITCH;
        t.width = VIEW_WIDTH;
        t.clip_end = VIEW_HEIGHT;
    }
    return t;
}

Target view_target(const SpriteStore& s) {
    Target t;
    t.pixels = g_display.view_pixels;
    t.pitch = VIEW_PITCH;
    t.width = VIEW_WIDTH;
    t.clip_top = std::max(s.view_clip[0], 0);
    // Half-size drawing clips in full-size rows and writes row / 2.
    t.clip_end = std::min(s.view_clip[1], s.half_scale ? 2 * VIEW_VISIBLE_HEIGHT : VIEW_VISIBLE_HEIGHT);
    return t;
}

Target mask_target() {
    const SpriteButtonMask& m = g_sprite_button_mask;
    Target t;
    // A row width of 0 would divide by zero below, and one above the capacity would leave no whole
    // row.
    if (m.pixels == nullptr || m.row_width <= 0 || m.row_width > m.capacity()) return t;
    t.pixels = m.pixels;
    t.pitch = m.row_width;
    t.width = m.row_width;
    t.clip_top = 0;
    // Rows are packed at the current row width, not the allocated one, so the row count varies: a
    // 350 x 350 buffer holds 122500 pixels, which makes 245 rows of 500. A mask must be read back
    // at the row width it was written with.
    t.clip_end = m.capacity() / m.row_width;
    return t;
}

Target target_for(const SpriteStore& s, int32_t which, bool mask_allowed) {
    if (which == 0) return back_target(s);
    // Without mask_allowed, target 2 falls through to the view surface, like every value other
    // than 0.
    if (which == 2 && mask_allowed) return mask_target();
    return view_target(s);
}

}  // namespace blit

}  // namespace vk
