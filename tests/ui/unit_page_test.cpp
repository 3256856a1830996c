// The unit-command page (the buttons each selection shows and the commands
// they queue) and the map pointer's troop rules (what hovering shows, what
// a click orders, how far an order reaches).
#include "ui/ingame/unit_page.h"

#include "../buildings/buildings_fixture.h"
#include "buildings/building_types.h"
#include "buildings/lords.h"
#include "military/order_acks.h"
#include "missions/availability.h"
#include "missions/scenario.h"
#include "military/selection.h"
#include "military/sync_selection.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/chore_types.h"
#include "net/net_session.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "people/missile_kinds.h"
#include "people/person_types.h"
#include "platform/display/display.h"
#include "platform/gfx/current_control.h"
#include "platform/input/mouse.h"
#include "platform/input/window_procedure.h"
#include "support/scripted_host.h"
#include "ui/ingame/build_menu.h"
#include "ui/hint_line.h"
#include "ui/ingame/map_pointer.h"
#include "ui/notice_receiver.h"
#include "ui/screens.h"
#include "ui/uc_layout.h"
#include "ui/widgets.h"
#include "world/region_links.h"
#include "world/tile_flags.h"
#include "world/tile_searcher.h"
#include "world/building_sprites.h"
#include "world/pitch_ditches.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

struct Queued {
    int32_t type;
    std::vector<uint8_t> payload;
    bool operator==(const Queued&) const = default;
};

class LineRecorder : public AckVoice {
public:
    void unit_line(int32_t type, int32_t line) override { heard.push_back(type * 100 + line); }
    void engineer_line(int32_t) override {}
    void advisor_line(int32_t) override {}
    void effect_at(int32_t, int32_t, int32_t) override {}
    std::vector<int32_t> heard;
};

constexpr int32_t GROUP = 499;

class TroopControlTest : public test::SimulationTest {
protected:
    test::ScriptedHost host_;
    LineRecorder voice_;

    void SetUp() override {
        SimulationTest::SetUp();
        test::flat_world();
        std::fill(std::begin(g_world_map.region_id), std::end(g_world_map.region_id), int16_t{1});
        g_game_facts.game_in_progress = 1;
        set_host(&host_);
        host_.clock_ms = 10000;
        g_net_session.reset_chore_ring();
        g_net_session.local_slot = 1;
        g_net_session.networked = 0;
        g_cursor_set = CursorSet{};
        reset_map_pointer();
        g_unit_page = UnitPage{};
        tribe_table_clear();
        g_tribe_table.last_selection_group = GROUP;
        create_group_at(1, 0, GROUP);
        g_world_view.pointer_over_map = 1;
        g_world_view.chimp_under_mouse = 0;
        g_world_view.building_under_mouse = 0;
        g_world_view.wall_under_mouse = 0;
        g_world_map.pointer_mode = 0;
        set_ack_voice(&voice_);
        // What the world's reset told the interface is done with: a screen
        // change would take it up and reset the pointer in the middle of a
        // test.
        drain_game_notices();
    }
    void TearDown() override {
        set_ack_voice(nullptr);
        g_net_session.reset_chore_ring();
        g_cursor_set = CursorSet{};
        reset_map_pointer();
        g_unit_page = UnitPage{};
        tribe_table_clear();
        g_world_view.pointer_over_map = 0;
        set_host(nullptr);
        SimulationTest::TearDown();
    }

    // A person of the lord at the tile, drawn at (sx, sy) 10 x 20.
    int32_t person(int32_t lord, int32_t type, int32_t x, int32_t y, bool selected, int32_t sx = 0, int32_t sy = 0) {
        const int32_t p = g_chimp_manager.spawn_chimp(lord, lord, x * 8 + 4, y * 8 + 4, 8, type);
        Chimp& c = g_chimp_manager.slots[p];
        c.status = CHIMP_ACTIVE;
        c.military = 1;
        c.selected = selected ? 1 : 0;
        c.screen_rect[0] = static_cast<int16_t>(sx);
        c.screen_rect[1] = static_cast<int16_t>(sy);
        c.screen_rect[2] = 10;
        c.screen_rect[3] = 20;
        if (selected) {
            ++g_chimp_manager.selected_count;
            ++g_chimp_manager.sync_selection_count[1];
            add_group_member(p, GROUP);
        }
        return p;
    }
    void selection_made() {
        count_selection_categories();
        g_map_pointer.pointer_state = POINTER_TROOPS_SELECTED;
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
    // What a direct issue of the command with these parameters stores (the
    // ring is put back as it was).
    Queued direct(int32_t type, std::initializer_list<int32_t> params) {
        NetSession& s = g_net_session;
        const auto held = std::make_unique<decltype(s.ring)>(s.ring);
        s.reset_chore_ring();
        int32_t i = 0;
        for (int32_t p : params) s.ring.chore_params[i++] = p;
        EXPECT_EQ(s.queue_chore(type), 1);
        const std::vector<Queued> q = queued();
        s.ring = *held;
        return q.empty() ? Queued{} : q.front();
    }

    // Which of the page's command buttons show, by the sprite each draws.
    std::vector<int32_t> shown_buttons() {
        std::vector<Widget> widgets(200);
        const int32_t n = append_unit_page(widgets.data(), 200);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < n; ++i) {
            const Widget& w = widgets[static_cast<size_t>(i)];
            if (w.on_draw != draw_unit_command_button) continue;
            int32_t drawn = 0;
            if (unit_button_shown(w.param, w.user_id, drawn)) out.push_back(drawn);
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
    // The category buttons of the first row: sprite and count of each shown.
    std::vector<std::pair<int32_t, int32_t>> category_row() {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t slot = 0; slot < 8; ++slot) {
            current_control = CurrentControl{};
            draw_unit_category_button(slot);
            if (current_control.blocked != 0) continue;
            const int32_t category = g_unit_page.last_sprite - UNIT_SPRITE_CATEGORY_FIRST;
            out.emplace_back(g_unit_page.last_sprite, g_chimp_manager.category_counts[category]);
        }
        return out;
    }

    // One pointer frame over tile (x, y) with the left button's edges.
    void frame_at(int32_t x, int32_t y, bool pressed = false, bool released = false) {
        WorldView& v = g_world_view;
        v.mouse_tile_x = x;
        v.mouse_tile_y = y;
        v.mouse_tile = tile_at(x, y);
        v.target_raw_tile = v.mouse_tile;
        CursorSet& c = g_cursor_set;
        c.left_pressed = pressed ? 1 : 0;
        c.left_held = 0;
        c.left_released = released ? 1 : 0;
        on_map_pointer_frame(0);
    }
    // The pointer over the view's point (in the view surface's pixels, as
    // the persons' drawn rectangles are), and the pick box around it.
    void pick_at(int32_t sx, int32_t sy) {
        g_world_view.zoom = 0;
        g_cursor_set.mouse_x = sx - g_display.view_origin_x;
        g_cursor_set.mouse_y = sy - g_display.view_origin_y;
        int32_t* b = g_cursor_set.fixed_box;
        b[0] = sx - 2, b[1] = sy - 2, b[2] = sx + 2, b[3] = sy + 2;
    }
    // Only the pointer moves over the view's point: the pick box stays where
    // the last frame left it (after a box selection, where the box was let go).
    void point_at(int32_t sx, int32_t sy) {
        g_world_view.zoom = 0;
        g_cursor_set.mouse_x = sx - g_display.view_origin_x;
        g_cursor_set.mouse_y = sy - g_display.view_origin_y;
    }
    void click_at(int32_t x, int32_t y) {
        frame_at(x, y, true, false);
        host_.clock_ms += 120;
        frame_at(x, y, false, true);
    }
};

// --- The page's buttons ---

TEST_F(TroopControlTest, ArchersShowTheirKindAndTheShootersOrders) {
    for (int32_t k = 0; k < 4; ++k) person(1, PERSON_ARCHER, 100 + k, 100, true);
    selection_made();
    EXPECT_EQ(category_row(), (std::vector<std::pair<int32_t, int32_t>>{{380, 4}}));
    // Patrol, disband, stances 0-2, stop, and attack-here drawn as the
    // shooters' fire button; no cow, no engine menu.
    EXPECT_EQ(shown_buttons(), (std::vector<int32_t>{216, 217, 370, 371, 372, 373, 375}));
}

TEST_F(TroopControlTest, EnginesShowAmmunitionAndTheCowWhenTheLordHasThem) {
    const int32_t cat = person(1, PERSON_CATAPULT, 100, 100, true);
    g_chimp_manager.slots[cat].ammunition = 7;
    selection_made();
    EXPECT_EQ(category_row(), (std::vector<std::pair<int32_t, int32_t>>{{391, 1}}));
    EXPECT_EQ(shown_buttons(), (std::vector<int32_t>{216, 217, 370, 371, 372, 373, 375}));
    // With cows and a keep: the cow button and the ammunition button.
    g_lord_records[1].cows = 3;
    g_lord_records[1].key_buildings[0].slot = 5;
    EXPECT_EQ(shown_buttons(), (std::vector<int32_t>{216, 217, 220, 370, 371, 372, 373, 375, 377}));
    // The fire button carries the engines' largest ammunition count.
    std::vector<Widget> widgets(200);
    const int32_t n = append_unit_page(widgets.data(), 200);
    for (int32_t i = 0; i < n; ++i) {
        const Widget& w = widgets[static_cast<size_t>(i)];
        if (w.on_draw != draw_unit_command_button || w.param != UNIT_SPRITE_ATTACK_HERE) continue;
        current_control = CurrentControl{};
        current_control.sprite_index = w.param;
        draw_unit_command_button(w.user_id);
        EXPECT_EQ(g_unit_page.last_sprite, UNIT_SPRITE_FIRE);
        EXPECT_EQ(g_unit_page.last_number, 7);
    }
}

TEST_F(TroopControlTest, MixedTroopsShowEachKindWithItsCount) {
    person(1, PERSON_ARCHER, 100, 100, true);
    person(1, PERSON_ARCHER, 101, 100, true);
    for (int32_t k = 0; k < 3; ++k) person(1, PERSON_SPEARMAN, 100 + k, 102, true);
    person(1, PERSON_CATAPULT, 104, 104, true);
    selection_made();
    EXPECT_EQ(category_row(), (std::vector<std::pair<int32_t, int32_t>>{{380, 2}, {381, 3}, {391, 1}}));
    // Attack-here shows as the fire button with a catapult in the selection.
    EXPECT_EQ(shown_buttons(), (std::vector<int32_t>{216, 217, 370, 371, 372, 373, 375}));
    // A click on the spearmen keeps only them.
    troop_row_action(1);
    EXPECT_EQ(queued(), (std::vector<Queued>{direct(CHORE_TRIM_SELECTION, {-2, PERSON_SPEARMAN})}));
    EXPECT_EQ(category_row(), (std::vector<std::pair<int32_t, int32_t>>{{381, 3}}));
}

TEST_F(TroopControlTest, NineKindsShowOnlyTheFirstEight) {
    const int32_t types[] = {22, 24, 26, 23, 25, 27, 28, 30, 29};
    for (int32_t k = 0; k < 9; ++k) person(1, types[k], 100 + k, 100, true);
    selection_made();
    EXPECT_EQ(category_row().size(), 8u);
}

TEST_F(TroopControlTest, EngineersOpenTheEngineMenu) {
    // A campaign mission with every siege engine open.
    g_game_facts.mission = 21;
    person(1, PERSON_ENGINEER, 100, 100, true);
    selection_made();
    // Engineers without oil show attack-here as itself (219).
    EXPECT_EQ(shown_buttons(), (std::vector<int32_t>{216, 217, 219, 370, 371, 372, 373, 374}));
    build_button_action(UNIT_BUTTON_ENGINES);
    EXPECT_EQ(g_unit_page.engine_menu_open, 1);
    EXPECT_EQ(shown_buttons(), (std::vector<int32_t>{211, 212, 213, 214, 215, 370, 371, 372, 376}));
    build_button_action(UNIT_BUTTON_ENGINES_BACK);
    EXPECT_EQ(g_unit_page.engine_menu_open, 0);
}

TEST_F(TroopControlTest, TheEngineMenuOffersOnlyTheEnginesTheGameAllows) {
    person(1, PERSON_ENGINEER, 100, 100, true);
    selection_made();
    build_button_action(UNIT_BUTTON_ENGINES);
    ASSERT_EQ(g_unit_page.engine_menu_open, 1);
    // The military campaign opens the catapult (211) and the portable
    // shield (215) at mission 13, the ram (214) at 15, the siege tower (213)
    // at 18 and the trebuchet (212) at 21.
    struct Step {
        int32_t mission;
        std::vector<int32_t> shown;
    };
    const Step steps[] = {
        {12, {370, 371, 372, 376}},
        {14, {211, 215, 370, 371, 372, 376}},
        {15, {211, 214, 215, 370, 371, 372, 376}},
        {20, {211, 213, 214, 215, 370, 371, 372, 376}},
        {21, {211, 212, 213, 214, 215, 370, 371, 372, 376}},
    };
    for (const Step& k : steps) {
        g_game_facts.mission = k.mission;
        EXPECT_EQ(shown_buttons(), k.shown) << "mission " << k.mission;
    }
    // A custom scenario by its building groups: the catapult's row (29) off,
    // the others on.
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    const auto kept = std::make_unique<Scenario>(g_scenario);
    std::fill(std::begin(g_scenario.group_switches), std::end(g_scenario.group_switches), int16_t{1});
    g_scenario.group_switches[29] = 0;
    scenario_reset_availability();
    EXPECT_EQ(shown_buttons(), (std::vector<int32_t>{212, 213, 214, 215, 370, 371, 372, 376}));
    // Drawing a refused button hides it and leaves it without input.
    current_control = CurrentControl{};
    current_control.sprite_index = 211;
    draw_unit_command_button(UNIT_BUTTON_ENGINE_FIRST);
    EXPECT_EQ(current_control.blocked, 1);
    EXPECT_EQ(g_unit_page.last_sprite, 0);
    g_scenario = *kept;
}

TEST_F(TroopControlTest, EveryButtonHasAHintAndTheCategoriesNameTheirKind) {
    // The order buttons' hint rows (drawn sprite -> the text the hint line
    // shows); the engine choices give their sites' costs.
    struct Tip {
        int32_t sprite, mode, index, key;
    };
    const Tip tips[] = {
        {370, TOOLTIP_MODE_TEXT, 205, 0},       {371, TOOLTIP_MODE_TEXT, 206, 0},
        {372, TOOLTIP_MODE_TEXT, 207, 0},       {216, TOOLTIP_MODE_TEXT, 179, 0},
        {373, TOOLTIP_MODE_TEXT, 200, 0},       {217, TOOLTIP_MODE_TEXT, 199, 0},
        {219, TOOLTIP_MODE_TEXT, 202, 0},       {220, TOOLTIP_MODE_TEXT, 203, 0},
        {374, TOOLTIP_MODE_TEXT, 291, 0},       {376, TOOLTIP_MODE_TEXT, 208, 0},
        {211, TOOLTIP_MODE_BUILD_COST, 0, 190}, {212, TOOLTIP_MODE_BUILD_COST, 0, 191},
        {213, TOOLTIP_MODE_BUILD_COST, 0, 192}, {214, TOOLTIP_MODE_BUILD_COST, 0, 193},
        {215, TOOLTIP_MODE_BUILD_COST, 0, 194},
    };
    std::vector<Widget> widgets(200);
    const int32_t n = append_unit_page(widgets.data(), 200);
    int32_t found = 0;
    std::vector<int32_t> category_keys, drop_keys;
    for (int32_t i = 0; i < n; ++i) {
        const Widget& w = widgets[static_cast<size_t>(i)];
        const TooltipEntry& e = TOOLTIP_TABLE[w.tooltip & 0xffff];
        if (w.on_draw == draw_unit_category_button) {
            EXPECT_EQ(e.mode, TOOLTIP_MODE_UNIT_ROW);
            category_keys.push_back(e.key);
            continue;
        }
        if (w.on_draw == check_unit_category_slot) {
            EXPECT_EQ(e.mode, TOOLTIP_MODE_UNIT_ROW);
            drop_keys.push_back(e.key);
            continue;
        }
        if (w.on_draw != draw_unit_command_button) continue;
        for (const Tip& t : tips) {
            if (t.sprite != w.param) continue;
            ++found;
            EXPECT_EQ(e.mode, t.mode) << t.sprite;
            EXPECT_EQ(e.group, 8) << t.sprite;
            if (t.mode == TOOLTIP_MODE_TEXT) {
                EXPECT_EQ(e.index, t.index) << t.sprite;
            }
            EXPECT_EQ(e.key, t.key) << t.sprite;
        }
    }
    EXPECT_EQ(found, 15) << "every order and engine button";
    const std::vector<int32_t> slots{0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(category_keys, slots);
    EXPECT_EQ(drop_keys, slots);

    // The category hint names the kind its slot shows: archers, spearmen
    // and a catapult fill slots 0, 1 and 2.
    person(1, PERSON_ARCHER, 100, 100, true);
    person(1, PERSON_SPEARMAN, 101, 100, true);
    person(1, PERSON_CATAPULT, 102, 100, true);
    selection_made();
    EXPECT_EQ(unit_row_hint_text(0), 235);
    EXPECT_EQ(unit_row_hint_text(1), 234);
    EXPECT_EQ(unit_row_hint_text(2), 293);
    EXPECT_EQ(unit_row_hint_text(3), 0) << "an empty slot";
    EXPECT_EQ(unit_row_hint_text(8), 0);
    EXPECT_EQ(unit_row_hint_text(-1), 0);
}

// --- What the buttons send ---

TEST_F(TroopControlTest, ButtonsQueueTheirCommandsForTheSelectedGroup) {
    person(1, PERSON_MACEMAN, 100, 100, true);
    selection_made();
    struct Case {
        bool build_action;
        int32_t id;
        std::vector<int32_t> params;  // of CHORE_GROUP_ORDER, or of the stance when two
    };
    const Case cases[] = {
        {true, UNIT_BUTTON_STANCE_FIRST, {GROUP, 0}},
        {true, UNIT_BUTTON_STANCE_FIRST + 1, {GROUP, 1}},
        {true, UNIT_BUTTON_STANCE_LAST, {GROUP, 2}},
        {false, UNIT_ORDER_STOP, {GROUP, 3, 0, 0, 0}},
        {false, UNIT_ORDER_STOP_AND_FORGET, {GROUP, 31, 0, 0, 0}},
        {false, UNIT_ORDER_DISBAND, {GROUP, 30, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        g_net_session.reset_chore_ring();
        if (c.build_action) build_button_action(c.id);
        else troop_order_action(c.id);
        const bool stance = c.params.size() == 2;
        const int32_t type = stance ? CHORE_GROUP_STANCE : CHORE_GROUP_ORDER;
        const std::vector<Queued> got = queued();
        const Queued want = stance ? direct(type, {c.params[0], c.params[1]})
                                   : direct(type, {c.params[0], c.params[1], c.params[2], c.params[3], c.params[4]});
        EXPECT_EQ(got, std::vector<Queued>{want});
    }
    // The disband is answered with line 41 of the maceman.
    EXPECT_EQ(voice_.heard, std::vector<int32_t>{PERSON_MACEMAN * 100 + 41});
}

TEST_F(TroopControlTest, PatrolTogglesTheMoveModeAndAttackHereAims) {
    person(1, PERSON_ARCHER, 100, 100, true);
    selection_made();
    build_button_action(UNIT_BUTTON_PATROL);
    EXPECT_EQ(g_map_pointer.pointer_value, 1);
    EXPECT_EQ(g_map_pointer.waypoint_counter, 1);
    build_button_action(UNIT_BUTTON_PATROL);
    EXPECT_EQ(g_map_pointer.pointer_value, 0);
    troop_order_action(UNIT_ORDER_ATTACK_HERE);
    EXPECT_EQ(g_map_pointer.order_kind, ORDER_FIRE_AT_PLACE);
    EXPECT_EQ(g_map_pointer.last_order_kind, ORDER_FIRE_AT_PLACE);
    EXPECT_EQ(g_map_pointer.aim_height, 15);
    EXPECT_TRUE(queued().empty());
}

TEST_F(TroopControlTest, AttackHereWithAnUncrewedCatapultLeadingDoesNothing) {
    person(1, PERSON_CATAPULT, 100, 100, true);
    selection_made();
    troop_order_action(UNIT_ORDER_ATTACK_HERE);
    EXPECT_EQ(g_map_pointer.order_kind, ORDER_NORMAL);
    g_chimp_manager.slots[next_selected_chimp(0)].crew = 2;
    troop_order_action(UNIT_ORDER_ATTACK_HERE);
    EXPECT_EQ(g_map_pointer.order_kind, ORDER_FIRE_AT_PLACE);
}

TEST_F(TroopControlTest, TheCowButtonIsHiddenWithoutCows) {
    const int32_t cat = person(1, PERSON_CATAPULT, 100, 100, true);
    g_chimp_manager.slots[cat].crew = 2;
    selection_made();
    int32_t drawn = 0;
    EXPECT_FALSE(unit_button_shown(UNIT_SPRITE_LAUNCH_COW, UNIT_ORDER_LAUNCH_COW, drawn));
    troop_order_action(UNIT_ORDER_LAUNCH_COW);
    EXPECT_EQ(g_map_pointer.order_kind, ORDER_NORMAL);
    g_lord_records[1].cows = 1;
    EXPECT_TRUE(unit_button_shown(UNIT_SPRITE_LAUNCH_COW, UNIT_ORDER_LAUNCH_COW, drawn));
    troop_order_action(UNIT_ORDER_LAUNCH_COW);
    EXPECT_EQ(g_map_pointer.order_kind, ORDER_LAUNCH_COW);
}

// --- The pointer's troop rules ---

TEST_F(TroopControlTest, ArchersReachSixtyTilesAndNoFurther) {
    person(1, PERSON_ARCHER, 100, 100, true);
    selection_made();
    // Squared distance 3600 (60 tiles) is in reach; 3601 is not.
    struct Case {
        int32_t x, y;
        bool attack;
    };
    const Case cases[] = {{160, 100, true}, {136, 148, true}, {160, 101, false}, {100, 161, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y);
        g_chimp_manager.slots[person(2, PERSON_SPEARMAN, c.x, c.y, false, 400, 300)].selected = 0;
        pick_at(405, 310);
        frame_at(c.x, c.y);
        if (c.attack) {
            EXPECT_EQ(g_map_pointer.hover_action, 10);
            EXPECT_EQ(g_cursor_set.hover_kind, 3) << "the attack pointer";
        } else {
            EXPECT_EQ(g_map_pointer.hover_action, -20) << "out of reach: a move";
        }
        // Take the enemy away for the next case.
        for (int32_t p = 1; p < CHIMP_SLOTS; ++p)
            if (g_chimp_manager.slots[p].player == 2) g_chimp_manager.slots[p].status = 0;
    }
}

TEST_F(TroopControlTest, EnginesReachTheirSquaredDistancesAndNoFurther) {
    // Catapult 5625 (75 tiles), trebuchet 7225 (85 tiles).
    struct Case {
        int32_t type, x, y;
        bool attack;
    };
    // Mangonel 4900 (70 tiles), ballista 7225 (85 tiles).
    const Case cases[] = {
        {PERSON_CATAPULT, 175, 100, true},   {PERSON_CATAPULT, 145, 160, true},   {PERSON_CATAPULT, 175, 101, false},
        {PERSON_CATAPULT, 100, 176, false},  {PERSON_TREBUCHET, 185, 100, true},  {PERSON_TREBUCHET, 151, 168, true},
        {PERSON_TREBUCHET, 185, 101, false}, {PERSON_TREBUCHET, 100, 186, false}, {PERSON_MANGONEL, 170, 100, true},
        {PERSON_MANGONEL, 142, 156, true},   {PERSON_MANGONEL, 170, 101, false},  {PERSON_MANGONEL, 100, 171, false},
        {PERSON_BALLISTA, 185, 100, true},   {PERSON_BALLISTA, 151, 168, true},   {PERSON_BALLISTA, 185, 101, false},
        {PERSON_BALLISTA, 100, 186, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 1000000 + c.x * 1000 + c.y);
        for (int32_t p = 1; p < CHIMP_SLOTS; ++p) g_chimp_manager.slots[p].status = 0;
        const int32_t engine = person(1, c.type, 100, 100, true);
        g_chimp_manager.slots[engine].crew = 2;
        selection_made();
        g_chimp_manager.slots[person(2, PERSON_SPEARMAN, c.x, c.y, false, 400, 300)].selected = 0;
        pick_at(405, 310);
        frame_at(c.x, c.y);
        if (c.attack) EXPECT_EQ(g_map_pointer.hover_action, 10);
        else EXPECT_NE(g_map_pointer.hover_action, 10) << "out of reach";
    }
}

// Archers standing within two tiles of a lit brazier light an own pitch
// ditch up to 60 tiles away (squared distance 3600); at 3601 they do not.
TEST_F(TroopControlTest, ArchersLightAnOwnPitchDitchWithinSixtyTilesOfABrazier) {
    const int32_t archer = person(1, PERSON_ARCHER, 100, 100, true);
    selection_made();
    const int32_t ax = g_chimp_manager.slots[archer].tile_x, ay = g_chimp_manager.slots[archer].tile_y;
    missile_table_reset();
    ASSERT_GT(spawn_missile(0, 1, 0, (ax + 2) * 8 + 4, ay * 8 + 4, 8, (ax + 2) * 8 + 4, ay * 8 + 4, 8,
                            MISSILE_KIND_BRAZIER, 0),
              0);
    struct Case {
        int32_t dx, dy;  // tiles from the archer
        bool lit;
    };
    const Case cases[] = {{60, 0, true}, {36, 48, true}, {60, 1, false}, {0, 61, false}};
    PitchDitch& d = g_world_map.pitch_ditches.entries[7];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx * 1000 + c.dy);
        d.player = 1;
        d.x = static_cast<int16_t>(ax + c.dx);
        d.y = static_cast<int16_t>(ay + c.dy);
        d.tile = tile_at(d.x, d.y);
        g_world_view.target_pitch_ditch = 7;
        pick_at(-100, -100);
        frame_at(d.x, d.y);
        if (c.lit) EXPECT_EQ(g_map_pointer.hover_action, 12);
        else EXPECT_NE(g_map_pointer.hover_action, 12);
    }
    g_world_view.target_pitch_ditch = 0;
    d = PitchDitch{};
    missile_table_reset();
}

TEST_F(TroopControlTest, AClickOnAnEnemyInReachOrdersTheAttackAndAnswers) {
    person(1, PERSON_ARCHER, 100, 100, true);
    selection_made();
    const int32_t foe = person(2, PERSON_SPEARMAN, 120, 100, false, 400, 300);
    pick_at(405, 310);
    click_at(120, 100);
    const int32_t serial = g_chimp_manager.slots[foe].serial;
    EXPECT_EQ(queued(), (std::vector<Queued>{direct(CHORE_GROUP_ORDER, {GROUP, 4, foe, serial, 0})}));
    // 20 tiles = 160 fine units: within the archer's range.
    EXPECT_EQ(voice_.heard, std::vector<int32_t>{PERSON_ARCHER * 100 + 25});
}

// With troops selected the pointer finds the enemy whose picture lies under
// it, frame by frame as it moves: over him an attack, away from him none,
// and over him again the attack. His picture ends at x 410 and the pointer's
// box reaches 2 pixels each way: at 412 it meets him, at 413 it does not.
TEST_F(TroopControlTest, ThePointerFindsTheEnemyUnderItWhereverItMoves) {
    person(1, PERSON_SPEARMAN, 100, 100, true);
    selection_made();
    person(2, PERSON_ARCHER, 120, 100, false, 400, 300);  // drawn over 400..410, 300..320
    struct Step {
        int32_t sx, sy;
        bool attack;
    };
    for (const Step s : {Step{405, 310, true}, Step{300, 200, false}, Step{413, 310, false}, Step{412, 310, true},
                         Step{401, 301, true}, Step{600, 310, false}}) {
        SCOPED_TRACE(testing::Message() << s.sx << "," << s.sy);
        g_cursor_set.mouse_x = s.sx - g_display.view_origin_x;
        g_cursor_set.mouse_y = s.sy - g_display.view_origin_y;
        g_cursor_set.fixed_box[0] = g_cursor_set.fixed_box[1] = -1000;  // no pick box of its own
        g_cursor_set.fixed_box[2] = g_cursor_set.fixed_box[3] = -1000;
        frame_at(120, 100);
        if (s.attack) EXPECT_EQ(g_map_pointer.hover_action, 10);
        else EXPECT_NE(g_map_pointer.hover_action, 10);
    }
}

TEST_F(TroopControlTest, MeleeTroopsReachOnlyWhatTheyCanWalkTo) {
    person(1, PERSON_SPEARMAN, 100, 100, true);
    selection_made();
    person(2, PERSON_ARCHER, 150, 100, false, 400, 300);
    pick_at(405, 310);
    frame_at(150, 100);
    EXPECT_EQ(g_map_pointer.hover_action, 10) << "same region: unlimited reach";
    // Cut off: the enemy stands in a region (his tile and every tile around
    // it) that is not joined to the spearmen's.
    for (int32_t y = 97; y <= 103; ++y)
        for (int32_t x = 147; x <= 153; ++x) g_world_map.region_id[tile_at(x, y)] = 2;
    frame_at(150, 100);
    EXPECT_NE(g_map_pointer.hover_action, 10);
    EXPECT_EQ(g_cursor_set.hover_kind, 5) << "the refused pointer";
}

// Ground the selection cannot get to shows the refused pointer; a click
// there still sends the move (the troops answer that they cannot get there,
// their line 9), and the hint line shows those words for 6 seconds (group
// 77, item 24) with the refusals' priority. A move they can make shows no
// such hint.
TEST_F(TroopControlTest, AMoveTheTroopsCannotMakeIsAnsweredOnTheHintLine) {
    person(1, PERSON_SPEARMAN, 100, 100, true);
    selection_made();
    for (int32_t y = 117; y <= 123; ++y)
        for (int32_t x = 117; x <= 123; ++x) g_world_map.region_id[tile_at(x, y)] = 2;
    struct Case {
        int32_t x, y;
        int32_t hover_kind;
        bool hint;
    };
    for (const Case& c : {Case{120, 120, 5, true}, Case{110, 110, 3, false}}) {
        SCOPED_TRACE(c.x);
        g_hint_line = HintLine{};
        g_net_session.reset_chore_ring();
        voice_.heard.clear();
        host_.clock_ms += 1000;
        pick_at(-100, -100);
        frame_at(c.x, c.y);
        EXPECT_EQ(g_cursor_set.hover_kind, c.hover_kind);
        EXPECT_EQ(g_hint_line.kind, HINT_NONE) << "nothing said before the click";
        click_at(c.x, c.y);
        EXPECT_EQ(queued(), (std::vector<Queued>{direct(CHORE_MOVE_ORDER, {GROUP, c.x, c.y, 0, 1})}));
        if (c.hint) {
            EXPECT_EQ(voice_.heard, (std::vector<int32_t>{PERSON_SPEARMAN * 100 + 9})) << "the spoken answer";
            EXPECT_EQ(g_hint_line.kind, HINT_TEXT);
            EXPECT_EQ(g_hint_line.text_group, 77);
            EXPECT_EQ(g_hint_line.text_index, 24);
            EXPECT_EQ(g_hint_line.timeout, 6000);
            EXPECT_EQ(g_hint_line.priority, HINT_PRIORITY_REFUSAL);
        } else {
            EXPECT_EQ(g_hint_line.text_index, 0);
        }
    }
}

// The sally: water across row 200 but for a wooden gate (origin (150, 199),
// the way through in column 151). Spearmen north of it reach an enemy, and
// an enemy's house, south of it through their own open gate; not through a
// shut one, nor through the enemy's gate.
TEST_F(TroopControlTest, MeleeTroopsSallyThroughTheirOwnGate) {
    WorldMap& m = g_world_map;
    TileSearcher& ts = g_tile_searcher;
    for (int32_t x = 0; x < 400; ++x)
        if (x < 150 || x > 152) m.tile_flags[tile_at(x, 200)] |= TILE_WATER;
    Structure& gate = at(1);
    gate.state = STRUCTURE_LIVE, gate.type = BUILDING_GATE_WOOD, gate.owner = 1, gate.serial = 321;
    gate.tile_x = 150, gate.tile_y = 199, gate.tile = tile_at(150, 199), gate.footprint_size = 3;
    gate.variant = 0, gate.gate_state = 0;
    // The enemy's house south of the water, 3 x 3 at (160, 214).
    Structure& house = at(2);
    house.state = STRUCTURE_LIVE, house.type = BUILDING_HOUSE, house.owner = 2, house.serial = 654;
    house.tile_x = 160, house.tile_y = 214, house.tile = tile_at(160, 214), house.footprint_size = 3;
    for (int32_t dy = 0; dy < 3; ++dy)
        for (int32_t dx = 0; dx < 3; ++dx) {
            m.tile_flags[tile_at(150 + dx, 199 + dy)] |= TILE_FOOTPRINT_SOLID;
            m.building_id[tile_at(150 + dx, 199 + dy)] = 1;
            m.tile_flags[tile_at(160 + dx, 214 + dy)] |= TILE_FOOTPRINT_SOLID;
            m.building_id[tile_at(160 + dx, 214 + dy)] = 2;
        }
    table.high_water = std::max(table.high_water, 3);
    ts.refresh_all_tiles();
    register_all_building_footprints();
    ts.relabel_regions(RELABEL_NOW);
    ASSERT_EQ(ts.create_region_link(LINK_WOODEN_GATE, 1, 0, 0, 0), 1);
    ts.update_region_links();
    ASSERT_NE(m.region_id[tile_at(151, 185)], m.region_id[tile_at(151, 215)]) << "the water parts the land";

    person(1, PERSON_SPEARMAN, 151, 185, true);
    selection_made();
    const int32_t foe = person(2, PERSON_ARCHER, 151, 215, false, 400, 300);
    const int32_t serial = g_chimp_manager.slots[foe].serial;
    struct Case {
        int32_t owner;
        bool shut;
        int32_t person_hover, house_hover;
    };
    const Case cases[] = {
        {1, false, 10, 1},     // our own open gate: attack him, attack the house
        {1, true, -20, -10},   // shut: a move the pointer refuses; nothing at the house
        {2, false, -20, -10},  // the enemy's gate is no way for us
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner * 10 + (c.shut ? 1 : 0));
        gate.owner = static_cast<int16_t>(c.owner);
        gate.gate_state = c.shut ? GATE_SHUT : 0;
        ts.update_gate_passage(1);
        ts.update_region_links();
        g_world_view.building_under_mouse = 0;
        pick_at(405, 310);
        frame_at(151, 215);
        EXPECT_EQ(g_map_pointer.hover_action, c.person_hover) << "the enemy archer";
        pick_at(-100, -100);
        g_world_view.building_under_mouse = 2;
        frame_at(161, 215);
        if (c.house_hover == 1) EXPECT_EQ(g_map_pointer.hover_action, 1) << "the enemy's house";
        else EXPECT_NE(g_map_pointer.hover_action, 1) << "the enemy's house";
    }
    // Through the open gate a click orders the attack.
    gate.owner = 1;
    gate.gate_state = 0;
    ts.update_gate_passage(1);
    ts.update_region_links();
    g_world_view.building_under_mouse = 0;
    pick_at(405, 310);
    click_at(151, 215);
    EXPECT_EQ(queued(), (std::vector<Queued>{direct(CHORE_GROUP_ORDER, {GROUP, 4, foe, serial, 0})}));
}

// A selection that is gone (its persons died or left it) ends: the pointer
// has nothing selected, and every machine is told to drop the player's
// selection (command 15, mode 0) even though this one counts none of it.
TEST_F(TroopControlTest, AVanishedSelectionIsDroppedOnEveryMachineOnce) {
    g_map_pointer.pointer_state = POINTER_TROOPS_SELECTED;
    g_chimp_manager.selected_count = 0;
    g_chimp_manager.sync_selection_count[1] = 0;
    pick_at(-100, -100);
    frame_at(150, 150);
    EXPECT_EQ(g_map_pointer.pointer_state, POINTER_NOTHING_SELECTED);
    EXPECT_EQ(queued(), (std::vector<Queued>{direct(CHORE_TRIM_SELECTION, {0, 0})}));
    g_net_session.reset_chore_ring();
    frame_at(150, 150);
    EXPECT_TRUE(queued().empty()) << "once";
}

TEST_F(TroopControlTest, MovesToATileQueueTheMoveOrderAndTwoQuickClicksMarkIt) {
    person(1, PERSON_SPEARMAN, 150, 150, true);
    selection_made();
    pick_at(-100, -100);
    click_at(160, 162);
    EXPECT_EQ(g_cursor_set.hover_kind, 3) << "a valid move";
    EXPECT_EQ(queued(), (std::vector<Queued>{direct(CHORE_MOVE_ORDER, {GROUP, 160, 162, 0, 1})}));
    g_net_session.reset_chore_ring();
    host_.clock_ms += 300;  // the second release 420 ms after the first
    click_at(160, 162);
    EXPECT_EQ(queued(), (std::vector<Queued>{direct(CHORE_MOVE_ORDER, {GROUP, 160, 162, 0, 0x81})}));
    g_net_session.reset_chore_ring();
    host_.clock_ms += 600;
    click_at(160, 162);
    EXPECT_EQ(queued(), (std::vector<Queued>{direct(CHORE_MOVE_ORDER, {GROUP, 160, 162, 0, 1})}));
}

TEST_F(TroopControlTest, WaypointsCountUpToNineWithTheAddModifier) {
    person(1, PERSON_SPEARMAN, 150, 150, true);
    selection_made();
    pick_at(-100, -100);
    g_map_pointer.waypoint_counter = 1;
    g_key_state.shift = 1;
    std::vector<Queued> want;
    for (int32_t k = 0; k < 11; ++k) {
        host_.clock_ms += 1000;
        click_at(160 + k, 162);
        // The first click moves (mode -1: waypoints follow); the others are
        // waypoints 2 to 9, the tenth and later all number 9.
        if (k == 0) want.push_back(direct(CHORE_MOVE_ORDER, {GROUP, 160, 162, -1, 1}));
        else want.push_back(direct(CHORE_GROUP_WAYPOINT, {GROUP, 160 + k, 162, std::min(k + 1, 9)}));
    }
    g_key_state.shift = 0;
    EXPECT_EQ(queued(), want);
}

TEST_F(TroopControlTest, TheAddModifierOnAnOwnSoldierAddsOrRemovesHim) {
    const int32_t in = person(1, PERSON_SPEARMAN, 150, 150, true, 200, 200);
    const int32_t out = person(1, PERSON_SPEARMAN, 154, 150, false, 260, 200);
    selection_made();
    g_key_state.shift = 1;
    pick_at(265, 210);
    frame_at(154, 150, true);
    EXPECT_EQ(queued(), (std::vector<Queued>{direct(CHORE_GROUP_ADD_PERSON, {out, GROUP})}));
    g_net_session.reset_chore_ring();
    pick_at(205, 210);
    frame_at(150, 150, true);
    g_key_state.shift = 0;
    EXPECT_EQ(queued(), (std::vector<Queued>{direct(CHORE_DESELECT_PERSON, {in})}));
}

// The order names the wall's tile by its index, and at its tick the
// ladderman makes for the wall there (not for a tile by the map's north
// edge, where the index of the tile's x would lead him).
TEST_F(TroopControlTest, LaddermenOrderedAgainstAForeignWall) {
    const int32_t man = person(1, PERSON_LADDERMAN, 100, 100, true);
    selection_made();
    const int32_t t = tile_at(110, 100);
    g_world_map.tile_flags[t] |= TILE_WALL;
    g_world_map.owner[t] = 1;  // lord 2
    g_world_view.wall_under_mouse = t;
    pick_at(-100, -100);
    click_at(110, 100);
    EXPECT_EQ(queued(), (std::vector<Queued>{direct(CHORE_GROUP_ORDER, {GROUP, 24, t, 0, 0})}));
    EXPECT_EQ(voice_.heard, std::vector<int32_t>{PERSON_LADDERMAN * 100 + 36});
    ++tick_counter;
    g_net_session.run_due_chores();
    const Chimp& c = g_chimp_manager.slots[man];
    EXPECT_EQ(c.ai_status, AI_WALK_TO_WALL);
    EXPECT_LE(std::max(std::abs(c.order_x - 110), std::abs(c.order_y - 100)), 1) << c.order_x << "," << c.order_y;
}

TEST_F(TroopControlTest, MoatDiggersFillADugMoat) {
    person(1, PERSON_SPEARMAN, 100, 100, true);
    selection_made();
    g_world_view.target_own_moat = 1;
    pick_at(-100, -100);
    click_at(105, 100);
    g_world_view.target_own_moat = 0;
    EXPECT_EQ(queued(), (std::vector<Queued>{direct(CHORE_GROUP_ORDER, {GROUP, 7, 105, 100, 1000})}));
}

// With the lord among the selected, only the attacks (on a person, a
// building, a wall) and a move into one of his own keeps are orders; any
// other place shows the "no" pointer (class 4: cursor kind 5) and its click
// queues nothing: his own moat to fill with moat diggers beside him, a dig
// mark, open ground, his own house. Without the lord the same diggers fill
// the moat.
TEST_F(TroopControlTest, WithTheLordSelectedOnlyAttacksAndMovesIntoHisKeepsAreOrders) {
    enum Target { OWN_MOAT, DIG_MARK, ENEMY, ENEMY_HOUSE, ENEMY_WALL, GROUND, OWN_KEEP_1, OWN_KEEP_5, OWN_HOUSE };
    struct Case {
        const char* what;
        bool lord;
        Target target;
        int32_t hover, cursor_kind;
        int32_t command, kind;  // the command queued (0 none) and, for a group order, its kind
    };
    const Case cases[] = {
        {"own moat", true, OWN_MOAT, -10, 5, 0, 0},
        {"dig mark", true, DIG_MARK, -10, 5, 0, 0},
        {"enemy in reach", true, ENEMY, 10, 3, CHORE_GROUP_ORDER, 4},
        {"enemy house in the way", true, ENEMY_HOUSE, 1, 3, CHORE_GROUP_ORDER, 9},
        {"enemy wall", true, ENEMY_WALL, 6, 3, CHORE_GROUP_ORDER, 23},
        {"open ground", true, GROUND, -10, 5, 0, 0},
        {"own keep (type 40)", true, OWN_KEEP_1, -20, 3, CHORE_MOVE_ORDER, 0},
        {"own keep (type 44)", true, OWN_KEEP_5, -20, 3, CHORE_MOVE_ORDER, 0},
        {"own house", true, OWN_HOUSE, -10, 5, 0, 0},
        {"own moat, no lord", false, OWN_MOAT, -1, 0, CHORE_GROUP_ORDER, 7},
        {"open ground, no lord", false, GROUND, -20, 3, CHORE_MOVE_ORDER, 0},
    };
    const int32_t x = 110, y = 100, t = tile_at(x, y);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t p = 1; p < CHIMP_SLOTS; ++p) g_chimp_manager.slots[p] = Chimp{};
        g_chimp_manager.selected_count = 0;
        g_chimp_manager.sync_selection_count[1] = 0;
        g_net_session.reset_chore_ring();
        // A spearman (a moat digger) leads; the lord stands beside him.
        person(1, PERSON_SPEARMAN, 100, 100, true);
        if (c.lord) person(1, PERSON_LORD, 100, 101, true);
        selection_made();
        WorldView& v = g_world_view;
        WorldMap& m = g_world_map;
        int32_t building = 0;
        pick_at(-100, -100);
        switch (c.target) {
            case OWN_MOAT: v.target_own_moat = 1; break;
            case DIG_MARK: v.target_moat_marked = 1; break;
            case ENEMY:
                person(2, PERSON_SPEARMAN, x, y, false, 400, 300);
                point_at(405, 310);
                break;
            case ENEMY_HOUSE:
                building = build_live(BUILDING_HOUSE, 2, x - 2, y - 2);
                v.building_under_mouse = building;
                m.region_id[t] = 2;  // cut off from the selection: the house is in its way
                break;
            case ENEMY_WALL:
                m.tile_flags[t] |= TILE_WALL;
                m.owner[t] = 1;  // lord 2's
                v.wall_under_mouse = t;
                break;
            case OWN_KEEP_1:
            case OWN_KEEP_5:
            case OWN_HOUSE:
                building = build_live(c.target == OWN_HOUSE    ? BUILDING_HOUSE
                                      : c.target == OWN_KEEP_1 ? BUILDING_KEEP_1
                                                               : BUILDING_KEEP_5,
                                      1, x - 1, y - 1);
                m.building_id[t] = static_cast<int16_t>(building);
                break;
            case GROUND: break;
        }
        click_at(x, y);
        EXPECT_EQ(g_map_pointer.hover_action, c.hover);
        if (c.cursor_kind != 0) {
            EXPECT_EQ(g_cursor_set.hover_kind, c.cursor_kind);
        }
        const std::vector<Queued> q = queued();
        if (c.command == 0) {
            EXPECT_TRUE(q.empty()) << "the click gave an order";
        } else {
            ASSERT_EQ(q.size(), 1u);
            EXPECT_EQ(q[0].type, c.command);
            if (c.command == CHORE_GROUP_ORDER) {
                EXPECT_EQ(q[0].payload[2], c.kind) << "the group order's kind";
            }
        }
        v.target_own_moat = v.target_moat_marked = 0;
        v.building_under_mouse = 0;
        v.wall_under_mouse = 0;
        m.tile_flags[t] &= ~TILE_WALL;
        m.owner[t] = 0;
        m.region_id[t] = 1;
        m.building_id[t] = 0;
        if (building != 0) at(building).state = 0;
    }
}

// Engineers selected: the engine they would crew shows the crew marker
// (order mark 2: frames M + 116 of the markers), a crewed engine of theirs
// whose crew they would call out the recall marker (3: M + 148), and the
// oil smelter they would go into the building's marker request 2 (the same
// frames M + 116), in every frame the pointer rests there; the drawing
// clears each mark once shown. No other building is marked, nor anything while
// the lord, selected with them, makes the place no order. Only the pointer
// moves onto the engine: the persons under it are picked around it, not
// where the pick box was left when the engineers were selected.
TEST_F(TroopControlTest, TheEngineToCrewAndTheBuildingToEnterAreMarkedUnderThePointer) {
    enum Target { UNCREWED, CREWED, SMELTER, ENEMY_HOUSE };
    struct Case {
        const char* what;
        Target target;
        bool lord;
        int32_t hover, engine_mark, building_mark;
    };
    const Case cases[] = {
        {"an engine without its crew", UNCREWED, false, 3, 2, 0},
        {"an own crewed engine, selected", CREWED, false, 4, 3, 0},
        {"the own oil smelter", SMELTER, false, 2, 0, 2},
        {"an enemy house (no order of theirs: a move)", ENEMY_HOUSE, false, -20, 0, 0},
        {"an engine without its crew, the lord selected", UNCREWED, true, -10, 0, 0},
        {"the own oil smelter, the lord selected", SMELTER, true, -10, 0, 0},
    };
    const int32_t x = 112, y = 100, t = tile_at(x, y);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t p = 1; p < CHIMP_SLOTS; ++p) g_chimp_manager.slots[p] = Chimp{};
        g_chimp_manager.selected_count = 0;
        g_chimp_manager.sync_selection_count[1] = 0;
        g_net_session.reset_chore_ring();
        person(1, PERSON_ENGINEER, 100, 100, true);
        if (c.lord) person(1, PERSON_LORD, 100, 101, true);
        int32_t engine = 0, building = 0;
        pick_at(-100, -100);
        if (c.target == UNCREWED || c.target == CREWED) {
            engine = person(1, PERSON_CATAPULT, x, y, c.target == CREWED, 400, 300);
            if (c.target == CREWED) g_chimp_manager.slots[engine].crew = 2;
            point_at(405, 310);
        } else {
            building = build_live(c.target == SMELTER ? BUILDING_OIL_SMELTER : BUILDING_HOUSE,
                                  c.target == SMELTER ? 1 : 2, x - 1, y - 1);
            ASSERT_GT(building, 0);
            g_world_view.building_under_mouse = building;
            g_world_map.region_id[t] = 2;  // cut off from the engineers: the building is in their way
        }
        selection_made();
        for (int32_t frame = 0; frame < 3; ++frame) {
            frame_at(x, y);
            EXPECT_EQ(g_map_pointer.hover_action, c.hover);
            EXPECT_EQ(engine != 0 ? g_chimp_manager.slots[engine].order_mark : 0, c.engine_mark);
            EXPECT_EQ(building != 0 ? building_look(at(building)).flash : 0, c.building_mark);
            // The drawing shows the marks and clears them.
            if (engine != 0) g_chimp_manager.slots[engine].order_mark = 0;
            if (building != 0) set_building_flash(at(building), 0);
        }
        // The pointer gone elsewhere: no mark.
        point_at(-100, -100);
        g_world_view.building_under_mouse = 0;
        frame_at(140, 140);
        EXPECT_EQ(engine != 0 ? g_chimp_manager.slots[engine].order_mark : 0, 0);
        EXPECT_EQ(building != 0 ? building_look(at(building)).flash : 0, 0);
        g_world_map.region_id[t] = 1;
        if (building != 0) at(building).state = 0;
    }
}

TEST_F(TroopControlTest, ADoubleClickOnAnOwnSoldierSelectsHisKindOnScreen) {
    const int32_t a = person(1, PERSON_SPEARMAN, 150, 150, true, 200, 200);
    const int32_t b = person(1, PERSON_SPEARMAN, 154, 150, false, 260, 200);
    const int32_t c = person(1, PERSON_ARCHER, 156, 150, false, 300, 200);
    selection_made();
    pick_at(205, 210);
    frame_at(150, 150, true);
    host_.clock_ms += 200;
    frame_at(150, 150, false, true);
    host_.clock_ms += 200;
    frame_at(150, 150, true);
    EXPECT_NE(g_chimp_manager.slots[a].selected, 0);
    EXPECT_NE(g_chimp_manager.slots[b].selected, 0) << "the other spearman on screen";
    EXPECT_EQ(g_chimp_manager.slots[c].selected, 0) << "not the archer";
}

// A press on an own soldier where a move would go starts the selection
// afresh with him alone, whether he was among the selected or not: at once
// on this machine, and in the player's synchronised selection once the
// commands ran (the release comes before any tick, while the clearing
// command still waits: he and the others still count as in the old one
// then). No move is ordered; the unit page's pointer has troops again.
TEST_F(TroopControlTest, APressOnAnOwnSoldierStartsTheSelectionAfreshWithHim) {
    struct Case {
        const char* what;
        bool selected;
    };
    for (const Case& k : {Case{"already selected", true}, Case{"not selected", false}}) {
        SCOPED_TRACE(k.what);
        for (int32_t p = 1; p < CHIMP_SLOTS; ++p) g_chimp_manager.slots[p] = Chimp{};
        g_chimp_manager.selected_count = 0;
        g_chimp_manager.sync_selection_count[1] = 0;
        g_cursor_set = CursorSet{};
        reset_map_pointer();
        g_net_session.reset_chore_ring();
        host_.clock_ms += 10000;
        // Two selected spearmen and the one pressed on, drawn at (260, 200).
        const int32_t a = person(1, PERSON_SPEARMAN, 150, 150, true, 200, 200);
        const int32_t b = person(1, PERSON_SPEARMAN, 152, 150, true, 230, 200);
        const int32_t him = person(1, PERSON_SPEARMAN, 160, 150, k.selected, 260, 200);
        for (const int32_t p : {a, b, him})
            if (g_chimp_manager.slots[p].selected != 0) g_chimp_manager.slots[p].sync_selection_player = 1;
        selection_made();

        pick_at(265, 210);
        frame_at(160, 150, true);
        host_.clock_ms += 100;
        frame_at(160, 150, false, true);
        EXPECT_NE(g_chimp_manager.slots[him].selected, 0);
        EXPECT_EQ(g_chimp_manager.slots[a].selected, 0);
        EXPECT_EQ(g_chimp_manager.slots[b].selected, 0);
        EXPECT_EQ(g_chimp_manager.selected_count, 1);
        EXPECT_EQ(g_map_pointer.pointer_state, POINTER_TROOPS_SELECTED);
        std::vector<int32_t> types;
        for (const Queued& q : queued()) types.push_back(q.type);
        ASSERT_EQ(types, (std::vector<int32_t>{CHORE_TRIM_SELECTION, CHORE_SEND_SELECTION})) << "no move";
        EXPECT_EQ(queued().front(), direct(CHORE_TRIM_SELECTION, {0, 0}));

        ++tick_counter;
        g_net_session.run_due_chores();
        EXPECT_EQ(g_chimp_manager.slots[him].sync_selection_player, 1);
        EXPECT_EQ(g_chimp_manager.slots[a].sync_selection_player, 0);
        EXPECT_EQ(g_chimp_manager.slots[b].sync_selection_player, 0);
        EXPECT_EQ(g_chimp_manager.sync_selection_count[1], 1);
    }
}

// With troops selected a box dragged from open ground selects anew: held
// and grown past 16 pixels it drops the selection (command 15) and, let go,
// selects what it holds and sends it (command 16); no move is ordered. A
// press let go where it was pressed stays a click: the move.
TEST_F(TroopControlTest, ABoxDraggedWithTroopsSelectedSelectsAnew) {
    const int32_t a = person(1, PERSON_SPEARMAN, 150, 150, true, 200, 200);
    const int32_t b = person(1, PERSON_SPEARMAN, 160, 150, false, 300, 200);
    g_chimp_manager.slots[a].sync_selection_player = 1;
    selection_made();
    // One frame with the left button's state as given, the pointer over the
    // view's point (sx, sy) and tile (x, y).
    const auto mouse_frame = [&](int32_t sx, int32_t sy, bool pressed, bool held, bool released) {
        pick_at(sx, sy);
        WorldView& v = g_world_view;
        v.mouse_tile_x = 156, v.mouse_tile_y = 140;
        v.mouse_tile = tile_at(156, 140);
        CursorSet& c = g_cursor_set;
        c.left_pressed = pressed ? 1 : 0;
        c.left_held = held ? 1 : 0;
        c.left_released = released ? 1 : 0;
        on_map_pointer_frame(0);
        host_.clock_ms += 100;
    };
    mouse_frame(280, 180, true, true, false);
    mouse_frame(300, 210, false, true, false);
    mouse_frame(320, 240, false, true, false);
    mouse_frame(320, 240, false, false, true);
    mouse_frame(320, 240, false, false, false);
    EXPECT_EQ(g_chimp_manager.slots[a].selected, 0);
    EXPECT_NE(g_chimp_manager.slots[b].selected, 0) << "the one in the box";
    EXPECT_EQ(g_map_pointer.pointer_state, POINTER_TROOPS_SELECTED);
    std::vector<int32_t> types;
    for (const Queued& q : queued()) types.push_back(q.type);
    EXPECT_EQ(types, (std::vector<int32_t>{CHORE_TRIM_SELECTION, CHORE_SEND_SELECTION})) << "no move";

    // A press let go where it was pressed: the move to its tile.
    g_net_session.reset_chore_ring();
    mouse_frame(250, 180, true, true, false);
    mouse_frame(250, 180, false, false, true);
    EXPECT_EQ(queued(), (std::vector<Queued>{direct(CHORE_MOVE_ORDER, {local_selection_group(), 156, 140, 0, 1})}));
    EXPECT_EQ(g_cursor_set.drag_state, 0) << "no box left open";
}

// A double click is two clicks at most 500 ms apart: two move clicks on one
// tile (their releases) mark the move with 0x80; two presses on an own
// selected soldier select his kind on screen. 501 ms apart they are two
// single clicks.
TEST_F(TroopControlTest, ADoubleClickIsTwoClicksWithinFiveHundredMilliseconds) {
    struct Case {
        uint32_t gap;
        bool twice;
    };
    const Case cases[] = {{500, true}, {501, false}, {499, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        for (int32_t p = 1; p < CHIMP_SLOTS; ++p) g_chimp_manager.slots[p].status = 0;
        g_chimp_manager.selected_count = 0;
        g_chimp_manager.sync_selection_count[1] = 0;
        reset_map_pointer();
        tribe_table_clear();
        g_tribe_table.last_selection_group = GROUP;
        create_group_at(1, 0, GROUP);
        host_.clock_ms += 10000;
        const int32_t a = person(1, PERSON_SPEARMAN, 150, 150, true, 200, 200);
        const int32_t b = person(1, PERSON_SPEARMAN, 154, 150, false, 260, 200);
        selection_made();

        // Two move clicks.
        g_net_session.reset_chore_ring();
        pick_at(-100, -100);
        click_at(160, 162);
        host_.clock_ms += c.gap - 120;
        g_net_session.reset_chore_ring();
        click_at(160, 162);
        EXPECT_EQ(queued(), (std::vector<Queued>{direct(CHORE_MOVE_ORDER, {GROUP, 160, 162, 0, c.twice ? 0x81 : 1})}));

        // Two presses on the soldier.
        host_.clock_ms += 10000;
        pick_at(205, 210);
        frame_at(150, 150, true);
        host_.clock_ms += 100;
        frame_at(150, 150, false, true);
        host_.clock_ms += c.gap - 100;  // the second press `gap` after the first
        frame_at(150, 150, true);
        EXPECT_NE(g_chimp_manager.slots[a].selected, 0);
        EXPECT_EQ(g_chimp_manager.slots[b].selected != 0, c.twice) << "the other spearman on screen";
    }
}

// --- Where the page's buttons stand ---

// Each button stands at its layout entry: the stances UC 263-265, patrol
// 201, stop 266, disband 202, attack here 204, the cow 205, the engine menu
// 267 and its back button 268 (87, 558; 88, 558 in mission 21), the
// engine choices at the siege-engine entries 122-126, the eight category
// slots (a click keeps, a right click drops) both at UC 235-242.
TEST_F(TroopControlTest, TheButtonsStandAtTheirLayoutEntries) {
    struct Place {
        WidgetCallback draw;
        int32_t user, x, y;
    };
    const Place places[] = {
        {draw_unit_command_button, UNIT_BUTTON_STANCE_FIRST, 19, 474},
        {draw_unit_command_button, UNIT_BUTTON_STANCE_FIRST + 1, 53, 474},
        {draw_unit_command_button, UNIT_BUTTON_STANCE_LAST, 87, 474},
        {draw_unit_command_button, UNIT_BUTTON_PATROL, 19, 508},
        {draw_unit_command_button, UNIT_ORDER_STOP_AND_FORGET, 53, 508},
        {draw_unit_command_button, UNIT_ORDER_DISBAND, 87, 508},
        {draw_unit_command_button, UNIT_ORDER_ATTACK_HERE, 19, 542},
        {draw_unit_command_button, UNIT_ORDER_LAUNCH_COW, 53, 542},
        {draw_unit_command_button, UNIT_BUTTON_ENGINES, 87, 542},
        {draw_unit_command_button, UNIT_BUTTON_ENGINES_BACK, 87, 558},
        {draw_unit_command_button, 190, 19, 508},
        {draw_unit_command_button, 191, 53, 508},
        {draw_unit_command_button, 192, 87, 508},
        {draw_unit_command_button, 193, 19, 542},
        {draw_unit_command_button, 194, 53, 542},
        {draw_unit_category_button, 0, 130, 478},
        {draw_unit_category_button, 1, 176, 478},
        {draw_unit_category_button, 2, 222, 478},
        {draw_unit_category_button, 3, 268, 478},
        {draw_unit_category_button, 4, 314, 478},
        {draw_unit_category_button, 5, 360, 478},
        {draw_unit_category_button, 6, 406, 478},
        {draw_unit_category_button, 7, 452, 478},
        {check_unit_category_slot, 20, 130, 478},
        {check_unit_category_slot, 27, 452, 478},
    };
    std::vector<Widget> widgets(200);
    const int32_t n = append_unit_page(widgets.data(), 199);
    widgets[static_cast<size_t>(n)] = Widget{};  // the table's end
    const UcLayoutRecord* held = g_ui_root.uc_layout;
    g_ui_root.uc_layout = UC_LAYOUT_TABLE;
    WidgetList list(widgets.data());
    auto find = [&](WidgetCallback draw, int32_t user) -> const Widget* {
        for (int32_t i = 0; i < n; ++i)
            if (widgets[static_cast<size_t>(i)].on_draw == draw && widgets[static_cast<size_t>(i)].user_id == user)
                return &widgets[static_cast<size_t>(i)];
        return nullptr;
    };
    apply_uc_layout(list, 0);
    for (const Place& p : places) {
        SCOPED_TRACE(p.user);
        const Widget* w = find(p.draw, p.user);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->x, p.x);
        EXPECT_EQ(w->y, p.y);
    }
    // Mission 21 moves the back button one pixel right.
    apply_uc_layout(list, 21);
    EXPECT_EQ(find(draw_unit_command_button, UNIT_BUTTON_ENGINES_BACK)->x, 88);
    EXPECT_EQ(find(draw_unit_command_button, UNIT_BUTTON_ENGINES_BACK)->y, 558);
    apply_uc_layout(list, 0);

    // Buttons shown together never overlap, and all stay left of the main
    // row's Options column (x 513) and inside the panel (y below 600).
    const int32_t menu_closed[] = {UNIT_BUTTON_STANCE_FIRST, UNIT_BUTTON_STANCE_FIRST + 1, UNIT_BUTTON_STANCE_LAST,
                                   UNIT_BUTTON_PATROL,       UNIT_ORDER_STOP_AND_FORGET,   UNIT_ORDER_DISBAND,
                                   UNIT_ORDER_ATTACK_HERE,   UNIT_ORDER_LAUNCH_COW,        UNIT_BUTTON_ENGINES};
    const int32_t menu_open[] = {
        UNIT_BUTTON_STANCE_FIRST, UNIT_BUTTON_STANCE_FIRST + 1, UNIT_BUTTON_STANCE_LAST, 190, 191, 192, 193, 194,
        UNIT_BUTTON_ENGINES_BACK};
    for (const auto* set : {menu_closed, menu_open}) {
        std::vector<const Widget*> shown;
        for (int32_t k = 0; k < 9; ++k) shown.push_back(find(draw_unit_command_button, set[k]));
        for (int32_t slot = 0; slot < 8; ++slot) shown.push_back(find(draw_unit_category_button, slot));
        for (size_t a = 0; a < shown.size(); ++a) {
            const Widget& p = *shown[a];
            EXPECT_LE(p.x + p.width, 513) << p.user_id;
            EXPECT_LE(p.y + p.height, 600) << p.user_id;
            for (size_t b = a + 1; b < shown.size(); ++b) {
                const Widget& q = *shown[b];
                const bool apart =
                    p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y || q.y + q.height <= p.y;
                EXPECT_TRUE(apart) << p.user_id << " and " << q.user_id;
            }
        }
    }
    g_ui_root.uc_layout = held;
}

// Attack-here: engineers carrying oil show the oil button (hint 198); without
// oil the plain attack-here button (hint 202).
TEST_F(TroopControlTest, EngineersWithoutOilShowThePlainAttackHereButton) {
    const int32_t e = person(1, PERSON_ENGINEER, 100, 100, true);
    selection_made();
    auto draw = [] {
        current_control = CurrentControl{};
        current_control.sprite_index = UNIT_SPRITE_ATTACK_HERE;
        draw_unit_command_button(UNIT_ORDER_ATTACK_HERE);
        return std::make_pair(g_unit_page.last_sprite, g_hint_line.alt_index_a);
    };
    EXPECT_EQ(draw(), std::make_pair(219, 202));
    g_chimp_manager.slots[e].carried = 1;
    EXPECT_EQ(draw(), std::make_pair(210, 198));
    // With oil the button aims the oil; without, a place to fire at.
    troop_order_action(UNIT_ORDER_ATTACK_HERE);
    EXPECT_EQ(g_map_pointer.order_kind, ORDER_POUR_OIL);
}

// A lord whose game is decided gives no orders, on the page or on the map;
// after a team victory of a networked game the lord whose number equals the
// team-victory flag (1) still does. A killed lord never does.
TEST_F(TroopControlTest, OnlyTheLordOfTheTeamVictoryFlagOrdersAfterTheOutcome) {
    struct Case {
        int32_t networked, local, flag, outcome, killed;
        bool orders;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 0, true},  {0, 1, 1, 1, 0, false}, {1, 1, 1, 1, 0, true}, {1, 1, 0, 1, 0, false},
        {1, 2, 1, 1, 0, false}, {1, 1, 1, 1, 1, false}, {1, 1, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.networked * 10000 + c.local * 1000 + c.flag * 100 + c.outcome * 10 + c.killed);
        for (int32_t p = 1; p < CHIMP_SLOTS; ++p) g_chimp_manager.slots[p].status = 0;
        g_chimp_manager.selected_count = 0;
        std::fill(std::begin(g_chimp_manager.sync_selection_count), std::end(g_chimp_manager.sync_selection_count), 0);
        g_net_session.reset_chore_ring();
        g_net_session.networked = c.networked;
        g_net_session.local_slot = c.local;
        g_lords_state.game.game_decided = c.flag;
        g_lord_records[c.local].outcome = c.outcome;
        g_lord_records[c.local].defeated_by = c.killed != 0 ? 10 : 0;
        tribe_table_clear();
        create_group_at(c.local, 0, GROUP);
        const int32_t p = person(c.local, PERSON_SPEARMAN, 150, 150, false);
        g_chimp_manager.slots[p].selected = 1;
        g_chimp_manager.selected_count = 1;
        g_chimp_manager.sync_selection_count[c.local] = 1;
        add_group_member(p, GROUP);
        selection_made();
        // The page: the attack order's aim.
        g_map_pointer.order_kind = ORDER_NORMAL;
        troop_order_action(UNIT_ORDER_ATTACK);
        EXPECT_EQ(g_map_pointer.order_kind, c.orders ? ORDER_ATTACK_PERSON : ORDER_NORMAL);
        // The map: a plain move.
        g_map_pointer.order_kind = g_map_pointer.last_order_kind = ORDER_NORMAL;
        pick_at(-100, -100);
        host_.clock_ms += 1000;
        click_at(160, 162);
        EXPECT_EQ(!queued().empty(), c.orders);
        g_lord_records[c.local].outcome = 0;
        g_lord_records[c.local].defeated_by = 0;
    }
    g_lords_state.game.game_decided = 0;
    g_net_session.networked = 0;
    g_net_session.local_slot = 1;
}

// --- The pointer's judgement of buildings, walls and moves ---

// A building is an order target only when shooting engines are selected,
// when it stands in the first selected person's way (he cannot walk onto the
// pointed tile), or when it is solid there and only troops barred from walls
// are selected; a pitch ditch only for archers. Otherwise the click moves.
TEST_F(TroopControlTest, ABuildingIsATargetOnlyWhenItIsInTheSelectionsWay) {
    struct Case {
        std::vector<int32_t> types;
        int32_t building_type;
        bool cut_off, solid;
        int32_t hover, cls;
    };
    const Case cases[] = {
        {{PERSON_ARCHER}, BUILDING_HOUSE, false, false, -20, 3},
        {{PERSON_ARCHER}, BUILDING_HOUSE, true, false, 1, 3},
        {{PERSON_CATAPULT}, BUILDING_HOUSE, false, false, 1, 3},
        {{PERSON_KNIGHT}, BUILDING_HOUSE, false, true, 1, 3},
        {{PERSON_KNIGHT, PERSON_SPEARMAN}, BUILDING_HOUSE, false, true, -20, 5},
        {{PERSON_SPEARMAN}, BUILDING_HOUSE, false, true, -20, 3},
        {{PERSON_ARCHER}, BUILDING_PITCH_DITCH, true, false, 1, 3},
        {{PERSON_CROSSBOWMAN}, BUILDING_PITCH_DITCH, true, false, -20, 5},
        {{PERSON_CROSSBOWMAN}, BUILDING_HOUSE, true, false, 1, 3},
    };
    const int32_t t = tile_at(112, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types.size() * 1000 + static_cast<size_t>(c.types[0]) * 10 + (c.cut_off ? 1 : 0));
        for (int32_t p = 1; p < CHIMP_SLOTS; ++p) g_chimp_manager.slots[p].status = 0;
        g_chimp_manager.selected_count = 0;
        g_chimp_manager.sync_selection_count[1] = 0;
        int32_t k = 0;
        for (int32_t type : c.types) {
            const int32_t p = person(1, type, 100, 100 + k++, true);
            g_chimp_manager.slots[p].crew = 2;
        }
        selection_made();
        const int32_t b = build_live(c.building_type, 2, 110, 98);
        ASSERT_GT(b, 0);
        g_world_view.building_under_mouse = b;
        g_world_map.region_id[t] = static_cast<int16_t>(c.cut_off ? 2 : 1);
        g_world_map.tile_flags[t] &= ~(TILE_FOOTPRINT_SOLID | TILE_WALL);
        if (c.solid) g_world_map.tile_flags[t] |= TILE_FOOTPRINT_SOLID;
        g_world_map.owner[t] = 0;  // the cell counts as the player's: no wall order
        pick_at(-100, -100);
        frame_at(112, 100);
        EXPECT_EQ(g_map_pointer.hover_action, c.hover);
        EXPECT_EQ(g_cursor_set.hover_kind, c.cls);
        at(b).state = 0;
        g_world_view.building_under_mouse = 0;
    }
    g_world_map.region_id[t] = 1;
    g_world_map.tile_flags[t] &= ~TILE_FOOTPRINT_SOLID;
}

// In a networked game whose setup bars wall assaults, a foreign wall gets no
// attack order from troops without a ranged reach; a selection led by a
// crossbowman still aims at it.
TEST_F(TroopControlTest, BarredWallAssaultsLeaveOnlyRangedTroopsAWallOrder) {
    struct Case {
        int32_t networked, barred;
        std::vector<int32_t> types;
        bool wall_order;
    };
    const Case cases[] = {
        {0, 0, {PERSON_KNIGHT}, true},
        {1, 0, {PERSON_KNIGHT}, true},
        {1, 1, {PERSON_KNIGHT}, false},
        {0, 1, {PERSON_KNIGHT}, true},
        {1, 1, {PERSON_CROSSBOWMAN, PERSON_KNIGHT}, true},
    };
    const int32_t t = tile_at(110, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.networked * 100 + c.barred * 10 + static_cast<int32_t>(c.types.size()));
        for (int32_t p = 1; p < CHIMP_SLOTS; ++p) g_chimp_manager.slots[p].status = 0;
        g_chimp_manager.selected_count = 0;
        g_chimp_manager.sync_selection_count[1] = 0;
        g_net_session.networked = c.networked;
        g_net_session.setup_options.value_44 = c.barred;
        int32_t k = 0;
        for (int32_t type : c.types) person(1, type, 100, 100 + k++, true);
        selection_made();
        g_world_map.tile_flags[t] |= TILE_WALL;
        g_world_map.owner[t] = 1;  // lord 2's wall
        g_world_view.wall_under_mouse = t;
        pick_at(-100, -100);
        frame_at(110, 100);
        EXPECT_EQ(g_map_pointer.hover_action == 6, c.wall_order);
    }
    g_world_map.tile_flags[t] &= ~TILE_WALL;
    g_world_map.owner[t] = 0;
    g_world_view.wall_under_mouse = 0;
    g_net_session.networked = 0;
    g_net_session.setup_options.value_44 = 0;
}

// A person standing in a moat is judged from the land beyond it: the move is
// valid when that land joins the target's region.
TEST_F(TroopControlTest, AMoveFromAMoatIsJudgedFromTheLandBeyondIt) {
    person(1, PERSON_SPEARMAN, 100, 100, true);
    selection_made();
    // Region 3 (98..102, 98..102) is joined to nothing; the moat (99..103,
    // 99..101) runs from his tile out of it to the land of region 1. (The
    // map's west edge cuts the square's corner: x + y below 199 is no tile.)
    std::vector<int32_t> block;
    for (int32_t y = 98; y <= 102; ++y)
        for (int32_t x = 98; x <= 102; ++x)
            if (tile_at(x, y) >= 0) block.push_back(tile_at(x, y));
    for (int32_t t : block) g_world_map.region_id[t] = 3;
    std::vector<int32_t> moat;
    for (int32_t y = 99; y <= 101; ++y)
        for (int32_t x = 99; x <= 103; ++x)
            if (tile_at(x, y) >= 0) moat.push_back(tile_at(x, y));
    pick_at(-100, -100);
    frame_at(120, 100);
    EXPECT_EQ(g_cursor_set.hover_kind, 5) << "on dry ground of region 3 the place cannot be reached";
    for (int32_t t : moat) g_world_map.tile_flags[t] |= TILE_MOAT;
    frame_at(120, 100);
    EXPECT_EQ(g_cursor_set.hover_kind, 3) << "from the moat, the land beyond it (region 1) leads there";
    for (int32_t t : moat) g_world_map.tile_flags[t] &= ~TILE_MOAT;
    for (int32_t t : block) g_world_map.region_id[t] = 1;
}

// Troops barred from walls need an open way to the place (a flood that
// passes only open buildings); the others need only joined regions.
TEST_F(TroopControlTest, TroopsBarredFromWallsNeedAnOpenWay) {
    // A ring of wall around (120, 100), in the same region as everything.
    std::vector<int32_t> ring;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) ring.push_back(tile_at(120 + dx, 100 + dy));
    struct Case {
        int32_t type;
        bool walled;
        int32_t cls;
    };
    const Case cases[] = {{PERSON_KNIGHT, false, 3}, {PERSON_KNIGHT, true, 5}, {PERSON_SPEARMAN, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + (c.walled ? 1 : 0));
        for (int32_t p = 1; p < CHIMP_SLOTS; ++p) g_chimp_manager.slots[p].status = 0;
        g_chimp_manager.selected_count = 0;
        g_chimp_manager.sync_selection_count[1] = 0;
        person(1, c.type, 100, 100, true);
        selection_made();
        for (int32_t r : ring) {
            if (c.walled) g_world_map.tile_flags[r] |= TILE_WALL;
            else g_world_map.tile_flags[r] &= ~TILE_WALL;
            g_world_map.owner[r] = 0;
        }
        pick_at(-100, -100);
        frame_at(120, 100);
        EXPECT_EQ(g_cursor_set.hover_kind, c.cls);
    }
    for (int32_t r : ring) g_world_map.tile_flags[r] &= ~TILE_WALL;
}

// A person up on a wall whose region joins nothing may still step off toward
// the place: the move shows as valid; on a plain tile of such a region not.
TEST_F(TroopControlTest, APersonOnAStructureTopMayStepOffTowardThePlace) {
    person(1, PERSON_SPEARMAN, 100, 100, true);
    selection_made();
    // Region 5: the tiles (98..102, 99..101) west of the map's edge left out.
    std::vector<int32_t> top;
    for (int32_t y = 99; y <= 101; ++y)
        for (int32_t x = 98; x <= 102; ++x)
            if (tile_at(x, y) >= 0) top.push_back(tile_at(x, y));
    for (int32_t t : top) g_world_map.region_id[t] = 5;
    pick_at(-100, -100);
    frame_at(120, 100);
    EXPECT_EQ(g_cursor_set.hover_kind, 5) << "region 5 on the ground joins nothing";
    for (int32_t t : top) g_world_map.tile_flags[t] |= TILE_WALL;
    frame_at(120, 100);
    EXPECT_EQ(g_cursor_set.hover_kind, 3) << "from the wall's top a way off it leads there";
    for (int32_t t : top) {
        g_world_map.tile_flags[t] &= ~TILE_WALL;
        g_world_map.region_id[t] = 1;
    }
}

// --- The pointer's own bookkeeping ---

// When the countdown runs out, the person alone is selected and sent, and
// the unit page opens with the castle page (10) to return to.
TEST_F(TroopControlTest, TheAutoSelectCountdownSelectsThePersonAlone) {
    const int32_t other = person(1, PERSON_ARCHER, 104, 100, true);
    ASSERT_GT(other, 0) << "a person, not the walks' scratch slot";
    const int32_t recruit = person(1, PERSON_SPEARMAN, 100, 100, false);
    g_map_pointer.pointer_state = POINTER_TROOPS_SELECTED;
    g_map_pointer.auto_select_person = recruit;
    g_map_pointer.auto_select_countdown = 2;
    g_screen_state.sub_screen = 20;
    g_world_view.pointer_over_map = 0;
    frame_at(150, 150);
    EXPECT_EQ(g_map_pointer.auto_select_countdown, 1);
    EXPECT_EQ(g_chimp_manager.slots[recruit].selected, 0);
    EXPECT_TRUE(queued().empty());
    frame_at(150, 150);
    EXPECT_EQ(g_map_pointer.auto_select_countdown, 0);
    EXPECT_EQ(g_chimp_manager.slots[recruit].selected, 1);
    EXPECT_EQ(g_chimp_manager.slots[other].selected, 0);
    EXPECT_EQ(g_chimp_manager.selected_count, 1);
    EXPECT_EQ(g_game_facts.game_page, PANEL_UNIT_COMMANDS);
    EXPECT_EQ(g_screen_state.return_page, 10);
    // The selection sent holds him alone.
    const std::vector<Queued> sent = queued();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, CHORE_SEND_SELECTION);
    const uint8_t* bits = g_chimp_manager.selection_bits;
    EXPECT_NE(bits[recruit / 8] & (1 << (recruit % 8)), 0);
    EXPECT_EQ(bits[other / 8] & (1 << (other % 8)), 0);
}

// With nothing selected and no button held the selection count is zeroed.
TEST_F(TroopControlTest, NoButtonWithNothingSelectedZeroesTheSelectionCount) {
    g_map_pointer.pointer_state = POINTER_NOTHING_SELECTED;
    g_chimp_manager.selected_count = 3;
    pick_at(-100, -100);
    frame_at(150, 150);
    EXPECT_EQ(g_chimp_manager.selected_count, 0);
}

// The pointer's class of the frame chooses the cursor of the next: a judged
// move gives class 2 and the object cursor (kind 1); a frame that judges
// nothing (a network wait) leaves no class and the default cursor (0).
TEST_F(TroopControlTest, ThePointersClassChoosesTheCursor) {
    person(1, PERSON_SPEARMAN, 150, 150, true);
    selection_made();
    pick_at(-100, -100);
    frame_at(160, 162);
    EXPECT_EQ(g_cursor_set.hover_kind, 3);
    update_cursor_shape();
    EXPECT_EQ(g_cursor_set.shown_kind, 1);
    g_net_session.wait_state = 1;
    frame_at(160, 162);
    g_net_session.wait_state = 0;
    EXPECT_EQ(g_cursor_set.hover_kind, -1);
    update_cursor_shape();
    EXPECT_EQ(g_cursor_set.shown_kind, 0);
}

// The troop type of each selection category as printed, in category order:
// one selected person of the type shows that category's button (sprite 380
// + category) with a count of 1, and the category's two rows keep only that
// type (command 15, mode -2) or drop it (mode -1).
TEST_F(TroopControlTest, EachCategoryShowsAndTrimsItsPrintedType) {
    const int32_t printed[18] = {22, 24, 26, 23, 25, 27, 28, 30, 29, 5, 37, 39, 40, 59, 58, 60, 41, 61};
    for (int32_t category = 0; category < 18; ++category) {
        SCOPED_TRACE(category);
        clear_all_chimps();
        tribe_table_clear();
        create_group_at(1, 0, GROUP);
        g_chimp_manager.selected_count = 0;
        g_chimp_manager.sync_selection_count[1] = 0;
        person(1, printed[category], 100, 100, true);
        selection_made();
        EXPECT_EQ(unit_page_type_of_category(category), printed[category]);
        EXPECT_EQ(category_row(), (std::vector<std::pair<int32_t, int32_t>>{{380 + category, 1}}));
        g_net_session.reset_chore_ring();
        troop_row_action(0);
        EXPECT_EQ(queued(), (std::vector<Queued>{direct(CHORE_TRIM_SELECTION, {-2, printed[category]})}));
        g_net_session.reset_chore_ring();
        count_selection_categories();
        troop_row_action(20);
        EXPECT_EQ(queued(), (std::vector<Queued>{direct(CHORE_TRIM_SELECTION, {-1, printed[category]})}));
        g_net_session.reset_chore_ring();
    }
}

}  // namespace
}  // namespace vk
