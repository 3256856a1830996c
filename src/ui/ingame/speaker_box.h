// The speaker box (popup 19): the text of the speaker message that plays,
// drawn right-aligned above the control panel until the message has been
// shown long enough and its speech and portrait video ended.
#pragma once

#include <cstdint>

namespace vk {

// Attaches the box's draw step to its popup.
void register_speaker_box_popup();
// The draw step of the box at (x, y), each frame.
void message_queue_draw_text(int32_t x, int32_t y);

}  // namespace vk
