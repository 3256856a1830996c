// Targets of the saved-data chunks that the file format names only by size
// (a NetSession word, a siege-planner word kept before the planner's block,
// a second entry of chunk 1095 that is never reached). No table of the game reads or writes them: they keep the
// bytes a file carries so that a loaded file saves again whole.
#pragma once

#include <cstdint>

namespace vk {

extern uint8_t g_chunk_1093_placeholder[4];  // a NetSession word
extern uint8_t g_chunk_1055_placeholder[4];  // a siege-planner word kept before SiegeAi
extern uint8_t g_chunk_1084_placeholder[4];  // a NetSession word
extern uint8_t g_chunk_1095_flag_placeholder
    [4];  // a second entry with this id (a game-wide flag); never reached, the first 1095 entry takes the chunk

}  // namespace vk
