#include "ui/ingame/map_pointer.h"

#include "buildings/build_undo.h"
#include "buildings/entrances.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/footprints.h"
#include "buildings/placement.h"
#include "buildings/removal.h"
#include "buildings/structures.h"
#include "buildings/wall_lines.h"
#include "military/group_marks_draw.h"
#include "military/group_orders.h"
#include "military/order_acks.h"
#include "military/order_targets.h"
#include "military/selection.h"
#include "military/sync_selection.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "military/troop_waves.h"
#include "military/unit_lists.h"
#include "missions/scenario.h"
#include "missions/tutorial.h"
#include "net/alliances.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/workers/job_cycle.h"
#include "people/missiles.h"
#include "people/ranged_targeting.h"
#include "platform/core/random_table.h"
#include "platform/display/display.h"
#include "platform/host_interface.h"
#include "platform/input/mouse.h"
#include "platform/input/window_procedure.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_system.h"
#include "platform/sound/sound_tables.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "platform/text/text_groups.h"
#include "ui/editor/editor_tools.h"
#include "ui/hint_line.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/placement_refusals.h"
#include "ui/ingame/unit_page.h"
#include "ui/overlays.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/widgets.h"
#include "world/editor_plants.h"
#include "buildings/footprints.h"
#include "world/building_sprites.h"
#include "world/map_markers.h"
#include "world/minimap.h"
#include "world/terrain_damage.h"
#include "world/tile_searcher.h"
#include "world/tile_searches.h"
#include "world/world_map.h"
#include "world/world_view.h"
#include "world/pitch_ditches.h"

#include <algorithm>
#include <cstdlib>

namespace vk {

MapPointer g_map_pointer;
PanelSelection g_panel_selection;

namespace {

uint32_t now_ms() { return host() ? host()->millis() : 0; }

int32_t local_lord() { return std::clamp(g_net_session.local_slot, 1, LORD_RECORDS - 1); }
bool networked() { return g_net_session.networked != 0; }
int32_t game_mode() { return g_game_facts.game_mode; }
bool editor_modes() { return game_mode() == GAME_MODE_MAP_EDITOR || game_mode() == GAME_MODE_SCENARIO_EDITOR; }

bool is_wall_mode(int32_t mode) { return is_wall_build_code(mode); }

// Placing, wall dragging and demolishing wait while the network resynchronises
// or waits for a save.
bool network_waiting() { return g_net_session.sync_state != 0 || g_net_session.wait_state != 0; }

// Hint of a refusal: item `reason` of text group 77 for 6 seconds.
void show_refusal_hint(int32_t reason) { hint_line_set(1, TEXT_GROUP_REFUSALS, reason, 0, 100, 6000); }

// A command from chore_params p0..p5.
int32_t queue(int32_t type, std::initializer_list<int32_t> params) {
    NetSession& s = g_net_session;
    int32_t i = 0;
    for (int32_t p : params) s.ring.chore_params[i++] = p;
    return s.queue_chore(type);
}

int32_t tile_height(int32_t x, int32_t y) {
    const int32_t t = tile_at(x, y);
    return t < 0 ? 0 : g_world_map.height[t];
}

// The tile flags that keep an object or an editor item off a tile.
constexpr uint32_t ITEM_BLOCKING_FLAGS = 0x40501481u;
constexpr uint32_t HEAVY_ITEM_BLOCKING_FLAGS = 0x50501581u;
// The editor's engineers that come carrying oil.
constexpr int32_t EDITOR_ITEM_OIL_ENGINEERS = 279;

bool tile_free_of(int32_t x, int32_t y, uint32_t flags) {
    const int32_t t = tile_at(x, y);
    if (t < 0) return false;
    const WorldMap& m = g_world_map;
    return (m.tile_flags[t] & (flags | TILE_BORDER_MASK)) == 0 && m.building_id[t] == 0;
}

// The click of a placement: the left button released over the map.
bool clicked() { return g_cursor_set.left_released != 0; }

// --- Order reach ---------------------------------------------------------

constexpr int32_t REACH_UNLIMITED = 100000000;

// How far an order of the first selected person reaches (a squared tile
// distance): the shooters by their missiles; the others anywhere they can
// walk to the target (a building: a cell of the ring around it; else the
// tile: one of its neighbours), through the gates they may use and, for
// climbers, up the ladders. Beyond that they reach as far as the archers
// while the selection holds shooters, else not at all (-1).
int32_t order_reach(int32_t first, int32_t target_tile, int32_t building = 0) {
    const Chimp* c = chimp_at(first);
    if (c == nullptr) return -1;
    switch (c->type) {
        case PERSON_ARCHER:
        case PERSON_CROSSBOWMAN: return 3600;
        case PERSON_CATAPULT: return 5625;
        case PERSON_TREBUCHET: return 7225;
        case PERSON_BALLISTA: return 7225;
        case PERSON_MANGONEL: return 4900;
        default: break;
    }
    const int32_t climb = selection_can_climb_ladders() != 0 ? 1 : 0;
    const auto reaches = [&](int32_t may_climb) {
        return building > 0 ? person_can_reach_structure(building, first, may_climb) != 0
                            : person_can_reach_tile(target_tile, first, may_climb) != 0;
    };
    if (reaches(0) || (climb != 0 && reaches(1))) return REACH_UNLIMITED;
    return selection_has_no_ranged() ? -1 : 3600;
}

int32_t squared_distance(int32_t first, int32_t x, int32_t y) {
    const Chimp* c = chimp_at(first);
    if (c == nullptr) return REACH_UNLIMITED + 1;
    const int32_t dx = c->tile_x - x, dy = c->tile_y - y;
    return dx * dx + dy * dy;
}

// --- The placement flow --------------------------------------------------

// The face's reaction to a placement of the build code.
void react_to_placement(int32_t code) {
    const bool two = (code >= BUILD_CODE_GARDEN_FIRST && code <= BUILD_CODE_GARDEN_LAST) ||
                     code == BUILD_CODE_MAYPOLE ||
                     (code >= BUILD_CODE_STATUE_FIRST && code <= BUILD_CODE_SHRINE_LAST) ||
                     (code >= BUILD_CODE_DANCING_BEAR && code <= BUILD_CODE_POND_LAST) || code == BUILD_CODE_WELL;
    const bool three = code == BUILD_CODE_GALLOWS || code == BUILD_CODE_STOCKS ||
                       (code >= BUILD_CODE_CESS_PIT_FIRST && code <= BUILD_CODE_CESS_PIT_LAST) ||
                       code == BUILD_CODE_CHOPPING_BLOCK || code == BUILD_CODE_DUNKING_STOOL;
    if (two) start_face_reaction(2);
    else if (three) start_face_reaction(3);
}

// The variant a placement command carries for the code.
int32_t placement_command_variant(int32_t code) {
    if (code == BUILD_CODE_GATE_MAIN || code == BUILD_CODE_GATE_INNER) return g_world_map.preview_variant;
    if (code >= BUILD_CODE_GATE_WOOD_FIRST && code <= BUILD_CODE_GATE_WOOD_LAST)
        return (code - BUILD_CODE_GATE_WOOD_FIRST) * 2;
    if (code == BUILD_CODE_GATE_INNER_ALT_FIRST || code == BUILD_CODE_GATE_MAIN_ALT_FIRST) return 81;
    if (code == BUILD_CODE_GATE_INNER_ALT_LAST || code == BUILD_CODE_GATE_MAIN_ALT_LAST) return 80;
    return g_world_map.placement_variant;
}

bool is_keep_code(int32_t code) { return code >= BUILD_CODE_KEEP_1 && code <= BUILD_CODE_KEEP_5; }

// The placement check of the code's footprint centred on (x, y); on the
// editor view a keep tries each smaller kind the new map's options allow
// after its own. Leaves the code and size checked in `code` and `size`.
int32_t check_footprint(int32_t x, int32_t y, int32_t& code, int32_t& size) {
    const int32_t lord = g_screen_state.screen == SCREEN_EDITOR_VIEW ? g_net_session.editor_owner : local_lord();
    g_world_map.placement_reason = 0;
    check_placement(lord, x - size / 2, y - size / 2, code, size);
    int32_t result = g_world_map.placement_result;
    if (result != 0 && g_screen_state.screen == SCREEN_EDITOR_VIEW && is_keep_code(code)) {
        for (int32_t k = code - 1; k >= BUILD_CODE_KEEP_1 && result != 0; --k) {
            if (g_editor_tools.keep_kind_options[k - BUILD_CODE_KEEP_1] == 0) continue;
            const int32_t n = pointer_mode_footprint(k);
            g_world_map.placement_reason = 0;
            check_placement(lord, x - n / 2, y - n / 2, k, n);
            const int32_t r = g_world_map.placement_result;
            if (r == 0) {
                code = k;
                size = n;
                result = 0;
            }
        }
    }
    if (result == 0) {
        const int32_t cx = x - size / 2, cy = y - size / 2;
        if (code == BUILD_CODE_FLETCHER || code == BUILD_CODE_BAKER || code == BUILD_CODE_BREWER ||
            (code >= BUILD_CODE_POLETURNER && code <= BUILD_CODE_TANNER))
            workshop_wall_side(cx, cy);
        if (code == BUILD_CODE_DRAWBRIDGE) {
            find_drawbridge_gatehouse(cx, cy);
            result = g_world_map.placement_result;
        }
        // A lookout tower without a wooden wall for its staircase is refused
        // here as its preview shows it, not later by its command.
        if (code == BUILD_CODE_TOWER_1 && choose_stair_orientation(lord, code, cx, cy) < 0) {
            g_world_map.placement_result = PLACEMENT_BLOCKED;
            result = PLACEMENT_BLOCKED;
        }
    }
    return result;
}

// Queues the placement of the code at the footprint centred on (x, y) when
// the check passes and the lord can pay; otherwise tells why.
void place_building_at(int32_t x, int32_t y, int32_t code, int32_t size) {
    const int32_t result = check_footprint(x, y, code, size);
    if (result != 0) {
        // The hint names the cause, also of a refusal without a reason word.
        const int32_t lord = g_screen_state.screen == SCREEN_EDITOR_VIEW ? g_net_session.editor_owner : local_lord();
        show_refusal_hint(placement_refusal_text(lord, x - size / 2, y - size / 2, code, size));
        say_placement_refusal(g_world_map.placement_reason != 0 ? g_world_map.placement_reason
                                                                : g_world_map.height_reason);
        return;
    }
    LordsState& lords = g_lords_state;
    const int32_t lord = local_lord();
    if (lords.can_afford_building(code, lord, AFFORD_QUIET) == 0) {
        // What is missing shows as the build button shows it.
        const int32_t reason = lords.refusal_reason(code, lord);
        if (g_show_panel_message != nullptr) g_show_panel_message(1, reason, 5000);
        say_placement_refusal(~reason);
        return;
    }
    const int32_t cx = x - size / 2, cy = y - size / 2;
    const int32_t variant = placement_command_variant(code);
    if (queue(CHORE_PLACE_BUILDING, {cx, cy, code, size, variant, local_selection_group()}) == 0) return;
    add_map_marker(cx, cy, code, variant);
    react_to_placement(code);
    if (code >= BUILD_CODE_SIEGE_CATAPULT && code <= BUILD_CODE_SIEGE_SHIELD) {
        g_world_map.pointer_mode = 0;
        g_sound_director.play_speech("engineer_s21.wav");
    }
    if (code == BUILD_CODE_TUNNEL_CONSTRUCTION) g_world_map.pointer_mode = 0;
}

// The land and moat brushes of the pointer: their variant of the moat land class.
int32_t moat_brush_variant(int32_t mode) {
    switch (mode) {
        case 106: return 0;
        case 107: return 1;
        case 45: return 2;
        case 44: return 3;
        default: return -1;
    }
}

void moat_brush(int32_t mode, int32_t x, int32_t y) {
    MapPointer& mp = g_map_pointer;
    WorldMap& m = g_world_map;
    const CursorSet& c = g_cursor_set;
    m.brush_size = 2;
    const int32_t t = tile_at(x, y);
    const bool paint = c.left_pressed != 0 || (c.left_held != 0 && t != mp.brush_last_tile);
    if (!c.left_held && !c.left_pressed) mp.brush_last_tile = -1;
    if (paint) {
        mp.brush_last_tile = t;
        const int32_t radius = g_lords_state.game.exclusion_radius + 5;
        if (g_tile_searcher.signpost_within(x, y, radius) != 0) {
            show_refusal_hint(21);
            return;
        }
        queue(CHORE_PAINT_LAND, {x, y, 2, static_cast<int32_t>(TILE_MOAT), moat_brush_variant(mode)});
        return;
    }
    g_world_view.moat_mark_display = 1;
    editor_brush_preview(x, y, mode);
}

// Pitch ditches are painted while the button is held.
void pitch_ditch_brush(int32_t x, int32_t y) {
    MapPointer& mp = g_map_pointer;
    const CursorSet& c = g_cursor_set;
    const int32_t t = tile_at(x, y);
    if (c.left_held == 0 && c.left_pressed == 0) {
        mp.pitch_last_tile = -1;
        int32_t code = BUILD_CODE_PITCH_DITCH, size = 1;
        check_footprint(x, y, code, size);
        show_placement_preview(x, y, code, size);
        return;
    }
    if (t == mp.pitch_last_tile) return;
    if (mp.pitch_last_tile < 0) arm_undo_pitch();
    mp.pitch_last_tile = t;
    place_building_at(x, y, BUILD_CODE_PITCH_DITCH, 1);
}

// The tools of size 0: map objects and the tower engines.
void place_tool(int32_t mode, int32_t x, int32_t y) {
    MapPointer& mp = g_map_pointer;
    const int32_t lord = local_lord();
    if (mode >= BUILD_CODE_EDITOR_ITEM_FIRST && mode <= BUILD_CODE_EDITOR_ITEM_LAST) {
        place_editor_item();
        return;
    }
    if (mode == BUILD_CODE_MANGONEL || mode == BUILD_CODE_BALLISTA) {
        const Structure* b = structure_at(g_world_map.building_id[tile_at(x, y)]);
        const bool fits = b != nullptr && b->state == STRUCTURE_LIVE && b->owner == lord &&
                          is_gate_or_tower_type(b->type) && b->mounted_engine == 0;
        if (!clicked() || !fits) return;
        if (g_lords_state.can_afford_building(mode, lord, AFFORD_REPORT) == 0) return;
        queue(CHORE_PLACE_ENGINE,
              {x * 8, y * 8, tile_height(x, y), mode == BUILD_CODE_MANGONEL ? PERSON_MANGONEL : PERSON_BALLISTA});
        add_map_marker(x, y, mode, 0);
        return;
    }
    int32_t kind = 0, variant = 0;
    if (mode >= BUILD_CODE_FLAG_FIRST && mode <= BUILD_CODE_FLAG_LAST)
        kind = MISSILE_KIND_FLAG_1 + (mode - BUILD_CODE_FLAG_FIRST);
    else if (mode == BUILD_CODE_HEADS_ON_STAKES) kind = MISSILE_KIND_HEADS_ON_STAKES, variant = mp.object_variant;
    else if (mode == BUILD_CODE_BRAZIER) kind = MISSILE_KIND_BRAZIER;
    else return;
    const bool free = tile_free_of(x, y, ITEM_BLOCKING_FLAGS);
    if (!clicked()) {
        const int32_t t = tile_at(x, y);
        if (t >= 0) g_world_map.preview_marker[t] = static_cast<int16_t>(free ? 62 : 55);
        return;
    }
    if (!free) return;
    if (mode == BUILD_CODE_BRAZIER && game_mode() == GAME_MODE_SCENARIO_EDITOR) {
        int32_t stone = 0, gold = 0;
        g_structure_table.build_code_cost(BUILD_CODE_BRAZIER, stone, gold);
        if (g_lord_records[lord].start_goods[GOOD_GOLD] < gold) return;
    }
    const int32_t owner = g_screen_state.screen == SCREEN_EDITOR_VIEW ? g_net_session.editor_owner : lord;
    if (queue(CHORE_PLACE_OBJECT, {owner, x, y, tile_height(x, y), kind, variant}) == 0) return;
    add_map_marker(x, y, mode, variant);
    if (mode == BUILD_CODE_FLAG_FIRST + 1) play_effect_at(x, y, SFX_FLAG_LARGE);
    if (mode == BUILD_CODE_HEADS_ON_STAKES) mp.object_variant = g_presentation_random.next() % 7;
}

}  // namespace

// ---------------------------------------------------------------------------
// The pointer's tile and the radar.

bool pointer_tile(int32_t& x, int32_t& y) {
    if (g_map_pointer.radar_pointing != 0) {
        minimap_mouse_to_tile(x, y);
        return tile_at(x, y) >= 0;
    }
    const WorldView& v = g_world_view;
    if (v.pointer_over_map == 0) return false;
    x = v.mouse_tile_x;
    y = v.mouse_tile_y;
    return tile_at(x, y) >= 0;
}

void update_radar_pointing(int32_t) {
    const ScreenState& s = g_screen_state;
    const bool unit_page = s.screen == SCREEN_GAME && s.sub_screen == PANEL_UNIT_COMMANDS;
    const int32_t x = g_display.layout_x + RADAR_X, y = g_display.layout_y + RADAR_Y;
    const bool over = point_in_rect(x, y, RADAR_SIZE, RADAR_SIZE);
    g_map_pointer.radar_pointing = unit_page && over ? 1 : 0;
    // The radar answers for the tile under the pointer while hovered on the
    // game view.
    g_minimap.pointer_over = s.screen == SCREEN_GAME && over ? 1 : 0;
    // The selection's pointer tests read the radar's tile from the view.
    WorldView& v = g_world_view;
    v.radar_pointing = g_map_pointer.radar_pointing;
    if (v.radar_pointing != 0) minimap_mouse_to_tile(v.radar_tile_x, v.radar_tile_y);
}

void set_pointer_value(int32_t value) { g_map_pointer.pointer_value = value; }

// ---------------------------------------------------------------------------
// Refusal lines.

const char* placement_refusal_line(int32_t code) {
    switch (code) {
        case 3: return "placement_warning2.wav";
        case 4: return "placement_warning3.wav";
        case 5: return "placement_warning4.wav";
        case 6: return "placement_warning5.wav";
        case 7: return "placement_warning6.wav";
        case -5: return "placement_warning20.wav";
        case -4: return "placement_warning19.wav";
        case -3: return "placement_warning18.wav";
        case -2: return "placement_warning21.wav";
        default: return "placement_warning16.wav";
    }
}

void say_placement_refusal(int32_t code) { g_sound_director.play_speech(placement_refusal_line(code)); }

// ---------------------------------------------------------------------------
// The idle reset and the dispatcher.

void map_pointer_idle(int32_t) {
    MapPointer& mp = g_map_pointer;
    CursorSet& c = g_cursor_set;
    const ScreenState& s = g_screen_state;
    mp.view_action = 0;
    c.gesture_event = 0;
    if (g_world_view.pointer_over_map == 0) return;
    const bool unit_page =
        s.screen == SCREEN_GAME && (s.sub_screen == PANEL_UNIT_COMMANDS || s.sub_screen == PANEL_HIDDEN_FROM_UNITS);
    if (c.right_pressed && !unit_page && g_world_map.pointer_mode == 0) {
        c.reset_mouse_tracker();
        mp.gesture_started = 1;
        g_net_session.editor_owner = 1;
    } else if (c.right_held && mp.gesture_started) {
        c.track_mouse_gesture();
        mp.view_action = c.gesture_event;
    } else {
        mp.gesture_started = 0;
    }
}

// Sprite collection of the gesture marks.
constexpr int32_t GESTURE_MARKS = 16;

void draw_gesture_marks() {
    const CursorSet& c = g_cursor_set;
    const int32_t screen = g_screen_state.screen;
    if (!c.gesture_active || !c.right_held || !g_world_view.mouse_in_view) return;
    if (screen != SCREEN_EDITOR_VIEW && screen != SCREEN_GAME) return;
    SpriteStore& s = g_sprite_store;
    const int32_t sx = g_display.view_origin_x + c.gesture_x;
    const int32_t sy = g_display.view_origin_y + c.gesture_y;
    const int32_t held_target = s.draw_target;
    s.draw_target = 1;
    auto mark = [&](int32_t frame, int32_t ox, int32_t oy) {
        const Gm1ImageHeader* h = s.image_info(s.image_index(GESTURE_MARKS, frame));
        if (h == nullptr) return;
        s.draw_image(GESTURE_MARKS, frame, sx + ox - h->width / 2, sy + oy - h->height / 2);
    };
    static constexpr int32_t ROTATION_FRAME[8] = {0, 0, 3, 0, 2, 0, 1, 0};
    const int32_t hidden = is_panel_hidden();
    if (!c.block_up) mark(38 + ROTATION_FRAME[g_world_map.rotation & 7], 0, -50);
    if (!c.block_down) mark(c.gesture_event == GESTURE_PULL_DOWN_FULL ? 37 : 36, 0, 50);
    if (!c.block_right) mark(46 + (g_world_view.zoom ? 0 : 1) + (c.gesture_state == 3 ? 2 : 0), 80, 0);
    if (!c.block_left) mark(125 + (c.gesture_state == 4 ? (hidden ? 3 : 2) : (hidden ? 1 : 0)), -80, 0);
    s.draw_target = held_target;
}

void map_pointer_dispatch(int32_t) {
    MapPointer& mp = g_map_pointer;
    CursorSet& c = g_cursor_set;
    ScreenState& s = g_screen_state;
    WorldMap& m = g_world_map;
    WorldView& v = g_world_view;
    const NetSession& n = g_net_session;
    if (n.sync_state != 0 || n.wait_state != 0) return;

    // 1. The hint overlay of the start of a game.
    const bool hint_mode = !editor_modes() && (game_mode() != GAME_MODE_CUSTOM || scenario_type != 0);
    if (s.screen == SCREEN_GAME && hint_mode) {
        const bool troops = g_chimp_manager.selected_count > 0;
        int32_t value = -1;
        if (!troops) {
            if (s.sub_screen == BUILD_PAGE_KEEPS && s.request_delay == -1) {
                // Once the keep stands the castle page comes back.
                value = start_placement_state(local_lord()) == 0 ? 1 : 0;
                if (value == 0) {
                    g_game_facts.game_page = BUILD_PAGE_CASTLE;
                    set_screen(SCREEN_GAME, 0);
                }
            } else {
                value = s.sub_screen == BUILD_PAGE_GRANARY_FIRST ? 2 : 0;
            }
        } else if (s.sub_screen == BUILD_PAGE_GRANARY_FIRST) {
            value = 2;
        }
        if (value >= 0 && g_screen_overlays[OVERLAY_WARNING].value != value) {
            show_overlay(OVERLAY_WARNING, value);
            redraw_all = 1;
        }
    }

    // 2. The view gesture.
    const int32_t action = mp.view_action;
    const bool flat_key = g_key_state.down_latch != 0 || g_key_state.v_latch != 0;
    const bool tutorial = g_game_facts.game_mode == GAME_MODE_TUTORIAL;
    if (action == GESTURE_PULL_DOWN_FULL) {
        m.start_height_view_change(3);
        if (tutorial) tutorial_count_action(TUTORIAL_COUNT_FLATTEN);
    } else if (action == GESTURE_PULL_DOWN_PARTIAL || (!c.right_held && !flat_key)) {
        // Back to the full heights, animated.
        m.start_height_view_change(4);
        if (tutorial) tutorial_count_action(TUTORIAL_COUNT_HEIGHTS_BACK);
    }
    if (action == GESTURE_ROTATION_CHANGED) {
        m.request_rotation(c.gesture_rotation);
        if (tutorial) tutorial_count_action(TUTORIAL_COUNT_ROTATE);
    } else if (action == GESTURE_PUSHED_RIGHT) {
        world_view_set_zoom(v.zoom != 0 ? 0 : 1);
        redraw_all = 1;
        if (tutorial) tutorial_count_action(TUTORIAL_COUNT_ZOOM);
    } else if (action == GESTURE_PUSHED_LEFT) {
        toggle_panel_hidden();
        if (tutorial) tutorial_count_action(TUTORIAL_COUNT_PANEL);
    }
    if (action != 0) mp.gesture_made = 1;

    // 3. The right button.
    if (c.right_pressed) {
        if (m.pointer_mode != BUILD_CODE_MOAT_MARK || v.pointer_over_map == 0) m.pointer_mode = 0;
        mp.gesture_made = 0;
    } else if (c.right_released && m.pointer_mode == BUILD_CODE_MOAT_MARK && mp.gesture_made == 0) {
        m.pointer_mode = 0;
    }
    if (v.pointer_over_map == 0) {
        c.reset_mouse_tracker();
        return;
    }

    // 4. A pointer mode with the button held: the pick as row and column.
    if (m.pointer_mode != 0 && c.left_held) {
        const bool at_press = c.left_pressed != 0;
        if (at_press || (m.pointer_mode != 35 && v.target_raw_tile != mp.held_tile)) {
            world_view_pick_to_row_col();
            mp.held_tile = v.target_raw_tile;
        }
        return;
    }
    mp.held_tile = -1;

    // 5. Hovered buildings and the pages a click opens.
    const bool synced = g_chimp_manager.sync_selection_count[local_lord()] > 0;
    if (!synced && !c.left_held) {
        mp.highlighted_building = v.building_under_mouse;
        mark_hovered_building_type(v.building_under_mouse);
    }
    if (v.chimp_under_mouse > 0) {
        mp.last_person = v.chimp_under_mouse;
        mp.last_person_time = now_ms();
    }
    const bool nothing_selected = !synced && g_chimp_manager.selected_count <= 0;
    if (c.left_released && m.pointer_mode == 0 && nothing_selected && c.drag_large == 0 && mp.large_box_before == 0) {
        if (open_person_page(v.chimp_under_mouse) != 0) return;
        if (now_ms() - mp.last_person_time < 200 && open_person_page(mp.last_person) != 0) return;
        if (open_building_page(v.building_under_mouse) != 0) return;
        const int32_t t = v.mouse_tile;
        const LordRecord& r = g_lord_records[local_lord()];
        const int32_t yard = r.key_buildings[KEY_BUILDING_GOODS_YARD].slot;
        // The stockpile's divider tiles carry the lord in the owner layer
        // (stored as the lord less one).
        if (t >= 0 && t < MAP_TILES && (m.tile_flags[t] & TILE_WALL_FIXED) != 0 && wall_owner(m, t) == local_lord() &&
            yard > 0) {
            g_panel_selection.building = yard;
            g_panel_selection.chimp = 0;
            s.info_page = 11;
            set_screen(SCREEN_GAME_INFO, 0);
        }
    }
}

// ---------------------------------------------------------------------------
// Walls.

void drag_place(int32_t) {
    WorldMap& m = g_world_map;
    const int32_t mode = m.pointer_mode;
    if (!is_wall_mode(mode)) return;
    MapPointer& mp = g_map_pointer;
    CursorSet& c = g_cursor_set;
    WorldView& v = g_world_view;
    c.hover_kind = mode == BUILD_CODE_WALL_WOOD ? 1001 : 1000;
    if (network_waiting()) return;
    int32_t x = 0, y = 0;
    if (!pointer_tile(x, y)) return;
    if (c.left_pressed) {
        mp.wall_start_x = x, mp.wall_start_y = y;
        mp.wall_dragging = 1;
    }
    if (c.left_held || c.left_released) {
        mp.wall_end_x = x, mp.wall_end_y = y;
    } else if (!c.left_pressed) {
        mp.wall_start_x = mp.wall_end_x = x;
        mp.wall_start_y = mp.wall_end_y = y;
        mp.wall_dragging = 0;
    }
    const int32_t lord = local_lord();
    const int32_t limit =
        g_lords_state.wall_segments_affordable(lord, mode == BUILD_CODE_WALL_WOOD ? GOOD_WOOD : GOOD_STONE);
    WallLineState& w = g_wall_line;
    w.limit = limit;
    check_wall_line(lord, mp.wall_start_x, mp.wall_start_y, mp.wall_end_x, mp.wall_end_y, mode);
    preview_wall_line(lord, mp.wall_start_x, mp.wall_start_y, mp.wall_end_x, mp.wall_end_y, mode);
    v.ghost_kind = c.hover_kind;
    v.pending_wall_cost = (w.count + 1) / 2;
    if (!c.left_released || mp.wall_dragging == 0) return;
    mp.wall_dragging = 0;
    if (w.blocked == 0)
        queue(CHORE_BUILD_WALL_LINE, {mp.wall_start_x, mp.wall_start_y, mp.wall_end_x, mp.wall_end_y, mode, limit});
    else show_refusal_hint(w.placement_reason);
}

// ---------------------------------------------------------------------------
// Buildings, brushes, tools and editor items.

void place_under_pointer(int32_t) {
    const WorldMap& m = g_world_map;
    const int32_t mode = m.pointer_mode;
    if (mode == 0 || mode == BUILD_CODE_DEMOLISH || is_wall_mode(mode) || network_waiting()) return;
    int32_t size = pointer_mode_footprint(mode);
    if (size < 0) return;
    int32_t x = 0, y = 0;
    if (!pointer_tile(x, y)) return;
    if (size == 0) {
        place_tool(mode, x, y);
        return;
    }
    if (moat_brush_variant(mode) >= 0) {
        moat_brush(mode, x, y);
        return;
    }
    if (mode == BUILD_CODE_PITCH_DITCH) {
        pitch_ditch_brush(x, y);
        return;
    }
    if (clicked()) {
        place_building_at(x, y, mode, size);
        return;
    }
    int32_t code = mode;
    check_footprint(x, y, code, size);
    show_placement_preview(x - size / 2, y - size / 2, code, size);
}

void place_editor_item() {
    struct Item {
        int32_t group_kind;  // 0: a single engine
        int32_t type;
        bool heavy;
    };
    static constexpr Item ITEMS[17] = {
        {3, PERSON_ARCHER, false},         {5, PERSON_SPEARMAN, false},     {6, PERSON_PIKEMAN, false},
        {9, PERSON_MACEMAN, false},        {7, PERSON_CROSSBOWMAN, false},  {8, PERSON_SWORDSMAN, false},
        {10, PERSON_KNIGHT, true},         {4, PERSON_LADDERMAN, false},    {11, PERSON_ENGINEER, false},
        {11, PERSON_ENGINEER, false},      {12, PERSON_MONK, false},        {0, PERSON_CATAPULT, true},
        {0, PERSON_TREBUCHET, true},       {0, PERSON_BATTERING_RAM, true}, {0, PERSON_SIEGE_TOWER, true},
        {0, PERSON_PORTABLE_SHIELD, true}, {2, PERSON_TUNNELER, false},
    };
    const int32_t mode = g_world_map.pointer_mode;
    if (mode < BUILD_CODE_EDITOR_ITEM_FIRST || mode > BUILD_CODE_EDITOR_ITEM_LAST) return;
    const Item& item = ITEMS[mode - BUILD_CODE_EDITOR_ITEM_FIRST];
    int32_t x = 0, y = 0;
    if (!pointer_tile(x, y)) return;
    const bool free = tile_free_of(x, y, item.heavy ? HEAVY_ITEM_BLOCKING_FLAGS : ITEM_BLOCKING_FLAGS);
    if (!clicked()) {
        g_world_map.preview_marker[tile_at(x, y)] = static_cast<int16_t>(free ? 62 : 55);
        return;
    }
    if (!free) return;
    // A troop item places the editor's unit count of persons (the build
    // buttons and the editor menus set it to 1); none, nothing is placed.
    const int32_t count = g_editor_tools.editor_unit_count;
    if (item.group_kind != 0 && count < 1) return;
    // The editor is never networked: its items go straight onto the map.
    const int32_t lord = local_lord();
    LordRecord& r = g_lord_records[lord];
    if (game_mode() == GAME_MODE_SCENARIO_EDITOR) {
        int32_t stone = 0, gold = 0;
        g_structure_table.build_code_cost(mode, stone, gold);
        if (r.goods[GOOD_GOLD] < gold) return;
        g_structure_table.take_goods_from_stores(lord, GOOD_GOLD, gold, TAKE_COMMIT);
    }
    if (item.group_kind == 0) {
        g_chimp_manager.spawn_chimp(lord, lord, x * 8, y * 8, tile_height(x, y), item.type);
        return;
    }
    const int32_t g = spawn_troop_group(-1, item.group_kind, x, y, lord, item.type, 0, count, 0);
    if (Tribe* t = g_tribe_table.live(g)) {
        t->task = 1;
        t->started = 1;
    }
    if (mode != EDITOR_ITEM_OIL_ENGINEERS) return;
    for (int32_t n = 0;; ++n) {
        Chimp* p = chimp_at(group_member(g, n));
        if (p == nullptr) break;
        p->carried = 1;
    }
}

// ---------------------------------------------------------------------------
// Demolish.

void mark_target(int32_t) {
    WorldMap& m = g_world_map;
    if (m.pointer_mode != BUILD_CODE_DEMOLISH || network_waiting()) return;
    MapPointer& mp = g_map_pointer;
    const CursorSet& c = g_cursor_set;
    const WorldView& v = g_world_view;
    int32_t x = 0, y = 0;
    if (!pointer_tile(x, y)) return;
    const int32_t lord = local_lord();
    mp.hover_blocked = 0;
    if (!editor_modes())
        mp.hover_blocked = g_tile_searcher.enemy_unit_within(lord, x, y, networked() ? 15 : 30) != 0 ? 1 : 0;
    const int32_t t = tile_at(x, y);
    // A press demolishes; dragged on, each new tile under the pointer does
    // too (the tile last taken is the pointer's own: the dispatcher's held
    // tile already follows the pointer when this runs).
    bool act = c.left_pressed != 0;
    if (c.left_held && mp.demolish_pending != 0 && t != mp.demolish_tile) act = true;
    if (!c.left_held) mp.demolish_pending = 0;
    if (!act) return;
    mp.demolish_pending = 1;
    mp.demolish_tile = t;

    // An own person executed (single player, armed on the dungeon's page).
    if (mp.execution_armed != 0 && !networked()) {
        Chimp* p = chimp_at(v.chimp_under_mouse);
        if (p != nullptr && p->player == lord && p->hps > 0 && p->type != PERSON_LORD && p->dying == 0) {
            const int32_t fx = p->tile_x * 8 + 4, fy = p->tile_y * 8 + 4;
            const int32_t h = tile_height(p->tile_x, p->tile_y);
            // An engineer carrying oil spills it burning: a fire at his
            // place, as where a pot of it lands, and its smoke.
            if (p->type == PERSON_ENGINEER && p->carried == 1) {
                g_missile_table.start_oil_fire(lord, fx, fy, h + 8, 5);
                spawn_missile(0, lord, 0, fx, fy, h, fx, fy, h, MISSILE_KIND_SMOKE, 0);
            }
            drop_fallen_load(*p);
            p->dying = 1;
            p->ai_status = AI_DEATH_OTHER;
            spawn_missile(0, lord, 0, fx, fy, h, fx, fy, h, MISSILE_KIND_DUST_CLOUD, 0);
            play_effect_at(p->tile_x, p->tile_y, SFX_CLUB_DEATH_2);
            return;
        }
    }

    g_build_undo.ticks_left = 0;
    if (player_has_lodged_missiles_near(lord, x, y) != 0) {
        queue(CHORE_CLEAR_LODGED_MISSILES, {x, y});
        return;
    }
    const int32_t target = v.target_tile > 0 ? v.target_tile : t;
    // A tile marked for digging: the dig is cancelled.
    if ((m.tile_flags[target] & TILE_MOAT_MARKED) != 0) {
        if (queue(CHORE_DEMOLISH_MOAT, {target, -1}) != 0) m.appearance_bits[target] |= APPEARANCE_NO_DEMOLISH;
        return;
    }
    const int32_t ty = TILE_ROW[static_cast<size_t>(target)], tx = tile_x(target, ty);
    check_demolish_target(lord, tx, ty);
    if (m.placement_result != 0) {
        show_refusal_hint(m.placement_reason);
        return;
    }
    const int32_t index = m.demolish_target;
    if (index > 0) {
        if (const Structure* b = structure_at(index)) queue(CHORE_DEMOLISH, {index, 50, b->serial});
        return;
    }
    if (index < 0) {
        const int32_t entry = -index;
        if (entry < PITCH_DITCH_SLOTS) queue(CHORE_DEMOLISH, {index, 50, m.pitch_ditches.entries[entry].serial});
        return;
    }
    // A wall piece comes down; a dug moat is filled again.
    const bool wall = (m.tile_flags[target] & TILE_WALL) != 0;
    if (queue(CHORE_DEMOLISH_MOAT, {target, wall ? 50 : -1}) != 0) m.appearance_bits[target] |= APPEARANCE_NO_DEMOLISH;
}

// ---------------------------------------------------------------------------
// Troops: selection, hovering and orders.

namespace {

// The hover result of this frame: the action code, the class (-1..4) and
// the order cursor.
struct Hover {
    int32_t action = -10;
    int32_t cls = -1;
    bool refused = false;      // the lord leads and this is no attack: a click does nothing
    bool unreachable = false;  // a move to a place the selection cannot get to
    TileIndex wall;            // the wall tile or solid cell of a wall order
};

// The hint (text group 77) a click on a place the troops cannot get to
// shows: the words of their spoken answer, for a player without sound.
constexpr int32_t HINT_NO_WAY_THERE = 24;

// The marks of a hovered target (the drawing's marker frames): an engine to
// crew and a building to go into share the marker at frames 117-132 of the
// markers' collection; an engine whose crew would be called out has the one
// at 149-164.
constexpr int16_t ENGINE_MARK_CREW = 2;
constexpr int16_t ENGINE_MARK_RECALL = 3;
constexpr int32_t BUILDING_MARK_ENTER = 2;

// Hover actions besides the order codes: nothing to do, a plain move.
constexpr int32_t HOVER_NOTHING = -10;
constexpr int32_t HOVER_MOVE = -20;
constexpr int32_t HOVER_MOAT = -1;
constexpr int32_t HOVER_ATTACK_BUILDING = 1;
constexpr int32_t HOVER_ENTER_BUILDING = 2;
constexpr int32_t HOVER_CREW_ENGINE = 3;
constexpr int32_t HOVER_RECALL_CREW = 4;
constexpr int32_t HOVER_LADDERS = 5;
constexpr int32_t HOVER_ATTACK_WALL = 6;
constexpr int32_t HOVER_ATTACK_PERSON = 10;
constexpr int32_t HOVER_POUR_OIL = 11;
constexpr int32_t HOVER_FIRE_PITCH = 12;

// Two presses on one person, or two move clicks on one tile, this close
// together make a double click.
constexpr uint32_t DOUBLE_CLICK_MS = 500;
// The last mission whose engines may be emptied of their crew by a click.
constexpr int32_t LAST_MISSION_WITH_CREW_RECALL = 35;
// The archers light a pitch ditch from a brazier this close.
constexpr int32_t BRAZIER_REACH = 2;
constexpr int32_t PITCH_DITCH_REACH = 3600;

void set_order_cursor(int32_t frame, int32_t collection, int32_t count, int32_t rate) {
    int32_t* cursor = g_world_view.order_cursor;
    cursor[0] = frame;
    cursor[1] = collection;
    cursor[2] = count;
    cursor[3] = rate;
}

void no_pointer(Hover& h) {
    set_order_cursor(65, 172, 1, 17);
    h.action = HOVER_NOTHING;
    h.cls = 4;
}

void fire_pointer(Hover& h, int32_t action) {
    set_order_cursor(32, 107, 1, 9);
    h.action = action;
    h.cls = 2;
}

// The region of the tile, 0 for none.
int32_t region_of(int32_t x, int32_t y) {
    const int32_t t = tile_at(x, y);
    return t < 0 ? 0 : g_world_map.region_id[t];
}

// The person can walk (or, with `climb`, climb) to the tile for the player.
bool reachable(int32_t person, int32_t x, int32_t y, bool climb) {
    const Chimp* c = chimp_at(person);
    if (c == nullptr) return false;
    const int32_t from = region_of(c->tile_x, c->tile_y), to = region_of(x, y);
    return g_tile_searcher.regions_connected(local_lord(), from, to, climb ? LINKS_ALL : LINKS_NO_LADDERS) != 0;
}

// A tile beside (x, y) the person can walk to.
bool reachable_beside(int32_t person, int32_t x, int32_t y) {
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if ((dx != 0 || dy != 0) && reachable(person, x + dx, y + dy, false)) return true;
    return false;
}

bool is_wall_or_solid(int32_t t) {
    return t >= 0 && (g_world_map.tile_flags[t] & (TILE_WALL | TILE_FOOTPRINT_SOLID)) != 0;
}

// A lit brazier stands within two tiles of the person.
bool beside_brazier(int32_t person) {
    const Chimp* c = chimp_at(person);
    if (c == nullptr) return false;
    const MissileTable& t = g_missile_table;
    for (int32_t i = 1; i < t.high_water && i < MISSILE_SLOTS; ++i) {
        const Missile& m = t.slots[i];
        if (m.state == 0 || m.kind != MISSILE_KIND_BRAZIER) continue;
        if (std::abs(m.tile_x - c->tile_x) <= BRAZIER_REACH && std::abs(m.tile_y - c->tile_y) <= BRAZIER_REACH)
            return true;
    }
    return false;
}

int32_t squared_tile_distance(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t dx = x0 - x1, dy = y0 - y1;
    return dx * dx + dy * dy;
}

// The target at (x, y) within the order reach of the first selected person.
// A building is named by its origin tile: then the building is the target.
bool within_reach(int32_t first, int32_t x, int32_t y) {
    const int32_t t = tile_at(x, y);
    int32_t building = t >= 0 ? g_world_map.building_id[t] : 0;
    if (const Structure* b = structure_at(building); b == nullptr || b->tile_x != x || b->tile_y != y) building = 0;
    const int32_t reach = order_reach(first, t, building);
    return reach >= 0 && squared_distance(first, x, y) <= reach;
}

// The person types whose reach comes from their missiles.
bool ranged_type(int32_t type) {
    return type == PERSON_ARCHER || type == PERSON_CROSSBOWMAN || type == PERSON_CATAPULT || type == PERSON_TREBUCHET ||
           type == PERSON_MANGONEL || type == PERSON_BALLISTA;
}

// Towers and gatehouses: in a networked game the wall rule judges them.
bool tower_or_gatehouse(int32_t type) { return (type >= 40 && type <= 47) || (type >= 74 && type <= 78); }

bool siege_engine_structure(int32_t type) {
    return type >= BUILDING_SIEGE_SITE_CATAPULT && type <= BUILDING_SIEGE_SITE_SHIELD;
}

// Whether the building at the pointed tile is something the selection deals
// with rather than walks onto: shooting engines are selected, or it stands
// in the first selected person's way (he cannot walk onto the tile), or it
// is solid there and only troops barred from walls are selected.
bool building_is_target(int32_t first, int32_t x, int32_t y) {
    if (first_selected_shooting_engine() > 0) return true;
    if (!reachable(first, x, y, selection_can_climb_ladders() != 0)) return true;
    const int32_t t = tile_at(x, y);
    return selection_only_wall_barred() != 0 && t >= 0 && (g_world_map.tile_flags[t] & TILE_FOOTPRINT_SOLID) != 0;
}

// Rule 5: the building under the pointer as a target of the selection.
bool judge_building(Hover& h, int32_t first, int32_t x, int32_t y) {
    const WorldView& v = g_world_view;
    const Structure* b = structure_at(v.building_under_mouse);
    if (b == nullptr || b->type == BUILDING_KILLING_PIT) return false;
    if (networked() && tower_or_gatehouse(b->type)) return false;
    if (selection_only_towers_and_shields() != 0) return false;
    if (!building_is_target(first, x, y)) return false;
    const int32_t lord = local_lord();
    const bool engineers_only = selection_only_engineers() != 0;
    if (lords_allied(b->owner, lord) || engineers_only) {
        const bool own_work = b->owner == lord && (b->type == BUILDING_OIL_SMELTER || siege_engine_structure(b->type));
        if (selection_has_engineers() != 0 && own_work && g_map_pointer.radar_pointing == 0) {
            h.action = HOVER_ENTER_BUILDING;
            h.cls = -1;
            return true;
        }
        return false;
    }
    if (b->type == BUILDING_PITCH_DITCH && selection_has_archers() == 0) return false;
    if (!within_reach(first, b->tile_x, b->tile_y)) return false;
    h.action = HOVER_ATTACK_BUILDING;
    h.cls = 2;
    return true;
}

// Rule 6: a wall tile or solid building cell of another lord.
bool judge_wall(Hover& h, int32_t first, int32_t x, int32_t y) {
    const WorldView& v = g_world_view;
    const WorldMap& m = g_world_map;
    const int32_t t = v.wall_under_mouse > 0 ? v.wall_under_mouse : tile_at(x, y);
    if (!is_wall_or_solid(t) || (m.tile_flags[t] & TILE_WALL_FIXED) != 0) return false;
    h.wall = TileIndex(t);
    if (selection_only_engineers() != 0) return false;
    const bool foreign = wall_owner(m, t) != local_lord();
    const Chimp* lead = chimp_at(first);
    if (lead == nullptr) return false;
    if (first_selected_ladderman() > 0) {
        if (!foreign) return false;
        h.action = HOVER_LADDERS;
        h.cls = 2;
        return true;
    }
    if (lead->type == PERSON_SIEGE_TOWER) {
        if (reachable_beside(first, x, y)) {
            h.action = HOVER_ATTACK_WALL;
            h.cls = 2;
        } else {
            no_pointer(h);
        }
        return true;
    }
    if (!foreign || selection_only_shields() != 0) return false;
    // Climbers walk onto a wall they can reach; the others attack it.
    if (selection_all_can_climb_ladders() != 0 && reachable(first, x, y, true)) return false;
    // A networked game may bar wall assaults: only what shoots then aims at
    // a wall.
    if (wall_assaults_barred() != 0 && !ranged_type(lead->type)) return false;
    if (!within_reach(first, x, y)) return false;
    h.action = HOVER_ATTACK_WALL;
    h.cls = 2;
    return true;
}

// The flood that looks for an open way for troops barred from walls.
constexpr int32_t OPEN_WAY_FLOOD_LIMIT = 100000;

// Whether a move of the selection to the tile can be carried out: the tile
// joins the first selected person's region for the player (from the land
// beyond the moat when he stands in one), a tower on it has room, someone
// selected can move, and troops barred from walls neither target a wall or
// a solid cell nor lack an open way there.
bool move_valid(int32_t first, int32_t x, int32_t y) {
    const WorldMap& m = g_world_map;
    TileSearcher& ts = g_tile_searcher;
    const Chimp* c = chimp_at(first);
    const int32_t t = tile_at(x, y);
    if (c == nullptr || t < 0) return false;
    const int32_t to = m.region_id[t];
    int32_t from = region_of(c->tile_x, c->tile_y);
    const int32_t at = tile_at(c->tile_x, c->tile_y);
    if (at >= 0 && (m.tile_flags[at] & TILE_MOAT) != 0)
        from = ts.find_land_beyond_moat(local_lord(), to, c->tile_x, c->tile_y);
    const int32_t links = selection_can_climb_ladders() != 0 ? LINKS_ALL : LINKS_NO_LADDERS;
    if (ts.regions_connected(local_lord(), from, to, links) == 0) return false;
    if (tower_lacks_room_for_selection(t) != 0) return false;
    if (selection_has_wall_barred() != 0) {
        if (is_wall_or_solid(t)) return false;
        if (ts.flood_through_open_buildings(c->tile_x, c->tile_y, x, y, OPEN_WAY_FLOOD_LIMIT) == 0) return false;
    }
    return true;
}

// Rule 7: a move to the tile, judged.
void judge_move(Hover& h, int32_t first, int32_t x, int32_t y) {
    h.action = HOVER_MOVE;
    h.cls = 2;
    if (tile_at(x, y) < 0 || selection_has_movable() == 0) {
        no_pointer(h);
        return;
    }
    if (!move_valid(first, x, y)) {
        // A person up on a wall or a building may still step off toward the
        // place.
        TileSearcher& ts = g_tile_searcher;
        if (ts.unit_is_on_structure_top(first) != 0 && ts.find_region_exit_toward(first, x, y) != 0) return;
        // Shown as refused; a click still sends the move, and the answer
        // says the place cannot be reached.
        set_order_cursor(65, 172, 1, 17);
        h.cls = 4;
        h.unreachable = true;
        return;
    }
    if (g_world_view.target_on_wall != 0) {
        set_order_cursor(181, 172, 1, 0);
        h.cls = 4;
    }
}

// The hover rules of a plain order (order kind 1).
Hover evaluate_normal(int32_t x, int32_t y) {
    MapPointer& mp = g_map_pointer;
    const WorldView& v = g_world_view;
    const WorldMap& m = g_world_map;
    Hover h;
    const int32_t first = next_selected_chimp(0);
    const int32_t lord = local_lord();
    const int32_t t = tile_at(x, y);
    const Chimp* lead = chimp_at(first);
    if (lead == nullptr) {
        no_pointer(h);
        return h;
    }
    // 1. Moat work for moat diggers (the later rules may still replace it).
    bool moat_rule = false;
    if ((v.target_own_moat != 0 || v.target_moat_marked != 0 || v.target_enemy_moat != 0) &&
        selection_has_moat_diggers() != 0) {
        set_order_cursor(91, 16, 25, 0);
        h.action = HOVER_MOAT;
        moat_rule = true;
    }
    bool decided = false;
    // 2. An own pitch ditch the archers can light from a brazier.
    if (v.target_pitch_ditch > 0 && v.target_pitch_ditch < PITCH_DITCH_SLOTS) {
        const PitchDitch& d = m.pitch_ditches.entries[v.target_pitch_ditch];
        if (d.player == lord && selection_has_archers() != 0 && beside_brazier(first) &&
            squared_tile_distance(lead->tile_x, lead->tile_y, d.x, d.y) <= PITCH_DITCH_REACH) {
            fire_pointer(h, HOVER_FIRE_PITCH);
            decided = true;
        }
    }
    // 3. A person of a lord not allied with us.
    const int32_t enemy = decided ? 0 : chimp_at_cursor(1);
    if (const Chimp* e = chimp_at(enemy)) {
        const bool engineers_only = selection_only_engineers() != 0;
        if (!lords_allied(e->player, lord) && person_visible_at_pointer(enemy) != 0 &&
            (!engineers_only || engine_accepts_selected_engineers(enemy) != 0)) {
            if (engine_accepts_selected_engineers(enemy) != 0 && reachable_beside(first, e->tile_x, e->tile_y)) {
                mp.hover_engine = enemy;
                h.action = HOVER_CREW_ENGINE;
                h.cls = -1;
                decided = true;
            } else if (selection_only_rolling_engines() == 0 && within_reach(first, e->tile_x, e->tile_y)) {
                mp.hover_target_person = enemy;
                mp.hover_target_serial = e->serial;
                fire_pointer(h, first_selected_engineer_with_load() > 0 && engineers_only ? HOVER_POUR_OIL
                                                                                          : HOVER_ATTACK_PERSON);
                decided = true;
            }
        }
    }
    // 4. An own siege engine: crew it, or call its crew out. Any engine of
    // the player's that lacks its crew takes his engineers, the mangonels
    // and ballistas on his towers too (an engine of another lord only when
    // it takes a crew from whoever comes: rule 3).
    if (!decided && mp.radar_pointing == 0) {
        const int32_t engine = chimp_at_cursor(2);
        if (const Chimp* e = chimp_at(engine); e != nullptr && person_visible_at_pointer(engine) != 0) {
            const bool lacks_crew = engine_crew_missing(engine) > 0 && selection_has_engineers() != 0;
            if (lacks_crew && reachable_beside(first, e->tile_x, e->tile_y)) {
                mp.hover_engine = engine;
                h.action = HOVER_CREW_ENGINE;
                h.cls = -1;
                decided = true;
            } else if (g_game_facts.mission <= LAST_MISSION_WITH_CREW_RECALL && e->selected != 0 &&
                       engine_crew_missing(engine) <= 0) {
                mp.hover_engine = engine;
                h.action = HOVER_RECALL_CREW;
                h.cls = -1;
                decided = true;
            }
        }
    }
    // 5. A building; 6. a wall.
    if (!decided) decided = judge_building(h, first, x, y);
    if (!decided) decided = judge_wall(h, first, x, y);
    // 7. A move to the tile, unless the moat work of rule 1 stands.
    if (!decided && !moat_rule) judge_move(h, first, x, y);
    // 8. The lord leads: only attacks and moves into his own towers and keep.
    if (first_selected_lord() != 0) {
        const bool attack =
            h.action == HOVER_ATTACK_PERSON || h.action == HOVER_ATTACK_BUILDING || h.action == HOVER_ATTACK_WALL;
        bool own_tower = false;
        if (const Structure* b = structure_at(t >= 0 ? m.building_id[t] : 0))
            own_tower = h.action == HOVER_MOVE && b->owner == lord && b->type >= 40 && b->type <= 44;
        if (!attack && !own_tower) {
            no_pointer(h);
            h.refused = true;
        }
    }
    return h;
}

// The engine the engineers would crew or call out, and the building they
// would go into, are marked while the pointer rests on them: the drawing
// shows each mark for the frame and clears it.
void highlight_hover_target(const Hover& h) {
    switch (h.action) {
        case HOVER_CREW_ENGINE:
        case HOVER_RECALL_CREW:
            if (Chimp* e = chimp_at(g_map_pointer.hover_engine))
                e->order_mark = h.action == HOVER_CREW_ENGINE ? ENGINE_MARK_CREW : ENGINE_MARK_RECALL;
            break;
        case HOVER_ENTER_BUILDING:
            if (Structure* b = g_structure_table.used(g_world_view.building_under_mouse))
                set_building_flash(*b, BUILDING_MARK_ENTER);
            break;
        default: break;
    }
}

// The judgement of the aimed order kinds.
Hover evaluate_aimed(int32_t x, int32_t y) {
    MapPointer& mp = g_map_pointer;
    Hover h;
    const int32_t first = next_selected_chimp(0);
    switch (mp.order_kind) {
        case ORDER_POUR_OIL: {
            const Chimp* e = chimp_at(first_selected_engineer_with_load());
            if (e == nullptr || (e->tile_x == x && e->tile_y == y)) {
                no_pointer(h);
                h.refused = true;
                break;
            }
            // The engineer's turn toward the place is left to his own
            // update: the pointer never writes a person.
            fire_pointer(h, 0);
            break;
        }
        case ORDER_LAUNCH_COW: {
            const int32_t engine = first_selected_catapult_or_trebuchet();
            const Chimp* c = chimp_at(engine);
            if (c != nullptr && within_reach(engine, x, y)) fire_pointer(h, 0);
            else no_pointer(h);
            break;
        }
        case ORDER_FIRE_AT_PLACE: {
            if (judge_building(h, first, x, y)) break;
            if (judge_wall(h, first, x, y)) break;
            const Chimp* c = chimp_at(first);
            const int32_t reach = c == nullptr || c->type == PERSON_LORD ? -1 : order_reach(first, tile_at(x, y));
            const bool shooter = c != nullptr && ranged_type(c->type);
            if (shooter && reach >= 0 && squared_distance(first, x, y) <= reach) fire_pointer(h, 0);
            else no_pointer(h);
            break;
        }
        case ORDER_ATTACK_PERSON: {
            const int32_t enemy = chimp_at_cursor(1);
            const Chimp* e = chimp_at(enemy);
            if (e == nullptr || lords_allied(e->player, local_lord())) {
                no_pointer(h);
                h.refused = true;
                break;
            }
            mp.hover_target_person = enemy;
            mp.hover_target_serial = e->serial;
            fire_pointer(h, HOVER_ATTACK_PERSON);
            break;
        }
        default: break;
    }
    return h;
}

// The first selected engine is crewed.
bool first_engine_crewed() {
    const int32_t engine = first_selected_catapult_or_trebuchet();
    return chimp_at(engine) != nullptr && engine_crew_missing(engine) <= 0;
}

void give_move(int32_t group, int32_t x, int32_t y) {
    MapPointer& mp = g_map_pointer;
    const uint32_t now = now_ms();
    const bool twice = mp.last_move_click_tile[0] == x && mp.last_move_click_tile[1] == y &&
                       now - mp.last_move_click_time <= DOUBLE_CLICK_MS;
    const bool patrol = mp.pointer_value != 0;
    if (g_key_state.shift != 0) {
        // The add modifier lays waypoints: the first click moves, the
        // others add waypoints 2..9.
        if (mp.waypoint_counter <= 1) {
            send_move_order(group, TilePlace{x, y}, mp.pointer_value != 0 ? mp.pointer_value : -1, 1);
        } else {
            send_waypoint_order(group, TilePlace{x, y}, std::min(mp.waypoint_counter, 9));
        }
        ++mp.waypoint_counter;
        mp.pointer_value = patrol ? 1 : 0;
    } else {
        send_move_order(group, TilePlace{x, y}, mp.pointer_value, twice ? 0x81 : 1);
        mp.waypoint_counter = 2;
        mp.pointer_value = 0;
    }
    mp.last_move_click_tile[0] = x;
    mp.last_move_click_tile[1] = y;
    mp.last_move_click_time = now;
}

void give_order(const Hover& h, int32_t x, int32_t y) {
    MapPointer& mp = g_map_pointer;
    const WorldView& v = g_world_view;
    const WorldMap& m = g_world_map;
    const int32_t group = local_selection_group();
    if (h.refused) return;
    switch (mp.order_kind) {
        case ORDER_ATTACK_PERSON:
            if (h.action != HOVER_ATTACK_PERSON) return;
            send_group_order(group, GroupOrder::at<GROUP_ORDER_ATTACK_PERSON>(
                                        PersonRef{mp.hover_target_person, mp.hover_target_serial}));
            speak_attack_ack(group, mp.hover_target_person);
            mp.order_kind = mp.last_order_kind = ORDER_NORMAL;
            break;
        case ORDER_POUR_OIL:
            send_group_order(group, GroupOrder::at<GROUP_ORDER_POUR_OIL>(TilePlace{x, y}));
            g_sound_director.play_engineer_line(23);
            break;
        case ORDER_LAUNCH_COW:
            if (h.action == HOVER_NOTHING) return;
            send_group_order(group, GroupOrder::at<GROUP_ORDER_THROW_COW>(TilePlace{mp.press_tile[0], mp.press_tile[1]},
                                                                          mp.aim_height));
            mp.order_kind = mp.last_order_kind = ORDER_NORMAL;
            if (first_engine_crewed()) g_sound_director.play_engineer_line(30);
            break;
        case ORDER_FIRE_AT_PLACE:
            if (h.action == HOVER_ATTACK_WALL) {
                send_group_order(group, GroupOrder::at<GROUP_ORDER_ATTACK_WALL_ANY_OWNER>(h.wall));
                speak_engine_ack(group);
            } else if (h.action == HOVER_ATTACK_BUILDING) {
                const Structure* b = structure_at(v.building_under_mouse);
                if (b != nullptr)
                    send_group_order(group, GroupOrder::at<GROUP_ORDER_ATTACK_BUILDING_ANY_OWNER>(
                                                BuildingRef{v.building_under_mouse, b->serial}));
                if (b != nullptr && b->type == BUILDING_PITCH_DITCH) speak_archer_line31();
                else speak_move_ack(group);
            } else if (h.cls == 2) {
                send_move_order(group, TilePlace{x, y}, 0, 0);
                send_group_order(group, GroupOrder::at<GROUP_ORDER_FIRE_AT_PLACE>(
                                            TilePlace{mp.press_tile[0], mp.press_tile[1]}, mp.aim_height));
                speak_engine_ack(group);
                mp.order_kind = mp.last_order_kind = ORDER_NORMAL;
            } else {
                return;
            }
            break;
        default:
            switch (h.action) {
                case HOVER_NOTHING: return;
                case HOVER_POUR_OIL:
                    send_group_order(group, GroupOrder::at<GROUP_ORDER_POUR_OIL>(TilePlace{x, y}));
                    g_sound_director.play_engineer_line(23);
                    break;
                case HOVER_ATTACK_PERSON: {
                    const Chimp* e = chimp_at(mp.hover_target_person);
                    if (e == nullptr || e->serial != mp.hover_target_serial) break;
                    send_group_order(group, GroupOrder::at<GROUP_ORDER_ATTACK_PERSON>(
                                                PersonRef{mp.hover_target_person, mp.hover_target_serial}));
                    speak_attack_ack(group, mp.hover_target_person);
                    break;
                }
                case HOVER_FIRE_PITCH: {
                    const int32_t d = v.target_pitch_ditch;
                    send_group_order(group, GroupOrder::at<GROUP_ORDER_FIRE_AT_DITCH>(
                                                DitchRef{d, m.pitch_ditches.entries[d].serial}));
                    speak_archer_line31();
                    break;
                }
                case HOVER_ATTACK_BUILDING: {
                    const Structure* b = structure_at(v.building_under_mouse);
                    if (b != nullptr)
                        send_group_order(group, GroupOrder::at<GROUP_ORDER_ATTACK_BUILDING>(
                                                    BuildingRef{v.building_under_mouse, b->serial}));
                    if (b != nullptr && b->type == BUILDING_PITCH_DITCH) speak_archer_line31();
                    else speak_move_ack(group);
                    break;
                }
                case HOVER_ENTER_BUILDING:
                    if (const Structure* b = structure_at(v.building_under_mouse)) {
                        send_group_order(group, GroupOrder::at<GROUP_ORDER_ENTER_BUILDING>(
                                                    BuildingRef{v.building_under_mouse, b->serial}));
                        if (b->type == BUILDING_OIL_SMELTER && selection_has_engineers() != 0)
                            g_sound_director.play_engineer_line(b->stock[GOOD_PITCH] > 0 ? 29 : 28);
                    }
                    break;
                case HOVER_CREW_ENGINE:
                    if (const Chimp* e = chimp_at(mp.hover_engine)) {
                        send_group_order(
                            group, GroupOrder::at<GROUP_ORDER_CREW_ENGINE>(PersonRef{mp.hover_engine, e->serial}));
                        g_sound_director.play_engineer_line(20);
                    }
                    break;
                case HOVER_RECALL_CREW:
                    if (const Chimp* e = chimp_at(mp.hover_engine)) {
                        send_group_order(
                            group, GroupOrder::at<GROUP_ORDER_CREW_LEAVES>(PersonRef{mp.hover_engine, e->serial}));
                        g_sound_director.play_engineer_line(22);
                    }
                    break;
                case HOVER_LADDERS:
                    send_group_order(group, GroupOrder::at<GROUP_ORDER_LADDERS>(h.wall));
                    speak_line36(group);
                    break;
                case HOVER_ATTACK_WALL:
                    send_group_order(group, GroupOrder::at<GROUP_ORDER_ATTACK_WALL>(h.wall));
                    speak_engine_ack(group);
                    break;
                default:
                    if (v.target_own_moat != 0 || v.target_enemy_moat != 0) {
                        send_group_order(group, GroupOrder::at<GROUP_ORDER_FILL_MOAT>(TilePlace{x, y}, 1000));
                        speak_select_ack(group);
                    } else if (v.target_moat_marked != 0) {
                        send_group_order(group, GroupOrder::at<GROUP_ORDER_DIG_MOAT>(TilePlace{x, y}, 1000));
                        speak_select_ack(group);
                    } else {
                        // The troops answer that they cannot get there; the
                        // hint line says it too.
                        if (h.unreachable) show_refusal_hint(HINT_NO_WAY_THERE);
                        give_move(group, x, y);
                        return;
                    }
                    break;
            }
            break;
    }
    mp.pointer_value = 0;
}

// A second press on the same own selected person soon after the first
// selects every one of his kind on screen.
bool double_click_select() {
    MapPointer& mp = g_map_pointer;
    const int32_t own = chimp_at_cursor(5);
    const Chimp* p = chimp_at(own);
    const uint32_t now = now_ms();
    if (p == nullptr || p->selected == 0 || own != mp.double_click_person ||
        now - mp.double_click_time > DOUBLE_CLICK_MS) {
        if (p != nullptr && p->selected != 0) {
            mp.double_click_person = own;
            mp.double_click_time = now;
        }
        return false;
    }
    mp.double_click_person = -1;
    if (select_all_of_type(local_lord(), p->type) > 0) send_local_selection();
    return true;
}

void leave_unit_page() {
    ScreenState& s = g_screen_state;
    if (s.screen == SCREEN_GAME && (s.sub_screen == PANEL_UNIT_COMMANDS || s.sub_screen == PANEL_HIDDEN_FROM_UNITS)) {
        g_game_facts.game_page = s.return_page != 0 ? s.return_page : BUILD_PAGE_CASTLE;
        set_screen(SCREEN_GAME, 0);
    }
}

void show_unit_page() {
    ScreenState& s = g_screen_state;
    if (s.screen != SCREEN_GAME) return;
    if (s.sub_screen != PANEL_UNIT_COMMANDS && s.sub_screen != PANEL_HIDDEN_FROM_UNITS) {
        s.return_page = s.sub_screen;
        unit_page_opened();
    }
    g_game_facts.game_page = s.sub_screen == PANEL_HIDDEN ? PANEL_HIDDEN_FROM_UNITS : PANEL_UNIT_COMMANDS;
    set_screen(SCREEN_GAME, 0);
}

// A press takes the person under the pointer: a box starts at the pointer
// and the first person whose picture it meets (whoever owns him) is
// selected; when it found someone, the box is closed as a large one, so that
// the next frame sends the selection (step 4 of the frame).
bool click_select(uint32_t now) {
    MapPointer& mp = g_map_pointer;
    CursorSet& c = g_cursor_set;
    c.begin_drag_box(g_world_view.zoom);
    const int32_t picked = box_select_first_any();
    mp.hovered_person = chimp_at_cursor(0);
    if (picked == 0) return false;
    mp.double_click_person = 0;
    c.end_drag_box(g_world_view.zoom);
    c.drag_large = 1;
    mp.box_started = 1;
    mp.last_click_select_time = now;
    return true;
}

// The selection dropped here and on every machine; the drag box is left as
// it stands.
void drop_selection() {
    MapPointer& mp = g_map_pointer;
    mp.hovered_person = 0;
    if (g_chimp_manager.sync_selection_count[local_lord()] > 0) send_clear_sync_selection();
    deselect_all_chimps();
    mp.pointer_state = POINTER_NOTHING_SELECTED;
}

void clear_selection_everywhere() {
    drop_selection();
    g_cursor_set.clear_drag_box();
}

}  // namespace

void on_map_pointer_frame(int32_t) {
    MapPointer& mp = g_map_pointer;
    CursorSet& c = g_cursor_set;
    const NetSession& n = g_net_session;
    const WorldView& v = g_world_view;
    update_radar_pointing(0);
    // The class of a frame that gives none is none.
    c.hover_kind = -1;

    // 1. Nothing while the outcome is shown, before the scripted start of
    // military mission 6, or under the start-of-game hint.
    if (outcome_popup_state != 0) return;
    if (g_game_facts.game_mode == GAME_MODE_MILITARY && g_game_facts.mission == 6 &&
        g_game_facts.mission_script_flag == 0)
        return;
    if (overlay_visible(OVERLAY_WARNING)) return;
    if (n.sync_state != 0) {
        if (c.drag_state == 2) {
            c.clear_drag_box();
            deselect_all_chimps();
        }
        return;
    }
    if (n.wait_state != 0) return;

    // 2. The frame's cursor and the marker animation.
    const int32_t large_before = mp.large_box_before;
    mp.large_box_before = c.drag_large;
    int32_t* cursor = g_world_view.order_cursor;
    cursor[3] = 0;
    const uint32_t now = now_ms();
    if (now - mp.anim_time > 70) {
        mp.anim_time = now;
        int32_t& frame = g_world_view.marker_frame;
        frame = frame >= 16 ? 1 : frame + 1;
        ++mp.anim_ticks;
    }
    Hover hover;
    auto finish = [&]() {
        c.hover_kind = hover.cls + 1;
        if (cursor[0] != 0 && v.pointer_over_map != 0) {
            WorldView& view = g_world_view;
            view.ghost_kind = 5;
            view.ghost_collection = cursor[1];
            view.ghost_frame = cursor[0];
            view.ghost_frame_count = std::max(cursor[2], 1);
            view.ghost_counter = mp.anim_ticks;
        }
    };
    set_order_cursor(0, 107, 0, 0);

    // 3. The group of the synchronised selection.
    const int32_t lord = local_lord();
    if (g_chimp_manager.sync_selection_count[lord] > 0) draw_selected_group(local_selection_group());

    // 4. A box just released.
    if (c.drag_state == 2 && mp.pointer_state != POINTER_TROOPS_SELECTED) {
        mp.waypoint_counter = 1;
        int32_t sent = 0;
        if (mp.pointer_state == POINTER_BOX_ADDING) {
            sent = send_local_selection();
            mp.order_kind = mp.last_order_kind = ORDER_NORMAL;
            set_order_cursor(0, 107, 0, 0);
            mp.pointer_state = POINTER_TROOPS_SELECTED;
        } else {
            if (g_chimp_manager.selected_count <= 0 || mp.last_click_select_time == 0) box_select();
            c.clear_drag_box();
            // The whole local selection goes: the command replaces the
            // player's synchronised selection on every machine, and the
            // persons of the one before it may still count as in it here
            // while the command that clears it waits for its tick (only
            // those outside it would be sent, and the new selection would
            // lose them).
            if (g_chimp_manager.selected_count > 0) sent = send_local_selection();
            if (sent != 0) {
                // A person taken by a click counts a double click from his
                // press.
                if (g_chimp_manager.selected_count == 1) {
                    mp.double_click_person = next_selected_chimp(0);
                    mp.double_click_time = mp.box_started != 0 ? mp.last_click_select_time : now;
                }
                if (first_selected_lord() == 0) show_unit_page();
                else leave_unit_page();
                mp.order_kind = ORDER_NORMAL;
                mp.pointer_state = POINTER_TROOPS_SELECTED;
            } else if (n.networked != 0 && mp.box_started != 0 && g_key_state.ctrl != 0 &&
                       g_chimp_manager.box_foreign_owner != 0) {
                // The alliance modifier on another player's person: offer,
                // accept or leave an alliance with him.
                alliance_click(g_chimp_manager.box_foreign_owner);
            } else {
                mp.pointer_state = POINTER_BOX_FOUND_NOTHING;
            }
        }
    }

    // A plain click that never grew into a box closes it once the button is
    // up, wherever it was let go: an open box would keep holding off the
    // radar, the arrow keys and the panel toggle.
    if (c.drag_state == 1 && c.left_held == 0 && c.drag_large == 0) c.clear_drag_box();

    // 5. Selection categories.
    if (mp.pointer_state == POINTER_TROOPS_SELECTED) count_selection_categories();

    // 6. A lord that was killed or whose game is decided gives no orders.
    if (!local_lord_gives_orders()) return finish();

    // 7. The selection is gone.
    // Every machine is told to drop this player's selection too, whatever
    // this one still counts of it.
    if (mp.pointer_state == POINTER_TROOPS_SELECTED && g_chimp_manager.selected_count <= 0 &&
        g_chimp_manager.sync_selection_count[lord] <= 0) {
        leave_unit_page();
        mp.hovered_person = 0;
        deselect_all_chimps();
        send_clear_sync_selection();
        c.clear_drag_box();
        mp.pointer_state = POINTER_NOTHING_SELECTED;
    }

    // 8. A person selected on its own when the countdown runs out: the unit
    // page opens (the build menu's castle page to return to) with him alone.
    if (mp.auto_select_countdown > 0 && --mp.auto_select_countdown == 0) {
        ScreenState& s = g_screen_state;
        deselect_all_chimps();
        if (Chimp* p = chimp_at(mp.auto_select_person); p != nullptr && s.screen == SCREEN_GAME) {
            show_unit_page();
            s.return_page = BUILD_PAGE_CASTLE;
            p->selected = 1;
            g_chimp_manager.selected_count = 1;
            if (send_selection_additions() != 0) {
                mp.order_kind = mp.last_order_kind = ORDER_NORMAL;
                mp.pointer_state = POINTER_TROOPS_SELECTED;
            }
        }
    }

    // 9. Over the map (or the radar) and with no pointer mode only.
    if ((v.pointer_over_map == 0 && mp.radar_pointing == 0) || g_world_map.pointer_mode != 0) return finish();

    // 10. The right button drops the selection.
    if (c.right_pressed) {
        leave_unit_page();
        clear_selection_everywhere();
        return finish();
    }

    int32_t x = 0, y = 0;
    const bool on_tile = pointer_tile(x, y);

    // 11. Nothing selected, or a box in progress.
    if (mp.pointer_state != POINTER_TROOPS_SELECTED) {
        if (c.left_pressed) {
            mp.box_started = 0;
            mp.double_click_person = -1;
            mp.pointer_value = 0;
            if (mp.pointer_state == POINTER_BOX_FOUND_NOTHING) clear_selection_everywhere();
            if (g_chimp_manager.selected_count <= 0) {
                if (g_key_state.shift != 0) mp.pointer_state = POINTER_BOX_ADDING;
                click_select(now);
            }
        } else if (!c.left_held) {
            // A box let go: the next frame takes its selection (step 4).
            if (c.left_released && c.drag_state == 1 && c.drag_large != 0) c.end_drag_box(g_world_view.zoom);
            g_chimp_manager.selected_count = 0;
            c.set_drag_box_around(4, 4, g_world_view.zoom);
            chimp_at_cursor(4);
        } else if (c.drag_state == 1) {
            c.end_drag_box(g_world_view.zoom);
            c.drag_state = 1;
            if (c.drag_large != 0 && now - mp.last_click_select_time > 200) {
                if (mp.pointer_state == POINTER_BOX_ADDING) box_select_add();
                else box_select();
            }
        }
        (void)large_before;
        return finish();
    }

    // 12. Troops selected: what a click would do, and the click. The persons
    // under the pointer are those whose pictures meet the 4 x 4 box around it.
    if (!on_tile) return finish();
    c.set_drag_box_around(4, 4, g_world_view.zoom);
    // The add modifier on an own soldier adds him to the group or takes him
    // out; elsewhere it lays waypoints (below).
    if (g_key_state.shift != 0 && mp.pointer_value == 0 && c.left_pressed) {
        const int32_t own = chimp_at_cursor(5);
        if (const Chimp* p = chimp_at(own)) {
            if (p->selected != 0) {
                deselect_chimp(own);
                send_deselect_person(own);
            } else {
                send_add_to_group(own);
            }
            return finish();
        }
    }
    hover = mp.order_kind == ORDER_NORMAL ? evaluate_normal(x, y) : evaluate_aimed(x, y);
    mp.hover_action = hover.action;
    highlight_hover_target(hover);
    if (c.left_pressed) {
        mp.press_tile[0] = mp.press_tile_copy[0] = x;
        mp.press_tile[1] = mp.press_tile_copy[1] = y;
        mp.press_armed = 1;
        // A press on the map begins a box at the pointer (not on the radar):
        // let go where it was pressed it is a click, dragged wide it selects
        // anew (below).
        if (mp.radar_pointing == 0) c.begin_drag_box(g_world_view.zoom);
        // A press on an own soldier where a move would go: a double click
        // takes every one of his kind on screen, else the selection starts
        // afresh with him, selected or not: the local selection and every
        // machine's are cleared, and the press takes him as a press with
        // nothing selected does (the box is begun at the pointer before it
        // is read).
        // The double click is judged wherever a move would go, on a wall
        // top too; a press on the radar is always an order there.
        const bool move_here = hover.action == HOVER_MOVE && mp.order_kind == ORDER_NORMAL && mp.radar_pointing == 0;
        if (move_here && double_click_select()) {
            mp.press_armed = 0;
            return finish();
        }
        if (move_here && hover.cls == 2 && g_world_view.order_cursor[0] == 0) {
            if (chimp_at_cursor(5) != 0) {
                deselect_all_chimps();
                send_clear_sync_selection();
                mp.box_started = 0;
                mp.pointer_value = 0;
                click_select(now);
                mp.order_kind = ORDER_NORMAL;
                mp.pointer_state = POINTER_NOTHING_SELECTED;
                mp.press_armed = 0;
                return finish();
            }
        }
    } else if (c.left_held && c.drag_state == 1) {
        // The box follows the pointer. Grown large, it starts a new box
        // selection: without the add modifier the selection is dropped first,
        // the box kept (the frames after select by it and send what it
        // holds when it is let go).
        c.end_drag_box(g_world_view.zoom);
        c.drag_state = 1;
        if (c.drag_large != 0) {
            if (g_key_state.shift == 0) drop_selection();
            mp.pointer_state = g_key_state.shift != 0 ? POINTER_BOX_ADDING : POINTER_NOTHING_SELECTED;
            mp.press_armed = 0;
        }
    } else if (c.left_released && mp.press_armed != 0) {
        mp.press_armed = 0;
        give_order(hover, x, y);
    }
    finish();
}

// ---------------------------------------------------------------------------
// Reset.

bool local_lord_gives_orders() {
    const int32_t lord = local_lord();
    const LordRecord& r = g_lord_records[lord];
    if (r.defeated_by != 0) return false;
    if (r.outcome == 0) return true;
    return networked() && lord == g_lords_state.game.game_decided;
}

void reset_map_pointer() {
    MapPointer& mp = g_map_pointer;
    g_cursor_set.hover_kind = -1;
    const int32_t sub_mode = mp.unit_page_sub_mode;
    const int32_t variant = mp.object_variant;
    mp = MapPointer{};
    mp.unit_page_sub_mode = sub_mode;
    mp.object_variant = variant;
    // The pointer's drawing state in the view starts again with it.
    WorldView& v = g_world_view;
    v.marker_frame = 1;
    v.order_cursor[0] = 0;
    v.order_cursor[1] = 107;
    v.order_cursor[2] = 0;
    v.order_cursor[3] = 0;
}

// ---------------------------------------------------------------------------
// Placement classes.

// A pointer mode places with the footprint side of its build code.
int32_t pointer_mode_footprint(int32_t mode) { return footprint_side_of_code(mode); }

}  // namespace vk
