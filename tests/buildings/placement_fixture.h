// Placement tests: a fresh flat world per test (the stamps change the map),
// the simulation's tables cleared, and small helpers to put persons,
// walls and buildings on the map and to tell whether anything changed.
#pragma once

#include "buildings/build_undo.h"
#include "buildings/buildings_fixture.h"
#include "buildings/footprints.h"
#include "buildings/placement.h"
#include "people/chimps.h"
#include "world/world_map.h"

#include <cstring>
#include <vector>

namespace vk::test {

class PlacementTest : public SimulationTest {
protected:
    WorldMap& m = g_world_map;

    void SetUp() override {
        SimulationTest::SetUp();
        fresh_world();
    }
    void TearDown() override {
        SimulationTest::TearDown();
        fresh_world();
    }

    static void fresh_world() {
        flat_world();
        g_build_undo = BuildUndo{};
        WorldMap& w = g_world_map;
        w.placement_result = w.placement_reason = w.height_reason = 0;
        w.skip_next_check = w.last_placed = w.demolish_target = 0;
        w.clear_keep_site_pending = 0;
        w.placement_variant = PLACEMENT_NO_VARIANT;
        std::memset(w.preview_marker, 0, sizeof w.preview_marker);
    }

    // The check's answer as (result, reason) after clearing the reason.
    std::pair<int32_t, int32_t> check(int32_t code, int32_t x, int32_t y, int32_t lord = 1) {
        m.placement_reason = 0;
        check_placement(lord, x, y, code, footprint_side_of_code(code));
        return {m.placement_result, m.placement_reason};
    }

    // Places with the code's own side and no variant; the slot placed (0 none).
    int32_t place(int32_t code, int32_t x, int32_t y, int32_t lord = 1, int32_t variant = PLACEMENT_NO_VARIANT) {
        m.last_placed = 0;
        if (place_building(lord, x, y, code, footprint_side_of_code(code), variant) != 0) return 0;
        return m.last_placed;
    }

    // A person of a type and lord standing on a tile (first in its list).
    Chimp& person(int32_t slot, int32_t type, int32_t lord, int32_t x, int32_t y) {
        Chimp& c = g_chimp_manager.slots[slot];
        c = Chimp{};
        c.status = CHIMP_ACTIVE;
        c.type = static_cast<int16_t>(type);
        c.player = static_cast<int16_t>(lord);
        c.serial = 9000 + slot;
        c.tile_x = static_cast<int16_t>(x);
        c.tile_y = static_cast<int16_t>(y);
        c.tile = tile(x, y);
        c.z = 8;
        c.sub_step = 8;
        c.next_chimp = m.unit_list_head[c.tile];
        m.unit_list_head[c.tile] = static_cast<int16_t>(slot);
        return c;
    }

    // A wall of a lord.
    void wall(int32_t x, int32_t y, int32_t lord, uint32_t extra = 0) {
        const int32_t t = tile(x, y);
        m.tile_flags[t] |= TILE_WALL | extra;
        m.owner[t] = static_cast<uint8_t>(lord - 1);
        m.height[t] = static_cast<uint8_t>(m.base_height[t] + 40);
    }

    // A live building of a lord on a square, written by hand (no stamp).
    int32_t building(int32_t type, int32_t lord, int32_t x, int32_t y, int32_t n) {
        const int32_t slot = table.create_structure(lord, x, y, 8, type, n, 0, 0);
        if (slot == 0) return 0;
        table.slots[slot].state = STRUCTURE_LIVE;
        for (int32_t i = 0; i < n * n; ++i) m.building_id[tile(x + i % n, y + i / n)] = static_cast<int16_t>(slot);
        return slot;
    }

    void live(int32_t slot) { table.slots[slot].state = STRUCTURE_LIVE; }

    // The bytes a placement may change: the map layers of the simulation,
    // the building table, the lords and the moat and ditch tables.
    static std::vector<uint8_t> world_bytes() {
        const WorldMap& w = g_world_map;
        std::vector<uint8_t> out;
        auto add = [&out](const void* p, size_t n) {
            const uint8_t* b = static_cast<const uint8_t*>(p);
            out.insert(out.end(), b, b + n);
        };
        add(w.tile_flags, sizeof w.tile_flags);
        add(w.height, sizeof w.height);
        add(w.base_height, sizeof w.base_height);
        add(w.building_id, sizeof w.building_id);
        add(w.building_code, sizeof w.building_code);
        add(w.owner, sizeof w.owner);
        add(w.appearance_bits, sizeof w.appearance_bits);
        add(w.wall_damage, sizeof w.wall_damage);
        add(w.texture_kind, sizeof w.texture_kind);
        add(w.plant_id, sizeof w.plant_id);
        add(&w.moat_tiles.entries, sizeof w.moat_tiles.entries);
        add(&w.pitch_ditches.entries, sizeof w.pitch_ditches.entries);
        add(g_structure_table.slots, sizeof g_structure_table.slots);
        add(g_lords_state.lords, sizeof g_lords_state.lords);
        add(&serial_counter, sizeof serial_counter);
        return out;
    }
};

}  // namespace vk::test
