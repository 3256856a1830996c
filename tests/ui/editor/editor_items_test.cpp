// The map editor's troop and engine items: one click places the editor's
// unit count of persons on the pointer's tile (one, as the build buttons
// and the editor menus leave it), engineers of item 279 come carrying oil.
#include "../../buildings/buildings_fixture.h"

#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/input/mouse.h"
#include "support/scripted_host.h"
#include "ui/editor/editor_tools.h"
#include "ui/ingame/map_pointer.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

class EditorItems : public test::SimulationTest {
protected:
    test::ScriptedHost host_;

    void SetUp() override {
        SimulationTest::SetUp();
        test::flat_world();
        set_host(&host_);
        g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
        g_net_session.local_slot = 1;
        g_net_session.networked = 0;
        g_cursor_set = CursorSet{};
        reset_map_pointer();
        g_world_view.pointer_over_map = 1;
        g_editor_tools.editor_unit_count = 1;
    }
    void TearDown() override {
        g_cursor_set = CursorSet{};
        reset_map_pointer();
        g_world_view.pointer_over_map = 0;
        g_world_map.pointer_mode = 0;
        g_editor_tools = EditorTools{};
        set_host(nullptr);
        SimulationTest::TearDown();
    }

    // A click (the button's release) with the item over tile (x, y).
    void click_item(int32_t item, int32_t x, int32_t y) {
        g_world_map.pointer_mode = item;
        WorldView& v = g_world_view;
        v.mouse_tile_x = x;
        v.mouse_tile_y = y;
        v.mouse_tile = tile_at(x, y);
        g_cursor_set.left_released = 1;
        place_editor_item();
        g_cursor_set.left_released = 0;
    }

    struct Placed {
        int32_t count = 0, carrying = 0;
    };
    static Placed placed(int32_t type) {
        Placed p;
        for (int32_t i = 1; i < CHIMP_SLOTS; ++i) {
            const Chimp* c = chimp_at(i);
            if (c == nullptr || c->status == CHIMP_FREE || c->type != type || c->player != 1) continue;
            ++p.count;
            p.carrying += c->carried == 1 ? 1 : 0;
        }
        return p;
    }
};

TEST_F(EditorItems, EachClickOfATroopItemPlacesOnePerson) {
    struct Case {
        int32_t item, type;
    };
    for (const Case c :
         {Case{270, PERSON_ARCHER}, Case{276, PERSON_KNIGHT}, Case{278, PERSON_ENGINEER}, Case{286, PERSON_TUNNELER}}) {
        SCOPED_TRACE(c.item);
        click_item(c.item, 120, 120);
        EXPECT_EQ(placed(c.type).count, 1);
        click_item(c.item, 124, 120);
        EXPECT_EQ(placed(c.type).count, 2);
        g_chimp_manager.clear_all_chimps();
    }
}

TEST_F(EditorItems, TheUnitCountIsWhatOneClickPlaces) {
    g_editor_tools.editor_unit_count = 3;
    click_item(271, 120, 120);
    EXPECT_EQ(placed(PERSON_SPEARMAN).count, 3);
    g_chimp_manager.clear_all_chimps();
    // No count set (the editor's start): a click places nobody.
    g_editor_tools.editor_unit_count = 0;
    click_item(271, 120, 120);
    EXPECT_EQ(placed(PERSON_SPEARMAN).count, 0);
}

TEST_F(EditorItems, EngineersOfItem279CarryOilAndThoseOf278DoNot) {
    click_item(278, 120, 120);
    EXPECT_EQ(placed(PERSON_ENGINEER).count, 1);
    EXPECT_EQ(placed(PERSON_ENGINEER).carrying, 0);
    click_item(279, 126, 120);
    EXPECT_EQ(placed(PERSON_ENGINEER).count, 2);
    EXPECT_EQ(placed(PERSON_ENGINEER).carrying, 1);
}

TEST_F(EditorItems, WithoutAClickOnlyTheMarkerShows) {
    g_world_map.pointer_mode = 270;
    WorldView& v = g_world_view;
    v.mouse_tile_x = 120;
    v.mouse_tile_y = 120;
    place_editor_item();
    EXPECT_EQ(placed(PERSON_ARCHER).count, 0);
    EXPECT_EQ(g_world_map.preview_marker[tile_at(120, 120)], 62);
}

}  // namespace
}  // namespace vk
