/*
 * Adds up voices, disk streams, music and video sound in 32-bit accumulators and clips the sum to
 * 16-bit stereo. The control methods change the sources' state under the same lock that render
 * holds for its whole call, so a change takes effect between two renders. Voices borrow the
 * caller's samples, streams own theirs, music alternates between two decoded buffers, and video
 * sound passes through a ring. A voice or stream that plays out, or music that runs dry, clears
 * its own active flag, which the playing queries report.
 */
#include "platform/sound/mixer.h"

#include "platform/sound/ima_adpcm.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vk {

namespace {

// Sizes the accumulator on render's stack; longer requests are cut up, so 600 frames run as 256 +
// 256 + 88.
constexpr int32_t BLOCK_FRAMES = 256;  // frames mixed per pass

bool valid_voice(int32_t v) { return v >= 1 && v < MIX_VOICES; }
bool valid_stream(int32_t n) { return n >= 1 && n < MIX_STREAMS; }

int32_t clamp_to(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void mix_gains(int32_t volume, int32_t pan, int32_t& left, int32_t& right) {
    volume = clamp_to(volume, 0, MIX_VOLUME_MAX);
    pan = clamp_to(pan, 0, MIX_PAN_MAX);
    // Pan gains in 1/32768 steps, then scaled by the volume.
    const int64_t pan_left = pan <= MIX_PAN_CENTRE ? MIX_UNITY : int64_t{MIX_PAN_MAX - pan} * MIX_UNITY / 63;
    // The divisors differ because 64 steps lie left of the centre and 63 right of it. Pan 96 at
    // volume 64: the left pan gain is 31 * 32768 / 63 = 16123, scaled to 16123 * 64 / 127 = 8124;
    // the right stays at 32768 and scales to 16513.
    const int64_t pan_right = pan >= MIX_PAN_CENTRE ? MIX_UNITY : int64_t{pan} * MIX_UNITY / 64;
    left = static_cast<int32_t>(pan_left * volume / MIX_VOLUME_MAX);
    right = static_cast<int32_t>(pan_right * volume / MIX_VOLUME_MAX);
}

Mixer::Mixer() {
    // Both kinds of buffer get their full size here, so decoding and pushing later need no
    // allocation. 65,536 bytes are 128 whole blocks, or 130,176 samples.
    const auto capacity = static_cast<size_t>(ima_samples_for_bytes(MUSIC_BUFFER_BYTES));
    for (MusicBuffer& m : music_) m.samples.resize(capacity);
    for (VideoSound& v : video_) v.ring.resize(2 * static_cast<size_t>(VIDEO_SOUND_FRAMES));
}

// Must follow a change of volume or pan: mix_source reads the stored gains, not the two settings.
void Mixer::set_gain(Source& s) { mix_gains(s.volume, s.pan, s.gain_left, s.gain_right); }

// Goes round the loop once for each stretch up to the sound's end, so a short sound can repeat
// within one pass. With 100 frames, loops 2 and a pass of 256, it mixes 100, then 100 more, then
// ends the source and leaves the last 56 frames untouched. Loops of 0 match neither branch at the
// end and repeat endlessly.
void Mixer::mix_source(Source& s, int32_t* acc, int32_t frames) {
    while (frames > 0 && s.active) {
        if (s.data == nullptr || s.count <= 0) {
            s.active = false;
            break;
        }
        const int32_t k = std::min(frames, s.count - s.position);
        const int16_t* src = s.data + 2 * static_cast<int64_t>(s.position);
        const int32_t gl = s.gain_left, gr = s.gain_right;
        for (int32_t i = 0; i < k; ++i) {
            // A 16-bit sample times a gain of at most 32768 stays within 2^30, so the product fits
            // 32 bits.
            acc[2 * i] += (src[2 * i] * gl) >> 15;
            acc[2 * i + 1] += (src[2 * i + 1] * gr) >> 15;
        }
        acc += 2 * k;
        frames -= k;
        s.position += k;
        if (s.position >= s.count) {
            s.position = 0;
            if (s.loops == 1) {
                s.active = false;
            } else if (s.loops > 1) {
                --s.loops;
            }
        }
    }
}

void Mixer::mix_music(int32_t* acc, int32_t frames) {
    if (!music_active_ || music_paused_) return;
    const int32_t g = music_gain_;
    while (frames > 0) {
        MusicBuffer& m = music_[music_play_];
        // Buffers are loaded and played in the same alternation, so an unqueued one here means the
        // other has nothing to play either. The next music_load_buffer sets music_active_ again,
        // and the music goes on after the gap.
        if (!m.queued) {
            music_active_ = false;  // both buffers ran dry
            return;
        }
        const int32_t k = std::min(frames, m.count - m.position);
        const int16_t* src = m.samples.data() + m.position;
        for (int32_t i = 0; i < k; ++i) {
            const int32_t v = (src[i] * g) >> 15;
            acc[2 * i] += v;
            acc[2 * i + 1] += v;
        }
        acc += 2 * k;
        frames -= k;
        m.position += k;
        // An empty buffer gets here with k = 0 and is released at once, so the loop moves on to
        // the other buffer instead of spinning.
        if (m.position >= m.count) {
            m.queued = false;
            music_play_ ^= 1;
        }
    }
}

void Mixer::mix_video(VideoSound& v, int32_t* acc, int32_t frames) {
    if (!v.active || v.paused) return;
    const int32_t g = v.gain;
    // Takes what is queued and leaves the rest of the pass silent; the channel stays active, so
    // later pushes are heard.
    int32_t n = std::min(frames, v.count);
    while (n > 0) {
        // Stops at the end of the ring; a second turn goes on from frame 0.
        const int32_t k = std::min(n, VIDEO_SOUND_FRAMES - v.read);
        const int16_t* src = v.ring.data() + 2 * static_cast<size_t>(v.read);
        for (int32_t i = 0; i < 2 * k; ++i) acc[i] += (src[i] * g) >> 15;
        acc += 2 * k;
        n -= k;
        v.count -= k;
        v.read = (v.read + k) % VIDEO_SOUND_FRAMES;
    }
}

void Mixer::render(int16_t* out, int32_t frames) {
    int32_t acc[2 * BLOCK_FRAMES];
    std::lock_guard<std::mutex> guard(lock_);
    while (frames > 0) {
        const int32_t n = std::min(frames, BLOCK_FRAMES);
        std::memset(acc, 0, sizeof(int32_t) * 2 * static_cast<size_t>(n));
        for (int32_t v = 1; v < MIX_VOICES; ++v) {
            if (voices_[v].active && !voices_[v].paused) mix_source(voices_[v], acc, n);
        }
        for (int32_t s = 1; s < MIX_STREAMS; ++s) {
            if (streams_[s].active && !streams_[s].paused) mix_source(streams_[s], acc, n);
        }
        mix_music(acc, n);
        for (VideoSound& v : video_) mix_video(v, acc, n);
        for (int32_t i = 0; i < 2 * n; ++i) {
            // Clipped once, after all sources are in, so loud sources of opposite sign can still
            // cancel out. At most 31 + 4 + 1 + 2 = 38 sources add up, far below the 32-bit limit.
            out[i] = static_cast<int16_t>(clamp_to(acc[i], -32768, 32767));
        }
        out += 2 * n;
        frames -= n;
    }
}

// --- voices ---

void Mixer::voice_set_volume_pan(int32_t voice, int32_t volume, int32_t pan) {
    if (!valid_voice(voice)) return;
    std::lock_guard<std::mutex> guard(lock_);
    Source& s = voices_[voice];
    s.volume = clamp_to(volume, 0, MIX_VOLUME_MAX);
    s.pan = clamp_to(pan, 0, MIX_PAN_MAX);
    set_gain(s);
}

void Mixer::voice_set_volume(int32_t voice, int32_t volume) {
    if (!valid_voice(voice)) return;
    std::lock_guard<std::mutex> guard(lock_);
    Source& s = voices_[voice];
    s.volume = clamp_to(volume, 0, MIX_VOLUME_MAX);
    set_gain(s);
}

void Mixer::voice_start(int32_t voice, const int16_t* frames, int32_t count, int32_t loops) {
    if (!valid_voice(voice)) return;
    std::lock_guard<std::mutex> guard(lock_);
    Source& s = voices_[voice];
    s.data = frames;
    s.count = count;
    s.position = 0;
    // A negative count plays once; 0 is kept, as it means endless. Volume and pan stay as they
    // were last set for this voice.
    s.loops = loops < 0 ? 1 : loops;
    s.paused = false;
    s.active = frames != nullptr && count > 0;
}

// Taking the lock waits out a render under way, so once this returns the mixer no longer reads the
// caller's samples.
void Mixer::voice_stop(int32_t voice) {
    if (!valid_voice(voice)) return;
    std::lock_guard<std::mutex> guard(lock_);
    Source& s = voices_[voice];
    s.active = false;
    s.paused = false;
    s.data = nullptr;
    s.count = 0;
}

void Mixer::voice_pause(int32_t voice, bool paused) {
    if (!valid_voice(voice)) return;
    std::lock_guard<std::mutex> guard(lock_);
    voices_[voice].paused = paused;
}

bool Mixer::voice_playing(int32_t voice) const {
    if (!valid_voice(voice)) return false;
    std::lock_guard<std::mutex> guard(lock_);
    return voices_[voice].active;
}

// --- streams ---

void Mixer::stream_start(int32_t stream, std::vector<int16_t>&& frames, int32_t volume, int32_t loops) {
    if (!valid_stream(stream)) return;
    std::vector<int16_t> old;  // freed after the lock is released
    std::lock_guard<std::mutex> guard(lock_);
    old.swap(stream_sounds_[stream]);
    stream_sounds_[stream] = std::move(frames);
    Source& s = streams_[stream];
    // Taken after the move, so that it points into the vector the stream now owns. The count is in
    // frames, hence the halving; an odd last sample is left out.
    s.data = stream_sounds_[stream].data();
    s.count = static_cast<int32_t>(std::min<size_t>(stream_sounds_[stream].size() / 2, INT32_MAX));
    s.position = 0;
    s.loops = loops < 0 ? 1 : loops;
    s.volume = clamp_to(volume, 0, MIX_VOLUME_MAX);
    s.pan = MIX_PAN_CENTRE;
    set_gain(s);
    s.paused = false;
    s.active = s.count > 0;
}

void Mixer::stream_close(int32_t stream) {
    if (!valid_stream(stream)) return;
    // Locals are destroyed in reverse order: old has to stand before guard so that the samples are
    // freed after the lock is released and render does not wait for it.
    std::vector<int16_t> old;
    std::lock_guard<std::mutex> guard(lock_);
    Source& s = streams_[stream];
    s.active = false;
    s.paused = false;
    s.data = nullptr;
    s.count = 0;
    old.swap(stream_sounds_[stream]);
}

void Mixer::stream_set_volume(int32_t stream, int32_t volume) {
    if (!valid_stream(stream)) return;
    std::lock_guard<std::mutex> guard(lock_);
    Source& s = streams_[stream];
    s.volume = clamp_to(volume, 0, MIX_VOLUME_MAX);
    set_gain(s);
}

void Mixer::stream_pause(int32_t stream, bool paused) {
    if (!valid_stream(stream)) return;
    std::lock_guard<std::mutex> guard(lock_);
    streams_[stream].paused = paused;
}

bool Mixer::stream_playing(int32_t stream) const {
    if (!valid_stream(stream)) return false;
    std::lock_guard<std::mutex> guard(lock_);
    return streams_[stream].active;
}

// --- the music sample ---

void Mixer::music_init(int32_t volume) {
    std::lock_guard<std::mutex> guard(lock_);
    for (MusicBuffer& m : music_) {
        m.queued = false;
        m.count = 0;
        m.position = 0;
    }
    // Loading and playing must start at the same buffer, or render would look at one that is not
    // queued and end the music.
    music_play_ = music_load_ = 0;
    music_active_ = false;
    music_paused_ = false;
    int32_t right = 0;
    // At the centre both gains are equal, so one is kept and the other discarded.
    mix_gains(volume, MIX_PAN_CENTRE, music_gain_, right);
}

void Mixer::music_set_volume(int32_t volume) {
    std::lock_guard<std::mutex> guard(lock_);
    int32_t right = 0;
    mix_gains(volume, MIX_PAN_CENTRE, music_gain_, right);
}

int32_t Mixer::music_buffer_ready() const {
    std::lock_guard<std::mutex> guard(lock_);
    return music_[music_load_].queued ? -1 : music_load_;
}

void Mixer::music_load_buffer(int32_t b, const uint8_t* data, int32_t bytes) {
    if (b != 0 && b != 1) return;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Refuses a buffer out of turn or still waiting to play; either would break the order of
        // play or overwrite samples render may be reading.
        if (b != music_load_ || music_[b].queued) return;
    }
    // The buffer is not queued, so the device's thread does not read it:
    // it is decoded without holding the lock.
    MusicBuffer& m = music_[b];
    // Keeps the decoded samples within the capacity reserved by the constructor.
    bytes = clamp_to(bytes, 0, MUSIC_BUFFER_BYTES);
    const int64_t count = data != nullptr ? ima_decode(data, bytes, m.samples.data()) : 0;
    // Setting queued under the lock hands the buffer to render, so count and position are set with
    // it. music_init and music_end must not run between the two locked parts: they reset
    // music_load_, and the toggle below would then name the wrong buffer.
    std::lock_guard<std::mutex> guard(lock_);
    m.count = static_cast<int32_t>(count);
    m.position = 0;
    m.queued = true;
    music_load_ ^= 1;
    music_active_ = true;
}

void Mixer::music_end() {
    std::lock_guard<std::mutex> guard(lock_);
    for (MusicBuffer& m : music_) m.queued = false;
    music_play_ = music_load_ = 0;
    music_active_ = false;
    music_paused_ = false;
}

void Mixer::music_pause(bool paused) {
    std::lock_guard<std::mutex> guard(lock_);
    music_paused_ = paused;
}

bool Mixer::music_playing() const {
    std::lock_guard<std::mutex> guard(lock_);
    return music_active_;
}

// --- the video channels' sound ---

namespace {
bool valid_video(int32_t channel) { return channel >= 0 && channel < MIX_VIDEO_CHANNELS; }
}  // namespace

void Mixer::video_sound_start(int32_t channel, int32_t gain) {
    if (!valid_video(channel)) return;
    std::lock_guard<std::mutex> guard(lock_);
    VideoSound& v = video_[channel];
    v.read = v.count = 0;
    v.gain = clamp_to(gain, 0, MIX_UNITY);
    v.paused = false;
    v.active = true;
}

void Mixer::video_sound_push(int32_t channel, const int16_t* frames, int32_t count) {
    if (!valid_video(channel) || frames == nullptr || count <= 0) return;
    std::lock_guard<std::mutex> guard(lock_);
    VideoSound& v = video_[channel];
    if (!v.active) return;
    // When the ring is nearly full, the front of the new frames is kept and their tail dropped;
    // what is queued already is not overwritten.
    count = std::min(count, VIDEO_SOUND_FRAMES - v.count);
    // The write position is derived from read and count rather than stored: with read 131,000 and
    // 100 frames queued it is 131,100 % 131,072 = 28.
    int32_t write = (v.read + v.count) % VIDEO_SOUND_FRAMES;
    while (count > 0) {
        // Splits a copy that would pass the ring's end: 10 frames at position 131,070 go as 2
        // there and 8 at the start.
        const int32_t k = std::min(count, VIDEO_SOUND_FRAMES - write);
        std::memcpy(v.ring.data() + 2 * static_cast<size_t>(write), frames,
                    sizeof(int16_t) * 2 * static_cast<size_t>(k));
        frames += 2 * static_cast<size_t>(k);
        count -= k;
        v.count += k;
        write = (write + k) % VIDEO_SOUND_FRAMES;
    }
}

void Mixer::video_sound_stop(int32_t channel) {
    if (!valid_video(channel)) return;
    std::lock_guard<std::mutex> guard(lock_);
    VideoSound& v = video_[channel];
    v.active = false;
    v.paused = false;
    v.read = v.count = 0;
}

void Mixer::video_sound_pause(int32_t channel, bool paused) {
    if (!valid_video(channel)) return;
    std::lock_guard<std::mutex> guard(lock_);
    video_[channel].paused = paused;
}

int32_t Mixer::video_sound_queued(int32_t channel) const {
    if (!valid_video(channel)) return 0;
    std::lock_guard<std::mutex> guard(lock_);
    // A paused channel still reports its frames, since pausing leaves active set.
    return video_[channel].active ? video_[channel].count : 0;
}

}  // namespace vk
