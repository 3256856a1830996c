/*
 * Draws the interface's image and text buttons, tests the pointer against them, and opens the
 * panel page of a clicked building or person. Image buttons are looked up by index in one table
 * filled at program start. Their drawers read position, sprite index and hover from
 * current_control and leave in its result the frame that sprite_button_hit tests later, so drawing
 * has to come before the hit test. Gated drawers also set blocked. Text buttons are first laid out
 * as a list of pieces, then drawn. The page openers check owner and game state before they switch
 * the screen.
 */
#include "ui/sprite_buttons.h"

#include "buildings/build_undo.h"
#include "buildings/building_types.h"
#include "buildings/entrances.h"
#include "buildings/lords.h"
#include "buildings/game_tick.h"
#include "buildings/structures.h"
#include "missions/availability.h"
#include "missions/tutorial.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/sprites/sprite_button_mask.h"
#include "platform/sprites/sprite_store.h"
#include "ui/editor_menus.h"
#include "ui/help.h"
#include "ui/ingame/control_panel.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/map_pointer.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/ui_draw_target.h"
#include "ui/widgets.h"
#include "world/building_sprites.h"

#include <algorithm>
#include <array>

namespace vk {

namespace {

// --- the table ---

constexpr int32_t FADE_COMPANION = 80;

struct Run {
    int32_t first;
    int32_t collection;
    int32_t hover;
    bool fading;
    std::initializer_list<int32_t> frames;
};

// Frames a..b as a list.
template <int32_t A, int32_t B>
constexpr std::array<int32_t, B - A + 1> span() {
    std::array<int32_t, B - A + 1> a{};
    for (int32_t i = 0; i <= B - A; ++i) a[i] = A + i;
    return a;
}

// Gives consecutive entries, starting at first, one base frame each; the other values are shared
// by the whole run. With first 50 and frames {17, 19, ...}, entry 50 gets frame 17 and entry 51
// gets 19. A run that would pass the end of the table is cut off there.
void fill(SpriteButtonEntry* t, int32_t first, int32_t collection, int32_t hover, bool fading,
          std::initializer_list<int32_t> frames) {
    int32_t i = first;
    for (int32_t f : frames) {
        if (i >= SPRITE_BUTTON_ENTRIES) return;
        SpriteButtonEntry& e = t[i++];
        e.collection = collection;
        e.base_frame = f;
        e.hover_offset = hover;
        // The drawers here only test this for non-zero, to choose drawing at the tint level; they
        // still take the image from e.collection.
        e.fade_collection = fading ? FADE_COMPANION : 0;
    }
}

// Sends the frames through fill one at a time, since fill takes an initializer list and not an
// array. Entries made this way never fade.
template <size_t N>
void fill_span(SpriteButtonEntry* t, int32_t first, int32_t collection, int32_t hover,
               const std::array<int32_t, N>& frames) {
    for (size_t k = 0; k < N; ++k) fill(t, first + static_cast<int32_t>(k), collection, hover, false, {frames[k]});
}

// The indices are the values widgets carry as their sprite_index, so inserting a frame into a run
// shifts the buttons after it. Indices between runs, such as 8 or 57 to 59, keep collection 0 and
// count as unused. The return value exists only so that the call can initialise a variable.
bool build_table(SpriteButtonEntry* t) {
    fill(t, 1, 79, 1, true, {61, 37, 39, 25, 101, 99, 97});
    fill(t, 9, 79, 1, true,
         {13, 125, 117, 123, 121, 119, 29,  31,  11, 111, 113, 109, 115, 23,  27,  41,  43, 47,  49,  45,
          81, 35,  103, 15,  33,  155, 105, 107, 83, 87,  85,  141, 139, 161, 163, 173, 63, 145, 147, 153});
    fill(t, 49, 45, 1, true, {32});
    fill(t, 50, 79, 1, true, {17, 19, 13, 15, 167, 171, 157});
    fill(t, 60, 79, 1, true, {3, 21, 61, 63, 65, 143, 191, 9, 7, 17, 5, 81, 99, 95, 159, 161, 91, 163});
    fill(t, 78, 79, -1, true, {12});
    fill(t, 79, 79, 1, true, {21, 1, 51, 53, 55, 57, 59, 215, 127, 129, 131});
    fill(t, 91, 45, 0, false, {35, 38, 34, 37, 36, 39, 40});
    fill(t, 101, 46, 0, false, {6, 9, 5, 8, 10, 7, 11, 12, 13});
    fill(t, 110, 46, 1, false, {23, 25, 27, 25, 1, 3});
    fill(t, 116, 45, -1, false, {77});
    fill(t, 117, 45, 0, false, {88, 60, 61});
    fill(t, 120, 46, 0, false, {29, 31, 33, 35, 37, 39, 41, 43, 41, 43});
    fill(t, 130, 46, 1, false,
         {92, 94, 96, 98, 46, 48, 50, 54, 58, 60, 62, 64, 66, 68, 70, 76, 78, 80, 82, 84, 86, 88, 90, 74});
    fill(t, 158, 45, 1, false, {85, 81, 11, 8, 14, 17, 26, 20, 69, 30});
    fill(t, 168, 46, 1, false, {289});
    fill(t, 169, 45, 1, false, {23});
    fill(t, 170, 79, 1, true,
         {69, 71, 73, 75, 77, 67, 133, 135, 137, 137, 137, 151, 153, 165, 155, 157, 133, 133, 133, 135, 133, 133, 133});
    fill(t, 196, 46, 1, false, {392});
    fill(t, 197, 45, 1, false, {28});
    fill(t, 198, 46, 1, false, {282});
    fill(t, 199, 79, 1, true, {67});
    fill(t, 200, 46, 1, false,
         {136, 138, 140, 142, 134, 202, 260, 262, 236, 238, 319, 327, 329, 331, 333, 335, 301, 303, 321, 317,
          305, 145, 147, 149, 153, 155, 159, 161, 163, 165, 167, 169, 175, 177, 179, 181, 183, 185, 187, 189});
    fill(t, 240, 108, 2, false, {4, 10, 16, 7, 13, 19, 1});
    fill(t, 247, 108, 20, false, {22});
    fill(t, 248, 108, 8, false, {43});
    fill(t, 249, 108, 2, false, {52,  178, 181, 169, 172, 175, 166, 163, 184, 187, 109, 106, 97,  91,  100, 112, 103,
                                 94,  121, 118, 115, 124, 127, 130, 82,  88,  76,  85,  79,  73,  133, 136, 139, 157,
                                 160, 148, 151, 154, 145, 64,  61,  58,  67,  70,  55,  142, 190, 193, 196, 199, 202});
    fill(t, 300, 46, 1, false, {240, 242, 244, 246, 248, 250, 252, 254, 256, 258, 258, 258, 258, 258, 258, 258});
    fill(t, 317, 46, 1, false, {264, 266, 268});
    fill(t, 320, 108, 2, false, {205, 208, 211, 214, 217, 220, 223, 226});
    fill(t, 330, 45, 1, false, {1, 3, 48, 50, 72, 62, 64, 66});
    fill(t, 340, 46, -1, false, {277});
    fill(t, 341, 46, 1, false, {278});
    fill(t, 342, 45, 0, false, {53});
    // Entries 345 to 348 get frames 438 to 441; with hover offset 0 they look the same when
    // hovered.
    fill_span(t, 345, 46, 0, span<438, 441>());
    fill(t, 349, 152, 1, false, {71});
    fill(t, 350, 148, 16, false, {1, 18, 35, 52});
    fill(t, 354, 148, 1, false, {69});
    fill(t, 355, 150, 16, false, {1, 18, 35, 52});
    fill(t, 359, 148, 1, false, {73});
    fill(t, 360, 151, 16, false, {1, 18, 35, 52});
    fill(t, 364, 152, 16, false, {1, 18, 35, 52});
    fill(t, 368, 150, 1, false, {69});
    fill(t, 369, 151, 1, false, {52});
    fill(t, 370, 46, 1, false, {309, 311, 313, 307, 315, 323, 325, 414});
    fill(t, 378, 150, 1, false, {71});
    fill(t, 379, 151, 1, false, {54});
    fill_span(t, 380, 46, 18, span<337, 352>());
    fill(t, 396, 46, 18, false, {354, 353});
    fill(t, 400, 79, 1, false, {179, 177, 175, 181, 183, 183, 185, 187, 189, 191, 201, 69, 205, 207, 169, 169, 211});
    fill(t, 420, 45, 1, false, {78});
    fill(t, 421, 46, 1, false, {373, 379, 375, 381, 377, 383, 385, 387, 389});
    fill(t, 430, 46, 4, false, {391});
    fill(t, 431, 46, 1, false, {396});
    fill(t, 432, 156, 0, false, {127, 128, 130, 136, 137, 129, 131, 132});
    fill_span(t, 440, 46, 0, span<422, 429>());
    fill(t, 450, 156, 0, false, {133, 134, 135, 138, 139, 140});
    fill(t, 457, 46, 1, false, {416, 420, 418});
    fill_span(t, 460, 174, 0, span<1, 16>());
    fill_span(t, 480, 183, 0, span<1, 9>());
    fill_span(t, 489, 183, 0, span<11, 17>());
    fill(t, 496, 183, 0, false, {10});
    fill_span(t, 500, 184, 0, span<1, 13>());
    fill(t, 520, 46, 1, false, {442, 444, 446});
    fill(t, 528, 79, 1, true, {89, 93});
    fill_span(t, 530, 156, 0, span<182, 185>());
    fill(t, 538, 190, 1, false, {1, 3});
    return true;
}

// Runs build_table during static initialisation. The table is defined further down, but its
// members have constant initial values, so it is set up before this call and is not cleared
// afterwards. Static initialisers in other source files can't rely on the table being filled yet.
bool g_table_built = build_table(g_sprite_button_table);

uint16_t colour_key() { return g_display.ui_colours[COLOUR_KEY]; }

// The size of frame f of a collection; false when there is none.
bool frame_size(int32_t collection, int32_t frame, int32_t& width, int32_t& height) {
    const SpriteStore& s = g_sprite_store;
    const int32_t g = s.image_index(collection, frame);
    // Index 0 means there is no such image. Width and height are then left as they were, which is
    // why callers start them at 0.
    if (g == 0) return false;
    const Gm1ImageHeader* h = s.image_info(g);
    if (h == nullptr) return false;
    width = h->width;
    height = h->height;
    return true;
}

int32_t local_lord() { return g_net_session.local_slot; }
bool editor_mode(int32_t m) { return m == GAME_MODE_MAP_EDITOR || m == GAME_MODE_SCENARIO_EDITOR; }

// An entry's image drawn on the back surface.
void draw_entry_image(const SpriteButtonEntry& e, int32_t frame, int32_t level, bool clipped) {
    UiDrawTarget target(0);
    SpriteStore& s = g_sprite_store;
    const CurrentControl& cc = current_control;
    // A level of 0 or more wins over clipped; callers that want a plain or clipped image pass -1.
    if (level >= 0) s.draw_image_level(e.collection, frame, cc.x, cc.y, level);
    else if (clipped) s.draw_image_clipped(e.collection, frame, cc.x, cc.y);
    else s.draw_image(e.collection, frame, cc.x, cc.y);
}

// The not-available looks of the main row's page buttons.
int32_t greyed_page_frame(int32_t id) {
    // These are frame numbers within the button's collection, not offsets from its base frame. An
    // id without a case, such as 11, gets frame 1.
    switch (id) {
        case 10: return 54;
        case 20: return 55;
        case 40: return 56;
        case 30: return 57;
        case 28: return 58;
        case 25: return 59;
        default: return 1;
    }
}

// Outcome: 0 draw, 1 hidden, 2 disabled (drawn, no hover, no input).
enum RowLook { ROW_DRAW, ROW_HIDDEN, ROW_DISABLED };

}  // namespace

SpriteButtonEntry g_sprite_button_table[SPRITE_BUTTON_ENTRIES];
int32_t hovered_recruit = -1;

const SpriteButtonEntry* sprite_button_entry(int32_t index) {
    if (index < 0 || index >= SPRITE_BUTTON_ENTRIES) return nullptr;
    const SpriteButtonEntry& e = g_sprite_button_table[index];
    // Both values must be positive, so a caller that gets a pointer can use the collection and
    // base frame without testing them again.
    return e.collection > 0 && e.base_frame > 0 ? &e : nullptr;
}

// Entry 1 has base 61 and offset 1, so it gives 61, or 62 when hovered; entry 78 has base 12 and
// offset -1, so it gives 11 when hovered.
int32_t sprite_button_frame(int32_t entry, int32_t hovered) {
    const SpriteButtonEntry* e = sprite_button_entry(entry);
    if (e == nullptr) return 0;
    return e->base_frame + (hovered ? e->hover_offset : 0);
}

// Finds the size the hit-test buffer needs and passes it to the overload that allocates it. The
// sprite collections have to be loaded first, because an image that can't be found adds nothing to
// the size.
void alloc_sprite_button_mask() {
    int32_t width = 0, height = 0;
    for (int32_t i = 0; i < SPRITE_BUTTON_ENTRIES; ++i) {
        const SpriteButtonEntry* e = sprite_button_entry(i);
        if (e == nullptr) continue;
        // Frames between the base and the hovered look are measured too: base 4 with offset 2
        // covers frames 4, 5 and 6.
        for (int32_t k = 0; k <= e->hover_offset; ++k) {
            int32_t w = 0, h = 0;
            if (!frame_size(e->collection, e->base_frame + k, w, h)) continue;
            // Width and height are maximised separately, so the buffer can be larger than any
            // single image.
            width = std::max(width, w);
            height = std::max(height, h);
        }
    }
    alloc_sprite_button_mask(width, height);
}

// Draws the button's image alone into the mask buffer and looks at the pixel under the pointer. It
// uses the frame left in cc.result, which the drawers set without the hover offset, so the hit
// shape does not change when the hovered look appears.
int32_t sprite_button_hit() {
    const CurrentControl& cc = current_control;
    const SpriteButtonEntry* e = sprite_button_entry(cc.sprite_index);
    if (e == nullptr) return 0;
    SpriteButtonMask& m = g_sprite_button_mask;
    int32_t w = 0, h = 0;
    if (!frame_size(e->collection, cc.result, w, h) || w <= 0 || h <= 0) return 0;
    // Without a buffer large enough the rectangle test stands.
    if (m.pixels == nullptr || w > m.width || static_cast<int64_t>(w) * h > m.capacity()) return 1;
    const int32_t dx = g_cursor_set.mouse_x - cc.x, dy = g_cursor_set.mouse_y - cc.y;
    // Besides giving a miss outside the image, this keeps the pixel index below inside the area
    // just filled.
    if (dx < 0 || dy < 0 || dx >= w || dy >= h) return 0;
    // Rows are packed to the image's own width, so pixel (5, 2) of an image 40 wide is at 2 * 40 +
    // 5 = 85. The index in the return line depends on this.
    m.row_width = w;
    // Pixels the image leaves undrawn keep the colour key, which is how they are told from its
    // visible part. Without the fill, remains of the previously tested button would count as hits.
    std::fill(m.pixels, m.pixels + static_cast<ptrdiff_t>(w) * h, colour_key());
    SpriteStore& s = g_sprite_store;
    const int32_t held_half = s.half_scale;
    // The mask is indexed in full-size pixels, so half scaling is switched off for this draw and
    // put back afterwards. The draw target is set to 1 afterwards, whatever it was on entry.
    s.half_scale = 0;
    s.draw_target = 2;
    s.draw_image(e->collection, cc.result, 0, 0);
    s.draw_target = 1;
    s.half_scale = held_half;
    return m.pixels[dy * w + dx] != colour_key() ? 1 : 0;
}

bool sprite_button_size(int32_t entry, int32_t& width, int32_t& height) {
    const SpriteButtonEntry* e = sprite_button_entry(entry);
    return e != nullptr && frame_size(e->collection, e->base_frame, width, height);
}

// The result is set before the tint is looked at, so a button faded out completely can still be
// hit-tested. For fading entries a tint of 32 or more draws nothing and a negative one counts as
// 0; other entries ignore the tint.
void draw_current_sprite_button() {
    CurrentControl& cc = current_control;
    const SpriteButtonEntry* e = sprite_button_entry(cc.sprite_index);
    if (e == nullptr) return;
    cc.result = e->base_frame;
    const int32_t frame = sprite_button_frame(cc.sprite_index, cc.hover);
    if (e->fade_collection != 0) {
        if (cc.tint < 32) draw_entry_image(*e, frame, std::max(cc.tint, 0), false);
    } else {
        draw_entry_image(*e, frame, -1, false);
    }
}

// Ignores the tint, even for entries marked as fading, and draws through the clipped path.
void draw_sprite_button_state() {
    CurrentControl& cc = current_control;
    const SpriteButtonEntry* e = sprite_button_entry(cc.sprite_index);
    if (e == nullptr) return;
    cc.result = e->base_frame;
    draw_entry_image(*e, sprite_button_frame(cc.sprite_index, cc.hover), -1, true);
}

void draw_sprite_button_frame(int32_t level) {
    CurrentControl& cc = current_control;
    const SpriteButtonEntry* e = sprite_button_entry(cc.sprite_index);
    if (e == nullptr) return;
    cc.result = e->base_frame;
    // Comes after the result is set, so the hit test has its frame even when the level hides the
    // image.
    if (level >= 32) return;
    draw_entry_image(*e, sprite_button_frame(cc.sprite_index, cc.hover), std::max(level, 0), false);
}

// A building that may not be built leaves its place empty instead of greyed: nothing is drawn,
// blocked is set and the result keeps its old value.
void draw_build_button(int32_t build_code) {
    CurrentControl& cc = current_control;
    if (may_build(build_code) != 0) {
        draw_current_sprite_button();
        cc.blocked = 0;
    } else {
        cc.blocked = 1;
    }
}

// Follows the same rule as draw_build_button, but asks may_use_item about a page.
void draw_sub_page_button(int32_t page) {
    CurrentControl& cc = current_control;
    if (may_use_item(page) != 0) {
        draw_current_sprite_button();
        cc.blocked = 0;
    } else {
        cc.blocked = 1;
    }
}

void draw_editor_only_button(int32_t) {
    if (editor_mode(g_game_facts.game_mode)) {
        draw_current_sprite_button();
        current_control.blocked = 0;
    } else {
        current_control.blocked = 1;
    }
}

void draw_sprite_button_widget(int32_t) { draw_current_sprite_button(); }

// Works in stages: rules by id choose a look, later rules may override it, and only then is
// something drawn. The variable e is added to the frame to pick a variant: 2 for the open page or
// an undo with no time left, 8 for the local lord's button in the map editor.
void draw_main_row_button(int32_t id) {
    CurrentControl& cc = current_control;
    const ScreenState& st = g_screen_state;
    const int32_t m = g_game_facts.game_mode, s = st.screen, p = st.sub_screen;
    const bool editor = editor_mode(m);
    cc.blocked = 0;
    int32_t e = 0;
    RowLook look = ROW_DRAW;
    // On this sub-screen only button 71, button -4 and the ids from -10 down remain candidates;
    // the switch below is skipped for the rest.
    if (s == SCREEN_GAME_INFO && p == 1 && id != 71 && id != -4 && id > -10) look = ROW_HIDDEN;
    // The button of the open page shows its selected look. Hover is cleared so that its offset
    // isn't added on top of the 2.
    if (id == p && id != 71) {
        e = 2;
        cc.hover = 0;
    }
    if (look == ROW_DRAW) {
        switch (id) {
            case 71:
                if (editor) look = ROW_HIDDEN;
                break;
            case -4:
                if (!editor) look = ROW_HIDDEN;
                break;
            case -5:
                // Drawn but dead in networked games, in a military test run started from the
                // editor, and in modes other than military, custom and economic.
                if (g_net_session.networked != 0 || (m == GAME_MODE_MILITARY && editor_test_run != 0) ||
                    (m != GAME_MODE_MILITARY && m != GAME_MODE_CUSTOM && m != GAME_MODE_ECONOMIC))
                    look = ROW_DISABLED;
                break;
            case -1:
                if (editor || (g_popup_main.open_id == POPUP_CONFIRM_WIDE &&
                               g_menu_panel_stack.question == MENU_QUESTION_SCENARIO_WON))
                    look = ROW_DISABLED;
                break;
            case -6:
                if (!editor) look = ROW_DISABLED;
                break;
            case 26:
            case 27:
                if (!editor) look = ROW_HIDDEN;
                break;
            default:
                // Ids -10 to -17 stand for lords 1 to 8, so -12 gives -9 + 12 = 3. On a map that
                // is not multiplayer only lord 1 is offered, or lords 1 to 5 when scenario_type is
                // 1.
                if (id <= -10) {
                    if (m != GAME_MODE_MAP_EDITOR) {
                        look = ROW_HIDDEN;
                    } else if (id >= -17) {
                        const int32_t lord = -9 - id;
                        if (map_multiplayer == 0 && lord > (scenario_type == 1 ? 5 : 1)) look = ROW_HIDDEN;
                        if (lord == local_lord()) e = 8;
                    }
                }
                break;
        }
    }
    // The menu column gives way to the unit-command page: there its buttons
    // are hidden, also those that another rule only greys (the editor menu
    // outside the editor stands where the options button does).
    if ((id == -1 || id == -2 || id == -3 || id == -5 || id == -6) && s == SCREEN_GAME && p == PANEL_UNIT_COMMANDS)
        look = ROW_HIDDEN;
    const SpriteButtonEntry* entry = sprite_button_entry(cc.sprite_index);
    // The page buttons. Outside the editors they are greyed while the start placement state is 0
    // or less, or while no build page is open. The greyed look is a complete frame of its own, so
    // this path draws it and returns without using e.
    if (look != ROW_HIDDEN && id >= 10 && id <= 49) {
        if (s == SCREEN_GAME && p == PANEL_UNIT_COMMANDS) {
            look = ROW_HIDDEN;
        } else if (!editor &&
                   (start_placement_state(local_lord()) <= 0 || (s == SCREEN_GAME && p == BUILD_PAGE_NONE))) {
            cc.blocked = 1;
            cc.hover = 0;
            if (entry == nullptr) return;
            const int32_t frame = greyed_page_frame(id);
            UiDrawTarget target(0);
            g_sprite_store.draw_image(entry->collection, frame, cc.x, cc.y);
            cc.result = frame;
            return;
        }
    }
    // Nothing is drawn and the result is left alone; blocked tells the caller to ignore the
    // button.
    if (look == ROW_HIDDEN) {
        cc.blocked = 1;
        return;
    }
    // A disabled button is still drawn below, but without its hovered look.
    if (look == ROW_DISABLED) {
        cc.blocked = 1;
        cc.hover = 0;
    }
    // The undo button is live only while g_build_undo has ticks left; without them it shows the
    // frame two after its base.
    if (id == -2 && g_build_undo.ticks_left == 0) {
        cc.blocked = 1;
        cc.hover = 0;
        e = 2;
    }
    // Placed after the rules so that blocked is right even for a button without an image.
    if (entry == nullptr) return;
    {
        UiDrawTarget target(0);
        g_sprite_store.draw_image(entry->collection, sprite_button_frame(cc.sprite_index, cc.hover) + e, cc.x, cc.y);
        // Includes e but not the hover offset, so the hit test uses the shape of the variant on
        // screen.
        cc.result = entry->base_frame + e;
        if (id == -4) {
            int32_t w = 0, h = 0;
            frame_size(entry->collection, entry->base_frame, w, h);
            const uint16_t black = g_display.ui_colours[COLOUR_BLACK];
            // Two black lines, one pixel wide each, run down just left of the button from its 18th
            // row to its last: for an image 50 high, from y + 17 to y + 49.
            draw_line(cc.x - 1, cc.y + 17, cc.x - 1, cc.y + h - 1, black);
            draw_line(cc.x - 2, cc.y + 17, cc.x - 2, cc.y + h - 1, black);
        }
    }
    // Drawn after the button, so the face and the counters lie on top of it. A hidden button
    // returned earlier and draws neither.
    if (id == 71) {
        draw_lord_face();
        draw_status_counters();
    }
}

// --- text buttons ---

TextButtonLayout text_button_layout(int32_t t, int32_t w, int32_t h, int32_t hovered) {
    // Returned with count 0, the layout means draw nothing: for tints of 32 and more, and below
    // -1. Entries of pieces past count are not initialised.
    TextButtonLayout out;
    if (t == 32 || t > 32 || t < -1) return out;
    const bool stretched = t == -1;
    if (stretched) t = 0;
    // Maps the tint to the level of the face in whole numbers: tint 0 gives 32 - 18 = 14, tint 16
    // gives 32 - 9 = 23. Tint 31 gives 32 - 0 = 32, so the next line draws nothing for it either.
    const int32_t level = 32 - 9 * (32 - t) / 16;
    if (level >= 32) return out;
    auto add = [&out](int32_t frame, int32_t mask, int32_t x, int32_t y, int32_t lvl) {
        // Pieces beyond the array's room are dropped. A hovered face 1280 wide needs 2 * 128 = 256
        // of the 260.
        if (out.count < static_cast<int32_t>(std::size(out.pieces))) out.pieces[out.count++] = {frame, mask, x, y, lvl};
    };
    // Some sizes have a ready-made image. The first match wins, so the order matters: 100 x 100
    // would otherwise take the 200-wide image, and 200 x 35 misses that image because its height
    // must be over 35 and gets the 300-wide one.
    if (!stretched) {
        struct Whole {
            int32_t frame, width;
        };
        Whole whole{0, 0};
        if (w == 100 && h == 100) whole = {179, 100};
        else if (h < 20 && w <= 30) whole = {27, 20};
        else if (h < 20 && w <= 70) whole = {24, 60};
        else if (h < 20 && w <= 90) whole = {42, 80};
        else if (w <= 220 && h > 35) whole = {39, 200};
        else if (w <= 310 && h >= 35) whole = {97, 300};
        if (whole.frame != 0) {
            out.whole = 1;
            // Centres the image on the face. The offset is negative when the image is wider: a
            // 250-wide face puts the 300-wide image at -25.
            const int32_t x = (w - whole.width) / 2;
            add(whole.frame, 0, x, 0, level);
            // The frame after the face is the glow's mask and the one after that the glow itself.
            // It is drawn at the raw tint, not at the face's level.
            if (hovered) add(whole.frame + 2, whole.frame + 1, x - 5, -6, t);
            return out;
        }
    }
    // Frames follow a fixed order from left: three face pieces (left end, middle, right end),
    // three masks, three glow pieces. Both the normal and the stretched sets keep it, so mask and
    // glow are left + 3 and left + 6.
    int32_t left = 106, glow = 112, glow_level = t, glow_left_dx = -5;
    if (stretched) {
        left = h <= 30 ? 124 : 115;
        glow = left + 6;
        glow_level = 0;
        glow_left_dx = -6;
    }
    const int32_t mask = left + 3;
    // The width is rounded up to whole 10-pixel pieces and the surplus is split over both sides.
    // For w = 95 the total is 100, x0 is -2, there are 8 middles and the right end starts at 88.
    const int32_t total = (w + 9) / 10 * 10;
    const int32_t x0 = -(total - w) / 2;
    const int32_t middles = std::max(total / 10 - 2, 0);
    // A face up to 10 wide still gets both ends, placed side by side, and so comes out wider than
    // asked.
    const int32_t right_x = total < 20 ? x0 + 10 : x0 + total - 10;
    add(left, 0, x0, 0, level);
    for (int32_t i = 0; i < middles; ++i) add(left + 1, 0, x0 + 10 * (i + 1), 0, level);
    add(left + 2, 0, right_x, 0, level);
    if (hovered) {
        // The glow sits 6 pixels higher than the face, and only its left end is also moved
        // sideways. It comes after the face pieces so that it is drawn over them.
        add(glow, mask, x0 + glow_left_dx, -6, glow_level);
        for (int32_t i = 0; i < middles; ++i) add(glow + 1, mask + 1, x0 + 10 * (i + 1), -6, glow_level);
        add(glow + 2, mask + 2, right_x, -6, glow_level);
    }
    return out;
}

// Whole-image faces and targets other than 0 and 1 use the screen's own target: 1 on a game
// screen, otherwise 0. The store's target and half scale are saved and restored, because other
// drawing shares them.
void draw_text_button(int32_t tint, int32_t target) {
    const CurrentControl& cc = current_control;
    const TextButtonLayout layout = text_button_layout(tint, cc.width, cc.height, cc.hover);
    if (layout.count == 0) return;
    const int32_t own = is_game_screen() != 0 ? 1 : 0;
    const int32_t where = layout.whole || target < 0 || target > 1 ? own : target;
    const int32_t held = g_sprite_store.draw_target;
    const int32_t held_half = g_sprite_store.half_scale;
    g_sprite_store.half_scale = 0;
    g_sprite_store.draw_target = where;
    SpriteStore& s = g_sprite_store;
    for (int32_t i = 0; i < layout.count; ++i) {
        const TextButtonPiece& p = layout.pieces[i];
        const int32_t x = cc.x + p.x, y = cc.y + p.y;
        if (p.mask != 0)
            s.draw_image_masked(TEXT_BUTTON_COLLECTION, p.frame, x, y, TEXT_BUTTON_COLLECTION, p.mask, p.level);
        else s.draw_image_level(TEXT_BUTTON_COLLECTION, p.frame, x, y, p.level);
    }
    g_sprite_store.draw_target = held;
    g_sprite_store.half_scale = held_half;
}

void clear_hovered_recruit(int32_t) { hovered_recruit = -1; }

// --- page openers ---

int32_t building_page_of_type(int32_t type) {
    // Several types can share a page (36 to 38 give 35), while other ranges keep their order with
    // a shift: 62 to 65 give 47 to 50, and 91 to 105 give 80 to 94. No type gives 70, which
    // open_person_page uses.
    if (type == 8 || type == 9) return 1;
    if ((type >= 40 && type <= 44) || (type >= 71 && type <= 73)) return 2;
    if (type == 22) return 3;
    if (type == 19) return 4;
    if (type == 1 || type == 2) return 5;
    if (type >= 3 && type <= 7) return type + 3;
    if (type >= 10 && type <= 18) return type + 1;
    if (type == 20 || type == 21) return type;
    if (type >= 23 && type <= 35) return type - 1;
    if (type >= 36 && type <= 38) return 35;
    if (type >= 45 && type <= 47) return 36;
    if (type == 49) return 37;
    if (type == 48) return 38;
    if (type == 50) return 39;
    if (type == 52) return 41;
    if (type == 67) return 42;
    if (type == 55) return 43;
    if (type >= 74 && type <= 78) return 46;
    if (type >= 62 && type <= 65) return type - 15;
    if (type == 51 || type == 53 || (type >= 56 && type <= 59)) return 52;
    if (type >= 80 && type <= 84) return type - 22;
    if (type >= 91 && type <= 105) return type - 11;
    return 0;
}

namespace {

// Slot 0 is never valid, so a 0 from a search for a structure gives nullptr here. The pointer
// leads into the table itself and holds only while the slot keeps its structure.
const Structure* live_structure(int32_t b) {
    if (b < 1 || b >= STRUCTURE_SLOTS) return nullptr;
    const Structure& s = g_structure_table.slots[b];
    return s.state != 0 ? &s : nullptr;
}

// Types whose slot and serial are noted when the player picks another lord's building. Types 40 to
// 44, 71 to 73 and 80 to 84 have a page but are not noted.
bool remembered_when_foreign(int32_t t) {
    return (t >= 1 && t <= 38) || (t >= 45 && t <= 53) || (t >= 55 && t <= 59) || (t >= 62 && t <= 65) || t == 67 ||
           t == 69 || (t >= 74 && t <= 78) || (t >= 91 && t <= 105);
}

// Networked games: the page of a gatehouse another lord's people took, or
// of a drawbridge whose gatehouse they took, does not open.
bool gate_taken_over(const Structure& s) {
    if (s.type >= BUILDING_GATE_MAIN && s.type <= BUILDING_GATE_WOOD) return s.gate_shared != 0;
    if (s.type != BUILDING_DRAWBRIDGE) return false;
    // The bridge has no flag that is used here, so a neighbouring gate is looked for, main type
    // first and inner second. If neither is found, the bridge doesn't count as taken and its page
    // may open.
    int32_t gate =
        find_adjacent_structure_of_type(s.owner, s.tile_x, s.tile_y, s.footprint_size, BUILDING_GATE_MAIN, 0);
    if (gate == 0)
        gate = find_adjacent_structure_of_type(s.owner, s.tile_x, s.tile_y, s.footprint_size, BUILDING_GATE_INNER, 0);
    const Structure* g = live_structure(gate);
    return g != nullptr && g->gate_shared != 0;
}

// The page's own copies of the lord's levels, shown at once.
void copy_page_fields(const Structure& s) {
    // Refreshes the panel's values from the lord's record just before the page appears, so that it
    // doesn't start with leftovers from an earlier visit. Nothing is copied when the local slot is
    // not a valid lord number.
    const int32_t n = local_lord();
    if (n < 1 || n >= LORD_RECORDS) return;
    LordRecord& l = g_lord_records[n];
    const int32_t t = s.type;
    if (t == BUILDING_GRANARY) {
        lord_panel_field(l, LORD_PANEL_RATION_LEVEL) = l.ration_level;
    } else if ((t >= BUILDING_KEEP_1 && t <= BUILDING_KEEP_5) ||
               (t >= BUILDING_KEEP_DOOR_LEFT && t <= BUILDING_KEEP_DOOR)) {
        lord_panel_field(l, LORD_PANEL_TAX_LEVEL) = l.tax_level;
        lord_panel_field(l, LORD_PANEL_SENT_TAX_LEVEL) = l.tax_level;
    } else if (t == BUILDING_DOG_CAGE) {
        // A cage goes when its dogs are let out: one still standing is shut.
        lord_dogs_released(l) = 0;
    }
}

}  // namespace

void mark_hovered_building_type(int32_t b) {
    const Structure* s = live_structure(b);
    if (s == nullptr || s->owner != local_lord()) return;
    light_stores_here(s->type);
}

// The order of the checks decides what still happens when no page opens. A paused game stops
// everything; another lord's building is at most noted; an own building lights its stores even if
// it has no page or its gate was taken over.
int32_t open_building_page(int32_t b) {
    const Structure* s = live_structure(b);
    if (s == nullptr || game_paused > 0) return 0;
    PanelSelection& sel = g_panel_selection;
    const int32_t type = s->type;
    if (s->owner != local_lord()) {
        if (remembered_when_foreign(type)) {
            sel.foreign_structure = b;
            sel.foreign_serial = s->serial;
        }
        return 0;
    }
    light_stores_here(type);
    // This type has no page. Even the player's own is noted in the foreign fields, and the
    // function reports that nothing was opened.
    if (type == 69) {
        sel.foreign_structure = b;
        sel.foreign_serial = s->serial;
        return 0;
    }
    const int32_t page = building_page_of_type(type);
    if (page == 0) return 0;
    if (g_net_session.networked != 0 && gate_taken_over(*s)) return 0;
    copy_page_fields(*s);
    close_help();
    // Set before set_screen, so the page number is in place when the screen changes.
    g_screen_state.info_page = page;
    set_screen(SCREEN_GAME_INFO, 0);
    // The panel shows either a building or a person, so choosing one clears the other;
    // open_person_page does the reverse.
    sel.building = b;
    sel.chimp = 0;
    if (g_game_facts.game_mode == GAME_MODE_TUTORIAL) tutorial_note_action(TUTORIAL_ACTION_PAGE_OPENED, type);
    sel.foreign_structure = sel.foreign_serial = 0;
    return 1;
}

int32_t open_person_page(int32_t p) {
    if (p <= 0 || p >= CHIMP_SLOTS) return 0;
    const Chimp& c = g_chimp_manager.slots[p];
    const int32_t m = g_game_facts.game_mode;
    // Only the local lord's own civilians have a page. Unlike open_building_page, this also
    // refuses in the editor modes.
    if (c.status == 0 || c.player != local_lord() || c.military != 0 || editor_mode(m) || game_paused > 0 ||
        c.type == PERSON_SIEGE_TOWER)
        return 0;
    close_help();
    g_screen_state.info_page = 70;
    set_screen(SCREEN_GAME_INFO, 0);
    g_panel_selection.chimp = p;
    g_panel_selection.building = 0;
    return 1;
}

}  // namespace vk
