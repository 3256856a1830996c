// The screen ids of the screen registry (`ScreenState.current_screen`) and
// the game modes (`GameFacts.game_mode`, net/game_facts.h).
#pragma once

#include "net/game_facts.h"

#include <cstdint>

namespace vk {

enum ScreenId : int32_t {
    SCREEN_NONE = 0,
    SCREEN_EDITOR_PAUSE = 1,
    SCREEN_STARTUP = 3,
    SCREEN_EDITOR_VIEW = 12,
    SCREEN_GAME = 14,
    SCREEN_GAME_INFO = 16,
    SCREEN_EDITOR_MENU = 17,
    SCREEN_NEW_MAP_KIND = 18,
    SCREEN_MP_ENTRY = 19,
    SCREEN_LOBBY = 20,
    SCREEN_MP_ENTRY_ALT = 21,
    SCREEN_HELP = 22,
    SCREEN_HUB_MAIN = 23,
    SCREEN_HUB_SINGLE_PLAYER = 24,
    SCREEN_HUB_START = 25,
    SCREEN_STORY = 26,
    SCREEN_CAMPAIGN_MAP = 27,
    SCREEN_BRIEFING = 28,
    SCREEN_VICTORY = 29,
    SCREEN_DEFEAT = 30,
    SCREEN_NEW_MAP_SIZE = 31,
    SCREEN_NEW_MAP_OPTIONS = 32,
    SCREEN_MP_LAUNCH = 33,
    SCREEN_SCENARIO_LIST = 35,
    SCREEN_SCENARIO_TYPE = 37,
    SCREEN_MILITARY_MISSIONS = 38,
    SCREEN_ECONOMIC_MISSIONS = 39,
    SCREEN_PLAYER_NAME = 40,
    SCREEN_MAIN_MENU = 41,
    SCREEN_COMBAT_MENU = 42,
    SCREEN_ECONOMICS_MENU = 43,
    SCREEN_BUILDER_MENU = 44,
    SCREEN_CREDITS = 45,
    SCREEN_EDITOR_LOAD = 47,
    SCREEN_INTRO = 48,
    SCREEN_BLANK = 49,
    SCREEN_SCENARIO_EDITOR = 1002,
};
// Screens registered by the program, 0 included.
constexpr int32_t REGISTERED_SCREEN_COUNT = 37;

// The game modes (GAME_MODE_): net/game_facts.h.

}  // namespace vk
