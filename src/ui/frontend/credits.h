// The credits (screen 45): the credits page of the help file scrolls up in
// the right half of the screen while pictures cross-fade in the left half.
// Opened from the main menu it cycles four pictures for as long as it shows;
// at the end of the campaign (the closing credits) it fades in one closing
// picture and keeps it. Down speeds the text (Shift more so); a left press
// returns to the main menu.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t CREDITS_PICTURES = 4;
constexpr int32_t CREDITS_SCROLL_START = -600;  // the text's offset when it starts below the window

struct CreditsState {
    int32_t picture = 0;     // 0..3, the picture shown
    int32_t fade_state = 1;  // 1 fading in, 0 holding, -1 fading out
    int32_t shade = 0;       // 0 (dark) .. 32 (fully shown)
    uint32_t fade_start = 0;
    uint32_t scroll_start = 0;
    int32_t slot[CREDITS_PICTURES] = {-1, -1, -1, -1};  // pool slot of each picture (the closing one in 0)
    int32_t left_was_down = 0;                          // the left button as the last frame saw it
};

extern CreditsState g_credits;

void credits_on_enter(int32_t screen);
void credits_on_redraw();
void credits_on_frame();
// One frame of the screen at `now`: the fade, the scroll (moved on by
// `hurry_ms` for the Down key), and the help panel asked to redraw when
// either moved. Returns whether anything moved.
bool credits_step(uint32_t now, uint32_t hurry_ms);

struct WidgetList;
extern WidgetList g_credits_list;
void register_credits_screen();

}  // namespace vk
