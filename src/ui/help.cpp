#include "ui/help.h"

namespace vk {

HelpViewer g_help_viewer;

// The help pages arrive with the help viewer; until then opening and
// closing only set the flag.
void open_help_page(int32_t page) { g_help_viewer.help_open = page >= 0 ? 1 : 0; }
void close_help() { g_help_viewer.help_open = 0; }

}  // namespace vk
