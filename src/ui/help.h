// The help viewer.
#pragma once

#include <cstdint>

namespace vk {

struct HelpViewer {
    int32_t help_open = 0;
};

extern HelpViewer g_help_viewer;

// Opens a help page; -1 closes the help.
void open_help_page(int32_t page);
void close_help();

}  // namespace vk
