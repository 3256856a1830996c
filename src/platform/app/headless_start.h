// Starting a map's scenario with no display, as the custom scenario list's
// Start does: the map's start values, its armies and its invasions, the
// siege's sides and outcome triggers; then the runtime plays it out as the
// ticks run (tools/headless: vk-headless --map FILE.map).
#pragma once

#include <cstdint>
#include <cstdio>

namespace vk {

// A file name ending in ".map" (any case): a map whose scenario starts; any
// other file is a saved game that is loaded.
bool headless_is_map_file(const char* path);
// Starts the map file as a single-player custom game of its class, at the
// level 0..3 (a free build at level 1) and, on a siege, on the side 1
// (defend: the computer attacks with the map's troops and engines) or 2
// (attack with the map's troops, or with the eleven counts of a bought
// army, as the list's army cells hold them). 0 and a line naming the file
// and the reason on stderr when it is refused.
int32_t headless_start_map(const char* path, int32_t side, int32_t level, const int32_t* bought = nullptr);
// "scenario: lord L playing|won|lost, date M/Y, troops lord K: N ...": the
// local lord's outcome, the date and every lord's living troops.
void headless_print_scenario(std::FILE* out);

}  // namespace vk
