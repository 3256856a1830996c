#include "missions/message_queue.h"

namespace vk {

void message_queue_push(const char*, const char*, const char*) {}

}  // namespace vk
