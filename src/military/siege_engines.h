// The siege planner's smaller duties: the engine build list and the
// engineer groups that build siege engines at the siege camp, the attack
// horn, and the danger list of the computer castles' defence.
#pragma once

#include <cstdint>

namespace vk {

// Build codes of the siege engines and the engineers each needs.
struct EngineBuild {
    int32_t code;
    int32_t crew;
};
// By engine kind: catapult, trebuchet, battering ram, siege tower, portable shield.
inline constexpr EngineBuild ENGINE_BUILDS[5] = {{190, 2}, {191, 3}, {193, 4}, {192, 4}, {194, 1}};

// The battle music starts, the owner's horn sounds (lords 2-4 the battle
// horn, 5 the drums; other owners none) and the horn flag is set.
void sound_attack_horn();
// Fills the build list with one entry per engine the force is to build,
// kind by kind, at most the list's room; returns the engineers needed.
int32_t fill_engine_build_list(int32_t force);
// The build list, then one engineer group per entry, each sent to a free
// engine point where its engine's site is placed.
void build_engine_groups(int32_t force);
// Every tunneller of the force's owner leaves the force's tunneller groups
// and gets a group of his own (none when the force had no tunneller
// group), sent to a free engine point to dig in there.
void build_tunneller_groups(int32_t force);
// A tile where an attacker walks into a pitch ditch of a computer castle:
// it joins the danger list with life 100 unless it is there already or the
// list is full. Only in single player while the local lord has no keep,
// for a military person of a human player, and not when the tile holds a
// missile of kind 9.
void note_castle_danger_tile(int32_t person, int32_t tile);

}  // namespace vk
