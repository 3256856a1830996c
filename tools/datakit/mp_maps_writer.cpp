/*
 * Builds the multiplayer maps one after another in the global world and saves each through the
 * game's own chunk table. For each row of the table a new world is started, its towns are placed,
 * and then the size chunk, header and preview are filled in. Encoding comes last, because it takes
 * what those steps left in the table's targets and in the writer. One writer and one byte buffer
 * serve all the maps.
 */
#include "mp_maps_writer.h"

#include "datakit.h"
#include "net/state_list.h"
#include "platform/app/headless_run.h"
#include "platform/savedata/save_file_reader.h"
#include "world/minimap.h"
#include "world/world_map.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace vk::datakit {

// The towns' centres: the four quarters of the diamond's middle; the hill
// map has two towns in the northern quarters and the hill keep south of
// them, between the southern ones.
const MultiplayerMap MULTIPLAYER_MAPS[3] = {
    {"Four Keeps", 4,
     "Four lords share a wide green valley, one keep in each quarter. There is room to build, wood and stone "
     "close by, and nothing between the keeps but open ground. Raise your castle, feed your people and train an "
     "army: the last lord standing wins.",
     0, {{150, 150}, {250, 150}, {150, 250}, {250, 250}}},
    {"King of the Hill", 3,
     "Two lords side by side, and south of them, between their lands, the hill: a keep held by the computer. "
     "Whoever keeps his men on the hill longest wins: send them there, hold it against your rival, and drive "
     "his men off it.",
     1, {{150, 150}, {250, 150}, {200, 250}, {0, 0}}},
    {"Two Keeps", 2,
     "Two lords face each other across an open valley. Each keep has the land around it to farm and quarry. "
     "Build fast, wall yourself in and march on your rival before he marches on you.",
     0, {{150, 150}, {250, 150}, {0, 0}, {0, 0}}}};

bool write_multiplayer_maps(const std::string& folder) {
    const SaveChunkTable& table = g_save_chunk_table;
    const int32_t size_entry = table.find(1050);
    // The copy below writes exactly four bytes into this chunk's target, so a table without the
    // chunk, or with another size for it, ends the run before a world is built.
    if (size_entry < 0 || table.entries[size_entry].size != 4) return false;
    auto writer = std::make_unique<SaveFileReader>();
    std::vector<uint8_t> file;
    for (const MultiplayerMap& map : MULTIPLAYER_MAPS) {
        headless_new_world(1);
        // Lords count from 1 and towns from 0: "Two Keeps" places lords 1 and 2 from the first two
        // pairs, and its {0, 0} pairs are never read.
        for (int32_t k = 0; k < map.keeps; ++k)
            if (headless_place_town(k + 1, map.towns[k][0], map.towns[k][1], nullptr) == 0) {
                std::fprintf(stderr, "vk-datakit: the town of lord %d on %s did not stand\n", k + 1, map.name);
                return false;
            }
        const int32_t size = g_world_map.playable_size;
        std::memcpy(table.entries[size_entry].target, &size, 4);
        // The writer outlives the loop turn, so a cleared header keeps one map's values out of the
        // next.
        writer->game = SaveHeaderValues{};
        writer->game.map_kind = 1;                                        // playable
        writer->game.map_option_first = 1;                                // a multiplayer map
        writer->game.map_option_last = static_cast<uint32_t>(map.keeps);  // its players
        writer->game.multiplayer = static_cast<uint32_t>(map.hill);       // the computer lord's hill
        std::snprintf(writer->game.scenario_name, sizeof writer->game.scenario_name, "%s", map.name);
        // A text longer than its header field is cut to fit and still ends in a zero.
        std::snprintf(writer->game.briefing_text, sizeof writer->game.briefing_text, "%s", map.description);
        minimap_make_preview(writer->save_preview);
        if (writer->build_saved_game(table, file) != SAVE_OK) return false;
        // The name goes in unchanged, spaces included, as in "maps/Four Keeps.map". A failure here
        // leaves the maps already written in place.
        if (!write_file(folder, std::string("maps/") + map.name + ".map", file.data(), file.size())) return false;
    }
    return true;
}

}  // namespace vk::datakit
