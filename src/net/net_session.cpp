#include "net/net_session.h"

namespace vk {

NetSession g_net_session;

// The network session, the launch options of an external lobby and the
// command ring arrive with the multiplayer work; a single-player game needs
// none of them to run.
void receive_packets() {}
void close_session() {}
void parse_launch_args(const char*) {}
void autosave_tick() {}
void net_frame_duties() {
    if (!g_net_session.networked) g_net_session.chore_latency = 0;
}
void run_due_chores() {}

}  // namespace vk
