// The troops: a wall falls by its blows and a gate by its hit points, each
// type striking walls, gates and other buildings by its own damage; a
// raised ladder sets its tile flag and link and loses them when its man
// leaves it; archers shoot (from a tower's side facing the target), with
// burning arrows by a brazier; every troop type fades in, takes unknown
// states without freezing and ends when killed; a fallen troop counts as the
// local lord's loss or kill, which is no part of the synchronised state.
#include "people/combat_fixture.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "military/siege_ai.h"
#include "people/troops/foot_troops.h"
#include "people/troops/ladderman.h"
#include "people/troops/shooters.h"
#include "buildings/building_types.h"
#include "net/game_sync.h"
#include "world/moat_tiles.h"
#include "world/pitch_ditches.h"
#include "world/region_links.h"
#include "world/tile_flags.h"
#include "world/tile_searcher.h"

namespace vk {
namespace {

using test::flag;
using test::tile;

class Troops : public test::CombatWorld {
protected:
    // A troop standing at (x, y), already faded in.
    static int32_t troop(int32_t type, int32_t x, int32_t y, int32_t player = 1) {
        const int32_t p = spawn_at(type, x, y, player);
        at(p).status = CHIMP_ACTIVE;
        at(p).enemyD = 10000;
        return p;
    }
    static void hack(int32_t p, int32_t x, int32_t y) {
        Chimp& c = at(p);
        c.target_tile = tile(x, y);
        c.target_x = static_cast<int16_t>(x);
        c.target_y = static_cast<int16_t>(y);
        c.anim_frame_no = 0;
        c.ai_status = AI_HACK_STRUCTURE;
    }
    // Ticks until the condition holds; the strikes (changes of the strike
    // parity) counted meanwhile, -1 when it did not hold.
    static int32_t strikes_until(int32_t p, const std::function<bool()>& done, int32_t limit) {
        int32_t strikes = 0;
        for (int32_t t = 0; t < limit; ++t) {
            const int8_t before = at(p).strike_parity;
            ticks(1);
            if (at(p).strike_parity != before) ++strikes;
            if (done()) return strikes;
        }
        return -1;
    }
};

// A battle at a wall: macemen hack it, archers shoot across it, spearmen
// and archers hold the other side. The synchronised state after the run.
uint32_t battle_checksum(int32_t ticks) {
    for (int32_t y = 145; y < 165; ++y) {
        test::flag(150, y, TILE_WALL);
        g_world_map.height[tile(150, y)] = 8 + 30;
    }
    for (int32_t k = 0; k < 20; ++k) {
        const int32_t y = 145 + k;
        const int32_t mace = g_chimp_manager.spawn_chimp(1, 1, 149 * 8, y * 8, 8, PERSON_MACEMAN);
        Chimp& m = g_chimp_manager.slots[mace];
        m.target_tile = tile(150, y);
        m.target_x = 150;
        m.target_y = static_cast<int16_t>(y);
        m.ai_status = AI_HACK_STRUCTURE;
        g_chimp_manager.spawn_chimp(1, 1, 145 * 8, y * 8, 8, PERSON_ARCHER);
        g_chimp_manager.spawn_chimp(2, 2, 153 * 8, y * 8, 8, k % 2 == 0 ? PERSON_ARCHER : PERSON_SPEARMAN);
    }
    for (int32_t t = 0; t < ticks; ++t) {
        if (t % 64 == 0)
            for (int32_t k = 0; k < LORD_RECORDS; ++k) build_enemy_list(k);
        update_all_chimps();
        update_missiles();
    }
    return sync_state_checksum();
}

TEST_F(Troops, AWallFallsByBlowsOnEverySecondStrike) {
    const int32_t p = troop(PERSON_SPEARMAN, 150, 150);
    // A lone stone wall 30 above its base: a spearman's blow of 4 takes 6
    // off a wall with no straight neighbour, so five blows, on strikes 2, 4,
    // 6, 8 and 10.
    flag(151, 150, TILE_WALL);
    g_world_map.height[tile(151, 150)] = 8 + 30;
    hack(p, 151, 150);
    const int32_t strikes = strikes_until(
        p, [] { return (g_world_map.tile_flags[tile(151, 150)] & TILE_WALL) == 0; }, 5000);
    EXPECT_EQ(strikes, 10);
    EXPECT_EQ(g_world_map.height[tile(151, 150)], 8);
    // Nothing left to hit and no siege task: back to the decision.
    ticks(1);
    EXPECT_NE(at(p).ai_status, AI_HACK_STRUCTURE);
}

TEST_F(Troops, AComputerLordsTroopStrikingFarBeyondTheBreachLooksForANearerTarget) {
    // The planner's nearest target lies 20 from the castle. A wall struck
    // more than 15 beyond it, or a gate more than 10 beyond, is too far out
    // for a lord played by the computer. Nothing gives a next siege target here, so a troop that asks
    // for one decides anew (state 0) unless the struck wall's region link
    // leads on (a walk, 101): an enemy's wall beside it does, his own lord's
    // wall does not. Anyone who keeps hacking is still in 107.
    enum Target { OWN_WALL, ENEMY_WALL, GATE, HOUSE };
    struct Case {
        int32_t type;
        Target target;
        int32_t beyond;  // castle distance of the struck tile - 20
        int32_t player;  // 1: his lord is played by a person
        int32_t after;   // the state after the first strike
    };
    constexpr int32_t HACK = AI_HACK_STRUCTURE, WALK = AI_WALK_TO_ORDER;
    const Case cases[] = {
        // At a wall the spearman, pikeman and maceman ask for a target, then
        // for the link; the monk, the shooters, the tunneller and the lord
        // only try the link.
        {PERSON_SPEARMAN, OWN_WALL, 15, 2, HACK},
        {PERSON_SPEARMAN, OWN_WALL, 16, 2, 0},
        {PERSON_PIKEMAN, OWN_WALL, 16, 2, 0},
        {PERSON_MACEMAN, OWN_WALL, 30, 2, 0},
        {PERSON_MONK, OWN_WALL, 16, 2, HACK},
        {PERSON_ARCHER, OWN_WALL, 16, 2, HACK},
        {PERSON_CROSSBOWMAN, OWN_WALL, 40, 2, HACK},
        {PERSON_TUNNELER, OWN_WALL, 16, 2, HACK},
        {PERSON_LORD, OWN_WALL, 16, 2, HACK},
        {PERSON_SPEARMAN, ENEMY_WALL, 16, 2, WALK},
        {PERSON_MONK, ENEMY_WALL, 16, 2, WALK},
        {PERSON_MONK, ENEMY_WALL, 15, 2, HACK},
        {PERSON_ARCHER, ENEMY_WALL, 16, 2, WALK},
        {PERSON_TUNNELER, ENEMY_WALL, 16, 2, WALK},
        {PERSON_LORD, ENEMY_WALL, 16, 2, WALK},
        // At a gate everybody asks for a target.
        {PERSON_SPEARMAN, GATE, 10, 2, HACK},
        {PERSON_SPEARMAN, GATE, 11, 2, 0},
        {PERSON_MONK, GATE, 11, 2, 0},
        {PERSON_ARCHER, GATE, 11, 2, 0},
        {PERSON_TUNNELER, GATE, 11, 2, 0},
        {PERSON_LORD, GATE, 11, 2, 0},
        // Any other building is struck wherever it stands.
        {PERSON_MACEMAN, HOUSE, 60, 2, HACK},
        // A person's lord hacks on.
        {PERSON_SPEARMAN, OWN_WALL, 40, 1, HACK},
        {PERSON_SPEARMAN, GATE, 40, 1, HACK},
    };
    g_siege_ai.breach_distance = 20;
    WorldMap& m = g_world_map;
    const int32_t t = tile(151, 150);
    for (const Case& k : cases) {
        g_structure_table.clear_structure_slots();
        m.building_id[t] = 0;
        m.tile_flags[t] &= ~(TILE_WALL | TILE_FOOTPRINT_SOLID);
        m.height[t] = 8;
        if (k.target == OWN_WALL || k.target == ENEMY_WALL) {
            flag(151, 150, TILE_WALL);
            m.height[t] = 8 + 30;
            // The wall's lord is owner + 1.
            m.owner[t] = static_cast<uint8_t>(k.target == OWN_WALL ? 1 : 0);
        } else {
            const int32_t b = g_structure_table.create_structure(
                1, 151, 149, 8, k.target == GATE ? BUILDING_GATE_WOOD : BUILDING_HOUSE, 3, 0, 0);
            ASSERT_GT(b, 0);
            Structure& s = g_structure_table.slots[b];
            s.state = STRUCTURE_LIVE;
            s.hit_points = s.max_hit_points = 1000;
            m.building_id[t] = static_cast<int16_t>(b);
            flag(151, 150, TILE_FOOTPRINT_SOLID);
        }
        m.castle_distance[t] = static_cast<uint8_t>(20 + k.beyond);
        // Lord 2 stands for both; a person plays him in the cases of lord 1.
        g_net_session.slot_dpid[2] = k.player == 1 ? 7 : -1;
        const int32_t p = troop(k.type, 150, 150, 2);
        hack(p, 151, 150);
        const int8_t parity = at(p).strike_parity;
        for (int32_t i = 0; i < 200 && at(p).strike_parity == parity; ++i) ticks(1);
        ASSERT_NE(at(p).strike_parity, parity) << k.type;
        EXPECT_EQ(at(p).ai_status, k.after)
            << "type " << k.type << " target " << k.target << " beyond " << k.beyond << " lord " << k.player;
        g_chimp_manager.clear_all_chimps();
    }
    m.castle_distance[t] = 0;
    m.owner[t] = 0;
    g_siege_ai.breach_distance = 0;
    g_net_session.slot_dpid[2] = -1;
}

TEST_F(Troops, AGateFallsByItsHitPointsOnEveryStrike) {
    struct Case {
        int32_t type;
        int32_t hit_points;
        int32_t strikes;  // hit points / the type's gate damage, rounded up
    };
    for (const Case& k : {Case{PERSON_SPEARMAN, 30, 10}, Case{PERSON_MACEMAN, 30, 8}, Case{PERSON_PIKEMAN, 9, 3},
                          Case{PERSON_CROSSBOWMAN, 10, 5}, Case{PERSON_ARCHER, 3, 3}, Case{PERSON_MONK, 9, 3}}) {
        g_structure_table.clear_structure_slots();
        const int32_t gate = g_structure_table.create_structure(2, 151, 149, 8, BUILDING_GATE_WOOD, 3, 0, 0);
        ASSERT_GT(gate, 0);
        Structure& g = g_structure_table.slots[gate];
        g.state = STRUCTURE_LIVE;
        g.hit_points = static_cast<int16_t>(k.hit_points);
        g.max_hit_points = static_cast<int16_t>(k.hit_points);
        g_world_map.building_id[tile(151, 150)] = static_cast<int16_t>(gate);
        flag(151, 150, TILE_FOOTPRINT_SOLID);
        const int32_t p = troop(k.type, 150, 150);
        hack(p, 151, 150);
        const int32_t strikes = strikes_until(
            p, [&] { return g.state != STRUCTURE_LIVE || g.hit_points <= 0; }, 5000);
        EXPECT_EQ(strikes, k.strikes) << k.type;
        at(p).status = CHIMP_FREE;
        g_world_map.building_id[tile(151, 150)] = 0;
        g_world_map.tile_flags[tile(151, 150)] &= ~TILE_FOOTPRINT_SOLID;
    }
}

TEST_F(Troops, EveryTroopStrikesWallsGatesAndOtherBuildingsByItsOwnDamage) {
    struct Case {
        int32_t type;
        int32_t wall, gate_or_tower, building;
    };
    const Case cases[] = {
        {PERSON_SPEARMAN, 4, 3, 8}, {PERSON_PIKEMAN, 6, 4, 20}, {PERSON_MACEMAN, 6, 4, 35},
        {PERSON_MONK, 4, 3, 20},    {PERSON_ARCHER, 2, 1, 4},   {PERSON_CROSSBOWMAN, 2, 2, 4},
    };
    WorldMap& m = g_world_map;
    for (const Case& k : cases) {
        // A wall running north and south: the blow of every second strike
        // takes the type's wall damage off its height.
        for (int32_t y = 149; y <= 151; ++y) {
            flag(151, y, TILE_WALL);
            m.height[tile(151, y)] = 8 + 40;
        }
        int32_t p = troop(k.type, 150, 150);
        hack(p, 151, 150);
        EXPECT_EQ(strikes_until(
                      p, [] { return g_world_map.height[tile(151, 150)] != 8 + 40; }, 2000),
                  2)
            << k.type;
        EXPECT_EQ(m.height[tile(151, 150)], 8 + 40 - k.wall) << k.type;
        at(p).status = CHIMP_FREE;
        for (int32_t y = 149; y <= 151; ++y) {
            m.tile_flags[tile(151, y)] &= ~TILE_WALL;
            m.height[tile(151, y)] = 8;
        }
        // A gate and a granary lose the type's damage on every strike.
        for (const int32_t type : {BUILDING_GATE_WOOD, BUILDING_GRANARY}) {
            g_structure_table.clear_structure_slots();
            const int32_t b = g_structure_table.create_structure(2, 151, 149, 8, type, 3, 0, 0);
            ASSERT_GT(b, 0);
            Structure& s = g_structure_table.slots[b];
            s.state = STRUCTURE_LIVE;
            s.hit_points = s.max_hit_points = 1000;
            m.building_id[tile(151, 150)] = static_cast<int16_t>(b);
            flag(151, 150, TILE_FOOTPRINT_SOLID);
            p = troop(k.type, 150, 150);
            hack(p, 151, 150);
            EXPECT_EQ(strikes_until(
                          p, [&] { return s.hit_points != 1000; }, 2000),
                      1)
                << k.type;
            EXPECT_EQ(1000 - s.hit_points, type == BUILDING_GATE_WOOD ? k.gate_or_tower : k.building)
                << k.type << " on " << type;
            at(p).status = CHIMP_FREE;
            m.building_id[tile(151, 150)] = 0;
            m.tile_flags[tile(151, 150)] &= ~TILE_FOOTPRINT_SOLID;
        }
    }
}

TEST_F(Troops, AFallenTroopCountsAsTheLocalLordsLossOrKillUnlessDisbanded) {
    g_net_session.local_slot = 1;
    GameBlock& g = g_lords_state.game;
    struct Case {
        int32_t type, lord, attacker;
        bool disbanded;
        int32_t losses_to_2, kills_of_2, kills_of_3;
    };
    const Case cases[] = {
        {PERSON_SPEARMAN, 1, 2, false, 1, 0, 0},     // the local lord's, killed by lord 2
        {PERSON_ARCHER, 2, 1, false, 0, 1, 0},       // lord 2's, killed by the local lord
        {PERSON_CROSSBOWMAN, 3, 1, false, 0, 0, 1},  // lord 3's, killed by the local lord
        {PERSON_MACEMAN, 3, 2, false, 0, 0, 0},      // neither side the local lord
        {PERSON_PIKEMAN, 1, 2, true, 0, 0, 0},       // sent home: no loss
        {PERSON_ENGINEER, 1, 2, false, 1, 0, 0},
    };
    for (const Case& k : cases) {
        g_chimp_manager.clear_all_chimps();
        std::fill(std::begin(g.lord_table_a), std::end(g.lord_table_a), 0);
        std::fill(std::begin(g.lord_table_b), std::end(g.lord_table_b), 0);
        const int32_t p = troop(k.type, 150, 150, k.lord);
        Chimp& c = at(p);
        c.last_attacker_player = static_cast<int16_t>(k.attacker);
        c.disbanded = k.disbanded ? 1 : 0;
        c.ai_status = AI_FADE_OUT;
        c.state_ticks = 0;
        ticks(40);
        EXPECT_NE(c.status, CHIMP_ACTIVE) << k.type;
        EXPECT_EQ(g.lord_table_a[2], k.losses_to_2) << k.type;
        EXPECT_EQ(g.lord_table_b[2], k.kills_of_2) << k.type;
        EXPECT_EQ(g.lord_table_b[3], k.kills_of_3) << k.type;
    }
}

TEST_F(Troops, TheLocalLordsLossesAndKillsAreNoPartOfTheSynchronisedState) {
    // Each machine counts its own lord's: a networked game must not see
    // them differ.
    GameBlock& g = g_lords_state.game;
    const uint32_t before = sync_state_checksum();
    g.lord_table_a[2] += 3;
    g.lord_table_b[5] += 7;
    EXPECT_EQ(sync_state_checksum(), before);
    // The words around them are.
    g.start_buildings_placed += 1;
    EXPECT_NE(sync_state_checksum(), before);
    g.start_buildings_placed -= 1;
    g.lord_table_a[2] -= 3;
    g.lord_table_b[5] -= 7;
}

TEST_F(Troops, ARaisedLadderHoldsItsFlagAndLinkOnlyWhileItsManHoldsIt) {
    flag(151, 150, TILE_WALL);
    g_world_map.height[tile(151, 150)] = 8 + 40;
    const int32_t p = troop(PERSON_LADDERMAN, 150, 150, 2);
    at(p).ai_status = AI_WALK_TO_WALL;  // arrived: his route has ended
    ticks(1);
    ASSERT_EQ(at(p).ai_status, AI_LADDERMAN_HOLDING);
    EXPECT_EQ(at(p).facing, 2);  // the wall lies east
    EXPECT_NE(g_world_map.tile_flags[tile(150, 150)] & TILE_LADDER, 0u);
    EXPECT_EQ(at(p).ladder_placed, 1);
    const int32_t link = at(p).ladder_link;
    ASSERT_GT(link, 0);
    EXPECT_EQ(g_tile_searcher.links[link].type, LINK_LADDER);
    EXPECT_EQ(g_tile_searcher.links[link].chimp, p);
    ticks(5);
    EXPECT_NE(g_world_map.tile_flags[tile(150, 150)] & TILE_LADDER, 0u);
    // Knocked off: the ladder comes down on his next update.
    at(p).ai_status = AI_DEATH_FALL;
    at(p).anim_frame_no = 0;
    ticks(1);
    EXPECT_EQ(g_world_map.tile_flags[tile(150, 150)] & TILE_LADDER, 0u);
    EXPECT_EQ(at(p).ladder_link, 0);
    EXPECT_EQ(at(p).ladder_placed, 0);
    // A ladderman with no wall beside him raises nothing and idles.
    const int32_t q = troop(PERSON_LADDERMAN, 170, 170, 2);
    at(q).ai_status = AI_WALK_TO_WALL;
    ticks(1);
    EXPECT_EQ(at(q).ai_status, LADDERMAN_IDLE);
    EXPECT_EQ(g_world_map.tile_flags[tile(170, 170)] & TILE_LADDER, 0u);
}

TEST_F(Troops, ASpearmanOnTheWallKnocksTheLaddermanOffAndTheLadderFalls) {
    for (int32_t y = 148; y <= 152; ++y) {
        flag(151, y, TILE_WALL);
        g_world_map.height[tile(151, y)] = 8 + 40;
    }
    const int32_t ladderman = troop(PERSON_LADDERMAN, 150, 150, 2);
    at(ladderman).ai_status = AI_WALK_TO_WALL;
    ticks(1);
    ASSERT_EQ(at(ladderman).ai_status, AI_LADDERMAN_HOLDING);
    // The defender has reached his spot beside the ladder.
    const int32_t spearman = troop(PERSON_SPEARMAN, 151, 149, 1);
    at(spearman).ai_status = SPEARMAN_LADDER_PUSH;
    at(spearman).anim_frame_no = 0;
    int32_t t = 0;
    for (; t < 400 && at(ladderman).ai_status == AI_LADDERMAN_HOLDING; ++t) ticks(1);
    ASSERT_LT(t, 400);
    EXPECT_EQ(at(ladderman).ai_status, AI_DEATH_FALL);
    EXPECT_EQ(at(spearman).facing, 5);  // south-west, toward the ladder
    ticks(1);
    EXPECT_EQ(g_world_map.tile_flags[tile(150, 150)] & TILE_LADDER, 0u);
    EXPECT_EQ(at(ladderman).ladder_link, 0);
    // With nobody on a ladder beside him the push ends on its first tick.
    at(spearman).ai_status = SPEARMAN_LADDER_PUSH;
    at(spearman).step_flag() = 0;
    ticks(1);
    EXPECT_EQ(at(spearman).ai_status, TROOP_DECIDE);
}

TEST_F(Troops, TroopsDigTheirLordsMoatAndFillTheEnemysMoat) {
    WorldMap& m = g_world_map;
    const int32_t entry = add_moat_tile(m, 1, 155, 150, 0);
    ASSERT_GT(entry, 0);
    // Lord 1's pikeman digs the marked tile.
    const int32_t digger = troop(PERSON_PIKEMAN, 150, 150, 1);
    at(digger).target_type = ORDER_DIG_MOAT;
    bool dug = false;
    int32_t t = 0;
    for (; t < 3000 && (m.tile_flags[tile(155, 150)] & TILE_MOAT) == 0; ++t) {
        ticks(1);
        dug = dug || at(digger).ai_status == AI_DIG_MOAT;
    }
    ASSERT_LT(t, 3000);
    EXPECT_TRUE(dug);
    EXPECT_NE(at(digger).ai_status, AI_DIG_MOAT);  // the work ends with the moat
    at(digger).status = CHIMP_FREE;
    // Lord 2's maceman fills it in again.
    const int32_t filler = troop(PERSON_MACEMAN, 160, 150, 2);
    at(filler).target_type = ORDER_FILL_MOAT;
    bool filled = false;
    for (t = 0; t < 3000 && (m.tile_flags[tile(155, 150)] & TILE_MOAT) != 0; ++t) {
        ticks(1);
        filled = filled || at(filler).ai_status == AI_FILL_MOAT;
    }
    ASSERT_LT(t, 3000);
    EXPECT_TRUE(filled);
    // A monk does no moat work: the order fails and he idles.
    const int32_t monk = troop(PERSON_MONK, 170, 150, 1);
    at(monk).target_type = ORDER_DIG_MOAT;
    ticks(2);
    EXPECT_NE(at(monk).ai_status, AI_DIG_MOAT);
}

TEST_F(Troops, ArchersShootArrowsAndBurningArrowsByABrazier) {
    for (const bool brazier : {false, true}) {
        clear_missiles();
        g_chimp_manager.clear_all_chimps();
        if (brazier) {
            flag(149, 150, TILE_WALL | TILE_WALL_PIECE);
            g_missile_table.spawn_missile(0, 1, 0, 149 * 8, 150 * 8, 8, 149 * 8, 150 * 8, 8, MISSILE_KIND_BRAZIER, 0);
            update_missiles();
            ASSERT_EQ(kind14_missile_near(150, 150, 8), 1);
        }
        const int32_t archer = troop(PERSON_ARCHER, 150, 150, 1);
        spawn_at(PERSON_SPEARMAN, 150, 170, 2);
        activate();
        ASSERT_LE(at(archer).enemyD, 352);
        // Arrows in flight, plain and burning (an arrow's burning variant).
        int32_t plain = 0, burning = 0;
        for (int32_t t = 0; t < 400 && plain + burning == 0; ++t) {
            world_ticks(1);
            for (int32_t s = 1; s < MISSILE_SLOTS; ++s) {
                const Missile& m = missile(s);
                if (m.state == MISSILE_FREE || m.kind != MISSILE_KIND_ARROW) continue;
                ++(m.lifetime == 1 ? burning : plain);
            }
        }
        EXPECT_EQ(plain, brazier ? 0 : 1) << brazier;
        EXPECT_EQ(burning, brazier ? 1 : 0) << brazier;
    }
    EXPECT_EQ(shooter_shot_kind(PERSON_CROSSBOWMAN, true, true, false), MISSILE_KIND_BOLT);
    EXPECT_EQ(shooter_shot_kind(PERSON_ARCHER, false, true, true), MISSILE_KIND_DITCH_ARROW);
    EXPECT_EQ(shooter_shot_kind(PERSON_ARCHER, false, false, false), MISSILE_KIND_SHORT_ARROW);
}

// An archer's arrow at a pitch ditch flies at the ditch's own ground, 4
// above it, wherever the scatter of the shot takes its aim point.
TEST_F(Troops, AnArrowAtAPitchDitchFliesAtTheDitchsOwnGround) {
    WorldMap& m = g_world_map;
    const int32_t ditch = add_pitch_ditch(2, 160, 150);
    ASSERT_GT(ditch, 0);
    m.pitch_ditches.entries[ditch].stage = 1;  // ready, not yet burning
    m.height[tile(160, 150)] = 48;             // the ground around it lies at 8
    const int32_t archer = troop(PERSON_ARCHER, 150, 150, 1);
    Chimp& c = at(archer);
    c.target_type = TARGET_PITCH_DITCH;
    c.target_building = static_cast<int16_t>(ditch);
    c.shot_target = -1;
    c.aim_x = 160 * 8 + 4;
    c.aim_y = 150 * 8 + 4;
    c.aim_z = 48;
    c.anim_frame_no = 0;
    c.ai_status = SHOOTER_SHOOT;
    const Missile* arrow = nullptr;
    for (int32_t t = 0; t < 40 && arrow == nullptr; ++t) {
        ticks(1);
        for (int32_t k = 1; k < MISSILE_SLOTS && arrow == nullptr; ++k)
            if (missile(k).state != MISSILE_FREE && missile(k).owner == 1) arrow = &missile(k);
    }
    ASSERT_NE(arrow, nullptr) << "no arrow left the bow";
    // The scatter took the aim off the ditch's tile: the flight's end says
    // which height the shot took.
    ASSERT_NE(tile(arrow->target[0] / 8, arrow->target[1] / 8), tile(160, 150));
    EXPECT_EQ(arrow->target[2], 48 + 4);
}

// Next to the tile he was sent to under the planner's Moat task, an archer
// fills the moat (125, with its moat entry); a crossbowman, who does no
// moat work and has no fill state, strikes it as under any other task
// (107).
TEST_F(Troops, UnderTheMoatTaskTheArcherFillsAndTheCrossbowmanStrikes) {
    WorldMap& m = g_world_map;
    const int32_t entry = add_moat_tile(m, 2, 151, 150, 0);
    ASSERT_GT(entry, 0);
    m.tile_flags[tile(151, 150)] |= TILE_MOAT;
    struct Case {
        int32_t type, state, walking;
    };
    for (const Case& k : {Case{PERSON_ARCHER, AI_FILL_MOAT, ARCHER_WALKING},
                          Case{PERSON_CROSSBOWMAN, AI_HACK_STRUCTURE, CROSSBOWMAN_WALKING}}) {
        SCOPED_TRACE(k.type);
        g_chimp_manager.clear_all_chimps();
        const int32_t p = troop(k.type, 150, 150, 1);
        Chimp& c = at(p);
        c.task = 1015;
        c.target_tile = tile(151, 150);
        c.target_x = 151;
        c.target_y = 150;
        c.sub_step = 8;
        c.ai_status = static_cast<int16_t>(k.walking);
        ticks(1);
        EXPECT_EQ(c.ai_status, k.state);
        if (k.state == AI_FILL_MOAT) {
            EXPECT_EQ(c.moat_entry, entry);
        }
    }
}

TEST_F(Troops, AnArcherOnATowerMovesToTheSideFacingHisTargetAndShoots) {
    const int32_t tower = g_structure_table.create_structure(1, 150, 150, 8, BUILDING_TOWER_1, 4, 0, 0);
    ASSERT_GT(tower, 0);
    g_structure_table.slots[tower].state = STRUCTURE_LIVE;
    for (int32_t y = 150; y < 154; ++y)
        for (int32_t x = 150; x < 154; ++x) g_world_map.building_id[tile(x, y)] = static_cast<int16_t>(tower);
    const int32_t archer = troop(PERSON_ARCHER, 150, 151, 1);
    spawn_at(PERSON_SPEARMAN, 168, 151, 2);
    activate();
    bool moved = false;
    int32_t arrows = 0;
    for (int32_t t = 0; t < 600 && arrows == 0; ++t) {
        world_ticks(1);
        moved = moved || at(archer).ai_status == AI_REPOSITION;
        arrows = count_kind(MISSILE_KIND_ARROW);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(at(archer).tile_x, 153);  // the tower's east edge
    EXPECT_EQ(at(archer).tile_y, 151);
    EXPECT_EQ(arrows, 1);
}

TEST_F(Troops, TheSameBattleTwiceEndsInTheSameSynchronisedState) {
    // Both runs start from the fixture's reset world.
    TearDown();
    SetUp();
    const uint32_t first = battle_checksum(600);
    int32_t missiles = 0;
    for (int32_t s = 1; s < MISSILE_SLOTS; ++s) missiles += missile(s).state != MISSILE_FREE ? 1 : 0;
    TearDown();
    SetUp();
    EXPECT_EQ(battle_checksum(600), first);
    EXPECT_GT(missiles, 0);  // the battle was fought
}

TEST_F(Troops, EveryTroopTypeFadesInLeavesAnUnknownStateAndEndsWhenKilled) {
    for (const int32_t type : {PERSON_ARCHER, PERSON_CROSSBOWMAN, PERSON_SPEARMAN, PERSON_PIKEMAN, PERSON_MACEMAN,
                               PERSON_SWORDSMAN, PERSON_KNIGHT, PERSON_LADDERMAN, PERSON_ENGINEER, PERSON_MONK}) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = troop(type, 150, 150);
        // Just recruited: invisible, fading in.
        at(p).change_after_fade = 1;
        at(p).fade = 32;
        at(p).new_job = 1;
        ticks(33);
        EXPECT_EQ(at(p).fade, 0) << type;
        ticks(1);
        EXPECT_EQ(at(p).change_after_fade, 0) << type;
        EXPECT_EQ(at(p).new_job, 0) << type;
        // A state no troop knows is left at once.
        at(p).ai_status = 90;
        ticks(2);
        EXPECT_NE(at(p).ai_status, 90) << type;
        EXPECT_EQ(at(p).military, 1) << type;
        // Counted once a tick as a troop of its lord.
        LordRecord& l = *g_lords_state.lord(1);
        l.troop_count_1340 = 0;
        ticks(1);
        EXPECT_EQ(l.troop_count_1340, 1) << type;
        // Killed: the death plays and the person is gone.
        at(p).ai_status = AI_DEATH_FIRST;
        at(p).anim_frame_no = 0;
        const int32_t serial = at(p).serial;
        int32_t t = 0;
        for (; t < 2000 && at(p).status != CHIMP_FREE && at(p).serial == serial; ++t) ticks(1);
        EXPECT_LT(t, 2000) << type;
    }
}

}  // namespace
}  // namespace vk
