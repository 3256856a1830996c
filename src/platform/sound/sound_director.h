// The sound director: turns the game's requests for effects into voices,
// plays the two channels of ambience loops from what the world renderer
// drew, owns the per-sound volume table "fx\volume.txt", and speaks the
// speech lines. Where the view looks, the wind, the screens and the kind of
// game it asks through the game's hooks (sound_game_hooks.h).
//
// Main thread only (volume_for_sample is also read by the music timer's
// thread, after the table has been loaded at start-up).
#pragma once

#include "platform/sound/sound_tables.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk {

class SoundSystem;

constexpr int32_t VOLUME_TABLE_SIZE = 1000;
constexpr int32_t AMBIENT_SOURCE_COUNT = 10;
constexpr int32_t SPEECH_PATH_SIZE = 64;
constexpr int32_t SOUND_SAMPLE_SLOTS = 700;

// Ambient sources counted by the world renderer.
constexpr int32_t AMBIENT_WATER = 2, AMBIENT_PLANTS = 4, AMBIENT_FIRE = 5, AMBIENT_WATERFALL = 6, AMBIENT_STREAM = 7,
                  AMBIENT_BIRDS = 8;

struct SampleSlot {
    int32_t volume = 100;       // this frame's request, 0..127
    int32_t pan = 64;           // 0 left .. 127 right
    int32_t requests = 0;       // requests this frame
    int32_t base_volume = 100;  // the file's table volume
    const char* file_name = nullptr;
};

struct EffectGroup {
    int32_t first_slot = 0;
    int32_t named_count = 0;
    int32_t loaded_count = 0;
    int32_t next_variant = 0;
};

struct AmbienceLoop {
    int32_t count = 0;
    const char* files[EFFECT_VARIANTS_MAX] = {};
    int32_t volumes[EFFECT_VARIANTS_MAX] = {};
    int32_t next_variant = 0;
};

// One ambience channel: the loop kind playing (-1 none), its fade and the
// time it has been silent (in units of 16 ms).
struct AmbienceChannel {
    int32_t kind = -1;
    int32_t fade_state = 0;  // 0 steady, 1 fading in, 2 fading out
    float fade_volume = 100.0f;
    float silence = 0.0f;
    int32_t after_fade = -1;    // channel 1: the kind to prefer after a fade-out
    int32_t loop_volume = 100;  // table volume of the variant playing
};

class SoundDirector {
public:
    SoundDirector();

    int32_t request_count = 0;
    int32_t request_peak = 0;
    std::vector<char> volume_text;                     // the volume file, NUL-terminated; names point into it
    const char* volume_names[VOLUME_TABLE_SIZE] = {};  // nullptr: a name left open
    int32_t volume_values[VOLUME_TABLE_SIZE] = {};
    int32_t volume_count = 0;
    SampleSlot sample_slots[SOUND_SAMPLE_SLOTS];
    EffectGroup effect_groups[EFFECT_GROUP_COUNT];
    int32_t ambient_counters[AMBIENT_SOURCE_COUNT] = {};
    AmbienceLoop ambience_loops[AMBIENCE_LOOP_COUNT];

    // Ambience state.
    AmbienceChannel channel_one;
    AmbienceChannel channel_two;
    int32_t levels[AMBIENT_SOURCE_COUNT] = {};
    uint32_t previous_clock = 0;

    // Speech state (lives for the whole run, never saved).
    char last_speech_name[SPEECH_PATH_SIZE] = {};
    int32_t unit_turns[UNIT_SPEECH_ROWS][UNIT_SPEECH_COLUMNS] = {};
    int32_t engineer_turns[ENGINEER_LINE_COUNT] = {};
    int32_t victory_counter = 0;
    uint32_t network_warning_time = 0;

    SoundSystem* system;  // the global sound system by default

    // --- tables ---
    void load_effect_tables();
    void load_effect_groups();
    // Reads "fx\volume.txt"; a missing file leaves every volume at 100.
    void load_volume_table();
    // The table from the file's text (entries past the 1,000th are ignored).
    void parse_volume_table(const char* text, size_t size);
    // 0..127 from the first entry of that name (case does not matter), 100
    // when there is none.
    int32_t volume_for_sample(const char* file) const;

    // --- effects ---
    void play_effect(int32_t group);
    void play_effect_at(int32_t tile_x, int32_t tile_y, int32_t group);
    void play_effect_panned(int32_t tile_x, int32_t tile_y, int32_t group);
    void sound_frame_update();
    void reset_sound_slots();

    // --- ambience ---
    void count_ambient_source(int32_t index);
    void update_ambience();
    void update_ambience_second(int32_t wanted, float t, int32_t first_kind);
    void start_ambience_loop(int32_t loop);
    void start_ambience_loop_second(int32_t loop);

    // --- speech lines ---
    void play_unit_speech(int32_t person_type, int32_t situation);
    void play_engineer_line(int32_t line);
    void play_advisor_line(int32_t id);
    void play_speech(const char* name);
    void play_speech_alt(const char* name);
    void play_speech_if_idle(const char* name);
    void play_victory_line();
    void warn_at_most_every_minute();

private:
    bool advance_variant(int32_t group, int32_t& slot);
    void request(int32_t slot, int32_t volume, int32_t pan);
    void apply_volumes_to_tables();
    void fade_out_first(int32_t after);
    void apply_fade(AmbienceChannel& channel, int32_t stream);
    bool speech_playing();
    void speak_path(const char* name);
    void play_named(const char* name, bool table_volume);
};

extern SoundDirector g_sound_director;

}  // namespace vk
