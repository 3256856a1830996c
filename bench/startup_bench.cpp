// Start-up of the whole program to its first screen, headless: the stand-in
// data kit writes its data into a scratch folder once, then each run starts
// the program under SDL's offscreen driver with that data and has it quit
// after its first frame. The time reported is the program's CPU time (user
// + system) from its start to its exit; `wall_ms` is the elapsed time. Goal:
// under 0.5 s.
//
// Built only with the program (the SDL host layer).
#ifdef VK_BENCH_PROGRAM

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ChildRun {
    bool ok = false;
    double cpu_seconds = 0;
    double wall_seconds = 0;
};

// Runs a program with extra environment variables, its output into a file;
// true when it exited with code 0.
ChildRun run_child(const std::vector<std::string>& args, const std::vector<std::string>& extra_env,
                   const std::string& output) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        bool replaced = false;
        for (const std::string& x : extra_env)
            if (std::strncmp(*e, x.c_str(), x.find('=') + 1) == 0) replaced = true;
        if (!replaced) env.emplace_back(*e);
    }
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    run.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The scratch folder with the stand-in data, made once and removed at exit.
struct StandInData {
    fs::path folder;
    bool ok = false;

    StandInData() {
        char name[] = "/tmp/vk-bench-startup-XXXXXX";
        if (mkdtemp(name) == nullptr) return;
        folder = name;
        ok = run_child({VK_DATAKIT_PATH, (folder / "data").string()}, {}, (folder / "datakit.log").string()).ok;
    }
    ~StandInData() {
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_start_up_to_first_screen(benchmark::State& state) {
    static StandInData data;
    if (!data.ok) {
        state.SkipWithError("the data kit did not write the stand-in data");
        return;
    }
    const std::string log = (data.folder / "program.log").string();
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                          "VALDREMARK_DATA=" + (data.folder / "data").string(),
                                          "VALDREMARK_AUTOTEST=quit=1", "VALDREMARK_PIXEL_FORMAT=565"};
    double wall = 0;
    for (auto _ : state) {
        const ChildRun run = run_child({VK_PROGRAM_PATH}, env, log);
        if (!run.ok || read_file(log).find("autotest: running") == std::string::npos) {
            state.SkipWithError("the program did not reach its first screen and quit");
            return;
        }
        state.SetIterationTime(run.cpu_seconds);
        wall += run.wall_seconds;
    }
    state.counters["wall_ms"] = benchmark::Counter(wall * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_start_up_to_first_screen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

#endif  // VK_BENCH_PROGRAM
