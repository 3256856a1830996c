// The sync check's sums and the resynchronisation's rules on one machine:
// what the tables cover, the host's comparison of the summaries, the
// checks of every resynchronisation command a peer sends, and the time-outs
// of the host's waits on an injected clock.
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/chore_types.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "net/resync.h"
#include "net/state_list.h"
#include "platform/core/math_scratch.h"
#include "people/chimps.h"
#include "platform/core/random_table.h"
#include "world/vegetation.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace vk {
namespace {

constexpr int32_t HOST_ID = 101;
constexpr int32_t CLIENT_ID = 102;
constexpr int32_t THIRD_ID = 103;

struct Sent {
    int32_t type;
    int32_t tick;
    int32_t length;
    std::vector<uint8_t> bytes;
};

std::vector<Sent> g_sent;
uint32_t g_now = 1000;

void record(void*, int32_t type, int32_t tick, const uint8_t* payload, int32_t length, int32_t) {
    g_sent.push_back({type, tick, length, std::vector<uint8_t>(payload, payload + length)});
}
uint32_t fake_clock() { return g_now; }

void flip_high_bit(int16_t& v) { v = static_cast<int16_t>(v ^ 0x4000); }

int32_t count_sent(int32_t type) {
    int32_t n = 0;
    for (const Sent& s : g_sent) n += s.type == type ? 1 : 0;
    return n;
}

// Three players: the host (slot 1), this machine and a third.
struct ResyncTest : ::testing::Test {
    int32_t saved_tick = tick_counter;

    void SetUp() override {
        reset_synchronised_state();
        NetSession& s = g_net_session;
        s.reset_net_game();
        s.networked = 1;
        s.game_started = 1;
        s.host_dpid = HOST_ID;
        s.slot_dpid[1] = HOST_ID;
        s.slot_dpid[2] = CLIENT_ID;
        s.slot_dpid[3] = THIRD_ID;
        s.packet_sink = record;
        g_sent.clear();
        g_resync.clock = fake_clock;
        g_now = 1000;
        tick_counter = 4321;
    }
    void TearDown() override {
        NetSession& s = g_net_session;
        s.reset_net_game();
        s.packet_sink = nullptr;
        s.networked = 0;
        s.local_slot = 1;
        s.local_dpid = 1;
        s.slot_dpid[1] = 1;
        g_resync.clock = nullptr;
        tick_counter = saved_tick;
        reset_synchronised_state();
    }
    void as_client(int32_t state) {
        NetSession& s = g_net_session;
        s.is_host = 0;
        s.local_slot = 2;
        s.local_dpid = CLIENT_ID;
        s.sync_state = state;
    }
    void as_host(int32_t state) {
        NetSession& s = g_net_session;
        s.is_host = 1;
        s.local_slot = 1;
        s.local_dpid = HOST_ID;
        s.sync_state = state;
    }
    static int32_t world_sum() {
        static int32_t sums[SYNC_OBJECT_TOTAL];
        int32_t totals[SYNC_TABLE_COUNT];
        return compute_object_sums(sums, totals);
    }
};

TEST_F(ResyncTest, TheTablesCoverTheWholeListAndTheirSumsFollowTheSimulationOnly) {
    EXPECT_EQ(sync_uncovered_entries(), 0);
    static int32_t sums[SYNC_OBJECT_TOTAL], after[SYNC_OBJECT_TOTAL];
    int32_t totals[SYNC_TABLE_COUNT], totals_after[SYNC_TABLE_COUNT];
    const int32_t all = compute_object_sums(sums, totals);
    // The totals add up modulo 2^32, as the sums do.
    uint32_t added = 0;
    for (int32_t t : totals) added += static_cast<uint32_t>(t);
    EXPECT_EQ(all, static_cast<int32_t>(added));

    // One byte of building 7: building 7's sum alone.
    flip_high_bit(g_structure_table.slots[7].max_hit_points);
    compute_object_sums(after, totals_after);
    for (int32_t i = 0; i < SYNC_OBJECT_TOTAL; ++i)
        EXPECT_EQ(after[i] != sums[i], i == sync_table_first(SYNC_STR) + 7) << i;
    flip_high_bit(g_structure_table.slots[7].max_hit_points);

    // A person's selection mark is this machine's: no sum moves.
    g_chimp_manager.slots[5].selected = 1;
    EXPECT_EQ(world_sum(), all);
    g_chimp_manager.slots[5].selected = 0;

    // Each table sees its own state: (table, the state changed).
    struct Case {
        int32_t table;
        uint8_t* byte;
    };
    const Case cases[] = {
        {SYNC_CHI, reinterpret_cast<uint8_t*>(&g_chimp_manager.slots[1499].health_tenths)},
        {SYNC_LAY, reinterpret_cast<uint8_t*>(&g_world_map.height[MAP_TILES - 1])},
        {SYNC_LAY, reinterpret_cast<uint8_t*>(&g_world_map.presence_bits[3])},
        {SYNC_ZONE, reinterpret_cast<uint8_t*>(&tick_counter)},
        {SYNC_ZONE, reinterpret_cast<uint8_t*>(&serial_counter)},
    };
    for (const Case& c : cases) {
        *c.byte ^= 0x10;
        compute_object_sums(after, totals_after);
        *c.byte ^= 0x10;
        for (int32_t t = 0; t < SYNC_TABLE_COUNT; ++t)
            EXPECT_EQ(totals_after[t] != totals[t], t == c.table) << "table " << t << " case " << c.table;
    }
}

TEST_F(ResyncTest, AnObjectsSumIsThePlatformChecksumOfItsSimulationBytes) {
    // Lengths with and without zero runs and partial words: the sum is
    // checksum_blocks over the whole words plus the last bytes padded.
    static uint8_t bytes[6400];
    for (uint32_t length : {6400u, 2512u, 64u, 63u, 130u, 1u}) {
        for (uint32_t i = 0; i < length; ++i) bytes[i] = (i / 64) % 3 == 0 ? 0 : static_cast<uint8_t>(i * 7 + 1);
        const uint32_t whole = length & ~3u;
        uint32_t expected = checksum_blocks(static_cast<int32_t>(whole), bytes);
        uint8_t last[4] = {};
        std::memcpy(last, bytes + whole, length - whole);
        if (length != whole) expected += checksum_blocks(4, last);
        SyncObject o;
        o.data = bytes;
        o.length = length;
        EXPECT_EQ(static_cast<uint32_t>(sync_object_sum(o)), expected) << length;
    }
    // A person: the sum of the record with its presentation bytes zero.
    Chimp& c = g_chimp_manager.slots[4];
    c.health_tenths = 55;
    c.selected = 1;
    Chimp plain = c;
    plain.selected = 0;
    SyncObject o;
    ASSERT_TRUE(sync_object(SYNC_CHI, 4, o));
    EXPECT_EQ(static_cast<uint32_t>(sync_object_sum(o)), checksum_blocks(static_cast<int32_t>(sizeof plain), &plain));
}

TEST_F(ResyncTest, AnObjectAppliedKeepsThisMachinesPresentationBits) {
    SyncObject o;
    ASSERT_TRUE(sync_object(SYNC_CHI, 9, o));
    ASSERT_EQ(o.length, sizeof(Chimp));
    Chimp incoming{};
    incoming.health_tenths = 777;
    incoming.selected = 0;
    g_chimp_manager.slots[9].selected = 1;
    ASSERT_TRUE(apply_sync_object(SYNC_CHI, 9, reinterpret_cast<const uint8_t*>(&incoming), sizeof incoming));
    EXPECT_EQ(g_chimp_manager.slots[9].health_tenths, 777);
    EXPECT_EQ(g_chimp_manager.slots[9].selected, 1);
    // A wrong length or an empty position changes nothing.
    EXPECT_FALSE(apply_sync_object(SYNC_CHI, 9, reinterpret_cast<const uint8_t*>(&incoming), sizeof incoming - 1));
    EXPECT_FALSE(sync_object(SYNC_LAY, sync_layer_position(9, 0), o));
    EXPECT_FALSE(sync_object(SYNC_CHI, 1500, o));
}

TEST_F(ResyncTest, TheHostSplintersOnlyOnADifferentTotalOfTheSameTick) {
    as_host(0);
    NetSession& s = g_net_session;
    s.sync_total[1] = 5000;
    s.sync_tick[1] = 4200;
    struct Case {
        int32_t slot, total, tick, excluded;
        bool splinter;
    };
    const Case cases[] = {
        {2, 5000, 4200, 0, false},  // the same
        {2, 5001, 4000, 0, false},  // another tick: not compared
        {3, 5001, 4200, 1, false},  // a dropped player is not compared
        {2, 5001, 4200, 0, true},
    };
    for (const Case& c : cases) {
        g_sent.clear();
        g_sync_check.splinter_queued = 0;
        s.sync_excluded[c.slot] = c.excluded;
        uint8_t payload[10] = {};
        std::memcpy(payload + 2, &c.total, 4);
        std::memcpy(payload + 6, &c.tick, 4);
        const int32_t from = c.slot == 2 ? CLIENT_ID : THIRD_ID;
        ASSERT_EQ(s.receive_chore(CHORE_SYNC_SUMMARY, from, 0, payload, 10), 1);
        EXPECT_EQ(s.sync_total[c.slot], c.total);
        compare_sync_checksums();
        compare_sync_checksums();
        EXPECT_EQ(count_sent(CHORE_SPLINTER), c.splinter ? 1 : 0) << c.slot << " " << c.tick;
        EXPECT_EQ(g_sync_check.splinter_queued, c.splinter ? 1 : 0);
        s.sync_total[c.slot] = 0;
        s.sync_excluded[c.slot] = 0;
    }
}

TEST_F(ResyncTest, TheHostsCopyOfAnObjectIsApplied) {
    as_client(SYNC_STATE_SENDING);
    NetSession& s = g_net_session;
    std::vector<uint8_t> payload(716, 0);
    const int32_t index = 7;
    std::memcpy(payload.data(), &index, 4);
    Structure copy = g_structure_table.slots[7];
    copy.max_hit_points = 1234;
    std::memcpy(payload.data() + 4, &copy, sizeof copy);
    ASSERT_EQ(s.receive_chore(CHORE_RESYNC_STRUCTURE, HOST_ID, 0, payload.data(), 716), 1);
    EXPECT_EQ(g_structure_table.slots[7].max_hit_points, 1234);
    EXPECT_EQ(g_resync.applied[SYNC_STR], 1);
    EXPECT_EQ(g_resync.refused, 0);
}

TEST_F(ResyncTest, MalformedOrForeignResyncCommandsAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        int32_t type, from, state, length;
        int32_t a, b;         // the index (or layer and chunk)
        bool pad;             // a non-zero byte where the object's bytes end
        bool single = false;  // true: sent in a game that is not networked
    };
    const Case cases[] = {
        {"wrong size", CHORE_RESYNC_STRUCTURE, HOST_ID, SYNC_STATE_SENDING, 715, 7, 0, false},
        {"building out of range", CHORE_RESYNC_STRUCTURE, HOST_ID, SYNC_STATE_SENDING, 716, 1000, 0, false},
        {"negative building", CHORE_RESYNC_STRUCTURE, HOST_ID, SYNC_STATE_SENDING, 716, -1, 0, false},
        {"person out of range", CHORE_RESYNC_CHIMP, HOST_ID, SYNC_STATE_SENDING, 1048, 1500, 0, false},
        {"not the host", CHORE_RESYNC_STRUCTURE, THIRD_ID, SYNC_STATE_SENDING, 716, 7, 0, false},
        {"no resynchronisation", CHORE_RESYNC_STRUCTURE, HOST_ID, 0, 716, 7, 0, false},
        {"16-bit layer without a layer", CHORE_RESYNC_LAYER_B, HOST_ID, SYNC_STATE_SENDING, 2520, 9, 0, false},
        {"byte layer in the 16-bit command", CHORE_RESYNC_LAYER_B, HOST_ID, SYNC_STATE_SENDING, 2520, 15, 0, false},
        {"chunk out of range", CHORE_RESYNC_LAYER_C, HOST_ID, SYNC_STATE_SENDING, 2520, 0, 130, false},
        {"chunk past the layer", CHORE_RESYNC_LAYER_A, HOST_ID, SYNC_STATE_SENDING, 2520, 15, 40, false},
        {"bytes past the layer's end", CHORE_RESYNC_LAYER_A, HOST_ID, SYNC_STATE_SENDING, 2520, 15, 32, true},
        {"moat chunk out of range", CHORE_RESYNC_MOAT, HOST_ID, SYNC_STATE_SENDING, 1604, 160, 0, false},
        {"sums of the wrong size", CHORE_RESYNC_ARRAYS, CLIENT_ID, SYNC_STATE_TABLES_KNOWN, 3999, 0, 0, false},
        {"a flag that is not 0 or 1", CHORE_RESYNC_TABLES, HOST_ID, SYNC_STATE_REPORTED, 12, 2, 0, false},
        {"globals of another tick", CHORE_RESYNC_GLOBALS, HOST_ID, SYNC_STATE_SENDING, 64, 1, 0, false},
        {"done before the globals", CHORE_RESYNC_DONE, HOST_ID, SYNC_STATE_SENDING, 0, 0, 0, false},
        {"a splinter's step from a player", CHORE_RESYNC_TABLES, THIRD_ID, SYNC_STATE_REPORTED, 12, 1, 0, false},
        {"a copy in a game that is not networked", CHORE_RESYNC_STRUCTURE, HOST_ID, SYNC_STATE_SENDING, 716, 7, 0,
         false, true},
    };
    for (const Case& c : cases) {
        g_net_session.networked = c.single ? 0 : 1;
        if (c.type == CHORE_RESYNC_ARRAYS) {
            as_host(c.state);
            g_resync.flags[SYNC_STR] = 1;
        } else {
            as_client(c.state);
        }
        NetSession& s = g_net_session;
        const int32_t before = world_sum();
        const int32_t dropped = s.ring.dropped_chore_count;
        std::vector<uint8_t> payload(static_cast<size_t>(std::max(c.length, 8)), 0x11);
        std::memcpy(payload.data(), &c.a, 4);
        std::memcpy(payload.data() + 4, &c.b, 4);
        if (c.type == CHORE_RESYNC_TABLES) std::memset(payload.data(), c.a, 12);
        if (c.type == CHORE_RESYNC_GLOBALS) {
            const int32_t other_tick = tick_counter + 1;
            std::memset(payload.data(), 0, 64);
            std::memcpy(payload.data(), &c.a, 4);
            std::memcpy(payload.data() + 56, &other_tick, 4);
        }
        if (c.type == CHORE_RESYNC_LAYER_A && !c.pad) std::memset(payload.data() + 8, 0, payload.size() - 8);
        if (c.pad) {
            std::memset(payload.data() + 8, 0, payload.size() - 8);
            payload.back() = 1;  // the last chunk of a byte layer holds 80,400 - 32 x 2,512 = 16 bytes
        }
        s.receive_chore(c.type, c.from, 0, payload.data(), c.length);
        EXPECT_EQ(s.ring.dropped_chore_count, dropped + 1) << c.what;
        EXPECT_EQ(world_sum(), before) << c.what;
        EXPECT_EQ(s.sync_state, c.state) << c.what;
        EXPECT_EQ(g_resync.sums_state[2], 0) << c.what;
        g_resync.flags[SYNC_STR] = 0;
    }
}

TEST_F(ResyncTest, APlayerThatStopsAnsweringIsDroppedAfterItsTimeOut) {
    as_host(SYNC_STATE_SPLINTERED);
    NetSession& s = g_net_session;
    g_sync_check.splinter_queued = 1;
    g_resync.wait_started_ms = g_now;
    uint8_t report[48] = {};
    ASSERT_EQ(s.receive_chore(CHORE_RESYNC_REPORT, CLIENT_ID, 0, report, 48), 1);
    EXPECT_EQ(g_resync.report_received[2], 1);
    // 45 s after the last answer: still waiting for the third player.
    g_now += 45000;
    resync_collect_totals();
    EXPECT_EQ(s.player_dropped[3], 0);
    EXPECT_EQ(count_sent(CHORE_RESYNC_TABLES), 0);
    g_now += 1;
    resync_collect_totals();
    EXPECT_EQ(s.player_dropped[3], 1);
    EXPECT_EQ(s.drop_reasons[3], 63);
    EXPECT_EQ(count_sent(CHORE_PLAYER_DROPPED), 1);
    EXPECT_EQ(s.player_dropped[2], 0);
    // The others go on.
    resync_collect_totals();
    EXPECT_EQ(count_sent(CHORE_RESYNC_TABLES), 1);
    EXPECT_EQ(s.sync_state, SYNC_STATE_TABLES_KNOWN);
}

TEST_F(ResyncTest, NobodyAnsweringEndsTheGameAfterSixtySeconds) {
    as_host(SYNC_STATE_SPLINTERED);
    NetSession& s = g_net_session;
    g_resync.wait_started_ms = g_now;
    g_now += 59999;
    resync_collect_totals();
    EXPECT_EQ(count_sent(CHORE_END_GAME), 0);
    EXPECT_EQ(s.player_dropped[2] + s.player_dropped[3], 0);
    g_now += 2;
    resync_collect_totals();
    resync_collect_totals();
    EXPECT_EQ(count_sent(CHORE_END_GAME), 1);
    EXPECT_EQ(s.player_dropped[2] + s.player_dropped[3], 0);
}

// The budget counts packed bytes. A person's command in a fresh world is
// its index and 1,044 zero bytes: packed (above 200 bytes), an index of two
// bytes then 1,046 zeros is a block of 8 (head) + 2 + 2 (literal) + 3 (run)
// = 15 bytes; `pack_chore` counts 1 + 15 = 16, and the packet that goes
// carries a 5-byte header: 20 bytes.
TEST_F(ResyncTest, OnlyTheObjectsThatDifferAreSentWithinTheBudgetInPackedBytes) {
    as_host(SYNC_STATE_TABLES_KNOWN);
    NetSession& s = g_net_session;
    s.slot_dpid[3] = -1;
    compute_sync_checksums(1);
    // The client's sums: the 700 persons 300..999 differ.
    std::memcpy(g_sync_check.object_sums[2], g_sync_check.object_sums[1], sizeof g_sync_check.object_sums[1]);
    const int32_t first = sync_table_first(SYNC_CHI);
    for (int32_t k = 300; k < 1000; ++k) {
        g_sync_check.object_sums[2][first + k] += 1;
        SyncObject o;
        ASSERT_TRUE(sync_object(SYNC_CHI, k, o));
        for (uint32_t i = 0; i < o.length; ++i) ASSERT_EQ(o.data[i], 0) << "person " << k << " byte " << i;
    }
    g_resync.flags[SYNC_CHI] = 1;
    g_resync.sums_state[2] = 1;
    s.ping[2].average_ticks = 3;  // a slow link: 10,000 bytes a step
    resync_measure_objects();
    EXPECT_EQ(s.sync_state, SYNC_STATE_SENDING);
    EXPECT_EQ(g_resync.budget, 10000);
    EXPECT_EQ(g_resync.bytes_total, 700 * 16);
    // Each step sends until it passes 10,000 bytes: 501 packets of 20 bytes
    // (500 make 10,000, not past it), then waits for every acknowledgement.
    resync_send_objects();
    EXPECT_EQ(count_sent(CHORE_RESYNC_CHIMP), 501);
    EXPECT_EQ(g_resync.bytes_sent, 501 * 20);
    EXPECT_EQ(count_sent(CHORE_RESYNC_PROGRESS), 1);
    resync_send_objects();
    EXPECT_EQ(count_sent(CHORE_RESYNC_CHIMP), 501);
    ASSERT_EQ(s.receive_chore(CHORE_RESYNC_PROGRESS_ACK, CLIENT_ID, 0, nullptr, 0), 1);
    resync_send_objects();
    s.receive_chore(CHORE_RESYNC_PROGRESS_ACK, CLIENT_ID, 0, nullptr, 0);
    EXPECT_EQ(count_sent(CHORE_RESYNC_CHIMP), 700);
    EXPECT_EQ(g_resync.sent[SYNC_CHI], 700);
    EXPECT_EQ(g_resync.bytes_sent, 700 * 20);
    EXPECT_EQ(count_sent(CHORE_RESYNC_STRUCTURE), 0);
    EXPECT_EQ(count_sent(CHORE_RESYNC_GLOBALS), 1);
    EXPECT_EQ(s.sync_state, SYNC_STATE_ARRIVED);
}

// `pack_chore`: the bytes after the packet's header, packed as they would
// travel; nothing is sent, the ring and the parameters stay as they were.
TEST_F(ResyncTest, PackChoreCountsThePackedPayloadAndSendsNothing) {
    as_host(SYNC_STATE_TABLES_KNOWN);
    NetSession& s = g_net_session;
    const int32_t write_index = s.ring.ring_write_index;
    int32_t free_before = 0;
    for (const Chore& c : s.ring.entries) free_before += c.state == CHORE_FREE ? 1 : 0;
    SyncObject lord;
    ASSERT_TRUE(sync_object(SYNC_PLA, 3, lord));
    std::memset(lord.data, 0, lord.length);
    struct Case {
        int32_t type, p0, p1, bytes;
    };
    const Case cases[] = {
        // Lord 3, its record cleared: index 3 and 5,979 zero bytes: a block
        // of 8 + 3 (literal 1) + 3 (run) = 14, and 1.
        {CHORE_RESYNC_LORD, 3, 0, 15},
        // Never packed: the whole payload.
        {CHORE_RESYNC_LAYER_C, 2, 0, 2520},
        // Small payloads go as they are: the 64 bytes of the globals, the
        // 8 bytes of a splinter.
        {CHORE_RESYNC_GLOBALS, 0, 0, 64},
        {CHORE_SPLINTER, 0, 0, 8},
    };
    for (const Case& c : cases) {
        s.ring.chore_params[0] = c.p0;
        s.ring.chore_params[1] = c.p1;
        EXPECT_EQ(s.pack_chore(c.type), c.bytes) << c.type;
        EXPECT_EQ(s.ring.chore_params[0], c.p0) << c.type;
        EXPECT_EQ(s.ring.chore_params[1], c.p1) << c.type;
    }
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ(s.ring.ring_write_index, write_index);
    int32_t free_after = 0;
    for (const Chore& c : s.ring.entries) free_after += c.state == CHORE_FREE ? 1 : 0;
    EXPECT_EQ(free_after, free_before);
}

// A host that took over from one that went skips its next two sync checks
// once its repair is done (its sums and every total start anew); another
// repair's end skips none, nor does a client's.
TEST_F(ResyncTest, ANewHostSkipsTwoSyncChecksOnceItsRepairIsDone) {
    struct Case {
        bool host;
        int32_t migrated, skip;
    };
    const Case cases[] = {{true, 1, 2}, {true, 0, 0}, {false, 1, 0}};
    for (const Case& c : cases) {
        NetSession& s = g_net_session;
        if (c.host) as_host(SYNC_STATE_CONFIRMED);
        else as_client(SYNC_STATE_ARRIVED);
        s.migration_skip = c.migrated;
        s.sync_skip_count = 0;
        if (c.host) s.queue_chore(CHORE_RESYNC_DONE);
        else s.receive_chore(CHORE_RESYNC_DONE, HOST_ID, 0, nullptr, 0);
        EXPECT_EQ(s.sync_state, 0) << c.host << c.migrated;
        EXPECT_EQ(s.sync_skip_count, c.skip) << c.host << c.migrated;
        EXPECT_EQ(s.migration_skip, 0) << c.host << c.migrated;
    }
}

// The globals as the host sends them: each at its place of the 64 bytes
// (the serial counter +0, the random table's two last values +4 and +6,
// its cursors +8 and +12, nothing from +16 to +27, the wind's seven words
// of the plant table's header +28 to +55, the tick +56, the tick within
// the week +60), with no field past the record. A client whose globals all
// differ takes every one of them at the splinter's tick: after the
// rebuild that follows on both machines (which draws from the random
// table), its globals are the host's.
TEST_F(ResyncTest, TheGlobalsTravelAtTheirPlacesAndAClientTakesEveryOne) {
    RandomTable& random = g_random_table;
    Vegetation& v = g_vegetation;
    const int32_t wind[7] = {2, 17, 9, 1, 0, 1, 0};
    serial_counter = 0x12345;
    random.value_b = 0x1111;
    random.value_a = 0x2222;
    random.cursor_a = 1234;
    random.cursor_b = 5678;
    std::memcpy(&v.wind_level, wind, sizeof wind);
    g_lords_state.phase = 151;
    as_host(SYNC_STATE_SENDING);
    NetSession& s = g_net_session;
    s.ring.chore_io_overrun = 0;
    ASSERT_EQ(s.queue_chore(CHORE_RESYNC_GLOBALS), 1);
    EXPECT_EQ(s.ring.chore_io_overrun, 0);
    EXPECT_EQ(s.sync_state, SYNC_STATE_ARRIVED);
    const ResyncGlobals host = resync_globals_now();
    ASSERT_EQ(count_sent(CHORE_RESYNC_GLOBALS), 1);
    const std::vector<uint8_t> bytes = g_sent.back().bytes;
    ASSERT_EQ(bytes.size(), 64u);
    auto word = [&](int32_t at) {
        int32_t w = 0;
        std::memcpy(&w, bytes.data() + at, 4);
        return w;
    };
    EXPECT_EQ(word(0), 0x12345);
    EXPECT_EQ(word(4), 0x22221111);
    EXPECT_EQ(word(8), 1234);
    EXPECT_EQ(word(12), 5678);
    EXPECT_EQ(word(16), 0);
    EXPECT_EQ(word(20), 0);
    EXPECT_EQ(word(24), 0);
    for (int32_t k = 0; k < 7; ++k) EXPECT_EQ(word(28 + 4 * k), wind[k]) << k;
    EXPECT_EQ(word(56), 4321);
    EXPECT_EQ(word(60), 151);

    // The client's world: every global otherwise, the tick the same.
    serial_counter = 99;
    random.value_b = 7;
    random.value_a = 8;
    random.cursor_a = 1;
    random.cursor_b = 2;
    const int32_t calm[7] = {0, 3, 32, 0, 0, 0, 1};
    std::memcpy(&v.wind_level, calm, sizeof calm);
    g_lords_state.phase = 12;
    as_client(SYNC_STATE_SENDING);
    s.ring.chore_io_overrun = 0;
    ASSERT_EQ(s.receive_chore(CHORE_RESYNC_GLOBALS, HOST_ID, 0, bytes.data(), 64), 1);
    EXPECT_EQ(s.ring.chore_io_overrun, 0);
    EXPECT_EQ(g_resync.refused, 0);
    EXPECT_EQ(g_resync.globals_applied, 1);
    EXPECT_EQ(s.sync_state, SYNC_STATE_ARRIVED);
    const ResyncGlobals client = resync_globals_now();
    EXPECT_EQ(client.serial, 0x12345);
    EXPECT_EQ(client.random_values[0], host.random_values[0]);
    EXPECT_EQ(client.random_values[1], host.random_values[1]);
    EXPECT_EQ(client.random_cursors[0], host.random_cursors[0]);
    EXPECT_EQ(client.random_cursors[1], 5678);
    EXPECT_EQ(std::memcmp(client.plant_header, wind, sizeof wind), 0);
    EXPECT_EQ(client.tick, 4321);
    EXPECT_EQ(client.week_tick, 151);
    EXPECT_EQ(std::memcmp(&client, &host, sizeof host), 0);
}

// Globals whose values would index past their tables are refused whole,
// as the other records are: a cursor past the random table's 20,000
// values, a negative random value, a week tick of 200, a wind step past
// the sway table's 40 steps, a wind level of 3, the serial counter 0.
TEST_F(ResyncTest, GlobalsOutsideTheirTablesAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        int32_t at, value;
    };
    const Case cases[] = {
        {"a first cursor of 20,000", 8, 20000}, {"a second cursor of -1", 12, -1},
        {"a negative random value", 4, 0x8000}, {"a week tick of 200", 60, 200},
        {"a wind step of 40", 32, 40},          {"a wind level of 3", 28, 3},
        {"the serial counter 0", 0, 0},
    };
    as_client(SYNC_STATE_SENDING);
    NetSession& s = g_net_session;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t payload[64] = {};
        const int32_t serial = 500, tick = tick_counter;
        std::memcpy(payload, &serial, 4);
        std::memcpy(payload + 56, &tick, 4);
        std::memcpy(payload + c.at, &c.value, 4);
        const int32_t before = world_sum(), dropped = s.ring.dropped_chore_count;
        s.receive_chore(CHORE_RESYNC_GLOBALS, HOST_ID, 0, payload, 64);
        EXPECT_EQ(s.ring.dropped_chore_count, dropped + 1);
        EXPECT_EQ(world_sum(), before);
        EXPECT_EQ(s.sync_state, SYNC_STATE_SENDING);
    }
    // The same record within its tables is taken.
    uint8_t payload[64] = {};
    const int32_t serial = 500, tick = tick_counter;
    std::memcpy(payload, &serial, 4);
    std::memcpy(payload + 56, &tick, 4);
    ASSERT_EQ(s.receive_chore(CHORE_RESYNC_GLOBALS, HOST_ID, 0, payload, 64), 1);
    EXPECT_EQ(serial_counter, 500);
    EXPECT_EQ(s.sync_state, SYNC_STATE_ARRIVED);
}

TEST_F(ResyncTest, TheCommandsCarryTheRecordsWhole) {
    struct Case {
        int32_t type, bytes;
    };
    const Case cases[] = {
        {CHORE_RESYNC_CHIMP, 4 + 1044},   {CHORE_RESYNC_STRUCTURE, 4 + 712}, {CHORE_RESYNC_VEGETATION, 4 + 156},
        {CHORE_RESYNC_TRIBE, 4 + 520},    {CHORE_RESYNC_LORD, 4 + 5976},     {CHORE_RESYNC_MISSILE, 4 + 196},
        {CHORE_RESYNC_MOAT, 4 + 1600},    {CHORE_RESYNC_LINK, 4 + 516},      {CHORE_RESYNC_ZONE, 4 + 2000},
        {CHORE_RESYNC_LAYER_A, 8 + 2512}, {CHORE_RESYNC_LAYER_B, 8 + 2512},  {CHORE_RESYNC_LAYER_C, 8 + 2512},
        {CHORE_RESYNC_PIDI, 4 + 6400},    {CHORE_RESYNC_GLOBALS, 64},        {CHORE_RESYNC_REPORT, 48},
    };
    for (const Case& c : cases) EXPECT_EQ(chore_type_info(c.type)->length, c.bytes) << c.type;
    SyncObject o;
    ASSERT_TRUE(sync_object(SYNC_GAM, 0, o));
    EXPECT_EQ(chore_type_info(CHORE_RESYNC_GAME_BLOCK)->length, static_cast<int32_t>(4 + o.length));
}

}  // namespace
}  // namespace vk
