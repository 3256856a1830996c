// The campaigns: the mission names of the lists (group 197; military
// mission n at item n, economic mission n at item n - 11) and the
// briefing's objective labels (group 81).
#pragma once

#include "text_sources.h"

namespace vk::datakit {

// Group 197.
inline constexpr TextItem MISSION_NAME_TEXTS[] = {
    {1, "The Burned Village"}, {2, "A Roof for the Winter"}, {3, "The Bandit Woods"},  {4, "Stone upon Stone"},
    {5, "The River Crossing"}, {6, "The Long Night"},        {7, "A Jester at Court"}, {8, "The Siege of Harrowby"},
    {9, "Iron in the Hills"},  {10, "The Wolf's Den"},       {11, "A Lady's Favour"},  {12, "Arrows for the King"},
    {13, "The Northern Pass"}, {14, "Fire on the Marsh"},    {15, "The Five Towers"},  {16, "Famine"},
    {17, "Pikes at the Gate"}, {18, "The Rat's Castle"},     {19, "Steel and Shield"}, {20, "The Last Stand"},
    {21, "The Crown"},         {22, "A Village to Feed"},    {23, "The Wool Road"},    {24, "A Hard Winter"},
    {25, "The Market Town"},   {26, "The Baron's Debts"},
};

// Group 81: the briefing's labels of the winning conditions.
inline constexpr TextItem OBJECTIVE_TEXTS[] = {
    {0, "Mission objectives:"},
    {1, "Population of"},
    {2, "Defeat every enemy troop"},
    {3, "Kill the enemy lord"},
    {4, "Gold of"},
    {7, "Goods in store:"},
    {8, "Drive off the enemy's troops"},
    {9, "Wall in the enemy's camp"},
    {10, "Rid the land of wolves"},
    {11, "Survive the night"},
    {12, "Kill the enemy lord"},
    {13, "Kill the enemy lord"},
    {14, "Kill the enemy lord"},
    {15, "Time until the next attack"},
    {16, "Time until the last attack"},
    {17, "Time limit"},
    {18, "Four working dairy farms"},
    {19, "Two inns serving ale"},
    {20, "Time left"},
    {21, "Tally of"},
    {22, "Ale for this share of people (%):"},
    {23, "Good cheer of at least"},
    {24, "Fear of at least"},
    {25, "Hold out for"},
    {26, "You have won: play on as long as you like."},
    {40, "Hold out to the end of the count"},
    {41, "Hold out until the day is reached"},
};

// Group 189: the mission's orders under the objectives (1 military, 2
// economic), and the hints page: its paragraph and three hints (6-9 in the
// military campaign, 11-14 in the economic one).
inline constexpr TextItem MISSION_TEXTS[] = {
    {1,
     "Your lord has sent you to hold this land. Build up your castle, feed your people and be ready "
     "when the enemy comes."},
    {2,
     "The estate is yours to run. Keep your people fed and content, and fill the stores with what "
     "the crown asks of you."},
    {6, "Your steward has three pieces of advice. Take them one at a time, if you must."},
    {7, "Build a granary and a stockpile first: nothing else works without them."},
    {8, "Walls go up faster than you think; towers and archers hold them."},
    {9, "Keep some gold back: an army can be bought in a hurry, but not without it."},
    {11, "Your bailiff has three pieces of advice. Take them one at a time, if you must."},
    {12,
     "Each pile of a stockpile holds one kind of goods. When a good finds no free pile, its carrier waits with "
     "it: build another stockpile beside the first."},
    {13, "Farms first, markets later: hungry peasants leave. An inn and a church cheer those who stay."},
    {14, "Trade what you have too much of for what the goals ask."},
};

// The bailiff's word to the lord of "A Village to Feed" a month into the
// mission, while the town goes up: the goods the village starts with take
// the four piles of the keep's stockpile, and the mill's flour needs one of
// its own (the message library's text and the bailiff's speech).
inline constexpr const char* VILLAGE_PILES_ADVICE =
    "My lord, each pile of a stockpile holds one kind of goods, and the wood, stone and wheat we brought fill "
    "the four piles of your keep's stockpile. The mill's flour will need a pile of its own: build another "
    "stockpile beside the first.";
// Its speech file: the adviser's second line ("adviser_02.wav").
inline constexpr int32_t VILLAGE_PILES_ADVICE_SPEECH = 2;

// Group 190: the briefing's pages.
inline constexpr TextItem BRIEFING_TEXTS[] = {
    {1, "Advice"}, {2, "Hints:"}, {4, "Click the box to see the next hint"}, {5, "Orders"}, {6, "Hints"}, {7, "Help"},
};

// Group 12: the score of a won mission and the results of a networked
// game. A figure drawn before a label reads on into it ("3 months to
// spare:", "Army lost: 20% = 4000").
inline constexpr TextItem SCORE_TEXTS[] = {
    {1, "Mission complete!"},
    {2, "Level bonus:"},
    {3, "months to spare:"},
    {4, "goods beyond the goal:"},
    {5, "Total score:"},
    {6, "Won at the hardest level!"},
    {7, "The whole valley sings your name."},
    {8, "The last mission is won!"},
    {9, "No lord has ever ruled so well."},
    {10, "Best score before:"},
    {11, "beyond the goal:"},
    {12, "peasants beyond the goal:"},
    {13, "Army lost:"},
    {14, "Your score"},
    {15, "Attacker's total:"},
    {16, "Defender's troops lost:"},
    {17, "Attacker's troops left:"},
    {23, "The results"},
    {24, "Click to leave the game"},
};

}  // namespace vk::datakit
