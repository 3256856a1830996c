// The players' messages: what the next chat command carries.
#pragma once

#include <cstdint>

namespace vk {

struct ChatState {
    int32_t chat_taunt = 0;           // taunt 1..20 of the next message, 0 for text
    int32_t chat_recipients[9] = {};  // slots 1..8 that receive it
    // The text of the message being posted or just received: every poster
    // writes it here before `post_message`.
    char message_text[250] = {};
};

extern ChatState g_chat;

// Posts `g_chat.message_text` on the message line from the slot (with a
// second player's name when the second slot is not 0).
void post_message(int32_t slot, int32_t second_slot);

}  // namespace vk
