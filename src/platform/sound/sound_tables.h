// The fixed tables of the game's sounds: the effect groups and their files,
// the ambience loops and the speech lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk {

constexpr int32_t EFFECT_GROUP_COUNT = 225;
constexpr int32_t EFFECT_VARIANTS_MAX = 8;
constexpr int32_t SOUND_NAME_SIZE = 80;    // effect and ambience names, with the terminator
extern const char* const NULL_SOUND_NAME;  // "Null.wav": ends a list, or stands for no line

// File of variant v (0..7) of an effect group, "Null.wav" past the group's
// variants and for groups outside 1..224 or without files.
//
// The table names each group's first file and its number of variants; the
// other variants are its numbered siblings: a trailing " 22k" tag of the
// file's stem is set aside, the number that ends the stem counts up with its
// width kept ("fx\ilplop_01.wav", "fx\ilplop_02.wav"; "fx\chop1 22k.wav",
// "fx\chop2 22k.wav"), and a stem without a number gets 2, 3, ...
// ("fx\shieldrollover.wav", "fx\shieldrollover2.wav").
const char* effect_file_name(int32_t group, int32_t variant);
// Variants named for a group (0 for an empty or unknown group).
int32_t effect_group_variants(int32_t group);

// The ambience loops.
constexpr int32_t AMBIENCE_LOOP_COUNT = 10;
struct AmbienceLoopFiles {
    int32_t count;                           // variants in turn; 0 always plays the first name
    const char* files[EFFECT_VARIANTS_MAX];  // nullptr past the names
};
extern const AmbienceLoopFiles AMBIENCE_LOOP_FILES[AMBIENCE_LOOP_COUNT];

// Speech: names of files in "fx\speech\".
constexpr int32_t UNIT_SPEECH_ROWS = 42;
constexpr int32_t UNIT_SPEECH_COLUMNS = 11;
constexpr int32_t ENGINEER_LINE_COUNT = 40;
constexpr int32_t ADVISOR_LINE_COUNT = 65;

// Troop columns.
constexpr int32_t SPEECH_ARCHER = 0, SPEECH_CROSSBOWMAN = 1, SPEECH_SPEARMAN = 2, SPEECH_MACEMAN = 3,
                  SPEECH_PIKEMAN = 4, SPEECH_SWORDSMAN = 5, SPEECH_KNIGHT = 6, SPEECH_MONK = 7, SPEECH_TUNNELLER = 8,
                  SPEECH_LADDERMAN = 9, SPEECH_ENGINEER = 10;

// The speakers of the troops' lines: the game's person types (the numbers of
// the people's type table) as SoundDirector::play_unit_speech takes them.
constexpr int32_t SPEAKER_TUNNELER = 5, SPEAKER_ARCHER = 22, SPEAKER_CROSSBOWMAN = 23, SPEAKER_SPEARMAN = 24,
                  SPEAKER_PIKEMAN = 25, SPEAKER_MACEMAN = 26, SPEAKER_SWORDSMAN = 27, SPEAKER_KNIGHT = 28,
                  SPEAKER_LADDERMAN = 29, SPEAKER_ENGINEER = 30, SPEAKER_MONK = 37, SPEAKER_CATAPULT = 39,
                  SPEAKER_TREBUCHET = 40, SPEAKER_MANGONEL = 41, SPEAKER_SIEGE_TOWER = 58, SPEAKER_BATTERING_RAM = 59,
                  SPEAKER_PORTABLE_SHIELD = 60, SPEAKER_BALLISTA = 61;

// Variants of the situation whose first row is `row` (0 inside a group).
int32_t unit_speech_count(int32_t row);
// File of a row and troop column; "Null.wav" where the troop has no line.
const char* unit_speech_file(int32_t row, int32_t column);

int32_t engineer_line_count(int32_t line);  // variants of the line starting at record `line`
const char* engineer_line_file(int32_t record);
const char* advisor_line_file(int32_t id);

// Every speech file the game names (without folder), each once: the tables
// above and the lines spoken by name (victory, warnings, reminders).
std::vector<std::string> all_speech_files();

}  // namespace vk
