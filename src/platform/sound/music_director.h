// The music director: the part of the sound system that decides what plays
// on the music stream. Screens and story scripts request tracks of the fixed
// track table; during play it keeps a peaceful soundtrack that follows the
// local lord's popularity, population and work rate, with silences of 30 to
// 90 seconds between pieces, switches to battle music while enemy troops are
// counted against the local lord (in a networked game: while the fighting is
// intense), and ends a battle with a closing piece and a spoken victory line.
// Music fades in over 20 seconds and out over one second; two spoken siege
// warnings belong to it too. What it follows of the game (the screens, the
// mission, the local lord, the siege planner's and the battle's counters) it
// reads, takes and resets through the game's hooks (sound_game_hooks.h).
//
// update_music runs once per frame on the main thread; music_file_ended runs
// on the music timer's thread when a file has played to its end. Both, and
// every other operation, hold the sound system's music lock, which guards
// the director's state and the sound system's music fields alike. What the
// timer's thread needs to know of the screens is copied under the lock by
// update_music, so that thread never calls the game's hooks.
//
// A track request waits while the sound system would start no stream (the
// window inactive or its surfaces being restored): it starts as soon as the
// window is active again instead of being counted as played.
//
// Choices of chance (narration variant, quiet or busy peace pieces, the
// peace cycle's start) draw from the presentation generator, never from the
// random table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

class SoundSystem;

constexpr int32_t MUSIC_TRACK_COUNT = 47;
constexpr int32_t MUSIC_MOOD_BATTLE = 5;
constexpr int32_t MUSIC_SILENCE_COUNT = 6;
constexpr int32_t MUSIC_FADE_IN_MS = 20000;  // 100 steps of 200 ms
constexpr int32_t MUSIC_FADE_OUT_MS = 1000;  // 100 steps of 10 ms
constexpr int32_t BATTLE_WINDOW_MS = 4000;
constexpr int32_t SIEGE_WARNING_GAP_MS = 90000;

// The silences between peace pieces, used in turn.
extern const int32_t MUSIC_SILENCES_MS[MUSIC_SILENCE_COUNT];

struct MusicTrack {
    const char* file;  // "" for track 0
    bool once;         // plays once; otherwise endlessly
};

extern const MusicTrack MUSIC_TRACKS[MUSIC_TRACK_COUNT];

// The director's own state, saved with a game (32 bytes, little-endian).
struct MusicDirectorState {
    int32_t music_mood = 1;     // 0..2 the peace level last chosen; 5 battle
    int32_t peace_cycle = 0;    // 0..3
    int32_t silence_index = 0;  // 0..5, into MUSIC_SILENCES_MS
    int32_t battle_step = 0;
    int32_t battle_over = 0;         // 1 once the battle's closing piece was requested
    int32_t battle_forced = 0;       // set through set_music_battle_flag
    int32_t last_siege_warning = 0;  // millisecond clock of the last keep warning
    int32_t reserved = 0;            // kept 0
};
static_assert(offsetof(MusicDirectorState, music_mood) == 0);
static_assert(offsetof(MusicDirectorState, peace_cycle) == 4);
static_assert(offsetof(MusicDirectorState, silence_index) == 8);
static_assert(offsetof(MusicDirectorState, battle_step) == 12);
static_assert(offsetof(MusicDirectorState, battle_over) == 16);
static_assert(offsetof(MusicDirectorState, battle_forced) == 20);
static_assert(offsetof(MusicDirectorState, last_siege_warning) == 24);
static_assert(sizeof(MusicDirectorState) == 32);

// The piece of a peace level (0..4) at a cycle step (0..3).
int32_t peace_piece(int32_t level, int32_t step);

class MusicDirector {
public:
    explicit MusicDirector(SoundSystem& sound);
    MusicDirector(const MusicDirector&) = delete;
    MusicDirector& operator=(const MusicDirector&) = delete;

    MusicDirectorState state;

    // Per frame, from the main loop.
    void update_music();
    // A track at its table volume; nothing when it is already requested.
    void set_music_track(int32_t track);
    // A track at volume percent of its table volume; nothing when it is
    // already requested. Track 4 (narration) may become 5.
    void select_music_track(int32_t track, int32_t volume);
    // The track requested last starts silent and fades in.
    void fade_in_next_track();
    void fade_out_music();
    // Track 15 at 100, any other track playing fades out.
    void select_track_15();
    void set_music_battle_flag(int32_t value);
    void start_battle_music(int32_t kind);
    void end_battle_music();
    void start_glory_music();
    void choose_peace_track();
    // A new game or a loaded one.
    void reset_music_state();
    // Before a saved game replaces the running one: a battle's music fades
    // out and the director starts anew (`reset_music_state`).
    void prepare_for_load();
    // After a saved game was loaded: a battle mood becomes 1 and the
    // requested track is cleared.
    void music_state_loaded();
    // The music timer's thread, at the end of each music file, with the
    // music lock held.
    void music_file_ended();

private:
    int32_t now() const;
    void siege_warnings(int32_t now_ms);
    bool run_fades(int32_t now_ms);
    void start_request(int32_t now_ms);
    void single_player_music(int32_t now_ms, int32_t enemy_troops);
    void networked_music(int32_t battle_activity);
    void peace_music(int32_t now_ms);
    int32_t requested_volume_for(int32_t track, int32_t volume) const;

    SoundSystem& sound_;
    // The screens as update_music last saw them, for the timer's thread.
    bool in_game_ = false;
};

// The operations the rest of the game calls, on the global sound system.
void set_music_track(int32_t track);
void update_music();
void select_music_track(int32_t track, int32_t volume);
void select_track_15();
void fade_out_music();
void fade_in_next_track();
void set_music_battle_flag(int32_t flag);
void start_battle_music(int32_t kind);
void end_battle_music();
void start_glory_music();
void reset_music_state();
void prepare_music_for_load();
void music_state_loaded();
// Registers with the saved-data reader the steps that take up a loaded
// music state under the music lock; called once at start-up.
void install_music_load_steps();

}  // namespace vk
