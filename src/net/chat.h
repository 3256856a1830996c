// The players' messages: what the next chat command carries.
#pragma once

#include <cstdint>

namespace vk {

struct ChatState {
    int32_t chat_taunt = 0;           // taunt 1..20 of the next message, 0 for text
    int32_t chat_recipients[9] = {};  // slots 1..8 that receive it
};

extern ChatState g_chat;

}  // namespace vk
