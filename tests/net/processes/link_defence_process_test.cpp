// One machine cannot stop a networked game: real game processes on loopback
// (vk-netplay) with one player who breaks the transport's protocol, sends a
// lock-step order to one machine alone or floods pings, and a hostile
// machine (vk-hostile-peer) that tries to lock the lobby with bare
// connections. The offender goes within seconds; every honest machine plays
// to the end with the same world. Every wait is bounded.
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

const char* program(const char* variable, const char* fallback) {
    const char* p = std::getenv(variable);
    return p ? p : fallback;
}

struct Proc : vk::test::ChildProcess {
    bool wait_for(const std::string& text, Clock::time_point until, int times = 1) {
        while (count(text) < times)
            if (Clock::now() > until || !pump(50)) return count(text) >= times;
        return true;
    }
    int count(const std::string& text) const {
        int n = 0;
        for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
        return n;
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
    // "key=" of the last line.
    std::string last(const std::string& key) const {
        std::string s = out;
        while (!s.empty() && s.back() == '\n') s.pop_back();
        const std::string line = s.substr(s.rfind('\n') == std::string::npos ? 0 : s.rfind('\n') + 1);
        const size_t at = line.find(" " + key + "=");
        if (at == std::string::npos) return "";
        const size_t from = at + key.size() + 2;
        const size_t end = line.find(' ', from);
        return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
    }
};

int port_of(const Proc& host) {
    const size_t at = host.out.find("port ");
    return at == std::string::npos ? 0 : std::atoi(host.out.c_str() + at + 5);
}

constexpr int TICKS = 1600;

// The host and two honest joiners play TICKS ticks; `before_joiners` runs
// once the host listens (it may start a hostile machine), `third` are the
// third player's arguments (none: two players only).
struct Game {
    std::vector<Proc> procs;
    Proc hostile;
    bool hostile_started = false;

    void run(int seconds, const std::vector<std::string>& third, bool with_hostile, int silent = 0, int hello = 0,
             const std::vector<std::string>& everyone = {}) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        const bool three = !third.empty() || with_hostile;
        const int players = three ? 3 : 2;
        procs.resize(static_cast<size_t>(players));
        const std::string deadline = std::to_string(seconds - 5);
        std::vector<std::string> common = {"--ticks", std::to_string(TICKS), "--every", "200", "--deadline", deadline};
        common.insert(common.end(), everyone.begin(), everyone.end());
        std::vector<std::string> host = {"--host", "0", "--players", std::to_string(players), "--name", "Lord1"};
        host.insert(host.end(), common.begin(), common.end());
        const char* netplay = program("VK_NETPLAY", "vk-netplay");
        ASSERT_TRUE(procs[0].start(netplay, host));
        ASSERT_TRUE(procs[0].wait_for("port ", until));
        const std::string port = std::to_string(port_of(procs[0]));
        if (with_hostile) {
            // Every connection of the hostile machine is made (and the hello
            // ones welcomed) before an honest player comes.
            hostile_started = hostile.start(
                program("VK_HOSTILE_PEER", "vk-hostile-peer"),
                {"--port", port, "--silent", std::to_string(silent), "--hello", std::to_string(hello), "--hold", "12"});
            ASSERT_TRUE(hostile_started);
            ASSERT_TRUE(hostile.wait_for("welcomed ", until, hello)) << hostile.out;
        }
        for (int k = 2; k <= players; ++k) {
            std::vector<std::string> join = {"--join", port, "--name", "Lord" + std::to_string(k)};
            join.insert(join.end(), common.begin(), common.end());
            if (k == 3) join.insert(join.end(), third.begin(), third.end());
            Proc& p = procs[static_cast<size_t>(k - 1)];
            ASSERT_TRUE(p.start(netplay, join));
            ASSERT_TRUE(p.wait_for("slot ", until)) << "Lord" << k << "\n" << p.out;
        }
        for (Proc& p : procs) p.finish(until);
        if (with_hostile) hostile.finish(until);
    }
    ~Game() {
        // A failed start leaves nothing running.
        const auto now = Clock::now();
        for (Proc& p : procs)
            if (p.pid > 0 && p.status == -1) p.finish(now);
        if (hostile_started && hostile.status == -1) hostile.finish(now);
    }

    // The honest machines played to the end, in step, and lost nobody else.
    void expect_honest_in_step(int honest, const std::string& dropped, const std::string& what) {
        const auto reference = procs[0].syncs();
        EXPECT_EQ(reference.size(), static_cast<size_t>(TICKS / 200)) << what;
        for (int k = 1; k <= honest; ++k) {
            const Proc& p = procs[static_cast<size_t>(k - 1)];
            ASSERT_TRUE(p.exited(0)) << what << " Lord" << k << "\n" << p.out.substr(0, 3000);
            EXPECT_EQ(p.last("tick"), std::to_string(TICKS)) << what;
            EXPECT_EQ(p.last("dropped"), dropped) << what << " Lord" << k;
            EXPECT_EQ(p.last("late"), "0") << what;
            EXPECT_EQ(p.syncs(), reference) << what << " Lord" << k;
        }
    }
};

TEST(LinkDefenceProcesses, APlayerWhoBreaksTheLinkIsGoneWithinSecondsAndTheOthersPlayOnInStep) {
    struct Case {
        const char* cheat;
        const char* what;
    };
    // A frame the transport refuses (the host once waited for its sender at
    // the lock-step gate for good), a lock-step order for one machine alone
    // (it ran there only), a flood of pings (every machine answered each),
    // heartbeats for the host alone (the host heard him while every other
    // machine waited at the gate for good), a lock-step order on the channel
    // that may lose it (passed on so, it could reach some machines and not
    // others).
    for (const Case& c : {Case{"bare-frame@500", "a bare link frame"}, Case{"dest-one@500", "an order for one"},
                          Case{"ping-flood@500", "a ping flood"}, Case{"host-heartbeats@500", "heartbeats for the host"},
                          Case{"unreliable-order@500", "an order that may be lost"}}) {
        Game g;
        g.run(90, {"--cheat", c.cheat}, false);
        const Proc& offender = g.procs[2];
        EXPECT_TRUE(offender.exited(3)) << c.what << "\n" << offender.out;
        g.expect_honest_in_step(2, "3:63", c.what);
        // His lord left every world at one tick, soon after the offence: the
        // host is at most 19 ticks ahead of him (the lock-step gate), reads
        // the link after at most 8 ticks of a frame, and its quit for him
        // runs a latency of at most 55 ticks on.
        for (int k = 1; k <= 2; ++k) {
            const std::vector<std::string> quits = g.procs[static_cast<size_t>(k - 1)].lines("quit");
            ASSERT_EQ(quits.size(), 1u) << c.what;
            std::istringstream l(quits[0]);
            std::string word;
            int slot = 0, tick = 0;
            l >> word >> slot >> tick;
            EXPECT_EQ(slot, 3) << c.what;
            EXPECT_GT(tick, 500) << c.what;
            EXPECT_LE(tick, 500 + 19 + 8 + 55) << c.what;
        }
    }
}

// The offender's quit, on both honest machines: one, for lord 3, at a tick
// soon after `from` (the host is at most 19 ticks past the offender's last
// heartbeat, reads the link after at most 8 ticks of a frame, and its quit
// runs a latency of at most 55 ticks on).
void expect_quit_of_third_soon_after(const Game& g, int from, const std::string& what) {
    for (int k = 1; k <= 2; ++k) {
        const std::vector<std::string> quits = g.procs[static_cast<size_t>(k - 1)].lines("quit");
        ASSERT_EQ(quits.size(), 1u) << what;
        std::istringstream l(quits[0]);
        std::string word;
        int slot = 0, tick = 0;
        l >> word >> slot >> tick;
        EXPECT_EQ(slot, 3) << what;
        EXPECT_GT(tick, from) << what;
        EXPECT_LE(tick, from + 19 + 8 + 55) << what;
    }
}

TEST(LinkDefenceProcesses, APlayerWhoseTicksStandStillWhileHisHeartbeatsComeIsWarnedAndDroppedAsASilentOne) {
    // From tick 500 the third player runs no tick but tells tick 500 ten
    // times a second and answers every ping. The lag rules' clock runs six
    // times faster: warned after 10 / 6 s, dropped after 60 / 6 s.
    Game g;
    g.run(90, {"--cheat", "repeat-heartbeats@500"}, false, 0, 0, {"--lag-scale", "6"});
    const Proc& offender = g.procs[2];
    EXPECT_TRUE(offender.exited(3)) << offender.out;
    g.expect_honest_in_step(2, "3:62", "repeated heartbeats");
    const std::vector<std::string> warnings = g.procs[0].lines("warning");
    ASSERT_EQ(warnings.size(), 1u) << g.procs[0].out.substr(0, 3000);
    EXPECT_EQ(warnings[0].rfind("warning 3 ", 0), 0u) << warnings[0];
    EXPECT_LT(g.procs[0].out.find("\nwarning 3 "), g.procs[0].out.find("\nquit 3 ")) << "warned before the drop";
    expect_quit_of_third_soon_after(g, 500, "repeated heartbeats");
}

TEST(LinkDefenceProcesses, AFloodOfPingsIsCutOffOnceItPassesAMinutesWorth) {
    Game g;
    g.run(90, {"--cheat", "ping-flood@300"}, false);
    const std::vector<std::string> flooded = g.procs[2].lines("flooded");
    ASSERT_EQ(flooded.size(), 1u) << g.procs[2].out;
    std::istringstream l(flooded[0]);
    std::string word, pings_word;
    int pings = 0, ms = 0;
    l >> word >> pings >> pings_word >> word >> ms;
    // Past the 64 pings a stall may deliver together, and stopped long
    // before its 10 s (about 70,000 pings) ran out.
    EXPECT_GT(pings, 64);
    EXPECT_LT(pings, 20000);
    EXPECT_LT(ms, 5000);
    g.expect_honest_in_step(2, "3:63", "ping flood");
}

TEST(LinkDefenceProcesses, ConnectionsThatNeverJoinCannotLockTheLobby) {
    // Sixteen connections that say no hello (every place of the transport)
    // and seven that say it and nothing more (every player's place but the
    // host's), made before any honest player comes.
    Game g;
    g.run(90, {}, true, 16, 7);
    g.expect_honest_in_step(3, "-", "locked lobby");
    // The silent ones were cut within the five seconds of the handshake
    // (some sooner, to make room); the ones that said hello held no place.
    int cut_silent = 0;
    for (const std::string& line : g.hostile.lines("cut")) {
        std::istringstream l(line);
        std::string word, kind;
        int k = 0, ms = -1;
        l >> word >> kind >> k >> ms;
        if (kind != "silent") continue;
        ++cut_silent;
        EXPECT_GE(ms, 0) << line;
        EXPECT_LE(ms, 5000 + 1000) << line;
    }
    EXPECT_GE(cut_silent + g.hostile.count("never silent"), 16) << g.hostile.out;
    EXPECT_EQ(g.hostile.count("welcomed "), 7) << g.hostile.out;
}

}  // namespace
