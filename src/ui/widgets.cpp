#include "ui/widgets.h"

namespace vk {

UiRoot g_ui_root;
WidgetList g_active_widget_list;
PopupWindow g_popup_main;
PopupWindow g_popup_slider;

// The widget registry, widget lists and popups arrive with the screens work.
void install_widget_registry() {}
void init_panel_slide(int32_t, int32_t) {}
void select_widget_list(int32_t) {}
void widget_list_input(WidgetList&) {}
void widget_list_run(WidgetList&, int32_t) {}
void widget_list_tooltip(WidgetList&) {}
void popup_input(PopupWindow&) {}
void draw_popup(PopupWindow&) {}

}  // namespace vk
