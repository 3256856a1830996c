#include "world/map_markers.h"

#include "buildings/footprints.h"
#include "buildings/game_tick.h"
#include "net/net_session.h"
#include "world/object_draw.h"
#include "world/world_map.h"
#include "world/world_view.h"

namespace vk {

MapMarkerList g_map_markers;

namespace {

// Overlay flags: 1 after the buildings, 4 in the local lord's colour, 8
// lifted to the tile's top height, 0x10 colour 0 instead.
constexpr int32_t FLAGS_LORD_LIFTED = 13;
constexpr int32_t FLAGS_PLAIN_LIFTED = 29;
constexpr int32_t FLAGS_LORD = 5;

struct MarkerSprite {
    int32_t kind;
    int32_t collection;
    int32_t frame;  // for anim_heads: param + 1
    int32_t dx, dy;
    int32_t flags;
};

void add_overlay(int32_t collection, int32_t frame, int32_t dx, int32_t dy, int32_t x, int32_t y, int32_t flags) {
    const int32_t tile = tile_at(x, y);
    if (tile < 0 || collection <= 0) return;
    tile_overlay_add(collection, frame, dx, dy, tile, flags);
}

}  // namespace

MapMarkerList::MapMarkerList() { map_markers_clear(); }

void MapMarkerList::map_markers_clear() {
    for (MapMarker& m : slots) m = MapMarker{};
}

void MapMarkerList::add_map_marker(int32_t x, int32_t y, int32_t kind, int32_t param) {
    if (g_net_session.networked == 0 || kind == 0) return;
    for (MapMarker& m : slots) {
        if (m.kind != 0) continue;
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

void MapMarkerList::draw_map_markers() {
    if (g_net_session.networked == 0) return;
    const ObjectCollections& c = object_collections();
    for (const MapMarker& m : slots) {
        const int32_t k = m.kind;
        if (k == 0) continue;
        switch (k) {
            case BUILD_CODE_FLAG_FIRST: add_overlay(c.anim_flags, 9, 15, 7, m.x, m.y, FLAGS_LORD_LIFTED); break;
            case BUILD_CODE_FLAG_FIRST + 1: add_overlay(c.anim_flags, 41, 15, -2, m.x, m.y, FLAGS_LORD_LIFTED); break;
            case BUILD_CODE_FLAG_FIRST + 2: add_overlay(c.anim_flags, 73, 6, 6, m.x, m.y, FLAGS_LORD_LIFTED); break;
            case BUILD_CODE_FLAG_LAST: add_overlay(c.anim_flags, 105, 6, 7, m.x, m.y, FLAGS_LORD_LIFTED); break;
            case BUILD_CODE_HEADS_ON_STAKES:
                add_overlay(c.anim_heads, m.param + 1, 15, 7, m.x, m.y, FLAGS_PLAIN_LIFTED);
                break;
            case BUILD_CODE_BRAZIER: add_overlay(c.body_brazier, 1, 15, 7, m.x, m.y, FLAGS_PLAIN_LIFTED); break;
            case BUILD_CODE_SIEGE_CATAPULT:
            case BUILD_CODE_SIEGE_TREBUCHET:
            case BUILD_CODE_SIEGE_TOWER:
            case BUILD_CODE_SIEGE_RAM:
            case BUILD_CODE_SIEGE_SHIELD: {
                // The tent stands on a diagonal neighbour, by the view's rotation.
                switch (g_world_map.rotation) {
                    case 2: add_overlay(c.body_tent, 1, 45, -14, m.x - 1, m.y + 1, FLAGS_LORD); break;
                    case 4: add_overlay(c.body_tent, 1, 13, -30, m.x - 1, m.y - 1, FLAGS_LORD); break;
                    case 6: add_overlay(c.body_tent, 1, -19, -12, m.x + 1, m.y - 1, FLAGS_LORD); break;
                    default: add_overlay(c.body_tent, 1, 13, 2, m.x + 1, m.y + 1, FLAGS_LORD); break;
                }
                break;
            }
            case BUILD_CODE_MANGONEL: add_overlay(c.body_mangonel, 1, 0, 0, m.x, m.y, FLAGS_LORD); break;
            case BUILD_CODE_BALLISTA: add_overlay(c.body_ballista, 1, 0, 0, m.x, m.y, FLAGS_LORD); break;
            default:
                placement_preview_marker_once = 1;
                show_placement_preview(m.x, m.y, k, m.param);
                break;
        }
    }
}

void map_markers_clear() { g_map_markers.map_markers_clear(); }
void add_map_marker(int32_t x, int32_t y, int32_t kind, int32_t param) {
    g_map_markers.add_map_marker(x, y, kind, param);
}
void expire_map_markers() { g_map_markers.expire_map_markers(); }
void draw_map_markers() { g_map_markers.draw_map_markers(); }

}  // namespace vk
