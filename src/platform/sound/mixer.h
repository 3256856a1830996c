// The game's own mixer: 31 effect voices, four disk streams and the music
// sample, mixed into interleaved 16-bit stereo at 22,050 frames per second.
//
// The host's sound device calls render from its own thread; every other call
// comes from the game's threads. One lock guards the mixer's state; render
// holds it while it mixes a block of frames and nothing else holds it longer
// than a few assignments.
//
// Gain: a volume v of 0..127 scales a sample linearly by v / 127 (127 plays
// the sound as recorded, 0 is silent).
// Pan (0 left .. 127 right, 64 centre) is a balance control: the side the
// sound pans away from is scaled down linearly, the other side keeps full
// gain. Left gain = 1 for pan <= 64, else (127 - pan) / 63; right gain = 1
// for pan >= 64, else pan / 64. So pan 0 and 127 play on one side only and
// the centre plays both sides as recorded.
// Both are applied in 1/32768 steps: gain = v * pan gain * 32768 / 127.
//
// Voices and streams play 16-bit stereo at 22,050 Hz (the host converts every
// WAV file to that when it is loaded). The music sample plays mono IMA ADPCM
// blocks (platform/sound/ima_adpcm.h) from two buffers that are refilled in
// turn; it plays on both sides alike.
//
// The two video channels each have a sound input: a queue of 16-bit stereo
// frames that the video player fills as it decodes, played in order at the
// channel's gain (MIX_UNITY = as recorded). A queue that runs dry plays
// silence until more sound arrives.
//
// A paused voice, stream or music sample keeps its place and still counts as
// playing; only the end of its sound (or a stop) ends it.
#pragma once

#include "platform/host_interface.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace vk {

constexpr int32_t MIX_VOICES = 32;  // voice 0 is never used
constexpr int32_t MIX_STREAMS = 5;  // stream 0 is the music sample; 1..4 disk streams
constexpr int32_t MIX_VOLUME_MAX = 127;
constexpr int32_t MIX_PAN_CENTRE = 64;
constexpr int32_t MIX_PAN_MAX = 127;
constexpr int32_t MIX_UNITY = 32768;  // gain 1.0
constexpr int32_t MIX_VIDEO_CHANNELS = 2;

// The left and right gains (0..MIX_UNITY) of a volume and pan; both are
// clamped to their ranges first.
void mix_gains(int32_t volume, int32_t pan, int32_t& left, int32_t& right);

class Mixer : public AudioSource {
public:
    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    void render(int16_t* out, int32_t frames) override;

    // --- effect voices 1..31 (calls for other numbers do nothing) ---
    // The sound belongs to the caller, who keeps it unchanged until the
    // voice has stopped (voice_stop, or voice_playing answering false).
    void voice_set_volume_pan(int32_t voice, int32_t volume, int32_t pan);
    void voice_set_volume(int32_t voice, int32_t volume);
    // Starts frames (count stereo frames) from their beginning; loops: how
    // many times it plays, 0 = endlessly.
    void voice_start(int32_t voice, const int16_t* frames, int32_t count, int32_t loops);
    void voice_stop(int32_t voice);
    void voice_pause(int32_t voice, bool paused);
    bool voice_playing(int32_t voice) const;

    // --- disk streams 1..4: each owns its decoded sound ---
    // Replaces what the stream played (the old sound is freed here, not in
    // the device's thread).
    void stream_start(int32_t stream, std::vector<int16_t>&& frames, int32_t volume, int32_t loops);
    void stream_close(int32_t stream);
    void stream_set_volume(int32_t stream, int32_t volume);
    void stream_pause(int32_t stream, bool paused);
    bool stream_playing(int32_t stream) const;

    // --- the music sample (one caller at a time: the sound system's music lock) ---
    // Stops the sample, frees both buffers and sets its volume; it starts
    // playing with the first buffer loaded.
    void music_init(int32_t volume);
    void music_set_volume(int32_t volume);
    // The buffer (0 or 1) that may be loaded next, -1 while both wait to play.
    int32_t music_buffer_ready() const;
    // Loads buffer b (the one music_buffer_ready named) with bytes of ADPCM
    // blocks; 0 bytes load an empty buffer, which plays as nothing.
    // Buffers play in the order they were loaded. Bytes beyond
    // MUSIC_BUFFER_BYTES are ignored.
    void music_load_buffer(int32_t b, const uint8_t* data, int32_t bytes);
    void music_end();
    void music_pause(bool paused);
    // Loaded and not yet run dry (both buffers played out) or ended.
    bool music_playing() const;

    static constexpr int32_t MUSIC_BUFFER_BYTES = 65536;

    // --- the video channels' sound (channels 0 and 1; others do nothing) ---
    // Empties the channel's queue and plays what arrives next at gain
    // 0..MIX_UNITY (clamped).
    void video_sound_start(int32_t channel, int32_t gain);
    // Queues count stereo frames; frames that do not fit are dropped.
    void video_sound_push(int32_t channel, const int16_t* frames, int32_t count);
    void video_sound_stop(int32_t channel);
    void video_sound_pause(int32_t channel, bool paused);
    // Frames waiting to play (0 for a stopped channel).
    int32_t video_sound_queued(int32_t channel) const;

    static constexpr int32_t VIDEO_SOUND_FRAMES = 1 << 17;  // queue size, about 5.9 s

private:
    struct Source {
        const int16_t* data = nullptr;  // stereo frames
        int32_t count = 0;              // frames
        int32_t position = 0;           // next frame
        int32_t loops = 1;              // plays left, 0 = endless
        int32_t volume = MIX_VOLUME_MAX;
        int32_t pan = MIX_PAN_CENTRE;
        int32_t gain_left = MIX_UNITY;
        int32_t gain_right = MIX_UNITY;
        bool active = false;
        bool paused = false;
    };
    struct MusicBuffer {
        std::vector<int16_t> samples;  // decoded mono samples, capacity for a whole buffer
        int32_t count = 0;
        int32_t position = 0;
        bool queued = false;  // loaded and not yet played out
    };

    struct VideoSound {
        std::vector<int16_t> ring;  // VIDEO_SOUND_FRAMES stereo frames
        int32_t read = 0;           // next frame to play
        int32_t count = 0;          // frames queued
        int32_t gain = 0;
        bool active = false;
        bool paused = false;
    };

    static void set_gain(Source& s);
    void mix_video(VideoSound& v, int32_t* acc, int32_t frames);
    static void mix_source(Source& s, int32_t* acc, int32_t frames);
    void mix_music(int32_t* acc, int32_t frames);

    mutable std::mutex lock_;
    Source voices_[MIX_VOICES];
    Source streams_[MIX_STREAMS];
    std::vector<int16_t> stream_sounds_[MIX_STREAMS];
    MusicBuffer music_[2];
    int32_t music_play_ = 0;  // buffer that plays next
    int32_t music_load_ = 0;  // buffer that is loaded next
    int32_t music_gain_ = MIX_UNITY;
    bool music_active_ = false;
    bool music_paused_ = false;
    VideoSound video_[MIX_VIDEO_CHANNELS];
};

}  // namespace vk
