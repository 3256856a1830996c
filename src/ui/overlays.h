// Timed screen overlays.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t OVERLAY_STATUS_COUNT = 1;   // the date of the game view
constexpr int32_t OVERLAY_LINK_MODE = 2;
constexpr int32_t OVERLAY_INFO_TEXT = 4;
constexpr int32_t OVERLAY_INFO_TEXT_HIGH = 5;
constexpr int32_t OVERLAY_STATUS_ICONS = 12;  // the start-goods column
constexpr int32_t OVERLAY_MP_RESULT = 16;
constexpr int32_t OVERLAY_MP_NOTICE = 17;
constexpr int32_t OVERLAY_MP_WAITING = 19;
constexpr int32_t OVERLAY_WARNING = 20;       // the calendar stops while it shows
constexpr int32_t OVERLAY_MP_OWNER = 21;
constexpr int32_t OVERLAY_MP_PLAYERS = 25;
constexpr int32_t OVERLAY_NOTICE_BOX = 26;
constexpr int32_t OVERLAY_TIME_LIMIT = 27;
constexpr int32_t OVERLAY_LAG_NOTICE = 28;
constexpr int32_t OVERLAY_MP_LATENCY = 22;
constexpr int32_t OVERLAY_SELECTION_LOCK = 23;
constexpr int32_t OVERLAY_GAME_SPEED = 24;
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
