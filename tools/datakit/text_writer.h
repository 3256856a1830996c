// The text table "vk.tex" (its layout and its texts: text_table_image.h).
#pragma once

#include <string>

namespace vk::datakit {

bool write_text_table(const std::string& data_folder);

}  // namespace vk::datakit
