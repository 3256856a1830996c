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
    {8, "Survive until the invasion"},
    {11, "Survive the night"},
    {12, "Kill the enemy lord"},
    {13, "Kill the enemy lord"},
    {14, "Kill the enemy lord"},
    {15, "Time until the next attack"},
    {16, "Time until the last attack"},
    {20, "Time left"},
    {25, "Hold out for"},
    {26, "You have won: play on as long as you like."},
};

}  // namespace vk::datakit
