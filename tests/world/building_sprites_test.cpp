// Building sprites: the body, the per-type parts, the health bar and the
// status icons, each checked by the pixels it leaves in the view surface.
#include "world/building_sprites.h"

#include "world/object_fixture.h"
#include "world/render_fixture.h"
#include "world/world_fixture.h"

#include "buildings/structure_types.h"
#include "net/net_session.h"
#include "ui/ingame/map_pointer.h"
#include "ui/screens.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vk {
namespace {

using namespace object_fixture;

constexpr int32_t X = 400, Y = 400;  // the drawing position used throughout

class BuildingSpritesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        render_fixture::show_full_heights();
        test::flat_world();
    }
    static void TearDownTestSuite() {
        clear_objects();
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
    }
    void SetUp() override {
        ASSERT_TRUE(load_object_art());
        clear_objects();
        g_display.ui_colours[COLOUR_KEY] = 0x7c1f;
        g_sprite_store.set_view_clip(0, VIEW_VISIBLE_HEIGHT);
        g_world_view.mouse_pixel = -1;
        g_net_session.local_slot = 1;
        g_game_facts.game_mode = GAME_MODE_MILITARY;
        g_screen_state.screen = 0;
        publish_game_facts();
        g_panel_selection.building = 0;
        g_world_map.rotation = 0;
    }
    void TearDown() override {
        g_screen_state.screen = 0;
        publish_game_facts();
        g_panel_selection.building = 0;
    }
    // Lit pixels of the view surface inside a rectangle.
    int32_t lit(int32_t x, int32_t y, int32_t w, int32_t h) const {
        int32_t n = 0;
        for (int32_t r = std::max(y, 0); r < y + h && r < VIEW_HEIGHT; ++r)
            for (int32_t c = std::max(x, 0); c < x + w && c < VIEW_PITCH; ++c)
                n += surface_.pixels[static_cast<size_t>(r) * VIEW_PITCH + c] != 0 ? 1 : 0;
        return n;
    }
    int32_t lit_all() const { return lit(0, 0, VIEW_PITCH, VIEW_HEIGHT); }
    uint16_t pixel(int32_t x, int32_t y) const { return surface_.pixels[static_cast<size_t>(y) * VIEW_PITCH + x]; }
    void clear() { std::fill(surface_.pixels.begin(), surface_.pixels.end(), 0); }
    // A building with a whole-sprite body 60 x 50 drawn at (+10, -60).
    Structure& body_building(int32_t type, int32_t size) {
        Structure& s = put_building(1, type, 150, 150, size, 4);
        s.sprite_set = static_cast<int16_t>(collection_number("anim_buildings2"));
        s.work_frame = 1;
        s.may_work = 1;
        s.anchor_x = 10;
        s.anchor_y = -60;
        return s;
    }
    render_fixture::ViewSurface surface_;
};

TEST_F(BuildingSpritesTest, PartsOffStillShowTheHealthBarAndIcons) {
    Structure& s = put_building(1, 20, 150, 150, 6, 8);  // a quarry: no body height
    s.parts_shown = 0;
    s.hit_points = 250;  // above the maximum: the bar stays full
    set_building_icons(s, 1, 0);
    g_panel_selection.building = 1;
    g_screen_state.screen = 16;
    publish_game_facts();
    draw_building_parts(1, X, Y, s.tile);
    // Lift 16 x 6 = 96: the bar at (x + 4, y - 96 - 12), frame 27 (full).
    EXPECT_EQ(lit(X + 4, Y - 108, 22, 4), 22 * 4);
    EXPECT_EQ(pixel(X + 10, Y - 107), rgb555(40 + 36, 220 + 36, 40 + 36));
    // The busy icon at (x - 35, y - 96 - 42).
    EXPECT_EQ(lit(X - 35, Y - 138, 10, 10), 100);
    EXPECT_EQ(lit_all(), 22 * 4 + 100);
    // Not the shown page: no bar.
    clear();
    g_screen_state.screen = 14;
    publish_game_facts();
    draw_building_parts(1, X, Y, s.tile);
    EXPECT_EQ(lit_all(), 100);
    // A custom siege scenario shows no status icons but still the flash,
    // which is then cleared.
    clear();
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    scenario_type = 0;
    set_building_flash(s, 2);
    draw_building_parts(1, X, Y, s.tile);
    EXPECT_EQ(lit_all(), 100);
    EXPECT_EQ(building_look(s).flash, 0);
}

// The health bar stands at (x + 4, y - L - body height - 12) with L =
// 16 x footprint size (0 for a type with a body height), raised by 20
// (type 45), 30 (46), 80 (75), 90 (76, 77) or 100 (78), lowered by 30
// (69). It shows for another lord's building the player clicked while it
// is still that building (slot and serial), as for the page shown.
TEST_F(BuildingSpritesTest, TheHealthBarsLiftByTypeAndShowsForAClickedForeignBuilding) {
    struct Case {
        int32_t type, change;
    };
    const Case cases[] = {{20, 0}, {45, 20}, {46, 30}, {75, 80}, {76, 90}, {77, 90}, {78, 100}, {69, -30}};
    g_screen_state.screen = 14;
    for (const Case& c : cases) {
        clear();
        Structure& s = put_building(1, c.type, 150, 150, 2, 8);
        s.owner = 2;
        s.serial = 4321;
        s.parts_shown = 0;
        g_panel_selection.foreign_structure = 1;
        g_panel_selection.foreign_serial = 4321;
        publish_game_facts();
        draw_building_parts(1, X, Y, s.tile);
        int32_t top = -1;
        for (int32_t r = 0; r < VIEW_HEIGHT && top < 0; ++r)
            if (lit(0, r, VIEW_PITCH, 1) > 0) top = r;
        ASSERT_GE(top, 0) << "type " << c.type;
        const int32_t body = building_type_info(c.type).height;
        const int32_t lift = (body != 0 ? 0 : 16 * 2) + c.change;
        EXPECT_EQ(top, Y - lift - body - 12) << "type " << c.type;
        EXPECT_EQ(lit(X + 4, top, 22, 4), 22 * 4) << "type " << c.type;
        // Another building in the slot now: no bar.
        clear();
        g_panel_selection.foreign_serial = 4320;
        publish_game_facts();
        draw_building_parts(1, X, Y, s.tile);
        EXPECT_EQ(lit(X + 4, top, 22, 4), 0) << "type " << c.type;
    }
    g_panel_selection.foreign_structure = g_panel_selection.foreign_serial = 0;
    clear_objects();
}

TEST_F(BuildingSpritesTest, EnemyKillingPitStaysHiddenUntilSprung) {
    Structure& pit = body_building(67, 1);
    pit.owner = 2;
    pit.work_state = -1;
    draw_building_icons(1, X, Y, pit.tile);
    EXPECT_EQ(lit_all(), 0);
    pit.work_state = 1;  // sprung
    draw_building_icons(1, X, Y, pit.tile);
    EXPECT_EQ(lit(X + 10, Y - 60, 60, 50), 60 * 50);
    // The owner always sees his own pit.
    clear();
    pit.owner = 1;
    pit.work_state = -1;
    draw_building_icons(1, X, Y, pit.tile);
    EXPECT_EQ(lit_all(), 60 * 50);
}

TEST_F(BuildingSpritesTest, DrawbridgeBodyIsClippedAboveItsPosition) {
    Structure& bridge = body_building(49, 5);
    draw_building_icons(1, X, Y, bridge.tile);
    // Body rows Y - 60 .. Y - 11; only rows from Y - 23 show.
    EXPECT_EQ(lit_all(), 60 * 13);
    EXPECT_EQ(lit(X + 10, Y - 23, 60, 13), 60 * 13);
    clear();
    draw_building_base(1, X, Y, bridge.tile, 1);
    EXPECT_EQ(lit_all(), 60 * 29);
    clear();
    draw_building_base(1, X, Y, bridge.tile, 0);
    EXPECT_EQ(lit_all(), 60 * 50);
    // A hidden sprite: the base draws nothing, the icons' body is not clipped.
    clear();
    set_building_sprite_hidden(bridge, 1);
    draw_building_base(1, X, Y, bridge.tile, 1);
    EXPECT_EQ(lit_all(), 0);
    draw_building_icons(1, X, Y, bridge.tile);
    EXPECT_EQ(lit_all(), 60 * 50);
    // The clip rows are back as they were.
    EXPECT_EQ(g_sprite_store.view_clip[0], 0);
    EXPECT_EQ(g_sprite_store.view_clip[1], VIEW_VISIBLE_HEIGHT);
}

TEST_F(BuildingSpritesTest, FadingPartsUseTheFadeLevelOnlyWhereMarked) {
    // The windmill: slot 0 opaque, slot 1 at the fade level, both 10 x 10.
    Structure& mill = put_building(1, 34, 150, 150, 3, 8);
    mill.parts_shown = 1;
    mill.work_fields[0] = 1;
    mill.work_fields[1] = 1;
    mill.working_fade = 4;  // level 32 - 25 = 7
    // Each part alone over a blue ground: slot 0 covers it, slot 1 lets
    // some of it show through.
    const uint16_t ground = rgb555(0, 0, 248);
    const uint16_t opaque = rgb555(240 + 12, 240 + 12, 240 + 12);
    mill.work_fields[1] = 0;
    std::fill(surface_.pixels.begin(), surface_.pixels.end(), ground);
    draw_building_parts(1, X, Y, mill.tile);
    EXPECT_EQ(pixel(X - 78 + 5, Y - 259 + 5), opaque);
    mill.work_fields[0] = 0;
    mill.work_fields[1] = 1;
    std::fill(surface_.pixels.begin(), surface_.pixels.end(), ground);
    draw_building_parts(1, X, Y, mill.tile);
    const uint16_t blended = pixel(X - 78 + 5, Y - 259 + 5);
    EXPECT_NE(blended, opaque);
    EXPECT_NE(blended, ground);
    // Level 7 of 32: mostly the part, a little of the ground.
    EXPECT_GE((blended >> 10) & 31, 20);
    EXPECT_LT((blended >> 10) & 31, 31);
}

TEST_F(BuildingSpritesTest, GranaryDrawsTheGoodsOfItsListedTilesOnly) {
    Structure& g = put_building(1, 19, 150, 150, 4, 8);
    g.parts_shown = 1;
    for (int32_t i = 0; i < 16; ++i) g.tile_list[i] = tile_at(150 + i % 4, 150 + i / 4);
    g.work_fields[2] = 5;  // slot 2 shows on tile index 1
    draw_building_parts(1, X, Y, g.tile_list[1]);
    // Centred: (x - 14/2 + 15, y - 10 - 5).
    EXPECT_EQ(lit(X + 8, Y - 15, 14, 10), 140);
    EXPECT_EQ(lit_all(), 140);
    // A tile the list does not hold draws no goods.
    clear();
    draw_building_parts(1, X, Y, tile_at(100, 100));
    EXPECT_EQ(lit_all(), 0);
}

TEST_F(BuildingSpritesTest, BuildingPassChoosesByTheAppearanceBits) {
    Structure& s = body_building(12, 3);
    const int32_t front = tile_at(152, 152);
    draw_building_tile_sprites(1, front, X, Y, 0, 0);
    EXPECT_EQ(lit(X + 10, Y - 60, 60, 50), 60 * 50);
    clear();
    g_world_map.appearance_bits[front] = 8;  // parts: the fletcher's flag only
    s.parts_shown = 1;
    s.flag_frame = 3;
    draw_building_tile_sprites(1, front, X, Y, 0, 0);
    EXPECT_EQ(lit(X - 37, Y - 130, 8, 10), 80);
    EXPECT_EQ(lit(X + 10, Y - 60, 60, 50), 0);
    // The schematic view shows the fletcher as a colour: nothing drawn.
    clear();
    g_world_map.schematic_view = g_world_map.full_height_lock = 1;
    draw_building_tile_sprites(1, front, X, Y, 0, 0);
    g_world_map.schematic_view = g_world_map.full_height_lock = 0;
    EXPECT_EQ(lit_all(), 0);
}

// The frames a turned view shows, from records as the tick leaves them
// (leaf and cracks on the gate's own axis, the drawbridge's own facing, the
// towers' joins of sides 1 and 2).
TEST(BuildingLookInView, GatesBridgesAndTowersTurnWithTheView) {
    auto record = [](int32_t type, int32_t variant) {
        Structure s{};
        s.type = static_cast<int16_t>(type);
        s.variant = static_cast<int16_t>(variant);
        return s;
    };
    auto parts = [](const BuildingLook& l, int32_t first, int32_t count) {
        std::vector<int32_t> v;
        for (int32_t k = first; k < first + count; ++k) v.push_back(l.part_frames[k]);
        return v;
    };
    // Part slot k is the record's word at 56 + 4k.
    auto set_part = [](Structure& s, int32_t k, int32_t v) {
        std::memcpy(reinterpret_cast<uint8_t*>(&s) + 56 + 4 * k, &v, sizeof v);
    };
    using V = std::vector<int32_t>;

    // A main gate on axis 80 closing at entry 3 (leaf 3 + 6), cracks in two places.
    Structure gate = record(45, 80);
    set_part(gate, 9, 9);
    set_part(gate, 13, 5);
    set_part(gate, 15, 2);
    for (const int32_t rotation : {0, 4}) {
        const BuildingLook l = building_look_in_view(gate, rotation);
        EXPECT_EQ(parts(l, 9, 2), (V{9, 0})) << rotation;
        EXPECT_EQ(parts(l, 13, 8), (V{5, 0, 2, 0, 0, 0, 0, 0})) << rotation;
    }
    for (const int32_t rotation : {2, 6}) {
        const BuildingLook l = building_look_in_view(gate, rotation);
        EXPECT_EQ(parts(l, 9, 2), (V{0, 3})) << rotation;
        EXPECT_EQ(parts(l, 13, 8), (V{0, 0, 0, 0, 5, 0, 2, 0})) << rotation;
    }
    // An inner gate on axis 81, closed (leaf 6): axis 80's closed leaf 12 when turned.
    Structure inner = record(46, 81);
    set_part(inner, 10, 6);
    set_part(inner, 18, 7);
    EXPECT_EQ(parts(building_look_in_view(inner, 2), 9, 2), (V{12, 0}));
    EXPECT_EQ(parts(building_look_in_view(inner, 2), 13, 8), (V{0, 7, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(parts(building_look_in_view(inner, 4), 9, 2), (V{0, 6}));
    // The wooden gate's closed leaf: 6 on axis 80, 8 on axis 81.
    Structure wood = record(47, 80);
    set_part(wood, 9, 6);
    EXPECT_EQ(parts(building_look_in_view(wood, 2), 9, 2), (V{0, 8}));
    EXPECT_EQ(parts(building_look_in_view(wood, 4), 9, 2), (V{6, 0}));
    wood.variant = 81;
    set_part(wood, 9, 0);
    set_part(wood, 10, 8);
    EXPECT_EQ(parts(building_look_in_view(wood, 6), 9, 2), (V{6, 0}));

    // A drawbridge facing 2 (frames 8..15) rising at step 3; the view sees
    // facing (2 - rotation) mod 8: 2, 0, 6, 4 for rotations 0, 2, 4, 6.
    Structure bridge = record(49, 2);
    bridge.work_frame = 11;
    const int32_t rising[4] = {11, 3, 27, 19};
    for (int32_t r = 0; r < 4; ++r) EXPECT_EQ(building_look_in_view(bridge, 2 * r).draw_frame, rising[r]) << r;
    // Down: the facing's base frame and its chain.
    bridge.work_frame = 8;
    set_part(bridge, 1, 1);
    const V chains[4] = {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}};
    for (int32_t r = 0; r < 4; ++r) {
        const BuildingLook l = building_look_in_view(bridge, 2 * r);
        EXPECT_EQ(l.draw_frame, (rising[r] / 8) * 8) << r;
        EXPECT_EQ(parts(l, 0, 4), chains[r]) << r;
    }

    // A tower with walls on sides 1 and 3: the record joins side 1 (A);
    // turned views join sides (1 + turn) and (2 + turn).
    Structure tower = record(76, 0);
    tower.wall_sides[1] = tower.wall_sides[3] = 1;
    set_part(tower, 0, 1);
    set_part(tower, 1, 1);
    set_part(tower, 2, 1);
    tower.work_frame = 1;
    const V joins[4] = {{1, 1, 0, 0}, {0, 0, 1, 1}, {1, 1, 0, 0}, {0, 0, 1, 1}};
    for (int32_t r = 0; r < 4; ++r) {
        const BuildingLook l = building_look_in_view(tower, 2 * r);
        EXPECT_EQ(parts(l, 0, 1), (V{1})) << r;
        EXPECT_EQ(parts(l, 1, 4), joins[r]) << r;
        EXPECT_EQ(l.draw_frame, 1) << r;
    }
    // A wall on side 0 only: no join at rotations 0 and 2, join B at 4, A at 6.
    Structure lone = record(75, 0);
    lone.wall_sides[0] = 1;
    const V lone_joins[4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 1}, {1, 1, 0, 0}};
    for (int32_t r = 0; r < 4; ++r) {
        const BuildingLook l = building_look_in_view(lone, 2 * r);
        EXPECT_EQ(parts(l, 1, 4), lone_joins[r]) << r;
        EXPECT_EQ(l.draw_frame, r >= 2 ? 1 : 0) << r;
    }
}

}  // namespace
}  // namespace vk
