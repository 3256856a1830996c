// The sound system: effects, streams and the music sample.
#pragma once

#include <cstdint>

namespace vk {

// Until the mixer is built the game runs silently: nothing plays and every
// stream reports silence.
void sound_frame_update();
bool stream_playing(int32_t stream);
void play_on_speech_stream(const char* file, int32_t flags);
void pause_all_sound();
void resume_all_sound();
void silence_on_deactivate();
void load_effect_tables();

// The sound system's music state as the screens read it.
struct SoundSystem {
    int32_t current_track = 0;     // track playing, 0 none
    int32_t requested_track = 0;   // track to start, 0 or less none
    int32_t music_fade_state = 0;  // a fade-out runs while not 0
    int32_t silence_start = 0;     // millisecond clock at which the music went silent
};

extern SoundSystem g_sound_system;

void play_effect(int32_t effect_group);
void stop_stream(int32_t stream);
// 0..127 from the volume table, 100 for a name it does not list.
int32_t volume_for_sample(const char* name);

// The music director's requests.
void set_music_track(int32_t track);
void select_music_track(int32_t track, int32_t volume);
void select_track_15();
void fade_out_music();
void fade_in_next_track();
void set_music_battle_flag(int32_t flag);
void update_music();

}  // namespace vk
