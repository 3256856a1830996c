// The siege engines: a crew of engineers taken in, stones thrown at orders
// and walls with each lord's load of stones, the mangonel's volley, the
// ballista's bolt, a cow thrown at the launch-cow order, the trebuchet, and
// the wreck that takes the crew with it.
#include "people/combat_fixture.h"

#include "people/siege/engines.h"
#include "people/troops/engineer.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace vk {
namespace {

using test::CombatWorld;
using test::tile;

class Engines : public CombatWorld {
protected:
    void SetUp() override {
        CombatWorld::SetUp();
        // Lord 1 is played by a person, lord 2 by the computer.
        g_net_session.slot_dpid[1] = 1;
        g_net_session.slot_dpid[2] = -1;
        g_lords_state.game.game_clock = 0;
    }
    void TearDown() override {
        g_net_session.slot_dpid[1] = 1;
        g_net_session.slot_dpid[2] = -1;
        CombatWorld::TearDown();
    }

    // An engineer of the lord sent to crew the engine, standing at (x, y).
    static int32_t engineer_for(int32_t engine, int32_t x, int32_t y, int32_t lord) {
        const int32_t e = spawn_at(PERSON_ENGINEER, x, y, lord);
        at(e).target_type = TARGET_CREW_ENGINE;
        at(e).order_target = static_cast<int16_t>(engine);
        return e;
    }
    // An engine with its full crew already inside.
    static int32_t crewed(int32_t type, int32_t x, int32_t y, int32_t lord) {
        const int32_t engine = spawn_at(type, x, y, lord);
        const int32_t crew = engine_crew_size(type);
        for (int32_t i = 0; i < crew; ++i) {
            const int32_t e = spawn_at(PERSON_ENGINEER, x, y, lord);
            at(e).ai_status = ENGINEER_IN_ENGINE;
            g_chimp_manager.stop_and_unlink_chimp(e);
            at(engine).crew_members[i] = static_cast<int16_t>(e);
            at(engine).crew_serials[i] = at(e).serial;
        }
        at(engine).crew = static_cast<int16_t>(crew);
        return engine;
    }
    // A wall tile standing 40 above the ground, remembered by the engine as
    // its target.
    static void wall_target(int32_t engine, int32_t x, int32_t y) {
        const int32_t w = tile(x, y);
        g_world_map.tile_flags[w] |= TILE_WALL;
        g_world_map.height[w] = static_cast<int16_t>(g_world_map.base_height[w] + 40);
        at(engine).engine_target_tile = w;
    }
    // Missiles of the kind launched by the shooter and still in the air.
    static int32_t shots_of(int32_t shooter, int32_t kind) {
        int32_t n = 0;
        for (int32_t s = 1; s < MISSILE_SLOTS; ++s) {
            const Missile& m = g_missile_table.slots[s];
            if (m.state != MISSILE_FREE && m.kind == kind && m.shooter == shooter) ++n;
        }
        return n;
    }
    // World ticks until the test holds; the ticks run, or -1.
    static int32_t run_until(const std::function<bool()>& done, int32_t limit) {
        for (int32_t i = 1; i <= limit; ++i) {
            ++g_lords_state.game.game_clock;
            world_ticks(1);
            if (done()) return i;
        }
        return -1;
    }
    // World ticks that count every missile of the kind the engine launches.
    static int32_t launched_in(int32_t engine, int32_t kind, int32_t ticks_to_run) {
        int32_t total = 0;
        for (int32_t i = 0; i < ticks_to_run; ++i) {
            const int32_t before = shots_of(engine, kind);
            ++g_lords_state.game.game_clock;
            update_all_chimps();
            total += std::max(0, shots_of(engine, kind) - before);
            update_missiles();
        }
        return total;
    }
};

TEST_F(Engines, EachLordsCatapultThrowsItsOwnLoadOfStones) {
    // A person's catapult shoots at the tile its order names; a computer's
    // at the wall it has found. Each stone takes one of the load: 20 for a
    // person's engine, 40 for a computer's.
    const int32_t mine = crewed(PERSON_CATAPULT, 150, 150, 1);
    const int32_t theirs = crewed(PERSON_CATAPULT, 150, 190, 2);
    ticks(1);
    EXPECT_EQ(at(mine).ammunition, 20);
    EXPECT_EQ(at(theirs).ammunition, 40);
    Chimp& m = at(mine);
    m.saved_target_type = TARGET_TILE;
    m.target_x = 170;
    m.target_y = 150;
    m.fire_patience = 10;
    wall_target(theirs, 150, 210);
    ASSERT_GT(run_until([&] { return m.ammunition < 20 && at(theirs).ammunition < 40; }, 600), 0);
    EXPECT_EQ(m.ammunition, 19);
    EXPECT_EQ(at(theirs).ammunition, 39);
    EXPECT_EQ(shots_of(mine, MISSILE_KIND_CATAPULT_STONE) + shots_of(theirs, MISSILE_KIND_CATAPULT_STONE), 2);
    // The person's catapult turned to face its tile (east).
    EXPECT_EQ(m.facing, 2);

    // With its last stone thrown it throws nothing more.
    m.ammunition = 1;
    m.fire_patience = 10;
    EXPECT_EQ(launched_in(mine, MISSILE_KIND_CATAPULT_STONE, 800), 1);
    EXPECT_EQ(m.ammunition, 0);
    EXPECT_EQ(m.target_type, TARGET_CANCELLED);
}

TEST_F(Engines, AnEngineWithoutItsCrewDoesNotFireUntilTwoEngineersStandBySide) {
    const int32_t cat = spawn_at(PERSON_CATAPULT, 150, 150, 1);
    ticks(1);
    Chimp& c = at(cat);
    c.saved_target_type = TARGET_TILE;
    c.target_x = 170;
    c.target_y = 150;
    c.fire_patience = 10;
    // No crew: it waits, and one engineer alone is not taken.
    const int32_t first = engineer_for(cat, 151, 150, 1);
    EXPECT_EQ(launched_in(cat, MISSILE_KIND_CATAPULT_STONE, 200), 0);
    EXPECT_EQ(c.ai_status, ENGINE_WAIT_FOR_CREW);
    EXPECT_EQ(c.crew, 0);
    // An engineer farther than 30 fine units does not count either.
    const int32_t far = engineer_for(cat, 155, 150, 1);
    EXPECT_EQ(launched_in(cat, MISSILE_KIND_CATAPULT_STONE, 32), 0);
    EXPECT_EQ(c.crew, 0);
    // A second one beside it: both go in within one search period.
    const int32_t second = engineer_for(cat, 150, 151, 1);
    ASSERT_GT(run_until([&] { return c.crew == 2; }, 16), 0);
    EXPECT_EQ(c.crew_members[0], first);
    EXPECT_EQ(c.crew_members[1], second);
    EXPECT_EQ(c.crew_serials[1], at(second).serial);
    EXPECT_EQ(at(far).target_type, TARGET_CREW_ENGINE);
    for (const int32_t e : {first, second}) {
        EXPECT_EQ(at(e).ai_status, AI_FADE);
        EXPECT_EQ(at(e).target_type, TARGET_CANCELLED);
    }
    // They fade into the engine and stay inside, off the map's lists.
    ASSERT_GT(run_until([&] { return at(first).ai_status == ENGINEER_IN_ENGINE; }, 40), 0);
    world_ticks(20);
    EXPECT_EQ(at(first).ai_status, ENGINEER_IN_ENGINE);
    EXPECT_EQ(at(first).hidden, 1);
    for (int32_t s = g_world_map.unit_list_head[at(first).tile]; s != 0; s = at(s).next_chimp) EXPECT_NE(s, first);
    // Now it throws.
    EXPECT_GT(launched_in(cat, MISSILE_KIND_CATAPULT_STONE, 400), 0);
}

// Engineers standing up to 16 height units above or below the engine
// are taken in; 17 is out of its reach.
TEST_F(Engines, AnEngineTakesInEngineersWithin16HeightUnitsOfIt) {
    struct Case {
        int32_t dz;
        bool taken;
    };
    for (const Case& k : {Case{16, true}, Case{-16, true}, Case{17, false}, Case{-17, false}}) {
        g_chimp_manager.clear_all_chimps();
        WorldMap& m = g_world_map;
        const int32_t ground = 60;
        m.height[tile(150, 150)] = static_cast<uint8_t>(ground);
        for (const int32_t t : {tile(151, 150), tile(150, 151)}) m.height[t] = static_cast<uint8_t>(ground + k.dz);
        const int32_t cat = spawn_at(PERSON_CATAPULT, 150, 150, 1);
        ticks(1);
        const int32_t a = engineer_for(cat, 151, 150, 1);
        const int32_t b = engineer_for(cat, 150, 151, 1);
        ASSERT_EQ(at(a).z - at(cat).z, k.dz);
        const int32_t waited = run_until([&] { return at(cat).crew == 2; }, 40);
        EXPECT_EQ(waited > 0, k.taken) << "height difference " << k.dz;
        EXPECT_EQ(at(b).z - at(cat).z, k.dz);
        for (const int32_t t : {tile(150, 150), tile(151, 150), tile(150, 151)}) m.height[t] = m.base_height[t];
    }
}

TEST_F(Engines, EngineersOfAnotherLordCaptureACatapultButNotAMangonel) {
    const int32_t cat = spawn_at(PERSON_CATAPULT, 150, 150, 1);
    const int32_t mangonel = spawn_at(PERSON_MANGONEL, 180, 150, 1);
    engineer_for(cat, 151, 150, 2);
    engineer_for(cat, 150, 151, 2);
    engineer_for(mangonel, 181, 150, 2);
    engineer_for(mangonel, 180, 151, 2);
    ticks(1);
    ASSERT_GT(run_until([&] { return at(cat).crew == 2; }, 16), 0);
    EXPECT_EQ(at(cat).player, 2);
    EXPECT_EQ(at(cat).param, 2);
    EXPECT_EQ(at(cat).owner_bit, 2);
    run_until([] { return false; }, 32);
    EXPECT_EQ(at(mangonel).crew, 0);
    EXPECT_EQ(at(mangonel).player, 1);
}

TEST_F(Engines, AMangonelSendsSevenStonesOnOneTick) {
    // A computer's mangonel shoots at enemy engines and engineers.
    const int32_t mangonel = crewed(PERSON_MANGONEL, 150, 150, 2);
    spawn_at(PERSON_SPEARMAN, 160, 150, 1);                       // not a mangonel's target
    const int32_t target = crewed(PERSON_CATAPULT, 170, 150, 1);  // an uncrewed one is no enemy
    activate();
    int32_t volley = 0;
    ASSERT_GT(run_until(
                  [&] {
                      volley = shots_of(mangonel, MISSILE_KIND_MANGONEL_SHOT);
                      return volley > 0;
                  },
                  400),
              0);
    EXPECT_EQ(volley, 7);
    // Each stone is scattered once more from where the one before was aimed,
    // so the volley spreads over ground around the catapult.
    int32_t x_min = 1 << 20, x_max = -(1 << 20);
    for (int32_t s = 1; s < MISSILE_SLOTS; ++s) {
        const Missile& m = g_missile_table.slots[s];
        if (m.state == MISSILE_FREE || m.shooter != mangonel) continue;
        x_min = std::min<int32_t>(x_min, m.target[0]);
        x_max = std::max<int32_t>(x_max, m.target[0]);
    }
    EXPECT_GT(x_max, x_min);
    EXPECT_LT(std::abs((x_min + x_max) / 2 - at(target).fine_x), 7 * 112);
}

TEST_F(Engines, ABallistaShootsOneBoltAtAPerson) {
    const int32_t ballista = crewed(PERSON_BALLISTA, 150, 150, 2);
    const int32_t target = spawn_at(PERSON_SPEARMAN, 170, 150, 1);
    activate();
    int32_t bolts = 0;
    ASSERT_GT(run_until(
                  [&] {
                      bolts = shots_of(ballista, MISSILE_KIND_BALLISTA_BOLT);
                      return bolts > 0;
                  },
                  400),
              0);
    EXPECT_EQ(bolts, 1);
    for (int32_t s = 1; s < MISSILE_SLOTS; ++s) {
        const Missile& m = g_missile_table.slots[s];
        if (m.state != MISSILE_FREE && m.shooter == ballista) {
            // The ballista's bolt is not scattered along or across: at
            // most the small spread of a level shot.
            EXPECT_LE(std::abs(m.target[0] - at(target).fine_x), 8);
            EXPECT_LE(std::abs(m.target[1] - at(target).fine_y), 8);
        }
    }
    // Out of turning range (85 tiles) it waits instead.
    g_chimp_manager.clear_all_chimps();
    clear_missiles();
    const int32_t far_ballista = crewed(PERSON_BALLISTA, 100, 150, 2);
    ticks(1);
    Chimp& b = at(far_ballista);
    b.ai_status = ENGINE_TURN;
    b.engine_target_tile = 0;
    b.aim_x = 186 * 8;
    b.aim_y = 150 * 8;
    ASSERT_GT(run_until([&] { return b.ai_status != ENGINE_TURN; }, 20), 0);
    EXPECT_EQ(b.ai_status, ENGINE_DECIDE);
    EXPECT_EQ(b.engine_target_tile, -20);
}

TEST_F(Engines, TheLaunchCowOrderThrowsACowFromTheLordsStock) {
    const int32_t cat = crewed(PERSON_CATAPULT, 150, 150, 1);
    const int32_t cow = spawn_at(PERSON_COW, 145, 150, 1);
    ticks(1);
    LordRecord& lord = g_lords_state.lords[1];
    lord.cows = 1;
    Chimp& c = at(cat);
    // The order as the group gives it: the cow's tile, patience 10.
    auto order = [&] {
        c.saved_target_type = TARGET_COW_TILE;
        c.target_type = TARGET_COW_TILE;
        c.target_x = 170;
        c.target_y = 152;
        c.fire_patience = 10;
    };
    order();
    const int32_t serial = at(cow).serial;
    ASSERT_GT(run_until([&] { return shots_of(cat, MISSILE_KIND_FLUNG_COW) > 0; }, 600), 0);
    EXPECT_EQ(lord.cows, 0);
    EXPECT_EQ(c.ammunition, 20);  // no stone went
    EXPECT_TRUE(at(cow).status == CHIMP_FREE || at(cow).serial != serial || at(cow).status == CHIMP_REMOVED);
    // The order ends with the throw.
    EXPECT_EQ(c.target_type, TARGET_CANCELLED);
    EXPECT_EQ(c.saved_target_type, TARGET_CANCELLED);
    EXPECT_EQ(c.cow_loaded, 0);

    // With no cows left the order throws a stone instead, and ends.
    order();
    const int32_t n = run_until([&] { return c.target_type == TARGET_CANCELLED; }, 600);
    ASSERT_GT(n, 0);
    EXPECT_EQ(c.ammunition, 19);
    EXPECT_EQ(shots_of(cat, MISSILE_KIND_CATAPULT_STONE), 1);
}

TEST_F(Engines, TheTrebuchetThrowsItsHeavyStoneWithACrewOfThree) {
    const int32_t treb = crewed(PERSON_TREBUCHET, 150, 150, 2);
    ticks(1);
    EXPECT_EQ(at(treb).crew, 3);
    wall_target(treb, 150, 180);
    ASSERT_GT(run_until([&] { return shots_of(treb, MISSILE_KIND_TREBUCHET_STONE) > 0; }, 600), 0);
    EXPECT_EQ(at(treb).ammunition, 39);
    // Two engineers are not its crew.
    const int32_t short_crewed = spawn_at(PERSON_TREBUCHET, 120, 150, 2);
    at(short_crewed).crew = 2;
    wall_target(short_crewed, 120, 180);
    EXPECT_EQ(launched_in(short_crewed, MISSILE_KIND_TREBUCHET_STONE, 300), 0);
    EXPECT_EQ(at(short_crewed).ai_status, ENGINE_WAIT_FOR_CREW);
}

TEST_F(Engines, AWreckTakesItsCrewAndGoesAfterItsTime) {
    struct Case {
        int32_t type, ticks;
    };
    for (const Case k : {Case{PERSON_CATAPULT, 200}, Case{PERSON_BALLISTA, 900}}) {
        g_chimp_manager.clear_all_chimps();
        const int32_t engine = crewed(k.type, 150, 150, 1);
        ticks(1);
        const int32_t member = at(engine).crew_members[0];
        at(engine).dying = 1;
        ticks(2);
        EXPECT_TRUE(at(member).status == CHIMP_FREE || at(member).status == CHIMP_REMOVED) << k.type;
        const int32_t gone = run_until([&] { return at(engine).status == CHIMP_FREE; }, 2000);
        // The wreck counts at least its own ticks (the ballista's clock runs too).
        EXPECT_GT(gone, 0) << k.type;
        EXPECT_LE(gone + 2, k.ticks + 3) << k.type;
        if (k.type == PERSON_CATAPULT) {
            EXPECT_GE(gone + 2, k.ticks);
        }
    }
}

TEST_F(Engines, AWrecksCrewCountsOnceForTheLocalLordAndADismantledCrewDoesNot) {
    g_net_session.local_slot = 1;
    GameBlock& g = g_lords_state.game;
    struct Case {
        int32_t type, lord, attacker;
        int32_t losses_to_2, kills_of_2;  // the local lord's counts afterwards
    };
    const Case cases[] = {
        {PERSON_CATAPULT, 1, 2, 2, 0},   // the local lord's, wrecked by lord 2: two engineers lost to him
        {PERSON_TREBUCHET, 2, 1, 0, 3},  // lord 2's, wrecked by the local lord: three of his killed
        {PERSON_BALLISTA, 2, 3, 0, 0},   // neither the local lord's nor wrecked by him
    };
    for (const Case& k : cases) {
        g_chimp_manager.clear_all_chimps();
        std::fill(std::begin(g.lord_table_a), std::end(g.lord_table_a), 0);
        std::fill(std::begin(g.lord_table_b), std::end(g.lord_table_b), 0);
        const int32_t engine = crewed(k.type, 150, 150, k.lord);
        ticks(1);
        Chimp& c = at(engine);
        c.last_attacker_player = static_cast<int16_t>(k.attacker);
        c.dying = 1;
        c.ai_status = AI_DEATH_OTHER;
        c.anim_frame_no = 0;
        // Counted once, though the wreck stands on for its time.
        ticks(20);
        EXPECT_EQ(g.lord_table_a[2], k.losses_to_2) << k.type;
        EXPECT_EQ(g.lord_table_b[2], k.kills_of_2) << k.type;
        // Nothing else was counted.
        int32_t all = 0;
        for (int32_t lord = 0; lord < LORD_RECORDS; ++lord) all += g.lord_table_a[lord] + g.lord_table_b[lord];
        EXPECT_EQ(all, k.losses_to_2 + k.kills_of_2) << k.type;
    }

    // A mangonel taken down with its tower is dismantled: its crew goes
    // uncounted.
    g_chimp_manager.clear_all_chimps();
    std::fill(std::begin(g.lord_table_a), std::end(g.lord_table_a), 0);
    StructureTable& t = g_structure_table;
    const int32_t tower = t.create_structure(1, 150, 150, 8, BUILDING_TOWER_2, 1, 0, 0);
    ASSERT_GT(tower, 0);
    g_world_map.building_id[tile(150, 150)] = static_cast<int16_t>(tower);
    const int32_t mangonel = crewed(PERSON_MANGONEL, 150, 150, 1);
    ticks(1);
    at(mangonel).last_attacker_player = 2;
    notify_engine_on_removed_tower(tower);
    ticks(3);
    EXPECT_EQ(at(mangonel).status, CHIMP_FREE);
    EXPECT_EQ(g.lord_table_a[2], 0);
    g_world_map.building_id[tile(150, 150)] = 0;
}

TEST_F(Engines, APersonsEngineWaitsForNearEnemiesAndGivesUpOnWhatItCannotHit) {
    const int32_t ballista = crewed(PERSON_BALLISTA, 150, 150, 1);
    ticks(1);
    Chimp& b = at(ballista);
    auto decide_once = [&] {
        b.ai_status = ENGINE_DECIDE;
        b.engine_target_tile = 0;
        ticks(1);
    };
    // No enemy within 640 and no order to a place: it waits 20 ticks.
    b.enemyD = 700;
    decide_once();
    EXPECT_EQ(b.ai_status, ENGINE_DECIDE);
    EXPECT_EQ(b.engine_target_tile, -20);
    // An order to a place where nothing can be hit: ten more tries, then a
    // wait of 80.
    b.target_type = TARGET_TILE;
    b.target_x = 170;
    b.target_y = 150;
    b.fire_patience = 2;
    decide_once();
    EXPECT_EQ(b.ai_status, ENGINE_TURN);
    EXPECT_EQ(b.fire_patience, 1);
    decide_once();
    EXPECT_EQ(b.fire_patience, 0);
    decide_once();
    EXPECT_EQ(b.ai_status, ENGINE_DECIDE);
    EXPECT_EQ(b.engine_target_tile, -80);
    // Enemy troops about: it can fire, and its patience is full again.
    g_lords_state.lords[1].enemy_troops = 1;
    decide_once();
    EXPECT_EQ(b.ai_status, ENGINE_TURN);
    EXPECT_EQ(b.fire_patience, 10);
    g_lords_state.lords[1].enemy_troops = 0;
}

TEST_F(Engines, AComputersCatapultWhoseStonesFallShortMovesOn) {
    const int32_t cat = crewed(PERSON_CATAPULT, 150, 150, 2);
    ticks(1);
    Chimp& c = at(cat);
    wall_target(cat, 150, 170);
    c.missed_shots = 6;
    ASSERT_GT(run_until([&] { return c.ai_status == AI_CATAPULT_MOVING_ON; }, 400), 0);
    EXPECT_EQ(c.phase, 1);
    EXPECT_EQ(c.missed_shots, 0);
    EXPECT_EQ(c.ammunition, 39);
    // No castle to go nearer to on this map: it stays and decides again.
    world_ticks(1);
    EXPECT_EQ(c.phase, 0);
    EXPECT_EQ(c.ai_status, ENGINE_DECIDE);
    EXPECT_EQ(c.engine_target_tile, 0);
}

TEST_F(Engines, AMountedEngineLeavesItsTowerWhenEitherGoes) {
    StructureTable& t = g_structure_table;
    const int32_t tower = t.create_structure(1, 150, 150, 8, BUILDING_TOWER_2, 1, 0, 0);
    ASSERT_GT(tower, 0);
    g_world_map.building_id[tile(150, 150)] = static_cast<int16_t>(tower);
    const int32_t mangonel = crewed(PERSON_MANGONEL, 150, 150, 1);
    ticks(1);
    EXPECT_EQ(t.slots[tower].mounted_engine, 1);
    // The tower is removed: the mangonel and its crew go with it.
    const int32_t member = at(mangonel).crew_members[1];
    notify_engine_on_removed_tower(tower);
    ticks(1);
    EXPECT_EQ(at(mangonel).status, CHIMP_REMOVED);
    // (removed, and freed already when its slot came later in the pass)
    EXPECT_TRUE(at(member).status == CHIMP_REMOVED || at(member).status == CHIMP_FREE);
    ticks(1);

    // A ballista that fades out frees its tower and books its crew as lost.
    const int32_t ballista = crewed(PERSON_BALLISTA, 150, 150, 1);
    ticks(1);
    EXPECT_EQ(t.slots[tower].mounted_engine, 2);
    const int32_t lost = g_lords_state.lords[1].units_lost;
    at(ballista).ai_status = AI_FADE_OUT;
    at(ballista).state_ticks = 0;
    ticks(32);
    EXPECT_EQ(at(ballista).status, CHIMP_ACTIVE);
    ticks(1);
    EXPECT_EQ(at(ballista).status, CHIMP_REMOVED);
    EXPECT_EQ(t.slots[tower].mounted_engine, 0);
    EXPECT_EQ(g_lords_state.lords[1].units_lost, lost + 2);
    g_world_map.building_id[tile(150, 150)] = 0;
}

TEST_F(Engines, ACatapultBuiltAtItsSiteFiresWithTheCrewThatBuiltIt) {
    // A computer lord's catapult site about to finish, its two engineers inside.
    StructureTable& t = g_structure_table;
    const int32_t site = t.create_structure(2, 150, 150, 8, BUILDING_SIEGE_SITE_CATAPULT, 3, 0, 0);
    ASSERT_GT(site, 0);
    t.slots[site].state = STRUCTURE_LIVE;
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t e = spawn_at(PERSON_ENGINEER, 149, 150 + k, 2);
        at(e).ai_status = ENGINEER_IN_SITE;
        g_chimp_manager.stop_and_unlink_chimp(e);
        t.slots[site].worker_slots[k] = static_cast<int16_t>(e);
        t.slots[site].worker_serials[k] = at(e).serial;
    }
    t.slots[site].workers_present = 2;
    t.slots[site].work_632 = 318;
    int32_t cat = 0;
    for (int32_t i = 0; i < 3 && cat == 0; ++i) {
        t.update_structures();
        world_ticks(1);
        for (int32_t s = 1; s < CHIMP_SLOTS; ++s)
            if (at(s).status != CHIMP_FREE && at(s).type == PERSON_CATAPULT) cat = s;
    }
    ASSERT_GT(cat, 0);
    EXPECT_EQ(at(cat).crew, 2);
    EXPECT_EQ(at(cat).ammunition, 40);
    wall_target(cat, 150, 175);
    ASSERT_GT(run_until([&] { return shots_of(cat, MISSILE_KIND_CATAPULT_STONE) > 0; }, 600), 0);
    // The crew stays inside the engine.
    EXPECT_EQ(at(at(cat).crew_members[0]).hidden, 1);
}

}  // namespace
}  // namespace vk
