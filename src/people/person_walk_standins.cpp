// Do-nothing bodies of the services declared in person_walk_standins.h.
#include "people/person_walk_standins.h"

namespace vk {

void note_castle_danger_tile(int32_t) {}

}  // namespace vk
