// The tutorial: mission 30 played in game mode 4. It leads a new player
// through 32 steps. A text box at the top of the screen shows the step's
// title and page, a narrator speaks each page and a hand points at the
// control to use; most steps wait for a goal (a building chosen or placed,
// a page opened, a view gesture). Until the last step is left, the build
// menu, the placement of buildings and the tax and ration controls accept
// only what the current step teaches.
//
// The state is this machine's alone (its fades and speech follow the
// millisecond clock) and is no part of the synchronised state: the
// tutorial is a single-player game. A game saved in the tutorial keeps its
// progress (the step and page, the goal, the counted actions and the
// provisions still owed) in bytes of the lords' game block that no other
// part of the block uses (TutorialProgress), so that a loaded tutorial goes
// on at its step; the fades, the speech and a notice start afresh. The box,
// its buttons and the hand are drawn by the interface
// (ui/tutorial_box.*), which publishes what the steps look at of the
// screens (TutorialView) and opens or closes the box when asked
// (TutorialState.popup_wanted).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t TUTORIAL_STEPS = 32;
constexpr int32_t TUTORIAL_LAST_STEP = 31;
constexpr int32_t TUTORIAL_MISSION = 30;
// The text groups of the steps (titles and pages) and of the box's labels
// and notices.
constexpr int32_t TUTORIAL_TEXT_GROUP = 95;
constexpr int32_t TUTORIAL_LABEL_GROUP = 96;
// The box: the steps' popup and the last step's, with its leave button.
constexpr int32_t TUTORIAL_POPUP = 113;
constexpr int32_t TUTORIAL_POPUP_LAST = 114;

// What the gates are asked (tutorial_allows).
constexpr int32_t TUTORIAL_GATE_CHOOSE = 1;   // a building chosen in the build menu (type)
constexpr int32_t TUTORIAL_GATE_PLACE = 2;    // a building placed (type)
constexpr int32_t TUTORIAL_GATE_RATIONS = 3;  // a ration level set
constexpr int32_t TUTORIAL_GATE_TAX = 4;      // a tax level set

// The view's gestures and keys (tutorial_count_action).
constexpr int32_t TUTORIAL_COUNT_SCROLL = 1;
constexpr int32_t TUTORIAL_COUNT_ROTATE = 2;
constexpr int32_t TUTORIAL_COUNT_ZOOM = 3;
constexpr int32_t TUTORIAL_COUNT_FLATTEN = 4;
constexpr int32_t TUTORIAL_COUNT_HEIGHTS_BACK = 5;
constexpr int32_t TUTORIAL_COUNT_PANEL = 17;

// The actions the interface and the simulation report (tutorial_note_action).
constexpr int32_t TUTORIAL_ACTION_BUILDING_CHOSEN = 6;        // building type
constexpr int32_t TUTORIAL_ACTION_BUILDING_PLACED = 7;        // building type
constexpr int32_t TUTORIAL_ACTION_PAGE_OPENED = 8;            // building type of the page
constexpr int32_t TUTORIAL_ACTION_PEASANT_ARRIVED = 9;        // 1
constexpr int32_t TUTORIAL_ACTION_BUILD_MENU_REQUESTED = 11;  // 1
constexpr int32_t TUTORIAL_ACTION_RATIONS_SET = 12;           // level
constexpr int32_t TUTORIAL_ACTION_TAX_SET = 13;               // level
constexpr int32_t TUTORIAL_ACTION_PANEL_BUTTON = 14;          // the button's id
constexpr int32_t TUTORIAL_ACTION_REPORT_PAGE = 15;           // page

// The box's buttons (tutorial_advance).
constexpr int32_t TUTORIAL_BUTTON_GO_ON = 1;
constexpr int32_t TUTORIAL_BUTTON_LEAVE = 2;

// How long a refused action's notice shows, and the fades' pace (a level
// step every 32 ms over 32 levels).
constexpr int32_t TUTORIAL_NOTICE_MS = 1000;
constexpr int32_t TUTORIAL_SPEECH_DELAY_MS = 1000;
constexpr int32_t TUTORIAL_FADE_STEP_MS = 32;

// One amount of provisions per good (goods 0..24).
constexpr int32_t TUTORIAL_PROVISION_SLOTS = 25;

struct TutorialState {
    int32_t finished = 0;  // the last step was left: everything is allowed
    int32_t step = 0;      // 0..31, 32 after the end
    int32_t step_count = TUTORIAL_STEPS;
    int32_t page = 0;
    int32_t page_count = 1;
    int32_t goal_reached = 0;
    int32_t fade = 0;        // 0 none, 1 fading in, 2 fading out
    int32_t fade_level = 0;  // 0 opaque .. 31
    uint32_t fade_start = 0;
    int32_t speech_missing = 0;  // the last page speech looked for cannot be opened
    int32_t notice = 0;          // a refused action is being shown
    uint32_t notice_time = 0;
    int32_t notice_line = 0;   // 0 or 1, turns with every new notice
    int32_t notice_drawn = 0;  // the notice flag at the box's last draw
    int32_t praise_index = 36;
    int32_t title_index[TUTORIAL_STEPS] = {};
    // The page whose speech is due after its delay (step x 4 + page).
    int32_t speech_key = -1;
    int32_t speech_started = 0;
    uint32_t speech_time = 0;
    // The action record, cleared at every page or step change.
    int32_t scrolled = 0;
    int32_t rotations = 0;
    int32_t zooms = 0;
    int32_t flatten_state = 0;  // 1 flattened, 2 flattened and back to full
    int32_t panel_toggles = 0;
    int32_t last_action = 0;
    int32_t last_value = 0;
    int32_t repeat_count = 0;
    // What the box's window should show: 0 as it is, an id to open, -1 closed.
    int32_t popup_wanted = 0;
    // The provisions the lord brought (the map's starting goods, by good),
    // still waiting for room in his stores.
    int32_t provisions[TUTORIAL_PROVISION_SLOTS] = {};
};
extern TutorialState g_tutorial_state;

// What a saved game keeps of the tutorial, at offset 8952 of the lords'
// game block (chunk 1023): bytes the block carries for no other part of the
// game, 0 in every file written before the tutorial kept its progress and
// in every game that is not the tutorial. `marker` tells a kept progress
// from those zeros.
constexpr int32_t TUTORIAL_PROGRESS_MARKER = 0x52545554;  // "TUTR"
struct TutorialProgress {
    int32_t marker;  // TUTORIAL_PROGRESS_MARKER once kept
    int32_t finished;
    int32_t step;  // 0..31, 32 after the end
    int32_t page;
    int32_t goal_reached;
    int32_t praise_index;  // 36..39
    // The action record.
    int32_t scrolled;
    int32_t rotations;
    int32_t zooms;
    int32_t flatten_state;
    int32_t panel_toggles;
    int32_t last_action;
    int32_t last_value;
    int32_t repeat_count;
    int32_t provisions[TUTORIAL_PROVISION_SLOTS];  // still owed, by good
};
static_assert(sizeof(TutorialProgress) == 156);
static_assert(offsetof(TutorialProgress, step) == 8);
static_assert(offsetof(TutorialProgress, scrolled) == 24);
static_assert(offsetof(TutorialProgress, repeat_count) == 52);
static_assert(offsetof(TutorialProgress, provisions) == 56);

// Before a save of the tutorial's game: its progress as the saved game
// keeps it. A step fading out is kept as the next step it fades into.
void tutorial_keep_progress(TutorialProgress& out);
// After a load of the tutorial's game: the kept progress goes on at its
// step and page (the box fades in, the page's speech comes again). A game
// of the tutorial saved without its progress (an older file) goes on as a
// finished tutorial: nothing is refused and nothing is handed over twice.
void tutorial_resume(const TutorialProgress& in);
// A loaded progress the steps can go on from: zeros (none kept), or a kept
// progress whose step, page and counts lie in their ranges.
bool tutorial_progress_valid(const TutorialProgress& p);

// What the steps look at of this machine's screens, published by the
// interface every frame.
struct TutorialView {
    int32_t screen = 0;      // the current screen
    int32_t sub_screen = 0;  // its page (a build page, or the page screen 16 shows)
    int32_t popup = -1;      // the main popup window's open id, -1 none
};
extern TutorialView g_tutorial_view;

// The speech of a step's page ("fx\speech\Tutorial_3a.wav"), and of the
// records after the steps: 34, 35 the notice lines, 36..39 the praise
// lines. "fx\speech\Null.wav" beyond a step's pages.
const char* tutorial_speech_file(int32_t record, int32_t page);
// The step's pages.
int32_t tutorial_page_count(int32_t step);

// The tutorial starts (from the main menu): step 0 fading in. The lord's
// provisions are taken from the game's starting goods of the map just
// started.
void tutorial_reset();
// The tutorial's game shows no column of starting goods and the lord's copy
// of them is cleared as it is drawn, so the tutorial hands the provisions
// over itself: each good goes into the lord's stores as far as they have
// room (wood once the keep's stockpile stands, food once the granary
// does, gold at once); what does not fit waits for room. Run by every
// tutorial tick.
void tutorial_hand_over_provisions();
// Every tick of the tutorial's game (below any game work).
void tutorial_tick();
void tutorial_count_action(int32_t kind);
// Remembers the last action; a build-menu request (11) does not replace a
// remembered placement (7). A placement of the type a step counts adds one
// to the repeat count.
void tutorial_note_action(int32_t kind, int32_t value);
// 1 when the current step allows the action (gates 1..4 above; any other
// kind, and everything once finished, is allowed).
int32_t tutorial_allows(int32_t kind, int32_t value);
// A refused action (or a control the tutorial switches off) was tried: the
// box shows the notice for a second. Returns the time noted (non-zero).
int32_t tutorial_mark_event();
// The box's buttons: 1 go on (with the goal reached and no fade running).
// The leave button (2) is the interface's (it leaves the game).
void tutorial_advance(int32_t button);
// Starts a fade: 1 in, 2 out.
void tutorial_fade(int32_t direction);
// The step's goal as the state and the view stand (the tick's test).
bool tutorial_goal_met();
// 1 when the data file opens for reading; sets speech_missing to the opposite.
int32_t file_exists_flag(const char* name);
// The hand of the current step: false when it points nowhere; else its
// position in the 800 x 600 layout.
bool tutorial_point_for_step(int32_t step, int32_t& x, int32_t& y);

}  // namespace vk
