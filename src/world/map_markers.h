// Map markers.
//
// In a networked game a placement runs only when its command's tick comes,
// some ticks after the click. The map pointer records each placement it
// sends here, and every frame the list is drawn over the map (as tile
// overlays, in depth order: draw_map_markers in world/world_view.h) until
// the command has run on every machine. Outside networked games the list
// stays empty.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t MAP_MARKER_SLOTS = 20;
constexpr int32_t MAP_MARKER_EXTRA_TICKS = 5;  // a marker outlives its command's latency by this

struct MapMarker {
    int32_t x;
    int32_t y;
    int32_t kind;    // the build code placed; 0 = free slot
    int32_t param;   // the placement's variant or count
    int32_t expiry;  // game tick at which the marker goes
};

class MapMarkerList {
public:
    MapMarkerList();  // map_markers_init: an empty list

    MapMarker slots[MAP_MARKER_SLOTS];

    void map_markers_clear();
    // Networked games only: the first free slot takes the marker, expiring at
    // the current tick + the command latency + 5. A full list keeps nothing.
    void add_map_marker(int32_t x, int32_t y, int32_t kind, int32_t param);
    // Networked games only: frees every marker whose expiry has come.
    void expire_map_markers();
    int32_t used_count() const;
};

extern MapMarkerList g_map_markers;

void map_markers_clear();
void add_map_marker(int32_t x, int32_t y, int32_t kind, int32_t param);
void expire_map_markers();

}  // namespace vk
