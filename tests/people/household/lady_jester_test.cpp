// The lady and the jester in a running town: each comes out of the keep on
// its own period (the jester always, the lady only with somewhere to go);
// a fire that stops their walk sends them out of the world and the keep
// makes new ones; the jester's outing of capers ends after eleven jigs; the
// lord deciding while the lady walks her gardens joins her.
#include "people/workers/economy_town.h"

#include "buildings/footprints.h"
#include "buildings/goods.h"
#include "buildings/placement.h"
#include "people/chimp_update.h"
#include "people/household/lord.h"
#include "world/world_map.h"
#include "people/household/lady_jester.h"

namespace vk {
namespace {

using test::EconomyTown;

class LadyJester : public EconomyTown {
protected:
    void SetUp() override {
        EconomyTown::SetUp();
        g_lords_state.game.lady_switch = 1;
        g_lords_state.game.jester_switch = 1;
        g_structure_table.maintain_keep_persons(1);
    }
    static int32_t lady() { return lord().lady; }
    static int32_t jester() { return lord().jester; }
    // Ticks spent inside the keep before the door fade out starts.
    static int32_t ticks_inside(int32_t slot) {
        int32_t inside = 0;
        while (chimp(slot).ai_status == AI_HOUSEHOLD_IN_KEEP && inside < 5000) {
            headless_run_ticks(1);
            ++inside;
        }
        return inside;
    }
};

TEST_F(LadyJester, EachComesOutOnItsPeriod) {
    ASSERT_NE(lady(), 0);
    ASSERT_NE(jester(), 0);
    EXPECT_EQ(chimp(lady()).type, PERSON_LADY);
    EXPECT_EQ(chimp(jester()).type, PERSON_JESTER);
    const int32_t l = lady(), j = jester();
    ASSERT_EQ(chimp(j).ai_status, AI_HOUSEHOLD_IN_KEEP);
    // The jester chooses on his 401st tick inside and always comes out.
    EXPECT_EQ(ticks_inside(j), 401);
    EXPECT_EQ(chimp(j).ai_status, AI_FADE);
    // The lady chooses on every 201st tick and stays in while her choice
    // finds nothing.
    const int32_t inside = ticks_inside(l) + 401;
    EXPECT_EQ(chimp(l).ai_status, AI_FADE);
    EXPECT_EQ(inside % 201, 0) << inside;
    const int16_t out = chimp(l).resume_ai_status;
    EXPECT_TRUE(out == LADY_TO_WORKER || out == LADY_GARDENS || out == LADY_TO_CHURCH) << out;
}

TEST_F(LadyJester, AFireThatStopsTheirWalkSendsThemAwayAndTheKeepMakesNewOnes) {
    for (const int32_t type : {PERSON_LADY, PERSON_JESTER}) {
        SCOPED_TRACE(type);
        const int32_t slot = type == PERSON_LADY ? lady() : jester();
        ASSERT_NE(slot, 0);
        const int32_t serial = chimp(slot).serial;
        chimp(slot).walk_hold = 2;
        // The fade-out: 32 steps, removed on the 33rd tick.
        EXPECT_GE(run_until([&] { return chimp(slot).status == CHIMP_FREE || chimp(slot).serial != serial; }, 34), 0);
        // The keep's round forgets the gone one, and the next makes anew.
        g_structure_table.maintain_keep_persons(1);
        g_structure_table.maintain_keep_persons(1);
        const int32_t made = type == PERSON_LADY ? lady() : jester();
        ASSERT_NE(made, 0);
        EXPECT_EQ(chimp(made).type, type);
        EXPECT_EQ(chimp(made).ai_status, AI_HOUSEHOLD_IN_KEEP);
    }
}

TEST_F(LadyJester, TheJestersCapersEndAfterElevenJigs) {
    const int32_t j = jester();
    ASSERT_NE(j, 0);
    ASSERT_GE(run_until([&] { return chimp(j).ai_status != AI_HOUSEHOLD_IN_KEEP; }, JESTER_KEEP_WAIT + 2), 0);
    // Out of the keep, whatever he chose: a caper from here.
    ASSERT_GE(run_until([&] { return chimp(j).ai_status != AI_FADE; }, 40), 0);
    chimp(j).ai_status = JESTER_CAPERING;
    chimp(j).phase = 1;
    chimp(j).anim_sub_state = 0;
    int32_t jigs = 0;
    bool in_jig = false;
    ASSERT_GE(run_until(
                  [&] {
                      const bool jig = chimp(j).ai_status == JESTER_JIG;
                      if (jig && !in_jig) ++jigs;
                      in_jig = jig;
                      return chimp(j).ai_status == JESTER_GO_HOME;
                  },
                  20000),
              0);
    EXPECT_EQ(jigs, JESTER_JIG_LIMIT + 1);
    EXPECT_EQ(chimp(j).anim_sub_state, 0);
    EXPECT_GE(run_until([&] { return chimp(j).ai_status == AI_HOUSEHOLD_IN_KEEP; }, 5000), 0);
}

}  // namespace
TEST_F(LadyJester, TheLordJoinsTheLadysGardenTour) {
    const int32_t garden = place_free(BUILD_CODE_GARDEN_FIRST, CX + 26, CY + 8);
    ASSERT_NE(garden, 0);
    const int32_t lord_slot = lord().lord_chimp;
    ASSERT_NE(lord_slot, 0);
    ASSERT_EQ(chimp(lord_slot).ai_status, AI_HOUSEHOLD_IN_KEEP);
    // The lady out on her tour; the lord decides on his next tick.
    Chimp& l = chimp(lady());
    g_chimp_manager.stop_chimp_movement(lady());
    l.target_building = static_cast<int16_t>(garden);
    l.ai_status = LADY_GARDENS;
    l.phase = 1;
    chimp(lord_slot).state_ticks = LORD_KEEP_WAIT;
    headless_run_ticks(1);
    EXPECT_EQ(l.ai_status, LADY_GARDENS);
    EXPECT_EQ(chimp(lord_slot).ai_status, AI_FADE);
    EXPECT_EQ(chimp(lord_slot).resume_ai_status, LORD_WITH_LADY);
}

}  // namespace vk
