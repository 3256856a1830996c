// libFuzzer harness: building records and lord records as a hostile file
// may hold them. The input is laid into the structure table and the lord
// records; when the load checks accept the tables, the simulation runs over
// them (structure passes with fire, the monthly houses, stores, costs,
// refunds, key buildings, signposts and random picks) and must neither read
// nor write out of bounds nor divide by zero.
//
// Input: records of 24 bytes, laid into slots 1, 2, ... (at most 40):
// state, type, owner, size (u8 each), origin x, y (u16), hit points, maximum
// hit points, burn counter, fire immunity, production period (i16 each),
// link id low byte, a good and its stock, horses held and taken, house level
// (u8 each); the record's tile index is its origin's when the origin is on
// the map. A short tail is ignored.
//
// Build and run: `make fuzz`. Seeds: eight buildings of several types and
// owners (vk-fuzz-seeds).
#include "buildings/building_chunks.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "platform/savedata/save_chunk_table.h"
#include "ui/screens.h"
#include "world/world_map.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vk;
    static const bool ready = [] {
        g_world_map.reset_world_for_new_map();
        g_screen_state.screen = SCREEN_GAME;
        publish_game_facts();
        return true;
    }();
    (void)ready;
    StructureTable& table = g_structure_table;
    LordsState& lords = g_lords_state;
    table.clear_structure_slots();
    std::memset(static_cast<void*>(lords.lords), 0, sizeof lords.lords);
    lords.reset_teams();

    auto u16 = [](const uint8_t* p) { return static_cast<int32_t>(p[0] | (p[1] << 8)); };
    auto i16 = [](const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); };
    constexpr size_t RECORD = 24;
    size_t at = 0;
    for (int32_t slot = 1; slot <= 40 && size - at >= RECORD; ++slot, at += RECORD) {
        const uint8_t* r = data + at;
        Structure& s = table.slots[slot];
        s.state = r[0];
        s.type = r[1];
        s.owner = r[2];
        s.footprint_size = r[3];
        s.tile_x = static_cast<int16_t>(u16(r + 4));
        s.tile_y = static_cast<int16_t>(u16(r + 6));
        s.tile = tile_at(s.tile_x, s.tile_y);
        s.serial = slot;
        s.hit_points = i16(r + 8);
        s.max_hit_points = i16(r + 10);
        s.burn_counter = i16(r + 12);
        s.fire_immunity = i16(r + 14);
        s.production_period = i16(r + 16);
        s.production_switch = 1;
        s.link_id = r[18];
        if (r[19] < GOOD_SLOTS) s.stock[r[19]] = r[20];
        s.horses_held = r[21];
        s.horses_out = static_cast<int8_t>(r[22]);
        s.house_level = r[23];
    }
    if (!validate_building_tables()) return 0;

    table.high_water = STRUCTURE_SLOTS;
    lords.validate_all_key_buildings();
    lords.collect_signposts();
    for (int32_t phase = 0; phase < 60; ++phase) {
        lords.phase = phase;
        table.update_structures();
    }
    table.update_housing_levels();
    for (int32_t slot = 1; slot <= 40; ++slot) {
        table.set_structure_on_fire(slot);
        table.drop_burning_debris(slot);
        table.extinguish_structure(slot);
        table.structure_repair_cost(slot);
        table.refund_structure_cost(slot, 1, 50);
        table.recount_structure_load(slot);
    }
    for (int32_t good = 0; good < GOOD_SLOTS; ++good) {
        table.store_goods(1, good, 7);
        table.take_goods_from_stores(1, good, 3, TAKE_COMMIT);
        table.find_store_with_room(good, 0, 1);
    }
    for (int32_t type = 0; type < BUILDING_TYPE_COUNT; ++type) {
        table.pick_random_structure_of_type(1, type);
        table.charge_structure_cost(1, type, TAKE_PROBE);
    }
    lords.count_free_horses();
    lords.take_horse_from_stables(1);
    lords.pick_entry_signpost();
    lords.remove_lord_possessions(1);
    table.update_structures();
    return 0;
}
