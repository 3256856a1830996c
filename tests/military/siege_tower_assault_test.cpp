// A computer lord's siege tower from its site to the castle wall: the
// force's engineers build it at the siege camp and it takes them in as its
// crew; the tower group's wide task sends it to the stand tile beside a
// wall, where it docks; and a tower whose site was finished short of its
// crew calls its lord's idle engineers near it instead of waiting for ever.
#include "siege_force_fixture.h"

#include "buildings/building_types.h"
#include "buildings/goods.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "buildings/wall_lines.h"
#include "military/siege_ai.h"
#include "military/siege_engines.h"
#include "military/siege_targets.h"
#include "military/siege_tasks.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_queries.h"
#include "people/person_types.h"
#include "people/ranged_targeting.h"
#include "people/siege/siege_crew.h"
#include "people/siege/siege_tower.h"
#include "people/troops/engineer.h"
#include "world/tile_searcher.h"
#include "world/world_fixture.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace vk {
namespace {

constexpr int32_t WALL_X = 190;

class SiegeTowerAssaultTest : public test::SiegeForceTest {
protected:
    // The tower's people are spawned with their lord as the parameter word.
    int32_t person(int32_t lord, int32_t type, int32_t x, int32_t y) {
        return SiegeForceTest::person(lord, type, x, y, lord);
    }
    // Lord 1's closed square of stone walls, its west wall along x = WALL_X;
    // the map's regions are worked out again, so inside and outside part.
    void stone_walls() {
        g_structure_table.debug_free_build = 1;
        lords.lords[1].goods[GOOD_STONE] = 5000;
        build_wall_line(1, WALL_X, 130, WALL_X, 170, BUILD_CODE_WALL_STONE, 250);
        build_wall_line(1, WALL_X, 130, WALL_X + 40, 130, BUILD_CODE_WALL_STONE, 250);
        build_wall_line(1, WALL_X, 170, WALL_X + 40, 170, BUILD_CODE_WALL_STONE, 250);
        build_wall_line(1, WALL_X + 40, 130, WALL_X + 40, 170, BUILD_CODE_WALL_STONE, 250);
        g_structure_table.debug_free_build = 0;
        g_tile_searcher.relabel_regions(RELABEL_NOW);
        g_tile_searcher.update_region_links();
    }
    // One usable entry in the planner's list of wide wall tiles.
    static void wide_entry(int32_t target, int32_t stand) {
        SiegePointList& wide = g_siege_ai.point_lists[POINTS_WIDE];
        wide.total = 1;
        wide.count = 1;
        wide.entries[0] = SiegePointEntry{target, stand, 0, 0};
    }
    int32_t tower_of(int32_t owner) {
        for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
            const Chimp& c = g_chimp_manager.slots[s];
            if (c.status == CHIMP_ACTIVE && c.type == PERSON_SIEGE_TOWER && c.player == owner) return s;
        }
        return 0;
    }
    int32_t ticks_until(const std::function<bool()>& done, int32_t limit) {
        for (int32_t t = 1; t <= limit; ++t) {
            ticks(1);
            if (done()) return t;
        }
        return -1;
    }
};

// Four engineers of the force build the tower at the camp and stay in it as
// its crew. Given the wide task, the tower drives from the site's corner
// (159, 149) to the stand tile two steps before the wall, (188, 150): 29
// tiles. Its step delay of 3 with its free gait's extra tick and sub-step
// gives a step every 5 ticks of 2 of a tile's 8 sub-steps, 20 ticks a tile:
// 580 ticks, then a few frames to turn to the wall. There it docks and
// becomes its 3 x 3 platform.
TEST_F(SiegeTowerAssaultTest, ATowerBuiltByTheForcesEngineersDrivesToTheWallAndDocks) {
    stone_walls();
    ASSERT_NE(g_world_map.region_id[test::tile(WALL_X - 2, 150)], g_world_map.region_id[test::tile(WALL_X + 2, 150)]);
    const int32_t standing = create_group(OWNER, 0);
    Tribe& st = g_tribe_table.records[standing];
    st.group_type = TRIBE_KIND_ENGINEERS;
    st.force = FORCE;
    st.wave = 5;
    st.task = 1040;
    for (int32_t i = 0; i < 4; ++i) add_group_member(person(OWNER, PERSON_ENGINEER, 150 + i, 150), standing);
    SiegeSlot& p = g_siege_ai.tent_points[1];
    p = SiegeSlot{};
    p.x = 160, p.y = 150, p.tile = test::tile(160, 150);
    g_world_map.ai_marks[p.tile] |= 0x80;
    g_siege_ai.force_engines[FORCE][3] = 1;  // a siege tower
    build_engine_groups(FORCE);

    int32_t tower = 0;
    ASSERT_GT(ticks_until([&] { return (tower = tower_of(OWNER)) != 0; }, 3000), 0);
    Chimp& t = chimp(tower);
    EXPECT_EQ(t.crew, 4);
    ticks(1);
    EXPECT_EQ(t.ai_status, MOVER_DECIDE);  // crewed: it does not wait
    const Tribe* group = g_tribe_table.live(t.tribe);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->group_type, 20);
    EXPECT_EQ(group->force, FORCE);

    // The site's ground joins the region around it when the map's regions
    // are next worked out, at most 200 ticks on.
    ticks(200);
    ASSERT_EQ(g_world_map.region_id[t.tile], g_world_map.region_id[test::tile(WALL_X - 2, 150)]);
    const int32_t wall = test::tile(WALL_X, 150), stand = test::tile(WALL_X - 1, 150);
    wide_entry(wall, stand);
    Tribe& tg = g_tribe_table.records[t.tribe];
    tg.task = 1044;
    tg.start_delay = 1;
    tg.task_ticks = 0;
    const int32_t docked = ticks_until([&] { return t.ai_status == AI_SIEGE_TOWER_DOCKED; }, 2000);
    EXPECT_GE(docked, 29 * 20 - 20);
    EXPECT_LE(docked, 29 * 20 + 100);
    EXPECT_EQ(t.tile_x, WALL_X - 2);
    EXPECT_EQ(t.tile_y, 150);
    EXPECT_EQ(t.target_tile, wall);
    const Structure* b = g_structure_table.used(t.building);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type, BUILDING_SIEGE_PLATFORM);
    EXPECT_EQ(b->owner, OWNER);
    EXPECT_EQ(b->recorded_person, tower);
}

// The wide task's walk names the tile the tower must stand on to dock: it
// is the tile it walks to, and while the wall still gives that tile the
// order holds on the way.
TEST_F(SiegeTowerAssaultTest, TheWideTaskGivesTheTowerItsDockTile) {
    stone_walls();
    ASSERT_NE(g_world_map.region_id[test::tile(WALL_X - 2, 150)], g_world_map.region_id[test::tile(WALL_X + 2, 150)]);
    const int32_t tower = person(OWNER, PERSON_SIEGE_TOWER, 170, 150);
    Chimp& t = chimp(tower);
    t.crew = 4;
    make_force_group(tower, FORCE, 20);
    const int32_t wall = test::tile(WALL_X, 150);
    wide_entry(wall, test::tile(WALL_X - 1, 150));
    assign_group_task_targets(t.tribe, 1044);
    EXPECT_EQ(t.ai_status, AI_WALK_TO_ORDER);
    EXPECT_EQ(t.target_type, TOWER_ORDER_DOCK);
    EXPECT_EQ(t.target_tile, wall);
    EXPECT_EQ(t.dock_tile(), test::tile(WALL_X - 2, 150));
    EXPECT_EQ(t.dest_x, WALL_X - 2);
    EXPECT_EQ(t.dest_y, 150);
    ticks(40);  // five of the drop checks on the way
    EXPECT_EQ(t.ai_status, AI_WALK_TO_ORDER);
    EXPECT_EQ(t.target_type, TOWER_ORDER_DOCK);
    EXPECT_LT(t.tile_x, WALL_X - 2);
    EXPECT_GT(t.tile_x, 170);
}

// A computer lord's tower finished without its crew: of five idle engineers
// of its lord, 6 to 9 tiles away, the first four in person order are called
// and crew it; the fifth, another lord's engineer, one bound to another
// engine and one beyond 20 tiles are left alone. An engineer walks a tile
// in 16 ticks (8 sub-steps, one every other tick), so 9 tiles take about
// 150 ticks, and the crew search runs every 16 ticks.
TEST_F(SiegeTowerAssaultTest, ATowerShortOfItsCrewCallsItsLordsIdleEngineersNearIt) {
    const int32_t tower = person(OWNER, PERSON_SIEGE_TOWER, 150, 150);
    Chimp& t = chimp(tower);
    make_force_group(tower, FORCE, 20);
    const int32_t other_engine = person(OWNER, PERSON_BATTERING_RAM, 150, 120);
    int32_t called[4] = {};
    for (int32_t i = 0; i < 4; ++i) called[i] = person(OWNER, PERSON_ENGINEER, 156 + i, 150);
    const int32_t fifth = person(OWNER, PERSON_ENGINEER, 150, 158);
    const int32_t foreign = person(2, PERSON_ENGINEER, 150, 156);
    const int32_t bound = person(OWNER, PERSON_ENGINEER, 150, 157);
    chimp(bound).target_type = TARGET_CREW_ENGINE;
    chimp(bound).order_target = static_cast<int16_t>(other_engine);
    const int32_t far = person(OWNER, PERSON_ENGINEER, 150, 171);
    const int32_t crewed = ticks_until([&] { return t.crew == 4; }, 400);
    EXPECT_GE(crewed, 16);
    EXPECT_LE(crewed, 250);
    EXPECT_EQ(t.ai_status, MOVER_DECIDE);
    for (int32_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(t.crew_members[k], called[k]);
        EXPECT_EQ(chimp(called[k]).resume_ai_status, ENGINEER_IN_ENGINE);
    }
    for (const int32_t s : {fifth, foreign, far}) {
        SCOPED_TRACE(s);
        EXPECT_NE(chimp(s).target_type, TARGET_CREW_ENGINE);
    }
    EXPECT_EQ(chimp(bound).order_target, other_engine);
}

// A human lord's tower waits for the engineers its lord sends.
TEST_F(SiegeTowerAssaultTest, AHumanLordsTowerCallsNobody) {
    const int32_t tower = person(1, PERSON_SIEGE_TOWER, 150, 150);
    const int32_t engineer = person(1, PERSON_ENGINEER, 156, 150);
    ticks(200);
    EXPECT_EQ(chimp(tower).crew, 0);
    EXPECT_EQ(chimp(tower).ai_status, MOVER_CREW_WAIT);
    EXPECT_NE(chimp(engineer).target_type, TARGET_CREW_ENGINE);
}

}  // namespace
}  // namespace vk
