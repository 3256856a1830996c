// Pitch ditches burning and spreading, and the exclusion radius.
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "ui/screens.h"
#include "world/pitch_ditches.h"
#include "world/tile_searcher.h"
#include "world/world_fixture.h"

#include "platform/core/random_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace vk {
namespace {

using test::flat_world;
using test::set_height;
using test::tile;

constexpr int32_t CX = 200, CY = 200;

class PitchDitchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        flat_world();
        g_lords_state.phase = 0;
    }
    void tick(int32_t n = 1) {
        for (int32_t i = 0; i < n; ++i) pitch_ditch_tick();
    }
    PitchDitch& ditch(int32_t e) { return m.pitch_ditches.entries[e]; }
    WorldMap& m = g_world_map;
};

TEST_F(PitchDitchesTest, AddingLowersTheTileAndReusesTheEntry) {
    set_height(CX, CY, 3);
    const int32_t serial = serial_counter;
    const int32_t e = add_pitch_ditch(1, CX, CY);
    ASSERT_GT(e, 0);
    EXPECT_EQ(m.height[tile(CX, CY)], 0);  // not -1
    EXPECT_NE(m.tile_flags[tile(CX, CY)] & TILE_PITCH_DITCH, 0u);
    EXPECT_EQ(ditch(e).serial, serial);
    EXPECT_EQ(serial_counter, serial + 1);
    EXPECT_EQ(add_pitch_ditch(2, CX, CY), e);
    EXPECT_EQ(find_pitch_ditch(tile(CX, CY)), e);
    EXPECT_EQ(add_pitch_ditch(1, 0, 200), 0);  // the border ring
    const int32_t f = add_pitch_ditch(1, CX + 1, CY);
    EXPECT_EQ(m.height[tile(CX + 1, CY)], 4);
    m.tile_flags[tile(CX + 1, CY)] |= TILE_WALL;
    m.height[tile(CX + 1, CY)] = 30;
    remove_pitch_ditch(f);
    EXPECT_EQ(m.height[tile(CX + 1, CY)], 30);  // a wall keeps its height
    remove_pitch_ditch(e);
    EXPECT_EQ(m.height[tile(CX, CY)], 3);
    EXPECT_EQ(find_pitch_ditch(tile(CX, CY)), 0);
}

// A new ditch takes the current value of the first random cursor as its
// seed and moves the cursor on: three ditches laid in one tick take three
// successive values of the table.
TEST_F(PitchDitchesTest, EachNewDitchTakesTheNextRandomValue) {
    RandomTable& r = g_random_table;
    r.seed = 7;
    r.fill_random_table();
    const int32_t cursor = r.cursor_a;
    const int16_t first = r.value_a, second = r.table[cursor], third = r.table[cursor + 1];
    const int32_t a = add_pitch_ditch(1, CX, CY), b = add_pitch_ditch(1, CX + 2, CY), c = add_pitch_ditch(1, CX + 4, CY);
    EXPECT_EQ(ditch(a).seed, first);
    EXPECT_EQ(ditch(b).seed, second);
    EXPECT_EQ(ditch(c).seed, third);
    EXPECT_EQ(r.cursor_a, cursor + 3);
    // A tile that has its ditch already takes no value.
    EXPECT_EQ(add_pitch_ditch(1, CX, CY), a);
    EXPECT_EQ(r.cursor_a, cursor + 3);
    for (int32_t e : {a, b, c}) remove_pitch_ditch(e);
}

TEST_F(PitchDitchesTest, ADitchBurnsTwentyTicksAndLightsReadyNeighbours) {
    // A row of ditches: west 24 lower, east 25 higher, north new this tick.
    // The fire the burnt-out ditch lights beside the west one lands up to a
    // tile away, at random: no other ready ditch stands within its reach
    // (the north one is new then), so the test holds for every draw.
    set_height(CX - 1, CY, 60), set_height(CX, CY, 84), set_height(CX + 1, CY, 109);
    const int32_t w = add_pitch_ditch(1, CX - 1, CY);
    const int32_t c = add_pitch_ditch(1, CX, CY);
    const int32_t e = add_pitch_ditch(1, CX + 1, CY);
    tick();
    for (int32_t i : {w, c, e}) EXPECT_EQ(ditch(i).stage, 1);
    ditch(c).stage = 2;  // a fire landed
    const int32_t n = add_pitch_ditch(1, CX, CY - 1);
    m.height[tile(CX, CY - 1)] = m.height[tile(CX, CY)];
    for (int32_t t = 1; t < 20; ++t) {
        tick();
        ASSERT_EQ(ditch(c).stage, 2) << t;
        if (t == 1) {
            EXPECT_EQ(ditch(n).stage, 1);
        }
    }
    ditch(n).stage = 0;  // placed again this tick: not ready
    tick();
    EXPECT_EQ(ditch(c).stage, 3);
    EXPECT_EQ(ditch(w).stage, 2);  // differs by 24
    EXPECT_EQ(ditch(e).stage, 1);  // differs by 25
    EXPECT_EQ(ditch(n).stage, 1);  // was new, became ready instead
    // 200 ticks later the tile is scorched ground and the entry goes.
    tick(199);
    EXPECT_EQ(ditch(c).stage, 3);
    tick();
    EXPECT_EQ(ditch(c).stage, -1);
    EXPECT_NE(m.texture_kind[tile(CX, CY)] & 0x80, 0);
    EXPECT_EQ(m.height[tile(CX, CY)], 84);
    tick();
    EXPECT_EQ(ditch(c).player, 0);
    EXPECT_EQ(m.tile_flags[tile(CX, CY)] & TILE_PITCH_DITCH, 0u);
}

TEST_F(PitchDitchesTest, HighWaterMarkAndUnflagging) {
    add_pitch_ditch(1, CX, CY);
    clear_pitch_ditches(m);
    EXPECT_EQ(m.pitch_ditches.high_water, PITCH_DITCH_SLOTS);
    add_pitch_ditch(1, CX, CY);
    g_lords_state.phase = 13;
    tick();
    EXPECT_EQ(m.pitch_ditches.high_water, 2);
    unflag_pitch_ditches();
    tick();
    EXPECT_EQ(find_pitch_ditch(tile(CX, CY)), 0);
}

TEST_F(PitchDitchesTest, StepsAndStandingTiles) {
    EXPECT_EQ(step_tiles(tile(CX, CY), 3, -2), tile(CX + 3, CY - 2));
    EXPECT_EQ(step_tiles(tile(CX, CY), -300, 0), 0);
    EXPECT_EQ(step_tiles(tile(CX, CY), 0, 250), 0);
    EXPECT_EQ(find_standing_tile_two_away(CX + 5, CY, CX, CY), 1);
    EXPECT_EQ(standing_two_away_x, CX + 2);  // nearest to the searcher
    set_height(CX + 2, CY, 40);
    EXPECT_EQ(find_standing_tile_two_away(CX + 5, CY, CX, CY), 1);
    EXPECT_EQ(standing_two_away_y, CY + 2);  // first of the equally near
    EXPECT_EQ(find_standing_tile_two_away(CX + 5, CY, 1, 200), 0);
}

// The full exclusion radius by game mode, mission and scenario type, as the
// game's table gives it: 30 but where a row says otherwise.
TEST_F(PitchDitchesTest, TheFullExclusionRadiusByGameAndMission) {
    struct Case {
        int32_t mode, mission, type, radius;
    };
    const Case cases[] = {
        {GAME_MODE_MILITARY, 1, 0, 0},  {GAME_MODE_MILITARY, 2, 0, 0},  {GAME_MODE_MILITARY, 3, 0, 15},
        {GAME_MODE_MILITARY, 4, 0, 15}, {GAME_MODE_MILITARY, 5, 0, 30}, {GAME_MODE_MILITARY, 6, 0, 37},
        {GAME_MODE_MILITARY, 7, 0, 30}, {GAME_MODE_ECONOMIC, 1, 0, 7},  {GAME_MODE_ECONOMIC, 6, 0, 7},
        {GAME_MODE_CUSTOM, 1, 2, 7},    {GAME_MODE_CUSTOM, 1, 3, 7},    {GAME_MODE_CUSTOM, 1, 0, 30},
        {GAME_MODE_CUSTOM, 1, 1, 30},   {GAME_MODE_MULTIPLAYER, 3, 2, 30}, {GAME_MODE_TUTORIAL, 3, 0, 30},
    };
    for (const Case& c : cases) {
        g_game_facts.game_mode = c.mode;
        g_game_facts.mission = c.mission;
        scenario_type = c.type;
        reset_exclusion_radius();
        EXPECT_EQ(g_lords_state.game.exclusion_radius, c.radius)
            << "mode " << c.mode << " mission " << c.mission << " type " << c.type;
    }
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 0;
    scenario_type = 0;
}

TEST_F(PitchDitchesTest, ExclusionRadiusGrowsThroughEveryRadius) {
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    scenario_type = 0;
    reset_exclusion_radius();
    EXPECT_EQ(g_lords_state.game.exclusion_radius, 30);
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 6;
    reset_exclusion_radius();
    EXPECT_EQ(g_lords_state.game.exclusion_radius, 37);
    g_game_facts.mission = 1;
    reset_exclusion_radius();
    EXPECT_EQ(g_lords_state.game.exclusion_radius, 0);
    g_game_facts.game_mode = GAME_MODE_ECONOMIC;
    reset_exclusion_radius();
    EXPECT_EQ(g_lords_state.game.exclusion_radius, 7);

    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    g_lords_state.game.exclusion_counter = EXCLUSION_GROWTH_TICKS;
    std::vector<int32_t> applied;
    int32_t quiet_ticks = 0;
    for (int32_t t = 0; t < 45; ++t) {
        const int32_t spreads = g_tile_searcher.spreads;
        const int32_t before = exclusion_growth_radius();
        exclusion_radius_tick();
        const int32_t now = exclusion_growth_radius();
        if (now != before) {
            applied.push_back(now);
            EXPECT_EQ(g_tile_searcher.spreads, spreads + 1);
        } else if (t < EXCLUSION_GROWTH_TICKS) {
            ++quiet_ticks;
            EXPECT_EQ(g_tile_searcher.spreads, spreads);
        }
    }
    std::vector<int32_t> expected;
    for (int32_t r = 0; r <= 30; ++r) expected.push_back(r);
    EXPECT_EQ(applied, expected);
    EXPECT_EQ(quiet_ticks, 40 - 31);

    // A game that goes on mid-growth (a load, a second game) clears exactly
    // the zones of the one that ran, whatever another game left before:
    // the last radius comes from the saved countdown and radius.
    std::vector<int32_t> spreads_of;
    for (int32_t earlier_counter : {0, 30}) {
        g_lords_state.game.exclusion_counter = earlier_counter;  // what an earlier game left
        for (int32_t t = 0; t < 12; ++t) exclusion_radius_tick();
        g_lords_state.game.exclusion_counter = 20;  // the game loaded
        g_lords_state.game.exclusion_radius = 30;
        const int32_t spreads = g_tile_searcher.spreads;
        for (int32_t t = 0; t < 20; ++t) exclusion_radius_tick();
        spreads_of.push_back(g_tile_searcher.spreads - spreads);
    }
    EXPECT_EQ(spreads_of[0], spreads_of[1]);
    EXPECT_EQ(spreads_of[0], 15);  // radii 16 to 30
    EXPECT_EQ(g_lords_state.game.exclusion_counter, 0);
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 0;
}

}  // namespace
}  // namespace vk
