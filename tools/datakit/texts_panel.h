// The control panel's building pages: titles, labels and status lines, and
// the messages drawn over the game view (group 10).
#pragma once

#include "text_sources.h"

namespace vk::datakit {

// Group 10: messages over the game view. 1-6: what the lord lacks to pay
// for something; 10 and 11: the start-of-game warnings; 22 the pause; 23
// the game speed (the number follows).
inline constexpr TextItem VIEW_MESSAGE_TEXTS[] = {
    {1, "You do not have enough iron."},      {2, "You do not have enough pitch."},
    {3, "You do not have enough gold."},      {4, "You do not have enough wood and stone."},
    {5, "You do not have enough wood."},      {6, "You do not have enough stone."},
    {10, "Choose a place for your keep."},    {11, "Now place a granary near your keep."},
    {22, "Game paused - press P to play on"}, {23, "Game speed:"},
};

// Group 14: the popularity report.
inline constexpr TextItem POPULARITY_TEXTS[] = {
    {1, "Popularity"},    {4, "Change each month:"}, {5, "Food"}, {6, "Taxes"},        {7, "Crowding"},
    {9, "Entertainment"}, {10, "Religion"},          {11, "Ale"}, {12, "Fear factor"},
};

// Group 18: a building's status line, drawn on one line from x 175 to the
// radar (no more than 55 letters of the panel's font fit): what keeps the
// building from working and, where the player can mend it, how. 2 the
// quarry at work; 3 nobody there and nobody free; 4 a worker still on his
// way; 5, 6 and 8 workers short (n + 4 for n short); 7 the work switch
// off; 9 a building closed to work; 10 the label of the activity line.
inline constexpr TextItem BUILDING_STATUS_TEXTS[] = {
    {2, "Oxen from an ox tether haul the stone away."},
    {3, "No workers: no peasant is free. Build more houses."},
    {4, "A worker is walking here from the campfire."},
    {5, "One more worker needed: no peasant is free."},
    {6, "Two more workers needed: no peasant is free."},
    {7, "Work is stopped: the on/off button starts it again."},
    {8, "Four more workers needed: no peasant is free."},
    {9, "This building stands idle."},
    {10, "At work:"},
};

// Group 19: the keep page: the keeps' names and the tax levels (items 7-16
// for levels 0-9; levels 0-2 pay the people instead).
inline constexpr TextItem KEEP_TEXTS[] = {
    {0, "Wooden keep"},       {1, "Stone keep"},  {2, "Great keep"},     {3, "Fortress"},        {4, "Citadel"},
    {7, "Generous handouts"}, {8, "Handouts"},    {9, "Small handouts"}, {10, "No taxes"},       {11, "Low taxes"},
    {12, "Fair taxes"},       {13, "High taxes"}, {14, "Heavy taxes"},   {15, "Crushing taxes"}, {16, "Ruinous taxes"},
};

// Group 20: the inn page.
inline constexpr TextItem INN_TEXTS[] = {
    {0, "Inn"},
    {3, "barrels of ale, servings:"},
    {5, "Ale coverage:"},
    {6, "Next step of coverage at"},
    {7, "Inns (serving):"},
    {8, "Every one of your people is served ale."},
};

// Group 21: the crowding ticker that scrolls along the hint line while the
// pointer rests on a free-peasant count: 1 above 70 percent crowding, 2 from
// 31 to 70, 3 up to 30.
inline constexpr TextItem CROWDING_TEXTS[] = {
    {1, "Your people are packed into too few houses: build more houses."},
    {2, "Your houses are filling up."},
    {3, "There is room in your houses for more people."},
};

// Group 22: labels of the barracks page.
inline constexpr TextItem BARRACKS_TEXTS[] = {
    {2, "Cost: "},
    {3, "Free peasants:"},
};

// Group 23: the granary page; 3-6 and 12 name the ration levels 0-4.
inline constexpr TextItem GRANARY_TEXTS[] = {
    {0, "Granary"},
    {1, "units of food in store"},
    {2, "unit of food in store"},
    {3, "No rations"},
    {4, "Half rations"},
    {5, "Normal rations"},
    {6, "Double rations"},
    {7, "kinds of food eaten"},
    {8, "kind of food eaten"},
    {9, "months of food left"},
    {10, "month of food left"},
    {11, "Less than a month of food left!"},
    {12, "Extra rations"},
};

// Groups 24 to 69: the plain building pages (group = page + 19), item 0
// the title. Some pages add a line of explanation.
inline constexpr TextItem HOUSE_TEXTS[] = {
    {0, "House"},
    {1, "Homes for your peasants: more houses, more people."},
};
inline constexpr TextItem WOODCUTTER_TEXTS[] = {{0, "Woodcutter's hut"}};
inline constexpr TextItem OX_TETHER_TEXTS[] = {
    {0, "Ox tether"},
    {3, "Oxen haul stone from the quarry to the stockpile."},
};
inline constexpr TextItem IRON_MINE_TEXTS[] = {{0, "Iron mine"}};
inline constexpr TextItem PITCH_RIG_TEXTS[] = {{0, "Pitch rig"}};
inline constexpr TextItem HUNTER_TEXTS[] = {{0, "Hunter's hut"}};
inline constexpr TextItem STOCKPILE_TEXTS[] = {{0, "Stockpile"}};
inline constexpr TextItem ARMOURY_TEXTS[] = {{0, "Armoury"}};
inline constexpr TextItem FLETCHER_TEXTS[] = {{0, "Fletcher's workshop"}};
// Group 33 also holds the workshop pages' product lines: "Now making:"
// and "Next:" followed by the product (items 5-10).
inline constexpr TextItem BLACKSMITH_TEXTS[] = {
    {0, "Blacksmith's workshop"},
    {3, "Now making:"},
    {4, "Next:"},
    {5, "swords"},
    {6, "maces"},
    {7, "bows"},
    {8, "crossbows"},
    {9, "spears"},
    {10, "pikes"},
    {11, "Hard at work"},
    {12, "Hammering at the forge"},
};
inline constexpr TextItem POLETURNER_TEXTS[] = {{0, "Poleturner's workshop"}};
inline constexpr TextItem ARMOURER_TEXTS[] = {{0, "Armourer's workshop"}};
inline constexpr TextItem TANNER_TEXTS[] = {{0, "Tanner's workshop"}};
inline constexpr TextItem BAKERY_TEXTS[] = {{0, "Bakery"}};
inline constexpr TextItem BREWERY_TEXTS[] = {{0, "Brewery"}};
inline constexpr TextItem QUARRY_TEXTS[] = {{0, "Stone quarry"}};
inline constexpr TextItem STONE_PILE_TEXTS[] = {
    {0, "Stone pile"},
    {1, "Cut stone waits here for an ox to carry it."},
};
inline constexpr TextItem HEALER_TEXTS[] = {{0, "Healer's hut"}};
inline constexpr TextItem ENGINEERS_GUILD_TEXTS[] = {
    {0, "Engineer's guild"},
    {1, "You cannot afford to hire anyone here yet."},
};
inline constexpr TextItem TUNNELLERS_GUILD_TEXTS[] = {
    {0, "Tunneller's guild"},
    {1, "You cannot afford to hire a tunneller yet."},
};
// Group 44: the marketplace. 9-18: why a trade is refused.
inline constexpr TextItem MARKET_TEXTS[] = {
    {0, "Marketplace"},
    {1, "Prices of one unit: buy / sell"},
    {2, "Food"},
    {3, "Raw materials"},
    {4, "Weapons and armour"},
    {5, "Buy"},
    {6, "Sell"},
    {9, "You do not have enough gold."},
    {10, "You have none of that to sell."},
    {12, "gold"},
    {13, "You need a granary to keep it in."},
    {14, "You need a stockpile to keep it in."},
    {15, "You need an armoury to keep it in."},
    {16, "Granaries full: build another granary."},
    {17, "Your stockpile is full: build another stockpile."},
    {18, "Your armoury is full: build another armoury."},
    {19, "Choose the kind of goods to trade."},
};
inline constexpr TextItem WELL_TEXTS[] = {{0, "Well"}};
inline constexpr TextItem OIL_SMELTER_TEXTS[] = {
    {0, "Oil smelter"},
    {1, "Engineers fetch boiling oil here for the walls."},
};
// Group 47: a siege engine's building site.
inline constexpr TextItem SIEGE_SITE_TEXTS[] = {
    {1, "Catapult being built"},      {2, "Trebuchet being built"},       {3, "Siege tower being built"},
    {4, "Battering ram being built"}, {5, "Portable shield being built"}, {6, "percent done"},
};
inline constexpr TextItem WHEAT_FARM_TEXTS[] = {{0, "Wheat farm"}};
inline constexpr TextItem HOPS_FARM_TEXTS[] = {{0, "Hops farm"}};
inline constexpr TextItem ORCHARD_TEXTS[] = {{0, "Apple orchard"}};
inline constexpr TextItem DAIRY_TEXTS[] = {{0, "Dairy farm"}};
// Group 52: the mill; 3-8 the millers' work, by the first of them on the
// way to flour: 3 one grinds, 4 one carries flour to the stockpile, 5 one
// carries wheat to the mill, 6 one walks to fetch wheat, 7 they wait (for
// the millstone, or outside with flour that finds no pile: each pile of a
// stockpile holds one kind of goods), 8 all rest for want of wheat.
inline constexpr TextItem MILL_TEXTS[] = {
    {0, "Mill"},
    {3, "The millers are grinding flour."},
    {4, "Flour is on its way to the stockpile."},
    {5, "Wheat is being carried up to the mill."},
    {6, "The millers are fetching wheat."},
    {7, "Millers wait: flour needs a free pile. Add a stockpile."},
    {8, "No wheat in store: the millers wait for the farms."},
};
inline constexpr TextItem STABLES_TEXTS[] = {
    {0, "Stables"},
    {1, "horses in the stables"},
    {2, "horses out with knights"},
    {3, "horse in the stables"},
    {4, "horse out with a knight"},
};
inline constexpr TextItem CHURCH_TEXTS[] = {
    {0, "Chapel"},
    {3, "Church"},
    {4, "Cathedral"},
};
inline constexpr TextItem GATEHOUSE_TEXTS[] = {{0, "Gatehouse"}};
inline constexpr TextItem DRAWBRIDGE_TEXTS[] = {{0, "Drawbridge"}};
inline constexpr TextItem POSTERN_TEXTS[] = {{0, "Postern gate"}};
inline constexpr TextItem TUNNEL_TEXTS[] = {{0, "Tunnel entrance"}};
inline constexpr TextItem CAMPGROUND_TEXTS[] = {
    {0, "Campground"},
    {1, "Idle peasants wait here for work. While 24 sit here no one else comes: build workplaces for them."},
};
inline constexpr TextItem SIGNPOST_TEXTS[] = {{0, "Signpost"}};
inline constexpr TextItem KILLING_PIT_TEXTS[] = {{0, "Killing pit"}};
// Group 65: towers; 1-5 describe the five kinds.
inline constexpr TextItem TOWER_TEXTS[] = {
    {0, "Tower"},
    {1, "Lookout tower: archers on it see and shoot far."},
    {2, "Small turret: room for a few archers."},
    {3, "Defence turret: room for more archers."},
    {4, "Square tower: strong, with room for an engine."},
    {5, "Round tower: the strongest, with room for an engine."},
};
inline constexpr TextItem GALLOWS_TEXTS[] = {{0, "Gallows"}};
inline constexpr TextItem STOCKS_TEXTS[] = {{0, "Stocks"}};
inline constexpr TextItem MAYPOLE_TEXTS[] = {{0, "Maypole"}};
inline constexpr TextItem PARADE_GROUND_TEXTS[] = {{0, "Parade ground"}};

// Groups 202 to 216: the pages of the small buildings of justice and
// decoration (group = page + 122).
inline constexpr TextItem CESS_PIT_TEXTS[] = {{0, "Cess pit"}};
inline constexpr TextItem BURNING_STAKE_TEXTS[] = {{0, "Burning stake"}};
inline constexpr TextItem GIBBET_TEXTS[] = {{0, "Gibbet"}};
inline constexpr TextItem DUNGEON_TEXTS[] = {{0, "Dungeon"}};
inline constexpr TextItem STRETCHING_RACK_TEXTS[] = {{0, "Stretching rack"}};
inline constexpr TextItem FLOGGING_RACK_TEXTS[] = {{0, "Flogging rack"}};
inline constexpr TextItem CHOPPING_BLOCK_TEXTS[] = {{0, "Chopping block"}};
inline constexpr TextItem DUNKING_STOOL_TEXTS[] = {{0, "Dunking stool"}};
inline constexpr TextItem DOG_CAGE_TEXTS[] = {
    {0, "War dog cage"},
    {1, "Release the dogs"},
    {2, "The dogs have been let loose!"},
};
inline constexpr TextItem STATUE_TEXTS[] = {{0, "Statue"}};
inline constexpr TextItem SHRINE_TEXTS[] = {{0, "Shrine"}};
inline constexpr TextItem BEE_HIVE_TEXTS[] = {{0, "Bee hive"}};
inline constexpr TextItem DANCING_BEAR_TEXTS[] = {{0, "Dancing bear"}};
inline constexpr TextItem POND_TEXTS[] = {{0, "Pond"}};
inline constexpr TextItem BEAR_CAVE_TEXTS[] = {{0, "Bear cave"}};

}  // namespace vk::datakit
