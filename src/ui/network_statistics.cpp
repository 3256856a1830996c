/*
 * Builds the statistics page as text rows and draws them, compares two players' first persons in
 * the splinter window, and draws and serves the box of a resynchronisation. The figures are read
 * anew from the session, the sync check and other globals at each draw. The box's draw and its
 * input share the button constants and the hill drop, one in view and the other in screen
 * coordinates, and have to agree. A click on End only queues a chore. The two windows get their
 * content through register_network_statistics_popups.
 */
#include "ui/network_statistics.h"

#include "buildings/game_tick.h"
#include "buildings/structures.h"
#include "military/tribe_table.h"
#include "net/chore_types.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "net/resync.h"
#include "net/tick_pacing.h"
#include "people/chimps.h"
#include "platform/core/random_table.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/sound/sound_director.h"
#include "platform/input/mouse.h"
#include "platform/text/fonts.h"
#include "ui/net_overlays.h"
#include "ui/popup_ids.h"
#include "ui/popups.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace vk {

namespace {

constexpr int32_t FONT_ROW = 18;
constexpr int32_t FONT_STATE = 17;
constexpr int32_t FONT_TOTALS = 19;
constexpr int32_t ROW_STEP = 14;
constexpr int32_t COLOUR_TEXT = 0x00FFFFFF;
constexpr int32_t COLOUR_ALERT = 0x000000FF;
// Leaves the low 12 bits, so a sum prints as three hex digits: 0x12ABC shows as abc.
constexpr int32_t CRC_MASK = 0xFFF;
// The splinter box: persons 1 to 10 of two players, a column every 40 pixels.
constexpr int32_t SPLINTER_PERSONS = 10;
constexpr int32_t SPLINTER_COLUMN = 40;
// The resynchronisation box.
constexpr int32_t BOX_WIDTH = 408;
constexpr int32_t BOX_HEIGHT = 192;
constexpr int32_t BAR_HALF = 170;
constexpr int32_t END_BUTTON_WIDTH = 200;
constexpr int32_t TEXT_GREYED = 0x007F7F7F;
constexpr int32_t TEXT_LIT = 0x00CCFAFF;

bool used(const NetSession& n, int32_t slot) { return n.slot_dpid[slot] != -1; }

// Appends to a row's text.
void add(NetStatsRow& row, const char* format, ...) {
    // Writing starts on the old terminator, so the row must already hold a terminated text, which
    // next provides. vsnprintf cuts what does not fit in the row's bytes and still ends it with a
    // zero.
    const size_t at = std::strlen(row.text);
    if (at + 1 >= sizeof row.text) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(row.text + at, sizeof row.text - at, format, args);
    va_end(args);
}

// Hands out the next row, emptied and with its font and colour set. Past capacity it returns one
// shared spare instead, so callers can go on adding without a check; that text is thrown away and
// n stays at capacity.
NetStatsRow& next(NetStatsRow* rows, int32_t& n, int32_t capacity, int32_t font, int32_t colour = COLOUR_TEXT) {
    static NetStatsRow spare;
    if (n >= capacity) return spare;
    NetStatsRow& row = rows[n++];
    row.text[0] = 0;
    row.font = font;
    row.colour = colour;
    return row;
}

void draw_rows(int32_t x, int32_t y) {
    NetStatsRow rows[NET_STATS_ROWS];
    const int32_t n = network_statistics_rows(rows, NET_STATS_ROWS);
    for (int32_t i = 0; i < n; ++i)
        draw_text(rows[i].text, x + 4, y + 4 + i * ROW_STEP, 0, rows[i].colour, rows[i].font, 0, 0);
}

void statistics_window(int32_t x, int32_t y, int32_t, int32_t) { draw_rows(x, y); }

void splinter_window(int32_t x, int32_t y, int32_t, int32_t) {
    draw_text("Splinter box ", x + 4, y + 4, 0, COLOUR_TEXT, FONT_STATE, 0, 0);
    draw_text(" - Chimps", x + 4, y + 4 + ROW_STEP, 0, COLOUR_TEXT, FONT_ROW, 0, 0);
    draw_text("Total split data items:  0", x + 4, y + 4 + 2 * ROW_STEP, 0, COLOUR_TEXT, FONT_ROW, 0, 0);
    draw_text("Total split chimps:  0", x + 4, y + 4 + 3 * ROW_STEP, 0, COLOUR_TEXT, FONT_ROW, 0, 0);
    draw_text("First split chimp:  0", x + 200, y + 4 + 3 * ROW_STEP, 0, COLOUR_TEXT, FONT_ROW, 0, 0);
    // The persons' sums begin at this offset within object_sums; p counts from 1, so the entry at
    // the offset itself is passed over.
    const int32_t first = sync_table_first(SYNC_CHI);
    for (int32_t p = 1; p <= SPLINTER_PERSONS; ++p) {
        const int32_t a = g_sync_check.object_sums[1][first + p], b = g_sync_check.object_sums[2][first + p];
        // Compares the full sums though only 12 bits are printed: 0x1ABC and 0x2ABC both read abc,
        // yet show in red.
        const int32_t colour = a != b ? COLOUR_ALERT : COLOUR_TEXT;
        char text[16];
        for (int32_t slot = 1; slot <= 2; ++slot) {
            std::snprintf(text, sizeof text, "%03x", (slot == 1 ? a : b) & CRC_MASK);
            draw_text(text, x + 4 + (p - 1) * SPLINTER_COLUMN, y + 4 + (3 + slot) * ROW_STEP, 0, colour, FONT_TOTALS, 0,
                      0);
        }
    }
}

}  // namespace

// Makes thirteen rows, as many as NET_STATS_ROWS. A row added here needs that constant raised too,
// or the last one lands in the spare of next and is not shown. The references stay valid while
// later rows are made, because the caller's array does not move.
int32_t network_statistics_rows(NetStatsRow* rows, int32_t capacity) {
    const NetSession& s = g_net_session;
    int32_t n = 0;
    NetStatsRow& packets = next(rows, n, capacity, FONT_ROW);
    add(packets, "Packets in: %d  Chores used: %d  Adv:", s.commands_received, s.chore_write_index());
    // The margins of slots 1 to 4, used or not, unlike the player rows below, which skip empty
    // slots.
    for (int32_t k = 1; k <= 4; ++k) add(packets, " %d", s.ring.arrival_margin[k]);
    NetStatsRow& timings = next(rows, n, capacity, FONT_ROW);
    add(timings, "Timings");
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        if (used(s, k)) add(timings, " %d", s.peer_tick[k]);
    NetStatsRow& relative = next(rows, n, capacity, FONT_ROW, s.relative_time < 0 ? COLOUR_ALERT : COLOUR_TEXT);
    // The logic ticks the last frame ran.
    add(relative, "Relative time: %d  Logical speed: %d", s.relative_time, g_frame_ticks.ticks_this_frame);
    NetStatsRow& crcs = next(rows, n, capacity, FONT_ROW);
    add(crcs, "Crcs ");
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        if (used(s, k)) add(crcs, " p%d:%03x", k, s.sync_total[k] & CRC_MASK);
    NetStatsRow& times = next(rows, n, capacity, FONT_ROW);
    add(times, "Crc times");
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        if (used(s, k)) add(times, " %d", s.sync_tick[k]);
    NetStatsRow& state = next(rows, n, capacity, FONT_STATE, s.sync_state != 0 ? COLOUR_ALERT : COLOUR_TEXT);
    add(state, "%s", s.sync_state != 0 ? "GAME SPLINTERED - Resyncing" : "Game in sync");
    // A local slot outside the players' range reads entry 0 of table_totals instead of going past
    // its ends.
    const int32_t own = s.local_slot >= 1 && s.local_slot <= MAX_PLAYER_SLOTS ? s.local_slot : 0;
    // In the order of the sync check's table numbers, since the index t picks both the label and
    // the total.
    static const char* const labels[SYNC_TABLE_COUNT] = {
        "CHI:",   "  STR:", "  VEG:",  "  TRI:",  "  PLA:",  "GAM:",
        "  LAY:", "  FLY:", "  MOAT:", "  TELE:", "  PIDI:", "  ZONE:"};
    for (int32_t half = 0; half < 2; ++half) {
        NetStatsRow& totals = next(rows, n, capacity, FONT_TOTALS);
        for (int32_t t = 6 * half; t < 6 * half + 6; ++t)
            add(totals, "%s%03x", labels[t], g_sync_check.table_totals[own][t] & CRC_MASK);
    }
    NetStatsRow& counts = next(rows, n, capacity, FONT_ROW);
    add(counts, "Chimps: %d  Structs: %d  id_count: %d  random no: %d", g_chimp_manager.live_count,
        g_structure_table.live_count, g_game_tick.serial_counter, g_random_table.value_a);
    NetStatsRow& latency = next(rows, n, capacity, FONT_ROW);
    add(latency, "chore_latency: %d  pending_chores: %d", s.chore_latency, s.count_pending_chores());
    NetStatsRow& lag = next(rows, n, capacity, FONT_ROW);
    add(lag, "cl time_diff: %d  Clans: %d", s.own_lag, g_tribe_table.active_count);
    // What the drawn world asked of the ambience: running water (the stream
    // loop) and growing plants (the birds).
    NetStatsRow& ambience = next(rows, n, capacity, FONT_ROW);
    add(ambience, "River/Birds Requests: %d, %d", g_sound_director.ambient_counters[7],
        g_sound_director.ambient_counters[8]);
    NetStatsRow& resync = next(rows, n, capacity, FONT_ROW);
    add(resync, "Resyncs: %d  refused: %d  bytes: %d/%d", g_resync.done_count, g_resync.refused, g_resync.bytes_sent,
        g_resync.bytes_total);
    return std::min(n, capacity);
}

int32_t resync_progress_permille() {
    const Resync& r = g_resync;
    // Without a byte count there is nothing to divide by, so the state decides: from
    // SYNC_STATE_ARRIVED on the bar is full, but the splintered and reported states are excluded
    // by name and leave it empty, whatever their numbers.
    if (r.bytes_total <= 0)
        return g_net_session.sync_state >= SYNC_STATE_ARRIVED && g_net_session.sync_state != SYNC_STATE_SPLINTERED &&
                       g_net_session.sync_state != SYNC_STATE_REPORTED
                   ? 1000
                   : 0;
    // Widened before multiplying: in 32 bits, bytes_sent * 1000 would overflow above 2,147,483
    // bytes. 3,000,000 of 4,000,000 gives 750.
    const int64_t p = static_cast<int64_t>(std::max(r.bytes_sent, 0)) * 1000 / r.bytes_total;
    return static_cast<int32_t>(std::clamp<int64_t>(p, 0, 1000));
}

void resync_time_line(char* out, size_t size, uint32_t now) {
    if (!out || size == 0) return;
    const NetSession& s = g_net_session;
    const Resync& r = g_resync;
    const char* wait = get_text(76, 54);
    if (s.autosave_minutes == 0) {
        const char* off = get_text(76, 53);
        std::snprintf(out, size, "%s", off ? off : "");
        return;
    }
    // The repair's end: the game ends when nobody answered its step in time.
    const uint32_t end = r.wait_started_ms + RESYNC_END_MS;
    // Read as signed, the unsigned difference holds across a wrap of the clock: end 0x100 and now
    // 0xFFFFFF00 give 512 ms left, while a moment past the end gives a negative number.
    const int32_t left = static_cast<int32_t>(end - now);
    if (r.answer_seen == 0 && left > 0) {
        // Whole minutes, rounded down and raised to 1: 45,000 ms left gives 0, shown as 1.
        const int32_t minutes = std::max(left / 60000, 1);
        const char* ends = get_text(76, 55);
        const char* unit = get_text(76, 56);
        std::snprintf(out, size, "%s %s %d %s", wait ? wait : "", ends ? ends : "", minutes, unit ? unit : "");
        return;
    }
    std::snprintf(out, size, "%s", wait ? wait : "");
}

namespace {

// The host's End button of the box, from the box's point.
constexpr int32_t END_BUTTON_X = -100, END_BUTTON_Y = 150, END_BUTTON_HEIGHT = 28;

// Ends nothing on the spot: it sets the chore's first parameter and only then queues the chore.
void end_resync_game() {
    NetSession& s = g_net_session;
    s.ring.chore_params[0] = 0;
    s.queue_chore(CHORE_END_GAME);
}

}  // namespace

bool resync_box_input(int32_t x, int32_t y, int32_t) {
    if (!g_net_session.is_host) return false;
    CursorSet& c = g_cursor_set;
    // The caller's point does not include the drop; without it the button would be tested 65
    // pixels above its drawn place in a hill game.
    y += hill_box_drop();
    if (c.point_in_rect(x + END_BUTTON_X, y + END_BUTTON_Y, END_BUTTON_WIDTH, END_BUTTON_HEIGHT) == 0) return false;
    if (c.left_pressed) {
        c.take_left_press();
        c.hide_taken_left();
        end_resync_game();
    }
    return true;
}

void draw_resync_box(int32_t x, int32_t y, int32_t) {
    NetSession& s = g_net_session;
    // Below the players' boxes when the game has a hill.
    y += hill_box_drop();
    draw_tiled_box24(x - BOX_WIDTH / 2, y, BOX_WIDTH, BOX_HEIGHT);
    draw_text(get_text(76, 49), x - BOX_WIDTH / 2, y + 15, BOX_WIDTH, COLOUR_TEXT, FONT_STATE, 0, 0);
    draw_text(get_text(76, s.is_host ? 50 : 51), x - BOX_WIDTH / 2, y + 45, BOX_WIDTH, COLOUR_TEXT, FONT_ROW, 0, 0);
    // The bar: a white outline, darkened inside, filled as far as the bytes went.
    const uint16_t* colours = g_display.ui_colours;
    const int32_t top = y + 75, bottom = y + 90;
    darken_rect(x - BAR_HALF, top, x + BAR_HALF, bottom);
    // Multiplies before dividing, as permille / 1000 alone would be 0 until the very end: 750
    // gives 340 * 750 / 1000 = 255 pixels.
    const int32_t filled = 2 * BAR_HALF * resync_progress_permille() / 1000;
    if (filled > 0) fill_rect(x - BAR_HALF, top, x - BAR_HALF + filled, bottom, colours[COLOUR_CREAM]);
    // Drawn after the fill, which starts from the same corner and would otherwise cover the
    // outline.
    draw_rect_outline(x - BAR_HALF, top, x + BAR_HALF, bottom, colours[COLOUR_WHITE]);
    char time_line[NET_STATS_ROW_BYTES];
    // resync_now has to run on the clock that wait_started_ms was taken from, since the two are
    // compared.
    resync_time_line(time_line, sizeof time_line, resync_now());
    draw_text(time_line, x - BOX_WIDTH / 2, y + 110, BOX_WIDTH, COLOUR_TEXT, FONT_ROW, 0, 0);
    // End the game: the host's choice, lit under the pointer; grey for the
    // others. (Drawn on the view surface; the pointer is in screen terms.)
    // Its click was taken by the frame's input (resync_box_input).
    const int32_t bx = x + END_BUTTON_X, by = y + END_BUTTON_Y;
    const CursorSet& m = g_cursor_set;
    const int32_t sx = bx - g_display.view_origin_x, sy = by - g_display.view_origin_y;
    // Only the host's pointer lights the button, matching resync_box_input, which refuses
    // everybody else.
    const bool over = s.is_host && m.point_in_rect(sx, sy, END_BUTTON_WIDTH, END_BUTTON_HEIGHT) != 0;
    shade_rect(bx, by, bx + END_BUTTON_WIDTH - 1, by + END_BUTTON_HEIGHT - 1, over ? 8 : 16);
    draw_rect_outline(bx, by, bx + END_BUTTON_WIDTH - 1, by + END_BUTTON_HEIGHT - 1, colours[COLOUR_BLACK]);
    const int32_t colour = !s.is_host ? TEXT_GREYED : over ? TEXT_LIT : COLOUR_TEXT;
    draw_text(get_text(76, 52), bx, by + 7, END_BUTTON_WIDTH, colour, FONT_ROW, 0, 0);
}

void register_network_statistics_popups() {
    set_popup_content(POPUP_DEBUG_NET, statistics_window, nullptr);
    set_popup_content(POPUP_DEBUG_SPLINTER, splinter_window, nullptr);
}

}  // namespace vk
