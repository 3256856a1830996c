// The message library: the spoken and written mission messages, read once at
// start-up from "valdremark.mlb" (little-endian: an int32 count, then each
// entry back to back: int32 speaker kind, 0 for an empty entry with nothing
// after it; else int32 speech number, int32 video number, int32 length L
// and L + 1 UTF-16 characters with the terminator). Entry i is message i.
//
// The file is outside data: the count, every kind, length and text is
// checked before anything is kept, and a bad file is refused whole (every
// message reads as empty) with one line naming it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk {

constexpr int32_t MESSAGE_SLOTS = 1000;
constexpr int32_t SPEAKER_KINDS = 25;  // 0 (none) .. 24
constexpr const char* MESSAGE_LIBRARY_FILE = "valdremark.mlb";

// The speaker kinds (the name is the prefix of the speech and video files).
enum SpeakerKind : int32_t {
    SPEAKER_NONE = 0,
    SPEAKER_TUTOR = 1,
    SPEAKER_TITLES = 2,
    SPEAKER_BRIEFING = 3,
    SPEAKER_ADVISER = 4,
    SPEAKER_ENEMY_FIRST = 5,  // four per enemy lord 0..3: taunt, anger, plead, victory
    SPEAKER_ENEMY_LAST = 20,
    SPEAKER_EVENT = 21,
    SPEAKER_CIVIL = 22,
    SPEAKER_MILITARY = 23,
    SPEAKER_NARRATOR = 24,
};

extern const char* const SPEAKER_NAME_TABLE[SPEAKER_KINDS];

class MessageLibrary {
public:
    // Every slot empty.
    MessageLibrary();

    // Reads "valdremark.mlb" from the current folder. A missing file leaves
    // every slot empty; a bad one is refused with a line on standard error.
    // Returns true when a file was read and kept.
    bool load();
    // Parses a whole file in memory; `name` names it in the refusal line.
    // On refusal every slot is left empty.
    bool load_from(const uint8_t* data, size_t size, const char* name);
    void clear();

    // Message n as UTF-16 with its terminator; an empty text when the slot
    // holds none or n is outside 0..999.
    const char16_t* message_text(int32_t n) const;
    int32_t speaker_kind(int32_t n) const;
    int32_t speech_number(int32_t n) const;
    int32_t video_number(int32_t n) const;
    // The speech file's base name "<speaker>_<nn>" in one shared buffer
    // (valid until the next call); for an empty slot a name no file has.
    const char* message_speech_name(int32_t n);
    // The announcement class of message n (0..3 the enemy lords, 4..6 the
    // civil adviser by mission), -1 none.
    int32_t speaker_class(int32_t n) const;
    // Entries the file held (0 when none was kept).
    int32_t entry_count() const { return entries_; }

private:
    std::vector<char16_t> pool_;          // every text with its terminator, in file order
    int32_t text_offset_[MESSAGE_SLOTS];  // into the pool, -1 none
    int32_t speaker_kind_[MESSAGE_SLOTS];
    int32_t speech_number_[MESSAGE_SLOTS];
    int32_t video_number_[MESSAGE_SLOTS];
    int32_t entries_ = 0;
    char speech_name_[48] = {};
};

extern MessageLibrary g_message_library;

}  // namespace vk
