// The front end's art (see frontend_art_writer.cpp).
#pragma once

#include <string>

namespace vk::datakit {

// Rewrites gm/icons_front_end and the combat, economics and builder button
// collections with labelled menu buttons, and writes the menus' pictures,
// the start-up pictures and the name-entry picture into gfx/.
bool write_frontend_art(const std::string& data_folder);

}  // namespace vk::datakit
