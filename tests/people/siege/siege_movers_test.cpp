// The siege movers: a siege tower driven to a wall docks and becomes its
// building, whose hit points follow the tower's; a ram at a gate takes 50
// off it with every swing; a portable shield between archers and troops
// takes the arrows meant for them; a crewless mover waits for engineers
// and another lord's engineers capture it.
#include "people/combat_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "buildings/building_types.h"
#include "people/person_queries.h"
#include "people/siege/ram.h"
#include "people/siege/siege_crew.h"
#include "people/siege/siege_tower.h"
#include "people/troops/engineer.h"
#include "world/screen_order.h"
#include "world/terrain_damage.h"
#include "world/tile_flags.h"

namespace vk {
namespace {

using test::flag;
using test::tile;

class SiegeMovers : public test::CombatWorld {
protected:
    void SetUp() override {
        CombatWorld::SetUp();
        for (int32_t& d : g_net_session.slot_dpid) d = -1;
    }
    // A mover of the lord at (x, y) with its full crew inside.
    static int32_t mover(int32_t type, int32_t x, int32_t y, int32_t lord = 1) {
        const int32_t p = spawn_at(type, x, y, lord);
        Chimp& c = at(p);
        c.status = CHIMP_ACTIVE;
        c.crew = static_cast<int16_t>(siege_mover_full_crew(type));
        return p;
    }
    // A straight stone wall of the lord along x = wx, 30 above the ground.
    static void wall(int32_t wx, int32_t y0, int32_t y1) {
        for (int32_t y = y0; y <= y1; ++y) {
            flag(wx, y, TILE_WALL);
            g_world_map.height[tile(wx, y)] = 8 + 30;
        }
    }
    // Game ticks with the game clock running, as the world tick keeps it.
    static void clock_ticks(int32_t n) {
        for (int32_t k = 0; k < n; ++k) {
            ++g_lords_state.game.game_clock;
            world_ticks(1);
        }
    }
    static int32_t ticks_until(const std::function<bool()>& done, int32_t limit) {
        for (int32_t t = 1; t <= limit; ++t) {
            clock_ticks(1);
            if (done()) return t;
        }
        return -1;
    }
};

TEST_F(SiegeMovers, ATowerDrivenToAWallDocksAndBecomesItsBuilding) {
    wall(160, 140, 160);
    g_net_session.slot_dpid[1] = 1;  // a human lord's tower
    const int32_t tower = mover(PERSON_SIEGE_TOWER, 150, 150);
    Chimp& t = at(tower);
    // Its crew inside it, off the map.
    int32_t crew[4] = {};
    for (int32_t k = 0; k < 4; ++k) {
        crew[k] = spawn_at(PERSON_ENGINEER, 150, 150, 1);
        at(crew[k]).status = CHIMP_ACTIVE;
        at(crew[k]).ai_status = AI_STAND;
        at(crew[k]).group_scratch2 = 77;  // left by a group order
        g_chimp_manager.stop_and_unlink_chimp(crew[k]);
        t.crew_members[k] = static_cast<int16_t>(crew[k]);
        t.crew_serials[k] = at(crew[k]).serial;
    }
    t.target_tile = tile(160, 150);
    t.target_x = 160;
    t.target_y = 150;
    t.target_type = TOWER_ORDER_DOCK;
    const int32_t dock = reachable_tile_beside(tower, t.target_tile);
    ASSERT_NE(dock, 0);
    t.dock_tile() = dock;
    ASSERT_NE(g_chimp_manager.walk_to_tile(tower, tile_x(dock, 150), 150, ROUTE_NEW_SEARCH), 0);
    t.ai_status = AI_WALK_TO_ORDER;

    ASSERT_GT(ticks_until([&] { return t.ai_status == AI_SIEGE_TOWER_DOCKED; }, 3000), 0);
    EXPECT_EQ(t.tile, dock);
    EXPECT_EQ(g_chimp_manager.turn_chimp_toward_tile(tower, 160, 150), 0);  // it faces the wall
    // Its building: the 3 x 3 platform around it, recording the tower.
    const Structure* b = g_structure_table.used(t.building);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type, BUILDING_SIEGE_PLATFORM);
    EXPECT_EQ(b->owner, 1);
    EXPECT_EQ(b->recorded_person, tower);
    EXPECT_EQ(b->recorded_serial, t.serial);
    EXPECT_EQ(g_world_map.building_id[t.tile], t.building);
    EXPECT_EQ(g_world_map.building_id[tile(t.tile_x - 1, t.tile_y - 1)], t.building);
    EXPECT_EQ(g_world_map.building_id[tile(t.tile_x + 1, t.tile_y + 1)], t.building);
    // A human lord's crew has stepped out: each fades in on a tile around it.
    EXPECT_EQ(t.crew, 0);
    for (const int32_t m : crew) {
        EXPECT_EQ(at(m).ai_status, AI_FADE);
        EXPECT_EQ(at(m).fade_step, -2);
        EXPECT_EQ(at(m).resume_ai_status, AI_DECIDE);
        EXPECT_EQ(at(m).group_scratch2, 0);  // the group's word cleared
        EXPECT_LE(std::max(std::abs(at(m).tile_x - t.tile_x), std::abs(at(m).tile_y - t.tile_y)), 2);
        EXPECT_EQ(at(m).hidden, 0);
        EXPECT_EQ(g_chimp_manager.chimp_in_tile_list(m), 1);
    }
    // Docked, it is no troop.
    world_ticks(1);
    EXPECT_EQ(t.military, 0);

    // The tower at half its hit points leaves its building at half its maximum.
    t.hps = t.max_hps / 2;
    world_ticks(1);
    EXPECT_EQ(b->hit_points, b->max_hit_points / 2);
    // Blows on the building bring the tower down with it.
    const int32_t building = t.building;
    for (int32_t k = 0; k < 1000 && g_structure_table.used(building) != nullptr; ++k)
        damage_tile(t.tile, t.tile_x, t.tile_y, 100, WALL_TAKES_BLOW, 2, BLOW_PLAIN);
    EXPECT_EQ(g_structure_table.used(building), nullptr);
    EXPECT_EQ(t.ai_status, AI_FADE_OUT);
    world_ticks(1);
    EXPECT_EQ(t.status, CHIMP_REMOVED);
}

TEST_F(SiegeMovers, AComputerLordsCrewStaysInsideAndATowerWithoutAPlatformStaysUndocked) {
    for (const bool blocked : {false, true}) {
        g_chimp_manager.clear_all_chimps();
        g_structure_table.clear_structure_slots();
        g_structure_table.high_water = 1;
        test::flat_world();
        wall(160, 140, 160);
        const int32_t tower = mover(PERSON_SIEGE_TOWER, 158, 150);
        Chimp& t = at(tower);
        const int32_t man = spawn_at(PERSON_ENGINEER, 158, 150, 1);
        at(man).status = CHIMP_ACTIVE;
        g_chimp_manager.stop_and_unlink_chimp(man);
        t.crew_members[0] = static_cast<int16_t>(man);
        t.crew_serials[0] = at(man).serial;
        t.target_tile = tile(160, 150);
        t.target_x = 160;
        t.target_y = 150;
        t.target_type = TOWER_ORDER_DOCK;
        t.ai_status = TOWER_TURN_TO_WALL;
        // A full building table: no platform can be made.
        if (blocked)
            for (Structure& b : g_structure_table.slots)
                if (&b != &g_structure_table.slots[0] && b.state == STRUCTURE_FREE) b.state = STRUCTURE_LIVE;
        ASSERT_GT(ticks_until([&] { return t.ai_status != TOWER_TURN_TO_WALL; }, 200), 0) << blocked;
        // The crew stays inside.
        EXPECT_EQ(t.crew, 4) << blocked;
        EXPECT_NE(at(man).ai_status, AI_FADE) << blocked;
        if (blocked) {
            EXPECT_EQ(t.ai_status, MOVER_DECIDE);
            EXPECT_EQ(t.building, 0);
        } else {
            EXPECT_EQ(t.ai_status, AI_SIEGE_TOWER_DOCKED);
            const Structure* b = g_structure_table.used(t.building);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->type, BUILDING_SIEGE_PLATFORM);
        }
    }
}

TEST_F(SiegeMovers, ATowerWhoseDockTileIsGoneDropsItsOrder) {
    const int32_t tower = mover(PERSON_SIEGE_TOWER, 150, 150);
    Chimp& t = at(tower);
    // Ordered to a wall tile where there is no wall: no tile beside it holds.
    t.target_tile = tile(160, 150);
    t.target_x = 160;
    t.target_y = 150;
    t.target_type = TOWER_ORDER_DOCK;
    t.dock_tile() = tile(158, 150);
    g_chimp_manager.walk_to_tile(tower, 158, 150, ROUTE_NEW_SEARCH);
    t.ai_status = AI_WALK_TO_ORDER;
    ASSERT_GT(ticks_until([&] { return t.target_type == TOWER_ORDER_DROPPED; }, 3000), 0);
    EXPECT_EQ(t.ai_status, MOVER_DECIDE);
    EXPECT_EQ(t.target_tile, 0);
    EXPECT_EQ(t.dock_tile(), 0);
    EXPECT_EQ(t.building, 0);
}

TEST_F(SiegeMovers, ARamTakesFiftyOffAGateWithEverySwing) {
    const int32_t gate = g_structure_table.create_structure(2, 151, 149, 8, BUILDING_GATE_WOOD, 3, 0, 0);
    ASSERT_GT(gate, 0);
    Structure& g = g_structure_table.slots[gate];
    g.state = STRUCTURE_LIVE;
    g.hit_points = 3 * 50;
    g.max_hit_points = 3 * 50;
    g_world_map.building_id[tile(151, 150)] = static_cast<int16_t>(gate);
    flag(151, 150, TILE_FOOTPRINT_SOLID);
    const int32_t ram = mover(PERSON_BATTERING_RAM, 149, 150);
    Chimp& r = at(ram);
    r.target_tile = tile(151, 150);
    r.target_x = 151;
    r.target_y = 150;
    r.ai_status = AI_HACK_STRUCTURE;

    // Each swing is 21 steps of the animation; the blow lands on its tenth.
    std::vector<int32_t> blows;  // the tick and the hit points after each blow
    int32_t hit_points = g.hit_points;
    for (int32_t tick = 1; tick <= 2000 && g.state == STRUCTURE_LIVE && g.hit_points > 0; ++tick) {
        world_ticks(1);
        if (g.hit_points != hit_points) {
            EXPECT_EQ(hit_points - g.hit_points, 50) << "blow " << blows.size();
            hit_points = g.hit_points;
            blows.push_back(tick);
        }
    }
    ASSERT_EQ(blows.size(), 3u);
    // One blow per swing of 21 entries (1-15, then 16 held 6): the animation
    // steps every fourth tick (delay 3).
    EXPECT_EQ(blows[1] - blows[0], 21 * 4);
    EXPECT_EQ(blows[2] - blows[1], 21 * 4);
    // The gate is down; no group task gives another target: the ram stands.
    world_ticks(21 * 4);
    EXPECT_EQ(r.ai_status, MOVER_DECIDE);
    EXPECT_EQ(r.target_tile, 0);
}

TEST_F(SiegeMovers, AShieldTakesTheArrowsMeantForTheTroopsBehindIt) {
    for (const bool shielded : {false, true}) {
        clear_missiles();
        g_chimp_manager.clear_all_chimps();
        const int32_t man = spawn_at(PERSON_SPEARMAN, 150, 150, 1);
        at(man).status = CHIMP_ACTIVE;
        at(man).enemyD = 10000;
        const int32_t shield = shielded ? mover(PERSON_PORTABLE_SHIELD, 153, 150) : 0;
        const int32_t man_hps = at(man).hps;
        const int32_t shield_hps = shielded ? at(shield).hps : 0;
        // Arrows of lord 2's archers from ten tiles east, aimed at the man.
        for (int32_t k = 0; k < 4; ++k) {
            g_missile_table.spawn_missile(0, 2, 0, 160 * 8 + 4, 150 * 8 + 4, 8 + 12, 150 * 8 + 4, 150 * 8 + 4, 8 + 12,
                                          MISSILE_KIND_ARROW, man);
            world_ticks(30);
        }
        world_ticks(60);
        if (shielded) {
            EXPECT_EQ(at(man).hps, man_hps);
            EXPECT_LT(at(shield).hps, shield_hps);
        } else {
            EXPECT_LT(at(man).hps, man_hps);
        }
    }
}

TEST_F(SiegeMovers, ACrewlessMoverWaitsAndAnotherLordsEngineersCaptureIt) {
    const int32_t ram = spawn_at(PERSON_BATTERING_RAM, 150, 150, 1);
    Chimp& r = at(ram);
    r.status = CHIMP_ACTIVE;
    world_ticks(1);
    EXPECT_EQ(r.ai_status, MOVER_CREW_WAIT);
    // Three of lord 2's engineers are not a crew; the fourth makes one.
    int32_t men[4] = {};
    for (int32_t k = 0; k < 4; ++k) {
        men[k] = spawn_at(PERSON_ENGINEER, 150, 150, 2);
        Chimp& e = at(men[k]);
        e.status = CHIMP_ACTIVE;
        e.target_type = TARGET_CREW_ENGINE;
        e.order_target = static_cast<int16_t>(ram);
        e.ai_status = AI_STAND;
        if (k == 2) {
            clock_ticks(40);
            EXPECT_EQ(r.ai_status, MOVER_CREW_WAIT);
            EXPECT_EQ(r.player, 1);
        }
    }
    ASSERT_GT(ticks_until([&] { return r.ai_status != MOVER_CREW_WAIT; }, 40), 0);
    EXPECT_EQ(r.player, 2);
    EXPECT_EQ(r.param, 2);
    EXPECT_EQ(r.owner_bit, 0x02);  // lord 2's bit: the searches see the ram as his
    EXPECT_EQ(r.owner_mask, 0xFD);
    EXPECT_EQ(r.crew, 4);
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(r.crew_members[k], men[k]);
        EXPECT_EQ(r.crew_serials[k], at(men[k]).serial);
        EXPECT_EQ(at(men[k]).target_type, TARGET_CANCELLED);
    }
    // Destroyed, the ram takes its crew with it and is gone after 201 ticks.
    r.dying = 1;
    r.ai_status = AI_DEATH_OTHER;
    r.anim_frame_no = 0;
    world_ticks(1);
    for (const int32_t m : men) EXPECT_TRUE(at(m).status == CHIMP_REMOVED || at(m).status == CHIMP_FREE);
    world_ticks(199);
    EXPECT_EQ(r.status, CHIMP_ACTIVE);
    world_ticks(2);
    EXPECT_NE(r.status, CHIMP_ACTIVE);
}

TEST_F(SiegeMovers, ARemovalBooksTheCrewOnceAndAnEngineWithoutItsCrewBooksNothing) {
    struct Case {
        int32_t type;
        int32_t crew;
        int32_t ticks;  // until the mover is gone
        int32_t lost;   // the lord's units lost: the crew, when it was full
    };
    for (const Case& k : {Case{PERSON_SIEGE_TOWER, 4, 1, 4}, Case{PERSON_BATTERING_RAM, 4, 33, 4},
                          Case{PERSON_PORTABLE_SHIELD, 1, 33, 1}, Case{PERSON_BATTERING_RAM, 3, 33, 0},
                          Case{PERSON_SIEGE_TOWER, 3, 1, 0}}) {
        g_chimp_manager.clear_all_chimps();
        g_lords_state.clear_lord_records();
        const int32_t p = mover(k.type, 150, 150);
        at(p).crew = static_cast<int16_t>(k.crew);
        at(p).ai_status = AI_FADE_OUT;
        at(p).state_ticks = 0;
        world_ticks(k.ticks - 1);
        EXPECT_EQ(at(p).status, CHIMP_ACTIVE) << k.type;
        world_ticks(1);
        EXPECT_EQ(at(p).status, CHIMP_REMOVED) << k.type;
        world_ticks(3);
        EXPECT_EQ(g_lords_state.lords[1].units_lost, k.lost) << k.type << " crew " << k.crew;
    }
}

TEST_F(SiegeMovers, ADestroyedMoversCrewCountsForTheLocalLordOnly) {
    g_net_session.local_slot = 1;
    GameBlock& g = g_lords_state.game;
    struct Case {
        int32_t type, lord, attacker;
        int32_t losses_to_2, kills_of_2;
    };
    for (const Case& k : {Case{PERSON_SIEGE_TOWER, 1, 2, 4, 0}, Case{PERSON_BATTERING_RAM, 2, 1, 0, 4},
                          Case{PERSON_PORTABLE_SHIELD, 1, 2, 1, 0}}) {
        g_chimp_manager.clear_all_chimps();
        g_lords_state.clear_lord_records();
        const int32_t p = mover(k.type, 150, 150, k.lord);
        // Its engineers inside it.
        for (int32_t i = 0; i < at(p).crew; ++i) {
            const int32_t e = spawn_at(PERSON_ENGINEER, 150, 150, k.lord);
            at(e).ai_status = ENGINEER_IN_ENGINE;
            g_chimp_manager.stop_and_unlink_chimp(e);
            at(p).crew_members[i] = static_cast<int16_t>(e);
            at(p).crew_serials[i] = at(e).serial;
        }
        world_ticks(1);
        Chimp& c = at(p);
        c.last_attacker_player = static_cast<int16_t>(k.attacker);
        c.dying = 1;
        c.ai_status = AI_DEATH_OTHER;
        c.anim_frame_no = 0;
        world_ticks(10);
        for (int32_t i = 0; i < c.crew; ++i) EXPECT_EQ(at(c.crew_members[i]).status, CHIMP_FREE) << k.type;
        EXPECT_EQ(g.lord_table_a[2], k.losses_to_2) << k.type;
        EXPECT_EQ(g.lord_table_b[2], k.kills_of_2) << k.type;
        // The lords' unit tally books an engine when it is taken off the
        // field (110), not its crew at a wreck.
        EXPECT_EQ(g_lords_state.lords[k.lord].units_lost, 0) << k.type;
    }
    // A shield taken off the field (110) with its man inside books him and
    // counts him for the local lord; a disbanded one neither.
    for (const bool disbanded : {false, true}) {
        g_chimp_manager.clear_all_chimps();
        g_lords_state.clear_lord_records();
        const int32_t p = mover(PERSON_PORTABLE_SHIELD, 150, 150, 1);
        at(p).last_attacker_player = 2;
        at(p).disbanded = disbanded ? 1 : 0;
        at(p).ai_status = AI_FADE_OUT;
        at(p).state_ticks = 0;
        world_ticks(40);
        EXPECT_EQ(g.lord_table_a[2], disbanded ? 0 : 1);
        EXPECT_EQ(g_lords_state.lords[1].units_lost, disbanded ? 0 : 1);
    }
}

TEST_F(SiegeMovers, AMoverShortOfItsCrewWaitsAndDoesNotMove) {
    for (const int32_t type : {PERSON_SIEGE_TOWER, PERSON_BATTERING_RAM, PERSON_PORTABLE_SHIELD}) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = mover(type, 150, 150);
        at(p).crew = static_cast<int16_t>(siege_mover_full_crew(type) - 1);
        clock_ticks(1);
        EXPECT_EQ(at(p).ai_status, MOVER_CREW_WAIT) << type;
        clock_ticks(200);
        EXPECT_EQ(at(p).ai_status, MOVER_CREW_WAIT) << type;
        EXPECT_EQ(at(p).tile_x, 150);
        // With the full crew it decides and stays put until ordered.
        at(p).crew = static_cast<int16_t>(siege_mover_full_crew(type));
        at(p).ai_status = MOVER_DECIDE;
        clock_ticks(50);
        EXPECT_EQ(at(p).ai_status, MOVER_DECIDE) << type;
    }
}

}  // namespace
}  // namespace vk
