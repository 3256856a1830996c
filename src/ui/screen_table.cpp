#include "ui/screen_table.h"

#include "missions/storyboard.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/frontend/startup_screens.h"
#include "ui/ingame/game_views.h"
#include "ui/screens.h"

namespace vk {

namespace {

// Screens whose widget table holds no record. 19, 21, 33 and 49 share one.
Widget g_shared_empty_table[] = {{}};
Widget g_editor_view_table[] = {{}};
Widget g_story_table[] = {{}};
Widget g_credits_table[] = {{}};
Widget g_intro_table[] = {{}};
WidgetList g_shared_empty_list(g_shared_empty_table);
WidgetList g_editor_view_list(g_editor_view_table);
WidgetList g_story_list(g_story_table);
WidgetList g_credits_list(g_credits_table);  // also serves the side help popup
WidgetList g_intro_list(g_intro_table);

Screen g_screen_none;
Screen g_screen_blank;

void blank_enter(int32_t) {}
void blank_draw() {}

}  // namespace

// Each screen's widget list joins this table with the screen.
const ScreenWidgetEntry SCREEN_WIDGET_TABLE[] = {
    {SCREEN_EDITOR_VIEW, &g_editor_view_list},
    {SCREEN_GAME, &g_game_view_list},
    {SCREEN_GAME_INFO, &g_info_view_list},
    {SCREEN_MP_ENTRY, &g_shared_empty_list},
    {SCREEN_MP_ENTRY_ALT, &g_shared_empty_list},
    {SCREEN_STORY, &g_story_list},
    {SCREEN_MP_LAUNCH, &g_shared_empty_list},
    {SCREEN_STARTUP, &g_startup_list},
    {SCREEN_PLAYER_NAME, &g_shared_empty_list},
    {SCREEN_MAIN_MENU, &g_main_menu_list},
    {SCREEN_COMBAT_MENU, &g_combat_menu_list},
    {SCREEN_ECONOMICS_MENU, &g_economics_menu_list},
    {SCREEN_BUILDER_MENU, &g_builder_menu_list},
    {SCREEN_CREDITS, &g_credits_list},
    {SCREEN_INTRO, &g_intro_list},
    {SCREEN_BLANK, &g_shared_empty_list},
    {-1, nullptr},
};

// Each screen registers here with its callbacks as it is built; a screen id
// with no record shows the "No views have been found." box.
void register_all_screens() {
    screen_registry = nullptr;
    screen_register_id(g_screen_none, SCREEN_NONE);
    register_screen(g_screen_blank, SCREEN_BLANK, blank_enter, blank_draw, blank_draw);
    register_game_view_screens();
    register_story_screen();
    register_startup_screens();
    register_frontend_menu_screens();
}

}  // namespace vk
