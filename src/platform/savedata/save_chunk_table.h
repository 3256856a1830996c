// The chunk table of the saved-data container: which table or variable of
// the program each numbered chunk fills, how big it is and whether it is
// written compressed.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t SAVE_CHUNK_TABLE_CAPACITY = 100;
constexpr int32_t SAVE_CHUNK_ENTRIES = 91;  // entries of the game's table

class StagedChunks;

// An owner's check of a loaded chunk before it replaces the owner's table:
// false refuses the whole file. `staged` gives the other chunks of the same
// load (for checks across chunks); a chunk may be missing from it.
using ChunkValidator = bool (*)(const uint8_t* data, uint32_t size, const StagedChunks& staged);

// An owner's rule for a raw size other than the table's (older files):
// true accepts it. Without a rule the raw size must equal the table's.
using ChunkSizeRule = bool (*)(uint32_t raw_size, uint32_t table_size, int32_t file_version);

struct SaveChunkEntry {
    void* target = nullptr;    // the owner's table (nullptr ends the table)
    uint32_t flag = 0;         // 1 on the raw twin of a target also saved compressed
    uint32_t size = 0;         // target size in bytes
    uint16_t compressed = 0;   // 1: written as a compressed block
    uint16_t id = 0;           // chunk id
    ChunkValidator validate = nullptr;
    ChunkSizeRule size_rule = nullptr;
};

class SaveChunkTable {
public:
    // The game's table: the 91 chunks, each at its owner's table.
    SaveChunkTable();
    // A table with no entries (tests, tools).
    static SaveChunkTable empty();

    SaveChunkEntry entries[SAVE_CHUNK_TABLE_CAPACITY + 1];
    int32_t count = 0;

    // Appends an entry; false when the table is full or the target is null.
    bool add(void* target, uint16_t id, uint32_t size, bool compressed, uint32_t flag = 0);
    // Index of the first entry with this id, -1 when none.
    int32_t find(uint16_t id) const;
    // Hooks on the first entry with this id; false when there is none.
    bool set_validator(uint16_t id, ChunkValidator validate);
    bool set_size_rule(uint16_t id, ChunkSizeRule rule);

private:
    struct EmptyTag {};
    explicit SaveChunkTable(EmptyTag) {}
};

extern SaveChunkTable g_save_chunk_table;

// The chunks of one load after they were read and checked, before anything
// of the running game is replaced.
class StagedChunks {
public:
    int32_t version = 0;  // the file's version

    // The staged bytes of the first table entry with this id, or nullptr.
    const uint8_t* find(uint16_t id, uint32_t* size) const;

    // Used by the reader.
    const SaveChunkTable* table = nullptr;
    const uint8_t* data[SAVE_CHUNK_TABLE_CAPACITY] = {};
    uint32_t sizes[SAVE_CHUNK_TABLE_CAPACITY] = {};
};

}  // namespace vk
