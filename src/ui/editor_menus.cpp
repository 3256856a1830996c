#include "ui/editor_menus.h"

namespace vk {

int32_t map_multiplayer = 0;
int32_t editor_test_run = 0;

}  // namespace vk
