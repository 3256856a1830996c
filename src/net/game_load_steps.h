// The steps of loading a whole saved game that belong to the load itself,
// around the chunks replacing the running game's tables: the running game
// is prepared for the new one (its music, the lords' colours, the saved
// selections), and afterwards the loaded game's tick is remembered.
#pragma once

#include <cstdint>

namespace vk {

// Once the file has passed every check, right before its chunks replace the
// tables: a battle's music fades out and the music starts anew; the lords'
// colours go back to their defaults and the ten saved unit lists are
// cleared, so a file without those chunks does not keep the last game's.
void prepare_for_loaded_game(int32_t own_version, int32_t loaded_version);
// After the chunks replaced the tables and the world's fix-up pass (which
// converts an older file's scenario): the scenario's availability
// rederived; the siege planner has no current
// force, the loaded tick becomes the tick of the last load, and a serial
// counter below 1 starts at 1 (0 means "no serial" to every reference);
// the map's scenario type is the file header's; then the state that no
// chunk carries is made again from the loaded one (below).
void finish_loaded_game(int32_t own_version, int32_t loaded_version);

// The steps of `finish_loaded_game` that make the unsaved state again:
// - the persons' presence map and the world's presence layer from the
//   persons and fires the file holds, as the person update's presence pass
//   draws them every tick;
void rebuild_presence_after_load();
// - each player's synchronised selection count from the persons the file
//   marks as his;
void rebuild_sync_selection_counts();
// - the castle scan's distance layer from the saved castle zones, with the
//   distance limit of the planner's last scan (none before a first scan);
void rebuild_castle_distance();
// - a single-player game whose local outcome is set but whose countdown to the outcome's
//   screen has run out (saved while the continue-or-finish question waited,
//   or a file written before the countdown was saved) hands its outcome
//   over again at the first tick: the countdown is 1.
void rearm_outcome_after_load();
// - the tutorial of a loaded tutorial's game goes on at the step its
//   progress kept (missions/tutorial.h).
void resume_tutorial_after_load();

// Before every save: what a saved game keeps of this machine's state that
// lives outside the saved tables (the tutorial's progress) is written into
// its place in them.
void keep_progress_before_save();

// After a resynchronisation's records and globals were applied (on every
// machine, the host included, at the same point): what the world derives
// from them is rebuilt as a load rebuilds it: the ambient emitters, the
// search stamps, the sector map's counts, the tables' bounds at their
// capacities, the workers' places, the regions (stale) and the minimap.
void rebuild_after_resync();

// Registers these steps with the saved-data reader (once; later calls do
// nothing).
void install_game_load_steps();

}  // namespace vk
