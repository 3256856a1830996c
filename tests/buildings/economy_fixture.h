// The lords' economy on a fresh simulation: an empty person table, a lord
// with a keep and a campground on the flat map, idle peasants and workers
// made by hand. Everything it stamps on the map it takes back.
#pragma once

#include "buildings/buildings_fixture.h"
#include "buildings/lord_stats.h"
#include "military/tribes.h"
#include "people/chimps.h"
#include "world/world_map.h"

#include <vector>

namespace vk::test {

class EconomyTest : public SimulationTest {
protected:
    void SetUp() override {
        SimulationTest::SetUp();
        g_chimp_manager.clear_all_chimps();
        clear_lord_statistics();
        g_siege_ai = SiegeAi{};
    }
    void TearDown() override {
        for (const Stamp& s : stamps_) {
            g_world_map.building_id[s.tile] = s.building;
            g_world_map.region_id[s.tile] = s.region;
        }
        stamps_.clear();
        g_chimp_manager.clear_all_chimps();
        clear_lord_statistics();
        g_siege_ai = SiegeAi{};
        SimulationTest::TearDown();
    }

    // A live building whose entrance is the tile south of its origin.
    int32_t building(int32_t type, int32_t owner, int32_t x, int32_t y) {
        const int32_t slot = build_live(type, owner, x, y);
        if (slot == 0) return 0;
        at(slot).entrance_x = static_cast<int16_t>(x);
        at(slot).entrance_y = static_cast<int16_t>(y + 3);
        return slot;
    }

    // A keep (stamped on the map, as its key entry is checked there) and a
    // campground beside it.
    void give_castle(int32_t lord, int32_t x = 100, int32_t y = 100) {
        const int32_t keep = building(BUILDING_KEEP_1, lord, x, y);
        stamp(at(keep).tile, keep);
        building(BUILDING_CAMPGROUND, lord, x + 10, y);
    }

    // Remembers a tile's building and region, then writes new ones.
    void stamp(int32_t tile, int32_t building, int16_t region = -1) {
        stamps_.push_back({tile, g_world_map.building_id[tile], g_world_map.region_id[tile]});
        g_world_map.building_id[tile] = static_cast<int16_t>(building);
        if (region >= 0) g_world_map.region_id[tile] = region;
    }
    void set_region(int32_t x, int32_t y, int16_t region) {
        const int32_t t = tile_at(x, y);
        stamp(t, g_world_map.building_id[t], region);
    }

    // An active person of the lord at the tile.
    int32_t person(int32_t lord, int32_t type, int32_t x = 140, int32_t y = 140) {
        const int32_t slot = g_chimp_manager.spawn_chimp(lord, 0, x * 8, y * 8, 8, type);
        if (slot != 0) g_chimp_manager.slots[slot].status = CHIMP_ACTIVE;
        return slot;
    }
    Chimp& chimp(int32_t slot) { return g_chimp_manager.slots[slot]; }
    // A worker recorded in the building's worker slot k.
    int32_t worker(int32_t building, int32_t type, int32_t k, int16_t ai_status = 0) {
        const int32_t slot = person(at(building).owner, type);
        table.set_worker_slot(building, slot, k);
        chimp(slot).ai_status = ai_status;
        return slot;
    }

private:
    struct Stamp {
        int32_t tile;
        int16_t building;
        int16_t region;
    };
    std::vector<Stamp> stamps_;
};

}  // namespace vk::test
