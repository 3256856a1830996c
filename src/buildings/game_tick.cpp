/*
 * Advances the simulation one step at a time. A networked save or resynchronisation takes over the
 * whole tick; otherwise the clock and one phase of the lords' jobs advance, the map upkeep follows
 * and, past the pause gate, the world updates run. The phase counts 0..199, and its wrap to 0
 * starts a calendar week, whose flags release the weekly and monthly economy in the same call. The
 * upkeep runs even while paused and can set force_world_step, which carries that tick through the
 * pause gate. The pause, clock and flags live in g_game_tick and are reached here through
 * references.
 */
#include "buildings/game_tick.h"

#include "buildings/build_undo.h"
#include "buildings/goods.h"
#include "buildings/household.h"
#include "buildings/lord_stats.h"
#include "buildings/market.h"
#include "buildings/popularity.h"
#include "buildings/workers.h"
#include "military/tribes.h"
#include "missions/scenario.h"
#include "net/alliances.h"
#include "net/game_end.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/combat.h"
#include "people/missiles.h"
#include "platform/core/random_table.h"
#include "platform/host_interface.h"
#include "net/game_facts.h"
#include "world/ambient_effects.h"
#include "world/map_markers.h"
#include "world/map_passes.h"
#include "world/minimap_marks.h"
#include "world/moat_tiles.h"
#include "world/pitch_ditches.h"
#include "world/sector_map.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"
#include "world/world_map.h"

namespace vk {

GameTick g_game_tick;
// These names are references into g_game_tick, so they go on showing the current values after
// reset_state assigns a fresh GameTick over the object.
int32_t& tick_counter = g_game_tick.tick_counter;
int32_t& load_tick = g_game_tick.load_tick;
int32_t& game_paused = g_game_tick.game_paused;
int32_t& week_flag = g_game_tick.week_flag;
int32_t& force_world_step = g_game_tick.force_world_step;
int32_t& editor_halt = g_game_tick.editor_halt;
int32_t& time_frozen = g_game_tick.time_frozen;
int32_t& ticks_run = g_game_tick.ticks_run;

namespace {

// An unanswered end-of-game proposal is answered after this many ms.
constexpr uint32_t END_VOTE_ANSWER_MS = 11000;

bool in_editor(int32_t mode) { return mode == GAME_MODE_MAP_EDITOR || mode == GAME_MODE_SCENARIO_EDITOR; }

// Steps 2 and 3 of the tick: a networked save or a resynchronisation in
// progress runs only its protocol step. True when the tick ends here.
bool protocol_step() {
    NetSession& net = g_net_session;
    // A pending save comes before a resynchronisation. It ends the tick on every machine that has
    // wait_state set, although only the host has work to do in it.
    if (net.wait_state != 0) {
        if (net.is_host) wait_all_saved();
        return true;
    }
    if (net.sync_state == 0) return false;
    if (net.is_host) {
        // State 10 has to be tested before the last branch, because "greater than 2" would catch
        // it as well.
        if (net.sync_state == 10) resync_collect_totals();
        else if (net.sync_state == 1) resync_measure_objects();
        else if (net.sync_state == 2) resync_send_objects();
        else if (net.sync_state > 2) resync_wait_applied();
        return true;
    }
    // Each branch moves on to a state that no branch here matches (10 to 11, 1 to 2, 3 to 4), so a
    // chore is queued once and later ticks just wait until the state is changed elsewhere.
    if (net.sync_state == 10) {
        net.sync_state = 11;
        net.queue_chore(CHORE_RESYNC_REPORT);
    } else if (net.sync_state == 1) {
        net.sync_state = 2;
        net.queue_chore(CHORE_RESYNC_ARRAYS);
    } else if (net.sync_state == 3) {
        net.sync_state = 4;
        net.queue_chore(CHORE_RESYNC_APPLIED);
    }
    return true;
}

// Step 4: an end-of-game proposal left unanswered for 11 s is answered.
// The only wall-clock use of the tick; the command changes no lock-step state.
void answer_end_vote() {
    EndVote& vote = g_end_vote;
    if (vote.awaiting_answer == 0) return;
    // The clock the vote's arrival was noted on.
    if (g_game_end.clock() - vote.arrived_ms <= END_VOTE_ANSWER_MS) return;
    // Clearing the flag lets the answer go out once instead of on every later tick. A proposal
    // noted at 5,000 ms is still left alone at 16,000 and answered on the first tick after that.
    vote.awaiting_answer = 0;
    g_net_session.ring.chore_params[0] = 2;
    g_net_session.queue_chore(CHORE_ANSWER_END);
}

// Step 6: the map upkeep, paused or not.
void map_upkeep() {
    WorldMap& map = g_world_map;
    TileSearcher& searcher = g_tile_searcher;
    map.apply_pending_rotation();
    // Cleared after the rotation and right before step_height_view, so a flag found set below
    // comes from the height step of this tick and not from an earlier one.
    map.run_tick_while_paused = 0;
    map.step_height_view();
    if (map.run_tick_while_paused != 0) force_world_step = 1;
    cycle_build_preview();
    relink_structures_with_searcher();
    searcher.relabel_regions(RELABEL_WHEN_DUE);
    run_map_passes(map);
    searcher.set_changed_rows(CHANGED_ROWS_NONE);
    g_structure_table.charge_editor_placements();
    minimap_expire_alerts();
}

// Step 9: the world updates in their fixed order.
void world_updates(LordsState& lords) {
    lords.reset_lord_tick_counters();
    vegetation_wind_cycle();
    g_structure_table.update_structures();
    pitch_ditch_tick();
    vegetation_tick();
    scenario_tick();
    check_team_victory();
    expire_alliance_offers();
    siege_ai_tick();
    g_tile_searcher.update_region_links();
    update_all_chimps();
    update_missiles();
    repair_tile_chimp_lists();
    consume_food();
    record_lord_stats();
    validate_groups();
    tribe_table_tick();
    launch_ai_troop_waves();
    respawn_deer_herd();
    ambient_effects_tick();
    exclusion_radius_tick();
    undo_tick();
    expire_map_markers();
}

}  // namespace

void LordsState::run_game_tick() {
    // Counted before any early return, so ticks that only run a protocol step are included.
    ++ticks_run;
    force_world_step = 0;
    if (protocol_step()) return;
    answer_end_vote();

    // Advance: the cursors, the tick counter and the periodic job. In a
    // networked game this machine's screen never decides whether its world
    // advances: the pacing holds a machine back, not its screen.
    const bool on_game_screen = g_net_session.networked != 0 || g_game_facts.game_view_shown != 0;
    // Read before map_upkeep applies the rotation, because the answer is needed twice: to let the
    // clock advance and to force the world updates.
    const bool rotation_pending = g_world_map.pending_rotation < 8;
    week_flag = 0;
    // A pending rotation advances the clock even while game_paused is set, but not under a pausing
    // menu. Both random cursors move exactly once with each counted tick; moving them elsewhere
    // would break the tie between tick_counter and the random sequence.
    if (on_game_screen && (game_paused == 0 || rotation_pending) && g_game_facts.paused_by_menu == 0) {
        g_random_table.next_random_a();
        g_random_table.next_random_b();
        ++tick_counter;
        run_periodic_phase();
    }
    if (rotation_pending) force_world_step = 1;

    map_upkeep();

    // The pause gate.
    if (force_world_step == 0) {
        // A positive pause ends the tick here. A negative one is used up: with -1 the clock stood
        // still above, the value becomes 0, the world updates run once without asking about the
        // menu, and the next tick is an ordinary one.
        if (game_paused > 0) return;
        if (game_paused < 0) game_paused = 0;
        else if (g_game_facts.paused_by_menu != 0) return;
    }
    // The editor's halt and a hidden game screen stop the world updates even when force_world_step
    // has opened the pause gate.
    if (g_game_facts.game_mode == GAME_MODE_MAP_EDITOR && editor_halt != 0) return;
    if (!on_game_screen) return;
    world_updates(*this);
}

// A force_world_step set by this call alone has no effect, since run_game_tick clears it before
// doing anything else.
void run_map_upkeep() { map_upkeep(); }

PeriodicJobCall periodic_job(int32_t p) {
    using J = PeriodicJob;
    if (p >= 10 && p <= 18) return {J::BuildEnemyList, p - 10};
    if (p == 25) return {J::VegetationSpreadLimit, 0};
    if (p == 40) return {J::DecayMoatLoads, 0};
    if (p >= 60 && p <= 68) return {J::BuildEnemyList, p - 60};
    if (p == 80) return {J::SpawnHouseFamilies, 0};
    if (p == 95) return {J::AssignWorkers, 0};
    // This band leaves out lord 0: phase 101 gives lord 1 and phase 108 gives lord 8, while the
    // other three bands cover 0..8.
    if (p >= 101 && p <= 108) return {J::BuildEnemyList, p - 100};
    // One row is recounted per phase, row 0 at 110 and row 39 at 149, so the marks derived at 150
    // and 151 follow a complete recount.
    if (p >= 110 && p <= 149) return {J::RecountSectorRow, p - 110};
    if (p == 150) return {J::DeriveSectorMarks, 0};
    if (p == 151) return {J::DeriveSectorMarksSecond, 0};
    if (p == 152) return {J::ComputeForcePoints, 0};
    if (p >= 160 && p <= 168) return {J::BuildEnemyList, p - 160};
    if (p == 180) return {J::BalanceChickens, 0};
    if (p == 190) return {J::CountFreeHorses, 0};
    return {J::None, 0};
}

void LordsState::run_periodic_phase() {
    // The job is chosen by the phase before the increment, the calendar by the phase after it. At
    // 199 the job lookup sees 199, then phase becomes 0 and the new week begins in the same call.
    const PeriodicJobCall call = periodic_job(phase);
    switch (call.job) {
        case PeriodicJob::BuildEnemyList: build_enemy_list(call.argument); break;
        case PeriodicJob::VegetationSpreadLimit: vegetation_spread_limit(); break;
        case PeriodicJob::DecayMoatLoads: decay_moat_loads(); break;
        case PeriodicJob::SpawnHouseFamilies: spawn_house_families(); break;
        case PeriodicJob::AssignWorkers: assign_workers(); break;
        case PeriodicJob::RecountSectorRow: recount_sector_row(call.argument); break;
        case PeriodicJob::DeriveSectorMarks: derive_sector_marks(); break;
        case PeriodicJob::DeriveSectorMarksSecond: derive_sector_marks_second(); break;
        case PeriodicJob::ComputeForcePoints: compute_force_points(); break;
        case PeriodicJob::BalanceChickens: balance_chickens(); break;
        case PeriodicJob::CountFreeHorses: count_free_horses(); break;
        case PeriodicJob::None: break;
    }

    const bool networked = g_net_session.networked != 0;
    if (networked) compare_sync_checksums();
    ++phase;
    if (phase >= PHASES_PER_WEEK) {
        phase = 0;
        week_flag = 1;
        if (networked) compute_sync_checksums(0);
    }
    ++game.game_clock;
    // In the editors the jobs, the phase and game_clock still advance, but the calendar and the
    // economy below do not.
    if (in_editor(g_game_facts.game_mode)) return;

    update_cycle_flags(phase == 0 ? 1 : 0, phase);
    // The flags last one call, as update_cycle_flags clears them each time, so this block runs
    // once per week. With the calendar held it does not run at all, while popularity and
    // immigration go on every tick.
    if (game.new_week != 0) {
        update_crowding();
        update_trader_visits();
        collect_taxes();
        set_ale_interval();
        count_good_and_bad_things();
        update_work_rate();
    }
    if (game.new_month != 0) g_structure_table.update_housing_levels();
    update_popularity();
    update_immigration();
}

void LordsState::update_cycle_flags(int32_t first_tick_of_week, int32_t phase_now) {
    GameBlock& g = game;
    g.new_week = g.new_month = g.new_year = g.tick_50_flag = 0;
    // Set at phases 1, 51, 101 and 151. It comes before the check for a held calendar, so it keeps
    // firing while time is frozen.
    if (phase_now % 50 == 1) g.tick_50_flag = 1;
    // The warning overlay is this machine's screen: it holds the calendar in
    // single player only, as it holds the plants' growth.
    const bool overlay_stops = g_net_session.networked == 0 && g_game_facts.warning_shown != 0;
    if (time_frozen != 0 || overlay_stops || first_tick_of_week == 0) return;
    g.new_week = 1;
    // The carry goes up only on overflow: week 3 becomes 4, falls back to 0 and starts a month;
    // month 11 likewise falls back to 0 and starts a year.
    if (++g.scenario_week < WEEKS_PER_MONTH) return;
    g.scenario_week = 0;
    g.new_month = 1;
    if (++g.scenario_month < MONTHS_PER_YEAR) return;
    g.scenario_month = 0;
    g.new_year = 1;
    ++g.scenario_year;
}

// The month counts from 0, so 11 is the last of a year. Clearing the flags keeps a jump in the
// date from setting off weekly or monthly work.
void LordsState::set_cycle_counters(int32_t month, int32_t year) {
    game.scenario_month = month;
    game.scenario_year = year;
    game.scenario_week = 0;
    game.new_week = game.new_month = game.new_year = 0;
}

void run_game_tick() { g_lords_state.run_game_tick(); }

int32_t start_placement_state(int32_t lord) { return g_lords_state.start_placement_state(lord); }

bool structure_origin(int32_t slot, int32_t& x, int32_t& y) {
    const Structure* s = g_structure_table.used(slot);
    // On failure x and y keep whatever the caller had in them.
    if (s == nullptr) return false;
    x = s->tile_x;
    y = s->tile_y;
    return true;
}

int32_t structure_type(int32_t slot) {
    const Structure* s = g_structure_table.used(slot);
    return s != nullptr ? s->type : 0;
}

}  // namespace vk
