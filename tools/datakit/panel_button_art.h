// The control panel's page buttons and page icons as pictures with names:
// the barracks' troops and weapon stocks, the keep's tax arrows and slider,
// the granary's rations and food bar, the workshops' products, the gates,
// the guilds, the market's pages, goods and arrows, the reports' buttons,
// the work switch, the help and back buttons, and the small icons the pages
// draw beside their numbers.
#pragma once

#include "sprite_art.h"

#include <cstdint>
#include <map>
#include <utility>

namespace vk::datakit {

// A frame of a sprite collection: (collection number, frame from 1).
using ArtKey = std::pair<int32_t, int32_t>;

// Adds the pictures of the control panel's pages to `out`, keeping any
// frame it already holds.
void add_panel_page_art(std::map<ArtKey, Canvas>& out);

// A troop of the person type (a soldier with his weapon, or an engine)
// standing on the foot line at cx, `tall` pixels high.
void draw_troop(Canvas& c, int cx, int foot, int tall, int32_t person_type);

// The word on the gatehouse's and the drawbridge's page buttons by the
// setting the button sends: 11 opens the gate (lowers its bridge), 10 shuts
// it (raises the bridge).
inline const char* gate_button_word(int32_t setting) { return setting == 11 ? "Open" : "Close"; }

// A frame of "army_units" the free-build launcher shows on its troop slots:
// the troop and its short name; false for other frames.
bool army_unit_picture(int frame, Canvas& out);

}  // namespace vk::datakit
