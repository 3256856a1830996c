// The interface's side of the platform's sound, video and text: what they
// need to know of the game, handed down at start-up, and what the interface
// takes up from them.
#pragma once

namespace vk {

class VideoPlayer;

// Fills the sound's table of the game's facts (g_sound_game_hooks) and the
// text system's panel message overlay (g_show_panel_message). The program
// calls it at start-up, before the first music plays; a test that plays
// the game's sounds calls it in its set-up.
void install_platform_hooks();

// The panel's video channel (1) closed since the last call: the panel is
// drawn anew. The frame calls it where it decides the panel's redraw, and
// before it sets that redraw anew each frame, so a close counts for the
// frame in which it happened, as it always has.
void note_panel_video_end(VideoPlayer& player);

}  // namespace vk
