// The map editor's menus: the edited map's player kind and the test run of
// a map from the editor. What the rest of the interface reads of them so
// far; the menus themselves are built with the editor's menu screens.
#pragma once

#include <cstdint>

namespace vk {

// The edited or played map is a multiplayer map (1) or a single-player map (0).
extern int32_t map_multiplayer;
// The editor is running a test of its map as a game (game mode 0).
extern int32_t editor_test_run;
// Whether the map being edited is a scenario map: GameFacts.editor_scenario_map.

}  // namespace vk
