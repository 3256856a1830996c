// Path search: straight lines and their limit, floods and their limits,
// traces into the 4-bit step buffer, walls, one-way steps and wander routes.
#include "buildings/structures.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace vk {
namespace {

using test::flag;
using test::flat_world;
using test::tile;
using test::walk_path;

constexpr uint8_t bit(int32_t d) { return static_cast<uint8_t>(1u << d); }

class PathSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        flat_world();
        path.fill(0);
        s.set_path_buffer(path.data());
    }
    // The synchronised state back to a new game's: a gate or a hand-laid
    // route never reaches the next test.
    void TearDown() override {
        s.set_path_buffer(nullptr);
        flat_world();
    }

    int32_t find(int32_t fx, int32_t fy, int32_t tx, int32_t ty, int32_t may_enter_walls = 1) {
        path.fill(0);
        s.set_path_buffer(path.data());
        s.from_x = fx, s.from_y = fy, s.to_x = tx, s.to_y = ty;
        return s.find_path(1, may_enter_walls);
    }

    // Every step mask cleared: the fixtures below lay their own routes.
    void clear_steps() { std::memset(m.step_mask, 0, sizeof(m.step_mask)); }

    // A route of hand-set steps through the given tiles, both ways, all in
    // region 1.
    void lay_route(const std::vector<std::pair<int32_t, int32_t>>& tiles) {
        for (size_t i = 0; i < tiles.size(); ++i) {
            const auto [x, y] = tiles[i];
            m.region_id[tile(x, y)] = 1;
            if (i + 1 == tiles.size()) break;
            const auto [nx, ny] = tiles[i + 1];
            for (int32_t d = 0; d < 8; ++d) {
                if (x + DIRECTION_STEPS[d].dx != nx || y + DIRECTION_STEPS[d].dy != ny) continue;
                m.step_mask[tile(x, y)] |= bit(d);
                m.step_mask[tile(nx, ny)] |= bit((d + 4) & 7);
            }
        }
    }

    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;
    std::array<uint8_t, PATH_BYTES> path{};
};

TEST_F(PathSearchTest, StartEqualToTargetIsAnEasyEmptyPath) {
    EXPECT_EQ(find(150, 150, 150, 150), 0);
    EXPECT_EQ(s.easy_paths, 1);
    EXPECT_EQ(s.hard_paths, 0);
    EXPECT_EQ(s.last_path_straight, 1);
}

TEST_F(PathSearchTest, StraightLinesArePackedTwoStepsToAByte) {
    EXPECT_EQ(find(100, 150, 110, 150), 10);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(path[static_cast<size_t>(i)], 0x22) << i;
    EXPECT_EQ(path[5], 0);
    // Diagonal while both distances remain, then straight: SE SE SE S S.
    EXPECT_EQ(find(100, 150, 103, 155), 5);
    EXPECT_EQ(path[0], 0x33);
    EXPECT_EQ(path[1], 0x43);
    EXPECT_EQ(path[2], 0x04);
    EXPECT_EQ(s.easy_paths, 2);
}

// Row 199 as a corridor of 400 tiles: the longest straight line.
TEST_F(PathSearchTest, StraightLineLimitIs398Steps) {
    for (int32_t x = 0; x < 400; ++x) m.tile_flags[tile(x, 199)] = 0;
    refresh_tile_exists();
    clear_steps();
    std::vector<std::pair<int32_t, int32_t>> row;
    for (int32_t x = 0; x < 400; ++x) row.emplace_back(x, 199);
    lay_route(row);

    EXPECT_EQ(find(0, 199, 398, 199), 398);
    EXPECT_EQ(s.last_path_straight, 1);
    EXPECT_EQ(s.easy_paths, 1);

    EXPECT_EQ(find(0, 199, 399, 199), 399);
    EXPECT_EQ(s.last_path_straight, 0);
    EXPECT_EQ(s.hard_paths, 1);
    for (int32_t i = 0; i < 399; ++i) ASSERT_EQ(path_step(path.data(), i), 2) << i;
}

// A winding route longer than a person's path buffer is no route.
TEST_F(PathSearchTest, RoutesLongerThan800StepsFail) {
    clear_steps();
    std::vector<std::pair<int32_t, int32_t>> snake;
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t y = 190 + row;
        for (int32_t i = 0; i < 360; ++i) snake.emplace_back(row % 2 == 0 ? 20 + i : 379 - i, y);
    }
    lay_route(snake);
    const auto [x800, y800] = snake[800];
    const auto [x801, y801] = snake[801];
    EXPECT_EQ(find(20, 190, x800, y800), 800);
    int32_t x = 20, y = 190;
    walk_path(path.data(), 800, x, y);
    EXPECT_EQ(x, x800);
    EXPECT_EQ(y, y800);
    EXPECT_EQ(find(20, 190, x801, y801), 0);
    EXPECT_EQ(s.path_steps, 0);
    EXPECT_EQ(s.oneways, 0);
    // A smaller buffer bounds the route the same way.
    s.set_path_buffer(path.data(), 100);
    s.from_x = 20, s.from_y = 190, s.to_x = snake[100].first, s.to_y = snake[100].second;
    EXPECT_EQ(s.find_path(1, 1), 100);
    s.set_path_buffer(path.data(), 100);
    s.to_x = snake[101].first;
    EXPECT_EQ(s.find_path(1, 1), 0);
}

TEST_F(PathSearchTest, FloodLimitsAndResuming) {
    EXPECT_EQ(s.flood_from(150, 150, -1, -1, 100, FLOOD_FRESH), 0);
    EXPECT_EQ(s.flood_visits, 100);
    // A target that is not a tile caps the limit at 500.
    EXPECT_EQ(s.flood_from(150, 150, 500, 500, FLOOD_LIMIT_FULL, FLOOD_FRESH), 0);
    EXPECT_EQ(s.flood_visits, 500);
    // Too few visits, then the same flood resumed with more.
    EXPECT_EQ(s.flood_from(150, 150, 160, 150, 50, FLOOD_FRESH), 0);
    EXPECT_EQ(s.flood_from(150, 150, 160, 150, 5000, FLOOD_RESUME), 1);
    EXPECT_EQ(m.search_distance[tile(160, 150)], 11);
    EXPECT_EQ(m.search_distance[tile(151, 151)], 3);  // a diagonal step costs 2
    // The whole region, with the queue holding it in flood order.
    EXPECT_EQ(s.flood_from(150, 150, -1, -1, FLOOD_LIMIT_FULL, FLOOD_FRESH), 0);
    EXPECT_EQ(s.search_queue_count(), 78804);
    EXPECT_EQ(s.search_queue_tile(0), tile(150, 150));
    // A start that is not a usable tile floods nothing.
    EXPECT_EQ(s.flood_from(199, 1, 150, 150, FLOOD_LIMIT_FULL, FLOOD_FRESH), 0);
}

TEST_F(PathSearchTest, OccupiedTargetFallsBackToTheFullFlood) {
    for (int32_t y = 148; y <= 152; ++y) flag(155, y, TILE_WATER);
    s.refresh_all_tiles();
    m.presence_bits[tile(160, 150)] = 1;
    // The unit-avoiding flood cannot reach the occupied tile.
    EXPECT_EQ(s.flood_avoiding_units(150, 150, 160, 150, FLOOD_LIMIT_FULL, FLOOD_FRESH), 0);
    const int32_t steps = find(150, 150, 160, 150);
    EXPECT_GE(steps, 10);  // around the water: up 3 rows and down again
    EXPECT_EQ(s.hard_paths, 1);
    EXPECT_EQ(s.last_path_straight, 0);
    int32_t x = 150, y = 150;
    walk_path(path.data(), steps, x, y);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 150);
}

// The unit-avoiding flood of a walk may visit (d + 4)^2 x 10 tiles, d the
// Chebyshev distance between start and target: with d = 2, 360. A start
// and target two tiles apart, joined by a short way over a tile where
// someone stands and by a long winding corridor of n tiles: the corridor's
// target is the flood's visit n, so a corridor of 360 tiles is walked round
// the person, while one of 361 leaves the unit-avoiding flood short and the
// full flood goes the short way through.
TEST_F(PathSearchTest, TheUnitAvoidingFloodVisitsDPlusFourSquaredTimesTen) {
    struct Case {
        int32_t corridor;
        int32_t steps;
    };
    for (const Case& c : {Case{360, 359}, Case{361, 2}}) {
        clear_steps();
        std::fill(std::begin(m.presence_bits), std::end(m.presence_bits), uint8_t{0});
        // The short way: north-east onto the occupied tile, then south-east.
        lay_route({{150, 150}, {151, 149}, {152, 150}});
        m.presence_bits[tile(151, 149)] = 1;
        // The corridor: down column 150, across the bottom, up a column east
        // of the target and into it; the bottom row's length sets the count.
        std::vector<std::pair<int32_t, int32_t>> corridor{{150, 150}};
        const int32_t k = (c.corridor - 3) / 2;  // rows down
        const bool even = c.corridor % 2 == 0;
        for (int32_t y = 151; y <= 150 + k; ++y) corridor.emplace_back(150, y);
        const int32_t up_x = even ? 153 : 152;
        for (int32_t x = 151; x <= up_x; ++x) corridor.emplace_back(x, 150 + k);
        for (int32_t y = 150 + k - 1; y >= 151; --y) corridor.emplace_back(up_x, y);
        corridor.emplace_back(152, 150);
        ASSERT_EQ(static_cast<int32_t>(corridor.size()), c.corridor);
        lay_route(corridor);
        EXPECT_EQ(find(150, 150, 152, 150), c.steps) << "a corridor of " << c.corridor;
        EXPECT_EQ(s.last_path_straight, 0);
    }
    std::fill(std::begin(m.presence_bits), std::end(m.presence_bits), uint8_t{0});
}

// The assault flood stops at the first tile taken beyond distance 120 (the
// start is 1); it climbs onto a main or inner gate standing 74 to 106 above
// the tile it comes from, and elsewhere only 16 up or down.
TEST_F(PathSearchTest, TheAssaultFloodReachesDistance120AndClimbsOntoStoneGates) {
    for (const auto& [steps, reached] : {std::pair{120, 1}, std::pair{121, 0}}) {
        clear_steps();
        std::vector<std::pair<int32_t, int32_t>> row;
        for (int32_t i = 0; i <= steps; ++i) row.emplace_back(120 + i, 150);
        lay_route(row);
        EXPECT_EQ(s.flood_for_assault(120, 150, 120 + steps, 150, FLOOD_LIMIT_FULL, FLOOD_FRESH), reached)
            << "a target " << steps << " steps away";
    }

    clear_steps();
    lay_route({{150, 150}, {151, 150}});
    Structure& gate = g_structure_table.slots[9];
    const Structure held = gate;
    gate = Structure{};
    gate.state = STRUCTURE_LIVE;
    m.building_id[tile(151, 150)] = 9;
    struct Case {
        int32_t type, rise, reached;
    };
    const Case cases[] = {
        {BUILDING_GATE_MAIN, 73, 0},  {BUILDING_GATE_MAIN, 74, 1},  {BUILDING_GATE_MAIN, 106, 1},
        {BUILDING_GATE_MAIN, 107, 0}, {BUILDING_GATE_INNER, 74, 1}, {BUILDING_GATE_INNER, 106, 1},
        {BUILDING_GATE_WOOD, 80, 0},  {BUILDING_GATE_WOOD, 16, 1},  {BUILDING_GATE_MAIN, 17, 0},
    };
    for (const Case& c : cases) {
        gate.type = static_cast<int16_t>(c.type);
        m.height[tile(150, 150)] = 8;
        m.height[tile(151, 150)] = static_cast<uint8_t>(8 + c.rise);
        EXPECT_EQ(s.flood_for_assault(150, 150, 151, 150, FLOOD_LIMIT_FULL, FLOOD_FRESH), c.reached)
            << "type " << c.type << " standing " << c.rise << " higher";
    }
    m.building_id[tile(151, 150)] = 0;
    m.height[tile(151, 150)] = 8;
    gate = held;
}

TEST_F(PathSearchTest, FloodedRouteIsWalkableStepByStep) {
    // A water wall from row 120 to row 180.
    for (int32_t y = 120; y <= 180; ++y) flag(155, y, TILE_WATER);
    s.refresh_all_tiles();
    const int32_t steps = find(150, 170, 160, 170);
    ASSERT_GT(steps, 0);
    int32_t x = 150, y = 170;
    for (int32_t i = 0; i < steps; ++i) {
        const int32_t d = path_step(path.data(), i);
        ASSERT_NE(m.step_mask[tile(x, y)] & bit(d), 0) << "step " << i;
        x += DIRECTION_STEPS[d].dx;
        y += DIRECTION_STEPS[d].dy;
    }
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 170);
    // The way round lies 11 rows down: at least 11 steps there and 11 back.
    EXPECT_GE(steps, 22);
    EXPECT_LT(steps, 44);
}

TEST_F(PathSearchTest, SeparateRegionsFailWithoutFlooding) {
    for (int32_t x = 0; x < 400; ++x) flag(x, 200, TILE_WATER);
    s.refresh_all_tiles();
    s.relabel_regions(RELABEL_NOW);
    const int32_t stamp = s.stamp;
    EXPECT_EQ(find(150, 190, 150, 210), 0);
    EXPECT_EQ(s.stamp, stamp);
    EXPECT_EQ(s.easy_paths + s.hard_paths, 0);
    // A target in no region fails as well.
    EXPECT_EQ(find(150, 190, 150, 200), 0);
    // Off the map is no path.
    EXPECT_EQ(find(150, 190, 500, 210), 0);
}

TEST_F(PathSearchTest, OneWayStepFailsTheTraceAndCountsIt) {
    clear_steps();
    m.step_mask[tile(150, 150)] = bit(2);  // east, with no way back
    ASSERT_EQ(s.flood_from(150, 150, 151, 150, FLOOD_LIMIT_FULL, FLOOD_FRESH), 1);
    s.trace_path(150, 150, 151, 150, TRACE_STEP_MASK);
    EXPECT_EQ(s.path_steps, 0);
    EXPECT_EQ(s.oneways, 1);
    // The rebuild it forces restores the flat map's steps.
    EXPECT_EQ(m.step_mask[tile(151, 150)], 0xFF);
    // The trace of the last search in mode 0 follows distances only.
    ASSERT_EQ(s.flood_from(150, 150, 153, 150, FLOOD_LIMIT_FULL, FLOOD_FRESH), 1);
    s.from_x = 150, s.from_y = 150, s.to_x = 153, s.to_y = 150;
    EXPECT_EQ(s.trace_last_search_path(), 3);
    EXPECT_EQ(path[0], 0x22);
    EXPECT_EQ(path[1], 0x02);
}

TEST_F(PathSearchTest, WalkersThatMayNotEnterWallsGoAroundOrNowhere) {
    clear_steps();
    std::vector<std::pair<int32_t, int32_t>> route;
    for (int32_t x = 140; x <= 150; ++x) route.emplace_back(x, 150);
    for (int32_t x = 150; x <= 160; ++x) route.emplace_back(x, 151);
    lay_route(route);
    flag(145, 150, TILE_WALL);
    EXPECT_EQ(find(140, 150, 160, 151, 1), 21);
    EXPECT_EQ(s.wall_steps, 1);
    EXPECT_EQ(find(140, 150, 160, 151, 0), 0);
    // A gate on the wall tile lets everyone through.
    Structure& gate = g_structure_table.slots[9];
    gate.state = STRUCTURE_LIVE;
    gate.type = 46;
    m.building_id[tile(145, 150)] = 9;
    EXPECT_EQ(find(140, 150, 160, 151, 0), 21);
}

TEST_F(PathSearchTest, WanderRoutesStayNearAndComeBack) {
    s.from_x = 150, s.from_y = 150;
    const int32_t out = s.build_wander_path(0, 0, 1);
    ASSERT_GT(out, 0);
    const int16_t stamp = m.search_stamp[tile(150, 150)];
    int32_t x = 150, y = 150;
    for (int32_t i = 0; i < out; ++i) {
        const int32_t d = path_step(path.data(), i);
        x += DIRECTION_STEPS[d].dx;
        y += DIRECTION_STEPS[d].dy;
        ASSERT_EQ(m.search_stamp[tile(x, y)], stamp) << "left the flood at step " << i;
    }
    path.fill(0);
    s.set_path_buffer(path.data());
    const int32_t round = s.build_wander_path(1, 1, 1);
    ASSERT_GT(round, 0);
    x = 150, y = 150;
    walk_path(path.data(), round, x, y);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 150);
    // A start without a region gives no route.
    flag(150, 150, TILE_WATER);
    s.refresh_all_tiles();
    s.relabel_regions(RELABEL_NOW);
    s.set_path_buffer(path.data());
    EXPECT_EQ(s.build_wander_path(0, 1, 0), 0);
}

TEST_F(PathSearchTest, ReversingSwapsNibbles) {
    const uint8_t steps[] = {0, 1, 2, 3, 4, 5, 6};
    for (uint8_t d : steps) {
        // Written through a straight-line walk would need a map; set directly.
        const int32_t i = s.path_steps;
        path[static_cast<size_t>(i / 2)] =
            static_cast<uint8_t>((i & 1) != 0 ? (path[static_cast<size_t>(i / 2)] & 0x0F) | (d << 4) : d);
        ++s.path_steps;
    }
    s.reverse_path_buffer();
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(path_step(path.data(), i), 6 - i);
}

}  // namespace
}  // namespace vk
