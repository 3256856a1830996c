#include "net/game_sync.h"

#include "net/net_session.h"

namespace vk {

EndVote g_end_vote;

int32_t player_slot_used(int32_t slot) {
    if (slot < 0 || slot > MAX_PLAYER_SLOTS) return 0;
    return g_net_session.slot_dpid[slot] != -1 ? 1 : 0;
}

void compare_sync_checksums() {}
void compute_sync_checksums(int32_t) {}
void resync_collect_totals() {}
void resync_measure_objects() {}
void resync_send_objects() {}
void resync_wait_applied() {}
void wait_all_saved() {}
void check_team_victory() {}
void expire_alliance_offers() {}

}  // namespace vk
