// The window procedure: every message of the game's window, and the
// modifier-key state refreshed once per frame.
#pragma once

#include "platform/host_interface.h"

#include <cstdint>

namespace vk {

struct KeyState {
    int32_t key_pressed = 0;
    int32_t ctrl = 0;
    int32_t shift = 0;
    int32_t alt = 0;
    int32_t down_latch = 0;
    int32_t v_latch = 0;
};

extern KeyState g_key_state;

void window_procedure(const WindowMessage& message);
void refresh_key_state();

}  // namespace vk
