// The sector map: the record of one sector from its tiles, the danger and
// farmland spreads, castle links, zones and staging marks, the staging list
// and its sort, the distance to the castle, herd routes, the networked game
// (every sector empty) and the check of the saved records.
#include "world/sector_map.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/savedata/save_chunk_table.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace vk {
namespace {

void put_person(int32_t slot, int32_t x, int32_t y, int32_t type, int32_t animal) {
    Chimp& c = g_chimp_manager.slots[slot];
    c.status = CHIMP_ACTIVE;
    c.type = static_cast<int16_t>(type);
    c.animal = static_cast<uint8_t>(animal);
    c.player = animal ? 0 : 1;
    g_world_map.unit_list_head[test::tile(x, y)] = static_cast<int16_t>(slot);
}

void put_building(int32_t slot, int32_t type, std::initializer_list<std::pair<int32_t, int32_t>> tiles) {
    Structure& s = g_structure_table.slots[slot];
    s.state = STRUCTURE_LIVE;
    s.type = static_cast<int16_t>(type);
    for (const auto& [x, y] : tiles) g_world_map.building_id[test::tile(x, y)] = static_cast<int16_t>(slot);
}

class SectorMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::flat_world();
        map_ = std::make_unique<SectorMap>();
        g_net_session.networked = 0;
        g_net_session.slot_dpid[1] = 1;
        g_net_session.slot_dpid[2] = -1;
    }
    void TearDown() override {
        g_chimp_manager.clear_all_chimps();
        g_structure_table.clear_structure_slots();
        std::memset(g_world_map.unit_list_head, 0, sizeof g_world_map.unit_list_head);
        std::memset(g_world_map.building_id, 0, sizeof g_world_map.building_id);
        if (LordRecord* l = g_lords_state.lord(1)) l->key_buildings[KEY_BUILDING_CAMPGROUND] = KeyBuilding{};
        g_net_session.networked = 0;
    }
    void recount_all() {
        for (int32_t sy = 0; sy < SECTOR_SIDE; ++sy) map_->recount_sector_row(sy);
    }
    void set_campground(int32_t x, int32_t y) {
        KeyBuilding& k = g_lords_state.lord(1)->key_buildings[KEY_BUILDING_CAMPGROUND];
        k.x = x;
        k.y = y;
        k.tile = test::tile(x, y);
    }
    std::unique_ptr<SectorMap> map_;
};

TEST_F(SectorMapTest, RecordOfASectorCountsItsTiles) {
    // Sector (20, 20) holds the tiles x 200..209, y 200..209.
    for (int32_t x = 200; x < 205; ++x) test::flag(x, 209, TILE_WATER);
    test::flag(201, 201, TILE_WALL);
    test::flag(202, 201, TILE_WALL);
    test::flag(203, 203, TILE_MARSH);
    test::flag(204, 204, TILE_STONE | TILE_ROUGH_OPEN);
    test::flag(205, 205, TILE_FIELD_WHEAT | TILE_FIELD_HOPS);
    test::set_height(206, 206, 108);  // a pillar: a region of its own
    // The hops field is not walkable: region 0 with the five water tiles.
    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.relabel_regions(RELABEL_NOW);
    put_building(5, 41, {{200, 200}, {200, 201}});  // a keep
    put_building(6, 52, {{207, 207}});              // a signpost: not a building here
    put_building(7, 46, {{208, 200}});              // a gatehouse
    put_person(1, 201, 205, PERSON_PEASANT, 0);
    put_person(2, 202, 205, 45, 1);  // wolf
    put_person(3, 203, 205, 44, 1);  // deer
    put_person(4, 204, 205, 47, 1);  // bear
    put_person(5, 205, 206, 46, 1);  // rabbit
    set_campground(206, 202);
    map_->recount_sector_row(20);
    const Sector& s = map_->at(20, 20);
    const int32_t land = g_world_map.region_id[test::tile(206, 202)];
    ASSERT_GT(land, 0);
    struct Field {
        const char* name;
        int32_t value, expected;
    };
    const Field fields[] = {
        {"tile_count", s.tile_count, 100},
        {"main_region", s.main_region, land},
        {"blocked_tiles", s.blocked_tiles, 6},
        {"building_tiles", s.building_tiles, 3},
        {"keep_tiles", s.keep_tiles, 2},
        {"wall_tiles", s.wall_tiles, 2},
        {"person_tiles", s.person_tiles, 5},
        {"animal_tiles", s.animal_tiles, 4},
        {"bear_tiles", s.bear_tiles, 1},
        {"wolf_tiles", s.wolf_tiles, 1},
        {"deer_tiles", s.deer_tiles, 1},
        {"rabbit_tiles", s.rabbit_tiles, 1},
        {"human_tiles", s.human_tiles, 1},
        {"panic_tiles", s.panic_tiles, 1},
        {"marsh_tiles", s.marsh_tiles, 1},
        {"rough_count", s.rough_count, 2},
        {"field_tiles", s.field_tiles, 2},
        {"camp_region_tiles", s.camp_region_tiles, 93},
        {"fortification_tiles", s.fortification_tiles, 3},
    };
    for (const Field& f : fields) EXPECT_EQ(f.value, f.expected) << f.name;
    // The height sum of every tile, water included.
    EXPECT_EQ(s.height, 99 * 8 + 108);
    // The marks: the height becomes the sum / 100; the campground region
    // makes the keep and the walls a castle.
    map_->derive_sector_marks();
    EXPECT_EQ(map_->at(20, 20).height, (99 * 8 + 108) / 100);
    EXPECT_EQ(map_->at(20, 20).castle_mark, 2);
    // A sector outside the diamond has no tiles.
    map_->recount_sector_row(0);
    EXPECT_EQ(map_->at(0, 0).tile_count, 0);
}

TEST_F(SectorMapTest, WolvesSpreadDangerAndHerdsAvoidIt) {
    put_person(1, 205, 205, 45, 1);  // a wolf in sector (20, 20)
    recount_all();
    map_->derive_sector_marks();
    for (int32_t dy = -4; dy <= 4; ++dy)
        for (int32_t dx = -4; dx <= 4; ++dx) {
            const int32_t ring = std::max(std::abs(dx), std::abs(dy));
            EXPECT_EQ(map_->at(20 + dx, 20 + dy).danger, std::max(0, 3 - ring)) << dx << "," << dy;
        }
    // A deer herd four sectors east searches with mode 0: its route never
    // enters a dangerous sector, and holds at most depth - 1 waypoints.
    SectorRoute route{};
    map_->search_sectors_from(245, 205, 13, 5, 0, route);
    EXPECT_GT(route.count, 0);
    EXPECT_LE(route.count, 4);
    for (int32_t sy = 0; sy < SECTOR_SIDE; ++sy)
        for (int32_t sx = 0; sx < SECTOR_SIDE; ++sx)
            if (map_->at(sx, sy).route_mark != 0 && !(sx == 24 && sy == 20)) {
                EXPECT_EQ(map_->at(sx, sy).danger, 0) << sx << "," << sy;
            }
    // From inside the danger there is nowhere to go in mode 0.
    map_->search_sectors_from(205, 205, 13, 5, 0, route);
    EXPECT_EQ(route.count, 0);
}

TEST_F(SectorMapTest, CastleLinksZoneAndStagingMarks) {
    // Links: a wall line east of a castle sector gains links along its length.
    for (int32_t sx = 10; sx <= 15; ++sx) map_->at(sx, 10).tile_count = 100;
    map_->at(10, 10).castle_mark = 1;
    for (int32_t sx = 11; sx <= 15; ++sx) map_->at(sx, 10).fortification_tiles = 5;
    map_->derive_sector_marks_second();
    for (int32_t sx = 11; sx <= 15; ++sx) EXPECT_GT(map_->at(sx, 10).castle_link, 0) << sx;

    // A keep with the campground: the zone spreads 6 sectors out, except
    // through a sector with more than 10 blocked tiles.
    map_ = std::make_unique<SectorMap>();
    set_campground(205, 205);
    put_building(5, 41, {{205, 205}});
    for (int32_t y = 200; y < 210; ++y)
        for (int32_t x = 230; x < 232; ++x) test::flag(x, y, TILE_WATER);  // 20 blocked tiles in sector (23, 20)
    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.relabel_regions(RELABEL_NOW);
    recount_all();
    map_->derive_sector_marks();
    map_->derive_sector_marks_second();
    EXPECT_EQ(map_->at(20, 20).castle_zone, 6);
    EXPECT_EQ(map_->at(20, 25).castle_zone, 1);
    EXPECT_EQ(map_->at(20, 26).castle_zone, 0);
    EXPECT_EQ(map_->at(23, 20).castle_zone, 0);
    EXPECT_EQ(map_->at(20, 26).staging_mark, 1);
    EXPECT_EQ(map_->at(20, 25).staging_mark, 0);
    EXPECT_EQ(map_->at(23, 20).staging_mark, 0);  // blocked
}

// A staging mark takes a sector just outside the castle zone with at most 8
// blocked tiles, at most 4 tree tiles and at least 50 tiles.
TEST_F(SectorMapTest, StagingMarksNeedAnOpenSectorOfFiftyTiles) {
    struct Case {
        int32_t blocked, trees, tiles, mark;
    };
    const Case cases[] = {{8, 4, 50, 1}, {9, 4, 50, 0}, {8, 5, 50, 0}, {8, 4, 49, 0}, {0, 0, 400, 1}};
    for (const Case& c : cases) {
        map_ = std::make_unique<SectorMap>();
        // A castle sector; the zone reaches five sectors down the column,
        // so the sixth lies just outside it.
        for (int32_t sy = 10; sy <= 15; ++sy) map_->at(10, sy).tile_count = 100;
        map_->at(10, 10).castle_mark = 1;
        Sector& outside = map_->at(10, 16);
        outside.tile_count = c.tiles;
        outside.blocked_tiles = c.blocked;
        outside.tree_tiles = c.trees;
        map_->derive_sector_marks_second();
        ASSERT_EQ(map_->at(10, 15).castle_zone, 1);
        ASSERT_EQ(outside.castle_zone, 0);
        EXPECT_EQ(outside.staging_mark, c.mark)
            << "blocked " << c.blocked << " trees " << c.trees << " tiles " << c.tiles;
    }
}

TEST_F(SectorMapTest, StagingListSortsByScoreKeepingScanOrderOnTies) {
    recount_all();
    // The force stands in sector (20, 20).
    map_->at(22, 20).staging_mark = 1;  // reach 3, height 20: score 330
    map_->at(22, 20).height = 20;
    map_->at(21, 21).staging_mark = 1;  // reach 2, height 0: score 300
    map_->at(21, 21).height = 0;
    map_->at(20, 22).staging_mark = 1;  // reach 3, height 20: 330, after (22, 20) in scan order
    map_->at(20, 22).height = 20;
    for (Sector& s : map_->sectors)
        if (&s != &map_->at(22, 20) && &s != &map_->at(20, 22)) s.height = 0;
    map_->compute_force_points_at(205, 205);
    const StagingList& list = map_->staging;
    ASSERT_EQ(list.count, 3);
    EXPECT_EQ(list.entries[0].x, 215);
    EXPECT_EQ(list.entries[0].y, 215);
    EXPECT_EQ(list.entries[0].score, 300);
    EXPECT_EQ(list.entries[1].x, 225);
    EXPECT_EQ(list.entries[1].y, 205);
    EXPECT_EQ(list.entries[1].score, 330);
    EXPECT_EQ(list.entries[1].reach, 3);
    EXPECT_EQ(list.entries[1].height, 20);
    EXPECT_EQ(list.entries[2].x, 205);
    EXPECT_EQ(list.entries[2].y, 225);
    EXPECT_EQ(list.entries[2].region, g_world_map.region_id[test::tile(205, 205)]);

    // More than a hundred candidates: the list keeps the first hundred.
    for (Sector& s : map_->sectors) s.staging_mark = 1;
    map_->compute_force_points_at(205, 205);
    EXPECT_EQ(map_->staging.count, STAGING_SLOTS);

    // The distance to the castle zone.
    for (Sector& s : map_->sectors) s.staging_mark = 0;
    map_->at(21, 20).castle_zone = 1;
    EXPECT_EQ(map_->sector_distance_from(205, 205), 1);
    map_->at(21, 20).castle_zone = 0;
    map_->at(25, 20).castle_zone = 1;
    EXPECT_EQ(map_->sector_distance_from(205, 205), 5);
    map_->at(25, 20).castle_zone = 0;
    EXPECT_EQ(map_->sector_distance_from(205, 205), 0);
}

TEST_F(SectorMapTest, RouteTowardFarmland) {
    test::flag(205, 205, TILE_FIELD_WHEAT);
    recount_all();
    map_->derive_sector_marks();
    EXPECT_EQ(map_->at(20, 20).farmland, 6);
    EXPECT_EQ(map_->at(24, 20).farmland, 2);
    SectorRoute route{};
    ASSERT_EQ(map_->route_by_sectors_from(245, 205, 0, route), 1);
    ASSERT_GT(route.count, 0);
    EXPECT_EQ(route.points[route.count - 1][0], 205);
    EXPECT_EQ(route.points[route.count - 1][1], 205);
    EXPECT_EQ(route.count, 4);
    // Off the farmland the answer is 0.
    EXPECT_EQ(map_->route_by_sectors_from(305, 205, 0, route), 0);
}

TEST_F(SectorMapTest, NetworkedGamesLeaveEverySectorEmpty) {
    put_person(1, 205, 205, 45, 1);
    recount_all();
    map_->derive_sector_marks();
    ASSERT_GT(map_->at(20, 20).danger, 0);
    g_net_session.networked = 1;
    recount_all();
    map_->derive_sector_marks();
    map_->derive_sector_marks_second();
    for (const Sector& s : map_->sectors) {
        ASSERT_EQ(s.tile_count, 0);
        ASSERT_EQ(s.danger, 0);  // loaded or earlier marks do not survive
    }
    SectorRoute route{};
    map_->search_sectors_from(245, 205, 13, 5, 0, route);
    EXPECT_EQ(route.count, 0);
    EXPECT_EQ(map_->sector_distance_from(205, 205), 0);
}

TEST_F(SectorMapTest, SavedRecordsAreCheckedBeforeUse) {
    std::vector<uint8_t> data(sizeof(Sector) * SECTOR_COUNT, 0);
    const StagedChunks none;
    auto check = [&](const std::vector<uint8_t>& d) {
        return validate_sector_chunk(d.data(), static_cast<uint32_t>(d.size()), none);
    };
    EXPECT_TRUE(check(data));
    recount_all();
    map_->derive_sector_marks();
    std::memcpy(data.data(), map_->sectors, data.size());
    EXPECT_TRUE(check(data));
    struct Bad {
        const char* what;
        size_t offset;  // in the record
        int32_t value;
    };
    const Bad bad[] = {{"negative count", offsetof(Sector, tile_count), -1},
                       {"count above 100", offsetof(Sector, wall_tiles), 101},
                       {"region out of range", offsetof(Sector, main_region), 5000},
                       {"castle mark 3", offsetof(Sector, castle_mark), 3},
                       {"danger 7", offsetof(Sector, danger), 7},
                       {"reserved word", offsetof(Sector, reserved) + 12, 1}};
    for (const Bad& b : bad) {
        std::vector<uint8_t> d = data;
        std::memcpy(d.data() + sizeof(Sector) * 777 + b.offset, &b.value, 4);
        EXPECT_FALSE(check(d)) << b.what;
    }
    data.pop_back();
    EXPECT_FALSE(check(data));
    EXPECT_FALSE(validate_sector_chunk(nullptr, 256000, none));
}

}  // namespace
}  // namespace vk
