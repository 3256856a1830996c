// The stand-in art of the map's objects: the person collections (a figure
// per person kind, told apart by shape, tool and a two-letter tag, in the
// owner's palette colour) and the collections of the buildings' animated
// parts and status icons (labelled boxes, flags, health bars, icons whose
// blue channel serves as their own mask). Frame counts stay those of the
// plain catalogue wherever a change would move the terrain's image numbers.
#pragma once

#include <string>

namespace vk::datakit {

bool write_object_art(const std::string& data_folder);

}  // namespace vk::datakit
