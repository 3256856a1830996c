// The bought army of a siege map that the player attacks: eleven counts
// (ten troop classes and tunnellers) paid from a purse of gold on the
// custom scenario screen. Four levels share the purse: each level's army is
// the level-1 army scaled by a fixed percentage, and the part of the
// level's budget the scaled army leaves is its gold. Editing a count on any
// level rebuilds the other three.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t ARMY_UNITS = 11;  // 0..9 troop classes, 10 tunnellers
constexpr int32_t ARMY_TUNNELLERS = 10;
constexpr int32_t ARMY_LEVELS = 4;
constexpr int32_t ARMY_START_GOLD = 2000;  // the purse of a fresh army-purchase map
constexpr int32_t ARMY_GOLD_BOX = 1000;    // the gold box's user id

// Gold price of each unit.
extern const int32_t ARMY_UNIT_COSTS[ARMY_UNITS];
// The slider title of each unit (text group 199).
extern const int32_t ARMY_UNIT_TEXT[ARMY_UNITS];
// The picture of each unit (sprite set 174).
extern const int32_t ARMY_UNIT_FRAME[ARMY_UNITS];
// Percent of the level-1 army at levels 0..3.
extern const int32_t LEVEL_ARMY_PERCENT[ARMY_LEVELS];

struct ArmyPurchase {
    int32_t army_values[ARMY_UNITS] = {};  // the counts shown (the current level's)
    int32_t army_gold = 0;                 // gold left at the current level
    int32_t level_armies[ARMY_LEVELS][ARMY_UNITS] = {};
    int32_t level_gold[ARMY_LEVELS] = {};
    int32_t custom_army_on = 0;
    int32_t edit_unit = 0;
    int32_t edit_start_value = 0;
    int32_t edit_start_gold = 0;
};

extern ArmyPurchase g_army;

// Rebuilds every level after level `edited` was changed to army_values and
// army_gold.
void rebalance_siege_army(int32_t edited);
// Shows the level's counts and gold.
void select_army_level(int32_t level);
// A fresh purse: 2000 gold at level 1, no troops.
void reset_army_purse();
// Every count and gold cleared, the custom army off.
void clear_army();
// The most of the unit the gold allows: its count and what the gold buys.
int32_t army_unit_max(int32_t unit);
// Sets the unit's count (held to 0..army_unit_max) as the count slider
// does: the gold follows and the levels are rebuilt from `level`.
void army_set_count(int32_t unit, int32_t value, int32_t level);

// The army grid and gold box of the custom scenario screen. A cell's click
// opens the count slider under the cell (0 to the most the gold allows);
// the gold follows the count, and the levels are rebuilt when it closes.
void army_cell_action(int32_t user_id);
// The layout position of the unit's cell; false for no such unit.
bool army_cell_position(int32_t unit, int32_t& x, int32_t& y);
void army_slider_changed();
void draw_army_cell(int32_t user_id);
// The grid is shown and takes input: the siege tab, the custom army on and
// the player attacking.
bool army_grid_live();

}  // namespace vk
