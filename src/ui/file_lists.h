// The saved-game and map lists of the menu panels: the load list (popup 9)
// and the save list with its name field (popup 10) over the "saves\" or
// "maps\" folder, and the progress panel (popup 14) that runs a load or a
// save with its bar. The lists' state lives in MenuPanelStack.
#pragma once

#include "ui/menu_panels.h"

#include <cstdint>
#include <string>

namespace vk {

// Fills the list of saved games and opens the load (9) or save (10) list.
void list_saved_games(int32_t panel);
// The same for "maps\*.map" and "maps\*.tmp".
void list_maps(int32_t panel);
void list_temp_maps(int32_t panel);

// Column 0 (name): file order, then reversed; column 1 (date): newest
// first, then oldest first (a stable bubble sort on the current order).
void file_list_sort(int32_t column);
// A click on row r (0..15) of the load list; two clicks on one entry within
// 500 ms load it.
void file_row_click(int32_t row);
void save_row_click(int32_t row);
void file_list_scroll(int32_t id, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value);
void file_panel_action(int32_t id);
// Per frame in the save list: Enter in the name field saves.
void save_enter_check(int32_t id);
void progress_panel_action(int32_t id);
// The progress bar, p in thousandths; the saved-data reader and writer call it.
void save_progress(int32_t permille);
void save_game_with_progress(int32_t autosave);
void load_game_with_progress();

// The file-list entry shown at list position `position` (after sorting),
// -1 outside the list.
int32_t file_list_entry(int32_t position);
// The packed date of a file-list entry: bits 25-31 years since 1980, 21-24
// month, 16-20 day, 11-15 hour, 5-10 minute.
uint32_t pack_file_date(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute);
// "dd/mm/yy hh:mm" of a packed date (the year as year - 2000, so 1999 is -1).
std::string format_file_date(uint32_t packed);

// A name typed by the player as a file name inside its folder: false (and
// the reason's text) for an empty name or one holding a path separator, a
// drive colon, a control character, or starting with '.'.
bool save_name_acceptable(const char* name, const char** reason);
// A networked game's save: every machine saves at the command's tick with
// the issuer's tick and person-table checksum in its header.
void queue_networked_save(const char* name);

// A line shown in the lists when a load or a save failed or a name was
// refused ("" none); the next listing clears it.
extern char g_file_panel_notice[128];

// 1 after a load from the list, -1 after its back button, 0 otherwise.
extern int32_t map_list_result;
extern int32_t map_saved;

// Attaches the load, save and progress panels to their popups.
void register_file_list_popups();

}  // namespace vk
