/*
 * Picking a tool and using it are two separate steps that meet in g_world_map.pointer_mode. A tool
 * id from a button either acts at once (brush size, map size, water switch, relight, screen
 * change) or is stored as the pointer mode. The per-frame pointer entry then reads that mode,
 * follows the stroke of the held left button in g_editor_tools, and decides on which frames a
 * command is due. The command is packed into six parameters and queued, so the map is not edited
 * here directly. The test-run buttons wrap the same tool handler to carry the brush size over the
 * run.
 */
#include "ui/editor/editor_tools.h"

#include "buildings/building_types.h"
#include "military/selection.h"
#include "military/sync_selection.h"
#include "military/tribes.h"
#include "net/chore_types.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/text/fonts.h"
#include "ui/editor_menus.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/hint_line.h"
#include "ui/ingame/build_menu.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/map_pointer.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/editor_plants.h"
#include "world/minimap.h"
#include "world/terrain_brushes.h"
#include "world/tile_flags.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <cstdio>

namespace vk {

EditorTools g_editor_tools;

namespace {

// Odd on purpose of the plant brush: both ends of the range, 1 and 7, are sizes it may use, so a
// wrap never lands on an even one.
constexpr int32_t BRUSH_SIZE_MAX = 7;
// Tools of the table.
constexpr int32_t TOOL_BRUSH_UP = 1;
// The panel's buttons pass 1, 331, 38, 152, 203, 230 and 240..247 as plain numbers, so a change
// here must be made there too.
constexpr int32_t TOOL_BRUSH_DOWN = 331;
constexpr int32_t TOOL_PAUSE = 31;
constexpr int32_t TOOL_TEST_RUN = 32;
constexpr int32_t TOOL_WATER_SWITCH = 38;
constexpr int32_t TOOL_EDITOR_MENU = 152;
constexpr int32_t TOOL_RELIGHT = 203;
constexpr int32_t TOOL_MAP_SIZE = 230;
constexpr int32_t TOOL_KEEP_FIRST = 240;
constexpr int32_t TOOL_KEEP_LAST = 247;
// The castle page of the game view.
constexpr int32_t GAME_PAGE_CASTLE = 10;

bool plant_brush_mode(int32_t mode) { return mode >= EDITOR_PLANT_BRUSH_FIRST && mode <= EDITOR_PLANT_BRUSH_LAST; }

// Brush size one step up or down with wrap-around; the plant brush's modes
// keep odd sizes, moving on in the step's direction.
void step_brush_size(int32_t step) {
    WorldMap& m = g_world_map;
    int32_t size = m.brush_size + step;
    if (size > BRUSH_SIZE_MAX) size = 1;
    if (size < 1) size = BRUSH_SIZE_MAX;
    // From 3 up gives 4, moved on to 5; from 7 up gives 8, wrapped to 1. An even size here is 2, 4
    // or 6, so one more step stays within 1..7 and no second wrap is needed.
    if (plant_brush_mode(m.pointer_mode) && size % 2 == 0) size += step;
    m.brush_size = size;
    // The press goes on to the widgets under it.
    current_control.consumed = 0;
}

void next_map_size() {
    WorldMap& m = g_world_map;
    // Size 0 counts as 400, the same reading the panel uses for its label.
    if (map_size == 0) map_size = 400;
    // The new size comes back in playable_size, which is why it is copied to map_size before being
    // set.
    m.next_smaller_map_size(map_size);
    map_size = m.playable_size;
    m.set_playable_size(map_size);
    // What depends on the playable area is refreshed after the size is set: the searcher's
    // regions, the light, both minimap bands and the view's position.
    g_tile_searcher.regions_stale = 1;
    m.request_relight();
    minimap_rebuild_terrain_band(0, 100);
    minimap_rebuild_feature_band(0, 100);
    world_view_clamp();
}

void keep_tool(int32_t tool) {
    // Tool 240 gives lord 1 and tool 247 gives lord 8.
    g_net_session.editor_owner = tool - (TOOL_KEEP_FIRST - 1);
    const int32_t* o = g_editor_tools.keep_kind_options;
    int32_t code = BUILD_CODE_KEEP_1;
    // The highest kind allowed wins: with only entries 1 and 3 set, the code is BUILD_CODE_KEEP_1
    // + 3. Entry 0 is not read, as the first keep is the fallback.
    for (int32_t k = 4; k >= 1; --k)
        if (o[k] != 0) {
            code = BUILD_CODE_KEEP_1 + k;
            break;
        }
    g_world_map.pointer_mode = code;
}

}  // namespace

void editor_tool_action(int32_t tool) {
    WorldMap& m = g_world_map;
    switch (tool) {
        case TOOL_BRUSH_UP: step_brush_size(1); return;
        case TOOL_BRUSH_DOWN: step_brush_size(-1); return;
        case 21:
        case 22: m.pointer_mode = tool; return;
        case TOOL_PAUSE: set_screen(SCREEN_EDITOR_PAUSE, 0); return;
        case TOOL_TEST_RUN:
            // The brush size is not saved here; editor_test_run_button does that before it calls
            // in.
            g_game_facts.game_page = GAME_PAGE_CASTLE;
            set_screen(SCREEN_GAME, 0);
            return;
        case TOOL_WATER_SWITCH: m.brush_water_mode = m.brush_water_mode != 0 ? 0 : 1; return;
        case TOOL_EDITOR_MENU: set_screen(SCREEN_EDITOR_MENU, 0); return;
        // Accepted without effect; without these cases the two ids would fall through and become
        // pointer modes.
        case 202:
        case 204: return;
        case TOOL_RELIGHT: m.request_relight(); return;
        case 205:
        case 206:
        case 207:
        case 208:
        case 209: {
            // Turn mode and direction by tool: 207 takes row 2, so mode 3 and direction 4.
            static constexpr int32_t TURN[5][2] = {{1, 0}, {2, 2}, {3, 4}, {4, 6}, {5, 0}};
            m.pointer_mode = tool;
            m.preview_turn_mode = TURN[tool - 205][0];
            m.preview_direction = TURN[tool - 205][1];
            // Same odd-size rule as in step_brush_size: 6 becomes 7, and the maximum is odd, so
            // this cannot pass it.
            if (m.brush_size % 2 == 0) ++m.brush_size;
            return;
        }
        case TOOL_MAP_SIZE: next_map_size(); return;
        default: break;
    }
    if (tool >= TOOL_KEEP_FIRST && tool <= TOOL_KEEP_LAST) {
        keep_tool(tool);
        return;
    }
    // Undoes the owner left by a keep tool: after tool 243 the owner is 4, and picking a brush
    // returns it to lord 1.
    g_net_session.editor_owner = 1;
    m.pointer_mode = tool;
}

void editor_test_run_button(int32_t id) {
    EditorTools& t = g_editor_tools;
    WorldMap& m = g_world_map;
    if (id == -101) {
        t.test_run_brush_size = m.brush_size;
        editor_tool_action(TOOL_TEST_RUN);
        return;
    }
    if (id != -102 || g_game_facts.game_mode != GAME_MODE_MAP_EDITOR) return;
    // The check skips the initial 0, which means no size has been kept yet, and leaves the brush
    // as it is.
    if (t.test_run_brush_size >= 1 && t.test_run_brush_size <= BRUSH_SIZE_MAX) m.brush_size = t.test_run_brush_size;
    // Nobody stays watched or selected from the test run.
    g_chimp_manager.watched_chimp = 0;
    deselect_all_chimps();
    clear_all_sync_selections();
    set_screen(SCREEN_EDITOR_VIEW, 0);
}

bool is_editor_pointer_mode(int32_t mode) {
    // The range also takes in unused numbers such as 409 and 425..429; issue_editor_brush finds no
    // command for those and returns false.
    if (mode >= EDITOR_MODE_FIRST && mode <= EDITOR_MODE_LAST) return true;
    if ((mode >= 40 && mode <= 43) || (mode >= 130 && mode <= 139)) return true;
    return plant_brush_mode(mode) || (mode >= ANIMAL_GROUP_DEER && mode <= ANIMAL_GROUP_CIRCLING_BIRD);
}

bool issue_editor_brush(int32_t mode, int32_t x, int32_t y) {
    NetSession& s = g_net_session;
    const WorldMap& m = g_world_map;
    const int32_t size = m.brush_size;
    int32_t type = 0;
    // Tile and brush size by default; the cases below fill the rest, and some replace the size in
    // p[2] with a kind.
    int32_t p[6] = {x, y, size, 0, 0, 0};
    // Callers give either a tile flag or a ground texture, with 0 for the other.
    auto land = [&](uint32_t flag, int32_t variant) {
        type = CHORE_PAINT_LAND;
        p[3] = static_cast<int32_t>(flag);
        p[4] = variant;
    };
    auto set_height = [&](int32_t how) {
        type = CHORE_BRUSH_SET_HEIGHT;
        p[3] = how;
    };
    auto ground = [&](int32_t kind) {
        type = CHORE_BRUSH_GROUND_KIND;
        p[3] = kind;
    };
    switch (mode) {
        case EDITOR_MODE_RAISE:
        case EDITOR_MODE_LOWER:
            type = CHORE_BRUSH_RAISE_LOWER;
            p[3] = mode == EDITOR_MODE_RAISE ? 4 : -4;
            break;
        case EDITOR_MODE_SMOOTH: type = CHORE_BRUSH_SMOOTH; break;
        case EDITOR_MODE_FLATTEN: set_height(SET_HEIGHT_LOW); break;
        case EDITOR_MODE_MOUNTAIN: set_height(SET_HEIGHT_GROW); break;
        case EDITOR_MODE_HIGH: set_height(SET_HEIGHT_HIGH); break;
        case EDITOR_MODE_PLATEAU: ground(TEXTURE_PLATEAU); break;
        case EDITOR_MODE_HIGH_PLATEAU: ground(TEXTURE_HIGH_PLATEAU); break;
        case EDITOR_MODE_RAISE_AREA:
            type = CHORE_BRUSH_FILL;
            p[2] = 2 * size - 1;  // 1..13 tiles out, by the brush size
            break;
        case EDITOR_MODE_GRASS: type = CHORE_BRUSH_CLEAR; break;
        case EDITOR_MODE_DIRT: land(0, TEXTURE_WORN); break;
        case EDITOR_MODE_SAND: land(0, TEXTURE_SAND); break;
        case EDITOR_MODE_STONY: land(0, TEXTURE_STONY); break;
        case EDITOR_MODE_PEBBLES: land(TILE_ROUGH_OPEN, 0); break;
        case EDITOR_MODE_BOULDERS: land(TILE_ROUGH_BLOCKING, 0); break;
        case EDITOR_MODE_STONE: land(TILE_STONE, 0); break;
        case EDITOR_MODE_IRON: land(TILE_IRON, 0); break;
        case EDITOR_MODE_MARSH: land(TILE_MARSH, 0); break;
        case EDITOR_MODE_PITCH: land(TILE_PITCH_GROUND, 0); break;
        case EDITOR_MODE_SEA: land(TILE_WATER, 0); break;
        case EDITOR_MODE_SHALLOW: land(0, TEXTURE_WATER_GROUND); break;
        case EDITOR_MODE_RIVER: land(TILE_RIVER, 0); break;
        case EDITOR_MODE_FORD: land(TILE_FORD, 0); break;
        case EDITOR_MODE_RIPPLE: land(TILE_WATER_MARK, 0); break;
        case EDITOR_MODE_ERASE: type = CHORE_EDITOR_ERASE; break;
        default:
            if (mode >= EDITOR_MODE_ROCK_FIRST && mode <= EDITOR_MODE_ROCK_LAST) {
                type = CHORE_EDITOR_PLANT;
                // Mode 445 becomes the first rock kind plus 5.
                p[2] = EDITOR_ROCK_KIND_FIRST + (mode - EDITOR_MODE_ROCK_FIRST);
                // Masking with 6 keeps only the even directions 0, 2, 4 and 6: 5 becomes 4.
                p[3] = m.preview_direction & 6;
            } else if ((mode >= 40 && mode <= 43) || (mode >= 130 && mode <= 139)) {
                type = CHORE_EDITOR_PLANT;
                p[2] = mode;
                p[3] = 0;
            } else if (plant_brush_mode(mode)) {
                type = CHORE_EDITOR_PLANT;
                p[2] = EDITOR_PLANT_BRUSH_KIND;
                // The kind has taken the usual place of the size, so the size moves to p[3].
                p[3] = size;
            } else if (mode >= ANIMAL_GROUP_DEER && mode <= ANIMAL_GROUP_CIRCLING_BIRD) {
                type = CHORE_SPAWN_ANIMALS;
                p[2] = mode;
            }
            break;
    }
    if (type == 0) return false;
    // queue_chore receives only the type, so the parameters must be in the ring first. All six are
    // written, so none keeps an earlier value.
    for (int32_t i = 0; i < 6; ++i) s.ring.chore_params[i] = p[i];
    return s.queue_chore(type) != 0;
}

void editor_pointer_frame(int32_t) {
    EditorTools& t = g_editor_tools;
    const int32_t mode = g_world_map.pointer_mode;
    const CursorSet& c = g_cursor_set;
    // A stroke tile of -1 matches no tile, so a button still held when the popup or panel closes
    // starts afresh on the tile under it.
    if (!is_editor_pointer_mode(mode) || g_popup_main.open_id != -1 || g_menu_panel_stack.open_panel != 0) {
        t.stroke_tile = -1;
        return;
    }
    int32_t x = 0, y = 0;
    if (!pointer_tile(x, y)) {
        t.stroke_tile = -1;
        return;
    }
    // The markers of the area the brush covers (the rocks and single plants
    // mark the tile).
    editor_brush_preview(x, y, (mode >= 40 && mode <= 43) || (mode >= 130 && mode <= 139) ? mode : 0);
    // Tested only after the preview, so the markers also show while the pointer merely hovers.
    if (c.left_pressed == 0 && c.left_held == 0) {
        t.stroke_tile = -1;
        return;
    }
    const int32_t tile = tile_at(x, y);
    // The other height tools, such as flatten and high, are left out and do not repeat on a tile
    // while held.
    const bool heights = mode == EDITOR_MODE_RAISE || mode == EDITOR_MODE_LOWER || mode == EDITOR_MODE_SMOOTH ||
                         mode == EDITOR_MODE_MOUNTAIN;
    // Single items go down once per press; the brushes along the stroke,
    // the height brushes also again while held on one tile.
    const bool single = (mode >= ANIMAL_GROUP_DEER && mode <= ANIMAL_GROUP_CIRCLING_BIRD) ||
                        (mode >= EDITOR_MODE_ROCK_FIRST && mode <= EDITOR_MODE_ROCK_LAST) ||
                        mode == EDITOR_MODE_RAISE_AREA;
    // A fresh press always issues, even on the tile brushed last. Single plants are not in the
    // group above, so holding the button lays them along the stroke.
    bool issue = c.left_pressed != 0;
    if (!issue && !single) {
        // The frame count rises only while the pointer stays on the tile: after a command, three
        // frames pass and the fourth issues again.
        if (tile != t.stroke_tile) issue = true;
        else if (heights && ++t.stroke_frames >= 4) issue = true;
    }
    if (!issue) return;
    t.stroke_tile = tile;
    t.stroke_frames = 0;
    issue_editor_brush(mode, x, y);
}

}  // namespace vk
