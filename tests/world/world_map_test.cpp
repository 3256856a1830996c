// The world map object: neighbour offsets, clearing and the new map, the
// border rings of every map size, rotation, the displayed heights and the
// terrain edits the new map uses.
#include "people/chimps.h"
#include "platform/core/random_table.h"
#include "ui/screens.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace vk {
namespace {

using test::flat_world;

TEST(WorldMapTiles, NeighbourOffsetsReachEveryExistingNeighbour) {
    const WorldMap& m = g_world_map;
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        const int32_t y = TILE_ROW[static_cast<size_t>(t)];
        const int32_t x = tile_x(t, y);
        for (int32_t d = 0; d < 8; ++d) {
            const int32_t n = tile_at(x + DIRECTION_STEPS[d].dx, y + DIRECTION_STEPS[d].dy);
            if (n < 0) continue;
            ASSERT_EQ(t + m.neighbour_offsets[y][d], n) << x << "," << y << " dir " << d;
        }
    }
    EXPECT_EQ(m.row_length[0], 2);
    EXPECT_EQ(m.row_length[199], 400);
    EXPECT_EQ(m.row_length[200], 400);
    // Rows 199 and 200 have offsets of their own.
    const int32_t row199[8] = {-399, -398, 1, 401, 400, 399, -1, -400};
    const int32_t row200[8] = {-400, -399, 1, 400, 399, 398, -1, -401};
    for (int32_t d = 0; d < 8; ++d) {
        EXPECT_EQ(m.neighbour_offsets[199][d], row199[d]);
        EXPECT_EQ(m.neighbour_offsets[200][d], row200[d]);
    }
    // A walk from row 199 south and back north returns to its start.
    const int32_t start = tile_at(120, 199);
    const int32_t south = start + m.neighbour_offsets[199][4];
    EXPECT_EQ(south, tile_at(120, 200));
    EXPECT_EQ(south + m.neighbour_offsets[200][0], start);
}

TEST(WorldMapTiles, ClearingDrawsTheRandomLayerFromTheRandomCursor) {
    WorldMap& m = g_world_map;
    RandomTable& r = g_random_table;
    r.cursor_a = 1234;
    m.world_map_clear();
    std::vector<int16_t> first(m.tile_random, m.tile_random + MAP_TILES);
    EXPECT_EQ(r.cursor_a, (1234 + MAP_TILES) % RANDOM_TABLE_SIZE);
    r.cursor_a = 1234;
    m.world_map_clear();
    EXPECT_TRUE(std::equal(first.begin(), first.end(), m.tile_random));
    EXPECT_EQ(m.tile_random[0], r.table[1234]);
    EXPECT_EQ(m.rotation, 0);
    EXPECT_EQ(m.pending_rotation, 8);
}

TEST(WorldMapTiles, NewMapIsFlatWithSmallBumps) {
    WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    int32_t bumps = 0;
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((m.tile_flags[t] & TILE_BORDER_MASK) != 0) {
            ASSERT_EQ(m.height[t], 8);  // the rings are lowered by the map size
            continue;
        }
        ASSERT_GE(m.height[t], 8);
        ASSERT_EQ(m.base_height[t], m.height[t]);
        const int32_t low = m.tile_random[t] & 0xFF;
        const int32_t least = low == 128 ? 10 : (low == 0 || low == 1 ? 9 : 8);
        ASSERT_GE(m.height[t], least);
        if (m.height[t] > 8) ++bumps;
    }
    EXPECT_GT(bumps, 0);
    EXPECT_EQ(m.side_sprite[tile_at(199, 100)], 1);
    // One region of every tile that is not a ring, at most a handful of
    // bumps apart (a bump is never more than 16 above its neighbours).
    EXPECT_EQ(g_tile_searcher.region_count, 2);
    EXPECT_EQ(g_tile_searcher.region_sizes[1], 78804);
}

// The new map clears the screen state's flag of a world on the game views.
TEST(WorldMapTiles, NewMapClearsTheGameViewFlag) {
    g_game_facts.game_running = 1;
    g_world_map.reset_world_for_new_map();
    EXPECT_EQ(g_game_facts.game_running, 0);
}

// The expected ring bits of a tile for a playable size n.
uint32_t expected_rings(int32_t x, int32_t y, int32_t n) {
    const int32_t L = map_row_length(y);
    const int32_t p = x - map_row_first_x(y);
    // The full map's rings.
    if (p == 0 || p == L - 1) return TILE_BORDER_OUTER;
    if (p == 1 || p == L - 2) return TILE_BORDER_INNER;
    const int32_t m = (400 - n) / 2;
    if (y < m || y > 399 - m || p < m || p > L - 1 - m) return TILE_BORDER_OUTER;  // outside
    const int32_t k = p - m, ln = L - 2 * m;
    uint32_t bits = 0;
    if (k == 0 || k == ln - 1) bits |= TILE_BORDER_OUTER;
    if (k == 1 || k == ln - 2) bits |= TILE_BORDER_INNER;
    return bits;
}

TEST(WorldMapSize, EveryMapSizeHasItsRings) {
    WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    for (int32_t n : {400, 300, 200, 160, 100}) {
        m.set_playable_size(n);
        EXPECT_EQ(m.playable_size, n);
        int32_t inside = 0;
        for (int32_t t = 0; t < MAP_TILES; ++t) {
            const int32_t y = TILE_ROW[static_cast<size_t>(t)];
            const int32_t x = tile_x(t, y);
            const uint32_t bits = m.tile_flags[t] & TILE_BORDER_MASK;
            ASSERT_EQ(bits, expected_rings(x, y, n)) << "size " << n << " at " << x << "," << y;
            if (bits != 0) ASSERT_EQ(m.height[t], 0);
            else ++inside;
        }
        // Inside: rows of L - 2m tiles less their four ring tiles.
        const int32_t margin = (400 - n) / 2;
        int32_t expected = 0;
        for (int32_t y = margin; y <= 399 - margin; ++y) expected += std::max(0, map_row_length(y) - 2 * margin - 4);
        EXPECT_EQ(inside, expected) << "size " << n;
    }
    // The full map has only its own rings: the top row's two tiles are outer only.
    m.set_playable_size(400);
    EXPECT_EQ(m.tile_flags[0], TILE_BORDER_OUTER);
    EXPECT_EQ(m.tile_flags[1], TILE_BORDER_OUTER);
    // The top row of a smaller diamond carries both bits on both tiles.
    m.set_playable_size(300);
    EXPECT_EQ(m.tile_flags[tile_at(199, 50)] & TILE_BORDER_MASK, TILE_BORDER_MASK);
    EXPECT_EQ(m.tile_flags[tile_at(200, 50)] & TILE_BORDER_MASK, TILE_BORDER_MASK);
}

TEST(WorldMapSize, ShrinkingAndGrowingRestoresHeights) {
    WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    m.set_playable_size(400);
    const int32_t t = tile_at(199, 60);  // inside 400, outside 200
    m.height[t] = 40;
    m.base_height[t] = 40;
    m.set_playable_size(200);
    EXPECT_EQ(m.height[t], 0);
    EXPECT_NE(m.tile_flags[t] & TILE_BORDER_OUTER, 0u);
    m.set_playable_size(400);
    EXPECT_EQ(m.height[t], 40);
    EXPECT_EQ(m.tile_flags[t] & TILE_BORDER_MASK, 0u);
}

TEST(WorldMapSize, NextSmallerSizeCycles) {
    WorldMap& m = g_world_map;
    const std::pair<int32_t, int32_t> cases[] = {{400, 300}, {300, 200}, {200, 160}, {160, 100},
                                                 {100, 400}, {350, 300}, {450, 400}, {0, 400}};
    for (const auto& [from, to] : cases) {
        m.next_smaller_map_size(from);
        EXPECT_EQ(m.playable_size, to) << from;
    }
}

TEST(WorldMapRotation, PendingRotationTurnsTheViewDirections) {
    WorldMap& m = g_world_map;
    struct Case {
        int32_t rotation, direction, side_a, side_b, row_step;
    };
    const Case cases[] = {{2, 5, 4, 6, 1}, {4, 7, 6, 0, -1}, {6, 1, 0, 2, -1}, {0, 3, 2, 4, 1}};
    m.set_rotation(0);
    for (const Case& c : cases) {
        m.request_rotation(c.rotation);
        EXPECT_NE(m.rotation, c.rotation);  // nothing turns before the tick
        m.apply_pending_rotation();
        EXPECT_EQ(m.rotation, c.rotation);
        EXPECT_EQ(m.pending_rotation, 8);
        EXPECT_EQ(m.view_direction, c.direction);
        EXPECT_EQ(m.view_side_a, c.side_a);
        EXPECT_EQ(m.view_side_b, c.side_b);
        EXPECT_EQ(m.view_row_step, c.row_step);
        EXPECT_EQ(m.pass_requests[PASS_TEXTURES], 1);  // every pass redoes the map
    }
    // An odd rotation turns the rotation but not the directions.
    m.set_rotation(3);
    EXPECT_EQ(m.rotation, 3);
    EXPECT_EQ(m.view_direction, 3);
}

TEST(WorldMapHeights, AnimatedFlatteningAndItsEnd) {
    WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    m.start_height_view_change(2);
    m.step_height_view();
    ASSERT_EQ(m.height_view_mode, 2);
    m.start_height_view_change(3);
    const int32_t expected_255[] = {225, 195, 165, 135, 105, 85, 77, 73, 70, 68, 66, 65, 64};
    for (int32_t v : expected_255) {
        m.step_height_view();
        EXPECT_EQ(m.displayed_height[255], v);
        EXPECT_EQ(m.displayed_height[0], 0);
        EXPECT_EQ(m.displayed_height[1], 1);
    }
    EXPECT_EQ(m.height_view_state, 1);
    EXPECT_EQ(m.height_view_request, 3);
    // One more step finds nothing left to move.
    m.step_height_view();
    EXPECT_EQ(m.height_view_state, 2);
    EXPECT_EQ(m.height_view_request, 0);
    EXPECT_EQ(m.full_heights_shown, 0);
    EXPECT_EQ(m.run_tick_while_paused, 1);
    // While moving, every tile's side height held its displayed height.
    EXPECT_EQ(m.side_height[tile_at(199, 100)], m.displayed_height[m.height[tile_at(199, 100)]]);

    // Mode 1 flattens at once and moves entry 0 to 1; mode 4 climbs back,
    // and brings entry 0 down again so that the change ends.
    m.start_height_view_change(1);
    m.step_height_view();
    EXPECT_EQ(m.displayed_height[0], 1);
    EXPECT_EQ(m.displayed_height[255], 64);
    m.start_height_view_change(4);
    int32_t steps = 0;
    while (m.height_view_request != 0 && steps < 100) {
        m.step_height_view();
        ++steps;
    }
    EXPECT_GT(steps, 1);
    EXPECT_EQ(m.full_heights_shown, 1);
    for (int32_t h = 0; h < 256; ++h) ASSERT_EQ(m.displayed_height[h], h);
}

TEST(WorldMapHeights, RepeatedOrLockedRequests) {
    WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    m.start_height_view_change(2);
    m.step_height_view();
    m.start_height_view_change(3);
    m.step_height_view();
    const int32_t partway = m.displayed_height[255];
    // The same mode again does not restart the animation.
    m.start_height_view_change(3);
    m.step_height_view();
    EXPECT_LT(m.displayed_height[255], partway);
    // The schematic view forces full heights at once.
    m.set_full_height_lock(1);
    EXPECT_EQ(m.schematic_view, 1);
    m.start_height_view_change(3);
    EXPECT_EQ(m.height_view_request, 2);
    m.step_height_view();
    EXPECT_EQ(m.displayed_height[255], 255);
}

TEST(WorldMapHeights, FlatteningGivesDropHeightsToSomePersons) {
    WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    Chimp& dog = g_chimp_manager.slots[5];
    dog.status = CHIMP_ACTIVE, dog.type = 52, dog.z = 90, dog.jump = 20, dog.drop_offset = 3;
    Chimp& archer = g_chimp_manager.slots[6];
    archer.status = CHIMP_ACTIVE, archer.type = 22, archer.z = 90;
    m.start_height_view_change(2);
    m.step_height_view();
    m.start_height_view_change(3);
    EXPECT_EQ(dog.drop_height, 11);
    EXPECT_EQ(dog.drop_offset, 0);
    EXPECT_EQ(archer.drop_height, 0);
}

TEST(WorldMapBrush, RaiseAndLowerKeepsFloorsAndCeilings) {
    flat_world();
    WorldMap& m = g_world_map;
    const int32_t y = 150;
    const int32_t t = tile_at(150, y);
    // A dry tile of height 3 lowered by 5 ends at the floor of 8.
    m.height[t] = 3;
    m.brush_raise_lower(t, y, 1, -5);
    EXPECT_EQ(m.height[t], 8);
    EXPECT_EQ(m.base_height[t], 8);
    EXPECT_EQ(m.dirty_count[t], 2);
    // Dry land stops at 128.
    for (int32_t i = 0; i < 30; ++i) m.brush_raise_lower(t, y, 1, 10);
    EXPECT_EQ(m.height[t], 128);
    // Water is untouched in the dry mode and stays 0 in the water mode;
    // marsh rises to at most 20.
    const int32_t w = tile_at(151, y), marsh = tile_at(152, y);
    m.tile_flags[w] |= TILE_WATER;
    m.height[w] = 0;
    m.tile_flags[marsh] |= TILE_MARSH;
    m.brush_raise_lower(w, y, 1, 5);
    EXPECT_EQ(m.height[w], 0);
    m.brush_water_mode = 1;
    m.brush_raise_lower(w, y, 1, 5);
    EXPECT_EQ(m.height[w], 0);
    for (int32_t i = 0; i < 5; ++i) m.brush_raise_lower(marsh, y, 1, 10);
    EXPECT_EQ(m.height[marsh], 20);
    m.brush_water_mode = 0;
    // A river tile is stored 8 below the height the brush works with.
    const int32_t river = tile_at(153, y);
    m.tile_flags[river] |= TILE_RIVER;
    m.height[river] = 12;
    m.brush_raise_lower(river, y, 1, 2);
    EXPECT_EQ(m.base_height[river], 22);
    EXPECT_EQ(m.height[river], 14);
}

TEST(WorldMapBrush, BrushAreasAreDiamondsOfTheFourStraightSteps) {
    flat_world();
    WorldMap& m = g_world_map;
    const int32_t cx = 150, cy = 150, centre = tile_at(cx, cy);
    // Size 3: 13 cells, the tiles within two straight steps.
    std::set<int32_t> cells;
    int32_t t = centre, y = cy;
    for (int32_t i = 0; i < BRUSH_CELL_COUNTS[3]; ++i) {
        m.area_cell(AREA_FLOOD_ORDER, i, t, y, centre, cy);
        cells.insert(t);
        const int32_t x = tile_x(t, y);
        ASSERT_LE(std::abs(x - cx) + std::abs(y - cy), 2);
    }
    EXPECT_EQ(cells.size(), 13u);
    m.area_cell(AREA_FLOOD_ORDER, 1, t, y, centre, cy);
    EXPECT_EQ(t, tile_at(cx, cy - 1));  // the first cell is the north neighbour
}

TEST(WorldMapBrush, StepOrderCellsCoverTheBlocks) {
    WorldMap& m = g_world_map;
    const int32_t cx = 150, cy = 150, centre = tile_at(cx, cy);
    const std::pair<int32_t, int32_t> first_nine[] = {{0, 0},   {0, -1}, {1, 0}, {0, 1}, {-1, 0},
                                                      {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::set<std::pair<int32_t, int32_t>> seen;
    int32_t t = centre, y = cy;
    for (int32_t i = 0; i < 37; ++i) {
        m.area_cell(AREA_STEP_ORDER, i, t, y, centre, cy);
        const std::pair<int32_t, int32_t> offset{tile_x(t, y) - cx, y - cy};
        if (i < 9) {
            EXPECT_EQ(offset, first_nine[i]) << i;
        }
        if (i < 21) {
            EXPECT_FALSE(std::abs(offset.first) == 2 && std::abs(offset.second) == 2) << i;
        }
        EXPECT_TRUE(seen.insert(offset).second) << "cell " << i << " twice";
        EXPECT_LE(std::abs(offset.first), 3);
        EXPECT_LE(std::abs(offset.second), 3);
        EXPECT_LE(std::abs(offset.first) + std::abs(offset.second), 4);
    }
    EXPECT_EQ(seen.size(), 37u);
    // Near the map's corner a cell off the map is tile 0, a border tile.
    const int32_t corner = tile_at(199, 1);
    m.area_cell(AREA_STEP_ORDER, 6, t, y, corner, 1);  // north-east of (199, 1) is (200, 0)
    EXPECT_EQ(t, tile_at(200, 0));
    m.area_cell(AREA_STEP_ORDER, 5, t, y, corner, 1);  // north-west: off the map
    EXPECT_EQ(t, 0);
}

TEST(WorldMapBrush, RingCellsFromTheStartAndAtTheBorder) {
    flat_world();
    TileSearcher& s = g_tile_searcher;
    s.area_ring_cell(0, 150, 150);
    EXPECT_EQ(s.result_b[2], tile_at(150, 150));
    s.area_ring_cell(-3, 150, 150);
    EXPECT_EQ(s.result_b[2], tile_at(150, 150));
    // From the first open tile of row 100 the first cell (north) and the
    // fourth (west) are ring tiles.
    s.area_ring_cell(4, 101, 100);
    EXPECT_EQ(s.result_b[2], tile_at(100, 100));
    EXPECT_NE(g_world_map.tile_flags[s.result_b[2]] & TILE_BORDER_MASK, 0u);
    // Off the map there is nothing.
    s.area_ring_cell(1, 0, 0);
    EXPECT_EQ(s.result_b[2], 0);
}

}  // namespace
}  // namespace vk
