// The runtime of the running mission, once per logic tick: the countdown to
// the victory or defeat screen once the local lord's outcome is set;
// otherwise, four times per 200-tick week, the scenario's dated events in
// date order: invasions arrive as forces of the siege planner, messages are
// spoken, triggers test their conditions and run their actions. Every
// decision uses only the shared random table and the game state, so every
// machine takes the same branches; the speaker messages and the screens are
// this machine's presentation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t TRIGGER_ACTION_SLOTS = 32;
// The ticks of one month of the countdown condition.
constexpr int32_t COUNTDOWN_TICKS_PER_MONTH = 800;
// The outcome's countdown to its screen, and a custom siege map's defeat's.
constexpr int32_t OUTCOME_COUNTDOWN = 240;
constexpr int32_t SIEGE_DEFEAT_COUNTDOWN = 640;
// The age at which a trigger action's recent mark is forgotten.
constexpr int32_t RECENT_ACTION_AGE_LIMIT = 1200;

// The runtime's synchronised state besides the scenario record, the lords'
// records and the game-wide flags it shares with the rest of the game
// (`time_frozen`, `attack_warnings_off`, the lady and jester switches and
// the recent trigger actions of the game block). It lies in the lords' game
// block (saved as chunk 1023), so a loaded game counts down and tallies on
// from where it was saved; the record is part of that file format.
struct ScenarioRuntime {
    // Ticks left before the outcome's screen (counted while no message waits
    // and no portrait video plays).
    int32_t message_countdown = 0;
    // An invasion is three months away or less (the lord's behaviour reads it).
    int32_t invasion_alert = 0;
    // By player: the local player's units each player killed, and the units
    // of each player the local player killed (kept by the combat tally).
    int32_t units_lost_to[9] = {};
    int32_t enemies_killed_of[9] = {};
};
static_assert(sizeof(ScenarioRuntime) == 80);
static_assert(offsetof(ScenarioRuntime, invasion_alert) == 4);
static_assert(offsetof(ScenarioRuntime, units_lost_to) == 8);
static_assert(offsetof(ScenarioRuntime, enemies_killed_of) == 44);

// The record in the game block (`GameBlock.scenario_runtime`).
extern ScenarioRuntime& g_scenario_runtime;
// 1 when a trigger with the action fired, then aged at every event pass; 0
// again past 1,200 (the persons' thought lines read it): the game block's
// 32 words at 9772 (`GameBlock.recent_action_age`).
extern int32_t (&recent_action_age)[TRIGGER_ACTION_SLOTS];

// The per-tick runtime (see above). Nothing in a networked game, in the
// editors or while the continue-or-finish question waits.
void scenario_tick();

// The local lord's stock that a goods condition (food, weapons, materials)
// compares with its amount: the good its parameter names, or for parameter
// 0 the condition's whole class summed. 0 for another condition.
int32_t scenario_goods_counted(int32_t slot, int32_t parameter);

// The invasion size of a level: 50, 100, 140, 200 percent (100 for any
// other level).
int32_t invasion_percent(int32_t level);
// The three-month warning's text item (group 198) of an invasion of the
// lord 0..3 with the given troops in all (unscaled).
int32_t invasion_warning_item(int32_t lord, int32_t troops);
// The warning video and speech of an enemy lord 0..3.
const char* invasion_lord_video(int32_t lord);
const char* invasion_lord_speech(int32_t lord);
// "enemy_attack<k>.wav" of a warning text item 1..16 (nullptr outside).
const char* attack_speech(int32_t item);

// The combat's tally of a lost unit: the local player's losses by killer,
// and the local player's kills by victim's player (not in a networked game,
// where the runtime does not run).
void scenario_note_unit_lost(int32_t victim_player, int32_t killer_player);

// --- a free-build game's events and invasions on demand ---

// The launcher's event buttons (the labels' text items).
enum FreebuildEvent : int32_t {
    FREEBUILD_FAIR = 133,
    FREEBUILD_PLAGUE = 139,
    FREEBUILD_TREES_DIE = 143,
    FREEBUILD_RABBITS = 144,
    FREEBUILD_WOLVES = 145,
    FREEBUILD_BANDITS = 146,
    FREEBUILD_ARCHERS = 148,
    FREEBUILD_MARRIAGE = 149,
    FREEBUILD_JESTER = 150,
    FREEBUILD_FIRE = 179,
};
// The most troops of each invasion slot (archers .. tunnellers).
extern const int32_t INVASION_TROOP_MAX[16];
// The trigger action an event button runs (-1 none), and the largest amount
// it asks for (0: no amount; 10 or 50).
int32_t freebuild_event_trigger(int32_t button);
int32_t freebuild_event_max(int32_t button);
// Runs the event for the local lord at once with its amount (held to
// 1..max), with its message, as the scenario's trigger would; false for a
// button that is no event.
bool freebuild_run_event(int32_t button, int32_t amount);
// An attack of the enemy lord 0..3 (owner + 2) with the counts of the
// sixteen troop slots (each held to its limit), unscaled: the engines join
// the new force's engine counts, the troops arrive in groups at its entry.
void freebuild_launch_invasion(int32_t invader, const int32_t troops[16]);

}  // namespace vk
