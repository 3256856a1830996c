/*
 * Runs the free-build launcher's menu panels and turns the player's choices into orders for the
 * world. Panel buttons go to freebuild_event_action, which pushes a further panel, records a
 * choice or queues an order; troop buttons go to freebuild_troop_action, which opens a slider on
 * that slot's count. The choices live in g_freebuild_launcher, which the drawers and limits read
 * back when they run. queue_order copies them into g_freebuild_order before queueing it on the net
 * session. register_freebuild_launcher has to attach the drawers and widget lists before the
 * panels can show anything.
 */
#include "ui/ingame/freebuild_launcher.h"

#include "missions/scenario_runtime.h"
#include "net/chore_handlers_freebuild.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/menu_panels.h"
#include "ui/editor/scenario_editor_screen.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cstdio>

namespace vk {

FreebuildLauncher g_freebuild_launcher;

namespace {

constexpr int32_t LABELS = 199;
constexpr int32_t COLOUR_HOVERED = 0x00CCFAFF;
constexpr int32_t COLOUR_NORMAL = 0x00C2F0EB;
constexpr int32_t TROOP_SLOTS = 16;
constexpr int32_t COUNTED_SLOTS = 15;  // the tunnellers of the last slot are not counted
// Caps the sum of the counted slots only; the last slot comes on top of it.
constexpr int32_t INVASION_LIMIT = 500;
// The troop icons (collection 174) of the slots, and the slider titles.
constexpr int32_t TROOP_ICON[TROOP_SLOTS] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 15, 14, 16, 11, 10};
// Items of text group LABELS, in slot order like TROOP_ICON. They title the slider and stand in on
// the button when the icon is not found.
constexpr int32_t TROOP_TITLE[TROOP_SLOTS] = {91, 92, 93, 94, 95, 96, 97, 98, 99, 157, 158, 159, 160, 161, 162, 170};
// The total's label on the invasion panel.
constexpr int32_t TOTAL_LABEL = 205;
// The enemy lords' faces (frame 1 + the lord 0..3), the chosen one in the
// black frame above the lords' buttons.
constexpr int32_t ENEMY_FACES = 177;

void label_centred(const char* text, int32_t x, int32_t y, int32_t width, bool hover) {
    draw_text(text ? text : "", x, y, width, hover ? COLOUR_HOVERED : COLOUR_NORMAL, 18, 0, 0);
}

// The order must be complete before queue_freebuild_order runs, since that call is handed only the
// session. The troop counts are copied for events as well as invasions; kind tells the two apart.
void queue_order(int32_t kind, int32_t value, int32_t amount) {
    FreebuildOrder& o = g_freebuild_order;
    o.kind = kind;
    o.value = value;
    o.amount = amount;
    for (int32_t k = 0; k < FREEBUILD_TROOP_COUNTS; ++k) o.troops[k] = g_freebuild_launcher.troops[k];
    queue_freebuild_order(g_net_session);
}

// The slider window opened over a button of the main window.
void open_slider_below(int32_t dx, int32_t dy, int32_t min, int32_t max, int32_t* target, int32_t title) {
    int32_t x = 0, y = 0, w = 0, h = 0;
    // The button offsets are relative to the main window, so without its rectangle there is no
    // place to open the slider.
    if (!popup_client_rect(g_popup_main, x, y, w, h)) return;
    // The client rectangle is in drawing coordinates; a window opens at a
    // place on the screen.
    if (is_game_screen() != 0) {
        x -= g_display.view_origin_x;
        y -= g_display.view_origin_y;
    }
    // The starting value is forced into the range; min must not exceed max, as std::clamp
    // requires. The target has to outlive this call, which holds for the launcher's global counts.
    init_slider_popup(g_popup_slider, min, max, std::clamp(*target, min, max), target, nullptr);
    open_popup_at(g_popup_slider, POPUP_SLIDER, x + dx, y + dy);
    g_popup_slider.label_group = LABELS;
    g_popup_slider.label_index = title;
}

void draw_freebuild_button(int32_t id) {
    const CurrentControl& cc = current_control;
    const FreebuildLauncher& l = g_freebuild_launcher;
    // The four lord buttons keep the hovered look while their lord is chosen: with invader 2, the
    // button with id 11 stays lit.
    const bool invader = id >= FREEBUILD_BUTTON_FIRST_INVADER && id < FREEBUILD_BUTTON_FIRST_INVADER + 4;
    const bool chosen = invader && id - FREEBUILD_BUTTON_FIRST_INVADER == l.invader;
    const bool hover = cc.hover != 0 || chosen;
    text_button_face(hover);
    if (id == FREEBUILD_BANDITS || id == FREEBUILD_ARCHERS) {
        // "Bandits - " and the troop's icon, centred together 15 pixels left
        // of the middle.
        char text[64];
        // Bandits and archers share the bandits' wording here, so the icon frame is what tells the
        // two buttons apart.
        std::snprintf(text, sizeof text, "%s - ", get_text(LABELS, FREEBUILD_BANDITS));
        const int32_t frame = id == FREEBUILD_BANDITS ? 130 : 128;
        SpriteStore& store = g_sprite_store;
        const int32_t image = store.image_index(46, frame);
        int32_t icon_w = 0;
        if (image != 0)
            if (const auto* info = store.image_info(image)) icon_w = info->width;
        // With no icon to tell them apart, each button falls back to its own label, dropping the
        // dash. icon_w is still 0 then, so the centring below uses the text alone.
        if (image == 0) std::snprintf(text, sizeof text, "%s", get_text(LABELS, id));
        const int32_t w = text_width(text, 18) + icon_w;
        // Text and icon are placed as one block: on a 320 wide button with a block of 100, the
        // text starts at 160 - 15 - 50 = 95 from the button's left edge.
        const int32_t x = cc.x + cc.width / 2 - 15 - w / 2;
        draw_text(text, x, cc.y + 7, 0, hover ? COLOUR_HOVERED : COLOUR_NORMAL, 18, 0, 0);
        if (image != 0) store.draw_image(46, frame, x + text_width(text, 18), cc.y + 2);
        return;
    }
    label_centred(get_text(LABELS, id), cc.x, cc.y + 7, cc.width, hover);
}

void draw_freebuild_troop_button(int32_t slot) {
    const CurrentControl& cc = current_control;
    // The slot is clamped before each table lookup, so an odd id reads the first or last slot
    // instead of running past the arrays.
    const int32_t count = g_freebuild_launcher.troops[std::clamp(slot, 0, TROOP_SLOTS - 1)];
    text_button_face(cc.hover != 0);
    if (count != 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", count);
        draw_text(text, cc.x + cc.width - 10, cc.y + 7, -1, cc.hover ? COLOUR_HOVERED : COLOUR_NORMAL, 18, 0, 0);
    }
    SpriteStore& store = g_sprite_store;
    const int32_t frame = TROOP_ICON[std::clamp(slot, 0, TROOP_SLOTS - 1)];
    const int32_t image = store.image_index(174, frame);
    if (image != 0) {
        const auto* info = store.image_info(image);
        store.draw_image(174, frame, cc.x, cc.y + 15 - (info ? info->height / 2 : 0));
    } else {
        draw_text(get_text(LABELS, TROOP_TITLE[std::clamp(slot, 0, TROOP_SLOTS - 1)]), cc.x + 6, cc.y + 4, 0,
                  COLOUR_NORMAL, 19, 0, 0);
    }
}

// The panels' titled boxes: the events list's, the invasion's and, on the
// amount panel, the chosen event's name (the bandits and the archers both
// under the bandits' name, with the face icon beside it).
constexpr int32_t EVENTS_TITLE = 23;
constexpr int32_t INVASION_TITLE = 46;
constexpr int32_t TITLE_ICON = 130;

void draw_events_panel(int32_t x, int32_t y, int32_t width, int32_t) {
    draw_titled_box_frame(LABELS, EVENTS_TITLE, x, y, width);
}

// Reads the waiting event, so freebuild_event_action stores it before pushing this panel.
void draw_event_confirm_panel(int32_t x, int32_t y, int32_t width, int32_t) {
    const int32_t event = g_freebuild_launcher.event;
    const bool face = event == FREEBUILD_BANDITS || event == FREEBUILD_ARCHERS;
    const int32_t item = face ? FREEBUILD_BANDITS : event;
    draw_titled_box_frame(LABELS, item, x, y, width);
    if (!face) return;
    // The title is centred on the box at y + 22 in font 15.
    const int32_t right = x + 8 + (width - 16) / 2 + text_width(get_text(LABELS, item), 15) / 2;
    // The icon goes 4 pixels after the centred title. For a box 408 wide and a title of 100, the
    // title ends at 8 + 196 + 50 = 254 from the box's left edge and the icon starts at 258.
    g_sprite_store.draw_image(46, TITLE_ICON, right + 4, y + 22);
}

void draw_invasion_panel(int32_t x, int32_t y, int32_t width, int32_t) {
    draw_titled_box_frame(LABELS, INVASION_TITLE, x, y, width);
    // The chosen attacker's face in its black frame.
    draw_rect_outline(x + 67, y + 99, x + 132, y + 164, g_display.ui_colours[COLOUR_BLACK]);
    // Lords 0..3 use frames 1..4. The face starts one pixel inside the outline's top left corner,
    // so the frame stays visible.
    g_sprite_store.draw_image(ENEMY_FACES, std::clamp(g_freebuild_launcher.invader, 0, 3) + 1, x + 68, y + 100);
    char text[64];
    std::snprintf(text, sizeof text, "%s %d", get_text(LABELS, TOTAL_LABEL), freebuild_invasion_total());
    draw_text(text, x + 420, y + 337, 230, COLOUR_NORMAL, 18, 0, 0);
}

// The first panel has no title or box content of its own; its buttons come from its widget list.
void draw_nothing(int32_t, int32_t, int32_t, int32_t) {}

// The amount of the waiting event: the scenario editor's repeat slider,
// from 1 to the event's largest amount. Dragging the knob sets the value
// it stands at; a click beside the knob and a turn of the wheel step it by
// one.
int32_t event_amount() { return g_freebuild_launcher.event_amount; }
// Keeps the amount within 1..event_max: with a maximum of 10, 0 becomes 1 and 14 becomes 10. The
// inner max keeps the upper bound at 1 or more, because std::clamp needs ordered bounds even
// before an event has been chosen.
bool set_event_amount(int32_t n) {
    FreebuildLauncher& l = g_freebuild_launcher;
    l.event_amount = std::clamp(n, 1, std::max(l.event_max, 1));
    return true;
}
// The range is worked out anew on each call, so the one slider widget serves events with different
// maxima.
void amount_slider(int32_t, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value) {
    editor_value_slider(sub_command, min, max, value, 1, std::max(g_freebuild_launcher.event_max, 1), 1, event_amount,
                        set_event_amount);
}
// As the editor draws its repeat sliders: the bar shaded, the knob in the
// light panel colour, the value beside the bar's right end.
void amount_slider_draw(int32_t, int32_t knob_position, int32_t value, int32_t knob_length, int32_t) {
    const CurrentControl& cc = current_control;
    shade_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, 12);
    // knob_position is an offset from the bar's left edge. The rectangles' right and bottom edges
    // are inclusive, hence the - 1.
    fill_rect(cc.x + knob_position, cc.y, cc.x + knob_position + knob_length - 1, cc.y + cc.height - 1,
              g_display.ui_colours[COLOUR_PARCHMENT]);
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    draw_text(text, cc.x + cc.width + 10, cc.y + 7, 0, 0x00FFFFFF, 18, 0, 0);
}

Widget button(int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
    Widget b;
    b.kind = WIDGET_BUTTON;
    b.x = x;
    b.y = y;
    b.width = w;
    b.height = h;
    b.on_input = freebuild_event_action;
    b.user_id = id;
    b.on_draw = draw_freebuild_button;
    b.style = WIDGET_STYLE_DRAWN;
    return b;
}

// Both callbacks are replaced because user_id is now a slot number, not a button id. Left with
// freebuild_event_action, slot 9 would choose the first enemy lord.
Widget troop(int32_t x, int32_t y, int32_t slot) {
    Widget b = button(x, y, 110, 20, slot);
    b.on_input = freebuild_troop_action;
    b.on_draw = draw_freebuild_troop_button;
    return b;
}

Widget g_menu_table[] = {
    button(29, 40, 150, 27, FREEBUILD_BUTTON_EVENTS),
    button(229, 40, 150, 27, FREEBUILD_BUTTON_INVASION),
    button(129, 90, 150, 27, FREEBUILD_BUTTON_CLOSE),
    {},
};

Widget g_events_table[] = {
    button(44, 90, 320, 28, FREEBUILD_FAIR),           button(44, 130, 320, 28, FREEBUILD_PLAGUE),
    button(44, 170, 320, 28, FREEBUILD_TREES_DIE),     button(44, 210, 320, 28, FREEBUILD_RABBITS),
    button(44, 250, 320, 28, FREEBUILD_WOLVES),        button(44, 290, 320, 28, FREEBUILD_BANDITS),
    button(44, 330, 320, 28, FREEBUILD_ARCHERS),       button(44, 370, 320, 28, FREEBUILD_MARRIAGE),
    button(44, 410, 320, 28, FREEBUILD_JESTER),        button(44, 450, 320, 28, FREEBUILD_FIRE),
    button(129, 490, 150, 27, FREEBUILD_BUTTON_CLOSE), {},
};

Widget g_confirm_table[] = {
    {WIDGET_HSLIDER, 139, 84, 130, 27, nullptr, 0, nullptr, 10, WIDGET_STYLE_SLIDER, 0, amount_slider,
     amount_slider_draw},
    button(44, 114, 150, 27, FREEBUILD_BUTTON_CLOSE),
    button(214, 114, 150, 27, FREEBUILD_BUTTON_RUN),
    {},
};

// The last argument of troop is the slot, which indexes the counts, icons, titles and limits. It
// does not follow the screen order: slot 14 ends the second row and slot 15 the third, so a button
// can be moved without renumbering anything.
Widget g_invasion_table[] = {
    button(30, 180, 140, 25, FREEBUILD_BUTTON_FIRST_INVADER),
    button(30, 220, 140, 25, FREEBUILD_BUTTON_FIRST_INVADER + 1),
    button(30, 260, 140, 25, FREEBUILD_BUTTON_FIRST_INVADER + 2),
    button(30, 300, 140, 25, FREEBUILD_BUTTON_FIRST_INVADER + 3),
    troop(210, 140, 0),
    troop(330, 140, 1),
    troop(450, 140, 2),
    troop(570, 140, 3),
    troop(210, 180, 4),
    troop(330, 180, 5),
    troop(450, 180, 6),
    troop(570, 180, 14),
    troop(210, 220, 8),
    troop(330, 220, 7),
    troop(450, 220, 15),
    troop(210, 260, 9),
    troop(330, 260, 10),
    troop(450, 260, 11),
    troop(570, 260, 12),
    troop(210, 300, 13),
    button(50, 400, 120, 27, FREEBUILD_BUTTON_CLOSE),
    button(530, 400, 120, 27, FREEBUILD_BUTTON_ATTACK),
    {},
};

// The lists stand after their tables because the tables are filled by calls to button and troop,
// and globals of one source file are initialised in the order they are defined.
WidgetList g_menu_list(g_menu_table);
WidgetList g_events_list(g_events_table);
WidgetList g_confirm_list(g_confirm_table);
WidgetList g_invasion_list(g_invasion_table);

// Finds a slot's button by searching, as table order differs from slot order. The callback is
// compared too, since the lord buttons carry ids 9..12, which are also slot numbers.
const Widget* troop_widget(int32_t slot) {
    for (const Widget& w : g_invasion_table)
        if (w.kind == WIDGET_BUTTON && w.on_input == freebuild_troop_action && w.user_id == slot) return &w;
    return nullptr;
}

}  // namespace

// Negative counts add nothing, and the last slot is left out.
int32_t freebuild_invasion_total() {
    int32_t total = 0;
    for (int32_t k = 0; k < COUNTED_SLOTS; ++k) total += std::max(g_freebuild_launcher.troops[k], 0);
    return total;
}

int32_t freebuild_troop_limit(int32_t slot) {
    if (slot < 0 || slot >= TROOP_SLOTS) return 0;
    const int32_t own = INVASION_TROOP_MAX[slot];
    // The tunnellers are held only by their own limit.
    if (slot >= COUNTED_SLOTS) return own;
    // The total already includes this slot's count, so it is added back before measuring the room.
    // With 480 in all and 30 of them here, the slot may go up to 30 - 480 + 500 = 50, or to its
    // own maximum if that is lower.
    const int32_t room = g_freebuild_launcher.troops[slot] - freebuild_invasion_total() + INVASION_LIMIT;
    return std::clamp(room, 0, own);
}

// Opens the first panel, not the invasion one. The event fields are left alone, because choosing
// an event with an amount sets all three before they are shown.
void freebuild_open_invasion_panel() {
    FreebuildLauncher& l = g_freebuild_launcher;
    for (int32_t& t : l.troops) t = 0;
    l.invader = 0;
    push_menu_panel(POPUP_FREEBUILD_MENU);
}

void freebuild_troop_action(int32_t slot) {
    if (slot < 0 || slot >= TROOP_SLOTS) return;
    const Widget* w = troop_widget(slot);
    if (w == nullptr) return;
    int32_t& count = g_freebuild_launcher.troops[slot];
    const int32_t limit = freebuild_troop_limit(slot);
    // The limit depends on the other slots, so the stored count is brought within it before the
    // slider opens.
    count = std::clamp(count, 0, limit);
    // The slider opens 62 pixels left of the button and 25 below its top: slot 0 at (210, 140)
    // gives (148, 165) within the main window. It is given the address of the stored count itself.
    open_slider_below(w->x - 62, w->y + 25, 0, limit, &count, TROOP_TITLE[slot]);
    reset_mouse_clicks();
}

// Fixed button ids are handled first; any other id is taken as an event. An event id must
// therefore not equal one of the case values.
void freebuild_event_action(int32_t id) {
    FreebuildLauncher& l = g_freebuild_launcher;
    switch (id) {
        case FREEBUILD_BUTTON_EVENTS: push_menu_panel(POPUP_FREEBUILD_EVENTS); break;
        case FREEBUILD_BUTTON_INVASION: push_menu_panel(POPUP_FREEBUILD_INVASION); break;
        case FREEBUILD_BUTTON_CLOSE:
            // The slider has its own popup, g_popup_slider, so it is handled apart from the menu
            // panels here and after an attack or a run.
            open_popup(g_popup_slider, -1, 1);
            close_menu_panels();
            break;
        case FREEBUILD_BUTTON_FIRST_INVADER:
        case FREEBUILD_BUTTON_FIRST_INVADER + 1:
        case FREEBUILD_BUTTON_FIRST_INVADER + 2:
        case FREEBUILD_BUTTON_FIRST_INVADER + 3: l.invader = id - FREEBUILD_BUTTON_FIRST_INVADER; break;
        case FREEBUILD_BUTTON_ATTACK:
            // The order carries the lord as its value and no amount; the troop counts are added by
            // queue_order.
            queue_order(FREEBUILD_KIND_INVASION, l.invader, 0);
            open_popup(g_popup_slider, -1, 1);
            close_menu_panels();
            break;
        case FREEBUILD_BUTTON_RUN:
            queue_order(FREEBUILD_KIND_EVENT, l.event, std::clamp(l.event_amount, 1, std::max(l.event_max, 1)));
            open_popup(g_popup_slider, -1, 1);
            close_menu_panels();
            break;
        default: {
            const int32_t max = freebuild_event_max(id);
            // A negative trigger marks an id that starts nothing, so the button press is dropped
            // and the panels stay as they are.
            if (freebuild_event_trigger(id) < 0) break;
            // A maximum of 0 means the event takes no amount: it is queued at once and the panels
            // close.
            if (max == 0) {
                queue_order(FREEBUILD_KIND_EVENT, id, 0);
                close_menu_panels();
            } else {
                // Set before the push, since the amount panel's title and slider read these
                // fields. A maximum of 50 gives a slider from 1 to 50, starting at 1.
                l.event = id;
                l.event_amount = 1;
                l.event_max = max;
                push_menu_panel(POPUP_FREEBUILD_EVENT_CONFIRM);
            }
            break;
        }
    }
    reset_mouse_clicks();
}

// The widget lists are passed by address and are globals, so they remain valid for as long as the
// popups use them.
void register_freebuild_launcher() {
    set_popup_content(POPUP_FREEBUILD_MENU, draw_nothing, &g_menu_list);
    set_popup_content(POPUP_FREEBUILD_EVENTS, draw_events_panel, &g_events_list);
    set_popup_content(POPUP_FREEBUILD_EVENT_CONFIRM, draw_event_confirm_panel, &g_confirm_list);
    set_popup_content(POPUP_FREEBUILD_INVASION, draw_invasion_panel, &g_invasion_list);
}

}  // namespace vk
