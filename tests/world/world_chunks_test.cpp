// The world map's saved chunks: each layer under its own chunk id, of its
// size, compressed but for the raw random layer and the 4-byte values. A
// wrong id would save a layer where a file of the game keeps another.
#include "net/state_list.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// Looks up a fixed list of the world map's layers in the global save chunk table and compares each
// entry found with the address, byte size and packing expected for it. Nothing is saved or loaded,
// so the test reads the shared map and table without changing them. A row failing one comparison
// still has its others checked, while a missing chunk ends the test.
TEST(WorldChunks, EveryLayerHasItsChunkIdSizeAndPacking) {
    WorldMap& m = g_world_map;
    struct Row {
        int32_t id;
        const void* target;
        uint32_t bytes;
        bool compressed;
    };
    // Sizes follow from the 80,400 tiles of the map: one byte per tile gives 80400, two give
    // 160800 and the four-byte flags give 321600.
    const Row rows[] = {
        {1001, m.ground_sprite, 160800, true},
        {1033, m.edge_sprite, 160800, true},
        {1002, m.side_sprite, 160800, true},
        {1003, m.tile_flags, 321600, true},
        {1037, m.texture_kind, 80400, true},
        {1043, m.owner, 80400, true},
        {1004, m.plant_id, 160800, true},
        {1020, m.wall_damage, 80400, true},
        {1036, m.blend_code, 160800, true},
        {1005, m.height, 80400, true},
        {1045, m.base_height, 80400, true},
        {1006, m.side_height, 80400, true},
        {1007, m.appearance_bits, 160800, true},
        {1008, m.tile_random, 160800, false},
        {1009, m.layer2_sprite, 160800, true},
        {1010, m.unit_list_head, 160800, true},
        {1030, m.step_mask, 80400, true},
        {1026, m.missile_list_head, 160800, true},
        {1012, m.building_id, 160800, true},
        {1021, m.region_id, 160800, true},
        {1049, m.building_code, 80400, true},
        {1028, m.ai_zone, 80400, true},
        {1029, m.ai_marks, 80400, true},
        {1041, m.moat_tiles.entries, 256000, true},
        {1042, &m.moat_tiles.used_count, 4, false},
        {1044, &m.rotation, 4, false},
        {1050, &m.playable_size, 4, false},
        {1052, &m.ambient_emitters.tick_counter, 4, false},
        {1053, &m.ambient_emitters.quiet_time_1, 4, false},
        {1054, &m.ambient_emitters.quiet_time_2, 4, false},
        {1082, &m.pitch_ditches.count_word, 4, false},
        {1083, m.pitch_ditches.entries, 80000, true},
    };
    const SaveChunkTable& table = g_save_chunk_table;
    for (const Row& r : rows) {
        const SaveChunkEntry* found = nullptr;
        // Both the id and a flag of 0 must match, so an entry with the right id but another flag
        // is passed over.
        for (int32_t i = 0; i < table.count; ++i)
            if (table.entries[i].id == r.id && table.entries[i].flag == 0) {
                found = &table.entries[i];
                break;
            }
        // This has to be an ASSERT, since the lines below read through the pointer.
        ASSERT_NE(found, nullptr) << "chunk " << r.id;
        EXPECT_EQ(found->target, r.target) << "chunk " << r.id;
        EXPECT_EQ(found->size, r.bytes) << "chunk " << r.id;
        EXPECT_EQ(found->compressed != 0, r.compressed) << "chunk " << r.id;
    }
}

}  // namespace
}  // namespace vk
