// The window procedure: every message of the game's window, turned into
// display, sound and video actions, the raw mouse state, typed characters
// and editing keys for the text fields, and the hot keys; and the modifier
// keys refreshed once per frame.
#pragma once

#include "platform/host_interface.h"

#include <cstdint>

namespace vk {

struct KeyState {
    int32_t key_pressed = 0;
    int32_t ctrl = 0;
    int32_t shift = 0;
    int32_t alt = 0;
    int32_t down_latch = 0;  // Ctrl+Down started the height-view change
    int32_t v_latch = 0;     // V started the height-view change
};

extern KeyState g_key_state;

// Developer switch: Alt+Shift+A outside the game views turns it on; it
// enables the developer hot keys.
extern int32_t developer_keys;
// The signpost tour's current entry (S key).
extern int32_t signpost_tour_index;

void window_procedure(const WindowMessage& message);
void refresh_key_state();

// The key tables, for the window procedure: plain keys, keys with Alt, and
// the Esc back-navigation.
void hot_key_down(int32_t key, bool fresh);
void alt_key_down(int32_t key);
void escape_key();

}  // namespace vk
