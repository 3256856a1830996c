// The network statistics page's rows and the repair box's progress.
#include "net/game_sync.h"
#include "net/net_session.h"
#include "net/resync.h"
#include "net/tick_pacing.h"
#include "platform/text/fonts.h"
#include "platform/sound/sound_director.h"
#include "ui/network_statistics.h"

#include "../../tools/datakit/text_table_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk {
namespace {

// Sets up a session with two occupied slots, the local player in slot 1, which is what makes the
// rows print figures for p1 and p2. The sync check and the repair are reset on both sides of a
// test because their globals would otherwise carry figures into the next one.
struct NetworkStatistics : ::testing::Test {
    void SetUp() {
        // No sync check or resynchronisation of a game before.
        reset_sync_check();
        reset_resync();
        NetSession& s = g_net_session;
        s.slot_dpid[1] = 1;
        s.slot_dpid[2] = 2;
        s.local_slot = 1;
    }
    void TearDown() {
        NetSession& s = g_net_session;
        s.slot_dpid[2] = -1;
        s.sync_state = 0;
        s.sync_total[1] = s.sync_total[2] = 0;
        s.sync_tick[1] = s.sync_tick[2] = 0;
        reset_sync_check();
        reset_resync();
    }
    // Builds all rows afresh on each call, so a test can change a global and read the result
    // straight away. An index past the rows produced gives an empty text.
    static std::string row(int32_t index) {
        NetStatsRow rows[NET_STATS_ROWS];
        const int32_t n = network_statistics_rows(rows, NET_STATS_ROWS);
        return index < n ? rows[index].text : "";
    }
    // Takes the index as given, without the check that row makes, so it is meant for rows known to
    // be filled.
    static int32_t colour(int32_t index) {
        NetStatsRow rows[NET_STATS_ROWS];
        network_statistics_rows(rows, NET_STATS_ROWS);
        return rows[index].colour;
    }
};

TEST_F(NetworkStatistics, TheSyncFiguresShowTheirLowTwelveBits) {
    NetSession& s = g_net_session;
    s.sync_total[1] = 0x12345;
    // Negative as a signed number, which checks that the cut to twelve bits ignores the sign:
    // 0xFABCDEF0 leaves ef0, as 0x12345 leaves 345.
    s.sync_total[2] = static_cast<int32_t>(0xFABCDEF0u);
    s.sync_tick[1] = 1800;
    s.sync_tick[2] = 1600;
    EXPECT_EQ(row(3), "Crcs  p1:345 p2:ef0");
    EXPECT_EQ(row(4), "Crc times 1800 1600");
    // 0x1001 loses its top digit and keeps its leading zeros, giving 001, while 0xFFF is the
    // largest value that fits and shows whole.
    g_sync_check.table_totals[1][SYNC_CHI] = 0x1001;
    g_sync_check.table_totals[1][SYNC_ZONE] = 0xFFF;
    EXPECT_EQ(row(6), "CHI:001  STR:000  VEG:000  TRI:000  PLA:000GAM:000");
    EXPECT_EQ(row(7), "  LAY:000  FLY:000  MOAT:000  TELE:000  PIDI:000  ZONE:fff");
}

TEST_F(NetworkStatistics, TheLogicalSpeedIsTheLastFramesTicksAndTheAmbienceRowFollowsTheLag) {
    NetSession& s = g_net_session;
    s.relative_time = -4;
    // A copy of the frame's tick record, put back at the end because TearDown does not restore it.
    const FrameTicks held = g_frame_ticks;
    g_frame_ticks.ticks_this_frame = 3;
    EXPECT_EQ(row(2), "Relative time: -4  Logical speed: 3");
    g_sound_director.ambient_counters[7] = 12;
    g_sound_director.ambient_counters[8] = 40;
    EXPECT_EQ(row(11), "River/Birds Requests: 12, 40");
    g_sound_director.ambient_counters[7] = g_sound_director.ambient_counters[8] = 0;
    g_frame_ticks = held;
    s.relative_time = 0;
}

TEST_F(NetworkStatistics, TheStateRowSaysWhetherTheGameIsInStep) {
    NetSession& s = g_net_session;
    s.sync_state = 0;
    EXPECT_EQ(row(5), "Game in sync");
    EXPECT_EQ(colour(5), 0x00FFFFFF);
    s.sync_state = SYNC_STATE_SPLINTERED;
    EXPECT_EQ(row(5), "GAME SPLINTERED - Resyncing");
    // The colour changes together with the text, so both are checked in each state.
    EXPECT_EQ(colour(5), 0x000000FF);
}

TEST_F(NetworkStatistics, TheRepairBoxFillsWithTheBytesSent) {
    NetSession& s = g_net_session;
    struct Case {
        int32_t state, sent, total, permille;
    };
    // With 1000 of 4000 bytes sent the result is 250. Sending 5000 of 4000 would give 1250 and is
    // held at 1000. A total of 0 gives 0 while splintered, but once the data has arrived the box
    // is full whatever the byte counts say.
    const Case cases[] = {
        {SYNC_STATE_SPLINTERED, 0, 0, 0},       {SYNC_STATE_SENDING, 0, 4000, 0}, {SYNC_STATE_SENDING, 1000, 4000, 250},
        {SYNC_STATE_SENDING, 5000, 4000, 1000}, {SYNC_STATE_ARRIVED, 0, 0, 1000},
    };
    for (const Case& c : cases) {
        s.sync_state = c.state;
        g_resync.bytes_sent = c.sent;
        g_resync.bytes_total = c.total;
        EXPECT_EQ(resync_progress_permille(), c.permille) << c.sent << "/" << c.total;
    }
}

// The box's time line: with autosave off (minutes 0) text 53; otherwise,
// while nobody has answered the repair's step and its 60 s have not run out,
// texts 54 and 55, the minutes left (at least 1) and text 56; else 54 alone.
TEST_F(NetworkStatistics, TheRepairBoxSaysHowLongTheGameWaitsForAnAnswer) {
    // Loading the test table replaces the global texts, so the whole text system is kept and put
    // back at the end.
    const TextSystem held = g_text_system;
    const std::vector<uint8_t> table = datakit::make_text_table();
    ASSERT_EQ(g_text_system.load_text_table_bytes(table.data(), table.size()), 1);
    const std::string wait = get_text(76, 54);
    const std::string ends = wait + " " + get_text(76, 55) + " 1 " + get_text(76, 56);
    // If the table lacked this text, the expected lines would be built from nothing and could
    // match by accident.
    ASSERT_FALSE(wait.empty());
    NetSession& s = g_net_session;
    const int32_t minutes = s.autosave_minutes;
    struct Case {
        int32_t autosave, answered;
        uint32_t now;
        std::string line;
    };
    // The step's wait began at 5,000 ms.
    const Case cases[] = {
        {0, 0, 5000, get_text(76, 53)}, {0, 0, 70000, get_text(76, 53)}, {10, 0, 5000, ends}, {5, 0, 64999, ends},
        {10, 0, 65000, wait},           {20, 0, 900000, wait},           {10, 1, 5000, wait},
    };
    for (const Case& c : cases) {
        s.autosave_minutes = c.autosave;
        g_resync.wait_started_ms = 5000;
        g_resync.answer_seen = c.answered;
        char line[160];
        resync_time_line(line, sizeof line, c.now);
        EXPECT_EQ(std::string(line), c.line) << c.autosave << " " << c.answered << " " << c.now;
    }
    s.autosave_minutes = minutes;
    g_text_system = held;
}

}  // namespace
}  // namespace vk
