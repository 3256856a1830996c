// The raw-material sites, the food chain, the stores and services and the
// calamities, driven tick by tick through the structure pass. The workers
// that run these sites are not here: each test writes the per-tick worker
// entries (and the companion counts the animals keep) as they would.
#include "buildings/building_handlers.h"
#include "buildings/economy_fixture.h"
#include "buildings/farm_fields.h"
#include "buildings/food_chain.h"
#include "buildings/raw_sites.h"
#include "buildings/services.h"
#include "buildings/site_parts.h"
#include "buildings/stamps.h"
#include "buildings/stores.h"
#include "people/missiles.h"
#include "support/scripted_host.h"
#include "ui/sprite_buttons.h"
#include "world/building_sprites.h"
#include "world/minimap_marks.h"
#include "world/tile_appearance.h"
#include "world/tile_faces.h"

#include <cstring>
#include <memory>
#include <vector>

namespace vk {
namespace {

class SitesTest : public test::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        set_host(&host_);  // the minimap's alerts are stamped with its clock
        saved_random_ = std::make_unique<RandomTable>(g_random_table);
        saved_damage_.assign(g_world_map.wall_damage, g_world_map.wall_damage + MAP_TILES);
        saved_ground_.assign(g_world_map.ground_sprite, g_world_map.ground_sprite + MAP_TILES);
    }
    void TearDown() override {
        g_random_table = *saved_random_;
        std::copy(saved_damage_.begin(), saved_damage_.end(), g_world_map.wall_damage);
        std::copy(saved_ground_.begin(), saved_ground_.end(), g_world_map.ground_sprite);
        map_fields_changed = 0;
        g_missile_table.missile_table_reset();
        std::memset(g_world_map.missile_list_head, 0, sizeof g_world_map.missile_list_head);
        g_minimap_marks.alert_count = 0;
        set_host(nullptr);
        EconomyTest::TearDown();
    }

    // One tick of the structure pass with the given worker entries set.
    void pass(int32_t slot = 0, std::initializer_list<int32_t> entries = {}) {
        ++tick_counter;
        if (slot != 0)
            for (const int32_t k : entries) at(slot).worker_entries[k] = 1;
        table.update_structures();
    }

    // Fills a farm's tile list with a row of tiles from (x, y).
    void list_tiles(int32_t slot, int32_t count, int32_t x, int32_t y) {
        for (int32_t i = 0; i < count; ++i) {
            at(slot).tile_list[i] = tile_at(x + i % 12, y + i / 12);
            ASSERT_GT(at(slot).tile_list[i], 0);
        }
    }
    uint8_t& stage(int32_t slot, int32_t i) { return g_world_map.wall_damage[at(slot).tile_list[i]]; }

private:
    test::ScriptedHost host_;
    std::unique_ptr<RandomTable> saved_random_;
    std::vector<uint8_t> saved_damage_;
    std::vector<int16_t> saved_ground_;
};

// ---------------------------------------------------------------------------
// Raw-material sites.

TEST_F(SitesTest, AnIronMineMakesOneIronPerTurnAndStopsAtItsCap) {
    const int32_t mine = building(BUILDING_IRON_MINE, 1, 130, 110);
    std::vector<int32_t> made_at;
    for (int32_t t = 1; t <= 20000; ++t) {
        const int32_t before = at(mine).stock[GOOD_IRON];
        pass(mine, {0});
        ASSERT_LE(at(mine).stock[GOOD_IRON], 8);
        if (at(mine).stock[GOOD_IRON] != before) made_at.push_back(t);
    }
    ASSERT_EQ(made_at.size(), 8u) << "one unit a turn up to the cap of 8";
    // A turn of part A is 80 + 464 + 76 + 106 + 98 runs plus a wait of up
    // to 52 runs for the furnace's loop; one run every second tick.
    for (size_t k = 1; k < made_at.size(); ++k) {
        const int32_t gap = made_at[k] - made_at[k - 1];
        EXPECT_GE(gap, 824 * 2) << k;
        EXPECT_LE(gap, 876 * 2) << k;
    }
    // Full: part A loops in its last state and no more iron comes.
    EXPECT_EQ(at(mine).work_state, 6);
    EXPECT_EQ(at(mine).stock[GOOD_IRON], 8);
    // Without the miner every part rests.
    pass();
    pass();
    EXPECT_EQ(at(mine).work_state, 0);
    EXPECT_EQ(at(mine).work_state_c, 0);
    EXPECT_EQ(at(mine).work_fields[0], 0);
}

TEST_F(SitesTest, AQuarryNeedsItsFullTeamAndWaitsWhileItsPileIsFull) {
    const int32_t pile = building(BUILDING_QUARRY_PILE, 1, 140, 110);
    const int32_t quarry = building(BUILDING_QUARRY, 1, 130, 110);
    at(quarry).parent_slot = static_cast<int16_t>(pile);
    // Two masons: the idle frames, no stone.
    for (int32_t t = 0; t < 6000; ++t) pass(quarry, {0, 1});
    EXPECT_EQ(at(pile).stock[GOOD_STONE], 0);
    EXPECT_NE(at(quarry).work_fields[0], 0) << "part A shows its idle frame";
    EXPECT_NE(at(quarry).work_fields[2], 0) << "part C shows its idle frame";
    EXPECT_EQ(at(quarry).work_fields[3], 0) << "part D's mason is away";
    // The full team cuts stone onto the pile, up to where the cutter waits.
    int32_t first = 0;
    for (int32_t t = 1; t <= 200000 && at(pile).stock[GOOD_STONE] < 47; ++t) {
        pass(quarry, {0, 1, 2});
        if (first == 0 && at(pile).stock[GOOD_STONE] > 0) first = t;
    }
    EXPECT_GT(first, 0);
    for (int32_t t = 0; t < 5000; ++t) pass(quarry, {0, 1, 2});
    EXPECT_GE(at(pile).stock[GOOD_STONE], 47);
    EXPECT_LE(at(pile).stock[GOOD_STONE], 48);
    EXPECT_EQ(at(quarry).work_state_c, 11) << "the cutter waits";
    // With 47 on the pile the cutter keeps waiting (a block already being
    // dressed may still come: 48 at most).
    at(pile).stock[GOOD_STONE] = 47;
    for (int32_t t = 0; t < 5000; ++t) pass(quarry, {0, 1, 2});
    EXPECT_LE(at(pile).stock[GOOD_STONE], 48);
    EXPECT_EQ(at(quarry).work_state_c, 11);
    // The grunts take stone away: with 46 the cutting goes on.
    at(pile).stock[GOOD_STONE] = 46;
    for (int32_t t = 0; t < 5000 && at(pile).stock[GOOD_STONE] == 46; ++t) pass(quarry, {0, 1, 2});
    EXPECT_GE(at(pile).stock[GOOD_STONE], 47);
    // Far below, the blocks come one a turn until the cutter waits again.
    table.change_structure_stock(pile, at(pile).serial, GOOD_STONE, -10, 48, STOCK_COMMIT);
    const int32_t left = at(pile).stock[GOOD_STONE];
    for (int32_t t = 0; t < 20000; ++t) pass(quarry, {0, 1, 2});
    EXPECT_GT(at(pile).stock[GOOD_STONE], left);
}

TEST_F(SitesTest, AHuntersHutButchersUpToSixMeatAndSendsNoDogWithoutItsHunter) {
    const int32_t hut = building(BUILDING_HUNTERS_HUT, 1, 130, 110);
    at(hut).production_increment = 1;
    at(hut).production_period = 4;
    at(hut).horses_held = 1;  // a dog lives: none is sent
    // 16 + 6 x 32 + 16 steps of 4 ticks; a unit at the end of each of the six middle sequences.
    for (int32_t t = 0; t < 224 * 4 + 8; ++t) {
        at(hut).horses_held = 1;
        pass(hut, {0});
    }
    EXPECT_EQ(at(hut).stock[GOOD_MEAT], 6);
    EXPECT_EQ(at(hut).work_fields[0], 6) << "the meat part shows the six units";
    EXPECT_GE(at(hut).cycles_done, 1);
    // A second carcass adds nothing over the hut's capacity.
    for (int32_t t = 0; t < 224 * 4; ++t) {
        at(hut).horses_held = 1;
        pass(hut, {0});
    }
    EXPECT_EQ(at(hut).stock[GOOD_MEAT], 6);
    // No hunter recorded: no dog although none lives.
    for (int32_t t = 0; t < 10; ++t) pass();
    EXPECT_EQ(at(hut).worker_slots[1], 0);
}

TEST_F(SitesTest, AnOxenBaseSendsItsFirstOxFiftyTicksAfterItHasAGrunt) {
    const int32_t base = building(BUILDING_OXEN_BASE, 1, 130, 110);
    for (int32_t t = 0; t < 200; ++t) pass();
    EXPECT_EQ(at(base).ox_person, 0) << "no grunt, no ox";
    worker(base, PERSON_QUARRY_GRUNT, 0);
    int32_t t = 0;
    while (at(base).ox_person == 0 && t < 1000) {
        pass();
        ++t;
    }
    ASSERT_NE(at(base).ox_person, 0);
    EXPECT_EQ(t, 50);
    const Chimp& ox = chimp(at(base).ox_person);
    EXPECT_EQ(ox.type, PERSON_QUARRY_OX);
    EXPECT_EQ(ox.building, base);
    EXPECT_EQ(at(base).recorded_person, at(base).ox_person) << "removal takes the ox away";
    // The ox gone: the next one 100 ticks later.
    chimp(at(base).ox_person).serial += 1000;
    pass();
    EXPECT_EQ(at(base).ox_person, 0);
    for (t = 0; t < 99; ++t) pass();
    EXPECT_EQ(at(base).ox_person, 0);
    pass();
    EXPECT_NE(at(base).ox_person, 0);
}

// An ox that burned keeps the next one away 300 ticks more: seen burning at
// one tick, gone at once, the base waits 300 ticks, notices the ox gone at
// the next and sends a new one 100 ticks later: at the 401st tick.
TEST_F(SitesTest, AnOxenBaseWaitsThreeHundredTicksMoreWhenItsOxBurned) {
    const int32_t base = building(BUILDING_OXEN_BASE, 1, 130, 110);
    worker(base, PERSON_QUARRY_GRUNT, 0);
    for (int32_t t = 0; t < 50; ++t) pass();
    const int32_t ox = at(base).ox_person;
    ASSERT_NE(ox, 0);
    chimp(ox).type = PERSON_BURNING_ANIMAL_BIG;
    pass();
    chimp(ox).serial += 1000;  // burnt out
    for (int32_t t = 0; t < 400; ++t) {
        pass();
        ASSERT_TRUE(at(base).ox_person == 0 || at(base).ox_person == ox) << "a new ox after " << t + 1;
    }
    EXPECT_EQ(at(base).ox_person, 0);
    pass();
    EXPECT_NE(at(base).ox_person, 0);
    EXPECT_NE(at(base).ox_person, ox);
}

// A dog that burned keeps the next one away: the cooldown of 400 is set on
// each tick the burning dog is seen and runs down by one that same tick, so
// the new dog comes 399 ticks after the last sight of the burning one.
TEST_F(SitesTest, AHuntersHutWhoseDogBurnedWaitsBeforeItSendsANewOne) {
    const int32_t hut = building(BUILDING_HUNTERS_HUT, 1, 130, 110);
    worker(hut, PERSON_HUNTER, 0);
    pass();
    const int32_t dog = at(hut).worker_slots[1];
    ASSERT_NE(dog, 0) << "the first dog comes at once";
    EXPECT_EQ(chimp(dog).type, PERSON_DOG);
    // It burns for a while; its companion count shows it living.
    chimp(dog).type = PERSON_BURNING_ANIMAL_SMALL;
    for (int32_t t = 0; t < 30; ++t) {
        at(hut).horses_held = 1;
        pass();
    }
    chimp(dog).serial += 1000;  // gone
    for (int32_t t = 0; t < 398; ++t) {
        pass();
        ASSERT_EQ(at(hut).worker_slots[1], dog) << "a new dog after " << t + 1;
    }
    pass();
    EXPECT_NE(at(hut).worker_slots[1], dog);
    EXPECT_NE(at(hut).worker_slots[1], 0);
}

// ---------------------------------------------------------------------------
// Farm fields.

TEST_F(SitesTest, WheatStagesGrowAtTheirPeriodAndTheFarmStateFollows) {
    const int32_t farm = building(BUILDING_WHEAT_FARM, 1, 130, 110);
    list_tiles(farm, WHEAT_FIELD_TILES, 170, 190);
    for (int32_t i = 0; i < WHEAT_FIELD_TILES; ++i) stage(farm, i) = WHEAT_BARE;
    stage(farm, 0) = WHEAT_GROWING;
    stage(farm, 1) = WHEAT_SOWN;
    // A growth step every 151 ticks of the handler.
    for (int32_t t = 0; t < 150; ++t) pass();
    EXPECT_EQ(stage(farm, 0), 2);
    pass();
    EXPECT_EQ(stage(farm, 0), 3);
    EXPECT_EQ(stage(farm, 1), WHEAT_SOWN) << "a sown tile waits for the farmer";
    EXPECT_EQ(at(farm).field_timer, 0);
    EXPECT_EQ(at(farm).farm_state, FARM_PREPARE);
    // Stage 2 is ripe after 9 steps and withers after 99.
    stage(farm, 0) = WHEAT_GROWING;
    for (int32_t k = 0; k < 9; ++k) table.grow_wheat_fields(farm);
    EXPECT_EQ(stage(farm, 0), WHEAT_RIPE);
    for (int32_t k = 9; k < 99; ++k) table.grow_wheat_fields(farm);
    EXPECT_EQ(stage(farm, 0), WHEAT_RUINED);
    for (int32_t k = 0; k < 30; ++k) table.grow_wheat_fields(farm);
    EXPECT_EQ(stage(farm, 0), 103) << "103 and above stay";

    struct Case {
        int32_t sheaves, ripe, cut, bare, sown;
        int16_t state;
    };
    const Case cases[] = {
        {3, 12, 0, 0, 0, FARM_HARVEST}, {4, 12, 0, 0, 0, FARM_COLLECT}, {0, 1, 1, 0, 0, FARM_HARVEST},
        {1, 1, 0, 0, 0, FARM_COLLECT},  {0, 0, 1, 0, 0, FARM_PREPARE},  {0, 0, 0, 0, 3, FARM_TEND},
        {0, 0, 0, 2, 3, FARM_PREPARE},  {0, 0, 0, 0, 0, FARM_WAIT},
    };
    for (const Case& c : cases) {
        // Growing tiles (stage 2, 3 after the step) count as nothing.
        int32_t i = 0;
        for (; i < WHEAT_FIELD_TILES; ++i) stage(farm, i) = WHEAT_GROWING;
        i = 0;
        for (int32_t k = 0; k < c.sheaves; ++k) stage(farm, i++) = WHEAT_SHEAF;
        for (int32_t k = 0; k < c.ripe; ++k) stage(farm, i++) = 50;
        for (int32_t k = 0; k < c.cut; ++k) stage(farm, i++) = WHEAT_CUT;
        for (int32_t k = 0; k < c.bare; ++k) stage(farm, i++) = WHEAT_BARE;
        for (int32_t k = 0; k < c.sown; ++k) stage(farm, i++) = WHEAT_SOWN;
        table.grow_wheat_fields(farm);
        EXPECT_EQ(at(farm).farm_state, c.state) << c.sheaves << " " << c.ripe << " " << c.cut << " " << c.sown;
    }
    // The farmer's query finds the first tile fitting the state.
    at(farm).farm_state = FARM_COLLECT;
    stage(farm, 5) = WHEAT_SHEAF;
    stage(farm, 0) = stage(farm, 1) = stage(farm, 2) = stage(farm, 3) = stage(farm, 4) = WHEAT_GROWING;
    ASSERT_EQ(table.farm_has_field_in_state(farm), 1);
    EXPECT_EQ(table.field_tile, at(farm).tile_list[5]);
    at(farm).farm_state = FARM_WAIT;
    EXPECT_EQ(table.farm_has_field_in_state(farm), 0);
}

TEST_F(SitesTest, HopsStagesGrowAtTheirPeriodAndTheFarmStateFollows) {
    const int32_t farm = building(BUILDING_HOPS_FARM, 1, 130, 110);
    list_tiles(farm, HOPS_FIELD_TILES, 170, 190);
    for (int32_t i = 0; i < HOPS_FIELD_TILES; ++i) stage(farm, i) = 0;
    stage(farm, 0) = HOPS_HARVESTED;
    stage(farm, 1) = 31;
    stage(farm, 2) = 1;
    // A step when the field timer passes 400: at the 401st tick, not before.
    for (int32_t t = 0; t < 400; ++t) pass();
    EXPECT_EQ(stage(farm, 0), HOPS_HARVESTED) << "no step after 400 ticks";
    EXPECT_EQ(stage(farm, 1), 31);
    pass();
    EXPECT_EQ(stage(farm, 0), 81) << "one step after 401 ticks";
    EXPECT_EQ(stage(farm, 1), 32);
    EXPECT_EQ(stage(farm, 2), 1) << "bare stays bare";
    table.grow_hops_fields(farm);
    EXPECT_EQ(stage(farm, 1), 0) << "past ripe, unharvested: bare at the next step";
    for (int32_t k = 0; k < 4; ++k) table.grow_hops_fields(farm);
    EXPECT_EQ(stage(farm, 0), 0) << "harvested: bare after 6 steps";

    struct Case {
        int32_t ripe, harvested, bare;
        int16_t state;
    };
    for (const Case c : {Case{6, 0, 0, FARM_TEND}, Case{1, 1, 0, FARM_TEND}, Case{1, 0, 1, FARM_PREPARE},
                         Case{0, 0, 0, FARM_WAIT}, Case{5, 0, 0, FARM_WAIT}}) {
        for (int32_t i = 0; i < HOPS_FIELD_TILES; ++i) stage(farm, i) = 4;  // growing
        int32_t i = 0;
        for (int32_t k = 0; k < c.ripe; ++k) stage(farm, i++) = 20;
        for (int32_t k = 0; k < c.harvested; ++k) stage(farm, i++) = HOPS_HARVESTED;
        for (int32_t k = 0; k < c.bare; ++k) stage(farm, i++) = 0;
        table.grow_hops_fields(farm);
        EXPECT_EQ(at(farm).farm_state, c.state) << c.ripe << " " << c.harvested << " " << c.bare;
    }
}

// A side-face pass (the map changed under the fields) makes the farms
// redraw every field at once as well, until the structure update.
TEST_F(SitesTest, FieldsRedrawAllAfterASideFacePass) {
    const int32_t farm = building(BUILDING_WHEAT_FARM, 1, 130, 110);
    list_tiles(farm, WHEAT_FIELD_TILES, 170, 190);
    for (int32_t i = 0; i < WHEAT_FIELD_TILES; ++i) stage(farm, i) = 60;
    auto drawn = [&] {
        int32_t n = 0;
        for (int32_t i = 0; i < WHEAT_FIELD_TILES; ++i) {
            const int32_t t = at(farm).tile_list[i];
            const int32_t want = wheat_field_picture(60, g_world_map.tile_random[t]);
            if (g_world_map.ground_sprite[t] == terrain_frame(COLL_TILE_FARMLAND, want)) ++n;
        }
        return n;
    };
    for (int32_t i = 0; i < WHEAT_FIELD_TILES; ++i) g_world_map.ground_sprite[at(farm).tile_list[i]] = 0;
    map_fields_changed = 0;
    g_world_map.pass_requests[PASS_SIDE_FACES] = 1;
    update_tile_faces(g_world_map);
    EXPECT_EQ(map_faces_changed, 1);
    table.draw_wheat_fields(farm);
    EXPECT_EQ(drawn(), WHEAT_FIELD_TILES);
    table.update_structures();
    EXPECT_EQ(map_faces_changed, 0);
}

TEST_F(SitesTest, FieldsRedrawOneTileATickAndAllAfterTheAppearancePass) {
    const int32_t farm = building(BUILDING_WHEAT_FARM, 1, 130, 110);
    list_tiles(farm, WHEAT_FIELD_TILES, 170, 190);
    for (int32_t i = 0; i < WHEAT_FIELD_TILES; ++i) stage(farm, i) = 60;
    auto drawn = [&] {
        int32_t n = 0;
        for (int32_t i = 0; i < WHEAT_FIELD_TILES; ++i) {
            const int32_t t = at(farm).tile_list[i];
            const int32_t want = wheat_field_picture(60, g_world_map.tile_random[t]);
            if (g_world_map.ground_sprite[t] == terrain_frame(COLL_TILE_FARMLAND, want)) ++n;
        }
        return n;
    };
    for (int32_t i = 0; i < WHEAT_FIELD_TILES; ++i) g_world_map.ground_sprite[at(farm).tile_list[i]] = 0;
    table.draw_wheat_fields(farm);
    EXPECT_EQ(drawn(), 1);
    // The first drawn is the seventh listed tile (the drawing order's first).
    EXPECT_NE(g_world_map.ground_sprite[at(farm).tile_list[5]], 0);
    table.draw_wheat_fields(farm);
    EXPECT_EQ(drawn(), 2);
    map_fields_changed = 1;
    table.draw_wheat_fields(farm);
    EXPECT_EQ(drawn(), WHEAT_FIELD_TILES);
    // The pictures by stage.
    EXPECT_EQ(wheat_field_picture(WHEAT_SHEAF, 3), 36);
    EXPECT_EQ(wheat_field_picture(WHEAT_CUT, 1), 25);
    EXPECT_EQ(wheat_field_picture(5, 2), 14);
    EXPECT_EQ(hops_field_picture(20, 1), 37 + 9 + 7);
    EXPECT_EQ(hops_field_picture(40, 0), 37);
}

// ---------------------------------------------------------------------------
// Food chain.

TEST_F(SitesTest, ACattleFarmBreedsCalvesToThreeCowsAndThenMakesCheese) {
    const int32_t farm = building(BUILDING_CATTLE_FARM, 1, 130, 110);
    list_tiles(farm, 27, 170, 190);
    // The cows of the farm count themselves in every tick.
    auto cows = [&] {
        int32_t n = 0;
        for (int32_t k = 1; k <= 3; ++k)
            if (at(farm).worker_slots[k] != 0) ++n;
        return n;
    };
    auto tick = [&] {
        at(farm).horses_held = static_cast<uint8_t>(cows());
        pass(farm, {0});
    };
    int32_t t = 0;
    while (cows() == 0 && t < 3000) {
        tick();
        ++t;
    }
    ASSERT_EQ(cows(), 1);
    // 401 ticks of waiting, 32 of the calf appearing, 194 steps of two
    // ticks, 32 of fading: about 450 ticks of birth.
    EXPECT_GE(t, 401 + 32 + 388 + 32 - 2);
    EXPECT_LE(t, 401 + 32 + 388 + 32 + 2);
    EXPECT_EQ(lord1.cows, 1);
    const Chimp& calf = chimp(at(farm).worker_slots[1]);
    EXPECT_EQ(calf.type, PERSON_COW);
    EXPECT_EQ(calf.building, farm);
    EXPECT_EQ(calf.ai_status, AI_FADE);
    while (cows() < 3 && t < 10000) {
        tick();
        ++t;
    }
    ASSERT_EQ(cows(), 3);
    EXPECT_EQ(lord1.cows, 3);
    // Three cows: one is milked and a cheese pressed.
    t = 0;
    while (at(farm).stock[GOOD_CHEESE] == 0 && t < 5000) {
        tick();
        ++t;
    }
    ASSERT_EQ(at(farm).stock[GOOD_CHEESE], 1);
    EXPECT_EQ(cows(), 3) << "no fourth calf";
    // 401 waiting, 32 fading in, 398 steps of milking and 108 of pressing
    // (two ticks each), 32 fading out.
    EXPECT_GE(t, 401 + 32 + 397 * 2 + 32 + 108 * 2 - 4);
    EXPECT_LE(t, 401 + 32 + 397 * 2 + 32 + 108 * 2 + 4);
    // The cheese untaken: no more milking.
    for (int32_t k = 0; k < 2000; ++k) tick();
    EXPECT_EQ(at(farm).cattle_state, CATTLE_WAITING);
    EXPECT_EQ(at(farm).stock[GOOD_CHEESE], 1);
    // A diseased farm breeds no calf although a cow is gone.
    chimp(at(farm).worker_slots[3]).serial += 1000;
    table.set_mad_cows(1);
    table.change_structure_stock(farm, at(farm).serial, GOOD_CHEESE, -1, 1, STOCK_COMMIT);
    for (int32_t k = 0; k < 1500; ++k) tick();
    EXPECT_EQ(cows(), 2);
    EXPECT_EQ(lord1.cows, 3);
}

TEST_F(SitesTest, AMillGrindsWhileItsMillerIsAtTheStoneAndItsSailsRunDown) {
    const int32_t mill = building(BUILDING_MILL, 1, 130, 110);
    const int32_t miller = worker(mill, PERSON_MILLER, 0, 5);
    at(mill).millstone_user = static_cast<int16_t>(miller);
    at(mill).cattle_timer = 300;  // the sail speed a miller sets when he goes in
    pass(mill, {0});
    pass(mill, {0});
    EXPECT_EQ(at(mill).work_state_c, 1) << "grinding";
    // 135 steps, one every second tick; then done until the miller leaves.
    for (int32_t t = 0; t < 135 * 2; ++t) pass(mill, {0});
    EXPECT_EQ(at(mill).work_state_c, 3);
    for (int32_t t = 0; t < 100; ++t) pass(mill, {0});
    EXPECT_EQ(at(mill).work_state_c, 3) << "done holds";
    // The miller leaves the stone: idle again.
    chimp(miller).ai_status = 6;
    pass(mill, {0});
    pass(mill, {0});
    EXPECT_EQ(at(mill).millstone_user, 0);
    EXPECT_EQ(at(mill).work_state_c, 0);
    // The sails: one speed less per run while millers are there.
    const int32_t speed = at(mill).cattle_timer;
    for (int32_t t = 0; t < 20; ++t) pass(mill, {0});
    EXPECT_EQ(at(mill).cattle_timer, speed - 10);
    for (int32_t t = 0; t < 20; ++t) pass();
    EXPECT_EQ(at(mill).cattle_timer, speed - 10) << "no miller: the sails stand";
    for (int32_t t = 0; t < 1000; ++t) pass(mill, {0});
    EXPECT_EQ(at(mill).cattle_timer, 0);
}

// The mill's sails turn, at the speed left after each run's one less, on
// every run above 50, every second run from 31 to 50, every fourth from 21
// to 30 and every eighth from 1 to 20 (the runs counted by the mill).
TEST_F(SitesTest, TheMillsSailsTurnAtThePaceOfTheirSpeed) {
    const int32_t mill = building(BUILDING_MILL, 1, 130, 110);
    worker(mill, PERSON_MILLER, 0, 6);  // a miller about, none at the stone
    struct Case {
        int32_t speed, run;
        bool turns;
    };
    const Case cases[] = {
        {51, 1, true},  {60, 3, true},  {50, 1, false}, {50, 2, true},  {31, 3, false},
        {31, 2, true},  {30, 2, false}, {30, 4, true},  {21, 6, false}, {21, 4, true},
        {20, 4, false}, {20, 8, true},  {1, 12, false}, {1, 16, true},  {0, 8, false},
    };
    for (const Case& c : cases) {
        at(mill).cattle_timer = static_cast<int16_t>(c.speed + (c.speed > 0 ? 1 : 0));  // the run takes one
        at(mill).work_fields[9] = c.run - 1;                                            // the mill's run count
        const int32_t before = at(mill).work_fields[7];
        pass(mill, {0});
        pass(mill, {0});  // one run of the mill, which runs every second tick
        EXPECT_EQ(at(mill).work_fields[9], c.run) << c.speed;
        EXPECT_EQ(at(mill).work_fields[7] != before, c.turns) << "speed " << c.speed << " run " << c.run;
    }
}

TEST_F(SitesTest, StartGoodsMoveIntoTheStoresOverTicks) {
    // Goods yards: every fourth tick one unit into the first yard that takes it.
    const int32_t yard1 = building(BUILDING_GOODS_YARD, 1, 130, 110);
    const int32_t yard2 = building(BUILDING_GOODS_YARD, 1, 134, 110);
    lord1.start_goods[GOOD_STONE] = 30;
    for (int32_t t = 0; t < 40; ++t) {
        lord1.store_transfer_flag = 0;  // a per-tick field of the lord
        pass();
    }
    EXPECT_EQ(lord1.start_goods[GOOD_STONE], 20);
    EXPECT_EQ(at(yard1).stock[GOOD_STONE], 10);
    EXPECT_EQ(at(yard2).stock[GOOD_STONE], 0) << "the second yard takes nothing while the first moves";
    EXPECT_EQ(lord1.goods[GOOD_STONE], 10) << "each unit counted once";
    // Granaries: one unit of each food every fourth tick, up to 250 held.
    const int32_t granary1 = building(BUILDING_GRANARY, 1, 130, 120);
    const int32_t granary2 = building(BUILDING_GRANARY, 1, 136, 120);
    at(granary1).stock[GOOD_BREAD] = 249;
    table.recount_structure_load(granary1);
    lord1.start_goods[GOOD_BREAD] = 5;
    lord1.start_goods[GOOD_CHEESE] = 5;
    for (int32_t t = 0; t < 4; ++t) pass();
    EXPECT_EQ(at(granary1).stock[GOOD_BREAD], 250);
    EXPECT_EQ(at(granary1).stock[GOOD_CHEESE], 0) << "full after the bread";
    // The next granary in slot order takes what the full one does not.
    EXPECT_EQ(at(granary2).stock[GOOD_BREAD], 1);
    EXPECT_EQ(at(granary2).stock[GOOD_CHEESE], 1);
    EXPECT_EQ(lord1.start_goods[GOOD_BREAD], 3);
    EXPECT_EQ(lord1.start_goods[GOOD_CHEESE], 4);
    // The armoury: one of each weapon every fourth tick.
    const int32_t armoury = building(BUILDING_ARMOURY, 1, 130, 130);
    lord1.start_goods[GOOD_BOWS] = 3;
    lord1.start_goods[GOOD_PIKES] = 2;
    for (int32_t t = 0; t < 12; ++t) {
        lord1.store_transfer_flag = 0;
        pass();
    }
    EXPECT_EQ(at(armoury).stock[GOOD_BOWS], 3);
    EXPECT_EQ(at(armoury).stock[GOOD_PIKES], 2);
    EXPECT_EQ(lord1.goods[GOOD_BOWS], 3);
    // Lit by the weapons coming in, it shows its parts: the first pile the
    // 3 bows (frames from 129: 131), the second the 2 pikes (from 177: 178).
    const BuildingLook lit = building_look(at(armoury));
    EXPECT_EQ(lit.has_parts, 1) << "the armoury's piles and flag are not drawn";
    EXPECT_EQ(lit.part_frames[9], 131);
    EXPECT_EQ(lit.part_frames[11], 178);
    EXPECT_EQ(lit.part_frames[17], 0);
    // Nothing moves in the map editor.
    g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    lord1.start_goods[GOOD_BOWS] = 3;
    for (int32_t t = 0; t < 12; ++t) pass();
    EXPECT_EQ(at(armoury).stock[GOOD_BOWS], 3);
}

TEST_F(SitesTest, AnInnUsesOneAleEvery36TicksOnlyWithItsInnkeeper) {
    const int32_t inn = building(BUILDING_INN, 1, 130, 110);
    lord1.ale_interval = 36;
    at(inn).ale_held = 3;
    for (int32_t t = 0; t < 100; ++t) pass();
    EXPECT_EQ(at(inn).ale_held, 3) << "no innkeeper";
    EXPECT_EQ(lord1.inns_serving, 0);
    worker(inn, PERSON_INNKEEPER, 0, 5);
    lord1.inns = 0;
    for (int32_t t = 0; t < 72; ++t) pass();
    EXPECT_EQ(at(inn).ale_held, 1);
    // Both are per-tick counts, summed here as no tick clears them.
    EXPECT_EQ(lord1.inns, 72);
    EXPECT_EQ(lord1.inns_serving, 72);
}

// ---------------------------------------------------------------------------
// Stores, grounds and services.

TEST_F(SitesTest, StablesBreedHorsesUpToFour) {
    const int32_t stables = building(BUILDING_STABLES, 1, 130, 110);
    // A horse when the timer passes 550: at the 551st tick, not before.
    for (int32_t t = 0; t < 550; ++t) pass();
    EXPECT_EQ(at(stables).horses_held, 0);
    pass();
    EXPECT_EQ(at(stables).horses_held, 1);
    for (int32_t t = 0; t < 550; ++t) pass();
    EXPECT_EQ(at(stables).horses_held, 1);
    pass();
    EXPECT_EQ(at(stables).horses_held, 2);
    for (int32_t t = 0; t < 551 * 5; ++t) pass();
    EXPECT_EQ(at(stables).horses_held, 4);
    // Two taken: no more bred; two empty places and two horses.
    at(stables).horses_out = 2;
    for (int32_t t = 0; t < 1200; ++t) pass();
    EXPECT_EQ(at(stables).horses_held, 4);
    EXPECT_EQ(at(stables).work_fields[0], 201);
    EXPECT_EQ(at(stables).work_fields[1], 201);
    EXPECT_GE(at(stables).work_fields[2], 1);
    EXPECT_LE(at(stables).work_fields[2], 200);
}

TEST_F(SitesTest, ACampgroundRunsItsModesWithFiveSeatedPeasants) {
    const int32_t camp = building(BUILDING_CAMPGROUND, 1, 130, 110);
    auto run = [&](int32_t n, int32_t seated) {
        for (int32_t t = 0; t < n; ++t) {
            at(camp).campfire_seated = static_cast<int16_t>(seated);
            pass();
        }
    };
    run(1, 1);
    EXPECT_EQ(at(camp).campfire_mode, CAMPFIRE_ALONE);
    run(1, 3);
    EXPECT_EQ(at(camp).campfire_mode, CAMPFIRE_GATHERED);
    // The fire lights once the counter has reached 40.
    EXPECT_EQ(at(camp).production_switch, 0);
    run(38, 5);
    EXPECT_EQ(at(camp).production_switch, 1);
    struct Step {
        int32_t ticks;
        int16_t mode;
    };
    // 1,000 gathered, six turns of 300, thirteen of 80, 200, 600.
    run(1000 - 39, 5);
    EXPECT_EQ(at(camp).campfire_mode, CAMPFIRE_GATHERED);
    for (const Step s : {Step{1, CAMPFIRE_PERFORMING}, Step{1799, CAMPFIRE_PERFORMING}, Step{1, CAMPFIRE_DANCING},
                         Step{1039, CAMPFIRE_DANCING}, Step{1, CAMPFIRE_AFTER_SHOW}, Step{199, CAMPFIRE_AFTER_SHOW},
                         Step{1, CAMPFIRE_RESTING}, Step{599, CAMPFIRE_RESTING}, Step{1, CAMPFIRE_GATHERED}}) {
        run(s.ticks, 5);
        EXPECT_EQ(at(camp).campfire_mode, s.mode) << s.ticks;
    }
    // A peasant leaves, four stay: gathered.
    run(1100, 5);
    EXPECT_EQ(at(camp).campfire_mode, CAMPFIRE_PERFORMING);
    run(1, 4);
    EXPECT_EQ(at(camp).campfire_mode, CAMPFIRE_GATHERED);
    // Everyone gone: the fire burns 40 more ticks.
    run(39, 0);
    EXPECT_EQ(at(camp).production_switch, 1);
    run(1, 0);
    EXPECT_EQ(at(camp).production_switch, 0);
    EXPECT_EQ(campground_gauge(0), -50);
    EXPECT_EQ(campground_gauge(2000), 0);
    EXPECT_EQ(campground_gauge(9000), 50);
}

TEST_F(SitesTest, AnOilSmelterAddsPitchAndFillsAPotFromIt) {
    const int32_t smelter = building(BUILDING_OIL_SMELTER, 1, 130, 110);
    at(smelter).production_period = 4;
    const int32_t engineer = person(1, PERSON_ENGINEER);
    chimp(engineer).ai_status = 9;
    at(smelter).oil_waiting = static_cast<int16_t>(engineer);
    // New: straight to adding pitch; it ends idle with one pitch more.
    int32_t t = 0;
    pass();
    while (at(smelter).work_state != OIL_IDLE && t < 2000) {
        pass();
        ++t;
    }
    EXPECT_EQ(at(smelter).stock[GOOD_PITCH], 1);
    // A pot: the pitch goes into it and the engineer holds it.
    at(smelter).work_state = OIL_FILL_POT;
    t = 0;
    while (at(smelter).work_state != OIL_IDLE && t < 2000) {
        pass();
        ++t;
    }
    EXPECT_EQ(at(smelter).stock[GOOD_PITCH], 0);
    EXPECT_EQ(chimp(engineer).carried, 1);
    // Without pitch nobody gets a pot and the stock stays at 0.
    chimp(engineer).carried = 0;
    at(smelter).work_state = OIL_FILL_POT;
    for (t = 0; t < 2000 && at(smelter).work_state != OIL_IDLE; ++t) pass();
    EXPECT_EQ(at(smelter).stock[GOOD_PITCH], 0);
    EXPECT_EQ(chimp(engineer).carried, 0);
}

// ---------------------------------------------------------------------------
// Calamities.

TEST_F(SitesTest, FailedCropsRuinRipeFieldsAndClearYoungOnes) {
    const int32_t wheat = building(BUILDING_WHEAT_FARM, 1, 130, 110);
    const int32_t hops = building(BUILDING_HOPS_FARM, 1, 140, 110);
    const int32_t other = building(BUILDING_WHEAT_FARM, 2, 150, 110);
    list_tiles(wheat, WHEAT_FIELD_TILES, 170, 190);
    list_tiles(hops, HOPS_FIELD_TILES, 170, 200);
    list_tiles(other, WHEAT_FIELD_TILES, 170, 210);
    stage(wheat, 0) = 7;
    stage(wheat, 1) = 8;
    stage(wheat, 2) = 60;
    stage(hops, 0) = 5;
    stage(hops, 1) = 6;
    stage(other, 0) = 60;
    table.kill_wheat_crops(1);
    table.kill_hop_crops(1);
    EXPECT_EQ(stage(wheat, 0), 0);
    EXPECT_EQ(stage(wheat, 1), WHEAT_RUINED);
    EXPECT_EQ(stage(wheat, 2), WHEAT_RUINED);
    EXPECT_EQ(at(wheat).field_timer, -1200);
    EXPECT_EQ(at(wheat).farm_state, FARM_WAIT);
    EXPECT_EQ(stage(hops, 0), 0);
    EXPECT_EQ(stage(hops, 1), HOPS_RUINED);
    EXPECT_EQ(at(hops).field_timer, -1800);
    EXPECT_EQ(stage(other, 0), 60) << "another lord's farm is spared";
}

TEST_F(SitesTest, ARandomFirePicksABuildingByItsWeight) {
    give_castle(1);
    // The keep and campground are fireproof; house 1, inn 5, house 1.
    const int32_t a = building(BUILDING_HOUSE, 1, 130, 110);
    const int32_t inn = building(BUILDING_INN, 1, 134, 110);
    const int32_t b = building(BUILDING_HOUSE, 1, 138, 110);
    struct Case {
        int16_t value;
        int32_t burns;
    };
    for (const Case c : {Case{0, a}, Case{1, inn}, Case{5, inn}, Case{6, b}, Case{7 + 6, b}, Case{7 * 100 + 1, inn}}) {
        for (const int32_t s : {a, inn, b}) at(s).burn_counter = 0;
        g_random_table.value_a = c.value;
        table.set_random_structures_on_fire(1, 1);
        for (const int32_t s : {a, inn, b}) EXPECT_EQ(at(s).burn_counter != 0, s == c.burns) << c.value << " " << s;
    }
    // Two inns and a house, three fires: all three burn.
    for (const int32_t s : {a, inn, b}) at(s).burn_counter = 0;
    at(a).type = BUILDING_INN;
    table.set_random_structures_on_fire(1, 3);
    for (const int32_t s : {a, inn, b}) EXPECT_NE(at(s).burn_counter, 0) << s;
    // A lord without a campground is spared.
    for (const int32_t s : {a, inn, b}) at(s).burn_counter = 0;
    table.set_random_structures_on_fire(2, 3);
    const int32_t c = building(BUILDING_HOUSE, 2, 130, 140);
    table.set_random_structures_on_fire(2, 3);
    EXPECT_EQ(at(c).burn_counter, 0);
}

TEST_F(SitesTest, FliesComeOnlyToTheCampgroundOfALordWithoutStores) {
    give_castle(1);
    const int32_t before = g_missile_table.live_count;
    (void)before;
    auto flies = [] {
        int32_t n = 0;
        for (int32_t i = 1; i < MISSILE_SLOTS; ++i)
            if (g_missile_table.slots[i].state != 0 && g_missile_table.slots[i].kind == MISSILE_KIND_FLY_SWARM) ++n;
        return n;
    };
    g_lords_state.release_flies_on_lord(1, 3);
    const int32_t at_camp = flies();
    EXPECT_GE(at_camp, 6);
    EXPECT_LE(at_camp, 10);
    // With a granary the three plagues go there too.
    building(BUILDING_GRANARY, 1, 130, 110);
    g_lords_state.release_flies_on_lord(1, 3);
    EXPECT_GE(flies() - at_camp, 4 * 6);
    // Near the map's edge a try off the map is a failed try, never a crash.
    const int32_t edge = building(BUILDING_GRANARY, 1, 0, 0);
    g_lords_state.spawn_flies_near_structure(edge);
}

TEST_F(SitesTest, ThePointerOnAStoreLightsItOnThisMachineOnly) {
    // The local player's own granary and armoury, settled with their lights
    // out: 40 bread, 20 bows.
    g_net_session.local_slot = 1;
    const int32_t granary = building(BUILDING_GRANARY, 1, 130, 120);
    const int32_t armoury = building(BUILDING_ARMOURY, 1, 130, 130);
    at(granary).stock[GOOD_BREAD] = 40;
    at(armoury).stock[GOOD_BOWS] = 20;
    table.recount_structure_load(granary);
    table.recount_structure_load(armoury);
    for (int32_t t = 0; t < 10; ++t) pass();
    ASSERT_EQ(at(granary).parts_shown, 0);
    ASSERT_EQ(at(granary).pile_timer, 0);
    using Bytes = std::vector<uint8_t>;
    auto bytes = [&](int32_t slot) {
        const auto* p = reinterpret_cast<const uint8_t*>(&at(slot));
        return Bytes(p, p + sizeof(Structure));
    };
    auto put = [&](int32_t slot, const Bytes& b) { std::memcpy(&at(slot), b.data(), b.size()); };
    const Bytes granary0 = bytes(granary), armoury0 = bytes(armoury);
    const int32_t tick0 = tick_counter;

    // Six ticks of a machine whose player looks elsewhere...
    for (int32_t t = 0; t < 6; ++t) pass();
    const Bytes granary_plain = bytes(granary), armoury_plain = bytes(armoury);
    // ... and the same six on the machine whose pointer rests on the stores,
    // opening the armoury's page once: the records come out the same.
    put(granary, granary0);
    put(armoury, armoury0);
    tick_counter = tick0;
    for (int32_t t = 0; t < 6; ++t) {
        mark_hovered_building_type(granary);
        mark_hovered_building_type(armoury);
        if (t == 3) open_building_page(armoury);
        pass();
    }
    EXPECT_TRUE(bytes(granary) == granary_plain) << "the pointer changed the granary's record";
    EXPECT_TRUE(bytes(armoury) == armoury_plain) << "the pointer changed the armoury's record";

    // This machine draws them lit: 40 bread in piles of 32 (frames 32 and 8
    // of the bread, kind 0), 20 bows in piles of 16 (the bows' frames from
    // 129: 144 and 132).
    mark_hovered_building_type(granary);
    mark_hovered_building_type(armoury);
    const BuildingLook g = building_look(at(granary)), a = building_look(at(armoury));
    EXPECT_EQ(g.has_parts, 1);
    EXPECT_EQ(g.part_frames[0], 32);
    EXPECT_EQ(g.part_frames[1], 8);
    EXPECT_EQ(g.part_frames[2], 0);
    EXPECT_EQ(g.fade_stage, 5);
    EXPECT_EQ(a.has_parts, 1);
    EXPECT_EQ(a.part_frames[9], 144);
    EXPECT_EQ(a.part_frames[11], 132);
    EXPECT_EQ(a.part_frames[17], 0);
    // The light lasts until the next tick has run, then goes out.
    pass();
    EXPECT_EQ(building_look(at(granary)).part_frames[0], 32);
    pass();
    const BuildingLook out = building_look(at(granary));
    EXPECT_EQ(out.has_parts, 0);
    EXPECT_EQ(out.part_frames[0], 0);
    EXPECT_EQ(building_look(at(armoury)).part_frames[9], 0);
    g_net_session.local_slot = 0;
}

TEST_F(SitesTest, EachKindOfGoodsFillsItsOwnSizeOfPile) {
    // 20 of one kind alone: a full pile of the kind's size and the rest in a
    // second (granary: bread 32, cheese 16, meat 16, apples 8; armoury: 16
    // of every weapon). The goods pictures: the foods 32 frames a kind from
    // 1, the weapons 16 a kind from 129; metal armour the shields' 1-16.
    struct Case {
        int32_t type, good, first, second;
    };
    const Case cases[] = {
        {BUILDING_GRANARY, GOOD_BREAD, 0 * 32 + 20, 0},
        {BUILDING_GRANARY, GOOD_CHEESE, 1 * 32 + 16, 1 * 32 + 4},
        {BUILDING_GRANARY, GOOD_MEAT, 2 * 32 + 16, 2 * 32 + 4},
        {BUILDING_GRANARY, GOOD_APPLES, 3 * 32 + 8, 3 * 32 + 8},
    };
    for (const Case& c : cases) {
        Structure s{};
        s.type = static_cast<int16_t>(c.type);
        s.stock[c.good] = 20;
        s.total_held = 20;
        int32_t frames[STORE_PILES_MAX] = {};
        ASSERT_TRUE(store_pile_frames(s, frames)) << c.good;
        EXPECT_EQ(frames[0], c.first) << c.good;
        EXPECT_EQ(frames[1], c.second) << c.good;
    }
    const Case weapons[] = {
        {BUILDING_ARMOURY, GOOD_BOWS, 144, 132},           {BUILDING_ARMOURY, GOOD_CROSSBOWS, 160, 148},
        {BUILDING_ARMOURY, GOOD_SPEARS, 176, 164},         {BUILDING_ARMOURY, GOOD_PIKES, 192, 180},
        {BUILDING_ARMOURY, GOOD_MACES, 208, 196},          {BUILDING_ARMOURY, GOOD_SWORDS, 224, 212},
        {BUILDING_ARMOURY, GOOD_LEATHER_ARMOUR, 240, 228}, {BUILDING_ARMOURY, GOOD_METAL_ARMOUR, 16, 4},
    };
    for (const Case& c : weapons) {
        Structure s{};
        s.type = static_cast<int16_t>(c.type);
        s.stock[c.good] = 20;
        int32_t frames[STORE_PILES_MAX] = {};
        ASSERT_TRUE(store_pile_frames(s, frames));
        EXPECT_EQ(frames[0], c.first) << c.good;
        EXPECT_EQ(frames[1], c.second) << c.good;
    }
    // The piles' places among the part words: the granary's 16, the
    // armoury's 4.
    const int8_t* slots = nullptr;
    ASSERT_EQ(store_pile_slots(BUILDING_GRANARY, &slots), 16);
    EXPECT_EQ(std::vector<int32_t>(slots, slots + 16),
              (std::vector<int32_t>{0, 1, 2, 3, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    ASSERT_EQ(store_pile_slots(BUILDING_ARMOURY, &slots), 4);
    EXPECT_EQ(std::vector<int32_t>(slots, slots + 4), (std::vector<int32_t>{9, 11, 17, 19}));
    EXPECT_EQ(store_pile_slots(BUILDING_HOUSE, &slots), 0);
    // An empty granary shows no piles.
    Structure empty{};
    empty.type = BUILDING_GRANARY;
    int32_t frames[STORE_PILES_MAX] = {};
    EXPECT_FALSE(store_pile_frames(empty, frames));
}

}  // namespace
}  // namespace vk
