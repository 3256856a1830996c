// The data kit's files of the kinds named, written once by vk-datakit
// ($VK_DATAKIT) into a folder of this process's own under $VK_TEST_TMP
// (NAME-PID: two suites of one file run as two processes at once, and each
// clears its folder first), removed when the process ends. `path` stays
// empty when the kit is not at hand or fails.
#pragma once

#include "support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vk::test {

struct KitFolder {
    std::string path;
    KitFolder(const std::string& name, std::vector<std::string> kinds) {
        const char* kit = std::getenv("VK_DATAKIT");
        const char* tmp = std::getenv("VK_TEST_TMP");
        if (kit == nullptr || kit[0] == '\0') return;
        const std::string out = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/" + name + "-" +
                                std::to_string(static_cast<long>(getpid()));
        std::error_code ec;
        std::filesystem::remove_all(out, ec);
        kinds.insert(kinds.begin(), {out, "folders"});
        ChildProcess run;
        const bool written = run.start(kit, kinds);
        if (written) run.finish(ChildProcess::Clock::now() + std::chrono::minutes(5));
        if (written && WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) path = out;
    }
    ~KitFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    KitFolder(const KitFolder&) = delete;
    KitFolder& operator=(const KitFolder&) = delete;
};

}  // namespace vk::test
