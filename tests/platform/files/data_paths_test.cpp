#include "platform/files/data_paths.h"

#include "platform/core/strings.h"
#include "platform/files/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using DataPaths = vk::test::ScratchFolder;

TEST_F(DataPaths, ResolvesBackslashesAndCase) {
    put("gm/Body_Lord.gm1", "x");
    put("fx/speech/General_message16.wav", "y");
    put("maps/exact.map", "a");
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
    EXPECT_EQ(entries("saves"), 2u);
    EXPECT_FALSE(std::filesystem::exists("nowhere"));
}

}  // namespace
