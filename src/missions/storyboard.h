// The story screen (screen 26) that plays the storyboards of the intro and
// the campaign. Until its scenes are built, the screen hands on at once:
// after the intro story (mission 1000) to the greeting, after any other
// story to the main menu.
#pragma once

#include <cstdint>

namespace vk {

void register_story_screen();

}  // namespace vk
