// The siege tent: after its time it becomes a catapult or a trebuchet by
// its random bit 1, facing the first lord's keep, with its load of stones,
// waiting for its crew.
#include "people/combat_fixture.h"

#include "people/siege/engines.h"
#include "people/siege/siege_tents.h"

namespace vk {
namespace {

using test::CombatWorld;

class SiegeTents : public CombatWorld {};

TEST_F(SiegeTents, ATentBecomesItsEngineAfterFiveHundredTicks) {
    struct Case {
        int32_t random, engine, crew_missing;
    };
    // The keep of lord 1 lies due east of the tents.
    KeyBuilding& keep = g_lords_state.lords[1].key_buildings[KEY_BUILDING_KEEP];
    keep.x = 200;
    keep.y = 150;
    for (const Case k : {Case{0x2, PERSON_TREBUCHET, 3}, Case{0x5, PERSON_CATAPULT, 2}}) {
        g_chimp_manager.clear_all_chimps();
        const int32_t tent = spawn_at(PERSON_SIEGE_TENT, 150, 150, 2);
        Chimp& c = at(tent);
        c.random = k.random;
        EXPECT_EQ(engine_crew_missing(tent), k.crew_missing);
        ticks(500);
        EXPECT_EQ(c.type, PERSON_SIEGE_TENT);
        EXPECT_EQ(c.status, CHIMP_ACTIVE);
        ticks(1);  // the 501st tick: the change is queued
        EXPECT_EQ(c.status, CHIMP_TYPE_CHANGE);
        EXPECT_EQ(c.queued_type, k.engine);
        ticks(1);
        EXPECT_EQ(c.type, k.engine);
        EXPECT_EQ(c.facing, 2);
        EXPECT_EQ(c.engine_target_tile, 0);
        // A computer lord's engine: 40 stones, and no crew yet.
        EXPECT_EQ(c.ammunition, 40);
        EXPECT_EQ(c.ai_status, ENGINE_WAIT_FOR_CREW);
        EXPECT_EQ(engine_crew_missing(tent), k.crew_missing);
    }
    keep.x = keep.y = 0;
}

}  // namespace
}  // namespace vk
