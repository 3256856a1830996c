// The ten saved selections of the number keys belong to the player at this
// machine: Ctrl+digit keeps his army's living members in a list, a digit
// picks them again (crossing out the dead) and sends them as his new
// selection. Two machines of one networked game play the same commands;
// on one of them player 2 keeps and recalls his army with the keys, and
// the other receives only the commands that recall sent. The synchronised
// state stays one, while the lists differ between the machines.
#include "../buildings/buildings_fixture.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "military/sync_selection.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/chore_types.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/core/random_table.h"
#include "platform/input/hot_keys.h"
#include "platform/input/window_procedure.h"
#include "ui/hot_key_actions.h"
#include "ui/ingame/map_pointer.h"
#include "ui/popups.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

#include <vector>

namespace vk {
namespace {

constexpr uint32_t SEED = 20240930u;
constexpr int32_t TICKS = 240;
constexpr int32_t CHECK_EVERY = 20;
// Player 2's first reserved slot in a networked game (500 - 2).
constexpr int32_t ARMY_SLOT = 498;
constexpr int32_t LIST = 4;
// The frames of player 2's keys: his army is selected and sent, kept under
// Ctrl+4, two of it fall, and 4 picks the rest again.
constexpr int32_t SELECT_TICK = 10, KEEP_TICK = 20, FALL_TICK = 40, RECALL_TICK = 90;

// A command as it left player 2's machine.
struct Sent {
    int32_t type = 0, tick = 0;
    std::vector<uint8_t> payload;
};

// The lock-step commands this machine sends (its sync summaries for the
// host, immediate and stamped 0, are left out: the other machine sums its
// own state).
void capture(void* context, int32_t type, int32_t tick, const uint8_t* payload, int32_t length, int32_t) {
    auto* out = static_cast<std::vector<Sent>*>(context);
    if (tick > 0) out->push_back(Sent{type, tick, std::vector<uint8_t>(payload, payload + length)});
}

struct Machine {
    std::vector<uint32_t> sums;       // the sync checksum every CHECK_EVERY ticks
    std::vector<Sent> sent;           // what this machine sent
    int32_t kept = 0;                 // persons Ctrl+4 kept
    std::vector<UnitListEntry> list;  // the first ten pairs of list 4 at the end
    int32_t army_members = 0;         // the group at the army's slot before the fall
    int32_t regrouped = 0;            // the group of the recalled selection at the end
    int32_t regrouped_members = 0;
};

std::vector<int32_t> troops_of(int32_t lord) {
    std::vector<int32_t> out;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        const Chimp& c = g_chimp_manager.slots[s];
        if (c.status != CHIMP_FREE && c.player == lord && c.type != PERSON_LORD) out.push_back(s);
    }
    return out;
}

// One machine's game: player `local` sits at it; with `keys` he is player 2
// and uses the number keys; `from_peer` are player 2's commands as they
// arrive from his machine.
Machine play(int32_t local, bool keys, const std::vector<Sent>& from_peer) {
    Machine m;
    // The game mode is chosen before the new game's reset, which prepares
    // the lords (their teams) by it.
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    g_random_table.seed = SEED;
    test::reset_simulation();
    g_random_table.seed = SEED;
    g_random_table.fill_random_table();
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    g_game_facts.game_in_progress = 1;
    NetSession& s = g_net_session;
    s.networked = 1;
    s.is_host = local == 1 ? 1 : 0;
    s.local_slot = local;
    s.local_dpid = local;
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) s.slot_dpid[k] = -1;
    s.slot_dpid[1] = 1;
    s.slot_dpid[2] = 2;
    s.reset_chore_ring();
    s.handlers = chore_handler_table;
    s.chore_latency = 0;
    s.high_peer_tick = 0;
    s.packet_sink = capture;
    s.packet_sink_context = &m.sent;
    publish_game_facts();
    g_map_pointer = MapPointer{};
    g_popup_main.open_id = POPUP_NONE;
    g_key_state = KeyState{};
    register_hot_key_actions();

    // Both players' troops on the flat map.
    for (int32_t i = 0; i < 8; ++i) {
        g_chimp_manager.spawn_chimp(2, 2, (180 + 2 * i) * 8, 210 * 8, 8, i < 5 ? PERSON_ARCHER : PERSON_SPEARMAN);
        g_chimp_manager.spawn_chimp(1, 1, (180 + 2 * i) * 8, 170 * 8, 8, PERSON_SPEARMAN);
    }
    size_t next_peer = 0;
    for (int32_t tick = 0; tick < TICKS; ++tick) {
        // This machine's frame before the tick.
        publish_game_facts();
        if (keys && tick == SELECT_TICK) {
            for (const int32_t p : troops_of(2)) g_chimp_manager.slots[p].selected = 1;
            g_chimp_manager.selected_count = static_cast<int32_t>(troops_of(2).size());
            g_map_pointer.pointer_state = 1;
            // The selection as the pointer control sends it.
            send_local_selection();
        }
        if (keys && tick == KEEP_TICK) {
            g_key_state.ctrl = 1;
            hot_key_down('0' + LIST, true);
            g_key_state.ctrl = 0;
            for (const UnitListEntry& e : g_lords_state.unit_lists[LIST]) m.kept += e.chimp > 0 ? 1 : 0;
        }
        if (keys && tick == RECALL_TICK) {
            for (Chimp& c : g_chimp_manager.slots) c.selected = 0;
            g_chimp_manager.selected_count = 0;
            hot_key_down('0' + LIST, true);
        }
        while (next_peer < from_peer.size() && from_peer[next_peer].tick <= tick + 1) {
            const Sent& c = from_peer[next_peer++];
            s.receive_chore(c.type, 2, c.tick, c.payload.data(), static_cast<int32_t>(c.payload.size()));
        }
        // The same world on every machine: two of player 2's troops fall.
        if (tick == FALL_TICK) {
            const std::vector<int32_t> army = troops_of(2);
            g_chimp_manager.slots[army[1]].status = CHIMP_REMOVED;
            g_chimp_manager.slots[army[6]].status = CHIMP_REMOVED;
        }
        if (tick == FALL_TICK - 1) m.army_members = g_tribe_table.records[ARMY_SLOT].member_count;
        run_due_chores();
        run_game_tick();
        if (tick_counter % CHECK_EVERY == 0) m.sums.push_back(sync_state_checksum());
    }
    // The recalled selection's group: the latest group of player 2 formed
    // from a selection.
    for (int32_t g = ARMY_SLOT; g >= 1; g -= MAX_PLAYER_SLOTS) {
        const Tribe* t = g_tribe_table.active(g);
        if (t != nullptr && t->owner == 2 && g != ARMY_SLOT) {
            m.regrouped = g;
            m.regrouped_members = t->member_count;
            break;
        }
    }
    m.list.assign(g_lords_state.unit_lists[LIST], g_lords_state.unit_lists[LIST] + 10);
    s.packet_sink = nullptr;
    s.packet_sink_context = nullptr;
    return m;
}

class SavedSelectionLockstepTest : public ::testing::Test {
protected:
    void TearDown() override {
        NetSession& s = g_net_session;
        s.reset_chore_ring();
        s.networked = 0;
        s.packet_sink = nullptr;
        s.packet_sink_context = nullptr;
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) s.slot_dpid[k] = -1;
        s.slot_dpid[1] = 1;
        g_key_state = KeyState{};
        g_map_pointer = MapPointer{};
        tribe_table_clear();
        test::reset_simulation();
    }
};

TEST_F(SavedSelectionLockstepTest, KeepingAndRecallingASavedSelectionOnOneMachineKeepsTheChecksum) {
    // Player 2's machine: his keys, and what they sent.
    const Machine keyed = play(2, true, {});
    ASSERT_FALSE(HasFatalFailure());
    // The keys did what they do: the army formed from the selection, eight
    // living members kept under 4, the recall crossed out the two fallen and
    // sent the six others (a clearing and a selection command).
    EXPECT_EQ(keyed.army_members, 8);
    EXPECT_EQ(keyed.kept, 8);
    int32_t kept = 0;
    for (const UnitListEntry& e : keyed.list) kept += e.chimp > 0 ? 1 : 0;
    EXPECT_EQ(kept, 6) << "the fallen are crossed out";
    int32_t crossed = 0;
    for (const UnitListEntry& e : keyed.list) crossed += e.chimp == -1 && e.serial == -1 ? 1 : 0;
    EXPECT_EQ(crossed, 4) << "two fallen, and two entries never used";
    ASSERT_EQ(keyed.sent.size(), 3u);
    EXPECT_EQ(keyed.sent[0].type, CHORE_SEND_SELECTION);
    EXPECT_EQ(keyed.sent[1].type, CHORE_TRIM_SELECTION);
    EXPECT_EQ(keyed.sent[2].type, CHORE_SEND_SELECTION);
    EXPECT_NE(keyed.regrouped, 0);
    EXPECT_EQ(keyed.regrouped_members, 6) << "the recalled six form the new group";

    // Player 1's machine receives those commands from player 2's.
    const Machine other = play(1, false, keyed.sent);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(other.sent.empty());
    EXPECT_EQ(other.army_members, 8);
    EXPECT_EQ(other.regrouped, keyed.regrouped);
    EXPECT_EQ(other.regrouped_members, 6);
    for (const UnitListEntry& e : other.list) EXPECT_EQ(e.chimp, -1) << "player 1 kept nothing";

    ASSERT_EQ(other.sums.size(), static_cast<size_t>(TICKS / CHECK_EVERY));
    ASSERT_EQ(keyed.sums.size(), other.sums.size());
    for (size_t i = 0; i < keyed.sums.size(); ++i)
        EXPECT_EQ(keyed.sums[i], other.sums[i]) << "the state differs at tick " << (i + 1) * CHECK_EVERY;
}

}  // namespace
}  // namespace vk
