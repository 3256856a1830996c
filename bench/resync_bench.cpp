// The sync check and the resynchronisation. The check's sums of a full world
// (every table of the synchronised state, object by object, presentation
// masked; goal: under 2 ms), and two game processes on loopback (vk-netplay)
// repairing 100 persons that one of them changed (goal: repaired within 2
// seconds, the time the game stands still for it). The repair must send the
// 100 persons and agree afterwards, or the benchmark fails.
#include "net/game_sync.h"
#include "platform/app/headless_run.h"
#include "support/child_process.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#ifndef VK_NETPLAY_PATH
#define VK_NETPLAY_PATH "vk-netplay"
#endif

namespace {

using namespace vk;
using Clock = vk::test::ChildProcess::Clock;

void BM_sync_checksum_full_world(benchmark::State& state) {
    headless_new_world(11);
    for (int32_t k = 1; k <= 8; ++k) {
        const int32_t cx = 110 + ((k - 1) % 4) * 60, cy = 170 + ((k - 1) / 4) * 70;
        headless_place_town(k, cx, cy, nullptr);
        headless_add_peasants(k, 150);
    }
    headless_run_ticks(50);
    static int32_t sums[SYNC_OBJECT_TOTAL];
    int32_t totals[SYNC_TABLE_COUNT];
    for (auto _ : state) benchmark::DoNotOptimize(compute_object_sums(sums, totals));
    state.counters["objects"] = SYNC_OBJECT_TOTAL;
}
BENCHMARK(BM_sync_checksum_full_world)->Unit(benchmark::kMillisecond);

struct Player : vk::test::ChildProcess {
    bool begin(const std::vector<std::string>& args) { return start(VK_NETPLAY_PATH, args); }
    std::string resync_line() const {
        const size_t at = out.find("resync ");
        return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
    }
    std::string syncs() const {
        std::istringstream in(out);
        std::string line, all;
        while (std::getline(in, line))
            if (line.rfind("sync ", 0) == 0 && line.find(" 800 ") == std::string::npos) all += line + "\n";
        return all;
    }
};

std::string value(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return "";
    const size_t from = at + key.size() + 2;
    return line.substr(from, line.find(' ', from) - from);
}

void BM_resync_hundred_persons(benchmark::State& state) {
    double ms = 0, persons = 0;
    for (auto _ : state) {
        const auto until = Clock::now() + std::chrono::seconds(120);
        std::vector<Player> p(2);
        // The flip just before the check at tick 800: the persons have no
        // time to spread the difference further.
        if (!p[0].begin({"--host", "0", "--players", "2", "--ticks", "1200", "--deadline", "110"})) {
            state.SkipWithError("the host did not start");
            return;
        }
        while (p[0].out.find("port ") == std::string::npos && Clock::now() < until && p[0].pump(50)) {}
        const size_t at = p[0].out.find("port ");
        const std::string port = at == std::string::npos ? "0" : std::to_string(std::atoi(p[0].out.c_str() + at + 5));
        p[1].begin({"--join", port, "--ticks", "1200", "--deadline", "110", "--flip", "persons100@799"});
        for (Player& q : p) q.finish(until);
        const std::string line = p[0].resync_line();
        const std::string sent = value(line, "sent");
        if (line.empty() || std::atoi(sent.c_str()) < 100) {
            state.SkipWithError(("no repair of the 100 persons: " + line + "\n" + p[0].out.substr(0, 500)).c_str());
            return;
        }
        if (p[0].syncs() != p[1].syncs()) {
            state.SkipWithError("the players differ after the repair");
            return;
        }
        ms = std::atof(value(line, "ms").c_str());
        persons = std::atof(sent.c_str());
    }
    state.counters["repair_ms"] = ms;
    state.counters["persons_sent"] = persons;
}
BENCHMARK(BM_resync_hundred_persons)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
