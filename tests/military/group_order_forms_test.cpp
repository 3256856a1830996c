// The group orders' targets in their kinds' forms (a tile index for the wall
// orders, a tile's x and y for the places, a person or a building with its
// serial), which the issuer, the command's check and the group read from one
// table; what every order does first; the shooters at a pitch ditch; the
// pursuit of a walking person; and the markers of the selected group.
#include "../buildings/buildings_fixture.h"

#include "buildings/building_types.h"
#include "buildings/structures.h"
#include "military/group_marks_draw.h"
#include "military/group_orders.h"
#include "military/order_targets.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/chore_types.h"
#include "net/net_session.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "people/ranged_targeting.h"
#include "people/tunneller.h"
#include "world/camera.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace vk {
namespace {

// What does not compile: a kind given another kind's form.
template <int32_t K, class T>
constexpr bool takes = requires(T t) {
    GroupOrder::at<K>(t);
};
static_assert(takes<GROUP_ORDER_ATTACK_WALL, TileIndex>);
static_assert(!takes<GROUP_ORDER_ATTACK_WALL, int32_t>, "a tile's x is no tile index");
static_assert(!takes<GROUP_ORDER_ATTACK_WALL, TilePlace>);
static_assert(!takes<GROUP_ORDER_LADDERS, int32_t>);
static_assert(takes<GROUP_ORDER_FIRE_AT_PLACE, TilePlace>);
static_assert(!takes<GROUP_ORDER_FIRE_AT_PLACE, TileIndex>, "a place is its x and y");
static_assert(!takes<GROUP_ORDER_ATTACK_PERSON, BuildingRef>);
static_assert(!takes<GROUP_ORDER_ATTACK_BUILDING, PersonRef>);
static_assert(!takes<GROUP_ORDER_CREW_ENGINE, TileIndex>);

class GroupOrderFormsTest : public test::SimulationTest {
protected:
    void SetUp() override {
        test::SimulationTest::SetUp();
        tribe_table_clear();
        NetSession& s = g_net_session;
        s.local_slot = 1;
        s.local_dpid = 1;
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) s.slot_dpid[k] = -1;
        s.slot_dpid[1] = 1;
        s.reset_chore_ring();
        s.handlers = chore_handler_table;
        g_game_facts.game_in_progress = 1;
    }
    void TearDown() override {
        g_net_session.reset_chore_ring();
        tribe_table_clear();
        test::SimulationTest::TearDown();
    }
    int32_t person(int32_t lord, int32_t type, int32_t x, int32_t y) {
        const int32_t p = g_chimp_manager.spawn_chimp(lord, lord, x * 8 + 4, y * 8 + 4, 8, type);
        Chimp& c = g_chimp_manager.slots[p];
        c.status = CHIMP_ACTIVE;
        c.military = 1;
        return p;
    }
    Chimp& chimp(int32_t p) { return g_chimp_manager.slots[p]; }
    int32_t group_of(int32_t owner, std::initializer_list<int32_t> members) {
        const int32_t g = create_group(owner, 0);
        for (const int32_t p : members) add_group_member(p, g);
        return g;
    }
    // A group order of lord 1's with the command's three values, at the
    // next tick.
    void deliver_order(int32_t group, int32_t kind, int32_t target, int32_t serial) {
        NetSession& s = g_net_session;
        const int32_t params[6] = {group, kind, target, serial, 0, 0};
        std::memcpy(s.ring.chore_params, params, sizeof params);
        ASSERT_EQ(s.queue_chore(CHORE_GROUP_ORDER), 1);
        ++tick_counter;
        s.run_due_chores();
    }
};

// The forms of the kinds, as the order table gives the kinds' targets.
TEST_F(GroupOrderFormsTest, EachKindHasTheFormOfItsTarget) {
    struct Case {
        int32_t kind;
        TargetForm form;
    };
    const Case cases[] = {
        {3, TargetForm::NONE},      {4, TargetForm::PERSON},  {5, TargetForm::PLACE},     {6, TargetForm::PLACE},
        {7, TargetForm::PLACE},     {8, TargetForm::NONE},    {9, TargetForm::BUILDING},  {15, TargetForm::BUILDING},
        {16, TargetForm::PERSON},   {17, TargetForm::PERSON}, {20, TargetForm::PLACE},    {21, TargetForm::BUILDING},
        {22, TargetForm::PLACE},    {23, TargetForm::TILE},   {24, TargetForm::TILE},     {26, TargetForm::NONE},
        {30, TargetForm::NONE},     {31, TargetForm::NONE},   {32, TargetForm::PERSON},   {33, TargetForm::PERSON},
        {34, TargetForm::DITCH},    {35, TargetForm::TILE},   {36, TargetForm::BUILDING}, {37, TargetForm::TILE},
        {38, TargetForm::BUILDING}, {1, TargetForm::UNKNOWN}, {25, TargetForm::UNKNOWN},  {99, TargetForm::UNKNOWN},
    };
    for (const Case& c : cases) EXPECT_EQ(group_order_form(c.kind), c.form) << "kind " << c.kind;
    // A reader of another form gives nothing.
    const GroupOrder wall = GroupOrder::at<GROUP_ORDER_ATTACK_WALL>(TileIndex(40123));
    EXPECT_EQ(wall.tile(), TileIndex(40123));
    EXPECT_EQ(wall.place(), (TilePlace{-1, -1}));
    EXPECT_EQ(wall.person(), PersonRef{});
    const GroupOrder place = GroupOrder::at<GROUP_ORDER_FIRE_AT_PLACE>(TilePlace{110, 100}, 15);
    EXPECT_EQ(place.place(), (TilePlace{110, 100}));
    EXPECT_EQ(place.flag(), 15);
    EXPECT_EQ(place.tile(), TileIndex());
    // A tile index reads back as its x and y.
    TilePlace at;
    ASSERT_TRUE(place_of(tile_index_of(TilePlace{110, 100}), at));
    EXPECT_EQ(at, (TilePlace{110, 100}));
    EXPECT_FALSE(place_of(TileIndex(0), at));
    EXPECT_FALSE(place_of(TileIndex(MAP_TILES), at));
}

// The command's check: order 8 goes through, a kind of no form is refused
// and counted; a wall order's target must be a tile of the map.
TEST_F(GroupOrderFormsTest, TheCommandTakesOrderEightAndRefusesKindsOfNoForm) {
    const int32_t engineer = person(1, PERSON_ENGINEER, 150, 150);
    chimp(engineer).carried = 1;
    const int32_t g = group_of(1, {engineer});
    const int32_t before = g_net_session.ring.dropped_chore_count;
    deliver_order(g, GROUP_ORDER_UNIT_PAGE, 0, 0);
    EXPECT_EQ(g_net_session.ring.dropped_chore_count, before);
    EXPECT_EQ(chimp(engineer).carried, 0) << "order 8 does what every order does first";
    deliver_order(g, 25, 0, 0);
    EXPECT_EQ(g_net_session.ring.dropped_chore_count, before + 1);
    deliver_order(g, GROUP_ORDER_ATTACK_WALL, MAP_TILES, 0);
    EXPECT_EQ(g_net_session.ring.dropped_chore_count, before + 2);
}

// Every kind begins alike, the tunnel order too: the engineers put their
// loads down, the pursued person and the small game are forgotten.
TEST_F(GroupOrderFormsTest, EveryOrderFirstPutsDownLoadsAndEndsThePursuit) {
    for (const int32_t kind : {GROUP_ORDER_UNIT_PAGE, GROUP_ORDER_DIG_TUNNEL, GROUP_ORDER_ARM_COW}) {
        SCOPED_TRACE(kind);
        tribe_table_clear();
        const int32_t engineer = person(1, PERSON_ENGINEER, 150, 150);
        const int32_t enemy = person(2, PERSON_SPEARMAN, 160, 150);
        chimp(engineer).carried = 1;
        const int32_t g = group_of(1, {engineer});
        Tribe& t = g_tribe_table.records[g];
        t.person_target = static_cast<int16_t>(enemy);
        t.person_target_serial = chimp(enemy).serial;
        t.small_game = 1;
        order_group_action(g, kind, 0, 0, 0);
        EXPECT_EQ(chimp(engineer).carried, 0);
        EXPECT_EQ(t.person_target, 0);
        EXPECT_EQ(t.small_game, 0);
    }
}

// At a pitch ditch the archers aim (order 9 and 36), the engines do not, and
// the melee troops stay; order 38 is for the melee troops alone.
TEST_F(GroupOrderFormsTest, ShootersAttackAPitchDitchTheEnginesAndMeleeTroopsDoNot) {
    const int32_t ditch = g_structure_table.create_structure(2, 170, 150, 8, BUILDING_PITCH_DITCH, 1, 0, 0);
    ASSERT_NE(ditch, 0);
    g_structure_table.slots[ditch].state = STRUCTURE_LIVE;
    for (const int32_t kind : {GROUP_ORDER_ATTACK_BUILDING, GROUP_ORDER_ATTACK_BUILDING_ANY_OWNER}) {
        SCOPED_TRACE(kind);
        tribe_table_clear();
        const int32_t archer = person(1, PERSON_ARCHER, 150, 150), xbow = person(1, PERSON_CROSSBOWMAN, 151, 150);
        const int32_t catapult = person(1, PERSON_CATAPULT, 152, 150), mace = person(1, PERSON_MACEMAN, 153, 150);
        chimp(catapult).crew = 2;
        const int32_t g = group_of(1, {archer, xbow, catapult, mace});
        ASSERT_EQ(order_group_action(g, kind, ditch, g_structure_table.slots[ditch].serial, 0), 1);
        for (const int32_t p : {archer, xbow}) {
            EXPECT_EQ(chimp(p).target_type, TARGET_BUILDING) << p;
            EXPECT_EQ(chimp(p).target_building, ditch) << p;
            EXPECT_EQ(chimp(p).saved_target_type, TARGET_BUILDING) << p;
        }
        EXPECT_NE(chimp(catapult).target_type, TARGET_BUILDING);
        EXPECT_NE(chimp(mace).target_type, TARGET_BUILDING);
        EXPECT_NE(chimp(mace).ai_status, AI_WALK_TO_ORDER);
    }
}

// The attackers follow a walking person to where he is going: the group
// keeps his destination, and a new destination has the attack re-issued.
TEST_F(GroupOrderFormsTest, ThePursuitFollowsTheTargetsDestination) {
    const int32_t sword = person(1, PERSON_SWORDSMAN, 150, 150);
    const int32_t enemy = person(2, PERSON_SPEARMAN, 160, 150);
    ASSERT_NE(g_chimp_manager.walk_to_tile(enemy, 170, 160, ROUTE_NEW_SEARCH), 0);
    const int32_t g = group_of(1, {sword});
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_ATTACK_PERSON, enemy, chimp(enemy).serial, 0), 1);
    Tribe& t = g_tribe_table.records[g];
    EXPECT_EQ(t.person_target_tile, tile_at(170, 160));
    // The same destination: only the delay runs down.
    const int16_t delay = t.person_target_delay;
    current_group = g;
    player_group_tick();
    EXPECT_EQ(t.person_target_delay, delay - 1);
    // He turns for another place: the attack follows him there.
    ASSERT_NE(g_chimp_manager.walk_to_tile(enemy, 140, 170, ROUTE_NEW_SEARCH), 0);
    player_group_tick();
    EXPECT_EQ(t.person_target_tile, tile_at(140, 170));
    EXPECT_EQ(t.person_target, enemy);
}

// Each living member of the local player gets his marker on his tile: a
// soldier the ring of the marker animation's step (frames 82..89), a siege
// engine its highlighted frame (106 less its highlight value).
TEST_F(GroupOrderFormsTest, TheSelectedGroupsMembersAreMarked) {
    const int32_t archer = person(1, PERSON_ARCHER, 150, 150), sword = person(1, PERSON_SWORDSMAN, 152, 150);
    const int32_t catapult = person(1, PERSON_CATAPULT, 154, 150), fallen = person(1, PERSON_ARCHER, 156, 150);
    // A fired engine keeps its order's aim value (15 from the unit page):
    // its frame stays among the engines' (98..106).
    const int32_t fired = person(1, PERSON_TREBUCHET, 158, 150);
    chimp(catapult).group_marker_kind = 3;
    chimp(fired).group_marker_kind = 15;
    chimp(fallen).dying = 1;
    const int32_t g = group_of(1, {archer, sword, catapult, fallen, fired});
    struct Case {
        int32_t step;     // the marker animation's frame, 1..16
        int32_t soldier;  // the soldiers' ring frame
    };
    for (const Case k : {Case{1, 82}, Case{8, 89}, Case{9, 82}, Case{16, 89}}) {
        SCOPED_TRACE(k.step);
        g_world_view.marker_frame = k.step;
        tile_overlays_clear();
        draw_selected_group(g);
        std::vector<std::pair<int32_t, int32_t>> marks;  // (tile, frame) of collection 107
        for (int32_t e = 1; e < g_world_view.overlay_next; ++e) {
            const TileOverlay& o = g_world_view.overlays[e];
            if (o.collection == 107) marks.emplace_back(o.tile, o.frame);
        }
        auto at = [](int32_t p) { return tile_at(g_chimp_manager.slots[p].tile_x, g_chimp_manager.slots[p].tile_y); };
        const std::vector<std::pair<int32_t, int32_t>> want = {
            {at(archer), k.soldier}, {at(sword), k.soldier}, {at(catapult), 106 - 3}, {at(fired), 98}};
        EXPECT_EQ(marks, want) << "the fallen archer has none";
    }
    tile_overlays_clear();
}

}  // namespace
}  // namespace vk
