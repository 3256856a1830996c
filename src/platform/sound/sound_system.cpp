#include "platform/sound/sound_system.h"

namespace vk {

SoundSystem g_sound_system;

void sound_frame_update() {}
bool stream_playing(int32_t) { return false; }
void play_on_speech_stream(const char*, int32_t) {}
void pause_all_sound() {}
void resume_all_sound() {}
void silence_on_deactivate() {}
void load_effect_tables() {}
void set_music_track(int32_t) {}
void play_effect(int32_t) {}
void stop_stream(int32_t) {}
int32_t volume_for_sample(const char*) { return 100; }
void select_music_track(int32_t, int32_t) {}
void select_track_15() {}
void fade_out_music() {}
void fade_in_next_track() {}
void set_music_battle_flag(int32_t) {}
void update_music() {}

}  // namespace vk
