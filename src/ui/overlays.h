// Timed screen overlays.
#pragma once

#include "ui/overlay_ids.h"

#include <cstdint>

namespace vk {

constexpr int32_t OVERLAY_SLOTS = 64;

// The overlays' values. Until the overlays are built this holds only what
// the callers set: the value and the display time of each id.
struct ScreenOverlay {
    int32_t value = 0;
    int32_t display_ms = 0;  // 0: until hidden
    uint32_t start_time = 0;
};

extern ScreenOverlay g_screen_overlays[OVERLAY_SLOTS];

// True while the overlay exists with a non-zero value.
bool overlay_visible(int32_t id);
void show_overlay(int32_t id, int32_t value);
void show_overlay_for(int32_t id, int32_t value, int32_t milliseconds);
// Shows the overlay with the value, or hides it when it is shown.
void toggle_overlay(int32_t id, int32_t value);

}  // namespace vk
