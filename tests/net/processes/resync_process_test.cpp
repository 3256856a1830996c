// The sync check and the resynchronisation between real game processes on
// loopback (vk-netplay): a fault of one machine's world is found at the next
// check and repaired without anyone leaving, a player that stops answering
// during the repair is dropped after its time-out, and repair data from a
// player that is not the host is refused. Every wait is bounded.
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = vk::test::ChildProcess::Clock;

const char* netplay() {
    const char* p = std::getenv("VK_NETPLAY");
    return p ? p : "vk-netplay";
}

struct Player : vk::test::ChildProcess {
    bool begin(const std::vector<std::string>& args) { return start(netplay(), args); }
    bool wait_for(const std::string& text, Clock::time_point until) {
        while (out.find(text) == std::string::npos)
            if (Clock::now() > until || !pump(50)) return out.find(text) != std::string::npos;
        return true;
    }
    bool exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
    std::vector<std::string> lines(const std::string& first_word) const {
        std::vector<std::string> found;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind(first_word + " ", 0) == 0) found.push_back(line);
        return found;
    }
    std::map<int, std::string> syncs() const {
        std::map<int, std::string> m;
        for (const std::string& line : lines("sync")) {
            std::istringstream l(line);
            std::string word, sum;
            int tick = 0;
            if (l >> word >> tick >> sum) m[tick] = sum;
        }
        return m;
    }
    // "key=" of a line.
    static std::string value(const std::string& line, const std::string& key) {
        const size_t at = line.find(" " + key + "=");
        if (at == std::string::npos) return "";
        const size_t from = at + key.size() + 2;
        return line.substr(from,
                           line.find(' ', from) == std::string::npos ? std::string::npos : line.find(' ', from) - from);
    }
    std::string last(const std::string& key) const {
        std::string s = out;
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return value(s.substr(s.rfind('\n') == std::string::npos ? 0 : s.rfind('\n') + 1), key);
    }
};

// A session: the host and the joiners with their own extra arguments.
std::vector<Player> play(int players, const std::vector<std::string>& common,
                         std::map<int, std::vector<std::string>> extra, int seconds) {
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    std::vector<Player> procs(static_cast<size_t>(players));
    const std::string deadline = std::to_string(seconds - 5);
    std::vector<std::string> host = {"--host", "0", "--players", std::to_string(players), "--deadline", deadline};
    host.insert(host.end(), common.begin(), common.end());
    host.insert(host.end(), extra[1].begin(), extra[1].end());
    if (!procs[0].begin(host) || !procs[0].wait_for("port ", until)) return procs;
    const size_t at = procs[0].out.find("port ");
    const std::string port = std::to_string(std::atoi(procs[0].out.c_str() + at + 5));
    for (int k = 2; k <= players; ++k) {
        std::vector<std::string> join = {"--join", port, "--name", "Lord" + std::to_string(k), "--deadline", deadline};
        join.insert(join.end(), common.begin(), common.end());
        join.insert(join.end(), extra[k].begin(), extra[k].end());
        Player& p = procs[static_cast<size_t>(k - 1)];
        if (!p.begin(join)) return procs;
        p.wait_for("slot ", until);
    }
    for (Player& p : procs) p.finish(until);
    return procs;
}

// The objects sent or applied per table: CHI,STR,VEG,TRI,PLA,GAM,LAY,FLY,MOAT,TELE,PIDI,ZONE.
const std::string ONLY_BUILDING = "0,1,0,0,0,0,0,0,0,0,0,0";
const std::string NOTHING = "0,0,0,0,0,0,0,0,0,0,0,0";

TEST(ResyncProcesses, OneFlippedByteOfABuildingIsFoundAtTheNextCheckAndRepaired) {
    const int flip_at = 500;
    auto procs =
        play(2, {"--ticks", "1600", "--every", "200"}, {{2, {"--flip", "building7@" + std::to_string(flip_at)}}}, 150);
    ASSERT_EQ(procs.size(), 2u);
    for (const Player& p : procs) {
        ASSERT_TRUE(p.exited(0)) << p.out.substr(0, 3000);
        EXPECT_EQ(p.last("tick"), "1600");
        EXPECT_EQ(p.last("dropped"), "-");
        // One repair, and the checks after it agree.
        ASSERT_EQ(p.lines("resync").size(), 1u) << p.out;
    }
    const std::string host = procs[0].lines("resync")[0], client = procs[1].lines("resync")[0];
    // Found at the check after the flip (every 200 ticks), the splinter
    // stamped at most 55 + 30 ticks later.
    const int tick = std::atoi(Player::value(host, "tick").c_str());
    EXPECT_GT(tick, flip_at);
    EXPECT_LE(tick, 700 + 55 + 30);
    EXPECT_EQ(Player::value(client, "tick"), std::to_string(tick));
    // Only building 7 and the globals were sent, and applied on the client.
    EXPECT_EQ(Player::value(host, "sent"), ONLY_BUILDING) << host;
    EXPECT_EQ(Player::value(host, "globals"), "1");
    EXPECT_EQ(Player::value(client, "applied"), ONLY_BUILDING) << client;
    EXPECT_EQ(Player::value(client, "globals"), "1");
    // Equal before the flip and at every check after the repair.
    const auto a = procs[0].syncs(), b = procs[1].syncs();
    ASSERT_EQ(a.size(), 8u);
    ASSERT_EQ(b.size(), 8u);
    for (const auto& [t, sum] : a)
        if (t < flip_at || t > tick) {
            EXPECT_EQ(b.at(t), sum) << "tick " << t;
        }
    EXPECT_NE(b.at(600), a.at(600)) << "the flip shows in the world's checksum until it is repaired";
}

TEST(ResyncProcesses, APlayerThatStopsAnsweringDuringTheRepairIsDroppedAfterItsTimeOut) {
    // The waits' clock runs ten times faster: the 45 s time-out takes 4.5 s.
    auto procs = play(3, {"--ticks", "1400", "--every", "200", "--clock-scale", "10"},
                      {{3, {"--flip", "building7@300", "--stall-resync"}}}, 150);
    ASSERT_EQ(procs.size(), 3u);
    const Player& stalled = procs[2];
    EXPECT_NE(stalled.out.find("stalled at"), std::string::npos) << stalled.out;
    EXPECT_TRUE(stalled.exited(3)) << stalled.out;
    for (int k = 0; k < 2; ++k) {
        const Player& p = procs[static_cast<size_t>(k)];
        ASSERT_TRUE(p.exited(0)) << p.out.substr(0, 3000);
        EXPECT_EQ(p.last("tick"), "1400");
        EXPECT_EQ(p.last("dropped"), "3:63") << p.out;
        ASSERT_EQ(p.lines("resync").size(), 1u) << p.out;
        // The repair waited at least the time-out, not much more.
        const int ms = std::atoi(Player::value(p.lines("resync")[0], "ms").c_str());
        EXPECT_GE(ms, 4500) << p.lines("resync")[0];
        EXPECT_LT(ms, 20000) << p.lines("resync")[0];
    }
    // The others agreed: nothing of theirs was sent.
    EXPECT_EQ(Player::value(procs[0].lines("resync")[0], "sent"), NOTHING);
    const auto a = procs[0].syncs(), b = procs[1].syncs();
    ASSERT_EQ(a.size(), 7u);
    for (const auto& [t, sum] : a) EXPECT_EQ(b.at(t), sum) << "tick " << t;
}

TEST(ResyncProcesses, RepairDataFromAPlayerIsRefusedAndItsSenderRemoved) {
    auto procs = play(3, {"--ticks", "1200", "--every", "200"}, {{3, {"--cheat", "resync-object@400"}}}, 150);
    ASSERT_EQ(procs.size(), 3u);
    EXPECT_TRUE(procs[2].exited(3)) << procs[2].out;
    for (int k = 0; k < 2; ++k) {
        const Player& p = procs[static_cast<size_t>(k)];
        ASSERT_TRUE(p.exited(0)) << p.out.substr(0, 3000);
        EXPECT_EQ(p.last("dropped"), "3:63");
        EXPECT_GE(std::atoi(p.last("faults").c_str()), 1);
        EXPECT_TRUE(p.lines("resync").empty()) << p.out;
    }
    const auto a = procs[0].syncs(), b = procs[1].syncs();
    ASSERT_EQ(a.size(), 6u);
    for (const auto& [t, sum] : a) EXPECT_EQ(b.at(t), sum) << "tick " << t;
}

}  // namespace
