// The hot keys: the game's key tables and the text fields' editing keys.
#include "platform/input/hot_keys.h"

#include "platform/host_interface.h"
#include "platform/input/text_fields.h"

namespace vk {

HotKeyTables g_hot_keys;

namespace {

// All slots are cleared before the bindings are read, so a null list or a count of 0 leaves a
// table without actions, and nothing survives from an earlier registration.
void bind(HotKeyAction (&table)[HOT_KEY_CODES], const HotKeyBinding* bindings, int32_t count) {
    for (HotKeyAction& a : table) a = nullptr;
    for (int32_t i = 0; bindings != nullptr && i < count; ++i) {
        const HotKeyBinding& b = bindings[i];
        if (b.key >= 0 && b.key < HOT_KEY_CODES) table[b.key] = b.action;
    }
}

}  // namespace

void HotKeyTables::register_tables(const HotKeyBinding* plain_bindings, int32_t plain_count,
                                   const HotKeyBinding* alt_bindings, int32_t alt_count) {
    bind(plain, plain_bindings, plain_count);
    bind(alt, alt_bindings, alt_count);
}

HotKeyAction HotKeyTables::plain_action(int32_t key) const {
    return key >= 0 && key < HOT_KEY_CODES ? plain[key] : nullptr;
}

HotKeyAction HotKeyTables::alt_action(int32_t key) const {
    return key >= 0 && key < HOT_KEY_CODES ? alt[key] : nullptr;
}

void hot_key_down(int32_t key, bool fresh) {
    EditFieldSet& f = g_edit_fields;
    switch (key) {
        case vkey::BACK:
            // The edit and the queued code do not depend on each other: with no valid current
            // field the edit returns at once, but the code still goes to push_key.
            f.text_field_backspace();
            f.push_key(KEY_CODE_BACKSPACE);
            break;
        case vkey::RETURN:
            f.text_field_enter();
            f.push_key(KEY_CODE_ENTER);
            break;
        case vkey::PRIOR: f.push_key(KEY_CODE_PAGE_UP); break;
        case vkey::NEXT: f.push_key(KEY_CODE_PAGE_DOWN); break;
        case vkey::END:
            f.text_field_caret_to_end();
            f.push_key(KEY_CODE_END);
            break;
        case vkey::HOME:
            f.text_field_caret_home();
            f.push_key(KEY_CODE_HOME);
            break;
        // Only the caret moves here. The arrow's code waits for the second switch, so an action
        // that empties the key queue does not take the code of its own press.
        case vkey::LEFT: f.text_field_caret_left(); break;
        case vkey::RIGHT: f.text_field_caret_right(); break;
        // One mode serves all fields, and Insert hands no code to the queue.
        case vkey::INSERT: text_insert_mode = text_insert_mode ? 0 : 1; break;
        case vkey::DELETE_:
            f.text_field_delete();
            f.push_key(KEY_CODE_DELETE);
            break;
        default: break;
    }
    // The lookup checks the range itself, so a key outside 0..255 gives nullptr and nothing runs.
    if (HotKeyAction action = g_hot_keys.plain_action(key)) action(key, fresh);
    switch (key) {
        case vkey::LEFT: f.push_key(KEY_CODE_LEFT); break;
        case vkey::RIGHT: f.push_key(KEY_CODE_RIGHT); break;
        case vkey::UP: f.push_key(KEY_CODE_UP); break;
        case vkey::DOWN: f.push_key(KEY_CODE_DOWN); break;
        default: break;
    }
}

void alt_key_down(int32_t key, bool fresh) {
    if (HotKeyAction action = g_hot_keys.alt_action(key)) action(key, fresh);
}

}  // namespace vk
