// Speed of the shared core services: the sync checksum, the block fills and
// copies, and a random draw.
#include "platform/core/math_scratch.h"
#include "platform/core/memory_blocks.h"
#include "platform/core/random_table.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// The checksum only reads its input, so the buffer is filled once and every pass sums the same
// 65,536 bytes.
void BM_checksum_blocks_64k(benchmark::State& state) {
    std::vector<uint8_t> data(64 * 1024);
    // The cast keeps the low byte: i = 0 gives 7, i = 1 gives 138, i = 2 gives 269 - 256 = 13.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + 7);
    benchmark::DoNotOptimize(vk::checksum_blocks(static_cast<int32_t>(data.size()), data.data()));  // untimed first run
    for (auto _ : state) {
        benchmark::DoNotOptimize(vk::checksum_blocks(static_cast<int32_t>(data.size()), data.data()));
    }
    // Both factors are widened first, as 32,768 passes of 65,536 bytes already make 2^31, one more
    // than an int32_t holds.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_checksum_blocks_64k);

void BM_fill_bytes_1m(benchmark::State& state) {
    std::vector<uint8_t> data(1024 * 1024);
    vk::fill_bytes(static_cast<int32_t>(data.size()), 0x5A, data.data());  // the buffer's first touch, untimed
    for (auto _ : state) {
        vk::fill_bytes(static_cast<int32_t>(data.size()), 0x5A, data.data());
        // Nothing here reads the filled buffer; the clobber makes the compiler treat memory as
        // observed, so the writes cannot be dropped as dead.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_fill_bytes_1m);

void BM_fill_words_1m(benchmark::State& state) {
    std::vector<uint8_t> data(1024 * 1024);
    // The count passed is the buffer's size in bytes, 1,048,576, not its 524,288 16-bit words.
    vk::fill_words(static_cast<int32_t>(data.size()), 0x7C1F, data.data());  // the buffer's first touch, untimed
    for (auto _ : state) {
        vk::fill_words(static_cast<int32_t>(data.size()), 0x7C1F, data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_fill_words_1m);

void BM_copy_block_1m(benchmark::State& state) {
    std::vector<uint8_t> src(1024 * 1024, 3), dst(1024 * 1024);
    vk::copy_block(static_cast<int32_t>(src.size()), src.data(), dst.data());  // the buffers' first touch, untimed
    for (auto _ : state) {
        vk::copy_block(static_cast<int32_t>(src.size()), src.data(), dst.data());
        benchmark::ClobberMemory();
    }
    // Each copied byte counts once, not once for the read and again for the write.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(src.size()));
}
BENCHMARK(BM_copy_block_1m);

void BM_next_random_a(benchmark::State& state) {
    // A reference, not a copy: the draws act on the shared table, and nothing here seeds or
    // restores it.
    vk::RandomTable& t = vk::g_random_table;
    for (auto _ : state) {
        t.next_random_a();
        benchmark::DoNotOptimize(t.value_a);
    }
}
BENCHMARK(BM_next_random_a);

}  // namespace
