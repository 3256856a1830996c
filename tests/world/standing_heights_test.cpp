// The height queries of the map: where a unit stands or a missile lands on
// buildings, walls and rocks, which tops a player's units may stand on, and
// the platforms of keeps, towers, gates and walls. Expected heights are the
// ground plus the buildings' top heights (keep 41: 125, keep 42: 109, keep
// 40: 64, tower 74: 66, tower 75: 142), the gates' 40 or 50 and the house's
// body height of 75.
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "world/editor_plants.h"
#include "world/tile_faces.h"
#include "world/vegetation.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

using test::flat_world;
using test::set_height;
using test::tile;

class StandingHeightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        flat_world();
        g_structure_table.clear_structure_slots();
    }
    void TearDown() override {
        g_structure_table.clear_structure_slots();
        flat_world();
    }

    // A building of the type and owner on the n x n cells from (x, y), every
    // cell at height 50 with the given footprint flag.
    int32_t place(int32_t type, int32_t owner, int32_t x, int32_t y, int32_t n, uint32_t flag) {
        const int32_t slot = g_structure_table.create_structure(owner, x, y, 50, type, n, 0, 0);
        EXPECT_NE(slot, 0);
        for (int32_t dy = 0; dy < n; ++dy)
            for (int32_t dx = 0; dx < n; ++dx) {
                set_height(x + dx, y + dy, 50);
                m.building_id[tile(x + dx, y + dy)] = static_cast<int16_t>(slot);
                m.tile_flags[tile(x + dx, y + dy)] |= flag;
            }
        return slot;
    }
    int32_t stand(int32_t x, int32_t y) { return standing_height(m, tile(x, y)); }
    int32_t top(int32_t x, int32_t y, int32_t player) { return tile_top_height_for_player(m, tile(x, y), player); }
    int32_t platform(int32_t x, int32_t y, int32_t player) { return standing_platform_height(m, tile(x, y), player); }

    WorldMap& m = g_world_map;
};

TEST_F(StandingHeightsTest, StandingHeightOnBuildingsAndRocks) {
    place(41, 2, 100, 100, 3, TILE_FOOTPRINT_SOLID);
    place(42, 2, 110, 100, 3, TILE_FOOTPRINT_OPEN);
    place(75, 2, 120, 100, 3, TILE_FOOTPRINT_OPEN);
    place(BUILDING_TOWER, 2, 130, 100, 1, TILE_FOOTPRINT_OPEN);
    place(BUILDING_HOUSE, 2, 140, 100, 2, TILE_FOOTPRINT_OPEN);
    EXPECT_EQ(stand(101, 101), 50 + 125);
    EXPECT_EQ(stand(111, 101), 50 + 109);
    EXPECT_EQ(stand(121, 101), 50 + 142 + 10);
    EXPECT_EQ(stand(130, 100), 50 + 0 + 10);
    EXPECT_EQ(stand(140, 100), 50 + 75) << "an open house cell: its body height";
    EXPECT_EQ(stand(150, 100), 8);

    // Rocks: the largest kinds lift by 70, the 3x3 ones by 50, smaller none.
    editor_place_rock(100, 200, 12);  // type 13, 4x4
    editor_place_rock(110, 200, 8);   // type 9, 3x3
    editor_place_rock(120, 200, 4);   // type 5, 2x2
    EXPECT_EQ(stand(103, 203), 8 + 70);
    EXPECT_EQ(stand(112, 202), 8 + 50);
    EXPECT_EQ(stand(121, 201), 8);
    // A blocking cell that is a wall, or that holds no rock, is plain ground.
    m.tile_flags[tile(100, 200)] |= TILE_WALL;
    EXPECT_EQ(stand(100, 200), 8);
    m.tile_flags[tile(130, 200)] |= TILE_ROUGH_BLOCKING;
    EXPECT_EQ(stand(130, 200), 8);
    for (int32_t slot = 1; slot <= 3; ++slot) g_vegetation.rock_remove(slot);
}

TEST_F(StandingHeightsTest, TopsOnlyStandableWhereTheRulesAllow) {
    place(41, 2, 100, 100, 3, TILE_FOOTPRINT_OPEN);
    EXPECT_EQ(top(100, 100, 0), 50 + 125 + 10) << "the keep's rim";
    EXPECT_EQ(top(100, 100, 2), 185);
    EXPECT_EQ(top(100, 100, 1), -1 - 185) << "another lord's keep";
    EXPECT_EQ(top(101, 101, 0), -1 - 185) << "inside the keep";
    place(BUILDING_KEEP_1, 2, 110, 100, 3, TILE_FOOTPRINT_OPEN);
    EXPECT_EQ(top(110, 100, 0), -1 - (50 + 64 + 10)) << "never on the first keep";
    place(BUILDING_GATE_MAIN, 3, 120, 100, 1, TILE_FOOTPRINT_OPEN);
    EXPECT_EQ(top(120, 100, 3), 50 + 50);
    place(75, 3, 130, 100, 1, TILE_FOOTPRINT_OPEN);
    EXPECT_EQ(top(130, 100, 0), 50 + 142 + 20);
    place(BUILDING_HOUSE, 3, 140, 100, 2, TILE_FOOTPRINT_OPEN);
    EXPECT_EQ(top(140, 100, 0), -1 - (50 + 75));
    place(41, 3, 150, 100, 3, TILE_FOOTPRINT_SOLID);
    EXPECT_EQ(top(150, 101, 3), 50 + 125) << "a solid cell on the rim";
    EXPECT_EQ(top(151, 101, 3), -1 - 175);
    place(BUILDING_TOWER_1, 3, 160, 100, 2, TILE_FOOTPRINT_SOLID);
    EXPECT_EQ(top(160, 100, 0), -1 - (50 + 66)) << "never on the lookout tower's solid cells";

    // Walls: the tile's owner (owner byte + 1) decides.
    const int32_t wall = tile(100, 150);
    set_height(100, 150, 40);
    m.owner[wall] = 1;  // lord 2
    m.tile_flags[wall] |= TILE_WALL | TILE_WALL_LIGHT;
    EXPECT_EQ(top(100, 150, 2), 40);
    EXPECT_EQ(top(100, 150, 3), -41);
    m.tile_flags[wall] = TILE_WALL | TILE_WALL_CORNER;
    EXPECT_EQ(top(100, 150, 2), 60);
    m.tile_flags[wall] = TILE_WALL | TILE_WALL_PIECE;
    EXPECT_EQ(top(100, 150, 0), 50);

    // A rock's top is never stood on.
    editor_place_rock(120, 150, 12);
    EXPECT_EQ(top(121, 151, 0), -1 - 78);
    g_vegetation.rock_remove(1);

    // A gate cell without a footprint flag: standable when both ends of its
    // passage (E and W for variant 80) hold another building or none.
    const int32_t gate = place(BUILDING_GATE_INNER, 4, 140, 150, 1, 0);
    g_structure_table.slots[gate].variant = 80;
    EXPECT_EQ(top(140, 150, 4), 50 + 50);
    m.building_id[tile(141, 150)] = static_cast<int16_t>(gate);
    EXPECT_EQ(top(140, 150, 4), -1 - 100);
    g_structure_table.slots[gate].variant = 0;  // now N-S: both ends free
    EXPECT_EQ(top(140, 150, 4), 100);
    EXPECT_EQ(top(170, 170, 0), -1 - 8) << "plain ground";
}

TEST_F(StandingHeightsTest, PlatformsOfKeepsTowersGatesAndWalls) {
    place(42, 3, 100, 100, 3, TILE_FOOTPRINT_OPEN);
    EXPECT_EQ(platform(101, 101, 3), 50 + 109) << "inside the keep";
    EXPECT_EQ(platform(101, 101, 0), 159);
    EXPECT_EQ(platform(101, 101, 1), 0) << "another lord's";
    EXPECT_EQ(platform(100, 101, 3), 0) << "the keep's rim";
    place(76, 3, 110, 100, 3, TILE_FOOTPRINT_OPEN);
    EXPECT_EQ(platform(111, 101, 0), 50 + 166);
    place(BUILDING_HOUSE, 3, 120, 100, 3, TILE_FOOTPRINT_OPEN);
    EXPECT_EQ(platform(121, 101, 0), 0);
    const int32_t gate = place(BUILDING_GATE_MAIN, 3, 130, 100, 3, TILE_FOOTPRINT_OPEN);
    g_structure_table.slots[gate].variant = 80;
    EXPECT_EQ(platform(131, 100, 3), 50 + 40) << "E and W hold the gate";
    EXPECT_EQ(platform(130, 101, 3), 0) << "W end of the passage";

    const int32_t wall = tile(100, 150);
    set_height(100, 150, 40);
    m.tile_flags[wall] |= TILE_WALL;
    m.owner[wall] = 0;  // lord 1
    EXPECT_EQ(platform(100, 150, 1), 40);
    EXPECT_EQ(platform(100, 150, 0), 40);
    EXPECT_EQ(platform(100, 150, 2), 0);
    m.appearance_bits[wall] = APPEARANCE_MAP_OBJECTS;  // missiles lie on it
    EXPECT_EQ(platform(100, 150, 1), 0);
    m.appearance_bits[wall] = 0;
    m.region_id[wall] = 0;
    EXPECT_EQ(platform(100, 150, 1), 0);
}

}  // namespace
}  // namespace vk
