// The buildings' and lords' fix-ups of a loaded file: a file of this
// program's version is taken as it stands, an older one is upgraded step by
// step (drawbridges built again without a second charge, pitch-ditch
// buildings turned into ditch tiles, words the old program left behind
// cleared), and what is always derived is derived again.
#include "buildings/build_undo.h"
#include "buildings/building_chunks.h"
#include "buildings/placement_fixture.h"
#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"
#include "world/moat_tiles.h"
#include "world/pitch_ditches.h"
#include "world/vegetation.h"
#include "world/world_chunks.h"

#include <memory>

namespace vk {
namespace {

class LoadFixupTest : public test::PlacementTest {
protected:
    void SetUp() override {
        PlacementTest::SetUp();
        chunks_ = g_save_chunk_table;
        set_building_chunk_checks(chunks_);
        set_world_chunk_checks(chunks_);
        set_vegetation_chunk_checks(chunks_);
    }

    // An inner gatehouse of lord 1 with a drawbridge over the moat south of
    // it, a pitch-ditch building as older programs kept ditches, and a
    // house; each record as an older program left it.
    void old_castle() {
        debug_free_build = 1;
        gate_ = place(BUILD_CODE_GATE_INNER, 150, 150, 1, GATE_AXIS_81);
        ASSERT_GT(gate_, 0);
        for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
            if (table.slots[i].state == STRUCTURE_CREATED) live(i);
        for (int32_t i = 0; i < 25; ++i) {
            const int32_t x = 150 + i % 5, y = 155 + i / 5;
            m.tile_flags[test::tile(x, y)] |= TILE_MOAT;
            m.height[test::tile(x, y)] = m.base_height[test::tile(x, y)] = 0;
            ASSERT_GT(add_moat_tile(m, 1, x, y, 1), 0);
        }
        bridge_ = place(BUILD_CODE_DRAWBRIDGE, 150, 155);
        ASSERT_GT(bridge_, 0);
        debug_free_build = 0;
        for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
            if (table.slots[i].state == STRUCTURE_CREATED) live(i);
        ditch_ = building(BUILDING_PITCH_DITCH, 1, 170, 150, 1);
        m.tile_flags[test::tile(170, 150)] |= TILE_FOOTPRINT_OPEN;
        house_ = building(BUILDING_HOUSE, 1, 140, 170, 3);
        at(house_).word_398 = 7;
        at(house_).house_level = 2;
        at(gate_).gate_shared = 1;  // a word the old program used for something else
        const int32_t yard = building(BUILDING_GOODS_YARD, 1, 120, 150, 3);
        ASSERT_GT(yard, 0);
        table.store_goods(1, GOOD_WOOD, 20);
        ASSERT_EQ(lord1.goods[GOOD_WOOD], 20);
        lord1.enemy_count = 0;
        lord1.enemy_total = 9;
        g_build_undo = BuildUndo{};
    }

    // Writes the world as a program of the version would, then loads it back
    // with this program, the world rebuilt after the load.
    void save_as_and_load(int32_t version) {
        auto writer = std::make_unique<SaveFileReader>();
        writer->own_version = version;
        std::vector<uint8_t> file;
        ASSERT_EQ(writer->build_saved_game(chunks_, file), SAVE_OK);
        table.clear_structure_slots();
        auto reader = std::make_unique<SaveFileReader>();
        ASSERT_TRUE(
            reader->add_after_load_step([](int32_t, int32_t loaded) { g_world_map.rebuild_world_after_load(loaded); }));
        ASSERT_EQ(reader->load_saved_game_from(file.data(), file.size(), chunks_), SAVE_OK);
        EXPECT_EQ(reader->loaded_version, version);
    }

    Structure& at(int32_t slot) { return table.slots[slot]; }
    int32_t of_type(int32_t type) const {
        for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
            if (table.slots[i].state != STRUCTURE_FREE && table.slots[i].type == type) return i;
        return 0;
    }

    SaveChunkTable chunks_;
    int32_t gate_ = 0, bridge_ = 0, ditch_ = 0, house_ = 0;
};

TEST_F(LoadFixupTest, AFileOfVersion150IsUpgraded) {
    old_castle();
    const int32_t bridge_serial = at(bridge_).serial;
    save_as_and_load(150);
    // The drawbridge is built again where it was, charged nothing, undo not armed.
    const int32_t bridge = of_type(BUILDING_DRAWBRIDGE);
    ASSERT_GT(bridge, 0);
    EXPECT_NE(at(bridge).serial, bridge_serial);
    EXPECT_EQ(at(bridge).tile_x, 150);
    EXPECT_EQ(at(bridge).tile_y, 155);
    EXPECT_EQ(m.building_id[test::tile(152, 157)], bridge);
    EXPECT_EQ(lord1.goods[GOOD_WOOD], 20);
    EXPECT_EQ(g_build_undo.ticks_left, 0);
    // The ditch building is a ditch tile now.
    EXPECT_EQ(of_type(BUILDING_PITCH_DITCH), 0);
    EXPECT_EQ(m.building_id[test::tile(170, 150)], 0);
    EXPECT_EQ(m.tile_flags[test::tile(170, 150)] & TILE_FOOTPRINT_OPEN, 0u);
    EXPECT_NE(m.tile_flags[test::tile(170, 150)] & TILE_PITCH_DITCH, 0u);
    // Words of older meaning are cleared; a step for files up to 120 does not run.
    EXPECT_EQ(at(gate_).gate_shared, 0);
    EXPECT_EQ(at(house_).link_id, 0);
    EXPECT_EQ(at(house_).house_level, 2);
    // The lords: the enemy total taken from the list's count.
    EXPECT_EQ(lord1.enemy_total, 0);
}

TEST_F(LoadFixupTest, AFileOfVersion151KeepsItsDrawbridgeAndAFileOfThisVersionEverything) {
    old_castle();
    const int32_t bridge_serial = at(bridge_).serial;
    save_as_and_load(151);
    EXPECT_EQ(at(bridge_).serial, bridge_serial);
    EXPECT_EQ(of_type(BUILDING_PITCH_DITCH), 0) << "ditch buildings go up to version 151";
    EXPECT_EQ(at(gate_).gate_shared, 0);

    fresh_world();
    old_castle();
    save_as_and_load(CURRENT_FILE_VERSION);
    EXPECT_EQ(at(bridge_).type, BUILDING_DRAWBRIDGE);
    EXPECT_EQ(at(ditch_).type, BUILDING_PITCH_DITCH);
    EXPECT_EQ(at(gate_).gate_shared, 1);
    EXPECT_EQ(lord1.enemy_total, 9);
}

TEST_F(LoadFixupTest, OlderFilesTakeTheLinkIdAndNumberTheirHouses) {
    old_castle();
    const int32_t second = building(BUILDING_HOUSE, 1, 140, 180, 3);
    save_as_and_load(120);
    EXPECT_EQ(at(house_).link_id, 7);
    EXPECT_EQ(at(house_).house_level, 0);
    EXPECT_EQ(at(house_).creation_month, 0);
    EXPECT_EQ(at(second).creation_month, 1);
}

TEST_F(LoadFixupTest, ADamagedBuildingKeepsItsHitPointsAndAnUndamagedOneTakesTheTables) {
    old_castle();
    at(gate_).hit_points = at(gate_).max_hit_points = 5;
    at(house_).hit_points = 3;
    at(house_).max_hit_points = 10;
    save_as_and_load(CURRENT_FILE_VERSION);
    EXPECT_EQ(at(gate_).hit_points, building_type_info(BUILDING_GATE_INNER).hit_points);
    EXPECT_EQ(at(gate_).max_hit_points, building_type_info(BUILDING_GATE_INNER).hit_points);
    EXPECT_EQ(at(house_).hit_points, 3);
    EXPECT_EQ(at(house_).max_hit_points, 10);
}

}  // namespace
}  // namespace vk
