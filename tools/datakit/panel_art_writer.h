// The panel art of the game views (see panel_art_writer.cpp).
#pragma once

#include <string>

namespace vk::datakit {

// Rewrites gm/face800-blank, gm/scribe, gm/interface_buttons and
// gm/interface_icons2 with the panel's art, and writes the side pictures
// gfx/edge*.tgx.
bool write_panel_art(const std::string& data_folder);
// The control panel's page pictures: sketches, portraits, report pictures.
bool write_panel_page_pictures(const std::string& data_folder);

}  // namespace vk::datakit
