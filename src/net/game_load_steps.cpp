#include "net/game_load_steps.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "buildings/workers.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "world/ambient_effects.h"
#include "world/minimap_marks.h"
#include "world/sector_map.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"
#include "world/world_map.h"
#include "military/siege_ai.h"
#include "military/tribes.h"
#include "missions/availability.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "missions/scenario_runtime.h"
#include "missions/tutorial.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "platform/host_interface.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sound/music_director.h"
#include "platform/sprites/sprite_store.h"

#include <algorithm>
#include <cstring>

namespace vk {

namespace {

constexpr int32_t SECTOR_ROWS_RECOUNTED = 40;

}  // namespace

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
    const uint32_t type = g_save_file_reader.game.scenario_type;
    if (type <= 3) scenario_type = static_cast<int32_t>(type);
    // The level the game was played at (a file written before it was kept
    // leaves the level chosen last).
    if (g_lords_state.game.level_played > 0) level_choice = g_lords_state.game.level_played - 1;
    rebuild_presence_after_load();
    rebuild_sync_selection_counts();
    rebuild_castle_distance();
    rearm_outcome_after_load();
    resume_tutorial_after_load();
}

void resume_tutorial_after_load() {
    if (g_game_facts.game_mode == GAME_MODE_TUTORIAL) tutorial_resume(g_lords_state.game.tutorial_progress);
}

void keep_progress_before_save() {
    if (g_game_facts.game_mode == GAME_MODE_TUTORIAL) tutorial_keep_progress(g_lords_state.game.tutorial_progress);
}

void rebuild_presence_after_load() {
    ChimpManager& m = g_chimp_manager;
    std::memset(m.presence, 0, sizeof m.presence);
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        const Chimp& c = m.slots[s];
        if (c.status == CHIMP_FREE) continue;
        if (c.large_unit != 0) m.mark_chimp_presence(s);
        if (c.tile >= 0 && c.tile < MAP_TILES) m.presence[c.tile] |= c.owner_bit;
    }
    std::memcpy(g_world_map.presence_bits, m.presence, sizeof m.presence);
    mark_fire_presence();
}

void rebuild_sync_selection_counts() {
    ChimpManager& m = g_chimp_manager;
    std::fill(std::begin(m.sync_selection_count), std::end(m.sync_selection_count), 0);
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        const int32_t player = m.slots[s].sync_selection_player;
        if (m.slots[s].status != CHIMP_FREE && player >= 1 && player <= 8) ++m.sync_selection_count[player];
    }
}

void rebuild_castle_distance() {
    const int32_t limit = g_siege_ai.scan_distance_limit;
    if (limit > 0) g_tile_searcher.draw_castle_distance(limit);
    else std::fill(std::begin(g_world_map.castle_distance), std::end(g_world_map.castle_distance), uint8_t{0});
}

void rearm_outcome_after_load() {
    // The runtime runs in single player only; the local lord of a networked
    // game is another on every machine, and the countdown is synchronised.
    if (g_net_session.networked != 0) return;
    const LordRecord* l = g_lords_state.lord(g_net_session.local_slot);
    ScenarioRuntime& rt = g_scenario_runtime;
    if (l != nullptr && l->outcome != 0 && rt.message_countdown <= 0) rt.message_countdown = 1;
}

void rebuild_after_resync() {
    WorldMap& m = g_world_map;
    // The emitters of the repaired map, and the ambience's step over them
    // (on every machine alike, after the globals' random table).
    collect_ambient_emitters();
    ambient_effects_tick();
    g_tile_searcher.stamp = 1;
    std::fill(std::begin(m.search_stamp), std::end(m.search_stamp), int16_t{0});
    for (int32_t row = 0; row < SECTOR_ROWS_RECOUNTED; ++row) recount_sector_row(row);
    minimap_request_redraw(1);
    g_structure_table.high_water = STRUCTURE_SLOTS;
    g_chimp_manager.high_water = CHIMP_SLOTS;
    g_missile_table.high_water = MISSILE_SLOTS;
    g_vegetation.high_water = PLANT_SLOTS;
    m.moat_tiles.high_water = MOAT_TILE_SLOTS;
    m.pitch_ditches.high_water = PITCH_DITCH_SLOTS;
    assign_workers();
    g_tile_searcher.regions_stale = 1;
}

void install_game_load_steps() {
    static bool installed = false;
    if (installed) return;
    installed = g_save_file_reader.add_before_commit_step(prepare_for_loaded_game) &&
                g_save_file_reader.add_after_load_step(finish_loaded_game) &&
                g_save_file_reader.add_before_save_step(keep_progress_before_save);
}

}  // namespace vk
