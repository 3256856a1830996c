// The map editor's tools: the tool table's effects on the brush, the
// pointer, the owner and the screen; the brushes turned into map-editing
// commands that change the map at their tick; and the panel's pages.
#include "ui/editor/editor_tools.h"

#include "../../buildings/buildings_fixture.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/chore_handlers_build.h"
#include "net/chore_types.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/gfx/current_control.h"
#include "ui/editor_menus.h"
#include "ui/screens.h"
#include "world/editor_plants.h"
#include "world/tile_flags.h"
#include "world/vegetation.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <set>

namespace vk {
namespace {

class EditorToolsTest : public test::SimulationTest {
protected:
    NetSession& s = g_net_session;
    WorldMap& m = g_world_map;

    void SetUp() override {
        test::SimulationTest::SetUp();
        s.reset_chore_ring();
        s.handlers = chore_handler_table;
        s.networked = 0;
        s.local_slot = 1;
        s.local_dpid = 1;
        s.sender_slot = 1;
        s.editor_owner = 1;
        s.chore_latency = 0;
        s.high_peer_tick = 0;
        s.packet_sink = nullptr;
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) s.slot_dpid[k] = -1;
        s.slot_dpid[1] = 1;
        g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
        g_game_facts.game_in_progress = 1;
        g_editor_tools = EditorTools{};
        m.pointer_mode = 0;
        m.brush_size = 7;
        m.brush_water_mode = 0;
        saved_map_size_ = map_size;
    }
    void TearDown() override {
        s.reset_chore_ring();
        s.editor_owner = 1;
        map_size = saved_map_size_;
        m.set_playable_size(map_size == 0 ? 400 : map_size);
        m.pointer_mode = 0;
        m.brush_size = 7;
        test::SimulationTest::TearDown();
    }
    void run_tick() {
        ++tick_counter;
        s.run_due_chores();
    }
    // The editor pointer's command at (x, y), run at the next tick.
    void brush(int32_t mode, int32_t x, int32_t y) {
        ASSERT_TRUE(issue_editor_brush(mode, x, y)) << mode;
        run_tick();
    }
    int32_t t(int32_t x, int32_t y) const { return tile_at(x, y); }

private:
    int32_t saved_map_size_ = 0;
};

// The brush size steps with wrap-around; the plant brush keeps odd sizes.
TEST_F(EditorToolsTest, BrushSizeStepsWrapAndThePlantBrushKeepsOddSizes) {
    struct Case {
        int32_t mode, size, tool, expected;
    };
    const Case cases[] = {
        {0, 7, 1, 1},   {0, 1, 331, 7},   {0, 3, 1, 4},   {0, 4, 331, 3},
        {207, 1, 1, 3}, {207, 3, 331, 1}, {209, 6, 1, 7}, {205, 7, 1, 1},
    };
    for (const Case& c : cases) {
        m.pointer_mode = c.mode;
        m.brush_size = c.size;
        current_control.consumed = 1;
        editor_tool_action(c.tool);
        EXPECT_EQ(m.brush_size, c.expected) << "mode " << c.mode << " size " << c.size << " tool " << c.tool;
        EXPECT_EQ(current_control.consumed, 0) << "the press goes on to the widgets under it";
        EXPECT_EQ(m.pointer_mode, c.mode) << "the size tools leave the pointer";
    }
}

// The orientation tools set the pointer, the turning and the facing, and
// make an even brush odd.
TEST_F(EditorToolsTest, OrientationToolsSetTheTurningAndMakeTheBrushOdd) {
    const int32_t expected[5][2] = {{1, 0}, {2, 2}, {3, 4}, {4, 6}, {5, 0}};
    for (int32_t tool = 205; tool <= 209; ++tool) {
        m.brush_size = 4;
        editor_tool_action(tool);
        EXPECT_EQ(m.pointer_mode, tool);
        EXPECT_EQ(m.preview_turn_mode, expected[tool - 205][0]);
        EXPECT_EQ(m.preview_direction, expected[tool - 205][1]);
        EXPECT_EQ(m.brush_size, 5);
    }
    for (int32_t size : {1, 7}) {
        m.brush_size = size;
        editor_tool_action(205);
        EXPECT_EQ(m.brush_size, size);
    }
}

// The next map size: 400 -> 300 -> 200 -> 160 -> 100 -> 400; 0 counts as 400.
TEST_F(EditorToolsTest, NextMapSizeStepsDownAndWraps) {
    const int32_t cases[][2] = {{0, 300}, {400, 300}, {300, 200}, {200, 160}, {160, 100}, {100, 400}, {500, 400}};
    for (const auto& c : cases) {
        map_size = c[0];
        editor_tool_action(230);
        EXPECT_EQ(map_size, c[1]) << "from " << c[0];
        EXPECT_EQ(m.playable_size, c[1]);
    }
}

// A keep tool names the owner and the largest allowed keep; a building
// tool gives the owner back to lord 1; tool 0 clears the pointer.
TEST_F(EditorToolsTest, KeepToolsChooseTheOwnerAndTheLargestAllowedKeep) {
    editor_tool_action(244);
    EXPECT_EQ(s.editor_owner, 5);
    EXPECT_EQ(m.pointer_mode, 60);
    g_editor_tools.keep_kind_options[2] = 1;
    editor_tool_action(247);
    EXPECT_EQ(s.editor_owner, 8);
    EXPECT_EQ(m.pointer_mode, 62);
    g_editor_tools.keep_kind_options[4] = 1;
    editor_tool_action(241);
    EXPECT_EQ(m.pointer_mode, 64);
    // The tools that leave the owner alone.
    for (int32_t tool : {1, 331, 21, 38, 203, 205, 230}) {
        editor_tool_action(tool);
        EXPECT_EQ(s.editor_owner, 2) << tool;
    }
    editor_tool_action(270);
    EXPECT_EQ(s.editor_owner, 1);
    EXPECT_EQ(m.pointer_mode, 270);
    s.editor_owner = 3;
    editor_tool_action(0);
    EXPECT_EQ(m.pointer_mode, 0);
    EXPECT_EQ(s.editor_owner, 1);
}

// The screen tools and the switches.
TEST_F(EditorToolsTest, ScreenToolsRequestTheirScreens) {
    struct Case {
        int32_t tool, screen;
    };
    for (const Case& c : {Case{31, SCREEN_EDITOR_PAUSE}, Case{152, SCREEN_EDITOR_MENU}, Case{32, SCREEN_GAME}}) {
        g_screen_state.request_delay = -1;
        editor_tool_action(c.tool);
        EXPECT_EQ(g_screen_state.requested_screen, c.screen) << c.tool;
        EXPECT_NE(g_screen_state.request_delay, -1) << c.tool;
    }
    EXPECT_EQ(g_game_facts.game_page, 10) << "the test run opens the castle page";
    editor_tool_action(38);
    EXPECT_EQ(m.brush_water_mode, 1);
    editor_tool_action(38);
    EXPECT_EQ(m.brush_water_mode, 0);
    // The test run keeps the brush size and gives it back on return.
    m.brush_size = 3;
    editor_test_run_button(-101);
    m.brush_size = 2;
    editor_test_run_button(-102);
    EXPECT_EQ(m.brush_size, 3);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_EDITOR_VIEW);
}

// Back from the test run nobody stays selected or watched: the local and
// the synchronised selections are cleared.
TEST_F(EditorToolsTest, BackFromTheTestRunClearsTheSelections) {
    const int32_t a = g_chimp_manager.spawn_chimp(1, 1, 120 * 8, 120 * 8, 0, PERSON_SPEARMAN);
    const int32_t b = g_chimp_manager.spawn_chimp(1, 1, 121 * 8, 120 * 8, 0, PERSON_SPEARMAN);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    g_chimp_manager.slots[a].selected = g_chimp_manager.slots[b].selected = 1;
    g_chimp_manager.selected_count = 2;
    g_chimp_manager.sync_selection_count[1] = 2;
    g_chimp_manager.watched_chimp = a;
    editor_test_run_button(-101);
    editor_test_run_button(-102);
    EXPECT_EQ(g_chimp_manager.selected_count, 0);
    EXPECT_EQ(g_chimp_manager.slots[a].selected, 0);
    EXPECT_EQ(g_chimp_manager.sync_selection_count[1], 0);
    EXPECT_EQ(g_chimp_manager.watched_chimp, 0);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_EDITOR_VIEW);
}

// The brushes change the map only through their commands, at the tick.
TEST_F(EditorToolsTest, BrushesChangeTheMapThroughTheirCommandsAtTheTick) {
    m.brush_size = 1;  // one tile
    const int32_t x = 150, y = 150;
    const int32_t h0 = m.height[t(x, y)];
    ASSERT_TRUE(issue_editor_brush(EDITOR_MODE_RAISE, x, y));
    EXPECT_EQ(m.height[t(x, y)], h0) << "nothing before the tick";
    run_tick();
    EXPECT_EQ(m.height[t(x, y)], h0 + 4);
    brush(EDITOR_MODE_LOWER, x, y);
    EXPECT_EQ(m.height[t(x, y)], h0);

    brush(EDITOR_MODE_SEA, 120, 150);
    EXPECT_NE(m.tile_flags[t(120, 150)] & TILE_WATER, 0u);
    EXPECT_EQ(m.height[t(120, 150)], 0);
    brush(EDITOR_MODE_GRASS, 120, 150);
    EXPECT_EQ(m.tile_flags[t(120, 150)] & TILE_WATER, 0u);

    brush(EDITOR_MODE_MARSH, 110, 150);
    EXPECT_NE(m.tile_flags[t(110, 150)] & TILE_MARSH, 0u);
    brush(EDITOR_MODE_STONE, 100, 150);
    EXPECT_NE(m.tile_flags[t(100, 150)] & TILE_STONE, 0u);
    brush(EDITOR_MODE_SAND, 90, 150);
    EXPECT_EQ(m.texture_kind[t(90, 150)], TEXTURE_SAND);
    brush(EDITOR_MODE_PLATEAU, 80, 150);
    EXPECT_EQ(m.height[t(80, 150)], 80);

    // A size-2 brush covers the 5 tiles of its area.
    m.brush_size = 2;
    brush(EDITOR_MODE_SEA, 60, 150);
    int32_t water = 0;
    for (int32_t dy = -2; dy <= 2; ++dy)
        for (int32_t dx = -2; dx <= 2; ++dx) water += (m.tile_flags[t(60 + dx, 150 + dy)] & TILE_WATER) != 0;
    EXPECT_EQ(water, 5);
}

// Plants, rocks and animals through the editor's plant and animal commands;
// the eraser takes them off again.
TEST_F(EditorToolsTest, PlantsRocksAndAnimalsArePlacedAndErased) {
    brush(41, 170, 120);  // an oak
    const int32_t tree = m.plant_id[t(170, 120)];
    ASSERT_GT(tree, 0);
    ASSERT_LT(tree, ROCK_ID_BASE);
    EXPECT_EQ(g_vegetation.plant(tree)->type, 2);

    // A rock of kind 5 (size 2) facing west (6): both ride in the command.
    m.preview_direction = 6;
    brush(EDITOR_MODE_ROCK_FIRST + 5, 180, 130);
    const int32_t rock = m.plant_id[t(180, 130)] - ROCK_ID_BASE;
    ASSERT_GT(rock, 0);
    EXPECT_EQ(g_vegetation.rock(rock)->type, 6);
    EXPECT_EQ(g_vegetation.rock(rock)->direction, 6);

    auto live_groups = [] {
        int32_t n = 0;
        for (int32_t g = 1; g < TRIBE_SLOTS; ++g) n += g_tribe_table.live(g) != nullptr;
        return n;
    };
    const int32_t groups_before = live_groups();
    brush(ANIMAL_GROUP_DEER, 190, 140);
    EXPECT_EQ(live_groups(), groups_before + 1);

    m.brush_size = 3;
    brush(EDITOR_MODE_ERASE, 170, 120);
    EXPECT_EQ(m.plant_id[t(170, 120)], 0);
}

// The plant brush: a forest over the brush area, the same trees from the
// same map whoever runs it, only on its cells.
TEST_F(EditorToolsTest, ThePlantBrushPlantsTheSameForestFromTheSameMap) {
    m.brush_size = 7;
    editor_tool_action(205);
    const int32_t x = 200, y = 200;
    auto plants_near = [&] {
        std::set<int32_t> tiles;
        for (int32_t dy = -10; dy <= 10; ++dy)
            for (int32_t dx = -10; dx <= 10; ++dx) {
                const int32_t id = m.plant_id[t(x + dx, y + dy)];
                if (id > 0 && id < ROCK_ID_BASE) tiles.insert(t(x + dx, y + dy));
            }
        return tiles;
    };
    brush(205, x, y);
    const std::set<int32_t> first = plants_near();
    // 145 cells, about one in four tried: some trees, never a full block.
    EXPECT_GE(first.size(), 5u);
    EXPECT_LE(first.size(), 60u);
    for (int32_t tile : first) {
        const Plant* p = g_vegetation.plant(m.plant_id[tile]);
        ASSERT_NE(p, nullptr);
        EXPECT_GE(p->type, 1);
        EXPECT_LE(p->type, 4) << "trees only";
    }
    // Erased and brushed again: the very same tiles.
    brush(EDITOR_MODE_ERASE, x, y);
    EXPECT_TRUE(plants_near().empty());
    brush(205, x, y);
    EXPECT_EQ(plants_near(), first);
}

// A forged plant command: a rock with an odd facing, a brush of size 8.
TEST_F(EditorToolsTest, ForgedPlantCommandsAreRefused) {
    const int32_t dropped = s.ring.dropped_chore_count;
    s.ring.chore_params[0] = 150;
    s.ring.chore_params[1] = 150;
    s.ring.chore_params[2] = EDITOR_ROCK_KIND_FIRST;
    s.ring.chore_params[3] = 3;
    ASSERT_EQ(s.queue_chore(CHORE_EDITOR_PLANT), 1);
    run_tick();
    EXPECT_EQ(m.plant_id[t(150, 150)], 0);
    s.ring.chore_params[2] = EDITOR_PLANT_BRUSH_KIND;
    s.ring.chore_params[3] = 8;
    ASSERT_EQ(s.queue_chore(CHORE_EDITOR_PLANT), 1);
    run_tick();
    EXPECT_EQ(s.ring.dropped_chore_count, dropped + 2);
}

// Every page's buttons fit the grid, and each passes a tool the table or
// the panel knows.
TEST_F(EditorToolsTest, EveryPageFitsThePanel) {
    int32_t count = 0;
    const EditorToolButton* b = editor_tool_buttons(count);
    ASSERT_GT(count, 0);
    int32_t per_page[EDITOR_PANEL_PAGES + 1] = {};
    for (int32_t i = 0; i < count; ++i) {
        ASSERT_GE(b[i].page, 1);
        ASSERT_LE(b[i].page, EDITOR_PANEL_PAGES);
        ++per_page[b[i].page];
        EXPECT_GT(b[i].label, 0);
        EXPECT_GT(b[i].hint, 0);
    }
    for (int32_t p = 1; p <= EDITOR_PANEL_PAGES; ++p) {
        EXPECT_GE(per_page[p], 1) << "page " << p;
        EXPECT_LE(per_page[p], 20) << "page " << p;
    }
}

}  // namespace
}  // namespace vk
