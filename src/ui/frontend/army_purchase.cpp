/*
 * Keeps the counts and gold of a bought siege army and runs the cells that show and edit them. In
 * the shared g_army, army_values and army_gold are the working copy of the level on show;
 * level_armies and level_gold hold the stored results. A cell's click records the starting count
 * and gold and opens the slider, whose callback works out the gold left and rebalances the levels.
 * Selecting a level overwrites the working copy, so an edit must be rebalanced first.
 */
#include "ui/frontend/army_purchase.h"

#include "missions/mission_start.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "platform/text/text_groups.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/ui_draw_target.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cstdio>

namespace vk {

// No price may be 0, as army_unit_max divides by it.
const int32_t ARMY_UNIT_COSTS[ARMY_UNITS] = {7, 12, 4, 10, 10, 30, 30, 1, 10, 8, 10};
const int32_t ARMY_UNIT_TEXT[ARMY_UNITS] = {91, 92, 93, 94, 95, 96, 97, 98, 99, 162, 170};
// The last two are out of step: unit 9 uses frame 11 and unit 10 frame 10.
const int32_t ARMY_UNIT_FRAME[ARMY_UNITS] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10};
// The cells' pictures, and the gold box's label.
constexpr int32_t ARMY_PICTURE_COLLECTION = 174;
constexpr int32_t ARMY_GOLD_LABEL_GROUP = 79, ARMY_GOLD_LABEL_ITEM = 75;
// Entry 1 must stay 100, since rebalancing takes level 1 as its base, and no entry may be 0, being
// a divisor there.
const int32_t LEVEL_ARMY_PERCENT[ARMY_LEVELS] = {167, 100, 75, 50};

ArmyPurchase g_army;

namespace {

int32_t army_cost(const int32_t army[ARMY_UNITS]) {
    int32_t cost = 0;
    for (int32_t u = 0; u < ARMY_UNITS; ++u) cost += army[u] * ARMY_UNIT_COSTS[u];
    return cost;
}

int32_t clamp_level(int32_t level) { return std::clamp(level, 0, ARMY_LEVELS - 1); }

}  // namespace

void rebalance_siege_army(int32_t edited) {
    ArmyPurchase& a = g_army;
    const int32_t level = clamp_level(edited);
    // Read before the copy loop overwrites level 1. Gold left plus the troops' cost is the whole
    // purse; 2000 gives budgets of 3340, 2000, 1500 and 1000.
    const int32_t purse = a.level_gold[1] + army_cost(a.level_armies[1]);
    int32_t budget[ARMY_LEVELS];
    for (int32_t k = 0; k < ARMY_LEVELS; ++k) budget[k] = purse * LEVEL_ARMY_PERCENT[k] / 100;
    for (int32_t k = 0; k < ARMY_LEVELS; ++k) {
        a.level_gold[k] = a.army_gold;
        std::copy(a.army_values, a.army_values + ARMY_UNITS, a.level_armies[k]);
    }
    // Scales an army edited elsewhere back to level 1, rounding down: 5 of a unit at level 3
    // become 10 here, then 16 at level 0 and 7 at level 2.
    if (level != 1) {
        for (int32_t u = 0; u < ARMY_UNITS; ++u)
            a.level_armies[1][u] = a.army_values[u] * 100 / LEVEL_ARMY_PERCENT[level];
        a.level_gold[1] = std::max(0, purse - army_cost(a.level_armies[1]));
    }
    for (int32_t k = 0; k < ARMY_LEVELS; ++k) {
        // The edited level keeps its exact counts, which rounding could lose: 1 at level 0 gives 0
        // at level 1.
        if (k == level || k == 1) continue;
        for (int32_t u = 0; u < ARMY_UNITS; ++u)
            a.level_armies[k][u] = a.level_armies[1][u] * LEVEL_ARMY_PERCENT[k] / 100;
        a.level_gold[k] = std::max(0, budget[k] - army_cost(a.level_armies[k]));
    }
}

void select_army_level(int32_t level) {
    ArmyPurchase& a = g_army;
    const int32_t k = clamp_level(level);
    a.army_gold = a.level_gold[k];
    std::copy(a.level_armies[k], a.level_armies[k] + ARMY_UNITS, a.army_values);
}

void reset_army_purse() {
    ArmyPurchase& a = g_army;
    std::fill(a.army_values, a.army_values + ARMY_UNITS, 0);
    a.army_gold = ARMY_START_GOLD;
    // The purse is read from level 1, so that level is set here; the others keep their old
    // contents until the next rebalance.
    std::fill(a.level_armies[1], a.level_armies[1] + ARMY_UNITS, 0);
    a.level_gold[1] = ARMY_START_GOLD;
}

void clear_army() { g_army = ArmyPurchase{}; }

int32_t army_unit_max(int32_t unit) {
    const ArmyPurchase& a = g_army;
    if (unit < 0 || unit >= ARMY_UNITS) return 0;
    // With 3 of unit 1 and 50 gold this is 3 + 50 / 12 = 7. Negative gold counts as 0.
    return a.army_values[unit] + std::max(0, a.army_gold) / ARMY_UNIT_COSTS[unit];
}

void army_set_count(int32_t unit, int32_t value, int32_t level) {
    ArmyPurchase& a = g_army;
    if (unit < 0 || unit >= ARMY_UNITS) return;
    a.edit_unit = unit;
    a.edit_start_value = a.army_values[unit];
    a.edit_start_gold = a.army_gold;
    // The limit comes from the old count and gold, so neither may change before this line.
    a.army_values[unit] = std::clamp(value, 0, army_unit_max(unit));
    a.army_gold = a.edit_start_gold - (a.army_values[unit] - a.edit_start_value) * ARMY_UNIT_COSTS[unit];
    rebalance_siege_army(level);
}

bool army_grid_live() {
    return scenario_list_tab == CUSTOM_TAB_SIEGE && g_army.custom_army_on != 0 && g_net_session.local_slot == 2;
}

void army_slider_changed() {
    ArmyPurchase& a = g_army;
    const int32_t u = std::clamp(a.edit_unit, 0, ARMY_UNITS - 1);
    // Counting from the recorded start, not the current gold, keeps a repeated call from charging
    // twice.
    a.army_gold = a.edit_start_gold - (a.army_values[u] - a.edit_start_value) * ARMY_UNIT_COSTS[u];
    rebalance_siege_army(level_choice);
}

void army_cell_action(int32_t user_id) {
    if (!army_grid_live() || menu_panel_blocks_list()) return;
    const int32_t unit = user_id;
    int32_t x = 0, y = 0;
    if (unit < 0 || unit >= ARMY_UNITS || !army_cell_position(unit, x, y)) return;
    ArmyPurchase& a = g_army;
    // Must be recorded before the slider can change the count, as the callback and the gold box
    // both subtract from it.
    a.edit_start_gold = a.army_gold;
    a.edit_start_value = a.army_values[unit];
    a.edit_unit = unit;
    PopupWindow& w = g_popup_slider;
    init_slider_popup(w, 0, army_unit_max(unit), a.army_values[unit], &a.army_values[unit], army_slider_changed);
    const Display& d = g_display;
    open_popup_at(w, POPUP_SLIDER, d.game_origin_x + x - 37, d.game_origin_y + y + 25);
    w.label_group = TEXT_GROUP_EDITOR;
    w.label_index = ARMY_UNIT_TEXT[unit];
}

void draw_army_cell(int32_t user_id) {
    if (!army_grid_live()) return;
    const CurrentControl& c = current_control;
    const int32_t fade = menu_fade_level;
    char text[24];
    draw_text_button(fade, -1);
    if (user_id == ARMY_GOLD_BOX) {
        g_text_system.draw_text(get_text(ARMY_GOLD_LABEL_GROUP, ARMY_GOLD_LABEL_ITEM), c.x + 10, c.y + 5, 0,
                                FRONTEND_TEXT_NORMAL, 17, 0, fade);
        // While the count slider is open the gold follows its knob.
        const ArmyPurchase& a = g_army;
        // army_gold is stale until the callback runs, so an open slider needs the same sum done
        // here.
        int32_t gold = a.army_gold;
        if (g_popup_slider.open_id == POPUP_SLIDER) {
            const int32_t u = std::clamp(a.edit_unit, 0, ARMY_UNITS - 1);
            gold = a.edit_start_gold - (a.army_values[u] - a.edit_start_value) * ARMY_UNIT_COSTS[u];
        }
        std::snprintf(text, sizeof text, "%d", gold);
        g_text_system.draw_text(text, c.x + c.width - 10, c.y + 5, -1, FRONTEND_TEXT_NORMAL, 17, 0, fade);
        return;
    }
    if (user_id < 0 || user_id >= ARMY_UNITS) return;
    const int32_t colour = c.hover ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL;
    std::snprintf(text, sizeof text, "%d", g_army.army_values[user_id]);
    g_text_system.draw_text(text, c.x + c.width - 10, c.y + 7, -1, colour, 18, 0, fade);
    // The unit's picture at the cell's left, centred 12 pixels below its top.
    SpriteStore& store = g_sprite_store;
    const int32_t frame = ARMY_UNIT_FRAME[user_id];
    const Gm1ImageHeader* h = store.image_info(store.image_index(ARMY_PICTURE_COLLECTION, frame));
    // Without image data the height is 0 and the picture's top lands 12 pixels down; a height of
    // 40 puts it 8 above the cell.
    const int32_t height = h != nullptr ? h->height : 0;
    UiDrawTarget target(0);
    store.draw_image_level(ARMY_PICTURE_COLLECTION, frame, c.x - 5, c.y - height / 2 + 12, fade);
}

}  // namespace vk
