#include "ui/frontend/chat_window.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "net/chat.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/text/fonts.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/menu_panels.h"
#include "ui/popup_ids.h"
#include "ui/popups.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace vk {

namespace {

constexpr int32_t TEXTS = 76;
constexpr int32_t TAUNT_TEXTS = 93;
constexpr int32_t FONT = 19;
constexpr int32_t SHADOW = 0x00000000;
constexpr int32_t TAUNT_COLOUR = 0x00FFFACC;  // hexadecimal ccfaff as red, green, blue
constexpr int32_t COLOUR_VALUES[9] = {0xFFFFFF, 0xB01410, 0x0202C4, 0x0661C8, 0x00C3C6,
                                      0x900090, 0x808080, 0xBFC109, 0x02C802};

// The sender's lord has fallen (and the game was not just loaded): the
// lord's person is gone, or its slot holds another person now (a serial
// that no longer matches), or it is no longer active.
bool lord_fallen(int32_t slot) {
    const LordRecord* l = g_lords_state.lord(slot);
    if (l == nullptr || !g_net_session.game_started || tick_counter - load_tick <= 200) return false;
    const Chimp* c = g_chimp_manager.at(l->lord_chimp);
    return c == nullptr || c->serial != l->lord_serial || c->status != CHIMP_ACTIVE;
}

// Draws the text with its shadow starting at x; returns its width.
int32_t shadowed(const char* text, int32_t x, int32_t y, int32_t colour) {
    TextSystem& t = g_text_system;
    t.reset_text_run_width();
    t.draw_text_shadowed(text, x, y, 0, colour, SHADOW, FONT, 0, 0);
    t.reset_text_run_width();
    return text_width(text, FONT);
}

bool local_ok() { return g_net_session.local_slot >= 1 && g_net_session.local_slot <= MAX_PLAYER_SLOTS; }
void keep_local() {
    if (local_ok()) g_chat.chat_recipients[g_net_session.local_slot] = 1;
}
// A player holds the slot.
bool slot_used(int32_t k) { return k >= 1 && k <= MAX_PLAYER_SLOTS && g_net_session.slot_dpid[k] != -1; }

// The window's places, from its corner (760 x 220, framed to 768 x 240):
// the title at the top, the eight players' buttons in two rows under it,
// the choices of everybody, nobody and the team, the twenty taunts, and at
// the bottom the typing line with Send and Close beside it.
constexpr int32_t TITLE_X = 20, TITLE_Y = 25, TITLE_FONT = 15;
constexpr int32_t NAME_PIXELS = 170;  // a player's name is cut to this width of font 18
constexpr int32_t PLAYER_X = 26, PLAYER_Y = 62, PLAYER_W = 176, PLAYER_H = 24, PLAYER_DX = 180, PLAYER_DY = 27;
constexpr int32_t CHOICE_Y = 118;
constexpr int32_t TAUNT_X = 26, TAUNT_Y = 152, TAUNT_W = 33, TAUNT_DX = 35;
// The typing line: (20, 191) to (width - 330, 216) of the 768-wide window.
constexpr int32_t LINE_LEFT = 20, LINE_TOP = 191, LINE_RIGHT = 768 - 330, LINE_BOTTOM = 216;
constexpr int32_t SEND_X = 454, CLOSE_X = 574, BUTTONS_Y = 190;

// The taunt chosen in this frame, shown once in the typing line (0 none).
int32_t g_taunt_shown = 0;

void taunt_draw(int32_t n) {
    const CurrentControl& cc = current_control;
    text_button_face(cc.hover != 0);
    char number[12];
    std::snprintf(number, sizeof number, "%d", n);
    draw_text(number, cc.x + (n >= 10 ? 9 : 12), cc.y + 5, 0, TAUNT_COLOUR, FONT, 0, 0);
    if (cc.hover) g_chat.hovered_taunt = n;
}

// The longest start of the name that is at most `pixels` wide in the font.
void cut_to_width(const char* name, int32_t pixels, int32_t font, char* out, size_t size) {
    TextSystem& t = g_text_system;
    const int32_t length = static_cast<int32_t>(strnlen(name, size - 1));
    int32_t n = 0;
    while (n < length && t.text_width_n(name, n + 1, font) <= pixels) ++n;
    std::memcpy(out, name, static_cast<size_t>(n));
    out[n] = 0;
}

void player_button_draw(int32_t n) {
    CurrentControl& cc = current_control;
    const NetSession& s = g_net_session;
    if (n >= 0) {
        text_button_face(cc.hover != 0);
        draw_text(get_text(TEXTS, n), cc.x, cc.y + 5, cc.width,
                  cc.hover ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL, 18, 0, 0);
        return;
    }
    const int32_t k = -n;
    // An empty slot's button is not shown, and so takes no click.
    cc.blocked = slot_used(k) ? 0 : 1;
    if (cc.blocked) return;
    const bool chosen = g_chat.chat_recipients[k] != 0;
    text_button_face(chosen || cc.hover != 0);
    char name[NET_NAME_BYTES];
    cut_to_width(s.display_name[k], NAME_PIXELS, 18, name, sizeof name);
    draw_text(name, cc.x + 3, cc.y + 5, 0, chosen ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL, 18, 0, 0);
    const int32_t mate = s.team_mate_slot(k);
    if (mate != 0) {
        const Display& d = g_display;
        const int32_t c1 = player_colour(k), c2 = player_colour(mate);
        fill_rect(cc.x + cc.width - 16, cc.y + 2, cc.x + cc.width - 11, cc.y + 7,
                  d.pixel_from_rgb(c1 & 255, (c1 >> 8) & 255, (c1 >> 16) & 255));
        fill_rect(cc.x + cc.width - 9, cc.y + 2, cc.x + cc.width - 4, cc.y + 7,
                  d.pixel_from_rgb(c2 & 255, (c2 >> 8) & 255, (c2 >> 16) & 255));
    }
}

// The typing line: its bevelled outline, the text being typed with the
// caret of the chat field, or, in the frame a taunt was chosen, that
// taunt's words. The text is drawn in the field's own font, the one its
// caret and its length limit are measured in.
void line_draw(int32_t) {
    const CurrentControl& cc = current_control;
    const EditFieldSet& f = g_edit_fields;
    const int32_t font = f.fonts[FIELD_CHAT];
    draw_bevel_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, 5);
    if (g_taunt_shown != 0) {
        const char* words = get_text(TAUNT_TEXTS, g_taunt_shown);
        draw_text(words ? words : "", cc.x + 6, cc.y + 8, 0, 0x00FFFFFF, font, 0, 0);
        g_taunt_shown = 0;
        return;
    }
    draw_text(f.text_field_text(FIELD_CHAT), cc.x + 6, cc.y + 8, 0, 0x00FFFFFF, font, 0, 0);
    if (f.editing && f.current_field == FIELD_CHAT) {
        const int32_t caret = cc.x + 6 + f.text_field_caret_x();
        fill_rect(caret, cc.y + 3, caret, cc.y + cc.height - 4, g_display.pixel_from_rgb(0x29, 0x75, 0x20));
    }
}

void line_click(int32_t) {
    EditFieldSet& f = g_edit_fields;
    f.field_locked = 0;
    f.begin_text_field_edit(FIELD_CHAT);
}

#define VK_PLAYER(k)                                                                                               \
    {                                                                                                              \
        WIDGET_BUTTON, PLAYER_X + PLAYER_DX*(((k)-1) % 4), PLAYER_Y + PLAYER_DY*(((k)-1) / 4), PLAYER_W, PLAYER_H, \
            chat_player_button, -(k), player_button_draw, 0, WIDGET_STYLE_DRAWN                                    \
    }
// A right click on a player's button adds him to the recipients or takes
// him off (the left click chooses him alone): an area of its own over the
// button, drawn by the button.
#define VK_TOGGLE(k)                                                                                           \
    {                                                                                                          \
        WIDGET_RIGHT_BUTTON, PLAYER_X + PLAYER_DX*(((k)-1) % 4), PLAYER_Y + PLAYER_DY*(((k)-1) / 4), PLAYER_W, \
            PLAYER_H, chat_toggle_recipient, -(k), nullptr, 0, WIDGET_STYLE_INVISIBLE                          \
    }
#define VK_TAUNT(n)                                                                                           \
    {                                                                                                         \
        WIDGET_BUTTON, TAUNT_X + TAUNT_DX*((n)-1), TAUNT_Y, TAUNT_W, 24, chat_send_taunt, (n), taunt_draw, 0, \
            WIDGET_STYLE_DRAWN                                                                                \
    }
#define VK_LABELLED(n, x, y) \
    { WIDGET_BUTTON, (x), (y), 110, 26, chat_player_button, (n), player_button_draw, 0, WIDGET_STYLE_DRAWN }

Widget g_chat_table[] = {
    VK_PLAYER(1),
    VK_PLAYER(2),
    VK_PLAYER(3),
    VK_PLAYER(4),
    VK_PLAYER(5),
    VK_PLAYER(6),
    VK_PLAYER(7),
    VK_PLAYER(8),
    VK_TOGGLE(1),
    VK_TOGGLE(2),
    VK_TOGGLE(3),
    VK_TOGGLE(4),
    VK_TOGGLE(5),
    VK_TOGGLE(6),
    VK_TOGGLE(7),
    VK_TOGGLE(8),
    VK_LABELLED(31, 26, CHOICE_Y),
    VK_LABELLED(32, 146, CHOICE_Y),
    VK_LABELLED(35, 266, CHOICE_Y),
    VK_LABELLED(33, SEND_X, BUTTONS_Y),
    VK_LABELLED(34, CLOSE_X, BUTTONS_Y),
    VK_TAUNT(1),
    VK_TAUNT(2),
    VK_TAUNT(3),
    VK_TAUNT(4),
    VK_TAUNT(5),
    VK_TAUNT(6),
    VK_TAUNT(7),
    VK_TAUNT(8),
    VK_TAUNT(9),
    VK_TAUNT(10),
    VK_TAUNT(11),
    VK_TAUNT(12),
    VK_TAUNT(13),
    VK_TAUNT(14),
    VK_TAUNT(15),
    VK_TAUNT(16),
    VK_TAUNT(17),
    VK_TAUNT(18),
    VK_TAUNT(19),
    VK_TAUNT(20),
    {WIDGET_BUTTON, LINE_LEFT, LINE_TOP, LINE_RIGHT - LINE_LEFT + 1, LINE_BOTTOM - LINE_TOP + 1, line_click, 0,
     line_draw, 0, WIDGET_STYLE_DRAWN},
    {},
};

#undef VK_PLAYER
#undef VK_TOGGLE
#undef VK_TAUNT
#undef VK_LABELLED

WidgetList g_chat_list(g_chat_table);

// The window's title.
void chat_popup_draw(int32_t x, int32_t y, int32_t, int32_t) {
    draw_text(get_text(TEXTS, 30), x + TITLE_X, y + TITLE_Y, 0, FRONTEND_TEXT_NORMAL, TITLE_FONT, 0, 0);
}

}  // namespace

int32_t player_colour(int32_t slot) {
    const int32_t c = slot >= 1 && slot <= 8 ? lord_colours[slot] : 0;
    return COLOUR_VALUES[c >= 1 && c <= 8 ? c : 0];
}

int32_t bright_player_colour(int32_t slot) {
    static constexpr int32_t BRIGHT[9] = {0xFFFFFF, 0xFA463C, 0x0202F0, 0x0678FA, 0x00F0F0,
                                          0xB400B4, 0x969696, 0xF0F009, 0x02FA02};
    const int32_t c = slot >= 1 && slot <= 8 ? lord_colours[slot] : 0;
    return BRIGHT[c >= 1 && c <= 8 ? c : 0];
}

void draw_messages(int32_t x, int32_t y, int32_t) {
    ChatState& c = g_chat;
    const uint32_t now = g_message_clock();
    for (int32_t back = 0; back < 4; ++back) {
        const int32_t index = ((c.message_index - back) % MESSAGE_RING_SIZE + MESSAGE_RING_SIZE) % MESSAGE_RING_SIZE;
        MessageEntry& e = c.entries[index];
        c.message_draw_index = index;
        const int32_t row_y = y - 14 * back;
        if (e.active && now - e.time_posted > MESSAGE_SHOWN_MS) e.active = 0;
        if (!e.active) continue;
        const bool fallen = lord_fallen(e.sender_slot);
        const char* fallen_text = get_text(TEXTS, 44);
        int32_t width = text_width(e.sender_name, FONT) + 6 + text_width(e.text, FONT) + 6;
        if (e.second_slot != 0) width += text_width(e.second_name, FONT) + 6;
        if (fallen) width += text_width(fallen_text, FONT) + 6;
        shade_rect(x - 5, row_y - 4, x + width, row_y + 9, 16);
        int32_t at = x;
        at += shadowed(e.sender_name, at, row_y, player_colour(e.sender_slot)) + 6;
        if (fallen) at += shadowed(fallen_text, at, row_y, 0x00FFFFFF) + 6;
        at += shadowed(e.text, at, row_y, 0x00FFFFFF) + 6;
        if (e.second_slot != 0) shadowed(e.second_name, at, row_y, player_colour(e.second_slot));
    }
}

namespace {

// The lines a text takes wrapped at blanks within `width` pixels of the
// message font.
int32_t wrapped_lines(const char* text, int32_t width) {
    TextSystem& t = g_text_system;
    int32_t lines = 1;
    const char* line = text;  // where the current line starts
    for (const char* p = text; *p;) {
        const char* end = p;
        while (*end && *end != ' ') ++end;
        // The line with this word would be too wide: the word starts the next.
        if (p != line && t.text_width_n(line, static_cast<int32_t>(end - line), FONT) > width) {
            ++lines;
            line = p;
        }
        p = *end ? end + 1 : end;
    }
    return lines;
}

}  // namespace

void draw_message_history(int32_t x, int32_t y, int32_t scroll) {
    int32_t row_y = y;
    int32_t drawn = 0;
    TextSystem& t = g_text_system;
    for (int32_t back = scroll; back < scroll + 5 && drawn < 4; ++back) {
        const MessageEntry& e = message_entry_back(back);
        if (!e.active && e.text[0] == 0) continue;
        const int32_t name_w = text_width(e.sender_name, FONT);
        const int32_t width = std::max(494 - name_w, 1);
        // A message of two lines or more starts a row higher.
        if (wrapped_lines(e.text, width) * 14 > 24) row_y -= 14;
        if (row_y < y - 60 || row_y > y + 18) break;
        t.reset_text_run_width();
        t.draw_text_shadowed(e.sender_name, x, row_y, 0, player_colour(e.sender_slot), SHADOW, FONT, 0,
                             menu_fade_level);
        t.reset_text_run_width();
        t.draw_wrapped_text_shadowed(e.text, x + name_w + 6, row_y, width, 0x00FFFFFF, SHADOW, FONT, menu_fade_level);
        row_y -= 14;
        ++drawn;
    }
}

void chat_player_button(int32_t n) {
    ChatState& c = g_chat;
    const NetSession& s = g_net_session;
    if (n < 0) {
        // An empty slot's button is not shown: a click where it would be
        // is not its own, and goes on to whatever lies there.
        if (!slot_used(-n)) {
            current_control.consumed = 0;
            return;
        }
        for (int32_t& r : c.chat_recipients) r = 0;
        c.chat_recipients[-n] = 1;
    } else if (n == 31) {
        for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) c.chat_recipients[k] = 1;
    } else if (n == 32) {
        for (int32_t& r : c.chat_recipients) r = 0;
    } else if (n == 33) {
        const char* t = g_edit_fields.text_field_text(FIELD_CHAT);
        bool any = false;
        for (; *t; ++t)
            if (*t != ' ') any = true;
        if (any) {
            queue_chat(g_net_session, 0);
            g_edit_fields.clear_text_field(FIELD_CHAT);
            open_popup(g_popup_main, -1, 0);
        }
    } else if (n == 34) {
        open_popup(g_popup_main, -1, 0);
    } else if (n == 35 && local_ok()) {
        const int32_t team = g_lords_state.game.teams[s.local_slot];
        for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
            c.chat_recipients[k] = s.slot_dpid[k] != -1 && g_lords_state.game.teams[k] == team ? 1 : 0;
    }
    keep_local();
    reset_mouse_clicks();
}

void chat_toggle_recipient(int32_t n) {
    if (n < 0 && !slot_used(-n)) {
        current_control.consumed = 0;
        return;
    }
    if (n < 0) g_chat.chat_recipients[-n] = g_chat.chat_recipients[-n] ? 0 : 1;
    keep_local();
    reset_mouse_clicks();
}

void chat_send_taunt(int32_t n) {
    if (queue_chat(g_net_session, n) != 0 && n >= 1 && n <= TAUNT_COUNT) g_taunt_shown = n;
    reset_mouse_clicks();
}

void register_chat_window() { set_popup_content(POPUP_CHAT, chat_popup_draw, &g_chat_list); }

}  // namespace vk
