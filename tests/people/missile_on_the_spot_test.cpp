// A missile whose flight line has no length (its target is where it
// stands) stops at once and lies there: lodged 250 on its first flight step.
#include "people/combat_fixture.h"

namespace vk {
namespace {

class MissileOnTheSpot : public test::CombatWorld {};

TEST_F(MissileOnTheSpot, AShotAtItsOwnSpotLiesTwoHundredAndFiftyTicks) {
    MissileTable& t = g_missile_table;
    const int32_t x = 150 * 8 + 4, y = 150 * 8 + 4;
    for (const int32_t kind : {MISSILE_KIND_ARROW, MISSILE_KIND_CATAPULT_STONE}) {
        SCOPED_TRACE(kind);
        const int32_t s = t.spawn_missile(0, 1, 0, x, y, 40, x, y, 40, kind, 0);
        ASSERT_GT(s, 0);
        Missile& m = t.slots[s];
        ASSERT_EQ(m.line_class, 0) << "no line to walk";
        m.lodged = 0;
        EXPECT_EQ(t.flight_step(s), 0) << "lodged at once";
        EXPECT_EQ(m.lodged, 250);
        EXPECT_EQ(m.pos[0], x);
        EXPECT_EQ(m.pos[1], y);
    }
    // A line of any length flies on.
    const int32_t s = t.spawn_missile(0, 1, 0, x, y, 40, x + 80, y, 40, MISSILE_KIND_ARROW, 0);
    ASSERT_GT(s, 0);
    t.slots[s].lodged = 0;
    t.flight_step(s);
    EXPECT_NE(t.slots[s].lodged, 250);
}

}  // namespace
}  // namespace vk
