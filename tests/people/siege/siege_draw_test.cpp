// A siege drawn: a siege tower docked against a wall with its ramp lowered,
// standing in its platform building, a battering ram swinging at a gate, a
// portable shield beside it and a crewed catapult whose stone is in the air
// toward the gate, brought there by their behaviours (a golden
// image, compared exactly; VK_UPDATE_GOLDEN=1 rewrites it, a mismatch leaves
// the drawn image in VK_TEST_TMP).
#include "people/chimp_update.h"
#include "people/missiles.h"
#include "people/siege/siege_crew.h"
#include "people/ranged_targeting.h"
#include "people/siege/engines.h"
#include "people/siege/siege_tower.h"
#include "people/troops/engineer.h"
#include "world/object_fixture.h"
#include "world/golden_scene.h"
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

#include <cstring>

namespace vk {
namespace {

using namespace object_fixture;

constexpr int32_t CX = 200, CY = 196;  // the scene's centre tile

// The engines' art: palettised blocks (tower parts tall, ram parts long).
const ArtPlan SIEGE_ART[] = {
    {"body_siege_tower", 90, 26, 48, true, 0, 0, 0, 13, 46}, {"body_battering_ram", 210, 30, 14, true, 0, 0, 0, 15, 12},
    {"body_shield", 140, 12, 20, true, 0, 0, 0, 6, 18},      {"body_catapult", 720, 28, 22, true, 0, 0, 0, 14, 20},
    {"body_missile", 200, 6, 6, false, 60, 60, 60},          {"anim_castle", 12, 36, 40, false, 150, 110, 60},
};

class SiegeDrawTest : public golden_scene::FlatScene {
protected:
    static void TearDownTestSuite() {
        FlatScene::TearDownTestSuite();
        test::flat_world();
    }
    void SetUp() override {
        g_display.pixel_format = PIXEL_FORMAT_555;
        ASSERT_TRUE(render_fixture::load_terrain_art());
        ASSERT_TRUE(add_object_art());
        ASSERT_TRUE(golden_scene::load_art(SIEGE_ART));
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
        golden_scene::draw_offline();
        for (int32_t& d : g_net_session.slot_dpid) d = -1;
        g_random_table.seed = 31;
        g_random_table.fill_random_table();
        serial_counter = 100;
        g_lords_state.phase = 1;
        for (int32_t k = 0; k < LORD_RECORDS; ++k) g_lords_state.game.teams[k] = k;
    }
    void TearDown() override {
        missile_table_reset();
        std::memset(g_world_map.missile_list_head, 0, sizeof g_world_map.missile_list_head);
        clear_objects();
        g_lords_state.clear_lord_records();
        golden_scene::end_view();
    }
};

TEST_F(SiegeDrawTest, GoldenImageOfACatapultADockedTowerARamAtAGateAndAShield) {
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
    // Lord 1's catapult west of the gate, facing east, its two engineers
    // inside, throwing at the gate.
    const int32_t cat =
        people.spawn_chimp(1, 1, (CX - 5) * 8, (CY + 5) * 8, m.height[tile_at(CX - 5, CY + 5)], PERSON_CATAPULT);
    Chimp& c = people.slots[cat];
    c.status = CHIMP_ACTIVE;
    c.facing = c.view_facing = 2;
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t e =
            people.spawn_chimp(1, 1, (CX - 5) * 8, (CY + 5) * 8, m.height[tile_at(CX - 5, CY + 5)], PERSON_ENGINEER);
        people.slots[e].status = CHIMP_ACTIVE;
        people.slots[e].ai_status = ENGINEER_IN_ENGINE;
        people.stop_and_unlink_chimp(e);
        c.crew_members[i] = static_cast<int16_t>(e);
        c.crew_serials[i] = people.slots[e].serial;
    }
    c.crew = 2;
    c.target_type = TARGET_BUILDING;
    c.target_building = 1;
    c.order_serial = gate.serial;
    for (int32_t i = 0; i < 106; ++i) {
        update_all_chimps();
        update_missiles();
    }

    ASSERT_EQ(t.ai_status, AI_SIEGE_TOWER_DOCKED);
    ASSERT_NE(t.building, 0);
    ASSERT_EQ(r.ai_status, AI_HACK_STRUCTURE);
    EXPECT_LT(gate.hit_points, gate.max_hit_points);
    // The catapult aimed at the gate on its first tick and wound up: at a
    // frame delay of 5 its clock steps every 6th tick, so the wind-up's 13
    // frames end on tick 74. The release steps every 3rd tick (delay 2),
    // its frame 9 (entry 23, tick 101) threw the stone, and on tick 106 it
    // shows frame 10: entry 24, picture 2 + 1 + 8 * 23 facing east, the
    // second part's entry 42 + 10 at 2 + 1 + 8 * 51. The stone came out of
    // a computer lord's load of 40.
    EXPECT_EQ(c.ai_status, ENGINE_RELEASE);
    EXPECT_EQ(c.anim_frame_no, 10);
    EXPECT_EQ(c.anim_offset, 24);
    EXPECT_EQ(c.gfx_no, 187);
    EXPECT_EQ(c.part2_gfx_no, 411);
    EXPECT_EQ(c.ammunition, 39);
    int32_t stones = 0;
    for (const Missile& s : g_missile_table.slots)
        stones += s.state == MISSILE_LIVE && s.kind == MISSILE_KIND_CATAPULT_STONE && s.shooter == cat ? 1 : 0;
    EXPECT_EQ(stones, 1) << "the stone is in the air";

    golden_scene::expect_scene(surface, {CX, CY, 200, 150, 300, 300}, "siege_tower_and_ram.png");
}

}  // namespace
}  // namespace vk
