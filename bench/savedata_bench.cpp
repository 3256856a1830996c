// Speed of the saved-data container: loading a whole saved game of a game
// in progress through the game's chunk table, every chunk checked by its
// owner (goal: under 20 ms), saving one, and explode alone.
#include "buildings/game_tick.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/core/random_table.h"
#include "platform/savedata/explode.h"
#include "platform/savedata/implode.h"
#include "net/state_list.h"
#include "platform/savedata/save_file_reader.h"
#include "ui/screens.h"
#include "world/editor_plants.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"
#include "world/world_map.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// A game in progress, made through the game's own operations: a new map
// with hills, water, marsh, stone, iron and rough land painted by the
// editor's brushes, rocks and trees set by its tools, some 400 buildings of
// eight lords, 1,200 persons walking about, then 300 ticks of play (trees
// grow and seed, persons walk, buildings work).
void build_game_in_progress() {
    using namespace vk;
    g_random_table.seed = 7;
    g_random_table.fill_random_table();
    WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    m.set_playable_size(400);
    std::mt19937 gen(2024);
    auto at = [&](int32_t lo, int32_t hi) {
        return lo + static_cast<int32_t>(gen() % static_cast<uint32_t>(hi - lo + 1));
    };
    auto centre = [&](int32_t x, int32_t y, int32_t& tile) {
        tile = tile_at(x, y);
        return tile >= 0;
    };
    int32_t t = 0;
    for (int32_t i = 0; i < 300; ++i) {
        const int32_t x = at(60, 340), y = at(60, 340);
        if (centre(x, y, t)) m.brush_raise_lower(t, y, at(3, 7), at(1, 6));
    }
    for (int32_t i = 0; i < 120; ++i) {
        const int32_t x = at(60, 340), y = at(60, 340);
        if (centre(x, y, t)) m.brush_smooth(t, y, at(3, 7));
    }
    const uint32_t lands[] = {TILE_WATER, TILE_MARSH, TILE_STONE, TILE_IRON, TILE_ROUGH_OPEN};
    for (int32_t i = 0; i < 150; ++i) {
        const int32_t x = at(50, 350), y = at(50, 350);
        if (centre(x, y, t)) m.brush_paint_land(1, t, y, at(2, 6), lands[i % 5], 0);
    }
    for (int32_t i = 0; i < 200; ++i) editor_place_rock(at(40, 360), at(40, 360), at(0, 15));
    for (int32_t i = 0; i < 1500; ++i)
        place_growing_plant(at(40, 360), at(40, 360), i % 5 == 4 ? at(130, 139) : at(40, 43));
    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.relabel_regions(RELABEL_NOW);

    g_screen_state.screen = SCREEN_GAME;
    publish_game_facts();
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_net_session.networked = 0;
    game_paused = 0;
    static constexpr int32_t TYPES[] = {1, 3, 7, 12, 13, 14, 20, 22, 30, 31, 32, 33};
    for (int32_t i = 0; i < 400; ++i) {
        const int32_t x = 120 + (i % 40) * 4, y = 130 + (i / 40) * 4;
        const int32_t slot = g_structure_table.create_structure(1 + i % 8, x, y, 8, TYPES[i % 12], 3, 0, 0);
        if (slot != 0 && i % 3 == 0) g_structure_table.set_structure_work_state(slot, 1);
    }
    for (int32_t i = 0; i < 1200; ++i) {
        const int32_t x = at(80, 320), y = at(80, 320);
        const int32_t slot =
            g_chimp_manager.spawn_chimp(1 + i % 8, 1, x * 8, y * 8, 8, i % 4 == 0 ? PERSON_ARCHER : PERSON_PEASANT);
        if (slot != 0) g_chimp_manager.walk_to_tile(slot, at(80, 320), at(80, 320), ROUTE_NEW_SEARCH);
    }
    for (int32_t i = 0; i < 300; ++i) run_game_tick();
}

const std::vector<uint8_t>& saved_game() {
    static std::vector<uint8_t> file = [] {
        build_game_in_progress();
        std::vector<uint8_t> out;
        auto w = std::make_unique<vk::SaveFileReader>();
        if (w->build_saved_game(vk::g_save_chunk_table, out) != vk::SAVE_OK) out.clear();
        return out;
    }();
    return file;
}

void BM_load_saved_game_in_progress(benchmark::State& state) {
    const std::vector<uint8_t>& file = saved_game();
    auto reader = std::make_unique<vk::SaveFileReader>();
    if (file.empty() || reader->load_saved_game_from(file.data(), file.size(), vk::g_save_chunk_table) != vk::SAVE_OK) {
        state.SkipWithError("saved game did not build or load");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(reader->load_saved_game_from(file.data(), file.size(), vk::g_save_chunk_table));
    }
    state.counters["body_bytes"] = static_cast<double>(reader->directory.body_length);
    int32_t plants = 0, persons = 0, buildings = 0;
    for (const vk::Plant& p : vk::g_vegetation.plants) plants += p.status != 0;
    for (const vk::Chimp& c : vk::g_chimp_manager.slots) persons += c.status != vk::CHIMP_FREE;
    for (const vk::Structure& b : vk::g_structure_table.slots) buildings += b.state != 0;
    state.counters["plants"] = plants;
    state.counters["persons"] = persons;
    state.counters["buildings"] = buildings;
    state.counters["file_bytes"] = static_cast<double>(file.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_load_saved_game_in_progress)->Unit(benchmark::kMillisecond);

// The world's rebuild after a load of the game in progress: the step masks,
// regions, links, sector counts and the first (paused) tick that redraws the
// whole relit map. Each run starts from the file's tables, committed again
// outside the timed part.
void BM_rebuild_world_after_load(benchmark::State& state) {
    const std::vector<uint8_t>& file = saved_game();
    auto reader = std::make_unique<vk::SaveFileReader>();
    auto commit = [&] {
        return reader->load_saved_game_from(file.data(), file.size(), vk::g_save_chunk_table) == vk::SAVE_OK;
    };
    if (file.empty() || !commit()) {
        state.SkipWithError("saved game did not build or load");
        return;
    }
    vk::g_world_map.rebuild_world_after_load(vk::SAVE_OWN_VERSION);  // the first run, untimed
    for (auto _ : state) {
        state.PauseTiming();
        commit();
        state.ResumeTiming();
        vk::g_world_map.rebuild_world_after_load(vk::SAVE_OWN_VERSION);
        benchmark::DoNotOptimize(vk::g_world_map.region_id);
    }
    state.counters["regions"] = vk::g_tile_searcher.region_count;
}
BENCHMARK(BM_rebuild_world_after_load)->Unit(benchmark::kMillisecond);

void BM_write_saved_game(benchmark::State& state) {
    saved_game();
    auto writer = std::make_unique<vk::SaveFileReader>();
    std::vector<uint8_t> out;
    writer->build_saved_game(vk::g_save_chunk_table, out);  // the first run, untimed
    for (auto _ : state) {
        benchmark::DoNotOptimize(writer->build_saved_game(vk::g_save_chunk_table, out));
    }
    state.counters["file_bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_write_saved_game)->Unit(benchmark::kMillisecond);

void BM_explode_text_like_1mb(benchmark::State& state) {
    std::vector<uint8_t> raw(1 << 20);
    std::mt19937 gen(5);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>('a' + gen() % 12 + (i % 9 == 0 ? 1 : 0));
    std::vector<uint8_t> packed;
    vk::implode(raw.data(), raw.size(), 1, 6, packed);
    std::vector<uint8_t> out(raw.size());
    size_t first = 0;
    vk::explode(packed.data(), packed.size(), out.data(), out.size(), &first);  // the first run, untimed
    for (auto _ : state) {
        size_t n = 0;
        benchmark::DoNotOptimize(vk::explode(packed.data(), packed.size(), out.data(), out.size(), &n));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(raw.size()));
}
BENCHMARK(BM_explode_text_like_1mb)->Unit(benchmark::kMillisecond);

}  // namespace
