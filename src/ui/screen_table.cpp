/*
 * Builds the screen registry and ties screen ids to their widget lists. Registration starts from
 * an empty registry, lets each part of the interface add its own screens, then fills the ids still
 * without a record with empty ones, and last registers the popups. The widget table is separate
 * from the registry: it is plain data, looked up by screen id when a screen becomes current, so a
 * new screen needs its id in the list here as well as a row in the table if it has widgets of its
 * own.
 */
#include "ui/screen_table.h"

#include "missions/storyboard.h"
#include "ui/frontend/briefing.h"
#include "ui/frontend/campaign_map.h"
#include "ui/frontend/credits.h"
#include "ui/frontend/mission_lists.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/frontend/chat_window.h"
#include "ui/frontend/hub_screens.h"
#include "ui/frontend/mp_connect.h"
#include "ui/frontend/mp_setup.h"
#include "ui/frontend/outcome_screens.h"
#include "ui/frontend/startup_screens.h"
#include "ui/ingame/freebuild_launcher.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/speaker_box.h"
#include "ui/debug_windows.h"
#include "ui/editor/editor_tools.h"
#include "ui/editor_menus.h"
#include "ui/editor/scenario_editor_screen.h"
#include "ui/help.h"
#include "ui/menu_panels.h"
#include "ui/screens.h"
#include "ui/tutorial_box.h"

namespace vk {

namespace {

// Screens whose widget table holds no record. 21, 33 and 49 share one.
Widget g_shared_empty_table[] = {{}};
Widget g_story_table[] = {{}};
Widget g_intro_table[] = {{}};
// Four rows of the widget table point at this one object: 21, 33, 40 and 49. Anything written to
// the list while one of these screens is current, such as its origin, is therefore seen by the
// other three.
WidgetList g_shared_empty_list(g_shared_empty_table);
WidgetList g_story_list(g_story_table);
WidgetList g_intro_list(g_intro_table);

// Holds id 0 in the registry without callbacks. The frame code does not look this id up; it draws
// the box with the "no views" text instead.
Screen g_screen_none;
Screen g_screen_blank;

// A screen registered with these empty callbacks leaves the picture as it is, whereas an id
// without a record gets the "no views" box over a black surface.
void blank_enter(int32_t) {}
void blank_draw() {}

// Every screen id of the program but 0. A screen whose own work is not built
// yet is registered with empty callbacks: it draws nothing of its own.
constexpr int32_t SCREEN_IDS[] = {
    SCREEN_EDITOR_PAUSE,
    SCREEN_STARTUP,
    SCREEN_EDITOR_VIEW,
    SCREEN_GAME,
    SCREEN_GAME_INFO,
    SCREEN_EDITOR_MENU,
    SCREEN_NEW_MAP_KIND,
    SCREEN_MP_ENTRY,
    SCREEN_LOBBY,
    SCREEN_MP_ENTRY_ALT,
    SCREEN_HELP,
    SCREEN_HUB_MAIN,
    SCREEN_HUB_SINGLE_PLAYER,
    SCREEN_HUB_START,
    SCREEN_STORY,
    SCREEN_CAMPAIGN_MAP,
    SCREEN_BRIEFING,
    SCREEN_VICTORY,
    SCREEN_DEFEAT,
    SCREEN_NEW_MAP_SIZE,
    SCREEN_NEW_MAP_OPTIONS,
    SCREEN_MP_LAUNCH,
    SCREEN_SCENARIO_LIST,
    SCREEN_SCENARIO_TYPE,
    SCREEN_MILITARY_MISSIONS,
    SCREEN_ECONOMIC_MISSIONS,
    SCREEN_PLAYER_NAME,
    SCREEN_MAIN_MENU,
    SCREEN_COMBAT_MENU,
    SCREEN_ECONOMICS_MENU,
    SCREEN_BUILDER_MENU,
    SCREEN_CREDITS,
    SCREEN_EDITOR_LOAD,
    SCREEN_INTRO,
    SCREEN_BLANK,
    SCREEN_SCENARIO_EDITOR,
};
constexpr int32_t SCREEN_ID_COUNT = static_cast<int32_t>(sizeof SCREEN_IDS / sizeof SCREEN_IDS[0]);
// The 36 ids above and id 0 make 37. An id added to the list without raising the constant stops
// the build; an id added to the enum alone is not caught here.
static_assert(SCREEN_ID_COUNT + 1 == REGISTERED_SCREEN_COUNT);
Screen g_unbuilt_screens[SCREEN_ID_COUNT];

}  // namespace

// Looks up each id and registers a blank record where none is found, so it has to run after the
// real screens. Run earlier, it would leave a second record for an id that is registered later.
// Each id has its own slot in the array because a record can stand in the list only once.
void register_unbuilt_screens() {
    for (int32_t i = 0; i < SCREEN_ID_COUNT; ++i)
        if (find_screen(SCREEN_IDS[i]) == nullptr)
            register_screen(g_unbuilt_screens[i], SCREEN_IDS[i], blank_enter, blank_draw, blank_draw);
}

// Each screen's widget list joins this table with the screen.
const ScreenWidgetEntry SCREEN_WIDGET_TABLE[] = {
    {SCREEN_EDITOR_VIEW, &g_editor_view_list},
    {SCREEN_GAME, &g_game_view_list},
    {SCREEN_GAME_INFO, &g_info_view_list},
    {SCREEN_MP_ENTRY_ALT, &g_shared_empty_list},
    {SCREEN_STORY, &g_story_list},
    {SCREEN_MP_LAUNCH, &g_shared_empty_list},
    {SCREEN_SCENARIO_LIST, &g_scenario_list_widgets},
    {SCREEN_STARTUP, &g_startup_list},
    {SCREEN_PLAYER_NAME, &g_shared_empty_list},
    {SCREEN_MAIN_MENU, &g_main_menu_list},
    {SCREEN_COMBAT_MENU, &g_combat_menu_list},
    {SCREEN_ECONOMICS_MENU, &g_economics_menu_list},
    {SCREEN_BUILDER_MENU, &g_builder_menu_list},
    {SCREEN_INTRO, &g_intro_list},
    {SCREEN_BLANK, &g_shared_empty_list},
    {SCREEN_HUB_MAIN, &g_hub_main_list},
    {SCREEN_HUB_SINGLE_PLAYER, &g_hub_single_list},
    {SCREEN_HUB_START, &g_hub_start_list},
    {SCREEN_HELP, &g_help_screen_list},
    {SCREEN_MP_ENTRY, &g_mp_entry_list},
    {SCREEN_LOBBY, &g_mp_setup_list},
    {SCREEN_BRIEFING, &g_briefing_list},
    {SCREEN_MILITARY_MISSIONS, &g_military_missions_list},
    {SCREEN_ECONOMIC_MISSIONS, &g_economic_missions_list},
    {SCREEN_EDITOR_PAUSE, &g_editor_pause_list},
    {SCREEN_EDITOR_MENU, &g_editor_menu_list},
    {SCREEN_NEW_MAP_SIZE, &g_new_map_size_list},
    {SCREEN_SCENARIO_TYPE, &g_scenario_type_list},
    {SCREEN_EDITOR_LOAD, &g_editor_load_list},
    {SCREEN_CAMPAIGN_MAP, &g_campaign_map_list},
    {SCREEN_CREDITS, &g_credits_list},
    {SCREEN_SCENARIO_EDITOR, &g_scenario_editor_list},
    {SCREEN_VICTORY, &g_outcome_list},
    {SCREEN_DEFEAT, &g_outcome_list},
    {-1, nullptr},
};

// Each screen registers here with its callbacks as it is built; the screens
// not built yet follow with empty callbacks, so every id has one record.
void register_all_screens() {
    // Dropping the head is enough to start over: registering a record overwrites its link to the
    // next one.
    screen_registry = nullptr;
    screen_register_id(g_screen_none, SCREEN_NONE);
    // Registered by name, so the filling step below finds 49 taken and leaves it alone.
    register_screen(g_screen_blank, SCREEN_BLANK, blank_enter, blank_draw, blank_draw);
    register_game_view_screens();
    register_custom_scenario_screen();
    register_story_screen();
    register_startup_screens();
    register_frontend_menu_screens();
    register_hub_screens();
    register_briefing_screen();
    register_campaign_map_screen();
    register_credits_screen();
    register_mission_list_screens();
    register_outcome_screens();
    register_freebuild_launcher();
    register_help_screen();
    register_mp_entry_screen();
    register_mp_setup_screens();
    register_chat_window();
    register_editor_menu_screens();
    register_scenario_editor_screen();
    // Has to stay below the screen registrations above, as it fills only the ids they left open.
    register_unbuilt_screens();
    // The menu panels and file lists show in the main popup window.
    register_menu_panel_popups();
    register_map_options_popup();
    register_debug_popups();
    register_help_popups();
    register_speaker_box_popup();
    register_tutorial_popups();
}

}  // namespace vk
