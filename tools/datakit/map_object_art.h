// The stand-in pictures of the things the game lays on the map besides
// people and buildings: the flags and heads on stakes a map carries, the
// braziers, the boiling oil, smoke, dust, steam and fly swarms, the flung
// cow, splashes, the burning arrows, the gulls and crows, the sea's white
// caps and the killing pits, each frame drawn as what the game shows it for
// (its frames numbered as the game's missiles and renderer number them).
#pragma once

#include "gm1_writer.h"

#include <functional>
#include <string_view>

namespace vk::datakit {

// Writes every collection above through `save` (name, collection).
bool write_map_object_art(const std::function<bool(std::string_view, const Gm1Writer&)>& save);

}  // namespace vk::datakit
