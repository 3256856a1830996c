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

}  // namespace vk
