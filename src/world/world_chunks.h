// The world map's part in the saved-data container: the checks of its
// loaded chunks, which refuse a file before anything of the running game is
// replaced, and the step that rebuilds the world after a load.
//
// The world's chunks (their entries are in the container's table):
//   1001 ground_sprite, 1033 edge_sprite, 1002 side_sprite, 1003 tile_flags,
//   1037 texture_kind, 1043 owner, 1004 plant_id, 1020 wall_damage,
//   1036 blend_code, 1005 height, 1045 base_height, 1006 side_height,
//   1007 appearance_bits, 1008 tile_random, 1009 layer2_sprite,
//   1010 unit_list_head, 1030 step_mask, 1026 missile_list_head,
//   1012 building_id, 1021 region_id, 1049 building_code, 1028 ai_zone,
//   1029 ai_marks, 1041 moat_tiles.entries, 1042 moat_tiles.used_count,
//   1044 rotation, 1050 playable_size, 1052-1054 the ambient emitters' tick
//   counter and quiet times, 1082 pitch_ditches.count_word,
//   1083 pitch_ditches.entries (all of WorldMap), 1031 TileSearcher.links,
//   1018 and 1019 the world view's scroll x and y.
#pragma once

#include <cstdint>

namespace vk {

class SaveChunkTable;
class StagedChunks;

// Checks of single chunks (the container's validator signature). Each
// refuses a chunk of the wrong size and every value that is later used as
// an index outside its table.
bool validate_sprite_layer_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);   // 1001, 1033, 1002
bool validate_plant_id_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);       // 1004
bool validate_building_id_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);    // 1012
bool validate_unit_list_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);      // 1010
bool validate_missile_list_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);   // 1026
bool validate_region_id_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);      // 1021
bool validate_rotation_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);       // 1044
bool validate_playable_size_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);  // 1050
// A scroll position of the view beyond this many pixels either way is refused.
constexpr int32_t SCROLL_LIMIT = 100000;
bool validate_scroll_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);         // 1018, 1019
bool validate_moat_tiles_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);     // 1041
bool validate_pitch_ditches_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);  // 1083
bool validate_region_links_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);   // 1031
// Chunk 1003 of a file before version 102 holds 16-bit flags: half the size.
bool flag_chunk_size_rule(uint32_t raw_size, uint32_t table_size, int32_t file_version);

// Hooks the checks above on the world's entries of a chunk table.
void set_world_chunk_checks(SaveChunkTable& table);

// The same checks on the world's own tables as they stand (tools, tests),
// for a file of the given version.
bool validate_world_tables(int32_t loaded_version);

// The load step of the world: takes the size of the tile-flag chunk from the
// directory of the file just loaded and runs `rebuild_world_after_load`.
void world_after_load(int32_t own_version, int32_t loaded_version);
// Registers `world_after_load` with the game's saved-data reader (once).
void install_world_load_step();

}  // namespace vk
