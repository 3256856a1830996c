// A siege drawn: a siege tower docked against a wall with its ramp lowered,
// standing in its platform building, a battering ram swinging at a gate and a
// portable shield beside it, brought there by their behaviours (a golden
// image, compared exactly; VK_UPDATE_GOLDEN=1 rewrites it, a mismatch leaves
// the drawn image in VK_TEST_TMP).
#include "people/chimp_update.h"
#include "people/missiles.h"
#include "people/siege/siege_crew.h"
#include "people/siege/siege_tower.h"
#include "world/object_fixture.h"
#include "world/png_file.h"
#include "world/render_fixture.h"
#include "world/world_fixture.h"

#include "buildings/building_types.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "net/net_session.h"
#include "support/scripted_host.h"
#include "world/tile_flags.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vk {
namespace {

using namespace object_fixture;

constexpr int32_t CX = 200, CY = 196;  // the scene's centre tile

// The engines' art: palettised blocks (tower parts tall, ram parts long).
const ArtPlan SIEGE_ART[] = {
    {"body_siege_tower", 90, 26, 48, true, 0, 0, 0, 13, 46},
    {"body_battering_ram", 210, 30, 14, true, 0, 0, 0, 15, 12},
    {"body_shield", 140, 12, 20, true, 0, 0, 0, 6, 18},
    {"anim_castle", 12, 36, 40, false, 150, 110, 60},
};

std::filesystem::path golden_dir() { return std::filesystem::path(__FILE__).parent_path() / "golden"; }

void expect_golden(const std::string& name, const std::vector<uint8_t>& rgb, int32_t w, int32_t h) {
    std::vector<uint8_t> png;
    ASSERT_TRUE(render_fixture::encode_png(rgb, w, h, png));
    if (std::getenv("VK_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::create_directories(golden_dir());
        ASSERT_TRUE(render_fixture::write_bytes((golden_dir() / name).string(), png));
        return;
    }
    std::vector<uint8_t> golden_file, golden;
    int32_t gw = 0, gh = 0;
    ASSERT_TRUE(render_fixture::read_bytes((golden_dir() / name).string(), golden_file)) << name;
    ASSERT_TRUE(render_fixture::decode_png(golden_file, golden, gw, gh)) << name;
    const bool same = gw == w && gh == h && golden == rgb;
    if (!same) {
        const char* tmp = std::getenv("VK_TEST_TMP");
        std::filesystem::path out = tmp != nullptr ? tmp : std::filesystem::temp_directory_path().string();
        std::filesystem::create_directories(out);
        render_fixture::write_bytes((out / ("actual_" + name)).string(), png);
    }
    EXPECT_TRUE(same) << name << " differs from its golden image";
}

class SiegeDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        render_fixture::show_full_heights();
        test::flat_world();
        g_world_map.set_rotation(0);
    }
    static void TearDownTestSuite() {
        clear_objects();
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        g_world_view = WorldView{};
        test::flat_world();
    }
    void SetUp() override {
        g_display.pixel_format = PIXEL_FORMAT_555;
        ASSERT_TRUE(render_fixture::load_terrain_art());
        ASSERT_TRUE(add_object_art());
        for (const ArtPlan& p : SIEGE_ART) {
            const std::vector<uint8_t> bytes = gm1_bytes(p);
            ASSERT_TRUE(g_sprite_store.load_gm1_bytes(collection_number(p.name), bytes.data(), bytes.size(), p.name));
        }
        host_.clock_ms = 5000;
        set_host(&host_);
        // A new flat map of plain ground, whatever an earlier world left
        // (the tiles' own random values come from the random table).
        g_random_table.seed = 31;
        g_random_table.fill_random_table();
        WorldMap& m = g_world_map;
        render_fixture::show_full_heights();
        m.reset_world_for_new_map();
        m.set_playable_size(400);
        test::flat_world();
        for (int32_t t = 0; t < MAP_TILES; ++t)
            if ((m.tile_flags[t] & TILE_BORDER_MASK) == 0) m.texture_kind[t] = 0;
        m.set_rotation(0);
        g_world_view = WorldView{};
        world_view_init();
        clear_objects();
        g_lords_state.clear_lord_records();
        g_net_session.networked = 0;
        g_net_session.sync_state = 0;
        for (int32_t& d : g_net_session.slot_dpid) d = -1;
        g_display.ui_colours[COLOUR_KEY] = 0x7c1f;
        g_random_table.seed = 31;
        g_random_table.fill_random_table();
        serial_counter = 100;
        g_lords_state.phase = 1;
        for (int32_t k = 0; k < LORD_RECORDS; ++k) g_lords_state.game.teams[k] = k;
    }
    void TearDown() override {
        clear_objects();
        g_lords_state.clear_lord_records();
        set_host(nullptr);
    }
    test::ScriptedHost host_;
};

TEST_F(SiegeDrawTest, GoldenImageOfADockedTowerARamAtAGateAndAShield) {
    render_fixture::ViewSurface surface;
    WorldMap& m = g_world_map;
    // Lord 2's stone wall, running north-south east of the centre.
    for (int32_t y = CY - 6; y <= CY + 2; ++y) {
        const int32_t t = tile_at(CX + 2, y);
        m.tile_flags[t] |= TILE_WALL;
        m.height[t] = static_cast<uint8_t>(m.base_height[t] + 30);
    }
    // Lord 2's wooden gate south of it: its posts and leaves.
    Structure& gate = put_building(1, BUILDING_GATE_WOOD, CX + 1, CY + 4, 3, APPEARANCE_BUILDING_PARTS);
    gate.owner = gate.owner_extra = 2;
    gate.parts_shown = 1;
    for (const int32_t k : {0, 1, 2, 3, 9, 10}) gate.work_fields[k] = 1 + k % 4;
    gate.hit_points = gate.max_hit_points = 1000;
    m.tile_flags[tile_at(CX + 1, CY + 5)] |= TILE_FOOTPRINT_SOLID;
    g_structure_table.high_water = 2;
    // The map's light and blends for this ground.
    g_tile_searcher.refresh_all_tiles();
    render_fixture::run_all_passes();

    ChimpManager& people = g_chimp_manager;
    // Lord 1's crewed tower beside the wall, turning to it and docking.
    const int32_t tower =
        people.spawn_chimp(1, 1, CX * 8, (CY - 2) * 8, m.height[tile_at(CX, CY - 2)], PERSON_SIEGE_TOWER);
    Chimp& t = people.slots[tower];
    t.status = CHIMP_ACTIVE;
    t.crew = 4;
    t.target_tile = tile_at(CX + 2, CY - 2);
    t.target_x = static_cast<int16_t>(CX + 2);
    t.target_y = static_cast<int16_t>(CY - 2);
    t.target_type = TOWER_ORDER_DOCK;
    t.ai_status = TOWER_TURN_TO_WALL;
    // Lord 1's crewed ram two tiles from the gate, swinging at it.
    const int32_t ram =
        people.spawn_chimp(1, 1, (CX - 1) * 8, (CY + 5) * 8, m.height[tile_at(CX - 1, CY + 5)], PERSON_BATTERING_RAM);
    Chimp& r = people.slots[ram];
    r.status = CHIMP_ACTIVE;
    r.crew = 4;
    r.target_tile = tile_at(CX + 1, CY + 5);
    r.target_x = static_cast<int16_t>(CX + 1);
    r.target_y = static_cast<int16_t>(CY + 5);
    r.ai_status = AI_HACK_STRUCTURE;
    // A shield covering the ram's flank.
    const int32_t shield =
        people.spawn_chimp(1, 1, (CX - 1) * 8, (CY + 7) * 8, m.height[tile_at(CX - 1, CY + 7)], PERSON_PORTABLE_SHIELD);
    people.slots[shield].status = CHIMP_ACTIVE;
    people.slots[shield].crew = 1;
    for (int32_t i = 0; i < 60; ++i) update_all_chimps();

    ASSERT_EQ(t.ai_status, AI_SIEGE_TOWER_DOCKED);
    ASSERT_NE(t.building, 0);
    ASSERT_EQ(r.ai_status, AI_HACK_STRUCTURE);
    EXPECT_LT(gate.hit_points, gate.max_hit_points);

    render_fixture::aim_camera(1, 800, 600, 0, CX, CY);
    world_draw();
    int32_t w = 0, h = 0;
    WorldView& v = g_world_view;
    const int32_t held_x = v.view_origin_x, held_y = v.view_origin_y;
    v.view_origin_x += 200;
    v.view_origin_y += 150;
    const std::vector<uint8_t> rgb = render_fixture::screen_rgb(surface.pixels.data(), 300, 300, 1, w, h);
    v.view_origin_x = held_x;
    v.view_origin_y = held_y;
    expect_golden("siege_tower_and_ram.png", rgb, w, h);
}

}  // namespace
}  // namespace vk
