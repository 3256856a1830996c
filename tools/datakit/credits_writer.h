// The credits: the four pictures the credits screen cross-fades on its left
// half ("gfx\credits_1.tgx" to "credits_4.tgx"), the closing picture of the
// campaign's end ("gfx\end_credit.tgx"), and the credits page of the help
// file, which scrolls up on the right half.
#pragma once

#include <string>

namespace vk::datakit {

// The help markup of the credits page ("credits.hlp").
std::string credits_page_markup();

bool write_credits_pictures(const std::string& data_folder);

}  // namespace vk::datakit
