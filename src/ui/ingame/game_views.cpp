/*
 * Draws the bottom panel of the editor view, the game view and its information pages, and runs
 * their per-frame work. Each screen's redraw first sets the layout origin, which ox() and oy() add
 * to fixed 800 x 600 positions, then repaints the band and side pictures if edges_dirty asks for
 * it. The frame callbacks repaint the panel face when present_request is 2 and put the radar on
 * top. The face, scrolling, wheel and click entries keep their progress in g_game_view or a local
 * clock between calls. Drawing helpers borrow the shared draw targets and put them back when done.
 */
#include "ui/ingame/game_views.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "missions/scenario.h"
#include "missions/tutorial.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/gfx/pictures.h"
#include "platform/gfx/shapes.h"
#include "platform/host_interface.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "platform/text/text_groups.h"
#include "platform/video/video_player.h"
#include "ui/ingame/control_panel.h"
#include "ui/ingame/map_pointer.h"
#include "ui/net_overlays.h"
#include "ui/overlays.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/widgets.h"
#include "world/building_sprites.h"
#include "world/minimap.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vk {

// edges_dirty starts at 1, so the band and side pictures are painted the first time a view is
// redrawn.
GameViewState g_game_view;

namespace {

// With no host the clock stays at 0, so elapsed times come out as 0 and a face reaction does not
// advance. Callers subtract these values unsigned, which stays right when the millisecond count
// wraps.
uint32_t now_ms() { return host() ? host()->millis() : 0; }

// Colours of the counters, 0x00BBGGRR.
constexpr int32_t COUNTER_GREEN = 0x00007D3E;  // (62, 125, 0)
constexpr int32_t COUNTER_RED = 0x000000FF;
constexpr int32_t TEXT_CREAM = 0x00B8EEFB;  // (251, 238, 184)
constexpr int32_t TEXT_GREEN = 0x0000FF00;
constexpr int32_t TEXT_BLACK = 0x00000000;

// Draws with the sprite store into the back surface while it lives.
class BackSurface {
public:
    // Both settings are shared by all users of the sprite store, so they are saved here and put
    // back by the destructor. That also covers early returns, as in draw_game_panel. Text is not
    // affected: the text system has its own text_target, which callers switch separately.
    BackSurface() : held_(g_sprite_store.draw_target), held_half_(g_sprite_store.half_scale) {
        g_sprite_store.draw_target = 0;
        g_sprite_store.half_scale = 0;
    }
    ~BackSurface() {
        g_sprite_store.draw_target = held_;
        g_sprite_store.half_scale = held_half_;
    }
    BackSurface(const BackSurface&) = delete;
    BackSurface& operator=(const BackSurface&) = delete;

private:
    int32_t held_;
    int32_t held_half_;
};

uint16_t panel_colour() { return g_display.ui_colours[COLOUR_SAGE]; }

// Valid for a screen once set_layout_origin has run for it; before that these still hold the
// previous screen's or size's origin.
int32_t ox() { return g_display.layout_x; }
int32_t oy() { return g_display.layout_y; }

// A filled rectangle of the back surface in screen pixels, both corners included.
void fill_screen(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    // draw_to_view is shared painter state: it is cleared so that the fill lands on the back
    // surface, then given back to whoever set it.
    ShapePainter& p = g_shape_painter;
    const int32_t held = p.draw_to_view;
    p.draw_to_view = 0;
    p.fill_rect(x0, y0, x1, y1, colour);
    p.draw_to_view = held;
}

// A picture of "gfx\" drawn with its bottom on the screen's bottom. The
// picture is read into the picture area and the area is given back at once,
// so the views never hold pictures of their own.
void draw_side_picture(const char* name, int32_t x) {
    SpriteStore& s = g_sprite_store;
    // Putting this count back at the end releases the slot the load took. It is restored on the
    // failure path too, so repeated repaints do not use up the picture area.
    const int32_t held_count = s.bottom_slot_count;
    const int32_t slot = s.load_image_to_pool(name);
    int32_t w = 0, h = 0;
    if (slot >= 0 && s.pooled_image_size(slot, w, h)) {
        const int32_t held_target = s.picture_target;
        s.picture_target = 0;
        s.set_pool_clip_full();
        // The picture's own height decides its top: one 200 pixels high on a 768-pixel screen
        // starts at y 568.
        s.draw_pooled_image_clipped(slot, x, g_display.height - h);
        s.picture_target = held_target;
    }
    s.bottom_slot_count = held_count;
}

// The display changed size since the edges were drawn: draw them again.
void note_display_size() {
    GameViewState& v = g_game_view;
    const Display& d = g_display;
    // The remembered size is updated along with the flag, so one resize causes one repaint and not
    // one in each later redraw.
    if (d.width != v.drawn_width || d.height != v.drawn_height) {
        v.edges_dirty = 1;
        v.drawn_width = d.width;
        v.drawn_height = d.height;
    }
}

// The full-width band of the game views and the side pictures for the
// page: the military pictures on the unit-command page (screen 14) or the
// barracks page (screen 16).
void draw_band_and_edges(bool military) {
    GameViewState& v = g_game_view;
    // The size check must come before the flag test, or a resize would be missed in this redraw. A
    // change of the military argument alone repaints nothing: whoever switches between the two
    // looks has to set edges_dirty, as game_view_enter does.
    note_display_size();
    if (v.edges_dirty == 0) return;
    v.edges_dirty = 0;
    const Display& d = g_display;
    fill_screen(0, oy() + PANEL_BAND_TOP, d.width - 1, oy() + PANEL_BAND_BOTTOM, panel_colour());
    const int32_t mode = g_game_facts.game_mode;
    const bool editor = mode == GAME_MODE_MAP_EDITOR || mode == GAME_MODE_SCENARIO_EDITOR;
    const SidePictures p = side_pictures_for(d.screen_mode, military, editor);
    // Modes without side pictures get the band alone.
    if (p.left == nullptr) return;
    draw_side_picture(p.left, 0);
    draw_side_picture(p.right, p.right_x);
}

bool panel_hidden_page(int32_t page) { return page == PANEL_HIDDEN || page == PANEL_HIDDEN_FROM_UNITS; }

// Keeps the index inside g_lord_records and off record 0: a local slot of 0 or less reads record
// 1, one past the end reads the last record.
int32_t local_lord() { return std::clamp(g_net_session.local_slot, 1, LORD_RECORDS - 1); }

const LordRecord& local_record() { return g_lord_records[local_lord()]; }

// The radar picture is being rebuilt: the panel strip must be presented.
bool radar_not_ready() { return g_minimap_marks.redraw_pending != 0 || g_minimap.rendered_rotation < 0; }

// A number with the digit sprites, from its highest non-zero position down
// to the units, starting at x. Negative numbers get the sign first.
void draw_digits_at(int32_t value, int32_t x, int32_t y, int32_t colour, int32_t kind) {
    TextSystem& t = g_text_system;
    // Starts a new run; the digits after it are drawn as parts of the same number through the
    // continuation argument.
    t.reset_text_run_width();
    int32_t n = value;
    bool cont = false;
    // The sign is drawn as position -1 while n is still negative; after that the digits are taken
    // from the positive value. Setting cont makes the first digit follow the sign instead of
    // starting afresh.
    if (n < 0) {
        t.draw_digit_sprite(n, x, y, -1, colour, kind, 0);
        n = -n;
        cont = true;
    }
    // Finds the highest non-zero decimal position, up to the ten-thousands, so values must stay
    // within five digits; the gold counter is clamped to 99,999 for this. With 305, 305 / 100 is
    // the first non-zero quotient, top is 2 and the digits 3, 0 and 5 follow. With 0 nothing is
    // found, top stays 0 and a single 0 is drawn.
    int32_t top = 0;
    for (int32_t p = 4, div = 10000; p >= 1; --p, div /= 10)
        if (n / div != 0) {
            top = p;
            break;
        }
    for (int32_t p = top; p >= 0; --p) {
        t.draw_digit_sprite(n, x, y, p, colour, kind, cont ? 1 : 0);
        cont = true;
    }
}

int32_t digits_width(int32_t value, int32_t kind) {
    TextSystem& t = g_text_system;
    // Measures what draw_digits_at will draw, so that callers can align a number before drawing
    // it. The sign is measured separately as -1: the width of -42 is that of 42 plus that of the
    // sign.
    int32_t w = t.digit_sprites_width(value < 0 ? -value : value, kind);
    if (value < 0) w += t.digit_sprites_width(-1, kind);
    return w;
}

// The sprite frame of the month's text and the year, at (x, y).
void draw_month_and_year(int32_t x, int32_t y, bool shadowed) {
    const GameBlock& g = g_lords_state.game;
    // The clamp keeps the text lookup within the twelve month names, whatever month the scenario
    // holds.
    const int32_t month = std::clamp(g.scenario_month, 0, 11);
    TextSystem& t = g_text_system;
    const char* name = t.get_text(TEXT_GROUP_MONTHS, month);
    char year[16];
    std::snprintf(year, sizeof year, "%d", g.scenario_year);
    // Both branches use the end of the month's name, as returned by the draw call, to place the
    // year 4 pixels after it, so the gap is the same for long and short names.
    int32_t end;
    if (shadowed) {
        end = t.draw_text_shadowed(name, x, y, 0, TEXT_CREAM, TEXT_BLACK, 18, 0, 0);
        t.draw_text_shadowed(year, end + 4, y, 0, TEXT_CREAM, TEXT_BLACK, 18, 0, 0);
    } else {
        end = t.draw_text(name, x, y, 0, TEXT_CREAM, 18, 0, 0);
        t.draw_text(year, end + 4, y, 0, TEXT_CREAM, 18, 0, 0);
    }
}

}  // namespace

// The build menu's backdrop slides with the menu, clipped to its well: its
// columns and rows, so that while it slides it never covers the panel art
// around the well.
void draw_build_backdrop() {
    SpriteStore& store = g_sprite_store;
    int32_t held_clip[4];
    // The clip and the target are shared with other picture drawing, so both are copied here and
    // restored after the backdrop is drawn.
    std::copy(std::begin(store.picture_clip), std::end(store.picture_clip), held_clip);
    const int32_t held_target = store.picture_target;
    store.picture_target = 0;
    // The well's corners are inclusive while the clip's right and bottom are exclusive, hence the
    // + 1: layout columns 17 to 513 become a clip from 17 to 514.
    store.set_pool_clip(ox() + BUILD_WELL_LEFT, oy() + BUILD_WELL_TOP, ox() + BUILD_WELL_RIGHT + 1,
                        oy() + BUILD_WELL_BOTTOM + 1);
    // slide_shift moves the picture to the left; at 0 it sits exactly in the well. The clip stays
    // put while the picture moves.
    store.draw_image_clipped(BUILD_BACKDROP_COLLECTION, BUILD_BACKDROP_FRAME,
                             ox() + BUILD_WELL_LEFT - g_ui_root.slide_shift, oy() + BUILD_WELL_TOP);
    store.set_pool_clip(held_clip[0], held_clip[1], held_clip[2], held_clip[3]);
    store.picture_target = held_target;
}

namespace {

// The panel of the game view: band, panel face and build-menu backdrop.
void draw_game_panel() {
    const ScreenState& s = g_screen_state;
    const Display& d = g_display;
    BackSurface back;
    SpriteStore& store = g_sprite_store;
    // The small mode has a single face for all pages, with no band and no build-menu backdrop.
    if (d.screen_mode == 4) {
        store.draw_image(PANEL_COLLECTION, PANEL_FACE_SMALL, ox(), oy() + 472);
        return;
    }
    // Painted back to front: the band, then the face, then the backdrop, which would be hidden if
    // the face came after it. The unit-command page stops after its own face because it has no
    // build menu.
    fill_screen(ox(), oy() + PANEL_BAND_TOP, ox() + 799, oy() + PANEL_BAND_BOTTOM, panel_colour());
    if (s.sub_screen == PANEL_UNIT_COMMANDS) {
        store.draw_image(PANEL_COLLECTION, PANEL_FACE_UNITS, ox(), oy() + 445);
        return;
    }
    store.draw_image(PANEL_COLLECTION, PANEL_FACE_GAME, ox(), oy() + 456);
    draw_build_backdrop();
}

void draw_radar() {
    // The redraw is forced even while a speaker's video covers the radar, but the drawing itself
    // is skipped then, so the radar does not paint over the video.
    g_minimap.force_redraw = 1;
    if (g_game_view.message_video_on == 0) minimap_draw_panel();
}

}  // namespace

// ---------------------------------------------------------------------------
// Side pictures.

SidePictures side_pictures_for(int32_t screen_mode, bool military, bool editor) {
    // In the editors the left picture is used on both sides. The right picture starts at 912 in
    // mode 2, except for the military page in an editor, where it starts at 896; in mode 3 it is
    // 1040 throughout. Other modes return null names, which callers must test before drawing.
    if (screen_mode == 2) {
        if (military)
            return editor ? SidePictures{"edge_military_1024l.tgx", "edge_military_1024l.tgx", 896}
                          : SidePictures{"edge_military_1024l.tgx", "edge_military_1024r.tgx", 912};
        return editor ? SidePictures{"edge1024l.tgx", "edge1024l.tgx", 912}
                      : SidePictures{"edge1024l.tgx", "edge1024r.tgx", 912};
    }
    if (screen_mode == 3) {
        if (military)
            return editor ? SidePictures{"edge_military_1280l.tgx", "edge_military_1280l.tgx", 1040}
                          : SidePictures{"edge_military_1280l.tgx", "edge_military_1280r.tgx", 1040};
        return editor ? SidePictures{"edge1280l.tgx", "edge1280l.tgx", 1040}
                      : SidePictures{"edge1280l.tgx", "edge1280r.tgx", 1040};
    }
    return SidePictures{nullptr, nullptr, 0};
}

// ---------------------------------------------------------------------------
// Layout origin.

void set_layout_origin(int32_t screen) {
    const Display& d = g_display;
    int32_t x = d.game_origin_x;
    // In the small mode the information screen is moved 698 pixels to the left, while the other
    // screens start at 0 and ignore game_origin_x.
    if (d.screen_mode == 4) x = screen == SCREEN_GAME_INFO ? -698 : 0;
    // Ties the layout's bottom to the screen's bottom. At a height of 768 the origin is 168, so
    // layout row 434 lands on 602; at 480 it is -120, so layout row 472 lands on 352.
    const int32_t y = d.height - 600;
    g_display.layout_x = x;
    g_display.layout_y = y;
    // The active widget list has its own copy of the origin. Without this update its widgets would
    // stay where the old origin put them while the panel art moved.
    if (WidgetList* list = g_ui_root.active_list) {
        list->origin_x = x;
        list->origin_y = y;
    }
}

// ---------------------------------------------------------------------------
// Screen 12.

void editor_view_enter(int32_t) {
    g_game_view.edges_dirty = 1;
    // The map pointer's class belongs to the game views' frames: none here.
    g_cursor_set.hover_kind = -1;
}

void editor_view_redraw() {
    const ScreenState& s = g_screen_state;
    const Display& d = g_display;
    // Must come first: the fills below use ox() and oy().
    set_layout_origin(SCREEN_EDITOR_VIEW);
    // Both fills cover layout rows 434 to 599, the part under the editor's face. The second has
    // the same rows at a height of 768: 168 + 434 = 602 and 168 + 599 = 767.
    if (d.screen_mode == 1) fill_screen(0, 434, 799, 599, panel_colour());
    else if (d.screen_mode == 2) fill_screen(ox(), 602, ox() + 799, 767, panel_colour());
    if (!panel_hidden_page(s.sub_screen)) {
        g_sprite_store.select_saved_rect_set(2);
        // The set's rectangle over the panel's right end (706, 410, 94 x 27)
        // reaches above the editor's face: what the screen before left on the
        // back surface there would show over the world, so it is cleared to
        // the key colour and the world shows through.
        fill_screen(ox() + 706, oy() + 410, ox() + 799, oy() + 433, d.ui_colours[COLOUR_KEY]);
    }
    // Outside the hidden-page test, so the side pictures are repainted even when the panel itself
    // is hidden. The flag is the one draw_band_and_edges uses, so whichever view redraws first
    // consumes it.
    note_display_size();
    if (g_game_view.edges_dirty != 0) {
        g_game_view.edges_dirty = 0;
        const SidePictures p = side_pictures_for(d.screen_mode, false, true);
        if (p.left != nullptr) {
            draw_side_picture(p.left, 0);
            draw_side_picture(p.right, p.right_x);
        }
    }
}

void editor_view_frame() {
    const ScreenState& s = g_screen_state;
    Display& d = g_display;
    if (panel_hidden_page(s.sub_screen)) return;
    bool draw_face = d.present_request == 2;
    // An unfinished radar raises the request to 2, and draw_face is set by hand because it was
    // read before that change.
    if (radar_not_ready()) {
        d.present_request = 2;
        draw_face = true;
    }
    if (draw_face) {
        // The inner block ends the redirection before the radar is drawn, so the minimap works
        // with the store's settings as the caller left them.
        BackSurface back;
        g_sprite_store.draw_image(PANEL_COLLECTION, PANEL_FACE_EDITOR, ox(), oy() + 434);
    }
    g_minimap.force_redraw = 1;
    minimap_draw_at(ox() + EDITOR_RADAR_X, oy() + EDITOR_RADAR_Y, EDITOR_RADAR_SIZE, EDITOR_RADAR_SIZE);
}

// ---------------------------------------------------------------------------
// Screen 14.

void game_view_enter(int32_t) {
    ScreenState& s = g_screen_state;
    g_edit_fields.begin_text_field_edit(4);
    // The requested page counts as well as the current one, because the view may be entered while
    // the switch to the unit page is still waiting. Testing the current page alone would drop the
    // selection on the way to the page that needs it.
    const bool units = s.sub_screen == PANEL_UNIT_COMMANDS || s.sub_screen == PANEL_HIDDEN_FROM_UNITS ||
                       s.requested_sub_screen == PANEL_UNIT_COMMANDS ||
                       s.requested_sub_screen == PANEL_HIDDEN_FROM_UNITS;
    // Any other page starts with nothing selected. The count and the pointer state are changed
    // together so that the pointer does not go on acting for units that are no longer selected.
    if (!units) {
        g_chimp_manager.sync_selection_count[local_lord()] = 0;
        g_map_pointer.pointer_state = POINTER_NOTHING_SELECTED;
    }
    show_overlay(OVERLAY_WARNING, 0);
    g_game_view.edges_dirty = 1;
    // A negative index means that the scenario has no deadline trigger, and then the overlay is
    // left as it is.
    if (scenario_deadline_trigger_index() >= 0) show_overlay(OVERLAY_TIME_LIMIT, 1);
    if (g_net_session.networked != 0) {
        show_overlay(OVERLAY_MP_OWNER, 1);
        // The player boxes with their hill counts, in a King of the Hill game.
        if (hill_game()) show_overlay(OVERLAY_MP_PLAYERS, 1);
    }
}

void game_view_redraw() {
    const ScreenState& s = g_screen_state;
    // Done before the hidden-page test, since the widget list needs the right origin even when no
    // panel is drawn.
    set_layout_origin(SCREEN_GAME);
    if (panel_hidden_page(s.sub_screen)) return;
    SpriteStore& store = g_sprite_store;
    const int32_t mode = g_game_facts.game_mode;
    // The saved rectangle set depends on page and mode: the unit page takes 8 in the map editor
    // and 4 otherwise; other pages take 9 in the scenario editor, 5 in the map editor and 0 in
    // play.
    if (s.sub_screen == PANEL_UNIT_COMMANDS) store.select_saved_rect_set(mode == GAME_MODE_MAP_EDITOR ? 8 : 4);
    else store.select_saved_rect_set(mode == GAME_MODE_SCENARIO_EDITOR ? 9 : mode == GAME_MODE_MAP_EDITOR ? 5 : 0);
    draw_band_and_edges(s.sub_screen == PANEL_UNIT_COMMANDS);
}

void game_view_frame() {
    const ScreenState& s = g_screen_state;
    Display& d = g_display;
    if (panel_hidden_page(s.sub_screen)) return;
    // The order matters. The radar test comes first so that its request is honoured in this same
    // frame, the slide is advanced before the backdrop is drawn with its shift, and the radar
    // comes last because the panel face would cover it.
    if (radar_not_ready()) d.present_request = 2;
    if (g_ui_root.slide_active) update_panel_slide();
    if (d.present_request == 2) draw_game_panel();
    draw_radar();
}

// ---------------------------------------------------------------------------
// Screen 16's background.

void panel_draw_background() {
    const ScreenState& s = g_screen_state;
    set_layout_origin(SCREEN_GAME_INFO);
    // Just the map editor counts here; the scenario editor takes the sets used in play, although
    // draw_band_and_edges still gives it the editor side pictures.
    const bool editor = g_game_facts.game_mode == GAME_MODE_MAP_EDITOR;
    const bool barracks = s.sub_screen == 1;
    g_sprite_store.select_saved_rect_set(barracks ? (editor ? 7 : 3) : (editor ? 6 : 1));
    draw_band_and_edges(barracks);
}

// ---------------------------------------------------------------------------
// Entering a game.

void enter_game_view() {
    // The reset comes first because it hides overlays, among them the time limit and multiplayer
    // ones that game_view_enter shows again. Run after the screen change, it could take them away.
    reset_panel_state();
    g_game_facts.game_in_progress = 1;
    g_game_facts.game_page = BUILD_PAGE_CASTLE;
    g_game_view.edges_dirty = 1;
    // Brings the view position within the bounds of the world now in play; the one left from
    // before may not fit it.
    world_view_clamp();
    minimap_request_redraw(1);
    set_screen(SCREEN_GAME, 0);
}

// ---------------------------------------------------------------------------
// Face, date and counters.

int32_t face_rest_frame(int32_t popularity) {
    // Popularity is in hundredths of a percent. 10,000 gives (100 - 100) / 10 + 1 = 1, 5,550 gives
    // (100 - 55) / 10 + 1 = 5, and 0 gives 11. The clamp keeps the result within 1 to 11 for
    // values outside the range.
    const int32_t p = std::clamp(popularity, 0, 10000);
    return (100 - p / 100) / 10 + 1;
}

void draw_lord_face() {
    const ScreenState& s = g_screen_state;
    GameViewState& v = g_game_view;
    BackSurface back;
    // Keeps the frame within the collection before it is used as an image number.
    v.face_frame = std::clamp(v.face_frame, 1, LORD_FACE_FRAMES);
    g_sprite_store.draw_image(LORD_FACE_COLLECTION, v.face_frame, ox() + FACE_X, oy() + FACE_Y);
    // The date belongs to the face's drawing on the game screen, except on the unit page, while
    // time is frozen or while the warning overlay is up. It is placed from the screen's bottom, 17
    // pixels up, and not from the layout origin.
    if (s.screen == SCREEN_GAME && s.sub_screen != PANEL_UNIT_COMMANDS && time_frozen == 0 &&
        !overlay_visible(OVERLAY_WARNING)) {
        const int32_t held = g_text_system.text_target;
        g_text_system.text_target = 0;
        draw_month_and_year(ox() + 292, g_display.height - 17, false);
        g_text_system.text_target = held;
    }
}

StatusCounters status_counters_of(const LordRecord& r) {
    StatusCounters c{};
    // Five digits is the most that draw_digits_at can show; larger amounts stop at 99,999.
    int32_t gold = std::clamp(r.goods[GOOD_GOLD], -99999, 99999);
    // In this one military mission the counter shows 0 for as long as lord 3 has a keep. The
    // stored gold is not touched.
    if (g_game_facts.game_mode == GAME_MODE_MILITARY && g_game_facts.mission == 12 &&
        g_lord_records[3].key_buildings[KEY_BUILDING_KEEP].slot > 0)
        gold = 0;
    // Four digits or more switch to digit set 3: 999 and -999 use set 1, 1,000 and -1,000 use set
    // 3.
    c.gold = {gold, gold >= 1000 || gold <= -1000 ? 3 : 1, gold < 0 ? COUNTER_RED : COUNTER_GREEN};
    c.housing_shown = r.housing != 0;
    if (!c.housing_shown) {
        c.people = {0, 1, COUNTER_GREEN};
    } else {
        const int32_t people = std::clamp(r.population, 0, 999);
        const int32_t housing = std::clamp(r.housing, 0, 999);
        // People and housing share one digit set so that both halves of the pair match: 8 people
        // with housing for 100 are both drawn in set 3.
        const int32_t set = (housing >= 100 || people >= 100) ? 3 : 1;
        // A crowding of exactly 100 is still green; 101 turns both numbers red.
        const int32_t colour = r.crowding > 100 ? COUNTER_RED : COUNTER_GREEN;
        c.people = {people, set, colour};
        c.housing = {housing, set, colour};
    }
    // The division drops the fraction before the colour is chosen: 4,999 shows as 49 in red, 5,000
    // as 50 in green.
    const int32_t popularity = std::clamp(r.popularity / 100, 0, 100);
    c.popularity = {popularity, 0, popularity < 50 ? COUNTER_RED : COUNTER_GREEN};
    return c;
}

void draw_status_counters() {
    const StatusCounters c = status_counters_of(local_record());
    BackSurface back;
    // BackSurface redirects sprites but not text, so the text target is switched here as well and
    // restored at the end.
    const int32_t held = g_text_system.text_target;
    g_text_system.text_target = 0;
    // Gold, right-aligned at 743.
    draw_digits_at(c.gold.value, ox() + 743 - digits_width(c.gold.value, c.gold.digit_set), oy() + 537, c.gold.colour,
                   c.gold.digit_set);
    // People right-aligned at 729, the slash at 729 in the smallest font (as
    // tall as the digits above their line), the housing after it.
    const StatusCounter& p = c.people;
    // The number's right edge is fixed at 729, so the slash keeps its place however many digits
    // the population has.
    draw_digits_at(p.value, ox() + 729 - digits_width(p.value, p.digit_set), oy() + 552, p.colour, p.digit_set);
    if (c.housing_shown) {
        // draw_text returns the x where the text ended; taking off the starting x leaves the
        // slash's width, which places the housing number.
        const int32_t slash =
            g_text_system.draw_text("/", ox() + 729, oy() + 552, 0, p.colour, 19, 0, 0) - (ox() + 729);
        const StatusCounter& h = c.housing;
        // With the digits of set 1 the housing starts 2 pixels closer to the slash than with set
        // 3.
        draw_digits_at(h.value, ox() + (h.digit_set == 3 ? 729 : 727) + slash, oy() + 552, h.colour, h.digit_set);
    }
    // Popularity, centred on 747.
    const StatusCounter& q = c.popularity;
    draw_digits_at(q.value, ox() + 747 - digits_width(q.value, q.digit_set) / 2, oy() + 515, q.colour, q.digit_set);
    g_text_system.text_target = held;
}

void draw_report_button(int32_t) {
    // The counters are drawn after the face, so they stay on top wherever the two overlap.
    draw_lord_face();
    draw_status_counters();
}

PanelCounterText panel_counter_text(int32_t value, int32_t style) {
    PanelCounterText t{};
    // The division rounds toward zero, so values from -24 to 24 count as 0 and get the neutral
    // colour and icon. 60 becomes "+2"; -60 becomes "-2", whose sign comes from the number itself.
    const int32_t n = value / 25;
    std::snprintf(t.text, sizeof t.text, n > 0 ? "+%d" : "%d", n);
    t.colour = n > 0 ? TEXT_GREEN : n == 0 ? TEXT_CREAM : COUNTER_RED;
    // Each style has three icons in a row, for positive, zero and negative. With -60 and style 0
    // the frame is 131 + 2 = 133; with any other style it is 128 + 2 = 130.
    const int32_t icon = n > 0 ? 0 : n == 0 ? 1 : 2;
    t.icon_frame = (style != 0 ? 128 : 131) + icon;
    t.icon_dy = style != 0 ? -4 : 1;
    return t;
}

void draw_panel_counter(int32_t x, int32_t y, int32_t value, int32_t style) {
    const PanelCounterText t = panel_counter_text(value, style);
    g_text_system.draw_text_shadowed(t.text, x, y + 2, -1, t.colour, TEXT_BLACK, 18, 0, 0);
    // Covers the icon alone. The text above goes to whatever text target the caller has set.
    BackSurface back;
    g_sprite_store.draw_image(PANEL_ICON_COLLECTION, t.icon_frame, x, y + t.icon_dy);
}

void start_face_reaction(int32_t kind) {
    GameViewState& v = g_game_view;
    // A reaction under way is not interrupted, and kinds outside 1 to 3 are dropped, because
    // reaction_frame would turn them into frames outside its three sets.
    if (v.face_mode != 0 || kind < 1 || kind > 3) return;
    v.face_mode = kind;
    // face_animation_frame raises the step before it looks up a frame, so step 0 is never shown
    // and the first new face appears 60 ms after this call.
    v.face_step = 0;
    v.face_step_time = now_ms();
}

namespace {

// The frames of reaction k (1..3): 23 entries, the first skipped.
int32_t reaction_frame(int32_t kind, int32_t step) {
    // The three reactions lie 11 frames apart. For kind 2 the base is 11: steps 1 to 9 give frames
    // 24 to 32, steps 10 to 18 hold frame 33, and steps 19, 20 and 21 run back through 30, 27 and
    // 24. Step 22 gives 0, which ends the reaction. The highest frame is 22 + 22 = 44, the last of
    // the collection.
    const int32_t base = 11 * (kind - 1);
    if (step < 0 || step >= 23) return 0;
    if (step < 10) return 12 + base + step;
    if (step < 19) return 22 + base;
    if (step == 19) return 19 + base;
    if (step == 20) return 16 + base;
    if (step == 21) return 13 + base;
    return 0;
}

}  // namespace

void face_animation_frame(int32_t) {
    const int32_t mode = g_game_facts.game_mode;
    if (mode == GAME_MODE_MAP_EDITOR || mode == GAME_MODE_SCENARIO_EDITOR) return;
    GameViewState& v = g_game_view;
    const int32_t rest = face_rest_frame(local_record().popularity);
    if (v.face_mode != 0) {
        const uint32_t now = now_ms();
        // Each step lasts at least 60 ms, so a whole reaction takes 22 steps or about 1.3 seconds.
        // A slow frame advances one step and does not catch up.
        if (now - v.face_step_time < 60) return;
        v.face_step_time = now;
        ++v.face_step;
        const int32_t frame = reaction_frame(v.face_mode, v.face_step);
        if (frame == 0) v.face_mode = 0;
        else v.face_frame = frame;
    }
    // A separate test and not an else, so that a reaction ending in this call goes back to the
    // resting face at once.
    if (v.face_mode == 0) v.face_frame = rest;
    // The panel is asked to redraw just when the frame differs from the last one requested, not in
    // every frame.
    if (v.face_frame != v.face_drawn_frame) {
        g_screen_state.panel_redraw = 1;
        v.face_drawn_frame = v.face_frame;
    }
}

// ---------------------------------------------------------------------------
// Scrolling, view cycling, the radar and the page's video.

namespace {

// The key-scroll step is the move of one frame at the game's own pace of 25
// frames a second (40 ms): the view moves by the step for every 40 ms that
// passed since the last scrolling frame, so that it crosses the map as fast
// whatever the frame rate. The step grows to two thirds of its cap (26 pixels
// at 800 x 600) in half a second: at most 650 pixels a second, a screen's
// width in more than a second. The first frame of a scroll (or one after a
// pause of the frames) counts as one such frame; the part of a step not yet
// moved carries over.
constexpr uint32_t KEY_SCROLL_FRAME_MS = 40;
// A longer gap than this is taken for a pause and counted as a single 40 ms frame; otherwise the
// view would jump by the whole time that passed.
constexpr uint32_t KEY_SCROLL_MAX_MS = 200;

struct ArrowScrollClock {
    uint32_t last_ms = 0;
    bool running = false;
    int32_t carry = 0;  // step x ms not yet moved
};
ArrowScrollClock g_arrow_scroll_clock;

}  // namespace

void arrow_scroll_frame(int32_t) {
    ArrowScrollClock& clock = g_arrow_scroll_clock;
    const CursorSet& c = g_cursor_set;
    const KeyScroll& k = g_key_scroll;
    const int32_t d = k.scroll_direction;
    // A drag in progress, a held right button or a direction outside 0 to 7 stops the scroll.
    // Clearing running makes the next scroll start afresh, without the idle time counted as
    // movement.
    if (c.drag_state == 1 || c.right_held || d < 0 || d > 7) {
        clock.running = false;
        return;
    }
    const uint32_t now = now_ms();
    uint32_t elapsed = clock.running ? now - clock.last_ms : KEY_SCROLL_FRAME_MS;
    if (elapsed > KEY_SCROLL_MAX_MS) elapsed = KEY_SCROLL_FRAME_MS;
    // A fraction left from an earlier scroll, perhaps in another direction, must not leak into
    // this one.
    if (!clock.running) clock.carry = 0;
    clock.running = true;
    clock.last_ms = now;
    // Works in pixels times milliseconds to avoid losing fractions. With a step of 26 and frames
    // of 16 ms, 416 / 40 moves 10 pixels and carries 16; the next frame has 432, moves 10 and
    // carries 32; the third has 448, moves 11 and carries 8.
    const int32_t total = k.key_scroll_step() * static_cast<int32_t>(elapsed) + clock.carry;
    const int32_t step = total / static_cast<int32_t>(KEY_SCROLL_FRAME_MS);
    clock.carry = total % static_cast<int32_t>(KEY_SCROLL_FRAME_MS);
    WorldView& v = g_world_view;
    // Directions run clockwise from up (0) through right (2), down (4) and left (6). Diagonals
    // move the full step on both axes.
    static constexpr int32_t DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int32_t DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    v.scroll_x += DX[d] * step;
    v.scroll_y += DY[d] * step;
    // The sums above may leave the map, so the position is brought back into range before anything
    // draws with it.
    world_view_clamp();
    if (g_game_facts.game_mode == GAME_MODE_TUTORIAL) tutorial_count_action(TUTORIAL_COUNT_SCROLL);
}

void view_cycle_frame(int32_t) {
    if (g_popup_main.open_id != -1) return;
    const int32_t code = g_cursor_set.wheel;
    if (code != WHEEL_TOWARD_USER && code != WHEEL_AWAY_FROM_USER) return;
    GameViewState& v = g_game_view;
    const uint32_t now = now_ms();
    // Acts on the second of two wheel events of the same code no more than 1,000 ms apart. A first
    // event, a late one or one the other way just becomes the new first event.
    const bool second = v.cycle_code == code && now - v.cycle_time <= 1000;
    v.cycle_code = code;
    v.cycle_time = now;
    if (!second) return;
    // Forgetting the code after a pair means that a third event starts a new pair: four quick
    // turns move the view twice, not three times.
    v.cycle_code = 0;
    const KeyBuilding& keep = local_record().key_buildings[KEY_BUILDING_KEEP];
    auto centre_on_keep = [&keep]() {
        // Without a keep the view stays where it is.
        if (keep.slot > 0) world_view_centre_on_xy(keep.x + 2, keep.y + 2);
    };
    if (code == WHEEL_AWAY_FROM_USER) {
        centre_on_keep();
        return;
    }
    int32_t tiles[UNIT_LISTS];
    // Gathers the bookmarks that name a real tile, closing the gaps: -1, 500, -1, 900 becomes 500,
    // 900 with n = 2. With none set, this direction goes to the keep too.
    int32_t n = 0;
    for (int32_t i = 0; i < UNIT_LISTS; ++i)
        if (view_bookmarks[i] >= 0 && view_bookmarks[i] < MAP_TILES) tiles[n++] = view_bookmarks[i];
    if (n == 0) {
        centre_on_keep();
        return;
    }
    // The index is kept between calls while the number of bookmarks may have shrunk, so it is
    // checked against the present n before use.
    if (v.view_cycle_index >= n || v.view_cycle_index < 0) v.view_cycle_index = 0;
    world_view_centre_on_tile(tiles[v.view_cycle_index]);
    v.view_cycle_index = (v.view_cycle_index + 1) % n;
}

void radar_click(int32_t) {
    const int32_t mode = g_world_map.pointer_mode;
    const CursorSet& c = g_cursor_set;
    const bool wall = mode == 25 || mode == 26 || mode == 27 || mode == 46;
    // Keeps a drag, or a left button held in one of these pointer modes, from scrolling the view
    // when the pointer passes over the radar.
    if ((wall && c.left_held) || c.drag_state == 1) return;
    // While a speaker's video covers the radar, a click closes the sliding popup instead of
    // scrolling.
    if (g_game_view.message_video_on != 0) {
        open_popup(g_popup_slider, -1, 0);
        return;
    }
    if (g_panel_selection.video_started != 0) return;
    // Set before the unit-page test, so it also applies on that page, where the click goes no
    // further.
    current_control.repeat_count = 200;
    const ScreenState& s = g_screen_state;
    if (s.screen == SCREEN_GAME && s.sub_screen == PANEL_UNIT_COMMANDS) return;
    minimap_click_to_scroll();
}

int32_t alert_button_visible() { return g_minimap_marks.alert_count > 0 && g_screen_state.panel_video == 0 ? 1 : 0; }

void draw_alert_button(int32_t) {
    // Uses the same test as the visibility callback, so the button is not drawn in a state where
    // it counts as hidden.
    if (alert_button_visible() == 0) return;
    draw_current_sprite_button();
}

void goto_oldest_alert(int32_t) {
    MinimapMarks& m = g_minimap_marks;
    if (m.alert_count <= 0) return;
    // The position must be read before remove_alert takes the entry out. Repeated clicks step
    // through the alerts from the oldest on.
    world_view_centre_on_xy(m.alert_x[0], m.alert_y[0]);
    m.remove_alert(0);
}

void message_video_watch(int32_t) {
    GameViewState& v = g_game_view;
    // Once channel 1 is no longer open the flag is dropped, which lets draw_radar show the radar
    // again and radar_click scroll again.
    if (v.message_video_on != 0 && !video_channel_open(1)) v.message_video_on = 0;
    g_screen_state.panel_redraw = 1;
}

void hold_page_building(int32_t) {
    // structure_at may return null, for instance when the building is gone, so its type is read
    // just when it exists.
    if (const Structure* b = structure_at(g_panel_selection.building)) light_stores_here(b->type);
    const CursorSet& c = g_cursor_set;
    // A right press leaves the page wherever the pointer is; a left press has to be over the map,
    // so that clicks on the panel's own controls keep the page open. If both come in one frame,
    // the right press wins.
    if (c.right_pressed) set_screen(SCREEN_GAME, 0);
    else if (c.left_pressed && g_world_view.pointer_over_map != 0) set_screen(SCREEN_GAME, 100);
}

void panel_redraw_frame(int32_t) { g_screen_state.panel_redraw = 1; }

void stop_panel_video(int32_t) {
    // Closes channel 0 just if the page started a video, so calling this repeatedly or without a
    // video does nothing.
    if (g_panel_selection.video_started == 0) return;
    video_close(0);
    g_panel_selection.video_started = 0;
}

// ---------------------------------------------------------------------------
// Overlays.

void draw_date_overlay(int32_t x, int32_t y) {
    const ScreenState& s = g_screen_state;
    // Hidden on the barracks page (screen 16, page 1), in the editor view, while time is frozen
    // and while the warning overlay is up. It is drawn with a shadow because it lies over the
    // world and not on the panel.
    if (time_frozen != 0 || s.screen == SCREEN_EDITOR_VIEW || overlay_visible(OVERLAY_WARNING) ||
        (s.screen == SCREEN_GAME_INFO && s.sub_screen == 1))
        return;
    draw_month_and_year(x, y, true);
}

int32_t goods_column_drop() {
    // Below the player boxes of a networked game, else below a scenario's
    // notice or time limit.
    if (g_net_session.networked != 0 && overlay_visible(OVERLAY_MP_PLAYERS)) return 70;
    if (overlay_visible(OVERLAY_NOTICE_BOX) || overlay_visible(OVERLAY_TIME_LIMIT)) return 50;
    return 0;
}

int32_t goods_column_rows(const LordRecord& r, GoodsColumnRow* out, int32_t room) {
    // out must have space for room entries; the result is how many were filled. Goods with an
    // amount of 0 take no row, and rows stay in the order of the good's number.
    int32_t n = 0;
    for (int32_t good = 0; good < GOOD_SLOTS && n < room; ++good)
        if (r.start_goods[good] != 0) out[n++] = {good, r.start_goods[good]};
    return n;
}

void draw_goods_column_overlay(int32_t x, int32_t y) {
    const ScreenState& s = g_screen_state;
    if (s.screen == SCREEN_EDITOR_VIEW || g_game_facts.game_mode == GAME_MODE_MAP_EDITOR) return;
    if (g_game_facts.game_mode == GAME_MODE_CUSTOM && scenario_type == 0 && g_net_session.local_slot == 2) return;
    GameViewState& v = g_game_view;
    // The drops are alternatives, not added together: with the player boxes up the column moves 70
    // pixels, even if a notice is showing too.
    y += goods_column_drop();
    // The slide shrinks by 1 pixel per drawing until the column reaches its place. In the scenario
    // editor it is set back to 30 each time, so there the column stays 29 pixels lower.
    if (g_game_facts.game_mode == GAME_MODE_SCENARIO_EDITOR) v.goods_column_slide = 30;
    if (v.goods_column_slide > 0) --v.goods_column_slide;
    y += v.goods_column_slide;
    // The icons go where the overlay pass points every drawer (the view
    // surface), beside their amounts.
    LordRecord& r = g_lord_records[local_lord()];
    GoodsColumnRow rows[GOOD_SLOTS];
    const int32_t n = goods_column_rows(r, rows, GOOD_SLOTS);
    for (int32_t k = 0, row = 0; k < n; ++k, row += 30) {
        // Each good has its icon two frames after the one before: good 0 uses 141, good 3 uses
        // 147.
        const int32_t frame = 141 + 2 * rows[k].good;
        // The header gives the size needed to centre the icon on a point 12 pixels right of and
        // below the row's corner. A missing header counts as size 0, so the icon is placed from
        // that point itself.
        const Gm1ImageHeader* h = g_sprite_store.image_info(g_sprite_store.image_index(PANEL_ICON_COLLECTION, frame));
        const int32_t w = h != nullptr ? h->width : 0, hh = h != nullptr ? h->height : 0;
        g_sprite_store.draw_image(PANEL_ICON_COLLECTION, frame, x + 12 - w / 2, y + 12 + row - hh / 2);
        char text[16];
        std::snprintf(text, sizeof text, "%d", rows[k].amount);
        g_text_system.draw_text(text, x + 30, y + row + 6, 0, TEXT_CREAM, 17, 0, 0);
    }
    // The rows were copied before this, so the current drawing is complete. In the tutorial the
    // column stays empty afterwards until start_goods is filled again.
    if (g_game_facts.game_mode == GAME_MODE_TUTORIAL)
        for (int32_t& g : r.start_goods) g = 0;
}

void draw_link_mode_overlay(int32_t x, int32_t y, int32_t value) {
    // Any other value leaves text null and draws nothing.
    const char* text = value == 1 ? "Connect" : value == 2 ? "Path linkage" : nullptr;
    if (text != nullptr) g_text_system.draw_text_shadowed(text, x, y, 0, TEXT_CREAM, TEXT_BLACK, 17, 0, 0);
}

// ---------------------------------------------------------------------------
// Reset.

void reset_panel_state() {
    reset_panel_view();
    reset_play_for_new_world();
}

void reset_panel_view() {
    GameViewState& v = g_game_view;
    // The flags that describe a running video or reaction are cleared, so the radar is drawn again
    // and the face goes back to rest at the next animation frame.
    v.message_video_on = 0;
    v.view_cycle_index = 0;
    v.face_mode = 0;
    v.face_step = 0;
    v.edges_dirty = 1;
    PanelSelection& p = g_panel_selection;
    p.video_started = 0;
    p.foreign_structure = 0;
    p.foreign_serial = 0;
    reset_panel_page_state();
    // Hides the overlays that belong to the game being left, so that none of its notices or player
    // boxes remain over the next one.
    for (int32_t id : {OVERLAY_WARNING, OVERLAY_MP_OWNER, OVERLAY_MP_NOTICE, OVERLAY_MP_RESULT, OVERLAY_MP_PLAYERS,
                       OVERLAY_MP_WAITING, OVERLAY_NOTICE_BOX, OVERLAY_TIME_LIMIT, OVERLAY_LAG_NOTICE})
        show_overlay(id, 0);
    // Closes the slider just when it holds a speaker's message; another popup open there is left
    // alone.
    if (g_popup_slider.open_id == POPUP_SPEAKER_MESSAGE) open_popup(g_popup_slider, -1, 0);
    g_cursor_set.clear_drag_box();
    reset_map_pointer();
}

}  // namespace vk
