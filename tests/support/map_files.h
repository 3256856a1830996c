// Map files for the tests that start or load maps: the running game's
// tables written, through the game's own chunk table, as a file of the
// scratch folder.
#pragma once

#include "net/state_list.h"
#include "platform/savedata/save_file_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vk::test {

// What the header of a written map says.
struct MapHeader {
    const char* name = nullptr;    // the map's name in the header
    uint32_t scenario_type = 3;    // 0 siege, 1 invasion, 2 economic, 3 free build
    const char* description = "";  // the map's own description
    uint16_t preview_colour = 0;   // the preview picture: every pixel this 16-bit colour (0: none)
    uint32_t map_kind = 0;         // 0 editable, 1 playable, 2 mission
    uint32_t map_options = 0;      // the first map-options word (non-zero: a multiplayer map)
    uint32_t settings = 0;         // the first game-settings word
    uint32_t army_purchase = 0;    // a siege the player attacks with a bought army
};

// Writes the running tables as `path` (e.g. "maps/town.map") with the header.
inline void write_running_tables(const std::string& path, const MapHeader& header = {}) {
    auto writer = std::make_unique<SaveFileReader>();
    SaveHeaderValues& g = writer->game;
    if (header.name != nullptr) std::snprintf(g.scenario_name, sizeof g.scenario_name, "%s", header.name);
    g.scenario_type = header.scenario_type;
    g.map_kind = header.map_kind;
    g.map_option_first = header.map_options;
    g.multiplayer = header.settings;
    g.settings_word = header.army_purchase;
    std::snprintf(g.briefing_text, sizeof g.briefing_text, "%s", header.description);
    if (header.preview_colour != 0) {
        // 256 colours, then 200 x 200 indexes: colour 1 everywhere.
        std::memcpy(writer->save_preview + 2, &header.preview_colour, 2);
        std::memset(writer->save_preview + 512, 1, 200 * 200);
    }
    std::vector<uint8_t> file;
    ASSERT_EQ(writer->build_saved_game(g_save_chunk_table, file), SAVE_OK);
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), f), file.size());
    std::fclose(f);
}

}  // namespace vk::test
