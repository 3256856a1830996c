/*
 * Parses the message library into one text pool and parallel per-message arrays, then answers
 * lookups by message number. load reads the data file whole and hands the bytes to load_from,
 * which checks the entries in a first pass and copies them in a second, so a fault found halfway
 * leaves nothing half-loaded. The lookups give an empty text or 0 for a number outside the slots,
 * and the speech name and speaker class are built on them. Texts are handed out as pointers into
 * the pool, which a later load or clear invalidates.
 */
#include "missions/message_library.h"

#include "platform/files/file_paths.h"
#include "net/game_facts.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace vk {

const char* const SPEAKER_NAME_TABLE[SPEAKER_KINDS] = {
    "",         "tutor",    "titles",   "briefing", "adviser",  "rt_taunt", "rt_anger", "rt_plead", "rt_vict",
    "sn_taunt", "sn_anger", "sn_plead", "sn_vict",  "pg_taunt", "pg_anger", "pg_plead", "pg_vict",  "wf_taunt",
    "wf_anger", "wf_plead", "wf_vict",  "ap_event", "ap_civil", "ap_milit", "ap_narra",
};

MessageLibrary g_message_library;

namespace {

// Larger files are refused unread: 1,000 entries of a few pages each.
constexpr int32_t MESSAGE_LIBRARY_MAX_BYTES = 8 << 20;
constexpr char16_t EMPTY_TEXT[1] = {0};

// Copies the bytes because entries need not be aligned: a text of 4 characters takes 10 bytes with
// its terminator and leaves the next entry off a 4-byte boundary.
int32_t i32_at(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

MessageLibrary::MessageLibrary() { clear(); }

void MessageLibrary::clear() {
    pool_.clear();
    for (int32_t i = 0; i < MESSAGE_SLOTS; ++i) {
        // -1 marks no text, since 0 is the real offset of the first text in the pool.
        text_offset_[i] = -1;
        speaker_kind_[i] = speech_number_[i] = video_number_[i] = 0;
    }
    entries_ = 0;
}

bool MessageLibrary::load() {
    clear();
    FilePaths& files = g_file_paths;
    if (!files.make_data_path(0, MESSAGE_LIBRARY_FILE) || !files.file_exists()) return false;
    const int32_t size = files.file_size();
    if (size <= 0 || size > MESSAGE_LIBRARY_MAX_BYTES) {
        std::fprintf(stderr, "%s: refused (file size %d)\n", MESSAGE_LIBRARY_FILE, size);
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A short read is refused too, or the unfilled rest of the buffer would be parsed as entries.
    if (!files.read_file(bytes.data(), size) || files.bytes_read != size) {
        std::fprintf(stderr, "%s: refused (unreadable)\n", MESSAGE_LIBRARY_FILE);
        return false;
    }
    return load_from(bytes.data(), bytes.size(), MESSAGE_LIBRARY_FILE);
}

bool MessageLibrary::load_from(const uint8_t* data, size_t size, const char* name) {
    clear();
    auto refuse = [&](const char* reason, int64_t entry) {
        if (entry >= 0)
            std::fprintf(stderr, "%s: refused (%s at entry %lld)\n", name, reason, static_cast<long long>(entry));
        else std::fprintf(stderr, "%s: refused (%s)\n", name, reason);
        clear();
        return false;
    };
    if (data == nullptr || size < 4) return refuse("no entry count", -1);
    const int32_t count = i32_at(data);
    if (count < 0 || count > MESSAGE_SLOTS) return refuse("entry count outside 0..1000", -1);

    // First pass: every header and length checked against the bytes left,
    // and the pool's size summed.
    size_t pos = 4;
    size_t total_chars = 0;
    for (int32_t i = 0; i < count; ++i) {
        // pos never passes size, so this unsigned subtraction cannot wrap.
        if (size - pos < 4) return refuse("truncated", i);
        const int32_t kind = i32_at(data + pos);
        pos += 4;
        if (kind == 0) continue;
        if (kind < 0 || kind >= SPEAKER_KINDS) return refuse("speaker kind outside 0..24", i);
        if (size - pos < 12) return refuse("truncated", i);
        const int32_t length = i32_at(data + pos + 8);
        pos += 12;
        if (length < 0) return refuse("negative text length", i);
        // The stored length leaves out the terminator: 5 characters need 12 bytes here and 6
        // places in the pool.
        const size_t bytes = 2 * (static_cast<size_t>(length) + 1);
        if (size - pos < bytes) return refuse("text longer than the file", i);
        pos += bytes;
        total_chars += static_cast<size_t>(length) + 1;
    }

    // Second pass: the texts into one pool, each ended by its terminator
    // whatever the file held there.
    pool_.assign(total_chars, 0);
    pos = 4;
    size_t at = 0;
    for (int32_t i = 0; i < count; ++i) {
        // No bounds tests are needed here, as the first pass walked the same bytes by the same
        // steps; a change to the layout must be made in both passes.
        const int32_t kind = i32_at(data + pos);
        pos += 4;
        if (kind == 0) continue;
        speaker_kind_[i] = kind;
        speech_number_[i] = i32_at(data + pos);
        video_number_[i] = i32_at(data + pos + 4);
        const size_t length = static_cast<size_t>(i32_at(data + pos + 8));
        pos += 12;
        text_offset_[i] = static_cast<int32_t>(at);
        for (size_t k = 0; k < length; ++k) {
            uint16_t c;
            std::memcpy(&c, data + pos + 2 * k, 2);
            pool_[at + k] = static_cast<char16_t>(c);
        }
        pool_[at + length] = 0;
        at += length + 1;
        pos += 2 * (length + 1);
    }
    // Empty entries count too, so this is the number of slots the file covered, not of messages
    // with text.
    entries_ = count;
    return true;
}

const char16_t* MessageLibrary::message_text(int32_t n) const {
    if (n < 0 || n >= MESSAGE_SLOTS || text_offset_[n] < 0) return EMPTY_TEXT;
    return pool_.data() + text_offset_[n];
}

int32_t MessageLibrary::speaker_kind(int32_t n) const { return n >= 0 && n < MESSAGE_SLOTS ? speaker_kind_[n] : 0; }
int32_t MessageLibrary::speech_number(int32_t n) const { return n >= 0 && n < MESSAGE_SLOTS ? speech_number_[n] : 0; }
int32_t MessageLibrary::video_number(int32_t n) const { return n >= 0 && n < MESSAGE_SLOTS ? video_number_[n] : 0; }

const char* MessageLibrary::message_speech_name(int32_t n) {
    const int32_t kind = speaker_kind(n);
    // The number is padded to two digits: tutor speech 7 gives "tutor_07".
    std::snprintf(speech_name_, sizeof speech_name_, "%s_%02d", SPEAKER_NAME_TABLE[kind], speech_number(n));
    return speech_name_;
}

int32_t MessageLibrary::speaker_class(int32_t n) const {
    const int32_t kind = speaker_kind(n);
    // Four kinds in a row belong to one lord: kind 13 gives (13 - 5) / 4 = 2.
    if (kind >= SPEAKER_ENEMY_FIRST && kind <= SPEAKER_ENEMY_LAST) return (kind - SPEAKER_ENEMY_FIRST) / 4;
    if (kind != SPEAKER_CIVIL) return -1;
    const int32_t mission = g_game_facts.mission;
    if (mission == 9 || mission == 16 || mission == 17 || mission == 18) return 5;
    return mission == 11 ? 6 : 4;
}

}  // namespace vk
