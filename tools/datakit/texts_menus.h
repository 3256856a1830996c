// Menus and messages: the front end's name entry and game-over boxes
// (group 5), the menu panels (group 74), the help window's buttons (group
// 75), the message line (group 76) and the editor's labels (group 199).
#pragma once

#include "text_sources.h"

namespace vk::datakit {

// Group 5.
inline constexpr TextItem FRONT_END_TEXTS[] = {
    {1, "Play"},
    {2, "Multiplayer"},
    {3, "Return to the Lobby"},
    {4, "Load a Saved Game"},
    {5, "Quit"},
    {6, "Enter your name"},
    {7, "Player:"},
    {8, "OK"},
    {9, "Military Campaign"},
    {10, "Map Editor"},
    {11, "Custom Scenarios"},
    {12, "Back"},
    {13, "Start"},
    {14, "Main Menu"},
    {15, "Choose a Mission"},
    {16, "Victory! Your side has won."},
    {17, "The game is over."},
    {19, "Very Easy"},
    {20, "Easy"},
    {21, "Normal"},
    {22, "Hard"},
    {24, "Level"},
};

// Group 74: the menu panels' titles, labels and questions (by the
// buttons' user ids), and the name offered to a new player (48).
inline constexpr TextItem MENU_PANEL_TEXTS[] = {
    {1, "Game Menu"},     {2, "Load Game"},
    {3, "Save Game"},     {4, "Video Options"},
    {5, "Sound Options"}, {6, "Information"},
    {7, "Leave Game"},    {8, "Leave the Game"},
    {9, "Quit Game"},     {10, "Back to the Game"},
    {11, "Resolution"},   {12, "Zoom"},
    {13, "On"},           {14, "Off"},
    {15, "Game Speed"},   {16, "Scroll Speed"},
    {17, "Back"},         {18, "Apply"},
    {19, "Slow"},         {20, "Normal"},
    {21, "Fast"},         {22, "Yes"},
    {23, "No"},           {24, "Options"},
    {25, "Game Options"}, {26, "Help"},
    {27, "Name"},         {28, "Date"},
    {30, "Overwrite?"},   {31, "Loading"},
    {32, "Saving"},       {33, "Tooltips"},
    {34, "Sound"},        {35, "Music"},
    {36, "Effects"},      {37, "Speech"},
    {38, "Load"},         {43, "Leave the Editor"},
    {44, "Restart"},      {45, "Change Name"},
    {46, "Autosaving"},   {47, "Scenario Won"},
    {48, "Lord"},
};

// Group 75: the help window's buttons.
inline constexpr TextItem HELP_BUTTON_TEXTS[] = {
    {1, "Back"},
    {2, "Close"},
};

// Group 76: the message line and the networked game's panels.
inline constexpr TextItem MESSAGE_TEXTS[] = {
    {3, "Cancel"},
    {6, "Play over a network"},
    {7, "Host"},
    {8, "Join"},
    {9, "This link is not available on this system."},
    {10, "This link is not available on this system."},
    {11, "Games found"},
    {12, "Address of the host to join"},
    {13, "Port (empty: 7200)"},
    {14, "This link is not available on this system."},
    {15, "TCP/IP only: modem, serial and IPX links do not exist here."},
    {16, "TCP/IP: the internet or a local network"},
    {17, "The game at"},
    {18, "No game could be opened at that address and port."},
    {20, "Searching for a game..."},
    {31, "All"},
    {32, "Nobody"},
    {33, "Send"},
    {34, "Close"},
    {35, "My team"},
    {36, "This machine:"},
    {37, "Waiting for the host..."},
    {40, "has slain"},
    {41, "is rewarded with"},
    {42, "gold."},
    {44, "(fallen)"},
    {49, "Repairing the game"},
    {50, "Sending your copy of the game to the other players"},
    {51, "Receiving the host's copy of the game"},
    {54, "Please wait"},
    {59, "End the Game"},
    {61, "has left the game."},
    {62, "has been dropped."},
    {63, "does not answer."},
};

// Group 79: the game-setup screen.
inline constexpr TextItem SETUP_TEXTS[] = {
    {1, "Leave"},
    {2, "Start"},
    {3, "Ready"},
    {14, "Start gold"},
    {16, "Peasants"},
    {17, "Few"},
    {18, "Some"},
    {19, "Many"},
    {22, "Lords"},
    {23, "Weak"},
    {24, "Normal"},
    {25, "Strong"},
    {28, "Player"},
    {29, "Ready"},
    {30, "Team"},
    {61, "Map"},
    {62, "Players"},
    {64, "is victorious!"},
    {79, "Easy"},
    {80, "Normal"},
    {81, "Hard"},
    {83, "Off"},
    {84, "On"},
    {85, "Start level"},
    {86, "Keep of the hill"},
    {91, "Remove"},
    {92, "You were removed from the game by the host."},
    {93, "Chat"},
};

// Group 93: the taunts, one line for each of the twenty.
inline constexpr TextItem TAUNT_TEXTS[] = {
    {1, "Your castle is made of straw!"},
    {2, "My peasants laugh at you."},
    {3, "Is that a wall or a fence?"},
    {4, "Your archers couldn't hit a barn."},
    {5, "I have seen stronger cheese."},
    {6, "Run home to your keep!"},
    {7, "Your ale tastes of mud."},
    {8, "My dog commands better troops."},
    {9, "Your flag is upside down."},
    {10, "The crows are waiting for you."},
    {11, "You call that an army?"},
    {12, "Your granary is empty, I hear."},
    {13, "Surrender now and keep your hat."},
    {14, "Your moat is a puddle."},
    {15, "My jester is wiser than you."},
    {16, "Your towers lean like drunkards."},
    {17, "Bring more men, you will need them."},
    {18, "Your gold smells of fish."},
    {19, "Even the rats left your castle."},
    {20, "Farewell, little lord!"},
};

// Group 199: the editor's labels: the army's units (91-99, 162, 170) and
// the scenario's events that sway popularity.
inline constexpr TextItem EDITOR_TEXTS[] = {
    // The lords of an invasion, the launcher's panels of a free-build game.
    {9, "The Rat"},
    {10, "The Snake"},
    {11, "The Pig"},
    {12, "The Wolf"},
    {23, "Events"},
    {36, "Close"},
    {37, "Run it"},
    {38, "How many:"},
    {46, "Invasion"},
    {91, "Archers"},
    {92, "Crossbowmen"},
    {93, "Spearmen"},
    {94, "Pikemen"},
    {95, "Macemen"},
    {96, "Swordsmen"},
    {97, "Knights"},
    {98, "Laddermen"},
    {99, "Engineers"},
    // The random events (also the popularity report's lines of their
    // effects).
    {133, "A fair"},
    {139, "Plague"},
    {143, "Trees die"},
    {144, "Rabbits"},
    {145, "Wolves"},
    {146, "Bandits"},
    {148, "Archers"},
    {149, "A marriage"},
    {150, "The jester"},
    {157, "Catapults"},
    {158, "Trebuchets"},
    {159, "Battering rams"},
    {160, "Siege towers"},
    {161, "Portable shields"},
    {162, "Monks"},
    {170, "Tunnellers"},
    {179, "Fire"},
    {211, "Troops in all:"},
    {212, "Attack!"},
};

}  // namespace vk::datakit
