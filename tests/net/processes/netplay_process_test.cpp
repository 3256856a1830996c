// Networked play between real game processes on loopback (vk-netplay):
// joining, a long scripted game in lock-step, latency, a killed player and
// players that break the protocol. Every wait here is bounded: a hang fails.
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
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

struct Proc : vk::test::ChildProcess {
    bool start(const std::vector<std::string>& args) { return ChildProcess::start(netplay(), args); }
    bool wait_for(const std::string& text, Clock::time_point until) {
        while (out.find(text) == std::string::npos) {
            if (Clock::now() > until || !pump(50)) return out.find(text) != std::string::npos;
        }
        return true;
    }
    void kill_now() { kill(pid, SIGKILL); }
    std::string last_line() const {
        std::string s = out;
        while (!s.empty() && s.back() == '\n') s.pop_back();
        const size_t at = s.rfind('\n');
        return at == std::string::npos ? s : s.substr(at + 1);
    }
    std::map<int, std::string> syncs() const {
        std::map<int, std::string> m;
        std::istringstream in(out);
        std::string word;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream l(line);
            int tick = 0;
            std::string sum;
            if (l >> word && word == "sync" && l >> tick >> sum) m[tick] = sum;
        }
        return m;
    }
    // The value of "key=" in the last line.
    std::string field(const std::string& key) const {
        const std::string line = last_line();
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

// A session of `players` processes: the host and the joiners, each with its
// extra arguments; all run to the end. `kill_slot` is killed once it has
// printed the sync line of `kill_at`.
struct Session {
    std::vector<Proc> procs;

    bool run(int players, const std::vector<std::string>& common, std::map<int, std::vector<std::string>> extra,
             int seconds, int kill_slot = 0, int kill_at = 0) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        procs.resize(static_cast<size_t>(players));
        std::vector<std::string> host_args = {"--host", "0",     "--players",  std::to_string(players),
                                              "--name", "Lord1", "--deadline", std::to_string(seconds - 5)};
        host_args.insert(host_args.end(), common.begin(), common.end());
        host_args.insert(host_args.end(), extra[1].begin(), extra[1].end());
        if (!procs[0].start(host_args) || !procs[0].wait_for("port ", until)) return false;
        const int port = port_of(procs[0]);
        if (port <= 0) return false;
        for (int k = 2; k <= players; ++k) {
            std::vector<std::string> args = {"--join",     std::to_string(port),
                                             "--name",     "Lord" + std::to_string(k),
                                             "--deadline", std::to_string(seconds - 5)};
            args.insert(args.end(), common.begin(), common.end());
            args.insert(args.end(), extra[k].begin(), extra[k].end());
            if (!procs[static_cast<size_t>(k - 1)].start(args)) return false;
            // One at a time, so the slots come in order.
            procs[static_cast<size_t>(k - 1)].wait_for("slot ", until);
        }
        if (kill_slot > 0) {
            Proc& victim = procs[static_cast<size_t>(kill_slot - 1)];
            victim.wait_for("sync " + std::to_string(kill_at) + " ", until);
            victim.kill_now();
        }
        for (Proc& p : procs) p.finish(until);
        return true;
    }
};

std::vector<std::string> ticks(int n) { return {"--ticks", std::to_string(n), "--every", "200"}; }

// Every mark printed by every listed process, with one checksum each.
void expect_equal_syncs(const Session& s, const std::vector<int>& slots, int last_tick) {
    const auto reference = s.procs[static_cast<size_t>(slots[0] - 1)].syncs();
    ASSERT_EQ(reference.size(), static_cast<size_t>(last_tick / 200));
    for (int slot : slots) {
        const auto m = s.procs[static_cast<size_t>(slot - 1)].syncs();
        ASSERT_EQ(m.size(), reference.size()) << "slot " << slot;
        for (const auto& [tick, sum] : reference) EXPECT_EQ(m.at(tick), sum) << "slot " << slot << " tick " << tick;
    }
}

TEST(NetplayProcesses, TwoAndThreePlayersJoinAndPlayTenThousandTicksInStep) {
    for (int players : {2, 3}) {
        Session s;
        ASSERT_TRUE(s.run(players, ticks(10000), {}, 280)) << players;
        std::vector<int> slots;
        for (int k = 1; k <= players; ++k) {
            const Proc& p = s.procs[static_cast<size_t>(k - 1)];
            slots.push_back(k);
            ASSERT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0) << p.out.substr(0, 2000);
            EXPECT_EQ(p.field("slot"), std::to_string(k));
            EXPECT_EQ(p.field("tick"), "10000");
            EXPECT_EQ(p.field("late"), "0");
            EXPECT_EQ(p.field("faults"), "0");
            EXPECT_EQ(p.field("dropped"), "-");
            // Every machine knows every player's name and version.
            for (int j = 1; j <= players; ++j)
                EXPECT_NE(p.out.find("player " + std::to_string(j) + " Lord" + std::to_string(j) + " version 196628"),
                          std::string::npos)
                    << "slot " << k << " about " << j;
        }
        expect_equal_syncs(s, slots, 10000);
    }
}

TEST(NetplayProcesses, EightUnpacedPlayersThroughARepairStayInStepWithoutFlooding) {
    // One machine's world splits at tick 500: the repair holds every
    // machine's ticks a while, and none may send heartbeats meanwhile.
    Session s;
    ASSERT_TRUE(s.run(8, ticks(2000), {{5, {"--flip", "building7@500"}}}, 230));
    std::map<int, std::string> reference;
    for (int k = 1; k <= 8; ++k) {
        const Proc& p = s.procs[static_cast<size_t>(k - 1)];
        ASSERT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0) << k << ": " << p.out.substr(0, 2000);
        EXPECT_EQ(p.field("tick"), "2000") << k;
        EXPECT_EQ(p.field("dropped"), "-") << k;
        EXPECT_EQ(p.field("faults"), "0") << k;
        EXPECT_NE(p.out.find("\nresync tick="), std::string::npos) << k << " took part in no repair";
        // Each machine's own traffic stays far below a flood: a joiner
        // sends its commands and heartbeats, the host passes on seven.
        const long long bytes = std::atoll(p.field("bytes").c_str());
        EXPECT_LT(bytes, k == 1 ? 2000000 : 400000) << k;
        // After the repair every machine's world is the same.
        const auto m = p.syncs();
        for (int tick = 1000; tick <= 2000; tick += 200) {
            ASSERT_EQ(m.count(tick), 1u) << k << " " << tick;
            if (k == 1) reference[tick] = m.at(tick);
            else EXPECT_EQ(m.at(tick), reference[tick]) << "slot " << k << " tick " << tick;
        }
    }
}

// "latency L heartbeat H target G": the command latency at the start, at
// each change of it or of its target, and at the end, with the heartbeats
// sent so far and the target the pings give.
struct LatencyStep {
    int latency = 0, heartbeat = 0, target = 0;
};
std::vector<LatencyStep> latency_steps(const Proc& p) {
    std::vector<LatencyStep> steps;
    std::istringstream in(p.out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string word, heartbeat, target;
        LatencyStep step;
        if (l >> word >> step.latency >> heartbeat >> step.heartbeat >> target >> step.target && word == "latency" &&
            heartbeat == "heartbeat" && target == "target")
            steps.push_back(step);
    }
    return steps;
}

// Paced by the machine's clock (a suite whose name ends in "Paced" carries
// the machine_paced label): the sanitizer run leaves this suite out. The
// rule itself is pinned on the tests' own clock in session_test.cpp; here
// each machine's own record of its latency is followed. Paced at 40 ticks a
// second, a heartbeat every 100 ms: from 35 the latency falls by one every
// seventh heartbeat (0.7 s) to the target of the pings, 20 on a loopback
// whose round trip is under a tick, within about 11 s of the 16 s. A lag
// (one machine's ticks falling behind the other's, as when a busy machine
// holds a process back) raises it at once, rightly, and the fall starts
// again from there; a busy loopback's slower pings may raise the target.
// The record shows every fall at its pace and the end at the target, unless
// the last change came within the last seven heartbeats. On a quiet machine
// nothing lags: the fifteen falls from 35 to 20. A heartbeat leaves with a
// frame at least 100 ms after the last, so a busy machine whose frames come
// further apart sends fewer: the run is long enough (960 ticks, 24 s) that
// the whole fall is seen even at one frame in 200 ms.
TEST(NetplayProcessesPaced, LatencySettlesAtTwentyOnLoopback) {
    Session s;
    ASSERT_TRUE(s.run(2, {"--ticks", "960", "--every", "200", "--paced"}, {}, 120));
    for (const Proc& p : s.procs) {
        ASSERT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0) << p.out;
        const std::vector<LatencyStep> steps = latency_steps(p);
        ASSERT_GE(steps.size(), 2u) << p.out;
        EXPECT_EQ(steps.front().latency, 35);
        EXPECT_EQ(steps.front().heartbeat, 0);
        EXPECT_EQ(steps.front().target, 20);  // no ping answered yet
        // The fifteen falls (7 x 15 heartbeats) and seven more to settle.
        EXPECT_GE(steps.back().heartbeat, 112) << p.out;
        int last_change = 0, last_fall = -1, falls = 0, rises = 0;
        for (size_t i = 1; i < steps.size(); ++i) {
            const LatencyStep &a = steps[i - 1], &b = steps[i];
            if (b.latency < a.latency) {
                ++falls;
                EXPECT_EQ(b.latency, a.latency - 1) << "heartbeat " << b.heartbeat;
                EXPECT_GE(b.latency, std::max(20, b.target)) << "heartbeat " << b.heartbeat;
                // Every seventh heartbeat; the first after a lag within seven.
                if (last_fall >= 0) EXPECT_EQ(b.heartbeat - last_fall, 7) << "heartbeat " << b.heartbeat;
                else EXPECT_LE(b.heartbeat - last_change, 7) << "heartbeat " << b.heartbeat;
                last_fall = b.heartbeat;
            } else if (b.latency > a.latency) {
                ++rises;
                last_fall = -1;
            }
            if (b.latency != a.latency || b.target != a.target) last_change = b.heartbeat;
        }
        const LatencyStep& end = steps.back();
        EXPECT_EQ(p.field("latency"), std::to_string(end.latency));
        if (end.heartbeat - last_change >= 7) {
            EXPECT_EQ(end.latency, end.target) << p.out;
        }
        if (rises == 0 && end.target == 20) {
            // Nothing lagged: 35 down to 20.
            EXPECT_EQ(falls, 15) << p.out;
            EXPECT_EQ(end.latency, 20) << p.out;
        }
    }
}

TEST(NetplayProcesses, AKilledPlayerIsDroppedAndTheOthersPlayOn) {
    // The transport gives a silent machine up only after the game's own
    // minute; here it does so after 3 s, as the link of a player who is gone.
    std::vector<std::string> common = ticks(3000);
    common.insert(common.end(), {"--link-timeout", "3000"});
    Session s;
    ASSERT_TRUE(s.run(3, common, {}, 200, 3, 600));
    for (int k = 1; k <= 2; ++k) {
        const Proc& p = s.procs[static_cast<size_t>(k - 1)];
        ASSERT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0) << p.out.substr(0, 2000);
        EXPECT_EQ(p.field("tick"), "3000");
        EXPECT_EQ(p.field("dropped"), "3:61");
        EXPECT_EQ(p.field("late"), "0");
    }
    expect_equal_syncs(s, {1, 2}, 3000);
}

// Eight machines, the joiner of slot 5 killed once it marked `kill_at`: the
// others wait for it (their lag rules' clock 6 times faster: dropped after
// 10 s, long enough for the latency to fall to its least, 20) and then play
// on. No machine runs a tick before every command for it could have come:
// not one late command, nobody dropped but the dead player, the same world
// everywhere.
void expect_survivors_of_a_killed_fifth(const std::vector<std::string>& how, int ticks_to_play, int kill_at) {
    std::vector<std::string> common = {"--ticks", std::to_string(ticks_to_play), "--every", "200", "--lag-scale", "6"};
    common.insert(common.end(), how.begin(), how.end());
    Session s;
    ASSERT_TRUE(s.run(8, common, {}, 170, 5, kill_at));
    std::vector<int> survivors;
    for (int k = 1; k <= 8; ++k) {
        if (k == 5) continue;
        survivors.push_back(k);
        const Proc& p = s.procs[static_cast<size_t>(k - 1)];
        ASSERT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0) << k << ": " << p.out.substr(0, 2000);
        EXPECT_EQ(p.field("tick"), std::to_string(ticks_to_play)) << k;
        EXPECT_EQ(p.field("late"), "0") << k << ": " << p.last_line();
        EXPECT_EQ(p.field("faults"), "0") << k << ": " << p.last_line();
        EXPECT_EQ(p.field("dropped"), "5:62") << k << ": " << p.last_line();
        EXPECT_NE(p.out.find("\nquit 5 "), std::string::npos) << k;
    }
    expect_equal_syncs(s, survivors, ticks_to_play);
}

TEST(NetplayProcesses, EightPlayersOneKilledMidGameNoneRunsATickBeforeItsCommands) {
    expect_survivors_of_a_killed_fifth({}, 2400, 1200);
}

// The same at the clock's pace (90 ticks a second).
TEST(NetplayProcessesPaced, EightPlayersOneKilledMidGameNoneRunsATickBeforeItsCommands) {
    expect_survivors_of_a_killed_fifth({"--paced", "--speed", "90"}, 1400, 600);
}

// The same on a crowded machine: the eight processes share two of its
// processors, as on a machine busy with other work, so one of them is often
// kept waiting while the others run on (there the host once ran past the
// tick a joiner's quit for the dead player was stamped for).
TEST(NetplayProcesses, EightPlayersOnTwoProcessorsOneKilledMidGameNoneRunsATickBeforeItsCommands) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < 2; ++c) {
        if (CPU_ISSET(c, &all)) {
            CPU_SET(c, &two);
            ++taken;
        }
    }
    // The processes started here inherit the two; this one gets all back.
    struct Restore {
        cpu_set_t set;
        ~Restore() { sched_setaffinity(0, sizeof set, &set); }
    } restore{all};
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    expect_survivors_of_a_killed_fifth({}, 2400, 1200);
}

TEST(NetplayProcesses, APlayerThatBreaksTheProtocolIsDroppedAndChangesNothing) {
    for (const char* kind : {"spoof-slot", "other-lord", "past-tick", "far-tick", "malformed"}) {
        Session s;
        ASSERT_TRUE(s.run(3, ticks(1600), {{3, {"--cheat", std::string(kind) + "@500"}}}, 200)) << kind;
        const Proc& cheater = s.procs[2];
        EXPECT_TRUE(WIFEXITED(cheater.status) && WEXITSTATUS(cheater.status) == 3) << kind << "\n" << cheater.out;
        for (int k = 1; k <= 2; ++k) {
            const Proc& p = s.procs[static_cast<size_t>(k - 1)];
            ASSERT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0) << kind << "\n" << p.out.substr(0, 2000);
            EXPECT_EQ(p.field("tick"), "1600") << kind;
            EXPECT_EQ(p.field("dropped"), "3:63") << kind;
            EXPECT_EQ(p.field("late"), "0") << kind;
            EXPECT_GE(std::atoi(p.field("faults").c_str()), 1) << kind;
        }
        expect_equal_syncs(s, {1, 2}, 1600);
    }
}

}  // namespace
