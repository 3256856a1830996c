// The woodcutter's, the orchard's and the birds' services on single plants,
// against fixture persons and buildings.
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "people/chimps.h"
#include "platform/core/random_table.h"
#include "world/plant_services.h"
#include "world/vegetation.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

using test::flat_world;
using test::set_height;
using test::tile;

// Exercises the services that pick, fell, strip, plant and search single plants, and those that
// settle and scare birds. Each test puts trees on a flat world through the vegetation object,
// calls a service with a slot or a position, then reads the outcome back from the plant records,
// the tile layers or the random table's cursor. All of that state is global, so the fixture resets
// what the tests depend on. A plant is named by its slot together with its serial, and removal
// completes only when the vegetation ticks.
class PlantServicesTest : public ::testing::Test {
protected:
    // The fixed seed makes every draw repeatable, and the keeps are emptied because a keep of
    // another lord changes where flocks fly and how many draws they use.
    void SetUp() override {
        flat_world();
        g_random_table.seed = 99;
        g_random_table.fill_random_table();
        for (LordRecord& l : g_lords_state.lords) l.key_buildings[KEY_BUILDING_KEEP] = KeyBuilding{};
    }
    void TearDown() override {
        for (Chimp& c : g_chimp_manager.slots) c.status = 0;
        for (LordRecord& l : g_lords_state.lords) l.key_buildings[KEY_BUILDING_KEEP] = KeyBuilding{};
    }

    // A live plant (status 2) of the type and stage at (x, y).
    int32_t plant(int32_t x, int32_t y, int32_t type, int32_t stage) {
        // Slot 0 stands for no plant, so a refused planting is handed on to the caller before any
        // record is touched.
        const int32_t s = v.plant_add(x, y, type, plant_size(type, stage), 0, 0, stage);
        if (s == 0) return 0;
        v.mark_new_plant_tile(s);
        Plant& p = v.plants[s];
        // Goes straight to the live state; a tree planted by farm_crop_add is still PLANT_NEW when
        // that call returns.
        p.status = PLANT_LIVE;
        if (type == PLANT_TYPE_ORCHARD) p.stage = stage, p.growth = 0;  // as its cycle enters the stage
        return s;
    }
    // A person standing at (x, y).
    int32_t person(int32_t slot, int32_t x, int32_t y, int32_t player) {
        Chimp& c = g_chimp_manager.slots[slot];
        c.status = 2;
        c.player = static_cast<int16_t>(player);
        c.tile_x = static_cast<int16_t>(x);
        c.tile_y = static_cast<int16_t>(y);
        // The tile index has to agree with the coordinates, as the record holds the position both
        // ways.
        c.tile = tile(x, y);
        return slot;
    }

    Vegetation& v = g_vegetation;
    WorldMap& m = g_world_map;
};

// The searcher stands at (200, 200) with the two usable trees 6 and 10 tiles off. The three decoys
// are only 2 or 3 tiles away, so a search by distance alone would return one of them.
TEST_F(PlantServicesTest, WoodcutterTakesTheNearestReachableTreeWithWood) {
    const int32_t near = plant(206, 200, 2, 3);
    const int32_t farther = plant(190, 200, 1, 2);
    plant(203, 200, 5, 4);                   // shrubs carry no wood
    plant(200, 203, 2, 5);                   // dying
    plant(198, 198, PLANT_TYPE_ORCHARD, 3);  // orchard trees carry none either
    EXPECT_EQ(woodcutter_find_tree(1, 200, 200), near);

    // A tree on a pillar: every neighbour more than 16 below it.
    set_height(206, 200, 8 + 17);
    EXPECT_EQ(woodcutter_find_tree(1, 200, 200), farther);
    // The limit is inclusive: over ground at 8, a tree at 24 is 16 higher and still reachable,
    // while one at 25 is not.
    set_height(206, 200, 8 + 16);
    EXPECT_EQ(woodcutter_find_tree(1, 200, 200), near);

    // From a tile of no region there is nothing to reach.
    m.region_id[tile(200, 200)] = 0;
    EXPECT_EQ(woodcutter_find_tree(1, 200, 200), 0);
}

// Reachability is judged by the tiles around the tree, since the region of its own tile stays
// unchanged here. With all eight neighbours in another region it is refused.
TEST_F(PlantServicesTest, WoodcutterIgnoresTreesInAnotherRegion) {
    const int32_t tree = plant(206, 200, 2, 3);
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t n = tile(206 + DIRECTION_STEPS[d].dx, 200 + DIRECTION_STEPS[d].dy);
        m.region_id[n] = static_cast<int16_t>(m.region_id[tile(200, 200)] + 1);
    }
    EXPECT_EQ(woodcutter_find_tree(1, 200, 200), 0);
    // One neighbour in the woodcutter's region is enough, even a diagonal one.
    m.region_id[tile(207, 201)] = m.region_id[tile(200, 200)];
    EXPECT_EQ(woodcutter_find_tree(1, 200, 200), tree);
}

TEST_F(PlantServicesTest, ChoppingFellsAndTakingWoodRemovesTheTree) {
    const int32_t birch = plant(200, 200, 4, 0);  // one chop, one wood unit
    const int32_t serial = v.plants[birch].serial;
    EXPECT_TRUE(plant_still_standing(birch, serial));
    EXPECT_FALSE(plant_still_standing(birch, serial + 1));
    EXPECT_EQ(plant_chop(birch, -1, serial + 1), 0);  // a stale serial changes nothing
    EXPECT_EQ(v.plants[birch].chops_left, 1);
    // Only the chop that fells the tree returns 1; earlier chops, stale serials and chops at a
    // felled tree return 0.
    EXPECT_EQ(plant_chop(birch, -1, serial), 1);
    EXPECT_EQ(v.plants[birch].fell_state, 1);
    EXPECT_EQ(v.plants[birch].anim_step, 0);
    EXPECT_FALSE(plant_still_standing(birch, serial));
    EXPECT_EQ(plant_chop(birch, -1, serial), 0);

    const int32_t oak = plant(220, 200, 2, 3);  // 5 chops, 9 wood
    const int32_t oak_serial = v.plants[oak].serial;
    EXPECT_NE(m.tile_flags[tile(221, 200)] & TILE_PLANT_AREA, 0u);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(plant_chop(oak, -1, oak_serial), 0);
    EXPECT_EQ(plant_chop(oak, -1, oak_serial), 1);
    EXPECT_EQ(m.tile_flags[tile(221, 200)] & TILE_PLANT_AREA, 0u);  // the area is cleared
    // The first unit taken also moves the felled tree from state 1 to 2, leaving 9 - 1 = 8 units.
    plant_take_wood(oak, oak_serial);
    EXPECT_EQ(v.plants[oak].fell_state, 2);
    EXPECT_EQ(v.plants[oak].wood_left, 8);
    v.run_frame_setter(oak);
    // Both view settings are fixed before the run whose frame is checked.
    m.full_heights_shown = 1;
    m.schematic_view = 0;
    v.run_frame_setter(oak);
    EXPECT_EQ(v.plants[oak].frame, 110);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(plant_has_wood(oak, oak_serial));
        plant_take_wood(oak, oak_serial);
    }
    EXPECT_FALSE(plant_has_wood(oak, oak_serial));
    EXPECT_EQ(v.plants[oak].status, PLANT_DOOMED);
    // Taking the last unit only dooms the plant; the tick frees the slot and clears the tile's
    // plant id.
    v.vegetation_tick();
    EXPECT_EQ(v.plants[oak].status, 0);
    EXPECT_EQ(m.plant_id[tile(220, 200)], 0);
    plant_take_wood(oak, oak_serial);  // stale: nothing happens
    EXPECT_EQ(v.plants[oak].status, 0);
}

TEST_F(PlantServicesTest, ChopsStopTheGrowth) {
    const int32_t birch = plant(200, 200, 4, 3);  // two chops
    Plant& p = v.plants[birch];
    p.random = 0;
    EXPECT_EQ(plant_chop(birch, -1, p.serial), 0);
    // Read after the chop, so only growth during the ten later steps could make the comparison
    // fail.
    const int32_t growth = p.growth;
    for (int32_t i = 0; i < 10; ++i) v.plant_grow_step(birch, 0);
    EXPECT_EQ(p.growth, growth);
}

TEST_F(PlantServicesTest, OrchardPlantsItsTreesForTheFarm) {
    const int32_t farm = g_structure_table.create_structure(1, 150, 150, 8, 20, 3, 0, 0);
    ASSERT_NE(farm, 0);
    // The new tree's growth starts from the low five bits of its tile's random value: 45 & 31 =
    // 13.
    m.tile_random[tile(152, 155)] = 45;
    farm_crop_add(farm, 152, 155);
    const int32_t s = m.plant_id[tile(152, 155)];
    ASSERT_GT(s, 0);
    const Plant& p = v.plants[s];
    EXPECT_EQ(p.type, PLANT_TYPE_ORCHARD);
    EXPECT_EQ(p.farm, farm);
    EXPECT_EQ(p.farm_serial, structure_at(farm)->serial);
    EXPECT_EQ(p.growth, 45 & 31);
    EXPECT_NE(m.tile_flags[tile(152, 155)] & TILE_PLANT, 0u);
    EXPECT_EQ(p.status, PLANT_NEW);

    // Fills just the free slots, leaving the tree planted above as it is; slot 0 is skipped
    // because it means no plant.
    for (int32_t i = 1; i < PLANT_SLOTS; ++i)
        if (v.plants[i].status == 0) v.plants[i].status = PLANT_LIVE;
    farm_crop_add(farm, 153, 155);  // the pool is full: nothing planted
    EXPECT_EQ(m.plant_id[tile(153, 155)], 0);
}

TEST_F(PlantServicesTest, RipeTreeFoundWithin29TilesWithItsAccessTile) {
    const int32_t ripe = plant(100, 120, PLANT_TYPE_ORCHARD, 3);
    plant(101, 120, PLANT_TYPE_ORCHARD, 2);  // not ripe
    // The ripe tree is 129 - 100 = 29 tiles away, the farthest accepted; the unripe one at 28 is
    // nearer but passed over.
    EXPECT_EQ(farm_find_ripe_crop(129, 120, 1), ripe);
    EXPECT_EQ(v.ripe_access_x, 100);
    EXPECT_EQ(v.ripe_access_y, 122);
    struct Side {
        int32_t side, x, y;
    };
    // The access tile lies two tiles from the tree on the side asked for; 3 and 7 both give the
    // tile at y 118.
    for (const Side& c : {Side{0, 98, 120}, Side{2, 102, 120}, Side{3, 100, 118}, Side{7, 100, 118}}) {
        EXPECT_EQ(farm_find_ripe_crop(100, 100, c.side), ripe);
        EXPECT_EQ(v.ripe_access_x, c.x) << c.side;
        EXPECT_EQ(v.ripe_access_y, c.y) << c.side;
    }
    v.ripe_access_x = -5;
    // From x 130 the tree is 30 tiles away, one too many.
    EXPECT_EQ(farm_find_ripe_crop(130, 120, 1), 0);
    EXPECT_EQ(v.ripe_access_x, -5);  // untouched when nothing is found
}

TEST_F(PlantServicesTest, BirdsSettleInTreesNearAPoint) {
    const int32_t in = plant(203, 200, 1, 3);
    // Three rows off but four columns, so the larger of the two offsets puts it out of range; the
    // dying tree and the shrub are within range and fail on stage and type.
    const int32_t edge = plant(204, 203, 1, 3);
    const int32_t young_dying = plant(200, 197, 1, 5);
    const int32_t shrub = plant(199, 199, 5, 4);
    settle_birds_near(200, 200);
    EXPECT_EQ(v.plants[in].has_birds, 1);
    EXPECT_EQ(v.plants[edge].has_birds, 0);  // 4 tiles away
    EXPECT_EQ(v.plants[young_dying].has_birds, 0);
    EXPECT_EQ(v.plants[shrub].has_birds, 0);
}

TEST_F(PlantServicesTest, PasserByReleasesEachNestingTreeOnce) {
    const int32_t a = plant(201, 200, 1, 3);
    const int32_t b = plant(199, 199, 1, 3);
    const int32_t away = plant(203, 200, 1, 3);
    for (int32_t s : {a, b, away}) v.plants[s].has_birds = 1;
    const int32_t walker = person(7, 200, 200, 1);

    // No other lord has a keep: the flocks fly anywhere, one random draw each
    // for the target and one that each new crow takes for itself.
    const int32_t cursor = g_random_table.cursor_a;
    plants_around_person(walker);
    // Two flocks at two draws each make 4; the modulo covers a cursor that wraps at the table's
    // end.
    EXPECT_EQ(g_random_table.cursor_a, (cursor + 4) % RANDOM_TABLE_SIZE);
    for (int32_t s : {a, b}) {
        EXPECT_GE(v.plants[s].birds_wait, 200);
        EXPECT_LT(v.plants[s].birds_wait, 300);
        // The tree keeps its birds after the release; the wait is what holds back the next flock.
        EXPECT_EQ(v.plants[s].has_birds, 1);
    }
    EXPECT_EQ(v.plants[away].birds_wait, 0);

    // Waiting trees stay quiet; the wait runs down one a tick.
    const int16_t wait = v.plants[a].birds_wait;
    plants_around_person(walker);
    EXPECT_EQ(v.plants[a].birds_wait, wait);
    v.plants[a].status = PLANT_LIVE;
    v.vegetation_tick();
    EXPECT_EQ(v.plants[a].birds_wait, wait - 1);
}

// Lord 3's keep gives the walker of player 1 a fixed target, so one flock costs one draw instead
// of two.
TEST_F(PlantServicesTest, FlocksHeadForAnotherLordsKeepWithoutARandomDraw) {
    const int32_t a = plant(201, 200, 1, 3);
    v.plants[a].has_birds = 1;
    g_lords_state.lords[3].key_buildings[KEY_BUILDING_KEEP] = KeyBuilding{5, 150, 150, tile(150, 150), 1, {}};
    const int32_t walker = person(7, 200, 200, 1);
    const int32_t cursor = g_random_table.cursor_a;
    plants_around_person(walker);
    // The only draw is the one the new crow takes for itself.
    EXPECT_EQ(g_random_table.cursor_a, (cursor + 1) % RANDOM_TABLE_SIZE);
    EXPECT_GE(v.plants[a].birds_wait, 200);
}

}  // namespace
}  // namespace vk
