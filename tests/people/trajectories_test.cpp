// Flights: launch solutions, pitch rows, the line-of-flight test with its
// grace, the screen offset inside a tile, circling gulls, and whole missile
// tables that come out the same from the same start.
#include "people/combat_fixture.h"
#include "world/tile_faces.h"

#include <cmath>
#include <vector>

namespace vk {
namespace {

using test::CombatWorld;
using test::tile;

int32_t fine(int32_t t) { return t * 8 + 4; }

class Flight : public CombatWorld {};

TEST(FlightArithmetic, PitchRowsAndLaunchSolutions) {
    struct Row {
        int32_t pitch, row;
    };
    const Row rows[] = {{-90, 0}, {-50, 1}, {-36, 1}, {-35, 2}, {-6, 3}, {0, 4},
                        {5, 5},   {49, 7},  {50, 8},  {89, 8},  {90, 4}};
    for (const Row& r : rows) EXPECT_EQ(pitch_row_of(r.pitch), r.row) << r.pitch;

    // v 125, 200 steps, level: tan = 1.99055 -/+ 1.72113, the lower 15.08 degrees.
    EXPECT_EQ(angle_for_speed(1, 125, 200, 0), 15);
    // Out of reach (or no distance at all): 45.
    EXPECT_EQ(angle_for_speed(1, 10, 2000, 0), 45);
    EXPECT_EQ(angle_for_speed(1, 125, 0, 0), 45);
    // 30 degrees, 100 steps, level: sqrt(9.812 x 200^2 / 0.75 / 115.47) = 67.3.
    EXPECT_EQ(speed_for_angle(3, 30, 100, 0), 67);
    // A target far above a low angle: no solution.
    EXPECT_EQ(speed_for_angle(2, 3, 100, 400), 0);
    EXPECT_EQ(trunc_to_int(std::nanf("")), 0);
    EXPECT_EQ(trunc_to_int(-2.9f), -2);
}

TEST_F(Flight, CatapultStonesTryALowAngleThenFifteenDegrees) {
    MissileTable& t = g_missile_table;
    // Level: the table's 10 degrees.
    const int32_t level =
        t.spawn_missile(0, 1, 0, fine(150), fine(150), 40, fine(170), fine(150), 40, MISSILE_KIND_CATAPULT_STONE, 0);
    EXPECT_EQ(t.slots[level].angle, 10);
    EXPECT_GT(t.slots[level].speed, 0);
    // Lower: 3 degrees.
    const int32_t lower =
        t.spawn_missile(0, 1, 0, fine(150), fine(150), 60, fine(170), fine(150), 8, MISSILE_KIND_CATAPULT_STONE, 0);
    EXPECT_EQ(t.slots[lower].angle, 3);
    // Far above: 10 degrees cannot reach (N tan 10 = 27.9 below 122 / 4), 15 is tried.
    const int32_t upper =
        t.spawn_missile(0, 1, 0, fine(150), fine(150), 8, fine(160), fine(150), 130, MISSILE_KIND_CATAPULT_STONE, 0);
    EXPECT_EQ(t.slots[upper].angle, 15);
}

TEST_F(Flight, TheLineOfFlightLooksAtEverySecondStepAfterItsGrace) {
    MissileTable& t = g_missile_table;
    // One step away: 0 from both directions; the same point: 100,000.
    EXPECT_EQ(line_of_flight_clear(1200, 1200, 20, 1201, 1200, 20), 0);
    EXPECT_EQ(t.walk_flight_line(1200, 1200, 20, 1200, 1200, 20, 0), 100000);
    // Open ground: clear over the whole length (the index of the arrival step).
    EXPECT_EQ(line_of_flight_clear(fine(150), fine(150), 38, fine(160), fine(150), 34), 79);
    // A house-high block in between stops a low shot both ways.
    test::set_height(155, 150, 60);
    EXPECT_EQ(line_of_flight_clear(fine(150), fine(150), 38, fine(160), fine(150), 34), 0);
    // From high above, the first grace steps pass the walls beside the shooter.
    test::set_height(150, 150, 100);
    test::set_height(151, 150, 110);
    test::set_height(155, 150, 8);
    EXPECT_EQ(t.walk_flight_line(fine(150), fine(150), 130, fine(170), fine(152), 8, 0), 159);
    EXPECT_EQ(t.grace_result, 100);
    // The grace shrinks to 28 when the tiles before the target stand higher.
    test::set_height(169, 152, 40);
    t.walk_flight_line(fine(150), fine(150), 130, fine(170), fine(152), 8, 1);
    EXPECT_EQ(t.grace_result, 28);
    // Along one axis it is never above 28.
    t.walk_flight_line(fine(150), fine(150), 130, fine(170), fine(150), 8, 1);
    EXPECT_EQ(t.grace_result, 28);
}

TEST_F(Flight, TheScreenOffsetTurnsWithTheView) {
    MissileTable& t = g_missile_table;
    const int32_t s = t.spawn_missile(0, 0, 0, 1202, 1205, 8, 1202, 1205, 8, MISSILE_KIND_SMOKE, 0);  // fx 2, fy 5
    struct Case {
        int32_t rotation, dx, dy;
    };
    // Entry 8r + c = (14 + 2(c - r), c + r).
    const Case cases[] = {
        {0, 14 + 2 * (2 - 5), 7}, {2, 14 + 2 * (5 - 5), 10}, {4, 14 + 2 * (5 - 2), 7}, {6, 14 + 2 * (2 - 2), 4}};
    for (const Case& c : cases) {
        g_world_map.rotation = c.rotation;
        t.subtile_screen_offset(s);
        EXPECT_EQ(t.slots[s].screen_dx, c.dx) << c.rotation;
        EXPECT_EQ(t.slots[s].screen_dy, c.dy) << c.rotation;
        EXPECT_EQ(t.slots[s].pos[0], 1202);
    }
    g_world_map.rotation = 0;
}

// The line-of-flight walk as its rules tell it: a Bresenham line stepped one
// fine unit at a time along its major axis, the point looked at after every
// second step once the grace is used up.
int32_t walk_one_step_at_a_time(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1) {
    const WorldMap& m = g_world_map;
    auto tile_under = [](int32_t x, int32_t y) { return x >= 0 && y >= 0 ? tile_at(x / 8, y / 8) : -1; };
    const int32_t start = tile_under(x0, y0);
    int32_t own = -1;
    if (start >= 0) {
        if ((m.tile_flags[start] & TILE_FOOTPRINT_SOLID) != 0) z0 += 10;
        if (m.building_id[start] != 0) own = m.building_id[start];
    }
    const int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int32_t sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
    const bool x_major = dx >= dy;
    const int32_t major = std::max(dx, dy), minor = std::min(dx, dy);
    int32_t g = z1 + 54 < z0 ? 100 : 0;
    if (dx != 0 && dy != 0 && g == 100 && z1 < z0) {
        for (int32_t k = 1; k <= std::min(major / 8 - 2, 3); ++k) {
            const int32_t t = x_major ? tile_at(x1 / 8 - k * sx, y1 / 8) : tile_at(x1 / 8, y1 / 8 - k * sy);
            if (t >= 0 && standing_height(m, t) > z1) {
                g = 28;
                break;
            }
        }
    } else if (dx == 0 || dy == 0) {
        g = std::min(g, 28);
    }
    if (dx == 0 && dy == 0) return 100000;
    int32_t x = x0, y = y0, error = 2 * minor - major, skip = g / 2;
    bool left = false;
    for (int32_t i = 0; i < 1000; ++i) {
        int32_t& a = x_major ? x : y;
        int32_t& b = x_major ? y : x;
        a += x_major ? sx : sy;
        if (minor != 0) {
            if (error > 0) {
                b += x_major ? sy : sx;
                error += 2 * minor - 2 * major;
            } else {
                error += 2 * minor;
            }
        }
        if (x == x1 && y == y1) return i;
        if (i % 2 == 0) continue;
        const int32_t w = tile_under(x, y);
        const uint32_t f = w >= 0 ? m.tile_flags[w] : 0;
        if (w >= 0 && (f & 0x400300) == 0) left = true;
        if (skip > 0) {
            --skip;
            continue;
        }
        if (w < 0) continue;
        const bool mine = own != -1 && m.building_id[w] == own;
        if ((f & 0x80) == 0 && (mine || (!left && (f & 0x400200) != 0))) continue;
        const int32_t height = z0 + std::abs((x_major ? x : y) - (x_major ? x0 : y0)) * (z1 - z0) / major;
        if (height < standing_height(m, w)) return 0;
    }
    return 1000;
}

TEST_F(Flight, TheLineOfFlightTakenTileByTileAnswersAsOneStepAtATime) {
    // Rough ground with walls, wall pieces and corners, blocked tiles and
    // building cells near the middle of the map.
    WorldMap& m = g_world_map;
    uint32_t r = 12345;
    auto next = [&r](uint32_t n) {
        r = r * 1103515245u + 12345u;
        return (r >> 16) % n;
    };
    constexpr uint32_t KINDS[] = {0,
                                  0,
                                  0,
                                  0,
                                  TILE_WALL,
                                  TILE_WALL_PIECE,
                                  TILE_WALL_CORNER,
                                  TILE_WALL | TILE_WALL_CORNER,
                                  TILE_ROUGH_BLOCKING,
                                  TILE_FOOTPRINT_SOLID};
    for (int32_t y = 140; y < 200; ++y)
        for (int32_t x = 140; x < 200; ++x) {
            const int32_t t = tile(x, y);
            m.height[t] = static_cast<int16_t>(8 + next(60));
            m.tile_flags[t] |= KINDS[next(10)];
            if (next(6) == 0) m.building_id[t] = static_cast<int16_t>(1 + next(3));
        }
    MissileTable& table = g_missile_table;
    int32_t clear = 0, blocked = 0;
    for (int32_t n = 0; n < 40000; ++n) {
        const int32_t x0 = 140 * 8 + static_cast<int32_t>(next(480)), y0 = 140 * 8 + static_cast<int32_t>(next(480));
        // Short and long lines, steep and shallow, some off the rough patch,
        // past 1,000 steps or longer than any on the map.
        const int32_t reach = n % 500 == 0 ? 50000 : n % 10 == 0 ? 1400 : n % 3 == 0 ? 40 : 240;
        const int32_t x1 = x0 + static_cast<int32_t>(next(2 * reach + 1)) - reach;
        const int32_t y1 = y0 + static_cast<int32_t>(next(2 * reach + 1)) - reach;
        const int32_t z0 = 8 + static_cast<int32_t>(next(150)), z1 = 8 + static_cast<int32_t>(next(150));
        const int32_t expected = walk_one_step_at_a_time(x0, y0, z0, x1, y1, z1);
        ASSERT_EQ(table.walk_flight_line(x0, y0, z0, x1, y1, z1, 0), expected)
            << x0 << "," << y0 << "," << z0 << " -> " << x1 << "," << y1 << "," << z1;
        ++(expected == 0 ? blocked : clear);
    }
    // Both answers came up often.
    EXPECT_GT(clear, 4000);
    EXPECT_GT(blocked, 4000);
}

TEST_F(Flight, AnArrowComingDownNearItsArcherFliesOn) {
    // A wall beside the archer stands above the arrow's height there: within
    // the first half of its flight the arrow goes on through it.
    test::set_height(151, 150, 48);
    test::flag(151, 150, TILE_WALL);
    MissileTable& t = g_missile_table;
    const int32_t a =
        t.spawn_missile(0, 1, 0, fine(150), fine(150), 38, fine(170), fine(150), 8, MISSILE_KIND_ARROW, 0);
    for (int32_t i = 0; i < 5; ++i) t.update_missiles();
    EXPECT_GT(t.slots[a].tile_x, 152);
    EXPECT_EQ(t.slots[a].lodged, 0);
    EXPECT_EQ(t.slots[a].step_x, 1);
}

TEST_F(Flight, GullsCircleOverTheWaterAndDive) {
    for (int32_t x = 150; x < 250; ++x)
        for (int32_t y = 150; y < 250; ++y) test::flag(x, y, TILE_WATER);
    MissileTable& t = g_missile_table;
    const int32_t record = spawn_circling_bird(fine(200), fine(200));
    ASSERT_EQ(record, 1);
    const BirdOrbit& b = t.birds[record];
    EXPECT_EQ(b.in_use, 2);
    EXPECT_GE(b.radius, 24);
    EXPECT_LE(b.radius, 39);
    EXPECT_GE(b.orbit_radius, 60);
    EXPECT_LE(b.orbit_radius, 99);
    const int32_t gull = b.missile;
    EXPECT_EQ(t.slots[gull].kind, MISSILE_KIND_GULL);
    EXPECT_EQ(t.slots[gull].shooter, record);
    EXPECT_EQ(t.slots[gull].pos[2], 250);
    for (int32_t i = 0; i < 3000; ++i) {
        t.update_missiles();
        const Missile& g = t.slots[gull];
        ASSERT_EQ(g.kind, MISSILE_KIND_GULL);
        // It keeps near the orbit: the orbit centre within 100 of its centre,
        // the gull within 80 (and a step) of the orbit centre.
        EXPECT_LE(std::abs(g.pos[0] - b.centre[0]), 200);
        EXPECT_LE(std::abs(g.pos[1] - b.centre[1]), 200);
        if (g.frame != 0 && g.target[2] != 0) {
            EXPECT_EQ(g.shadow_frame, g.heading + 129);
        }
    }
    // A gull whose serial no longer matches frees its record for the next.
    t.free_missile(gull);
    EXPECT_EQ(spawn_circling_bird(fine(180), fine(180)), 1);
}

// At the end of a leg of its circle over water, a gull dives when its own
// random values mixed with the table's come to 123 mod 500: 623 dives, 624
// and 122 do not.
TEST_F(Flight, AGullDivesWhenItsRandomMixComesToOneTwentyThreeModFiveHundred) {
    for (int32_t x = 150; x < 250; ++x)
        for (int32_t y = 150; y < 250; ++y) test::flag(x, y, TILE_WATER);
    MissileTable& t = g_missile_table;
    const int32_t record = spawn_circling_bird(fine(200), fine(200));
    ASSERT_GT(record, 0);
    struct Case {
        int32_t mix, dive;
    };
    for (const Case& k : {Case{623, 160}, Case{624, 0}, Case{122, 0}, Case{123, 160}}) {
        BirdOrbit& b = t.birds[record];
        Missile& g = t.slots[b.missile];
        b.dive_timer = 0;
        g.target[0] = g.pos[0];
        g.target[1] = g.pos[1];
        g.random = k.mix ^ static_cast<int32_t>(b.random) ^ static_cast<int32_t>(g_random_table.value_a);
        t.update_circling_bird(record);
        EXPECT_EQ(b.dive_timer, k.dive) << k.mix;
        g.target[2] = 250;
    }
}

TEST_F(Flight, ADivingGullWaitsOnTheWaterThenCirclesFromThere) {
    for (int32_t x = 150; x < 250; ++x)
        for (int32_t y = 150; y < 250; ++y) test::flag(x, y, TILE_WATER);
    MissileTable& t = g_missile_table;
    const int32_t record = spawn_circling_bird(fine(200), fine(200));
    BirdOrbit& b = t.birds[record];
    Missile& g = t.slots[b.missile];
    // Send it down as a dive does, and let it reach the water.
    b.dive_timer = 160;
    t.retarget_missile(b.missile, g.pos[0], g.pos[1], 250, g.pos[0] + 1, g.pos[1], 0);
    for (int32_t i = 0; i < 40; ++i) t.update_missiles();
    EXPECT_EQ(g.pos[2], 0);
    EXPECT_EQ(g.frame, g.heading + 145);  // resting on the water
    EXPECT_GE(count_kind(MISSILE_KIND_SPLASH), 1);
    const int32_t x = g.pos[0], y = g.pos[1];
    for (int32_t i = 0; i < 100; ++i) t.update_missiles();
    EXPECT_EQ(g.pos[0], x);  // still waiting
    EXPECT_EQ(g.pos[1], y);
    for (int32_t i = 0; i < 30; ++i) t.update_missiles();
    EXPECT_EQ(b.dive_timer, 0);
    EXPECT_NE(g.target[2], 0);  // circling again, rising from where it sat
    EXPECT_GT(g.pos[2], 0);
}

// The same start and the same orders give the same missiles, byte for byte.
std::vector<uint8_t> run_battle(uint32_t seed) {
    g_random_table.seed = seed;
    g_random_table.fill_random_table();
    // The map's per-tile random values are part of the start too.
    for (int32_t t = 0; t < MAP_TILES; ++t) g_world_map.tile_random[t] = static_cast<int16_t>((t * 7919) & 0x7fff);
    serial_counter = 1000;
    g_lords_state.phase = 1;
    for (int32_t x = 240; x < 270; ++x)
        for (int32_t y = 240; y < 270; ++y) g_world_map.tile_flags[tile(x, y)] |= TILE_WATER;
    ChimpManager& people = g_chimp_manager;
    int32_t archers[6];
    for (int32_t i = 0; i < 6; ++i) {
        archers[i] = people.spawn_chimp(1, 1, 150 * 8, (150 + 2 * i) * 8, 8, PERSON_ARCHER);
        people.spawn_chimp(2, 2, 162 * 8, (150 + 2 * i) * 8, 8, i % 2 == 0 ? PERSON_SPEARMAN : PERSON_PEASANT);
    }
    const int32_t catapult = people.spawn_chimp(2, 2, 175 * 8, 150 * 8, 8, PERSON_CATAPULT);
    for (int32_t k = 0; k < LORD_RECORDS; ++k) build_enemy_list(k);
    spawn_circling_bird(fine(255), fine(255));
    g_missile_table.start_fire_near(2, fine(140), fine(140), 8, 4);
    for (int32_t tick = 0; tick < 240; ++tick) {
        g_lords_state.phase = (g_lords_state.phase + 1) % 200;
        ++g_lords_state.game.game_clock;
        if (tick % 20 == 0) {
            for (int32_t a : archers) {
                if (find_ranged_target(a) == 0) continue;
                const Chimp& c = people.slots[a];
                aim_shot_at_chimp(a, c.shot_target, 100);
                launch_missile(a, MISSILE_KIND_ARROW, c.aim_x, c.aim_y, c.aim_z);
            }
            people.slots[catapult].cow_loaded = static_cast<int16_t>(tick % 40 == 0);
            scatter_aim_point(catapult, fine(150), fine(152), 8);
            launch_missile(catapult, MISSILE_KIND_CATAPULT_STONE, people.slots[catapult].aim_x,
                           people.slots[catapult].aim_y, people.slots[catapult].aim_z);
        }
        update_all_chimps();
        update_missiles();
    }
    std::vector<uint8_t> out(sizeof g_missile_table.slots + sizeof g_missile_table.birds +
                             sizeof g_world_map.missile_list_head);
    uint8_t* p = out.data();
    std::memcpy(p, g_missile_table.slots, sizeof g_missile_table.slots);
    p += sizeof g_missile_table.slots;
    std::memcpy(p, g_missile_table.birds, sizeof g_missile_table.birds);
    p += sizeof g_missile_table.birds;
    std::memcpy(p, g_world_map.missile_list_head, sizeof g_world_map.missile_list_head);
    return out;
}

TEST_F(Flight, TheSameSeedAndOrdersGiveIdenticalMissileTables) {
    const std::vector<uint8_t> first = run_battle(4242);
    const int32_t live = g_missile_table.live_count;
    EXPECT_GT(live, 20);
    TearDown();
    SetUp();
    const std::vector<uint8_t> second = run_battle(4242);
    EXPECT_TRUE(first == second);
    for (size_t i = 0; i < first.size(); ++i)
        if (first[i] != second[i]) {
            ADD_FAILURE() << "slot " << i / sizeof(Missile) << " offset " << i % sizeof(Missile);
            break;
        }
    EXPECT_EQ(g_missile_table.live_count, live);
    TearDown();
    SetUp();
    EXPECT_FALSE(run_battle(4243) == first);
}

}  // namespace
}  // namespace vk
