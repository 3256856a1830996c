// libFuzzer harness of the help markup reader: the input is a help file
// (its byte-order mark first). Every section it names, the main page and a
// missing one are read docked and full screen; the stream must stay inside
// its buffer, end with a cell 0, and every control token must point inside
// the tables it names. The sections are looked up in an index of the file
// built once per input, held to a plain look-up of one page.
// Seeds: the data kit's help\valdremark_help.hlp, and a file of only the
// sections read here (the main page, the pages it links to first and the
// granary's page).
#include "platform/text/help_markup.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace vk;

namespace {

bool every_picture(const char*) { return true; }

void check(const uint16_t* cells, int32_t count, const HelpNames& names) {
    if (count < 0 || count >= HELP_MAX_CELLS || cells[count] != 0) std::abort();
    for (int32_t i = 0; i < count;) {
        const uint16_t c = cells[i];
        const int32_t n = help_token_cells(c);
        if (i + n > count) std::abort();
        if (c < 32 && n > 1 && cells[i + n - 1] != c) std::abort();
        if (c == HELP_TOKEN_LINK && cells[i + 1] >= names.file_count) std::abort();
        if (c == HELP_TOKEN_PICTURE && (cells[i + 1] >= names.picture_count || cells[i + 2] > 3)) std::abort();
        if (c == HELP_TOKEN_SOUND && cells[i + 1] >= names.sound_count) std::abort();
        if (c == HELP_TOKEN_STRING && cells[i + 1] >= HELP_CALLER_STRINGS) std::abort();
        if (c == 0) std::abort();
        i += n;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static uint16_t* cells = new uint16_t[HELP_MAX_CELLS];
    static HelpNames* names = new HelpNames();
    names->reset_files();
    // The sections are found by one pass, as the viewer finds them once a
    // file; every look-up below must give what a pass of its own gives.
    static HelpSectionIndex* index = new HelpSectionIndex();
    const HelpText plain{data, size};
    index->build(plain);
    const HelpText text{data, size, index};
    size_t first = 0, again = 0;
    const bool found = find_help_section(plain, "st19_granary.hlp", first);
    if (find_help_section(text, "st19_granary.hlp", again) != found || first != again) std::abort();
    static const char16_t caller[] = u"caller\nstring";
    const char16_t* strings[HELP_CALLER_STRINGS] = {caller};
    for (int32_t docked = 0; docked < 2; ++docked) {
        HelpReadOptions options;
        options.docked = docked != 0;
        options.caller_strings = strings;
        options.picture_exists = every_picture;
        for (const char* page : {HELP_MAIN_PAGE, "missing.hlp", "st19_granary.hlp"}) {
            const HelpReadResult r = read_help_page(text, page, *names, options, cells);
            check(cells, r.cells, *names);
        }
        // The pages the file itself links to.
        for (int32_t i = 1; i < names->file_count && i < 8; ++i) {
            char page[HELP_NAME_CHARS];
            for (int32_t k = 0; k < HELP_NAME_CHARS; ++k) page[k] = names->files[i][k];
            const HelpReadResult r = read_help_page(text, page, *names, options, cells);
            check(cells, r.cells, *names);
        }
    }
    return 0;
}
