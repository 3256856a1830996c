// The players' messages: the ring of the last 20 messages and session
// events shown on the message line, the recipients and taunt of the next
// message, and the chat command that carries it.
#pragma once

#include <cstdint>

namespace vk {

struct NetSession;

constexpr int32_t MESSAGE_RING_SIZE = 20;
constexpr int32_t MESSAGE_TEXT_BYTES = 250;
constexpr int32_t TAUNT_COUNT = 20;
// A message stays on the message line this long after it was posted.
constexpr uint32_t MESSAGE_SHOWN_MS = 10000;

struct MessageEntry {
    int32_t sender_slot = 0;
    uint32_t time_posted = 0;  // ms of this machine's clock
    int32_t active = 0;        // 1 while shown
    int32_t second_slot = 0;   // 0 none
    char text[MESSAGE_TEXT_BYTES] = {};
    char sender_name[MESSAGE_TEXT_BYTES] = {};
    char second_name[MESSAGE_TEXT_BYTES] = {};
};

// Local to this machine: no part of it is synchronised state.
struct ChatState {
    int32_t chat_taunt = 0;           // taunt 1..20 of the next message, 0 for text
    int32_t chat_recipients[9] = {};  // slots 1..8 that receive it
    int32_t hovered_taunt = 0;        // the taunt button under the pointer
    int32_t message_refresh = 0;      // cleared when a message is posted
    // The text of the message being posted or just received: every poster
    // writes it here before `post_message`.
    char message_text[MESSAGE_TEXT_BYTES] = {};
    MessageEntry entries[MESSAGE_RING_SIZE];
    int32_t message_index = 0;       // the newest entry
    int32_t message_draw_index = 0;  // the entry being drawn
};

extern ChatState g_chat;
// The message line's millisecond clock (the network's; tests set their own).
extern uint32_t (*g_message_clock)();

// The speech file of taunt n (1..20), nullptr outside.
const char* taunt_sound_name(int32_t n);

// Posts `g_chat.message_text` on the message line from the slot (with a
// second player's name when the second slot is not 0): the next entry of
// the ring, overwriting the oldest.
void post_message(int32_t slot, int32_t second_slot);
// Empties the message text and every entry.
void clear_messages();
// A player's new name: the entries already posted show it.
void rename_in_messages(int32_t slot);
// The entry `back` places before the newest (0 the newest).
const MessageEntry& message_entry_back(int32_t back);

// A chat text from the wire made safe to keep and draw: ends at its first
// zero within `size` (the last byte forced to zero), control characters
// (below 32 and 127) are taken out, and the rest is zero.
void clean_chat_text(char* text, int32_t size);

// The player's message: the chat field's text (taunt 0) or taunt 1..20 to
// the chosen recipients, the local player always one of them. Returns what
// queue_chore returns.
int32_t queue_chat(NetSession& s, int32_t taunt);

// The handler of CHORE_CHAT: sends the text being edited (or taunt
// `g_chat.chat_taunt`) to the recipients of `g_chat.chat_recipients` as
// they stand; on a recipient's machine the message is posted under the
// sender's name (the sender comes from the connection) and a taunt is
// spoken. A machine that is not among them (the sender too) shows nothing.
void chore_chat(NetSession& s);

}  // namespace vk
