// The host of a networked game is gone (its connection closed, or it fell
// silent past the lag rules' limit) and no new host took over (in the lobby,
// or when none was found: host_migration.cpp): nothing relays the players'
// commands any more, so the game (or the lobby) ends on this machine as on
// every other the host left, and the connection screen names him.
#pragma once

namespace vk {

struct NetSession;

void end_session_host_gone(NetSession& s);

}  // namespace vk
