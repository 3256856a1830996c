// The tutorial's texts: group 95 holds each step's title followed by its
// pages (the steps in order from item 2; the last step's title at 116),
// group 96 the box's labels and the two notices of a refused action; and
// the narrator's lines, one speech file per page, saying the page's words.
#pragma once

#include "text_sources.h"

namespace vk::datakit {

// Group 95: the steps' titles and pages.
inline constexpr TextItem TUTORIAL_TEXTS[] = {
    {2, "Welcome, my lord"},
    {3,
     "Welcome to your new lands. I shall show you how to build a castle and keep its people happy. Listen to each "
     "page, and press the button at the bottom right of this box when you are ready to go on."},
    {5, "Looking around"},
    {6,
     "Your lands reach further than the screen shows. Press the arrow keys on your keyboard to move the view across "
     "the map, then press Continue."},
    {8, "Your keep"},
    {9,
     "Every castle starts with its keep, the home of its lord. Press the keep's button, here on the castle page of the "
     "build menu."},
    {10, "Now move the keep over open, flat ground on the map and click the left mouse button to place it."},
    {11,
     "Well done. Your keep stands, and beside it a campfire where new peasants will gather, and a stockpile where your "
     "goods are kept."},
    {13, "Your people"},
    {14,
     "Peasants come to your lands when they hear of a lord who will feed and house them. They wait at the campfire "
     "until there is work for them."},
    {15, "Each building you place needs a worker. A peasant from the campfire walks to it and starts work by himself."},
    {16, "The number of your people is shown at the bottom of the panel, beside your gold."},
    {18, "Food"},
    {19, "Hungry people soon leave. Their food is kept in a granary, and every castle needs one."},
    {21, "The granary"},
    {22, "Press the granary's button, here in the build menu, and place the granary near your keep."},
    {23, "Good. Your first food will be carried into the granary from the stockpile of provisions you brought."},
    {25, "Your granary's page"},
    {26,
     "The granary is still on your pointer: press the right mouse button once to put it away. Then click on your "
     "granary on the map to open its page in the panel below."},
    {28, "Rations"},
    {29, "The granary's page shows how much food you hold and how long it will last."},
    {30, "It also sets how much your people eat. More food makes them happier, but it runs out faster."},
    {32, "Double rations"},
    {33,
     "Give your people double rations: press the rations button the hand points at, the last of the five on the "
     "granary's page."},
    {34, "See how their happiness rises on the right of the page. A well fed people forgives a great deal."},
    {35, "Keep an eye on your stores, though. An empty granary makes a very unhappy town."},
    {37, "Your keep's page"},
    {38, "Now click on your keep, on the map, to open its page."},
    {39, "The keep's page sets your taxes. Taxes bring in gold, but every coin you take makes your people less happy."},
    {41, "Taxes"},
    {42, "Raise the taxes: move the tax slider up to level seven and watch your gold and your people's mood."},
    {44, "Reports"},
    {45, "The reports tell you how your town is faring: its people, its food, its goods and its army."},
    {46, "Press the reports button, here at the right of the panel."},
    {48, "Popularity"},
    {49, "Choose the popularity report to see what pleases your people and what angers them."},
    {51, "What your people think"},
    {52, "Food, taxes, crowding and the fear of the lord all count. Green is good, and red is bad."},
    {53, "If your popularity falls too low, your people leave. If it stays high, more of them come."},
    {55, "Back to the map"},
    {56, "Leave the report and go back to the build menu: press the right mouse button, or click anywhere on the map."},
    {58, "Wood"},
    {59,
     "Nearly every building costs wood. I have set the taxes and rations back to ordinary levels and filled your "
     "granary with meat, so that you can think about building."},
    {61, "The industry page"},
    {62,
     "Wood is cut by woodcutters, who live in huts near the trees. Their huts are on the industry page of the build "
     "menu, opened by this button."},
    {63, "Each woodcutter fells a tree, cuts it into planks and carries them to your stockpile."},
    {65, "Woodcutters"},
    {66,
     "Open the industry page and place four woodcutter's huts close to the woods, then press the right mouse button to "
     "put the hut on your pointer away."},
    {68, "Wood comes in"},
    {69, "Your woodcutters are at work. Soon planks will pile up on your stockpile."},
    {71, "The granary again"},
    {72, "Now click on your granary again to see how much food remains."},
    {74, "Back to building"},
    {75, "Go back to the build menu: press the right mouse button, or click anywhere on the map."},
    {77, "Hunters"},
    {78,
     "Meat from hunters is the quickest food to start with. Open the farms page and place four hunter's posts near the "
     "woods where the deer roam."},
    {80, "Food comes in"},
    {81, "Your hunters will bring meat to the granary, and your people will eat it."},
    {83, "The panel's right side"},
    {84, "The buttons here at the right of the panel open the reports and the game's menu whenever you need them."},
    {86, "A house"},
    {87, "Open the town page and place a house near your keep."},
    {89, "More people"},
    {90, "More houses mean more people, and more people mean more workers for your castle."},
    {92, "The view"},
    {93, "You can turn, zoom and flatten the view with the right mouse button held down over the map."},
    {95, "Turning the view"},
    {96, "Hold the right mouse button, move the mouse up and turn it round to rotate the view."},
    {98, "Zooming"},
    {99, "Hold the right mouse button and push the mouse to the right to zoom the view in and out. Do it twice."},
    {101, "Hiding the panel"},
    {102,
     "Hold the right mouse button and push the mouse to the left to hide the panel and show it again. Do it twice."},
    {104, "Looking behind walls"},
    {105, "Tall buildings can hide what stands behind them."},
    {106, "Hold the right mouse button and pull the mouse down to flatten the view, then let go to raise it again."},
    {116, "Your castle awaits"},
    {117,
     "You have learnt all I can teach. Play on and build your castle as you please, or leave the tutorial for the main "
     "menu."},
};

// Group 96: the box's buttons and notices.
inline constexpr TextItem TUTORIAL_LABEL_TEXTS[] = {
    {1, "Continue"},
    {2, "Leave Tutorial"},
    {3, "Not now, my lord: first do what this box asks."},
    {4, "That must wait, sire: follow the tutorial's advice."},
    {5, "Next"},
};

// One spoken line: a speech file paired with the words it says. The rows below fill it by
// position, and both fields have the same type, so swapping the fields, or the two strings in a
// row, would still compile and put the words where the file name belongs. Nothing here stores the
// number of the text item a line belongs to. A page and its speech are matched only by having the
// same words in the same order: item 9 of group 95 goes with Tutorial_3a.wav, item 10 with
// Tutorial_3b.wav and item 11 with Tutorial_3c.wav. Titles such as item 8 have no speech.
struct TutorialLine {
    // The bare name, without the folder. For the pages, the number in the name is the step's place
    // in group 95, and a letter tells the pages of one step apart: the seventh title, item 25, has
    // the single page 26 and so Tutorial_7.wav, while the eighth, item 28, has pages 29 and 30 and
    // so Tutorial_8a.wav and Tutorial_8b.wav. The pattern is not strict enough to build names
    // from: the last step has one page but is Tutorial_32a.wav, and the notices then start at 35.
    // Take the name from the table instead.
    const char* file;  // in fx/speech/
    // For a page, these words repeat the text item in full, as a second copy kept by hand, so a
    // change to one must be made in the other or the voice and the box will disagree. The two
    // notices are the exception: Tutorial_35.wav and Tutorial_36.wav are worded differently from
    // items 3 and 4 of group 96. Long lines are split into adjacent literals that the compiler
    // joins with nothing between them, so the space before a closing quote matters: without it,
    // "each " and "page" would become "eachpage". The pointer refers to a literal, which is never
    // freed.
    const char* words;
};

// The narrator: each page's speech file says its page; then the two notice
// lines and the four praise lines.
inline constexpr TutorialLine TUTORIAL_LINES[] = {
    {"Tutorial_1.wav",
     "Welcome to your new lands. I shall show you how to build a castle and keep its people happy. Listen to each "
     "page, and press the button at the bottom right of this box when you are ready to go on."},
    {"Tutorial_2.wav",
     "Your lands reach further than the screen shows. Press the arrow keys on your keyboard to move the view across "
     "the map, then press Continue."},
    {"Tutorial_3a.wav",
     "Every castle starts with its keep, the home of its lord. Press the keep's button, here on the castle page of the "
     "build menu."},
    {"Tutorial_3b.wav",
     "Now move the keep over open, flat ground on the map and click the left mouse button to place it."},
    {"Tutorial_3c.wav",
     "Well done. Your keep stands, and beside it a campfire where new peasants will gather, and a stockpile where your "
     "goods are kept."},
    {"Tutorial_4a.wav",
     "Peasants come to your lands when they hear of a lord who will feed and house them. They wait at the campfire "
     "until there is work for them."},
    {"Tutorial_4b.wav",
     "Each building you place needs a worker. A peasant from the campfire walks to it and starts work by himself."},
    {"Tutorial_4c.wav", "The number of your people is shown at the bottom of the panel, beside your gold."},
    {"Tutorial_5.wav", "Hungry people soon leave. Their food is kept in a granary, and every castle needs one."},
    {"Tutorial_6a.wav", "Press the granary's button, here in the build menu, and place the granary near your keep."},
    {"Tutorial_6b.wav",
     "Good. Your first food will be carried into the granary from the stockpile of provisions you brought."},
    {"Tutorial_7.wav",
     "The granary is still on your pointer: press the right mouse button once to put it away. Then click on your "
     "granary on the map to open its page in the panel below."},
    {"Tutorial_8a.wav", "The granary's page shows how much food you hold and how long it will last."},
    {"Tutorial_8b.wav", "It also sets how much your people eat. More food makes them happier, but it runs out faster."},
    {"Tutorial_9a.wav",
     "Give your people double rations: press the rations button the hand points at, the last of the five on the "
     "granary's page."},
    {"Tutorial_9b.wav",
     "See how their happiness rises on the right of the page. A well fed people forgives a great deal."},
    {"Tutorial_9c.wav", "Keep an eye on your stores, though. An empty granary makes a very unhappy town."},
    {"Tutorial_10a.wav", "Now click on your keep, on the map, to open its page."},
    {"Tutorial_10b.wav",
     "The keep's page sets your taxes. Taxes bring in gold, but every coin you take makes your people less happy."},
    {"Tutorial_11.wav",
     "Raise the taxes: move the tax slider up to level seven and watch your gold and your people's mood."},
    {"Tutorial_12a.wav", "The reports tell you how your town is faring: its people, its food, its goods and its army."},
    {"Tutorial_12b.wav", "Press the reports button, here at the right of the panel."},
    {"Tutorial_13.wav", "Choose the popularity report to see what pleases your people and what angers them."},
    {"Tutorial_14a.wav", "Food, taxes, crowding and the fear of the lord all count. Green is good, and red is bad."},
    {"Tutorial_14b.wav", "If your popularity falls too low, your people leave. If it stays high, more of them come."},
    {"Tutorial_15.wav",
     "Leave the report and go back to the build menu: press the right mouse button, or click anywhere on the map."},
    {"Tutorial_16.wav",
     "Nearly every building costs wood. I have set the taxes and rations back to ordinary levels and filled your "
     "granary with meat, so that you can think about building."},
    {"Tutorial_17a.wav",
     "Wood is cut by woodcutters, who live in huts near the trees. Their huts are on the industry page of the build "
     "menu, opened by this button."},
    {"Tutorial_17b.wav", "Each woodcutter fells a tree, cuts it into planks and carries them to your stockpile."},
    {"Tutorial_18.wav",
     "Open the industry page and place four woodcutter's huts close to the woods, then press the right mouse button to "
     "put the hut on your pointer away."},
    {"Tutorial_19.wav", "Your woodcutters are at work. Soon planks will pile up on your stockpile."},
    {"Tutorial_20.wav", "Now click on your granary again to see how much food remains."},
    {"Tutorial_21.wav", "Go back to the build menu: press the right mouse button, or click anywhere on the map."},
    {"Tutorial_22.wav",
     "Meat from hunters is the quickest food to start with. Open the farms page and place four hunter's posts near the "
     "woods where the deer roam."},
    {"Tutorial_23.wav", "Your hunters will bring meat to the granary, and your people will eat it."},
    {"Tutorial_24.wav",
     "The buttons here at the right of the panel open the reports and the game's menu whenever you need them."},
    {"Tutorial_25.wav", "Open the town page and place a house near your keep."},
    {"Tutorial_26.wav", "More houses mean more people, and more people mean more workers for your castle."},
    {"Tutorial_27.wav", "You can turn, zoom and flatten the view with the right mouse button held down over the map."},
    {"Tutorial_28.wav", "Hold the right mouse button, move the mouse up and turn it round to rotate the view."},
    {"Tutorial_29.wav",
     "Hold the right mouse button and push the mouse to the right to zoom the view in and out. Do it twice."},
    {"Tutorial_30.wav",
     "Hold the right mouse button and push the mouse to the left to hide the panel and show it again. Do it twice."},
    {"Tutorial_31a.wav", "Tall buildings can hide what stands behind them."},
    {"Tutorial_31b.wav",
     "Hold the right mouse button and pull the mouse down to flatten the view, then let go to raise it again."},
    {"Tutorial_32a.wav",
     "You have learnt all I can teach. Play on and build your castle as you please, or leave the tutorial for the main "
     "menu."},
    {"Tutorial_35.wav", "Not now, my lord. Follow my advice first."},
    {"Tutorial_36.wav", "That must wait, sire. Do as the box says."},
    {"Tutorial_37.wav", "Well done, my lord."},
    {"Tutorial_38.wav", "Excellent."},
    {"Tutorial_39.wav", "Very good, sire."},
    {"Tutorial_40.wav", "Splendid work."},
};

}  // namespace vk::datakit
