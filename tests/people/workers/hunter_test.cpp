// The hunter's stalk: how near he comes to his deer before he gives the
// stalk up and looks for another.
#include "people/people_fixture.h"
#include "people/workers/hunter.h"

namespace vk {
namespace {

using test::PeopleWorld;

class HunterStalk : public PeopleWorld {
protected:
    int32_t hunter_ = 0, deer_ = 0;
    void SetUp() override {
        PeopleWorld::SetUp();
        // A networked game: he takes no early long shot while stalking.
        g_net_session.networked = 1;
        hunter_ = spawn(PERSON_HUNTER, 150, 150);
        deer_ = spawn(PERSON_DEER, 153, 150, 0);
        ASSERT_GT(hunter_, 0);
        ASSERT_GT(deer_, 0);
        at(hunter_).status = CHIMP_ACTIVE;
        at(deer_).status = CHIMP_ACTIVE;
    }
    void TearDown() override {
        g_net_session.networked = 0;
        PeopleWorld::TearDown();
    }
    // The hunter stalking at (150, 150), a little off his tile's centre, with
    // his deer dx, dy eighths of a tile away; his state after one tick.
    int32_t stalk_with_deer_at(int32_t dx, int32_t dy) {
        Chimp& h = at(hunter_);
        Chimp& d = at(deer_);
        h.fine_x = static_cast<decltype(h.fine_x)>(150 * 8 + 2);
        h.fine_y = static_cast<decltype(h.fine_y)>(150 * 8 + 2);
        d.fine_x = static_cast<decltype(d.fine_x)>(h.fine_x + dx);
        d.fine_y = static_cast<decltype(d.fine_y)>(h.fine_y + dy);
        d.tile_x = static_cast<int16_t>(d.fine_x / 8);
        d.tile_y = static_cast<int16_t>(d.fine_y / 8);
        h.ai_status = HUNTER_STALKING;
        h.order_target = static_cast<int16_t>(deer_);
        h.order_serial = d.serial;
        h.plant_serial = d.serial;
        current_chimp = hunter_;
        behave_hunter();
        return h.ai_status;
    }
};

// Within two and a half tiles (20 eighths along the longer axis) he gives
// the stalk up; with no other deer beyond 5 tiles he goes home.
TEST_F(HunterStalk, WithinTwentyEighthsOfHisDeerHeGivesTheStalkUp) {
    EXPECT_EQ(stalk_with_deer_at(21, 0), HUNTER_STALKING);
    EXPECT_EQ(stalk_with_deer_at(-3, 21), HUNTER_STALKING);
    EXPECT_EQ(stalk_with_deer_at(20, 0), HUNTER_WALK_HOME);
    EXPECT_EQ(stalk_with_deer_at(20, -20), HUNTER_WALK_HOME);
    EXPECT_EQ(stalk_with_deer_at(0, 20), HUNTER_WALK_HOME);
}

// His pace by the distance d to his deer in tiles (counted along both axes):
// the plain walk above 40, then the stalking walk with a step every 2, 3, 4,
// 6 and 8 ticks above 36, 34, 32, 30 and 28, every 10 ticks from 28 on.
TEST_F(HunterStalk, HisPaceSlowsAsHeNearsHisDeer) {
    struct Row {
        int32_t tiles, frame, delay;
    };
    const Row rows[] = {{41, 1, 1},   {40, 129, 2}, {37, 129, 2}, {36, 129, 3}, {35, 129, 3},
                        {34, 129, 4}, {33, 129, 4}, {32, 129, 6}, {31, 129, 6}, {30, 129, 8},
                        {29, 129, 8}, {28, 129, 10}, {27, 129, 10}};
    for (const Row& r : rows) {
        // On his way: his route has not ended.
        ASSERT_NE(g_chimp_manager.walk_to_tile(hunter_, 150 + r.tiles, 150, ROUTE_NEW_SEARCH), 0) << r.tiles;
        EXPECT_EQ(stalk_with_deer_at(r.tiles * 8, 0), HUNTER_STALKING) << r.tiles;
        EXPECT_EQ(at(hunter_).base_frame, r.frame) << r.tiles;
        EXPECT_EQ(at(hunter_).base_step_delay, r.delay) << r.tiles;
    }
}

}  // namespace
}  // namespace vk
