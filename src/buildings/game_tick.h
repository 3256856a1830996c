// The game tick: one simulation step in its fixed order, the 200-phase
// scheduler of the lords' periodic jobs and the calendar.
//
// Every machine of a networked game runs the same commands at the same ticks
// and then this same order; no step may be moved, skipped or repeated on one
// machine only.
#pragma once

#include "buildings/goods.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/tribes.h"

#include <cstdint>

namespace vk {

constexpr int32_t PHASES_PER_WEEK = 200;
constexpr int32_t WEEKS_PER_MONTH = 4;
constexpr int32_t MONTHS_PER_YEAR = 12;

// The game tick's own state: the clock of the simulation, the pause and the
// shared serial counter. One object, `g_game_tick`; the names below are
// its fields under the names the game uses.
struct GameTick {
    // Ticks the simulation has advanced (chunk 1046); only `run_game_tick`
    // advances it, and commands are scheduled against it.
    int32_t tick_counter = 0;
    // The shared serial counter of persons, buildings, missiles and groups
    // (chunk 1035): each creation takes the current value and increments it.
    // It starts at 1: 0 is "none" wherever a serial names something (a
    // multi-piece building's link id is the counter's value).
    int32_t serial_counter = 1;
    // While set the calendar does not advance (chunk 1074).
    int32_t time_frozen = 0;
    // The tick counter's value when the current saved game or map was loaded.
    int32_t load_tick = 0;
    // 0 running, positive paused, negative: one refresh tick that runs the
    // world updates without advancing, then 0.
    int32_t game_paused = 0;
    // Set on the tick on which the 200-tick cycle of the lords' jobs wrapped.
    int32_t week_flag = 0;
    // Cleared at the start of every tick; set when a view rotation is pending
    // or the displayed-height animation completed: the tick's world updates
    // run even while paused (a single-player pause only).
    int32_t force_world_step = 0;
    // The map editor's halt: while set the world updates do not run.
    int32_t editor_halt = 0;
    // Calls of `run_game_tick`, advancing or not: what this machine's frame
    // loop ran. Local, not synchronised.
    int32_t ticks_run = 0;

    // The state of a new game; the local count of ticks run stays.
    void reset_state() {
        const int32_t ran = ticks_run;
        *this = GameTick{};
        ticks_run = ran;
    }
};

extern GameTick g_game_tick;

extern int32_t& tick_counter;
extern int32_t& load_tick;
extern int32_t& game_paused;
extern int32_t& week_flag;
extern int32_t& force_world_step;
extern int32_t& editor_halt;
extern int32_t& time_frozen;
extern int32_t& ticks_run;

// The slow jobs of the 200-phase scheduler.
enum class PeriodicJob : int32_t {
    None,
    BuildEnemyList,  // argument: the lord 0..8
    VegetationSpreadLimit,
    DecayMoatLoads,
    SpawnHouseFamilies,
    AssignWorkers,
    RecountSectorRow,  // argument: the row 0..39
    DeriveSectorMarks,
    DeriveSectorMarksSecond,
    ComputeForcePoints,
    BalanceChickens,
    CountFreeHorses,
};
struct PeriodicJobCall {
    PeriodicJob job;
    int32_t argument;
};
// The job of a phase 0..199 (None for the idle phases and any other value).
PeriodicJobCall periodic_job(int32_t phase);

// The game tick of the global lords' state.
void run_game_tick();
// The map's upkeep alone, as a paused tick runs it (a pending rotation, the
// build preview, relinking, regions, the map passes): the world does not
// advance. For a world an unattended run's driver holds.
void run_map_upkeep();

// The local lord's start of game on the global state: 0 no keep yet,
// -1 no granary yet, 1 done.
int32_t start_placement_state(int32_t lord);

// The origin tile of a used building's footprint; false for a slot without one.
bool structure_origin(int32_t slot, int32_t& x, int32_t& y);
// The type of the building in a used slot, 0 for none.
int32_t structure_type(int32_t slot);

}  // namespace vk
