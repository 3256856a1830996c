// The siege camp's engineers and tunnellers: the engineer groups made from
// the engine counts, each sent to its own engine point where its engine's
// site is placed; the one-man tunneller groups each digging in at an
// engine point; and the patrol that walks past the armed catapults and
// trebuchets of the computer lords.
#include "siege_force_fixture.h"

#include "buildings/building_types.h"
#include "buildings/goods.h"
#include "buildings/lords.h"
#include "military/siege_ai.h"
#include "military/siege_engines.h"
#include "military/siege_tasks.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "people/tunneller.h"
#include "people/troops/engineer.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vk {
namespace {

class SiegeCampTest : public test::SiegeForceTest {
protected:
    // A standing group of the force (the kind of engineers or tunnellers).
    int32_t force_group(int32_t kind, int32_t wave) {
        const int32_t g = create_group(OWNER, 0);
        EXPECT_NE(g, 0);
        rec(g).group_type = static_cast<int16_t>(kind);
        rec(g).force = FORCE;
        rec(g).wave = static_cast<int16_t>(wave);
        rec(g).task = kind == TRIBE_KIND_ENGINEERS ? 1040 : 1045;
        return g;
    }
    // An engine point of the siege camp in tent slot `slot`.
    void engine_point(int32_t slot, int32_t x, int32_t y) {
        SiegeSlot& p = g_siege_ai.tent_points[slot];
        p = SiegeSlot{};
        p.x = x, p.y = y, p.tile = test::tile(x, y), p.wave = 0;
        g_world_map.ai_marks[p.tile] |= 0x80;
    }
    const Structure* building_at(int32_t x, int32_t y) {
        const int32_t id = g_world_map.building_id[test::tile(x, y)];
        return id > 0 ? g_structure_table.used(id) : nullptr;
    }
    // The groups made after `before` (group table order).
    std::vector<int32_t> groups_after(int32_t before) {
        std::vector<int32_t> v;
        for (int32_t g = before + 1; g < TRIBE_SLOTS; ++g)
            if (g_tribe_table.active(g) != nullptr) v.push_back(g);
        return v;
    }
    // The groups made after `before`, also those already disbanding.
    std::vector<int32_t> groups_made_after(int32_t before) {
        std::vector<int32_t> v;
        for (int32_t g = before + 1; g < TRIBE_SLOTS; ++g)
            if (g_tribe_table.records[g].state != TRIBE_FREE) v.push_back(g);
        return v;
    }
    std::vector<int32_t> members(int32_t g) {
        std::vector<int32_t> v;
        for (int32_t s = 1; s < CHIMP_SLOTS; ++s)
            if (g_chimp_manager.slots[s].status == CHIMP_ACTIVE && g_chimp_manager.slots[s].tribe == g) v.push_back(s);
        return v;
    }
};

// A catapult and a battering ram need 2 + 4 engineers: the standing group
// lets six go, and two groups are made in list order, the first with the
// first two engineers, each sent to the nearest engine point not yet held,
// where its engine's site stands one tile up and left of the point.
TEST_F(SiegeCampTest, EachEngineOfTheListGetsAnEngineerGroupAndASiteAtItsOwnEnginePoint) {
    const int32_t standing = force_group(TRIBE_KIND_ENGINEERS, 5);
    std::vector<int32_t> engineers;
    for (int32_t i = 0; i < 7; ++i) {
        engineers.push_back(person(OWNER, PERSON_ENGINEER, 150 + i, 150));
        add_group_member(engineers.back(), standing);
    }
    engine_point(1, 190, 150);               // 34 to 40 steps from the engineers
    engine_point(2, 170, 150);               // 14 to 20 steps
    g_siege_ai.force_engines[FORCE][0] = 1;  // a catapult
    g_siege_ai.force_engines[FORCE][2] = 1;  // a battering ram
    build_engine_groups(FORCE);

    EXPECT_EQ(members(standing), (std::vector<int32_t>{engineers[6]}));  // six let go, the seventh stays
    // The crews walk off into their sites and so leave the new groups, which
    // are then disbanding; their records still tell what they were made as.
    const std::vector<int32_t> made = groups_made_after(standing);
    ASSERT_EQ(made.size(), 2u);
    const int32_t catapult = made[0], ram = made[1];
    for (int32_t g : made) {
        SCOPED_TRACE(g);
        EXPECT_EQ(rec(g).owner, OWNER);
        EXPECT_EQ(rec(g).group_type, TRIBE_KIND_ENGINEERS);
        EXPECT_EQ(rec(g).task, 1040);
        EXPECT_EQ(rec(g).force, FORCE);
        EXPECT_EQ(rec(g).wave, 5);
    }
    // The catapult's crew took the nearer point, the ram's the other.
    const SiegeSlot& near = g_siege_ai.tent_points[2];
    const SiegeSlot& far = g_siege_ai.tent_points[1];
    EXPECT_EQ(near.group, catapult);
    EXPECT_EQ(near.serial, rec(catapult).serial);
    EXPECT_EQ(near.countdown, 3);
    EXPECT_EQ(far.group, ram);
    EXPECT_EQ(far.serial, rec(ram).serial);
    EXPECT_EQ(far.countdown, 3);
    const Structure* catapult_site = building_at(169, 149);
    const Structure* ram_site = building_at(189, 149);
    ASSERT_NE(catapult_site, nullptr);
    ASSERT_NE(ram_site, nullptr);
    EXPECT_EQ(catapult_site->owner, OWNER);
    EXPECT_EQ(catapult_site->tile_x, 169);
    EXPECT_EQ(catapult_site->tile_y, 149);
    EXPECT_EQ(catapult_site->link, FORCE);
    EXPECT_EQ(ram_site->owner, OWNER);
    EXPECT_EQ(ram_site->link, FORCE);
    EXPECT_NE(catapult_site->type, ram_site->type);
    // The first two engineers walk in to the catapult's site, the next four to the ram's.
    const int32_t catapult_id = g_world_map.building_id[test::tile(169, 149)];
    const int32_t ram_id = g_world_map.building_id[test::tile(189, 149)];
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(chimp(engineers[i]).ai_status, ENGINEER_TO_SITE);
        EXPECT_EQ(chimp(engineers[i]).target_building, i < 2 ? catapult_id : ram_id);
    }
    EXPECT_NE(chimp(engineers[6]).ai_status, ENGINEER_TO_SITE);
}

// The crew walks in to the site and, the site's work done, the catapult
// comes out: a person of the owner next to the site, in an engine group
// of the force. The engineers are 14 and 15 tiles from the site, and a
// catapult's 320 units of work at one unit per crew member and tick take
// two engineers 160 ticks more.
TEST_F(SiegeCampTest, TheCrewBuildsItsEngineAtTheCamp) {
    const int32_t standing = force_group(TRIBE_KIND_ENGINEERS, 5);
    for (int32_t i = 0; i < 2; ++i) add_group_member(person(OWNER, PERSON_ENGINEER, 150 + i, 150), standing);
    engine_point(1, 170, 150);
    g_siege_ai.force_engines[FORCE][0] = 1;
    build_engine_groups(FORCE);
    ASSERT_NE(building_at(169, 149), nullptr);
    int32_t engine = 0, elapsed = 0;
    while (engine == 0 && elapsed < 5000) {
        ticks(1);
        ++elapsed;
        for (int32_t s = 1; s < CHIMP_SLOTS && engine == 0; ++s) {
            const Chimp& c = g_chimp_manager.slots[s];
            if (c.status == CHIMP_ACTIVE && c.type == PERSON_CATAPULT && c.player == OWNER) engine = s;
        }
    }
    ASSERT_NE(engine, 0);
    EXPECT_GE(elapsed, 14 + 160);
    EXPECT_LE(std::max(std::abs(chimp(engine).tile_x - 170), std::abs(chimp(engine).tile_y - 150)), 4);
    const Tribe* group = g_tribe_table.live(chimp(engine).tribe);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->group_type, 22);
    EXPECT_EQ(group->force, FORCE);
}

TEST_F(SiegeCampTest, WithoutAnEngineerGroupOfTheForceNoEngineGroupIsMade) {
    const int32_t other = create_group(OWNER, 0);
    rec(other).group_type = TRIBE_KIND_ENGINEERS;
    rec(other).force = FORCE + 1;
    const int32_t e = person(OWNER, PERSON_ENGINEER, 150, 150);
    add_group_member(e, other);
    person(OWNER, PERSON_ENGINEER, 151, 150);  // free already
    engine_point(1, 170, 150);
    g_siege_ai.force_engines[FORCE][0] = 1;
    build_engine_groups(FORCE);
    EXPECT_EQ(groups_after(other), std::vector<int32_t>{});
    EXPECT_EQ(chimp(e).tribe, other);
    EXPECT_EQ(g_siege_ai.tent_points[1].group, 0);
    EXPECT_EQ(building_at(169, 149), nullptr);
}

// A point where the site cannot stand is passed over for the next nearest;
// a crew left without any site does not stand at the camp for ever: its
// engineers leave the group.
TEST_F(SiegeCampTest, ACrewWhoseSiteCannotStandTriesTheNextPointAndWithoutAnyLetsItsEngineersGo) {
    const int32_t standing = force_group(TRIBE_KIND_ENGINEERS, 5);
    std::vector<int32_t> engineers;
    for (int32_t i = 0; i < 6; ++i) {
        engineers.push_back(person(OWNER, PERSON_ENGINEER, 150 + i, 150));
        add_group_member(engineers.back(), standing);
    }
    engine_point(1, 190, 150);
    engine_point(2, 170, 150);
    test::flag(169, 149, TILE_WALL);         // the nearer point's site ground is a wall
    g_siege_ai.force_engines[FORCE][0] = 1;  // a catapult: 2 engineers
    g_siege_ai.force_engines[FORCE][2] = 1;  // a battering ram: 4
    build_engine_groups(FORCE);
    EXPECT_EQ(building_at(169, 149), nullptr);
    const Structure* site = building_at(189, 149);
    ASSERT_NE(site, nullptr);
    const int32_t site_id = g_world_map.building_id[test::tile(189, 149)];
    for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(chimp(engineers[i]).target_building, site_id) << i;
    // Both points are held: the ram's crew finds none and is let go.
    for (int32_t i = 2; i < 6; ++i) {
        EXPECT_EQ(chimp(engineers[i]).tribe, 0) << i;
        EXPECT_NE(chimp(engineers[i]).ai_status, ENGINEER_TO_SITE) << i;
    }
}

TEST_F(SiegeCampTest, ATunnellerWithoutAnEnginePointIsLetGo) {
    const int32_t standing = force_group(TRIBE_KIND_TUNNELLERS, 6);
    const int32_t first = person(OWNER, PERSON_TUNNELER, 150, 150);
    const int32_t second = person(OWNER, PERSON_TUNNELER, 151, 150);
    add_group_member(first, standing);
    add_group_member(second, standing);
    engine_point(1, 170, 150);
    const int32_t tower = build_live(BUILDING_TOWER_2, 1, 220, 150);
    ASSERT_NE(tower, 0);
    g_world_map.building_id[test::tile(220, 150)] = static_cast<int16_t>(tower);
    build_tunneller_groups(FORCE);
    // The first digs in at the point (his order takes him out of his group);
    // the second, without a point, is let go.
    EXPECT_EQ(chimp(first).ai_status, TUNNELLER_TO_SITE);
    EXPECT_EQ(chimp(first).building, g_world_map.building_id[test::tile(169, 149)]);
    EXPECT_EQ(chimp(second).tribe, 0);
    EXPECT_NE(chimp(second).ai_status, TUNNELLER_TO_SITE);
}

// Every living tunneller of the owner is counted (also one without a group);
// the force's tunneller groups let all of theirs go; each of the owner's
// free tunnellers, in person order, gets a group of his own that digs in at
// its own engine point. Another lord's tunneller and a dying one are left.
TEST_F(SiegeCampTest, EveryTunnellerGetsAOneManGroupDiggingInAtItsOwnEnginePoint) {
    const int32_t standing = force_group(TRIBE_KIND_TUNNELLERS, 6);
    std::vector<int32_t> diggers;
    for (int32_t i = 0; i < 2; ++i) {
        diggers.push_back(person(OWNER, PERSON_TUNNELER, 150 + i, 150));
        add_group_member(diggers.back(), standing);
    }
    diggers.push_back(person(OWNER, PERSON_TUNNELER, 152, 150));  // no group
    const int32_t foreign = person(OWNER + 1, PERSON_TUNNELER, 153, 150);
    const int32_t dying = person(OWNER, PERSON_TUNNELER, 154, 150);
    chimp(dying).dying = 1;
    engine_point(1, 180, 150);
    engine_point(2, 170, 150);
    engine_point(3, 190, 150);
    // The castle they dig toward: a tower of the local lord within reach.
    const int32_t tower = build_live(BUILDING_TOWER_2, 1, 220, 150);
    ASSERT_NE(tower, 0);
    g_world_map.building_id[test::tile(220, 150)] = static_cast<int16_t>(tower);
    build_tunneller_groups(FORCE);

    EXPECT_EQ(rec(standing).member_count, 0);
    const std::vector<int32_t> made = groups_made_after(standing);
    ASSERT_EQ(made.size(), 3u);
    // Nearest point first: (170, 150), then (180, 150), then (190, 150).
    const int32_t point_of[3] = {2, 1, 3};
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const int32_t g = made[k];
        // Ordered to the site, the tunneller left his group (and the
        // selections): it is empty, disbanding.
        EXPECT_EQ(members(g), std::vector<int32_t>{});
        EXPECT_EQ(rec(g).state, TRIBE_DISBANDING);
        EXPECT_EQ(chimp(diggers[k]).ai_status, TUNNELLER_TO_SITE);
        EXPECT_EQ(rec(g).group_type, TRIBE_KIND_TUNNELLERS);
        EXPECT_EQ(rec(g).task, 1045);
        EXPECT_EQ(rec(g).force, FORCE);
        EXPECT_EQ(rec(g).wave, 6);
        const SiegeSlot& p = g_siege_ai.tent_points[point_of[k]];
        EXPECT_EQ(p.group, g);
        EXPECT_EQ(p.countdown, 3);
        const Structure* site = building_at(p.x - 1, p.y - 1);
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->type, BUILDING_TUNNEL_CONSTRUCTION);
        EXPECT_EQ(site->owner, OWNER);
        EXPECT_EQ(site->link, FORCE);
        // He walks to dig in there.
        EXPECT_EQ(chimp(diggers[k]).building, g_world_map.building_id[test::tile(p.x - 1, p.y - 1)]);
    }
    EXPECT_EQ(chimp(foreign).tribe, 0);
    EXPECT_EQ(chimp(dying).tribe, 0);
}

TEST_F(SiegeCampTest, WithoutATunnellerGroupOfTheForceNoTunnellerGroupIsMade) {
    const int32_t digger = person(OWNER, PERSON_TUNNELER, 150, 150);
    engine_point(1, 170, 150);
    build_tunneller_groups(FORCE);
    EXPECT_EQ(groups_after(0), std::vector<int32_t>{});
    EXPECT_EQ(chimp(digger).tribe, 0);
    EXPECT_EQ(building_at(169, 149), nullptr);
}

// --- The patrol past the armed engines ---

class PatrolTest : public SiegeCampTest {
protected:
    // A catapult group of the lord whose engine stands at (x, y).
    int32_t engine_group(int32_t lord, int32_t x, int32_t y, int32_t ammunition) {
        const int32_t g = create_group(lord, 0);
        rec(g).group_type = 22;
        const int32_t e = person(lord, PERSON_CATAPULT, x, y);
        chimp(e).ammunition = static_cast<int16_t>(ammunition);
        add_group_member(e, g);
        return g;
    }
    int32_t patrol(int32_t enemy_distance) {
        const int32_t g = create_group(OWNER, 0);
        rec(g).group_type = TRIBE_KIND_MACEMEN;
        rec(g).task = 1025;
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t m = person(OWNER, PERSON_MACEMAN, 100 + i, 150);
            chimp(m).enemyD = static_cast<int16_t>(enemy_distance);
            add_group_member(m, g);
        }
        return g;
    }
    static bool near(int32_t x, int32_t y, int32_t ex, int32_t ey) {
        return std::max(std::abs(x - ex), std::abs(y - ey)) <= 1;
    }
};

// The armed engines are those of computer lords with ammunition; a waypoint
// is a free standing tile beside each, in group order. The index moves on
// by one, and the group marches there only when there is more than one
// waypoint and no enemy within 80 of its leader.
TEST_F(PatrolTest, AnArrivedPatrolRebuildsItsWaypointsAndMarchesToTheNextWhenNoEnemyIsNear) {
    struct Case {
        const char* name;
        int32_t armed;        // armed engines of lord 4 at (120 + 20k, 120)
        int32_t start_index;  // the waypoint index before the tick
        int32_t enemy;        // the leader's nearest enemy
        int32_t count;        // waypoints after the tick
        int32_t index;        // index after the tick
        bool marches;
    };
    const Case cases[] = {
        {"two engines, no enemy near", 2, 0, 200, 2, 1, true},
        {"the index wraps at the count", 2, 1, 200, 2, 0, true},
        {"an index beyond the new list starts again", 3, 7, 200, 3, 1, true},
        {"an enemy at 80 keeps it", 2, 0, 80, 2, 1, false},
        {"an enemy at 81 does not", 2, 0, 81, 2, 1, true},
        {"one waypoint is no patrol", 1, 0, 200, 1, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tribe_table_clear();
        g_chimp_manager.reset_manager();
        engine_group(OWNER, 110, 110, 0);  // unarmed
        engine_group(1, 110, 130, 5);      // the human player's
        std::vector<std::pair<int32_t, int32_t>> spots;
        for (int32_t e = 0; e < k.armed; ++e) {
            spots.emplace_back(120 + 20 * e, 120);
            engine_group(e == 1 ? OWNER + 1 : OWNER, spots.back().first, spots.back().second, 3);
        }
        const int32_t g = patrol(k.enemy);
        Tribe& t = rec(g);
        t.waypoint_index = static_cast<int16_t>(k.start_index);
        run_group_task(g);
        EXPECT_EQ(t.stance, 2);
        EXPECT_EQ(t.task_ticks, 0);
        ASSERT_EQ(t.waypoint_count, k.count);
        for (int32_t w = 0; w < k.count; ++w)
            EXPECT_TRUE(near(t.waypoints[w][0], t.waypoints[w][1], spots[w].first, spots[w].second)) << w;
        EXPECT_EQ(t.waypoint_index, k.index);
        const Chimp& leader = chimp(t.leader);
        EXPECT_EQ(g_chimp_manager.chimp_route_finished(t.leader) == 0, k.marches);
        if (k.marches) {
            EXPECT_LE(std::max(std::abs(leader.dest_x - t.waypoints[k.index][0]),
                               std::abs(leader.dest_y - t.waypoints[k.index][1])),
                      2);
        }
    }
}

// While any member is still on its way the patrol has not arrived: the
// waypoints stay as they are and the tick count grows; once every route is
// done, the next waypoint follows.
TEST_F(PatrolTest, AMarchingPatrolWaitsUntilEveryMemberHasArrived) {
    engine_group(OWNER, 120, 120, 3);
    engine_group(OWNER, 140, 120, 3);
    const int32_t g = patrol(200);
    Tribe& t = rec(g);
    run_group_task(g);
    ASSERT_EQ(t.waypoint_index, 1);
    ASSERT_EQ(g_chimp_manager.chimp_route_finished(t.leader), 0);
    t.waypoints[0][0] = 7;  // a rebuild would overwrite it
    run_group_task(g);
    run_group_task(g);
    EXPECT_EQ(t.task_ticks, 2);
    EXPECT_EQ(t.waypoints[0][0], 7);
    EXPECT_EQ(t.waypoint_index, 1);
    // Every member arrived: rebuilt, on to the next (wrapping to the first).
    for (int32_t m : members(g)) g_chimp_manager.stop_chimp_movement(m);
    run_group_task(g);
    EXPECT_EQ(t.task_ticks, 0);
    EXPECT_NE(t.waypoints[0][0], 7);
    EXPECT_EQ(t.waypoint_index, 0);
}

// A group holds ten waypoints: the engines beyond the tenth get none.
TEST_F(PatrolTest, NoMoreThanTenWaypointsAreKept) {
    for (int32_t e = 0; e < 12; ++e) engine_group(OWNER, 100 + 8 * e, 120, 3);
    const int32_t g = patrol(200);
    run_group_task(g);
    EXPECT_EQ(rec(g).waypoint_count, 10);
    EXPECT_TRUE(near(rec(g).waypoints[9][0], rec(g).waypoints[9][1], 172, 120));
}

}  // namespace
}  // namespace vk
