#include "platform/sound/sound_system.h"

namespace vk {

void sound_frame_update() {}
bool stream_playing(int32_t) { return false; }
void play_on_speech_stream(const char*, int32_t) {}
void pause_all_sound() {}
void resume_all_sound() {}
void silence_on_deactivate() {}
void load_effect_tables() {}
void set_music_track(int32_t) {}
void update_music() {}

}  // namespace vk
