#include "people/person_panel_texts.h"

#include "people/chimps.h"

namespace vk {

// The persons' activity lines and thoughts are chosen with the persons'
// panel texts; until they land a person shows neither, and no couple
// chats at the church.
int32_t chimp_activity_line(int32_t chimp, int32_t& good) {
    good = 0;
    (void)chimp_at(chimp);
    return 0;
}

int32_t chimp_thought(int32_t chimp) {
    (void)chimp_at(chimp);
    return 0;
}

int32_t pick_chatting_pair(int32_t, int32_t& man, int32_t& woman) {
    man = woman = 0;
    return 0;
}

int32_t chimp_portrait(int32_t) { return 0; }

}  // namespace vk
