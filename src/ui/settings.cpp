/*
 * Moves the player's settings between three forms: the fixed 451-byte file record, a
 * SettingsValues copy, and the globals that own each value while the program runs. Loading gathers
 * the owners' present values, lays the valid file fields over them and applies the result; saving
 * gathers again and turns the copy into bytes. The INT_FIELDS table drives both reading and
 * writing of the single integers, while texts, levels and address history have their own code.
 * Ranges and characters are checked only on reading, in read_settings_bytes; gathering, writing
 * and applying pass values through as they stand.
 */
#include "ui/settings.h"

#include "platform/display/display.h"
#include "platform/files/data_paths.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/sound/sound_system.h"
#include "net/net_session.h"
#include "world/world_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vk {

namespace {

constexpr int32_t FIELD_ADDRESS = 5, FIELD_PORT = 6, FIELD_PHONE = 7;

bool in(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Builds the number byte by byte, so the result is little-endian on any host and needs no
// alignment (game_speed sits at offset 291). The bytes 28 00 00 00 in hex give 40. The caller must
// have checked that four bytes are there.
int32_t read_i32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

// The counterpart of read_i32. Shifting the unsigned copy keeps negative values well defined: -1
// becomes four bytes of FF.
void write_i32(uint8_t* p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int32_t i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

// A text is acceptable when every character up to its end is printable
// (no control characters) and, for the network fields, of the field's kind.
enum class TextKind { Name, Address, Digits, Phone };

// Checks characters, not meaning: an empty text passes for every kind, and an address such as
// "1..2" passes too. The text must be terminated.
bool text_acceptable(const char* text, TextKind kind) {
    for (const char* p = text; *p; ++p) {
        // Without the unsigned type, a byte from 0x80 up could compare as negative, fall below
        // 0x20 and get accented names refused.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F) return false;
        switch (kind) {
            case TextKind::Address:
                if (!((c >= '0' && c <= '9') || c == '.')) return false;
                break;
            case TextKind::Digits:
                if (!(c >= '0' && c <= '9')) return false;
                break;
            case TextKind::Phone:
                if (!((c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '+' || c == '(' || c == ')')) return false;
                break;
            case TextKind::Name: break;
        }
    }
    return true;
}

// Reads a text field of `width` bytes at `offset` into `out` (width + 1
// bytes). Past the end of a short file the text is empty; a refused text
// is empty too. Returns 1 when refused.
int32_t read_text(const uint8_t* bytes, size_t size, size_t offset, size_t width, char* out, TextKind kind) {
    // Clearing the whole buffer first terminates a text that is shorter than its field.
    std::memset(out, 0, width + 1);
    if (offset >= size) return 0;
    // A text cut by the end of the file keeps the part that is there: with 40 bytes in the file,
    // the player name at offset 35 is read as at most 5 characters.
    const size_t n = std::min(width, size - offset);
    std::memcpy(out, bytes + offset, n);
    out[width] = '\0';
    if (text_acceptable(out, kind)) return 0;
    // A refused text loses its former value, unlike a refused integer, which leaves the value in
    // place.
    std::memset(out, 0, width + 1);
    return 1;
}

// Ties a place in the file to a member of SettingsValues, with the lowest and highest value
// accepted on reading, both included.
struct IntField {
    size_t offset;
    int32_t SettingsValues::*field;
    int32_t lo, hi;
};

// One row serves both directions, so an integer added here is read, checked and written without
// further code. The levels are not listed because they are an array.
constexpr IntField INT_FIELDS[] = {
    {offsetof(SettingsRecord, game_speed), &SettingsValues::game_speed, 10, 90},
    {offsetof(SettingsRecord, show_tooltips), &SettingsValues::show_tooltips, 0, 1},
    {offsetof(SettingsRecord, screen_mode), &SettingsValues::screen_mode, 1, 4},
    {offsetof(SettingsRecord, zoom), &SettingsValues::zoom, 0, 1},
    {offsetof(SettingsRecord, key_scroll_speed), &SettingsValues::key_scroll_speed, 0, 2},
    {offsetof(SettingsRecord, sound_enabled), &SettingsValues::sound_enabled, 0, 1},
    {offsetof(SettingsRecord, music_volume), &SettingsValues::music_volume, 0, 100},
    {offsetof(SettingsRecord, effects_volume), &SettingsValues::effects_volume, 0, 100},
    {offsetof(SettingsRecord, speech_volume), &SettingsValues::speech_volume, 0, 100},
    {offsetof(SettingsRecord, highest_military_mission), &SettingsValues::highest_military_mission,
     MILITARY_MISSION_FIRST, MILITARY_MISSION_LAST},
    {offsetof(SettingsRecord, highest_economic_mission), &SettingsValues::highest_economic_mission,
     ECONOMIC_MISSION_FIRST, ECONOMIC_MISSION_LAST},
    {offsetof(SettingsRecord, best_score), &SettingsValues::best_score, 0, INT32_MAX},
    {offsetof(SettingsRecord, autosave_minutes), &SettingsValues::autosave_minutes, 0, 20},
    {offsetof(SettingsRecord, cursor_group), &SettingsValues::cursor_group, 0, 2},
};

}  // namespace

// The integers in v must hold usable values on entry, since a missing or refused one is left
// alone. Null bytes count as an empty file: the texts become empty, the integers stay and the
// result is 0.
int32_t read_settings_bytes(const uint8_t* bytes, size_t size, SettingsValues& v) {
    if (!bytes) size = 0;
    int32_t refused = 0;
    refused += read_text(bytes, size, offsetof(SettingsRecord, address), 15, v.address, TextKind::Address);
    refused += read_text(bytes, size, offsetof(SettingsRecord, port), 5, v.port, TextKind::Digits);
    refused += read_text(bytes, size, offsetof(SettingsRecord, phone), 15, v.phone, TextKind::Phone);
    // The field has 256 bytes but only 255 are read, leaving room for the terminator in
    // v.player_name.
    refused += read_text(bytes, size, offsetof(SettingsRecord, player_name), 255, v.player_name, TextKind::Name);
    for (const IntField& f : INT_FIELDS) {
        // An integer that is only partly present counts as missing, not refused: a file of 293
        // bytes ends inside game_speed (291 to 294), so the old speed stays.
        if (f.offset + 4 > size) continue;
        const int32_t value = read_i32(bytes + f.offset);
        bool ok = in(value, f.lo, f.hi);
        // Replaces the range result, because only four intervals are valid: 7 lies within 0 to 20
        // but is refused.
        if (f.field == &SettingsValues::autosave_minutes) ok = value == 0 || value == 5 || value == 10 || value == 20;
        if (ok) v.*f.field = value;
        else ++refused;
    }
    for (int32_t i = 0; i < 6; ++i) {
        const size_t offset = offsetof(SettingsRecord, levels) + 4 * static_cast<size_t>(i);
        if (offset + 4 > size) continue;
        const int32_t value = read_i32(bytes + offset);
        // Each level is judged alone, so one bad level does not discard the others.
        if (in(value, 0, 3)) v.levels[i] = value;
        else ++refused;
    }
    for (int32_t i = 0; i < SETTINGS_HISTORY_ENTRIES; ++i) {
        const size_t offset =
            offsetof(SettingsRecord, address_history) + SETTINGS_HISTORY_CHARS * static_cast<size_t>(i);
        // An entry keeps all 20 characters: it needs no terminator in the file.
        refused += read_text(bytes, size, offset, SETTINGS_HISTORY_CHARS, v.address_history[i], TextKind::Address);
    }
    return refused;
}

// The result has the full file size whatever the values are. Numbers are written unchecked.
std::vector<uint8_t> settings_to_bytes(const SettingsValues& v) {
    // The zero fill pads short texts and so ends them for the next read; a text that uses its full
    // width has no terminator in the file.
    std::vector<uint8_t> out(SETTINGS_FILE_BYTES, 0);
    auto put_text = [&](size_t offset, size_t width, const char* text) {
        const size_t n = std::min(width, std::strlen(text));
        std::memcpy(out.data() + offset, text, n);
    };
    put_text(offsetof(SettingsRecord, address), 15, v.address);
    put_text(offsetof(SettingsRecord, port), 5, v.port);
    put_text(offsetof(SettingsRecord, phone), 15, v.phone);
    put_text(offsetof(SettingsRecord, player_name), 255, v.player_name);
    for (const IntField& f : INT_FIELDS) write_i32(out.data() + f.offset, v.*f.field);
    for (int32_t i = 0; i < 6; ++i)
        write_i32(out.data() + offsetof(SettingsRecord, levels) + 4 * static_cast<size_t>(i), v.levels[i]);
    for (int32_t i = 0; i < SETTINGS_HISTORY_ENTRIES; ++i)
        put_text(offsetof(SettingsRecord, address_history) + SETTINGS_HISTORY_CHARS * static_cast<size_t>(i),
                 SETTINGS_HISTORY_CHARS, v.address_history[i]);
    return out;
}

// Takes a snapshot of the owners without changing them. It serves as the source for a save and as
// the start-up values for a load.
SettingsValues gather_settings() {
    SettingsValues v;
    const EditFieldSet& f = g_edit_fields;
    std::snprintf(v.address, sizeof v.address, "%s", f.text_field_text(FIELD_ADDRESS));
    std::snprintf(v.port, sizeof v.port, "%s", f.text_field_text(FIELD_PORT));
    std::snprintf(v.phone, sizeof v.phone, "%s", f.text_field_text(FIELD_PHONE));
    std::snprintf(v.player_name, sizeof v.player_name, "%s", f.text_field_text(FIELD_PLAYER_NAME));
    const ScreenState& s = g_screen_state;
    v.game_speed = g_game_facts.game_speed;
    v.show_tooltips = s.show_tooltips;
    v.screen_mode = g_display.screen_mode;
    v.zoom = g_world_view.zoom;
    v.key_scroll_speed = g_key_scroll.speed;
    const SoundSystem& snd = g_sound_system;
    v.sound_enabled = snd.enabled;
    // Effects are taken from stream 1 and speech from stream 3 alone; apply_settings gives streams
    // 2 and 4 the same values as these.
    v.music_volume = snd.stream_percent[0];
    v.effects_volume = snd.stream_percent[1];
    v.speech_volume = snd.stream_percent[3];
    v.highest_military_mission = s.highest_military_mission;
    v.highest_economic_mission = s.highest_economic_mission;
    v.best_score = s.best_score;
    v.autosave_minutes = g_net_session.autosave_minutes;
    for (int32_t i = 0; i < 6; ++i) v.levels[i] = s.levels[i];
    v.cursor_group = g_cursor_set.cursor_group;
    // The memcpy below copies the history as one block, which needs both arrays to have the same
    // size.
    static_assert(sizeof v.address_history == sizeof g_net_session.address_history);
    std::memcpy(v.address_history, g_net_session.address_history, sizeof v.address_history);
    return v;
}

// The reverse of gather_settings. It stores what it is given, so values from a file must have
// passed through read_settings_bytes first.
void apply_settings(const SettingsValues& v) {
    EditFieldSet& f = g_edit_fields;
    f.set_text_field(FIELD_ADDRESS, v.address);
    f.set_text_field(FIELD_PORT, v.port);
    f.set_text_field(FIELD_PHONE, v.phone);
    f.set_text_field(FIELD_PLAYER_NAME, v.player_name);
    ScreenState& s = g_screen_state;
    g_game_facts.game_speed = v.game_speed;
    s.show_tooltips = v.show_tooltips;
    g_display.screen_mode = v.screen_mode;
    g_world_view.zoom = v.zoom;
    g_key_scroll.speed = v.key_scroll_speed;
    SoundSystem& snd = g_sound_system;
    snd.enabled = v.sound_enabled;
    snd.stream_percent[0] = v.music_volume;
    snd.stream_percent[1] = snd.stream_percent[2] = v.effects_volume;
    snd.stream_percent[3] = snd.stream_percent[4] = v.speech_volume;
    // The effect voices follow the effects volume, as the sound panel sets them.
    snd.effects_volume = v.effects_volume;
    s.highest_military_mission = v.highest_military_mission;
    s.highest_economic_mission = v.highest_economic_mission;
    s.best_score = v.best_score;
    g_net_session.autosave_minutes = v.autosave_minutes;
    for (int32_t i = 0; i < 6; ++i) s.levels[i] = v.levels[i];
    g_cursor_set.cursor_group = v.cursor_group;
    std::memcpy(g_net_session.address_history, v.address_history, sizeof v.address_history);
}

void load_settings() {
    // The start-up values of every owner; the address history is cleared and
    // the levels set to 1 whatever the file holds.
    SettingsValues v = gather_settings();
    for (int32_t& l : v.levels) l = 1;
    std::memset(v.address_history, 0, sizeof v.address_history);
    if (std::FILE* file = std::fopen(SETTINGS_FILE_NAME, "rb")) {
        // A short file keeps the start-up value of every field past its end
        // (its texts there are empty).
        std::vector<uint8_t> bytes(SETTINGS_FILE_BYTES + 1);
        // The buffer is one byte larger than a correct file so that an overlong one shows: it
        // reads as 452 bytes and triggers the message below, yet only the first 451 are parsed.
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
        const int32_t refused = read_settings_bytes(bytes.data(), std::min(bytes.size(), SETTINGS_FILE_BYTES), v);
        // A wrong length or a refused field is only reported; the fields that were accepted still
        // take effect.
        if (refused > 0 || bytes.size() != SETTINGS_FILE_BYTES)
            std::fprintf(stderr, "%s: %d fields out of range, %zu of %zu bytes; start-up values kept for those\n",
                         SETTINGS_FILE_NAME, refused, bytes.size(), SETTINGS_FILE_BYTES);
    } else {
        // No file: the defaults of a first run.
        v.address[0] = v.port[0] = v.phone[0] = v.player_name[0] = '\0';
        // These replace the gathered values; settings not named here, such as game speed and zoom,
        // keep what their owners held.
        v.autosave_minutes = 10;
        v.music_volume = v.effects_volume = 80;
        v.speech_volume = 85;
        v.cursor_group = 0;
    }
    // Runs with or without a file, so the cleared history and the reset levels reach their owners
    // in both cases.
    apply_settings(v);
    EditFieldSet& f = g_edit_fields;
    f.field_locked = 0;
    f.begin_text_field_edit(FIELD_IDLE);
}

// Saves what the owners hold at this moment. A value outside its accepted range, such as an
// autosave interval of 15, is written as it is and refused by the next load.
void save_settings() {
    const std::vector<uint8_t> bytes = settings_to_bytes(gather_settings());
    write_file_atomic(SETTINGS_FILE_NAME, bytes.data(), bytes.size());
}

}  // namespace vk
