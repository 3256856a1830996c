// What placing writes into the map and the records (the stamps), what
// removal takes out again, drawbridges over their moat, entrances and the
// preview markers, and a saved game with placed buildings.
#include "buildings/building_chunks.h"
#include "buildings/entrances.h"
#include "buildings/footprints.h"
#include "buildings/placement_fixture.h"
#include "buildings/removal.h"
#include "buildings/stamps.h"
#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"
#include "world/moat_tiles.h"
#include "world/vegetation.h"
#include "world/world_chunks.h"

#include "../world/render_fixture.h"
#include "platform/sprites/sprite_store.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace vk {
namespace {

// Signed numbers as written, "(-1,0) (2,1)" -> -1, 0, 2, 1.
std::vector<int32_t> signed_numbers(const char* text) {
    std::vector<int32_t> v;
    for (const char* p = text; *p != '\0';) {
        if (*p == '-' || (*p >= '0' && *p <= '9')) {
            char* end = nullptr;
            v.push_back(static_cast<int32_t>(std::strtol(p, &end, 10)));
            p = end;
        } else {
            ++p;
        }
    }
    return v;
}

class StampTest : public test::PlacementTest {
protected:
    void SetUp() override {
        PlacementTest::SetUp();
        debug_free_build = 1;
    }
    uint32_t flags(int32_t x, int32_t y) const { return m.tile_flags[test::tile(x, y)]; }
    int32_t id(int32_t x, int32_t y) const { return m.building_id[test::tile(x, y)]; }
    int32_t height(int32_t x, int32_t y) const { return m.height[test::tile(x, y)]; }
    int32_t code(int32_t x, int32_t y) const { return m.building_code[test::tile(x, y)]; }
    uint16_t bits(int32_t x, int32_t y) const { return m.appearance_bits[test::tile(x, y)]; }
    // Deletes what is marked, as the next structure pass does.
    void remove_marked() {
        for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
            if (table.slots[i].state == STRUCTURE_REMOVING) table.delete_structure(i);
    }
};

TEST_F(StampTest, DefaultStampLevelsTheGroundAndWritesTheLayers) {
    // Heights 10 and 15 under the footprint level it at 12.
    for (int32_t i = 0; i < 9; ++i) test::set_height(150 + i % 3, 150 + i / 3, 10);
    test::set_height(152, 152, 15);
    const int32_t hut = place(51, 150, 150);
    ASSERT_GT(hut, 0);
    const Structure& s = table.slots[hut];
    EXPECT_EQ(s.type, 3);
    EXPECT_EQ(s.state, STRUCTURE_CREATED);
    EXPECT_EQ(s.base_height, 12);
    for (int32_t i = 0; i < 9; ++i) {
        const int32_t x = 150 + i % 3, y = 150 + i / 3;
        EXPECT_EQ(height(x, y), 12);
        EXPECT_EQ(id(x, y), hut);
        EXPECT_EQ(code(x, y), 3);
        EXPECT_NE(flags(x, y) & TILE_FOOTPRINT_OPEN, 0u);
        EXPECT_EQ(s.tile_list[i], test::tile(x, y));
    }
    EXPECT_EQ(s.tile_list[9], 0);
    // Worn ground around it, not on it.
    EXPECT_EQ(m.texture_kind[test::tile(149, 151)], 2);
    // The door cells of a 3x3 under rotation 0: A the far corner, B the centre.
    EXPECT_EQ(bits(152, 152) & APPEARANCE_BUILDING_PARTS, APPEARANCE_BUILDING_PARTS);
    EXPECT_EQ(bits(151, 151) & APPEARANCE_BUILDING_ICONS, APPEARANCE_BUILDING_ICONS);
    EXPECT_EQ(s.door_tile_a, test::tile(152, 152));
    // Its entrance on the ring: the search starts at ring cell 6, (1, 3).
    EXPECT_EQ(s.entrance_x, 151);
    EXPECT_EQ(s.entrance_y, 153);
    EXPECT_EQ(check_structure_entrance(hut, 1), 1);
    EXPECT_EQ(s.entrance_usable, 1);
}

// The main gatehouse stands 90 above the ground it levels, every cell of it
// a wall of its lord that drops back to its base when the gate goes.
TEST_F(StampTest, AMainGatehouseStandsNinetyAboveItsGround) {
    for (int32_t i = 0; i < 49; ++i) test::set_height(150 + i % 7, 150 + i / 7, 10);
    test::set_height(156, 156, 14);
    const int32_t gate = place(BUILD_CODE_GATE_MAIN, 150, 150, 1, GATE_AXIS_80);
    ASSERT_GT(gate, 0);
    const Structure& s = table.slots[gate];
    ASSERT_EQ(s.footprint_size, 7);
    EXPECT_EQ(s.base_height, 12);
    for (int32_t i = 0; i < 49; ++i) {
        const int32_t x = 150 + i % 7, y = 150 + i / 7;
        EXPECT_EQ(height(x, y), 12 + 90) << x << "," << y;
        EXPECT_NE(flags(x, y) & TILE_WALL, 0u) << x << "," << y;
        EXPECT_EQ(id(x, y), gate);
    }
}

TEST_F(StampTest, AKeepIsNineRecordsSharingOneLinkAndGoesAsOne) {
    const int32_t first_serial = serial_counter;
    const int32_t keep = place(60, 150, 150);
    ASSERT_GT(keep, 0);
    EXPECT_EQ(m.last_placed, keep);
    int32_t types[110] = {};
    int32_t records = 0;
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i) {
        const Structure& s = table.slots[i];
        if (s.state == STRUCTURE_FREE) continue;
        ++records;
        ++types[s.type];
        EXPECT_EQ(s.link_id, first_serial) << i;
        if (i != keep && s.type != BUILDING_GOODS_YARD) {
            EXPECT_EQ(s.parent_slot, keep) << i;
        }
    }
    EXPECT_EQ(records, 9);
    EXPECT_EQ(types[40], 1);
    EXPECT_EQ(types[71] + types[72] + types[73], 3);
    EXPECT_EQ(types[55], 1);
    EXPECT_EQ(types[10], 4);
    // Keep cells open for the first keep; the doors below it.
    EXPECT_NE(flags(153, 153) & TILE_FOOTPRINT_OPEN, 0u);
    EXPECT_EQ(table.slots[id(152, 157)].type, BUILDING_KEEP_DOOR_LEFT);
    EXPECT_EQ(table.slots[id(153, 157)].type, BUILDING_KEEP_DOOR);
    EXPECT_EQ(table.slots[id(154, 157)].type, BUILDING_KEEP_DOOR_RIGHT);
    EXPECT_NE(flags(152, 157) & TILE_FOOTPRINT_OPEN, 0u);
    EXPECT_EQ(flags(153, 157) & TILE_FOOTPRINT_OPEN, 0u);
    EXPECT_NE(bits(153, 157) & APPEARANCE_BUILDING_ICONS, 0);
    EXPECT_EQ(table.slots[id(152, 157)].door_kind, 2);
    EXPECT_EQ(table.slots[id(153, 157)].door_kind, 1);
    // The campground's five fire cells are open; its spots start at (1, 3).
    const int32_t camp = id(150, 158);
    EXPECT_EQ(table.slots[camp].type, BUILDING_CAMPGROUND);
    for (const auto& c : {std::pair{153, 161}, {153, 160}, {153, 162}, {152, 161}, {154, 161}})
        EXPECT_NE(flags(c.first, c.second) & TILE_FOOTPRINT_OPEN, 0u);
    EXPECT_EQ(flags(150, 158) & TILE_FOOTPRINT_OPEN, 0u);
    EXPECT_EQ(table.slots[camp].tile_list[0], test::tile(151, 161));
    // The goods yard: piles raised by 10 as fixed walls, dividers naming the last pile.
    EXPECT_EQ(height(157, 152), 18);
    EXPECT_EQ(flags(157, 152) & (TILE_WALL | TILE_WALL_FIXED | TILE_FOOTPRINT_OPEN),
              TILE_WALL | TILE_WALL_FIXED | TILE_FOOTPRINT_OPEN);
    EXPECT_EQ(flags(159, 152) & (TILE_WALL | TILE_WALL_FIXED), TILE_WALL | TILE_WALL_FIXED);
    EXPECT_EQ(id(159, 152), 0);
    EXPECT_EQ(table.slots[m.edge_sprite[test::tile(159, 152)]].pile_number, 4);
    const LordRecord& l = lords.lords[1];
    EXPECT_EQ(l.key_buildings[KEY_BUILDING_KEEP].slot, keep);
    EXPECT_EQ(l.key_buildings[KEY_BUILDING_CAMPGROUND].slot, camp);
    // Keeps disarm the undo.
    EXPECT_EQ(g_build_undo.ticks_left, 0);

    // Removing the keep removes the nine records and every cell they wrote.
    table.quiet_removal = 1;
    table.mark_structure_removed(keep);
    remove_marked();
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i) EXPECT_EQ(table.slots[i].state, STRUCTURE_FREE) << i;
    for (int32_t t = 0; t < MAP_TILES; ++t) ASSERT_EQ(m.building_id[t], 0) << t;
    EXPECT_EQ(flags(157, 152) & (TILE_WALL | TILE_WALL_FIXED | TILE_FOOTPRINT_OPEN), 0u);
    EXPECT_EQ(flags(159, 152) & TILE_WALL, 0u);
    EXPECT_EQ(height(157, 152), 8);
}

TEST_F(StampTest, WheatAndHopsLayoutsAlternatePerLordAndCattleCycle) {
    // Wheat layout 0: rows 1, 2, 4, 5, 7, 8 of columns 3..8; layout 1:
    // columns 4, 5, 7, 8 of rows 0..8.
    auto wheat = [&](int32_t x, int32_t y) { return (flags(x, y) & TILE_FIELD_WHEAT) != 0; };
    ASSERT_GT(place(BUILD_CODE_WHEAT_FARM, 100, 150), 0);
    EXPECT_TRUE(wheat(103, 151));
    EXPECT_FALSE(wheat(104, 150));
    EXPECT_FALSE(wheat(103, 153));
    ASSERT_GT(place(BUILD_CODE_WHEAT_FARM, 120, 150), 0);
    EXPECT_TRUE(wheat(124, 150));
    EXPECT_FALSE(wheat(123, 151));
    EXPECT_FALSE(wheat(126, 152));
    const int32_t third = place(BUILD_CODE_WHEAT_FARM, 140, 150);
    ASSERT_GT(third, 0);
    EXPECT_TRUE(wheat(143, 151));
    // 36 field tiles in the tile list, the farm area reserved over the 9x9,
    // the farmhouse 3x3.
    int32_t listed = 0;
    for (int32_t t : table.slots[third].tile_list) listed += t != 0 ? 1 : 0;
    EXPECT_EQ(listed, 36);
    EXPECT_EQ(table.slots[third].footprint_size, 3);
    EXPECT_NE(flags(148, 158) & TILE_FARM_AREA, 0u);
    // Another lord starts with layout 0.
    ASSERT_GT(place(BUILD_CODE_WHEAT_FARM, 160, 150, 2), 0);
    EXPECT_TRUE(wheat(163, 151));

    // Hops: layout 0 rows 2, 4, 6, 8 of columns 3..8; layout 1 columns 4,
    // 6, 8 of rows 1..8; its own counter.
    auto hops = [&](int32_t x, int32_t y) { return (flags(x, y) & TILE_FIELD_HOPS) != 0; };
    const int32_t h0 = place(BUILD_CODE_HOPS_FARM, 100, 170);
    ASSERT_GT(h0, 0);
    EXPECT_TRUE(hops(103, 172));
    EXPECT_FALSE(hops(103, 171));
    EXPECT_EQ(table.slots[h0].hops_layout, 81);
    const int32_t h1 = place(BUILD_CODE_HOPS_FARM, 120, 170);
    ASSERT_GT(h1, 0);
    EXPECT_TRUE(hops(124, 171));
    EXPECT_FALSE(hops(125, 171));
    EXPECT_EQ(table.slots[h1].hops_layout, 7);

    // Cattle farms cycle through four cow layouts; the first spot tells them apart.
    const int32_t first_spots[5][2] = {{2, 7}, {6, 3}, {5, 5}, {4, 1}, {2, 7}};
    for (int32_t k = 0; k < 5; ++k) {
        const int32_t x = 100 + 12 * k, y = 190;
        const int32_t farm = place(BUILD_CODE_CATTLE_FARM, x, y);
        ASSERT_GT(farm, 0) << k;
        EXPECT_EQ(table.slots[farm].tile_list[0], test::tile(x + first_spots[k][0], y + first_spots[k][1])) << k;
    }
    // The fence keeps its byte in the wall-damage layer.
    EXPECT_EQ(m.wall_damage[test::tile(109, 190)], 1);
    EXPECT_NE(flags(109, 190) & TILE_FIELD_CATTLE, 0u);
}

TEST_F(StampTest, WoodenGateWithItsTowersStairsAndWings) {
    const int32_t gate = place(140, 150, 150, 1, 0);
    ASSERT_GT(gate, 0);
    // The second tower is the last placed.
    EXPECT_EQ(table.slots[m.last_placed].type, BUILDING_TOWER_1);
    const Structure* g = nullptr;
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
        if (table.slots[i].type == BUILDING_GATE_WOOD) g = &table.slots[i];
    ASSERT_NE(g, nullptr);
    int32_t listed = 0;
    for (int32_t t : g->tile_list) listed += t != 0 ? 1 : 0;
    EXPECT_EQ(listed, 33);
    EXPECT_EQ(g->variant, GATE_AXIS_81);
    // A wing wall: a light wall 80 above its base, building code 90.
    EXPECT_EQ(flags(147, 150) & (TILE_WALL | TILE_WALL_LIGHT), TILE_WALL | TILE_WALL_LIGHT);
    EXPECT_EQ(height(147, 150), 88);
    EXPECT_EQ(code(147, 150), BUILDING_WING_WALL);
    // The first tower's staircase (row 0): step 0 at 60 above the level.
    EXPECT_NE(flags(147, 151) & TILE_STAIRS, 0u);
    EXPECT_EQ(height(147, 151), 68);
    EXPECT_EQ(height(149, 153), 8 + 66 - 4);  // step 4
    // All of it goes together.
    table.mark_structure_removed(gate);
    remove_marked();
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i) EXPECT_EQ(table.slots[i].state, STRUCTURE_FREE);
    EXPECT_EQ(flags(147, 150) & TILE_WALL, 0u);
    EXPECT_EQ(flags(147, 151) & TILE_STAIRS, 0u);
    EXPECT_EQ(height(147, 151), 8);
}

// The lookout tower's stair table row by row: the five steps of row o at
// their offsets from the tower's corner, step 0 at 60 above the level and
// steps 1..4 at 65, 64, 63 and 62.
TEST_F(StampTest, EveryStairRowAsPrinted) {
    const char* rows[8] = {
        "(-1,0) (-1,1) (-1,2) (0,2) (1,2)", "(2,0) (2,1) (2,2) (1,2) (0,2)",
        "(1,2) (0,2) (-1,2) (-1,1) (-1,0)", "(1,-1) (0,-1) (-1,-1) (-1,0) (-1,1)",
        "(2,1) (2,0) (2,-1) (1,-1) (0,-1)", "(-1,1) (-1,0) (-1,-1) (0,-1) (1,-1)",
        "(0,2) (1,2) (2,2) (2,1) (2,0)",    "(0,-1) (1,-1) (2,-1) (2,0) (2,1)",
    };
    for (int32_t o = 0; o < 8; ++o) {
        fresh_world();
        table.clear_structure_slots();
        const int32_t x = 150, y = 150, level = 8;
        const int32_t slot = stamp_lookout_tower(1, x, y, BUILDING_TOWER_1, 2, o, level);
        ASSERT_GT(slot, 0) << o;
        const std::vector<int32_t> v = signed_numbers(rows[o]);
        ASSERT_EQ(v.size(), 10u);
        for (int32_t s = 0; s < 5; ++s) {
            const int32_t sx = x + v[static_cast<size_t>(2 * s)], sy = y + v[static_cast<size_t>(2 * s + 1)];
            EXPECT_NE(flags(sx, sy) & TILE_STAIRS, 0u) << "row " << o << " step " << s;
            EXPECT_EQ(height(sx, sy), level + (s == 0 ? 60 : 66 - s)) << "row " << o << " step " << s;
        }
    }
}

// The cattle farm's cow spots of each layout and its 23 fence tiles with
// their bytes, in list order, as printed.
TEST_F(StampTest, CattleLayoutsAndFenceAsPrinted) {
    const char* cows[4] = {"(2,7), (6,5), (5,2), (3,1)", "(6,3), (6,6), (3,5), (3,1)", "(5,5), (1,6), (5,1), (3,1)",
                           "(4,1), (4,4), (3,6), (3,1)"};
    const char* fence =
        "(3,0) 81, (6,0) 81, (7,0) 81, (8,0) 81, (9,0) 1, (9,1) 80, (9,2) 80, (9,3) 80, (9,6) 80, (9,7) 80, "
        "(9,8) 80, (9,9) 3, (8,9) 81, (7,9) 81, (6,9) 81, (3,9) 81, (2,9) 81, (1,9) 81, (0,9) 5, (0,8) 80, "
        "(0,7) 80, (0,6) 80, (0,3) 80";
    const std::vector<int32_t> f = signed_numbers(fence);
    ASSERT_EQ(f.size(), 69u);
    for (int32_t layout = 0; layout < 4; ++layout) {
        const int32_t x = 100 + 12 * layout, y = 190;
        const int32_t farm = place(BUILD_CODE_CATTLE_FARM, x, y);
        ASSERT_GT(farm, 0) << layout;
        const Structure& s = table.slots[farm];
        const std::vector<int32_t> c = signed_numbers(cows[layout]);
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(s.tile_list[k],
                      test::tile(x + c[static_cast<size_t>(2 * k)], y + c[static_cast<size_t>(2 * k + 1)]))
                << "layout " << layout << " cow " << k;
        for (int32_t k = 0; k < 23; ++k) {
            const int32_t fx = x + f[static_cast<size_t>(3 * k)], fy = y + f[static_cast<size_t>(3 * k + 1)];
            EXPECT_EQ(s.tile_list[4 + k], test::tile(fx, fy)) << "fence " << k;
            EXPECT_EQ(m.wall_damage[test::tile(fx, fy)], f[static_cast<size_t>(3 * k + 2)]) << "fence " << k;
        }
    }
}

// The campground's 24 spot tiles in the order of its ring table, offsets
// from its corner; the keep's campground stands at (0, 8) of a first keep.
TEST_F(StampTest, TheCampgroundRingAsPrinted) {
    const char* ring =
        "(1,3), (5,3), (3,5), (5,2), (1,4), (4,5), (1,2), (5,4), (2,5), (6,2), (0,4), (2,6), (6,4), (0,2), "
        "(4,6), (3,6), (6,3), (0,3), (6,1), (1,6), (0,5), (6,5), (5,6), (0,1)";
    const std::vector<int32_t> r = signed_numbers(ring);
    ASSERT_EQ(r.size(), 48u);
    ASSERT_GT(place(BUILD_CODE_KEEP_1, 150, 150), 0);
    const Structure* camp = nullptr;
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
        if (table.slots[i].state != STRUCTURE_FREE && table.slots[i].type == BUILDING_CAMPGROUND)
            camp = &table.slots[i];
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(camp->tile_x, 150);
    EXPECT_EQ(camp->tile_y, 158);
    for (int32_t k = 0; k < 24; ++k)
        EXPECT_EQ(camp->tile_list[k],
                  test::tile(150 + r[static_cast<size_t>(2 * k)], 158 + r[static_cast<size_t>(2 * k + 1)]))
            << "spot " << k;
}

TEST_F(StampTest, QuietRemovalAgainstDestruction) {
    const int32_t quiet = place(51, 150, 150);
    const int32_t loud = place(51, 170, 150);
    ASSERT_GT(quiet, 0);
    ASSERT_GT(loud, 0);
    table.quiet_removal = 1;
    table.mark_structure_removed(quiet);
    table.mark_structure_removed(loud);  // destruction effects wanted
    EXPECT_EQ(table.slots[quiet].destruction_wanted, 0);
    EXPECT_EQ(table.slots[loud].destruction_wanted, 1);
    remove_marked();
    for (int32_t i = 0; i < 9; ++i) {
        const int32_t qx = 150 + i % 3, lx = 170 + i % 3, y = 150 + i / 3;
        EXPECT_EQ(id(qx, y), 0);
        EXPECT_EQ(id(lx, y), 0);
        EXPECT_EQ(flags(qx, y) & TILE_FOOTPRINT_OPEN, 0u);
        EXPECT_EQ(flags(lx, y) & TILE_FOOTPRINT_OPEN, 0u);
        // Quiet: worn ground, no building code, no rubble.
        EXPECT_EQ(code(qx, y), 0);
        EXPECT_NE(m.texture_kind[test::tile(qx, y)] & TEXTURE_WORN, 0);
        EXPECT_EQ(bits(qx, y) & (APPEARANCE_RUIN_1 | APPEARANCE_RUIN_2), 0);
        // Destroyed: the code stays; rubble differs on border and inner cells.
        EXPECT_EQ(code(lx, y), 3);
        const uint16_t rubble = i == 4 ? APPEARANCE_RUIN_2 : APPEARANCE_RUIN_1;
        EXPECT_EQ(bits(lx, y) & (APPEARANCE_RUIN_1 | APPEARANCE_RUIN_2), rubble) << i;
    }
}

// The nine dividers of a goods yard go with its first pile, each looking as
// the pile its edge layer names (the yard's last) goes: rubble when that
// pile is destroyed, worn ground and no code when it goes quietly.
TEST_F(StampTest, GoodsYardDividersTakeTheLookOfTheLastPile) {
    for (const bool last_destroyed : {true, false}) {
        const int32_t ox = last_destroyed ? 150 : 170, oy = 150;
        m.skip_next_check = 1;  // a yard that need not adjoin the keep's
        place(52, ox, oy);
        int32_t pile[5] = {};
        for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
            if (table.slots[i].state != STRUCTURE_FREE && table.slots[i].type == BUILDING_GOODS_YARD &&
                table.slots[i].tile_x >= ox && table.slots[i].tile_x < ox + 5)
                pile[table.slots[i].pile_number] = i;
        ASSERT_GT(pile[1], 0);
        ASSERT_GT(pile[4], 0);
        EXPECT_EQ(m.edge_sprite[test::tile(ox + 2, oy + 2)], pile[4]);
        table.slots[pile[4]].destruction_wanted = last_destroyed ? 1 : 0;
        table.slots[pile[1]].destruction_wanted = last_destroyed ? 0 : 1;
        table.delete_structure(pile[1]);
        for (const auto& d : {std::pair{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {0, 2}, {1, 2}, {3, 2}, {4, 2}}) {
            const int32_t x = ox + d.first, y = oy + d.second, t = test::tile(x, y);
            EXPECT_EQ(flags(x, y) & (TILE_WALL | TILE_WALL_FIXED), 0u) << x << "," << y;
            EXPECT_EQ(m.edge_sprite[t], 0) << x << "," << y;
            if (last_destroyed) {
                EXPECT_EQ(bits(x, y) & APPEARANCE_RUIN_2, APPEARANCE_RUIN_2) << x << "," << y;
                EXPECT_EQ(code(x, y), BUILDING_GOODS_YARD) << x << "," << y;
            } else {
                EXPECT_EQ(bits(x, y) & (APPEARANCE_RUIN_1 | APPEARANCE_RUIN_2), 0) << x << "," << y;
                EXPECT_EQ(code(x, y), 0) << x << "," << y;
                EXPECT_NE(m.texture_kind[t] & TEXTURE_WORN, 0) << x << "," << y;
            }
        }
        // The first pile's own cells follow its own removal.
        EXPECT_EQ((bits(ox, oy) & APPEARANCE_RUIN_2) != 0, !last_destroyed);
    }
}

TEST_F(StampTest, RemovalNeverClearsAnotherBuildingsCells) {
    const int32_t hut = place(51, 150, 150);
    ASSERT_GT(hut, 0);
    // A record whose footprint overlaps the hut (as after a map edit).
    const int32_t other = building(3, 1, 152, 152, 1);
    m.building_id[test::tile(152, 152)] = static_cast<int16_t>(other);
    table.delete_structure(hut);
    EXPECT_EQ(id(152, 152), other);
    EXPECT_EQ(id(151, 151), 0);
    // A deleted building's cells never name a freed slot.
    table.delete_structure(other);
    for (int32_t t = 0; t < MAP_TILES; ++t) ASSERT_EQ(m.building_id[t], 0);
}

TEST_F(StampTest, ARemovedShutGateLeavesNoClosedPassageBehind) {
    const int32_t gate = place(102, 150, 150, 1, GATE_AXIS_81);  // passage along y in column 152
    ASSERT_GT(gate, 0);
    live(gate);
    table.slots[gate].gate_state = GATE_SHUT;
    g_tile_searcher.update_gate_passage(gate);
    EXPECT_EQ(m.step_mask[test::tile(152, 149)] & (1u << 4), 0u);  // shut: no step south into it
    table.delete_structure(gate);
    EXPECT_NE(m.step_mask[test::tile(152, 149)] & (1u << 4), 0u);
    EXPECT_NE(m.step_mask[test::tile(152, 150)] & (1u << 0), 0u);
    EXPECT_EQ(m.building_id[test::tile(152, 150)], 0);
    EXPECT_EQ(flags(152, 150) & TILE_WALL, 0u);
    EXPECT_EQ(height(152, 150), 8);  // the gate stood on its base height again
}

TEST_F(StampTest, DrawbridgeOverTheMoatBeforeItsGatehouse) {
    // An inner gatehouse (5x5, axis 81) and a moat south of it.
    const int32_t gate = place(102, 150, 150, 1, GATE_AXIS_81);
    ASSERT_GT(gate, 0);
    live(gate);
    for (int32_t i = 0; i < 25; ++i) {
        const int32_t x = 150 + i % 5, y = 155 + i / 5;
        const int32_t t = test::tile(x, y);
        m.tile_flags[t] |= TILE_MOAT;
        m.height[t] = m.base_height[t] = 0;
        ASSERT_GT(add_moat_tile(m, 1, x, y, 1), 0);
    }
    // The payload's variant is not trusted: the gatehouse north gives 0.
    const int32_t bridge = place(BUILD_CODE_DRAWBRIDGE, 150, 155, 1, 6);
    ASSERT_GT(bridge, 0);
    const Structure& b = table.slots[bridge];
    EXPECT_EQ(b.variant, 0);
    // Bridge cells (the middle three rows) are lowered: no moat, entry state 0.
    for (int32_t i = 0; i < 25; ++i) {
        const int32_t x = 150 + i % 5, y = 155 + i / 5;
        const bool bridge_cell = i / 5 >= 1 && i / 5 <= 3;
        EXPECT_EQ(flags(x, y) & TILE_MOAT, 0u) << i;
        EXPECT_EQ(m.moat_tiles.entries[find_moat_tile(m, test::tile(x, y))].state, bridge_cell ? 0 : 2) << i;
    }
    EXPECT_NE(flags(150, 155) & TILE_FOOTPRINT_OPEN, 0u);  // a corner
    // Raised: the bridge cells are moat again; lowered again: not.
    raise_drawbridge(bridge);
    EXPECT_NE(flags(152, 157) & TILE_MOAT, 0u);
    EXPECT_EQ(flags(152, 155) & TILE_MOAT, 0u);
    EXPECT_EQ(m.moat_tiles.entries[find_moat_tile(m, test::tile(152, 157))].state, 2);
    EXPECT_EQ(drawbridge_blocked(bridge), 0);
    person(30, PERSON_PEASANT, 1, 150, 157);  // a side cell the axis leaves out
    EXPECT_EQ(drawbridge_blocked(bridge), 0);
    person(31, PERSON_PEASANT, 1, 152, 157);
    EXPECT_EQ(drawbridge_blocked(bridge), 1);
    lower_drawbridge(bridge);
    EXPECT_EQ(flags(152, 157) & TILE_MOAT, 0u);

    // Destroyed: the moat comes back, open.
    table.slots[bridge].destruction_wanted = 1;
    table.delete_structure(bridge);
    EXPECT_NE(flags(152, 157) & TILE_MOAT, 0u);
    EXPECT_EQ(m.moat_tiles.entries[find_moat_tile(m, test::tile(152, 157))].state, 2);
    EXPECT_EQ(id(152, 157), 0);

    // Quietly removed: the bridge cells are filled (height 8, no moat, no entry).
    m.unit_list_head[test::tile(150, 157)] = m.unit_list_head[test::tile(152, 157)] = 0;
    const int32_t again = place(BUILD_CODE_DRAWBRIDGE, 150, 155, 1, 0);
    ASSERT_GT(again, 0);
    table.delete_structure(again);
    EXPECT_EQ(flags(152, 157) & TILE_MOAT, 0u);
    EXPECT_EQ(height(152, 157), 8);
    EXPECT_EQ(find_moat_tile(m, test::tile(152, 157)), 0);
    EXPECT_EQ(code(152, 157), 0);
    EXPECT_NE(find_moat_tile(m, test::tile(152, 155)), 0);  // outside the bridge the entry stays
}

TEST_F(StampTest, EntranceOfABuildingWalledInByWater) {
    const int32_t garden = place(248, 150, 150);  // a 1x1 decoration
    ASSERT_GT(garden, 0);
    EXPECT_EQ(code(150, 150), 0);  // decorations leave the building code alone
    for (const DirectionStep& d : DIRECTION_STEPS) test::flag(150 + d.dx, 150 + d.dy, TILE_WATER);
    table.slots[garden].entrance_x = 0;
    table.slots[garden].entrance_y = 0;
    EXPECT_EQ(check_structure_entrance(garden, 0), 0);
    EXPECT_EQ(table.slots[garden].entrance_usable, 0);
    EXPECT_EQ(table.slots[garden].entrance_x, 0);
    // One neighbour becomes land: the next re-check finds it.
    m.tile_flags[test::tile(150, 151)] &= ~TILE_WATER;
    EXPECT_EQ(check_structure_entrance(garden, 0), 1);
    EXPECT_EQ(table.slots[garden].entrance_x, 150);
    EXPECT_EQ(table.slots[garden].entrance_y, 151);
    // A neighbour within 16 of the ground under the building is an entrance;
    // one higher is none.
    ASSERT_EQ(height(150, 150), 8);
    test::set_height(150, 151, 24);
    EXPECT_EQ(check_structure_entrance(garden, 0), 1);
    EXPECT_EQ(table.slots[garden].entrance_y, 151);
    test::set_height(150, 151, 25);
    EXPECT_EQ(check_structure_entrance(garden, 0), 0);
}

TEST_F(StampTest, ParadeAndLordSpotLists) {
    const int32_t barracks = place(BUILD_CODE_BARRACKS_WOOD, 150, 150);
    ASSERT_GT(barracks, 0);
    // Barracks 5x5 with grounds 57 east, 58 south, 56 south-east: every class has 72 spots.
    const LordRecord& l = lords.lords[1];
    EXPECT_EQ(l.parade_spot_count, PARADE_SPOTS);
    // Class 0 takes its blocks from 56, 57, 58 with pattern A: (0, 4) first.
    EXPECT_EQ(l.parade_spots[0][0].x, 155);
    EXPECT_EQ(l.parade_spots[0][0].y, 159);
    // Class 2 from 57 first; pattern A again.
    EXPECT_EQ(l.parade_spots[2][0].x, 155);
    EXPECT_EQ(l.parade_spots[2][0].y, 154);
    // Class 1, pattern B: (0, 0) of 56 first.
    EXPECT_EQ(l.parade_spots[1][0].x, 155);
    EXPECT_EQ(l.parade_spots[1][0].y, 155);
    EXPECT_EQ(next_free_parade_spot(1, 0, 0), 1);
    EXPECT_EQ(table.ring_dx, 155);
    EXPECT_EQ(table.ring_dy, 159);
    // Only the centre cell of a parade ground is a footprint cell.
    EXPECT_NE(flags(157, 152) & TILE_FOOTPRINT_OPEN, 0u);
    EXPECT_EQ(flags(156, 152) & TILE_FOOTPRINT_OPEN, 0u);
    // Without one of the three grounds every list is empty.
    table.delete_structure(id(157, 152));
    build_parade_spot_lists(1);
    EXPECT_EQ(lords.lords[1].parade_spot_count, 0);
    EXPECT_EQ(next_free_parade_spot(1, 0, 0), 0);

    // The engineers' guild: a ladderman reads the list from its last entry.
    ASSERT_GT(place(BUILD_CODE_ENGINEERS_GUILD, 180, 150), 0);
    EXPECT_EQ(l.engineer_spot_count, LORD_SPOTS);
    Chimp& ladderman = person(40, PERSON_LADDERMAN, 1, 100, 100);
    EXPECT_EQ(next_free_lord_spot_for_person(1, 40), 1);
    EXPECT_EQ(table.ring_dx, 180 + 0);
    EXPECT_EQ(table.ring_dy, 155 + 4);
    (void)ladderman;
    Chimp& engineer = person(41, PERSON_ENGINEER, 1, 100, 101);
    EXPECT_EQ(next_free_lord_spot_for_person(1, 41), 1);
    EXPECT_EQ(table.ring_dx, 182);
    EXPECT_EQ(table.ring_dy, 157);
    (void)engineer;
}

TEST_F(StampTest, PreviewMarksEveryAreaOfARefusedKeep) {
    // Water under one keep cell, one campground cell and one goods-yard cell.
    test::flag(150, 150, TILE_WATER);
    test::flag(151, 160, TILE_WATER);
    test::flag(159, 154, TILE_WATER);
    m.placement_reason = 0;
    check_placement(1, 150, 150, 60, 7);
    ASSERT_EQ(m.placement_result, PLACEMENT_BLOCKED);
    show_placement_preview(150, 150, 60, 7);
    auto marker = [&](int32_t x, int32_t y) { return m.preview_marker[test::tile(x, y)]; };
    EXPECT_EQ(marker(150, 150), PREVIEW_MARKER_BLOCKED);
    EXPECT_EQ(marker(151, 150), PREVIEW_MARKER_FREE);
    EXPECT_EQ(marker(153, 157), PREVIEW_MARKER_FREE);  // a door
    EXPECT_EQ(marker(151, 160), PREVIEW_MARKER_BLOCKED);
    EXPECT_EQ(marker(156, 164), PREVIEW_MARKER_FREE);  // the campground's far corner
    EXPECT_EQ(marker(159, 154), PREVIEW_MARKER_BLOCKED);
    EXPECT_EQ(marker(161, 156), PREVIEW_MARKER_FREE);
    EXPECT_EQ(marker(162, 157), 0);  // outside every area

    // A footprint on the border shows nothing.
    std::memset(m.preview_marker, 0, sizeof m.preview_marker);
    int32_t last = 0;
    for (int32_t x = 200; tile_at(x, 200) >= 0; ++x)
        if ((m.tile_flags[test::tile(x, 200)] & TILE_BORDER_MASK) == 0) last = x;
    check_placement(1, last - 1, 199, 51, 3);
    ASSERT_EQ(m.placement_result, PLACEMENT_OUTSIDE);
    show_placement_preview(last - 1, 199, 51, 3);
    for (int32_t t = 0; t < MAP_TILES; ++t) ASSERT_EQ(m.preview_marker[t], 0);
}

// The ghost of an accepted placement: each cell of the footprint shows the
// piece first frame + the cell's piece order under the view - 1, counted
// from the type's collection (frames counted from 1); a wall side v, turned
// by the view (v - rotation, + 8 when negative; for the drawbridge sides 2,
// 4, 6 become 3, 2, 1), moves the pieces by n x n x v; the gates' first
// frame is the first for axis 80 and the second for 81 (140, 142: 81; 141,
// 143: 80), the other way round under rotations 2 and 6; farms show only
// their 3x3 farmhouse; the wooden gate adds its two lookout towers with
// their staircases and six wing walls.
class GhostTest : public StampTest {
protected:
    void SetUp() override {
        StampTest::SetUp();
        static constexpr render_fixture::ArtPlan ART[] = {
            {7, 1100, false, 190, 120, 80}, {8, 1800, false, 120, 100, 170}, {52, 1500, false, 150, 150, 160}};
        for (const render_fixture::ArtPlan& a : ART) {
            const std::vector<uint8_t> bytes = render_fixture::gm1_bytes(a);
            ASSERT_TRUE(g_sprite_store.load_gm1_bytes(a.collection, bytes.data(), bytes.size(), "ghost art"));
        }
    }
    void TearDown() override {
        g_world_map.set_rotation(0);
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        StampTest::TearDown();
    }
    // The ghost of a code at (x, y) as an accepted placement with a variant.
    void ghost(int32_t code, int32_t x, int32_t y, int32_t rotation, int32_t variant = PLACEMENT_NO_VARIANT) {
        g_world_map.set_rotation(rotation);
        std::memset(m.preview_marker, 0, sizeof m.preview_marker);
        m.placement_result = PLACEMENT_OK;
        m.placement_variant = variant;
        show_placement_preview(x, y, code, footprint_side_of_code(code));
    }
    int32_t marker(int32_t x, int32_t y) const { return m.preview_marker[test::tile(x, y)]; }
    static int32_t image(int32_t collection, int32_t frame) { return g_sprite_store.image_index(collection, frame); }
};

TEST_F(GhostTest, EachCellShowsItsPieceFromTheTypesFirstFrame) {
    // The piece orders of a 3x3 footprint by row, for rotations 0, 2, 4, 6.
    const int32_t pieces[4][3][3] = {{{8, 7, 5}, {6, 4, 2}, {3, 1, 0}},
                                     {{3, 6, 8}, {1, 4, 7}, {0, 2, 5}},
                                     {{0, 1, 3}, {2, 4, 6}, {5, 7, 8}},
                                     {{5, 2, 0}, {7, 4, 1}, {8, 6, 3}}};
    struct Case {
        int32_t code, rotation, variant, collection, first;
    };
    const Case cases[] = {
        {51, 0, PLACEMENT_NO_VARIANT, 7, 1},  // woodcutter's hut (type 3): set 7 from frame 1
        {51, 2, PLACEMENT_NO_VARIANT, 7, 1},
        {51, 4, PLACEMENT_NO_VARIANT, 7, 1},
        {51, 6, PLACEMENT_NO_VARIANT, 7, 1},
        {51, 0, 2, 7, 1 + 9 * 2},  // wall side 2 seen from rotation 0
        {51, 2, 2, 7, 1 + 9 * 0},
        {51, 4, 2, 7, 1 + 9 * 6},  // 2 - 4 + 8
        {51, 6, 2, 7, 1 + 9 * 4},
        {51, 6, 0, 7, 1 + 9 * 2},                 // 0 - 6 + 8
        {140, 0, PLACEMENT_NO_VARIANT, 52, 361},  // wooden gate, axis 81: the second frame
        {140, 2, PLACEMENT_NO_VARIANT, 52, 352},  // turned: the first
        {141, 0, 2, 52, 352 + 9 * 2},             // axis 80: the first frame, wall side 2
        {141, 6, 2, 52, 361 + 9 * 4},
        {142, 4, 4, 52, 361},
        {143, 2, 6, 52, 361 + 9 * 4},
        {70, 0, PLACEMENT_NO_VARIANT, 7, 391},  // the wheat farm's farmhouse
        {73, 2, PLACEMENT_NO_VARIANT, 7, 418},  // the cattle farm's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " rotation " << c.rotation << " variant " << c.variant);
        ghost(c.code, 150, 150, c.rotation, c.variant);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 3; ++x)
                EXPECT_EQ(marker(150 + x, 150 + y), image(c.collection, c.first + pieces[c.rotation / 2][y][x]))
                    << x << "," << y;
        if (c.code == 70) {
            EXPECT_EQ(marker(150, 153), 0) << "the farm area is no part of the ghost";
            EXPECT_EQ(marker(153, 150), 0);
        }
    }
}

TEST_F(GhostTest, TheDrawbridgeTurnsItsSidesAndTheWoodenGateShowsItsTowers) {
    // The drawbridge (type 49, set 52 from frame 1333, 5x5): its gatehouse
    // side v turned by the view, then 2, 4, 6 shown as 3, 2, 1.
    struct Bridge {
        int32_t rotation, variant, shown;
    };
    for (const Bridge b : {Bridge{0, 0, 0}, Bridge{0, 2, 3}, Bridge{0, 4, 2}, Bridge{0, 6, 1}, Bridge{2, 4, 3},
                           Bridge{4, 2, 1}, Bridge{6, 0, 3}}) {
        ghost(105, 150, 150, b.rotation, b.variant);
        for (int32_t i = 0; i < 25; ++i) {
            const FootprintCell c = footprint_table_cell(i, 5);
            EXPECT_EQ(marker(150 + c.x, 150 + c.y), image(52, 1333 + 25 * b.shown + c.piece[b.rotation / 2]))
                << "rotation " << b.rotation << " side " << b.variant << " cell " << i;
        }
    }
    // The wooden gate's towers (type 74, set 52 from frame 1; a 2x2's pieces
    // 3 2 / 1 0 at rotation 0) with their staircases by the stair rows, and
    // its six wing walls.
    struct Gate {
        int32_t code;
        int32_t towers[2][3];  // corner dx, dy and stair row
        int32_t wing[2][2];    // the first cell of each wing of three
        int32_t wing_step[2];
    };
    const Gate gates[] = {
        {140, {{-2, 1, 0}, {3, 1, 1}}, {{-3, 0}, {3, 0}}, {1, 0}},
        {141, {{0, -2, 3}, {0, 3, 2}}, {{2, -3}, {2, 3}}, {0, 1}},
        {142, {{-2, 0, 5}, {3, 0, 4}}, {{-3, 2}, {3, 2}}, {1, 0}},
        {143, {{1, -2, 7}, {1, 3, 6}}, {{0, -3}, {0, 3}}, {0, 1}},
    };
    const int32_t stairs[8][5][2] = {
        {{-1, 0}, {-1, 1}, {-1, 2}, {0, 2}, {1, 2}}, {{2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}},
        {{1, 2}, {0, 2}, {-1, 2}, {-1, 1}, {-1, 0}}, {{1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}},
        {{2, 1}, {2, 0}, {2, -1}, {1, -1}, {0, -1}}, {{-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}},
        {{0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}},    {{0, -1}, {1, -1}, {2, -1}, {2, 0}, {2, 1}},
    };
    const int32_t tower_pieces[4] = {3, 2, 1, 0};
    for (const Gate& g : gates) {
        SCOPED_TRACE(testing::Message() << "code " << g.code);
        ghost(g.code, 160, 160, 0);
        for (const auto& t : g.towers) {
            const int32_t tx = 160 + t[0], ty = 160 + t[1];
            for (int32_t i = 0; i < 4; ++i)
                EXPECT_EQ(marker(tx + i % 2, ty + i / 2), image(52, 1 + tower_pieces[i])) << "tower cell " << i;
            for (int32_t k = 0; k < 5; ++k) {
                const int32_t sx = tx + stairs[t[2]][k][0], sy = ty + stairs[t[2]][k][1];
                EXPECT_NE(marker(sx, sy), 0) << "stair row " << t[2] << " step " << k;
                EXPECT_EQ(marker(sx, sy) == image(52, 41), k == 0) << "the first step's own piece, row " << t[2];
            }
        }
        for (int32_t w = 0; w < 2; ++w)
            for (int32_t k = 0; k < 3; ++k) {
                const int32_t wx = 160 + g.wing[w][0] + k * g.wing_step[0];
                const int32_t wy = 160 + g.wing[w][1] + k * g.wing_step[1];
                EXPECT_GE(marker(wx, wy), image(52, 51)) << "wing " << w << " cell " << k;
                EXPECT_LE(marker(wx, wy), image(52, 54)) << "wing " << w << " cell " << k;
            }
    }
}

TEST_F(StampTest, QuarryPileOnTheFirstFreeSpotOrNone) {
    for (int32_t i = 0; i < 36; ++i) test::flag(150 + i % 6, 150 + i / 6, TILE_STONE);
    const int32_t quarry = place(BUILD_CODE_QUARRY, 150, 150);
    ASSERT_GT(quarry, 0);
    int32_t pile = 0;
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
        if (table.slots[i].type == BUILDING_QUARRY_PILE) pile = i;
    ASSERT_GT(pile, 0);
    EXPECT_EQ(table.slots[pile].link_id, table.slots[quarry].link_id);
    EXPECT_EQ(table.slots[pile].parent_slot, quarry);
    // Ring 1's first spot: the ring cell (2, -1) moved out one row for the pile.
    EXPECT_EQ(table.slots[pile].tile_x, 152);
    EXPECT_EQ(table.slots[pile].tile_y, 148);

    // Walled in by water on rings 1..9 (and more): no pile.
    for (int32_t y = 160; y < 200; ++y)
        for (int32_t x = 160; x < 200; ++x)
            if (x < 170 || x > 175 || y < 170 || y > 175) test::flag(x, y, TILE_WATER);
    for (int32_t i = 0; i < 36; ++i) test::flag(170 + i % 6, 170 + i / 6, TILE_STONE);
    const int32_t lonely = place(BUILD_CODE_QUARRY, 170, 170);
    ASSERT_GT(lonely, 0);
    int32_t piles = 0;
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i) piles += table.slots[i].type == BUILDING_QUARRY_PILE ? 1 : 0;
    EXPECT_EQ(piles, 1);
}

// A saved game with placed buildings loads back byte for byte, through
// every check the load runs.
TEST_F(StampTest, SavedGameWithPlacedBuildingsRoundTrips) {
    ASSERT_GT(place(60, 150, 150), 0);
    ASSERT_GT(place(BUILD_CODE_WHEAT_FARM, 120, 150), 0);
    ASSERT_GT(place(140, 180, 150, 1, 0), 0);
    ASSERT_GT(place(51, 150, 180), 0);
    table.quiet_removal = 0;
    table.mark_structure_removed(m.last_placed);
    remove_marked();
    ASSERT_GT(place(51, 150, 180), 0);

    SaveChunkTable chunks = g_save_chunk_table;
    set_building_chunk_checks(chunks);
    set_world_chunk_checks(chunks);
    set_vegetation_chunk_checks(chunks);
    auto reader = std::make_unique<SaveFileReader>();
    std::vector<uint8_t> first, second;
    ASSERT_EQ(reader->build_saved_game(chunks, first), SAVE_OK);
    const std::vector<uint8_t> before = world_bytes();
    // Scribble over what the file holds, then load it back.
    std::memset(m.building_id, 0, sizeof m.building_id);
    table.clear_structure_slots();
    ASSERT_EQ(reader->load_saved_game_from(first.data(), first.size(), chunks), SAVE_OK);
    EXPECT_TRUE(world_bytes() == before);
    ASSERT_EQ(reader->build_saved_game(chunks, second), SAVE_OK);
    EXPECT_TRUE(first == second);
}

}  // namespace
}  // namespace vk
