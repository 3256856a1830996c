// The sixteen single-line text fields of the program (player name, save
// names, network address and port, chat line, editor texts and numbers), of
// which one at a time is edited, and the queue of the last 30 key codes.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t TEXT_FIELD_COUNT = 16;
constexpr int32_t TEXT_FIELD_BYTES = 250;
// No field holds more than this many characters, whatever its maximum.
constexpr int32_t TEXT_FIELD_MAX_CHARS = TEXT_FIELD_BYTES - 1;
constexpr int32_t KEY_QUEUE_SIZE = 30;

// The editing keys as key codes (key queue and window procedure).
constexpr int32_t KEY_CODE_ENTER = 241;
constexpr int32_t KEY_CODE_LEFT = 242;
constexpr int32_t KEY_CODE_RIGHT = 243;
constexpr int32_t KEY_CODE_UP = 244;
constexpr int32_t KEY_CODE_DOWN = 245;
constexpr int32_t KEY_CODE_HOME = 246;
constexpr int32_t KEY_CODE_END = 247;
constexpr int32_t KEY_CODE_BACKSPACE = 248;
constexpr int32_t KEY_CODE_DELETE = 249;
constexpr int32_t KEY_CODE_PAGE_UP = 250;
constexpr int32_t KEY_CODE_PAGE_DOWN = 251;

// Fields with a use of their own.
constexpr int32_t FIELD_PLAYER_NAME = 0;
constexpr int32_t FIELD_SAVE_NAME = 2;  // the save list's name
constexpr int32_t FIELD_CHAT = 4;
constexpr int32_t FIELD_IDLE = 9;  // edited while no field is in use

class EditFieldSet {
public:
    int32_t current_field = 9;
    int32_t editing = 0;
    int32_t enter_pressed = 0;
    int32_t field_locked = 0;
    int32_t fonts[TEXT_FIELD_COUNT] = {};
    int32_t max_lengths[TEXT_FIELD_COUNT] = {};
    int32_t lengths[TEXT_FIELD_COUNT] = {};
    int32_t carets[TEXT_FIELD_COUNT] = {};
    int32_t pixel_widths[TEXT_FIELD_COUNT] = {};
    char texts[TEXT_FIELD_COUNT][TEXT_FIELD_BYTES] = {};
    uint8_t key_queue[KEY_QUEUE_SIZE] = {};
    int32_t key_count = 0;
    // The edited field's whole text is selected (a suggested text): the next
    // character typed replaces it, Backspace or Delete empties the field, a
    // caret key or any new text drops the selection and keeps the text.
    int32_t selected = 0;

    // The fields with their fonts, limits, widths and starting texts.
    EditFieldSet();

    void begin_text_field_edit(int32_t n);
    void clear_current_text_field();
    void clear_text_field(int32_t n);
    // The current field's text while editing, else nullptr.
    const char* current_text_field_text() const;
    // Field n's text ("" for n outside 0..15).
    const char* text_field_text(int32_t n) const;
    void set_current_text_field(const char* text);
    void set_text_field(int32_t n, const char* text);
    int32_t current_text_field_font() const;
    // Pixel width of the current text up to the caret, in the field's font.
    int32_t text_field_caret_x() const;

    void text_field_type_char(int32_t c);
    void text_field_backspace();
    void text_field_delete();
    void text_field_enter();
    void text_field_caret_left();
    void text_field_caret_right();
    void text_field_caret_home();
    void text_field_caret_to_end();
    // Selects the edited field's whole text (nothing when it is empty), the
    // caret at its end.
    void select_current_text_field();

    // Queues a key code (the oldest is dropped when 30 are queued); codes
    // outside the default character set and below 240 are refused.
    void push_key(int32_t code);
    // The oldest queued code, or -1 when none.
    int32_t pop_key();

    // The field counts as full: its text is as wide as the field, or its
    // caret stands at its maximum length.
    bool field_full(int32_t n) const;

private:
    int32_t limit(int32_t n) const;
    bool valid(int32_t n) const { return n >= 0 && n < TEXT_FIELD_COUNT; }
};

extern EditFieldSet g_edit_fields;

// 1 typing inserts, 0 typing overwrites; toggled by the Insert key.
extern int32_t text_insert_mode;

// The character sets of the fields.
bool default_char_allowed(int32_t c);
bool file_name_char_allowed(int32_t c);

}  // namespace vk
