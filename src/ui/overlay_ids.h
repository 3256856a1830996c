// The screen overlay ids (`show_overlay`, `overlay_visible`): the timed
// boxes and texts drawn over the game views.
#pragma once

#include <cstdint>

namespace vk {

enum OverlayId : int32_t {
    OVERLAY_BLANK = 0,            // nothing
    OVERLAY_STATUS_COUNT = 1,     // a counter of the game view
    OVERLAY_LINK_MODE = 2,        // the link-editing mode text
    OVERLAY_CHAT = 3,             // the latest chat messages
    OVERLAY_INFO_TEXT = 4,        // a panel message (value = item of its text group)
    OVERLAY_INFO_TEXT_HIGH = 5,   // the same, higher up
    OVERLAY_FRAME_RATE = 6,       // frame statistics
    OVERLAY_NUMBER = 7,           // the last time of the second stopwatch
    OVERLAY_MISSION_TITLE = 9,    // the mission number
    OVERLAY_STATUS_ICONS = 12,    // the game view's status icons
    OVERLAY_NO_TREE_GROWTH = 14,  // "No tree growth"
    OVERLAY_MP_RESULT = 16,       // result box of a networked game
    OVERLAY_MP_NOTICE = 17,       // a notice box of the networked game
    OVERLAY_SPARE = 18,           // nothing
    OVERLAY_MP_WAITING = 19,      // the resynchronisation box
    OVERLAY_WARNING = 20,         // warning text; the calendar stops while it shows
    OVERLAY_MP_OWNER = 21,        // owner of the building or person under the pointer
    OVERLAY_MP_LATENCY = 22,      // latency table
    OVERLAY_SELECTION_LOCK = 23,  // the selection lock text
    OVERLAY_GAME_SPEED = 24,      // the game speed
    OVERLAY_MP_PLAYERS = 25,      // player names and scores
    OVERLAY_NOTICE_BOX = 26,      // scenario notice with a progress bar
    OVERLAY_TIME_LIMIT = 27,      // scenario time limit
    OVERLAY_LAG_NOTICE = 28,      // a player is lagging
};

}  // namespace vk
