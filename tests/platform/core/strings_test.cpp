/*
 * Pins down how a file extension is swapped, how a name is found in a text, and how characters
 * pass between the one-byte code pages 1252 and 1250 and UTF-16. The conversions depend on a page
 * chosen by vk::set_ansi_code_page, which stays in force between calls, so the tests that convert
 * share a fixture that puts 1252 back. Single characters are checked in both directions first,
 * then whole strings with their bounds and terminators.
 */
#include "platform/core/strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Only what follows the last dot of the last component is replaced, so "archive.tar.gz" loses just
// "gz". With no dot there, the extension is appended. It is passed without its dot.
TEST(ReplaceExtension, ReplacesTheLastComponentsExtension) {
    struct Case {
        const char* source;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"gfx\\frontend_main.tgx", "act", "gfx\\frontend_main.act"},
        {"gm\\body_lord", "gm1", "gm\\body_lord.gm1"},
        {"./gm/tile_land.gm1", "bak", "./gm/tile_land.bak"},  // the dot in the folder stays
        {"my.saves\\game", "sav", "my.saves\\game.sav"},
        {"archive.tar.gz", "zip", "archive.tar.zip"},
        {"", "map", ".map"},
    };
    for (const Case& c : cases) {
        char out[81];
        ASSERT_TRUE(vk::replace_extension(c.source, out, sizeof out, c.extension)) << c.source;
        EXPECT_STREQ(out, c.expected);
    }
}

TEST(ReplaceExtension, WorksInPlaceAndRefusesWhatDoesNotFit) {
    char buf[12] = "maps\\a.map";
    ASSERT_TRUE(vk::replace_extension(buf, buf, sizeof buf, "tmp"));
    EXPECT_STREQ(buf, "maps\\a.tmp");

    char small[10];
    // Filled with x so that the empty string checked below can only come from the call: the 10
    // characters of "maps\a.tmp" need 11 bytes, and a refusal leaves no cut name.
    std::memset(small, 'x', sizeof small);
    EXPECT_FALSE(vk::replace_extension("maps\\a.map", small, sizeof small, "tmp"));
    EXPECT_STREQ(small, "");
    // Exactly fitting: 9 characters and the terminator.
    EXPECT_FALSE(vk::replace_extension("maps\\abcd", small, sizeof small, "x"));
    EXPECT_TRUE(vk::replace_extension("maps\\ab", small, sizeof small, "x"));
    EXPECT_STREQ(small, "maps\\ab.x");
}

// A match ignores case and starts at the beginning of the text or after a space. What follows
// decides the rest: "bob2" matches, "bob0" and "bobby" do not.
TEST(NameMatches, FollowsTheWordRules) {
    struct Case {
        const char* text;
        const char* name;
        bool expected;
    } cases[] = {
        {"hello bob2", "Bob", true},   {"hello bob0", "Bob", false},  // 0 does not count as a following digit
        {"bobby", "bob", false},                                      // d = 2, followed by a letter
        {"bobs", "bob", true},                                        // d = 1: a prefix is enough
        {"BOB", "bob", true},          {"bo", "bob", false},         {"bob the builder", "BOB", true},
        {"hello bob", "bob", true},    {"hello bob.", "bob", true},  {"hellobob x", "bob", false},  // not after a space
        {"x bobby bob9", "bob", true},  // a later occurrence counts
    };
    for (const Case& c : cases) EXPECT_EQ(vk::name_matches(c.text, c.name), c.expected) << c.text << " / " << c.name;
}

TEST(NameMatches, LeavesBothStringsAlone) {
    char text[] = "Hello BOB2";
    char name[] = "Bob";
    EXPECT_TRUE(vk::name_matches(text, name));
    EXPECT_STREQ(text, "Hello BOB2");
    EXPECT_STREQ(name, "Bob");
    EXPECT_FALSE(vk::name_matches(nullptr, "a"));
}

class CodePage : public ::testing::Test {
protected:
    // TearDown also runs after a failed ASSERT, so a test that stops under 1250 does not change
    // the page for later tests.
    void TearDown() override { vk::set_ansi_code_page(1252); }
};

TEST_F(CodePage, EveryByteRoundTripsInBothPages) {
    for (int32_t page : {1252, 1250}) {
        ASSERT_TRUE(vk::set_ansi_code_page(page));
        // Byte 0 is left out because unit 0 converts to no byte. The casts to unsigned char matter
        // where char is signed: byte 0x80 would otherwise compare as -128 against 128.
        for (int b = 1; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const char16_t w = vk::ansi_char_to_wide(c);
            ASSERT_EQ(static_cast<unsigned char>(vk::wide_char_to_ansi(w)), b) << page << " byte " << b;
            ASSERT_EQ(vk::unicode_to_ansi(w), b);
        }
    }
}

// Every UTF-16 unit, not only the 255 of a page: a unit converts to the one
// byte the page shows it as, and every other unit (also those between two
// of the page's units, and past the last) to none.
TEST_F(CodePage, EveryUnitFindsItsByteOrNone) {
    for (int32_t page : {1252, 1250}) {
        ASSERT_TRUE(vk::set_ansi_code_page(page));
        // The inverse of ansi_char_to_wide: the index is the unit, the value its byte. Under 1252,
        // entry 0x20AC holds 0x80 and entry 0x0142 stays -1.
        std::vector<int32_t> byte_of(0x10000, -1);
        for (int b = 1; b < 256; ++b) byte_of[vk::ansi_char_to_wide(static_cast<char>(b))] = b;
        for (uint32_t u = 1; u <= 0xFFFF; ++u) {
            ASSERT_EQ(vk::unicode_to_ansi(u), byte_of[u]) << page << " unit " << u;
            ASSERT_EQ(static_cast<unsigned char>(vk::wide_char_to_ansi(static_cast<char16_t>(u))),
                      byte_of[u] < 0 ? '?' : byte_of[u])
                << page << " unit " << u;
        }
        // Values past 16 bits must not be cut down: 0x120AC would become 0x20AC, the euro, and
        // give 0x80.
        for (uint32_t u : {0x10000u, 0x120ACu, 0x1F600u, 0xFFFFFFFFu}) EXPECT_EQ(vk::unicode_to_ansi(u), -1);
    }
}

// A table with two entries swapped would still pass the round trips, so fixed pairs are compared
// here. Byte 0x9F is U+0178 under 1252 but U+017A under 1250.
TEST_F(CodePage, KnownCharactersOfEachPage) {
    struct Case {
        int32_t page;
        unsigned char byte;
        char16_t unit;
    } cases[] = {
        {1252, 0x80, u'\u20AC'},  // euro
        {1252, 0x92, u'\u2019'},  // right quote
        {1252, 0x9F, u'\u0178'},  // Y diaeresis
        {1252, 0xE9, u'\u00E9'}, {1250, 0x80, u'\u20AC'}, {1250, 0x8C, u'\u015A'}, {1250, 0x8F, u'\u0179'},
        {1250, 0x9C, u'\u015B'}, {1250, 0x9F, u'\u017A'}, {1250, 0xA3, u'\u0141'}, {1250, 0xA5, u'\u0104'},
        {1250, 0xAF, u'\u017B'}, {1250, 0xB3, u'\u0142'}, {1250, 0xB9, u'\u0105'}, {1250, 0xBF, u'\u017C'},
        {1250, 0xC6, u'\u0106'}, {1250, 0xCA, u'\u0118'}, {1250, 0xD1, u'\u0143'}, {1250, 0xD3, u'\u00D3'},
        {1250, 0xE6, u'\u0107'}, {1250, 0xEA, u'\u0119'}, {1250, 0xF1, u'\u0144'}, {1250, 0xF3, u'\u00F3'},
        {1250, 0xFF, u'\u02D9'},
    };
    for (const Case& c : cases) {
        vk::set_ansi_code_page(c.page);
        EXPECT_EQ(vk::ansi_char_to_wide(static_cast<char>(c.byte)), c.unit) << c.page << " " << int(c.byte);
        EXPECT_EQ(vk::unicode_to_ansi(c.unit), c.byte);
    }
}

TEST_F(CodePage, UnmappableUnitsBecomeQuestionMarks) {
    vk::set_ansi_code_page(1252);
    EXPECT_EQ(vk::wide_char_to_ansi(u'\u0142'), '?');  // l with stroke is not Western
    EXPECT_EQ(vk::unicode_to_ansi(0x0142), -1);
    EXPECT_EQ(vk::unicode_to_ansi(0x1F600), -1);
    EXPECT_EQ(vk::unicode_to_ansi(0), -1);
    vk::set_ansi_code_page(1250);
    EXPECT_EQ(vk::wide_char_to_ansi(u'\u00E0'), '?');  // a grave is not Central European
    // A refused page leaves the current one in force.
    EXPECT_FALSE(vk::set_ansi_code_page(437));
    EXPECT_EQ(vk::ansi_code_page(), 1250);
}

TEST_F(CodePage, StringConversionsKeepOneBytePerUnit) {
    vk::set_ansi_code_page(1250);
    const char16_t polish[] = u"Za\u017C\u00F3\u0142\u0107 \U0001F600!";
    char out[32];
    ASSERT_TRUE(vk::wide_to_ansi(out, sizeof out, polish));
    // The emoji is a surrogate pair: two units, two question marks.
    EXPECT_STREQ(out,
                 "Za\xBF\xF3\xB3\xE6 ?"
                 "?!");

    char16_t back[32];
    ASSERT_TRUE(vk::ansi_to_wide(back, 32, "Za\xBF\xF3\xB3\xE6"));
    EXPECT_EQ(std::u16string(back), u"Za\u017C\u00F3\u0142\u0107");

    char small[4];
    // Too small an output returns false yet keeps a terminated prefix. The wide direction counts
    // its size in units, so 3 leaves room for "ab".
    EXPECT_FALSE(vk::wide_to_ansi(small, sizeof small, u"abcdef"));
    EXPECT_STREQ(small, "abc");
    char16_t wsmall[3];
    EXPECT_FALSE(vk::ansi_to_wide(wsmall, 3, "abc"));
    EXPECT_EQ(std::u16string(wsmall), u"ab");
}

TEST_F(CodePage, CountedConversionsTerminateAtN) {
    vk::set_ansi_code_page(1252);
    char out[8];
    std::memset(out, 'x', sizeof out);
    // The terminator goes in at index 4, so the caller must provide room for one more than the
    // count; no output size is passed.
    vk::wide_to_ansi_n(out, u"\u20ACuro-zone", 4);
    EXPECT_STREQ(out, "\x80uro");
    char16_t wout[8];
    vk::ansi_to_wide_n(wout, "\x80uro-zone", 3);
    EXPECT_EQ(std::u16string(wout), u"\u20ACur");
    vk::ansi_to_wide_n(wout, "abc", 0);
    EXPECT_EQ(wout[0], 0);
}

}  // namespace
