#include "ui/overlays.h"

#include "platform/host_interface.h"

namespace vk {

ScreenOverlay g_screen_overlays[OVERLAY_SLOTS];

namespace {

ScreenOverlay* slot(int32_t id) { return id >= 0 && id < OVERLAY_SLOTS ? &g_screen_overlays[id] : nullptr; }

}  // namespace

// The overlays' drawing and expiry arrive with their own work; until then an
// overlay is a value that its callers set and read.
bool overlay_visible(int32_t id) {
    const ScreenOverlay* o = slot(id);
    return o != nullptr && o->value != 0;
}

void show_overlay(int32_t id, int32_t value) { show_overlay_for(id, value, 0); }

void show_overlay_for(int32_t id, int32_t value, int32_t milliseconds) {
    ScreenOverlay* o = slot(id);
    if (o == nullptr) return;
    o->value = value;
    o->display_ms = milliseconds;
    o->start_time = host() ? host()->millis() : 0;
}

void toggle_overlay(int32_t id, int32_t value) {
    ScreenOverlay* o = slot(id);
    if (o == nullptr) return;
    if (o->value != 0) o->value = 0;
    else show_overlay(id, value);
}

}  // namespace vk
