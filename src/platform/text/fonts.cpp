#include "platform/text/fonts.h"

namespace vk {

void set_up_fonts() {}

}  // namespace vk
