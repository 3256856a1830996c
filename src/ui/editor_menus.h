// The map editor's menus: the new map's size (screen 31) and scenario type
// (37), the editor menu shown between spells of editing (17: edit the map,
// the scenario editor, the map's description, saving it), the castle
// builder (47: a castle on a fixed landscape saved as a siege map), the
// editor's pause panel (1) and the map options popup (31: single or
// multiplayer, the scenario type). The edited map's header fields live here
// and go into the saved map's header when it is saved.
#pragma once

#include <cstdint>

namespace vk {

// The edited or played map is a multiplayer map (1) or a single-player map (0).
extern int32_t map_multiplayer;
// The edited multiplayer map is a King of the Hill map (its header's
// computer-lord flag: one lord, the hill's, is played by the computer).
extern int32_t map_king_of_hill;
// The editor is running a test of its map as a game (game mode 0).
extern int32_t editor_test_run;
// Side of the map being made: 100, 160, 200, 300 or 400 (0 counts as 400).
extern int32_t map_size;
// A map exists to edit (its size and, for single-player maps, its type are
// chosen, or a map was loaded).
extern int32_t map_ready;
// The map has unsaved changes (Back then asks first).
extern int32_t map_modified;
// The edited map has a name (the save list's name field holds it).
extern int32_t map_named;
// The local lord owns a keep (the castle builder saves only then).
extern int32_t castle_has_keep;
// How the map is saved: 0 editable, 1 playable, 2 mission.
extern int32_t map_save_kind;
// Lords that own a keep on a multiplayer map.
extern int32_t map_player_count;
// Scroll state of the description box.
extern int32_t description_text_height;
extern int32_t description_scroll_offset;

// Buttons of the editor menus (their labels are text group 11, item = id).
enum EditorMenuButton : int32_t {
    EDITOR_MENU_LOAD = 2,
    EDITOR_MENU_SAVE = 3,
    EDITOR_MENU_NEW = 4,
    EDITOR_MENU_BACK = 5,
    EDITOR_MENU_EDIT_MAP = 6,
    EDITOR_MENU_DESCRIPTION = 9,
    EDITOR_MENU_OPTIONS = 10,
    EDITOR_MENU_SCENARIO = 25,
    EDITOR_MENU_SIEGE = 28,
    EDITOR_MENU_INVASION = 29,
    EDITOR_MENU_ECONOMIC = 30,
    EDITOR_MENU_FREE_BUILD = 33,
    EDITOR_MENU_SAVE_EDITABLE = 35,
    EDITOR_MENU_SAVE_PLAYABLE = 36,
};

// The actions of the screens' buttons (user ids as above; on screen 31
// the sizes 1..4 and Back 5).
void new_map_size_action(int32_t id);
void scenario_type_action(int32_t id);
void editor_menu_action(int32_t id);
void editor_load_action(int32_t id);
void editor_pause_action(int32_t id);
// The map options popup's buttons: 10 single, 11 multiplayer, 3..6 the
// scenario types 0..3, 17 close.
void map_options_action(int32_t id);

// The description box's scroll bar (slider sub-commands of the widgets):
// the scroll within 0 .. the wrapped height - 231, wheel steps of 14, a
// page of 252.
void map_description_scroll(int32_t user_id, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value);
// The description box's drawing (the box widget's draw callback).
void draw_map_description_box(int32_t user_id);

// A single-player map where the lord builds (not a siege) whose starting
// goods hold no wood, stone, iron, pitch or gold: its lord could build
// nothing. The editor's save list says so before the map is saved
// (nothing_to_build_notice); a multiplayer map takes its goods from the game
// setup.
bool map_gives_nothing_to_build();
// What the save list says of such a map. When its lord (lord 1) has his
// keep but no granary, the game holds him at the start on the granary's
// page, where his troops take no orders, until he has placed one, which
// costs wood: the notice says so and how to give him one (the editor's
// Castle page, or the Scenario Editor's Starting goods). Otherwise it says
// that he could build nothing.
const char* nothing_to_build_notice();
constexpr const char NOTHING_TO_BUILD_NOTICE[] =
    "Its lord starts with no wood, stone or gold: he could build nothing. Set them in the Scenario Editor's "
    "Starting goods.";
constexpr const char NO_GRANARY_NOTICE[] =
    "No wood for the lord's granary: until it stands his troops take no orders. Place a Granary (Castle) or wood "
    "in Starting goods.";

// The edited map's header fields into the running game's header, which the
// next save writes: player kind, scenario type, save kind, bought army.
void store_map_header();
// And back from a loaded map's header.
void take_map_header();

// Registers screens 1, 17, 31, 37 and 47; attaches popup 31's content.
void register_editor_menu_screens();
void register_map_options_popup();

struct WidgetList;
extern WidgetList g_editor_menu_list, g_new_map_size_list, g_scenario_type_list, g_editor_load_list,
    g_editor_pause_list;

}  // namespace vk
