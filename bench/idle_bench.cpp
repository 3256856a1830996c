// What the whole program costs the processor while it shows a screen: the
// share of one core (user + system time of every thread over a stretch of
// the machine's time, from /proc) once its first frame has run, for the idle main
// menu, a paused game and a running game view at 1024 x 768. The program
// runs on the machine's clock (clock=real) in an X server of its own
// (Xvfb) when there is one, else under SDL's offscreen driver, whose
// message wait polls and costs a little more. Goals: under 5 % of a core
// for the idle main menu and the paused game, under 40 % for the running
// game view.
//
// Built only with the program (the SDL host layer).
#ifdef VK_BENCH_PROGRAM

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto START_UP = 60s;  // the longest start-up waited for (its first frame)
constexpr auto SETTLE =
    2s;  // after the first frame: the map's first frames, the pause, half a second at the display's pace
constexpr auto MEASURE = 4s;  // the stretch measured

// Starts a program with extra environment variables, its input empty and
// its output into a file (none when empty); the child's id, 0 on failure.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra_env, const std::string& output,
            int keep_fd = -1) {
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
    const std::string out = output.empty() ? "/dev/null" : output;
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (keep_fd >= 0) posix_spawn_file_actions_adddup2(&actions, keep_fd, 3);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
}

bool exited_normally(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// User + system clock ticks of every thread of the process so far.
long cpu_ticks(pid_t pid) {
    const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long utime = -1, stime = -1;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::atol(field.c_str());
        if (i == 15) stime = std::atol(field.c_str());
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

// The data kit's stand-in data and, where there is one, an X server; made
// once, gone at exit.
struct Scene {
    fs::path folder;
    std::string display;  // ":N", or empty for the offscreen driver
    pid_t server = 0;
    bool ok = false;

    Scene() {
        char name[] = "/tmp/vk-bench-idle-XXXXXX";
        if (mkdtemp(name) == nullptr) return;
        folder = name;
        const pid_t kit = spawn({VK_DATAKIT_PATH, (folder / "data").string()}, {}, (folder / "datakit.log").string());
        ok = kit != 0 && exited_normally(kit);
        if (ok) start_server();
    }
    ~Scene() {
        if (server != 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
    void start_server() {
        std::string xvfb;
        if (const char* path = std::getenv("PATH")) {
            std::istringstream dirs(path);
            std::string dir;
            while (xvfb.empty() && std::getline(dirs, dir, ':'))
                if (!dir.empty() && access((dir + "/Xvfb").c_str(), X_OK) == 0) xvfb = dir + "/Xvfb";
        }
        if (xvfb.empty()) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        server = spawn({xvfb, "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"}, {}, "", fds[1]);
        close(fds[1]);
        char number[16] = {};
        const ssize_t n = server != 0 ? read(fds[0], number, sizeof(number) - 1) : 0;
        close(fds[0]);
        if (n > 0) display = ":" + std::string(number, static_cast<size_t>(std::strcspn(number, "\n")));
    }
};

void measure(benchmark::State& state, const std::string& instructions) {
    static Scene scene;
    if (!scene.ok) {
        state.SkipWithError("the data kit did not write the stand-in data");
        return;
    }
    const std::string log = (scene.folder / "program.log").string();
    std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy", "VALDREMARK_DATA=" + (scene.folder / "data").string(),
                                    "VALDREMARK_AUTOTEST=clock=real," + instructions};
    if (scene.display.empty()) {
        env.emplace_back("SDL_VIDEODRIVER=offscreen");
    } else {
        env.emplace_back("DISPLAY=" + scene.display);
        env.emplace_back("SDL_VIDEODRIVER=x11");
    }
    double share = 0;
    for (auto _ : state) {
        const pid_t pid = spawn({VK_PROGRAM_PATH}, env, log);
        if (pid == 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        const auto started = std::chrono::steady_clock::now();
        bool running = false;
        while (!(running = read_file(log).find("autotest: running") != std::string::npos) &&
               std::chrono::steady_clock::now() - started < START_UP)
            std::this_thread::sleep_for(50ms);
        if (!running) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            state.SkipWithError("the program ran no frame within a minute");
            return;
        }
        std::this_thread::sleep_for(SETTLE);
        const long before = cpu_ticks(pid);
        const auto from = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(MEASURE);
        const long after = cpu_ticks(pid);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        kill(pid, SIGTERM);
        const bool clean = exited_normally(pid);
        if (before < 0 || after < before) {
            state.SkipWithError("the program's processor time could not be read");
            return;
        }
        if (!clean) {
            state.SkipWithError("the program did not end cleanly on SIGTERM");
            return;
        }
        share = 100.0 * static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["core_percent"] = share;
    state.SetLabel(scene.display.empty() ? "offscreen" : "Xvfb");
}

void BM_idle_main_menu(benchmark::State& state) { measure(state, "mode=1,name=Tester"); }
void BM_paused_game(benchmark::State& state) {
    measure(state, "ticks=1,mode=1,map=fixture_castle,counters=1,keys=5/80");  // P pauses in frame 5
}
void BM_running_game_1024(benchmark::State& state) { measure(state, "ticks=1,mode=2,map=fixture_castle,counters=1"); }

BENCHMARK(BM_idle_main_menu)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_paused_game)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_running_game_1024)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

#endif  // VK_BENCH_PROGRAM
