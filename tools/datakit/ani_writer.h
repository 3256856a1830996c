// The animated cursor files (RIFF "ACON") of the program's folder: "sword.ani",
// "delete.ani", "jester.ani", "hand.ani" and "delete_not.ani", each a few
// frames of generated 32 x 32 pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk::datakit {

// One cursor file (type 2) of a 32-bit picture with its AND mask.
std::vector<uint8_t> make_cursor_file(const std::vector<uint32_t>& argb, int width, int height, int hot_x, int hot_y);

// An animated cursor of the frames (cursor files), shown in the order of
// `sequence` with the durations of `rates` (sixtieths of a second).
std::vector<uint8_t> make_ani(const std::vector<std::vector<uint8_t>>& frames, const std::vector<uint32_t>& rates,
                              const std::vector<uint32_t>& sequence);

bool write_cursor_files(const std::string& data_folder);

}  // namespace vk::datakit
