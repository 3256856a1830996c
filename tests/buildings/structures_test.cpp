// The structure table: creation with the type's values, serials, the full
// table, removal at the next pass with linked pieces, key buildings,
// signposts, random picks and the slot walks.
#include "buildings/buildings_fixture.h"
#include "missions/scenario.h"
#include "buildings/placement.h"
#include "people/missile_kinds.h"
#include "people/missiles.h"
#include "world/world_map.h"
#include "ui/notice_receiver.h"

#include <algorithm>
#include <vector>

namespace vk {
namespace {

class StructureTest : public test::SimulationTest {};

// The shared serial counter as the program starts, read before any test
// changes it.
const int32_t g_serial_at_start = serial_counter;

TEST_F(StructureTest, CreationCopiesTheTypesValues) {
    struct Case {
        int32_t type, hit_points, housing, workers, period, sprite_set, frame, top_frame;
    };
    const Case cases[] = {
        {BUILDING_HOUSE, 100, 8, 0, 6, 7, 765, 0},
        {BUILDING_QUARRY, 300, 0, 3, 4, 7, 174, 0},
        {BUILDING_GATE_MAIN, 2000, 0, 0, 4, 52, 420, 420},
        {44, 0, 16, 0, 4, 52, 1072, 1193},
        {38, 1200, 0, 3, 4, 49, 1, 0},  // the cathedral's three priests
        {105, 100, 0, 0, 4, 7, 1, 0},
    };
    for (const Case& c : cases) {
        test::reset_simulation();
        const int32_t slot = build(c.type, 3, 120, 160);
        ASSERT_EQ(slot, 1) << c.type;
        const Structure& s = at(slot);
        EXPECT_EQ(s.state, STRUCTURE_CREATED);
        EXPECT_EQ(s.type, c.type);
        EXPECT_EQ(s.owner, 3);
        EXPECT_EQ(s.hit_points, c.hit_points) << c.type;
        EXPECT_EQ(s.max_hit_points, c.hit_points) << c.type;
        EXPECT_EQ(s.housing, c.housing) << c.type;
        EXPECT_EQ(s.workers_wanted, c.workers) << c.type;
        EXPECT_EQ(s.production_period, c.period) << c.type;
        EXPECT_EQ(s.sprite_set, c.sprite_set) << c.type;
        EXPECT_EQ(s.frame, c.frame) << c.type;
        EXPECT_EQ(s.top_frame, c.top_frame) << c.type;
        EXPECT_EQ(s.tile, tile_at(120, 160));
        EXPECT_EQ(s.fine_x, 960);
        EXPECT_EQ(s.fine_y, 1280);
        EXPECT_EQ(s.footprint_size, 3);
        EXPECT_EQ(s.may_work, 1);
    }
}

// A new blacksmith makes what the game-wide panel option says (the same on
// every machine), whatever this machine's panel shows; the economic
// campaign's mission 36 keeps good 21.
TEST_F(StructureTest, ANewBlacksmithFollowsTheGameWidePanelOption) {
    struct Case {
        int32_t option, mode, mission, product;
    };
    for (const Case& c : {Case{0, GAME_MODE_CUSTOM, 0, 21}, Case{1, GAME_MODE_CUSTOM, 0, 22},
                          Case{1, GAME_MODE_ECONOMIC, 36, 21}, Case{1, GAME_MODE_ECONOMIC, 35, 22}}) {
        test::reset_simulation();
        panel_option_flags[2] = c.option;
        g_game_facts.game_mode = c.mode;
        g_game_facts.mission = c.mission;
        const int32_t slot = build(BUILDING_BLACKSMITH);
        ASSERT_NE(slot, 0);
        EXPECT_EQ(at(slot).product, c.product) << c.option << " " << c.mission;
        EXPECT_EQ(at(slot).chosen_product, c.product);
    }
    panel_option_flags[2] = 0;
}

TEST_F(StructureTest, VariantTypesTakeTheirFrameOffsetAndSerialsRise) {
    const int16_t drawn = g_random_table.value_a;
    const int32_t garden = build(66, 1, 150, 150, 1, 7);
    EXPECT_EQ(at(garden).variant, 15);
    EXPECT_EQ(at(garden).variant_frame_offset, 33);
    EXPECT_EQ(at(garden).frame, 198 + 33);
    EXPECT_EQ(at(garden).random_value, drawn);
    const int32_t gate = build(BUILDING_GATE_INNER, 1, 160, 150, 5, 80);
    EXPECT_EQ(at(gate).variant, 80) << "other types keep the placement's variant";
    EXPECT_EQ(at(gate).variant_frame_offset, 0);
    const int32_t well = build(27, 1, 170, 150, 2);
    EXPECT_EQ(at(garden).serial, 1);
    EXPECT_EQ(at(gate).serial, 2);
    EXPECT_EQ(at(well).serial, 3);
    EXPECT_EQ(serial_counter, 4);
    // Houses want one to three children; the month of creation is kept.
    lords.set_cycle_counters(5, 3);
    const int32_t house = build(BUILDING_HOUSE, 1, 180, 150);
    EXPECT_GE(at(house).children_wanted, 1);
    EXPECT_LE(at(house).children_wanted, 3);
    EXPECT_EQ(at(house).creation_month, 3 * 12 + 5);
}

TEST_F(StructureTest, AFullTableRefusesBeforeAnythingChanges) {
    for (int32_t i = 1; i <= STRUCTURE_LAST_CREATABLE; ++i) table.slots[i].state = STRUCTURE_LIVE;
    EXPECT_EQ(table.has_free_slot(), 0);
    const int32_t serial = serial_counter, cursor = g_random_table.cursor_a;
    EXPECT_EQ(build(BUILDING_KEEP_1), 0) << "slot 999 is never handed out";
    EXPECT_EQ(serial_counter, serial);
    EXPECT_EQ(g_random_table.cursor_a, cursor);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_KEEP].slot, 0);
    table.slots[500].state = STRUCTURE_FREE;
    EXPECT_EQ(table.has_free_slot(), 1);
    EXPECT_EQ(build(BUILDING_HOUSE), 500);
}

TEST_F(StructureTest, ValuesOutOfRangeCreateNothing) {
    EXPECT_EQ(build(0), 0);
    EXPECT_EQ(build(106), 0);
    EXPECT_EQ(build(BUILDING_HOUSE, 9), 0);
    EXPECT_EQ(build(BUILDING_HOUSE, 1, 150, 150, 0), 0);
    EXPECT_EQ(build(BUILDING_HOUSE, 1, 150, 150, 14), 0);
    EXPECT_EQ(build(BUILDING_HOUSE, 1, 0, 0), 0) << "origin off the diamond";
    EXPECT_EQ(serial_counter, 1);
}

TEST_F(StructureTest, MarkedBuildingsGoAtTheNextPassWithTheirLinkedPieces) {
    const int32_t a = build(BUILDING_GOODS_YARD, 1, 150, 150), b = build(BUILDING_GOODS_YARD, 1, 150, 153);
    const int32_t other = build(BUILDING_HOUSE, 1, 160, 150);
    at(a).link_id = at(b).link_id = 77;
    table.update_structures();
    EXPECT_EQ(at(a).state, STRUCTURE_LIVE);
    EXPECT_EQ(table.live_count, 3);
    table.mark_structure_removed(b);
    EXPECT_EQ(at(a).state, STRUCTURE_REMOVING);
    EXPECT_EQ(at(a).destruction_wanted, 1);
    EXPECT_EQ(at(other).state, STRUCTURE_LIVE);
    table.update_structures();
    EXPECT_EQ(at(a).state, STRUCTURE_FREE);
    EXPECT_EQ(at(b).state, STRUCTURE_FREE);
    EXPECT_EQ(at(a).serial, 0) << "the record is cleared";
    EXPECT_EQ(at(other).state, STRUCTURE_LIVE);

    // At once, linked pieces included; a quiet removal wants no effects.
    const int32_t c = build_live(BUILDING_HOUSE, 1, 170, 150), d = build_live(BUILDING_HOUSE, 1, 175, 150);
    at(c).link_id = at(d).link_id = 5;
    table.delete_structure_and_linked(d);
    EXPECT_EQ(at(c).state, STRUCTURE_FREE);
    table.quiet_removal = 1;
    table.mark_structure_removed(other);
    EXPECT_EQ(at(other).destruction_wanted, 0);
    EXPECT_EQ(table.quiet_removal, 0);
}

TEST_F(StructureTest, AWoodenGateAndItsTowersGoTogether) {
    const int32_t t1 = build_live(BUILDING_TOWER_1, 1, 140, 150), t2 = build_live(BUILDING_TOWER_1, 1, 146, 150);
    const int32_t t3 = build_live(BUILDING_TOWER_1, 1, 200, 150);
    const int32_t gate = build_live(BUILDING_GATE_WOOD, 1, 142, 150);
    at(gate).tile_list[0] = at(t1).tile;
    at(gate).tile_list[1] = at(t2).tile;
    table.mark_structure_removed(t2);
    EXPECT_EQ(at(gate).state, STRUCTURE_REMOVING);
    EXPECT_EQ(at(t1).state, STRUCTURE_REMOVING);
    EXPECT_EQ(at(t3).state, STRUCTURE_LIVE);
}

TEST_F(StructureTest, KeyBuildingsAreRegisteredReplacedAndReRegistered) {
    const int32_t keep = build(BUILDING_KEEP_1);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_KEEP].slot, keep);
    const int32_t keep2 = build(42, 1, 200, 150);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_KEEP].slot, keep2);
    EXPECT_EQ(at(keep).state, STRUCTURE_REMOVING) << "a lord has one keep";
    EXPECT_EQ(at(keep).destruction_wanted, 0) << "without show";

    const int32_t yard1 = build_live(BUILDING_GOODS_YARD, 1, 120, 150);
    const int32_t yard2 = build_live(BUILDING_GOODS_YARD, 1, 124, 150);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_GOODS_YARD].slot, yard1) << "the first yard stays the key one";
    table.delete_structure(yard1);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_GOODS_YARD].slot, yard2);

    const int32_t wooden = build_live(BUILDING_BARRACKS_WOOD, 1, 100, 160);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_BARRACKS].slot, wooden);
    const int32_t camp = build(BUILDING_CAMPGROUND, 1, 110, 170);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_CAMPGROUND].slot, camp);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_CAMPGROUND].x, 113);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_CAMPGROUND].tile, tile_at(113, 170));

    // The check after a load keeps only entries whose building is still on
    // the map under that slot.
    g_world_map.building_id[at(yard2).tile] = static_cast<int16_t>(yard2);
    lords.validate_all_key_buildings();
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_GOODS_YARD].slot, yard2);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_BARRACKS].slot, 0) << "not on the map";
    g_world_map.building_id[at(yard2).tile] = 0;
}

TEST_F(StructureTest, SerialsStartAt1SoTheFirstKeyBuildingKeepsItsEntry) {
    EXPECT_EQ(g_serial_at_start, 1);
    serial_counter = g_serial_at_start;
    const int32_t yard = build_live(BUILDING_GOODS_YARD, 1, 120, 150);
    EXPECT_EQ(at(yard).serial, 1);
    g_world_map.building_id[at(yard).tile] = static_cast<int16_t>(yard);
    lords.validate_all_key_buildings();
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_GOODS_YARD].slot, yard);
    g_world_map.building_id[at(yard).tile] = 0;
}

TEST_F(StructureTest, OnlyTheLocalLordsKeepSwitchesTheScreen) {
    g_screen_state.screen = SCREEN_GAME_INFO;
    publish_game_facts();
    build(BUILDING_KEEP_1, 2, 150, 150);
    drain_game_notices();
    EXPECT_EQ(g_screen_state.requested_screen, 0) << "another lord's keep";
    build(BUILDING_KEEP_1, 1, 200, 150);
    drain_game_notices();
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);
    EXPECT_EQ(g_game_facts.game_page, BUILD_PAGE_GRANARY_FIRST) << "the keep is placed, the granary next";
}

TEST_F(StructureTest, RandomPicksDrawOnlyWhenThereIsSomethingToPick) {
    const int32_t cursor = g_random_table.cursor_a;
    EXPECT_EQ(table.pick_random_structure_of_type(1, BUILDING_GRANARY), 0);
    EXPECT_EQ(table.pick_random_amenity(1), 0);
    EXPECT_EQ(g_random_table.cursor_a, cursor) << "no draw and no division by a count of 0";
    int32_t granaries[3];
    for (int32_t k = 0; k < 3; ++k) granaries[k] = build_live(BUILDING_GRANARY, 1, 120 + 5 * k, 150);
    build_live(BUILDING_GRANARY, 2, 140, 150);
    const int32_t n = g_random_table.value_a % 3;
    EXPECT_EQ(table.pick_random_structure_of_type(1, BUILDING_GRANARY), granaries[n]);
    EXPECT_EQ(g_random_table.cursor_a, (cursor + 1 + 4) % RANDOM_TABLE_SIZE) << "four creations and one pick";
}

// The amenities a pick draws from are the well, the maypole, the garden
// and the statue, shrine, bee hive, dancing bear and pond (27, 65, 66,
// 100-104); a lord whose only building is of another type has none.
TEST_F(StructureTest, TheAmenityPickDrawsFromItsTypesOnly) {
    struct Case {
        int32_t type;
        bool amenity;
    };
    const Case cases[] = {{27, true},  {65, true},  {66, true},  {100, true}, {101, true}, {102, true},
                          {103, true}, {104, true}, {26, false}, {28, false}, {62, false}, {63, false},
                          {64, false}, {91, false}, {99, false}, {105, false}};
    for (const Case& c : cases) {
        test::reset_simulation();
        const int32_t slot = build_live(c.type, 1, 130, 150);
        build_live(27, 2, 140, 150);  // another lord's well is never his
        EXPECT_EQ(table.pick_random_amenity(1), c.amenity ? slot : 0) << c.type;
    }
    // Every amenity of the lord is counted: with all eight, value a mod 8.
    test::reset_simulation();
    int32_t slots[8];
    const int32_t types[8] = {27, 65, 66, 100, 101, 102, 103, 104};
    for (int32_t k = 0; k < 8; ++k) slots[k] = build_live(types[k], 1, 100 + 5 * k, 150);
    const int32_t n = g_random_table.value_a % 8;
    EXPECT_EQ(table.pick_random_amenity(1), slots[n]);
}

// The church (feature 0) and the cathedral (feature 1): in the military
// campaign from missions 15 and 17, in multiplayer from 24 and 25, in the
// economic campaign both from 36, in a custom scenario by its switches of
// build codes 96 and 97, in every other mode always; other features always.
TEST_F(StructureTest, TheChurchesComeWithTheirMissions) {
    struct Case {
        int32_t mode, mission, feature, unlocked;
    };
    const Case cases[] = {
        {GAME_MODE_MILITARY, 14, 0, 0},    {GAME_MODE_MILITARY, 15, 0, 1},    {GAME_MODE_MILITARY, 16, 1, 0},
        {GAME_MODE_MILITARY, 17, 1, 1},    {GAME_MODE_MULTIPLAYER, 23, 0, 0}, {GAME_MODE_MULTIPLAYER, 24, 0, 1},
        {GAME_MODE_MULTIPLAYER, 24, 1, 0}, {GAME_MODE_MULTIPLAYER, 25, 1, 1}, {GAME_MODE_ECONOMIC, 35, 0, 0},
        {GAME_MODE_ECONOMIC, 36, 0, 1},    {GAME_MODE_ECONOMIC, 35, 1, 0},    {GAME_MODE_ECONOMIC, 36, 1, 1},
        {GAME_MODE_TUTORIAL, 0, 0, 1},     {GAME_MODE_MAP_EDITOR, 0, 1, 1},   {GAME_MODE_MILITARY, 1, 2, 1},
    };
    for (const Case& c : cases) {
        g_game_facts.game_mode = c.mode;
        g_game_facts.mission = c.mission;
        EXPECT_EQ(table.feature_unlocked_for_mission(c.feature), c.unlocked)
            << "mode " << c.mode << " mission " << c.mission << " feature " << c.feature;
    }
    const Scenario saved = g_scenario;
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    g_scenario.building_allowed[96] = 1;
    g_scenario.building_allowed[97] = 0;
    EXPECT_EQ(table.feature_unlocked_for_mission(0), 1);
    EXPECT_EQ(table.feature_unlocked_for_mission(1), 0);
    g_scenario = saved;
}

// A 2x2 oxen base starts its entrance search at ring cell 9 whatever its
// variant: on open ground the ring of side 2 (eight cells from (1, -1)
// clockwise) wraps there to its cell 1, (2, 0).
TEST_F(StructureTest, TheOxenBaseSearchesItsEntranceFromRingCellNine) {
    for (const int32_t variant : {0, 2, 15}) {
        test::reset_simulation();
        const int32_t slot = build(BUILDING_OXEN_BASE, 1, 150, 150, 2, variant);
        ASSERT_GT(slot, 0);
        EXPECT_EQ(at(slot).entrance_search_start, 9) << variant;
        EXPECT_EQ(at(slot).entrance_x, 152) << variant;
        EXPECT_EQ(at(slot).entrance_y, 150) << variant;
    }
    // Another 2x2 building of variant 15 starts at (2 + 0) x 4 / 2 = 4: (0, 2).
    test::reset_simulation();
    const int32_t well = build(BUILDING_WELL, 1, 150, 150, 2, PLACEMENT_NO_VARIANT);
    EXPECT_EQ(at(well).entrance_x, 150);
    EXPECT_EQ(at(well).entrance_y, 152);
}

// Destruction throws a dust cloud over the footprint's centre and one more
// over every tile whose random value is a multiple of 5, that one starting
// (value / 16) mod 20 ticks later.
TEST_F(StructureTest, DestructionThrowsDustOverTheTilesWhoseRandomValueIsAMultipleOfFive) {
    g_missile_table.missile_table_reset();
    const int32_t slot = build_live(BUILDING_HOUSE, 1, 150, 150);  // 3x3
    const int16_t values[9] = {0, 5, 7, 15, 16, 100, 333, 645, 999};
    std::vector<int16_t> saved;
    for (int32_t i = 0; i < 9; ++i) {
        int16_t& v = g_world_map.tile_random[tile_at(150 + i % 3, 150 + i / 3)];
        saved.push_back(v);
        v = values[i];
    }
    table.show_structure_destruction(slot);
    std::vector<int32_t> delays;
    for (int32_t k = 1; k < MISSILE_SLOTS; ++k) {
        const Missile& m = g_missile_table.slots[k];
        if (m.state == 0 || m.kind != MISSILE_KIND_DUST_CLOUD) continue;
        delays.push_back(-m.target_chimp);
    }
    std::sort(delays.begin(), delays.end());
    // The centre's cloud at once; 0: 0, 5: 0, 15: 0, 100: 6, 645: 0 (40 mod
    // 20); a waiting cloud has already counted its spawn's first tick.
    EXPECT_EQ(delays, (std::vector<int32_t>{0, 0, 0, 0, 0, 6 - 1}));
    for (int32_t i = 0; i < 9; ++i) g_world_map.tile_random[tile_at(150 + i % 3, 150 + i / 3)] = saved[i];
    g_missile_table.missile_table_reset();
}

TEST_F(StructureTest, TheSlotWalksWrapAtTheHighWaterMark) {
    const int32_t a = build_live(BUILDING_GRANARY, 1, 120, 150);
    build_live(BUILDING_HOUSE, 1, 125, 150);
    const int32_t c = build_live(BUILDING_GRANARY, 1, 130, 150);
    EXPECT_EQ(table.next_structure_of_type(1, BUILDING_GRANARY, a), c);
    EXPECT_EQ(table.next_structure_of_type(1, BUILDING_GRANARY, c), a);
    EXPECT_EQ(table.next_structure_of_type(1, BUILDING_GRANARY, 999), a) << "from beyond the mark starts at 1";
    table.delete_structure(c);
    EXPECT_EQ(table.next_structure_of_type(1, BUILDING_GRANARY, a), a) << "the only match is the start";
    EXPECT_EQ(table.next_structure_of_type(2, BUILDING_GRANARY, a), 0);
    EXPECT_EQ(table.find_structure_of_player(1, BUILDING_GRANARY), a);
    at(a).state = STRUCTURE_REMOVING;
    EXPECT_EQ(table.find_structure_of_player_type(1, BUILDING_GRANARY), 0);
    EXPECT_EQ(table.player_has_structure(1, BUILDING_GRANARY), 1);
}

TEST_F(StructureTest, ANinthSignpostReplacesTheEighthEntry) {
    int32_t posts[9];
    for (int32_t k = 0; k < 9; ++k) posts[k] = build_live(BUILDING_SIGNPOST, 1, 120 + 4 * k, 150);
    EXPECT_EQ(lords.game.entry_signposts[0], posts[0]);
    EXPECT_EQ(lords.game.entry_signposts[7], posts[8]);
    EXPECT_EQ(at(posts[7]).state, STRUCTURE_FREE) << "the eighth entry's building is deleted";
    table.mark_structure_removed(posts[3]);
    EXPECT_EQ(lords.game.entry_signposts[3], 0);
    lords.rebuild_entry_signposts();
    EXPECT_EQ(lords.game.entry_signposts[3], posts[4]) << "the entries close up in order";
    EXPECT_EQ(lords.game.entry_signposts[6], posts[8]);
    EXPECT_EQ(lords.game.entry_signposts[7], 0);
    EXPECT_EQ(lords.any_entry_signpost(), 1);
}

TEST_F(StructureTest, TeamsOutsideMultiplayerShareTheComputerLords) {
    lords.reset_teams();
    EXPECT_EQ(lords.lords_are_enemies(2, 5), 0);
    EXPECT_EQ(lords.lords_are_enemies(1, 2), 1);
    EXPECT_EQ(lords.lords_are_enemies(0, 2), 0);
    EXPECT_EQ(lords.lords_are_enemies(1, 0), 0);
    EXPECT_EQ(lords.lords_are_enemies(1, 12), 0);
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    lords.reset_teams();
    EXPECT_EQ(lords.lords_are_enemies(2, 5), 1);
}

TEST_F(StructureTest, APossessionTransferMovesBuildingsAndKeyEntries) {
    const int32_t keep = build_live(BUILDING_KEEP_1, 2, 150, 150);
    lords.register_key_building(keep, 2, KEY_BUILDING_KEEP);
    const int32_t granary = build_live(BUILDING_GRANARY, 2, 160, 150);
    lords.transfer_lord_possessions(2, 1);
    EXPECT_EQ(at(keep).owner, 1);
    EXPECT_EQ(at(granary).owner, 1);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_KEEP].slot, keep);
    EXPECT_EQ(lord1.key_buildings[KEY_BUILDING_GRANARY].slot, granary);
    EXPECT_EQ(lords.lords[2].key_buildings[KEY_BUILDING_KEEP].slot, 0);
    EXPECT_EQ(lords.lords[2].key_buildings[KEY_BUILDING_GRANARY].slot, 0);
    lords.remove_lord_possessions(1);
    EXPECT_EQ(at(keep).state, STRUCTURE_REMOVING);
}

TEST_F(StructureTest, TheStartOfGameWaitsForKeepAndGranary) {
    EXPECT_EQ(lords.start_placement_state(1), 0);
    build(BUILDING_KEEP_1);
    EXPECT_EQ(lords.start_placement_state(1), -1);
    EXPECT_EQ(lords.start_placement_state(2), 0) << "another lord's answer is its own";
    build(BUILDING_GRANARY, 1, 200, 150);
    EXPECT_EQ(lords.start_placement_state(1), 1);
    EXPECT_EQ(lords.game.start_buildings_placed, 1);
}

}  // namespace
}  // namespace vk
