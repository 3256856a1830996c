#include "ui/ingame/control_panel.h"

namespace vk {

void panel_enter(int32_t) {}
void panel_draw_page() {}

}  // namespace vk
