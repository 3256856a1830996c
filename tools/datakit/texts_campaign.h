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
    {7,
     "Place your keep, then a granary beside it and houses: the keep has room for 8 people, each house for 8 "
     "more. The Help page names what each mission needs."},
    {8,
     "People come only while there is work for them: while 24 peasants sit idle at the campfire, no one else "
     "comes. Each woodcutter, hunter or farm puts one to work and lets another come."},
    {9,
     "Keep food in the granary (a hunter, an orchard): hungry people leave. Gold comes from the taxes on the "
     "keep's page and from the market."},
    {11, "Your bailiff has three pieces of advice. Take them one at a time, if you must."},
    {12,
     "Each pile of a stockpile holds one kind of goods. When a good finds no free pile, its carrier waits with "
     "it: build another stockpile touching a side of the first (it fits nowhere else)."},
    {13,
     "People come only while there is work for them: while 24 peasants sit idle at the campfire, no one else "
     "comes. Each workplace puts one to work and lets another come."},
    {14, "Farms first: hungry peasants leave. Trade what you have too much of for what the goals ask."},
};

// The adviser's words of the message library (speaker kind 4), by message
// number, each with the number of its speech file ("adviser_NN.wav", said
// by the kit's voice). The numbers follow the custom maps' descriptions and
// the few lines before them (0..9).
struct AdviserMessage {
    int32_t number;
    int32_t speech;
    const char* text;
};

// The bailiff's word to the lord of "A Village to Feed" a month into the
// mission, while the town goes up: the goods the village starts with take
// the four piles of the keep's stockpile, and the mill's flour needs one of
// its own.
inline constexpr const char* VILLAGE_PILES_ADVICE =
    "My lord, each pile of a stockpile holds one kind of goods, and the wood, stone and wheat we brought fill "
    "the four piles of your keep's stockpile. The mill's flour will need a pile of its own: build another "
    "stockpile beside the first.";
inline constexpr int32_t MESSAGE_VILLAGE_PILES = 10;

// "The Burned Village": the steward's word a month in, while the village
// goes up (people come only while there is work), and the mission's time
// limit.
inline constexpr int32_t MESSAGE_BURNED_VILLAGE_WORK = 11;
inline constexpr int32_t MESSAGE_BURNED_VILLAGE_WARNING = 12;
inline constexpr int32_t MESSAGE_BURNED_VILLAGE_TIME_UP = 13;
// The other missions' time limits: three months before the end, and at it.
inline constexpr int32_t MESSAGE_ROOF_WARNING = 14;
inline constexpr int32_t MESSAGE_ROOF_TIME_UP = 15;
inline constexpr int32_t MESSAGE_VILLAGE_WARNING = 16;
inline constexpr int32_t MESSAGE_VILLAGE_TIME_UP = 17;
inline constexpr int32_t MESSAGE_WOOL_WARNING = 18;
inline constexpr int32_t MESSAGE_WOOL_TIME_UP = 19;
inline constexpr int32_t MESSAGE_TRADEWATER_WARNING = 20;
inline constexpr int32_t MESSAGE_TRADEWATER_TIME_UP = 21;
inline constexpr int32_t MESSAGE_RAVENHOLD_WARNING = 22;
inline constexpr int32_t MESSAGE_RAVENHOLD_TIME_UP = 23;

// A time limit's words say what is left to do and by when; the goals of
// the economic missions and maps grow with the level the player chooses,
// so their words send him to the briefing's goals for the amount. The
// defeat comes at the end of the month in which the time ran out.
inline constexpr AdviserMessage ADVISER_MESSAGES[] = {
    {MESSAGE_VILLAGE_PILES, 2, VILLAGE_PILES_ADVICE},
    {MESSAGE_BURNED_VILLAGE_WORK, 3,
     "My lord, peasants come to the village only while there is work for them. Once twenty-four of them sit idle "
     "at the campfire, no more will come, however many houses stand empty: build woodcutters, hunters and farms. "
     "Each one puts a peasant to work and lets another come."},
    {MESSAGE_BURNED_VILLAGE_WARNING, 4,
     "My lord, three months are left of the eighteen the king allowed: by September 1067 thirty people must live "
     "in your village. If no more come, look to the campfire: idle peasants need work before others follow."},
    {MESSAGE_BURNED_VILLAGE_TIME_UP, 5,
     "My lord, the eighteen months the king allowed have run out, and thirty people do not live in your village. "
     "At the month's end the king takes the land from you."},
    {MESSAGE_ROOF_WARNING, 6,
     "My lord, three months are left of the two years the king allowed: by March 1068 your treasury must hold "
     "1500 gold."},
    {MESSAGE_ROOF_TIME_UP, 7,
     "My lord, the two years the king allowed have run out, and your treasury does not hold its 1500 gold. At "
     "the month's end the king takes the land from you."},
    {MESSAGE_VILLAGE_WARNING, 8,
     "My lord, three months are left of the two years the crown allowed: by March 1068 the granary must hold the "
     "bread the crown asks for. The briefing's goals show how much."},
    {MESSAGE_VILLAGE_TIME_UP, 9,
     "My lord, the two years the crown allowed have run out, and the granary does not hold the bread it asked "
     "for. At the month's end the estate passes to another steward."},
    {MESSAGE_WOOL_WARNING, 10,
     "My lord, three months are left of the two years the crown allowed: by March 1068 your treasury must hold "
     "the gold the crown asks for. The briefing's goals show how much."},
    {MESSAGE_WOOL_TIME_UP, 11,
     "My lord, the two years the crown allowed have run out, and your treasury does not hold the gold it asked "
     "for. At the month's end the estate passes to another steward."},
    {MESSAGE_TRADEWATER_WARNING, 12,
     "My lord, three months are left: by November 1070 the town's treasury must hold the gold of its goal. The "
     "briefing's goals show how much."},
    {MESSAGE_TRADEWATER_TIME_UP, 13,
     "My lord, the winter of 1070 has come, and the treasury does not hold the gold of its goal. At the month's "
     "end the town is lost to you."},
    {MESSAGE_RAVENHOLD_WARNING, 14,
     "My lord, three months are left: Ravenhold must be ours by December, or the king calls the army home."},
    {MESSAGE_RAVENHOLD_TIME_UP, 15,
     "My lord, December has come and Ravenhold still stands. At the month's end the king calls the army home: "
     "the siege has failed."},
};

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
