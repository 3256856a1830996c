// The storyboard player and the story screen (screen 26). A story scene is
// written all at once as a list of storyboard commands (the scene scripts,
// missions/story_scripts.*), then the player executes the list a little
// every frame, stopping at the first command that has to wait: pictures that
// fade in and out, narration text that scrolls, speaker portraits with
// talking-head videos, subtitles, speech, music and whole-screen fades.
//
// Script data is outside data as far as the player is concerned: opcodes,
// counts, text indexes, picture slots, streams and channels are checked
// before use. A command with an opcode the player does not know is skipped
// with one line; appends beyond the 288th command are dropped.
//
// The storyboard is rebuilt on every entry to the story screen; nothing of it
// is saved and nothing of it touches the synchronised state.
#pragma once

#include <cstdint>

namespace vk {

enum StoryOp : int32_t {
    STORY_OP_WAIT = 1,
    STORY_OP_WAIT_IMAGE = 2,
    STORY_OP_WAIT_TEXT = 3,
    STORY_OP_WAIT_SOUND = 4,
    STORY_OP_SHOW_IMAGE = 5,
    STORY_OP_FADE_IN_IMAGE = 6,
    STORY_OP_FADE_OUT_IMAGE = 7,
    STORY_OP_REMOVE_IMAGE = 8,
    STORY_OP_STOP_SOUND = 9,
    STORY_OP_STOP_VIDEO = 10,
    STORY_OP_REMOVE_TEXT = 11,
    STORY_OP_PLAY_VIDEO = 12,
    STORY_OP_PLAY_SOUND = 13,
    STORY_OP_SHOW_TEXT = 14,
    STORY_OP_FADE_IN_TEXT = 15,
    STORY_OP_FADE_OUT_TEXT = 16,
    STORY_OP_SET_BACKGROUND = 17,
    STORY_OP_SCREEN_FADE_IN = 18,
    STORY_OP_SCREEN_FADE_OUT = 19,
    STORY_OP_WAIT_SCREEN_FADE = 20,
    STORY_OP_ADD_CLICK_AREA = 21,
    STORY_OP_WAIT_CLICK = 22,
    STORY_OP_CLEAR_CLICK_AREAS = 23,
    STORY_OP_WAIT_VIDEO = 24,
    STORY_OP_STOP_ALL = 25,
    STORY_OP_PANEL_MODE_1 = 26,
    STORY_OP_TEXT_REVEAL_START = 27,
    STORY_OP_TEXT_REVEAL_STOP = 28,
    STORY_OP_TEXT_SCROLL_START = 29,
    STORY_OP_TEXT_SCROLL_STOP = 30,
    STORY_OP_MARKER = 31,
    STORY_OP_PANEL_MODE_2 = 32,
    STORY_OP_SUBTITLE_TOP = 33,
    STORY_OP_SUBTITLE_BOTTOM = 34,
    STORY_OP_SUBTITLE_END = 35,
    STORY_OP_FADE_IN_RECT = 36,
    STORY_OP_FADE_OUT_RECT = 37,
    STORY_OP_SET_SPEAKERS = 38,
    STORY_OP_PLAY_MUSIC = 39,
};
constexpr int32_t STORY_OP_LAST = STORY_OP_PLAY_MUSIC;

constexpr int32_t STORYBOARD_COMMANDS = 288;
constexpr int32_t STORY_ARGS = 13;  // a1..a13
constexpr int32_t STORY_FILE_BYTES = 32;
constexpr int32_t STORY_TEXTS = 32;
constexpr int32_t STORY_TEXT_BYTES = 1024;
constexpr int32_t STORY_EFFECTS = 24;
constexpr int32_t STORY_LAYERS = 8;
constexpr int32_t STORY_TOP_LAYER = 7;  // text boxes and click areas

// Sound streams and video channels a story may use.
constexpr int32_t STORY_SPEECH_STREAM = 3;
constexpr int32_t STORY_VIDEO_PORTRAIT = 0;
constexpr int32_t STORY_VIDEO_BACKDROP = 1;

struct StoryboardCommand {
    int32_t opcode = 0;
    int32_t a[STORY_ARGS + 1] = {};  // a[1]..a[13]; a[0] unused
    char file[STORY_FILE_BYTES] = {};
};

enum StoryEffectKind : int32_t {
    STORY_EFFECT_FREE = 0,
    STORY_EFFECT_PICTURE = 1,
    STORY_EFFECT_TEXT = 2,
    STORY_EFFECT_CLICK = 3
};
enum StoryFade : int32_t { STORY_STEADY = 0, STORY_FADING_IN = 1, STORY_FADING_OUT = 2 };

struct StoryEffect {
    int32_t kind = STORY_EFFECT_FREE;
    int32_t id = 0;  // pooled picture, or text index
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t fade = STORY_STEADY;
    int32_t layer = 0;
    int32_t font = 0;
    int32_t centred = 0;
    int32_t colour_choice = 0;
    float level = 0.0f;  // 31 invisible .. 0 fully visible
};

struct Storyboard {
    StoryboardCommand commands[STORYBOARD_COMMANDS];
    int32_t count = 0;  // commands written
    int32_t index = 0;  // next command; the story has ended when index >= count
    float wait_time = 0.0f;
    int32_t text_count = 0;
    char texts[STORY_TEXTS][STORY_TEXT_BYTES] = {};
    StoryEffect effects[STORY_EFFECTS];
    int32_t background_mode = 0;  // 0 plain fill, 1 a pooled picture
    int32_t background_picture = 0;
    int32_t screen_fade_mode = 0;  // 0 none, 1 in, 2 out, 3 rectangle in, 4 rectangle out
    float screen_fade_level = 0.0f;
    int32_t fade_rect[4] = {};  // x, y, width, height
    int32_t reveal_on = 0;
    int32_t scroll_on = 0;
    int32_t subtitle_mode = 0;  // 0 none, 1 top band, 2 bottom band
    int32_t panel_mode = 0;     // 0 none, 1 the narration desk with its candle, 2 plain
    int32_t speaker_layout = 0;
    int32_t left_speaker = -1;
    int32_t right_speaker = -1;
    int32_t frame_counter = 0;
    int32_t campaign_completed = 0;  // set by the closing scene of mission 21, cleared by the epilogue

    // What the running text reveal, text scroll, subtitle band and candle
    // show (prepared when they start).
    int32_t reveal_text = -1;
    uint32_t reveal_start = 0;
    int32_t scroll_text = -1;
    uint32_t scroll_start = 0;
    int32_t scroll_height = 0;
    int32_t subtitle_text = -1;
    uint32_t subtitle_start = 0;
    int32_t subtitle_height = 0;
    int32_t candle_first = -1;  // the pool slot of the first candle picture, -1 none
    uint32_t candle_start = 0;
};

extern Storyboard g_storyboard;

// --- appending (each writes one command, or nothing once 288 exist) ---
void storyboard_add_background(int32_t mode, int32_t picture);
// A command without arguments; an opcode outside 1..39 is refused.
void storyboard_add_op(int32_t opcode);
void storyboard_add_op1(int32_t opcode, int32_t value);
void storyboard_add_op4(int32_t opcode, int32_t x, int32_t y, int32_t width, int32_t height);
void storyboard_add_panel_mode_1();
void storyboard_add_panel_mode_2();
void storyboard_add_text_reveal(int32_t text);
void storyboard_add_text_reveal_stop();
void storyboard_add_text_scroll(int32_t text);
void storyboard_add_text_scroll_stop();
void storyboard_add_subtitle(int32_t bottom, int32_t text);
void storyboard_add_subtitle_end();
// Also sets Storyboard.speaker_layout at once, for the scene builders.
void storyboard_add_speakers(int32_t left, int32_t right, int32_t layout);
// Nothing while the briefing was opened from the game.
void storyboard_add_music(int32_t track);
void storyboard_add_marker();
// opcode 5, 6 or 7; nothing for a negative picture.
void storyboard_add_image(int32_t opcode, int32_t picture, int32_t x, int32_t y, int32_t layer);
void storyboard_add_video(const char* file, int32_t x, int32_t y, int32_t channel, int32_t repeat);
// Width and height from the pooled picture, layer 7.
void storyboard_add_click_area(int32_t picture, int32_t x, int32_t y);
void storyboard_add_sound(const char* file, int32_t stream, int32_t looped, int32_t volume);
// opcode 14 or 15; nothing for a text index outside the text list.
void storyboard_add_text_box(int32_t opcode, int32_t text, int32_t font, int32_t colour_choice, int32_t x, int32_t y,
                             int32_t width, int32_t centred);
// opcode 16 only; nothing for another opcode or a text outside the list.
void storyboard_add_text_fade_out(int32_t opcode, int32_t text);
// Copies the string into the text list: its index, or -1 when 32 are held
// or it is 1024 characters or longer.
int32_t storyboard_add_text(const char* text);

// --- control ---
void storyboard_clear();
// Executes commands until one waits; once per frame.
void storyboard_run();
void storyboard_skip_all();
void storyboard_skip_to_marker();
bool storyboard_ended();
// Draws the storyboard (background, effects, reveal, scroll, subtitles,
// candle, fade) into the back surface, advancing its fades by this frame's
// factor.
void story_draw();
void story_fill_screen(uint16_t colour);

// The frame factor the runner and the drawing advance by (1.0 to 5.0): the
// story screen's pacer's, or the value a test set (0 = the pacer's).
extern float story_frame_factor_override;
float story_frame_factor();

// The story screen (26): its callbacks and their registration.
void story_on_enter(int32_t screen);
void story_on_redraw();
void story_on_frame();
void register_story_screen();

}  // namespace vk
