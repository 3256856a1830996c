// The per-type stamps: the default pattern once, then what each type does
// differently (footprint flags, worn ground, extra pieces and the links
// between them).
#include "buildings/stamps.h"

#include "buildings/entrances.h"
#include "buildings/footprints.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/removal.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "net/game_notices.h"
#include "world/moat_tiles.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

namespace {

constexpr int32_t WORN_GROUND = 2;  // the ground kind of the worn-ground brush
constexpr int32_t BRUSH_DEFAULT = 4;
constexpr int32_t BRUSH_KEEP = 6;
constexpr int32_t BRUSH_FENCE = 3;
constexpr int32_t TILE_LIST_ENTRIES = 36;

// The door cells lie in the row just below the keep's own square: a 7x7 keep covers rows 0..6, and
// its three doors stand at row 7, columns 2..4. All offsets count from the keep's origin tile.
constexpr KeepLayout KEEP_LAYOUTS[3] = {
    {{{2, 7}, {3, 7}, {4, 7}}, {0, 8}, {7, 2}},       // keeps 40, 41, 42 (7x7)
    {{{3, 9}, {4, 9}, {5, 9}}, {1, 10}, {9, 4}},      // keep 43 (9x9)
    {{{4, 11}, {5, 11}, {6, 11}}, {2, 12}, {11, 6}},  // keep 44 (11x11)
};

}  // namespace

// Types other than 43 and 44 fall back to the 7x7 layout. clear_keep_site derives its square's
// side from the same two type numbers, so a new keep size needs a change in both places.
const KeepLayout& keep_layout(int32_t keep_type) {
    if (keep_type == 43) return KEEP_LAYOUTS[1];
    if (keep_type == 44) return KEEP_LAYOUTS[2];
    return KEEP_LAYOUTS[0];
}

// Indexed by stair row, then step, then dx and dy from the tower's origin. The tower covers cells
// 0..1 in both directions, so the steps run through the ring of cells at -1 and 2 around it, the
// first one touching the tower.
const int8_t LOOKOUT_STAIRS[8][5][2] = {
    {{-1, 0}, {-1, 1}, {-1, 2}, {0, 2}, {1, 2}}, {{2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}},
    {{1, 2}, {0, 2}, {-1, 2}, {-1, 1}, {-1, 0}}, {{1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}},
    {{2, 1}, {2, 0}, {2, -1}, {1, -1}, {0, -1}}, {{-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}},
    {{0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}},    {{0, -1}, {1, -1}, {2, -1}, {2, 0}, {2, 1}},
};

// The border of a 10x10 square, listed clockwise from the cell right of the 3x3 farmhouse. Cells 4
// and 5 of each side are left out as gaps. The third number is what stamp_cattle_farm writes into
// the tile's wall_damage. With the four cow spots the list takes 27 of the 36 tile list entries.
const FenceTile CATTLE_FENCE[23] = {
    {3, 0, 81}, {6, 0, 81}, {7, 0, 81}, {8, 0, 81}, {9, 0, 1},  {9, 1, 80}, {9, 2, 80}, {9, 3, 80},
    {9, 6, 80}, {9, 7, 80}, {9, 8, 80}, {9, 9, 3},  {8, 9, 81}, {7, 9, 81}, {6, 9, 81}, {3, 9, 81},
    {2, 9, 81}, {1, 9, 81}, {0, 9, 5},  {0, 8, 80}, {0, 7, 80}, {0, 6, 80}, {0, 3, 80},
};

// One row of four spots for each of the four layouts that stamp_cattle_farm takes in turn. They
// fill tile list entries 0..3, ahead of the fence, and the last spot is the same in all the
// layouts.
const int8_t CATTLE_COW_SPOTS[4][4][2] = {
    {{2, 7}, {6, 5}, {5, 2}, {3, 1}},
    {{6, 3}, {6, 6}, {3, 5}, {3, 1}},
    {{5, 5}, {1, 6}, {5, 1}, {3, 1}},
    {{4, 1}, {4, 4}, {3, 6}, {3, 1}},
};

// A grid with lines at 1, 5 and 9 in both directions, without its (1, 1) crossing, because that
// cell belongs to the 3x3 farmhouse.
const int8_t APPLE_TREE_SPOTS[8][2] = {{5, 1}, {9, 1}, {1, 5}, {5, 5}, {9, 5}, {1, 9}, {5, 9}, {9, 9}};

// The order carries over to the campground's tile list. The first nine spots lie two cells out
// from the centre (3, 3) and the others three cells out, on the edge of the 7x7 ground. None of
// them is one of the five fire cells, which stamp_keep marks as footprint.
const int8_t CAMPGROUND_RING[24][2] = {{1, 3}, {5, 3}, {3, 5}, {5, 2}, {1, 4}, {4, 5}, {1, 2}, {5, 4},
                                       {2, 5}, {6, 2}, {0, 4}, {2, 6}, {6, 4}, {0, 2}, {4, 6}, {3, 6},
                                       {6, 3}, {0, 3}, {6, 1}, {1, 6}, {0, 5}, {6, 5}, {5, 6}, {0, 1}};

// The cross through column 2 and row 2 of the 5x5 yard. Its 9 cells and the four 2x2 piles make up
// the 25 cells without overlap.
const int8_t GOODS_YARD_DIVIDERS[9][2] = {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {0, 2}, {1, 2}, {3, 2}, {4, 2}};
const int8_t GOODS_YARD_PILES[4][2] = {{0, 0}, {3, 0}, {0, 3}, {3, 3}};

// Only the lowest bit of the layout counts. Cell 7 is (4, 2) in the even layout, from ROWS[1] and
// 3 + 1, and (8, 1) in the odd one, from COLUMNS[3] and row 1. Both layouts stay right of the 3x3
// farmhouse. When the index is out of range, dx and dy are left untouched.
int32_t wheat_field_cell(int32_t layout, int32_t i, int32_t& dx, int32_t& dy) {
    if (i < 0 || i >= WHEAT_FIELD_TILES) return 0;
    static constexpr int8_t ROWS[6] = {1, 2, 4, 5, 7, 8};
    static constexpr int8_t COLUMNS[4] = {4, 5, 7, 8};
    if ((layout & 1) == 0) {
        dy = ROWS[i / 6], dx = 3 + i % 6;  // rows 1, 2, 4, 5, 7, 8 of columns 3..8
    } else {
        dy = i / 4, dx = COLUMNS[i % 4];  // columns 4, 5, 7, 8 of rows 0..8
    }
    return 1;
}

// Cell 7 is (4, 4) in the even layout, from row 2 + 2 * 1 and column 3 + 1, and (6, 3) in the odd
// one, from row 1 + 2 and column 4 + 2 * 1. An index out of range leaves dx and dy as they were.
int32_t hops_field_cell(int32_t layout, int32_t i, int32_t& dx, int32_t& dy) {
    if (i < 0 || i >= HOPS_FIELD_TILES) return 0;
    if ((layout & 1) == 0) {
        dy = 2 + 2 * (i / 6), dx = 3 + i % 6;  // rows 2, 4, 6, 8 of columns 3..8
    } else {
        dy = 1 + i / 3, dx = 4 + 2 * (i % 3);  // columns 4, 6, 8 of rows 1..8
    }
    return 1;
}

namespace {

// Bundles references to the global map, structure table and tile searcher with the writes that the
// stamps share. It has no state of its own, so making a second one during a stamp, as the goods
// yard case does, changes nothing.
struct Stamper {
    WorldMap& m = g_world_map;
    StructureTable& table = g_structure_table;
    TileSearcher& searcher = g_tile_searcher;

    void worn_ground(int32_t lord, int32_t t, int32_t brush) {
        m.brush_paint_land(lord, t, TILE_ROW[static_cast<size_t>(t)], brush, 0, WORN_GROUND);
    }

    // Lord - 1 in the owner byte's low three bits: the cell is the lord's wall.
    void wall_owner_bits(int32_t t, int32_t lord) {
        // Lord 1 is stored as 0 and lord 8 as 7; the upper five bits of the byte keep what they
        // held.
        m.owner[t] = static_cast<uint8_t>((m.owner[t] & ~7) | ((lord - 1) & 7));
    }

    void refresh(int32_t t) { searcher.refresh_tile(TILE_ROW[static_cast<size_t>(t)], t); }

    // Heights are stored in a byte, so a sum such as level + 90 stops at 255 instead of wrapping
    // round to a low value.
    void set_height(int32_t t, int32_t h) { m.height[t] = static_cast<uint8_t>(std::clamp(h, 0, 255)); }

    void append_tile(Structure& s, int32_t t) {
        // The first zero entry counts as the end of the list. Entries past a building's own cells
        // must therefore be zeroed before anything is appended, and a tile that finds the list
        // full is dropped without notice.
        for (int32_t& e : s.tile_list)
            if (e == 0) {
                e = t;
                return;
            }
    }

    // The common cell writes of a stamp over a building's square.
    template <class Cell>
    void each_cell(int32_t x, int32_t y, int32_t n, Cell cell) {
        // The callback gets the table index along with the tile. Callers that work out a column as
        // i % n and a row as i / n rely on the footprint table running row by row. Cells off the
        // map are skipped, so the callback may run fewer than n * n times.
        for (int32_t i = 0; i < n * n; ++i) {
            const FootprintCell c = footprint_table_cell(i, n);
            const int32_t t = tile_at(x + c.x, y + c.y);
            if (t >= 0) cell(i, t);
        }
    }

    // The worker hint of a new building of the local lord.
    void hint(int32_t lord, int32_t slot) {
        // Stamps run for any lord, but the notice concerns only the player at this machine.
        if (lord != g_net_session.local_slot) return;
        const Structure* s = structure_at(slot);
        const LordRecord* l = g_lords_state.lord(lord);
        if (s == nullptr || l == nullptr) return;
        if (s->workers_wanted <= l->peasants_at_campfire) return;
        // A shortage alone is not enough for the hint: the housing must also be full or the
        // popularity below 5000. With free housing and a popularity of 5000 or more, nothing is
        // posted.
        if (l->housing <= l->population || l->popularity < 5000)
            post_game_notice(NOTICE_HINT, 1, TEXT_GROUP_REFUSALS, PLACEMENT_REASON_WORKERS, 0, 100, 6000);
    }

    // Runs once the cells of the building are written. The goods yard piles do not come through
    // here: they register their footprint without marking door cells.
    void finish(int32_t slot) {
        mark_door_cells(slot);
        register_building_footprint(slot);
    }
};

// Reads the counter without advancing it. The stamps take the value before they create their first
// record and then give that one value to the main building and its pieces, which is what ties them
// together.
int32_t link_id_now() { return serial_counter; }

// The default cells: tile list, height, a footprint flag, building id and
// code, worn ground and the dirty count.
struct CellRule {
    uint32_t flag = TILE_FOOTPRINT_OPEN;
    // When false, the tile keeps the building code it had before; the decorations use this.
    bool code = true;
    int32_t brush = BRUSH_DEFAULT;  // 0: no worn ground
    int32_t height_add = 0;
};

void stamp_cells(Stamper& st, int32_t lord, int32_t slot, int32_t x, int32_t y, int32_t n, int32_t level,
                 const CellRule& rule) {
    // The slot is used without a check, so callers must have dealt with a failed creation first.
    Structure& s = *structure_at(slot);
    st.each_cell(x, y, n, [&](int32_t i, int32_t t) {
        // The list holds 36 tiles, the cells of a 6x6 building. A 7x7 keep has 49 cells: the last
        // 13 get their height, id and flags like the others but do not appear in the list.
        if (i < TILE_LIST_ENTRIES) s.tile_list[i] = t;
        st.set_height(t, level + rule.height_add);
        // The flag is added to whatever the tile carries. Nothing is cleared here, so a stamp that
        // needs clean tiles has to clear them beforehand.
        st.m.tile_flags[t] |= rule.flag;
        st.m.building_id[t] = static_cast<int16_t>(slot);
        if (rule.code) st.m.building_code[t] = static_cast<uint8_t>(s.type);
        if (rule.brush != 0) st.worn_ground(lord, t, rule.brush);
        st.m.dirty_count[t] = 2;
    });
}

// A piece of a multi-piece building: created with the main building's link
// id and parent slot; 0 when the table had no slot.
int32_t create_piece(int32_t lord, int32_t x, int32_t y, int32_t level, int32_t type, int32_t size, int32_t variant,
                     int32_t link, int32_t parent) {
    const int32_t slot = g_structure_table.create_structure(lord, x, y, level, type, size, lord, variant);
    Structure* s = structure_at(slot);
    if (slot == 0 || s == nullptr) return 0;
    s->link_id = link;
    s->parent_slot = static_cast<int16_t>(parent);
    return slot;
}

// A parade ground (or the engineers', tunnellers' or oil ground) of a
// barracks, guild or smelter: cleared cells with height, id, code and worn
// ground; a footprint flag on the centre cell only when asked.
int32_t stamp_parade_ground(Stamper& st, int32_t lord, int32_t x, int32_t y, int32_t level, int32_t type, int32_t n,
                            int32_t link, int32_t parent, bool open_centre, bool worn) {
    // Unlike stamp_cells this fills no tile list, and it clears each tile before setting the
    // height, since clearing puts the height back to the base height.
    const int32_t slot = create_piece(lord, x, y, level, type, n, PLACEMENT_NO_VARIANT, link, parent);
    if (slot == 0) return 0;
    st.each_cell(x, y, n, [&](int32_t i, int32_t t) {
        clear_tile_for_building(t);
        st.set_height(t, level);
        st.m.building_id[t] = static_cast<int16_t>(slot);
        st.m.building_code[t] = static_cast<uint8_t>(type);
        if (worn) st.worn_ground(lord, t, BRUSH_DEFAULT);
        // For n = 5 the index is 12, which is row 2, column 2. The formula gives the centre only
        // for that size; the 4x4 oil ground passes false.
        if (open_centre && i == 2 * n + 2) st.m.tile_flags[t] |= TILE_FOOTPRINT_OPEN;
        st.m.dirty_count[t] = 2;
    });
    st.finish(slot);
    st.searcher.mark_tiles_dirty_around(8, x, y);
    return slot;
}

int32_t stamp_goods_yard_linked(Stamper& st, int32_t lord, int32_t x, int32_t y, int32_t variant, int32_t level,
                                int32_t link) {
    int32_t first = 0, last = 0, number = 0;
    for (const auto& p : GOODS_YARD_PILES) {
        // Counted before the piece is created, so a pile that finds no slot leaves a gap and the
        // later ones keep the number of their position. If the second fails, the others are still
        // 1, 3 and 4.
        ++number;
        const int32_t px = x + p[0], py = y + p[1];
        const int32_t slot = create_piece(lord, px, py, level + 10, BUILDING_GOODS_YARD, 2, variant, link, 0);
        if (slot == 0) continue;
        Structure& s = *structure_at(slot);
        s.parent_slot = 0;
        s.pile_number = static_cast<int16_t>(number);
        if (first == 0) first = slot;
        last = slot;
        st.each_cell(px, py, 2, [&](int32_t i, int32_t t) {
            s.tile_list[i] = t;
            st.set_height(t, level + 10);
            // The wall bits are set without clearing the tile first. stamp_keep therefore clears
            // the yard's square before calling; clearing it afterwards would strip these bits
            // again.
            st.m.tile_flags[t] |= TILE_FOOTPRINT_OPEN | TILE_WALL | TILE_WALL_FIXED;
            st.wall_owner_bits(t, lord);
            st.m.building_id[t] = static_cast<int16_t>(slot);
            st.m.building_code[t] = BUILDING_GOODS_YARD;
            st.m.dirty_count[t] = 2;
        });
        register_building_footprint(slot);
    }
    for (const auto& d : GOODS_YARD_DIVIDERS) {
        const int32_t t = tile_at(x + d[0], y + d[1]);
        if (t < 0) continue;
        st.m.tile_flags[t] |= TILE_WALL | TILE_WALL_FIXED;
        st.set_height(t, level + 10);
        // A divider belongs to no record of its own: it carries the slot of the last pile created,
        // and its building id is not written.
        st.m.edge_sprite[t] = static_cast<int16_t>(last);
        st.m.building_code[t] = BUILDING_GOODS_YARD;
        st.wall_owner_bits(t, lord);
        st.worn_ground(lord, t, BRUSH_DEFAULT);
        st.m.dirty_count[t] = 2;
        st.refresh(t);
    }
    st.hint(lord, first);
    return first;
}

// The wheat and hops farms: farmhouse, reserved square, the field layout
// of the lord's alternating counter.
int32_t stamp_field_farm(Stamper& st, int32_t lord, int32_t x, int32_t y, int32_t type, int32_t variant,
                         int32_t level) {
    const bool wheat = type == BUILDING_WHEAT_FARM;
    const int32_t slot = g_structure_table.create_structure(lord, x, y, level, type, 3, lord, variant);
    if (slot == 0) return 0;
    st.m.last_placed = slot;
    Structure& s = *structure_at(slot);
    stamp_cells(st, lord, slot, x, y, 3, level, CellRule{});
    // stamp_cells has just listed the farmhouse tiles. The list of a farm describes its field
    // instead, so it is emptied before the field cells go in.
    for (int32_t& e : s.tile_list) e = 0;
    mark_footprint_reserved(x, y, 9);
    LordRecord* l = g_lords_state.lord(lord);
    int32_t& counter = wheat ? l->wheat_layout : l->hops_layout;
    const int32_t layout = counter & 1;
    // The lord's counter flips between 0 and 1, so successive farms of one kind alternate between
    // the two layouts. Wheat and hops count separately, and a farm that got no slot does not use
    // up a turn.
    counter = layout ^ 1;
    if (!wheat) s.hops_layout = static_cast<int16_t>(layout == 0 ? 81 : 7);
    const int32_t count = wheat ? WHEAT_FIELD_TILES : HOPS_FIELD_TILES;
    for (int32_t i = 0; i < count; ++i) {
        int32_t dx = 0, dy = 0;
        if (wheat) wheat_field_cell(layout, i, dx, dy);
        else hops_field_cell(layout, i, dx, dy);
        const int32_t t = tile_at(x + dx, y + dy);
        if (t < 0) continue;
        // The entry index is the field cell's index, so a cell off the map leaves a zero in its
        // place instead of shifting the later cells.
        s.tile_list[i] = t;
        clear_tile_for_building(t);
        st.m.tile_flags[t] |= wheat ? TILE_FIELD_WHEAT : TILE_FIELD_HOPS;
        st.m.building_id[t] = static_cast<int16_t>(slot);
        st.m.building_code[t] = static_cast<uint8_t>(type);
        st.worn_ground(lord, t, BRUSH_DEFAULT);
        st.m.dirty_count[t] = 2;
        if (!wheat) st.refresh(t);
    }
    st.finish(slot);
    st.hint(lord, slot);
    return slot;
}

int32_t stamp_apple_farm(Stamper& st, int32_t lord, int32_t x, int32_t y, int32_t variant, int32_t level) {
    const int32_t slot = g_structure_table.create_structure(lord, x, y, level, BUILDING_APPLE_FARM, 3, lord, variant);
    if (slot == 0) return 0;
    st.m.last_placed = slot;
    Structure& s = *structure_at(slot);
    CellRule rule;
    // No worn ground is painted for an apple farm, neither under the farmhouse nor under the
    // trees.
    rule.brush = 0;
    stamp_cells(st, lord, slot, x, y, 3, level, rule);
    for (int32_t& e : s.tile_list) e = 0;
    mark_footprint_reserved(x, y, 11);
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t tx = x + APPLE_TREE_SPOTS[i][0], ty = y + APPLE_TREE_SPOTS[i][1];
        const int32_t t = tile_at(tx, ty);
        if (t < 0) continue;
        // Entry i stays tied to tree spot i: the list was emptied above, and a spot off the map
        // leaves its zero.
        s.tile_list[i] = t;
        clear_tile_for_building(t);
        st.m.tile_flags[t] |= TILE_FIELD_APPLES;
        g_vegetation.farm_crop_add(slot, tx, ty);
    }
    st.finish(slot);
    st.hint(lord, slot);
    return slot;
}

int32_t stamp_cattle_farm(Stamper& st, int32_t lord, int32_t x, int32_t y, int32_t variant, int32_t level) {
    const int32_t slot = g_structure_table.create_structure(lord, x, y, level, BUILDING_CATTLE_FARM, 3, lord, variant);
    if (slot == 0) return 0;
    st.m.last_placed = slot;
    Structure& s = *structure_at(slot);
    stamp_cells(st, lord, slot, x, y, 3, level, CellRule{});
    for (int32_t& e : s.tile_list) e = 0;
    mark_footprint_reserved(x, y, 10);
    LordRecord* l = g_lords_state.lord(lord);
    const int32_t layout = l->cattle_layout & 3;
    // The layouts go round 0, 1, 2, 3 and back to 0, one step for each cattle farm that was
    // created.
    l->cattle_layout = (layout + 1) & 3;
    int32_t k = 0;
    for (const auto& cow : CATTLE_COW_SPOTS[layout]) {
        const int32_t t = tile_at(x + cow[0], y + cow[1]);
        if (t >= 0) clear_tile_for_building(t);
        // The cow spots take entries 0..3 and the fence 4..26. Off-map cells are stored as 0
        // rather than skipped, which keeps both groups at fixed positions.
        s.tile_list[k++] = t >= 0 ? t : 0;
    }
    for (const FenceTile& f : CATTLE_FENCE) {
        const int32_t t = tile_at(x + f.dx, y + f.dy);
        s.tile_list[k++] = t >= 0 ? t : 0;
        if (t < 0) continue;
        clear_tile_for_building(t);
        // Must follow the clearing, which sets wall_damage to 0. On these tiles the field holds
        // the fence value from the table.
        st.m.wall_damage[t] = f.fence;
        st.m.tile_flags[t] |= TILE_FIELD_CATTLE;
        st.m.building_id[t] = static_cast<int16_t>(slot);
        st.refresh(t);
        st.m.building_code[t] = BUILDING_CATTLE_FARM;
        st.worn_ground(lord, t, BRUSH_FENCE);
        st.m.dirty_count[t] = 2;
    }
    st.finish(slot);
    st.hint(lord, slot);
    return slot;
}

int32_t stamp_keep(Stamper& st, int32_t lord, int32_t x, int32_t y, int32_t type, int32_t size, int32_t variant,
                   int32_t level) {
    // A one-time request: the old buildings go before the keep takes its slot, and the mark is
    // dropped so that the next keep does not clear its site as well.
    if (st.m.clear_keep_site_pending != 0) {
        clear_keep_site(x, y, type);
        st.m.clear_keep_site_pending = 0;
    }
    const int32_t link = link_id_now();
    const int32_t keep = g_structure_table.create_structure(lord, x, y, level, type, size, lord, variant);
    if (keep == 0) return 0;
    st.m.last_placed = keep;
    structure_at(keep)->link_id = link;
    CellRule rule;
    // The first keep type can be walked on as open footprint; the cells of the larger ones are
    // solid.
    rule.flag = type == BUILDING_KEEP_1 ? TILE_FOOTPRINT_OPEN : TILE_FOOTPRINT_SOLID;
    rule.brush = BRUSH_KEEP;
    stamp_cells(st, lord, keep, x, y, size, level, rule);
    st.finish(keep);

    const KeepLayout& k = keep_layout(type);
    static constexpr int32_t DOOR_TYPES[3] = {BUILDING_KEEP_DOOR_LEFT, BUILDING_KEEP_DOOR, BUILDING_KEEP_DOOR_RIGHT};
    // The side doors take this value and the middle door half of it. Keeps 1 and 2 thus get 2, 1,
    // 2 and the larger keeps 0, 0, 0.
    const int32_t kind = (type == BUILDING_KEEP_1 || type == BUILDING_KEEP_2) ? 2 : 0;
    for (int32_t d = 0; d < 3; ++d) {
        const int32_t dx = x + k.doors[d][0], dy = y + k.doors[d][1];
        const int32_t door = create_piece(lord, dx, dy, level, DOOR_TYPES[d], 1, PLACEMENT_NO_VARIANT, link, keep);
        const int32_t t = tile_at(dx, dy);
        // A missing door does not stop the stamp: the keep is still completed with the pieces that
        // could be made.
        if (door == 0 || t < 0) continue;
        structure_at(door)->door_kind = DOOR_TYPES[d] == BUILDING_KEEP_DOOR ? kind / 2 : kind;
        if (DOOR_TYPES[d] == BUILDING_KEEP_DOOR)
            st.m.appearance_bits[t] = static_cast<uint16_t>(st.m.appearance_bits[t] | APPEARANCE_BUILDING_ICONS);
        else st.m.tile_flags[t] |= TILE_FOOTPRINT_OPEN;
        st.m.building_id[t] = static_cast<int16_t>(door);
        st.m.dirty_count[t] = 2;
        st.refresh(t);
    }

    const int32_t cx = x + k.campground[0], cy = y + k.campground[1];
    const int32_t camp = create_piece(lord, cx, cy, level, BUILDING_CAMPGROUND, 7, PLACEMENT_NO_VARIANT, link, keep);
    if (camp != 0) {
        Structure& c = *structure_at(camp);
        // The clearing is a pass of its own ahead of the writing pass, because it resets the
        // height that the later pass sets.
        st.each_cell(cx, cy, 7, [&](int32_t, int32_t t) { clear_tile_for_building(t); });
        for (int32_t i = 0; i < CAMPGROUND_SPOTS; ++i) {
            const int32_t t = tile_at(cx + CAMPGROUND_RING[i][0], cy + CAMPGROUND_RING[i][1]);
            // The list of a campground holds the ring spots in their table order, not the cells of
            // its square. A spot off the map is kept as 0.
            c.tile_list[i] = t >= 0 ? t : 0;
        }
        for (int32_t i = CAMPGROUND_SPOTS; i < TILE_LIST_ENTRIES; ++i) c.tile_list[i] = 0;
        st.each_cell(cx, cy, 7, [&](int32_t i, int32_t t) {
            st.set_height(t, level);
            st.m.building_id[t] = static_cast<int16_t>(camp);
            st.m.dirty_count[t] = 2;
            st.worn_ground(lord, t, BRUSH_KEEP);
            const int32_t fx = i % 7, fy = i / 7;
            // A plus of five cells: (3, 2), (3, 3), (3, 4), (2, 3) and (4, 3). The rest of the
            // ground gets no footprint flag.
            const bool fire = (fx == 3 && fy >= 2 && fy <= 4) || (fy == 3 && (fx == 2 || fx == 4));
            if (fire) st.m.tile_flags[t] |= TILE_FOOTPRINT_OPEN;
        });
        st.finish(camp);
        st.searcher.mark_tiles_dirty_around(10, cx, cy);
    }

    const int32_t gx = x + k.goods_yard[0], gy = y + k.goods_yard[1];
    st.each_cell(gx, gy, 5, [&](int32_t, int32_t t) { clear_tile_for_building(t); });
    // The yard shares the keep's link id. Its result is not looked at, so last_placed goes on
    // naming the keep and the keep counts as placed even if piles are missing.
    stamp_goods_yard_linked(st, lord, gx, gy, variant, level, link);
    return keep;
}

int32_t stamp_lookout(Stamper& st, int32_t lord, int32_t x, int32_t y, int32_t size, int32_t variant, int32_t level,
                      int32_t link, int32_t* gate_slot) {
    // A given stair row (the wooden gate's towers) is taken as it is;
    // otherwise the tower chooses, and without a fitting staircase it
    // creates nothing.
    int32_t o = variant;
    if (variant == PLACEMENT_NO_VARIANT) {
        o = choose_stair_orientation(lord, BUILD_CODE_TOWER_1, x, y);
        if (o < 0) {
            st.m.placement_result = PLACEMENT_BLOCKED;
            return 0;
        }
        st.m.placement_result = PLACEMENT_OK;
    }
    const int32_t slot =
        g_structure_table.create_structure(lord, x, y, level, BUILDING_TOWER_1, size, lord, PLACEMENT_NO_VARIANT);
    if (slot == 0) return 0;
    st.m.last_placed = slot;
    Structure& s = *structure_at(slot);
    s.link_id = link;
    CellRule rule;
    rule.flag = TILE_FOOTPRINT_SOLID;
    stamp_cells(st, lord, slot, x, y, 2, level, rule);
    // With the four tower cells in entries 0..3, the five steps are appended at 4..8.
    // stamp_gate_wood depends on this when it copies the first nine entries.
    for (int32_t i = 4; i < TILE_LIST_ENTRIES; ++i) s.tile_list[i] = 0;
    if (o >= 0 && o <= 7) {
        for (int32_t step = 0; step < 5; ++step) {
            const int32_t t = tile_at(x + LOOKOUT_STAIRS[o][step][0], y + LOOKOUT_STAIRS[o][step][1]);
            if (t < 0) continue;
            clear_tile_for_building(t);
            // Step 0 lies 60 above the level, and steps 1 to 4 lie 65, 64, 63 and 62 above it. The
            // height and the wall bits must come after the clearing, which resets both.
            st.set_height(t, step == 0 ? level + 60 : level + 66 - step);
            st.m.tile_flags[t] |= TILE_WALL | TILE_STAIRS | TILE_WALL_LIGHT;
            st.append_tile(s, t);
            st.wall_owner_bits(t, lord);
            st.refresh(t);
            st.m.edge_sprite[t] = static_cast<int16_t>(slot);
            st.m.building_code[t] = BUILDING_TOWER_1;
            st.m.dirty_count[t] = 2;
            st.worn_ground(lord, t, BRUSH_DEFAULT);
        }
    }
    st.finish(slot);
    if (gate_slot != nullptr) *gate_slot = slot;
    return slot;
}

int32_t stamp_gate_wood(Stamper& st, int32_t lord, int32_t x, int32_t y, int32_t variant, int32_t level) {
    // Reduces the variant to 0, 2, 4 or 6, so an odd variant acts like the even one below it: 5
    // gives 2, then 4. Half of this value, 0..3, picks the wing areas and the tower row below.
    const int32_t v = ((variant / 2) & 3) * 2;
    const int32_t axis = (v == 0 || v == 4) ? GATE_AXIS_81 : GATE_AXIS_80;
    const int32_t link = link_id_now();
    const int32_t gate = g_structure_table.create_structure(lord, x, y, level, BUILDING_GATE_WOOD, 3, lord, axis);
    if (gate == 0) return 0;
    st.m.last_placed = gate;
    Structure& g = *structure_at(gate);
    g.link_id = link;
    CellRule rule;
    rule.flag = TILE_FOOTPRINT_SOLID;
    rule.brush = 0;
    stamp_cells(st, lord, gate, x, y, 3, level, rule);
    // The nine gate cells keep their entries. The zeroes after them are the room in which
    // append_tile collects the wing walls and the towers' tiles.
    for (int32_t i = 9; i < TILE_LIST_ENTRIES; ++i) g.tile_list[i] = 0;
    st.searcher.create_region_link(5, gate, 0, axis == GATE_AXIS_80 ? 2 : 0, 0);
    st.finish(gate);

    PlacementArea areas[PLACEMENT_AREAS_MAX];
    const int32_t count = placement_extra_areas(BUILD_CODE_GATE_WOOD_FIRST + v / 2, areas);
    for (int32_t a = 0; a < count; ++a) {
        if (areas[a].side != 1) continue;
        const int32_t t = tile_at(x + areas[a].dx, y + areas[a].dy);
        if (t < 0) continue;
        clear_tile_for_building(t);
        st.append_tile(g, t);
        // Wing walls rise 80 above the ground of their own tile, not above the gate's level, so
        // they follow uneven ground.
        st.set_height(t, st.m.base_height[t] + 80);
        st.m.tile_flags[t] |= TILE_WALL | TILE_WALL_LIGHT | TILE_WALL_CORNER;
        st.m.building_code[t] = BUILDING_WING_WALL;
        st.wall_owner_bits(t, lord);
        st.refresh(t);
    }

    // Each row gives the two towers of one gate direction as dx, dy and stair row. In row 0 they
    // stand at columns -2..-1 and 3..4, on both sides of the 3x3 gate. Passing a fixed stair row
    // keeps stamp_lookout from choosing one.
    static constexpr int8_t TOWERS[4][2][3] = {
        {{-2, 1, 0}, {3, 1, 1}}, {{0, -2, 3}, {0, 3, 2}}, {{-2, 0, 5}, {3, 0, 4}}, {{1, -2, 7}, {1, 3, 6}}};
    for (const auto& tw : TOWERS[v / 2]) {
        const int32_t tx = x + tw[0], ty = y + tw[1];
        st.each_cell(tx, ty, 2, [&](int32_t, int32_t t) {
            clear_tile_for_building(t);
            // clear_tile_for_building leaves the footprint flags alone and stamp_cells only adds
            // flags, so an old open bit would otherwise remain next to the tower's solid one.
            st.m.tile_flags[t] &= ~(TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID);
            st.searcher.regions_stale = 1;
        });
        int32_t tower = 0;
        stamp_lookout(st, lord, tx, ty, 2, tw[2], level, link, &tower);
        // The gate's list takes over the tiles of both towers, up to nine each, after its own
        // cells and the wing walls. Tiles beyond the 36 entries are dropped.
        if (const Structure* t = structure_at(tower); tower != 0 && t != nullptr)
            for (int32_t i = 0; i < 9; ++i)
                if (t->tile_list[i] != 0) st.append_tile(g, t->tile_list[i]);
    }
    return gate;
}

int32_t stamp_drawbridge(Stamper& st, int32_t lord, int32_t x, int32_t y, int32_t size, int32_t variant,
                         int32_t level) {
    const int32_t slot =
        g_structure_table.create_structure(lord, x, y, level, BUILDING_DRAWBRIDGE, size, lord, variant);
    if (slot == 0) return 0;
    st.m.last_placed = slot;
    Structure& s = *structure_at(slot);
    const int32_t n = size;
    st.each_cell(x, y, n, [&](int32_t i, int32_t t) {
        if (i < TILE_LIST_ENTRIES) s.tile_list[i] = t;
        st.m.building_id[t] = static_cast<int16_t>(slot);
        st.m.building_code[t] = BUILDING_DRAWBRIDGE;
        st.m.dirty_count[t] = 2;
        const int32_t cx = i % n, cy = i / n;
        // The four corner cells, which for n = 5 are (0, 0), (4, 0), (0, 4) and (4, 4), are the
        // only ones given a footprint flag.
        if ((cx == 0 || cx == n - 1) && (cy == 0 || cy == n - 1)) st.m.tile_flags[t] |= TILE_FOOTPRINT_OPEN;
        if (drawbridge_bridge_cell(variant, cx, cy)) {
            // Where the moat tile is accepted, its TILE_MOAT flag is taken off again at once, its
            // state goes to 0 and its height to 0. A refused tile is left as it was.
            if (add_moat_tile(st.m, lord, x + cx, y + cy, 1) != 0) {
                st.m.tile_flags[t] &= ~TILE_MOAT;
                set_moat_tile_state(st.m, t, 0);
                st.m.height[t] = 0;
            }
        } else {
            st.m.tile_flags[t] &= ~TILE_MOAT;
        }
    });
    st.finish(slot);
    return slot;
}

int32_t stamp_quarry(Stamper& st, int32_t lord, int32_t x, int32_t y, int32_t size, int32_t variant, int32_t level) {
    const int32_t link = link_id_now();
    const int32_t quarry = g_structure_table.create_structure(lord, x, y, level, BUILDING_QUARRY, size, lord, variant);
    if (quarry == 0) return 0;
    st.m.last_placed = quarry;
    structure_at(quarry)->link_id = link;
    CellRule rule;
    rule.brush = 0;
    stamp_cells(st, lord, quarry, x, y, size, level, rule);
    st.finish(quarry);

    // The pile: the first free 2x2 spot on the rings 1..9 around the quarry,
    // each ring walked clockwise from its north middle.
    for (int32_t ring = 1; ring <= 9; ++ring) {
        // The ring grows by two cells a side and its origin moves up and left by one. For a quarry
        // of size 6, ring 1 has side 6 at the quarry's own origin, and ring 3 has side 10 at x -
        // 2, y - 2.
        const int32_t side = size + 2 * (ring - 1);
        const int32_t ox = x - (ring - 1), oy = y - (ring - 1);
        for (int32_t i = 0; i < 4 * side; ++i) {
            footprint_ring_cell(side, 2, i, 0);
            // The ring cell comes back in the structure table's shared ring_dx and ring_dy, so it
            // is read before another call can overwrite it.
            const int32_t px = ox + st.table.ring_dx, py = oy + st.table.ring_dy;
            bool free = true;
            int32_t low = 1000, high = 0;
            for (int32_t c = 0; c < 4 && free; ++c) {
                const int32_t t = tile_at(px + (c & 1), py + (c >> 1));
                // One unsuitable cell of the four rejects the spot. The map check comes first,
                // since the flags of a negative tile index cannot be read.
                if (t < 0 || (st.m.tile_flags[t] & TILE_BORDER_MASK) != 0 ||
                    check_placement_tile(t, lord, BUILD_CODE_QUARRY) != 0) {
                    free = false;
                    break;
                }
                low = std::min<int32_t>(low, st.m.height[t]);
                high = std::max<int32_t>(high, st.m.height[t]);
            }
            if (!free) continue;
            // Half way between the lowest and the highest cell, rounded down: heights 10 and 17
            // give 10 + 3 = 13. The four cells are then levelled to it.
            const int32_t pile_level = low + (high - low) / 2;
            const int32_t pile = create_piece(lord, px, py, pile_level, BUILDING_QUARRY_PILE, 2, variant, link, quarry);
            // A full table ends the search, as another spot would fail in the same way. The quarry
            // stands without a pile.
            if (pile == 0) return quarry;
            Structure& p = *structure_at(pile);
            // The quarry keeps its pile's slot: its handler stacks the
            // stone there.
            structure_at(quarry)->parent_slot = static_cast<int16_t>(pile);
            st.each_cell(px, py, 2, [&](int32_t c, int32_t t) {
                clear_tile_for_building(t);
                p.tile_list[c] = t;
                st.m.tile_flags[t] |= TILE_FOOTPRINT_OPEN;
                st.set_height(t, pile_level);
                st.m.building_id[t] = static_cast<int16_t>(pile);
                st.m.building_code[t] = BUILDING_QUARRY_PILE;
                st.m.dirty_count[t] = 2;
            });
            st.finish(pile);
            st.hint(lord, quarry);
            return quarry;
        }
    }
    // No free spot within nine rings: the quarry is kept and has no pile.
    return quarry;
}

// The barracks, guilds and oil smelter with their grounds.
int32_t stamp_with_grounds(Stamper& st, int32_t lord, int32_t x, int32_t y, int32_t type, int32_t size, int32_t variant,
                           int32_t level) {
    const int32_t link = link_id_now();
    const int32_t slot = g_structure_table.create_structure(lord, x, y, level, type, size, lord, variant);
    if (slot == 0) return 0;
    st.m.last_placed = slot;
    structure_at(slot)->link_id = link;
    stamp_cells(st, lord, slot, x, y, size, level, CellRule{});
    if (type == BUILDING_BARRACKS_WOOD || type == BUILDING_BARRACKS_STONE) {
        st.finish(slot);
        // The barracks and its three 5x5 grounds form a 10x10 square: light to the right, heavy
        // below and missile on the diagonal. The offsets are fixed at 5, so the building itself
        // has to be 5x5.
        stamp_parade_ground(st, lord, x + 5, y, level, BUILDING_PARADE_GROUND_LIGHT, 5, link, slot, true, true);
        stamp_parade_ground(st, lord, x, y + 5, level, BUILDING_PARADE_GROUND_HEAVY, 5, link, slot, true, true);
        stamp_parade_ground(st, lord, x + 5, y + 5, level, BUILDING_PARADE_GROUND_MISSILE, 5, link, slot, true, true);
        // Waits until all three grounds have been stamped, as the lists are built for the lord and
        // not for one ground.
        build_parade_spot_lists(lord);
        st.hint(lord, slot);
    } else if (type == BUILDING_ENGINEERS_GUILD || type == BUILDING_TUNNELLERS_GUILD) {
        st.finish(slot);
        const bool engineers = type == BUILDING_ENGINEERS_GUILD;
        stamp_parade_ground(st, lord, x, y + 5, level,
                            engineers ? BUILDING_PARADE_GROUND_ENGINEERS : BUILDING_PARADE_GROUND_TUNNELLERS, 5, link,
                            slot, false, true);
        if (engineers) build_engineer_spot_list(lord);
        else build_tunneller_spot_list(lord);
    } else {  // the oil smelter
        stamp_parade_ground(st, lord, x, y + 4, level, BUILDING_PARADE_GROUND_OIL, 4, link, slot, false, true);
        // The engineers stand on the ground: the smelter's own tiles are
        // footprint no one walks onto.
        build_work_spots_at(slot, x, y + 4);
        st.finish(slot);
    }
    return slot;
}

}  // namespace

int32_t stamp_building(int32_t lord, int32_t x, int32_t y, int32_t type, int32_t size, int32_t variant, int32_t level) {
    Stamper st;
    const int32_t slot = g_structure_table.create_structure(lord, x, y, level, type, size, lord, variant);
    if (slot == 0) return 0;
    st.m.last_placed = slot;
    CellRule rule;
    // The iron mine and the pitch digger leave the ground around them unworn.
    if (type == BUILDING_IRON_MINE || type == BUILDING_PITCH_DIGGER) rule.brush = 0;
    stamp_cells(st, lord, slot, x, y, size, level, rule);
    st.finish(slot);
    st.hint(lord, slot);
    return slot;
}

int32_t stamp_lookout_tower(int32_t lord, int32_t x, int32_t y, int32_t, int32_t size, int32_t variant, int32_t level) {
    Stamper st;
    return stamp_lookout(st, lord, x, y, size, variant, level, link_id_now(), nullptr);
}

int32_t stamp_goods_yard(int32_t lord, int32_t x, int32_t y, int32_t, int32_t, int32_t variant, int32_t level) {
    Stamper st;
    return stamp_goods_yard_linked(st, lord, x, y, variant, level, link_id_now());
}

// Picks the stamp for a type: first the switch, then the keep, siege site and decoration groups,
// and the plain stamp for the rest. It returns the slot of the main record, or 0 when nothing was
// created.
int32_t stamp_by_type(int32_t lord, int32_t x, int32_t y, int32_t type, int32_t size, int32_t variant, int32_t level) {
    Stamper st;
    switch (type) {
        case BUILDING_BARRACKS_WOOD:
        case BUILDING_BARRACKS_STONE:
        case BUILDING_ENGINEERS_GUILD:
        case BUILDING_TUNNELLERS_GUILD:
        case BUILDING_OIL_SMELTER: return stamp_with_grounds(st, lord, x, y, type, size, variant, level);
        case BUILDING_GOODS_YARD: {
            // A yard placed on its own names its first pile as the placed
            // building, so the undo takes back the yard it placed.
            const int32_t first = stamp_goods_yard(lord, x, y, type, size, variant, level);
            if (first != 0) st.m.last_placed = first;
            return first;
        }
        case BUILDING_QUARRY: return stamp_quarry(st, lord, x, y, size, variant, level);
        case BUILDING_WHEAT_FARM:
        case BUILDING_HOPS_FARM: return stamp_field_farm(st, lord, x, y, type, variant, level);
        case BUILDING_APPLE_FARM: return stamp_apple_farm(st, lord, x, y, variant, level);
        case BUILDING_CATTLE_FARM: return stamp_cattle_farm(st, lord, x, y, variant, level);
        case BUILDING_GATE_MAIN:
        case BUILDING_GATE_INNER: {
            const int32_t link = link_id_now();
            const int32_t slot = g_structure_table.create_structure(lord, x, y, level, type, size, lord, variant);
            if (slot == 0) return 0;
            st.m.last_placed = slot;
            structure_at(slot)->link_id = link;
            CellRule rule;
            rule.flag = TILE_WALL;
            rule.brush = 0;
            // The gate's cells lie 90 above its level, and their flag makes them wall, not
            // footprint. stamp_cells does not write wall owners, hence the second pass over the
            // same cells.
            rule.height_add = 90;
            stamp_cells(st, lord, slot, x, y, size, level, rule);
            st.each_cell(x, y, size, [&](int32_t, int32_t t) {
                st.wall_owner_bits(t, lord);
                st.m.appearance_bits[t] = static_cast<uint16_t>(st.m.appearance_bits[t] | APPEARANCE_RISE);
            });
            st.searcher.create_region_link(type == BUILDING_GATE_MAIN ? 3 : 4, slot, 0, variant == GATE_AXIS_80 ? 2 : 0,
                                           0);
            st.finish(slot);
            return slot;
        }
        case BUILDING_GATE_WOOD: return stamp_gate_wood(st, lord, x, y, variant, level);
        case BUILDING_DRAWBRIDGE: return stamp_drawbridge(st, lord, x, y, size, variant, level);
        case BUILDING_KILLING_PIT:
        case BUILDING_SIEGE_PLATFORM:
        case BUILDING_TOWER_1 + 1:
        case BUILDING_TOWER_1 + 2:
        case BUILDING_TOWER_1 + 3:
        case BUILDING_TOWER_1 + 4: {
            // Tells the four larger towers from the killing pit and the siege platform in the same
            // case. Only the towers receive a link id and the corner treatment.
            const bool tower = type >= BUILDING_TOWER_2 && type <= BUILDING_TOWER_5;
            const int32_t link = link_id_now();
            const int32_t slot = g_structure_table.create_structure(lord, x, y, level, type, size, lord, variant);
            if (slot == 0) return 0;
            st.m.last_placed = slot;
            CellRule rule;
            rule.brush = 0;
            // With 0 the killing pit's tiles get its id and code but no footprint flag.
            rule.flag = type == BUILDING_KILLING_PIT ? 0u : TILE_FOOTPRINT_SOLID;
            stamp_cells(st, lord, slot, x, y, size, level, rule);
            if (tower) {
                structure_at(slot)->link_id = link;
                const int32_t n = size;
                // The corners of the square change from solid to open footprint after stamp_cells
                // has marked them solid. For n = 4 these are cells 0, 3, 12 and 15. Towers of
                // other sizes stay solid throughout.
                if (n >= 4 && n <= 6)
                    for (const int32_t c : {0, n - 1, n * (n - 1), n * n - 1}) {
                        const FootprintCell cell = footprint_table_cell(c, n);
                        const int32_t t = tile_at(x + cell.x, y + cell.y);
                        if (t < 0) continue;
                        st.m.tile_flags[t] = (st.m.tile_flags[t] & ~TILE_FOOTPRINT_SOLID) | TILE_FOOTPRINT_OPEN;
                    }
            }
            st.finish(slot);
            if (type == BUILDING_KILLING_PIT) st.hint(lord, slot);
            return slot;
        }
        case BUILDING_TOWER_1: return stamp_lookout_tower(lord, x, y, type, size, variant, level);
        default: break;
    }
    if (is_keep_type(type)) return stamp_keep(st, lord, x, y, type, size, variant, level);
    if (is_siege_site_type(type)) {
        const int32_t slot = g_structure_table.create_structure(lord, x, y, level, type, size, lord, variant);
        if (slot == 0) return 0;
        st.m.last_placed = slot;
        CellRule rule;
        rule.brush = 0;
        stamp_cells(st, lord, slot, x, y, size, level, rule);
        // The engineers' places are worked out around the finished cells, before the doors are
        // marked and the footprint is registered.
        build_work_spots(slot);
        st.finish(slot);
        st.hint(lord, slot);
        return slot;
    }
    if (is_variant_type(type)) {
        // The decorations: the variant is the code's index in its group.
        const int32_t slot = g_structure_table.create_structure(lord, x, y, level, type, size, lord, variant);
        if (slot == 0) return 0;
        st.m.last_placed = slot;
        CellRule rule;
        rule.brush = 0;
        rule.code = false;
        stamp_cells(st, lord, slot, x, y, size, level, rule);
        st.finish(slot);
        st.hint(lord, slot);
        return slot;
    }
    return stamp_building(lord, x, y, type, size, variant, level);
}

// The number of structure slots a complete stamp takes, counting its pieces: a barracks and three
// grounds make 4, a wooden gate and two towers 3. It has to change together with the stamps above
// when they gain or lose a piece.
int32_t stamp_record_count(int32_t type) {
    if (is_keep_type(type)) return 9;  // keep, three doors, campground, four piles
    switch (type) {
        case BUILDING_BARRACKS_WOOD:
        case BUILDING_BARRACKS_STONE: return 4;
        case BUILDING_GOODS_YARD: return 4;
        case BUILDING_GATE_WOOD: return 3;
        case BUILDING_QUARRY:
        case BUILDING_ENGINEERS_GUILD:
        case BUILDING_TUNNELLERS_GUILD:
        case BUILDING_OIL_SMELTER: return 2;
        case BUILDING_PITCH_DITCH: return 0;
        default: return 1;
    }
}

void clear_tile_for_building(int32_t t) {
    if (t < 0 || t >= MAP_TILES) return;
    WorldMap& m = g_world_map;
    // Takes away pitch, wall and stair flags only. Footprint, field and moat flags survive, so a
    // caller that needs them gone must clear them itself.
    m.tile_flags[t] &=
        ~(TILE_PITCH_DITCH | TILE_WALL | TILE_WALL_PIECE | TILE_STAIRS | TILE_WALL_LIGHT | TILE_WALL_CORNER);
    // Because of this reset, callers set their own height after the call and not before it.
    m.height[t] = m.base_height[t];
    m.wall_damage[t] = 0;
    const int32_t plant = m.plant_id[t];
    if (plant > 0 && plant < PLANT_SLOTS) {
        const int32_t kind = plant_type_of(plant);
        // Plants of kinds 5 to 14 are marked as doomed rather than deleted, and the tile's plant
        // id stays in place. Other kinds are left standing.
        if (kind >= 5 && kind <= 14) g_vegetation.plants[plant].status = PLANT_DOOMED;
    }
    m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] & ~APPEARANCE_CORNERS);
}

void mark_footprint_reserved(int32_t x, int32_t y, int32_t size) {
    WorldMap& m = g_world_map;
    for (int32_t i = 0; i < size * size; ++i) {
        const int32_t t = tile_at(x + i % size, y + i / size);
        // Covers the whole square from the farm's origin, including the farmhouse's own cells. The
        // flag is added and the other flags stay.
        if (t >= 0) m.tile_flags[t] |= TILE_FARM_AREA;
    }
}

void clear_keep_site(int32_t x, int32_t y, int32_t keep_type) {
    WorldMap& m = g_world_map;
    StructureTable& table = g_structure_table;
    const KeepLayout& k = keep_layout(keep_type);
    const int32_t n = keep_type == 43 ? 9 : keep_type == 44 ? 11 : 7;
    auto mark_square = [&](int32_t sx, int32_t sy, int32_t side) {
        for (int32_t i = 0; i < side * side; ++i) {
            const int32_t t = tile_at(sx + i % side, sy + i / side);
            if (t < 0 || m.building_id[t] == 0) continue;
            // Marking leaves the deletion for later, so the tiles can still be read while the
            // other squares are searched. A building that covers several tiles may be marked more
            // than once.
            table.mark_structure_removed(m.building_id[t]);
            m.removed_something = 1;
        }
    };
    mark_square(x, y, n);
    for (const auto& d : k.doors) mark_square(x + d[0], y + d[1], 1);
    mark_square(x + k.campground[0], y + k.campground[1], 7);
    mark_square(x + k.goods_yard[0], y + k.goods_yard[1], 5);
    // Deletes whatever is in the removing state, including structures marked before this call.
    // Doing it at once frees their slots for the keep and its pieces. Slot 0 means no building and
    // is passed over.
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
        if (table.slots[i].state == STRUCTURE_REMOVING) table.delete_structure(i);
}

}  // namespace vk
