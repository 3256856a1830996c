#include "net/game_sync.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "net/net_session.h"
#include "platform/core/math_scratch.h"
#include "net/state_list.h"
#include "people/chimps.h"
#include "platform/savedata/save_chunk_table.h"

#include <cstring>

namespace vk {

EndVote g_end_vote;
int32_t& game_setup_flags = g_net_session.game_setup_flags;

int32_t player_slot_used(int32_t slot) {
    if (slot < 0 || slot > MAX_PLAYER_SLOTS) return 0;
    return g_net_session.slot_dpid[slot] != -1 ? 1 : 0;
}

int32_t team_player_count(int32_t slot) {
    if (slot < 1 || slot > MAX_PLAYER_SLOTS) return 0;
    const int32_t* teams = g_lords_state.game.teams;
    int32_t count = 0;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        count += player_slot_used(k) != 0 && teams[k] == teams[slot] ? 1 : 0;
    return count;
}

namespace {

void add_object_sum(void* context, const uint8_t* data, uint32_t size) {
    auto* sum = static_cast<uint32_t*>(context);
    const uint32_t whole = size & ~3u;
    *sum += checksum_blocks(static_cast<int32_t>(whole), data);
    if (whole != size) {
        uint8_t last[4] = {};
        std::memcpy(last, data + whole, size - whole);
        *sum += checksum_blocks(4, last);
    }
}

}  // namespace

uint32_t sync_entry_checksum(const SaveChunkEntry& entry) {
    uint32_t sum = 0;
    for_each_synchronised_block(entry, add_object_sum, &sum);
    return sum;
}

uint32_t sync_state_checksum(const SaveChunkTable& table) {
    uint32_t total = 0;
    for (int32_t i = 0; i < table.count && table.entries[i].target; ++i) {
        const SaveChunkEntry& e = table.entries[i];
        bool seen = table.find(e.id) != i;
        for (int32_t k = 0; k < i && !seen; ++k) seen = table.entries[k].target == e.target;
        if (!seen) total += sync_entry_checksum(e);
    }
    for (int32_t i = 0; i < table.unsaved_count; ++i) total += sync_entry_checksum(table.unsaved[i]);
    return total;
}

uint32_t sync_state_checksum() { return sync_state_checksum(g_save_chunk_table); }

int32_t chimp_table_checksum() {
    const auto& slots = g_chimp_manager.slots;
    return static_cast<int32_t>(checksum_blocks(static_cast<int32_t>(sizeof slots), slots));
}

void compute_sync_checksums(int32_t) {
    NetSession& n = g_net_session;
    if (n.sync_skip_count != 0) {
        --n.sync_skip_count;
        return;
    }
    const int32_t slot = n.local_slot;
    if (slot < 1 || slot > MAX_PLAYER_SLOTS) return;
    n.sync_total[slot] = static_cast<int32_t>(sync_state_checksum());
    n.sync_tick[slot] = tick_counter;
}

void compare_sync_checksums() {}
void resync_collect_totals() {}
void resync_measure_objects() {}
void resync_send_objects() {}
void resync_wait_applied() {}

}  // namespace vk
