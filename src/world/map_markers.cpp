/*
 * Keeps the markers in a fixed array where kind 0 means a free slot. Adding takes the first free
 * slot, and expiry resets kind alone, so a freed slot's other fields stay stale. The free
 * functions forward to g_map_markers.
 */
#include "world/map_markers.h"

#include "buildings/game_tick.h"
#include "net/net_session.h"

namespace vk {

MapMarkerList g_map_markers;

MapMarkerList::MapMarkerList() { map_markers_clear(); }

void MapMarkerList::map_markers_clear() {
    for (MapMarker& m : slots) m = MapMarker{};
}

void MapMarkerList::add_map_marker(int32_t x, int32_t y, int32_t kind, int32_t param) {
    if (g_net_session.networked == 0 || kind == 0) return;
    for (MapMarker& m : slots) {
        if (m.kind != 0) continue;
        // With tick_counter 100 and chore_latency 8 the expiry is 113, and expire_map_markers
        // frees the slot at tick 113 itself.
        m = MapMarker{x, y, kind, param, tick_counter + g_net_session.chore_latency + MAP_MARKER_EXTRA_TICKS};
        return;
    }
}

void MapMarkerList::expire_map_markers() {
    if (g_net_session.networked == 0) return;
    for (MapMarker& m : slots)
        if (m.kind != 0 && m.expiry <= tick_counter) m.kind = 0;
}

int32_t MapMarkerList::used_count() const {
    int32_t n = 0;
    for (const MapMarker& m : slots) n += m.kind != 0 ? 1 : 0;
    return n;
}

void map_markers_clear() { g_map_markers.map_markers_clear(); }
void add_map_marker(int32_t x, int32_t y, int32_t kind, int32_t param) {
    g_map_markers.add_map_marker(x, y, kind, param);
}
void expire_map_markers() { g_map_markers.expire_map_markers(); }

}  // namespace vk
