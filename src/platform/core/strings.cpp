#include "platform/core/strings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace vk {

namespace {

// Bytes 0x80..0xFF of Windows-1252. The five bytes the page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same number,
// so every byte survives a round trip.
constexpr char16_t CP1252_HIGH[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // F8
};

// Bytes 0x80..0xFF of Windows-1250 (unassigned bytes 0x81, 0x83, 0x88, 0x90,
// 0x98 map to their C1 controls).
constexpr char16_t CP1250_HIGH[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

int32_t g_code_page = 1252;

const char16_t* high_table() { return g_code_page == 1250 ? CP1250_HIGH : CP1252_HIGH; }

// The reverse of a page: the byte of every unit, -1 where the page has
// none, looked up at once (a text of many non-ASCII characters, a whole
// table of them, is converted unit by unit). No unit stands for two bytes of
// a page; the ASCII units stand for themselves.
struct ReversePage {
    int16_t byte_of[0x10000];
    char char_of[0x10000];  // the same, with '?' for none
    explicit ReversePage(const char16_t* high) {
        std::fill(std::begin(byte_of), std::end(byte_of), int16_t{-1});
        for (int32_t i = 0; i < 128; ++i)
            if (high[i] >= 0x80 && byte_of[high[i]] < 0) byte_of[high[i]] = static_cast<int16_t>(0x80 + i);
        for (int32_t u = 0; u < 0x80; ++u) byte_of[u] = static_cast<int16_t>(u);
        for (int32_t u = 0; u < 0x10000; ++u) char_of[u] = static_cast<char>(byte_of[u] < 0 ? '?' : byte_of[u]);
    }
};

const ReversePage& reverse_page() {
    static const ReversePage page_1252(CP1252_HIGH), page_1250(CP1250_HIGH);
    return g_code_page == 1250 ? page_1250 : page_1252;
}

// The byte 0..255 for a unit of the current page, or -1.
int32_t unit_to_byte(uint32_t unit) {
    if (unit < 0x80) return static_cast<int32_t>(unit);
    if (unit > 0xFFFF) return -1;
    return reverse_page().byte_of[unit];
}

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_no_case(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    return true;
}

}  // namespace

bool replace_extension(const char* source, char* destination, size_t dest_size, const char* extension) {
    if (destination == nullptr || dest_size == 0) return false;
    if (source == nullptr || extension == nullptr) {
        destination[0] = '\0';
        return false;
    }
    const size_t len = std::strlen(source);
    size_t component = 0;  // start of the last path component
    for (size_t i = 0; i < len; ++i)
        if (source[i] == '\\' || source[i] == '/') component = i + 1;
    size_t stem = len;
    for (size_t i = component; i < len; ++i)
        if (source[i] == '.') stem = i;
    const size_t ext_len = std::strlen(extension);
    if (stem + 1 + ext_len + 1 > dest_size) {
        destination[0] = '\0';
        return false;
    }
    std::memmove(destination, source, stem);
    destination[stem] = '.';
    std::memcpy(destination + stem + 1, extension, ext_len);
    destination[stem + 1 + ext_len] = '\0';
    return true;
}

bool name_matches(const char* text, const char* name) {
    if (text == nullptr || name == nullptr) return false;
    const size_t n = std::strlen(name);
    const size_t t = std::strlen(text);
    if (t < n) return false;
    const size_t d = t - n;
    if (d <= 1) return equal_no_case(text, name, n);
    for (size_t p = 0; p + n <= t; ++p) {
        if (p != 0 && text[p - 1] != ' ') continue;
        if (!equal_no_case(text + p, name, n)) continue;
        const char next = text[p + n];
        if (next == '\0' || next == ' ' || next == '.' || (next >= '1' && next <= '9')) return true;
    }
    return false;
}

bool set_ansi_code_page(int32_t code_page) {
    if (code_page != 1252 && code_page != 1250) return false;
    g_code_page = code_page;
    return true;
}

int32_t ansi_code_page() { return g_code_page; }

char wide_char_to_ansi(char16_t c) {
    const int32_t b = unit_to_byte(c);
    return static_cast<char>(b < 0 ? '?' : b);
}

char16_t ansi_char_to_wide(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x80 ? static_cast<char16_t>(b) : high_table()[b - 0x80];
}

int32_t unicode_to_ansi(uint32_t code_point) {
    if (code_point == 0) return -1;
    return unit_to_byte(code_point);
}

bool wide_to_ansi(char* destination, size_t dest_size, const char16_t* source) {
    if (destination == nullptr || dest_size == 0) return false;
    if (source == nullptr) {
        destination[0] = '\0';
        return false;
    }
    size_t i = 0;
    for (; source[i] != 0; ++i) {
        if (i + 1 >= dest_size) {
            destination[i] = '\0';
            return false;
        }
        destination[i] = wide_char_to_ansi(source[i]);
    }
    destination[i] = '\0';
    return true;
}

bool ansi_to_wide(char16_t* destination, size_t dest_size, const char* source) {
    if (destination == nullptr || dest_size == 0) return false;
    if (source == nullptr) {
        destination[0] = 0;
        return false;
    }
    size_t i = 0;
    for (; source[i] != '\0'; ++i) {
        if (i + 1 >= dest_size) {
            destination[i] = 0;
            return false;
        }
        destination[i] = ansi_char_to_wide(source[i]);
    }
    destination[i] = 0;
    return true;
}

void wide_to_ansi_n(char* destination, const char16_t* source, int32_t n) {
    if (destination == nullptr) return;
    if (n < 0 || source == nullptr) n = 0;
    for (int32_t i = 0; i < n; ++i) destination[i] = wide_char_to_ansi(source[i]);
    destination[n] = '\0';
}

void wide_bytes_to_ansi_n(char* destination, const uint8_t* source, int32_t n) {
    if (destination == nullptr) return;
    if (n < 0 || source == nullptr) n = 0;
    const char* char_of = reverse_page().char_of;
    int32_t i = 0;
    // Eight units a step: a whole text table goes through here at each load.
    for (; i + 8 <= n; i += 8) {
        uint8_t in[16];
        char out[8];
        std::memcpy(in, source + 2 * i, sizeof in);
        for (int32_t k = 0; k < 8; ++k) out[k] = char_of[in[2 * k] | in[2 * k + 1] << 8];
        std::memcpy(destination + i, out, sizeof out);
    }
    for (; i < n; ++i) destination[i] = char_of[source[2 * i] | source[2 * i + 1] << 8];
    destination[n] = '\0';
}

void ansi_to_wide_n(char16_t* destination, const char* source, int32_t n) {
    if (destination == nullptr) return;
    if (n < 0 || source == nullptr) n = 0;
    for (int32_t i = 0; i < n; ++i) destination[i] = ansi_char_to_wide(source[i]);
    destination[n] = 0;
}

}  // namespace vk
