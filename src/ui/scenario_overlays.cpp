/*
 * Draws two boxes with a progress bar, one for a running countdown and one for the scenario's
 * deadline. Each draw callback first lets the outcome popup hide it, then reads its progress from
 * the scenario and game state and passes it on to one shared drawing routine. The box is laid out
 * from the width of its text alone, so the time limit's callback can work out where the notice box
 * ends without drawing it.
 */
#include "ui/scenario_overlays.h"

#include "buildings/lords.h"
#include "missions/scenario.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/text/fonts.h"
#include "ui/overlays.h"

#include <algorithm>

namespace vk {

namespace {

constexpr int32_t TICKS_PER_MONTH = 800;
constexpr int32_t TICKS_PER_WEEK = 200;
constexpr int32_t MONTHS_IN_YEAR = 12;

constexpr int32_t FONT = 18;
constexpr int32_t SHADE_LEVEL = 16;
constexpr int32_t TEXT_CREAM = 0x00C2F0EB;
// The area: the text 6 pixels in from its corner, the bar under it.
constexpr int32_t PADDING = 6;
constexpr int32_t BAR_TOP = 24;
constexpr int32_t BAR_HEIGHT = 8;
constexpr int32_t BOX_HEIGHT = 38;
// The time limit's box stands this far right of the notice box.
constexpr int32_t BOX_GAP = 8;

int32_t months_between(int32_t from_month, int32_t from_year, int32_t to_month, int32_t to_year) {
    // Counted in 64 bits and clamped to 2684354 months either way, so that a caller's product with
    // 800 still fits 32 bits. Month 10 of 1066 to month 2 of 1067 gives 12 + 2 - 10 = 4.
    const int64_t m = (int64_t{to_year} - from_year) * MONTHS_IN_YEAR + to_month - from_month;
    return static_cast<int32_t>(std::clamp<int64_t>(m, -(INT32_MAX / TICKS_PER_MONTH), INT32_MAX / TICKS_PER_MONTH));
}

// The outcome popup's "play on" state takes both boxes away.
bool hidden_by_outcome(int32_t id) {
    if (outcome_popup_state != 2) return false;
    show_overlay(id, 0);
    return true;
}

int32_t notice_box_left(int32_t x) {
    // On the wider screen the box keeps to the view's left edge.
    return g_display.width == 1024 ? x - 112 : x;
}

// Draws the box: the shaded area, the text and the bar; returns the area's
// right edge.
int32_t draw_scenario_box(int32_t x, int32_t y, const char* text, int32_t done, int32_t whole) {
    TextSystem& t = g_text_system;
    const ScenarioBoxGeometry g = scenario_box_geometry(x, y, t.text_width(text, FONT));
    shade_rect(g.left, g.top, g.right, g.bottom, SHADE_LEVEL);
    t.draw_text(text, g.text_x, g.text_y, 0, TEXT_CREAM, FONT, 0, 0);
    const uint16_t* colours = g_display.ui_colours;
    // The outline takes one pixel column on each side: a text 100 wide gives a bar of 100 with 98
    // columns to fill.
    const int32_t inner = g.bar_right - g.bar_left - 1;
    const int32_t filled = scenario_bar_fill(inner, done, whole);
    if (filled > 0)
        fill_rect(g.bar_left + 1, g.bar_top + 1, g.bar_left + filled, g.bar_bottom - 1, colours[COLOUR_GREEN]);
    draw_rect_outline(g.bar_left, g.bar_top, g.bar_right, g.bar_bottom, colours[COLOUR_BLACK]);
    return g.right;
}

}  // namespace

bool notice_box_progress(int32_t& done, int32_t& whole) {
    const Scenario& s = g_scenario;
    done = whole = 0;
    if (s.countdown_running == 0 || s.countdown_start <= 0) return false;
    whole = s.countdown_start;
    // A remainder above the start counts as nothing done, one below 0 as the whole. With 1200 to
    // count and 900 left, 300 are done.
    done = std::clamp(s.countdown_start - s.countdown_left, 0, whole);
    return true;
}

bool time_limit_progress(int32_t& elapsed, int32_t& limit) {
    elapsed = limit = 0;
    const int32_t index = scenario_deadline_trigger_index();
    if (index < 0) return false;
    const Scenario& s = g_scenario;
    const ScenarioEvent& deadline = s.events[index];
    const GameBlock& g = g_lords_state.game;
    limit = months_between(s.start_month, s.start_year, deadline.month, deadline.year) * TICKS_PER_MONTH;
    elapsed = months_between(s.start_month, s.start_year, g.scenario_month, g.scenario_year) * TICKS_PER_MONTH;
    // Two months, one week and 50 ticks after the start make 1600 + 200 + 50 = 1850. The clamps
    // hold the part added here to 799, less than a month.
    if (time_frozen == 0 && !overlay_visible(OVERLAY_WARNING))
        elapsed +=
            std::clamp(g.scenario_week, 0, 3) * TICKS_PER_WEEK + std::clamp(g_lords_state.phase, 0, TICKS_PER_WEEK - 1);
    return true;
}

int32_t scenario_bar_fill(int32_t width, int32_t done, int32_t whole) {
    // A deadline on or before the start gives a whole of 0 or less: the bar stays empty and
    // nothing is divided by zero.
    if (width <= 0 || whole <= 0 || done <= 0) return 0;
    if (done >= whole) return width;
    // Rounds down: 98 pixels at 300 of 1200 fill 24.
    return static_cast<int32_t>(int64_t{width} * done / whole);
}

ScenarioBoxGeometry scenario_box_geometry(int32_t x, int32_t y, int32_t text_width) {
    ScenarioBoxGeometry g{};
    g.left = x;
    g.top = y;
    g.right = x + std::max(text_width, 0) + 2 * PADDING - 1;
    g.bottom = y + BOX_HEIGHT - 1;
    g.text_x = x + PADDING;
    g.text_y = y + PADDING;
    g.bar_left = x + PADDING;
    g.bar_right = x + PADDING + std::max(text_width, 0) - 1;
    g.bar_top = y + BAR_TOP;
    g.bar_bottom = y + BAR_TOP + BAR_HEIGHT - 1;
    return g;
}

void draw_notice_box_overlay(int32_t x, int32_t y, int32_t) {
    if (hidden_by_outcome(OVERLAY_NOTICE_BOX)) return;
    int32_t done = 0, whole = 0;
    // The result is not tested: without a countdown both numbers are 0 and the box is drawn with
    // an empty bar.
    notice_box_progress(done, whole);
    draw_scenario_box(notice_box_left(x), y, get_text(81, 25), done, whole);
}

void draw_time_limit_overlay(int32_t x, int32_t y, int32_t) {
    if (hidden_by_outcome(OVERLAY_TIME_LIMIT)) return;
    int32_t elapsed = 0, limit = 0;
    if (!time_limit_progress(elapsed, limit)) return;
    // Beside the notice box when that is up.
    if (overlay_visible(OVERLAY_NOTICE_BOX)) {
        const char* notice = get_text(81, 25);
        const ScenarioBoxGeometry n =
            scenario_box_geometry(notice_box_left(x), y, g_text_system.text_width(notice, FONT));
        // The right edge is still part of the notice box, hence the 1 before the gap.
        x = n.right + 1 + BOX_GAP;
    }
    draw_scenario_box(x, y, get_text(81, 17), elapsed, limit);
}

}  // namespace vk
