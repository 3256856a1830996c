// Where a second stockpile may stand, as the pointer finds it beside the
// first, and what the preview then shows.
//
// A stockpile is 5 x 5 with the pointer at its centre, so the footprint's
// corner lies 2 tiles up and left of the pointer. A later stockpile must
// adjoin one of the lord's: one of the cells touching a side of its square
// (not a corner) holds a pile of his. A stockpile's piles are its 2 x 2
// corners; the cross of nine lanes between them (its middle column and
// row) holds no pile. With the first stockpile on 150..154 x 150..154 (its
// middle 152, 152), a pointer k tiles beyond its east side (x = 154 + k, on
// its middle row) puts the corner at 152 + k:
//   k = 1: the new one covers the old columns 153 and 154; the cells
//          touching its west side are the old middle column, lanes only:
//          refused, not adjoining (and over the old piles);
//   k = 2: it covers the old column 154, and touches the old piles of
//          column 153: refused for the cells it shares;
//   k = 3: it touches the old column 154 all along: accepted;
//   k = 4: a column of open ground lies between: refused, not adjoining;
// and so on each side. Sliding along a side at k = 3, the new one adjoins
// while one of its rows faces an old row (the rows 146..158 of the middle
// for the east side); two rows further it meets the old one at a corner
// only, and is refused.
//
// The preview of a refused stockpile shows every cell it may be marked on
// (those not on the old stockpile) refused, none free, and its whole 5 x 5
// outlined in the refusal's colour, the cells on the old stockpile
// included; an accepted one shows its four piles (the lanes bare) and its
// outline in the accepting colour. The hint of every refusal here is the
// stockpile's rule.
#include "buildings/footprints.h"
#include "buildings/lords.h"
#include "buildings/placement_fixture.h"
#include "net/game_facts.h"
#include "ui/ingame/placement_refusals.h"

#include "../../tools/datakit/text_table_image.h"
#include "../world/render_fixture.h"
#include "platform/sprites/sprite_store.h"

#include <cstring>
#include <string>

namespace vk {
namespace {

constexpr int32_t OX = 150, OY = 150;  // the first stockpile's corner
constexpr const char* STOCKPILE_RULE = "A new stockpile must touch a side of one you have, not a corner.";

// What the preview shows on a square (x, y, n): markers by kind, the
// pieces of a ghost, and the outline.
struct Shown {
    int32_t blocked = 0, free = 0, pieces = 0, bare = 0;
    int32_t outline_cells = 0;  // cells with an outline side
    int32_t refused_outline = 0;
    bool outline_right = true;  // every border cell has exactly its outer sides
};

class PreviewTest : public test::PlacementTest {
protected:
    void SetUp() override {
        PlacementTest::SetUp();
        debug_free_build = 1;
        g_game_facts.game_mode = GAME_MODE_MILITARY;
        // Pieces for the ghosts: the stores' set (7) from its first frame.
        const render_fixture::ArtPlan art{7, 1100, false, 190, 120, 80};
        const std::vector<uint8_t> bytes = render_fixture::gm1_bytes(art);
        ASSERT_TRUE(g_sprite_store.load_gm1_bytes(7, bytes.data(), bytes.size(), "ghost art"));
    }
    void TearDown() override {
        debug_free_build = 0;
        g_game_facts.game_mode = GAME_MODE_MILITARY;
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        PlacementTest::TearDown();
    }

    // The pointer holding the code with the footprint's corner at (x, y):
    // the check it makes and the preview it shows, from clean layers; the
    // answer (the lookout tower's preview refuses one without a staircase).
    int32_t hold(int32_t code, int32_t x, int32_t y) {
        std::memset(m.preview_marker, 0, sizeof m.preview_marker);
        std::memset(m.frame_marks, 0, sizeof m.frame_marks);
        const int32_t n = footprint_side_of_code(code);
        m.placement_reason = 0;
        check_placement(1, x, y, code, n);
        show_placement_preview(x, y, code, n);
        return m.placement_result;
    }
    // The hint line's words for that refusal.
    std::string hint(int32_t code, int32_t x, int32_t y) {
        return datakit::text_of_item(77, placement_refusal_text(1, x, y, code, footprint_side_of_code(code)));
    }

    Shown shown(int32_t x, int32_t y, int32_t n) const {
        Shown s;
        for (int32_t dy = 0; dy < n; ++dy)
            for (int32_t dx = 0; dx < n; ++dx) {
                const int32_t t = test::tile(x + dx, y + dy);
                const int32_t v = m.preview_marker[t];
                if (v == PREVIEW_MARKER_BLOCKED) ++s.blocked;
                else if (v == PREVIEW_MARKER_FREE) ++s.free;
                else if (v != 0) ++s.pieces;
                else ++s.bare;
                const uint8_t f = m.frame_marks[t];
                uint8_t want = 0;
                if (dy == 0) want |= FRAME_MARK_OUTLINE_N;
                if (dx == n - 1) want |= FRAME_MARK_OUTLINE_E;
                if (dy == n - 1) want |= FRAME_MARK_OUTLINE_S;
                if (dx == 0) want |= FRAME_MARK_OUTLINE_W;
                if ((f & FRAME_MARK_OUTLINE) != want) s.outline_right = false;
                if ((f & FRAME_MARK_OUTLINE) != 0) ++s.outline_cells;
                if ((f & FRAME_MARK_OUTLINE_REFUSED) != 0) ++s.refused_outline;
            }
        return s;
    }
    // Nothing of the preview outside the square (x, y, n).
    bool nothing_beyond(int32_t x, int32_t y, int32_t n) const {
        for (int32_t t = 0; t < MAP_TILES; ++t) {
            if (m.preview_marker[t] == 0 && m.frame_marks[t] == 0) continue;
            const int32_t ty = TILE_ROW[static_cast<size_t>(t)], tx = tile_x(t, ty);
            if (tx < x || tx >= x + n || ty < y || ty >= y + n) return false;
        }
        return true;
    }
};

class StockpileBeside : public PreviewTest {
protected:
    void SetUp() override {
        PreviewTest::SetUp();
        place(BUILD_CODE_GOODS_YARD, OX, OY);
        int32_t piles = 0;
        for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
            if (table.slots[i].state != STRUCTURE_FREE && table.slots[i].type == BUILDING_GOODS_YARD) {
                live(i);
                ++piles;
            }
        ASSERT_EQ(piles, 4);
        ASSERT_NE(lord1.key_buildings[KEY_BUILDING_GOODS_YARD].slot, 0);
    }
    // Cells of the 5 x 5 at corner (x, y) that lie on the first stockpile.
    static int32_t on_first(int32_t x, int32_t y) {
        const int32_t w = std::max(0, std::min(x + 5, OX + 5) - std::max(x, OX));
        const int32_t h = std::max(0, std::min(y + 5, OY + 5) - std::max(y, OY));
        return w * h;
    }
};

TEST_F(StockpileBeside, OnlyThreeTilesBeyondASideIsTakenAndThePreviewSaysSo) {
    struct Side {
        const char* name;
        int32_t dx, dy;  // a step away from the first stockpile
    };
    const Side sides[] = {{"east", 1, 0}, {"west", -1, 0}, {"south", 0, 1}, {"north", 0, -1}};
    // k beyond the side: accepted, and the reason word of a refusal (0: the
    // cells on the old stockpile refuse it).
    struct Step {
        int32_t k;
        bool accepted;
        int32_t reason;
    };
    const Step steps[] = {{1, false, 3}, {2, false, 0}, {3, true, 0}, {4, false, 3}};
    for (const Side& side : sides) {
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << side.name << " +" << step.k);
            // The pointer on the middle row (or column) beyond the side.
            const int32_t px = OX + 2 + side.dx * (2 + step.k), py = OY + 2 + side.dy * (2 + step.k);
            const int32_t x = px - 2, y = py - 2;
            const int32_t result = hold(BUILD_CODE_GOODS_YARD, x, y);
            const Shown s = shown(x, y, 5);
            EXPECT_TRUE(s.outline_right);
            EXPECT_EQ(s.outline_cells, 16) << "the whole 5 x 5 outlined, over the old stockpile too";
            EXPECT_TRUE(nothing_beyond(x, y, 5));
            if (step.accepted) {
                EXPECT_EQ(result, PLACEMENT_OK);
                EXPECT_EQ(s.pieces, 16) << "four piles";
                EXPECT_EQ(s.bare, 9) << "the lanes";
                EXPECT_EQ(s.blocked + s.free, 0);
                EXPECT_EQ(s.refused_outline, 0);
                continue;
            }
            EXPECT_EQ(result, PLACEMENT_BLOCKED);
            EXPECT_EQ(m.placement_reason, step.reason);
            EXPECT_EQ(s.free, 0) << "no cell of a refused stockpile shows free";
            EXPECT_EQ(s.blocked, 25 - on_first(x, y));
            EXPECT_EQ(s.bare, on_first(x, y)) << "cells on the old stockpile keep no marker";
            EXPECT_EQ(s.refused_outline, 16);
            EXPECT_EQ(hint(BUILD_CODE_GOODS_YARD, x, y), STOCKPILE_RULE);
        }
    }
}

TEST_F(StockpileBeside, SlidingAlongASideAdjoinsUntilOnlyCornersMeet) {
    // Three tiles beyond the east side (corner x 155), the new rows
    // y .. y + 4 against the old ones 150..154: they adjoin while they share
    // one (y from 146 to 154); at y 145 and 155 only corners meet.
    struct Slide {
        int32_t y;
        bool accepted;
    };
    for (const Slide sl : {Slide{144, false}, Slide{145, false}, Slide{146, true}, Slide{148, true}, Slide{150, true},
                           Slide{152, true}, Slide{154, true}, Slide{155, false}}) {
        SCOPED_TRACE(testing::Message() << "corner 155," << sl.y);
        const int32_t result = hold(BUILD_CODE_GOODS_YARD, 155, sl.y);
        const Shown s = shown(155, sl.y, 5);
        EXPECT_EQ(result == PLACEMENT_OK, sl.accepted);
        if (sl.accepted) {
            EXPECT_EQ(s.pieces, 16);
            EXPECT_EQ(s.refused_outline, 0);
        } else {
            EXPECT_EQ(m.placement_reason, PLACEMENT_REASON_GOODS_YARD);
            EXPECT_EQ(s.blocked, 25);
            EXPECT_EQ(s.free, 0);
            EXPECT_EQ(s.refused_outline, 16);
            EXPECT_EQ(hint(BUILD_CODE_GOODS_YARD, 155, sl.y), STOCKPILE_RULE);
        }
    }
}

TEST_F(StockpileBeside, TheGhostIsTheFourPilesOfAnEmptyStockpile) {
    // Three beyond the south side: corner (150, 155). Each pile shows the
    // pieces of an empty pile (the stores' set 7 from frame 26), its four
    // cells' piece orders 3 2 / 1 0 in the first view.
    ASSERT_EQ(hold(BUILD_CODE_GOODS_YARD, 150, 155), PLACEMENT_OK);
    const int32_t pieces[2][2] = {{3, 2}, {1, 0}};
    for (const auto& pile : {std::pair{0, 0}, {3, 0}, {0, 3}, {3, 3}})
        for (int32_t dy = 0; dy < 2; ++dy)
            for (int32_t dx = 0; dx < 2; ++dx)
                EXPECT_EQ(m.preview_marker[test::tile(150 + pile.first + dx, 155 + pile.second + dy)],
                          g_sprite_store.image_index(7, 26 + pieces[dy][dx]))
                    << pile.first << "," << pile.second << " cell " << dx << "," << dy;
    for (const auto& lane : {std::pair{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {0, 2}, {1, 2}, {3, 2}, {4, 2}})
        EXPECT_EQ(m.preview_marker[test::tile(150 + lane.first, 155 + lane.second)], 0);
}

// Every refusal of a building as a whole, on ground whose every cell takes
// it, shows every cell refused and the outline refused; a refusal by cells
// keeps its free and blocked cells.
TEST_F(PreviewTest, ARefusalOfTheWholeShowsEveryCellRefused) {
    enum Setup { NONE, GRANARY, ARMOURY, MARSH, ENEMY, MULTIPLAYER, TREE_TOO, WATER_CELL, HOUSE_UNDER };
    struct Case {
        const char* what;
        int32_t code;
        Setup setup;
        int32_t reason;
        int32_t blocked;  // of the n x n footprint (corner 150, 150)
        int32_t free;
    };
    const Case cases[] = {
        {"a second granary away from the first", BUILD_CODE_GRANARY, GRANARY, PLACEMENT_REASON_GRANARY, 16, 0},
        {"a second armoury away from the first", BUILD_CODE_ARMOURY, ARMOURY, PLACEMENT_REASON_ARMOURY, 16, 0},
        {"a quarry on grass (no stone cell of 24)", BUILD_CODE_QUARRY, NONE, 0, 36, 0},
        {"an iron mine on grass (no iron cell of 12)", BUILD_CODE_IRON_MINE, NONE, PLACEMENT_REASON_IRON, 16, 0},
        {"a pitch rig on marsh without pitch", BUILD_CODE_PITCH_DIGGER, MARSH, PLACEMENT_REASON_PITCH, 16, 0},
        {"a house with an enemy 20 tiles off", BUILD_CODE_HOUSE, ENEMY, PLACEMENT_REASON_ENEMIES_NEAR, 16, 0},
        {"a tower far from the own castle in multiplayer", BUILD_CODE_TOWER_2, MULTIPLAYER,
         PLACEMENT_REASON_CASTLE_RULE, 16, 0},
        {"a lookout tower with no wooden wall", BUILD_CODE_TOWER_1, NONE, 0, 4, 0},
        {"a granary away from the first, a tree on one cell", BUILD_CODE_GRANARY, TREE_TOO, PLACEMENT_REASON_GRANARY,
         16, 0},
        {"a house with water under one cell (by cells)", BUILD_CODE_HOUSE, WATER_CELL, 0, 1, 15},
        {"a house whose one refusing cell holds a building (no marker there)", BUILD_CODE_HOUSE, HOUSE_UNDER, 0, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_world();  // (and the building table's free building)
        debug_free_build = 1;
        g_game_facts.game_mode = GAME_MODE_MILITARY;
        const int32_t n = footprint_side_of_code(c.code);
        switch (c.setup) {
            case GRANARY:
            case TREE_TOO: live(place(BUILD_CODE_GRANARY, 130, 150)); break;
            case ARMOURY: live(place(BUILD_CODE_ARMOURY, 130, 150)); break;
            case MARSH:
                for (int32_t i = 0; i < n * n; ++i) m.tile_flags[test::tile(150 + i % n, 150 + i / n)] |= TILE_MARSH;
                break;
            case ENEMY: person(20, PERSON_SPEARMAN, 2, 150, 170); break;
            case MULTIPLAYER: g_game_facts.game_mode = GAME_MODE_MULTIPLAYER; break;
            case WATER_CELL: m.tile_flags[test::tile(151, 151)] |= TILE_WATER; break;
            case HOUSE_UNDER: building(BUILDING_HOUSE, 1, 153, 153, 1); break;
            default: break;
        }
        if (c.setup == TREE_TOO) m.tile_flags[test::tile(151, 151)] |= TILE_PLANT;
        if (c.setup == HOUSE_UNDER) m.tile_flags[test::tile(153, 153)] |= TILE_FOOTPRINT_OPEN;
        EXPECT_EQ(hold(c.code, 150, 150), PLACEMENT_BLOCKED);
        EXPECT_EQ(m.placement_reason, c.reason);
        const Shown s = shown(150, 150, n);
        EXPECT_EQ(s.blocked, c.blocked);
        EXPECT_EQ(s.free, c.free);
        EXPECT_EQ(s.outline_cells, n < 3 ? n * n : 4 * n - 4);
        EXPECT_EQ(s.refused_outline, s.outline_cells);
    }
}

// A refused wooden gate marks its towers' squares and wing cells whatever
// stands there (a building under a wing cell gets its blocked marker),
// while its own 3 x 3 leaves a cell that holds a building bare.
TEST_F(PreviewTest, ARefusedWoodenGateMarksItsWingsOverBuildings) {
    // Code 140: the gate at (150, 150), its wing cells (147..149, 150) and
    // (153..155, 150), its towers' squares at (147, 151) and (153, 151).
    for (const auto& [x, y] : {std::pair{148, 150}, {148, 152}, {151, 152}}) {
        m.tile_flags[test::tile(x, y)] |= TILE_FOOTPRINT_OPEN;
        building(BUILDING_HOUSE, 1, x, y, 1);
    }
    m.tile_flags[test::tile(150, 150)] |= TILE_WATER;
    EXPECT_EQ(hold(140, 150, 150), PLACEMENT_BLOCKED);
    EXPECT_EQ(m.placement_reason, 0);
    EXPECT_EQ(m.preview_marker[test::tile(150, 150)], PREVIEW_MARKER_BLOCKED) << "the gate's cell on water";
    EXPECT_EQ(m.preview_marker[test::tile(151, 152)], 0) << "the gate's cell on a building";
    EXPECT_EQ(m.preview_marker[test::tile(148, 150)], PREVIEW_MARKER_BLOCKED) << "a wing cell on a building";
    EXPECT_EQ(m.preview_marker[test::tile(148, 152)], PREVIEW_MARKER_BLOCKED) << "a tower's cell on a building";
    EXPECT_EQ(m.preview_marker[test::tile(149, 150)], PREVIEW_MARKER_FREE) << "a wing cell on grass";
    EXPECT_EQ(m.preview_marker[test::tile(154, 152)], PREVIEW_MARKER_FREE) << "a tower's square";
}

// An accepted building shows its ghost inside an outline of the accepting
// colour; the keep's outline takes in its doors, campground and stockpile,
// whose preview is part of it.
TEST_F(PreviewTest, TheKeepsOutlineTakesInItsYards) {
    ASSERT_EQ(hold(BUILD_CODE_KEEP_1, 150, 150), PLACEMENT_OK);
    auto marks = [&](int32_t x, int32_t y) { return m.frame_marks[test::tile(x, y)]; };
    // The keep 150..156; its doors (2..4, 7) below it, the campground
    // (0..6, 8..14) below them, the stockpile (7..11, 2..6) east of it.
    EXPECT_EQ(marks(150, 150), FRAME_MARK_OUTLINE_N | FRAME_MARK_OUTLINE_W);
    EXPECT_EQ(marks(156, 150), FRAME_MARK_OUTLINE_N | FRAME_MARK_OUTLINE_E);
    EXPECT_EQ(marks(156, 152), 0) << "the keep's east side runs on into the stockpile";
    EXPECT_EQ(marks(157, 152), FRAME_MARK_OUTLINE_N);
    EXPECT_EQ(marks(161, 156), FRAME_MARK_OUTLINE_E | FRAME_MARK_OUTLINE_S);
    EXPECT_EQ(marks(152, 157), FRAME_MARK_OUTLINE_W) << "the doors join keep and campground";
    EXPECT_EQ(marks(153, 157), 0);
    EXPECT_EQ(marks(154, 157), FRAME_MARK_OUTLINE_E);
    EXPECT_EQ(marks(153, 156), 0) << "the keep above a door";
    EXPECT_EQ(marks(155, 156), FRAME_MARK_OUTLINE_S) << "the keep beside the doors";
    EXPECT_EQ(marks(156, 156), FRAME_MARK_OUTLINE_S);
    EXPECT_EQ(marks(150, 164), FRAME_MARK_OUTLINE_S | FRAME_MARK_OUTLINE_W);
    EXPECT_EQ(marks(162, 154), 0) << "beyond the stockpile";
    // The stockpile's piles show in the keep's ghost.
    EXPECT_EQ(m.preview_marker[test::tile(157, 152)], g_sprite_store.image_index(7, 26 + 3));
    EXPECT_EQ(m.preview_marker[test::tile(159, 152)], 0) << "a lane";
}

}  // namespace
}  // namespace vk
