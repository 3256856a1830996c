/*
 * Translates between SDL's keys and the game's virtual key codes, and turns UTF-8 text into code
 * points. Letters and digits are computed from contiguous code ranges, while other keys go through
 * two constant tables that serve both directions. The forward lookup searches them by SDL key
 * code; the two reverse lookups search by virtual key and take the first match, so row order is
 * part of the behaviour. Nothing here keeps state between calls.
 */
#include "platform/host/key_map.h"

#include "platform/host_interface.h"

namespace vk {

namespace {

// Several rows may share one virtual key, and the reverse lookups return the first of them: RETURN
// goes back to the main Return key rather than the pad's Enter, and OEM_PLUS to SDLK_EQUALS rather
// than SDLK_PLUS. Adding or moving a row can therefore change what a code maps back to.
struct KeyEntry {
    SDL_Keycode key;
    SDL_Scancode scancode;  // the key's place on the US layout
    int32_t virtual_key;
};

// Every key with a virtual key code other than the letters and digits.
constexpr KeyEntry KEY_TABLE[] = {
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, vkey::BACK},
    {SDLK_TAB, SDL_SCANCODE_TAB, vkey::TAB},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, vkey::RETURN},
    {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, vkey::RETURN},
    {SDLK_RETURN2, SDL_SCANCODE_RETURN2, vkey::RETURN},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, vkey::SHIFT},
    {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, vkey::SHIFT},
    {SDLK_LCTRL, SDL_SCANCODE_LCTRL, vkey::CONTROL},
    {SDLK_RCTRL, SDL_SCANCODE_RCTRL, vkey::CONTROL},
    {SDLK_LALT, SDL_SCANCODE_LALT, vkey::MENU},
    {SDLK_RALT, SDL_SCANCODE_RALT, vkey::MENU},
    {SDLK_PAUSE, SDL_SCANCODE_PAUSE, vkey::PAUSE},
    {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, vkey::CAPITAL},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, vkey::ESCAPE},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, vkey::SPACE},
    {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, vkey::PRIOR},
    {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, vkey::NEXT},
    {SDLK_END, SDL_SCANCODE_END, vkey::END},
    {SDLK_HOME, SDL_SCANCODE_HOME, vkey::HOME},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, vkey::LEFT},
    {SDLK_UP, SDL_SCANCODE_UP, vkey::UP},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, vkey::RIGHT},
    {SDLK_DOWN, SDL_SCANCODE_DOWN, vkey::DOWN},
    {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, vkey::SNAPSHOT},
    {SDLK_INSERT, SDL_SCANCODE_INSERT, vkey::INSERT},
    {SDLK_DELETE, SDL_SCANCODE_DELETE, vkey::DELETE_},
    {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, vkey::MULTIPLY},
    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, vkey::ADD},
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, vkey::SUBTRACT},
    {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, vkey::DIVIDE},
    {SDLK_F1, SDL_SCANCODE_F1, vkey::F1},
    {SDLK_F2, SDL_SCANCODE_F2, vkey::F1 + 1},
    {SDLK_F3, SDL_SCANCODE_F3, vkey::F1 + 2},
    {SDLK_F4, SDL_SCANCODE_F4, vkey::F1 + 3},
    {SDLK_F5, SDL_SCANCODE_F5, vkey::F1 + 4},
    {SDLK_F6, SDL_SCANCODE_F6, vkey::F1 + 5},
    {SDLK_F7, SDL_SCANCODE_F7, vkey::F1 + 6},
    {SDLK_F8, SDL_SCANCODE_F8, vkey::F1 + 7},
    {SDLK_F9, SDL_SCANCODE_F9, vkey::F1 + 8},
    {SDLK_F10, SDL_SCANCODE_F10, vkey::F1 + 9},
    {SDLK_F11, SDL_SCANCODE_F11, vkey::F1 + 10},
    {SDLK_F12, SDL_SCANCODE_F12, vkey::F1 + 11},
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, vkey::OEM_1},
    {SDLK_EQUALS, SDL_SCANCODE_EQUALS, vkey::OEM_PLUS},
    {SDLK_PLUS, SDL_SCANCODE_EQUALS, vkey::OEM_PLUS},
    {SDLK_COMMA, SDL_SCANCODE_COMMA, vkey::OEM_COMMA},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, vkey::OEM_MINUS},
    {SDLK_PERIOD, SDL_SCANCODE_PERIOD, vkey::OEM_PERIOD},
    {SDLK_SLASH, SDL_SCANCODE_SLASH, vkey::OEM_2},
    {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, vkey::OEM_3},
    {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, vkey::OEM_4},
    {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, vkey::OEM_5},
    {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, vkey::OEM_6},
    {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, vkey::OEM_7},
};

// The numeric pad from 0 to 9, then the decimal point: the key with Num Lock
// on and with it off (0x0C is the pad's centre key without Num Lock).
struct PadEntry {
    SDL_Keycode key;
    SDL_Scancode scancode;
    // The column the reverse lookups match for pad keys.
    int32_t with_lock;
    // Read by the forward lookup alone. A navigation code such as END goes back to the dedicated
    // key, through KEY_TABLE.
    int32_t without_lock;
};
constexpr PadEntry PAD_TABLE[] = {
    {SDLK_KP_0, SDL_SCANCODE_KP_0, vkey::NUMPAD0 + 0, vkey::INSERT},
    {SDLK_KP_1, SDL_SCANCODE_KP_1, vkey::NUMPAD0 + 1, vkey::END},
    {SDLK_KP_2, SDL_SCANCODE_KP_2, vkey::NUMPAD0 + 2, vkey::DOWN},
    {SDLK_KP_3, SDL_SCANCODE_KP_3, vkey::NUMPAD0 + 3, vkey::NEXT},
    {SDLK_KP_4, SDL_SCANCODE_KP_4, vkey::NUMPAD0 + 4, vkey::LEFT},
    {SDLK_KP_5, SDL_SCANCODE_KP_5, vkey::NUMPAD0 + 5, 0x0C},
    {SDLK_KP_6, SDL_SCANCODE_KP_6, vkey::NUMPAD0 + 6, vkey::RIGHT},
    {SDLK_KP_7, SDL_SCANCODE_KP_7, vkey::NUMPAD0 + 7, vkey::HOME},
    {SDLK_KP_8, SDL_SCANCODE_KP_8, vkey::NUMPAD0 + 8, vkey::UP},
    {SDLK_KP_9, SDL_SCANCODE_KP_9, vkey::NUMPAD0 + 9, vkey::PRIOR},
    {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, vkey::DECIMAL, vkey::DELETE_},
};

// The digit row's physical keys, '1' to '9' then '0'.
int32_t digit_row_key(SDL_Scancode scancode) {
    // SDL numbers these keys from 1 to 9 with 0 after 9, so zero needs its own test below.
    // SDL_SCANCODE_3 is two past SDL_SCANCODE_1 and gives '1' + 2, which is '3'.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    // Zero can mean "not a digit row key" because the character '0' is 48.
    return scancode == SDL_SCANCODE_0 ? '0' : 0;
}

}  // namespace

// The order of the tests matters: the key code must be tried before the letter positions. On a
// French layout the key at the US Q position reports 'a' and must give 'A', not 'Q'.
int32_t virtual_key_from_sdl(SDL_Keycode key, SDL_Scancode scancode, bool num_lock) {
    // The digit row gives its digit on every layout (also where the unshifted
    // key is a symbol, as on French keyboards).
    if (int32_t digit = digit_row_key(scancode); digit != 0) return digit;
    // SDL's letter key codes are lower case ASCII, the virtual codes upper case.
    if (key >= 'a' && key <= 'z') return 'A' + (key - 'a');
    if (key >= '0' && key <= '9') return key;
    for (const KeyEntry& e : KEY_TABLE) {
        if (e.key == key) return e.virtual_key;
    }
    for (const PadEntry& e : PAD_TABLE) {
        if (e.key == key) return num_lock ? e.with_lock : e.without_lock;
    }
    // Layouts without Latin letters: the letter keys by their place.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        // A Cyrillic key at the US A position has a key code that matches nothing above, so its
        // place gives 'A'.
        return 'A' + (scancode - SDL_SCANCODE_A);
    }
    return 0;
}

SDL_Scancode us_scancode_of_virtual_key(int32_t virtual_key) {
    if (virtual_key >= 'A' && virtual_key <= 'Z') {
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (virtual_key - 'A'));
    }
    if (virtual_key >= '1' && virtual_key <= '9') {
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (virtual_key - '1'));
    }
    // SDL_SCANCODE_0 comes after SDL_SCANCODE_9, so the offset from '1' cannot reach it.
    if (virtual_key == '0') return SDL_SCANCODE_0;
    for (const KeyEntry& e : KEY_TABLE) {
        if (e.virtual_key == virtual_key) return e.scancode;
    }
    for (const PadEntry& e : PAD_TABLE) {
        if (e.with_lock == virtual_key) return e.scancode;
    }
    return SDL_SCANCODE_UNKNOWN;
}

SDL_Keycode sdl_key_of_virtual_key(int32_t virtual_key) {
    if (virtual_key >= 'A' && virtual_key <= 'Z') return 'a' + (virtual_key - 'A');
    // Unlike the scancodes, the key codes run from '0' to '9' in ASCII order, so zero needs no
    // special case.
    if (virtual_key >= '0' && virtual_key <= '9') return virtual_key;
    for (const KeyEntry& e : KEY_TABLE) {
        if (e.virtual_key == virtual_key) return e.key;
    }
    for (const PadEntry& e : PAD_TABLE) {
        if (e.with_lock == virtual_key) return e.key;
    }
    return SDLK_UNKNOWN;
}

// No terminator is written, and a zero byte in the text comes out as code point 0. A result equal
// to capacity can mean that text was left undecoded.
size_t decode_utf8(const char* text, size_t length, uint32_t* out, size_t capacity) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    size_t count = 0;
    while (i < length && count < capacity) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            out[count++] = lead;
            ++i;
            continue;
        }
        size_t extra = 0;
        uint32_t cp = 0;
        // The smallest value that needs a sequence of this length; anything lower is an overlong
        // form. E0 80 AF decodes to 0x2F, below 0x800, and is rejected.
        uint32_t min = 0;
        // C0 and C1 are left out because they could only start overlong forms of values below
        // 0x80.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, cp = lead & 0x1Fu, min = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, cp = lead & 0x0Fu, min = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, cp = lead & 0x07u, min = 0x10000;
        } else {
            ++i;  // a continuation byte without a lead, or a lead that is never valid
            continue;
        }
        // The subtraction cannot wrap, since i is below length here. A three-byte lead with two
        // bytes left gives 2 > 2, false, which also keeps the loop below from reading past the
        // end.
        bool ok = length - i > extra;  // the whole sequence is there
        for (size_t k = 1; ok && k <= extra; ++k) {
            const unsigned char c = p[i + k];
            if ((c & 0xC0u) != 0x80u) {
                ok = false;
            } else {
                // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
                cp = (cp << 6) | (c & 0x3Fu);
            }
        }
        // The upper limit is still needed because a lead of F4 can reach 0x13FFFF.
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // Skips the lead alone, so that valid text behind it survives: E2 41 42 still yields
            // 'A' and 'B'.
            ++i;
            continue;
        }
        out[count++] = cp;
        i += extra + 1;
    }
    return count;
}

}  // namespace vk
