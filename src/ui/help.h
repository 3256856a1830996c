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
// Whether the help file holds a section of the name; its handle (0 none);
// the help shown docked beside the panel.
int32_t help_section_exists(const char* name);
int32_t intern_help_file(const char* name);
void open_help_docked(int32_t handle);

}  // namespace vk
