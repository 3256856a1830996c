// .tgx pictures: u32 width, u32 height and a run-length stream (16-bit
// 5-5-5 pixels, or palette indexes for the 8-bit pictures), and the stand-in
// pictures of start-up.
#pragma once

#include "sprite_art.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vk::datakit {

std::vector<uint8_t> encode_tgx16(const Canvas& c);
std::vector<uint8_t> encode_tgx8(const Canvas& c);

// Writes gfx/frontend_loading.tgx, the loading picture.
bool write_pictures(const std::string& data_folder);

}  // namespace vk::datakit
