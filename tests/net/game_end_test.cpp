// Saving a networked game together, players leaving, the end vote, team
// victory and alliances, through the command ring as the machines run them;
// and the forged commands (an acceptance without an offer, a vote from a
// player who left, a save asked by a player who is not the host, a quit for
// someone else's lord) that change nothing and are counted.
#include "buildings/buildings_fixture.h"

#include "net/alliances.h"
#include "net/chat.h"
#include "net/game_end.h"
#include "net/game_notices.h"
#include "net/game_sync.h"
#include "net/mp_game_start.h"
#include "net/resync.h"
#include "net/session_commands.h"
#include "people/chimps.h"
#include "platform/files/file_paths.h"
#include "platform/savedata/save_file_reader.h"
#include "world/camera.h"
#include "platform/input/text_fields.h"
#include "ui/notice_receiver.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace vk {
namespace {

struct Sent {
    int32_t type, destination;
    std::vector<uint8_t> payload;
};
std::vector<Sent> g_sent;
void record_sent(void*, int32_t type, int32_t, const uint8_t* payload, int32_t length, int32_t destination) {
    g_sent.push_back({type, destination, std::vector<uint8_t>(payload, payload + length)});
}

uint32_t g_now = 1000;
uint32_t test_clock() { return g_now; }

// Little-endian payload bytes.
std::vector<uint8_t> le(std::initializer_list<std::pair<int32_t, int32_t>> fields) {
    std::vector<uint8_t> b;
    for (const auto& [v, n] : fields)
        for (int32_t i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return b;
}

// A networked game of three players: lord k played by id 10 + k; this
// machine is `local` (the host when local is 1).
class GameEndTest : public test::SimulationTest {
protected:
    NetSession& s = g_net_session;
    std::string folder_, previous_;
    int32_t dropped_before = 0;

    void SetUp() override {
        test::SimulationTest::SetUp();
        char templ[] = "/tmp/vk-game-end-XXXXXX";
        ASSERT_NE(::mkdtemp(templ), nullptr);
        folder_ = templ;
        char cwd[PATH_MAX];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        previous_ = cwd;
        ASSERT_EQ(::chdir(folder_.c_str()), 0);
        std::filesystem::create_directories("saves");
        g_sent.clear();
        g_now = 1000;
        reset_game_end();
        g_game_end.clock = test_clock;
        s.reset_chore_ring();
        s.handlers = chore_handler_table;
        g_game_facts.game_in_progress = 1;
        g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
        lords.reset_teams();
        be(1);
        tick_counter = 100;
        s.session_speed = 40;
        s.chore_latency = 0;
        s.high_peer_tick = 0;
        s.catch_up_speed = 1;
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) {
            s.slot_dpid[k] = k >= 1 && k <= 3 ? 10 + k : -1;
            s.player_dropped[k] = s.sync_excluded[k] = s.peer_gone[k] = 0;
            std::snprintf(s.player_name[k], sizeof s.player_name[k], "Lord%d", k);
        }
        dropped_before = s.ring.dropped_chore_count;
    }
    void TearDown() override {
        s.reset_chore_ring();
        // A load's epochs and the launch's slot claims of a test's game.
        s.reset_load_epochs();
        s.game_started = 0;
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) s.slot_remapped[k] = s.save_slot_claimed[k] = 0;
        s.packet_sink = nullptr;
        s.networked = 0;
        s.is_host = 0;
        s.local_slot = 1;
        s.local_dpid = 1;
        s.host_dpid = 0;
        s.sender_slot = 1;
        s.wait_state = 0;
        s.catch_up_speed = 1;
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) {
            s.slot_dpid[k] = k == 1 ? 1 : -1;
            s.player_dropped[k] = s.sync_excluded[k] = s.peer_gone[k] = 0;
            s.player_name[k][0] = 0;
        }
        g_game_end.clock = net_clock_ms;
        reset_game_end();
        EXPECT_EQ(::chdir(previous_.c_str()), 0);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        test::SimulationTest::TearDown();
    }

    // This machine plays lord `local`; lord 1 hosts.
    void be(int32_t local) {
        s.networked = 1;
        s.local_slot = local;
        s.local_dpid = 10 + local;
        s.host_dpid = 11;
        s.is_host = local == 1 ? 1 : 0;
        s.packet_sink = record_sent;
        s.packet_sink_context = nullptr;
    }
    int32_t refused() const { return s.ring.dropped_chore_count - dropped_before; }

    // A lock-step command from lord `from`, run at the next tick.
    void deliver(int32_t type, int32_t from, const std::vector<uint8_t>& payload) {
        ASSERT_EQ(
            s.receive_chore(type, 10 + from, tick_counter + 1, payload.data(), static_cast<int32_t>(payload.size())),
            1);
        ++tick_counter;
        s.run_due_chores();
    }
    // An immediate command from lord `from`: runs on receipt.
    void arrive(int32_t type, int32_t from, const std::vector<uint8_t>& payload = {}) {
        s.receive_chore(type, 10 + from, 0, payload.data(), static_cast<int32_t>(payload.size()));
    }
    void alliance(int32_t from, int32_t other, int32_t kind) {
        deliver(CHORE_ALLIANCE, from, le({{other, 2}, {kind, 1}}));
    }
    std::vector<uint8_t> save_payload(const char* name) {
        std::vector<uint8_t> p = le({{tick_counter, 4}, {0, 4}, {0, 1}});
        p.resize(42, 0);
        std::memcpy(p.data() + 9, name, std::strlen(name));
        return p;
    }
    int32_t sent_of(int32_t type) const {
        int32_t n = 0;
        for (const Sent& x : g_sent) n += x.type == type ? 1 : 0;
        return n;
    }
    static std::vector<char> file_bytes(const char* path) {
        std::ifstream f(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
};

// --- Alliances ---

TEST_F(GameEndTest, AnOfferAcceptedInTimeMakesOneTeamOnEveryMachine) {
    for (int32_t local : {1, 2, 3}) {
        SCOPED_TRACE(local);
        be(local);
        lords.reset_teams();
        lords.game.alliance_offer_tick[2] = lords.game.alliance_offer_to[2] = 0;
        alliance(2, 3, ALLIANCE_OFFER);
        // The offer is known alike on every machine.
        EXPECT_EQ(lords.game.alliance_offer_to[2], 3);
        EXPECT_EQ(lords.game.alliance_offer_tick[2], tick_counter);
        alliance(3, 2, ALLIANCE_ACCEPT);
        EXPECT_EQ(lords.game.teams[2], 3);
        EXPECT_EQ(lords.game.teams[3], 3);
        EXPECT_EQ(lords.game.teams[1], 1);
        EXPECT_EQ(lords.game.alliance_offer_tick[2], 0) << "an offer is taken once";
    }
    EXPECT_EQ(refused(), 0);
}

TEST_F(GameEndTest, AnAcceptanceWithoutAnOpenOfferToItsSenderIsRefused) {
    // No offer at all.
    alliance(3, 2, ALLIANCE_ACCEPT);
    EXPECT_EQ(lords.game.teams[2], 2);
    EXPECT_EQ(refused(), 1);
    // An offer made to someone else.
    alliance(2, 1, ALLIANCE_OFFER);
    alliance(3, 2, ALLIANCE_ACCEPT);
    EXPECT_EQ(lords.game.teams[2], 2);
    EXPECT_EQ(refused(), 2);
    // An offer that lapsed: 10 s of game time at 40 ticks a second.
    alliance(2, 3, ALLIANCE_OFFER);
    const int32_t offered = lords.game.alliance_offer_tick[2];
    tick_counter = offered + 400;
    expire_alliance_offers();
    EXPECT_EQ(lords.game.alliance_offer_tick[2], offered) << "400 ticks old: still open";
    tick_counter = offered + 401;
    expire_alliance_offers();
    EXPECT_EQ(lords.game.alliance_offer_tick[2], 0);
    alliance(3, 2, ALLIANCE_ACCEPT);
    EXPECT_EQ(lords.game.teams[2], 2);
    EXPECT_EQ(refused(), 3);
    // A slot out of range or one's own.
    alliance(2, 9, ALLIANCE_OFFER);
    alliance(2, 2, ALLIANCE_OFFER);
    EXPECT_EQ(refused(), 5);
}

TEST_F(GameEndTest, AnAllyCannotTakeASecondAllyAndALeaverTakesTheLowestFreeTeam) {
    s.slot_dpid[4] = 14;
    alliance(2, 3, ALLIANCE_OFFER);
    alliance(3, 2, ALLIANCE_ACCEPT);
    ASSERT_EQ(lords.game.teams[2], 3);
    // Lord 4 offers to lord 3, who already has an ally: the acceptance does nothing.
    alliance(4, 3, ALLIANCE_OFFER);
    alliance(3, 4, ALLIANCE_ACCEPT);
    EXPECT_EQ(lords.game.teams[4], 4);
    EXPECT_EQ(lords.game.teams[3], 3);
    // Lord 2 leaves: teams 1, 3 and 4 are held, 2 is the lowest free.
    alliance(2, 0, ALLIANCE_LEAVE);
    EXPECT_EQ(lords.game.teams[2], 2);
    // With only two teams in use the last two lone lords do not ally.
    s.slot_dpid[4] = -1;
    s.slot_dpid[3] = -1;
    alliance(2, 1, ALLIANCE_OFFER);
    EXPECT_EQ(lords.game.alliance_offer_tick[2], 0);
}

TEST_F(GameEndTest, TheAllianceClickAcceptsAnOfferLeavesAnAllianceOrOffersOne) {
    s.slot_dpid[4] = 14;
    be(2);
    // {offer from 3 to 2 open, 2 and 3 allied, players} -> kind queued (-1 none).
    struct Case {
        bool offered, allied;
        int32_t players, kind;
    };
    const Case cases[] = {
        {false, false, 4, ALLIANCE_OFFER},
        {true, false, 4, ALLIANCE_ACCEPT},
        {false, true, 4, ALLIANCE_LEAVE},
        {false, false, 2, -1},
        {true, false, 2, -1},
    };
    for (const Case& c : cases) {
        lords.reset_teams();
        lords.game.alliance_offer_tick[3] = c.offered ? 50 : 0;
        lords.game.alliance_offer_to[3] = c.offered ? 2 : 0;
        if (c.allied) lords.game.teams[3] = 2;
        s.slot_dpid[1] = c.players == 4 ? 11 : -1;
        s.slot_dpid[4] = c.players == 4 ? 14 : -1;
        g_sent.clear();
        EXPECT_EQ(alliance_click(3), c.kind) << c.offered << c.allied << c.players;
        EXPECT_EQ(sent_of(CHORE_ALLIANCE), c.kind < 0 ? 0 : 1);
        if (c.kind >= 0) {
            EXPECT_EQ(g_sent.back().payload, le({{3, 2}, {c.kind, 1}}));
        }
        s.reset_chore_ring();
    }
    // A lord already in a team of two offers nothing to a third.
    s.slot_dpid[1] = 11;
    s.slot_dpid[4] = 14;
    lords.reset_teams();
    lords.game.teams[1] = 2;
    EXPECT_EQ(alliance_click(3), -1);
    EXPECT_EQ(alliance_click(9), -1);
    EXPECT_EQ(alliance_click(2), -1);
}

TEST_F(GameEndTest, DifferentVersionsClearTheReadySwitchAndTheOlderPlayersAreWarnedOnce) {
    s.game_started = 0;
    for (int32_t k = 1; k <= 3; ++k) {
        s.player_version[k] = GAME_VERSION;
        s.name_received[k] = 1;
    }
    s.ready[1] = 1;
    lobby_consensus_tick();
    EXPECT_EQ(g_team_play.versions_agree, 1);
    EXPECT_EQ(s.ready[1], 1);
    // Lord 3 has not sent his name yet: nothing is judged.
    s.player_version[3] = GAME_VERSION - 1;
    s.name_received[3] = 0;
    lobby_consensus_tick();
    EXPECT_EQ(g_team_play.versions_agree, 1);
    s.name_received[3] = 1;
    g_sent.clear();
    lobby_consensus_tick();
    EXPECT_EQ(g_team_play.versions_agree, 0);
    EXPECT_EQ(s.ready[1], 0);
    EXPECT_EQ(sent_of(CHORE_READY_TEAMS), 1);
    EXPECT_EQ(sent_of(CHORE_CHAT), 1) << "the older player is warned";
    s.ready[1] = 1;
    lobby_consensus_tick();
    EXPECT_EQ(s.ready[1], 0) << "a ready switch cannot stay set";
    EXPECT_EQ(sent_of(CHORE_CHAT), 1) << "warned once";
    g_team_play.versions_agree = 1;
    for (int32_t k = 1; k <= 3; ++k) s.player_version[k] = s.name_received[k] = 0;
}

// --- Team victory ---

TEST_F(GameEndTest, TheLastTeamWithALivingLordWinsOnItsTick) {
    // Lords 1 and 2 allied (team 1) against lord 3; then a three-team game.
    struct Case {
        int32_t teams[4];
        std::vector<int32_t> falls;
        int16_t winners[4];
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, {2, 3}, {0, 1, 0, 0}},
        {{0, 1, 1, 3}, {3}, {0, 1, 1, 0}},
        {{0, 1, 1, 3}, {1}, {0, 0, 0, 0}},  // one of two allies falls: both play on
    };
    for (const Case& c : cases) {
        lords.game = GameBlock{};
        for (int32_t k = 1; k <= 8; ++k) {
            lords.lords[k].defeated_by = 0;
            lords.lords[k].outcome = 0;
        }
        std::memcpy(lords.game.teams, c.teams, sizeof c.teams);
        g_game_notices.clear();
        check_team_victory();
        for (size_t i = 0; i + 1 < c.falls.size(); ++i) {
            lords.lords[c.falls[i]].defeated_by = 1;
            check_team_victory();
        }
        EXPECT_EQ(lords.game.game_decided, 0) << "two teams still stand";
        lords.lords[c.falls.back()].defeated_by = 1;
        tick_counter = 777;
        check_team_victory();
        const bool decided = c.winners[1] + c.winners[2] + c.winners[3] > 0;
        EXPECT_EQ(lords.game.game_decided, decided ? 1 : 0);
        if (!decided) continue;
        EXPECT_EQ(lords.game.decision_tick, 777);
        for (int32_t k = 1; k <= 3; ++k) {
            EXPECT_EQ(lords.game.winners[k], c.winners[k]) << k;
            EXPECT_EQ(lords.lords[k].outcome, 1) << k;
        }
        EXPECT_EQ(lords.lords[4].outcome, 0) << "an empty slot is not in the game";
        GameNotice n;
        ASSERT_TRUE(g_game_notices.take(n));
        EXPECT_EQ(n.kind, NOTICE_OVERLAY);
        EXPECT_EQ(n.args[0], 16);
    }
}

TEST_F(GameEndTest, AGameOfOneTeamIsNeverDecidedAndLeaversLoseTheirTeam) {
    s.slot_dpid[2] = s.slot_dpid[3] = -1;
    check_team_victory();
    check_team_victory();
    EXPECT_EQ(lords.game.game_decided, 0);
    // Three teams at the start; two players leave: the third team wins.
    lords.game = GameBlock{};
    lords.reset_teams();
    s.slot_dpid[2] = 12;
    s.slot_dpid[3] = 13;
    check_team_victory();
    s.slot_dpid[2] = -1;
    check_team_victory();
    EXPECT_EQ(lords.game.game_decided, 0);
    s.slot_dpid[3] = -1;
    check_team_victory();
    EXPECT_EQ(lords.game.game_decided, 1);
    EXPECT_EQ(lords.game.winners[1], 1);
}

TEST_F(GameEndTest, OnTheHillTheLastPlayerWhoseHoldRanOutWinsWhileTeamsStillStand) {
    // Lords 1..3 play; lord 4 is the computer's and owns the hill.
    struct Case {
        int32_t hill_lord;
        int32_t countdown[4];
        int16_t winners[4];
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}, {0, 0, 0, 0}},  // no hill: three teams stand, nobody wins
        {4, {0, 5, 7, 9}, {0, 0, 0, 0}},  // everyone still has hill time to hold
        {4, {0, 5, 0, 9}, {0, 0, 1, 0}},  // lord 2 held the hill out
        {4, {0, 0, 0, 9}, {0, 0, 1, 0}},  // the last such slot wins
    };
    for (const Case& c : cases) {
        lords.game = GameBlock{};
        lords.reset_teams();
        lords.game.hill_lord = c.hill_lord;
        for (int32_t k = 1; k <= 8; ++k) {
            lords.lords[k].defeated_by = 0;
            lords.lords[k].outcome = 0;
            lords.lords[k].hill_countdown = k <= 3 ? c.countdown[k] : 0;
        }
        check_team_victory();
        const bool decided = c.winners[1] + c.winners[2] + c.winners[3] > 0;
        EXPECT_EQ(lords.game.game_decided, decided ? 1 : 0) << c.hill_lord << c.countdown[1] << c.countdown[2];
        for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(lords.game.winners[k], c.winners[k]) << k;
    }
    // Allied with the holder, lord 3 wins with him.
    lords.game = GameBlock{};
    lords.game.teams[1] = 1;
    lords.game.teams[2] = lords.game.teams[3] = 2;
    lords.game.hill_lord = 4;
    lords.lords[1].hill_countdown = 3;
    lords.lords[2].hill_countdown = 0;
    lords.lords[3].hill_countdown = 4;
    check_team_victory();
    EXPECT_EQ(lords.game.winners[1], 0);
    EXPECT_EQ(lords.game.winners[2], 1);
    EXPECT_EQ(lords.game.winners[3], 1);
}

TEST_F(GameEndTest, TheDecisionClearsTheSynchronisedSelectionsAndAsksForTheResult) {
    g_chimp_manager.sync_selection_count[2] = 3;
    g_chimp_manager.sync_selection_count[3] = 1;
    g_game_notices.clear();
    lords.lords[2].defeated_by = 1;
    lords.lords[3].defeated_by = 1;
    check_team_victory();
    ASSERT_EQ(lords.game.game_decided, 1);
    for (int32_t k = 0; k <= 8; ++k) EXPECT_EQ(g_chimp_manager.sync_selection_count[k], 0) << k;
    bool overlay = false, decided = false;
    GameNotice n;
    while (g_game_notices.take(n)) {
        overlay = overlay || (n.kind == NOTICE_OVERLAY && n.args[0] == 16 && n.args[1] == 1);
        decided = decided || n.kind == NOTICE_GAME_DECIDED;
    }
    EXPECT_TRUE(overlay);
    EXPECT_TRUE(decided);
    lords.lords[2].defeated_by = lords.lords[3].defeated_by = 0;
}

// --- Leaving ---

TEST_F(GameEndTest, AQuitRemovesTheLordsPossessionsAndOnlyItsPlayerOrTheHostMayAskIt) {
    be(2);
    const int32_t house = build_live(BUILDING_WOODCUTTERS_HUT, 3, 150, 150);
    const int32_t own = build_live(BUILDING_WOODCUTTERS_HUT, 2, 170, 150);
    ASSERT_NE(house, 0);
    // Lord 2 names lord 3: not his to end.
    deliver(CHORE_PLAYER_QUIT, 2, le({{3, 2}, {61, 2}}));
    EXPECT_EQ(s.slot_dpid[3], 13);
    EXPECT_EQ(refused(), 1);
    // Lord 3 quits himself.
    deliver(CHORE_PLAYER_QUIT, 3, le({{3, 2}, {61, 2}}));
    EXPECT_EQ(s.slot_dpid[3], -1);
    EXPECT_STREQ(s.player_name[3], "");
    EXPECT_EQ(s.sync_excluded[3], 1);
    ticks(3);
    EXPECT_EQ(table.slots[house].state, STRUCTURE_FREE) << "his buildings are gone";
    EXPECT_NE(table.slots[own].state, STRUCTURE_FREE) << "the others keep theirs";
    // A second quit for the empty slot only lowers the catch-up.
    const int32_t speed = s.catch_up_speed;
    deliver(CHORE_PLAYER_QUIT, 1, le({{3, 2}, {62, 2}}));
    EXPECT_EQ(s.catch_up_speed, speed);  // +40 on arrival, -40 at its tick
    EXPECT_EQ(refused(), 1);
}

TEST_F(GameEndTest, TheLocalPlayersRemovalIsToldOnceAndADropOnlyFromTheHostDuringAWait) {
    be(2);
    g_chat.message_text[0] = 0;
    deliver(CHORE_PLAYER_QUIT, 1, le({{2, 2}, {62, 2}}));
    EXPECT_EQ(g_game_end.local_drop_shown, 1);
    EXPECT_EQ(s.slot_dpid[2], 12) << "the local lord is not removed here";
    std::strcpy(g_chat.message_text, "unchanged");
    s.wait_state = 1;
    arrive(CHORE_PLAYER_DROPPED, 1, le({{2, 2}, {63, 2}}));
    EXPECT_STREQ(g_chat.message_text, "unchanged") << "told once per game";
    // A drop from a player who is not the host, or outside a standstill.
    arrive(CHORE_PLAYER_DROPPED, 3, le({{1, 2}, {63, 2}}));
    EXPECT_EQ(s.slot_dpid[1], 11);
    s.wait_state = 0;
    const int32_t before = refused();
    arrive(CHORE_PLAYER_DROPPED, 1, le({{3, 2}, {63, 2}}));
    EXPECT_EQ(s.slot_dpid[3], 13);
    EXPECT_EQ(refused(), before + 1);
    s.wait_state = 1;
    arrive(CHORE_PLAYER_DROPPED, 1, le({{3, 2}, {63, 2}}));
    EXPECT_EQ(s.slot_dpid[3], -1);
}

TEST_F(GameEndTest, APlayerGoneDuringAStandstillIsDroppedByTheHostAlone) {
    s.wait_state = 1;
    be(2);
    s.drop_player(3);
    EXPECT_EQ(sent_of(CHORE_PLAYER_DROPPED), 0) << "a client leaves the drop to the host";
    EXPECT_EQ(s.slot_dpid[3], 13);
    be(1);
    s.drop_player(3);
    EXPECT_EQ(sent_of(CHORE_PLAYER_DROPPED), 1);
    EXPECT_EQ(s.slot_dpid[3], -1) << "the host removes him as the others do on receipt";
    EXPECT_EQ(refused(), 0);
}

TEST_F(GameEndTest, ADroppedPlayerHasAnsweredEveryStepOfTheRepair) {
    be(2);
    s.sync_state = SYNC_STATE_SENDING;
    clear_resync_answers();
    arrive(CHORE_PLAYER_DROPPED, 1, le({{3, 2}, {63, 2}}));
    ASSERT_EQ(s.slot_dpid[3], -1);
    // This repair and the next one alike: his report, both sums and the
    // progress count as given; the players still here still owe theirs.
    for (int32_t repair = 0; repair < 2; ++repair) {
        EXPECT_EQ(g_resync.report_received[3], 1) << repair;
        EXPECT_EQ(g_resync.sums_state[3], 2) << repair;
        EXPECT_EQ(g_resync.progress_ack[3], 1) << repair;
        EXPECT_EQ(g_resync.report_received[1], 0) << repair;
        EXPECT_EQ(g_resync.sums_state[1], 0) << repair;
        clear_resync_answers();
    }
    s.sync_state = 0;
    reset_resync();
}

// --- Saving together ---

TEST_F(GameEndTest, OnlyTheHostSavesAndTheWaitEndsWhenEveryoneReported) {
    deliver(CHORE_SAVE_GAME, 2, save_payload("castle"));
    EXPECT_EQ(s.wait_state, 0);
    EXPECT_EQ(refused(), 1);
    EXPECT_FALSE(std::filesystem::exists("saves/castle.msv"));
    // Path characters never make a file.
    deliver(CHORE_SAVE_GAME, 1, save_payload("../castle"));
    EXPECT_EQ(refused(), 2);

    deliver(CHORE_SAVE_GAME, 1, save_payload("castle"));
    EXPECT_EQ(s.wait_state, 1);
    EXPECT_TRUE(std::filesystem::exists("saves/castle.msv"));
    EXPECT_EQ(s.save_header_tick, tick_counter);
    EXPECT_EQ(s.save_header_checksum, chimp_table_checksum());
    wait_all_saved();
    EXPECT_EQ(s.wait_state, 1) << "two players still saving";
    arrive(CHORE_SAVE_DONE, 2);
    wait_all_saved();
    EXPECT_EQ(s.wait_state, 1);
    arrive(CHORE_SAVE_DONE, 3);
    wait_all_saved();
    EXPECT_EQ(s.wait_state, 0);
    EXPECT_EQ(sent_of(CHORE_WAIT_END), 1);
    // A client's save makes it report at once; the wait ends only by the host.
    be(2);
    deliver(CHORE_SAVE_GAME, 1, save_payload("castle2"));
    EXPECT_EQ(s.wait_state, 1);
    EXPECT_EQ(sent_of(CHORE_SAVE_DONE), 1);
    arrive(CHORE_WAIT_END, 3);
    EXPECT_EQ(s.wait_state, 1);
    arrive(CHORE_WAIT_END, 1);
    EXPECT_EQ(s.wait_state, 0);
}

// A client whose disk refuses the file still reports that it ran the save
// (the host's wait ends with everyone in the game) and its player is told
// on his message line; the host's wait ends without dropping him.
TEST_F(GameEndTest, AClientWhoseSaveFailsStillReportsAndIsToldSo) {
    be(2);
    // This machine's saves folder cannot take a file.
    std::filesystem::remove_all("saves");
    { std::ofstream("saves") << "not a folder"; }
    clear_messages();
    deliver(CHORE_SAVE_GAME, 1, save_payload("castle"));
    EXPECT_NE(g_game_end.last_save_result, SAVE_OK);
    EXPECT_EQ(s.wait_state, 1);
    EXPECT_EQ(sent_of(CHORE_SAVE_DONE), 1) << "the report goes out all the same";
    const MessageEntry& line = message_entry_back(0);
    EXPECT_EQ(line.active, 1);
    EXPECT_EQ(line.sender_slot, 2);
    EXPECT_EQ(std::string(line.text), "Not saved here: the file could not be written; any older file is kept.");
    arrive(CHORE_WAIT_END, 1);
    ASSERT_EQ(s.wait_state, 0);

    // On the host: both reports arrive, the wait ends, nobody is dropped.
    std::filesystem::remove("saves");
    std::filesystem::create_directories("saves");
    be(1);
    g_sent.clear();
    deliver(CHORE_SAVE_GAME, 1, save_payload("castle"));
    arrive(CHORE_SAVE_DONE, 2);
    arrive(CHORE_SAVE_DONE, 3);
    wait_all_saved();
    EXPECT_EQ(s.wait_state, 0);
    EXPECT_EQ(sent_of(CHORE_WAIT_END), 1);
    EXPECT_EQ(sent_of(CHORE_PLAYER_DROPPED), 0);
    for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(s.slot_dpid[k], 10 + k) << k;
}

// The progress box of a networked save names what runs: text 46 for the
// session's autosave, 32 for a save a player asked for.
TEST_F(GameEndTest, TheSavesBoxSaysAutosaveForTheSessionsAutosave) {
    for (int32_t autosave : {0, 1}) {
        be(2);
        g_game_notices.clear();
        std::vector<uint8_t> p = save_payload(autosave ? "autosave" : "castle");
        p[8] = static_cast<uint8_t>(autosave);
        deliver(CHORE_SAVE_GAME, 1, p);
        ASSERT_EQ(s.wait_state, 1);
        GameNotice n;
        int32_t question = 0;
        while (g_game_notices.take(n))
            if (n.kind == NOTICE_POPUP && n.args[0] == 14) question = n.args[2];
        EXPECT_EQ(question, autosave ? 46 : 32) << autosave;
        arrive(CHORE_WAIT_END, 1);
        ASSERT_EQ(s.wait_state, 0);
    }
}

TEST_F(GameEndTest, TheHostsWaitDropsTheSilentAfterFortyFiveSecondsOrEndsTheGame) {
    // One report, then silence: the silent player is dropped (reason 63).
    deliver(CHORE_SAVE_GAME, 1, save_payload("castle"));
    arrive(CHORE_SAVE_DONE, 2);
    g_now += SAVE_WAIT_MS;
    wait_all_saved();
    EXPECT_EQ(s.wait_state, 1) << "45 s exactly: still waiting";
    g_now += 1;
    wait_all_saved();
    EXPECT_EQ(s.wait_state, 0);
    EXPECT_EQ(s.slot_dpid[3], -1);
    EXPECT_EQ(s.slot_dpid[2], 12);
    ASSERT_EQ(sent_of(CHORE_PLAYER_DROPPED), 1);
    for (const Sent& x : g_sent) {
        if (x.type == CHORE_PLAYER_DROPPED) {
            EXPECT_EQ(x.payload, le({{3, 2}, {63, 2}}));
        }
    }
    // No report at all: the game ends for everyone.
    g_sent.clear();
    g_game_notices.clear();
    deliver(CHORE_SAVE_GAME, 1, save_payload("castle3"));
    g_now += SAVE_WAIT_MS + 1;
    wait_all_saved();
    EXPECT_EQ(sent_of(CHORE_END_GAME), 1);
    GameNotice n;
    bool leave = false;
    while (g_game_notices.take(n)) leave |= n.kind == NOTICE_ANSWER_YES && n.args[0] == GAME_QUESTION_LEAVE;
    EXPECT_TRUE(leave);
    // A report from a player who left is not taken.
    s.networked = 1;
    s.wait_state = 1;
    const int32_t before = refused();
    arrive(CHORE_SAVE_DONE, 3);
    EXPECT_EQ(refused(), before + 1);
}

TEST_F(GameEndTest, TheSharedSaveIsTheSameWhateverThisMachineShowsAndLoadsBackItsOwnLord) {
    lords.lords[2].goods[2] = 77;
    g_world_view.scroll_x = 40;
    g_chimp_manager.slots[5].selected = 1;
    ASSERT_EQ(write_shared_save("one", 100, 5), SAVE_OK);
    EXPECT_EQ(g_chimp_manager.slots[5].selected, 1) << "what this machine shows is put back";
    EXPECT_EQ(g_world_view.scroll_x, 40);
    EXPECT_EQ(s.local_slot, 1);
    // Another machine: lord 2, another view, another selection.
    be(2);
    g_world_view.scroll_x = 300;
    g_chimp_manager.slots[5].selected = 0;
    g_chimp_manager.slots[9].selected = 1;
    ASSERT_EQ(write_shared_save("two", 100, 5), SAVE_OK);
    const std::vector<char> one = file_bytes("saves/one.msv"), two = file_bytes("saves/two.msv");
    ASSERT_GT(one.size(), 2032u);
    EXPECT_TRUE(one == two) << "the files differ";

    // The load keeps this machine's lord and replaces the world.
    lords.lords[2].goods[2] = 3;
    tick_counter = 900;
    ASSERT_EQ(load_networked_game("one"), SAVE_OK);
    EXPECT_EQ(s.local_slot, 2);
    EXPECT_EQ(lords.lords[2].goods[2], 77);
    EXPECT_EQ(s.stream_tick[1], tick_counter);
    // A damaged file is refused whole: the game stays as it was.
    std::vector<char> cut(one.begin(), one.end() - 100);
    std::ofstream("saves/cut.msv", std::ios::binary).write(cut.data(), static_cast<std::streamsize>(cut.size()));
    lords.lords[2].goods[2] = 5;
    const int32_t tick = tick_counter;
    EXPECT_NE(load_networked_game("cut"), SAVE_OK);
    EXPECT_EQ(lords.lords[2].goods[2], 5);
    EXPECT_EQ(tick_counter, tick);
}

// --- A load in a running game ---

// The load of saves\<name>.msv as the host sends it: its file's header tick
// and checksum, then the name.
std::vector<uint8_t> load_payload(const char* name) {
    int32_t tick = 0, checksum = 0;
    read_save_check(name, tick, checksum);
    std::vector<uint8_t> p = le({{tick, 4}, {checksum, 4}});
    p.resize(41, 0);
    std::memcpy(p.data() + 8, name, std::strlen(name));
    return p;
}

bool screen_asked(int32_t screen) {
    GameNotice n;
    bool asked = false;
    while (g_game_notices.take(n)) asked |= n.kind == NOTICE_SCREEN && n.args[0] == screen;
    return asked;
}

TEST_F(GameEndTest, ALoadInARunningGameOpensTheLaunchScreenAndThePlayersComeBackInTheirSlots) {
    s.game_started = 1;
    lords.lords[2].goods[2] = 77;
    ASSERT_EQ(write_shared_save("castle", 100, 5), SAVE_OK);
    const std::vector<uint8_t> load = load_payload("castle");
    for (int32_t local : {2, 1}) {
        SCOPED_TRACE(local);
        be(local);
        g_game_notices.clear();
        g_sent.clear();
        lords.lords[2].goods[2] = 3;
        tick_counter = 400;
        s.reset_load_epochs();
        const int32_t ids[MAX_PLAYER_SLOTS + 1] = {-1, 11, 12, 13, -1, -1, -1, -1, -1};
        // The host's queue of the load starts the claims anew.
        if (local == 1)
            for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) s.slot_remapped[k] = s.save_slot_claimed[k] = 0;
        deliver(CHORE_LOAD_GAME, 1, load);
        EXPECT_EQ(lords.lords[2].goods[2], 77) << "the saved world";
        EXPECT_EQ(tick_counter, 100);
        EXPECT_EQ(s.session_tick(), 401) << "the clock carries on";
        EXPECT_EQ(s.load_epoch, 1);
        EXPECT_EQ(s.local_slot, local) << "every machine keeps its lord";
        EXPECT_TRUE(screen_asked(33));
        EXPECT_EQ(sent_of(CHORE_SLOT_REMAP), 1);
        EXPECT_EQ(launch_loaded_game(), 0) << "the players are awaited";
        if (local == 2) {
            // The host's word that everyone is back changes no slot.
            std::vector<uint8_t> slots =
                le({{-1, 4}, {99, 4}, {12, 4}, {13, 4}, {-1, 4}, {-1, 4}, {-1, 4}, {-1, 4}, {-1, 4}});
            slots.resize(90, 0);
            arrive(CHORE_LOBBY_SLOTS, 1, slots);
        } else {
            // Lord 3 claims another lord: not in a running game.
            arrive(CHORE_SLOT_REMAP, 3, le({{3, 4}, {2, 4}}));
            EXPECT_EQ(launch_loaded_game(), 0);
            arrive(CHORE_SLOT_REMAP, 2, le({{2, 4}, {2, 4}}));
            EXPECT_EQ(launch_loaded_game(), 0);
            arrive(CHORE_SLOT_REMAP, 3, le({{3, 4}, {3, 4}}));
        }
        g_sent.clear();
        EXPECT_EQ(launch_loaded_game(), 1);
        EXPECT_EQ(std::memcmp(s.slot_dpid, ids, sizeof ids), 0);
        // The host tells everyone, and the empty slots' lords go in lock-step.
        EXPECT_EQ(sent_of(CHORE_LOBBY_SLOTS), local == 1 ? 1 : 0);
        EXPECT_EQ(sent_of(CHORE_CLEAR_EMPTY_LORDS), local == 1 ? 1 : 0);
    }
}

// A load of a networked game empties the message line on every machine:
// no line of the game it replaces stays, not even a young one.
TEST_F(GameEndTest, ALoadEmptiesTheMessageLine) {
    s.game_started = 1;
    ASSERT_EQ(write_shared_save("castle", 100, 5), SAVE_OK);
    const std::vector<uint8_t> load = load_payload("castle");
    be(2);
    for (const char* text : {"first", "second", "third"}) {
        std::snprintf(g_chat.message_text, sizeof g_chat.message_text, "%s", text);
        post_message(3, 1);
    }
    tick_counter = 400;
    s.reset_load_epochs();
    deliver(CHORE_LOAD_GAME, 1, load);
    ASSERT_EQ(s.load_epoch, 1) << "the game was loaded";
    EXPECT_EQ(g_chat.message_text[0], 0);
    for (int32_t back = 0; back < MESSAGE_RING_SIZE; ++back) {
        const MessageEntry& e = message_entry_back(back);
        EXPECT_EQ(e.active, 0) << back;
        EXPECT_EQ(e.text[0], 0) << back;
        EXPECT_EQ(e.sender_name[0], 0) << back;
        EXPECT_EQ(e.second_name[0], 0) << back;
    }
}

TEST_F(GameEndTest, TheLaunchDoesNotWaitForAPlayerWhoLeftSinceTheLoad) {
    s.game_started = 1;
    ASSERT_EQ(write_shared_save("castle", 100, 5), SAVE_OK);
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) s.slot_remapped[k] = s.save_slot_claimed[k] = 0;
    tick_counter = 400;
    s.reset_load_epochs();
    deliver(CHORE_LOAD_GAME, 1, load_payload("castle"));
    ASSERT_EQ(s.load_epoch, 1);
    arrive(CHORE_SLOT_REMAP, 2, le({{2, 4}, {2, 4}}));
    EXPECT_EQ(launch_loaded_game(), 0) << "lord 3 has not claimed his lord";
    // Lord 3's player goes: his quit is on its way in lock-step; the slot
    // stays as it is until then, on the host as everywhere.
    s.drop_player(3);
    EXPECT_EQ(launch_loaded_game(), 1);
    EXPECT_EQ(s.slot_dpid[3], 13);
}

TEST_F(GameEndTest, AMachineWhoseCopyOfTheSaveDiffersLeavesInsteadOfPlayingAnotherGame) {
    s.game_started = 1;
    ASSERT_EQ(write_shared_save("castle", 100, 5), SAVE_OK);
    const std::vector<uint8_t> load = load_payload("castle");
    ASSERT_EQ(write_shared_save("castle", 100, 6), SAVE_OK);
    be(2);
    g_game_notices.clear();
    lords.lords[2].goods[2] = 3;
    tick_counter = 400;
    s.reset_load_epochs();
    deliver(CHORE_LOAD_GAME, 1, load);
    EXPECT_EQ(tick_counter, 401) << "nothing was loaded";
    EXPECT_EQ(lords.lords[2].goods[2], 3);
    EXPECT_EQ(s.load_epoch, 0);
    EXPECT_EQ(s.networked, 2);
    GameNotice n;
    bool leave = false;
    while (g_game_notices.take(n)) leave |= n.kind == NOTICE_ANSWER_YES && n.args[0] == GAME_QUESTION_LEAVE;
    EXPECT_TRUE(leave);
}

// --- The end vote ---

TEST_F(GameEndTest, TheGameEndsWhenEveryPlayerAgreesAndNotWhileOneIsSilent) {
    // This machine proposes.
    ASSERT_EQ(s.queue_chore(CHORE_PROPOSE_END), 1);
    EXPECT_EQ(g_game_end.end_vote_state, 2);
    arrive(CHORE_ANSWER_END, 2, le({{0, 4}}));
    EXPECT_EQ(sent_of(CHORE_END_GAME), 0) << "lord 3 has not answered";
    // Lord 3 left earlier: his word is not taken.
    s.player_dropped[3] = 1;
    arrive(CHORE_ANSWER_END, 3, le({{0, 4}}));
    EXPECT_EQ(refused(), 1);
    EXPECT_EQ(sent_of(CHORE_END_GAME), 0);
    s.player_dropped[3] = 0;
    arrive(CHORE_ANSWER_END, 3, le({{7, 4}}));
    EXPECT_EQ(refused(), 2) << "an answer out of range";
    arrive(CHORE_ANSWER_END, 3, le({{0, 4}}));
    EXPECT_EQ(sent_of(CHORE_END_GAME), 1);
    EXPECT_EQ(g_game_end.end_vote_state, 0);
}

TEST_F(GameEndTest, ADeclineClosesTheVoteAndOnlyTheProposerOrTheHostEndsTheGame) {
    be(3);
    arrive(CHORE_PROPOSE_END, 2);
    EXPECT_EQ(g_game_end.end_vote_state, 1);
    EXPECT_EQ(g_end_vote.awaiting_answer, 1);
    // Lord 4 ends the game though lord 2 proposed: refused.
    s.slot_dpid[4] = 14;
    const int32_t faults = s.protocol_faults;
    g_game_notices.clear();
    arrive(CHORE_END_GAME, 4, le({{1, 4}}));
    EXPECT_EQ(s.protocol_faults, faults + 1);
    EXPECT_EQ(g_game_notices.count, 0);
    arrive(CHORE_END_GAME, 2, le({{1, 4}}));
    GameNotice n;
    bool screen = false;
    while (g_game_notices.take(n)) screen |= n.kind == NOTICE_SCREEN && n.args[0] == 29;
    EXPECT_TRUE(screen);
    // A new proposal declined by anyone closes it everywhere.
    arrive(CHORE_PROPOSE_END, 2);
    arrive(CHORE_ANSWER_END, 1, le({{1, 4}}));
    EXPECT_EQ(g_game_end.end_vote_state, 0);
    EXPECT_EQ(g_end_vote.awaiting_answer, 0);
    // The ending now: from lord 2 it is refused (no vote open).
    arrive(CHORE_END_GAME, 2, le({{1, 4}}));
    EXPECT_EQ(s.protocol_faults, faults + 2);
}

// The end that no vote decided (the host's End of a repair, a save or a
// repair nobody answered): every machine leaves the game and goes back to
// the game's setup, still in the session with the same players; none goes
// to the connection screen.
TEST_F(GameEndTest, TheEndWithoutAVoteTakesEveryMachineBackToTheSetupWithItsPlayers) {
    for (int32_t local : {2, 1}) {
        SCOPED_TRACE(local);
        be(local);
        s.game_started = 1;
        g_game_facts.game_in_progress = 1;
        for (int32_t k = 1; k <= 3; ++k) s.slot_dpid[k] = 10 + k;
        g_game_notices.clear();
        g_sent.clear();
        g_screen_state.requested_screen = 0;
        // Each machine's name field holds its player's name (the setup
        // asks every machine for it again).
        g_edit_fields.set_text_field(FIELD_PLAYER_NAME, ("Lord" + std::to_string(local)).c_str());
        if (local == 1) {
            s.ring.chore_params[0] = 0;
            ASSERT_EQ(s.queue_chore(CHORE_END_GAME), 1);
        } else {
            arrive(CHORE_END_GAME, 1, le({{0, 4}}));
        }
        drain_game_notices();
        EXPECT_EQ(s.networked, 1) << "still in the session";
        EXPECT_EQ(g_screen_state.requested_screen, SCREEN_LOBBY);
        EXPECT_EQ(g_game_facts.game_in_progress, 0);
        EXPECT_EQ(s.local_slot, local);
        for (int32_t k = 1; k <= 3; ++k) {
            EXPECT_EQ(s.slot_dpid[k], 10 + k) << "player " << k << " kept";
            EXPECT_EQ(std::string(s.player_name[k]), "Lord" + std::to_string(k));
        }
        EXPECT_EQ(s.game_started, 0) << "a new game can be set up";
    }
}

// A player renames himself in a running game: every machine shows the new
// name, on the lines already on its message line too; another player's
// slot is never his to rename.
TEST_F(GameEndTest, ARenameInARunningGameReachesEveryName) {
    s.game_started = 1;
    for (int32_t local : {1, 3}) {
        SCOPED_TRACE(local);
        be(local);
        for (int32_t k = 1; k <= 3; ++k) std::snprintf(s.player_name[k], sizeof s.player_name[k], "Lord%d", k);
        s.refresh_display_names();
        clear_messages();
        std::snprintf(g_chat.message_text, sizeof g_chat.message_text, "%s", "to arms");
        post_message(2, 3);
        std::vector<uint8_t> name(NET_NAME_BYTES, 0);
        std::memcpy(name.data(), "Edith", 5);
        arrive(CHORE_PLAYER_RENAME, 2, name);
        EXPECT_EQ(std::string(s.player_name[2]), "Edith");
        EXPECT_EQ(std::string(s.display_name[2]), "Edith");
        EXPECT_EQ(std::string(message_entry_back(0).sender_name), "Edith");
        EXPECT_EQ(std::string(message_entry_back(0).second_name), "Lord3");
        EXPECT_EQ(std::string(s.player_name[1]), "Lord1");
    }
    // A player who left renames nobody.
    s.slot_dpid[3] = -1;
    const int32_t before = refused();
    std::vector<uint8_t> name(NET_NAME_BYTES, 0);
    std::memcpy(name.data(), "Ghost", 5);
    arrive(CHORE_PLAYER_RENAME, 3, name);
    EXPECT_EQ(refused(), before + 1);
}

TEST_F(GameEndTest, AnUnansweredProposalIsWithdrawnAfterElevenSeconds) {
    be(3);
    g_now = 50000;
    arrive(CHORE_PROPOSE_END, 2);
    ASSERT_EQ(g_end_vote.awaiting_answer, 1);
    // 11,000 ms after it came the game tick still waits for the player.
    g_now = 61000;
    g_lords_state.run_game_tick();
    EXPECT_EQ(sent_of(CHORE_ANSWER_END), 0);
    EXPECT_EQ(g_end_vote.awaiting_answer, 1);
    // One millisecond more: withdrawn (answer 2), once.
    g_now = 61001;
    g_lords_state.run_game_tick();
    ASSERT_EQ(sent_of(CHORE_ANSWER_END), 1);
    for (const Sent& x : g_sent) {
        if (x.type == CHORE_ANSWER_END) {
            EXPECT_EQ(x.payload, le({{2, 4}}));
        }
    }
    EXPECT_EQ(g_end_vote.awaiting_answer, 0);
    g_now = 90000;
    g_lords_state.run_game_tick();
    EXPECT_EQ(sent_of(CHORE_ANSWER_END), 1);
}

}  // namespace
}  // namespace vk
