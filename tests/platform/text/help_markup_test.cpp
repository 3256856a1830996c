#include "platform/text/help_markup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

// A help file image: the byte-order mark, then the text as UTF-16 LE.
std::vector<uint8_t> help_file(const std::u16string& text) {
    std::vector<uint8_t> b = {0xFF, 0xFE};
    for (char16_t c : text) {
        b.push_back(static_cast<uint8_t>(c & 0xFF));
        b.push_back(static_cast<uint8_t>(c >> 8));
    }
    return b;
}

bool only_a_and_b(const char* name) { return std::strcmp(name, "a.tgx") == 0 || std::strcmp(name, "b.tgx") == 0; }

struct Read {
    std::vector<uint16_t> cells;
    bool found = false;
    std::unique_ptr<HelpNames> names = std::make_unique<HelpNames>();
};

Read read(const std::u16string& file, const char* page, bool docked = false, const char16_t* const* strings = nullptr) {
    const std::vector<uint8_t> bytes = help_file(file);
    HelpText text{bytes.data(), bytes.size()};
    std::vector<uint16_t> buffer(HELP_MAX_CELLS, 0xAAAA);
    HelpReadOptions options;
    options.docked = docked;
    options.caller_strings = strings;
    options.picture_exists = only_a_and_b;
    Read r;
    const HelpReadResult result = read_help_page(text, page, *r.names, options, buffer.data());
    r.found = result.found;
    r.cells.assign(buffer.begin(), buffer.begin() + result.cells);
    EXPECT_EQ(buffer[static_cast<size_t>(result.cells)], 0) << "the stream ends with a cell 0";
    return r;
}

std::vector<uint16_t> text_cells(const char16_t* s) {
    std::vector<uint16_t> v;
    for (; *s != 0; ++s) v.push_back(*s);
    return v;
}

std::vector<uint16_t> join(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// A body using every tag of the language gives the tokens of the table, in
// the sizes of the table, and the typographic quotes become plain ones.
TEST(HelpMarkup, ExampleBodyGivesItsTokenStream) {
    const std::u16string file =
        u"<section other.hlp><body>not this<\\body><\\section>\r\n"
        u"<section Example.HLP>\r\n<header><loadpic a.tgx><loadpic missing.tgx><\\header>\r\n"
        u"<BODY><font 15>Hi<newparagraph><colour 2>A<linkcolour 5><link \"page two.hlp\">go<\\link>"
        u"<centre>C<\\centre><pic 0 left><pic 1 right>\tT<sound s.wav><string 3>\u2019\u201C\u201D\r\n"
        u"<\\body> tail<\\section><section after.hlp><body>no<\\body><\\section>";
    const Read r = read(file, "example.hlp");
    EXPECT_TRUE(r.found);
    const std::vector<uint16_t> expected = join({
        {2, 15, 2},
        text_cells(u"Hi"),
        {6, 3, 2, 3},
        text_cells(u"A"),
        {10, 5, 10, 4, 1, 4},
        text_cells(u"go"),
        {5, 7},
        text_cells(u"C"),
        {8, 1, 0, 0, 1, 9},
        text_cells(u"T"),
        {11, 0, 11, 12, 3, 12, '`', '"', '"'},
    });
    EXPECT_EQ(r.cells, expected);
    EXPECT_STREQ(r.names->files[1], "page two.hlp");
    EXPECT_STREQ(r.names->pictures[0], "a.tgx");
    EXPECT_EQ(r.names->picture_count, 1);
    EXPECT_STREQ(r.names->sounds[0], "s.wav");
}

// An unquoted name with a space links to its first word; the rest of the
// tag, its ">" too, is text.
TEST(HelpMarkup, UnquotedLinkTakesItsFirstWord) {
    const Read r = read(u"<section p><body><link page two.hlp>x<\\link><\\body><\\section>", "p");
    EXPECT_EQ(r.cells, join({{4, 1, 4}, text_cells(u"two.hlp>x"), {5}}));
    EXPECT_STREQ(r.names->files[1], "page");
}

struct PageCase {
    const char* what;
    std::u16string file;
    std::vector<uint16_t> cells;
};

TEST(HelpMarkup, MarkupErrorsEndTheFileOrDropTheTag) {
    const PageCase cases[] = {
        {"a font tag in the header ends the page",
         u"<section p><header><font 15><\\header><body>Text<\\body><\\section>",
         {}},
        {"a body tag outside the body ends the page", u"<section p>x<newparagraph><body>Text<\\body><\\section>", {}},
        {"a loadpic in the body ends the page", u"<section p><body>A<loadpic a.tgx>B<\\body><\\section>",
         text_cells(u"A")},
        {"picture 2 of two loadpics is dropped with its position word",
         u"<section p><header><loadpic a.tgx><loadpic b.tgx><\\header><body><pic 2 left>X<\\body><\\section>",
         text_cells(u"X")},
        {"a missing picture file registers no picture",
         u"<section p><header><loadpic missing.tgx><\\header><body><pic 0 here>X<\\body>", text_cells(u"X")},
        {"the dog cage is no picture",
         u"<section p><header><loadpic ST99_dog_cage.tgx><\\header><body><pic 0 here>X<\\body>", text_cells(u"X")},
        {"an unknown position drops the picture",
         u"<section p><header><loadpic a.tgx><\\header><body><pic 0 above>X<\\body>", text_cells(u"X")},
        {"text after the body is not shown", u"<section p><body>In<\\body>Out<\\section>", text_cells(u"In")},
        {"an unknown tag reads on as text", u"<section p><body><bold yes>X<\\body>", text_cells(u"yes>X")},
        {"a missing argument at the end of the file ends the page", u"<section p><body>A<font", text_cells(u"A")},
        {"control characters in text are left out",
         u"<section p><body>A\x01\x02\x0b"
         u"B<\\body>",
         text_cells(u"AB")},
        {"a missing section reads as an empty page", u"<section q><body>X<\\body>", {}},
        // The file ends where a picture's position word would be: the picture
        // is placed centred, its token whole (four cells), and the file ends.
        {"a picture whose position word the file's end takes is placed centred",
         u"<section p><header><loadpic a.tgx><\\header><body>A<pic 0>", join({text_cells(u"A"), {1, 0, 1, 1}})},
        {"an unusable picture at the file's end writes nothing",
         u"<section p><header><loadpic a.tgx><\\header><body>A<pic 3>", text_cells(u"A")},
        {"an included section ending on a picture leaves the includer's next cell its own",
         u"<section p><body>A<include inc>B<\\body><\\section>"
         u"<section inc><header><loadpic b.tgx><\\header><body><pic 0>",
         join({text_cells(u"A"), {1, 0, 1, 1}, text_cells(u"B")})},
    };
    for (const PageCase& c : cases) EXPECT_EQ(read(c.file, "p").cells, c.cells) << c.what;
    EXPECT_FALSE(read(u"<section q><body>X<\\body>", "p").found);
}

// An included section numbers its own pictures, and the including file
// reads on in its body afterwards.
TEST(HelpMarkup, IncludedSectionHasItsOwnPictures) {
    const Read r = read(
        u"<section p><header><loadpic a.tgx><\\header><body>A<include inc>B<pic 0 here><\\body><\\section>"
        u"<section inc><header><loadpic b.tgx><\\header><body><pic 0 left>I<\\body><\\section>",
        "p");
    EXPECT_EQ(r.cells, join({text_cells(u"A"), {1, 1, 0, 1}, text_cells(u"IB"), {1, 0, 3, 1}}));
    EXPECT_STREQ(r.names->pictures[1], "b.tgx");
}

// A section that includes itself stops three levels down.
TEST(HelpMarkup, IncludesNestAtMostThreeDeep) {
    const Read r = read(u"<section p><body>x<include p><\\body><\\section>", "p");
    EXPECT_EQ(r.cells, text_cells(u"xxxx"));
}

TEST(HelpMarkup, CallerStringsDockedOrAsTokens) {
    const char16_t one[] = u"ab\ncd\x07";
    const char16_t* strings[HELP_CALLER_STRINGS] = {};
    strings[1] = one;
    const std::u16string file = u"<section p><body><string 1><string 2><string 25>.<\\body>";
    EXPECT_EQ(read(file, "p", true, strings).cells, join({text_cells(u"ab"), {6}, text_cells(u"cd.")}));
    EXPECT_EQ(read(file, "p", false, strings).cells, join({{12, 1, 12, 12, 2, 12}, text_cells(u".")}));
}

TEST(HelpMarkup, TablesAndBufferStopAtTheirSizes) {
    // 600 different links: the names table holds 500 (the main page is one).
    std::u16string file = u"<section p><body>";
    for (int i = 0; i < 600; ++i)
        file += u"<link n" + std::u16string(1, char16_t(u'A' + i / 26 % 26)) +
                std::u16string(1, char16_t(u'a' + i % 26)) + std::u16string(1, char16_t(u'0' + i / 260)) + u">";
    Read r = read(file, "p");
    EXPECT_EQ(r.names->file_count, HELP_FILE_NAMES);
    EXPECT_EQ(r.cells.size(), size_t{3 * (HELP_FILE_NAMES - 1)});
    // A long page is cut at the buffer's size, whole tokens only.
    std::u16string longer = u"<section p><body>";
    for (int i = 0; i < 7000; ++i) longer += u"<font 16>";
    r = read(longer, "p");
    EXPECT_EQ(r.cells.size(), size_t{(HELP_MAX_CELLS - 1) / 3 * 3});
    // Names are cut to 79 characters and found again without regard to case.
    HelpNames names;
    const std::string name(200, 'x');
    const int32_t i = names.intern_file(name.c_str());
    EXPECT_EQ(std::strlen(names.files[i]), size_t{HELP_NAME_CHARS - 1});
    EXPECT_EQ(names.intern_file("HELP_MAIN.hlp"), 0);
    EXPECT_EQ(names.intern_file(""), -1);
}

// A section tag is found only where a whole unit is "<": a "<" byte that is
// the high byte of a unit (U+3C00), or the low byte of a unit with a high
// byte (U+013C), starts no tag, and a file's odd last byte is no unit.
TEST(HelpMarkup, SectionTagsStartOnlyAtWholeUnits) {
    struct Case {
        std::u16string text;
        bool found;
        size_t position;  // the unit after the tag's ">"
    };
    const Case cases[] = {
        {u"<section a>", true, 11},
        {u"\u3C00section a>", false, 0},
        {u"\u013Csection a>", false, 0},
        {u"\u3C00\u013C<section a>", true, 13},
        {u"xx<section b><section a>", true, 24},
        {u"<section b>", false, 0},
        {u"", false, 0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = help_file(c.text);
        size_t at = 99;
        EXPECT_EQ(find_help_section(HelpText{bytes.data(), bytes.size()}, "A", at), c.found);
        EXPECT_EQ(at, c.found ? c.position : c.text.size());
    }
    // The odd byte after the last unit is "<": not read.
    std::vector<uint8_t> odd = help_file(u"<section b>");
    odd.push_back('<');
    size_t at = 0;
    EXPECT_FALSE(find_help_section(HelpText{odd.data(), odd.size()}, "a", at));
    EXPECT_EQ(at, 11u);
    // No mark, no units.
    EXPECT_FALSE(find_help_section(HelpText{nullptr, 0}, "a", at));
    EXPECT_EQ(at, 0u);
}

// A text of sections: one inside a tag's quoted argument, two of one name,
// a quoted name, a name of 100 letters, and a tag whose name runs to the end.
std::u16string sections_sample() {
    return u"<font \"<section q>\">text<section a>one<SECTION A>two<section \"b c\">" + std::u16string(u"<section ") +
           std::u16string(100, u'n') + u">x<section z";
}

// A look-up finds the first section of a name without regard to case, with
// names cut to the table's width; a section tag inside another tag's quoted
// argument counts (the search reads tag names only), a section tag whose
// name runs to the file's end does not, and a name not there gives the end.
TEST(HelpMarkup, SectionLookUps) {
    const std::u16string file = sections_sample();
    const std::vector<uint8_t> bytes = help_file(file);
    const HelpText text{bytes.data(), bytes.size()};
    const std::string cut(79, 'n');
    struct Case {
        const char* name;
        bool found;
        size_t at;
    };
    const Case cases[] = {
        {"a", true, 35},  // after "<section a>", the first of the two
        {"A", true, 35},          {"q", true, 18},           {"b c", true, 67},
        {cut.c_str(), true, 177}, {"z", false, file.size()}, {"missing", false, file.size()},
        {"", false, file.size()},
    };
    for (const Case& c : cases) {
        size_t at = 1;
        EXPECT_EQ(find_help_section(text, c.name, at), c.found) << c.name;
        EXPECT_EQ(at, c.at) << c.name;
    }
}

// The index of a text's sections gives every look-up what a pass over the
// text gives: the first of two sections of one name, names cut to the
// table's width, a section tag inside another tag's quoted argument (the
// search reads tag names only), a section tag whose name runs to the file's
// end, and a name not there.
TEST(HelpMarkup, SectionIndexLooksUpAsTheText) {
    const std::u16string file = sections_sample();
    const std::vector<uint8_t> bytes = help_file(file);
    const HelpText plain{bytes.data(), bytes.size()};
    HelpSectionIndex index;
    index.build(plain);
    const HelpText indexed{bytes.data(), bytes.size(), &index};
    const std::string cut(79, 'n');
    for (const char* name : {"a", "A", "b c", "q", "z", cut.c_str(), "missing", ""}) {
        size_t from_text = 1, from_index = 2;
        const bool found = find_help_section(plain, name, from_text);
        EXPECT_EQ(find_help_section(indexed, name, from_index), found) << name;
        EXPECT_EQ(from_index, from_text) << name;
    }
    size_t at = 0;
    EXPECT_TRUE(find_help_section(indexed, "a", at));
    EXPECT_EQ(at, 35u);  // after "<section a>", the first of the two
    EXPECT_TRUE(find_help_section(indexed, "q", at));
    EXPECT_EQ(at, 18u);
    EXPECT_FALSE(find_help_section(indexed, "missing", at));
    EXPECT_EQ(at, file.size());
}

TEST(HelpMarkup, TokenSizes) {
    const int32_t sizes[13] = {1, 4, 3, 3, 3, 1, 1, 1, 1, 1, 3, 3, 3};
    for (uint16_t code = 0; code < 13; ++code) EXPECT_EQ(help_token_cells(code), sizes[code]) << code;
    EXPECT_EQ(help_token_cells('A'), 1);
}

TEST(HelpMarkup, PlainFileNames) {
    EXPECT_TRUE(help_plain_file_name("st03_woodcutters_hut.tgx"));
    for (const char* bad : {"", "../x.tgx", "gfx/x.tgx", "gfx\\x.tgx", "c:x", "a\x01"})
        EXPECT_FALSE(help_plain_file_name(bad)) << bad;
}

}  // namespace
}  // namespace vk
