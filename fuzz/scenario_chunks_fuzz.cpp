// libFuzzer harness of the scenario chunks read one at a time from a map
// file: the briefing's chunks as a mission is prepared before its map is
// played (events count and events, their states, the start date:
// scenario_load_briefing_chunks, with the upgrades of an older file), and
// the two troop chunks the custom-scenario list reads for its siege army.
// Each chunk passes the container's checks and its owner's before it
// replaces the scenario's; the scenario as left holds only valid events
// below its count, and the random table, which none of these chunks holds,
// stays as it was.
// Input: the map file. Seeds: the data kit's maps.
#include "fuzz_support.h"

#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "net/state_list.h"
#include "platform/core/random_table.h"
#include "platform/files/file_paths.h"
#include "platform/savedata/save_file_reader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scenario* fresh = [] {
        fuzz::enter_scratch_data_folder({"maps"});
        scenario_clear();
        auto* s = new Scenario();
        std::memcpy(static_cast<void*>(s), &g_scenario, sizeof(Scenario));
        return s;
    }();
    static RandomTable* random = new RandomTable();
    std::memcpy(static_cast<void*>(&g_scenario), fresh, sizeof(Scenario));
    std::memcpy(static_cast<void*>(random), &g_random_table, sizeof(RandomTable));
    fuzz::write_file("maps/fuzz.map", data, size);

    scenario_load_briefing_chunks("fuzz.map");
    const Scenario& sc = g_scenario;
    if (sc.event_count < 0 || sc.event_count > SCENARIO_EVENTS) std::abort();
    for (int32_t i = 0; i < sc.event_count; ++i)
        if (!scenario_event_valid(sc.events[i], true)) std::abort();
    // The custom list's troops of a siege map.
    if (g_file_paths.make_data_path(FOLDER_MAPS, "fuzz.map")) {
        g_save_file_reader.load_save_chunk(g_save_chunk_table, 1059);
        g_save_file_reader.load_save_chunk(g_save_chunk_table, 1067);
    }
    // Only the chunks asked for were read.
    if (std::memcmp(random, &g_random_table, sizeof(RandomTable)) != 0) std::abort();
    return 0;
}
