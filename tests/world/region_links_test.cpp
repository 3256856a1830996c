// Region links: a gate joins two regions while open and for its own team;
// ladders join regions for the persons and modes that may use them.
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace vk {
namespace {

using test::flag;
using test::flat_world;
using test::set_height;
using test::tile;

// Water across row 200 but for a wooden gate (footprint 3, origin
// (150, 199), passage along y in column 151) owned by lord 1.
class GateLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        flat_world();
        for (int32_t x = 0; x < 400; ++x)
            if (x < 150 || x > 152) flag(x, 200, TILE_WATER);
        Structure& g = g_structure_table.slots[1];
        g.state = STRUCTURE_LIVE, g.type = 47, g.owner = 1, g.serial = 321;
        g.tile_x = 150, g.tile_y = 199, g.tile = tile(150, 199), g.footprint_size = 3;
        g.variant = 0, g.gate_state = 0;
        for (int32_t dy = 0; dy < 3; ++dy)
            for (int32_t dx = 0; dx < 3; ++dx) {
                flag(150 + dx, 199 + dy, TILE_FOOTPRINT_SOLID);
                m.building_id[tile(150 + dx, 199 + dy)] = 1;
            }
        s.refresh_all_tiles();
        register_all_building_footprints();
        s.relabel_regions(RELABEL_NOW);
        link = s.create_region_link(LINK_WOODEN_GATE, 1, 0, 0, 0);
        s.update_region_links();
        north = m.region_id[tile(151, 150)];
        south = m.region_id[tile(151, 250)];
        top = m.region_id[tile(151, 200)];
    }

    int32_t find(int32_t player, int32_t fx, int32_t fy, int32_t tx, int32_t ty) {
        path.fill(0);
        s.set_path_buffer(path.data());
        s.from_x = fx, s.from_y = fy, s.to_x = tx, s.to_y = ty;
        return s.find_path(player, 1);
    }

    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;
    std::array<uint8_t, PATH_BYTES> path{};
    int32_t link = 0, north = 0, south = 0, top = 0;
};

TEST_F(GateLinkTest, RegionsEndAtTheGate) {
    EXPECT_GT(north, 0);
    EXPECT_GT(south, 0);
    EXPECT_GT(top, 0);
    EXPECT_NE(north, south);
    EXPECT_NE(top, north);
    EXPECT_NE(top, south);
    EXPECT_EQ(s.region_count, 4);
    EXPECT_EQ(s.region_sizes[top], 9);
    // The gate is open again after the relabelling.
    EXPECT_EQ(g_structure_table.slots[1].gate_state, 0);
    EXPECT_NE(m.step_mask[tile(151, 198)] & (1 << 4), 0);
}

TEST_F(GateLinkTest, LinkRecordFollowsTheGate) {
    ASSERT_EQ(link, 1);
    const RegionLink& l = s.links[link];
    EXPECT_EQ(l.active, 1);
    EXPECT_EQ(l.enabled, 1);
    EXPECT_EQ(l.subject_serial, 321);
    EXPECT_EQ(l.owner, 1);
    EXPECT_EQ(l.entry_a_x, 151);
    EXPECT_EQ(l.entry_a_y, 202);
    EXPECT_EQ(l.entry_b_x, 151);
    EXPECT_EQ(l.entry_b_y, 198);
    EXPECT_EQ(l.region_a, south);
    EXPECT_EQ(l.region_b, north);
    EXPECT_EQ(l.mid_region, top);
    EXPECT_EQ(s.active_links, 1);
    // A new building in the slot ends the link at the next update.
    g_structure_table.slots[1].serial = 999;
    s.update_region_links();
    EXPECT_EQ(s.links[link].active, 0);
    EXPECT_EQ(s.active_links, 0);
}

// Every gate in a used slot is shut while the regions are numbered: one
// placed (or loaded) whose first building pass has not yet come, a standing
// one and one being taken down alike; each stands open again afterwards.
TEST_F(GateLinkTest, RegionsAreNumberedWithEveryUsedGateShut) {
    for (const int16_t state : {STRUCTURE_CREATED, STRUCTURE_LIVE, STRUCTURE_REMOVING}) {
        SCOPED_TRACE(state);
        Structure& g = g_structure_table.slots[1];
        g.state = state;
        g.gate_state = 0;
        s.update_gate_passage(1);
        s.relabel_regions(RELABEL_NOW);
        EXPECT_NE(m.region_id[tile(151, 150)], m.region_id[tile(151, 250)]);
        EXPECT_EQ(s.region_count, 4);
        EXPECT_EQ(g.gate_state, 0);
        EXPECT_NE(m.step_mask[tile(151, 198)] & (1 << 4), 0) << "the passage open again";
    }
}

TEST_F(GateLinkTest, OpenGateJoinsTheRegions) {
    EXPECT_EQ(s.regions_connected(1, north, south, LINKS_NO_LADDERS), south);
    EXPECT_EQ(s.route_needs_ladder, 0);
    EXPECT_EQ(s.regions_connected(1, south, top, LINKS_NO_LADDERS), top);
    EXPECT_EQ(s.regions_joined_by_gates(1, north, south), south);
    EXPECT_EQ(s.regions_connected(1, north, north, LINKS_NO_LADDERS), north);
    EXPECT_EQ(s.regions_connected(1, 0, south, LINKS_ALL), 0);
    g_chimp_manager.slots[3].status = CHIMP_ACTIVE;
    EXPECT_EQ(s.choose_region_link(3, north, south), REGION_LINK_GATES_ONLY);
    // A walk through the gate: a straight line over its three cells.
    EXPECT_EQ(find(1, 151, 190, 151, 210), 20);
    EXPECT_EQ(s.easy_paths, 1);
}

TEST_F(GateLinkTest, ShutGateSeparatesTheRegions) {
    g_structure_table.slots[1].gate_state = GATE_SHUT;
    s.update_gate_passage(1);
    s.update_region_links();
    EXPECT_EQ(s.links[link].enabled, 0);
    EXPECT_EQ(s.regions_connected(1, north, south, LINKS_ALL), 0);
    EXPECT_EQ(s.route_needs_ladder, 1);
    EXPECT_EQ(find(1, 151, 190, 151, 210), 0);
}

TEST_F(GateLinkTest, OnlyTheOwnersTeamPassesUnlessTheGateIsShared) {
    EXPECT_EQ(s.regions_connected(2, north, south, LINKS_NO_LADDERS), 0);
    EXPECT_EQ(s.regions_joined_by_gates(2, north, south), 0);
    EXPECT_EQ(find(2, 151, 190, 151, 210), 0);
    EXPECT_EQ(s.regions_connected(0, north, south, LINKS_NO_LADDERS), south);  // any lord
    // Allies share gates.
    g_lords_state.game.teams[2] = g_lords_state.game.teams[1];
    EXPECT_EQ(s.regions_connected(2, north, south, LINKS_NO_LADDERS), south);
    g_lords_state.game.teams[2] = 2;
    // A shared gate counts for everyone in a networked game only.
    g_structure_table.slots[1].gate_shared = 1;
    EXPECT_EQ(s.regions_connected(2, north, south, LINKS_NO_LADDERS), 0);
    g_net_session.networked = 1;
    EXPECT_EQ(s.regions_connected(2, north, south, LINKS_NO_LADDERS), south);
    g_net_session.networked = 0;
}

TEST_F(GateLinkTest, AccessTilesBesideATarget) {
    // From the north, the tiles beside (160, 201) on the far side are
    // reachable through the gate; the nearest qualifying one wins.
    EXPECT_EQ(s.best_access_tile_linked(160, 190, 160, 201), 1);
    EXPECT_EQ(s.result_x, 161);  // east and west are 11 away; east comes first
    EXPECT_EQ(s.result_y, 201);
    // In the same region only: the south side does not count.
    EXPECT_EQ(s.best_access_tile_same_region(160, 190, 160, 202), 0);
    EXPECT_EQ(s.best_access_tile_same_region(160, 190, 160, 198), 1);
    EXPECT_EQ(s.result_x, 160);
    EXPECT_EQ(s.result_y, 197);
    s.result_x = s.result_y = 0;
    s.neighbour_in_region(south, 160, 200);
    EXPECT_EQ(s.result_x, 160);
    EXPECT_EQ(s.result_y, 201);
}

// High walls across row 200 (their tops a region of their own) and a
// ladder from the north ground onto them.
class LadderLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        flat_world();
        for (int32_t x = 2; x < 398; ++x) {
            flag(x, 200, TILE_WALL);
            set_height(x, 200, 60);
        }
        s.refresh_all_tiles();
        s.relabel_regions(RELABEL_NOW);
        north = m.region_id[tile(150, 150)];
        wall = m.region_id[tile(150, 200)];
        south = m.region_id[tile(150, 250)];
        Chimp& c = g_chimp_manager.slots[7];
        c = Chimp{};
        c.status = CHIMP_ACTIVE, c.type = 22, c.player = 1, c.serial = 4242;
        c.tile_x = 150, c.tile_y = 199, c.tile = tile(150, 199), c.ai_status = 3, c.facing = 4;
        link = s.create_region_link(LINK_LADDER, 0, 7, 0, 0);
        s.update_region_links();
    }

    Chimp& person(int32_t slot, int16_t type, int32_t x, int32_t y) {
        Chimp& c = g_chimp_manager.slots[slot];
        c = Chimp{};
        c.status = CHIMP_ACTIVE, c.type = type, c.player = 1, c.serial = 100 + slot;
        c.tile_x = static_cast<int16_t>(x), c.tile_y = static_cast<int16_t>(y), c.tile = tile(x, y);
        return c;
    }

    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;
    int32_t link = 0, north = 0, wall = 0, south = 0;
};

TEST_F(LadderLinkTest, LadderJoinsOnlyInTheModesThatAllowIt) {
    ASSERT_GT(link, 0);
    EXPECT_EQ(g_chimp_manager.slots[7].ladder_link, link);
    const RegionLink& l = s.links[link];
    EXPECT_EQ(l.enabled, 1);
    EXPECT_EQ(l.value, 4);
    EXPECT_EQ(l.region_a, north);
    EXPECT_EQ(l.region_b, wall);
    EXPECT_EQ(l.mid_region, -1);
    EXPECT_EQ(s.regions_connected(1, north, wall, LINKS_NO_LADDERS), 0);
    EXPECT_EQ(s.regions_connected(1, north, wall, LINKS_ALL), wall);
    EXPECT_EQ(s.route_needs_ladder, 1);
    EXPECT_EQ(s.regions_connected(1, north, wall, LINKS_LADDERS_ONLY), wall);
    // The route to the south goes over the wall but has no way down.
    EXPECT_EQ(s.regions_connected(1, north, south, LINKS_ALL), 0);
    // The path search itself never climbs ladders.
    EXPECT_EQ(s.regions_joined_by_gates(1, north, wall), 0);
}

TEST_F(LadderLinkTest, ChoosingTheLadderEnd) {
    ASSERT_NE(s.regions_connected(1, north, wall, LINKS_ALL), 0);
    Chimp& archer = person(20, 22, 140, 190);
    EXPECT_EQ(s.choose_region_link(20, north, wall), link);
    EXPECT_EQ(s.result_x, 150);
    EXPECT_EQ(s.result_y, 199);
    EXPECT_EQ(archer.link_direction, 0);
    Chimp& spearman = person(21, 24, 160, 200);
    EXPECT_EQ(s.choose_region_link(21, wall, north), link);
    EXPECT_EQ(s.result_y, 200);
    EXPECT_EQ(spearman.link_direction, 1);
    // A crossbowman may not use this kind of ladder.
    person(22, 23, 140, 190);
    EXPECT_EQ(s.choose_region_link(22, north, wall), 0);
}

// Between two ladders from the north ground onto the wall, a person takes
// the one of the lowest cost: its Chebyshev distance to the ladder's foot
// plus 8 for every person registered on it; equal costs go to the first
// link. One ladder at x 150, the other at x 170, the person on row 199 in
// between, with users on the first.
TEST_F(LadderLinkTest, TheCheaperOfTwoLaddersCountsEightAStepPerUser) {
    Chimp& holder = g_chimp_manager.slots[8];
    holder = Chimp{};
    holder.status = CHIMP_ACTIVE, holder.type = 22, holder.player = 1, holder.serial = 4343;
    holder.tile_x = 170, holder.tile_y = 199, holder.tile = tile(170, 199), holder.ai_status = 3, holder.facing = 4;
    const int32_t second = s.create_region_link(LINK_LADDER, 0, 8, 0, 0);
    ASSERT_GT(second, link);
    struct Case {
        int32_t users, x, chosen;  // 1 the first ladder, 2 the second
    };
    const Case cases[] = {
        {0, 159, 1}, {0, 160, 1}, {0, 161, 2},  // 10 against 10 is a tie
        {1, 155, 1}, {1, 156, 1}, {1, 157, 2},  // 6 + 8 = 14 against 14; 7 + 8 = 15 against 13
        {2, 152, 1}, {2, 153, 2},               // 2 + 16 = 18 against 18; 3 + 16 = 19 against 17
        {3, 150, 2},                            // 0 + 24 against 20: three users send everyone here on
    };
    for (const Case& c : cases) {
        for (int32_t i = 0; i < REGION_LINK_USERS; ++i) g_chimp_manager.slots[100 + i] = Chimp{};
        s.update_region_links();
        ASSERT_NE(s.regions_connected(1, north, wall, LINKS_ALL), 0);
        for (int32_t u = 0; u < c.users; ++u) {
            Chimp& user = person(100 + u, 22, 140, 190);
            user.route_link = static_cast<int16_t>(link);
            ASSERT_EQ(s.add_link_user(link, 100 + u), 1);
        }
        ASSERT_EQ(s.links[link].user_count, c.users);
        person(20, 22, c.x, 199);
        EXPECT_EQ(s.choose_region_link(20, north, wall), c.chosen == 1 ? link : second)
            << c.users << " users, from x " << c.x;
    }
    for (int32_t i = 0; i < REGION_LINK_USERS; ++i) g_chimp_manager.slots[100 + i] = Chimp{};
}

TEST_F(LadderLinkTest, FiftyUsersAtMostAndStaleUsersLeave) {
    ASSERT_NE(s.regions_connected(1, north, wall, LINKS_ALL), 0);
    for (int32_t i = 0; i < REGION_LINK_USERS; ++i) {
        Chimp& c = person(100 + i, 22, 140, 190);
        c.route_link = static_cast<int16_t>(link);
        ASSERT_EQ(s.add_link_user(link, 100 + i), 1) << i;
        EXPECT_EQ(c.route_link_serial, s.links[link].serial);
    }
    person(200, 22, 140, 190);
    EXPECT_EQ(s.add_link_user(link, 200), -1);
    // A user that changed its route is dropped at the next update.
    g_chimp_manager.slots[100].route_link = 0;
    s.update_region_links();
    EXPECT_EQ(s.links[link].user_count, REGION_LINK_USERS - 1);
    EXPECT_EQ(s.max_link_users, REGION_LINK_USERS - 1);
    EXPECT_EQ(s.add_link_user(link, 200), 1);
    // No ladder needed: nobody registers.
    s.route_needs_ladder = 0;
    EXPECT_EQ(s.add_link_user(link, 200), 0);
}

TEST_F(LadderLinkTest, LadderEndsWithItsHolder) {
    g_chimp_manager.slots[7].ai_status = 5;
    s.update_region_links();
    EXPECT_EQ(s.links[link].active, 0);
    // A holder facing no direction ends his ladder as well.
    g_chimp_manager.slots[7].ai_status = 3;
    const int32_t again = s.create_region_link(LINK_LADDER, 0, 7, 0, 0);
    g_chimp_manager.slots[7].facing = 15;
    s.update_region_links();
    EXPECT_EQ(s.links[again].active, 0);
}

TEST(RegionLinkRecords, CreationAndBadRecords) {
    flat_world();
    TileSearcher& s = g_tile_searcher;
    // Neither a building nor a person: no link.
    EXPECT_EQ(s.create_region_link(LINK_LADDER, 0, 0, 0, 0), 0);
    EXPECT_EQ(s.links[1].active, 0);
    // A building slot outside the table: no link.
    EXPECT_EQ(s.create_region_link(LINK_MAIN_GATE, 5000, 0, 0, 0), 0);
    // All 199 slots live: no link.
    Structure& g = g_structure_table.slots[4];
    g.state = STRUCTURE_LIVE, g.type = 45, g.footprint_size = 7, g.tile_x = 100, g.tile_y = 100;
    for (int32_t i = 1; i < REGION_LINK_SLOTS; ++i) ASSERT_EQ(s.create_region_link(LINK_MAIN_GATE, 4, 0, 2, 0), i);
    EXPECT_EQ(s.links[7].value, 2);
    EXPECT_EQ(s.create_region_link(LINK_MAIN_GATE, 4, 0, 0, 0), 0);
    // A type outside the table never runs an updater: the record goes.
    s.links[9].type = 42;
    s.links[10].type = LINK_OLD_6;
    s.links[11].type = LINK_OLD_7;
    s.update_region_links();
    EXPECT_EQ(s.links[9].active, 0);
    EXPECT_EQ(s.links[10].active, 1);
    s.drop_old_region_links();
    EXPECT_EQ(s.links[10].active, 0);
    EXPECT_EQ(s.links[11].active, 0);
    EXPECT_EQ(s.links[12].active, 1);
    s.clear_region_links();
    EXPECT_EQ(s.links[12].active, 0);
    g = Structure{};  // the hand-made gate is no record a saved game could hold
}

}  // namespace
}  // namespace vk
