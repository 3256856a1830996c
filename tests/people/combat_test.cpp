// Combat: melee pairs and the damage matrix, who may fight whom, missile
// hits with their passes and heavy kills, fire damage and the burning types,
// the lords' enemy lists and the nearest-enemy distances.
#include "people/combat_fixture.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "platform/sound/sound_director.h"

#include "support/printed_lists.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vk {
namespace {

using test::CombatWorld;
using test::tile;

class Combat : public CombatWorld {};

TEST_F(Combat, AdjacentEnemiesPairAndLoseHitPointsByTheirRows) {
    const int32_t knight = spawn_at(PERSON_KNIGHT, 150, 150, 1);
    const int32_t spear = spawn_at(PERSON_SPEARMAN, 151, 150, 2);
    activate();
    // The knight, reached first, finds the spearman and strikes; the
    // spearman answers by taking him as its target, and strikes in turn.
    ticks(1);
    EXPECT_EQ(at(knight).melee_target, spear);
    EXPECT_EQ(at(spear).melee_target, knight);
    EXPECT_EQ(at(knight).ai_status, AI_FIGHTING);
    EXPECT_EQ(at(spear).ai_status, AI_FIGHTING);
    EXPECT_EQ(at(spear).hps, 10000 - 80);
    EXPECT_EQ(at(knight).hps, 20000 - 20);
    ticks(10);
    // Knight on spearman 80 a tick, spearman on knight 20 (their rows).
    EXPECT_EQ(at(spear).hps, 10000 - 11 * 80);
    EXPECT_EQ(at(knight).hps, 20000 - 11 * 20);
    EXPECT_EQ(at(spear).health_percent, 91);
    EXPECT_EQ(at(spear).health_tenths, 9);
    // The spearman falls on the knight's 125th blow, struck before his own
    // in that tick (the knight's slot is lower): he struck 124 times.
    ticks(113);
    EXPECT_EQ(at(spear).dying, 0);
    ticks(1);
    EXPECT_EQ(at(spear).hps, 0);
    EXPECT_EQ(at(spear).dying, 1);
    EXPECT_EQ(at(spear).ai_status, AI_DEATH_SLAIN);
    EXPECT_EQ(at(knight).hps, 20000 - 124 * 20);
    EXPECT_EQ(at(spear).last_attacker_player, 1);
}

TEST_F(Combat, DamageFollowsTheMatrixExceptionsAndTheFearFactor) {
    struct Case {
        int32_t attacker, victim, damage;
    };
    const Case cases[] = {
        {PERSON_KNIGHT, PERSON_PEASANT, 80},
        {PERSON_MACEMAN, PERSON_SWORDSMAN, 25},
        {PERSON_MACEMAN, PERSON_PEASANT, 75},
        {PERSON_SWORDSMAN, PERSON_KNIGHT, 50},
        {PERSON_SWORDSMAN, 0, 20},
        {PERSON_PIKEMAN, PERSON_LADDERMAN, 100},
        {PERSON_PIKEMAN, PERSON_TREBUCHET, 12},
        {PERSON_HUNTER, PERSON_WOLF, 20},
        {PERSON_HUNTER, PERSON_GHOST, 1},
        {PERSON_DOG, PERSON_RABBIT, 50},
        {PERSON_BEAR, PERSON_GHOST, 10},
        {PERSON_PEASANT, PERSON_KNIGHT, 2},
        {PERSON_LORD, PERSON_SIEGE_TENT, 0},
        {PERSON_BURNING_ANIMAL_BIG, PERSON_PEASANT, 0},
        {PERSON_WOLF, PERSON_BURNING_ANIMAL_SMALL, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(melee_damage(c.attacker, c.victim), c.damage) << c.attacker << " " << c.victim;
    EXPECT_EQ(melee_damage(70, 1), 0);

    // Fear factor -5..+5 scales the blow to 75..125 %; the lord is never scaled.
    const int32_t a = spawn_at(PERSON_MACEMAN, 150, 150, 1);
    const int32_t v = spawn_at(PERSON_SPEARMAN, 151, 150, 2);
    g_lords_state.lords[1].fear_factor = 5;
    EXPECT_EQ(scale_by_fear_factor(75, 1), 93);
    apply_melee_hit(a, v);
    EXPECT_EQ(at(v).hps, 10000 - 93);
    g_lords_state.lords[1].fear_factor = -5;
    apply_melee_hit(a, v);
    EXPECT_EQ(at(v).hps, 10000 - 93 - 56);
    g_lords_state.lords[1].fear_factor = 0;
}

// The whole melee matrix as its table prints it: each attacker row's value,
// its exceptions by victim, and 0 against the siege tent and the burning
// animals in every row.
TEST_F(Combat, TheMeleeMatrixAsPrinted) {
    struct Row {
        const char* attackers;
        int32_t value;
        const char* exceptions;  // "victim: value, ..."
    };
    const Row rows[] = {
        {"0-2, 4, 9-18, 20, 21, 29-36, 38-44, 46, 48-51, 53, 54, 56-66", 2, ""},
        {"3, 7, 8, 19", 20, "54: 2"},                          // woodcutter, masons, blacksmith
        {"5", 25, "54: 2"},                                    // tunneller
        {"6", 10, "45: 20, 67: 20, 54: 1"},                    // hunter
        {"22, 23", 10, "40: 2, 54: 1"},                        // archer, crossbowman
        {"24", 20, "29: 100, 40: 6, 54: 2"},                   // spearman
        {"25", 20, "29: 100, 40: 12, 54: 2"},                  // pikeman
        {"26", 75, "0: 20, 40: 20, 27: 25, 28: 25, 54: 7"},    // maceman
        {"27", 100, "0: 20, 27: 50, 28: 50, 40: 40, 54: 10"},  // swordsman
        {"28", 80, "0: 20, 27: 50, 28: 50, 40: 30, 54: 8"},    // knight
        {"37, 45, 67", 50, "54: 5"},                           // monk, wolf, cage dog
        {"47, 55", 100, "54: 10"},                             // bear, lord
        {"52", 10, "46: 50, 54: 1"},                           // dog
        {"68, 69", 0, ""},                                     // burning animals
    };
    int32_t rows_seen = 0;
    for (const Row& r : rows) {
        std::map<int32_t, int32_t> exception;
        const std::vector<int32_t> e = test::listed(r.exceptions);
        for (size_t i = 0; i + 1 < e.size(); i += 2) exception[e[i]] = e[i + 1];
        for (const int32_t attacker : test::listed(r.attackers)) {
            ++rows_seen;
            for (int32_t victim = 0; victim < 70; ++victim) {
                const auto it = exception.find(victim);
                int32_t expected = it != exception.end() ? it->second : r.value;
                if (victim == 50 || victim == 68 || victim == 69) expected = 0;
                EXPECT_EQ(melee_damage(attacker, victim), expected) << attacker << " against " << victim;
            }
        }
    }
    EXPECT_EQ(rows_seen, 70) << "every attacker type has its row";
}

TEST_F(Combat, APeasantAgainstAKnightDiesInThirtyTwoTicks) {
    const int32_t knight = spawn_at(PERSON_KNIGHT, 150, 150, 1);
    const int32_t peasant = spawn_at(PERSON_PEASANT, 150, 151, 2);
    activate();
    ticks(31);
    EXPECT_EQ(at(peasant).dying, 0);
    EXPECT_EQ(at(peasant).hps, 2500 - 31 * 80);
    ticks(1);
    EXPECT_EQ(at(peasant).dying, 1);
    EXPECT_EQ(at(peasant).ai_status, AI_DEATH_SLAIN);  // a knight's kill
    EXPECT_EQ(at(knight).hps, 20000);                  // peasants do not fight back
}

TEST_F(Combat, NoFightAcrossAWallOrWithinATeam) {
    // A spearman on a wall 40 above a knight at its foot.
    for (int32_t x = 149; x <= 152; ++x) test::set_height(x, 151, 48);
    const int32_t on_wall = g_chimp_manager.spawn_chimp(2, 2, 150 * 8, 151 * 8, 48, PERSON_SPEARMAN);
    const int32_t below = spawn_at(PERSON_KNIGHT, 150, 150, 1);
    // Allies stand side by side in peace.
    const int32_t a = spawn_at(PERSON_SPEARMAN, 160, 160, 3);
    const int32_t b = spawn_at(PERSON_SPEARMAN, 161, 160, 4);
    g_lords_state.game.teams[4] = 3;
    activate();
    ticks(20);
    EXPECT_EQ(at(on_wall).hps, 10000);
    EXPECT_EQ(at(below).hps, 20000);
    EXPECT_EQ(at(below).melee_target, 0);
    EXPECT_EQ(at(a).hps, 10000);
    EXPECT_EQ(at(b).melee_target, 0);
}

TEST_F(Combat, AWalkingTroopFightsOnlyFromItsNextTileCentre) {
    const int32_t walker = spawn_at(PERSON_SPEARMAN, 150, 150, 1);
    const int32_t enemy = spawn_at(PERSON_SPEARMAN, 151, 153, 2);
    activate();
    ticks(1);
    at(enemy).fights = 0;  // it stands still and lets the walker come
    ASSERT_EQ(g_chimp_manager.walk_to_tile(walker, 150, 160, ROUTE_NEW_SEARCH), 1);
    at(walker).ai_status = AI_WALK_TO_ORDER;
    bool pending_seen = false;
    int32_t n = 0;
    for (; n < 60 && at(walker).ai_status != AI_FIGHTING; ++n) {
        ticks(1);
        if (at(walker).fight_pending != 0 && at(walker).ai_status != AI_FIGHTING) {
            pending_seen = true;
            EXPECT_LT(at(walker).sub_step, 8);
        }
    }
    EXPECT_TRUE(pending_seen);
    EXPECT_EQ(at(walker).ai_status, AI_FIGHTING);
    EXPECT_EQ(at(walker).walk_state, 5);  // the walk is suspended, not dropped
    EXPECT_EQ(at(walker).suspended_ai_status, AI_WALK_TO_ORDER);
}

TEST_F(Combat, WhoMayFightWhom) {
    struct Case {
        int32_t a, b, refused;
    };
    const Case cases[] = {
        {PERSON_SPEARMAN, PERSON_PEASANT, 0}, {PERSON_SPEARMAN, PERSON_TRADER, 1},
        {PERSON_GHOST, PERSON_PEASANT, 1},    {PERSON_SPEARMAN, PERSON_WOLF, 0},
        {PERSON_SPEARMAN, PERSON_DEER, 1},    {PERSON_SPEARMAN, PERSON_QUARRY_OX, 0},
        {PERSON_WOLF, PERSON_DEER, 0},        {PERSON_WOLF, PERSON_WOLF, 1},
        {PERSON_WOLF, PERSON_PEASANT, 0},     {PERSON_BEAR, PERSON_WOLF, 0},
        {PERSON_BEAR, PERSON_RABBIT, 1},      {PERSON_DOG, PERSON_RABBIT, 0},
        {PERSON_DOG, PERSON_DEER, 1},         {PERSON_DEER, PERSON_PEASANT, 1},
        {PERSON_CHICKEN, PERSON_PEASANT, 1},
    };
    for (const Case& c : cases) {
        const int32_t a = spawn_at(c.a, 170, 170, 1);
        const int32_t b = spawn_at(c.b, 171, 170, 2);
        EXPECT_EQ(fight_refused(a, b), c.refused) << c.a << " against " << c.b;
        g_chimp_manager.clear_all_chimps();
    }
}

// A missile of the kind in a slot over the victim's tile at height z.
int32_t missile_over(int32_t kind, int32_t owner, int32_t shooter, int32_t victim, int32_t z) {
    const Chimp& v = g_chimp_manager.slots[victim];
    Missile& m = g_missile_table.slots[7];
    m = Missile{};
    m.state = MISSILE_LIVE;
    m.kind = static_cast<int16_t>(kind);
    m.owner = static_cast<int16_t>(owner);
    m.shooter = static_cast<int16_t>(shooter);
    if (const Chimp* s = chimp_at(shooter)) m.shooter_serial = s->serial;
    m.pos[0] = v.fine_x;
    m.pos[1] = v.fine_y;
    m.pos[2] = static_cast<int16_t>(z);
    m.start[2] = m.target[2] = static_cast<int16_t>(z);
    return 7;
}

TEST_F(Combat, MissileHitsPassKillAndWoundByTheRules) {
    const int32_t archer = spawn_at(PERSON_ARCHER, 140, 140, 1);
    const int32_t friend_ = spawn_at(PERSON_PEASANT, 150, 150, 1);
    const int32_t foe = spawn_at(PERSON_SPEARMAN, 150, 170, 2);
    const int32_t tower = spawn_at(PERSON_SIEGE_TOWER, 170, 150, 1);
    ticks(1);
    const int32_t ground = 8;

    // An arrow at its own side passes; a catapult stone does not, except over
    // towers, rams and shields.
    EXPECT_EQ(apply_missile_hit(friend_, missile_over(MISSILE_KIND_ARROW, 1, archer, friend_, ground + 10), 0), 0);
    EXPECT_EQ(at(friend_).hps, 2500);
    EXPECT_EQ(apply_missile_hit(tower, missile_over(MISSILE_KIND_CATAPULT_STONE, 1, 0, tower, ground + 10), 0), 0);
    EXPECT_EQ(apply_missile_hit(friend_, missile_over(MISSILE_KIND_CATAPULT_STONE, 1, 0, friend_, ground + 10), 0), 1);
    EXPECT_EQ(at(friend_).dying, 1);
    EXPECT_EQ(at(friend_).ai_status, AI_DEATH_OTHER);

    // The shooter itself and fires never hit; heights outside the window pass.
    EXPECT_EQ(apply_missile_hit(archer, missile_over(MISSILE_KIND_ARROW, 2, archer, archer, ground + 10), 0), 0);
    EXPECT_EQ(apply_missile_hit(foe, missile_over(MISSILE_KIND_FIRE, 1, 0, foe, ground + 10), 0), 0);
    EXPECT_EQ(apply_missile_hit(foe, missile_over(MISSILE_KIND_ARROW, 1, archer, foe, ground - 1), 0), 0);
    EXPECT_EQ(apply_missile_hit(foe, missile_over(MISSILE_KIND_ARROW, 1, archer, foe, ground + 43), 0), 0);
    EXPECT_EQ(at(foe).hps, 10000);

    // An arrow wounds a spearman by its arrow damage (3,500) and names the lord.
    const int32_t noise = g_game_facts.battle_activity;
    EXPECT_EQ(apply_missile_hit(foe, missile_over(MISSILE_KIND_ARROW, 1, archer, foe, ground + 42), 0), 1);
    EXPECT_EQ(at(foe).hps, 10000 - 3500);
    EXPECT_EQ(at(foe).last_attacker_player, 1);
    EXPECT_EQ(g_game_facts.battle_activity, noise + 50);
    // A bolt uses the missile damage (15,000 on a spearman): dead.
    EXPECT_EQ(apply_missile_hit(foe, missile_over(MISSILE_KIND_BOLT, 1, archer, foe, ground + 5), 0), 1);
    EXPECT_EQ(at(foe).ai_status, AI_DEATH_FIRST);

    // A heavy stone of more than 20,000 kills a siege tower (240,000 points) at once.
    const int32_t enemy_tower = spawn_at(PERSON_SIEGE_TOWER, 180, 150, 2);
    ticks(1);
    EXPECT_EQ(
        apply_missile_hit(enemy_tower, missile_over(MISSILE_KIND_CATAPULT_STONE, 1, 0, enemy_tower, ground + 10), 0),
        1);
    EXPECT_EQ(at(enemy_tower).hps, 0);
    EXPECT_EQ(at(enemy_tower).ai_status, AI_DEATH_OTHER);
}

// In the military campaign's sixth mission the adviser speaks on the first
// hit of the game, whoever's person it strikes, and once.
TEST_F(Combat, MissionSixSpeaksOnTheFirstHitOfTheGameOnce) {
    const int32_t archer = spawn_at(PERSON_ARCHER, 140, 140, 1);
    const int32_t foe = spawn_at(PERSON_SPEARMAN, 150, 170, 2);
    const int32_t own = spawn_at(PERSON_SPEARMAN, 150, 150, 1);
    ticks(1);
    g_net_session.local_slot = 1;
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    auto hit = [&](int32_t victim, int32_t owner) {
        g_sound_director.last_speech_name[0] = '\0';
        apply_missile_hit(victim, missile_over(MISSILE_KIND_CATAPULT_STONE, owner, 0, victim, 18), 0);
        at(victim).hps = at(victim).max_hps;
        at(victim).dying = 0;
        at(victim).ai_status = 0;
        return std::string(g_sound_director.last_speech_name);
    };
    g_game_facts.mission = 5;
    EXPECT_EQ(hit(foe, 1), "") << "another mission";
    g_game_facts.mission = 6;
    EXPECT_EQ(hit(foe, 1), "ap_milit_07.wav") << "the first hit, on the enemy's person";
    EXPECT_EQ(hit(own, 2), "") << "once only";
    (void)archer;
}

TEST_F(Combat, MangonelShotsAndBallistaBoltsHitEachVictimByItsOwnWeight) {
    struct Case {
        int32_t victim;
        int32_t mangonel, ballista;  // hit points one shot of kind 4 and of kind 20 takes
    };
    const Case cases[] = {
        {PERSON_LORD, 50, 50},
        {PERSON_PORTABLE_SHIELD, 1500, 500},
        {PERSON_BALLISTA, 1000, 2000},
        {PERSON_MANGONEL, 500, 2000},
        {PERSON_CATAPULT, 5000, 2500},
        {PERSON_TREBUCHET, 5000, 4000},
        {PERSON_BATTERING_RAM, 10000, 20000},
        {PERSON_SIEGE_TOWER, 10000, 20000},
        {PERSON_SPEARMAN, 30000, 10000},
        {PERSON_PEASANT, 30000, 10000},
    };
    const int32_t ground = 8;
    for (const Case& k : cases) {
        for (const int32_t kind : {MISSILE_KIND_MANGONEL_SHOT, MISSILE_KIND_BALLISTA_BOLT}) {
            g_chimp_manager.clear_all_chimps();
            const int32_t v = spawn_at(k.victim, 150, 150, 2);
            ticks(1);
            Chimp& c = at(v);
            c.hps = c.max_hps = 50000;
            c.dying = 0;
            const int32_t d = kind == MISSILE_KIND_MANGONEL_SHOT ? k.mangonel : k.ballista;
            EXPECT_EQ(apply_missile_hit(v, missile_over(kind, 1, 0, v, ground + 10), 0), 1) << k.victim;
            if (d > 20000) {
                // More than 20,000 kills at once.
                EXPECT_EQ(c.hps, 0) << k.victim << " kind " << kind;
                EXPECT_EQ(c.ai_status, AI_DEATH_OTHER) << k.victim << " kind " << kind;
            } else {
                EXPECT_EQ(c.hps, 50000 - d) << k.victim << " kind " << kind;
                EXPECT_EQ(c.dying, 0) << k.victim << " kind " << kind;
            }
        }
    }
}

// How far above a person a missile may pass and still strike it, by the
// victim's type: the window the hit test prints, each bound asked.
TEST_F(Combat, EachVictimsHeightWindowAsPrinted) {
    struct Case {
        int32_t victim, variant, window;
    };
    const Case cases[] = {
        {PERSON_CATAPULT, 0, 50},        {PERSON_TREBUCHET, 0, 80},   {PERSON_TREBUCHET, 1, 40},
        {PERSON_MANGONEL, 0, 70},        {PERSON_SIEGE_TOWER, 0, 80}, {PERSON_BATTERING_RAM, 0, 40},
        {PERSON_PORTABLE_SHIELD, 0, 90}, {PERSON_BALLISTA, 0, 42},    {PERSON_SPEARMAN, 0, 42},
        {PERSON_PEASANT, 1, 42},
    };
    const int32_t ground = 8;
    for (const Case& c : cases) {
        for (const int32_t above : {c.window, c.window + 1}) {
            g_chimp_manager.clear_all_chimps();
            const int32_t v = spawn_at(c.victim, 150, 150, 2);
            ticks(1);
            at(v).hps = at(v).max_hps = 50000;
            const int32_t hit =
                apply_missile_hit(v, missile_over(MISSILE_KIND_ARROW, 1, 0, v, ground + above), c.variant);
            EXPECT_EQ(hit, above == c.window ? 1 : 0) << c.victim << " variant " << c.variant << " at " << above;
        }
    }
}

// Far from every enemy a person does not look for one to fight: the gate is
// 150 fine units from the nearest enemy, 270 while it runs.
TEST_F(Combat, TheMeleeScanWaitsForAnEnemyWithinItsGate) {
    struct Case {
        int32_t enemy_distance, speed_bonus;
        bool looks;
    };
    for (const Case c : {Case{150, 0, true}, Case{151, 0, false}, Case{270, 1, true}, Case{271, 1, false}}) {
        g_chimp_manager.clear_all_chimps();
        const int32_t knight = spawn_at(PERSON_KNIGHT, 150, 150, 1);
        const int32_t spear = spawn_at(PERSON_SPEARMAN, 151, 150, 2);
        activate();
        ticks(1);
        for (const int32_t s : {knight, spear}) {
            at(s).melee_target = 0;
            at(s).melee_target_serial = 0;
            at(s).ai_status = 0;
        }
        at(knight).enemyD = static_cast<int16_t>(c.enemy_distance);
        at(knight).speed_bonus = static_cast<int16_t>(c.speed_bonus);
        scan_for_enemy(knight);
        EXPECT_EQ(at(knight).melee_target, c.looks ? spear : 0) << c.enemy_distance << " " << c.speed_bonus;
    }
}

TEST_F(Combat, AShotFromFarBelowLosesTwoThirds) {
    const int32_t foe = spawn_at(PERSON_SWORDSMAN, 152, 150, 2);
    ticks(1);
    const int32_t m = missile_over(MISSILE_KIND_ARROW, 1, 0, foe, 20);
    missile(m).start[2] = 0;
    missile(m).target[2] = 31;
    EXPECT_EQ(apply_missile_hit(foe, m, 0), 1);
    EXPECT_EQ(at(foe).hps, 30000 - 150 / 3);
}

// The statistics page's "Enemy hit" counts: every blow or strike that
// lands on a lord's person from someone who is not that lord, by the struck
// lord; blows within a lord, missiles that pass and hits on the unowned are
// not counted.
TEST_F(Combat, EachLordCountsTheHitsItsPersonsTakeFromOthers) {
    clear_combat_counters();
    // Far apart, so that no fight of the tick adds to the counts.
    const int32_t mace = spawn_at(PERSON_MACEMAN, 150, 150, 1);
    const int32_t spear = spawn_at(PERSON_SPEARMAN, 170, 150, 2);
    const int32_t other_spear = spawn_at(PERSON_SPEARMAN, 190, 150, 2);
    const int32_t wolf = spawn_at(PERSON_WOLF, 150, 170, 0);
    const int32_t peasant = spawn_at(PERSON_PEASANT, 170, 170, 1);
    const int32_t foe = spawn_at(PERSON_SWORDSMAN, 190, 170, 8);
    ticks(1);
    ASSERT_EQ(g_combat_counters.enemy_hits[1], 0);
    const int32_t ground = 8;
    const int32_t* hits = g_combat_counters.enemy_hits;

    apply_melee_hit(mace, spear);
    apply_melee_hit(mace, spear);
    apply_melee_hit(other_spear, spear);  // a blow within lord 2
    apply_melee_hit(wolf, peasant);       // an animal's bite
    apply_melee_hit(peasant, wolf);       // on the unowned: nobody's count
    // A strike from lord 1 on lord 8; an arrow over the head passes; lord
    // 1's own stone on its peasant strikes but is no enemy's.
    EXPECT_EQ(apply_missile_hit(foe, missile_over(MISSILE_KIND_ARROW, 1, mace, foe, ground + 10), 0), 1);
    EXPECT_EQ(apply_missile_hit(foe, missile_over(MISSILE_KIND_ARROW, 1, mace, foe, ground + 43), 0), 0);
    EXPECT_EQ(apply_missile_hit(peasant, missile_over(MISSILE_KIND_CATAPULT_STONE, 1, 0, peasant, ground + 10), 0), 1);

    const int32_t expected[9] = {0, 1, 2, 0, 0, 0, 0, 0, 1};
    for (int32_t k = 0; k < 9; ++k) EXPECT_EQ(hits[k], expected[k]) << "lord " << k;
    clear_combat_counters();
    for (int32_t k = 0; k < 9; ++k) EXPECT_EQ(hits[k], 0);
}

TEST_F(Combat, FlySwarmsStingOnlyThoseTheyHurt) {
    const int32_t peasant = spawn_at(PERSON_PEASANT, 150, 150, 1);
    const int32_t deer = spawn_at(PERSON_DEER, 151, 150, 0);
    ticks(1);
    const int32_t m = missile_over(MISSILE_KIND_FLY_SWARM, 0, 0, peasant, 28);
    EXPECT_EQ(apply_missile_hit(peasant, m, 0), 0);
    EXPECT_EQ(at(peasant).hps, 2500 - 400);
    apply_missile_hit(peasant, m, 1);
    apply_missile_hit(peasant, m, 2);
    EXPECT_EQ(at(peasant).hps, 2500 - 750);
    apply_missile_hit(deer, m, 0);
    EXPECT_EQ(at(deer).hps, 2500);
    for (int32_t i = 0; i < 10; ++i) apply_missile_hit(peasant, m, 0);
    EXPECT_EQ(at(peasant).hps, 0);
    EXPECT_EQ(at(peasant).ai_status, AI_DEATH_FLIES);
}

TEST_F(Combat, FireBurnsPersonsIntoBurningTypes) {
    struct Case {
        int32_t type, variant, becomes, first_state;
    };
    const Case cases[] = {
        {PERSON_PEASANT, 0, PERSON_BURNING_MAN, 0},       {PERSON_SPEARMAN, 0, PERSON_BURNING_MAN, 0},
        {PERSON_COW, 0, PERSON_BURNING_ANIMAL_BIG, 1},    {PERSON_DEER, 0, PERSON_BURNING_ANIMAL_BIG, 1},
        {PERSON_DEER, 2, PERSON_BURNING_ANIMAL_SMALL, 1}, {PERSON_CHICKEN, 0, PERSON_BURNING_ANIMAL_SMALL, 1},
    };
    for (const Case& k : cases) {
        const int32_t c = spawn_at(k.type, 170, 170, 1);
        ticks(1);
        at(c).variant = static_cast<uint8_t>(k.variant);
        at(c).hps = 150;
        EXPECT_EQ(apply_fire_damage(c), 1);
        EXPECT_EQ(at(c).hps, 50);
        EXPECT_EQ(at(c).status, CHIMP_ACTIVE);
        apply_fire_damage(c);
        EXPECT_EQ(at(c).status, CHIMP_TYPE_CHANGE) << k.type;
        EXPECT_EQ(at(c).queued_type, k.becomes) << k.type;
        EXPECT_EQ(at(c).queued_ai_status, k.first_state) << k.type;
        g_chimp_manager.clear_all_chimps();
    }
    // The lord dies of it; the fire watch takes 1 a tick; the dying take nothing.
    const int32_t lord = spawn_at(PERSON_LORD, 170, 170, 1);
    const int32_t watch = spawn_at(PERSON_FIREMAN, 171, 170, 1);
    ticks(1);
    at(lord).hps = 50;
    apply_fire_damage(lord);
    EXPECT_EQ(at(lord).ai_status, AI_DEATH_OTHER);
    EXPECT_EQ(at(lord).status, CHIMP_ACTIVE);
    EXPECT_EQ(apply_fire_damage(lord), 0);
    apply_fire_damage(watch);
    EXPECT_EQ(at(watch).hps, 2499);
}

TEST_F(Combat, EnemyListsCountTroopsAndLeaveOutWhomTheyShould) {
    spawn_at(PERSON_SPEARMAN, 150, 150, 2);                      // a troop
    spawn_at(PERSON_PEASANT, 151, 150, 2);                       // listed, not counted
    spawn_at(PERSON_LORD, 152, 150, 2);                          // an enemy lord counts as a troop
    spawn_at(PERSON_CATAPULT, 153, 150, 2);                      // no crew: not listed
    spawn_at(PERSON_TRADER, 154, 150, 2);                        // never listed
    spawn_at(PERSON_DEER, 155, 150, 0);                          // unowned deer: never
    spawn_at(PERSON_RABBIT, 156, 150, 0);                        // listed without counting
    spawn_at(PERSON_WOLF, 157, 150, 0);                          // counted among the others
    const int32_t own = spawn_at(PERSON_SPEARMAN, 158, 150, 1);  // own side
    const int32_t dying = spawn_at(PERSON_SPEARMAN, 159, 150, 2);
    ticks(1);
    for (int32_t s = 1; s <= 10; ++s)
        if (chimp_is_foot_troop_type(at(s).type) || at(s).type == PERSON_LORD)
            at(s).military = at(s).type != PERSON_LORD;
    at(dying).dying = 1;
    build_enemy_list(1);
    const LordRecord& l = g_lords_state.lords[1];
    EXPECT_EQ(l.enemy_count, 5);  // spearman, peasant, lord, rabbit, wolf
    EXPECT_EQ(l.enemy_troops, 2);
    EXPECT_EQ(l.enemy_total, 3);
    for (int32_t i = 0; i < l.enemy_count; ++i) EXPECT_NE(l.enemy_list[i], own);
    // The spearman and the catapult: an engine is military, crewed or not.
    EXPECT_EQ(count_player_troops(2), 2);

    // The nearest enemy of an owned person in fine units.
    g_lords_state.lords[1].enemy_count = 1;
    EXPECT_EQ(nearest_enemy_and_target(own), 8 * 8);
    // Unowned persons measure against lord 0's list, at most 10,000.
    build_enemy_list(0);
    const int32_t wolf = 8;
    EXPECT_EQ(nearest_enemy_distance(wolf), 8);
    g_net_session.networked = 1;
    EXPECT_EQ(nearest_enemy_distance(wolf), 10000);
    g_net_session.networked = 0;
}

TEST_F(Combat, AStaleMeleeTargetIsDroppedNotFollowed) {
    const int32_t a = spawn_at(PERSON_SPEARMAN, 150, 150, 1);
    const int32_t b = spawn_at(PERSON_SPEARMAN, 151, 150, 2);
    activate();
    ticks(1);
    ASSERT_EQ(at(a).melee_target, b);
    // The slot is reused by somebody else far away.
    g_chimp_manager.delete_chimp(b);
    const int32_t c = spawn_at(PERSON_SPEARMAN, 151, 150, 2);
    ASSERT_EQ(c, b);
    at(c).fights = 0;
    g_chimp_manager.place_chimp_at_tile(c, 200, 200, 8);
    const int32_t hps = at(c).hps;
    ticks(2);
    EXPECT_EQ(at(c).hps, hps);
    EXPECT_EQ(at(a).melee_target, 0);
}

// A searching troop's reach by its group's stance: 40 fine units when
// defensive, 200 when aggressive, an enemy one unit farther is not taken
// (look_4_enemy -8, no target). Within reach a peasant weighs 8 x its score
// + 200, an archer its plain score: a peasant 1 unit away (jitter 0:
// 8 + 200 = 208) beats an archer listed before him at 119 (jitter 450 / 5:
// 119 + 90 = 209); a tie goes to the one listed first.
TEST_F(Combat, ATroopSearchesByItsStanceAndWeighsAPeasantEightfold) {
    const int32_t archer = g_chimp_manager.spawn_chimp(2, 2, 1204 + 119, 1204, 8, PERSON_ARCHER);
    const int32_t peasant = g_chimp_manager.spawn_chimp(2, 2, 1205, 1204, 8, PERSON_PEASANT);
    const int32_t own = g_chimp_manager.spawn_chimp(1, 1, 1204, 1204, 8, PERSON_SPEARMAN);
    ASSERT_EQ(archer + 1, peasant);
    ticks(1);
    at(own).military = 1;
    at(archer).military = 1;
    const int32_t group = create_group(1, 0);
    ASSERT_GT(group, 0);
    add_group_member(own, group);
    ASSERT_EQ(at(own).tribe, group);
    // Distances from where he stands now.
    auto place = [&](int32_t who, int32_t distance) {
        at(who).fine_x = static_cast<decltype(at(who).fine_x)>(at(own).fine_x + distance);
        at(who).fine_y = at(own).fine_y;
    };
    place(peasant, 1);
    place(archer, 119);
    auto search = [&](int32_t stance) {
        g_tribe_table.records[group].stance = static_cast<int16_t>(stance);
        g_chimp_manager.stop_chimp_movement(own);
        at(own).ai_status = AI_DECIDE;
        at(own).sa = 1;
        at(own).look_4_enemy = 0;
        at(own).target_type = 0;
        at(own).hunt_target = 0;
        at(own).hunt_target_serial = 0;
        at(own).pursuit_home[0] = at(own).pursuit_home[1] = 0;  // no home to reckon from
        at(archer).hunted_by = at(peasant).hunted_by = 0;
        // The peasant's jitter entry is 0, the archer's (one slot less) 9.
        at(own).random = 10 - peasant % 10;
        build_enemy_list(1);
        nearest_enemy_and_target(own);
        return static_cast<int32_t>(at(own).hunt_target);
    };
    EXPECT_EQ(search(2), peasant);
    // Scores of 209 each: the archer, listed first, keeps it.
    place(archer, 118);
    EXPECT_EQ(search(2), archer);
    // The reach: the archer alone, the peasant out of the list.
    at(peasant).dying = 1;
    struct Reach {
        int32_t stance, distance, found;
    };
    const Reach reaches[] = {{1, 40, 1}, {1, 41, 0}, {2, 200, 1}, {2, 201, 0}, {0, 1, 0}};
    for (const Reach& r : reaches) {
        place(archer, r.distance);
        EXPECT_EQ(search(r.stance), r.found != 0 ? archer : 0) << r.stance << " " << r.distance;
        if (r.found == 0 && r.stance != 0) {
            EXPECT_EQ(at(own).look_4_enemy, -8) << r.stance << " " << r.distance;
        }
    }
    at(peasant).dying = 0;
}

}  // namespace
}  // namespace vk
