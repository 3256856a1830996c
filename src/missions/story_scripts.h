// The campaign's story scenes written as storyboards: the intro, the opening
// and closing scenes of military missions 1-21 and the epilogue. A scene
// loads its pictures into the picture pool, adds its texts to the
// storyboard's text list and appends commands through a few building
// blocks: title cards, the narration desk with a narration line, picture
// narrations and conversations between two speakers whose portraits talk
// through short videos while subtitles run.
//
// Where the texts stand in the text table: the scenes of mission m read
// group 4m + 95, the opening scene's texts from item 20 on and the closing
// scene's from item 40 on, in the order the scene names them; the epilogue
// reads items 6, 8, 10 and 12 of group 179. Speech files are in
// "fx\speech\", pictures in "gfx\", videos in "binks\".
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t STORY_SPEAKERS = 9;
constexpr int32_t STORY_CLIPS = 12;
constexpr int32_t STORY_CLIP_NAMES = 36;  // 12 first pictures, 12 last pictures, 12 videos
constexpr int32_t STORY_NAME_BYTES = 32;
constexpr int32_t STORY_MISSION_INTRO = 1000;
constexpr int32_t STORY_EPILOGUE = 22;
constexpr int32_t STORY_OPENING_FIRST_ITEM = 20;
constexpr int32_t STORY_CLOSING_FIRST_ITEM = 40;

// The clip names of the nine speakers: names 0-11 the first-frame pictures,
// 12-23 the last-frame pictures, 24-35 the videos; "" where a speaker has
// no such clip.
extern const char STORY_SPEAKER_CLIPS[STORY_SPEAKERS][STORY_CLIP_NAMES][STORY_NAME_BYTES];

struct StorySpeaker {
    int32_t name_text = -1;           // index in the storyboard's text list
    int32_t first[STORY_CLIPS] = {};  // pool slots of the clips' first pictures (-1 none)
    int32_t last[STORY_CLIPS] = {};   // and of their last pictures
};

extern StorySpeaker g_story_speakers[STORY_SPEAKERS];

// The files the scene written last names (pictures, videos and sounds, as
// the game names them), for the checks of the data.
constexpr int32_t STORY_NAMED_FILE_SLOTS = 160;
constexpr int32_t STORY_NAMED_FILE_BYTES = 48;
struct StoryNamedFiles {
    int32_t count = 0;
    char names[STORY_NAMED_FILE_SLOTS][STORY_NAMED_FILE_BYTES] = {};
};
extern StoryNamedFiles g_story_named_files;

// Writes the scene for the story screen: the intro for mission 1000; the
// closing scene of the mission before (phase 2: the counter has moved on),
// the closing scene (other non-zero phase) or the opening scene (phase 0)
// of missions 1-21, and the epilogue for 22 or for 21 once the campaign is
// completed. Other numbers write nothing.
void story_script_campaign(int32_t mission, int32_t phase);
// Whether the scene story_script_campaign writes for (mission, phase)
// starts music of its own.
bool story_scene_has_music(int32_t mission, int32_t phase);

void story_load_speaker(int32_t speaker);
void story_add_speaker_names();
void story_load_candle();
void story_load_frames();

// The scene building blocks.
void story_title_card(int32_t text, int32_t font);
void story_narration_begin();
void story_backdrop_begin(int32_t picture);
void story_narration_line(int32_t text, const char* speech_file);
void story_narration_end();
void story_conversation_fire(int32_t top_speaker, int32_t bottom_speaker);
void story_conversation(int32_t top_speaker, int32_t bottom_speaker);
// position: 1 the first exchange, 0 a middle one, 2 the last, 3 the only one.
void story_exchange(int32_t top_text, const char* top_speech, int32_t top_previous_clip, int32_t top_clip,
                    int32_t bottom_text, const char* bottom_speech, int32_t bottom_previous_clip, int32_t bottom_clip,
                    int32_t position);
void story_conversation_end();
void story_picture_narration(int32_t text, int32_t picture, const char* speech_file);
void story_closing_narration(int32_t group, int32_t item, const char* speech_file);

}  // namespace vk
