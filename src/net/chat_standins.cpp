// Until the message line and its ring of entries are built: a posted
// message is not kept (the text stays in `g_chat.message_text`).
#include "net/chat.h"

namespace vk {

void post_message(int32_t, int32_t) {}

}  // namespace vk
