/*
 * Keeps the text, caret and limits of a fixed set of edit fields, and a small queue of key codes
 * beside them. begin_text_field_edit chooses the current field, and typed characters and editing
 * keys then act on it. Texts lie in fixed slots ended by a NUL, with length and caret stored
 * apart, so each change of a text has to bring those in line. The queue does not depend on the
 * fields: push_key appends and pop_key takes the oldest code.
 */
#include "platform/input/text_fields.h"

#include "platform/text/fonts.h"

#include <algorithm>
#include <cstring>

namespace vk {

EditFieldSet g_edit_fields;
int32_t text_insert_mode = 1;

namespace {

struct FieldSetup {
    int32_t font, max_length, pixel_width;
    const char* text;
};

// The row's place is the field's number, which text_field_type_char also tests, so rows cannot be
// reordered freely. A max_length may exceed the slot: field 0 asks for 256, and limit() brings it
// to 249.
constexpr FieldSetup FIELD_SETUP[TEXT_FIELD_COUNT] = {
    {17, 256, 315, ""},                     // 0 player name
    {18, 32, 200, "Campaign name string"},  // 1 campaign name
    {18, 32, 180, ""},                      // 2 save name
    {18, 32, 180, "Game load string"},      // 3 load name
    {19, 249, 400, "   "},                  // 4 chat line
    {17, 15, 200, ""},                      // 5 network address
    {17, 5, 200, ""},                       // 6 network port
    {17, 15, 200, ""},                      // 7 digits only
    {0, 0, 0, ""},                          // 8 not configured
    {17, 2, 20, ""},                        // 9 short field
    {18, 4, 60, "1066"},                    // 10 year
    {18, 4, 60, "1066"},                    // 11 year
    {18, 4, 60, ""},                        // 12 number
    {18, 4, 60, ""},                        // 13 number
    {18, 99, 385, ""},                      // 14 long text
    {18, 32, 180, ""},                      // 15 text
};

bool in(int32_t c, int32_t a, int32_t b) { return c >= a && c <= b; }

}  // namespace

bool default_char_allowed(int32_t c) {
    // The gaps leave out the square brackets, the caret sign, the braces, the bar and the tilde.
    // push_key uses the same test.
    return in(c, 0x20, 0x5A) || c == 0x5C || in(c, 0x5F, 0x7A) || in(c, 0x80, 0x9A) || in(c, 0xA0, 0xA7) || c == 0xE1;
}

bool file_name_char_allowed(int32_t c) {
    // Compared with the default set this also leaves out the characters Windows forbids in file
    // names, such as the quote, asterisk, slashes, colon and question mark, and the full stop.
    return c == 0x20 || c == 0x21 || in(c, 0x23, 0x29) || in(c, 0x2B, 0x2D) || in(c, 0x30, 0x39) || c == 0x3B ||
           c == 0x3D || in(c, 0x40, 0x5A) || in(c, 0x5F, 0x7A) || in(c, 0x80, 0x9A) || in(c, 0xA0, 0xA2) ||
           in(c, 0xA4, 0xA7) || c == 0xE1;
}

EditFieldSet::EditFieldSet() {
    for (int32_t n = 0; n < TEXT_FIELD_COUNT; ++n) {
        fonts[n] = FIELD_SETUP[n].font;
        max_lengths[n] = FIELD_SETUP[n].max_length;
        pixel_widths[n] = FIELD_SETUP[n].pixel_width;
        set_text_field(n, FIELD_SETUP[n].text);
    }
}

// The slot holds 249 characters and the NUL, whatever the field's maximum.
int32_t EditFieldSet::limit(int32_t n) const { return std::clamp(max_lengths[n], 0, TEXT_FIELD_MAX_CHARS); }

void EditFieldSet::begin_text_field_edit(int32_t n) {
    // A locked set keeps its current field and all its state.
    if (field_locked || !valid(n)) return;
    current_field = n;
    // The text stays and the caret goes to its start, so typing goes in before the old text.
    carets[n] = 0;
    selected = 0;
    editing = 1;
    enter_pressed = 0;
}

void EditFieldSet::clear_current_text_field() {
    clear_text_field(current_field);
    editing = 1;
    enter_pressed = 0;
}

void EditFieldSet::clear_text_field(int32_t n) {
    if (!valid(n)) return;
    std::memset(texts[n], 0, TEXT_FIELD_BYTES);
    lengths[n] = 0;
    carets[n] = 0;
    // The selection belongs to the current field alone, so clearing another field leaves it.
    if (n == current_field) selected = 0;
}

const char* EditFieldSet::current_text_field_text() const {
    // Gives nullptr when nothing is being edited, where text_field_text gives an empty string for
    // a bad number.
    return editing && valid(current_field) ? texts[current_field] : nullptr;
}

const char* EditFieldSet::text_field_text(int32_t n) const { return valid(n) ? texts[n] : ""; }

void EditFieldSet::set_current_text_field(const char* text) {
    clear_text_field(current_field);
    set_text_field(current_field, text);
    editing = 1;
    enter_pressed = 0;
}

void EditFieldSet::set_text_field(int32_t n, const char* text) {
    if (!valid(n)) return;
    std::memset(texts[n], 0, TEXT_FIELD_BYTES);
    // A null text empties the field. A longer one is cut to the slot's size, not to the field's
    // own max_length.
    const size_t length = text ? strnlen(text, TEXT_FIELD_MAX_CHARS) : 0;
    if (length > 0) std::memcpy(texts[n], text, length);
    lengths[n] = static_cast<int32_t>(length);
    carets[n] = lengths[n];
    if (n == current_field) selected = 0;
}

int32_t EditFieldSet::current_text_field_font() const { return valid(current_field) ? fonts[current_field] : 0; }

int32_t EditFieldSet::text_field_caret_x() const {
    if (!valid(current_field)) return 0;
    const int32_t n = current_field;
    return g_text_system.text_width_n(texts[n], carets[n], fonts[n]);
}

bool EditFieldSet::field_full(int32_t n) const {
    if (!valid(n)) return true;
    // The width is tested before the new character is added, so a text 1 pixel short still takes
    // one more. Field 8 has width 0 and is full even when empty.
    return g_text_system.text_width(texts[n], fonts[n]) >= pixel_widths[n] || carets[n] >= max_lengths[n];
}

void EditFieldSet::text_field_type_char(int32_t c) {
    if (!editing || !valid(current_field)) return;
    const int32_t n = current_field;
    bool allowed;
    if (n == 2 || n == 3) allowed = file_name_char_allowed(c);
    else if (n == 5) allowed = in(c, '0', '9') || c == '.';
    else if (n == 6 || n == 7) allowed = in(c, '0', '9');
    else allowed = default_char_allowed(c);
    // Leaving before the selection is cleared means that a refused character does not wipe the
    // selected text.
    if (!allowed) return;
    // A selected text gives way to what is typed.
    if (selected) clear_text_field(n);
    // Asked after the clearing, so a full field can be typed over when its text is selected.
    if (field_full(n)) return;
    const int32_t max = limit(n);
    char* text = texts[n];
    int32_t& caret = carets[n];
    const int32_t length = static_cast<int32_t>(strnlen(text, TEXT_FIELD_MAX_CHARS));
    // A caret past the text would leave a gap of NULs inside it.
    caret = std::clamp(caret, 0, std::min(max, length));
    // "abd" with the caret at 2 and 'c' typed: the 'd' moves to place 3, the NUL goes to place 4,
    // and the 'c' lands at 2. As length is below max, that NUL still fits in the slot.
    if (text_insert_mode && length < max) {
        // The text from the caret on moves one place right; a NUL stays after it.
        std::memmove(text + caret + 1, text + caret, static_cast<size_t>(length - caret));
        text[length + 1] = '\0';
    }
    if (length >= max) return;
    text[caret] = static_cast<char>(c);
    caret = std::clamp(caret + 1, 0, max);
    // Counted anew because overwriting inside the text keeps the length, while writing at its end
    // adds 1.
    lengths[n] = static_cast<int32_t>(strnlen(text, TEXT_FIELD_MAX_CHARS));
}

void EditFieldSet::text_field_backspace() {
    if (!valid(current_field)) return;
    const int32_t n = current_field;
    if (selected) {
        clear_text_field(n);
        return;
    }
    if (carets[n] <= 0) return;
    --carets[n];
    char* text = texts[n];
    const int32_t length = static_cast<int32_t>(strnlen(text, TEXT_FIELD_MAX_CHARS));
    // A caret that lay past the text is only brought back to its end; no character goes.
    if (carets[n] >= length) {
        carets[n] = length;
        return;
    }
    // The caret has already stepped back, and the count includes the NUL: "abc" with the caret at
    // 2 moves two bytes to place 1 and becomes "ac".
    std::memmove(text + carets[n], text + carets[n] + 1, static_cast<size_t>(length - carets[n]));
    lengths[n] = static_cast<int32_t>(strnlen(text, TEXT_FIELD_MAX_CHARS));
}

void EditFieldSet::text_field_delete() {
    if (!valid(current_field)) return;
    const int32_t n = current_field;
    if (selected) {
        clear_text_field(n);
        return;
    }
    if (field_full(n)) return;
    char* text = texts[n];
    const int32_t length = static_cast<int32_t>(strnlen(text, TEXT_FIELD_MAX_CHARS));
    if (carets[n] < 0 || carets[n] >= length) return;
    // The same move as in Backspace, but the caret stays, so the character after it goes.
    std::memmove(text + carets[n], text + carets[n] + 1, static_cast<size_t>(length - carets[n]));
    lengths[n] = static_cast<int32_t>(strnlen(text, TEXT_FIELD_MAX_CHARS));
}

// The flag stays up until an edit begins or the current field is set or cleared.
void EditFieldSet::text_field_enter() { enter_pressed = 1; }

void EditFieldSet::text_field_caret_left() {
    // Moving the caret drops the selection and keeps the text, even if the caret cannot move.
    selected = 0;
    if (valid(current_field) && carets[current_field] > 0) --carets[current_field];
}

void EditFieldSet::text_field_caret_right() {
    selected = 0;
    if (valid(current_field) && carets[current_field] < lengths[current_field]) ++carets[current_field];
}

void EditFieldSet::text_field_caret_home() {
    selected = 0;
    if (valid(current_field)) carets[current_field] = 0;
}

void EditFieldSet::text_field_caret_to_end() {
    selected = 0;
    if (valid(current_field)) carets[current_field] = lengths[current_field];
}

void EditFieldSet::select_current_text_field() {
    if (!editing || !valid(current_field)) return;
    carets[current_field] = lengths[current_field];
    // An empty field is never marked as selected.
    selected = lengths[current_field] > 0 ? 1 : 0;
}

void EditFieldSet::push_key(int32_t code) {
    if (code < 0 || code > 255) return;
    // Codes from 240 to 255 pass without the character test; below that, a code has to be an
    // allowed character. So 0x5B is dropped and 240 is queued.
    if (!default_char_allowed(code) && code <= 239) return;
    if (key_count >= KEY_QUEUE_SIZE) {
        // A full queue loses its oldest code to make room for the newest.
        std::memmove(key_queue, key_queue + 1, KEY_QUEUE_SIZE - 1);
        key_count = KEY_QUEUE_SIZE - 1;
    }
    key_queue[key_count++] = static_cast<uint8_t>(code);
}

int32_t EditFieldSet::pop_key() {
    // Queued codes are 0 to 255, so -1 cannot be mistaken for one.
    if (key_count <= 0) return -1;
    const int32_t code = key_queue[0];
    std::memmove(key_queue, key_queue + 1, static_cast<size_t>(KEY_QUEUE_SIZE - 1));
    --key_count;
    return code;
}

}  // namespace vk
