#include "world/vegetation.h"

namespace vk {

Vegetation g_vegetation;

}  // namespace vk
