/*
 * Puts the scenario, troop-wave, herd and tutorial values of the lords' game block into their idle
 * state for a new game, and range-checks such values in a loaded block, which passes only when
 * every check holds.
 */
#include "buildings/game_block_runtime.h"

#include "buildings/lords.h"
#include "world/screen_order.h"

#include <cstring>

namespace vk {
namespace {

bool in_range(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// An x of 0 marks an empty point, which passes whatever its y is; one filled point off the map
// fails the whole table.
bool points_valid(const int16_t (&points)[HERD_SPAWN_POINTS][2]) {
    for (const auto& p : points)
        if (p[0] != 0 && tile_at(p[0], p[1]) < 0) return false;
    return true;
}

}  // namespace

void clear_game_block_runtime(GameBlock& g) { g.troop_waves.countdown = -1; }

void start_game_block_runtime(GameBlock& g) {
    g.scenario_runtime = ScenarioRuntime{};
    std::memset(g.recent_action_age, 0, sizeof g.recent_action_age);
    // The idle countdown is -1, not 0, so zeroing this field would not give the state in which no
    // wave is pending.
    g.troop_waves.countdown = -1;
    g.troop_waves.army_purchased = 0;
    g.herd_points = HerdPoints{};
    g.rabbit_boom_countdown = 0;
    g.delivery_stats = DeliveryStats{};
    g.tutorial_progress = TutorialProgress{};
}

bool game_block_runtime_valid(const GameBlock& g) {
    const ScenarioRuntime& r = g.scenario_runtime;
    if (!in_range(r.message_countdown, 0, SIEGE_DEFEAT_COUNTDOWN) || !in_range(r.invasion_alert, 0, 1)) return false;
    for (int32_t k = 0; k < 9; ++k)
        if (r.units_lost_to[k] < 0 || r.enemies_killed_of[k] < 0) return false;
    for (int32_t age : g.recent_action_age)
        if (!in_range(age, 0, RECENT_ACTION_AGE_LIMIT)) return false;
    const TroopWaves& w = g.troop_waves;
    if (!in_range(w.countdown, -1, WAVE_INTERVAL) || w.start_deer < 0 || !in_range(w.army_purchased, 0, 1))
        return false;
    if (!in_range(g.level_played, 0, 4)) return false;
    if (g.start_tunnellers < 0 || !in_range(g.rabbit_boom_countdown, 0, RABBIT_BOOM_TICKS)) return false;
    if (!tutorial_progress_valid(g.tutorial_progress)) return false;
    return points_valid(g.herd_points.deer) && points_valid(g.herd_points.rabbits) && points_valid(g.herd_points.bears);
}

}  // namespace vk
