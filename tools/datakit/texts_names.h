// Names: the calendar, the goods, the people and their trades, and the
// titles of the built-in maps.
#pragma once

#include "text_sources.h"

namespace vk::datakit {

// Group 6: item 0 names the table's language.
inline constexpr TextItem LANGUAGE_TEXTS[] = {
    {0, "english"},
};

// Group 1: the months' short forms (items 0..11: the date on the panel and
// in the scenario editor's event list, whose month column is 32 pixels wide)
// and their names in full (12..23: the editor's month buttons).
inline constexpr TextItem MONTH_TEXTS[] = {
    {0, "Jan"},      {1, "Feb"},       {2, "Mar"},        {3, "Apr"},      {4, "May"},       {5, "Jun"},
    {6, "Jul"},      {7, "Aug"},       {8, "Sep"},        {9, "Oct"},      {10, "Nov"},      {11, "Dec"},
    {12, "January"}, {13, "February"}, {14, "March"},     {15, "April"},   {16, "May"},      {17, "June"},
    {18, "July"},    {19, "August"},   {20, "September"}, {21, "October"}, {22, "November"}, {23, "December"},
};

// Group 2: the goods, by good number.
inline constexpr TextItem GOOD_TEXTS[] = {
    {1, "Logs"},    {2, "Wood"},   {3, "Hops"},   {4, "Stone"},   {5, "Hides"},           {6, "Iron"},
    {7, "Pitch"},   {8, "Pitch"},  {9, "Wheat"},  {10, "Bread"},  {11, "Cheese"},         {12, "Meat"},
    {13, "Apples"}, {14, "Ale"},   {15, "Gold"},  {16, "Flour"},  {17, "Bows"},           {18, "Crossbows"},
    {19, "Spears"}, {20, "Pikes"}, {21, "Maces"}, {22, "Swords"}, {23, "Leather armour"}, {24, "Metal armour"},
};

// Group 84: first names. Items 1-50 men and boys, 52-71 women and girls,
// then four names each for cows (73-76), chickens (77-80), dogs (81-84) and
// oxen (85-88).
inline constexpr TextItem FIRST_NAME_TEXTS[] = {
    {1, "Aldric"},     {2, "Bertram"},   {3, "Cedric"},     {4, "Dunstan"},   {5, "Edwin"},    {6, "Falk"},
    {7, "Godwin"},     {8, "Harold"},    {9, "Ivo"},        {10, "Jasper"},   {11, "Kenric"},  {12, "Leofric"},
    {13, "Martin"},    {14, "Nigel"},    {15, "Osric"},     {16, "Piers"},    {17, "Quentin"}, {18, "Ralf"},
    {19, "Simon"},     {20, "Thurstan"}, {21, "Ulric"},     {22, "Walter"},   {23, "Wystan"},  {24, "Alwin"},
    {25, "Baldwin"},   {26, "Colin"},    {27, "Drogo"},     {28, "Eustace"},  {29, "Fulk"},    {30, "Gilbert"},
    {31, "Hugh"},      {32, "Ingram"},   {33, "John"},      {34, "Lambert"},  {35, "Miles"},   {36, "Norman"},
    {37, "Odo"},       {38, "Peter"},    {39, "Reynold"},   {40, "Stephen"},  {41, "Tobias"},  {42, "Umfrey"},
    {43, "Warin"},     {44, "Roger"},    {45, "Giles"},     {46, "Hamo"},     {47, "Adam"},    {48, "Bennet"},
    {49, "Robin"},     {50, "Wat"},      {52, "Agnes"},     {53, "Beatrice"}, {54, "Cecily"},  {55, "Edith"},
    {56, "Emma"},      {57, "Felice"},   {58, "Gunhild"},   {59, "Hawise"},   {60, "Isabel"},  {61, "Joan"},
    {62, "Katherine"}, {63, "Lettice"},  {64, "Mabel"},     {65, "Margery"},  {66, "Matilda"}, {67, "Nesta"},
    {68, "Petronel"},  {69, "Rohesia"},  {70, "Sybil"},     {71, "Alice"},    {73, "Daisy"},   {74, "Buttercup"},
    {75, "Clover"},    {76, "Bluebell"}, {77, "Henrietta"}, {78, "Speckle"},  {79, "Pip"},     {80, "Ruffle"},
    {81, "Fang"},      {82, "Growler"},  {83, "Snap"},      {84, "Brute"},    {85, "Bramble"}, {86, "Thunder"},
    {87, "Plodder"},   {88, "Hercules"},
};

// Group 85: surnames 1-70.
inline constexpr TextItem SURNAME_TEXTS[] = {
    {1, "Ashdown"},    {2, "Blackwood"},  {3, "Brookes"},    {4, "Carter"},        {5, "Cobb"},
    {6, "Dale"},       {7, "Draper"},     {8, "Elmore"},     {9, "Fairweather"},   {10, "Fenwick"},
    {11, "Fletcher"},  {12, "Foxley"},    {13, "Gardener"},  {14, "Greenhill"},    {15, "Hale"},
    {16, "Hatherley"}, {17, "Hayward"},   {18, "Hill"},      {19, "Holt"},         {20, "Hopper"},
    {21, "Kemp"},      {22, "Knapp"},     {23, "Lackland"},  {24, "Longbottom"},   {25, "Marsh"},
    {26, "Meadows"},   {27, "Miller"},    {28, "Mudge"},     {29, "Nash"},         {30, "Oakley"},
    {31, "Parsons"},   {32, "Pike"},      {33, "Pollard"},   {34, "Quarrie"},      {35, "Reeve"},
    {36, "Ridley"},    {37, "Rook"},      {38, "Rowe"},      {39, "Sawyer"},       {40, "Shepherd"},
    {41, "Slade"},     {42, "Smallwood"}, {43, "Stone"},     {44, "Swale"},        {45, "Thatcher"},
    {46, "Thorne"},    {47, "Tucker"},    {48, "Underhill"}, {49, "Vane"},         {50, "Wainwright"},
    {51, "Ward"},      {52, "Warren"},    {53, "Webb"},      {54, "Wells"},        {55, "Whitlock"},
    {56, "Wilde"},     {57, "Woodward"},  {58, "Wren"},      {59, "Yarrow"},       {60, "Bellamy"},
    {61, "Cotter"},    {62, "Crowe"},     {63, "Dyer"},      {64, "Farrow"},       {65, "Gosling"},
    {66, "Heath"},     {67, "Ingle"},     {68, "Lamb"},      {69, "Merryweather"}, {70, "Pennyfeather"},
};

// Group 88: the person types. The person page draws the type after the
// name ("Aldric Hale  the woodcutter"); the ghost's item stands alone.
inline constexpr TextItem PERSON_TYPE_TEXTS[] = {
    {1, "the peasant"},
    {2, "on fire!"},
    {3, "the woodcutter"},
    {4, "the fletcher"},
    {5, "the tunneller"},
    {6, "the hunter"},
    {7, "the stonemason"},
    {8, "the quarryman"},
    {9, "the ox"},
    {10, "the pitch digger"},
    {11, "the wheat farmer"},
    {12, "the hops farmer"},
    {13, "the apple farmer"},
    {14, "the dairy farmer"},
    {15, "the miller"},
    {16, "the baker"},
    {17, "the brewer"},
    {18, "the poleturner"},
    {19, "the blacksmith"},
    {20, "the armourer"},
    {21, "the tanner"},
    {22, "the archer"},
    {23, "the crossbowman"},
    {24, "the spearman"},
    {25, "the pikeman"},
    {26, "the maceman"},
    {27, "the swordsman"},
    {28, "the knight"},
    {29, "the ladderman"},
    {30, "the engineer"},
    {31, "the iron miner"},
    {32, "the iron miner"},
    {33, "the priest"},
    {34, "the healer"},
    {35, "the drunkard"},
    {36, "the innkeeper"},
    {37, "the monk"},
    {39, "the catapult"},
    {40, "the trebuchet"},
    {41, "the mangonel"},
    {42, "the trader"},
    {43, "the trader's horse"},
    {44, "the deer"},
    {45, "the wolf"},
    {46, "the rabbit"},
    {47, "the bear"},
    {48, "the crow"},
    {49, "the seagull"},
    {50, "the siege tent"},
    {51, "the cow"},
    {52, "the dog"},
    {53, "the water carrier"},
    {54, "A restless ghost"},
    {55, "the lord"},
    {56, "the lady"},
    {57, "the jester"},
    {58, "the siege tower"},
    {59, "the battering ram"},
    {60, "the portable shield"},
    {61, "the ballista"},
    {62, "the chicken"},
    {63, "the mother"},
    {64, "the child"},
    {65, "the juggler"},
    {66, "the fire eater"},
    {67, "the war dog"},
    {68, "the burning beast"},
    {69, "the burning beast"},
};

// Group 219: the titles of the built-in maps, items 1-25 in the order the
// game knows their file names.
inline constexpr TextItem MAP_TITLE_TEXTS[] = {
    {1, "8 Player Mayhem"},
    {2, "8 Player - no walls"},
    {3, "Need an Ally"},
    {4, "Mountain Fortress"},
    {5, "The tactician"},
    {6, "The four castles"},
    {7, "Wall to Wall"},
    {8, "Butterfly Island"},
    {9, "King of the Hill"},
    {10, "The Island Castle"},
    {11, "Fork in the River"},
    {12, "Grasslands"},
    {13, "Fernhaven"},
    {14, "Waterfall Valley"},
    {15, "The Rat's Revenge"},
    {16, "The Vipers Nest"},
    {17, "The Fat Pig (oink, oink)"},
    {18, "Who's afraid of the big bad wolf"},
    {19, "The weak, the bad, the fat and the slippery"},
    {20, "Defending the homeland"},
    {21, "A request from the King"},
    {22, "The Tyrant"},
    {23, "The Forest"},
    {24, "Blessing the Peasants"},
    {25, "The Emerging City"},
};

}  // namespace vk::datakit
