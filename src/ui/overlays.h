// Timed screen overlays: small drawings laid over the game views (status
// counters, warnings, the frame rate, the game speed, the multiplayer
// notices). Each is registered under an id with a position in the 800 x 600
// layout, an anchor and a draw callback; it shows while its value is not 0.
#pragma once

#include "ui/overlay_ids.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vk {

constexpr int32_t OVERLAY_SLOTS = 64;

// Anchor bits: y from the top or the bottom (else centred), x from the left
// or the right (else centred).
constexpr int32_t ANCHOR_TOP = 1;
constexpr int32_t ANCHOR_BOTTOM = 2;
constexpr int32_t ANCHOR_LEFT = 4;
constexpr int32_t ANCHOR_RIGHT = 8;
constexpr int32_t ANCHOR_CENTRED = 0;

using OverlayDrawFn = void (*)(int32_t x, int32_t y, int32_t value);
// An overlay's own controls (x, y: its screen position): true while the
// pointer is on one; a press there is the overlay's.
using OverlayInputFn = bool (*)(int32_t x, int32_t y, int32_t value);

// The registered part of an overlay (constant for the run).
struct OverlayDef {
    int32_t id;
    int32_t x, y;
    int32_t anchor;
    int32_t start_value;
    OverlayDrawFn draw;
    OverlayInputFn input = nullptr;
};

// The state of an overlay, by id.
struct ScreenOverlay {
    int32_t value = 0;        // 0 hidden
    int32_t display_ms = -1;  // -1: until hidden; else ms after start_time
    uint32_t start_time = 0;
};

extern ScreenOverlay g_screen_overlays[OVERLAY_SLOTS];
// Cleared whenever show_overlay changes a value; set when the warning's sound played.
extern int32_t warning_sound_armed;

// The registered overlays in registration order (drawn newest first).
const OverlayDef* overlay_defs(int32_t& count);
const OverlayDef* find_overlay(int32_t id);
// The values every overlay has at start-up.
void reset_overlays();

// True while the overlay exists with a non-zero value.
bool overlay_visible(int32_t id);
void show_overlay(int32_t id, int32_t value);
void show_overlay_for(int32_t id, int32_t value, int32_t milliseconds);
// Shows the overlay with the value, or hides it when it is shown.
void toggle_overlay(int32_t id, int32_t value);

// The screen position of an overlay's layout position by its anchor, for
// the current screen and panel.
void overlay_screen_position(const OverlayDef& def, int32_t& x, int32_t& y);
// Draws every shown overlay (the main loop, on the game views, after the world).
void draw_overlays();
// The shown overlays' controls take their clicks (the main loop, on the game
// views, after the popups' input and before the screen's): a press on one
// is that overlay's to its release, so the map never sees it. True while
// the pointer is on such a control.
bool overlays_input();

// The warning's lines: the words of `text` filled greedily into lines at
// most `width` wide by `measure` (a word wider than that stands alone).
std::vector<std::string> wrap_warning_lines(const char* text, int32_t width,
                                            const std::function<int32_t(const std::string&)>& measure);

// The frame statistics (kept current by the arrow-key scrolling, which
// calls with -1000 while the overlay is hidden).
void draw_frame_rate(int32_t x, int32_t y, int32_t value);
struct FrameStatistics {
    int32_t durations[100] = {};
    int32_t ticks[100] = {};
    int32_t next = 0;
    int32_t frame_ms = 0;
    int32_t frames_per_second = 0;
    int32_t ticks_per_second = 0;
    int32_t latest = 0;
};
extern FrameStatistics g_frame_statistics;
// Adds one frame (its duration in ms and the ticks it ran) and recomputes the averages.
void note_frame_statistics(int32_t duration_ms, int32_t ticks);

}  // namespace vk
