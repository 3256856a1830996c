#include "net/game_load_steps.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "missions/availability.h"
#include "missions/scenario.h"
#include "net/game_facts.h"
#include "platform/host_interface.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sound/music_director.h"
#include "platform/sprites/sprite_store.h"

#include <algorithm>

namespace vk {

void prepare_for_loaded_game(int32_t, int32_t) {
    prepare_music_for_load();
    reset_battle_news(host() != nullptr ? static_cast<int32_t>(host()->millis()) : 0);
    std::copy(std::begin(LORD_PALETTE_DEFAULT), std::end(LORD_PALETTE_DEFAULT), LORD_PALETTE);
    g_lords_state.clear_all_unit_lists();
}

void finish_loaded_game(int32_t, int32_t) {
    // The allowed buildings and pages follow the scenario's switches. The
    // scenario of an older file was already brought up to the current layout
    // by the world's fix-up pass (the lords' version steps), which runs
    // before this step; converting it here again would scale an invasion's
    // repeat twice and rebuild the trigger conditions from the new layout.
    scenario_reset_availability();
    g_siege_ai.current_force = -1;
    load_tick = tick_counter;
    if (serial_counter < 1) serial_counter = 1;
}

void install_game_load_steps() {
    static bool installed = false;
    if (installed) return;
    installed = g_save_file_reader.add_before_commit_step(prepare_for_loaded_game) &&
                g_save_file_reader.add_after_load_step(finish_loaded_game);
}

}  // namespace vk
