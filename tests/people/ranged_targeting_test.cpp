// Ranged targeting: target choice and its claims, orders, aiming with
// scatter, engines' wall searches and launches, crews, and the spearmen
// against laddermen.
#include "people/combat_fixture.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace vk {
namespace {

using test::CombatWorld;
using test::tile;

// The suite adds nothing to the fixture. Tests where a shooter picks freely follow one order:
// spawn everybody, run a tick, call enemy_lists(), and only then find_ranged_target(). State set
// by hand mostly comes after the tick, so that the tick cannot change it again.
class Ranged : public CombatWorld {};

TEST_F(Ranged, ShootersSpreadTheirFireByClaims) {
    const int32_t a = spawn_at(PERSON_ARCHER, 150, 150, 1);
    const int32_t b = spawn_at(PERSON_ARCHER, 150, 151, 1);
    const int32_t near = spawn_at(PERSON_SPEARMAN, 160, 150, 2);
    const int32_t far = spawn_at(PERSON_SPEARMAN, 162, 151, 2);
    ticks(1);
    enemy_lists();
    // The call does more than report success: it stores the choice in the shooter and books it on
    // the target, raising aim_claims and incoming_missile. The second archer's result below
    // depends on that booking, so the two calls cannot be swapped or repeated freely.
    ASSERT_EQ(find_ranged_target(a), 1);
    EXPECT_EQ(at(a).shot_target, near);
    EXPECT_EQ(at(a).target_serial, at(near).serial);
    EXPECT_EQ(at(near).aim_claims, 1);
    EXPECT_EQ(at(near).incoming_missile, 1);
    EXPECT_GT(at(a).shot_range, 0);
    // A claim costs 50 (x 5 for foot troops): the second archer takes the other.
    ASSERT_EQ(find_ranged_target(b), 1);
    // By the scores worked out in the next test, the near man costs archer b about 5 x 80 + 200 +
    // 250 = 850 once claimed, the far one about 5 x 96 + 200 = 680, and the lower score wins.
    EXPECT_EQ(at(b).shot_target, far);
}

// A candidate that beats the best unthreatened score passes the line test
// and becomes the best as well: a nearer target already aimed at does not
// keep the arrow when a free one follows in the list, however much farther.
TEST_F(Ranged, AFreeTargetTakesTheShotFromANearerOneAlreadyAimedAt) {
    const int32_t a = spawn_at(PERSON_ARCHER, 150, 150, 1);
    // Distances are in fine units, 8 to a tile, so 10 tiles make 80. The spawn order matters,
    // because the case needs the free man to come after this one in the list.
    const int32_t aimed = spawn_at(PERSON_SPEARMAN, 160, 150, 2);  // 80 away: 5 x 80 + 200 = 600
    const int32_t free = spawn_at(PERSON_SPEARMAN, 175, 150, 2);   // 200 away: 1,200, not below 1.5 x 600
    ticks(1);
    enemy_lists();
    // Only the missile mark is set, not a claim, so the nearer man's score stays at 600 without
    // the claim cost. He loses the arrow through the mark alone.
    at(aimed).incoming_missile = 1;
    ASSERT_EQ(find_ranged_target(a), 1);
    EXPECT_EQ(at(a).shot_target, free);
    EXPECT_EQ(at(free).aim_claims, 1);
    // Being considered and passed over must leave no claim behind; only the man finally chosen
    // gets one.
    EXPECT_EQ(at(aimed).aim_claims, 0);
}

// The ballista's engines are the engineer and types 39-41 and 58-61: a siege
// tent scores as everybody else, 2 x (5 x distance + 200).
TEST_F(Ranged, TheBallistaScoresASiegeTentAsAnyoneElse) {
    const int32_t b = spawn_at(PERSON_BALLISTA, 150, 150, 1);
    const int32_t tent = spawn_at(PERSON_SIEGE_TENT, 160, 150, 2);       // 80 away: 2 x (400 + 200) = 1,200
    const int32_t crossbow = spawn_at(PERSON_CROSSBOWMAN, 162, 150, 2);  // 96 away: 5 x 96 + 200 = 680
    ticks(1);
    enemy_lists();
    // Two is the ballista's full crew, as the crew table further down has it.
    at(b).crew = 2;
    ASSERT_EQ(find_ranged_target(b), 1);
    // A ballista's shot is recorded as a place and not as a slot, so the test can tell the two
    // candidates apart only by aim_x. That is why they stand in different columns.
    EXPECT_EQ(at(b).shot_target, SHOT_AT_PERSON_PLACE);
    EXPECT_EQ(at(b).aim_x, at(crossbow).fine_x);
    EXPECT_NE(at(b).aim_x, at(tent).fine_x);
}

TEST_F(Ranged, ATargetOutOfRangeOrBehindAWallIsNotChosen) {
    const int32_t a = spawn_at(PERSON_ARCHER, 150, 150, 1);
    spawn_at(PERSON_SPEARMAN, 190, 150, 2);  // 320 away: beyond 300
    ticks(1);
    enemy_lists();
    EXPECT_EQ(find_ranged_target(a), 0);
    // Higher ground reaches further: half the height difference is added.
    test::set_height(150, 150, 48);
    // Raising the tile does not lift the man on it, so he is placed again at 48. With the target's
    // ground at 8, half the difference is (48 - 8) / 2 = 20, and 300 + 20 = 320 is exactly the
    // distance: the limit itself still counts as in range.
    g_chimp_manager.place_chimp_at_tile(a, 150, 150, 48);
    EXPECT_EQ(find_ranged_target(a), 1);
    // A high block in between hides a near target.
    g_chimp_manager.clear_all_chimps();
    // Clearing the people leaves the map as it was, so the hill from the case before has to be
    // levelled by hand.
    test::set_height(150, 150, 8);
    const int32_t s = spawn_at(PERSON_ARCHER, 150, 150, 1);
    spawn_at(PERSON_SPEARMAN, 160, 150, 2);
    // The block stands halfway along the line of fire and reaches two tiles to each side of row
    // 150, so the line cannot slip past its end.
    for (int32_t y = 148; y <= 152; ++y) test::set_height(155, y, 90);
    ticks(1);
    enemy_lists();
    EXPECT_EQ(find_ranged_target(s), 0);
}

TEST_F(Ranged, OrdersAimAtTilesBuildingsAndWalls) {
    const int32_t a = spawn_at(PERSON_ARCHER, 150, 150, 1);
    ticks(1);
    Chimp& c = at(a);
    // An order is plain data in the shooter: a target type and the fields that go with it. No
    // enemy_lists() call is needed, because an ordered shot does not search for a target.
    c.target_type = TARGET_TILE;
    c.target_x = 160;
    c.target_y = 152;
    EXPECT_EQ(find_ranged_target(a), 1);
    EXPECT_EQ(c.shot_target, SHOT_AT_AIM_POINT);
    // Orders are given in tiles and aim points in fine units, hence the factor of 8.
    EXPECT_EQ(c.aim_x, 160 * 8);
    EXPECT_EQ(c.aim_y, 152 * 8);
    EXPECT_EQ(c.aim_z, 8);
    EXPECT_EQ(c.aim_elevation, -1);
    // A wall order: at half the wall's height above its base, while it stands.
    test::flag(158, 150, TILE_WALL);
    g_world_map.height[tile(158, 150)] = 48;
    c.target_type = TARGET_WALL_TILE;
    c.target_x = 158;
    c.target_y = 150;
    EXPECT_EQ(find_ranged_target(a), 1);
    // The top is at 48 and the base at 8, so half the wall is (48 - 8) / 2 = 20, added to the
    // base.
    EXPECT_EQ(c.aim_z, 8 + 20);
    // Only the flag is cleared and the height stays at 48, so the flag alone decides whether the
    // wall still stands. The failed search also rewrites the order to cancelled, which is why the
    // next case must set target_type again.
    g_world_map.tile_flags[tile(158, 150)] &= ~TILE_WALL;
    EXPECT_EQ(find_ranged_target(a), 0);
    EXPECT_EQ(c.target_type, TARGET_CANCELLED);
    // A building order that lost its serial is cancelled.
    c.target_type = TARGET_BUILDING;
    // This test places no building, so slot 5 cannot match serial 99.
    c.target_building = 5;
    c.order_serial = 99;
    EXPECT_EQ(find_ranged_target(a), 0);
    EXPECT_EQ(c.target_type, TARGET_CANCELLED);
}

TEST_F(Ranged, AnOrderedTargetThatDiedSendsThePursuerHome) {
    const int32_t a = spawn_at(PERSON_ARCHER, 150, 150, 1);
    const int32_t t = spawn_at(PERSON_SPEARMAN, 160, 150, 2);
    ticks(1);
    Chimp& c = at(a);
    c.military = 1;
    c.target_type = TARGET_PERSON;
    c.order_target = static_cast<int16_t>(t);
    // The order keeps the serial beside the slot number, as a slot alone does not say whether the
    // same person still holds it.
    c.order_serial = at(t).serial;
    EXPECT_EQ(find_ranged_target(a), 1);
    EXPECT_EQ(c.shot_target, t);
    // Slot and serial still match here; the dying mark alone has to end the order.
    at(t).dying = 1;
    c.pursuit_home[0] = 140;
    c.pursuit_home[1] = 150;
    // The result 1 does not mean a target was found this time. The order is cancelled and the man
    // is set walking to pursuit_home, which is given in tiles like dest_x and dest_y.
    EXPECT_EQ(find_ranged_target(a), 1);
    EXPECT_EQ(c.target_type, TARGET_CANCELLED);
    EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER);
    EXPECT_EQ(c.dest_x, 140);
    EXPECT_EQ(c.dest_y, 150);
}

TEST_F(Ranged, AnArcherAboveShootsTrueOneBelowScatters) {
    const int32_t high = g_chimp_manager.spawn_chimp(1, 1, 150 * 8, 150 * 8, 100, PERSON_ARCHER);
    const int32_t low = spawn_at(PERSON_ARCHER, 150, 160, 1);
    test::set_height(150, 150, 100);
    test::set_height(160, 160, 108);
    const int32_t t_low = spawn_at(PERSON_PEASANT, 160, 150, 2);
    const int32_t t_high = spawn_at(PERSON_PEASANT, 160, 160, 2);
    ticks(1);
    // Both are put on their raised tiles after the tick, so that the heights compared are exactly
    // 100 against 8 and 8 against 108.
    g_chimp_manager.place_chimp_at_tile(high, 150, 150, 100);
    g_chimp_manager.place_chimp_at_tile(t_high, 160, 160, 108);
    for (int32_t i = 0; i < 50; ++i) {
        const int32_t cursor = g_random_table.cursor_a;
        aim_shot_at_chimp(high, t_low, 0);
        EXPECT_EQ(at(high).aim_x, 160 * 8);
        EXPECT_EQ(at(high).aim_y, 150 * 8);
        EXPECT_EQ(at(high).aim_z, 8);
        // One random value is drawn even when the shot does not scatter, and the cursor wraps at
        // the table's end. Drawing more or fewer would shift every later use of the shared
        // sequence.
        EXPECT_EQ(g_random_table.cursor_a, (cursor + 1) % RANDOM_TABLE_SIZE);
    }
    // 100 below: e = 100 + 50 = 150, a spread on one draw in two.
    int32_t spread = 0;
    for (int32_t i = 0; i < 600; ++i) {
        aim_shot_at_chimp(low, t_high, 0);
        // Read after the call, so that it is the value the aiming has just drawn; the test then
        // repeats the scatter decision from it.
        const int32_t v = g_random_table.value_a;
        const bool moved = at(low).aim_x != 160 * 8 || at(low).aim_y != 160 * 8 || at(low).aim_z != 108;
        const bool scattered = v % 300 < 150;
        if (!scattered) {
            EXPECT_FALSE(moved) << v;
        }
        // Draws whose low three bits are 0 or 1 are left out, since the test makes no claim about
        // movement for them.
        if (scattered && (v & 7) >= 2) {
            EXPECT_TRUE(moved) << v;  // the height always moves by 20 or more
        }
        spread += scattered;
    }
    // One draw in two gives about 300 out of 600; the bounds are wide so that the table's
    // unevenness does not matter.
    EXPECT_GT(spread, 200);
    EXPECT_LT(spread, 400);
}

// The height spread as the aiming rules give it, by shooter and rise.
TEST(RangedSpread, TheHeightSpreadByShooterAndRise) {
    struct Case {
        // Here shooter and aim are heights, not slots.
        int32_t type, shooter, aim, spread;
    };
    // When level or rising, an engine adds its own amount after the rise is scaled: 40 for
    // catapult and ballista, 60 for the trebuchet, 70 for the mangonel. A catapult rising 100 gets
    // 150 + 40 = 190; a mangonel rising 160 gets 240 + 70 = 310, cut to 280. Halves are dropped: a
    // rise of 187 gives 280.5, so 280, before the limit matters.
    const Case cases[] = {
        // From above: the engines' fixed spreads, none for a bowman.
        {PERSON_CATAPULT, 50, 49, 20},
        {PERSON_BALLISTA, 50, 0, 20},
        {PERSON_TREBUCHET, 50, 0, 50},
        {PERSON_MANGONEL, 50, 0, 60},
        {PERSON_ARCHER, 50, 0, 0},
        // Level or rising: the rise, half again above 75.
        {PERSON_ARCHER, 50, 50, 0},
        {PERSON_ARCHER, 0, 75, 75},
        {PERSON_ARCHER, 0, 76, 114},
        {PERSON_CROSSBOWMAN, 10, 110, 150},
        {PERSON_CATAPULT, 0, 0, 40},
        {PERSON_BALLISTA, 0, 10, 50},
        {PERSON_TREBUCHET, 0, 10, 70},
        {PERSON_MANGONEL, 0, 10, 80},
        {PERSON_CATAPULT, 0, 100, 190},
        // At most 280.
        {PERSON_ARCHER, 0, 186, 279},
        {PERSON_ARCHER, 0, 187, 280},
        {PERSON_ARCHER, 0, 250, 280},
        {PERSON_MANGONEL, 0, 160, 280},
    };
    for (const Case& k : cases)
        EXPECT_EQ(height_spread(k.type, k.shooter, k.aim), k.spread)
            << k.type << " from " << k.shooter << " to " << k.aim;
}

TEST_F(Ranged, AWalkingTargetIsLedAlongItsFacing) {
    // The archer stands well above his target so that nothing scatters, and the lead can be
    // checked to the unit.
    const int32_t a = g_chimp_manager.spawn_chimp(1, 1, 150 * 8, 150 * 8, 100, PERSON_ARCHER);
    const int32_t t = spawn_at(PERSON_PEASANT, 160, 150, 2);
    test::set_height(150, 150, 100);
    ticks(1);
    g_chimp_manager.place_chimp_at_tile(a, 150, 150, 100);
    at(t).walk_state = WALK_PATH;
    at(t).facing = 3;  // south-east
    at(t).step_delay = 2;
    aim_shot_at_chimp(a, t, 120);  // lead 120 x 133 / 100 / 32 = 4
    // Each division drops its remainder: 15,960 / 100 is 159, and 159 / 32 is 4. A diagonal facing
    // applies the whole lead to both axes.
    EXPECT_EQ(at(a).aim_x, 160 * 8 + 4);
    EXPECT_EQ(at(a).aim_y, 150 * 8 + 4);
}

TEST_F(Ranged, EnginesScatterTowardThemselvesAndNeverBehind) {
    const int32_t treb = spawn_at(PERSON_TREBUCHET, 150, 150, 1);
    ticks(1);
    at(treb).facing = 2;  // east
    for (int32_t i = 0; i < 200; ++i) {
        // The result is written into the engine's aim fields, not returned. The 48 units allowed
        // below are six tiles each way, and the height stays between the ground at 8 and 250.
        scatter_aim_point(treb, 200 * 8, 150 * 8, 20);
        const Chimp& c = at(treb);
        EXPECT_GE(c.aim_z, 8);
        EXPECT_LE(c.aim_z, 250);
        EXPECT_GE(c.aim_x, 200 * 8 - 48);
        EXPECT_LE(c.aim_x, 200 * 8 + 48);
        EXPECT_GE(c.aim_y, 150 * 8 - 48);
        EXPECT_LE(c.aim_y, 150 * 8 + 47);
    }
    // A short shot never falls behind the engine.
    for (int32_t i = 0; i < 200; ++i) {
        // The target is only 16 units ahead, so a scatter of up to 48 back could land 32 units
        // behind the engine. The point has to stop at the engine's own column, which is the limit
        // because it faces east.
        scatter_aim_point(treb, 152 * 8, 150 * 8, 20);
        EXPECT_GE(at(treb).aim_x, 150 * 8) << i;
    }
    const int32_t ballista = spawn_at(PERSON_BALLISTA, 140, 140, 1);
    // A ballista is not scattered here: the given point comes through unchanged on all three axes.
    scatter_aim_point(ballista, 1000, 1100, 40);
    EXPECT_EQ(at(ballista).aim_x, 1000);
    EXPECT_EQ(at(ballista).aim_y, 1100);
    EXPECT_EQ(at(ballista).aim_z, 40);
}

TEST_F(Ranged, ACatapultThatFindsNoWallGivesUpAfterSixteenSearches) {
    const int32_t cat = spawn_at(PERSON_CATAPULT, 150, 150, 1);
    ticks(1);
    Chimp& c = at(cat);
    c.ammunition = 0;
    // An empty engine is turned away before the search is counted, so running out of stones does
    // not bring it nearer to giving up.
    EXPECT_EQ(aim_engine_at_target(cat), 0);  // no stones
    EXPECT_EQ(c.search_turn, 0);
    c.ammunition = 5;
    // There is no wall to find, so each call raises search_turn by one and leaves -50 as the mark
    // for no tile. Calls 1 to 15 only count; the sixteenth, after the loop, changes the state.
    for (int32_t i = 1; i < 16; ++i) {
        EXPECT_EQ(aim_engine_at_target(cat), 0);
        EXPECT_EQ(c.search_turn, i);
        EXPECT_EQ(c.engine_target_tile, -50);
        EXPECT_NE(c.ai_status, 9);
    }
    EXPECT_EQ(aim_engine_at_target(cat), 0);
    EXPECT_EQ(c.ai_status, 9);
    EXPECT_EQ(c.phase, 1);
    // A remembered wall is aimed at while it stands more than 30 high.
    const int32_t w = tile(160, 150);
    g_world_map.tile_flags[w] |= TILE_WALL;
    g_world_map.height[w] = 48;
    // The remembered tile is put in by hand after the engine has given up, which shows that aiming
    // at a known wall does not depend on ai_status or the search count.
    c.engine_target_tile = w;
    EXPECT_EQ(aim_engine_at_target(cat), 1);
}

TEST_F(Ranged, LaunchesStartAtTheEngineAndTakeTheCow) {
    const int32_t cat = spawn_at(PERSON_CATAPULT, 150, 150, 1);
    const int32_t treb = spawn_at(PERSON_TREBUCHET, 140, 150, 1);
    const int32_t archer = spawn_at(PERSON_ARCHER, 130, 150, 1);
    ticks(1);
    at(cat).facing = 2;
    // The return value is the missile's slot. The start is the engine's own position plus an
    // offset by facing, here 7 to the east, and 56 above its height.
    const int32_t stone = launch_missile(cat, MISSILE_KIND_CATAPULT_STONE, 170 * 8, 150 * 8, 8);
    EXPECT_EQ(missile(stone).kind, MISSILE_KIND_CATAPULT_STONE);
    EXPECT_EQ(missile(stone).start[0], at(cat).fine_x + 7);
    EXPECT_EQ(missile(stone).start[2], 8 + 56);
    EXPECT_EQ(missile(stone).owner, 1);
    at(cat).cow_loaded = 1;
    EXPECT_EQ(missile(launch_missile(cat, MISSILE_KIND_CATAPULT_STONE, 170 * 8, 150 * 8, 8)).kind,
              MISSILE_KIND_FLUNG_COW);
    at(treb).cow_loaded = 1;
    // The cow replaces the kind but not the launch point: it still leaves from the trebuchet's
    // 130.
    const int32_t cow = launch_missile(treb, MISSILE_KIND_TREBUCHET_STONE, 170 * 8, 150 * 8, 8);
    EXPECT_EQ(missile(cow).kind, MISSILE_KIND_FLUNG_COW);
    EXPECT_EQ(missile(cow).start[2], 8 + 130);
    // The arrow copies its target's slot from the shooter's shot_target, so that must be set
    // before the launch. The catapult belongs to the same lord, and the launch does not mind.
    at(archer).shot_target = static_cast<int16_t>(cat);
    const int32_t arrow = launch_missile(archer, MISSILE_KIND_ARROW, 140 * 8, 150 * 8, 8);
    EXPECT_EQ(missile(arrow).target_chimp, cat);
    EXPECT_EQ(missile(arrow).start[2], 8 + 30);
    EXPECT_EQ(missile(arrow).shooter, archer);
}

// Where each kind of shot starts, by the shooter's facing (N, NE, ... NW) and
// height, and the kind it leaves as, as the launch table prints it.
TEST_F(Ranged, LaunchOffsetsByKindAndFacingAsPrinted) {
    struct Row {
        int32_t shooter, kind;
        const char* offsets;  // dx, dy for N, NE, E, SE, S, SW, W, NW; empty: none
        int32_t height, launched;
    };
    const Row rows[] = {
        {PERSON_TREBUCHET, MISSILE_KIND_TREBUCHET_STONE, "", 130, MISSILE_KIND_TREBUCHET_STONE},
        {PERSON_CATAPULT, MISSILE_KIND_CATAPULT_STONE, "(0,-7) (4,-4) (7,0) (4,4) (0,7) (-4,4) (-7,0) (-4,-4)", 56,
         MISSILE_KIND_CATAPULT_STONE},
        {PERSON_MANGONEL, MISSILE_KIND_MANGONEL_SHOT, "(0,-2) (0,0) (0,0) (-1,1) (0,0) (-2,2) (0,0) (1,-1)", 64,
         MISSILE_KIND_MANGONEL_SHOT},
        {PERSON_BALLISTA, MISSILE_KIND_BALLISTA_BOLT, "", 25, MISSILE_KIND_BALLISTA_BOLT},
        {PERSON_ENGINEER, MISSILE_KIND_BOILING_OIL, "(-10,0) (10,-4) (10,0) (10,4) (0,4) (-10,4) (-10,0) (-10,-4)", 12,
         MISSILE_KIND_BOILING_OIL},
        {PERSON_ARCHER, MISSILE_KIND_ARROW, "", 30, MISSILE_KIND_ARROW},
        {PERSON_CROSSBOWMAN, MISSILE_KIND_BOLT, "", 30, MISSILE_KIND_BOLT},
    };
    // Offsets are signed: read them as written.
    auto offsets_of = [](const char* text) {
        std::vector<int32_t> v;
        for (const char* p = text; *p != '\0';) {
            if (*p == '-' || (*p >= '0' && *p <= '9')) {
                char* end = nullptr;
                // strtol reads the sign with the digits and moves end past them, so "(0,-7)" gives
                // 0 and -7. The loop relies on each minus sign being followed by a digit;
                // otherwise end would not advance and the loop would not finish.
                v.push_back(static_cast<int32_t>(std::strtol(p, &end, 10)));
                p = end;
            } else {
                ++p;
            }
        }
        return v;
    };
    for (const Row& r : rows) {
        const std::vector<int32_t> o = offsets_of(r.offsets);
        // Eight facings with two numbers each, or none at all, which stands for no offset in any
        // direction.
        ASSERT_TRUE(o.empty() || o.size() == 16u);
        for (int32_t facing = 0; facing < 8; ++facing) {
            // People and missiles are both cleared for every facing, so no case sees what an
            // earlier one left behind.
            g_chimp_manager.clear_all_chimps();
            g_missile_table.missile_table_reset();
            const int32_t s = spawn_at(r.shooter, 150, 150, 1);
            ticks(1);
            // Facing is set after the tick, just before the launch that reads it.
            at(s).facing = static_cast<int16_t>(facing);
            const int32_t m = launch_missile(s, r.kind, 170 * 8, 150 * 8, 8);
            ASSERT_GT(m, 0) << r.kind;
            // Each facing owns a pair: facing 2, east, reads entries 4 and 5, which for the
            // catapult are 7 and 0.
            const int32_t dx = o.empty() ? 0 : o[static_cast<size_t>(2 * facing)];
            const int32_t dy = o.empty() ? 0 : o[static_cast<size_t>(2 * facing + 1)];
            EXPECT_EQ(missile(m).start[0], at(s).fine_x + dx) << r.kind << " facing " << facing;
            EXPECT_EQ(missile(m).start[1], at(s).fine_y + dy) << r.kind << " facing " << facing;
            EXPECT_EQ(missile(m).start[2], at(s).z + at(s).jump + r.height) << r.kind;
            EXPECT_EQ(missile(m).kind, r.launched) << r.kind;
        }
    }
}

// The crew each engine wants before it works, every type asked.
TEST_F(Ranged, EachEnginesCrewAsPrinted) {
    const std::pair<int32_t, int32_t> crews[] = {
        {PERSON_TREBUCHET, 3},   {PERSON_CATAPULT, 2},      {PERSON_MANGONEL, 2},        {PERSON_BALLISTA, 2},
        {PERSON_SIEGE_TOWER, 4}, {PERSON_BATTERING_RAM, 4}, {PERSON_PORTABLE_SHIELD, 1},
    };
    // Types missing from the table must ask for nobody, so wanted starts at 0 and is raised only
    // by a match. The siege tent is skipped because its need varies with its random value.
    for (int32_t type = 1; type < 70; ++type) {
        if (type == PERSON_SIEGE_TENT) continue;
        g_chimp_manager.clear_all_chimps();
        const int32_t e = spawn_at(type, 150, 150, 1);
        ASSERT_GT(e, 0) << type;
        at(e).crew = 0;
        int32_t wanted = 0;
        for (const auto& [t, n] : crews)
            if (t == type) wanted = n;
        EXPECT_EQ(engine_crew_missing(e), wanted) << type;
    }
    // The siege tent wants 3 when bit 1 of its random value is set, else 2;
    // the crew inside counts against it.
    const int32_t tent_cases[][3] = {{0, 0, 2}, {1, 0, 2}, {2, 0, 3}, {3, 0, 3}, {6, 1, 2}, {4, 2, 0}};
    // For example, 6 has bit 1 set, so the tent wants 3, and with one man inside 2 are missing; 4
    // has it clear, so it wants 2, and two men leave none missing.
    for (const auto& [random, crew, missing] : tent_cases) {
        g_chimp_manager.clear_all_chimps();
        const int32_t tent = spawn_at(PERSON_SIEGE_TENT, 150, 150, 1);
        ASSERT_GT(tent, 0);
        at(tent).random = random;
        at(tent).crew = static_cast<decltype(at(tent).crew)>(crew);
        EXPECT_EQ(engine_crew_missing(tent), missing) << "random " << random << " crew " << crew;
    }
}

TEST_F(Ranged, CrewsAndFiring) {
    struct Case {
        int32_t type, crew, missing;
    };
    const Case cases[] = {{PERSON_TREBUCHET, 1, 2},   {PERSON_CATAPULT, 0, 2},        {PERSON_MANGONEL, 2, 0},
                          {PERSON_SIEGE_TOWER, 1, 3}, {PERSON_PORTABLE_SHIELD, 0, 1}, {PERSON_ARCHER, 0, 0}};
    for (const Case& k : cases) {
        const int32_t e = spawn_at(k.type, 150, 150, 1);
        at(e).crew = static_cast<int16_t>(k.crew);
        EXPECT_EQ(engine_crew_missing(e), k.missing) << k.type;
        g_chimp_manager.clear_all_chimps();
    }
    const int32_t tent = spawn_at(PERSON_SIEGE_TENT, 150, 150, 1);
    at(tent).random = 2;
    EXPECT_EQ(engine_crew_missing(tent), 3);
    at(tent).random = 5;
    EXPECT_EQ(engine_crew_missing(tent), 2);

    const int32_t cat = spawn_at(PERSON_MANGONEL, 160, 160, 1);
    at(cat).aim_x = 170 * 8;
    at(cat).aim_y = 160 * 8;
    // An aim point alone is not enough: while the owner's lord has no enemy troops counted, the
    // mangonel holds its fire.
    EXPECT_EQ(engine_can_fire(cat), 0);
    g_lords_state.lords[1].enemy_troops = 1;
    EXPECT_EQ(engine_can_fire(cat), 1);
    // The lords' state is global, so the count is put back.
    g_lords_state.lords[1].enemy_troops = 0;
}

TEST_F(Ranged, SpearmenPushEnemyLaddermenOff) {
    test::flag(150, 150, TILE_WALL);
    const int32_t spear = spawn_at(PERSON_SPEARMAN, 150, 150, 1);
    const int32_t ladder = spawn_at(PERSON_LADDERMAN, 151, 150, 2);
    const int32_t friend_ = spawn_at(PERSON_LADDERMAN, 149, 150, 1);
    ticks(1);
    // Both laddermen get the same state, so that only their lord sets them apart.
    at(ladder).ai_status = 3;
    at(friend_).ai_status = 3;
    // With 1 as the second argument the call only looks: it returns the direction, numbered like
    // facings, and harms nobody. With 0 it pushes, and the man starts his fall.
    EXPECT_EQ(push_off_ladderman(spear, 1), 2);  // east
    EXPECT_EQ(at(ladder).dying, 0);
    EXPECT_EQ(push_off_ladderman(spear, 0), 1);
    EXPECT_EQ(at(ladder).dying, 1);
    EXPECT_EQ(at(ladder).ai_status, AI_DEATH_FALL);
    // Not found is -1 because 0 is a real direction, north.
    EXPECT_EQ(push_off_ladderman(spear, 1), -1);  // his own lord's is left alone
}

}  // namespace
}  // namespace vk
