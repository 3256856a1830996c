// The build menu: the bottom panel of the game view (screen 14) on every
// page but the hidden and unit-command pages. A main row switches between
// build pages and opens the menus, reports and tools; each page shows the
// build buttons of one group of buildings. A build button places nothing
// itself: it sets the world map's pointer mode to its build code, and the
// map pointer previews, places and sends the placement command.
#pragma once

#include <cstdint>

namespace vk {

struct Widget;

// Build-menu pages of screen 14.
constexpr int32_t BUILD_PAGE_TOWERS = 11;
constexpr int32_t BUILD_PAGE_GATEHOUSES = 12;
constexpr int32_t BUILD_PAGE_MILITARY = 14;
constexpr int32_t BUILD_PAGE_DECORATIONS = 15;
constexpr int32_t BUILD_PAGE_WOODEN_GATE = 17;
constexpr int32_t BUILD_PAGE_SMALL_GATEHOUSE = 18;
constexpr int32_t BUILD_PAGE_LARGE_GATEHOUSE = 19;
constexpr int32_t BUILD_PAGE_INDUSTRY = 20;
constexpr int32_t BUILD_PAGE_FOOD = 25;
constexpr int32_t BUILD_PAGE_EDITOR_UNITS = 26;
constexpr int32_t BUILD_PAGE_EDITOR_RUINS = 27;
constexpr int32_t BUILD_PAGE_WEAPONS = 28;
constexpr int32_t BUILD_PAGE_TOWN = 30;
constexpr int32_t BUILD_PAGE_PUNISHMENTS = 33;
constexpr int32_t BUILD_PAGE_FARMS = 40;

// The main row's ids that are not pages.
constexpr int32_t PANEL_BUTTON_OPTIONS = -1;
constexpr int32_t PANEL_BUTTON_UNDO = -2;
constexpr int32_t PANEL_BUTTON_DEMOLISH = -3;
constexpr int32_t PANEL_BUTTON_EDITOR_MARK = -4;
constexpr int32_t PANEL_BUTTON_BRIEFING = -5;
constexpr int32_t PANEL_BUTTON_EDITOR_MENU = -6;
constexpr int32_t PANEL_BUTTON_REPORTS = 71;

// The group action of the build buttons (a build code or a command id).
void build_button_action(int32_t code);
// The group action of the main row on screens 14 and 16 and of the
// sub-page and back buttons.
void panel_button_action(int32_t id);
// A key building's button (stockpile, granary, armoury, barracks, trading
// post, guilds) checks the lord's record of the kind and centres the view on
// the building when it was not wholly on screen in the last frame.
void centre_on_key_building(int32_t lord, int32_t kind);
// The effect a main-row page button plays (0 none).
int32_t page_sound_effect(int32_t page);
// Frame entries of the page blocks.
void set_build_return_page(int32_t page);
void leave_granary_page(int32_t user_id);
// A right-button press in the build area: the block's page to return to.
void build_area_right_click(int32_t page);

// The menu's widget records, appended to a screen's table: the main row
// (both game views), and the page blocks of screen 14. Each returns the
// number of records written (at most `room`). The page panel (screen 16)
// keeps of the main row the report button and the editor's buttons: the
// page's own controls and drawings take the build tabs' row and the right
// column.
int32_t append_main_row(Widget* out, int32_t room, bool page_panel = false);
// Whether a main-row button belongs to the page panel's row.
bool main_row_on_page_panel(int32_t id);
int32_t append_build_pages(Widget* out, int32_t room);

// The build code of a page's buttons, in table order, for tests: the
// number of buttons of the page (0 for a page without build buttons).
int32_t build_page_codes(int32_t page, int32_t* codes, int32_t room);

}  // namespace vk
