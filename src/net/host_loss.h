// The host of a networked game is gone (its connection closed, or it fell
// silent past the lag rules' limit): nothing relays the players' commands
// any more, so the game (or the lobby) ends on this machine as on every
// other the host left, and the connection screen names him.
#pragma once

namespace vk {

struct NetSession;

void end_session_host_gone(NetSession& s);

}  // namespace vk
