// The hint line: the one-line (sometimes wrapped) message area of the
// interface. It shows what the widget under the pointer does, what a
// building costs beside the lord's stock, why a placement was refused, and
// the front end's menu descriptions. One message at a time: a message of
// lower priority does not replace one of higher priority while it shows.
#pragma once

#include <cstdint>

namespace vk {

// Message kinds.
enum HintKind : int32_t {
    HINT_NONE = 0,
    HINT_TEXT = 1,        // the text; refusals (group 77) word-wrapped
    HINT_BUILD_COST = 2,  // the build code's costs and the lord's stocks
    HINT_TICKER = 3,      // index 1 the crowding ticker, 4 the popularity trend
    HINT_STONE = 4,       // the text and the lord's stone
    HINT_PLAIN = 5,
    HINT_RECRUIT = 6,  // recruit and feature hints
    HINT_WRAPPED = 7,  // wrapped in the widget's width; dropped under a popup
    HINT_REPAIR = 8,   // the repair cost of the building on the page
    HINT_WOOD = 9,
    HINT_UNIT_ROW = 10,    // the troop class of a unit-command row
    HINT_FIXED_GOLD = 11,  // a fixed gold amount by key
};

constexpr int32_t HINT_PRIORITY_TOOLTIP = 50;
constexpr int32_t HINT_PRIORITY_REFUSAL = 100;
constexpr int32_t HINT_REFUSAL_MS = 6000;
// A time-out of -1: the message lasts only while it is set every frame.
constexpr int32_t HINT_EVERY_FRAME = -1;

struct HintLine {
    int32_t kind = HINT_NONE;
    int32_t text_group = 0;
    int32_t text_index = 0;
    int32_t key = 0;
    int32_t priority = 0;
    int32_t timeout = 0;  // ms; 0 and -1: a per-frame message
    uint32_t start_time = 0;
    int32_t redraw_countdown = 0;
    int32_t scroll = 0;         // ms, more negative with time (the ticker)
    int32_t alt_index_a = 202;  // substitutes of (8, 202) and (8, 291) kept by the unit page
    int32_t alt_index_b = 291;
    uint32_t last_age_time = 0;
};

extern HintLine g_hint_line;

// Sets the message (kind 0 clears it). Group -1 looks the text up in the
// tooltip table by its key. A time-out of -1 keeps the message for the
// current frame only.
void hint_line_set(int32_t kind, int32_t group, int32_t index, int32_t key, int32_t priority, int32_t timeout_ms);
// Whether a recruit or feature hint (kind 6) of the key shows: keys 0 to 9
// (troop kinds) need the start feature word of the kind, keys from 10 the
// word key - 10.
bool hint_feature_on(int32_t key);
// The gold a recruit hint (kind 6, keys 0 to 9) names for the troop kind.
int32_t recruit_hint_cost(int32_t key);
// The crowding ticker (kind 3, index 1): the text index for the lord's
// crowding in percent, and the crowding's effect on popularity shown after it.
int32_t crowding_ticker_text(int32_t crowding);
int32_t crowding_popularity(int32_t crowding);
// The group-8 text of a selection category of the unit page (0 for none),
// and the text the unit-row hint shows for a slot of the page's category
// row (the kind that slot shows; 0 when the slot shows none).
int32_t unit_category_text(int32_t category);
int32_t unit_row_hint_text(int32_t slot);
// After the frame's pick of the map: the name of the map object under the
// mouse (the building code the picking found where no building stands).
void hint_map_object_under_pointer();
// The per-frame widget callback: ages the message.
void hint_line_age(int32_t user_id = 0);
// The widget draw callback, and the drawing at the current widget's place.
void hint_line_widget_draw(int32_t user_id);
void hint_line_draw(int32_t user_id);

// The rows and columns (screen positions, right and bottom exclusive) the
// hint line's words took when it was last drawn, for what is drawn after it
// in the same frame over the same part of the screen: the speaker's words
// keep above them. Not shown when the last drawing had no message.
struct HintLineBand {
    bool shown = false;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
extern HintLineBand g_hint_line_band;
// The bottom row (exclusive) for a block of words of the given height whose
// columns run from left to right and whose bottom would be at `bottom`:
// lifted to stand two rows above the hint line's words where the two would
// share rows and columns, else where it was.
int32_t bottom_clear_of_hint(int32_t left, int32_t right, int32_t bottom, int32_t height, const HintLineBand& band);

}  // namespace vk
