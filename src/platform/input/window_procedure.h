// The window procedure: every message of the game's window, turned into
// display, sound and video actions, the raw mouse state, typed characters
// and editing keys for the text fields, and the hot keys
// (platform/input/hot_keys.h); and the modifier keys refreshed once per
// frame.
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

// Whether one of the game views (the game, its information pages, the
// editor's view) is on the screen: the interface's answer, registered at
// start-up. With none registered, no game view is on the screen.
using GameViewQuery = int32_t (*)();
void set_game_view_query(GameViewQuery query);

void window_procedure(const WindowMessage& message);
void refresh_key_state();

}  // namespace vk
