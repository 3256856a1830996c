// Every order a player gives his army, from his hand to what his troops do:
// one table of rows, each a click of the map pointer (its press and release
// frames over the pointed tile, person, building or wall), a press of a
// unit-page button through the page's widget input pass after its frame was
// drawn, or a key; the commands the action queues; and, at the tick the
// command runs (or some ticks on), what the player then sees: where the
// troops go, what the engines aim at, who owns what, what the page shows.
//
// The same table is played on two machines of a networked game: the
// issuing machine plays the hand and sends its commands; the other machine
// receives only those, and the effect is asserted there, with both
// machines' sync checksums equal.
#include "../../buildings/buildings_fixture.h"

#include "buildings/building_types.h"
#include "buildings/game_tick.h"
#include "buildings/goods_ids.h"
#include "buildings/footprints.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "military/group_marks_draw.h"
#include "military/group_orders.h"
#include "military/order_targets.h"
#include "military/selection.h"
#include "military/sync_selection.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/chore_types.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "people/missile_kinds.h"
#include "people/missiles.h"
#include "people/person_types.h"
#include "people/siege/siege_crew.h"
#include "people/ranged_targeting.h"
#include "people/troops/engineer.h"
#include "platform/core/random_table.h"
#include "platform/display/display.h"
#include "platform/gfx/current_control.h"
#include "platform/input/hot_keys.h"
#include "platform/input/mouse.h"
#include "platform/input/window_procedure.h"
#include "support/scripted_host.h"
#include "ui/hot_key_actions.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/map_pointer.h"
#include "ui/ingame/unit_page.h"
#include "ui/notice_receiver.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/uc_layout.h"
#include "ui/widgets.h"
#include "world/minimap.h"
#include "world/pitch_ditches.h"
#include "world/screen_order.h"
#include "world/tile_flags.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace vk {
namespace {

// Start value of the random table. play() sets it before and again after the simulation reset and
// then refills the table, so two plays of one row draw the same numbers. The checksum comparison
// of the two machines rests on this: a seed that changed between plays would make equal orders end
// in different worlds.
constexpr uint32_t SEED = 20250311u;

// --- The scene ---------------------------------------------------------------
//
// Lord 1's army on open ground about (150, 150); lord 2's spearman, his
// crewless catapult, his stone wall (x 175, rows 140..160) and his house to
// the east; lord 1's oil smelter, goods yard and keep to the west. Each
// person is drawn at a place of his own on the view (20 pixels apart), so a
// pointer over his picture picks him alone.
struct Scene {
    // Slot numbers in the people table, with 0 for nobody. They hold for one play only: each play
    // resets the simulation and builds the scene again, and the rows reach these fields through
    // member pointers, so a row names a role rather than a number.
    int32_t archer = 0, archer2 = 0, sword = 0, sword2 = 0, ladder = 0, ladder2 = 0;
    int32_t engineer = 0, engineer2 = 0, oil_engineer = 0, catapult = 0, mangonel = 0, tunneller = 0;
    int32_t enemy = 0, enemy_catapult = 0;
    // Slot numbers in the structure table, except the ditch, which is what add_pitch_ditch
    // returned.
    int32_t smelter = 0, house = 0, keep = 0, yard = 0, ditch = 0;
};

// The rows click this wall at y 150 and 152. The widest spread they allow along it is 6 tiles, so
// y 144 to 156, which stays inside 140 to 160; a shorter wall would let troops go round its ends.
constexpr int32_t WALL_X = 175, WALL_FIRST_Y = 140, WALL_LAST_Y = 160;
// One tile from the second archer at (151, 150) and diagonal to the first at (150, 150), so both
// stand by the fire that the pitch ditch row needs.
constexpr int32_t BRAZIER_X = 151, BRAZIER_Y = 149;
// A picture is 10 wide and people are drawn 20 apart, which leaves a gap of 10 between neighbours.
// The pick box reaches 2 pixels each way from a picture's middle, so it can't touch the next
// person.
constexpr int32_t PERSON_W = 10, PERSON_H = 20;

// Counts the people drawn so far. build_scene sets it back to 0, so a person gets the same picture
// place in every play.
int32_t g_drawn_at = 0;

// Puts a person in the middle of a tile, at 8 units to the tile: x 150 becomes 150 * 8 + 4 = 1204.
// He is made active and military at once, so that he can take orders without any ticks in between.
int32_t person(int32_t lord, int32_t type, int32_t x, int32_t y) {
    const int32_t p = g_chimp_manager.spawn_chimp(lord, lord, x * 8 + 4, y * 8 + 4, 8, type);
    Chimp& c = g_chimp_manager.slots[p];
    c.status = CHIMP_ACTIVE;
    c.military = 1;
    // The places run from left to right in the order of the calls: the first archer at 20, the
    // first swordsman, third to come, at 20 + 20 * 2 = 60, and the last of the fourteen at 280.
    // Hand::frame reads this rectangle back to find where to point.
    c.screen_rect[0] = static_cast<int16_t>(20 + 20 * g_drawn_at++);
    c.screen_rect[1] = 100;
    c.screen_rect[2] = PERSON_W;
    c.screen_rect[3] = PERSON_H;
    return p;
}

// The slot number is not checked, so this is for people known to exist. Hand::frame uses chimp_at
// instead, because its point may name nobody.
Chimp& chimp(int32_t p) { return g_chimp_manager.slots[p]; }

// A building of the code placed as the placement command places it, with
// its corner at (x, y).
int32_t build(int32_t lord, int32_t x, int32_t y, int32_t code) {
    // last_placed is cleared before the call, so a refused placement gives back 0 and not the slot
    // of the building placed before it. The refusal itself is reported with the placement's reason
    // code and the scene goes on.
    WorldMap& m = g_world_map;
    m.last_placed = 0;
    const int32_t r = place_building(lord, x, y, code, footprint_side_of_code(code), 15);
    EXPECT_EQ(r, 0) << "code " << code << " at " << x << "," << y << " reason " << m.placement_reason;
    const int32_t slot = m.last_placed;
    // The state is set by hand so that the building counts as standing at once. The slot is looked
    // up first, since after a refusal there is nothing to change.
    if (Structure* b = g_structure_table.used(slot)) b->state = STRUCTURE_LIVE;
    return slot;
}

// Builds the same world for every play, in a fixed order: walls, stocks, buildings, two ticks,
// path data, people, then the ditch and the brazier. Slots are handed out along the way, so a step
// that ran on one machine only, or in another order, would part the two worlds. What a single row
// needs on top belongs in its prepare function, which also runs on both machines.
Scene build_scene() {
    Scene s;
    g_drawn_at = 0;
    StructureTable& table = g_structure_table;
    WorldMap& m = g_world_map;
    // Lord 2's wall, stone on the ground's height.
    for (int32_t y = WALL_FIRST_Y; y <= WALL_LAST_Y; ++y) {
        // The flags, owner and height are written straight into the map without any placement, so
        // the path data know nothing of this wall until the refresh further down.
        const int32_t t = tile_at(WALL_X, y);
        m.tile_flags[t] |= TILE_WALL | TILE_WALL_PIECE;
        // The owner map holds the lord's number less one, so lord 2 is written as 1. The wall
        // pieces meant for lord 1 set no owner.
        m.owner[t] = 1;  // lord 2
        m.height[t] = 40;
    }
    // The buildings stand before the armies come (no lord builds with an
    // enemy about); the keep brings its goods yard.
    for (const int32_t lord : {1, 2}) {
        LordRecord& r = g_lords_state.lords[lord];
        // Both lords get the same stock before anything is placed. The ammunition row does not
        // count from these 500 stones but from the 30 stored after the ticks.
        r.goods[GOOD_GOLD] = 5000;
        for (const int32_t good : {GOOD_WOOD, GOOD_STONE, GOOD_IRON, GOOD_PITCH}) r.goods[good] = 500;
    }
    s.keep = build(1, 124, 134, BUILD_CODE_KEEP_1);
    s.smelter = build(1, 110, 150, BUILD_CODE_OIL_SMELTER);
    s.house = build(2, 165, 165, BUILD_CODE_HOUSE);
    // build() gives back a single slot, the one last placed, so the yard that comes with the keep
    // is looked up in the lord's record of key buildings. This has to follow the keep's placement.
    s.yard = g_lords_state.lords[1].key_buildings[KEY_BUILDING_GOODS_YARD].slot;
    // Their first structure passes: they stand and take goods.
    for (int32_t k = 0; k < 2; ++k) run_game_tick();
    // The stock that the ammunition row spends from: it expects 30 - 10 = 20 stones to be left, so
    // another amount here changes that row's number too.
    table.store_goods(1, GOOD_STONE, 30);
    m.tile_flags[tile_at(BRAZIER_X, BRAZIER_Y)] |= TILE_WALL | TILE_WALL_PIECE;  // lord 1's
    // The walls were written directly into the tile flags, so the searcher's tiles and regions are
    // made anew once the last of them stands and before any troops are ordered about. Without this
    // the routes would rest on the map as it was before the walls. The wall piece of the demolish
    // row comes after this point, but nobody walks in that row.
    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.relabel_regions(RELABEL_NOW);
    s.archer = person(1, PERSON_ARCHER, 150, 150);
    s.archer2 = person(1, PERSON_ARCHER, 151, 150);
    s.sword = person(1, PERSON_SWORDSMAN, 150, 152);
    s.sword2 = person(1, PERSON_SWORDSMAN, 151, 152);
    s.ladder = person(1, PERSON_LADDERMAN, 150, 154);
    s.ladder2 = person(1, PERSON_LADDERMAN, 151, 154);
    s.engineer = person(1, PERSON_ENGINEER, 150, 156);
    s.engineer2 = person(1, PERSON_ENGINEER, 151, 156);
    s.oil_engineer = person(1, PERSON_ENGINEER, 152, 156);
    // This is what sets him apart from the other two engineers. The row for order 8 checks that
    // the value is back at 0 once loads are put down.
    chimp(s.oil_engineer).carried = 1;
    s.catapult = person(1, PERSON_CATAPULT, 146, 150);
    // The crew is a bare count here, with no members named. That is enough for firing; the row
    // that calls the crew out fills in the members itself.
    chimp(s.catapult).crew = 2;
    chimp(s.catapult).ai_status = 0;
    s.mangonel = person(1, PERSON_MANGONEL, 144, 158);
    // A crewless engine that waits for engineers, as is lord 2's catapult below. One row crews
    // this one, another captures that one.
    chimp(s.mangonel).ai_status = MOVER_CREW_WAIT;
    s.tunneller = person(1, PERSON_TUNNELER, 152, 154);
    s.enemy = person(2, PERSON_SPEARMAN, 165, 150);
    s.enemy_catapult = person(2, PERSON_CATAPULT, 160, 158);
    chimp(s.enemy_catapult).ai_status = MOVER_CREW_WAIT;
    // Lord 1's own pitch ditch, and a lit brazier on a piece of his wall
    // beside the archers.
    s.ditch = add_pitch_ditch(1, 156, 146);
    // The table is emptied before the brazier goes in, so the brazier is the one missile the scene
    // starts with.
    missile_table_reset();
    // Start and target are the same point, the middle of the brazier's tile: 151 * 8 + 4 = 1212
    // and 149 * 8 + 4 = 1196. It has no way to travel and burns where it stands.
    spawn_missile(0, 1, 0, BRAZIER_X * 8 + 4, BRAZIER_Y * 8 + 4, 8, BRAZIER_X * 8 + 4, BRAZIER_Y * 8 + 4, 8,
                  MISSILE_KIND_BRAZIER, 0);
    return s;
}

// --- The hand -----------------------------------------------------------------
//
// What the player points at: a tile, and over it the person whose picture
// the pointer is on, the building, the wall, the moat.
struct Point {
    // The rows fill this struct by position, so the order of the fields matters: {166, 166, 0,
    // s.house} names a building, the sixth value is the moat and the seventh the ditch. A new
    // field belongs at the end, or the rows would silently point at something else.
    int32_t x = 0, y = 0;
    int32_t person = 0;  // the person pointed at (by his picture), 0 none
    int32_t building = 0;
    // Holds a tile index as tile_at gives it, not a flag.
    int32_t wall = 0;  // the wall tile or solid cell picked, 0 none
    int32_t moat = 0;  // 1 a moat to fill, 2 a dig mark
    int32_t ditch = 0;
    int32_t on_wall = 0;  // the pick lies on a wall top
};

// Plays the player's input by writing the globals that the view, the mouse and the keys would
// fill, then calling the same handlers a frame calls. Host and page are borrowed from the fixture.
// Time moves only where these methods add to the host's clock, so the gaps between clicks are
// exact and the double-click rows can rely on them.
struct Hand {
    test::ScriptedHost* host = nullptr;
    WidgetList* page = nullptr;

    // One frame of the map pointer over the point with the left button's
    // edges, as the game view's frame runs it (the idle reset, the pointer
    // frame, the dispatcher and the tools in their order).
    void frame(const Point& p, bool pressed, bool held, bool released, bool right = false) {
        // Every pick of the view is written in each frame, zeros included, so nothing pointed at
        // in the frame before can leak into this one.
        WorldView& v = g_world_view;
        v.pointer_over_map = 1;
        v.mouse_tile_x = p.x;
        v.mouse_tile_y = p.y;
        v.mouse_tile = tile_at(p.x, p.y);
        v.target_raw_tile = v.mouse_tile;
        v.target_tile = v.mouse_tile;
        v.chimp_under_mouse = p.person;
        v.building_under_mouse = p.building;
        v.wall_under_mouse = p.wall;
        // One field of the point feeds two picks: 1 is a moat to fill, 2 a dig mark, and any other
        // value clears both.
        v.target_own_moat = p.moat == 1 ? 1 : 0;
        v.target_moat_marked = p.moat == 2 ? 1 : 0;
        v.target_pitch_ditch = p.ditch;
        v.target_on_wall = p.on_wall;
        // With nobody pointed at, the pointer goes to -100, far from the pictures, the first of
        // which starts at 20. So a click on ground or a building can't pick a person by accident.
        int32_t sx = -100, sy = -100;
        if (const Chimp* c = chimp_at(p.person)) {
            // The middle of the picture: the first archer, drawn at (20, 100) and 10 by 20 in
            // size, is pointed at (25, 110).
            sx = c->screen_rect[0] + PERSON_W / 2;
            sy = c->screen_rect[1] + PERSON_H / 2;
        }
        point_view(sx, sy);
        CursorSet& c = g_cursor_set;
        c.left_pressed = pressed ? 1 : 0;
        c.left_held = held ? 1 : 0;
        c.left_released = released ? 1 : 0;
        c.right_pressed = right ? 1 : 0;
        c.right_held = 0;
        map_pointer_idle(0);
        on_map_pointer_frame(0);
        map_pointer_dispatch(0);
        drag_place(0);
        place_under_pointer(0);
        mark_target(0);
        // A press or release lasts for one frame, so these edges are cleared once the handlers
        // have seen them. Left held is not cleared, as a drag goes on over several frames; the
        // next frame sets it anew.
        c.left_pressed = c.left_released = c.right_pressed = 0;
        // One frame takes 40 ms. The row with the second press on a soldier depends on this step.
        host->clock_ms += 40;
    }
    // The pointer over the view's point and the pick box around it.
    void point_view(int32_t sx, int32_t sy) {
        // The mouse is kept in screen coordinates, so the view's origin is taken off; the pick box
        // stays in the view's own coordinates. For the point (25, 110) the box runs from (23, 108)
        // to (27, 112), inside the first archer's picture.
        g_world_view.zoom = 0;
        g_cursor_set.mouse_x = sx - g_display.view_origin_x;
        g_cursor_set.mouse_y = sy - g_display.view_origin_y;
        int32_t* b = g_cursor_set.fixed_box;
        b[0] = sx - 2, b[1] = sy - 2, b[2] = sx + 2, b[3] = sy + 2;
    }
    // A hover, then a click (the press, a hand's pause, the release).
    void click(const Point& p) {
        // A whole click takes 40 + 40 + 80 + 40 = 200 ms, so in two clicks in a row the second
        // press comes 200 ms after the first. That is what makes the pair quick enough for a
        // double click.
        frame(p, false, false, false);
        frame(p, true, true, false);
        host->clock_ms += 80;
        frame(p, false, false, true);
    }
    // A single frame with the right button's press; no release follows, as the map's drop of the
    // selection acts on the press.
    void right_click(const Point& p) { frame(p, false, false, false, true); }

    // The radar of the unit page over the map about (x, y): a point of it
    // whose tile lies within a tile of (x, y) each way, pressed and let go.
    bool radar_click(int32_t x, int32_t y) {
        // Sets up the radar's window by hand, then searches it for a pixel that the radar's own
        // mapping takes to the wanted tile, and presses there. The mapping is thus tested along
        // with the order, and no pixel position is written down here. Returns false when no pixel
        // fits, in which case nothing was pressed.
        Minimap& radar = g_minimap;
        radar.screen_x = g_display.layout_x + RADAR_X, radar.screen_y = g_display.layout_y + RADAR_Y;
        radar.width = radar.height = RADAR_SIZE;
        radar.scale = 2, radar.col_px = 2, radar.row_px = 1;
        // The radar's window centred on the tile: its entry of the
        // screen-order table gives its column and row pair.
        const int32_t* order = g_screen_order.tile_order + tile_order_start(g_world_map.rotation);
        // The order table has 401 entries to a pair of rows, and 201 such pairs. An entry e lies
        // in column e % 401 and in row 2 * (e / 401). For e = 40200 that is column 100 and row
        // 200, so the window starts at column 37 and row 74, which puts the tile 63 columns and
        // 126 rows into it.
        const int32_t wanted = tile_at(x, y);
        for (int32_t e = 0; e < 401 * 201; ++e)
            if (order[e] == wanted) {
                radar.first_col = e % 401 - 63;
                radar.first_row = 2 * (e / 401) - 126;
                break;
            }
        radar.pointer_over = 1;
        g_screen_state.screen = SCREEN_GAME;
        g_screen_state.sub_screen = PANEL_UNIT_COMMANDS;
        CursorSet& c = g_cursor_set;
        // Scans pixel by pixel from the top left and takes the first that fits. One tile of slack
        // each way is allowed, so the order may land beside the wanted tile; the row that uses
        // this widens its reach for that.
        for (int32_t dy = 0; dy < RADAR_SIZE; ++dy)
            for (int32_t dx = 0; dx < RADAR_SIZE; ++dx) {
                c.mouse_x = radar.screen_x + dx, c.mouse_y = radar.screen_y + dy;
                // Both start at -1, so a pixel the mapping gives no tile for is passed over.
                int32_t tx = -1, ty = -1;
                minimap_mouse_to_tile(tx, ty);
                if (tx < 0 || std::abs(tx - x) > 1 || std::abs(ty - y) > 1) continue;
                radar_frame(true, false);
                host->clock_ms += 100;
                radar_frame(false, true);
                return true;
            }
        return false;
    }
    // As frame(), but with the pointer off the map and without the drag, placing and marking
    // tools, so an order that comes out of it can only come from the radar. Here left held is
    // cleared too, as a radar press is not dragged.
    void radar_frame(bool pressed, bool released) {
        g_world_view.pointer_over_map = 0;
        CursorSet& c = g_cursor_set;
        c.left_pressed = pressed ? 1 : 0;
        c.left_held = pressed ? 1 : 0;
        c.left_released = released ? 1 : 0;
        map_pointer_idle(0);
        on_map_pointer_frame(0);
        map_pointer_dispatch(0);
        c.left_pressed = c.left_released = c.left_held = 0;
        host->clock_ms += 40;
    }

    // The unit page: a frame drawn, then the button of the id pressed at its
    // middle and let go, through the page's widget input pass.
    Widget* button(int32_t user_id, bool right) {
        // The left and right buttons are told apart by kind as well as by id, and widgets without
        // an input handler are skipped, as a press on them would do nothing. Gives null when the
        // page has no such button.
        for (Widget* w = page->table; w->kind != WIDGET_END; ++w) {
            const bool drop = (w->kind & WIDGET_KIND_MASK) == WIDGET_RIGHT_BUTTON;
            if (w->user_id == user_id && w->on_input != nullptr && drop == right) return w;
        }
        return nullptr;
    }
    // Returns false without any input when the button is missing or blocked. The rows don't look
    // at the result: a press that failed shows up as a command missing from the row's list.
    bool press(int32_t user_id, bool right = false) {
        g_screen_state.screen = SCREEN_GAME;
        g_screen_state.sub_screen = PANEL_UNIT_COMMANDS;
        g_world_view.pointer_over_map = 0;
        // The selection is counted and the page drawn before the button is looked at, because
        // drawing brings the page up to date with the selection. Reading the blocked mark before
        // this would judge the button by the last frame.
        count_selection_categories();
        widget_list_run(*page, WIDGET_PASS_DRAW);
        Widget* w = button(user_id, right);
        if (w == nullptr || w->blocked != 0) return false;
        CursorSet& c = g_cursor_set;
        // Widget places are relative to the page, so the page's origin is added, and half the size
        // leads to the button's middle.
        c.mouse_x = page->origin_x + w->x + w->width / 2;
        c.mouse_y = page->origin_y + w->y + w->height / 2;
        c.left_pressed = c.left_held = right ? 0 : 1;
        c.right_pressed = right ? 1 : 0;
        // Two input passes, one with the press and one with the release 100 ms later, since a
        // button may act on either edge.
        widget_list_input(*page);
        c.left_pressed = c.right_pressed = c.left_held = 0;
        host->clock_ms += 100;
        c.left_released = right ? 0 : 1;
        c.right_released = right ? 1 : 0;
        widget_list_input(*page);
        c.left_released = c.right_released = 0;
        widget_list_run(*page, WIDGET_PASS_DRAW);
        host->clock_ms += 100;
        return true;
    }
    // A key of the keyboard, with Ctrl held or not.
    void key(int32_t key, bool ctrl = false) {
        // Ctrl is let go again afterwards, so it can't change the meaning of later input in the
        // row. Shift is not handled here: the rows that need it set and clear it themselves.
        g_key_state.ctrl = ctrl ? 1 : 0;
        hot_key_down(key, true);
        g_key_state.ctrl = 0;
    }
};

// --- The table -----------------------------------------------------------------

// The player's selection, as a box over them leaves it: the pointer then
// sends it (the selection command) and shows the unit page.
using Pick = std::vector<int32_t Scene::*>;

// One order from hand to effect. The functions are plain pointers, so their lambdas can capture
// nothing and get what they need from the scene. The effect takes no Hand: it must be checkable on
// a machine where nobody clicked. The commands are compared as a whole list, so an extra one fails
// the row just as a missing one does.
struct Row {
    const char* what;
    Pick pick;
    void (*act)(Hand&, const Scene&);
    std::vector<int32_t> sent;  // the commands the action queues, in order
    int32_t settle;             // game ticks after the command's tick before the effect is seen
    void (*effect)(const Scene&);
    // What the row's world holds besides the scene, on every machine.
    void (*prepare)(const Scene&) = nullptr;
};

// Members of the row's selection walk to places within `reach` tiles of
// (x, y) on their order.
void expect_walking_near(int32_t p, int32_t x, int32_t y, int32_t reach) {
    // Judges the place he was ordered to, not where he stands, because most rows look right after
    // the command and he has hardly set out. The larger of the two differences counts: a reach of
    // 2 about (140, 140) allows 138 to 142 on both axes.
    const Chimp& c = chimp(p);
    EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER) << "person " << p;
    EXPECT_LE(std::max(std::abs(c.order_x - x), std::abs(c.order_y - y)), reach)
        << "person " << p << " goes to " << c.order_x << "," << c.order_y << ", not near " << x << "," << y;
}

// The number of his group's record. It reads 0 for a person taken out of the selection, yet record
// 0 also exists, as the scratch record of the last row, so test for membership before reading a
// record through it.
int32_t group_of(int32_t p) { return chimp(p).tribe; }

// The table is built once and shared by both tests. The rows hold no state and each play starts
// from a fresh world, so their order doesn't matter and a row can be played any number of times.
const std::vector<Row>& order_rows() {
    static const std::vector<Row> rows = {
        {"a click on open ground moves the troops there",
         {&Scene::sword, &Scene::sword2},
         [](Hand& h, const Scene&) {
             h.click({140, 140});
         },
         {CHORE_MOVE_ORDER},
         0,
         [](const Scene& s) {
             // Two men can't both be sent to the clicked tile, hence the reach of 2 instead of an
             // exact match.
             for (const int32_t p : {s.sword, s.sword2}) expect_walking_near(p, 140, 140, 2);
             EXPECT_EQ(g_tribe_table.records[group_of(s.sword)].double_click_move, 0);
         }},
        {"two quick clicks on one tile mark the move as a double click",
         {&Scene::sword, &Scene::sword2},
         [](Hand& h, const Scene&) {
             h.click({140, 140});
             h.click({140, 140});
         },
         {CHORE_MOVE_ORDER, CHORE_MOVE_ORDER},
         0,
         [](const Scene& s) {
             expect_walking_near(s.sword, 140, 140, 2);
             EXPECT_EQ(g_tribe_table.records[group_of(s.sword)].double_click_move, 1);
         }},
        {"clicks with the add modifier lay waypoints after the first move",
         {&Scene::sword},
         [](Hand& h, const Scene&) {
             // Shift stays down over all three clicks: the first gives the plain move and the
             // later two add waypoints to it. It is cleared before the row ends, so no later input
             // sees it.
             g_key_state.shift = 1;
             h.click({140, 140});
             h.click({140, 130});
             h.click({130, 130});
             g_key_state.shift = 0;
         },
         {CHORE_MOVE_ORDER, CHORE_GROUP_WAYPOINT, CHORE_GROUP_WAYPOINT},
         0,
         [](const Scene& s) {
             const Tribe& t = g_tribe_table.records[group_of(s.sword)];
             EXPECT_EQ(t.move_mode, -1) << "a patrol of one pass";
             // Three clicks leave four entries. The second and third click are entries 2 and 3, so
             // two entries stand before them.
             EXPECT_EQ(t.waypoint_count, 4);
             EXPECT_EQ(t.waypoints[2][0], 140);
             EXPECT_EQ(t.waypoints[2][1], 130);
             EXPECT_EQ(t.waypoints[3][0], 130);
             EXPECT_EQ(t.waypoints[3][1], 130);
         }},
        {"the patrol button, then a click: the troops walk the patrol",
         {&Scene::sword},
         [](Hand& h, const Scene&) {
             // The button queues nothing itself, as the row's list holds just the one move order.
             // It changes the mode in which the next click is sent, and the effect finds that mode
             // on the group's record.
             h.press(UNIT_BUTTON_PATROL);
             h.click({140, 140});
         },
         {CHORE_MOVE_ORDER},
         0,
         [](const Scene& s) {
             expect_walking_near(s.sword, 140, 140, 2);
             EXPECT_EQ(g_tribe_table.records[group_of(s.sword)].move_mode, 1);
         }},
        {"a click on an enemy soldier: the swordsmen close in, the archers aim at him",
         {&Scene::sword, &Scene::archer},
         [](Hand& h, const Scene& s) {
             h.click({165, 150, s.enemy});
         },
         {CHORE_GROUP_ORDER},
         0,
         [](const Scene& s) {
             const Tribe& t = g_tribe_table.records[group_of(s.sword)];
             EXPECT_EQ(t.person_target, s.enemy);
             // Compared with the tile the enemy is on after the tick, not the one that was
             // clicked, so the check holds even if he has moved.
             EXPECT_EQ(t.person_target_tile, chimp(s.enemy).tile) << "the pursuit follows where he is going";
             expect_walking_near(s.sword, 165, 150, 2);
             EXPECT_EQ(chimp(s.sword).order_target, s.enemy);
             EXPECT_EQ(chimp(s.archer).target_type, TARGET_PERSON);
             EXPECT_EQ(chimp(s.archer).order_target, s.enemy);
         }},
        {"a click on an enemy house: the catapult shells it, the swordsmen attack it",
         {&Scene::catapult, &Scene::sword},
         [](Hand& h, const Scene& s) {
             h.click({166, 166, 0, s.house});
         },
         {CHORE_GROUP_ORDER},
         0,
         [](const Scene& s) {
             const Chimp& c = chimp(s.catapult);
             EXPECT_EQ(c.target_type, TARGET_BUILDING);
             EXPECT_EQ(c.target_building, s.house);
             // The prepare function set this to a place on the ground, so the check proves that
             // the order replaced the old target. From a fresh record it could not show that.
             EXPECT_EQ(c.saved_target_type, TARGET_BUILDING) << "it does not go back to the place fired at before";
             EXPECT_EQ(chimp(s.sword).target_building, s.house);
             EXPECT_EQ(chimp(s.sword).ai_status, AI_WALK_TO_ORDER);
         },
         // The catapult was firing at a place before.
         [](const Scene& s) { chimp(s.catapult).saved_target_type = TARGET_TILE; }},
        {"a click on his wall with the catapult: it throws at that wall tile",
         {&Scene::catapult},
         [](Hand& h, const Scene&) {
             h.click({WALL_X, 150, 0, 0, tile_at(WALL_X, 150)});
         },
         {CHORE_GROUP_ORDER},
         0,
         [](const Scene& s) {
             const Chimp& c = chimp(s.catapult);
             EXPECT_EQ(c.target_type, TARGET_WALL_TILE);
             EXPECT_EQ(c.target_x, WALL_X);
             EXPECT_EQ(c.target_y, 150);
             EXPECT_EQ(c.target_tile, tile_at(WALL_X, 150));
             EXPECT_EQ(c.saved_target_type, TARGET_WALL_TILE);
         }},
        {"a click on his wall with the laddermen: they set their ladders at it",
         {&Scene::ladder, &Scene::ladder2},
         [](Hand& h, const Scene&) {
             h.click({WALL_X, 150, 0, 0, tile_at(WALL_X, 150)});
         },
         {CHORE_GROUP_ORDER},
         0,
         [](const Scene& s) {
             for (const int32_t p : {s.ladder, s.ladder2}) {
                 EXPECT_EQ(chimp(p).ai_status, AI_WALK_TO_WALL) << p;
                 // Exactly one column off, so 174 or 176; along the wall 4 tiles are allowed, so y
                 // 146 to 154.
                 EXPECT_EQ(std::abs(chimp(p).order_x - WALL_X), 1) << "beside the wall, not by the north edge";
                 EXPECT_LE(std::abs(chimp(p).order_y - 150), 4) << p;
             }
         }},
        {"a click on his wall with an archer and swordsmen: the swordsmen take places at its foot",
         {&Scene::archer, &Scene::sword, &Scene::sword2},
         [](Hand& h, const Scene&) {
             h.click({WALL_X, 150, 0, 0, tile_at(WALL_X, 150)});
         },
         {CHORE_GROUP_ORDER},
         0,
         [](const Scene& s) {
             // The archer is in the selection so that the order goes to a mixed group, but the
             // checks are on the swordsmen alone.
             for (const int32_t p : {s.sword, s.sword2}) {
                 EXPECT_EQ(chimp(p).target_type, TARGET_WALL_TILE) << p;
                 EXPECT_LE(std::abs(chimp(p).order_x - WALL_X), 2) << p;
                 EXPECT_LE(std::abs(chimp(p).order_y - 150), 6) << p;
             }
         }},
        {"attack here, then a click on his wall: the catapult throws at it",
         {&Scene::catapult},
         [](Hand& h, const Scene&) {
             h.press(UNIT_ORDER_ATTACK_HERE);
             h.click({WALL_X, 152, 0, 0, tile_at(WALL_X, 152)});
         },
         {CHORE_GROUP_ORDER},
         0,
         [](const Scene& s) {
             EXPECT_EQ(chimp(s.catapult).target_type, TARGET_WALL_TILE);
             EXPECT_EQ(chimp(s.catapult).target_x, WALL_X);
             EXPECT_EQ(chimp(s.catapult).target_y, 152);
         }},
        {"attack here, then a click on his house: the archers shoot at it",
         {&Scene::archer},
         [](Hand& h, const Scene& s) {
             h.press(UNIT_ORDER_ATTACK_HERE);
             h.click({166, 166, 0, s.house});
         },
         {CHORE_GROUP_ORDER},
         0,
         [](const Scene& s) {
             EXPECT_EQ(chimp(s.archer).target_type, TARGET_BUILDING);
             EXPECT_EQ(chimp(s.archer).target_building, s.house);
         }},
        {"attack here, then a click on open ground: the archers shoot at the place",
         {&Scene::archer},
         [](Hand& h, const Scene&) {
             // Unlike the same button followed by a wall or a house, a place on open ground queues
             // two commands, the move first and the group order after it. The last one decides
             // what the archers aim at.
             h.press(UNIT_ORDER_ATTACK_HERE);
             h.click({160, 140});
         },
         {CHORE_MOVE_ORDER, CHORE_GROUP_ORDER},
         0,
         [](const Scene& s) {
             const Chimp& c = chimp(s.archer);
             EXPECT_EQ(c.target_type, TARGET_TILE);
             EXPECT_EQ(c.target_x, 160);
             EXPECT_EQ(c.target_y, 140);
         }},
        {"the cow button, then a click: the catapult throws a cow there",
         {&Scene::catapult},
         [](Hand& h, const Scene&) {
             h.press(UNIT_ORDER_LAUNCH_COW);
             h.click({160, 140});
         },
         {CHORE_GROUP_ORDER},
         0,
         [](const Scene& s) {
             const Chimp& c = chimp(s.catapult);
             EXPECT_EQ(c.target_type, TARGET_COW_TILE);
             EXPECT_EQ(c.target_x, 160);
             EXPECT_EQ(c.target_y, 140);
         },
         [](const Scene&) { g_lords_state.lords[1].cows = 2; }},
        {"the ammunition button of a single catapult buys it twenty stones for ten",
         {&Scene::catapult},
         [](Hand& h, const Scene&) { h.press(UNIT_BUTTON_ENGINES); },
         {CHORE_BUY_ENGINE_AMMO},
         0,
         [](const Scene& s) {
             // The catapult starts with 20 stones and gets 20 more, while the lord's stock drops
             // from the scene's 30 to 20. The same button id opens the engine menu when engineers
             // are selected.
             EXPECT_EQ(chimp(s.catapult).ammunition, 20 + 20);
             EXPECT_EQ(g_lords_state.lords[1].goods[GOOD_STONE], 30 - 10);
         }},
        {"engineers clicked onto his own crewless mangonel crew it",
         {&Scene::engineer, &Scene::engineer2},
         [](Hand& h, const Scene& s) {
             h.click({144, 158, s.mangonel});
         },
         {CHORE_GROUP_ORDER},
         400,
         [](const Scene& s) {
             // The engineers start six and seven tiles away and must walk there and climb in,
             // which is why this row waits 400 ticks.
             EXPECT_EQ(chimp(s.mangonel).crew, 2);
             EXPECT_EQ(chimp(s.mangonel).player, 1);
         }},
        {"engineers clicked onto another lord's crewless catapult capture it",
         {&Scene::engineer, &Scene::engineer2},
         [](Hand& h, const Scene& s) {
             h.click({160, 158, s.enemy_catapult});
         },
         {CHORE_GROUP_ORDER},
         400,
         [](const Scene& s) {
             const Chimp& c = chimp(s.enemy_catapult);
             // Capture changes two owners, that of the engine and that of its group's record. Both
             // are checked, as an engine left in a foreign group would still answer to the other
             // lord.
             EXPECT_EQ(c.player, 1) << "the catapult is lord 1's now";
             EXPECT_EQ(c.crew, 2);
             const Tribe* t = g_tribe_table.live(c.tribe);
             EXPECT_NE(t, nullptr);
             if (t != nullptr) {
                 EXPECT_EQ(t->owner, 1);
             }
         }},
        {"a click on his crewed catapult with it selected calls the crew out",
         {&Scene::catapult},
         [](Hand& h, const Scene& s) {
             h.click({146, 150, s.catapult});
         },
         {CHORE_GROUP_ORDER},
         0,
         [](const Scene& s) {
             EXPECT_EQ(chimp(s.catapult).crew, 0);
             EXPECT_EQ(chimp(s.catapult).ai_status, MOVER_CREW_WAIT);
         },
         // Two engineers inside it.
         [](const Scene& s) {
             // The scene gives the catapult a crew count of 2 with nobody in it. Here the two
             // engineers are entered by slot and serial number, so there are real people to call
             // out.
             Chimp& c = chimp(s.catapult);
             c.crew_members[0] = static_cast<int16_t>(s.engineer);
             c.crew_serials[0] = chimp(s.engineer).serial;
             c.crew_members[1] = static_cast<int16_t>(s.engineer2);
             c.crew_serials[1] = chimp(s.engineer2).serial;
         }},
        {"engineers clicked onto his oil smelter go in",
         {&Scene::engineer},
         [](Hand& h, const Scene& s) {
             h.click({111, 151, 0, s.smelter});
         },
         {CHORE_GROUP_ORDER},
         0,
         [](const Scene& s) {
             // Checked in the command's own tick: the state is taken on with the order, long
             // before he gets to the building.
             EXPECT_EQ(chimp(s.engineer).ai_status, AI_ENGINEER_AT_SMELTER);
             EXPECT_EQ(chimp(s.engineer).target_building, s.smelter);
         }},
        {"an engineer carrying oil: the oil button, then a click at an enemy pours it there",
         {&Scene::oil_engineer},
         [](Hand& h, const Scene& s) {
             // This button's meaning follows the selection: for archers and engines it aims a
             // shot, for an engineer with oil it pours, and for tunnellers it places a tunnel.
             h.press(UNIT_ORDER_ATTACK_HERE);
             h.click({165, 150, s.enemy});
         },
         {CHORE_GROUP_ORDER},
         0,
         [](const Scene& s) {
             const Chimp& c = chimp(s.oil_engineer);
             EXPECT_EQ(c.saved_target_type, OIL_TARGET_CHOSEN);
             EXPECT_EQ(c.target_x, 165);
             EXPECT_EQ(c.target_y, 150);
         }},
        {"archers by a brazier clicked at their pitch ditch shoot fire at it",
         {&Scene::archer},
         [](Hand& h, const Scene& s) {
             h.click({156, 146, 0, 0, 0, 0, s.ditch});
         },
         {CHORE_GROUP_ORDER},
         0,
         [](const Scene& s) {
             // Makes the last check mean something: if no ditch had been made, its number 0 would
             // match an order target that was never set.
             EXPECT_NE(s.ditch, 0);
             EXPECT_EQ(chimp(s.archer).saved_target_type, TARGET_PITCH_DITCH);
             EXPECT_EQ(chimp(s.archer).order_target, s.ditch);
         }},
        {"moat diggers clicked at a dig mark dig there",
         {&Scene::sword, &Scene::archer},
         [](Hand& h, const Scene&) {
             h.click({140, 160, 0, 0, 0, 2});
         },
         {CHORE_GROUP_ORDER},
         0,
         [](const Scene& s) {
             EXPECT_EQ(chimp(s.archer).target_type, GROUP_ORDER_DIG_MOAT);
             EXPECT_EQ(chimp(s.archer).target_x, 140);
             EXPECT_EQ(chimp(s.archer).target_y, 160);
         },
         [](const Scene&) { g_world_map.tile_flags[tile_at(140, 160)] |= TILE_MOAT_MARKED; }},
        {"the stance buttons set the army's stance",
         {&Scene::sword},
         [](Hand& h, const Scene&) { h.press(UNIT_BUTTON_STANCE_LAST); },
         {CHORE_GROUP_STANCE},
         0,
         [](const Scene& s) { EXPECT_EQ(g_tribe_table.records[group_of(s.sword)].stance, 2); }},
        {"the stop button: the troops forget their targets and stand",
         {&Scene::archer},
         [](Hand& h, const Scene&) { h.press(UNIT_ORDER_STOP_AND_FORGET); },
         {CHORE_GROUP_ORDER},
         0,
         [](const Scene& s) { EXPECT_EQ(chimp(s.archer).target_type, TARGET_CANCELLED); },
         [](const Scene& s) { chimp(s.archer).target_type = TARGET_PERSON; }},
        {"the disband button: the troops leave the army",
         {&Scene::sword},
         [](Hand& h, const Scene&) { h.press(UNIT_ORDER_DISBAND); },
         {CHORE_GROUP_ORDER},
         80,
         [](const Scene& s) {
             // The change is not done in the command's tick, so the row waits 80 ticks for it.
             EXPECT_EQ(chimp(s.sword).type, PERSON_PEASANT) << "he went back to his lord's people";
             EXPECT_EQ(chimp(s.sword).military, 0);
         }},
        {"a click on a kind's picture keeps only that kind",
         {&Scene::sword, &Scene::archer},
         [](Hand& h, const Scene&) { h.press(0); },
         {CHORE_TRIM_SELECTION},
         0,
         [](const Scene& s) {
             // The pictures follow the page's own order of kinds, not the order of the selection:
             // the swordsman is picked first in this row and the archers still come first on the
             // page.
             EXPECT_EQ(chimp(s.archer).sync_selection_player, 1) << "the archers are slot 0's kind";
             EXPECT_EQ(chimp(s.sword).sync_selection_player, 0);
         }},
        {"a right click on a kind's picture drops that kind",
         {&Scene::sword, &Scene::archer},
         [](Hand& h, const Scene&) { h.press(UNIT_DROP_FIRST + 0, true); },
         {CHORE_TRIM_SELECTION},
         0,
         [](const Scene& s) {
             EXPECT_EQ(chimp(s.archer).sync_selection_player, 0) << "the archers are dropped";
             EXPECT_EQ(chimp(s.archer).tribe, 0);
             EXPECT_EQ(chimp(s.sword).sync_selection_player, 1);
         }},
        {"the engineers' engine menu, a catapult site placed: the engineers go to build it",
         {&Scene::engineer, &Scene::engineer2},
         [](Hand& h, const Scene&) {
             // Opening the menu and choosing the engine stay on the player's machine; the click
             // that places the site is the one step that queues a command.
             h.press(UNIT_BUTTON_ENGINES);
             h.press(UNIT_BUTTON_ENGINE_FIRST);
             h.click({112, 170});
         },
         {CHORE_PLACE_BUILDING},
         0,
         [](const Scene& s) {
             const Structure* site = nullptr;
             // The site's slot isn't known beforehand, so the table is searched for it. Free slots
             // are left out, since a type left in one of them would look like a site.
             for (const Structure& b : g_structure_table.slots)
                 if (b.state != STRUCTURE_FREE && b.type == BUILDING_SIEGE_SITE_CATAPULT) site = &b;
             EXPECT_NE(site, nullptr) << "no catapult site";
             if (site != nullptr) {
                 EXPECT_EQ(site->owner, 1);
             }
             EXPECT_EQ(chimp(s.engineer).ai_status, ENGINEER_TO_SITE);
         }},
        {"the tunnellers' attack-here places a tunnel: a tunneller goes to dig",
         {&Scene::tunneller},
         [](Hand& h, const Scene&) {
             h.press(UNIT_ORDER_ATTACK_HERE);
             h.click({160, 170});
         },
         {CHORE_PLACE_BUILDING},
         0,
         [](const Scene& s) {
             EXPECT_EQ(chimp(s.tunneller).target_type, GROUP_ORDER_DIG_TUNNEL);
             EXPECT_EQ(chimp(s.tunneller).sync_selection_player, 0) << "he leaves the selection to dig";
         }},
        {"the add modifier on an own soldier adds him to the army",
         {&Scene::sword},
         [](Hand& h, const Scene& s) {
             g_key_state.shift = 1;
             h.click({150, 150, s.archer});
             g_key_state.shift = 0;
         },
         {CHORE_GROUP_ADD_PERSON},
         0,
         [](const Scene& s) {
             EXPECT_EQ(chimp(s.archer).tribe, group_of(s.sword));
             EXPECT_EQ(chimp(s.archer).sync_selection_player, 1);
         }},
        {"the add modifier on a selected soldier takes him out",
         {&Scene::sword, &Scene::sword2},
         [](Hand& h, const Scene& s) {
             g_key_state.shift = 1;
             h.click({151, 152, s.sword2});
             g_key_state.shift = 0;
         },
         {CHORE_DESELECT_PERSON},
         0,
         [](const Scene& s) {
             EXPECT_EQ(chimp(s.sword2).sync_selection_player, 0);
             EXPECT_EQ(chimp(s.sword2).tribe, 0);
             EXPECT_EQ(chimp(s.sword).sync_selection_player, 1);
         }},
        {"a right click on the map drops the selection",
         {&Scene::sword},
         [](Hand& h, const Scene&) {
             h.right_click({140, 140});
         },
         {CHORE_TRIM_SELECTION},
         0,
         [](const Scene& s) { EXPECT_EQ(chimp(s.sword).sync_selection_player, 0); }},
        {"a second press on a soldier just selected selects his kind on the screen",
         {&Scene::archer},
         [](Hand& h, const Scene& s) {
             // The selecting click was the first, 40 ms before.
             h.frame({150, 150, s.archer}, true, true, false);
         },
         {CHORE_SEND_SELECTION},
         0,
         [](const Scene& s) {
             EXPECT_EQ(chimp(s.archer).sync_selection_player, 1);
             EXPECT_EQ(chimp(s.archer2).sync_selection_player, 1) << "the other archer on the screen";
             EXPECT_EQ(group_of(s.archer), group_of(s.archer2));
         }},
        {"a digit key picks the army kept under it again",
         {&Scene::sword, &Scene::sword2},
         [](Hand& h, const Scene&) {
             h.key('4', true);
             // Clears the selection on this machine, so that the second press of the key has to
             // bring it back from the kept group.
             deselect_all_chimps();
             h.key('4');
         },
         {CHORE_TRIM_SELECTION, CHORE_SEND_SELECTION},
         0,
         [](const Scene& s) {
             EXPECT_EQ(chimp(s.sword).sync_selection_player, 1);
             EXPECT_EQ(chimp(s.sword2).sync_selection_player, 1);
             EXPECT_EQ(group_of(s.sword), group_of(s.sword2));
         }},
        {"a second press on a soldier on a wall top selects his kind too",
         {&Scene::archer},
         [](Hand& h, const Scene& s) {
             Point on_top{150, 150, s.archer};
             on_top.on_wall = 1;
             h.frame(on_top, true, true, false);
         },
         {CHORE_SEND_SELECTION},
         0,
         [](const Scene& s) {
             EXPECT_EQ(chimp(s.archer2).sync_selection_player, 1) << "the other archer on the screen";
             EXPECT_EQ(group_of(s.archer), group_of(s.archer2));
         }},
        {"a click on the radar beside an own soldier moves the troops there and keeps them selected",
         {&Scene::archer, &Scene::archer2},
         [](Hand& h, const Scene& s) {
             const Chimp& near = chimp(s.sword);
             EXPECT_TRUE(h.radar_click(near.tile_x, near.tile_y)) << "no radar point over the swordsman";
         },
         {CHORE_MOVE_ORDER},
         0,
         [](const Scene& s) {
             for (const int32_t p : {s.archer, s.archer2}) {
                 // The reach is 3 here, not the 2 of a plain move: the radar point may lie one
                 // tile off the swordsman's tile.
                 expect_walking_near(p, chimp(s.sword).tile_x, chimp(s.sword).tile_y, 3);
                 EXPECT_EQ(chimp(p).sync_selection_player, 1);
             }
         }},
        {"the page's order 8 (its id 8, which none of its buttons carries): the pursuit ends, loads are put down",
         {&Scene::sword, &Scene::oil_engineer},
         [](Hand& h, const Scene& s) {
             // The click gives the group a pursuit, so there is something for order 8 to end. The
             // order is then called directly, as no button leads to it.
             h.click({165, 150, s.enemy});
             troop_order_action(UNIT_ORDER_NONE);
         },
         {CHORE_GROUP_ORDER, CHORE_GROUP_ORDER},
         0,
         [](const Scene& s) {
             EXPECT_EQ(g_tribe_table.records[group_of(s.sword)].person_target, 0);
             EXPECT_EQ(chimp(s.oil_engineer).carried, 0);
         }},
        {"the page's stop (its id 3, which none of its buttons carries): the archers drop their target",
         {&Scene::archer},
         [](Hand&, const Scene&) { troop_order_action(UNIT_ORDER_STOP); },
         {CHORE_GROUP_ORDER},
         0,
         [](const Scene& s) { EXPECT_EQ(chimp(s.archer).target_type, TARGET_CANCELLED); },
         [](const Scene& s) { chimp(s.archer).target_type = TARGET_PERSON; }},
        {"dragging the demolish pointer along his wall brings down each piece it passes",
         {},
         [](Hand& h, const Scene&) {
             g_world_map.pointer_mode = BUILD_CODE_DEMOLISH;
             // The press takes the piece at 120 and the three held frames those at 121 to 123. The
             // release on 123 adds nothing, so four pieces give four commands.
             h.frame({120, 185}, true, true, false);
             for (int32_t x = 121; x <= 123; ++x) h.frame({x, 185}, false, true, false);
             h.frame({123, 185}, false, false, true);
             g_world_map.pointer_mode = 0;
         },
         {CHORE_DEMOLISH_MOAT, CHORE_DEMOLISH_MOAT, CHORE_DEMOLISH_MOAT, CHORE_DEMOLISH_MOAT},
         0,
         [](const Scene&) {
             for (int32_t x = 120; x <= 123; ++x)
                 EXPECT_EQ(g_world_map.tile_flags[tile_at(x, 185)] & TILE_WALL, 0u) << "the piece at " << x;
         },
         // A piece of wall of lord 1's, far from any enemy.
         [](const Scene&) {
             for (int32_t x = 120; x <= 123; ++x) {
                 const int32_t t = tile_at(x, 185);
                 g_world_map.tile_flags[t] |= TILE_WALL | TILE_WALL_PIECE;
                 g_world_map.height[t] = 30;
             }
         }},
        {"with every group slot taken, a selection still becomes the player's (the scratch record)",
         {&Scene::sword, &Scene::sword2},
         [](Hand& h, const Scene&) {
             h.click({140, 140});
         },
         {CHORE_MOVE_ORDER},
         0,
         [](const Scene& s) {
             EXPECT_EQ(chimp(s.sword).sync_selection_player, 1);
             EXPECT_EQ(chimp(s.sword2).sync_selection_player, 1);
             // Read directly from record 0, because no other record was free to take the
             // selection's group.
             EXPECT_EQ(g_tribe_table.records[0].owner, 1) << "the scratch record holds his selection's group";
             EXPECT_EQ(g_net_session.ring.dropped_chore_count, 0) << "no command was refused";
         },
         // Every slot is held for a selection command that has not run yet.
         [](const Scene&) {
             // Starts at 1, as record 0 is the scratch record and has to stay usable. Records in
             // use by the scene's own groups are left alone; just the free ones are marked as
             // reserved.
             for (int32_t g = 1; g < TRIBE_SLOTS; ++g)
                 if (g_tribe_table.records[g].state == TRIBE_FREE) g_tribe_table.records[g].reserved = 32767;
         }},
    };
    return rows;
}

// --- Playing a row --------------------------------------------------------------

// A command as it left the issuing machine.
struct Sent {
    int32_t type = 0, tick = 0;
    std::vector<uint8_t> payload;
};

// The packet sink of a networked play; the context is the list to fill. Packets with a tick of 0
// or less are dropped, so the list holds just commands that are due at some tick. The payload is
// copied, so it doesn't depend on the sender's buffer.
void capture(void* context, int32_t type, int32_t tick, const uint8_t* payload, int32_t length, int32_t) {
    auto* out = static_cast<std::vector<Sent>*>(context);
    if (tick > 0) out->push_back(Sent{type, tick, std::vector<uint8_t>(payload, payload + length)});
}

// What one play leaves behind. Both machines run in the same globals, one after the other, so this
// is how anything of the first play reaches the second. The sent list also holds the selection
// command given before the action, which the other machine needs for the orders to make sense
// there.
struct Played {
    std::vector<int32_t> queued;   // the types the action queued (the issuing machine)
    std::vector<int32_t> crossed;  // the types the action sent to the other machine
    std::vector<Sent> sent;
    uint32_t checksum = 0;
};

// The selection is sent at tick 2 and has been carried out by tick 4, when the row's action
// begins.
constexpr int32_t SELECT_TICK = 2, ACT_TICK = 4;

// The types of the pending commands, oldest first.
std::vector<int32_t> pending_types() {
    // The ring's entries are not taken to lie in the order they were queued, so the pending ones
    // are sorted by their sequence number. The rows' lists depend on that order.
    std::vector<const Chore*> pending;
    for (const Chore& c : g_net_session.ring.entries)
        if (c.state == CHORE_PENDING) pending.push_back(&c);
    std::sort(pending.begin(), pending.end(), [](const Chore* a, const Chore* b) { return a->sequence < b->sequence; });
    std::vector<int32_t> out;
    for (const Chore* c : pending) out.push_back(c->type);
    return out;
}

class OrderTableTest : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    // The page appends at most 63 widgets, which leaves the last place for the blank record that
    // ends the table. The list is bound to this array, so both live as long as the fixture.
    Widget page_table_[64];
    WidgetList page_;
    const UcLayoutRecord* held_layout_ = nullptr;

    void SetUp() override {
        set_host(&host_);
        host_.clock_ms = 10000;
        const int32_t n = append_unit_page(page_table_, 63);
        page_table_[n] = Widget{};
        widget_list_bind(page_, page_table_);
        held_layout_ = g_ui_root.uc_layout;
        g_ui_root.uc_layout = UC_LAYOUT_TABLE;
        apply_uc_layout(page_, 0);
    }
    void TearDown() override {
        NetSession& s = g_net_session;
        s.reset_chore_ring();
        s.networked = 0;
        s.packet_sink = nullptr;
        s.packet_sink_context = nullptr;
        g_ui_root.uc_layout = held_layout_;
        g_key_state = KeyState{};
        g_cursor_set = CursorSet{};
        reset_map_pointer();
        g_unit_page = UnitPage{};
        g_world_view.pointer_over_map = 0;
        tribe_table_clear();
        test::reset_simulation();
        set_host(nullptr);
    }

    // The row's game on one machine: `local` sits at it; the issuer (lord 1)
    // plays the hand when `hand` is set; `from_peer` are lord 1's commands
    // as they arrive from his machine.
    Played play(const Row& row, int32_t local, bool networked, bool hand, const std::vector<Sent>& from_peer,
                Scene& scene) {
        Played out;
        g_game_facts.game_mode = networked ? GAME_MODE_MULTIPLAYER : GAME_MODE_CUSTOM;
        // Mode and seed are set on both sides of the reset, so they hold during it and still hold
        // after it, whatever the reset does to them. The table is filled last, from the known
        // seed.
        g_random_table.seed = SEED;
        test::reset_simulation();
        g_random_table.seed = SEED;
        g_random_table.fill_random_table();
        g_game_facts.game_mode = networked ? GAME_MODE_MULTIPLAYER : GAME_MODE_CUSTOM;
        g_game_facts.game_in_progress = 1;
        NetSession& s = g_net_session;
        s.networked = networked ? 1 : 0;
        s.is_host = local == 1 ? 1 : 0;
        s.local_slot = local;
        s.local_dpid = local;
        // Every slot is first marked empty with -1. Lord 1 then gets the first, and lord 2 gets
        // his only in a networked play.
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) s.slot_dpid[k] = -1;
        s.slot_dpid[1] = 1;
        if (networked) s.slot_dpid[2] = 2;
        s.reset_chore_ring();
        s.handlers = chore_handler_table;
        // With no latency a command comes due in the tick that gives it, so a row with a settle of
        // 0 can see its effect at once.
        s.chore_latency = 0;
        s.high_peer_tick = 0;
        // The receiving machine gets the sink as well, which is how the second test can tell that
        // it sent nothing of its own.
        s.packet_sink = networked ? capture : nullptr;
        s.packet_sink_context = &out.sent;
        g_lords_state.game.start_buildings_placed = 1;
        publish_game_facts();
        tribe_table_clear();
        g_cursor_set = CursorSet{};
        reset_map_pointer();
        g_unit_page = UnitPage{};
        g_key_state = KeyState{};
        g_popup_main.open_id = POPUP_NONE;
        register_hot_key_actions();
        drain_game_notices();
        // The scene comes after all the resets, which would wipe it, and the row's own additions
        // come right after it. Neither depends on who plays the hand, so both machines start from
        // one world.
        scene = build_scene();
        if (row.prepare != nullptr) row.prepare(scene);

        Hand h{&host_, &page_};
        size_t next_peer = 0;
        // Ticks 0 to 4 run the selection and the action; settle adds the wait. A settle of 0 gives
        // 5 passes and 400 gives 405. Both machines run the same number, without which their
        // checksums could not match.
        const int32_t last = ACT_TICK + 1 + row.settle;
        for (int32_t tick = 0; tick < last; ++tick) {
            publish_game_facts();
            g_screen_state.screen = SCREEN_GAME;
            // The panel page follows the pointer's state, as the page's buttons are of use once
            // troops are selected.
            g_screen_state.sub_screen =
                g_map_pointer.pointer_state == POINTER_TROOPS_SELECTED ? PANEL_UNIT_COMMANDS : BUILD_PAGE_CASTLE;
            if (hand && tick == SELECT_TICK) {
                // The box let go over the row's troops: they are selected,
                // and the pointer's next frame sends them.
                for (const auto member : row.pick) {
                    // The mark on the person and the count are kept in step by hand, as a real
                    // selection box would leave them.
                    chimp(scene.*member).selected = 1;
                    ++g_chimp_manager.selected_count;
                }
                g_cursor_set.drag_state = 2;
                // The selection counts as a click at this moment. The frame below adds 40 ms and
                // ticks don't move the clock, so a press in the action comes 40 ms after it. The
                // rows with a second press on a soldier need this.
                g_map_pointer.last_click_select_time = host_.clock_ms;
                h.frame({140, 140}, false, false, false);
            }
            if (hand && tick == ACT_TICK) {
                if (!row.pick.empty()) {
                    EXPECT_EQ(g_map_pointer.pointer_state, POINTER_TROOPS_SELECTED);
                }
                // Clears what came before the action, so the pending list shows the action's own
                // commands. It must be read before the due commands run, as they are no longer
                // pending after that.
                s.reset_chore_ring();
                const size_t before = out.sent.size();
                row.act(h, scene);
                out.queued = pending_types();
                for (size_t k = before; k < out.sent.size(); ++k) out.crossed.push_back(out.sent[k].type);
            }
            // Hands over the commands that are due by the next tick, before the due ones are run,
            // so they act in the same tick as on lord 1's machine. The loop stops at the first
            // later command, so the list must be in order of ticks.
            while (next_peer < from_peer.size() && from_peer[next_peer].tick <= tick_counter + 1) {
                const Sent& c = from_peer[next_peer++];
                s.receive_chore(c.type, 1, c.tick, c.payload.data(), static_cast<int32_t>(c.payload.size()));
            }
            s.run_due_chores();
            run_game_tick();
        }
        out.checksum = sync_state_checksum();
        // The context points at a local of this function, so the sink is taken off before it
        // returns.
        s.packet_sink = nullptr;
        s.packet_sink_context = nullptr;
        return out;
    }
};

// A game without a network, so only the queued commands are compared. The checks don't stop the
// loop: a failing row is named by its trace and the rest still run.
TEST_F(OrderTableTest, EveryOrderDoesWhatThePlayerPointedAt) {
    for (const Row& row : order_rows()) {
        SCOPED_TRACE(row.what);
        Scene scene;
        const Played p = play(row, 1, false, true, {}, scene);
        EXPECT_EQ(p.queued, row.sent);
        row.effect(scene);
    }
}

// The same orders from lord 1's machine, carried out on lord 2's machine:
// the effect is there too, and both machines hold one world.
TEST_F(OrderTableTest, TheSameOrdersActOnTheOtherMachine) {
    for (const Row& row : order_rows()) {
        SCOPED_TRACE(row.what);
        Scene scene;
        // The issuer's world is gone once the second play starts: its scene is overwritten and the
        // globals are reset. So the effect below is checked in the other machine's world, and the
        // issuer is left with its lists and its checksum.
        const Played issuer = play(row, 1, true, true, {}, scene);
        EXPECT_EQ(issuer.queued, row.sent);
        EXPECT_EQ(issuer.crossed, row.sent) << "what the action sent to the other machine";
        // No hand plays here: the commands the issuer sent are the one thing that can bring the
        // effect about.
        const Played other = play(row, 2, true, false, issuer.sent, scene);
        EXPECT_TRUE(other.sent.empty());
        row.effect(scene);
        EXPECT_EQ(other.checksum, issuer.checksum) << "the machines' worlds differ";
    }
}

}  // namespace
}  // namespace vk
