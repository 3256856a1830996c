// The panel art of the game views (see panel_art_writer.cpp).
#pragma once

#include "sprite_art.h"

#include <string>

namespace vk::datakit {

// The goods' stand-in pictures (goods 0 to 24): the name, a small drawing
// of the thing centred on (cx, cy) about 2s pixels across, and the icon of
// w x h pixels with the drawing over the name on a light disc.
const char* good_name(int good);
void draw_good(Canvas& c, int good, int cx, int cy, int s);
Canvas good_picture(int good, int w, int h);

// Rewrites gm/face800-blank, gm/scribe, gm/interface_buttons and
// gm/interface_icons2 with the panel's art, and writes the side pictures
// gfx/edge*.tgx.
bool write_panel_art(const std::string& data_folder);
// The control panel's page pictures: sketches, portraits, report pictures.
bool write_panel_page_pictures(const std::string& data_folder);

}  // namespace vk::datakit
