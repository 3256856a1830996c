#include "world/minimap_marks.h"

#include "platform/host_interface.h"
#include "world/ambient_effects.h"

namespace vk {

MinimapMarks g_minimap_marks;

void MinimapMarks::request_redraw(int32_t flag) {
    redraw_progress = 0;
    redraw_pending = flag;
    // The changes that ask for a redraw come from the synchronised
    // simulation; the emitter list follows them at the next tick.
    if (flag != 0) request_ambient_emitter_collect();
}

void MinimapMarks::add_alert(int32_t x, int32_t y) {
    if (alert_count < 0 || alert_count >= MINIMAP_ALERT_SLOTS) return;
    alert_x[alert_count] = x;
    alert_y[alert_count] = y;
    // A run with no display (the headless runner) has no clock: its alerts
    // are never drawn.
    alert_time[alert_count] = host() != nullptr ? static_cast<int32_t>(host()->millis()) : 0;
    ++alert_count;
}

void MinimapMarks::remove_alert(int32_t index) {
    for (int32_t k = index; k + 1 < alert_count; ++k) {
        alert_x[k] = alert_x[k + 1];
        alert_y[k] = alert_y[k + 1];
        alert_time[k] = alert_time[k + 1];
    }
    --alert_count;
}

void MinimapMarks::expire_alerts() {
    if (alert_count <= 0 || host() == nullptr) return;
    const uint32_t now = host()->millis();
    for (int32_t k = 0; k < alert_count && k < MINIMAP_ALERT_SLOTS; ++k)
        if (static_cast<int32_t>(now - static_cast<uint32_t>(alert_time[k])) > MINIMAP_ALERT_MS) {
            remove_alert(k);
            return;
        }
}

void minimap_request_redraw(int32_t flag) { g_minimap_marks.request_redraw(flag); }
void minimap_request_rebuild() { g_minimap_marks.rebuild_all = 1; }
void minimap_add_alert(int32_t x, int32_t y) { g_minimap_marks.add_alert(x, y); }
void minimap_expire_alerts() { g_minimap_marks.expire_alerts(); }

}  // namespace vk
