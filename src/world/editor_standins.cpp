/*
 * Defines the editor's plant call with an empty body, changing nothing.
 */
#include "world/editor_standins.h"

namespace vk {

void editor_place_plant(int32_t, int32_t, int32_t) {}

}  // namespace vk
