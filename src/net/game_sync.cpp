#include "net/game_sync.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "net/net_session.h"
#include "platform/core/math_scratch.h"
#include "net/resync.h"
#include "net/state_list.h"
#include "world/world_map.h"
#include "people/chimps.h"
#include "platform/savedata/save_chunk_table.h"

#include <algorithm>
#include <cstring>

namespace vk {

EndVote g_end_vote;
int32_t& game_setup_flags = g_net_session.game_setup_flags;

int32_t player_slot_used(int32_t slot) {
    if (slot < 0 || slot > MAX_PLAYER_SLOTS) return 0;
    return g_net_session.slot_dpid[slot] != -1 ? 1 : 0;
}

int32_t team_player_count(int32_t slot) {
    if (slot < 1 || slot > MAX_PLAYER_SLOTS) return 0;
    const int32_t* teams = g_lords_state.game.teams;
    int32_t count = 0;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        count += player_slot_used(k) != 0 && teams[k] == teams[slot] ? 1 : 0;
    return count;
}

namespace {

void add_object_sum(void* context, const uint8_t* data, uint32_t size) {
    auto* sum = static_cast<uint32_t*>(context);
    const uint32_t whole = size & ~3u;
    *sum += checksum_blocks(static_cast<int32_t>(whole), data);
    if (whole != size) {
        uint8_t last[4] = {};
        std::memcpy(last, data + whole, size - whole);
        *sum += checksum_blocks(4, last);
    }
}

}  // namespace

uint32_t sync_entry_checksum(const SaveChunkEntry& entry) {
    uint32_t sum = 0;
    for_each_synchronised_block(entry, add_object_sum, &sum);
    return sum;
}

uint32_t sync_state_checksum(const SaveChunkTable& table) {
    uint32_t total = 0;
    for (int32_t i = 0; i < table.count && table.entries[i].target; ++i) {
        const SaveChunkEntry& e = table.entries[i];
        bool seen = table.find(e.id) != i;
        for (int32_t k = 0; k < i && !seen; ++k) seen = table.entries[k].target == e.target;
        if (!seen) total += sync_entry_checksum(e);
    }
    for (int32_t i = 0; i < table.unsaved_count; ++i) total += sync_entry_checksum(table.unsaved[i]);
    return total;
}

uint32_t sync_state_checksum() { return sync_state_checksum(g_save_chunk_table); }

int32_t chimp_table_checksum() {
    const auto& slots = g_chimp_manager.slots;
    return static_cast<int32_t>(checksum_blocks(static_cast<int32_t>(sizeof slots), slots));
}

// ---------------------------------------------------------------------------
// The sync check's tables.

SyncCheck g_sync_check;

namespace {

// The chunks of the tables of whole records, by table.
constexpr uint16_t RECORD_CHUNK[SYNC_TABLE_COUNT] = {1015, 1013, 1014, 1016, 1022, 1023, 0, 1025, 1041, 1031, 1083, 0};
// The object size of the tables of chunks (the rest take the mask's record).
constexpr uint32_t CHUNKED_OBJECT[SYNC_TABLE_COUNT] = {0, 0, 0, 0, 0, 0, 0, 0, SYNC_MOAT_CHUNK, 0, SYNC_DITCH_CHUNK, 0};
// The layer of each layer index: its chunk, or 0 for the person presence
// bits (state no chunk carries), -1 none.
constexpr int32_t LAYER_CHUNK[SYNC_LAYER_INDEXES] = {
    1003,  // 0 tile flags (32-bit)
    1036,  // 1 blend codes
    1007,  // 2 appearance bits
    1004,  // 3 plant ids
    1012,  // 4 building ids
    1010,  // 5 person list heads
    1026,  // 6 missile list heads
    1008,  // 7 tile random values
    1021,  // 8 region ids
    -1,    // 9
    1020,  // 10 wall damage
    1037,  // 11 ground kinds
    1043,  // 12 owners
    1030,  // 13 step masks
    0,     // 14 presence bits
    1005,  // 15 heights
    1045,  // 16 base heights
    1049,  // 17 building codes
    1028,  // 18 computer lords' zones
    1029,  // 19 computer lords' marks
    -1,    // 20
};

struct ObjectMap {
    bool built = false;
    SyncObject objects[SYNC_OBJECT_TOTAL];
    int32_t layer_width[SYNC_LAYER_INDEXES] = {};
    int32_t uncovered = 0;
};
ObjectMap g_map;

const SaveChunkEntry* entry_of_chunk(uint16_t id) {
    const int32_t i = g_save_chunk_table.find(id);
    return i >= 0 ? &g_save_chunk_table.entries[i] : nullptr;
}

const SaveChunkEntry* entry_of_target(const void* target) {
    const SaveChunkTable& t = g_save_chunk_table;
    for (int32_t i = 0; i < t.count && t.entries[i].target; ++i)
        if (t.entries[i].target == target) return &t.entries[i];
    for (int32_t i = 0; i < t.unsaved_count; ++i)
        if (t.unsaved[i].target == target) return &t.unsaved[i];
    return nullptr;
}

bool holds_bytes(const SaveChunkEntry& e) { return e.target != nullptr && e.mask != &WHOLLY_PRESENTATION; }

// Cuts an entry into objects of `object` bytes from `first` (at most `room`).
int32_t cut(const SaveChunkEntry& e, uint32_t object, SyncObject* first, int32_t room) {
    int32_t n = 0;
    auto* bytes = static_cast<uint8_t*>(e.target);
    for (uint32_t at = 0; at < e.size && n < room; at += object, ++n)
        first[n] = SyncObject{bytes + at, std::min(object, e.size - at), e.mask};
    return n;
}

void build_object_map() {
    ObjectMap& m = g_map;
    if (m.built) return;
    m.built = true;
    const void* covered[SAVE_CHUNK_TABLE_CAPACITY + UNSAVED_STATE_CAPACITY];
    int32_t covered_count = 0;
    auto cover = [&](const SaveChunkEntry* e) { covered[covered_count++] = e->target; };
    for (int32_t t = 0; t < SYNC_TABLE_COUNT; ++t) {
        if (RECORD_CHUNK[t] == 0) continue;
        const SaveChunkEntry* e = entry_of_chunk(RECORD_CHUNK[t]);
        if (!e) continue;
        cover(e);
        const uint32_t object = CHUNKED_OBJECT[t] != 0 ? CHUNKED_OBJECT[t] : e->size / SYNC_TABLE_OBJECTS[t];
        cut(*e, object, &m.objects[sync_table_first(t)], SYNC_TABLE_OBJECTS[t]);
    }
    for (int32_t layer = 0; layer < SYNC_LAYER_INDEXES; ++layer) {
        const SaveChunkEntry* e = LAYER_CHUNK[layer] > 0    ? entry_of_chunk(static_cast<uint16_t>(LAYER_CHUNK[layer]))
                                  : LAYER_CHUNK[layer] == 0 ? entry_of_target(g_world_map.presence_bits)
                                                            : nullptr;
        if (!e || !holds_bytes(*e)) continue;
        cover(e);
        m.layer_width[layer] = static_cast<int32_t>(e->size / MAP_TILES);
        cut(*e, SYNC_LAYER_CHUNK, &m.objects[sync_table_first(SYNC_LAY) + sync_layer_position(layer, 0)],
            SYNC_LAYER_POSITIONS);
    }
    // The rest of the list, each target once, in blocks of whole records.
    const SaveChunkTable& t = g_save_chunk_table;
    SyncObject* zone = &m.objects[sync_table_first(SYNC_ZONE)];
    int32_t used = 0;
    auto add_rest = [&](const SaveChunkEntry& e) {
        if (!holds_bytes(e)) return;
        for (int32_t k = 0; k < covered_count; ++k)
            if (covered[k] == e.target) return;
        covered[covered_count++] = e.target;
        const uint32_t record = e.mask ? e.mask->record_size : 1;
        const uint32_t room = static_cast<uint32_t>(SYNC_TABLE_OBJECTS[SYNC_ZONE] - used);
        const uint32_t need = record > SYNC_ZONE_BLOCK ? 0 : (e.size + SYNC_ZONE_BLOCK - 1) / SYNC_ZONE_BLOCK;
        if (need == 0 || need > room) {
            ++m.uncovered;
            return;
        }
        used += cut(e, (SYNC_ZONE_BLOCK / record) * record, zone + used, static_cast<int32_t>(room));
    };
    for (int32_t i = 0; i < t.count && t.entries[i].target; ++i) add_rest(t.entries[i]);
    for (int32_t i = 0; i < t.unsaved_count; ++i) add_rest(t.unsaved[i]);
}

// The presentation bits of byte `at` of an object (objects start on a record).
uint8_t presentation_bits(const PresentationMask* mask, uint32_t at) {
    if (!mask) return 0;
    const uint32_t in_record = at % mask->record_size;
    uint8_t bits = 0;
    for (int32_t k = 0; k < mask->range_count; ++k) {
        const PresentationBits& p = mask->ranges[k];
        if (in_record >= p.offset && in_record < p.offset + p.length) bits |= p.bits;
    }
    return bits;
}

bool all_zero(const uint8_t* p, uint32_t n) {
    uint64_t any = 0;
    uint32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        any |= v;
    }
    for (; i < n; ++i) any |= p[i];
    return any == 0;
}

uint32_t rotate_left(uint32_t v, uint32_t n) {
    n &= 31u;
    return n == 0 ? v : (v << n) | (v >> (32u - n));
}

// `checksum_blocks` over the whole words of `size` bytes, plus the last
// partial word padded with zeros, as `add_object_sum` adds them. Runs of
// zero words (free slots, empty layers: most of a world) only turn the sum,
// one word each, so a zero block of 16 words turns it by 16 at once.
uint32_t plain_sum(const uint8_t* p, uint32_t size) {
    uint32_t sum = 0;
    uint32_t words = size / 4;
    while (words >= 16) {
        uint64_t any = 0;
        for (int32_t i = 0; i < 8; ++i) {
            uint64_t v;
            std::memcpy(&v, p + 8 * i, 8);
            any |= v;
        }
        if (any == 0) {
            sum = rotate_left(sum, 16);
        } else {
            for (int32_t i = 0; i < 16; ++i) {
                uint32_t w;
                std::memcpy(&w, p + 4 * i, 4);
                sum = rotate_left(sum + w, 1);
            }
        }
        p += 64;
        words -= 16;
    }
    const uint32_t rest = words * 4;
    for (uint32_t i = 0; i < words; ++i) {
        uint32_t w;
        std::memcpy(&w, p + 4 * i, 4);
        sum = rotate_left(sum + w, 1);
    }
    if (size % 4 != 0) {
        uint8_t last[4] = {};
        std::memcpy(last, p + rest, size % 4);
        sum += checksum_blocks(4, last);
    }
    return sum;
}

// The bytes of a mask's records that the simulation owns (0xFF less the
// presentation bits), repeated over the longest object: one array per mask.
const uint8_t* simulation_bits(const PresentationMask* mask) {
    constexpr int32_t MASKS = 16;
    static const PresentationMask* masks[MASKS] = {};
    static uint8_t bits[MASKS][SYNC_RECORD_LIMIT];
    for (int32_t k = 0; k < MASKS; ++k) {
        if (masks[k] == mask) return bits[k];
        if (masks[k] != nullptr) continue;
        masks[k] = mask;
        for (uint32_t i = 0; i < SYNC_RECORD_LIMIT; ++i) bits[k][i] = static_cast<uint8_t>(~presentation_bits(mask, i));
        return bits[k];
    }
    return nullptr;
}

}  // namespace

const char* sync_table_label(int32_t table) {
    static const char* const labels[SYNC_TABLE_COUNT] = {"CHI", "STR", "VEG",  "TRI",  "PLA",  "GAM",
                                                         "LAY", "FLY", "MOAT", "TELE", "PIDI", "ZONE"};
    return table >= 0 && table < SYNC_TABLE_COUNT ? labels[table] : "";
}

bool sync_object(int32_t table, int32_t position, SyncObject& out) {
    out = SyncObject{};
    if (table < 0 || table >= SYNC_TABLE_COUNT || position < 0 || position >= SYNC_TABLE_OBJECTS[table]) return false;
    build_object_map();
    out = g_map.objects[sync_table_first(table) + position];
    return out.data != nullptr;
}

int32_t sync_layer_width(int32_t layer) {
    if (layer < 0 || layer >= SYNC_LAYER_INDEXES) return 0;
    build_object_map();
    return g_map.layer_width[layer];
}

int32_t sync_uncovered_entries() {
    build_object_map();
    return g_map.uncovered;
}

int32_t sync_object_sum(const SyncObject& o) {
    // An object of zero bytes (a free slot, an empty chunk) sums to 0.
    if (!o.data || all_zero(o.data, o.length)) return 0;
    if (!o.mask) return static_cast<int32_t>(plain_sum(o.data, o.length));
    alignas(8) static uint8_t scratch[SYNC_RECORD_LIMIT];
    const uint8_t* keep = simulation_bits(o.mask);
    if (!keep || o.length > SYNC_RECORD_LIMIT) return 0;
    uint32_t i = 0;
    for (; i + 8 <= o.length; i += 8) {
        uint64_t d, k;
        std::memcpy(&d, o.data + i, 8);
        std::memcpy(&k, keep + i, 8);
        d &= k;
        std::memcpy(scratch + i, &d, 8);
    }
    for (; i < o.length; ++i) scratch[i] = o.data[i] & keep[i];
    return static_cast<int32_t>(plain_sum(scratch, o.length));
}

bool apply_sync_object(int32_t table, int32_t position, const uint8_t* bytes, uint32_t length) {
    SyncObject o;
    if (!bytes || !sync_object(table, position, o) || length != o.length) return false;
    if (!o.mask) {
        std::memcpy(o.data, bytes, length);
        return true;
    }
    for (uint32_t i = 0; i < length; ++i) {
        const uint8_t keep = presentation_bits(o.mask, i);
        o.data[i] = static_cast<uint8_t>((o.data[i] & keep) | (bytes[i] & ~keep));
    }
    return true;
}

int32_t compute_object_sums(int32_t* sums, int32_t* totals) {
    build_object_map();
    uint32_t all = 0;
    for (int32_t t = 0; t < SYNC_TABLE_COUNT; ++t) {
        uint32_t total = 0;
        const int32_t first = sync_table_first(t);
        for (int32_t p = 0; p < SYNC_TABLE_OBJECTS[t]; ++p) {
            const int32_t sum = sync_object_sum(g_map.objects[first + p]);
            sums[first + p] = sum;
            total += static_cast<uint32_t>(sum);
        }
        totals[t] = static_cast<int32_t>(total);
        all += total;
    }
    return static_cast<int32_t>(all);
}

void reset_sync_check() {
    SyncCheck& c = g_sync_check;
    std::memset(c.object_sums, 0, sizeof c.object_sums);
    std::memset(c.table_totals, 0, sizeof c.table_totals);
    c.splinter_queued = 0;
    c.summaries_received = 0;
}

void compute_sync_checksums(int32_t which) {
    NetSession& n = g_net_session;
    if (n.sync_skip_count != 0) {
        --n.sync_skip_count;
        return;
    }
    const int32_t slot = n.local_slot;
    if (slot < 1 || slot > MAX_PLAYER_SLOTS) return;
    n.sync_total[slot] = compute_object_sums(g_sync_check.object_sums[slot], g_sync_check.table_totals[slot]);
    // On the lock-step clock: marks from before a load never meet later ones.
    n.sync_tick[slot] = n.session_tick();
    if (which == 0) n.queue_chore(CHORE_SYNC_SUMMARY);
}

namespace {

// A player the sync check and the resynchronisation count on: in the game,
// not dropped or left out.
bool counted_slot(const NetSession& n, int32_t slot) {
    return slot >= 1 && slot <= MAX_PLAYER_SLOTS && n.slot_dpid[slot] != -1 && n.sync_excluded[slot] == 0 &&
           n.player_dropped[slot] == 0 && n.peer_gone[slot] == 0;
}

}  // namespace

void compare_sync_checksums() {
    NetSession& n = g_net_session;
    SyncCheck& c = g_sync_check;
    if (n.sync_skip_count != 0 || !n.is_host || c.splinter_queued != 0) return;
    // The host's own sums are the reference: the resynchronisation sends
    // the host's copy of whatever differs.
    const int32_t host = n.local_slot;
    if (!counted_slot(n, host) || n.sync_total[host] == 0) return;
    const int32_t reference_tick = n.sync_tick[host], reference_total = n.sync_total[host];
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s) {
        if (s == host || !counted_slot(n, s) || n.sync_total[s] == 0) continue;
        if (n.sync_tick[s] != reference_tick || n.sync_total[s] == reference_total) continue;
        c.splinter_queued = 1;
        clear_resync_answers();
        n.queue_chore(CHORE_SPLINTER);
        return;
    }
}

void chore_sync_summary(NetSession& s) {
    const int32_t own = s.local_slot >= 1 && s.local_slot <= MAX_PLAYER_SLOTS ? s.local_slot : 0;
    int32_t margin = s.ring.arrival_margin[own], total = own ? s.sync_total[own] : 0, tick = own ? s.sync_tick[own] : 0;
    s.chore_field(margin, 2, true, 0);
    s.chore_field(total, 4, true, 0);
    s.chore_field(tick, 4, true, 0);
    if (s.ring.chore_mode != CHORE_EXECUTE) return;
    // Stored under the slot of the connection it came on.
    const int32_t from = s.sender_slot;
    if (from < 1 || from > MAX_PLAYER_SLOTS || from == s.local_slot || tick < 0 || tick > s.session_tick() + 1000)
        return s.reject_chore();
    s.ring.arrival_margin[from] = static_cast<int16_t>(margin);
    s.sync_total[from] = total;
    s.sync_tick[from] = tick;
    ++g_sync_check.summaries_received;
}

}  // namespace vk
