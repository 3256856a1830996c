/*
 * Builds and runs the in-game menu panels: widget tables lay out the rows, frame callbacks paint
 * the titled box, and action callbacks answer the clicks. PANEL_CONTENT joins the three, and
 * register_menu_panel_popups hands it to the popup system. push_menu_panel and pop_menu_panel keep
 * the shared g_menu_panel_stack in step with the main popup window, and text fields stay locked
 * from the first push until close_menu_panels. Option panels work on pending copies in that same
 * state: video and game options are written back by their apply entry, while sound changes take
 * effect at once. Yes/no questions store their number there before the confirm panel is pushed,
 * and menu_confirm acts on it.
 */
#include "ui/menu_panels.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "missions/message_queue.h"
#include "missions/scenario.h"
#include "net/chore_types.h"
#include "net/game_end.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "platform/host_interface.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/sound/music_director.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "platform/text/text_groups.h"
#include "ui/editor_menus.h"
#include "ui/file_lists.h"
#include "ui/frontend/campaign_progress.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/frontend/mp_setup.h"
#include "ui/help.h"
#include "ui/ingame/game_views.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "world/world_view.h"

#include <algorithm>

namespace vk {

// An open_panel of 0 means that nothing has been pushed. The multiplayer game menu is opened
// straight through open_popup and leaves this state alone, so a visible popup does not imply a
// non-zero open_panel.
MenuPanelStack g_menu_panel_stack;

namespace {

// Widget ids mostly double as item numbers in this text group. Changing an id in a table therefore
// changes the caption as well as the case its action has to handle.
constexpr int32_t LABEL_GROUP = 74;
// Red is the lowest byte: the hovered colour splits into blue CC, green FA and red FF.
constexpr int32_t COLOUR_HOVERED = 0x00CCFAFF;  // 0x00BBGGRR
constexpr int32_t COLOUR_NORMAL = 0x00C2F0EB;
constexpr int32_t COLOUR_UNAVAILABLE = 0x007F7F7F;

// Makes field n the edited one with the lock released for the change.
void edit_field_unlocked(int32_t n, bool caret_to_end) {
    EditFieldSet& f = g_edit_fields;
    // The old lock value is put back rather than forced to 1, so a caller that runs with the
    // fields unlocked does not find them locked afterwards.
    const int32_t held = f.field_locked;
    f.field_locked = 0;
    f.begin_text_field_edit(n);
    if (caret_to_end) f.text_field_caret_to_end();
    f.field_locked = held;
}

// Leaves the stack alone; push_menu_panel and pop_menu_panel set open_panel before they call this.
void open_in_main_window(int32_t panel) { open_popup(g_popup_main, panel, 1); }

// Both 1 and 2 count as networked. The leave question tells them apart: 2 is set by mp_menu_action
// to mark a player who is leaving the network.
bool networked() { return g_net_session.networked != 0; }

// The game menu's help entry opens the main help page in the large window.
constexpr int32_t GAME_MENU_HELP = 26;
bool help_entry_shown() { return game_menu_entry_shown(GAME_MENU_HELP); }

// Restart applies in the campaigns and in custom scenarios.
bool restart_available() {
    // Drawing and clicking both ask this function, so a grey restart entry is also one that
    // ignores the click.
    const int32_t mode = g_game_facts.game_mode;
    return mode == GAME_MODE_MILITARY || mode == GAME_MODE_ECONOMIC || mode == GAME_MODE_CUSTOM;
}

void play_advisor(int32_t line) { g_sound_director.play_advisor_line(line); }

// --- widget tables (positions relative to the panel's corner) ---

constexpr int32_t MEMBER = WIDGET_BUTTON | WIDGET_GROUP_MEMBER;

// Declared ahead because the tables below store these addresses before the definitions appear.
void game_menu_draw(int32_t id);
void options_label_draw(int32_t id);
void video_options_draw(int32_t id);
void sound_options_draw(int32_t id);
void game_options_draw(int32_t id);
void menu_label_draw(int32_t id);
void mp_menu_draw(int32_t id);
void volume_slider_draw(int32_t id, int32_t pos, int32_t value, int32_t knob, int32_t dragging);
void speed_slider_draw(int32_t id, int32_t pos, int32_t value, int32_t knob, int32_t dragging);

// The header row carries the action and the draw callback for the member rows after it, whose own
// callback fields are null. A member's id is what both callbacks receive. Each table closes with
// an empty row, so new entries go above it. The rows here are 32 pixels apart: 78, 110, 142 and so
// on down to 302.
Widget g_game_menu_table[] = {
    {WIDGET_GROUP_HEADER, 0, 0, 0, 0, game_menu_action, 0, game_menu_draw},
    {MEMBER, 100, 78, 300, 27, nullptr, 3, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 100, 110, 300, 27, nullptr, 2, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 100, 142, 300, 27, nullptr, 24, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 100, 174, 300, 27, nullptr, 26, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 100, 206, 300, 27, nullptr, 44, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 100, 238, 300, 27, nullptr, 7, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 100, 270, 300, 27, nullptr, 9, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 100, 302, 300, 27, nullptr, 10, nullptr, 0, WIDGET_STYLE_DRAWN},
    {},
};
// Entries 25, 4, 5 and 45 each open a further panel, and 17 goes back. The rows are 35 pixels
// apart, with 45 before the last one to set it off from the others.
Widget g_options_table[] = {
    {WIDGET_GROUP_HEADER, 0, 0, 0, 0, options_menu_action, 0, options_label_draw},
    {MEMBER, 100, 100, 300, 27, nullptr, 25, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 100, 135, 300, 27, nullptr, 4, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 100, 170, 300, 27, nullptr, 5, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 100, 205, 300, 27, nullptr, 45, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 100, 250, 300, 27, nullptr, 17, nullptr, 0, WIDGET_STYLE_DRAWN},
    {},
};
// The zoom toggle (12) and its state (-2) sit in the row below the scroll
// speed, beside the cursor choice.
Widget g_video_table[] = {
    {WIDGET_GROUP_HEADER, 0, 0, 0, 0, video_options_action, 0, video_options_draw},
    {MEMBER, 50, 130, 180, 27, nullptr, 11, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 270, 130, 180, 27, nullptr, -1, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 50, 165, 180, 27, nullptr, 16, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 270, 165, 180, 27, nullptr, -3, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 270, 200, 100, 27, nullptr, 12, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 380, 200, 70, 27, nullptr, -2, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 104, 215, 32, 32, nullptr, -10, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 140, 215, 32, 32, nullptr, -20, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 50, 270, 180, 27, nullptr, 18, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 270, 270, 180, 27, nullptr, 17, nullptr, 0, WIDGET_STYLE_DRAWN},
    {},
};
// The sliders stand before the group header and bring their own callbacks; their ids 0, 1 and 2
// mean music, effects and speech in volume_slider. Ids 35 to 37 are the captions on the same rows,
// and -2 to -4 are the small buttons between caption and slider that reset the volume. Negative
// ids cannot collide with text item numbers.
Widget g_sound_table[] = {
    {WIDGET_HSLIDER, 270, 145, 180, 27, nullptr, 0, nullptr, 20, WIDGET_STYLE_SLIDER, 0, volume_slider,
     volume_slider_draw},
    {WIDGET_HSLIDER, 270, 180, 180, 27, nullptr, 1, nullptr, 20, WIDGET_STYLE_SLIDER, 0, volume_slider,
     volume_slider_draw},
    {WIDGET_HSLIDER, 270, 215, 180, 27, nullptr, 2, nullptr, 20, WIDGET_STYLE_SLIDER, 0, volume_slider,
     volume_slider_draw},
    {WIDGET_GROUP_HEADER, 0, 0, 0, 0, sound_options_action, 0, sound_options_draw},
    {MEMBER, 40, 145, 200, 27, nullptr, 35, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 40, 180, 200, 27, nullptr, 36, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 40, 215, 200, 27, nullptr, 37, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 40, 110, 200, 27, nullptr, 34, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 270, 110, 180, 27, nullptr, -1, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 245, 145, 20, 27, nullptr, -2, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 245, 180, 20, 27, nullptr, -3, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 245, 215, 20, 27, nullptr, -4, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 100, 270, 300, 27, nullptr, 17, nullptr, 0, WIDGET_STYLE_DRAWN},
    {},
};
// Id 15 is the caption of the speed slider, 33 toggles the tooltips and -1 shows their state. Id
// 18 applies both settings and 17 leaves without applying them.
Widget g_game_options_table[] = {
    {WIDGET_HSLIDER, 260, 130, 200, 27, nullptr, 0, nullptr, 20, WIDGET_STYLE_SLIDER, 0, speed_slider,
     speed_slider_draw},
    {WIDGET_GROUP_HEADER, 0, 0, 0, 0, game_options_action, 0, game_options_draw},
    {MEMBER, 40, 130, 200, 27, nullptr, 15, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 40, 165, 200, 27, nullptr, 33, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 260, 165, 200, 27, nullptr, -1, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 40, 220, 200, 27, nullptr, 18, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 260, 220, 200, 27, nullptr, 17, nullptr, 0, WIDGET_STYLE_DRAWN},
    {},
};
// info_panel_action compares with PANEL_BUTTON_BACK instead of a literal, so the id in this row
// has to match that constant.
Widget g_info_table[] = {
    {WIDGET_GROUP_HEADER, 0, 0, 0, 0, info_panel_action, 0, menu_label_draw},
    {MEMBER, 100, 85, 300, 27, nullptr, 17, nullptr, 0, WIDGET_STYLE_DRAWN},
    {},
};
// The answer constants are drawn through menu_label_draw, so each must be both the value
// menu_confirm tests and the text item of its button.
Widget g_confirm_table[] = {
    {WIDGET_GROUP_HEADER, 0, 0, 0, 0, menu_confirm, 0, menu_label_draw},
    {MEMBER, 105, 103, 100, 27, nullptr, MENU_ANSWER_YES, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 245, 103, 100, 27, nullptr, MENU_ANSWER_NO, nullptr, 0, WIDGET_STYLE_DRAWN},
    {},
};
// Same callbacks and ids as the narrow table, with the buttons further apart: yes covers x 80 to
// 180 and no 320 to 420. menu_confirm does not need to know which of the two was opened.
Widget g_confirm_wide_table[] = {
    {WIDGET_GROUP_HEADER, 0, 0, 0, 0, menu_confirm, 0, menu_label_draw},
    {MEMBER, 80, 103, 100, 27, nullptr, MENU_ANSWER_YES, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 320, 103, 100, 27, nullptr, MENU_ANSWER_NO, nullptr, 0, WIDGET_STYLE_DRAWN},
    {},
};
// This table and the end vote share one action and one draw callback, so their ids form a single
// range: 1 to 3 here, 4 and 5 there. A new entry in either needs a number free in both.
Widget g_mp_menu_table[] = {
    {WIDGET_GROUP_HEADER, 0, 0, 0, 0, mp_menu_action, 0, mp_menu_draw},
    {MEMBER, 50, 90, 300, 27, nullptr, 1, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 50, 140, 300, 27, nullptr, 2, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 50, 190, 300, 27, nullptr, 3, nullptr, 0, WIDGET_STYLE_DRAWN},
    {},
};
Widget g_end_vote_table[] = {
    {WIDGET_GROUP_HEADER, 0, 0, 0, 0, mp_menu_action, 0, mp_menu_draw},
    {MEMBER, 50, 95, 300, 27, nullptr, 4, nullptr, 0, WIDGET_STYLE_DRAWN},
    {MEMBER, 50, 146, 300, 27, nullptr, 5, nullptr, 0, WIDGET_STYLE_DRAWN},
    {},
};
void name_field_draw(int32_t id);
// There is no group header here, so each button names its own callbacks. The name field has no
// action of its own; it is there to be drawn, and the back button ends the edit.
Widget g_change_name_table[] = {
    {WIDGET_BUTTON, 80, 100, 340, 34, nullptr, 4, name_field_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 270, 170, 180, 27, change_name_action, PANEL_BUTTON_BACK, panel_button_draw, 0, WIDGET_STYLE_DRAWN},
    {},
};
void enter_name_draw(int32_t id);
// The field looks the same as in the rename panel. The button's 302 is also the item number
// enter_name_draw uses, but in text group 8 and not in LABEL_GROUP.
Widget g_enter_name_table[] = {
    {WIDGET_BUTTON, 80, 100, 340, 34, nullptr, 3, name_field_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 100, 160, 300, 27, enter_name_action, 302, enter_name_draw, 0, WIDGET_STYLE_DRAWN},
    {},
};

// PANEL_CONTENT keeps pointers to these lists, so they have static lifetime and stand after the
// tables they wrap.
WidgetList g_game_menu_list(g_game_menu_table);
WidgetList g_options_list(g_options_table);
WidgetList g_video_list(g_video_table);
WidgetList g_sound_list(g_sound_table);
WidgetList g_game_options_list(g_game_options_table);
WidgetList g_info_list(g_info_table);
WidgetList g_confirm_list(g_confirm_table);
WidgetList g_confirm_wide_list(g_confirm_wide_table);
WidgetList g_mp_menu_list(g_mp_menu_table);
WidgetList g_end_vote_list(g_end_vote_table);
WidgetList g_change_name_list(g_change_name_table);
WidgetList g_enter_name_list(g_enter_name_table);

// --- drawing ---

// The placed panel's corner, as the last draw left it.
int32_t g_panel_x = 0, g_panel_y = 0, g_panel_w = 0, g_panel_h = 0;

// Three looks come out of the two flags. An unavailable entry is grey and does not glow even under
// the pointer, a value button is lit all the time but keeps the plain face, and any other button
// follows the pointer in both face and colour.
void draw_label_button(const char* text, bool available, bool value_button) {
    CurrentControl& cc = current_control;
    const bool hover = cc.hover && available && !value_button;
    text_button_face(hover);
    const int32_t colour = !available ? COLOUR_UNAVAILABLE : (hover || value_button) ? COLOUR_HOVERED : COLOUR_NORMAL;
    draw_text(text, cc.x, cc.y + 7, cc.width, colour, 18, 0, 0);
}

// The id is used directly as a text item, so ids that have no caption of their own, such as the
// negative ones, must be handled before a draw callback falls through to this.
void label_of(int32_t id, bool available = true) { draw_label_button(get_text(LABEL_GROUP, id), available, false); }
void value_of(const char* text) { draw_label_button(text, true, true); }

// Greys entries under the same conditions in which game_menu_action refuses them: load (2) and
// save (3) in a networked game, restart (44) outside the restartable modes or during an editor
// test run. The two have to change together, since grey paint alone does not stop a click.
void game_menu_draw(int32_t id) {
    if (id == GAME_MENU_HELP && !help_entry_shown()) return;
    bool available = true;
    if ((id == 2 || id == 3) && networked()) available = false;
    if (id == 44 && (!restart_available() || editor_test_run)) available = false;
    label_of(id, available);
}

// The options menu's entries: a hovered one is drawn with a shadow.
void options_label_draw(int32_t id) {
    const CurrentControl& cc = current_control;
    text_button_face(cc.hover != 0);
    const char* text = get_text(LABEL_GROUP, id);
    if (cc.hover != 0) g_text_system.draw_text_shadowed(text, cc.x, cc.y + 7, cc.width, COLOUR_HOVERED, 0, 18, 0, 0);
    else draw_text(text, cc.x, cc.y + 7, cc.width, COLOUR_NORMAL, 18, 0, 0);
}

constexpr int32_t CURSOR_BUTTON_COLLECTION = 156, CURSOR_BUTTON_FRAME = 182;

// The video panel cycles through modes 1 and 2, but 3 or 4 can still be shown when the display is
// already in that mode as the panel opens. An unknown mode gives a blank button.
const char* mode_name(int32_t mode) {
    switch (mode) {
        case 1: return "800x600";
        case 2: return "1024x768";
        case 3: return "1280x1024";
        case 4: return "640x480";
        default: return "";
    }
}

// Negative ids show state and read the pending copies, so the panel displays a choice before it is
// applied. Positive ids are captions and fall through to label_of.
void video_options_draw(int32_t id) {
    const MenuPanelStack& m = g_menu_panel_stack;
    const CurrentControl& cc = current_control;
    switch (id) {
        case -1: value_of(mode_name(m.pending_screen_mode)); break;
        case -2: value_of(get_text(LABEL_GROUP, m.pending_zoom ? 13 : 14)); break;
        case -3: {
            // Indexed by scroll speed, and the text items are not in order: speed 0 shows item 20,
            // 1 shows 21 and 2 shows 19. The clamp keeps the index inside the array, so a speed of
            // 5 would read entry 2.
            static constexpr int32_t SPEED_LABEL[3] = {20, 21, 19};
            value_of(get_text(LABEL_GROUP, SPEED_LABEL[std::clamp(m.pending_key_scroll, 0, 2)]));
            break;
        }
        case -10:
        case -20: {
            // The two cursor sets' pictures, the chosen one lit: frames 182
            // and 183 of the frame tiles, 184 and 185 when chosen.
            const bool chosen = id == -10 ? m.pending_cursor_group == 2 : m.pending_cursor_group == 1;
            // Example: button -20 while cursor group 1 is pending gives 182 + 1 + 2 = 185.
            const int32_t frame = (id == -10 ? CURSOR_BUTTON_FRAME : CURSOR_BUTTON_FRAME + 1) + (chosen ? 2 : 0);
            g_sprite_store.draw_image(CURSOR_BUTTON_COLLECTION, frame, cc.x, cc.y);
            break;
        }
        default: label_of(id); break;
    }
}

// Captions 35 to 37 name the sliders and are not commands, so they are drawn as values that ignore
// the pointer. The reset buttons (-2 and below) have no text but do react to it.
void sound_options_draw(int32_t id) {
    const MenuPanelStack& m = g_menu_panel_stack;
    if (id == -1) value_of(get_text(LABEL_GROUP, m.pending_sound_on ? 13 : 14));
    else if (id <= -2) draw_label_button("", true, false);
    else if (id >= 35 && id <= 37) value_of(get_text(LABEL_GROUP, id));
    else label_of(id);
}

// Caption 15 belongs to the speed slider and is drawn as a value for that reason; it would
// otherwise light up like something to click.
void game_options_draw(int32_t id) {
    if (id == -1) value_of(get_text(LABEL_GROUP, g_menu_panel_stack.pending_tooltips ? 13 : 14));
    else if (id == 15) value_of(get_text(LABEL_GROUP, 15));
    else label_of(id);
}

void menu_label_draw(int32_t id) { label_of(id); }

// Ids are not text items in this pair of menus, so each one is mapped by hand. Entries 2 and 4
// share a text, and so do 3 and 5; the text of 2 and 4 is also the title of the vote panel.
void mp_menu_draw(int32_t id) {
    switch (id) {
        case 1: label_of(8); break;
        case 2: draw_label_button(get_text(76, 59), true, false); break;
        case 3: draw_label_button(get_text(76, 3), true, false); break;
        case 4: draw_label_button(get_text(76, 59), true, false); break;
        case 5: draw_label_button(get_text(76, 3), true, false); break;
        default: break;
    }
}

constexpr int32_t SLIDER_VALUE_FONT = 18;

// pos and knob are pixels along the track. With pos 0 and a knob of 20, the fill runs from x + 1
// to x + 18, one pixel inside the knob on either side. The number sits to the right: for a track
// at 270 that is 180 wide, a number 30 pixels wide starts at 470 - 15 = 455, so the panel must
// leave room there.
void slider_draw(int32_t pos, int32_t value, int32_t knob, int32_t dragging, bool shadowed) {
    const CurrentControl& cc = current_control;
    const Display& d = g_display;
    // The track is a stretched text button without the hover glow.
    text_button_face(false, -1);
    const uint16_t knob_colour = dragging ? d.pixel_from_rgb(0x29, 0x75, 0x20) : d.pixel_from_rgb(0xD7, 0xD2, 0xA4);
    fill_rect(cc.x + pos + 1, cc.y + 2, cc.x + pos + knob - 2, cc.y + cc.height - 4, knob_colour);
    // The value is centred on the point 20 pixels right of the track.
    const int32_t x = cc.x + cc.width + 20 - g_text_system.number_width(value, SLIDER_VALUE_FONT) / 2;
    if (shadowed) g_text_system.draw_number_shadowed(value, x, cc.y + 7, 0, COLOUR_HOVERED, 0, SLIDER_VALUE_FONT, 0, 0);
    else g_text_system.draw_number(value, x, cc.y + 7, 0, COLOUR_HOVERED, SLIDER_VALUE_FONT, 0, 0);
}

// The slider's number is not needed, as position and value arrive as arguments. The speed slider
// differs only in drawing its number without a shadow.
void volume_slider_draw(int32_t, int32_t pos, int32_t value, int32_t knob, int32_t dragging) {
    slider_draw(pos, value, knob, dragging, true);
}
void speed_slider_draw(int32_t, int32_t pos, int32_t value, int32_t knob, int32_t dragging) {
    slider_draw(pos, value, knob, dragging, false);
}

// Draws whichever field is current and ignores the widget's id, so the right field must be made
// current before a panel with this button opens, as options_menu_action does for the rename.
void name_field_draw(int32_t) {
    const CurrentControl& cc = current_control;
    const EditFieldSet& f = g_edit_fields;
    draw_bevel_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, 5);
    const int32_t n = f.current_field;
    const int32_t caret = cc.x + 6 + f.text_field_caret_x();
    // A selected (suggested) name stands on a band of the caret's colour.
    if (f.selected && f.editing)
        fill_rect(cc.x + 6, cc.y + 6, std::max(cc.x + 6, caret + 2), cc.y + cc.height - 7,
                  g_display.pixel_from_rgb(0x29, 0x75, 0x20));
    // Band, text and caret are painted in this order so that the text lies over its band and the
    // caret over both.
    g_text_system.draw_text_shadowed(f.text_field_text(n), cc.x + 8, cc.y + 9, 0, 0x00FFFFFF, 0, 18, 0, 0);
    fill_rect(caret, cc.y + 2, caret, cc.y + cc.height - 4, g_display.pixel_from_rgb(0x29, 0x75, 0x20));
}

void enter_name_draw(int32_t) { draw_label_button(get_text(8, 302), true, false); }

// Frame callbacks of the panels: the title over the tiled frame.
void titled_frame(int32_t panel, int32_t x, int32_t y, int32_t w, int32_t h) {
    int32_t group = 0, item = 0;
    menu_panel_title(panel, group, item);
    draw_panel_frame(x, y, w, h, group, item);
}
// A popup's frame callback receives just a rectangle, so each popup has a small wrapper that
// supplies its own id for the title lookup.
void game_menu_frame(int32_t x, int32_t y, int32_t w, int32_t h) { titled_frame(POPUP_GAME_MENU, x, y, w, h); }
void options_frame(int32_t x, int32_t y, int32_t w, int32_t h) { titled_frame(POPUP_OPTIONS, x, y, w, h); }
void video_frame(int32_t x, int32_t y, int32_t w, int32_t h) {
    titled_frame(POPUP_VIDEO_OPTIONS, x, y, w, h);
    // A darker backing for the two cursor pictures, which cover 104 to 172 across and 215 to 247
    // down. It has to be moved together with rows -10 and -20 of the video table.
    shade_rect(x + 102, y + 213, x + 178, y + 252, 16);
}
void sound_frame(int32_t x, int32_t y, int32_t w, int32_t h) { titled_frame(POPUP_SOUND_OPTIONS, x, y, w, h); }
void game_options_frame(int32_t x, int32_t y, int32_t w, int32_t h) { titled_frame(POPUP_GAME_OPTIONS, x, y, w, h); }
void info_frame(int32_t x, int32_t y, int32_t w, int32_t h) { titled_frame(POPUP_INFO_PANEL, x, y, w, h); }
// Also serves the wide confirm panel. Passing POPUP_CONFIRM is enough there because both ids take
// their title from the current question.
void confirm_frame(int32_t x, int32_t y, int32_t w, int32_t h) { titled_frame(POPUP_CONFIRM, x, y, w, h); }
void mp_menu_frame(int32_t x, int32_t y, int32_t w, int32_t h) { titled_frame(POPUP_MP_GAME_MENU, x, y, w, h); }
void end_vote_frame(int32_t x, int32_t y, int32_t w, int32_t h) {
    titled_frame(POPUP_MP_END_VOTE, x, y, w, h);
    // The clock the vote's arrival was noted on.
    const uint32_t now = g_game_end.clock();
    // The unsigned difference is taken first, so it stays right when the millisecond counter
    // wraps. A vote that arrived at 5000 and is drawn at 12400 has 7400 ms behind it, which is 7
    // whole seconds, so 3 is shown. After ten seconds the number rests at 0; this is display only
    // and casts no answer.
    const int32_t left = std::max(0, 10 - static_cast<int32_t>(now - g_end_vote.arrived_ms) / 1000);
    g_text_system.draw_number(left, x + 20, y + 125, 0, COLOUR_HOVERED, 18, 0, 0);
}
void change_name_frame(int32_t x, int32_t y, int32_t w, int32_t h) { titled_frame(POPUP_CHANGE_NAME, x, y, w, h); }
void enter_name_frame(int32_t x, int32_t y, int32_t w, int32_t h) { titled_frame(POPUP_ENTER_NAME, x, y, w, h); }

// The panels' content, attached to their popups' templates.
const PopupContent PANEL_CONTENT[] = {
    {POPUP_GAME_MENU, game_menu_frame, &g_game_menu_list},
    {POPUP_VIDEO_OPTIONS, video_frame, &g_video_list},
    {POPUP_SOUND_OPTIONS, sound_frame, &g_sound_list},
    {POPUP_INFO_PANEL, info_frame, &g_info_list},
    {POPUP_CONFIRM, confirm_frame, &g_confirm_list},
    {POPUP_OPTIONS, options_frame, &g_options_list},
    {POPUP_GAME_OPTIONS, game_options_frame, &g_game_options_list},
    {POPUP_CONFIRM_WIDE, confirm_frame, &g_confirm_wide_list},
    {POPUP_MP_GAME_MENU, mp_menu_frame, &g_mp_menu_list},
    {POPUP_MP_END_VOTE, end_vote_frame, &g_end_vote_list},
    {POPUP_CHANGE_NAME, change_name_frame, &g_change_name_list},
    {POPUP_ENTER_NAME, enter_name_frame, &g_enter_name_list},
};

}  // namespace

// Without a host the clock reads 0 instead of following a null pointer.
uint32_t host_millis() { return host() ? host()->millis() : 0; }

// Ignores the id and shows every entry. game_menu_draw asks it for the help row before drawing
// that row.
bool game_menu_entry_shown(int32_t) { return true; }

// Both outputs are written on every path: the group starts as LABEL_GROUP and two panels override
// it, and an unlisted panel gets item 0. For the confirm panels the title is the question itself,
// so the question numbers have to be valid text items in that group.
void menu_panel_title(int32_t panel, int32_t& group, int32_t& item) {
    group = LABEL_GROUP;
    switch (panel) {
        case POPUP_GAME_MENU: item = 1; break;
        case POPUP_OPTIONS: item = 1; break;
        case POPUP_VIDEO_OPTIONS: item = 4; break;
        case POPUP_SOUND_OPTIONS: item = 5; break;
        case POPUP_GAME_OPTIONS: item = 25; break;
        case POPUP_INFO_PANEL: item = 6; break;
        case POPUP_CONFIRM:
        case POPUP_CONFIRM_WIDE: item = g_menu_panel_stack.question; break;
        case POPUP_MP_GAME_MENU: item = 7; break;
        case POPUP_MP_END_VOTE:
            group = 76;
            item = 59;
            break;
        case POPUP_CHANGE_NAME: item = 45; break;
        case POPUP_ENTER_NAME:
            group = 5;
            item = 6;
            break;
        default: item = 0; break;
    }
}

// draw_text_button takes the hover state from current_control, so a plain face is had by clearing
// the flag for the call and restoring it afterwards. Passing true does not force a glow; it leaves
// the control's real state in place.
void text_button_face(bool hover, int32_t tint) {
    CurrentControl& cc = current_control;
    const auto held = cc.hover;
    if (!hover) cc.hover = 0;
    draw_text_button(tint, -1);
    cc.hover = held;
}

// Registers the file list popups as well, so one call covers both sets.
void register_menu_panel_popups() {
    for (const PopupContent& c : PANEL_CONTENT) set_popup_content(c.id, c.draw, c.list);
    register_file_list_popups();
}

void draw_panel_frame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t group, int32_t item) {
    g_panel_x = x;
    g_panel_y = y;
    g_panel_w = width;
    g_panel_h = height;
    (void)height;
    // The height does not reach the box drawing; it is just recorded with the rest of the
    // rectangle above.
    draw_titled_box_frame(group, item, x, y, width);
}

void panel_button_draw(int32_t id) { label_of(id); }

// --- the stack ---

void push_menu_panel(int32_t panel) {
    MenuPanelStack& m = g_menu_panel_stack;
    EditFieldSet& f = g_edit_fields;
    // The first panel of a chain remembers which field was being edited, so that close_menu_panels
    // can return to it. Further pushes skip this, or they would overwrite it with a field
    // belonging to a panel. The player's name is spared from clearing because its text has to
    // outlast the menus.
    if (m.open_panel == 0) {
        m.saved_edit_field = f.current_field;
        f.field_locked = 1;
        if (m.saved_edit_field != FIELD_PLAYER_NAME) f.clear_text_field(m.saved_edit_field);
    }
    // Pushing the panel that is already open changes nothing; without this check, going back would
    // lead to the same panel again.
    if (panel == m.open_panel) return;
    // Copies from the far end so that no entry is overwritten before it has moved. When the stack
    // is full the oldest entry drops out. Pushing the game menu and then the options leaves the
    // game menu in slot 0 and the 0 of the closed state in slot 1.
    for (int32_t i = MENU_BACK_STACK - 1; i > 0; --i) m.back_stack[i] = m.back_stack[i - 1];
    m.back_stack[0] = m.open_panel;
    m.open_panel = panel;
    open_in_main_window(panel);
}

// Goes back one panel. The first push stored a 0 underneath, so popping the first panel finds that
// 0 and closes the menus; a history that has run out reads the same way, because the last slot is
// refilled with 0.
void pop_menu_panel() {
    MenuPanelStack& m = g_menu_panel_stack;
    const int32_t panel = m.back_stack[0];
    for (int32_t i = 0; i < MENU_BACK_STACK - 1; ++i) m.back_stack[i] = m.back_stack[i + 1];
    m.back_stack[MENU_BACK_STACK - 1] = 0;
    m.open_panel = panel;
    if (panel == 0) {
        close_menu_panels();
        return;
    }
    // Returning to the save list, for instance after a no to overwriting, has to make the save
    // name current again and reset the row count, as the panel is reopened without passing through
    // list_saved_games.
    if (panel == POPUP_SAVE_GAME) {
        m.visible_rows = MENU_LIST_ROWS;
        edit_field_unlocked(FIELD_SAVE_NAME, true);
    }
    open_in_main_window(panel);
}

// The full way out after a push: release the lock, give editing back to the remembered field, then
// drop the panels. It relies on saved_edit_field, which push_menu_panel sets when the first panel
// opens.
void close_menu_panels() {
    MenuPanelStack& m = g_menu_panel_stack;
    EditFieldSet& f = g_edit_fields;
    f.field_locked = 0;
    f.begin_text_field_edit(m.saved_edit_field);
    if (m.saved_edit_field != FIELD_PLAYER_NAME) f.clear_text_field(m.saved_edit_field);
    drop_menu_panels();
}

// Closes the window and forgets the history without touching the edit fields or their lock. That
// suits callers who have restored the fields already, or who never pushed a panel.
void drop_menu_panels() {
    MenuPanelStack& m = g_menu_panel_stack;
    m.open_panel = 0;
    open_popup(g_popup_main, -1, 1);
    clear_menu_panel_history();
    // A one-shot request: the flag is cleared here so that the next close does not repaint the
    // screen again.
    if (m.redraw_on_close) {
        redraw_all = 1;
        g_display.present_request = 1;
        m.redraw_on_close = 0;
    }
}

// Leaves open_panel as it is; drop_menu_panels zeroes that itself.
void clear_menu_panel_history() {
    for (int32_t& p : g_menu_panel_stack.back_stack) p = 0;
}

// --- the confirmation ---

void menu_confirm(int32_t answer) {
    MenuPanelStack& m = g_menu_panel_stack;
    ScreenState& s = g_screen_state;
    const int32_t q = m.question;
    // A no goes back to the panel that asked, whatever the question was. The won scenario is the
    // one case with something to undo first.
    if (answer == MENU_ANSWER_NO) {
        if (q == MENU_QUESTION_SCENARIO_WON) {
            // Play on: the victory is undone, the triggers that decided it
            // do not decide again, and the lord must still be alive next
            // month.
            g_lord_records[g_net_session.local_slot].outcome = 0;
            scenario_mark_outcome_triggers_fired();
            scenario_add_next_month_defeat();
            outcome_popup_state = 2;
        }
        pop_menu_panel();
        reset_mouse_clicks();
        return;
    }
    // Any other id leaves the question standing.
    if (answer != MENU_ANSWER_YES) return;
    switch (q) {
        case MENU_QUESTION_QUIT:
            close_session();
            open_popup(g_popup_main, -1, 1);
            open_popup(g_popup_slider, -1, 1);
            g_game_facts.game_in_progress = 0;
            // Sets a flag instead of exiting here, so the panel state is still cleared below.
            g_display.quit_state = 1;
            drop_menu_panels();
            break;
        // The way out depends on networked: 1 restarts the session's setup, 2 leads to the
        // multiplayer entry screen, and 0 leads to the main menu. An editor test run takes
        // precedence over the last two and goes back to the editor's menu.
        case MENU_QUESTION_LEAVE: {
            // A finished networked game goes back to its setup.
            if (g_net_session.networked == 1) {
                restart_networked_game();
                break;
            }
            // Read before the session closes, so the choice of screen below rests on the state the
            // player is leaving.
            const bool left_network = g_net_session.networked == 2;
            close_session();
            // The waiting messages go first: closing the speaker's box would
            // otherwise start the next one, and its box would stay open over
            // the menus, holding every click.
            message_queue_drop_pending();
            open_popup(g_popup_main, -1, 1);
            open_popup(g_popup_slider, -1, 1);
            g_sound_system.stop_effects_and_speech();
            g_game_facts.game_in_progress = 0;
            if (editor_test_run) {
                // This zeroes open_panel, so the check at the end of the case takes the drop
                // branch and does not restore the edit field a second time.
                close_menu_panels();
                set_screen(SCREEN_EDITOR_MENU, 0);
                editor_test_run = 0;
            } else if (left_network) {
                g_net_session.networked = 0;
                g_net_session.entry_popup = POPUP_MP_CONNECT;
                g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
                // The next networked game starts with every panel option and
                // the default colours.
                for (int32_t k = 0; k < 3; ++k) panel_option_flags[k] = 1;
                reset_lord_colours();
                set_screen(SCREEN_MP_ENTRY, 0);
            } else {
                set_screen(SCREEN_MAIN_MENU, 0);
            }
            // The multiplayer menu gets here without a push. In that case saved_edit_field holds
            // nothing meant for this exit, so just the window and the history are cleared.
            if (m.open_panel != 0) close_menu_panels();
            else drop_menu_panels();
            break;
        }
        case MENU_QUESTION_OVERWRITE:
            if (networked()) {
                // The name is read while its field is still intact, because close_menu_panels
                // changes the edited field and may clear one.
                queue_networked_save(g_edit_fields.text_field_text(FIELD_SAVE_NAME));
                close_menu_panels();
                break;
            }
            // The question slot is reused to carry the kind of progress, and is set before the
            // push so that the new panel finds it in place.
            m.question = MENU_PROGRESS_SAVE;
            push_menu_panel(POPUP_PROGRESS);
            break;
        case MENU_QUESTION_LEAVE_EDITOR:
            game_paused = 0;
            set_screen(SCREEN_BUILDER_MENU, 0);
            close_menu_panels();
            break;
        // Takes down the game's popups in the same order as leaving, with waiting messages dropped
        // first, but does not close the session. Custom maps restart on the spot, while campaign
        // missions go through their briefing.
        case MENU_QUESTION_RESTART:
            message_queue_drop_pending();
            open_popup(g_popup_main, -1, 1);
            open_popup(g_popup_slider, -1, 1);
            g_sound_system.stop_effects_and_speech();
            // The narration's music for the briefing to come.
            fade_out_music();
            select_music_track(4, volume_for_sample("NARRATIVE_VOLUME"));
            close_menu_panels();
            if (g_game_facts.game_mode == GAME_MODE_CUSTOM) {
                // The custom map starts again at once over a black screen.
                s.screen = SCREEN_BLANK;
                publish_panel_hidden();
                reset_panel_state();
                // The corners are inclusive, hence the - 1: at 800 x 600 the fill runs to 799,
                // 599.
                fill_rect(0, 0, g_display.width - 1, g_display.height - 1, g_display.ui_colours[COLOUR_BLACK]);
                // A map that no longer starts leaves the player on the custom
                // list, which shows why.
                if (start_custom_scenario(1) != 0) set_screen(SCREEN_SCENARIO_LIST, 0);
                break;
            }
            // A campaign mission starts again with the features it allows.
            if (g_game_facts.game_mode == GAME_MODE_MILITARY) apply_military_mission_unlocks();
            else if (g_game_facts.game_mode == GAME_MODE_ECONOMIC) apply_economic_mission_unlocks();
            s.briefing_from_game = 0;
            set_screen(SCREEN_BRIEFING, 0);
            break;
        case MENU_QUESTION_SCENARIO_WON:
            set_screen(SCREEN_VICTORY, 0);
            close_menu_panels();
            outcome_popup_state = 0;
            break;
        // A question with no case of its own simply goes back one panel.
        default: pop_menu_panel(); break;
    }
    // Drops the click that gave the answer, so it cannot also hit whatever now lies under the
    // pointer. The panel actions below end in the same way.
    reset_mouse_clicks();
}

// --- the panels' actions ---

void game_menu_action(int32_t id) {
    MenuPanelStack& m = g_menu_panel_stack;
    switch (id) {
        case 3:
            if (!networked()) list_saved_games(POPUP_SAVE_GAME);
            break;
        case 2:
            if (!networked()) list_saved_games(POPUP_LOAD_GAME);
            break;
        case 24: push_menu_panel(POPUP_OPTIONS); break;
        case GAME_MENU_HELP:
            // Help is not pushed on the stack, so the menu is closed completely first and
            // pop_menu_panel has no panel to return to.
            close_menu_panels();
            open_popup(g_popup_slider, -1, 0);
            open_help_large(0);
            break;
        case 44:
            if (restart_available() && !editor_test_run) {
                // The question has to be stored before the push, since both the panel's title and
                // menu_confirm read it.
                m.question = MENU_QUESTION_RESTART;
                push_menu_panel(POPUP_CONFIRM);
            }
            break;
        case 7:
            // A networked game gets its own menu, opened directly in the main window. The stack is
            // empty by then, which is why mp_menu_action closes that window with open_popup and
            // does not pop.
            if (networked()) {
                close_menu_panels();
                open_popup(g_popup_main, POPUP_MP_GAME_MENU, 0);
            } else {
                play_advisor(1);
                m.question = MENU_QUESTION_LEAVE;
                push_menu_panel(POPUP_CONFIRM);
            }
            break;
        case 9:
            play_advisor(1);
            m.question = MENU_QUESTION_QUIT;
            push_menu_panel(POPUP_CONFIRM);
            break;
        case 10: close_menu_panels(); break;
        default: break;
    }
    reset_mouse_clicks();
}

// The live settings are copied into the pending fields each time a panel opens, so choices left
// unapplied on an earlier visit do not reappear.
void options_menu_action(int32_t id) {
    MenuPanelStack& m = g_menu_panel_stack;
    switch (id) {
        case 4:
            m.pending_screen_mode = g_display.screen_mode;
            m.pending_zoom = g_world_view.zoom;
            m.pending_key_scroll = g_key_scroll.speed;
            m.pending_cursor_group = g_cursor_set.cursor_group;
            push_menu_panel(POPUP_VIDEO_OPTIONS);
            break;
        case 5:
            m.pending_sound_on = g_sound_system.enabled;
            m.pending_music_volume = g_sound_system.stream_percent[0];
            m.pending_effects_volume = g_sound_system.stream_percent[1];
            // One stream is read for each slider. set_volume_of_slider writes 3 together with 4,
            // and 1 together with 2, so one of each pair stands for both.
            m.pending_speech_volume = g_sound_system.stream_percent[3];
            push_menu_panel(POPUP_SOUND_OPTIONS);
            break;
        case 25:
            m.pending_speed = g_game_facts.game_speed;
            m.pending_tooltips = g_screen_state.show_tooltips;
            push_menu_panel(POPUP_GAME_OPTIONS);
            break;
        case 45:
            // The field changes before the panel opens because name_field_draw shows the current
            // one. saved_edit_field is not affected, so closing the menus still returns to the
            // field that was edited before them.
            edit_field_unlocked(FIELD_PLAYER_NAME, true);
            push_menu_panel(POPUP_CHANGE_NAME);
            break;
        case 6: push_menu_panel(POPUP_INFO_PANEL); break;
        case 17: pop_menu_panel(); break;
        default: break;
    }
    reset_mouse_clicks();
}

// Clicks on the rows change pending values alone. Entry 18 carries them over to the display, the
// view, the cursor and the scrolling; 17 leaves them behind.
void video_options_action(int32_t id) {
    MenuPanelStack& m = g_menu_panel_stack;
    Display& d = g_display;
    switch (id) {
        case 11:
        case -1:
            // The panel offers 800 x 600 and 1024 x 768; a click on the value
            // changes it as its label does.
            ++m.pending_screen_mode;
            // Modes 1 and 2 alternate. A display that was in mode 4 when the panel opened goes to
            // 5 on the first click and so lands on 1.
            if (m.pending_screen_mode >= 3) m.pending_screen_mode = 1;
            break;
        case 12:
        case -2: m.pending_zoom = m.pending_zoom ? 0 : 1; break;
        case 16:
        case -3:
            ++m.pending_key_scroll;
            if (m.pending_key_scroll > 2) m.pending_key_scroll = 0;
            break;
        case -10: m.pending_cursor_group = 2; break;
        case -20: m.pending_cursor_group = 1; break;
        case 18:
            // Mode, zoom and cursor are compared first, so an unchanged setting causes no mode
            // switch and no repaint. The mode goes first: the current zoom is reapplied to it, and
            // then a newly chosen zoom replaces that.
            if (m.pending_screen_mode != d.screen_mode) {
                d.change_display_mode(d.full_screen, m.pending_screen_mode);
                world_view_reapply_zoom();
                redraw_all = 1;
            }
            if (m.pending_zoom != g_world_view.zoom) {
                world_view_set_zoom(m.pending_zoom);
                d.present_request = 2;
                redraw_all = 1;
            }
            if (m.pending_cursor_group != g_cursor_set.cursor_group) {
                g_cursor_set.cursor_group = m.pending_cursor_group;
                apply_cursor_group();
            }
            // A plain value with nothing to refresh, so it is stored without a comparison.
            g_key_scroll.speed = m.pending_key_scroll;
            pop_menu_panel();
            break;
        case 17: pop_menu_panel(); break;
        default: break;
    }
    reset_mouse_clicks();
}

namespace {

// One slider can drive several streams: 0 sets music alone, 1 sets streams 1 and 2 and the effects
// setting, and any other number sets the speech pair 3 and 4. The streams of a slider must be
// changed together or they drift apart.
void set_volume_of_slider(int32_t slider, int32_t value) {
    MenuPanelStack& m = g_menu_panel_stack;
    SoundSystem& snd = g_sound_system;
    int32_t* pending = slider == 0   ? &m.pending_music_volume
                       : slider == 1 ? &m.pending_effects_volume
                                     : &m.pending_speech_volume;
    // Drag callbacks that repeat the same value stop here without reaching the sound system.
    if (value == *pending) return;
    if (slider == 0) {
        snd.set_sound_volume(0, value);
    } else if (slider == 1) {
        snd.set_sound_volume(1, value);
        snd.set_sound_volume(2, value);
        snd.set_sound_volume(SETTING_EFFECTS, value);
    } else {
        snd.set_sound_volume(3, value);
        snd.set_sound_volume(4, value);
    }
    *pending = value;
}

}  // namespace

// There is no apply entry in this panel. Each change reaches the sound system at once, and going
// back with 17 keeps it.
void sound_options_action(int32_t id) {
    MenuPanelStack& m = g_menu_panel_stack;
    switch (id) {
        case 34:
            // Decides by the live state; the pending flag follows so that the value button shows
            // the new state.
            if (g_sound_system.enabled) {
                m.pending_sound_on = 0;
                g_sound_system.disable_sound();
            } else {
                m.pending_sound_on = 1;
                g_sound_system.enable_sound();
            }
            break;
        case -2:
            set_volume_of_slider(0, 80);
            // The volume changed without the slider being moved, so the list is marked for a new
            // init, in which volume_slider hands out the pending value again. The reset values are
            // 80 for music and effects and 85 for speech.
            g_sound_list.needs_init = 1;
            break;
        case -3:
            set_volume_of_slider(1, 80);
            g_sound_list.needs_init = 1;
            break;
        case -4:
            set_volume_of_slider(2, 85);
            g_sound_list.needs_init = 1;
            break;
        case 17: pop_menu_panel(); break;
        default: break;
    }
    reset_mouse_clicks();
}

// Works in both directions: init and refresh hand the stored value to the slider, while paging and
// dragging take the slider's value in. The range is written on init alone, so min and max are not
// touched by the other commands.
void volume_slider(int32_t slider, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value) {
    const MenuPanelStack& m = g_menu_panel_stack;
    const int32_t pending = slider == 0   ? m.pending_music_volume
                            : slider == 1 ? m.pending_effects_volume
                                          : m.pending_speech_volume;
    switch (sub_command) {
        case SLIDER_INIT:
            *min = 0;
            *max = 100;
            *value = pending;
            break;
        case SLIDER_REFRESH: *value = pending; break;
        case SLIDER_PAGED:
        // Clamped before it is stored, so a value of 104 reaches the sound system as 100.
        case SLIDER_DRAGGED: set_volume_of_slider(slider, std::clamp(*value, 0, 100)); break;
        default: break;
    }
}

void speed_slider(int32_t, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value) {
    MenuPanelStack& m = g_menu_panel_stack;
    // In a networked game the session sets the speed. Every command gets the session's value back,
    // so dragging has no effect. This branch runs before the command is looked at, hence the null
    // checks on min and max.
    if (networked()) {
        if (min) *min = 10;
        if (max) *max = 90;
        *value = g_net_session.session_speed;
        return;
    }
    switch (sub_command) {
        case SLIDER_INIT:
            *min = 10;
            *max = 90;
            *value = m.pending_speed;
            break;
        case SLIDER_PAGED:
        case SLIDER_DRAGGED: m.pending_speed = *value; break;
        // A wheel step computes the new speed itself and writes it to both places, so the slider
        // and the pending copy agree. The ends hold: at 10 a step away stays at 10, and at 90 a
        // step toward stays at 90.
        case SLIDER_WHEEL_AWAY: *value = m.pending_speed = std::max(10, m.pending_speed - 1); break;
        case SLIDER_WHEEL_TOWARD: *value = m.pending_speed = std::min(90, m.pending_speed + 1); break;
        default: break;
    }
}

void game_options_action(int32_t id) {
    MenuPanelStack& m = g_menu_panel_stack;
    switch (id) {
        case 33: m.pending_tooltips = m.pending_tooltips ? 0 : 1; break;
        case 18:
            g_screen_state.show_tooltips = m.pending_tooltips;
            // Dragging stores the slider's value unclamped, so the range of 10 to 90 is enforced
            // here. In a networked game the slider does not touch pending_speed, and this writes
            // back the speed the panel opened with.
            g_game_facts.game_speed = std::clamp(m.pending_speed, 10, 90);
            pop_menu_panel();
            break;
        case 17: pop_menu_panel(); break;
        default: break;
    }
    reset_mouse_clicks();
}

void info_panel_action(int32_t id) {
    if (id == PANEL_BUTTON_BACK) pop_menu_panel();
    reset_mouse_clicks();
}

void mp_menu_action(int32_t id) {
    NetSession& n = g_net_session;
    switch (id) {
        case 1:
            // Marks the player as leaving, so that the leave case goes to the multiplayer entry
            // screen and not back to the setup. The question is filled in and answered at once,
            // with no confirm panel shown.
            n.networked = 2;
            g_menu_panel_stack.question = MENU_QUESTION_LEAVE;
            menu_confirm(MENU_ANSWER_YES);
            break;
        case 2:
            open_popup(g_popup_main, -1, 0);
            // The proposal's tally (every empty slot and this one agreeing)
            // is the session's, kept by the command's handler.
            n.queue_chore(CHORE_PROPOSE_END);
            break;
        case 3: open_popup(g_popup_main, -1, 0); break;
        case 4:
        case 5:
            // Set before the chore is queued so that the answer goes with it: entry 4 gives 0 and
            // entry 5 gives 1.
            n.ring.chore_params[0] = id == 4 ? 0 : 1;
            n.queue_chore(CHORE_ANSWER_END);
            open_popup(g_popup_main, -1, 0);
            break;
        default: break;
    }
    reset_mouse_clicks();
}

void change_name_action(int32_t id) {
    // Any other id is ignored, and the panel stays open with the name still being edited.
    if (id != PANEL_BUTTON_BACK) return;
    edit_field_unlocked(FIELD_IDLE, false);
    pop_menu_panel();
    // Outside a networked game there is nobody to tell, and the text in the name field is all
    // there is to change.
    if (networked()) g_net_session.queue_chore(CHORE_PLAYER_RENAME);
    reset_mouse_clicks();
}

void send_player_rename(int32_t field) { change_name_action(field); }

// Closes the window by hand because close_menu_panels would give editing back to the remembered
// field. Here it moves to the idle field, and the main menu follows.
void enter_name_action(int32_t) {
    open_popup(g_popup_main, -1, 0);
    g_menu_panel_stack.open_panel = 0;
    edit_field_unlocked(FIELD_IDLE, false);
    set_screen(SCREEN_MAIN_MENU, 0);
    reset_mouse_clicks();
}

}  // namespace vk
