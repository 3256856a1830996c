#include "platform/app/win_main.h"

namespace vk {

int win_main(const char* /*command_line*/) { return 0; }

}  // namespace vk
