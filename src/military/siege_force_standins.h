// Stand-ins for the siege planner's forces that the scenario's invasions
// and bandits call, under their real names with the least they need: the
// force counter, each force's owner, entry slot and engines to build, the
// reset of a force and the retreat test. The siege planner's forces replace
// them here.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t SIEGE_FORCES = 50;  // forces 1..49; entry 0 holds none
constexpr int32_t SIEGE_FORCE_ENGINE_KINDS = 10;

struct SiegeForces {
    int32_t force_counter = 1;                    // the newest force
    int32_t force_owner[SIEGE_FORCES] = {};       // the computer player owning the force
    int32_t force_entry_slot[SIEGE_FORCES] = {};  // the map entry slot 0..7 it arrives at
    // Engines to build: catapults, trebuchets, rams, siege towers, shields.
    uint8_t force_engines[SIEGE_FORCES][SIEGE_FORCE_ENGINE_KINDS] = {};
    int32_t entry_slot_chosen = 0;  // by the last reset of a force
};
extern SiegeForces g_siege_forces;

// The counter's next force: 1..49, wrapping from 49 back to 1.
int32_t siege_ai_next_force();
// A force starts anew: no engines, the entry slot from `pick_entry_signpost`
// or, for an entry choice 1..8, slot choice - 1 (above 8 slot 7).
void siege_ai_reset_force(int32_t force, int32_t entry_choice);
// 1 when every force with groups this tick is retreating. None retreats yet.
int32_t siege_ai_all_forces_retreating();

}  // namespace vk
