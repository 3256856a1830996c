// Starting a mission or a custom scenario: the whole map file is loaded
// through the saved-data reader (checked whole before anything of the
// running game changes), then the scenario's start values become game
// state: the calendar, starting goods and troops, popularity, market,
// feature rows and the signposts of the built-in free-build maps. The
// briefing reads only the events and the start date.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

// The chosen level 0..3 (invasions scaled to 50, 100, 140 and 200 %).
extern int32_t level_choice;
// The map in play is a siege attacked with a bought army (its header's flag).
extern int32_t army_purchase_map;
// The attacker's starting tunnellers (the troop waves spawn them with the
// starting army): a word of the lords' game block (`GameBlock.start_tunnellers`).
extern int32_t& start_tunnellers;

constexpr int32_t MISSION_COUNT = 41;  // mission numbers 0..40

// The per-mission feature rows (7 words, 9 flags) by mission number 0..39.
void mission_feature_rows(int32_t mission, int32_t words[7], int32_t flags[9]);
// The nine feature flags a custom map's seven feature words give.
void derive_feature_flags(const int32_t words[7], int32_t flags[9]);

// The map file of a mission ("missionN.map"), nullptr when it has none.
const char* mission_map_file(int32_t mission);
int32_t mission_exists(int32_t mission);
// Starts mission n (the prelude map first for mission 6); the result of
// scenario_start_map.
int32_t mission_start(int32_t mission);
// The briefing's light load of mission n.
int32_t mission_preload(int32_t mission);
// Reads only the events, their count, the condition results and the start
// date of the map in the maps folder. A SAVE_ERR code, or the number of
// chunks read.
int32_t scenario_load_briefing_chunks(const char* file);

// The troop value of a person type (the game's table: troop_points_of_type).
using TroopPointsFn = int32_t (*)(int32_t type);
// The troop value of the lord's active, living military persons (those of a
// positive troop value).
int32_t player_troop_points(int32_t lord, TroopPointsFn points);
// Takes about `amount` troop points of the lord's military persons away: up
// to three passes over the person table in index order, a counter kept
// across the passes counting each such person; every `step`-th is removed
// and its value subtracted, until the amount is used up. With
// `keep_last_engines` a catapult, trebuchet, siege tower or battering ram
// that is the lord's last of its type is counted but kept.
void thin_player_troops(int32_t lord, int32_t step, int32_t amount, bool keep_last_engines, TroopPointsFn points);
// The military campaign's level adjustments of missions 15, 18 and 21 for
// the local player: at level 0 extra wave groups at the first points of the
// lord point table's slot 0, at levels 2 and 3 a third or half of the troop
// value taken away; nothing at level 1 or in any other mission.
void apply_mission_level_adjustments(int32_t mission, int32_t level, TroopPointsFn points);

// The full start of the map file in the maps folder. Returns SAVE_OK, or
// the SAVE_ERR code of a file that was refused: then nothing of the running
// game has changed and one line naming the file was printed.
int32_t scenario_start_map(const char* file);
// The same start from the bytes of a map file already read (a file named
// outside the data folder); `file` names it in the map's record and in the
// refusal's line.
int32_t scenario_start_map_bytes(const char* file, const uint8_t* bytes, size_t size);

}  // namespace vk
