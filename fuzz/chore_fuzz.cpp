// libFuzzer harness of the commands received from peers: every packet goes
// through the session's receive path (NetSession::receive_chore) as the
// transport hands it over, from a sender with a lord, an unknown sender or
// none; the lock-step ones then run at their ticks through the session's
// handler table. Every type and every handler the table holds is reached,
// so handlers added later are fuzzed without a change here. Nothing may read
// past a payload or write outside the game's tables.
//
// The commands act on a world in play (built once): a flat map of size 400
// where each of lords 1 to 4 holds goods and gold, live buildings of the
// kinds the commands name (workshop, house, tower, gate, drawbridge, dog
// cage, market, barracks, engineers' guild, keep, stockpile, granary) and a
// few persons. The building in table slot n has serial n. Every run starts
// from that world again: the synchronised state (the saved-data chunks and
// the unsaved state on their list) is copied back before it.
//
// Input: a mode byte (modulo 4: 0 a networked game of four lords, this
// machine lord 1; 1 the map editor, not networked; 2 a single-player game;
// 3 no world in play), then records of type (u8, modulo the type count),
// sender (u8, modulo 8: players 1 to 4 hold lords 1 to 4, the others are
// unknown ids), tick (i8 added to the current tick), a length byte (below
// 0xC0 the type's own length, else a u16 modulo 2,048 follows) and that many
// payload bytes.
// Seeds: one command of each type at its own length in every mode, and
// commands naming the world's buildings (vk-fuzz-seeds).
#include "fuzz_support.h"

#include "buildings/build_undo.h"
#include "buildings/building_types.h"
#include "buildings/game_tick.h"
#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/chore_types.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "ui/screens.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace vk;

namespace {

// The buildings every lord holds, in the order they take table slots.
constexpr int32_t LORD_BUILDINGS[] = {
    BUILDING_FLETCHER,        BUILDING_HOUSE,    BUILDING_TOWER_3,    BUILDING_GATE_WOOD,
    BUILDING_DRAWBRIDGE,      BUILDING_DOG_CAGE, BUILDING_TRADEPOST,  BUILDING_BARRACKS_WOOD,
    BUILDING_ENGINEERS_GUILD, BUILDING_KEEP_1,   BUILDING_GOODS_YARD, BUILDING_GRANARY,
};
constexpr int32_t LORD_PERSONS[] = {PERSON_PEASANT, PERSON_ARCHER, PERSON_SPEARMAN, PERSON_DOG, PERSON_MANGONEL};

void flat_world() {
    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;
    m.reset_world_for_new_map();
    m.set_playable_size(400);
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((m.tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
        m.height[t] = 8;
        m.base_height[t] = 8;
    }
    s.clear_region_links();
    s.refresh_all_tiles();
    s.relabel_regions(RELABEL_NOW);
}

void populate() {
    StructureTable& table = g_structure_table;
    LordsState& lords = g_lords_state;
    serial_counter = 1;
    for (int32_t lord = 1; lord <= 4; ++lord) {
        LordRecord& l = lords.lords[lord];
        for (int32_t g = 0; g < GOOD_SLOTS; ++g) l.goods[g] = 200;
        l.goods[GOOD_GOLD] = 5000;
        const int32_t x0 = 60 + 70 * lord;
        int32_t n = 0;
        for (int32_t type : LORD_BUILDINGS) {
            const int32_t x = x0 + 12 * (n % 4), y = 120 + 12 * (n / 4);
            ++n;
            const int32_t slot = table.create_structure(lord, x, y, 8, type, 3, 0, 0);
            if (slot == 0) continue;
            table.slots[slot].state = STRUCTURE_LIVE;
            table.slots[slot].serial = slot;
        }
        n = 0;
        for (int32_t type : LORD_PERSONS) {
            const int32_t x = x0 + 2 * n++, y = 170;
            g_chimp_manager.spawn_chimp(lord, 0, x * 8, y * 8, 8, type);
        }
        // A wall piece of the lord's next to its buildings.
        WorldMap& m = g_world_map;
        const int32_t wall = tile_at(x0, 180);
        if (wall >= 0) {
            m.tile_flags[wall] |= TILE_WALL;
            m.height[wall] = 98;
            m.owner[wall] = static_cast<uint8_t>(lord - 1);
        }
    }
}

// The world every run starts from: the saved-data chunks' targets.
struct Snapshot {
    std::vector<void*> target;
    std::vector<std::vector<uint8_t>> bytes;

    void take() {
        const SaveChunkTable& t = g_save_chunk_table;
        for (int32_t e = 0; e < t.count; ++e) add(t.entries[e]);
        for (int32_t e = 0; e < t.unsaved_count; ++e) add(t.unsaved[e]);
    }
    void add(const SaveChunkEntry& entry) {
        void* p = entry.target;
        if (p == nullptr || entry.size == 0) return;
        for (void* q : target)
            if (q == p) return;
        target.push_back(p);
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.emplace_back(b, b + entry.size);
    }
    void restore() const {
        for (size_t i = 0; i < target.size(); ++i) std::memcpy(target[i], bytes[i].data(), bytes[i].size());
    }
};

const Snapshot& world() {
    static const Snapshot* snapshot = [] {
        flat_world();
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_screen_state.screen = SCREEN_GAME;
        publish_game_facts();
        populate();
        auto* s = new Snapshot();
        s->take();
        return s;
    }();
    return *snapshot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    world().restore();
    g_build_undo = BuildUndo{};
    fuzz::Input in{data, size};
    const int32_t mode = in.u8() % 4;

    NetSession& s = g_net_session;
    s.reset_chore_ring();
    s.handlers = chore_handler_table;
    s.networked = mode == 0 ? 1 : 0;
    s.is_host = 0;
    s.local_slot = 1;
    s.local_dpid = 1;
    s.sender_slot = 1;
    s.editor_owner = 1;
    s.sync_state = 0;
    s.wait_state = 0;
    s.catch_up_speed = 1;
    s.chore_latency = 0;
    s.high_peer_tick = 0;
    s.packet_sink = nullptr;
    const bool one_machine = mode == 1 || mode == 2;
    for (int32_t slot = 0; slot <= MAX_PLAYER_SLOTS; ++slot)
        s.slot_dpid[slot] = slot >= 1 && slot <= (one_machine ? 1 : 4) ? slot : -1;
    g_screen_state.screen = SCREEN_GAME;
    publish_game_facts();
    g_game_facts.game_in_progress = mode == 3 ? 0 : 1;
    g_game_facts.game_mode = mode == 0   ? GAME_MODE_MULTIPLAYER
                               : mode == 1 ? GAME_MODE_MAP_EDITOR
                                           : GAME_MODE_MILITARY;
    tick_counter = 1000;

    static const int32_t SENDERS[8] = {1, 2, 3, 4, 0, -1, 77, 1 << 30};
    for (int32_t packets = 0; packets < 256 && !in.done(); ++packets) {
        const int32_t type = in.u8() % CHORE_TYPE_COUNT;
        const int32_t sender = SENDERS[in.u8() % 8];
        const int32_t tick = tick_counter + static_cast<int8_t>(in.u8());
        const uint8_t length_byte = in.u8();
        const size_t wanted = length_byte < 0xC0 ? static_cast<size_t>(chore_type_table[type].length) : in.u16() % 2048;
        const uint8_t* payload = nullptr;
        const size_t length = in.take(wanted, payload);
        const int32_t dropped = s.ring.dropped_chore_count;
        const int32_t taken = s.receive_chore(type, sender, tick, payload, static_cast<int32_t>(length));
        if (taken != 0 && taken != 1) std::abort();
        if (taken == 0 && s.ring.dropped_chore_count <= dropped) std::abort();  // every drop is counted
        if (s.count_pending_chores() > CHORE_RING_SIZE) std::abort();
    }
    // Every tick the stored commands may fall due at.
    for (int32_t t = 0; t < 130; ++t) {
        ++tick_counter;
        s.run_due_chores();
    }
    s.networked = 0;
    g_game_facts.game_in_progress = 0;
    return 0;
}
