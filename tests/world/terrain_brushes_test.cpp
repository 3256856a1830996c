// The terrain brushes: heights (raise or lower, smooth, set height, ground
// kind), clearing, the land classes and the moat brush.
#include "buildings/buildings_fixture.h"
#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "world/editor_plants.h"
#include "world/terrain_brushes.h"
#include "world/vegetation.h"

#include <gtest/gtest.h>

#include <vector>

namespace vk::test {
namespace {

class TerrainBrushTest : public SimulationTest {
protected:
    void SetUp() override {
        flat_world();
        reset_simulation();
        m.brush_water_mode = 0;
    }
    void TearDown() override {
        m.brush_water_mode = 0;
        SimulationTest::TearDown();
    }

    WorldMap& m = g_world_map;

    // The tiles of the brush area of a size index around (x, y), in walk order.
    std::vector<int32_t> cells(int32_t x, int32_t y, int32_t size) {
        std::vector<int32_t> out;
        const int32_t centre = tile(x, y);
        for (int32_t i = 0; i < BRUSH_CELL_COUNTS[size]; ++i) {
            int32_t t = centre, ty = y;
            m.area_cell(AREA_FLOOD_ORDER, i, t, ty, centre, y);
            out.push_back(t);
        }
        return out;
    }
    void set_all(const std::vector<int32_t>& ts, int32_t h) {
        for (int32_t t : ts) m.height[t] = m.base_height[t] = static_cast<uint8_t>(h);
    }
};

TEST_F(TerrainBrushTest, RaiseOrLowerHoldsDryLandAtItsFloor) {
    const int32_t t = tile(150, 150);
    set_height(150, 150, 3);
    m.brush_raise_lower(t, 150, 1, -5);
    EXPECT_EQ(m.height[t], 8);
    EXPECT_EQ(m.base_height[t], 8);
    // Water stays untouched in the dry mode and at 0 in the water mode.
    flag(151, 150, TILE_WATER);
    set_height(151, 150, 0);
    m.brush_raise_lower(tile(151, 150), 150, 1, 5);
    EXPECT_EQ(m.height[tile(151, 150)], 0);
    m.brush_water_mode = 1;
    m.brush_raise_lower(tile(151, 150), 150, 1, 5);
    EXPECT_EQ(m.height[tile(151, 150)], 0);
}

TEST_F(TerrainBrushTest, SmoothingMovesHeightsTowardTheMiddle) {
    struct Case {
        int32_t low, high, low_after, high_after;
        uint8_t high_texture;
    };
    // Mid 30: 10 -> 10 + 2 + 1, 50 -> 50 - 2 - 1. Mid 138: the high tiles
    // stay above 130 and are marked as high ground.
    const Case cases[] = {{10, 50, 13, 47, 0}, {120, 156, 122, 154, TEXTURE_WORN}};
    for (const Case& c : cases) {
        const std::vector<int32_t> area = cells(150, 150, 3);
        ASSERT_EQ(area.size(), 13u);
        for (size_t i = 0; i < area.size(); ++i) {
            const int32_t h = i % 2 == 0 ? c.low : c.high;
            m.height[area[i]] = m.base_height[area[i]] = static_cast<uint8_t>(h);
            m.texture_kind[area[i]] = 0x40;
        }
        // A wall in the area counts for the middle but is not smoothed.
        m.tile_flags[area[12]] |= TILE_WALL;
        m.brush_smooth(tile(150, 150), 150, 3);
        for (size_t i = 0; i < 12; ++i) {
            const bool low = i % 2 == 0;
            EXPECT_EQ(m.height[area[i]], low ? c.low_after : c.high_after) << i;
            EXPECT_EQ(m.base_height[area[i]], m.height[area[i]]);
            EXPECT_EQ(m.texture_kind[area[i]], low ? 0 : c.high_texture);
        }
        EXPECT_EQ(m.height[area[12]], c.low);
        m.tile_flags[area[12]] &= ~TILE_WALL;
    }
}

TEST_F(TerrainBrushTest, SetHeightByMode) {
    struct Case {
        int32_t mode, height;
        uint8_t texture;
    };
    // From flat 50 (mid 50): every kept tile first rises by 1; mode 2 gives
    // 51 x (100 + 102 / 8) / 100 = 57.
    const Case cases[] = {{SET_HEIGHT_LOW, 8, 0x40},
                          {SET_HEIGHT_HIGH, 156, 0x4E},
                          {SET_HEIGHT_HUNDRED, 100, 0x4C},
                          {SET_HEIGHT_GROW, 57, 0x4C},
                          {7, 51, 0x4C}};
    for (const Case& c : cases) {
        const std::vector<int32_t> area = cells(150, 150, 2);
        set_all(area, 50);
        for (int32_t t : area) m.texture_kind[t] = 0x4C;
        flag(150, 151, TILE_MARSH);  // cell 3 is skipped
        m.pass_requests[PASS_SIDE_FACES] = 0;
        m.brush_set_height(tile(150, 150), 150, 2, c.mode);
        EXPECT_EQ(m.height[area[0]], c.height) << c.mode;
        EXPECT_EQ(m.base_height[area[4]], c.height) << c.mode;
        EXPECT_EQ(m.texture_kind[area[1]], c.texture) << c.mode;
        EXPECT_EQ(m.height[area[3]], 50);
        EXPECT_EQ(m.pass_requests[PASS_SIDE_FACES], 1);
    }
}

TEST_F(TerrainBrushTest, GroundKindSetsPlateausAndStopsAtTheFirstBorderTile) {
    const std::vector<int32_t> area = cells(150, 150, 2);  // centre, N, E, S, W
    m.brush_ground_kind(tile(150, 150), 150, 2, TEXTURE_PLATEAU);
    for (int32_t t : area) {
        EXPECT_EQ(m.height[t], PLATEAU_HEIGHT);
        EXPECT_EQ(m.texture_kind[t], TEXTURE_PLATEAU);
    }
    m.tile_flags[area[2]] |= TILE_BORDER_INNER;
    flag(150, 149, TILE_WATER);
    m.brush_ground_kind(tile(150, 150), 150, 2, TEXTURE_HIGH_PLATEAU);
    EXPECT_EQ(m.height[area[0]], HIGH_PLATEAU_HEIGHT);
    EXPECT_EQ(m.height[area[1]], PLATEAU_HEIGHT);  // water: skipped
    EXPECT_EQ(m.height[area[3]], PLATEAU_HEIGHT);  // after the border tile
    EXPECT_EQ(m.height[area[4]], PLATEAU_HEIGHT);
    m.brush_ground_kind(tile(150, 150), 150, 1, TEXTURE_SAND);
    EXPECT_EQ(m.height[area[0]], HIGH_PLATEAU_HEIGHT);
    EXPECT_EQ(m.texture_kind[area[0]], TEXTURE_SAND);
}

TEST_F(TerrainBrushTest, ClearTakesTilesBackToPlainGround) {
    const int32_t water = tile(150, 150), rough = tile(151, 150), moat = tile(149, 150), plant = tile(150, 149);
    flag(150, 150, TILE_WATER | TILE_WATER_MARK);
    m.height[water] = 0;
    m.base_height[water] = 8;
    flag(151, 150, TILE_ROUGH_BLOCKING | TILE_STONE | TILE_PITCH_GROUND);
    set_height(151, 150, 3);
    m.owner[rough] = 4;
    m.texture_kind[rough] = 0x10;
    m.appearance_bits[rough] = 0x7E0;
    flag(149, 150, TILE_MOAT_MARKED);
    MoatTile& entry = m.moat_tiles.entries[1];
    entry.tile = moat;
    entry.x = 149;
    entry.y = 150;
    entry.player = 1;
    entry.mode = MOAT_MODE_DIG;
    m.moat_tiles.used_count = 1;
    m.moat_tiles.high_water = 2;
    ASSERT_EQ(find_moat_tile(m, moat), 1);
    flag(150, 149, TILE_PLANT | TILE_STONE);

    m.brush_clear(water, 150, 2);
    EXPECT_EQ(m.tile_flags[water] & (TILE_WATER | TILE_WATER_MARK), 0u);
    EXPECT_EQ(m.height[water], 8);
    EXPECT_EQ(m.tile_flags[rough] & (TILE_ROUGH_BLOCKING | TILE_STONE | TILE_PITCH_GROUND), 0u);
    EXPECT_EQ(m.height[rough], 8);
    EXPECT_EQ(m.base_height[rough], 8);
    EXPECT_EQ(m.owner[rough], 0);
    EXPECT_EQ(m.texture_kind[rough], 0);
    EXPECT_EQ(m.appearance_bits[rough], 0);
    EXPECT_EQ(m.tile_flags[moat] & TILE_MOAT_MARKED, 0u);
    EXPECT_EQ(find_moat_tile(m, moat), 0);
    EXPECT_NE(m.tile_flags[plant] & TILE_STONE, 0u);  // plants keep their tile
}

// A rock keeps its cells under the clear brush, as under every land brush.
TEST_F(TerrainBrushTest, ClearLeavesRocksStanding) {
    editor_place_rock(150, 150, 4);  // 2x2: (150..151, 150..151)
    const int32_t rock = tile(151, 151), beside = tile(152, 151);
    flag(152, 151, TILE_ROUGH_BLOCKING);  // painted rough land, no rock
    m.brush_clear(rock, 151, 3);
    EXPECT_NE(m.tile_flags[rock] & TILE_ROUGH_BLOCKING, 0u);
    EXPECT_EQ(m.plant_id[rock], ROCK_ID_BASE + 1);
    EXPECT_EQ(m.step_mask[rock], 0);
    EXPECT_EQ(m.tile_flags[beside] & TILE_ROUGH_BLOCKING, 0u);
    g_vegetation.rock_remove(1);
}

TEST_F(TerrainBrushTest, PaintLandClasses) {
    const int32_t t = tile(150, 150);
    // Water: height 0, other classes gone.
    flag(150, 150, TILE_STONE);
    m.brush_paint_land(1, t, 150, 1, TILE_WATER, 0);
    EXPECT_EQ(m.tile_flags[t] & (TILE_WATER | TILE_STONE), TILE_WATER);
    EXPECT_EQ(m.height[t], 0);
    // Water mark only on water.
    m.brush_paint_land(1, t, 150, 1, TILE_WATER_MARK, 0);
    EXPECT_NE(m.tile_flags[t] & TILE_WATER_MARK, 0u);
    m.brush_paint_land(1, tile(160, 150), 150, 1, TILE_WATER_MARK, 0);
    EXPECT_EQ(m.tile_flags[tile(160, 150)] & TILE_WATER_MARK, 0u);

    // A river lies 8 below its base; a coloured variant paints rivers only.
    const int32_t r = tile(152, 150);
    set_height(152, 150, 16);
    flag(152, 150, TILE_FORD);
    m.brush_paint_land(1, tile(153, 150), 150, 1, TILE_RIVER, TEXTURE_SAND);
    EXPECT_EQ(m.tile_flags[tile(153, 150)] & TILE_RIVER, 0u);
    m.brush_paint_land(1, r, 150, 1, TILE_RIVER, 0);
    EXPECT_EQ(m.tile_flags[r] & (TILE_RIVER | TILE_FORD), TILE_RIVER);
    EXPECT_EQ(m.height[r], 8);
    EXPECT_EQ(m.base_height[r], 16);
    EXPECT_EQ(m.layer2_sprite[r], m.tile_random[r] & 7);
    m.brush_paint_land(1, r, 150, 1, TILE_RIVER, TEXTURE_WATER_GROUND);
    m.brush_paint_land(1, r, 150, 1, TILE_RIVER, TEXTURE_WATER_GROUND);
    EXPECT_EQ(m.texture_kind[r], TEXTURE_WATER_GROUND);
    EXPECT_GE(m.layer2_sprite[r], 0);  // repeated paints stay inside the word

    // Iron needs height 100; pitch ground needs marsh.
    m.brush_paint_land(1, tile(160, 160), 160, 1, TILE_IRON, 0);
    EXPECT_EQ(m.tile_flags[tile(160, 160)] & TILE_IRON, 0u);
    set_height(160, 160, 100);
    m.brush_paint_land(1, tile(160, 160), 160, 1, TILE_IRON, 0);
    EXPECT_NE(m.tile_flags[tile(160, 160)] & TILE_IRON, 0u);
    const int32_t p = tile(162, 160);
    m.brush_paint_land(1, p, 160, 1, TILE_PITCH_GROUND, 0);
    EXPECT_EQ(m.tile_flags[p] & TILE_PITCH_GROUND, 0u);
    set_height(162, 160, 40);
    m.brush_paint_land(1, p, 160, 1, TILE_MARSH, 0);
    EXPECT_EQ(m.height[p], 8);
    m.brush_paint_land(1, p, 160, 1, TILE_PITCH_GROUND, 0);
    EXPECT_EQ(m.tile_flags[p] & (TILE_PITCH_GROUND | TILE_MARSH), TILE_PITCH_GROUND | TILE_MARSH);

    // Plants, walls and buildings refuse every class.
    flag(164, 160, TILE_PLANT);
    m.building_id[tile(165, 160)] = 2;
    m.brush_paint_land(1, tile(164, 160), 160, 1, TILE_ROUGH_OPEN, 0);
    m.brush_paint_land(1, tile(165, 160), 160, 1, TILE_ROUGH_OPEN, 0);
    EXPECT_EQ(m.tile_flags[tile(164, 160)] & TILE_ROUGH_OPEN, 0u);
    EXPECT_EQ(m.tile_flags[tile(165, 160)] & TILE_ROUGH_OPEN, 0u);
}

TEST_F(TerrainBrushTest, WornGroundKeepsAwayFromWaterGround) {
    const int32_t a = tile(150, 150), b = tile(170, 150);
    m.texture_kind[tile(171, 151)] = TEXTURE_WATER_GROUND;
    flag(150, 150, TILE_PITCH_DITCH);
    set_height(150, 150, 30);
    m.brush_paint_land(1, a, 150, 1, 0, TEXTURE_WORN);
    m.brush_paint_land(1, b, 150, 1, 0, TEXTURE_WORN);
    EXPECT_EQ(m.texture_kind[a], TEXTURE_WORN);
    EXPECT_EQ(m.height[a], 30);
    EXPECT_NE(m.tile_flags[a] & TILE_PITCH_DITCH, 0u);  // worn ground keeps a ditch
    EXPECT_EQ(m.texture_kind[b], 0);
    // Sand lays the ground at 8 and ends a ditch.
    m.brush_paint_land(1, a, 150, 1, 0, TEXTURE_SAND);
    EXPECT_EQ(m.height[a], 8);
    EXPECT_EQ(m.tile_flags[a] & TILE_PITCH_DITCH, 0u);
}

TEST_F(TerrainBrushTest, MoatBrushWorksUpToHeightTwelve) {
    const int32_t centre = tile(150, 150);
    std::vector<int32_t> block;
    for (int32_t i = 0; i < 9; ++i) {
        int32_t t = centre, ty = 150;
        m.area_cell(AREA_STEP_ORDER, i, t, ty, centre, 150);
        block.push_back(t);
    }
    set_all(block, 13);
    m.brush_paint_land(1, centre, 150, 2, TILE_MOAT, MOAT_BRUSH_MARK);
    for (int32_t t : block) EXPECT_EQ(m.tile_flags[t] & TILE_MOAT_MARKED, 0u);
    EXPECT_EQ(m.moat_tiles.used_count, 0);

    set_all(block, 12);
    flag(151, 150, TILE_WALL);  // the east cell is refused
    m.brush_paint_land(1, centre, 150, 2, TILE_MOAT, MOAT_BRUSH_MARK);
    for (int32_t t : block) {
        const bool wall = t == tile(151, 150);
        EXPECT_EQ((m.tile_flags[t] & TILE_MOAT_MARKED) != 0, !wall);
        EXPECT_EQ(find_moat_tile(m, t) != 0, !wall);
    }
    EXPECT_EQ(m.moat_tiles.used_count, 8);

    m.brush_paint_land(1, centre, 150, 2, TILE_MOAT, MOAT_BRUSH_UNMARK);
    EXPECT_EQ(m.tile_flags[centre] & TILE_MOAT_MARKED, 0u);
    EXPECT_EQ(m.moat_tiles.used_count, 0);

    // A moat at once: height 0; a moat tile takes only the remove variant.
    m.brush_paint_land(1, centre, 150, 2, TILE_MOAT, MOAT_BRUSH_DIG_NOW);
    EXPECT_NE(m.tile_flags[centre] & TILE_MOAT, 0u);
    EXPECT_EQ(m.height[centre], 0);
    EXPECT_EQ(m.moat_tiles.entries[find_moat_tile(m, centre)].mode, MOAT_MODE_FILL);
    m.brush_paint_land(1, centre, 150, 2, TILE_MOAT, MOAT_BRUSH_MARK);
    EXPECT_EQ(m.tile_flags[centre] & TILE_MOAT_MARKED, 0u);
    m.brush_paint_land(1, centre, 150, 2, TILE_MOAT, MOAT_BRUSH_REMOVE);
    EXPECT_EQ(m.tile_flags[centre] & (TILE_MOAT | TILE_MOAT_MARKED), 0u);
    EXPECT_EQ(m.height[centre], 8);
    EXPECT_EQ(find_moat_tile(m, centre), 0);
}

// How near the moat brush may mark: no enemy unit within 30 tiles (15 in a
// networked game) outside the editors, and in a multiplayer game the
// castle-distance rule: no enemy castle part within 30 tiles (7 networked),
// an own castle part within 10 or else an own keep within 30. A search of
// radius r reaches r - 1 steps: four-way steps for the enemy tests,
// eight-way for the own castle and keep. One table of cases, each with the
// one thing that decides it.
TEST_F(TerrainBrushTest, MoatBrushKeepsItsDistancesFromEnemiesAndItsOwnCastle) {
    constexpr int32_t X = 200, Y = 200;
    enum Thing { ENEMY_UNIT, ENEMY_WALL, OWN_WALL, OWN_KEEP };
    struct Case {
        int32_t mode;
        bool networked;
        Thing thing;
        int32_t dx, dy;      // where it stands from the brush's centre
        bool own_wall_near;  // an own wall two rows up, for the enemy tests of the castle rule
        bool marked;
    };
    const Case cases[] = {
        // Enemy units, four-way steps: within 30 (15 networked) refuses.
        {GAME_MODE_MILITARY, false, ENEMY_UNIT, 29, 0, false, false},
        {GAME_MODE_MILITARY, false, ENEMY_UNIT, 30, 0, false, true},
        {GAME_MODE_MILITARY, false, ENEMY_UNIT, 15, 14, false, false},
        {GAME_MODE_MILITARY, false, ENEMY_UNIT, 15, 15, false, true},
        {GAME_MODE_MILITARY, true, ENEMY_UNIT, 14, 0, false, false},
        {GAME_MODE_MILITARY, true, ENEMY_UNIT, 15, 0, false, true},
        {GAME_MODE_MAP_EDITOR, false, ENEMY_UNIT, 1, 2, false, true},
        {GAME_MODE_SCENARIO_EDITOR, false, ENEMY_UNIT, 1, 2, false, true},
        // The castle rule of the multiplayer mode: enemy walls within 30
        // (7 networked) four-way steps refuse.
        {GAME_MODE_MULTIPLAYER, false, ENEMY_WALL, 29, 0, true, false},
        {GAME_MODE_MULTIPLAYER, false, ENEMY_WALL, 30, 0, true, true},
        {GAME_MODE_MULTIPLAYER, false, ENEMY_WALL, 10, 19, true, false},
        {GAME_MODE_MULTIPLAYER, true, ENEMY_WALL, 6, 0, true, false},
        {GAME_MODE_MULTIPLAYER, true, ENEMY_WALL, 7, 0, true, true},
        {GAME_MODE_MULTIPLAYER, true, ENEMY_WALL, 3, 4, true, true},
        {GAME_MODE_MILITARY, false, ENEMY_WALL, 3, 0, false, true},
        // Own castle parts within 10 eight-way steps, else a keep within 30.
        {GAME_MODE_MULTIPLAYER, false, OWN_WALL, 9, 9, false, true},
        {GAME_MODE_MULTIPLAYER, false, OWN_WALL, 10, 3, false, false},
        {GAME_MODE_MULTIPLAYER, false, OWN_KEEP, 29, 29, false, true},
        {GAME_MODE_MULTIPLAYER, false, OWN_KEEP, 30, 0, false, false},
        {GAME_MODE_MILITARY, false, OWN_KEEP, 60, 0, false, true},
    };
    const int32_t centre = tile(X, Y);
    for (const Case& c : cases) {
        flat_world();
        reset_simulation();
        g_game_facts.game_mode = c.mode;
        g_net_session.networked = c.networked ? 1 : 0;
        const int32_t tx = X + c.dx, ty = Y + c.dy;
        const int32_t at = tile(tx, ty);
        Chimp& enemy = g_chimp_manager.slots[7];
        switch (c.thing) {
            case ENEMY_UNIT:
                enemy = Chimp{};
                enemy.status = CHIMP_ACTIVE, enemy.player = 2, enemy.type = PERSON_SPEARMAN;
                enemy.tile_x = static_cast<int16_t>(tx), enemy.tile_y = static_cast<int16_t>(ty), enemy.tile = at;
                m.unit_list_head[at] = 7;
                break;
            case ENEMY_WALL:
                flag(tx, ty, TILE_WALL);
                m.owner[at] = 1;  // lord (1 & 7) + 1 = 2
                break;
            case OWN_WALL: flag(tx, ty, TILE_WALL); break;  // owner 0: lord 1
            case OWN_KEEP: {
                const int32_t keep = build(BUILDING_KEEP_2, 1, tx, ty, 1);
                ASSERT_GT(keep, 0);
                table.slots[keep].state = STRUCTURE_LIVE;
                m.building_id[at] = static_cast<int16_t>(keep);
                break;
            }
        }
        if (c.own_wall_near) flag(X, Y - 2, TILE_WALL);
        // The scenario editor marks only while the lord's starting gold pays for it.
        g_net_session.local_slot = 1;
        g_lord_records[1].start_goods[GOOD_GOLD] = c.mode == GAME_MODE_SCENARIO_EDITOR ? 10000 : 0;
        m.brush_paint_land(1, centre, Y, 2, TILE_MOAT, MOAT_BRUSH_MARK);
        EXPECT_EQ((m.tile_flags[centre] & TILE_MOAT_MARKED) != 0, c.marked)
            << "mode " << c.mode << (c.networked ? " networked" : "") << ", thing " << c.thing << " at (" << c.dx
            << ", " << c.dy << ")";
        m.unit_list_head[at] = 0;
        enemy = Chimp{};
    }
    g_net_session.networked = 0;
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_lord_records[1].start_goods[GOOD_GOLD] = 0;
}

TEST_F(TerrainBrushTest, CentreThatIsNotATileOfItsRowChangesNothing) {
    const int32_t t = tile(150, 150);
    const uint8_t before = m.height[t];
    m.brush_smooth(t, 400, 7);
    m.brush_set_height(t, -1, 7, SET_HEIGHT_HIGH);
    m.brush_ground_kind(t, 151, 7, TEXTURE_PLATEAU);
    m.brush_clear(MAP_TILES, 399, 7);
    m.brush_paint_land(1, t, 100000, 7, TILE_WATER, 0);
    m.brush_raise_lower(t, 151, 7, 10);
    m.brush_raise_lower(t, 150, 8, 10);  // no such size
    EXPECT_EQ(m.height[t], before);
    EXPECT_EQ(m.tile_flags[t] & TILE_WATER, 0u);
}

}  // namespace
}  // namespace vk::test
