// Ambient effect emitters: tiles that give off small map effects.
#pragma once

namespace vk {

// Built with the ambient effects.
void collect_ambient_emitters();
// Plays ambient effects at the emitter tiles (per tick); built with the emitters.
void ambient_effects_tick();

}  // namespace vk
