#include "ui/frontend/standin_screens.h"

#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/widgets.h"

namespace vk {

namespace {

// Sprite-button entry of the builder's Back button.
constexpr int32_t BACK_BUILDER = 349;

constexpr StandinScreen STANDINS[] = {
    {SCREEN_EDITOR_MENU, "frontend_builder2.tgx", 11, 12, SCREEN_BUILDER_MENU, BACK_BUILDER, 10, 430},
    {SCREEN_NEW_MAP_SIZE, "frontend_builder2.tgx", 11, 20, SCREEN_BUILDER_MENU, BACK_BUILDER, 10, 430},
    {SCREEN_SCENARIO_TYPE, "frontend_builder2.tgx", 11, 27, SCREEN_NEW_MAP_SIZE, BACK_BUILDER, 10, 430},
    {SCREEN_EDITOR_LOAD, "frontend_builder2.tgx", 11, 34, SCREEN_BUILDER_MENU, BACK_BUILDER, 10, 460},
    {SCREEN_CREDITS, "credits_1.tgx", 0, 0, SCREEN_MAIN_MENU, 0, 0, 0},
};
constexpr int32_t STANDIN_COUNT = static_cast<int32_t>(sizeof STANDINS / sizeof STANDINS[0]);

Screen g_screens[STANDIN_COUNT];
int32_t g_picture = -1;
int32_t g_pressed = 0;  // a left press was seen on a screen left by a click

void back_draw(int32_t user_id);

// The Back button: placed and given its art at each entry.
Widget g_back_table[] = {
    {WIDGET_BUTTON, 10, 430, 150, 40, standin_back, 0, back_draw, BACK_BUILDER, WIDGET_STYLE_SPRITE, 325},
    {},
};

// A click anywhere: a press on the screen, then its release.
void click_anywhere(int32_t) {
    const CursorSet& c = g_cursor_set;
    if (c.left_pressed) {
        g_pressed = 1;
        return;
    }
    if (c.left_released && g_pressed) {
        g_pressed = 0;
        standin_back(0);
    }
}

Widget g_click_table[] = {
    {WIDGET_FRAME, 0, 0, 0, 0, click_anywhere, 0},
    {},
};

const StandinScreen* current() { return standin_screen(g_screen_state.screen); }

void back_draw(int32_t) {
    const CurrentControl& cc = current_control;
    const SpriteButtonEntry* e = sprite_button_entry(cc.sprite_index);
    if (e != nullptr && g_sprite_store.image_index(e->collection, e->base_frame) != 0) {
        draw_current_sprite_button();
        return;
    }
    // No art: a plain box with the text table's "Back".
    const Display& d = g_display;
    fill_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1,
              d.ui_colours[cc.hover ? COLOUR_GOLD : COLOUR_PARCHMENT]);
    draw_rect_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, d.ui_colours[COLOUR_BLACK]);
    draw_text(get_text(74, 17), cc.x, cc.y + 12, cc.width, 0, 18, 0, 0);
}

void standin_enter(int32_t screen) {
    const StandinScreen* s = standin_screen(screen);
    SpriteStore& store = g_sprite_store;
    store.bottom_slot_count = 0;
    g_picture = s != nullptr && s->picture != nullptr ? store.load_image_to_pool(s->picture) : -1;
    g_pressed = 0;
    if (s != nullptr && s->back_entry != 0) {
        Widget& back = g_back_table[0];
        back.x = s->back_x;
        back.y = s->back_y;
        back.param = s->back_entry;
    }
}

void standin_frame() {
    draw_frontend_picture(g_picture);
    const StandinScreen* s = current();
    if (s == nullptr || s->title_group == 0) return;
    const Display& d = g_display;
    const int32_t x = d.game_origin_x + 48, y = d.game_origin_y + 6;
    shade_rect(x, y, x + 703, y + 49, 20);
    draw_rect_outline(x, y, x + 703, y + 49, d.ui_colours[COLOUR_BLACK]);
    draw_text(get_text(s->title_group, s->title_item), x, y + 17, 704, FRONTEND_TEXT_HIGHLIGHT, 17, 0, 0);
}

}  // namespace

WidgetList g_standin_back_list(g_back_table);
WidgetList g_standin_click_list(g_click_table);

const StandinScreen* standin_screen(int32_t screen) {
    for (const StandinScreen& s : STANDINS)
        if (s.screen == screen) return &s;
    return nullptr;
}

void standin_back(int32_t) {
    const StandinScreen* s = current();
    // Nothing on the screen reacts while a popup or menu panel is open over it.
    if (s == nullptr || g_menu_panel_stack.open_panel != 0 || g_popup_main.open_id != -1) return;
    set_screen(s->back_screen, 0);
    reset_mouse_clicks();
}

void register_standin_screens() {
    for (int32_t i = 0; i < STANDIN_COUNT; ++i)
        if (find_screen(STANDINS[i].screen) == nullptr)
            register_screen(g_screens[i], STANDINS[i].screen, standin_enter, standin_frame, standin_frame);
}

}  // namespace vk
