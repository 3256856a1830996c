// A networked game started on a map with four keeps by three game processes
// on loopback (vk-netplay --map): every machine builds the same world from
// the map and plays on in step.
#include "buildings/building_types.h"
#include "net/state_list.h"
#include "platform/app/headless_run.h"
#include "platform/savedata/save_file_reader.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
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
            // A failed pump may still have brought in the last output, so the text is looked for
            // once more before the wait counts as failed.
            if (Clock::now() > until || !pump(50)) return out.find(text) != std::string::npos;
        }
        return true;
    }
    // The rest of the first line that starts with `word`.
    std::string line_of(const std::string& word) const {
        // The result keeps `word` itself and leaves out the newline. A word that never came gives
        // an empty string, so two processes that both lack a line compare as equal.
        const size_t at = out.find(word);
        if (at == std::string::npos) return "";
        const size_t end = out.find('\n', at);
        return out.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
};

// maps/Quad.map in a fresh folder: four lords' towns on flat land.
std::string write_quad_map() {
    // An empty VK_TEST_TMP counts as unset and falls back to /tmp.
    const char* env = std::getenv("VK_TEST_TMP");
    std::string folder = std::string(env && env[0] ? env : "/tmp") + "/vk-mpstart-XXXXXX";
    // mkdtemp makes only the last folder of the path, so its parent has to exist first.
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path());
    // mkdtemp writes the unique name over the X's in place, so from here on `folder` holds the
    // real path.
    if (::mkdtemp(folder.data()) == nullptr) return "";
    std::filesystem::create_directories(folder + "/maps");
    vk::headless_new_world(5);
    // The towns stand on the corners of a square: lord 1 at (150, 150), lord 2 at (250, 150), lord
    // 4 at (250, 250).
    const int32_t xs[4] = {150, 250, 150, 250}, ys[4] = {150, 150, 250, 250};
    for (int32_t k = 1; k <= 4; ++k)
        if (vk::headless_place_town(k, xs[k - 1], ys[k - 1], nullptr) == 0) return "";
    auto writer = std::make_unique<vk::SaveFileReader>();
    std::vector<uint8_t> bytes;
    writer->game.map_option_first = 1;
    writer->game.map_option_last = 4;
    if (writer->build_saved_game(vk::g_save_chunk_table, bytes) != vk::SAVE_OK) return "";
    std::FILE* f = std::fopen((folder + "/maps/Quad.map").c_str(), "wb");
    if (f == nullptr) return "";
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return folder;
}

TEST(MultiplayerStartProcesses, ThreePlayersOnAFourKeepMapBuildTheSameWorldAndStayInStep) {
    const std::string folder = write_quad_map();
    ASSERT_FALSE(folder.empty());
    char cwd[PATH_MAX];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir(folder.c_str()), 0);  // the processes read maps/ of their working folder
    // Ten seconds more than the --deadline given to the processes, so their own limit comes first.
    const auto until = Clock::now() + std::chrono::seconds(100);
    std::vector<Proc> procs(3);
    const std::vector<std::string> common = {"--ticks", "600", "--every", "200", "--deadline", "90"};
    std::vector<std::string> host = {"--host", "0", "--players", "3", "--name", "Lord1", "--map", "Quad"};
    host.insert(host.end(), common.begin(), common.end());
    // From here until the working folder is restored nothing may return early: failures are kept
    // in `started`, and the ASSERT on it waits until the clean-up is done.
    bool started = procs[0].start(host) && procs[0].wait_for("port ", until);
    const size_t at = procs[0].out.find("port ");
    // The 5 skips "port ", so "port 40123" gives 40123.
    const int port = at == std::string::npos ? 0 : std::atoi(procs[0].out.c_str() + at + 5);
    for (int k = 2; started && k <= 3; ++k) {
        std::vector<std::string> args = {"--join", std::to_string(port), "--name", "Lord" + std::to_string(k)};
        args.insert(args.end(), common.begin(), common.end());
        started = procs[static_cast<size_t>(k - 1)].start(args);
        // Each joiner has its slot before the next one starts, so Lord2 and Lord3 join in order.
        // The result is not checked here; a failed join shows in the exit codes below.
        procs[static_cast<size_t>(k - 1)].wait_for("slot ", until);
    }
    for (Proc& p : procs) p.finish(until);
    EXPECT_EQ(::chdir(cwd), 0);
    // With an error_code remove_all reports a failure there instead of throwing, so leftover files
    // don't fail the test.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    ASSERT_TRUE(started);

    // The host's whole start line is the reference; every process must print the same one.
    const std::string reference = procs[0].line_of("start ");
    // Started, with the map's four keeps as start positions.
    ASSERT_EQ(reference.rfind("start 1 4 ", 0), 0u) << procs[0].out.substr(0, 2000);
    for (size_t k = 0; k < procs.size(); ++k) {
        const Proc& p = procs[k];
        SCOPED_TRACE(k + 1);
        ASSERT_TRUE(WIFEXITED(p.status) && WEXITSTATUS(p.status) == 0) << p.out.substr(0, 2000);
        EXPECT_EQ(p.line_of("start "), reference);
        // 600 ticks with a mark every 200 give these three lines.
        for (const char* mark : {"sync 200 ", "sync 400 ", "sync 600 "})
            EXPECT_EQ(p.line_of(mark), procs[0].line_of(mark)) << mark;
        // Without this, a mark missing from every process would pass the comparison above as two
        // empty strings.
        EXPECT_NE(p.line_of("sync 600 "), "");
    }
}

}  // namespace
