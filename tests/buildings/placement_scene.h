// A scene of placed buildings for the golden image and vk-render-map
// --buildings: tile art for the building collections (a diamond per piece,
// a colour per collection), buildings placed through `place_building` with
// their ground pieces, a destroyed one, and the preview of an accepted
// (ghost) and a refused (markers) position.
#pragma once

#include "../world/object_fixture.h"
#include "../world/render_fixture.h"

#include "buildings/footprints.h"
#include "buildings/goods.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "platform/sprites/sprite_store.h"
#include "ui/screens.h"
#include "world/world_map.h"

#include <cstring>
#include <vector>

namespace vk::placement_scene {

// The building piece collections with frames past every first frame the
// types name plus their pieces.
inline constexpr render_fixture::ArtPlan BUILDING_ART[] = {
    {6, 400, false, 200, 190, 120},    // tile_buildings1: grounds
    {7, 1100, false, 190, 120, 80},    // tile_buildings2: houses, stores, farms
    {8, 1800, false, 120, 100, 170},   // tile_workshops
    {49, 450, false, 210, 210, 220},   // tile_churches
    {52, 1400, false, 150, 150, 160},  // tile_castle: keeps, doors, gates, towers
};

// Adds the building pieces to a sprite store that holds the terrain art.
inline bool add_building_art() {
    SpriteStore& s = g_sprite_store;
    for (const render_fixture::ArtPlan& p : BUILDING_ART) {
        const std::vector<uint8_t> bytes = render_fixture::gm1_bytes(p);
        if (!s.load_gm1_bytes(p.collection, bytes.data(), bytes.size(), "building art")) return false;
    }
    return true;
}

// Places the scene's buildings for lord 1 around (cx, cy) (the ground must
// be free and level there) and runs the map passes; then the previews,
// which the next frame draws: a woodcutter's ghost south of the centre
// and a refused granary (water under one cell) east of it.
inline void put_placed_buildings(int32_t cx, int32_t cy) {
    WorldMap& m = g_world_map;
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_net_session.networked = 0;
    g_net_session.local_slot = 1;
    const int32_t held_free = debug_free_build;
    debug_free_build = 1;
    auto place = [&](int32_t code, int32_t x, int32_t y, int32_t variant = PLACEMENT_NO_VARIANT) {
        m.placement_reason = 0;
        place_building(1, x, y, code, footprint_side_of_code(code), variant);
        return m.last_placed;
    };
    place(60, cx - 10, cy - 10);  // a keep with its doors, campground and goods yard
    place(51, cx + 2, cy - 10);   // a woodcutter's hut
    place(330, cx + 2, cy - 6);   // a well
    const int32_t hut = place(51, cx + 6, cy - 10);
    // One hut destroyed: its cells keep the code and show rubble.
    if (Structure* s = g_structure_table.used(hut)) {
        s->destruction_wanted = 1;
        g_structure_table.delete_structure(hut);
    }
    debug_free_build = held_free;
    // The water that refuses a cell of the granary previewed below.
    const int32_t water = tile_at(cx + 7, cy - 1);
    if (water >= 0) m.tile_flags[water] |= TILE_WATER;
    render_fixture::run_all_passes();

    std::memset(m.preview_marker, 0, sizeof m.preview_marker);
    // The accepted woodcutter's hut as a ghost (forced, so that it shows
    // beside the refused preview that follows).
    m.placement_reason = 0;
    check_placement(1, cx + 2, cy, 51, 3);
    placement_preview_marker_once = 1;
    show_placement_preview(cx + 2, cy, 51, 3);
    // The refused granary: free and blocked markers.
    m.placement_reason = 0;
    check_placement(1, cx + 6, cy - 2, 80, 4);
    show_placement_preview(cx + 6, cy - 2, 80, 4);
}

}  // namespace vk::placement_scene
