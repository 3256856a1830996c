#include "net/net_session.h"

#include "net/game_facts.h"

namespace vk {

NetSession g_net_session;

int32_t NetSession::slot_of_dpid(int32_t dpid) const {
    if (!networked) return local_slot;
    if (dpid == 0 || dpid == -1) return 0;
    for (int32_t slot = MAX_PLAYER_SLOTS; slot >= 1; --slot)
        if (slot_dpid[slot] == dpid) return slot;
    return 0;
}

void NetSession::send_packet(int32_t type, int32_t tick, const uint8_t* payload, int32_t length, int32_t destination) {
    if (!networked || !packet_sink) return;
    packet_sink(packet_sink_context, type, tick, payload, length, destination);
}

void NetSession::drop_player(int32_t slot) {
    if (slot < 1 || slot > MAX_PLAYER_SLOTS) return;
    player_dropped[slot] = 1;
    if (g_game_facts.game_view_shown != 0 && slot != local_slot) {
        ring.chore_params[0] = slot;
        ring.chore_params[1] = drop_reason;
        queue_chore(sync_state == 0 && wait_state == 0 ? CHORE_PLAYER_QUIT : CHORE_PLAYER_DROPPED);
        catch_up_speed += 40;
        sync_excluded[slot] = 1;
    } else {
        slot_dpid[slot] = -1;
    }
}

// The network transport, the launch options of an external lobby and the
// autosave of networked games arrive with the multiplayer work; a
// single-player game needs none of them.
void receive_packets() {}
void close_session() {}
void parse_launch_args(const char*) {}
void autosave_tick() {}

void run_due_chores() { g_net_session.run_due_chores(); }
void net_frame_duties() { g_net_session.net_frame_duties(); }
int32_t ticks_to_run(int32_t slot) { return g_net_session.ticks_to_run(slot); }

}  // namespace vk
