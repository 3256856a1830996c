#include "platform/core/strings.h"
#include "text_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace vk {
namespace {

using test::text_table_bytes;

class TextTable : public ::testing::Test {
protected:
    void TearDown() override { set_ansi_code_page(1252); }
    std::unique_ptr<TextSystem> t = std::make_unique<TextSystem>();
};

TEST_F(TextTable, LookupSkipsRunsOfEmptyStrings) {
    std::vector<std::vector<std::u16string>> groups(8);
    groups[3] = {u"A", u"", u"B", u"C"};
    groups[4] = {u"", u"next"};
    groups[6] = {u"english"};
    const std::vector<uint8_t> file = text_table_bytes(groups);
    ASSERT_EQ(t->load_text_table_bytes(file.data(), file.size()), 1);
    EXPECT_STREQ(t->get_text(3, 0), "A");
    EXPECT_STREQ(t->get_text(3, 1), "B");  // the empty string joins the separators
    EXPECT_STREQ(t->get_text(3, 2), "C");
    EXPECT_STREQ(t->get_text(4, 0), "");  // empty: reachable only as entry 0
    EXPECT_STREQ(t->get_text(4, 1), "next");
    EXPECT_EQ(t->glyph_map_index, 0);
    EXPECT_EQ(ansi_code_page(), 1252);
}

// Runs of every length from 1 to 24 NULs, at every position a string can end
// on, each separate two strings like one NUL; the run past the last string
// leads to the area's end.
TEST_F(TextTable, LookupSkipsRunsOfEveryLengthAndPlace) {
    std::vector<std::vector<std::u16string>> groups(8);
    std::u16string prefix;
    for (int32_t i = 0; i < 24; ++i) {
        prefix += u'x';
        groups[3].push_back(prefix + u"#" + static_cast<char16_t>(u'a' + i));
        for (int32_t k = 0; k < i; ++k) groups[3].push_back(u"");
    }
    groups[6] = {u"english"};
    const std::vector<uint8_t> file = text_table_bytes(groups);
    ASSERT_EQ(t->load_text_table_bytes(file.data(), file.size()), 1);
    std::string expected;
    for (int32_t i = 0; i < 24; ++i) {
        expected += 'x';
        EXPECT_EQ(std::string(t->get_text(3, i)), expected + "#" + static_cast<char>('a' + i)) << i;
    }
    EXPECT_STREQ(t->get_text(6, 0), "english");
    EXPECT_STREQ(t->get_text(6, 1), "");
    EXPECT_STREQ(t->get_text(6, 1000), "");
}

// Lookups never leave the text area: out-of-range groups, indexes past the
// last string and a missing or refused table all give "".
TEST_F(TextTable, LookupsOutsideTheTableAreEmpty) {
    std::vector<std::vector<std::u16string>> groups(TEXT_GROUPS);
    groups[TEXT_GROUPS - 1] = {u"last"};
    const std::vector<uint8_t> file = text_table_bytes(groups);
    ASSERT_EQ(t->load_text_table_bytes(file.data(), file.size()), 1);
    EXPECT_STREQ(t->get_text(TEXT_GROUPS - 1, 0), "last");
    EXPECT_STREQ(t->get_text(TEXT_GROUPS - 1, 1), "");
    EXPECT_STREQ(t->get_text(TEXT_GROUPS - 1, INT_MAX), "");
    EXPECT_STREQ(t->get_text(TEXT_GROUPS, 0), "");
    EXPECT_STREQ(t->get_text(-1, 0), "");

    EXPECT_EQ(t->load_text_table_bytes(nullptr, 0), 0);
    EXPECT_STREQ(t->get_text(TEXT_GROUPS - 1, 0), "");
    EXPECT_NE(t->get_text(0, 0), nullptr);
}

TEST_F(TextTable, BadFilesAreRefusedWhole) {
    std::vector<std::vector<std::u16string>> groups(2);
    groups[1] = {u"text"};
    std::vector<uint8_t> good = text_table_bytes(groups);
    struct Case {
        const char* what;
        size_t keep;
        int group;
        int32_t offset;
    };
    const Case cases[] = {
        {"shorter than the offsets", 999, -1, 0},
        {"a negative offset", good.size(), 7, -1},
        {"an offset past the string area", good.size(), 9, TEXT_AREA_CHARS + 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file(good.begin(), good.begin() + static_cast<ptrdiff_t>(c.keep));
        if (c.group >= 0) std::memcpy(file.data() + 4 * c.group, &c.offset, 4);
        EXPECT_EQ(t->load_text_table_bytes(file.data(), file.size()), 0) << c.what;
        EXPECT_STREQ(t->get_text(1, 0), "") << c.what;
    }
    // An offset at the very end of the area is an empty group, not a fault.
    std::memcpy(good.data() + 4 * 9, &TEXT_AREA_CHARS, 4);
    ASSERT_EQ(t->load_text_table_bytes(good.data(), good.size()), 1);
    EXPECT_STREQ(t->get_text(9, 0), "");
    EXPECT_STREQ(t->get_text(1, 0), "text");
}

// A string cut by the end of the file, and a file longer than the area: the
// text stays inside the area and ends with a NUL.
TEST_F(TextTable, TruncatedAndOverlongFiles) {
    std::vector<std::vector<std::u16string>> groups(2);
    groups[1] = {u"unterminated"};
    std::vector<uint8_t> file = text_table_bytes(groups);
    file.resize(file.size() - 2 * 3);  // the NUL and the last two letters cut off
    ASSERT_EQ(t->load_text_table_bytes(file.data(), file.size()), 1);
    EXPECT_STREQ(t->get_text(1, 0), "unterminat");

    std::vector<uint8_t> big(TEXT_FILE_OFFSETS_BYTES + 2 * (TEXT_AREA_CHARS + 100), 0);
    for (size_t i = TEXT_FILE_OFFSETS_BYTES; i < big.size(); i += 2) big[i] = 'x';
    ASSERT_EQ(t->load_text_table_bytes(big.data(), big.size()), 1);
    EXPECT_EQ(std::strlen(t->get_text(0, 0)), static_cast<size_t>(TEXT_AREA_CHARS));
}

// A table read after a longer one: past the units the new file holds the
// area is empty, in both code pages (the Polish table converts it twice).
TEST_F(TextTable, ShorterTableKeepsNothingOfTheLastOne) {
    std::vector<uint8_t> big(TEXT_FILE_OFFSETS_BYTES + 2 * TEXT_AREA_CHARS, 0);
    for (size_t i = TEXT_FILE_OFFSETS_BYTES; i < big.size(); i += 2) big[i] = 'x';
    for (const char16_t* language : {u"english", u"polish"}) {
        SCOPED_TRACE(testing::Message() << (language[0] == u'e' ? "english" : "polish"));
        ASSERT_EQ(t->load_text_table_bytes(big.data(), big.size()), 1);
        ASSERT_EQ(std::strlen(t->get_text(0, 0)), static_cast<size_t>(TEXT_AREA_CHARS));
        std::vector<std::vector<std::u16string>> groups(7);
        groups[1] = {u"short"};
        groups[6] = {language};
        std::vector<uint8_t> file = text_table_bytes(groups);
        // Groups 8 and 9 start past the file's last unit, 9 at the area's last.
        const int32_t past = static_cast<int32_t>((file.size() - TEXT_FILE_OFFSETS_BYTES) / 2) + 10;
        const int32_t last = TEXT_AREA_CHARS - 1;
        std::memcpy(file.data() + 4 * 8, &past, 4);
        std::memcpy(file.data() + 4 * 9, &last, 4);
        ASSERT_EQ(t->load_text_table_bytes(file.data(), file.size()), 1);
        EXPECT_STREQ(t->get_text(1, 0), "short");
        EXPECT_STREQ(t->get_text(8, 0), "");
        EXPECT_STREQ(t->get_text(9, 0), "");
    }
}

// "polish" in any case as entry 0 of group 6 selects the second glyph map
// and keeps the texts in the Central European code page.
TEST_F(TextTable, PolishTableTakesTheSecondMap) {
    std::vector<std::vector<std::u16string>> groups(7);
    groups[2] = {u"\u0141\u00F3d\u017A", u"\u00C0"};
    groups[6] = {u"PoLiSh"};
    const std::vector<uint8_t> file = text_table_bytes(groups);
    ASSERT_EQ(t->load_text_table_bytes(file.data(), file.size()), 1);
    EXPECT_EQ(t->glyph_map_index, 1);
    EXPECT_EQ(ansi_code_page(), 1250);
    EXPECT_STREQ(t->get_text(2, 0),
                 "\xA3\xF3"
                 "d\x9F");  // Ł ó d ź in 1250
    EXPECT_EQ(t->glyph_of(211), 115);
    EXPECT_EQ(t->glyph_of(0xA3), 165);
    EXPECT_EQ(t->glyph_of(192), -1);  // a Western letter has no glyph in the second map

    groups[6] = {u"english"};
    const std::vector<uint8_t> western = text_table_bytes(groups);
    ASSERT_EQ(t->load_text_table_bytes(western.data(), western.size()), 1);
    EXPECT_EQ(t->glyph_map_index, 0);
    EXPECT_EQ(ansi_code_page(), 1252);
    EXPECT_STREQ(t->get_text(2, 1), "\xC0");
    EXPECT_EQ(t->glyph_of(192), 96);
    EXPECT_EQ(t->glyph_of(146), 7);   // the right quote draws as the apostrophe
    EXPECT_EQ(t->glyph_of(' '), -1);  // the blank has no glyph
    EXPECT_EQ(t->glyph_of('!'), 1);
}

TEST_F(TextTable, FormatNumber) {
    struct Case {
        int32_t n;
        int32_t plus;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "0"},
        {-45, 0, "-45"},
        {45, 1, "+45"},
        {0, 1, "0"},
        {99999999, 0, "99999999"},
        {100000000, 0, "100000000"},
        {1234567890, 0, "234567890"},  // ten digits show their last nine
        {INT_MIN, 0, "-147483648"},    // the magnitude is taken without overflow
    };
    for (const Case& c : cases) {
        t->plus_sign = c.plus;
        t->format_number(c.n);
        EXPECT_STREQ(t->number_text, c.text) << c.n;
    }
}

}  // namespace
}  // namespace vk
