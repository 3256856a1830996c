/*
 * Puts plants and rocks onto the tile layers of the world map, takes them off again, and drives
 * the editor's brushes, eraser and pointer preview. A placement first tests the cells it needs,
 * then asks g_vegetation for a slot, and writes the map only once it has one, so a refusal leaves
 * the map as it was. The plant_id layer links a tile back to its record: values below ROCK_ID_BASE
 * are plant slots, values above it are the base plus a rock slot. After a placement the tile
 * searcher is told to refresh the tiles and rebuild its regions. The preview writes only markers
 * and the placement result.
 */
#include "world/editor_plants.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/sprites/sprite_store.h"
#include "net/game_facts.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

namespace {

// One of these flags on a brush cell refuses a growing plant. The outer border is not among them
// because it ends the walk in place_growing_plant instead of refusing.
constexpr uint32_t PLANT_CANCEL_MASK =
    TILE_WALL | TILE_FOOTPRINT_OPEN | TILE_RIVER | TILE_FOOTPRINT_SOLID | TILE_ROUGH_BLOCKING;
// Both border rings refuse a rock, whereas a plant's area may run up to the outer border. Water
// and rivers are not listed, since ROCK_KEEP_MASK strips them from the cells a rock takes.
constexpr uint32_t ROCK_CANCEL_MASK = TILE_BORDER_OUTER | TILE_BORDER_INNER | TILE_FOOTPRINT_OPEN;
// What a rock cell keeps of its flags: water, ditches, ores, rivers, marsh
// and moats go.
constexpr uint32_t ROCK_KEEP_MASK = 0x1FC1FFB6u;

// Sizes outside 0..7 give 0 cells, so the loops that use this count do nothing instead of reading
// past the table.
int32_t brush_cells(int32_t s) { return s >= 0 && s < 8 ? BRUSH_CELL_COUNTS[s] : 0; }

// Building types the eraser removes from any of their cells.
bool erasable_from_anywhere(int32_t type) {
    return (type >= BUILDING_GATE_MAIN && type <= BUILDING_DRAWBRIDGE) || type == BUILDING_PARADE_GROUND_OIL ||
           type == BUILDING_PARADE_GROUND_ENGINEERS ||
           (type >= BUILDING_CAMPGROUND && type <= BUILDING_PARADE_GROUND_TUNNELLERS) || type == BUILDING_KILLING_PIT ||
           type == BUILDING_KEEP_DOOR;
}

// The ring cells are offsets from the corner of a square of side 2r + 1, so the centre of ring r
// lies at (r, r). RING_1, for example, holds the four edge neighbours of (1, 1) in a 3 by 3
// square.
constexpr RingCell RING_0[] = {{0, 0}};
constexpr RingCell RING_1[] = {{1, 0}, {0, 1}, {2, 1}, {1, 2}};
constexpr RingCell RING_2[] = {{1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}, {0, 3},
                               {4, 1}, {4, 2}, {4, 3}, {1, 4}, {2, 4}, {3, 4}};
constexpr RingCell RING_3[] = {{2, 0}, {3, 0}, {4, 0}, {1, 1}, {5, 1}, {0, 2}, {0, 3}, {0, 4},
                               {1, 5}, {6, 2}, {6, 3}, {6, 4}, {5, 5}, {2, 6}, {3, 6}, {4, 6}};
constexpr RingCell RING_4[] = {{3, 0}, {4, 0}, {5, 0}, {2, 1}, {6, 1}, {1, 2}, {7, 2}, {0, 3}, {0, 4}, {0, 5},
                               {8, 3}, {8, 4}, {8, 5}, {1, 6}, {7, 6}, {2, 7}, {6, 7}, {3, 8}, {4, 8}, {5, 8}};
constexpr RingCell RING_5[] = {{3, 0}, {4, 0}, {5, 0}, {6, 0},  {7, 0},  {2, 1},  {1, 2},  {8, 1},  {9, 2},  {0, 3},
                               {0, 4}, {0, 5}, {0, 6}, {0, 7},  {10, 3}, {10, 4}, {10, 5}, {10, 6}, {10, 7}, {1, 8},
                               {2, 9}, {9, 8}, {8, 9}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10}};
constexpr RingCell RING_6[] = {{4, 0},   {5, 0},  {6, 0},  {7, 0},  {8, 0},  {3, 1},  {2, 2},  {9, 1},
                               {10, 2},  {11, 3}, {12, 4}, {12, 5}, {12, 6}, {12, 7}, {12, 8}, {11, 9},
                               {10, 10}, {0, 4},  {0, 5},  {0, 6},  {0, 7},  {0, 8},  {1, 3},  {1, 9},
                               {2, 10},  {3, 11}, {4, 12}, {5, 12}, {6, 12}, {7, 12}, {8, 12}, {9, 11}};
constexpr RingCell RING_7[] = {{5, 0},  {6, 0},  {7, 0},   {8, 0},   {9, 0},   {3, 1},  {4, 1},   {2, 2},
                               {10, 1}, {11, 1}, {12, 2},  {13, 3},  {13, 4},  {14, 5}, {14, 6},  {14, 7},
                               {14, 8}, {14, 9}, {13, 10}, {13, 11}, {12, 12}, {0, 5},  {0, 6},   {0, 7},
                               {0, 8},  {0, 9},  {1, 3},   {1, 4},   {1, 10},  {1, 11}, {2, 12},  {3, 13},
                               {4, 13}, {5, 14}, {6, 14},  {7, 14},  {8, 14},  {9, 14}, {10, 13}, {11, 13}};
struct RingTable {
    const RingCell* cells;
    int32_t count;
};
// The counts are written by hand and must equal the array lengths, because a reader of
// ring_outline has nothing else to bound its loop.
constexpr RingTable RING_OUTLINES[8] = {{RING_0, 1},  {RING_1, 4},  {RING_2, 12}, {RING_3, 16},
                                        {RING_4, 20}, {RING_5, 28}, {RING_6, 32}, {RING_7, 40}};

}  // namespace

// Hands out a pointer into the constant tables, which the caller must not free. The pointer is
// written without a test, so cells must not be null; a radius outside 0..7 yields a null pointer
// and a count of 0.
int32_t ring_outline(int32_t r, const RingCell** cells) {
    if (r < 0 || r > 7) {
        *cells = nullptr;
        return 0;
    }
    *cells = RING_OUTLINES[r].cells;
    return RING_OUTLINES[r].count;
}

// Integer division groups the kinds in fours: 7 / 4 + 1 is 2 and 8 / 4 + 1 is 3. The 0 for a kind
// out of range is what editor_place_rock_facing takes as a refusal.
int32_t rock_kind_size(int32_t kind) { return kind >= 0 && kind < 16 ? kind / 4 + 1 : 0; }

// The rotation changes only the piece. dx and dy come from i alone, so code that needs just the
// cells gets the same ones in each view.
FootprintCellPos footprint_cell_at(int32_t i, int32_t n, int32_t rotation) {
    // An index or side out of range falls back to the corner cell with piece 0, which looks like a
    // valid answer; callers keep i below n * n themselves.
    if (n < 1 || i < 0 || i >= n * n) return {0, 0, 0};
    const int32_t x = i % n, y = i / n;
    // Turn the cell so that the drawing order of the rotation runs like
    // rotation 0's: diagonals u + v from the corner, larger u first.
    int32_t u = x, v = y;
    switch (rotation) {
        case 2: u = y, v = n - 1 - x; break;
        case 4: u = n - 1 - x, v = n - 1 - y; break;
        case 6: u = n - 1 - y, v = x; break;
        default: break;
    }
    // Counts the cells drawn before this one: the full diagonals 0..d-1, then those on its own
    // diagonal with a larger u. The piece runs backwards from that. For n = 2 and rotation 0, cell
    // (0, 0) has 0 before it and gets piece 3, (1, 0) gets 2, (0, 1) gets 1 and (1, 1) gets 0.
    const int32_t d = u + v;
    int32_t before = 0;
    for (int32_t k = 0; k < d; ++k) before += std::min(k, n - 1) - std::max(0, k - n + 1) + 1;
    before += std::min(d, n - 1) - u;
    return {x, y, n * n - 1 - before};
}

void mark_plant_area(int32_t slot, int32_t clear) {
    if (slot < 1 || slot >= PLANT_SLOTS) return;
    const Plant& p = g_vegetation.plants[slot];
    WorldMap& m = g_world_map;
    // A record whose tile index disagrees with its own coordinates is ignored, so that no flags
    // are changed around the wrong tile.
    if (p.tile < 0 || tile_at(p.tile_x, p.tile_y) != p.tile) return;
    const int32_t n = brush_cells(plant_size(p.type, p.stage));
    int32_t t = p.tile, ty = p.tile_y;
    for (int32_t i = 0; i < n; ++i) {
        // area_cell moves t and ty on to cell i of the walk; both carry over between steps, so
        // they must start at the centre and the cells must be taken in order.
        m.area_cell(AREA_FLOOD_ORDER, i, t, ty, p.tile, p.tile_y);
        const uint32_t f = m.tile_flags[t];
        if ((f & TILE_BORDER_OUTER) != 0) break;
        if ((f & (TILE_WATER | TILE_MARSH | TILE_MOAT)) != 0) continue;
        if (clear != 0) m.tile_flags[t] &= ~TILE_PLANT_AREA;
        else m.tile_flags[t] |= TILE_PLANT_AREA;
    }
    g_tile_searcher.mark_tiles_dirty_around(7, p.tile_x, p.tile_y);
}

// The plant's own tile is cleared before the size is looked at, so a plant of size 0 still loses
// its id and flag. The area is then cleared as a square with the plant's tile as its corner; cells
// off the map are passed over.
void remove_plant_footprint(int32_t slot) {
    if (slot < 1 || slot >= PLANT_SLOTS) return;
    const Plant& p = g_vegetation.plants[slot];
    WorldMap& m = g_world_map;
    if (p.tile < 0 || tile_at(p.tile_x, p.tile_y) != p.tile) return;
    m.plant_id[p.tile] = 0;
    m.tile_flags[p.tile] &= ~TILE_PLANT;
    // The clamp bounds the loop to 169 cells whatever size the record holds.
    const int32_t n = std::clamp<int32_t>(p.size, 0, 13);
    for (int32_t i = 0; i < n * n; ++i) {
        const FootprintCellPos c = footprint_cell_at(i, n, m.rotation);
        const int32_t t = tile_at(p.tile_x + c.dx, p.tile_y + c.dy);
        if (t >= 0) m.tile_flags[t] &= ~TILE_PLANT_AREA;
    }
}

void remove_rock_footprint(int32_t slot) {
    if (slot < 1 || slot >= ROCK_SLOTS) return;
    const Rock& r = g_vegetation.rocks[slot];
    WorldMap& m = g_world_map;
    const int32_t n = std::clamp<int32_t>(r.size, 0, 4);
    for (int32_t i = 0; i < n * n; ++i) {
        const FootprintCellPos c = footprint_cell_at(i, n, m.rotation);
        const int32_t t = tile_at(r.tile_x + c.dx, r.tile_y + c.dy);
        // Only the cells the rock holds: a rock dropped after a load must not
        // take another plant's or rock's marks.
        if (t < 0 || m.plant_id[t] != ROCK_ID_BASE + slot) continue;
        m.tile_flags[t] &= ~TILE_ROUGH_BLOCKING;
        m.plant_id[t] = 0;
    }
}

void stamp_rock_footprint(int32_t slot) {
    if (slot < 1 || slot >= ROCK_SLOTS || g_vegetation.rocks[slot].status == 0) return;
    const Rock& r = g_vegetation.rocks[slot];
    WorldMap& m = g_world_map;
    const int32_t n = std::clamp<int32_t>(r.size, 1, 4);
    // The rock's facing and the view's rotation add up to the side seen; the double remainder
    // keeps the result in 0..7 for a negative sum too.
    const int32_t d = ((r.direction + m.rotation) % 8 + 8) % 8;
    // The sprites hold one block of n * n pieces for each of the four sides. A size 2 rock with
    // direction 6 under rotation 4 gives d = 2 and block 4; with frame 1 its corner cell has piece
    // 0 and shows image first + 4.
    const int32_t block = (d / 2) * n * n;
    const int32_t collection = std::clamp<int32_t>(r.collection, 0, GM1_MAX_COLLECTION);
    const int32_t first = static_cast<int32_t>(g_sprite_store.collection_first_image[collection]);
    for (int32_t i = 0; i < n * n; ++i) {
        const FootprintCellPos c = footprint_cell_at(i, n, m.rotation);
        const int32_t t = tile_at(r.tile_x + c.dx, r.tile_y + c.dy);
        // Wall tiles keep the ground sprite they have.
        if (t < 0 || (m.tile_flags[t] & TILE_WALL) != 0) continue;
        m.ground_sprite[t] = static_cast<int16_t>(first + r.frame - 1 + block + c.piece);
    }
}

void place_growing_plant(int32_t x, int32_t y, int32_t build_code) {
    WorldMap& m = g_world_map;
    const int32_t kind = plant_kind_of_build_code(build_code);
    const int32_t tile = tile_at(x, y);
    if (kind == 0 || tile < 0) return;
    // The plant is placed at stage 3, and its size at that stage decides which cells are tested.
    const int32_t s = plant_size(kind, 3);
    if ((m.tile_flags[tile] & SEED_BLOCK_MASK) != 0) return;
    int32_t t = tile, ty = y;
    for (int32_t i = 0; i < brush_cells(s); ++i) {
        m.area_cell(AREA_FLOOD_ORDER, i, t, ty, tile, y);
        const uint32_t f = m.tile_flags[t];
        if ((f & TILE_BORDER_OUTER) != 0) break;
        // The whole area must be free of other plant and rock ids, not only the centre. Nothing
        // has been written yet, so returning here needs no undoing.
        if ((f & PLANT_CANCEL_MASK) != 0 || m.plant_id[t] != 0) return;
    }
    // A tree the check after a load would thin out is not planted: the map
    // keeps every tree it shows.
    if (kind >= 1 && kind <= 4 && g_vegetation.tree_too_close(x, y)) return;
    const int32_t slot = g_vegetation.plant_add(x, y, kind, s, 0, 0, 3);
    if (slot == 0) return;
    m.tile_flags[tile] &= ~TILE_ROUGH_BLOCKING;
    m.tile_flags[tile] |= TILE_PLANT;
    m.plant_id[tile] = static_cast<int16_t>(slot);
    // Must come after plant_add, because mark_plant_area reads the tile, type and stage from the
    // new record.
    mark_plant_area(slot, 0);
    g_tile_searcher.refresh_tile(y, tile);
    g_tile_searcher.regions_stale = 1;
}

void editor_place_rock(int32_t x, int32_t y, int32_t kind) {
    editor_place_rock_facing(x, y, kind, g_world_map.preview_direction);
}

// Trees placed early in the walk can refuse later ones, since place_growing_plant tests ids and
// tree distance against the map as it then stands. The walk order is therefore part of the result
// and must be the same on each machine.
void editor_place_plant(int32_t x, int32_t y, int32_t size) {
    WorldMap& m = g_world_map;
    const int32_t centre = tile_at(x, y);
    if (centre < 0) return;
    const int32_t n = brush_cells(size);
    int32_t t = centre, ty = y;
    for (int32_t i = 0; i < n; ++i) {
        m.area_cell(AREA_FLOOD_ORDER, i, t, ty, centre, y);
        if ((m.tile_flags[t] & TILE_BORDER_MASK) != 0) break;
        const uint32_t r = static_cast<uint16_t>(m.tile_random[t]);
        // The two low bits choose the cell and the next two the tree. A value of 12 passes and
        // gives build code 40 + 3 = 43; 13 has a low bit set and is skipped.
        if ((r & 3) != 0) continue;
        place_growing_plant(tile_x(t, ty), ty, 40 + static_cast<int32_t>((r >> 2) & 3));
    }
}

void editor_place_rock_facing(int32_t x, int32_t y, int32_t kind, int32_t facing) {
    WorldMap& m = g_world_map;
    const int32_t size = rock_kind_size(kind);
    if (size == 0) return;
    int32_t low = 1000, high = 0;
    for (int32_t i = 0; i < size * size; ++i) {
        const FootprintCellPos c = footprint_cell_at(i, size, m.rotation);
        const int32_t t = tile_at(x + c.dx, y + c.dy);
        if (t < 0) return;  // a cell off the map cancels like a border cell
        if ((m.tile_flags[t] & ROCK_CANCEL_MASK) != 0 || m.plant_id[t] != 0) return;
        low = std::min<int32_t>(low, m.height[t]);
        high = std::max<int32_t>(high, m.height[t]);
    }
    // The rock stands on level ground halfway between its lowest and highest cell, rounded down:
    // heights 8 and 11 give 9.
    const int32_t level = low + (high - low) / 2;
    // The mask makes the facing even and within 0..6, so 3 becomes 2 and 7 becomes 6.
    const int32_t slot = g_vegetation.rock_add(x, y, kind + 1, size, facing & 6);
    if (slot == 0) return;
    for (int32_t i = 0; i < size * size; ++i) {
        const FootprintCellPos c = footprint_cell_at(i, size, m.rotation);
        // No test for a tile off the map is needed here, as the first loop has already returned if
        // there was one.
        const int32_t t = tile_at(x + c.dx, y + c.dy);
        m.height[t] = m.base_height[t] = static_cast<uint8_t>(level);
        m.tile_flags[t] = (m.tile_flags[t] & ROCK_KEEP_MASK) | TILE_ROUGH_BLOCKING;
        m.texture_kind[t] = 0;
        m.plant_id[t] = static_cast<int16_t>(ROCK_ID_BASE + slot);
    }
    // The cells are blocked now: their step masks and their neighbours'.
    for (int32_t i = 0; i < size * size; ++i) {
        // A separate loop, so that each refresh sees the final flags of all the rock's cells and
        // not a half-written footprint.
        const FootprintCellPos c = footprint_cell_at(i, size, m.rotation);
        g_tile_searcher.refresh_tile(y + c.dy, tile_at(x + c.dx, y + c.dy));
    }
    g_tile_searcher.mark_tiles_dirty_around(9, x, y);
    g_tile_searcher.regions_stale = 1;
    m.blend_request = 1;
}

namespace {

// Restores the earlier value rather than 0, so a caller that had already set quiet removal keeps
// it.
void delete_quietly(int32_t slot) {
    StructureTable& st = g_structure_table;
    const int32_t was = st.quiet_removal;
    st.quiet_removal = 1;
    st.delete_structure_and_linked(slot);
    st.quiet_removal = was;
}

void erase_building_on(int32_t tile) {
    WorldMap& m = g_world_map;
    const int32_t b = m.building_id[tile];
    const Structure* s = g_structure_table.used(b);
    if (s == nullptr) return;
    const bool on_footprint = (m.tile_flags[tile] & (TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID)) != 0;
    // A building's id can lie on tiles outside its footprint flags; there the eraser takes only
    // the types listed in erasable_from_anywhere.
    if (!on_footprint && !erasable_from_anywhere(s->type)) return;
    const LordRecord* lord = g_lords_state.lord(s->owner);
    if (lord != nullptr) {
        const int32_t keep = lord->key_buildings[KEY_BUILDING_KEEP].slot;
        const int32_t yard = lord->key_buildings[KEY_BUILDING_GOODS_YARD].slot;
        // A keep and its stockpile go together.
        if (b == keep && yard != 0 && yard != b && g_structure_table.used(yard) != nullptr) delete_quietly(yard);
        else if (s->type == BUILDING_GOODS_YARD && keep != 0 && keep != b && g_structure_table.used(keep) != nullptr)
            delete_quietly(keep);
    }
    // Asked again because deleting the linked keep or yard may already have removed this building.
    if (g_structure_table.used(b) != nullptr) delete_quietly(b);
}

}  // namespace

void editor_erase(int32_t x, int32_t y, int32_t size) {
    WorldMap& m = g_world_map;
    const int32_t centre = tile_at(x, y);
    if (centre < 0) return;
    const int32_t n = brush_cells(size);
    // Each pass walks the whole brush from the centre again: plants and rocks first, then
    // buildings, then people.
    for (int32_t pass = 0; pass < 3; ++pass) {
        int32_t t = centre, ty = y;
        for (int32_t i = 0; i < n; ++i) {
            m.area_cell(AREA_FLOOD_ORDER, i, t, ty, centre, y);
            if ((m.tile_flags[t] & TILE_BORDER_MASK) != 0) break;
            const int32_t tx = tile_x(t, ty);
            if (pass == 0) {
                const int32_t id = m.plant_id[t];
                // place_growing_plant writes its id on a single tile, so the brush must cover that
                // tile to remove the plant. A rock's id is on all its cells, so touching one is
                // enough.
                if (id > 0 && id < ROCK_ID_BASE && g_vegetation.plant(id) != nullptr) {
                    g_vegetation.plant_remove(id);
                    g_tile_searcher.mark_tiles_dirty_around(3, tx, ty);
                    g_tile_searcher.regions_stale = 1;
                } else if (id > ROCK_ID_BASE && g_vegetation.rock(id - ROCK_ID_BASE) != nullptr) {
                    g_vegetation.rock_remove(id - ROCK_ID_BASE);
                    g_tile_searcher.mark_tiles_dirty_around(8, tx, ty);
                    g_tile_searcher.regions_stale = 1;
                }
            } else if (pass == 1) {
                erase_building_on(t);
            } else {
                // The tile's person list, bounded by the table's size.
                int32_t c = m.unit_list_head[t];
                // The step count stops the walk even if the links form a loop, and the range test
                // on c keeps a bad link from indexing outside the slots. People are only given
                // status 3 here and stay linked, so next_chimp remains usable.
                for (int32_t k = 0; k < CHIMP_SLOTS && c > 0 && c < CHIMP_SLOTS; ++k) {
                    Chimp& p = g_chimp_manager.slots[c];
                    if (p.status == 0) break;
                    p.status = 3;
                    c = p.next_chimp;
                }
            }
        }
    }
}

void editor_brush_preview(int32_t x, int32_t y, int32_t mode) {
    WorldMap& m = g_world_map;
    // Set before the early return, so the result is 1 even when the pointer is off the map or the
    // mode shows no marker.
    g_world_map.placement_result = 1;
    const int32_t centre = tile_at(x, y);
    if (mode == 59 || centre < 0) return;
    int32_t marker = 56;
    bool centre_only = false;
    switch (mode) {
        case 2:
        case 3:
        case 23:
        case 36:
        case 37:
        case 39: marker = 62; break;
        case 4:
        case 9:
        case 14:
        case 17:
        case 45:
        case 106: marker = 57; break;
        case 8:
        case 15: marker = 58; break;
        case 10:
        case 11:
        case 12:
        case 13:
        case 16: marker = 59; break;
        case 18: marker = 60; break;
        case 44:
        case 49: marker = 61; break;
        default:
            if ((mode >= 40 && mode <= 43) || (mode >= 130 && mode <= 139) || (mode >= 220 && mode <= 225)) {
                marker = 62;
                centre_only = true;
            }
            break;
    }
    // Mode 107 has no case above and keeps marker 56, but it still takes the moat rules and area.
    const bool moat = mode == 44 || mode == 45 || mode == 106 || mode == 107;
    if (moat) {
        const int32_t game_mode = g_game_facts.game_mode;
        if (game_mode != GAME_MODE_MAP_EDITOR && game_mode != GAME_MODE_SCENARIO_EDITOR) {
            // The limits are shorter in a networked game: 15 instead of 30 for enemy units, 7
            // instead of 30 for the first castle distance. The tests are made at the pointer's
            // tile only, so one failure changes the marker of the whole area.
            const bool networked = g_net_session.networked != 0;
            const int32_t player = g_net_session.local_slot;
            if (g_tile_searcher.enemy_unit_within(player, x, y, networked ? 15 : 30) != 0 ||
                g_tile_searcher.signpost_within(x, y, g_lords_state.game.exclusion_radius + 5) != 0 ||
                (game_mode == GAME_MODE_MULTIPLAYER &&
                 g_tile_searcher.breaks_castle_distance_rule(player, x, y, networked ? 7 : 30, 10, 30) != 0))
                marker = 62;
        }
    }
    if (centre_only) {
        m.preview_marker[centre] = static_cast<int16_t>(marker);
        return;
    }
    // Moat modes ignore the chosen brush size and cover nine cells in step order.
    const int32_t n = moat ? 9 : brush_cells(m.brush_size);
    const int32_t order = moat ? AREA_STEP_ORDER : AREA_FLOOD_ORDER;
    int32_t t = centre, ty = y;
    for (int32_t i = 0; i < n; ++i) {
        m.area_cell(order, i, t, ty, centre, y);
        if (t > 0) m.preview_marker[t] = static_cast<int16_t>(marker);
    }
}

}  // namespace vk
