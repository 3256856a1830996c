// The text table "vk.tex", the glyph maps and the fonts' set-up.
//
// File layout (little-endian): 250 int32 group offsets (the character index,
// from the start of the string area, of each group's first string), then the
// string area of UTF-16 characters, each string ended by a 0 character. Only
// the first 301,000 characters are read. A file shorter than the offsets, or
// with an offset outside the string area, is refused whole: every text is
// then empty, as with a missing file.
#include "platform/text/fonts.h"

#include "platform/core/strings.h"
#include "platform/files/file_paths.h"
#include "platform/sprites/sprite_store.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vk {

TextSystem g_text_system;

namespace {

constexpr size_t TEXT_FILE_BYTES = TEXT_FILE_OFFSETS_BYTES + 2 * static_cast<size_t>(TEXT_AREA_CHARS);

struct GlyphMaps {
    int16_t maps[2][256];
    constexpr GlyphMaps() : maps{} {
        for (auto& map : maps)
            for (int c = 0; c < 256; ++c) map[c] = static_cast<int16_t>(c >= 33 && c <= 127 ? c - 32 : -1);
        // The standard (Western) map.
        maps[0][146] = 7;  // the right single quote draws as the apostrophe
        maps[0][161] = 161;
        maps[0][191] = 160;
        for (int c = 192; c <= 255; ++c) maps[0][c] = static_cast<int16_t>(c - 96);
        // The second (Central European) map: the Polish letters.
        constexpr int16_t polish[][2] = {{140, 167}, {143, 168}, {156, 175}, {159, 176}, {163, 165}, {165, 162},
                                         {175, 169}, {179, 173}, {185, 170}, {191, 177}, {198, 163}, {202, 164},
                                         {209, 166}, {211, 115}, {230, 171}, {234, 172}, {241, 174}, {243, 147}};
        for (const auto& e : polish) maps[1][e[0]] = e[1];
    }
};

constexpr GlyphMaps GLYPH_MAP_TABLE{};

// The five fonts of the anti-aliased collection: baseline, size, blank width.
struct FontSetup {
    int32_t baseline, size, blank;
};
constexpr FontSetup FONT_SETUP[5] = {{32, 46, 5}, {22, 32, 5}, {18, 27, 4}, {13, 20, 3}, {10, 16, 3}};

bool equals_ignoring_case(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char ca = *a, cb = *b;
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb) return false;
    }
    return *a == *b;
}

}  // namespace

TextSystem::TextSystem() : sprites(&g_sprite_store) {}

SpriteStore& TextSystem::store() const { return *sprites; }

int32_t TextSystem::glyph_of(uint8_t c) const { return GLYPH_MAP_TABLE.maps[glyph_map_index == 1 ? 1 : 0][c]; }

int32_t TextSystem::load_text_table() {
    std::vector<uint8_t> bytes(TEXT_FILE_BYTES);
    FilePaths& f = g_file_paths;
    size_t got = 0;
    if (f.make_data_path(0, "vk.tex") && f.read_file(bytes.data(), static_cast<int32_t>(bytes.size())))
        got = static_cast<size_t>(std::max(f.bytes_read, 0));
    else std::fprintf(stderr, "text: vk.tex not found; every text is empty\n");
    return load_text_table_bytes(bytes.data(), got);
}

// The file's n units (UTF-16, little-endian) in the current code page,
// straight into the area; past them the area is cleared: empty strings.
void TextSystem::convert_area(const uint8_t* units, int32_t n) {
    n = std::clamp(n, 0, TEXT_AREA_CHARS);
    area_filled = n;
    wide_bytes_to_ansi_n(text_area, units, n);
    std::memset(text_area + n, 0, static_cast<size_t>(TEXT_AREA_CHARS + 1 - n));
}

int32_t TextSystem::load_text_table_bytes(const uint8_t* bytes, size_t size) {
    glyph_box_off = 1;
    underline = 0;
    text_target = 0;
    loaded = 0;
    std::memset(group_offsets, 0, sizeof group_offsets);
    initial_decoration = initial_spacing = 0;
    std::memset(number_text, 0, sizeof number_text);
    reset_text_clip_columns();
    glyph_map_index = 0;
    line_height_override = 0;
    set_ansi_code_page(1252);

    if (bytes == nullptr || size < static_cast<size_t>(TEXT_FILE_OFFSETS_BYTES)) {
        if (bytes != nullptr && size > 0) std::fprintf(stderr, "text: vk.tex refused: too short\n");
        std::memset(text_area, 0, sizeof text_area);
        area_filled = 0;
        return 0;
    }
    int32_t offsets[TEXT_GROUPS];
    std::memcpy(offsets, bytes, sizeof offsets);
    for (int32_t g = 0; g < TEXT_GROUPS; ++g) {
        if (offsets[g] < 0 || offsets[g] > TEXT_AREA_CHARS) {
            std::fprintf(stderr, "text: vk.tex refused: group %d starts outside the strings\n", g);
            std::memset(text_area, 0, sizeof text_area);
            area_filled = 0;
            return 0;
        }
    }
    // The unread rest of the area stays zero: empty strings, never stale memory.
    const size_t chars = std::min((size - TEXT_FILE_OFFSETS_BYTES) / 2, static_cast<size_t>(TEXT_AREA_CHARS));
    const uint8_t* units = bytes + TEXT_FILE_OFFSETS_BYTES;
    std::memcpy(group_offsets, offsets, sizeof offsets);
    convert_area(units, static_cast<int32_t>(chars));
    loaded = 1;
    if (equals_ignoring_case(get_text(TEXT_GROUP_LANGUAGE, 0), "polish")) {
        // The Polish table: its letters are kept in the Central European page.
        set_ansi_code_page(1250);
        convert_area(units, static_cast<int32_t>(chars));
        glyph_map_index = 1;
    }
    return loaded;
}

// A run of NULs separates two strings like one NUL, so an empty string is
// reachable only as entry 0 of its group. The walk never leaves the area:
// past its end every lookup is the area's final NUL.
namespace {

// The first character at or after p that is not NUL, or end; the long runs
// of NULs past a table's strings are passed a word at a time.
const char* skip_nuls(const char* p, const char* end) {
    while (p < end && (reinterpret_cast<uintptr_t>(p) & 7) != 0 && *p == '\0') ++p;
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (word != 0) break;
        p += 8;
    }
    while (p < end && *p == '\0') ++p;
    return p;
}

}  // namespace

const char* TextSystem::get_text(int32_t group, int32_t index) const {
    const char* end = text_area + TEXT_AREA_CHARS;  // always NUL
    if (!loaded || group < 0 || group >= TEXT_GROUPS) return end;
    // Past what the file held there are only NULs: a walk there ends at once.
    const char* filled = text_area + std::clamp(area_filled, 0, TEXT_AREA_CHARS);
    const char* p = text_area + group_offsets[group];
    for (int32_t i = 0; i < index && p < filled; ++i) {
        p += strnlen(p, static_cast<size_t>(filled - p));
        p = skip_nuls(p, filled);
    }
    return p < filled ? p : end;
}

void TextSystem::set_up_fonts() {
    glyphs_per_size = store().frame_count(FONT_COLLECTION_AA) / 5;
    for (int32_t i = 0; i < 5; ++i) {
        FontRecord& f = fonts[15 + i];
        f.glyph_collection = FONT_COLLECTION_AA;
        f.first_frame_offset = i * glyphs_per_size;
        f.glyph_base = -1;
        f.glyph_kind = 1;
        f.baseline = FONT_SETUP[i].baseline;
        f.font_size = FONT_SETUP[i].size;
        f.glyph_spacing = 1;
        f.blank_width = FONT_SETUP[i].blank;
    }
}

void TextSystem::set_text_clip_columns(int32_t left_column, int32_t right_column) {
    clip_left = left_column;
    clip_right = right_column;
}

void TextSystem::reset_text_clip_columns() {
    clip_left = 0;
    clip_right = 10000;
}

// --- the operations on the one text system ---

void set_up_fonts() { g_text_system.set_up_fonts(); }
const char* get_text(int32_t group, int32_t index) { return g_text_system.get_text(group, index); }
int32_t draw_text(const char* text, int32_t x, int32_t y, int32_t width, int32_t colour, int32_t font,
                  int32_t continue_run, int32_t fade) {
    return g_text_system.draw_text(text, x, y, width, colour, font, continue_run, fade);
}
int32_t text_width(const char* text, int32_t font) { return g_text_system.text_width(text, font); }
void play_cannot_advice(int32_t overlay_slot, int32_t reason) {
    g_text_system.play_cannot_advice(overlay_slot, reason);
}

}  // namespace vk
