// Shared parts of the harnesses: a data folder of their own for the readers
// that open files (removed again when the harness exits), file writes into
// it, and a bounded reader of structured inputs.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include <signal.h>
#include <unistd.h>

namespace vk::fuzz {

// Where the scratch folders go: the memory-backed /dev/shm where the
// machine has one, so that the writes, syncs and renames of every run do not
// wait for a disk; else /tmp.
inline const char* scratch_parent() {
    static const char* parent = access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
    return parent;
}

// Removes the scratch folders of harness processes that are gone: a run
// that stops at a fault, a timeout or an interrupt leaves through _Exit and
// cannot remove its own.
inline void remove_orphaned_scratch_folders() {
    for (const char* parent : {"/dev/shm", "/tmp"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("vk-fuzz-", 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + 8, nullptr, 10);
            if (pid <= 0) continue;
            if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // its harness still runs
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
}

// Makes a fresh temporary folder (named after this process) the working
// (data) folder, with the given subfolders; the folder and everything in it
// is removed at exit, and folders left by harnesses that died are removed
// here.
inline void enter_scratch_data_folder(std::initializer_list<const char*> subfolders) {
    static std::string folder;
    static std::string home;
    if (!folder.empty()) return;
    remove_orphaned_scratch_folders();
    char here[4096];
    home = getcwd(here, sizeof here) != nullptr ? here : "/";
    std::string pattern = std::string(scratch_parent()) + "/vk-fuzz-" + std::to_string(getpid()) + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) std::abort();
    folder = pattern;
    for (const char* sub : subfolders) std::filesystem::create_directories(sub);
    std::atexit([] {
        if (chdir(home.c_str()) != 0 && chdir("/") != 0) return;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
}

// Writes bytes to a file of the working folder (replacing it).
inline void write_file(const char* path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// Reads an input front to back; past its end every value is 0.
struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    size_t left() const { return size - at; }
    bool done() const { return at >= size; }
    uint8_t u8() { return at < size ? data[at++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(u8() | (u8() << 8)); }
    uint32_t u32() {
        const uint32_t lo = u16();
        return lo | (static_cast<uint32_t>(u16()) << 16);
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    // Up to n bytes (fewer at the end); returns how many were taken.
    size_t take(size_t n, const uint8_t*& p) {
        n = n < left() ? n : left();
        p = data + at;
        at += n;
        return n;
    }
};

}  // namespace vk::fuzz
