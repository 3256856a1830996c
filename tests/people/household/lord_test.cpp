// The lord in a running town: he leaves his keep on his period and, while
// enemy troops are about, goes up on his keep and keeps watch; his death
// books who defeated him, and in a networked game rewards his killer's slot
// once.
#include "people/workers/economy_town.h"

#include "buildings/goods.h"
#include "missions/scenario_runtime.h"
#include "net/chat.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/household/lord.h"
#include "platform/core/math_scratch.h"
#include "platform/text/fonts.h"
#include "platform/text/text_groups.h"
#include "ui/notice_receiver.h"
#include "ui/screens.h"
#include "world/world_map.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace vk {
namespace {

using test::EconomyTown;

void stay_put() {}

class LordTest : public EconomyTown {
protected:
    // A dead local lord asks for his defeat page: put the screens back.
    ScreenState screens = g_screen_state;
    GameFacts facts = g_game_facts;
    void TearDown() override {
        g_screen_state = screens;
        g_game_facts = facts;
        g_lords_state.reset_teams();
        chimp_behaviour_override[PERSON_ARCHER] = nullptr;
        g_net_session.networked = 0;
        g_net_session.slot_dpid[2] = -1;
        g_net_session.lords_killed[2] = 0;
        g_net_session.score[2] = 0;
        EconomyTown::TearDown();
    }
    // The keep's persons come by the periodic worker round; the lord is
    // made at once here.
    int32_t the_lord() {
        if (lord().lord_chimp == 0) g_structure_table.maintain_keep_persons(1);
        const int32_t s = lord().lord_chimp;
        return s != 0 && chimp(s).type == PERSON_LORD ? s : 0;
    }
    // An archer of lord 2 standing still far off: an enemy troop of lord 1.
    int32_t enemy_troop() {
        chimp_behaviour_override[PERSON_ARCHER] = stay_put;
        const int32_t s = g_chimp_manager.spawn_chimp(2, 2, (CX + 60) * 8, (CY + 60) * 8, 8, PERSON_ARCHER);
        if (s == 0) return 0;
        chimp(s).status = CHIMP_ACTIVE;
        chimp(s).military = 1;
        return s;
    }
};

TEST_F(LordTest, LeavesHisKeepOnHisPeriodAndGoesUpInDanger) {
    ASSERT_GE(run_until([&] { return the_lord() != 0; }, 1), 0);
    const int32_t lord_slot = the_lord();
    ASSERT_GE(run_until([&] { return chimp(lord_slot).ai_status == LORD_IN_KEEP; }, 100), 0);
    // Each choice comes on an 11th tick inside; without danger never the keep.
    int32_t inside = 0;
    while (chimp(lord_slot).ai_status == LORD_IN_KEEP && inside < 2000) {
        headless_run_ticks(1);
        ++inside;
    }
    ASSERT_EQ(chimp(lord_slot).ai_status, AI_FADE);
    EXPECT_EQ(inside % 11, 0) << inside;
    EXPECT_NE(chimp(lord_slot).resume_ai_status, LORD_UP_ON_KEEP);

    // Enemy troops: whatever he does, he ends up watching from his keep and
    // stays there while they are about.
    const int32_t enemy = enemy_troop();
    ASSERT_NE(enemy, 0);
    ASSERT_GE(run_until([&] { return chimp(lord_slot).ai_status == LORD_WATCHING; }, 3000), 0);
    headless_run_ticks(500);
    EXPECT_EQ(chimp(lord_slot).ai_status, LORD_WATCHING);
    // Gone: he goes back in.
    chimp(enemy).status = CHIMP_REMOVED;
    EXPECT_GE(run_until([&] { return chimp(lord_slot).ai_status == LORD_IN_KEEP; }, 3000), 0);
}

// On his keep he keeps watch facing its entrance: the eight-way direction
// from his tile to the keep's point, not one step of a turn.
TEST_F(LordTest, OnHisKeepHeWatchesFacingTheKeepsEntrance) {
    ASSERT_GE(run_until([&] { return the_lord() != 0; }, 1), 0);
    const int32_t lord_slot = the_lord();
    ASSERT_NE(enemy_troop(), 0);
    ASSERT_GE(run_until([&] { return chimp(lord_slot).ai_status == LORD_WATCHING; }, 3000), 0);
    headless_run_ticks(2);
    const Chimp& c = chimp(lord_slot);
    const KeyBuilding& keep = lord().key_buildings[KEY_BUILDING_KEEP];
    g_math.direction8_from_delta(c.tile_x, c.tile_y, keep.x, keep.y);
    ASSERT_GE(g_math.direction, 0);
    ASSERT_LE(g_math.direction, 7);
    EXPECT_EQ(c.facing, g_math.direction);
    EXPECT_EQ(c.view_facing, (g_math.direction - g_world_map.rotation + 8) % 8);
    // Watching on, he keeps that facing.
    headless_run_ticks(100);
    EXPECT_EQ(chimp(lord_slot).facing, g_math.direction);
}

// Danger for a lord: enemy troops, an invasion on its way (its warning has
// come), or more than two wolves and cage dogs about.
TEST_F(LordTest, DangerIsEnemyTroopsAComingInvasionOrThreeHuntingAnimals) {
    struct Case {
        int32_t enemy_troops, invasion, wolves, cage_dogs, danger;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0}, {1, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {0, 0, 2, 0, 0},
        {0, 0, 3, 0, 1}, {0, 0, 1, 1, 0}, {0, 0, 2, 1, 1}, {0, 0, 0, 3, 1},
    };
    for (const Case& k : cases) {
        lord().enemy_troops = k.enemy_troops;
        g_scenario_runtime.invasion_alert = k.invasion;
        g_lords_state.game.animal_counts[1] = k.wolves;
        g_lords_state.game.animal_counts[4] = k.cage_dogs;
        EXPECT_EQ(lord_in_danger(1), k.danger)
            << k.enemy_troops << " " << k.invasion << " " << k.wolves << " " << k.cage_dogs;
    }
    lord().enemy_troops = 0;
    g_scenario_runtime.invasion_alert = 0;
    g_lords_state.game.animal_counts[1] = g_lords_state.game.animal_counts[4] = 0;
}

// The invasion's warning sends him up on his keep with no enemy yet about;
// once it has come (the warning cleared) and nobody is about, he goes in.
TEST_F(LordTest, AComingInvasionSendsHimUpOnHisKeep) {
    ASSERT_GE(run_until([&] { return the_lord() != 0; }, 1), 0);
    const int32_t lord_slot = the_lord();
    g_scenario_runtime.invasion_alert = 1;
    ASSERT_GE(run_until([&] { return chimp(lord_slot).ai_status == LORD_WATCHING; }, 3000), 0);
    headless_run_ticks(500);
    EXPECT_EQ(chimp(lord_slot).ai_status, LORD_WATCHING);
    g_scenario_runtime.invasion_alert = 0;
    EXPECT_GE(run_until([&] { return chimp(lord_slot).ai_status == LORD_IN_KEEP; }, 3000), 0);
}

TEST_F(LordTest, HisDeathBooksWhoDefeatedHim) {
    ASSERT_GE(run_until([&] { return the_lord() != 0; }, 1), 0);
    const int32_t lord_slot = the_lord();
    struct Case {
        int16_t killer;
        int32_t defeated_by;
    };
    // The local lord (1) is the dead one here; a killer 0 is nobody.
    for (const Case k : {Case{0, DEFEATED_BY_NONE}, Case{3, 3}}) {
        lord().defeated_by = 0;
        g_lords_state.lords[2].other_lord_killed = 0;
        chimp(lord_slot).last_attacker_player = k.killer;
        chimp(lord_slot).ai_status = AI_DEATH_SLAIN;
        chimp(lord_slot).anim_frame_no = 0;
        headless_run_ticks(1);
        EXPECT_EQ(lord().defeated_by, k.defeated_by) << k.killer;
        EXPECT_EQ(g_lords_state.lords[2].other_lord_killed, 1);
        EXPECT_EQ(lord().other_lord_killed, 0);
    }
}

// A lord's death is counted as a troop's: the local lord's loss to his
// killer, or the local lord's kill; a disbanded lord is not counted.
TEST_F(LordTest, HisDeathCountsAsTheLocalLordsLossOrKill) {
    ASSERT_GE(run_until([&] { return the_lord() != 0; }, 1), 0);
    const int32_t lord_slot = the_lord();
    GameBlock& g = g_lords_state.game;
    const int32_t local = g_net_session.local_slot;
    struct Case {
        int32_t local_slot;
        int16_t killer;
        int16_t disbanded;
        int32_t losses_to_3, kills_of_1;
    };
    const Case cases[] = {
        {1, 3, 0, 1, 0},  // the local lord killed by lord 3: one loss to him
        {3, 3, 0, 0, 1},  // lord 1 killed by the local lord 3: one kill of lord 1
        {2, 3, 0, 0, 0},  // neither the local lord's death nor his kill
        {1, 3, 1, 0, 0},  // disbanded: nothing counted
    };
    for (const Case& k : cases) {
        std::fill(std::begin(g.lord_table_a), std::end(g.lord_table_a), 0);
        std::fill(std::begin(g.lord_table_b), std::end(g.lord_table_b), 0);
        g_net_session.local_slot = k.local_slot;
        chimp(lord_slot).last_attacker_player = k.killer;
        chimp(lord_slot).disbanded = k.disbanded;
        book_lord_death(lord_slot);
        EXPECT_EQ(g.lord_table_a[3], k.losses_to_3) << k.local_slot << " " << k.disbanded;
        EXPECT_EQ(g.lord_table_b[1], k.kills_of_1) << k.local_slot << " " << k.disbanded;
        int32_t all = 0;
        for (int32_t i = 0; i < LORD_RECORDS; ++i) all += g.lord_table_a[i] + g.lord_table_b[i];
        EXPECT_EQ(all, k.losses_to_3 + k.kills_of_1);
    }
    chimp(lord_slot).disbanded = 0;
    g_net_session.local_slot = local;
}

// Walking to a troop he visits, he shows his plain walk (frame 1), not his
// going-home walk.
TEST_F(LordTest, WalkingToATroopHeShowsHisPlainWalk) {
    ASSERT_GE(run_until([&] { return the_lord() != 0; }, 1), 0);
    const int32_t lord_slot = the_lord();
    chimp_behaviour_override[PERSON_ARCHER] = stay_put;
    const int32_t troop = g_chimp_manager.spawn_chimp(1, 1, (CX + 12) * 8, (CY + 12) * 8, 8, PERSON_ARCHER);
    ASSERT_NE(troop, 0);
    chimp(troop).status = CHIMP_ACTIVE;
    chimp(troop).military = 1;
    Chimp& c = chimp(lord_slot);
    c.status = CHIMP_ACTIVE;
    c.order_target = static_cast<int16_t>(troop);
    c.order_serial = chimp(troop).serial;
    c.ai_status = LORD_TO_TROOP;
    c.phase = 1;
    for (int32_t i = 0; i < 20 && chimp(lord_slot).ai_status == LORD_TO_TROOP; ++i) {
        headless_run_ticks(1);
        if (chimp(lord_slot).ai_status != LORD_TO_TROOP) break;
        EXPECT_EQ(chimp(lord_slot).base_frame, 1);
        EXPECT_EQ(chimp(lord_slot).frame_layout, 16);  // the walk layout
    }
}

TEST_F(LordTest, InANetworkedGameHisKillerIsRewardedOnce) {
    ASSERT_GE(run_until([&] { return the_lord() != 0; }, 1), 0);
    const int32_t lord_slot = the_lord();
    g_net_session.networked = 1;
    g_net_session.slot_dpid[2] = 7;
    const int32_t gold = g_lords_state.lords[2].goods[GOOD_GOLD];
    chimp(lord_slot).last_attacker_player = 2;
    g_chat = ChatState{};
    book_lord_death(lord_slot);
    book_lord_death(lord_slot);
    EXPECT_EQ(lord().defeated_by, DEFEATED_IN_NETWORK_GAME);
    EXPECT_EQ(g_lords_state.lords[2].goods[GOOD_GOLD], gold + LORD_KILL_GOLD);
    EXPECT_EQ(g_net_session.score[2], LORD_KILL_SCORE);
    EXPECT_EQ(g_net_session.lords_killed[2], 1);
    // The last message posted is the reward's: item 41, the gold, item 42.
    const char* before = get_text(TEXT_GROUP_MESSAGES, 41);
    const char* after = get_text(TEXT_GROUP_MESSAGES, 42);
    EXPECT_EQ(std::string(g_chat.message_text),
              std::string(before ? before : "") + " 1000 " + std::string(after ? after : ""));
    g_chat = ChatState{};
}

TEST_F(LordTest, InANetworkedGameTheDeadLocalLordLeavesHisTeamAndSeesHisDefeat) {
    ASSERT_GE(run_until([&] { return the_lord() != 0; }, 1), 0);
    const int32_t lord_slot = the_lord();
    g_net_session.networked = 1;
    g_net_session.slot_dpid[2] = 7;
    int32_t* teams = g_lords_state.game.teams;
    teams[1] = teams[2] = 1;  // lords 1 and 2 allied
    ASSERT_EQ(team_player_count(1), 2);
    book_lord_death(lord_slot);
    drain_game_notices();
    // Teams 1 is held (by lord 2), team 2 by nobody in the game: he takes it.
    EXPECT_EQ(teams[1], 2);
    EXPECT_EQ(team_player_count(2), 1);
    EXPECT_EQ(g_game_facts.game_page, 10);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);
}

TEST_F(LordTest, AKillerSlotNotInPlayGetsNothing) {
    ASSERT_GE(run_until([&] { return the_lord() != 0; }, 1), 0);
    const int32_t lord_slot = the_lord();
    g_net_session.networked = 1;
    for (int16_t killer : {int16_t{2}, int16_t{1}, int16_t{9}, int16_t{-1}}) {
        lord().defeated_by = 0;
        chimp(lord_slot).last_attacker_player = killer;
        book_lord_death(lord_slot);
        EXPECT_EQ(g_net_session.score[2], 0) << killer;
    }
}

}  // namespace
TEST_F(LordTest, BesideTheBuildingOfHisOrderHeHacksItSeventyAStrike) {
    ASSERT_GE(run_until([&] { return the_lord() != 0; }, 1), 0);
    const int32_t lord_slot = the_lord();
    const Structure& h = building(town.houses[0]);
    const int32_t hp = h.hit_points;
    ASSERT_GT(hp, 70);
    // On the tile west of the house's corner, ordered at the corner tile.
    const int32_t x = h.tile_x - 1, y = h.tile_y;
    const int32_t t = tile_at(x, y);
    ASSERT_GE(t, 0);
    ASSERT_EQ(g_world_map.building_id[t], 0);
    g_chimp_manager.place_chimp_at_tile(lord_slot, x, y, g_world_map.height[t]);
    Chimp& c = chimp(lord_slot);
    c.target_tile = tile_at(h.tile_x, h.tile_y);
    c.target_x = h.tile_x;
    c.target_y = h.tile_y;
    c.anim_sub_state = 0;
    g_chimp_manager.walk_to_tile(lord_slot, x, y, ROUTE_NEW_SEARCH);
    c.ai_status = AI_WALK_TO_ORDER;
    ASSERT_GE(run_until([&] { return c.ai_status == AI_HACK_STRUCTURE; }, 20), 0);
    // The first strike's table has 17 entries.
    ASSERT_GE(run_until([&] { return building(town.houses[0]).hit_points != hp; }, 17 * 8), 0);
    EXPECT_EQ(building(town.houses[0]).hit_points, hp - 70);
    EXPECT_EQ(c.anim_sub_state, 1);
}

}  // namespace vk
