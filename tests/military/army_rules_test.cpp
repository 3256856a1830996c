// Rules of the armies and herds, each on a small fixture: the campfire
// show's performer, the tunnel order's tunneller, the orders' ordered kind
// and aim value for shooters and engines, the siege towers and the
// networked setup's bar on wall assaults, wandering herds that stand up
// before they go, the pack's travel, the deer's return by game, the
// walking delays of a strung-out column and the move reply's open way.
#include "../buildings/buildings_fixture.h"

#include "buildings/building_types.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/group_move.h"
#include "military/group_orders.h"
#include "military/herds.h"
#include "military/order_acks.h"
#include "military/selection.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "military/troop_waves.h"
#include "missions/scenario.h"
#include "missions/scenario_runtime.h"
#include "net/game_facts.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/ai_states.h"
#include "people/chimp_walk.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "people/ranged_targeting.h"
#include "people/siege/siege_tower.h"
#include "people/tunneller.h"
#include "people/workers/peasant.h"
#include "platform/core/random_table.h"
#include "platform/host_interface.h"
#include "support/scripted_host.h"
#include "world/screen_order.h"
#include "world/sector_map.h"
#include "world/tile_flags.h"
#include "world/tile_searches.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace vk {
namespace {

class ArmyRulesTest : public test::SimulationTest {
protected:
    void SetUp() override {
        test::SimulationTest::SetUp();
        tribe_table_clear();
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) g_net_session.slot_dpid[k] = -1;
        g_net_session.slot_dpid[1] = 1;
        g_net_session.local_slot = 1;
    }
    void TearDown() override {
        g_net_session.networked = 0;
        g_net_session.setup_options = SetupOptions{};
        g_net_session.slot_dpid[1] = -1;
        tribe_table_clear();
        test::SimulationTest::TearDown();
    }
    // A person of the lord in play on the tile.
    int32_t person(int32_t lord, int32_t type, int32_t x, int32_t y) {
        const int32_t p = g_chimp_manager.spawn_chimp(lord, lord, x * 8, y * 8, 8, type);
        EXPECT_NE(p, 0) << type;
        Chimp& c = g_chimp_manager.slots[p];
        c.status = CHIMP_ACTIVE;
        c.military = lord != 0 ? 1 : 0;
        c.enemyD = 32000;
        return p;
    }
    Chimp& chimp(int32_t p) { return g_chimp_manager.slots[p]; }
    Tribe& rec(int32_t g) { return g_tribe_table.records[g]; }
    int32_t group_of(int32_t owner, std::initializer_list<int32_t> members) {
        const int32_t g = create_group(owner, 0);
        for (const int32_t p : members) add_group_member(p, g);
        return g;
    }
};

// --- The campfire show ---

// The k-th idle peasant of the campground's lord at its fire stands up to
// perform, k drawn from 1..1, 1..2, 1..4, 1..8 or 1..16 by the size of the
// gathering; the others sit.
TEST_F(ArmyRulesTest, TheCampfirePerformerIsDrawnFromARangeThatGrowsWithTheGathering) {
    const int32_t camp = build_live(BUILDING_CAMPGROUND, 1, 150, 150);
    ASSERT_NE(camp, 0);
    std::vector<int32_t> fire;
    for (int32_t i = 0; i < 17; ++i) {
        const int32_t p = person(1, PERSON_PEASANT, 130 + i, 160);
        chimp(p).ai_status = PEASANT_AT_FIRE;
        chimp(p).building = static_cast<int16_t>(camp);
        fire.push_back(p);
    }
    // Not at this fire: another lord's peasant, one on his way there, one
    // at another building.
    const int32_t foreign = person(2, PERSON_PEASANT, 130, 162);
    chimp(foreign).ai_status = PEASANT_AT_FIRE;
    chimp(foreign).building = static_cast<int16_t>(camp);
    const int32_t walking = person(1, PERSON_PEASANT, 131, 162);
    chimp(walking).ai_status = PEASANT_TO_SPOT;
    chimp(walking).building = static_cast<int16_t>(camp);
    const int32_t elsewhere = person(1, PERSON_PEASANT, 132, 162);
    chimp(elsewhere).ai_status = PEASANT_AT_FIRE;
    chimp(elsewhere).building = static_cast<int16_t>(camp + 1);

    struct Case {
        int32_t count, value, k;  // the gathering, the random value, the performer (1 the first)
    };
    const Case cases[] = {{0, 15, 1}, {1, 15, 1},  {2, 15, 2},   {3, 15, 2},   {4, 15, 4},  {7, 15, 4},
                          {8, 15, 8}, {15, 15, 8}, {16, 15, 16}, {40, 15, 16}, {16, 20, 5}, {16, 0, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.count) + " gathered, value " + std::to_string(k.value));
        for (const int32_t p : fire) {
            chimp(p).seated = 1;
            chimp(p).campfire_chosen = chimp(p).campfire_sitting = 0;
            chimp(p).anim_sub_state = 0;
        }
        g_random_table.value_a = static_cast<int16_t>(k.value);
        const int32_t cursor = g_random_table.cursor_a;
        arrange_campfire_peasants(camp, k.count, 1);
        EXPECT_EQ(g_random_table.cursor_a, (cursor + 1) % RANDOM_TABLE_SIZE) << "one value drawn";
        for (size_t i = 0; i < fire.size(); ++i) {
            const Chimp& c = chimp(fire[i]);
            const bool performer = static_cast<int32_t>(i) + 1 == k.k;
            EXPECT_EQ(c.campfire_chosen, performer ? 1 : 0) << i;
            EXPECT_EQ(c.campfire_sitting, performer ? 0 : 1) << i;
            EXPECT_EQ(c.anim_sub_state, performer ? CAMPFIRE_STAND_UP : 0) << i;
        }
    }
    for (const int32_t p : {foreign, walking, elsewhere}) {
        EXPECT_EQ(chimp(p).campfire_chosen, 0);
        EXPECT_EQ(chimp(p).campfire_sitting, 0);
    }
}

// A show's first turn (mode 1) takes every standing mark away; the dance's
// turns (mode 100) keep the dancers on their feet, and one more joins them.
TEST_F(ArmyRulesTest, TheDanceKeepsItsDancersStandingWhileAShowStartsAfresh) {
    const int32_t camp = build_live(BUILDING_CAMPGROUND, 1, 150, 150);
    std::vector<int32_t> fire;
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t p = person(1, PERSON_PEASANT, 130 + i, 160);
        chimp(p).ai_status = PEASANT_AT_FIRE;
        chimp(p).building = static_cast<int16_t>(camp);
        fire.push_back(p);
    }
    for (const int32_t mode : {100, 1}) {
        SCOPED_TRACE(mode);
        for (const int32_t p : fire) chimp(p).campfire_chosen = chimp(p).campfire_sitting = chimp(p).seated = 0;
        chimp(fire[0]).campfire_chosen = 1;  // dancing already
        g_random_table.value_a = 2;          // 4 gathered: the third
        arrange_campfire_peasants(camp, 4, mode);
        EXPECT_EQ(chimp(fire[0]).campfire_chosen, mode == 100 ? 1 : 0);
        EXPECT_EQ(chimp(fire[0]).campfire_sitting, mode == 100 ? 0 : 1);
        EXPECT_EQ(chimp(fire[2]).campfire_chosen, 1);
        EXPECT_EQ(chimp(fire[1]).campfire_sitting, 1);
        EXPECT_EQ(chimp(fire[1]).anim_sub_state, CAMPFIRE_SIT_DOWN) << "a standing peasant sits down";
        EXPECT_EQ(chimp(fire[3]).campfire_sitting, 1);
    }
}

// --- The tunnel order ---

TEST_F(ArmyRulesTest, ATunnelSiteTakesTheFirstTunnellerOfTheOrderedGroupWhoCanReachIt) {
    const int32_t idle = person(1, PERSON_TUNNELER, 140, 140);  // the lord's, in no order
    const int32_t cut_off = person(1, PERSON_TUNNELER, 142, 140);
    const int32_t near = person(1, PERSON_TUNNELER, 144, 140);
    const int32_t other = person(1, PERSON_TUNNELER, 146, 140);
    // The first of the group stands where no way leads to the site.
    g_world_map.region_id[chimp(cut_off).tile] = 77;
    const int32_t g = group_of(1, {cut_off, near, other});
    ChimpManager& m = g_chimp_manager;
    for (const int32_t p : {cut_off, near, other}) {
        chimp(p).selected = 1;
        chimp(p).sync_selection_player = 1;
    }
    m.selected_count = 3;
    m.sync_selection_count[1] = 3;
    // The site placed with the group selected: its creation orders the
    // group to it.
    g_structure_table.placement_extra = g;
    const int32_t site = build(BUILDING_TUNNEL_CONSTRUCTION, 1, 160, 150, 2);
    ASSERT_NE(site, 0);
    const Chimp& t = chimp(near);
    EXPECT_EQ(t.ai_status, TUNNELLER_TO_SITE);
    EXPECT_EQ(t.target_type, TUNNELLER_ORDER_DIG);
    EXPECT_EQ(t.building, site);
    EXPECT_EQ(t.selected, 0) << "out of the local selection";
    EXPECT_EQ(t.sync_selection_player, 0) << "out of the synchronised one";
    EXPECT_EQ(t.tribe, 0) << "and out of the group";
    EXPECT_EQ(m.selected_count, 2);
    EXPECT_EQ(m.sync_selection_count[1], 2);
    for (const int32_t p : {idle, cut_off, other}) EXPECT_NE(chimp(p).ai_status, TUNNELLER_TO_SITE) << p;
    EXPECT_NE(at(site).state, STRUCTURE_REMOVING);

    // A site that none of the group can reach goes again, quietly, though
    // a tunneller of the lord outside the group could have gone.
    g_structure_table.placement_extra = group_of(1, {cut_off});
    const int32_t far_site = build(BUILDING_TUNNEL_CONSTRUCTION, 1, 170, 150, 2);
    g_structure_table.placement_extra = 0;
    ASSERT_NE(far_site, 0);
    EXPECT_EQ(at(far_site).state, STRUCTURE_REMOVING);
    EXPECT_EQ(at(far_site).destruction_wanted, 0) << "without the removal effect";
    EXPECT_NE(chimp(idle).ai_status, TUNNELLER_TO_SITE);
    EXPECT_EQ(g_structure_table.quiet_removal, 0) << "the next removal shows its effect again";
}

// --- Shooters and engines ---

TEST_F(ArmyRulesTest, FireOrdersKeepTheOrderedKindAndAimValueAndWaitForAFullCrew) {
    const int32_t archer = person(1, PERSON_ARCHER, 150, 150), bow = person(1, PERSON_CROSSBOWMAN, 151, 150);
    const int32_t thirty_eight = person(1, PERSON_UNUSED_38, 152, 150);
    const int32_t mangonel = person(1, PERSON_MANGONEL, 153, 150), ballista = person(1, PERSON_BALLISTA, 154, 150);
    const int32_t catapult = person(1, PERSON_CATAPULT, 150, 152), trebuchet = person(1, PERSON_TREBUCHET, 152, 152);
    const int32_t idle_catapult = person(1, PERSON_CATAPULT, 154, 152), sword = person(1, PERSON_SWORDSMAN, 150, 154);
    chimp(mangonel).crew = chimp(ballista).crew = 2;
    chimp(catapult).crew = 2;   // complete
    chimp(trebuchet).crew = 3;  // complete
    chimp(idle_catapult).crew = 1;
    const int32_t g =
        group_of(1, {archer, bow, thirty_eight, mangonel, ballista, catapult, trebuchet, idle_catapult, sword});
    const std::vector<int32_t> aimers = {archer, bow, thirty_eight, mangonel, ballista};
    const std::vector<int32_t> throwers = {catapult, trebuchet};

    // Fire at a place with aim value 15.
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_FIRE_AT_PLACE, 170, 160, 15), 1);
    for (const int32_t p : aimers) {
        SCOPED_TRACE(chimp(p).type);
        EXPECT_EQ(chimp(p).target_type, 5);
        EXPECT_EQ(chimp(p).saved_target_type, 5);
        EXPECT_EQ(chimp(p).group_marker_kind, 15);
        EXPECT_EQ(chimp(p).target_tile, tile_at(170, 160));
    }
    for (const int32_t p : throwers) {
        SCOPED_TRACE(chimp(p).type);
        EXPECT_EQ(chimp(p).saved_target_type, 5) << "taken up by the engine itself";
        EXPECT_EQ(chimp(p).target_type, 0);
        EXPECT_EQ(chimp(p).target_x, 170);
        EXPECT_EQ(chimp(p).target_y, 160);
        EXPECT_EQ(chimp(p).group_marker_kind, 15);
        EXPECT_EQ(chimp(p).fire_patience, 10);
    }
    EXPECT_EQ(chimp(idle_catapult).saved_target_type, 0) << "a crew member short";
    EXPECT_EQ(chimp(idle_catapult).target_x, 0);
    EXPECT_EQ(chimp(sword).saved_target_type, 0);

    // A cow: stones while the lord has none.
    g_lords_state.lords[1].cows = 0;
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_THROW_COW, 171, 161, 15), 1);
    EXPECT_EQ(chimp(catapult).saved_target_type, 5);
    EXPECT_EQ(chimp(archer).target_type, 22);
    EXPECT_EQ(chimp(archer).saved_target_type, 22);
    g_lords_state.lords[1].cows = 1;
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_THROW_COW, 171, 161, 15), 1);
    EXPECT_EQ(chimp(catapult).saved_target_type, 22);
    EXPECT_EQ(chimp(catapult).target_type, 22);
    EXPECT_EQ(chimp(catapult).aim_x, 171 * 8);
    EXPECT_EQ(chimp(idle_catapult).saved_target_type, 0);

    // An attack on a person: the throwers shell his tile with aim value 11.
    const int32_t enemy = person(2, PERSON_SPEARMAN, 175, 150);
    for (const int32_t p : {catapult, idle_catapult}) chimp(p).saved_target_type = 0, chimp(p).fire_patience = 0;
    chimp(mangonel).fire_patience = chimp(archer).fire_patience = 0;
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_ATTACK_PERSON, enemy, chimp(enemy).serial, 0), 1);
    for (const int32_t p : {catapult, idle_catapult}) {
        EXPECT_EQ(chimp(p).saved_target_type, 5);
        EXPECT_EQ(chimp(p).target_type, 5);
        EXPECT_EQ(chimp(p).group_marker_kind, 11);
        EXPECT_EQ(chimp(p).fire_patience, 10);
        EXPECT_EQ(chimp(p).target_x, 175);
    }
    EXPECT_EQ(chimp(mangonel).target_type, 4);
    EXPECT_EQ(chimp(mangonel).fire_patience, 10);
    EXPECT_EQ(chimp(archer).target_type, 4);
    EXPECT_EQ(chimp(archer).fire_patience, 0) << "no fire count for the shooters";
    EXPECT_EQ(chimp(thirty_eight).target_type, 22) << "type 38 is no shooter of this order";

    // The shooters' counter-attack: archers, crossbowmen and type 38 only.
    for (const int32_t p : {archer, bow, thirty_eight, mangonel, ballista, catapult, sword}) chimp(p).target_type = 0;
    chimp(sword).ai_status = AI_DECIDE;
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_SHOOTERS_COUNTER_ATTACK, enemy, chimp(enemy).serial, 0), 1);
    for (const int32_t p : {archer, bow, thirty_eight}) EXPECT_EQ(chimp(p).target_type, 4) << chimp(p).type;
    for (const int32_t p : {mangonel, ballista, catapult, sword}) EXPECT_EQ(chimp(p).target_type, 0) << chimp(p).type;
    EXPECT_NE(chimp(sword).ai_status, AI_WALK_TO_ORDER);
}

// A stop (kind 3), and a stop that also forgets the patrol (31), give every
// member the ordered kind 3 and the target type 3 and unload its cow: an
// engine told to fire at a place does not take that order up again.
TEST_F(ArmyRulesTest, AStopSetsEveryMembersOrderedKind) {
    for (const int32_t stop : {GROUP_ORDER_STOP, GROUP_ORDER_STOP_AND_FORGET}) {
        SCOPED_TRACE(stop);
        tribe_table_clear();
        g_chimp_manager.reset_manager();
        const int32_t archer = person(1, PERSON_ARCHER, 150, 150), catapult = person(1, PERSON_CATAPULT, 152, 150);
        const int32_t sword = person(1, PERSON_SWORDSMAN, 154, 150);
        chimp(catapult).crew = 2;
        const int32_t g = group_of(1, {archer, catapult, sword});
        ASSERT_EQ(order_group_action(g, GROUP_ORDER_FIRE_AT_PLACE, 170, 160, 15), 1);
        ASSERT_EQ(chimp(catapult).saved_target_type, 5);
        chimp(catapult).cow_loaded = 1;
        ASSERT_EQ(order_group_action(g, stop, 0, 0, 0), 1);
        for (const int32_t p : {archer, catapult, sword}) {
            SCOPED_TRACE(chimp(p).type);
            EXPECT_EQ(chimp(p).saved_target_type, 3) << "the ordered kind";
            EXPECT_EQ(chimp(p).target_type, 3);
            EXPECT_EQ(chimp(p).cow_loaded, 0);
        }
    }
}

// --- Walls ---

class WallOrderTest : public ArmyRulesTest {
protected:
    void SetUp() override {
        ArmyRulesTest::SetUp();
        // Lord 2's wall along x 160, rows 140..160.
        for (int32_t y = 140; y <= 160; ++y) {
            g_world_map.tile_flags[tile_at(160, y)] |= TILE_WALL;
            g_world_map.owner[tile_at(160, y)] = 1;
        }
    }
};

TEST_F(WallOrderTest, TheFirstTowerThatCanReachTheWallDocksAndTheOrderEnds) {
    const int32_t stranded = person(1, PERSON_SIEGE_TOWER, 150, 146);
    const int32_t tower = person(1, PERSON_SIEGE_TOWER, 150, 154);
    chimp(stranded).crew = chimp(tower).crew = 4;
    g_world_map.region_id[chimp(stranded).tile] = 77;  // nothing of its region lies by the wall
    const int32_t mace = person(1, PERSON_MACEMAN, 150, 150);
    const int32_t g = group_of(1, {mace, stranded, tower});
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_ATTACK_WALL, tile_at(160, 150), 0, 0), 1);
    EXPECT_EQ(chimp(tower).target_type, TOWER_ORDER_DOCK);
    EXPECT_EQ(chimp(tower).ai_status, AI_WALK_TO_ORDER);
    EXPECT_EQ(std::abs(chimp(tower).order_x - 160), 1) << "beside the wall";
    EXPECT_NE(chimp(stranded).target_type, TOWER_ORDER_DOCK);
    EXPECT_NE(chimp(stranded).ai_status, AI_WALK_TO_ORDER);
    EXPECT_NE(chimp(mace).target_type, TARGET_WALL_TILE) << "the order ends with the tower";
}

// In a networked game whose setup bars wall assaults the troops stay; the
// engines still fire.
TEST_F(WallOrderTest, TheNetworkedSetupsBarOnWallAssaultsKeepsTheTroopsFromTheWall) {
    struct Case {
        int32_t networked, barred;
        bool troops_go;
    };
    for (const Case k : {Case{0, 0, true}, Case{1, 0, true}, Case{1, 1, false}, Case{0, 1, true}}) {
        SCOPED_TRACE(std::to_string(k.networked) + " barred " + std::to_string(k.barred));
        tribe_table_clear();
        g_chimp_manager.reset_manager();
        g_net_session.networked = k.networked;
        g_net_session.setup_options.value_44 = k.barred;
        EXPECT_EQ(wall_assaults_barred(), k.networked != 0 && k.barred != 0 ? 1 : 0);
        const int32_t mace = person(1, PERSON_MACEMAN, 150, 150), ram = person(1, PERSON_BATTERING_RAM, 150, 152);
        const int32_t catapult = person(1, PERSON_CATAPULT, 148, 150);
        chimp(ram).crew = 4;
        chimp(catapult).crew = 2;
        for (const int32_t kind :
             {GROUP_ORDER_ATTACK_WALL, GROUP_ORDER_ATTACK_WALL_ANY_OWNER, GROUP_ORDER_ATTACK_WALL_NO_ENGINES}) {
            chimp(mace).target_type = chimp(ram).target_type = chimp(catapult).target_type = 0;
            const int32_t g = group_of(1, {mace, ram, catapult});
            ASSERT_EQ(order_group_action(g, kind, tile_at(160, 150), 0, 0), 1);
            EXPECT_EQ(chimp(mace).target_type == TARGET_WALL_TILE, k.troops_go) << kind;
            EXPECT_EQ(chimp(ram).target_type == TARGET_WALL_TILE, k.troops_go) << kind;
            EXPECT_EQ(chimp(catapult).target_type == TARGET_WALL_TILE, kind != GROUP_ORDER_ATTACK_WALL_NO_ENGINES);
        }
    }
}

// --- Herds ---

class HerdRulesTest : public ArmyRulesTest {
protected:
    void SetUp() override {
        ArmyRulesTest::SetUp();
        for (int32_t row = 0; row < 40; ++row) recount_sector_row(row);
        derive_sector_marks();
        derive_sector_marks_second();
    }
    // A herd of the kind whose members all sit, running (started).
    int32_t herd(int32_t kind, int32_t x, int32_t y) {
        const int32_t g = spawn_animal_group(kind, x, y, 8);
        EXPECT_NE(g, 0);
        for (int32_t n = 0; n < rec(g).member_count; ++n) {
            Chimp& c = chimp(group_member(g, n));
            c.status = CHIMP_ACTIVE;
            c.seated = 1;
            c.anim_sub_state = 0;
        }
        rec(g).started = 2;
        return g;
    }
};

// The point where a walk along the person's path ends.
void path_end(const Chimp& c, int32_t& x, int32_t& y) {
    x = c.tile_x, y = c.tile_y;
    for (int32_t i = 0; i < c.path_length; ++i) {
        const int32_t d = chimp_path_step(c, i);
        x += DIRECTION_STEPS[d].dx;
        y += DIRECTION_STEPS[d].dy;
    }
}

TEST_F(HerdRulesTest, StandingMembersWanderAndAHeldHerdComesBack) {
    for (const int32_t held : {0, 1}) {
        SCOPED_TRACE(held);
        tribe_table_clear();
        g_chimp_manager.reset_manager();
        const int32_t a = person(0, PERSON_WOLF, 200, 200), walker = person(0, PERSON_WOLF, 202, 200);
        const int32_t fighter = person(0, PERSON_WOLF, 204, 200), b = person(0, PERSON_WOLF, 206, 200);
        const int32_t g = group_of(0, {a, walker, fighter, b});
        rec(g).herd_held = static_cast<int16_t>(held);
        chimp(walker).walk_state = WALK_PATH;
        chimp(fighter).ai_status = AI_FIGHTING;
        wander_group(g);
        for (const int32_t p : {a, b}) {
            const Chimp& c = chimp(p);
            EXPECT_EQ(c.ai_status, AI_WANDER);
            ASSERT_GT(c.path_length, 0);
            int32_t x = 0, y = 0;
            path_end(c, x, y);
            if (held != 0) {
                EXPECT_TRUE(x == c.tile_x && y == c.tile_y) << "back where it began";
            }
        }
        EXPECT_NE(chimp(walker).ai_status, AI_WANDER);
        EXPECT_EQ(chimp(fighter).ai_status, AI_FIGHTING);
    }
}

// A resting pack at count 0, and a resting warren, find a route, stand up
// and wander.
TEST_F(HerdRulesTest, RestingWolvesAndRabbitsStandUpAndWanderWithARoute) {
    for (const int32_t kind : {ANIMAL_GROUP_WOLVES, ANIMAL_GROUP_RABBITS}) {
        SCOPED_TRACE(kind);
        tribe_table_clear();
        g_chimp_manager.reset_manager();
        const int32_t g = herd(kind, 200, 200);
        rec(g).task = 0;
        rec(g).task_ticks = 0;
        if (kind == ANIMAL_GROUP_WOLVES) wolf_pack_tick(g);
        else rabbit_herd_tick(g);
        ASSERT_GT(rec(g).waypoint_count, 0) << "a route was found";
        int32_t wandering = 0;
        for (int32_t n = 0; n < rec(g).member_count; ++n) {
            const Chimp& c = chimp(group_member(g, n));
            EXPECT_EQ(c.anim_sub_state, CAMPFIRE_STAND_UP) << "stood up";
            wandering += c.ai_status == AI_WANDER ? 1 : 0;
        }
        EXPECT_EQ(wandering, rec(g).member_count);
    }
}

// A pack marked to search, and a deer herd walking its route, stand up
// before they move.
TEST_F(HerdRulesTest, HerdsStandUpBeforeTheyWalkTheirRoute) {
    const int32_t wolves = herd(ANIMAL_GROUP_WOLVES, 200, 200);
    rec(wolves).started = 1;
    wolf_pack_tick(wolves);
    ASSERT_GT(rec(wolves).waypoint_count, 0);
    for (int32_t n = 0; n < rec(wolves).member_count; ++n) {
        const Chimp& c = chimp(group_member(wolves, n));
        EXPECT_EQ(c.anim_sub_state, CAMPFIRE_STAND_UP);
        EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER);
    }
    const int32_t deer = herd(ANIMAL_GROUP_DEER, 120, 120);
    const int16_t route[2][2] = {{130, 120}, {140, 120}};
    group_set_waypoints(deer, route, 2);
    rec(deer).task = 0;
    rec(deer).herd_wait = 200;
    rec(deer).task_ticks = 199;
    deer_herd_tick(deer);
    for (int32_t n = 0; n < rec(deer).member_count; ++n) {
        const Chimp& c = chimp(group_member(deer, n));
        EXPECT_EQ(c.anim_sub_state, CAMPFIRE_STAND_UP);
        EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER);
    }
    EXPECT_EQ(rec(deer).waypoint_index, 1);
}

// All members stand when none walks a path, whatever its step within a
// tile.
TEST_F(HerdRulesTest, APackStartsTravellingOnceNoMemberWalksAPath) {
    struct Case {
        int32_t walk_state, sub_step;
        bool travels;
    };
    for (const Case k : {Case{WALK_STANDING, 3, true}, Case{WALK_PATH, 8, false}, Case{WALK_STANDING, 8, true}}) {
        SCOPED_TRACE(k.walk_state * 10 + k.sub_step);
        tribe_table_clear();
        g_chimp_manager.reset_manager();
        const int32_t g = herd(ANIMAL_GROUP_WOLVES, 200, 200);
        rec(g).task = 0;
        rec(g).task_ticks = 5;
        Chimp& c = chimp(group_member(g, 0));
        c.walk_state = static_cast<int16_t>(k.walk_state);
        c.sub_step = static_cast<int16_t>(k.sub_step);
        wolf_pack_tick(g);
        EXPECT_EQ(rec(g).task, k.travels ? 1 : 0);
        EXPECT_EQ(rec(g).task_ticks, k.travels ? 0 : 6);
    }
}

// A travelling pack rests again after 300 ticks.
TEST_F(HerdRulesTest, APackTravelsThreeHundredTicks) {
    const int32_t g = herd(ANIMAL_GROUP_WOLVES, 200, 200);
    rec(g).task = 1;
    rec(g).task_ticks = 0;
    for (int32_t i = 0; i < 299; ++i) wolf_pack_tick(g);
    EXPECT_EQ(rec(g).task, 1);
    wolf_pack_tick(g);
    EXPECT_EQ(rec(g).task, 0);
    EXPECT_EQ(rec(g).task_ticks, 0);
}

// A calm deer herd travels 800 ticks, then rests (a herd without a doe, so
// that no birth sends it on its way).
TEST_F(HerdRulesTest, ADeerHerdTravelsEightHundredTicks) {
    const int32_t g = herd(ANIMAL_GROUP_DEER, 200, 200);
    for (int32_t n = 0; n < rec(g).member_count; ++n) chimp(group_member(g, n)).variant = 0;
    rec(g).task = 1;
    rec(g).task_ticks = 0;
    for (int32_t i = 1; i < 800; ++i) {
        deer_herd_tick(g);
        ASSERT_EQ(rec(g).task, 1) << "tick " << i;
    }
    deer_herd_tick(g);
    EXPECT_EQ(rec(g).task, 0);
    EXPECT_EQ(rec(g).task_ticks, 0);
}

// A deer herd with a doe tries for a fawn every 100 ticks of its counter.
TEST_F(HerdRulesTest, ADeerHerdTriesForAFawnEveryHundredTicks) {
    const int32_t g = herd(ANIMAL_GROUP_DEER, 200, 200);
    const int32_t members = rec(g).member_count;
    chimp(group_member(g, 1)).variant = 1;  // a doe
    rec(g).task = 1;
    rec(g).task_ticks = 0;
    rec(g).regrow_counter = 0;
    for (int32_t i = 1; i < 100; ++i) {
        g_random_table.value_a = 127;  // a birth whenever one is tried
        deer_herd_tick(g);
        ASSERT_EQ(rec(g).member_count, members) << "tick " << i;
    }
    g_random_table.value_a = 127;
    deer_herd_tick(g);
    EXPECT_EQ(rec(g).member_count, members + 1);
}

// An alarmed warren stays alarmed 3,000 ticks.
TEST_F(HerdRulesTest, ARabbitAlarmEndsAfterThreeThousandTicks) {
    const int32_t g = herd(ANIMAL_GROUP_RABBITS, 200, 200);
    rec(g).herd_state = 2999;
    rabbit_herd_tick(g);
    EXPECT_EQ(rec(g).herd_state, 3000);
    rabbit_herd_tick(g);
    EXPECT_EQ(rec(g).herd_state, 0);
}

// A resting pack that is not all standing moves to its route's last point at
// count 149 of its rest, unless it is held.
TEST_F(HerdRulesTest, ARestingPackSetsOffAtCountOneHundredFortyNine) {
    for (const int16_t held : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(held);
        tribe_table_clear();
        g_chimp_manager.reset_manager();
        const int32_t g = herd(ANIMAL_GROUP_WOLVES, 200, 200);
        const int16_t route[2][2] = {{210, 200}, {230, 200}};
        group_set_waypoints(g, route, 2);
        rec(g).herd_held = held;
        rec(g).task = 0;
        rec(g).task_ticks = 148;
        chimp(group_member(g, 0)).walk_state = WALK_PATH;  // one is still on his way
        auto sent = [&] {
            for (int32_t n = 0; n < rec(g).member_count; ++n)
                if (chimp(group_member(g, n)).order_x >= 225) return true;
            return false;
        };
        wolf_pack_tick(g);
        EXPECT_EQ(rec(g).task_ticks, 149);
        EXPECT_FALSE(sent()) << "count 148";
        wolf_pack_tick(g);
        EXPECT_EQ(sent(), held == 0) << "count 149";
        EXPECT_EQ(rec(g).task, 0);
    }
}

// A cub born to a standing pack marks it to look for a route: the pack
// searches on its next tick, not in the tick of the birth.
TEST_F(HerdRulesTest, APackMarkedByABirthSearchesOnItsNextTick) {
    const int32_t g = herd(ANIMAL_GROUP_WOLVES, 200, 200);
    const int32_t members = rec(g).member_count;
    rec(g).herd_max = 10;  // room for a cub
    rec(g).regrow_counter = 499;
    rec(g).task = 1;  // travelling: nothing else sends it anywhere
    rec(g).task_ticks = 5;
    ASSERT_EQ(rec(g).waypoint_count, 0);
    g_random_table.value_a = 127;  // the birth's chance is taken
    wolf_pack_tick(g);
    EXPECT_EQ(rec(g).member_count, members + 1);
    EXPECT_EQ(rec(g).started, 1) << "marked to search";
    EXPECT_EQ(rec(g).waypoint_count, 0) << "no search in the tick of the birth";
    wolf_pack_tick(g);
    EXPECT_EQ(rec(g).started, 2);
    EXPECT_GT(rec(g).waypoint_count, 0) << "the search on the next tick";
}

// Mission 38, of the economic campaign, keeps its bears as they are: no
// bear is born there, while the chance brings one in the missions beside it
// and in the military campaign's mission of the same number.
TEST_F(HerdRulesTest, NoBearIsBornInMissionThirtyEight) {
    struct Case {
        int32_t mode, mission, born;
    };
    const Case cases[] = {
        {GAME_MODE_ECONOMIC, 38, 0},
        {GAME_MODE_ECONOMIC, 37, 1},
        {GAME_MODE_MILITARY, 21, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mission);
        tribe_table_clear();
        g_chimp_manager.reset_manager();
        g_game_facts.game_mode = k.mode;
        g_game_facts.mission = k.mission;
        const int32_t bear = herd(ANIMAL_GROUP_BEAR, 200, 200);
        rec(bear).spawn_counter = 999;
        g_random_table.value_a = 127;
        EXPECT_EQ(bear_spawn_check(bear, 1000, MAX_BEARS, PERSON_BEAR), k.born);
    }
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 0;
}

// The group table's construction: no group counted, high-water mark 1, no
// move order counted and this machine's clock noted; the records stay as
// they are, and the clock is no part of the synchronised state.
TEST_F(ArmyRulesTest, TheGroupTablesConstructionNotesTheClockAndLeavesTheRecords) {
    test::ScriptedHost host;
    host.clock_ms = 123456;
    set_host(&host);
    TribeTable& tt = g_tribe_table;
    tt.active_count = 7;
    tt.high_water = 40;
    tt.move_orders = 9;
    tt.records[5].serial = 55;
    tt.records[5].state = TRIBE_ACTIVE;
    tribe_table_construct();
    EXPECT_EQ(tt.active_count, 0);
    EXPECT_EQ(tt.high_water, 1);
    EXPECT_EQ(tt.move_orders, 0);
    EXPECT_EQ(tt.construct_time, 123456u);
    EXPECT_EQ(tt.records[5].serial, 55);
    EXPECT_EQ(tt.records[5].state, TRIBE_ACTIVE);
    const uint32_t sum = sync_state_checksum();
    tt.construct_time = 999;
    EXPECT_EQ(sync_state_checksum(), sum);
    set_host(nullptr);
    tribe_table_clear();
}

// Deer come back in the campaigns and in the custom scenarios, never in a
// free build, the editors or a networked game.
TEST_F(HerdRulesTest, DeerReturnInScenariosButNotInAFreeBuild) {
    struct Case {
        int32_t mode, type, networked;
        bool returns;
    };
    const Case cases[] = {
        {GAME_MODE_CUSTOM, 0, 0, true},       {GAME_MODE_CUSTOM, 1, 0, true},
        {GAME_MODE_CUSTOM, 2, 0, true},       {GAME_MODE_CUSTOM, 3, 0, false},
        {GAME_MODE_MILITARY, 3, 0, true},     {GAME_MODE_ECONOMIC, 0, 0, true},
        {GAME_MODE_MAP_EDITOR, 0, 0, false},  {GAME_MODE_SCENARIO_EDITOR, 0, 0, false},
        {GAME_MODE_MULTIPLAYER, 0, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.mode) + " type " + std::to_string(k.type));
        tribe_table_clear();
        g_chimp_manager.reset_manager();
        g_herd_points = HerdPoints{};
        g_game_facts.game_mode = k.mode;
        g_game_facts.scenario_type = k.type;
        g_net_session.networked = k.networked;
        g_troop_waves.start_deer = 10;
        g_lords_state.game.animal_counts[0] = 0;
        remember_deer_point(210, 210);
        respawn_deer_herd();
        EXPECT_EQ(rec(1).group_type == TRIBE_KIND_DEER, k.returns);
    }
    g_net_session.networked = 0;
}

// --- The walking delays of a column ---

TEST_F(ArmyRulesTest, TheColumnsWalkingDelaysRiseToTwentyTwo) {
    const int32_t first[] = {0, 2, 4, 6, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 19, 20, 21, 22, 22};
    for (int32_t place = 0; place < 21; ++place) EXPECT_EQ(GROUP_MOVE_SPACING[place], first[place]) << place;
    EXPECT_EQ(GROUP_MOVE_SPACING[199], 22);
    EXPECT_EQ(GROUP_MOVE_SPACING.size(), 200u);
}

// Mission 20's script: twenty knights ride in from the first edge point
// toward the lord's campground, rider i held back by entry 2i of the
// delays.
TEST_F(ArmyRulesTest, MissionTwentysKnightsRideInStrungOut) {
    test::ScriptedHost host;
    set_host(&host);
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 20;
    KeyBuilding& camp = lord1.key_buildings[KEY_BUILDING_CAMPGROUND];
    camp.x = 180, camp.y = 150;
    g_spaced_points = SpacedPointTables{};
    set_edge_point(0, 0, EdgePoint{120, 150, 0, 0});
    g_spaced_points.edge_point_count = 1;
    scenario_clear();
    lords.set_cycle_counters(4, 1200);
    lords.phase = 0;
    ScenarioEvent e{};
    e.kind = EVENT_TRIGGER;
    e.month = 4;
    e.year = 1200;
    e.trigger.action = TRIGGER_ACTION_MISSION_SCRIPT;
    e.trigger.all_conditions = 1;
    ASSERT_TRUE(scenario_add_event(e));
    // The first event pass of the month.
    lords.phase = 1;
    lords.update_cycle_flags(0, 1);
    scenario_tick();
    ASSERT_EQ(g_scenario.events[0].fired, 1);
    int32_t g = 0;
    for (int32_t k = 1; k < TRIBE_SLOTS; ++k)
        if (g_tribe_table.active(k) != nullptr && rec(k).group_type == TRIBE_KIND_KNIGHTS) g = k;
    ASSERT_NE(g, 0);
    ASSERT_EQ(rec(g).member_count, 20);
    const int32_t delays[20] = {0, 4, 8, 11, 13, 15, 17, 19, 19, 21, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22};
    for (int32_t i = 0; i < 20; ++i) {
        const Chimp& c = chimp(group_member(g, i));
        EXPECT_EQ(c.sloth, delays[i]) << "rider " << i;
        EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER) << "rider " << i;
    }
    scenario_clear();
    g_spaced_points = SpacedPointTables{};
    set_host(nullptr);
}

// --- The move reply ---

class RecordingVoice : public AckVoice {
public:
    void unit_line(int32_t type, int32_t line) override { heard.push_back(type * 100 + line); }
    void engineer_line(int32_t line) override { heard.push_back(-line); }
    void advisor_line(int32_t) override {}
    void effect_at(int32_t, int32_t, int32_t effect) override { heard.push_back(10000 + effect); }
    bool speech_playing() override { return speaking; }
    std::vector<int32_t> heard;
    bool speaking = false;
};

// Knights may not walk on walls: a place beyond a closed wall in the same
// region is out of reach for them, not for spearmen; a speech still
// playing keeps the march line back.
TEST_F(ArmyRulesTest, TheMoveReplyWantsAnOpenWayForTroopsBarredFromWalls) {
    RecordingVoice voice;
    set_ack_voice(&voice);
    // A closed wall ring around (150, 150), radius 5: one region still.
    for (int32_t d = -5; d <= 5; ++d)
        for (const auto& [x, y] : {std::pair{150 + d, 145}, {150 + d, 155}, {145, 150 + d}, {155, 150 + d}})
            g_world_map.tile_flags[tile_at(x, y)] |= TILE_WALL;
    struct Case {
        int32_t type, tx, ty;
        bool speaking;
        std::vector<int32_t> heard;
    };
    const Case cases[] = {
        {PERSON_KNIGHT, 150, 150, false, {2809}},                // inside the ring: no open way
        {PERSON_KNIGHT, 170, 150, false, {10086, 10089, 2806}},  // in the open
        {PERSON_SPEARMAN, 150, 150, false, {2406}},
        {PERSON_SPEARMAN, 170, 150, true, {}},  // the march line waits for the speech
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.type) + " to " + std::to_string(k.tx));
        tribe_table_clear();
        g_chimp_manager.reset_manager();
        voice.heard.clear();
        voice.speaking = k.speaking;
        const int32_t p = person(1, k.type, 130, 150);
        chimp(p).selected = 1;
        count_selection_categories();
        const int32_t g = group_of(1, {p});
        speak_move_reply(g, k.tx, k.ty, 1);
        EXPECT_EQ(voice.heard, k.heard);
    }
    set_ack_voice(nullptr);
}

}  // namespace
}  // namespace vk
