// Removal: every unstamp operation clears the layers a stamp wrote, cell by
// cell, quietly (worn ground, no building code) or as a destruction (the
// code stays and the cells show rubble).
#include "buildings/removal.h"

#include "buildings/footprints.h"
#include "buildings/stamps.h"
#include "buildings/structures.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "world/minimap_marks.h"
#include "world/moat_tiles.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"
#include "world/world_map.h"

namespace vk {

namespace {

// Clears a building's cells out of the world map's layers and changes the footprints of
// drawbridges and walls that stay. unstamp_building reads the type, corner and side from the
// structure record, hands the cells to one of Unstamper's routines, and then brings the region
// links, the tile searcher and the minimap up to date. That order matters: the searcher has to see
// the cleared flags, and the record must still be in use, because the routines look the slot up
// again. The drawbridge functions switch the moat under the bridge on and off, then redraw and
// re-register the standing building.
constexpr uint32_t UNSTAMP_FLAGS =
    TILE_FOOTPRINT_SOLID | TILE_WALL_CORNER | TILE_STAIRS | TILE_FOOTPRINT_OPEN | TILE_WALL_PIECE | TILE_WALL;
// Kept apart from UNSTAMP_FLAGS because a farm's fields lie on its listed tiles; the plain square
// routines leave these flags as they are.
constexpr uint32_t FIELD_FLAGS = TILE_FIELD_WHEAT | TILE_FIELD_HOPS | TILE_FIELD_APPLES | TILE_FIELD_CATTLE;

// One removal in progress: the slot being cleared and whether it goes as a destruction. The
// routines differ in which cells they walk, which flags they drop and whether the height returns
// to the base.
struct Unstamper {
    WorldMap& m = g_world_map;
    int32_t slot;
    bool destroyed;

    Unstamper(int32_t s, bool d) : slot(s), destroyed(d) {}

    // A cell the building may clear: none of another standing building's.
    bool mine(int32_t t) const {
        // A cell off the map fails here, so the routines can pass on what tile_at returns without
        // a check of their own.
        if (t < 0 || t >= MAP_TILES) return false;
        const int32_t id = m.building_id[t];
        if (id == 0 || id == slot) return true;
        // An id whose slot is no longer in use is a leftover, and its cell may be cleared too.
        return g_structure_table.used(id) == nullptr;
    }

    // With texture false the ground keeps its look and only the building code goes; siege sites
    // are removed this way.
    void quiet(int32_t t, bool texture = true) {
        m.building_code[t] = 0;
        if (texture) m.texture_kind[t] = static_cast<uint8_t>(m.texture_kind[t] | TEXTURE_WORN);
    }
    // Only adds the bit: the building code stays, which is what tells a destruction from a quiet
    // removal.
    void rubble(int32_t t, uint16_t bit) { m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] | bit); }
    // Comes last for a cell, once its flags, height and building id have their new values.
    void refresh(int32_t t) { g_tile_searcher.refresh_tile(TILE_ROW[static_cast<size_t>(t)], t); }

    // The persons standing on the cell stop vanishing and forget their gate
    // countdown.
    void release_persons(int32_t t) {
        // The guard bounds the walk should the list ever loop, and a missing or free person ends
        // it, since the next link is read from that record.
        int32_t guard = 0;
        for (int32_t c = m.unit_list_head[t]; c > 0 && guard < CHIMP_LIST_LIMIT; ++guard) {
            Chimp* p = chimp_at(c);
            if (p == nullptr || p->status == CHIMP_FREE) break;
            p->vanish = 0;
            p->gate_countdown = 0;
            c = p->next_chimp;
        }
    }

    // Calls cell(i, t) for those cells of the n by n footprint that pass mine(). The index i is
    // the footprint table's own, the same one is_footprint_border_cell expects.
    template <class Cell>
    void square(int32_t x, int32_t y, int32_t n, Cell cell) {
        for (int32_t i = 0; i < n * n; ++i) {
            const FootprintCell c = footprint_table_cell(i, n);
            const int32_t t = tile_at(x + c.x, y + c.y);
            if (mine(t)) cell(i, t);
        }
    }

    void unstamp_square(int32_t x, int32_t y, int32_t n, bool texture = true) {
        square(x, y, n, [&](int32_t i, int32_t t) {
            m.tile_flags[t] &= ~UNSTAMP_FLAGS;
            // Only cells marked as risen get their base height back here; the others keep the
            // height they have. The mark is cleared with it, so a second pass over the cell
            // changes nothing more.
            if ((m.appearance_bits[t] & APPEARANCE_RISE) != 0) {
                m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] & ~APPEARANCE_RISE);
                m.height[t] = m.base_height[t];
            }
            m.building_id[t] = 0;
            if (!destroyed) quiet(t, texture);
            else rubble(t, is_footprint_border_cell(i, n) != 0 ? APPEARANCE_RUIN_1 : APPEARANCE_RUIN_2);
            release_persons(t);
            m.dirty_count[t] = 2;
        });
    }

    // Restores the height of each cell without asking for the rise mark, and leaves the look
    // alone: no worn ground, no rubble.
    void unstamp_plain_square(int32_t x, int32_t y, int32_t n) {
        square(x, y, n, [&](int32_t, int32_t t) {
            m.tile_flags[t] &= ~UNSTAMP_FLAGS;
            m.height[t] = m.base_height[t];
            m.building_id[t] = 0;
            refresh(t);
        });
    }

    // A zero entry is skipped and the walk goes on, unlike in unstamp_tile_list, where a zero ends
    // the list. The count is capped at the 36 entries read from a record.
    void unstamp_listed_tiles(const Structure& s, int32_t count) {
        for (int32_t k = 0; k < count && k < 36; ++k) {
            const int32_t t = s.tile_list[k];
            if (t <= 0 || !mine(t)) continue;
            // The plant has to go while the apple flag still stands, because the flag is what
            // tells that plant_id is worth reading; it is cleared just below.
            if ((m.tile_flags[t] & TILE_FIELD_APPLES) != 0) {
                const int32_t plant = m.plant_id[t];
                if (plant > 0 && plant < PLANT_SLOTS) g_vegetation.plant_remove(plant);
            }
            m.tile_flags[t] &= ~(FIELD_FLAGS | TILE_FOOTPRINT_OPEN);
            m.wall_damage[t] = 0;
            m.building_id[t] = 0;
            // A destroyed field gets no rubble: it just keeps its building code.
            if (!destroyed) quiet(t);
            m.dirty_count[t] = 2;
            refresh(t);
        }
    }

    void unstamp_tile_list(const Structure& s) {
        for (int32_t k = 0; k < 36; ++k) {
            const int32_t t = s.tile_list[k];
            // The list is packed from the front, so the first zero is its end.
            if (t == 0) break;
            if (!mine(t)) continue;
            // Light wall flags go as well, which the square routines do not touch.
            m.tile_flags[t] &= ~(UNSTAMP_FLAGS | TILE_WALL_LIGHT);
            m.height[t] = m.base_height[t];
            m.building_id[t] = 0;
            if (!destroyed) quiet(t);
            else rubble(t, APPEARANCE_RUIN_2);
            m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] & ~APPEARANCE_BUILDING_DRAW);
            drop_missiles_at_tile(t);
            m.dirty_count[t] = 2;
            refresh(t);
        }
    }

    // Walks the square row by row: with n = 9, i = 20 is column 2 of row 2. It does not ask
    // mine(), so the area flag also goes from cells that carry another building's id.
    void clear_farm_area(int32_t x, int32_t y, int32_t n) {
        for (int32_t i = 0; i < n * n; ++i) {
            const int32_t t = tile_at(x + i % n, y + i / n);
            if (t >= 0) m.tile_flags[t] &= ~TILE_FARM_AREA;
        }
    }

    // A pile is always 2 by 2, and all four cells take the inner rubble look when destroyed. The
    // fixed wall flag goes too.
    void unstamp_goods_pile(int32_t x, int32_t y) {
        square(x, y, 2, [&](int32_t, int32_t t) {
            m.tile_flags[t] &= ~(UNSTAMP_FLAGS | TILE_WALL_FIXED);
            m.height[t] = m.base_height[t];
            m.building_id[t] = 0;
            if (!destroyed) quiet(t);
            else rubble(t, APPEARANCE_RUIN_2);
            release_persons(t);
            m.dirty_count[t] = 2;
        });
    }

    // The dividers of the yard whose first pile stands at (x, y). Each takes
    // the look of the pile its edge layer names (the yard's last): rubble
    // when that pile is destroyed, worn ground when it goes quietly. When
    // that slot no longer holds a pile of the yard, the first pile's own
    // removal decides.
    void clear_goods_yard_dividers(int32_t x, int32_t y) {
        const Structure& first = g_structure_table.slots[slot];
        for (const auto& d : GOODS_YARD_DIVIDERS) {
            const int32_t t = tile_at(x + d[0], y + d[1]);
            // A divider cell carries the fixed wall flag but no building id. If either does not
            // hold, the cell is no longer a divider and is left alone.
            if (t < 0 || (m.tile_flags[t] & TILE_WALL_FIXED) == 0 || m.building_id[t] != 0) continue;
            m.tile_flags[t] &= ~(TILE_WALL | TILE_WALL_FIXED);
            m.height[t] = m.base_height[t];
            const Structure* pile = g_structure_table.used(m.edge_sprite[t]);
            const bool of_yard = pile != nullptr && pile->type == BUILDING_GOODS_YARD && pile->link_id == first.link_id;
            if (of_yard ? pile->destruction_wanted != 0 : destroyed) rubble(t, APPEARANCE_RUIN_2);
            else quiet(t);
            // Zeroed only now, since the lookup of the pile above needs the slot number stored
            // here.
            m.edge_sprite[t] = 0;
            m.dirty_count[t] = 2;
            refresh(t);
        }
    }

    void unstamp_drawbridge(const Structure& s) {
        const int32_t n = s.footprint_size;
        square(s.tile_x, s.tile_y, n, [&](int32_t i, int32_t t) {
            m.tile_flags[t] &= ~TILE_FOOTPRINT_OPEN;
            if (drawbridge_bridge_cell(s.variant, i % n, i / n)) {
                const int32_t e = find_moat_tile(m, t);
                // Zero means that no moat runs under this bridge cell; it is then treated like the
                // cells beside the bridge.
                if (e != 0) {
                    if (!destroyed) {
                        // Quietly removed: the moat under the bridge is filled.
                        free_moat_tile(m, e);
                        m.tile_flags[t] &= ~TILE_MOAT;
                        quiet(t);
                        m.height[t] = 8;
                    } else {
                        // Destroyed: the moat comes back, open.
                        m.tile_flags[t] |= TILE_MOAT;
                        set_moat_tile_state(m, t, 2);
                    }
                }
            }
            // Cells without a moat become worn ground even in a destruction, so a drawbridge
            // leaves no rubble. Cells whose moat has just come back skip this and keep their
            // building code.
            if ((m.tile_flags[t] & TILE_MOAT) == 0) quiet(t);
            m.building_id[t] = 0;
            m.dirty_count[t] = 2;
            refresh(t);
        });
    }
};

// Frees the region links of the building's passages.
void free_links_of(int32_t slot) {
    TileSearcher& s = g_tile_searcher;
    for (int32_t i = 1; i < REGION_LINK_SLOTS; ++i)
        if (s.links[i].active != 0 && s.links[i].building == slot) s.free_region_link(i);
}

}  // namespace

// A free slot or a side outside 1 to FOOTPRINT_SIDE_MAX returns before anything is changed. The
// corner, side and type are copied first and serve all later steps.
void unstamp_building(int32_t slot) {
    const Structure* s = g_structure_table.used(slot);
    if (s == nullptr) return;
    const int32_t x = s->tile_x, y = s->tile_y, n = s->footprint_size, type = s->type;
    if (n < 1 || n > FOOTPRINT_SIDE_MAX) return;
    Unstamper u(slot, s->destruction_wanted != 0);
    // Reach of the final dirty marking. It is the footprint's side, or a fixed 6 for the types
    // that are cleared from a tile list.
    int32_t radius = n;
    switch (type) {
        case BUILDING_GOODS_YARD:
            // Only the yard's first pile clears the dividers, and (x, y) must be that pile's
            // corner because the divider offsets count from it.
            if (s->pile_number == 1) u.clear_goods_yard_dividers(x, y);
            u.unstamp_goods_pile(x, y);
            break;
        case BUILDING_WHEAT_FARM:
        case BUILDING_HOPS_FARM:
        case BUILDING_CATTLE_FARM:
        case BUILDING_APPLE_FARM: {
            // Both tables are indexed by the type's distance from BUILDING_WHEAT_FARM, so the four
            // farm types have to stay numbered in a row. The wheat farm is entry 0: up to 36
            // listed tiles and a 9 by 9 area.
            static constexpr int32_t LISTED[4] = {36, 24, 8, 27};
            static constexpr int32_t AREA[4] = {9, 9, 11, 10};
            u.unstamp_square(x, y, n);
            clear_footprint_marks(slot, 1);
            u.unstamp_listed_tiles(*s, LISTED[type - BUILDING_WHEAT_FARM]);
            u.clear_farm_area(x, y, AREA[type - BUILDING_WHEAT_FARM]);
            radius = 6;
            break;
        }
        case BUILDING_DRAWBRIDGE:
            u.unstamp_drawbridge(*s);
            clear_footprint_marks(slot, 1);
            break;
        case BUILDING_TOWER_1:
        case BUILDING_GATE_WOOD:
            u.unstamp_tile_list(*s);
            radius = 6;
            break;
        case BUILDING_SIEGE_PLATFORM:
            u.unstamp_plain_square(x, y, n);
            // The second pass still accepts these cells, as their id is now 0. It adds what the
            // plain pass leaves out: the worn or ruined look and the release of the persons
            // standing there.
            u.unstamp_square(x, y, n);
            clear_footprint_marks(slot, 1);
            break;
        default:
            if (is_siege_site_type(type)) {
                u.unstamp_square(x, y, n, false);
            } else {
                u.unstamp_square(x, y, n);
            }
            clear_footprint_marks(slot, 1);
            break;
    }
    free_links_of(slot);
    // The cleared cells are registered again; a removed gate or keep has no
    // doorway left, so its passage bits are not set again (a shut gate's
    // would stay closed on open ground).
    if (type != BUILDING_SIEGE_PLATFORM) {
        TileSearcher& searcher = g_tile_searcher;
        for (int32_t i = 0; i < n * n; ++i) {
            const int32_t cy = y + i / n;
            const int32_t t = tile_at(x + i % n, cy);
            if (t < 0) continue;
            searcher.refresh_tile(cy, t);
            unmark_moat_tile(g_world_map, t);
        }
    }
    TileSearcher& searcher = g_tile_searcher;
    // A default building of side 3 marks a radius of 9 around its corner; a farm marks 12.
    searcher.mark_tiles_dirty_around(radius + 6, x, y);
    searcher.regions_stale = 1;
    minimap_request_redraw(1);
}

bool drawbridge_bridge_cell(int32_t variant, int32_t dx, int32_t dy) {
    if (dx < 0 || dy < 0 || dx > 4 || dy > 4) return false;
    if (variant == 0 || variant == 4) return dy >= 1 && dy <= 3;
    if (variant == 2 || variant == 6) return dx >= 1 && dx <= 3;
    // Other variants have no bridge cells, so lowering, raising and removing such a drawbridge
    // leave its moat as it was.
    return false;
}

namespace {

// Shared end of raising and lowering, run after the moat flags are changed. For a side of 5 the
// radius marked is 11, and the regions are flagged stale because the way across has changed.
void drawbridge_changed(int32_t slot, const Structure& s) {
    draw_building_footprint(slot);
    register_building_footprint(slot);
    g_tile_searcher.mark_tiles_dirty_around(s.footprint_size + 6, s.tile_x, s.tile_y);
    g_tile_searcher.regions_stale = 1;
}

}  // namespace

void lower_drawbridge(int32_t slot) {
    const Structure* s = g_structure_table.used(slot);
    if (s == nullptr || s->type != BUILDING_DRAWBRIDGE) return;
    WorldMap& m = g_world_map;
    for (int32_t i = 0; i < 25; ++i) {
        if (!drawbridge_bridge_cell(s->variant, i % 5, i / 5)) continue;
        const int32_t t = tile_at(s->tile_x + i % 5, s->tile_y + i / 5);
        if (t < 0) continue;
        m.tile_flags[t] &= ~TILE_MOAT;
        // Lowering changes the moat entry's state but does not free the entry: raise_drawbridge
        // looks it up again to know where water belongs.
        set_moat_tile_state(m, t, 0);
    }
    drawbridge_changed(slot, *s);
}

void raise_drawbridge(int32_t slot) {
    const Structure* s = g_structure_table.used(slot);
    if (s == nullptr || s->type != BUILDING_DRAWBRIDGE) return;
    WorldMap& m = g_world_map;
    for (int32_t i = 0; i < 25; ++i) {
        if (!drawbridge_bridge_cell(s->variant, i % 5, i / 5)) continue;
        const int32_t t = tile_at(s->tile_x + i % 5, s->tile_y + i / 5);
        // A bridge cell with no moat entry was dry ground and stays dry.
        if (t < 0 || find_moat_tile(m, t) == 0) continue;
        m.tile_flags[t] |= TILE_MOAT;
        set_moat_tile_state(m, t, 2);
    }
    drawbridge_changed(slot, *s);
}

// Returns 1 as soon as somebody stands on one of the 19 cells looked at, which are the 25 without
// the six side cells. A free slot gives 0, and variants other than 0 and 4 are read as columns.
int32_t drawbridge_blocked(int32_t slot) {
    const Structure* s = g_structure_table.used(slot);
    if (s == nullptr) return 0;
    const WorldMap& m = g_world_map;
    const bool rows = s->variant == 0 || s->variant == 4;
    for (int32_t i = 0; i < 25; ++i) {
        const int32_t dx = i % 5, dy = i / 5;
        // The side cells the bridge's axis leaves out.
        const bool side =
            rows ? (dy >= 1 && dy <= 3 && (dx == 0 || dx == 4)) : ((dy == 0 || dy == 4) && dx >= 1 && dx <= 3);
        if (side) continue;
        const int32_t t = tile_at(s->tile_x + dx, s->tile_y + dy);
        if (t >= 0 && m.unit_list_head[t] != 0) return 1;
    }
    return 0;
}

// Works from the corner coordinates alone, without a structure record, so it asks for no owner and
// clears all 25 cells that lie on the map.
void remove_drawbridge_footprint(int32_t x, int32_t y) {
    WorldMap& m = g_world_map;
    for (int32_t i = 0; i < 25; ++i) {
        const int32_t t = tile_at(x + i % 5, y + i / 5);
        if (t < 0) continue;
        m.tile_flags[t] &= ~TILE_MOAT;
        m.height[t] = 8;
        // The entry is freed, not just switched off, so a later raise would find no moat here.
        if (const int32_t e = find_moat_tile(m, t); e != 0) free_moat_tile(m, e);
        m.building_id[t] = 0;
        m.building_code[t] = 0;
        m.dirty_count[t] = 2;
    }
}

void remark_building_footprint(int32_t slot) {
    const Structure* s = g_structure_table.used(slot);
    if (s == nullptr) return;
    const int32_t n = s->footprint_size;
    if (n < 1 || n > FOOTPRINT_SIDE_MAX) return;
    WorldMap& m = g_world_map;
    for (int32_t i = 0; i < n * n; ++i) {
        const int32_t t = tile_at(s->tile_x + i % n, s->tile_y + i / n);
        if (t < 0) continue;
        // Sides of 4 to 6 leave their four corners open: for side 5 these are cells 0, 4, 20 and
        // 24. Other sizes are solid throughout.
        const bool corner = n >= 4 && n <= 6 && (i == 0 || i == n - 1 || i == n * (n - 1) || i == n * n - 1);
        // Both flags go first, so a cell ends up with exactly one of them.
        m.tile_flags[t] &= ~(TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID);
        m.tile_flags[t] |= corner ? TILE_FOOTPRINT_OPEN : TILE_FOOTPRINT_SOLID;
    }
    register_building_footprint(slot);
}

void mark_door_cells(int32_t slot) {
    Structure* s = g_structure_table.used(slot);
    if (s == nullptr || s->may_work == 0) return;
    const int32_t n = s->footprint_size;
    if (n < 1 || n > FOOTPRINT_SIDE_MAX) return;
    WorldMap& m = g_world_map;
    const int32_t type = s->type;
    const bool no_a = type == BUILDING_GALLOWS || type == BUILDING_GIBBET;
    const int32_t origin = tile_at(s->tile_x, s->tile_y);
    // Small buildings only show icons, on their corner cell, and no door tile is stored for them.
    // Gallows and gibbets go on below whatever their size.
    if (n <= 2 && !no_a) {
        if (origin >= 0)
            m.appearance_bits[origin] = static_cast<uint16_t>(m.appearance_bits[origin] | APPEARANCE_BUILDING_ICONS);
        return;
    }
    // Rotations 2, 4 and 6 become 1, 2 and 3, and other values count as 0. For side 5 the corner
    // picked is then cell 24, 20, 0 or 4.
    const int32_t r = (m.rotation == 2 || m.rotation == 4 || m.rotation == 6) ? m.rotation / 2 : 0;
    // Cell A: the corner nearest the viewer; B one step diagonally inward.
    const int32_t corners[4] = {n * n - 1, n * (n - 1), 0, n - 1};
    int32_t a = corners[r];
    int32_t ax = a % n, ay = a / n;
    int32_t b = a;
    if (n > 2) {
        // For side 5, corner 24 (column 4, row 4) gives cell 18 (column 3, row 3), and corner 0
        // gives cell 6.
        const int32_t bx = ax + (ax == 0 ? 1 : -1), by = ay + (ay == 0 ? 1 : -1);
        b = by * n + bx;
    }
    int32_t c = -1;
    if (type == BUILDING_DRAWBRIDGE && n == 5) {
        // Each row holds the cells for B and C at one rotation, as row-major indices in the 5 by
        // 5: 19 is column 4 of row 3.
        static constexpr int32_t BC[4][2] = {{19, 6}, {21, 8}, {5, 18}, {3, 16}};
        b = BC[r][0];
        c = BC[r][1];
    }
    // For these types the parts go to the inner cell and the icons to the corner. Side 5 at
    // rotation 0 then has A at 18 and B at 24.
    static constexpr int32_t SWAPPED[] = {5, 6, 7, 13, 18, 28, 35, 40, 41, 42, 43, 44, 65, 80, 81, 82, 83, 84};
    for (int32_t t : SWAPPED)
        if (t == type) {
            std::swap(a, b);
            break;
        }
    auto cell = [&](int32_t i) { return tile_at(s->tile_x + i % n, s->tile_y + i / n); };
    // Clears the whole footprint before marking, since the marked cells move when the map is
    // rotated.
    for (int32_t i = 0; i < n * n; ++i)
        if (const int32_t t = cell(i); t >= 0)
            m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] & ~APPEARANCE_BUILDING_DRAW);
    if (type == BUILDING_GRANARY || type == BUILDING_ARMOURY) {
        // The parts are marked on the whole footprint here, and door_tile_a is left as it was.
        for (int32_t i = 0; i < n * n; ++i)
            if (const int32_t t = cell(i); t >= 0)
                m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] | APPEARANCE_BUILDING_PARTS);
    } else if (!no_a) {
        if (const int32_t t = cell(a); t >= 0) {
            m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] | APPEARANCE_BUILDING_PARTS);
            s->door_tile_a = t;
        }
    }
    if (const int32_t t = cell(b); t >= 0) {
        m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] | APPEARANCE_BUILDING_ICONS);
        s->door_tile_b = t;
    }
    if (c >= 0)
        if (const int32_t t = cell(c); t >= 0) {
            m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] | APPEARANCE_BUILDING_DRAW);
            // Replaces the tile stored for B just above, though B's cell keeps its icon mark.
            s->door_tile_b = t;
        }
}

// Needs the record still in use, as it takes the corner and side from it. Missiles are dropped
// only when the second argument is not 0.
void clear_footprint_marks(int32_t slot, int32_t drop_missiles) {
    const Structure* s = g_structure_table.used(slot);
    if (s == nullptr) return;
    const int32_t n = s->footprint_size;
    if (n < 1 || n > FOOTPRINT_SIDE_MAX) return;
    WorldMap& m = g_world_map;
    for (int32_t i = 0; i < n * n; ++i) {
        const int32_t t = tile_at(s->tile_x + i % n, s->tile_y + i / n);
        if (t < 0) continue;
        m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] & ~APPEARANCE_BUILDING_DRAW);
        if (drop_missiles != 0) drop_missiles_at_tile(t);
    }
}

void remove_wall_tile(int32_t tile, int32_t) {
    if (tile <= 0 || tile >= MAP_TILES) return;
    WorldMap& m = g_world_map;
    m.appearance_bits[tile] = static_cast<uint16_t>(m.appearance_bits[tile] & ~APPEARANCE_NO_DEMOLISH);
    // Somebody standing on the wall keeps it from being removed, but the no-demolish mark above is
    // already gone by then.
    if (m.unit_list_head[tile] != 0) return;
    const int32_t y = TILE_ROW[static_cast<size_t>(tile)];
    const int32_t x = tile_x(tile, y);
    // The height is reset before the dust cloud is spawned, so the cloud starts at ground level.
    m.height[tile] = m.base_height[tile];
    drop_missiles_at_tile(tile);
    m.tile_flags[tile] &= ~(TILE_WALL | TILE_WALL_PIECE | TILE_STAIRS | TILE_WALL_LIGHT | TILE_WALL_CORNER);
    // Eight fine units to a tile, plus 4 for its middle: column 10 gives 84.
    const int32_t fx = x * 8 + 4, fy = y * 8 + 4;
    spawn_missile(0, 0, 0, fx, fy, m.height[tile], fx, fy, m.height[tile], MISSILE_KIND_DUST_CLOUD, 0);
    m.building_code[tile] = 0;
    m.wall_damage[tile] = 0;
    TileSearcher& s = g_tile_searcher;
    s.refresh_tile(y, tile);
    s.mark_tiles_dirty_around(9, x, y);
    minimap_request_redraw(1);
    s.regions_stale = 1;
}

}  // namespace vk
