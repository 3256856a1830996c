// The renderer on the fixture world: golden images of the four rotations at
// both zooms (compared exactly; a mismatch leaves the image drawn in
// VK_TEST_TMP; VK_UPDATE_GOLDEN=1 rewrites the goldens), the frame's
// statistics, drawing only inside the view surface, and picking on drawn
// ground.
#include "world/golden_scene.h"
#include "world/render_fixture.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "platform/input/mouse.h"
#include "support/scripted_host.h"
#include "world/minimap.h"
#include "world/moat_tiles.h"
#include "world/vegetation.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace vk {
namespace {

using namespace render_fixture;

class WorldRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(load_terrain_art());
        build_fixture_world();
    }
    static void TearDownTestSuite() {
        g_world_map.set_rotation(0);
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        g_world_view = WorldView{};
    }
    void SetUp() override {
        host_.clock_ms = 5000;
        set_host(&host_);
        g_world_view = WorldView{};
        world_view_init();
    }
    void TearDown() override { set_host(nullptr); }
    test::ScriptedHost host_;
};

void set_rotation_and_relight(int32_t rotation) {
    if (g_world_map.rotation != rotation) {
        g_world_map.set_rotation(rotation);
        run_all_passes();
    }
}

TEST_F(WorldRenderTest, GoldenImagesOfFourRotationsAndBothZooms) {
    ViewSurface surface;
    for (int32_t rotation : {0, 2, 4, 6}) {
        set_rotation_and_relight(rotation);
        for (int32_t zoom : {0, 1}) {
            std::fill(surface.pixels.begin(), surface.pixels.end(), 0);
            aim_camera(1, 800, 600, zoom, 200, 196);
            world_draw();
            int32_t w = 0, h = 0;
            const std::vector<uint8_t> rgb = screen_rgb(surface.pixels.data(), 800, 472, 2, w, h);
            const std::string name = "render_r" + std::to_string(rotation) + "_z" + std::to_string(zoom) + ".png";
            golden_scene::expect_golden(golden_scene::golden_dir(), name, rgb, w, h);
        }
    }
    set_rotation_and_relight(0);
}

TEST_F(WorldRenderTest, DrawsOnlyInsideTheViewSurfaceAndCountsItsStrips) {
    ViewSurface surface;
    set_rotation_and_relight(0);
    // Guard columns beyond the visible width stay untouched only if the
    // blits clip; the surface itself is the bound: draw at the largest
    // layout and at both ends of the map.
    for (const auto& [x, y] : {std::pair{200, 196}, {2, 199}, {397, 200}, {200, 2}, {200, 397}}) {
        aim_camera(3, 1280, 1024, 1, x, y);
        world_draw();
        aim_camera(3, 1280, 1024, 0, x, y);
        world_draw();
    }
    aim_camera(1, 800, 600, 0, 200, 196);
    world_draw();
    EXPECT_GT(g_world_view.strip_count, 0);
    EXPECT_EQ(g_sprite_store.half_scale, 0);
    EXPECT_EQ(g_world_view.overlay_next, 1);
}

TEST_F(WorldRenderTest, HiddenTilesAreCountedNotDrawn) {
    ViewSurface surface;
    set_rotation_and_relight(0);
    aim_camera(1, 800, 600, 0, 200, 196);
    world_draw();
    // The tiles just behind the cliff plateau are hidden behind it.
    EXPECT_GT(g_world_view.hidden_tile_count, 0);
}

TEST_F(WorldRenderTest, PickingOnDrawnGroundAndOnTheCliff) {
    ViewSurface surface;
    set_rotation_and_relight(0);
    aim_camera(1, 800, 600, 0, 200, 196);
    world_draw();
    const WorldView& v = g_world_view;
    // The centre of the view lies over flat ground near (200, 196).
    world_pick_tile(400, 236);
    EXPECT_EQ(v.mouse_in_view, 1);
    EXPECT_NE(v.mouse_tile, 0);
    EXPECT_NE(v.target_tile, 0);
    EXPECT_LE(std::abs(v.mouse_tile_x - 200) + std::abs(v.mouse_tile_y - 196), 12);
    // Outside the viewport: nothing is targeted.
    world_pick_tile(400, 590);
    EXPECT_EQ(v.mouse_in_view, 0);
    EXPECT_EQ(v.target_tile, 0);
    // Scanning down the screen over the plateau: some point above its
    // ground picks a plateau tile as target though the ground under the
    // pointer lies behind it.
    int32_t found = 0;
    for (int32_t py = 0; py < 472 && found == 0; py += 2)
        for (int32_t px = 300; px < 700 && found == 0; px += 4) {
            world_pick_tile(px, py);
            if (v.target_raw_tile != 0 && g_world_map.height[v.target_raw_tile] == 150 &&
                g_world_map.height[v.mouse_tile] != 150)
                found = v.target_raw_tile;
        }
    EXPECT_NE(found, 0);
}

TEST_F(WorldRenderTest, AnimationRunsOnTheMillisecondClockOnly) {
    const int32_t random_cursor = g_random_table.cursor_a;
    world_anim_clocks();
    EXPECT_EQ(g_world_view.fast_counter, 0);
    host_.clock_ms += 80;
    world_anim_clocks();
    EXPECT_EQ(g_world_view.fast_counter, 1);
    host_.clock_ms += 180;
    world_anim_clocks();
    EXPECT_EQ(g_world_view.step_flag, 1);
    EXPECT_EQ(g_world_view.slow_counter, 1);
    for (int32_t i = 0; i < 200; ++i) water_sparkles_update();
    for (const WaterSparkle& s : g_world_view.sparkles) {
        EXPECT_GE(s.tile, 0);
        EXPECT_LT(s.tile, MAP_TILES);
        if (s.tile != 0) {
            EXPECT_TRUE(g_world_map.tile_flags[s.tile] & TILE_WATER);
        }
    }
    EXPECT_EQ(g_random_table.cursor_a, random_cursor);
}

// A building placed by hand on the fixture's flat ground near the view
// centre, taken away again at the end of the test.
class PlacedBuilding {
public:
    PlacedBuilding(int32_t slot, int16_t type, int32_t x, int32_t y) : slot_(slot) {
        WorldMap& m = g_world_map;
        tile_ = tile_at(x, y);
        held_flags_ = m.tile_flags[tile_];
        held_edge_ = m.edge_sprite[tile_];
        held_bits_ = m.appearance_bits[tile_];
        Structure& b = *g_structure_table.at(slot);
        held_ = b;
        b.state = STRUCTURE_LIVE;
        b.type = type;
        m.building_id[tile_] = static_cast<int16_t>(slot);
        m.tile_flags[tile_] |= TILE_FOOTPRINT_OPEN;
    }
    ~PlacedBuilding() {
        WorldMap& m = g_world_map;
        m.building_id[tile_] = 0;
        m.tile_flags[tile_] = held_flags_;
        m.edge_sprite[tile_] = held_edge_;
        m.appearance_bits[tile_] = held_bits_;
        *g_structure_table.at(slot_) = held_;
    }
    Structure& record() { return *g_structure_table.at(slot_); }
    int32_t tile() const { return tile_; }

private:
    int32_t slot_, tile_;
    uint32_t held_flags_;
    int16_t held_edge_;
    uint16_t held_bits_;
    Structure held_;
};

std::vector<uint16_t> frame_at_centre(ViewSurface& surface) {
    std::fill(surface.pixels.begin(), surface.pixels.end(), 0);
    aim_camera(1, 800, 600, 0, 200, 196);
    world_draw();
    return surface.pixels;
}

bool shows_colour(const std::vector<uint16_t>& pixels, uint16_t colour) {
    return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
}

const ArtPlan& plan_of(int32_t collection) {
    for (const ArtPlan& p : TERRAIN_ART)
        if (p.collection == collection) return p;
    return TERRAIN_ART[0];
}

// Drawing never writes what a saved game holds: the pitch's bubbling runs
// in a layer of its own and the one-frame marks are kept apart, so the saved
// bytes do not depend on how many frames a machine drew.
TEST_F(WorldRenderTest, DrawingLeavesTheSavedLayersAsTheyWere) {
    ViewSurface surface;
    WorldMap& m = g_world_map;
    constexpr uint32_t PITCH_GROUND_TILE = TILE_PITCH_GROUND | TILE_MARSH | TILE_TEXTURED;
    std::vector<int32_t> pitch;
    for (int32_t x = 198; x <= 201; ++x) pitch.push_back(tile_at(x, 197));
    const int32_t ditch = tile_at(203, 198);
    std::vector<uint32_t> held_flags;
    for (int32_t t : pitch) held_flags.push_back(m.tile_flags[t]);
    const uint32_t held_ditch_flags = m.tile_flags[ditch];
    for (int32_t t : pitch) m.tile_flags[t] = PITCH_GROUND_TILE;
    m.tile_flags[ditch] |= TILE_PITCH_DITCH;
    PlacedBuilding building(7, 10, 200, 199);
    m.appearance_bits[ditch] |= 0x4000;
    m.appearance_bits[building.tile()] |= 0x8000;
    const std::vector<int16_t> layer2(m.layer2_sprite, m.layer2_sprite + MAP_TILES);
    const std::vector<uint16_t> bits(m.appearance_bits, m.appearance_bits + MAP_TILES);
    aim_camera(1, 800, 600, 0, 200, 196);
    for (int32_t frame = 0; frame < 30; ++frame) {
        host_.clock_ms += 120;
        world_draw();
    }
    EXPECT_TRUE(std::equal(layer2.begin(), layer2.end(), m.layer2_sprite));
    EXPECT_TRUE(std::equal(bits.begin(), bits.end(), m.appearance_bits));
    // The one-frame marks live in the drawing layer and last one frame.
    m.frame_marks[ditch] = FRAME_MARK_DITCH_EFFECT;
    m.frame_marks[building.tile()] = FRAME_MARK_PLACEMENT;
    world_draw();
    EXPECT_EQ(m.frame_marks[ditch], 0);
    EXPECT_EQ(m.frame_marks[building.tile()], 0);
    EXPECT_TRUE(std::equal(bits.begin(), bits.end(), m.appearance_bits));
    for (size_t i = 0; i < pitch.size(); ++i) m.tile_flags[pitch[i]] = held_flags[i];
    m.tile_flags[ditch] = held_ditch_flags;
    m.appearance_bits[ditch] = bits[static_cast<size_t>(ditch)] & ~0x4000u;
    m.appearance_bits[building.tile()] = bits[static_cast<size_t>(building.tile())] & ~0x8000u;
}

TEST_F(WorldRenderTest, AFadingBuildingShowsItsIdleLookTranslucentOnlyWhileItFades) {
    ViewSurface surface;
    set_rotation_and_relight(0);
    PlacedBuilding b(5, 22, 201, 197);
    // The idle look: a tile whose colour appears nowhere else.
    g_world_map.edge_sprite[b.tile()] = static_cast<int16_t>(g_sprite_store.image_index(157, 60));
    b.record().working_fade = 0;
    const std::vector<uint16_t> still = frame_at_centre(surface);
    b.record().working_fade = 5;
    EXPECT_EQ(frame_at_centre(surface), still) << "a building at the end of its fade is drawn as it is";
    for (int16_t stage : {1, 4}) {
        b.record().working_fade = stage;
        EXPECT_NE(frame_at_centre(surface), still) << "stage " << stage;
    }
    // The schematic view has no translucent pass.
    g_world_map.schematic_view = g_world_map.full_height_lock = 1;
    b.record().working_fade = 2;
    const std::vector<uint16_t> schematic_fading = frame_at_centre(surface);
    b.record().working_fade = 0;
    EXPECT_EQ(frame_at_centre(surface), schematic_fading);
    g_world_map.schematic_view = g_world_map.full_height_lock = 0;
}

TEST_F(WorldRenderTest, TheSchematicViewColoursBuildingsByTheirClass) {
    ViewSurface surface;
    set_rotation_and_relight(0);
    g_world_map.schematic_view = g_world_map.full_height_lock = 1;
    const std::vector<uint16_t> empty = frame_at_centre(surface);
    {
        // Type 22 is of class 2: frame (r AND 3) + 4 x (2 x 2 + (slot AND 1)) of
        // the schematic colours.
        PlacedBuilding b(6, 22, 201, 197);
        const size_t frame = (static_cast<uint16_t>(g_world_map.tile_random[b.tile()]) & 3) + 4 * (2 * 2 + 0);
        const std::vector<uint16_t> drawn = frame_at_centre(surface);
        EXPECT_TRUE(shows_colour(drawn, frame_colour(plan_of(157), frame)));
        EXPECT_FALSE(shows_colour(empty, frame_colour(plan_of(157), frame)));
    }
    {
        // Type 27 keeps its own sprites: its tile looks as before.
        PlacedBuilding b(6, 27, 201, 197);
        EXPECT_EQ(frame_at_centre(surface), empty);
    }
    g_world_map.schematic_view = g_world_map.full_height_lock = 0;
}

// In the schematic view a rock outcrop of more than one tile shows on its
// cells the base frame of rock type (r AND 3) + 2 of its collection; a
// one-tile rock keeps its picture.
TEST_F(WorldRenderTest, TheSchematicViewShowsLargeRocksByTheirBaseFrames) {
    ViewSurface surface;
    set_rotation_and_relight(0);
    WorldMap& m = g_world_map;
    g_world_map.schematic_view = g_world_map.full_height_lock = 1;
    const std::vector<uint16_t> empty = frame_at_centre(surface);
    const int32_t t = tile_at(201, 197);
    const uint32_t held_flags = m.tile_flags[t];
    const int16_t held_id = m.plant_id[t];
    Rock& rock = g_vegetation.rocks[7];
    const Rock held_rock = rock;
    rock = Rock{};
    rock.status = 1, rock.collection = 56, rock.type = 6, rock.size = 2, rock.tile = t, rock.tile_x = 201,
    rock.tile_y = 197, rock.frame = 481;
    m.tile_flags[t] |= TILE_ROUGH_BLOCKING;
    m.plant_id[t] = static_cast<int16_t>(2000 + 7);
    // Base frames of rock types 2 to 5: 533, 537, 541, 465.
    const int32_t base[4] = {533, 537, 541, 465};
    // The fixture's rock cells are warm grey by type and turn.
    int32_t size = 0, turn = 0;
    const int32_t type = rock_frame_type(base[static_cast<uint16_t>(m.tile_random[t]) & 3], size, turn);
    ASSERT_GE(type, 2);
    const uint16_t cell = rgb555(120 + type * 5 + turn * 8, 110 + type * 3 + turn * 8, 100);
    const std::vector<uint16_t> drawn = frame_at_centre(surface);
    EXPECT_TRUE(shows_colour(drawn, cell));
    EXPECT_FALSE(shows_colour(empty, cell));
    rock.size = 1, rock.type = 2;
    EXPECT_FALSE(shows_colour(frame_at_centre(surface), cell));
    rock = held_rock;
    m.tile_flags[t] = held_flags;
    m.plant_id[t] = held_id;
    g_world_map.schematic_view = g_world_map.full_height_lock = 0;
}

// A granary or armoury at work (its goods piled in the open) reaching up
// to the mouse is the building under the mouse by the height scan alone;
// idle, or of another type, it is left to the pixel test.
TEST_F(WorldRenderTest, AGranaryOrArmouryAtWorkIsPickedByTheHeightScan) {
    ViewSurface surface;
    set_rotation_and_relight(0);
    aim_camera(1, 800, 600, 0, 200, 196);
    world_draw();
    WorldMap& m = g_world_map;
    WorldView& v = g_world_view;
    const int32_t t = world_view_tile_at_point(400, 236);
    // The building on every tile of the scan below the mouse tile.
    std::vector<std::pair<int32_t, int16_t>> held_ids;
    for (int32_t k = 1; k <= 262; ++k) {
        const int32_t u = world_view_tile_at_point(400, 236 + k);
        if (u == t || (m.tile_flags[u] & TILE_BORDER_MASK) != 0) continue;
        if (std::find_if(held_ids.begin(), held_ids.end(), [&](const auto& p) { return p.first == u; }) !=
            held_ids.end())
            continue;
        held_ids.emplace_back(u, m.building_id[u]);
        m.building_id[u] = 6;
    }
    ASSERT_FALSE(held_ids.empty());
    Structure& b = *g_structure_table.at(6);
    const Structure held = b;
    b.state = STRUCTURE_LIVE;
    struct Case {
        int16_t type, working;
        int32_t picked;
    };
    for (const Case& c : {Case{19, 1, 6}, Case{11, 1, 6}, Case{19, 0, 0}, Case{11, 0, 0}, Case{22, 1, 0}}) {
        b.type = c.type;
        b.working = c.working;
        v.building_under_mouse = 0;
        v.chimp_under_mouse = 0;
        world_pick_tile(400, 236);
        EXPECT_EQ(v.building_under_mouse, c.picked) << "type " << c.type << " working " << c.working;
    }
    for (const auto& [u, id] : held_ids) m.building_id[u] = id;
    b = held;
}

// The height scan looks 262 pixels below the mouse and no further: a wall
// tall enough to reach the mouse from its first pixel 262 below is the wall
// under the mouse; one whose first pixel lies 263 below is not seen.
TEST_F(WorldRenderTest, TheHeightScanReachesTwoHundredSixtyTwoPixelsDown) {
    ViewSurface surface;
    set_rotation_and_relight(0);
    aim_camera(1, 800, 600, 0, 200, 196);
    WorldMap& m = g_world_map;
    WorldView& v = g_world_view;
    // A mouse point whose column enters a new tile exactly 263 pixels down.
    int32_t py = -1;
    for (int32_t y = 0; y < 40 && py < 0; ++y)
        if (world_view_tile_at_point(400, y + 263) != world_view_tile_at_point(400, y + 262)) py = y;
    ASSERT_GE(py, 0);
    struct Case {
        int32_t k;
        bool seen;
    };
    for (const Case& c : {Case{262, true}, Case{263, false}}) {
        const int32_t u = world_view_tile_at_point(400, py + c.k);
        const uint32_t held_flags = m.tile_flags[u];
        const uint8_t held_height = m.height[u];
        m.tile_flags[u] |= TILE_WALL;
        m.height[u] = 255;  // displayed 255: reaches the mouse from up to 263 below
        world_pick_tile(400, py);
        EXPECT_EQ(v.wall_under_mouse == u, c.seen) << "a wall first reached " << c.k << " pixels down";
        m.tile_flags[u] = held_flags;
        m.height[u] = held_height;
    }
}

TEST_F(WorldRenderTest, TheCursorGhostIsDrawnAtTheMouseForOneFrameOnly) {
    ViewSurface surface;
    set_rotation_and_relight(0);
    const uint16_t box = frame_colour(plan_of(107), 2);  // frame 3 of the cursors
    WorldView& v = g_world_view;
    struct Case {
        int32_t zoom, mouse_x, mouse_y, in_view;
        bool drawn;
    };
    for (const Case& c : {Case{0, 400, 200, 1, true}, Case{1, 400, 200, 1, true}, Case{0, 400, 200, 0, false},
                          Case{1, 799, 471, 1, false}, Case{0, 0, 0, 1, false}}) {
        std::fill(surface.pixels.begin(), surface.pixels.end(), 0);
        aim_camera(1, 800, 600, c.zoom, 200, 196);
        g_cursor_set.mouse_x = c.mouse_x;
        g_cursor_set.mouse_y = c.mouse_y;
        v.mouse_in_view = c.in_view;
        v.ghost_kind = 4;
        v.ghost_collection = 107;
        v.ghost_frame = 3;
        world_draw();
        EXPECT_EQ(v.ghost_kind, -1);
        // Kind 4 puts the frame's corner 8 pixels up and left of the mouse
        // (zoomed out the blits halve the doubled position).
        const int32_t x =
            c.zoom != 0 ? (g_display.view_origin_x + 160 + 2 * c.mouse_x - 8) / 2 : g_display.view_origin_x + c.mouse_x - 8;
        const int32_t y = c.zoom != 0 ? (g_display.view_origin_y + 2 * c.mouse_y - 8) / 2 : g_display.view_origin_y + c.mouse_y - 8;
        if (c.drawn) {
            EXPECT_EQ(surface.pixels[static_cast<size_t>(y + 2) * VIEW_PITCH + x + 2], box)
                << "zoom " << c.zoom << " at " << c.mouse_x << "," << c.mouse_y;
        } else if (c.in_view == 0) {
            EXPECT_FALSE(shows_colour(surface.pixels, box));
        }
    }
    // The wall-cost ghosts draw at full size, even at the view's far corner.
    for (int32_t kind : {1000, 1001}) {
        aim_camera(1, 800, 600, 1, 200, 196);
        g_cursor_set.mouse_x = 799;
        g_cursor_set.mouse_y = 471;
        v.mouse_in_view = 1;
        v.ghost_kind = kind;
        v.pending_wall_cost = 12;
        world_draw();
        EXPECT_EQ(v.ghost_kind, -1);
        EXPECT_EQ(g_sprite_store.half_scale, 0);
    }
    v.pending_wall_cost = 0;
    g_cursor_set.mouse_x = g_cursor_set.mouse_y = 0;
    v.mouse_in_view = 0;
    // A code that is no building leaves no ghost.
    world_view_set_building_ghost(0);
    EXPECT_EQ(v.ghost_kind, -1);
}

TEST_F(WorldRenderTest, TheSmallMapAt1024ZoomedOutEndsInADarkRampAndBlack) {
    ViewSurface surface;
    set_rotation_and_relight(0);
    build_fixture_world(160);
    ScreenState& screen = g_screen_state;
    const ScreenState held = screen;
    screen.screen = SCREEN_GAME;
    screen.sub_screen = 60;  // the panel hidden
    publish_game_facts();
    g_display.screen_mode = 2;
    g_display.width = 1024;
    g_display.height = 768;
    world_view_set_zoom(1);
    world_view_centre_on_xy(200, 200);
    world_draw();
    const uint16_t black = g_display.ui_colours[COLOUR_BLACK];
    auto row = [&](int32_t y) { return surface.pixels.begin() + static_cast<ptrdiff_t>(y) * VIEW_PITCH; };
    for (int32_t y = 720; y <= 785; ++y)
        EXPECT_TRUE(std::all_of(row(y), row(y) + 1400, [&](uint16_t p) { return p == black; })) << "row " << y;
    // Each ramp row is darker than the one above it.
    auto brightness = [&](int32_t y) {
        int64_t sum = 0;
        std::for_each(row(y), row(y) + 1400, [&](uint16_t p) { sum += ((p >> 10) & 31) + ((p >> 5) & 31) + (p & 31); });
        return sum;
    };
    for (int32_t y = 716; y < 719; ++y) EXPECT_GT(brightness(y), brightness(y + 1)) << "row " << y;
    EXPECT_GT(brightness(715), brightness(716));
    screen = held;
    publish_game_facts();
    g_world_view.zoom = 0;
    build_fixture_world();
}

TEST_F(WorldRenderTest, AMoatUnderThePointerIsOwnForTheLocalLordsTeam) {
    ViewSurface surface;
    set_rotation_and_relight(0);
    aim_camera(1, 800, 600, 0, 200, 196);
    world_draw();
    const WorldView& v = g_world_view;
    world_pick_tile(400, 236);
    const int32_t t = v.target_tile;
    ASSERT_NE(t, 0);
    WorldMap& m = g_world_map;
    const uint32_t held_flags = m.tile_flags[t];
    const MoatTile held_entry = m.moat_tiles.entries[3];
    const int32_t held_high = m.moat_tiles.high_water;
    int32_t* teams = g_lords_state.game.teams;
    const int32_t held_team = teams[2];
    m.moat_tiles.entries[3] = MoatTile{t, 0, 0, 2, {0, 0}, 2, 4, MOAT_MODE_DIG, 0};
    m.moat_tiles.high_water = std::max(held_high, 4);
    m.tile_flags[t] |= TILE_MOAT;
    struct Case {
        int32_t team_of_2;
        int32_t own, enemy;
    };
    for (const Case& c : {Case{teams[1], 1, 0}, Case{teams[1] + 1, 0, 1}}) {
        teams[2] = c.team_of_2;
        world_pick_tile(400, 236);
        EXPECT_EQ(v.target_tile, t);
        EXPECT_EQ(v.target_own_moat, c.own) << "team " << c.team_of_2;
        EXPECT_EQ(v.target_enemy_moat, c.enemy) << "team " << c.team_of_2;
    }
    teams[2] = held_team;
    m.tile_flags[t] = held_flags;
    m.moat_tiles.entries[3] = held_entry;
    m.moat_tiles.high_water = held_high;
}

// On the unit-command page the radar stands in for the map: what the pointer
// is over is the radar's tile, never what it last rested on over the map (a
// wall, a building, a moat), so an order given on the radar is judged there.
// Off the radar and off the view nothing is under the pointer; and no
// building or person is picked under the panel, where the view is not shown.
TEST_F(WorldRenderTest, TheRadarTileReplacesEveryPickOfTheMap) {
    ViewSurface surface;
    set_rotation_and_relight(0);
    aim_camera(1, 800, 600, 0, 205, 198);
    WorldMap& m = g_world_map;
    WorldView& v = g_world_view;
    const MoatTile held_entry = m.moat_tiles.entries[3];
    const int32_t held_high = m.moat_tiles.high_water;
    // Rest the pointer on the battlement wall over the map.
    g_cursor_set.mouse_x = g_cursor_set.mouse_y = 0;
    world_draw();
    int32_t wall_point_x = -1, wall_point_y = -1;
    for (int32_t py = 0; py < 472 && wall_point_x < 0; py += 2)
        for (int32_t px = 0; px < 800 && wall_point_x < 0; px += 2) {
            world_pick_tile(px, py);
            if (v.wall_under_mouse != 0) wall_point_x = px, wall_point_y = py;
        }
    ASSERT_GE(wall_point_x, 0);
    // What the map pick last left: the wall, and (as a moat of the local
    // lord's and a building would leave them) the moat and building fields.
    world_pick_tile(wall_point_x, wall_point_y);
    const int32_t rested = v.wall_under_mouse;
    ASSERT_NE(rested, 0);
    v.target_own_moat = v.target_moat_marked = 1;
    v.building_under_mouse = 9;

    // The radar of the unit page: 126 pixels square at (571, 465), two map
    // columns per pixel pair.
    Minimap& radar = g_minimap;
    radar.screen_x = 571, radar.screen_y = 465, radar.width = radar.height = 126;
    // The window of the radar centred on the wall: its entry of the
    // screen-order table gives its column and row pair.
    const int32_t* order = g_screen_order.tile_order + tile_order_start(0);
    int32_t entry = -1;
    for (int32_t e = 0; e < 401 * 201 && entry < 0; ++e)
        if (order[e] == rested) entry = e;
    ASSERT_GE(entry, 0);
    radar.scale = 2, radar.col_px = 2, radar.row_px = 1;
    radar.first_col = entry % 401 - 63, radar.first_row = 2 * (entry / 401) - 126;
    radar.pointer_over = 1;
    v.radar_pointing = 1;
    // Radar points (below the viewport) over plain ground and over the wall.
    int32_t ground_x = -1, ground_y = -1, wall_x = -1, wall_y = -1;
    for (int32_t dy = 10; dy < 126; ++dy)
        for (int32_t dx = 0; dx < 126; ++dx) {
            g_cursor_set.mouse_x = 571 + dx, g_cursor_set.mouse_y = 465 + dy;
            int32_t x = -1, y = -1;
            minimap_mouse_to_tile(x, y);
            const int32_t t = tile_at(x, y);
            if (t <= 0) continue;
            if ((m.tile_flags[t] & TILE_WALL) != 0 && m.building_id[t] == 0 && wall_x < 0) wall_x = 571 + dx, wall_y = 465 + dy;
            const uint32_t busy = TILE_WALL | TILE_WALL_PIECE | TILE_WATER | TILE_MOAT | TILE_MOAT_MARKED |
                                  TILE_FOOTPRINT_SOLID | TILE_FOOTPRINT_OPEN | TILE_PITCH_DITCH | TILE_BORDER_MASK;
            if ((m.tile_flags[t] & busy) == 0 && m.building_id[t] == 0 && find_moat_tile(m, t) == 0 && ground_x < 0)
                ground_x = 571 + dx, ground_y = 465 + dy;
        }
    ASSERT_GE(ground_x, 0);
    ASSERT_GE(wall_x, 0);

    // The frame's pointer is where the pick looks.
    auto pick_at = [&](int32_t px, int32_t py) {
        g_cursor_set.mouse_x = px, g_cursor_set.mouse_y = py;
        world_pick_tile(px, py);
    };
    auto radar_tile = [&](int32_t px, int32_t py) {
        g_cursor_set.mouse_x = px, g_cursor_set.mouse_y = py;
        int32_t x = -1, y = -1;
        minimap_mouse_to_tile(x, y);
        return tile_at(x, y);
    };
    // Plain ground on the radar: no wall, no building, no moat; the target
    // is the radar's tile.
    const int32_t ground = radar_tile(ground_x, ground_y);
    pick_at(ground_x, ground_y);
    EXPECT_EQ(v.mouse_in_view, 0);
    EXPECT_EQ(v.wall_under_mouse, 0);
    EXPECT_EQ(v.building_under_mouse, 0);
    EXPECT_EQ(v.target_own_moat, 0);
    EXPECT_EQ(v.target_moat_marked, 0);
    EXPECT_EQ(v.target_enemy_moat, 0);
    EXPECT_EQ(v.target_on_wall, 0);
    EXPECT_EQ(v.target_tile, ground);
    EXPECT_EQ(v.target_raw_tile, ground);
    EXPECT_EQ(v.mouse_tile, ground);
    EXPECT_EQ(tile_at(v.target_x, v.target_y), ground);
    EXPECT_EQ(tile_at(v.mouse_tile_x, v.mouse_tile_y), ground);

    // The wall on the radar is the wall under the pointer.
    const int32_t wall = radar_tile(wall_x, wall_y);
    pick_at(wall_x, wall_y);
    EXPECT_EQ(v.wall_under_mouse, wall);
    EXPECT_EQ(v.target_tile, wall);
    EXPECT_EQ(v.target_on_wall, 1);

    // A marked moat and a dug one on the radar, whoever's they are.
    m.moat_tiles.entries[3] = MoatTile{ground, 0, 0, 2, {0, 0}, 2, 0, MOAT_MODE_DIG, 0};
    m.moat_tiles.high_water = std::max(held_high, 4);
    const uint32_t held_ground = m.tile_flags[ground];
    m.tile_flags[ground] |= TILE_MOAT_MARKED;
    pick_at(ground_x, ground_y);
    EXPECT_EQ(v.target_moat_marked, 1);
    EXPECT_EQ(v.target_enemy_moat, 0);
    m.tile_flags[ground] = (held_ground | TILE_MOAT);
    pick_at(ground_x, ground_y);
    EXPECT_EQ(v.target_enemy_moat, 1);
    EXPECT_EQ(v.target_moat_marked, 0);
    EXPECT_EQ(v.target_own_moat, 0);
    m.tile_flags[ground] = held_ground;

    // Over the panel away from the radar (or on another page): nothing.
    v.wall_under_mouse = rested;
    v.target_moat_marked = 1;
    v.radar_pointing = 0;
    pick_at(wall_x, wall_y);
    EXPECT_EQ(v.wall_under_mouse, 0);
    EXPECT_EQ(v.target_tile, 0);
    EXPECT_EQ(v.target_moat_marked, 0);

    // The renderer's pixel test: over the view, not under the panel.
    g_cursor_set.mouse_x = 400, g_cursor_set.mouse_y = 236;
    world_draw();
    EXPECT_GE(v.mouse_pixel, 0);
    g_cursor_set.mouse_x = 400, g_cursor_set.mouse_y = 560;
    world_draw();
    EXPECT_EQ(v.mouse_pixel, -1);

    radar.pointer_over = 0, radar.first_col = radar.first_row = 0;
    radar.screen_x = radar.screen_y = radar.width = radar.height = 0;
    g_cursor_set.mouse_x = g_cursor_set.mouse_y = 0;
    m.moat_tiles.entries[3] = held_entry;
    m.moat_tiles.high_water = held_high;
}

}  // namespace
}  // namespace vk
