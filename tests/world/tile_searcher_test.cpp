// The search engine's core: step masks, gate passages, regions and their
// relabelling rule, dirty marks, stamps and the stepping check.
#include "buildings/game_tick.h"
#include "buildings/structures.h"
#include "military/tribe_table.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/core/random_table.h"
#include "world/spaced_spots.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace vk {
namespace {

using test::flag;
using test::flat_world;
using test::set_height;
using test::tile;

constexpr uint8_t bit(int32_t d) { return static_cast<uint8_t>(1u << d); }

class TileSearcherTest : public ::testing::Test {
protected:
    void SetUp() override { flat_world(); }
    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;

    uint8_t mask_after_refresh(int32_t x, int32_t y) {
        s.refresh_tile(y, tile(x, y));
        return m.step_mask[tile(x, y)];
    }

    // A live gate of `type` with a square footprint of solid cells.
    void place_gate(int32_t slot, int32_t type, int32_t x, int32_t y, int32_t size, int32_t variant,
                    uint8_t gate_state) {
        Structure& g = g_structure_table.slots[slot];
        g = Structure{};
        g.state = STRUCTURE_LIVE, g.type = static_cast<int16_t>(type), g.owner = 1, g.serial = 500 + slot;
        g.tile_x = static_cast<int16_t>(x), g.tile_y = static_cast<int16_t>(y), g.tile = tile(x, y);
        g.footprint_size = size, g.variant = static_cast<int16_t>(variant), g.gate_state = gate_state;
        for (int32_t dy = 0; dy < size; ++dy)
            for (int32_t dx = 0; dx < size; ++dx) {
                flag(x + dx, y + dy, TILE_FOOTPRINT_SOLID);
                m.building_id[tile(x + dx, y + dy)] = static_cast<int16_t>(slot);
            }
        s.refresh_all_tiles();
        register_all_building_footprints();
    }
};

// Spaced formation spots from the last flood's queue. A flood from (200,
// 200) queues the start (distance 1), then W, E, N (2), NW, NE (3), S (2),
// SW, SE (3), ...: from the cursor the smallest distance whose difference
// to the start's is a multiple of the spacing, the earliest on ties; none:
// the start.
TEST_F(TileSearcherTest, SpacedQueueTilesTakeTheNearestDistanceOfTheSpacing) {
    s.flood_from(200, 200, -1, -1, 200, FLOOD_FRESH);
    TribeTable& tt = g_tribe_table;
    struct Case {
        int32_t cursor, spacing, x, y, index;
    };
    const Case cases[] = {
        {1, 1, 199, 200, 1},    // distance 2: the first queued, W
        {1, 2, 199, 199, 4},    // distance 3: NW before NE
        {5, 2, 201, 199, 5},    // from NE on: NE itself
        {0, 2, 200, 200, 0},    // the start's own distance qualifies
        {1, 999, 200, 200, 0},  // nothing that far: the start
    };
    for (const Case& c : cases) {
        tt.spot_cursor = c.cursor;
        const int32_t t = next_spaced_queue_tile(c.spacing);
        EXPECT_EQ(t, tile(c.x, c.y)) << "cursor " << c.cursor << " spacing " << c.spacing;
        EXPECT_EQ(tt.spot_x, c.x) << "cursor " << c.cursor << " spacing " << c.spacing;
        EXPECT_EQ(tt.spot_y, c.y) << "cursor " << c.cursor << " spacing " << c.spacing;
        EXPECT_EQ(tt.spot_cursor, c.index) << "cursor " << c.cursor << " spacing " << c.spacing;
    }
    tt.spot_cursor = 0;
}

TEST_F(TileSearcherTest, StepsReachNeighboursWithin16HeightUnits) {
    set_height(150, 150, 40);
    set_height(150, 149, 24);  // N
    set_height(151, 149, 56);  // NE
    set_height(151, 150, 23);  // E
    set_height(151, 151, 57);  // SE
    for (const auto& [x, y] : {std::pair{150, 151}, {149, 151}, {149, 150}, {149, 149}}) set_height(x, y, 40);
    EXPECT_EQ(mask_after_refresh(150, 150), 0xFF & ~(bit(2) | bit(3)));
    // Each tile's own window decides: 40 is 17 above 23 (no step either
    // way), 16 below 56 (a step either way).
    EXPECT_EQ(m.step_mask[tile(151, 150)] & bit(6), 0);
    EXPECT_NE(m.step_mask[tile(151, 149)] & bit(5), 0);
}

TEST_F(TileSearcherTest, SolidCellFromAWallDependsOnTheWallsDamage) {
    flag(150, 150, TILE_WALL);
    set_height(150, 150, 60);
    flag(151, 150, TILE_FOOTPRINT_SOLID);
    set_height(151, 150, 8);
    m.wall_damage[tile(150, 150)] = 20;
    EXPECT_NE(mask_after_refresh(150, 150) & bit(2), 0);
    m.wall_damage[tile(150, 150)] = 21;
    EXPECT_EQ(mask_after_refresh(150, 150) & bit(2), 0);
}

// From a building's high body onto a wall the step goes while the wall's own
// damage is 20 or less, whatever the heights.
TEST_F(TileSearcherTest, AWallFromASolidCellDependsOnTheWallsDamage) {
    flag(150, 150, TILE_FOOTPRINT_SOLID);
    set_height(150, 150, 8);
    flag(151, 150, TILE_WALL);
    set_height(151, 150, 60);
    m.wall_damage[tile(151, 150)] = 20;
    EXPECT_NE(mask_after_refresh(150, 150) & bit(2), 0);
    m.wall_damage[tile(151, 150)] = 21;
    EXPECT_EQ(mask_after_refresh(150, 150) & bit(2), 0);
}

TEST_F(TileSearcherTest, NoDiagonalStepPastTwoBlockedSides) {
    EXPECT_NE(mask_after_refresh(150, 150) & bit(1), 0);
    // High walls north and east: blocked sides that cannot be stepped on.
    flag(150, 149, TILE_WALL);
    set_height(150, 149, 80);
    flag(151, 150, TILE_WALL);
    set_height(151, 150, 80);
    const uint8_t mask = mask_after_refresh(150, 150);
    EXPECT_EQ(mask & (bit(0) | bit(1) | bit(2)), 0);
    EXPECT_NE(mask & bit(7), 0);  // north-west stays open
    EXPECT_NE(mask & bit(3), 0);
}

TEST_F(TileSearcherTest, WallTopsDoNotStepOffCorners) {
    // A wall walk turning a corner: from the corner tile the diagonal
    // between its two wall neighbours leads off the wall.
    for (const auto& [x, y] : {std::pair{150, 150}, {150, 149}, {151, 150}}) {
        flag(x, y, TILE_WALL);
        set_height(x, y, 40);
    }
    set_height(151, 149, 40);  // open ground at wall height
    s.refresh_all_tiles();
    EXPECT_EQ(m.step_mask[tile(150, 150)] & bit(1), 0);
    EXPECT_NE(m.step_mask[tile(150, 150)] & bit(0), 0);
    EXPECT_NE(m.step_mask[tile(150, 150)] & bit(2), 0);
}

TEST_F(TileSearcherTest, GatePassageOpensOnlyWhenOpenAndTheOutsideIsWalkable) {
    // A wooden gate whose passage runs along y in column 151.
    place_gate(1, 47, 150, 150, 3, 0, GATE_SHUT);
    const int32_t north = tile(151, 149), first = tile(151, 150);
    const int32_t south = tile(151, 153), last = tile(151, 152);
    EXPECT_EQ(m.step_mask[north] & bit(4), 0);
    EXPECT_EQ(m.step_mask[first] & bit(0), 0);
    g_structure_table.slots[1].gate_state = 0;
    s.update_gate_passage(1);
    EXPECT_NE(m.step_mask[north] & bit(4), 0);
    EXPECT_NE(m.step_mask[first] & bit(0), 0);
    EXPECT_NE(m.step_mask[south] & bit(0), 0);
    EXPECT_NE(m.step_mask[last] & bit(4), 0);
    // Water outside keeps that side shut.
    flag(151, 149, TILE_WATER);
    s.update_gate_passage(1);
    EXPECT_EQ(m.step_mask[north] & bit(4), 0);
    EXPECT_EQ(m.step_mask[first] & bit(0), 0);
    EXPECT_NE(m.step_mask[south] & bit(0), 0);
    // A gate whose passage runs along x: west and east doors on row y + 1.
    place_gate(2, 47, 170, 150, 3, 80, 0);
    EXPECT_NE(m.step_mask[tile(169, 151)] & bit(2), 0);
    EXPECT_NE(m.step_mask[tile(170, 151)] & bit(6), 0);
    EXPECT_NE(m.step_mask[tile(173, 151)] & bit(6), 0);
    EXPECT_NE(m.step_mask[tile(172, 151)] & bit(2), 0);
}

TEST_F(TileSearcherTest, RefreshingBesideAGateAsksForARelink) {
    place_gate(3, 45, 160, 160, 7, 0, 0);
    g_structure_table.relink_flag = 0;
    s.refresh_tile(160, tile(159, 160));
    EXPECT_EQ(g_structure_table.relink_flag, 1);
    g_structure_table.relink_flag = 0;
    s.refresh_tile(100, tile(120, 100));
    EXPECT_EQ(g_structure_table.relink_flag, 0);
}

TEST_F(TileSearcherTest, FlatFullMapIsOneRegion) {
    EXPECT_EQ(s.region_count, 2);
    EXPECT_EQ(s.region_sizes[1], 78804);
    EXPECT_EQ(m.region_id[tile(199, 1)], 0);  // rings have no region
    EXPECT_EQ(m.region_id[tile(199, 2)], 1);
}

TEST_F(TileSearcherTest, WaterRowSplitsTheMap) {
    for (int32_t x = 0; x < 400; ++x) flag(x, 200, TILE_WATER);
    s.refresh_all_tiles();
    EXPECT_EQ(s.relabel_regions(RELABEL_NOW), 1);
    EXPECT_EQ(s.region_count, 3);
    EXPECT_EQ(s.region_sizes[1], 39402);
    EXPECT_EQ(s.region_sizes[2], 39006);
    EXPECT_EQ(m.region_id[tile(150, 199)], 1);
    EXPECT_EQ(m.region_id[tile(150, 201)], 2);
    EXPECT_EQ(m.region_id[tile(150, 200)], 0);
}

// A numbering again gives the numbers a whole numbering gives, each input
// changed alone: the step masks (a water row cut in and taken out again),
// only the impassable marks (a walled-off tile turned to water, its masks
// untouched), the map's numbers overwritten (as a loaded region chunk does)
// and the sizes cleared.
TEST_F(TileSearcherTest, NumberingAgainFollowsEveryInput) {
    auto expect_regions = [&](int32_t count, int32_t first, int32_t second, const char* after) {
        EXPECT_EQ(s.relabel_regions(RELABEL_NOW), 1) << after;
        EXPECT_EQ(s.region_count, count) << after;
        EXPECT_EQ(s.region_sizes[1], first) << after;
        EXPECT_EQ(s.region_sizes[2], second) << after;
    };
    expect_regions(2, 78804, 0, "the flat map");
    expect_regions(2, 78804, 0, "the same map again");
    for (int32_t x = 0; x < 400; ++x) flag(x, 200, TILE_WATER);
    s.refresh_all_tiles();
    expect_regions(3, 39402, 39006, "a water row");
    for (int32_t x = 0; x < 400; ++x) m.tile_flags[tile(x, 200)] &= ~TILE_WATER;
    s.refresh_all_tiles();
    expect_regions(2, 78804, 0, "the water row gone");

    // A tile no step leads to or from: a region of one.
    const int32_t t = tile(150, 150);
    m.step_mask[t] = 0;
    for (int32_t d = 0; d < 8; ++d) m.step_mask[neighbour_of(m, t, 150, d)] &= static_cast<uint8_t>(~bit((d + 4) & 7));
    expect_regions(3, 78803, 1, "a walled-off tile");
    EXPECT_EQ(m.region_id[t], 2);
    m.tile_flags[t] |= TILE_WATER;
    expect_regions(2, 78803, 0, "the walled-off tile turned to water");
    EXPECT_EQ(m.region_id[t], 0);

    m.region_id[tile(200, 100)] = 7;
    expect_regions(2, 78803, 0, "a number overwritten");
    EXPECT_EQ(m.region_id[tile(200, 100)], 1);
    std::fill(std::begin(s.region_sizes), std::end(s.region_sizes), 0);
    s.region_count = 0;
    expect_regions(2, 78803, 0, "the sizes cleared");
}

TEST_F(TileSearcherTest, RegionsStopAt999) {
    // Isolated dry tiles on every second row and column, water between.
    int32_t islands = 0;
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((m.tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
        const int32_t y = TILE_ROW[static_cast<size_t>(t)];
        const bool island = (y % 2 == 0) && (tile_x(t, y) % 2 == 0);
        if (!island) m.tile_flags[t] |= TILE_WATER;
        islands += island ? 1 : 0;
    }
    ASSERT_GT(islands, 1000);
    s.refresh_all_tiles();
    s.relabel_regions(RELABEL_NOW);
    EXPECT_EQ(s.region_count, 1000);
    int32_t labelled = 0, unlabelled = 0;
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((m.tile_flags[t] & IMPASSABLE_MASK) != 0) continue;
        if (m.region_id[t] != 0) {
            ++labelled;
            ASSERT_EQ(s.region_sizes[m.region_id[t]], 1);
        } else {
            ++unlabelled;
        }
    }
    EXPECT_EQ(labelled, 999);
    EXPECT_EQ(unlabelled, islands - 999);
}

// The map upkeep's call of every tick, on the next tick.
int32_t relabel_next_tick(TileSearcher& s) {
    ++tick_counter;
    return s.relabel_regions(RELABEL_WHEN_DUE);
}

TEST_F(TileSearcherTest, RelabellingWaitsFor200TicksAfterTheLastCheck) {
    tick_counter = 1000;
    EXPECT_EQ(s.relabel_regions(RELABEL_NOW), 1);  // forced: at once, the count restarts
    const int32_t done = s.relabel_count;
    // A change 50 ticks after the check is picked up 150 ticks later.
    for (int32_t i = 0; i < 50; ++i) ASSERT_EQ(relabel_next_tick(s), 0);
    s.regions_stale = 1;
    for (int32_t i = 0; i < 149; ++i) ASSERT_EQ(relabel_next_tick(s), 0) << i;
    EXPECT_EQ(relabel_next_tick(s), 1);
    EXPECT_EQ(s.relabel_count, done + 1);
    EXPECT_EQ(s.regions_stale, 0);
    // A check that finds nothing stale restarts the count as well.
    for (int32_t i = 0; i < 199; ++i) ASSERT_EQ(relabel_next_tick(s), 0);
    EXPECT_EQ(relabel_next_tick(s), 0);
    s.regions_stale = 1;
    for (int32_t i = 0; i < 199; ++i) ASSERT_EQ(relabel_next_tick(s), 0);
    EXPECT_EQ(relabel_next_tick(s), 1);
    tick_counter = 0;
}

// The count moves with the simulation's ticks only: calls while the tick
// stands (a paused game, a machine whose screen held its ticks back) change
// nothing, so every machine relabels at the same tick.
TEST_F(TileSearcherTest, RelabellingCountsTicksNotCalls) {
    tick_counter = 4000;
    EXPECT_EQ(s.relabel_regions(RELABEL_NOW), 1);
    s.regions_stale = 1;
    for (int32_t i = 0; i < 500; ++i) ASSERT_EQ(s.relabel_regions(RELABEL_WHEN_DUE), 0) << i;
    for (int32_t i = 0; i < 199; ++i) ASSERT_EQ(relabel_next_tick(s), 0) << i;
    EXPECT_EQ(relabel_next_tick(s), 1);
    tick_counter = 0;
}

TEST_F(TileSearcherTest, DirtyMarksOfRadiusOneAndTwo) {
    std::memset(m.dirty_count, 0, sizeof(m.dirty_count));
    s.set_changed_rows(CHANGED_ROWS_NONE);
    EXPECT_EQ(s.changed_rows_nonempty(), 0);
    m.pass_requests[0] = m.pass_requests[1] = m.pass_requests[2] = 0;
    s.mark_tiles_dirty_around(1, 150, 150);
    int32_t marked = 0;
    for (int32_t t = 0; t < MAP_TILES; ++t) marked += m.dirty_count[t] != 0 ? 1 : 0;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(m.dirty_count[tile(150, 150)], 2);
    EXPECT_EQ(s.changed_rows[0], 149);
    EXPECT_EQ(s.changed_rows[1], 150);
    EXPECT_EQ(s.changed_rows_nonempty(), 1);
    EXPECT_EQ(m.pass_requests[0] + m.pass_requests[1] + m.pass_requests[2], 3);

    std::memset(m.dirty_count, 0, sizeof(m.dirty_count));
    s.mark_tiles_dirty_around(2, 150, 150);
    std::set<int32_t> tiles;
    for (int32_t t = 0; t < MAP_TILES; ++t)
        if (m.dirty_count[t] != 0) tiles.insert(t);
    std::set<int32_t> block;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) block.insert(tile(150 + dx, 150 + dy));
    EXPECT_EQ(tiles, block);
    // Ring tiles are never marked; a start off the map marks nothing.
    std::memset(m.dirty_count, 0, sizeof(m.dirty_count));
    s.mark_tiles_dirty_around(3, 199, 1);
    EXPECT_EQ(m.dirty_count[tile(199, 0)], 0);
    s.mark_tiles_dirty_around(3, -5, 1);
}

// The dirty marks are the flood the text tells: the start at distance 1,
// each step adding 1, neighbours without a border bit entered in direction
// order, every tile taken widening the window before its distance is tested,
// the flood ending at the first tile past the radius. Its marks, window and
// requests, and what it leaves for the next search (the tiles stamped, their
// distances, the queue's order), on the rings of both map sizes and inside.
TEST_F(TileSearcherTest, DirtyMarksAreTheFloodsMarks) {
    struct Entry {
        int32_t tile, y, dist;
    };
    struct Outcome {
        std::vector<uint8_t> dirty;
        std::vector<Entry> queue;
        int32_t first_row, last_row;
    };
    auto flood = [&](int32_t radius, int32_t x, int32_t y) {
        Outcome o{std::vector<uint8_t>(MAP_TILES, 0), {}, 1000, 0};
        std::vector<uint8_t> taken(MAP_TILES, 0);
        o.queue.push_back({tile(x, y), y, 1});
        taken[static_cast<size_t>(tile(x, y))] = 1;
        for (size_t head = 0; head < o.queue.size(); ++head) {
            const Entry e = o.queue[head];
            o.first_row = std::min(o.first_row, e.y);
            o.last_row = std::max(o.last_row, e.y);
            if (e.dist > radius) break;
            o.dirty[static_cast<size_t>(e.tile)] = 2;
            for (int32_t d = 0; d < 8; ++d) {
                const int32_t nx = tile_x(e.tile, e.y) + DIRECTION_STEPS[d].dx, ny = e.y + DIRECTION_STEPS[d].dy;
                const int32_t n = tile_at(nx, ny);
                if (n < 0 || taken[static_cast<size_t>(n)] != 0 || (m.tile_flags[n] & TILE_BORDER_MASK) != 0) continue;
                taken[static_cast<size_t>(n)] = 1;
                o.queue.push_back({n, ny, e.dist + 1});
            }
        }
        return o;
    };
    std::vector<std::pair<int32_t, int32_t>> starts = {{150, 150}, {200, 1},   {199, 1},   {200, 0},
                                                       {1, 199},   {398, 200}, {200, 398}, {200, 399},
                                                       {100, 200}, {101, 200}, {300, 200}, {200, 99}};
    // Across the rows of both sizes' rings and the middle.
    for (int32_t y : {0, 1, 2, 99, 100, 101, 199, 200, 298, 299, 300, 397, 398, 399})
        for (int32_t x = 0; x < 400; x += 37) starts.emplace_back(x, y);
    int32_t checked = 0;
    for (int32_t size : {400, 200})
        for (int32_t radius : {0, 1, 2, 3, 5}) {
            m.set_playable_size(size);
            s.refresh_all_tiles();
            for (const auto& [x, y] : starts) {
                if (tile_at(x, y) < 0) continue;
                ++checked;
                SCOPED_TRACE(testing::Message() << "size " << size << " radius " << radius << " at " << x << "," << y);
                std::memset(m.dirty_count, 0, sizeof(m.dirty_count));
                s.set_changed_rows(CHANGED_ROWS_NONE);
                m.pass_requests[0] = m.pass_requests[1] = m.pass_requests[2] = 0;
                s.mark_tiles_dirty_around(radius, x, y);
                const Outcome expected = flood(radius, x, y);
                ASSERT_TRUE(std::equal(expected.dirty.begin(), expected.dirty.end(), m.dirty_count));
                EXPECT_EQ(s.changed_rows[0], expected.first_row);
                EXPECT_EQ(s.changed_rows[1], expected.last_row);
                EXPECT_EQ(m.pass_requests[0] + m.pass_requests[1] + m.pass_requests[2], 3);
                int32_t stamped = 0;
                for (int32_t t = 0; t < MAP_TILES; ++t) stamped += m.search_stamp[t] == s.stamp ? 1 : 0;
                ASSERT_EQ(stamped, static_cast<int32_t>(expected.queue.size()));
                for (size_t i = 0; i < expected.queue.size(); ++i) {
                    const Entry& e = expected.queue[i];
                    ASSERT_EQ(s.queue_tile[i], e.tile) << "entry " << i;
                    ASSERT_EQ(s.queue_y[i], e.y) << "entry " << i;
                    ASSERT_EQ(m.search_stamp[e.tile], s.stamp) << "entry " << i;
                    ASSERT_EQ(m.search_distance[e.tile], e.dist) << "entry " << i;
                }
            }
        }
    EXPECT_GE(checked, 500);
}

TEST_F(TileSearcherTest, StampWrapsAfter32000) {
    s.stamp = 31999;
    EXPECT_EQ(s.new_stamp(), 32000);
    m.search_stamp[tile(150, 150)] = 32000;
    EXPECT_EQ(s.new_stamp(), 1);
    EXPECT_EQ(m.search_stamp[tile(150, 150)], 0);
    // A search right after the wrap works as any other.
    EXPECT_EQ(s.flood_from(150, 150, 160, 150, FLOOD_LIMIT_FULL, FLOOD_FRESH), 1);
    EXPECT_EQ(s.stamp, 2);
}

TEST_F(TileSearcherTest, SteppingIntoFireIsRefusedOnce) {
    const int32_t y = 150, t = tile(150, y), ahead = tile(151, y);
    Chimp& c = g_chimp_manager.slots[4];
    c.status = CHIMP_ACTIVE;
    g_missile_table.slots[3].kind = MISSILE_KIND_FIRE;
    m.missile_list_head[ahead] = 3;
    g_missile_table.fire_count = 1;
    EXPECT_EQ(s.can_step(4, t, y, 2, 0, 0), 0);
    EXPECT_EQ(c.fire_seen, 1);
    EXPECT_EQ(c.fire_stops, 1);
    EXPECT_EQ(c.walk_hold, 5);
    EXPECT_EQ(s.can_step(4, t, y, 2, 0, 0), 1);
    EXPECT_EQ(c.fire_stops, 0);
    g_missile_table.fire_count = 0;
    // Without the step bit only the moat rule lets a person on.
    m.step_mask[t] &= static_cast<uint8_t>(~bit(2));
    EXPECT_EQ(s.can_step(4, t, y, 2, 0, 0), 0);
    m.tile_flags[ahead] |= TILE_MOAT;
    EXPECT_EQ(s.can_step(4, t, y, 2, 0, 1), 1);
    EXPECT_EQ(s.can_step(4, t, y, 2, 0, 0), 0);
    // Mode 1 refuses only border and water; other modes allow.
    EXPECT_EQ(s.can_step(4, t, y, 2, 1, 0), 1);
    m.tile_flags[ahead] |= TILE_WATER;
    EXPECT_EQ(s.can_step(4, t, y, 2, 1, 0), 0);
    EXPECT_EQ(s.can_step(4, t, y, 2, 2, 0), 1);
}

TEST_F(TileSearcherTest, EditorRaiseStaysInTheStartRegion) {
    s.raise_region_area(150, 150, 1);
    // Radius 1 raises the 25 cells of a size-4 brush (three straight steps)
    // around the start once.
    int32_t raised = 0;
    for (int32_t t = 0; t < MAP_TILES; ++t) raised += m.height[t] == 9 ? 1 : 0;
    EXPECT_EQ(raised, 25);
    EXPECT_EQ(m.height[tile(150, 147)], 9);
    EXPECT_EQ(m.height[tile(150, 146)], 8);
}

// A fill of any distance stops at 13: a whole region's fill would run a
// brush on every one of its tiles and raise ground the command's marks do
// not reach.
TEST_F(TileSearcherTest, EditorRaiseGoesNoFartherThanDistance13) {
    const std::vector<uint8_t> flat(m.height, m.height + MAP_TILES);
    s.raise_region_area(150, 150, 200);
    std::vector<uint8_t> far(m.height, m.height + MAP_TILES);
    int32_t farthest = 0;
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if (m.height[t] == flat[static_cast<size_t>(t)]) continue;
        const int32_t y = TILE_ROW[static_cast<size_t>(t)], x = tile_x(t, y);
        farthest = std::max({farthest, std::abs(x - 150), std::abs(y - 150)});
    }
    EXPECT_EQ(farthest, 15);
    flat_world();
    s.raise_region_area(150, 150, 13);
    EXPECT_TRUE(std::equal(far.begin(), far.end(), m.height));
}

TEST_F(TileSearcherTest, SmallerMapFloodsTheBandOutside) {
    m.set_playable_size(100);
    s.refresh_all_tiles();
    s.relabel_regions(RELABEL_NOW);
    EXPECT_EQ(s.region_count, 2);
    EXPECT_EQ(s.region_sizes[1], 4704);
}

TEST_F(TileSearcherTest, OuterRingTilesNeverLeadOffTheMap) {
    // Whatever the flags say, the full map's two outer rings have no steps:
    // their neighbours partly do not exist.
    for (int32_t y : {0, 1, 199, 200, 398, 399}) {
        const int32_t first = ROW_TABLE[static_cast<size_t>(y)].first_tile;
        const int32_t last = first + map_row_length(y) - 1;
        for (int32_t t : {first, first + 1, last - 1, last}) m.tile_flags[t] = 0;
    }
    s.refresh_all_tiles();
    EXPECT_EQ(m.step_mask[0], 0);
    EXPECT_EQ(m.step_mask[tile(0, 199)], 0);
    EXPECT_EQ(m.step_mask[tile(1, 200)], 0);
    EXPECT_EQ(m.step_mask[tile(199, 1)], 0);
    EXPECT_EQ(s.relabel_regions(RELABEL_NOW), 1);
    s.mark_tiles_dirty_around(4, 199, 0);
    s.mark_tiles_dirty_around(4, 0, 199);
}

// Tile flags, heights and wall damage are bit sets and amounts that a file
// may hold in any combination: the rebuild and the searches stay inside
// the map whatever they are.
TEST(HostileTiles, AnyFlagsAnywhere) {
    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;
    for (uint32_t seed : {1u, 77u}) {
        flat_world();
        TableGenerator gen{seed};
        for (int32_t t = 0; t < MAP_TILES; ++t) {
            const uint32_t a = static_cast<uint32_t>(gen.next()), b = static_cast<uint32_t>(gen.next());
            // Mostly open ground, with every flag somewhere.
            m.tile_flags[t] = (a % 4 == 0) ? (a << 17) ^ (b << 2) ^ b : 0;
            m.height[t] = static_cast<uint8_t>(b);
            m.base_height[t] = static_cast<uint8_t>(a);
            m.wall_damage[t] = static_cast<uint8_t>(a >> 7);
        }
        m.rebuild_world_after_load(CURRENT_FILE_VERSION);
        std::array<uint8_t, PATH_BYTES> path{};
        for (const auto& [fx, fy, tx, ty] :
             {std::array{2, 199, 397, 200}, std::array{199, 2, 200, 397}, std::array{150, 150, 160, 300}}) {
            for (int32_t mode = 0; mode < 3; ++mode) {
                s.set_path_buffer(path.data());
                s.from_x = fx, s.from_y = fy, s.to_x = tx, s.to_y = ty;
                s.ignore_units = mode == 1;
                s.moat_walk = mode == 2;
                s.find_path(0, mode == 0 ? 0 : 1);
            }
            s.ignore_units = s.moat_walk = 0;
            s.flood_for_assault(fx, fy, tx, ty, FLOOD_LIMIT_FULL, FLOOD_FRESH);
            s.set_path_buffer(path.data());
            s.build_wander_path(4, 1, 0);
            s.mark_tiles_dirty_around(16, fx, fy);
        }
        m.set_rotation(6);
        EXPECT_EQ(s.relabel_regions(RELABEL_NOW), 1);
    }
}

}  // namespace
}  // namespace vk
