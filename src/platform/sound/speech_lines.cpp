// The speech lines: troop acknowledgements, engineer and advisor lines,
// named speech files, the victory lines and the networked game's warning.
// Every line passes one rule against stutter: the line started last is not
// started again while a speech stream still plays.
#include "platform/host_interface.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_game_hooks.h"
#include "platform/sound/sound_system.h"

#include <cstdio>
#include <cstring>

namespace vk {

namespace {

// Folds only ASCII letters, so comparisons do not depend on the locale.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Equality that ignores ASCII case, since the same file may be spelled in different cases. If b
// ends first, its terminator differs from the current character of a and stops the loop, so
// neither string is read past its end.
bool same_name(const char* a, const char* b) {
    while (*a != '\0' && lower(*a) == lower(*b)) {
        ++a;
        ++b;
    }
    return lower(*a) == lower(*b);
}

// "fx\speech\" + name into a 64-byte path; false (nothing is played) when
// the name is missing or too long to fit.
bool speech_path(const char* name, char (&path)[SPEECH_PATH_SIZE]) {
    if (name == nullptr) return false;
    // snprintf returns the length the full text would need, so a result of the buffer size or more
    // means the path was cut. The prefix takes 10 characters and the terminator one, which leaves
    // 53 of the 64 bytes for the name.
    const int n = std::snprintf(path, sizeof path, "fx\\speech\\%s", name);
    return n > 0 && n < static_cast<int>(sizeof path);
}

void remember(char (&last)[SPEECH_PATH_SIZE], const char* name) { std::snprintf(last, sizeof last, "%s", name); }

// Maps a speaker to its column in the troop table. Siege engines and other person types get -1;
// play_unit_speech may still replace that with the engineer's column.
int32_t column_of(int32_t person_type) {
    switch (person_type) {
        case SPEAKER_TUNNELER: return SPEECH_TUNNELLER;
        case SPEAKER_ARCHER: return SPEECH_ARCHER;
        case SPEAKER_CROSSBOWMAN: return SPEECH_CROSSBOWMAN;
        case SPEAKER_SPEARMAN: return SPEECH_SPEARMAN;
        case SPEAKER_PIKEMAN: return SPEECH_PIKEMAN;
        case SPEAKER_MACEMAN: return SPEECH_MACEMAN;
        case SPEAKER_SWORDSMAN: return SPEECH_SWORDSMAN;
        case SPEAKER_KNIGHT: return SPEECH_KNIGHT;
        case SPEAKER_LADDERMAN: return SPEECH_LADDERMAN;
        case SPEAKER_ENGINEER: return SPEECH_ENGINEER;
        case SPEAKER_MONK: return SPEECH_MONK;
        default: return -1;
    }
}

// Siege engines speak engineer lines for some situations.
struct SiegeLines {
    int32_t person_type;
    int32_t selected;           // engineer line for situation 0
    int32_t moving;             // engineer line for situation 6, -1 nothing
    int32_t special_situation;  // one more situation with a line of its own, -1 none
};

// Searched by person_type, so the order of rows does not matter.
constexpr SiegeLines SIEGE_LINES[] = {
    {SPEAKER_CATAPULT, 1, 7, 16},    {SPEAKER_TREBUCHET, 2, -1, 17},    {SPEAKER_MANGONEL, 0, -1, 15},
    {SPEAKER_SIEGE_TOWER, 3, 8, -1}, {SPEAKER_BATTERING_RAM, 4, 9, 19}, {SPEAKER_PORTABLE_SHIELD, 5, 10, -1},
    {SPEAKER_BALLISTA, 6, -1, 18},
};

constexpr const char* BUILDING_WRECK = "buildingwreck_01.wav";
constexpr uint32_t WARNING_INTERVAL_MS = 60000;

}  // namespace

bool SoundDirector::speech_playing() {
    return system->stream_playing(STREAM_SPEECH) || system->stream_playing(STREAM_SPEECH_SECOND);
}

// Common end of the table-driven lines. The stutter test compares against what was remembered, so
// both must use the same form, here the whole path. The new line is remembered only after the
// test, or it would always match itself.
void SoundDirector::speak_path(const char* name) {
    char path[SPEECH_PATH_SIZE];
    if (!speech_path(name, path)) return;
    if (same_name(path, last_speech_name) && speech_playing()) return;
    remember(last_speech_name, path);
    system->play_speech_alternating(path);
}

void SoundDirector::play_unit_speech(int32_t person_type, int32_t situation) {
    if (person_type < SPEAKER_TUNNELER || person_type > SPEAKER_BALLISTA) return;
    int32_t column = column_of(person_type);
    for (const SiegeLines& s : SIEGE_LINES) {
        if (s.person_type != person_type) continue;
        if (situation == 0) {
            play_engineer_line(s.selected);
        } else if (situation == 6) {
            // With -1 the engine stays silent: the return below still keeps it out of the troop
            // table.
            if (s.moving >= 0) play_engineer_line(s.moving);
        } else if (situation == s.special_situation) {
            // The situation number doubles as the engineer line number here.
            play_engineer_line(s.special_situation);
        } else {
            column = SPEECH_ENGINEER;
            break;
        }
        return;
    }
    if (column < 0 || situation < 0 || situation >= UNIT_SPEECH_ROWS) return;
    const int32_t count = unit_speech_count(situation);
    if (count <= 0) return;
    int32_t d = 0;
    if (count > 1) {
        // Each situation and column keeps its own turn, so archers do not advance the knights'
        // variants. With three variants the turn runs 0, 1, 2, 0, and it moves on even if
        // speak_path then drops the line.
        int32_t& turn = unit_turns[situation][column];
        if (turn < 0 || turn >= count) turn = 0;
        d = turn;
        if (++turn >= count) turn = 0;
    }
    // Variants of a situation lie in consecutive rows, so the turn is added to its first row.
    speak_path(unit_speech_file(situation + d, column));
}

// Takes the first record of a line; a record inside a group should not be passed. Variants rotate
// as in play_unit_speech, with one turn per line shared by all callers, siege engines included.
void SoundDirector::play_engineer_line(int32_t line) {
    if (line < 0 || line >= ENGINEER_LINE_COUNT) return;
    const int32_t count = engineer_line_count(line);
    if (count <= 0) return;
    int32_t d = 0;
    if (count > 1) {
        int32_t& turn = engineer_turns[line];
        if (turn < 0 || turn >= count) turn = 0;
        d = turn;
        if (++turn >= count) turn = 0;
    }
    speak_path(engineer_line_file(line + d));
}

void SoundDirector::play_advisor_line(int32_t id) {
    if (id < 0 || id >= ADVISOR_LINE_COUNT) return;
    // A custom siege keeps the population, food and tax lines quiet.
    if (id >= 4 && id <= 37 && g_sound_game_hooks.facts().custom_siege) return;
    speak_path(advisor_line_file(id));
}

// Remembers the bare name and compares with it. The building wreck sound is exempt from the
// stutter test, so it may start again while it is still playing.
void SoundDirector::play_named(const char* name, bool table_volume) {
    char path[SPEECH_PATH_SIZE];
    if (!speech_path(name, path)) return;
    if (same_name(name, last_speech_name) && speech_playing() && !same_name(name, BUILDING_WRECK)) return;
    remember(last_speech_name, name);
    if (table_volume) {
        system->play_speech_alternating_table(path);
    } else {
        system->play_speech_alternating(path);
    }
}

void SoundDirector::play_speech(const char* name) { play_named(name, false); }

void SoundDirector::play_speech_alt(const char* name) { play_named(name, true); }

void SoundDirector::play_speech_if_idle(const char* name) {
    char path[SPEECH_PATH_SIZE];
    // Any speech still playing blocks the line, whatever its name, so no name comparison is
    // needed. It is still remembered below for later calls of play_named.
    if (!speech_path(name, path) || speech_playing()) return;
    remember(last_speech_name, name);
    system->play_speech_alternating(path);
}

void SoundDirector::play_victory_line() {
    const SoundGameFacts game = g_sound_game_hooks.facts();
    if (game.networked || game.editor) return;
    if (victory_counter < 0 || victory_counter > 2) victory_counter = 0;
    if (victory_counter == 0 || victory_counter == 2) {
        const int32_t mission = game.mission;
        const bool quiet_mission = mission == 10 || mission == 12 || mission == 15 || mission == 18 || mission == 21;
        if (!game.campground || !game.lord_lives || quiet_mission) victory_counter = 1;
    }
    static constexpr const char* LINES[3] = {"general_victory6.wav", "general_victory7.wav", "general_victory8.wav"};
    play_speech(LINES[victory_counter]);
    victory_counter = victory_counter >= 2 ? 0 : victory_counter + 1;
}

void SoundDirector::warn_at_most_every_minute() {
    if (!g_sound_game_hooks.facts().networked) return;
    Host* h = host();
    const uint32_t now = h != nullptr ? h->millis() : 0;
    // Unsigned subtraction stays right when the millisecond counter wraps: from 30000 before the
    // wrap to 30000 after it gives 60000. As the time is stored on silent calls too, hits at 0, 50
    // and 100 seconds leave the last one silent, only 50 seconds after the one before.
    if (now - network_warning_time >= WARNING_INTERVAL_MS) play_speech("General_Warning10.wav");
    network_warning_time = now;  // every hit restarts the minute
}

}  // namespace vk
