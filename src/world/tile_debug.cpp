/*
 * Formats six lines of text about the tile and objects under the mouse and draws them.
 * tile_debug_lines reads the view and the map afresh at each call and keeps nothing;
 * debug_overlay_draw takes its text from there and places the lines.
 */
#include "world/tile_debug.h"

#include "platform/text/fonts.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <cstdio>

namespace vk {

namespace {

// An index outside the map gives 0, so a missing tile prints as 0 instead of reading beyond the
// array.
uint32_t flags_of(int32_t tile) { return tile >= 0 && tile < MAP_TILES ? g_world_map.tile_flags[tile] : 0; }

// The texture kind as the signed byte it is, printed in hex.
uint32_t texture_of(int32_t tile) {
    if (tile < 0 || tile >= MAP_TILES) return 0;
    // Widening through int8_t extends the sign: 0x80 prints as ffffff80, while 0x41 prints as 41.
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(g_world_map.texture_kind[tile])));
}

}  // namespace

TileDebugLines tile_debug_lines() {
    const WorldView& v = g_world_view;
    TileDebugLines l{};
    std::snprintf(l.text[0], sizeof l.text[0], "Mouse Atom Ref: %d", v.target_raw_tile);
    std::snprintf(l.text[1], sizeof l.text[1], "Mouse: x%d, y%d, off%d", v.target_x, v.target_y, v.mouse_tile);
    std::snprintf(l.text[2], sizeof l.text[2], "Tile centre: x%d,y%d", v.centre_tile_x, v.centre_tile_y);
    std::snprintf(l.text[3], sizeof l.text[3], "Chimp Over: %d   Struct Over: %d", v.chimp_under_mouse,
                  v.building_under_mouse);
    std::snprintf(l.text[4], sizeof l.text[4], "Logic Layer: %x  %x", flags_of(v.target_raw_tile),
                  flags_of(v.mouse_tile));
    std::snprintf(l.text[5], sizeof l.text[5], "Logic2 Layer: %x  %x", texture_of(v.target_raw_tile),
                  texture_of(v.mouse_tile));
    return l;
}

void debug_overlay_draw(int32_t x, int32_t y, int32_t, int32_t) {
    const TileDebugLines l = tile_debug_lines();
    // Offset 48 is skipped, which sets the fourth line apart from the tile lines above it.
    static constexpr int32_t ROWS[5] = {0, 16, 32, 64, 80};
    for (int32_t i = 0; i < 5; ++i)
        draw_text(l.text[i], x + 2, y + ROWS[i], 0, TILE_DEBUG_COLOUR, TILE_DEBUG_FONT, 0, 0);
    // The sixth line continues the fifth's row, 20 pixels after its text.
    draw_text(l.text[5], x + 2 + 20, y + 80, 0, TILE_DEBUG_COLOUR, TILE_DEBUG_FONT, 1, 0);
}

}  // namespace vk
