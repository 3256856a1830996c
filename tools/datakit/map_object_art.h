// The stand-in pictures of the things the game lays on the map besides
// people and buildings: the flags and heads on stakes a map carries, the
// braziers, the boiling oil, smoke, dust, steam and fly swarms, the flung
// cow, splashes, the burning arrows, the gulls and crows, the sea's white
// caps and the killing pits, each frame drawn as what the game shows it for
// (its frames numbered as the game's missiles and renderer number them).
#pragma once

#include "gm1_writer.h"
#include "sprite_art.h"

#include <functional>
#include <string_view>

namespace vk::datakit {

// The markers the game lays over the map's people, buildings and tiles
// (floats_new, 16-bit): frame `frame`, a picture or, for the frames the
// game uses as masks, its opacity in blue. The pointing hand's frames are
// not among them.
Canvas map_marker(int frame);
// The campground's immigration gauge (float_pop_circ frames 1 to 101, for
// -50 to +50, their masks 102 to 202) and the alert icon's eight frames
// (203 to 210, masks 211 to 218).
Canvas gauge_or_alert(int frame);
// The gauge's middle: the collection's anchor.
inline constexpr int GAUGE_ANCHOR = 20;

// The marker on a tile whose moat troops are sent to dig or fill (frame 78
// of the cursors): a spade over a blue ditch.
Canvas moat_target_marker();

// Writes every collection above through `save` (name, collection).
bool write_map_object_art(const std::function<bool(std::string_view, const Gm1Writer&)>& save);

}  // namespace vk::datakit
