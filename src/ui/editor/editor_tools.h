// The map editor's tools: one handler, `editor_tool_action`, that changes
// the editor's pointer and brush state, the lord that owns what the editor
// places, or the screen; the editor pointer that turns the brush tools into
// the map-editing commands while the button is held over the map; and the
// editor view's panel, pages of tool buttons in the style of the game's own
// bottom panel.
//
// Nothing here changes the map itself: every change travels as a lock-step
// command (the brushes, plants, rocks and animals queued by the editor
// pointer; buildings, walls and editor troops by the map pointer).
#pragma once

#include <cstdint>

namespace vk {

struct WidgetList;

// Pointer modes of the editor's brushes (WorldMap.pointer_mode). They lie
// above every build code, so no building placement ever takes them.
enum EditorBrushMode : int32_t {
    EDITOR_MODE_FIRST = 400,
    // Heights.
    EDITOR_MODE_RAISE = 400,
    EDITOR_MODE_LOWER = 401,
    EDITOR_MODE_SMOOTH = 402,
    EDITOR_MODE_FLATTEN = 403,       // level ground (set height low)
    EDITOR_MODE_MOUNTAIN = 404,      // high ground grows (set height grow)
    EDITOR_MODE_HIGH = 405,          // the highest ground (set height high)
    EDITOR_MODE_PLATEAU = 406,       // ground kind plateau
    EDITOR_MODE_HIGH_PLATEAU = 407,  // ground kind high plateau
    EDITOR_MODE_RAISE_AREA = 408,    // the fill of a connected area
    // Land.
    EDITOR_MODE_GRASS = 410,  // clears the land back to grass
    EDITOR_MODE_DIRT = 411,
    EDITOR_MODE_SAND = 412,
    EDITOR_MODE_STONY = 413,
    EDITOR_MODE_PEBBLES = 414,   // rough open ground
    EDITOR_MODE_BOULDERS = 415,  // rough ground nobody crosses
    EDITOR_MODE_STONE = 416,     // quarry stone
    EDITOR_MODE_IRON = 417,
    EDITOR_MODE_MARSH = 418,
    EDITOR_MODE_PITCH = 419,  // pitch ground (on marsh)
    // Water.
    EDITOR_MODE_SEA = 420,
    EDITOR_MODE_SHALLOW = 421,
    EDITOR_MODE_RIVER = 422,
    EDITOR_MODE_FORD = 423,
    EDITOR_MODE_RIPPLE = 424,  // the foam mark on open water
    // The eraser (plants, rocks, buildings and persons).
    EDITOR_MODE_ERASE = 430,
    // Rocks: kind k 0..15 (sizes 1 to 4, four looks each).
    EDITOR_MODE_ROCK_FIRST = 440,
    EDITOR_MODE_ROCK_LAST = 455,
    EDITOR_MODE_LAST = 455,
};

// The plant brush: tools 205..209 (the orientation of its plants).
constexpr int32_t EDITOR_PLANT_BRUSH_FIRST = 205;
constexpr int32_t EDITOR_PLANT_BRUSH_LAST = 209;

// The editor's own state beside the world map's brush fields.
struct EditorTools {
    // Persons that one editor troop item places; set to 1 by the editor
    // menus and the build buttons, changed by no tool.
    int32_t editor_unit_count = 0;
    // The brush size kept over a test run.
    int32_t test_run_brush_size = 0;
    // Which keep kinds 60..64 may be placed for a lord on the editor view.
    int32_t keep_kind_options[5] = {};
    // The page of tool buttons the editor panel shows (EDITOR_PANEL_*).
    int32_t panel_page = 1;
    // The brush stroke: the tile last brushed while the button is held, and
    // the frames it has been held on that tile.
    int32_t stroke_tile = -1;
    int32_t stroke_frames = 0;
};

extern EditorTools g_editor_tools;

// Runs a tool (the table of tool ids: brush size up 1 and down 331, pointer
// modes 21 and 22, the pause panel 31, the test run 32, the height brushes'
// water switch 38, the editor menu 152, relight 203, the plant brush's
// orientations 205..209, the next map size 230, a keep for lord 1..8
// 240..247; any other id becomes the pointer mode, owned by lord 1). It
// never queues a command itself.
void editor_tool_action(int32_t tool);

// The main row's test-run buttons below -99: -101 keeps the brush size and
// starts the test run, -102 (map editor only) restores it and returns to
// the editor view; the others do nothing.
void editor_test_run_button(int32_t id);

// Whether a pointer mode is one of the editor pointer's: a brush, a rock,
// a single plant (build codes 40..43, 130..139), the plant brush or a herd
// of animals (220..225).
bool is_editor_pointer_mode(int32_t mode);

// The editor pointer, a per-frame entry of the editor view: the preview of
// the brush under the pointer, and the brush's command while the left
// button is pressed or held over the map (again on each new tile; the height
// brushes again every few frames on the same tile).
void editor_pointer_frame(int32_t user_id);

// Queues the command of an editor pointer mode at a map tile with the
// current brush size: false when the mode has none or the ring refused it.
bool issue_editor_brush(int32_t mode, int32_t x, int32_t y);

// The editor view's widgets (screen 12): the map pointer's per-frame
// entries, the editor pointer, the hint line and the panel.
extern WidgetList g_editor_view_list;

// Panel pages.
enum EditorPanelPage : int32_t {
    EDITOR_PANEL_HEIGHTS = 1,
    EDITOR_PANEL_LAND = 2,
    EDITOR_PANEL_WATER = 3,
    EDITOR_PANEL_PLANTS = 4,
    EDITOR_PANEL_ROCKS = 5,
    EDITOR_PANEL_ANIMALS = 6,
    EDITOR_PANEL_TROOPS = 7,
    EDITOR_PANEL_CASTLE = 8,
    EDITOR_PANEL_PAGES = 8,
};

// One tool button of the panel: its page, the tool id it passes, its
// label and hint (text group 11).
struct EditorToolButton {
    int32_t page;
    int32_t tool;
    int32_t label;
    int32_t hint;
};
// The panel's tool buttons, in the order of their pages; `count` set.
const EditorToolButton* editor_tool_buttons(int32_t& count);

}  // namespace vk
