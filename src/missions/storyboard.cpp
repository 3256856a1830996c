#include "missions/storyboard.h"

#include "missions/mission_start.h"
#include "ui/screens.h"

namespace vk {

namespace {

Screen g_story_screen;

// Until the story scenes play, the screen goes on at once: the intro to the
// player's name, a military mission's opening to its briefing, anything
// else (the closing story) to the main menu.
void story_enter(int32_t) {
    const GameFacts& f = g_game_facts;
    int32_t next = SCREEN_MAIN_MENU;
    if (f.mission == 1000) next = SCREEN_PLAYER_NAME;
    else if (f.game_mode == GAME_MODE_MILITARY && mission_exists(f.mission)) next = SCREEN_BRIEFING;
    set_screen(next, 0);
}

void story_draw() {}

}  // namespace

void register_story_screen() { register_screen(g_story_screen, SCREEN_STORY, story_enter, story_draw, story_draw); }

}  // namespace vk
