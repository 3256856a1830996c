// Fixture maps: hand-shaped terrain written through the game's own
// saved-data container, so the files are maps the game loads like any
// other.
//   fixture_hills   (400): round hills, a cliff plateau, a lake, a stone
//                          wall with its low end, a textured meadow.
//   fixture_castle  (160): a square of stone walls on a rise inside a
//                          water-filled ditch, a hill behind it.
//   fixture_coast   (200): open water along one edge under a line of cliffs,
//                          a sloping beach and rolling hills inland.
//   fixture_orders  (400): a flat field where lord 1's army (laddermen,
//                          engineers, a crewed catapult) faces lord 2's
//                          stone wall and his crewless catapult; a short
//                          wall of lord 1's own; lord 1's keep, with stone
//                          in its yard, out of the army's view.
#include "fixture_maps_writer.h"

#include "datakit.h"
#include "terrain_art_writer.h"
#include "buildings/building_types.h"
#include "buildings/footprints.h"
#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/core/random_table.h"
#include "missions/scenario.h"
#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace vk::datakit {

namespace {

// The archers, spearmen and macemen of a fixture's siege.
constexpr int32_t FIXTURE_ATTACKERS[3] = {10, 10, 5};
// The two map entries they come in by, signposts on open ground of each
// fixture (hills, castle, coast: the coast's west is sea).
constexpr int32_t FIXTURE_ENTRIES[FIXTURE_MAP_COUNT][2][2] = {
    {{140, 200}, {200, 140}},
    {{140, 200}, {200, 140}},
    {{250, 200}, {200, 280}},
};
constexpr int32_t SIGNPOST_VARIANT = 15;

// fixture_orders: where each thing stands (tiles; the walls from their
// first tile to their last).
constexpr int32_t ORDERS_KEEP[2] = {110, 168};
constexpr int32_t ORDERS_ENEMY_WALL[4] = {160, 138, 160, 150};
constexpr int32_t ORDERS_OWN_WALL[4] = {140, 144, 143, 144};
constexpr int32_t ORDERS_LADDERMEN[2] = {150, 144};  // four, eastward
constexpr int32_t ORDERS_ENGINEERS[2] = {146, 156};  // two, eastward
constexpr int32_t ORDERS_CATAPULT[2] = {146, 150};
constexpr int32_t ORDERS_ENEMY_CATAPULT[2] = {142, 160};
constexpr int32_t ENGINE_WAITING_FOR_CREW = 6;

void set_tile(int32_t x, int32_t y, int32_t h, uint32_t flags = 0, uint8_t kind = 0) {
    WorldMap& m = g_world_map;
    const int32_t t = tile_at(x, y);
    if (t < 0 || (m.tile_flags[t] & TILE_BORDER_MASK) != 0) return;
    h = std::clamp(h, 0, 250);
    m.height[t] = static_cast<uint8_t>(h);
    m.base_height[t] = static_cast<uint8_t>(h);
    m.tile_flags[t] = (m.tile_flags[t] & TILE_BORDER_MASK) | flags;  // the last shape laid wins
    m.texture_kind[t] = kind;
}

void hill(int32_t cx, int32_t cy, int32_t radius, int32_t top) {
    for (int32_t dy = -radius; dy <= radius; ++dy)
        for (int32_t dx = -radius; dx <= radius; ++dx) {
            const int32_t d2 = dx * dx + dy * dy, r2 = radius * radius;
            if (d2 > r2) continue;
            const int32_t t = tile_at(cx + dx, cy + dy);
            if (t < 0) continue;
            const int32_t h = 8 + (top - 8) * (r2 - d2) / r2;
            if (h > g_world_map.height[t])
                set_tile(cx + dx, cy + dy, h, g_world_map.tile_flags[t] & ~TILE_BORDER_MASK,
                         g_world_map.texture_kind[t]);
        }
}

void rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t h, uint32_t flags = 0, uint8_t kind = 0) {
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) set_tile(x, y, h, flags, kind);
}

void wall(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t base, int32_t top) {
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            set_tile(x, y, top, TILE_WALL | TILE_WALL_PIECE);
            const int32_t t = tile_at(x, y);
            if (t >= 0) g_world_map.base_height[t] = static_cast<uint8_t>(base);
        }
}

void flat_world(int32_t size) {
    WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    m.set_playable_size(size);
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((m.tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
        m.height[t] = 8;
        m.base_height[t] = 8;
    }
}

void hills_map() {
    flat_world(400);
    hill(190, 188, 10, 78);
    hill(170, 215, 14, 60);
    hill(225, 170, 8, 110);
    rect(208, 186, 216, 194, 150);  // the plateau: cliffs all round
    rect(186, 204, 195, 212, 0, TILE_WATER);
    wall(202, 202, 212, 202, 8, 40);
    rect(194, 196, 200, 201, 8, 0, 0x10);
}

void castle_map() {
    flat_world(160);
    rect(188, 188, 212, 212, 0, TILE_WATER);  // the ditch
    rect(191, 191, 209, 209, 16);             // the rise inside it
    wall(193, 193, 207, 193, 16, 56);
    wall(193, 207, 207, 207, 16, 56);
    wall(193, 194, 193, 206, 16, 56);
    wall(207, 194, 207, 206, 16, 56);
    hill(220, 180, 9, 90);
}

void coast_map() {
    flat_world(200);
    for (int32_t y = 100; y < 300; ++y)
        for (int32_t x = 100; x < 300; ++x) {
            const int32_t t = tile_at(x, y);
            if (t < 0) continue;
            if (x < 160) set_tile(x, y, 0, TILE_WATER);
            else if (x < 166 && y > 200) set_tile(x, y, 4 + 3 * (x - 160));  // the beach
            else if (x < 170 && y <= 200) set_tile(x, y, 120);               // the cliffs
        }
    hill(210, 180, 12, 70);
    hill(235, 220, 10, 55);
    rect(200, 230, 206, 236, 8, 0, 0x10);
}

// fixture_orders (200): a flat field where lord 1's army faces lord 2's
// stone wall: four laddermen, two engineers and a crewed catapult of lord
// 1's; lord 2's wall and his crewless catapult; a short wall of lord 1's
// own; lord 1's keep (with stone in its yard, for the catapult's
// ammunition) out of the view to the south west.
bool write_orders_fixture(const std::string& folder, SaveFileReader& writer, std::vector<uint8_t>& file) {
    g_random_table.seed = 1;
    g_random_table.fill_random_table();
    flat_world(400);
    g_structure_table.reset_table();
    g_lords_state.clear_entry_tables();
    g_chimp_manager.reset_manager();
    tribe_table_clear();
    for (int32_t lord = 1; lord <= 2; ++lord) {
        LordRecord& r = g_lords_state.lords[lord];
        r.goods[GOOD_GOLD] = 2000;
        for (const int32_t good : {GOOD_WOOD, GOOD_STONE, GOOD_IRON, GOOD_PITCH}) r.goods[good] = 200;
    }
    g_world_map.last_placed = 0;
    const int32_t placed = place_building(1, ORDERS_KEEP[0], ORDERS_KEEP[1], BUILD_CODE_KEEP_1,
                                          footprint_side_of_code(BUILD_CODE_KEEP_1), 15);
    if (placed != 0) {
        std::fprintf(stderr, "datakit: no keep on fixture_orders (%d, reason %d)\n", placed,
                     g_world_map.placement_reason);
        return false;
    }
    for (int32_t i = 1; i < g_structure_table.high_water; ++i)
        if (g_structure_table.slots[i].owner == 1 && g_structure_table.slots[i].state != STRUCTURE_FREE)
            g_structure_table.slots[i].state = STRUCTURE_LIVE;
    for (int32_t lord = 1; lord <= 2; ++lord)
        for (const int32_t good : {GOOD_WOOD, GOOD_STONE, GOOD_IRON, GOOD_PITCH})
            g_lords_state.lords[lord].goods[good] = 0;
    g_structure_table.store_goods(1, GOOD_STONE, 30);
    g_lords_state.game.start_buildings_placed = 1;
    // Lord 2's stone wall and lord 1's own short one.
    wall(ORDERS_ENEMY_WALL[0], ORDERS_ENEMY_WALL[1], ORDERS_ENEMY_WALL[2], ORDERS_ENEMY_WALL[3], 8, 40);
    for (int32_t y = ORDERS_ENEMY_WALL[1]; y <= ORDERS_ENEMY_WALL[3]; ++y)
        for (int32_t x = ORDERS_ENEMY_WALL[0]; x <= ORDERS_ENEMY_WALL[2]; ++x) g_world_map.owner[tile_at(x, y)] = 1;
    wall(ORDERS_OWN_WALL[0], ORDERS_OWN_WALL[1], ORDERS_OWN_WALL[2], ORDERS_OWN_WALL[3], 8, 30);
    // The armies.
    // Each stands in the middle of his tile (the spawn adds the half tile).
    auto person = [](int32_t lord, int32_t type, int32_t x, int32_t y) {
        const int32_t p = g_chimp_manager.spawn_chimp(lord, lord, x * 8, y * 8, 8, type);
        if (Chimp* c = chimp_at(p)) c->status = CHIMP_ACTIVE;
        return p;
    };
    for (int32_t k = 0; k < 4; ++k) person(1, PERSON_LADDERMAN, ORDERS_LADDERMEN[0] + k, ORDERS_LADDERMEN[1]);
    for (int32_t k = 0; k < 2; ++k) person(1, PERSON_ENGINEER, ORDERS_ENGINEERS[0] + k, ORDERS_ENGINEERS[1]);
    if (Chimp* c = chimp_at(person(1, PERSON_CATAPULT, ORDERS_CATAPULT[0], ORDERS_CATAPULT[1]))) {
        c->crew = 2;
        c->ammunition = 20;
    }
    if (Chimp* c = chimp_at(person(2, PERSON_CATAPULT, ORDERS_ENEMY_CATAPULT[0], ORDERS_ENEMY_CATAPULT[1]))) {
        c->crew = 0;
        c->ai_status = ENGINE_WAITING_FOR_CREW;
    }
    const SaveChunkTable& table = g_save_chunk_table;
    const int32_t size_entry = table.find(1050);
    const int32_t size = g_world_map.playable_size;
    std::memcpy(table.entries[size_entry].target, &size, 4);
    scenario_clear();
    writer.game = SaveHeaderValues{};
    writer.game.map_kind = 2;
    std::snprintf(writer.game.scenario_name, sizeof writer.game.scenario_name, "%s", "fixture_orders");
    const int32_t r = writer.build_saved_game(table, file);
    g_chimp_manager.reset_manager();
    tribe_table_clear();
    g_structure_table.reset_table();
    if (r != SAVE_OK) return false;
    return write_file(folder, "maps/fixture_orders.map", file.data(), file.size());
}

}  // namespace

const char* build_fixture_map(int index) {
    g_random_table.seed = 1;
    g_random_table.fill_random_table();
    switch (index) {
        case 0: hills_map(); return "fixture_hills";
        case 1: castle_map(); return "fixture_castle";
        case 2: coast_map(); return "fixture_coast";
        default: return nullptr;
    }
}

bool write_fixture_maps(const std::string& folder) {
    const SaveChunkTable& table = g_save_chunk_table;
    const int32_t size_entry = table.find(1050);
    if (size_entry < 0 || table.entries[size_entry].size != 4) return false;
    auto writer = std::make_unique<SaveFileReader>();
    std::memset(writer->save_preview, 0, SAVE_PREVIEW_RAW_SIZE);
    std::vector<uint8_t> file;
    for (int i = 0; i < FIXTURE_MAP_COUNT; ++i) {
        const char* name = build_fixture_map(i);
        g_structure_table.reset_table();
        g_lords_state.clear_entry_tables();
        for (const auto& e : FIXTURE_ENTRIES[i])
            if (g_structure_table.create_structure(0, e[0], e[1], 8, BUILDING_SIGNPOST, 2, 0, SIGNPOST_VARIANT) == 0) {
                std::fprintf(stderr, "datakit: no signpost at (%d, %d) of %s\n", e[0], e[1], name);
                return false;
            }
        const int32_t size = g_world_map.playable_size;
        std::memcpy(table.entries[size_entry].target, &size, 4);
        // Kept as mission maps: the custom lists never offer the
        // developer's fixtures, and they load by name as before.
        // A fixture started as a siege (its header's kind) brings its
        // attackers: a company of archers, spearmen and macemen.
        scenario_clear();
        g_scenario.starting_troops[0] = FIXTURE_ATTACKERS[0];
        g_scenario.starting_troops[2] = FIXTURE_ATTACKERS[1];
        g_scenario.starting_troops[4] = FIXTURE_ATTACKERS[2];
        writer->game = SaveHeaderValues{};
        writer->game.map_kind = 2;
        std::snprintf(writer->game.scenario_name, sizeof writer->game.scenario_name, "%s", name);
        const int32_t r = writer->build_saved_game(table, file);
        scenario_clear();
        if (r != SAVE_OK) return false;
        if (!write_file(folder, std::string("maps/") + name + ".map", file.data(), file.size())) return false;
    }
    return write_orders_fixture(folder, *writer, file);
}

bool write_terrain_kit(const std::string& folder) { return write_terrain_art(folder) && write_fixture_maps(folder); }

}  // namespace vk::datakit
