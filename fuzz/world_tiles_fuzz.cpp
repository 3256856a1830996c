// libFuzzer harness: hostile tile layers reached the way play reaches them.
// Tile flags, heights and wall damage are taken as any file may hold them
// (they are bit sets and amounts, not indexes, so the load check lets them
// pass). The records land in a patch of 32 x 6 tiles that the input places
// anywhere on the map (a patch over the map's rim keeps only its tiles of
// the map), on the new map drawn at the input's rotation and settled (no
// tile but the map's edge left to redraw). The load check then refuses what a load refuses:
// the rotation's and the playable size's chunk checks on every input, and
// the whole check of the tile tables (`validate_world_tables`, with the
// input's version) on the inputs that go on to the whole map's code below.
// Each record's tile is changed as play changes a tile: its step masks
// refreshed and the tiles around it marked for the passes
// (`mark_tiles_dirty_around`, which widens the changed-row window). Then the
// map upkeep's redraw: the map passes over the window, the window emptied.
// A path search (walls entered or not, or a moat walk) and a wander path
// between tiles around the patch; dirty
// marks at the start, a raise brush at the goal with its marks, as the
// editor's command gives them; the upkeep's redraw once more. None of it may
// read or write out of bounds.
//
// The code that works on the whole map stays reached on the same hostile
// tiles by shares of the inputs that the input's checksum picks (a mutant
// of such an input is picked again only by chance, so a share holds
// whatever the corpus gathers): one input in 256 relabels the regions after
// the first redraw (a flood over the whole map); one in 8,192 runs the whole
// rebuild after a load instead of the marks and the first redraw
// (`rebuild_world_after_load`: the playable size and version applied as a
// load applies them, the old 16-bit flags widened, every map pass over
// every tile; then the largest brush and marks), and one in 8,192 turns the
// view at the end, redraws the whole map as the upkeep after a turn does and
// relabels the regions.
//
// Input: version (u16), rotation (u8), playable size index (u8), the patch's
// centre (u32, a tile index taken modulo the tile count; the quotient gives
// the search modes, the brush size 0 to 3 and the marks' radii 0 to 3),
// path ends (4 x u16: x and y of the start and the goal, each taken modulo
// the patch's side plus 6, from 3 before its corner), then records of 8 bytes: cell (u32: the low 16 bits taken modulo the
// patch's 192 cells, row after row; bits 16-19 modulo 4 the radius of the
// tile's dirty marks), flags (u32); the height, base height and wall damage
// of a record's tile come from its flag bytes. At most 128 records count.
//
// Build and run: `make fuzz`. Seeds: patches of 64 records each at the
// map's middle, tips and rim (vk-fuzz-seeds), longer than libFuzzer's
// first length limit.
#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "world/camera.h"
#include "world/map_passes.h"
#include "world/tile_searcher.h"
#include "world/world_chunks.h"
#include "world/world_map.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// The patch: 32 tiles wide and 6 rows high (the map passes go through
// whole rows of the changed-row window, so a patch costs by its rows).
constexpr int32_t PATCH_W = 32, PATCH_H = 6;
constexpr int32_t RIM = 3;         // path ends lie this far around it
constexpr int32_t MARK_RADII = 4;  // dirty marks of radius 0 to 3
constexpr int32_t HEADER = 16;
constexpr uint32_t WHOLE_MAP_SHARE = 8192;
constexpr uint32_t RELABEL_SHARE = 256;
// The snapshot's first targets: the map, the search engine, the camera.
constexpr size_t KEPT = 3;

// The world a run starts from, copied back before each run: a new map at
// one of the four rotations with its tiles drawn by the map passes until
// only the map's edge is left to redraw, as the upkeeps of a game in play
// leave it (made
// once for each rotation: a new map and the drawing of all its tiles would
// take most of each run's time).
// The map and the search engine whole, the camera, and every target of the
// synchronised state's list.
struct Snapshot {
    std::vector<void*> target;
    std::vector<std::vector<uint8_t>> bytes;
    // Whether every target past the map, the search engine and the camera
    // holds the same bytes as in the first rotation's snapshot.
    bool rest_as_first = false;

    void add(void* p, size_t size) {
        if (p == nullptr || size == 0) return;
        // A table inside one already kept (a layer of the map) is copied
        // back with it.
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < target.size(); ++i) {
            const auto* q = static_cast<const uint8_t*>(target[i]);
            if (b >= q && b + size <= q + bytes[i].size()) return;
        }
        target.push_back(p);
        bytes.emplace_back(b, b + size);
    }
    // The first `first` targets, or all.
    void restore(size_t first = SIZE_MAX) const {
        for (size_t i = 0; i < target.size() && i < first; ++i)
            std::memcpy(target[i], bytes[i].data(), bytes[i].size());
    }
};

static_assert(std::is_trivially_copyable_v<vk::WorldMap> && std::is_trivially_copyable_v<vk::TileSearcher>);

// The visits the tiles are still owed (a tile marked for several passes
// owes one visit each: counting marked tiles alone would see no fall while
// every tile's count goes from 3 to 1).
int64_t owed_visits(const vk::WorldMap& m) {
    int64_t n = 0;
    for (const uint8_t c : m.dirty_count) n += c;
    return n;
}

const Snapshot& new_map(int32_t rotation) {
    static std::array<const Snapshot*, 4> snapshots{};
    const Snapshot*& snapshot = snapshots[static_cast<size_t>(rotation / 2)];
    if (snapshot != nullptr) return *snapshot;
    vk::WorldMap& m = vk::g_world_map;
    if (rotation == 0) {
        m.reset_world_for_new_map();
    } else {
        new_map(0).restore();
        m.set_rotation(rotation);
    }
    // Redrawn until the visits owed stop falling (the tiles on the map's
    // edge are never redrawn and stay owed): a run's passes then redraw
    // only what the run marks.
    m.request_relight();
    for (int64_t round = 0, before = -1, now = owed_visits(m); round < 8 && now != before;
         ++round, before = now, now = owed_visits(m)) {
        vk::g_tile_searcher.set_changed_rows(vk::CHANGED_ROWS_ALL);
        m.pass_requests[0] = m.pass_requests[1] = m.pass_requests[2] = 1;
        m.blend_request = 1;
        vk::run_map_passes(m);
    }
    vk::g_tile_searcher.set_changed_rows(vk::CHANGED_ROWS_NONE);
    auto* s = new Snapshot();
    s->add(&vk::g_world_map, sizeof vk::g_world_map);
    s->add(&vk::g_tile_searcher, sizeof vk::g_tile_searcher);
    s->add(&vk::g_world_view, sizeof vk::g_world_view);
    const vk::SaveChunkTable& t = vk::g_save_chunk_table;
    for (int32_t e = 0; e < t.count; ++e) s->add(t.entries[e].target, t.entries[e].size);
    for (int32_t e = 0; e < t.unsaved_count; ++e) s->add(t.unsaved[e].target, t.unsaved[e].size);
    if (rotation != 0) {
        const Snapshot& first = *snapshots[0];
        s->rest_as_first = first.target == s->target;
        for (size_t i = KEPT; s->rest_as_first && i < s->bytes.size(); ++i)
            s->rest_as_first = s->bytes[i] == first.bytes[i];
    } else {
        s->rest_as_first = true;
    }
    snapshot = s;
    return *s;
}

uint32_t u32_at(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t u16_at(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// FNV-1a over the whole input: picks the share that runs the whole-map code.
uint32_t checksum(const uint8_t* data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}

// The map upkeep's part that redraws: the passes over the changed-row
// window, then the window emptied.
void map_upkeep_passes() {
    vk::run_map_passes(vk::g_world_map);
    vk::g_tile_searcher.set_changed_rows(vk::CHANGED_ROWS_NONE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vk;
    if (size < HEADER) return 0;
    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;

    const int32_t version = 90 + u16_at(data) % 80;
    const int32_t rotation = data[2] % 8;
    static constexpr int32_t SIZES[7] = {400, 300, 200, 160, 100, 0, 250};
    const int32_t playable = SIZES[data[3] % 7];
    const uint32_t pick = checksum(data, size);
    const bool whole_rebuild = pick % WHOLE_MAP_SHARE == 0, whole_turn = pick % WHOLE_MAP_SHARE == 1;
    const bool relabel = whole_turn || pick % RELABEL_SHARE == 2;

    // The patch's road changes only the map and the search engine: the
    // first targets are copied back; after the whole map's code, or from
    // another rotation's map whose other targets differ, every target is.
    static const Snapshot* last = nullptr;
    static bool whole_last = true;
    const Snapshot& fresh = new_map(rotation & 6);
    const bool same_rest = last == &fresh || (last != nullptr && last->rest_as_first && fresh.rest_as_first);
    fresh.restore(whole_last || !same_rest ? SIZE_MAX : KEPT);
    last = &fresh;
    whole_last = whole_rebuild || whole_turn;

    const int32_t centre = static_cast<int32_t>(u32_at(data + 4) % MAP_TILES);
    const int32_t centre_y = TILE_ROW[static_cast<size_t>(centre)];
    const int32_t corner_x = tile_x(centre, centre_y) - PATCH_W / 2, corner_y = centre_y - PATCH_H / 2;
    auto around = [&](int32_t i, int32_t corner, int32_t side) {
        return corner - RIM + u16_at(data + 8 + 2 * i) % (side + 2 * RIM);
    };

    // The records, remembered with their tiles for the marks after the check.
    struct Change {
        int32_t tile, y, radius;
    };
    std::array<Change, 128> changes{};
    size_t count = 0;
    for (size_t p = HEADER; p + 8 <= size && count < changes.size(); p += 8) {
        const uint32_t cell = u32_at(data + p);
        const int32_t k = static_cast<int32_t>((cell & 0xFFFF) % (PATCH_W * PATCH_H));
        const int32_t y = corner_y + k / PATCH_W;
        const int32_t t = tile_at(corner_x + k % PATCH_W, y);
        if (t < 0) continue;
        const uint32_t f = u32_at(data + p + 4);
        m.tile_flags[t] = f;
        m.height[t] = static_cast<uint8_t>(f >> 3);
        m.base_height[t] = static_cast<uint8_t>(f >> 11);
        m.wall_damage[t] = static_cast<uint8_t>(f >> 19);
        changes[count++] = {t, y, static_cast<int32_t>((cell >> 16) & 15) % MARK_RADII};
    }

    // The load check: the input's rotation, size and version. The patch's
    // upkeep keeps the rings of the drawn map.
    const int32_t drawn_size = m.playable_size;
    m.rotation = rotation;
    m.playable_size = playable;
    m.loaded_flag_chunk_bytes = MAP_TILES * 4;
    const StagedChunks none;
    if (whole_rebuild || whole_turn) {
        if (!validate_world_tables(version)) return 0;
    } else if (!validate_rotation_chunk(reinterpret_cast<const uint8_t*>(&m.rotation), sizeof m.rotation, none) ||
               !validate_playable_size_chunk(reinterpret_cast<const uint8_t*>(&m.playable_size), sizeof m.playable_size,
                                             none)) {
        return 0;
    }

    // The modes: walls entered (bit 0), a moat walk (1), the wander path's
    // kind (2-4) and its distinct tiles (5), the brush size (6-7), the marks'
    // radii at the start (9-10) and the goal (11-12); bit 8 is left.
    const uint32_t bits = u32_at(data + 4) / MAP_TILES;
    int32_t brush = static_cast<int32_t>((bits >> 6) & 3), from_radius = static_cast<int32_t>((bits >> 9) & 3),
            to_radius = 9;
    if (whole_rebuild) {
        m.rebuild_world_after_load(version);
        brush = 7, from_radius = 9;
    } else {
        m.playable_size = drawn_size;
        for (size_t i = 0; i < count; ++i) {
            const Change& c = changes[i];
            s.refresh_tile(c.y, c.tile);
            s.mark_tiles_dirty_around(c.radius, tile_x(c.tile, c.y), c.y);
        }
        map_upkeep_passes();
        if (relabel) s.relabel_regions(RELABEL_NOW);
        to_radius = static_cast<int32_t>((bits >> 11) & 3);
    }

    std::array<uint8_t, PATH_BYTES> path{};
    s.set_path_buffer(path.data());
    s.from_x = around(0, corner_x, PATCH_W), s.from_y = around(1, corner_y, PATCH_H);
    s.to_x = around(2, corner_x, PATCH_W), s.to_y = around(3, corner_y, PATCH_H);
    // One search a run, in the mode the input picks: a search that meets a
    // step it cannot walk back redoes every tile's step masks.
    s.moat_walk = static_cast<int32_t>((bits >> 1) & 1);
    s.find_path(1, s.moat_walk != 0 ? 0 : static_cast<int32_t>(bits & 1));
    s.moat_walk = 0;
    s.set_path_buffer(path.data());
    s.build_wander_path(static_cast<int32_t>((bits >> 2) & 7) % 5, 1, static_cast<int32_t>((bits >> 5) & 1));
    s.mark_tiles_dirty_around(from_radius, s.from_x, s.from_y);
    const int32_t t = tile_at(s.to_x, s.to_y);
    if (t >= 0) {
        m.brush_raise_lower(t, s.to_y, brush, 3);
        s.mark_tiles_dirty_around(to_radius, s.to_x, s.to_y);
    }
    map_upkeep_passes();
    if (whole_turn) {
        m.request_rotation((m.rotation + 2) % 8);
        m.apply_pending_rotation();
        map_upkeep_passes();
        s.relabel_regions(RELABEL_NOW);
    }
    return 0;
}
