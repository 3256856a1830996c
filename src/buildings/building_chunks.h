// The buildings' and lords' part in the saved-data container: the checks of
// their loaded chunks, which refuse a file before anything of the running
// game is replaced.
//
// Chunks: 1013 the structure slots (1,000 x 712 bytes), 1022 the lord
// records (9 x 5,976), 1023 the game block (19,752), 1024 the phase of the
// 200-tick cycle, 1095 the ten unit lists (120,000), 1035 the serial
// counter, 1074 the frozen-calendar flag.
#pragma once

#include <cstdint>

namespace vk {

class SaveChunkTable;
class StagedChunks;

// Each refuses a chunk of the wrong size and every value that is used as an
// index, a state or a count outside its range.
bool validate_structure_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);       // 1013
bool validate_lord_records_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);    // 1022
bool validate_game_block_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);      // 1023
bool validate_phase_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);           // 1024
bool validate_unit_lists_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);      // 1095
bool validate_serial_counter_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);  // 1035
bool validate_time_frozen_chunk(const uint8_t* data, uint32_t size, const StagedChunks& staged);     // 1074

// Hooks the checks above on the buildings' entries of a chunk table.
void set_building_chunk_checks(SaveChunkTable& table);

// The same checks on the global tables as they stand (tools, tests).
bool validate_building_tables();

}  // namespace vk
