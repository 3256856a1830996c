/*
 * Draws the overlays of a networked game from the session's state and takes the click on the
 * host's Remove button. The lag notice does more than draw: while nothing is decided, the host's
 * draw looks at the named player's silence and either counts down or sets a notice, which also
 * queues a chore. A notice that is up stays for two seconds, then the draw clears it and hides the
 * overlay. Input and draw repeat the same button place and silence test, so change them together.
 */
#include "ui/net_overlays.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/chore_types.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "people/chimps.h"
#include "platform/text/fonts.h"
#include "ui/frontend/chat_window.h"
#include "ui/overlay_ids.h"
#include "ui/overlays.h"
#include "ui/screen_ids.h"
#include "ui/screens.h"
#include "world/camera.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vk {

// A pointer, so the clock can be replaced. heard_ms is subtracted from its reading, so a
// replacement must count on the same scale.
uint32_t (*g_lag_notice_clock)() = net_clock_ms;

namespace {

constexpr int32_t TEXT_WHITE = 0x00FFFFFF;
constexpr int32_t TEXT_GREY = 0x007F7F7F;
// Items of text group 76. They double as the notice's state: lag_notice_text is 0 while nothing is
// decided, so none of them may be 0.
constexpr int32_t NOTICE_GONE = 65;
constexpr int32_t NOTICE_REMOVED = 66;
constexpr int32_t NOTICE_BACK = 67;
constexpr uint32_t NOTICE_MS = 2000;
constexpr uint32_t HEARD_RECENTLY_MS = 10000;
constexpr int32_t BUTTON_WIDTH = 180, BUTTON_HEIGHT = 28;
// The owner's line on the info view's pages stands clear of their panel.
constexpr int32_t OWNER_RAISE_PAGE_1 = 40, OWNER_RAISE = 20;

// Starts the two seconds of display. Once stored, the text blocks a second decision until the draw
// clears it.
void set_notice(NetSession& s, int32_t text) {
    s.lag_notice_text = text;
    s.lag_notice_time = g_lag_notice_clock();
    s.queue_chore(CHORE_LAG_NOTICE);
}

// The player the notice names, 0 while it names none (or no game runs).
int32_t notice_slot(const NetSession& s) {
    const int32_t slot = s.lag_warning_slot;
    return s.networked == 1 && slot >= 1 && slot <= MAX_PLAYER_SLOTS ? slot : 0;
}

// The host's Remove button is offered: no notice is up, and the player
// still has his connection but was not heard for 10 s.
bool remove_offered(const NetSession& s, int32_t slot, uint32_t now) {
    if (!s.is_host || s.lag_notice_text != 0 || s.slot_dpid[slot] == -1 || s.peer_gone[slot] != 0) return false;
    // A player never heard has 0 here and counts as silent for 0 ms, so no button is offered. The
    // unsigned difference stays right when the clock wraps.
    const uint32_t silent = s.heard_ms[slot] != 0 ? now - s.heard_ms[slot] : 0;
    return silent > HEARD_RECENTLY_MS;
}

}  // namespace

bool hill_game() { return g_net_session.networked != 0 && g_lords_state.game.hill_lord != 0; }

int32_t hill_box_drop() { return hill_game() ? HILL_BOX_DROP : 0; }

bool lag_notice_input(int32_t x, int32_t y, int32_t) {
    NetSession& s = g_net_session;
    const int32_t slot = notice_slot(s);
    if (slot == 0 || !remove_offered(s, slot, g_lag_notice_clock())) return false;
    CursorSet& c = g_cursor_set;
    if (c.point_in_rect(x, y + hill_box_drop() + 52, BUTTON_WIDTH, BUTTON_HEIGHT) == 0) return false;
    if (c.left_pressed) {
        c.take_left_press();
        c.hide_taken_left();
        lag_notice_remove();
    }
    return true;
}

void lag_notice_remove() {
    NetSession& s = g_net_session;
    const int32_t slot = s.lag_warning_slot;
    // Repeats the host, slot and notice tests, as it can be called from outside. A notice already
    // up ends it here, so a second click does not drop the player twice.
    if (!s.is_host || slot < 1 || slot > MAX_PLAYER_SLOTS || s.lag_notice_text != 0) return;
    set_notice(s, NOTICE_REMOVED);
    // The notice is set by now even if the player left on his own in the meantime; only the
    // dropping is skipped then.
    if (s.slot_dpid[slot] == -1 || s.peer_gone[slot] != 0) return;
    s.drop_reason = DROP_REASON_TIMED_OUT;
    if (s.link) s.link->drop_peer(s.slot_dpid[slot], DROP_REASON_TIMED_OUT);
    s.peer_left(slot, DROP_REASON_TIMED_OUT);
}

void draw_lag_notice(int32_t x, int32_t y, int32_t) {
    NetSession& s = g_net_session;
    const int32_t slot = s.lag_warning_slot;
    if (s.networked != 1 || slot < 1 || slot > MAX_PLAYER_SLOTS) {
        show_overlay(OVERLAY_LAG_NOTICE, 0);
        return;
    }
    y += hill_box_drop();
    draw_tiled_box24(x - 204, y, 408, 96);
    char line[NET_NAME_BYTES + 96];
    std::snprintf(line, sizeof line, "%.99s %s", s.display_name[slot], get_text(76, 64));
    draw_text(line, x - 190, y + 20, 0, TEXT_WHITE, 18, 0, 0);
    const uint32_t now = g_lag_notice_clock();
    if (s.lag_notice_text != 0) {
        draw_text(get_text(76, s.lag_notice_text), x - 204, y + 58, 408, TEXT_WHITE, 18, 0, 0);
        // The slot is cleared along with the text: left standing, it could let lag_notice_input
        // find a silent player behind a hidden overlay.
        if (now - s.lag_notice_time > NOTICE_MS) {
            s.lag_notice_text = 0;
            s.lag_warning_slot = 0;
            show_overlay(OVERLAY_LAG_NOTICE, 0);
        }
        return;
    }
    const int32_t bx = x, by = y + 52;
    const char* remove = get_text(79, 91);
    if (!s.is_host) {
        draw_text(remove, bx, by + 7, BUTTON_WIDTH, TEXT_GREY, 18, 0, 0);
        return;
    }
    // Gone is tested before heard: a player who dropped out 3 s after his last message would
    // otherwise be reported as back.
    if (s.slot_dpid[slot] == -1 || s.peer_gone[slot] != 0) {
        set_notice(s, NOTICE_GONE);
        return;
    }
    const uint32_t silent = s.heard_ms[slot] != 0 ? now - s.heard_ms[slot] : 0;
    if (silent <= HEARD_RECENTLY_MS) {
        set_notice(s, NOTICE_BACK);
        return;
    }
    // Seconds left of 60. The silence is above 10 s here, so the count starts at 50: 10,500 ms
    // gives 60 - 10 = 50, 45,300 ms gives 15, and past a minute it stays at 0. Reaching 0 drops
    // nobody here.
    const int32_t left = std::clamp(60 - static_cast<int32_t>(silent / 1000), 0, 50);
    char count[16];
    std::snprintf(count, sizeof count, "%d", static_cast<int>(left));
    draw_text(count, x - 102, y + 58, 0, TEXT_WHITE, 18, 0, 0);
    // The Remove button, lit under the pointer (drawn on the view surface:
    // the pointer is in screen coordinates). Its click was taken by the
    // frame's input (lag_notice_input), before the map's.
    const CursorSet& m = g_cursor_set;
    const int32_t sx = bx - g_display.view_origin_x, sy = by - g_display.view_origin_y;
    const bool over = m.point_in_rect(sx, sy, BUTTON_WIDTH, BUTTON_HEIGHT) != 0;
    shade_rect(bx, by, bx + BUTTON_WIDTH - 1, by + BUTTON_HEIGHT - 1, over ? 8 : 16);
    draw_rect_outline(bx, by, bx + BUTTON_WIDTH - 1, by + BUTTON_HEIGHT - 1, g_display.ui_colours[COLOUR_BLACK]);
    draw_text(remove, bx, by + 7, BUTTON_WIDTH, over ? 0x00CCFAFF : TEXT_WHITE, 18, 0, 0);
}

void draw_latency_table(int32_t x, int32_t y, int32_t) {
    const NetSession& s = g_net_session;
    draw_tiled_box24(x, y, 120, 192);
    int32_t row = y + 18;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        // Unused slots take no row, so the rows close up and the printed number, not the position,
        // tells the player.
        if (s.slot_dpid[k] == -1) continue;
        char number[12];
        std::snprintf(number, sizeof number, "%d", static_cast<int>(k));
        draw_text(number, x + 24, row, 0, player_colour(k), 18, 0, 0);
        if (k != s.local_slot) {
            char ms[24];
            // Twice the average, as the table shows the round trip: an average of 40 prints 80.
            std::snprintf(ms, sizeof ms, "%d", static_cast<int>(2 * s.ping[k].average_ms));
            draw_text(ms, x + 76, row, -1, TEXT_WHITE, 18, 0, 0);
            draw_text("ms", x + 76, row, 0, TEXT_WHITE, 18, 0, 0);
        }
        row += 20;
    }
}

void draw_owner_name(int32_t x, int32_t y, int32_t) {
    const NetSession& s = g_net_session;
    if (g_game_facts.game_mode != GAME_MODE_MULTIPLAYER) return;
    // The person under the pointer (but the lord's and the lady's own
    // household types 67 and 68), else the building there.
    int32_t owner = 0;
    // A person who fails one of these tests falls through to the building: a type 67 in front of a
    // building shows that building's owner.
    if (const Chimp* c = g_chimp_manager.at(g_world_view.chimp_under_mouse);
        c != nullptr && c->status != 0 && c->type != 67 && c->type != 68) {
        owner = c->player;
    } else if (const Structure* b = g_structure_table.at(g_world_view.building_under_mouse); b != nullptr) {
        owner = b->owner;
    }
    if (owner < 1 || owner > MAX_PLAYER_SLOTS || s.player_name[owner][0] == 0) return;
    const ScreenState& screen = g_screen_state;
    if (screen.screen == SCREEN_GAME_INFO) y -= screen.sub_screen == 1 ? OWNER_RAISE_PAGE_1 : OWNER_RAISE;
    draw_text(s.display_name[owner], x - 200, y, 400, player_colour(owner), 16, 0, 0);
}

void draw_player_boxes(int32_t x, int32_t y, int32_t) {
    const NetSession& s = g_net_session;
    // The counter's digits are those of the value every lord started from.
    char start[16];
    const int32_t digits = std::snprintf(start, sizeof start, "%d", static_cast<int>(s.hold_countdown_start));
    int32_t left = x - 95;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        if (s.slot_dpid[k] == -1) continue;
        shade_rect(left, y, left + 189, y + 54, 16);
        // The name on one line, cut to 170 pixels.
        char name[100];
        std::snprintf(name, sizeof name, "%.99s", s.display_name[k]);
        for (char& c : name)
            if (c == '\n' || c == '\r') c = ' ';
        for (size_t n = std::strlen(name); n > 0 && text_width(name, 17) > 170; --n) name[n - 1] = 0;
        draw_text(name, left, y + 4, 190, player_colour(k), 17, 0, 0);
        const LordRecord* l = g_lords_state.lord(k);
        char count[16];
        std::snprintf(count, sizeof count, "%d", static_cast<int>(l ? std::clamp(l->hill_countdown, 0, 99999999) : 0));
        // Eight digits of 11 pixels at most, centred as the start value's.
        const int32_t width = 11 * std::clamp(digits, 1, 8);
        // The left edge follows from the start value's digits, not the current ones, so the figure
        // does not shift as it gets shorter: 5 digits make 55 pixels, and the text begins at left
        // + 95 - 27 = left + 68.
        draw_text(count, left + 95 - width / 2, y + 29, 0, TEXT_WHITE, 17, 0, 0);
        left += 200;
    }
}

}  // namespace vk
