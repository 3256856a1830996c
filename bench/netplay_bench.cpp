// Networked play: eight game processes on loopback (vk-netplay) playing a
// scripted game in lock-step, against one process playing the same ticks
// alone, twice: flat out (as fast as the lock-step gate lets them: the cost
// of the network against a test player that never waits) and at the game's
// own pace (the session's 40 ticks a second, 25 ms a tick, as people play).
// Reported for each: the slowest process's wall and processor time per tick,
// those against the single player's, and the bytes all machines sent per
// second of play. The checksums of every mark must agree, or the benchmark
// fails.
//
// VK_NETPLAY_TICKS sets the flat-out ticks (default 20,000) and
// VK_NETPLAY_PACED_TICKS the paced ones (default 2,400: a minute of play);
// the CI's smoke run plays a few hundred and a few dozen.
#include "support/child_process.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef VK_NETPLAY_PATH
#define VK_NETPLAY_PATH "vk-netplay"
#endif

namespace {

using Clock = vk::test::ChildProcess::Clock;

struct Player : vk::test::ChildProcess {
    bool start(const std::vector<std::string>& args) { return ChildProcess::start(VK_NETPLAY_PATH, args); }
    double value(const std::string& key) const {
        const size_t at = out.rfind(" " + key + "=");
        return at == std::string::npos ? -1 : std::atof(out.c_str() + at + key.size() + 2);
    }
    std::string syncs() const {
        std::istringstream in(out);
        std::string line, all;
        while (std::getline(in, line))
            if (line.rfind("sync ", 0) == 0) all += line + "\n";
        return all;
    }
};

int ticks_from(const char* variable, int fallback) {
    const char* v = std::getenv(variable);
    const int n = v ? std::atoi(v) : fallback;
    return n > 0 ? n : fallback;
}

// Plays a session of `players`; false (and a reason) when it did not end well.
bool play(int players, int ticks, bool paced, std::vector<Player>& procs, std::string& why) {
    const auto until = Clock::now() + std::chrono::seconds(600);
    procs.assign(static_cast<size_t>(players), Player{});
    const std::string t = std::to_string(ticks);
    std::vector<std::string> host = {"--host",  "0", "--players",  std::to_string(players),
                                     "--ticks", t,   "--deadline", "590"};
    if (paced) host.push_back("--paced");
    if (!procs[0].start(host)) {
        why = "the host did not start";
        return false;
    }
    while (procs[0].out.find("port ") == std::string::npos && Clock::now() < until && procs[0].pump(50)) {}
    const size_t at = procs[0].out.find("port ");
    const int port = at == std::string::npos ? 0 : std::atoi(procs[0].out.c_str() + at + 5);
    if (port <= 0) {
        why = "the host gave no port";
        return false;
    }
    for (int k = 1; k < players; ++k) {
        std::vector<std::string> join = {"--join", std::to_string(port),   "--ticks", t, "--deadline", "590",
                                         "--name", "P" + std::to_string(k)};
        if (paced) join.push_back("--paced");
        procs[static_cast<size_t>(k)].start(join);
    }
    for (Player& p : procs) p.finish(until);
    for (const Player& p : procs) {
        if (!WIFEXITED(p.status) || WEXITSTATUS(p.status) != 0) {
            why = "a player failed: " + p.out.substr(p.out.rfind('\n', p.out.size() - 2) + 1);
            return false;
        }
        if (p.syncs() != procs[0].syncs()) {
            why = "the checksums differ";
            return false;
        }
    }
    return true;
}

// Eight processes against one, `paced` or flat out.
void eight_against_one(benchmark::State& state, int ticks, bool paced) {
    double slowest_ms = 0, alone_ms = 0, slowest_cpu = 0, alone_cpu = 0, bytes = 0;
    for (auto _ : state) {
        std::vector<Player> alone, eight;
        std::string why;
        if (!play(1, ticks, paced, alone, why) || !play(8, ticks, paced, eight, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        alone_ms = alone[0].value("game_ms");
        alone_cpu = alone[0].value("cpu_ms");
        slowest_ms = slowest_cpu = bytes = 0;
        for (const Player& p : eight) {
            slowest_ms = std::max(slowest_ms, p.value("game_ms"));
            slowest_cpu = std::max(slowest_cpu, p.value("cpu_ms"));
            bytes += p.value("bytes");
        }
    }
    state.counters["ticks"] = ticks;
    state.counters["us_per_tick"] = slowest_ms * 1000.0 / ticks;
    state.counters["single_us_per_tick"] = alone_ms * 1000.0 / ticks;
    state.counters["vs_single"] = alone_ms > 0 ? slowest_ms / alone_ms : 0;
    state.counters["cpu_us_per_tick"] = slowest_cpu * 1000.0 / ticks;
    state.counters["single_cpu_us_per_tick"] = alone_cpu * 1000.0 / ticks;
    state.counters["cpu_vs_single"] = alone_cpu > 0 ? slowest_cpu / alone_cpu : 0;
    state.counters["bytes_per_s"] = slowest_ms > 0 ? bytes * 1000.0 / slowest_ms : 0;
}

void BM_netplay_eight_processes(benchmark::State& state) {
    eight_against_one(state, ticks_from("VK_NETPLAY_TICKS", 20000), false);
}
BENCHMARK(BM_netplay_eight_processes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_netplay_eight_processes_paced(benchmark::State& state) {
    eight_against_one(state, ticks_from("VK_NETPLAY_PACED_TICKS", 2400), true);
}
BENCHMARK(BM_netplay_eight_processes_paced)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
