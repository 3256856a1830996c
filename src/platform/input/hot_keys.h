// The hot keys: the tables of key actions the game registers (one for plain
// keys, one for keys pressed with Alt), looked up by the window procedure,
// and the editing keys of the text fields, which act before the game's
// action of the same key.
#pragma once

#include <cstdint>

namespace vk {

// Virtual key codes the tables hold: 0 to 255.
constexpr int32_t HOT_KEY_CODES = 256;

// The game's action for a key: the key pressed, and false when the press is
// an auto-repeat of a held key.
using HotKeyAction = void (*)(int32_t key, bool fresh);

struct HotKeyBinding {
    int32_t key;
    HotKeyAction action;
};

class HotKeyTables {
public:
    HotKeyAction plain[HOT_KEY_CODES] = {};
    HotKeyAction alt[HOT_KEY_CODES] = {};

    // Both tables anew from the bindings; a later binding of a key replaces
    // an earlier one, and keys outside 0..255 are left out.
    void register_tables(const HotKeyBinding* plain_bindings, int32_t plain_count, const HotKeyBinding* alt_bindings,
                         int32_t alt_count);
    // The action of a key, nullptr for none.
    HotKeyAction plain_action(int32_t key) const;
    HotKeyAction alt_action(int32_t key) const;
};

extern HotKeyTables g_hot_keys;

// The window procedure's key presses. A plain key first does its editing of
// the text field (the caret, Enter, Backspace, Delete, Insert) and queues
// its key code, then runs the game's action; the arrows queue their codes
// after the action. A key with Alt runs only the game's action, also on
// auto-repeats if the action does not look at `fresh`.
void hot_key_down(int32_t key, bool fresh);
void alt_key_down(int32_t key, bool fresh);

}  // namespace vk
