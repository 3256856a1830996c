// The hops farmer's harvest: six harvested tiles make one unit of hops.
#include "people/people_fixture.h"
#include "people/workers/farmers.h"

namespace vk {
namespace {

using test::PeopleWorld;

class HopsFarmer : public PeopleWorld {};

// At the end of each tile's harvest the count goes up by one; the sixth
// tile sends him off with his load, fewer send him on or home with the
// count kept.
TEST_F(HopsFarmer, TheSixthHarvestedTileMakesHisLoad) {
    const int32_t f = spawn(PERSON_FARMER_HOPS, 150, 150);
    ASSERT_GT(f, 0);
    Chimp& c = at(f);
    c.status = CHIMP_ACTIVE;
    auto end_harvest_with = [&](int32_t harvested) {
        c.ai_status = HOPS_HARVESTING;
        c.anim_frame_no = 32;  // the 32-entry harvest has run out
        c.carried = static_cast<int16_t>(harvested);
        current_chimp = f;
        behave_hops_farmer();
        return c.ai_status;
    };
    for (int32_t before = 0; before <= 4; ++before) {
        EXPECT_NE(end_harvest_with(before), HOPS_CARRYING) << before;
        EXPECT_EQ(c.carried, before + 1);
    }
    EXPECT_EQ(end_harvest_with(5), HOPS_CARRYING);
    EXPECT_EQ(c.carried, 6);
}

}  // namespace
}  // namespace vk
