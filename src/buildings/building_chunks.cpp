/*
 * Checks the saved chunks that hold the building state, and brings loaded building records up to
 * date with the current tables. Each validator takes raw bytes, tests the exact size first and
 * then range-checks the fields that serve as indexes or states; validate_building_tables puts the
 * live tables through the same functions. upgrade_structures_after_load then changes the live
 * records and the map, first with refreshes made on every load and then with steps chosen by the
 * loaded version. It uses a record's type without checking it again, so the records have to be
 * valid before it runs.
 */
#include "buildings/building_chunks.h"

#include "buildings/build_undo.h"
#include "buildings/entrances.h"
#include "buildings/footprints.h"
#include "buildings/game_block_runtime.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/removal.h"
#include "buildings/stamps.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/savedata/save_chunk_table.h"
#include "world/pitch_ditches.h"
#include "world/screen_order.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <cstring>

namespace vk {
namespace {

// Both ends are included, which is why the reference checks below pass the table size minus one.
// They accept 0, so a zeroed reference is valid.
bool in_range(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
bool person_ref(int32_t v) { return in_range(v, 0, CHIMP_SLOTS - 1); }
bool slot_ref(int32_t v) { return in_range(v, 0, STRUCTURE_SLOTS - 1); }
bool tile_ref(int32_t v) { return in_range(v, 0, MAP_TILES - 1); }

// Copies the bytes because a chunk pointer need not be aligned for an int32_t. The caller must
// have made sure that four bytes are there.
int32_t i32_at(const uint8_t* data) {
    int32_t v;
    std::memcpy(&v, data, 4);
    return v;
}

// One building record as loaded: its state, type, owner and footprint index
// the tables and the map, and its references name slots of their tables.
bool structure_valid(const Structure& s) {
    if (!in_range(s.state, STRUCTURE_FREE, STRUCTURE_REMOVING)) return false;
    // A free slot is accepted whatever its other fields hold, so code must test the state before
    // using them.
    if (s.state == STRUCTURE_FREE) return true;
    if (!in_range(s.type, 1, BUILDING_TYPE_LAST) || !in_range(s.owner, 0, 8)) return false;
    if (!in_range(s.footprint_size, 1, 13)) return false;
    // The stored tile index must agree with the coordinates. The test for a negative result comes
    // first, as an off-map position could otherwise match a stored tile with the same negative
    // number.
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
    // The whole list is checked, not just the first enemy_count entries, so a bad leftover beyond
    // the count also rejects the record.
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

// Checks the calendar, trader and entry fields here and leaves the rest to
// game_block_runtime_valid, which is reached only when these pass.
bool game_block_valid(const GameBlock& g) {
    if (!in_range(g.scenario_week, 0, 3) || !in_range(g.scenario_month, 0, 11)) return false;
    if (!in_range(g.trading_lord, 0, 8) || !in_range(g.trader_state, 0, 2)) return false;
    if (g.population_months < 0) return false;
    for (int32_t s : g.entry_signposts)
        if (!slot_ref(s)) return false;
    for (const EntryPoint& p : g.entry_points)
        if (!tile_ref(p.tile)) return false;
    return game_block_runtime_valid(g);
}

}  // namespace

bool validate_structure_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    // The exact size is required before anything is read, which keeps every copy in the loop
    // inside the chunk.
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
    // A static buffer keeps the record off the stack. It is overwritten whole for each lord, so
    // nothing carries over, but two calls running at once would share it.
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
    // The size test must stay on the left: it stops i32_at from reading four bytes out of a
    // shorter chunk.
    return size == 4 && in_range(i32_at(data), 0, PHASES_PER_WEEK - 1);
}

bool validate_unit_lists_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    if (size != sizeof(UnitListEntry) * UNIT_LISTS * UNIT_LIST_ENTRIES) return false;
    for (uint32_t at = 0; at < size; at += sizeof(UnitListEntry)) {
        // Reads the first four bytes of each entry as the person, so this relies on that field
        // staying at the start of UnitListEntry. Unlike other person references, -1 is allowed
        // here.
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

// Ties each chunk number to its validator. These are the same seven functions that
// validate_building_tables runs, so a check added to one list belongs in the other as well.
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
    // An empty set is enough, since none of these validators looks at the other staged chunks.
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

// ---------------------------------------------------------------------------
// The building records' fix-ups after a load.

namespace {

// The per-type values every load takes from the current tables; a damaged
// building keeps its hit points.
void refresh_type_values(Structure& s, int32_t loaded_version) {
    const int32_t type = s.type;
    const BuildingTypeInfo& info = building_type_info(type);
    s.sprite_set = info.sprite_set;
    // Variant types keep the frame they were loaded with. Houses do so only from version 140 on;
    // older ones return to the first frame, in step with the upgrade below that sets their level
    // to 0.
    const bool keeps_frame = is_variant_type(type) || (type == BUILDING_HOUSE && loaded_version >= 140);
    if (!keeps_frame) s.frame = info.first_frame;
    s.frame_base = type_frame_base(type);
    s.top_frame = type_top_frame(type);
    s.gate_frame_a = s.gate_frame_b = type_gate_frame(type);
    s.defensive = static_cast<uint8_t>(type_defensive_flag(type));
    s.anchor_x = static_cast<int16_t>(type_anchor_x(type));
    s.anchor_y = static_cast<int16_t>(type_anchor_y(type));
    s.production_period = info.period;
    s.panel_value = static_cast<int16_t>(type_panel_value(type));
    // A building at full strength takes the table's current maximum: 80 of 80 becomes 100 of 100
    // if the table says 100. One at 40 of 80 keeps both numbers.
    if (s.hit_points == s.max_hit_points) s.hit_points = s.max_hit_points = info.hit_points;
}

void refresh_lighting(Structure& s) {
    s.lighting_264 = static_cast<int16_t>(type_lighting_264(s.type));
    s.shadow_flag = static_cast<int16_t>(type_shadow_flag(s.type));
}

// Gates and upper keeps: what their cells of the map say of them.
void refresh_gate_and_keep_cells(const Structure& s) {
    // Walks the n by n footprint and skips cells off the map. A wooden gate loses its wall flags
    // and drops to its base height, other gates count as wall and carry their owner, and upper
    // keeps become solid; all of them lose the open flag.
    WorldMap& m = g_world_map;
    const int32_t n = s.footprint_size;
    const bool gate = is_gate_type(s.type);
    if (!gate && !is_upper_keep_type(s.type)) return;
    for (int32_t i = 0; i < n * n; ++i) {
        const FootprintCell cell = footprint_table_cell(i, n);
        const int32_t t = tile_at(s.tile_x + cell.x, s.tile_y + cell.y);
        if (t < 0) continue;
        uint32_t& f = m.tile_flags[t];
        if (s.type == BUILDING_GATE_WOOD) {
            f = (f & ~(TILE_WALL | TILE_WALL_LIGHT)) | TILE_FOOTPRINT_SOLID;
            m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] & ~APPEARANCE_RISE);
            m.height[t] = static_cast<uint8_t>(s.base_height);
        } else if (gate) {
            f |= TILE_WALL;
            // The low three bits hold the owner less one, so owner 3 is stored as 2 and the upper
            // bits stay. Owner 0 is left out, because 0 - 1 would set every bit.
            if (s.owner >= 1)
                m.owner[t] = static_cast<uint8_t>((m.owner[t] & ~7u) | static_cast<uint32_t>(s.owner - 1));
        } else {
            f |= TILE_FOOTPRINT_SOLID;
        }
        f &= ~TILE_FOOTPRINT_OPEN;
    }
}

// A drawbridge of an old file is built again over its moat, as the player
// placed it, but without a second charge and without arming the undo.
void rebuild_drawbridge(int32_t slot) {
    StructureTable& table = g_structure_table;
    Structure& s = table.slots[slot];
    // Taken out first, because the record is wiped below and place_building needs these values
    // afterwards.
    const int32_t owner = s.owner, x = s.tile_x, y = s.tile_y, variant = s.variant;
    // The old bridge must be off the map and its record cleared before the new one is placed on
    // the same spot.
    remove_drawbridge_footprint(x, y);
    clear_footprint_marks(slot, 1);
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    WorldMap& m = g_world_map;
    m.skip_next_check = 1;
    m.placement_result = 0;
    const int32_t free_build = table.debug_free_build;
    // Saved together with the free-build setting and written back after the placement. The direct
    // write bypasses set_ticks, so restoring the countdown asks for no redraw.
    const int32_t undo_ticks = g_build_undo.ticks_left;
    table.debug_free_build = 1;
    place_building(owner, x, y, BUILD_CODE_DRAWBRIDGE, 5, variant);
    table.debug_free_build = free_build;
    g_build_undo.ticks_left = undo_ticks;
}

// A pitch-ditch building of an old file becomes a pitch-ditch tile.
void ditch_building_to_tile(int32_t slot) {
    Structure& s = g_structure_table.slots[slot];
    WorldMap& m = g_world_map;
    // Copied before the record is wiped. The tile is cleared of the building first, so
    // add_pitch_ditch works on a tile that no longer names it.
    const int32_t x = s.tile_x, y = s.tile_y, owner = s.owner;
    const int32_t t = tile_at(x, y);
    if (t >= 0) {
        m.building_id[t] = 0;
        m.tile_flags[t] &= ~TILE_FOOTPRINT_OPEN;
        m.building_code[t] = 0;
        m.height[t] = m.base_height[t];
    }
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    // A ditch without an owner is removed and gets no replacement.
    if (t >= 0 && owner >= 1) add_pitch_ditch(owner, x, y);
    g_tile_searcher.mark_tiles_dirty_around(4, x, y);
}

}  // namespace

// The part before the comparison of v and p runs on every load. After it, each step tests v by
// itself, so an older file passes through all the later steps in order: version 125 skips those up
// to 120 and starts with the cattle farm step for versions below 130.
void upgrade_structures_after_load(int32_t v, int32_t p) {
    StructureTable& table = g_structure_table;
    // Starts at 1 because slot 0 never holds a building. The state is read as each slot is
    // reached, so a record wiped by an earlier step is passed over.
    auto each = [&](auto step) {
        for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
            if (table.slots[i].state != STRUCTURE_FREE) step(i, table.slots[i]);
    };
    // Always: what is derived from the tables and the records.
    each([v](int32_t, Structure& s) { refresh_type_values(s, v); });
    for (int32_t lord = 1; lord <= 8; ++lord) build_parade_spot_lists(lord);
    each([](int32_t, Structure& s) {
        if (s.type == BUILDING_KILLING_PIT) s.work_state_c = 0;
        refresh_gate_and_keep_cells(s);
    });
    // Set just before the relinking call, which comes after the map cells of gates and keeps have
    // been refreshed and before any version step.
    table.relink_flag = 1;
    relink_structures_with_searcher();
    if (v == p) return;

    // The version steps, in this order.
    if (v < 103) each([](int32_t, Structure& s) { refresh_lighting(s); });
    if (v < 116) table.refresh_structure_sprites();
    // A file older than 103 gets this a second time; the values depend on the type alone.
    if (v < 119) each([](int32_t, Structure& s) { refresh_lighting(s); });
    if (v <= 120) each([](int32_t, Structure& s) { s.link_id = s.word_398; });
    if (v < 130)
        each([](int32_t, Structure& s) {
            if (s.type == BUILDING_CATTLE_FARM) s.ale_held = 0;  // the disease timer
        });
    if (v < 133)
        each([](int32_t i, Structure& s) {
            if (s.type >= BUILDING_TOWER_2 && s.type <= BUILDING_TOWER_5) remark_building_footprint(i);
        });
    if (v < 140) {
        // Numbers the houses in slot order through creation_month: houses in slots 5, 9 and 12 get
        // 0, 1 and 2. The counter lives outside the lambda so that it carries on from one house to
        // the next.
        int32_t number = 0;
        each([&number](int32_t, Structure& s) {
            if (s.type != BUILDING_HOUSE) return;
            s.creation_month = static_cast<int16_t>(number++);
            s.house_level = s.word_646 = 0;
        });
    }
    if (v < 143) each([](int32_t, Structure& s) { s.workers_wanted = building_type_info(s.type).workers; });
    if (v < 146) each([](int32_t, Structure& s) { s.dog_cooldown = s.wood_shortage = 0; });
    // Skipped in a networked game, where owner_extra keeps its loaded value.
    if (v < 149 && g_net_session.networked == 0) each([](int32_t, Structure& s) { s.owner_extra = 0; });
    if (v < 150)
        each([](int32_t, Structure& s) {
            if (s.type == BUILDING_CATTLE_FARM) mark_footprint_reserved(s.tile_x, s.tile_y, 10);
        });
    // The bound includes 150 here, unlike the farm step above: a file of exactly version 150 skips
    // the farms but still has its drawbridges rebuilt.
    if (v <= 150)
        each([](int32_t i, Structure& s) {
            if (s.type == BUILDING_DRAWBRIDGE) rebuild_drawbridge(i);
        });
    if (v < 152)
        each([](int32_t i, Structure& s) {
            if (s.type == BUILDING_PITCH_DITCH) ditch_building_to_tile(i);
        });
    if (v < 156) each([](int32_t, Structure& s) { s.gate_shared = 0; });
}

}  // namespace vk
