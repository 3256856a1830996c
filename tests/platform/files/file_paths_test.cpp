/*
 * Exercises vk::FilePaths on real files: building paths from folder numbers, reading files whole
 * or in pieces, summing bytes and listing names by pattern. Reading tests put files first, then
 * set the current path with make_data_path, and the queries after it work on that path held in the
 * object. The paths are relative, so the results depend on the fixture having entered its scratch
 * folder. Files are put with forward slashes and sometimes other letter case, while FilePaths uses
 * backslashes, so a lookup has to bridge both.
 */
#include "platform/files/file_paths.h"

#include "platform/core/strings.h"
#include "platform/files/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class FilePathsTest : public vk::test::ScratchFolder {
protected:
    // GoogleTest builds a new fixture object for each test, so no path, byte count or list carries
    // over.
    std::unique_ptr<vk::FilePaths> fp = std::make_unique<vk::FilePaths>();
};

TEST_F(FilePathsTest, BuildsPathsFromFolderNumbers) {
    struct Case {
        int32_t folder;
        const char* expected;
    } cases[] = {
        {15, "maps\\hill.map"},
        {0, "hill.map"},
        {3, "hill.map"},
        {1, "saves\\hill.map"},
        {18, "fx\\speech\\hill.map"},
        {17, "gfx8\\hill.map"},
        {6, "scenarios\\hill.map"},
    };
    // Folders 0 and 3 add no prefix and 18 adds two levels. The built path must show up both as
    // the current path and in the slot of its folder.
    for (const Case& c : cases) {
        ASSERT_TRUE(fp->make_data_path(c.folder, "hill.map"));
        EXPECT_EQ(fp->current_folder, c.folder);
        EXPECT_STREQ(fp->current_path(), c.expected);
        EXPECT_STREQ(fp->paths[c.folder], c.expected);
    }
}

TEST_F(FilePathsTest, RefusesPathsThatDoNotFit) {
    // x.map really exists, so the failing file_exists at the end comes from the refused folder
    // numbers and not from a missing file.
    put("maps/x.map", "data");
    const std::string fits(80 - 5, 'a');  // "maps\" + 75 = 80 characters
    EXPECT_TRUE(fp->make_data_path(15, fits.c_str()));
    EXPECT_EQ(std::strlen(fp->current_path()), 80u);
    // "maps\" is 5 characters, so this makes 5 + 76 = 81, one more than fits.
    const std::string too_long(76, 'a');
    EXPECT_FALSE(fp->make_data_path(15, too_long.c_str()));
    // A refusal empties the current path instead of keeping the earlier 80 characters, so the
    // queries below cannot answer for an old file.
    EXPECT_STREQ(fp->current_path(), "");
    EXPECT_FALSE(fp->file_exists());
    EXPECT_EQ(fp->file_size(), 0);
    EXPECT_EQ(fp->file_byte_sum(), -1);
    EXPECT_FALSE(fp->make_data_path(19, "x.map"));
    EXPECT_FALSE(fp->make_data_path(-1, "x.map"));
    EXPECT_EQ(fp->current_folder, 0);
    EXPECT_FALSE(fp->file_exists());
}

TEST_F(FilePathsTest, ReadsWholeFilesThroughTheResolver) {
    put("Gfx/Frontend.TGX", "0123456789");
    fp->make_data_path(11, "frontend.tgx");
    EXPECT_TRUE(fp->file_exists());
    EXPECT_EQ(fp->file_size(), 10);
    char buf[16];
    std::memset(buf, '-', sizeof buf);
    // Only 4 of the 10 bytes are asked for; the '-' left in buf[4] shows that nothing was written
    // past them.
    ASSERT_TRUE(fp->read_file(buf, 4));
    EXPECT_EQ(fp->bytes_read, 4);
    EXPECT_EQ(std::string(buf, 5), "0123-");
    ASSERT_TRUE(fp->read_file(buf, 16));  // a short file: the smaller count
    EXPECT_EQ(fp->bytes_read, 10);

    fp->make_data_path(11, "absent.tgx");
    std::memset(buf, '-', sizeof buf);
    EXPECT_FALSE(fp->file_exists());
    EXPECT_FALSE(fp->read_file(buf, 4));
    EXPECT_EQ(buf[0], '-');  // untouched
    // A failed read also keeps the count of the last good one.
    EXPECT_EQ(fp->bytes_read, 10);

    std::filesystem::create_directories("gfx/folder.tgx");
    fp->make_data_path(11, "folder.tgx");
    EXPECT_FALSE(fp->file_exists());  // a folder is not a file
}

TEST_F(FilePathsTest, ReadsAnotherExtensionInPieces) {
    put("gm/body.gm1", "ABCDEFGHIJ");
    put("gfx/pic.act", "palette");
    // No body.tmp exists: the path only supplies the folder and stem, and read_file_as swaps in
    // the extension, building the result in slot 0.
    fp->make_data_path(10, "body.tmp");
    char buf[8] = {};
    ASSERT_TRUE(fp->read_file_as(buf, 4, "gm1"));
    EXPECT_STREQ(fp->paths[0], "gm\\body.gm1");
    EXPECT_STREQ(fp->current_path(), "gm\\body.tmp");  // the current path stays
    EXPECT_EQ(std::string(buf, 4), "ABCD");
    // Reading goes on where the last piece ended, and bytes_read is a running total: 4 + 3 = 7,
    // then the 3 bytes left make 10. At the end of the file a further call still succeeds and adds
    // 0.
    ASSERT_TRUE(fp->read_more_as(buf, 3, "gm1"));
    EXPECT_EQ(std::string(buf, 3), "EFG");
    EXPECT_EQ(fp->bytes_read, 7);
    ASSERT_TRUE(fp->read_more_as(buf, 8, "gm1"));
    EXPECT_EQ(std::string(buf, 3), "HIJ");
    EXPECT_EQ(fp->bytes_read, 10);
    ASSERT_TRUE(fp->read_more_as(buf, 8, "gm1"));
    EXPECT_EQ(fp->bytes_read, 10);
    EXPECT_FALSE(fp->read_more_as(buf, 8, "xyz"));

    // Source and result share slot 0 here, so the new name must be derived from the text it
    // overwrites.
    fp->make_data_path(0, "gfx\\pic.tgx");  // the scratch slot itself
    ASSERT_TRUE(fp->read_file_as(buf, 7, "act"));
    EXPECT_EQ(std::string(buf, 7), "palette");
}

TEST_F(FilePathsTest, SumsSignedBytes) {
    // As signed bytes these are 1 and -1, which sum to 0.
    put("a.bin", std::string("\x01\xFF", 2));
    fp->make_data_path(0, "a.bin");
    EXPECT_EQ(fp->file_byte_sum(), 0);
    std::string big(3000, '\x80');  // three pieces of 1024 and a short one
    big[2999] = 5;
    put("b.bin", big);
    fp->make_data_path(0, "b.bin");
    // Each 0x80 counts as -128, so the sum is -383872 + 5 = -383867.
    EXPECT_EQ(fp->file_byte_sum(), -128 * 2999 + 5);
    put("empty.bin", "");
    fp->make_data_path(0, "empty.bin");
    // An empty file sums to 0, which keeps it apart from the -1 given when there is no file.
    EXPECT_EQ(fp->file_byte_sum(), 0);
    EXPECT_EQ(fp->file_size(), 0);
}

TEST_F(FilePathsTest, ListsMatchingNamesSorted) {
    put("saves/Castle.sav", "");
    put("saves/alpha.SAV", "");
    put("saves/beta.sav", "");
    put("saves/beta.msv", "");
    put("saves/.sav", "");
    put("saves/notes.sav.bak", "");
    std::filesystem::create_directories("saves/dir.sav");
    put("saves/" + std::string(71, 'n') + ".sav", "");  // "saves\" + 71 + ".sav" = 81: too long
    put("saves/" + std::string(70, 'm') + ".sav", "");  // 80: kept
    put("saves/Zam\xC5\x82k.sav", "");                  // not Western: left out in 1252

    // Kept are alpha, beta, Castle and the 70 m's. The order ignores case, since by byte value
    // "Castle" would come first, and the items drop their extension.
    EXPECT_EQ(fp->list_files("Saves\\*.sav"), 4);
    EXPECT_EQ(fp->file_count, 4);
    EXPECT_STREQ(fp->file_list_item(0), "alpha");
    EXPECT_STREQ(fp->file_list_item(1), "beta");
    EXPECT_STREQ(fp->file_list_item(2), "Castle");
    EXPECT_EQ(std::string(fp->file_list_item(3)), std::string(70, 'm'));
    // An index past the count but inside the 500 entries gives an empty string; one outside them
    // gives null.
    EXPECT_STREQ(fp->file_list_item(4), "");
    EXPECT_EQ(fp->file_list_item(500), nullptr);
    EXPECT_EQ(fp->file_list_item(-1), nullptr);

    // In code page 1250 the two UTF-8 bytes C5 82 have a single-byte form, B3, so the fifth name
    // can now be listed.
    vk::set_ansi_code_page(1250);
    EXPECT_EQ(fp->list_files("saves\\*.sav"), 5);
    EXPECT_STREQ(fp->file_list_item(4), "Zam\xB3k");
    // The code page is set outside fp, so it is put back for the tests that follow.
    vk::set_ansi_code_page(1252);

    EXPECT_EQ(fp->list_files("saves\\*.msv"), 1);
    EXPECT_EQ(fp->list_files("nowhere\\*.sav"), 0);
    EXPECT_EQ(fp->list_files("saves\\beta.*"), 0);
    EXPECT_EQ(fp->list_files("..\\*.sav"), 0);
    // A search that finds nothing also empties the list, which held "beta" two calls before.
    EXPECT_STREQ(fp->file_list_item(0), "");
}

// The temporary files of the writer (a save or a map killed in the middle
// of its write) never show in a list, whatever the pattern.
TEST_F(FilePathsTest, ListsNeverShowTheWritersTemporaryFiles) {
    put("saves/kept.sav", "");
    put("saves/.kept.sav.tmp4194999-0", "");
    put("maps/island.map", "");
    put("maps/.island.map.tmp4194999-1", "");
    // The target of this one ends in .tmp itself; only the plain draft.tmp may match *.tmp below.
    put("maps/.draft.tmp.tmp4194999-2", "");
    put("maps/draft.tmp", "");
    EXPECT_EQ(fp->list_files("saves\\*.sav"), 1);
    EXPECT_STREQ(fp->file_list_item(0), "kept");
    EXPECT_EQ(fp->list_files("maps\\*.map"), 1);
    EXPECT_STREQ(fp->file_list_item(0), "island");
    EXPECT_EQ(fp->list_files("maps\\*.tmp"), 1);
    EXPECT_STREQ(fp->file_list_item(0), "draft");
    // A pattern that a temporary file's name ends with finds none either.
    EXPECT_EQ(fp->list_files("maps\\*.tmp4194999-2"), 0);
}

TEST_F(FilePathsTest, ListHoldsAtMost500) {
    for (int i = 0; i < 505; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "maps/m%03d.map", i);
        put(name, "");
    }
    // Of m000 to m504 the first 500 in sorted order are kept, whatever order the folder is read
    // in, so the last is m499.
    EXPECT_EQ(fp->list_files("maps\\*.map"), 500);
    EXPECT_STREQ(fp->file_list_item(499), "m499");
}

TEST_F(FilePathsTest, MovesNamesWithTheirTags) {
    std::strcpy(fp->file_list[3], "three");
    fp->file_tags[3] = 33;
    // The first argument is the source and the second the destination; name and tag move together.
    fp->move_file_list_item(3, 1);
    EXPECT_STREQ(fp->file_list[1], "three");
    EXPECT_EQ(fp->file_tags[1], 33);
    fp->move_file_list_item(3, 500);  // out of range: nothing
    fp->move_file_list_item(1, 1);
    EXPECT_STREQ(fp->file_list[1], "three");
}

}  // namespace
