// The network statistics page (a debug window of the networked game: the
// packets, the ticks, the sync check's figures), the splinter box (the
// first persons' sums of two players side by side) and the box shown while
// a resynchronisation runs, with its progress.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t NET_STATS_ROWS = 13;
constexpr int32_t NET_STATS_ROW_BYTES = 160;

// One row of the statistics page: its text, font and colour (0x00BBGGRR).
struct NetStatsRow {
    char text[NET_STATS_ROW_BYTES];
    int32_t font;
    int32_t colour;
};

// The page's rows as they stand now; returns how many.
int32_t network_statistics_rows(NetStatsRow* rows, int32_t capacity);

// The resynchronisation's progress for its box: 0 to 1,000.
int32_t resync_progress_permille();

// The box's line about the time, at `now` on the repair's clock: with
// autosave off (the settings' minutes 0) text 53 of group 76; otherwise,
// while the repair's end lies ahead (the moment its wait ends the game: 60 s
// after the step's wait began, while nobody has answered), texts 54 and 55,
// the minutes left (at least 1) and text 56; after it text 54 alone.
void resync_time_line(char* out, size_t size, uint32_t now);

// Overlay 19's drawing: the resynchronisation box.
void draw_resync_box(int32_t x, int32_t y, int32_t value);
// The box's input, at its screen position, before the screen's: true while
// the pointer is on the host's End button; a press there is the button's (to
// its release) and ends the game.
bool resync_box_input(int32_t x, int32_t y, int32_t value);

// Attaches the statistics page and the splinter box to their popups.
void register_network_statistics_popups();

}  // namespace vk
