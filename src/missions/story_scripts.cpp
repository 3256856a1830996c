/*
 * Writes the story scenes of the campaign as a queue of storyboard operations, which the story
 * screen later runs. story_script_campaign maps a mission and phase to a table of steps or to one
 * of the hand-written scenes. A table scene is built in a fixed order: reset, texts, speaker
 * names, pictures, then the steps, because the operations refer to texts by index and to pictures
 * by pool slot. g_scene carries the speakers, the pictures on show and the clips used from one
 * block to the next. If a picture does not load, the scene is dropped before its steps are
 * written.
 */
#include "missions/story_scripts.h"

#include "missions/storyboard.h"
#include "platform/files/file_paths.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace vk {

// Holds pool slots and text indices, so an entry is good for the current scene alone: the next one
// starts the pool again from the bottom.
StorySpeaker g_story_speakers[STORY_SPEAKERS];
// The files named while the latest scene was written, whether or not they could be opened;
// begin_scene empties the list by its count.
StoryNamedFiles g_story_named_files;

// The clips of each speaker: the first pictures, the last pictures and the
// videos of clips 0-11.
#define VK_CLIP(n) n "_first.tgx"
#define VK_LAST(n) n "_last.tgx"
#define VK_VIDEO(n) n ".bik"
// Lays out 36 names as three blocks of 12: first pictures at 0, last pictures at 12, videos at 24.
// Clip 2 therefore finds its names at 2, 14 and 26, and the unused places of each block are empty
// strings.
#define VK_CLIPS4(a, b, c, d)                                                                                   \
    {                                                                                                           \
        VK_CLIP(a), VK_CLIP(b), VK_CLIP(c), VK_CLIP(d), "", "", "", "", "", "", "", "", VK_LAST(a), VK_LAST(b), \
            VK_LAST(c), VK_LAST(d), "", "", "", "", "", "", "", "", VK_VIDEO(a), VK_VIDEO(b), VK_VIDEO(c),      \
            VK_VIDEO(d), "", "", "", "", "", "", "", ""                                                         \
    }
// Makes eight clips from seven names, as clips 0 and 1 share the first. The video of clip 3 takes
// its name from p, apart from its pictures, which use c.
#define VK_CLIPS8(p, q, a, b, c, d, e, f, g)                                                                        \
    {                                                                                                               \
        VK_CLIP(a), VK_CLIP(a), VK_CLIP(b), VK_CLIP(c), VK_CLIP(d), VK_CLIP(e), VK_CLIP(f), VK_CLIP(g), "", "", "", \
            "", VK_LAST(a), VK_LAST(a), VK_LAST(b), VK_LAST(c), VK_LAST(d), VK_LAST(e), VK_LAST(f), VK_LAST(g), "", \
            "", "", "", VK_VIDEO(a), VK_VIDEO(a), VK_VIDEO(b), VK_VIDEO(p), VK_VIDEO(d), VK_VIDEO(e), VK_VIDEO(f),  \
            VK_VIDEO(g), "", "", "", ""                                                                             \
    }

// The row is the speaker, the column the place within the three blocks. clip_count stops at the
// first empty name, so the clips of a speaker must fill their block from the front without a gap.
const char STORY_SPEAKER_CLIPS[STORY_SPEAKERS][STORY_CLIP_NAMES][STORY_NAME_BYTES] = {
    VK_CLIPS4("ap_civil4", "ap_civil2", "ap_civil3", "ap_civil1"),
    VK_CLIPS4("ap_civil8", "ap_civil6", "ap_civil7", "ap_civil5"),
    // The pig's angry clip has its own video name; its ninth clip follows.
    {VK_CLIP("pg_taunt1"),
     VK_CLIP("pg_taunt1"),
     VK_CLIP("pg_taunt2"),
     VK_CLIP("pg_angry1"),
     VK_CLIP("pg_plead1"),
     VK_CLIP("pg_plead2"),
     VK_CLIP("pg_vict1"),
     VK_CLIP("pg_vict2"),
     VK_CLIP("pg_vict3"),
     "",
     "",
     "",
     VK_LAST("pg_taunt1"),
     VK_LAST("pg_taunt1"),
     VK_LAST("pg_taunt2"),
     VK_LAST("pg_angry1"),
     VK_LAST("pg_plead1"),
     VK_LAST("pg_plead2"),
     VK_LAST("pg_vict1"),
     VK_LAST("pg_vict2"),
     VK_LAST("pg_vict3"),
     "",
     "",
     "",
     VK_VIDEO("pg_taunt1"),
     VK_VIDEO("pg_taunt1"),
     VK_VIDEO("pg_taunt2"),
     VK_VIDEO("pg_anger1"),
     VK_VIDEO("pg_plead1"),
     VK_VIDEO("pg_plead2"),
     VK_VIDEO("pg_vict1"),
     VK_VIDEO("pg_vict2"),
     VK_VIDEO("pg_vict3"),
     "",
     "",
     ""},
    VK_CLIPS8("sn_anger1", "", "sn_taunt1", "sn_taunt2", "sn_anger1", "sn_plead1", "sn_plead2", "sn_vict1", "sn_vict2"),
    VK_CLIPS8("wf_anger1", "", "wf_taunt1", "wf_taunt2", "wf_anger1", "wf_plead1", "wf_plead2", "wf_vict1", "wf_vict2"),
    {VK_CLIP("rt_taunt1"),
     VK_CLIP("rt_taunt1"),
     VK_CLIP("rt_taunt2"),
     VK_CLIP("rt_anger1"),
     VK_CLIP("rt_plead1"),
     VK_CLIP("rt_plead2"),
     VK_CLIP("rt_plead3"),
     VK_CLIP("rt_vict1"),
     VK_CLIP("rt_vict2"),
     "",
     "",
     "",
     VK_LAST("rt_taunt1"),
     VK_LAST("rt_taunt1"),
     VK_LAST("rt_taunt2"),
     VK_LAST("rt_anger1"),
     VK_LAST("rt_plead1"),
     VK_LAST("rt_plead2"),
     VK_LAST("rt_plead3"),
     VK_LAST("rt_vict1"),
     VK_LAST("rt_vict2"),
     "",
     "",
     "",
     VK_VIDEO("rt_taunt1"),
     VK_VIDEO("rt_taunt1"),
     VK_VIDEO("rt_taunt2"),
     VK_VIDEO("rt_anger1"),
     VK_VIDEO("rt_plead1"),
     VK_VIDEO("rt_plead2"),
     VK_VIDEO("rt_plead3"),
     VK_VIDEO("rt_vict1"),
     VK_VIDEO("rt_vict2"),
     "",
     "",
     ""},
    {VK_CLIP("ap_civil14"),  VK_CLIP("ap_civil15"),  "", "", "", "", "", "", "", "", "", "",
     VK_LAST("ap_civil14"),  VK_LAST("ap_civil15"),  "", "", "", "", "", "", "", "", "", "",
     VK_VIDEO("ap_civil14"), VK_VIDEO("ap_civil15"), "", "", "", "", "", "", "", "", "", ""},
    {VK_CLIP("ap_civil13"),  "", "", "", "", "", "", "", "", "", "", "",
     VK_LAST("ap_civil13"),  "", "", "", "", "", "", "", "", "", "", "",
     VK_VIDEO("ap_civil13"), "", "", "", "", "", "", "", "", "", "", ""},
    {VK_CLIP("ap_civil16"),  "", "", "", "", "", "", "", "", "", "", "",
     VK_LAST("ap_civil16"),  "", "", "", "", "", "", "", "", "", "", "",
     VK_VIDEO("ap_civil16"), "", "", "", "", "", "", "", "", "", "", ""},
};

#undef VK_CLIPS8
#undef VK_CLIPS4
#undef VK_VIDEO
#undef VK_LAST
#undef VK_CLIP

namespace {

// Shared by the speeches and the epilogue's cheer. A volume of zero on this stream makes speech_on
// report that speech is off.
constexpr int32_t SPEECH_STREAM = 3;
// Fails valid_speaker, which is how a conversation leaves one side empty.
constexpr int32_t NOBODY = -1;
constexpr int32_t JESTER = 7;

// --- the scene tables ---

enum StepKind : int32_t {
    // The loops over a table stop at this kind and have no length to go by, so a table without it
    // would be read past its end.
    STEP_END = 0,
    STEP_TITLE,         // a: font
    STEP_NARRATION,     // top: the speech
    STEP_FIRE,          // a: top speaker, b: bottom speaker (layout 0, the fireplace)
    STEP_CONVERSATION,  // a, b as above (layout 1)
    // Must come straight after a fire or conversation step, or after another line. Elsewhere
    // write_steps would pass over it while add_scene_texts still counted its texts, and the texts
    // after it would be shown one or more places off.
    STEP_LINE,          // top, bottom: the two speeches of one exchange (nullptr: that side is silent)
    STEP_PICTURE,       // top: the speech, picture: the big picture
    STEP_MUSIC,         // a: the track
};

// One row of a scene table. The builders below fill it by position, so the order of the fields
// matters; those left out keep defaults that mean no speaker, no speech and no picture.
struct Step {
    StepKind kind;
    int32_t a = 0, b = NOBODY;
    const char* top = nullptr;
    const char* bottom = nullptr;
    const char* picture = nullptr;
};

constexpr Step title(int32_t font) { return {STEP_TITLE, font}; }
constexpr Step narration(const char* speech) { return {STEP_NARRATION, 0, NOBODY, speech}; }
constexpr Step fire(int32_t top, int32_t bottom = NOBODY) { return {STEP_FIRE, top, bottom}; }
constexpr Step talk(int32_t top, int32_t bottom = NOBODY) { return {STEP_CONVERSATION, top, bottom}; }
constexpr Step line(const char* top, const char* bottom = nullptr) { return {STEP_LINE, 0, NOBODY, top, bottom}; }
constexpr Step picture(const char* speech, const char* big) { return {STEP_PICTURE, 0, NOBODY, speech, nullptr, big}; }
constexpr Step music(int32_t track) { return {STEP_MUSIC, track}; }
constexpr Step END{STEP_END};

// Speakers: 0 and 1 the advisers, 2 the pig, 3 the snake, 4 the wolf, 5 the
// rat, 6 the monk, 7 the jester, 8 the king.
constexpr int32_t ADVISER = 0, WOOLSACK = 1, PIG = 2, SNAKE = 3, WOLF = 4, RAT = 5, MONK = 6, KING = 8;

// Speech names: "MainN" and "PostN" stand for "M<mission>_MainN" and
// "M<mission>_PostN"; other names are the file's own.
const Step OPENING_1[] = {title(15),
                          narration("act1_1"),
                          title(17),
                          fire(WOOLSACK, ADVISER),
                          line(nullptr, "Main1"),
                          line("Main2", "Main3"),
                          line("Main4"),
                          narration("Main5"),
                          fire(WOOLSACK),
                          line("Main6"),
                          END};
// Speech names may skip a number, because texts are matched by position and not by name. Here the
// title is text 0, Main1 is text 1, Main3 and Main4 are 2 and 3, and Main5 is 4.
const Step OPENING_2[] = {title(17), narration("Main1"), fire(WOOLSACK, ADVISER), line("Main3", "Main4"), line("Main5"),
                          END};
const Step OPENING_3[] = {
    title(17), fire(WOOLSACK, ADVISER), line(nullptr, "Main1"), line("Main2", "Main3"), line("Main4", "Main5"), END};
const Step OPENING_4[] = {title(17), narration("Main1"), fire(ADVISER), line("Main2"), picture("Main3", "rat_big.tgx"),
                          END};
// The three lines after talk become one conversation with positions 1, 0 and 2. The rat speaks
// with his clips 0, 1 and 2, and so does the snake.
const Step OPENING_5[] = {title(17),
                          narration("Main1"),
                          talk(RAT, SNAKE),
                          line("Main2", "Main3"),
                          line("Main4", "Main5"),
                          line("Main6", "Main7"),
                          picture("Main8", "snake_big.tgx"),
                          END};
// Clip counts run on through the whole scene. The woolsack speaker uses clips 0 and 1 in the first
// fire scene and 2 and 3 in the second, so the same gestures do not come back at once.
const Step OPENING_6[] = {title(15),
                          fire(WOOLSACK, ADVISER),
                          line("Act2_1", "Act2_2"),
                          line("Act2_3"),
                          narration("Act2_4"),
                          talk(RAT, SNAKE),
                          line("Act2_5", "Act2_6"),
                          narration("Act2_7"),
                          title(17),
                          fire(WOOLSACK, ADVISER),
                          line("Main1", "Main2"),
                          line("Main3"),
                          narration("Main4"),
                          fire(ADVISER),
                          line("Main5"),
                          END};
const Step OPENING_7[] = {title(17),
                          music(0),
                          fire(JESTER),
                          line("Main1"),
                          music(5),
                          narration("Main2"),
                          talk(WOLF, RAT),
                          line("Main3", "Main4"),
                          line("Main5", "Main6"),
                          fire(ADVISER),
                          line("Main7"),
                          END};
const Step OPENING_8[] = {title(17), narration("Main1"), fire(ADVISER), line("Main2"), narration("Main3"), END};
const Step OPENING_9[] = {title(17),
                          fire(ADVISER),
                          line("Main1"),
                          talk(WOLF, PIG),
                          line("Main2", "Main3"),
                          line("Main4", "Main5"),
                          picture("Main6", "pig_big.tgx"),
                          END};
const Step OPENING_10[] = {title(17), fire(ADVISER), line("Main1"), END};
const Step OPENING_11[] = {title(17),
                           narration("Main1"),
                           talk(WOLF, PIG),
                           line("Main2", "Main3"),
                           line("Main4"),
                           picture("Main5", "wolf_big.tgx"),
                           END};
// Openings 1, 6, 12 and 16 show a title in font 15 and an act's own speeches before the mission's
// title in font 17. The rows here read across, then down.
const Step OPENING_12[] = {title(15), narration("Act3_1"), talk(PIG, WOLF), line("Act3_2", "Act3_3"),
                           title(17), fire(ADVISER),       line("Main1"),   narration("Main2"),
                           END};
const Step OPENING_13[] = {title(17), talk(SNAKE, WOLF), line("Main1", "Main2"), talk(PIG), line("Main3"), END};
const Step OPENING_14[] = {title(17),     narration("Main1"), talk(PIG),          line("Main2"),
                           fire(ADVISER), line("Main3"),      narration("Main4"), END};
const Step OPENING_15[] = {title(17), narration("Main1"), END};
const Step OPENING_16[] = {music(6),  title(15),       narration("Act4_1"),    talk(MONK), line("Act4_2"), music(4),
                           title(17), talk(WOLF, PIG), line("Main1", "Main2"), END};
const Step OPENING_17[] = {music(6), title(17), talk(MONK), line("Main1"), END};
const Step OPENING_18[] = {title(17), fire(ADVISER), line("Main1"), END};
const Step OPENING_19[] = {title(17), narration("Main1"), talk(WOLF), line("Main2"), fire(ADVISER), line("Main3"), END};
const Step OPENING_20[] = {music(7),           title(17),     narration("Main1"), talk(WOLF), line("Main2"),
                           narration("Main3"), fire(ADVISER), line("Main4"),      END};
const Step OPENING_21[] = {music(7), title(17), talk(WOLF), line("Main1"), talk(KING), line("Main2"), END};

// The names are written in full: speech_path adds the mission only to names that start with a
// capital "Main" or "Post", so these pass through unchanged.
const Step CLOSING_1[] = {narration("M1_post1"),        fire(WOOLSACK, ADVISER), line("M1_post2"),
                          line("M1_post3", "M1_post4"), line("M1_post5"),        END};
const Step CLOSING_2[] = {fire(WOOLSACK, ADVISER), line("Post1", "Post2"), line("Post3"), END};
// Several missions share this table, as the name is completed when the scene is written: mission 4
// plays M4_Post1, mission 10 plays M10_Post1.
const Step CLOSING_NARRATION[] = {narration("Post1"), END};
const Step CLOSING_6[] = {talk(RAT, SNAKE), line("Post1", "Post2"), line("Post3", "Post4"), END};
const Step CLOSING_7[] = {talk(SNAKE), line("Post1"), END};
const Step CLOSING_12[] = {narration("Post1"), talk(SNAKE), line("Post2"), END};
const Step CLOSING_15[] = {talk(PIG), line("Post1"), narration("Post2"), END};
const Step CLOSING_19[] = {talk(WOLF), line("Post1"), END};
const Step CLOSING_20[] = {music(7), narration("Post1"), END};

// Indexed by mission number. Entry 0 is empty because missions count from 1; both functions that
// look here turn away smaller numbers first.
const Step* const OPENINGS[22] = {
    nullptr,    OPENING_1,  OPENING_2,  OPENING_3,  OPENING_4,  OPENING_5,  OPENING_6,  OPENING_7,
    OPENING_8,  OPENING_9,  OPENING_10, OPENING_11, OPENING_12, OPENING_13, OPENING_14, OPENING_15,
    OPENING_16, OPENING_17, OPENING_18, OPENING_19, OPENING_20, OPENING_21,
};
const Step* const CLOSINGS[22] = {
    nullptr,           CLOSING_1,         CLOSING_2,         CLOSING_NARRATION, CLOSING_NARRATION, CLOSING_NARRATION,
    CLOSING_6,         CLOSING_7,         CLOSING_NARRATION, CLOSING_NARRATION, CLOSING_NARRATION, CLOSING_NARRATION,
    CLOSING_12,        CLOSING_NARRATION, CLOSING_NARRATION, CLOSING_15,        CLOSING_NARRATION, CLOSING_NARRATION,
    CLOSING_NARRATION, CLOSING_19,        CLOSING_20,        CLOSING_NARRATION,
};

// The portraits of the speakers who are not advisers.
const char* const SPEAKER_PORTRAITS[STORY_SPEAKERS] = {
    nullptr, nullptr, "pig.tgx", "snake.tgx", "wolf.tgx", "rat.tgx", "bmonk.tgx", "jester.tgx", "king.tgx",
};

// --- what the scene being written keeps ---

struct SceneState {
    // Completes the short speech names in speech_path.
    int32_t mission = 0;
    bool failed = false;                      // a picture the scene needs did not load
    char missing[64] = {};                    // the first one
    // Taken modulo the speaker's clip count, so a speaker with more lines than clips starts over.
    int32_t clips_used[STORY_SPEAKERS] = {};  // lines spoken so far, per speaker
    int32_t last_clip[STORY_SPEAKERS] = {};   // the clip spoken last, -1 none
    // The conversation running.
    int32_t top = NOBODY, bottom = NOBODY, layout = 0;
    // Index 0 is the top side, 1 the bottom. Kept so that the next line can remove the picture
    // before it shows another.
    int32_t shown[2] = {-1, -1};  // the picture each side shows
    // Pool slots of the pictures that dress a layout 1 conversation; -1 until story_load_frames
    // has run.
    int32_t castle = -1, frame = -1;
    // The big pictures of the picture narrations, in the scene's order.
    int32_t big[4] = {-1, -1, -1, -1};
    // big_count grows as the pictures load, big_next as the steps are written. Both passes go
    // through the table in the same order, and that alone pairs a step with its picture.
    int32_t big_count = 0, big_next = 0;
};

// There is one such state, so scenes are written one at a time; the conversation blocks read what
// the latest begin_scene and conversation call left here.
SceneState g_scene;

// Keeps a name once, however often a scene uses it. Null and empty names, and new names when the
// list is full, are ignored without a message.
void note_file(const char* name) {
    StoryNamedFiles& f = g_story_named_files;
    if (name == nullptr || name[0] == '\0' || f.count >= STORY_NAMED_FILE_SLOTS) return;
    for (int32_t i = 0; i < f.count; ++i)
        if (std::strcmp(f.names[i], name) == 0) return;
    std::snprintf(f.names[f.count++], STORY_NAMED_FILE_BYTES, "%s", name);
}

// Loads a picture into the pool; a picture that does not load fails the
// scene (remembered; the scene is then dropped whole).
int32_t load_picture(const char* name) {
    // The list of named files takes the name with its folder, while the sprite store is given the
    // bare name.
    std::string game_name = std::string("gfx\\") + name;
    note_file(game_name.c_str());
    const int32_t slot = g_sprite_store.load_image_to_pool(name);
    // Remembers the first failure alone, which scene_dropped reports. Loading goes on, so the
    // other pictures are still noted.
    if (slot < 0 && !g_scene.failed) {
        g_scene.failed = true;
        std::snprintf(g_scene.missing, sizeof g_scene.missing, "%s", game_name.c_str());
    }
    return slot;
}

// The next picture loaded goes to slot 0 and the slots handed out earlier are used again. The
// narration blocks rely on this, since they address the desk picture as slot 0.
void reset_pool() { g_sprite_store.bottom_slot_count = 0; }

bool speech_on() {
    const SoundSystem& snd = g_sound_system;
    return snd.driver_open != 0 && snd.enabled != 0 && snd.stream_percent[SPEECH_STREAM] > 0;
}

// The speech file's game name for the scene's mission.
std::string speech_path(const char* speech) {
    std::string name = speech;
    // A prefix test: searching backwards from position 0 can match at the start alone. In mission
    // 7 "Main2" becomes fx\speech\M7_Main2.wav, while "Act2_1" gets only the folder and the
    // ending.
    if (name.rfind("Main", 0) == 0 || name.rfind("Post", 0) == 0)
        name = "M" + std::to_string(g_scene.mission) + "_" + name;
    return "fx\\speech\\" + name + ".wav";
}

// The speech plays when speech is on and its file is there.
bool speech_ready(const char* file) {
    // Noted before the tests, so the list of files does not depend on the sound settings.
    note_file(file);
    FilePaths& f = g_file_paths;
    // file_exists takes no argument, so the path has to be made just before it; the order of these
    // conditions matters.
    return speech_on() && f.make_data_path(0, file) && f.file_exists();
}

int32_t text_length(int32_t text) {
    const Storyboard& s = g_storyboard;
    // An index outside the texts counts as length 0, which leaves reading_wait its base of 180.
    return text >= 0 && text < s.text_count ? static_cast<int32_t>(std::strlen(s.texts[text])) : 0;
}

// How long a line without its speech stays: the time a reader takes over it.
int32_t reading_wait(int32_t text) { return 4 * text_length(text) + 180; }

// The speech of a text, or the time a reader takes over it.
void speak_or_wait(int32_t text, const char* file, bool lead_in) {
    // The choice is made while the scene is written, not while it plays. The lead-in pause belongs
    // to the spoken case; a silent text gets its reading time and nothing more.
    if (file != nullptr && speech_ready(file)) {
        if (lead_in) storyboard_add_op1(STORY_OP_WAIT, 60);
        storyboard_add_sound(file, SPEECH_STREAM, 0, 100);
        storyboard_add_op1(STORY_OP_WAIT_SOUND, SPEECH_STREAM);
    } else {
        storyboard_add_op1(STORY_OP_WAIT, reading_wait(text));
    }
}

void portrait_position(int32_t side, int32_t layout, int32_t& x, int32_t& y) {
    // The two speakers stand in opposite corners, and the layouts mirror each other. In layout 0
    // the top one is at (640, 36) and the bottom one at (32, 436); in layout 1 the top one is at
    // (32, 36) and the bottom one at (640, 436).
    const bool right = side == 0 ? layout == 0 : layout == 1;
    x = right ? 640 : 32;
    y = side == 0 ? 36 : 436;
}

// Ends at the first empty name, at most STORY_CLIPS; a name after a gap would not be counted.
int32_t clip_count(int32_t speaker) {
    int32_t n = 0;
    while (n < STORY_CLIPS && STORY_SPEAKER_CLIPS[speaker][n][0] != '\0') ++n;
    return n;
}

int32_t valid_speaker(int32_t s) { return s >= 0 && s < STORY_SPEAKERS; }

// One side of an exchange.
void exchange_side(int32_t side, int32_t text, const char* speech, int32_t previous_clip, int32_t clip,
                   int32_t position, bool other_side_follows) {
    // Queues one speaker's turn: a cross-fade from the former clip, both portraits, the subtitle
    // with its shaded band, the video, the speech, and the waits that hold the turn until both are
    // over. The queue runs in order, so whatever should be on show during a wait has to be added
    // before it.
    SceneState& sc = g_scene;
    const int32_t speaker = side == 0 ? sc.top : sc.bottom;
    const int32_t other = side == 0 ? sc.bottom : sc.top;
    // Nothing at all is queued for a side without a speaker or a usable clip.
    if (!valid_speaker(speaker) || clip < 0 || clip >= STORY_CLIPS) return;
    const StorySpeaker& sp = g_story_speakers[speaker];
    // Position is 1 for the first exchange of several, 2 for the last, 3 for a single one and 0
    // for those between.
    const bool first = position == 1 || position == 3;
    const bool last = position == 2 || position == 3;
    int32_t x = 0, y = 0;
    portrait_position(side, sc.layout, x, y);
    // From the second exchange on, the last picture of the former clip fades into the first
    // picture of the new one. Both are removed after the wait, because the portraits are shown
    // afresh below. A speaker alone in the scene changes clip without the fade.
    if (!first && valid_speaker(other) && previous_clip >= 0 && previous_clip < STORY_CLIPS) {
        storyboard_add_subtitle_end();
        storyboard_add_image(STORY_OP_FADE_OUT_IMAGE, sp.last[previous_clip], x, y, 2);
        storyboard_add_image(STORY_OP_FADE_IN_IMAGE, sp.first[clip], x, y, 2);
        storyboard_add_op1(STORY_OP_WAIT_IMAGE, sp.first[clip]);
        storyboard_add_op1(STORY_OP_REMOVE_IMAGE, sp.last[previous_clip]);
        storyboard_add_op1(STORY_OP_REMOVE_IMAGE, sp.first[clip]);
    }
    // Both portraits: this speaker's clip begins, the other shows what it showed.
    for (int32_t k = 0; k < 2; ++k) {
        if (sc.shown[k] >= 0) storyboard_add_op1(STORY_OP_REMOVE_IMAGE, sc.shown[k]);
    }
    sc.shown[side] = sp.first[clip];
    // The listener has not been shown yet, so the first picture of his first clip stands in until
    // he speaks.
    if (valid_speaker(other) && sc.shown[1 - side] < 0) {
        const StorySpeaker& o = g_story_speakers[other];
        sc.shown[1 - side] = o.first[0];
    }
    for (int32_t k = 0; k < 2; ++k) {
        int32_t px = 0, py = 0;
        portrait_position(k, sc.layout, px, py);
        storyboard_add_image(STORY_OP_SHOW_IMAGE, sc.shown[k], px, py, 1);
    }
    if (first && side == 0) storyboard_add_op(STORY_OP_SCREEN_FADE_IN);
    if (first && side == 1 && !valid_speaker(sc.top)) storyboard_add_op(STORY_OP_SCREEN_FADE_IN);
    storyboard_add_subtitle(side, text);
    // The band keeps clear of the portrait on its side: it starts at x 170 when the portrait
    // stands at 32, and ends at 630 when it stands at 640.
    const int32_t band_x = side == 0 ? (sc.layout == 1 ? 170 : 0) : (sc.layout == 1 ? 0 : 170);
    const int32_t band_y = side == 0 ? 0 : 400;
    storyboard_add_op4(STORY_OP_FADE_IN_RECT, band_x, band_y, 630, 200);
    // The videos are the third block of names: clip 3 is at 27.
    const char* video = STORY_SPEAKER_CLIPS[speaker][24 + clip];
    note_file((std::string("binks\\") + video).c_str());
    storyboard_add_video(video, x, y, STORY_VIDEO_PORTRAIT, 0);
    // Changes the still picture while the video is running, so the clip's last picture is already
    // in place when the video ends.
    storyboard_add_op1(STORY_OP_REMOVE_IMAGE, sp.first[clip]);
    storyboard_add_image(STORY_OP_SHOW_IMAGE, sp.last[clip], x, y, 0);
    sc.shown[side] = sp.last[clip];
    // Asked once and kept, so that starting the speech and waiting for it cannot disagree.
    const bool spoken = speech != nullptr && speech_ready(speech);
    if (spoken) storyboard_add_sound(speech, SPEECH_STREAM, 0, 100);
    storyboard_add_op(STORY_OP_WAIT_VIDEO);
    // The jester has a single clip; with these four repeats it plays five times in all, each run
    // waiting for the one before.
    if (speaker == JESTER) {
        for (int32_t i = 0; i < 4; ++i) {
            storyboard_add_video(video, x, y, STORY_VIDEO_PORTRAIT, 0);
            storyboard_add_op(STORY_OP_WAIT_VIDEO);
        }
    }
    // Comes after the wait for the video, so a speech that outlasts the picture is heard to its
    // end. Without a speech, the reading time is added on top of the video.
    if (spoken) storyboard_add_op1(STORY_OP_WAIT_SOUND, SPEECH_STREAM);
    else storyboard_add_op1(STORY_OP_WAIT, reading_wait(text));
    storyboard_add_op4(STORY_OP_FADE_OUT_RECT, band_x, band_y, 630, 200);
    // The side that speaks last closes the conversation; the top side leaves this to the bottom
    // one when an answer follows. The names go once the fade is over, so they do not vanish from a
    // lit screen.
    if (last && !other_side_follows) {
        storyboard_add_subtitle_end();
        storyboard_add_op(STORY_OP_SCREEN_FADE_OUT);
        storyboard_add_op(STORY_OP_WAIT_SCREEN_FADE);
        for (int32_t k = 0; k < 2; ++k) {
            const int32_t s = k == 0 ? sc.top : sc.bottom;
            if (valid_speaker(s)) storyboard_add_op1(STORY_OP_REMOVE_TEXT, g_story_speakers[s].name_text);
        }
    }
}

// --- the steps of a scene ---

// Every text the steps name, in order, from the group's items.
void add_scene_texts(const Step* steps, int32_t group, int32_t first_item) {
    // The storyboard numbers texts in the order they are added, and write_steps counts them again
    // from 0. Both must therefore agree on how many texts a step takes.
    int32_t item = first_item;
    for (const Step* s = steps; s->kind != STEP_END; ++s) {
        // Fire, conversation and music steps take no text; a line takes one for each side that
        // speaks.
        const int32_t n = s->kind == STEP_TITLE || s->kind == STEP_NARRATION || s->kind == STEP_PICTURE ? 1
                          : s->kind == STEP_LINE ? (s->top != nullptr) + (s->bottom != nullptr)
                                                 : 0;
        for (int32_t k = 0; k < n; ++k) storyboard_add_text(get_text(group, item++));
    }
}

void load_scene_pictures(const Step* steps) {
    // A first pass finds out what the scene needs; the loads then follow in a fixed order, which
    // does not depend on where the steps stand in the table.
    bool desk = false, layout1 = false, used[STORY_SPEAKERS] = {};
    for (const Step* s = steps; s->kind != STEP_END; ++s) {
        if (s->kind == STEP_NARRATION) desk = true;
        if (s->kind == STEP_CONVERSATION) layout1 = true;
        if (s->kind == STEP_FIRE || s->kind == STEP_CONVERSATION) {
            if (valid_speaker(s->a)) used[s->a] = true;
            if (valid_speaker(s->b)) used[s->b] = true;
        }
    }
    // Must be the first load after the pool reset: the narration blocks expect the desk in slot 0.
    if (desk) {
        load_picture("narrbase.tgx");
        story_load_candle();
    }
    if (used[ADVISER] || used[WOOLSACK]) {
        load_picture("woolsack.tgx");
        load_picture("longarm.tgx");
    }
    // Starts at 2 because the two advisers have no entry in the portrait table; their pair of
    // pictures is loaded above.
    for (int32_t k = 2; k < STORY_SPEAKERS; ++k)
        if (used[k]) load_picture(SPEAKER_PORTRAITS[k]);
    // Room for four pictures. A picture step beyond them would get slot -1 in write_steps.
    for (const Step* s = steps; s->kind != STEP_END; ++s)
        if (s->kind == STEP_PICTURE && g_scene.big_count < 4)
            g_scene.big[g_scene.big_count++] = load_picture(s->picture);
    if (layout1) story_load_frames();
    for (int32_t k = 0; k < STORY_SPEAKERS; ++k)
        if (used[k]) story_load_speaker(k);
}

void write_steps(const Step* steps) {
    SceneState& sc = g_scene;
    // Starts at 0, so the scene's texts must be the first in the storyboard. The story screen
    // clears it before a scene is written, and the speaker names are added after these texts.
    int32_t text = 0;
    for (const Step* s = steps; s->kind != STEP_END; ++s) {
        switch (s->kind) {
            case STEP_TITLE: story_title_card(text++, s->a); break;
            case STEP_NARRATION: {
                const std::string file = speech_path(s->top);
                story_narration_begin();
                story_narration_line(text++, file.c_str());
                story_narration_end();
                break;
            }
            case STEP_PICTURE: {
                const std::string file = speech_path(s->top);
                // Takes the big pictures in the order they were loaded.
                const int32_t slot = sc.big_next < sc.big_count ? sc.big[sc.big_next] : -1;
                ++sc.big_next;
                story_picture_narration(text++, slot, file.c_str());
                break;
            }
            case STEP_MUSIC: storyboard_add_music(s->a); break;
            case STEP_FIRE:
            case STEP_CONVERSATION: {
                if (s->kind == STEP_FIRE) story_conversation_fire(s->a, s->b);
                else story_conversation(s->a, s->b);
                // Its exchanges follow as lines.
                int32_t n = 0;
                while (s[1 + n].kind == STEP_LINE) ++n;
                // n counts the lines that follow directly. The end marker is no line, so the look
                // ahead stops inside the table.
                for (int32_t i = 0; i < n; ++i) {
                    const Step& l = s[1 + i];
                    // A conversation of three lines gets positions 1, 0 and 2; a single line gets
                    // 3, being first and last at once.
                    const int32_t position = n == 1 ? 3 : i == 0 ? 1 : i == n - 1 ? 2 : 0;
                    int32_t texts[2] = {-1, -1}, clips[2] = {-1, -1}, previous[2] = {-1, -1};
                    std::string files[2];
                    const char* speeches[2] = {l.top, l.bottom};
                    for (int32_t k = 0; k < 2; ++k) {
                        const int32_t who = k == 0 ? sc.top : sc.bottom;
                        // A side without speech keeps -1 and is left out by story_exchange. A
                        // speech given to a side without a speaker would be skipped here yet
                        // counted by add_scene_texts, so the tables must not hold one.
                        if (speeches[k] == nullptr || !valid_speaker(who)) continue;
                        texts[k] = text++;
                        files[k] = speech_path(speeches[k]);
                        const int32_t count = clip_count(who);
                        // With four clips, a speaker's fifth line uses clip 0 again. A speaker
                        // without clips gets -1, which exchange_side refuses.
                        clips[k] = count > 0 ? sc.clips_used[who] % count : -1;
                        // Read before last_clip is overwritten below, or the cross-fade would
                        // start from the new clip.
                        previous[k] = sc.last_clip[who];
                        ++sc.clips_used[who];
                        sc.last_clip[who] = clips[k];
                    }
                    story_exchange(texts[0], texts[0] >= 0 ? files[0].c_str() : nullptr, previous[0], clips[0],
                                   texts[1], texts[1] >= 0 ? files[1].c_str() : nullptr, previous[1], clips[1],
                                   position);
                }
                story_conversation_end();
                // Steps over the lines just written; the loop's own step then moves on to what
                // follows them.
                s += n;
                break;
            }
            default: break;
        }
    }
}

void begin_scene(int32_t mission) {
    g_scene = SceneState{};
    g_scene.mission = mission;
    // Clip 0 is a real clip, so the zeros from the reset would pass for one already spoken.
    for (int32_t& c : g_scene.last_clip) c = -1;
    g_story_named_files.count = 0;
    reset_pool();
}

// A scene whose pictures did not all load is dropped whole, with one line.
bool scene_dropped(const char* what) {
    // To be asked after the last load and before the first operation that uses a slot, as a failed
    // load leaves a negative slot behind.
    if (!g_scene.failed) return false;
    std::fprintf(stderr, "story: %s skipped: %s did not load\n", what, g_scene.missing);
    // Held across the clear, because story_script_campaign and the story screen choose what comes
    // next by it.
    const int32_t completed = g_storyboard.campaign_completed;
    storyboard_clear();
    g_storyboard.campaign_completed = completed;
    return true;
}

void write_table_scene(int32_t mission, const Step* steps, int32_t first_item, const char* what) {
    begin_scene(mission);
    // The text group follows from the mission: 99 for mission 1, 179 for mission 21. The scene's
    // texts go in before the speaker names to keep the indices from 0 that write_steps counts on.
    add_scene_texts(steps, 4 * mission + 95, first_item);
    story_add_speaker_names();
    load_scene_pictures(steps);
    if (scene_dropped(what)) return;
    write_steps(steps);
}

void write_intro() {
    // Shows four full pictures in turn. The first three stay for 150 and fade out before the next
    // begins; the last stays for 450, and the music starts as it begins to fade.
    begin_scene(STORY_MISSION_INTRO);
    const char* const pictures[4] = {"logo1.tgx", "logo2.tgx", "logo3.tgx", "startup screen.tgx"};
    int32_t slots[4] = {};
    for (int32_t i = 0; i < 4; ++i) slots[i] = load_picture(pictures[i]);
    if (scene_dropped("the intro")) return;
    story_backdrop_begin(slots[0]);
    for (int32_t i = 1; i < 4; ++i) {
        storyboard_add_op1(STORY_OP_WAIT, 150);
        storyboard_add_op(STORY_OP_SCREEN_FADE_OUT);
        storyboard_add_op(STORY_OP_WAIT_SCREEN_FADE);
        story_backdrop_begin(slots[i]);
    }
    storyboard_add_op1(STORY_OP_WAIT, 450);
    storyboard_add_music(0);
    storyboard_add_op(STORY_OP_SCREEN_FADE_OUT);
    storyboard_add_op(STORY_OP_WAIT_SCREEN_FADE);
}

void write_closing_21() {
    write_table_scene(21, CLOSING_NARRATION, STORY_CLOSING_FIRST_ITEM, "the closing scene of mission 21");
    // An empty queue means that the narration was dropped for a picture; the video is then left
    // out too, and campaign_completed stays as it was.
    if (g_storyboard.count == 0) return;
    storyboard_add_marker();
    storyboard_add_background(0, 0);
    note_file("binks\\victory_win_game.bik");
    storyboard_add_video("victory_win_game.bik", 80, 150, STORY_VIDEO_PORTRAIT, 0);
    storyboard_add_op(STORY_OP_WAIT_VIDEO);
    storyboard_add_music(4);
    // Set when the scene is written, not when it has played. While it is set,
    // story_script_campaign turns mission 21 into the epilogue.
    g_storyboard.campaign_completed = 1;
}

void write_epilogue() {
    // Uses mission 21, whose text group also holds the epilogue's texts. They are numbered as
    // added: item 6 is text 0, item 12 is text 3.
    begin_scene(21);
    for (const int32_t item : {6, 8, 10, 12}) storyboard_add_text(get_text(4 * 21 + 95, item));
    story_add_speaker_names();
    load_picture("narrbase.tgx");
    story_load_candle();
    if (scene_dropped("the epilogue")) return;
    note_file("fx\\cheer2.wav");
    storyboard_add_sound("fx\\cheer2.wav", SPEECH_STREAM, 0, 80);
    story_narration_begin();
    story_narration_line(0, "fx\\speech\\M21_Post3.wav");
    story_narration_end();
    storyboard_add_marker();
    storyboard_add_background(0, 0);
    note_file("binks\\well_not_everybody.bik");
    storyboard_add_video("well_not_everybody.bik", 80, 150, STORY_VIDEO_PORTRAIT, 0);
    storyboard_add_op1(STORY_OP_WAIT, 180);
    // The text comes up over the running video. Its speech is optional: without it the waits for
    // the text and the video still hold the scene.
    storyboard_add_text_box(STORY_OP_FADE_IN_TEXT, 3, 17, 0, 400, 500, 0, 1);
    const char* last = "fx\\speech\\M21_Post4.wav";
    if (speech_ready(last)) storyboard_add_sound(last, SPEECH_STREAM, 0, 100);
    storyboard_add_op1(STORY_OP_WAIT_TEXT, 3);
    storyboard_add_op(STORY_OP_WAIT_VIDEO);
    storyboard_add_text_fade_out(STORY_OP_FADE_OUT_TEXT, 3);
    storyboard_add_op1(STORY_OP_WAIT_TEXT, 3);
    // Cleared again so that the story screen goes on to the credits instead of back to the
    // campaign map.
    g_storyboard.campaign_completed = 0;
}

}  // namespace

// --- loading ---

void story_load_speaker(int32_t speaker) {
    if (!valid_speaker(speaker)) return;
    StorySpeaker& sp = g_story_speakers[speaker];
    for (int32_t c = 0; c < STORY_CLIPS; ++c) {
        // Marks clips without a name, and slots left from an earlier scene, as having no picture.
        sp.first[c] = sp.last[c] = -1;
        if (STORY_SPEAKER_CLIPS[speaker][c][0] == '\0') continue;
        sp.first[c] = load_picture(STORY_SPEAKER_CLIPS[speaker][c]);
        // The last pictures stand 12 places after the first ones in the name table.
        sp.last[c] = load_picture(STORY_SPEAKER_CLIPS[speaker][12 + c]);
    }
}

// Adds the names of all speakers, also of those the scene does not use, so every name_text is
// valid. Belongs after the scene's own texts, whose numbers it would otherwise shift.
void story_add_speaker_names() {
    struct Name {
        int32_t group, item;
    };
    static constexpr Name NAMES[STORY_SPEAKERS] = {{99, 6}, {99, 8},  {94, 3},  {94, 4}, {94, 2},
                                                   {94, 5}, {88, 37}, {88, 57}, {179, 3}};
    for (int32_t k = 0; k < STORY_SPEAKERS; ++k)
        g_story_speakers[k].name_text = storyboard_add_text(get_text(NAMES[k].group, NAMES[k].item));
}

void story_load_candle() {
    Storyboard& s = g_storyboard;
    // Noted before the loads, so it is the slot of the first candle picture. The 39 pictures must
    // follow one another: drawing finds step 5 of the candle at +5, of the flame at +18 and of its
    // alpha at +31.
    s.candle_first = g_sprite_store.bottom_slot_count;
    s.candle_start = host() ? host()->millis() : 0;
    char name[32];
    for (const char* kind : {"candle", "flame", "flame_alpha"}) {
        for (int32_t i = 1; i <= 13; ++i) {
            std::snprintf(name, sizeof name, "%s_%02d.tgx", kind, i);
            load_picture(name);
        }
    }
}

void story_load_frames() {
    // Loaded for scenes with a layout 1 conversation; story_exchange places both from these slots,
    // so this has to run before it.
    g_scene.frame = load_picture("movie_frame.tgx");
    g_scene.castle = load_picture("storyscreen_castle.tgx");
}

// --- the building blocks ---

void story_title_card(int32_t text, int32_t font) {
    // A left click on the story screen skips to the next marker. Each block opens with one, which
    // makes a title, a narration or a whole conversation the unit that a click passes over.
    storyboard_add_marker();
    storyboard_add_background(0, 0);
    storyboard_add_text_box(STORY_OP_FADE_IN_TEXT, text, font, 0, 400, 200, 0, 1);
    // Waits for the fade to finish; the 150 that follow are the time the title stands fully
    // visible. The last wait likewise keeps the next block from starting while the title is still
    // fading.
    storyboard_add_op1(STORY_OP_WAIT_TEXT, text);
    storyboard_add_op1(STORY_OP_WAIT, 150);
    storyboard_add_text_fade_out(STORY_OP_FADE_OUT_TEXT, text);
    storyboard_add_op1(STORY_OP_WAIT_TEXT, text);
}

void story_narration_begin() {
    storyboard_add_marker();
    // Slot 0 is the desk picture, so narrbase.tgx must have been the first load after the pool
    // reset.
    storyboard_add_background(1, 0);
    // The candle is drawn in this mode alone, which is why story_load_candle goes with the desk.
    storyboard_add_panel_mode_1();
    storyboard_add_op(STORY_OP_SCREEN_FADE_IN);
    storyboard_add_op(STORY_OP_WAIT_SCREEN_FADE);
}

// Opens like the narration, but over a picture of the caller's choice and without the candle.
void story_backdrop_begin(int32_t picture) {
    storyboard_add_marker();
    storyboard_add_background(1, picture);
    storyboard_add_panel_mode_2();
    storyboard_add_op(STORY_OP_SCREEN_FADE_IN);
    storyboard_add_op(STORY_OP_WAIT_SCREEN_FADE);
}

void story_narration_line(int32_t text, const char* speech_file) {
    // The text has to start rising first, as the waits queued next hold back whatever comes after
    // them.
    storyboard_add_text_reveal(text);
    speak_or_wait(text, speech_file, true);
}

void story_narration_end() {
    // The screen goes dark before the text is taken away, so it does not disappear in sight of the
    // player.
    storyboard_add_op(STORY_OP_SCREEN_FADE_OUT);
    storyboard_add_op(STORY_OP_WAIT_SCREEN_FADE);
    storyboard_add_text_reveal_stop();
    storyboard_add_op1(STORY_OP_REMOVE_IMAGE, 0);
}

// Opens a layout 0 conversation. The exchanges that follow take the speakers and the layout from
// g_scene, so this must be called before story_exchange.
void story_conversation_fire(int32_t top_speaker, int32_t bottom_speaker) {
    storyboard_add_marker();
    storyboard_add_background(0, 0);
    note_file("binks\\fireplace_01.bik");
    storyboard_add_video("fireplace_01.bik", 260, 200, STORY_VIDEO_BACKDROP, 1);
    storyboard_add_speakers(top_speaker, bottom_speaker, 0);
    SceneState& sc = g_scene;
    sc.top = top_speaker;
    sc.bottom = bottom_speaker;
    sc.layout = 0;
    // Forgets the pictures of an earlier conversation, so the first turn does not try to remove
    // them.
    sc.shown[0] = sc.shown[1] = -1;
}

// Opens a layout 1 conversation. No backdrop video is started; the first exchange puts up the
// castle and the frames instead.
void story_conversation(int32_t top_speaker, int32_t bottom_speaker) {
    storyboard_add_marker();
    storyboard_add_background(0, 0);
    storyboard_add_speakers(top_speaker, bottom_speaker, 1);
    SceneState& sc = g_scene;
    sc.top = top_speaker;
    sc.bottom = bottom_speaker;
    sc.layout = 1;
    sc.shown[0] = sc.shown[1] = -1;
}

void story_exchange(int32_t top_text, const char* top_speech, int32_t top_previous_clip, int32_t top_clip,
                    int32_t bottom_text, const char* bottom_speech, int32_t bottom_previous_clip, int32_t bottom_clip,
                    int32_t position) {
    SceneState& sc = g_scene;
    const bool first = position == 1 || position == 3;
    // Names, frames and castle are put up with the first exchange and stay for the whole
    // conversation, so later ones do not add them again.
    if (first) {
        for (int32_t k = 0; k < 2; ++k) {
            const int32_t who = k == 0 ? sc.top : sc.bottom;
            if (!valid_speaker(who)) continue;
            int32_t x = 0, y = 0;
            portrait_position(k, sc.layout, x, y);
            // The name is centred 64 to the right of the portrait's left edge: at x 704 for a
            // portrait at 640.
            storyboard_add_text_box(STORY_OP_SHOW_TEXT, g_story_speakers[who].name_text, 18, 2, x + 64,
                                    k == 0 ? 170 : 570, 0, 1);
            // One pixel up and to the left, so that the frame surrounds the portrait.
            if (sc.layout == 1) storyboard_add_image(STORY_OP_SHOW_IMAGE, sc.frame, x - 1, y - 1, 0);
        }
        if (sc.layout == 1) storyboard_add_image(STORY_OP_SHOW_IMAGE, sc.castle, 260, 200, 0);
    }
    // Worked out before the top side is written, which needs to know whether an answer follows or
    // whether it closes the scene itself.
    const bool bottom_talks = bottom_text >= 0 && valid_speaker(sc.bottom);
    if (top_text >= 0 && valid_speaker(sc.top))
        exchange_side(0, top_text, top_speech, top_previous_clip, top_clip, position, bottom_talks);
    if (bottom_talks) exchange_side(1, bottom_text, bottom_speech, bottom_previous_clip, bottom_clip, position, false);
    const bool last = position == 2 || position == 3;
    // The side that spoke last has already queued the fade-out and its wait, so the pictures are
    // removed from a dark screen.
    if (last) {
        for (int32_t k = 0; k < 2; ++k)
            if (sc.shown[k] >= 0) storyboard_add_op1(STORY_OP_REMOVE_IMAGE, sc.shown[k]);
        sc.shown[0] = sc.shown[1] = -1;
        if (sc.layout == 1) {
            storyboard_add_op1(STORY_OP_REMOVE_IMAGE, sc.frame);
            storyboard_add_op1(STORY_OP_REMOVE_IMAGE, sc.castle);
        }
    }
}

void story_conversation_end() {
    // Queued for both layouts, although the fireplace one alone starts a backdrop video.
    storyboard_add_op1(STORY_OP_STOP_VIDEO, STORY_VIDEO_BACKDROP);
    storyboard_add_subtitle_end();
}

void story_picture_narration(int32_t text, int32_t picture, const char* speech_file) {
    storyboard_add_marker();
    // Started before the fade-in, so the text is already on its way when the picture appears.
    storyboard_add_text_scroll(text);
    storyboard_add_background(0, 0);
    storyboard_add_image(STORY_OP_SHOW_IMAGE, picture, 0, 0, 1);
    storyboard_add_op(STORY_OP_SCREEN_FADE_IN);
    storyboard_add_op(STORY_OP_WAIT_SCREEN_FADE);
    speak_or_wait(text, speech_file, true);
    storyboard_add_op1(STORY_OP_STOP_SOUND, SPEECH_STREAM);
    storyboard_add_op(STORY_OP_SCREEN_FADE_OUT);
    storyboard_add_op(STORY_OP_WAIT_SCREEN_FADE);
    storyboard_add_text_reveal_stop();
    // Follows the wait for the fade, so the picture does not drop out while it can still be seen.
    storyboard_add_op1(STORY_OP_REMOVE_IMAGE, picture);
    storyboard_add_text_scroll_stop();
}

void story_closing_narration(int32_t group, int32_t item, const char* speech_file) {
    // Puts the desk into slot 0, where story_narration_begin looks for it. The text is used by the
    // index it was given, so others may already be in the storyboard.
    reset_pool();
    load_picture("narrbase.tgx");
    story_load_candle();
    const int32_t text = storyboard_add_text(get_text(group, item));
    story_narration_begin();
    story_narration_line(text, speech_file);
    story_narration_end();
}

void story_script_campaign(int32_t mission, int32_t phase) {
    // In phase 2 the number has already moved on to the next mission: 7 asks for the closing scene
    // of 6, and 22 for that of 21.
    if (phase == 2) --mission;
    // Tested after the subtraction, so that a call with mission 22 in phase 2 reaches the epilogue
    // as well.
    if (mission == 21 && g_storyboard.campaign_completed) mission = STORY_EPILOGUE;
    if (mission == STORY_MISSION_INTRO) {
        write_intro();
        return;
    }
    // Keeps the table lookups below within their entries; any other number leaves the storyboard
    // untouched.
    if (mission < 1 || mission > STORY_EPILOGUE) return;
    if (mission == STORY_EPILOGUE) {
        // The epilogue is the last entry's only scene.
        write_epilogue();
        return;
    }
    char what[48];
    if (phase != 0) {
        if (mission == 21) {
            write_closing_21();
            return;
        }
        std::snprintf(what, sizeof what, "the closing scene of mission %d", mission);
        // Opening and closing texts lie in the same group and differ in their first item.
        write_table_scene(mission, CLOSINGS[mission], STORY_CLOSING_FIRST_ITEM, what);
    } else {
        std::snprintf(what, sizeof what, "the opening scene of mission %d", mission);
        write_table_scene(mission, OPENINGS[mission], STORY_OPENING_FIRST_ITEM, what);
    }
}

bool story_scene_has_music(int32_t mission, int32_t phase) {
    // The mission is worked out as in story_script_campaign; the two must change together, or the
    // answer would belong to another scene.
    if (phase == 2) --mission;
    if (mission == 21 && g_storyboard.campaign_completed) mission = STORY_EPILOGUE;
    if (mission == STORY_MISSION_INTRO) return true;
    // The epilogue runs to its videos' and speech's sound alone.
    if (mission < 1 || mission >= STORY_EPILOGUE) return false;
    // Mission 21's closing scene ends on the narrative track.
    if (phase != 0 && mission == 21) return true;
    // One music step anywhere in the table is enough: true for the opening of mission 7, false for
    // that of mission 8.
    for (const Step* s = phase != 0 ? CLOSINGS[mission] : OPENINGS[mission]; s->kind != STEP_END; ++s)
        if (s->kind == STEP_MUSIC) return true;
    return false;
}

}  // namespace vk
