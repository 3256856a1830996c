// Persons for the walking tests: records filled directly on a fixture
// world, and the movement part of the person update for one person.
#pragma once

#include "people/chimps.h"
#include "world/tile_searcher.h"
#include "world/world_fixture.h"

namespace vk::test {

// An empty person table.
inline void clear_people() {
    g_chimp_manager.clear_all_chimps();
    g_chimp_manager.reroutes = 0;
}

// An active person of the type and lord, standing at the centre of (x, y)
// at the tile's height, with the per-type values the walker reads.
inline Chimp& add_person(int32_t slot, int16_t type, int32_t x, int32_t y, int16_t player = 1) {
    ChimpManager& cm = g_chimp_manager;
    Chimp& c = cm.slots[slot];
    c = Chimp{};
    const ChimpTypeInfo* info = chimp_type_info(type);
    c.status = CHIMP_ACTIVE;
    c.type = type;
    c.player = player;
    c.serial = 5000 + slot;
    c.base_step_delay = c.step_delay = info->step_delay;
    c.can_climb_ladders = info->can_climb_ladders;
    c.large_unit = info->large_unit;
    c.owner_bit = static_cast<uint8_t>(player > 0 ? 1 << (player - 1) : 255);
    c.owner_mask = static_cast<uint8_t>(~c.owner_bit);
    c.shot_target = -2;
    c.sub_step = 8;
    cm.place_chimp_at_tile(slot, x, y, g_world_map.height[tile(x, y)]);
    return c;
}

// One tick of the update's movement for the person: the link climb, or the
// step clock with the step terrain and the step when it falls due; then the
// jump height. 1 when the person made a step.
inline int32_t move_tick(int32_t slot) {
    ChimpManager& cm = g_chimp_manager;
    Chimp& c = cm.slots[slot];
    int32_t moved = 0;
    if (c.using_teleport != 0) {
        cm.teleport_tick(slot);
    } else {
        ++c.step_clock;
        if (c.step_clock - c.last_step_tick > c.step_delay + c.speed_bonus + c.sloth) {
            c.last_step_tick = c.step_clock;
            cm.apply_step_terrain(slot);
            moved = cm.step_chimp(slot, c.speed_bonus);
            if (moved != 0) {
                c.step16 = static_cast<int16_t>((c.step16 + 1) % 16);
                c.step7 = static_cast<int16_t>(c.step7 + 2 >= 14 ? 0 : c.step7 + 2);
                c.step8 = static_cast<int16_t>(c.step8 + 2 >= 16 ? 0 : c.step8 + 2);
                c.step18 = static_cast<int16_t>((c.step18 + 1) % 18);
            }
            c.step12 = static_cast<int16_t>((c.step12 + 1) % 12);
        }
    }
    cm.update_jump_height(slot);
    return moved;
}

// The person stands at the centre of (x, y).
inline bool at_centre(const Chimp& c, int32_t x, int32_t y) {
    return c.tile_x == x && c.tile_y == y && c.fine_x == x * 8 + 4 && c.fine_y == y * 8 + 4;
}

// High walls across row 200 (height 60, their tops a region of their own)
// and a ladderman in slot 7 holding a ladder from (150, 199) up onto
// (150, 200). The ladder's region link.
inline int32_t ladder_world() {
    TileSearcher& s = g_tile_searcher;
    for (int32_t x = 2; x < 398; ++x) {
        flag(x, 200, TILE_WALL);
        set_height(x, 200, 60);
    }
    s.refresh_all_tiles();
    s.regions_stale = 1;
    s.relabel_regions(RELABEL_NOW);
    Chimp& l = add_person(7, PERSON_LADDERMAN, 150, 199);
    l.ai_status = 3;  // standing on his raised ladder
    l.facing = 4;
    const int32_t link = s.create_region_link(LINK_LADDER, 0, 7, 0, 0);
    s.update_region_links();
    return link;
}

}  // namespace vk::test
