#include "buildings/building_chunks.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "people/chimps.h"
#include "platform/savedata/save_chunk_table.h"
#include "world/screen_order.h"

#include <cstring>

namespace vk {
namespace {

bool in_range(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
bool person_ref(int32_t v) { return in_range(v, 0, CHIMP_SLOTS - 1); }
bool slot_ref(int32_t v) { return in_range(v, 0, STRUCTURE_SLOTS - 1); }
bool tile_ref(int32_t v) { return in_range(v, 0, MAP_TILES - 1); }

int32_t i32_at(const uint8_t* data) {
    int32_t v;
    std::memcpy(&v, data, 4);
    return v;
}

// One building record as loaded: its state, type, owner and footprint index
// the tables and the map, and its references name slots of their tables.
bool structure_valid(const Structure& s) {
    if (!in_range(s.state, STRUCTURE_FREE, STRUCTURE_REMOVING)) return false;
    if (s.state == STRUCTURE_FREE) return true;
    if (!in_range(s.type, 1, BUILDING_TYPE_LAST) || !in_range(s.owner, 0, 8)) return false;
    if (!in_range(s.footprint_size, 1, 13)) return false;
    if (tile_at(s.tile_x, s.tile_y) < 0 || tile_at(s.tile_x, s.tile_y) != s.tile) return false;
    if (!in_range(s.first_good, 0, GOOD_SLOTS - 1)) return false;
    if (!person_ref(s.recorded_person) || !person_ref(s.ox_person) || !person_ref(s.millstone_user) ||
        !person_ref(s.oil_waiting))
        return false;
    for (int16_t w : s.worker_slots)
        if (!person_ref(w)) return false;
    for (int16_t w : s.worker_entries)
        if (!person_ref(w)) return false;
    return slot_ref(s.parent_slot);
}

bool lord_valid(const LordRecord& l) {
    for (const KeyBuilding& k : l.key_buildings)
        if (!slot_ref(k.slot) || !tile_ref(k.tile)) return false;
    if (!in_range(l.enemy_count, 0, 1000)) return false;
    for (int16_t e : l.enemy_list)
        if (!person_ref(e)) return false;
    if (!in_range(l.parade_spot_count, 0, 72) || !in_range(l.engineer_spot_count, 0, 25) ||
        !in_range(l.tunneller_spot_count, 0, 25))
        return false;
    if (!in_range(l.ration_level, 0, 4)) return false;
    if (!in_range(l.food_cursor, 0, 3) || !in_range(l.last_killer, 0, 8) || !slot_ref(l.last_drunk_inn)) return false;
    return person_ref(l.lord_chimp) && person_ref(l.lady) && person_ref(l.jester) && person_ref(l.ghost) &&
           person_ref(l.children_game_leader);
}

bool game_block_valid(const GameBlock& g) {
    if (!in_range(g.scenario_week, 0, 3) || !in_range(g.scenario_month, 0, 11)) return false;
    if (!in_range(g.trading_lord, 0, 8) || !in_range(g.trader_state, 0, 2)) return false;
    if (g.population_months < 0) return false;
    for (int32_t s : g.entry_signposts)
        if (!slot_ref(s)) return false;
    for (const EntryPoint& p : g.entry_points)
        if (!tile_ref(p.tile)) return false;
    return true;
}

}  // namespace

bool validate_structure_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    if (size != sizeof(Structure) * STRUCTURE_SLOTS) return false;
    Structure s;
    for (int32_t i = 0; i < STRUCTURE_SLOTS; ++i) {
        std::memcpy(static_cast<void*>(&s), data + static_cast<size_t>(i) * sizeof s, sizeof s);
        // Slot 0 is never a building.
        if (i == 0 && s.state != STRUCTURE_FREE) return false;
        if (!structure_valid(s)) return false;
    }
    return true;
}

bool validate_lord_records_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    if (size != sizeof(LordRecord) * LORD_RECORDS) return false;
    static LordRecord l;
    for (int32_t k = 0; k < LORD_RECORDS; ++k) {
        std::memcpy(static_cast<void*>(&l), data + static_cast<size_t>(k) * sizeof l, sizeof l);
        if (!lord_valid(l)) return false;
    }
    return true;
}

bool validate_game_block_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    if (size != sizeof(GameBlock)) return false;
    static GameBlock g;
    std::memcpy(static_cast<void*>(&g), data, sizeof g);
    return game_block_valid(g);
}

bool validate_phase_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    return size == 4 && in_range(i32_at(data), 0, PHASES_PER_WEEK - 1);
}

bool validate_unit_lists_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    if (size != sizeof(UnitListEntry) * UNIT_LISTS * UNIT_LIST_ENTRIES) return false;
    for (uint32_t at = 0; at < size; at += sizeof(UnitListEntry)) {
        const int32_t chimp = i32_at(data + at);
        if (chimp != -1 && !person_ref(chimp)) return false;
    }
    return true;
}

bool validate_serial_counter_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    return size == 4 && i32_at(data) >= 0;
}

bool validate_time_frozen_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    return size == 4 && in_range(i32_at(data), 0, 1);
}

void set_building_chunk_checks(SaveChunkTable& table) {
    table.set_validator(1013, validate_structure_chunk);
    table.set_validator(1022, validate_lord_records_chunk);
    table.set_validator(1023, validate_game_block_chunk);
    table.set_validator(1024, validate_phase_chunk);
    table.set_validator(1095, validate_unit_lists_chunk);
    table.set_validator(1035, validate_serial_counter_chunk);
    table.set_validator(1074, validate_time_frozen_chunk);
}

bool validate_building_tables() {
    const StagedChunks none;
    auto bytes = [](const void* p) { return static_cast<const uint8_t*>(p); };
    const LordsState& l = g_lords_state;
    return validate_structure_chunk(bytes(g_structure_table.slots), sizeof g_structure_table.slots, none) &&
           validate_lord_records_chunk(bytes(l.lords), sizeof l.lords, none) &&
           validate_game_block_chunk(bytes(&l.game), sizeof l.game, none) &&
           validate_phase_chunk(bytes(&l.phase), 4, none) &&
           validate_unit_lists_chunk(bytes(l.unit_lists), sizeof l.unit_lists, none) &&
           validate_serial_counter_chunk(bytes(&serial_counter), 4, none) &&
           validate_time_frozen_chunk(bytes(&time_frozen), 4, none);
}

}  // namespace vk
