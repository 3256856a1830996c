// The mission briefing (screen 28), shown before a mission or a custom
// scenario starts and opened again from the game. Before a campaign mission
// it shows the mission's name, the objectives of its winning trigger and
// the level, with Start (into the mission) and Back (to the main menu).
// Before a custom scenario it shows the map's title, the objectives, the
// level chosen on the custom list and the map's description a page at a
// time, with Start (into the game) and no way back. Opened from the game it
// shows the player's progress (briefing_progress.h), with Start back into
// the game and (outside custom scenarios) Back to the question of leaving
// it.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t BRIEFING_START = 10;
constexpr int32_t BRIEFING_BACK = 11;
constexpr int32_t BRIEFING_HELP = 9;    // the mission's help page in the briefing's help window
constexpr int32_t BRIEFING_LEVEL = -1;  // the level, from the fourth military mission on
constexpr int32_t BRIEFING_OBJECTIVES_PAGE = 6;
constexpr int32_t BRIEFING_HINTS_PAGE = 8;
constexpr int32_t BRIEFING_OBJECTIVES = 40;
constexpr int32_t BRIEFING_HINTS = 3;
constexpr int32_t BRIEFING_ANIMATION_STEPS = 60;

// The page shown: the objectives with the mission's text, the objectives
// only (custom scenarios), the hints, the mission's help page.
enum BriefingPage : int32_t {
    BRIEFING_PAGE_OBJECTIVES = 0,
    BRIEFING_PAGE_OBJECTIVES_ONLY = 1,
    BRIEFING_PAGE_HINTS = 2,
    BRIEFING_PAGE_HELP = 3,
};
extern int32_t briefing_page;
// Some defeat trigger is dated (set by the collection, never cleared).
extern int32_t briefing_has_deadline;
// The mission's text did not fit under the objectives.
extern int32_t mission_text_overflow;

// The winning conditions of the scenario's victory trigger that counts
// (briefing_victory_trigger): on, the
// amount (population, gold and goods scaled by the level), the parameter (a
// good) and whether the condition is met.
extern int32_t objective_enabled[BRIEFING_OBJECTIVES];
extern int32_t objective_amount[BRIEFING_OBJECTIVES];
extern int32_t objective_param[BRIEFING_OBJECTIVES];
extern int32_t objective_met[BRIEFING_OBJECTIVES];
void briefing_collect_objectives();

// The heading over the objectives (text 81): item 26 for a player playing
// on after winning a custom scenario, who is shown that heading alone, else
// item 0 over the list.
int32_t briefing_heading_item();
bool briefing_lists_objectives();
// The screen's button of a user id (the level's is -1), nullptr for none.
struct Widget;
const Widget* briefing_widget(int32_t id);

// The background picture (0..12) shown `elapsed_ms` after the screen's
// first frame: a 60-step round of 250 ms steps, then again.
int32_t briefing_animation_frame(uint32_t elapsed_ms);
// The mission's spoken briefing ("fx\\speech\\M<n>_Brief1.wav"; mission 6
// speaks its second take once its prelude is won), nullptr for a mission
// without one.
const char* briefing_speech_name(char* out, int32_t size);
// The time bar under the objectives: the label (text 81), its full length
// in months from the scenario's start to the first one-shot invasion (or,
// with none before it, to the dated defeat), and the months gone (0 before
// the game). False when there is no bar.
bool briefing_time_bar(int32_t& label_item, int32_t& full_months, int32_t& done_months);
// A custom map's description under the objective list: the box runs from
// the list's end to y 377 in whole 23-pixel lines; the pages a text of
// `text_height` pixels fills (at least 1). A click in the box turns to the
// next page, and after the last back to the first.
int32_t briefing_description_box_height(int32_t list_end);
int32_t briefing_description_page_count(int32_t list_end, int32_t text_height);
extern int32_t description_page;
extern int32_t description_pages;
// The hints: the first one not shown yet is shown (kept in the game block).
void briefing_reveal_next_hint();
// Whether a button of the screen is shown (and takes clicks) in this game
// mode, mission and page: the campaigns show every button (not the hints
// and help before mission 6's prelude is won), a custom game only Start
// and the level, every other mode all but Back; the level only on the
// objectives pages, not in the first three military missions, on a custom
// siege map with a bought army or on a custom free-build map.
bool briefing_page_button_shown(int32_t id);

// The briefing's buttons: Start (10) starts the mission (outside custom
// scenarios: mission_start and the join) and enters the game, or returns to
// the game the briefing was opened from; Back (11), which a custom
// scenario's briefing does not show, leaves for the main menu (opened from
// the game, it asks whether to leave the game).
// A mission whose map does not start leaves for the main menu as well.
void briefing_action(int32_t id);
struct WidgetList;
extern WidgetList g_briefing_list;
// Registers screen 28 unless its own screen is registered.
void register_briefing_screen();

}  // namespace vk
