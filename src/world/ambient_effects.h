// Ambient effect emitters: tiles that give off small map effects.
#pragma once

namespace vk {

// Built with the ambient effects.
void collect_ambient_emitters();

}  // namespace vk
