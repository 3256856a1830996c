#include "military/group_marks_draw.h"

#include "buildings/structures.h"
#include "military/group_move.h"
#include "military/tribe_table.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/ranged_targeting.h"
#include "people/troops/foot_troops.h"
#include "world/pitch_ditches.h"
#include "world/screen_order.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <algorithm>

namespace vk {

namespace {

// The waypoint marks: collection 172, frames 97..106 running along the
// route; lifted to the tile's top, after the buildings.
constexpr int32_t WAYPOINT_COLLECTION = 172;
constexpr int32_t WAYPOINT_FIRST_FRAME = 97;
constexpr int32_t WAYPOINT_FRAMES = 10;
constexpr int32_t OVERLAY_LIFTED = 0x100021;
// The moat target's marker.
constexpr int32_t MARKER_COLLECTION = 107;
constexpr int32_t MOAT_MARKER_FRAME = 78;
// A person target is ringed by the person drawing's order mark.
constexpr int16_t PERSON_RING_MARK = 1;
// The ring's size around a place fired at.
constexpr int32_t AIM_RING_SIZE = 3;
// Each member's selection marker, of the pointer's collection: a ring at
// his feet that pulses with the marker animation (frames 82..89, eight steps
// out and in), and for a siege engine its highlighted frame, 106 less the
// engine's highlight value (the group marker value its last order left,
// 0..8: frames 98..106). Drawn whole (no mask frame), after the buildings,
// at the standing top of the tile (a soldier on a wall top gets it there).
constexpr int32_t SELECTION_COLLECTION = 107;
constexpr int32_t RING_FIRST_FRAME = 82;
constexpr int32_t RING_FRAMES = 8;
constexpr int32_t ENGINE_FRAME = 106;
constexpr int32_t ENGINE_HIGHLIGHT_MAX = 8;
constexpr int32_t OVERLAY_AT_TOP = 0x9;

void mark_tile(int32_t collection, int32_t frame, int32_t x, int32_t y) {
    if (!tile_exists(x, y)) return;
    tile_overlay_add(collection, frame, 0, -2, tile_at(x, y), OVERLAY_LIFTED);
}

// A ring around a building's footprint.
void mark_building(int32_t building) {
    const Structure* b = g_structure_table.used(building);
    if (b == nullptr) return;
    draw_waypoint_ring(b->tile_x + b->footprint_size / 2, b->tile_y + b->footprint_size / 2, b->footprint_size + 2);
}

void mark_target(const Chimp& c) {
    switch (c.target_type) {
        case TARGET_PERSON: {
            Chimp* p = chimp_at(c.order_target != 0 ? c.order_target : c.shot_target);
            if (p != nullptr && p->status == CHIMP_ACTIVE) p->order_mark = PERSON_RING_MARK;
            return;
        }
        case TARGET_TILE:
        case TARGET_COW_TILE:
        case TARGET_WALL_TILE: draw_waypoint_ring(c.target_x, c.target_y, AIM_RING_SIZE); return;
        case ORDER_DIG_MOAT:
        case ORDER_FILL_MOAT: mark_tile(MARKER_COLLECTION, MOAT_MARKER_FRAME, c.target_x, c.target_y); return;
        case TARGET_BUILDING: mark_building(c.target_building); return;
        case TARGET_PITCH_DITCH: draw_waypoint_ring(c.target_x, c.target_y, 1); return;
        default:
            if (c.task != 0) mark_building(c.target_building);
            return;
    }
}

}  // namespace

void draw_selected_group(int32_t group) {
    if (group <= 0 || group >= TRIBE_SLOTS) return;
    const Tribe& t = g_tribe_table.records[group];
    if (t.state != TRIBE_ACTIVE) return;
    // The patrol's waypoints, their marks running along the route; a
    // one-pass route skips its starting point.
    if (t.move_mode != 0) {
        const int32_t anim = pointer_marker_frame();
        const int32_t count = t.waypoint_count < TRIBE_WAYPOINTS ? t.waypoint_count : TRIBE_WAYPOINTS;
        for (int32_t n = t.move_mode == -1 ? 1 : 0; n < count; ++n) {
            const int32_t x = t.waypoints[n][0], y = t.waypoints[n][1];
            const int32_t frame = (x + y + anim + n) % WAYPOINT_FRAMES + WAYPOINT_FIRST_FRAME;
            mark_tile(WAYPOINT_COLLECTION, frame, x, y);
        }
    }
    const int32_t lord = g_net_session.local_slot;
    for_each_group_member(t, [&](int32_t s) {
        const Chimp* c = chimp_at(s);
        if (!group_member_living(c) || c->player != lord) return;
        mark_target(*c);
    });
    // The members' own markers come last: the frame's overlay list is
    // shared, and the targets and the patrol keep their room first.
    for_each_group_member(t, [&](int32_t s) {
        const Chimp* c = chimp_at(s);
        if (!group_member_living(c) || c->player != lord) return;
        if (tile_exists(c->tile_x, c->tile_y))
            tile_overlay_add(SELECTION_COLLECTION, selection_marker_frame(*c), 0, -2, tile_at(c->tile_x, c->tile_y),
                             OVERLAY_AT_TOP);
    });
}

int32_t selection_marker_frame(const Chimp& c) {
    if (chimp_is_engine_type(c.type))
        return ENGINE_FRAME - std::clamp<int32_t>(c.group_marker_kind, 0, ENGINE_HIGHLIGHT_MAX);
    return RING_FIRST_FRAME + (pointer_marker_frame() - 1) % RING_FRAMES;
}

}  // namespace vk
