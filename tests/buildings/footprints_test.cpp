// Footprint tables, the footprint side of the build codes, the rings around
// a footprint and the direction mapping of the pieces.
#include "buildings/entrances.h"
#include "buildings/footprints.h"
#include "buildings/structures.h"
#include "world/editor_plants.h"
#include "world/world_map.h"

#include "support/printed_lists.h"

#include <gtest/gtest.h>

#include <map>

#include <utility>
#include <vector>

namespace vk {
namespace {

// The pieces of the cells in cell order for a side and rotation.
std::vector<int32_t> pieces(int32_t n, int32_t rotation) {
    // footprint_cell takes no rotation argument and picks the piece by the view rotation held in
    // the global map, so the helper sets it for the loop and puts the caller's value back at the
    // end.
    const int32_t held = g_world_map.rotation;
    g_world_map.rotation = rotation;
    std::vector<int32_t> out;
    for (int32_t i = 0; i < n * n; ++i) {
        // Each call overwrites the result fields in g_world_map, so the piece must be copied out
        // before the next cell is asked for.
        footprint_cell(i, n);
        out.push_back(g_world_map.footprint_piece);
    }
    g_world_map.rotation = held;
    return out;
}

TEST(Footprints, CellsAndPiecesOfTheSmallSides) {
    footprint_cell(0, 1);
    EXPECT_EQ(g_world_map.footprint_count, 1);
    EXPECT_EQ(g_world_map.footprint_x, 0);
    EXPECT_EQ(g_world_map.footprint_y, 0);
    // The expected lists read row by row from the north-west cell, x running fastest. Each step of
    // 2 in rotation turns the grid a quarter clockwise: side 2 goes from rows 3 2 / 1 0 to rows 1
    // 3 / 0 2. Rotation 4 is therefore the list of rotation 0 read backwards, as side 3 shows
    // below.
    EXPECT_EQ(pieces(1, 0), (std::vector<int32_t>{0}));
    EXPECT_EQ(pieces(2, 0), (std::vector<int32_t>{3, 2, 1, 0}));
    EXPECT_EQ(pieces(2, 2), (std::vector<int32_t>{1, 3, 0, 2}));
    // Side 3 by rows y = 0, 1, 2.
    EXPECT_EQ(pieces(3, 0), (std::vector<int32_t>{8, 7, 5, 6, 4, 2, 3, 1, 0}));
    EXPECT_EQ(pieces(3, 2), (std::vector<int32_t>{3, 6, 8, 1, 4, 7, 0, 2, 5}));
    EXPECT_EQ(pieces(3, 4), (std::vector<int32_t>{0, 1, 3, 2, 4, 6, 5, 7, 8}));
    EXPECT_EQ(pieces(3, 6), (std::vector<int32_t>{5, 2, 0, 7, 4, 1, 8, 6, 3}));
    // Cell 7 of side 3 splits into x = 7 % 3 = 1 and y = 7 / 3 = 2; the count is the whole
    // footprint, 3 * 3 = 9.
    footprint_cell(7, 3);
    EXPECT_EQ(g_world_map.footprint_count, 9);
    EXPECT_EQ(g_world_map.footprint_x, 1);
    EXPECT_EQ(g_world_map.footprint_y, 2);
}

TEST(Footprints, EverySideNumbersItsPiecesOnceAndAgreesWithTheRockFootprints) {
    for (int32_t n = 2; n <= FOOTPRINT_SIDE_MAX; ++n)
        for (int32_t r = 0; r < 8; r += 2) {
            // One counter per piece number. With n * n cells and n * n counters, a one in every
            // counter means the pieces are a permutation of 0 to n * n - 1, none missing or
            // repeated.
            std::vector<int32_t> seen(static_cast<size_t>(n * n), 0);
            for (int32_t i = 0; i < n * n; ++i) {
                const FootprintCell c = footprint_table_cell(i, n);
                EXPECT_EQ(c.x, i % n);
                EXPECT_EQ(c.y, i / n);
                ++seen[static_cast<size_t>(c.piece[r / 2])];
                // The table holds its pieces by quarter turn, hence r / 2, while footprint_cell_at
                // takes the rotation itself, 0 to 6.
                EXPECT_EQ(c.piece[r / 2], footprint_cell_at(i, n, r).piece) << n << " " << r << " " << i;
            }
            for (int32_t k : seen) EXPECT_EQ(k, 1);
        }
    // Outside the tables: nothing.
    footprint_cell(9, 3);
    EXPECT_EQ(g_world_map.footprint_count, 0);
    // Cell 9 above is one past the last cell of side 3. Here the cell index is good for any side,
    // so it is side 14 that gives the count of 0.
    footprint_cell(0, 14);
    EXPECT_EQ(g_world_map.footprint_count, 0);
}

TEST(Footprints, BorderCells) {
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(is_footprint_border_cell(i, 2), 1);
    EXPECT_EQ(is_footprint_border_cell(0, 1), 1);
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(is_footprint_border_cell(i, 3), i == 4 ? 0 : 1);
    // On side 5, cell 6 is (1, 1), one step inside the edge, and cell 9 is (4, 1), on the east
    // edge.
    EXPECT_EQ(is_footprint_border_cell(6, 5), 0);
    EXPECT_EQ(is_footprint_border_cell(9, 5), 1);
}

// The footprint side of every build code, as the side table prints it; a
// code the table does not list has no side.
TEST(Footprints, SideOfTheBuildCodes) {
    // Side 0 is a listed value and differs from the -1 expected for codes without a row. No code
    // has side 8 or 12.
    const std::pair<int32_t, const char*> rows[] = {
        {0, "120-123, 129, 148, 210, 211, 270-286"},
        {1, "58, 98, 99, 248-251, 322"},
        {2, "44, 45, 55, 59, 104, 106, 107, 110, 160-165, 176, 252-257, 306, 313-321"},
        {3, "51, 74, 78, 140-143, 166-168, 175, 177, 190-194, 305, 308, 310, 312, 330"},
        {4, "50, 54, 57, 66, 75, 76, 80-85, 90, 91, 111, 169-171, 180, 258-260"},
        {5, "52, 77, 86-89, 92, 102, 105, 112, 144, 145, 301-304, 307, 311, 324-326"},
        {6, "56, 65, 93, 95, 113, 114, 327, 328"},
        {7, "60-62, 101, 146, 147"},
        {9, "63, 70, 71, 96"},
        {10, "73"},
        {11, "64, 72"},
        {13, "97"},
    };
    std::map<int32_t, int32_t> side_of;
    for (const auto& [side, codes] : rows)
        for (const int32_t code : test::listed(codes)) {
            // Checked before the write, since the map would otherwise let a later row silently
            // replace the side of an earlier one.
            EXPECT_EQ(side_of.count(code), 0u) << "code " << code << " listed twice";
            side_of[code] = side;
        }
    // The range runs past both ends of the list, whose highest code is 330, so the gaps and the
    // outside are checked for -1 too.
    for (int32_t code = -1; code <= 400; ++code) {
        const auto it = side_of.find(code);
        EXPECT_EQ(footprint_side_of_code(code), it != side_of.end() ? it->second : -1) << code;
    }
}

TEST(Footprints, DirectionsTurnWithTheView) {
    const int32_t held = g_world_map.rotation;
    // Rows are the rotations 0, 2, 4, 6 and columns follow dirs. Codes 80 and 81 swap between 0
    // and 1 at each quarter turn. The odd directions give 2 to 5 and step back by one, wrapping:
    // direction 1 gives 2, 5, 4, 3.
    const int32_t expect[4][6] = {{1, 0, 2, 3, 4, 5}, {0, 1, 5, 2, 3, 4}, {1, 0, 4, 5, 2, 3}, {0, 1, 3, 4, 5, 2}};
    const int32_t dirs[6] = {80, 81, 1, 3, 5, 7};
    for (int32_t r = 0; r < 4; ++r) {
        g_world_map.rotation = 2 * r;
        for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(rotate_sprite_direction(dirs[k]), expect[r][k]);
        EXPECT_EQ(rotate_sprite_direction(2), 0);
    }
    // An odd rotation is none of the four views, and 80 then gives 0.
    g_world_map.rotation = 3;
    EXPECT_EQ(rotate_sprite_direction(80), 0);
    g_world_map.rotation = held;
}

// Collects the ring at distance 1 with no shift. A side of s has s cells along each edge, and the
// corner variant adds four. The results land in ring_dx and ring_dy, relative to the footprint's
// origin, and are read after each call.
std::vector<std::pair<int32_t, int32_t>> ring(int32_t s, bool corners) {
    std::vector<std::pair<int32_t, int32_t>> out;
    const int32_t count = corners ? 4 * s + 4 : 4 * s;
    for (int32_t i = 0; i < count; ++i) {
        if (corners) footprint_corner_ring_cell(s, 1, i, 0);
        else footprint_ring_cell(s, 1, i, 0);
        out.emplace_back(g_structure_table.ring_dx, g_structure_table.ring_dy);
    }
    return out;
}

using Cells = std::vector<std::pair<int32_t, int32_t>>;

// The start is x = s / 2 rounded down, on the row above the footprint: 0, 1, 1 and 3 for sides 1,
// 2, 3 and 7. The plain ring skips the diagonal corners, so side 2 steps from (1, -1) straight to
// (2, 0).
TEST(Rings, ClockwiseFromTheNorthMiddle) {
    EXPECT_EQ(ring(1, false), (Cells{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}));
    EXPECT_EQ(ring(2, false), (Cells{{1, -1}, {2, 0}, {2, 1}, {1, 2}, {0, 2}, {-1, 1}, {-1, 0}, {0, -1}}));
    EXPECT_EQ(
        ring(3, false),
        (Cells{{1, -1}, {2, -1}, {3, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 3}, {-1, 2}, {-1, 1}, {-1, 0}, {0, -1}}));
    // Side 7 follows the same rule: from (3, -1), the east edge from cell 4.
    const Cells seven = ring(7, false);
    ASSERT_EQ(seven.size(), 28u);
    EXPECT_EQ(seven[0], (std::pair<int32_t, int32_t>{3, -1}));
    EXPECT_EQ(seven[4], (std::pair<int32_t, int32_t>{7, 0}));
    EXPECT_EQ(seven[27], (std::pair<int32_t, int32_t>{2, -1}));
    // The corner ring of side 3 starts at (1, -1) and holds the four corners.
    const Cells corner = ring(3, true);
    ASSERT_EQ(corner.size(), 16u);
    // With corners, each edge takes s + 1 = 4 indexes, so the corners fall at 2, 6, 10 and 14.
    EXPECT_EQ(corner[0], (std::pair<int32_t, int32_t>{1, -1}));
    EXPECT_EQ(corner[2], (std::pair<int32_t, int32_t>{3, -1}));
    EXPECT_EQ(corner[6], (std::pair<int32_t, int32_t>{3, 3}));
    EXPECT_EQ(corner[10], (std::pair<int32_t, int32_t>{-1, 3}));
    EXPECT_EQ(corner[14], (std::pair<int32_t, int32_t>{-1, -1}));
    EXPECT_EQ(corner[15], (std::pair<int32_t, int32_t>{0, -1}));
}

TEST(Rings, ShiftAlongTheQuarterAndDistanceOutward) {
    // Cell 10 of side 3 is (-1, 0): the distance moves it out by 2 more.
    footprint_ring_cell(3, 3, 10, 0);
    EXPECT_EQ(g_structure_table.ring_dx, -3);
    EXPECT_EQ(g_structure_table.ring_dy, 0);
    // Cell 4 (3, 2) of quarter 1 moves by the shift in x and is final.
    footprint_ring_cell(3, 5, 4, 2);
    // 3 + 2 = 5. The distance of 5 is left out here; adding its 4 extra steps would give 9.
    EXPECT_EQ(g_structure_table.ring_dx, 5);
    EXPECT_EQ(g_structure_table.ring_dy, 2);
    // Cell 0 (1, -1) of quarter 0: y - shift, then out by the distance.
    footprint_ring_cell(3, 2, 0, 1);
    EXPECT_EQ(g_structure_table.ring_dx, 1);
    // -1 - 1 = -2 by the shift, then one more step out for distance 2 gives -3.
    EXPECT_EQ(g_structure_table.ring_dy, -3);
    // Indexes wrap around the ring.
    footprint_ring_cell(3, 1, 13, 0);
    // Side 3 has 12 plain ring cells, so index 13 is cell 1, (2, -1).
    EXPECT_EQ(g_structure_table.ring_dx, 2);
    EXPECT_EQ(g_structure_table.ring_dy, -1);
}

}  // namespace
}  // namespace vk
