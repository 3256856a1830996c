#include "platform/video/video_player.h"

namespace vk {

void video_close(int32_t) {}
void video_pause(int32_t, bool) {}
void video_step_frames() {}
void video_draw_frames(int32_t) {}
bool video_channel_open(int32_t) { return false; }
bool video_channel1_just_ended() { return false; }

}  // namespace vk
