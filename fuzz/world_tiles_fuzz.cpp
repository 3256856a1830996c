// libFuzzer harness: the world after a load of hostile tile layers. Tile
// flags, heights and wall damage are taken as any file may hold them (they
// are bit sets and amounts, not indexes, so the load check lets them pass);
// rotation, playable size and version as the input says, refused when the
// load check refuses them. Then the rebuild after a load, path searches,
// dirty marks, a brush and a rotation must neither read nor write out of
// bounds.
//
// Input: version (u16), rotation (u8), size index (u8), path ends
// (4 x u16), then records of 8 bytes: tile (u32, taken modulo the tile
// count), flags (u32); the height and wall damage of a record's tile come
// from its flag bytes.
//
// Build and run: `make fuzz`. Seeds: tile layers of a few dozen tiles each
// (vk-fuzz-seeds), longer than libFuzzer's first length limit.
#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "world/camera.h"
#include "world/map_passes.h"
#include "world/tile_searcher.h"
#include "world/world_chunks.h"
#include "world/world_map.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// The world every run starts from, copied back before each run: a new map
// with its tiles drawn by the map passes once, as a game's saved map holds
// them (made once: a new map and the first drawing of all its tiles took
// most of each run's time). The map and the search engine whole, the
// camera, and every target of the synchronised state's list.
struct Snapshot {
    std::vector<void*> target;
    std::vector<std::vector<uint8_t>> bytes;

    void add(void* p, size_t size) {
        if (p == nullptr || size == 0) return;
        for (void* q : target)
            if (q == p) return;
        target.push_back(p);
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.emplace_back(b, b + size);
    }
    void restore() const {
        for (size_t i = 0; i < target.size(); ++i) std::memcpy(target[i], bytes[i].data(), bytes[i].size());
    }
};

static_assert(std::is_trivially_copyable_v<vk::WorldMap> && std::is_trivially_copyable_v<vk::TileSearcher>);

const Snapshot& new_map() {
    static const Snapshot* snapshot = [] {
        vk::WorldMap& m = vk::g_world_map;
        m.reset_world_for_new_map();
        m.request_relight();
        m.blend_request = 1;
        vk::run_map_passes(m);
        vk::g_tile_searcher.set_changed_rows(vk::CHANGED_ROWS_NONE);
        auto* s = new Snapshot();
        s->add(&vk::g_world_map, sizeof vk::g_world_map);
        s->add(&vk::g_tile_searcher, sizeof vk::g_tile_searcher);
        s->add(&vk::g_world_view, sizeof vk::g_world_view);
        const vk::SaveChunkTable& t = vk::g_save_chunk_table;
        for (int32_t e = 0; e < t.count; ++e) s->add(t.entries[e].target, t.entries[e].size);
        for (int32_t e = 0; e < t.unsaved_count; ++e) s->add(t.unsaved[e].target, t.unsaved[e].size);
        return s;
    }();
    return *snapshot;
}

uint32_t u32_at(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t u16_at(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vk;
    const Snapshot& fresh = new_map();
    if (size < 12) return 0;
    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;
    fresh.restore();

    const int32_t version = 90 + u16_at(data) % 80;
    m.rotation = data[2] % 8;
    static constexpr int32_t SIZES[7] = {400, 300, 200, 160, 100, 0, 250};
    m.playable_size = SIZES[data[3] % 7];
    const uint16_t ends[4] = {u16_at(data + 4), u16_at(data + 6), u16_at(data + 8), u16_at(data + 10)};
    for (size_t p = 12; p + 8 <= size; p += 8) {
        const int32_t t = static_cast<int32_t>(u32_at(data + p) % MAP_TILES);
        const uint32_t f = u32_at(data + p + 4);
        m.tile_flags[t] = f;
        m.height[t] = static_cast<uint8_t>(f >> 3);
        m.base_height[t] = static_cast<uint8_t>(f >> 11);
        m.wall_damage[t] = static_cast<uint8_t>(f >> 19);
    }
    m.loaded_flag_chunk_bytes = MAP_TILES * 4;
    if (!validate_world_tables(version)) return 0;
    m.rebuild_world_after_load(version);

    std::array<uint8_t, PATH_BYTES> path{};
    s.set_path_buffer(path.data());
    s.from_x = ends[0] % 420 - 10, s.from_y = ends[1] % 420 - 10;
    s.to_x = ends[2] % 420 - 10, s.to_y = ends[3] % 420 - 10;
    s.find_path(1, ends[0] & 1);
    s.moat_walk = 1;
    s.find_path(1, 0);
    s.moat_walk = 0;
    s.set_path_buffer(path.data());
    s.build_wander_path(ends[1] % 5, 1, ends[2] & 1);
    s.mark_tiles_dirty_around(9, s.from_x, s.from_y);
    const int32_t t = tile_at(s.to_x, s.to_y);
    if (t >= 0) m.brush_raise_lower(t, s.to_y, 7, 3);
    m.request_rotation((m.rotation + 2) % 8);
    m.apply_pending_rotation();
    s.relabel_regions(RELABEL_NOW);
    return 0;
}
