// The game's list of saved and synchronised state: which chunk of a saved
// game fills which table, each entry's reset and presentation mask, the
// synchronised state that no chunk carries, the steps after a new game's
// resets and the checks of a loaded chunk. The container and the walks of a
// list are the platform's (platform/savedata/save_chunk_table.h).
#include "net/state_list.h"

#include "buildings/building_chunks.h"
#include "buildings/game_tick.h"
#include "buildings/lord_stats.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/tribe_checks.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "military/herds.h"
#include "military/siege_ai.h"
#include "military/troop_waves.h"
#include "missions/delivery_stats.h"
#include "missions/scenario.h"
#include "missions/scenario_runtime.h"
#include "net/game_facts.h"
#include "net/game_stats.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/combat.h"
#include "people/missiles.h"
#include "platform/core/random_table.h"
#include "platform/savedata/chunk_placeholders.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "world/sector_map.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"
#include "world/world_chunks.h"
#include "world/world_map.h"
#include "world/camera.h"

#include <cstddef>
#include <cstring>

namespace vk {
namespace {

// The random table: both cursors inside the table, every value in range.
bool validate_random_table(const uint8_t* data, uint32_t size, const StagedChunks&) {
    static RandomTable scratch;
    if (size != sizeof(RandomTable)) return false;
    std::memcpy(static_cast<void*>(&scratch), data, sizeof scratch);
    return random_table_valid(scratch);
}

int32_t i32_at(const uint8_t* data, uint32_t index) {
    int32_t v;
    std::memcpy(&v, data + 4 * index, 4);
    return v;
}

// The local lord's slot indexes the lords' records: 1 to 8.
bool validate_local_slot(const uint8_t* data, uint32_t size, const StagedChunks&) {
    return size == 4 && i32_at(data, 0) >= 1 && i32_at(data, 0) <= 8;
}

bool validate_tick_counter(const uint8_t* data, uint32_t size, const StagedChunks&) {
    return size == 4 && i32_at(data, 0) >= 0;
}

// Game modes 0 (military campaign) to 6 (editor on a scenario map).
bool validate_game_mode(const uint8_t* data, uint32_t size, const StagedChunks&) {
    return size == 4 && i32_at(data, 0) >= 0 && i32_at(data, 0) <= 6;
}

// Each lord's palette number picks one of the ten palettes of a collection.
bool validate_lord_palette(const uint8_t* data, uint32_t size, const StagedChunks&) {
    if (size != 32) return false;
    for (uint32_t i = 0; i < 8; ++i)
        if (i32_at(data, i) < 0 || i32_at(data, i) > 9) return false;
    return true;
}

// The music director's state: the mood (a peace level 0 to 2, or 5 in
// battle), the peace cycle 0 to 3 and the silence index 0 to 5, which index
// its tables.
bool validate_music_state(const uint8_t* data, uint32_t size, const StagedChunks&) {
    if (size != 32) return false;
    const int32_t mood = i32_at(data, 0), cycle = i32_at(data, 1), silence = i32_at(data, 2);
    return (mood == 0 || mood == 1 || mood == 2 || mood == 5) && cycle >= 0 && cycle <= 3 && silence >= 0 &&
           silence <= 5;
}

// The siege planner's block: every count and index inside its table.
bool validate_siege_ai_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    static SiegeAi scratch;
    if (size != sizeof(SiegeAi)) return false;
    std::memcpy(static_cast<void*>(&scratch), data, sizeof scratch);
    return siege_ai_block_valid(scratch);
}

// ---------------------------------------------------------------------------
// Resets of the entries whose new-game state is not all zero bytes. Each
// touches only its owner's state; what is derived from other entries is an
// after-reset step below.

void reset_random_table() { g_random_table.fill_random_table(); }
void reset_structures() { g_structure_table.reset_table(); }
void reset_vegetation() {
    g_vegetation.vegetation_clear();
    g_vegetation.vegetation_clear_counters();
}
// The persons, and the statistics page's count of hits that they took.
void reset_chimps() {
    g_chimp_manager.reset_manager();
    clear_combat_counters();
}
void reset_missiles() { missile_table_reset(); }
void reset_lords() { g_lords_state.reset_to_empty(); }
void reset_game_tick() { g_game_tick.reset_state(); }
void reset_searcher() { g_tile_searcher.reset_search_state(); }
void reset_sector_map() { g_sector_map.sector_map_clear(); }
void reset_world_counts() {
    WorldMap& m = g_world_map;
    m.moat_tiles.high_water = MOAT_TILE_SLOTS;
    m.pitch_ditches.high_water = PITCH_DITCH_SLOTS;
    m.playable_size = 400;
}
void reset_siege_ai() { siege_ai_clear(); }
void reset_outcome_popup_state() { outcome_popup_state = 0; }
void reset_tribe_header() {
    TribeTable& t = g_tribe_table;
    t.active_count = 0;
    t.high_water = 1;
    t.spare_word = 0;
    t.move_orders = 0;
    t.single_group_regrouped = 0;
    t.last_selection_group = 0;
}
// A new scenario's values (no events, a new scenario's date and popularity,
// everything allowed); the availability derived from them is rederived.
void reset_scenario() { scenario_clear(); }
void reset_panel_option_flags() {
    for (int32_t& f : panel_option_flags) f = 0;
}

// ---------------------------------------------------------------------------
// After-reset steps, in order: the new map (which draws the tile random
// layer from the random table reset above and prepares every owner for a
// game), the full map size, the regions, the footprints, the relight.

void step_new_map() { g_world_map.reset_world_for_new_map(); }
void step_full_map_size() {
    g_world_map.playable_size = 400;
    g_world_map.set_playable_size(400);
}
void step_relabel() {
    g_tile_searcher.regions_stale = 1;
    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.relabel_regions(RELABEL_NOW);
}
void step_footprints() { register_all_building_footprints(); }
void step_relight() { g_world_map.request_relight(); }

// ---------------------------------------------------------------------------
// Presentation masks of the records that no owner header describes.

// The music director's state: what plays, on this machine only.
// The view's scroll, the rotation, the local lord's slot, the lord colours
// and the attack-warning switch: the local player's view and identity.

// The synchronised state that no chunk carries: reset by every new game and
// every load, hashed with the chunks. Beside each entry stands how it comes
// right after a load (`UnsavedKeeping`): rebuilt from the saved state by a
// named step, set anew by the load's own rules, or harmless to reset. The
// state that decides the game's course and that nothing rebuilds is not
// here: it lies in saved blocks (the scenario runtime with the outcome's
// countdown, the recent trigger actions, the troop waves, the herds' spawn
// points, the rabbit boom, the lords' statistics and deliveries in the game
// block, chunk 1023; the networked results figures in the session's block,
// chunk 1092).
void add_unsaved_state(SaveChunkTable& t) {
    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;
    constexpr UnsavedKeeping REBUILT = UNSAVED_REBUILT, BY_LOAD = UNSAVED_SET_BY_LOAD, HARMLESS = UNSAVED_HARMLESS;
    // The game tick's pause and one-tick flags.
    t.add_unsaved(g_game_tick.load_tick, reset_game_tick, "GameTick.load_tick", BY_LOAD,
                  "finish_loaded_game sets it to the loaded tick: the tick of this machine's last load, which the "
                  "tick pacing and the chat window read");
    t.add_unsaved(g_game_tick.week_flag, reset_game_tick, "GameTick.week_flag", HARMLESS,
                  "set by the tick that wraps the week and cleared at the start of the next; only the frame loop "
                  "reads it");
    t.add_unsaved(g_game_tick.game_paused, reset_game_tick, "GameTick.game_paused", HARMLESS,
                  "this machine's pause key: a load leaves the game running");
    t.add_unsaved(g_game_tick.editor_halt, reset_game_tick, "GameTick.editor_halt", HARMLESS,
                  "the map editor's halt of the world updates, which only the editor sets");
    // The world's layers and lists that the simulation rebuilds.
    t.add_unsaved(m.presence_bits, nullptr, "WorldMap.presence_bits", BY_LOAD,
                  "rebuild_presence_after_load draws it from the persons and fires the file holds, as every tick's "
                  "presence pass does (a reader before the first tick's pass sees the persons where the file "
                  "holds them)");
    t.add_unsaved(m.death_marks, nullptr, "WorldMap.death_marks", HARMLESS,
                  "marks raised where persons of no player died: nothing saved tells where, and no decision reads "
                  "them");
    t.add_unsaved(m.castle_distance, nullptr, "WorldMap.castle_distance", REBUILT,
                  "rebuild_castle_distance draws it again from the saved castle zones (chunk 1028) with the "
                  "distance limit of the siege planner's last scan (saved in its block)");
    t.add_unsaved(m.ambient_emitters.tiles, nullptr, "the ambient emitters' tiles", REBUILT,
                  "collect_ambient_emitters of the world's rebuild finds them again on the saved map");
    t.add_unsaved(m.ambient_emitters.kinds, nullptr, "the ambient emitters' kinds", REBUILT,
                  "collect_ambient_emitters of the world's rebuild");
    t.add_unsaved(m.ambient_emitters.count, nullptr, "the ambient emitters' count", REBUILT,
                  "collect_ambient_emitters of the world's rebuild");
    t.add_unsaved(m.moat_tiles.high_water, reset_world_counts, "WorldMap.moat_tiles.high_water", BY_LOAD,
                  "the world's rebuild sets the capacity: the scans pass the same used entries in the same order");
    t.add_unsaved(m.pitch_ditches.high_water, reset_world_counts, "WorldMap.pitch_ditches.high_water", BY_LOAD,
                  "the world's rebuild sets the capacity: the scans pass the same used entries in the same order");
    // The search engine's regions and links.
    t.add_unsaved(s.regions_stale, reset_searcher, "TileSearcher.regions_stale", BY_LOAD,
                  "the world's rebuild relabels the regions at once (forced), which clears it");
    t.add_unsaved(s.relabel_countdown, reset_searcher, "TileSearcher.relabel_countdown", BY_LOAD,
                  "the forced relabel of the world's rebuild restarts the count at 200");
    t.add_unsaved(s.relabel_tick, reset_searcher, "TileSearcher.relabel_tick", BY_LOAD,
                  "the forced relabel of the world's rebuild notes the loaded tick");
    t.add_unsaved(s.region_count, reset_searcher, "TileSearcher.region_count", REBUILT,
                  "the world's rebuild labels the saved map's regions again (the same, unless the map changed "
                  "after the last relabel)");
    t.add_unsaved(s.region_sizes, reset_searcher, "TileSearcher.region_sizes", REBUILT,
                  "the world's rebuild labels the saved map's regions again");
    t.add_unsaved(s.active_links, reset_searcher, "TileSearcher.active_links", REBUILT,
                  "update_region_links of the world's rebuild counts the saved links (chunk 1031) again");
    t.add_unsaved(s.max_link_users, reset_searcher, "TileSearcher.max_link_users", REBUILT,
                  "update_region_links of the world's rebuild");
    t.add_unsaved(s.attack_spots, reset_searcher, "TileSearcher.attack_spots", HARMLESS,
                  "the result list of the last attack-spot search, read right after the search that fills it");
    // The buildings' table: its bounds, costs and working flags.
    StructureTable& st = g_structure_table;
    t.add_unsaved(st.high_water, reset_structures, "StructureTable.high_water", BY_LOAD,
                  "the world's rebuild sets the capacity: the scans pass the same buildings in the same order");
    t.add_unsaved(st.live_count, reset_structures, "StructureTable.live_count", HARMLESS,
                  "recounted by every tick's building update before its readers (the tutorial, the network "
                  "statistics page)");
    t.add_unsaved(st.costs, reset_structures, "StructureTable.costs", REBUILT,
                  "the table's reset fills it again from the building types' costs, which no game changes");
    t.add_unsaved(st.relink_flag, reset_structures, "StructureTable.relink_flag", BY_LOAD,
                  "set by the table's reset: the first map upkeep links the loaded buildings with the searcher "
                  "again, as the world's rebuild registered their footprints");
    t.add_unsaved(st.placement_extra, reset_structures, "StructureTable.placement_extra", HARMLESS,
                  "the scratch of one build command, set before the building it names is made");
    t.add_unsaved(st.buildings_changed, reset_structures, "StructureTable.buildings_changed", HARMLESS,
                  "cleared by every tick's building update; the towers read it only to redraw their open tops "
                  "(presentation bits of the tiles)");
    t.add_unsaved(st.quiet_removal, reset_structures, "StructureTable.quiet_removal", HARMLESS,
                  "the scratch of one removal");
    t.add_unsaved(st.debug_free_build, reset_structures, "StructureTable.debug_free_build", HARMLESS,
                  "the developer's switch of this machine (single player): a load turns it off");
    // Plants: the scan bound and the counters that decide seeding and dying.
    Vegetation& v = g_vegetation;
    t.add_unsaved(v.organism_count, reset_vegetation, "Vegetation.organism_count", BY_LOAD,
                  "vegetation_clear_counters of the world's rebuild counts the plants the file holds (the tick "
                  "counts them during its plant pass)");
    t.add_unsaved(v.high_water, reset_vegetation, "Vegetation.high_water", BY_LOAD,
                  "the world's rebuild sets the capacity: the scans pass the same plants in the same order");
    t.add_unsaved(v.lightning_count, reset_vegetation, "Vegetation.lightning_count", BY_LOAD,
                  "vegetation_clear_counters of the world's rebuild starts it at 0, as every new map does");
    t.add_unsaved(v.spread_limit, reset_vegetation, "Vegetation.spread_limit", BY_LOAD,
                  "vegetation_clear_counters of the world's rebuild takes it from the plants the file holds, "
                  "as the week's job at phase 25 does");
    // Persons: the scan bound, the synchronised selections' counts, the
    // tile-list repair and the presence map of the update.
    ChimpManager& c = g_chimp_manager;
    t.add_unsaved(c.high_water, reset_chimps, "ChimpManager.high_water", BY_LOAD,
                  "the world's rebuild sets the capacity: the scans pass the same persons in the same order");
    t.add_unsaved(c.live_count, reset_chimps, "ChimpManager.live_count", HARMLESS,
                  "recounted by every tick's presence pass before its readers (the fights of the same pass, the "
                  "statistics pages)");
    t.add_unsaved(c.lost_chimps, reset_chimps, "ChimpManager.lost_chimps", HARMLESS, "a counter of the debug page");
    t.add_unsaved(g_combat_counters.enemy_hits, reset_chimps, "CombatCounters.enemy_hits", HARMLESS,
                  "a counter of the statistics page");
    t.add_unsaved(c.sync_selection_count, reset_chimps, "ChimpManager.sync_selection_count", REBUILT,
                  "rebuild_sync_selection_counts counts the persons the file marks as each player's synchronised "
                  "selection");
    t.add_unsaved(c.recruit_fail_reason, reset_chimps, "ChimpManager.recruit_fail_reason", HARMLESS,
                  "the scratch of one recruit, which the panel reads right after it");
    t.add_unsaved(c.repair_counter, reset_chimps, "ChimpManager.repair_counter", HARMLESS,
                  "the pause after a repair of the tiles' person lists, which only a damaged list starts (the "
                  "load checks the saved lists whole)");
    t.add_unsaved(c.presence, reset_chimps, "ChimpManager.presence", BY_LOAD,
                  "rebuild_presence_after_load draws it from the persons the file holds, as every tick's presence "
                  "pass does");
    // The missile table's header (made anew from the records after a load).
    t.add_unsaved(g_missile_table.high_water, reset_missiles, "MissileTable.high_water", BY_LOAD,
                  "the world's rebuild sets the capacity: the scans pass the same missiles in the same order");
    t.add_unsaved(g_missile_table.search_start, reset_missiles, "MissileTable.search_start", BY_LOAD,
                  "fix_missiles_after_load starts the free-slot search at slot 1, as the missiles' update does "
                  "every 10 ticks of the week");
    t.add_unsaved(g_missile_table.free_slots, reset_missiles, "MissileTable.free_slots", REBUILT,
                  "fix_missiles_after_load counts the free records the file holds");
    t.add_unsaved(g_missile_table.fire_count, reset_missiles, "MissileTable.fire_count", BY_LOAD,
                  "fix_missiles_after_load and rebuild_presence_after_load count the fires the file holds (the "
                  "tick counts them at its presence pass)");
    t.add_unsaved(g_missile_table.prev_on_tile, reset_missiles, "MissileTable.prev_on_tile", REBUILT,
                  "fix_missiles_after_load links them back from the saved per-tile lists");
    // The unit groups' header (rebuilt by every tick's validation) and the
    // count of group moves.
    TribeTable& tt = g_tribe_table;
    t.add_unsaved(tt.active_count, reset_tribe_header, "TribeTable.active_count", HARMLESS,
                  "counted by every tick's validate_groups before the groups' tick; only the network statistics "
                  "page reads it");
    t.add_unsaved(tt.high_water, reset_tribe_header, "TribeTable.high_water", HARMLESS,
                  "set by every tick's validate_groups; nothing reads it");
    t.add_unsaved(tt.spare_word, reset_tribe_header, "TribeTable.spare_word", HARMLESS, "nothing reads it");
    t.add_unsaved(tt.move_orders, reset_tribe_header, "TribeTable.move_orders", HARMLESS,
                  "a count of group moves for the debug statistics page only");
    t.add_unsaved(tt.single_group_regrouped, reset_tribe_header, "TribeTable.single_group_regrouped", HARMLESS,
                  "the scratch of one selection command, written before it is read");
    // The continue-or-finish question of a won custom economic or free-build
    // map.
    t.add_unsaved(outcome_popup_state, reset_outcome_popup_state, "outcome_popup_state", BY_LOAD,
                  "a load clears it, as the panels' reset of a loaded game does; a question that waited in the "
                  "saved game is asked again at the first tick (finish_loaded_game arms the outcome's hand-off "
                  "once more when the loaded outcome is set and its countdown ran out); the 2 of a game played on "
                  "only hides the scenario notice and time limit and picks the briefing's heading");
    // The lobby's game-setup flag and the map's scenario type: chosen before
    // a game starts.
    t.add_unsaved(g_net_session.game_setup_flags, keep_state, "NetSession.game_setup_flags", HARMLESS,
                  "the lobby's choice for the game it starts or loads, alike on every machine; a load keeps it");
    t.add_unsaved(g_game_facts.scenario_type, keep_state, "GameFacts.scenario_type", REBUILT,
                  "finish_loaded_game takes it from the file's header (section 5)");
}

// The entries in the order the game writes them. Twins: 1027 (raw) and 1091
// (compressed) fill the same target; the second 1095 entry is never reached
// by a load, the first one takes the chunk. Each chunk's size is the file
// format's; `add_chunk` checks it against the target's at compile time.
SaveChunkTable game_state_list() {
    SaveChunkTable t;
    WorldMap& m = g_world_map;
    Scenario& sc = g_scenario;
    const PresentationMask* whole = &WHOLLY_PRESENTATION;
    // The world's layers. The sprite layers, the side heights and the
    // appearance bits are the map passes' drawing of the world for this
    // machine's view (they follow the rotation and the displayed heights).
    t.add_chunk<160800>(m.ground_sprite, 1001, true, nullptr, whole, "WorldMap.ground_sprite");
    t.add_chunk<160800>(m.edge_sprite, 1033, true, nullptr, whole, "WorldMap.edge_sprite");
    t.add_chunk<160800>(m.side_sprite, 1002, true, nullptr, whole, "WorldMap.side_sprite");
    t.add_chunk<321600>(m.tile_flags, 1003, true, nullptr, &TILE_FLAGS_PRESENTATION, "WorldMap.tile_flags");
    t.add_chunk<80400>(m.texture_kind, 1037, true, nullptr, nullptr, "WorldMap.texture_kind");
    t.add_chunk<80400>(m.owner, 1043, true, nullptr, &OWNER_LAYER_PRESENTATION, "WorldMap.owner");
    t.add_chunk<160800>(m.plant_id, 1004, true, nullptr, nullptr, "WorldMap.plant_id");
    t.add_chunk<80400>(m.wall_damage, 1020, true, nullptr, nullptr, "WorldMap.wall_damage");
    t.add_chunk<160800>(m.blend_code, 1036, true, nullptr, nullptr, "WorldMap.blend_code");
    t.add_chunk<80400>(m.height, 1005, true, nullptr, nullptr, "WorldMap.height");
    t.add_chunk<80400>(m.base_height, 1045, true, nullptr, nullptr, "WorldMap.base_height");
    t.add_chunk<80400>(m.side_height, 1006, true, nullptr, whole, "WorldMap.side_height");
    t.add_chunk<160800>(m.appearance_bits, 1007, true, nullptr, &APPEARANCE_PRESENTATION, "WorldMap.appearance_bits");
    t.add_chunk<160800>(m.tile_random, 1008, false, nullptr, nullptr, "WorldMap.tile_random");
    t.add_chunk<160800>(m.layer2_sprite, 1009, true, nullptr, whole, "WorldMap.layer2_sprite");
    t.add_chunk<160800>(m.unit_list_head, 1010, true, nullptr, nullptr, "WorldMap.unit_list_head");
    t.add_chunk<80400>(m.step_mask, 1030, true, nullptr, nullptr, "WorldMap.step_mask");
    t.add_chunk<160800>(m.missile_list_head, 1026, true, nullptr, nullptr, "WorldMap.missile_list_head");
    t.add_chunk<160800>(m.building_id, 1012, true, nullptr, nullptr, "WorldMap.building_id");
    t.add_chunk<160800>(m.region_id, 1021, true, nullptr, nullptr, "WorldMap.region_id");
    t.add_chunk<80400>(m.building_code, 1049, true, nullptr, nullptr, "WorldMap.building_code");
    t.add_chunk<80400>(m.ai_zone, 1028, true, nullptr, nullptr, "WorldMap.ai_zone");
    t.add_chunk<80400>(m.ai_marks, 1029, true, nullptr, nullptr, "WorldMap.ai_marks");
    t.add_chunk<256000>(g_sector_map.sectors, 1034, true, reset_sector_map, nullptr, "SectorMap");
    t.add_chunk<256000>(m.moat_tiles.entries, 1041, true, nullptr, nullptr, "WorldMap.moat_tiles");
    t.add_chunk<712000>(g_structure_table.slots, 1013, true, reset_structures, &STRUCTURE_PRESENTATION,
                        "the 1000 Structure slots of StructureTable");
    t.add_chunk<312000>(g_vegetation.plants, 1014, true, reset_vegetation, &PLANT_PRESENTATION,
                        "the 2000 Plant records of Vegetation");
    t.add_chunk<64000>(g_vegetation.rocks, 1038, true, reset_vegetation, nullptr,
                       "the 2000 Rock records of Vegetation");
    t.add_chunk<1566000>(g_chimp_manager.slots, 1015, true, reset_chimps, &CHIMP_PRESENTATION,
                         "the 1500 Chimp records of ChimpManager");
    t.add_chunk<392000>(g_missile_table.slots, 1025, true, reset_missiles, &MISSILE_PRESENTATION,
                        "the 2000 Missile records of MissileTable");
    t.add_chunk<10000>(g_missile_table.birds, 1077, true, reset_missiles, nullptr,
                       "the 100 BirdOrbit records of MissileTable");
    t.add_chunk<260000>(g_tribe_table.records, 1016, true, nullptr, &TRIBE_PRESENTATION,
                        "the 500 Tribe records of TribeTable");
    static_assert(offsetof(Vegetation, gust_slow) - offsetof(Vegetation, wind_level) == 24,
                  "the wind state is seven int32 back to back");
    t.add_chunk_fields<28>(g_vegetation.wind_level, g_vegetation.gust_slow, 1017, false, reset_vegetation, nullptr,
                           "the wind state of Vegetation");
    t.add_chunk<293136>(g_siege_ai, 1027, false, reset_siege_ai, nullptr, "SiegeAi", 1);
    t.add_chunk<293136>(g_siege_ai, 1091, true, reset_siege_ai, nullptr, "SiegeAi, the same target");
    t.add_chunk<53784>(g_lords_state.lords, 1022, true, reset_lords, &LORD_RECORD_PRESENTATION,
                       "the nine LordRecord slots");
    t.add_chunk<19752>(g_lords_state.game, 1023, false, reset_lords, &GAME_BLOCK_PRESENTATION,
                       "the game block that follows them in LordsState");
    t.add_chunk<4>(g_lords_state.phase, 1024, false, reset_lords, nullptr, "LordsState.phase");
    // The ten saved selections are the local player's own (Ctrl+digit keeps
    // them, a digit recalls them on this machine only): saved with the game,
    // never part of the lock-step state.
    t.add_chunk<120000>(g_lords_state.unit_lists, 1095, true, reset_lords, whole,
                        "the ten saved unit lists of LordsState");
    t.add_chunk<4>(g_world_view.scroll_x, 1018, false, keep_state, whole, "the world view's scroll x");
    t.add_chunk<4>(g_world_view.scroll_y, 1019, false, keep_state, whole, "the world view's scroll y");
    t.add_chunk<4>(m.rotation, 1044, false, keep_state, whole, "WorldMap.rotation");
    t.add_chunk<103200>(g_tile_searcher.links, 1031, true, reset_searcher, nullptr, "TileSearcher.links");
    t.add_chunk<4>(g_game_tick.serial_counter, 1035, false, reset_game_tick, nullptr, "the shared serial counter");
    t.add_chunk<4>(g_game_tick.tick_counter, 1046, false, reset_game_tick, nullptr, "the tick counter");
    t.add_chunk<4>(g_game_tick.time_frozen, 1074, false, reset_game_tick, nullptr, "time_frozen");
    t.add_chunk<4>(sc.start_year, 1056, false, reset_scenario, nullptr, "Scenario.start_year");
    t.add_chunk<4>(sc.start_month, 1057, false, reset_scenario, nullptr, "Scenario.start_month");
    t.add_chunk<100>(sc.starting_goods, 1058, false, reset_scenario, nullptr, "Scenario.starting_goods");
    t.add_chunk<40>(sc.starting_troops, 1059, false, reset_scenario, nullptr, "Scenario.starting_troops");
    t.add_chunk<24>(sc.starting_siege, 1067, false, reset_scenario, nullptr, "Scenario.starting_siege");
    t.add_chunk<4>(sc.trade_setting, 1060, false, reset_scenario, nullptr, "Scenario.trade_setting");
    t.add_chunk<4>(sc.start_popularity, 1061, false, reset_scenario, nullptr, "Scenario.start_popularity");
    t.add_chunk<200>(sc.group_switches, 1073, false, reset_scenario, nullptr, "Scenario.group_switches");
    t.add_chunk<4>(sc.event_count, 1062, false, reset_scenario, nullptr, "Scenario.event_count");
    t.add_chunk<37600>(sc.events, 1063, true, reset_scenario, nullptr, "Scenario.events");
    t.add_chunk<32000>(sc.condition_status, 1064, false, reset_scenario, nullptr, "Scenario.condition_status");
    t.add_chunk<100>(sc.market_settings, 1065, false, reset_scenario, nullptr, "Scenario.market_settings");
    t.add_chunk<40016>(g_random_table, 1040, false, reset_random_table, nullptr, "RandomTable");
    t.add_chunk<4>(m.moat_tiles.used_count, 1042, false, nullptr, nullptr, "the used count of WorldMap.moat_tiles");
    t.add_chunk<4>(m.playable_size, 1050, false, reset_world_counts, nullptr, "WorldMap.playable_size");
    t.add_chunk<4>(m.ambient_emitters.tick_counter, 1052, false, nullptr, nullptr,
                   "the ambient emitters' tick counter");
    t.add_chunk<4>(m.ambient_emitters.quiet_time_1, 1053, false, nullptr, nullptr,
                   "the ambient emitters' first quiet time");
    t.add_chunk<4>(m.ambient_emitters.quiet_time_2, 1054, false, nullptr, nullptr,
                   "the ambient emitters' second quiet time");
    // The mission, the game mode and the campaign's phase are chosen by the
    // start of a game, before its reset.
    t.add_chunk<4>(g_game_facts.mission, 1047, false, keep_state, nullptr, "GameFacts.mission");
    t.add_chunk<4>(g_game_facts.game_mode, 1048, false, keep_state, nullptr, "GameFacts.game_mode");
    t.add_chunk<4>(g_game_facts.campaign_phase, 1066, false, keep_state, nullptr, "GameFacts.campaign_phase");
    t.add_chunk<4>(panel_option_flags[0], 1068, false, reset_panel_option_flags, nullptr, "panel_option_flags[0]");
    t.add_chunk<4>(panel_option_flags[1], 1071, false, reset_panel_option_flags, nullptr, "panel_option_flags[1]");
    t.add_chunk<4>(panel_option_flags[2], 1072, false, reset_panel_option_flags, nullptr, "panel_option_flags[2]");
    t.add_chunk<4>(g_game_facts.mission_script_flag, 1075, false, nullptr, nullptr, "GameFacts.mission_script_flag");
    // Whether attack warnings are shown: the local player's messages only.
    t.add_chunk<4>(attack_warnings_off, 1076, false, nullptr, whole, "attack_warnings_off");
    t.add_chunk<4>(g_net_session.local_slot, 1051, false, keep_state, whole, "NetSession.local_slot");
    t.add_chunk<4>(g_chunk_1093_placeholder, 1093, false, nullptr, nullptr, "a NetSession word");
    t.add_chunk<4>(g_chunk_1055_placeholder, 1055, false, nullptr, nullptr, "a siege-planner word kept before SiegeAi");
    // The colour each lord is drawn in.
    t.add_chunk_prefix<32>(LORD_PALETTE, 1078, false, keep_state, whole, "the first eight entries of LORD_PALETTE");
    t.add_chunk<4>(sc.countdown_left, 1080, false, reset_scenario, nullptr, "Scenario.countdown_left");
    t.add_chunk<4>(sc.countdown_running, 1081, false, reset_scenario, nullptr, "Scenario.countdown_running");
    t.add_chunk<4>(sc.countdown_start, 1090, false, reset_scenario, nullptr, "Scenario.countdown_start");
    t.add_chunk<4>(m.pitch_ditches.count_word, 1082, false, nullptr, nullptr,
                   "the used count of WorldMap.pitch_ditches");
    t.add_chunk<80000>(m.pitch_ditches.entries, 1083, true, nullptr, nullptr, "WorldMap.pitch_ditches");
    t.add_chunk<4>(g_chunk_1084_placeholder, 1084, false, nullptr, nullptr, "a NetSession word");
    t.add_chunk<4>(
        g_chunk_1095_flag_placeholder, 1095, false, nullptr, nullptr,
        "a second entry with this id (a game-wide flag); never reached, the first 1095 entry takes the chunk");
    t.add_chunk<14>(sc.feature_switches, 1085, false, reset_scenario, nullptr, "Scenario.feature_switches");
    t.add_chunk<2>(sc.panel_options[0], 1086, false, reset_scenario, nullptr, "Scenario.panel_options[0]");
    t.add_chunk<2>(sc.panel_options[1], 1087, false, reset_scenario, nullptr, "Scenario.panel_options[1]");
    t.add_chunk<2>(sc.panel_options[2], 1088, false, reset_scenario, nullptr, "Scenario.panel_options[2]");
    t.add_chunk<128>(sc.map_name, 1089, true, reset_scenario, nullptr, "Scenario.map_name");
    // The session's block: the networked game's results figures. Their
    // clearings are their own (the session's reset before a setup, the
    // game's start): the start marks the players before it loads the map,
    // which a reset here would undo.
    t.add_chunk<3084>(g_net_session_block, 1092, true, keep_state, nullptr,
                      "a block of 3084 bytes of NetSession: the results figures (GameStats)");
    // The music this machine plays.
    t.add_chunk<32>(g_sound_system.music.state, 1079, false, keep_state, whole,
                    "music_mood and the music director's state that follows it");
    t.set_validator(1040, validate_random_table);
    t.set_validator(1051, validate_local_slot);
    t.set_validator(1046, validate_tick_counter);
    t.set_validator(1048, validate_game_mode);
    t.set_validator(1078, validate_lord_palette);
    t.set_validator(1079, validate_music_state);
    t.set_validator(1015, validate_chimp_chunk);
    t.set_validator(1025, validate_missile_chunk);
    t.set_validator(1077, validate_bird_orbit_chunk);
    t.set_validator(1034, validate_sector_chunk);
    t.set_validator(1027, validate_siege_ai_chunk);
    t.set_validator(1091, validate_siege_ai_chunk);
    t.set_validator(1016, validate_tribe_chunk);
    set_world_chunk_checks(t);
    set_vegetation_chunk_checks(t);
    set_building_chunk_checks(t);
    set_scenario_chunk_checks(t);

    add_unsaved_state(t);

    t.add_after_reset_step(step_new_map);
    t.add_after_reset_step(step_full_map_size);
    t.add_after_reset_step(step_relabel);
    t.add_after_reset_step(step_footprints);
    t.add_after_reset_step(step_relight);
    return t;
}

}  // namespace

SaveChunkTable g_save_chunk_table = game_state_list();

void reset_synchronised_state() { g_save_chunk_table.reset_state(); }

}  // namespace vk
