/*
 * Handles finding, joining and hosting a network game from two popups over one picture. The first
 * takes an address and a port; Host opens a session and goes to the lobby, while Join copies the
 * typed target and opens the second popup, the list of games found. While that list is open,
 * sessions_frame runs from its frame widget and either continues the search or moves a chosen join
 * one step on, so input and drawing go on meanwhile. Success ends in the lobby with a CHORE_JOIN
 * queued. Failure closes the session and returns to the first popup with a line of text.
 */
#include "ui/frontend/mp_connect.h"

#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/menu_panels.h"
#include "ui/popup_ids.h"
#include "ui/popups.h"
#include "ui/screen_ids.h"
#include "ui/screens.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vk {

namespace {

constexpr int32_t TEXTS = 76;
constexpr int32_t FIELD_ADDRESS = 5;
constexpr int32_t FIELD_PORT = 6;

constexpr int32_t ROW_TCPIP = 0;
constexpr int32_t BACK = 3;
// HOST and JOIN have the same numbers as their labels in text group 76, but button_draw maps them
// one by one.
constexpr int32_t HOST = 7;
constexpr int32_t JOIN = 8;
constexpr int32_t EDIT_ADDRESS = 100;
constexpr int32_t EDIT_PORT = 101;
constexpr int32_t NEXT_ADDRESS = -1000;
// The list's Join has an id of its own, though it shows the same label as the first popup's.
constexpr int32_t SESSION_JOIN = 10000;
constexpr int32_t NO_GAME_THERE = 18;  // the text telling a host or join failed
constexpr int32_t SESSION_ROW = 50;    // rows 50..59: the games found
constexpr int32_t SESSION_ROWS = 10;
// Negative, so the arrows stay clear of the row ids from 50 up.
constexpr int32_t SESSIONS_DOWN = -2;
constexpr int32_t SESSIONS_UP = -1;

// Two swings of 16 entries each: 0 up to 7 and back down to 1, then 8 up to 15 and back down to 9.
// The turning value is repeated three times, which holds the picture at the end of the swing.
constexpr int32_t SEARCH_TABLE[32] = {0, 1, 2,  3,  4,  5,  6,  7,  7,  7,  6,  5,  4,  3,  2,  1,
                                      8, 9, 10, 11, 12, 13, 14, 15, 15, 15, 14, 13, 12, 11, 10, 9};

Screen g_entry_screen;
int32_t g_picture = -1;
int32_t g_row_chosen = -1;  // the connection row (the one TCP/IP row)
// Where the list searches: the typed address (empty: the local network)
// and port, kept when Join opened it.
char g_search_address[20] = {};
int32_t g_search_port = 0;
// Counts drawings of the list popup, not time; Join sets it back to 0.
int32_t g_search_drawings = 0;
int32_t g_failed_text = 0;  // a line telling why the last host or join failed, 0 none

// Null text is drawn as an empty string.
void label(const char* text, int32_t x, int32_t y, int32_t width, int32_t colour, int32_t font) {
    draw_text(text ? text : "", x, y, width, colour, font, 0, 0);
}

void button_draw(int32_t user_id) {
    const CurrentControl& cc = current_control;
    text_button_face(cc.hover != 0);
    const char* text = user_id == BACK           ? get_text(74, 17)
                       : user_id == HOST         ? get_text(TEXTS, 7)
                       : user_id == JOIN         ? get_text(TEXTS, 8)
                       : user_id == SESSION_JOIN ? get_text(TEXTS, 8)
                                                 : "";
    // The list's Join is grey while no game is chosen.
    const NetSession& s = g_net_session;
    // Matches the condition under which session_list_buttons starts a join. The upper bound is
    // needed because the list can become shorter after a row was chosen.
    const bool idle =
        user_id == SESSION_JOIN && (s.session_row < 0 || s.session_top + s.session_row >= s.session_count);
    label(text, cc.x, cc.y + 7, cc.width,
          idle       ? FRONTEND_TEXT_UNAVAILABLE
          : cc.hover ? FRONTEND_TEXT_HIGHLIGHT
                     : FRONTEND_TEXT_NORMAL,
          18);
}

void row_draw(int32_t user_id) {
    const CurrentControl& cc = current_control;
    const NetSession& s = g_net_session;
    // The row's place on the screen, 0 to 9. Adding session_top gives its index in the sessions
    // array.
    const int32_t k = user_id - SESSION_ROW;
    const bool session = user_id != ROW_TCPIP;
    // Rows past the last game found stay blank; this must come before the array is read.
    if (session && s.session_top + k >= s.session_count) return;
    // session_row is kept relative to the top of the list, so it is compared with k and not with
    // the array index.
    const bool chosen = session ? s.session_row == k : g_row_chosen == 0;
    if (chosen) shade_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, 12);
    char text[112];
    if (!session) {
        std::snprintf(text, sizeof text, "%s", get_text(TEXTS, 16));
    } else {
        // The session's name, where it is and how many play there.
        const SessionFound& f = s.sessions[s.session_top + k];
        // The name is cut at 31 characters, and snprintf keeps the whole line within the buffer.
        std::snprintf(text, sizeof text, "%.31s   %s:%d   %d/8", f.name, f.address, static_cast<int>(f.port),
                      static_cast<int>(f.players));
    }
    // A game that cannot be joined stays grey even when it is chosen or under the mouse.
    const int32_t colour = session && s.sessions[s.session_top + k].joinable == 0 ? FRONTEND_TEXT_UNAVAILABLE
                           : chosen || cc.hover                                   ? FRONTEND_TEXT_HIGHLIGHT
                                                                                  : FRONTEND_TEXT_NORMAL;
    draw_text(text, cc.x + 6, cc.y + 4, 0, colour, 18, 0, 0);
}

void arrow_draw(int32_t user_id) {
    const CurrentControl& cc = current_control;
    text_button_face(cc.hover != 0);
    label(user_id == SESSIONS_UP ? "^" : "v", cc.x, cc.y + 3, cc.width,
          cc.hover ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL, 18);
}

void field_draw(int32_t user_id) {
    const CurrentControl& cc = current_control;
    const EditFieldSet& f = g_edit_fields;
    // An id other than EDIT_ADDRESS is taken as the port field.
    const int32_t field = user_id == EDIT_ADDRESS ? FIELD_ADDRESS : FIELD_PORT;
    draw_bevel_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, 5);
    draw_text(f.text_field_text(field), cc.x + 6, cc.y + 6 + 3, 0, 0x00FFFFFF, 17, 0, 0);
    // The caret position belongs to the one field being edited, so the other box must not draw it.
    if (f.editing && f.current_field == field) {
        const int32_t caret = cc.x + 6 + f.text_field_caret_x();
        fill_rect(caret, cc.y + 4, caret, cc.y + cc.height - 6, g_display.pixel_from_rgb(0x29, 0x75, 0x20));
    }
}

void next_address_draw(int32_t) {
    const CurrentControl& cc = current_control;
    text_button_face(cc.hover != 0);
    label("...", cc.x, cc.y + 7, cc.width, cc.hover ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL, 18);
}

// Positions are relative to the popup: the row at 40, 85 lies on the frame that connect_popup_draw
// puts at x + 40, y + 85.
Widget g_connect_table[] = {
    {WIDGET_BUTTON, 40, 85, 400, 20, connection_screen_buttons, ROW_TCPIP, row_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 50, 215, 400, 34, connection_screen_buttons, EDIT_ADDRESS, field_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 460, 215, 20, 27, connection_screen_buttons, NEXT_ADDRESS, next_address_draw, 0,
     WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 50, 315, 400, 34, connection_screen_buttons, EDIT_PORT, field_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 60, 360, 120, 27, connection_screen_buttons, HOST, button_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 190, 360, 120, 27, connection_screen_buttons, JOIN, button_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 320, 360, 120, 27, connection_screen_buttons, BACK, button_draw, 0, WIDGET_STYLE_DRAWN},
    {},
};
WidgetList g_connect_list(g_connect_table);

// The list's scroll bar: its value is the first row shown, 0 to count - 10;
// a page is the ten rows. A new first row leaves no game chosen, as the
// arrows do.
void sessions_scroll(int32_t, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value) {
    NetSession& s = g_net_session;
    // With ten games or fewer this is 0 and the list cannot scroll.
    const int32_t last = std::max(s.session_count - SESSION_ROWS, 0);
    // Brings the wanted first row into range and writes it back, so the slider settles where the
    // list really is. With 14 games last is 4, and a drag to 9 gives 4. The choice is dropped only
    // if the top row changes, as session_row would otherwise point at a different game.
    auto show_from = [&](int32_t top) {
        top = std::clamp(top, 0, last);
        if (top != s.session_top) s.session_row = -1;
        s.session_top = top;
        *value = top;
    };
    // The meaning of value depends on the command: first row to show on a drag, position to report
    // on a refresh, page size on a page step.
    switch (sub_command) {
        case SLIDER_INIT:
        case SLIDER_REFRESH:
            *min = 0;
            *max = last;
            *value = std::clamp(s.session_top, 0, last);
            break;
        case SLIDER_PAGED:
        // Here value comes in as the position the slider was moved to.
        case SLIDER_DRAGGED: show_from(*value); break;
        // Turning the wheel away moves the list up by one row, turning it toward the player moves
        // it down.
        case SLIDER_WHEEL_AWAY: show_from(s.session_top - 1); break;
        case SLIDER_WHEEL_TOWARD: show_from(s.session_top + 1); break;
        case SLIDER_PAGE_STEP: *value = SESSION_ROWS; break;
        default: break;
    }
}

// The first entry covers no area; it is there to have sessions_frame called. The ten rows step by
// 20 pixels from 85, and the scroll bar fills the gap between the two arrows on the right.
Widget g_sessions_table[] = {
    {WIDGET_FRAME, 0, 0, 0, 0, sessions_frame, 0},
    {WIDGET_BUTTON, 40, 85, 400, 20, session_list_buttons, SESSION_ROW + 0, row_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 40, 105, 400, 20, session_list_buttons, SESSION_ROW + 1, row_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 40, 125, 400, 20, session_list_buttons, SESSION_ROW + 2, row_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 40, 145, 400, 20, session_list_buttons, SESSION_ROW + 3, row_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 40, 165, 400, 20, session_list_buttons, SESSION_ROW + 4, row_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 40, 185, 400, 20, session_list_buttons, SESSION_ROW + 5, row_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 40, 205, 400, 20, session_list_buttons, SESSION_ROW + 6, row_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 40, 225, 400, 20, session_list_buttons, SESSION_ROW + 7, row_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 40, 245, 400, 20, session_list_buttons, SESSION_ROW + 8, row_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 40, 265, 400, 20, session_list_buttons, SESSION_ROW + 9, row_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 441, 85, 20, 20, session_list_buttons, SESSIONS_UP, arrow_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 441, 265, 20, 20, session_list_buttons, SESSIONS_DOWN, arrow_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_VSLIDER, 441, 106, 20, 158, nullptr, 0, nullptr, 20, WIDGET_STYLE_SLIDER, 0, sessions_scroll,
     ui_draw_scroll_bar},
    {WIDGET_BUTTON, 50, 310, 180, 27, session_list_buttons, SESSION_JOIN, button_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 270, 310, 180, 27, session_list_buttons, BACK, button_draw, 0, WIDGET_STYLE_DRAWN},
    {},
};
WidgetList g_sessions_list(g_sessions_table);

// A list's frame: shaded, outlined one pixel outside, with a divider down
// its right edge where the scroll bar stands beside it.
void list_frame(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const Display& d = g_display;
    shade_rect(x0, y0, x1, y1, 20);
    draw_rect_outline(x0 - 1, y0 - 1, x1 + 1, y1 + 1, d.ui_colours[COLOUR_BLACK]);
    draw_line(x1, y0, x1, y1, d.ui_colours[COLOUR_BLACK]);
}

// Draws the parts of the popup that are not widgets: title, list frame, captions, local addresses
// and the notices about how the last game ended.
void connect_popup_draw(int32_t x, int32_t y, int32_t width, int32_t) {
    NetSession& s = g_net_session;
    label(get_text(TEXTS, 6), x, y + 20, width, FRONTEND_TEXT_HIGHLIGHT, 17);
    // The time doubles as the flag: 0 means no notice. It is drawn above the popup's top edge.
    if (s.kick_notice_time != 0) {
        shade_rect(x, y - 60, x + width - 1, y - 18, 16);
        label(get_text(79, 92), x, y - 50, width, FRONTEND_TEXT_HIGHLIGHT, 16);
        // The drawing code itself ends the notice after 5 seconds, so it is written to from here.
        if (net_clock_ms() - s.kick_notice_time > 5000) s.kick_notice_time = 0;
    }
    list_frame(x + 40, y + 85, x + 440, y + 165);
    // Only the TCP/IP link exists here: the screen says so.
    label(get_text(TEXTS, 15), x + 40, y + 172, 400, FRONTEND_TEXT_NORMAL, 18);
    label(get_text(TEXTS, 12), x + 55, y + 195, 0, FRONTEND_TEXT_NORMAL, 18);
    label(get_text(TEXTS, 13), x + 55, y + 295, 0, FRONTEND_TEXT_NORMAL, 18);
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%s", get_text(TEXTS, 36));
    // A negative n is a formatting error, in which case no address is added.
    for (int32_t k = 0; k < 2 && n >= 0; ++k) {
        if (!s.local_address_present[k]) continue;
        const uint32_t a = s.local_address[k];
        char one[40];
        // The high byte is printed first, so the address is held as a plain number with its first
        // part on top. The longest result, 5 characters of lead and 15 of address, fits the 40
        // bytes.
        std::snprintf(one, sizeof one, "%s%u.%u.%u.%u", k == 0 ? "   " : "  /  ", a >> 24, (a >> 16) & 255,
                      (a >> 8) & 255, a & 255);
        // The limit for strncat is the room left without the terminator, hence the extra 1.
        std::strncat(line, one, sizeof line - std::strlen(line) - 1);
    }
    label(line, x + 55, y + 251, 0, FRONTEND_TEXT_NORMAL, 18);
    // The number is an index into the text group, with 0 kept for no message.
    if (g_failed_text != 0) label(get_text(TEXTS, g_failed_text), x, y + 392, width, FRONTEND_TEXT_HIGHLIGHT, 18);
    if (s.end_line_time != 0) {
        // Why the game or the lobby ended here: the host left it for
        // everyone, or the others removed this player. The line, under the
        // title, stays until the player hosts, joins or goes back.
        char line[NET_NAME_BYTES + 64];
        // This line has its own buffer, which hides the outer one, and cuts the name at 60
        // characters.
        std::snprintf(line, sizeof line, "%.60s %s", s.end_line_name, get_text(TEXTS, s.end_line_text));
        label(line, x, y + 52, width, FRONTEND_TEXT_HIGHLIGHT, 18);
    }
}

void sessions_popup_draw(int32_t x, int32_t y, int32_t width, int32_t) {
    label(get_text(TEXTS, 11), x, y + 20, width, FRONTEND_TEXT_HIGHLIGHT, 17);
    list_frame(x + 40, y + 85, x + 440, y + 285);
    // Each drawing moves the animation on, so its speed follows the rate at which the popup is
    // drawn.
    const int32_t n = g_search_drawings++;
    const int32_t ax = x + width / 2 - 14, ay = y + 312;
    SpriteStore& store = g_sprite_store;
    const int32_t frame = searching_frame(n);
    // Index 0 means the sprite is not there.
    if (store.image_index(46, frame) != 0) {
        store.draw_image(46, frame, ax, ay);
    } else {
        // No art: a lantern swinging along the same path.
        const int32_t step = frame - 398;
        // Steps 0 to 7 place the lantern 0 to 28 pixels to the right in fours; steps 8 to 15 run
        // from 28 back to 0.
        const int32_t dx = step < 8 ? step * 4 : (step - 8) * -4 + 28;
        fill_rect(ax + dx - 4, ay, ax + dx + 3, ay + 7, g_display.ui_colours[COLOUR_GOLD]);
    }
}

// Brings the connection state back to idle, then opens the popup asked for in entry_popup. The
// search is ended and the local addresses are read again before the popup shows them.
void entry_enter(int32_t) {
    SpriteStore& store = g_sprite_store;
    store.bottom_slot_count = 0;
    g_picture = store.load_image_to_pool("frontend_combat2.tgx");
    NetSession& s = g_net_session;
    // A game left or ended brings its player back here: nothing runs.
    g_row_chosen = 0;
    g_failed_text = 0;
    s.end_search();
    s.read_local_addresses();
    // The network game is kept when POPUP_MP_FIND was asked for and reset for other popups. The
    // test has to come before entry_popup is overwritten below.
    if (s.entry_popup != POPUP_MP_FIND) s.reset_net_game();
    EditFieldSet& f = g_edit_fields;
    f.field_locked = 0;
    // Typing goes to the address at once, with the caret after what is already there.
    f.begin_text_field_edit(FIELD_ADDRESS);
    f.text_field_caret_to_end();
    open_popup(g_popup_main, s.entry_popup, 0);
    s.entry_popup = POPUP_MP_CONNECT;  // a command-line search is asked for once
}

void entry_frame() { draw_frontend_picture(g_picture); }

}  // namespace

// The screen has no widgets of its own; its controls belong to the two popups.
Widget g_mp_entry_table[] = {{}};
WidgetList g_mp_entry_list(g_mp_entry_table);

// Text without a leading number reads as 0 and gives the default port, as do values from 65536 on:
// 70000 becomes DEFAULT_GAME_PORT. Host and Join both use this, so the two agree on an empty
// field.
int32_t typed_game_port() {
    const int32_t port = std::atoi(g_edit_fields.text_field_text(FIELD_PORT));
    return port > 0 && port < 65536 ? port : DEFAULT_GAME_PORT;
}

// Returns false if the session cannot be opened, before the popup, the screen or the player names
// are touched, so the caller can stay where it is and show a message. On success the local player
// is host and on the way to the lobby.
bool host_game_on_typed_port() {
    NetSession& s = g_net_session;
    const EditFieldSet& f = g_edit_fields;
    // Found by others under the host's name.
    std::snprintf(s.session_name, sizeof s.session_name, "%s-%s", SESSION_NAME, f.text_field_text(FIELD_PLAYER_NAME));
    // host_session answers 0 for success.
    if (s.host_session("", typed_game_port()) != 0) return false;
    s.is_host = 1;
    open_popup(g_popup_main, -1, 0);
    g_screen_state.requested_sub_screen = 0;
    set_screen(SCREEN_LOBBY, 0);
    // Names from an earlier game are wiped first; then the host takes slot 1. The display names
    // are refreshed afterwards because they follow from these.
    for (auto& name : s.player_name) name[0] = 0;
    std::snprintf(s.player_name[1], NET_NAME_BYTES, "%s", f.text_field_text(FIELD_PLAYER_NAME));
    s.refresh_display_names();
    // The host goes through the same join as a guest: the wait is set up, then the join chore is
    // queued.
    s.wait_for_host(JOIN_ANSWER_MS);
    s.queue_chore(CHORE_JOIN);
    return true;
}

// Each table entry lasts two drawings and the cycle repeats after 64. Drawing 20 reads entry 10,
// which is 6, and gives frame 404.
int32_t searching_frame(int32_t n) { return 398 + SEARCH_TABLE[(n / 2) % 32]; }

// Takes the session, the search and the game state down before it changes the screen, then opens
// the first popup with the failure text set.
void back_to_connection_popup() {
    NetSession& s = g_net_session;
    close_session();
    s.end_search();
    s.reset_net_game();
    s.read_local_addresses();
    g_row_chosen = 0;
    g_failed_text = NO_GAME_THERE;
    set_screen(SCREEN_MP_ENTRY, 0);
    open_popup(g_popup_main, POPUP_MP_CONNECT, 0);
}

void connection_screen_buttons(int32_t user_id) {
    NetSession& s = g_net_session;
    EditFieldSet& f = g_edit_fields;
    switch (user_id) {
        case ROW_TCPIP:
            g_row_chosen = 0;
            f.begin_text_field_edit(FIELD_ADDRESS);
            break;
        case EDIT_ADDRESS: f.begin_text_field_edit(FIELD_ADDRESS); break;
        case EDIT_PORT: f.begin_text_field_edit(FIELD_PORT); break;
        case NEXT_ADDRESS:
            // Shows the remembered address at the cursor and then moves the cursor on, so repeated
            // clicks walk through the history and start over after the last.
            f.set_text_field(FIELD_ADDRESS, s.address_history[s.history_cursor % ADDRESS_HISTORY]);
            s.history_cursor = (s.history_cursor + 1) % ADDRESS_HISTORY;
            break;
        case BACK:
            close_session();
            s.end_search();
            // Leaving also clears both notices, so they do not show again on the next visit.
            s.kick_notice_time = 0;
            s.end_line_time = 0;
            open_popup(g_popup_main, -1, 0);
            set_screen(SCREEN_COMBAT_MENU, 0);
            break;
        case HOST: {
            // Old notices and the old failure line go first, so what shows afterwards belongs to
            // this attempt.
            s.kick_notice_time = 0;
            s.end_line_time = 0;
            g_failed_text = 0;
            s.end_search();
            // On success the screen has already changed; on failure this popup stays open and
            // shows the line.
            if (!host_game_on_typed_port()) g_failed_text = NO_GAME_THERE;
            break;
        }
        case JOIN: {
            s.kick_notice_time = 0;
            s.end_line_time = 0;
            g_failed_text = 0;
            const char* address = f.text_field_text(FIELD_ADDRESS);
            s.remember_address(address);
            // The list of the games at the address (with none typed, of the
            // local network) opens and searches every 3 s; choosing one and
            // Join joins it. Nothing here waits for an answer.
            close_session();
            s.end_search();
            s.is_host = 0;
            // Copied, so the search keeps its target whatever happens to the edit field later. The
            // buffer holds 19 characters, and a dotted IPv4 address needs at most 15.
            std::snprintf(g_search_address, sizeof g_search_address, "%s", address);
            g_search_port = typed_game_port();
            g_search_drawings = 0;
            open_popup(g_popup_main, POPUP_MP_SESSIONS, 0);
            // The first argument is 0 for this opening call and 1 for the repeated calls from
            // sessions_frame.
            s.enum_sessions(0, g_search_address, g_search_port);
            break;
        }
        default: break;
    }
    reset_mouse_clicks();
}

void session_list_buttons(int32_t user_id) {
    NetSession& s = g_net_session;
    // While a chosen game is being joined the list waits for it.
    const bool joining = s.join_phase != JOIN_NONE && s.join_phase != JOIN_FAILED;
    if (user_id >= SESSION_ROW && user_id < SESSION_ROW + SESSION_ROWS) {
        const int32_t k = user_id - SESSION_ROW;
        // A click on a blank row is ignored, as is choosing another game during a join.
        if (!joining && s.session_top + k < s.session_count) s.session_row = k;
    } else if (user_id == SESSIONS_UP || user_id == SESSIONS_DOWN) {
        const int32_t top = s.session_top + (user_id == SESSIONS_DOWN ? 1 : -1);
        // With 12 games the top row can be 0, 1 or 2. With fewer than ten the upper limit is
        // negative, so the arrows do nothing. A real move drops the choice, as the scroll bar
        // does.
        if (top >= 0 && top <= s.session_count - SESSION_ROWS) {
            s.session_top = top;
            s.session_row = -1;
        }
    } else if (user_id == BACK) {
        // Closing the session here also covers leaving while a join is under way.
        close_session();
        s.end_search();
        s.read_local_addresses();
        open_popup(g_popup_main, POPUP_MP_CONNECT, 0);
    } else if (user_id == SESSION_JOIN && !joining && s.session_row >= 0 &&
               s.session_top + s.session_row < s.session_count) {
        // A copy, so the address and port stay valid whatever begin_join does to the list.
        const SessionFound f = s.sessions[s.session_top + s.session_row];
        // Non-zero is a failure at once. Otherwise the popup stays open and sessions_frame carries
        // the join on.
        if (s.begin_join(f.address, f.port) != 0) {
            close_session();
            s.end_search();
            g_failed_text = NO_GAME_THERE;
            open_popup(g_popup_main, POPUP_MP_CONNECT, 0);
        }
    }
    reset_mouse_clicks();
}

// The step made on each pass while the list is open: search on while no join runs, else advance
// the join and act on its outcome.
void sessions_frame(int32_t) {
    NetSession& s = g_net_session;
    // Once the popup has been closed or replaced, nothing may go on searching or joining from
    // here.
    if (g_popup_main.open_id != POPUP_MP_SESSIONS) return;
    if (s.join_phase == JOIN_NONE) {
        // Repeats the search with the target stored by Join, not with what the fields hold now.
        s.enum_sessions(1, g_search_address, g_search_port);
        return;
    }
    const int32_t phase = s.step_join();
    if (phase == JOIN_ANSWERED) {
        // The host answered: into its game setup.
        s.end_search();
        // Back to none, so the next time the list opens it searches instead of stepping a finished
        // join.
        s.join_phase = JOIN_NONE;
        open_popup(g_popup_main, -1, 0);
        g_screen_state.requested_sub_screen = 0;
        set_screen(SCREEN_LOBBY, 0);
        // The guest queues the same chore as the host does, after the lobby screen is set.
        s.queue_chore(CHORE_JOIN);
        return;
    }
    // In the phases between, nothing is decided yet and the next pass asks again.
    if (phase != JOIN_FAILED) return;
    // The same way out as a join that fails at once in session_list_buttons.
    close_session();
    s.end_search();
    g_failed_text = NO_GAME_THERE;
    open_popup(g_popup_main, POPUP_MP_CONNECT, 0);
}

// Both popups need their content set here, since open_popup is given nothing but their id.
void register_mp_entry_screen() {
    register_screen(g_entry_screen, SCREEN_MP_ENTRY, entry_enter, entry_frame, entry_frame);
    set_popup_content(POPUP_MP_CONNECT, connect_popup_draw, &g_connect_list);
    set_popup_content(POPUP_MP_SESSIONS, sessions_popup_draw, &g_sessions_list);
}

}  // namespace vk
