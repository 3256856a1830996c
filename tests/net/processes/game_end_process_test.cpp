// Saving, loading, leaving and winning together, between real game
// processes on loopback (vk-netplay): every machine writes the same file at
// one tick and the loaded game goes on in lock-step; a player who leaves
// loses his lord's possessions on every machine at one tick; the last team
// standing wins; forged commands change nothing. Every wait is bounded.
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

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
    // The lines that start with `word`, the word left out.
    std::vector<std::string> lines(const std::string& word) const {
        std::vector<std::string> found;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind(word + " ", 0) == 0) found.push_back(line.substr(word.size() + 1));
        return found;
    }
    std::map<int, std::string> syncs() const {
        std::map<int, std::string> m;
        for (const std::string& l : lines("sync")) {
            std::istringstream in(l);
            int tick = 0;
            std::string sum;
            if (in >> tick >> sum) m[tick] = sum;
        }
        return m;
    }
    std::string field(const std::string& key) const {
        std::string s = out;
        while (!s.empty() && s.back() == '\n') s.pop_back();
        const size_t nl = s.rfind('\n');
        const std::string last = nl == std::string::npos ? s : s.substr(nl + 1);
        const size_t at = last.find(" " + key + "=");
        if (at == std::string::npos) return "";
        const size_t from = at + key.size() + 2;
        const size_t end = last.find(' ', from);
        return last.substr(from, end == std::string::npos ? std::string::npos : end - from);
    }
    bool exited_ok() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// A folder per machine under a fresh base folder, each with its saves.
struct Folders {
    std::string base;
    Folders() {
        const char* env = std::getenv("VK_TEST_TMP");
        std::string templ = std::string(env && env[0] ? env : "/tmp") + "/vk-game-end-XXXXXX";
        if (::mkdtemp(templ.data()) != nullptr) base = templ;
        for (int k = 1; k <= 3; ++k) std::filesystem::create_directories(dir(k) + "/saves");
    }
    ~Folders() {
        std::error_code ec;
        if (!base.empty()) std::filesystem::remove_all(base, ec);
    }
    std::string dir(int k) const { return base + "/m" + std::to_string(k); }
    std::vector<char> bytes(int k, const std::string& file) const {
        std::ifstream f(dir(k) + "/saves/" + file, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
};

// A session of `players`: the host and the joiners in slot order, each with
// the common and its own arguments; all run to the end within `seconds`.
struct Session {
    std::vector<Proc> procs;
    bool run(int players, const std::vector<std::string>& common, std::map<int, std::vector<std::string>> extra,
             int seconds) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        procs.resize(static_cast<size_t>(players));
        for (int k = 1; k <= players; ++k) {
            std::vector<std::string> args;
            if (k == 1) args = {"--host", "0", "--players", std::to_string(players)};
            else args = {"--join", std::to_string(port)};
            const std::vector<std::string> rest = {"--name", "Lord" + std::to_string(k), "--deadline",
                                                   std::to_string(seconds - 5)};
            args.insert(args.end(), rest.begin(), rest.end());
            args.insert(args.end(), common.begin(), common.end());
            args.insert(args.end(), extra[k].begin(), extra[k].end());
            Proc& p = procs[static_cast<size_t>(k - 1)];
            if (!p.start(args)) return false;
            if (k == 1) {
                if (!p.wait_for("port ", until)) return false;
                port = std::atoi(p.out.c_str() + p.out.find("port ") + 5);
                if (port <= 0) return false;
            } else {
                p.wait_for("slot ", until);
            }
        }
        for (Proc& p : procs) p.finish(until);
        return true;
    }
    int port = 0;
};

std::vector<std::string> dir_of(const Folders& f, int k) { return {"--dir", f.dir(k)}; }

// Every listed machine printed the same checksum at every mark, and at least one.
void expect_same_syncs(const Session& s, const std::vector<int>& slots) {
    const auto reference = s.procs[static_cast<size_t>(slots[0] - 1)].syncs();
    ASSERT_FALSE(reference.empty());
    for (int k : slots) EXPECT_EQ(s.procs[static_cast<size_t>(k - 1)].syncs(), reference) << "slot " << k;
}

TEST(GameEndProcesses, ASaveIsTheSameFileOnEveryMachineAndItsLoadPlaysOnInStep) {
    Folders f;
    ASSERT_FALSE(f.base.empty());
    Session first;
    std::map<int, std::vector<std::string>> extra;
    for (int k = 1; k <= 3; ++k) extra[k] = dir_of(f, k);
    ASSERT_TRUE(first.run(3, {"--ticks", "1000", "--every", "200", "--save", "castle@500"}, extra, 200));
    std::string saved;
    for (const Proc& p : first.procs) {
        ASSERT_TRUE(p.exited_ok()) << p.out.substr(0, 3000);
        EXPECT_EQ(p.field("tick"), "1000");
        EXPECT_EQ(p.field("faults"), "0");
        EXPECT_EQ(p.field("dropped"), "-");
        const auto lines = p.lines("saved");
        ASSERT_EQ(lines.size(), 1u) << p.out.substr(0, 3000);
        if (saved.empty()) saved = lines[0];
        EXPECT_EQ(lines[0], saved) << "every machine saved at one tick with one checksum";
        EXPECT_EQ(p.lines("wait-end").size(), 1u);
    }
    // "T SUM 0": at or after the asked tick, written without fault.
    const int save_tick = std::atoi(saved.c_str());
    EXPECT_GE(save_tick, 500);
    EXPECT_LE(save_tick, 560);
    EXPECT_EQ(saved.substr(saved.size() - 2), " 0");
    const std::vector<char> file = f.bytes(1, "castle.msv");
    ASSERT_GT(file.size(), 2032u);
    EXPECT_TRUE(f.bytes(2, "castle.msv") == file) << "machine 2's file differs";
    EXPECT_TRUE(f.bytes(3, "castle.msv") == file) << "machine 3's file differs";
    expect_same_syncs(first, {1, 2, 3});

    // Every machine loads its own copy and plays on from the saved tick.
    Session second;
    for (int k = 1; k <= 3; ++k) extra[k] = {"--dir", f.dir(k), "--load", "castle"};
    ASSERT_TRUE(second.run(3, {"--ticks", "1600", "--every", "200"}, extra, 200));
    for (const Proc& p : second.procs) {
        ASSERT_TRUE(p.exited_ok()) << p.out.substr(0, 3000);
        ASSERT_EQ(p.lines("loaded").size(), 1u);
        EXPECT_EQ(p.lines("loaded")[0], "0 " + std::to_string(save_tick));
        EXPECT_EQ(p.field("tick"), "1600");
        EXPECT_EQ(p.field("late"), "0");
        EXPECT_EQ(p.field("faults"), "0");
        const auto m = p.syncs();
        ASSERT_FALSE(m.empty());
        EXPECT_GT(m.begin()->first, save_tick) << "the marks start after the loaded tick";
        EXPECT_EQ(m.rbegin()->first, 1600);
    }
    expect_same_syncs(second, {1, 2, 3});
}

// The marks by the tick of the lock-step clock (the third word), which runs
// on through a load while the world's tick goes back.
std::map<int, std::string> clock_syncs(const Proc& p) {
    std::map<int, std::string> m;
    for (const std::string& l : p.lines("sync")) {
        std::istringstream in(l);
        int world = 0, clock = 0;
        std::string sum;
        if (in >> world >> sum >> clock) m[clock] = sum;
    }
    return m;
}

TEST(GameEndProcesses, ALoadInTheMiddleOfAGameHappensAtOneTickAndPlaysOnInStep) {
    Folders f;
    ASSERT_FALSE(f.base.empty());
    Session s;
    std::map<int, std::vector<std::string>> extra;
    for (int k = 1; k <= 3; ++k) extra[k] = dir_of(f, k);
    // Player 3 has an order for after the load on a slow link: it arrives
    // once another player has loaded.
    extra[3].push_back("--stale-order");
    const std::vector<std::string> common = {"--ticks", "1400",       "--every",  "100",
                                             "--save",  "castle@300", "--reload", "castle@700"};
    ASSERT_TRUE(s.run(3, common, extra, 200));
    std::string saved, reloaded;
    int stale = 0;
    for (int k = 1; k <= 3; ++k) {
        const Proc& p = s.procs[static_cast<size_t>(k - 1)];
        ASSERT_TRUE(p.exited_ok()) << p.out.substr(0, 4000);
        EXPECT_EQ(p.field("tick"), "1400");
        EXPECT_EQ(p.field("faults"), "0");
        EXPECT_EQ(p.field("late"), "0");
        EXPECT_EQ(p.field("dropped"), "-");
        EXPECT_EQ(p.field("epoch"), "1");
        ASSERT_EQ(p.lines("saved").size(), 1u);
        if (saved.empty()) saved = p.lines("saved")[0];
        // "WORLD CLOCK SUM": the saved tick, one clock tick and one world on every machine.
        const auto r = p.lines("reloaded");
        ASSERT_EQ(r.size(), 1u) << p.out.substr(0, 4000);
        if (reloaded.empty()) reloaded = r[0];
        EXPECT_EQ(r[0], reloaded) << "machine " << k;
        EXPECT_EQ(p.lines("launched").size(), 1u) << "machine " << k;
        EXPECT_TRUE(p.lines("resync").empty()) << "no machine ever differed";
        if (k != 3) stale += std::atoi(p.field("stale").c_str());
    }
    const int save_tick = std::atoi(saved.c_str());
    std::istringstream in(reloaded);
    int world = 0, clock = 0;
    ASSERT_TRUE(in >> world >> clock);
    EXPECT_EQ(world, save_tick);
    // Queued at 700 for the latency (20 to 55 ticks) later, beyond the
    // highest tick heard from the others (at most the gate's 19 ahead).
    EXPECT_GE(clock, 720);
    EXPECT_LE(clock, 800);
    ASSERT_EQ(s.procs[2].lines("stale-order").size(), 1u) << s.procs[2].out.substr(0, 4000);
    EXPECT_GE(stale, 1) << "the late order reached a machine that had loaded, and was refused there";
    const auto reference = clock_syncs(s.procs[0]);
    ASSERT_FALSE(reference.empty());
    EXPECT_GT(reference.rbegin()->first, clock + 600) << "the game went on after the load";
    for (int k = 2; k <= 3; ++k) EXPECT_EQ(clock_syncs(s.procs[static_cast<size_t>(k - 1)]), reference) << k;
}

TEST(GameEndProcesses, APlayerWhoLeavesLosesHisPossessionsEverywhereAtOneTickAndTheOthersPlayOn) {
    Session s;
    ASSERT_TRUE(s.run(3, {"--ticks", "1600", "--every", "200"}, {{3, {"--leave", "600"}}}, 200));
    EXPECT_TRUE(s.procs[2].exited_ok());
    EXPECT_EQ(s.procs[2].field("tick"), "600");
    std::string quit;
    for (int k = 1; k <= 2; ++k) {
        const Proc& p = s.procs[static_cast<size_t>(k - 1)];
        ASSERT_TRUE(p.exited_ok()) << p.out.substr(0, 3000);
        EXPECT_EQ(p.field("tick"), "1600");
        EXPECT_EQ(p.field("faults"), "0");
        const auto quits = p.lines("quit");
        ASSERT_EQ(quits.size(), 1u) << p.out.substr(0, 3000);
        if (quit.empty()) quit = quits[0];
        EXPECT_EQ(quits[0], quit) << "the same tick on every machine";
        EXPECT_EQ(quit.substr(0, 2), "3 ");
        EXPECT_GT(std::atoi(quit.c_str() + 2), 600);
        EXPECT_TRUE(p.lines("victory").empty()) << "two teams play on";
        const auto lords = p.lines("lord");
        ASSERT_GE(lords.size(), 3u);
        EXPECT_EQ(lords[2], "3 people 0 buildings 0");
        EXPECT_NE(lords[0].find("people 0 "), 0u);
        EXPECT_NE(lords[0], "1 people 0 buildings 0");
        EXPECT_NE(lords[1], "2 people 0 buildings 0");
    }
    expect_same_syncs(s, {1, 2});
}

TEST(GameEndProcesses, AThreeTeamGameEndsInVictoryForTheLastTeamStanding) {
    Session s;
    const std::vector<std::string> common = {"--ticks", "1200", "--every", "200", "--fell", "2@300", "--fell", "3@700"};
    ASSERT_TRUE(s.run(3, common, {}, 200));
    for (const Proc& p : s.procs) {
        ASSERT_TRUE(p.exited_ok()) << p.out.substr(0, 3000);
        EXPECT_EQ(p.field("tick"), "1200");
        const auto v = p.lines("victory");
        ASSERT_EQ(v.size(), 1u) << p.out.substr(0, 3000);
        // Decided at the tick lord 3 fell, lord 1's team alone the winner.
        EXPECT_EQ(v[0], "701 1 0 0 0 0 0 0 0");
    }
    expect_same_syncs(s, {1, 2, 3});
}

TEST(GameEndProcesses, ForgedSavesQuitsAndAcceptancesChangeNothing) {
    for (const char* kind : {"save", "quit-other", "accept"}) {
        Folders f;
        std::map<int, std::vector<std::string>> extra;
        for (int k = 1; k <= 3; ++k) extra[k] = dir_of(f, k);
        extra[3].push_back("--cheat");
        extra[3].push_back(std::string(kind) + "@400");
        Session s;
        ASSERT_TRUE(s.run(3, {"--ticks", "1000", "--every", "200"}, extra, 200)) << kind;
        for (int k = 1; k <= 3; ++k) {
            const Proc& p = s.procs[static_cast<size_t>(k - 1)];
            ASSERT_TRUE(p.exited_ok()) << kind << "\n" << p.out.substr(0, 3000);
            EXPECT_EQ(p.field("tick"), "1000") << kind;
            EXPECT_EQ(p.field("dropped"), "-") << kind;
            EXPECT_TRUE(p.lines("saved").empty()) << kind;
            EXPECT_TRUE(p.lines("quit").empty()) << kind;
            EXPECT_GE(std::atoi(p.field("refused").c_str()), 1) << kind << " is counted on machine " << k;
            EXPECT_FALSE(std::filesystem::exists(f.dir(k) + "/saves/forged.msv")) << kind;
        }
        expect_same_syncs(s, {1, 2, 3});
    }
}

// The host ends the game in the frame it sent a line to everyone: the end
// cancels what was still queued for sending, so the line never leaves the
// host, while the line it sent at an earlier tick reached everyone. Every
// machine ends at once, and goes back to the game's setup still in the
// session with its players (none leaves for the connection screen).
TEST(GameEndProcesses, TheEndCancelsWhatTheHostHadNotYetSent) {
    Session s;
    ASSERT_TRUE(s.run(3, {"--ticks", "2000", "--every", "100"}, {{1, {"--chat", "200", "--end-game", "400"}}}, 120));
    for (int k = 1; k <= 3; ++k) {
        const Proc& p = s.procs[static_cast<size_t>(k - 1)];
        ASSERT_TRUE(WIFEXITED(p.status)) << p.out.substr(0, 3000);
        EXPECT_EQ(WEXITSTATUS(p.status), 3) << "machine " << k << " ends with the game\n" << p.out.substr(0, 3000);
        ASSERT_EQ(p.lines("left").size(), 1u) << "machine " << k << "\n" << p.out.substr(0, 3000);
        EXPECT_EQ(p.lines("left")[0].substr(0, 8), "to setup") << "machine " << k;
        EXPECT_EQ(p.out.rfind("removed"), std::string::npos) << "machine " << k;
        // Every player is still there.
        const auto names = p.lines("name");
        EXPECT_EQ(names, (std::vector<std::string>{"1 Lord1", "2 Lord2", "3 Lord3"})) << "machine " << k;
        const int tick = std::atoi(p.field("tick").c_str());
        // The host ends at its tick 400; the others end as soon as they
        // hear of it, a little behind it on a busy machine (each runs no
        // further than the commands it holds: the host's lead of 35 ticks,
        // more when the links are slow), never as late as tick 500.
        EXPECT_GE(tick, k == 1 ? 400 : 300) << k;
        EXPECT_LT(tick, 500) << k;
        const auto m = p.lines("message");
        EXPECT_NE(std::find(m.begin(), m.end(), "1 word 200"), m.end()) << "machine " << k << "\n" << p.out;
        const bool last = std::find(m.begin(), m.end(), "1 last 400") != m.end();
        // The issuer runs its own line; nobody else ever gets it.
        EXPECT_EQ(last, k == 1) << "machine " << k << "\n" << p.out;
    }
}

// A player renames himself in the middle of the game: every machine shows
// his new name from then on, and the game goes on in step.
TEST(GameEndProcesses, ARenameInTheGameReachesEveryMachine) {
    Session s;
    ASSERT_TRUE(s.run(3, {"--ticks", "800", "--every", "200"}, {{2, {"--rename", "Edith@300"}}}, 200));
    for (int k = 1; k <= 3; ++k) {
        const Proc& p = s.procs[static_cast<size_t>(k - 1)];
        ASSERT_TRUE(p.exited_ok()) << p.out.substr(0, 3000);
        EXPECT_EQ(p.field("tick"), "800");
        EXPECT_EQ(p.field("faults"), "0") << "machine " << k;
        EXPECT_EQ(p.lines("name"), (std::vector<std::string>{"1 Lord1", "2 Edith", "3 Lord3"})) << "machine " << k;
    }
    expect_same_syncs(s, {1, 2, 3});
}

// A player whose machine cannot write the saved game (its saves folder is
// no folder) still tells the host it ran the save: the wait ends at once,
// he is not dropped as silent, and the game goes on with everyone.
TEST(GameEndProcesses, APlayerWhoseSaveFailsIsNotDroppedAndTheGameGoesOn) {
    Folders f;
    ASSERT_FALSE(f.base.empty());
    std::filesystem::remove_all(f.dir(3) + "/saves");
    { std::ofstream(f.dir(3) + "/saves") << "not a folder"; }
    std::map<int, std::vector<std::string>> extra;
    for (int k = 1; k <= 3; ++k) extra[k] = dir_of(f, k);
    const auto started = Clock::now();
    Session s;
    ASSERT_TRUE(s.run(3, {"--ticks", "1000", "--every", "200", "--save", "castle@400"}, extra, 200));
    for (int k = 1; k <= 3; ++k) {
        const Proc& p = s.procs[static_cast<size_t>(k - 1)];
        ASSERT_TRUE(p.exited_ok()) << p.out.substr(0, 3000);
        EXPECT_EQ(p.field("tick"), "1000");
        EXPECT_EQ(p.field("dropped"), "-") << "machine " << k;
        const auto saved = p.lines("saved");
        ASSERT_EQ(saved.size(), 1u) << p.out.substr(0, 3000);
        // "TICK SUM RESULT": written (0) on the two machines that can.
        EXPECT_EQ(saved[0].substr(saved[0].size() - 2) == " 0", k != 3) << "machine " << k << ": " << saved[0];
        EXPECT_EQ(p.lines("wait-end").size(), 1u) << "machine " << k;
        EXPECT_EQ(p.lines("quit").size(), 0u) << "machine " << k;
    }
    EXPECT_FALSE(f.bytes(1, "castle.msv").empty());
    // The wait ended on the reports, long before the 45 s a silent player is given.
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(40));
    expect_same_syncs(s, {1, 2, 3});
}

// The host goes at tick 500: its process is killed (its connections fall
// silent: the others give up on it by the lag rules, whose clock runs 10
// times faster here: 6 s), or it leaves (its connections close). Slot 2
// becomes the host and slot 3 reconnects to it; the new host removes the
// old host's lord at one tick on both machines, repairs both worlds to its
// own, and the game goes on in lock-step to its end, 1,100 ticks on.
TEST(GameEndProcesses, WhenTheHostGoesTheLowestSlotHostsAndTheGameGoesOn) {
    struct Case {
        const char* how;
        const char* dropped;  // the old host's slot and reason: timed out (62), left (61)
    };
    for (const Case& c : {Case{"--die", "1:62"}, Case{"--leave", "1:61"}}) {
        Session s;
        const std::vector<std::string> faster = {"--lag-scale", "10"};
        ASSERT_TRUE(
            s.run(3, {"--ticks", "1600", "--every", "100"}, {{1, {c.how, "500"}}, {2, faster}, {3, faster}}, 150))
            << c.how;
        const Proc& old_host = s.procs[0];
        if (std::string(c.how) == "--die") {
            EXPECT_TRUE(WIFSIGNALED(old_host.status)) << old_host.out.substr(0, 2000);
            EXPECT_EQ(old_host.lines("die").size(), 1u);
        } else {
            EXPECT_TRUE(old_host.exited_ok()) << old_host.out.substr(0, 2000);
            EXPECT_EQ(old_host.field("tick"), "500");
        }
        std::string quit;
        for (int k = 2; k <= 3; ++k) {
            const Proc& p = s.procs[static_cast<size_t>(k - 1)];
            ASSERT_TRUE(p.exited_ok()) << c.how << " machine " << k << "\n" << p.out.substr(0, 4000);
            EXPECT_EQ(p.field("tick"), "1600") << c.how;
            EXPECT_EQ(p.field("faults"), "0") << c.how;
            EXPECT_EQ(p.field("dropped"), c.dropped) << c.how;
            const auto hosts = p.lines("host");
            ASSERT_EQ(hosts.size(), 1u) << c.how << "\n" << p.out.substr(0, 4000);
            EXPECT_EQ(hosts[0].substr(0, 2), "2 ") << "the lowest slot left hosts";
            EXPECT_GE(std::atoi(hosts[0].c_str() + 2), 500) << c.how;
            const auto quits = p.lines("quit");
            ASSERT_EQ(quits.size(), 1u) << c.how << "\n" << p.out.substr(0, 4000);
            if (quit.empty()) quit = quits[0];
            EXPECT_EQ(quits[0], quit) << "the old host's lord goes at one tick on every machine";
            EXPECT_EQ(quit.substr(0, 2), "1 ") << c.how;
            EXPECT_GT(std::atoi(quit.c_str() + 2), 500) << c.how;
            EXPECT_FALSE(p.lines("resync").empty()) << "the new host repaired the worlds";
            const auto lords = p.lines("lord");
            ASSERT_GE(lords.size(), 3u);
            EXPECT_EQ(lords[0], "1 people 0 buildings 0") << c.how;
            EXPECT_NE(lords[1], "2 people 0 buildings 0") << c.how;
            EXPECT_NE(lords[2], "3 people 0 buildings 0") << c.how;
            const auto m = p.syncs();
            ASSERT_FALSE(m.empty());
            EXPECT_EQ(m.rbegin()->first, 1600) << c.how;
        }
        expect_same_syncs(s, {2, 3});
    }
}

}  // namespace
