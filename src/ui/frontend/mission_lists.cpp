/*
 * Runs the military and the economic mission list with one set of handlers that ask which screen
 * is current. Entering a list preselects its first mission in GameFacts.mission, a row click moves
 * that selection, and Start or a quick second click leads to start_selected. That function checks
 * the mission again, sets the game mode and passes on to the campaign's advance. Rows carry the
 * negated mission number as their id, which keeps them apart from the positive ids of the buttons.
 * Drawing and clicking share mission_list_row_open, so a row drawn as closed cannot be chosen.
 */
#include "ui/frontend/mission_lists.h"

#include "net/game_facts.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/host_interface.h"
#include "platform/input/mouse.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/frontend/campaign_progress.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/ui_draw_target.h"

#include <cstdio>

namespace vk {

// -1 means no row has been clicked since the list was entered.
int32_t mission_list_last_row = -1;
uint32_t mission_list_last_click = 0;

namespace {

// Sprite-button entries of the combat set's Back (150/69) and Start (150/71).
constexpr int32_t BACK_ENTRY = 368;
constexpr int32_t START_ENTRY = 378;
// Also the mark by which list_draw knows this button: it shares its id with the sprite Start,
// which is 150 wide.
constexpr int32_t ECONOMIC_START_WIDTH = 300;
constexpr int32_t START_LABEL_DROP = 9;  // the text button's label below its top (font 17 in 35 pixels)

Screen g_military_screen, g_economic_screen;
int32_t g_picture = -1;

// Read from the current screen, whereas list_enter goes by the screen number it is passed.
bool economic_list() { return g_screen_state.screen == SCREEN_ECONOMIC_MISSIONS; }

// No panel is 0, but no popup is -1.
bool blocked() { return g_menu_panel_stack.open_panel != 0 || g_popup_main.open_id != -1; }

// Without a host the clock stands at 0, so a second click on the same row then counts as a double
// click however late it comes.
uint32_t clock_ms() { return host() ? host()->millis() : 0; }

void start_selected() {
    GameFacts& f = g_game_facts;
    const bool economic = economic_list();
    // Start can be pressed without a row click, so the selection is checked here as well.
    if (!mission_list_row_open(f.mission)) return;
    f.game_mode = economic ? GAME_MODE_ECONOMIC : GAME_MODE_MILITARY;
    mission_from_list = 1;
    // The advance is handed the number before the chosen one: row 5 leaves 4 here. The subtraction
    // must come after the check above, which needs the number as chosen.
    f.mission -= 1;
    reset_mouse_clicks();
    if (economic) advance_economic_campaign();
    else advance_military_campaign();
}

void list_enter(int32_t screen) {
    SpriteStore& store = g_sprite_store;
    // Cleared before the picture is loaded, on each entry to a list.
    store.bottom_slot_count = 0;
    g_picture = store.load_image_to_pool(screen == SCREEN_ECONOMIC_MISSIONS ? "frontend_economics2.tgx"
                                                                            : "frontend_combat2.tgx");
    GameFacts& f = g_game_facts;
    f.game_in_progress = 0;
    f.campaign_phase = 0;
    // Forgets the last click, so one from an earlier visit cannot pair with the first click of
    // this one.
    mission_list_last_click = 0;
    mission_list_last_row = -1;
    // Gives Start a selection before a row has been clicked: mission 33 or 1.
    f.mission = screen == SCREEN_ECONOMIC_MISSIONS ? ECONOMIC_LIST_FIRST : 1;
}

void list_frame() {
    draw_frontend_picture(g_picture);
    // Under a panel or popup only the picture remains; list_draw holds back in the same way.
    if (blocked()) return;
    const Display& d = g_display;
    const int32_t ox = d.game_origin_x, oy = d.game_origin_y;
    const uint16_t c = d.ui_colours[COLOUR_PARCHMENT];  // the interface's frame colour
    const bool economic = economic_list();
    // The frame lies just outside the rows: 21 rows of 20 pixels from 90 end at 509, inside 89 and
    // 510; 5 rows from 190 end at 289, inside 189 and 290. Changing the row count or pitch means
    // changing these too.
    const int32_t top = economic ? 189 : 89, bottom = economic ? 290 : 510;
    shade_rect(ox + 230, oy + top + 1, ox + 569, oy + bottom - 1, 12);
    draw_line(ox + 229, oy + top, ox + 570, oy + top, c);
    draw_line(ox + 229, oy + bottom, ox + 570, oy + bottom, c);
    draw_line(ox + 229, oy + top, ox + 229, oy + bottom, c);
    draw_line(ox + 570, oy + top, ox + 570, oy + bottom, c);
    // The title in its box frame of interface tiles, 432 wide.
    UiDrawTarget target(0);
    // Shares the centre of the list: 184 to 615 here, 229 to 570 there.
    draw_titled_box_frame(5, 15, ox + 184, oy + (economic ? 100 : 10), 432);
}

// Without the button art: a plain box with the text table's label.
void draw_plain_button(const char* label) {
    const CurrentControl& cc = current_control;
    const Display& d = g_display;
    fill_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1,
              d.ui_colours[cc.hover ? COLOUR_GOLD : COLOUR_PARCHMENT]);
    draw_rect_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, d.ui_colours[COLOUR_BLACK]);
    // Places the label 7 pixels above the middle: 13 down in a 40-pixel button.
    draw_text(label, cc.x, cc.y + cc.height / 2 - 7, cc.width, 0, 18, 0, 0);
}

// The economic list's second Start: a text button of the interface's
// pieces with its label in the front end's colours, as the other text
// buttons of the front end, not a copy of the Start picture's look.
void draw_start_text_button() {
    const CurrentControl& cc = current_control;
    text_button_face(cc.hover != 0);
    const int32_t colour = cc.hover ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL;
    draw_text(get_text(5, 13), cc.x, cc.y + START_LABEL_DROP, cc.width, colour, 17, 0, 0);
}

// Draws buttons and rows alike. The text Start is picked out first, then the two sprite buttons,
// and what is left is taken as a row.
void list_draw(int32_t user_id) {
    if (blocked()) return;
    const CurrentControl& cc = current_control;
    if (user_id == MISSION_LIST_START && cc.width == ECONOMIC_START_WIDTH) {  // the economic list's text button
        draw_start_text_button();
        return;
    }
    if (user_id == MISSION_LIST_BACK || user_id == MISSION_LIST_START) {
        const SpriteButtonEntry* e = sprite_button_entry(cc.sprite_index);
        // Either a missing entry or image index 0 means there is no art to draw, and the plain box
        // stands in.
        if (e != nullptr && g_sprite_store.image_index(e->collection, e->base_frame) != 0) {
            draw_current_sprite_button();
            return;
        }
        // Back's id is 18 but its label is text 12, so the id cannot serve as the index here.
        draw_plain_button(get_text(5, user_id == MISSION_LIST_BACK ? 12 : 13));
        return;
    }
    // Negation avoids clashes: mission 13 is -13 while Start is 13, and mission 18 is -18 while
    // Back is 18.
    const int32_t n = -user_id;
    const bool economic = economic_list();
    if ((economic && (n < ECONOMIC_LIST_FIRST || n > ECONOMIC_LIST_LAST)) ||
        (!economic && (n < 1 || n > MILITARY_LIST_ROWS)))
        return;
    // Rows count from 0 in either list: mission 35 gives 2, mission 1 gives 0.
    const int32_t index = economic ? n - ECONOMIC_LIST_FIRST : n - 1;
    // The row's tiles go on the back surface with its text.
    UiDrawTarget target(0);
    if (!mission_list_row_open(n)) {
        CurrentControl& row = current_control;
        const int32_t hover = row.hover;
        // Hover is switched off while a closed row is drawn, so it does not light up under the
        // mouse, and put back for later readers of the shared control. A closed row gets neither
        // number nor name.
        row.hover = 0;
        draw_list_row(0, index, 0);
        row.hover = hover;
        return;
    }
    const bool selected = n == g_game_facts.mission;
    draw_list_row(selected ? 1 : 0, index, 0);
    char number[12];
    // Economic missions are numbered from 1 on screen: 33 shows as 1 and 37 as 5.
    std::snprintf(number, sizeof number, "%d", economic ? n - 32 : n);
    const int32_t colour = selected || cc.hover ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL;
    draw_text(number, cc.x + 8, cc.y + 5, 0, colour, 19, 0, 0);
    // The economic names follow the 21 military ones in the group: mission 33 takes text 22,
    // mission 37 text 26.
    draw_text(get_text(MISSION_NAME_GROUP, economic ? n - 11 : n), cc.x + 30, cc.y + 5, 0, colour, 19, 0, 0);
}

Widget button(int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
    Widget b;
    b.kind = WIDGET_BUTTON;
    b.x = x;
    b.y = y;
    b.width = w;
    b.height = h;
    b.on_input = mission_list_action;
    b.user_id = id;
    b.on_draw = list_draw;
    b.style = WIDGET_STYLE_DRAWN;
    return b;
}

// The style changes but the draw handler stays list_draw, which falls back to a plain box without
// art.
Widget sprite(int32_t x, int32_t y, int32_t id, int32_t entry, int32_t tooltip) {
    Widget b = button(x, y, 150, 40, id);
    b.style = WIDGET_STYLE_SPRITE;
    b.param = entry;
    b.tooltip = tooltip;
    return b;
}

// Mission 1 sits at y 90 and mission 21 at 490, matching the frame drawn by list_frame.
Widget military_row(int32_t n) { return button(230, 90 + 20 * (n - 1), 340, 20, -n); }
Widget economic_row(int32_t n) { return button(230, 190 + 20 * (n - 33), 340, 20, -n); }

// Filled by function calls at start-up, so it must stand above the WidgetList that takes it.
Widget g_military_table[] = {
    sprite(10, 470, MISSION_LIST_BACK, BACK_ENTRY, 325),
    sprite(620, 470, MISSION_LIST_START, START_ENTRY, 326),
    military_row(1),
    military_row(2),
    military_row(3),
    military_row(4),
    military_row(5),
    military_row(6),
    military_row(7),
    military_row(8),
    military_row(9),
    military_row(10),
    military_row(11),
    military_row(12),
    military_row(13),
    military_row(14),
    military_row(15),
    military_row(16),
    military_row(17),
    military_row(18),
    military_row(19),
    military_row(20),
    military_row(21),
    {},
};

// The third button is a second Start with the same id, hence the same action as the sprite.
Widget g_economic_table[] = {
    sprite(10, 470, MISSION_LIST_BACK, BACK_ENTRY, 325),
    sprite(620, 470, MISSION_LIST_START, START_ENTRY, 326),
    button(450, 520, ECONOMIC_START_WIDTH, 35, MISSION_LIST_START),
    economic_row(33),
    economic_row(34),
    economic_row(35),
    economic_row(36),
    economic_row(37),
    {},
};

}  // namespace

WidgetList g_military_missions_list(g_military_table);
WidgetList g_economic_missions_list(g_economic_table);

// The range is checked even while all_missions_open is set. With a highest military mission of 4,
// rows 1 to 4 are open.
bool mission_list_row_open(int32_t mission) {
    const ScreenState& s = g_screen_state;
    if (economic_list()) {
        if (mission < ECONOMIC_LIST_FIRST || mission > ECONOMIC_LIST_LAST) return false;
        return all_missions_open || mission <= s.highest_economic_mission;
    }
    if (mission < 1 || mission > MILITARY_LIST_ROWS) return false;
    return all_missions_open || mission <= s.highest_military_mission;
}

void mission_list_row_click(int32_t mission, uint32_t now) {
    if (!mission_list_row_open(mission)) return;
    // Selected before the double-click test, because start_selected starts whatever is selected.
    g_game_facts.mission = mission;
    // The unsigned difference stays right when the clock wraps: a last click at 0xFFFFFF00 and one
    // at 0x64 are 356 ms apart.
    if (mission == mission_list_last_row && now - mission_list_last_click < MISSION_LIST_DOUBLE_CLICK_MS) {
        start_selected();
        return;
    }
    mission_list_last_row = mission;
    mission_list_last_click = now;
}

void mission_list_action(int32_t user_id) {
    if (blocked()) return;
    if (user_id == MISSION_LIST_BACK) {
        set_screen(economic_list() ? SCREEN_ECONOMICS_MENU : SCREEN_COMBAT_MENU, 0);
        reset_mouse_clicks();
        return;
    }
    if (user_id == MISSION_LIST_START) {
        start_selected();
        return;
    }
    // Rows are the negative ids; turning the sign gives the mission back.
    if (user_id < 0) mission_list_row_click(-user_id, clock_ms());
}

void register_mission_list_screens() {
    register_screen(g_military_screen, SCREEN_MILITARY_MISSIONS, list_enter, list_frame, list_frame);
    register_screen(g_economic_screen, SCREEN_ECONOMIC_MISSIONS, list_enter, list_frame, list_frame);
}

}  // namespace vk
