// The video player: two independent channels, channel 0 for the intro and
// story videos of the screens and channel 1 for the small portrait and
// building videos of the bottom panel. Videos live in the "binks\" folder.
// Frames are decoded at the video's own rate on the millisecond clock and
// copied into the back surface or the view surface at a position, clipped
// to the surface; the last frame can be held while the speech that belongs
// to it still plays. The video's sound goes into the sound system's mixer.
//
// Decoding is the host's (Host::video_decoders); a file that is missing,
// does not open or does not decode leaves its channel free. A decode error
// in the middle of a video ends the video there.
//
// Main thread only.
#pragma once

#include "platform/video/video_decoder.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vk {

class SoundSystem;

constexpr int32_t VIDEO_CHANNELS = 2;
constexpr int32_t VIDEO_HOLD_MAX_MS = 20000;

// Whether a video starts over after its last frame.
enum VideoLoop : int32_t { VIDEO_PLAY_ONCE = 0, VIDEO_REPEAT = 1 };

struct VideoChannel {
    int32_t target = 0;                  // 0 the back surface, otherwise the view surface
    int32_t x = 0, y = 0;                // the frame's top-left corner in the target
    int32_t frame_ready = 0;             // a frame is waiting to be copied
    VideoLoop loop = VIDEO_PLAY_ONCE;    // VIDEO_REPEAT: after the last frame the video starts over
    int32_t owner = 0;                   // the screen element that draws the channel
    int32_t finished = 0;                // the video reached its end and the channel closed
    int32_t hold_stream = 0;             // 0, or the speech stream (3, 4) that keeps the last frame
    int32_t hold_start = 0;              // clock when the hold began
    std::unique_ptr<VideoDecoder> bink;  // the open video, null when the channel is free

    // Frame stepping and pacing.
    std::vector<uint16_t> shown;  // the current frame, width x height
    int32_t width = 0, height = 0;
    uint32_t pixel_format = 0;  // of the decoded frames
    bool next_decoded = false;  // the decoder holds the frame after the current one
    bool on_last = false;       // the current frame is the video's last
    int64_t frames_done = 0;    // frames made current since the start
    int32_t start_ms = 0;       // clock of the first frame (moved on by pauses)
    int32_t paused = 0;
    int32_t pause_start = 0;
    bool sound = false;  // the video's sound goes to the mixer
};

class VideoPlayer {
public:
    VideoPlayer() = default;
    // Closes both channels (the decoders are released, nothing else is touched).
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    VideoChannel channels[VIDEO_CHANNELS];
    SoundSystem* sound = nullptr;             // bound by the sound system's start-up
    VideoDecoderFactory* decoders = nullptr;  // nullptr: the host's
    // Set whenever channel 1 closes (its video ended or was closed); the
    // interface takes it to redraw the panel (note_panel_video_end,
    // src/ui/platform_hooks.*).
    int32_t panel_closed = 0;

    // Clears both channels and takes the sound system whose mixer plays the
    // videos' sound (nullptr: none).
    void bind_video_sound(SoundSystem* system);
    void video_open(int32_t channel, const char* name, VideoLoop loop, int32_t target, int32_t x, int32_t y,
                    int32_t owner);
    // Per frame, by the screens that show videos: steps and draws the
    // channels of this owner.
    void video_draw_frames(int32_t owner);
    // Per logic tick: steps both channels without drawing.
    void video_step_frames();
    // Keeps the channel's last frame while that speech stream plays.
    void video_hold_channel(int32_t channel, int32_t stream);
    void video_close(int32_t channel);
    void video_close_all();
    void video_pause(int32_t channel, bool paused);
    bool video_channel_open(int32_t channel) const;

private:
    int32_t now() const;
    void hold_test(VideoChannel& ch, int32_t now_ms);
    bool frame_due(const VideoChannel& ch, int32_t now_ms) const;
    // Makes the next frame current; false when the video ended and the
    // channel closed.
    bool advance(int32_t channel);
    bool decode(int32_t channel);
    void copy_frame(const VideoChannel& ch);
    void release(int32_t channel);

    std::vector<int16_t> sound_scratch_;
};

extern VideoPlayer g_video_player;

// The operations the rest of the game calls, on the global video player.
void bind_video_sound(SoundSystem* system);
void video_open(int32_t channel, const char* name, VideoLoop loop, int32_t target, int32_t x, int32_t y, int32_t owner);
void video_close(int32_t channel);
void video_close_all();
void video_pause(int32_t channel, bool paused);
void video_step_frames();
void video_draw_frames(int32_t owner);
void video_hold_channel(int32_t channel, int32_t stream);
bool video_channel_open(int32_t channel);
// True from the step in which the video of channel 1 ended to the next step.
bool video_channel1_just_ended();

}  // namespace vk
