/*
 * Draws the radar map and keeps the pictures behind it. rebuild_band writes ground colours to
 * terrain_image, then feature colours to display_image, which takes the ground where a tile has no
 * feature, so a band's terrain pass has to come first. minimap_render copies a window of
 * display_image to its target and paints persons and the view's outline over it. It also stores
 * the window's position and scale, which the pointer methods need to turn the mouse position back
 * into map terms. The preview functions pack display_image into a palette with one index byte per
 * pixel, and unpack such a picture.
 */
#include "world/minimap.h"

#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sprites/sprite_store.h"
#include "world/screen_order.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <algorithm>
#include <cstring>

namespace vk {

Minimap g_minimap;

namespace {

// A colour given as 5-5-5 channels and as 5-6-5 channels.
constexpr MinimapColour C(int r5, int g5, int b5, int r6, int g6, int b6) {
    // Channels are not masked, so each must fit its width: 0 to 31, or 0 to 63 for the 5-6-5
    // green. C(3, 7, 12, 3, 14, 12) gives 0x0CEC and 0x19CC.
    return MinimapColour{static_cast<uint16_t>((r5 << 10) | (g5 << 5) | b5),
                         static_cast<uint16_t>((r6 << 11) | (g6 << 5) | b6)};
}

constexpr MinimapColour BLACK = C(0, 0, 0, 0, 0, 0);

// The ground tables have 8 or 4 entries because terrain_colour picks one with tile_random & 7 or &
// 3. A table's length has to stay in step with the mask used on it.
constexpr MinimapColour WATER[8] = {C(3, 7, 12, 3, 14, 12), C(3, 7, 11, 3, 14, 11), C(2, 6, 11, 2, 12, 11),
                                    C(3, 8, 11, 3, 16, 11), C(4, 9, 12, 4, 18, 12), C(2, 8, 1, 2, 16, 1),
                                    C(4, 7, 11, 4, 14, 11), C(5, 10, 13, 5, 20, 13)};
constexpr MinimapColour FORD[8] = {C(16, 15, 13, 16, 30, 13), C(20, 17, 14, 20, 34, 14), C(0, 8, 11, 0, 16, 11),
                                   C(6, 14, 17, 6, 28, 17),   C(3, 13, 15, 3, 26, 15),   C(2, 10, 13, 2, 20, 13),
                                   C(13, 11, 8, 13, 22, 8),   C(4, 12, 15, 4, 24, 15)};
constexpr MinimapColour RIVER[4] = {C(0, 10, 14, 0, 20, 14), C(1, 11, 15, 1, 22, 15), C(0, 9, 13, 0, 18, 13),
                                    C(0, 11, 14, 0, 22, 14)};
constexpr MinimapColour STONE[8] = {C(11, 10, 8, 11, 20, 8),   C(16, 16, 13, 16, 32, 13), C(14, 13, 11, 14, 26, 11),
                                    C(21, 20, 17, 21, 40, 17), C(23, 22, 18, 23, 44, 18), C(25, 24, 20, 25, 48, 20),
                                    C(30, 29, 24, 30, 58, 24), C(25, 24, 19, 25, 48, 19)};
constexpr MinimapColour ROUGH_BLOCKING[4] = {C(25, 25, 24, 25, 50, 24), C(19, 18, 15, 19, 36, 15),
                                             C(12, 10, 8, 12, 20, 8), C(22, 21, 18, 22, 42, 18)};
constexpr MinimapColour ROUGH_OPEN[4] = {C(15, 15, 15, 15, 30, 15), C(20, 18, 16, 20, 36, 16),
                                         C(25, 21, 18, 25, 42, 18), C(22, 19, 17, 22, 38, 17)};
constexpr MinimapColour TEXTURE_40[4] = {C(10, 9, 7, 10, 18, 7), C(16, 14, 10, 16, 28, 10), C(19, 18, 11, 19, 36, 11),
                                         C(12, 11, 10, 12, 22, 10)};
constexpr MinimapColour TEXTURE_20[4] = {C(22, 19, 13, 22, 39, 13), C(18, 15, 10, 18, 30, 10),
                                         C(27, 25, 19, 27, 50, 19), C(24, 21, 15, 24, 43, 15)};
constexpr MinimapColour IRON[4] = {C(15, 7, 4, 15, 15, 4), C(20, 13, 5, 20, 26, 5), C(19, 10, 6, 19, 20, 6),
                                   C(18, 9, 5, 18, 18, 5)};
constexpr MinimapColour PITCH[4] = {C(9, 9, 9, 9, 18, 9), C(11, 11, 11, 11, 22, 11), C(8, 8, 8, 8, 16, 8),
                                    C(4, 6, 2, 4, 13, 2)};
constexpr MinimapColour LOW_GROUND[8] = {C(12, 14, 7, 12, 28, 7), C(11, 13, 4, 11, 26, 4), C(8, 12, 6, 8, 24, 6),
                                         C(14, 15, 7, 14, 30, 7), C(10, 12, 5, 10, 24, 5), C(14, 15, 6, 14, 30, 6),
                                         C(9, 13, 3, 9, 26, 3),   C(12, 14, 7, 12, 28, 7)};
// Indexed by height / 8. terrain_colour comes here with heights 17 to 191, which give entries 2 to
// 23; a height of 192 or more would run past the end and takes HIGH_GROUND instead.
constexpr MinimapColour HEIGHTS[24] = {
    C(7, 10, 4, 7, 20, 4),     C(15, 15, 6, 15, 30, 6),   C(16, 15, 6, 16, 30, 6),   C(17, 15, 7, 17, 31, 7),
    C(18, 15, 7, 18, 31, 7),   C(19, 16, 8, 19, 32, 8),   C(19, 16, 8, 19, 33, 8),   C(20, 17, 9, 20, 34, 9),
    C(21, 18, 10, 21, 36, 10), C(21, 18, 11, 21, 36, 11), C(21, 18, 12, 21, 36, 12), C(21, 18, 13, 21, 36, 13),
    C(22, 18, 13, 22, 37, 13), C(23, 19, 14, 23, 38, 14), C(24, 19, 14, 24, 39, 14), C(25, 20, 15, 25, 40, 15),
    C(26, 20, 15, 26, 41, 15), C(27, 21, 16, 27, 42, 16), C(27, 21, 16, 27, 43, 16), C(28, 22, 17, 28, 44, 17),
    C(28, 23, 17, 28, 46, 17), C(28, 24, 18, 28, 48, 18), C(28, 25, 20, 28, 50, 20), C(28, 26, 22, 28, 52, 22)};
constexpr MinimapColour HIGH_GROUND = C(28, 27, 24, 28, 54, 24);

constexpr MinimapColour MOAT[4] = {C(10, 13, 10, 10, 26, 10), C(9, 12, 9, 9, 24, 9), C(10, 13, 10, 10, 26, 10),
                                   C(10, 13, 10, 10, 26, 10)};
constexpr MinimapColour PLANT[4] = {C(6, 10, 3, 6, 20, 3), C(8, 15, 5, 8, 30, 5), C(7, 16, 5, 7, 32, 5),
                                    C(7, 10, 4, 7, 20, 4)};
constexpr MinimapColour DITCH = C(4, 6, 4, 4, 12, 4);
constexpr MinimapColour FOOTPRINT_OPEN = C(10, 9, 8, 10, 18, 8);
constexpr MinimapColour FOOTPRINT_SOLID = C(20, 15, 10, 20, 30, 10);
constexpr MinimapColour WALL_LIGHT = C(11, 7, 4, 11, 14, 4);
constexpr MinimapColour WALL = C(25, 25, 25, 25, 50, 25);
constexpr MinimapColour STAIRS = C(20, 20, 20, 20, 40, 20);
constexpr MinimapColour FIELD = C(11, 8, 5, 11, 16, 5);

// Percent of brightness by slope_shade: 0 brightens to 120, 2 leaves the colour as it is, 7 halves
// it.
constexpr int32_t MINIMAP_SHADE[8] = {120, 110, 100, 90, 80, 70, 60, 50};

// The row is the palette index from LORD_PALETTE, the column the blink phase. Siege engines step
// through the four columns and so pulse; other persons stay on column 0.
constexpr MinimapColour PERSON[9][4] = {
    {BLACK, BLACK, BLACK, BLACK},
    {C(0, 15, 31, 0, 30, 31), C(0, 14, 30, 0, 28, 30), C(0, 13, 29, 0, 26, 29), C(0, 14, 30, 0, 28, 30)},
    {C(31, 8, 8, 31, 16, 8), C(30, 7, 7, 30, 14, 7), C(29, 6, 6, 29, 12, 6), C(30, 7, 7, 30, 14, 7)},
    {C(31, 24, 8, 31, 48, 8), C(30, 23, 7, 30, 46, 7), C(29, 22, 6, 29, 44, 6), C(30, 23, 7, 30, 46, 7)},
    {C(31, 31, 0, 31, 63, 0), C(30, 30, 0, 30, 61, 0), C(29, 29, 0, 29, 59, 0), C(30, 30, 0, 30, 61, 0)},
    {C(31, 0, 31, 31, 0, 31), C(30, 0, 30, 30, 0, 30), C(29, 0, 29, 29, 0, 29), C(30, 0, 30, 30, 0, 30)},
    {C(0, 0, 0, 0, 0, 0), C(1, 1, 1, 1, 2, 1), C(2, 2, 2, 2, 4, 2), C(1, 1, 1, 1, 2, 1)},
    {C(0, 31, 31, 0, 63, 31), C(0, 30, 30, 0, 61, 30), C(0, 29, 29, 0, 59, 29), C(0, 30, 30, 0, 61, 30)},
    {C(0, 31, 0, 0, 63, 0), C(0, 30, 0, 0, 61, 0), C(0, 29, 0, 0, 59, 0), C(0, 30, 0, 0, 61, 0)}};
constexpr MinimapColour NEUTRAL = C(30, 27, 25, 30, 55, 25);

bool format_565() { return g_display.pixel_format == PIXEL_FORMAT_565; }
uint16_t pick(const MinimapColour& c) { return format_565() ? c.p565 : c.p555; }

int32_t playable_size() {
    // A size of 0 counts as the full 400, so the margins worked out from it stay in range.
    const int32_t s = g_world_map.playable_size;
    return s == 0 ? 400 : s;
}

// The tile shown at column c of screen row r in the current rotation: tile
// c + 1 of the row, or -1 when that is not an entry of the row.
int32_t tile_at_screen(int32_t r, int32_t c) {
    if (r < 0 || r > 400) return -1;
    const int32_t row_tiles = (r & 1) ? 201 : 200;
    const int32_t k = c + 1;
    if (k < 0 || k >= row_tiles) return -1;
    // Even rows hold 200 tiles and odd rows 201, so each pair takes 401 entries and an odd row
    // begins 200 after its pair. Row 5, column 10 is entry 401 * 2 + 200 + 11 = 1013.
    return world_view_screen_order_tile(g_world_map.rotation, 401 * (r / 2) + ((r & 1) ? 200 : 0) + k);
}

// The colour player of a person on the minimap.
int32_t person_colour_player(const Chimp& c) {
    // A military person carries its colour player in `param`; a knight's
    // colour player is the same field of its record.
    if (c.military != 0 || c.type == PERSON_KNIGHT) return c.param;
    return c.player;
}

// Tests two ranges of person types, so it depends on the order of the constants: a type inserted
// inside a range would count as a siege engine.
bool is_siege_engine(int32_t type) {
    return (type >= PERSON_CATAPULT && type <= PERSON_MANGONEL) ||
           (type >= PERSON_SIEGE_TOWER && type <= PERSON_BALLISTA);
}

uint16_t person_colour(const Chimp& c, int32_t blink) {
    const int32_t type = c.type;
    const int32_t p = person_colour_player(c);
    // p must be 1 to 8 before it indexes LORD_PALETTE. Cows, dogs and chickens are neutral even
    // when they belong to a player.
    if (c.player <= 0 || p <= 0 || p > 8 || type == PERSON_COW || type == PERSON_DOG || type == PERSON_CHICKEN)
        return pick(NEUTRAL);
    const int32_t index = LORD_PALETTE[p];
    // The palette entry is checked as well, since it becomes a row of PERSON.
    if (index < 1 || index > 8) return pick(NEUTRAL);
    return pick(PERSON[index][is_siege_engine(type) ? (blink & 3) : 0]);
}

// The first live person of a tile's list, nullptr when none.
const Chimp* first_person(int32_t tile) {
    // Takes the -1 of tile_at_screen as it comes, so callers can pass that result on untested.
    if (tile < 0 || tile >= MAP_TILES) return nullptr;
    // Looks at the head of the list alone; a head with status CHIMP_FREE gives nullptr.
    const Chimp* c = chimp_at(g_world_map.unit_list_head[tile]);
    return (c != nullptr && c->status != CHIMP_FREE) ? c : nullptr;
}

}  // namespace

uint16_t minimap_shade_pixel(uint16_t pixel, int32_t percent, bool is_565) {
    const uint32_t masks_555[3] = {0x7C00, 0x03E0, 0x001F};
    const uint32_t masks_565[3] = {0xF800, 0x07E0, 0x001F};
    const uint32_t* masks = is_565 ? masks_565 : masks_555;
    uint32_t out = 0;
    for (int32_t k = 0; k < 3; ++k) {
        // Each channel is scaled in place, without shifting it down first. A result above the
        // channel's mask is held at full brightness, and the final mask drops fractions that would
        // spill into the channel below. At 120 percent the 5-5-5 pixel 0x0CEC (3, 7, 12) becomes
        // 0x0D0E (3, 8, 14).
        uint32_t v = (pixel & masks[k]) * static_cast<uint32_t>(percent) / 100;
        if (v > masks[k]) v = masks[k];
        out |= v & masks[k];
    }
    return static_cast<uint16_t>(out);
}

Minimap::Minimap() {
    // Pixel 0 is transparent to minimap_blit, so a zeroed preview draws nothing until a picture is
    // put there.
    std::memset(display_image, 0, sizeof display_image);
    std::memset(terrain_image, 0, sizeof terrain_image);
    std::memset(preview_image, 0, sizeof preview_image);
    blink = 0;
}

// ---------------------------------------------------------------------------
// Colours.

uint16_t Minimap::terrain_colour(int32_t t) const {
    const WorldMap& m = g_world_map;
    const uint32_t f = m.tile_flags[t];
    const int32_t i = m.tile_random[t] & 7;
    const uint8_t kind = m.texture_kind[t];
    const int32_t h = m.height[t];
    MinimapColour c;
    if (f & TILE_BORDER_MASK) return 0;
    // The first match wins, so the order is a priority: water hides stone, and the two texture
    // kinds are tested before iron and pitch. Height decides only for tiles that match none of
    // these. On low ground a worn tile or a pitch ditch takes entry 0, without the random
    // variation.
    if (f & TILE_WATER) c = WATER[i];
    else if (f & TILE_FORD) c = FORD[i];
    else if (f & TILE_RIVER) c = RIVER[i & 3];
    else if (f & TILE_STONE) c = STONE[i];
    else if (f & TILE_ROUGH_BLOCKING) c = ROUGH_BLOCKING[i & 3];
    else if (f & TILE_ROUGH_OPEN) c = ROUGH_OPEN[i & 3];
    else if (kind & TEXTURE_STONY) c = TEXTURE_40[i & 3];
    else if (kind & TEXTURE_WATER_GROUND) c = TEXTURE_20[i & 3];
    else if (f & TILE_IRON) c = IRON[i & 3];
    else if (f & (TILE_PITCH_GROUND | TILE_MARSH)) c = PITCH[i & 3];
    else if (h < 17) c = ((kind & TEXTURE_WORN) || (f & TILE_PITCH_DITCH)) ? LOW_GROUND[0] : LOW_GROUND[i];
    else if (h < 192) c = HEIGHTS[h / 8];
    else c = HIGH_GROUND;
    const int32_t slope = m.slope_shade[t];
    uint16_t p = pick(c);
    // Slope 2 stands for 100 percent and needs no work; values of 8 and above have no entry in the
    // table and leave the colour unshaded.
    if (slope != 2 && slope < 8) p = minimap_shade_pixel(p, MINIMAP_SHADE[slope], format_565());
    return p;
}

// Gives the colour of what stands on the tile. The result is also 0 when there is no feature, so
// callers have to go by has_feature and not by the colour.
uint16_t Minimap::feature_colour(int32_t t, bool* has_feature) const {
    const WorldMap& m = g_world_map;
    const uint32_t f = m.tile_flags[t];
    const int32_t i = m.tile_random[t] & 3;
    const MinimapColour* c = nullptr;
    // Again the first match wins. A pitch ditch without APPEARANCE_DITCH_SHOWN ends the chain with
    // no feature at all: the flags after it are not tested, so the minimap shows plain ground
    // there and does not give the ditch away.
    if (f & TILE_MOAT) c = &MOAT[i];
    else if (f & (TILE_PLANT | TILE_PLANT_AREA)) c = &PLANT[i];
    else if (f & TILE_PITCH_DITCH) c = (m.appearance_bits[t] & APPEARANCE_DITCH_SHOWN) ? &DITCH : nullptr;
    else if (f & TILE_FOOTPRINT_OPEN) c = &FOOTPRINT_OPEN;
    else if (f & TILE_WALL_FIXED) c = &FOOTPRINT_OPEN;
    else if (f & TILE_FOOTPRINT_SOLID) c = &FOOTPRINT_SOLID;
    else if (f & TILE_WALL_LIGHT) c = &WALL_LIGHT;
    else if (f & (TILE_WALL | TILE_WALL_PIECE | TILE_WALL_CORNER)) c = &WALL;
    else if (f & TILE_STAIRS) c = &STAIRS;
    else if (f & (TILE_FIELD_WHEAT | TILE_FIELD_HOPS | TILE_FIELD_APPLES | TILE_FIELD_CATTLE)) c = &FIELD;
    *has_feature = c != nullptr;
    if (c == nullptr) return 0;
    uint16_t p = pick(*c);
    const int32_t slope = m.slope_shade[t];
    // Tiles with TILE_WALL_FIXED keep their flat colour on any slope.
    if ((f & TILE_WALL_FIXED) == 0 && slope != 2 && slope < 8)
        p = minimap_shade_pixel(p, MINIMAP_SHADE[slope], format_565());
    return p;
}

// ---------------------------------------------------------------------------
// Bands.

void Minimap::rebuild_band(int32_t start_percent, int32_t count_percent, bool features) {
    // A map larger than 200 is drawn with one pixel per column and one image row per two screen
    // rows. A smaller one fills the image from its middle part alone, with two pixels per column
    // and an image row for each screen row from 100 to 299.
    const bool large = playable_size() > 200;
    const int32_t row_lo = large ? 0 : 100, row_hi = large ? 399 : 299;
    const int32_t col_lo = large ? -2 : 48, col_hi = large ? 199 : 149;
    // One percent is 4 of the 400 screen rows: start 20 with count 10 means rows 80 to 119. On a
    // small map that is cut to 100 to 119, which are image rows 0 to 19.
    const int32_t first = std::max(start_percent * 4, row_lo);
    const int32_t last = std::min((start_percent + count_percent) * 4 - 1, row_hi);
    for (int32_t r = first; r <= last; ++r) {
        if (large && (r & 1)) continue;
        const int32_t iy = large ? r / 2 : r - 100;
        if (iy < 0 || iy >= MINIMAP_IMAGE_SIZE) continue;
        uint16_t* terrain = terrain_image[iy];
        uint16_t* display = display_image[iy];
        for (int32_t c = col_lo; c <= col_hi; ++c) {
            const int32_t t = tile_at_screen(r, c);
            // Positions without a tile are skipped and keep the pixel they had.
            if (t < 0) continue;
            bool has_feature = false;
            const uint16_t feature = features ? feature_colour(t, &has_feature) : 0;
            const uint16_t ground = features ? 0 : terrain_colour(t);
            int32_t x0, n;
            if (large) {
                x0 = c + 1;
                n = 1;
            } else {
                // Even rows sit one pixel further right than odd ones, which gives the staggered
                // look of the diamond tiles. Column 60 covers pixels 21 and 22 in row 150, and 20
                // and 21 in row 151.
                x0 = 2 * (c - 50) + ((r & 1) ? 0 : 1);
                n = 2;
            }
            for (int32_t k = 0; k < n; ++k) {
                const int32_t x = x0 + k;
                if (x < 0 || x >= MINIMAP_IMAGE_SIZE) continue;
                if (!features) {
                    terrain[x] = ground;
                } else {
                    // A tile that has lost its feature gets its ground back here, so a feature
                    // pass also wipes what was drawn before.
                    display[x] = has_feature ? feature : terrain[x];
                }
            }
        }
    }
}

void Minimap::minimap_rebuild_terrain_band(int32_t start_percent, int32_t count_percent) {
    rebuild_band(start_percent, count_percent, false);
}

void Minimap::minimap_rebuild_feature_band(int32_t start_percent, int32_t count_percent) {
    rebuild_band(start_percent, count_percent, true);
}

// ---------------------------------------------------------------------------
// Render.

void Minimap::minimap_render(int32_t x, int32_t y, int32_t w, int32_t h, int32_t flags, int32_t col, int32_t row,
                             int32_t grid_col_px, int32_t grid_row_px, int32_t target) {
    const WorldMap& m = g_world_map;
    const WorldView& view = g_world_view;
    if (grid_col_px <= 0 || grid_row_px <= 0 || w <= 0 || h <= 0) return;
    // 1. The limits of the window for the map size.
    const int32_t s = playable_size();
    // H is the margin of unplayable rows above and below; columns have half of it. For size 200, H
    // is 100, so columns run from 50 to 150 and rows from 100 to 300. A window narrower than 200
    // pulls the limits in a little, to 51, 148 and 102.
    const int32_t H = (400 - s) / 2;
    const bool narrow = w < 200;
    const int32_t lo_col = narrow ? H / 2 + 1 : H / 2;
    const int32_t end_col = narrow ? (400 - H) / 2 - 2 : (400 - H) / 2;
    const int32_t lo_row = narrow ? H + 2 : H;
    const int32_t end_row = 400 - H;
    // 2. A turned view, a new map or a load rebuilds everything.
    MinimapMarks& marks = g_minimap_marks;
    // The images are laid out in screen order, so a turned view makes all of their pixels stale.
    // Both passes run over the full height before anything is copied.
    if (m.rotation != rendered_rotation || marks.rebuild_all != 0) {
        minimap_rebuild_terrain_band(0, 100);
        minimap_rebuild_feature_band(0, 100);
        rendered_rotation = m.rotation;
        marks.rebuild_all = 0;
    }
    // 3. A tenth of a progressive redraw.
    if (marks.redraw_pending != 0) {
        // Each render redoes 10 percent, so a progressive redraw is complete after ten renders.
        // draw_common skips the render while the view stands still and force_redraw is 0, and the
        // redraw waits during that time.
        minimap_rebuild_terrain_band(marks.redraw_progress, 10);
        minimap_rebuild_feature_band(marks.redraw_progress, 10);
        marks.redraw_progress += 10;
        if (marks.redraw_progress >= 100) {
            marks.redraw_pending = 0;
            marks.redraw_progress = 0;
        }
    }
    // 4. The geometry.
    const int32_t sc = (flags & MINIMAP_HALF) ? 2 : 1;
    // These fields outlive the call: minimap_click_to_scroll and minimap_mouse_to_tile read them
    // to undo the mapping of the last render.
    width = w;
    height = h;
    col_px = grid_col_px;
    row_px = grid_row_px;
    screen_x = x;
    screen_y = y;
    scale = sc;
    // 5. The window and the view.
    const int32_t nc = (w / col_px) * sc;
    const int32_t nr = (h / row_px) * sc;
    const int32_t dc = view.draw_columns - 5;
    const int32_t dr = view.draw_rows;
    int32_t view_left = col - dc / 2;
    int32_t view_top = row - dr / 2;
    bool outline = (flags & MINIMAP_OUTLINE) != 0;
    // The lower limit wins when hi falls below lo, which happens when the view is larger than the
    // playable area. std::clamp would be undefined in that case.
    auto clamp = [](int32_t v, int32_t lo, int32_t hi) { return std::max(lo, std::min(v, hi)); };
    if (nc > s / 2) {
        // The window is wider than the map, so the map is centred in it. For size 160 with nc 100
        // and nr 200, H is 120: first_col is 60 - 10 = 50 and first_row is 120 - 20 = 100. The
        // view is not clamped on this path, so its outline is dropped when it starts before the
        // limits.
        first_col = (400 - s) / 4 - (nc - s / 2) / 2;
        first_row = H - (nr - s) / 2;
        if (view_left < lo_col || view_top < lo_row) outline = false;
    } else {
        // With MINIMAP_CENTRE, col and row name the middle of the window; without it they are the
        // top left corner of both the window and the view.
        if (flags & MINIMAP_CENTRE) {
            first_col = col - nc / 2;
            first_row = row - nr / 2;
        } else {
            first_col = view_left = col;
            first_row = view_top = row;
        }
        first_col = clamp(first_col, lo_col, end_col - nc);
        first_row = clamp(first_row, lo_row, end_row - nr - 1);
        view_left = clamp(view_left, lo_col, end_col - dc);
        view_top = clamp(view_top, lo_row, end_row - dr - 1);
    }
    // 6. The target.
    uint16_t* pixels;
    int32_t pitch, target_w, target_h;
    // A positive target draws into preview_image, with blink reset to 0 so that siege engines show
    // their steady colour. Other values draw to the back buffer. The pitch counts pixels, not
    // bytes.
    if (target > 0) {
        pixels = &preview_image[0][0];
        pitch = target_w = target_h = MINIMAP_IMAGE_SIZE;
        blink = 0;
    } else {
        pixels = g_display.back_pixels;
        pitch = target_w = g_display.width;
        target_h = g_display.height;
    }
    if (pixels == nullptr || target_w <= 0 || target_h <= 0) return;
    // ax and aw bound the map image, while pass_x is the left edge from which persons and the
    // outline are placed.
    int32_t ax = x, aw = w, src_shift = 0, pass_x = x;
    if (target != 0 && s == 160) {
        ax = x + 3;
        aw = w - 5;
        pass_x = ax;
    } else if (target != 0 && s == 200) {
        ax = x + 3;
        aw = w - 4;
        src_shift = 1;
        pass_x = ax - 2;
    }
    // The rectangle drawn into, cut to the target.
    const int32_t left = std::max(ax, 0), right = std::min(ax + aw, target_w);
    const int32_t top = std::max(y, 0), bottom = std::min(y + h, target_h);
    // Persons are written through this bounds test, so the loops below may run past the window's
    // edges.
    auto put = [&](int32_t px, int32_t py, uint16_t colour) {
        if (px >= left && px < right && py >= top && py < bottom)
            pixels[static_cast<size_t>(py) * static_cast<size_t>(pitch) + static_cast<size_t>(px)] = colour;
    };
    // 7. The map image.
    const bool large = s > 200;
    // Finds the image pixel of the window's corner. The small map's image begins at column 50 and
    // row 100, hence the 100 taken off. With cells of 4 by 2 at half size, column 60 and row 121
    // give src_x 60 * 4 / 2 - 100 = 20 and src_y 60 * 2 - 100 = 20.
    const int32_t src_x = first_col * col_px / sc - (large ? 0 : 100) + src_shift;
    const int32_t src_y = (first_row / 2) * row_px - (large ? 0 : 100);
    for (int32_t py = top; py < bottom; ++py) {
        const int32_t iy = src_y + (py - y);
        for (int32_t px = left; px < right; ++px) {
            // The image is copied pixel for pixel without scaling, so col_px / sc has to equal the
            // image's own pixels per column: 2 on a small map, 1 on a large one. draw_common
            // chooses its cell sizes to match.
            const int32_t ix = src_x + (px - ax);
            const bool inside = ix >= 0 && ix < MINIMAP_IMAGE_SIZE && iy >= 0 && iy < MINIMAP_IMAGE_SIZE;
            pixels[static_cast<size_t>(py) * static_cast<size_t>(pitch) + static_cast<size_t>(px)] =
                inside ? display_image[iy][ix] : 0;
        }
    }
    // 8. Persons: the first person of each tile in the window (at half
    // resolution also of the same column in the next row) paints its cell.
    const int32_t cell_w = std::max(1, col_px / sc);
    // At half size rows are taken in pairs, starting on an even one as src_y does with first_row /
    // 2.
    const int32_t r0 = sc == 2 ? (first_row & ~1) : first_row;
    for (int32_t r = r0; r < first_row + nr; r += sc) {
        const int32_t iy = large ? r / 2 : r - 100;
        for (int32_t c = first_col - 2; c <= first_col + nc; ++c) {
            const Chimp* p = first_person(tile_at_screen(r, c));
            // The second row of the pair counts only when the first has nobody, so one cell shows
            // one person at most.
            if (p == nullptr && sc == 2) p = first_person(tile_at_screen(r + 1, c));
            if (p == nullptr) continue;
            const uint16_t colour = person_colour(*p, blink);
            // Has to be the same mapping as in rebuild_band, or persons would be painted beside
            // their tiles.
            const int32_t ix = large ? c + 1 : 2 * (c - 50) + ((r & 1) ? 0 : 1);
            const int32_t px = pass_x + (ix - src_x);
            const int32_t py = y + (iy - src_y);
            for (int32_t k = 0; k < cell_w; ++k) put(px + k, py, colour);
        }
    }
    // 9. The view's outline, cut to the rectangle axis by axis.
    if (!outline) return;
    int32_t ol = ((view_left - first_col) * col_px) / sc + pass_x;
    int32_t ot = ((view_top - first_row) * row_px) / sc + y;
    int32_t ow = (dc * col_px) / sc - 1 + col_px / sc;
    int32_t oh = (dr * row_px) / sc - 1;
    // Trims one axis and returns false when nothing is left to draw. With lo 10 and hi 110, start
    // 4 and size 30 become 10 and 24, keeping the far edge at 34; start 90 and size 40 become 90
    // and 19, ending on the last pixel, 109. A span that starts before lo and also reaches the far
    // edge is refused, and then no outline is drawn.
    auto cut = [](int32_t& start, int32_t& size, int32_t lo, int32_t hi) {
        // hi is the rectangle's far edge (exclusive).
        if (start < lo) {
            if (start + size >= hi - 1) return false;
            size -= lo - start;
            start = lo;
        } else if (start + size > hi - 1) {
            size = hi - 1 - start;
        }
        return size >= 0 && start < hi;
    };
    if (!cut(ol, ow, ax, ax + aw) || !cut(ot, oh, y, y + h)) return;
    if (target > 0) {
        // The preview holds no outline of a live view.
        return;
    }
    ShapePainter& painter = g_shape_painter;
    // draw_to_view is turned off for this outline alone. The caller's value goes back before
    // select_paint_target, so the target is chosen by that setting again.
    const int32_t held = painter.draw_to_view;
    painter.draw_to_view = 0;
    painter.draw_rect_outline(ol, ot, ol + ow, ot + oh, 0xFFFF);
    painter.draw_to_view = held;
    painter.select_paint_target();
}

// ---------------------------------------------------------------------------
// Draws.

void Minimap::draw_common(int32_t x, int32_t y, int32_t w, int32_t h, int32_t flags) {
    const WorldView& v = g_world_view;
    // The centre of the view in map cells: a column is 32 scroll units and a row 8. scroll_x 1600
    // with 25 draw columns gives 10 + 50 = 60. minimap_click_to_scroll inverts this, so the two
    // have to change together.
    const int32_t col = (v.draw_columns - 5) / 2 + v.scroll_x / 32;
    const int32_t row = v.draw_rows / 2 + v.scroll_y / 8;
    const bool large = playable_size() > 200;
    // While the centre stays put and force_redraw is 0 nothing is repainted, so moving persons and
    // the new blink phase do not show until one of them changes.
    if (force_redraw != 0 || col != centre_col || row != centre_row)
        minimap_render(x, y, w, h, flags, col, row, large ? 2 : 4, large ? 1 : 2, 0);
    centre_col = col;
    centre_row = row;
    force_redraw = 0;
}

void Minimap::minimap_draw_panel() {
    const int32_t x = g_display.layout_x + MINIMAP_PANEL_X, y = g_display.layout_y + MINIMAP_PANEL_Y;
    blink = (blink + 1) & 3;
    draw_common(x, y, MINIMAP_PANEL_SIZE, MINIMAP_PANEL_SIZE, MINIMAP_CENTRE | MINIMAP_OUTLINE | MINIMAP_HALF);
    // The map pointer's order cursor over the radar.
    const int32_t frame = g_world_view.order_cursor[0];
    const CursorSet& mouse = g_cursor_set;
    if (frame != 0 && pointer_over != 0 && mouse.mouse_x >= x && mouse.mouse_x < x + MINIMAP_PANEL_SIZE &&
        mouse.mouse_y >= y && mouse.mouse_y < y + MINIMAP_PANEL_SIZE)
        g_sprite_store.draw_image(MINIMAP_CURSOR_COLLECTION, frame, mouse.mouse_x, mouse.mouse_y);
}

void Minimap::minimap_draw_at(int32_t x, int32_t y, int32_t w, int32_t h) {
    blink = (blink + 1) & 3;
    draw_common(x, y, w, h, MINIMAP_CENTRE | MINIMAP_OUTLINE | MINIMAP_HALF);
}

void Minimap::minimap_draw_framed(int32_t x, int32_t y, int32_t w, int32_t h) {
    // A fixed phase keeps siege engines from pulsing in the framed picture, which also goes
    // without the view's outline.
    blink = 0;
    draw_common(x, y, w, h, MINIMAP_CENTRE | MINIMAP_HALF);
    g_display.present_request = 2;
}

// ---------------------------------------------------------------------------
// Pointer.

void Minimap::minimap_click_to_scroll() {
    // The cell sizes are divisors below, so a minimap without a usable geometry ignores the click.
    if (col_px <= 0 || row_px <= 0) return;
    WorldView& v = g_world_view;
    const CursorSet& mouse = g_cursor_set;
    // Puts the clicked cell in the middle of the view. With the mouse 40 pixels in, cells of 4,
    // scale 2, first_col 50 and 25 draw columns, this is (10 * 2 - 10 + 50) * 32 = 1920. Clicks
    // near the edge can give positions outside the map, even negative ones, so world_view_clamp
    // has to follow.
    v.scroll_x = (((mouse.mouse_x - screen_x) / col_px) * scale - (v.draw_columns - 5) / 2 + first_col) * 32;
    v.scroll_y = (((mouse.mouse_y - screen_y) / row_px) * scale - v.draw_rows / 2 + first_row) * 8;
    world_view_clamp();
}

void Minimap::minimap_mouse_to_tile(int32_t& out_x, int32_t& out_y) const {
    // Set first, so each early return below reports -1, -1 for no tile.
    out_x = out_y = -1;
    if (pointer_over == 0 || col_px <= 0 || row_px <= 0) return;
    const CursorSet& mouse = g_cursor_set;
    const int32_t dx = mouse.mouse_x - screen_x, dy = mouse.mouse_y - screen_y;
    if (dx < 0 || dy < 0 || dx >= width || dy >= height) return;
    // Scales before dividing, which keeps single columns apart at half size, whereas the click
    // above moves in steps of scale.
    const int32_t u = dx * scale / col_px + first_col;
    const int32_t v = dy * scale / row_px + first_row;
    if (u < 0 || u > 400 || v < 0 || v / 2 > 200) return;
    // A pair of rows takes 401 entries, so v / 2 picks the pair: u 70 and v 121 give 60 * 401 + 70
    // = 24130.
    const int32_t t = world_view_screen_order_tile(g_world_map.rotation, (v / 2) * 401 + u);
    if (t < 0 || t >= MAP_TILES) return;
    const int32_t ty = TILE_ROW[static_cast<size_t>(t)];
    out_x = tile_x(t, ty);
    out_y = ty;
}

// ---------------------------------------------------------------------------
// Preview picture.

void Minimap::minimap_build_base_image() {
    const SavePreview& preview = g_save_file_reader.preview;
    // The raw form is 256 palette colours followed by one index byte per pixel, and it lies at the
    // front of the same buffer the pixels go to. Without a saved picture, the bytes already in
    // preview_image are read as that form.
    if (preview.has_picture) std::memcpy(preview_image, preview.picture, SAVE_PREVIEW_RAW_SIZE);
    uint16_t palette[256];
    std::memcpy(palette, preview_image, sizeof palette);
    // Moves red and green up one bit to turn 5-5-5 into 5-6-5, leaving the lowest green bit 0:
    // 0x0CEC becomes 0x19CC.
    if (format_565())
        for (uint16_t& c : palette) c = static_cast<uint16_t>(((c & 0xFFE0) << 1) | (c & 0x1F));
    static uint8_t indices[MINIMAP_IMAGE_SIZE * MINIMAP_IMAGE_SIZE];
    // Palette and indices must both be copied out before the loop below, since the expanded pixels
    // overwrite them.
    std::memcpy(indices, reinterpret_cast<const uint8_t*>(preview_image) + sizeof palette, sizeof indices);
    uint16_t* out = &preview_image[0][0];
    for (size_t i = 0; i < sizeof indices; ++i) out[i] = palette[indices[i]];
}

void Minimap::minimap_blit(int32_t x, int32_t y) const {
    uint16_t* pixels = g_display.back_pixels;
    const int32_t w = g_display.width, h = g_display.height;
    if (pixels == nullptr) return;
    for (int32_t j = 0; j < MINIMAP_IMAGE_SIZE; ++j) {
        const int32_t py = y + j;
        if (py < 0 || py >= h) continue;
        for (int32_t i = 0; i < MINIMAP_IMAGE_SIZE; ++i) {
            const int32_t px = x + i;
            const uint16_t p = preview_image[j][i];
            // Colour 0 is transparent and leaves the back buffer as it was.
            if (px < 0 || px >= w || p == 0) continue;
            pixels[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)] = p;
        }
    }
}

// ---------------------------------------------------------------------------
// The global minimap under the usual names.

void minimap_rebuild_terrain_band(int32_t a, int32_t b) { g_minimap.minimap_rebuild_terrain_band(a, b); }
void minimap_rebuild_feature_band(int32_t a, int32_t b) { g_minimap.minimap_rebuild_feature_band(a, b); }
void minimap_draw_at(int32_t x, int32_t y, int32_t w, int32_t h) { g_minimap.minimap_draw_at(x, y, w, h); }
void minimap_draw_panel() { g_minimap.minimap_draw_panel(); }
void minimap_draw_framed(int32_t x, int32_t y, int32_t w, int32_t h) { g_minimap.minimap_draw_framed(x, y, w, h); }
void minimap_click_to_scroll() { g_minimap.minimap_click_to_scroll(); }
void minimap_mouse_to_tile(int32_t& x, int32_t& y) { g_minimap.minimap_mouse_to_tile(x, y); }
void minimap_make_preview(uint8_t* preview) {
    Minimap& m = g_minimap;
    // Both layers are rebuilt first, so the preview shows the present map even if a progressive
    // redraw is still under way.
    m.minimap_rebuild_terrain_band(0, 100);
    m.minimap_rebuild_feature_band(0, 100);
    const bool is_565 = format_565();
    static uint16_t pixels[MINIMAP_IMAGE_SIZE * MINIMAP_IMAGE_SIZE];
    for (int32_t j = 0; j < MINIMAP_IMAGE_SIZE; ++j)
        for (int32_t i = 0; i < MINIMAP_IMAGE_SIZE; ++i) {
            uint16_t p = m.display_image[j][i];
            // The picture is stored as 5-5-5 whatever the display uses: 0x19CC becomes 0x0CEC
            // again, and the lowest green bit is lost.
            if (is_565) p = static_cast<uint16_t>(((p >> 1) & 0x7FE0) | (p & 0x1F));
            pixels[j * MINIMAP_IMAGE_SIZE + i] = static_cast<uint16_t>(p & 0x7FFF);
        }
    minimap_preview_from_pixels(pixels, preview);
}

// Reduces a 5-5-5 picture to 256 colours. The caller's buffer must hold 512 palette bytes plus one
// byte per pixel, the layout minimap_build_base_image reads. The work tables are static, so calls
// must not overlap.
void minimap_preview_from_pixels(const uint16_t* pixels, uint8_t* preview) {
    constexpr int32_t N = MINIMAP_IMAGE_SIZE * MINIMAP_IMAGE_SIZE;
    static uint32_t uses[32768];
    static int16_t index_of[32768];
    std::memset(uses, 0, sizeof uses);
    for (int32_t k = 0; k < N; ++k)
        if ((pixels[k] & 0x7FFF) != 0) ++uses[pixels[k] & 0x7FFF];
    // The 255 most used colours after the transparent colour 0, the most
    // used first; ties keep the lower colour value.
    uint16_t palette[256] = {};
    int32_t count = 1;
    // Filling with 0xFF bytes makes each int16_t -1, which marks a colour without a palette entry.
    // Colour 0 is given index 0 at once and is left out of the counts.
    std::memset(index_of, -1, sizeof index_of);
    index_of[0] = 0;
    while (count < 256) {
        int32_t best = -1;
        for (int32_t c = 1; c < 32768; ++c)
            if (uses[c] != 0 && index_of[c] < 0 && (best < 0 || uses[c] > uses[best])) best = c;
        // Stops early when the picture has fewer than 255 colours; the remaining palette entries
        // stay 0.
        if (best < 0) break;
        palette[count] = static_cast<uint16_t>(best);
        index_of[best] = static_cast<int16_t>(count++);
    }
    const auto channel = [](uint16_t c, int32_t k) { return static_cast<int32_t>((c >> (10 - 5 * k)) & 31); };
    uint8_t* indexes = preview + 512;
    for (int32_t k = 0; k < N; ++k) {
        const uint16_t p = static_cast<uint16_t>(pixels[k] & 0x7FFF);
        // Reached only when the palette is full. The nearest entry has the smallest sum of squared
        // channel differences: (10, 10, 10) against (12, 10, 9) gives 4 + 0 + 1 = 5. The search
        // starts at 1 so that a coloured pixel cannot turn transparent, and a tie goes to the more
        // used colour. The result is kept in index_of, so each colour is searched once.
        if (index_of[p] < 0) {
            int32_t best = 1, best_distance = INT32_MAX;
            for (int32_t e = 1; e < count; ++e) {
                int32_t d = 0;
                for (int32_t ch = 0; ch < 3; ++ch) {
                    const int32_t v = channel(p, ch) - channel(palette[e], ch);
                    d += v * v;
                }
                if (d < best_distance) best_distance = d, best = e;
            }
            index_of[p] = static_cast<int16_t>(best);
        }
        indexes[k] = static_cast<uint8_t>(index_of[p]);
    }
    for (int32_t e = 0; e < 256; ++e) {
        // Low byte first, whatever the machine's byte order.
        preview[2 * e] = static_cast<uint8_t>(palette[e]);
        preview[2 * e + 1] = static_cast<uint8_t>(palette[e] >> 8);
    }
}

void minimap_build_base_image() { g_minimap.minimap_build_base_image(); }
void minimap_blit(int32_t x, int32_t y) { g_minimap.minimap_blit(x, y); }

}  // namespace vk
