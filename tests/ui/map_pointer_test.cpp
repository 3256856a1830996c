// The map pointer's placement, wall, brush, tool and demolish flows: what a
// click queues on the command ring (the same command a direct issue makes),
// and that the preview never changes the synchronised world.
#include "ui/ingame/map_pointer.h"

#include "../buildings/buildings_fixture.h"
#include "buildings/footprints.h"
#include "buildings/placement.h"
#include "buildings/removal.h"
#include "net/chore_types.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "platform/input/mouse.h"
#include "platform/input/window_procedure.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "people/person_types.h"
#include "buildings/lords.h"
#include "support/scripted_host.h"
#include "ui/screens.h"
#include "ui/ingame/build_menu.h"
#include "ui/ingame/game_views.h"
#include "ui/widgets.h"
#include "world/world_view.h"

#include "ui/editor/editor_tools.h"
#include "ui/hint_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace vk {
namespace {

struct Queued {
    int32_t type;
    std::vector<uint8_t> payload;
    bool operator==(const Queued&) const = default;
};

class MapPointerTest : public test::SimulationTest {
protected:
    test::ScriptedHost host_;

    void SetUp() override {
        SimulationTest::SetUp();
        // A flat world of its own: other tests leave buildings and marks.
        test::flat_world();
        g_random_table.seed = 1;
        g_random_table.fill_random_table();
        g_game_facts.game_in_progress = 1;
        set_host(&host_);
        host_.clock_ms = 10000;
        g_net_session.reset_chore_ring();
        g_net_session.local_slot = 1;
        g_net_session.networked = 0;
        g_cursor_set = CursorSet{};
        reset_map_pointer();
        g_world_view.pointer_over_map = 1;
        g_world_view.target_tile = 0;
        g_world_view.chimp_under_mouse = 0;
        g_world_view.building_under_mouse = 0;
        g_world_map.pointer_mode = 0;
    }
    void TearDown() override {
        g_net_session.reset_chore_ring();
        g_cursor_set = CursorSet{};
        reset_map_pointer();
        g_world_view.pointer_over_map = 0;
        g_world_map.pointer_mode = 0;
        set_host(nullptr);
        SimulationTest::TearDown();
    }

    // The pointer over tile (x, y) with this frame's left-button edges.
    void pointer_at(int32_t x, int32_t y, bool pressed = false, bool held = false, bool released = false) {
        WorldView& v = g_world_view;
        v.mouse_tile_x = x;
        v.mouse_tile_y = y;
        v.mouse_tile = tile_at(x, y);
        v.target_raw_tile = v.mouse_tile;
        CursorSet& c = g_cursor_set;
        c.left_pressed = pressed ? 1 : 0;
        c.left_held = held ? 1 : 0;
        c.left_released = released ? 1 : 0;
    }

    // The frame's placement entries, in the game view's order.
    void placement_frame() {
        drag_place(0);
        place_under_pointer(0);
        mark_target(0);
    }

    // Every pending command, oldest first.
    std::vector<Queued> queued() const {
        std::vector<Queued> out;
        const NetSession& s = g_net_session;
        std::vector<const Chore*> pending;
        for (const Chore& c : s.ring.entries)
            if (c.state == CHORE_PENDING) pending.push_back(&c);
        std::sort(pending.begin(), pending.end(),
                  [](const Chore* a, const Chore* b) { return a->sequence < b->sequence; });
        for (const Chore* c : pending) {
            const int32_t n = chore_type_table[c->type].length;
            const uint8_t* p = c->large_block >= 0 ? s.ring.large_payloads[c->large_block] : c->payload;
            out.push_back({c->type, std::vector<uint8_t>(p, p + n)});
        }
        return out;
    }

    // What a direct issue of the command with these parameters stores.
    Queued direct(int32_t type, std::initializer_list<int32_t> params) {
        NetSession& s = g_net_session;
        s.reset_chore_ring();
        int32_t i = 0;
        for (int32_t p : params) s.ring.chore_params[i++] = p;
        EXPECT_EQ(s.queue_chore(type), 1);
        const std::vector<Queued> q = queued();
        s.reset_chore_ring();
        return q.empty() ? Queued{} : q.front();
    }
};

TEST_F(MapPointerTest, FootprintsOfThePlacementClasses) {
    struct Case {
        int32_t mode, size;
    };
    for (const Case& c : {Case{120, 0}, Case{286, 0}, Case{99, 1}, Case{106, 2}, Case{51, 3}, Case{80, 4}, Case{105, 5},
                          Case{56, 6}, Case{60, 7}, Case{63, 9}, Case{73, 10}, Case{64, 11}, Case{97, 13}, Case{25, -1},
                          Case{39, -1}, Case{300, -1}}) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(pointer_mode_footprint(c.mode), c.size);
    }
}

TEST_F(MapPointerTest, AClickPlacesThroughTheSameCommandAsADirectIssue) {
    g_world_map.pointer_mode = 51;  // a woodcutter's hut, 3 x 3
    pointer_at(150, 150);
    placement_frame();
    EXPECT_TRUE(queued().empty());  // a preview only
    pointer_at(150, 150, false, false, true);
    placement_frame();
    const std::vector<Queued> q = queued();
    ASSERT_EQ(q.size(), 1u);
    // The footprint's corner is the pointer tile minus half the size.
    EXPECT_EQ(q[0], direct(CHORE_PLACE_BUILDING, {149, 149, 51, 3, 15, 0}));
}

TEST_F(MapPointerTest, ARefusedSpotQueuesNothing) {
    g_world_map.pointer_mode = 51;
    g_world_map.tile_flags[test::tile(151, 151)] |= TILE_WATER;
    pointer_at(151, 151, false, false, true);
    placement_frame();
    EXPECT_TRUE(queued().empty());
    g_world_map.tile_flags[test::tile(151, 151)] &= ~TILE_WATER;
}

// A lookout tower needs a wooden wall for its staircase: on open ground a
// click queues nothing and the hint line says why (refusal 23).
TEST_F(MapPointerTest, ALookoutWithoutAWoodenWallIsRefusedWithItsReason) {
    g_world_map.pointer_mode = 110;  // the lookout tower, 2 x 2
    g_hint_line = HintLine{};
    pointer_at(150, 150, false, false, true);
    placement_frame();
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(g_hint_line.text_group, 77);
    EXPECT_EQ(g_hint_line.text_index, 23);
    g_hint_line = HintLine{};
}

TEST_F(MapPointerTest, ThePreviewLeavesTheSynchronisedWorldAlone) {
    std::vector<uint32_t> flags(g_world_map.tile_flags, g_world_map.tile_flags + MAP_TILES);
    std::vector<uint8_t> heights(g_world_map.height, g_world_map.height + MAP_TILES);
    const int32_t house = build_live(BUILDING_HOUSE, 1, 160, 160);
    const Structure before = at(house);
    const LordRecord lord_before = lord1;
    for (int32_t mode : {51, 60, 99, 106, 25, 46, 39, 120, 129, 210, 270, 281}) {
        SCOPED_TRACE(mode);
        g_world_map.pointer_mode = mode;
        for (int32_t k = 0; k < 3; ++k) {
            pointer_at(150 + k, 152);
            placement_frame();
        }
    }
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(std::memcmp(flags.data(), g_world_map.tile_flags, flags.size() * 4), 0);
    EXPECT_EQ(std::memcmp(heights.data(), g_world_map.height, heights.size()), 0);
    EXPECT_EQ(std::memcmp(&before, &at(house), sizeof(Structure)), 0);
    EXPECT_EQ(std::memcmp(&lord_before, &lord1, sizeof(LordRecord)), 0);
    EXPECT_EQ(table.live_count, 0);
}

TEST_F(MapPointerTest, AWallIsDraggedFromThePressToTheRelease) {
    lord1.goods[GOOD_STONE] = 20;
    g_world_map.pointer_mode = 25;
    pointer_at(150, 150, true, true);
    placement_frame();
    pointer_at(153, 151, false, true);
    placement_frame();
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(g_cursor_set.hover_kind, 1000);
    pointer_at(155, 152, false, false, true);
    placement_frame();
    const int32_t limit = lords.wall_segments_affordable(1, GOOD_STONE);
    const std::vector<Queued> q = queued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0], direct(CHORE_BUILD_WALL_LINE, {150, 150, 155, 152, 25, limit}));
}

// A press on the map whose button comes up off the map leaves its wall line
// or demolition unfinished; choosing a tool on the panel ends it, so the new
// tool dragged onto the map and let go there neither builds the old line
// nor demolishes what it passes over.
TEST_F(MapPointerTest, ChoosingAToolEndsAPressLeftUnfinishedOffTheMap) {
    lord1.goods[GOOD_STONE] = 40;
    lord1.goods[GOOD_WOOD] = 100;
    g_screen_state.screen = SCREEN_GAME;
    auto leave_the_map = [&] {
        g_world_view.pointer_over_map = 0;
        pointer_at(0, 0, false, true);
        placement_frame();
        pointer_at(0, 0, false, false, true);
        placement_frame();
        g_world_view.pointer_over_map = 1;
    };

    g_world_map.pointer_mode = 25;
    pointer_at(150, 150, true, true);
    placement_frame();
    leave_the_map();
    g_world_map.pointer_mode = 0;
    build_button_action(25);
    ASSERT_EQ(g_world_map.pointer_mode, 25);
    pointer_at(155, 152, false, true);
    placement_frame();
    pointer_at(155, 152, false, false, true);
    placement_frame();
    EXPECT_TRUE(queued().empty()) << "the old line was built";

    ASSERT_EQ(place_building(1, 160, 160, BUILD_CODE_WOODCUTTERS_HUT, 3, 15), 0);
    g_world_map.pointer_mode = BUILD_CODE_DEMOLISH;
    pointer_at(140, 140, true, true);
    placement_frame();
    leave_the_map();
    build_button_action(BUILD_CODE_DEMOLISH);
    pointer_at(161, 161, false, true);
    placement_frame();
    EXPECT_TRUE(queued().empty()) << "the hut passed over was demolished";
    g_screen_state = ScreenState{};
}

TEST_F(MapPointerTest, TheMoatBrushPaintsEachNewTileWhileHeld) {
    g_world_map.pointer_mode = 106;
    pointer_at(150, 150, true, true);
    placement_frame();
    pointer_at(150, 150, false, true);
    placement_frame();  // the same tile: nothing more
    pointer_at(151, 150, false, true);
    placement_frame();
    const std::vector<Queued> q = queued();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0], direct(CHORE_PAINT_LAND, {150, 150, 2, static_cast<int32_t>(TILE_MOAT), 0}));
    EXPECT_EQ(q[1], direct(CHORE_PAINT_LAND, {151, 150, 2, static_cast<int32_t>(TILE_MOAT), 0}));
}

TEST_F(MapPointerTest, MapObjectsGoOnFreeTilesOnly) {
    g_world_map.pointer_mode = 120;
    pointer_at(150, 150, false, false, true);
    placement_frame();
    g_world_map.tile_flags[test::tile(152, 150)] |= TILE_WATER;
    pointer_at(152, 150, false, false, true);
    placement_frame();
    g_world_map.tile_flags[test::tile(152, 150)] &= ~TILE_WATER;
    const std::vector<Queued> q = queued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0], direct(CHORE_PLACE_OBJECT, {1, 150, 150, 8, 10, 0}));
}

TEST_F(MapPointerTest, TheDemolishPointerNamesTheBuildingAndItsSerial) {
    lord1.goods[GOOD_WOOD] = 100;
    ASSERT_EQ(place_building(1, 150, 150, BUILD_CODE_WOODCUTTERS_HUT, 3, 15), 0);
    const int32_t hut = g_world_map.building_id[test::tile(151, 151)];
    ASSERT_GT(hut, 0);
    g_world_map.pointer_mode = BUILD_CODE_DEMOLISH;
    pointer_at(151, 151, true, true);
    placement_frame();
    const std::vector<Queued> q = queued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0], direct(CHORE_DEMOLISH, {hut, 50, at(hut).serial}));
}

// The pointer's placement and a direct command leave the same world.
TEST_F(MapPointerTest, PlacementThroughThePointerEndsAsADirectCommand) {
    auto snapshot = [this]() {
        std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(table.slots),
                                   reinterpret_cast<const uint8_t*>(table.slots) + sizeof table.slots);
        const uint8_t* flags = reinterpret_cast<const uint8_t*>(g_world_map.tile_flags);
        bytes.insert(bytes.end(), flags, flags + sizeof g_world_map.tile_flags);
        const uint8_t* ids = reinterpret_cast<const uint8_t*>(g_world_map.building_id);
        bytes.insert(bytes.end(), ids, ids + sizeof g_world_map.building_id);
        const uint8_t* lord = reinterpret_cast<const uint8_t*>(&lord1);
        bytes.insert(bytes.end(), lord, lord + sizeof lord1);
        return bytes;
    };
    auto fresh = [this]() {
        test::reset_simulation();
        test::flat_world();
        g_random_table.seed = 1;
        g_random_table.fill_random_table();
        g_net_session.reset_chore_ring();
        g_game_facts.game_in_progress = 1;
        lord1.goods[GOOD_WOOD] = 100;
    };
    fresh();
    g_world_map.pointer_mode = BUILD_CODE_WOODCUTTERS_HUT;
    pointer_at(160, 160, false, false, true);
    placement_frame();
    ASSERT_EQ(queued().size(), 1u);
    ++tick_counter;
    g_net_session.run_due_chores();
    const std::vector<uint8_t> by_pointer = snapshot();
    EXPECT_GT(g_world_map.building_id[test::tile(160, 160)], 0);

    fresh();
    g_world_map.pointer_mode = 0;
    g_net_session.ring.chore_params[0] = 159;
    g_net_session.ring.chore_params[1] = 159;
    g_net_session.ring.chore_params[2] = BUILD_CODE_WOODCUTTERS_HUT;
    g_net_session.ring.chore_params[3] = 3;
    g_net_session.ring.chore_params[4] = 15;
    ASSERT_EQ(g_net_session.queue_chore(CHORE_PLACE_BUILDING), 1);
    ++tick_counter;
    g_net_session.run_due_chores();
    EXPECT_EQ(snapshot(), by_pointer);
    test::flat_world();
}

TEST_F(MapPointerTest, DemolishingAWallPieceMarksItAtOnce) {
    WorldMap& m = g_world_map;
    const int32_t t = test::tile(150, 150);
    m.tile_flags[t] |= TILE_WALL;
    m.pointer_mode = BUILD_CODE_DEMOLISH;
    pointer_at(150, 150, true, true);
    placement_frame();
    EXPECT_NE(m.appearance_bits[t] & 0x400, 0);
    const std::vector<Queued> q = queued();
    m.tile_flags[t] &= ~TILE_WALL;
    m.appearance_bits[t] = 0;
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0], direct(CHORE_DEMOLISH_MOAT, {t, 50}));
}

// An own person executed on the demolish pointer (single player, armed):
// he dies where he stands in a dust cloud; an engineer carrying oil first
// spills it burning, a fire at his place and its smoke.
TEST_F(MapPointerTest, AnExecutedEngineerCarryingOilSpillsItBurning) {
    struct Case {
        int32_t carried;
        int32_t fires, smokes;
    };
    for (const Case c : {Case{1, 1, 1}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.carried);
        missile_table_reset();
        g_chimp_manager.reset_manager();
        const int32_t p = g_chimp_manager.spawn_chimp(1, 1, 150 * 8 + 4, 150 * 8 + 4, 8, PERSON_ENGINEER);
        ASSERT_GT(p, 0);
        Chimp& e = g_chimp_manager.slots[p];
        e.status = CHIMP_ACTIVE;
        e.carried = static_cast<int16_t>(c.carried);
        ASSERT_GT(e.hps, 0);
        g_world_view.chimp_under_mouse = p;
        g_map_pointer.execution_armed = 1;
        g_world_map.pointer_mode = BUILD_CODE_DEMOLISH;
        pointer_at(e.tile_x, e.tile_y, true, true);
        placement_frame();
        EXPECT_EQ(e.dying, 1);
        EXPECT_EQ(e.ai_status, 114);
        // A fire lands within 8 fine units of where it is started.
        int32_t fires = 0, smokes = 0, dust = 0;
        for (int32_t i = 1; i < MISSILE_SLOTS; ++i) {
            const Missile& m = g_missile_table.slots[i];
            if (m.state == 0) continue;
            const bool here = m.pos[0] / 8 == e.tile_x && m.pos[1] / 8 == e.tile_y;
            const bool near =
                std::abs(m.pos[0] - (e.tile_x * 8 + 4)) <= 8 && std::abs(m.pos[1] - (e.tile_y * 8 + 4)) <= 8;
            fires += m.kind == 9 && near ? 1 : 0;
            smokes += m.kind == 26 && here ? 1 : 0;
            dust += m.kind == 30 && here ? 1 : 0;
        }
        EXPECT_EQ(fires, c.fires);
        EXPECT_EQ(smokes, c.smokes);
        EXPECT_EQ(dust, 1);
        EXPECT_TRUE(queued().empty()) << "no command: the execution is this machine's own";
    }
    g_world_view.chimp_under_mouse = 0;
    g_map_pointer.execution_armed = 0;
    g_chimp_manager.reset_manager();
    missile_table_reset();
}

TEST_F(MapPointerTest, TowerEnginesGoOnAnOwnTowerWithoutOne) {
    lord1.goods[GOOD_GOLD] = 1000;
    lord1.goods[GOOD_WOOD] = 1000;
    lord1.goods[GOOD_STONE] = 1000;
    const int32_t tower = build_live(BUILDING_TOWER_1 + 2, 1, 150, 150);
    g_world_map.building_id[test::tile(151, 151)] = static_cast<int16_t>(tower);
    g_world_map.pointer_mode = 210;
    pointer_at(151, 151, false, false, true);
    placement_frame();
    at(tower).mounted_engine = 1;
    pointer_at(151, 151, false, false, true);
    placement_frame();
    g_world_map.building_id[test::tile(151, 151)] = 0;
    const std::vector<Queued> q = queued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0], direct(CHORE_PLACE_ENGINE, {151 * 8, 151 * 8, 8, 41}));
}

// A click on a tile of a lord's stockpile area (its dividers: the fixed
// wall flag, the lord in the owner layer as lord - 1) opens the stockpile's
// page for that lord, whichever lord it is; another lord's tile does not.
TEST_F(MapPointerTest, AStockpileDividerOpensTheStockpilePageForEveryLord) {
    WorldMap& m = g_world_map;
    struct Case {
        int32_t local, tile_owner;
        bool opens;
    };
    for (const Case& c : {Case{1, 1, true}, Case{2, 2, true}, Case{8, 8, true}, Case{1, 2, false}, Case{2, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "lord " << c.local << ", tile of lord " << c.tile_owner);
        g_screen_state = ScreenState{};
        g_screen_state.screen = SCREEN_GAME;
        g_screen_state.requested_screen = -1;
        g_panel_selection = PanelSelection{};
        g_net_session.local_slot = c.local;
        g_lords_state.lords[c.local].key_buildings[KEY_BUILDING_GOODS_YARD].slot = 7;
        const int32_t t = test::tile(160, 160);
        m.tile_flags[t] |= TILE_WALL_FIXED;
        m.owner[t] = static_cast<uint8_t>(c.tile_owner - 1);
        pointer_at(160, 160, false, false, true);
        map_pointer_dispatch(0);
        if (c.opens) {
            EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME_INFO);
            EXPECT_EQ(g_screen_state.info_page, 11);
            EXPECT_EQ(g_panel_selection.building, 7);
        } else {
            EXPECT_NE(g_screen_state.requested_screen, SCREEN_GAME_INFO);
            EXPECT_EQ(g_panel_selection.building, 0);
        }
        m.tile_flags[t] &= ~TILE_WALL_FIXED;
        m.owner[t] = 0;
        g_lords_state.lords[c.local].key_buildings[KEY_BUILDING_GOODS_YARD].slot = 0;
    }
    g_net_session.local_slot = 1;
}

TEST_F(MapPointerTest, RefusalLinesByCode) {
    EXPECT_STREQ(placement_refusal_line(3), "placement_warning2.wav");
    EXPECT_STREQ(placement_refusal_line(7), "placement_warning6.wav");
    EXPECT_STREQ(placement_refusal_line(-2), "placement_warning21.wav");
    EXPECT_STREQ(placement_refusal_line(-5), "placement_warning20.wav");
    // A refused payment passes the complement of its reason: gold (3) is -4.
    EXPECT_STREQ(placement_refusal_line(~3), "placement_warning19.wav");
    EXPECT_STREQ(placement_refusal_line(0), "placement_warning16.wav");
    EXPECT_STREQ(placement_refusal_line(17), "placement_warning16.wav");
}

TEST_F(MapPointerTest, TheAllianceModifierOnAnotherPlayersPersonOffersHimAnAlliance) {
    NetSession& s = g_net_session;
    s.networked = 1;
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) s.slot_dpid[k] = k >= 1 && k <= 3 ? 10 + k : -1;
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) g_lords_state.game.teams[k] = k;  // every lord alone
    // A spearman of lord 2 drawn inside the box just let go.
    const int32_t p = g_chimp_manager.spawn_chimp(2, 2, 100 * 8 + 4, 100 * 8 + 4, 8, PERSON_SPEARMAN);
    Chimp& c = g_chimp_manager.slots[p];
    c.status = CHIMP_ACTIVE;
    c.military = 1;
    c.screen_rect[0] = 300;
    c.screen_rect[1] = 200;
    c.screen_rect[2] = 10;
    c.screen_rect[3] = 20;
    const Queued offer = direct(CHORE_ALLIANCE, {2, 0});
    struct Case {
        int32_t ctrl, box_started;
        bool sent;
    };
    const Case cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}};
    for (const Case& k : cases) {
        s.reset_chore_ring();
        reset_map_pointer();
        CursorSet& cur = g_cursor_set;
        cur.world_box[0] = 290;
        cur.world_box[1] = 190;
        cur.world_box[2] = 330;
        cur.world_box[3] = 230;
        cur.drag_state = 2;
        g_map_pointer.box_started = k.box_started;
        g_key_state.ctrl = k.ctrl;
        on_map_pointer_frame(0);
        const std::vector<Queued> q = queued();
        if (k.sent) {
            ASSERT_EQ(q.size(), 1u);
            EXPECT_EQ(q.front(), offer);
        } else {
            EXPECT_TRUE(q.empty()) << k.ctrl << k.box_started;
            EXPECT_EQ(g_map_pointer.pointer_state, POINTER_BOX_FOUND_NOTHING);
        }
    }
    g_key_state.ctrl = 0;
    g_lords_state.reset_teams();
    c.status = 0;
    s.networked = 0;
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) s.slot_dpid[k] = k == 1 ? 1 : -1;
}

// A plain click on open ground closes its box once the button is up, also
// when let go over the panel: the radar answers the next click. A box
// dragged wide is still handed on as released.
TEST_F(MapPointerTest, APlainClickLeavesNoBoxOpen) {
    g_screen_state.screen = SCREEN_GAME;
    publish_game_facts();
    struct Case {
        const char* what;
        int32_t release_over_map, drag_to_x;
        int32_t state_after;
    };
    const Case cases[] = {
        {"click on the map", 1, 0, 0},
        {"click let go over the panel", 0, 0, 0},
        {"box dragged 40 pixels", 1, 40, 2},
    };
    for (const Case& k : cases) {
        reset_map_pointer();
        CursorSet& c = g_cursor_set;
        c = CursorSet{};
        c.mouse_x = 300;
        c.mouse_y = 200;
        g_world_view.pointer_over_map = 1;
        pointer_at(100, 100, true, true);
        on_map_pointer_frame(0);
        ASSERT_EQ(c.drag_state, 1) << k.what;
        c.mouse_x += k.drag_to_x;
        pointer_at(100, 100, false, true);
        on_map_pointer_frame(0);
        g_world_view.pointer_over_map = k.release_over_map;
        pointer_at(100, 100, false, false, true);
        on_map_pointer_frame(0);
        EXPECT_EQ(c.drag_state, k.state_after) << k.what;
        if (k.state_after != 0) continue;
        current_control.repeat_count = 0;
        radar_click(0);
        EXPECT_EQ(current_control.repeat_count, 200) << k.what;
    }
    g_world_view.pointer_over_map = 1;
}

TEST_F(MapPointerTest, TheMarkerAnimationStepsEverySeventyMilliseconds) {
    g_screen_state.screen = SCREEN_GAME;
    publish_game_facts();
    const int32_t first = pointer_marker_frame();
    host_.clock_ms += 71;
    on_map_pointer_frame(0);
    const int32_t second = pointer_marker_frame();
    EXPECT_EQ(second, first == 16 ? 1 : first + 1);
    host_.clock_ms += 30;
    on_map_pointer_frame(0);
    EXPECT_EQ(pointer_marker_frame(), second);
}

// While the network resynchronises or waits for a save, the pointer places,
// drags and demolishes nothing; afterwards the same clicks queue their
// commands.
TEST_F(MapPointerTest, NothingIsPlacedDraggedOrDemolishedDuringANetworkWait) {
    lord1.goods[GOOD_STONE] = 20;
    lord1.goods[GOOD_WOOD] = 100;
    ASSERT_EQ(place_building(1, 160, 160, BUILD_CODE_WOODCUTTERS_HUT, 3, 15), 0);
    struct Step {
        int32_t mode;
        std::vector<std::array<int32_t, 5>> frames;  // x, y, pressed, held, released
    };
    const Step steps[] = {
        {51, {{150, 150, 0, 0, 1}}},
        {25, {{150, 140, 1, 1, 0}, {153, 140, 0, 1, 0}, {155, 140, 0, 0, 1}}},
        {BUILD_CODE_DEMOLISH, {{161, 161, 1, 1, 0}}},
    };
    for (int32_t wait : {0, 1, 2}) {
        for (const Step& st : steps) {
            SCOPED_TRACE(wait * 1000 + st.mode);
            g_net_session.reset_chore_ring();
            g_net_session.wait_state = wait == 1 ? 1 : 0;
            g_net_session.sync_state = wait == 2 ? 1 : 0;
            reset_map_pointer();
            g_world_map.pointer_mode = st.mode;
            for (const auto& f : st.frames) {
                pointer_at(f[0], f[1], f[2] != 0, f[3] != 0, f[4] != 0);
                placement_frame();
            }
            EXPECT_EQ(queued().size(), wait == 0 ? 1u : 0u);
        }
    }
    g_net_session.wait_state = 0;
    g_net_session.sync_state = 0;
}

// On the editor view a keep that does not fit falls back to each smaller
// kind the new map's options allow, and to no other: the keep of kind 64
// (11 x 11) with a pool two tiles inside its edge falls back to 62 (7 x 7)
// when its option is set, to 60 when only 60's is, to nothing without one.
TEST_F(MapPointerTest, AnEditorKeepFallsBackOnlyToTheKindsTheOptionsAllow) {
    g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    g_screen_state.screen = SCREEN_EDITOR_VIEW;
    g_net_session.editor_owner = 1;
    const int32_t pool = test::tile(146, 150);  // inside 64's and 63's footprints
    g_world_map.tile_flags[pool] |= TILE_WATER;
    struct Case {
        std::array<int32_t, 5> options;
        int32_t placed;  // 0: nothing
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, 0},
        {{0, 0, 0, 1, 0}, 0},
        {{1, 0, 0, 0, 0}, 60},
        {{1, 0, 1, 1, 0}, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed);
        g_net_session.reset_chore_ring();
        for (int32_t k = 0; k < 5; ++k) g_editor_tools.keep_kind_options[k] = c.options[static_cast<size_t>(k)];
        g_world_map.pointer_mode = 64;
        pointer_at(150, 150, false, false, true);
        placement_frame();
        const std::vector<Queued> q = queued();
        if (c.placed == 0) {
            EXPECT_TRUE(q.empty());
            continue;
        }
        ASSERT_EQ(q.size(), 1u);
        // Kinds 60 to 62 are 7 x 7: the corner is the pointer tile less 3.
        EXPECT_EQ(q[0], direct(CHORE_PLACE_BUILDING, {147, 147, c.placed, 7, g_world_map.placement_variant, 0}));
    }
    for (int32_t& o : g_editor_tools.keep_kind_options) o = 0;
    g_world_map.tile_flags[pool] &= ~TILE_WATER;
}

// Letting go of the flat view brings the full heights back animated (mode
// 4), as the flattening went (mode 3); never at once.
TEST_F(MapPointerTest, LettingGoOfTheFlatViewAnimatesTheHeightsBack) {
    WorldMap& m = g_world_map;
    g_screen_state.screen = SCREEN_GAME;
    publish_game_facts();
    const int32_t held_mode = m.height_view_mode, held_request = m.height_view_request, held_lock = m.full_height_lock;
    m.full_height_lock = 0;
    m.height_view_mode = 3;
    m.height_view_request = 0;
    g_key_state.down_latch = g_key_state.v_latch = 0;
    map_pointer_dispatch(0);
    EXPECT_EQ(m.height_view_request, 4);
    m.height_view_mode = held_mode;
    m.height_view_request = held_request;
    m.full_height_lock = held_lock;
}

// The placement classes as printed: the footprint size of every pointer
// mode (size 0: the tools), and none (-1) for every mode the classes do not
// name, so that each run of modes is held at both its ends.
TEST_F(MapPointerTest, EveryPointerModesFootprintAsPrinted) {
    struct Run {
        int32_t first, last, size;
    };
    const Run printed[] = {
        {120, 123, 0}, {129, 129, 0}, {148, 148, 0}, {210, 211, 0}, {270, 286, 0}, {58, 58, 1},   {98, 99, 1},
        {248, 251, 1}, {322, 322, 1}, {44, 45, 2},   {55, 55, 2},   {59, 59, 2},   {104, 104, 2}, {106, 107, 2},
        {110, 110, 2}, {160, 165, 2}, {176, 176, 2}, {252, 257, 2}, {306, 306, 2}, {313, 321, 2}, {51, 51, 3},
        {74, 74, 3},   {78, 78, 3},   {140, 143, 3}, {166, 168, 3}, {175, 175, 3}, {177, 177, 3}, {190, 194, 3},
        {305, 305, 3}, {308, 308, 3}, {310, 310, 3}, {312, 312, 3}, {330, 330, 3}, {50, 50, 4},   {54, 54, 4},
        {57, 57, 4},   {66, 66, 4},   {75, 76, 4},   {80, 85, 4},   {90, 91, 4},   {111, 111, 4}, {169, 171, 4},
        {180, 180, 4}, {258, 260, 4}, {52, 52, 5},   {77, 77, 5},   {86, 89, 5},   {92, 92, 5},   {102, 102, 5},
        {105, 105, 5}, {112, 112, 5}, {144, 145, 5}, {301, 304, 5}, {307, 307, 5}, {311, 311, 5}, {324, 326, 5},
        {56, 56, 6},   {65, 65, 6},   {93, 93, 6},   {95, 95, 6},   {113, 114, 6}, {327, 328, 6}, {60, 62, 7},
        {101, 101, 7}, {146, 147, 7}, {63, 63, 9},   {70, 71, 9},   {96, 96, 9},   {73, 73, 10},  {64, 64, 11},
        {72, 72, 11},  {97, 97, 13},
    };
    for (int32_t mode = -1; mode <= 350; ++mode) {
        int32_t size = -1;
        for (const Run& r : printed)
            if (mode >= r.first && mode <= r.last) size = r.size;
        EXPECT_EQ(pointer_mode_footprint(mode), size) << "mode " << mode;
    }
}

// The moat and land brushes paint with their own variants: 106 digs (0),
// 107 fills (1), the editor's 45 (2) and 44 (3); each a brush of size 2
// with the land flag 0x40000000.
TEST_F(MapPointerTest, EachMoatAndLandBrushPaintsItsVariant) {
    struct Brush {
        int32_t mode, variant;
    };
    for (const Brush& b : {Brush{106, 0}, Brush{107, 1}, Brush{45, 2}, Brush{44, 3}}) {
        SCOPED_TRACE(b.mode);
        g_net_session.reset_chore_ring();
        g_world_map.pointer_mode = b.mode;
        pointer_at(150, 150, true, true);
        placement_frame();
        const std::vector<Queued> q = queued();
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0], direct(CHORE_PAINT_LAND, {150, 150, 2, 0x40000000, b.variant}));
        pointer_at(150, 150);
        placement_frame();
    }
}

}  // namespace
}  // namespace vk
