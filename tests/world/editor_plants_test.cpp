// The editor's plant, rock and eraser tools, the brush preview, the marker
// ring and the footprint cells they walk.
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "people/chimps.h"
#include "platform/sprites/sprite_store.h"
#include "world/editor_plants.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"
#include "world/world_fixture.h"
#include "world/world_view.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace vk {
namespace {

using test::flag;
using test::flat_world;
using test::set_height;
using test::tile;

class EditorPlantsTest : public ::testing::Test {
protected:
    // The brushes of the map editor: in a game the moat brush also looks
    // for enemies and signposts, so the mode is the editor's whatever the
    // tests before left.
    void SetUp() override {
        flat_world();
        m.rotation = 0;
        m.preview_direction = 0;
        g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    }
    void TearDown() override { g_game_facts.game_mode = held_mode_; }
    const int32_t held_mode_ = g_game_facts.game_mode;  // taken once, before the first SetUp
    Vegetation& v = g_vegetation;
    WorldMap& m = g_world_map;
};

TEST_F(EditorPlantsTest, FootprintPiecesFollowTheViewRotation) {
    struct Case {
        int32_t n, rotation;
        int32_t pieces[9];
    };
    const Case cases[] = {
        {3, 0, {8, 7, 5, 6, 4, 2, 3, 1, 0}},
        {3, 2, {3, 6, 8, 1, 4, 7, 0, 2, 5}},
        {3, 4, {0, 1, 3, 2, 4, 6, 5, 7, 8}},
        {3, 6, {5, 2, 0, 7, 4, 1, 8, 6, 3}},
        {2, 0, {3, 2, 1, 0}},
        {2, 2, {1, 3, 0, 2}},
        {1, 4, {0}},
    };
    for (const Case& c : cases)
        for (int32_t i = 0; i < c.n * c.n; ++i) {
            const FootprintCellPos p = footprint_cell_at(i, c.n, c.rotation);
            EXPECT_EQ(p.dx, i % c.n);
            EXPECT_EQ(p.dy, i / c.n);
            EXPECT_EQ(p.piece, c.pieces[i]) << c.n << " rotation " << c.rotation << " cell " << i;
        }
}

TEST_F(EditorPlantsTest, RockLevelsASlopeAndBlocksItsCells) {
    // A 4x4 rock on a slope from 40 to 61: its cells are levelled to 50.
    for (int32_t dy = 0; dy < 4; ++dy)
        for (int32_t dx = 0; dx < 4; ++dx) set_height(200 + dx, 200 + dy, 40 + 7 * dx);
    flag(201, 201, TILE_WATER | TILE_STONE | TILE_MARSH);
    m.texture_kind[tile(202, 202)] = 5;
    m.preview_direction = 4;
    editor_place_rock(200, 200, 12);  // kind 12: type 13, 4x4
    const int32_t slot = m.plant_id[tile(200, 200)] - ROCK_ID_BASE;
    ASSERT_GE(slot, 1);
    const Rock& r = v.rocks[slot];
    EXPECT_EQ(r.type, 13);
    EXPECT_EQ(r.size, 4);
    EXPECT_EQ(r.frame, 65);
    EXPECT_EQ(r.direction, 4);
    for (int32_t dy = 0; dy < 4; ++dy)
        for (int32_t dx = 0; dx < 4; ++dx) {
            const int32_t t = tile(200 + dx, 200 + dy);
            EXPECT_EQ(m.height[t], 50);
            EXPECT_EQ(m.base_height[t], 50);
            EXPECT_EQ(m.plant_id[t], ROCK_ID_BASE + slot);
            EXPECT_NE(m.tile_flags[t] & TILE_ROUGH_BLOCKING, 0u);
        }
    EXPECT_EQ(m.tile_flags[tile(201, 201)] & (TILE_WATER | TILE_STONE | TILE_MARSH), 0u);
    EXPECT_EQ(m.texture_kind[tile(202, 202)], 0);
    EXPECT_EQ(m.blend_request, 1);
    EXPECT_EQ(m.plant_id[tile(204, 200)], 0);
}

// Placing and erasing a rock change walkability: the step masks of its cells
// and of their neighbours follow at once, and the regions are relabelled.
TEST_F(EditorPlantsTest, RockCellsBlockStepsAtOnceAndFreeThemWhenErased) {
    TileSearcher& s = g_tile_searcher;
    constexpr uint8_t EAST = 1 << 2, SOUTH = 1 << 4, SOUTH_EAST = 1 << 3;
    const int32_t west = tile(199, 203), north = tile(203, 199), corner = tile(203, 203);
    s.regions_stale = 0;
    ASSERT_NE(m.step_mask[west] & EAST, 0);
    editor_place_rock(200, 200, 12);  // 4x4: cells (200..203, 200..203)
    EXPECT_EQ(m.step_mask[west] & EAST, 0) << "into the rock's last row";
    EXPECT_EQ(m.step_mask[north] & SOUTH, 0) << "into the rock's last column";
    EXPECT_EQ(m.step_mask[tile(199, 199)] & SOUTH_EAST, 0);
    EXPECT_EQ(m.step_mask[corner], 0) << "a rock cell is left by no step";
    EXPECT_EQ(s.regions_stale, 1);

    s.refresh_all_tiles();  // as after a load: however placed, the rock blocks
    ASSERT_EQ(m.step_mask[west] & EAST, 0);
    s.regions_stale = 0;
    editor_erase(201, 201, 1);  // the rock's second cell: the whole rock goes
    EXPECT_EQ(v.rocks[1].status, 0);
    EXPECT_NE(m.step_mask[west] & EAST, 0);
    EXPECT_NE(m.step_mask[north] & SOUTH, 0);
    EXPECT_EQ(m.step_mask[corner], 0xFF);
    EXPECT_EQ(s.regions_stale, 1);
}

TEST_F(EditorPlantsTest, RockIsRefusedOverPlantsFootprintsBordersAndTheMapEdge) {
    struct Case {
        const char* what;
        int32_t x, y;
        void (*setup)();
    };
    const Case cases[] = {
        {"plant", 200, 200, [] { g_world_map.plant_id[tile(201, 201)] = 5; }},
        {"footprint", 200, 200, [] { flag(200, 201, TILE_FOOTPRINT_OPEN); }},
        {"border", 200, 200, [] { flag(201, 200, TILE_BORDER_INNER); }},
        {"row end", 397, 200, [] {}},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setup();
        editor_place_rock(c.x, c.y, 5);  // 2x2
        EXPECT_EQ(v.rocks[1].status, 0) << c.what;
        EXPECT_EQ(m.tile_flags[tile(c.x, c.y)] & TILE_ROUGH_BLOCKING, 0u) << c.what;
    }
    editor_place_rock(200, 200, 16);  // no such kind
    EXPECT_EQ(v.rocks[1].status, 0);
}

TEST_F(EditorPlantsTest, RockStampsItsGroundSpritesByTurn) {
    editor_place_rock(200, 200, 4);  // type 5, 2x2, base frame 465
    const int32_t first = static_cast<int32_t>(g_sprite_store.collection_first_image[ROCK_COLLECTION]);
    m.rotation = 2;
    v.rocks[1].direction = 4;  // turn (4 + 2) / 2 = 3: block 12
    stamp_rock_footprint(1);
    // Pieces at rotation 2 for cells (0,0), (1,0), (0,1), (1,1): 1, 3, 0, 2.
    EXPECT_EQ(m.ground_sprite[tile(200, 200)], first + 464 + 12 + 1);
    EXPECT_EQ(m.ground_sprite[tile(201, 200)], first + 464 + 12 + 3);
    EXPECT_EQ(m.ground_sprite[tile(200, 201)], first + 464 + 12 + 0);
    flag(201, 201, TILE_WALL);
    m.ground_sprite[tile(201, 201)] = 77;
    stamp_rock_footprint(1);
    EXPECT_EQ(m.ground_sprite[tile(201, 201)], 77);
}

TEST_F(EditorPlantsTest, EditorTreesAreRefusedNextToWallsButPlacedAtTheBorder) {
    // An oak (build code 41): size 3, a 13-cell area.
    flag(202, 200, TILE_WALL);
    place_growing_plant(200, 200, 41);
    EXPECT_EQ(m.plant_id[tile(200, 200)], 0);

    place_growing_plant(210, 200, 41);
    const int32_t oak = m.plant_id[tile(210, 200)];
    ASSERT_GT(oak, 0);
    EXPECT_EQ(v.plants[oak].type, 2);
    EXPECT_EQ(v.plants[oak].stage, 3);
    EXPECT_EQ(v.plants[oak].size, 3);
    EXPECT_NE(m.tile_flags[tile(212, 200)] & TILE_PLANT_AREA, 0u);

    // Beside the outer ring the walk ends at the ring and the tree stands.
    int32_t x = map_row_first_x(200) + 2;
    ASSERT_NE(m.tile_flags[tile(x - 1, 200)] & TILE_BORDER_MASK, 0u);
    while ((m.tile_flags[tile(x, 200)] & TILE_BORDER_MASK) != 0) ++x;
    place_growing_plant(x, 200, 41);
    EXPECT_GT(m.plant_id[tile(x, 200)], 0);

    // Seed-blocking ground or another plant in the area refuses it.
    flag(230, 200, TILE_STONE);
    place_growing_plant(230, 200, 40);
    EXPECT_EQ(m.plant_id[tile(230, 200)], 0);
    place_growing_plant(211, 201, 40);
    EXPECT_EQ(m.plant_id[tile(211, 201)], 0);
    place_growing_plant(240, 200, 44);  // not a plant's build code
    EXPECT_EQ(m.plant_id[tile(240, 200)], 0);
}

TEST_F(EditorPlantsTest, EraserTakesPlantsRocksAndPeopleInsideTheBrush) {
    place_growing_plant(200, 200, 43);   // birch
    place_growing_plant(210, 200, 130);  // shrub
    editor_place_rock(201, 201, 1);
    Chimp& c = g_chimp_manager.slots[9];
    c.status = 2;
    c.next_chimp = 0;
    m.unit_list_head[tile(199, 200)] = 9;
    editor_erase(200, 200, 3);  // 13 cells: radius 2
    EXPECT_EQ(m.plant_id[tile(200, 200)], 0);
    EXPECT_EQ(m.plant_id[tile(201, 201)], 0);
    EXPECT_EQ(m.tile_flags[tile(201, 201)] & TILE_ROUGH_BLOCKING, 0u);
    EXPECT_EQ(v.rocks[1].status, 0);
    EXPECT_EQ(c.status, 3);
    EXPECT_GT(m.plant_id[tile(210, 200)], 0);  // outside the brush
    c.status = 0;
    m.unit_list_head[tile(199, 200)] = 0;
}

TEST_F(EditorPlantsTest, ErasingAKeepTakesItsStockpileAndTheOtherWayRound) {
    StructureTable& st = g_structure_table;
    LordRecord& lord = g_lords_state.lords[2];
    struct Case {
        int32_t erase_x;
    };
    for (const Case& k : {Case{180}, Case{220}}) {
        SetUp();
        const int32_t keep = st.create_structure(2, 180, 200, 8, 41, 1, 0, 0);
        const int32_t yard = st.create_structure(2, 220, 200, 8, 10, 1, 0, 0);
        ASSERT_NE(keep, 0);
        ASSERT_NE(yard, 0);
        for (int32_t x : {180, 220}) {
            m.building_id[tile(x, 200)] = static_cast<int16_t>(x == 180 ? keep : yard);
            flag(x, 200, TILE_FOOTPRINT_SOLID);
        }
        lord.key_buildings[KEY_BUILDING_KEEP].slot = keep;
        lord.key_buildings[KEY_BUILDING_GOODS_YARD].slot = yard;
        editor_erase(k.erase_x, 200, 1);
        EXPECT_EQ(st.used(keep), nullptr) << k.erase_x;
        EXPECT_EQ(st.used(yard), nullptr) << k.erase_x;
        lord.key_buildings[KEY_BUILDING_KEEP] = KeyBuilding{};
        lord.key_buildings[KEY_BUILDING_GOODS_YARD] = KeyBuilding{};
    }
}

TEST_F(EditorPlantsTest, BrushPreviewMarksTheAreaOrTheCentre) {
    m.brush_size = 2;  // 5 cells
    editor_brush_preview(200, 200, 8);
    EXPECT_EQ(g_world_map.placement_result, 1);
    for (auto [x, y] : {std::pair{200, 200}, {200, 199}, {201, 200}, {200, 201}, {199, 200}})
        EXPECT_EQ(m.preview_marker[tile(x, y)], 58) << x << "," << y;
    EXPECT_EQ(m.preview_marker[tile(201, 201)], 0);

    editor_brush_preview(210, 200, 42);  // a tree: the centre only
    EXPECT_EQ(m.preview_marker[tile(210, 200)], 62);
    EXPECT_EQ(m.preview_marker[tile(211, 200)], 0);

    editor_brush_preview(220, 200, 45);  // moat: the 3x3 block
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) EXPECT_EQ(m.preview_marker[tile(220 + dx, 200 + dy)], 57);

    editor_brush_preview(230, 200, 59);
    EXPECT_EQ(m.preview_marker[tile(230, 200)], 0);
}

TEST_F(EditorPlantsTest, WaypointRingMarksEveryOtherOutlineCell) {
    tile_overlays_clear();
    const int32_t before = g_world_view.overlay_next;
    draw_waypoint_ring(200, 200, 4);  // radius 2: 12 outline cells, 6 marked
    EXPECT_EQ(g_world_view.overlay_next - before, 6);
    std::set<int32_t> tiles;
    for (int32_t e = before; e < g_world_view.overlay_next; ++e) {
        const TileOverlay& o = g_world_view.overlays[e];
        tiles.insert(o.tile);
        EXPECT_EQ(o.collection, 172);
        EXPECT_GE(o.frame, 229);
        EXPECT_LT(o.frame, 245);
    }
    // The odd entries of the outline: (2,0), (0,1), (0,3), (4,2), (1,4), (3,4) from (198,198).
    const std::set<int32_t> expect = {tile(200, 198), tile(198, 199), tile(198, 201),
                                      tile(202, 200), tile(199, 202), tile(201, 202)};
    EXPECT_EQ(tiles, expect);

    // Walled cells get no marker; sizes past the table draw radius 7.
    tile_overlays_clear();
    flag(200, 198, TILE_WALL);
    const int32_t start = g_world_view.overlay_next;
    draw_waypoint_ring(200, 200, 4);
    EXPECT_EQ(g_world_view.overlay_next - start, 5);
    tile_overlays_clear();
    const int32_t wide = g_world_view.overlay_next;
    draw_waypoint_ring(200, 200, 40);
    EXPECT_EQ(g_world_view.overlay_next - wide, 20);
    tile_overlays_clear();
}

}  // namespace
}  // namespace vk
