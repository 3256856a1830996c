/*
 * Plays music, ambience, speech and effects through one mixer, fed either by the host's audio
 * device or by the game clock. Long sounds run on numbered streams: a request sets the stream's
 * base volume, then play_stream stops what was there, checks that sound may play and hands the
 * samples over. Music alone is read from its file piece by piece, by a timer that refills
 * whichever mixer buffer is free. Effects are loaded once into bank slots, and a slot must be
 * given a voice before it can be set or started. One recursive lock guards the shared state, so
 * locked methods may call each other.
 */
#include "platform/sound/sound_system.h"

#include "platform/display/display.h"
#include "platform/files/data_paths.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_game_hooks.h"
#include "platform/video/video_player.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace vk {

SoundSystem g_sound_system;

namespace {

constexpr int32_t MUSIC_BUFFER_MIN = Mixer::MUSIC_BUFFER_BYTES;  // 65,536 bytes
constexpr long SOUND_FILE_MAX = 64L * 1024 * 1024;               // larger WAV files are refused
constexpr size_t REPORTED_MAX = 512;                             // names remembered for reporting once
constexpr const char* CREDITS_MUSIC = "fx\\music\\demopiece 22k.raw";

bool valid_stream(int32_t n) { return n >= 0 && n < SOUND_STREAMS; }
// Slot 0 is refused because a voice owner of 0 marks a free voice.
bool valid_slot(int32_t slot) { return slot >= 1 && slot < SAMPLE_SLOT_COUNT; }

// The caller owns the returned file and closes it. Null stands for a null name, an unresolved path
// or a failed open alike.
std::FILE* open_data_file(const char* name) {
    std::string path;
    if (name == nullptr || !resolve_data_path(name, path)) return nullptr;
    return std::fopen(path.c_str(), "rb");
}

int32_t loop_count(PlayFlags flags) { return static_cast<int32_t>(flags & PLAY_LOOP_MASK); }

}  // namespace

// Only the director's address is taken here, so it does not matter which of the two globals is
// constructed first.
SoundSystem::SoundSystem() : director(&g_sound_director) {
    for (int32_t& v : voice_of_slot) v = -1;
}

SoundSystem::~SoundSystem() {
    {
        // The flag is set under the timer's own mutex; otherwise the thread could test it, miss
        // the notification and sleep one more full period.
        std::lock_guard<std::mutex> lock(timer_wait_);
        timer_stop_ = true;
    }
    timer_wake_.notify_all();
    if (timer_.joinable()) timer_.join();
    if (driver_open) {
        // Not stopped: the video player must not keep this mixer.
        if (g_video_player.sound == this) g_video_player.sound = nullptr;
        if (device_open_ && host() != nullptr) host()->close_audio();
    }
    close_music_files();
}

// --- start and stop ---

void SoundSystem::start_sound_system() {
    // The lock is recursive: play_stream, for one, calls stop_stream and refill_music_buffer,
    // which take it again on the same thread.
    Guard guard(music_lock_);
    if (driver_open) return;
    Host* h = host();
    // The choice of pace is copied once per start, so changing paced_by_game_clock_ while the
    // system runs has no effect until the next start. A paced system opens no device and still
    // counts as an open driver.
    paced_now_ = paced_by_game_clock_;
    device_open_ = !paced_now_ && h != nullptr && h->open_audio(&mixer);
    driver_open = (paced_now_ || device_open_) ? 1 : 0;
    paced_rate_carry_ = 0;
    paced_timer_ms_ = 0;
    // The video player plays its sound through this mixer (none without a device).
    g_video_player.bind_video_sound(driver_open ? this : nullptr);
    if (!driver_open) return;
    // The player's percents keep what the settings gave them.
    for (int32_t n = 0; n < SOUND_STREAMS; ++n) {
        stream_started[n] = 0;
        stream_flags[n] = 0;
        stream_paused[n] = 0;
    }
    for (int32_t v = 0; v < SOUND_VOICES; ++v) {
        voice_owner[v] = 0;
        voice_paused[v] = 0;
    }
    // The bank is filled from slot 1 upwards, so a count of 1 means that it is empty.
    bank_count = 1;
    for (int32_t& v : voice_of_slot) v = -1;
    music_fade_state = 0;
    enabled = 1;
    mixer.music_init(0);
    music_buffer_size = MUSIC_BUFFER_MIN;
    music_buffer.assign(static_cast<size_t>(music_buffer_size), 0);
    music_file = queued_music_file = nullptr;
    music_stopped = 1;
    current_track = 0;
    requested_track = 0;
    // With the game clock setting the pace no thread is started; advance_by_game_clock then runs
    // the same callback itself.
    if (use_music_timer && !paced_now_) {
        timer_stop_ = false;
        timer_ = std::thread(&SoundSystem::timer_loop, this);
    }
}

void SoundSystem::stop_sound_system() {
    if (!driver_open) return;
    g_video_player.video_close_all();
    if (g_video_player.sound == this) g_video_player.bind_video_sound(nullptr);
    // The timer stops first, without the lock, so a run under way can end.
    {
        std::lock_guard<std::mutex> lock(timer_wait_);
        timer_stop_ = true;
    }
    timer_wake_.notify_all();
    if (timer_.joinable()) timer_.join();

    Guard guard(music_lock_);
    for (int32_t n = 0; n < SOUND_STREAMS; ++n) {
        // Clearing the flags drops any PLAY_PROTECTED mark, for which stop_stream would refuse to
        // stop a sound still playing.
        stream_flags[n] = 0;
        stop_stream(n);
    }
    end_all_voices();
    if (device_open_ && host() != nullptr) host()->close_audio();
    device_open_ = false;
    paced_now_ = false;
    // The voices were started on pointers into these samples, so the memory is released only after
    // the voices have ended and the device is closed.
    for (int32_t i = 1; i < SAMPLE_SLOT_COUNT; ++i) {
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<int16_t>().swap(bank_data[i]);
        bank_size[i] = 0;
    }
    bank_count = 1;
    std::vector<uint8_t>().swap(music_buffer);
    driver_open = 0;
}

void SoundSystem::timer_loop() {
    std::unique_lock<std::mutex> lock(timer_wait_);
    while (!timer_stop_) {
        timer_wake_.wait_for(lock, std::chrono::milliseconds(MUSIC_TIMER_MS), [this] { return timer_stop_; });
        if (timer_stop_) break;
        // The mutex is let go during the callback, so a stop can set its flag at once instead of
        // waiting for the refill to finish.
        lock.unlock();
        music_timer_callback();
        lock.lock();
    }
}

void SoundSystem::advance_by_game_clock(uint32_t ms) {
    if (!driver_open || !paced_now_) return;
    constexpr uint32_t STEP_FRAMES = 1024;
    // In steps of at most one music timer period, so the buffers are
    // refilled as often as the device's pace would.
    while (ms > 0) {
        // paced_timer_ms_ is reset as soon as it reaches the period, so it is below the period
        // here; each step is at least 1 ms and the loop ends.
        const uint32_t step = std::min<uint32_t>(ms, MUSIC_TIMER_MS - paced_timer_ms_);
        ms -= step;
        // The carry keeps the thousandths of a frame that the division drops. At a rate of 44,100,
        // say, a step of 1 ms gives 44 frames and carries 100; after ten such steps the carry has
        // grown to a whole frame, and 441 frames were rendered instead of 440.
        const uint32_t total = step * AUDIO_RATE + paced_rate_carry_;
        paced_rate_carry_ = total % 1000;
        uint32_t frames = total / 1000;
        // Two samples per frame, left and right. Rendering is done to move the mixer onwards: each
        // block overwrites the one before it.
        paced_block_.resize(2 * STEP_FRAMES);
        while (frames > 0) {
            const uint32_t n = std::min(frames, STEP_FRAMES);
            mixer.render(paced_block_.data(), static_cast<int32_t>(n));
            frames -= n;
        }
        paced_timer_ms_ += step;
        if (paced_timer_ms_ >= static_cast<uint32_t>(MUSIC_TIMER_MS)) {
            paced_timer_ms_ = 0;
            if (use_music_timer) music_timer_callback();
        }
    }
}

// --- files ---

void SoundSystem::report_once(const char* name, const char* what) {
    const std::string key = name != nullptr ? name : "";
    // The name alone is the key, so a file that first fails to open and later fails to decode is
    // reported only the first time. Once the set is full, new names go unreported.
    if (reported_.count(key) != 0 || reported_.size() >= REPORTED_MAX) return;
    reported_.insert(key);
    std::fprintf(stderr, "sound: %s \"%s\"; it plays as silence\n", what, key.c_str());
}

// Reads a whole WAV file and has the host decode it to interleaved stereo samples. On any failure
// the frames are left empty, the name is reported and the result is false.
bool SoundSystem::load_wav(const char* name, std::vector<int16_t>& frames) {
    frames.clear();
    std::FILE* f = open_data_file(name);
    if (f == nullptr) {
        report_once(name, "cannot open");
        return false;
    }
    std::vector<uint8_t> bytes;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    // size stays at -1 when the seek fails, and ftell returns -1 on an error, so the test for more
    // than 0 covers both of these as well as an empty file.
    bool ok = size > 0 && size <= SOUND_FILE_MAX && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    if (!ok) {
        report_once(name, "cannot read");
        return false;
    }
    Host* h = host();
    if (h == nullptr || !h->decode_wav(bytes.data(), bytes.size(), frames) || frames.size() < 2) {
        frames.clear();
        report_once(name, "cannot decode");
        return false;
    }
    // Callers divide the sample count by 2 to get frames, so a lone last sample is dropped: 5
    // samples become 4, which is two frames.
    if (frames.size() % 2 != 0) frames.pop_back();
    return true;
}

int32_t SoundSystem::volume_for(const char* name) {
    return director != nullptr ? director->volume_for_sample(name) : 100;
}

// The pointers are cleared after closing, so a second call does nothing and no file is closed
// twice.
void SoundSystem::close_music_files() {
    if (music_file != nullptr) std::fclose(music_file);
    if (queued_music_file != nullptr) std::fclose(queued_music_file);
    music_file = queued_music_file = nullptr;
}

// --- streams ---

// The window procedure learns of the activation from a message, and the
// messages are only handled once the main loop runs; during start-up the
// host already knows that the new window is in front. So the window counts
// as active when the window procedure was told so or, before any
// deactivation (which sets the restore mark), when the host says it is in
// front. The loading music of the start-up plays on that.
bool SoundSystem::window_active() const {
    // The restore mark is tested first, so after a deactivation neither of the two answers below
    // can make the window count as active.
    if (g_display.restore_pending) return false;
    if (g_display.app_active) return true;
    Host* h = host();
    return h != nullptr && h->is_foreground();
}

void SoundSystem::play_stream(int32_t n, const char* name, PlayFlags flags) {
    if (!valid_stream(n)) return;
    Guard guard(music_lock_);
    // Overwrites the flags of the sound now on the stream, which stop_stream on the next line
    // tests for PLAY_PROTECTED.
    if (flags & PLAY_FORCE) stream_flags[n] = 1;
    stop_stream(n);
    // The old sound is stopped before these tests, so a request silences the stream even if
    // nothing new may start. A stream still playing at this point holds a protected sound, and the
    // new request is dropped.
    if (!driver_open || !enabled || !window_active() || stream_playing(n)) return;
    if (n == STREAM_MUSIC) {
        // The audible volume is the player's percent of the stream's own volume: 80 percent of 50
        // gives 40.
        mixer.music_init(stream_percent[0] * stream_volume[0] / 100);
        stream_applied_volume[0] = stream_volume[0];
        stream_flags[0] = flags;  // before the first reads: a short file ends in them
        music_file = open_data_file(name);
        if (music_file == nullptr) {
            // The music stays stopped, so a file queued next starts at once.
            report_once(name, "cannot open");
            return;
        }
        // Must be cleared before the refills: while the credits show, a refill that meets the end
        // of the file calls queue_music_file, which would start a new piece from inside this one
        // if the music still counted as stopped.
        music_stopped = 0;
        stream_started[0] = 1;
        // Called twice to fill both of the mixer's buffers before the first timer run. A file that
        // fits into one buffer meets its end in the second call.
        refill_music_buffer();
        refill_music_buffer();
        return;
    }
    std::vector<int16_t> frames;
    if (!load_wav(name, frames)) return;
    stream_started[n] = 1;
    stream_flags[n] = flags;
    stream_applied_volume[n] = stream_volume[n];  // what a percent change scales
    // Ducking halves only the applied volume; stream_volume[0] keeps the full value, from which
    // restore_ducked_music brings the music back. With a volume of 80 and 50 percent, the music
    // drops from 40 to 20.
    if ((flags & PLAY_DUCK_MUSIC) && stream_playing(STREAM_MUSIC)) {
        const int32_t half = stream_volume[0] / 2;
        mixer.music_set_volume(half * stream_percent[0] / 100);
        stream_applied_volume[0] = half;
    }
    // Forced and protected sounds play once, whatever loop count their flags carry.
    const int32_t loops = (flags & (PLAY_FORCE | PLAY_PROTECTED)) ? 1 : loop_count(flags);
    mixer.stream_start(n, std::move(frames), stream_percent[n] * stream_volume[n] / 100, loops);
}

void SoundSystem::stop_stream(int32_t n) {
    if (!valid_stream(n)) return;
    Guard guard(music_lock_);
    if (n == STREAM_MUSIC) {
        // The flags and the remembered file name are left as they are, since enable_sound restarts
        // the music from them.
        stream_started[0] = 0;
        music_file_switch = 1;
        if (music_file != nullptr) mixer.music_end();
        close_music_files();
        music_stopped = 1;
        music_file_switch = 0;
        current_track = 0;
        return;
    }
    // A stop of the speech stream, or a file started on it, drops the speech
    // that waited to follow.
    if (n == STREAM_SPEECH) queued_speech_.clear();
    if (!stream_started[n]) return;
    // A protected sound refuses to stop until it has played out. Callers that must silence it
    // clear PLAY_PROTECTED first.
    if ((stream_flags[n] & PLAY_PROTECTED) && mixer.stream_playing(n)) return;
    mixer.stream_close(n);
    stream_started[n] = 0;
}

bool SoundSystem::stream_playing(int32_t n) {
    if (!valid_stream(n)) return false;
    Guard guard(music_lock_);
    // stream_started stays set when a sound ends by itself, so the mixer has the last word on
    // whether it still plays.
    if (!driver_open || !stream_started[n]) return false;
    return n == STREAM_MUSIC ? mixer.music_playing() : mixer.stream_playing(n);
}

void SoundSystem::set_stream_volume(int32_t n, int32_t volume) {
    if (!valid_stream(n)) return;
    Guard guard(music_lock_);
    // Changes the volume in use but not stream_volume, the base. The value is kept even without a
    // driver, and set_sound_volume scales it when the player's percent changes.
    stream_applied_volume[n] = volume;
    if (!driver_open) return;
    const int32_t v = stream_percent[n] * volume / 100;
    if (n == STREAM_MUSIC) {
        mixer.music_set_volume(v);
    } else {
        mixer.stream_set_volume(n, v);
    }
}

bool SoundSystem::speech_busy() {
    // Once the local lord's game is won or lost, speech never counts as busy, even while a line is
    // still playing.
    if (g_sound_game_hooks.facts().decided) return false;
    return stream_playing(STREAM_SPEECH) || stream_playing(STREAM_SPEECH_SECOND);
}

// --- music ---

void SoundSystem::set_music_base(int32_t volume) { stream_volume[STREAM_MUSIC] = volume; }

void SoundSystem::remember_music_name(const char* name) {
    // enable_sound passes this very buffer back in, and snprintf must not copy a string onto
    // itself.
    if (name != music_file_name) std::snprintf(music_file_name, sizeof music_file_name, "%s", name);
}

void SoundSystem::play_music_file(const char* name) { play_music_file_scaled(name, 100); }

void SoundSystem::play_music_file_scaled(const char* name, int32_t percent) {
    start_music(name, percent, PLAY_ENDLESS);
}

void SoundSystem::play_music_file_once(const char* name, int32_t percent) { start_music(name, percent, PLAY_ONCE); }

// A music file at a percent of its table volume; while a fade-in is due it
// starts silent, and its stream volume is the fade's target.
void SoundSystem::start_music(const char* name, int32_t percent, PlayFlags flags) {
    if (name == nullptr) return;
    Guard guard(music_lock_);
    remember_music_name(name);
    music_table_volume = volume_for(name);
    // Each division drops its remainder. A table volume of 80 at 50 percent gives 40, and a
    // music_scale of 75 makes that 30.
    const int32_t target = (music_table_volume * percent / 100) * music_scale / 100;
    // play_stream reads its starting volume from the base, so a due fade-in needs the base at 0
    // during the call and at the target after it.
    set_music_base(music_fade_state == 1 ? 0 : target);
    play_stream(STREAM_MUSIC, name, flags);
    set_music_base(target);
}

void SoundSystem::restart_music_file(const char* name, PlayFlags flags) {
    if (name == nullptr) return;
    Guard guard(music_lock_);
    remember_music_name(name);
    music_table_volume = volume_for(music_file_name);
    // Unlike start_music, this applies no percent and takes no account of a due fade-in, so the
    // piece starts at its full scaled volume.
    set_music_base(music_scale * music_table_volume / 100);
    play_stream(STREAM_MUSIC, music_file_name, flags);
}

void SoundSystem::queue_music_file(const char* name) {
    if (name == nullptr) return;
    Guard guard(music_lock_);
    remember_music_name(name);
    // While music plays, the file is only opened and waits for refill_music_buffer to reach the
    // end of the current one. A later request replaces a waiting file, and a file that cannot be
    // opened leaves nothing waiting. With the music stopped, the file starts at once and repeats.
    if (music_stopped == 0) {
        music_file_switch = 1;
        if (queued_music_file != nullptr) std::fclose(queued_music_file);
        queued_music_file = open_data_file(name);
        music_file_switch = 0;
    } else {
        play_music_file(name);
    }
}

void SoundSystem::music_timer_callback() {
    // The callback never waits for the lock. A skipped run is made up by the next one, as the
    // buffers hold music in the meantime.
    std::unique_lock<std::recursive_mutex> guard(music_lock_, std::try_to_lock);
    if (!guard.owns_lock()) return;  // the main thread is working on the sound
    if (music_file_switch || !driver_open || stream_paused[0]) return;
    if (!stream_started[0]) return;
    // The mixer has run dry: the last buffer was loaded empty and the other has played out.
    // stop_stream then closes the files and marks the music as stopped, so the next queued file
    // starts directly.
    if (!mixer.music_playing()) {
        stop_stream(STREAM_MUSIC);
        music_fade_state = 0;
        current_track = 0;
    } else {
        refill_music_buffer();
    }
}

void SoundSystem::refill_music_buffer() {
    Guard guard(music_lock_);
    // A negative number means that neither buffer is free yet.
    const int32_t b = mixer.music_buffer_ready();
    if (b < 0 || music_buffer.empty()) return;
    const size_t size = music_buffer.size();
    // The end shows only when a read returns nothing. A file of 150,000 bytes gives two full reads
    // of 65,536, then 18,928, and the fourth call gets 0 and looks for what follows.
    size_t got = music_file != nullptr ? std::fread(music_buffer.data(), 1, size, music_file) : 0;
    if (got == 0) {
        music.music_file_ended();
        // Asked anew at each end of a file, so the credits music repeats while the credits show.
        // It also replaces a file that was already waiting.
        if (credits_shown) queue_music_file(CREDITS_MUSIC);
        if (queued_music_file != nullptr) {
            music_file_switch = 1;
            if (music_file != nullptr) std::fclose(music_file);
            // The new file takes over the stream as it is: the flags, and with them the loop
            // count, and the volume stay those of the piece before it.
            music_file = queued_music_file;
            queued_music_file = nullptr;
            music_file_switch = 0;
            got = std::fread(music_buffer.data(), 1, size, music_file);
        } else {
            // An endless file starts again from its beginning. Any other
            // count (a file played once too) loads an empty buffer: the
            // other buffer, which holds the file's last bytes, plays out, and
            // the next timer run finds the music dry and stops stream 0.
            if (loop_count(stream_flags[0]) == 0 && music_file != nullptr && std::fseek(music_file, 0, SEEK_SET) == 0) {
                got = std::fread(music_buffer.data(), 1, size, music_file);
            }
        }
    }
    // A short read at the end of a file is loaded as it is: the decoder takes
    // the last, short block's samples and nothing stale is played after them.
    mixer.music_load_buffer(b, music_buffer.data(), static_cast<int32_t>(got));
}

void SoundSystem::restore_ducked_music() {
    Guard guard(music_lock_);
    if (!driver_open) return;
    for (int32_t n = STREAM_SPEECH; n <= STREAM_SPEECH_SECOND; ++n) {
        // A stream marked as started that the mixer no longer plays has ended by itself. Clearing
        // its duck flag makes the music's volume come back once per ducking sound, not on every
        // call.
        if (!(stream_flags[n] & PLAY_DUCK_MUSIC) || !stream_started[n] || mixer.stream_playing(n)) continue;
        stream_flags[n] &= ~PLAY_DUCK_MUSIC;
        mixer.music_set_volume(stream_percent[0] * stream_volume[0] / 100);
        stream_applied_volume[0] = stream_volume[0];
    }
}

// --- ambience ---

void SoundSystem::play_ambience_file(const char* name) {
    Guard guard(music_lock_);
    // The base volume is set first because play_stream starts the file with it.
    stream_volume[STREAM_AMBIENCE] = volume_for(name);
    // Because of PLAY_PROTECTED, another file asked for while this one plays is dropped, whereas
    // play_ambience_file_second replaces the file that is playing.
    play_stream(STREAM_AMBIENCE, name, PLAY_PROTECTED | PLAY_ONCE);
}

void SoundSystem::play_ambience_file_second(const char* name) {
    Guard guard(music_lock_);
    stream_volume[STREAM_AMBIENCE_SECOND] = volume_for(name);
    play_stream(STREAM_AMBIENCE_SECOND, name, PLAY_ONCE);
}

void SoundSystem::play_on_ambience_stream(const char* name, PlayFlags flags) {
    Guard guard(music_lock_);
    stream_volume[STREAM_AMBIENCE] = volume_for(name);
    play_stream(STREAM_AMBIENCE, name, flags);
}

void SoundSystem::play_on_ambience_stream_second(const char* name, PlayFlags flags) {
    Guard guard(music_lock_);
    stream_volume[STREAM_AMBIENCE_SECOND] = volume_for(name);
    play_stream(STREAM_AMBIENCE_SECOND, name, flags);
}

// --- speech ---

void SoundSystem::start_speech(int32_t& index, const char* name, int32_t volume) {
    // A protected line on the first speech stream holds back new lines on both streams.
    if ((stream_flags[STREAM_SPEECH] & PLAY_PROTECTED) && stream_playing(STREAM_SPEECH)) return;
    if (g_sound_game_hooks.facts().tutorial) return;  // the tutorial speaks its own lines
    // Successive lines take turns on the two speech streams, so a new line can begin while the one
    // before it finishes on the other. The caller owns the index; each of the two alternating
    // methods keeps its own, so both may pick the same stream, and its old line is then stopped.
    index += 1;
    if (index > STREAM_SPEECH_SECOND) index = STREAM_SPEECH;
    if (stream_playing(index)) stop_stream(index);
    stream_volume[STREAM_SPEECH] = stream_volume[STREAM_SPEECH_SECOND] = volume;
    play_stream(index, name, PLAY_ONCE);
}

void SoundSystem::play_speech_alternating(const char* name) {
    Guard guard(music_lock_);
    start_speech(speech_index_, name, 100);
}

void SoundSystem::play_speech_alternating_table(const char* name) {
    Guard guard(music_lock_);
    start_speech(speech_table_index_, name, volume_for(name));
}

void SoundSystem::play_ducking_stream(const char* name) {
    Guard guard(music_lock_);
    // Only the second speech stream is used, so a line playing on the first, and one queued behind
    // it, are kept.
    if (stream_playing(STREAM_SPEECH_SECOND)) stop_stream(STREAM_SPEECH_SECOND);
    stream_volume[STREAM_SPEECH] = stream_volume[STREAM_SPEECH_SECOND] = 100;
    play_stream(STREAM_SPEECH_SECOND, name, PLAY_DUCK_MUSIC | PLAY_ONCE);
}

void SoundSystem::play_on_speech_stream(const char* name, PlayFlags flags) {
    Guard guard(music_lock_);
    stream_volume[STREAM_SPEECH] = stream_volume[STREAM_SPEECH_SECOND] = volume_for(name);
    play_stream(STREAM_SPEECH, name, flags);
}

void SoundSystem::queue_on_speech_stream(const char* name, PlayFlags flags) {
    if (name == nullptr || name[0] == '\0') return;
    Guard guard(music_lock_);
    if (!stream_playing(STREAM_SPEECH)) {
        play_on_speech_stream(name, flags);
        return;
    }
    // There is room for one waiting line: a later request replaces the earlier one. The name is
    // copied, so the caller's text need not outlive the call.
    queued_speech_ = name;
    queued_speech_flags_ = flags;
}

void SoundSystem::start_queued_speech() {
    Guard guard(music_lock_);
    if (queued_speech_.empty() || stream_playing(STREAM_SPEECH)) return;
    // The name is moved to a local first, because play_on_speech_stream ends up in stop_stream,
    // which clears queued_speech_ and would empty the text being passed.
    const std::string name = std::move(queued_speech_);
    // A string that was moved from may hold anything, so it is cleared to make sure that the line
    // is not started again.
    queued_speech_.clear();
    play_on_speech_stream(name.c_str(), queued_speech_flags_);
}

// --- effect voices ---

int32_t SoundSystem::load_sound_into_bank(const char* file) {
    Guard guard(music_lock_);
    // Gives -1 without a driver, with a full bank or for an unreadable file. The count moves on
    // only after a successful load, so a failed file uses up no slot.
    if (!driver_open || bank_count < 1 || bank_count >= SAMPLE_SLOT_COUNT) return -1;
    std::vector<int16_t> frames;
    if (!load_wav(file, frames)) return -1;
    const int32_t index = bank_count;
    bank_data[index] = std::move(frames);
    bank_size[index] = static_cast<int32_t>(bank_data[index].size() * sizeof(int16_t));
    ++bank_count;
    return index;
}

void SoundSystem::assign_voice(int32_t slot) {
    if (!valid_slot(slot)) return;
    Guard guard(music_lock_);
    // A slot that already has a voice keeps it. If all voices are taken, the slot is left without
    // one, and setting or starting it then does nothing.
    if (!driver_open || voice_of_slot[slot] > 0) return;
    for (int32_t v = 1; v < SOUND_VOICES; ++v) {
        if (voice_owner[v] == 0) {
            voice_owner[v] = slot;
            voice_of_slot[slot] = v;
            return;
        }
    }
}

void SoundSystem::set_voice_volume_pan(int32_t slot, int32_t volume, int32_t pan) {
    if (!valid_slot(slot)) return;
    Guard guard(music_lock_);
    const int32_t v = voice_of_slot[slot];
    if (!driver_open || v <= 0) return;
    // The volume is stored before scaling, so set_sound_volume can work it out afresh: 80 at an
    // effects volume of 50 is heard as 40, and at 100 as 80.
    voice_volume[v] = volume;
    mixer.voice_set_volume_pan(v, effects_volume * volume / 100, pan);
}

bool SoundSystem::voice_playing(int32_t slot) {
    if (!valid_slot(slot)) return false;
    Guard guard(music_lock_);
    const int32_t v = voice_of_slot[slot];
    if (!driver_open || v <= 0) return false;
    if (mixer.voice_playing(v)) return true;
    // Asking also tidies up: a voice that the mixer no longer plays is given back here, and until
    // then assign_voice finds it taken. A slot asked about between assign_voice and start_voice
    // can lose its voice in this way.
    voice_owner[v] = 0;
    voice_of_slot[slot] = -1;
    return false;
}

void SoundSystem::start_voice(int32_t slot) {
    if (!valid_slot(slot)) return;
    Guard guard(music_lock_);
    const int32_t v = voice_of_slot[slot];
    if (!driver_open || !enabled || v <= 0) return;
    const std::vector<int16_t>& frames = bank_data[slot];
    // The mixer gets a pointer to the bank's samples, not a vector of its own as a stream does, so
    // the slot's data must stay in place while the voice plays.
    mixer.voice_start(v, frames.data(), static_cast<int32_t>(frames.size() / 2), 1);
}

// --- switches ---

void SoundSystem::set_sound_volume(int32_t index, int32_t percent) {
    Guard guard(music_lock_);
    if (index == SETTING_EFFECTS) {
        // Kept even without a driver, so the setting applies to voices set after the next start.
        effects_volume = percent;
        if (!driver_open) return;
        for (int32_t v = 1; v < SOUND_VOICES; ++v) mixer.voice_set_volume(v, percent * voice_volume[v] / 100);
        return;
    }
    if (!valid_stream(index)) return;
    stream_percent[index] = percent;
    if (!stream_playing(index)) return;
    // Scales the applied volume, not the base, so ducked music stays ducked: with 40 applied, a
    // change to 50 percent gives 20.
    const int32_t v = percent * stream_applied_volume[index] / 100;
    if (index == STREAM_MUSIC) {
        mixer.music_set_volume(v);
    } else {
        mixer.stream_set_volume(index, v);
    }
}

// Takes no lock itself; the callers here hold music_lock_. Voices are stopped whether protected
// speech is playing or not, as protection belongs to streams.
void SoundSystem::end_all_voices() {
    for (int32_t v = 1; v < SOUND_VOICES; ++v) {
        mixer.voice_stop(v);
        voice_owner[v] = 0;
        voice_paused[v] = 0;
    }
    for (int32_t slot = 1; slot < bank_count && slot < SAMPLE_SLOT_COUNT; ++slot) voice_of_slot[slot] = -1;
}

void SoundSystem::disable_sound() {
    Guard guard(music_lock_);
    if (!driver_open) return;
    for (int32_t n = 0; n < SOUND_STREAMS; ++n) {
        // Only the protection is removed, for stop_stream's sake. The music's other flags must
        // survive until enable_sound.
        stream_flags[n] &= ~PLAY_PROTECTED;
        stop_stream(n);
    }
    end_all_voices();
    enabled = 0;
}

void SoundSystem::enable_sound() {
    Guard guard(music_lock_);
    if (!driver_open) return;
    // Set before the restart, since play_stream starts nothing while sound is disabled. Only the
    // music comes back, from its beginning.
    enabled = 1;
    restart_music_file(music_file_name, stream_flags[0]);
}

void SoundSystem::stop_effects_and_speech() {
    Guard guard(music_lock_);
    if (!driver_open) return;
    for (int32_t n = STREAM_SPEECH; n <= STREAM_SPEECH_SECOND; ++n) {
        stream_flags[n] &= ~PLAY_PROTECTED;
        stop_stream(n);
    }
    end_all_voices();
}

void SoundSystem::silence_on_deactivate() {
    Guard guard(music_lock_);
    if (!driver_open) return;
    // The ambience streams lose their old flags but are not stopped here, and neither is the
    // music; the call below ends only speech and effects.
    stream_flags[STREAM_AMBIENCE] = 1;
    stream_flags[STREAM_AMBIENCE_SECOND] = 1;
    stop_effects_and_speech();
}

void SoundSystem::pause_all_sound() {
    Guard guard(music_lock_);
    if (!driver_open) return;
    for (int32_t n = 0; n < SOUND_STREAMS; ++n) {
        // Only what is playing gets a mark, and resume_all_sound continues just the marked streams
        // and voices. The mark on the music also keeps music_timer_callback from refilling or
        // stopping it.
        if (!stream_playing(n)) continue;
        stream_paused[n] = 1;
        if (n == STREAM_MUSIC) {
            mixer.music_pause(true);
        } else {
            mixer.stream_pause(n, true);
        }
    }
    for (int32_t v = 1; v < SOUND_VOICES; ++v) {
        if (!mixer.voice_playing(v)) continue;
        voice_paused[v] = 1;
        mixer.voice_pause(v, true);
    }
}

void SoundSystem::resume_all_sound() {
    Guard guard(music_lock_);
    if (!driver_open) return;
    for (int32_t n = 0; n < SOUND_STREAMS; ++n) {
        if (!stream_paused[n]) continue;
        // The mark is taken off as the stream continues, so a second resume does nothing.
        stream_paused[n] = 0;
        if (n == STREAM_MUSIC) {
            mixer.music_pause(false);
        } else {
            mixer.stream_pause(n, false);
        }
    }
    for (int32_t v = 1; v < SOUND_VOICES; ++v) {
        if (!voice_paused[v]) continue;
        voice_paused[v] = 0;
        mixer.voice_pause(v, false);
    }
}

// --- the operations the rest of the game calls ---

bool stream_playing(int32_t stream) { return g_sound_system.stream_playing(stream); }
// The flags arrive as a plain number and are cast unchecked, so they must be made of PLAY_ values.
void play_on_speech_stream(const char* file, int32_t flags) {
    g_sound_system.play_on_speech_stream(file, static_cast<PlayFlags>(flags));
}

void queue_on_speech_stream(const char* file, int32_t flags) {
    g_sound_system.queue_on_speech_stream(file, static_cast<PlayFlags>(flags));
}
void pause_all_sound() { g_sound_system.pause_all_sound(); }
void resume_all_sound() { g_sound_system.resume_all_sound(); }
void silence_on_deactivate() { g_sound_system.silence_on_deactivate(); }
void start_sound_system() { g_sound_system.start_sound_system(); }
void stop_sound_system() { g_sound_system.stop_sound_system(); }
void stop_stream(int32_t stream) { g_sound_system.stop_stream(stream); }

}  // namespace vk
