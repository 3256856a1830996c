#pragma once

#include <string>

namespace vk::datakit {

// Rewrites gm/interface_icons3 with the interface's frame, list, scroll-bar,
// toggle and button pieces.
bool write_interface_pieces(const std::string& data_folder);

}  // namespace vk::datakit
