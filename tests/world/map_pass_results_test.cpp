// The map passes' whole output on large mixed maps, held to checksums taken
// with the passes' plain per-tile form: hills and cliffs, water, river,
// fords, marsh, moats, walls, stairs, stone, fields, plants, rocks of
// ground and a few buildings, every texture kind, at each view rotation,
// drawn whole and then again after local edits. Any change to how the
// passes work must give every tile the same sprites, bits and shades.
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "platform/core/random_table.h"
#include "world/render_fixture.h"
#include "world/vegetation.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>

namespace vk {
namespace {

// A small generator of the test's own, so the maps never depend on the
// game's random table.
struct Lcg {
    uint32_t s;
    uint32_t next() {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
    int32_t below(int32_t n) { return static_cast<int32_t>(next() % static_cast<uint32_t>(n)); }
};

uint64_t fnv(uint64_t h, const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

// Every array the passes write, and the flags and kinds they may change.
uint64_t pass_results() {
    const WorldMap& m = g_world_map;
    uint64_t h = 1469598103934665603ull;
    h = fnv(h, m.ground_sprite, sizeof m.ground_sprite);
    h = fnv(h, m.edge_sprite, sizeof m.edge_sprite);
    h = fnv(h, m.side_sprite, sizeof m.side_sprite);
    h = fnv(h, m.layer2_sprite, sizeof m.layer2_sprite);
    h = fnv(h, m.overlay_sprite, sizeof m.overlay_sprite);
    h = fnv(h, m.tile_flags, sizeof m.tile_flags);
    h = fnv(h, m.texture_kind, sizeof m.texture_kind);
    h = fnv(h, m.dirty_count, sizeof m.dirty_count);
    h = fnv(h, m.owner, sizeof m.owner);
    h = fnv(h, m.slope_shade, sizeof m.slope_shade);
    h = fnv(h, m.side_height, sizeof m.side_height);
    h = fnv(h, m.appearance_bits, sizeof m.appearance_bits);
    h = fnv(h, m.blend_code, sizeof m.blend_code);
    h = fnv(h, m.search_distance, sizeof m.search_distance);
    return h;
}

void put(Lcg& g, int32_t x, int32_t y, uint32_t flags) {
    const int32_t t = tile_at(x, y);
    if (t < 0 || (g_world_map.tile_flags[t] & TILE_BORDER_MASK) != 0) return;
    g_world_map.tile_flags[t] |= flags;
    (void)g;
}

// A mixed map made from a seed: rolling ground with cliffs, patches of each
// kind of tile, plants and a few buildings.
void build_mixed_map(uint32_t seed, int32_t rotation) {
    WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    m.set_playable_size(400);
    m.set_rotation(rotation);
    test::flat_world();
    std::memset(m.search_distance, 0, sizeof m.search_distance);
    std::memset(m.search_stamp, 0, sizeof m.search_stamp);
    g_tile_searcher.stamp = 1;
    g_random_table.seed = static_cast<int32_t>(seed);
    g_random_table.fill_random_table();
    Lcg g{seed * 2654435761u + 7};
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((m.tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
        m.tile_random[t] = static_cast<int16_t>(g.next());
        m.texture_kind[t] = 0;
    }
    // Hills, plateaus and pits.
    for (int32_t i = 0; i < 160; ++i) {
        const int32_t cx = 20 + g.below(360), cy = 20 + g.below(360), r = 2 + g.below(12);
        const int32_t top = g.below(4) == 0 ? 120 + g.below(100) : 10 + g.below(70);
        const bool flat_top = g.below(3) == 0;
        for (int32_t dy = -r; dy <= r; ++dy)
            for (int32_t dx = -r; dx <= r; ++dx) {
                const int32_t d2 = dx * dx + dy * dy;
                if (d2 > r * r) continue;
                const int32_t h = flat_top ? top : 8 + (top - 8) * (r * r - d2) / (r * r);
                render_fixture::set_tile(cx + dx, cy + dy, h);
            }
    }
    // Patches of flags and texture kinds.
    static constexpr uint32_t PATCH_FLAGS[] = {
        TILE_WATER,        TILE_RIVER,       TILE_FORD,       TILE_MARSH,          TILE_MOAT,
        TILE_TEXTURED,     TILE_STONE,       TILE_IRON,       TILE_ROUGH_OPEN,     TILE_ROUGH_BLOCKING,
        TILE_PITCH_GROUND, TILE_FIELD_WHEAT, TILE_FIELD_HOPS, TILE_FIELD_APPLES,   TILE_FIELD_CATTLE,
        TILE_PLANT_AREA,   TILE_PITCH_DITCH, TILE_WALL,       TILE_FOOTPRINT_OPEN, TILE_FOOTPRINT_SOLID,
    };
    for (int32_t i = 0; i < 500; ++i) {
        const int32_t cx = 10 + g.below(380), cy = 10 + g.below(380);
        const int32_t w = 1 + g.below(9), hgt = 1 + g.below(9);
        const bool kind_patch = g.below(3) == 0;
        const uint32_t f = PATCH_FLAGS[g.below(static_cast<int32_t>(std::size(PATCH_FLAGS)))];
        const uint8_t k = static_cast<uint8_t>(1u << g.below(8));
        for (int32_t y = cy; y < cy + hgt; ++y)
            for (int32_t x = cx; x < cx + w; ++x) {
                const int32_t t = tile_at(x, y);
                if (t < 0 || (m.tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
                if (kind_patch) m.texture_kind[t] = static_cast<uint8_t>(m.texture_kind[t] | k);
                else put(g, x, y, f);
                if ((f & (TILE_WATER | TILE_MOAT)) != 0 && !kind_patch) m.height[t] = static_cast<uint8_t>(g.below(12));
            }
    }
    // Wall lines with battlements, light walls, stairs and damage.
    for (int32_t i = 0; i < 60; ++i) {
        const int32_t cx = 10 + g.below(370), cy = 10 + g.below(370), len = 3 + g.below(14);
        const bool along_x = g.below(2) == 0;
        const int32_t h = 20 + g.below(60);
        const uint32_t extra = g.below(4) == 0 ? TILE_WALL_LIGHT : (g.below(3) == 0 ? TILE_STAIRS : TILE_WALL_PIECE);
        for (int32_t k = 0; k < len; ++k) {
            const int32_t x = along_x ? cx + k : cx, y = along_x ? cy : cy + k;
            const int32_t t = tile_at(x, y);
            if (t < 0 || (m.tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
            m.tile_flags[t] |= TILE_WALL | extra;
            m.height[t] = static_cast<uint8_t>(h + k);
            if (g.below(8) == 0) m.wall_damage[t] = static_cast<uint8_t>(1 + g.below(50));
        }
    }
    // Plants of each kind and stage.
    for (int32_t i = 0; i < 300; ++i) {
        const int32_t x = 10 + g.below(380), y = 10 + g.below(380);
        const int32_t t = tile_at(x, y);
        if (t < 0 || (m.tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
        const int32_t slot = g_vegetation.plant_add(x, y, 1 + g.below(12), 1, 0, 0, g.below(4));
        if (slot <= 0) continue;
        m.tile_flags[t] |= TILE_PLANT;
        m.plant_id[t] = static_cast<int16_t>(slot);
    }
    // Buildings over footprints of a few sizes.
    static constexpr int32_t TYPES[] = {4, 6, 10, 20, 30, 49, BUILDING_KILLING_PIT, BUILDING_GOODS_YARD, 71};
    StructureTable& st = g_structure_table;
    for (int32_t i = 0; i < 40; ++i) {
        const int32_t x = 20 + g.below(360), y = 20 + g.below(360), size = 1 + g.below(4);
        const int32_t type = TYPES[g.below(static_cast<int32_t>(std::size(TYPES)))];
        // A corner off the map's diamond stands at height 0.
        const int32_t corner = tile_at(x, y);
        const int32_t height = corner >= 0 ? m.height[corner] : 0;
        const int32_t slot = st.create_structure(1 + g.below(4), x, y, height, type, size, 0, 0);
        if (slot <= 0) continue;
        st.slots[slot].work_state = static_cast<int16_t>(g.below(3) - 1);
        const uint32_t f = g.below(2) == 0 ? TILE_FOOTPRINT_SOLID : TILE_FOOTPRINT_OPEN;
        for (int32_t dy = 0; dy < size; ++dy)
            for (int32_t dx = 0; dx < size; ++dx) {
                const int32_t t = tile_at(x + dx, y + dy);
                if (t < 0 || (m.tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
                m.building_id[t] = static_cast<int16_t>(slot);
                m.tile_flags[t] |= f;
            }
    }
    g_tile_searcher.refresh_all_tiles();
}

// Local edits after the first drawing: heights and flags changed on a few
// spots, their surroundings marked as the game marks them.
void edit_spots(uint32_t seed) {
    WorldMap& m = g_world_map;
    Lcg g{seed * 40503u + 11};
    for (int32_t i = 0; i < 25; ++i) {
        const int32_t x = 15 + g.below(370), y = 15 + g.below(370);
        const int32_t t = tile_at(x, y);
        if (t < 0 || (m.tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
        m.height[t] = static_cast<uint8_t>(g.below(200));
        if (g.below(2) == 0) m.tile_flags[t] ^= TILE_WATER;
        if (g.below(3) == 0) m.texture_kind[t] = static_cast<uint8_t>(1u << g.below(8));
        g_tile_searcher.mark_tiles_dirty_around(4, x, y);
    }
    m.pass_requests[0] = m.pass_requests[1] = m.pass_requests[2] = 1;
    m.blend_request = 1;
    run_map_passes(m);
    g_tile_searcher.set_changed_rows(CHANGED_ROWS_NONE);
}

class MapPassResultsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(render_fixture::load_terrain_art()); }
    static void TearDownTestSuite() { g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES); }
    void TearDown() override {
        g_world_map.rotation = 0;
        test::flat_world();
    }
};

TEST_F(MapPassResultsTest, WholeMapsAndLocalEditsAtEveryRotation) {
    struct Case {
        uint32_t seed;
        int32_t rotation;
        uint64_t whole, edited;
    };
    // Taken again after two rules changed: a higher neighbour closes a
    // tile's open top for the first look only (its front and sides then
    // decide), and the flowing river's direction is read from bits 5 to 9
    // of its second layer; each rule has its own test (map_passes_test).
    const Case cases[] = {
        {1, 0, 0x9b24b5e635ed355aull, 0x18f4ef3fdf95972cull}, {2, 2, 0x4616ea3c638c9f65ull, 0x4e34845ed61d9a85ull},
        {3, 4, 0x51f11e03fa9316f0ull, 0x04dc7327d435ceb6ull}, {4, 6, 0x6d427313f3b8425dull, 0xb4b4a0c60093b95eull},
        {5, 1, 0x8d1ab37de331c1ebull, 0xa6f5f6e5aaaff411ull},
    };
    for (const Case& c : cases) {
        build_mixed_map(c.seed, c.rotation);
        render_fixture::run_all_passes();
        const uint64_t whole = pass_results();
        edit_spots(c.seed);
        const uint64_t edited = pass_results();
        EXPECT_EQ(whole, c.whole) << "seed " << c.seed;
        EXPECT_EQ(edited, c.edited) << "seed " << c.seed;
    }
}

}  // namespace
}  // namespace vk
