// The ten saved selections of the local player and the selection commands.
#pragma once

#include <cstdint>

namespace vk {

void clear_unit_list(int32_t n);
void fill_unit_list_from_tribe(int32_t n, int32_t group);
// Reselects the persons of saved selection n and sends the selection.
void recall_saved_selection(int32_t n);
// Queues the command that clears the player's synchronised selection.
void send_clear_sync_selection();
// The group of the local player's selection, 0 when there is none.
int32_t local_selection_group();

}  // namespace vk
