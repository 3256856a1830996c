#include "missions/tutorial.h"

namespace vk {

int32_t tutorial_allows(int32_t, int32_t) { return 1; }
int32_t tutorial_mark_event() { return 1; }
void tutorial_note_action(int32_t, int32_t) {}

}  // namespace vk
