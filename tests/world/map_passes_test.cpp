// The map passes on small fixtures: side faces and hidden tiles, slope
// shade, the appearance pass's sprites and bits for land, walls and water,
// blend codes and texture frames, and the changed-row protocol.
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "ui/screens.h"
#include "world/render_fixture.h"
#include "world/world_fixture.h"

#include "world/map_passes.h"
#include "world/terrain_textures.h"
#include "world/tile_appearance.h"
#include "world/tile_faces.h"

#include <gtest/gtest.h>

#include <set>

namespace vk {
namespace {

using test::set_height;
using test::tile;

class MapPassesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(render_fixture::load_terrain_art()); }
    static void TearDownTestSuite() { g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES); }
    void SetUp() override { test::flat_world(); }
    void TearDown() override { g_world_map.rotation = 0; }
    static WorldMap& m() { return g_world_map; }
    static void passes() { render_fixture::run_all_passes(); }
    static int32_t r(int32_t t) { return static_cast<uint16_t>(m().tile_random[t]); }
};

TEST_F(MapPassesTest, SideFacesAndHiddenTiles) {
    // Rotation 0 looks toward SE: (x + 1, y + 1) is in front.
    set_height(100, 200, 40);  // a raised tile over flat ground
    set_height(120, 200, 8);
    set_height(122, 202, 48);  // two steps in front of (120, 200), 40 higher
    set_height(130, 200, 8);
    set_height(132, 202, 32);  // only 24 higher: not hidden
    set_height(140, 200, 40);
    m().tile_flags[tile(140, 200)] |= TILE_WATER;
    passes();
    const int32_t t = tile(100, 200);
    EXPECT_EQ(m().side_height[t], 32);
    EXPECT_EQ(m().appearance_bits[t] & 3, 0);  // both sides lower
    EXPECT_EQ(m().side_height[tile(120, 200)], 255);
    EXPECT_NE(m().side_height[tile(130, 200)], 255);
    EXPECT_EQ(m().side_height[tile(140, 200)], 32);
    EXPECT_EQ(m().appearance_bits[tile(140, 200)] & 3, 0);
    // A tile below a raised side neighbour: that side is covered.
    set_height(150, 200, 40);
    set_height(151, 200, 40);  // E = view side a at rotation 0
    passes();
    EXPECT_EQ(m().side_height[tile(150, 200)], 32);
    EXPECT_EQ(m().appearance_bits[tile(150, 200)] & 3, 2);
}

TEST_F(MapPassesTest, SlopeShadeByTheLight) {
    // Light from SW at rotation 0 (A = 5), its opposite NE.
    set_height(100, 200, 30);
    set_height(99, 201, 20);   // toward the light, more than 4 lower
    set_height(101, 199, 40);  // away from it, more than 4 higher
    set_height(110, 200, 30);
    set_height(109, 201, 20);  // only lower toward the light
    passes();
    EXPECT_EQ(m().slope_shade[tile(150, 150)], 2);
    EXPECT_EQ(m().slope_shade[tile(100, 200)], 0);
    EXPECT_EQ(m().slope_shade[tile(110, 200)], 1);
}

TEST_F(MapPassesTest, PlainGroundSpritesAndChevronSides) {
    const int32_t t = tile(100, 210);
    set_height(100, 210, 60);
    m().texture_kind[t] = 0;
    // A steep single tile above flat land: the height band picks the frame.
    passes();
    const int32_t band = 60 / 8 - 1;
    const int32_t slope = m().slope_shade[t];
    EXPECT_FALSE(m().tile_flags[t] & TILE_TEXTURED);
    // Its back neighbour lies more than 20 lower: the stony variant.
    EXPECT_EQ(m().ground_sprite[t], terrain_frame(COLL_TILE_LAND_AND_STONES, band * 32 + slope * 4 + (r(t) & 3)));
    // 60 over 8: a cliff (more than 20 higher than its front tiles).
    EXPECT_TRUE(m().appearance_bits[t] & 0x0800);
    int32_t frame = 0;
    analyse_cliff(m(), t, 100, 210, frame);
    EXPECT_EQ(m().side_sprite[t], terrain_frame(COLL_TILE_CLIFFS, frame - 1));
    // A gentle step keeps a chevron side.
    const int32_t u = tile(100, 230);
    set_height(100, 230, 20);
    passes();
    EXPECT_FALSE(m().appearance_bits[u] & 0x0800);
    EXPECT_EQ(m().side_sprite[u],
              terrain_frame(COLL_TILE_CHEVRONS, (20 / 8 - 1) * 32 + m().slope_shade[u] * 4 + (r(u) & 3)));
}

TEST_F(MapPassesTest, BlendCodesInnerAndEdge) {
    // Flat ground at height 8 is textured everywhere; one tile at 9 is not.
    set_height(100, 200, 9);
    passes();
    const int32_t inner = tile(150, 150);
    EXPECT_TRUE(m().tile_flags[inner] & TILE_TEXTURED);
    EXPECT_EQ(m().blend_code[inner], 2);
    EXPECT_FALSE(m().tile_flags[tile(100, 200)] & TILE_TEXTURED);
    EXPECT_EQ(m().blend_code[tile(101, 200)], 1);
    EXPECT_EQ(m().blend_code[tile(101, 201)], 1);
    // The texture pass draws them: inner flat frames from D, edge from C or D.
    const int32_t s = r(inner);
    EXPECT_EQ(m().ground_sprite[inner], terrain_frame(COLL_TILE_LAND_MACROS, 337 - 1 + (s & 3)));
    const int32_t e = tile(101, 200);
    EXPECT_EQ(m().ground_sprite[e], terrain_frame(COLL_TILE_LAND_MACROS, 325 - 1 + (r(e) & 7)));
}

TEST_F(MapPassesTest, WaterBlocksOfFourGetBlockCodes) {
    for (int32_t y = 200; y < 204; ++y)
        for (int32_t x = 100; x < 104; ++x) {
            set_height(x, y, 0);
            m().tile_flags[tile(x, y)] |= TILE_WATER;
        }
    for (int32_t y = 220; y < 230; ++y)
        for (int32_t x = 100; x < 103; ++x) {
            set_height(x, y, 0);
            m().tile_flags[tile(x, y)] |= TILE_WATER;
        }
    passes();
    const int32_t v = m().tile_random[tile(100, 200)] & 15;
    for (int32_t k = 0; k < 16; ++k)
        EXPECT_EQ(m().blend_code[tile(100 + (k & 3), 200 + (k >> 2))], static_cast<int16_t>(16 + 64 * k + 4096 * v))
            << k;
    for (int32_t y = 220; y < 230; ++y) EXPECT_EQ(m().blend_code[tile(101, y)], 2) << y;
}

TEST_F(MapPassesTest, WaterBlockGroupingStaysOnTheMap) {
    // Water along the last rows: a block reaching row 400 would read past
    // the row table.
    for (int32_t y = 394; y < 400; ++y)
        for (int32_t x = 194; x < 206; ++x) {
            const int32_t t = tile_at(x, y);
            if (t < 0 || (m().tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
            m().tile_flags[t] |= TILE_WATER;
            m().height[t] = 0;
        }
    passes();
    EXPECT_EQ(m().blend_code[tile(200, 397)], 2);
}

TEST_F(MapPassesTest, WaterShoreAndFirstRing) {
    for (int32_t y = 200; y < 210; ++y)
        for (int32_t x = 100; x < 110; ++x) {
            set_height(x, y, 0);
            m().tile_flags[tile(x, y)] |= TILE_WATER;
        }
    set_height(105, 199, 30);  // behind (105, 200): N at rotation 0
    passes();
    const int32_t t = tile(105, 200);
    EXPECT_EQ(m().ground_sprite[t], terrain_frame(COLL_TILE_SEA_NEW_01, 1500));
    EXPECT_TRUE(m().appearance_bits[t] & 0x40);
    // Open water in the middle, shore water at the west edge with land W.
    const int32_t mid = tile(105, 205);
    EXPECT_EQ(m().ground_sprite[mid], terrain_frame(COLL_TILE_SEA_NEW_01, r(mid) & 7));
    const int32_t west = tile(100, 205);
    EXPECT_TRUE(m().appearance_bits[west] & 0x100);
    int32_t g = 1, f = 0;
    // Land at W, NW, SW (0x02 | 0x01 | 0x04 = 0x07): frames 12.. in 4 variants.
    g = 4, f = 12;
    const int32_t band = std::max(m().slope_shade[west] - 2, 0);
    EXPECT_EQ(m().ground_sprite[west], terrain_frame(COLL_TILE_SEA_NEW_01, f + r(west) % g + 102 + 42 + 246 * band));
}

// A river tile with the flowing overlay (texture bit 0x20) faces the
// direction held in bits 5 to 9 of its second layer, turned by the view;
// at rotation 0 the direction is taken whole, not reduced to the eight.
TEST_F(MapPassesTest, TheRiverOverlayFacesItsStoredDirection) {
    for (int32_t y = 200; y < 205; ++y)
        for (int32_t x = 150; x < 155; ++x) {
            set_height(x, y, 0);
            m().tile_flags[tile(x, y)] |= TILE_RIVER;
        }
    const int32_t t = tile(152, 202);
    struct Case {
        int32_t direction, bit3, rotation, frame;
    };
    const Case cases[] = {
        {3, 0, 0, 908 + 24},           // 908 + 8 x 3
        {3, 1, 0, 908 + 64 + 24},      // bit 3 of the layer: 64 further
        {10, 1, 0, 908 + 64 + 80},     // 10 taken whole at rotation 0
        {10, 0, 2, 908},               // (10 - 2) mod 8 = 0
        {3, 0, 6, 908 + 40},           // (3 - 6) mod 8 = 5
    };
    for (const Case& c : cases) {
        m().rotation = c.rotation;
        m().texture_kind[t] = 0x20;
        m().layer2_sprite[t] = static_cast<int16_t>((c.direction << 5) | (c.bit3 << 3));
        m().mark_all_tiles_dirty();
        passes();
        EXPECT_EQ(m().ground_sprite[t], terrain_frame(COLL_TILE_SEA8, c.frame))
            << "direction " << c.direction << " rotation " << c.rotation;
    }
    m().rotation = 0;
}

// The open-top bit (0x10): a neighbour of another height behind a raised
// tile closes the top only for the first look; the front and the sides
// then decide it alone (open when none of them rises over the tile).
// Beside a wheat field the tile counts as blocked and its top stays closed.
TEST_F(MapPassesTest, TheOpenTopIsDecidedByTheFrontAndSidesAfterAHigherNeighbour) {
    for (int32_t y = 197; y <= 203; ++y)
        for (int32_t x = 97; x <= 103; ++x) set_height(x, y, 20);
    set_height(100, 199, 21);  // behind (100, 200) at rotation 0
    passes();
    const int32_t t = tile(100, 200);
    EXPECT_NE(m().appearance_bits[t] & 0x10, 0) << "a higher tile behind";
    set_height(100, 199, 20);
    m().tile_flags[tile(99, 199)] |= TILE_FIELD_WHEAT;
    m().mark_all_tiles_dirty();
    passes();
    EXPECT_EQ(m().appearance_bits[t] & 0x10, 0) << "beside a wheat field";
    m().tile_flags[tile(99, 199)] &= ~TILE_FIELD_WHEAT;
}

// A ruin's ground: frame offset 12 of the ruins for the building types
// 9, 10, 11, 24, 25, 36, 37, 38, 40 to 46, 48, 52, 74 to 78 and 90 kept in
// the building-code layer, 0 for every other; then r AND 7, the second
// variant 4 further.
TEST_F(MapPassesTest, RuinsOfLargeBuildingsTakeTheSecondRowOfFrames) {
    std::set<int32_t> twelve = {9, 10, 11, 24, 25, 36, 37, 38, 40, 41, 42, 43, 44, 45, 46, 48, 52, 74, 75, 76, 77, 78, 90};
    const int32_t t = tile(150, 150);
    // The listed codes and the codes on either side of each run of them.
    const int32_t codes[] = {8,  9,  10, 11, 12, 23, 24, 25, 26, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45,
                             46, 47, 48, 49, 51, 52, 53, 73, 74, 75, 76, 77, 78, 79, 89, 90, 91};
    for (const int32_t code : codes) {
        for (const uint16_t variant : {uint16_t{0x2000}, uint16_t{0x4000}}) {
            m().building_code[t] = static_cast<uint8_t>(code);
            m().appearance_bits[t] = static_cast<uint16_t>(variant | 0x10);
            m().mark_all_tiles_dirty();
            passes();
            const int32_t offset = (twelve.count(code) != 0 ? 12 : 0) + (variant == 0x4000 ? 4 : 0);
            EXPECT_EQ(m().ground_sprite[t], terrain_frame(COLL_TILE_RUINS, offset + (r(t) & 7)))
                << "building code " << code << " variant " << std::hex << variant;
        }
    }
    m().building_code[t] = 0;
    m().appearance_bits[t] = 0;
}

// The cliff rule, by rotation and case, as the game's table gives it (x16,
// y16: x and y mod 16): case 1 (front-right low), 2 (front-left low), 3
// (both low, front not), cases 0 and 4 (r AND 31) + 1, 32 read as 1.
TEST_F(MapPassesTest, TheCliffFrameByRotationAndCase) {
    struct Row {
        int32_t rotation, x, y, case1, case2, case3;
    };
    const Row rows[] = {
        {0, 131, 197, 17 - 3, 31 - 5, 31 - 5}, {2, 131, 197, 17 - 5, 3 + 16, 5 + 16},
        {4, 131, 197, 3 + 2, 5 + 16, 5 + 16},  {6, 131, 197, 5 + 2, 31 - 3, 31 - 3},
        {0, 144, 208, 17, 31, 31},             {2, 144, 208, 17, 16, 16},
        {4, 144, 208, 2, 16, 16},              {6, 144, 208, 2, 31, 31},
    };
    for (const Row& row : rows) {
        m().set_rotation(row.rotation);
        const int32_t t = tile(row.x, row.y);
        auto around = [&](int32_t d) { return tile(row.x + DIRECTION_STEPS[d].dx, row.y + DIRECTION_STEPS[d].dy); };
        const int32_t R = around(m().view_side_b), L = around(m().view_side_a), F = around(m().view_direction);
        struct Shape {
            int32_t r_height, l_height, f_height, cliff_case, frame;
        };
        const Shape shapes[] = {
            {50, 100, 100, 1, row.case1},  // only the front-right low
            {100, 50, 100, 2, row.case2},  // only the front-left low
            {50, 50, 100, 3, row.case3},   // both low, the front not
            {50, 50, 50, 1, row.case1},    // all three low: case 1
        };
        for (const Shape& sh : shapes) {
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) m().height[tile(row.x + dx, row.y + dy)] = 100;
            m().height[R] = static_cast<uint8_t>(sh.r_height);
            m().height[L] = static_cast<uint8_t>(sh.l_height);
            m().height[F] = static_cast<uint8_t>(sh.f_height);
            int32_t frame = 0;
            EXPECT_EQ(analyse_cliff(m(), t, row.x, row.y, frame), sh.cliff_case) << "rotation " << row.rotation;
            EXPECT_EQ(frame, sh.frame) << "rotation " << row.rotation << " case " << sh.cliff_case << " at "
                                       << row.x << "," << row.y;
        }
        // Cases 0 and 4: (r AND 31) + 1, with 32 read as 1.
        for (const int16_t random : {int16_t{5}, int16_t{31}, int16_t{64 + 7}}) {
            m().tile_random[t] = random;
            const int32_t expected = (random & 31) + 1 > 31 ? 1 : (random & 31) + 1;
            for (const int32_t side : {100, 140}) {
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx) m().height[tile(row.x + dx, row.y + dy)] = 100;
                m().height[R] = m().height[L] = static_cast<uint8_t>(side);
                m().height[t] = static_cast<uint8_t>(side);
                int32_t frame = 0;
                const int32_t c = analyse_cliff(m(), t, row.x, row.y, frame);
                EXPECT_EQ(c, side == 100 ? 0 : 4) << "rotation " << row.rotation;
                EXPECT_EQ(frame, expected) << "rotation " << row.rotation << " random " << random;
            }
        }
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx) m().height[tile(row.x + dx, row.y + dy)] = 8;
    }
    m().set_rotation(0);
}

TEST_F(MapPassesTest, WallCornerAndBattlements) {
    // Walls W and S of a lower plain tile make corner 2.
    const int32_t t = tile(150, 150);
    set_height(149, 150, 40);
    set_height(150, 151, 40);
    m().tile_flags[tile(149, 150)] |= TILE_WALL;
    m().tile_flags[tile(150, 151)] |= TILE_WALL;
    passes();
    EXPECT_EQ(m().layer2_sprite[t], 40);
    EXPECT_EQ(m().appearance_bits[t] & 0x3c0, 0x200);
    EXPECT_EQ(m().edge_sprite[t], 46);
    // With the three diagonals beside the pair (NW, SW, SE) walled too the
    // corner goes.
    for (const auto& [x, y] : {std::pair{149, 149}, {149, 151}, {151, 151}}) {
        set_height(x, y, 40);
        m().tile_flags[tile(x, y)] |= TILE_WALL;
    }
    m().dirty_count[t] = 2;
    passes();
    EXPECT_EQ(m().appearance_bits[t] & 0x3c0, 0);

    // A battlement run E-W at rotation 0: frame 112 + (r & 3).
    for (int32_t x = 160; x < 166; ++x) {
        set_height(x, 170, 40);
        m().tile_flags[tile(x, 170)] |= TILE_WALL | TILE_WALL_PIECE;
    }
    passes();
    const int32_t w = tile(162, 170);
    EXPECT_EQ(m().ground_sprite[w],
              terrain_frame(COLL_TILE_LAND3, 112 + (r(w) & 3) + ((m().tile_flags[w] & TILE_WALL_CORNER) ? 8 : 0)));
}

TEST_F(MapPassesTest, NoRequestNoWorkAndOneTileReworksOnlyItsRows) {
    passes();
    WorldMap& map = m();
    // No pending appearance request: marked tiles stay as they are.
    const int32_t t = tile(200, 200);
    map.ground_sprite[t] = 7;
    map.dirty_count[t] = 2;
    g_tile_searcher.set_changed_rows(CHANGED_ROWS_ALL);
    update_tile_appearance(map);
    EXPECT_EQ(map.ground_sprite[t], 7);

    // A far marked tile outside the window keeps its sentinel while the
    // changed tile's rows are redone.
    const int32_t far = tile(200, 300);
    map.ground_sprite[far] = 7;
    map.dirty_count[far] = 2;
    map.dirty_count[t] = 0;
    g_tile_searcher.set_changed_rows(CHANGED_ROWS_NONE);
    set_height(200, 200, 60);
    g_tile_searcher.mark_tiles_dirty_around(2, 200, 200);
    EXPECT_GE(g_tile_searcher.changed_rows[0], 198);
    EXPECT_LE(g_tile_searcher.changed_rows[1], 202);
    map.pass_requests[0] = map.pass_requests[1] = map.pass_requests[2] = 1;
    run_map_passes(map);
    g_tile_searcher.set_changed_rows(CHANGED_ROWS_NONE);
    EXPECT_EQ(map.ground_sprite[far], 7);
    EXPECT_EQ(map.dirty_count[far], 2);
    EXPECT_NE(map.ground_sprite[t], 7);
    EXPECT_EQ(map.side_height[t], 52);
    EXPECT_EQ(map.dirty_count[t], 0);
}

TEST_F(MapPassesTest, MissingRingFlagsKeepEveryStepOnTheMap) {
    // A map whose ring flags were lost (a damaged file, a test world): the
    // passes skip the outer rings themselves and their walks stop there.
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        m().tile_flags[t] &= ~TILE_BORDER_MASK;
        m().height[t] = static_cast<uint8_t>(t % 97);
    }
    passes();
    EXPECT_EQ(m().dirty_count[tile(199, 0)], 3);  // a ring tile was not visited
    EXPECT_LT(m().dirty_count[tile(200, 200)], 3);
}

TEST_F(MapPassesTest, CliffFrameAboveThirtyOneBecomesOne) {
    const int32_t t = tile(150, 150);
    set_height(150, 150, 8);
    for (int16_t v : {int16_t(31), int16_t(63), int16_t(0)}) {
        m().tile_random[t] = v;
        int32_t frame = 0;
        EXPECT_EQ(analyse_cliff(m(), t, 150, 150, frame), 0);
        EXPECT_EQ(frame, (v & 31) + 1 > 31 ? 1 : (v & 31) + 1) << v;
    }
}

// A solid footprint cell with no building still gets the closing side step:
// a chevron side of its base height where no cliff falls from it.
TEST_F(MapPassesTest, SolidCellWithoutABuildingGetsItsClosingSide) {
    const int32_t t = tile(150, 160);
    set_height(150, 160, 24);
    m().tile_flags[t] |= TILE_FOOTPRINT_SOLID;
    m().side_sprite[t] = 0;
    passes();
    int32_t frame = 0;
    ASSERT_EQ(analyse_cliff(m(), t, 150, 160, frame), 0);
    EXPECT_EQ(m().side_sprite[t],
              terrain_frame(COLL_TILE_CHEVRONS, (24 / 8 - 1) * 32 + m().slope_shade[t] * 4 + (r(t) & 3)));
    EXPECT_FALSE(m().appearance_bits[t] & 0x0800);
}

// Another lord's killing pit looks like plain ground until it has sprung;
// then (and always for the local lord's) it is drawn as a building, whose
// footprint writes its own ground.
TEST_F(MapPassesTest, EnemyKillingPitIsHiddenOnlyUntilItHasSprung) {
    struct Case {
        int32_t owner, state;
        bool plain;
    };
    const Case cases[] = {
        {2, -1, true}, {2, 0, true},   // another lord's, new or armed
        {2, 1, false}, {2, 2, false},  // sprung, spent
        {1, 0, false},                 // the local lord's
    };
    const int32_t held_slot = g_net_session.local_slot, held_mode = g_game_facts.game_mode;
    g_net_session.local_slot = 1;
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    StructureTable& st = g_structure_table;
    const int32_t t = tile(160, 160);
    for (const Case& c : cases) {
        st.clear_structure_slots();
        const int32_t slot = st.create_structure(c.owner, 160, 160, 8, BUILDING_KILLING_PIT, 1, 0, 0);
        ASSERT_NE(slot, 0);
        st.slots[slot].work_state = static_cast<int16_t>(c.state);
        m().building_id[t] = static_cast<int16_t>(slot);
        constexpr int16_t MARK = 12345;  // what the footprint drawing left
        m().ground_sprite[t] = MARK;
        passes();
        if (c.plain) EXPECT_NE(m().ground_sprite[t], MARK) << c.owner << " " << c.state;
        else EXPECT_EQ(m().ground_sprite[t], MARK) << c.owner << " " << c.state;
    }
    m().building_id[t] = 0;
    st.clear_structure_slots();
    g_net_session.local_slot = held_slot;
    g_game_facts.game_mode = held_mode;
}

}  // namespace
}  // namespace vk
