// The person debug page: a developer window that prints the fields of the
// watched person (`ChimpManager.watched_chimp`), or the person system's
// totals while nobody is watched. The interface shows it in the person
// debug popup; a developer key picks the person under the pointer.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t PERSON_DEBUG_FONT = 19;                // the interface's small font
constexpr int32_t PERSON_DEBUG_LABEL_COLOUR = 0xffffff;  // labels in white
constexpr int32_t PERSON_DEBUG_VALUE_COLOUR = 0x80ff;    // values right after their label
constexpr int32_t PERSON_DEBUG_COLUMNS = 5;
constexpr int32_t PERSON_DEBUG_ROWS = 8;
constexpr int32_t PERSON_DEBUG_COLUMN_X[PERSON_DEBUG_COLUMNS] = {2, 32, 62, 92, 122};
constexpr int32_t PERSON_DEBUG_ROW_Y = 14;  // rows at y + 14 k
constexpr int32_t PERSON_DEBUG_ITEMS = 40;

// One label of the page and the value drawn after it (none for a label
// that stands alone).
struct PersonDebugItem {
    int32_t column = 0;  // 0..4
    int32_t row = 0;     // 0..7
    const char* label = nullptr;
    int32_t value = 0;
    bool has_value = false;
};

struct PersonDebugPage {
    int32_t watched = 0;  // the slot shown, 0 for the totals
    int32_t count = 0;
    PersonDebugItem items[PERSON_DEBUG_ITEMS];
};

// The page as it stands now. A watched slot outside 1..1499 counts as
// nobody watched.
PersonDebugPage person_debug_page();

// Where an item's label is drawn for a page with its corner at (x, y).
struct PersonDebugPlace {
    int32_t x = 0, y = 0;
};
PersonDebugPlace person_debug_place(const PersonDebugItem& item, int32_t x, int32_t y);

// Draws the page with its corner at (x, y).
void draw_chimp_debug(int32_t x, int32_t y);

}  // namespace vk
