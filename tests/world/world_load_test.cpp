// Loading a world: the check that refuses corrupt tables, the upgrade of
// tile layers written by older versions, and the rebuild after a load.
// The tables are filled by hand, as the saved-data container would.
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"
#include "world/world_chunks.h"
#include "world/vegetation.h"
#include "world/world_fixture.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

namespace vk {
namespace {

using test::flag;
using test::flat_world;
using test::set_height;
using test::tile;

// Exercises the way a saved world comes back: the chunk table's entries and checks, the validation
// of the tables, the version-dependent upgrade of tile layers, the rebuild, and finally whole
// files built and loaded in memory. The fixtures work on the global map and searcher, so each test
// starts by laying out a fresh flat world. Tests of one stage spoil or age the tables by hand and
// call that stage directly. The file fixture derived from this one adds a chunk table limited to
// the world, so that validation, upgrade and rebuild run through the real load.
class WorldLoadTest : public ::testing::Test {
protected:
    // The members below are references to globals, so what one test writes would reach the next
    // without this reset.
    void SetUp() override { flat_world(); }
    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;
};

TEST_F(WorldLoadTest, ChunkTableTakesTheWorldsTables) {
    const SaveChunkTable& t = g_save_chunk_table;
    struct Entry {
        uint16_t id;
        const void* target;
        uint32_t size;
    };
    const Entry world[] = {
        {1001, m.ground_sprite, 160800},
        {1003, m.tile_flags, 321600},
        {1004, m.plant_id, 160800},
        {1008, m.tile_random, 160800},
        {1021, m.region_id, 160800},
        {1030, m.step_mask, 80400},
        {1041, m.moat_tiles.entries, 256000},
        {1042, &m.moat_tiles.used_count, 4},
        {1044, &m.rotation, 4},
        {1050, &m.playable_size, 4},
        {1052, &m.ambient_emitters.tick_counter, 4},
        {1082, &m.pitch_ditches.count_word, 4},
        {1083, m.pitch_ditches.entries, 80000},
        {1031, s.links, 103200},
    };
    for (const Entry& e : world) {
        // The search gives an index, negative when the id is absent, so the assertion must come
        // before the entry is read.
        const int32_t i = t.find(e.id);
        ASSERT_GE(i, 0) << e.id;
        EXPECT_EQ(t.entries[i].target, e.target) << e.id;
        EXPECT_EQ(t.entries[i].size, e.size) << e.id;
        // Only 1008 and the 4-byte chunks are stored raw.
        EXPECT_EQ(t.entries[i].compressed, e.size > 4 && e.id != 1008 ? 1 : 0) << e.id;
    }
    // These chunks hold indices or values with a limited range, so each needs a check of its
    // contents besides its size.
    for (uint16_t id : {1001, 1002, 1004, 1010, 1012, 1021, 1026, 1031, 1033, 1041, 1044, 1050, 1083})
        EXPECT_NE(t.entries[t.find(id)].validate, nullptr) << id;
    EXPECT_NE(t.entries[t.find(1003)].size_rule, nullptr);
    // The arguments are the stored size, the expected size and the file version. Half of 321600 is
    // 160800, two bytes per tile, and is accepted up to version 101 but not from 102; 160000 is
    // refused even at 101 because it is not exactly half.
    EXPECT_TRUE(flag_chunk_size_rule(160800, 321600, 101));
    EXPECT_FALSE(flag_chunk_size_rule(160800, 321600, 102));
    EXPECT_FALSE(flag_chunk_size_rule(160000, 321600, 101));
}

TEST_F(WorldLoadTest, CorruptTablesAreRefused) {
    // The untouched world must pass first, or the refusals below would prove nothing about the
    // single value spoiled.
    ASSERT_TRUE(validate_world_tables(CURRENT_FILE_VERSION));
    const int32_t t = tile(150, 150);
    // Each case breaks one thing and then undoes it, so a refusal can be put down to that one
    // value.
    struct Corruption {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    MoatTile& moat = m.moat_tiles.entries[3];
    PitchDitch& ditch = m.pitch_ditches.entries[4];
    RegionLink& link = s.links[5];
    const Corruption cases[] = {
        {"plant id past the rocks", [&] { m.plant_id[t] = 4000; }, [&] { m.plant_id[t] = 0; }},
        {"plant id of rock slot 0", [&] { m.plant_id[t] = 2000; }, [&] { m.plant_id[t] = 0; }},
        {"negative plant id", [&] { m.plant_id[t] = -2; }, [&] { m.plant_id[t] = 0; }},
        {"building slot", [&] { m.building_id[t] = 1000; }, [&] { m.building_id[t] = 0; }},
        {"person list head", [&] { m.unit_list_head[t] = 1500; }, [&] { m.unit_list_head[t] = 0; }},
        {"missile list head", [&] { m.missile_list_head[t] = -1; }, [&] { m.missile_list_head[t] = 0; }},
        {"ground sprite", [&] { m.ground_sprite[t] = -5; }, [&] { m.ground_sprite[t] = 0; }},
        {"region number", [&] { m.region_id[t] = 1000; }, [&] { m.region_id[t] = 1; }},
        {"rotation", [&] { m.rotation = 3; }, [&] { m.rotation = 0; }},
        {"playable size", [&] { m.playable_size = 250; }, [&] { m.playable_size = 400; }},
        {"moat tile index",
         [&] {
             // The coordinates are good but the index is one too high, so the record is refused
             // for the disagreement between them.
             moat = MoatTile{tile(10, 199) + 1, 10, 199, 2, {0, 0}, 1, 0, MOAT_MODE_DIG, 0};
         },
         [&] { moat = MoatTile{}; }},
        {"moat player",
         [&] {
             // Player 9 is one past the highest accepted; the sound record further down uses 8.
             moat = MoatTile{tile(10, 199), 10, 199, 2, {0, 0}, 9, 0, 1, 0};
         },
         [&] { moat = MoatTile{}; }},
        {"moat mode",
         [&] {
             moat = MoatTile{tile(10, 199), 10, 199, 2, {0, 0}, 1, 0, 3, 0};
         },
         [&] { moat = MoatTile{}; }},
        {"moat off the map",
         [&] {
             // Here x is 600 on a map 400 wide, so a check must bound the coordinates before it
             // can derive a tile from them.
             moat = MoatTile{5, 600, 199, 2, {0, 0}, 1, 0, 1, 0};
         },
         [&] { moat = MoatTile{}; }},
        {"ditch stage", [&] { ditch = PitchDitch{tile(20, 199), 1, 2, 20, 199, 0, 7, 0}; },
         [&] { ditch = PitchDitch{}; }},
        {"link type", [&] { link.active = 1, link.type = 8; }, [&] { link = RegionLink{}; }},
        {"link type 0", [&] { link.active = 1, link.type = 0; }, [&] { link = RegionLink{}; }},
        {"link building", [&] { link.active = 1, link.type = 3, link.building = 1000; }, [&] { link = RegionLink{}; }},
        {"link person", [&] { link.active = 1, link.type = 1, link.chimp = -3; }, [&] { link = RegionLink{}; }},
        {"link users", [&] { link.active = 1, link.type = 1, link.user_count = 51; }, [&] { link = RegionLink{}; }},
        {"link user slot", [&] { link.active = 1, link.type = 1, link.users[7] = 1500; }, [&] { link = RegionLink{}; }},
        {"link active word", [&] { link.active = 7, link.type = 1; }, [&] { link = RegionLink{}; }},
        {"flag chunk size", [&] { m.loaded_flag_chunk_bytes = 160800; }, [&] { m.loaded_flag_chunk_bytes = 321600; }},
    };
    for (const Corruption& c : cases) {
        c.spoil();
        EXPECT_FALSE(validate_world_tables(CURRENT_FILE_VERSION)) << c.what;
        c.mend();
        // An ASSERT, because damage left behind by an incomplete mend would make the later cases
        // fail validation for the wrong reason.
        ASSERT_TRUE(validate_world_tables(CURRENT_FILE_VERSION)) << c.what;
    }
    // Sound records of each kind pass.
    moat = MoatTile{tile(10, 199), 10, 199, 2, {0, 0}, 8, 4, MOAT_MODE_FILL, 20};
    // These records sit on the accepted limits: ditch stage -1, link type 7, building 999, 50 link
    // users and plant id 3999. Together with the cases above they fix both sides of several
    // bounds, such as 50 users against 51.
    ditch = PitchDitch{tile(20, 199), 1, 2, 20, 199, 0, -1, 0};
    link.active = 1, link.type = 7, link.building = 999, link.user_count = 50;
    m.plant_id[t] = 3999;
    // A size of 0 is accepted although 250 is not: it marks a file without a size, which the
    // upgrade later turns into 400.
    m.playable_size = 0;
    EXPECT_TRUE(validate_world_tables(CURRENT_FILE_VERSION));
    // An old file may hold 16-bit flags, half the bytes; no other size.
    EXPECT_TRUE(validate_world_tables(101));
    // The same half size was refused above for a current file, so the version passed in decides.
    m.loaded_flag_chunk_bytes = 160800;
    EXPECT_TRUE(validate_world_tables(101));
    m.loaded_flag_chunk_bytes = 160000;
    EXPECT_FALSE(validate_world_tables(101));
}

TEST_F(WorldLoadTest, Version101FlagsAreWidened) {
    std::vector<uint16_t> old(MAP_TILES, 0);
    const int32_t a = tile(150, 150), b = tile(10, 199);
    old[static_cast<size_t>(a)] = static_cast<uint16_t>(TILE_WATER | TILE_TEXTURED);
    old[static_cast<size_t>(b)] = static_cast<uint16_t>(TILE_BORDER_OUTER | TILE_WALL_PIECE | TILE_PLANT);
    // The last tile gets all 16 bits but the stairs bit, which shows that no bit is lost at the
    // far end of the layer. Stairs are left out because the upgrade also repairs stairs at their
    // base and would strip their wall flags.
    old[MAP_TILES - 1] = static_cast<uint16_t>(0xFFFF & ~TILE_STAIRS);
    // The filler makes a tile that was not widened stand out, since the old words cover only the
    // first half of the array.
    std::memset(m.tile_flags, 0xAB, sizeof(m.tile_flags));
    // The words lie packed at the front of the array that will hold the result: word t starts at
    // byte 2t and its widened value at byte 4t. Widening in place from the first tile upwards
    // would overwrite word 1 with the result of tile 0 before reading it.
    std::memcpy(m.tile_flags, old.data(), old.size() * sizeof(uint16_t));
    // The byte count of the loaded chunk is what marks the layer as still holding 16-bit flags, so
    // it must be set before the upgrade.
    m.loaded_flag_chunk_bytes = MAP_TILES * 2;
    m.upgrade_map_tile_layers(101, CURRENT_FILE_VERSION);
    EXPECT_EQ(m.tile_flags[a], TILE_WATER | TILE_TEXTURED);
    // The later steps of an old file see the widened flags: the plant
    // flag stays, the water mark of version < 145 files would be removed.
    EXPECT_EQ(m.tile_flags[b], TILE_BORDER_OUTER | TILE_WALL_PIECE | TILE_PLANT);
    EXPECT_EQ(m.tile_flags[MAP_TILES - 1],
              0xFFFFu & ~(TILE_STAIRS | TILE_FARM_AREA | TILE_PITCH_DITCH | TILE_WATER_MARK));
    EXPECT_EQ(m.tile_flags[tile(100, 100)], 0u);
    EXPECT_EQ(m.height[a], 0);  // water lies at 0 (version < 145)
}

TEST_F(WorldLoadTest, Version119GetsBaseHeights) {
    // Files of this age have no base heights.
    std::memset(m.base_height, 0, sizeof(m.base_height));
    // Heights are written directly here, not through set_height, which would also fill in the base
    // height that the upgrade has to work out.
    flag(150, 150, TILE_WALL);
    m.height[tile(150, 150)] = 100;
    flag(152, 150, TILE_WALL | TILE_WALL_PIECE);
    m.height[tile(152, 150)] = 100;
    // Stairs between a wall of height 100 and seven ground tiles.
    flag(160, 150, TILE_STAIRS | TILE_WALL);
    m.height[tile(160, 150)] = 50;
    flag(161, 150, TILE_WALL);
    m.height[tile(161, 150)] = 100;
    // A wall lower than its usual rise has its base at the ground, not a wrap.
    flag(170, 150, TILE_WALL);
    m.height[tile(170, 150)] = 50;
    m.upgrade_map_tile_layers(119, CURRENT_FILE_VERSION);
    // A plain wall is taken to rise 90 above its base, so 100 gives 10; with the wall piece flag
    // the rise is 98, giving 2.
    EXPECT_EQ(m.base_height[tile(150, 150)], 10);
    EXPECT_EQ(m.base_height[tile(152, 150)], 2);
    EXPECT_EQ(m.base_height[tile(160, 150)], 8);
    // 50 less 90 is -40, which would wrap to 216 in a byte; the result is held at 0.
    EXPECT_EQ(m.base_height[tile(170, 150)], 0);
    EXPECT_EQ(m.base_height[tile(100, 150)], 8);
    // Only the base is derived; the wall's own height stays as loaded.
    EXPECT_EQ(m.height[tile(150, 150)], 100);
}

TEST_F(WorldLoadTest, Version124TexturesPlateaus) {
    set_height(150, 150, 80);
    set_height(151, 150, 130);
    m.upgrade_map_tile_layers(124, CURRENT_FILE_VERSION);
    // The texture follows from the height alone: 80 gives 4, 130 gives 8, and the flat ground at 8
    // stays at 0.
    EXPECT_EQ(m.texture_kind[tile(150, 150)], 4);
    EXPECT_EQ(m.texture_kind[tile(151, 150)], 8);
    EXPECT_EQ(m.texture_kind[tile(152, 150)], 0);
    // A current file keeps its textures as they are.
    set_height(153, 150, 80);
    m.upgrade_map_tile_layers(CURRENT_FILE_VERSION, CURRENT_FILE_VERSION);
    EXPECT_EQ(m.texture_kind[tile(153, 150)], 0);
}

TEST_F(WorldLoadTest, Version127MoatsLieAtZero) {
    const int32_t dug = tile(150, 150), digging = tile(151, 150), marked = tile(152, 150);
    flag(150, 150, TILE_MOAT);
    flag(151, 150, TILE_MOAT);
    // The three entries cover the combinations that matter: a finished fill on dug moat, a dig on
    // a tile already flagged as moat, and a dig on a tile without the flag.
    m.moat_tiles.entries[1] = MoatTile{dug, 150, 150, 2, {0, 0}, 1, 4, MOAT_MODE_FILL, 0};
    // A dig entry over dug moat becomes a finished fill entry first.
    m.moat_tiles.entries[2] = MoatTile{digging, 151, 150, 2, {0, 0}, 1, 1, MOAT_MODE_DIG, 0};
    m.moat_tiles.entries[3] = MoatTile{marked, 152, 150, 2, {0, 0}, 1, 1, MOAT_MODE_DIG, 0};
    m.upgrade_map_tile_layers(127, CURRENT_FILE_VERSION);
    EXPECT_EQ(m.height[dug], 0);
    EXPECT_EQ(m.moat_tiles.entries[2].mode, MOAT_MODE_FILL);
    EXPECT_EQ(m.moat_tiles.entries[2].stage, 4);
    EXPECT_EQ(m.height[digging], 0);
    // Without the moat flag the tile has only been marked for digging, so both its entry and its
    // ground height must survive.
    EXPECT_EQ(m.moat_tiles.entries[3].mode, MOAT_MODE_DIG);
    EXPECT_EQ(m.height[marked], 8);
}

TEST_F(WorldLoadTest, Version144WaterAndRetiredFlags) {
    flag(150, 150, TILE_WATER | TILE_WATER_MARK);
    flag(151, 150, TILE_FARM_AREA | TILE_PITCH_DITCH);
    // The two tiles share texture bit 0x20 and differ only in the river flag. The first sinks to
    // height 0 as water, while the river tile keeps its height of 8.
    m.texture_kind[tile(152, 150)] = 0x20;
    flag(153, 150, TILE_RIVER);
    m.texture_kind[tile(153, 150)] = 0x20;
    m.upgrade_map_tile_layers(144, CURRENT_FILE_VERSION);
    EXPECT_EQ(m.height[tile(150, 150)], 0);
    EXPECT_EQ(m.base_height[tile(150, 150)], 0);
    // Comparing the whole word shows that the retired mark is gone and that the water flag beside
    // it is kept.
    EXPECT_EQ(m.tile_flags[tile(150, 150)], TILE_WATER);
    EXPECT_EQ(m.tile_flags[tile(151, 150)], 0u);
    EXPECT_EQ(m.height[tile(152, 150)], 0);
    EXPECT_EQ(m.height[tile(153, 150)], 8);
}

TEST_F(WorldLoadTest, Version146BaseHeightsAreCapped) {
    m.base_height[tile(150, 150)] = 200;
    m.height[tile(150, 150)] = 210;
    m.base_height[tile(151, 150)] = 250;
    m.height[tile(151, 150)] = 20;
    m.upgrade_map_tile_layers(146, CURRENT_FILE_VERSION);
    // The base is capped at 156 and the height drops by the same 44, from 210 to 166, so the rise
    // of 10 above the base is kept.
    EXPECT_EQ(m.base_height[tile(150, 150)], 156);
    EXPECT_EQ(m.height[tile(150, 150)], 166);
    EXPECT_EQ(m.base_height[tile(151, 150)], 156);
    // The base drops by 94 here, and 20 less 94 would wrap to 182 in a byte.
    EXPECT_EQ(m.height[tile(151, 150)], 0);  // no wrap below 0
}

TEST_F(WorldLoadTest, CurrentFilesStillGetTheRepairs) {
    // A live structure of type 45 in slot 2 stands on only one of the two tiles given appearance
    // bits 0x21. That tile keeps bit 0x20; the tile without a building loses it and keeps 0x01.
    Structure& gate = g_structure_table.slots[2];
    gate.state = STRUCTURE_LIVE;
    gate.type = 45;
    m.building_id[tile(150, 150)] = 2;
    m.appearance_bits[tile(150, 150)] = 0x21;
    m.appearance_bits[tile(151, 150)] = 0x21;
    // Stairs knocked down to their base, and stairs still standing.
    flag(160, 150, TILE_STAIRS | TILE_WALL | TILE_WALL_CORNER);
    m.height[tile(160, 150)] = 8;
    flag(161, 150, TILE_STAIRS | TILE_WALL);
    m.height[tile(161, 150)] = 30;
    m.playable_size = 0;
    // At this height a version 124 file would be given texture 4, so a texture of 0 afterwards
    // proves that the old conversions were skipped.
    set_height(170, 150, 80);
    m.upgrade_map_tile_layers(CURRENT_FILE_VERSION, CURRENT_FILE_VERSION);
    EXPECT_EQ(m.appearance_bits[tile(150, 150)], 0x21);
    EXPECT_EQ(m.appearance_bits[tile(151, 150)], 0x01);
    // Stairs whose height has come down to the ground's 8 lose their stairs, wall and corner flags
    // together, while those at 30 stay as they are.
    EXPECT_EQ(m.tile_flags[tile(160, 150)], 0u);
    EXPECT_EQ(m.height[tile(160, 150)], 8);
    EXPECT_EQ(m.tile_flags[tile(161, 150)], TILE_STAIRS | TILE_WALL);
    EXPECT_EQ(m.playable_size, 400);
    EXPECT_EQ(m.texture_kind[tile(170, 150)], 0);  // no conversions for a current file
}

TEST_F(WorldLoadTest, RebuildAfterLoadMakesTheWorldConsistent) {
    // A loaded world: an older file without its size, turned view, stale
    // regions and masks, and a gate link that the rebuild fills in.
    m.playable_size = 0;
    m.rotation = 4;
    std::memset(m.region_id, 0, sizeof(m.region_id));
    std::memset(m.step_mask, 0, sizeof(m.step_mask));
    // The full size is needed for validation to pass, since half-size flags are refused for
    // version 150.
    m.loaded_flag_chunk_bytes = 321600;
    ASSERT_TRUE(validate_world_tables(150));
    game_paused = 1;
    // Both counters are noted beforehand because the test compares how far they move, not their
    // absolute values.
    const int32_t ticks = tick_counter, runs = ticks_run;
    m.rebuild_world_after_load(150);
    EXPECT_EQ(m.playable_size, 400);
    // The view direction is derived from the saved rotation: 4 gives 7 here, and 2 gives 5 in the
    // round trip below.
    EXPECT_EQ(m.view_direction, 7);
    // Region numbers start at 1, so a count of 2 means a single region. It holds 78,804 of the
    // 80,400 tiles, leaving 1,596 outside it.
    EXPECT_EQ(s.region_count, 2);
    EXPECT_EQ(s.region_sizes[1], 78804);
    // All eight bits are set on open flat ground, which shows that the cleared masks were computed
    // again.
    EXPECT_EQ(m.step_mask[tile(150, 150)], 0xFF);
    // One tick ran at once and cleared the pause state, without advancing
    // the tick counter.
    EXPECT_EQ(game_paused, 0);
    EXPECT_EQ(ticks_run, runs + 1);
    EXPECT_EQ(tick_counter, ticks);
    EXPECT_EQ(s.changed_rows_nonempty(), 0);  // emptied by that tick's upkeep

    // A smaller map: the usable tiles follow its rings.
    m.playable_size = 200;
    m.rebuild_world_after_load(CURRENT_FILE_VERSION);
    EXPECT_FALSE(tile_exists(199, 60));
    EXPECT_TRUE(tile_exists(199, 199));
    // The tile is outside the playable rings but still has an index in the full-size arrays, so
    // its height can be read and must be 0.
    EXPECT_EQ(m.height[tile(199, 60)], 0);
}

// The load keeps the view where the file had it, around the rotation's
// re-centring, and every plant slot is scanned again until the recount.
TEST_F(WorldLoadTest, RebuildKeepsTheScrollAndScansEveryPlantSlot) {
    WorldView& v = g_world_view;
    // The view is global, so its scroll is kept here and put back at the end for later tests.
    const WorldView held = v;
    m.rotation = 2;  // a file of a turned view
    v.scroll_x = 2000;
    v.scroll_y = 1200;
    g_vegetation.high_water = 5;  // from a game with few plants
    // A recount during that tick could lower the high-water mark again before the test reads it.
    g_lords_state.phase = 0;      // no recount in the load's tick
    m.rebuild_world_after_load(CURRENT_FILE_VERSION);
    EXPECT_EQ(v.scroll_x, 2000);
    EXPECT_EQ(v.scroll_y, 1200);
    EXPECT_EQ(g_vegetation.high_water, PLANT_SLOTS);
    v.scroll_x = held.scroll_x;
    v.scroll_y = held.scroll_y;
    // Clearing the rotation is not enough, as the view direction is derived from it; the second
    // rebuild brings the two back into step. It keeps the scroll restored just above.
    m.rotation = 0;
    m.rebuild_world_after_load(CURRENT_FILE_VERSION);
}

TEST(WorldChunks, ScrollChunksAreTheViewsAndBounded) {
    const SaveChunkTable& t = g_save_chunk_table;
    ASSERT_GE(t.find(1018), 0);
    ASSERT_GE(t.find(1019), 0);
    EXPECT_EQ(t.entries[t.find(1018)].target, static_cast<void*>(&g_world_view.scroll_x));
    EXPECT_EQ(t.entries[t.find(1019)].target, static_cast<void*>(&g_world_view.scroll_y));
    const StagedChunks none;
    // The check reads raw chunk bytes, so the value is copied into a four-byte buffer as it would
    // lie in a file.
    auto ok = [&](int32_t v) {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        return validate_scroll_chunk(b, 4, none);
    };
    EXPECT_TRUE(ok(0));
    EXPECT_TRUE(ok(-SCROLL_LIMIT));
    EXPECT_TRUE(ok(SCROLL_LIMIT));
    EXPECT_FALSE(ok(SCROLL_LIMIT + 1));
    // The lowest int has no positive counterpart, so a bound tested through its absolute value
    // would overflow.
    EXPECT_FALSE(ok(INT32_MIN));
    EXPECT_EQ(t.entries[t.find(1018)].validate, validate_scroll_chunk);
    EXPECT_EQ(t.entries[t.find(1019)].validate, validate_scroll_chunk);
}

// The per-tile index layers: every tile is looked at, whichever place it
// has among its neighbours and at both ends of the map; the highest index of
// each table passes, one more, -1 and the lowest int16 are refused, and rock
// slot 0 (plant id 2000) is never a plant.
TEST(WorldChunks, EveryTileOfAnIndexLayerIsChecked) {
    using Check = bool (*)(const uint8_t*, uint32_t, const StagedChunks&);
    struct Layer {
        const char* what;
        Check check;
        int32_t highest;
    };
    // The highest index is one below the size of the table it points into; for sprites it is the
    // largest int16, as they are bounded only by their sign.
    const Layer layers[] = {
        {"sprites", validate_sprite_layer_chunk, 32767}, {"plants", validate_plant_id_chunk, 3999},
        {"buildings", validate_building_id_chunk, 999},  {"persons", validate_unit_list_chunk, 1499},
        {"missiles", validate_missile_list_chunk, 1999}, {"regions", validate_region_id_chunk, 999},
    };
    const StagedChunks none;
    std::vector<int16_t> layer(80400, 0);
    const auto bytes = [&] { return reinterpret_cast<const uint8_t*>(layer.data()); };
    for (const Layer& l : layers) {
        EXPECT_TRUE(l.check(bytes(), 160800, none)) << l.what;
        // Two bytes less is one tile short, and even a layer of zeros must then be refused, as
        // must a null pointer.
        EXPECT_FALSE(l.check(bytes(), 160798, none)) << l.what;
        EXPECT_FALSE(l.check(nullptr, 160800, none)) << l.what;
        // The positions cover the first five tiles, two near the middle and the last four, so a
        // check that handles tiles in groups is tried at different places within a group and in
        // its remainder.
        for (int32_t t : {0, 1, 2, 3, 4, 40197, 40198, 80396, 80397, 80398, 80399}) {
            std::vector<int32_t> refused = {-1, INT16_MIN};
            // For sprites one more than the highest would not fit in an int16, so only the two
            // negative values are tried.
            if (l.highest < INT16_MAX) refused.push_back(l.highest + 1);
            for (int32_t v : refused) {
                layer[static_cast<size_t>(t)] = static_cast<int16_t>(v);
                EXPECT_FALSE(l.check(bytes(), 160800, none)) << l.what << " " << v << " at " << t;
            }
            layer[static_cast<size_t>(t)] = static_cast<int16_t>(l.highest);
            EXPECT_TRUE(l.check(bytes(), 160800, none)) << l.what << " " << l.highest << " at " << t;
            layer[static_cast<size_t>(t)] = 2000;
            // Of the six layers only the sprites accept 2000. Persons, buildings, regions and
            // missiles end below it, and for plants it lies within the range but is refused as
            // rock slot 0.
            const bool takes_2000 = l.highest >= 2000 && l.check != validate_plant_id_chunk;
            EXPECT_EQ(l.check(bytes(), 160800, none), takes_2000) << l.what << " at " << t;
            // The tile goes back to 0 so that the next position is tested with no other value in
            // the layer.
            layer[static_cast<size_t>(t)] = 0;
        }
    }
}

// The world through the saved-data container: only the world's chunks, in
// the game's table order, with their checks.
class WorldFileTest : public WorldLoadTest {
protected:
    // Builds the reduced table from the game's own entries, so its addresses, sizes and checks
    // cannot drift from the real ones. The load step is installed here because the tests expect a
    // load to upgrade and rebuild the world, not just copy its chunks.
    void SetUp() override {
        WorldLoadTest::SetUp();
        install_world_load_step();
        const SaveChunkTable& game = g_save_chunk_table;
        for (int32_t i = 0; i < game.count; ++i) {
            const SaveChunkEntry& e = game.entries[i];
            if (!is_world_chunk(e.id)) continue;
            table.add(e.target, e.id, e.size, e.compressed != 0, e.flag);
            // Adding an entry does not take the checks as arguments, so they are copied onto the
            // entry just appended; without them corrupt chunks would reach the world.
            table.entries[table.count - 1].validate = e.validate;
            table.entries[table.count - 1].size_rule = e.size_rule;
        }
    }

    static bool is_world_chunk(uint16_t id) {
        static constexpr uint16_t WORLD[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1012,
                                             1020, 1021, 1026, 1028, 1029, 1030, 1031, 1033, 1036, 1037, 1041,
                                             1042, 1043, 1044, 1045, 1049, 1050, 1052, 1053, 1054, 1082, 1083};
        return std::find(std::begin(WORLD), std::end(WORLD), id) != std::end(WORLD);
    }

    // The version written into the file comes from the global reader, so it is changed for this
    // one build and then set back, whatever the result.
    int32_t save(std::vector<uint8_t>& file, int32_t version = CURRENT_FILE_VERSION) {
        g_save_file_reader.own_version = version;
        const int32_t r = g_save_file_reader.build_saved_game(table, file);
        g_save_file_reader.own_version = SAVE_OWN_VERSION;
        return r;
    }
    int32_t load(const std::vector<uint8_t>& file) {
        return g_save_file_reader.load_saved_game_from(file.data(), file.size(), table);
    }

    SaveChunkTable table = SaveChunkTable::empty();
};

TEST_F(WorldFileTest, WorldRoundTripsAndIsRebuilt) {
    // One entry for each of the 33 listed ids; a missing or doubled chunk changes the count.
    EXPECT_EQ(table.count, 33);
    m.set_playable_size(300);
    set_height(180, 180, 20);
    m.moat_tiles.entries[2] = MoatTile{tile(181, 180), 181, 180, 2, {0, 0}, 3, 4, MOAT_MODE_FILL, 0};
    m.tile_flags[tile(181, 180)] |= TILE_MOAT;
    m.rotation = 2;
    std::vector<uint8_t> file;
    ASSERT_EQ(save(file), SAVE_OK);

    // Wiping the world and choosing another size makes sure that the values checked below come
    // from the file.
    m.reset_world_for_new_map();
    m.set_playable_size(400);
    ASSERT_EQ(load(file), SAVE_OK);
    EXPECT_EQ(m.playable_size, 300);
    EXPECT_EQ(m.height[tile(180, 180)], 20);
    EXPECT_EQ(m.moat_tiles.entries[2].player, 3);
    // The high-water mark is not among the chunks; it is worked out on load as one past the
    // highest slot in use, here slot 2.
    EXPECT_EQ(m.moat_tiles.high_water, 3);
    EXPECT_EQ(m.view_direction, 5);
    EXPECT_FALSE(tile_exists(199, 40));
    EXPECT_EQ(m.height[tile(199, 40)], 0);
    // Regions and masks were rebuilt: one region inside the 300 rings less
    // the moat tile.
    EXPECT_EQ(s.region_count, 2);
    // The moat tile belongs to no region, which is recorded as 0.
    EXPECT_EQ(m.region_id[tile(181, 180)], 0);
}

TEST_F(WorldFileTest, CorruptWorldChunksRefuseTheFile) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"plant id", [&] { m.plant_id[tile(150, 150)] = 5000; }},
        {"building slot", [&] { m.building_id[tile(150, 150)] = -7; }},
        {"rotation", [&] { m.rotation = 5; }},
        {"playable size", [&] { m.playable_size = 123; }},
        {"link type", [&] { s.links[3].active = 1, s.links[3].type = 12; }},
        {"moat tile",
         [&] {
             m.moat_tiles.entries[9] = MoatTile{77, 0, 0, 2, {0, 0}, 1, 0, 1, 0};
         }},
    };
    for (const Case& c : cases) {
        flat_world();
        c.spoil();
        std::vector<uint8_t> file;
        // Building a file does not validate the tables, which lets a corrupt world be written and
        // leaves the refusal to the load.
        ASSERT_EQ(save(file), SAVE_OK) << c.what;
        flat_world();
        // Height 33 occurs in neither the file nor a flat world, so finding it after the refusal
        // shows that the layer was not partly copied.
        set_height(150, 150, 33);
        EXPECT_EQ(load(file), SAVE_ERR_CHUNK_INVALID) << c.what;
        // Nothing of the running world was replaced.
        EXPECT_EQ(m.height[tile(150, 150)], 33) << c.what;
    }
}

TEST_F(WorldFileTest, Version101FileWithSixteenBitFlags) {
    // The old flag chunk: 80,400 words.
    std::vector<uint16_t> old(MAP_TILES, 0);
    // Takes the low 16 bits of each flag word, which keeps the border flags of the flat world in
    // the old layout.
    for (int32_t t = 0; t < MAP_TILES; ++t) old[static_cast<size_t>(t)] = static_cast<uint16_t>(m.tile_flags[t]);
    old[static_cast<size_t>(tile(150, 150))] = static_cast<uint16_t>(TILE_WATER | TILE_TEXTURED);
    const int32_t e = table.find(1003);
    ASSERT_GE(e, 0);
    // Only the writing side uses the old layout. Loading goes through the unchanged table, which
    // expects 321600 bytes, so the size rule has to let the half-size chunk in.
    SaveChunkTable writer = table;
    writer.entries[e].target = old.data();
    writer.entries[e].size = MAP_TILES * 2;
    std::vector<uint8_t> file;
    // The helper save() cannot be used, as it builds from the fixture's table, so the version is
    // set and put back by hand.
    g_save_file_reader.own_version = 101;
    ASSERT_EQ(g_save_file_reader.build_saved_game(writer, file), SAVE_OK);
    g_save_file_reader.own_version = SAVE_OWN_VERSION;

    std::memset(m.tile_flags, 0, sizeof(m.tile_flags));
    ASSERT_EQ(load(file), SAVE_OK);
    EXPECT_EQ(g_save_file_reader.loaded_version, 101);
    EXPECT_EQ(m.loaded_flag_chunk_bytes, MAP_TILES * 4);  // widened
    // The load's tick runs the side-face pass, which decides the texture
    // flag anew; no other bit may appear (a sign-extended 0x8000 would).
    EXPECT_EQ(m.tile_flags[tile(150, 150)] & ~TILE_TEXTURED, TILE_WATER);
    EXPECT_EQ(m.tile_flags[tile(150, 151)], 0u);
    EXPECT_EQ(m.tile_flags[tile(199, 0)], TILE_BORDER_OUTER);
    EXPECT_EQ(m.height[tile(150, 150)], 0);  // water lies at 0 since version 145

    // The same half-size chunk in a current file is refused.
    g_save_file_reader.own_version = CURRENT_FILE_VERSION;
    ASSERT_EQ(g_save_file_reader.build_saved_game(writer, file), SAVE_OK);
    // The refusal is for the size and not the contents, because the half-size exception ends with
    // version 101.
    EXPECT_EQ(load(file), SAVE_ERR_CHUNK_SIZE);
}

}  // namespace
}  // namespace vk
