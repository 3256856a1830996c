/*
 * Runs the multiplayer lobby: players and teams, the host's options, the map list with its
 * preview, the chat, and the way into and back from a networked game. Clicks reach
 * game_setup_buttons by user id; it changes the shared session and queues a chore for what the
 * other machines must learn. The frame function rebuilds the map list when the players change,
 * lets a host without a map pick one, refreshes the preview and then draws, in that order. The
 * chosen map is held as a name in the session, and each machine looks it up in its own list.
 */
#include "ui/frontend/mp_setup.h"

#include "buildings/lords.h"
#include "missions/message_library.h"
#include "missions/message_queue.h"
#include "net/alliances.h"
#include "net/chat.h"
#include "net/game_facts.h"
#include "net/mp_game_start.h"
#include "net/net_session.h"
#include "net/session_commands.h"
#include "platform/core/random_table.h"
#include "platform/display/display.h"
#include "platform/files/file_paths.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/host_interface.h"
#include "platform/input/text_fields.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/frontend/chat_window.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/frontend/mp_connect.h"
#include "ui/ingame/game_views.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screen_ids.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/camera.h"
#include "world/minimap.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

namespace vk {

SetupMapList g_setup_maps;
SetupPreview g_setup_preview;

namespace {

constexpr int32_t TEXTS = 79;
constexpr int32_t LEAVE = 2;
constexpr int32_t START = 4;
// User ids below zero share one number line: -1 to -8 are the ready marks, -101 to -108 the teams,
// -201 to -208 the kick buttons. -20 lies between the first two groups, so it has to be tested by
// itself before the ranges are.
constexpr int32_t READY_SWITCH = -20;
constexpr int32_t CHAT_FIELD = 1040;
// The rows take 1000 to 1007, which leaves them clear of the map arrows at 1010 and 1011. More
// rows would have to stay below that.
constexpr int32_t MAP_ROW = 1000;  // + visible row
constexpr int32_t MAP_UP = 1010;
constexpr int32_t MAP_DOWN = 1011;
constexpr int32_t CHAT_UP = 1020;
constexpr int32_t CHAT_DOWN = 1021;
constexpr int32_t TEXT_UP = 1050;  // the description's arrows
constexpr int32_t TEXT_DOWN = 1051;
// The description box and the rows of it the text shows; the preview's
// framed box centred on (678, 113).
constexpr int32_t DESCRIPTION_LEFT = 498, DESCRIPTION_TOP = 225, DESCRIPTION_RIGHT = 762, DESCRIPTION_BOTTOM = 342;
// All three are pixels: the wrap width, the visible height and the distance one arrow click moves
// the text.
constexpr int32_t DESCRIPTION_WIDTH = 250, DESCRIPTION_ROWS = 114, DESCRIPTION_STEP = 14;
constexpr int32_t PREVIEW_BOX = 216, PREVIEW_CENTRE_X = 678, PREVIEW_CENTRE_Y = 113, PREVIEW_PICTURE = 200;
// The hold times the host steps through on a map with a computer lord.
constexpr int32_t KEEP_STEPS[4] = {15000, 30000, 60000, 120000};

// The option's next value: the first step above it, round to the first after
// the last.
template <size_t N>
int32_t next_step(const int32_t (&steps)[N], int32_t value) {
    // The steps must be in ascending order. With the keep steps 30000 gives 60000, an odd 20000
    // gives 30000, and 120000 finds nothing larger and goes round to 15000.
    for (int32_t step : steps)
        if (step > value) return step;
    return steps[0];
}
constexpr uint32_t PLAYER_INFO_MS = 10000;
// An upper bound on the wait for the game view: advance_setup_fade sets the remaining delay to 0
// as soon as the fade-out is complete.
constexpr int32_t GAME_VIEW_DELAY_MS = 10000;

// Colour numbers 1..8 as colour values (0x00BBGGRR).
constexpr int32_t COLOUR_VALUES[9] = {0xFFFFFF, 0xB01410, 0x0202C4, 0x0661C8, 0x00C3C6,
                                      0x900090, 0x808080, 0xBFC109, 0x02C802};

Screen g_setup_screen;
Screen g_launch_screen;
// The background picture's handle, shared by both screens here. Each enter function loads it again
// before its frames draw it.
int32_t g_picture = -1;
uint32_t g_info_clock = 0;
// How far the chat history is scrolled back, kept within 0 to 15 by the chat arrows.
int32_t g_chat_scroll = 0;
bool g_starting = false;

// The range test comes first, so a slot number worked out from a user id can be passed in
// unchecked without reading outside slot_dpid. A dpid of -1 marks a free slot.
bool slot_used(int32_t k) { return k >= 1 && k <= MAX_PLAYER_SLOTS && g_net_session.slot_dpid[k] != -1; }

void text(const char* t, int32_t x, int32_t y, int32_t width, int32_t colour, int32_t font) {
    draw_text(t ? t : "", x, y, width, colour, font, 0, 0);
}

// Goes from the slot to its lord colour number and from there to the colour value. A slot or a
// colour number outside 1 to 8 falls back to entry 0, white.
int32_t colour_value(int32_t slot) {
    const int32_t c = slot >= 1 && slot <= 8 ? lord_colours[slot] : 0;
    return COLOUR_VALUES[c >= 1 && c <= 8 ? c : 0];
}

// Finds the session's map by name rather than by row number, since the lists of two machines can
// differ. The result is -1 when this machine does not list the map or none is chosen yet, so
// callers must test it before indexing.
int32_t chosen_entry() {
    const NetSession& s = g_net_session;
    for (int32_t i = 0; i < g_setup_maps.count; ++i)
        if (std::strncmp(g_setup_maps.names[i], s.map_name, NET_MAP_NAME_BYTES) == 0) return i;
    return -1;
}

void button_draw(int32_t user_id) {
    const CurrentControl& cc = current_control;
    // Start asks the same function for its look as the click handler asks before starting, so a
    // faded button is also one that does nothing.
    const bool faded = user_id == START && !setup_may_start();
    text_button_face(cc.hover != 0 && !faded);
    const char* label = user_id == LEAVE   ? get_text(TEXTS, 1)
                        : user_id == START ? get_text(TEXTS, 2)
                                           : get_text(TEXTS, 3);
    int32_t colour = cc.hover ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL;
    if (faded) colour = 0x007F7F7F;
    // The local slot is tested before it indexes ready, as it may hold no valid slot yet. The
    // green wins over the hover colour.
    if (user_id == READY_SWITCH && g_net_session.local_slot >= 1 && g_net_session.local_slot <= 8 &&
        g_net_session.ready[g_net_session.local_slot])
        colour = 0x0040FF40;
    text(label, cc.x, cc.y + 7, cc.width, colour, 18);
}

// Draws the three small controls of a slot row and gets the slot back from the user id: -203 is
// the kick button of slot 3, -105 the team of slot 5, -2 the ready mark of slot 2. The tests must
// run from the lowest range up, because -203 also satisfies the later ones.
void small_draw(int32_t user_id) {
    const CurrentControl& cc = current_control;
    const NetSession& s = g_net_session;
    int32_t k = 0;
    char label[16] = {};
    bool greyed = !s.is_host;
    if (user_id <= -200) {
        k = -user_id - 200;
        std::snprintf(label, sizeof label, "x");
        // The host's own kick button is grey too, matching the click handler, which refuses to
        // kick the local slot.
        greyed = greyed || k == s.local_slot;
    } else if (user_id <= -100) {
        k = -user_id - 100;
        std::snprintf(label, sizeof label, "%d", s.lobby_team[k]);
    } else if (user_id < 0) {
        k = -user_id;
        // The ready mark draws itself completely and returns, so it needs its own test for a free
        // slot; the labelled controls share the one further down.
        if (!slot_used(k)) return;
        // The ready mark: a box, filled when ready.
        const uint16_t ink = g_display.ui_colours[s.ready[k] ? COLOUR_GREEN : COLOUR_GREY];
        draw_rect_outline(cc.x, cc.y, cc.x + 13, cc.y + 13, g_display.ui_colours[COLOUR_WHITE]);
        if (s.ready[k]) fill_rect(cc.x + 2, cc.y + 2, cc.x + 11, cc.y + 11, ink);
        return;
    }
    if (!slot_used(k)) return;
    text(label, cc.x, cc.y + 3, cc.width, greyed ? 0x007F7F7F : (cc.hover ? FRONTEND_TEXT_HIGHLIGHT : 0x0040FF40), 18);
}

void map_row_draw(int32_t user_id) {
    const CurrentControl& cc = current_control;
    const SetupMapList& l = g_setup_maps;
    // The widget is fixed to a visible row, and the entry it shows moves with the scroll: with top
    // at 5, user id 1002 shows entry 7. Rows beyond the end of the list stay blank.
    const int32_t i = l.top + user_id - MAP_ROW;
    if (i < 0 || i >= l.count) return;
    const bool chosen = i == chosen_entry();
    if (chosen) shade_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, 12);
    // A map with too few places stays grey even when it is the chosen one or under the pointer.
    // This can happen when players join after the choice.
    int32_t colour = l.available[i] ? FRONTEND_TEXT_NORMAL : 0x007F7F7F;
    if (l.available[i] && (chosen || cc.hover)) colour = FRONTEND_TEXT_HIGHLIGHT;
    text(l.names[i], cc.x + 4, cc.y + 4, 0, colour, 18);
    char players[12];
    std::snprintf(players, sizeof players, "%d", l.players[i]);
    text(players, cc.x + 170, cc.y + 4, 0, colour, 18);
}

void arrow_draw(int32_t user_id) {
    const CurrentControl& cc = current_control;
    text_button_face(cc.hover != 0);
    text(user_id == MAP_UP || user_id == CHAT_UP || user_id == TEXT_UP ? "^" : "v", cc.x, cc.y + 3, cc.width,
         FRONTEND_TEXT_NORMAL, 18);
}

void chat_field_draw(int32_t) {
    const CurrentControl& cc = current_control;
    const EditFieldSet& f = g_edit_fields;
    shade_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, 20);
    draw_text(f.text_field_text(FIELD_CHAT), cc.x + 4, cc.y + 3, 0, 0x00FFFFFF, 18, 0, 0);
    if (f.editing && f.current_field == FIELD_CHAT) {
        // The caret starts from the same 4 pixel inset as the text above, so the two must be
        // changed together.
        const int32_t caret = cc.x + 4 + f.text_field_caret_x();
        fill_rect(caret, cc.y + 2, caret, cc.y + cc.height - 3, g_display.pixel_from_rgb(0x29, 0x75, 0x20));
    }
}

// Levels run from 0 to 5. The value is clamped wherever it is read, because it also picks texts
// and start values by index.
int32_t clamp_level(int32_t level) { return level < 0 ? 0 : (level > 5 ? 5 : level); }

// An option row: its label, and its value right-aligned in green; a row the
// local machine may change lights up under the pointer.
void option_row_draw(int32_t user_id) {
    const CurrentControl& cc = current_control;
    const NetSession& s = g_net_session;
    const SetupOptions& o = s.setup_options;
    char value[64] = {};
    int32_t label = 0;
    switch (user_id) {
        case SETUP_OPTION_LEVEL: {
            const int32_t level = clamp_level(o.start_level);
            label = 85;
            // Two levels share one name: 0 and 1 take text 79, 2 and 3 take 80, 4 and 5 take 81.
            // The number behind it tells the pair apart.
            std::snprintf(value, sizeof value, "%s %d", get_text(TEXTS, 79 + level / 2), level);
            break;
        }
        case SETUP_OPTION_GOLD:
            label = 14;
            std::snprintf(value, sizeof value, "%d", o.value_16);
            break;
        case SETUP_OPTION_PEASANTS:
            label = 16;
            // The clamp keeps the text number within 17 to 19 whatever value the options hold; the
            // lords' row below does the same for 23 to 25.
            std::snprintf(value, sizeof value, "%s", get_text(TEXTS, 17 + std::clamp(o.value_24, 0, 2)));
            break;
        case SETUP_OPTION_LORDS:
            label = 22;
            std::snprintf(value, sizeof value, "%s", get_text(TEXTS, 23 + std::clamp(o.value_28, 0, 2)));
            break;
        case SETUP_OPTION_WALL_ASSAULTS:
            label = 86;
            std::snprintf(value, sizeof value, "%s", get_text(TEXTS, o.value_44 != 0 ? 84 : 83));
            break;
        case SETUP_OPTION_KEEP:
            // The hold time of a map with a computer lord, in seconds of play.
            if (!g_setup_preview.has_computer_lord) return;
            // This row is a button with a centred value and no label, so it returns here instead
            // of going on to the shared label drawing below. Without a computer lord on the map it
            // is not drawn at all.
            text_button_face(s.is_host && cc.hover != 0);
            std::snprintf(value, sizeof value, "%d", o.value_36);
            text(value, cc.x, cc.y + 7, cc.width, s.is_host && cc.hover ? FRONTEND_TEXT_HIGHLIGHT : 0x0040FF40, 18);
            return;
        default: return;
    }
    if (s.is_host && cc.hover) shade_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, 12);
    text(get_text(TEXTS, label), cc.x + 20, cc.y + 7, 0,
         s.is_host && cc.hover ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL, 18);
    // Right-aligned by measuring the text in the font it is drawn with: in a row 350 wide a value
    // 40 pixels wide starts 290 from the left, leaving 20 free at the edge.
    text(value, cc.x + cc.width - 20 - text_width(value, 18), cc.y + 7, 0, 0x0040FF40, 18);
}

// The ready mark, team and kick button of slot k. For slot 3 they stand at y 83, 82 and 82 with
// the user ids -3, -103 and -203, the encoding that small_draw and game_setup_buttons take apart
// again. The 20 pixel pitch matches the names drawn by draw_setup.
#define VK_SLOT_WIDGETS(k)                                                                                        \
    {WIDGET_BUTTON, 345, 43 + 20 * ((k)-1), 16, 16, game_setup_buttons, -(k), small_draw, 0, WIDGET_STYLE_DRAWN}, \
        {WIDGET_BUTTON,      415,          42 + 20 * ((k)-1), 20, 18,                                             \
         game_setup_buttons, -(100 + (k)), small_draw,        0,  WIDGET_STYLE_DRAWN},                            \
    {                                                                                                             \
        WIDGET_BUTTON, 488, 42 + 20 * ((k)-1), 20, 18, game_setup_buttons, -(200 + (k)), small_draw, 0,           \
            WIDGET_STYLE_DRAWN                                                                                    \
    }
// Row r of the map list: row 0 starts at y 372 and row 7 ends at 532, inside the panel that
// draw_setup shades down to 535.
#define VK_MAP_ROW(r)                                                                                    \
    {                                                                                                    \
        WIDGET_BUTTON, 564, 372 + 20 * (r), 200, 20, game_setup_buttons, MAP_ROW + (r), map_row_draw, 0, \
            WIDGET_STYLE_DRAWN                                                                           \
    }

// Positions here are without the game origin, while draw_setup adds it to its own coordinates. The
// panels and headings there are laid out around these widgets, so moving one side means moving the
// other.
Widget g_setup_table[] = {
    VK_SLOT_WIDGETS(1),
    VK_SLOT_WIDGETS(2),
    VK_SLOT_WIDGETS(3),
    VK_SLOT_WIDGETS(4),
    VK_SLOT_WIDGETS(5),
    VK_SLOT_WIDGETS(6),
    VK_SLOT_WIDGETS(7),
    VK_SLOT_WIDGETS(8),
    VK_MAP_ROW(0),
    VK_MAP_ROW(1),
    VK_MAP_ROW(2),
    VK_MAP_ROW(3),
    VK_MAP_ROW(4),
    VK_MAP_ROW(5),
    VK_MAP_ROW(6),
    VK_MAP_ROW(7),
    {WIDGET_BUTTON, 765, 372, 20, 20, game_setup_buttons, MAP_UP, arrow_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 765, 512, 20, 20, game_setup_buttons, MAP_DOWN, arrow_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 522, 445, 20, 20, game_setup_buttons, CHAT_UP, arrow_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 522, 491, 20, 20, game_setup_buttons, CHAT_DOWN, arrow_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 14, 520, 520, 19, game_setup_buttons, CHAT_FIELD, chat_field_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 10, 225, 350, 30, game_setup_buttons, SETUP_OPTION_LEVEL, option_row_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 10, 256, 350, 30, game_setup_buttons, SETUP_OPTION_GOLD, option_row_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 10, 287, 350, 30, game_setup_buttons, SETUP_OPTION_PEASANTS, option_row_draw, 0,
     WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 10, 318, 350, 30, game_setup_buttons, SETUP_OPTION_LORDS, option_row_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 10, 380, 350, 30, game_setup_buttons, SETUP_OPTION_WALL_ASSAULTS, option_row_draw, 0,
     WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 383, 356, 160, 30, game_setup_buttons, SETUP_OPTION_KEEP, option_row_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 765, 228, 20, 20, game_setup_buttons, TEXT_UP, arrow_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 765, 322, 20, 20, game_setup_buttons, TEXT_DOWN, arrow_draw, 0, WIDGET_STYLE_DRAWN},
    // Ready, Leave and Start stand in one row under the chat lines (down to
    // y 537) and the map list (down to 535): Leave and Start at y 484 would
    // lie over both, and the ready switch keeps to their row (545, not 540).
    {WIDGET_BUTTON, 300, 545, 140, 30, game_setup_buttons, READY_SWITCH, button_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 10, 545, 140, 30, game_setup_buttons, LEAVE, button_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 620, 545, 140, 30, game_setup_buttons, START, button_draw, 0, WIDGET_STYLE_DRAWN},
    {},
};

#undef VK_SLOT_WIDGETS
#undef VK_MAP_ROW

// Draws what is not a widget: panels, headings, slot names, preview, description and chat history.
// It changes no session state, which lets setup_frame go on calling it after the game has started.
void draw_setup() {
    const NetSession& s = g_net_session;
    const Display& d = g_display;
    const int32_t ox = d.game_origin_x, oy = d.game_origin_y;
    // The slot table.
    shade_rect(ox + 10, oy + 5, ox + 561, oy + 216, 20);
    text(get_text(TEXTS, 28), ox + 30, oy + 26, 0, FRONTEND_TEXT_HIGHLIGHT, 18);
    text(get_text(TEXTS, 29), ox + 330, oy + 26, 0, FRONTEND_TEXT_HIGHLIGHT, 18);
    text(get_text(TEXTS, 30), ox + 405, oy + 26, 0, FRONTEND_TEXT_HIGHLIGHT, 18);
    text(get_text(TEXTS, 91), ox + 480, oy + 26, 0, FRONTEND_TEXT_HIGHLIGHT, 18);
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        const int32_t x = ox + 30, y = oy + 46 + 20 * (k - 1);
        if (k == s.local_slot) shade_rect(x - 6, y - 5, x + 505, y + 15, 12);
        char number[12];
        std::snprintf(number, sizeof number, "%d", k);
        text(number, x, y, 0, colour_value(k), 18);
        if (slot_used(k)) {
            char name[64];
            // The precision cuts the name to 60 bytes, which with the closing zero fits the buffer
            // of 64.
            std::snprintf(name, sizeof name, "%.60s", s.display_name[k]);
            text(name, x + 20, y, 0, FRONTEND_TEXT_NORMAL, 18);
        }
    }
    // The options' panel (its rows draw themselves).
    shade_rect(ox + 10, oy + 225, ox + 360, oy + 440, 20);
    // The map list and the chosen map.
    shade_rect(ox + 560, oy + 348, ox + 790, oy + 535, 20);
    draw_rect_outline(ox + 560, oy + 348, ox + 790, oy + 535, d.ui_colours[COLOUR_BLACK]);
    text(get_text(TEXTS, 61), ox + 564, oy + 351, 0, FRONTEND_TEXT_HIGHLIGHT, 18);
    // "Players" heads the rows' player counts at the right: at x 584 it ran
    // into "Map".
    text(get_text(TEXTS, 62), ox + 734, oy + 351, 0, FRONTEND_TEXT_HIGHLIGHT, 18);
    // The chosen map's preview picture in its framed box, its name under
    // the picture when there is none.
    const SetupPreview& p = g_setup_preview;
    // Half the box is taken off its centre: 678 - 108 puts the left edge at 570 and 113 - 108 the
    // top at 5. The 200 pixel picture is centred on the same point and leaves a margin of 8 on
    // each side.
    const int32_t pl = ox + PREVIEW_CENTRE_X - PREVIEW_BOX / 2, pt = oy + PREVIEW_CENTRE_Y - PREVIEW_BOX / 2;
    shade_rect(pl, pt, pl + PREVIEW_BOX - 1, pt + PREVIEW_BOX - 1, 16);
    draw_rect_outline(pl, pt, pl + PREVIEW_BOX - 1, pt + PREVIEW_BOX - 1, d.ui_colours[COLOUR_BLACK]);
    const int32_t chosen = chosen_entry();
    // minimap_blit takes no picture argument; it relies on refresh_setup_preview having built the
    // image for this map. Without one, the map's name stands in the box if this machine lists the
    // map.
    if (p.has_picture && p.name[0] != 0) {
        minimap_blit(ox + PREVIEW_CENTRE_X - PREVIEW_PICTURE / 2, oy + PREVIEW_CENTRE_Y - PREVIEW_PICTURE / 2);
    } else if (chosen >= 0) {
        text(g_setup_maps.names[chosen], pl, pt + 95, PREVIEW_BOX, FRONTEND_TEXT_HIGHLIGHT, 17);
    }
    // The description in its box, clipped to the box and moved by its scroll.
    fill_rect(ox + DESCRIPTION_LEFT, oy + DESCRIPTION_TOP, ox + DESCRIPTION_RIGHT, oy + DESCRIPTION_BOTTOM,
              d.pixel_from_rgb(14, 14, 18));
    draw_rect_outline(ox + DESCRIPTION_LEFT - 1, oy + DESCRIPTION_TOP - 1, ox + DESCRIPTION_RIGHT + 1,
                      oy + DESCRIPTION_BOTTOM + 1, d.ui_colours[COLOUR_BLACK]);
    if (p.name[0] != 0) {
        SpriteStore& store = g_sprite_store;
        // Limits the drawing to 114 rows, here 227 to 341 before the origin is added, so scrolled
        // text does not run over its frame. The clip belongs to the shared sprite store and has to
        // be reset after the text, or later drawing would be cut as well.
        store.set_screen_clip(oy + DESCRIPTION_TOP + 2, oy + DESCRIPTION_TOP + 2 + DESCRIPTION_ROWS);
        // Scrolling down moves the start of the text up: at a scroll of 28 the first line starts
        // 28 pixels higher and is clipped away.
        const int32_t tx = ox + DESCRIPTION_LEFT + 6, ty = oy + DESCRIPTION_TOP + 4 - p.description_scroll;
        // A text from the message library is wide and is preferred; the map's own text is the
        // other form. refresh_setup_preview fills at most one of them.
        if (!p.description_wide.empty())
            g_text_system.draw_wrapped_wide_text(p.description_wide.c_str(), tx, ty, DESCRIPTION_WIDTH,
                                                 FRONTEND_TEXT_NORMAL, 18, 0);
        else if (p.description[0] != 0)
            g_text_system.draw_wrapped_text(p.description, tx, ty, DESCRIPTION_WIDTH, FRONTEND_TEXT_NORMAL, 18, 0);
        store.reset_screen_clip();
    }
    // The chat.
    shade_rect(ox + 10, oy + 440, ox + 540, oy + 540, 20);
    text(get_text(TEXTS, 93), ox + 14, oy + 444, 0, FRONTEND_TEXT_HIGHLIGHT, 18);
    draw_message_history(ox + 14, oy + 500, g_chat_scroll);
}

// The fade shared with the custom scenario list keeps the interface's clock
// (the one screen changes are timed by), as that list does.
uint32_t fade_clock() { return host() ? host()->millis() : 0; }

// Makes a list entry the session's map and queues the chore for it. The name and the entry number
// are put in place before the chore is queued. An entry outside the list changes nothing, so the
// map chosen before stays.
void queue_lobby_map(int32_t entry) {
    NetSession& s = g_net_session;
    if (entry < 0 || entry >= g_setup_maps.count) return;
    std::snprintf(s.map_name, sizeof s.map_name, "%s", g_setup_maps.names[entry]);
    s.ring.chore_params[0] = entry;
    s.queue_chore(CHORE_LOBBY_MAP);
}

// Resets the lobby each time it is entered, also when players come back from a game. It builds
// nothing itself: the rebuild flag and the emptied preview make the next setup_frame do that.
void setup_enter(int32_t) {
    NetSession& s = g_net_session;
    g_game_facts.game_in_progress = 0;
    SpriteStore& store = g_sprite_store;
    store.bottom_slot_count = 0;
    g_picture = store.load_image_to_pool("frontend_combat2.tgx");
    // The empty name makes the host pick the first suitable map in setup_frame. A joined player
    // keeps the name the session holds, since the choice is not his.
    if (s.is_host) s.map_name[0] = 0;
    g_setup_maps.selected = -1;
    g_setup_maps.rebuild = 1;
    g_setup_preview = SetupPreview{};
    g_chat_scroll = 0;
    g_starting = false;
    EditFieldSet& f = g_edit_fields;
    f.field_locked = 0;
    // The chat field is made the current one first, because the next call clears whichever field
    // is current.
    f.begin_text_field_edit(FIELD_CHAT);
    f.clear_current_text_field();
    // The setup's chat goes to everybody.
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) g_chat.chat_recipients[k] = 1;
    if (s.is_host) take_level_start_values();
    g_info_clock = net_clock_ms();
    s.start_game_hook = start_game_from_setup;
    // Starts fully faded at 32. advance_setup_fade looks just at the sign of the direction, so -3
    // means fading in, and the speed comes from the clock.
    menu_fade_level = 32;
    menu_fade_direction = -3;
    menu_fade_start = fade_clock();
}

// While fading in the level falls, while fading out it rises, by the
// milliseconds since the fade began / 40 each frame; a completed fade-out
// lets the screen asked for come at once instead of after its delay.
void advance_setup_fade() {
    // The time is counted from the start of the fade and not from the last frame, so the steps
    // grow. With frames 40 ms apart the level goes 32, 31, 29, 26, and after eight frames the
    // steps add up to 36 and the fade is over.
    const int32_t elapsed = static_cast<int32_t>((fade_clock() - menu_fade_start) / 40);
    if (menu_fade_direction < 0) {
        // Reaching the end sets the direction to 0, which stops the fade; the fade-out branch
        // keeps its direction and stays at 32.
        menu_fade_level = std::max(0, menu_fade_level - elapsed);
        if (menu_fade_level == 0) menu_fade_direction = 0;
    } else if (menu_fade_direction > 0) {
        menu_fade_level = std::min(32, menu_fade_level + elapsed);
        if (menu_fade_level == 32) g_screen_state.request_delay = 0;
    }
}

// One frame of the lobby. The fade waits until the list is built, so the time spent reading map
// files falls before it begins to move.
void setup_frame() {
    NetSession& s = g_net_session;
    draw_frontend_picture(g_picture);
    // (After the start the list is not built again: the fade goes on.)
    if (!g_setup_maps.rebuild || s.game_started) advance_setup_fade();
    if (s.game_started) {
        // The game is on its way: the setup stays whole, as it was at the
        // start, until the fade-out brings the game view.
        draw_setup();
        return;
    }
    // Compares the players now in the slots with those the list was built for. A map's
    // availability depends on how many there are, so a join, a leave or a change of slot asks for
    // a new list.
    if (std::memcmp(g_setup_maps.built_for, s.slot_dpid, sizeof g_setup_maps.built_for) != 0) g_setup_maps.rebuild = 1;
    if (g_setup_maps.rebuild) rebuild_setup_map_list();
    lobby_consensus_tick();
    // The unsigned difference stays right when the clock wraps round. The host asks again after
    // more than 10 seconds.
    if (s.is_host && net_clock_ms() - g_info_clock > PLAYER_INFO_MS) {
        g_info_clock = net_clock_ms();
        s.queue_chore(CHORE_REQUEST_PLAYER_INFO);
    }
    // A host without a choice takes the first map that everyone can play.
    if (s.is_host && s.map_name[0] == 0)
        for (int32_t i = 0; i < g_setup_maps.count; ++i)
            if (g_setup_maps.available[i]) {
                // This fills in the map name, so the search does not run again in the next frame.
                // If no map is available the name stays empty and the search is repeated each
                // frame.
                queue_lobby_map(i);
                break;
            }
    // Comes after the automatic choice, so a map picked in this frame is already shown with its
    // own preview.
    refresh_setup_preview();
    draw_setup();
}

void launch_enter(int32_t) {
    SpriteStore& store = g_sprite_store;
    store.bottom_slot_count = 0;
    g_picture = store.load_image_to_pool("frontend_combat2.tgx");
}

// Shows the waiting text and tries the launch once a frame. While launch_loaded_game returns false
// the screen simply stays; on success the game view is asked for without delay.
void launch_frame() {
    draw_frontend_picture(g_picture);
    text(get_text(76, 37), g_display.game_origin_x, g_display.game_origin_y + 280, 800, FRONTEND_TEXT_HIGHLIGHT, 17);
    if (!launch_loaded_game()) return;
    set_screen(SCREEN_GAME, 0);
    redraw_all = 1;
}

}  // namespace

WidgetList g_mp_setup_list(g_setup_table);

// Builds the list from the map files on this machine. It first gathers the file names, then reads
// each header, keeps the maps made for 2 to 8 lords and marks those with places for everybody
// present. The host also queues a check for each such map, to learn whether the others have it.
void rebuild_setup_map_list() {
    NetSession& s = g_net_session;
    SetupMapList& l = g_setup_maps;
    l.rebuild = 0;
    l.count = 0;
    static_assert(sizeof l.built_for == sizeof s.slot_dpid);
    // Remembers the players this list is for. Without it setup_frame would see a difference and
    // read all the map files again every frame.
    std::memcpy(l.built_for, s.slot_dpid, sizeof l.built_for);
    const int32_t players = s.count_players();
    // Every map is asked about again: whoever lacked one may have gone.
    if (s.is_host)
        for (int32_t& a : s.map_available) a = 1;
    FilePaths& paths = g_file_paths;
    const int32_t files = paths.list_files("maps\\*.map");
    // The names are copied out first, so the second loop does not lean on the file list of
    // g_file_paths while it uses that same object to make paths. At 500 names of 80 bytes this is
    // 40000 bytes, static to keep it off the stack. Files beyond 500 are left out.
    static char names[500][80];
    for (int32_t i = 0; i < files && i < 500; ++i)
        std::snprintf(names[i], sizeof names[i], "%.79s", paths.file_list_item(i));
    SaveFileReader& reader = g_save_file_reader;
    for (int32_t i = 0; i < files && i < 500; ++i) {
        char file[96];
        std::snprintf(file, sizeof file, "%.79s.map", names[i]);
        // The path is made before the header is read, as the read call takes no file name. A file
        // that fails either step is skipped without a message.
        if (!paths.make_data_path(FOLDER_MAPS, file) || reader.read_save_header(false) != SAVE_OK) continue;
        const SaveHeaderValues& h = reader.preview.values;
        int32_t count = static_cast<int32_t>(h.map_option_last);
        // The range is tested on the lords in all, before the computer's place is taken off. A map
        // for 5 with a computer lord is listed with 4 places for players.
        if (h.map_option_first == 0 || count < 2 || count > 8) continue;
        const int32_t computer = h.multiplayer != 0 ? 1 : 0;
        count -= computer;
        const int32_t n = l.count++;
        std::memcpy(l.names[n], names[i], sizeof l.names[n]);
        l.players[n] = count;
        l.computer_lord[n] = computer;
        // With 3 players in the session a map with 4 places is available and one with 2 is listed
        // but grey.
        l.available[n] = count >= players ? 1 : 0;
        if (l.available[n] && s.is_host) {
            s.ring.chore_params[0] = n;
            char keep[NET_MAP_NAME_BYTES];
            // The check chore goes out under the session's map name, so the name is swapped for
            // the tested map while the chore is queued and put back afterwards. Without putting it
            // back, the last map tested would become the chosen one.
            std::memcpy(keep, s.map_name, sizeof keep);
            std::memcpy(s.map_name, l.names[n], sizeof keep);
            s.queue_chore(CHORE_MAP_CHECK);
            std::memcpy(s.map_name, keep, sizeof keep);
        }
    }
    // Keeps the scroll inside a list that became shorter. With eight visible rows and 10 maps
    // left, a top of 12 becomes 2; with 5 maps it becomes 0.
    if (l.top > l.count - SETUP_MAP_ROWS) l.top = l.count > SETUP_MAP_ROWS ? l.count - SETUP_MAP_ROWS : 0;
}

// Decides whether the host may start: everyone ready, at least two teams, and a map that can be
// played. It is asked while drawing and again on the click, so it must stay free of side effects.
bool setup_may_start() {
    const NetSession& s = g_net_session;
    if (!s.is_host) return false;
    if (s.count_ready() != s.count_players()) return false;
    if (s.count_teams_if_valid() < 2) return false;
    // Two marks are needed for the map: available is this machine's own count of places,
    // map_available the session's record of whether the players have it, which the host sets back
    // to 1 on every rebuild.
    const int32_t chosen = chosen_entry();
    // The map holds a keep for every player in the session now.
    return chosen >= 0 && g_setup_maps.available[chosen] && s.map_available[chosen] &&
           g_setup_maps.players[chosen] >= s.count_players();
}

void game_setup_buttons(int32_t user_id) {
    NetSession& s = g_net_session;
    // Nothing is accepted while a menu panel lies over the lobby or once the game has started,
    // since the setup must then stay as it was at the start.
    if (g_menu_panel_stack.open_panel != 0 || s.game_started) return;
    const int32_t local = s.local_slot;
    // A player may use the large switch or the small mark in his own row: in slot 3 that is -3.
    // Another player's mark, such as -5, matches none of the branches and changes nothing.
    if (user_id == READY_SWITCH || (user_id < 0 && user_id > -100 && -user_id == local)) {
        // A joined player must have received the slots first, or his ready flag would be set in a
        // slot table that is not yet the host's.
        if (!s.slots_received && !s.is_host) return;
        if (local < 1 || local > MAX_PLAYER_SLOTS) return;
        s.ready[local] = s.ready[local] ? 0 : 1;
        s.queue_chore(CHORE_READY_TEAMS);
        // A host who becomes ready sends the options once more along with the flags.
        if (s.is_host && s.ready[local]) s.queue_chore(CHORE_LOBBY_OPTIONS);
    } else if (user_id <= -200) {
        const int32_t k = -user_id - 200;
        if (s.is_host && k != local && slot_used(k)) s.kick_player(k);
    } else if (user_id <= -100) {
        const int32_t k = -user_id - 100;
        if (!s.is_host || !slot_used(k)) return;
        const int32_t players = s.count_players();
        // Steps through the teams 1 to the number of players: with three players 1, 2, 3 and back
        // to 1. A team number left over from a fuller session also goes back to 1.
        s.lobby_team[k] = s.lobby_team[k] + 1 > players ? 1 : s.lobby_team[k] + 1;
        s.queue_chore(CHORE_READY_TEAMS);
    } else if (user_id >= MAP_ROW && user_id < MAP_ROW + SETUP_MAP_ROWS) {
        const int32_t i = g_setup_maps.top + user_id - MAP_ROW;
        if (!s.is_host || i >= g_setup_maps.count) return;
        g_setup_maps.selected = i;
        queue_lobby_map(i);
    } else if (user_id == MAP_UP || user_id == MAP_DOWN) {
        SetupMapList& l = g_setup_maps;
        const int32_t top = l.top + (user_id == MAP_UP ? -1 : 1);
        // A step that would leave the list is dropped. With fewer maps than rows the upper limit
        // is negative, so neither arrow moves anything.
        if (top >= 0 && top <= l.count - SETUP_MAP_ROWS) l.top = top;
    } else if (user_id == CHAT_UP || user_id == CHAT_DOWN) {
        g_chat_scroll += user_id == CHAT_UP ? 1 : -1;
        g_chat_scroll = g_chat_scroll < 0 ? 0 : (g_chat_scroll > 15 ? 15 : g_chat_scroll);
    } else if (user_id == TEXT_UP || user_id == TEXT_DOWN) {
        SetupPreview& p = g_setup_preview;
        // The furthest scroll is where the last line reaches the bottom of the box: a text 170
        // pixels high in 114 rows can move 56, four clicks of 14. A text that fits gives 0 and
        // stays still.
        const int32_t most = std::max(0, p.description_height - DESCRIPTION_ROWS);
        p.description_scroll =
            std::clamp(p.description_scroll + (user_id == TEXT_UP ? -DESCRIPTION_STEP : DESCRIPTION_STEP), 0, most);
    } else if (user_id == SETUP_OPTION_LEVEL || user_id == SETUP_OPTION_GOLD || user_id == SETUP_OPTION_PEASANTS ||
               user_id == SETUP_OPTION_LORDS || user_id == SETUP_OPTION_WALL_ASSAULTS || user_id == SETUP_OPTION_KEEP) {
        change_setup_option(user_id);
    } else if (user_id == CHAT_FIELD) {
        g_edit_fields.begin_text_field_edit(FIELD_CHAT);
    } else if (user_id == LEAVE) {
        g_edit_fields.editing = 0;
        s.networked = 2;
        // Leaving goes through the menu's own leave question, answered with yes at once. The
        // question has to be set before menu_confirm, which is handed just the answer.
        g_menu_panel_stack.question = MENU_QUESTION_LEAVE;
        menu_confirm(MENU_ANSWER_YES);
    } else if (user_id == START) {
        // The faded button still takes clicks, so the conditions are tested again here.
        if (!setup_may_start()) return;
        g_random_table.take_random_seed();
        g_edit_fields.editing = 0;
        s.queue_chore(CHORE_REQUEST_PLAYER_INFO);
        s.queue_chore(CHORE_LOBBY_OPTIONS);
        // The seed travels with the start chore, so that the machines can draw the same random
        // numbers. It is written after the other two chores are queued, directly before the chore
        // it belongs to; the options are thus queued ahead of the start.
        s.ring.chore_params[0] = static_cast<int32_t>(g_random_table.seed);
        s.queue_chore(CHORE_START_GAME);
    }
    reset_mouse_clicks();
}

// Moves one option to its next value and queues all the options for the others. False means that
// nothing was changed or sent: this is not the host, the game has started, the row is unknown, or
// the keep row has no computer lord to apply to.
bool change_setup_option(int32_t row) {
    NetSession& s = g_net_session;
    if (!s.is_host || s.game_started) return false;
    SetupOptions& o = s.setup_options;
    switch (row) {
        case SETUP_OPTION_LEVEL: {
            // A new level brings its own start goods and troops.
            o.start_level = (clamp_level(o.start_level) + 1) % START_LEVELS;
            // The row is looked up after the level has moved on, so goods and troops belong to the
            // new level. Sending the level without them would leave the old start values in the
            // options.
            const StartLevelRow& r = start_level_row(o.start_level);
            std::memcpy(o.start_goods, r.goods, sizeof o.start_goods);
            std::memcpy(o.start_troops, r.troops, sizeof o.start_troops);
            break;
        }
        case SETUP_OPTION_GOLD: o.value_16 = next_step(SETUP_GOLD_STEPS, o.value_16); break;
        // Cycles 0, 1, 2 and back to 0. The clamp brings a value out of range in first: 7 counts
        // as 2 and becomes 0.
        case SETUP_OPTION_PEASANTS: o.value_24 = (std::clamp(o.value_24, 0, 2) + 1) % 3; break;
        case SETUP_OPTION_LORDS: o.value_28 = (std::clamp(o.value_28, 0, 2) + 1) % 3; break;
        // Any value other than 0 counts as on, so the switch goes to 0 from there and to 1 from 0.
        case SETUP_OPTION_WALL_ASSAULTS: o.value_44 = o.value_44 != 0 ? 0 : 1; break;
        case SETUP_OPTION_KEEP:
            if (!g_setup_preview.has_computer_lord) return false;
            o.value_36 = next_step(KEEP_STEPS, o.value_36);
            break;
        default: return false;
    }
    s.queue_chore(CHORE_LOBBY_OPTIONS);
    return true;
}

// Loads picture, description and computer lord of the session's map. It is called every frame and
// does its work when the name has changed.
void refresh_setup_preview() {
    const NetSession& s = g_net_session;
    SetupPreview& p = g_setup_preview;
    if (std::strncmp(p.name, s.map_name, sizeof p.name) == 0) return;
    p = SetupPreview{};
    // The name is stored before anything can fail. A map missing here or with an unreadable header
    // is therefore tried once, and the preview stays empty until another map is chosen.
    std::snprintf(p.name, sizeof p.name, "%.79s", s.map_name);
    // The name can come from another machine through the session, so it has to pass as a plain
    // file name before a path is made of it.
    if (p.name[0] == 0 || !wire_file_name_ok(p.name)) return;
    char file[96];
    std::snprintf(file, sizeof file, "%.79s.map", p.name);
    SaveFileReader& reader = g_save_file_reader;
    if (!g_file_paths.make_data_path(FOLDER_MAPS, file) || reader.read_save_header(true) != SAVE_OK) return;
    const SaveHeaderValues& v = reader.preview.values;
    // The same header value that takes one place off in rebuild_setup_map_list; here it decides
    // whether the keep row is shown and can be changed.
    p.has_computer_lord = v.multiplayer != 0;
    if (v.briefing_from_library) {
        // Message number 0 means no description, and a message that the library does not have
        // leaves it empty too.
        if (v.briefing_message != 0) {
            const char16_t* t = g_message_library.message_text(static_cast<int32_t>(v.briefing_message));
            if (t != nullptr) p.description_wide = t;
        }
    } else {
        std::snprintf(p.description, sizeof p.description, "%s", v.briefing_text);
    }
    if (reader.preview.has_picture) {
        // Builds the image in the shared minimap, from which draw_setup copies it. The flag is set
        // after that, so nothing is drawn before the image is there.
        g_minimap.minimap_build_base_image();
        p.has_picture = true;
    }
    TextSystem& t = g_text_system;
    // Measures without drawing, in the same font 18 and width that draw_setup uses. If these
    // differ, the scroll limit in game_setup_buttons no longer fits the text as shown.
    p.description_height =
        !p.description_wide.empty()
            ? t.font_draw_wrapped_wide(18, p.description_wide.c_str(), 0, 0, DESCRIPTION_WIDTH, 0, 0, WRAP_HEIGHT)
        : p.description[0] != 0
            ? t.draw_wrapped_text_lines(18, p.description, 0, 0, DESCRIPTION_WIDTH, 0, 0, WRAP_HEIGHT)
            : 0;
}

// The session's start hook, set by setup_enter. Any result other than 1 leaves the lobby as it is;
// otherwise the view, the panels and the change of screen are prepared here.
void start_game_from_setup() {
    if (start_multiplayer_game() != 1) return;
    NetSession& s = g_net_session;
    const MultiplayerStart& st = g_mp_start;
    // Position 0 stands for none: without a valid local slot or a position of his own the view is
    // not moved.
    const int32_t p = s.local_slot >= 1 && s.local_slot <= 8 ? st.slot_position[s.local_slot] : 0;
    if (p > 0) world_view_centre_on_xy(st.position_x[p] + 3, st.position_y[p] + 3);
    s.autosave_clock = net_clock_ms();
    clear_menu_panel_history();
    open_popup(g_popup_main, -1, 0);
    g_edit_fields.editing = 0;
    // The delay gives the fade-out time to run. At 40 ms a frame that takes about 320 ms, after
    // which advance_setup_fade cuts the rest of the 10 seconds. The fade must therefore be started
    // below, or the full delay would pass.
    set_screen(SCREEN_GAME, GAME_VIEW_DELAY_MS);
    redraw_all = 1;
    menu_fade_direction = 1;
    menu_fade_start = fade_clock();
}

void register_mp_setup_screens() {
    register_screen(g_setup_screen, SCREEN_LOBBY, setup_enter, setup_frame, setup_frame);
    register_screen(g_launch_screen, SCREEN_MP_LAUNCH, launch_enter, launch_frame, launch_frame);
}

// Brings the players of a finished or left game back to the lobby with the session kept. A host
// who took over and is now alone hosts anew instead, and ends at the connection popup if that
// fails.
void restart_networked_game() {
    NetSession& s = g_net_session;
    // A player who became the host when the host left holds the game on the
    // connection he joined with, where nobody else looks for a game.
    const bool took_over = s.is_host != 0 && s.host_changes > 0;
    reset_mouse_clicks();
    message_queue_drop_pending();
    open_popup(g_popup_main, -1, 1);
    open_popup(g_popup_slider, -1, 1);
    g_sound_system.stop_effects_and_speech();
    g_game_facts.game_in_progress = 0;
    reset_lord_colours();
    // The per-game reset keeping who is who; the host takes joiners again
    // and everyone says he is back.
    s.restart_net_game();
    // Counted after the restart, so it covers the players who are still in their slots at that
    // point.
    int32_t players = 0;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) players += s.slot_dpid[k] != -1 ? 1 : 0;
    if (took_over && players <= 1) {
        // Alone in it, he hosts his game afresh on the game's port, as the
        // connection popup's Host does, so that others find and join it and
        // he can start the next game with them. When the port cannot be had
        // he goes back to the connection popup rather than to a setup
        // nobody can join.
        if (host_game_on_typed_port()) return;
        // The old session is closed and the networked mark cleared before the entry screen is
        // asked for. entry_popup names the popup that screen is to open with, so he can connect
        // again at once.
        close_session();
        s.networked = 0;
        s.entry_popup = POPUP_MP_CONNECT;
        g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
        set_screen(SCREEN_MP_ENTRY, 0);
        return;
    }
    // The usual way back, with the others still there: setup_enter then resets the lobby and, for
    // the host, clears the map so that one is picked again.
    g_screen_state.requested_sub_screen = 0;
    set_screen(SCREEN_LOBBY, 0);
}

}  // namespace vk
