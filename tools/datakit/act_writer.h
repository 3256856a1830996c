// The six campaign palettes (.act: 256 colours of red, green, blue bytes).
#pragma once

#include <string>

namespace vk::datakit {

// Writes gfx8/campaign_map_england_{basic,blue,red,orange,yellow,black}.act.
bool write_campaign_palettes(const std::string& data_folder);

}  // namespace vk::datakit
