#include "military/unit_lists.h"

namespace vk {

// The unit groups and selections arrive with the armies; until then nothing
// is ever selected.
void clear_unit_list(int32_t) {}
void fill_unit_list_from_tribe(int32_t, int32_t) {}
void recall_saved_selection(int32_t) {}
void send_clear_sync_selection() {}
int32_t local_selection_group() { return 0; }

}  // namespace vk
