// The townsfolk: the families of the houses (mothers and children).
#pragma once

namespace vk {

void behave_mother();
void behave_child();

}  // namespace vk
