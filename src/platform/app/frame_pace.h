// When the main loop runs its next frame.
//
// While anything moves (a message came, the world advanced, the view
// scrolled, the screen changed, or its picture changes from frame to frame
// as a fade or a story does) frames come at the display's pace. Once
// nothing has moved for IDLE_AFTER_MS the screen is idle: a frame comes
// only every IDLE_FRAME_MS, for what changes with time alone at its own
// slower pace (a menu button's idle animation, a tooltip's delay, the water
// of a paused world), or as soon as a message arrives. An idle frame that
// changed the picture is followed by one at the display's pace: when that
// one changes it too, and the next, an animation runs and the display's
// pace is back. Between frames the loop sleeps in the host's message wait.
//
// The logic ticks are not paced here: each frame still owes the ticks of the
// time since the previous frame's start (`ticks_to_run`), waits included, so
// the game runs the same ticks per second at any frame rate.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t DEFAULT_REFRESH_RATE = 60;  // frames per second when the display does not tell
constexpr uint32_t IDLE_AFTER_MS = 500;       // still for this long: the screen is idle
constexpr uint32_t IDLE_FRAME_MS = 100;       // the period of an idle screen's frames
constexpr uint32_t NET_POLL_MS = 2;           // a networked game's packets are read this often while it waits
constexpr int32_t ANIMATION_FRAMES = 3;       // frames in a row with a new picture: an animation runs

struct FramePace {
    uint32_t frame_ms = 1000 / DEFAULT_REFRESH_RATE;  // the display's frame period
    uint32_t last_frame_start = 0;                    // the clock at the start of the last frame
    uint32_t last_activity = 0;                       // the clock when something last moved
    bool started = false;                             // a frame has run since the pacing began
    int32_t changed_run = 0;                          // frames in a row that changed the picture

    // The display's refresh rate (frames per second; 0 or less: unknown).
    void set_refresh_rate(int32_t rate);
    // Starts over: the next frame runs at once, at the display's pace.
    void reset();
    // Something moved now (a message, an animation): the display's pace
    // for at least IDLE_AFTER_MS.
    void note_activity(uint32_t now);
    void frame_started(uint32_t now);
    // The frame started at `start` is done: whether it moved anything and
    // whether it changed the screen's picture.
    void frame_done(uint32_t start, bool moved, bool picture_changed);
    bool idle(uint32_t now) const;
    // Milliseconds from now until the next frame is due; 0: at once.
    uint32_t wait_ms(uint32_t now) const;
};

extern FramePace g_frame_pace;

}  // namespace vk
