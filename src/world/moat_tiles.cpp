/*
 * Keeps the list of tiles marked for moat digging and of dug moat, and changes the map as work on
 * them advances. A worker gets an entry from choose_moat_tile, a place to stand from
 * moat_work_position, and then advances the stage with dig_moat_step or fill_moat_step. A finished
 * dig turns the same entry into a fill entry, and a finished fill frees it. An entry is free when
 * its player is 0, and high_water bounds the scans, so it must lie above the highest used entry.
 */
#include "world/moat_tiles.h"

#include "buildings/footprints.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "net/game_facts.h"
#include "world/minimap_marks.h"
#include "military/siege_ai.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vk {

namespace {

// The clamp keeps a scan inside the array whatever high_water holds.
int32_t scan_end(const MoatTileList& list) { return std::clamp(list.high_water, 0, MOAT_TILE_SLOTS); }

// A used entry 1..15,999 whose tile is a tile of the map, or nullptr.
MoatTile* used_entry(WorldMap& map, int32_t entry) {
    if (entry < 1 || entry >= MOAT_TILE_SLOTS) return nullptr;
    MoatTile& e = map.moat_tiles.entries[entry];
    // The stored tile must also agree with x and y, since the callers index the map layers by the
    // tile but derive neighbours from the coordinates.
    if (e.player == 0 || e.tile < 0 || e.tile >= MAP_TILES || tile_at(e.x, e.y) != e.tile) return nullptr;
    return &e;
}

// The map changes of a tile that turned into moat or back into ground.
void moat_tile_changed(WorldMap& map, const MoatTile& e) {
    // Both step functions write the tile's height and flags before calling this, so the searcher
    // is refreshed from the new ground.
    TileSearcher& s = g_tile_searcher;
    (void)map;
    s.mark_tiles_dirty_around(2, e.x, e.y);
    s.refresh_tile(e.y, e.tile);
    s.regions_stale = 1;
}

}  // namespace

int32_t add_moat_tile(WorldMap& map, int32_t player, int32_t x, int32_t y, int32_t filled) {
    if (player < 1 || player > 8 || !tile_exists(x, y)) return 0;
    const int32_t tile = tile_at(x, y);
    // A listed tile keeps its entry, whatever its owner or mode, and this returns before the gold
    // test.
    if (const int32_t old = find_moat_tile(map, tile); old != 0) return old;
    if (g_game_facts.game_mode == GAME_MODE_SCENARIO_EDITOR &&
        g_structure_table.editor_gold_covers_code_106(g_net_session.local_slot) == 0)
        return 0;
    MoatTileList& list = map.moat_tiles;
    // The lowest free slot is taken, so holes left by freed entries fill up first. Starting at 1
    // leaves 0 free to mean that nothing was added.
    for (int32_t i = 1; i < MOAT_TILE_SLOTS; ++i) {
        MoatTile& e = list.entries[i];
        if (e.player != 0) continue;
        // An entry in slot 5 needs a mark of at least 6, or the scans that stop below the mark
        // would miss it.
        list.high_water = std::max(list.high_water, i + 1);
        e = MoatTile{};
        e.player = static_cast<uint8_t>(player);
        e.x = static_cast<int16_t>(x);
        e.y = static_cast<int16_t>(y);
        e.tile = tile;
        e.state = 2;
        e.mode = filled == 0 ? MOAT_MODE_DIG : MOAT_MODE_FILL;
        // Either kind of entry takes four steps: digging counts 0 to 4, filling counts 4 down to
        // 0.
        e.stage = filled == 0 ? 0 : 4;
        ++list.used_count;
        return i;
    }
    return 0;
}

int32_t find_moat_tile(const WorldMap& map, int32_t tile) {
    const MoatTileList& list = map.moat_tiles;
    const int32_t end = scan_end(list);
    // The player test matters for tile 0, because free entries are zeroed and hold that number
    // too.
    for (int32_t i = 1; i < end; ++i)
        if (list.entries[i].player != 0 && list.entries[i].tile == tile) return i;
    return 0;
}

void free_moat_tile(WorldMap& map, int32_t entry) {
    if (entry < 0 || entry >= MOAT_TILE_SLOTS) return;
    MoatTileList& list = map.moat_tiles;
    MoatTile& e = list.entries[entry];
    // Only an entry in use counts: the used count never drifts.
    if (e.player != 0 && list.used_count > 0) --list.used_count;
    // Zeroing sets player to 0, which makes the slot free. The high-water mark stays until the
    // next recount.
    e = MoatTile{};
}

void free_moat_tile_at(WorldMap& map, int32_t x, int32_t y) {
    MoatTileList& list = map.moat_tiles;
    const int32_t end = scan_end(list);
    // The scan goes on after a match, so duplicate entries for one place are all freed.
    for (int32_t i = 1; i < end; ++i) {
        const MoatTile& e = list.entries[i];
        if (e.player != 0 && e.x == x && e.y == y) free_moat_tile(map, i);
    }
}

int32_t entry_has_standing_neighbour(const WorldMap& map, int32_t region, int32_t tile, int32_t y) {
    if (tile < 0 || tile >= MAP_TILES || y < 0 || y >= MAP_ROWS) return 0;
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t n = neighbour_of(map, tile, y, d);
        if (n < 0) continue;
        // There is no lower limit on the neighbour's height: for a tile at height 0, a neighbour
        // at 16 passes and one at 17 does not.
        if (map.region_id[n] == region && map.height[n] <= map.height[tile] + 16) return 1;
    }
    return 0;
}

int32_t choose_moat_tile(WorldMap& map, int32_t player, int32_t person, int32_t mode) {
    Chimp* c = chimp_at(person);
    if (c == nullptr || c->tile < 0 || c->tile >= MAP_TILES) return -1;
    MoatTileList& list = map.moat_tiles;
    const int32_t px = c->tile_x, py = c->tile_y;
    const int32_t region = map.region_id[c->tile];
    const int32_t qx = c->moat_x(), qy = c->moat_y;
    // For a slot without a network id, the tile's ai_zone adds 10 per unit to the cost below.
    const bool networked_lord = player >= 1 && player <= MAX_PLAYER_SLOTS && g_net_session.slot_dpid[player] != -1;
    // An entry that costs 1000 or more is not chosen, even when it is the only one.
    int32_t best = 1000, result = -1;
    const int32_t end = scan_end(list);
    for (int32_t i = 0; i < end; ++i) {
        const MoatTile& e = list.entries[i];
        if (e.player == 0 || e.tile < 0 || e.tile >= MAP_TILES) continue;
        if (mode == MOAT_MODE_DIG && e.player != player) continue;
        if (mode == MOAT_MODE_FILL && e.player == player) continue;
        if (e.mode != mode) continue;
        // State 0 with a building on the tile means a lowered drawbridge covers the moat, so
        // nobody is sent there.
        if (map.building_id[e.tile] != 0 && e.state == 0) continue;
        // Each choice adds 20, so five choices without decay between them close an entry to
        // further workers.
        if (e.load >= 100) continue;
        const Chimp* first = chimp_at(map.unit_list_head[e.tile]);
        // Only the first person in the tile's list is looked at; if that one is no moat worker,
        // the tile is passed over.
        if (first != nullptr && first->moat_worker == 0) continue;
        if (mode == MOAT_MODE_FILL && entry_has_standing_neighbour(map, region, e.tile, e.y) == 0) continue;
        // A worker at (10, 10) and an entry at (14, 13) with load 20 give 4 + 3 + 20 = 27. A moat
        // point of (14, 15) adds half its distance, 2 / 2 = 1, which makes 28.
        int32_t cost = std::abs(px - e.x) + std::abs(py - e.y) + e.load;
        if (qx > 0) cost += (std::abs(qx - e.x) + std::abs(qy - e.y)) / 2;
        if (!networked_lord) cost += 10 * map.ai_zone[e.tile];
        // The strict comparison gives a tie to the lower entry.
        if (cost < best) {
            best = cost;
            result = i;
        }
    }
    if (result >= 0) {
        MoatTile& e = list.entries[result];
        // The added load steers the next workers to other entries until decay_moat_loads wears it
        // off. Candidates have a load below 100, so the sum is at most 119 and fits int8_t.
        e.load = static_cast<int8_t>(std::min(127, e.load + 20));
    }
    return result;
}

int32_t moat_work_position(WorldMap& map, int32_t entry, int32_t mode, int32_t worker_x, int32_t worker_y) {
    const MoatTile* e = used_entry(map, entry);
    if (e == nullptr) return 0;
    MoatTileList& list = map.moat_tiles;
    if (mode == MOAT_MODE_DIG) {
        // A digger stands on the marked tile itself; work_tile is not written in this mode.
        list.work_x = e->x, list.work_y = e->y;
        return e->tile;
    }
    if (mode != MOAT_MODE_FILL) return 0;
    const int32_t worker = tile_at(worker_x, worker_y);
    if (worker < 0) return 0;
    const int32_t region = map.region_id[worker];
    // A filler stands beside the moat. The first neighbour in direction order that fits is taken,
    // not the nearest one.
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t n = neighbour_of(map, e->tile, e->y, d);
        if (n < 0 || !tile_exists(e->x + DIRECTION_STEPS[d].dx, e->y + DIRECTION_STEPS[d].dy)) continue;
        // The height limit is measured from the worker's own tile here, while
        // entry_has_standing_neighbour measures from the moat tile.
        if (map.height[n] > map.height[worker] + 16 || map.region_id[n] != region) continue;
        list.work_x = e->x + DIRECTION_STEPS[d].dx;
        list.work_y = e->y + DIRECTION_STEPS[d].dy;
        // work_tile names the moat tile to be filled, while the return value is the neighbour to
        // stand on.
        list.work_tile = e->tile;
        return n;
    }
    return 0;
}

int32_t dig_moat_step(WorldMap& map, int32_t entry) {
    MoatTile* e = used_entry(map, entry);
    if (e == nullptr) return 0;
    // Steps one to three only raise the stage; the fourth changes the map.
    const int32_t stage = e->stage + 1;
    if (stage <= 3) {
        e->stage = static_cast<uint8_t>(stage);
        return 0;
    }
    e->stage = 4;
    // The entry stays with its owner but now draws other lords' fillers, who start without the
    // diggers' load.
    e->load = 0;
    e->mode = MOAT_MODE_FILL;
    const int32_t t = e->tile;
    map.height[t] = 0;
    map.tile_flags[t] = (map.tile_flags[t] & ~(TILE_MOAT_MARKED | TILE_PITCH_DITCH)) | TILE_MOAT;
    map.texture_kind[t] = 0;
    moat_tile_changed(map, *e);
    minimap_request_redraw(1);
    return 1;
}

int32_t fill_moat_step(WorldMap& map, int32_t entry) {
    MoatTile* e = used_entry(map, entry);
    if (e == nullptr) return 0;
    const int32_t stage = e->stage - 1;
    if (stage >= 1) {
        e->stage = static_cast<uint8_t>(stage);
        return 0;
    }
    // The copy is needed because freeing the entry zeroes it, while the tile number is still used
    // afterwards.
    const MoatTile done = *e;
    const int32_t t = done.tile;
    // Filled ground gets height 8, whatever height it had before it was dug.
    map.height[t] = 8;
    map.tile_flags[t] &= ~TILE_MOAT;
    moat_tile_changed(map, done);
    free_moat_tile(map, entry);
    if (map.building_id[t] != 0) draw_building_footprint(map.building_id[t]);
    minimap_request_redraw(1);
    return 1;
}

void unmark_moat_tile(WorldMap& map, int32_t tile) {
    if (tile < 0 || tile >= MAP_TILES || (map.tile_flags[tile] & TILE_MOAT_MARKED) == 0) return;
    const int32_t y = TILE_ROW[static_cast<size_t>(tile)];
    free_moat_tile_at(map, tile_x(tile, y), y);
    map.tile_flags[tile] &= ~TILE_MOAT_MARKED;
}

void set_moat_tile_state(WorldMap& map, int32_t tile, int32_t state) {
    const int32_t e = find_moat_tile(map, tile);
    // Entry 0 means the tile is not listed, and then nothing is stored.
    if (e != 0) map.moat_tiles.entries[e].state = static_cast<int16_t>(state);
}

void clear_moat_tiles(WorldMap& map) {
    std::memset(map.moat_tiles.entries, 0, sizeof(map.moat_tiles.entries));
    // The high-water mark is left alone; a mark that is too high only makes the scans pass over
    // free entries.
    map.moat_tiles.used_count = 0;
}

void recount_moat_tiles(WorldMap& map) {
    MoatTileList& list = map.moat_tiles;
    list.high_water = 0;
    // Searching from the top down, the first used entry settles the mark: entry 40 gives 41. As
    // the mark is not saved, a loaded list needs this call.
    for (int32_t i = MOAT_TILE_SLOTS - 1; i > 0; --i) {
        if (list.entries[i].player != 0) {
            list.high_water = i + 1;
            break;
        }
    }
}

void prune_moat_tiles(WorldMap& map) {
    MoatTileList& list = map.moat_tiles;
    // All slots are visited, so the result does not depend on the high-water mark.
    for (int32_t i = 1; i < MOAT_TILE_SLOTS; ++i) {
        MoatTile& e = list.entries[i];
        if (e.player == 0) continue;
        // Entries reach here checked: their tile is a tile of the map.
        if (e.tile < 0 || e.tile >= MAP_TILES) continue;
        const uint32_t f = map.tile_flags[e.tile];
        // A building on the tile keeps the entry, as a lowered drawbridge may cover the moat.
        if ((f & (TILE_MOAT | TILE_MOAT_MARKED)) != 0 || map.building_id[e.tile] != 0) continue;
        free_moat_tile(map, i);
    }
}

void decay_moat_loads() {
    WorldMap& map = g_world_map;
    // Recounting first also lowers the mark after entries at the top were freed.
    recount_moat_tiles(map);
    MoatTileList& list = map.moat_tiles;
    const int32_t end = scan_end(list);
    for (int32_t i = 1; i < end; ++i) {
        MoatTile& e = list.entries[i];
        // The 20 from one choice is gone after 20 calls.
        if (e.player != 0 && e.load > 0) --e.load;
    }
}

void reassign_moat_tiles(int32_t from, int32_t to) {
    // An owner of 0 would turn used entries into free ones without lowering the used count.
    if (to < 1 || to > 8) return;
    MoatTileList& list = g_world_map.moat_tiles;
    const int32_t end = scan_end(list);
    for (int32_t i = 1; i < end; ++i) {
        MoatTile& e = list.entries[i];
        if (e.player != 0 && e.player == from) e.player = static_cast<uint8_t>(to);
    }
}

}  // namespace vk
