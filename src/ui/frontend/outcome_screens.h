// The victory (29) and defeat (30) screens at the end of a mission or a
// game. A single-player victory shows the score of the won mission; a
// networked game shows on both screens the results table of every player
// with the award stars. A click leaves for what comes next:
// - a won military mission moves the campaign on to the next mission and
//   plays its story (the closing scene, the campaign map, then the next
//   mission's opening and briefing); a won economic mission goes to the next
//   mission's briefing, or to the campaign's list after the last one;
// - a won custom map goes back to the custom map list;
// - a networked game leaves the session as the game menu's leave does;
// - a lost game of one player (a campaign mission, a custom map) and
//   anything else goes to the main menu, from where the lists are reached.
#pragma once

#include <cstdint>

namespace vk {

// Where the click on the victory (won) or the defeat screen leads in the
// current game mode and mission (no side effect).
int32_t outcome_next_screen(bool won);
// The click: stops the speech streams and goes on (see above).
void outcome_leave(bool won);

// --- the score of a single-player victory ---

// One line of the score box, positions relative to the game origin: the
// label ends at x 438 (or `label_end`), the points start at x 448 (or
// `label_end` + 10). Up to two pieces are drawn right to left before the
// label, each a number or a text (group, item), `gap` pixels before the
// piece after it.
struct ScorePiece {
    int32_t kind = 0;  // 0 none, 1 a number, 2 a text (group, item)
    int32_t value = 0;
    int32_t group = 0, item = 0;
    int32_t gap = 0;
};
struct ScoreRow {
    int32_t y = 0;
    int32_t font = 18;
    int32_t label_group = 12, label_item = 0;  // group 0: the literal "% ="
    int32_t label_end = 438;
    int32_t has_points = 1;
    int32_t points = 0;
    ScorePiece before[2];  // [0] next to the label, [1] left of it
};
constexpr int32_t SCORE_ROWS = 16;
struct ScoreLayout {
    // The boxes (width 0: none), the title lines and the rows.
    int32_t box_x = 0, box_y = 0, box_width = 0, box_height = 0;
    int32_t second_box_x = 0, second_box_y = 0, second_box_width = 0, second_box_height = 0;
    int32_t title_count = 0;
    int32_t title_item[2] = {};
    int32_t title_y[2] = {};
    int32_t map_name_y = -1;  // the map's name in the second box, -1 none
    int32_t row_count = 0;
    ScoreRow rows[SCORE_ROWS];
};
// The score box of the won mission from the scenario's score fields.
void victory_score_layout(ScoreLayout& out);

// The best score of mission 38 before its last win in this run.
extern int32_t previous_best_score;

// --- the results table of a networked game ---

constexpr int32_t RESULT_COLUMNS = 9;  // kills, buildings damaged, food, gold, population, wood, stone, iron, pitch
struct ResultsTable {
    int32_t kills[9] = {}, losses[9] = {};
    int32_t result_order[8] = {};                  // slots, latest alive first
    int32_t column_order[RESULT_COLUMNS][8] = {};  // slots, highest first
    int32_t hold_order[8] = {};                    // slots, lowest countdown first
    int32_t points[9] = {};
    int32_t stars[9] = {};
};
void compute_results_table(ResultsTable& t);

struct WidgetList;
extern WidgetList g_outcome_list;
// Registers screens 29 and 30.
void register_outcome_screens();

}  // namespace vk
