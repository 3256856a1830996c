// Area marks, attack-spot lists, castle distances and zones, and the
// exclusion zone around the entry signposts.
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "world/area_marks.h"
#include "military/siege_ai.h"
#include "people/missiles.h"
#include "platform/core/random_table.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace vk {
namespace {

using test::flag;
using test::flat_world;
using test::set_height;
using test::tile;

constexpr int32_t CX = 200, CY = 200;

class AreaMarksTest : public ::testing::Test {
protected:
    void SetUp() override {
        flat_world();
        region = m.region_id[tile(CX, CY)];
    }
    void TearDown() override {
        clear_structure_slots();
        for (int32_t& slot : signpost_list) slot = 0;
    }

    Structure& building(int32_t slot, int32_t type, int32_t owner, int32_t x, int32_t y, int32_t size) {
        Structure& b = g_structure_table.slots[slot];
        b = Structure{};
        b.state = STRUCTURE_LIVE, b.type = static_cast<int16_t>(type), b.owner = static_cast<int16_t>(owner);
        b.tile_x = static_cast<int16_t>(x), b.tile_y = static_cast<int16_t>(y), b.footprint_size = size;
        b.base_height = 8;
        for (int32_t dy = 0; dy < size; ++dy)
            for (int32_t dx = 0; dx < size; ++dx) m.building_id[tile(x + dx, y + dy)] = static_cast<int16_t>(slot);
        return b;
    }

    // The list's records up to its end record (or the limit).
    std::vector<std::pair<int32_t, int32_t>> spots(int32_t count) const {
        std::vector<std::pair<int32_t, int32_t>> v;
        for (int32_t i = 0; i < count; ++i) v.emplace_back(s.attack_spots[i][0], s.attack_spots[i][1]);
        return v;
    }

    TileSearcher& s = g_tile_searcher;
    WorldMap& m = g_world_map;
    int32_t region = 0;
};

TEST_F(AreaMarksTest, DeathMarksRiseByDistanceAndStopNear252) {
    m.death_marks[tile(CX, CY)] = 249;
    s.raise_death_marks_around(CX, CY);
    EXPECT_EQ(m.death_marks[tile(CX, CY)], 252);
    EXPECT_EQ(m.death_marks[tile(CX + 1, CY + 1)], 2);
    EXPECT_EQ(m.death_marks[tile(CX - 2, CY)], 1);
    EXPECT_EQ(m.death_marks[tile(CX + 3, CY)], 0);
    s.raise_death_marks_around(CX, CY);
    EXPECT_EQ(m.death_marks[tile(CX, CY)], 252);  // at 250 or more nothing is added
    EXPECT_EQ(m.death_marks[tile(CX + 1, CY + 1)], 4);
    // A wall the step mask does not cross keeps the marks out.
    flag(CX + 5, CY, TILE_ROUGH_BLOCKING);
    s.refresh_all_tiles();
    s.raise_death_marks_around(CX + 4, CY);
    EXPECT_EQ(m.death_marks[tile(CX + 5, CY)], 0);
}

TEST_F(AreaMarksTest, AiMarksAndTheirSearch) {
    m.ai_marks[tile(CX, CY)] = 0x01;
    s.mark_ai_area(3, CX, CY, AREA_MARK_ARCHER);
    EXPECT_EQ(m.ai_marks[tile(CX + 1, CY)], 0);  // a low bit on the start keeps the area alone
    m.ai_marks[tile(CX, CY)] = 0;
    s.mark_ai_area(3, CX, CY, AREA_MARK_ARCHER);
    EXPECT_EQ(m.ai_marks[tile(CX + 2, CY + 2)], AREA_MARK_ARCHER);
    EXPECT_EQ(m.ai_marks[tile(CX, CY - 3)], AREA_MARK_ARCHER);  // the first tile beyond is marked too
    auto count = [&](uint8_t b) {
        int32_t n = 0;
        for (uint8_t v : m.ai_marks) n += (v & b) != 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count(AREA_MARK_ARCHER), 25 + 1);
    s.mark_ai_area_0x20(1, CX + 20, CY);
    EXPECT_EQ(count(AREA_MARK_0x20), 1 + 1);
    // Bit 8 does not spread from impassable tiles; 0x80 spreads over marks.
    flag(CX - 20, CY, TILE_WATER);
    s.mark_ai_area(5, CX - 20, CY, 8);
    EXPECT_EQ(count(8), 1);
    s.mark_ai_area(1, CX - 1, CY, AREA_MARK_TENT);
    EXPECT_EQ(m.ai_marks[tile(CX - 1, CY - 1)], AREA_MARK_ARCHER | AREA_MARK_TENT);

    EXPECT_EQ(s.find_ai_mark(10, CX + 10, CY, AREA_MARK_ARCHER), 1);
    EXPECT_EQ(s.result_c[0], CX + 3);  // the approach tile beside the marked area
    EXPECT_EQ(s.find_ai_mark(3, CX + 10, CY, AREA_MARK_ARCHER), 0);
    EXPECT_EQ(s.find_ai_mark(30, CX + 10, CY, AREA_MARK_SUPPORT), 0);
}

// Setting fire around a tile lights at most 100 tiles of the flood within
// the radius, each a fire of strength 2; a smaller area burns whole.
TEST_F(AreaMarksTest, SettingFireLightsAtMostAHundredTilesOfStrengthTwo) {
    struct Case {
        int32_t radius, fires;
    };
    // Radius 3 reaches the 5 x 5 block (25 tiles), radius 6 the 11 x 11
    // block (121 tiles): only 100 of them burn.
    // Every fire lands one tile NE of its tile (the random offset of value 63
    // for every draw), so no two fall on one tile.
    const RandomTable held = g_random_table;
    for (int16_t& v : g_random_table.table) v = 63;
    g_random_table.value_a = 63;
    for (const Case& c : {Case{3, 25}, Case{6, 100}}) {
        missile_table_reset();
        s.set_fire_around(tile(CX, CY), c.radius);
        int32_t fires = 0, other_strength = 0;
        for (int32_t i = 1; i < MISSILE_SLOTS; ++i) {
            const Missile& f = g_missile_table.slots[i];
            if (f.state == 0 || f.kind != MISSILE_KIND_FIRE) continue;
            ++fires;
            if (f.fire_strength != 2) ++other_strength;
        }
        EXPECT_EQ(fires, c.fires) << "radius " << c.radius;
        EXPECT_EQ(other_strength, 0) << "radius " << c.radius;
    }
    g_random_table = held;
    missile_table_reset();
    for (int32_t t = 0; t < MAP_TILES; ++t) m.texture_kind[t] = 0;
}

TEST_F(AreaMarksTest, CastleDistanceAndTheStepTowardTheCastle) {
    m.ai_zone[tile(CX, CY)] = 1;
    m.ai_zone[tile(CX + 1, CY)] = 1;
    m.ai_zone[tile(CX + 2, CY)] = 90;  // no histogram slot: not counted, nothing written outside
    s.build_castle_distance(20);
    EXPECT_EQ(g_siege_ai.zone_histogram[1], 2);
    EXPECT_EQ(m.castle_distance[tile(CX, CY)], 1);
    EXPECT_EQ(m.castle_distance[tile(CX - 3, CY)], 4);
    EXPECT_EQ(m.castle_distance[tile(CX - 2, CY - 2)], 5);  // straight steps only
    EXPECT_EQ(m.castle_distance[tile(CX - 30, CY)], 0);     // past the limit
    // The ring one step beyond the limit of 20 is written as it is queued;
    // the next one is not.
    EXPECT_EQ(m.castle_distance[tile(CX - 20, CY)], 21);
    EXPECT_EQ(m.castle_distance[tile(CX + 21, CY)], 21);
    EXPECT_EQ(m.castle_distance[tile(CX - 21, CY)], 0);
    EXPECT_EQ(m.castle_distance[tile(CX, CY + 20)], 21);

    const int32_t t = s.step_toward_castle(5, CX - 10, CY);
    EXPECT_EQ(t, tile(CX - 5, CY));  // five steps reach castle distance 6
    EXPECT_EQ(s.castle_gain, 11 - 6);
    // Next to the castle every tile has distance 3 or less: nothing.
    EXPECT_EQ(s.step_toward_castle(1, CX, CY), 0);
    // Equal distances: the smaller Manhattan distance from the start wins
    // over the one considered first.
    for (int32_t y = CY - 2; y <= CY + 2; ++y)
        for (int32_t x = CX - 12; x <= CX - 8; ++x) m.castle_distance[tile(x, y)] = 20;
    m.castle_distance[tile(CX - 8, CY - 2)] = 9;   // Manhattan 4, reached early
    m.castle_distance[tile(CX - 10, CY + 2)] = 9;  // Manhattan 2, reached later
    EXPECT_EQ(s.step_toward_castle(2, CX - 10, CY), tile(CX - 10, CY + 2));
}

TEST_F(AreaMarksTest, AttackSpotsAroundABuilding) {
    building(3, 20, 2, CX, CY, 2);
    const int32_t n = s.attack_spots_around_building(3, 10, region, 1);
    ASSERT_EQ(n, 50);  // at least 50 records
    // Ring 1 first: the 8 cells touching the 2x2 footprint, each with the
    // footprint cell beside it.
    std::set<int32_t> ring;
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t t = s.attack_spots[i][0];
        ring.insert(t);
        const int32_t y = TILE_ROW[static_cast<size_t>(t)], x = tile_x(t, y);
        EXPECT_TRUE(x == CX - 1 || x == CX + 2 || y == CY - 1 || y == CY + 2);
        ASSERT_NE(s.attack_spots[i][1], 0);
        EXPECT_EQ(m.building_id[s.attack_spots[i][1]], 3);
    }
    EXPECT_EQ(ring.size(), 8u);
    EXPECT_EQ(s.attack_spots[8][1], 0);  // farther rings have no second
    // A cell far below the building's height is left out.
    set_height(CX - 1, CY, 60);
    s.attack_spots_around_building(3, 10, region, 1);
    for (int32_t i = 0; i < 8; ++i) EXPECT_NE(s.attack_spots[i][0], tile(CX - 1, CY));
    // No such building: an empty list.
    EXPECT_EQ(s.attack_spots_around_building(500, 10, region, 1), 0);
    EXPECT_EQ(s.attack_spots[0][0], 0);
}

TEST_F(AreaMarksTest, AttackSpotsAroundATileTakeTheRingOfTwoFirst) {
    const int32_t n = s.attack_spots_around_tile(0, CX, CY, 100, region, 1);
    EXPECT_EQ(n, 200);
    for (int32_t i = 0; i < 16; ++i) {
        const int32_t t = s.attack_spots[i][0];
        const int32_t y = TILE_ROW[static_cast<size_t>(t)], x = tile_x(t, y);
        EXPECT_EQ(std::max(std::abs(x - CX), std::abs(y - CY)), 2);
        EXPECT_EQ(s.attack_spots[i][1], 1);
    }
    EXPECT_EQ(s.attack_spots[16][1], 0);  // 16 at distance 2: the ring of 1 is skipped
    // With the ring of two mostly under water, the ring of one follows it.
    for (int32_t d = -2; d <= 2; ++d) {
        flag(CX + d, CY - 2, TILE_WATER), flag(CX + d, CY + 2, TILE_WATER), flag(CX - 2, CY + d, TILE_WATER);
    }
    s.refresh_all_tiles();
    s.relabel_regions(RELABEL_NOW);
    region = m.region_id[tile(CX, CY)];
    s.attack_spots_around_tile(0, CX, CY, 10, region, 1);
    int32_t i = 0;
    for (; s.attack_spots[i][1] == 1; ++i) {
        const int32_t t = s.attack_spots[i][0];
        const int32_t y = TILE_ROW[static_cast<size_t>(t)], x = tile_x(t, y);
        EXPECT_EQ(std::max(std::abs(x - CX), std::abs(y - CY)), i < 3 ? 2 : 1) << i;
    }
    EXPECT_EQ(i, 3 + 8);
}

TEST_F(AreaMarksTest, AttackSpotsNearWallsPairTilesWithEnemyWalls) {
    for (int32_t y = CY - 3; y <= CY + 3; ++y) {
        flag(CX + 3, y, TILE_WALL);
        m.owner[tile(CX + 3, y)] = 1;  // lord 2
    }
    s.refresh_all_tiles();
    s.relabel_regions(RELABEL_NOW);
    region = m.region_id[tile(CX, CY)];
    const int32_t n = s.attack_spots_near_walls(tile(CX, CY), 5, region, 1, 0, 2);  // E first
    EXPECT_EQ(n, 50);
    std::set<int32_t> west;
    int32_t i = 0;
    for (; i < n && s.attack_spots[i][1] != 0; ++i) {
        const int32_t t = s.attack_spots[i][0], w = s.attack_spots[i][1];
        EXPECT_NE(m.tile_flags[w] & TILE_WALL, 0u);
        EXPECT_EQ(m.tile_flags[t] & WALL_OR_SOLID, 0u);
        const int32_t ty = TILE_ROW[static_cast<size_t>(t)], wy = TILE_ROW[static_cast<size_t>(w)];
        EXPECT_EQ(std::abs(tile_x(t, ty) - tile_x(w, wy)) + std::abs(ty - wy), 1);
        if (w == t + 1) west.insert(t);
    }
    EXPECT_EQ(west.size(), 7u);  // every tile west of the wall, paired with the wall east of it
    for (; i < n; ++i) EXPECT_EQ(s.attack_spots[i][1], 0);  // then the rest without a wall
    // Own walls are no target; the enemy-wall builder compares lords.
    EXPECT_EQ(s.attack_spots_near_walls(tile(CX, CY), 5, region, 2, 0, 2), 50);
    EXPECT_EQ(s.attack_spots[0][1], 0);
    s.attack_spots_near_enemy_walls(tile(CX, CY), 5, region, 1);
    EXPECT_NE(s.attack_spots[0][1], 0);
    // Mode 1 floods three steps and skips walls with a person on them.
    m.unit_list_head[tile(CX + 3, CY)] = 5;
    const int32_t near = s.attack_spots_near_walls(tile(CX + 2, CY), 5, region, 1, 1, 2);
    EXPECT_LT(near, 50);
    EXPECT_EQ(s.attack_spots[near][0], 0);  // ended by an empty record
    for (int32_t k = 0; k < near; ++k) EXPECT_NE(s.attack_spots[k][1], tile(CX + 3, CY));
    m.unit_list_head[tile(CX + 3, CY)] = 0;
}

TEST_F(AreaMarksTest, CastleZoneFillsTheCastleAndCountsWallsAsSeven) {
    LordRecord* l = g_lords_state.lord(1);
    ASSERT_NE(l, nullptr);
    building(3, 40, 1, CX, CY, 1);
    l->key_buildings[KEY_BUILDING_KEEP] = KeyBuilding{3, CX, CY, tile(CX, CY), 0, {}};
    // A closed ring of high walls three steps around the keep; a rough tile
    // inside that no step reaches; the entry point outside.
    for (int32_t d = -3; d <= 3; ++d)
        for (auto [x, y] : {std::pair{CX + d, CY - 3}, {CX + d, CY + 3}, {CX - 3, CY + d}, {CX + 3, CY + d}}) {
            flag(x, y, TILE_WALL);
            m.height[tile(x, y)] = 40;
        }
    flag(CX - 1, CY - 1, TILE_ROUGH_BLOCKING);
    s.refresh_all_tiles();
    s.relabel_regions(RELABEL_NOW);
    g_lords_state.game.entry_points[0].tile = tile(CX + 20, CY);
    std::fill(std::begin(m.ai_zone), std::end(m.ai_zone), uint8_t{0});
    s.build_castle_zone_layer(1, CASTLE_ZONE_RINGS, 0);
    EXPECT_EQ(m.ai_zone[tile(CX, CY)], 1);
    EXPECT_EQ(m.ai_zone[tile(CX + 2, CY + 2)], 1);      // the castle's walkable inside
    EXPECT_EQ(m.ai_zone[tile(CX - 1, CY - 1)], 2);      // a ring step further
    EXPECT_EQ(m.ai_zone[tile(CX + 3, CY)], 1 + 1 + 6);  // the wall
    EXPECT_EQ(m.ai_zone[tile(CX + 3, CY + 3)], 8);      // spread along the wall tops
    EXPECT_EQ(m.ai_zone[tile(CX + 4, CY)], 0);          // the entry's region is left out
    for (int32_t t = 0; t < MAP_TILES; ++t) ASSERT_LE(m.ai_zone[t], 79);

    std::fill(std::begin(m.ai_zone), std::end(m.ai_zone), uint8_t{0});
    s.build_castle_zone_layer(1, CASTLE_ZONE_CASTLE_ONLY, 0);  // the castle only
    EXPECT_EQ(m.ai_zone[tile(CX + 2, CY + 2)], 1);
    EXPECT_EQ(m.ai_zone[tile(CX - 1, CY - 1)], 0);
    EXPECT_EQ(m.ai_zone[tile(CX + 3, CY)], 0);
    l->key_buildings[KEY_BUILDING_KEEP] = KeyBuilding{};
    g_lords_state.game.entry_points[0].tile = 0;
}

TEST_F(AreaMarksTest, ExclusionZoneClearsAroundSignposts) {
    building(2, 52, 1, CX, CY, 1);
    signpost_list[0] = 2;
    building(3, 20, 2, CX + 2, CY, 1);  // a house: removed
    building(4, 11, 2, CX - 2, CY, 1);  // a kept type
    building(5, 20, 2, CX + 9, CY, 1);  // out of reach
    flag(CX, CY + 2, TILE_WALL | TILE_WALL_PIECE);
    set_height(CX, CY + 2, 8);
    m.height[tile(CX, CY + 2)] = 40;
    flag(CX, CY - 3, TILE_MOAT);
    m.height[tile(CX, CY - 3)] = 0;
    const int32_t e = add_moat_tile(m, 1, CX, CY - 3, 1);
    ASSERT_NE(e, 0);
    flag(CX + 1, CY + 1, TILE_PITCH_DITCH);
    s.clear_exclusion_zone(3);
    EXPECT_EQ(g_structure_table.slots[3].state, STRUCTURE_REMOVING);
    EXPECT_EQ(g_structure_table.slots[4].state, STRUCTURE_LIVE);
    EXPECT_EQ(g_structure_table.slots[5].state, STRUCTURE_LIVE);
    EXPECT_EQ(m.tile_flags[tile(CX, CY + 2)] & (TILE_WALL | TILE_WALL_PIECE), 0u);
    EXPECT_EQ(m.height[tile(CX, CY + 2)], 8);
    EXPECT_EQ(m.tile_flags[tile(CX, CY - 3)] & TILE_MOAT, 0u);
    EXPECT_EQ(m.height[tile(CX, CY - 3)], 8);
    EXPECT_EQ(find_moat_tile(m, tile(CX, CY - 3)), 0);
    EXPECT_EQ(m.tile_flags[tile(CX + 1, CY + 1)] & TILE_PITCH_DITCH, 0u);
}

}  // namespace
}  // namespace vk
