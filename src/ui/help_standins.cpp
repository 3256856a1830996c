#include "ui/help.h"

namespace vk {

// The help viewer's sections arrive with the viewer itself; until then no
// section exists and nothing opens.
int32_t help_section_exists(const char*) { return 0; }
int32_t intern_help_file(const char*) { return 0; }
void open_help_docked(int32_t) {}

}  // namespace vk
