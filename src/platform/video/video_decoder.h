// What the video player asks of a video decoder. The game library defines
// it; the host provides a decoder through Host::video_decoders (the SDL host:
// FFmpeg, src/platform/video/host/). No decoder header reaches the game.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vk {

// Videos larger than this are refused before anything is allocated for them.
constexpr int32_t VIDEO_MAX_WIDTH = 2048;
constexpr int32_t VIDEO_MAX_HEIGHT = 2048;
// Frame rates are kept within 1..120 frames per second.
constexpr int32_t VIDEO_MAX_RATE = 120;

// One open video.
class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;

    // The picture size, 1..VIDEO_MAX_WIDTH x 1..VIDEO_MAX_HEIGHT; fixed for
    // the whole video (pictures of another size are scaled to it).
    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
    // Frames per second as rate_num / rate_den, both above 0.
    virtual int32_t rate_num() const = 0;
    virtual int32_t rate_den() const = 0;

    // Decodes the next picture into frame(). False at the end of the video
    // and on any error, which ends the video there.
    virtual bool decode_next_frame() = 0;
    // The picture last decoded: width() x height() 16-bit pixels in the
    // pixel format the video was opened with, rows width() pixels apart.
    virtual const uint16_t* frame() const = 0;
    // Appends the sound decoded so far (interleaved 16-bit stereo at
    // AUDIO_RATE) to out and forgets it. Nothing for a video opened without
    // sound or without a sound track.
    virtual void take_sound(std::vector<int16_t>& out) = 0;
    // Goes back to the first frame; false when it cannot.
    virtual bool rewind() = 0;
};

class VideoDecoderFactory {
public:
    virtual ~VideoDecoderFactory() = default;
    // Opens a video file, recognised by its content, for pictures in
    // pixel_format (PIXEL_FORMAT_555 or PIXEL_FORMAT_565) and, with_sound,
    // its first sound track. nullptr when the file does not open, holds no
    // picture track, or its size is out of range.
    virtual std::unique_ptr<VideoDecoder> open(const char* path, uint32_t pixel_format, bool with_sound) = 0;
};

}  // namespace vk
