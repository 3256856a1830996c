// The two single-player campaigns' progress: the military campaign
// (missions 1-21, entry 22 its closing story) and the economic campaign
// (missions 33 on). A mission chosen from a campaign's list is counted here:
// the highest mission reached rises (never falls) and is written to the
// settings file at once, the interface features the mission allows are
// switched (the second products of the fletcher, pole turner and
// blacksmith, the lord's jester and lady), and the next screen is chosen.
#pragma once

#include <cstdint>

namespace vk {

// Set by the mission lists just before they advance; the advance clears it.
extern int32_t mission_from_list;

// The features of the current military mission (GameFacts.mission).
void apply_military_mission_unlocks();
// The features of the current economic mission.
void apply_economic_mission_unlocks();
// GameFacts.mission holds the chosen mission minus one: counts it, records
// the highest reached, writes the settings, switches its features and goes
// to its opening story.
void advance_military_campaign();
// As above for the economic campaign; goes to the mission's briefing (the
// victory screen for an entry without a map).
void advance_economic_campaign();

// A campaign mission won (the victory screen is next): the mission after it
// is open in its campaign's list from now on, and the settings file is
// written at once. Nothing outside the two campaigns, nor while every
// mission is open anyway.
void campaign_mission_won();

}  // namespace vk
