// libFuzzer harness of the commands received from peers: every packet goes
// through the session's receive path (NetSession::receive_chore) as the
// transport hands it over, from a sender with a lord, an unknown sender or
// none; the lock-step ones then run at their ticks through the session's
// handler table. Every type and every handler the table holds is reached,
// so handlers added later are fuzzed without a change here. Nothing may read
// past a payload or write outside the game's tables.
//
// Input: records of type (u8, modulo the type count), sender (u8: players 1
// to 4 hold lords 1 to 4, others are unknown ids), tick (i8 added to the
// current tick), length (u16, modulo 2,048) and that many payload bytes.
// Seeds: one command of each type at its own length (vk-fuzz-seeds).
#include "fuzz_support.h"

#include "buildings/game_tick.h"
#include "net/chore_types.h"
#include "net/net_session.h"
#include "world/world_map.h"

#include <cstdint>
#include <cstdlib>

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        WorldMap& m = g_world_map;
        m.reset_world_for_new_map();
        m.playable_size = 400;
        m.set_playable_size(400);
        return true;
    }();
    (void)ready;
    NetSession& s = g_net_session;
    s.reset_chore_ring();
    s.networked = 1;
    s.is_host = 0;
    s.local_slot = 1;
    s.local_dpid = 1;
    s.sync_state = 0;
    s.wait_state = 0;
    s.catch_up_speed = 1;
    for (int32_t slot = 0; slot <= MAX_PLAYER_SLOTS; ++slot) s.slot_dpid[slot] = slot >= 1 && slot <= 4 ? slot : -1;
    tick_counter = 1000;

    static const int32_t SENDERS[8] = {1, 2, 3, 4, 0, -1, 77, 1 << 30};
    fuzz::Input in{data, size};
    for (int32_t packets = 0; packets < 256 && !in.done(); ++packets) {
        const int32_t type = in.u8() % CHORE_TYPE_COUNT;
        const int32_t sender = SENDERS[in.u8() % 8];
        const int32_t tick = tick_counter + static_cast<int8_t>(in.u8());
        const uint8_t* payload = nullptr;
        const size_t length = in.take(in.u16() % 2048, payload);
        const int32_t dropped = s.ring.dropped_chore_count;
        const int32_t taken = s.receive_chore(type, sender, tick, payload, static_cast<int32_t>(length));
        if (taken != 0 && taken != 1) std::abort();
        if (taken == 0 && s.ring.dropped_chore_count <= dropped) std::abort();  // every drop is counted
        if (s.count_pending_chores() > CHORE_RING_SIZE) std::abort();
    }
    // Every tick the stored commands may fall due at.
    for (int32_t t = 0; t < 200; ++t) {
        ++tick_counter;
        s.run_due_chores();
    }
    s.networked = 0;
    return 0;
}
