// The picture area: .tgx pictures loaded whole into the sprite store's
// second buffer, from the bottom (the ordinary series a screen empties and
// refills) and from the top (pictures that must outlive the bottom series),
// drawn by slot; the campaign palettes; the panel rectangle sets.
#include "platform/gfx/pictures.h"

#include "platform/display/display.h"
#include "platform/files/file_paths.h"
#include "platform/sprites/gm1_format.h"
#include "platform/sprites/sprite_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vk {

// The position in this table is the palette number: load_campaign_palettes fills campaign_palettes
// in this order, and the indexed draws pick from it by the same number.
const char* const CAMPAIGN_PALETTE_FILES[CAMPAIGN_PALETTE_COUNT] = {
    "campaign_map_england_basic.act",  "campaign_map_england_blue.act",   "campaign_map_england_red.act",
    "campaign_map_england_orange.act", "campaign_map_england_yellow.act", "campaign_map_england_black.act",
};

// Rectangles are x, y, width, height from the layout origin, so x may be negative or beyond 800.
// Two x values are markers instead: -1 ends a set, and -2 starts the part that
// copy_rect_set_to_view_buffer leaves out in screen mode 1. No real rectangle can therefore begin
// at x -1 or -2.
const SavedRect SAVED_RECT_SETS[SAVED_RECT_SET_COUNT][SAVED_RECTS_PER_SET] = {
    {{0, 457, 15, 15},
     {547, 456, 164, 16},
     {728, 407, 72, 65},
     {519, 469, 30, 3},
     {513, 464, 33, 8},
     {-2, 0, 0, 0},
     {800, 417, 22, 55},
     {-1, 0, 0, 0}},
    {{0, 431, 16, 15},
     {0, 446, 562, 26},
     {518, 430, 44, 16},
     {547, 456, 164, 16},
     {728, 407, 72, 65},
     {519, 469, 30, 3},
     {-2, 0, 0, 0},
     {800, 417, 22, 55},
     {-1, 0, 0, 0}},
    {{0, 440, 13, 32},
     {13, 452, 62, 20},
     {75, 443, 161, 29},
     {236, 451, 407, 21},
     {643, 434, 14, 38},
     {657, 455, 143, 17},
     {656, 437, 144, 18},
     {706, 410, 94, 27},
     {-1, 0, 0, 0}},
    {{0, 405, 562, 67},
     {562, 456, 149, 16},
     {728, 407, 72, 65},
     {-2, 0, 0, 0},
     {800, 417, 22, 55},
     {-49, 464, 57, 8},
     {869, 461, 36, 11},
     {-1, 0, 0, 0}},
    {{0, 445, 800, 27},
     {728, 407, 72, 65},
     {-2, 0, 0, 0},
     {800, 417, 22, 55},
     {-49, 464, 57, 8},
     {869, 461, 36, 11},
     {-1, 0, 0, 0}},
    {{0, 457, 15, 15}, {547, 456, 164, 16}, {706, 410, 94, 62}, {519, 469, 30, 3}, {513, 464, 33, 8}, {-1, 0, 0, 0}},
    {{0, 431, 16, 15},
     {0, 446, 562, 26},
     {518, 430, 44, 16},
     {547, 456, 164, 16},
     {706, 410, 94, 62},
     {519, 469, 30, 3},
     {-1, 0, 0, 0}},
    {{0, 405, 562, 67},
     {562, 456, 149, 16},
     {706, 410, 94, 62},
     {-2, 0, 0, 0},
     {-49, 464, 57, 8},
     {869, 461, 36, 11},
     {-1, 0, 0, 0}},
    {{0, 445, 800, 27}, {706, 410, 94, 62}, {-2, 0, 0, 0}, {-49, 464, 57, 8}, {869, 461, 36, 11}, {-1, 0, 0, 0}},
    {{0, 457, 15, 15}, {547, 456, 164, 16}, {706, 456, 94, 16}, {519, 469, 30, 3}, {513, 464, 33, 8}, {-1, 0, 0, 0}},
};

namespace {

// Copied bytewise because a picture follows the one before it without padding, so its header may
// lie at an odd address.
uint32_t read_u32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

// --- loading ---

int32_t SpriteStore::load_picture(int32_t folder, const char* name, bool from_top, bool palettised) {
    // Two series share one buffer and one slot array: the bottom series grows upwards from offset
    // 0 and slot 0, the top series downwards from the end of both. The file is read straight into
    // the free gap and checked there, and the slot fields change last, so a refused picture leaves
    // both series as they were. Returns the slot, or -1.
    if (picture_area == nullptr || name == nullptr) return -1;
    FilePaths& f = g_file_paths;
    // Every picture that does not load leaves one line naming it and why.
    auto refuse = [&](const char* reason) {
        std::fprintf(stderr, "pictures: %s%s refused: %s\n", data_folder_prefix(folder), name, reason);
        return -1;
    };
    // This sets the current path on which file_exists, file_size and read_file below work, so no
    // other path may be built before the read is done.
    if (!f.make_data_path(folder, name)) return refuse("the name does not make a data path");
    if (!f.file_exists()) return refuse("not found");
    // A file that cannot be opened or is empty gives 0 here; it passes the room checks and is
    // refused later as shorter than its header.
    const uint64_t size = static_cast<uint32_t>(f.file_size());
    const uint64_t area = area_size;
    // Both counters are used as indices into picture_slots just below, so they are checked first.
    if (top_slot < 0 || top_slot >= PICTURE_SLOT_COUNT || bottom_slot_count < 0 ||
        bottom_slot_count >= PICTURE_SLOT_COUNT)
        return refuse("the picture slots are damaged");
    // The free slot at the end of each series carries that series' fill mark: used_from_top in
    // slot top_slot, offset in slot bottom_slot_count. Both are held to the area's size so that
    // the unsigned subtractions below cannot wrap.
    const uint64_t top_used = std::min<uint64_t>(picture_slots[top_slot].used_from_top, area);
    const uint64_t bottom_end = std::min<uint64_t>(picture_slots[bottom_slot_count].offset, area);

    int32_t n;
    uint64_t start;
    if (!from_top) {
        // Slots 0 .. n + 1 of the bottom series stay below the top series' slots.
        n = bottom_slot_count;
        // Slot n + 1 must still exist as the carrier of the next offset. With top_slot 5, a
        // picture may go into slot 4 and leaves its end in slot 5; the next one would need slot 6
        // and is refused.
        if (n + 1 > top_slot) return refuse("no picture slot left");
        // An empty series starts at 0 whatever offset slot 0 still holds from earlier pictures.
        start = n == 0 ? 0 : bottom_end;
        if (start + size > area - top_used) return refuse("larger than the room left in the picture area");
    } else {
        n = top_slot;
        // Passing this test means n - 1 is at least bottom_slot_count, hence not negative, when it
        // becomes the new top_slot below.
        if (n <= bottom_slot_count) return refuse("no picture slot left");
        // The first half must come first: it ensures that the subtraction in the second half does
        // not wrap to a huge value.
        if (size > area - top_used || area - top_used - size < bottom_end)
            return refuse("larger than the room left in the picture area");
        // With an area of 1000 bytes, 200 used from the top and a file of 300, the picture starts
        // at 500 and ends where the previous one begins.
        start = area - top_used - size;
    }
    uint8_t* at = picture_area + start;
    // Fewer bytes than asked for still count as success, so everything from here on measures the
    // stream by got, not by size.
    if (!f.read_file(at, static_cast<int32_t>(size))) return refuse("cannot be read");
    const uint64_t got = static_cast<uint32_t>(f.bytes_read);

    // The picture's header and stream are checked before the slot is taken.
    const char* reason = nullptr;
    uint32_t width = 0, height = 0;
    if (got < TGX_HEADER_BYTES) {
        reason = "shorter than its header";
    } else {
        width = read_u32(at);
        height = read_u32(at + 4);
        // A side above the limit is handed on as -1 instead of being cast, since a header value
        // such as 0xFFFFFFF0 does not fit a signed number.
        const int32_t w = width > static_cast<uint32_t>(MAX_IMAGE_SIDE) ? -1 : static_cast<int32_t>(width);
        const int32_t h = height > static_cast<uint32_t>(MAX_IMAGE_SIDE) ? -1 : static_cast<int32_t>(height);
        const bool ok = palettised ? check_rle8(at + TGX_HEADER_BYTES, got - TGX_HEADER_BYTES, w, h)
                                   : check_rle16(at + TGX_HEADER_BYTES, got - TGX_HEADER_BYTES, w, h);
        if (!ok) reason = "stream does not match its size";
    }
    if (reason != nullptr) return refuse(reason);
    // The conversion rewrites the stream in place and walks its runs, so it has to follow the
    // check. Palettised streams are left alone: their colours come from the palette, which is
    // built in the display's format.
    if (!palettised && g_display.pixel_format == PIXEL_FORMAT_565)
        convert_rle_565(at + TGX_HEADER_BYTES, got - TGX_HEADER_BYTES);

    ImagePoolSlot& slot = picture_slots[n];
    slot.width = width;
    slot.height = height;
    slot.offset = static_cast<uint32_t>(start);
    slot.bytes = static_cast<uint32_t>(got);
    slot.palettised = palettised ? 1 : 0;
    if (!from_top) {
        // The next picture follows the bytes that really came, so a short read leaves no gap:
        // start 100 and 40 bytes read put the next offset at 140.
        picture_slots[n + 1].offset = static_cast<uint32_t>(start + got);
        bottom_slot_count = n + 1;
    } else {
        // The place reserved for the whole file, even if fewer bytes came.
        const uint32_t used = static_cast<uint32_t>(top_used + size);
        // Slot n - 1 becomes the free slot that the next top load reads its mark from; without the
        // second store that load would overlap this picture. In the example above the mark goes
        // from 200 to 500.
        slot.used_from_top = used;
        picture_slots[n - 1].used_from_top = used;
        top_slot = n - 1;
    }
    return n;
}

int32_t SpriteStore::load_image_to_pool(const char* name) { return load_picture(FOLDER_GFX, name, false, false); }

int32_t SpriteStore::load_image8_to_pool(const char* name) { return load_picture(FOLDER_GFX8, name, false, true); }

int32_t SpriteStore::load_image_to_pool_top(const char* name) { return load_picture(FOLDER_GFX, name, true, false); }

// An empty file counts as missing, since file_size gives 0 for both. The call also replaces the
// current path of g_file_paths.
bool SpriteStore::image_file_exists(const char* name) {
    FilePaths& f = g_file_paths;
    return name != nullptr && f.make_data_path(FOLDER_GFX, name) && f.file_size() > 0;
}

// --- slots ---

const uint8_t* SpriteStore::picture_stream(int32_t slot) const {
    // The gate that the size query and the draws in this file go through: a null result means
    // there is nothing to draw, and a non-null one that the slot's bytes lie within the area.
    if (slot < 0 || slot >= PICTURE_SLOT_COUNT || picture_area == nullptr) return nullptr;
    // Slots from bottom_slot_count up to and including top_slot are free. Their offset and
    // used_from_top may be set as fill marks, but they hold no picture.
    if (slot >= bottom_slot_count && slot <= top_slot) return nullptr;
    const ImagePoolSlot& s = picture_slots[slot];
    // The sum is made in 64 bits, as two large 32-bit fields could wrap and pass the comparison.
    if (s.bytes < static_cast<uint32_t>(TGX_HEADER_BYTES) || uint64_t{s.offset} + s.bytes > area_size) return nullptr;
    return picture_area + s.offset + TGX_HEADER_BYTES;
}

size_t SpriteStore::picture_stream_bytes(int32_t slot) const {
    // picture_stream has already refused slots with fewer bytes than a header, so the subtraction
    // cannot go below zero.
    return picture_stream(slot) == nullptr ? 0 : picture_slots[slot].bytes - TGX_HEADER_BYTES;
}

bool SpriteStore::pooled_image_size(int32_t slot, int32_t& width, int32_t& height) const {
    // Cleared first, so a caller that ignores the result gets 0 by 0 rather than old values.
    width = height = 0;
    if (picture_stream(slot) == nullptr) return false;
    width = static_cast<int32_t>(picture_slots[slot].width);
    height = static_cast<int32_t>(picture_slots[slot].height);
    return true;
}

bool SpriteStore::pooled_image_starts_with_skip(int32_t slot) const {
    const uint8_t* p = picture_stream(slot);
    // picture_stream accepts a slot that holds just a header; such a stream has no first byte to
    // look at.
    if (p == nullptr || picture_slots[slot].bytes <= static_cast<uint32_t>(TGX_HEADER_BYTES)) return false;
    return (p[0] & RUN_KIND_MASK) == RUN_SKIP;
}

// --- drawing ---

namespace {

// Draw target switched to the picture target for one draw.
class PictureTarget {
public:
    // The old target is kept here and put back by the destructor, so the switch also ends on an
    // early return. Copying is forbidden because each copy would restore the target again.
    explicit PictureTarget(SpriteStore& s) : s_(s), held_(s.draw_target) { s.draw_target = s.picture_target; }
    ~PictureTarget() { s_.draw_target = held_; }
    PictureTarget(const PictureTarget&) = delete;
    PictureTarget& operator=(const PictureTarget&) = delete;

private:
    SpriteStore& s_;
    int32_t held_;
};

// Makes the store use another palette until the end of the enclosing scope, then puts back the
// earlier override, which may itself have been set by a caller.
class PaletteOverride {
public:
    PaletteOverride(SpriteStore& s, const uint16_t* palette) : s_(s), held_(s.palette_override) {
        s.palette_override = palette;
    }
    ~PaletteOverride() { s_.palette_override = held_; }
    PaletteOverride(const PaletteOverride&) = delete;
    PaletteOverride& operator=(const PaletteOverride&) = delete;

private:
    SpriteStore& s_;
    const uint16_t* held_;
};

}  // namespace

void SpriteStore::draw_pooled_image(int32_t slot, int32_t x, int32_t y) {
    const uint8_t* p = picture_stream(slot);
    // A palettised stream holds palette indices, which a 16-bit blit would take for pixels, so the
    // slot's kind must match the draw. The other draws test it in the same way.
    if (p == nullptr || picture_slots[slot].palettised) return;
    PictureTarget target(*this);
    blit_rle16(x, y, static_cast<int32_t>(picture_slots[slot].width), static_cast<int32_t>(picture_slots[slot].height),
               p, picture_stream_bytes(slot));
}

void SpriteStore::draw_pooled_image_clipped(int32_t slot, int32_t x, int32_t y) {
    const uint8_t* p = picture_stream(slot);
    if (p == nullptr || picture_slots[slot].palettised) return;
    PictureTarget target(*this);
    blit_rle16_clipped(x, y, static_cast<int32_t>(picture_slots[slot].width),
                       static_cast<int32_t>(picture_slots[slot].height), p, picture_stream_bytes(slot));
}

void SpriteStore::draw_pooled_image_indexed(int32_t slot, int32_t x, int32_t y, int32_t palette) {
    const uint8_t* p = picture_stream(slot);
    if (p == nullptr || !picture_slots[slot].palettised || palette < 0 || palette >= CAMPAIGN_PALETTE_COUNT) return;
    PictureTarget target(*this);
    // Both guards must be named objects: an unnamed temporary would be destroyed at the end of its
    // own statement, before the blit runs.
    PaletteOverride chosen(*this, campaign_palettes[palette]);
    blit_indexed_rle(x, y, static_cast<int32_t>(picture_slots[slot].width),
                     static_cast<int32_t>(picture_slots[slot].height), p, picture_stream_bytes(slot));
}

void SpriteStore::draw_pooled_image_tinted(int32_t slot, int32_t x, int32_t y, int32_t level) {
    const uint8_t* p = picture_stream(slot);
    if (p == nullptr || picture_slots[slot].palettised || level < 0 || level > 31) return;
    PictureTarget target(*this);
    blit_rle16_translucent(x, y, static_cast<int32_t>(picture_slots[slot].width),
                           static_cast<int32_t>(picture_slots[slot].height), p, picture_stream_bytes(slot), level);
}

void SpriteStore::draw_pooled_image_indexed_level(int32_t slot, int32_t x, int32_t y, int32_t palette, int32_t level) {
    const uint8_t* p = picture_stream(slot);
    // The top byte of the palette argument is dropped, so 0x01000002 picks palette 2. The result
    // cannot be negative, hence no lower bound is tested.
    const int32_t chosen_palette = palette & 0xFFFFFF;
    if (p == nullptr || !picture_slots[slot].palettised || chosen_palette >= CAMPAIGN_PALETTE_COUNT || level < 0 ||
        level > 31)
        return;
    PictureTarget target(*this);
    PaletteOverride chosen(*this, campaign_palettes[chosen_palette]);
    draw_rle_tinted(x, y, static_cast<int32_t>(picture_slots[slot].width),
                    static_cast<int32_t>(picture_slots[slot].height), p, picture_stream_bytes(slot), level);
}

void SpriteStore::draw_pooled_image_masked(int32_t slot, int32_t mask_slot, int32_t x, int32_t y, int32_t level) {
    if (level < 0 || level > 31) return;
    const uint8_t* p = picture_stream(slot);
    const uint8_t* m = picture_stream(mask_slot);
    if (p == nullptr || m == nullptr || picture_slots[slot].palettised || picture_slots[mask_slot].palettised) return;
    const ImagePoolSlot& mask = picture_slots[mask_slot];
    // The mask picture is unpacked first, because the masked blit below receives no mask of its
    // own. If that fails, nothing is drawn.
    if (!fill_mask(m, picture_stream_bytes(mask_slot), static_cast<int32_t>(mask.width),
                   static_cast<int32_t>(mask.height)))
        return;
    PictureTarget target(*this);
    blit_rle16_masked(x, y, static_cast<int32_t>(picture_slots[slot].width),
                      static_cast<int32_t>(picture_slots[slot].height), p, picture_stream_bytes(slot), level);
}

void SpriteStore::set_pool_clip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    picture_clip[0] = left;
    picture_clip[1] = top;
    picture_clip[2] = right;
    picture_clip[3] = bottom;
}

// The display's size is copied at the time of the call; after a change of size the clip has to be
// set again.
void SpriteStore::set_pool_clip_full() { set_pool_clip(0, 0, g_display.width, g_display.height); }

// --- palettes and rectangles ---

void SpriteStore::load_campaign_palettes() {
    // The colours are stored in the pixel format current at this moment, so a change of format
    // calls for loading them again.
    const bool f565 = g_display.pixel_format == PIXEL_FORMAT_565;
    FilePaths& f = g_file_paths;
    int32_t incomplete = 0;
    const char* first_incomplete = nullptr;
    for (int32_t p = 0; p < CAMPAIGN_PALETTE_COUNT; ++p) {
        uint8_t rgb[ACT_FILE_BYTES] = {};
        int32_t got = 0;
        if (f.make_data_path(FOLDER_GFX8, CAMPAIGN_PALETTE_FILES[p]) && f.read_file(rgb, ACT_FILE_BYTES))
            got = f.bytes_read;
        // Colours the file does not give stay black.
        if (got < ACT_FILE_BYTES && incomplete++ == 0) first_incomplete = CAMPAIGN_PALETTE_FILES[p];
        for (int32_t i = 0; i < 256; ++i) {
            // A colour counts only if all three of its bytes came. With 100 bytes read, colours 0
            // to 32 are kept and colour 33, which would need byte 101, is black.
            if (3 * i + 3 > got) {
                campaign_palettes[p][i] = 0;
                continue;
            }
            const uint32_t r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
            // RGB (255, 128, 64) becomes 0xFC08 in 565 and 0xFE08 in 555, where the top bit is set
            // as well.
            uint32_t v = f565 ? ((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3)
                              : (((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3)) | 0x8000;
            // Keeps the value 0xFC1F out of the palettes: in 555, RGB (255, 0, 255) comes out as
            // exactly that and is moved to 0xF81F.
            if (v == 0xFC1F) v = 0xF81F;
            campaign_palettes[p][i] = static_cast<uint16_t>(v);
        }
    }
    if (incomplete > 0)
        std::fprintf(stderr, "pictures: %d of %d campaign palettes missing or short (the first: gfx8\\%s)\n",
                     incomplete, CAMPAIGN_PALETTE_COUNT, first_incomplete);
}

void SpriteStore::select_saved_rect_set(int32_t n) {
    // Stored one higher than the set's number, so that 0 can mean that no set is chosen. A number
    // out of range leaves the earlier choice in place.
    if (n >= 0 && n < SAVED_RECT_SET_COUNT) saved_rect_set = n + 1;
}

void SpriteStore::clear_saved_rect_set() { saved_rect_set = 0; }

void SpriteStore::copy_rect_set_to_view_buffer() {
    if (saved_rect_set < 1 || saved_rect_set > SAVED_RECT_SET_COUNT) return;
    const Display& d = g_display;
    if (d.back_pixels == nullptr || d.view_pixels == nullptr) return;
    // Pixels of this colour on the back surface are skipped below, so the view shows through the
    // gaps of the panel.
    const uint16_t key = d.ui_colours[COLOUR_KEY];
    const int32_t ox = g_display.layout_x, oy = g_display.layout_y;
    const int32_t vx = g_display.view_origin_x, vy = g_display.view_origin_y;
    for (const SavedRect& r : SAVED_RECT_SETS[saved_rect_set - 1]) {
        if (r.x == -1) break;
        // In screen mode 1 the set ends at this marker; in other modes the marker is stepped over
        // and the rectangles after it are copied too.
        if (r.x == -2) {
            if (d.screen_mode == 1) break;
            continue;
        }
        // The rectangle on the back surface, and where it lands in the view
        // surface, both held inside their surfaces.
        const int32_t sx = ox + r.x, sy = oy + r.y;
        // Columns are counted from the rectangle's own left edge. With both origins at 0, x = -49
        // and width 57 give columns 49 to 56, which are surface columns 0 to 7.
        const int32_t col0 = std::max({0, -sx, -(vx + sx)});
        const int32_t row0 = std::max({0, -sy, -(vy + sy)});
        // A rectangle wholly outside either surface gives an end at or below its start, and the
        // loops then do nothing.
        const int32_t col1 = std::min({r.width, d.width - sx, VIEW_WIDTH - (vx + sx)});
        const int32_t row1 = std::min({r.height, d.height - sy, VIEW_HEIGHT - (vy + sy)});
        for (int32_t row = row0; row < row1; ++row) {
            // The two surfaces have different row lengths, the display's width here and VIEW_PITCH
            // below, both counted in pixels.
            const uint16_t* from = d.back_pixels + static_cast<ptrdiff_t>(sy + row) * d.width + sx;
            uint16_t* to = d.view_pixels + static_cast<ptrdiff_t>(vy + sy + row) * VIEW_PITCH + vx + sx;
            for (int32_t col = col0; col < col1; ++col)
                if (from[col] != key) to[col] = from[col];
        }
    }
}

// --- the one store ---

int32_t load_image_to_pool(const char* name) { return g_sprite_store.load_image_to_pool(name); }

bool pooled_image_size(int32_t slot, int32_t& width, int32_t& height) {
    return g_sprite_store.pooled_image_size(slot, width, height);
}

void draw_pooled_image_clipped(int32_t slot, int32_t x, int32_t y) {
    g_sprite_store.draw_pooled_image_clipped(slot, x, y);
}

void copy_rect_set_to_view_buffer() { g_sprite_store.copy_rect_set_to_view_buffer(); }

void clear_saved_rect_set() { g_sprite_store.clear_saved_rect_set(); }

}  // namespace vk
