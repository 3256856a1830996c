// Step terrain: height changes and step delays of a step, wading, gates and
// towers, jump heights, sprite offsets, the ladder climb's frames and the
// tunneller's path.
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "people/chimps.h"
#include "people/chimp_behaviours.h"
#include "buildings/gates.h"
#include "people/walk_fixture.h"
#include "world/tile_searcher.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

using test::add_person;
using test::at_centre;
using test::flag;
using test::flat_world;
using test::move_tick;
using test::set_height;
using test::tile;

class StepTerrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        flat_world();
        test::clear_people();
    }
    void TearDown() override {
        test::clear_people();
        g_structure_table.clear_structure_slots();
    }

    Structure& building(int32_t slot, int16_t type, int16_t owner, int32_t x, int32_t y) {
        Structure& b = g_structure_table.slots[slot];
        b.state = STRUCTURE_LIVE, b.type = type, b.owner = owner, b.serial = 900 + slot;
        b.tile_x = static_cast<int16_t>(x), b.tile_y = static_cast<int16_t>(y), b.tile = tile(x, y);
        m.building_id[tile(x, y)] = static_cast<int16_t>(slot);
        return b;
    }

    ChimpManager& cm = g_chimp_manager;
    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;
};

TEST_F(StepTerrainTest, HeightChangeAndDelayOfAStep) {
    struct Case {
        int32_t z, ground, z_after, delay, slowdown;
    };
    // Base step delay 1 (a peasant).
    const Case cases[] = {
        {8, 20, 12, 6, 12}, {8, 24, 12, 6, 12},  {8, 17, 12, 5, 8}, {8, 19, 12, 5, 8}, {8, 13, 11, 4, 0},
        {8, 15, 11, 4, 0},  {8, 11, 10, 2, 0},   {8, 10, 10, 2, 0}, {8, 9, 9, 1, 0},   {8, 8, 8, 1, 0},
        {8, 25, 25, 1, 0},  {8, 120, 120, 1, 0}, {30, 8, 8, 1, 0},  {24, 8, 20, 1, 0}, {20, 8, 16, 1, 0},
        {19, 8, 16, 1, 0},  {16, 8, 13, 1, 0},   {13, 8, 11, 1, 0}, {12, 8, 10, 1, 0}, {11, 8, 10, 1, 0},
        {9, 8, 8, 1, 0},
    };
    Chimp& c = add_person(3, PERSON_PEASANT, 200, 200);
    for (const Case& k : cases) {
        set_height(200, 200, k.ground);
        c.z = static_cast<int16_t>(k.z);
        c.climb_slowdown = 0;
        cm.apply_step_terrain(3);
        EXPECT_EQ(c.z, k.z_after) << k.z << " onto " << k.ground;
        EXPECT_EQ(c.step_delay, k.delay) << k.z << " onto " << k.ground;
        EXPECT_EQ(c.climb_slowdown, k.slowdown) << k.z << " onto " << k.ground;
    }
    // The slowdown of a steep climb wears off by one per step.
    set_height(200, 200, 8);
    c.z = 8;
    c.climb_slowdown = 12;
    cm.apply_step_terrain(3);
    EXPECT_EQ(c.climb_slowdown, 11);
    // A ladder tile keeps the height and the base delay.
    set_height(200, 200, 40);
    flag(200, 200, TILE_LADDER);
    c.z = 8;
    cm.apply_step_terrain(3);
    EXPECT_EQ(c.z, 8);
    EXPECT_EQ(c.step_delay, 1);
}

TEST_F(StepTerrainTest, WalkingUpAStepOfTwelve) {
    for (int32_t y = 190; y <= 210; ++y)
        for (int32_t x = 205; x <= 215; ++x) set_height(x, y, 20);
    s.refresh_all_tiles();
    Chimp& c = add_person(3, PERSON_PEASANT, 200, 200);
    ASSERT_EQ(cm.walk_to_tile(3, 210, 200, ROUTE_NEW_SEARCH), 1);
    struct Seen {
        int32_t z, delay, slowdown;
    } seen[8] = {};
    int32_t n = 0;
    for (int32_t tick = 0; tick < 400 && c.walk_state != WALK_STANDING; ++tick) {
        const int32_t z = c.z;
        move_tick(3);
        if (c.z != z && n < 8) seen[n++] = {c.z, c.step_delay, c.climb_slowdown};
    }
    ASSERT_EQ(n, 4);
    EXPECT_EQ(seen[0].z, 12);
    EXPECT_EQ(seen[0].delay, 6);
    EXPECT_EQ(seen[0].slowdown, 12);
    EXPECT_EQ(seen[1].z, 16);
    EXPECT_EQ(seen[1].delay, 5);
    EXPECT_EQ(seen[1].slowdown, 8);
    EXPECT_EQ(seen[2].z, 19);
    EXPECT_EQ(seen[2].delay, 4);
    EXPECT_EQ(seen[3].z, 20);
    EXPECT_EQ(seen[3].delay, 1);
    EXPECT_TRUE(at_centre(c, 210, 200));
    EXPECT_EQ(c.z, 20);
}

TEST_F(StepTerrainTest, WadingDeepensSlowsAndDries) {
    Chimp& c = add_person(3, PERSON_PEASANT, 200, 200);
    c.z = 8;
    const uint32_t moat = TILE_MOAT;
    m.tile_flags[tile(200, 200)] |= moat;
    const int32_t deep[] = {4, 8, 12, 16, 20, 24, 24};
    const int32_t deep_delay[] = {4, 5, 7, 7, 7, 7, 7};
    for (int32_t i = 0; i < 7; ++i) {
        cm.apply_step_terrain(3);
        EXPECT_EQ(c.wading, deep[i]) << i;
        EXPECT_EQ(c.step_delay, deep_delay[i]) << i;
    }
    m.tile_flags[tile(200, 200)] &= ~moat;
    const int32_t dry[] = {16, 8, 0, 0};
    const int32_t dry_delay[] = {4, 4, 4, 1};
    for (int32_t i = 0; i < 4; ++i) {
        cm.apply_step_terrain(3);
        EXPECT_EQ(c.wading, dry[i]) << i;
        EXPECT_EQ(c.step_delay, dry_delay[i]) << i;
    }
    // Marsh wades like a moat unless its blend code says dry ground; a ford
    // only up to 16.
    flag(200, 200, TILE_MARSH);
    m.blend_code[tile(200, 200)] = 1;
    cm.apply_step_terrain(3);
    EXPECT_EQ(c.wading, 0);
    m.blend_code[tile(200, 200)] = 2;
    cm.apply_step_terrain(3);
    EXPECT_EQ(c.wading, 4);
    m.tile_flags[tile(200, 200)] &= ~TILE_MARSH;
    flag(200, 200, TILE_FORD);
    for (int32_t i = 0; i < 6; ++i) cm.apply_step_terrain(3);
    EXPECT_EQ(c.wading, 16);
    EXPECT_EQ(c.step_delay, 3);
}

TEST_F(StepTerrainTest, KeepsCountComputerIntruders) {
    building(1, 42, 2, 200, 200);
    Chimp& c = add_person(3, PERSON_ARCHER, 200, 200, 3);
    const int32_t before = g_siege_ai.keep_intruders;
    cm.apply_step_terrain(3);
    EXPECT_EQ(c.in_keep, 1);
    EXPECT_EQ(g_siege_ai.keep_intruders - before, g_lords_state.is_computer_lord(3));
    c.player = 2;  // the keep's own lord
    cm.apply_step_terrain(3);
    EXPECT_EQ(g_siege_ai.keep_intruders - before, g_lords_state.is_computer_lord(3));
    m.building_id[tile(200, 200)] = 0;
    cm.apply_step_terrain(3);
    EXPECT_EQ(c.in_keep, 0);
    g_siege_ai.keep_intruders = before;
}

TEST_F(StepTerrainTest, GatesAndTowersFadeAndHide) {
    Chimp& c = add_person(3, PERSON_PEASANT, 200, 200);
    building(1, 47, 1, 200, 200);
    c.previous_tile = tile(199, 200);
    c.next_tile = tile(201, 200);
    // Through the gate toward open ground: hidden for 10 sub-steps, no curve.
    c.leg_end_tile = tile(205, 200);
    cm.update_terrain_state(3);
    EXPECT_EQ(c.terrain_class, 3);
    EXPECT_EQ(c.fade_curve, 0);
    EXPECT_EQ(c.gate_countdown, 10);
    EXPECT_EQ(c.vanish, 1);
    // Coming from an open tile the ghost fades; an open tile ahead shows it.
    m.appearance_bits[tile(199, 200)] = 0x10;
    cm.update_terrain_state(3);
    EXPECT_EQ(c.vanish, 15);
    m.appearance_bits[tile(201, 200)] = 0x10;
    cm.update_terrain_state(3);
    EXPECT_EQ(c.vanish, 0);
    // From open ground into the gate with a wall as leg end: the gate's
    // fade curve, and no countdown.
    c.terrain_class = 0;
    flag(205, 200, TILE_WALL);
    cm.update_terrain_state(3);
    EXPECT_EQ(c.fade_curve, 10);
    EXPECT_EQ(c.fade_curve_pos, 0);
    EXPECT_EQ(c.gate_countdown, 0);
    // From a wall into tower 76: curve 3; from the tower onto a wall: curve 1.
    building(1, 76, 1, 200, 200);
    c.terrain_class = 1;
    c.fade_curve = 0;
    cm.update_terrain_state(3);
    EXPECT_EQ(c.fade_curve, 3);
    EXPECT_EQ(c.terrain_class, 2);
    m.building_id[tile(200, 200)] = 0;
    flag(200, 200, TILE_WALL);
    cm.update_terrain_state(3);
    EXPECT_EQ(c.fade_curve, 1);
    EXPECT_EQ(c.terrain_class, 1);
}

TEST_F(StepTerrainTest, JumpHeightByTile) {
    Chimp& c = add_person(3, PERSON_PEASANT, 200, 200);
    const int32_t t = tile(200, 200);
    c.z = 8;
    cm.update_jump_height(3);
    EXPECT_EQ(c.jump, 0);
    m.tile_flags[t] = TILE_STAIRS;
    cm.update_jump_height(3);
    EXPECT_EQ(c.jump, 12);
    m.tile_flags[t] = TILE_STAIRS | TILE_WALL_LIGHT;
    m.height[t] = 70;
    cm.update_jump_height(3);
    EXPECT_EQ(c.jump, 2);
    EXPECT_EQ(c.z, 70);
    m.tile_flags[t] = TILE_WALL;
    cm.update_jump_height(3);
    EXPECT_EQ(c.jump, 4);
    m.tile_flags[t] = TILE_FOOTPRINT_OPEN;
    cm.update_jump_height(3);
    EXPECT_EQ(c.jump, 2);
    // A wall with a gate on it while passing: drawn lowered, then back to
    // the ground height on plain ground.
    m.tile_flags[t] = TILE_WALL;
    building(1, 45, 1, 200, 200);
    c.z = 120;
    c.gate_countdown = 5;
    cm.update_jump_height(3);
    EXPECT_EQ(c.jump, -90);
    EXPECT_EQ(c.was_on_stone_gate, 1);
    c.gate_countdown = 0;
    cm.update_jump_height(3);
    EXPECT_EQ(c.jump, 40);
    m.tile_flags[t] = 0;
    m.building_id[t] = 0;
    m.height[t] = 8;
    cm.update_jump_height(3);
    EXPECT_EQ(c.z, 8);
    EXPECT_EQ(c.was_on_stone_gate, 0);
    // A drawbridge is drawn at height 8.
    building(2, 49, 1, 200, 200);
    c.z = 3;
    cm.update_jump_height(3);
    EXPECT_EQ(c.jump, 5);
    // A solid building cell: its base height and its top.
    Structure& b = building(2, 20, 1, 200, 200);
    b.base_height = 30;
    m.tile_flags[t] = TILE_FOOTPRINT_SOLID;
    cm.update_jump_height(3);
    EXPECT_EQ(c.z, 30);
    EXPECT_EQ(c.jump, structure_top_height(2));
}

TEST_F(StepTerrainTest, SpriteOffsetFollowsTheViewRotation) {
    Chimp& c = add_person(3, PERSON_PEASANT, 200, 200);
    c.fine_x = 200 * 8 + 2;
    c.fine_y = 200 * 8 + 5;
    struct Case {
        int32_t rotation, dx, dy;
    };
    const Case cases[] = {{0, 8, 7}, {2, 14, 10}, {4, 20, 7}, {6, 14, 4}};
    for (const Case& k : cases) {
        m.rotation = k.rotation;
        cm.update_sprite_offset(3);
        EXPECT_EQ(c.sprite_dx, k.dx) << k.rotation;
        EXPECT_EQ(c.sprite_dy, k.dy) << k.rotation;
    }
    m.rotation = 0;
    // The centre of a tile.
    c.fine_x = 200 * 8 + 4;
    c.fine_y = 200 * 8 + 4;
    cm.update_sprite_offset(3);
    EXPECT_EQ(c.sprite_dx, 14);
    EXPECT_EQ(c.sprite_dy, 8);
    c.view_facing = 1;
    cm.apply_facing_offset(3);
    EXPECT_EQ(c.sprite_dx, 18);
    EXPECT_EQ(c.sprite_dy, 8);
    c.view_facing = 9;  // outside the table: nothing
    cm.apply_facing_offset(3);
    EXPECT_EQ(c.sprite_dx, 18);
}

TEST_F(StepTerrainTest, LadderClimbFramesAndLift) {
    const int32_t link = test::ladder_world();
    ASSERT_GT(link, 0);
    Chimp& c = add_person(3, PERSON_ARCHER, 150, 199);
    c.route_link = static_cast<int16_t>(link);
    c.route_link_serial = s.links[link].serial;
    c.base_frame = 100;
    c.ai_status = 7;
    ASSERT_EQ(cm.start_teleport(3), 1);
    EXPECT_EQ(c.using_teleport, LINK_LADDER);
    EXPECT_EQ(c.teleport_rung, 0);
    EXPECT_EQ(c.teleport_saved_ai_status, 7);
    EXPECT_EQ(c.next_tile, tile(150, 200));
    c.view_facing = 0;
    for (int32_t i = 0; i < 8; ++i) cm.teleport_tick(3);
    EXPECT_EQ(c.teleport_ticks, 8);
    EXPECT_EQ(c.anim_offset, 2);
    EXPECT_EQ(c.gfx_no, 100 + 16 - 8);
    EXPECT_EQ(c.teleport_lift, -3);
    EXPECT_EQ(c.vanish, 0);
    EXPECT_EQ(c.draw_mode, 2);
    c.view_facing = 2;  // the wall hides the climber
    cm.teleport_tick(3);
    EXPECT_EQ(c.vanish, 1);
    EXPECT_EQ(c.teleport_lift, -8);
    // A climb of a wrong serial does not start; the link is dropped.
    c.using_teleport = 0;
    c.route_link_serial += 1;
    EXPECT_EQ(cm.start_teleport(3), 0);
    EXPECT_EQ(c.route_link, 0);
    // Entering at the top climbs down, 40 lower at once.
    Chimp& d = add_person(4, PERSON_ARCHER, 150, 200);
    d.z = 60;
    d.route_link = static_cast<int16_t>(link);
    d.route_link_serial = s.links[link].serial;
    d.link_direction = 1;
    ASSERT_EQ(cm.start_teleport(4), 1);
    EXPECT_EQ(d.teleport_down, 1);
    EXPECT_EQ(d.z, 20);
    EXPECT_EQ(d.next_tile, tile(150, 199));
    d.view_facing = 0;
    int32_t ticks = 0;
    for (; ticks < 96 * 5 && d.using_teleport != 0; ++ticks) cm.teleport_tick(4);
    // One rung takes it below the ground height of the foot.
    EXPECT_EQ(ticks, 96);
    EXPECT_EQ(d.using_teleport, 0);
    EXPECT_TRUE(at_centre(d, 150, 199));
    EXPECT_EQ(d.z, 5);
}

TEST_F(StepTerrainTest, TunnelPathLowersTheGroundUnderIt) {
    Chimp& c = add_person(3, 5, 200, 200);
    set_height(202, 200, 20);
    flag(203, 200, TILE_WATER);
    m.height[tile(203, 200)] = 8;
    c.leg_start_x = 200;
    c.leg_start_y = 200;
    c.leg_start_tile = tile(200, 200);
    c.path[0] = 0x22;  // east, east
    c.path[1] = 0x22;
    c.path[2] = 0x22;
    c.path_length = 5;
    cm.mark_tunnel_path(3);
    EXPECT_EQ(m.height[tile(200, 200)], 0);
    EXPECT_EQ(m.height[tile(201, 200)], 0);
    EXPECT_EQ(m.height[tile(202, 200)], 20);  // a tall tile is struck instead
    EXPECT_EQ(m.height[tile(203, 200)], 8);   // water is left alone
    EXPECT_EQ(m.height[tile(204, 200)], 0);
    EXPECT_EQ(m.height[tile(205, 200)], 6);  // not marked: only lowered with the area around 204
    // A damaged path length never walks past the buffer.
    c.path_length = 30000;
    cm.mark_tunnel_path(3);
}

}  // namespace
}  // namespace vk
