// A fresh, empty working folder for a file test: made under $VK_TEST_TMP
// (or /tmp), entered for the test and left (and removed) afterwards.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace vk::test {

// The working directory belongs to the whole process, so two of these tests cannot run at once in
// one process. A derived class that overrides SetUp or TearDown has to call these too.
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const char* env = std::getenv("VK_TEST_TMP");
        std::string base = (env != nullptr && env[0] != '\0') ? env : "/tmp";
        std::error_code ec;
        std::filesystem::create_directories(base, ec);
        // mkdtemp replaces the X's in place, so templ holds the real folder name afterwards.
        std::string templ = base + "/vk-files-XXXXXX";
        ASSERT_NE(::mkdtemp(templ.data()), nullptr) << templ;
        folder_ = templ;
        char cwd[PATH_MAX];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        previous_ = cwd;
        ASSERT_EQ(::chdir(folder_.c_str()), 0);
    }

    void TearDown() override {
        if (!previous_.empty()) {
            // Step out before the removal below, which would otherwise delete the current working
            // directory.
            EXPECT_EQ(::chdir(previous_.c_str()), 0);
        }
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }

    // Writes a file (relative to the scratch folder), creating its folders.
    static void put(const std::string& path, const std::string& bytes) {
        const std::filesystem::path p(path);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        std::FILE* f = std::fopen(path.c_str(), "wb");
        // A failed ASSERT returns from put only; the calling test records the failure and goes on.
        ASSERT_NE(f, nullptr) << path;
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
    }

    static std::string get(const std::string& path) {
        std::string out;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        // The marker keeps a file that cannot be opened apart from an empty one, which gives "".
        if (f == nullptr) return "<missing>";
        char buf[256];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
        return out;
    }

    // Counts direct entries, subfolders included, without descending; a folder that does not exist
    // throws.
    static size_t entries(const std::string& folder) {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
        return n;
    }

private:
    std::string folder_;
    std::string previous_;
};

}  // namespace vk::test
