// Sprite buttons: widgets drawn with an image of a sprite collection and a
// second image for the hovered look, named by an entry of the sprite-button
// table; their drawers (plain, clipped, at a level, gated by the scenario's
// availability, the main row of the game views), the pixel-exact hit test,
// the text-button drawer that builds a button of any size from pieces, and
// the page openers through which a click on the map opens a building's or a
// person's page in the bottom panel.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t SPRITE_BUTTON_ENTRIES = 600;
// The interface collection whose pieces make text buttons and popup frames.
constexpr int32_t TEXT_BUTTON_COLLECTION = 156;

struct SpriteButtonEntry {
    int32_t collection = 0;       // 0: entry not used
    int32_t base_frame = 0;       // counted from 1; the hit test's frame
    int32_t hover_offset = 0;     // added for the hovered look; -1 the frame before
    int32_t fade_collection = 0;  // non-zero: drawn at the current tint level
    int32_t fade_frame = 0;
    int32_t reserved = 0;
    int32_t animation_start = 0;  // run-time: ms when an idle animation started
};

extern SpriteButtonEntry g_sprite_button_table[SPRITE_BUTTON_ENTRIES];

// The entry (nullptr for an index outside the table or an unused entry).
const SpriteButtonEntry* sprite_button_entry(int32_t index);

// Set-up and tests.
void alloc_sprite_button_mask();
// The entry's base frame, plus its hover offset when hovered; 0 for an
// unused or out-of-range entry.
int32_t sprite_button_frame(int32_t entry, int32_t hovered);
// The pixel-exact test of the widget being handled (reads current_control
// and the pointer): 1 hit, 0 miss. Without the mask buffer the rectangle
// the caller tested stands.
int32_t sprite_button_hit();
// The size of the base image of an entry; false when it has none.
bool sprite_button_size(int32_t entry, int32_t& width, int32_t& height);

// Draw callbacks of widget tables (read current_control, set its result).
void draw_current_sprite_button();
void draw_sprite_button_state();
void draw_sprite_button_frame(int32_t level);
void draw_build_button(int32_t build_code);
void draw_sub_page_button(int32_t page);
void draw_main_row_button(int32_t id);
// As draw_current_sprite_button in the editor modes (1 and 6); blocked
// elsewhere.
void draw_editor_only_button(int32_t user_id);
// A widget-table draw callback that draws the current sprite button.
void draw_sprite_button_widget(int32_t user_id);

// Text buttons: a face of the current widget's size. tint 0..32 (32 and 31
// draw nothing) or -1 (the stretched form); target 0 back surface, 1 view,
// -1 by screen.
void draw_text_button(int32_t tint, int32_t target);

// The pieces a text button is drawn from, for a face of width x height at
// (0, 0): each piece an image of the text-button collection drawn at a
// level, optionally through a mask image.
struct TextButtonPiece {
    int32_t frame;
    int32_t mask;  // 0: drawn without a mask
    int32_t x, y;
    int32_t level;
};
struct TextButtonLayout {
    int32_t count = 0;
    int32_t whole = 0;                            // 1: a whole-sprite form (drawn on the screen's own target)
    TextButtonPiece pieces[2 * (1280 / 10 + 2)];  // up to the widest screen, with glows
};
// The face (hovered adds the glow); count 0 when nothing is drawn.
TextButtonLayout text_button_layout(int32_t tint, int32_t width, int32_t height, int32_t hovered);

// Per-frame entry of the recruit page: no recruit button hovered.
extern int32_t hovered_recruit;
void clear_hovered_recruit(int32_t user_id);

// The page openers of the map pointer: a person's or a building's page on
// screen 16 (1 when a page was opened), and the building type under the
// pointer marked as hovered. Both light the stores of the building's type on
// this machine only (`light_stores_here`): the pointer is never part of the
// game.
int32_t open_person_page(int32_t chimp);
int32_t open_building_page(int32_t building);
void mark_hovered_building_type(int32_t building);
// The panel page of a building type, 0 for none.
int32_t building_page_of_type(int32_t type);

}  // namespace vk
