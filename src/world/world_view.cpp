#include "world/world_view.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/gfx/pictures.h"
#include "platform/host_interface.h"
#include "platform/input/mouse.h"
#include "platform/sprites/sprite_store.h"
#include "ui/hint_line.h"
#include "net/game_facts.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/moat_tiles.h"
#include "world/screen_order.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

WorldView g_world_view;

namespace {

int32_t now_ms() {
    Host* h = host();
    return h != nullptr ? static_cast<int32_t>(h->millis()) : 0;
}

// Floor division and the matching remainder, for scroll positions that may
// be negative when zoomed out: the renderer's column and the view origin's
// fraction then agree.
constexpr int32_t floor_div(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
constexpr int32_t floor_mod(int32_t a, int32_t b) { return a - floor_div(a, b) * b; }

struct Layout {
    int32_t columns, rows, centre_columns, centre_rows, tile_dx, tile_dy, key_step, key_ms, key_cap;
};

// [panel hidden][zoom][mode - 1]. The two hidden zoomed-out layouts of
// modes 2 and 3 take the centre-tile offset of the shown panel's layout.
constexpr Layout LAYOUTS[2][2][4] = {
    {{{30, 63, 12, 40, 30, 7, 1, 20, 40},
      {37, 84, 15, 46, 40, 8, 1, 17, 52},
      {45, 116, 19, 52, 50, 8, 1, 15, 52},
      {25, 48, 10, 30, 30, 7, 1, 40, 20}},
     {{60, 126, 31, 68, 65, 6, 2, 10, 80},
      {74, 168, 36, 84, 78, 6, 3, 7, 100},
      {90, 232, 41, 94, 91, 6, 3, 5, 100},
      {50, 96, 25, 50, 30, 7, 1, 20, 40}}},
    {{{30, 79, 12, 40, 30, 8, 1, 20, 40},
      {37, 100, 15, 46, 35, 10, 1, 17, 52},
      {45, 132, 19, 52, 40, 12, 1, 15, 60},
      {25, 64, 10, 30, 30, 7, 1, 40, 20}},
     {{60, 158, 31, 68, 65, 6, 2, 10, 80},
      {74, 200, 36, 84, 78, 6, 3, 7, 100},
      {90, 264, 41, 94, 91, 6, 3, 5, 100},
      {50, 128, 25, 50, 30, 7, 1, 20, 40}}},
};

// The diamond cell: which tile of the table holds a point of a 32 x 16 cell.
constexpr int32_t pick_cell(int32_t r, int32_t c) {
    if (r <= 7) return c < r ? 1 : (c > 14 - r ? 2 : 0);
    return c < 15 - r ? 1 : (c > r - 1 ? 2 : 3);
}
constexpr int32_t PICK_OFFSETS[4] = {0, 200, 201, 401};

}  // namespace

WorldView::WorldView() {
    for (WaterSparkle& s : sparkles) s = WaterSparkle{0, 0};
    for (TileOverlay& o : overlays) o = TileOverlay{0, 0, 0, 0, 0, 0, 0};
    draw_queue.current = 1;
    for (int32_t& c : draw_queue.counts) c = 0;
    static constexpr int32_t PERIODS[4] = {160, 180, 80, 100};
    for (int32_t i = 0; i < 4; ++i) anim_clocks[i] = AnimClock{PERIODS[i], 0};
}

void world_view_init() {
    g_world_view = WorldView{};
    const int32_t now = now_ms();
    for (AnimClock& c : g_world_view.anim_clocks) c.last = now;
}

int32_t world_view_panel_hidden() {
    const ScreenState& s = g_screen_state;
    return (s.screen == SCREEN_GAME || s.screen == SCREEN_EDITOR_VIEW) &&
                   (s.sub_screen == PANEL_HIDDEN || s.sub_screen == PANEL_HIDDEN_FROM_UNITS)
               ? 1
               : 0;
}

void world_view_set_viewport(int32_t width, int32_t height) {
    WorldView& v = g_world_view;
    v.viewport_left = 0;
    v.viewport_top = 0;
    v.viewport_width = width;
    v.viewport_height = height;
    const int32_t mode = g_display.screen_mode;
    if (mode >= 1 && mode <= 4) {
        const Layout& l = LAYOUTS[world_view_panel_hidden()][v.zoom != 0 ? 1 : 0][mode - 1];
        v.draw_columns = l.columns;
        v.draw_rows = l.rows;
        v.centre_columns = l.centre_columns;
        v.centre_rows = l.centre_rows;
        v.centre_tile_dx = l.tile_dx;
        v.centre_tile_dy = l.tile_dy;
        v.key_base_step = l.key_step;
        v.key_step_ms = l.key_ms;
        v.key_step_cap = l.key_cap;
        // Key scrolling moves at this layout's pace.
        g_key_scroll.base_step = l.key_step;
        g_key_scroll.step_ms = l.key_ms;
        g_key_scroll.step_cap = l.key_cap;
    }
    world_view_clamp();
}

void world_view_set_zoom(int32_t zoom) {
    WorldView& v = g_world_view;
    const int32_t px = v.scroll_x + 32 * v.centre_columns;
    const int32_t py = v.scroll_y + 8 * v.centre_rows;
    v.zoom = zoom != 0 ? 1 : 0;
    const int32_t height = world_view_panel_hidden() ? g_display.height : g_display.height - 128;
    world_view_set_viewport(g_display.width, height);
    v.scroll_x = px - 32 * v.centre_columns;
    v.scroll_y = py - 8 * v.centre_rows;
    world_view_clamp();
}

void world_view_reapply_zoom() { world_view_set_zoom(g_world_view.zoom); }

void world_view_clamp() {
    WorldView& v = g_world_view;
    const WorldMap& map = g_world_map;
    const int32_t m = map.playable_size == 0 ? 0 : 400 - map.playable_size;
    const int32_t h = m / 2;
    const bool out = v.zoom != 0;
    const int32_t min_x = (out ? h / 2 - 4 : h / 2 + 1) * 32;
    const int32_t max_x = ((400 - h) / 2 - v.draw_columns + 4) * 32;
    int32_t min_y = 8 * h + 16;
    int32_t max_y = (401 - v.draw_rows - h) * 8;

    v.scroll_x = std::min(std::max(v.scroll_x, min_x), max_x);
    v.scroll_y = std::min(std::max(v.scroll_y, min_y), max_y);
    switch (map.rotation) {
        case 6: v.scroll_x = std::min(v.scroll_x, max_x - 32); break;
        case 4:
            v.scroll_y = std::max(v.scroll_y, min_y + 8);
            v.scroll_y = std::min(v.scroll_y, max_y - 8);
            break;
        case 2:
            v.scroll_x = std::max(v.scroll_x, min_x + 16);
            v.scroll_y = std::min(v.scroll_y, max_y - 8);
            break;
        default: break;
    }
    if (map.playable_size == 160 && g_display.screen_mode == 2 && out) {
        min_y -= 10;
        max_y -= 10;
    }
    if (min_x > max_x) v.scroll_x = max_x + (min_x - max_x) / 2;
    if (min_y > max_y) v.scroll_y = max_y + (min_y - max_y) / 2;

    if (!out) {
        g_display.view_origin_x = 150 + (v.scroll_x & 31);
        g_display.view_origin_y = 16 + (v.scroll_y & 15);
    } else {
        g_display.view_origin_x = 150 + ((v.scroll_x >> 1) & 15);
        g_display.view_origin_y = 16 + ((v.scroll_y >> 1) & 7);
    }
}

void world_view_centre_on_tile(int32_t tile) {
    WorldView& v = g_world_view;
    const int32_t* table = g_screen_order.tile_order + tile_order_start(g_world_map.rotation);
    int32_t entry = 0;
    for (int32_t i = 0; i < 400; ++i) {
        const int32_t n = (i & 1) != 0 ? 201 : 200;
        for (int32_t j = 0; j < n; ++j, ++entry) {
            if (table[entry] != tile) continue;
            v.scroll_x = (j - v.centre_columns) * 32;
            v.scroll_y = (i - v.centre_rows) * 8;
            world_view_clamp();
            return;
        }
    }
    v.scroll_x = (201 - v.centre_columns) * 32;
    v.scroll_y = (400 - v.centre_rows) * 8;
    world_view_clamp();
}

void world_view_centre_on_xy(int32_t x, int32_t y) {
    const int32_t t = tile_at(x, y);
    world_view_centre_on_tile(t < 0 ? -1 : t);
}

void world_pick_at_centre() {
    const WorldView& v = g_world_view;
    g_world_view.remembered_centre =
        world_view_tile_at_point(v.viewport_left + v.viewport_width / 2, v.viewport_top + v.viewport_height / 2);
}

void world_view_restore_centre() { world_view_centre_on_tile(g_world_view.remembered_centre); }

namespace {
void tile_to_xy(int32_t tile, int32_t& x, int32_t& y) {
    if (tile < 0 || tile >= MAP_TILES) {
        x = y = 0;
        return;
    }
    int32_t row = 0;
    while (row < MAP_ROWS - 1 && ROW_TABLE[static_cast<size_t>(row) + 1].first_tile <= tile) ++row;
    y = row;
    x = tile - ROW_TABLE[static_cast<size_t>(row)].first_tile + ROW_TABLE[static_cast<size_t>(row)].first_x;
}
}  // namespace

void world_view_tile_to_row_col() {
    WorldView& v = g_world_view;
    tile_to_xy(v.mouse_tile, v.mouse_tile_x, v.mouse_tile_y);
}

void world_view_pick_to_row_col() {
    WorldView& v = g_world_view;
    tile_to_xy(v.target_raw_tile, v.mouse_tile_x, v.mouse_tile_y);
}

// --- Picking ---

int32_t world_view_tile_at_point(int32_t px, int32_t py, int32_t* fine_a, int32_t* fine_b) {
    const WorldView& v = g_world_view;
    const int32_t start = tile_order_start(g_world_map.rotation);
    const int32_t sx = v.scroll_x, sy = v.scroll_y, vl = v.viewport_left, vt = v.viewport_top;
    int32_t entry, c, r;
    if (v.zoom == 0) {
        entry = floor_div(sy - vt + py + 8, 16) * 401 + floor_div(sx - vl + px, 32);
        c = ((floor_mod(sx, 32) - vl + px) >> 1) & 15;
        r = (floor_mod(sy, 16) - vt + py - 8) & 15;
    } else {
        entry = floor_div(2 * py + 8 - vt + sy, 16) * 401 + floor_div(2 * px + 160 - vl + sx, 32);
        c = ((floor_mod(sx, 32) + 2 * px - vl) >> 1) & 15;
        r = (floor_mod(sy, 16) + 2 * py - 8 - vt) & 15;
    }
    entry += PICK_OFFSETS[pick_cell(r, c)];
    if (fine_a != nullptr) *fine_a = ((c + r + 1) / 2) % 8;
    if (fine_b != nullptr) *fine_b = ((15 - c + r) / 2) % 8;
    // A point off the rotation's table is off the map: the top corner tile,
    // a border tile.
    if (entry < 0 || entry >= MAP_TILES) return 0;
    return g_screen_order.tile_order[start + entry];
}

namespace {

bool is_border_tile(const WorldMap& m, int32_t t) { return (m.tile_flags[t] & TILE_BORDER_MASK) != 0 || t <= 0; }

int32_t displayed(const WorldMap& m, int32_t t) { return m.displayed_height[m.height[t]]; }

// The upright part's height of a tile's ground image (0 none).
int32_t upright_height(int32_t image) {
    const Gm1ImageHeader* h = g_sprite_store.image_info(image);
    if (h == nullptr || h->has_upright == 0) return 0;
    return h->part_height + 7;
}

bool over_interface(int32_t px, int32_t py) {
    const int32_t set = g_sprite_store.saved_rect_set;
    if (set <= 0 || set > SAVED_RECT_SET_COUNT) return false;
    const int32_t ox = g_display.layout_x, oy = g_display.layout_y;
    for (const SavedRect& r : SAVED_RECT_SETS[set - 1]) {
        if (r.x == -1) break;
        if (r.x == -2) {
            if (g_display.screen_mode == 1) break;
            continue;
        }
        const int32_t x = ox + r.x, y = oy + r.y;
        if (px >= x && px <= x + r.width && py >= y && py <= y + r.height) return true;
    }
    return false;
}

}  // namespace

void world_pick_tile(int32_t mouse_x, int32_t mouse_y) {
    WorldView& v = g_world_view;
    const WorldMap& m = g_world_map;
    v.mouse_in_view = (mouse_x >= v.viewport_left && mouse_y >= v.viewport_top &&
                       mouse_x < v.viewport_left + v.viewport_width && mouse_y < v.viewport_top + v.viewport_height)
                          ? 1
                          : 0;
    if (over_interface(mouse_x, mouse_y)) {
        v.mouse_in_view = 0;
        v.pointer_over_map = 0;
        return;
    }
    v.pointer_over_map = v.mouse_in_view;
    if (v.mouse_in_view == 0) {
        world_pick_object(mouse_x, mouse_y);
        return;
    }

    int32_t a = 0, b = 0;
    const int32_t t = world_view_tile_at_point(mouse_x, mouse_y, &a, &b);
    v.mouse_tile = t;
    v.mouse_tile_flags = static_cast<int32_t>(m.tile_flags[t]);
    v.mouse_tile_building = m.building_id[t];
    v.mouse_tile_people = m.unit_list_head[t];
    v.mouse_building_code = 0;
    if (v.chimp_under_mouse > 0 && v.chimp_under_mouse < CHIMP_SLOTS) {
        v.hover_chimp = v.chimp_under_mouse;
        v.hover_time = now_ms();
        // A siege tower standing at a wall is picked as its platform.
        const Chimp& c = g_chimp_manager.slots[v.chimp_under_mouse];
        if (c.type == PERSON_SIEGE_TOWER && c.ai_status == AI_SIEGE_TOWER_DOCKED) {
            v.building_under_mouse = c.building;
            v.chimp_under_mouse = 0;
        }
    }
    v.mouse_fine_a = a;
    v.mouse_fine_b = b;
    v.mouse_fine_pixel_x = 14 + 2 * a - 2 * b;
    v.mouse_fine_pixel_y = a + b;
    world_view_tile_to_row_col();

    // Height scan: the frontmost wall or raised building reaching up to
    // the mouse.
    int32_t best_wall = -1, best_building = -1, last_building = -1;
    if (m.building_id[t] == 0) {
        if ((m.tile_flags[t] & TILE_WALL) != 0) best_wall = t;
        else v.mouse_building_code = m.building_code[t];
    }
    const int32_t scan = m.full_height_lock != 0 ? 0 : PICK_SCAN_PIXELS;
    for (int32_t k = 0; k <= scan; ++k) {
        const int32_t u = world_view_tile_at_point(mouse_x, mouse_y + k);
        if (is_border_tile(m, u)) break;
        const int32_t bu = m.building_id[u];
        if (bu == 0) {
            if (displayed(m, u) >= k - 8 || m.full_height_lock != 0) {
                best_building = -1;
                if ((m.tile_flags[u] & TILE_WALL) != 0) best_wall = u;
                else v.mouse_building_code = m.building_code[u];
            }
        } else if (bu != m.building_id[t] && bu != best_building && bu != last_building) {
            if (upright_height(m.ground_sprite[u]) + displayed(m, u) >= k - 8) {
                best_building = bu;
                best_wall = -1;
            }
            last_building = bu;
        }
    }
    v.wall_under_mouse = 0;
    if (best_wall > 0) {
        v.building_under_mouse = 0;
        v.wall_under_mouse = best_wall;
    }
    if (v.mouse_building_code != 0) {
        int32_t item = v.mouse_building_code;
        if (item == 79) item = 78;
        if (item >= 86 && item <= 89) item -= 12;
        hint_line_set(5, 78, item, 0, 40, 0);
    }
    world_pick_object(mouse_x, mouse_y);
}

void world_pick_object(int32_t mouse_x, int32_t mouse_y) {
    WorldView& v = g_world_view;
    const WorldMap& m = g_world_map;
    v.target_on_wall = 0;
    v.target_tile = v.target_x = v.target_y = 0;
    if (v.mouse_in_view == 0) return;

    int32_t candidate = 0;
    const int32_t scan = m.full_height_lock != 0 ? 0 : PICK_SCAN_PIXELS;
    for (int32_t k = 0; k <= scan; ++k) {
        const int32_t u = world_view_tile_at_point(mouse_x, mouse_y + k);
        if (is_border_tile(m, u)) break;
        int32_t H = displayed(m, u);
        if ((m.tile_flags[u] & TILE_FOOTPRINT_SOLID) != 0 && m.building_id[u] != 0)
            H += structure_top_height(m.building_id[u]);
        if (v.zoom != 0) H /= 2;
        if (H >= k || m.full_height_lock != 0) candidate = u;
    }
    v.target_raw_tile = candidate;

    int32_t result = candidate;
    if (candidate != 0 &&
        (m.region_id[candidate] == 0 || (m.tile_flags[candidate] & (TILE_WALL_LIGHT | TILE_WALL_PIECE)) != 0)) {
        const uint32_t f = m.tile_flags[candidate];
        const int32_t y = TILE_ROW[static_cast<size_t>(candidate)];
        const int32_t back = neighbour_of(m, candidate, y, (m.view_direction + 4) & 7);
        const int32_t n = back < 0 ? candidate : back;
        const Structure* nb = structure_at(m.building_id[n]);
        const Structure* own = structure_at(m.building_id[candidate]);
        if ((f & TILE_MOAT) != 0) {
            result = candidate;
        } else if ((f & TILE_WALL_PIECE) != 0) {
            result = (m.tile_flags[n] & TILE_WALL) != 0 ? n : 0;
        } else if ((f & TILE_WALL_LIGHT) != 0) {
            result = (nb != nullptr && (nb->type == BUILDING_GATE_WOOD || nb->type == BUILDING_TOWER_1)) ? n : 0;
        } else if ((f & TILE_FOOTPRINT_OPEN) != 0 && own != nullptr &&
                   (is_keep_type(own->type) != 0 || own->type == BUILDING_TOWER ||
                    (own->type >= BUILDING_TOWER_1 && own->type <= BUILDING_TOWER_5))) {
            result = (m.tile_flags[n] & TILE_FOOTPRINT_SOLID) != 0 ? n : candidate;
        } else {
            result = 0;
        }
    }
    v.target_on_wall =
        (result != 0 && (m.tile_flags[result] & (TILE_FOOTPRINT_SOLID | TILE_WALL | TILE_WALL_PIECE)) != 0 &&
         (m.tile_flags[result] & TILE_WALL_FIXED) == 0)
            ? 1
            : 0;
    v.target_tile = result;
    v.target_pitch_ditch = 0;
    if (result == 0) {
        v.target_x = v.target_y = v.target_on_wall = 0;
        v.target_enemy_moat = v.target_own_moat = v.target_moat_marked = 0;
        return;
    }
    tile_to_xy(result, v.target_x, v.target_y);
    const int32_t moat_tile = m.schematic_view != 0 ? v.mouse_tile : result;
    const int32_t e = find_moat_tile(m, moat_tile);
    int32_t dug = 0, marked = 0, own_team = 0;
    if (e > 0) {
        dug = (m.tile_flags[moat_tile] & TILE_MOAT) != 0 ? 1 : 0;
        marked = (m.tile_flags[moat_tile] & TILE_MOAT_MARKED) != 0 ? 1 : 0;
        const int32_t player = m.moat_tiles.entries[e].player, local = g_net_session.local_slot;
        const int32_t* teams = g_lords_state.game.teams;
        own_team = (player == local ||
                    (player >= 1 && player <= 8 && local >= 1 && local <= 8 && teams[player] == teams[local]))
                       ? 1
                       : 0;
    }
    if (own_team != 0) {
        v.target_own_moat = dug, v.target_moat_marked = marked, v.target_enemy_moat = 0;
    } else {
        v.target_enemy_moat = dug, v.target_own_moat = 0, v.target_moat_marked = 0;
    }
    if ((m.tile_flags[result] & TILE_PITCH_DITCH) != 0) {
        for (int32_t i = 1; i < PITCH_DITCH_SLOTS; ++i)
            if (m.pitch_ditches.entries[i].player != 0 && m.pitch_ditches.entries[i].tile == result) {
                v.target_pitch_ditch = i;
                break;
            }
    }
}

// --- Tile overlays ---

void tile_overlay_add(int32_t collection, int32_t frame, int32_t x, int32_t y, int32_t tile, int32_t flags) {
    WorldView& v = g_world_view;
    WorldMap& m = g_world_map;
    if (v.overlay_next >= TILE_OVERLAY_ENTRIES || tile < 0 || tile >= MAP_TILES) return;
    const int32_t head = m.overlay_sprite[tile];
    if (head < 0 || head >= TILE_OVERLAY_ENTRIES) return;
    for (int32_t e = head, guard = 0; e > 0 && e < TILE_OVERLAY_ENTRIES && guard < TILE_OVERLAY_ENTRIES;
         e = v.overlays[e].next, ++guard)
        if (v.overlays[e].frame == frame && v.overlays[e].collection == collection) return;
    const int32_t n = v.overlay_next++;
    int32_t ax = 0, ay = 0;
    if (collection > 0 && collection < GM1_COLLECTION_RECORDS) {
        ax = g_sprite_store.collections[collection].anchor_x;
        ay = g_sprite_store.collections[collection].anchor_y;
    }
    v.overlays[n] = TileOverlay{frame, collection, x - ax, y - ay, tile, flags, head};
    m.overlay_sprite[tile] = static_cast<int16_t>(n);
}

void tile_overlay_add16(int32_t frame, int32_t x, int32_t y, int32_t tile, int32_t flags) {
    tile_overlay_add(16, frame, x, y, tile, flags);
}

void tile_overlays_clear() {
    WorldView& v = g_world_view;
    WorldMap& m = g_world_map;
    for (int32_t e = 1; e < v.overlay_next && e < TILE_OVERLAY_ENTRIES; ++e) {
        const int32_t t = v.overlays[e].tile;
        if (t >= 0 && t < MAP_TILES) m.overlay_sprite[t] = 0;
        v.overlays[e].next = 0;
    }
    v.overlay_next = 1;
}

int32_t world_view_screen_order_tile(int32_t rotation, int32_t index) {
    if (index < 0 || index >= MAP_TILES) return -1;
    return g_screen_order.tile_order[tile_order_start(rotation) + index];
}

}  // namespace vk
