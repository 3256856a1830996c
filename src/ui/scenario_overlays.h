// The scenario's two overlays at the top left of the game view: the notice
// box of a running countdown and the time limit, each a line of text on a
// shaded area over a green bar that fills as the time runs out.
#pragma once

#include <cstdint>

namespace vk {

// The shaded area of either box, relative to the overlay's point.
struct ScenarioBoxGeometry {
    int32_t left, top, right, bottom;  // the shaded area, both corners included
    int32_t text_x, text_y;            // where the text starts
    int32_t bar_left, bar_top, bar_right, bar_bottom;
};

// The countdown's progress: the ticks run of the ticks it counts. False
// while no countdown runs.
bool notice_box_progress(int32_t& done, int32_t& whole);
// The deadline's progress in ticks (800 a month): the months from the
// scenario's start to the deadline trigger's date make the whole, the
// months to the current date plus the ticks spent in this month (its
// 200-tick weeks and the place in the week) the elapsed part; the current
// month's ticks are left out while time stands still (time frozen or the
// warning shown). False without a deadline.
bool time_limit_progress(int32_t& elapsed, int32_t& limit);
// The filled width of a bar `width` pixels wide at done / whole (0..width).
int32_t scenario_bar_fill(int32_t width, int32_t done, int32_t whole);
// The box of a text `text_width` pixels wide whose area starts at (x, y).
ScenarioBoxGeometry scenario_box_geometry(int32_t x, int32_t y, int32_t text_width);

// The draw callbacks of the two overlays (value: shown when not 0).
void draw_notice_box_overlay(int32_t x, int32_t y, int32_t value);
void draw_time_limit_overlay(int32_t x, int32_t y, int32_t value);

}  // namespace vk
