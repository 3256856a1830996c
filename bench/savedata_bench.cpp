// Speed of the saved-data container: loading a whole saved game of the
// game's chunk table whose body is about 1.5 MB of compressed chunks (goal:
// under 20 ms), saving one, and explode alone.
#include "platform/core/random_table.h"
#include "platform/savedata/explode.h"
#include "platform/savedata/implode.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// Fills every chunk target but the random table with table-like content:
// mostly repeating small records, one 64-byte block in eight noise.
void fill_game_tables() {
    std::mt19937 gen(2024);
    const vk::SaveChunkTable& t = vk::g_save_chunk_table;
    for (int32_t e = 0; e < t.count; ++e) {
        if (t.entries[e].target == static_cast<void*>(&vk::g_random_table)) continue;
        auto* p = static_cast<uint8_t*>(t.entries[e].target);
        for (uint32_t i = 0; i < t.entries[e].size; ++i) {
            const bool noise = (i / 64) % 8 == 3;
            p[i] = static_cast<uint8_t>(noise ? gen() : (i % 24 < 4 ? i / 24 % 50 : 0));
        }
    }
    vk::g_random_table.seed = 7;
    vk::g_random_table.fill_random_table();
}

const std::vector<uint8_t>& saved_game() {
    static std::vector<uint8_t> file = [] {
        fill_game_tables();
        std::vector<uint8_t> out;
        auto w = std::make_unique<vk::SaveFileReader>();
        if (w->build_saved_game(vk::g_save_chunk_table, out) != vk::SAVE_OK) out.clear();
        return out;
    }();
    return file;
}

void BM_load_saved_game_1_5mb_body(benchmark::State& state) {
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
    state.counters["file_bytes"] = static_cast<double>(file.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_load_saved_game_1_5mb_body)->Unit(benchmark::kMillisecond);

void BM_write_saved_game(benchmark::State& state) {
    saved_game();
    auto writer = std::make_unique<vk::SaveFileReader>();
    std::vector<uint8_t> out;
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
    for (auto _ : state) {
        size_t n = 0;
        benchmark::DoNotOptimize(vk::explode(packed.data(), packed.size(), out.data(), out.size(), &n));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(raw.size()));
}
BENCHMARK(BM_explode_text_like_1mb)->Unit(benchmark::kMillisecond);

}  // namespace
