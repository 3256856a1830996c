// The program's entry into the game: start-up, the message and frame loop,
// and shut-down.
#pragma once

namespace vk {

// Runs the whole game on the host set with set_host(). Returns -1 when the
// sprite store could not allocate its memory (nothing else has run), else 0
// after the normal shut-down.
int win_main(const char* command_line);

}  // namespace vk
