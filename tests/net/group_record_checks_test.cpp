// Group records that come from outside the tick are checked before they
// replace the running game's: a saved game's chunk 1016 and the host's copy
// of one record in a resynchronisation. A waypoint index of -5 would send
// a member to a tile read from other bytes of the record.
#include "buildings/game_tick.h"
#include "military/tribe_checks.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/chore_types.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "net/resync.h"
#include "net/state_list.h"
#include "platform/savedata/save_file_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace vk {
namespace {

constexpr int32_t GROUP = 12;

// A used group as the tick leaves one: an archer group of lord 2 patrolling
// three waypoints.
Tribe patrolling_group() {
    Tribe t{};
    t.state = TRIBE_ACTIVE;
    t.owner = 2;
    t.serial = 77;
    t.group_type = TRIBE_KIND_ARCHERS;
    t.leader = 40;
    t.member_count = 1;
    t.members[40 / 16] = static_cast<uint16_t>(1u << (40 % 16));
    t.first_member_word = 40 / 16;
    t.waypoints[0][0] = 100, t.waypoints[0][1] = 120;
    t.waypoints[1][0] = 110, t.waypoints[1][1] = 120;
    t.waypoints[2][0] = 110, t.waypoints[2][1] = 130;
    t.waypoint_index = 1;
    t.waypoint_count = 3;
    t.move_mode = 1;
    t.stance = 1;
    t.force = -1;
    t.common_type = 22;
    return t;
}

struct Forged {
    const char* what;
    void (*forge)(Tribe&);
};

// Every value the groups' code takes as an index, a count or a cursor, one
// step outside its table (and the int16 minimum of the waypoint index).
const Forged FORGED[] = {
    {"waypoint index -5", [](Tribe& t) { t.waypoint_index = -5; }},
    {"waypoint index -32768", [](Tribe& t) { t.waypoint_index = INT16_MIN; }},
    {"waypoint index 10", [](Tribe& t) { t.waypoint_index = 10; }},
    {"waypoint count 11", [](Tribe& t) { t.waypoint_count = 11; }},
    {"waypoint count -1", [](Tribe& t) { t.waypoint_count = -1; }},
    {"state 1", [](Tribe& t) { t.state = 1; }},
    {"state 4", [](Tribe& t) { t.state = 4; }},
    {"owner 9", [](Tribe& t) { t.owner = 9; }},
    {"owner -1", [](Tribe& t) { t.owner = -1; }},
    {"group kind 24", [](Tribe& t) { t.group_type = 24; }},
    {"leader 1500", [](Tribe& t) { t.leader = 1500; }},
    {"leader -1", [](Tribe& t) { t.leader = -1; }},
    {"member count 1500", [](Tribe& t) { t.member_count = 1500; }},
    {"member count -1", [](Tribe& t) { t.member_count = -1; }},
    {"first member word 100", [](Tribe& t) { t.first_member_word = 100; }},
    {"first member word -1", [](Tribe& t) { t.first_member_word = -1; }},
    {"attacker 1500", [](Tribe& t) { t.attackers[9] = 1500; }},
    {"attacker cursor 10", [](Tribe& t) { t.attacker_cursor = 10; }},
    {"attacker cursor -1", [](Tribe& t) { t.attacker_cursor = -1; }},
    {"linked group 500", [](Tribe& t) { t.linked_group = 500; }},
    {"person target 1500", [](Tribe& t) { t.person_target = 1500; }},
    {"stance 3", [](Tribe& t) { t.stance = 3; }},
    {"force 50", [](Tribe& t) { t.force = 50; }},
    {"force -2", [](Tribe& t) { t.force = -2; }},
    {"common type 70", [](Tribe& t) { t.common_type = 70; }},
};

// The edges that are inside: the last waypoint of ten, no planner force, a
// disbanding group, the last person and group slots.
const Forged INSIDE[] = {
    {"the tenth waypoint", [](Tribe& t) { t.waypoint_index = 9, t.waypoint_count = 10; }},
    {"no waypoints", [](Tribe& t) { t.waypoint_index = 0, t.waypoint_count = 0; }},
    {"planner force 49", [](Tribe& t) { t.force = 49; }},
    {"disbanding", [](Tribe& t) { t.state = TRIBE_DISBANDING; }},
    {"the last person and group", [](Tribe& t) { t.leader = 1499, t.person_target = 1499, t.linked_group = 499; }},
    {"no members left", [](Tribe& t) { t.member_count = 0; }},
    {"1,499 members", [](Tribe& t) { t.member_count = 1499; }},
    {"the last attacker slot", [](Tribe& t) { t.attacker_cursor = 9; }},
    {"an animal group", [](Tribe& t) { t.owner = 0, t.group_type = TRIBE_KIND_BEARS, t.common_type = 69; }},
};

struct GroupRecordChecks : ::testing::Test {
    int32_t saved_tick = tick_counter;
    void SetUp() override { reset_synchronised_state(); }
    void TearDown() override {
        NetSession& s = g_net_session;
        s.reset_net_game();
        s.networked = 0;
        s.local_slot = 1;
        s.local_dpid = 1;
        s.slot_dpid[1] = 1;
        tick_counter = saved_tick;
        reset_synchronised_state();
    }
    // The game's own check of chunk 1016, as the load calls it.
    static bool chunk_accepted(const Tribe& record) {
        const SaveChunkTable& t = g_save_chunk_table;
        const int32_t e = t.find(1016);
        EXPECT_GE(e, 0);
        EXPECT_NE(t.entries[e].validate, nullptr);
        if (e < 0 || t.entries[e].validate == nullptr) return true;
        static Tribe records[TRIBE_SLOTS];
        std::memset(static_cast<void*>(records), 0, sizeof records);
        records[GROUP] = record;
        return t.entries[e].validate(reinterpret_cast<const uint8_t*>(records), sizeof records, StagedChunks{});
    }
};

TEST_F(GroupRecordChecks, AChunkWithAGroupValueOutsideItsTableIsRefused) {
    EXPECT_TRUE(chunk_accepted(patrolling_group()));
    for (const Forged& f : FORGED) {
        Tribe t = patrolling_group();
        f.forge(t);
        EXPECT_FALSE(chunk_accepted(t)) << f.what;
    }
    for (const Forged& f : INSIDE) {
        Tribe t = patrolling_group();
        f.forge(t);
        EXPECT_TRUE(chunk_accepted(t)) << f.what;
    }
    // A free record is never read: whatever else it holds.
    Tribe free_record = patrolling_group();
    free_record.state = TRIBE_FREE;
    free_record.waypoint_index = -5;
    EXPECT_TRUE(chunk_accepted(free_record));
}

// The whole load: a saved game whose group 12 walks its waypoints from
// index -5 is refused, and the running game keeps its own groups.
TEST_F(GroupRecordChecks, ASavedGameWithAForgedGroupIsRefusedWhole) {
    Tribe& running = g_tribe_table.records[GROUP];
    running = patrolling_group();
    running.waypoint_index = -5;
    std::vector<uint8_t> file;
    auto reader = std::make_unique<SaveFileReader>();
    ASSERT_EQ(reader->build_saved_game(g_save_chunk_table, file), SAVE_OK);
    running = patrolling_group();
    running.serial = 99;
    EXPECT_EQ(reader->load_saved_game_from(file.data(), file.size(), g_save_chunk_table), SAVE_ERR_CHUNK_INVALID);
    EXPECT_EQ(g_tribe_table.records[GROUP].serial, 99);
    EXPECT_EQ(g_tribe_table.records[GROUP].waypoint_index, 1);

    // The same file with the index inside loads.
    running.waypoint_index = 2;
    ASSERT_EQ(reader->build_saved_game(g_save_chunk_table, file), SAVE_OK);
    running = Tribe{};
    EXPECT_EQ(reader->load_saved_game_from(file.data(), file.size(), g_save_chunk_table), SAVE_OK);
    EXPECT_EQ(g_tribe_table.records[GROUP].waypoint_index, 2);
    EXPECT_EQ(g_tribe_table.records[GROUP].serial, 99);
}

// The group record's two words at 0x008, which its layout leaves unused,
// carry a herd's alarm at a killed member and a wolf pack's hunger: the
// chunk stores them there byte for byte, a saved game gives them back, and
// a saved game holding 0 there, as the layout leaves them, loads and brings
// a calm, sated pack.
TEST_F(GroupRecordChecks, AHerdsAlarmAndAPacksHungerComeBackWithTheSavedGame) {
    Tribe& pack = g_tribe_table.records[GROUP];
    pack = patrolling_group();
    pack.owner = 0;
    pack.group_type = TRIBE_KIND_WOLVES;
    pack.common_type = 0;
    pack.member_killed = 1;
    pack.pack_hunger = 2990;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&pack);
    EXPECT_EQ(bytes[0x008] | bytes[0x009] << 8, 1);
    EXPECT_EQ(bytes[0x00a] | bytes[0x00b] << 8, 2990);
    std::vector<uint8_t> file;
    auto reader = std::make_unique<SaveFileReader>();
    ASSERT_EQ(reader->build_saved_game(g_save_chunk_table, file), SAVE_OK);
    pack.member_killed = 0;
    pack.pack_hunger = 5;
    ASSERT_EQ(reader->load_saved_game_from(file.data(), file.size(), g_save_chunk_table), SAVE_OK);
    EXPECT_EQ(g_tribe_table.records[GROUP].member_killed, 1);
    EXPECT_EQ(g_tribe_table.records[GROUP].pack_hunger, 2990);

    g_tribe_table.records[GROUP].member_killed = 0;
    g_tribe_table.records[GROUP].pack_hunger = 0;
    ASSERT_EQ(reader->build_saved_game(g_save_chunk_table, file), SAVE_OK);
    g_tribe_table.records[GROUP].pack_hunger = 77;
    ASSERT_EQ(reader->load_saved_game_from(file.data(), file.size(), g_save_chunk_table), SAVE_OK);
    EXPECT_EQ(g_tribe_table.records[GROUP].member_killed, 0);
    EXPECT_EQ(g_tribe_table.records[GROUP].pack_hunger, 0);
}

// The host's copy of a group record in a resynchronisation: a forged one
// is refused (the command dropped, the record unchanged), a sound one is
// applied.
TEST_F(GroupRecordChecks, AResyncCopyOfAForgedGroupIsRefused) {
    constexpr int32_t HOST_ID = 101, CLIENT_ID = 102;
    NetSession& s = g_net_session;
    s.reset_net_game();
    s.networked = 1;
    s.game_started = 1;
    s.host_dpid = HOST_ID;
    s.slot_dpid[1] = HOST_ID;
    s.slot_dpid[2] = CLIENT_ID;
    s.is_host = 0;
    s.local_slot = 2;
    s.local_dpid = CLIENT_ID;
    s.sync_state = SYNC_STATE_SENDING;
    tick_counter = 4321;
    const Tribe mine = patrolling_group();
    auto send = [&](const Tribe& copy) {
        std::vector<uint8_t> payload(4 + sizeof(Tribe), 0);
        const int32_t index = GROUP;
        std::memcpy(payload.data(), &index, 4);
        std::memcpy(payload.data() + 4, &copy, sizeof copy);
        s.receive_chore(CHORE_RESYNC_TRIBE, HOST_ID, 0, payload.data(), static_cast<int32_t>(payload.size()));
    };
    for (const Forged& f : FORGED) {
        g_tribe_table.records[GROUP] = mine;
        Tribe copy = patrolling_group();
        copy.serial = 5;
        f.forge(copy);
        const int32_t dropped = s.ring.dropped_chore_count, applied = g_resync.applied[SYNC_TRI];
        send(copy);
        EXPECT_EQ(s.ring.dropped_chore_count, dropped + 1) << f.what;
        EXPECT_EQ(g_resync.applied[SYNC_TRI], applied) << f.what;
        EXPECT_EQ(std::memcmp(&g_tribe_table.records[GROUP], &mine, sizeof mine), 0) << f.what;
    }
    Tribe copy = patrolling_group();
    copy.serial = 5;
    copy.waypoint_index = 2;
    const int32_t applied = g_resync.applied[SYNC_TRI];
    send(copy);
    EXPECT_EQ(g_resync.applied[SYNC_TRI], applied + 1);
    EXPECT_EQ(g_tribe_table.records[GROUP].serial, 5);
    EXPECT_EQ(g_tribe_table.records[GROUP].waypoint_index, 2);
}

}  // namespace
}  // namespace vk
