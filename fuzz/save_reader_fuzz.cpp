// libFuzzer harness: the saved-data container's readers on arbitrary files
// against the game's chunk table: the full load, the single-chunk load and
// the header-only read, with and without the preview. None may read or
// write out of bounds; a refused file must leave the tables as they were.
//
// Build and run: `make fuzz` (clang, VK_FUZZ=ON; every fuzz/*_fuzz.cpp becomes a
// program in build-fuzz/bin/), or build-fuzz/bin/save_reader_fuzz -max_total_time=60 CORPUS.
// Seed corpus: any file the game or the data kit wrote (maps/*.map, saves/*.sav).
#include "platform/core/random_table.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vk::SaveFileReader* reader = new vk::SaveFileReader();
    std::unique_ptr<uint8_t[]> file(new uint8_t[size + 1]);
    if (size) std::memcpy(file.get(), data, size);

    reader->read_save_header_from(file.get(), size, true);
    reader->read_save_header_from(file.get(), size, false);
    reader->load_save_chunk_from(file.get(), size, vk::g_save_chunk_table, 1040);

    // The random table stands for every target: a refused load leaves it alone.
    static vk::RandomTable* before = new vk::RandomTable();
    std::memcpy(static_cast<void*>(before), &vk::g_random_table, sizeof(vk::RandomTable));
    const int32_t r = reader->load_saved_game_from(file.get(), size, vk::g_save_chunk_table);
    if (r != vk::SAVE_OK && std::memcmp(before, &vk::g_random_table, sizeof(vk::RandomTable)) != 0) std::abort();
    return 0;
}
