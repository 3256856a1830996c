// The world renderer: one frame of the visible map into the view surface,
// row by row in screen order, with the terrain pass (tile tops, animated
// water and ground, markers, corner pieces, overlays, side strips), the
// building pass (upright parts, the building sprites' parts and icons, the
// pixel test under the mouse), the translucent pass of fading buildings and
// the draw buckets that delay standing sprites by a few rows; then the dark
// edge of the small map, the cursor ghost and the end-of-frame resets. The
// schematic view swaps buildings and walls for flat colour classes.
#include "buildings/footprints.h"
#include "buildings/lords.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "people/chimps.h"
#include "net/net_session.h"
#include "platform/input/mouse.h"
#include "platform/core/random_table.h"
#include "platform/display/display.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "net/game_facts.h"
#include "world/building_sprites.h"
#include "world/moat_tiles.h"
#include "world/object_draw.h"
#include "world/screen_order.h"
#include "world/tile_appearance.h"
#include "world/tile_faces.h"
#include "world/vegetation.h"
#include "world/world_map.h"
#include "world/view_point.h"
#include "world/world_view.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace vk {

// The building sprites' drawing at a tile of a building (x, y: the tile's
// screen position; clipped: the drawbridge's body is cut at the view top).
void draw_building_icons(int32_t building, int32_t x, int32_t y, int32_t tile);
void draw_building_base(int32_t building, int32_t x, int32_t y, int32_t tile, int32_t clipped);
void draw_building_parts(int32_t building, int32_t x, int32_t y, int32_t tile);

namespace {

// Each entry equals its own index, so an index reduced modulo 12 is already the frame offset. Both
// readers in terrain_tile reduce it first, which keeps them within the twelve entries.
constexpr int32_t WATER_CYCLE12[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// Indexed by the ripple counter, which world_anim_clocks runs from 0 to 32, so the table needs 33
// entries. The values swell from 0 to 2 and back twice in one round, and terrain_tile multiplies
// them by 34: counter 7 gives 2 and so the frame 68 after the ground sprite.
constexpr int32_t RIPPLE_TABLE[33] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0,
                                      0, 1, 1, 1, 2, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0};

// Frame offsets of the pitch ground by bubble step. All entries start at zero, so a tile rests on
// its base frame except during one run that begins at step 33. The sizes are powers of two because
// terrain_tile masks the step with 511 or 255 before it reads.
struct PitchBubbles {
    uint8_t a[512], b[512], c[256];
    constexpr PitchBubbles() : a(), b(), c() {
        constexpr uint8_t A_RUN[29] = {1, 2,  3,  4,  5,  6,  6,  7,  7,  8,  8,  8,  9,  9, 9,
                                       9, 10, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15};
        // The slow run fills steps 33 to 61 and holds its later frames for two to four steps. The
        // short run below fills steps 33 to 47 with one frame per step, the same in both of its
        // tables.
        for (int32_t i = 0; i < 29; ++i) a[33 + i] = A_RUN[i];
        for (int32_t i = 0; i < 15; ++i) b[33 + i] = c[33 + i] = static_cast<uint8_t>(i + 1);
    }
};
constexpr PitchBubbles PITCH_BUBBLE_TABLES;

// Without a host the time reads as 0, so callers need no test of their own.
int32_t now_ms() {
    Host* h = host();
    return h != nullptr ? static_cast<int32_t>(h->millis()) : 0;
}

// A collection's number in the built-in list (0 when absent).
int32_t collection_named(const char* name) {
    // The list ends at the entry "null" or at its full length, whichever comes first. Numbers
    // start at 1 (entry 0 gives 1), which leaves 0 free to mean that the name was not found.
    for (int32_t i = 0; i < GM1_LIST_ENTRIES; ++i) {
        if (std::strncmp(GM1_LIST[i], "null", GM1_NAME_SIZE) == 0) break;
        if (std::strncmp(GM1_LIST[i], name, GM1_NAME_SIZE) == 0) return i + 1;
    }
    return 0;
}

// Each member scans the whole list by name, so the numbers are looked up once, when collections()
// is first called, and kept for the rest of the run.
struct Collections {
    int32_t tile_data = collection_named("tile_data");
    int32_t tile_flatties = collection_named("tile_flatties");
    int32_t anim_castle = collection_named("anim_castle");
    int32_t anim_whitecaps = collection_named("anim_whitecaps");
    int32_t floats_new = collection_named("floats_new");
    int32_t cursors = collection_named("cursors");
    int32_t interface_icons2 = collection_named("interface_icons2");
};
const Collections& collections() {
    static const Collections c;
    return c;
}

// Rounds towards minus infinity for a positive b, where plain division rounds towards zero. With b
// = 32, -1 gives -1 and -33 gives -2; plain division would put both -1 and 1 in column 0 and the
// view would jump when it scrolls across zero.
constexpr int32_t floor_div(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A building's fade stage: the working-fade level (1 to 4 while the building
// changes between its idle and working looks).
int32_t fade_stage(const Structure& b) { return b.working_fade; }

// Holds what one frame needs and refers to the global view, map, sprite store and tile request, so
// a new object costs little beyond its outline array. draw_queue_flush makes short-lived ones just
// to reach draw_overlay_entry, which therefore must not depend on the members that draw() sets up.
class FrameRenderer {
public:
    FrameRenderer() : v(g_world_view), m(g_world_map), s(g_sprite_store), req(g_tile_draw_request) {}

    // Each screen row goes through three passes: terrain, buildings, then fading buildings. Rows
    // run from top to bottom, so what stands nearer the viewer is painted later and covers what
    // lies behind. The sprite store's scale, clip and target are borrowed for the frame and put
    // back at the end, so an early return in between would leave them changed.
    void draw() {
        world_anim_clocks();
        // Must follow the clocks: they advance the sparkle frames and this call retires those that
        // reached 8. What terrain_tile sees is thus at most 7 and stays within the eight frames of
        // its own variant.
        water_sparkles_update();
        const int32_t mode = g_display.screen_mode;
        screen_height = mode == 2 ? 768 : (mode == 3 ? 1024 : 600);
        const int32_t Q = v.zoom != 0 ? 4 : 0;
        table_start = tile_order_start(m.rotation);
        schematic = m.schematic_view != 0 && m.full_height_lock != 0;
        flatties = s.image_index(collections().tile_flatties, 1);
        // The table entry of the view's top left tile. Two rows of 8 pixels hold 401 entries
        // together, hence the division by 16. The 2 taken off gives two spare columns on the left.
        // Scrolled to (64, 32) this is 2 + 802 - 2 = 802.
        int32_t W = floor_div(v.scroll_x, 32) + floor_div(v.scroll_y, 16) * 401 - 2;
        draw_queue_reset();
        // The 2 added here undoes the spare columns, so the centre is measured from the first
        // column of the view itself.
        find_centre_tile(W + 2);

        const int32_t held_half = s.half_scale, held_target = s.draw_target;
        const int32_t held_clip0 = s.view_clip[0], held_clip1 = s.view_clip[1];
        s.half_scale = v.zoom;
        // Drawing uses full-size coordinates even when zoomed out, so the clip must then span
        // twice the rows: a height of 600 gives 1232 instead of 624.
        s.set_view_clip(0, v.zoom != 0 ? 2 * screen_height + 32 : screen_height + 24);
        // Cleared before any drawing, since each pixel test overwrites the last find. The building
        // painted last over the mouse is the one that remains, which is the one in front.
        v.building_under_mouse = v.chimp_under_mouse = 0;
        s.draw_target = 1;
        v.hidden_tile_count = v.strip_count = 0;
        view = g_display.view_pixels;
        {
            // Only where the view is shown: under the panel or beside the
            // viewport the pointer is over no building and no person.
            const int32_t mx = g_cursor_set.mouse_x, my = g_cursor_set.mouse_y;
            const int32_t px = g_display.view_origin_x + mx, py = g_display.view_origin_y + my;
            v.mouse_pixel =
                (px >= 0 && px < VIEW_WIDTH && py >= 0 && py < VIEW_VISIBLE_HEIGHT && world_view_shows_point(mx, my))
                    ? py * VIEW_PITCH + px
                    : -1;
        }
        clear_object_marks();

        int32_t y = 8;
        // Pictures reach upward from their tile, so up to 42 more rows are walked below the
        // visible ones to draw the tops of things whose feet are out of view.
        for (int32_t j = 0; j < v.draw_rows + 42; ++j) {
            // One flush for each row moves the draw queue on by one bucket. This is what turns the
            // delay given to draw_queue_add into a number of rows.
            draw_queue_flush();
            const bool shifted = (j & 1) == 0;
            const int32_t count = shifted ? v.draw_columns : v.draw_columns + 1;
            // Below the visible rows the walk ends as soon as a tile a few columns in is outside
            // the table or on the border. Sprites still queued are not lost, because the flushes
            // after the loop draw them.
            if (j >= v.draw_rows) {
                const int32_t probe = tile_of(W + Q + 8);
                if (probe < 0 || (m.tile_flags[probe] & TILE_BORDER_MASK) != 0) break;
            }
            // The 32 * Q here and the (i - Q) in the calls cancel out: column i lies at 70 + 32 *
            // i, plus 16 on the even rows, whether or not the first four columns are skipped.
            const int32_t row_x = 70 + 32 * Q + (shifted ? 16 : 0);
            for (int32_t i = Q; i < count; ++i) {
                const int32_t L = tile_of(W + i);
                if (L < 0) continue;
                // The two columns at each side get no ground of their own, but terrain_tile still
                // runs for them so that their overlays and objects can reach into the view.
                const bool inner = i >= 2 && i < count - 2;
                terrain_tile(L, row_x + 32 * (i - Q), y, inner);
                // Has to happen in the terrain pass, because building_tile clears the frame marks
                // of the same row a moment later.
                if (inner && (m.frame_marks[L] & FRAME_MARK_OUTLINE) != 0) note_outline(L, row_x + 32 * (i - Q), y);
            }
            // A separate loop over the row, so that the whole row's ground is down before the
            // first building part; within one loop, the next tile's ground would paint over the
            // part beside it.
            for (int32_t i = Q; i < count; ++i) {
                const int32_t L = tile_of(W + i);
                if (L < 0 || (m.tile_flags[L] & TILE_BORDER_MASK) != 0) continue;
                const bool inner = i >= 2 && i < count - 2;
                // The count of visible tiles uses a narrower area than the drawing: column 5
                // onwards and none of the extra rows below, so a building that only reaches in
                // from the edge does not count as seen.
                building_tile(L, row_x + 32 * (i - Q), y, inner, inner && i > 4 && j < v.draw_rows);
            }
            if (!schematic) {
                for (int32_t i = Q + 2; i < count - 2; ++i) {
                    const int32_t L = tile_of(W + i);
                    if (L >= 0) translucent_tile(L, row_x + 32 * (i - Q), y);
                }
            }
            // Alternating 200 and 201 makes 401 entries for two rows, in step with the starting
            // entry. From an even row, the same column of the next row lies 16 pixels to the left,
            // and two rows on it is back at the same x.
            W += shifted ? 200 : 201;
            y += 8;
        }
        // As many flushes as there are buckets empties the whole ring, so nothing queued by the
        // last rows is left for the next frame, where draw_queue_reset would drop it.
        for (int32_t k = 0; k < DRAW_BUCKETS; ++k) draw_queue_flush();
        // After the last flush, so that no delayed sprite can cover the outline.
        draw_outlines();

        if (m.playable_size == 160 && mode == 2 && v.zoom != 0 && g_game_facts.panel_hidden != 0) darken_bottom_edge();
        draw_cursor_ghost();
        // The ghost lasts one frame: whoever wants one must choose it again before the next draw.
        // The moat mark request further down is spent in the same way.
        v.ghost_kind = -1;
        g_cursor_set.hover_kind = -1;  // the pointer's class is drawn: spent
        tile_overlays_clear();
        s.view_clip[0] = held_clip0;
        s.view_clip[1] = held_clip1;
        s.half_scale = held_half;
        s.draw_target = held_target;
        v.moat_mark_display = 0;
    }

private:
    WorldView& v;
    WorldMap& m;
    SpriteStore& s;
    TileDrawRequest& req;
    uint16_t* view = nullptr;
    int32_t screen_height = 600;
    int32_t table_start = TILE_ORDER_LEAD;
    bool schematic = false;
    int32_t flatties = 0;  // first image of the schematic colours

    // How far a tile standing on a wall is drawn above its ground: a light
    // wall's 64 pixels, a stone wall's 90.
    static int32_t rise_of(uint32_t flags, uint16_t bits) {
        // The sums shown here add the rise to y and subtract the elevation, so a rise moves a
        // picture down the screen: y 200 with elevation 100 and rise 90 gives 190.
        if ((bits & APPEARANCE_RISE) == 0) return 0;
        return (flags & TILE_WALL_LIGHT) != 0 ? 64 : 90;
    }

    // The outline of a building held on the pointer: the cells with outline
    // sides, noted as the terrain is drawn and drawn over everything last.
    struct OutlineCell {
        // The screen position of the tile's diamond with rise and elevation already applied, so
        // draw_outlines needs nothing more from the map than its rotation.
        int32_t x, top;
        uint8_t marks;
    };
    // Cells beyond this number are left out without notice; the building is still drawn, only part
    // of its outline is missing.
    static constexpr int32_t OUTLINE_CELLS = 1024;
    OutlineCell outline_cells[OUTLINE_CELLS];
    int32_t outline_count = 0;

    void note_outline(int32_t L, int32_t x, int32_t y) {
        // A side height of 255 marks a hidden tile, whose ground terrain_tile leaves out as well,
        // so its outline would hang over something else.
        if (outline_count >= OUTLINE_CELLS || m.side_height[L] == 255) return;
        // Must agree with the height at which terrain_tile draws plain ground, including the flat
        // 8 of the schematic view, or the outline comes loose from its tile.
        int32_t elevation = displayed(m.height[L]), rise = rise_of(m.tile_flags[L], m.appearance_bits[L]);
        if (schematic) elevation = 8, rise = 0;
        outline_cells[outline_count++] = OutlineCell{x, y + rise - elevation, m.frame_marks[L]};
    }

    // One pixel of the view at a full-size point (halved when zoomed out),
    // within the view's clip rows.
    void plot(int32_t x, int32_t y, uint16_t colour) {
        const bool half = s.half_scale != 0;
        // The row limits are in full-size coordinates and are tested before halving, so the lower
        // limit doubles when zoomed out.
        const int32_t end = std::min(s.view_clip[1], half ? 2 * VIEW_VISIBLE_HEIGHT : VIEW_VISIBLE_HEIGHT);
        if (y < std::max(s.view_clip[0], 0) || y >= end) return;
        // The shift keeps x = -1 negative, and the column test then rejects it; a division by 2
        // would give 0 and draw it in the first column. Zoomed out, up to four points share one
        // pixel and the last one written stays.
        const int32_t col = half ? x >> 1 : x, row = half ? y >> 1 : y;
        if (col < 0 || col >= VIEW_WIDTH || view == nullptr) return;
        view[static_cast<ptrdiff_t>(row) * VIEW_PITCH + col] = colour;
    }

    // Each noted side as a bright line along the inside of the tile's
    // diamond and a dark one beside it outside, so that it shows on every
    // ground: yellow round an accepted building, red round a refused one.
    // The map's sides N, E, S, W fall on the diamond's upper right, lower
    // right, lower left and upper left edges in the first view, one edge
    // further clockwise with each quarter turn.
    void draw_outlines() {
        // The tile's diamond row by row: first column and width, 16 rows with 30 columns at the
        // widest. Rows 0 to 7 form the two upper edges and rows 8 to 15 the two lower ones.
        static constexpr int32_t ROW_START[16] = {14, 12, 10, 8, 6, 4, 2, 0, 0, 2, 4, 6, 8, 10, 12, 14};
        static constexpr int32_t ROW_LEN[16] = {2, 6, 10, 14, 18, 22, 26, 30, 30, 26, 22, 18, 14, 10, 6, 2};
        static constexpr uint8_t SIDE_BITS[4] = {FRAME_MARK_OUTLINE_N, FRAME_MARK_OUTLINE_E, FRAME_MARK_OUTLINE_S,
                                                 FRAME_MARK_OUTLINE_W};
        // Rotations count in steps of 2, so half the value is the number of quarter turns; other
        // values count as none. With rotation 2 the turn is 1: the upper right edge reads the E
        // bit and the N bit lands on the upper left edge.
        const int32_t turn = (m.rotation == 2 || m.rotation == 4 || m.rotation == 6) ? m.rotation / 2 : 0;
        const uint16_t dark = g_display.pixel_from_rgb(24, 16, 8);
        const uint16_t good = g_display.pixel_from_rgb(255, 232, 0), bad = g_display.pixel_from_rgb(255, 32, 32);
        for (int32_t k = 0; k < outline_count; ++k) {
            const OutlineCell& c = outline_cells[k];
            const uint16_t bright = (c.marks & FRAME_MARK_OUTLINE_REFUSED) != 0 ? bad : good;
            for (int32_t edge = 0; edge < 4; ++edge) {  // upper right, lower right, lower left, upper left
                if ((c.marks & SIDE_BITS[(edge + turn) % 4]) == 0) continue;
                const bool right = edge < 2, upper = edge == 0 || edge == 3;
                for (int32_t r = upper ? 0 : 8; r < (upper ? 8 : 16); ++r) {
                    // In row 3 the diamond covers columns 8 to 21. Its upper right edge thus gets
                    // bright pixels at 21, 20 and 19 and dark ones at 22 and 23; the left edge is
                    // the mirror image.
                    const int32_t first = ROW_START[r], last = ROW_START[r] + ROW_LEN[r] - 1;
                    const int32_t in = right ? -1 : 1;  // towards the inside
                    const int32_t edge_x = c.x + (right ? last : first);
                    for (int32_t d = 0; d < 3; ++d) plot(edge_x + in * d, c.top + r, bright);
                    for (int32_t d = 1; d <= 2; ++d) plot(edge_x - in * d, c.top + r, dark);
                }
            }
        }
        outline_count = 0;
    }

    // The tile of a position of the current rotation's table; -1 outside it.
    int32_t tile_of(int32_t entry) const {
        // The entry is tested before the table's start is added, so a row that runs past the map
        // cannot read the entries of another rotation. Callers skip every negative result.
        if (entry < 0 || entry >= MAP_TILES) return -1;
        return g_screen_order.tile_order[table_start + entry];
    }

    // The clamp matters because callers pass sums: a lowered wall piece of height 4 asks for -4
    // and gets entry 0, and a ditch adds 4 to a height that may already be near 255.
    int32_t displayed(int32_t h) const { return m.displayed_height[std::clamp(h, 0, 255)]; }

    const Structure* building_of(int32_t L) const { return g_structure_table.at(m.building_id[L]); }

    void find_centre_tile(int32_t entry) {
        const int32_t t = tile_of(entry);
        // With the view's corner outside the table, the centre of the previous frame stays as it
        // is.
        if (t < 0) return;
        const int32_t y = TILE_ROW[static_cast<size_t>(t)];
        const int32_t x = tile_x(t, y);
        const int32_t dx = v.centre_tile_dx, dy = v.centre_tile_dy;
        // Turns the offset to the centre from screen directions into map directions. At rotation
        // 2, tile (100, 50) with the offset (10, 5) gives (95, 60); at rotation 0 it gives (110,
        // 55).
        switch (m.rotation) {
            case 6: v.centre_tile_x = x + dy, v.centre_tile_y = y - dx; break;
            case 4: v.centre_tile_x = x - dx, v.centre_tile_y = y - dy; break;
            case 2: v.centre_tile_x = x - dy, v.centre_tile_y = y + dx; break;
            default: v.centre_tile_x = x + dx, v.centre_tile_y = y + dy; break;
        }
    }

    // Every live person's screen rectangle and every building's count of
    // visible tiles start the frame empty.
    void clear_object_marks() {
        ChimpManager& c = g_chimp_manager;
        // The clamp keeps the loop within the slots whatever the stored high-water mark says. Slot
        // 0 is passed over.
        const int32_t people = std::clamp(c.high_water, 0, CHIMP_SLOTS);
        for (int32_t i = 1; i < people; ++i)
            if (c.slots[i].status != CHIMP_FREE)
                std::fill(std::begin(c.slots[i].screen_rect), std::end(c.slots[i].screen_rect), 0);
        const int32_t buildings = std::clamp(g_structure_table.high_water, 0, STRUCTURE_SLOTS);
        std::fill(v.visible_tiles, v.visible_tiles + buildings, 0);
    }

    // The view-surface pixel under the mouse, kept for the pixel test.
    uint16_t* mouse_pixel() const {
        if (view == nullptr || v.mouse_pixel < 0 || v.mouse_pixel >= VIEW_PITCH * VIEW_HEIGHT) return nullptr;
        return view + v.mouse_pixel;
    }

    // The pixel test: the pixel under the mouse is set to the colour key
    // before a building's images are drawn; a changed pixel afterwards
    // means the building covers the mouse.
    struct PixelTest {
        // A null pointer means there is no pixel to test, and both halves of the test then do
        // nothing.
        uint16_t* px = nullptr;
        uint16_t held = 0, key = 0;
    };
    PixelTest begin_pixel_test() const {
        PixelTest t;
        t.px = mouse_pixel();
        t.key = g_display.ui_colours[COLOUR_KEY];
        if (t.px != nullptr) {
            // The old colour is kept because end_pixel_test must put it back when nothing was
            // painted; otherwise a dot of the key colour would remain in the picture.
            t.held = *t.px;
            *t.px = t.key;
        }
        return t;
    }
    void end_pixel_test(const PixelTest& t, int32_t building) {
        if (t.px == nullptr) return;
        // A picture that paints the key colour itself on this pixel counts as not having covered
        // it. A hit also clears the person found so far, since the building was painted over that
        // person. Tests must not be nested, as both would use the same pixel.
        if (*t.px != t.key) {
            v.building_under_mouse = building;
            v.chimp_under_mouse = 0;
        } else {
            *t.px = t.held;
        }
    }

    // The size test comes before any use of the upright part because draw_upright subtracts the
    // diamond's bytes from an unsigned size, which would wrap to a huge number for a shorter
    // image. It also settles that the header is not null.
    bool has_upright(int32_t image) const {
        const Gm1ImageHeader* h = s.image_info(image);
        return h != nullptr && h->has_upright != 0 && s.image_kind(image) == GM1_TILE &&
               s.image_bytes(image) > TILE_DIAMOND_BYTES;
    }

    // The upright part of a tile image: a run-length picture after the
    // diamond; level above 0 draws it translucent.
    void draw_upright(int32_t image, int32_t x, int32_t y, int32_t rise, int32_t elevation, int32_t level = 0) {
        if (!has_upright(image)) return;
        const Gm1ImageHeader* h = s.image_info(image);
        const uint8_t* part = s.image_data(image) + TILE_DIAMOND_BYTES;
        const size_t size = s.image_bytes(image) - TILE_DIAMOND_BYTES;
        // The part grows upward from the diamond. The seven rows added to its height in the calls
        // below let it reach seven rows into the diamond, down to y + rise - elevation + 7.
        const int32_t px = x + h->upright_x, py = y + rise - h->part_height - elevation;
        if (level > 0) s.blit_rle16_translucent(px, py, h->upright_width, h->part_height + 7, part, size, level);
        else s.blit_rle16(px, py, h->upright_width, h->part_height + 7, part, size);
    }

    // The schematic view's picture of a tile (the building's colour class,
    // the wall and stair marks); `flags` keeps only the water bit on walls.
    int32_t schematic_image(int32_t L, int32_t image, int32_t r, uint32_t& flags) const {
        const int32_t f = flatties;
        // Without the flat colour pictures each tile keeps its normal image.
        if (f == 0) return image;
        const Structure* b = building_of(L);
        if (b != nullptr && (flags & TILE_MOAT) == 0) {
            const int32_t type = b->type;
            const int32_t c = schematic_class(type);
            const int32_t door = (m.appearance_bits[L] & APPEARANCE_DOOR) != 0 ? 1 : 0;
            // Class 3 buildings have a pair of pictures each, the second for the tile with the
            // door: a hunter's hut shows f + 26, and f + 27 at its door.
            if (c == 3) {
                const int32_t own = type == BUILDING_WOODCUTTERS_HUT ? 24
                                    : type == BUILDING_HUNTERS_HUT   ? 26
                                    : type == BUILDING_CATTLE_FARM   ? 28
                                                                     : 30;
                return f + own + door;
            }
            // Four variants by the tile's random value, in two sets by the lowest bit of the
            // building number, so neighbours with consecutive numbers can be told apart. Class 1,
            // an odd number and r & 3 = 2 give f + 2 + 4 * 3 = f + 14. Classes 0 to 2 use offsets
            // 0 to 23, just below the pairs of class 3.
            if (c >= 0) return f + (r & 3) + 4 * (2 * c + (m.building_id[L] & 1));
            return image;
        }
        const int32_t land3 = s.image_index(COLL_TILE_LAND3, 1);
        // Frames of a collection have consecutive image numbers beginning with frame 1, so frame a
        // is the first image plus a - 1.
        const auto land3_frame = [&](int32_t a, int32_t b2) {
            return land3 != 0 && (image == land3 + a - 1 || image == land3 + b2 - 1);
        };
        const bool damaged = m.wall_damage[L] != 0;
        int32_t out = -1;
        // The order of these tests matters: a light wall with stairs also passes the tests for
        // stairs and for light walls below, so the narrowest case has to come first.
        if ((flags & TILE_WALL) != 0 && (flags & (TILE_WALL_LIGHT | TILE_STAIRS)) == (TILE_WALL_LIGHT | TILE_STAIRS))
            out = land3_frame(300, 302) ? f + 43 : f + 41;
        else if ((flags & TILE_STAIRS) != 0) out = land3_frame(135, 137) ? f + 42 : f + 40;
        else if ((flags & TILE_WALL_LIGHT) != 0) out = f + 32 + (r & 3);
        else if ((flags & TILE_WALL_PIECE) != 0) out = damaged ? f + 44 + (r & 1) : f + 36 + (r & 3);
        else if ((flags & TILE_WALL) != 0 && damaged) out = f + 44 + (r & 1);
        if (out < 0) return rock_schematic_image(L, image, r, flags);
        // The flags belong to the caller. Dropping the wall bits here makes the rest of
        // terrain_tile treat the cell as flat ground instead of choosing wall strips and wall
        // heights.
        flags &= TILE_WATER;
        return out;
    }

    // A rock outcrop larger than one tile shows, on each of its cells, one of
    // the base frames of its collection (picked by the tile's random value).
    int32_t rock_schematic_image(int32_t L, int32_t image, int32_t r, uint32_t flags) const {
        // Plant numbers from ROCK_ID_BASE upward stand for rocks, and the remainder is the rock's
        // slot. Slot 0, a free slot and a rock of a single tile keep the normal image.
        if ((flags & TILE_ROUGH_BLOCKING) == 0 || m.plant_id[L] < ROCK_ID_BASE) return image;
        const int32_t slot = m.plant_id[L] - ROCK_ID_BASE;
        if (slot < 1 || slot >= ROCK_SLOTS) return image;
        const Rock& rock = g_vegetation.rocks[slot];
        if (rock.status == 0 || rock.size <= 1) return image;
        const int32_t first = s.image_index(rock.collection, rock_base_frame((r & 3) + 1));
        return first != 0 ? first : image;
    }

    // Height of the overlay entries of a tile above its drawn elevation.
    int32_t overlay_height(int32_t L, int32_t elevation) const {
        const uint32_t f = m.tile_flags[L];
        const int32_t b = m.building_id[L];
        // A solid footprint is tested before the wall flag, so a tile with both takes the
        // building's own top height.
        if ((f & TILE_FOOTPRINT_SOLID) != 0 && b != 0) return elevation + structure_top_height(b);
        if ((f & TILE_WALL) != 0) {
            const Structure* sb = building_of(L);
            if (sb == nullptr) return elevation + 4;
            return elevation + (sb->type == BUILDING_GATE_WOOD ? 6 : 20);
        }
        return elevation;
    }

    void draw_overlays(int32_t L, int32_t x, int32_t y, int32_t h, int32_t pass_flag) {
        int32_t guard = 0;
        // The overlays of a tile form a linked list of indexes that ends at 0. Indexes at or past
        // overlay_next are not in use this frame and end the walk too, and the guard stops a list
        // that loops back on itself.
        for (int32_t e = m.overlay_sprite[L];
             e > 0 && e < v.overlay_next && e < TILE_OVERLAY_ENTRIES && guard < TILE_OVERLAY_ENTRIES;
             e = v.overlays[e].next, ++guard) {
            const TileOverlay& o = v.overlays[e];
            // terrain_tile walks the list with flag 2 before the tile's objects and building_tile
            // with flag 1 after the building's parts, so this bit decides whether an overlay lies
            // under or over them.
            if ((o.flags & pass_flag) == 0) continue;
            int32_t hh = h;
            if (pass_flag == 1 && (o.flags & 8) != 0) {
                // The standing top of the tile, whoever may stand there.
                const int32_t top = tile_top_height(m, L);
                // A negative top carries its height as -1 - height, so -13 stands for 12.
                hh = displayed(top < 0 ? -1 - top : top);
            }
            if (pass_flag == 2 && (m.appearance_bits[L] & APPEARANCE_OPEN_TOP) != 0) {
                // draw_queue_add stores the global palette collection in the entry, so it is set
                // for the length of the call and then put back. The frame, flags and collection go
                // in as a, b and c, the order in which draw_queue_flush hands them on.
                const int32_t held = palette_collection;
                palette_collection = o.collection;
                draw_queue_add(0, x + o.dx, y + o.dy - hh, o.frame, o.flags, o.collection, 0);
                palette_collection = held;
                continue;
            }
            draw_overlay_entry(o.collection, o.frame, o.flags, x + o.dx, y + o.dy - hh);
        }
    }

public:
    void draw_overlay_entry(int32_t collection, int32_t frame, int32_t flags, int32_t x, int32_t y) {
        const int32_t held_lord = palette_lord, held_coll = palette_collection;
        // Bit 4 asks for a player's colours: the local player's, or those of number 0 when 0x10 is
        // set too. Both palette globals are restored at the end because other drawing reads them.
        if ((flags & 4) != 0) {
            palette_collection = collection;
            palette_lord = (flags & 0x10) != 0 ? 0 : g_net_session.local_slot;
        }
        // The upper 16 bits have two uses. With 0x20 they are the distance to the mask frame, so
        // 0x100020 masks frame n with frame n + 16; without it they are the level of translucency,
        // and zero draws the image plainly.
        if ((flags & 0x20) != 0) s.draw_image_masked(collection, frame, x, y, collection, frame + (flags >> 16), 0);
        else if ((flags >> 16) != 0) s.draw_image_level(collection, frame, x, y, (flags >> 16) & 0xffff);
        else s.draw_image(collection, frame, x, y);
        palette_lord = held_lord;
        palette_collection = held_coll;
    }

private:
    // The placement preview's free and blocked cells are drawn solid, to show
    // plainly on any ground; the other markers see-through.
    static int32_t marker_level(int32_t marker) {
        return marker == PREVIEW_MARKER_BLOCKED || marker == PREVIEW_MARKER_FREE ? 0 : 24;
    }

    // The marker of a tile: the preview marker, or the moat mark while the
    // pointer asks for them. Returns the image drawn instead of the ground
    // (0 none) and sets `translucent` to the floats frame drawn over it.
    int32_t tile_marker(int32_t L, uint32_t f, int32_t& translucent) const {
        translucent = 0;
        const int32_t marker = m.preview_marker[L];
        if (marker != 0) {
            // After an accepted check the marker replaces the ground. After a refused one it is
            // only laid over the ground, unless the tile carries the mark that shows it
            // regardless.
            if (m.placement_result == 0 || (m.frame_marks[L] & FRAME_MARK_PLACEMENT) != 0) return marker;
            translucent = marker;
            return 0;
        }
        if ((f & TILE_MOAT_MARKED) != 0 && v.moat_mark_display != 0) {
            // In a network game a moat mark is shown only when its list entry belongs to the local
            // player, so nobody sees where others plan to dig.
            if (g_net_session.networked != 0) {
                const int32_t e = find_moat_tile(m, L);
                if (e <= 0 || m.moat_tiles.entries[e].player != g_net_session.local_slot) return 0;
            }
            translucent = 57;
        }
        return 0;
    }

    void terrain_tile(int32_t L, int32_t x, int32_t y, bool inner) {
        uint32_t f = m.tile_flags[L];
        // The request is shared by all tiles and keeps its old values, so the fields a path relies
        // on must be set again, even for the border tiles that return early.
        req.x = x;
        req.row = y;
        req.rise = 0;
        if ((f & TILE_BORDER_MASK) != 0) {
            if (!inner) return;
            req.image = s.image_index(collections().tile_data, 321);
            req.elevation = 0;
            s.draw_tile_top(req);
            return;
        }
        // Taken unsigned because the layer holds signed 16-bit values: a negative one would make
        // the remainders below negative and pick frames before the first.
        const int32_t r = static_cast<uint16_t>(m.tile_random[L]);
        const int32_t p = r & 15;
        const uint16_t bits = m.appearance_bits[L];
        const int32_t ground = m.ground_sprite[L];
        int32_t image = ground;
        if (v.debug_tile_colouring == 1 && m.region_id[L] != 0) {
            image = s.image_index(collections().tile_data, m.region_id[L] % 64 + 1);
        } else if (v.debug_tile_colouring == 2 && m.step_mask[L] != 0) {
            const uint8_t u = static_cast<uint8_t>(255 - m.step_mask[L]);
            // Turns the eight direction bits along with the view, so that they point the right way
            // on the screen: rotation 2 gives k = 6, a left turn by 6 or right by 2. The result of
            // 0 to 255 selects frames 65 to 320.
            const int32_t k = (8 - m.rotation) & 7;
            const uint8_t rot = static_cast<uint8_t>((u << k) | (u >> ((8 - k) & 7)));
            image = s.image_index(collections().tile_data, 65 + rot);
        }
        int32_t elevation = 0, strip_rows = 0, rise = 0, sparkle = 0;
        if ((f & TILE_WATER) != 0) {
            strip_rows = 8;
            const int32_t sea = terrain_frame(COLL_TILE_SEA_NEW_01, 0);
            if ((m.texture_kind[L] & RIVER_EDGE_JOIN) != 0) {
                if ((bits & APPEARANCE_RISE) != 0) rise = 90;
                // Each tile starts at its own phase so that the water does not move in step. Both
                // parts are at most 15, so taking 16 off once is enough: 12 + 9 = 21 becomes 5.
                int32_t fr = p + v.fast_counter;
                if (fr >= 16) fr -= 16;
                image = ground + fr;
            } else if ((bits & APPEARANCE_CORNER_2) != 0) {
                image = ground + WATER_CYCLE12[(p / 2 + v.slow_counter) % 12];
            } else if ((bits & APPEARANCE_CORNER_1) != 0 &&
                       (ground == sea + 1500 || ground == sea + 1506 || ground == sea + 1518)) {
                const int32_t t = (v.slow_counter + (r & 127)) % 32;
                const int32_t mod = ground == sea + 1500 ? 6 : (ground == sea + 1506 ? 12 : 18);
                // Of 32 steps the first 18 play the tile's own 6, 12 or 18 frames, all divisors of
                // 18, so the run ends on a whole cycle. The other 14 steps show the shared frames
                // from 1488: t = 20 gives 1488 + 8.
                image = t < 18 ? ground + t % mod : sea + 1488 + WATER_CYCLE12[t % 12];
            } else if ((bits & APPEARANCE_CORNER_3) != 0) {
                image = ground + 34 * RIPPLE_TABLE[std::clamp(v.ripple_counter, 0, 32)];
            } else if ((bits & APPEARANCE_CORNER_4) == 0) {
                for (const WaterSparkle& sp : v.sparkles)
                    if (sp.tile == L) sparkle = sp.frame + 8 * (r & 3) + 1;
            }
            count_ambient_source(2);
        } else if ((f & TILE_RIVER) != 0) {
            elevation = displayed(m.height[L]);
            strip_rows = m.side_height[L];
            // The second layer holds the tile's phase here and is read unsigned so that the
            // remainders stay positive. The cases with eight frames halve the fast counter and so
            // run at half speed; the directed case takes its phase from the top six bits.
            const int32_t l2 = static_cast<uint16_t>(m.layer2_sprite[L]);
            const uint8_t k = m.texture_kind[L];
            bool animated = true;
            if ((k & (RIVER_EDGE_RISE | RIVER_EDGE_FALL | RIVER_EDGE_JOIN)) != 0)
                image = ground + (l2 + v.fast_counter) % 16;
            else if ((k & (RIVER_EDGE_BOTH_DROP | RIVER_EDGE_RIGHT_DROP | RIVER_EDGE_LEFT_DROP)) != 0)
                image = ground + (l2 + v.fast_counter / 2) % 8;
            else if ((k & RIVER_EDGE_RUN) != 0) image = ground + (l2 + v.fast_counter) % 16;
            else if ((k & RIVER_EDGE_DIRECTED) != 0) image = ground + ((l2 >> 10) + v.fast_counter / 2) % 8;
            else animated = false;
            if (animated && (bits & APPEARANCE_RISE) != 0) rise = 90;
            count_ambient_source(7);
        } else if (f == (TILE_PITCH_GROUND | TILE_MARSH | TILE_TEXTURED)) {
            elevation = displayed(m.height[L]);
            strip_rows = m.side_height[L];
            const int32_t k = r & 7;
            // The tile's random value fixes the length of its cycle: 511 steps for k 0 and 1, 255
            // for 4 and 5, and 127 for the rest. Neighbouring pools therefore bubble at different
            // times.
            const int32_t limit = k <= 1 ? 510 : (k <= 5 && k >= 4 ? 254 : 126);
            // The bubbling's step lives in a drawing layer: the saved second
            // layer never depends on the frames this machine drew.
            int32_t counter = m.pitch_bubble_step[L];
            // Brings a step left over from a longer cycle back into range. The step then advances
            // only in frames where the animation clock fired, so a higher frame rate does not
            // speed up the bubbling.
            if (counter > limit + 1) counter = 0;
            if (v.step_flag != 0 && ++counter > limit) counter = 0;
            m.pitch_bubble_step[L] = static_cast<uint16_t>(counter);
            const int32_t phase =
                k == 0 ? PITCH_BUBBLE_TABLES.a[counter & 511]
                       : (k == 1 ? PITCH_BUBBLE_TABLES.b[counter & 511] : PITCH_BUBBLE_TABLES.c[counter & 255]);
            image = ground + phase;
        } else {
            // The 8 comes off before the lookup in the table of displayed heights, so the lowering
            // also follows a view in which the heights are drawn flatter.
            const bool lowered = (f & TILE_WALL_PIECE) != 0 && (bits & APPEARANCE_CORNERS) != 0;
            elevation = displayed(m.height[L] - (lowered ? 8 : 0));
            strip_rows = m.side_height[L];
            rise = rise_of(f, bits);
        }
        // Comes after the animation code so that it overrides whatever elevation, rise and strip
        // were found; bubble steps still advance in this view. A debug colouring keeps its image.
        if (schematic) {
            elevation = 8;
            strip_rows = 0;
            rise = 0;
            if (v.debug_tile_colouring == 0) image = schematic_image(L, image, r, f);
        }

        int32_t translucent = 0;
        if (const int32_t marker = tile_marker(L, f, translucent); marker != 0) {
            image = marker;
            // On a wall, the marker is drawn at the height of the ground below rather than on top
            // of the wall.
            if ((f & TILE_WALL) != 0 && !schematic) elevation = displayed(m.base_height[L]);
        }
        // While the person debug window is open, the tile whose list the
        // watched person heads shows a debug colour of its sloth.
        if (g_game_facts.person_debug_shown != 0) {
            const int32_t watched = g_chimp_manager.watched_chimp;
            const Chimp* w = g_chimp_manager.at(watched);
            if (w != nullptr && m.unit_list_head[L] == watched)
                image = s.image_index(collections().tile_data, (w->sloth & 63) + 1);
        }
        if ((f & TILE_PITCH_DITCH) != 0 && (bits & APPEARANCE_DITCH_SHOWN) == 0 && !schematic)
            elevation = displayed(m.height[L] + 4);

        const bool building = m.building_id[L] != 0;
        req.rise = rise;
        req.elevation = elevation;
        PixelTest test;
        // The test covers the ground and ends before the tile's people and overlays are drawn, so
        // these cannot pass for the building.
        if (building) test = begin_pixel_test();
        // 255 stands for a tile that is fully hidden. Only its ground is skipped: its overlays and
        // objects still follow, since they may rise above what hides it.
        if (strip_rows == 255) {
            ++v.hidden_tile_count;
        } else {
            if (inner) {
                req.image = image;
                s.draw_tile_top(req);
                if (translucent != 0)
                    s.draw_image_level(COLL_FLOATS, translucent, x, y + rise - elevation, marker_level(translucent));
            }
            // The upright part of a building's tile is left to building_tile, which runs after the
            // whole row's ground; drawn here, the next tile could cover it.
            if (!building && inner && translucent == 0) draw_upright(image, x, y, rise, elevation);
            if (sparkle != 0) {
                const Gm1Header& wc = s.collections[collections().anim_whitecaps];
                // Taking off the anchor puts the sparkle's reference point at (15, 7), the middle
                // of the diamond of 30 by 16.
                s.draw_image(collections().anim_whitecaps, sparkle, x + 15 - wc.anchor_x, y + 7 - wc.anchor_y);
            }
        }
        if (building) end_pixel_test(test, m.building_id[L]);

        // Corner pieces at the height of the walls beside the tile.
        const bool moat_mark_on = (f & TILE_MOAT_MARKED) != 0 && v.moat_mark_display != 0;
        if ((f & (TILE_WALL_PIECE | TILE_WATER | TILE_BORDER_MASK)) == 0 && !building &&
            (bits & APPEARANCE_CORNERS) != 0 && !schematic && (m.preview_marker[L] == 0 || moat_mark_on))
            draw_corner_pieces(L, x, y, rise, bits);

        draw_overlays(L, x, y, overlay_height(L, elevation), 2);

        // Objects of the tile: missile shadows, the drawbridge's icons, the
        // people, the other missiles and the growing plant.
        draw_tile_objects(L, x, y, elevation);

        // The side strip.
        if (inner && strip_rows > 0 && strip_rows < 255) {
            ++v.strip_count;
            req.strip_part = bits & APPEARANCE_SIDE_PART;
            req.strip_rows = strip_rows;
            int32_t strip = m.side_sprite[L];
            bool alternate = (bits & APPEARANCE_CLIFF) != 0;
            if ((f & TILE_WALL) != 0) {
                // Which layer holds a wall's side picture depends on the wall: light walls and
                // tiles with a building use the side layer, other walls the second layer.
                strip = ((f & TILE_WALL_LIGHT) != 0 || building) ? m.side_sprite[L] : m.layer2_sprite[L];
                alternate = false;
            } else if ((f & TILE_RIVER) != 0) {
                const int32_t side = m.side_sprite[L];
                // Frame 32 stands still; the others run with the fast counter and step back 16 at
                // 50. Side 40 with counter 12 gives 52 and so frame 36.
                int32_t fr = side == 32 ? 32 : side + v.fast_counter;
                if (side != 32 && fr >= 50) fr -= 16;
                if (side != 32 && strip_rows > 32 && y - strip_rows < screen_height - 160) count_ambient_source(6);
                strip = s.image_index(COLL_TILE_CLIFFS, fr);
            }
            req.image = strip;
            req.strip_image = strip;
            if (alternate) s.draw_tile_strip_alt(req);
            else s.draw_tile_strip(req);
            if (translucent != 0 && (f & (TILE_WALL | TILE_RIVER)) == 0)
                s.draw_image_level(COLL_FLOATS, translucent + 8, x, y + rise - elevation + 9,
                                   marker_level(translucent));
        }
        // The request outlives this tile, so a strip height left here would carry over to the next
        // user of it.
        req.strip_rows = 0;
    }

    // The four corner pieces of `anim_castle` at the height H kept in the
    // tile's second layer.
    void draw_corner_pieces(int32_t L, int32_t x, int32_t y, int32_t rise, uint16_t bits) {
        const int32_t c = collections().anim_castle;
        const int32_t e = m.edge_sprite[L];
        // This layer serves as a phase on rivers and as a picture on walls, so terrain_tile calls
        // this method only for tiles without wall or water flags. The clamp keeps the table lookup
        // in range.
        const int32_t H = std::clamp<int32_t>(m.layer2_sprite[L], 0, 255);
        const int32_t dH = displayed(H);
        if ((bits & APPEARANCE_CORNER_1) != 0) s.draw_image(c, e, x, y + rise - dH + 7);
        if ((bits & APPEARANCE_CORNER_2) != 0) {
            const int32_t image = s.image_index(c, e);
            const Gm1ImageHeader* h = s.image_info(image);
            const uint32_t kind = s.image_kind(image);
            // When walls are shown lower than they are, the piece loses the same number of rows at
            // its foot: H = 64 shown as 20 takes 44 rows off. A piece with no rows left is not
            // drawn.
            const int32_t height = h != nullptr ? h->height - (H - dH) : 0;
            if ((kind == GM1_RLE16 || kind == GM1_RLE16_ALT) && height > 0)
                s.blit_rle16(x, y + rise + 98 - h->height - dH, h->width, height, s.image_data(image),
                             s.image_bytes(image));
        }
        if ((bits & APPEARANCE_CORNER_3) != 0) s.draw_image(c, e, x + 16, y + rise - dH);
        if ((bits & APPEARANCE_CORNER_4) != 0) s.draw_image(c, e, x, y + rise - dH - 1);
    }

    void building_tile(int32_t L, int32_t x, int32_t y, bool inner, bool counted) {
        uint32_t f = m.tile_flags[L];
        const uint16_t bits = m.appearance_bits[L];
        const int32_t b = m.building_id[L];
        int32_t image = m.preview_marker[L] != 0 ? m.preview_marker[L] : m.ground_sprite[L];
        int32_t elevation = displayed(m.height[L]);
        int32_t rise = rise_of(f, bits);
        if (schematic) {
            image = schematic_image(L, image, static_cast<uint16_t>(m.tile_random[L]), f);
            elevation = 8;
            rise = 0;
        }
        // Number 0 means no building, and the upper limit keeps the count of visible tiles within
        // its array.
        if (b > 0 && b < STRUCTURE_SLOTS) {
            if (counted) ++v.visible_tiles[b];
            const PixelTest test = begin_pixel_test();
            if (inner) draw_upright(image, x, y, rise, elevation);
            draw_building_tile_sprites(b, L, x, y, rise, elevation);
            end_pixel_test(test, b);
        }
        if ((f & TILE_PITCH_DITCH) != 0 && (m.frame_marks[L] & FRAME_MARK_DITCH_EFFECT) != 0) {
            const int32_t M = pointer_marker_frame();
            s.draw_image_masked(collections().floats_new, M, x - 35, y + rise - elevation - 74,
                                collections().floats_new, M + 16, 0);
        }
        draw_overlays(L, x, y, overlay_height(L, elevation), 1);
        // The one-frame marks are cleared where they live, never in a saved layer.
        m.preview_marker[L] = 0;
        // Only tiles visited by this pass are cleared, so a mark set outside the drawn columns or
        // rows stays until its tile is drawn.
        m.frame_marks[L] = static_cast<uint8_t>(m.frame_marks[L] & ~(FRAME_MARK_PLACEMENT | FRAME_MARK_DITCH_EFFECT |
                                                                     FRAME_MARK_OUTLINE | FRAME_MARK_OUTLINE_REFUSED));
    }

    // A fading building's footprint: its idle look drawn over the working
    // one, more transparent as the fade goes on.
    void translucent_tile(int32_t L, int32_t x, int32_t y) {
        const int32_t e = m.edge_sprite[L];
        // The edge layer has two uses: with corner bits set it is a frame of the castle pieces,
        // without them the image of the idle look. The corner test keeps the one from being drawn
        // as the other.
        if (e == 0 || (m.appearance_bits[L] & APPEARANCE_CORNERS) != 0 || (m.tile_flags[L] & TILE_FOOTPRINT_OPEN) == 0)
            return;
        const Structure* b = building_of(L);
        if (b == nullptr) return;
        const int32_t stage = fade_stage(*b);
        if (stage < 1 || stage > 4) return;
        // Stages 1 to 4 give the levels 6, 12, 19 and 25.
        const int32_t level = 32 * stage / 5;
        req.x = x;
        req.row = y;
        req.rise = 0;
        req.elevation = displayed(m.height[L]);
        req.strip_rows = m.side_height[L];
        req.image = e;
        s.draw_tile_top_tinted(level, req);
        draw_upright(e, x, y, 0, req.elevation, level);
        req.strip_rows = 0;
    }

    // The 160 map at 1024 x 768 zoomed out without the panel ends above the
    // view's last rows: a dark ramp, then black.
    void darken_bottom_edge() {
        if (view == nullptr) return;
        static constexpr int32_t RAMP[4] = {26, 20, 14, 8};
        const int32_t held = s.picture_target;
        s.picture_target = 1;
        // Four single rows with falling values lead into the black that begins at row 720.
        for (int32_t k = 0; k < 4; ++k) s.fade_rect(0, 716 + k, 1399, 716 + k, RAMP[k]);
        s.picture_target = held;
        const uint16_t black = g_display.ui_colours[COLOUR_BLACK];
        for (int32_t row = 720; row <= 785 && row < VIEW_HEIGHT; ++row)
            std::fill(view + static_cast<ptrdiff_t>(row) * VIEW_PITCH,
                      view + static_cast<ptrdiff_t>(row) * VIEW_PITCH + 1400, black);
    }

    int32_t anchor_x(int32_t collection) const {
        // An unset or out-of-range collection has the anchor 0, so a ghost without a valid
        // collection does not read outside the records.
        return collection > 0 && collection < GM1_COLLECTION_RECORDS ? s.collections[collection].anchor_x : 0;
    }
    int32_t anchor_y(int32_t collection) const {
        return collection > 0 && collection < GM1_COLLECTION_RECORDS ? s.collections[collection].anchor_y : 0;
    }

    // The cursor ghost the map pointer chose for this frame, at the mouse.
    void draw_cursor_ghost() {
        const int32_t kind = v.ghost_kind;
        if (kind < 0 || v.mouse_in_view == 0) return;
        const int32_t mx = g_cursor_set.mouse_x, my = g_cursor_set.mouse_y;
        // The cost text is drawn at full size in both zooms, so it takes the plain mouse position
        // and returns before the doubling below.
        if (kind == 1000 || kind == 1001) {
            draw_wall_cost(kind, g_display.view_origin_x + mx, g_display.view_origin_y + my);
            return;
        }
        // Zoomed out, the coordinates are halved when drawn, so the mouse distances are doubled
        // first to end up under the pointer.
        const int32_t X = v.zoom != 0 ? g_display.view_origin_x + 160 + 2 * mx : g_display.view_origin_x + mx;
        const int32_t Y = v.zoom != 0 ? g_display.view_origin_y + 2 * my : g_display.view_origin_y + my;
        const int32_t c = v.ghost_collection;
        const int32_t ax = anchor_x(c), ay = anchor_y(c);
        switch (kind) {
            case 1: {
                const int32_t cur = collections().cursors;
                s.draw_image(cur, 81, X - anchor_x(cur), Y - anchor_y(cur) + 45);
                break;
            }
            // Draws a see-through image 16 frames further on, then falls through so that the solid
            // one of kind 2 lies on top.
            case 3: s.draw_image_level(c, v.ghost_frame + 16, X - ax, Y - ay, 21); [[fallthrough]];
            case 2: s.draw_image(c, v.ghost_frame + pointer_marker_frame(), X - ax, Y - ay); break;
            case 4: s.draw_image(c, v.ghost_frame, X - 8, Y - 8); break;
            case 5: {
                if (v.ghost_frame_count <= 0) break;
                // The absolute value keeps the frame in range for a negative counter too, and the
                // test above rules out a division by zero. The mask frames follow directly after
                // the picture frames, one full set later.
                const int32_t fr = v.ghost_frame + std::abs(v.ghost_counter % v.ghost_frame_count);
                s.draw_image_masked(c, fr, X - ax, Y - ay, c, v.ghost_frame_count + fr, 0);
                break;
            }
            default: break;
        }
    }

    // The wall drag's cost: the icon and "(n)", what stone (or wood) the
    // lord has left after the wall being dragged, at full size.
    void draw_wall_cost(int32_t kind, int32_t X, int32_t Y) {
        const int32_t held_half = s.half_scale;
        s.half_scale = 0;
        s.draw_image(collections().interface_icons2, kind == 1000 ? 123 : 126, X + 28, Y + 4);
        const int32_t lord = std::clamp(g_net_session.local_slot, 1, LORD_RECORDS - 1);
        const LordRecord& rec = g_lord_records[lord];
        int32_t have = kind == 1000 ? rec.goods[GOOD_STONE] : rec.goods[GOOD_WOOD];
        // In the scenario editor the stone comes from the starting goods rather than from the
        // lord's present stock.
        if (kind == 1000 && g_game_facts.game_mode == GAME_MODE_SCENARIO_EDITOR) have = rec.start_goods[GOOD_STONE];
        char text[24];
        // This is what remains, not the price, so it turns negative when the wall costs more than
        // the lord has.
        std::snprintf(text, sizeof text, "(%d)", have - v.pending_wall_cost);
        TextSystem& t = g_text_system;
        const int32_t held_text = t.text_target, held_picture = s.picture_target;
        t.text_target = 1;
        s.picture_target = 1;
        t.draw_text_shadowed(text, X + 60, Y + 7, 0, 0x00FFFFFF, 0, 18, 0, 0);
        t.text_target = held_text;
        s.picture_target = held_picture;
        s.half_scale = held_half;
    }
};

}  // namespace

void world_anim_clocks() {
    WorldView& v = g_world_view;
    const int32_t now = now_ms();
    // The clock restarts from the present time, so at most one step is taken per call. After a
    // long pause the animations go on from where they were instead of catching up.
    auto due = [&](AnimClock& c) {
        if (now - c.last < c.period) return false;
        c.last = now;
        return true;
    };
    // Cleared on each call and set only when clock 1 is due, so it is 1 for a single frame per
    // step.
    v.step_flag = 0;
    if (due(v.anim_clocks[1])) {
        v.step_flag = 1;
        for (WaterSparkle& s : v.sparkles) ++s.frame;
    }
    if (due(v.anim_clocks[2])) v.fast_counter = (v.fast_counter + 1) % 16;
    // The counter moves only when the clock is due, because && stops before the increment
    // otherwise. It wraps after 32, the last index of the ripple table.
    if (due(v.anim_clocks[3]) && ++v.ripple_counter > 32) v.ripple_counter = 0;
    // 36 is a multiple of 12, so the twelve-frame water cycle shows no jump when this counter
    // wraps.
    if (due(v.anim_clocks[0])) v.slow_counter = (v.slow_counter + 1) % 36;
}

void water_sparkles_update() {
    WorldView& v = g_world_view;
    const WorldMap& m = g_world_map;
    for (WaterSparkle& s : v.sparkles) {
        // Tile 0 marks a free sparkle. It gets one random try per call and stays free when the
        // tile drawn is not open water, so on a map with little water few sparkles appear.
        if (s.tile == 0) {
            // Two 15-bit draws joined, taken unsigned: in range whatever the
            // generator's largest value.
            const uint32_t hi = static_cast<uint32_t>(g_presentation_random.next()) & 0x7fffu;
            const uint32_t lo = static_cast<uint32_t>(g_presentation_random.next()) & 0x7fffu;
            const int32_t t = static_cast<int32_t>(((hi << 15) | lo) % static_cast<uint32_t>(MAP_TILES));
            if ((m.tile_flags[t] & TILE_WATER) != 0 && (m.appearance_bits[t] & APPEARANCE_CORNERS) == 0 &&
                (m.texture_kind[t] & RIVER_EDGE_JOIN) == 0) {
                s.tile = t;
                s.frame = 0;
            }
        } else if (s.frame >= 8) {
            s.tile = 0;
            s.frame = 0;
        }
    }
}

void draw_queue_reset() {
    DrawQueue& q = g_world_view.draw_queue;
    q.current = 1;
    // An entry belongs to the frame that queued it, so emptying the counts is enough; the old
    // entries are simply overwritten.
    for (int32_t& c : q.counts) c = 0;
}

void draw_queue_add(int32_t owner, int32_t x, int32_t y, int32_t a, int32_t b, int32_t c, int32_t delay) {
    DrawQueue& q = g_world_view.draw_queue;
    // Counted in flushes from now, one per screen row. A distance of 0 lands in the bucket that
    // was just flushed, which comes round again last, so it is the longest wait and not the
    // shortest.
    const int32_t ahead = delay == 2 ? 3 : (delay == 1 ? 4 : 0);
    const int32_t bucket = (q.current - 1 + ahead) % DRAW_BUCKETS + 1;
    // A full bucket drops the sprite for this frame rather than writing past its end.
    if (q.counts[bucket] >= DRAW_BUCKET_ENTRIES) return;
    // The palette globals are copied into the entry, since they will have changed by the time it
    // is drawn.
    q.entries[bucket][q.counts[bucket]++] = DrawEntry{owner, palette_lord, palette_collection, x, y, a, b, c};
}

void draw_queue_flush() {
    DrawQueue& q = g_world_view.draw_queue;
    // Buckets are numbered from 1, so the step takes the remainder first and then adds 1: the last
    // bucket is followed by 1.
    q.current = q.current % DRAW_BUCKETS + 1;
    // The number is fixed before the loop and the count is set to 0 after it, so drawing an entry
    // must not queue another one into this same bucket: it would be dropped undrawn.
    const int32_t n = std::min(q.counts[q.current], DRAW_BUCKET_ENTRIES);
    SpriteStore& s = g_sprite_store;
    const int32_t held_lord = palette_lord, held_coll = palette_collection;
    for (int32_t i = 0; i < n; ++i) {
        const DrawEntry& e = q.entries[q.current][i];
        palette_lord = e.palette_lord;
        palette_collection = e.palette_collection;
        if (e.owner == -1) {
            // The sign of b picks the way of drawing: below zero a masked image with mask frame c
            // and the last argument -1 - b, so -1 passes 0; above zero a translucency level; zero
            // a plain image.
            if (e.b < 0) s.draw_image_masked(e.palette_collection, e.a, e.x, e.y, e.palette_collection, e.c, -1 - e.b);
            else if (e.b > 0) s.draw_image_level(e.palette_collection, e.a, e.x, e.y, e.b);
            else s.draw_image(e.palette_collection, e.a, e.x, e.y);
        } else if (e.owner == 0) {
            FrameRenderer().draw_overlay_entry(e.c, e.a, e.b, e.x, e.y);
        } else {
            draw_queued_person(e);
        }
    }
    palette_lord = held_lord;
    palette_collection = held_coll;
    q.counts[q.current] = 0;
}

void world_draw() { FrameRenderer().draw(); }

// The count of visible tiles is indexed by building numbers below STRUCTURE_SLOTS, in
// building_tile and clear_object_marks, so the view's number of slots has to follow the table's.
static_assert(VIEW_BUILDING_SLOTS == STRUCTURE_SLOTS);

void world_view_set_building_ghost(int32_t build_code) {
    WorldView& v = g_world_view;
    const int32_t type = build_code_to_structure_type(build_code);
    // An unknown build code, and likewise a missing collection or frame below, leaves a ghost
    // chosen earlier in the frame untouched.
    if (type <= 0) return;
    const int32_t collection = building_type_info(type).sprite_set;
    const int32_t frame = build_code_preview_frame(build_code);
    if (collection <= 0 || collection >= GM1_COLLECTION_RECORDS || frame <= 0) return;
    // Kind 2 draws the frame plus the pointer's marker frame. Since each frame's drawing spends
    // the ghost, this must be called again before every world_draw that should show it.
    v.ghost_kind = 2;
    v.ghost_collection = collection;
    v.ghost_frame = frame;
    v.ghost_frame_count = 1;
    v.ghost_counter = 0;
}

}  // namespace vk
