// The groups of the text table (`get_text (group, item)`) that the code
// names. Items inside a group are numbered by the group's own list.
#pragma once

#include <cstdint>

namespace vk {

enum TextGroup : int32_t {
    TEXT_GROUP_MONTHS = 1,           // items 0..11 the short forms (the date); + 12 in full
    TEXT_GROUP_GOOD_NAMES = 2,       // item = the good
    TEXT_GROUP_MENU_BUTTONS = 5,     // the front end's text buttons, item = user id
    TEXT_GROUP_LANGUAGE = 6,         // item 0 names the table's language
    TEXT_GROUP_BUILDINGS = 8,        // building names, hints and most tooltips
    TEXT_GROUP_PANEL_MESSAGES = 10,  // messages of the game view's info overlays
    TEXT_GROUP_MAP_SCREENS = 11,     // map and scenario list screens
    TEXT_GROUP_NETWORK = 74,         // network session texts
    TEXT_GROUP_MESSAGES = 76,        // the message line
    TEXT_GROUP_REFUSALS = 77,        // placement and action refusal reasons
    TEXT_GROUP_LOBBY = 79,           // the multiplayer set-up
    TEXT_GROUP_EDITOR_SLOTS = 81,    // labels of the scenario editor's slots
    TEXT_GROUP_REPORTS = 82,         // the report pages' titles and the church advice
    TEXT_GROUP_FIRST_NAMES = 84,     // `Chimp.first_name`
    TEXT_GROUP_SURNAMES = 85,        // `Chimp.surname`
    TEXT_GROUP_ACTIVITIES = 86,      // what a person does
    TEXT_GROUP_THOUGHTS = 89,        // a person's thought line
    TEXT_GROUP_LORD_NAMES = 97,      // item = owner + 1
    TEXT_GROUP_MISSION_NAMES = 197,
    TEXT_GROUP_EDITOR = 199,      // scenario editor titles and events
    TEXT_GROUP_MAP_TITLES = 219,  // titles of the built-in maps
};

}  // namespace vk
