/*
 * Runs a story scene as a small command list over one shared object, g_storyboard. Scene code
 * clears the board, stores its texts, then appends commands that refer to those texts by index.
 * Each storyboard_run call first applies a mouse click, which may move the index, then executes
 * commands until one has to wait or the list ends. Commands mostly leave state behind, such as
 * effect slots, fade modes, start times and panel modes, for the drawing to show and advance,
 * while sound and video start directly. Waiting commands poll that state, so a wait for a fade
 * depends on the drawing having finished it.
 */
#include "missions/storyboard.h"

#include "missions/mission_start.h"
#include "missions/story_scripts.h"
#include "platform/core/stopwatch.h"
#include "platform/display/display.h"
#include "platform/gfx/pictures.h"
#include "platform/gfx/shapes.h"
#include "platform/host_interface.h"
#include "platform/input/mouse.h"
#include "platform/sound/music_director.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "platform/video/video_player.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/screens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vk {

Storyboard g_storyboard;
float story_frame_factor_override = 0.0f;

namespace {

constexpr int32_t STORY_FONT = 17;

// Without a host the clock reads 0, so start times taken here are 0 as well.
uint32_t now_ms() { return host() ? host()->millis() : 0; }

// A text index counts once storyboard_add_text has returned it, so texts must be stored before the
// commands that use them are added. The -1 of a refused text fails here too.
bool valid_text(int32_t text) { return text >= 0 && text < g_storyboard.text_count; }

// The next command slot, or nullptr once 288 are written.
StoryboardCommand* append(int32_t opcode) {
    Storyboard& s = g_storyboard;
    // This range is what keeps unknown opcodes out of the list; the callers below rely on the
    // nullptr and then write no arguments.
    if (opcode < 1 || opcode > STORY_OP_LAST) {
        std::fprintf(stderr, "storyboard: opcode %d refused\n", opcode);
        return nullptr;
    }
    if (s.count < 0 || s.count >= STORYBOARD_COMMANDS) return nullptr;
    StoryboardCommand& c = s.commands[s.count++];
    // The slot may still hold a command of an earlier scene, because storyboard_clear resets the
    // count and not the commands. Blanking it here lets the append functions set just the
    // arguments they need.
    c = StoryboardCommand{};
    c.opcode = opcode;
    return &c;
}

// Names longer than 31 characters are cut, and the zeroed last byte keeps the result terminated. A
// null name gives an empty string, which the play commands skip.
void copy_name(char (&out)[STORY_FILE_BYTES], const char* name) {
    std::memset(out, 0, sizeof out);
    if (name != nullptr) std::strncpy(out, name, sizeof out - 1);
}

// Stream 0 is refused here, while video channel 0 is valid: it is the portrait channel.
bool valid_stream(int32_t stream) { return stream >= 1 && stream < SOUND_STREAMS; }
bool valid_channel(int32_t channel) { return channel >= 0 && channel < VIDEO_CHANNELS; }

// The lowest free effect slot, or nullptr when all 24 are taken.
StoryEffect* free_effect() {
    for (StoryEffect& e : g_storyboard.effects)
        if (e.kind == STORY_EFFECT_FREE) return &e;
    return nullptr;
}

// Takes a plain function pointer, so the lambdas passed in must not capture anything.
void free_effects_if(bool (*which)(const StoryEffect&)) {
    for (StoryEffect& e : g_storyboard.effects)
        if (e.kind != STORY_EFFECT_FREE && which(e)) e = StoryEffect{};
}

// Several slots may share one id, and a single one still fading is enough for true. If the effect
// was never placed, or has been freed, the answer is false and the waiting command passes instead
// of holding up the story.
bool effect_fading(int32_t kind, int32_t id) {
    for (const StoryEffect& e : g_storyboard.effects)
        if (e.kind == kind && e.id == id && e.fade != STORY_STEADY) return true;
    return false;
}

int32_t clamp_layer(int32_t layer) { return std::clamp(layer, 0, STORY_LAYERS - 1); }

// Fills a free slot from the argument layout that the storyboard_add functions write. Pictures
// take their layer from the command, while texts are put on the top layer. With all slots taken
// the effect is dropped and the story goes on without it.
void take_effect(int32_t kind, const StoryboardCommand& c, bool fade_in) {
    StoryEffect* e = free_effect();
    if (e == nullptr) return;
    *e = StoryEffect{};
    e->kind = kind;
    e->id = c.a[1];
    e->x = c.a[2];
    e->y = c.a[3];
    if (kind == STORY_EFFECT_TEXT) {
        e->width = c.a[4];
        e->font = c.a[6];
        e->centred = c.a[12];
        e->colour_choice = c.a[13];
        e->layer = STORY_TOP_LAYER;
    } else {
        e->layer = clamp_layer(c.a[10]);
    }
    e->fade = fade_in ? STORY_FADING_IN : STORY_STEADY;
    // Levels run from 31, invisible, down to 0, fully visible, so a fade-in starts at 31 and a
    // steady effect is at 0 from the start.
    e->level = fade_in ? 31.0f : 0.0f;
}

// Acts on every slot with this kind and id, so a picture shown twice fades out in both places. An
// effect still fading in changes direction and restarts from level 1, near full visibility,
// whatever level it had reached.
void start_fade_out(int32_t kind, int32_t id) {
    for (StoryEffect& e : g_storyboard.effects) {
        if (e.kind != kind || e.id != id) continue;
        e.fade = STORY_FADING_OUT;
        e.level = 1.0f;
    }
}

void free_effects_of(int32_t kind, int32_t id) {
    for (StoryEffect& e : g_storyboard.effects)
        if (e.kind == kind && e.id == id) e = StoryEffect{};
}

// Fades the music out and selects the track at the narrative volume, unless
// that track already plays or is on its way.
void select_narrative_track(int32_t track) {
    SoundSystem& snd = g_sound_system;
    int32_t current = 0, requested = 0;
    {
        // The lock covers just the two reads, so that both values belong to the same moment; it is
        // released before the fade and the selection below.
        auto lock = snd.lock_music();
        current = snd.current_track;
        requested = snd.requested_track;
    }
    // Leaving early keeps a track running without a break when consecutive scenes ask for the same
    // one. A requested value of 0 does not count as being on its way, so asking for track 0 goes
    // through unless it is the current track.
    if (track == current || (track == requested && track > 0)) return;
    fade_out_music();
    select_music_track(track, volume_for_sample("NARRATIVE_VOLUME"));
}

// The height in pixels of a text wrapped to the width in the story font.
int32_t wrapped_height(int32_t text, int32_t width) {
    if (!valid_text(text)) return 0;
    // WRAP_HEIGHT selects measuring, so the position and colour arguments are left at 0 and the
    // result is the height.
    return g_text_system.draw_wrapped_text_lines(STORY_FONT, g_storyboard.texts[text], 0, 0, width, 0, 0, WRAP_HEIGHT);
}

// Executes one command: true when it is done (the index moved on), false
// when it waits.
bool execute(const StoryboardCommand& c) {
    Storyboard& s = g_storyboard;
    switch (c.opcode) {
        case STORY_OP_WAIT:
            // Waits in frame units, not milliseconds, and passes once the sum exceeds the
            // argument. With an argument of 10 and a factor of 1.0 the sum is 10 on the tenth
            // call, which still waits, and the eleventh passes; with a factor of 5.0 the third
            // call passes at 15.
            s.wait_time += story_frame_factor();
            if (!(s.wait_time > static_cast<float>(c.a[1]))) return false;
            // The sum is shared by all wait commands, so it must be back at 0 before the next one
            // starts.
            s.wait_time = 0.0f;
            return true;
        case STORY_OP_WAIT_IMAGE: return !effect_fading(STORY_EFFECT_PICTURE, c.a[1]);
        case STORY_OP_WAIT_TEXT: return !effect_fading(STORY_EFFECT_TEXT, c.a[1]);
        // An invalid stream counts as finished, since waiting on it could hold the story for good.
        case STORY_OP_WAIT_SOUND: return !valid_stream(c.a[1]) || !stream_playing(c.a[1]);
        case STORY_OP_SHOW_IMAGE: take_effect(STORY_EFFECT_PICTURE, c, false); return true;
        case STORY_OP_FADE_IN_IMAGE: take_effect(STORY_EFFECT_PICTURE, c, true); return true;
        case STORY_OP_FADE_OUT_IMAGE: start_fade_out(STORY_EFFECT_PICTURE, c.a[1]); return true;
        case STORY_OP_REMOVE_IMAGE: free_effects_of(STORY_EFFECT_PICTURE, c.a[1]); return true;
        case STORY_OP_STOP_SOUND:
            if (valid_stream(c.a[1])) stop_stream(c.a[1]);
            return true;
        case STORY_OP_STOP_VIDEO:
            if (valid_channel(c.a[1])) video_close(c.a[1]);
            return true;
        case STORY_OP_REMOVE_TEXT: free_effects_of(STORY_EFFECT_TEXT, c.a[1]); return true;
        case STORY_OP_PLAY_VIDEO:
            if (valid_channel(c.a[9]) && c.file[0] != '\0') {
                const Display& d = g_display;
                // Scene coordinates are relative to the game area, so the origin is added here;
                // handle_click subtracts the same origin from the mouse.
                video_open(c.a[9], c.file, c.a[8] ? VIDEO_REPEAT : VIDEO_PLAY_ONCE, 0, d.game_origin_x + c.a[2],
                           d.game_origin_y + c.a[3], c.a[9]);
            }
            return true;
        case STORY_OP_PLAY_SOUND:
            if (valid_stream(c.a[9]) && c.file[0] != '\0')
                g_sound_system.play_stream(c.a[9], c.file, static_cast<PlayFlags>(c.a[8]));
            return true;
        case STORY_OP_SHOW_TEXT:
        case STORY_OP_FADE_IN_TEXT:
            // The index is checked again at execution because storyboard_add_op1 accepts any value
            // for any opcode.
            if (valid_text(c.a[1])) take_effect(STORY_EFFECT_TEXT, c, c.opcode == STORY_OP_FADE_IN_TEXT);
            return true;
        case STORY_OP_FADE_OUT_TEXT: start_fade_out(STORY_EFFECT_TEXT, c.a[1]); return true;
        case STORY_OP_SET_BACKGROUND:
            // Any mode other than 1 becomes the plain fill, and the picture number chosen earlier
            // is then left as it was.
            s.background_mode = c.a[1] == 1 ? 1 : 0;
            if (c.a[1] == 1) s.background_picture = c.a[2];
            return true;
        case STORY_OP_SCREEN_FADE_IN:
            // The four fade commands share one mode and one level, so starting a fade replaces one
            // that is still running. STORY_OP_WAIT_SCREEN_FADE passes when the mode is back at 0,
            // which no command here sets.
            s.screen_fade_mode = 1;
            s.screen_fade_level = 0.0f;
            return true;
        case STORY_OP_SCREEN_FADE_OUT:
            s.screen_fade_mode = 2;
            s.screen_fade_level = 31.0f;
            return true;
        case STORY_OP_WAIT_SCREEN_FADE: return s.screen_fade_mode == 0;
        case STORY_OP_ADD_CLICK_AREA: {
            StoryEffect* e = free_effect();
            if (e == nullptr) return true;
            *e = StoryEffect{};
            e->kind = STORY_EFFECT_CLICK;
            e->id = c.a[1];
            e->x = c.a[2];
            e->y = c.a[3];
            // Negative sizes become 0, so the hit test never sees a right or bottom edge before
            // the left or top one.
            e->width = std::max(c.a[4], 0);
            e->height = std::max(c.a[5], 0);
            e->layer = clamp_layer(c.a[10]);
            return true;
        }
        case STORY_OP_WAIT_CLICK: return false;  // the click handling moves on
        case STORY_OP_CLEAR_CLICK_AREAS:
            free_effects_if([](const StoryEffect& e) { return e.kind == STORY_EFFECT_CLICK; });
            return true;
        // Watches the portrait channel whatever the command's argument says; a backdrop video does
        // not hold the story here.
        case STORY_OP_WAIT_VIDEO: return !video_channel_open(STORY_VIDEO_PORTRAIT);
        // Clears every effect slot, click areas included, and closes the portrait video. Sound
        // streams, the backdrop video, subtitles and running text are not touched, so a scene has
        // to end those with their own commands.
        case STORY_OP_STOP_ALL:
            if (video_channel_open(STORY_VIDEO_PORTRAIT)) video_close(STORY_VIDEO_PORTRAIT);
            for (StoryEffect& e : s.effects) e = StoryEffect{};
            return true;
        case STORY_OP_PANEL_MODE_1: s.panel_mode = 1; return true;
        case STORY_OP_TEXT_REVEAL_START:
            if (valid_text(c.a[1])) {
                s.reveal_text = c.a[1];
                s.reveal_start = now_ms();
                s.reveal_on = 1;
            }
            return true;
        case STORY_OP_TEXT_REVEAL_STOP:
            s.reveal_on = 0;
            // Ending the reveal also takes the panel away; a scene that wants it to stay must set
            // the panel mode again afterwards.
            s.panel_mode = 0;
            return true;
        case STORY_OP_TEXT_SCROLL_START:
            if (valid_text(c.a[1])) {
                s.scroll_text = c.a[1];
                s.scroll_start = now_ms();
                // Measured once at the start, at a width of 340 with 10 pixels added, so the
                // drawing need not wrap the text again just to learn its height.
                s.scroll_height = wrapped_height(c.a[1], 340) + 10;
                s.scroll_on = 1;
            }
            return true;
        case STORY_OP_TEXT_SCROLL_STOP: s.scroll_on = 0; return true;
        case STORY_OP_MARKER: return true;
        case STORY_OP_PANEL_MODE_2: s.panel_mode = 2; return true;
        case STORY_OP_SUBTITLE_TOP:
        case STORY_OP_SUBTITLE_BOTTOM:
            if (valid_text(c.a[1])) {
                s.subtitle_mode = c.opcode == STORY_OP_SUBTITLE_TOP ? 1 : 2;
                s.subtitle_text = c.a[1];
                s.subtitle_start = now_ms();
                s.subtitle_height = wrapped_height(c.a[1], 536);
            }
            return true;
        case STORY_OP_SUBTITLE_END: s.subtitle_mode = 0; return true;
        case STORY_OP_FADE_IN_RECT:
        case STORY_OP_FADE_OUT_RECT:
            s.screen_fade_mode = c.opcode == STORY_OP_FADE_IN_RECT ? 3 : 4;
            s.screen_fade_level = c.opcode == STORY_OP_FADE_IN_RECT ? 0.0f : 31.0f;
            s.fade_rect[0] = c.a[2];
            s.fade_rect[1] = c.a[3];
            s.fade_rect[2] = std::max(c.a[4], 0);
            s.fade_rect[3] = std::max(c.a[5], 0);
            return true;
        case STORY_OP_SET_SPEAKERS:
            s.speaker_layout = c.a[1];
            s.left_speaker = c.a[2];
            s.right_speaker = c.a[3];
            return true;
        case STORY_OP_PLAY_MUSIC:
            if (c.a[1] >= 0 && c.a[1] < MUSIC_TRACK_COUNT) select_narrative_track(c.a[1]);
            return true;
        default:
            // A damaged command: skipped with one line, the story goes on.
            std::fprintf(stderr, "storyboard: command %d with opcode %d skipped\n", s.index, c.opcode);
            return true;
    }
}

// Shared by both ways of skipping. It covers both video channels but names the streams one by one,
// so a scene using another stream needs it added here.
void stop_story_sound_and_video() {
    stop_stream(1);
    stop_stream(3);
    stop_stream(4);
    video_close(0);
    video_close(1);
}

// Runs before the commands of the frame, so the index it sets takes effect at once. A click
// outside every area does nothing. For a control going forward it passes the current click wait,
// or jumps ahead to the next one; a back control returns to an earlier part.
void handle_click() {
    Storyboard& s = g_storyboard;
    const CursorSet& cur = g_cursor_set;
    if (!cur.left_released) return;
    const int32_t px = cur.mouse_x - g_display.game_origin_x, py = cur.mouse_y - g_display.game_origin_y;
    const StoryEffect* area = nullptr;
    for (const StoryEffect& e : s.effects) {
        if (e.kind != STORY_EFFECT_CLICK) continue;
        // Both edges are inside: an area at x 100 with width 30 takes 100 to 130. Where areas
        // overlap, the lowest slot wins, whatever the layers are.
        if (px >= e.x && px <= e.x + e.width && py >= e.y && py <= e.y + e.height) {
            area = &e;
            break;
        }
    }
    if (area == nullptr) return;
    const int32_t end = std::clamp(s.count, 0, STORYBOARD_COMMANDS);
    // The id of an area is the picture number given to storyboard_add_click_area, so these two
    // pictures act as back controls wherever a scene places them.
    if (area->id == 15 || area->id == 19) {
        // A back control: to the wait for a click before the last one passed.
        int32_t found = 0, second = -1;
        // Searches backwards for two click waits. With the index at 12 and waits at 9 and 5, the
        // wait at 9 ended the previous part and the one at 5 came before it, so the index becomes
        // 6 and the previous part plays again.
        for (int32_t p = std::min(s.index - 1, end - 1); p >= 0; --p) {
            if (s.commands[p].opcode != STORY_OP_WAIT_CLICK) continue;
            if (++found == 2) {
                second = p;
                break;
            }
        }
        // No click wait has been passed yet, so there is no earlier part to return to and the
        // whole story is ended.
        if (found == 0) {
            storyboard_skip_all();
            return;
        }
        // With just one wait passed, the previous part is the first one, which begins at command
        // 0.
        s.index = second >= 0 ? second + 1 : 0;
    } else {
        if (s.index >= 0 && s.index < end && s.commands[s.index].opcode == STORY_OP_WAIT_CLICK) {
            // Effects and the portrait video are kept in this case; the commands that follow
            // decide what is removed.
            ++s.index;  // the click is what this command waits for
            return;
        }
        int32_t p = std::max(s.index, 0);
        while (p < end && s.commands[p].opcode != STORY_OP_WAIT_CLICK) ++p;
        // Stops on the wait itself, so the story then needs another click to go on. Without a
        // further wait the index reaches the end and the story is over.
        s.index = p;
    }
    if (video_channel_open(STORY_VIDEO_PORTRAIT)) video_close(STORY_VIDEO_PORTRAIT);
    // The jump left out commands that would have removed these effects, so they are cleared here.
    // Click areas stay, because the commands that added them may lie before the new position and
    // would not run again.
    free_effects_if([](const StoryEffect& e) { return e.kind != STORY_EFFECT_CLICK; });
}

}  // namespace

float story_frame_factor() {
    // An override of 0 or less means the pacer's value is used. Both sources are clamped, so an
    // override of 0.5 still gives 1.0.
    if (story_frame_factor_override > 0.0f) return std::clamp(story_frame_factor_override, 1.0f, 5.0f);
    return std::clamp(g_frame_pacer.pacing_scale, 1.0f, 5.0f);
}

// --- appending ---

void storyboard_add_background(int32_t mode, int32_t picture) {
    if (StoryboardCommand* c = append(STORY_OP_SET_BACKGROUND)) {
        c->a[1] = mode;
        c->a[2] = picture;
    }
}

void storyboard_add_op(int32_t opcode) { append(opcode); }

void storyboard_add_op1(int32_t opcode, int32_t value) {
    if (StoryboardCommand* c = append(opcode)) c->a[1] = value;
}

// Leaves a[1] at 0 and uses the positions that the rectangle fades and click areas read for x, y,
// width and height.
void storyboard_add_op4(int32_t opcode, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (StoryboardCommand* c = append(opcode)) {
        c->a[2] = x;
        c->a[3] = y;
        c->a[4] = width;
        c->a[5] = height;
    }
}

void storyboard_add_panel_mode_1() { append(STORY_OP_PANEL_MODE_1); }
void storyboard_add_panel_mode_2() { append(STORY_OP_PANEL_MODE_2); }
void storyboard_add_text_reveal(int32_t text) { storyboard_add_op1(STORY_OP_TEXT_REVEAL_START, text); }
void storyboard_add_text_reveal_stop() { append(STORY_OP_TEXT_REVEAL_STOP); }
void storyboard_add_text_scroll(int32_t text) { storyboard_add_op1(STORY_OP_TEXT_SCROLL_START, text); }
void storyboard_add_text_scroll_stop() { append(STORY_OP_TEXT_SCROLL_STOP); }

void storyboard_add_subtitle(int32_t bottom, int32_t text) {
    storyboard_add_op1(bottom ? STORY_OP_SUBTITLE_BOTTOM : STORY_OP_SUBTITLE_TOP, text);
}

void storyboard_add_subtitle_end() { append(STORY_OP_SUBTITLE_END); }

void storyboard_add_speakers(int32_t left, int32_t right, int32_t layout) {
    if (StoryboardCommand* c = append(STORY_OP_SET_SPEAKERS)) {
        c->a[1] = layout;
        c->a[2] = left;
        c->a[3] = right;
    }
    // While a scene is being built this holds the layout added last. When the story runs, each
    // STORY_OP_SET_SPEAKERS command sets the layout again as it is reached.
    g_storyboard.speaker_layout = layout;
}

void storyboard_add_music(int32_t track) {
    if (g_screen_state.briefing_from_game) return;
    storyboard_add_op1(STORY_OP_PLAY_MUSIC, track);
}

void storyboard_add_marker() { append(STORY_OP_MARKER); }

void storyboard_add_image(int32_t opcode, int32_t picture, int32_t x, int32_t y, int32_t layer) {
    // For a fade-out just the picture number matters: start_fade_out finds the slots by it and
    // ignores position and layer.
    if (picture < 0) return;
    if (opcode != STORY_OP_SHOW_IMAGE && opcode != STORY_OP_FADE_IN_IMAGE && opcode != STORY_OP_FADE_OUT_IMAGE) return;
    if (StoryboardCommand* c = append(opcode)) {
        c->a[1] = picture;
        c->a[2] = x;
        c->a[3] = y;
        c->a[10] = layer;
    }
}

void storyboard_add_video(const char* file, int32_t x, int32_t y, int32_t channel, int32_t repeat) {
    if (StoryboardCommand* c = append(STORY_OP_PLAY_VIDEO)) {
        copy_name(c->file, file);
        c->a[2] = x;
        c->a[3] = y;
        c->a[8] = repeat;
        c->a[9] = channel;
    }
}

void storyboard_add_click_area(int32_t picture, int32_t x, int32_t y) {
    int32_t w = 0, h = 0;
    // The size is read while the scene is being built, so the picture must already be in the pool
    // by then.
    g_sprite_store.pooled_image_size(picture, w, h);
    if (StoryboardCommand* c = append(STORY_OP_ADD_CLICK_AREA)) {
        c->a[1] = picture;
        c->a[2] = x;
        c->a[3] = y;
        c->a[4] = w;
        c->a[5] = h;
        c->a[10] = STORY_TOP_LAYER;
    }
}

void storyboard_add_sound(const char* file, int32_t stream, int32_t looped, int32_t volume) {
    if (StoryboardCommand* c = append(STORY_OP_PLAY_SOUND)) {
        copy_name(c->file, file);
        // The flag is stored inverted: looped 1 gives 0 and looped 0 gives 1, the value execute
        // casts to PlayFlags.
        c->a[8] = 1 - looped;
        c->a[9] = stream;
        c->a[11] = volume;
    }
}

void storyboard_add_text_box(int32_t opcode, int32_t text, int32_t font, int32_t colour_choice, int32_t x, int32_t y,
                             int32_t width, int32_t centred) {
    if (!valid_text(text)) return;
    if (opcode != STORY_OP_SHOW_TEXT && opcode != STORY_OP_FADE_IN_TEXT) return;
    if (StoryboardCommand* c = append(opcode)) {
        c->a[1] = text;
        c->a[2] = x;
        c->a[3] = y;
        c->a[4] = width;
        c->a[6] = font;
        c->a[12] = centred;
        c->a[13] = colour_choice;
    }
}

void storyboard_add_text_fade_out(int32_t opcode, int32_t text) {
    if (opcode != STORY_OP_FADE_OUT_TEXT || !valid_text(text)) return;
    storyboard_add_op1(STORY_OP_FADE_OUT_TEXT, text);
}

int32_t storyboard_add_text(const char* text) {
    Storyboard& s = g_storyboard;
    if (text == nullptr || s.text_count < 0 || s.text_count >= STORY_TEXTS) return -1;
    // The bounded scan never reads past 1024 bytes. A text of 1023 characters still fits with its
    // terminator; a longer one is refused whole, not cut.
    const size_t n = strnlen(text, STORY_TEXT_BYTES);
    if (n >= static_cast<size_t>(STORY_TEXT_BYTES)) return -1;
    std::memcpy(s.texts[s.text_count], text, n);
    s.texts[s.text_count][n] = '\0';
    return s.text_count++;
}

// --- control ---

void storyboard_clear() {
    Storyboard& s = g_storyboard;
    for (StoryEffect& e : s.effects) e = StoryEffect{};
    s.count = 0;
    s.index = 0;
    s.wait_time = 0.0f;
    s.text_count = 0;
    s.background_mode = 0;
    s.screen_fade_mode = 0;
    s.screen_fade_level = 0.0f;
    s.reveal_on = 0;
    s.scroll_on = 0;
    s.subtitle_mode = 0;
    s.panel_mode = 0;
    s.speaker_layout = 0;
    s.reveal_text = s.scroll_text = s.subtitle_text = -1;
    s.candle_first = -1;
}

void storyboard_run() {
    Storyboard& s = g_storyboard;
    // The click comes first so that the part it opens starts in this same frame. Commands that do
    // not wait run together: two pictures followed by a click wait all take effect in one call.
    handle_click();
    for (;;) {
        const int32_t end = std::clamp(s.count, 0, STORYBOARD_COMMANDS);
        if (s.index < 0 || s.index >= end) return;
        const int32_t at = s.index;
        if (!execute(s.commands[at])) return;
        // Advances just when the command left the index alone, so a command that sets its own
        // target would not be stepped past.
        if (s.index == at) ++s.index;
    }
}

void storyboard_skip_all() {
    Storyboard& s = g_storyboard;
    stop_story_sound_and_video();
    // An index equal to the count is what storyboard_ended tests for, so no further command runs.
    s.index = s.count;
}

// Drops everything on show and moves to the next marker, or to the end if there is none. The
// screen fade and the background keep their state.
void storyboard_skip_to_marker() {
    Storyboard& s = g_storyboard;
    stop_story_sound_and_video();
    s.reveal_on = 0;
    s.scroll_on = 0;
    s.subtitle_mode = 0;
    s.panel_mode = 0;
    for (StoryEffect& e : s.effects) e = StoryEffect{};
    const int32_t end = std::clamp(s.count, 0, STORYBOARD_COMMANDS);
    // Starts one past the current command, so a skip made while standing on a marker goes to the
    // following one.
    int32_t p = std::max(s.index + 1, 0);
    while (p < end && s.commands[p].opcode != STORY_OP_MARKER) {
        // The music of the part skipped over still starts.
        const StoryboardCommand& c = s.commands[p];
        if (c.opcode == STORY_OP_PLAY_MUSIC && c.a[1] >= 0 && c.a[1] < MUSIC_TRACK_COUNT) {
            fade_out_music();
            // Every music command passed over is applied in order, so the last one in the skipped
            // part is the track selected in the end.
            select_music_track(c.a[1], volume_for_sample("NARRATIVE_VOLUME"));
        }
        ++p;
    }
    s.index = p;
    // A wait may have been cut off halfway; its remaining sum would shorten the next one.
    s.wait_time = 0.0f;
}

bool storyboard_ended() {
    const Storyboard& s = g_storyboard;
    // An empty storyboard counts as ended, since 0 is not below a count of 0.
    return s.index >= s.count || s.index < 0;
}

void story_fill_screen(uint16_t colour) {
    const Display& d = g_display;
    if (d.back_pixels == nullptr) return;
    fill_rect(0, 0, d.width - 1, d.height - 1, colour);
}

}  // namespace vk
