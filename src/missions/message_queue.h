// The speaker messages of the missions: a text with a portrait video and a
// speech, shown at once or queued. Built with the missions; until then a
// pushed message is dropped.
#pragma once

namespace vk {

// Shows or queues the message; ignored while ten are waiting or for a null text.
void message_queue_push(const char* text, const char* video, const char* speech);

}  // namespace vk
