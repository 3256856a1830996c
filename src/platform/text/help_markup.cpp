#include "platform/text/help_markup.h"

#include <cstring>

namespace vk {

const HelpColour HELP_COLOUR_TABLE[HELP_COLOURS] = {
    {"BLACK", 0, 0, 0},      {"WHITE", 255, 250, 204},     {"RED", 235, 131, 87},      {"BLUE", 0, 0, 255},
    {"GREEN", 0, 255, 0},    {"YELLOW", 255, 255, 0},      {"CYAN", 0, 255, 255},      {"GREY", 128, 128, 128},
    {"ORANGE", 255, 128, 0}, {"LIGHTORANGE", 255, 162, 0}, {"DARKORANGE", 102, 62, 0}, {"LIGHTBLUE", 32, 144, 255},
};

int32_t help_token_cells(uint16_t code) {
    switch (code) {
        case HELP_TOKEN_PICTURE: return 4;
        case HELP_TOKEN_FONT:
        case HELP_TOKEN_COLOUR:
        case HELP_TOKEN_LINK:
        case HELP_TOKEN_LINK_COLOUR:
        case HELP_TOKEN_SOUND:
        case HELP_TOKEN_STRING: return 3;
        default: return 1;
    }
}

namespace {

constexpr uint16_t END_OF_FILE = 0xFFFF;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal without regard to case (A-Z only).
bool same_name(const char* a, const char* b) {
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (lower(*a) != lower(*b)) return false;
    return *a == *b;
}

// The name cut to the table's width.
void copy_name(char* out, const char* name) {
    const size_t n = strnlen(name, HELP_NAME_CHARS - 1);
    std::memset(out, 0, HELP_NAME_CHARS);
    std::memcpy(out, name, n);
}

int32_t intern(char (*table)[HELP_NAME_CHARS], int32_t& count, int32_t capacity, const char* name) {
    if (name == nullptr || name[0] == 0) return -1;
    char cut[HELP_NAME_CHARS];
    copy_name(cut, name);
    for (int32_t i = 0; i < count; ++i)
        if (same_name(table[i], cut)) return i;
    if (count >= capacity) return -1;
    copy_name(table[count], cut);
    return count++;
}

bool line_break(uint16_t c) { return c == '\r' || c == '\n'; }

// A word's character in the narrow names: Latin-1 as it is, others '?'.
char narrow(uint16_t c) { return c < 256 ? static_cast<char>(c) : '?'; }

// What a unit is to the word reader: the units below 128 by a table, every
// other unit a word's character but 0xFFFF, which reads as the file's end.
enum WordClass : uint8_t { WORD_CHAR, WORD_LINE_BREAK, WORD_QUOTE, WORD_CLOSE, WORD_SEPARATOR, WORD_END };

struct WordClasses {
    uint8_t of[128] = {};
    constexpr WordClasses() {
        of[static_cast<uint8_t>('\r')] = of[static_cast<uint8_t>('\n')] = WORD_LINE_BREAK;
        of[static_cast<uint8_t>('"')] = WORD_QUOTE;
        of[static_cast<uint8_t>('>')] = WORD_CLOSE;
        of[static_cast<uint8_t>('\t')] = of[static_cast<uint8_t>(' ')] = WORD_SEPARATOR;
        of[static_cast<uint8_t>(',')] = of[static_cast<uint8_t>('=')] = WORD_SEPARATOR;
    }
};
constexpr WordClasses WORD_CLASSES;

// Unit p of the text (p below its unit count) and its class.
inline uint16_t unit_at(const uint8_t* units, size_t p) {
    return static_cast<uint16_t>(units[2 * p] | units[2 * p + 1] << 8);
}
inline uint8_t word_class(uint16_t c) {
    if (c < 128) return WORD_CLASSES.of[c];
    return c == END_OF_FILE ? uint8_t{WORD_END} : uint8_t{WORD_CHAR};
}

// Reads a word from position (tag names and arguments): see the header of
// the markup's rules. False at the end of the file. The units are read
// straight from the text's bytes and sorted by a table: the help screens
// and the panels' help buttons look a page up by passing over the whole
// file, word by word through its tags.
bool read_word(const HelpText& text, size_t& position, char (&out)[HELP_NAME_CHARS]) {
    const size_t count = text.units();
    const uint8_t* units = count == 0 ? nullptr : text.bytes + 2;
    bool quoted = false;
    int32_t n = 0;
    for (;;) {
        if (position >= count) return false;
        const uint16_t c = unit_at(units, position);
        const uint8_t k = word_class(c);
        if (k == WORD_CHAR) {
            ++position;
            if (n < HELP_NAME_CHARS - 1) out[n++] = narrow(c);
            continue;
        }
        if (k == WORD_END) return false;
        ++position;
        if (k == WORD_LINE_BREAK) continue;
        if (k == WORD_QUOTE) {
            quoted = !quoted;
            continue;
        }
        if (quoted) {
            if (n < HELP_NAME_CHARS - 1) out[n++] = narrow(c);
            continue;
        }
        if (k == WORD_CLOSE) break;
        // A separator: the run of separators and line breaks after it, and
        // a ">" that closes the tag, are passed over.
        for (;;) {
            if (position >= count) return false;
            const uint8_t after = word_class(unit_at(units, position));
            if (after == WORD_END) return false;
            if (after == WORD_LINE_BREAK || after == WORD_SEPARATOR) {
                ++position;
                continue;
            }
            if (after == WORD_CLOSE) ++position;
            break;
        }
        break;
    }
    out[n] = 0;
    return true;
}

// A decimal argument, kept within a cell.
uint16_t cell_number(const char* s) {
    bool negative = false;
    if (*s == '-' || *s == '+') negative = *s++ == '-';
    int32_t v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) v = v * 10 + (*s - '0') > 0xFFFF ? 0xFFFF : v * 10 + (*s - '0');
    return negative ? 0 : static_cast<uint16_t>(v);
}

// A small number argument; -1 when it is not one.
int32_t small_number(const char* s) {
    if (*s < '0' || *s > '9') return -1;
    int32_t v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        v = v * 10 + (*s - '0');
        if (v > 100000) return -1;
    }
    return v;
}

struct FileLevel {
    size_t position = 0;
    bool header = false;
    bool body = false;
    int16_t pictures[HELP_LOADPICS_PER_FILE] = {};  // picture slot, -1 no picture
    int32_t picture_count = 0;
};

class PageReader {
public:
    PageReader(const HelpText& text, HelpNames& names, const HelpReadOptions& options, uint16_t* cells)
        : text_(text), names_(names), options_(options), cells_(cells) {}

    int32_t read(size_t start) {
        levels_[0] = FileLevel{};
        levels_[0].position = start;
        depth_ = 0;
        while (depth_ >= 0 && !full_) step();
        return count_;
    }

private:
    const HelpText& text_;
    HelpNames& names_;
    const HelpReadOptions& options_;
    uint16_t* cells_;
    FileLevel levels_[HELP_MAX_INCLUDE_DEPTH + 1];
    int32_t depth_ = 0;
    int32_t count_ = 0;
    bool full_ = false;

    // Writes a token whole or not at all; a full buffer ends the page.
    void emit(const uint16_t* token, int32_t n) {
        if (count_ + n > HELP_MAX_CELLS - 1) {
            full_ = true;
            return;
        }
        for (int32_t i = 0; i < n; ++i) cells_[count_++] = token[i];
    }
    void emit1(uint16_t c) { emit(&c, 1); }
    void emit3(uint16_t code, uint16_t value) {
        const uint16_t t[3] = {code, value, code};
        emit(t, 3);
    }

    // Ends the current file: the including file reads on in its body.
    void close_file() {
        --depth_;
        if (depth_ >= 0) {
            levels_[depth_].body = true;
            levels_[depth_].header = false;
        }
    }

    void step() {
        FileLevel& f = levels_[depth_];
        uint16_t c = text_.at(f.position);
        if (c == END_OF_FILE) {
            close_file();
            return;
        }
        ++f.position;
        if (line_break(c)) return;
        if (c == '<') {
            tag(f);
            return;
        }
        if (!f.body) return;
        if (c == 0x2019) c = '`';
        if (c == 0x201C || c == 0x201D) c = '"';
        if (c < 32 && c != HELP_TOKEN_TAB) return;  // no control token comes from text
        emit1(c);
    }

    // Reads an argument; at the end of the file the file is closed.
    bool argument(FileLevel& f, char (&word)[HELP_NAME_CHARS]) {
        if (read_word(text_, f.position, word)) return true;
        close_file();
        return false;
    }

    void tag(FileLevel& f) {
        char name[HELP_NAME_CHARS];
        char arg[HELP_NAME_CHARS];
        if (!argument(f, name)) return;
        if (same_name(name, "header")) f.header = true;
        else if (same_name(name, "\\header")) f.header = false;
        else if (same_name(name, "body")) f.body = true;
        else if (same_name(name, "\\body")) f.body = false;
        else if (same_name(name, "\\section")) close_file();
        else if (same_name(name, "loadpic")) {
            if (!f.header) {
                close_file();
                return;
            }
            if (!argument(f, arg)) return;
            if (f.picture_count >= HELP_LOADPICS_PER_FILE) return;
            int32_t slot = -1;
            if (!same_name(arg, "st99_dog_cage.tgx") && help_plain_file_name(arg) && options_.picture_exists &&
                options_.picture_exists(arg))
                slot = names_.intern_picture(arg);
            f.pictures[f.picture_count++] = static_cast<int16_t>(slot);
        } else if (body_tag(name)) {
            if (f.header || !f.body) {
                close_file();
                return;
            }
            body(f, name, arg);
        }
        // Any other name: its arguments and ">" read on as text.
    }

    static bool body_tag(const char* name) {
        static const char* const TAGS[] = {"pic",          "font",   "colour",   "linkcolour", "link",    "\\link",
                                           "newparagraph", "centre", "\\centre", "sound",      "include", "string"};
        for (const char* t : TAGS)
            if (same_name(name, t)) return true;
        return false;
    }

    void body(FileLevel& f, const char* name, char (&arg)[HELP_NAME_CHARS]) {
        if (same_name(name, "\\link")) emit1(HELP_TOKEN_LINK_END);
        else if (same_name(name, "newparagraph")) emit1(HELP_TOKEN_PARAGRAPH);
        else if (same_name(name, "centre")) emit1(HELP_TOKEN_CENTRE_ON);
        else if (same_name(name, "\\centre")) emit1(HELP_TOKEN_CENTRE_OFF);
        else if (!argument(f, arg)) return;
        else if (same_name(name, "pic")) picture(f, arg);
        else if (same_name(name, "font")) emit3(HELP_TOKEN_FONT, cell_number(arg));
        else if (same_name(name, "colour")) emit3(HELP_TOKEN_COLOUR, cell_number(arg));
        else if (same_name(name, "linkcolour")) emit3(HELP_TOKEN_LINK_COLOUR, cell_number(arg));
        else if (same_name(name, "link")) {
            const int32_t index = names_.intern_file(arg);
            if (index >= 0) emit3(HELP_TOKEN_LINK, static_cast<uint16_t>(index));
        } else if (same_name(name, "sound")) {
            const int32_t slot = help_plain_file_name(arg) ? names_.intern_sound(arg) : -1;
            if (slot >= 0) emit3(HELP_TOKEN_SOUND, static_cast<uint16_t>(slot));
        } else if (same_name(name, "include")) {
            if (depth_ >= HELP_MAX_INCLUDE_DEPTH) return;  // nested too deep: left out
            size_t at = 0;
            find_help_section(text_, arg, at);
            FileLevel& inner = levels_[++depth_];
            inner = FileLevel{};
            inner.position = at;
        } else if (same_name(name, "string")) {
            caller_string(small_number(arg));
        }
    }

    void picture(FileLevel& f, char (&arg)[HELP_NAME_CHARS]) {
        const int32_t n = small_number(arg);
        const bool usable = n >= 0 && n < f.picture_count && f.pictures[n] >= 0;
        if (!read_word(text_, f.position, arg)) {
            // The file ends before the position word: a picture of the file
            // is still placed, centred (its token closed whole, so that the
            // cell after it stays the including file's), and the file ends.
            if (usable) {
                const uint16_t t[4] = {HELP_TOKEN_PICTURE, static_cast<uint16_t>(f.pictures[n]), HELP_PIC_CENTRE,
                                       HELP_TOKEN_PICTURE};
                emit(t, 4);
            }
            close_file();
            return;
        }
        if (!usable) return;
        int32_t position = -1;
        if (same_name(arg, "left")) position = HELP_PIC_LEFT;
        else if (same_name(arg, "centre")) position = HELP_PIC_CENTRE;
        else if (same_name(arg, "right")) position = HELP_PIC_RIGHT;
        else if (same_name(arg, "here")) position = HELP_PIC_HERE;
        if (position < 0) return;  // an unknown position drops the picture
        const uint16_t t[4] = {HELP_TOKEN_PICTURE, static_cast<uint16_t>(f.pictures[n]),
                               static_cast<uint16_t>(position), HELP_TOKEN_PICTURE};
        emit(t, 4);
    }

    void caller_string(int32_t n) {
        if (n < 0 || n >= HELP_CALLER_STRINGS) return;
        if (!options_.docked) {
            emit3(HELP_TOKEN_STRING, static_cast<uint16_t>(n));
            return;
        }
        const char16_t* s = options_.caller_strings ? options_.caller_strings[n] : nullptr;
        if (s == nullptr) return;
        for (int32_t i = 0; s[i] != 0 && i < HELP_MAX_CELLS && !full_; ++i) {
            const uint16_t c = s[i];
            if (c == '\n') emit1(HELP_TOKEN_PARAGRAPH);
            else if (c >= 32) emit1(c);
        }
    }
};

}  // namespace

HelpNames::HelpNames() { reset_files(); }

void HelpNames::reset_files() {
    std::memset(files, 0, sizeof files);
    copy_name(files[0], HELP_MAIN_PAGE);
    file_count = 1;
}

void HelpNames::clear_page() {
    std::memset(pictures, 0, sizeof pictures);
    std::memset(sounds, 0, sizeof sounds);
    picture_count = 0;
    sound_count = 0;
}

int32_t HelpNames::intern_file(const char* name) { return intern(files, file_count, HELP_FILE_NAMES, name); }
int32_t HelpNames::intern_picture(const char* name) {
    return intern(pictures, picture_count, HELP_PAGE_PICTURES, name);
}
int32_t HelpNames::intern_sound(const char* name) { return intern(sounds, sound_count, HELP_PAGE_SOUNDS, name); }

const char* HelpNames::file_name(int32_t index) const { return index >= 0 && index < file_count ? files[index] : ""; }

uint16_t HelpText::at(size_t i) const {
    if (i >= units()) return END_OF_FILE;
    return static_cast<uint16_t>(bytes[2 + 2 * i] | bytes[3 + 2 * i] << 8);
}

namespace {

// The index of the first "<" unit at or after unit p, or the unit count when
// there is none. A page's look-up passes over most of the file: the units
// are searched as bytes, a "<" byte counting only as the low byte of a unit
// whose high byte is 0.
size_t next_tag_start(const HelpText& text, size_t p) {
    const size_t n = text.units();
    const uint8_t* units = text.bytes + 2;
    while (p < n) {
        const void* hit = std::memchr(units + 2 * p, '<', 2 * (n - p));
        if (hit == nullptr) return n;
        const size_t at = static_cast<size_t>(static_cast<const uint8_t*>(hit) - units);
        if (at % 2 == 0 && units[at + 1] == 0) return at / 2;
        p = at / 2 + 1;
    }
    return n;
}

}  // namespace

namespace {

// The scan of a look-up: calls `found(name, position)` for every section
// tag in file order until it returns true.
template <class Found>
void scan_sections(const HelpText& text, Found found) {
    size_t p = 0;
    char word[HELP_NAME_CHARS];
    for (;;) {
        p = next_tag_start(text, p);
        if (p >= text.units()) break;
        ++p;
        if (!read_word(text, p, word)) break;
        if (!same_name(word, "section")) continue;
        if (!read_word(text, p, word)) break;
        if (found(word, p)) return;
    }
}

}  // namespace

bool find_help_section(const HelpText& text, const char* name, size_t& position) {
    char wanted[HELP_NAME_CHARS];
    copy_name(wanted, name == nullptr ? "" : name);
    if (text.sections != nullptr) {
        for (const HelpSectionIndex::Section& s : text.sections->sections)
            if (same_name(s.name, wanted)) {
                position = s.position;
                return true;
            }
        position = text.sections->end;
        return false;
    }
    bool found = false;
    scan_sections(text, [&](const char* word, size_t p) {
        if (!same_name(word, wanted)) return false;
        position = p;
        return found = true;
    });
    if (!found) position = text.units();
    return found;
}

void HelpSectionIndex::build(const HelpText& text) {
    sections.clear();
    end = text.units();
    scan_sections(text, [&](const char* word, size_t p) {
        Section s{};
        copy_name(s.name, word);
        s.position = p;
        sections.push_back(s);
        return false;
    });
}

HelpReadResult read_help_page(const HelpText& text, const char* page, HelpNames& names, const HelpReadOptions& options,
                              uint16_t* cells) {
    std::memset(cells, 0, sizeof(uint16_t) * HELP_MAX_CELLS);
    names.clear_page();
    HelpReadResult r;
    size_t start = 0;
    r.found = find_help_section(text, page, start);
    PageReader reader(text, names, options, cells);
    r.cells = reader.read(start);
    return r;
}

bool help_plain_file_name(const char* name) {
    if (name == nullptr || name[0] == 0) return false;
    for (const char* p = name; *p != 0; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 || c == '/' || c == '\\' || c == ':') return false;
        if (c == '.' && p[1] == '.') return false;
    }
    return true;
}

}  // namespace vk
