// The stand-in art of the map's objects: the person collections (a figure
// per person kind, told apart by shape, tool and a two-letter tag, in the
// owner's palette colour), the collections of the buildings' animated
// parts, flags, health bars and tile markers, the fires, and the other
// things on the map with the markers over them (map_object_art). Frame
// counts are the catalogue's (catalogue_frames), which keeps the terrain's
// image numbers within the tile layers' range.
#pragma once

#include <string>

namespace vk::datakit {

bool write_object_art(const std::string& data_folder);

}  // namespace vk::datakit
