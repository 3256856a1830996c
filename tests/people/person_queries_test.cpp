// The person queries: prey scoring, the longest-waiting visit, the first
// troop, and the tile beside a wall.
#include "people/people_fixture.h"
#include "people/person_queries.h"
#include "world/tile_flags.h"
#include "world/world_fixture.h"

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

// A hunter looks first for the nearest deer more than 20 tiles away, and
// only without one for the nearest more than 5 away.
TEST_F(PersonQueries, AHunterPrefersADeerBeyondTwentyTilesThenBeyondFive) {
    const int32_t hunter = active(PERSON_HUNTER, 150, 150, 1);
    const int32_t a = active(PERSON_DEER, 150, 150, 0);
    const int32_t b = active(PERSON_DEER, 150, 150, 0);
    auto put = [](int32_t deer, int32_t distance) {
        Chimp& d = g_chimp_manager.slots[deer];
        d.tile_x = static_cast<int16_t>(150 + distance);
        d.fine_x = static_cast<decltype(d.fine_x)>(d.tile_x * 8 + 4);
    };
    put(a, 21);
    put(b, 20);
    EXPECT_EQ(find_deer_to_hunt(hunter), a);
    put(a, 6);
    put(b, 5);
    EXPECT_EQ(find_deer_to_hunt(hunter), a);
    put(a, 5);
    EXPECT_EQ(find_deer_to_hunt(hunter), 0);
}

// A deer nearer than 44 tiles counts only when nothing stands in the line
// of flight; from 44 tiles on it counts without that look.
TEST_F(PersonQueries, ADeerNearerThanFortyFourTilesNeedsAClearLineOfFlight) {
    const int32_t hunter = active(PERSON_HUNTER, 150, 150, 1);
    const int32_t deer = active(PERSON_DEER, 150, 150, 0);
    test::set_height(160, 150, 200);  // a tall block between them
    auto put = [&](int32_t distance) {
        Chimp& d = g_chimp_manager.slots[deer];
        d.tile_x = static_cast<int16_t>(150 + distance);
        d.fine_x = static_cast<decltype(d.fine_x)>(d.tile_x * 8 + 4);
    };
    put(43);
    EXPECT_EQ(find_deer_to_hunt(hunter), 0) << "43 tiles, behind the block";
    put(44);
    EXPECT_EQ(find_deer_to_hunt(hunter), deer) << "44 tiles: no look";
    test::set_height(160, 150, 0);
    put(43);
    EXPECT_EQ(find_deer_to_hunt(hunter), deer) << "43 tiles, in clear sight";
}

// The priest blesses only his own lord's persons within 40 tiles (counted
// along both axes), and those whose blessing is below 4,000: the one that
// scores highest by (4,000 - blessing) / 64 less half the distance.
TEST_F(PersonQueries, APriestBlessesWithinFortyTilesTheLeastBlessedFirst) {
    const int32_t priest = active(PERSON_PRIEST, 150, 150, 1);
    const int32_t w = active(PERSON_WOODCUTTER, 150, 150, 1);
    Chimp& c = g_chimp_manager.slots[w];
    auto put = [&](int32_t dx, int32_t dy, int32_t bless) {
        c.tile_x = static_cast<int16_t>(150 + dx);
        c.tile_y = static_cast<int16_t>(150 + dy);
        c.fine_x = static_cast<decltype(c.fine_x)>(c.tile_x * 8 + 4);
        c.fine_y = static_cast<decltype(c.fine_y)>(c.tile_y * 8 + 4);
        c.bless = static_cast<decltype(c.bless)>(bless);
    };
    put(40, 0, 0);  // 4,000 / 64 = 62, less 20: 42
    EXPECT_EQ(find_chimp_to_bless(priest), w);
    put(25, 15, 0);
    EXPECT_EQ(find_chimp_to_bless(priest), w);
    put(41, 0, 0);
    EXPECT_EQ(find_chimp_to_bless(priest), 0) << "41 tiles away";
    put(21, 20, 0);
    EXPECT_EQ(find_chimp_to_bless(priest), 0) << "21 + 20 tiles away";
    // A score of 0 does not win: 2,720 gives 20, less 20 at 40 tiles.
    put(40, 0, 2720);
    EXPECT_EQ(find_chimp_to_bless(priest), 0);
    put(38, 0, 2720);  // 20 less 19: 1
    EXPECT_EQ(find_chimp_to_bless(priest), w);
    // Another lord's person is not his to bless.
    c.player = 2;
    put(1, 0, 0);
    EXPECT_EQ(find_chimp_to_bless(priest), 0);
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

// A lord 2 tower 30 tiles north of a lord 1 tunnel entrance at
// (150, 150): from the tile north of the origin it is 29 steps away, from
// the tile west of it 31, so the first two attempts (20 tiles) miss and the
// third (40, from the north again) finds it. (The flood enters a
// building's tile only on a tower, so a tower is what it meets.)
TEST_F(PersonQueries, TheTunnelSearchGrowsUntilItFindsAnotherTeamsBuilding) {
    g_lords_state.reset_teams();
    StructureTable& t = g_structure_table;
    const int32_t entrance = t.create_structure(1, 150, 150, 8, BUILDING_TUNNEL_ENTRANCE, 4, 1, 15);
    const int32_t enemy = t.create_structure(2, 150, 120, 8, BUILDING_TOWER_2, 1, 2, 0);
    ASSERT_GT(entrance, 0);
    ASSERT_GT(enemy, 0);
    g_world_map.building_id[tile_at(150, 120)] = static_cast<int16_t>(enemy);
    Structure& e = t.slots[entrance];
    enemy_search_step(e) = 0;
    EXPECT_EQ(search_enemy_from_building_step(entrance), 0);
    EXPECT_EQ(e.defence_x, 150);
    EXPECT_EQ(e.defence_y, 149);
    EXPECT_EQ(search_enemy_from_building_step(entrance), 0);
    EXPECT_EQ(e.defence_x, 149);
    EXPECT_EQ(e.defence_y, 150);
    EXPECT_EQ(search_enemy_from_building_step(entrance), 1);
    EXPECT_EQ(e.defence_x, 150);
    EXPECT_EQ(e.defence_y, 149);
    EXPECT_EQ(enemy_search_step(e), -1);
    // Over: no more attempts, nothing found again.
    EXPECT_EQ(search_enemy_from_building_step(entrance), 0);
    g_world_map.building_id[tile_at(150, 120)] = 0;
}

// With nothing to find: six attempts (20, 20, 40, 40, 80, 80), then the
// counter ends at -1 and the search answers 0 for good.
TEST_F(PersonQueries, TheTunnelSearchEndsAfterSixAttempts) {
    g_lords_state.reset_teams();
    const int32_t entrance = g_structure_table.create_structure(1, 150, 150, 8, BUILDING_TUNNEL_ENTRANCE, 4, 1, 15);
    ASSERT_GT(entrance, 0);
    Structure& e = g_structure_table.slots[entrance];
    enemy_search_step(e) = 0;
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(search_enemy_from_building_step(entrance), 0);
        EXPECT_EQ(enemy_search_step(e), k + 1);
    }
    EXPECT_EQ(search_enemy_from_building_step(entrance), 0);
    EXPECT_EQ(enemy_search_step(e), -1);
    EXPECT_EQ(search_enemy_from_building_step(entrance), 0);
    EXPECT_EQ(enemy_search_step(e), -1);
}

}  // namespace
}  // namespace vk
