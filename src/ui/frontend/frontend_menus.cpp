#include "ui/frontend/frontend_menus.h"

#include "buildings/lords.h"
#include "buildings/goods_ids.h"
#include "world/camera.h"
#include "world/tile_searcher.h"
#include "world/minimap.h"
#include "military/tribes.h"
#include "military/selection.h"
#include "military/siege_ai.h"
#include "military/sync_selection.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "missions/scores.h"
#include "net/net_session.h"
#include "ui/popup_ids.h"
#include "platform/display/display.h"
#include "platform/files/file_paths.h"
#include "platform/gfx/shapes.h"
#include "platform/host_interface.h"
#include "platform/input/text_fields.h"
#include "net/state_list.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/editor_menus.h"
#include "ui/file_lists.h"
#include "ui/hint_line.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/ingame/game_views.h"
#include "ui/menu_panels.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/tutorial_box.h"
#include "ui/ui_draw_target.h"
#include "ui/widgets.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

int32_t lord_colours[9] = {0, 1, 3, 4, 2, 6, 5, 7, 8};
FrontendMenus g_frontend_menus;

int32_t new_map_kind = NEW_MAP_LANDSCAPE;

void new_map_reset() {
    SpriteStore& store = g_sprite_store;
    store.bottom_slot_count = 0;
    store.load_image_to_pool("frontend_builder2.tgx");
    g_lords_state.clear_lord_records();
    g_lords_state.clear_entry_tables();
    // The siege planner of a game played before has no place in an empty
    // map: its forces would be saved with the map and brought into every
    // game started from it.
    siege_ai_clear();
    WorldMap& map = g_world_map;
    const int32_t size = map.playable_size;
    map.reset_world_for_new_map();
    map.set_playable_size(size);
    // Every tile's steps and regions, and the light, made anew; the minimap
    // of the whole map.
    map.mark_all_tiles_dirty();
    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.regions_stale = 1;
    map.request_relight();
    minimap_rebuild_terrain_band(0, 100);
    minimap_rebuild_feature_band(0, 100);
    world_view_clamp();
    // The new map's header starts clean: nothing of the game played before
    // it (a multiplayer map's options and settings, a scenario's name and
    // kind) is saved with it, and its description is its own text, empty.
    g_save_file_reader.game = SaveHeaderValues{};
    // A game saved earlier in the run names no map: the map is untitled
    // until it is saved itself.
    map_saved = 0;
    scenario_new();
    clear_spawn_points();
    for (int16_t& f : g_scenario.feature_switches) f = 1;
    for (int16_t& p : g_scenario.panel_options) p = 1;
    army_purchase_map = 0;
}

void reset_lord_colours() {
    for (int32_t i = 0; i < 9; ++i) lord_colours[i] = LORD_COLOURS_DEFAULT[i];
}

void draw_frontend_picture(int32_t slot) {
    Display& d = g_display;
    int32_t w = 0, h = 0;
    if (slot >= 0 && pooled_image_size(slot, w, h)) {
        const int32_t left = (d.width - w) / 2, top = (d.height - h) / 2;
        const uint16_t black = d.ui_colours[COLOUR_BLACK];
        // The margins around the picture (none at 800 x 600).
        if (top > 0) fill_rect(0, 0, d.width - 1, top - 1, black);
        if (top + h < d.height) fill_rect(0, top + h, d.width - 1, d.height - 1, black);
        if (left > 0) fill_rect(0, top, left - 1, top + h - 1, black);
        if (left + w < d.width) fill_rect(left + w, top, d.width - 1, top + h - 1, black);
        g_sprite_store.set_pool_clip_full();
        draw_pooled_image_clipped(slot, left, top);
    } else {
        fill_rect(0, 0, d.width - 1, d.height - 1, d.ui_colours[COLOUR_BLACK]);
    }
    g_ui_root.active_list->origin_x = d.game_origin_x;
    g_ui_root.active_list->origin_y = d.game_origin_y;
    d.layout_x = d.game_origin_x;
    d.layout_y = d.game_origin_y;
}

int32_t menu_idle_frame(uint32_t now, uint32_t start) {
    const int32_t k = static_cast<int32_t>(((now - start) / 100) % 64);
    return k >= 16 ? 0 : k;
}

namespace {

uint32_t now_ms() { return host() ? host()->millis() : 0; }

// One menu button: its place in the 800 x 600 layout and its entry of the
// sprite-button table. A large button has 16 idle frames from its base frame
// and its hovered look at base + 16; a small one its hovered look at base + 1.
struct MenuButton {
    int32_t user_id;
    int32_t x, y;
    int32_t entry;  // SpriteButtonTable entry
    bool large;
    const char* fallback;  // label of the plain box drawn when the art is missing
};

constexpr MenuButton MAIN_BUTTONS[] = {
    {1, 74, 128, 350, true, "Combat"},         {2, 233, 127, 351, true, "Economics"},
    {3, 391, 127, 352, true, "Map Editor"},    {4, 551, 127, 353, true, "Load Game"},
    {5, 10, 430, 354, false, "Quit"},          {6, 595, 443, 359, false, "Tutorial"},
    {7, 322, 509, 420, false, "Credits"},      {10, -18, 265, 538, false, "Custom Scenarios"},
    {11, 550, 265, 539, false, "Multiplayer"},
};
constexpr MenuButton COMBAT_BUTTONS[] = {
    {1, 74, 128, 355, true, "Campaign"},     {2, 233, 127, 356, true, "Siege"}, {3, 391, 127, 357, true, "Invasion"},
    {4, 551, 127, 358, true, "Multiplayer"}, {5, 10, 430, 368, false, "Back"},
};
constexpr MenuButton ECONOMICS_BUTTONS[] = {
    {1, 155, 128, 360, true, "Campaign"},
    {2, 314, 128, 361, true, "Scenario"},
    {3, 472, 128, 362, true, "Free Build"},
    {5, 10, 430, 369, false, "Back"},
};
constexpr MenuButton BUILDER_BUTTONS[] = {
    {1, 74, 128, 364, true, "Load Map"},      {2, 233, 127, 365, true, "New Landscape"},
    {3, 391, 127, 366, true, "Edit Mission"}, {4, 551, 127, 367, true, "New Scenario"},
    {5, 10, 430, 349, false, "Back"},
};

struct MenuSpec {
    int32_t screen;
    const char* picture;
    const char* picture_dimmed;
    const MenuButton* buttons;
    int32_t count;
};

constexpr MenuSpec MENUS[] = {
    {SCREEN_MAIN_MENU, "frontend_main.tgx", "frontend_main2.tgx", MAIN_BUTTONS, 9},
    {SCREEN_COMBAT_MENU, "frontend_combat.tgx", "frontend_combat2.tgx", COMBAT_BUTTONS, 5},
    {SCREEN_ECONOMICS_MENU, "frontend_economics.tgx", "frontend_economics2.tgx", ECONOMICS_BUTTONS, 4},
    {SCREEN_BUILDER_MENU, "frontend_builder.tgx", "frontend_builder2.tgx", BUILDER_BUTTONS, 5},
};

const MenuSpec* menu_of(int32_t screen) {
    for (const MenuSpec& m : MENUS)
        if (m.screen == screen) return &m;
    return nullptr;
}

const MenuButton* button_of(const MenuSpec& m, int32_t user_id) {
    for (int32_t i = 0; i < m.count; ++i)
        if (m.buttons[i].user_id == user_id) return &m.buttons[i];
    return nullptr;
}

int32_t g_picture_slot[2] = {-1, -1};

// Widgets: the group header, then one member per button (sized at entry
// from the button's art).
constexpr int32_t MEMBER = WIDGET_BUTTON | WIDGET_GROUP_MEMBER;

void menu_button_draw(int32_t user_id);

// The hint line of the front end: its ageing every frame and its place at
// the foot of the layout.
#define VK_MENU_HINT_LINE                                                                         \
    {WIDGET_FRAME, 0, 0, 0, 0, hint_line_age, 0, nullptr}, {                                      \
        WIDGET_FRAME, 160, 572, 480, 20, nullptr, 0, hint_line_widget_draw, 0, WIDGET_STYLE_DRAWN \
    }

#define VK_MENU_MEMBER(b) \
    { MEMBER, (b).x, (b).y, 150, 40, nullptr, (b).user_id, nullptr, (b).entry, WIDGET_STYLE_SPRITE }

// The two small plates (Custom Scenarios, Multiplayer) lie over the large
// buttons' pictures: they come first, so that a click on a plate is the
// plate's, and are drawn in the top layer, over the pictures.
#define VK_MENU_PLATE(b) \
    { MEMBER | WIDGET_TOP_LAYER, (b).x, (b).y, 150, 40, nullptr, (b).user_id, nullptr, (b).entry, WIDGET_STYLE_SPRITE }

Widget g_main_table[] = {
    VK_MENU_HINT_LINE,
    {WIDGET_GROUP_HEADER, 0, 0, 0, 0, main_menu_action, 0, menu_button_draw},
    VK_MENU_PLATE(MAIN_BUTTONS[7]),
    VK_MENU_PLATE(MAIN_BUTTONS[8]),
    VK_MENU_MEMBER(MAIN_BUTTONS[0]),
    VK_MENU_MEMBER(MAIN_BUTTONS[1]),
    VK_MENU_MEMBER(MAIN_BUTTONS[2]),
    VK_MENU_MEMBER(MAIN_BUTTONS[3]),
    VK_MENU_MEMBER(MAIN_BUTTONS[4]),
    VK_MENU_MEMBER(MAIN_BUTTONS[5]),
    VK_MENU_MEMBER(MAIN_BUTTONS[6]),
    {},
};
Widget g_combat_table[] = {
    VK_MENU_HINT_LINE,
    {WIDGET_GROUP_HEADER, 0, 0, 0, 0, combat_menu_action, 0, menu_button_draw},
    VK_MENU_MEMBER(COMBAT_BUTTONS[0]),
    VK_MENU_MEMBER(COMBAT_BUTTONS[1]),
    VK_MENU_MEMBER(COMBAT_BUTTONS[2]),
    VK_MENU_MEMBER(COMBAT_BUTTONS[3]),
    VK_MENU_MEMBER(COMBAT_BUTTONS[4]),
    {},
};
Widget g_economics_table[] = {
    VK_MENU_HINT_LINE,
    {WIDGET_GROUP_HEADER, 0, 0, 0, 0, economics_menu_action, 0, menu_button_draw},
    VK_MENU_MEMBER(ECONOMICS_BUTTONS[0]),
    VK_MENU_MEMBER(ECONOMICS_BUTTONS[1]),
    VK_MENU_MEMBER(ECONOMICS_BUTTONS[2]),
    VK_MENU_MEMBER(ECONOMICS_BUTTONS[3]),
    {},
};
Widget g_builder_table[] = {
    VK_MENU_HINT_LINE,
    {WIDGET_GROUP_HEADER, 0, 0, 0, 0, builder_menu_action, 0, menu_button_draw},
    VK_MENU_MEMBER(BUILDER_BUTTONS[0]),
    VK_MENU_MEMBER(BUILDER_BUTTONS[1]),
    VK_MENU_MEMBER(BUILDER_BUTTONS[2]),
    VK_MENU_MEMBER(BUILDER_BUTTONS[3]),
    VK_MENU_MEMBER(BUILDER_BUTTONS[4]),
    {},
};

#undef VK_MENU_PLATE
#undef VK_MENU_MEMBER
#undef VK_MENU_HINT_LINE

Screen g_main_screen, g_combat_screen, g_economics_screen, g_builder_screen;

// Whether the button's art is there (the widget draw then sizes the widget
// from it).
bool has_art(const MenuButton& b) {
    const SpriteButtonEntry* e = sprite_button_entry(b.entry);
    return e != nullptr && g_sprite_store.image_index(e->collection, e->base_frame) != 0;
}

// A button without its art is a plain box that holds its whole label and
// stands inside the layout (a button's art may begin left of the layout,
// the box may not).
void size_buttons(Widget* table, const MenuSpec& m) {
    for (int32_t i = 1; table[i].kind != WIDGET_END; ++i) {
        const MenuButton* b = button_of(m, table[i].user_id);
        if (!b) continue;
        table[i].x = b->x;
        if (has_art(*b)) continue;
        table[i].x = std::max(b->x, 0);
        table[i].width = std::max(150, g_text_system.text_width(b->fallback, 18) + 16);
        table[i].height = 40;
    }
}

Widget* table_of(int32_t screen) {
    switch (screen) {
        case SCREEN_MAIN_MENU: return g_main_table;
        case SCREEN_COMBAT_MENU: return g_combat_table;
        case SCREEN_ECONOMICS_MENU: return g_economics_table;
        case SCREEN_BUILDER_MENU: return g_builder_table;
        default: return nullptr;
    }
}

void load_menu_pictures(const MenuSpec& m) {
    SpriteStore& s = g_sprite_store;
    s.bottom_slot_count = 0;
    g_picture_slot[0] = s.load_image_to_pool(m.picture);
    g_picture_slot[1] = s.load_image_to_pool(m.picture_dimmed);
}

void menu_enter_common(int32_t screen) {
    const MenuSpec* m = menu_of(screen);
    if (!m) return;
    load_menu_pictures(*m);
    FrontendMenus& f = g_frontend_menus;
    // The large buttons start their idle animations 1.6 seconds apart.
    const uint32_t now = now_ms();
    const uint32_t lead[4] = {4800, 3200, 1600, 0};
    for (int32_t i = 0, n = 0; i < m->count && n < 4; ++i) {
        if (!m->buttons[i].large) continue;
        g_sprite_button_table[m->buttons[i].entry].animation_start = static_cast<int32_t>(now - lead[n++]);
    }
    f.last_hovered = -1;
    f.popup_dimmed = 0;
    if (Widget* t = table_of(screen)) size_buttons(t, *m);
}

void draw_menu_picture(int32_t which) { draw_frontend_picture(g_picture_slot[which]); }

void draw_fallback_button(const MenuButton& b, int32_t hover) {
    const CurrentControl& cc = current_control;
    const Display& d = g_display;
    fill_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1,
              d.ui_colours[hover ? COLOUR_GOLD : COLOUR_PARCHMENT]);
    draw_rect_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, d.ui_colours[COLOUR_BLACK]);
    draw_text(b.fallback, cc.x, cc.y + 12, cc.width, 0, 18, 0, 0);
}

// The group's draw callback, once per member button.
void menu_button_draw(int32_t user_id) {
    FrontendMenus& f = g_frontend_menus;
    if (f.popup_dimmed) return;
    const int32_t screen = g_screen_state.screen;
    const MenuSpec* m = menu_of(screen);
    const MenuButton* b = m ? button_of(*m, user_id) : nullptr;
    if (!b) return;
    CurrentControl& cc = current_control;
    if (!has_art(*b)) {
        draw_fallback_button(*b, cc.hover);
        return;
    }
    if (!b->large || cc.hover) {
        int32_t dx = 0, dy = 0;
        if (screen == SCREEN_MAIN_MENU && cc.hover) {
            if (user_id == 1) dx = 1, dy = -1;
            else if (user_id == 2) dx = -1;
            else if (user_id == 4) dy = 2;
        }
        cc.x += dx;
        cc.y += dy;
        if (user_id < 10) draw_current_sprite_button();
        else draw_sprite_button_state();
        cc.x -= dx;
        cc.y -= dy;
        if (b->large && cc.hover && user_id != f.last_hovered) {
            play_effect(SFX_SHIELD_ROLLOVER);
            f.last_hovered = user_id;
        }
        return;
    }
    if (user_id == f.last_hovered) f.last_hovered = -1;
    const SpriteButtonEntry& e = g_sprite_button_table[b->entry];
    const int32_t k = menu_idle_frame(now_ms(), static_cast<uint32_t>(e.animation_start));
    UiDrawTarget back(0);
    g_sprite_store.draw_image(e.collection, e.base_frame + k, cc.x, cc.y);
    cc.result = e.base_frame;
}

void menu_frame() {
    FrontendMenus& f = g_frontend_menus;
    f.popup_dimmed = g_popup_main.open_id != -1 ? 1 : 0;
    draw_menu_picture(g_screen_state.screen == SCREEN_ECONOMICS_MENU ? 0 : f.popup_dimmed);
}

void set_menu_panel_options(int32_t a, int32_t b, int32_t c) {
    int32_t* p = panel_option_flags;
    p[0] = a;
    p[1] = b;
    p[2] = c;
}

void mark_local_slot_present() {
    NetSession& n = g_net_session;
    if (n.local_slot == 0) n.local_slot = 1;
    n.slot_dpid[n.local_slot] = n.local_dpid;
}

// A custom scenario of tab t: the list opens afresh on the tab with the
// tab's remembered level.
void custom_scenario_start(int32_t tab) {
    ScreenState& s = g_screen_state;
    g_game_facts.mission = 0;
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    set_menu_panel_options(1, 1, 1);
    g_lords_state.reset_teams();
    scenario_list_tab = tab & 3;
    scenario_list_fresh = 1;
    last_map_name[0] = '\0';
    level_choice = s.levels[custom_level_index(scenario_list_tab)];
    set_screen(SCREEN_SCENARIO_LIST, 0);
    reset_lord_colours();
}

// The castle builder's landscape, loaded: the world rebuilt for it, the
// lords anew, nobody selected, a siege the attacker buys his army for, the
// local lord with 1,500 start gold and 1,000 start stone and no moat or pitch
// charged yet, the scenario's start values, the siege planner anew.
void prepare_castle_builder_map() {
    outcome_popup_state = 0;
    g_world_map.rebuild_world_after_load(g_save_file_reader.loaded_version);
    g_lords_state.reset_lords_state();
    deselect_all_chimps();
    clear_all_sync_selections();
    army_purchase_map = 1;
    if (LordRecord* local = g_lords_state.lord(g_net_session.local_slot)) {
        local->start_goods[GOOD_GOLD] = 1500;
        local->start_goods[GOOD_STONE] = 1000;
        local->editor_moat_count = 0;
        local->editor_ditch_count = 0;
    }
    scenario_apply_start_values();
    siege_ai_reset();
}

void builder_enter(int32_t screen) {
    menu_enter_common(screen);
    map_list_result = 0;
    // No map is being edited here: none ready, none with changes to lose.
    map_ready = 0;
    map_modified = 0;
    g_game_facts.editor_scenario_map = 0;
    g_game_facts.mission = 0;
    g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    mark_local_slot_present();
    g_lords_state.reset_teams();
    g_game_facts.game_page = BUILD_PAGE_CASTLE;
}

void builder_frame() {
    menu_frame();
    if (map_list_result == 1) {
        set_screen(SCREEN_EDITOR_MENU, 0);
    } else if (map_list_result == -1) {
        builder_enter(SCREEN_BUILDER_MENU);
    }
}

void main_enter(int32_t screen) {
    menu_enter_common(screen);
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.game_in_progress = 0;
}

void economics_enter(int32_t screen) {
    menu_enter_common(screen);
    g_menu_panel_stack.editor_exit_question = 0;
}

}  // namespace

void multiplayer_start() {
    EditFieldSet& t = g_edit_fields;
    t.clear_text_field(5);
    t.clear_text_field(6);
    // The entry screen opens the connection popup, with no join pending.
    g_net_session.entry_popup = POPUP_MP_CONNECT;
    g_net_session.auto_join_state = 0;
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    set_menu_panel_options(1, 1, 1);
    set_screen(SCREEN_MP_ENTRY, 0);
    reset_lord_colours();
}

WidgetList g_main_menu_list(g_main_table);
WidgetList g_combat_menu_list(g_combat_table);
WidgetList g_economics_menu_list(g_economics_table);
WidgetList g_builder_menu_list(g_builder_table);

void main_menu_enter(int32_t screen) { main_enter(screen); }
void menu_redraw() { menu_frame(); }

void main_menu_action(int32_t user_id) {
    switch (user_id) {
        case 1: set_screen(SCREEN_COMBAT_MENU, 0); break;
        case 2: set_screen(SCREEN_ECONOMICS_MENU, 0); break;
        case 3: set_screen(SCREEN_BUILDER_MENU, 0); break;
        case 4:
            // The main menu's fourth button opens the load list of saved games.
            g_world_map.reset_world_for_new_map();
            g_menu_panel_stack.redraw_on_close = 1;
            list_saved_games(POPUP_LOAD_GAME);
            break;
        case 5:
            g_menu_panel_stack.question = MENU_QUESTION_QUIT;
            g_menu_panel_stack.redraw_on_close = 1;
            push_menu_panel(POPUP_CONFIRM);
            break;
        case 6:
            g_game_facts.mission = 30;
            g_game_facts.game_mode = GAME_MODE_TUTORIAL;
            set_menu_panel_options(0, 0, 0);
            g_lords_state.reset_teams();
            g_net_session.local_slot = 1;
            mark_local_slot_present();
            // The tutorial's map; one that does not start leaves the player on
            // the menu (the start printed why).
            if (mission_start(30) != SAVE_OK) {
                g_game_facts.game_mode = GAME_MODE_MILITARY;
                g_game_facts.mission = 0;
                break;
            }
            // The game view opens on the castle's build page and the world runs.
            enter_game_view();
            clear_menu_panel_history();
            start_tutorial_box();
            break;
        case 7:
            g_frontend_menus.end_credits = 0;
            set_screen(SCREEN_CREDITS, 0);
            break;
        case 10: custom_scenario_start(2); break;
        case 11: multiplayer_start(); break;
        default: break;
    }
}

void combat_menu_action(int32_t user_id) {
    ScreenState& s = g_screen_state;
    switch (user_id) {
        case 1:
            level_choice = s.levels[0];
            s.briefing_from_game = 0;
            g_game_facts.mission_script_flag = 0;
            set_screen(SCREEN_MILITARY_MISSIONS, 0);
            break;
        case 2: custom_scenario_start(2); break;
        case 3: custom_scenario_start(3); break;
        case 4: multiplayer_start(); break;
        case 5: set_screen(SCREEN_MAIN_MENU, 0); break;
        default: break;
    }
}

void economics_menu_action(int32_t user_id) {
    ScreenState& s = g_screen_state;
    switch (user_id) {
        case 1:
            level_choice = s.levels[1];
            s.briefing_from_game = 0;
            set_screen(SCREEN_ECONOMIC_MISSIONS, 0);
            break;
        case 2: custom_scenario_start(1); break;
        case 3: custom_scenario_start(0); break;
        case 5: set_screen(SCREEN_MAIN_MENU, 0); break;
        default: break;
    }
}

void builder_menu_action(int32_t user_id) {
    switch (user_id) {
        case 1:
            map_list_result = 0;
            g_menu_panel_stack.redraw_on_close = 1;
            list_maps(POPUP_LOAD_GAME);
            break;
        case 2:
        case 4:
            // An empty map of the remembered size; the new-map screens go on.
            new_map_reset();
            mission22_from_editor = 0;
            new_map_kind = user_id == 2 ? NEW_MAP_LANDSCAPE : NEW_MAP_SCENARIO;
            // A scenario map offers the keep of its scenarios alone.
            g_game_facts.editor_scenario_map = new_map_kind == NEW_MAP_SCENARIO ? 1 : 0;
            set_screen(SCREEN_NEW_MAP_SIZE, 0);
            reset_lord_colours();
            break;
        case 3: {
            mark_local_slot_present();
            g_world_map.reset_world_for_new_map();
            // A refused or missing map leaves the builder menu as it was.
            if (!g_file_paths.make_data_path(FOLDER_MAPS, "mission22.map") ||
                g_save_file_reader.load_saved_game(g_save_chunk_table) != SAVE_OK)
                break;
            prepare_castle_builder_map();
            // Its battles are scored with both players' armies.
            mission22_from_editor = 1;
            g_game_facts.game_mode = GAME_MODE_SCENARIO_EDITOR;
            set_screen(SCREEN_EDITOR_LOAD, 0);
            break;
        }
        case 5: set_screen(SCREEN_MAIN_MENU, 0); break;
        default: break;
    }
}

void register_frontend_menu_screens() {
    register_screen(g_main_screen, SCREEN_MAIN_MENU, main_enter, menu_frame, menu_frame);
    register_screen(g_combat_screen, SCREEN_COMBAT_MENU, menu_enter_common, menu_frame, menu_frame);
    register_screen(g_economics_screen, SCREEN_ECONOMICS_MENU, economics_enter, menu_frame, menu_frame);
    register_screen(g_builder_screen, SCREEN_BUILDER_MENU, builder_enter, menu_frame, builder_frame);
}

}  // namespace vk
