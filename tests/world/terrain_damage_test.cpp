// Terrain damage: walls by neighbour count and the first-hit rule, buildings
// hit at a tile and over an area, digging and height edits, the target test
// and the build preview's cycle.
#include "buildings/build_undo.h"
#include "buildings/buildings_fixture.h"
#include "buildings/goods.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "military/tribes.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "world/build_preview.h"
#include "world/terrain_damage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vk::test {
namespace {

class TerrainDamageTest : public SimulationTest {
protected:
    void SetUp() override {
        flat_world();
        reset_simulation();
        g_chimp_manager.clear_all_chimps();
        missile_table_reset();
        g_siege_ai = SiegeAi{};
        for (int32_t& n : g_net_session.buildings_destroyed) n = 0;
    }
    void TearDown() override {
        g_chimp_manager.clear_all_chimps();
        missile_table_reset();
        SimulationTest::TearDown();
    }

    WorldMap& m = g_world_map;

    // A stone wall standing `over` units above its base of 8.
    static void wall(int32_t x, int32_t y, int32_t over, uint32_t extra = 0) {
        flag(x, y, TILE_WALL | extra);
        g_world_map.base_height[tile(x, y)] = 8;
        g_world_map.height[tile(x, y)] = static_cast<uint8_t>(8 + over);
    }
    static int32_t over_base(int32_t x, int32_t y) {
        return g_world_map.height[tile(x, y)] - g_world_map.base_height[tile(x, y)];
    }
    // A live building stamped on the map (solid footprint, building slots).
    int32_t stamp(int32_t type, int32_t x, int32_t y, int32_t size, int32_t hp, int32_t owner = 1) {
        const int32_t slot = table.create_structure(owner, x, y, 8, type, size, 0, 0);
        if (slot == 0) return 0;
        Structure& s = table.slots[slot];
        s.state = STRUCTURE_LIVE;
        s.hit_points = s.max_hit_points = static_cast<int16_t>(hp);
        for (int32_t dy = 0; dy < size; ++dy)
            for (int32_t dx = 0; dx < size; ++dx) {
                m.building_id[tile(x + dx, y + dy)] = static_cast<int16_t>(slot);
                flag(x + dx, y + dy, TILE_FOOTPRINT_SOLID);
            }
        return slot;
    }
    int32_t hit(int32_t x, int32_t y, int32_t damage, WallSpare spare = WALL_TAKES_BLOW, int32_t player = 2,
                BlowKind melee = BLOW_PLAIN) {
        return damage_tile(tile(x, y), x, y, damage, spare, player, melee);
    }
    // A person of the table in slot n with its serial.
    static Chimp& person(int32_t n, int32_t serial) {
        Chimp& c = g_chimp_manager.slots[n];
        c.status = 2;
        c.serial = serial;
        return c;
    }
};

// A stone wall 30 over its base hit for 10: free-standing loses 15, a wall in
// a line 10, a junction 5. Solid footprint cells count as wall neighbours.
TEST_F(TerrainDamageTest, StoneWallDamageFollowsStraightNeighbours) {
    struct Case {
        int32_t n, e, s, w;  // neighbour kinds: 0 none, 1 wall, 2 solid footprint
        int32_t loss;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 15}, {1, 0, 0, 0, 15}, {1, 0, 1, 0, 10}, {2, 0, 1, 0, 10},
        {1, 1, 1, 0, 5},  {1, 1, 1, 1, 5},  {0, 0, 0, 0, 15},
    };
    int32_t x = 120;
    for (const Case& c : cases) {
        x += 6;
        const int32_t y = 150;
        wall(x, y, 30);
        const int32_t kinds[4] = {c.n, c.e, c.s, c.w};
        for (int32_t k = 0; k < 4; ++k) {
            const DirectionStep d = DIRECTION_STEPS[2 * k];
            if (kinds[k] == 1) wall(x + d.dx, y + d.dy, 30);
            if (kinds[k] == 2) flag(x + d.dx, y + d.dy, TILE_FOOTPRINT_SOLID);
        }
        const int32_t hits_before = g_siege_ai.wall_hits;
        const int32_t noise_before = g_game_facts.battle_activity;
        EXPECT_EQ(hit(x, y, 10), 0);
        EXPECT_EQ(over_base(x, y), 30 - c.loss) << "x " << x;
        EXPECT_EQ(m.wall_damage[tile(x, y)], c.loss);
        EXPECT_EQ(g_siege_ai.wall_hits, hits_before + 1);
        EXPECT_EQ(g_game_facts.battle_activity, noise_before + 20 * c.loss);
    }
}

TEST_F(TerrainDamageTest, HighStoneWallDropsTwentyOnItsFirstHitOnly) {
    wall(150, 150, 70);
    wall(150, 149, 70);
    wall(150, 151, 70);
    EXPECT_EQ(hit(150, 150, 10), 0);
    EXPECT_EQ(over_base(150, 150), 40);  // 20 at once, then 10
    EXPECT_EQ(m.wall_damage[tile(150, 150)], 10);
    EXPECT_EQ(hit(150, 150, 10), 0);
    EXPECT_EQ(over_base(150, 150), 30);

    // Exactly 60 over: no drop. A light wall takes the damage as it comes.
    wall(160, 150, 60);
    wall(160, 149, 60);
    wall(160, 151, 60);
    hit(160, 150, 10);
    EXPECT_EQ(over_base(160, 150), 50);
    wall(170, 150, 70, TILE_WALL_LIGHT);
    hit(170, 150, 10);
    EXPECT_EQ(over_base(170, 150), 60);

    // A spared blow takes nothing and does not use up the first hit.
    wall(180, 150, 70);
    EXPECT_EQ(hit(180, 150, 10, WALL_SPARED), 0);
    EXPECT_EQ(over_base(180, 150), 70);
    EXPECT_EQ(m.wall_damage[tile(180, 150)], 0);
    EXPECT_EQ(g_siege_ai.wall_hits, 5);
}

TEST_F(TerrainDamageTest, BatteredWallCapsItsDamageAndFallsToItsBase) {
    wall(150, 150, 240);
    wall(150, 149, 240);
    wall(150, 151, 240);
    // Lodged arrows on the wall fall with it.
    const int32_t t = tile(150, 150);
    m.appearance_bits[t] |= 0x1000;
    g_missile_table.slots[7] = Missile{};
    g_missile_table.slots[7].state = 1;
    g_missile_table.slots[7].kind = 12;
    g_missile_table.slots[7].tile_index = t;
    g_tile_searcher.regions_stale = 0;

    int32_t result = 0, blows = 0;
    while (result == 0 && blows < 100) {
        result = hit(150, 150, 10);
        ++blows;
        if (result == 0) {
            EXPECT_LE(m.wall_damage[t], 200);
            EXPECT_TRUE((m.tile_flags[t] & TILE_WALL) != 0);
        }
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(blows, 22);  // 20 + 22 x 10 = 240: the base is reached on blow 22
    EXPECT_EQ(m.wall_damage[t], 0);
    EXPECT_EQ(m.height[t], m.base_height[t]);
    EXPECT_EQ(m.tile_flags[t] & (TILE_WALL | TILE_WALL_LIGHT | TILE_WALL_PIECE | TILE_WALL_CORNER | TILE_STAIRS), 0u);
    EXPECT_EQ(g_tile_searcher.regions_stale, 1);
    EXPECT_EQ(g_missile_table.slots[7].state, 3);
    EXPECT_EQ(m.appearance_bits[t] & 0x1000, 0);
    EXPECT_EQ(hit(150, 150, 10), 1);  // nothing left
}

TEST_F(TerrainDamageTest, FixedWallsEmptyTilesAndTilesOutsideThePlayableArea) {
    wall(150, 150, 30, TILE_WALL_FIXED);
    EXPECT_EQ(hit(150, 150, 10), 0);
    EXPECT_EQ(over_base(150, 150), 30);
    EXPECT_EQ(g_siege_ai.wall_hits, 0);
    EXPECT_EQ(hit(140, 140, 10), 1);
    // A border tile, a tile index that is not (x, y), a position off the map.
    EXPECT_EQ(damage_tile(tile(199, 0), 199, 0, 10, WALL_TAKES_BLOW, 2, BLOW_PLAIN), 1);
    wall(150, 152, 30);
    EXPECT_EQ(damage_tile(tile(150, 152), 151, 152, 10, WALL_TAKES_BLOW, 2, BLOW_PLAIN), 1);
    EXPECT_EQ(over_base(150, 152), 30);
    EXPECT_EQ(damage_tile(5, 5000, -3, 10, WALL_TAKES_BLOW, 2, BLOW_PLAIN), 1);
}

TEST_F(TerrainDamageTest, BuildingLosesHitPointsAndFallsAtZero) {
    const int32_t slot = stamp(13, 150, 150, 3, 25);
    ASSERT_NE(slot, 0);
    EXPECT_EQ(hit(151, 151, 10), 0);
    EXPECT_EQ(at(slot).hit_points, 15);
    EXPECT_EQ(g_game_facts.battle_activity, 200);
    EXPECT_EQ(hit(152, 150, 10), 0);
    EXPECT_EQ(hit(150, 152, 10, WALL_TAKES_BLOW, 3), 1);
    EXPECT_EQ(at(slot).state, STRUCTURE_REMOVING);
    EXPECT_EQ(g_net_session.buildings_destroyed[3], 1);
    EXPECT_EQ(hit(150, 150, 10), 1);  // being removed: nothing to attack
    EXPECT_EQ(g_net_session.buildings_destroyed[3], 1);
    EXPECT_EQ(g_siege_ai.wall_hits, 0);

    // Open types and farm fields are not hurt.
    const int32_t yard = stamp(BUILDING_GOODS_YARD, 160, 150, 3, 100);
    EXPECT_EQ(hit(160, 150, 10), 1);
    EXPECT_EQ(at(yard).hit_points, 100);
    const int32_t farm = stamp(BUILDING_WHEAT_FARM, 170, 150, 3, 100);
    flag(170, 150, TILE_FIELD_WHEAT);
    EXPECT_EQ(hit(170, 150, 10), 1);
    EXPECT_EQ(hit(171, 151, 10), 0);
    EXPECT_EQ(at(farm).hit_points, 90);
}

TEST_F(TerrainDamageTest, DestructionFollowsTheBuildingType) {
    // A stone tower is deleted at once; a ruin takes its place.
    const int32_t tower = stamp(76, 150, 150, 5, 10);
    EXPECT_EQ(hit(150, 150, 10, WALL_TAKES_BLOW, 2), 1);
    // The ruin (build code 117, type 88) took the tower's freed slot.
    EXPECT_EQ(at(tower).state, STRUCTURE_CREATED);
    EXPECT_EQ(at(tower).type, BUILDING_TOWER_RUIN_3);
    EXPECT_EQ(at(tower).footprint_size, 5);
    EXPECT_EQ(m.building_id[tile(154, 154)], tower);
    EXPECT_EQ(g_net_session.buildings_destroyed[2], 1);

    // Ruins are not counted.
    stamp(BUILDING_TOWER_RUIN_5, 160, 150, 2, 5);
    hit(160, 150, 10, WALL_TAKES_BLOW, 2);
    EXPECT_EQ(g_net_session.buildings_destroyed[2], 1);

    // The tunneller of a fallen tunnel entrance: its path is cut where it is.
    Chimp& digger = person(5, 77);
    digger.path_step = 3;
    digger.path_length = 12;
    const int32_t entrance = stamp(BUILDING_TUNNEL_ENTRANCE, 170, 150, 2, 5);
    at(entrance).recorded_person = 5;
    at(entrance).recorded_serial = 77;
    hit(170, 150, 10);
    EXPECT_EQ(at(entrance).state, STRUCTURE_REMOVING);
    EXPECT_EQ(digger.ai_status, 110);
    EXPECT_EQ(digger.fade, 32);
    EXPECT_EQ(digger.state_ticks, 32);
    EXPECT_EQ(digger.path_length, 3);

    // A siege platform's engine follows the platform's hit points, then stops.
    Chimp& engine = person(6, 88);
    engine.max_hps = engine.hps = 400;
    const int32_t platform = stamp(BUILDING_SIEGE_PLATFORM, 180, 150, 2, 100);
    at(platform).recorded_person = 6;
    at(platform).recorded_serial = 88;
    at(platform).max_hit_points = 100;
    EXPECT_EQ(hit(180, 150, 25), 0);
    EXPECT_EQ(engine.hps, 300);
    engine.building = static_cast<int16_t>(platform);
    EXPECT_EQ(hit(180, 150, 80), 1);
    EXPECT_EQ(at(platform).state, STRUCTURE_FREE);
    EXPECT_EQ(engine.ai_status, 110);
    EXPECT_EQ(engine.building, 0);
}

// A fallen oil smelter with pitch in stock burns where it stood: a fire of
// strength 3 with up to 4 pitch, of strength 5 and smoke above that; without
// pitch it is only marked for removal.
TEST_F(TerrainDamageTest, AFallenOilSmelterBurnsByItsPitch) {
    struct Case {
        int32_t pitch, strength, smoke;
    };
    for (const Case& c : {Case{1, 3, 0}, Case{4, 3, 0}, Case{5, 5, 1}, Case{0, 0, 0}}) {
        missile_table_reset();
        const int32_t slot = stamp(BUILDING_OIL_SMELTER, 150, 150, 4, 10);
        ASSERT_GT(slot, 0);
        table.slots[slot].stock[GOOD_PITCH] = static_cast<int16_t>(c.pitch);
        EXPECT_EQ(hit(150, 150, 10), 1);
        int32_t strength = 0, smoke = 0;
        for (int32_t i = 1; i < MISSILE_SLOTS; ++i) {
            const Missile& f = g_missile_table.slots[i];
            if (f.state == 0) continue;
            if (f.kind == MISSILE_KIND_FIRE) strength = std::max<int32_t>(strength, f.fire_strength);
            // The smoke of the larger fire stands at the smelter's own point.
            if (f.kind == MISSILE_KIND_SMOKE && f.pos[0] == 150 * 8 + 16 && f.pos[1] == 150 * 8 + 16) ++smoke;
        }
        EXPECT_EQ(strength, c.strength) << "pitch " << c.pitch;
        EXPECT_GE(smoke, c.smoke) << "pitch " << c.pitch;
        if (c.pitch == 0) EXPECT_EQ(table.slots[slot].state, STRUCTURE_REMOVING);
        else EXPECT_EQ(table.slots[slot].state, STRUCTURE_FREE) << "pitch " << c.pitch;
        for (int32_t dy = 0; dy < 4; ++dy)
            for (int32_t dx = 0; dx < 4; ++dx) {
                m.building_id[tile(150 + dx, 150 + dy)] = 0;
                m.tile_flags[tile(150 + dx, 150 + dy)] &= ~TILE_FOOTPRINT_SOLID;
            }
        table.slots[slot].state = STRUCTURE_FREE;
    }
}

// The ruin of a fallen tower is nobody's building: it costs its owner
// nothing (ruin type 87 shares the 50 gold of the engines' entries),
// leaves the owner's undo as it was and stands although the enemy who
// brought the tower down is right beside it.
TEST_F(TerrainDamageTest, AFallenTowersRuinIsFreeKeepsTheUndoAndStandsBesideEnemies) {
    g_net_session.local_slot = 1;
    LordRecord& lord1 = g_lords_state.lords[1];
    lord1.goods[GOOD_GOLD] = 100;
    const int32_t hut = stamp(BUILDING_WOODCUTTERS_HUT, 130, 150, 3, 100);
    g_build_undo = BuildUndo{};
    arm_undo_building(hut);
    ASSERT_EQ(g_build_undo.kind, UNDO_KIND_BUILDING);
    ASSERT_EQ(g_build_undo.index, hut);
    // Lord 2's archers stand beside both towers.
    for (const int32_t x : {149, 166}) {
        const int32_t archer = g_chimp_manager.spawn_chimp(2, 2, x * 8, 152 * 8, 8, PERSON_ARCHER);
        ASSERT_GT(archer, 0);
        g_chimp_manager.slots[archer].status = CHIMP_ACTIVE;
    }
    struct Case {
        int32_t type, x, size, ruin_type;
    };
    for (const Case& c : {Case{BUILDING_TOWER_2, 150, 4, BUILDING_TOWER_RUIN_2},
                          Case{BUILDING_TOWER_3, 160, 5, BUILDING_TOWER_RUIN_3}}) {
        const int32_t tower = stamp(c.type, c.x, 150, c.size, 10);
        EXPECT_EQ(hit(c.x, 150, 10, WALL_TAKES_BLOW, 2), 1) << c.type;
        const Structure* ruin = table.used(m.building_id[tile(c.x, 150)]);
        ASSERT_NE(ruin, nullptr) << "no ruin where tower " << c.type << " stood";
        EXPECT_EQ(ruin->type, c.ruin_type);
        EXPECT_EQ(ruin->owner, 1);
        EXPECT_EQ(ruin->tile_x, c.x);
        EXPECT_EQ(ruin->footprint_size, c.size);
        EXPECT_EQ(m.building_id[tile(c.x + c.size - 1, 150 + c.size - 1)], m.building_id[tile(c.x, 150)]);
        EXPECT_EQ(lord1.goods[GOOD_GOLD], 100) << "ruin of tower " << c.type;
        EXPECT_EQ(g_build_undo.kind, UNDO_KIND_BUILDING);
        EXPECT_EQ(g_build_undo.index, hut) << "the undo still takes back the hut";
        EXPECT_EQ(g_build_undo.ticks_left, UNDO_TICKS);
        (void)tower;
    }
    // A command cannot place a ruin.
    EXPECT_EQ(place_building(1, 180, 150, 115, 2, 15), PLACE_REFUSED);
    EXPECT_EQ(m.building_id[tile(180, 150)], 0);
    g_build_undo = BuildUndo{};
    lord1.goods[GOOD_GOLD] = 0;
}

TEST_F(TerrainDamageTest, MeleeOnAGateBringsDownItsDrawbridgeEvenWhenTheGateStands) {
    const int32_t gate = stamp(BUILDING_GATE_MAIN, 150, 150, 3, 200);
    const int32_t bridge = stamp(BUILDING_DRAWBRIDGE, 150, 153, 3, 50);
    EXPECT_EQ(hit(151, 151, 10, WALL_TAKES_BLOW, 2, BLOW_PLAIN), 0);
    EXPECT_EQ(at(bridge).state, STRUCTURE_LIVE);
    EXPECT_EQ(hit(151, 151, 10, WALL_TAKES_BLOW, 2, BLOW_MELEE), 0);
    EXPECT_EQ(at(gate).state, STRUCTURE_LIVE);
    EXPECT_EQ(at(gate).hit_points, 180);
    EXPECT_EQ(at(bridge).state, STRUCTURE_REMOVING);
}

TEST_F(TerrainDamageTest, LightWallOfAWoodenGateHitsTheGate) {
    const int32_t gate = stamp(BUILDING_GATE_WOOD, 150, 150, 3, 100);
    wall(148, 150, 20, TILE_WALL_LIGHT);
    at(gate).tile_list[0] = tile(148, 150);
    EXPECT_EQ(hit(148, 150, 10), 0);
    EXPECT_EQ(at(gate).hit_points, 90);
    EXPECT_EQ(over_base(148, 150), 20);
    EXPECT_EQ(g_game_facts.battle_activity, 0);  // the gate's blow makes no noise
    EXPECT_EQ(g_siege_ai.wall_hits, 0);
}

TEST_F(TerrainDamageTest, BuildingOwningATileIsTheGateBeforeAnyTower) {
    const int32_t t = tile(140, 140);
    const int32_t tower_a = stamp(BUILDING_TOWER_1, 150, 150, 2, 50);
    const int32_t gate = stamp(BUILDING_GATE_WOOD, 160, 150, 3, 50);
    const int32_t tower_b = stamp(BUILDING_TOWER_1, 170, 150, 2, 50);
    EXPECT_EQ(find_building_at_tile(t), 0);
    m.building_id[t] = 9;
    EXPECT_EQ(find_building_at_tile(t), 9);
    at(tower_a).tile_list[3] = t;
    EXPECT_EQ(find_building_at_tile(t), tower_a);
    at(tower_b).tile_list[35] = t;
    EXPECT_EQ(find_building_at_tile(t), tower_b);
    at(gate).tile_list[0] = t;
    EXPECT_EQ(find_building_at_tile(t), gate);
    EXPECT_EQ(find_building_at_tile(-1), 0);
}

TEST_F(TerrainDamageTest, AreaDamageHitsEveryWallAndBuildingCellOfTheBlock) {
    // A size-3 building under the whole block takes the blow nine times.
    const int32_t slot = stamp(13, 150, 150, 3, 100);
    damage_area(tile(151, 151), 151, 151, 5, 2);
    EXPECT_EQ(at(slot).hit_points, 55);
    EXPECT_EQ(g_game_facts.battle_activity, 9 * 100);

    // Walls lose the plain damage: no neighbour factor, no first-hit drop,
    // no wall-hit count. A fixed wall is spared.
    wall(160, 150, 70);
    wall(161, 150, 70);
    wall(160, 151, 70, TILE_WALL_FIXED);
    wall(159, 149, 3);
    damage_area(tile(160, 150), 160, 150, 5, 2);
    EXPECT_EQ(over_base(160, 150), 65);
    EXPECT_EQ(over_base(161, 150), 65);
    EXPECT_EQ(over_base(160, 151), 70);
    EXPECT_EQ(g_siege_ai.wall_hits, 0);
    EXPECT_EQ(m.tile_flags[tile(159, 149)] & TILE_WALL, 0u);  // fell

    // A tower hit over an area is destroyed too.
    const int32_t tower = stamp(77, 170, 150, 6, 10);
    damage_area(tile(172, 152), 172, 152, 5, 4);
    EXPECT_EQ(at(tower).type, 89);  // the ruin of code 118 in the freed slot
    EXPECT_EQ(g_net_session.buildings_destroyed[4], 1);
}

TEST_F(TerrainDamageTest, RestoredWallStandsAtItsBaseAndKeepsItsDamage) {
    wall(150, 150, 30, TILE_WALL_PIECE | TILE_STAIRS | TILE_WALL_CORNER);
    m.wall_damage[tile(150, 150)] = 7;
    restore_wall_tile(tile(150, 150), 150, 150);
    EXPECT_EQ(over_base(150, 150), 0);
    EXPECT_EQ(m.tile_flags[tile(150, 150)] & (TILE_WALL | TILE_WALL_PIECE | TILE_STAIRS | TILE_WALL_CORNER), 0u);
    EXPECT_EQ(m.wall_damage[tile(150, 150)], 7);
}

TEST_F(TerrainDamageTest, TargetClassOfATile) {
    EXPECT_EQ(classify_target_tile(tile(150, 150)), 0);
    wall(150, 150, 10);
    EXPECT_EQ(classify_target_tile(tile(150, 150)), 2);
    wall(151, 150, 10, TILE_WALL_LIGHT);
    EXPECT_EQ(classify_target_tile(tile(151, 150)), 1);
    const int32_t keep = stamp(43, 160, 150, 3, 100);
    EXPECT_EQ(classify_target_tile(tile(160, 150)), 2);
    const int32_t hut = stamp(3, 170, 150, 3, 100);
    EXPECT_EQ(classify_target_tile(tile(170, 150)), 1);
    at(hut).hit_points = 0;
    EXPECT_EQ(classify_target_tile(tile(170, 150)), 0);
    at(keep).state = STRUCTURE_REMOVING;
    EXPECT_EQ(classify_target_tile(tile(160, 150)), 0);
    EXPECT_EQ(classify_target_tile(MAP_TILES), 0);
}

// ---------------------------------------------------------------------------
// Digging.

TEST_F(TerrainDamageTest, DiggingChangesLowGroundOnly) {
    const int32_t t = tile(150, 150);
    adjust_tile_height(t, 150, 150, -3);
    EXPECT_EQ(m.height[t], 5);
    EXPECT_EQ(m.base_height[t], 8);
    adjust_tile_height(t, 150, 150, -6);  // would go below 0
    EXPECT_EQ(m.height[t], 5);
    adjust_tile_height(t, 150, 150, 300);  // held at 255
    EXPECT_EQ(m.height[t], 255);

    // Height and base 16 or more: unchanged, but the area is marked.
    set_height(160, 150, 20);
    g_tile_searcher.set_changed_rows(CHANGED_ROWS_NONE);
    m.dirty_count[tile(162, 150)] = 0;
    adjust_tile_height(tile(160, 150), 160, 150, -4);
    EXPECT_EQ(m.height[tile(160, 150)], 20);
    EXPECT_EQ(m.dirty_count[tile(162, 150)], 2);
    EXPECT_EQ(g_tile_searcher.changed_rows_nonempty(), 1);

    // Walls, water and buildings are not dug, and nothing is marked.
    wall(170, 150, 0);
    flag(171, 150, TILE_WATER);
    m.building_id[tile(172, 150)] = 3;
    g_tile_searcher.set_changed_rows(CHANGED_ROWS_NONE);
    for (int32_t x = 170; x <= 172; ++x) adjust_tile_height(tile(x, 150), x, 150, -2);
    for (int32_t x = 170; x <= 172; ++x) EXPECT_EQ(m.height[tile(x, 150)], 8) << x;
    EXPECT_EQ(g_tile_searcher.changed_rows_nonempty(), 0);
    // A position off the map changes nothing.
    adjust_tile_height(0, -1, 0, -2);
}

TEST_F(TerrainDamageTest, AreaDiggingChangesTheBlockAroundTheTile) {
    flag(151, 150, TILE_MOAT);
    adjust_area_height(tile(150, 150), 150, 150, -2);
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t expect = (dx == 1 && dy == 0) ? 8 : 6;
            EXPECT_EQ(m.height[tile(150 + dx, 150 + dy)], expect) << dx << "," << dy;
        }
    EXPECT_EQ(m.height[tile(152, 150)], 8);
    EXPECT_EQ(m.height[tile(150, 148)], 8);
}

// ---------------------------------------------------------------------------
// Build preview.

TEST(BuildPreviewTest, VariantGroupsCycle) {
    const int32_t cases[][2] = {{160, 161}, {165, 160}, {168, 166}, {171, 169}, {304, 301}, {317, 313},
                                {319, 318}, {326, 325}, {328, 327}, {100, 100}, {172, 172}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(next_variant_build_code(c[0]), c[1]) << c[0];
}

TEST(BuildPreviewTest, TurnsEachTickInModeFiveWhileTheVariantSwapsOnceASecond) {
    WorldMap& m = g_world_map;
    m.preview_turn_mode = PREVIEW_TURN_EACH_TICK;
    m.preview_direction = 0;
    m.preview_variant = 80;
    m.pointer_mode = 163;
    m.preview_cycle_time = 5000;
    cycle_build_preview(m, 5400);
    cycle_build_preview(m, 5999);
    EXPECT_EQ(m.preview_direction, 4);
    EXPECT_EQ(m.preview_variant, 80);
    EXPECT_EQ(m.pointer_mode, 163);
    cycle_build_preview(m, 6000);
    EXPECT_EQ(m.preview_direction, 6);
    EXPECT_EQ(m.preview_variant, 81);
    EXPECT_EQ(m.pointer_mode, 164);

    // Mode 0 turns once a second; the clock may wrap.
    m.preview_turn_mode = PREVIEW_TURN_EACH_SECOND;
    m.preview_cycle_time = static_cast<int32_t>(0xFFFFFF00u);
    cycle_build_preview(m, 0x100);
    EXPECT_EQ(m.preview_direction, 6);
    cycle_build_preview(m, 0x300);
    EXPECT_EQ(m.preview_direction, 0);
    EXPECT_EQ(m.preview_variant, 80);
    m.pointer_mode = 0;
    m.preview_turn_mode = 0;
}

// The demolish pointer's test and the clearing chore look 4 tiles around.
TEST_F(TerrainDamageTest, LodgedMissilesNearATileAreFoundAndCleared) {
    const int32_t t = tile(153, 150);
    Missile& mi = g_missile_table.slots[9];
    mi = Missile{};
    mi.state = 2;
    mi.kind = 12;
    mi.owner = 1;
    mi.tile_index = t;
    m.missile_list_head[t] = 9;
    m.appearance_bits[t] |= 0x1000;
    EXPECT_EQ(player_has_lodged_missiles_near(2, 150, 150), 0);
    EXPECT_EQ(player_has_lodged_missiles_near(1, 149, 150), 0);  // 4 steps away
    EXPECT_EQ(player_has_lodged_missiles_near(1, 150, 150), 1);
    EXPECT_EQ(player_has_lodged_missiles_near(1, 0, 0), 0);  // no tile
    clear_lodged_missiles_near(1, 150, 150);
    EXPECT_EQ(mi.state, 3);
    EXPECT_EQ(m.appearance_bits[t] & 0x1000, 0);
    m.missile_list_head[t] = 0;
}

}  // namespace
}  // namespace vk::test
