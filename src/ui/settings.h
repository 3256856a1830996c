// The settings file "valdremark.cfg" in the working folder: the player's
// name, the network address, port and phone number, the game speed,
// tooltips, display mode, zoom, scroll speed, sound switch and volumes,
// the campaign progress, the levels, the cursor group and the address
// history. Read once before the display opens, written at exit and when a
// campaign mission is completed.
//
// The file comes from outside the program: every field is checked, and a
// field that is out of range, or missing from a short file, keeps the value
// it had before the file was read (its owner's start-up value; a text past
// the end is empty); a bad file never stops the program. Without the file the
// defaults of a first run apply.
#pragma once

#include "ui/screens.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk {

constexpr const char* SETTINGS_FILE_NAME = "valdremark.cfg";
constexpr size_t SETTINGS_FILE_BYTES = 451;
constexpr int32_t SETTINGS_HISTORY_ENTRIES = 4;
constexpr int32_t SETTINGS_HISTORY_CHARS = 20;

// The file's layout (little-endian, no padding).
#pragma pack(push, 1)
struct SettingsRecord {
    char address[15];       // text field 5; not terminated when all 15 are used
    char port[5];           // text field 6
    char phone[15];         // text field 7
    char player_name[256];  // text field 0, terminated
    int32_t game_speed;
    int32_t show_tooltips;
    int32_t screen_mode;
    int32_t zoom;
    int32_t key_scroll_speed;
    int32_t sound_enabled;
    int32_t music_volume;    // stream 0, percent
    int32_t effects_volume;  // streams 1 and 2
    int32_t speech_volume;   // streams 3 and 4
    int32_t highest_military_mission;
    int32_t highest_economic_mission;
    int32_t best_score;
    int32_t autosave_minutes;
    int32_t levels[6];
    int32_t cursor_group;
    char address_history[SETTINGS_HISTORY_ENTRIES][SETTINGS_HISTORY_CHARS];
};
#pragma pack(pop)
static_assert(offsetof(SettingsRecord, port) == 15);
static_assert(offsetof(SettingsRecord, phone) == 20);
static_assert(offsetof(SettingsRecord, player_name) == 35);
static_assert(offsetof(SettingsRecord, game_speed) == 291);
static_assert(offsetof(SettingsRecord, show_tooltips) == 295);
static_assert(offsetof(SettingsRecord, screen_mode) == 299);
static_assert(offsetof(SettingsRecord, zoom) == 303);
static_assert(offsetof(SettingsRecord, key_scroll_speed) == 307);
static_assert(offsetof(SettingsRecord, sound_enabled) == 311);
static_assert(offsetof(SettingsRecord, music_volume) == 315);
static_assert(offsetof(SettingsRecord, effects_volume) == 319);
static_assert(offsetof(SettingsRecord, speech_volume) == 323);
static_assert(offsetof(SettingsRecord, highest_military_mission) == 327);
static_assert(offsetof(SettingsRecord, highest_economic_mission) == 331);
static_assert(offsetof(SettingsRecord, best_score) == 335);
static_assert(offsetof(SettingsRecord, autosave_minutes) == 339);
static_assert(offsetof(SettingsRecord, levels) == 343);
static_assert(offsetof(SettingsRecord, cursor_group) == 367);
static_assert(offsetof(SettingsRecord, address_history) == 371);
static_assert(sizeof(SettingsRecord) == SETTINGS_FILE_BYTES);

// The session's values the file keeps (the autosave interval of networked
// games and the last addresses joined) are the session's own
// (`NetSession.autosave_minutes`, `NetSession.address_history`).

// The values as the program holds them, gathered from and applied to their
// owners.
struct SettingsValues {
    char address[16] = {};
    char port[6] = {};
    char phone[16] = {};
    char player_name[256] = {};
    int32_t game_speed = 40;
    int32_t show_tooltips = 1;
    int32_t screen_mode = 1;
    int32_t zoom = 0;
    int32_t key_scroll_speed = 0;
    int32_t sound_enabled = 1;
    int32_t music_volume = 80;
    int32_t effects_volume = 80;
    int32_t speech_volume = 85;
    int32_t highest_military_mission = 1;
    int32_t highest_economic_mission = 33;
    int32_t best_score = 0;
    int32_t autosave_minutes = 10;
    int32_t levels[6] = {1, 1, 1, 1, 1, 1};
    int32_t cursor_group = 0;
    // Each entry's 20 characters and a terminator.
    char address_history[SETTINGS_HISTORY_ENTRIES][SETTINGS_HISTORY_CHARS + 1] = {};
};

// The highest mission numbers the campaigns can reach (the military
// campaign's 22 stands for its closing story).
constexpr int32_t MILITARY_MISSION_FIRST = 1, MILITARY_MISSION_LAST = 22;
constexpr int32_t ECONOMIC_MISSION_FIRST = 33, ECONOMIC_MISSION_LAST = 40;

// Reads the file's bytes over `values`: each field present and valid
// replaces the value, a field that is out of range or past the end keeps
// it. Returns the number of fields refused (0 for a whole, sound file).
int32_t read_settings_bytes(const uint8_t* bytes, size_t size, SettingsValues& values);
std::vector<uint8_t> settings_to_bytes(const SettingsValues& values);
SettingsValues gather_settings();
void apply_settings(const SettingsValues& values);

}  // namespace vk
