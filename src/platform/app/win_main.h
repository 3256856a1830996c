// The program's entry into the game: start-up, the message and frame loop,
// and shut-down.
#pragma once

namespace vk {

// Runs the whole game on the host set with set_host(). Returns -1 when the
// sprite store could not allocate its memory (nothing else has run), else 0
// after the normal shut-down.
int win_main(const char* command_line);

// The interface's input of a frame, before anything is drawn: the arrow-key
// scrolling, the popups, the buttons of the overlays on the game views, then
// the current screen's widgets (the map pointer among them). A press a
// popup or an overlay takes is theirs to its release.
void frame_input();

}  // namespace vk
