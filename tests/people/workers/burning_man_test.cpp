// The burning man: a person burnt to death by a fire runs on burning,
// collapses in flames and is gone.
#include "people/combat_fixture.h"
#include "people/workers/burning_man.h"

namespace vk {
namespace {

using test::CombatWorld;
using test::tile;

class BurningMan : public CombatWorld {};

TEST_F(BurningMan, AFireKillsAPeasantWhoRunsBurningAndIsRemovedAfterHisRun) {
    const int32_t peasant = spawn_at(PERSON_PEASANT, 150, 150, 1);
    ticks(1);
    // A fire of nobody on his tile (the random offset kept out: the fire is
    // spawned where he stands).
    const int32_t fire = g_missile_table.spawn_missile(0, 0, 0, 150 * 8 + 4, 150 * 8 + 4, 8, 150 * 8 + 4, 150 * 8 + 4,
                                                       8, MISSILE_KIND_FIRE, 0);
    ASSERT_GT(fire, 0);
    g_missile_table.slots[fire].fire_strength = 3;
    // 100 a tick: the spawn's first burn and 24 more leave him at 0.
    EXPECT_EQ(at(peasant).hps, 2500 - 100);
    world_ticks(23);
    EXPECT_EQ(at(peasant).hps, 100);
    EXPECT_EQ(at(peasant).type, PERSON_PEASANT);
    world_ticks(1);
    EXPECT_EQ(at(peasant).status, CHIMP_TYPE_CHANGE);
    EXPECT_EQ(at(peasant).queued_type, PERSON_BURNING_MAN);
    world_ticks(1);
    EXPECT_EQ(at(peasant).type, PERSON_BURNING_MAN);
    EXPECT_EQ(at(peasant).player, 0);
    EXPECT_EQ(at(peasant).dying, 1);
    EXPECT_EQ(at(peasant).fade, 8);

    bool ran = false;
    int32_t second_frame = -1, n = 0;
    for (; n < 600 && at(peasant).status != CHIMP_FREE; ++n) {
        world_ticks(1);
        if (at(peasant).status == CHIMP_FREE) break;
        ran |= at(peasant).ai_status == AI_WANDER;
        EXPECT_EQ(at(peasant).fade, 8);
        if (second_frame < 0 && at(peasant).ai_status == AI_DEATH_BURNING && at(peasant).anim_frame_no == 1)
            second_frame = n;
        // Nobody's and dying on every tick.
        at(peasant).player = 1;
        at(peasant).dying = 0;
        at(peasant).selected = 1;
    }
    EXPECT_TRUE(ran);
    ASSERT_GE(second_frame, 0);
    // From his second frame 64 more of 4 ticks each; then status 3, and the
    // slot is freed at the next update.
    EXPECT_EQ(n - second_frame, 64 * 4 + 1);
    EXPECT_EQ(at(peasant).status, CHIMP_FREE);
}

TEST_F(BurningMan, AShortRouteEndsWhereHeStands) {
    // Walled in on a single tile: no route, so he collapses at once.
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t x = 150 + DIRECTION_STEPS[d].dx, y = 150 + DIRECTION_STEPS[d].dy;
        test::set_height(x, y, 120);
    }
    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.relabel_regions(RELABEL_NOW);
    const int32_t man = spawn_at(PERSON_BURNING_MAN, 150, 150, 1);
    ticks(2);
    EXPECT_EQ(at(man).ai_status, AI_DEATH_BURNING);
    EXPECT_EQ(at(man).tile_x, 150);
    EXPECT_EQ(at(man).tile_y, 150);
    // The collapse (65 frames of 4 ticks) ends on frame 305 plus the view
    // facing, without a fade-out.
    int32_t n = 0;
    for (; n < 300 && at(man).status != CHIMP_REMOVED; ++n) ticks(1);
    EXPECT_GE(n, 64 * 4);
    EXPECT_LE(n, 65 * 4);
    EXPECT_EQ(at(man).gfx_no, 305 + at(man).view_facing);
    EXPECT_EQ(at(man).fade, 8);
    ticks(1);
    EXPECT_EQ(at(man).status, CHIMP_FREE);
}

}  // namespace
}  // namespace vk
