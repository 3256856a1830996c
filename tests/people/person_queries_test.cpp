// The person queries: prey scoring, the longest-waiting visit, the first
// troop, and the tile beside a wall.
#include "people/people_fixture.h"
#include "people/person_queries.h"
#include "world/tile_flags.h"

namespace vk {
namespace {

using test::PeopleWorld;

class PersonQueries : public PeopleWorld {
protected:
    static int32_t active(int32_t type, int32_t x, int32_t y, int32_t player) {
        const int32_t p = spawn(type, x, y, player);
        g_chimp_manager.slots[p].status = CHIMP_ACTIVE;
        return p;
    }
};

TEST_F(PersonQueries, APreyTwoOthersHuntScoresItsHuntersAgainstAnUnhuntedOne) {
    const int32_t hunted = active(PERSON_RABBIT, 160, 150, 0);  // 10 away, two hunters: 16
    const int32_t free = active(PERSON_RABBIT, 150, 165, 0);    // 15 away
    g_chimp_manager.slots[hunted].hunted_by = 2;
    EXPECT_EQ(nearest_prey(50, 0, 150, 150), free);
    g_chimp_manager.slots[hunted].hunted_by = 1;  // 13 beats 15
    EXPECT_EQ(nearest_prey(50, 0, 150, 150), hunted);
    // Out of range, and a person is no prey without `people`.
    EXPECT_EQ(nearest_prey(9, 0, 150, 150), 0);
    active(PERSON_SPEARMAN, 151, 150, 2);
    EXPECT_NE(nearest_prey(9, 1, 150, 150), 0);
}

TEST_F(PersonQueries, AVisitRestartsTheChosenOnesWait) {
    const int32_t a = active(PERSON_SPEARMAN, 150, 150, 1);
    const int32_t b = active(PERSON_SPEARMAN, 151, 150, 1);
    g_lords_state.game.game_clock = 6400;
    g_chimp_manager.slots[a].last_visit_tick = 0;
    g_chimp_manager.slots[b].last_visit_tick = 100;
    EXPECT_EQ(pick_longest_waiting_chimp(0, 1, 150, 150, 0, 0), a);
    EXPECT_EQ(pick_longest_waiting_chimp(0, 1, 150, 150, 0, 0), b);
    EXPECT_EQ(pick_longest_waiting_chimp(0, 1, 150, 150, 0, 0), 0);  // nobody waited since
}

TEST_F(PersonQueries, TheFirstTroopIsTheLowestMilitarySlotOfTheLord) {
    const int32_t a = active(PERSON_SPEARMAN, 150, 150, 1);
    const int32_t b = active(PERSON_SPEARMAN, 151, 150, 1);
    g_chimp_manager.slots[b].military = 1;
    EXPECT_EQ(first_troop_of_player(1), b);
    g_chimp_manager.slots[a].military = 1;
    EXPECT_EQ(first_troop_of_player(1), a);
    EXPECT_EQ(first_troop_of_player(2), 0);
    EXPECT_EQ(first_siege_engine_of_player(1), 0);
}

TEST_F(PersonQueries, OnlyAStraightWallHasATileBesideIt) {
    const int32_t p = active(PERSON_SPEARMAN, 150, 155, 1);
    EXPECT_EQ(reachable_tile_beside(p, tile_at(150, 150)), 0);
    for (int32_t x = 148; x <= 152; ++x) g_world_map.tile_flags[tile_at(x, 150)] |= TILE_WALL;
    EXPECT_EQ(reachable_tile_beside(p, tile_at(150, 150)), tile_at(150, 148));
    for (int32_t x = 148; x <= 152; ++x) g_world_map.tile_flags[tile_at(x, 150)] &= ~TILE_WALL;
}

}  // namespace
}  // namespace vk
