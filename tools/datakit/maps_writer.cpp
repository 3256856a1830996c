#include "maps_writer.h"

#include "datakit.h"
#include "platform/core/random_table.h"
#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"
#include "world/world_map.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace vk::datakit {

const int MAP_SIZES[5] = {400, 300, 200, 160, 100};

namespace {

// The preview: colour 1 is a grass green (5-5-5), every pixel uses it.
void fill_preview(uint8_t* preview) {
    std::memset(preview, 0, SAVE_PREVIEW_RAW_SIZE);
    const uint16_t green = (4 << 10) | (18 << 5) | 5;
    preview[2] = static_cast<uint8_t>(green);
    preview[3] = static_cast<uint8_t>(green >> 8);
    std::memset(preview + 512, 1, 200 * 200);
}

}  // namespace

bool write_stand_in_maps(const std::string& folder) {
    const SaveChunkTable& table = g_save_chunk_table;
    const int32_t size_entry = table.find(1050);
    if (size_entry < 0 || table.entries[size_entry].size != 4) return false;
    g_random_table.seed = 1;
    g_random_table.fill_random_table();

    auto writer = std::make_unique<SaveFileReader>();
    fill_preview(writer->save_preview);
    std::vector<uint8_t> file;
    for (int size : MAP_SIZES) {
        // An empty world of that size, as the editor's new map makes it.
        g_world_map.reset_world_for_new_map();
        g_world_map.set_playable_size(size);
        const int32_t value = size;
        std::memcpy(table.entries[size_entry].target, &value, 4);
        // The developer's maps are kept as mission maps: the custom lists
        // never offer them, and they load by name as before.
        writer->game = SaveHeaderValues{};
        writer->game.map_kind = 2;
        std::snprintf(writer->game.scenario_name, sizeof writer->game.scenario_name, "Empty %d", size);
        if (writer->build_saved_game(table, file) != SAVE_OK) return false;
        const std::string name = "maps/empty_" + std::to_string(size) + ".map";
        if (!write_file(folder, name, file.data(), file.size())) return false;
    }
    // The castle builder's landscape: an empty 200 x 200 world kept as a
    // mission map (not offered in the custom lists).
    g_world_map.reset_world_for_new_map();
    g_world_map.set_playable_size(200);
    const int32_t builder_size = 200;
    std::memcpy(table.entries[size_entry].target, &builder_size, 4);
    writer->game = SaveHeaderValues{};
    writer->game.map_kind = 2;
    std::snprintf(writer->game.scenario_name, sizeof writer->game.scenario_name, "Castle Builder");
    if (writer->build_saved_game(table, file) != SAVE_OK) return false;
    return write_file(folder, "maps/mission22.map", file.data(), file.size());
}

}  // namespace vk::datakit
