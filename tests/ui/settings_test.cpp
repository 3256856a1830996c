#include "ui/settings.h"

#include "net/net_session.h"
#include "platform/files/scratch_folder.h"
#include "platform/input/mouse.h"
#include "platform/sound/sound_system.h"
#include "support/front_end_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace vk {
namespace {

class SettingsTest : public test::ScratchFolder {
protected:
    void TearDown() override {
        test::reset_front_end_state();
        test::ScratchFolder::TearDown();
    }

    static void write_bytes(const std::vector<uint8_t>& bytes) {
        std::FILE* f = std::fopen(SETTINGS_FILE_NAME, "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    static std::vector<uint8_t> read_bytes() {
        std::ifstream in(SETTINGS_FILE_NAME, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void put_i32(std::vector<uint8_t>& b, size_t offset, int32_t v) {
        for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    }
};

// A value of every field different from its default.
SettingsValues sample() {
    SettingsValues v;
    std::strcpy(v.address, "192.168.100.200");  // all 15 bytes: not terminated in the file
    std::strcpy(v.port, "2300");
    std::strcpy(v.phone, "0123 456-789");
    std::strcpy(v.player_name, "Edmund 2");
    v.game_speed = 65;
    v.show_tooltips = 0;
    v.screen_mode = 2;
    v.zoom = 1;
    v.key_scroll_speed = 2;
    v.sound_enabled = 0;
    v.music_volume = 11;
    v.effects_volume = 22;
    v.speech_volume = 33;
    v.highest_military_mission = 14;
    v.highest_economic_mission = 37;
    v.best_score = 123456;
    v.autosave_minutes = 20;
    for (int i = 0; i < 6; ++i) v.levels[i] = i % 4;
    v.cursor_group = 2;
    std::strcpy(v.address_history[0], "10.0.0.1");
    std::strcpy(v.address_history[3], "172.16.254.1");
    return v;
}

void expect_same(const SettingsValues& a, const SettingsValues& b) {
    EXPECT_STREQ(a.address, b.address);
    EXPECT_STREQ(a.port, b.port);
    EXPECT_STREQ(a.phone, b.phone);
    EXPECT_STREQ(a.player_name, b.player_name);
    EXPECT_EQ(a.game_speed, b.game_speed);
    EXPECT_EQ(a.show_tooltips, b.show_tooltips);
    EXPECT_EQ(a.screen_mode, b.screen_mode);
    EXPECT_EQ(a.zoom, b.zoom);
    EXPECT_EQ(a.key_scroll_speed, b.key_scroll_speed);
    EXPECT_EQ(a.sound_enabled, b.sound_enabled);
    EXPECT_EQ(a.music_volume, b.music_volume);
    EXPECT_EQ(a.effects_volume, b.effects_volume);
    EXPECT_EQ(a.speech_volume, b.speech_volume);
    EXPECT_EQ(a.highest_military_mission, b.highest_military_mission);
    EXPECT_EQ(a.highest_economic_mission, b.highest_economic_mission);
    EXPECT_EQ(a.best_score, b.best_score);
    EXPECT_EQ(a.autosave_minutes, b.autosave_minutes);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.levels[i], b.levels[i]) << i;
    EXPECT_EQ(a.cursor_group, b.cursor_group);
    for (int i = 0; i < SETTINGS_HISTORY_ENTRIES; ++i) EXPECT_STREQ(a.address_history[i], b.address_history[i]) << i;
}

TEST_F(SettingsTest, SavedFileReadsBackEveryFieldThroughTheirOwners) {
    const SettingsValues v = sample();
    apply_settings(v);
    save_settings();
    const std::vector<uint8_t> bytes = read_bytes();
    ASSERT_EQ(bytes.size(), SETTINGS_FILE_BYTES);
    // The address fills its 15 bytes; the port follows at once.
    EXPECT_EQ(std::memcmp(bytes.data(), "192.168.100.2002300", 19), 0);
    EXPECT_EQ(bytes[299], 2);  // the display mode at its offset

    test::reset_front_end_state();
    load_settings();
    expect_same(gather_settings(), v);
    // Streams 2 and 4 take the volumes of streams 1 and 3.
    EXPECT_EQ(g_sound_system.stream_percent[2], 22);
    EXPECT_EQ(g_sound_system.stream_percent[4], 33);
}

// The autosave interval and the addresses joined are the session's own:
// the file keeps what the session holds and a start gives both back.
TEST_F(SettingsTest, TheSessionsAutosaveAndAddressesAreWhatTheFileKeeps) {
    test::reset_front_end_state();
    NetSession& s = g_net_session;
    s.autosave_minutes = 20;
    std::memset(s.address_history, 0, sizeof s.address_history);
    s.remember_address("10.0.0.7");
    save_settings();
    const std::vector<uint8_t> bytes = read_bytes();
    ASSERT_EQ(bytes.size(), SETTINGS_FILE_BYTES);
    EXPECT_EQ(bytes[339], 20);
    EXPECT_EQ(std::memcmp(bytes.data() + 371, "10.0.0.7", 9), 0);
    s.autosave_minutes = 10;
    std::memset(s.address_history, 0, sizeof s.address_history);
    load_settings();
    EXPECT_EQ(s.autosave_minutes, 20);
    EXPECT_STREQ(s.address_history[0], "10.0.0.7");
    EXPECT_EQ(s.address_history[1][0], 0);
    std::memset(s.address_history, 0, sizeof s.address_history);
    s.autosave_minutes = 10;
}

// An address-history entry has 20 bytes in the file with no room for a
// terminator: one that fills them is read back whole, reaches the session
// whole and is written back whole; its neighbour starts right after it.
TEST_F(SettingsTest, AnAddressHistoryEntryOfTwentyCharactersIsKeptWhole) {
    const char* full = "123.123.123.123.1234";  // 20 characters
    ASSERT_EQ(std::strlen(full), 20u);
    std::vector<uint8_t> bytes = settings_to_bytes(SettingsValues{});
    std::memcpy(bytes.data() + 371, full, 20);
    std::memcpy(bytes.data() + 391, "10.0.0.9", 8);
    SettingsValues v;
    EXPECT_EQ(read_settings_bytes(bytes.data(), bytes.size(), v), 0);
    EXPECT_STREQ(v.address_history[0], full);
    EXPECT_STREQ(v.address_history[1], "10.0.0.9");

    test::reset_front_end_state();
    apply_settings(v);
    EXPECT_STREQ(g_net_session.address_history[0], full);
    const std::vector<uint8_t> again = settings_to_bytes(gather_settings());
    ASSERT_EQ(again.size(), SETTINGS_FILE_BYTES);
    EXPECT_EQ(std::memcmp(again.data() + 371, full, 20), 0);
    EXPECT_EQ(std::memcmp(again.data() + 391, "10.0.0.9", 9), 0);
    std::memset(g_net_session.address_history, 0, sizeof g_net_session.address_history);
}

TEST_F(SettingsTest, MissingFileGivesTheDefaults) {
    g_edit_fields.set_text_field(FIELD_PLAYER_NAME, "left over");
    load_settings();
    const SettingsValues v = gather_settings();
    EXPECT_STREQ(v.player_name, "");
    EXPECT_STREQ(v.address, "");
    EXPECT_EQ(v.music_volume, 80);
    EXPECT_EQ(v.effects_volume, 80);
    EXPECT_EQ(v.speech_volume, 85);
    EXPECT_EQ(g_sound_system.stream_percent[4], 85);
    EXPECT_EQ(v.autosave_minutes, 10);
    EXPECT_EQ(v.cursor_group, 0);
    EXPECT_EQ(v.game_speed, 40);
    EXPECT_EQ(v.highest_military_mission, 1);
    EXPECT_EQ(v.highest_economic_mission, 33);
    for (int l : v.levels) EXPECT_EQ(l, 1);
    EXPECT_EQ(g_edit_fields.current_field, FIELD_IDLE);
}

TEST_F(SettingsTest, HostileFieldsFallBackOneByOne) {
    std::vector<uint8_t> bytes = settings_to_bytes(sample());
    // Out of range or of the wrong kind: each of these keeps its default.
    put_i32(bytes, offsetof(SettingsRecord, screen_mode), 7);
    put_i32(bytes, offsetof(SettingsRecord, music_volume), -5);
    put_i32(bytes, offsetof(SettingsRecord, speech_volume), 1000);
    put_i32(bytes, offsetof(SettingsRecord, game_speed), INT32_MIN);
    put_i32(bytes, offsetof(SettingsRecord, highest_military_mission), 99);
    put_i32(bytes, offsetof(SettingsRecord, highest_economic_mission), 5);
    put_i32(bytes, offsetof(SettingsRecord, autosave_minutes), 7);
    put_i32(bytes, offsetof(SettingsRecord, levels) + 8, 4);
    put_i32(bytes, offsetof(SettingsRecord, cursor_group), 3);
    bytes[offsetof(SettingsRecord, player_name) + 2] = 0x07;  // a control character
    bytes[offsetof(SettingsRecord, port) + 1] = 'x';
    // A name without its terminator reads as 255 characters, never more.
    SettingsValues v;
    EXPECT_EQ(read_settings_bytes(bytes.data(), bytes.size(), v), 11);
    EXPECT_EQ(v.screen_mode, 1);
    EXPECT_EQ(v.music_volume, 80);
    EXPECT_EQ(v.speech_volume, 85);
    EXPECT_EQ(v.game_speed, 40);
    EXPECT_EQ(v.highest_military_mission, 1);
    EXPECT_EQ(v.highest_economic_mission, 33);
    EXPECT_EQ(v.autosave_minutes, 10);
    EXPECT_EQ(v.levels[2], 1);
    EXPECT_EQ(v.cursor_group, 0);
    EXPECT_STREQ(v.player_name, "");
    EXPECT_STREQ(v.port, "");
    // The sound fields around them are kept.
    EXPECT_EQ(v.effects_volume, 22);
    EXPECT_EQ(v.zoom, 1);
    EXPECT_EQ(v.levels[3], 3);
    EXPECT_STREQ(v.address, "192.168.100.200");

    std::vector<uint8_t> long_name = settings_to_bytes(sample());
    std::memset(long_name.data() + offsetof(SettingsRecord, player_name), 'A', 256);
    SettingsValues w;
    read_settings_bytes(long_name.data(), long_name.size(), w);
    EXPECT_EQ(std::strlen(w.player_name), 255u);
}

// A short file leaves every number past its end at the value it had before
// the file was read (its owner's start-up value), not at the defaults of a
// missing file, and its texts past the end empty.
TEST_F(SettingsTest, ShortAndEmptyFilesKeepTheValuesPastTheirEnd) {
    const std::vector<uint8_t> whole = settings_to_bytes(sample());
    // Start-up values unlike both the sample's and a missing file's defaults.
    auto start_up = [] {
        test::reset_front_end_state();
        SoundSystem& snd = g_sound_system;
        snd.stream_percent[0] = 55;
        snd.stream_percent[1] = snd.stream_percent[2] = 56;
        snd.stream_percent[3] = snd.stream_percent[4] = 57;
        g_net_session.autosave_minutes = 5;
        g_cursor_set.cursor_group = 1;
        g_game_facts.game_speed = 47;
    };
    // Cut inside the player's name: the name is what was read, every number
    // keeps its start-up value.
    start_up();
    write_bytes(std::vector<uint8_t>(whole.begin(), whole.begin() + 40));
    load_settings();
    SettingsValues v = gather_settings();
    EXPECT_STREQ(v.player_name, "Edmun");
    EXPECT_STREQ(v.address, "192.168.100.200");
    EXPECT_STREQ(v.phone, "0123 456-789");
    EXPECT_EQ(v.game_speed, 47);
    EXPECT_EQ(v.music_volume, 55);
    EXPECT_EQ(v.effects_volume, 56);
    EXPECT_EQ(v.speech_volume, 57);
    EXPECT_EQ(v.autosave_minutes, 5);
    EXPECT_EQ(v.cursor_group, 1);
    // The levels are 1 and the address history empty whatever the file holds.
    for (int l : v.levels) EXPECT_EQ(l, 1);
    EXPECT_STREQ(v.address_history[0], "");
    // Cut inside the speed's four bytes: the speed keeps its value; the
    // tooltips after it too.
    start_up();
    g_screen_state.show_tooltips = 1;
    write_bytes(std::vector<uint8_t>(whole.begin(), whole.begin() + 293));
    load_settings();
    EXPECT_EQ(gather_settings().game_speed, 47);
    EXPECT_EQ(gather_settings().show_tooltips, 1);
    EXPECT_STREQ(gather_settings().player_name, "Edmund 2");
    // Cut after the speech volume: the volumes are the file's, the campaign
    // progress and the rest keep theirs.
    start_up();
    write_bytes(
        std::vector<uint8_t>(whole.begin(), whole.begin() + offsetof(SettingsRecord, highest_military_mission)));
    load_settings();
    v = gather_settings();
    EXPECT_EQ(v.speech_volume, 33);
    EXPECT_EQ(v.highest_military_mission, 1);
    EXPECT_EQ(v.autosave_minutes, 5);
    EXPECT_EQ(v.cursor_group, 1);
    // An empty file: every text empty, every number as it was.
    start_up();
    g_edit_fields.set_text_field(FIELD_PLAYER_NAME, "left over");
    write_bytes({});
    load_settings();
    EXPECT_EQ(gather_settings().speech_volume, 57);
    EXPECT_EQ(gather_settings().music_volume, 55);
    EXPECT_STREQ(gather_settings().player_name, "");
    // A file with trailing bytes reads as the whole one.
    std::vector<uint8_t> longer = whole;
    longer.resize(2000, 0xFF);
    write_bytes(longer);
    load_settings();
    expect_same(gather_settings(), sample());
}

}  // namespace
}  // namespace vk
