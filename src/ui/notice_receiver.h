// The interface's side of the game's notices (net/game_notices.h): what the
// simulation asked of this machine's screens since the last drain.
#pragma once

namespace vk {

// Carries out every waiting notice, oldest first. The frame runs it before
// it applies a screen change and after its ticks; a screen request
// (set_screen) and a hint (hint_line_set) run it first, so that what the
// simulation asked earlier in the same action comes before the interface's
// own request.
void drain_game_notices();

// A networked game was decided (its notice): the result box shows and counts
// its time from now; the unit-command page gives way to the saved page, the
// pointer drops its mode and nothing stays selected.
void show_game_result();

}  // namespace vk
