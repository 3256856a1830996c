// The program's screens and the widget list of each.
#pragma once

#include "ui/widgets.h"

namespace vk {

// Screen id -> widget list, ended by -1. A screen without a row keeps the
// list that was active.
extern const ScreenWidgetEntry SCREEN_WIDGET_TABLE[];

}  // namespace vk
