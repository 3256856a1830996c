// libFuzzer harness: the saved-data container and the checks behind it,
// with the game's chunk table: the reader, the owners' validators and the
// commit, never the after-load steps (the world's rebuild redraws the whole
// map; load_rebuild_fuzz runs them, on the same inputs).
//
// The first byte picks the form of the rest:
//   below 0x80  a whole file for the container's readers: the full load, the
//               single-chunk load and the header-only read, with and without
//               the preview. None may read or write out of bounds; a refused
//               file must leave the tables as they were.
//   0x80 up     chunks past the container: the owners' validators and the
//               commit, reached without the CRCs a mutated file would fail.
//               The chunks are those of a fresh game (its tiles drawn once,
//               as a saved game holds them), edited by the records that
//               follow: a version byte (the file's version is 156 less its
//               low seven bits modulo 70; the top bit is not read), then
//               records of table entry (u8, modulo the entry count),
//               operation (u8), offset (u32) and n (u8) with n bytes:
//               operation 0 writes the bytes at the offset (modulo the
//               chunk's size), 1 drops the chunk, 2 cuts it to the offset
//               (modulo its size + 1), 3 fills 64 x n bytes with the first
//               byte.
//
// Build and run: `make fuzz`. Seeds: the data kit's maps and saved games,
// and edits of single chunks (vk-fuzz-seeds).
#include "chunk_edits.h"
#include "fuzz_support.h"

#include "platform/core/random_table.h"
#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"
#include "world/map_passes.h"
#include "world/tile_searcher.h"
#include "world/world_chunks.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace vk;

namespace {

// Every entry's target as a fresh game leaves it, and room for an edited
// copy of each (made at start, so that a run allocates nothing it keeps:
// libFuzzer runs an input again under the leak checker when it does).
struct Baseline {
    std::vector<uint8_t> chunk[SAVE_CHUNK_TABLE_CAPACITY];
    std::vector<uint8_t> edited[SAVE_CHUNK_TABLE_CAPACITY];
    SaveFileReader* without_steps = nullptr;
};

Baseline& baseline() {
    static Baseline* b = [] {
        WorldMap& m = g_world_map;
        m.reset_world_for_new_map();
        m.playable_size = 400;
        m.set_playable_size(400);
        g_tile_searcher.regions_stale = 1;
        g_tile_searcher.refresh_all_tiles();
        g_tile_searcher.relabel_regions(RELABEL_NOW);
        // The tiles drawn once, as a saved game holds them: the after-load
        // rebuild then redraws only what the edits changed.
        m.request_relight();
        m.blend_request = 1;
        run_map_passes(m);
        g_tile_searcher.set_changed_rows(CHANGED_ROWS_NONE);
        auto* out = new Baseline();
        const SaveChunkTable& t = g_save_chunk_table;
        for (int32_t e = 0; e < t.count; ++e) {
            const auto* p = static_cast<const uint8_t*>(t.entries[e].target);
            if (p != nullptr) out->chunk[e].assign(p, p + t.entries[e].size);
            out->edited[e].resize(out->chunk[e].size());
        }
        out->without_steps = new SaveFileReader();
        return out;
    }();
    return *b;
}

void whole_file(const uint8_t* data, size_t size) {
    // The file is read where libFuzzer holds it: its buffer ends where the
    // file ends, so a read past the end is caught.
    SaveFileReader& r = *baseline().without_steps;
    r.read_save_header_from(data, size, true);
    r.read_save_header_from(data, size, false);
    r.load_save_chunk_from(data, size, g_save_chunk_table, 1040);

    // The random table stands for every target: a refused load leaves it alone.
    static RandomTable* before = new RandomTable();
    std::memcpy(static_cast<void*>(before), &g_random_table, sizeof(RandomTable));
    const int32_t result = r.load_saved_game_from(data, size, g_save_chunk_table);
    if (result != SAVE_OK && std::memcmp(before, &g_random_table, sizeof(RandomTable)) != 0) std::abort();
}

void unpacked_chunks(fuzz::Input in) {
    Baseline& base = baseline();
    fuzz::load_edited_chunks(in, base.chunk, base.edited, *base.without_steps);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    baseline();
    if (size == 0) return 0;
    if (data[0] < 0x80) whole_file(data + 1, size - 1);
    else unpacked_chunks(fuzz::Input{data + 1, size - 1});
    return 0;
}
