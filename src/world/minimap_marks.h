// What the simulation marks for the minimap: a redraw of its images after a
// map change, a rebuild of them whole after a new map or a load, and the
// timed map alerts behind the panel's alert button. The minimap
// (world/minimap.h) reads the marks when it renders and clears them; the
// images themselves are built by the drawing.
//
// Presentation only: nothing synchronised reads the marks. The alerts run
// on the millisecond clock.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t MINIMAP_ALERT_SLOTS = 20;
constexpr int32_t MINIMAP_ALERT_MS = 20000;  // an alert older than this expires

struct MinimapMarks {
    // A progressive redraw of the images: the flag of its request (1 or 2)
    // while it runs, and how far it got in percent. Every render redraws a
    // tenth of the rows and clears the flag after the last tenth.
    int32_t redraw_pending = 0;
    int32_t redraw_progress = 0;
    // Both images are rebuilt whole at the next render.
    int32_t rebuild_all = 0;
    // The alerts, oldest first: map tile and the millisecond time of each.
    int32_t alert_x[MINIMAP_ALERT_SLOTS] = {};
    int32_t alert_y[MINIMAP_ALERT_SLOTS] = {};
    int32_t alert_time[MINIMAP_ALERT_SLOTS] = {};
    int32_t alert_count = 0;

    // Starts a progressive redraw (flag 0 stops one) and, for a change,
    // asks the next tick to rebuild the ambient emitters.
    void request_redraw(int32_t flag);
    // Keeps an alert at (x, y) stamped with the millisecond clock; a full
    // list keeps nothing.
    void add_alert(int32_t x, int32_t y);
    // Drops the oldest alert older than 20,000 ms (one per call).
    void expire_alerts();
    void remove_alert(int32_t index);
};

extern MinimapMarks g_minimap_marks;

// The marks of the global minimap under their usual names.
void minimap_request_redraw(int32_t flag);
// A new map or a load: the next render rebuilds the images whole.
void minimap_request_rebuild();
void minimap_add_alert(int32_t x, int32_t y);
// Drops the oldest alert older than 20,000 ms (one per tick).
void minimap_expire_alerts();

}  // namespace vk
