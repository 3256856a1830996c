#include "platform/sound/music_director.h"

#include "platform/host_interface.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_system.h"
#include "ui/screens.h"

namespace vk {

namespace {
constexpr const char* DEMO = "fx\\music\\demopiece 22k.raw";
constexpr const char* MANDOLIN = "fx\\music\\mandloop1.raw";
}  // namespace

const MusicTrack MUSIC_TRACKS[MUSIC_TRACK_COUNT] = {
    {"", false},
    {DEMO, false},
    {"fx\\music\\vldmrk2_22k.raw", false},
    {"fx\\music\\chantloop1.raw", false},
    {MANDOLIN, false}, {MANDOLIN, false}, {MANDOLIN, false},
    {MANDOLIN, true}, {MANDOLIN, true},
    {DEMO, false},
    {DEMO, true}, {DEMO, true}, {DEMO, true}, {DEMO, true}, {DEMO, true}, {DEMO, true},
    {DEMO, true}, {DEMO, true}, {DEMO, true}, {DEMO, true}, {DEMO, true},
    {"fx\\music\\german_easter1.raw", true},
    {"fx\\music\\suspense1a.raw", true},
    {"fx\\music\\suspense1b.raw", true},
    {"fx\\music\\suspense2a.raw", true},
    {"fx\\music\\suspense2b.raw", true},
    {"fx\\music\\suspense2c.raw", true},
    {"fx\\music\\drumloop1c.raw", true},
    {"fx\\music\\percloop1.raw", true},
    {"fx\\music\\honor_03.raw", true}, {"fx\\music\\honor_03.raw", true},
    {"fx\\music\\honor_04.raw", true},
    {"fx\\music\\honor_05.raw", true},
    {"fx\\music\\glory_01.raw", true}, {"fx\\music\\glory_02.raw", true},
    {"fx\\music\\glory_03.raw", true}, {"fx\\music\\glory_04.raw", true},
    {"fx\\music\\glory_05.raw", true}, {"fx\\music\\glory_06.raw", true},
    {"fx\\music\\percloop1.raw", true},
    {"fx\\music\\drumloop1a.raw", true},
    {"fx\\music\\drumloop1b.raw", true},
    {"fx\\music\\bigwin1.raw", true}, {"fx\\music\\bigwin2.raw", true},
    {"fx\\music\\bigwin3.raw", true},
    {"fx\\music\\bigloss1.raw", true}, {"fx\\music\\bigloss2.raw", true},
};

void SoundSystem::set_music_track(int32_t track) {
    if (track < 0 || track >= MUSIC_TRACK_COUNT) return;
    Guard guard(music_lock_);
    if (track == requested_track) return;
    requested_track = track;
    requested_volume = volume_for(MUSIC_TRACKS[track].file) * 100 / 127;
    fade_in_next = 0;
}

void SoundSystem::update_music() {
    Guard guard(music_lock_);
    music_screen = g_screen_state.screen;  // what the timer's thread may read
    Host* h = host();
    const int32_t now = h != nullptr ? static_cast<int32_t>(h->millis()) : 0;

    // Fades, while a track plays.
    if (current_track > 0 && music_fade_state != 0) {
        const int32_t elapsed = now - music_fade_start;
        if (music_fade_state == 2) {
            const int32_t t = elapsed / 10;
            if (t >= 100) {
                stop_stream(STREAM_MUSIC);
                current_track = 0;
                music_fade_state = 0;
            } else {
                set_stream_volume(STREAM_MUSIC, stream_volume[STREAM_MUSIC] * (100 - t) / 100);
            }
        } else {
            const int32_t t = elapsed / 200;
            if (t >= 100) {
                set_stream_volume(STREAM_MUSIC, stream_volume[STREAM_MUSIC]);
                music_fade_state = 0;
            } else {
                set_stream_volume(STREAM_MUSIC, stream_volume[STREAM_MUSIC] * t / 100);
            }
        }
        if (music_fade_state != 0) return;
    }

    // A requested track starts.
    if (requested_track > 0 && requested_track != current_track &&
        requested_track < MUSIC_TRACK_COUNT) {
        if (fade_in_next == 1) {
            music_fade_state = 1;
            music_fade_start = now;
            fade_in_next = 0;
        }
        const MusicTrack& track = MUSIC_TRACKS[requested_track];
        if (track.once) {
            play_music_file_once(track.file, requested_volume);
        } else {
            play_music_file_scaled(track.file, requested_volume);
        }
        current_track = requested_track;
        if (track.once) requested_track = 0;
    }
}

// The rest of the director's requests join it later; until then the screens'
// music requests other than set_music_track do nothing.
void select_music_track(int32_t, int32_t) {}
void select_track_15() {}
void fade_out_music() {}
void fade_in_next_track() {}
void set_music_battle_flag(int32_t) {}

// Runs on the music timer's thread, under the music lock, at the end of each
// music file. Only the battle mood chooses what follows; it is not reached
// until the battle music is built.
void SoundSystem::music_file_ended() {
    if (music_mood != 5) return;
}

}  // namespace vk
