// The hint line: the one-line message area of the interface.
#pragma once

#include <cstdint>

namespace vk {

// Sets the message (kind 0 clears it). Group -1 looks the text up by its key.
// A time-out of -1 keeps the message for the current frame only.
void hint_line_set(int32_t kind, int32_t group, int32_t index, int32_t key, int32_t priority,
                   int32_t timeout_ms);

}  // namespace vk
