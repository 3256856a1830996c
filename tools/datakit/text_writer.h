// The text table "vk.tex": 250 int32 group offsets (in characters from the
// start of the string area) and the string area of UTF-16LE strings, each
// ended by a 0 character.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk::datakit {

// The table image: the texts the game's code quotes at their (group, index),
// and "G<group>.<index>" for every other entry of a group.
std::vector<uint8_t> make_text_table();

bool write_text_table(const std::string& data_folder);

}  // namespace vk::datakit
