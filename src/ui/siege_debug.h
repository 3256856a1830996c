// The siege planner's debug page: a developer window that shows the
// planner's view of the defended castle (its zones and regions, the point
// lists of the last castle scan, the archer, support and tent point tables),
// the computer's troops by group type and the troop points of every player.
// It only reads the planner's state.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t SIEGE_DEBUG_FONT = 18;
constexpr int32_t SIEGE_DEBUG_LABEL_COLOUR = 0xffffff;  // labels in white
constexpr int32_t SIEGE_DEBUG_VALUE_COLOUR = 0x80ff;    // numbers right after their label
constexpr int32_t SIEGE_DEBUG_FIGURES = 11;             // the two-column block at the top
constexpr int32_t SIEGE_DEBUG_FIGURE_ROWS = 6;          // figures 0..5 left, 6..10 right
constexpr int32_t SIEGE_DEBUG_FIGURE_ROW_Y = 12;
constexpr int32_t SIEGE_DEBUG_RIGHT_COLUMN_X = 200;
constexpr int32_t SIEGE_DEBUG_LINES = 10;  // then one line each
constexpr int32_t SIEGE_DEBUG_LINE_Y = 16;
constexpr int32_t SIEGE_DEBUG_LINE_VALUES = 10;
constexpr int32_t SIEGE_DEBUG_TEXT_BYTES = 160;

// One figure of the top block: its label and its value as drawn.
struct SiegeDebugFigure {
    const char* label = nullptr;
    char value[24] = {};
};

// One line below: a printf-style format whose every number is a %d, and
// the numbers in order.
struct SiegeDebugLine {
    const char* format = nullptr;
    int32_t values[SIEGE_DEBUG_LINE_VALUES] = {};
    int32_t count = 0;
};

struct SiegeDebugPage {
    SiegeDebugFigure figures[SIEGE_DEBUG_FIGURES];
    SiegeDebugLine lines[SIEGE_DEBUG_LINES];
};

// The page as the planner's state stands now.
SiegeDebugPage siege_debug_page();

// A line's text with its numbers filled in (at most bytes - 1 characters).
void siege_debug_line_text(const SiegeDebugLine& line, char* out, int32_t bytes);

// Draws the page with its corner at (x, y): labels white, numbers in the
// value colour.
void draw_siege_ai_debug(int32_t x, int32_t y);

}  // namespace vk
