// The world map's chunks of the saved-data container and the check of a
// loaded world before anything uses it.
#pragma once

#include <cstdint>

namespace vk {

struct WorldChunk {
    uint16_t id;      // chunk id, 1001 to 1095
    void* target;     // the table or value the chunk fills
    uint32_t size;    // bytes of the target
    bool compressed;  // stored compressed when written
};

constexpr int32_t WORLD_CHUNK_COUNT = 33;

// The world's chunks, in the order of the container's table: the tile
// layers of the world map, its moat and pitch-ditch lists, its counters and
// the search engine's region links.
const WorldChunk* world_chunks();

// Checks every loaded value of the world that is later used as an index
// (plant ids, list heads, building slots, sprite numbers, region numbers,
// playable size, rotation, moat and ditch records, region links and their
// types, and the size of the tile-flag chunk for the file's version).
// False refuses the file. Runs after the chunks are read and before
// `rebuild_world_after_load`.
bool validate_world_after_load(int32_t loaded_version);

}  // namespace vk
