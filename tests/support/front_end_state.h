// Puts back what a whole-program run (win_main) or a test of the menus
// leaves behind in the front end: the settings it applied, the screen,
// panels, text fields and popup, the editor menus' map flags and the
// multiplayer setup's map preview.
#pragma once

#include "platform/display/display.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/sound/sound_system.h"
#include "ui/editor_menus.h"
#include "ui/frontend/mp_setup.h"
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
    map_multiplayer = editor_test_run = map_size = map_ready = map_modified = map_named = 0;
    castle_has_keep = map_save_kind = map_player_count = 0;
    description_text_height = description_scroll_offset = 0;
    g_setup_preview = SetupPreview{};
}

}  // namespace vk::test
