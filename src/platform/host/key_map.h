// Keyboard translation for the SDL host: SDL keys to the game's virtual key
// codes and back, and UTF-8 text to Unicode code points.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace vk {

// The virtual key code of an SDL key, 0 when the key has none. The key code
// decides (so letters follow the keyboard layout); the digit row and, on
// layouts without Latin letters, the letter keys fall back to the physical
// key. The numeric pad gives NUMPAD0..9 and DECIMAL with Num Lock on, the
// navigation keys with it off.
int32_t virtual_key_from_sdl(SDL_Keycode key, SDL_Scancode scancode, bool num_lock);

// The physical key that gives a virtual key on the US layout, for looking up
// the held state; SDL_SCANCODE_UNKNOWN when none. SHIFT, CONTROL and MENU
// give the left-hand key (key_down checks both sides itself).
SDL_Scancode us_scancode_of_virtual_key(int32_t virtual_key);

// The SDL key code that gives a virtual key; SDLK_UNKNOWN when none.
SDL_Keycode sdl_key_of_virtual_key(int32_t virtual_key);

// Decodes UTF-8 text of `length` bytes into at most `capacity` code points;
// returns how many were written. Invalid bytes (stray continuation bytes,
// truncated or overlong sequences, surrogates, values above U+10FFFF) are
// skipped one byte at a time and decoding resumes at the next byte.
size_t decode_utf8(const char* text, size_t length, uint32_t* out, size_t capacity);

}  // namespace vk
