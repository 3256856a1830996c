// The farm animals' least behaviour until their own lands: the hunter's dog
// and the cattle farm's cow report themselves to their building every tick
// (so the building does not send another), leave when it is gone, and the
// cow follows the tanner and dies when he slaughters it. Everything else is
// the shared minimum.
#pragma once

namespace vk {

void behave_dog();
void behave_cow();

}  // namespace vk
