// Stand-in targets of the saved-data chunks whose owners are not built yet.
//
// Each chunk of the saved-data container is copied into its owner's table.
// Until an owner exists, its chunk lands in one of these byte arrays of the
// owner's size, so a file round-trips whole; when the owner arrives, its
// entry in the chunk table (save_chunk_table.cpp) is pointed at the real
// table and the array here is deleted.
#pragma once

#include <cstdint>

namespace vk {

extern uint8_t g_chunk_1093_placeholder[4];  // a NetSession word
extern uint8_t g_chunk_1055_placeholder[4];  // a siege-planner word kept before SiegeAi
extern uint8_t g_chunk_1084_placeholder[4];  // a NetSession word
extern uint8_t g_chunk_1095_flag_placeholder
    [4];  // a second entry with this id (a game-wide flag); never reached, the first 1095 entry takes the chunk
extern uint8_t g_chunk_1092_placeholder[3084];  // a block of 3084 bytes of NetSession

}  // namespace vk
