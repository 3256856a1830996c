/*
 * Hands out force numbers in rotation and restarts a force's record in one shared block; neither
 * step writes the owner, so a reused number keeps its former one until that is set elsewhere.
 */
#include "military/siege_force_standins.h"

#include "buildings/lords.h"

#include <cstring>

namespace vk {

SiegeForces g_siege_forces;

namespace {
constexpr int32_t LAST_FORCE = SIEGE_FORCES - 1;
constexpr int32_t LAST_ENTRY_SLOT = 7;
}  // namespace

int32_t siege_ai_next_force() {
    SiegeForces& f = g_siege_forces;
    // 48 gives 49, while 49 or anything below 1 gives 1, so entry 0 stays unused.
    f.force_counter = f.force_counter >= LAST_FORCE || f.force_counter < 1 ? 1 : f.force_counter + 1;
    return f.force_counter;
}

void siege_ai_reset_force(int32_t force, int32_t entry_choice) {
    if (force < 1 || force > LAST_FORCE) return;
    SiegeForces& f = g_siege_forces;
    std::memset(f.force_engines[force], 0, sizeof f.force_engines[force]);
    int32_t slot = g_lords_state.pick_entry_signpost();
    if (entry_choice >= 1 && entry_choice <= 8) slot = entry_choice - 1;
    else if (entry_choice > 8) slot = LAST_ENTRY_SLOT;
    // Only the signpost's pick, kept for choices of 0 or below, can fail this test.
    if (slot < 0 || slot > LAST_ENTRY_SLOT) slot = 0;
    f.force_entry_slot[force] = slot;
    f.entry_slot_chosen = slot;
}

int32_t siege_ai_all_forces_retreating() { return 0; }

}  // namespace vk
