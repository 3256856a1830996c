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
// A man and a woman of the lord chatting, for the church page: 1 with the
// pair in man and woman, 0 when there is none.
int32_t pick_chatting_pair(int32_t lord, int32_t& man, int32_t& woman);
// The sprite collection of a person type's portrait (0 none).
int32_t chimp_portrait(int32_t type);

}  // namespace vk
