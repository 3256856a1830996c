// A fresh simulation for the buildings' tests: an empty structure table and
// lords' state, a single-player game on the game view, the shared counters
// at their start, and a flat map (built once per test program).
#pragma once

#include "people/chimp_behaviours.h"

#include "buildings/game_tick.h"
#include "buildings/goods.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/game_notices.h"
#include "net/net_session.h"
#include "platform/core/random_table.h"
#include "ui/ingame/map_pointer.h"
#include "ui/menu_panels.h"
#include "ui/screens.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vk::test {

// A new game (the synchronised state's list walked) on the flat map, then
// the local settings these tests assume.
inline void reset_simulation() {
    flat_world();
    // The tests build on empty lord records rather than prepared ones.
    g_structure_table.relink_flag = 0;
    LordsState& l = g_lords_state;
    std::memset(static_cast<void*>(l.lords), 0, sizeof l.lords);
    std::memset(static_cast<void*>(&l.game), 0, sizeof l.game);
    l.phase = 0;
    l.reset_teams();
    l.clear_all_unit_lists();

    g_screen_state = ScreenState{};
    g_game_facts = GameFacts{};
    g_screen_state.screen = SCREEN_GAME;
    g_menu_panel_stack = MenuPanelStack{};
    g_panel_selection = PanelSelection{};
    // A single-player session: slot 1 alone in use, and it is this
    // machine's; no command ring, delays or waits of a session before.
    g_net_session = NetSession{};
    g_net_session.local_slot = 1;
    scenario_type = 0;
    serial_counter = 1;
    g_world_map.pending_rotation = 8;
    g_world_map.height_view_request = 0;
    g_game_notices.clear();
    publish_game_facts();
}

class SimulationTest : public ::testing::Test {
protected:
    // The economy's tests count peasants as plain persons unless they
    // run the peasant's own behaviour.
    void SetUp() override {
        reset_simulation();
        chimp_behaviour_override[PERSON_PEASANT] = behave_shared;
    }
    void TearDown() override {
        chimp_behaviour_override[PERSON_PEASANT] = nullptr;
        reset_simulation();
    }

    StructureTable& table = g_structure_table;
    LordsState& lords = g_lords_state;
    LordRecord& lord1 = g_lords_state.lords[1];

    // A building of the lord at (x, y) of the type's usual size 3.
    int32_t build(int32_t type, int32_t owner = 1, int32_t x = 150, int32_t y = 150, int32_t size = 3,
                  int32_t variant = 0) {
        return table.create_structure(owner, x, y, 8, type, size, 0, variant);
    }
    // A building that has had its first structure pass: live.
    int32_t build_live(int32_t type, int32_t owner = 1, int32_t x = 150, int32_t y = 150) {
        const int32_t slot = build(type, owner, x, y);
        if (slot != 0) table.slots[slot].state = STRUCTURE_LIVE;
        return slot;
    }
    Structure& at(int32_t slot) { return table.slots[slot]; }
    // Ticks on the game view, unpaused.
    void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) run_game_tick();
    }
};

}  // namespace vk::test
