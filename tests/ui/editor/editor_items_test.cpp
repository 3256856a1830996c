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
#include "military/tribe_table.h"
#include "military/tribes.h"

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

// The editor items as printed: troop items place a group of their group
// kind with persons of their type, the engine items a single engine of
// theirs without a group.
TEST_F(EditorItems, EachItemPlacesItsPrintedTroopsOrEngine) {
    struct Item {
        int32_t mode, group_kind, type;  // group kind 0: a single engine
    };
    const Item printed[] = {{270, 3, 22},  {271, 5, 24}, {272, 6, 25},  {273, 9, 26},  {274, 7, 23},  {275, 8, 27},
                            {276, 10, 28}, {277, 4, 29}, {278, 11, 30}, {279, 11, 30}, {280, 12, 37}, {281, 0, 39},
                            {282, 0, 40},  {283, 0, 59}, {284, 0, 58},  {285, 0, 60},  {286, 2, 5}};
    for (const Item& item : printed) {
        SCOPED_TRACE(item.mode);
        g_chimp_manager.clear_all_chimps();
        tribe_table_clear();
        click_item(item.mode, 120, 120);
        EXPECT_EQ(placed(item.type).count, 1);
        int32_t groups = 0, of_kind = 0;
        for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
            const Tribe* t = g_tribe_table.live(g);
            if (t == nullptr || t->owner != 1) continue;
            ++groups;
            of_kind += t->group_type == item.group_kind ? 1 : 0;
        }
        EXPECT_EQ(groups, item.group_kind != 0 ? 1 : 0);
        EXPECT_EQ(of_kind, item.group_kind != 0 ? 1 : 0);
    }
    g_chimp_manager.clear_all_chimps();
    tribe_table_clear();
}

// A tile that carries the flags 0x10000100 takes the light items but not the
// knights, the engines and the shield (their tiles must be free of
// 0x50501581, the others' of 0x40501481).
TEST_F(EditorItems, TheHeavyItemsNeedTheirOwnFreeTile) {
    struct Item {
        int32_t mode, type;
        bool heavy;
    };
    const Item printed[] = {{270, 22, false}, {275, 27, false}, {276, 28, true}, {277, 29, false},
                            {280, 37, false}, {281, 39, true},  {282, 40, true}, {283, 59, true},
                            {284, 58, true},  {285, 60, true},  {286, 5, false}};
    for (const uint32_t flag : {0x10000000u, 0x00000100u}) {
        for (const Item& item : printed) {
            SCOPED_TRACE(std::to_string(item.mode) + " flag " + std::to_string(flag));
            g_chimp_manager.clear_all_chimps();
            tribe_table_clear();
            const int32_t t = tile_at(120, 120);
            const uint32_t held = g_world_map.tile_flags[t];
            g_world_map.tile_flags[t] |= flag;
            click_item(item.mode, 120, 120);
            g_world_map.tile_flags[t] = held;
            EXPECT_EQ(placed(item.type).count, item.heavy ? 0 : 1);
        }
    }
    g_chimp_manager.clear_all_chimps();
    tribe_table_clear();
}

}  // namespace
}  // namespace vk
