/*
 * Plays videos by keeping each channel one decoded frame ahead of the picture on show, which is
 * how the last frame is recognised. video_open finds the file, gets a decoder and decodes the
 * first frame; after that the step and draw calls ask frame_due whether the clock has reached the
 * next frame, and advance moves it into the channel's own buffer. copy_frame takes the picture
 * from that buffer, so it can be drawn again between frames. Apart from the destructor, a video
 * ends through release, which frees the channel but leaves its finished flag for the caller to
 * read.
 */
#include "platform/video/video_player.h"

#include "platform/display/display.h"
#include "platform/files/data_paths.h"
#include "platform/files/file_paths.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace vk {

VideoPlayer g_video_player;

namespace {

// Bink's volume scale has 32,768 for the sound as recorded, as the mixer's.
constexpr int32_t VIDEO_VOLUME_FACTOR = 250;

// A file opened in place of the requested one; silent opens it without its sound.
struct NameSubstitution {
    const char* requested;
    const char* opened;
    bool silent;
};

constexpr NameSubstitution SUBSTITUTIONS[] = {
    {"pg_anger1.bik", "pig_attack.bik", false},
    {"pg_vict1.bik", "pig_attack.bik", false},
    {"pg_taunt1.bik", "pig_attack.bik", false},
    {"rt_anger1.bik", "rt_angry.bik", true},
};

// Compares without regard to case, folding only A to Z, so the result does not depend on the
// locale. Strings of different length differ at the shorter one's terminator, which ends the loop.
bool same_name(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const char ca = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
        const char cb = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (ca != cb) return false;
        if (ca == '\0') return true;
    }
}

bool valid_channel(int32_t channel) { return channel >= 0 && channel < VIDEO_CHANNELS; }

// Milliseconds from then to now, subtracted unsigned so that the clock may wrap between them: from
// 2147483647 to -2147483648 gives 1.
int32_t since(int32_t now, int32_t then) {
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}

// Converts to the other of the two formats, so it must be called only when the formats differ.
// Going to 5-5-5 drops the lowest green bit. Going to 5-6-5 repeats the top green bit at the
// bottom, so that full green stays full: 31 becomes 62 | 1 = 63, and 0 stays 0.
uint16_t convert_pixel(uint16_t p, uint32_t to_format) {
    if (to_format == PIXEL_FORMAT_555) {  // from 5-6-5
        return static_cast<uint16_t>(((p >> 1) & 0x7C00) | ((p >> 1) & 0x03E0) | (p & 0x001F));
    }
    const uint32_t g5 = (p >> 5) & 0x1F;  // from 5-5-5
    return static_cast<uint16_t>(((p & 0x7C00) << 1) | (((g5 << 1) | (g5 >> 4)) << 5) | (p & 0x1F));
}

}  // namespace

VideoPlayer::~VideoPlayer() {
    // At exit the sound system and the display may be gone already: only the
    // decoders are released.
    for (VideoChannel& ch : channels) ch.bink.reset();
}

// Without a host the clock stands at 0. The value may turn negative as the counter grows, so times
// are compared through since().
int32_t VideoPlayer::now() const {
    Host* h = host();
    return h != nullptr ? static_cast<int32_t>(h->millis()) : 0;
}

// Uses release, not video_close, so panel_closed is not set here.
void VideoPlayer::bind_video_sound(SoundSystem* system) {
    for (int32_t c = 0; c < VIDEO_CHANNELS; ++c) {
        release(c);
        channels[c].finished = 0;
        channels[c].hold_stream = 0;
    }
    // Assigned only after the loop, because release must stop the sound in the mixer that was
    // playing it.
    sound = system;
}

// Leaves finished alone: advance sets it just before closing, and it has to outlast the close. The
// sound flag is cleared last because it decides whether the mixer is told to stop.
void VideoPlayer::release(int32_t c) {
    VideoChannel& ch = channels[c];
    ch.bink.reset();
    ch.shown.clear();
    ch.width = ch.height = 0;
    ch.next_decoded = ch.on_last = false;
    ch.frame_ready = 0;
    ch.paused = 0;
    ch.frames_done = 0;
    ch.hold_stream = 0;
    if (ch.sound && sound != nullptr) sound->mixer.video_sound_stop(c);
    ch.sound = false;
}

// An invalid channel or an empty name changes nothing, and a running video goes on. Any other call
// closes the channel's old video first, even when the new one is then refused.
void VideoPlayer::video_open(int32_t channel, const char* name, VideoLoop loop, int32_t target, int32_t x, int32_t y,
                             int32_t owner) {
    if (!valid_channel(channel) || name == nullptr || name[0] == '\0') return;
    const char* opened = name;
    bool silent = false;
    for (const NameSubstitution& s : SUBSTITUTIONS) {
        if (same_name(name, s.requested)) {
            opened = s.opened;
            silent = s.silent;
            break;
        }
    }
    const bool have_path = g_file_paths.make_data_path(FOLDER_BINKS, opened);
    std::string path;
    const bool resolved = have_path && resolve_data_path(g_file_paths.current_path(), path);
    VideoChannel& ch = channels[channel];
    if (ch.bink) video_close(channel);
    ch.finished = 0;
    ch.hold_stream = 0;
    // A video that does not play leaves one line naming it and why.
    auto refuse = [&](const char* reason) {
        std::fprintf(stderr, "video: %s%s refused: %s\n", data_folder_prefix(FOLDER_BINKS), opened, reason);
    };
    if (!resolved) {
        refuse(have_path ? "not found" : "the name does not make a data path");
        return;
    }

    Host* h = host();
    // A factory set in decoders takes precedence over the host's.
    VideoDecoderFactory* factory = decoders != nullptr ? decoders : (h ? h->video_decoders() : nullptr);
    if (factory == nullptr) return;  // no decoder on this machine: no video plays
    const bool with_sound = sound != nullptr && sound->driver_open && sound->enabled && !silent;
    // Any display format other than 5-5-5 is treated as 5-6-5, here and in copy_frame.
    const uint32_t format = g_display.pixel_format == PIXEL_FORMAT_555 ? PIXEL_FORMAT_555 : PIXEL_FORMAT_565;
    std::unique_ptr<VideoDecoder> video = factory->open(path.c_str(), format, with_sound);
    if (!video) {
        // A name that resolves to no file is missing, not a file of another kind.
        refuse(g_file_paths.file_exists() ? "does not open as a video" : "not found");
        return;
    }
    const int32_t w = video->width(), hgt = video->height();
    // The decoder's figures are checked before use: the size determines the allocation below, and
    // frame_due multiplies by both parts of the rate.
    if (w < 1 || w > VIDEO_MAX_WIDTH || hgt < 1 || hgt > VIDEO_MAX_HEIGHT || video->rate_num() <= 0 ||
        video->rate_den() <= 0) {
        refuse("picture size or frame rate out of range");
        return;
    }

    ch.bink = std::move(video);
    ch.width = w;
    ch.height = hgt;
    ch.pixel_format = format;
    ch.shown.assign(static_cast<size_t>(w) * static_cast<size_t>(hgt), 0);
    ch.sound = with_sound;
    // The mixer's channel is started before the first decode below, which may already push sound.
    // The volume is looked up under the requested name, not the substitute's; without a director
    // it is 100 * 250 = 25,000.
    if (with_sound) {
        const int32_t volume = sound->director != nullptr ? sound->director->volume_for_sample(name) : 100;
        sound->mixer.video_sound_start(channel, volume * VIDEO_VOLUME_FACTOR);
    }
    ch.target = target;
    ch.x = x;
    ch.y = y;
    ch.loop = loop;
    ch.owner = owner;
    ch.frame_ready = 0;
    ch.frames_done = 0;
    ch.start_ms = now();
    ch.paused = 0;
    ch.on_last = false;
    // A video without a single decodable frame leaves the channel free.
    ch.next_decoded = decode(channel);
    if (!ch.next_decoded) {
        refuse("no frame decodes");
        // Uses release, not video_close, so a video that never started sets neither finished nor
        // panel_closed.
        release(channel);
    }
}

// Sound is taken from the decoder even when it cannot be played or no picture came, so it does not
// pile up there. The mixer gets a count of stereo pairs: 4,410 values are 2,205 pairs.
bool VideoPlayer::decode(int32_t c) {
    VideoChannel& ch = channels[c];
    const bool ok = ch.bink->decode_next_frame();
    sound_scratch_.clear();
    ch.bink->take_sound(sound_scratch_);
    if (ch.sound && sound != nullptr && sound->driver_open && sound->enabled && !sound_scratch_.empty()) {
        sound->mixer.video_sound_push(c, sound_scratch_.data(), static_cast<int32_t>(sound_scratch_.size() / 2));
    }
    return ok;
}

// Ends a hold once the speech stops or VIDEO_HOLD_MAX_MS has passed. It runs before frame_due in
// each step, so a video waiting on its last frame can close in the same step.
void VideoPlayer::hold_test(VideoChannel& ch, int32_t t) {
    if (ch.hold_stream == 0) return;
    const bool playing = sound != nullptr && sound->stream_playing(ch.hold_stream);
    if (!playing || since(t, ch.hold_start) >= VIDEO_HOLD_MAX_MS) ch.hold_stream = 0;
}

// Frame n is due n / rate seconds after the start; cross-multiplying in 64 bits avoids rounding
// drift. At 25 / 1 with 3 frames done, 3 * 1000 / 25 makes the next one due at 120 ms. The first
// is due at once.
bool VideoPlayer::frame_due(const VideoChannel& ch, int32_t t) const {
    if (!ch.bink || ch.paused) return false;
    const int64_t elapsed = since(t, ch.start_ms);
    if (elapsed < 0) return false;
    return elapsed * ch.bink->rate_num() >= ch.frames_done * 1000 * ch.bink->rate_den();
}

// Moves on by one frame at most, so a late video catches up over the following calls instead of
// skipping pictures. A play-once video without a hold closes in the same step in which its last
// frame becomes current.
bool VideoPlayer::advance(int32_t c) {
    VideoChannel& ch = channels[c];
    // The decoded frame becomes the current one; decoding the one after it
    // tells whether it is the last.
    if (ch.next_decoded) {
        // The copy must come before decode, which replaces the decoder's picture.
        const uint16_t* frame = ch.bink->frame();
        if (frame != nullptr) std::copy(frame, frame + ch.shown.size(), ch.shown.begin());
        ch.next_decoded = decode(c);
        ch.on_last = !ch.next_decoded;
    }
    // Counts on through repeats and holds, since start_ms is not reset there either; the pace
    // therefore carries over from one round to the next.
    ++ch.frames_done;
    if (ch.on_last) {
        if (ch.loop == VIDEO_REPEAT) {
            // The last frame is already in shown, so the decoder can return to the first one while
            // the last is still on view.
            ch.next_decoded = ch.bink->rewind() && decode(c);
            ch.on_last = !ch.next_decoded;
            if (ch.on_last) {  // a video that cannot start over ends
                ch.finished = 1;
                video_close(c);
                return false;
            }
        } else if (ch.hold_stream == 0) {
            ch.finished = 1;
            video_close(c);
            return false;
        }
    }
    ch.frame_ready = 1;
    return true;
}

// The frame at (x, y) of the target surface, clipped to it; nothing when
// the surface does not exist.
void VideoPlayer::copy_frame(const VideoChannel& ch) {
    const Display& d = g_display;
    uint16_t* dst = nullptr;
    int64_t dw = 0, dh = 0, pitch = 0;
    if (ch.target == 0) {
        dst = d.back_pixels;
        dw = d.width;
        dh = d.height;
        pitch = d.width;
    } else {
        dst = d.view_pixels;
        dw = VIEW_WIDTH;
        dh = VIEW_HEIGHT;
        pitch = VIEW_PITCH;
    }
    const int64_t w = ch.width, h = ch.height;
    if (dst == nullptr || dw <= 0 || dh <= 0 || static_cast<int64_t>(ch.shown.size()) < w * h) return;
    // Clips in 64 bits, so position plus size cannot overflow. A 100-wide frame at x = -10 on a
    // 640-wide surface gives x0 = 0 and x1 = 90: 90 pixels per row, read from column 10 of the
    // frame.
    const int64_t x0 = std::max<int64_t>(ch.x, 0), y0 = std::max<int64_t>(ch.y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{ch.x} + w, dw);
    const int64_t y1 = std::min<int64_t>(int64_t{ch.y} + h, dh);
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t format = d.pixel_format == PIXEL_FORMAT_555 ? PIXEL_FORMAT_555 : PIXEL_FORMAT_565;
    const size_t run = static_cast<size_t>(x1 - x0);
    for (int64_t row = y0; row < y1; ++row) {
        const uint16_t* src = ch.shown.data() + (row - ch.y) * w + (x0 - ch.x);
        uint16_t* out = dst + row * pitch + x0;
        // The display's format is read at each copy and may differ from the one the video was
        // opened with; only then are pixels converted one by one.
        if (format == ch.pixel_format) {
            std::memcpy(out, src, run * sizeof(uint16_t));
        } else {
            for (size_t i = 0; i < run; ++i) out[i] = convert_pixel(src[i], format);
        }
    }
}

void VideoPlayer::video_draw_frames(int32_t owner) {
    // The clock is read only when a video plays.
    const int32_t t = (channels[0].bink || channels[1].bink) ? now() : 0;
    for (int32_t c = 0; c < VIDEO_CHANNELS; ++c) {
        VideoChannel& ch = channels[c];
        hold_test(ch, t);
        // Cleared before advance can set it, so the flag lasts until the next step.
        if (ch.owner == owner) ch.finished = 0;
        if (!ch.bink || ch.owner != owner) continue;
        if (frame_due(ch, t) && !advance(c)) continue;
        // frame_ready stays set after the copy, so the current picture is drawn again in calls
        // where no new frame is due.
        if (ch.frame_ready) copy_frame(ch);
    }
}

// Calling this as well as video_draw_frames does not speed a video up, because both go by the same
// clock and frame count.
void VideoPlayer::video_step_frames() {
    const int32_t t = (channels[0].bink || channels[1].bink) ? now() : 0;
    for (int32_t c = 0; c < VIDEO_CHANNELS; ++c) {
        VideoChannel& ch = channels[c];
        ch.finished = 0;
        hold_test(ch, t);
        if (ch.bink && frame_due(ch, t)) advance(c);
    }
}

// Must follow video_open, which clears any hold. Stream 0 is refused because hold_stream uses 0
// for no hold.
void VideoPlayer::video_hold_channel(int32_t channel, int32_t stream) {
    if (!valid_channel(channel) || stream < 1 || stream >= SOUND_STREAMS) return;
    if (sound == nullptr || !sound->driver_open || !sound->enabled) return;
    channels[channel].hold_stream = stream;
    channels[channel].hold_start = now();
}

void VideoPlayer::video_close(int32_t channel) {
    if (!valid_channel(channel)) return;
    release(channel);
    if (channel == 1) panel_closed = 1;
}

void VideoPlayer::video_close_all() {
    for (int32_t c = 0; c < VIDEO_CHANNELS; ++c) video_close(c);
}

// A repeated request is ignored, so a second pause does not overwrite pause_start. Resuming moves
// the start on by the length of the pause: started at 1000, paused at 5000 and resumed at 8000,
// the start becomes 4000 and the elapsed time is still 4000 ms.
void VideoPlayer::video_pause(int32_t channel, bool paused) {
    if (!valid_channel(channel)) return;
    VideoChannel& ch = channels[channel];
    if (!ch.bink || (ch.paused != 0) == paused) return;
    const int32_t t = now();
    if (paused) {
        ch.paused = 1;
        ch.pause_start = t;
    } else {
        ch.paused = 0;
        ch.start_ms =
            static_cast<int32_t>(static_cast<uint32_t>(ch.start_ms) + static_cast<uint32_t>(since(t, ch.pause_start)));
    }
    if (ch.sound && sound != nullptr) sound->mixer.video_sound_pause(channel, paused);
}

bool VideoPlayer::video_channel_open(int32_t channel) const {
    return valid_channel(channel) && channels[channel].bink != nullptr;
}

// --- the operations the rest of the game calls ---

void bind_video_sound(SoundSystem* system) { g_video_player.bind_video_sound(system); }
void video_open(int32_t channel, const char* name, VideoLoop loop, int32_t target, int32_t x, int32_t y,
                int32_t owner) {
    g_video_player.video_open(channel, name, loop, target, x, y, owner);
}
void video_close(int32_t channel) { g_video_player.video_close(channel); }
void video_close_all() { g_video_player.video_close_all(); }
void video_pause(int32_t channel, bool paused) { g_video_player.video_pause(channel, paused); }
void video_step_frames() { g_video_player.video_step_frames(); }
void video_draw_frames(int32_t owner) { g_video_player.video_draw_frames(owner); }
void video_hold_channel(int32_t channel, int32_t stream) { g_video_player.video_hold_channel(channel, stream); }
bool video_channel_open(int32_t channel) { return g_video_player.video_channel_open(channel); }
// Only advance sets this flag, so a video closed through video_close does not count as ended.
bool video_channel1_just_ended() { return g_video_player.channels[1].finished != 0; }

}  // namespace vk
