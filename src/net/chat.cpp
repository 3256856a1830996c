/*
 * Carries a typed line or a numbered taunt to the chosen players and keeps what was posted in a
 * ring. queue_chat leaves the taunt number in g_chat and queues CHORE_CHAT; chore_chat gathers the
 * fields in pack mode, and in execute mode reads them back, cleans the text and posts it.
 * g_chat.message_text is the hand-over buffer, so it must be filled before post_message runs.
 */
#include "net/chat.h"

#include "net/chore_types.h"
#include "net/net_session.h"
#include "platform/input/text_fields.h"
#include "platform/sound/sound_director.h"
#include "platform/text/fonts.h"

#include <cstdio>
#include <cstring>

namespace vk {

ChatState g_chat;
uint32_t (*g_message_clock)() = net_clock_ms;

namespace {

constexpr int32_t TAUNT_TEXTS = 93;

// Entry n speaks "insult<n>.wav", except the eleventh, which speaks
// "insult21.wav".
constexpr const char* TAUNT_SOUNDS[TAUNT_COUNT] = {
    "insult1.wav",  "insult2.wav",  "insult3.wav",  "insult4.wav",  "insult5.wav",  "insult6.wav",  "insult7.wav",
    "insult8.wav",  "insult9.wav",  "insult10.wav", "insult21.wav", "insult12.wav", "insult13.wav", "insult14.wav",
    "insult15.wav", "insult16.wav", "insult17.wav", "insult18.wav", "insult19.wav", "insult20.wav",
};

// A slot outside 1..8 gives an empty name.
void copy_name(char* to, int32_t slot) {
    const NetSession& s = g_net_session;
    const char* name = slot >= 1 && slot <= MAX_PLAYER_SLOTS ? s.display_name[slot] : "";
    std::snprintf(to, MESSAGE_TEXT_BYTES, "%.*s", MESSAGE_TEXT_BYTES - 1, name);
}

}  // namespace

const char* taunt_sound_name(int32_t n) { return n >= 1 && n <= TAUNT_COUNT ? TAUNT_SOUNDS[n - 1] : nullptr; }

void post_message(int32_t slot, int32_t second_slot) {
    ChatState& c = g_chat;
    // The index moves before the write, so it stays on the newest entry: after 19 comes 0, and the
    // first message after clear_messages lands in entry 1.
    c.message_index = (c.message_index + 1) % MESSAGE_RING_SIZE;
    MessageEntry& e = c.entries[c.message_index];
    e.sender_slot = slot;
    e.time_posted = g_message_clock();
    e.active = 1;
    e.second_slot = second_slot;
    // The copy below takes all 250 bytes as they are, so the end of the string is forced here.
    c.message_text[MESSAGE_TEXT_BYTES - 1] = 0;
    std::memcpy(e.text, c.message_text, sizeof e.text);
    copy_name(e.sender_name, slot);
    if (second_slot != 0) copy_name(e.second_name, second_slot);
    else e.second_name[0] = 0;
    c.message_refresh = 0;
}

void clear_messages() {
    ChatState& c = g_chat;
    std::memset(c.message_text, 0, sizeof c.message_text);
    for (MessageEntry& e : c.entries) e = MessageEntry{};
    c.message_index = 0;
}

void rename_in_messages(int32_t slot) {
    // Slot 0 must stay out: unused entries and those without a second player hold 0 and would
    // match.
    if (slot < 1 || slot > MAX_PLAYER_SLOTS) return;
    for (MessageEntry& e : g_chat.entries) {
        if (e.sender_slot == slot) copy_name(e.sender_name, slot);
        if (e.second_slot == slot) copy_name(e.second_name, slot);
    }
}

const MessageEntry& message_entry_back(int32_t back) {
    const ChatState& c = g_chat;
    // Brings any `back`, negative too, into 0..19: -1 becomes 19. With the newest at 1, going back
    // 3 reads entry 18.
    const int32_t b = ((back % MESSAGE_RING_SIZE) + MESSAGE_RING_SIZE) % MESSAGE_RING_SIZE;
    return c.entries[(c.message_index - b + MESSAGE_RING_SIZE) % MESSAGE_RING_SIZE];
}

void clean_chat_text(char* text, int32_t size) {
    if (text == nullptr || size <= 0) return;
    text[size - 1] = 0;
    int32_t out = 0;
    for (int32_t i = 0; i < size && text[i] != 0; ++i) {
        // Unsigned, so that bytes from 128 up are kept instead of counting as below 32.
        const uint8_t ch = static_cast<uint8_t>(text[i]);
        if (ch < 32 || ch == 127) continue;
        // `out` never passes `i`, so the text can be packed down in place.
        text[out++] = static_cast<char>(ch);
    }
    std::memset(text + out, 0, static_cast<size_t>(size - out));
}

int32_t queue_chat(NetSession& s, int32_t taunt) {
    ChatState& c = g_chat;
    if (s.local_slot >= 1 && s.local_slot <= MAX_PLAYER_SLOTS) c.chat_recipients[s.local_slot] = 1;
    c.chat_taunt = taunt;
    const int32_t sent = s.queue_chore(CHORE_CHAT);
    // The taunt holds for one command; left set, it would ride along with the next chat command.
    c.chat_taunt = 0;
    return sent;
}

void chore_chat(NetSession& s) {
    ChatState& c = g_chat;
    const bool pack = s.ring.chore_mode == CHORE_PACK;
    int32_t taunt = c.chat_taunt;
    char text[MESSAGE_TEXT_BYTES] = {};
    int32_t recipients[MAX_PLAYER_SLOTS + 1] = {};
    if (pack) {
        std::snprintf(text, sizeof text, "%s", g_edit_fields.text_field_text(FIELD_CHAT));
        // The recipients as chosen: the message window keeps the sender
        // among them (queue_chat); the version warning goes to the older
        // machines alone.
        for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) recipients[k] = c.chat_recipients[k] != 0;
    }
    s.chore_field(taunt, 4, true, 0);
    s.chore_io(text, MESSAGE_TEXT_BYTES, 0, pack ? 0 : 1);
    // Entry 0 travels too, packed as 0, so nine values follow the text.
    for (int32_t& r : recipients) s.chore_field(r, 4, true, 0);
    if (s.ring.chore_mode != CHORE_EXECUTE) return;
    const int32_t sender = s.sender_slot;
    if (sender < 1 || sender > MAX_PLAYER_SLOTS) return s.reject_chore();
    const int32_t local = s.local_slot;
    // Not being a recipient is no fault, so nothing is rejected.
    if (local < 1 || local > MAX_PLAYER_SLOTS || recipients[local] == 0) return;
    clean_chat_text(text, MESSAGE_TEXT_BYTES);
    std::memcpy(c.message_text, text, sizeof c.message_text);
    // A valid taunt replaces the text sent with it; any other number is handled as plain text.
    if (taunt >= 1 && taunt <= TAUNT_COUNT) {
        const char* line = get_text(TAUNT_TEXTS, taunt);
        std::snprintf(c.message_text, sizeof c.message_text, "%s", line ? line : "");
        clean_chat_text(c.message_text, MESSAGE_TEXT_BYTES);
        g_sound_director.play_speech(TAUNT_SOUNDS[taunt - 1]);
    } else if (c.message_text[0] == 0) {
        return;  // nothing left to show
    }
    post_message(sender, 0);
}

}  // namespace vk
