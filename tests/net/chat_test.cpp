// The message line's ring and the chat command: the 21st message takes the
// oldest entry's place, a peer's text is cleaned before it is kept, taunts
// are heard only by their recipients, a new name shows on the line, and the
// game setup's version warning reaches the older machines alone.
#include "net/chat.h"
#include "net/alliances.h"
#include "net/chore_types.h"
#include "net/net_session.h"
#include "platform/input/text_fields.h"
#include "platform/text/fonts.h"

#include "../../tools/datakit/text_table_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

struct Chat : ::testing::Test {
    std::unique_ptr<NetSession> s = std::make_unique<NetSession>();
    char saved_names[MAX_PLAYER_SLOTS + 1][NET_NAME_BYTES] = {};
    char saved_shown[MAX_PLAYER_SLOTS + 1][NET_NAME_BYTES] = {};
    void SetUp() override {
        std::memcpy(saved_names, g_net_session.player_name, sizeof saved_names);
        std::memcpy(saved_shown, g_net_session.display_name, sizeof saved_shown);
        clear_messages();
        s->networked = 1;
        s->local_slot = 1;
        s->local_dpid = 11;
        s->host_dpid = 11;
        s->is_host = 1;
        s->slot_dpid[1] = 11;
        s->slot_dpid[2] = 12;
        s->slot_dpid[3] = 13;
        std::snprintf(g_net_session.player_name[1], NET_NAME_BYTES, "Osric");
        std::snprintf(g_net_session.player_name[2], NET_NAME_BYTES, "Aldith");
        std::snprintf(g_net_session.player_name[3], NET_NAME_BYTES, "Wulfric");
        g_net_session.refresh_display_names();
    }
    void TearDown() override {
        std::memcpy(g_net_session.player_name, saved_names, sizeof saved_names);
        std::memcpy(g_net_session.display_name, saved_shown, sizeof saved_shown);
        clear_messages();
    }
    // A chat command as it comes from the player of the id.
    void receive(int32_t from, int32_t taunt, const std::vector<uint8_t>& text, std::vector<int32_t> to) {
        std::vector<uint8_t> p(290, 0);
        std::memcpy(p.data(), &taunt, 4);
        std::memcpy(p.data() + 4, text.data(), std::min<size_t>(text.size(), 250));
        for (int32_t k : to) p[254 + 4 * static_cast<size_t>(k)] = 1;
        s->receive_chore(CHORE_CHAT, from, 0, p.data(), static_cast<int32_t>(p.size()));
    }
    static std::vector<uint8_t> bytes(const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); }
};

TEST_F(Chat, TheTwentyFirstMessageOverwritesTheOldest) {
    for (int32_t n = 1; n <= 21; ++n) {
        std::snprintf(g_chat.message_text, sizeof g_chat.message_text, "message %d", n);
        post_message(2, 0);
    }
    // Twenty entries hold messages 2..21, the newest first.
    for (int32_t back = 0; back < 20; ++back)
        EXPECT_EQ(std::string(message_entry_back(back).text), "message " + std::to_string(21 - back)) << back;
    int32_t first = 0;
    for (const MessageEntry& e : g_chat.entries)
        if (std::strcmp(e.text, "message 1") == 0) ++first;
    EXPECT_EQ(first, 0);
    EXPECT_STREQ(message_entry_back(0).sender_name, "Aldith");
    EXPECT_EQ(message_entry_back(0).active, 1);
}

TEST_F(Chat, APeersTextIsCleanedAndTheSenderComesFromTheConnection) {
    // Control characters, a full field with no terminator.
    std::vector<uint8_t> text(250, 'a');
    text[0] = 'H';
    text[1] = '\x1b';
    text[2] = '[';
    text[3] = '\n';
    text[4] = '\r';
    text[5] = 7;
    text[6] = 127;
    receive(12, 0, text, {1, 2});
    const MessageEntry& e = message_entry_back(0);
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(e.sender_slot, 2);  // the player of id 12, whatever the text says
    EXPECT_STREQ(e.sender_name, "Aldith");
    // 'H', '[' and the a's after the six dropped bytes, within 249 characters.
    const std::string kept = e.text;
    EXPECT_EQ(kept.size(), 249u - 5u);
    EXPECT_EQ(kept.substr(0, 3), "H[a");
    for (char c : kept) EXPECT_GE(static_cast<unsigned char>(c), 32u);
    EXPECT_EQ(s->protocol_faults, 0);
}

TEST_F(Chat, OnlyRecipientsAndTheSenderSeeAMessage) {
    // Player 2 to player 3: this machine (slot 1) shows nothing.
    receive(12, 0, bytes("for you only"), {2, 3});
    EXPECT_EQ(message_entry_back(0).active, 0);
    // To slot 1: shown.
    receive(13, 0, bytes("hello"), {1, 3});
    EXPECT_STREQ(message_entry_back(0).text, "hello");
    EXPECT_EQ(message_entry_back(0).sender_slot, 3);
    // A text of nothing but control characters leaves no empty entry.
    const int32_t before = g_chat.message_index;
    receive(13, 0, bytes("\x01\x02"), {1});
    EXPECT_EQ(g_chat.message_index, before);
}

TEST_F(Chat, TauntsSpeakTheirFilesWithTheEleventhOnTwentyOne) {
    const struct {
        int32_t n;
        const char* file;
    } cases[] = {
        {1, "insult1.wav"}, {10, "insult10.wav"}, {11, "insult21.wav"}, {12, "insult12.wav"}, {20, "insult20.wav"}};
    for (const auto& c : cases) EXPECT_STREQ(taunt_sound_name(c.n), c.file) << c.n;
    EXPECT_EQ(taunt_sound_name(0), nullptr);
    EXPECT_EQ(taunt_sound_name(21), nullptr);
    // A taunt number outside 1..20 is a text message.
    receive(12, 99, bytes("plain"), {1});
    EXPECT_STREQ(message_entry_back(0).text, "plain");
}

TEST_F(Chat, ARenamedPlayersMessagesShowTheNewName) {
    std::snprintf(g_chat.message_text, sizeof g_chat.message_text, "first");
    post_message(2, 3);
    std::snprintf(g_net_session.player_name[2], NET_NAME_BYTES, "Edith");
    std::snprintf(g_net_session.player_name[3], NET_NAME_BYTES, "Godwin");
    g_net_session.refresh_display_names();
    EXPECT_STREQ(message_entry_back(0).sender_name, "Edith");
    EXPECT_STREQ(message_entry_back(0).second_name, "Godwin");
}

TEST_F(Chat, ClearingEmptiesEveryEntry) {
    std::snprintf(g_chat.message_text, sizeof g_chat.message_text, "x");
    post_message(1, 0);
    clear_messages();
    EXPECT_EQ(g_chat.message_index, 0);
    for (const MessageEntry& e : g_chat.entries) {
        EXPECT_EQ(e.active, 0);
        EXPECT_STREQ(e.text, "");
    }
}

// The player's own message (the Enter key, the window's Send and taunts)
// keeps him among its recipients whatever was chosen: it shows on his own
// line and carries his slot on the wire.
TEST_F(Chat, APlayersOwnMessageAlwaysReachesHimself) {
    NetSession& g = g_net_session;
    const auto held = std::make_unique<NetSession>(g);
    g = NetSession{};
    g.networked = 1;
    g.local_slot = 2;
    g.local_dpid = 12;
    g.host_dpid = 11;
    for (int32_t k = 1; k <= 3; ++k) g.slot_dpid[k] = 10 + k;
    std::snprintf(g.player_name[2], NET_NAME_BYTES, "Aldith");
    g.refresh_display_names();
    static std::vector<std::vector<uint8_t>> chats;
    chats.clear();
    g.packet_sink = [](void*, int32_t type, int32_t, const uint8_t* payload, int32_t length, int32_t) {
        if (type == CHORE_CHAT) chats.emplace_back(payload, payload + length);
    };
    const EditFieldSet held_fields = g_edit_fields;
    g_edit_fields.set_text_field(FIELD_CHAT, "to the walls");
    int32_t held_recipients[9];
    std::memcpy(held_recipients, g_chat.chat_recipients, sizeof held_recipients);
    for (int32_t& r : g_chat.chat_recipients) r = 0;
    g_chat.chat_recipients[3] = 1;
    EXPECT_EQ(queue_chat(g, 0), 1);
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_STREQ(message_entry_back(0).text, "to the walls");
    EXPECT_EQ(message_entry_back(0).sender_slot, 2);
    for (int32_t k = 0; k <= 8; ++k) {
        int32_t r = 0;
        std::memcpy(&r, chats[0].data() + 254 + 4 * k, 4);
        EXPECT_EQ(r, k == 2 || k == 3 ? 1 : 0) << "slot " << k;
    }
    std::memcpy(g_chat.chat_recipients, held_recipients, sizeof held_recipients);
    g_edit_fields = held_fields;
    g = *held;
}

// A newer machine on the game setup posts its own notice and warns the
// older machines with a chat message to them alone: the warning does not
// show on the sender's line, nor on a machine of the same version; it shows
// on the older one's under the sender's name.
TEST_F(Chat, TheVersionWarningGoesToTheOlderMachinesAlone) {
    NetSession& g = g_net_session;
    const auto held = std::make_unique<NetSession>(g);
    const auto held_texts = std::make_unique<TextSystem>(g_text_system);
    const TeamPlay held_team = g_team_play;
    const std::vector<uint8_t> table = datakit::make_text_table();
    ASSERT_EQ(g_text_system.load_text_table_bytes(table.data(), table.size()), 1);
    const char* words = get_text(229, 1);
    ASSERT_TRUE(words != nullptr && words[0] != 0) << "the kit's warning";
    g = NetSession{};
    g.networked = 1;
    g.is_host = 1;
    g.local_slot = 1;
    g.local_dpid = 11;
    g.host_dpid = 11;
    for (int32_t k = 1; k <= 3; ++k) {
        g.slot_dpid[k] = 10 + k;
        g.name_received[k] = 1;
        g.player_version[k] = k == 3 ? GAME_VERSION - 1 : GAME_VERSION;
    }
    std::snprintf(g.player_name[1], NET_NAME_BYTES, "Osric");
    g.refresh_display_names();
    static std::vector<std::vector<uint8_t>> chats;
    chats.clear();
    g.packet_sink = [](void*, int32_t type, int32_t, const uint8_t* payload, int32_t length, int32_t) {
        if (type == CHORE_CHAT) chats.emplace_back(payload, payload + length);
    };
    g_team_play.versions_agree = 1;
    const int32_t before = g_chat.message_index;
    lobby_consensus_tick();
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(g_chat.message_index, (before + 1) % MESSAGE_RING_SIZE) << "the sender's own notice only";
    // The recipients on the wire: player 3 alone.
    for (int32_t k = 0; k <= 8; ++k) {
        int32_t r = 0;
        std::memcpy(&r, chats[0].data() + 254 + 4 * k, 4);
        EXPECT_EQ(r, k == 3 ? 1 : 0) << "slot " << k;
    }
    const std::vector<uint8_t> warning = chats[0];
    g_team_play = held_team;
    g = *held;
    // On player 2's machine (the same version) nothing; on player 3's the
    // warning from Osric's slot.
    for (int32_t local : {2, 3}) {
        SCOPED_TRACE(local);
        clear_messages();
        s->local_slot = local;
        s->local_dpid = 10 + local;
        s->is_host = 0;
        s->receive_chore(CHORE_CHAT, 11, 0, warning.data(), static_cast<int32_t>(warning.size()));
        EXPECT_EQ(message_entry_back(0).active, local == 3 ? 1 : 0);
        if (local == 3) {
            EXPECT_EQ(message_entry_back(0).sender_slot, 1);
            EXPECT_STREQ(message_entry_back(0).text, words);
        }
    }
    g_text_system = *held_texts;
}

}  // namespace
}  // namespace vk
