// The unpacked-chunks input of the saved-game harnesses: a baseline game's
// chunks, each edited by the fuzzer's operations (bytes written at an
// offset, the chunk dropped, cut short, or a run filled), handed to the
// reader's load of unpacked chunks. An edited chunk gets a copy of its own
// in `edited`; the others are read from the baseline.
#pragma once

#include "fuzz_support.h"

#include "net/state_list.h"

#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vk::fuzz {

inline void load_edited_chunks(Input in, const std::vector<uint8_t>* baseline, std::vector<uint8_t>* edited,
                               SaveFileReader& reader) {
    const SaveChunkTable& t = g_save_chunk_table;
    const uint8_t version_byte = in.u8();
    const int32_t version = SAVE_OWN_VERSION - (version_byte & 0x7F) % 70;
    bool copied[SAVE_CHUNK_TABLE_CAPACITY] = {};
    const uint8_t* chunks[SAVE_CHUNK_TABLE_CAPACITY] = {};
    uint32_t sizes[SAVE_CHUNK_TABLE_CAPACITY] = {};
    for (int32_t e = 0; e < t.count; ++e) {
        if (baseline[e].empty()) continue;
        chunks[e] = baseline[e].data();
        sizes[e] = static_cast<uint32_t>(baseline[e].size());
    }
    while (!in.done() && t.count > 0) {
        const int32_t e = in.u8() % t.count;
        const uint8_t op = in.u8() % 4;
        const uint32_t offset = in.u32();
        const uint8_t n = in.u8();
        const uint8_t* bytes = nullptr;
        const size_t got = in.take(n, bytes);
        if (chunks[e] == nullptr || sizes[e] == 0) continue;
        if (!copied[e]) {
            std::memcpy(edited[e].data(), chunks[e], sizes[e]);
            chunks[e] = edited[e].data();
            copied[e] = true;
        }
        uint8_t* chunk = edited[e].data();
        const uint32_t size = sizes[e];
        if (op == 0) {
            const uint32_t at = offset % size;
            std::memcpy(chunk + at, bytes, std::min<size_t>(got, size - at));
        } else if (op == 1) {
            chunks[e] = nullptr;
        } else if (op == 2) {
            sizes[e] = offset % (size + 1);
        } else if (got > 0) {
            const uint32_t at = offset % size;
            std::memset(chunk + at, bytes[0], std::min<size_t>(size_t{64} * n, size - at));
        }
    }
    reader.load_unpacked_chunks(chunks, sizes, version, t);
}

}  // namespace vk::fuzz
