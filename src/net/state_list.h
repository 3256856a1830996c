// The game's list of saved and synchronised state: every table a saved game
// carries, at its owner, with its reset and presentation mask, and the
// synchronised state that no chunk carries. A new game, every load, the
// test fixtures and the sync checksum (net/game_sync.h) walk it.
#pragma once

#include "platform/savedata/save_chunk_table.h"

#include <cstdint>

namespace vk {

constexpr int32_t SAVE_CHUNK_ENTRIES = 90;  // entries of the game's table

// The game's table: the container's 89 chunks in 90 entries (1095 has two;
// 1027 and 1091 fill one target), each at
// its owner's table, the synchronised state that no chunk carries, the
// after-reset steps and the owners' checks of a loaded chunk.
extern SaveChunkTable g_save_chunk_table;

// The walk of the game's list for a new game (`g_save_chunk_table.reset_state`).
void reset_synchronised_state();

}  // namespace vk
