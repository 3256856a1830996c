// Walking and routes: speed on level ground, crowding, refused steps with
// waiting and new routes, walks through gates and up ladders into other
// regions, and routes longer than a path planned in legs.
#include "buildings/structures.h"
#include "people/chimps.h"
#include "people/chimp_behaviours.h"
#include "buildings/gates.h"
#include "people/walk_fixture.h"
#include "world/tile_searcher.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vk {
namespace {

using test::add_person;
using test::at_centre;
using test::flag;
using test::flat_world;
using test::move_tick;
using test::tile;

class WalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        flat_world();
        test::clear_people();
    }
    void TearDown() override {
        test::clear_people();
        g_structure_table.clear_structure_slots();
    }

    // Makes the tile water and refreshes the step masks around it.
    static void water(int32_t x, int32_t y) {
        flag(x, y, TILE_WATER);
        g_tile_searcher.refresh_tile(y, tile(x, y));
    }

    ChimpManager& cm = g_chimp_manager;
    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;
};

TEST_F(WalkTest, PeasantWalksSixteenTicksPerTileOnLevelGround) {
    ASSERT_EQ(chimp_type_info(PERSON_PEASANT)->step_delay, 1);
    Chimp& c = add_person(3, PERSON_PEASANT, 200, 200);
    ASSERT_EQ(cm.walk_to_tile(3, 210, 200, ROUTE_NEW_SEARCH), 1);
    EXPECT_EQ(c.path_length, 10);
    EXPECT_EQ(c.walk_state, WALK_PATH);
    EXPECT_EQ(c.leg_end_tile, tile(210, 200));
    EXPECT_EQ(cm.chimp_route_finished(3), 0);
    // A step falls due every second tick (the clock must pass the delay of
    // 1) and moves an eighth of a tile: 16 ticks per tile.
    int32_t arrived = 0;
    for (int32_t tick = 1; tick <= 200 && c.walk_state != WALK_STANDING; ++tick) {
        move_tick(3);
        if (tick % 16 == 0 && tick <= 160) {
            EXPECT_EQ(c.fine_x, 200 * 8 + 4 + tick / 2) << tick;
            EXPECT_EQ(c.tile_x, 200 + tick / 16) << tick;
        }
        if (arrived == 0 && at_centre(c, 210, 200)) arrived = tick;
        EXPECT_EQ(c.step_delay, 1);
    }
    EXPECT_EQ(arrived, 160);
    EXPECT_EQ(c.walk_state, WALK_STANDING);
    EXPECT_TRUE(at_centre(c, 210, 200));
    EXPECT_EQ(cm.at_destination(3), 1);
    EXPECT_EQ(cm.chimp_route_finished(3), 1);
    EXPECT_EQ(cm.chimp_in_tile_list(3), 1);
    EXPECT_EQ(m.unit_list_head[tile(200, 200)], 0);
    // The tile changes at the crossing point, not at the centre.
    ASSERT_EQ(cm.walk_to_tile(3, 210, 206, ROUTE_NEW_SEARCH), 1);
    for (int32_t tick = 0; tick < 7; ++tick) move_tick(3);  // 3 sub-steps south
    EXPECT_EQ(c.tile_y, 200);
    move_tick(3);  // the fourth: crossed (south crosses at 3)
    EXPECT_EQ(c.tile_y, 201);
    EXPECT_EQ(c.fine_y, 200 * 8 + 4 + 4);
}

TEST_F(WalkTest, RequestsThatNeedNoRouteOrAreRefused) {
    Chimp& c = add_person(3, PERSON_PEASANT, 200, 200);
    // The own tile: an empty path, standing.
    EXPECT_EQ(cm.walk_to_tile(3, 200, 200, ROUTE_NEW_SEARCH), 1);
    EXPECT_EQ(c.path_length, 0);
    EXPECT_EQ(c.walk_state, WALK_STANDING);
    // Off the map, a border tile, and a wall for a type that may not enter walls.
    EXPECT_EQ(cm.walk_to_tile(3, 400, 200, ROUTE_NEW_SEARCH), 0);
    EXPECT_EQ(cm.walk_to_tile(3, 0, 0, ROUTE_NEW_SEARCH), 0);
    EXPECT_EQ(cm.walk_to_tile(3, 1, 200, ROUTE_NEW_SEARCH), 0);
    flag(205, 200, TILE_WALL);
    Chimp& knight = add_person(4, PERSON_KNIGHT, 200, 202);
    EXPECT_EQ(cm.walk_to_tile(4, 205, 200, ROUTE_NEW_SEARCH), 0);
    EXPECT_EQ(knight.walk_state, WALK_STANDING);
    EXPECT_EQ(cm.walk_to_tile(3, 205, 200, ROUTE_NEW_SEARCH), 1);
    // Cutting more steps than the path has leaves an empty path ending at
    // the leg start.
    ASSERT_EQ(cm.walk_to_tile(3, 202, 200, ROUTE_NEW_SEARCH), 1);
    ASSERT_EQ(c.path_length, 2);
    cm.advance_path(3, 3);
    EXPECT_EQ(c.path_length, 0);
    EXPECT_EQ(c.dest_x, 200);
    EXPECT_EQ(c.leg_end_tile, tile(200, 200));
    ASSERT_EQ(cm.walk_to_tile(3, 206, 200, ROUTE_NEW_SEARCH), 1);
    cm.advance_path(3, 2);
    EXPECT_EQ(c.path_length, 4);
    EXPECT_EQ(c.dest_x, 204);
    EXPECT_EQ(cm.destination_differs(3, 204, 200), 0);
    EXPECT_EQ(cm.destination_differs(3, 206, 200), 1);
}

// A walker standing in a moat plans by the assault rules; a refused request
// must not leave that mode (or the unit-blind mode) to the next search.
TEST_F(WalkTest, RefusedWalkFromAMoatLeavesNoSearchModeBehind) {
    flag(200, 200, TILE_MOAT);
    flag(205, 200, TILE_WALL);
    Chimp& c = add_person(3, PERSON_PEASANT, 200, 200);
    add_person(4, PERSON_KNIGHT, 200, 200);
    ASSERT_EQ(cm.chimp_on_moat(3), 1);
    struct Refusal {
        int32_t chimp, x, y;
    };
    for (const Refusal& r : {Refusal{3, 1, 200}, Refusal{4, 205, 200}}) {
        EXPECT_EQ(cm.walk_to_tile(r.chimp, r.x, r.y, ROUTE_NEW_SEARCH), 0) << r.x;
        EXPECT_EQ(s.moat_walk, 0) << r.x;
        EXPECT_EQ(s.ignore_units, 0) << r.x;
    }
    // A planned walk from the moat leaves the modes clear as well.
    ASSERT_EQ(cm.walk_to_tile(3, 200, 205, ROUTE_NEW_SEARCH), 1);
    EXPECT_EQ(c.started_in_moat, 1);
    EXPECT_EQ(s.moat_walk, 0);
    EXPECT_EQ(s.ignore_units, 0);
}

TEST_F(WalkTest, HoppingGaitMovesOnHalfTheStepCycle) {
    Chimp& c = add_person(3, 46, 200, 200);  // a rabbit
    c.gait = 1;
    ASSERT_EQ(cm.walk_to_tile(3, 220, 200, ROUTE_NEW_SEARCH), 1);
    int32_t moved = 0;
    for (int32_t v = 0; v < 16; ++v) {
        c.step16 = static_cast<int16_t>(v);
        const int32_t before = c.fine_x;
        cm.step_chimp(3, 0);
        if (c.fine_x != before) ++moved;
    }
    EXPECT_EQ(moved, 8);
}

TEST_F(WalkTest, DamagedPathIsNeverReadPastItsBuffer) {
    // A record whose path claims more steps than the buffer holds (a bad
    // file): the walker refuses the step past the buffer and plans again.
    Chimp& c = add_person(3, PERSON_PEASANT, 200, 200);
    ASSERT_EQ(cm.walk_to_tile(3, 203, 200, ROUTE_NEW_SEARCH), 1);
    c.path_length = 900;
    c.path_step = 800;
    for (int32_t tick = 0; tick < 200; ++tick) move_tick(3);
    EXPECT_EQ(cm.reroutes, 1);
    EXPECT_TRUE(at_centre(c, 203, 200));
    c.path_length = 30000;
    cm.path_until_stairs(3);
    cm.advance_path(3, 1);
    EXPECT_LE(c.path_length, 800);
    // A step code above 7 is refused the same way.
    ASSERT_EQ(cm.walk_to_tile(3, 200, 200, ROUTE_NEW_SEARCH), 1);
    c.path[0] = 0x0b;
    for (int32_t tick = 0; tick < 200; ++tick) move_tick(3);
    EXPECT_TRUE(at_centre(c, 200, 200));
    EXPECT_EQ(cm.reroutes, 2);
}

TEST_F(WalkTest, CrowdingSlowsWalkersByTheirPlaceInTheList) {
    // Three walkers on one tile, base delays 2, 1, 1 in list order.
    Chimp& a = add_person(3, 4, 200, 200);  // fletcher, step delay 3
    a.base_step_delay = a.step_delay = 2;
    Chimp& b = add_person(5, PERSON_PEASANT, 200, 200);
    Chimp& c = add_person(9, PERSON_PEASANT, 200, 200);
    for (int32_t slot : {3, 5, 9}) ASSERT_EQ(cm.walk_to_tile(slot, 206, 200, ROUTE_NEW_SEARCH), 1);
    cm.unlink_chimp_from_tile(9);
    cm.link_chimp_to_tile(9);
    EXPECT_EQ(a.sloth, 1);
    EXPECT_EQ(b.sloth, 0);
    EXPECT_EQ(c.sloth, 2);
    EXPECT_EQ(c.elbowed, 2);
    // The sloth adds to the step delay: the free walker moves first.
    int32_t first[3] = {0, 0, 0}, done[3] = {0, 0, 0};
    const int32_t slot[3] = {3, 5, 9};
    for (int32_t tick = 1; tick <= 400; ++tick)
        for (int32_t i = 0; i < 3; ++i) {
            Chimp& w = cm.slots[slot[i]];
            const int32_t before = w.fine_x;
            move_tick(slot[i]);
            if (first[i] == 0 && w.fine_x != before) first[i] = tick;
            if (done[i] == 0 && at_centre(w, 206, 200)) done[i] = tick;
        }
    EXPECT_EQ(first[0], 4);  // delay 2 + sloth 1
    EXPECT_EQ(first[1], 2);  // delay 1, free
    EXPECT_EQ(first[2], 4);  // delay 1 + sloth 2
    EXPECT_EQ(done[1], 6 * 16);
    EXPECT_GT(done[2], done[1]);
    EXPECT_GT(done[0], done[2]);
    // Alone on the tiles at the end, each stands with its sloth worn off.
    for (int32_t i = 0; i < 3; ++i) EXPECT_GT(done[i], 0);
}

TEST_F(WalkTest, RefusedStepPlansAgainAroundTheBlock) {
    Chimp& c = add_person(3, PERSON_PEASANT, 200, 200);
    ASSERT_EQ(cm.walk_to_tile(3, 210, 200, ROUTE_NEW_SEARCH), 1);
    for (int32_t tick = 0; tick < 32; ++tick) move_tick(3);
    ASSERT_TRUE(at_centre(c, 202, 200));
    water(204, 200);
    bool stood_in_water = false;
    for (int32_t tick = 0; tick < 400 && !at_centre(c, 210, 200); ++tick) {
        move_tick(3);
        stood_in_water |= c.tile_x == 204 && c.tile_y == 200;
    }
    EXPECT_FALSE(stood_in_water);
    EXPECT_TRUE(at_centre(c, 210, 200));
    EXPECT_EQ(cm.reroutes, 1);
}

TEST_F(WalkTest, FailedPlanWaitsFortyStepsThenTriesAgain) {
    Chimp& c = add_person(3, PERSON_PEASANT, 200, 200);
    ASSERT_EQ(cm.walk_to_tile(3, 210, 200, ROUTE_NEW_SEARCH), 1);
    for (int32_t tick = 0; tick < 32; ++tick) move_tick(3);
    ASSERT_TRUE(at_centre(c, 202, 200));
    // The target walled in by water; the regions are not relabelled yet, so
    // it still counts as reachable and only the path search fails.
    for (int32_t d = 0; d < 8; ++d) water(210 + DIRECTION_STEPS[d].dx, 200 + DIRECTION_STEPS[d].dy);
    for (int32_t tick = 0; tick < 400 && cm.reroutes == 0; ++tick) move_tick(3);
    EXPECT_EQ(cm.reroutes, 1);
    EXPECT_EQ(c.walk_hold, 40);
    EXPECT_EQ(c.walk_state, WALK_PATH);
    EXPECT_EQ(c.dest_x, 210);
    EXPECT_TRUE(at_centre(c, 208, 200));
    // Each due step counts the hold down without moving.
    for (int32_t due = 0; due < 38; ++due) {
        move_tick(3);
        move_tick(3);
    }
    EXPECT_EQ(c.walk_hold, 2);
    EXPECT_TRUE(at_centre(c, 208, 200));
    // The way opens again before the hold runs out: the next plan succeeds.
    m.tile_flags[tile(209, 200)] &= ~TILE_WATER;
    s.refresh_tile(200, tile(209, 200));
    for (int32_t tick = 0; tick < 400 && !at_centre(c, 210, 200); ++tick) move_tick(3);
    EXPECT_TRUE(at_centre(c, 210, 200));
    EXPECT_EQ(cm.reroutes, 2);
}

TEST_F(WalkTest, UnreachableGoalFadesCiviliansOutWhileTroopsStand) {
    Chimp& peasant = add_person(3, PERSON_PEASANT, 200, 200);
    Chimp& archer = add_person(4, PERSON_ARCHER, 200, 202);
    archer.military = 1;
    ASSERT_EQ(cm.walk_to_tile(3, 210, 200, ROUTE_NEW_SEARCH), 1);
    ASSERT_EQ(cm.walk_to_tile(4, 210, 202, ROUTE_NEW_SEARCH), 1);
    // Both goals lie inside a ring of water that becomes its own region.
    for (int32_t y = 197; y <= 205; ++y)
        for (int32_t x = 207; x <= 213; ++x)
            if (x == 207 || x == 213 || y == 197 || y == 205) water(x, y);
    s.regions_stale = 1;
    s.relabel_regions(RELABEL_NOW);
    ASSERT_NE(m.region_id[tile(210, 200)], m.region_id[tile(200, 200)]);
    for (int32_t tick = 0; tick < 300; ++tick) {
        move_tick(3);
        move_tick(4);
    }
    EXPECT_EQ(peasant.ai_status, AI_FADE_OUT);
    EXPECT_EQ(archer.ai_status, 0);
    EXPECT_EQ(archer.walk_state, WALK_PATH);
    EXPECT_EQ(archer.tile_x, 206);  // standing before the water, trying again
    EXPECT_GT(cm.reroutes, 2);
}

TEST_F(WalkTest, FightPreparedDuringAWalkStartsAtTheNextCentre) {
    Chimp& c = add_person(3, PERSON_ARCHER, 200, 200);
    ASSERT_EQ(cm.walk_to_tile(3, 210, 200, ROUTE_NEW_SEARCH), 1);
    for (int32_t tick = 0; tick < 6; ++tick) move_tick(3);
    c.fight_pending = 1;
    c.ai_status = AI_WALK_TO_ORDER;
    int32_t ticks = 0;
    while (c.ai_status != AI_FIGHTING && ticks < 100) {
        move_tick(3);
        ++ticks;
    }
    EXPECT_TRUE(at_centre(c, 201, 200));
    EXPECT_EQ(c.walk_state, WALK_SUSPENDED);
    EXPECT_EQ(c.suspended_ai_status, AI_WALK_TO_ORDER);
    c.fight_pending = 0;
    cm.resume_walk(3);
    EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER);
    EXPECT_EQ(c.walk_state, WALK_PATH);
    EXPECT_EQ(c.path_length, 9);
}

// A wooden gate (type 47, origin (150, 199)) in a line of water across row
// 200, owned by lord 1: north and south are regions joined by the gate.
TEST_F(WalkTest, WalkThroughAGateIntoAnotherRegion) {
    for (int32_t x = 0; x < 400; ++x)
        if (x < 150 || x > 152) flag(x, 200, TILE_WATER);
    Structure& g = g_structure_table.slots[1];
    g.state = STRUCTURE_LIVE, g.type = 47, g.owner = 1, g.serial = 321;
    g.tile_x = 150, g.tile_y = 199, g.tile = tile(150, 199), g.footprint_size = 3, g.base_height = 8;
    for (int32_t dy = 0; dy < 3; ++dy)
        for (int32_t dx = 0; dx < 3; ++dx) {
            flag(150 + dx, 199 + dy, TILE_FOOTPRINT_SOLID);
            m.building_id[tile(150 + dx, 199 + dy)] = 1;
        }
    s.refresh_all_tiles();
    register_all_building_footprints();
    s.relabel_regions(RELABEL_NOW);
    s.create_region_link(LINK_WOODEN_GATE, 1, 0, 0, 0);
    s.update_region_links();
    ASSERT_NE(m.region_id[tile(151, 190)], m.region_id[tile(151, 210)]);

    Chimp& c = add_person(3, PERSON_PEASANT, 151, 190);
    ASSERT_EQ(cm.walk_to_tile(3, 151, 210, ROUTE_NEW_SEARCH), 1);
    EXPECT_EQ(c.route_link, REGION_LINK_GATES_ONLY);
    EXPECT_EQ(c.leg_end_tile, tile(151, 210));
    EXPECT_EQ(cm.chimp_route_finished(3), 0);
    for (int32_t tick = 0; tick < 1000 && c.walk_state != WALK_STANDING; ++tick) move_tick(3);
    EXPECT_TRUE(at_centre(c, 151, 210));
    EXPECT_EQ(cm.chimp_route_finished(3), 1);
    // The next due step finds nothing left to plan.
    move_tick(3);
    move_tick(3);
    EXPECT_EQ(c.route_link, 0);
    EXPECT_EQ(c.walk_state, WALK_STANDING);
    // A lord who may not pass the gate has no route.
    Chimp& foreign = add_person(4, PERSON_PEASANT, 160, 190, 2);
    EXPECT_EQ(cm.walk_to_tile(4, 160, 210, ROUTE_NEW_SEARCH), 0);
    EXPECT_EQ(foreign.walk_state, WALK_STANDING);
    EXPECT_EQ(foreign.dest_y, 210);
    // A cut on a gate route that ends at its goal is made at once.
    ASSERT_EQ(cm.walk_to_tile(3, 151, 190, ROUTE_NEW_SEARCH), 1);
    const int32_t length = c.path_length;
    cm.advance_path(3, 2);
    EXPECT_EQ(c.path_length, length - 2);
    EXPECT_EQ(c.dest_y, 192);
}

// High walls across row 200, their tops a region of their own, and a
// ladderman holding a ladder from (150, 199) up onto (150, 200).
class LadderWalkTest : public WalkTest {
protected:
    void SetUp() override {
        WalkTest::SetUp();
        link = test::ladder_world();
        ground = m.region_id[tile(150, 150)];
        wall = m.region_id[tile(150, 200)];
    }

    void tick_all() {
        s.update_region_links();
        move_tick(3);
    }

    int32_t link = 0, ground = 0, wall = 0;
};

TEST_F(LadderWalkTest, ClimbsTheLadderAndWalksOnAlongTheWallTop) {
    ASSERT_GT(link, 0);
    ASSERT_NE(ground, wall);
    Chimp& c = add_person(3, PERSON_ARCHER, 150, 190);
    c.ai_status = AI_WALK_TO_ORDER;
    ASSERT_EQ(cm.walk_to_tile(3, 160, 200, ROUTE_NEW_SEARCH), 1);
    EXPECT_EQ(c.route_link, link);
    EXPECT_EQ(c.route_link_serial, s.links[link].serial);
    EXPECT_EQ(c.leg_end_tile, tile(150, 199));
    EXPECT_EQ(c.path_length, 9);
    EXPECT_EQ(c.dest_x, 160);
    EXPECT_EQ(cm.chimp_route_finished(3), 0);

    int32_t tick = 0;
    for (; tick < 1000 && c.using_teleport == 0; ++tick) tick_all();
    ASSERT_EQ(c.using_teleport, LINK_LADDER);
    EXPECT_TRUE(at_centre(c, 150, 199));
    EXPECT_EQ(c.ai_status, AI_CLIMB_LINK);
    EXPECT_EQ(c.teleport_saved_ai_status, AI_WALK_TO_ORDER);
    EXPECT_EQ(c.facing, 4);
    EXPECT_EQ(c.z, 8);
    // One rung every 96 ticks, 15 height units each, until above the wall.
    const int32_t start = tick;
    int32_t rung_ticks[4] = {0, 0, 0, 0}, rungs = 0;
    for (; tick < start + 1000 && c.using_teleport != 0; ++tick) {
        const int32_t z = c.z;
        tick_all();
        if (c.z != z && rungs < 4) rung_ticks[rungs++] = tick + 1 - start;
    }
    EXPECT_EQ(rungs, 4);
    EXPECT_EQ(rung_ticks[0], 96);
    EXPECT_EQ(rung_ticks[3], 4 * 96);
    EXPECT_EQ(c.using_teleport, 0);
    EXPECT_TRUE(at_centre(c, 150, 200));
    EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER);
    EXPECT_EQ(c.z, 68);
    EXPECT_EQ(c.route_link, 0);
    EXPECT_EQ(c.walk_state, WALK_PATH);
    EXPECT_EQ(cm.chimp_in_tile_list(3), 1);
    // On along the wall top to the destination, settling on the wall height.
    for (; tick < 3000 && c.walk_state != WALK_STANDING; ++tick) tick_all();
    EXPECT_TRUE(at_centre(c, 160, 200));
    EXPECT_EQ(c.z, 60);
    EXPECT_EQ(c.jump, 4);
    EXPECT_EQ(c.terrain_class, 1);
    EXPECT_EQ(cm.chimp_route_finished(3), 1);
}

TEST_F(LadderWalkTest, ClimbsDownFromTheWallTop) {
    Chimp& c = add_person(3, PERSON_ARCHER, 156, 200);
    ASSERT_EQ(cm.walk_to_tile(3, 150, 190, ROUTE_NEW_SEARCH), 1);
    EXPECT_EQ(c.route_link, link);
    EXPECT_EQ(c.link_direction, 1);
    EXPECT_EQ(c.leg_end_tile, tile(150, 200));
    int32_t tick = 0;
    for (; tick < 1000 && c.using_teleport == 0; ++tick) tick_all();
    ASSERT_EQ(c.using_teleport, LINK_LADDER);
    EXPECT_EQ(c.teleport_down, 1);
    for (; tick < 3000 && !(c.walk_state == WALK_STANDING && c.using_teleport == 0 && c.tile_y != 200); ++tick)
        tick_all();
    for (; tick < 3000 && c.walk_state != WALK_STANDING; ++tick) tick_all();
    EXPECT_TRUE(at_centre(c, 150, 190));
    EXPECT_EQ(c.z, 8);
    EXPECT_EQ(m.region_id[c.tile], ground);
}

TEST_F(LadderWalkTest, LadderTakenAwayDuringTheClimb) {
    Chimp& c = add_person(3, PERSON_ARCHER, 150, 196);
    ASSERT_EQ(cm.walk_to_tile(3, 170, 200, ROUTE_NEW_SEARCH), 1);
    for (int32_t tick = 0; tick < 1000 && c.using_teleport == 0; ++tick) tick_all();
    ASSERT_EQ(c.using_teleport, LINK_LADDER);
    for (int32_t tick = 0; tick < 100; ++tick) tick_all();
    // The ladderman lowers his ladder: the link dies and the climber falls.
    cm.slots[7].ai_status = 0;
    tick_all();
    EXPECT_EQ(s.links[link].active, 0);
    EXPECT_EQ(c.dying, 1);
    EXPECT_EQ(c.ai_status, AI_DEATH_FALL);
    EXPECT_EQ(c.walk_state, WALK_STOPPED);
    EXPECT_EQ(c.using_teleport, 0);
}

TEST_F(LadderWalkTest, NoClimbWithoutTheLadderman) {
    // The ladderman has left the foot of the ladder: the climb does not
    // start and the walker plans again from where it stands.
    Chimp& c = add_person(3, PERSON_ARCHER, 150, 196);
    ASSERT_EQ(cm.walk_to_tile(3, 170, 200, ROUTE_NEW_SEARCH), 1);
    for (int32_t tick = 0; tick < 1000 && c.walk_state != WALK_STANDING; ++tick) tick_all();
    ASSERT_TRUE(at_centre(c, 150, 199));
    cm.unlink_chimp_from_tile(7);
    EXPECT_EQ(cm.start_teleport(3), 0);
    EXPECT_EQ(c.using_teleport, 0);
    EXPECT_EQ(c.teleport_rung, -1);
    // A peasant may not use the ladder: no route onto the wall.
    Chimp& p = add_person(4, PERSON_PEASANT, 140, 190);
    EXPECT_EQ(cm.walk_to_tile(4, 170, 200, ROUTE_NEW_SEARCH), 0);
    EXPECT_EQ(p.walk_state, WALK_STANDING);
}

// Water barriers with gaps at alternating ends make the only way from the
// north of a walled box to its south a zigzag of about 1,000 steps.
TEST_F(WalkTest, RouteLongerThanAPathIsWalkedInLegs) {
    for (int32_t i = 149; i <= 251; ++i) {
        flag(i, 149, TILE_WATER);
        flag(i, 251, TILE_WATER);
        flag(149, i, TILE_WATER);
        flag(251, i, TILE_WATER);
    }
    for (int32_t k = 0; k < 9; ++k) {
        const int32_t y = 160 + 10 * k;
        for (int32_t x = 150; x <= 250; ++x)
            if ((k % 2 == 0) ? x >= 153 : x <= 247) flag(x, y, TILE_WATER);
    }
    s.refresh_all_tiles();
    s.regions_stale = 1;
    s.relabel_regions(RELABEL_NOW);

    Chimp& c = add_person(3, PERSON_PEASANT, 200, 155);
    ASSERT_EQ(cm.walk_to_tile(3, 200, 245, ROUTE_NEW_SEARCH), 1);
    EXPECT_EQ(c.route_link, REGION_LINK_GATES_ONLY);
    EXPECT_LE(c.path_length, 800);
    EXPECT_GT(c.path_length, 700);
    EXPECT_NE(c.leg_end_tile, tile(200, 245));
    EXPECT_EQ(c.dest_x, 200);
    EXPECT_EQ(c.dest_y, 245);
    EXPECT_EQ(cm.chimp_route_finished(3), 0);

    int32_t legs = 1, steps = 0, last_end = c.leg_end_tile;
    for (int32_t tick = 0; tick < 60000 && !(c.walk_state == WALK_STANDING && c.route_link == 0); ++tick) {
        if (move_tick(3) != 0 && c.sub_step == 0) ++steps;
        ASSERT_LE(c.path_length, 800);
        ASSERT_LE(c.path_step, c.path_length);
        ASSERT_EQ(m.tile_flags[c.tile] & TILE_WATER, 0u);
        if (c.leg_end_tile != last_end) ++legs, last_end = c.leg_end_tile;
    }
    EXPECT_TRUE(at_centre(c, 200, 245));
    EXPECT_EQ(cm.chimp_route_finished(3), 1);
    EXPECT_EQ(legs, 2);
    EXPECT_GT(steps, 800);
    EXPECT_EQ(cm.reroutes, 0);
}

TEST_F(WalkTest, WanderRouteStartsFromTheOwnTile) {
    Chimp& c = add_person(3, 44, 200, 200);  // a deer
    c.leg_end_x = 5;
    ASSERT_EQ(cm.walk_wander_route(3, 1, WANDER_ROUND_TRIP, WANDER_LOOSE), 1);
    EXPECT_GT(c.path_length, 0);
    EXPECT_LE(c.path_length, 800);
    EXPECT_EQ(c.walk_state, WALK_PATH);
    EXPECT_EQ(c.leg_start_tile, tile(200, 200));
    EXPECT_EQ(c.leg_end_x, 5);  // the leg end stays
    for (int32_t tick = 0; tick < 20000 && c.walk_state != WALK_STANDING; ++tick) move_tick(3);
    EXPECT_EQ(c.walk_state, WALK_STANDING);
}

// Sent to the next attack spot beside an enemy wall, a large unit stops two
// steps short of where a foot troop goes.
TEST_F(WalkTest, ALargeUnitSentBesideTheWallsStopsTwoStepsShort) {
    for (int32_t y = 190; y <= 210; ++y) {
        flag(210, y, TILE_WALL);
        m.owner[tile(210, y)] = 1;  // lord 2's wall
    }
    s.refresh_all_tiles();
    s.relabel_regions(RELABEL_NOW);
    auto send = [&](int16_t large) {
        Chimp& c = add_person(3, PERSON_SPEARMAN, 200, 200);
        c.large_unit = large;
        c.facing = 2;
        c.target_tile = tile(210, 200);
        EXPECT_EQ(cm.route_via_region_link(3, 0), 1);
        EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER);
        const int32_t steps = c.path_length;
        cm.unlink_chimp_from_tile(3);
        return steps;
    };
    const int32_t foot = send(0);
    ASSERT_GT(foot, 3);
    EXPECT_EQ(send(1), foot - 2);
}

TEST_F(WalkTest, QueriesAboutTargetsAndBuildings) {
    Chimp& c = add_person(3, PERSON_ARCHER, 200, 200);
    c.target_tile = tile(201, 201);
    EXPECT_EQ(cm.check_target_next_to(3), -1);  // nothing there to attack
    flag(201, 201, TILE_WALL);
    EXPECT_EQ(cm.check_target_next_to(3), 0);  // a wall is attacked from a side only
    c.target_tile = tile(201, 200);
    flag(201, 200, TILE_WALL);
    ASSERT_EQ(cm.walk_to_tile(3, 205, 205, ROUTE_NEW_SEARCH), 1);
    EXPECT_EQ(cm.check_target_next_to(3), 1);
    EXPECT_EQ(c.path_length, 0);
    c.target_tile = tile(204, 200);
    EXPECT_EQ(cm.check_target_next_to(3), 0);

    // On a raised ladder only a wall target is answered (by the climb); a
    // building next to the ladder answers 0 and the path stays.
    Chimp& ladder = add_person(6, PERSON_LADDERMAN, 200, 200);
    ladder.ai_status = AI_LADDERMAN_HOLDING;
    m.building_id[tile(199, 199)] = 4;
    c.target_tile = tile(199, 199);
    ASSERT_EQ(cm.walk_to_tile(3, 205, 205, ROUTE_NEW_SEARCH), 1);
    const int32_t steps = c.path_length;
    ASSERT_GT(steps, 0);
    EXPECT_EQ(cm.check_target_next_to(3), 0);
    EXPECT_EQ(c.path_length, steps);
    cm.unlink_chimp_from_tile(6);
    ladder = Chimp{};
    EXPECT_EQ(cm.check_target_next_to(3), 1) << "off the ladder the building is reached";
    EXPECT_EQ(c.path_length, 0);
    m.building_id[tile(199, 199)] = 0;

    Structure& b = g_structure_table.slots[4];
    b.state = STRUCTURE_LIVE, b.type = 20, b.serial = 77, b.entrance_x = 190, b.entrance_y = 191;
    b.tile_x = 189, b.tile_y = 190, b.footprint_size = 1;  // the entrance lies on its ring
    m.building_id[tile(199, 201)] = 4;
    c.building = 4;
    c.building_serial = 77;
    EXPECT_EQ(cm.is_next_to_own_building(3), 1);
    EXPECT_EQ(cm.chimp_building_entrance(3, 0), 1);
    EXPECT_EQ(c.work_point_x, 190);
    EXPECT_EQ(c.work_point_y, 191);
    // An entrance no longer usable is searched again, for the cell the mode
    // asks for: the first acceptable one, or with mode 2 the second.
    b.entrance_x = b.entrance_y = 0;
    ASSERT_EQ(cm.chimp_building_entrance(3, 1), 1);
    const int32_t first_x = c.work_point_x, first_y = c.work_point_y;
    b.entrance_x = b.entrance_y = 0;
    ASSERT_EQ(cm.chimp_building_entrance(3, 2), 1);
    EXPECT_TRUE(c.work_point_x != first_x || c.work_point_y != first_y);
    EXPECT_EQ(c.work_point_x, b.entrance_x);
    EXPECT_EQ(c.work_point_y, b.entrance_y);
    c.building_serial = 78;
    EXPECT_EQ(cm.chimp_building_entrance(3, 0), 0);
    m.building_id[tile(199, 201)] = 0;
    EXPECT_EQ(cm.is_next_to_own_building(3), 0);
}

}  // namespace
}  // namespace vk
