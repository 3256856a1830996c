/*
 * Decides which piece of music plays and carries out the change with fades and silences. Callers
 * file a request by track number; update_music lets a running fade finish, then starts the waiting
 * request, then picks battle or peace music, which may file a request for the next update. On the
 * timer's thread, music_file_ended moves a battle from its opening to its repeating piece and back
 * to peace after the closing one. The threads share the sound system's fields and the director's
 * state under the music lock, which is recursive, so locked methods can call one another. A load
 * holds that lock from before the saved state is replaced until it has been adjusted.
 */
#include "platform/sound/music_director.h"

#include "platform/core/random_table.h"
#include "platform/files/data_paths.h"
#include "platform/host_interface.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_game_hooks.h"
#include "platform/sound/sound_system.h"

#include <cstdio>
#include <string>

namespace vk {

namespace {

constexpr const char* DEMO = "fx\\music\\demopiece 22k.raw";
constexpr const char* MANDOLIN = "fx\\music\\mandloop1.raw";

constexpr int32_t TRACK_NARRATION = 4;
constexpr int32_t TRACK_NARRATION_ODD = 5;
constexpr int32_t TRACK_LAST_SCREEN_PIECE = 9;  // pieces above it are peace or battle pieces
constexpr int32_t TRACK_EDITORS = 15;
constexpr int32_t TRACK_HIDDEN = 21;
constexpr int32_t TRACK_BATTLE_OPENING = 29;
constexpr int32_t TRACK_BATTLE_LOOP = 31;
constexpr int32_t TRACK_BATTLE_CLOSING = 32;
constexpr int32_t NETWORK_BATTLE_START = 400;  // activity of one window that starts battle music
constexpr int32_t NETWORK_BATTLE_END = 200;    // below it the battle music ends

// Rows are the levels and columns the steps of the cycle that choose_peace_track works out; the
// values are indexes into MUSIC_TRACKS.
constexpr int32_t PEACE_PIECES[5][4] = {
    {10, 11, 18, 19}, {12, 13, 20, 12}, {14, 15, 14, 15}, {16, 16, 16, 16}, {17, 17, 18, 18},
};

// Milliseconds from `then` to `now` on the wrapping 32-bit clock.
int32_t since(int32_t now, int32_t then) {
    // Unsigned subtraction wraps without undefined behaviour: from 2147483600 to -2147483600 the
    // clock has moved on by 96 ms.
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}

bool file_opens(const char* name) {
    std::string path;
    if (!resolve_data_path(name, path)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

}  // namespace

const int32_t MUSIC_SILENCES_MS[MUSIC_SILENCE_COUNT] = {30000, 45000, 60000, 45000, 90000, 60000};

// Indexed by track number. Entry 0 is not started, as start_request turns down tracks of 0 and
// below. The second field is once: it selects play_music_file_once and makes start_request drop
// the request after starting it.
const MusicTrack MUSIC_TRACKS[MUSIC_TRACK_COUNT] = {
    {"", false},
    {DEMO, false},
    {"fx\\music\\vldmrk2_22k.raw", false},
    {"fx\\music\\chantloop1.raw", false},
    {MANDOLIN, false},
    {MANDOLIN, false},
    {MANDOLIN, false},
    {MANDOLIN, true},
    {MANDOLIN, true},
    {DEMO, false},
    {DEMO, true},
    {DEMO, true},
    {DEMO, true},
    {DEMO, true},
    {DEMO, true},
    {DEMO, true},
    {DEMO, true},
    {DEMO, true},
    {DEMO, true},
    {DEMO, true},
    {DEMO, true},
    {"fx\\music\\german_easter1.raw", true},
    {"fx\\music\\suspense1a.raw", true},
    {"fx\\music\\suspense1b.raw", true},
    {"fx\\music\\suspense2a.raw", true},
    {"fx\\music\\suspense2b.raw", true},
    {"fx\\music\\suspense2c.raw", true},
    {"fx\\music\\drumloop1c.raw", true},
    {"fx\\music\\percloop1.raw", true},
    {"fx\\music\\honor_03.raw", true},
    {"fx\\music\\honor_03.raw", true},
    {"fx\\music\\honor_04.raw", true},
    {"fx\\music\\honor_05.raw", true},
    {"fx\\music\\glory_01.raw", true},
    {"fx\\music\\glory_02.raw", true},
    {"fx\\music\\glory_03.raw", true},
    {"fx\\music\\glory_04.raw", true},
    {"fx\\music\\glory_05.raw", true},
    {"fx\\music\\glory_06.raw", true},
    {"fx\\music\\percloop1.raw", true},
    {"fx\\music\\drumloop1a.raw", true},
    {"fx\\music\\drumloop1b.raw", true},
    {"fx\\music\\bigwin1.raw", true},
    {"fx\\music\\bigwin2.raw", true},
    {"fx\\music\\bigwin3.raw", true},
    {"fx\\music\\bigloss1.raw", true},
    {"fx\\music\\bigloss2.raw", true},
};

int32_t peace_piece(int32_t level, int32_t step) {
    if (level < 0 || level > 4 || step < 0 || step > 3) return 0;
    return PEACE_PIECES[level][step];
}

MusicDirector::MusicDirector(SoundSystem& sound) : sound_(sound) {}

int32_t MusicDirector::now() const {
    Host* h = host();
    return h != nullptr ? static_cast<int32_t>(h->millis()) : 0;
}

// The track must be in range, which both callers check first. The file's own volume is scaled by
// volume / 127, so a file volume of 100 requested at 100 gives 10000 / 127 = 78.
int32_t MusicDirector::requested_volume_for(int32_t track, int32_t volume) const {
    return sound_.volume_for(MUSIC_TRACKS[track].file) * volume / 127;
}

// --- requests ---

void MusicDirector::set_music_track(int32_t track) {
    if (track < 0 || track >= MUSIC_TRACK_COUNT) return;
    const auto guard = sound_.lock_music();
    // Repeating a request changes nothing, so volume and a pending fade-in survive.
    if (track == sound_.requested_track) return;
    sound_.requested_track = track;
    sound_.requested_volume = requested_volume_for(track, 100);
    // A new request cancels a fade-in asked for earlier, so fade_in_next_track has to be called
    // after the request it is meant for.
    sound_.fade_in_next = 0;
}

void MusicDirector::select_music_track(int32_t track, int32_t volume) {
    if (track < 0 || track >= MUSIC_TRACK_COUNT) return;
    const auto guard = sound_.lock_music();
    if (track == TRACK_NARRATION) {
        const int32_t mission = g_sound_game_hooks.facts().mission;
        const bool odd_story = mission >= 1 && mission <= 21 && (mission & 1) != 0;
        // Odd missions from 1 to 21 take the second narration track outright; for the rest the low
        // bit of a random number decides. The random table is drawn from in that second case
        // alone.
        if (odd_story || (g_presentation_random.next() & 1) != 0) track = TRACK_NARRATION_ODD;
    }
    if (track == sound_.requested_track) return;
    sound_.requested_track = track;
    sound_.requested_volume = requested_volume_for(track, volume);
    sound_.fade_in_next = 0;
}

void MusicDirector::fade_in_next_track() {
    const auto guard = sound_.lock_music();
    sound_.fade_in_next = 1;
}

// A fade-out that interrupts a fade-in goes on from the loudness the fade-in
// had reached, so the music never jumps louder.
void MusicDirector::fade_out_music() {
    const auto guard = sound_.lock_music();
    // Fade state 1 is fading in, 2 fading out, 0 neither. A call during a fade-out must leave the
    // start time alone, or repeated calls would hold the fade at its beginning.
    if (sound_.current_track <= 0 || sound_.music_fade_state == 2) return;
    const int32_t t = now();
    if (sound_.music_fade_state == 1) {
        int32_t reached = since(t, sound_.music_fade_start) / (MUSIC_FADE_IN_MS / 100);
        if (reached < 0) reached = 0;
        if (reached > 100) reached = 100;
        // Dates the start back so that run_fades finds the fade-out part done: a fade-in that
        // reached 30 percent puts the start 70 steps in the past, and the next volume is again 100
        // - 70 = 30 percent.
        sound_.music_fade_start = t - (100 - reached) * (MUSIC_FADE_OUT_MS / 100);
    } else {
        sound_.music_fade_start = t;
    }
    sound_.music_fade_state = 2;
}

void MusicDirector::select_track_15() {
    const auto guard = sound_.lock_music();
    // The fade acts on the current piece, and update_music starts no request until the fade is
    // over, so the new request can be filed straight away.
    if (sound_.current_track > 0 && sound_.current_track != TRACK_EDITORS) fade_out_music();
    select_music_track(TRACK_EDITORS, 100);
}

void MusicDirector::set_music_battle_flag(int32_t value) {
    const auto guard = sound_.lock_music();
    // While this is not 0, single_player_music starts battle music without enemies and does not
    // end it when they are gone.
    state.battle_forced = value;
}

// --- battle ---

// Every kind opens with the same piece; the other openings and closings are
// not reached by any caller.
void MusicDirector::start_battle_music(int32_t /*kind*/) {
    const auto guard = sound_.lock_music();
    // A battle already under way keeps its step; starting over would fade out its music and go
    // back to the opening.
    if (state.music_mood == MUSIC_MOOD_BATTLE) return;
    state.music_mood = MUSIC_MOOD_BATTLE;
    state.battle_step = 0;
    // Left at 1 from the last battle, it would make music_file_ended close this one after its
    // opening piece.
    state.battle_over = 0;
    fade_out_music();
    select_music_track(TRACK_BATTLE_OPENING, 100);
}

void MusicDirector::end_battle_music() {
    const auto guard = sound_.lock_music();
    // The caller may ask on each update while the closing piece plays: battle_over lets the first
    // call through and turns down the rest. The mood stays at battle until music_file_ended sees
    // the closing piece end.
    if (g_sound_game_hooks.facts().editor || state.music_mood != MUSIC_MOOD_BATTLE || state.battle_over != 0) return;
    state.battle_over = 1;
    sound_.stop_stream(STREAM_MUSIC);
    // The stream is cut off instead of faded, so the fade state is cleared too; a fade left
    // running would act on the closing piece.
    sound_.music_fade_state = 0;
    sound_.current_track = 0;
    select_music_track(TRACK_BATTLE_CLOSING, 100);
    if (sound_.director != nullptr) sound_.director->play_victory_line();
}

// The glory pieces belong to battle kinds that no caller starts.
void MusicDirector::start_glory_music() {}

// --- peace ---

void MusicDirector::choose_peace_track() {
    const auto guard = sound_.lock_music();
    const SoundGameFacts lord = g_sound_game_hooks.facts();
    // Popularity comes in hundredths of a percent: 7,550 counts as 75.
    int32_t p = lord.popularity / 100;
    if (p < 0) p = 0;
    if (p > 100) p = 100;
    const int32_t n = lord.population;
    const int32_t work_rate = lord.work_rate;
    int32_t level = 0;
    // Both limits of a level have to be met: popularity 80 with a population of 10 misses level 2
    // and gets level 1.
    if (p >= 75 && n >= 13) {
        level = 2;
    } else if (p >= 50 && n >= 9) {
        level = 1;
    }
    // Stored before the work rate is looked at, so the mood keeps the level 0 to 2; levels 3 and 4
    // affect the choice of this one piece.
    state.music_mood = level;
    // A cycle of 1 or 3 leads to step 2 or 0, so the work rate has a say in every other step at
    // most. The second test comes last and can replace level 3 by 4.
    if (n > 0 && (state.peace_cycle == 1 || state.peace_cycle == 3)) {
        if (work_rate <= 80 || (p == 100 && n >= 100)) level = 3;
        if (work_rate >= 130 && (g_presentation_random.next() & 1) != 0) level = 4;
    }
    int32_t step = state.peace_cycle + 1;
    // Wraps after step 3 and also brings an out-of-range cycle back into the table.
    if (step > 3 || step < 0) step = 0;
    const int32_t piece = PEACE_PIECES[level][step];
    // Step 3 of level 1 plays piece 12, the same as its step 0. Storing 0 makes the next step 1,
    // piece 13; storing 3 would lead to step 0 and piece 12 twice running.
    state.peace_cycle = (level == 1 && step == 3) ? 0 : step;
    select_music_track(piece, 100);
    // 0 means that no silence is being timed; peace_music starts a new one when this piece has
    // ended.
    sound_.silence_start = 0;
}

// Alternates between a piece and a silence, one look per update; the caller holds the music lock.
// A current track whose stream has stopped counts as played out and starts the wait.
void MusicDirector::peace_music(int32_t t) {
    SoundSystem& s = sound_;
    if (s.current_track > 0) {
        if (s.stream_playing(STREAM_MUSIC)) return;
        // A screen piece (9 or below) leaves a silence that began before it
        // counting on.
        if (s.current_track > TRACK_LAST_SCREEN_PIECE) s.silence_start = t;
        s.current_track = 0;
        // select_music_track ignores a track that is already requested, so without this the same
        // piece could not be chosen twice in a row, as level 3 does with piece 16.
        s.requested_track = 0;
    }
    if (s.silence_start == 0) s.silence_start = t;
    if (state.silence_index < 0 || state.silence_index >= MUSIC_SILENCE_COUNT) state.silence_index = 0;
    if (since(t, s.silence_start) > MUSIC_SILENCES_MS[state.silence_index]) {
        // The waits go through the table in turn, 30, 45, 60, 45, 90 and 60 seconds, and then
        // start again at 30.
        state.silence_index = (state.silence_index + 1) % MUSIC_SILENCE_COUNT;
        choose_peace_track();
    }
}

void MusicDirector::reset_music_state() {
    const auto guard = sound_.lock_music();
    state.music_mood = 1;
    state.peace_cycle = g_presentation_random.below(4);
    g_sound_game_hooks.reset_music_facts(now());
}

void MusicDirector::prepare_for_load() {
    const auto guard = sound_.lock_music();
    if (state.music_mood == MUSIC_MOOD_BATTLE) {
        state.music_mood = 1;
        fade_out_music();
    }
    reset_music_state();
}

void MusicDirector::music_state_loaded() {
    const auto guard = sound_.lock_music();
    // A loaded battle mood has no battle piece playing to go with it. Back at peace,
    // single_player_music can start the battle properly from its opening if enemies are still
    // there.
    if (state.music_mood == MUSIC_MOOD_BATTLE) state.music_mood = 1;
    // Drops the request left from before the load, so that a new request for the same track is not
    // ignored as a repeat.
    sound_.requested_track = 0;
}

// --- per frame ---

void MusicDirector::siege_warnings(int32_t t) {
    const int32_t news = g_sound_game_hooks.take_siege_news();
    SoundDirector* speech = sound_.director;
    if ((news & SIEGE_NEWS_WALLS) != 0 && speech != nullptr) speech->play_speech("General_Warning15.wav");
    // Intruders are announced again after SIEGE_WARNING_GAP_MS at the earliest; the warning about
    // the walls has no such gap.
    if ((news & SIEGE_NEWS_INTRUDERS) != 0 && since(t, state.last_siege_warning) > SIEGE_WARNING_GAP_MS) {
        if (speech != nullptr) speech->play_speech("General_Warning4.wav");
        state.last_siege_warning = t;
    }
}

// True when no fade is under way (any longer).
bool MusicDirector::run_fades(int32_t t) {
    SoundSystem& s = sound_;
    if (s.current_track <= 0 || s.music_fade_state == 0) return true;
    int32_t elapsed = since(t, s.music_fade_start);
    if (elapsed < 0) elapsed = 0;
    // Each step is worked out from this volume and the elapsed time, not from the step before, so
    // missed updates do not stretch a fade. With a base of 78, step 25 of a fade-out gives 78 * 75
    // / 100 = 58.
    const int32_t base = s.stream_volume[STREAM_MUSIC];
    if (s.music_fade_state == 2) {
        const int32_t step = elapsed / (MUSIC_FADE_OUT_MS / 100);
        if (step >= 100) {
            s.stop_stream(STREAM_MUSIC);
            // With no current track and no fade left, this call returns true and update_music can
            // start the waiting request in the same update.
            s.current_track = 0;
            s.music_fade_state = 0;
        } else {
            s.set_stream_volume(STREAM_MUSIC, base * (100 - step) / 100);
        }
    } else {
        const int32_t step = elapsed / (MUSIC_FADE_IN_MS / 100);
        if (step >= 100) {
            s.set_stream_volume(STREAM_MUSIC, base);
            s.music_fade_state = 0;
        } else {
            s.set_stream_volume(STREAM_MUSIC, base * step / 100);
        }
    }
    return s.music_fade_state == 0;
}

void MusicDirector::start_request(int32_t t) {
    SoundSystem& s = sound_;
    const int32_t track = s.requested_track;
    if (track <= 0 || track >= MUSIC_TRACK_COUNT || track == s.current_track) return;
    // No stream starts while the window is inactive: the request waits.
    if (!s.window_active()) return;
    // The fade is timed from the start of the piece, not from the moment it was asked for, as the
    // request may have waited for a fade-out or for the window.
    if (s.fade_in_next == 1) {
        s.music_fade_state = 1;
        s.music_fade_start = t;
        s.fade_in_next = 0;
    }
    const MusicTrack& entry = MUSIC_TRACKS[track];
    if (entry.once) {
        s.play_music_file_once(entry.file, s.requested_volume);
    } else {
        s.play_music_file_scaled(entry.file, s.requested_volume);
    }
    s.current_track = track;
    // Otherwise the piece would start again as soon as current_track is cleared, for instance at
    // the end of a fade-out.
    if (entry.once) s.requested_track = 0;
}

void MusicDirector::single_player_music(int32_t t, int32_t enemies) {
    const MusicNews news = g_sound_game_hooks.take_music_news();
    if (news.hidden_piece) {
        // The file is tried before the fade-out, so a missing one does not silence the music for
        // nothing. During a battle the piece is skipped.
        if (state.music_mood != MUSIC_MOOD_BATTLE && file_opens(MUSIC_TRACKS[TRACK_HIDDEN].file)) {
            state.music_mood = 1;
            fade_out_music();
            select_music_track(TRACK_HIDDEN, 100);
        }
    }
    if (news.attack_prepared) start_battle_music(0);
    if (state.music_mood == MUSIC_MOOD_BATTLE) {
        // A battle ends when no enemies are left and nothing forces it to go on. In the last
        // branch below, enemy_beaten keeps remaining enemies from starting one.
        if (enemies <= 0 && state.battle_forced == 0) end_battle_music();
    } else if (state.battle_forced != 0) {
        start_battle_music(0);
    } else if (enemies > 0 && !news.enemy_beaten) {
        start_battle_music(0);
        start_glory_music();
    }
    if (state.music_mood != MUSIC_MOOD_BATTLE) peace_music(t);
}

// The two limits lie apart so that activity around one value does not switch the music to and fro:
// at 300 a battle that plays goes on, and none begins.
void MusicDirector::networked_music(int32_t activity) {
    if (state.music_mood != MUSIC_MOOD_BATTLE && activity >= NETWORK_BATTLE_START) {
        start_battle_music(0);
    } else if (state.music_mood == MUSIC_MOOD_BATTLE && activity < NETWORK_BATTLE_END) {
        end_battle_music();
    }
}

void MusicDirector::update_music() {
    const auto guard = sound_.lock_music();
    const SoundGameFacts game = g_sound_game_hooks.facts();
    // What the timer's thread reads of the screens.
    sound_.credits_shown = game.credits ? 1 : 0;
    // Kept as a copy because music_file_ended needs it on the timer's thread, where it does not
    // ask the game hooks.
    in_game_ = game.in_game;

    const int32_t t = now();
    siege_warnings(t);
    // Asked before a fade can end the update early, so the hooks are given the time on each
    // update, networked or not.
    const int32_t activity = g_sound_game_hooks.battle_window(t);
    // While a fade runs, requests wait and no new music is chosen, so the old piece is gone before
    // the next one starts.
    if (!run_fades(t)) return;
    start_request(t);
    if (!game.networked) {
        if (in_game_ && !game.tutorial) single_player_music(t, game.enemy_troops);
    } else if (game.game_view) {
        networked_music(activity);
        if (state.music_mood != MUSIC_MOOD_BATTLE) peace_music(t);
    }
}

// --- the timer's thread ---

void MusicDirector::music_file_ended() {
    const auto guard = sound_.lock_music();
    SoundSystem& s = sound_;
    if (state.music_mood != MUSIC_MOOD_BATTLE) return;
    // Outside the game the battle music is not carried on; the mood falls back to peace and
    // nothing is queued.
    if (!in_game_) {
        state.music_mood = 1;
        return;
    }
    // Battle steps: 0 is the opening as started, 1 the opening played out, 2 the loop piece
    // queued. The first file end passes through 1 to 2 in one call; later ones find 2 and let the
    // loop piece repeat.
    if (state.battle_step == 0) state.battle_step = 1;
    bool queued = false;
    bool repeating = false;
    PlayFlags& flags = s.stream_flags[STREAM_MUSIC];
    if (state.battle_over != 0) {
        // The next update_music then sees no battle, and peace_music begins timing a silence once
        // the stream has stopped.
        state.music_mood = 1;  // the closing piece was the last
    } else if (state.battle_step > 1) {
        if ((flags & PLAY_LOOP_MASK) == 1) flags &= ~PLAY_LOOP_MASK;
        repeating = true;
    } else {
        s.queue_music_file(MUSIC_TRACKS[TRACK_BATTLE_LOOP].file);
        state.battle_step = 2;
        queued = true;
    }
    // A file still waiting is closed unless this call queued it, and the pointer is cleared so
    // that the closed file is not used again. music_file_switch is raised for as long as the
    // exchange lasts.
    if (!queued && s.queued_music_file != nullptr) {
        s.music_file_switch = 1;
        std::fclose(s.queued_music_file);
        s.queued_music_file = nullptr;
        s.music_file_switch = 0;
    }
    // The reverse of the repeating case above, which turns loop bits of 1 into 0; here 0 becomes
    // 1, and other counts are left alone.
    if (!repeating && (flags & PLAY_LOOP_MASK) == 0) flags |= 1;
}

// --- the operations the rest of the game calls ---

void set_music_track(int32_t track) { g_sound_system.music.set_music_track(track); }
void update_music() { g_sound_system.music.update_music(); }
void select_music_track(int32_t track, int32_t volume) { g_sound_system.music.select_music_track(track, volume); }
void select_track_15() { g_sound_system.music.select_track_15(); }
void fade_out_music() { g_sound_system.music.fade_out_music(); }
void fade_in_next_track() { g_sound_system.music.fade_in_next_track(); }
void set_music_battle_flag(int32_t flag) { g_sound_system.music.set_music_battle_flag(flag); }
void start_battle_music(int32_t kind) { g_sound_system.music.start_battle_music(kind); }
void end_battle_music() { g_sound_system.music.end_battle_music(); }
void start_glory_music() { g_sound_system.music.start_glory_music(); }
void reset_music_state() { g_sound_system.music.reset_music_state(); }
void prepare_music_for_load() { g_sound_system.music.prepare_for_load(); }
void music_state_loaded() { g_sound_system.music.music_state_loaded(); }

namespace {

// A load replaces the director's saved state while the music timer may run:
// the music lock is held from just before the tables are replaced until the
// state has been taken up.
std::unique_lock<std::recursive_mutex> g_load_lock;

// Moving the lock into the global keeps it held after this function returns. A recursive mutex
// must be released by the thread that took it, so both load steps have to run on one thread.
void lock_music_for_load(int32_t, int32_t) { g_load_lock = g_sound_system.lock_music(); }

void music_state_after_load(int32_t, int32_t) {
    // Takes the music lock a second time, which works because it is recursive; the outer hold ends
    // after the state has been adjusted.
    music_state_loaded();
    // Unlocking a unique_lock that holds nothing throws, so this covers a call without the step
    // before it.
    if (g_load_lock.owns_lock()) g_load_lock.unlock();
    g_load_lock = std::unique_lock<std::recursive_mutex>();
}

}  // namespace

// The two steps form a pair: the first takes the music lock and the second gives it back. Once
// both are registered, further calls do nothing.
void install_music_load_steps() {
    static bool installed = false;
    if (installed) return;
    installed = g_save_file_reader.add_before_commit_step(lock_music_for_load) &&
                g_save_file_reader.add_after_load_step(music_state_after_load);
}

}  // namespace vk
