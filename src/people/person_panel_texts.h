// The texts the control panel's person page shows for a person: the line of
// what it is doing (an item of text group 86 and the good it concerns) and
// its thought (an item of group 89), and the person portraits' collection.
#pragma once

#include <cstdint>

namespace vk {

// The activity line of the person: the item of group 86 (0 none) and the
// related good (0 none) in `good`.
int32_t chimp_activity_line(int32_t chimp, int32_t& good);
// The thought line of the local lord's person (an item of group 89, 0 none).
int32_t chimp_thought(int32_t chimp);

}  // namespace vk
