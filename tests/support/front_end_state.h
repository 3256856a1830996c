// Puts back what a whole-program run (win_main) leaves behind in the front
// end: the settings it applied, the screen, panels, text fields and popup.
#pragma once

#include "platform/display/display.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/sound/sound_system.h"
#include "ui/menu_panels.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/world_view.h"

namespace vk::test {

inline void reset_front_end_state() {
    g_screen_state = ScreenState{};
    g_game_facts = GameFacts{};
    g_menu_panel_stack = MenuPanelStack{};
    g_edit_fields = EditFieldSet{};
    g_popup_main.open_id = -1;
    g_popup_main.pointer_over = 0;
    g_world_view.zoom = 0;
    g_display.screen_mode = 1;
    g_key_scroll.speed = 0;
    g_cursor_set.cursor_group = 0;
    SoundSystem& s = g_sound_system;
    for (int32_t& p : s.stream_percent) p = 100;
    s.effects_volume = 100;
    s.enabled = 0;
}

}  // namespace vk::test
