// The unit-command page (the buttons each selection shows and the commands
// they queue) and the map pointer's troop rules (what hovering shows, what
// a click orders, how far an order reaches).
#include "ui/ingame/unit_page.h"

#include "../buildings/buildings_fixture.h"
#include "military/order_acks.h"
#include "missions/availability.h"
#include "missions/scenario.h"
#include "military/selection.h"
#include "military/sync_selection.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/chore_types.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/gfx/current_control.h"
#include "platform/input/mouse.h"
#include "platform/input/window_procedure.h"
#include "support/scripted_host.h"
#include "ui/ingame/build_menu.h"
#include "ui/hint_line.h"
#include "ui/ingame/map_pointer.h"
#include "ui/screens.h"
#include "ui/widgets.h"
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
    // The pick box over the screen point.
    void pick_at(int32_t sx, int32_t sy) {
        int32_t* b = g_cursor_set.fixed_box;
        b[0] = sx - 2, b[1] = sy - 2, b[2] = sx + 2, b[3] = sy + 2;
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
    EXPECT_EQ(shown_buttons(), (std::vector<int32_t>{216, 217, 370, 371, 372, 373, 374}));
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
        {372, TOOLTIP_MODE_TEXT, 207, 0},       {216, TOOLTIP_MODE_TEXT, 204, 0},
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
            EXPECT_EQ(g_map_pointer.cursor_class, 3) << "the attack pointer";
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
    const Case cases[] = {{PERSON_CATAPULT, 175, 100, true},   {PERSON_CATAPULT, 145, 160, true},
                          {PERSON_CATAPULT, 175, 101, false},  {PERSON_CATAPULT, 100, 176, false},
                          {PERSON_TREBUCHET, 185, 100, true},  {PERSON_TREBUCHET, 151, 168, true},
                          {PERSON_TREBUCHET, 185, 101, false}, {PERSON_TREBUCHET, 100, 186, false}};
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

TEST_F(TroopControlTest, MeleeTroopsReachOnlyWhatTheyCanWalkTo) {
    person(1, PERSON_SPEARMAN, 100, 100, true);
    selection_made();
    const int32_t foe = person(2, PERSON_ARCHER, 150, 100, false, 400, 300);
    pick_at(405, 310);
    frame_at(150, 100);
    EXPECT_EQ(g_map_pointer.hover_action, 10) << "same region: unlimited reach";
    // Cut off: the enemy's region is not joined to the spearmen's.
    const Chimp& f = g_chimp_manager.slots[foe];
    g_world_map.region_id[tile_at(f.tile_x, f.tile_y)] = 2;
    g_world_map.region_id[tile_at(150, 100)] = 2;
    frame_at(150, 100);
    EXPECT_NE(g_map_pointer.hover_action, 10);
    EXPECT_EQ(g_map_pointer.cursor_class, 5) << "the refused pointer";
}

TEST_F(TroopControlTest, MovesToATileQueueTheMoveOrderAndTwoQuickClicksMarkIt) {
    person(1, PERSON_SPEARMAN, 150, 150, true);
    selection_made();
    pick_at(-100, -100);
    click_at(160, 162);
    EXPECT_EQ(g_map_pointer.cursor_class, 3) << "a valid move";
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

TEST_F(TroopControlTest, LaddermenOrderedAgainstAForeignWall) {
    person(1, PERSON_LADDERMAN, 100, 100, true);
    selection_made();
    const int32_t t = tile_at(110, 100);
    g_world_map.tile_flags[t] |= TILE_WALL;
    g_world_map.owner[t] = 1;  // lord 2
    g_world_view.wall_under_mouse = t;
    pick_at(-100, -100);
    click_at(110, 100);
    EXPECT_EQ(queued(), (std::vector<Queued>{direct(CHORE_GROUP_ORDER, {GROUP, 24, 110, 100, 0})}));
    EXPECT_EQ(voice_.heard, std::vector<int32_t>{PERSON_LADDERMAN * 100 + 36});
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

}  // namespace
}  // namespace vk
