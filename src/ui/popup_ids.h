// The popup window ids (`open_popup`, `PopupWindow.open_id`).
#pragma once

#include <cstdint>

namespace vk {

enum PopupId : int32_t {
    POPUP_NONE = -1,
    POPUP_DEBUG_LORDS = 1,                      // lords' economy debug page
    POPUP_DEBUG_PERSONS = 2,                    // person table debug page
    POPUP_DEBUG_SIEGE_AI = 3,                   // siege planner debug page
    POPUP_DEBUG_NET = 4,                        // network statistics
    POPUP_GAME_MENU = 5,                        // in-game menu
    POPUP_VIDEO_OPTIONS = 6,                    // video options
    POPUP_SOUND_OPTIONS = 7,                    // sound options
    POPUP_INFO_PANEL = 8,                       // titled panel with a Back button
    POPUP_LOAD_GAME = 9,                        // load list
    POPUP_SAVE_GAME = 10,                       // save list with name field
    POPUP_CONFIRM = 11,                         // yes/no question
    POPUP_OPTIONS = 12,                         // options menu
    POPUP_GAME_OPTIONS = 13,                    // game options
    POPUP_PROGRESS = 14,                        // load/save progress bar
    POPUP_HELP_DOCKED = 15,                     // docked help page
    POPUP_MP_CONNECT = 17,                      // network connection
    POPUP_MP_SESSIONS = 18,                     // session list
    POPUP_SPEAKER_MESSAGE = 19,                 // speaker message text
    POPUP_MP_FIND = 21,                         // searching for sessions
    POPUP_HUB_NAME = 22,                        // name entry of the hub screens
    POPUP_SLIDER = 23,                          // slider (second window)
    POPUP_LIST_MENU = 24,                       // ten-row list (opened by nothing)
    POPUP_HELP_TEXT_EDIT = 25,                  // help editor as a text editor
    POPUP_HELP_BRIEFING = 26,                   // help page of the briefing
    POPUP_CHAT = 27,                            // multiplayer chat
    POPUP_HELP_LARGE = 28,                      // large help page
    POPUP_CONFIRM_WIDE = 29,                    // wider yes/no question
    POPUP_HELP_SIDE = 30,                       // help on the right half
    POPUP_MAP_SAVE_OPTIONS = 31,                // map save options
    POPUP_LOBBY_OPTION = 32,                    // lobby option chooser
    POPUP_MP_GAME_MENU = 33,                    // multiplayer in-game menu
    POPUP_MP_END_VOTE = 34,                     // vote on a proposed end of game
    POPUP_CHANGE_NAME = 35,                     // change the player name
    POPUP_ENTER_NAME = 36,                      // first player-name entry
    POPUP_LOBBY_OPTION_TALL = 37,               // taller lobby option chooser
    POPUP_FREEBUILD_INVASION = 38,              // free-build invasion set-up
    POPUP_FREEBUILD_EVENTS = 39,                // free-build event list
    POPUP_FREEBUILD_MENU = 40,                  // free-build launcher
    POPUP_FREEBUILD_EVENT_CONFIRM = 41,         // launch a free-build event
    POPUP_EDITOR_MESSAGE_PICKER = 100,          // message picker
    POPUP_EDITOR_ALLOWED_GOODS = 101,           // allowed goods
    POPUP_EDITOR_STARTING_GOODS = 102,          // starting goods
    POPUP_EDITOR_INVASION = 103,                // invasion event
    POPUP_EDITOR_MESSAGE_EVENT = 104,           // message event
    POPUP_EDITOR_TRIGGER_EVENT = 105,           // trigger event
    POPUP_EDITOR_CONDITIONS = 108,              // trigger conditions
    POPUP_EDITOR_ACTIONS = 109,                 // trigger action
    POPUP_EDITOR_MESSAGE_EDIT = 110,            // message event without date fields
    POPUP_EDITOR_STARTING_TROOPS = 111,         // starting goods and troops
    POPUP_EDITOR_ALLOWED_BUILDINGS = 112,       // allowed buildings by group
    POPUP_TUTORIAL = 113,                       // tutorial text box
    POPUP_TUTORIAL_ALT = 114,                   // tutorial box with a further button
    POPUP_EDITOR_BUILDING_TOGGLES = 115,        // eight building toggles of a group
    POPUP_EDITOR_BUILDING_TOGGLES_SMALL = 116,  // three building toggles of a group
    POPUP_DEBUG_SPLINTER = 200,                 // network split box
    POPUP_DEBUG_SECTORS = 201,                  // sector map debug page
    POPUP_DEBUG_TILE = 202,                     // tile-under-pointer debug page
};

}  // namespace vk
