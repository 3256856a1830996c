// The story scenes' texts: the titles, narrations and spoken lines of the
// intro, the missions' opening and closing scenes and the epilogue (group
// 4m + 95 of mission m: the opening scene's texts from item 20, the closing
// scene's from item 40), the speakers' names (groups 94, 99 and 179) and
// the speech file each spoken text is said in.
#pragma once

#include "text_sources.h"

namespace vk::datakit {

// Group 94: the four enemy lords as speakers.
inline constexpr TextItem STORY_LORD_TEXTS[] = {
    {2, "The Wolf"},
    {3, "The Pig"},
    {4, "The Snake"},
    {5, "The Rat"},
};

inline constexpr TextItem STORY_TEXTS_99[] = {
    {6, "Sir Longarm"},
    {8, "Lord Woolsack"},
    {20, "Act One: The Broken Realm"},
    {21,
     "The land was green once. Now only ash and crows remain, and the roads belong to bandits. Whoever holds this "
     "valley will hold the way north, and every lord knows it."},
    {22, "Mission 1: The Burned Village"},
    {23, "We must build stores before the winter comes, my lord."},
    {24, "The treasury is thin. Raise the taxes only when the people are fat."},
    {25, "Our archers are few. Put them on the walls and they will count twice."},
    {26, "I have counted the sheep twice. Trade the wool and buy iron."},
    {27,
     "Far to the east, the Rat counts his coins in a tower of rotten wood. He is greedy and he is a coward, but he is "
     "not alone. His friends are worse than he is."},
    {28, "A merchant does not fight, my lord, but he pays those who do."},
    {40,
     "Your banner flies over the valley. The people return to their fields and the smiths to their forges. For the "
     "first time in years, the roads are safe after dark."},
    {41, "I warned the old king. Nobody listens to an old wool merchant."},
    {42, "Gold, my lord, gold is what keeps an army fed."},
    {43, "Listen to me: a castle is only as strong as its granary."},
    {44, "The treasury is thin. Raise the taxes only when the people are fat."},
};
// Mission 2 (4 * 2 + 95 = 103) opens no act, so its own title stands at item 20 and the first text
// at 21. A file's number can't be worked out from the item here: 21 is M2_Main1, but 22, 23 and 24
// are M2_Main3, M2_Main4 and M2_Main5, as the speech table has no M2_Main2. The closing items 40
// to 42 are M2_Post1 to M2_Post3 without a gap.
inline constexpr TextItem STORY_TEXTS_103[] = {
    {20, "Mission 2: A Roof for the Winter"},
    {21,
     "The harvest was good, and for a while there was peace. The granaries filled, the children grew fat and the "
     "soldiers grew lazy. Nobody watched the southern road."},
    {22, "A merchant does not fight, my lord, but he pays those who do."},
    {23, "Well done, my lord. The people will sing of this day."},
    {24, "I warned the old king. Nobody listens to an old wool merchant."},
    {40, "Gold, my lord, gold is what keeps an army fed."},
    {41, "My lord, the scouts are back. The road north is open, but not for long."},
    {42, "The treasury is thin. Raise the taxes only when the people are fat."},
};
// Mission 3 (4 * 3 + 95 = 107) shows the plain numbering of a mission that opens no act: item 20 +
// n is said in Main n and item 39 + n in Post n. So item 25 is M3_Main5 and item 40 is M3_Post1.
// The numbers from 26 to 39 stay unused, which keeps the closing scene at 40 however short the
// opening is.
inline constexpr TextItem STORY_TEXTS_107[] = {
    {20, "Mission 3: The Bandit Woods"},
    {21, "Our archers are few. Put them on the walls and they will count twice."},
    {22, "A merchant does not fight, my lord, but he pays those who do."},
    {23, "Listen to me: a castle is only as strong as its granary."},
    {24, "I warned the old king. Nobody listens to an old wool merchant."},
    {25, "The enemy gathers beyond the river. We have a month, perhaps less."},
    {40,
     "Word of your deeds spreads through the realm. In the taverns they drink to your name, and in the castles of your "
     "enemies they begin to fear it."},
};
// Group 111 is mission 4's (4 * 4 + 95). Item 23 is nearly the text of group 99's item 21, but it
// starts with "The Rat. ", so the two are different strings, and M4_Main3's row in the speech
// table carries the same extra words. Keep that start in both places: a comparison of whole texts
// would no longer match if it were dropped from one of them.
inline constexpr TextItem STORY_TEXTS_111[] = {
    {20, "Mission 4: Stone upon Stone"},
    {21,
     "A new lord rides north with a handful of men, a bag of gold and an old adviser. He has no castle, no army and no "
     "friends at court. What he has is time, and the will to use it."},
    {22, "My lord, the scouts are back. The road north is open, but not for long."},
    {23,
     "The Rat. The land was green once. Now only ash and crows remain, and the roads belong to bandits. Whoever holds "
     "this valley will hold the way north, and every lord knows it."},
    {40,
     "The road to the next castle lies open. The men are tired and the winter is close, but nobody speaks of going "
     "home. There is still work to be done."},
};
// Mission 5's group (4 * 5 + 95 = 115) fills items 21 to 28 with M5_Main1 to M5_Main8. Item 28
// puts "The Snake. " before the narration that mission 2 has as its item 21. The extra words move
// the place where the literal is split over two source lines, which changes nothing: the compiler
// joins adjacent literals, so just the joined text counts.
inline constexpr TextItem STORY_TEXTS_115[] = {
    {20, "Mission 5: The River Crossing"},
    {21,
     "Across the marshes the Snake waits, patient as stone. He has never lost a battle, because he has never fought "
     "one he could not win before it began."},
    {22, "Guards! Guards! Why is nobody ever at the gate?"},
    {23, "Poison is cheaper than swords, and much quieter."},
    {24, "Oh, this is not fair at all, not fair at all."},
    {25, "You are cleverer than you look. That will not save you."},
    {26, "I will remember this! The Snake will hear of it!"},
    {27, "The Rat is a fool. I was never his friend."},
    {28,
     "The Snake. The harvest was good, and for a while there was peace. The granaries filled, the children grew fat "
     "and the soldiers grew lazy. Nobody watched the southern road."},
    {40,
     "The enemy is beaten, and the land breathes again. The farmers come down from the hills to count what is left of "
     "their fields. It is not much, but it is theirs."},
};
// Mission 6 (4 * 6 + 95 = 119) opens the second act, and the act's part is long: title at 20, then
// Act2_1 to Act2_7 at items 21 to 27. The mission's title therefore comes at 28 and M6_Main1 at
// 29, so here Main n is item 28 + n; for example M6_Main4 is item 32. The opening scene reaches
// item 33, the highest in these groups, which leaves 34 to 39 free before the closing scene's 40.
inline constexpr TextItem STORY_TEXTS_119[] = {
    {20, "Act Two: The Rat and the Snake"},
    {21, "A merchant does not fight, my lord, but he pays those who do."},
    {22, "Listen to me: a castle is only as strong as its granary."},
    {23, "I warned the old king. Nobody listens to an old wool merchant."},
    {24,
     "Smoke rose from the southern hills. The Pig was on the march, with more men than he could feed and more siege "
     "engines than he could count."},
    {25, "Guards! Guards! Why is nobody ever at the gate?"},
    {26, "Poison is cheaper than swords, and much quieter."},
    {27,
     "The Wolf had heard of you, and the Wolf does not forget. He sent no message and no herald. He simply began to "
     "gather his army on the northern border."},
    {28, "Mission 6: The Long Night"},
    {29, "Gold, my lord, gold is what keeps an army fed."},
    {30, "The enemy gathers beyond the river. We have a month, perhaps less."},
    {31, "The treasury is thin. Raise the taxes only when the people are fat."},
    {32,
     "The old king is dead, and his lords tear the realm apart. Four of them stand above the rest: the Rat, the Snake, "
     "the Pig and the Wolf. Each wants the crown, and none of them cares what the war costs the people."},
    {33, "Well done, my lord. The people will sing of this day."},
    {40, "Oh, this is not fair at all, not fair at all."},
    {41, "You are cleverer than you look. That will not save you."},
    {42, "I will remember this! The Snake will hear of it!"},
    {43, "The Rat is a fool. I was never his friend."},
};
// Group 123 is mission 7's (4 * 7 + 95). Items 21 to 27 are M7_Main1 to M7_Main7 and item 40 is
// M7_Post1. Narration and spoken lines are mixed: the jester's line comes first and the narration
// second, at item 22. A text's kind can't be told from its item number, and nothing in the row
// marks it.
inline constexpr TextItem STORY_TEXTS_123[] = {
    {20, "Mission 7: A Jester at Court"},
    {21, "A jester at court! Ha ha! Who needs walls when you have jokes?"},
    {22,
     "Winter came early that year. The villages burned, and the people fled to the hills with what they could carry. "
     "Those who stayed behind ate their seed corn and waited for spring."},
    {23, "Run while you can, boy. The pack is hungry."},
    {24, "Guards! Guards! Why is nobody ever at the gate?"},
    {25, "Kneel, or I will burn every village from here to the sea."},
    {26, "Oh, this is not fair at all, not fair at all."},
    {27, "We must build stores before the winter comes, my lord."},
    {40, "Poison is cheaper than swords, and much quieter."},
};
// Mission 8 (4 * 8 + 95 = 127) is made of texts that other missions use too. Its item 21 has the
// words of mission 1's item 27, yet the one is said in M8_Main1 and the other in M1_Main5. Each
// group holds its own copy of the words, so changing a text here leaves the same text in the other
// groups as it was.
inline constexpr TextItem STORY_TEXTS_127[] = {
    {20, "Mission 8: The Siege of Harrowby"},
    {21,
     "Far to the east, the Rat counts his coins in a tower of rotten wood. He is greedy and he is a coward, but he is "
     "not alone. His friends are worse than he is."},
    {22, "Listen to me: a castle is only as strong as its granary."},
    {23,
     "Across the marshes the Snake waits, patient as stone. He has never lost a battle, because he has never fought "
     "one he could not win before it began."},
    {40,
     "Word of your deeds spreads through the realm. In the taverns they drink to your name, and in the castles of your "
     "enemies they begin to fear it."},
};
// In mission 9's group (4 * 9 + 95 = 131) items 21 to 26 are M9_Main1 to M9_Main6, and item 40 is
// M9_Post1. Item 26 is another narration with a lord's name put before it: "The Pig. " and then
// the text that mission 12 has at item 26 and mission 19 at item 21, both without the name.
inline constexpr TextItem STORY_TEXTS_131[] = {
    {20, "Mission 9: Iron in the Hills"},
    {21, "Well done, my lord. The people will sing of this day."},
    {22, "Run while you can, boy. The pack is hungry."},
    {23, "My larders are deep and my walls are thick. Come and try."},
    {24, "Kneel, or I will burn every village from here to the sea."},
    {25, "You took my land! I want it back, every last turnip."},
    {26,
     "The Pig. But peace in these lands never lasts long. Riders came in the night with news of burning farms, and by "
     "morning the whole valley knew the war had come back."},
    {40,
     "The road to the next castle lies open. The men are tired and the winter is close, but nobody speaks of going "
     "home. There is still work to be done."},
};
// Mission 10 (4 * 10 + 95 = 135) has the shortest form a mission takes here: a title, one opening
// text (M10_Main1) and one closing text (M10_Post1). The closing text still sits at 40 and not at
// 22, because the item number decides which scene a text belongs to, not its place in the array.
inline constexpr TextItem STORY_TEXTS_135[] = {
    {20, "Mission 10: The Wolf's Den"},
    {21, "We must build stores before the winter comes, my lord."},
    {40,
     "The enemy is beaten, and the land breathes again. The farmers come down from the hills to count what is left of "
     "their fields. It is not much, but it is theirs."},
};
// Group 139 is mission 11's (4 * 11 + 95), with M11_Main1 to M11_Main5 at items 21 to 25. Item 25
// starts with "The Wolf. " although the narration after it is about the Rat. It is the text of
// mission 1's item 27 with the name before it, and M11_Main5's row in the speech table has it word
// for word.
inline constexpr TextItem STORY_TEXTS_139[] = {
    {20, "Mission 11: A Lady's Favour"},
    {21,
     "The land was green once. Now only ash and crows remain, and the roads belong to bandits. Whoever holds this "
     "valley will hold the way north, and every lord knows it."},
    {22, "Run while you can, boy. The pack is hungry."},
    {23, "My larders are deep and my walls are thick. Come and try."},
    {24, "Kneel, or I will burn every village from here to the sea."},
    {25,
     "The Wolf. Far to the east, the Rat counts his coins in a tower of rotten wood. He is greedy and he is a coward, "
     "but he is not alone. His friends are worse than he is."},
    {40,
     "Your banner flies over the valley. The people return to their fields and the smiths to their forges. For the "
     "first time in years, the roads are safe after dark."},
};
// Mission 12 (4 * 12 + 95 = 143) opens the third act. The act's title is item 20 and Act3_1 to
// Act3_3 are items 21 to 23, so the mission's title moves to 24 and M12_Main1 to 25: here Main n
// is item 24 + n. The closing scene isn't moved by the act's part, so items 40 and 41 are
// M12_Post1 and M12_Post2 as usual.
inline constexpr TextItem STORY_TEXTS_143[] = {
    {20, "Act Three: The Pig of the South"},
    {21,
     "The harvest was good, and for a while there was peace. The granaries filled, the children grew fat and the "
     "soldiers grew lazy. Nobody watched the southern road."},
    {22, "Mercy! Spare me and I will give you half my harvest."},
    {23, "Your walls are straw to my siege engines."},
    {24, "Mission 12: Arrows for the King"},
    {25, "The enemy gathers beyond the river. We have a month, perhaps less."},
    {26,
     "But peace in these lands never lasts long. Riders came in the night with news of burning farms, and by morning "
     "the whole valley knew the war had come back."},
    {40,
     "The victory is yours, but the war goes on. Somewhere beyond the hills the other lords are watching, and they "
     "have learned from your enemy's mistakes."},
    {41, "The Rat is a fool. I was never his friend."},
};
// Mission 13's group (4 * 13 + 95 = 147) goes back to the plain numbering, with M13_Main1 to
// M13_Main3 at items 21 to 23. This opening has no narration, just three spoken lines; the
// narration comes at the close, in item 40, with the words that missions 3, 8 and 18 close with as
// well.
inline constexpr TextItem STORY_TEXTS_147[] = {
    {20, "Mission 13: The Northern Pass"},
    {21, "Poison is cheaper than swords, and much quieter."},
    {22, "Kneel, or I will burn every village from here to the sea."},
    {23, "My larders are deep and my walls are thick. Come and try."},
    {40,
     "Word of your deeds spreads through the realm. In the taverns they drink to your name, and in the castles of your "
     "enemies they begin to fear it."},
};
// Group 151 is mission 14's (4 * 14 + 95). Its opening has narration at both ends, items 21 and
// 24, with two spoken lines between them; the files are M14_Main1 to M14_Main4 in the same order.
// Item 24 has exactly the words of act1_1 and M11_Main1, so these words alone don't tell which of
// the three files belongs to it.
inline constexpr TextItem STORY_TEXTS_151[] = {
    {20, "Mission 14: Fire on the Marsh"},
    {21,
     "A new lord rides north with a handful of men, a bag of gold and an old adviser. He has no castle, no army and no "
     "friends at court. What he has is time, and the will to use it."},
    {22, "Mercy! Spare me and I will give you half my harvest."},
    {23, "We must build stores before the winter comes, my lord."},
    {24,
     "The land was green once. Now only ash and crows remain, and the roads belong to bandits. Whoever holds this "
     "valley will hold the way north, and every lord knows it."},
    {40,
     "The road to the next castle lies open. The men are tired and the winter is close, but nobody speaks of going "
     "home. There is still work to be done."},
};
// Mission 15 (4 * 15 + 95 = 155) closes in the opposite order to mission 1: the spoken line comes
// first at item 40 (M15_Post1) and the narration second at 41 (M15_Post2). Code that takes item 40
// to be the narration would be wrong here. Swapping the two items means swapping the words of the
// two speech rows too, or the voice and the text part.
inline constexpr TextItem STORY_TEXTS_155[] = {
    {20, "Mission 15: The Five Towers"},
    {21,
     "Across the marshes the Snake waits, patient as stone. He has never lost a battle, because he has never fought "
     "one he could not win before it began."},
    {40, "My larders are deep and my walls are thick. Come and try."},
    {41,
     "The enemy is beaten, and the land breathes again. The farmers come down from the hills to count what is left of "
     "their fields. It is not much, but it is theirs."},
};
// Mission 16 (4 * 16 + 95 = 159) opens the fourth act, the last one with a title in these groups.
// Act4_1 and Act4_2 are items 21 and 22, the mission's title is 23, and M16_Main1 and M16_Main2
// are 24 and 25, so Main n is item 23 + n. The title's place thus differs by act: 22, 28, 24 and
// 23 for missions 1, 6, 12 and 16.
inline constexpr TextItem STORY_TEXTS_159[] = {
    {20, "Act Four: The Wolf's Shadow"},
    {21,
     "Smoke rose from the southern hills. The Pig was on the march, with more men than he could feed and more siege "
     "engines than he could count."},
    {22, "The Lord has sent us a hard year. Pray, and build a church."},
    {23, "Mission 16: Famine"},
    {24, "Kneel, or I will burn every village from here to the sea."},
    {25, "Mercy! Spare me and I will give you half my harvest."},
    {40,
     "Your banner flies over the valley. The people return to their fields and the smiths to their forges. For the "
     "first time in years, the roads are safe after dark."},
};
// In mission 17's group (4 * 17 + 95 = 163) item 21 repeats the line that stands at item 22 of the
// group before. It has its own file all the same, M17_Main1 and not Act4_2, since the speech files
// are named after the scene and not after the words.
inline constexpr TextItem STORY_TEXTS_163[] = {
    {20, "Mission 17: Pikes at the Gate"},
    {21, "The Lord has sent us a hard year. Pray, and build a church."},
    {40,
     "The victory is yours, but the war goes on. Somewhere beyond the hills the other lords are watching, and they "
     "have learned from your enemy's mistakes."},
};
// Group 167 is mission 18's (4 * 18 + 95), with one opening line, M18_Main1, and one closing text,
// M18_Post1. The opening line is also in mission 2's closing scene (item 41) and mission 4's
// opening scene (item 22), so the same words can belong to either kind of scene.
inline constexpr TextItem STORY_TEXTS_167[] = {
    {20, "Mission 18: The Rat's Castle"},
    {21, "My lord, the scouts are back. The road north is open, but not for long."},
    {40,
     "Word of your deeds spreads through the realm. In the taverns they drink to your name, and in the castles of your "
     "enemies they begin to fear it."},
};
// Mission 19 (4 * 19 + 95 = 171) ends on a spoken line alone: its item 40, M19_Post1, is no
// narration, and the group has no other closing text. The same words come back as mission 21's
// first opening line, item 21 of group 179, where their file is M21_Main1.
inline constexpr TextItem STORY_TEXTS_171[] = {
    {20, "Mission 19: Steel and Shield"},
    {21,
     "But peace in these lands never lasts long. Riders came in the night with news of burning farms, and by morning "
     "the whole valley knew the war had come back."},
    {22, "Kneel, or I will burn every village from here to the sea."},
    {23, "Our archers are few. Put them on the walls and they will count twice."},
    {40, "I have outlived three kings. I will outlive you."},
};
// In mission 20's group (4 * 20 + 95 = 175) the items 21 to 24 go by turns, narration, speech,
// narration, speech, as M20_Main1 to M20_Main4. The two narrations are also used earlier, in
// M6_Main4 and M7_Main2, so an edit to one of them has to be repeated in the other group and in
// both speech rows to keep the copies alike.
inline constexpr TextItem STORY_TEXTS_175[] = {
    {20, "Mission 20: The Last Stand"},
    {21,
     "The old king is dead, and his lords tear the realm apart. Four of them stand above the rest: the Rat, the Snake, "
     "the Pig and the Wolf. Each wants the crown, and none of them cares what the war costs the people."},
    {22, "Run while you can, boy. The pack is hungry."},
    {23,
     "Winter came early that year. The villages burned, and the people fled to the hills with what they could carry. "
     "Those who stayed behind ate their seed corn and waited for spring."},
    {24, "The enemy gathers beyond the river. We have a month, perhaps less."},
    {40,
     "The enemy is beaten, and the land breathes again. The farmers come down from the hills to count what is left of "
     "their fields. It is not much, but it is theirs."},
};
// Group 179 is mission 21's (4 * 21 + 95 = 179) and holds the epilogue's texts as well, at 6, 8,
// 10 and 12, below the opening scene's 20. The low numbers mean different things by group: item 6
// is a name in group 99 but a sentence of the epilogue here, where the speaker's name is item 3.
// Items 6 and 12 are said in M21_Post3 and M21_Post4; items 8 and 10 have no row in the speech
// table. Items 21, 22 and 40 are M21_Main1, M21_Main2 and M21_Post1.
inline constexpr TextItem STORY_TEXTS_179[] = {
    {3, "The King"},
    {6, "The war is over. The four lords are beaten, and the king's peace returns to the land."},
    {8, "The villages are rebuilt and the fields are green again."},
    {10, "Your name is spoken in every hall of the realm."},
    {12, "Well, not everybody is happy about it."},
    {20, "Mission 21: The Crown"},
    {21, "I have outlived three kings. I will outlive you."},
    {22, "You have served the crown well. Finish it now, and the realm is yours to guard."},
    {40,
     "Your banner flies over the valley. The people return to their fields and the smiths to their forges. For the "
     "first time in years, the roads are safe after dark."},
};

// Each spoken text's speech file ("fx\\speech\\NAME.wav") and its words.
struct StorySpeech {
    // The bare name that replaces NAME in the path, without folder or extension: "M1_Main1" stands
    // for fx\speech\M1_Main1.wav. Each name occurs once in the table, so it can serve as a row's
    // key. The capitals aren't uniform ("act1_1" but "Act2_1", "M1_post1" but "M2_Post1"), which
    // matters wherever names are compared by case.
    const char* file;
    const char* words;
};
// Rows run in mission order, an act's lines before those of the mission that opens it. The
// epilogue's two rows come last, though their items 6 and 12 stand first among the sentences of
// group 179. Names and titles have no row. Mind two things when adding one: a long text's pieces
// are joined as they are, so the space at the end of a piece must stay, and without the comma
// after the file's name the two strings would join into one and leave words null, which still
// compiles.
inline constexpr StorySpeech STORY_SPEECH[] = {
    {"act1_1",
     "The land was green once. Now only ash and crows remain, and the roads belong to bandits. Whoever holds this "
     "valley will hold the way north, and every lord knows it."},
    {"M1_Main1", "We must build stores before the winter comes, my lord."},
    {"M1_Main2", "The treasury is thin. Raise the taxes only when the people are fat."},
    {"M1_Main3", "Our archers are few. Put them on the walls and they will count twice."},
    {"M1_Main4", "I have counted the sheep twice. Trade the wool and buy iron."},
    {"M1_Main5",
     "Far to the east, the Rat counts his coins in a tower of rotten wood. He is greedy and he is a coward, but he is "
     "not alone. His friends are worse than he is."},
    {"M1_Main6", "A merchant does not fight, my lord, but he pays those who do."},
    {"M1_post1",
     "Your banner flies over the valley. The people return to their fields and the smiths to their forges. For the "
     "first time in years, the roads are safe after dark."},
    {"M1_post2", "I warned the old king. Nobody listens to an old wool merchant."},
    {"M1_post3", "Gold, my lord, gold is what keeps an army fed."},
    {"M1_post4", "Listen to me: a castle is only as strong as its granary."},
    {"M1_post5", "The treasury is thin. Raise the taxes only when the people are fat."},
    {"M2_Main1",
     "The harvest was good, and for a while there was peace. The granaries filled, the children grew fat and the "
     "soldiers grew lazy. Nobody watched the southern road."},
    {"M2_Main3", "A merchant does not fight, my lord, but he pays those who do."},
    {"M2_Main4", "Well done, my lord. The people will sing of this day."},
    {"M2_Main5", "I warned the old king. Nobody listens to an old wool merchant."},
    {"M2_Post1", "Gold, my lord, gold is what keeps an army fed."},
    {"M2_Post2", "My lord, the scouts are back. The road north is open, but not for long."},
    {"M2_Post3", "The treasury is thin. Raise the taxes only when the people are fat."},
    {"M3_Main1", "Our archers are few. Put them on the walls and they will count twice."},
    {"M3_Main2", "A merchant does not fight, my lord, but he pays those who do."},
    {"M3_Main3", "Listen to me: a castle is only as strong as its granary."},
    {"M3_Main4", "I warned the old king. Nobody listens to an old wool merchant."},
    {"M3_Main5", "The enemy gathers beyond the river. We have a month, perhaps less."},
    {"M3_Post1",
     "Word of your deeds spreads through the realm. In the taverns they drink to your name, and in the castles of your "
     "enemies they begin to fear it."},
    {"M4_Main1",
     "A new lord rides north with a handful of men, a bag of gold and an old adviser. He has no castle, no army and no "
     "friends at court. What he has is time, and the will to use it."},
    {"M4_Main2", "My lord, the scouts are back. The road north is open, but not for long."},
    {"M4_Main3",
     "The Rat. The land was green once. Now only ash and crows remain, and the roads belong to bandits. Whoever holds "
     "this valley will hold the way north, and every lord knows it."},
    {"M4_Post1",
     "The road to the next castle lies open. The men are tired and the winter is close, but nobody speaks of going "
     "home. There is still work to be done."},
    {"M5_Main1",
     "Across the marshes the Snake waits, patient as stone. He has never lost a battle, because he has never fought "
     "one he could not win before it began."},
    {"M5_Main2", "Guards! Guards! Why is nobody ever at the gate?"},
    {"M5_Main3", "Poison is cheaper than swords, and much quieter."},
    {"M5_Main4", "Oh, this is not fair at all, not fair at all."},
    {"M5_Main5", "You are cleverer than you look. That will not save you."},
    {"M5_Main6", "I will remember this! The Snake will hear of it!"},
    {"M5_Main7", "The Rat is a fool. I was never his friend."},
    {"M5_Main8",
     "The Snake. The harvest was good, and for a while there was peace. The granaries filled, the children grew fat "
     "and the soldiers grew lazy. Nobody watched the southern road."},
    {"M5_Post1",
     "The enemy is beaten, and the land breathes again. The farmers come down from the hills to count what is left of "
     "their fields. It is not much, but it is theirs."},
    {"Act2_1", "A merchant does not fight, my lord, but he pays those who do."},
    {"Act2_2", "Listen to me: a castle is only as strong as its granary."},
    {"Act2_3", "I warned the old king. Nobody listens to an old wool merchant."},
    {"Act2_4",
     "Smoke rose from the southern hills. The Pig was on the march, with more men than he could feed and more siege "
     "engines than he could count."},
    {"Act2_5", "Guards! Guards! Why is nobody ever at the gate?"},
    {"Act2_6", "Poison is cheaper than swords, and much quieter."},
    {"Act2_7",
     "The Wolf had heard of you, and the Wolf does not forget. He sent no message and no herald. He simply began to "
     "gather his army on the northern border."},
    {"M6_Main1", "Gold, my lord, gold is what keeps an army fed."},
    {"M6_Main2", "The enemy gathers beyond the river. We have a month, perhaps less."},
    {"M6_Main3", "The treasury is thin. Raise the taxes only when the people are fat."},
    {"M6_Main4",
     "The old king is dead, and his lords tear the realm apart. Four of them stand above the rest: the Rat, the Snake, "
     "the Pig and the Wolf. Each wants the crown, and none of them cares what the war costs the people."},
    {"M6_Main5", "Well done, my lord. The people will sing of this day."},
    {"M6_Post1", "Oh, this is not fair at all, not fair at all."},
    {"M6_Post2", "You are cleverer than you look. That will not save you."},
    {"M6_Post3", "I will remember this! The Snake will hear of it!"},
    {"M6_Post4", "The Rat is a fool. I was never his friend."},
    {"M7_Main1", "A jester at court! Ha ha! Who needs walls when you have jokes?"},
    {"M7_Main2",
     "Winter came early that year. The villages burned, and the people fled to the hills with what they could carry. "
     "Those who stayed behind ate their seed corn and waited for spring."},
    {"M7_Main3", "Run while you can, boy. The pack is hungry."},
    {"M7_Main4", "Guards! Guards! Why is nobody ever at the gate?"},
    {"M7_Main5", "Kneel, or I will burn every village from here to the sea."},
    {"M7_Main6", "Oh, this is not fair at all, not fair at all."},
    {"M7_Main7", "We must build stores before the winter comes, my lord."},
    {"M7_Post1", "Poison is cheaper than swords, and much quieter."},
    {"M8_Main1",
     "Far to the east, the Rat counts his coins in a tower of rotten wood. He is greedy and he is a coward, but he is "
     "not alone. His friends are worse than he is."},
    {"M8_Main2", "Listen to me: a castle is only as strong as its granary."},
    {"M8_Main3",
     "Across the marshes the Snake waits, patient as stone. He has never lost a battle, because he has never fought "
     "one he could not win before it began."},
    {"M8_Post1",
     "Word of your deeds spreads through the realm. In the taverns they drink to your name, and in the castles of your "
     "enemies they begin to fear it."},
    {"M9_Main1", "Well done, my lord. The people will sing of this day."},
    {"M9_Main2", "Run while you can, boy. The pack is hungry."},
    {"M9_Main3", "My larders are deep and my walls are thick. Come and try."},
    {"M9_Main4", "Kneel, or I will burn every village from here to the sea."},
    {"M9_Main5", "You took my land! I want it back, every last turnip."},
    {"M9_Main6",
     "The Pig. But peace in these lands never lasts long. Riders came in the night with news of burning farms, and by "
     "morning the whole valley knew the war had come back."},
    {"M9_Post1",
     "The road to the next castle lies open. The men are tired and the winter is close, but nobody speaks of going "
     "home. There is still work to be done."},
    {"M10_Main1", "We must build stores before the winter comes, my lord."},
    {"M10_Post1",
     "The enemy is beaten, and the land breathes again. The farmers come down from the hills to count what is left of "
     "their fields. It is not much, but it is theirs."},
    {"M11_Main1",
     "The land was green once. Now only ash and crows remain, and the roads belong to bandits. Whoever holds this "
     "valley will hold the way north, and every lord knows it."},
    {"M11_Main2", "Run while you can, boy. The pack is hungry."},
    {"M11_Main3", "My larders are deep and my walls are thick. Come and try."},
    {"M11_Main4", "Kneel, or I will burn every village from here to the sea."},
    {"M11_Main5",
     "The Wolf. Far to the east, the Rat counts his coins in a tower of rotten wood. He is greedy and he is a coward, "
     "but he is not alone. His friends are worse than he is."},
    {"M11_Post1",
     "Your banner flies over the valley. The people return to their fields and the smiths to their forges. For the "
     "first time in years, the roads are safe after dark."},
    {"Act3_1",
     "The harvest was good, and for a while there was peace. The granaries filled, the children grew fat and the "
     "soldiers grew lazy. Nobody watched the southern road."},
    {"Act3_2", "Mercy! Spare me and I will give you half my harvest."},
    {"Act3_3", "Your walls are straw to my siege engines."},
    {"M12_Main1", "The enemy gathers beyond the river. We have a month, perhaps less."},
    {"M12_Main2",
     "But peace in these lands never lasts long. Riders came in the night with news of burning farms, and by morning "
     "the whole valley knew the war had come back."},
    {"M12_Post1",
     "The victory is yours, but the war goes on. Somewhere beyond the hills the other lords are watching, and they "
     "have learned from your enemy's mistakes."},
    {"M12_Post2", "The Rat is a fool. I was never his friend."},
    {"M13_Main1", "Poison is cheaper than swords, and much quieter."},
    {"M13_Main2", "Kneel, or I will burn every village from here to the sea."},
    {"M13_Main3", "My larders are deep and my walls are thick. Come and try."},
    {"M13_Post1",
     "Word of your deeds spreads through the realm. In the taverns they drink to your name, and in the castles of your "
     "enemies they begin to fear it."},
    {"M14_Main1",
     "A new lord rides north with a handful of men, a bag of gold and an old adviser. He has no castle, no army and no "
     "friends at court. What he has is time, and the will to use it."},
    {"M14_Main2", "Mercy! Spare me and I will give you half my harvest."},
    {"M14_Main3", "We must build stores before the winter comes, my lord."},
    {"M14_Main4",
     "The land was green once. Now only ash and crows remain, and the roads belong to bandits. Whoever holds this "
     "valley will hold the way north, and every lord knows it."},
    {"M14_Post1",
     "The road to the next castle lies open. The men are tired and the winter is close, but nobody speaks of going "
     "home. There is still work to be done."},
    {"M15_Main1",
     "Across the marshes the Snake waits, patient as stone. He has never lost a battle, because he has never fought "
     "one he could not win before it began."},
    {"M15_Post1", "My larders are deep and my walls are thick. Come and try."},
    {"M15_Post2",
     "The enemy is beaten, and the land breathes again. The farmers come down from the hills to count what is left of "
     "their fields. It is not much, but it is theirs."},
    {"Act4_1",
     "Smoke rose from the southern hills. The Pig was on the march, with more men than he could feed and more siege "
     "engines than he could count."},
    {"Act4_2", "The Lord has sent us a hard year. Pray, and build a church."},
    {"M16_Main1", "Kneel, or I will burn every village from here to the sea."},
    {"M16_Main2", "Mercy! Spare me and I will give you half my harvest."},
    {"M16_Post1",
     "Your banner flies over the valley. The people return to their fields and the smiths to their forges. For the "
     "first time in years, the roads are safe after dark."},
    {"M17_Main1", "The Lord has sent us a hard year. Pray, and build a church."},
    {"M17_Post1",
     "The victory is yours, but the war goes on. Somewhere beyond the hills the other lords are watching, and they "
     "have learned from your enemy's mistakes."},
    {"M18_Main1", "My lord, the scouts are back. The road north is open, but not for long."},
    {"M18_Post1",
     "Word of your deeds spreads through the realm. In the taverns they drink to your name, and in the castles of your "
     "enemies they begin to fear it."},
    {"M19_Main1",
     "But peace in these lands never lasts long. Riders came in the night with news of burning farms, and by morning "
     "the whole valley knew the war had come back."},
    {"M19_Main2", "Kneel, or I will burn every village from here to the sea."},
    {"M19_Main3", "Our archers are few. Put them on the walls and they will count twice."},
    {"M19_Post1", "I have outlived three kings. I will outlive you."},
    {"M20_Main1",
     "The old king is dead, and his lords tear the realm apart. Four of them stand above the rest: the Rat, the Snake, "
     "the Pig and the Wolf. Each wants the crown, and none of them cares what the war costs the people."},
    {"M20_Main2", "Run while you can, boy. The pack is hungry."},
    {"M20_Main3",
     "Winter came early that year. The villages burned, and the people fled to the hills with what they could carry. "
     "Those who stayed behind ate their seed corn and waited for spring."},
    {"M20_Main4", "The enemy gathers beyond the river. We have a month, perhaps less."},
    {"M20_Post1",
     "The enemy is beaten, and the land breathes again. The farmers come down from the hills to count what is left of "
     "their fields. It is not much, but it is theirs."},
    {"M21_Main1", "I have outlived three kings. I will outlive you."},
    {"M21_Main2", "You have served the crown well. Finish it now, and the realm is yours to guard."},
    {"M21_Post1",
     "Your banner flies over the valley. The people return to their fields and the smiths to their forges. For the "
     "first time in years, the roads are safe after dark."},
    {"M21_Post3", "The war is over. The four lords are beaten, and the king's peace returns to the land."},
    {"M21_Post4", "Well, not everybody is happy about it."},
};

}  // namespace vk::datakit
