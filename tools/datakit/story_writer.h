// The story scenes' data: the intro's logos, the narration desk and its
// candle, the speakers' portraits and clip pictures, the big pictures of the
// picture narrations, the conversation frames, the clip videos, the
// fireplace and the closing videos, and the spoken lines of every scene.
#pragma once

#include <string>

namespace vk::datakit {

bool write_story_files(const std::string& data_folder);

}  // namespace vk::datakit
