// The host's video decoder over FFmpeg (libavformat, libavcodec, libswscale,
// libswresample): files are recognised by their content; pictures come out
// as 16-bit RGB (5-6-5 or 5-5-5, little-endian), sound as 16-bit stereo at
// 22,050 Hz.
#pragma once

#include "platform/video/video_decoder.h"

namespace vk {

// The one factory of the program.
VideoDecoderFactory* ffmpeg_video_decoders();

}  // namespace vk
