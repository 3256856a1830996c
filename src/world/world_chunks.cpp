#include "world/world_chunks.h"

#include "buildings/structures.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

namespace vk {

namespace {

template <typename T>
WorldChunk chunk(uint16_t id, T& target, bool compressed) {
    return WorldChunk{id, &target, static_cast<uint32_t>(sizeof(T)), compressed};
}

// Plant ids: 0, a plant slot 1..1999 or 2000 + a rock slot 1..1999.
constexpr int32_t PLANT_ID_END = 4000;
constexpr int32_t ROCK_ID_BASE = 2000;

bool in_range(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// A record's (x, y) is a tile of the map and its tile index matches it.
bool tile_matches(int32_t tile, int32_t x, int32_t y) {
    const int32_t t = tile_at(x, y);
    return t >= 0 && t == tile;
}

bool valid_tile_layers(const WorldMap& m) {
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        const int32_t plant = m.plant_id[t];
        if (plant < 0 || plant >= PLANT_ID_END || plant == ROCK_ID_BASE) return false;
        if (!in_range(m.building_id[t], 0, STRUCTURE_SLOTS - 1)) return false;
        if (!in_range(m.unit_list_head[t], 0, CHIMP_SLOTS - 1)) return false;
        if (!in_range(m.missile_list_head[t], 0, MISSILE_SLOTS - 1)) return false;
        if (m.ground_sprite[t] < 0 || m.edge_sprite[t] < 0 || m.side_sprite[t] < 0) return false;
        if (!in_range(m.region_id[t], 0, REGION_LIMIT - 1)) return false;
    }
    return true;
}

bool valid_moat_tiles(const WorldMap& m) {
    for (int32_t i = 1; i < MOAT_TILE_SLOTS; ++i) {
        const MoatTile& e = m.moat_tiles.entries[i];
        if (e.player == 0) continue;
        if (e.player > 8 || e.stage > 4) return false;
        if (e.mode != MOAT_MODE_DIG && e.mode != MOAT_MODE_FILL) return false;
        if (!tile_matches(e.tile, e.x, e.y)) return false;
    }
    return true;
}

bool valid_pitch_ditches(const WorldMap& m) {
    for (int32_t i = 1; i < PITCH_DITCH_SLOTS; ++i) {
        const PitchDitch& e = m.pitch_ditches.entries[i];
        if (e.player == 0) continue;
        if (!in_range(e.player, 1, 8) || !in_range(e.stage, -1, 3)) return false;
        if (!tile_matches(e.tile, e.x, e.y)) return false;
    }
    return true;
}

bool valid_region_links(const TileSearcher& s) {
    for (int32_t i = 1; i < REGION_LINK_SLOTS; ++i) {
        const RegionLink& l = s.links[i];
        if (l.active == 0) continue;
        if (l.active != 1 || !in_range(l.type, 1, LINK_TYPE_LAST)) return false;
        if (!in_range(l.building, 0, STRUCTURE_SLOTS - 1) || !in_range(l.chimp, 0, CHIMP_SLOTS - 1)) return false;
        if (!in_range(l.owner, 0, 8) || !in_range(l.user_count, 0, REGION_LINK_USERS)) return false;
        for (int32_t k = 0; k < REGION_LINK_USERS; ++k)
            if (!in_range(l.users[k], 0, CHIMP_SLOTS - 1)) return false;
    }
    return true;
}

}  // namespace

const WorldChunk* world_chunks() {
    WorldMap& m = g_world_map;
    static const WorldChunk CHUNKS[WORLD_CHUNK_COUNT] = {
        chunk(1001, m.ground_sprite, true),
        chunk(1033, m.edge_sprite, true),
        chunk(1002, m.side_sprite, true),
        chunk(1003, m.tile_flags, true),
        chunk(1037, m.texture_kind, true),
        chunk(1043, m.owner, true),
        chunk(1004, m.plant_id, true),
        chunk(1020, m.wall_damage, true),
        chunk(1036, m.blend_code, true),
        chunk(1005, m.height, true),
        chunk(1045, m.base_height, true),
        chunk(1006, m.side_height, true),
        chunk(1007, m.appearance_bits, true),
        chunk(1008, m.tile_random, false),
        chunk(1009, m.layer2_sprite, true),
        chunk(1010, m.unit_list_head, true),
        chunk(1030, m.step_mask, true),
        chunk(1026, m.missile_list_head, true),
        chunk(1012, m.building_id, true),
        chunk(1021, m.region_id, true),
        chunk(1049, m.building_code, true),
        chunk(1028, m.ai_zone, true),
        chunk(1029, m.ai_marks, true),
        chunk(1041, m.moat_tiles.entries, true),
        chunk(1042, m.moat_tiles.used_count, false),
        chunk(1044, m.rotation, false),
        chunk(1050, m.playable_size, false),
        chunk(1052, m.ambient_emitters.tick_counter, false),
        chunk(1053, m.ambient_emitters.quiet_time_1, false),
        chunk(1054, m.ambient_emitters.quiet_time_2, false),
        chunk(1082, m.pitch_ditches.count_word, false),
        chunk(1083, m.pitch_ditches.entries, true),
        chunk(1031, g_tile_searcher.links, true),
    };
    return CHUNKS;
}

bool validate_world_after_load(int32_t loaded_version) {
    const WorldMap& m = g_world_map;
    // Files before version 102 hold the tile flags as 16-bit words.
    const int32_t flag_bytes = loaded_version < 102 ? MAP_TILES * 2 : MAP_TILES * 4;
    if (m.loaded_flag_chunk_bytes != flag_bytes) return false;
    if (m.rotation != 0 && m.rotation != 2 && m.rotation != 4 && m.rotation != 6) return false;
    bool size_ok = m.playable_size == 0;  // older files: the full map
    for (int32_t s : MAP_SIZES)
        if (s > 0 && s == m.playable_size) size_ok = true;
    if (!size_ok) return false;
    return valid_tile_layers(m) && valid_moat_tiles(m) && valid_pitch_ditches(m) &&
           valid_region_links(g_tile_searcher);
}

}  // namespace vk
