/*
 * Registers memory blocks with their size, reset and presentation mask, then walks them to reset
 * state or to feed a checksum. Entries are appended to fixed arrays, and the hooks are attached
 * afterwards by chunk id, so an entry has to be added before its hooks are set. Masks are checked
 * on registration, which lets the block walk index records without checking again. Saved and
 * unsaved entries share one entry type and the same reset logic.
 */
#include "platform/savedata/save_chunk_table.h"

#include <algorithm>
#include <cstring>

namespace vk {

const PresentationBits WHOLLY_PRESENTATION_BITS[] = {{0, 1, 0xFF}};
// A one-byte record divides every size, so this mask fits any target. The block walk recognises it
// by address: a copy of it would be visited as zeroed bytes instead of skipped.
const PresentationMask WHOLLY_PRESENTATION = {1, WHOLLY_PRESENTATION_BITS, 1};

// Does nothing, yet is needed as a value: a null reset would zero the target.
void keep_state() {}

SaveChunkTable SaveChunkTable::empty() { return SaveChunkTable{}; }

bool SaveChunkTable::add(void* target, uint16_t id, uint32_t size, bool compressed, uint32_t flag) {
    return add_described(target, id, size, compressed, flag, nullptr, nullptr, nullptr);
}

namespace {

// A mask is usable when every range lies inside its record.
bool mask_fits(const PresentationMask* mask, uint32_t size) {
    if (mask == nullptr) return true;
    // The block walk divides by the record size and copies a record into a buffer of
    // `SYNC_RECORD_LIMIT` bytes, so zero and larger sizes are refused. The size must be a whole
    // number of records.
    if (mask->record_size == 0 || mask->record_size > SYNC_RECORD_LIMIT || size % mask->record_size != 0) return false;
    for (int32_t i = 0; i < mask->range_count; ++i) {
        const PresentationBits& r = mask->ranges[i];
        // Compared by subtraction, because `offset + length` could wrap around in 32 bits and seem
        // to fit.
        if (r.offset > mask->record_size || r.length > mask->record_size - r.offset) return false;
    }
    return true;
}

}  // namespace

bool SaveChunkTable::add_described(void* target, uint16_t id, uint32_t size, bool compressed, uint32_t flag,
                                   StateReset reset, const PresentationMask* mask, const char* name) {
    if (count >= SAVE_CHUNK_TABLE_CAPACITY || target == nullptr || !mask_fits(mask, size)) return false;
    SaveChunkEntry& e = entries[count++];
    e = SaveChunkEntry{};
    e.target = target;
    e.flag = flag;
    e.size = size;
    e.compressed = compressed ? 1 : 0;
    e.id = id;
    e.reset = reset;
    e.mask = mask;
    e.name = name;
    // The array has one slot beyond its capacity, so this null-target end mark fits even after the
    // last entry.
    entries[count] = SaveChunkEntry{};
    return true;
}

// This list has no end mark: its walks rely on `unsaved_count` alone.
bool SaveChunkTable::add_unsaved_bytes(void* target, uint32_t size, StateReset reset, const char* name,
                                       const PresentationMask* mask) {
    if (unsaved_count >= UNSAVED_STATE_CAPACITY || target == nullptr || size == 0 || !mask_fits(mask, size))
        return false;
    SaveChunkEntry& e = unsaved[unsaved_count++];
    e = SaveChunkEntry{};
    e.target = target;
    e.size = size;
    e.reset = reset;
    e.mask = mask;
    e.name = name;
    return true;
}

bool SaveChunkTable::add_after_reset_step(AfterResetStep step) {
    if (step == nullptr || after_reset_count >= AFTER_RESET_STEP_CAPACITY) return false;
    after_reset[after_reset_count++] = step;
    return true;
}

// With duplicate ids the first entry wins, so the hooks set by id do not reach the later ones.
int32_t SaveChunkTable::find(uint16_t id) const {
    for (int32_t i = 0; i < count && entries[i].target; ++i)
        if (entries[i].id == id) return i;
    return -1;
}

bool SaveChunkTable::set_validator(uint16_t id, ChunkValidator validate) {
    const int32_t i = find(id);
    if (i < 0) return false;
    entries[i].validate = validate;
    return true;
}

bool SaveChunkTable::set_size_rule(uint16_t id, ChunkSizeRule rule) {
    const int32_t i = find(id);
    if (i < 0) return false;
    entries[i].size_rule = rule;
    return true;
}

bool SaveChunkTable::set_reset(uint16_t id, StateReset reset) {
    const int32_t i = find(id);
    if (i < 0) return false;
    entries[i].reset = reset;
    return true;
}

// The mask is checked against the entry's registered size; null removes the mask, making every
// byte count as simulation again.
bool SaveChunkTable::set_mask(uint16_t id, const PresentationMask* mask) {
    const int32_t i = find(id);
    if (i < 0 || !mask_fits(mask, entries[i].size)) return false;
    entries[i].mask = mask;
    return true;
}

namespace {

// Runs the reset of an entry unless a reset of the same walk already ran
// (entries of one owner share theirs).
struct ResetWalk {
    // Sized for all entries of both lists, so one walk cannot overfill it even if no reset is
    // shared.
    StateReset done[SAVE_CHUNK_TABLE_CAPACITY + UNSAVED_STATE_CAPACITY];
    int32_t done_count = 0;

    void run(const SaveChunkEntry& e) {
        // Zeroing is done per entry and not remembered, since each such entry has its own bytes to
        // clear.
        if (e.reset == nullptr) {
            std::memset(e.target, 0, e.size);
            return;
        }
        for (int32_t i = 0; i < done_count; ++i)
            if (done[i] == e.reset) return;
        done[done_count++] = e.reset;
        e.reset();
    }
};

}  // namespace

void SaveChunkTable::reset_entries() const {
    // One walk spans both lists, so a reset shared by a saved and an unsaved entry still runs
    // once.
    ResetWalk walk;
    for (int32_t i = 0; i < count && entries[i].target; ++i) walk.run(entries[i]);
    for (int32_t i = 0; i < unsaved_count; ++i) walk.run(unsaved[i]);
}

void SaveChunkTable::reset_state() const {
    // The steps derive state from the entries, so all resets must be finished first.
    reset_entries();
    for (int32_t i = 0; i < after_reset_count; ++i) after_reset[i]();
}

void SaveChunkTable::reset_unsaved_state() const {
    ResetWalk walk;
    for (int32_t i = 0; i < unsaved_count; ++i) walk.run(unsaved[i]);
}

// For a masked entry `visit` gets a shared static buffer that the next block overwrites, so it
// must use the bytes before it returns and must not start another masked walk. Unmasked blocks
// point straight into the target.
void for_each_synchronised_block(const SaveChunkEntry& entry,
                                 void (*visit)(void* context, const uint8_t* data, uint32_t size), void* context) {
    const PresentationMask* mask = entry.mask;
    if (mask == &WHOLLY_PRESENTATION || entry.target == nullptr) return;
    const auto* bytes = static_cast<const uint8_t*>(entry.target);
    // Objects: each record of 64 bytes or more alone, smaller records and
    // unmasked bytes in blocks of 2,512 bytes (the sync check's layer chunks).
    const uint32_t record = mask != nullptr ? mask->record_size : 1;
    // Rounds the block down to whole records, so that masks line up: 12-byte records give 2512 /
    // 12 = 209 records, or 2508 bytes.
    const uint32_t object = record >= 64 ? record : (SYNC_LAYER_BLOCK / record) * record;
    static uint8_t scratch[SYNC_RECORD_LIMIT];
    for (uint32_t at = 0; at < entry.size; at += object) {
        const uint32_t n = std::min(object, entry.size - at);
        if (mask == nullptr) {
            visit(context, bytes + at, n);
            continue;
        }
        std::memcpy(scratch, bytes + at, n);
        for (uint32_t r = 0; r < n; r += record)
            for (int32_t k = 0; k < mask->range_count; ++k) {
                const PresentationBits& p = mask->ranges[k];
                // Clears only the listed bits: with `bits` 0x0F the high half of the byte still
                // counts.
                for (uint32_t b = 0; b < p.length; ++b) scratch[r + p.offset + b] &= static_cast<uint8_t>(~p.bits);
            }
        visit(context, scratch, n);
    }
}

// Returns null without a table, for an unknown id or for a chunk absent from the load; `*size` is
// then left as it was.
const uint8_t* StagedChunks::find(uint16_t id, uint32_t* size) const {
    if (!table) return nullptr;
    const int32_t i = table->find(id);
    if (i < 0 || !data[i]) return nullptr;
    if (size) *size = sizes[i];
    return data[i];
}

}  // namespace vk
