// The help pages' markup: one UTF-16 file ("help\valdremark_help.hlp") of
// sections, each a page in a small tag language, read into a stream of
// 16-bit cells (the help token stream) that the help viewer lays out and
// draws. This is the reader alone: it works on the file's bytes in memory
// and knows nothing of screens; the viewer (ui/help.h) owns the buffers.
//
// The help file is outside data: every name is cut to 79 characters, every
// table and the token buffer stop at their sizes, includes nest at most
// three deep, and characters below 32 other than tab never reach the
// stream as text (they would read as control tokens).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk {

constexpr int32_t HELP_MAX_CELLS = 20000;  // cells of a page's buffer, its closing 0 included
constexpr int32_t HELP_FILE_NAMES = 500;
constexpr int32_t HELP_NAME_CHARS = 80;  // a name and its terminator
constexpr int32_t HELP_PAGE_PICTURES = 20;
constexpr int32_t HELP_PAGE_SOUNDS = 5;
constexpr int32_t HELP_LOADPICS_PER_FILE = 100;
constexpr int32_t HELP_MAX_INCLUDE_DEPTH = 3;  // the page and three nested includes
constexpr int32_t HELP_CALLER_STRINGS = 20;
constexpr int32_t HELP_COLOURS = 12;
constexpr int32_t HELP_FILE_MAX_BYTES = 16 << 20;  // a larger help file is not read

constexpr const char* HELP_FILE_NAME = "valdremark_help.hlp";
constexpr const char* HELP_MAIN_PAGE = "help_main.hlp";

// Control tokens of the stream (cells below 32); text cells are 32 and up.
constexpr uint16_t HELP_TOKEN_END = 0;
constexpr uint16_t HELP_TOKEN_PICTURE = 1;  // 1, picture slot, position, 1
constexpr uint16_t HELP_TOKEN_FONT = 2;     // 2, font, 2
constexpr uint16_t HELP_TOKEN_COLOUR = 3;   // 3, colour index, 3
constexpr uint16_t HELP_TOKEN_LINK = 4;     // 4, help file index, 4
constexpr uint16_t HELP_TOKEN_LINK_END = 5;
constexpr uint16_t HELP_TOKEN_PARAGRAPH = 6;
constexpr uint16_t HELP_TOKEN_CENTRE_ON = 7;
constexpr uint16_t HELP_TOKEN_CENTRE_OFF = 8;
constexpr uint16_t HELP_TOKEN_TAB = 9;
constexpr uint16_t HELP_TOKEN_LINK_COLOUR = 10;  // 10, colour index, 10
constexpr uint16_t HELP_TOKEN_SOUND = 11;        // 11, sound slot, 11
constexpr uint16_t HELP_TOKEN_STRING = 12;       // 12, caller string number, 12

// Picture positions of token 1.
constexpr uint16_t HELP_PIC_LEFT = 0;
constexpr uint16_t HELP_PIC_CENTRE = 1;
constexpr uint16_t HELP_PIC_RIGHT = 2;
constexpr uint16_t HELP_PIC_HERE = 3;

// The number of cells of the token that starts with this cell (1 for text
// and for the codes without arguments).
int32_t help_token_cells(uint16_t code);

struct HelpColour {
    const char* name;
    uint8_t red, green, blue;
};
// The named colours of the colour and link colour tags, by index.
extern const HelpColour HELP_COLOUR_TABLE[HELP_COLOURS];

// The names the tokens point into: the help file names (for the whole run;
// entry 0 is the main page) and one page's pictures and sounds.
struct HelpNames {
    char files[HELP_FILE_NAMES][HELP_NAME_CHARS] = {};
    int32_t file_count = 0;
    char pictures[HELP_PAGE_PICTURES][HELP_NAME_CHARS] = {};
    int32_t picture_count = 0;
    char sounds[HELP_PAGE_SOUNDS][HELP_NAME_CHARS] = {};
    int32_t sound_count = 0;

    HelpNames();
    // Back to the main page alone.
    void reset_files();
    void clear_page();
    // The index of the name (compared without regard to case, cut to 79
    // characters), added when new; -1 when the table is full or the name
    // is empty.
    int32_t intern_file(const char* name);
    int32_t intern_picture(const char* name);
    int32_t intern_sound(const char* name);
    // The file name of an index, "" outside the table.
    const char* file_name(int32_t index) const;
};

struct HelpSectionIndex;

// The help file's text: UTF-16 little-endian units after its two-byte mark.
struct HelpText {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    // The text's section tags found once (see HelpSectionIndex), or none:
    // each look-up then passes over the text itself.
    const HelpSectionIndex* sections = nullptr;

    size_t units() const { return size < 2 ? 0 : (size - 2) / 2; }
    // Unit i (0xFFFF, the end, past the last).
    uint16_t at(size_t i) const;
};

// The unit index just after the ">" of the first section tag whose name
// equals `name` without regard to case; false (and the end) when there is
// none.
bool find_help_section(const HelpText& text, const char* name, size_t& position);

// Every section tag of a text in file order, with the unit index after its
// ">", found by the same pass as a look-up's: a look-up in the index gives
// what `find_help_section` gives on the text. The viewer indexes the file
// once a read: a page's look-up and each of its includes' (a page may
// include any number of sections) are then look-ups in the index, not a
// pass over the file each.
struct HelpSectionIndex {
    struct Section {
        char name[HELP_NAME_CHARS];
        size_t position;
    };
    std::vector<Section> sections;
    size_t end = 0;  // the text's unit count: a name not found gives it

    // Finds the sections of `text` (whose own index, if any, is not used).
    void build(const HelpText& text);
};

// How a page is read.
struct HelpReadOptions {
    // Docked pages copy the caller strings in place of their string tags;
    // the other modes keep the tag as a token.
    bool docked = false;
    const char16_t* const* caller_strings = nullptr;  // HELP_CALLER_STRINGS entries, null unset
    // Whether a picture file of the graphics folder exists; null: none does.
    bool (*picture_exists)(const char* name) = nullptr;
};

struct HelpReadResult {
    int32_t cells = 0;   // cells written before the closing 0
    bool found = false;  // the page's section exists
};

// Reads the section `page` into cells (HELP_MAX_CELLS, cleared first),
// interning link names into names.files and the page's pictures and sounds
// into names.pictures and names.sounds (cleared first).
HelpReadResult read_help_page(const HelpText& text, const char* page, HelpNames& names, const HelpReadOptions& options,
                              uint16_t* cells);

// Whether a name may stand for a file of a data folder: not empty, no
// folder separators, no "..", no character below 32.
bool help_plain_file_name(const char* name);

}  // namespace vk
