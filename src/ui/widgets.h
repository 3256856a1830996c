// Widget lists, the interface root and the popup windows.
#pragma once

#include <cstdint>

namespace vk {

struct UiRoot {
    int32_t panel_x = 0;  // screen position of the 800x600 layout's top-left corner
    int32_t panel_y = 0;
    int32_t panel_sliding = 0;
};

extern UiRoot g_ui_root;

struct WidgetList {
    int32_t origin_x = 0;
    int32_t origin_y = 0;
};

// The active widget list of the interface root.
extern WidgetList g_active_widget_list;

void install_widget_registry();
void init_panel_slide(int32_t x, int32_t y);
void select_widget_list(int32_t screen);
void widget_list_input(WidgetList& list);
void widget_list_run(WidgetList& list, int32_t pass);
void widget_list_tooltip(WidgetList& list);

struct PopupWindow {
    int32_t open_id = -1;       // -1: no popup open
    int32_t pointer_over = 0;   // the pointer is over the popup
};

extern PopupWindow g_popup_main;
extern PopupWindow g_popup_slider;

void popup_input(PopupWindow& popup);
void draw_popup(PopupWindow& popup);

}  // namespace vk
