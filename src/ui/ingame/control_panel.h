// The in-game control panel: the pages of screen 16, each showing one of
// the local lord's buildings, one of its persons, the report menu or a
// report. This file holds the page numbers, what entering a page does, the
// page frame (panel face, sketch, the page's drawer, radar), the panel's
// own fields of the lord record and the page state. The drawers are in
// panel_pages.*, the page buttons in panel_buttons.*, the reports in
// reports.*.
#pragma once

#include <cstdint>

namespace vk {

struct LordRecord;
struct Structure;
struct Widget;

// Pages of screen 16 (ScreenState.info_page when entered, sub_screen while shown).
enum PanelPage : int32_t {
    PAGE_BARRACKS = 1,
    PAGE_KEEP = 2,
    PAGE_INN = 3,
    PAGE_GRANARY = 4,
    PAGE_HOUSE = 5,
    PAGE_WOODCUTTER = 6,
    PAGE_IRON_MINE = 8,
    PAGE_HUNTER = 10,
    PAGE_STOCKPILE = 11,
    PAGE_ARMOURY = 12,
    PAGE_FLETCHER = 13,
    PAGE_BLACKSMITH = 14,
    PAGE_POLETURNER = 15,
    PAGE_QUARRY = 20,
    PAGE_QUARRY_PILE = 21,
    PAGE_HEALER = 22,
    PAGE_ENGINEERS_GUILD = 23,
    PAGE_TUNNELLERS_GUILD = 24,
    PAGE_MARKET = 25,
    PAGE_WELL = 26,
    PAGE_STABLES = 34,
    PAGE_CHURCH = 35,
    PAGE_GATEHOUSE = 36,
    PAGE_DRAWBRIDGE = 37,
    PAGE_CAMPGROUND = 43,
    PAGE_TOWER = 46,
    PAGE_PARADE_GROUND = 52,
    PAGE_MARKET_PRICES = 53,
    PAGE_MARKET_FOOD = 54,
    PAGE_MARKET_MATERIALS = 55,
    PAGE_MARKET_WEAPONS = 56,
    PAGE_MARKET_TRADE = 57,
    PAGE_SIEGE_SITE_FIRST = 58,
    PAGE_SIEGE_SITE_LAST = 62,
    PAGE_PERSON = 70,
    PAGE_REPORT_MENU = 71,
    PAGE_REPORT_POPULARITY = 72,
    PAGE_REPORT_FEAR = 73,
    PAGE_REPORT_POPULATION = 74,
    PAGE_REPORT_FOOD = 75,
    PAGE_REPORT_ARMY = 76,
    PAGE_REPORT_RESOURCES = 77,
    PAGE_REPORT_WEAPONS = 78,
    PAGE_REPORT_RELIGION = 79,
    PAGE_DECORATION_FIRST = 80,
    PAGE_DOG_CAGE = 88,
    PAGE_DECORATION_LAST = 94,
    PANEL_PAGE_LIMIT = 95,
};

// The panel's fields of a lord record, kept in LordRecord.panel (bytes
// 4-63, presentation: out of the sync checksum). Only the local lord's are
// used; they are the page's own copy, shown at once, of what a command
// will set at its tick.
enum LordPanelField : int32_t {
    LORD_PANEL_GATE = 0,                 // 10 close, 11 open (the gate's command words)
    LORD_PANEL_PRODUCT = 1,              // product chosen on the last workshop page
    LORD_PANEL_TAX_LEVEL = 2,            // the keep page's slider, 0..9
    LORD_PANEL_DRAWBRIDGE = 3,           // 10 raised (its gate shut), 11 lowered (open)
    LORD_PANEL_SENT_TAX_LEVEL = 4,       // tax level last sent
    LORD_PANEL_RATION_LEVEL = 5,         // the granary page's level, 0..4
    LORD_PANEL_MARKET_GOOD = 6,          // the trade page's good
    LORD_PANEL_MARKET_MESSAGE = 7,       // last trade refusal code (market_refusal_message)
    LORD_PANEL_RATION_COPY = 8,          // the second copy of the ration level
    LORD_PANEL_MARKET_MESSAGE_TIME = 9,  // millisecond clock when the code was set
    LORD_PANEL_CHANGE_TIME = 10,         // clock of the last tax or ration change, 0 none
};
int32_t& lord_panel_field(LordRecord& lord, LordPanelField field);
// The lord's dog cage has been opened (LordRecord.panel_68[0]).
int16_t& lord_dogs_released(LordRecord& lord);

// Page state besides the selection (local, never saved).
struct PanelState {
    int32_t sketch_loaded = 0;     // the page's sketch is picture slot 0, drawn at (14, 489)
    int32_t army_report_mode = 0;  // 0 troops, 1 engines and specialists
    int32_t person_shown = 0;      // person of the last person-page frame
    int32_t person_thought = -1;   // thought line of the shown person, -1 to be chosen
    int32_t greeting_counter = 0;  // 0..31, raised by every person page
    int32_t jester_visits = 0;     // 0..3
    int32_t help_name_set = 0;     // the page has a help file
    int32_t help_handle = 0;
    char help_name[48] = {};
    int32_t pictures_loaded = 0;  // picture slots filled by the page
    int32_t picture_slots[24] = {};
    // Buttons.
    int32_t recruit_ready = 0;
    int32_t recruit_check[7] = {};  // types 22..28
    int32_t last_recruit_type = 0;
    uint32_t last_recruit_time = 0;
    int32_t guild_last_type = 0;
    uint32_t guild_last_time = 0;
    uint32_t tunneller_last_time = 0;
    // The church page's couple: chosen once a scenario month.
    int32_t church_month = -1;
    int32_t couple[2] = {};           // man, woman (0 none)
    int32_t couple_types[2] = {};     // their types when chosen
    int32_t couple_counters[3] = {};  // brewer, tanner, any other woman
    int32_t couple_line = 0;          // the line of group 87
    // Reports.
    int32_t report_subpage = 0;
    int32_t popularity_subpages = 1;
    int32_t food_report_origin = PAGE_REPORT_MENU;
    int32_t army_counts[70] = {};
    int32_t army_frame = 0;
};
// The speech of the fear report for a fear factor (empty for 0).
const char* fear_report_speech(int32_t fear_factor);
extern PanelState g_panel_state;

// Clears the page state (a new game).
void reset_panel_page_state();

// The page of screen 16 shown now (ScreenState.sub_screen on screen 16).
int32_t current_panel_page();
// The local lord's record (nullptr outside 1..8).
LordRecord* panel_lord();
// The building the page shows, when it is still the local lord's (else nullptr).
Structure* panel_structure();
// The millisecond clock the panel times its messages and reactions with.
uint32_t panel_clock();

// The file names of a building type's help file, video and sketch; "" none.
const char* building_help_stem(int32_t type);
const char* building_sketch_name(int32_t type);
// A person type's portrait, sketch and help stem.
void person_portrait_name(int32_t type, char* out, int32_t size);
const char* person_sketch_name(int32_t type);

// Screen 16's enter and frame callbacks.
void panel_enter(int32_t screen);
void panel_draw_page();
// The spoken state of one of the local lord's buildings when its page opens.
void say_building_warnings(int32_t structure);
// The help button (512, 563): opens the page's help; its draw.
void open_page_help(int32_t user_id);
void draw_page_help_button(int32_t user_id);

// The program's self-test: opens the page on the game in play, making a
// building of the page's type for the local lord at (x, y) when it has
// none (and a few persons for the army report). 1 when the page opened.
int32_t open_panel_page_on_fixture(int32_t page, int32_t x, int32_t y);

// The page blocks of screen 16's widget table; returns the records written.
int32_t append_panel_pages(Widget* out, int32_t room);

}  // namespace vk
