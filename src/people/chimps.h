// The person table: what the platform layer reads of it.
#pragma once

#include <cstdint>

namespace vk {

struct ChimpManager {
    int32_t selected_count = 0;  // persons in the local selection
};

extern ChimpManager g_chimp_manager;

// Every active unowned animal dies (the map editor's menu, Alt+E).
void kill_unowned_animals();

}  // namespace vk
