/*
 * Exercises the step from names with backslashes, any case and code page bytes to real paths, and
 * the file writing built on it. Names are resolved against the working folder, which the direct
 * std::filesystem checks share. A write goes through a temporary file renamed over the target, so
 * a failed write leaves the old contents and a killed one leaves a stray temporary. The later
 * tests cover how such strays are recognised by name and removed.
 */
#include "platform/files/data_paths.h"

#include "platform/core/strings.h"
#include "platform/files/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using DataPaths = vk::test::ScratchFolder;

TEST_F(DataPaths, ResolvesBackslashesAndCase) {
    put("gm/Body_Lord.gm1", "x");
    put("fx/speech/General_message16.wav", "y");
    put("maps/exact.map", "a");
    // Needs a file system that tells case apart, as both files must exist. For "maps\Exact.map"
    // neither is exact, and EXACT.map wins because 'E' (0x45) sorts before 'e' (0x65).
    put("maps/EXACT.map", "b");
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"gm\\body_lord.gm1", "gm/Body_Lord.gm1"},
        {"GM/BODY_LORD.GM1", "gm/Body_Lord.gm1"},
        {"FX\\SPEECH\\general_Message16.WAV", "fx/speech/General_message16.wav"},
        {"maps\\EXACT.map", "maps/EXACT.map"},  // an exact name wins
        {"maps\\Exact.map", "maps/EXACT.map"},  // otherwise the smallest match
        {"maps\\.\\exact.map", "maps/exact.map"},
        {"saves\\new game.sav", "saves/new game.sav"},  // not there: kept as written
        {"GM\\missing\\Deep.gm1", "gm/missing/Deep.gm1"},
    };
    // An existing folder takes its spelling from the disk even when the rest is not found: GM
    // becomes gm, while missing\Deep.gm1 keeps its letters.
    for (const Case& c : cases) {
        std::string out;
        ASSERT_TRUE(vk::resolve_data_path(c.name, out)) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST_F(DataPaths, RefusesNamesOutsideTheDataFolder) {
    const char* refused[] = {"",          "\\etc\\passwd", "/etc/passwd", "..\\secret", "maps\\..\\..\\x",
                             "maps/../x", "C:\\game\\x",   "c:x",         "\\",         "."};
    for (const char* name : refused) {
        // The preset text shows that a refusal does not touch the output. "maps/../x" is refused
        // although it would end inside the folder.
        std::string out = "unchanged";
        EXPECT_FALSE(vk::resolve_data_path(name, out)) << name;
        EXPECT_EQ(out, "unchanged");
    }
    std::string out;
    EXPECT_FALSE(vk::resolve_data_path(nullptr, out));
    EXPECT_TRUE(vk::resolve_data_path("..data", out));  // only a whole ".." component is refused
}

TEST_F(DataPaths, CodePageNamesBecomeUtf8) {
    vk::set_ansi_code_page(1250);
    std::string out;
    ASSERT_TRUE(vk::resolve_data_path("saves\\Zam\xB3k.sav", out));
    // Byte 0xB3 is U+0142 in page 1250, and its UTF-8 form is C5 82: 5 from the lead byte times
    // 64, plus 2, is 0x142.
    EXPECT_EQ(out, "saves/Zam\xC5\x82k.sav");
    std::string back;
    ASSERT_TRUE(vk::host_name_to_ansi("Zam\xC5\x82k", back));
    EXPECT_EQ(back, "Zam\xB3k");
    vk::set_ansi_code_page(1252);
    EXPECT_FALSE(vk::host_name_to_ansi("Zam\xC5\x82k", back));  // not a Western letter
    EXPECT_FALSE(vk::host_name_to_ansi("bad\xC5", back));       // cut UTF-8
    EXPECT_FALSE(vk::host_name_to_ansi("\xC0\xAF", back));      // overlong '/'
}

TEST_F(DataPaths, AtomicWriteReplacesWholeFiles) {
    put("saves/keep.sav", "old");
    // The target's name is resolved too, so this replaces saves/keep.sav instead of adding a
    // second file beside it.
    ASSERT_TRUE(vk::write_file_atomic("SAVES\\KEEP.sav", "new contents", 12));
    EXPECT_EQ(get("saves/keep.sav"), "new contents");
    ASSERT_TRUE(vk::write_file_atomic("saves\\fresh.sav", "", 0));
    EXPECT_EQ(get("saves/fresh.sav"), "");
    EXPECT_EQ(entries("saves"), 2u);  // no temporary file left behind
}

TEST_F(DataPaths, FailedWritesKeepTheOldFile) {
    put("saves/keep.sav", "old");
    std::filesystem::create_directories("saves/folder.sav/inside");
    // The target is a folder: the rename fails, nothing changes.
    EXPECT_FALSE(vk::write_file_atomic("saves\\folder.sav", "x", 1));
    EXPECT_TRUE(std::filesystem::is_directory("saves/folder.sav"));
    // The folder does not exist.
    EXPECT_FALSE(vk::write_file_atomic("nowhere\\a.sav", "x", 1));
    EXPECT_FALSE(vk::write_file_atomic("..\\a.sav", "x", 1));
    EXPECT_FALSE(vk::write_file_atomic("saves\\keep.sav", nullptr, 3));
    EXPECT_EQ(get("saves/keep.sav"), "old");
    // These are keep.sav and folder.sav; a temporary left by the failed rename would make three.
    EXPECT_EQ(entries("saves"), 2u);
    EXPECT_FALSE(std::filesystem::exists("nowhere"));
}

// A process number no process has: one above the system's highest.
long dead_process() {
    long highest = 4194304;
    if (std::FILE* f = std::fopen("/proc/sys/kernel/pid_max", "r")) {
        if (std::fscanf(f, "%ld", &highest) != 1) highest = 4194304;
        std::fclose(f);
    }
    // Linux hands out process ids below pid_max, so this one cannot come into use while a test
    // runs.
    return highest + 1;
}

// Spells the name a write gives its temporary, for example "saves/.keep.sav.tmp4194305-0". The
// folder must end with a slash, or be empty for the working folder.
std::string temporary(const std::string& folder, const std::string& target, long process, int n) {
    return folder + "." + target + ".tmp" + std::to_string(process) + "-" + std::to_string(n);
}

// A name qualifies with a leading dot, a target name, ".tmp", a process number, a dash and a
// second number, with nothing after it. In ".a.tmp.tmp5-6" the first ".tmp" belongs to the target,
// so the process is 5.
TEST_F(DataPaths, WriteTemporariesAreKnownByTheirName) {
    struct Case {
        const char* name;
        bool temporary;
        long process;
    } cases[] = {
        {".keep.sav.tmp1234-0", true, 1234}, {".valdremark.cfg.tmp77-12", true, 77},
        {".a.tmp.tmp5-6", true, 5},  // a temporary map's own temporary
        {"keep.sav.tmp1234-0", false, 0},    {".keep.sav", false, 0},
        {".keep.sav.tmp", false, 0},         {".keep.sav.tmp12", false, 0},
        {".keep.sav.tmp12-", false, 0},      {".keep.sav.tmp-3", false, 0},
        {".keep.sav.tmp12-3x", false, 0},    {".tmp12-3", false, 0},  // no name before it
    };
    for (const Case& c : cases) {
        long process = 0;
        EXPECT_EQ(vk::is_atomic_write_temporary(c.name, &process), c.temporary) << c.name;
        if (c.temporary) {
            EXPECT_EQ(process, c.process) << c.name;
        }
    }
    EXPECT_FALSE(vk::is_atomic_write_temporary(nullptr));
}

// A save killed before its rename leaves its temporary file; the next write
// into the folder removes those of processes that are gone, and keeps those
// of a write still running, its own process's and every other file.
TEST_F(DataPaths, AWriteRemovesTheTemporariesOfKilledWrites) {
    const long dead = dead_process();
    // The parent's number is in use but is not this process's own, as another running write's
    // would be.
    const long running = static_cast<long>(::getppid());
    const std::string killed_1 = temporary("saves/", "keep.sav", dead, 0);
    const std::string killed_2 = temporary("saves/", "other.sav", dead, 17);
    const std::string busy = temporary("saves/", "busy.sav", running, 3);
    const std::string own = temporary("saves/", "mine.sav", static_cast<long>(::getpid()), 99);
    const std::string elsewhere = temporary("maps/", "far.map", dead, 2);
    const std::string settings = temporary("", "valdremark.cfg", dead, 4);
    for (const std::string& f : {killed_1, killed_2, busy, own, elsewhere, settings}) put(f, "part of a file");
    // Near misses: plain.tmp5-1 lacks the leading dot, and .notes.tmp12 lacks the dash and second
    // number.
    const std::string others[] = {"saves/.hidden", "saves/plain.tmp5-1", "saves/.notes.tmp12", "saves/keep.sav"};
    for (const std::string& f : others) put(f, "kept");

    ASSERT_TRUE(vk::write_file_atomic("saves\\new.sav", "new", 3));
    EXPECT_FALSE(std::filesystem::exists(killed_1));
    EXPECT_FALSE(std::filesystem::exists(killed_2));
    EXPECT_TRUE(std::filesystem::exists(busy));
    EXPECT_TRUE(std::filesystem::exists(own));
    for (const std::string& f : others) EXPECT_EQ(get(f), "kept") << f;
    EXPECT_EQ(get("saves/new.sav"), "new");
    // The seven are busy, own, the four others and new.sav.
    EXPECT_EQ(entries("saves"), 7u);
    // Another folder waits for its own next write, or the start-up.
    EXPECT_TRUE(std::filesystem::exists(elsewhere));
    EXPECT_TRUE(std::filesystem::exists(settings));
    // The two are the one in maps and the one in the working folder itself.
    EXPECT_EQ(vk::remove_stale_write_temporaries_everywhere(), 2);
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    EXPECT_FALSE(std::filesystem::exists(settings));
    EXPECT_TRUE(std::filesystem::exists(busy));
    EXPECT_EQ(vk::remove_stale_write_temporaries("nowhere"), 0);
}

}  // namespace
