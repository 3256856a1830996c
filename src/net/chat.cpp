#include "net/chat.h"

namespace vk {

// The message window and the message line arrive with the multiplayer work.
ChatState g_chat;

}  // namespace vk
