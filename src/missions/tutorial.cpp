#include "missions/tutorial.h"

namespace vk {

TutorialState g_tutorial_state;

int32_t tutorial_allows(int32_t, int32_t) { return 1; }
int32_t tutorial_mark_event() { return 1; }
void tutorial_tick() {}

void tutorial_note_action(int32_t kind, int32_t value) {
    TutorialState& t = g_tutorial_state;
    if (kind == TUTORIAL_ACTION_BUILD_MENU_REQUESTED && t.last_action == TUTORIAL_ACTION_BUILDING_PLACED) return;
    t.last_action = kind;
    t.last_value = value;
}

}  // namespace vk
