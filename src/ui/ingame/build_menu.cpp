#include "ui/ingame/build_menu.h"

#include "ui/editor/editor_tools.h"
#include "buildings/build_undo.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "military/selection.h"
#include "military/sync_selection.h"
#include "military/unit_lists.h"
#include "missions/message_queue.h"
#include "missions/scenario.h"
#include "missions/tutorial.h"
#include "net/net_session.h"
#include "platform/core/random_table.h"
#include "platform/display/display.h"
#include "platform/sound/sound_system.h"
#include "platform/text/fonts.h"
#include "platform/video/video_player.h"
#include "ui/ingame/control_panel.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/map_pointer.h"
#include "ui/menu_panels.h"
#include "ui/overlays.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/ingame/unit_page.h"
#include "ui/uc_layout.h"
#include "ui/widgets.h"
#include "world/world_map.h"
#include "world/camera.h"
#include "world/world_view.h"

#include <algorithm>
#include <iterator>

namespace vk {

namespace {

// --- the pages ---

enum ButtonKind { BUILD, SUB_PAGE, BACK, EDITOR_SUB_PAGE };

struct ButtonSpec {
    int32_t layout;  // UC_ entry; 0: placed at (x, y)
    int32_t value;   // build code, or the page it opens
    ButtonKind kind = BUILD;
    int32_t style = 0;  // sprite-button entry; 0: the next of the pool
    int32_t x = 0, y = 0;
};

struct PageSpec {
    int32_t page;
    int32_t return_page;
    int32_t right_click;  // 0: none
    std::initializer_list<ButtonSpec> buttons;
};

constexpr int32_t BACK_STYLE = 110;

const PageSpec PAGES[] = {
    {BUILD_PAGE_NONE, BUILD_PAGE_NONE, 0, {}},
    {BUILD_PAGE_GRANARY_FIRST, BUILD_PAGE_GRANARY_FIRST, 0, {{UC_BLD_GRANARY_KEEPS_ONLY, 80}}},
    {BUILD_PAGE_CASTLE,
     BUILD_PAGE_CASTLE,
     0,
     {{UC_WALL_SINGLE, 25},
      {UC_WALL_CRENAL, 26},
      {UC_WALL_STAIRS, 27},
      {UC_WALL_WOODEN, 46},
      {UC_BLD_ARMOURY, 81},
      {UC_BLD_BARRACKS_STONE, 87},
      {UC_BLD_BARRACKS_WOOD, 86},
      {UC_TOWERS, BUILD_PAGE_TOWERS, SUB_PAGE},
      {UC_GATEHOUSES, BUILD_PAGE_GATEHOUSES, SUB_PAGE},
      {UC_KEEPS, BUILD_PAGE_KEEPS, EDITOR_SUB_PAGE},
      {UC_MILITARY_BUILDINGS, BUILD_PAGE_MILITARY, SUB_PAGE}}},
    {BUILD_PAGE_TOWERS,
     BUILD_PAGE_TOWERS,
     BUILD_PAGE_CASTLE,
     {{UC_TOWER_A, 110},
      {UC_TOWER_B, 111},
      {UC_TOWER_C, 112},
      {UC_TOWER_D, 113},
      {UC_TOWER_E, 114},
      {UC_SUB_TOWERS, BUILD_PAGE_CASTLE, BACK}}},
    {BUILD_PAGE_GATEHOUSES,
     BUILD_PAGE_GATEHOUSES,
     BUILD_PAGE_CASTLE,
     {{UC_GATEDIRC1, BUILD_PAGE_WOODEN_GATE, SUB_PAGE},
      {UC_GATE_SMALL_STONE, BUILD_PAGE_SMALL_GATEHOUSE, SUB_PAGE},
      {UC_GATE_LARGE_STONE, BUILD_PAGE_LARGE_GATEHOUSE, SUB_PAGE},
      {UC_DIG_MOATS, 106},
      {UC_ANTIMOAT, 107},
      {UC_DRAWBRIDGE, 105},
      {UC_BRAZIER, 148},
      {UC_KILLING_PITS, 98},
      {UC_PITCH_DITCH, 99},
      {UC_DOG_CAGE, 312},
      {UC_SUB_GATEHOUSES, BUILD_PAGE_CASTLE, BACK}}},
    {BUILD_PAGE_WOODEN_GATE,
     BUILD_PAGE_GATEHOUSES,
     BUILD_PAGE_GATEHOUSES,
     {{UC_WOODGATE_NORTH, 140}, {UC_WOODGATE_EAST, 141}, {UC_WOODGATE_SOUTH, 142}, {UC_WOODGATE_WEST, 143}}},
    {BUILD_PAGE_SMALL_GATEHOUSE,
     BUILD_PAGE_GATEHOUSES,
     BUILD_PAGE_GATEHOUSES,
     {{0, 144, BUILD, 73, 50, 496}, {0, 145, BUILD, 529, 168, 496}}},
    {BUILD_PAGE_LARGE_GATEHOUSE,
     BUILD_PAGE_GATEHOUSES,
     BUILD_PAGE_GATEHOUSES,
     {{0, 146, BUILD, 76, 50, 492}, {0, 147, BUILD, 528, 168, 492}}},
    {BUILD_PAGE_KEEPS,
     BUILD_PAGE_KEEPS,
     BUILD_PAGE_CASTLE,
     {{UC_KEEPS_A, 60},
      {UC_KEEPS_B, 61},
      {UC_KEEPS_C, 62},
      {UC_KEEPS_D, 63},
      {UC_KEEPS_E, 64},
      {UC_SUB_KEEPS, BUILD_PAGE_CASTLE, BACK}}},
    {BUILD_PAGE_MILITARY,
     BUILD_PAGE_MILITARY,
     BUILD_PAGE_CASTLE,
     {{UC_BLD_STABLES, 65},
      {UC_BLD_ENGINEER, 88},
      {UC_BLD_TUNNELER, 89},
      {UC_BLD_OIL_SMELTER, 180},
      {UC_BLD_MANGONEL, 210},
      {UC_BLD_BALLISTA, 211},
      {UC_SUB_MILITARY, BUILD_PAGE_CASTLE, BACK}}},
    {BUILD_PAGE_DECORATIONS,
     BUILD_PAGE_DECORATIONS,
     BUILD_PAGE_TOWN,
     {{UC_FLAG_3, 120},
      {UC_FLAG_1, 122},
      {UC_FLAG_2, 123},
      {UC_BANNER, 121},
      {UC_BLD_MAYPOLE, 175},
      {UC_BLD_GARDEN_1, 160},
      {UC_BLD_GARDEN_7, 166},
      {UC_BLD_GARDEN_10, 169},
      {UC_STATUE, 313},
      {UC_SHRINE, 318},
      {UC_DANCING_BEAR, 324},
      {UC_POND, 325},
      {UC_POND_LARGE, 327},
      {UC_SUB_DECORATION, BUILD_PAGE_TOWN, BACK}}},
    {BUILD_PAGE_INDUSTRY,
     BUILD_PAGE_INDUSTRY,
     0,
     {{UC_BLD_TRADEPOST, 77},
      {UC_BLD_WOODCUTTER, 51},
      {UC_BLD_STOCKPILE, 52},
      {UC_BLD_QUARRY, 56},
      {UC_BLD_OX_TETHER, 55},
      {UC_BLD_IRONMINE, 90},
      {UC_BLD_PITCH_DUGOUT, 91}}},
    {BUILD_PAGE_TOWN,
     BUILD_PAGE_TOWN,
     0,
     {{UC_PUNISHMENTS, BUILD_PAGE_PUNISHMENTS, SUB_PAGE},
      {UC_CASTLE_DECORATIONS, BUILD_PAGE_DECORATIONS, SUB_PAGE},
      {UC_BLD_HOVEL, 54},
      {UC_BLD_HEALER, 93},
      {UC_BLD_CHURCH_1, 95},
      {UC_BLD_CHURCH_2, 96},
      {UC_BLD_CHURCH_3, 97},
      {UC_BLD_WELL, 330}}},
    {BUILD_PAGE_PUNISHMENTS,
     BUILD_PAGE_PUNISHMENTS,
     BUILD_PAGE_TOWN,
     {{UC_BLD_STOCKS, 177},
      {UC_BLD_GALLOWS, 176},
      {UC_CESS_PIT, 301},
      {UC_BURNING_STAKE, 305},
      {UC_GIBBET, 306},
      {UC_DUNGEON, 307},
      {UC_RACK_STRETCHING, 308},
      {UC_CHOPPING_BLOCK, 310},
      {UC_BLD_DUNKINGSTOOL, 311},
      {UC_HEADS_ON_SPIKES, 129},
      {UC_SUB_PUNISHMENTS, BUILD_PAGE_TOWN, BACK}}},
    {BUILD_PAGE_FARMS,
     BUILD_PAGE_FARMS,
     0,
     {{UC_BLD_FARM_HUNTER, 78},
      {UC_BLD_FARM_WHEAT, 70},
      {UC_BLD_FARM_APPLE, 72},
      {UC_BLD_FARM_HOPS, 71},
      {UC_BLD_FARM_COWS, 73}}},
    {BUILD_PAGE_FOOD,
     BUILD_PAGE_FOOD,
     0,
     {{UC_BLD_GRANARY, 80}, {UC_BLD_MILL, 74}, {UC_BLD_BAKER, 75}, {UC_BLD_BREWER, 76}, {UC_BLD_INN, 92}}},
    {BUILD_PAGE_WEAPONS,
     BUILD_PAGE_WEAPONS,
     0,
     {{UC_BLD_BLACKSMITH, 83},
      {UC_BLD_ARMOURER, 84},
      {UC_BLD_TANNER, 85},
      {UC_BLD_FLETCHER, 50},
      {UC_BLD_POLETURNER, 82}}},
    {BUILD_PAGE_EDITOR_UNITS,
     BUILD_PAGE_EDITOR_UNITS,
     0,
     {{UC_PLP_ARCHERS, 270, BUILD, 480},
      {UC_PLP_SPEARMEN, 271, BUILD, 481},
      {UC_PLP_PIKEMEN, 272, BUILD, 482},
      {UC_PLP_MACEMEN, 273, BUILD, 483},
      {UC_PLP_XBOWMEN, 274, BUILD, 484},
      {UC_PLP_SWORDSMEN, 275, BUILD, 485},
      {UC_PLP_KNIGHTS, 276, BUILD, 486},
      {UC_PLP_LADDERMEN, 277, BUILD, 487},
      {UC_PLP_ENGINEERS, 278, BUILD, 488},
      {UC_PLP_ENGINEERS_POTS, 279, BUILD, 489},
      {UC_PLP_MONKS, 280, BUILD, 490},
      {UC_PLP_CATAPULTS, 281, BUILD, 491},
      {UC_PLP_TREBUCHETS, 282, BUILD, 492},
      {UC_PLP_BATTERING_RAM, 283, BUILD, 493},
      {UC_PLP_SIEGE_TOWERS, 284, BUILD, 494},
      {UC_PLP_PORTABLE_SHIELDS, 285, BUILD, 495},
      {UC_PLP_TUNNELERS, 286, BUILD, 496}}},
    {BUILD_PAGE_EDITOR_RUINS,
     BUILD_PAGE_EDITOR_RUINS,
     0,
     {{UC_BLD_RUINS1, 248, BUILD, 500},
      {UC_BLD_RUINS2, 249, BUILD, 501},
      {UC_BLD_RUINS3, 250, BUILD, 502},
      {UC_BLD_RUINS4, 251, BUILD, 503},
      {UC_BLD_RUINS5, 252, BUILD, 504},
      {UC_BLD_RUINS6, 253, BUILD, 505},
      {UC_BLD_RUINS7, 254, BUILD, 506},
      {UC_BLD_RUINS8, 255, BUILD, 507},
      {UC_BLD_RUINS9, 256, BUILD, 508},
      {UC_BLD_RUINS10, 257, BUILD, 509},
      {UC_BLD_RUINS11, 258, BUILD, 510},
      {UC_BLD_RUINS12, 259, BUILD, 511},
      {UC_BLD_RUINS13, 260, BUILD, 512}}},
};

// The pictures of the build buttons whose entry the table above does not
// give: entries of the build-button collection, in this order. Each
// building (or sub-page) takes the first entry none of whose frames (at rest
// and hovered) another button's picture already holds, so that no two
// buttons share a frame and each frame shows the one thing its buttons
// place; a building on two pages keeps one entry.
constexpr int32_t BUTTON_STYLE_RUNS[][2] = {{9, 48}, {50, 56}, {60, 77}, {79, 89}, {170, 192}, {400, 416}, {1, 7}};

class StylePool {
public:
    // The frames of an entry given by the table: nobody else takes them.
    void hold(int32_t style) { claim(style); }

    // The entry of a button keyed by its build code (or its sub-page, as a
    // negative key); 0 when the runs are used up.
    int32_t style_for(int32_t key) {
        for (int32_t i = 0; i < keys_; ++i)
            if (key_[i] == key) return style_[i];
        for (const auto& run : BUTTON_STYLE_RUNS)
            for (int32_t st = run[0]; st <= run[1]; ++st) {
                if (!free(st)) continue;
                claim(st);
                if (keys_ < KEYS) {
                    key_[keys_] = key;
                    style_[keys_++] = st;
                }
                return st;
            }
        return 0;
    }

private:
    static constexpr int32_t FRAMES = 260, KEYS = 160;
    int32_t frames_[FRAMES][2] = {};  // (collection, frame) held
    int32_t count_ = 0;
    int32_t key_[KEYS] = {}, style_[KEYS] = {};
    int32_t keys_ = 0;

    // The frames an entry shows: its frame at rest and its hovered one.
    static int32_t frames_of(int32_t style, int32_t out[2]) {
        const SpriteButtonEntry* e = sprite_button_entry(style);
        if (e == nullptr) return 0;
        out[0] = e->base_frame;
        if (e->hover_offset == 0) return 1;
        out[1] = e->base_frame + e->hover_offset;
        return 2;
    }
    bool held(int32_t collection, int32_t frame) const {
        for (int32_t i = 0; i < count_; ++i)
            if (frames_[i][0] == collection && frames_[i][1] == frame) return true;
        return false;
    }
    bool free(int32_t style) const {
        const SpriteButtonEntry* e = sprite_button_entry(style);
        int32_t f[2];
        const int32_t n = frames_of(style, f);
        if (n == 0) return false;
        for (int32_t k = 0; k < n; ++k)
            if (held(e->collection, f[k])) return false;
        return true;
    }
    void claim(int32_t style) {
        const SpriteButtonEntry* e = sprite_button_entry(style);
        int32_t f[2];
        const int32_t n = frames_of(style, f);
        for (int32_t k = 0; k < n && count_ < FRAMES; ++k) {
            if (held(e->collection, f[k])) continue;
            frames_[count_][0] = e->collection;
            frames_[count_++][1] = f[k];
        }
    }
};

// Build buttons whose layout entry has no position of its own stand in a
// row across the build area.
constexpr int32_t ROW_X = 30, ROW_STEP = 37, ROW_Y = 500, ROW_Y2 = 540, ROW_PER_LINE = 13;
constexpr int32_t BUILD_AREA_X = 17, BUILD_AREA_Y = 475, BUILD_AREA_W = 500, BUILD_AREA_H = 102;

struct MainRowSpec {
    int32_t id, x, y, style, tooltip, sound;
    bool top_layer = false;
};

const MainRowSpec MAIN_ROW[] = {
    {10, 22, 565, 161, 1, 2},    {20, 58, 565, 160, 2, 3},       {40, 94, 565, 162, 127, 5},
    {30, 130, 565, 163, 3, 4},   {28, 166, 565, 165, 216, 7},    {25, 203, 565, 169, 215, 6},
    {26, 240, 565, 158, 234, 6}, {27, 277, 565, 159, 235, 7},    {-1, 513, 472, 164, 128, 1},
    {-6, 513, 472, 164, 144, 1}, {-5, 513, 510, 197, 318, 1},    {-3, 513, 542, 167, 147, 1},
    {-2, 513, 568, 166, 198, 1}, {71, 686, 503, 49, 4, 0, true}, {-4, 706, 456, 342, 0, 0},
    {-10, 719, 462, 440, 0, 0},  {-11, 757, 462, 441, 0, 0},     {-12, 719, 495, 442, 0, 0},
    {-13, 757, 495, 443, 0, 0},  {-14, 719, 528, 444, 0, 0},     {-15, 757, 528, 445, 0, 0},
    {-16, 719, 561, 446, 0, 0},  {-17, 757, 561, 447, 0, 0},     {-100, 706, 410, 345, 0, 0},
    {-102, 752, 410, 348, 0, 0},
};

const LordRecord* local_lord_record() {
    const int32_t n = g_net_session.local_slot;
    return n >= 1 && n < LORD_RECORDS ? &g_lord_records[n] : nullptr;
}

bool editor_mode() {
    const int32_t m = g_game_facts.game_mode;
    return m == GAME_MODE_MAP_EDITOR || m == GAME_MODE_SCENARIO_EDITOR;
}

// The guard of the build actions: nothing while a resynchronisation or a
// networked save is pending, while paused, or while the local lord is out.
bool local_lord_may_act() {
    const NetSession& n = g_net_session;
    if (n.sync_state != 0 || n.wait_state != 0 || game_paused > 0) return false;
    const LordRecord* l = local_lord_record();
    return l != nullptr && l->outcome == 0;
}

bool is_key_building_code(int32_t code) {
    switch (code) {
        case 52:
        case 77:
        case 80:
        case 81:
        case 86:
        case 87:
        case 88:
        case 89: return true;
        default: return false;
    }
}

int32_t key_kind_of_code(int32_t code) {
    switch (code) {
        case 52: return 1;
        case 80: return 2;
        case 81: return 3;
        case 86:
        case 87: return 5;
        case 77: return 7;
        case 88: return 9;
        case 89: return 10;
        default: return 0;
    }
}

// Drops the selection and the pointer mode before a page or report opens.
void drop_selection() {
    g_world_map.pointer_mode = 0;
    deselect_all_chimps();
    send_clear_sync_selection();
}

// A choice page (a gate's direction page) whose building was chosen there:
// the panel went back to its return page, the one shown, and the building
// is still on the pointer.
bool reopens_choice_page(int32_t page, int32_t shown, int32_t code) {
    if (code == 0) return false;
    for (const PageSpec& p : PAGES) {
        if (p.page != page || p.return_page == page || p.return_page != shown) continue;
        for (const ButtonSpec& b : p.buttons)
            if (b.kind == BUILD && b.value == code) return true;
    }
    return false;
}

void page_sound(int32_t page) {
    if (const int32_t effect = page_sound_effect(page); effect != 0) play_effect(effect);
}

void request_page(int32_t page) {
    ScreenState& s = g_screen_state;
    g_game_facts.game_page = page;
    set_screen(SCREEN_GAME, 0);
    s.panel_redraw = 1;
    g_display.present_request = 1;
}

Widget make(int32_t kind, int32_t x, int32_t y, int32_t w, int32_t h, WidgetCallback on_input, int32_t user_id,
            WidgetCallback on_draw, int32_t style, int32_t param) {
    Widget r;
    r.kind = kind;
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    r.on_input = on_input;
    r.user_id = user_id;
    r.on_draw = on_draw;
    r.style = style;
    r.param = param;
    return r;
}

}  // namespace

void centre_on_key_building(int32_t lord, int32_t kind) {
    LordsState& lords = g_lords_state;
    lords.validate_key_building(lord, kind);
    const LordRecord* l = lords.lord(lord);
    if (l == nullptr || kind < 0 || kind >= KEY_BUILDING_KINDS) return;
    const KeyBuilding& k = l->key_buildings[kind];
    const Structure* b = g_structure_table.used(k.slot);
    if (k.slot == 0 || b == nullptr || k.slot >= VIEW_BUILDING_SLOTS) return;
    // Wholly on screen when every tile of its footprint was drawn last frame.
    const int32_t size = b->footprint_size;
    if (g_world_view.visible_tiles[k.slot] < size * size) world_view_centre_on_xy(k.x + 1, k.y + 1);
}

int32_t page_sound_effect(int32_t page) {
    switch (page) {
        case 10: return 123;
        case 20: return 124;
        case 30: return 125;
        case 40: return 126;
        case 25: return 127;
        case 28: return 128;
        default: return 0;
    }
}

void build_button_action(int32_t code) {
    ScreenState& s = g_screen_state;
    WorldMap& m = g_world_map;
    if (!local_lord_may_act()) return;
    const int32_t type = build_code_to_structure_type(code);
    if (g_game_facts.game_mode == GAME_MODE_TUTORIAL) {
        if (tutorial_allows(TUTORIAL_GATE_CHOOSE, type) == 0) {
            tutorial_mark_event();
            return;
        }
        tutorial_note_action(TUTORIAL_ACTION_BUILDING_CHOSEN, type);
    }
    // A choice made on the panel ends whatever a press on the map had begun:
    // a wall line or a demolition left armed when the button came up off the
    // map no longer runs on into the new tool.
    MapPointer& mp = g_map_pointer;
    mp.wall_dragging = 0;
    mp.demolish_pending = 0;
    const int32_t lord = g_net_session.local_slot;
    LordsState& lords = g_lords_state;
    switch (code) {
        case 25:
        case 26:
        case 27:
        case 46: {
            const bool stone = code != 46;
            if (lords.wall_segments_affordable(lord, stone ? GOOD_STONE : GOOD_WOOD) == 0) {
                g_text_system.play_cannot_advice(1, stone ? 6 : 5);
                m.pointer_mode = 0;
                return;
            }
            break;
        }
        case 33: set_screen(SCREEN_EDITOR_VIEW, 0); return;
        case 34:   // patrol, tunnels, siege engines, stances and the engine menu
        case 66:   // act on a selection of troops: with none of the kind selected
        case 190:  // the click falls through
        case 191:
        case 192:
        case 193:
        case 194:
        case 287:
        case 288:
        case 289:
        case 291:
        case 292: {
            bool consumed = true;
            const bool done = unit_page_build_action(code, consumed);
            if (!consumed) current_control.consumed = 0;
            if (done || !consumed) return;
            // The tunnel and engine sites are placed as buildings, on the
            // page shown.
            m.pointer_mode = code;
            play_effect(135);
            return;
        }
        case 39: m.demolish_target = 0; break;
        case 106:
        case 107:
            if (editor_mode()) code = code == 106 ? 45 : 44;
            break;
        case 129:
            // The variant of the heads on spikes is a local choice carried by
            // the placement: it draws from the presentation's generator, never
            // from the simulation's table.
            m.placement_variant = g_presentation_random.below(7);
            break;
        case 140:
        case 141:
        case 142:
        case 143: code = 140 + ((code - 140 + m.rotation / 2) & 3); break;
        case 144:
        case 145: code = 144 + ((code + m.rotation / 2) & 1); break;
        case 146:
        case 147: code = 146 + ((code + m.rotation / 2) & 1); break;
        default: break;
    }
    if (is_key_building_code(code)) centre_on_key_building(lord, key_kind_of_code(code));
    if (type > 0) lords.can_afford_building(code, lord, AFFORD_REPORT);
    m.pointer_mode = code;
    g_editor_tools.editor_unit_count = 1;
    play_effect(135);
    const int32_t shown = s.sub_screen;
    if (s.screen == SCREEN_GAME && shown != BUILD_PAGE_NONE && s.build_return_page != 0 && s.build_return_page != shown)
        request_page(s.build_return_page);
}

void panel_button_action(int32_t id) {
    ScreenState& s = g_screen_state;
    const int32_t m = g_game_facts.game_mode;
    const bool recruit_page = s.screen == SCREEN_GAME_INFO && s.sub_screen == 1;
    if (id == PANEL_BUTTON_OPTIONS || id == PANEL_BUTTON_EDITOR_MENU) {
        if (m == GAME_MODE_MAP_EDITOR || m == GAME_MODE_SCENARIO_EDITOR) {
            open_popup(g_popup_main, POPUP_NONE, 0);
            open_popup(g_popup_slider, POPUP_NONE, 0);
            set_screen(m == GAME_MODE_MAP_EDITOR ? SCREEN_EDITOR_MENU : SCREEN_EDITOR_LOAD, 0);
        } else if (!recruit_page && g_menu_panel_stack.open_panel == 0) {
            push_menu_panel(POPUP_GAME_MENU);
        }
        return;
    }
    if (id == PANEL_BUTTON_UNDO || id == PANEL_BUTTON_DEMOLISH) {
        if (recruit_page || !local_lord_may_act()) return;
        if (id == PANEL_BUTTON_UNDO) perform_undo();
        else build_button_action(BUILD_CODE_DEMOLISH);
        return;
    }
    if (id == PANEL_BUTTON_BRIEFING) {
        s.briefing_from_game = 1;
        message_queue_clear();
        stop_stream(STREAM_SPEECH);
        stop_stream(STREAM_SPEECH_SECOND);
        video_close(0);
        g_game_view.message_video_on = 0;
        set_screen(SCREEN_BRIEFING, 0);
        open_popup(g_popup_main, POPUP_NONE, 0);
        open_popup(g_popup_slider, POPUP_NONE, 0);
        return;
    }
    if (id == PANEL_BUTTON_EDITOR_MARK) {
        current_control.consumed = 0;
        return;
    }
    if (id <= -10 && id >= -17) {
        if (m != GAME_MODE_MAP_EDITOR) return;
        // The editor plays the test map as lord n, the only player.
        NetSession& net = g_net_session;
        const int32_t n = -9 - id;
        for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) net.slot_dpid[k] = -1;
        net.slot_dpid[n] = 1;
        net.local_slot = n;
        return;
    }
    if (id < -99) {
        editor_test_run_button(id);
        return;
    }
    if (id >= 71 && id <= 79) {
        if (g_net_session.sync_state != 0 || game_paused > 0) return;
        if (editor_mode()) {
            current_control.consumed = 0;
            return;
        }
        // A lord with no economy of its own has only his army to report on.
        const int32_t page = !overlay_visible(OVERLAY_WARNING) && local_lord_without_economy() ? PAGE_REPORT_ARMY : id;
        drop_selection();
        s.info_page = page;
        set_screen(SCREEN_GAME_INFO, 0);
        s.panel_redraw = 1;
        g_display.present_request = 1;
        g_panel_selection.building = g_panel_selection.chimp = 0;
        if (m == GAME_MODE_TUTORIAL) tutorial_note_action(TUTORIAL_ACTION_PANEL_BUTTON, 1);
        return;
    }
    if (s.screen == SCREEN_GAME && s.sub_screen == id) return;
    // The page the building on the pointer was chosen on (a gate's
    // direction page, opened again from the gatehouses page after a
    // refused placement) keeps it chosen: its preview follows the pointer
    // as before. Any other page drops it.
    const int32_t chosen = g_world_map.pointer_mode;
    const bool keep = s.screen == SCREEN_GAME && reopens_choice_page(id, s.sub_screen, chosen);
    drop_selection();
    if (keep) g_world_map.pointer_mode = chosen;
    request_page(id);
    page_sound(id);
}

void set_build_return_page(int32_t page) { g_screen_state.build_return_page = page; }

// Asked once: a request made again every frame would start its delay anew
// each time, and the page (with the calendar, held while it shows) would
// never change.
void leave_granary_page(int32_t) {
    const ScreenState& s = g_screen_state;
    // A page already asked for (this one's own request, or the player's
    // click on the main row) is waiting for its delay: asking again every
    // frame would restart the delay for ever.
    if (s.request_delay != -1) return;
    if (s.screen == SCREEN_GAME && s.sub_screen == BUILD_PAGE_GRANARY_FIRST &&
        start_placement_state(g_net_session.local_slot) == 1)
        request_page(BUILD_PAGE_CASTLE);
}

void build_area_right_click(int32_t page) {
    if (page > 0) panel_button_action(page);
}

bool main_row_on_page_panel(int32_t id) { return id == 71 || id == -4 || id <= -10; }

int32_t append_main_row(Widget* out, int32_t room, bool page_panel) {
    int32_t n = 0;
    if (room < 1) return 0;
    out[n++] = make(WIDGET_GROUP_HEADER, 0, 0, 0, 0, panel_button_action, 0, draw_main_row_button, 0, 0);
    for (const MainRowSpec& b : MAIN_ROW) {
        if (n >= room) break;
        if (page_panel && !main_row_on_page_panel(b.id)) continue;
        const int32_t kind = WIDGET_BUTTON | WIDGET_GROUP_MEMBER | (b.top_layer ? WIDGET_TOP_LAYER : 0);
        Widget w = make(kind, b.x, b.y, 30, 30, nullptr, b.id, nullptr, WIDGET_STYLE_SPRITE, b.style);
        w.tooltip = b.tooltip | (b.sound << 16);
        out[n++] = w;
    }
    return n;
}

int32_t append_build_pages(Widget* out, int32_t room) {
    int32_t n = 0;
    auto put = [&](const Widget& w) {
        if (n < room) out[n++] = w;
    };
    StylePool pool;
    pool.hold(BACK_STYLE);
    for (const PageSpec& p : PAGES)
        for (const ButtonSpec& b : p.buttons)
            if (b.style != 0) pool.hold(b.style);
    for (const PageSpec& p : PAGES) {
        Widget block;
        block.kind = WIDGET_PAGE;
        block.user_id = p.page;
        put(block);
        put(make(WIDGET_FRAME, 0, 0, 0, 0, set_build_return_page, p.return_page, nullptr, 0, 0));
        if (p.page == BUILD_PAGE_GRANARY_FIRST)
            put(make(WIDGET_FRAME, 0, 0, 0, 0, leave_granary_page, 0, nullptr, 0, 0));
        int32_t slot = 0;
        for (const ButtonSpec& b : p.buttons) {
            int32_t x = b.x, y = b.y, lx = 0, ly = 0, disabled = 0;
            if (b.layout != 0) find_uc_entry(UC_LAYOUT_TABLE, b.layout, lx, ly, disabled, 0);
            const bool from_layout = b.layout != 0 && (lx != 0 || ly != 0);
            if (b.layout != 0 && !from_layout) {
                x = ROW_X + (slot % ROW_PER_LINE) * ROW_STEP;
                y = slot < ROW_PER_LINE ? ROW_Y : ROW_Y2;
                ++slot;
            }
            int32_t style = b.style;
            WidgetCallback action = build_button_action, draw = nullptr;
            int32_t user = b.value;
            switch (b.kind) {
                case BUILD:
                    if (style == 0) style = pool.style_for(b.value);
                    draw = draw_build_button;
                    break;
                case SUB_PAGE:
                    if (style == 0) style = pool.style_for(-b.value);
                    action = panel_button_action;
                    draw = draw_sub_page_button;
                    break;
                case EDITOR_SUB_PAGE:
                    if (style == 0) style = pool.style_for(-b.value);
                    action = panel_button_action;
                    draw = draw_editor_only_button;
                    break;
                case BACK:
                    style = BACK_STYLE;
                    action = panel_button_action;
                    draw = p.page == BUILD_PAGE_KEEPS ? draw_editor_only_button : draw_sprite_button_widget;
                    break;
            }
            Widget w = make(WIDGET_BUTTON, from_layout ? WIDGET_FROM_LAYOUT : x, from_layout ? b.layout : y, 30, 30,
                            action, user, draw, WIDGET_STYLE_SPRITE, style);
            // A build button's tooltip is its building-cost row, found by its
            // build code; a back button names the page it leads back to (the
            // castle's row 129, the town's 131).
            int32_t tooltip = 0;
            if (b.kind == BACK) tooltip = b.value == BUILD_PAGE_TOWN ? 131 : 129;
            else if (b.kind == BUILD) tooltip = tooltip_of_build_code(b.value);
            w.tooltip = tooltip | (1 << 16);
            put(w);
        }
        if (p.right_click != 0)
            put(make(WIDGET_RIGHT_BUTTON, BUILD_AREA_X, BUILD_AREA_Y, BUILD_AREA_W, BUILD_AREA_H,
                     build_area_right_click, p.right_click, nullptr, 0, 0));
    }
    return n;
}

int32_t build_page_codes(int32_t page, int32_t* codes, int32_t room) {
    int32_t n = 0;
    for (const PageSpec& p : PAGES) {
        if (p.page != page) continue;
        for (const ButtonSpec& b : p.buttons)
            if (b.kind == BUILD && n < room) codes[n++] = b.value;
    }
    return n;
}

}  // namespace vk
