// The developer's debug windows: their content in the main popup window,
// and the developer keys' actions that open them and pick what they show.
#pragma once

#include <cstdint>

namespace vk {

// Attaches the content of the lords' statistics, person, siege planner, sector map and tile
// debug windows to their popups.
void register_debug_popups();

// Opens the debug window `id` when no popup is open, closes it when it is
// the one open; another popup stays as it is. Returns the id open after.
int32_t toggle_debug_window(int32_t id);

// The person under the pointer becomes the one the person debug page
// watches; with nobody under the pointer the page goes back to the totals.
void watch_person_under_pointer();

}  // namespace vk
