#include "missions/storyboard.h"

#include "ui/screens.h"

namespace vk {

namespace {

Screen g_story_screen;

void story_enter(int32_t) { set_screen(g_game_facts.mission == 1000 ? SCREEN_PLAYER_NAME : SCREEN_MAIN_MENU, 0); }

void story_draw() {}

}  // namespace

void register_story_screen() { register_screen(g_story_screen, SCREEN_STORY, story_enter, story_draw, story_draw); }

}  // namespace vk
