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

// The music director's requests.
void set_music_track(int32_t track);
void update_music();

}  // namespace vk
