// File-name helpers and the conversions between UTF-16 and the game's
// one-byte code page.
//
// The game keeps its 8-bit texts in a Windows code page: 1252 (Western) by
// default, 1250 (Central European) when the Polish text table is loaded.
// Every UTF-16 unit converts to exactly one byte and back; a unit the page
// cannot show becomes '?'.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

// Copies source into destination with the extension of its last path
// component replaced: everything from that component's last '.' on is
// dropped (nothing when it has none), then "." and extension are appended.
// source and destination may be the same buffer. Returns false, leaving an
// empty destination, when the result does not fit in dest_size bytes.
bool replace_extension(const char* source, char* destination, size_t dest_size, const char* extension);

// True when name occurs in text, without regard to (ASCII) case; neither
// string is modified. With d = length(text) - length(name): d < 0 never
// matches; d of 0 or 1 matches when text starts with name; otherwise name
// must stand at the start of text or right after a space, and be followed
// by the end, a space, '.' or a digit 1 to 9.
bool name_matches(const char* text, const char* name);

// The current code page: 1252 or 1250. Returns false (and keeps the page)
// for any other number.
bool set_ansi_code_page(int32_t code_page);
int32_t ansi_code_page();

// One character each way.
char wide_char_to_ansi(char16_t c);
char16_t ansi_char_to_wide(char c);

// A code point typed on the keyboard as a byte 1..255 of the current page,
// or -1 when the page cannot show it.
int32_t unicode_to_ansi(uint32_t code_point);

// Whole terminated strings. The destination holds dest_size units; the
// conversion stops early to leave room for the terminator and then returns
// false. A destination of size 0 is left untouched (false).
bool wide_to_ansi(char* destination, size_t dest_size, const char16_t* source);
bool ansi_to_wide(char16_t* destination, size_t dest_size, const char* source);

// Exactly n units (terminators in the source included), then a terminator at
// position n: the destination must hold n + 1 units. n <= 0 writes only the
// terminator.
void wide_to_ansi_n(char* destination, const char16_t* source, int32_t n);
// The same from 2n bytes of little-endian UTF-16 (a file's text as it stands).
void wide_bytes_to_ansi_n(char* destination, const uint8_t* source, int32_t n);
void ansi_to_wide_n(char16_t* destination, const char* source, int32_t n);

}  // namespace vk
