#include "world/world_chunks.h"

#include "buildings/structures.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <cstring>

namespace vk {

namespace {

// Plant ids: 0, a plant slot 1..1999 or 2000 + a rock slot 1..1999.
constexpr int32_t PLANT_ID_END = 4000;
constexpr int32_t ROCK_ID_BASE = 2000;
constexpr uint32_t LAYER16_BYTES = MAP_TILES * 2;
constexpr uint32_t FLAG_BYTES = MAP_TILES * 4;
constexpr uint16_t FLAG_CHUNK = 1003;

bool in_range(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

int16_t i16_at(const uint8_t* data, uint32_t index) {
    int16_t v;
    std::memcpy(&v, data + 2 * index, 2);
    return v;
}

int32_t i32_at(const uint8_t* data) {
    int32_t v;
    std::memcpy(&v, data, 4);
    return v;
}

// Bit 63 set when tile t's int16 lies outside [low, low + span]: the value
// less low, taken unsigned (a value below low wraps far above the span),
// subtracted from the span goes below zero. Arithmetic only, no branch: a
// layer's tiles are checked a row's worth at a time.
inline uint64_t out_of(const uint8_t* data, uint32_t t, int32_t low, uint32_t span) {
    const uint32_t above_low = static_cast<uint32_t>(i16_at(data, t) - low);
    return static_cast<uint64_t>(static_cast<int64_t>(span) - static_cast<int64_t>(above_low));
}

// Tiles checked between two looks at the running result.
constexpr uint32_t CHECK_RUN = 400;
static_assert(MAP_TILES % CHECK_RUN == 0 && CHECK_RUN % 4 == 0);

// Every int16 of a per-tile layer lies in [low, high], and with
// exclude_rock_base none is the rock slot 0's id: a saved game has ten
// such layers of 80,400 tiles, checked at every load.
template <bool exclude_rock_base>
bool layer16_check(const uint8_t* data, uint32_t size, int32_t low, int32_t high) {
    if (data == nullptr || size != LAYER16_BYTES || high < low) return false;
    const uint32_t span = static_cast<uint32_t>(high - low);
    for (uint32_t run = 0; run < static_cast<uint32_t>(MAP_TILES); run += CHECK_RUN) {
        uint64_t bad = 0;
        for (uint32_t t = run; t < run + CHECK_RUN; t += 4) {
            bad |= out_of(data, t, low, span) | out_of(data, t + 1, low, span) | out_of(data, t + 2, low, span) |
                   out_of(data, t + 3, low, span);
            // The 16 bits equal ROCK_ID_BASE exactly when their exclusive or
            // with it, less 1, goes below zero.
            if constexpr (exclude_rock_base)
                for (uint32_t k = t; k < t + 4; ++k)
                    bad |= static_cast<uint64_t>(
                        static_cast<int64_t>(static_cast<uint16_t>(i16_at(data, k)) ^ ROCK_ID_BASE) - 1);
        }
        if ((bad >> 63) != 0) return false;
    }
    return true;
}

bool layer16_in(const uint8_t* data, uint32_t size, int32_t low, int32_t high) {
    return layer16_check<false>(data, size, low, high);
}

// A record's (x, y) is a tile of the map and its tile index matches it.
bool tile_matches(int32_t tile, int32_t x, int32_t y) {
    const int32_t t = tile_at(x, y);
    return t >= 0 && t == tile;
}

bool playable_size_ok(int32_t n) {
    if (n == 0) return true;  // older files: the full map
    for (int32_t s : MAP_SIZES)
        if (s > 0 && s == n) return true;
    return false;
}

bool rotation_ok(int32_t r) { return r == 0 || r == 2 || r == 4 || r == 6; }

template <typename T>
const uint8_t* bytes(const T& table) {
    return reinterpret_cast<const uint8_t*>(&table);
}

}  // namespace

bool validate_sprite_layer_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    return layer16_in(data, size, 0, INT16_MAX);
}

bool validate_plant_id_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    // 0 to 3999, but never rock slot 0.
    return layer16_check<true>(data, size, 0, PLANT_ID_END - 1);
}

bool validate_building_id_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    return layer16_in(data, size, 0, STRUCTURE_SLOTS - 1);
}

bool validate_unit_list_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    return layer16_in(data, size, 0, CHIMP_SLOTS - 1);
}

bool validate_missile_list_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    return layer16_in(data, size, 0, MISSILE_SLOTS - 1);
}

bool validate_region_id_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    return layer16_in(data, size, 0, REGION_LIMIT - 1);
}

bool validate_rotation_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    return data != nullptr && size == 4 && rotation_ok(i32_at(data));
}

// A scroll position of the view: clamped after the load, but it is read
// before that (the rotation re-centres from it), so one that could overflow
// the picking arithmetic is refused. Every map's positions lie far inside.
bool validate_scroll_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    if (data == nullptr || size != 4) return false;
    const int32_t v = i32_at(data);
    return v >= -SCROLL_LIMIT && v <= SCROLL_LIMIT;
}

bool validate_playable_size_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    return data != nullptr && size == 4 && playable_size_ok(i32_at(data));
}

bool validate_moat_tiles_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    if (data == nullptr || size != sizeof(MoatTile) * MOAT_TILE_SLOTS) return false;
    for (int32_t i = 1; i < MOAT_TILE_SLOTS; ++i) {
        MoatTile e;
        std::memcpy(&e, data + sizeof(MoatTile) * static_cast<size_t>(i), sizeof e);
        if (e.player == 0) continue;
        if (e.player > 8 || e.stage > 4) return false;
        if (e.mode != MOAT_MODE_DIG && e.mode != MOAT_MODE_FILL) return false;
        if (!tile_matches(e.tile, e.x, e.y)) return false;
    }
    return true;
}

bool validate_pitch_ditches_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    if (data == nullptr || size != sizeof(PitchDitch) * PITCH_DITCH_SLOTS) return false;
    for (int32_t i = 1; i < PITCH_DITCH_SLOTS; ++i) {
        PitchDitch e;
        std::memcpy(&e, data + sizeof(PitchDitch) * static_cast<size_t>(i), sizeof e);
        if (e.player == 0) continue;
        if (!in_range(e.player, 1, 8) || !in_range(e.stage, -1, 3)) return false;
        if (!tile_matches(e.tile, e.x, e.y)) return false;
    }
    return true;
}

bool validate_region_links_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    if (data == nullptr || size != sizeof(RegionLink) * REGION_LINK_SLOTS) return false;
    for (int32_t i = 1; i < REGION_LINK_SLOTS; ++i) {
        RegionLink l;
        std::memcpy(&l, data + sizeof(RegionLink) * static_cast<size_t>(i), sizeof l);
        if (l.active == 0) continue;
        // A live link's type picks its updater: only the seven types exist.
        if (l.active != 1 || !in_range(l.type, 1, LINK_TYPE_LAST)) return false;
        if (!in_range(l.building, 0, STRUCTURE_SLOTS - 1) || !in_range(l.chimp, 0, CHIMP_SLOTS - 1)) return false;
        if (!in_range(l.owner, 0, 8) || !in_range(l.user_count, 0, REGION_LINK_USERS)) return false;
        for (int32_t k = 0; k < REGION_LINK_USERS; ++k)
            if (!in_range(l.users[k], 0, CHIMP_SLOTS - 1)) return false;
    }
    return true;
}

bool flag_chunk_size_rule(uint32_t raw_size, uint32_t table_size, int32_t file_version) {
    return table_size == FLAG_BYTES && file_version < 102 && raw_size == table_size / 2;
}

void set_world_chunk_checks(SaveChunkTable& t) {
    t.set_validator(1001, validate_sprite_layer_chunk);
    t.set_validator(1033, validate_sprite_layer_chunk);
    t.set_validator(1002, validate_sprite_layer_chunk);
    t.set_validator(1004, validate_plant_id_chunk);
    t.set_validator(1012, validate_building_id_chunk);
    t.set_validator(1010, validate_unit_list_chunk);
    t.set_validator(1026, validate_missile_list_chunk);
    t.set_validator(1021, validate_region_id_chunk);
    t.set_validator(1044, validate_rotation_chunk);
    t.set_validator(1018, validate_scroll_chunk);
    t.set_validator(1019, validate_scroll_chunk);
    t.set_validator(1050, validate_playable_size_chunk);
    t.set_validator(1041, validate_moat_tiles_chunk);
    t.set_validator(1083, validate_pitch_ditches_chunk);
    t.set_validator(1031, validate_region_links_chunk);
    t.set_size_rule(FLAG_CHUNK, flag_chunk_size_rule);
}

bool validate_world_tables(int32_t loaded_version) {
    const WorldMap& m = g_world_map;
    const StagedChunks none;
    const uint32_t flags = static_cast<uint32_t>(m.loaded_flag_chunk_bytes);
    if (flags != FLAG_BYTES && !flag_chunk_size_rule(flags, FLAG_BYTES, loaded_version)) return false;
    return validate_sprite_layer_chunk(bytes(m.ground_sprite), sizeof m.ground_sprite, none) &&
           validate_sprite_layer_chunk(bytes(m.edge_sprite), sizeof m.edge_sprite, none) &&
           validate_sprite_layer_chunk(bytes(m.side_sprite), sizeof m.side_sprite, none) &&
           validate_plant_id_chunk(bytes(m.plant_id), sizeof m.plant_id, none) &&
           validate_building_id_chunk(bytes(m.building_id), sizeof m.building_id, none) &&
           validate_unit_list_chunk(bytes(m.unit_list_head), sizeof m.unit_list_head, none) &&
           validate_missile_list_chunk(bytes(m.missile_list_head), sizeof m.missile_list_head, none) &&
           validate_region_id_chunk(bytes(m.region_id), sizeof m.region_id, none) &&
           validate_rotation_chunk(bytes(m.rotation), sizeof m.rotation, none) &&
           validate_playable_size_chunk(bytes(m.playable_size), sizeof m.playable_size, none) &&
           validate_moat_tiles_chunk(bytes(m.moat_tiles.entries), sizeof m.moat_tiles.entries, none) &&
           validate_pitch_ditches_chunk(bytes(m.pitch_ditches.entries), sizeof m.pitch_ditches.entries, none) &&
           validate_region_links_chunk(bytes(g_tile_searcher.links), sizeof g_tile_searcher.links, none);
}

void world_after_load(int32_t, int32_t loaded_version) {
    // The flag chunk as the file held it: 16-bit flags fill only half.
    const SaveDirectory& d = g_save_file_reader.directory;
    int32_t flag_bytes = static_cast<int32_t>(FLAG_BYTES);
    const uint32_t n = d.chunk_count < SAVE_MAX_CHUNKS ? d.chunk_count : SAVE_MAX_CHUNKS;
    for (uint32_t i = 0; i < n; ++i)
        if (d.chunk_id[i] == FLAG_CHUNK) flag_bytes = static_cast<int32_t>(d.raw_size[i]);
    g_world_map.loaded_flag_chunk_bytes = flag_bytes;
    g_world_map.rebuild_world_after_load(loaded_version);
}

void install_world_load_step() {
    static bool installed = false;
    if (installed) return;
    installed = g_save_file_reader.add_after_load_step(world_after_load);
}

}  // namespace vk
