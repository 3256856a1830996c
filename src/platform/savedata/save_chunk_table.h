// The chunk table of the saved-data container: the list of the program's
// tables that a saved game carries, and with it the list of the synchronised
// state.
//
// Each entry names a table or variable of the program: the chunk it fills in
// a saved game (or none, for state that is not saved), its size, its reset
// (the value a new game starts from) and its presentation mask (the bytes
// the simulation never reads, which the sync checksum and the
// resynchronisation skip). A new game, a load, the test fixtures and the sync
// checksum all walk such a list. The game's own list is built by the
// simulation (`g_save_chunk_table`, net/state_list.h); whatever is not on it
// is presentation or scratch, and no simulation decision may read it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t SAVE_CHUNK_TABLE_CAPACITY = 100;
// Room for the synchronised state that no chunk carries.
constexpr int32_t UNSAVED_STATE_CAPACITY = 96;
// Room for the ordered steps after a reset.
constexpr int32_t AFTER_RESET_STEP_CAPACITY = 16;
// The largest record a presentation mask may describe, and the block in
// which the sync checksum sums small records and unmasked bytes (the sync
// check's chunk of a map layer).
constexpr uint32_t SYNC_RECORD_LIMIT = 32768;
constexpr uint32_t SYNC_LAYER_BLOCK = 2512;

class StagedChunks;

// An owner's check of a loaded chunk before it replaces the owner's table:
// false refuses the whole file. `staged` gives the other chunks of the same
// load (for checks across chunks); a chunk may be missing from it.
using ChunkValidator = bool (*)(const uint8_t* data, uint32_t size, const StagedChunks& staged);

// An owner's rule for a raw size other than the table's (older files):
// true accepts it. Without a rule the raw size must equal the table's.
using ChunkSizeRule = bool (*)(uint32_t raw_size, uint32_t table_size, int32_t file_version);

// The owner's reset of an entry: puts the target to the state a new game
// starts from. Entries of one owner may share a reset; a walk calls each
// reset once. A reset touches only its own entries' targets (anything that
// is derived from other entries is an after-reset step).
using StateReset = void (*)();
// The reset of an entry that no new game changes: the local player's
// identity and view (its presentation mask covers it whole).
void keep_state();

// Bits of a saved record that are presentation. `bits` are the bits of each
// byte in [offset, offset + length) that the simulation never reads: 0xFF
// the whole byte.
struct PresentationBits {
    uint32_t offset;
    uint32_t length;
    uint8_t bits;
};
// The presentation of an entry's target: the ranges repeat every
// `record_size` bytes (a table of records, or a layer of per-tile values
// with record_size the value's size).
struct PresentationMask {
    uint32_t record_size;
    const PresentationBits* ranges;
    int32_t range_count;
};
// A target whose every byte is presentation.
extern const PresentationMask WHOLLY_PRESENTATION;

// How an entry that no chunk carries comes right after a load: each entry
// of a game's list names one, with its reason.
enum UnsavedKeeping : uint8_t {
    UNSAVED_UNCLASSED = 0,
    // A step of the load makes it again from the saved state: after a load
    // it holds what the saved game held.
    UNSAVED_REBUILT = 1,
    // The load's own rules set it anew, as they set the week's phase and the
    // wind: the capacities as scan bounds, the relabel count, the tick of
    // the last load, what the tick's own pass counts from the loaded records.
    UNSAVED_SET_BY_LOAD = 2,
    // Presentation, the scratch of one command or pass, a statistic no
    // decision reads, or a choice of this machine or of the lobby: its reset
    // changes nothing the game does.
    UNSAVED_HARMLESS = 3,
};

struct SaveChunkEntry {
    void* target = nullptr;   // the owner's table (nullptr ends the table)
    uint32_t flag = 0;        // 1 on the raw twin of a target also saved compressed
    uint32_t size = 0;        // target size in bytes
    uint16_t compressed = 0;  // 1: written as a compressed block
    uint16_t id = 0;          // chunk id; 0 on the entries of unsaved state
    ChunkValidator validate = nullptr;
    ChunkSizeRule size_rule = nullptr;
    StateReset reset = nullptr;              // nullptr: the target is zeroed
    const PresentationMask* mask = nullptr;  // nullptr: every byte is simulation
    const char* name = nullptr;              // the target's name, for reports
    // An unsaved entry's class and its reason (see UnsavedKeeping).
    UnsavedKeeping keeping = UNSAVED_UNCLASSED;
    const char* keeping_reason = nullptr;
};

// An ordered step of a new game after the entries' resets (the rebuild of
// the derived state: the new map, regions, footprints, the relight).
using AfterResetStep = void (*)();

class SaveChunkTable {
public:
    // A table with no entries: its owner adds them.
    SaveChunkTable() = default;
    // The same, by name (tests, tools).
    static SaveChunkTable empty();

    SaveChunkEntry entries[SAVE_CHUNK_TABLE_CAPACITY + 1];
    int32_t count = 0;
    // The synchronised state that is not saved: reset by every new game and
    // every load, and hashed by the sync checksum.
    SaveChunkEntry unsaved[UNSAVED_STATE_CAPACITY];
    int32_t unsaved_count = 0;
    AfterResetStep after_reset[AFTER_RESET_STEP_CAPACITY] = {};
    int32_t after_reset_count = 0;

    // Appends an entry; false when the table is full or the target is null.
    bool add(void* target, uint16_t id, uint32_t size, bool compressed, uint32_t flag = 0);
    // Appends the whole of `target` as chunk `id`, whose size the file format
    // fixes at ChunkSize: a table whose size changes fails to compile.
    template <uint32_t ChunkSize, typename T>
    bool add_chunk(T& target, uint16_t id, bool compressed, StateReset reset = nullptr,
                   const PresentationMask* mask = nullptr, const char* name = nullptr, uint32_t flag = 0) {
        static_assert(sizeof(T) == ChunkSize, "a saved table's size differs from its chunk's");
        return add_described(&target, id, static_cast<uint32_t>(sizeof(T)), compressed, flag, reset, mask, name);
    }
    // The first ChunkSize bytes of `target` as chunk `id`: a chunk holding
    // the leading part of a larger table.
    template <uint32_t ChunkSize, typename T>
    bool add_chunk_prefix(T& target, uint16_t id, bool compressed, StateReset reset = nullptr,
                          const PresentationMask* mask = nullptr, const char* name = nullptr) {
        static_assert(ChunkSize <= sizeof(T), "a chunk reaches past its table");
        return add_described(&target, id, ChunkSize, compressed, 0, reset, mask, name);
    }
    // Fields of one object that follow each other, from `first` to `last`,
    // as chunk `id` of ChunkSize bytes; the caller checks with `static_assert`
    // that the fields lie back to back.
    template <uint32_t ChunkSize, typename First, typename Last>
    bool add_chunk_fields(First& first, Last& last, uint16_t id, bool compressed, StateReset reset = nullptr,
                          const PresentationMask* mask = nullptr, const char* name = nullptr) {
        const auto* a = reinterpret_cast<const uint8_t*>(&first);
        const auto* b = reinterpret_cast<const uint8_t*>(&last) + sizeof(Last);
        if (b - a != static_cast<std::ptrdiff_t>(ChunkSize)) return false;
        return add_described(&first, id, ChunkSize, compressed, 0, reset, mask, name);
    }
    // Appends synchronised state that no chunk carries; false when full.
    template <typename T>
    bool add_unsaved(T& target, StateReset reset, const char* name, const PresentationMask* mask = nullptr) {
        return add_unsaved_bytes(&target, static_cast<uint32_t>(sizeof(T)), reset, name, mask);
    }
    // The same with the class of the entry across a load and its reason.
    template <typename T>
    bool add_unsaved(T& target, StateReset reset, const char* name, UnsavedKeeping keeping, const char* reason,
                     const PresentationMask* mask = nullptr) {
        if (!add_unsaved_bytes(&target, static_cast<uint32_t>(sizeof(T)), reset, name, mask)) return false;
        unsaved[unsaved_count - 1].keeping = keeping;
        unsaved[unsaved_count - 1].keeping_reason = reason;
        return true;
    }
    bool add_unsaved_bytes(void* target, uint32_t size, StateReset reset, const char* name,
                           const PresentationMask* mask = nullptr);
    // Appends a step run after the resets of a new game, in order.
    bool add_after_reset_step(AfterResetStep step);

    // Index of the first entry with this id, -1 when none.
    int32_t find(uint16_t id) const;
    // Hooks on the first entry with this id; false when there is none.
    bool set_validator(uint16_t id, ChunkValidator validate);
    bool set_size_rule(uint16_t id, ChunkSizeRule rule);
    bool set_reset(uint16_t id, StateReset reset);
    bool set_mask(uint16_t id, const PresentationMask* mask);

    // A new game: every entry's reset (each reset once, in list order), then
    // the after-reset steps in order.
    void reset_state() const;
    // Every entry's reset without the after-reset steps: a full load, before
    // its chunks replace the tables and its after-load steps rebuild.
    void reset_entries() const;
    // The resets of the unsaved entries only (a resynchronisation does not
    // use it: it repairs the unsaved entries like every other record).
    void reset_unsaved_state() const;

private:
    bool add_described(void* target, uint16_t id, uint32_t size, bool compressed, uint32_t flag, StateReset reset,
                       const PresentationMask* mask, const char* name);
};

// Calls `visit` for every byte range of the entry's target that the
// simulation owns, record by record, with the presentation bits of each
// byte cleared in a scratch copy: what the sync checksum hashes.
void for_each_synchronised_block(const SaveChunkEntry& entry,
                                 void (*visit)(void* context, const uint8_t* data, uint32_t size), void* context);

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
