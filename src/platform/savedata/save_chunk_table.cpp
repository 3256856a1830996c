#include "platform/savedata/save_chunk_table.h"

#include "platform/core/random_table.h"
#include "buildings/building_chunks.h"
#include "buildings/game_tick.h"
#include "missions/scenario.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/savedata/chunk_placeholders.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "ui/screens.h"
#include "world/sector_map.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"
#include "world/world_chunks.h"
#include "world/world_map.h"
#include "world/world_view.h"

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
    return (mood == 0 || mood == 1 || mood == 2 || mood == 5) && cycle >= 0 && cycle <= 3 &&
           silence >= 0 && silence <= 5;
}

}  // namespace

SaveChunkTable g_save_chunk_table;

SaveChunkTable SaveChunkTable::empty() { return SaveChunkTable(EmptyTag{}); }

// The entries in the order the game writes them. Twins: 1027 (raw) and 1091
// (compressed) fill the same target; the second 1095 entry is never reached
// by a load, the first one takes the chunk.
SaveChunkTable::SaveChunkTable() {
    add(g_world_map.ground_sprite, 1001, 160800, true, 0);  // WorldMap.ground_sprite
    add(g_world_map.edge_sprite, 1033, 160800, true, 0);  // WorldMap.edge_sprite
    add(g_world_map.side_sprite, 1002, 160800, true, 0);  // WorldMap.side_sprite
    add(g_world_map.tile_flags, 1003, 321600, true, 0);  // WorldMap.tile_flags
    add(g_world_map.texture_kind, 1037, 80400, true, 0);  // WorldMap.texture_kind
    add(g_world_map.owner, 1043, 80400, true, 0);  // WorldMap.owner
    add(g_world_map.plant_id, 1004, 160800, true, 0);  // WorldMap.plant_id
    add(g_world_map.wall_damage, 1020, 80400, true, 0);  // WorldMap.wall_damage
    add(g_world_map.blend_code, 1036, 160800, true, 0);  // WorldMap.blend_code
    add(g_world_map.height, 1005, 80400, true, 0);  // WorldMap.height
    add(g_world_map.base_height, 1045, 80400, true, 0);  // WorldMap.base_height
    add(g_world_map.side_height, 1006, 80400, true, 0);  // WorldMap.side_height
    add(g_world_map.appearance_bits, 1007, 160800, true, 0);  // WorldMap.appearance_bits
    add(g_world_map.tile_random, 1008, 160800, false, 0);  // WorldMap.tile_random
    add(g_world_map.layer2_sprite, 1009, 160800, true, 0);  // WorldMap.layer2_sprite
    add(g_world_map.unit_list_head, 1010, 160800, true, 0);  // WorldMap.unit_list_head
    add(g_world_map.step_mask, 1030, 80400, true, 0);  // WorldMap.step_mask
    add(g_world_map.missile_list_head, 1026, 160800, true, 0);  // WorldMap.missile_list_head
    add(g_world_map.building_id, 1012, 160800, true, 0);  // WorldMap.building_id
    add(g_world_map.region_id, 1021, 160800, true, 0);  // WorldMap.region_id
    add(g_world_map.building_code, 1049, 80400, true, 0);  // WorldMap.building_code
    add(g_world_map.ai_zone, 1028, 80400, true, 0);  // WorldMap.ai_zone
    add(g_world_map.ai_marks, 1029, 80400, true, 0);  // WorldMap.ai_marks
    add(g_sector_map.sectors, 1034, 256000, true, 0);  // SectorMap
    add(g_world_map.moat_tiles.entries, 1041, 256000, true, 0);  // WorldMap.moat_tiles
    add(g_structure_table.slots, 1013, 712000, true, 0);  // the 1000 Structure slots of StructureTable
    add(g_vegetation.plants, 1014, 312000, true, 0);  // the 2000 Plant records of Vegetation
    add(g_vegetation.rocks, 1038, 64000, true, 0);  // the 2000 Rock records of Vegetation
    add(g_chimp_manager.slots, 1015, 1566000, true, 0);  // the 1500 Chimp records of ChimpManager
    add(g_missile_table.slots, 1025, 392000, true, 0);  // the 2000 Missile records of MissileTable
    add(g_missile_table.birds, 1077, 10000, true, 0);  // the 100 BirdOrbit records of MissileTable
    add(g_chunk_1016_placeholder, 1016, 260000, true, 0);  // the 500 Tribe records of TribeTable
    add(&g_vegetation.wind_level, 1017, 28, false, 0);  // the wind state of Vegetation (seven i32)
    add(g_chunk_1027_placeholder, 1027, 293136, false, 1);  // SiegeAi
    add(g_chunk_1027_placeholder, 1091, 293136, true, 0);  // SiegeAi, the same target
    add(g_lords_state.lords, 1022, 53784, true, 0);  // the nine LordRecord slots
    add(&g_lords_state.game, 1023, 19752, false, 0);  // the game block that follows them in LordsState
    add(&g_lords_state.phase, 1024, 4, false, 0);  // the tick within the current scenario week (0..199)
    add(g_lords_state.unit_lists, 1095, 120000, true, 0);  // the ten saved unit lists at the start of LordsState
    add(&g_world_view.scroll_x, 1018, 4, false, 0);  // the world view's scroll x
    add(&g_world_view.scroll_y, 1019, 4, false, 0);  // the world view's scroll y
    add(&g_world_map.rotation, 1044, 4, false, 0);  // WorldMap.rotation
    add(g_tile_searcher.links, 1031, 103200, true, 0);  // TileSearcher.links
    add(&serial_counter, 1035, 4, false, 0);  // the shared serial counter of persons, buildings, missiles and groups
    add(&tick_counter, 1046, 4, false, 0);  // the tick counter
    add(&time_frozen, 1074, 4, false, 0);  // time_frozen
    add(g_chunk_1056_placeholder, 1056, 4, false, 0);  // Scenario.start_year
    add(g_chunk_1057_placeholder, 1057, 4, false, 0);  // Scenario.start_month
    add(g_chunk_1058_placeholder, 1058, 100, false, 0);  // Scenario.starting_goods
    add(g_chunk_1059_placeholder, 1059, 40, false, 0);  // Scenario.starting_troops, first part
    add(g_chunk_1067_placeholder, 1067, 24, false, 0);  // Scenario.starting_troops, second part
    add(g_chunk_1060_placeholder, 1060, 4, false, 0);  // a Scenario word (the one before Scenario.start_popularity)
    add(g_chunk_1061_placeholder, 1061, 4, false, 0);  // Scenario.start_popularity
    add(g_chunk_1073_placeholder, 1073, 200, false, 0);  // Scenario.group_switches
    add(g_chunk_1062_placeholder, 1062, 4, false, 0);  // Scenario.event_count
    add(g_chunk_1063_placeholder, 1063, 37600, true, 0);  // Scenario.events
    add(g_chunk_1064_placeholder, 1064, 32000, false, 0);  // Scenario.condition_status
    add(g_chunk_1065_placeholder, 1065, 100, false, 0);  // Scenario.market_settings
    add(&g_random_table, 1040, sizeof(RandomTable), false, 0);  // RandomTable
    add(&g_world_map.moat_tiles.used_count, 1042, 4, false, 0);  // the used count of WorldMap.moat_tiles
    add(&g_world_map.playable_size, 1050, 4, false, 0);  // WorldMap.playable_size
    add(&g_world_map.ambient_emitters.tick_counter, 1052, 4, false, 0);  // the ambient emitters' tick counter
    add(&g_world_map.ambient_emitters.quiet_time_1, 1053, 4, false, 0);  // the ambient emitters' first quiet time
    add(&g_world_map.ambient_emitters.quiet_time_2, 1054, 4, false, 0);  // the ambient emitters' second quiet time
    add(&g_screen_state.mission, 1047, 4, false, 0);  // ScreenState.mission
    add(&g_screen_state.game_mode, 1048, 4, false, 0);  // ScreenState.game_mode
    add(g_chunk_1066_placeholder, 1066, 4, false, 0);  // campaign_phase
    add(g_chunk_1068_placeholder, 1068, 4, false, 0);  // the first game-wide panel option flag
    add(g_chunk_1071_placeholder, 1071, 4, false, 0);  // the second game-wide panel option flag
    add(g_chunk_1072_placeholder, 1072, 4, false, 0);  // the third game-wide panel option flag
    add(g_chunk_1075_placeholder, 1075, 4, false, 0);  // mission_script_flag
    add(&attack_warnings_off, 1076, 4, false, 0);  // attack_warnings_off
    add(&g_net_session.local_slot, 1051, 4, false, 0);  // NetSession.local_slot
    add(g_chunk_1093_placeholder, 1093, 4, false, 0);  // a NetSession word
    add(g_chunk_1055_placeholder, 1055, 4, false, 0);  // a siege-planner word kept before SiegeAi
    add(LORD_PALETTE, 1078, 32, false, 0);  // the first eight entries of LORD_PALETTE
    add(g_chunk_1080_placeholder, 1080, 4, false, 0);  // the Scenario.countdown value
    add(g_chunk_1081_placeholder, 1081, 4, false, 0);  // the Scenario.countdown running flag
    add(g_chunk_1090_placeholder, 1090, 4, false, 0);  // the Scenario.countdown start value
    add(&g_world_map.pitch_ditches.count_word, 1082, 4, false, 0);  // the used count of WorldMap.pitch_ditches
    add(g_world_map.pitch_ditches.entries, 1083, 80000, true, 0);  // WorldMap.pitch_ditches
    add(g_chunk_1084_placeholder, 1084, 4, false, 0);  // a NetSession word
    add(g_chunk_1095_flag_placeholder, 1095, 4, false, 0);  // a second entry with this id (a game-wide flag); never reached, the first 1095 entry takes the chunk
    add(g_chunk_1085_placeholder, 1085, 14, false, 0);  // seven int16 values of Scenario.panel_options
    add(g_chunk_1086_placeholder, 1086, 2, false, 0);  // the first flag of Scenario.panel_options
    add(g_chunk_1087_placeholder, 1087, 2, false, 0);  // the second flag
    add(g_chunk_1088_placeholder, 1088, 2, false, 0);  // the third flag
    add(g_chunk_1089_placeholder, 1089, 128, true, 0);  // Scenario.map_name
    add(g_chunk_1092_placeholder, 1092, 3084, true, 0);  // a block of 3084 bytes of NetSession
    add(&g_sound_system.music.state, 1079, 32, false, 0);  // music_mood and the music director's state that follows it
    set_validator(1040, validate_random_table);
    set_validator(1051, validate_local_slot);
    set_validator(1046, validate_tick_counter);
    set_validator(1048, validate_game_mode);
    set_validator(1078, validate_lord_palette);
    set_validator(1079, validate_music_state);
    set_validator(1015, validate_chimp_chunk);
    set_validator(1025, validate_missile_chunk);
    set_validator(1077, validate_bird_orbit_chunk);
    set_validator(1034, validate_sector_chunk);
    set_world_chunk_checks(*this);
    set_vegetation_chunk_checks(*this);
    set_building_chunk_checks(*this);
}

bool SaveChunkTable::add(void* target, uint16_t id, uint32_t size, bool compressed, uint32_t flag) {
    if (count >= SAVE_CHUNK_TABLE_CAPACITY || target == nullptr) return false;
    SaveChunkEntry& e = entries[count++];
    e.target = target;
    e.flag = flag;
    e.size = size;
    e.compressed = compressed ? 1 : 0;
    e.id = id;
    entries[count] = SaveChunkEntry{};
    return true;
}

int32_t SaveChunkTable::find(uint16_t id) const {
    for (int32_t i = 0; i < count && entries[i].target; ++i)
        if (entries[i].id == id) return i;
    return -1;
}

bool SaveChunkTable::set_validator(uint16_t id, ChunkValidator validate) {
    const int32_t i = find(id);
    if (i < 0) return false;
    entries[i].validate = validate;
    return true;
}

bool SaveChunkTable::set_size_rule(uint16_t id, ChunkSizeRule rule) {
    const int32_t i = find(id);
    if (i < 0) return false;
    entries[i].size_rule = rule;
    return true;
}

const uint8_t* StagedChunks::find(uint16_t id, uint32_t* size) const {
    if (!table) return nullptr;
    const int32_t i = table->find(id);
    if (i < 0 || !data[i]) return nullptr;
    if (size) *size = sizes[i];
    return data[i];
}

}  // namespace vk
