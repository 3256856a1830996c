// The warnings the game gives: the invasion warnings of the text table
// (group 198) and the words of the adviser's and the warning speech files.
#pragma once

#include "text_sources.h"

#include <strings.h>

namespace vk::datakit {

// The invasion warnings (group 198), three months before an enemy lord's
// attack: item lord x 4 + 1 + size, the lords 0 the Rat, 1 the Snake, 2 the
// Pig, 3 the Wolf, the sizes by the invasion's troops 0 below 25, 1 below
// 75, 2 below 150, 3 more.

inline constexpr TextItem INVASION_WARNING_TEXTS[] = {
    {1, "The Rat sends a small band against you. It will be here in three months."},
    {2, "The Rat is raising a company to raid your lands. It will come in three months."},
    {3, "The Rat is marching on you with a great army. Three months, my lord."},
    {4, "The Rat is gathering all her strength against you. In three months it falls upon us."},
    {5, "The Snake sends a small band against you. It will be here in three months."},
    {6, "The Snake is raising a company to raid your lands. It will come in three months."},
    {7, "The Snake is marching on you with a great army. Three months, my lord."},
    {8, "The Snake is gathering all his strength against you. In three months it falls upon us."},
    {9, "The Pig sends a small band against you. It will be here in three months."},
    {10, "The Pig is raising a company to raid your lands. It will come in three months."},
    {11, "The Pig is marching on you with a great army. Three months, my lord."},
    {12, "The Pig is gathering all his strength against you. In three months it falls upon us."},
    {13, "The Wolf sends a small band against you. It will be here in three months."},
    {14, "The Wolf is raising a company to raid your lands. It will come in three months."},
    {15, "The Wolf is marching on you with a great army. Three months, my lord."},
    {16, "The Wolf is gathering all his strength against you. In three months it falls upon us."},
};

// The words a speech file (in the speech folder) says, by its name: every warning
// and adviser line the game speaks, each saying what happened and, where
// the player can mend it, what to do. A file the game speaks for several
// causes says words that fit them all.
struct SpeechWords {
    const char* file;
    const char* words;
};

inline constexpr SpeechWords SPEECH_WORDS[] = {
    // The adviser's lines, by their number in the game's table.
    {"general_startgame.wav", "Welcome, my lord. Your lands await your orders."},
    {"general_quitgame.wav", "Are you leaving us, my lord?"},
    {"general_loading.wav", "Loading your game, my lord."},
    {"general_saving.wav", "Saving your game, my lord."},
    {"pop_falling.wav", "My lord, your popularity is falling."},
    {"pop_stable.wav", "Your popularity holds steady, my lord."},
    {"pop_rising.wav", "Your popularity is rising, my lord."},
    {"pop_immigrate.wav", "New people are coming to live in your lands."},
    {"pop_emigrate.wav", "My lord, people are leaving your lands."},
    // The popularity report: 100, 80 and more, 60, 50, 40, 20, above 0, 0.
    {"pop_popularity1.wav", "The people adore you, my lord."},
    {"pop_popularity2.wav", "The people think very well of you, my lord."},
    {"pop_popularity3.wav", "The people are content with you, my lord."},
    {"pop_popularity4.wav", "The people are in two minds about you, my lord."},
    {"pop_popularity5.wav", "The people are unhappy, my lord. Some may leave."},
    {"pop_popularity6.wav", "The people are angry with you, my lord, and they are leaving."},
    {"pop_popularity7.wav", "The people hate you, my lord. They are leaving in droves."},
    {"pop_popularity8.wav", "Nobody has a good word for you, my lord. Soon nobody will be left."},
    // The granary page: the food in store against last time; the rations.
    {"food_growing.wav", "Your food stores are growing, my lord."},
    {"food_falling.wav", "Your food stores are shrinking, my lord."},
    {"food_double.wav", "Double rations! The people will be glad, my lord."},
    {"food_normal.wav", "Normal rations for the people, my lord."},
    {"food_half.wav", "Half rations, my lord. The people will grumble."},
    {"food_none.wav", "No rations, my lord! The people will go hungry."},
    {"food_multiple.wav", "The people enjoy the many kinds of food you give them."},
    {"food_extra.wav", "Extra rations, my lord. A feast for the people!"},
    // The keep page: the treasury against last time; the tax levels.
    {"taxes_constant.wav", "Your treasury holds steady, my lord."},
    {"taxes_increase2.wav", "Your treasury is growing, my lord."},
    {"taxes_increase1.wav", "Your treasury is growing fast, my lord."},
    {"taxes_decrease1.wav", "Your treasury is shrinking, my lord."},
    {"taxes_decrease2.wav", "Your treasury is shrinking fast, my lord."},
    {"taxes_rate1.wav", "Handouts for all! The people love it, but your gold will not last."},
    {"taxes_rate2.wav", "Small handouts will please the people, my lord."},
    {"taxes_rate3.wav", "No taxes. The people are pleased, my lord."},
    {"taxes_rate4.wav", "The people can bear a tax like this, my lord."},
    {"taxes_rate5.wav", "High taxes, my lord. The people grumble."},
    {"taxes_rate6.wav", "Heavy taxes will anger the people, my lord."},
    {"taxes_rate7.wav", "Crushing taxes! The people are furious, my lord."},
    {"taxes_rate8.wav", "Ruinous taxes! The people will leave you, my lord."},
    // An enemy lord's army arrives.
    {"rat_attack.wav", "The Rat's army is upon us, my lord!"},
    {"snake_attack.wav", "The Snake's army is upon us, my lord!"},
    {"pig_attack.wav", "The Pig's army is upon us, my lord!"},
    {"wolf_attack.wav", "The Wolf's army is upon us, my lord!"},
    // What a build or an order the lord cannot pay for lacks; the first
    // stone line also says that a catapult or trebuchet has no stones left.
    {"resource_need21.wav", "We need more wood for that, my lord."},
    {"resource_need22.wav", "There is not enough wood, my lord. Build woodcutters' huts."},
    {"resource_need23.wav", "We are short of wood, my lord."},
    {"resource_need24.wav", "More wood is needed first, my lord."},
    {"resource_need25.wav", "We need more stone, my lord."},
    {"resource_need26.wav", "There is not enough stone, my lord. Build a quarry and an ox tether."},
    {"resource_need27.wav", "We are short of stone, my lord."},
    {"resource_need28.wav", "More stone is needed first, my lord."},
    {"resource_need8.wav", "We need more iron, my lord."},
    {"resource_need9.wav", "There is not enough iron, my lord. Build an iron mine."},
    {"resource_need10.wav", "We are short of iron, my lord."},
    {"resource_need11.wav", "More iron is needed first, my lord."},
    {"resource_need16.wav", "We need more gold, my lord."},
    {"resource_need17.wav", "There is not enough gold in the treasury, my lord."},
    {"resource_need18.wav", "We are short of gold, my lord."},
    {"resource_need19.wav", "More gold is needed first, my lord."},
    {"resource_need12.wav", "We need more pitch, my lord."},
    {"resource_need13.wav", "There is not enough pitch, my lord. Build a pitch rig in the marsh."},
    {"resource_need14.wav", "We are short of pitch, my lord."},
    {"resource_need15.wav", "More pitch is needed first, my lord."},
    {"resource_need20.wav", "We need more wood and stone, my lord."},
    {"resource_need7.wav", "We lack the goods for that, my lord."},
    {"General_Message3.wav", "A message for you, my lord."},

    // The lines the game speaks by name.
    {"general_victory3.wav", "The enemy lord is dead!"},
    {"general_victory4.wav", "You have slain the enemy lord!"},
    {"general_victory5.wav", "The enemy lord has fallen, my lord!"},
    {"general_victory6.wav", "The battle is won, my lord!"},
    {"general_victory7.wav", "Victory! The fighting is over."},
    {"general_victory8.wav", "The enemy is beaten, my lord!"},
    {"general_warning1.wav", "Your lord has fallen!"},
    {"General_Warning4.wav", "The enemy is inside your keep, my lord!"},
    {"General_Warning5.wav", "An enemy siege tower stands against your walls!"},
    {"General_Warning6.wav", "A battering ram is at your gate, my lord!"},
    {"General_Warning8.wav", "Wolves are attacking your people!"},
    {"General_Warning9.wav", "A bear is attacking your people!"},
    {"General_Warning10.wav", "My lord, your people are under attack!"},
    {"General_Warning11.wav", "The enemy is filling in your moat!"},
    {"General_Warning12.wav", "My lord, you are fighting hand to hand! Take care."},
    {"General_Warning15.wav", "The enemy is breaking through your walls!"},
    {"General_message13.wav", "You have played for four hours, my lord. Perhaps a rest?"},
    {"General_message14.wav", "It is past midnight, my lord. Do not forget to sleep."},
    {"General_message15.wav", "It is very late, my lord. The sun will soon be up."},
    {"General_message16.wav", "You have played for two hours, my lord."},
    {"buildingwreck_01.wav", "The building is torn down."},
    {"ap_milit_07.wav", "We are under fire, my lord! Keep your men out of the archers' reach."},
    {"engineer_s21.wav", "We will build the engine here, my lord."},
    // The granary's food: one month left, less than a month, none at all
    // (every third month), none when the granary page opens.
    {"food_warning2.wav", "Only one month of food is left, my lord!"},
    {"food_warning3.wav", "Our food will not last the month, my lord!"},
    {"food_warning4.wav", "There is no food at all, my lord! The people are starving."},
    {"food_warning5.wav", "The granary is empty, my lord. Your people have nothing to eat."},
    // The fear report, by the fear factor: below -4, -4 to -1, 1, 2, 4, 3,
    // 5 and above.
    {"general_fear1.wav", "Your people live in great comfort, my lord, and work very slowly."},
    {"general_fear2.wav", "Your people are at their ease, my lord, and work slowly."},
    {"general_fear3.wav", "Your people are happy, and work a little slowly."},
    {"general_fear4.wav", "Your people are cheerful, and take their time at work."},
    {"general_fear5.wav", "Your people are content, and work a touch slower."},
    {"general_fear6.wav", "Your people are a little afraid, and work a touch harder."},
    {"general_fear7.wav", "Your people are afraid, my lord, and work harder."},
    {"general_fear8.wav", "Your people are very afraid, my lord, and work much harder."},
    {"general_fear9.wav", "Your people fear you, my lord, and work hard."},
    {"general_fear10.wav", "Your people live in terror, my lord, and work as hard as they can."},
    // The start of a game: the keep to place, then the granary.
    {"other_warning1.wav", "Choose a place for your keep, my lord."},
    {"other_warning2.wav", "Now place a granary near your keep, my lord."},
    // Recruiting: nobody free (also at the guilds), or no weapons, armour or
    // horse for the troop.
    {"other_warning5.wav", "There is no peasant free to recruit, my lord. Build more houses."},
    {"other_warning6.wav", "The armoury or the stables lack what these troops need, my lord."},
    // The work switch, on and off; a building page opened: no workers, a
    // worker on his way, one or more workers short.
    {"other_warning7.wav", "Work starts again here, my lord."},
    {"other_warning8.wav", "Nobody works here, my lord: no peasant is free. Build more houses."},
    {"other_warning9.wav", "A worker is on his way here, my lord."},
    {"other_warning10.wav", "One more worker is needed here, my lord."},
    {"other_warning11.wav", "More workers are needed here, my lord."},
    {"other_warning12.wav", "Work has stopped here, my lord. The on and off button starts it again."},
    // A building wants more workers than there are free peasants.
    {"placement_warning1.wav", "Not enough free peasants to work there, my lord. Build houses, or win their favour."},
    // A refused placement: a store away from its kind (a hops or wheat farm
    // too high share the stockpile's and the armoury's lines), a mine off
    // its ground; everything else.
    {"placement_warning2.wav",
     "Not there, my lord. A new stockpile must stand next to your stockpile, and a hops farm needs lower ground."},
    {"placement_warning3.wav",
     "Not there, my lord. A new armoury must stand next to your armoury, and a wheat farm needs lower ground."},
    {"placement_warning4.wav", "An iron mine must be built on iron, my lord."},
    {"placement_warning5.wav", "A pitch rig must be built on pitch in the marsh, my lord."},
    {"placement_warning6.wav", "A new granary must stand next to your granary, my lord."},
    {"placement_warning16.wav", "You cannot build that there, my lord: the hint line tells you why."},
    // A placement the lord cannot pay for.
    {"placement_warning18.wav", "You do not have enough pitch for that, my lord."},
    {"placement_warning19.wav", "You do not have enough gold for that, my lord."},
    {"placement_warning20.wav", "You do not have enough wood and stone for that, my lord."},
    {"placement_warning21.wav", "You do not have enough iron for that, my lord."},
    // A worker's goods found no store with room.
    {"placement_warning10.wav", "My lord, your granaries are full. Build another granary beside them."},
    {"placement_warning11.wav",
     "My lord, there is no room in your stockpile: each pile holds one kind of goods. Build another stockpile "
     "beside it."},
    {"placement_warning12.wav", "My lord, your armoury is full. Build another armoury beside it."},
    // The market: no store of the kind, a full store, nothing to sell, not
    // enough gold.
    {"space_warning1.wav", "You need a granary to keep food, my lord."},
    {"space_warning2.wav", "You need a stockpile to keep those goods, my lord."},
    {"space_warning3.wav", "You need an armoury to keep weapons, my lord."},
    {"space_warning4.wav", "Your granaries are full, my lord."},
    // Also a refund that finds no room.
    {"space_warning5.wav", "Your stockpile has no room for it, my lord. Build another stockpile beside it."},
    {"space_warning6.wav", "Your armoury is full, my lord."},
    {"space_warning7.wav", "You have none of that to sell, my lord."},
    {"space_warning8.wav", "You do not have enough gold to buy that, my lord."},
    // The guilds: not even the cheapest hire affordable; too little gold.
    {"units_warning1.wav", "You cannot afford anyone from the engineer's guild yet, my lord."},
    {"units_warning2.wav", "You cannot afford a tunneller yet, my lord."},
    {"units_warning3.wav", "You do not have enough gold to hire them, my lord."},
};

// The words of a speech file by its name (compared without regard to case,
// as the game compares them), or nullptr when the table has none.
inline const char* speech_words_of(const char* file) {
    for (const SpeechWords& w : SPEECH_WORDS)
        if (strcasecmp(w.file, file) == 0) return w.words;
    return nullptr;
}

}  // namespace vk::datakit
