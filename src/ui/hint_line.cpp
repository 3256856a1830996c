#include "ui/hint_line.h"

namespace vk {

// The hint line's messages, ageing and drawing arrive with the hint line work.
void hint_line_set(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

}  // namespace vk
