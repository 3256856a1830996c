#include "ui/tutorial_box.h"

#include "buildings/game_tick.h"
#include "missions/message_queue.h"
#include "missions/scenario.h"
#include "missions/tutorial.h"
#include "net/game_facts.h"
#include "platform/display/display.h"
#include "platform/gfx/current_control.h"
#include "platform/gfx/shapes.h"
#include "platform/host_interface.h"
#include "platform/input/mouse.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screen_ids.h"
#include "ui/screens.h"
#include "ui/ui_draw_target.h"
#include "ui/widgets.h"

namespace vk {

namespace {

constexpr int32_t TITLE_COLOUR = 0x00CCFAFF;
constexpr int32_t PAGE_COLOUR = 0x00C2F0EB;
constexpr int32_t NOTICE_COLOUR = 0x000000FF;
// The labels of group 96: go on (last page), leave, the two notices, next page.
constexpr int32_t LABEL_LAST_PAGE = 1;
constexpr int32_t LABEL_LEAVE = 2;
constexpr int32_t LABEL_NOTICE = 3;
constexpr int32_t LABEL_NEXT_PAGE = 5;
// The hand: ten frames of 60 ms, each drawn through its mask.
constexpr int32_t HAND_COLLECTION = 172;
constexpr int32_t HAND_FRAME = 261;
constexpr int32_t HAND_MASK = 271;
constexpr int32_t HAND_FRAMES = 10;
constexpr uint32_t HAND_FRAME_MS = 60;
// The box: 24-pixel tiles of the interface collection, each drawn through
// the mask three frames on; rows top, middle, bottom by columns first,
// middle, last. Unlike a popup's frame its middle rows are filled.
constexpr int32_t BOX_COLLECTION = 156;
constexpr int32_t BOX_TILE = 24;
constexpr int32_t BOX_TILES[3][3] = {{1, 2, 3}, {7, 8, 9}, {13, 14, 15}};
constexpr int32_t BOX_MASK_OFFSET = 3;

// The box's tiles over the rectangle, its sides raised to whole tiles.
void draw_box_tiles(int32_t x, int32_t y, int32_t width, int32_t height, int32_t level) {
    auto whole = [](int32_t v) { return v <= 0 ? BOX_TILE : ((v - 1) / BOX_TILE + 1) * BOX_TILE; };
    const int32_t w = whole(width), h = whole(height);
    for (int32_t r = 0; r < h; r += BOX_TILE) {
        const int32_t row = r == 0 ? 0 : r == h - BOX_TILE ? 2 : 1;
        for (int32_t q = 0; q < w; q += BOX_TILE) {
            const int32_t column = q == 0 ? 0 : q == w - BOX_TILE ? 2 : 1;
            const int32_t frame = BOX_TILES[row][column];
            g_sprite_store.draw_image_masked(BOX_COLLECTION, frame, x + q, y + r, BOX_COLLECTION,
                                             frame + BOX_MASK_OFFSET, level);
        }
    }
}

uint32_t g_hand_clock = 0;

uint32_t clock_ms() { return host() != nullptr ? host()->millis() : 0; }

bool speech_playing() { return stream_playing(STREAM_SPEECH) || stream_playing(STREAM_SPEECH_SECOND); }

void button_input(int32_t id) { tutorial_button(id); }

void button_draw(int32_t id) {
    const TutorialState& t = g_tutorial_state;
    CurrentControl& cc = current_control;
    // A button not drawn is blocked: it takes no input, and the pointer over
    // its empty place does not count as over the box, so the arrow keys
    // still scroll the view there.
    cc.blocked = 1;
    if (t.fade != 0) return;
    int32_t label = LABEL_LEAVE;
    if (id == TUTORIAL_BUTTON_GO_ON) {
        if (t.goal_reached == 0) return;
        label = t.page < t.page_count - 1 ? LABEL_NEXT_PAGE : LABEL_LAST_PAGE;
    }
    cc.blocked = 0;
    text_button_face(cc.hover != 0);
    draw_text(get_text(TUTORIAL_LABEL_GROUP, label), cc.x, cc.y + 8, cc.width, cc.hover ? TITLE_COLOUR : PAGE_COLOUR,
              18, 0, 0);
}

// The go-on button at the bottom right of the box; the last step's box has
// the leave button at the bottom left.
Widget g_steps_table[] = {
    {WIDGET_BUTTON, 430, 110, 150, 27, button_input, TUTORIAL_BUTTON_GO_ON, button_draw, 0, WIDGET_STYLE_DRAWN},
    {},
};
Widget g_last_table[] = {
    {WIDGET_BUTTON, 430, 110, 150, 27, button_input, TUTORIAL_BUTTON_GO_ON, button_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 20, 110, 150, 27, button_input, TUTORIAL_BUTTON_LEAVE, button_draw, 0, WIDGET_STYLE_DRAWN},
    {},
};
WidgetList g_steps_list(g_steps_table);
WidgetList g_last_list(g_last_table);

}  // namespace

void register_tutorial_popups() {
    set_popup_content(TUTORIAL_POPUP, tutorial_draw_box, &g_steps_list);
    set_popup_content(TUTORIAL_POPUP_LAST, tutorial_draw_box, &g_last_list);
}

void start_tutorial_box() {
    tutorial_reset();
    open_popup(g_popup_main, TUTORIAL_POPUP, 0);
}

void tutorial_frame() {
    if (g_game_facts.game_mode != GAME_MODE_TUTORIAL) return;
    const ScreenState& s = g_screen_state;
    TutorialView& v = g_tutorial_view;
    v.screen = s.screen;
    v.sub_screen = s.sub_screen;
    v.popup = g_popup_main.open_id;
    TutorialState& t = g_tutorial_state;
    const int32_t wanted = t.popup_wanted;
    t.popup_wanted = 0;
    if (wanted == 0 || is_game_screen() == 0) return;
    if (wanted < 0) {
        if (v.popup == TUTORIAL_POPUP || v.popup == TUTORIAL_POPUP_LAST) open_popup(g_popup_main, POPUP_NONE, 0);
    } else if (v.popup == POPUP_NONE || v.popup == TUTORIAL_POPUP || v.popup == TUTORIAL_POPUP_LAST) {
        // Another popup (a menu panel) keeps the window; the box comes back after it.
        if (v.popup != wanted) open_popup(g_popup_main, wanted, 0);
    }
    v.popup = g_popup_main.open_id;
}

void tutorial_button(int32_t button) {
    if (button == TUTORIAL_BUTTON_LEAVE) {
        reset_mouse_clicks();
        message_queue_clear();
        open_popup(g_popup_main, POPUP_NONE, 0);
        open_popup(g_popup_slider, POPUP_NONE, 0);
        set_screen(SCREEN_MAIN_MENU, 0);
        // The world stops, as when the game menu leaves a game.
        g_game_facts.game_in_progress = 0;
        stop_stream(STREAM_SPEECH);
        stop_stream(STREAM_SPEECH_SECOND);
        return;
    }
    tutorial_advance(button);
}

void tutorial_draw_box(int32_t x, int32_t y, int32_t width, int32_t height) {
    TutorialState& t = g_tutorial_state;
    if (t.step < 0 || t.step >= TUTORIAL_STEPS) return;
    const int32_t level = t.fade != 0 ? t.fade_level : 0;
    draw_box_tiles(x, y, width, height, level);

    // A new notice turns its line and speaks it.
    if (t.notice != 0 && t.notice_drawn == 0) {
        t.notice_line ^= 1;
        if (!speech_playing()) g_sound_system.play_ducking_stream(tutorial_speech_file(34 + t.notice_line, 0));
    }
    t.notice_drawn = t.notice;

    const int32_t title = t.title_index[t.step];
    draw_text(get_text(TUTORIAL_TEXT_GROUP, title), x, y + 15, width, TITLE_COLOUR, 18, 0, level);
    if (t.notice == 0) {
        g_text_system.draw_wrapped_text(get_text(TUTORIAL_TEXT_GROUP, title + t.page + 1), x + 16, y + 38, width - 32,
                                        PAGE_COLOUR, 19, level);
    } else {
        const char* text = get_text(TUTORIAL_LABEL_GROUP, LABEL_NOTICE + t.notice_line);
        if (g_text_system.text_width(text, 18) > width - 32)
            g_text_system.draw_wrapped_text(text, x + 16, y + 38, width - 32, NOTICE_COLOUR, 18, level);
        else draw_text(text, x, y + 38, width, NOTICE_COLOUR, 18, 0, level);
    }
    int32_t hx = 0, hy = 0;
    if (tutorial_point_for_step(t.step, hx, hy)) tutorial_draw_pointer(hx, hy);
}

void tutorial_draw_pointer(int32_t x, int32_t y) {
    if (g_tutorial_state.fade != 0) return;
    const uint32_t now = clock_ms();
    uint32_t frame = (now - g_hand_clock) / HAND_FRAME_MS;
    if (frame >= static_cast<uint32_t>(HAND_FRAMES)) {
        g_hand_clock = now;
        frame = 0;
    }
    const Display& d = g_display;
    // The layout is anchored to the bottom of a taller screen.
    const int32_t drop = d.height > 600 ? d.height - 600 : 0;
    const int32_t f = static_cast<int32_t>(frame);
    const int32_t sx = d.game_origin_x + x - 36, sy = y - 101 + drop;
    // Once on the screen (the panel's part) and once into the world's view
    // buffer, which the game view presents over the map's part.
    for (int32_t view = 0; view < 2; ++view) {
        UiDrawTarget target(view);
        g_sprite_store.draw_image_masked(HAND_COLLECTION, HAND_FRAME + f, sx + target.dx(), sy + target.dy(),
                                         HAND_COLLECTION, HAND_MASK + f, 0);
    }
}

}  // namespace vk
