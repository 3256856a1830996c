// The game tick: what advances and when, the calendar, the periodic jobs and
// the protocol steps of a networked game.
#include "buildings/buildings_fixture.h"
#include "people/chimps.h"
#include "ui/overlays.h"

#include <vector>

namespace vk {
namespace {

class GameTickTest : public test::SimulationTest {
protected:
    struct Snapshot {
        int32_t tick, cursor_a, cursor_b, phase;
        bool operator==(const Snapshot&) const = default;
    };
    // The values are listed in the order of the members. All four are int32_t, so a swapped pair
    // would still compile and the comparisons would blame the wrong counter.
    static Snapshot snap() {
        return {tick_counter, g_random_table.cursor_a, g_random_table.cursor_b, g_lords_state.phase};
    }
    // A created building shows whether the tick's world updates ran: the
    // structure pass promotes it.
    int32_t probe_ = 0;
    // Uses build(), not build_live(): a structure that is already live would make
    // world_updates_ran() true before any tick. Place it after a reset and before the tick under
    // test.
    void add_probe() { probe_ = build(BUILDING_HOUSE); }
    bool world_updates_ran() const { return g_structure_table.slots[probe_].state == STRUCTURE_LIVE; }
};

TEST_F(GameTickTest, AnAdvancingTickMovesEachCursorOnceAndRunsTheWorld) {
    add_probe();
    const Snapshot before = snap();
    // Raised by hand so that the upkeep has something to clear; a 0 after the tick then proves
    // that it ran.
    table.relink_flag = 1;
    run_game_tick();
    EXPECT_EQ(tick_counter, before.tick + 1);
    // The tick's own step and the ambient emitters' draw of the world updates.
    EXPECT_EQ(g_random_table.cursor_a, (before.cursor_a + 2) % RANDOM_TABLE_SIZE);
    // Cursor B takes the tick's own step and no draw of the emitters, so it moves by one where A
    // moves by two. Both wrap at the table size.
    EXPECT_EQ(g_random_table.cursor_b, (before.cursor_b + 1) % RANDOM_TABLE_SIZE);
    EXPECT_EQ(lords.phase, 1);
    EXPECT_EQ(lords.game.game_clock, 1);
    EXPECT_EQ(table.relink_flag, 0) << "the map upkeep ran";
    EXPECT_TRUE(world_updates_ran());
    EXPECT_EQ(lord1.goods[0], 1) << "the lord counters were reset";
}

// Which ticks advance (counter, cursors, phase) and which run the world
// updates; the map upkeep runs in all of them.
TEST_F(GameTickTest, PauseMenuScreenAndEditorHoldTheSimulation) {
    // advances and world are separate columns because they part in two rows: the refresh tick
    // after a load runs the world without advancing, and a halted editor advances without running
    // the world. A rotation of 8 means that none is pending; lower values are requests.
    struct Case {
        const char* what;
        int32_t paused, screen, mode, halt, menu, networked, rotation;
        bool advances, world;
    };
    const Case cases[] = {
        {"running", 0, SCREEN_GAME, GAME_MODE_MILITARY, 0, 0, 0, 8, true, true},
        {"paused", 1, SCREEN_GAME, GAME_MODE_MILITARY, 0, 0, 0, 8, false, false},
        {"paused with a rotation pending", 1, SCREEN_GAME, GAME_MODE_MILITARY, 0, 0, 0, 2, true, true},
        {"the refresh tick after a load", -1, SCREEN_GAME, GAME_MODE_MILITARY, 0, 0, 0, 8, false, true},
        {"menu open", 0, SCREEN_GAME, GAME_MODE_MILITARY, 0, 1, 0, 8, false, false},
        {"menu open in a networked game", 0, SCREEN_GAME, GAME_MODE_MULTIPLAYER, 0, 1, 1, 8, true, true},
        {"front-end screen", 0, SCREEN_MAIN_MENU, GAME_MODE_MILITARY, 0, 0, 0, 8, false, false},
        // A networked machine's screen never holds its world back.
        {"help page in a networked game", 0, SCREEN_HELP, GAME_MODE_MULTIPLAYER, 0, 0, 1, 8, true, true},
        {"briefing in a networked game", 0, SCREEN_BRIEFING, GAME_MODE_MULTIPLAYER, 0, 1, 1, 8, true, true},
        {"editor halted", 0, SCREEN_EDITOR_VIEW, GAME_MODE_MAP_EDITOR, 1, 0, 0, 8, true, false},
        {"editor running", 0, SCREEN_EDITOR_VIEW, GAME_MODE_MAP_EDITOR, 0, 0, 0, 8, true, true},
        {"building page", 0, SCREEN_GAME_INFO, GAME_MODE_MILITARY, 0, 0, 0, 8, true, true},
    };
    for (const Case& c : cases) {
        test::reset_simulation();
        add_probe();
        game_paused = c.paused;
        g_screen_state.screen = c.screen;
        g_game_facts.game_mode = c.mode;
        editor_halt = c.halt;
        g_menu_panel_stack.open_panel = c.menu;
        g_net_session.networked = c.networked;
        g_world_map.pending_rotation = c.rotation;
        table.relink_flag = 1;
        // Published after the case's settings and before the snapshot, so that nothing done here
        // is counted as the tick's work.
        publish_game_facts();
        const Snapshot before = snap();
        run_game_tick();
        const Snapshot after = snap();
        EXPECT_EQ(after.tick, before.tick + (c.advances ? 1 : 0)) << c.what;
        // Cursor A also moves for the ambient emitters of the world updates.
        EXPECT_EQ(after.cursor_a != before.cursor_a, c.advances || c.world) << c.what;
        // B is the stricter sign of an advance: in the refresh tick A still moves with the
        // emitters while B stands still.
        EXPECT_EQ(after.cursor_b != before.cursor_b, c.advances) << c.what;
        EXPECT_EQ(after.phase, before.phase + (c.advances ? 1 : 0)) << c.what;
        EXPECT_EQ(world_updates_ran(), c.world) << c.what;
        EXPECT_EQ(table.relink_flag, 0) << c.what << ": the map upkeep runs in every tick";
        if (c.paused < 0) {
            EXPECT_EQ(game_paused, 0) << "the refresh tick unpauses";
        }
        // The pending rotation 2 must have become the map's rotation, although the game was paused
        // when it was asked for.
        if (c.rotation < 8) {
            EXPECT_EQ(g_world_map.rotation, c.rotation);
        }
    }
    g_world_map.set_rotation(0);
}

TEST_F(GameTickTest, AWeekIs200TicksAMonthFourWeeksAYearTwelveMonths) {
    // Starts in month 10 of year 1200, so that two months are enough to cross a year's end.
    lords.set_cycle_counters(10, 1200);
    std::vector<int32_t> week_ticks, month_ticks, year_ticks;
    // One tick more than two months: tick 1601 must add no entry to the lists, which shows that
    // the flags last a single tick.
    for (int32_t t = 1; t <= 2 * 800 + 1; ++t) {
        run_game_tick();
        if (lords.game.new_week) week_ticks.push_back(t);
        if (lords.game.new_month) month_ticks.push_back(t);
        if (lords.game.new_year) year_ticks.push_back(t);
        // Holds at phases 1, 51, 101 and 151, so the first tick of a week raises it, not the tick
        // that ends the week.
        EXPECT_EQ(lords.game.tick_50_flag, lords.phase % 50 == 1 ? 1 : 0);
        EXPECT_EQ(week_flag, lords.phase == 0 ? 1 : 0);
    }
    // The first tick after phase 199 starts a week; every fourth also a month.
    EXPECT_EQ(week_ticks, (std::vector<int32_t>{200, 400, 600, 800, 1000, 1200, 1400, 1600}));
    EXPECT_EQ(month_ticks, (std::vector<int32_t>{800, 1600}));
    EXPECT_EQ(year_ticks, (std::vector<int32_t>{1600}));
    // The month goes from 10 to 11 at tick 800 and wraps to 0 at tick 1600, which also moves the
    // year to 1201.
    EXPECT_EQ(lords.game.scenario_month, 0);
    EXPECT_EQ(lords.game.scenario_year, 1201);
    EXPECT_EQ(lords.game.scenario_week, 0);
    EXPECT_EQ(lords.game.game_clock, 1601);
}

TEST_F(GameTickTest, FrozenTimeAndTheEditorsCountNoWeeks) {
    struct Case {
        int32_t mode, frozen, screen;
    };
    for (const Case& c : {Case{GAME_MODE_MILITARY, 1, SCREEN_GAME}, Case{GAME_MODE_MAP_EDITOR, 0, SCREEN_EDITOR_VIEW},
                          Case{GAME_MODE_SCENARIO_EDITOR, 0, SCREEN_GAME}}) {
        test::reset_simulation();
        g_game_facts.game_mode = c.mode;
        g_screen_state.screen = c.screen;
        publish_game_facts();
        time_frozen = c.frozen;
        // 800 ticks are four weeks of 200, just enough for a month to pass if the calendar were
        // running.
        for (int32_t t = 0; t < 800; ++t) {
            run_game_tick();
            EXPECT_EQ(lords.game.new_week + lords.game.new_month, 0);
        }
        // Four counted weeks would bring the week back to 0 as well; it is the month, and the
        // flags tested in the loop, that show a calendar standing still.
        EXPECT_EQ(lords.game.scenario_week, 0) << c.mode;
        EXPECT_EQ(lords.game.scenario_month, 0) << c.mode;
        EXPECT_EQ(lords.phase, 0) << "the phase goes on wrapping";
        EXPECT_EQ(lords.game.game_clock, 800) << "the clock counts in the editors too";
    }
}

// The warning overlay is this machine's screen: it holds the calendar of a
// single-player game only, as it holds the plants' growth.
TEST_F(GameTickTest, TheWarningOverlayHoldsTheCalendarInSinglePlayerOnly) {
    for (int32_t networked : {0, 1}) {
        test::reset_simulation();
        g_net_session.networked = networked;
        show_overlay(20, 1);
        publish_game_facts();
        for (int32_t t = 0; t < 800; ++t) run_game_tick();
        // The 800 ticks make exactly one month where the calendar runs, so the networked pass ends
        // in month 1 and the other stays in month 0.
        EXPECT_EQ(lords.game.scenario_month, networked != 0 ? 1 : 0) << networked;
        EXPECT_EQ(lords.phase, 0);
        // The overlays are cleared by hand so that the next pass or test does not start with the
        // warning still up.
        for (ScreenOverlay& o : g_screen_overlays) o = ScreenOverlay{};
    }
}

// Asks periodic_job() directly, without running ticks: it maps a phase to a job and an argument.
// In a run of phases the argument counts upwards, so phase 149 recounts row 149 - 110 = 39.
TEST_F(GameTickTest, EachPhaseHasItsJob) {
    using J = PeriodicJob;
    struct Case {
        int32_t phase;
        J job;
        int32_t argument;
    };
    // The rows pin the first and last phase of the runs and idle phases beside them. The run after
    // phase 100 starts at 101 with argument 1, and 200, past the week's last phase, gives no job.
    const Case cases[] = {
        {0, J::None, 0},
        {9, J::None, 0},
        {10, J::BuildEnemyList, 0},
        {18, J::BuildEnemyList, 8},
        {19, J::None, 0},
        {20, J::None, 0},
        {25, J::VegetationSpreadLimit, 0},
        {30, J::None, 0},
        {40, J::DecayMoatLoads, 0},
        {60, J::BuildEnemyList, 0},
        {68, J::BuildEnemyList, 8},
        {80, J::SpawnHouseFamilies, 0},
        {95, J::AssignWorkers, 0},
        {100, J::None, 0},
        {101, J::BuildEnemyList, 1},
        {108, J::BuildEnemyList, 8},
        {109, J::None, 0},
        {110, J::RecountSectorRow, 0},
        {149, J::RecountSectorRow, 39},
        {150, J::DeriveSectorMarks, 0},
        {151, J::DeriveSectorMarksSecond, 0},
        {152, J::ComputeForcePoints, 0},
        {153, J::None, 0},
        {160, J::BuildEnemyList, 0},
        {168, J::BuildEnemyList, 8},
        {170, J::None, 0},
        {180, J::BalanceChickens, 0},
        {190, J::CountFreeHorses, 0},
        {199, J::None, 0},
        {200, J::None, 0},
    };
    for (const Case& c : cases) {
        const PeriodicJobCall call = periodic_job(c.phase);
        EXPECT_EQ(call.job, c.job) << c.phase;
        EXPECT_EQ(call.argument, c.argument) << c.phase;
    }
    // Lord 0's enemy list is built in three of the four runs, never in 100-108.
    int32_t lord0 = 0;
    // Goes through a whole week; argument 0 turns up at phases 10, 60 and 160.
    for (int32_t p = 0; p < PHASES_PER_WEEK; ++p) {
        const PeriodicJobCall call = periodic_job(p);
        if (call.job == J::BuildEnemyList && call.argument == 0) ++lord0;
    }
    EXPECT_EQ(lord0, 3);
}

TEST_F(GameTickTest, TheHorsesAreCountedAtPhase190AndHousesGrowOnANewMonth) {
    const int32_t stables = build_live(BUILDING_STABLES);
    // Four horses held less one out leave three free, the number expected below.
    at(stables).horses_held = 4;
    at(stables).horses_out = 1;
    const int32_t house = build_live(BUILDING_HOUSE, 1, 100, 150);
    at(house).creation_month = 0;
    // 40 people of lord 1: the statistics count them every tick.
    g_chimp_manager.clear_all_chimps();
    for (int32_t i = 0; i < 40; ++i)
        ASSERT_NE(g_chimp_manager.spawn_chimp(1, 0, (120 + i) * 8, 120 * 8, 8, PERSON_PEASANT), 0);
    lords.set_cycle_counters(0, 2);  // 24 months after the house was built
    // After 190 ticks the phase reads 190, but its job has not run yet: a tick does the job of the
    // phase it starts from, so the count comes with tick 191.
    ticks(190);
    EXPECT_EQ(lord1.free_horses, 0);
    ticks(1);
    EXPECT_EQ(lord1.free_horses, 3);
    // 190 + 1 + 608 makes 799 ticks, the last moment before the month ends.
    ticks(800 - 191 - 1);
    EXPECT_EQ(at(house).house_level, 0);
    ticks(1);  // the month ends
    EXPECT_EQ(lord1.population, 40);
    EXPECT_EQ(at(house).house_level, 1);
    g_chimp_manager.clear_all_chimps();
}

TEST_F(GameTickTest, ASaveOrAResynchronisationRunsOnlyItsProtocolStep) {
    add_probe();
    g_net_session.networked = 1;
    g_net_session.wait_state = 1;
    // Taken once for the whole test, since none of the ticks below may move any of its four
    // values.
    const Snapshot before = snap();
    run_game_tick();
    EXPECT_EQ(snap(), before);
    EXPECT_FALSE(world_updates_ran());
    g_net_session.wait_state = 0;

    struct Case {
        int32_t from, to;
    };
    // States 10, 1 and 3 step on by one; 2 and 11 stay where they are in a tick by themselves. The
    // state is set anew for each case, so no case depends on the step before it.
    for (const Case& c : {Case{10, 11}, Case{1, 2}, Case{3, 4}, Case{2, 2}, Case{11, 11}}) {
        g_net_session.sync_state = c.from;
        run_game_tick();
        EXPECT_EQ(g_net_session.sync_state, c.to) << c.from;
        EXPECT_EQ(snap(), before) << c.from;
        EXPECT_FALSE(world_updates_ran());
    }
    // Session state is global: a state other than 0 left here would hold the ticks of later tests.
    // The ring is emptied too, so that nothing queued by the steps is carried over.
    g_net_session.sync_state = 0;
    g_net_session.ring = ChoreRing{};
}

}  // namespace
}  // namespace vk
