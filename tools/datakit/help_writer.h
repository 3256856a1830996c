// The help file help/valdremark_help.hlp (UTF-16 markup): a section for every
// page the game links to (the main page, each building's and person's
// page, each campaign mission's, the credits), and the pictures the pages
// show (gfx/help_*.tgx).
#pragma once

#include <string>

namespace vk::datakit {

bool write_help_file(const std::string& data_folder);

}  // namespace vk::datakit
