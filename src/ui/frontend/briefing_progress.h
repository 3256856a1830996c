// The briefing's view of the player's progress. Opened again from the
// running game (the panel's briefing button), the briefing lists the goals
// of the victory trigger that now counts, each amount followed by what the
// player has ("1000 (350)"), a tick beside every goal met, the countdown of
// a timed goal and the months gone on the time bar. The world is held while
// the player reads: no tick runs, and nothing of the game is changed; Start
// goes back to it, Back asks whether to leave the game.
//
// The objective rows, their columns and the bars are drawn here for every
// briefing (before play the figures and ticks simply show nothing done).
#pragma once

#include <cstdint>

namespace vk {

// The event (index into the scenario's events) whose conditions the
// briefing lists: the first victory trigger; opened from the game, the
// walk goes on through the later victory triggers and takes the last one
// dated no later than the current month, stopping at the first dated later.
// -1 when the scenario has no victory trigger.
int32_t briefing_victory_trigger();

// Whether objective slot k has a row (it is on; in custom games the two
// campaign-only goals are left out), and its label (text group 81 item).
bool briefing_objective_listed(int32_t k);
int32_t briefing_objective_label(int32_t k);

// The player's figure for the goal of slot k (population, gold, the lord's
// counter word, ale coverage, the fear factor negated and the fear factor;
// for goods the stock the condition counts). False for a slot without one.
bool briefing_current_figure(int32_t k, int32_t& value);

// What follows an objective's label: the amount, the good's name (0: none)
// and, opened from the game, " (" the player's figure ")" directly after
// the amount (or after the good's name). `shown` is false for a goal that
// is its label alone.
struct ObjectiveFigures {
    bool shown = false;
    char amount[16] = {};
    int32_t good = 0;
    char progress[24] = {};
};
ObjectiveFigures briefing_objective_figures(int32_t k);

// The two columns of the rows: the amounts start at max(200, widest label
// + 35), the ticks at max(300, widest label + 35, amount column + widest
// figures + 5).
struct ObjectiveColumns {
    int32_t amount_x = 0;
    int32_t tick_x = 0;
};
ObjectiveColumns briefing_objective_columns(int32_t widest_label, int32_t widest_figures);

// The rows from y (story-area coordinates, 30 apart) with their figures
// and ticks; returns the y below the last row.
int32_t briefing_draw_objective_rows(int32_t y);

// The length in pixels of a bar's fill: `done` of `full` on 250 pixels
// (0 for an empty or unknown full length; never past the end).
int32_t briefing_bar_fill(int32_t done, int32_t full);
// A bar under the objectives: its label (text 81) at x 30, the 250-pixel
// bar at x = max(301, label width + 40), filled `done` of `full`.
void briefing_draw_bar(int32_t label_item, int32_t y, int32_t done, int32_t full);
// The countdown of a timed goal (slot 39 on and its countdown running):
// the ticks gone and the ticks it started from. False when there is none.
bool briefing_countdown_bar(int32_t& elapsed, int32_t& start);

// Opened from the game: the world is held while the briefing shows, and
// given back (as it was) when the player returns.
void briefing_hold_game();
void briefing_return_to_game();
// Opened from the game, Back asks whether to leave the game (the game
// menu's leave question; a No comes back to the briefing).
void briefing_ask_leave();

}  // namespace vk
