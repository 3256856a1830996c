#include "world/world_view.h"

#include "world/view_point.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/gfx/pictures.h"
#include "platform/host_interface.h"
#include "platform/input/mouse.h"
#include "platform/sprites/sprite_store.h"
#include "buildings/footprints.h"
#include "world/editor_plants.h"
#include "world/minimap.h"
#include "world/moat_tiles.h"
#include "world/object_draw.h"
#include "world/screen_order.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

namespace {

int32_t now_ms() {
    Host* h = host();
    return h != nullptr ? static_cast<int32_t>(h->millis()) : 0;
}

}  // namespace

void world_view_init() {
    g_world_view = WorldView{};
    const int32_t now = now_ms();
    for (AnimClock& c : g_world_view.anim_clocks) c.last = now;
}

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

bool world_view_shows_point(int32_t x, int32_t y) {
    const WorldView& v = g_world_view;
    const bool in_view =
        x >= v.viewport_left && y >= v.viewport_top && x < v.viewport_left + v.viewport_width &&
        y < v.viewport_top + v.viewport_height;
    return in_view && !over_interface(x, y);
}

namespace {

// The moat fields of the target from the tile's moat entry: a dug moat or
// a mark of the local lord's team, or a dug moat of another team.
void pick_moat_fields(WorldView& v, const WorldMap& m, int32_t moat_tile) {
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
}

// The pitch-ditch entry of a ditch tile (0 none).
int32_t pitch_ditch_entry(const WorldMap& m, int32_t t) {
    if ((m.tile_flags[t] & TILE_PITCH_DITCH) == 0) return 0;
    for (int32_t i = 1; i < PITCH_DITCH_SLOTS; ++i)
        if (m.pitch_ditches.entries[i].player != 0 && m.pitch_ditches.entries[i].tile == t) return i;
    return 0;
}

int32_t on_wall(const WorldMap& m, int32_t t) {
    return (m.tile_flags[t] & (TILE_FOOTPRINT_SOLID | TILE_WALL | TILE_WALL_PIECE)) != 0 &&
                   (m.tile_flags[t] & TILE_WALL_FIXED) == 0
               ? 1
               : 0;
}

// The pointer is off the view. On the unit-command page the radar stands
// in for the map: every field the orders read comes from the radar's tile
// (no building is under the pointer there; a wall tile without a building
// is the wall). Anywhere else nothing is under the pointer, so no order is
// judged on what the pointer last rested on over the map.
void pick_on_radar() {
    WorldView& v = g_world_view;
    const WorldMap& m = g_world_map;
    v.building_under_mouse = 0;
    v.wall_under_mouse = 0;
    v.mouse_building_code = 0;
    v.target_tile = v.target_x = v.target_y = v.target_raw_tile = 0;
    v.target_on_wall = v.target_pitch_ditch = 0;
    v.target_enemy_moat = v.target_own_moat = v.target_moat_marked = 0;
    if (v.radar_pointing == 0) return;
    int32_t x = -1, y = -1;
    minimap_mouse_to_tile(x, y);
    const int32_t t = tile_at(x, y);
    if (t <= 0 || t >= MAP_TILES) return;
    const int32_t b = m.building_id[t];
    const bool wall = (m.tile_flags[t] & TILE_WALL) != 0;
    v.mouse_tile_building = b;
    v.mouse_tile_people = m.unit_list_head[t];
    v.mouse_tile_flags = static_cast<int32_t>(m.tile_flags[t]);
    v.wall_under_mouse = b == 0 && wall ? t : 0;
    v.mouse_building_code = b == 0 && !wall ? m.building_code[t] : 0;
    v.mouse_tile = v.target_tile = v.target_raw_tile = t;
    v.mouse_tile_x = v.target_x = x;
    v.mouse_tile_y = v.target_y = y;
    v.target_on_wall = on_wall(m, t);
    v.target_pitch_ditch = pitch_ditch_entry(m, t);
    // The radar names a moat as dug or marked; whose it is plays no part.
    const int32_t e = find_moat_tile(m, t);
    if (e > 0) {
        v.target_enemy_moat = (m.tile_flags[t] & TILE_MOAT) != 0 ? 1 : 0;
        v.target_moat_marked = (m.tile_flags[t] & TILE_MOAT_MARKED) != 0 ? 1 : 0;
    }
}

}  // namespace

void world_pointer_recheck(int32_t mouse_x, int32_t mouse_y) {
    WorldView& v = g_world_view;
    if (v.pointer_over_map == 0) return;
    const bool in_view = mouse_x >= v.viewport_left && mouse_y >= v.viewport_top &&
                         mouse_x < v.viewport_left + v.viewport_width && mouse_y < v.viewport_top + v.viewport_height;
    if (!in_view || over_interface(mouse_x, mouse_y)) v.pointer_over_map = 0;
}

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
        pick_on_radar();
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
    // A granary or armoury at work shows its goods in the open: the height
    // scan picks it where its piles reach up to the mouse.
    const Structure* best = best_building > 0 ? structure_at(best_building) : nullptr;
    if (best != nullptr && (best->type == BUILDING_GRANARY || best->type == BUILDING_ARMOURY) && best->working != 0) {
        v.building_under_mouse = best_building;
        v.chimp_under_mouse = 0;
    } else if (best_wall > 0) {
        v.building_under_mouse = 0;
        v.wall_under_mouse = best_wall;
    }
    // The interface names the building code under the mouse on its hint line.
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
    v.target_on_wall = result != 0 ? on_wall(m, result) : 0;
    v.target_tile = result;
    v.target_pitch_ditch = 0;
    if (result == 0) {
        v.target_x = v.target_y = v.target_on_wall = 0;
        v.target_enemy_moat = v.target_own_moat = v.target_moat_marked = 0;
        return;
    }
    tile_to_xy(result, v.target_x, v.target_y);
    pick_moat_fields(v, m, m.schematic_view != 0 ? v.mouse_tile : result);
    v.target_pitch_ditch = pitch_ditch_entry(m, result);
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

int32_t pointer_marker_frame() { return std::clamp(g_world_view.marker_frame, 1, 16); }

// --- Markers drawn as tile overlays ---

namespace {

// Overlay flags: 1 after the buildings, 4 in the local lord's colour, 8
// lifted to the tile's top height, 0x10 colour 0 instead.
constexpr int32_t FLAGS_LORD_LIFTED = 13;
constexpr int32_t FLAGS_PLAIN_LIFTED = 29;
constexpr int32_t FLAGS_LORD = 5;

void add_marker_overlay(int32_t collection, int32_t frame, int32_t dx, int32_t dy, int32_t x, int32_t y,
                        int32_t flags) {
    const int32_t tile = tile_at(x, y);
    if (tile < 0 || collection <= 0) return;
    tile_overlay_add(collection, frame, dx, dy, tile, flags);
}

// The cells a waypoint ring never marks.
constexpr uint32_t NO_RING_MARK = TILE_WALL | TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID;

}  // namespace

void draw_map_markers(const MapMarkerList& list) {
    if (g_net_session.networked == 0) return;
    const ObjectCollections& c = object_collections();
    for (const MapMarker& m : list.slots) {
        const int32_t k = m.kind;
        if (k == 0) continue;
        switch (k) {
            case BUILD_CODE_FLAG_FIRST: add_marker_overlay(c.anim_flags, 9, 15, 7, m.x, m.y, FLAGS_LORD_LIFTED); break;
            case BUILD_CODE_FLAG_FIRST + 1:
                add_marker_overlay(c.anim_flags, 41, 15, -2, m.x, m.y, FLAGS_LORD_LIFTED);
                break;
            case BUILD_CODE_FLAG_FIRST + 2:
                add_marker_overlay(c.anim_flags, 73, 6, 6, m.x, m.y, FLAGS_LORD_LIFTED);
                break;
            case BUILD_CODE_FLAG_LAST: add_marker_overlay(c.anim_flags, 105, 6, 7, m.x, m.y, FLAGS_LORD_LIFTED); break;
            case BUILD_CODE_HEADS_ON_STAKES:
                add_marker_overlay(c.anim_heads, m.param + 1, 15, 7, m.x, m.y, FLAGS_PLAIN_LIFTED);
                break;
            case BUILD_CODE_BRAZIER: add_marker_overlay(c.body_brazier, 1, 15, 7, m.x, m.y, FLAGS_PLAIN_LIFTED); break;
            case BUILD_CODE_SIEGE_CATAPULT:
            case BUILD_CODE_SIEGE_TREBUCHET:
            case BUILD_CODE_SIEGE_TOWER:
            case BUILD_CODE_SIEGE_RAM:
            case BUILD_CODE_SIEGE_SHIELD: {
                // The tent stands on a diagonal neighbour, by the view's rotation.
                switch (g_world_map.rotation) {
                    case 2: add_marker_overlay(c.body_tent, 1, 45, -14, m.x - 1, m.y + 1, FLAGS_LORD); break;
                    case 4: add_marker_overlay(c.body_tent, 1, 13, -30, m.x - 1, m.y - 1, FLAGS_LORD); break;
                    case 6: add_marker_overlay(c.body_tent, 1, -19, -12, m.x + 1, m.y - 1, FLAGS_LORD); break;
                    default: add_marker_overlay(c.body_tent, 1, 13, 2, m.x + 1, m.y + 1, FLAGS_LORD); break;
                }
                break;
            }
            case BUILD_CODE_MANGONEL: add_marker_overlay(c.body_mangonel, 1, 0, 0, m.x, m.y, FLAGS_LORD); break;
            case BUILD_CODE_BALLISTA: add_marker_overlay(c.body_ballista, 1, 0, 0, m.x, m.y, FLAGS_LORD); break;
            default:
                placement_preview_marker_once = 1;
                show_placement_preview(m.x, m.y, k, m.param);
                break;
        }
    }
}

void draw_waypoint_ring(int32_t x, int32_t y, int32_t size) {
    const WorldMap& m = g_world_map;
    const int32_t r = std::clamp(size, 0, 15) / 2;
    const RingCell* cells = nullptr;
    const int32_t count = ring_outline(r, &cells);
    for (int32_t k = 1; k < count; k += 2) {
        const int32_t cx = x - r + cells[k].dx, cy = y - r + cells[k].dy;
        const int32_t t = tile_at(cx, cy);
        if (t < 0 || (m.tile_flags[t] & NO_RING_MARK) != 0) continue;
        int32_t f = (pointer_marker_frame() + cells[k].dy + cells[k].dx + k + (x - r) - 1 + (y - r)) % 16;
        if (f < 0) f += 16;
        tile_overlay_add(172, 229 + f, 0, -2, t, 0x100021);
    }
}

}  // namespace vk
