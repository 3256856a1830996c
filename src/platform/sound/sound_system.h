// The sound system: the one owner of the sound device. It keeps 31 effect
// voices playing sound files held in memory, four disk streams (1 and 2
// ambience, 3 and 4 speech), the music sample (stream 0) with its two
// buffers, the volumes of all of them, pausing with the window's focus and
// switching sound off and on. A 50 ms timer on its own thread keeps the
// music buffers filled from the open music file.
//
// When no sound device opens, every operation does nothing, every query
// answers "not playing" and the game runs silently.
//
// An unattended run paces the sound by the game's own clock instead of the
// device's (pace_by_game_clock before the start): no device opens, the
// mixer plays, into nothing, as much sound as the game's clock moves on
// (advance_by_game_clock), and the music buffers are refilled every 50 ms of
// that clock on the main thread, with no timer thread. A stream then lasts
// as many of the game's frames on any machine at any load.
//
// Threads: the main thread calls everything; the music timer's thread runs
// music_timer_callback (and through it refill_music_buffer, stop_stream(0),
// queue_music_file and music_file_ended). One lock, held by every public
// operation and by the callback, guards stream 0's files, buffers, playing
// mark, flags and current track and the music director's state. The callback
// only tries the lock and skips its run when the main thread holds it, and it
// skips while a music file switch is under way, so a switch is never
// interrupted by a refill.
#pragma once

#include "platform/sound/mixer.h"
#include "platform/sound/music_director.h"
#include "platform/sound/sound_ids.h"

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vk {

class SoundDirector;

// Flags of a file played on a stream: the loop count in the low 16 bits
// (0 = endless) and three switches.
using PlayFlags = uint32_t;
constexpr PlayFlags PLAY_LOOP_MASK = 0xFFFFu;
constexpr PlayFlags PLAY_ENDLESS = 0;               // loop count 0: the file repeats until stopped
constexpr PlayFlags PLAY_ONCE = 1;                  // loop count 1
constexpr PlayFlags PLAY_PROTECTED = 0x80000000u;   // a stop is ignored while it plays
constexpr PlayFlags PLAY_FORCE = 0x40000000u;       // clears the protection of the file playing
constexpr PlayFlags PLAY_DUCK_MUSIC = 0x20000000u;  // halves the music while it plays (speech)

constexpr int32_t SOUND_STREAMS = 5;
constexpr int32_t STREAM_MUSIC = 0;
constexpr int32_t STREAM_AMBIENCE = 1;
constexpr int32_t STREAM_AMBIENCE_SECOND = 2;
constexpr int32_t STREAM_SPEECH = 3;
constexpr int32_t STREAM_SPEECH_SECOND = 4;
constexpr int32_t SOUND_VOICES = MIX_VOICES;  // voices 1..31
constexpr int32_t SAMPLE_SLOT_COUNT = 700;    // bank entries and sample slots 1..699
constexpr int32_t MUSIC_NAME_SIZE = 200;
constexpr int32_t MUSIC_TIMER_MS = 50;
constexpr int32_t SETTING_EFFECTS = -1;  // set_sound_volume index of the effects percent

class SoundSystem {
public:
    SoundSystem();
    // Stops the music timer and closes the device if stop_sound_system did not.
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    int32_t enabled = 0;                         // sound switched on; 1 after start-up
    int32_t driver_open = 0;                     // 1 while the sound device is open
    int32_t stream_started[SOUND_STREAMS] = {};  // started and not stopped
    PlayFlags stream_flags[SOUND_STREAMS] = {};
    int32_t stream_volume[SOUND_STREAMS] = {};  // base volume 0..127 of the current file
    int32_t stream_applied_volume[SOUND_STREAMS] = {};
    int32_t stream_percent[SOUND_STREAMS] = {100, 100, 100, 100, 100};  // the player's settings
    char music_file_name[MUSIC_NAME_SIZE] = {};
    int32_t music_scale = 100;
    int32_t music_table_volume = 100;
    int32_t music_fade_state = 0;  // 0 steady, 1 fading in, 2 fading out
    int32_t music_fade_start = 0;
    int32_t stream_paused[SOUND_STREAMS] = {};
    std::FILE* music_file = nullptr;
    std::FILE* queued_music_file = nullptr;
    std::vector<uint8_t> music_buffer;  // the bytes read for the next music buffer
    int32_t music_buffer_size = 0;
    int32_t music_stopped = 1;
    int32_t music_file_switch = 0;  // set while a music file is closed or opened
    int32_t voice_owner[SOUND_VOICES] = {};
    int32_t voice_of_slot[SAMPLE_SLOT_COUNT] = {};
    std::vector<int16_t> bank_data[SAMPLE_SLOT_COUNT];  // decoded stereo frames per bank entry
    int32_t bank_size[SAMPLE_SLOT_COUNT] = {};          // bytes of the decoded sound
    int32_t bank_count = 1;
    int32_t effects_volume = 100;
    int32_t voice_volume[SOUND_VOICES] = {};
    int32_t voice_paused[SOUND_VOICES] = {};

    // The music director's part (the track playing and the one requested).
    int32_t current_track = 0;    // track playing, 0 none
    int32_t requested_track = 0;  // track to start, 0 or less none
    int32_t requested_volume = 100;
    int32_t fade_in_next = 0;   // 1: the next requested track fades in
    int32_t silence_start = 0;  // clock at which the music went silent, 0 unset
    int32_t credits_shown = 0;  // the credits show, as the main thread last saw it: for the timer

    Mixer mixer;
    MusicDirector music{*this};
    SoundDirector* director;      // for the per-sound volume table; the global director by default
    bool use_music_timer = true;  // tests drive music_timer_callback themselves

    // --- start and stop ---
    void start_sound_system();
    void stop_sound_system();
    // Whether the next start paces the sound by the game's clock (see above).
    void pace_by_game_clock(bool on) { paced_by_game_clock_ = on; }
    bool paced_by_game_clock() const { return paced_by_game_clock_; }
    // The game's clock moved on by ms milliseconds: with the sound paced by
    // it and started, the mixer plays ms x 22,050 / 1,000 frames (the
    // remainder carried to the next call) and the music timer's work runs
    // once for each 50 ms passed. Called on the main thread.
    void advance_by_game_clock(uint32_t ms);
    bool music_timer_running() const { return timer_.joinable(); }
    // Holds the lock the music timer shares: code outside the sound system
    // that reads what the timer writes (current_track, music_fade_state,
    // stream 0's marks) takes it for the read.
    std::unique_lock<std::recursive_mutex> lock_music() const {
        return std::unique_lock<std::recursive_mutex>(music_lock_);
    }

    // --- streams ---
    // Streams start only while this holds: the window is active and not
    // waiting for its surfaces to be restored.
    bool window_active() const;
    void play_stream(int32_t stream, const char* name, PlayFlags flags);
    void stop_stream(int32_t stream);
    bool stream_playing(int32_t stream);
    void set_stream_volume(int32_t stream, int32_t volume);
    // False once the local lord's game is decided, else true while speech plays.
    bool speech_busy();

    // --- music (stream 0) ---
    void play_music_file(const char* name);
    void play_music_file_scaled(const char* name, int32_t percent);
    void play_music_file_once(const char* name, int32_t percent);
    void restart_music_file(const char* name, PlayFlags flags);
    void queue_music_file(const char* name);
    void music_timer_callback();
    void refill_music_buffer();
    void restore_ducked_music();

    // --- ambience ---
    void play_ambience_file(const char* name);
    void play_ambience_file_second(const char* name);
    void play_on_ambience_stream(const char* name, PlayFlags flags);
    void play_on_ambience_stream_second(const char* name, PlayFlags flags);

    // --- speech ---
    void play_speech_alternating(const char* name);
    void play_speech_alternating_table(const char* name);
    void play_ducking_stream(const char* name);
    void play_on_speech_stream(const char* name, PlayFlags flags);
    // Speech that follows the file playing on stream 3: it starts there (as
    // play_on_speech_stream) in the first frame update after that file has
    // ended, or at once when the stream is silent. One file waits at a time
    // (a later one replaces it); a stop of stream 3, or another file started
    // on it, drops the waiting one.
    void queue_on_speech_stream(const char* name, PlayFlags flags);
    // Per frame (sound_frame_update): starts the waiting speech once stream 3
    // is silent.
    void start_queued_speech();
    bool speech_waiting() const { return !queued_speech_.empty(); }

    // --- effect voices ---
    // Loads a sound file into the next bank entry: its index, or -1 (the
    // entry stays free) when the device is closed, the bank is full or the
    // file cannot be read or decoded.
    int32_t load_sound_into_bank(const char* file);
    void assign_voice(int32_t slot);
    void set_voice_volume_pan(int32_t slot, int32_t volume, int32_t pan);
    // True while the slot's voice plays; otherwise frees the voice.
    bool voice_playing(int32_t slot);
    void start_voice(int32_t slot);

    // --- switches ---
    // index SETTING_EFFECTS: the effects percent; 0..4: a stream's percent.
    void set_sound_volume(int32_t index, int32_t percent);
    void disable_sound();
    void enable_sound();
    void stop_effects_and_speech();
    void silence_on_deactivate();
    void pause_all_sound();
    void resume_all_sound();

private:
    friend class MusicDirector;

    using Guard = std::lock_guard<std::recursive_mutex>;

    int32_t volume_for(const char* name);
    void set_music_base(int32_t volume);
    void remember_music_name(const char* name);
    void start_music(const char* name, int32_t percent, PlayFlags flags);
    void close_music_files();
    void end_all_voices();
    void start_speech(int32_t& index, const char* name, int32_t volume);
    // Reads and decodes a WAV file: false (reported once on stderr) when it
    // is missing, too large or not a sound the host can decode.
    bool load_wav(const char* name, std::vector<int16_t>& frames);
    void report_once(const char* name, const char* what);
    void timer_loop();

    mutable std::recursive_mutex music_lock_;
    bool paced_by_game_clock_ = false;
    bool device_open_ = false;          // the host's device plays the mixer
    bool paced_now_ = false;            // started paced by the game's clock
    uint32_t paced_rate_carry_ = 0;     // ms x AUDIO_RATE not yet played, below 1,000
    uint32_t paced_timer_ms_ = 0;       // game's clock since the music timer's last run
    std::vector<int16_t> paced_block_;  // the mixer's output, dropped
    std::thread timer_;
    std::mutex timer_wait_;
    std::condition_variable timer_wake_;
    bool timer_stop_ = false;
    std::string queued_speech_;  // the speech waiting for stream 3, empty for none
    PlayFlags queued_speech_flags_ = 0;
    int32_t speech_index_ = 4;        // play_speech_alternating's own turn
    int32_t speech_table_index_ = 4;  // play_speech_alternating_table's
    std::set<std::string> reported_;  // names of files already reported
};

extern SoundSystem g_sound_system;

// The operations the rest of the game calls, on the global sound system and
// sound director.
void sound_frame_update();
bool stream_playing(int32_t stream);
void play_on_speech_stream(const char* file, int32_t flags);
void queue_on_speech_stream(const char* file, int32_t flags);
void pause_all_sound();
void resume_all_sound();
void silence_on_deactivate();
void load_effect_tables();
void start_sound_system();
void stop_sound_system();
void stop_stream(int32_t stream);
// Effects, ambience and the per-sound volume table (0..127, 100 for a name
// the table does not list).
void play_effect(int32_t group);
void play_effect_at(int32_t tile_x, int32_t tile_y, int32_t group);
void play_effect_panned(int32_t tile_x, int32_t tile_y, int32_t group);
void count_ambient_source(int32_t index);
int32_t volume_for_sample(const char* file);

}  // namespace vk
