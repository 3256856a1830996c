// The video player: two channels (0 full screen, 1 panel).
#pragma once

#include <cstdint>

namespace vk {

// Until the video player is built no channel ever holds a video.
void video_close(int32_t channel);
void video_pause(int32_t channel, bool paused);
void video_step_frames();
void video_draw_frames(int32_t owner);
bool video_channel_open(int32_t channel);
// True in the frame in which the video of channel 1 has just ended.
bool video_channel1_just_ended();

}  // namespace vk
