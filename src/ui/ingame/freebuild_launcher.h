// The launcher of a free-build custom game: F1 on a game screen opens a
// small panel that calls up, at once, the random events that scenarios
// script by triggers (some with an amount) and an invasion set up by the
// player (the attacking lord and the number of each kind of troop). Every
// panel is a menu panel; what it starts goes to the world as a command.
#pragma once

#include <cstdint>

namespace vk {

// The buttons' ids (their labels are text 199 of the same number).
enum FreebuildButton : int32_t {
    FREEBUILD_BUTTON_EVENTS = 23,
    FREEBUILD_BUTTON_INVASION = 46,
    FREEBUILD_BUTTON_CLOSE = 36,
    FREEBUILD_BUTTON_RUN = 37,
    FREEBUILD_BUTTON_ATTACK = 212,
    FREEBUILD_BUTTON_FIRST_INVADER = 9,  // 9..12: enemy lords 0..3
};

// The launcher's choices, set up afresh each time it opens.
struct FreebuildLauncher {
    int32_t troops[17] = {};  // sixteen troop slots (archers .. tunnellers); the 17th is cleared with them
    int32_t invader = 0;      // enemy lord 0..3
    int32_t event = 0;        // the event waiting on the amount panel
    int32_t event_max = 0;    // 10 or 50
    int32_t event_amount = 1;
};
extern FreebuildLauncher g_freebuild_launcher;

// F1 in a free-build custom game on a game screen: clears the choices and
// opens the launcher's first panel.
void freebuild_open_invasion_panel();
// The panels' buttons.
void freebuild_event_action(int32_t id);
// A troop button: its slider, from 0 to the slot's limit, where the fifteen
// counted slots (the tunnellers are not counted) stay within 500 in all.
void freebuild_troop_action(int32_t slot);
// The largest count the slot's slider offers now.
int32_t freebuild_troop_limit(int32_t slot);
// The total of the fifteen counted slots.
int32_t freebuild_invasion_total();
// Attaches the panels' content.
void register_freebuild_launcher();

}  // namespace vk
