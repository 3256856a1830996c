// The moat tile list: adding, digging, filling, choosing and freeing.
#include "net/net_session.h"
#include "people/chimps.h"
#include "world/moat_tiles.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

using test::flat_world;
using test::tile;

constexpr int32_t CX = 200, CY = 200;

class MoatTilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        flat_world();
        g_chimp_manager.clear_all_chimps();
        std::fill(std::begin(m.unit_list_head), std::end(m.unit_list_head), int16_t{0});
        recount_moat_tiles(m);
    }
    // A worker of a lord standing at (x, y).
    int32_t worker(int32_t slot, int32_t player, int32_t x, int32_t y) {
        Chimp& c = g_chimp_manager.slots[slot];
        c = Chimp{};
        c.status = CHIMP_ACTIVE, c.player = static_cast<int16_t>(player);
        c.tile_x = static_cast<int16_t>(x), c.tile_y = static_cast<int16_t>(y), c.tile = tile(x, y);
        return slot;
    }
    WorldMap& m = g_world_map;
};

TEST_F(MoatTilesTest, FourDigStepsMakeMoat) {
    const int32_t e = add_moat_tile(m, 3, CX, CY, 0);
    ASSERT_GT(e, 0);
    m.tile_flags[tile(CX, CY)] |= TILE_MOAT_MARKED | TILE_PITCH_DITCH;
    m.moat_tiles.entries[e].load = 40;
    for (int32_t step = 1; step <= 3; ++step) {
        EXPECT_EQ(dig_moat_step(m, e), 0);
        EXPECT_EQ(m.moat_tiles.entries[e].stage, step);
        EXPECT_EQ(m.height[tile(CX, CY)], 8);
    }
    EXPECT_EQ(dig_moat_step(m, e), 1);
    const MoatTile& t = m.moat_tiles.entries[e];
    EXPECT_EQ(m.height[tile(CX, CY)], 0);
    EXPECT_EQ(m.tile_flags[tile(CX, CY)] & (TILE_MOAT | TILE_MOAT_MARKED | TILE_PITCH_DITCH), TILE_MOAT);
    EXPECT_EQ(t.stage, 4);
    EXPECT_EQ(t.mode, MOAT_MODE_FILL);
    EXPECT_EQ(t.load, 0);
    EXPECT_EQ(t.player, 3);
    EXPECT_EQ(g_tile_searcher.regions_stale, 1);
    // Four filling steps give the ground back and free the entry.
    for (int32_t step = 1; step <= 3; ++step) EXPECT_EQ(fill_moat_step(m, e), 0);
    EXPECT_EQ(fill_moat_step(m, e), 1);
    EXPECT_EQ(m.height[tile(CX, CY)], 8);
    EXPECT_EQ(m.tile_flags[tile(CX, CY)] & TILE_MOAT, 0u);
    EXPECT_EQ(m.moat_tiles.entries[e].player, 0);
    EXPECT_EQ(m.moat_tiles.used_count, 0);
    EXPECT_EQ(dig_moat_step(m, e), 0);  // a free entry does nothing
}

TEST_F(MoatTilesTest, AddingAndFreeing) {
    const int32_t e = add_moat_tile(m, 1, CX, CY, 0);
    EXPECT_EQ(add_moat_tile(m, 2, CX, CY, 1), e);  // the old entry, unchanged
    EXPECT_EQ(m.moat_tiles.entries[e].mode, MOAT_MODE_DIG);
    EXPECT_EQ(m.moat_tiles.entries[e].player, 1);
    EXPECT_EQ(m.moat_tiles.used_count, 1);
    const int32_t f = add_moat_tile(m, 1, CX + 1, CY, 1);
    EXPECT_EQ(m.moat_tiles.entries[f].stage, 4);
    EXPECT_EQ(m.moat_tiles.entries[f].state, 2);
    EXPECT_EQ(find_moat_tile(m, tile(CX + 1, CY)), f);
    // Refused: outside the playable area, a lord outside 1..8.
    EXPECT_EQ(add_moat_tile(m, 1, 0, 200, 0), 0);
    EXPECT_EQ(add_moat_tile(m, 1, 500, 200, 0), 0);
    EXPECT_EQ(add_moat_tile(m, 9, CX, CY + 5, 0), 0);
    // Freeing a free entry leaves the count alone.
    free_moat_tile(m, f);
    free_moat_tile(m, f);
    free_moat_tile(m, -3);
    free_moat_tile(m, MOAT_TILE_SLOTS);
    EXPECT_EQ(m.moat_tiles.used_count, 1);
    // Duplicates at one position all go.
    m.moat_tiles.entries[7] = m.moat_tiles.entries[e];
    ++m.moat_tiles.used_count;
    recount_moat_tiles(m);
    free_moat_tile_at(m, CX, CY);
    EXPECT_EQ(m.moat_tiles.used_count, 0);
    EXPECT_EQ(find_moat_tile(m, tile(CX, CY)), 0);
}

TEST_F(MoatTilesTest, ChoosingTakesTheCheapestEntryOfTheRightLord) {
    const int32_t w = worker(5, 1, CX, CY);
    const int32_t near_other = add_moat_tile(m, 2, CX + 2, CY, 0);
    const int32_t far_own = add_moat_tile(m, 1, CX + 9, CY, 0);
    const int32_t near_own = add_moat_tile(m, 1, CX + 3, CY, 0);
    (void)near_other;
    EXPECT_EQ(choose_moat_tile(m, 1, w, MOAT_MODE_DIG), near_own);
    EXPECT_EQ(m.moat_tiles.entries[near_own].load, 20);
    // Loads make the far one cheaper; at 100 an entry is skipped.
    m.moat_tiles.entries[near_own].load = 100;
    EXPECT_EQ(choose_moat_tile(m, 1, w, MOAT_MODE_DIG), far_own);
    m.moat_tiles.entries[far_own].load = 100;
    EXPECT_EQ(choose_moat_tile(m, 1, w, MOAT_MODE_DIG), -1);
    EXPECT_EQ(m.moat_tiles.entries[far_own].load, 100);
    decay_moat_loads();
    EXPECT_EQ(m.moat_tiles.entries[far_own].load, 99);
    // Fillers take only other lords' dug moat with a bank in their region.
    const int32_t moat = add_moat_tile(m, 2, CX - 4, CY, 1);
    const int32_t own_moat = add_moat_tile(m, 1, CX - 1, CY, 1);
    (void)own_moat;
    EXPECT_EQ(choose_moat_tile(m, 1, w, MOAT_MODE_FILL), moat);
    const int32_t stand = moat_work_position(m, moat, MOAT_MODE_FILL, CX, CY);
    EXPECT_EQ(stand, tile(CX - 4, CY - 1));  // the first neighbour, north
    EXPECT_EQ(m.moat_tiles.work_tile, tile(CX - 4, CY));
    EXPECT_EQ(moat_work_position(m, moat, MOAT_MODE_DIG, CX, CY), tile(CX - 4, CY));
    EXPECT_EQ(moat_work_position(m, moat, 3, CX, CY), 0);
    reassign_moat_tiles(2, 4);
    EXPECT_EQ(m.moat_tiles.entries[moat].player, 4);
}

// A lord without a network player id (a computer lord) weighs each moat
// tile's castle zone at 10 per unit: a tile 3 steps away in zone 1 costs
// 13, as much as one 13 steps away in zone 0, and the earlier entry keeps a
// tie; a lord of the network does not weigh the zone.
TEST_F(MoatTilesTest, ComputerLordsWeighTheCastleZoneAtTenAUnit) {
    const int32_t w = worker(5, 1, CX, CY);
    const int32_t held_dpid = g_net_session.slot_dpid[1];
    struct Case {
        int32_t dpid, zone, far, chosen_near;
    };
    const Case cases[] = {
        {-1, 1, 13, 1},  // 3 + 10 = 13 against 13: the earlier, near one
        {-1, 1, 12, 0},  // 13 against 12: the far one
        {-1, 0, 4, 1},   // no zone: 3 against 4
        {1, 5, 4, 1},    // a network lord: the zone does not count
    };
    for (const Case& c : cases) {
        clear_moat_tiles(m);
        g_net_session.slot_dpid[1] = c.dpid;
        const int32_t near_entry = add_moat_tile(m, 1, CX + 3, CY, 0);
        const int32_t far_entry = add_moat_tile(m, 1, CX + c.far, CY, 0);
        m.ai_zone[tile(CX + 3, CY)] = static_cast<uint8_t>(c.zone);
        EXPECT_EQ(choose_moat_tile(m, 1, w, MOAT_MODE_DIG), c.chosen_near ? near_entry : far_entry)
            << "zone " << c.zone << " far " << c.far << " dpid " << c.dpid;
        m.ai_zone[tile(CX + 3, CY)] = 0;
    }
    clear_moat_tiles(m);
    g_net_session.slot_dpid[1] = held_dpid;
}

TEST_F(MoatTilesTest, UnmarkAndState) {
    const int32_t e = add_moat_tile(m, 1, CX, CY, 0);
    m.tile_flags[tile(CX, CY)] |= TILE_MOAT_MARKED;
    set_moat_tile_state(m, tile(CX, CY), 0);
    EXPECT_EQ(m.moat_tiles.entries[e].state, 0);
    unmark_moat_tile(m, tile(CX, CY));
    EXPECT_EQ(m.tile_flags[tile(CX, CY)] & TILE_MOAT_MARKED, 0u);
    EXPECT_EQ(m.moat_tiles.entries[e].player, 0);
}

}  // namespace
}  // namespace vk
