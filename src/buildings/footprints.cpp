#include "buildings/footprints.h"

#include "buildings/keep_doors.h"

#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/stamps.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "platform/sprites/sprite_store.h"
#include "world/moat_tiles.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

FootprintCell FOOTPRINT_TABLES[FOOTPRINT_SIDE_MAX + 1][FOOTPRINT_CELLS_MAX];
int32_t placement_preview_marker_once = 0;

// ---------------------------------------------------------------------------
// The tables.

void build_footprint_table(int32_t n) {
    if (n < 0 || n > FOOTPRINT_SIDE_MAX) return;
    FootprintCell* table = FOOTPRINT_TABLES[n];
    for (int32_t i = 0; i < FOOTPRINT_CELLS_MAX; ++i) table[i] = FootprintCell{};
    if (n < 2) return;
    for (int32_t i = 0; i < n * n; ++i) table[i].x = i % n, table[i].y = i / n;
    // Each rotation numbers the cells along the diagonals that run across
    // the view, from the corner drawn first (n * n - 1) down to 0. In the
    // turned coordinates (u, v) every rotation is rotation 0: diagonal
    // d = u + v, larger u first.
    for (int32_t r = 0; r < 4; ++r) {
        int32_t piece = n * n - 1;
        for (int32_t d = 0; d <= 2 * n - 2; ++d) {
            for (int32_t u = std::min(d, n - 1); u >= std::max(0, d - n + 1); --u) {
                const int32_t v = d - u;
                int32_t x = u, y = v;
                switch (r) {
                    case 1: x = n - 1 - v, y = u; break;          // rotation 2: u = y, v = n - 1 - x
                    case 2: x = n - 1 - u, y = n - 1 - v; break;  // rotation 4
                    case 3: x = v, y = n - 1 - u; break;          // rotation 6: u = n - 1 - y, v = x
                    default: break;
                }
                table[y * n + x].piece[r] = piece--;
            }
        }
    }
}

void build_footprint_tables() {
    for (int32_t n = 0; n <= FOOTPRINT_SIDE_MAX; ++n) build_footprint_table(n);
}

FootprintCell footprint_table_cell(int32_t i, int32_t n) {
    if (n < 0 || n > FOOTPRINT_SIDE_MAX || i < 0 || i >= std::max(1, n * n)) return FootprintCell{};
    return FOOTPRINT_TABLES[n][i];
}

void footprint_cell(int32_t i, int32_t n) {
    WorldMap& m = g_world_map;
    if (n < 0 || n > FOOTPRINT_SIDE_MAX || i < 0 || i >= std::max(1, n * n)) {
        m.footprint_count = 0;
        m.footprint_x = m.footprint_y = 0;
        return;
    }
    const FootprintCell& c = FOOTPRINT_TABLES[n][i];
    m.footprint_count = n * n;
    m.footprint_x = c.x;
    m.footprint_y = c.y;
    const int32_t r = m.rotation;
    if (r == 0 || r == 2 || r == 4 || r == 6) m.footprint_piece = c.piece[r / 2];
}

int32_t is_footprint_border_cell(int32_t i, int32_t n) {
    if (n < 3) return 1;
    return (i < n || i >= n * (n - 1) || i % n == 0 || i % n == n - 1) ? 1 : 0;
}

namespace {

struct SideRun {
    int16_t first;
    int16_t last;
    int8_t side;
};
constexpr SideRun SIDE_RUNS[] = {
    {120, 123, 0}, {129, 129, 0}, {148, 148, 0}, {210, 211, 0}, {270, 286, 0}, {58, 58, 1},   {98, 99, 1},
    {248, 251, 1}, {322, 322, 1}, {44, 45, 2},   {55, 55, 2},   {59, 59, 2},   {104, 104, 2}, {106, 107, 2},
    {110, 110, 2}, {160, 165, 2}, {176, 176, 2}, {252, 257, 2}, {306, 306, 2}, {313, 321, 2}, {51, 51, 3},
    {74, 74, 3},   {78, 78, 3},   {140, 143, 3}, {166, 168, 3}, {175, 175, 3}, {177, 177, 3}, {190, 194, 3},
    {305, 305, 3}, {308, 308, 3}, {310, 310, 3}, {312, 312, 3}, {330, 330, 3}, {50, 50, 4},   {54, 54, 4},
    {57, 57, 4},   {66, 66, 4},   {75, 76, 4},   {80, 85, 4},   {90, 91, 4},   {111, 111, 4}, {169, 171, 4},
    {180, 180, 4}, {258, 260, 4}, {52, 52, 5},   {77, 77, 5},   {86, 89, 5},   {92, 92, 5},   {102, 102, 5},
    {105, 105, 5}, {112, 112, 5}, {144, 145, 5}, {301, 304, 5}, {307, 307, 5}, {311, 311, 5}, {324, 326, 5},
    {56, 56, 6},   {65, 65, 6},   {93, 93, 6},   {95, 95, 6},   {113, 114, 6}, {327, 328, 6}, {60, 62, 7},
    {101, 101, 7}, {146, 147, 7}, {63, 63, 9},   {70, 71, 9},   {96, 96, 9},   {73, 73, 10},  {64, 64, 11},
    {72, 72, 11},  {97, 97, 13},
};

}  // namespace

int32_t footprint_side_of_code(int32_t code) {
    for (const SideRun& r : SIDE_RUNS)
        if (code >= r.first && code <= r.last) return r.side;
    return -1;
}

int32_t rotate_sprite_direction(int32_t direction) {
    static constexpr int32_t TABLE[4][6] = {
        {1, 0, 2, 3, 4, 5}, {0, 1, 5, 2, 3, 4}, {1, 0, 4, 5, 2, 3}, {0, 1, 3, 4, 5, 2}};
    const int32_t r = g_world_map.rotation;
    if (r != 0 && r != 2 && r != 4 && r != 6) return 0;
    int32_t column = -1;
    switch (direction) {
        case 80: column = 0; break;
        case 81: column = 1; break;
        case 1: column = 2; break;
        case 3: column = 3; break;
        case 5: column = 4; break;
        case 7: column = 5; break;
        default: return 0;
    }
    return TABLE[r / 2][column];
}

// ---------------------------------------------------------------------------
// The pieces.

namespace {

// Collections of the pieces that belong to no building type's own set.
constexpr int32_t COLL_TILE_FARMLAND = 14;
constexpr int32_t COLL_TILE_CASTLE = 52;
constexpr int32_t COLL_TILE_BUILDINGS1 = 6;

int32_t piece_image(int32_t collection, int32_t frame) {
    if (collection <= 0 || frame <= 0) return 0;
    return g_sprite_store.image_index(collection, frame);
}

int16_t as_sprite(int32_t image) { return static_cast<int16_t>(std::clamp(image, 0, 32767)); }

int32_t view_index() {
    const int32_t r = g_world_map.rotation;
    return (r == 0 || r == 2 || r == 4 || r == 6) ? r / 2 : 0;
}

// A wall side turned by the view.
int32_t turned_side(int32_t side, bool drawbridge) {
    int32_t v = side - g_world_map.rotation;
    if (v < 0) v += 8;
    if (drawbridge) {
        if (v == 2) return 3;
        if (v == 4) return 2;
        if (v == 6) return 1;
    }
    return v;
}

// The first frame of a gate's pieces by its axis: the first frame for axis
// 80 and the second for 81, the other way round under rotations 2 and 6.
int32_t gate_first_frame(int32_t first, int32_t second, int32_t axis) {
    const bool turned = g_world_map.rotation == 2 || g_world_map.rotation == 6;
    const bool along = (axis == GATE_AXIS_80) != turned;
    return along ? first : (second != 0 ? second : first);
}

}  // namespace

void draw_building_footprint(int32_t slot) {
    const Structure* s = structure_at(slot);
    if (s == nullptr || s->state == STRUCTURE_FREE) return;
    const int32_t n = s->footprint_size;
    if (n < 1 || n > FOOTPRINT_SIDE_MAX) return;
    WorldMap& m = g_world_map;
    const BuildingTypeInfo& info = building_type_info(s->type);
    const int32_t type = s->type;
    const int32_t r = view_index();
    const int32_t collection = info.sprite_set;
    int32_t first = info.first_frame + s->variant_frame_offset;
    int32_t extra = 0;  // pieces past the first set: n * n per step
    switch (type) {
        case BUILDING_GOODS_YARD:
        case BUILDING_QUARRY_PILE: {
            // The pile's fill level in quarters of what it holds.
            const int32_t level = std::clamp(s->total_held / 12, 0, 4);
            extra = level;
            break;
        }
        case BUILDING_GATE_MAIN:
        case BUILDING_GATE_INNER:
        case BUILDING_GATE_WOOD: first = gate_first_frame(info.first_frame, type_gate_frame(type), s->variant); break;
        case BUILDING_DRAWBRIDGE: extra = s->bridge_state != 0 ? 1 : 0; break;
        case BUILDING_OXEN_BASE: extra = std::clamp(s->stock[GOOD_STONE], 0, 8); break;  // the blocks stacked
        case BUILDING_HOUSE: {
            // Five looks by level; levels 1 and 2 have a second look for the
            // views turned by a quarter.
            const bool turned = m.rotation == 2 || m.rotation == 6;
            extra = s->house_level <= 0 ? 0 : (s->house_level == 1 ? (turned ? 2 : 1) : (turned ? 4 : 3));
            break;
        }
        case BUILDING_KEEP_DOOR_LEFT:
        case BUILDING_KEEP_DOOR_RIGHT:
        case BUILDING_KEEP_DOOR:
            // The doors of the keep they belong to; the middle one as this
            // view is turned.
            first = keep_door_look(type, keep_type_of_door(*s), view_turned_by_a_quarter()).frame;
            break;
        case BUILDING_KILLING_PIT: extra = s->work_state > 0 ? 1 : 0; break;
        case BUILDING_SIEGE_PLATFORM: extra = std::clamp<int32_t>(s->variant, 0, 7); break;
        default: break;
    }
    for (int32_t i = 0; i < n * n; ++i) {
        const FootprintCell& c = FOOTPRINT_TABLES[n][i];
        const int32_t t = tile_at(s->tile_x + c.x, s->tile_y + c.y);
        if (t < 0 || m.building_id[t] != slot) continue;
        // Drawbridge cells over a moat entry show the bridge lowered or raised.
        int32_t e = extra;
        if (type == BUILDING_DRAWBRIDGE && find_moat_tile(m, t) == 0) e = 0;
        // Without a piece in the sprite store the cell keeps its ground.
        const int32_t image = piece_image(collection, first + e * n * n + c.piece[r]);
        if (image == 0) continue;
        m.ground_sprite[t] = as_sprite(image);
        m.edge_sprite[t] = 0;
    }
}

// ---------------------------------------------------------------------------
// The preview.

namespace {

struct Preview {
    WorldMap& m = g_world_map;
    int32_t lord = g_net_session.local_slot;
    bool forced = false;

    void put(int32_t x, int32_t y, int32_t image) {
        const int32_t t = tile_at(x, y);
        if (t < 0) return;
        m.preview_marker[t] = as_sprite(image);
        // A drawing mark for the next frame, never a saved layer.
        if (forced) m.frame_marks[t] = static_cast<uint8_t>(m.frame_marks[t] | FRAME_MARK_PLACEMENT);
    }

    // Free or blocked markers on a square; cells already holding a building
    // or wall get none unless `always`. The number of blocked markers set.
    int32_t markers(int32_t code, int32_t x, int32_t y, int32_t n, bool always) {
        int32_t blocked = 0;
        for (int32_t i = 0; i < n * n; ++i) {
            const FootprintCell c = footprint_table_cell(i, n);
            const int32_t t = tile_at(x + c.x, y + c.y);
            if (t < 0) continue;
            if (!always && (m.tile_flags[t] & (TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID | TILE_WALL)) != 0) continue;
            const bool refused = check_placement_tile(t, lord, code) != 0;
            m.preview_marker[t] = refused ? PREVIEW_MARKER_BLOCKED : PREVIEW_MARKER_FREE;
            blocked += refused ? 1 : 0;
        }
        return blocked;
    }

    // Every free marker of a square turned blocked.
    void all_blocked(int32_t x, int32_t y, int32_t n) {
        for (int32_t i = 0; i < n * n; ++i) {
            const FootprintCell c = footprint_table_cell(i, n);
            const int32_t t = tile_at(x + c.x, y + c.y);
            if (t >= 0 && m.preview_marker[t] == PREVIEW_MARKER_FREE) m.preview_marker[t] = PREVIEW_MARKER_BLOCKED;
        }
    }

    // The ghost pieces of a square from a first frame of a collection.
    void square(int32_t x, int32_t y, int32_t n, int32_t collection, int32_t first) {
        const int32_t r = view_index();
        for (int32_t i = 0; i < n * n; ++i) {
            const FootprintCell c = footprint_table_cell(i, n);
            put(x + c.x, y + c.y, piece_image(collection, first + c.piece[r]));
        }
    }
};

// Wheat pieces 1..4, hops 5..6, fences 7..12, apple trees 13 of the farmland.
void farm_ghost(Preview& p, int32_t code, int32_t x, int32_t y) {
    const LordRecord* l = g_lords_state.lord(p.lord);
    if (code == BUILD_CODE_WHEAT_FARM || code == BUILD_CODE_HOPS_FARM) {
        const bool wheat = code == BUILD_CODE_WHEAT_FARM;
        const int32_t layout = l == nullptr ? 0 : (wheat ? l->wheat_layout : l->hops_layout) & 1;
        const int32_t count = wheat ? WHEAT_FIELD_TILES : HOPS_FIELD_TILES;
        for (int32_t i = 0; i < count; ++i) {
            int32_t dx = 0, dy = 0;
            if ((wheat ? wheat_field_cell(layout, i, dx, dy) : hops_field_cell(layout, i, dx, dy)) == 0) continue;
            const int32_t t = tile_at(x + dx, y + dy);
            if (t < 0) continue;
            const int32_t kind = wheat ? (p.m.tile_random[t] & 3) : (p.m.tile_random[t] & 1) + 4;
            p.put(x + dx, y + dy, piece_image(COLL_TILE_FARMLAND, kind + 1));
        }
    } else if (code == BUILD_CODE_CATTLE_FARM) {
        for (const FenceTile& f : CATTLE_FENCE)
            p.put(x + f.dx, y + f.dy, piece_image(COLL_TILE_FARMLAND, 7 + rotate_sprite_direction(f.fence)));
    } else if (code == BUILD_CODE_APPLE_FARM) {
        for (const auto& a : APPLE_TREE_SPOTS) p.put(x + a[0], y + a[1], piece_image(COLL_TILE_FARMLAND, 13));
    }
}

// A lookout tower's staircase: the first step a fixed piece, the others by
// the stair direction turned by the view.
void stair_ghost(Preview& p, int32_t x, int32_t y, int32_t orientation) {
    if (orientation < 0 || orientation > 7) return;
    const int32_t turned = ((orientation - p.m.rotation) % 8 + 8) % 8;
    for (int32_t s = 0; s < 5; ++s) {
        const int32_t frame = s == 0 ? 41 : 42 + turned;
        p.put(x + LOOKOUT_STAIRS[orientation][s][0], y + LOOKOUT_STAIRS[orientation][s][1],
              piece_image(COLL_TILE_CASTLE, frame));
    }
}

// The squares a building covers: its footprint, then its extra areas.
struct Squares {
    PlacementArea area[PLACEMENT_AREAS_MAX + 1];
    int32_t count = 0;

    Squares(int32_t code, int32_t size) {
        area[0] = PlacementArea{0, 0, static_cast<int8_t>(size)};
        PlacementArea extra[PLACEMENT_AREAS_MAX];
        const int32_t n = placement_extra_areas(code, extra);
        for (int32_t k = 0; k < n; ++k) area[1 + k] = extra[k];
        count = 1 + n;
    }
    bool covers(int32_t dx, int32_t dy) const {
        for (int32_t k = 0; k < count; ++k) {
            const PlacementArea& a = area[k];
            if (dx >= a.dx && dx < a.dx + a.side && dy >= a.dy && dy < a.dy + a.side) return true;
        }
        return false;
    }
};

// The outline of everything the building covers, cells already built on
// included, so that its whole size shows wherever it is held: each covered
// cell marks the sides along which its neighbour is not covered.
void outline(const Squares& sq, int32_t x, int32_t y, bool refused) {
    WorldMap& m = g_world_map;
    for (int32_t k = 0; k < sq.count; ++k) {
        const PlacementArea& a = sq.area[k];
        for (int32_t i = 0; i < a.side * a.side; ++i) {
            const int32_t dx = a.dx + i % a.side, dy = a.dy + i / a.side;
            const int32_t t = tile_at(x + dx, y + dy);
            if (t < 0) continue;
            uint8_t bits = 0;
            if (!sq.covers(dx, dy - 1)) bits |= FRAME_MARK_OUTLINE_N;
            if (!sq.covers(dx + 1, dy)) bits |= FRAME_MARK_OUTLINE_E;
            if (!sq.covers(dx, dy + 1)) bits |= FRAME_MARK_OUTLINE_S;
            if (!sq.covers(dx - 1, dy)) bits |= FRAME_MARK_OUTLINE_W;
            if (bits == 0) continue;
            if (refused) bits |= FRAME_MARK_OUTLINE_REFUSED;
            m.frame_marks[t] = static_cast<uint8_t>(m.frame_marks[t] | bits);
        }
    }
}

}  // namespace

void show_placement_preview(int32_t x, int32_t y, int32_t code, int32_t size) {
    WorldMap& m = g_world_map;
    Preview p;
    p.forced = placement_preview_marker_once != 0;
    placement_preview_marker_once = 0;
    if (size < 0 || size > FOOTPRINT_SIDE_MAX) return;

    int32_t stairs = -1;
    if (code == BUILD_CODE_TOWER_1) {
        stairs = choose_stair_orientation(p.lord, code, x, y);
        if (stairs < 0) m.placement_result = PLACEMENT_BLOCKED;
    }
    const Squares squares(code, size);
    if (!p.forced) {
        if (m.placement_result == PLACEMENT_OUTSIDE) return;
        const bool refused = m.placement_result == PLACEMENT_BLOCKED;
        outline(squares, x, y, refused);
        if (refused) {
            const bool gate = code >= BUILD_CODE_GATE_WOOD_FIRST && code <= BUILD_CODE_GATE_WOOD_LAST;
            int32_t blocked = 0;
            for (int32_t k = 0; k < squares.count; ++k) {
                const PlacementArea& a = squares.area[k];
                blocked += p.markers(code, x + a.dx, y + a.dy, a.side, k > 0 && gate);
            }
            // A building refused as a whole, or refused only for cells that
            // show no marker (they hold a building or a wall), shows every
            // cell refused: free markers alone would call a refusal good.
            if (g_placement_scratch.whole_refused || blocked == 0)
                for (int32_t k = 0; k < squares.count; ++k)
                    p.all_blocked(x + squares.area[k].dx, y + squares.area[k].dy, squares.area[k].side);
            return;
        }
    }

    // The ghost.
    const int32_t type = build_code_to_structure_type(code);
    const BuildingTypeInfo& info = building_type_info(type);
    const bool farm = code >= BUILD_CODE_WHEAT_FARM && code <= BUILD_CODE_CATTLE_FARM;
    const int32_t n = farm ? 3 : size;
    int32_t first = build_code_preview_frame(code);
    if ((code >= 140 && code <= 147)) {
        const int32_t axis = (code % 2 == 0) ? GATE_AXIS_81 : GATE_AXIS_80;
        first = gate_first_frame(info.first_frame, type_gate_frame(type), axis);
    }
    const int32_t v = m.placement_variant;
    if (v != PLACEMENT_NO_VARIANT && v >= 0 && v < 8) first += n * n * turned_side(v, code == BUILD_CODE_DRAWBRIDGE);
    if (code == BUILD_CODE_GOODS_YARD) {
        // A stockpile stands as four piles with lanes between them, and
        // shows so: its piles empty.
        for (const auto& pile : GOODS_YARD_PILES) p.square(x + pile[0], y + pile[1], 2, info.sprite_set, first);
    } else {
        p.square(x, y, n, info.sprite_set, first);
    }
    if (code >= BUILD_CODE_KEEP_1 && code <= BUILD_CODE_KEEP_5) {
        // The keep's stockpile and campfire, which come with it.
        const KeepLayout& k = keep_layout(build_code_to_structure_type(code));
        const BuildingTypeInfo& yard = building_type_info(BUILDING_GOODS_YARD);
        for (const auto& pile : GOODS_YARD_PILES)
            p.square(x + k.goods_yard[0] + pile[0], y + k.goods_yard[1] + pile[1], 2, yard.sprite_set,
                     yard.first_frame);
        const BuildingTypeInfo& camp = building_type_info(BUILDING_CAMPGROUND);
        p.square(x + k.campground[0], y + k.campground[1], 7, camp.sprite_set, camp.first_frame);
    }

    if (farm) farm_ghost(p, code, x, y);
    if (code == BUILD_CODE_TOWER_1) stair_ghost(p, x, y, stairs);
    if (code >= BUILD_CODE_GATE_WOOD_FIRST && code <= BUILD_CODE_GATE_WOOD_LAST) {
        // Two lookout towers with their staircases and six wing walls.
        static constexpr int8_t TOWERS[4][2][3] = {
            {{-2, 1, 0}, {3, 1, 1}}, {{0, -2, 3}, {0, 3, 2}}, {{-2, 0, 5}, {3, 0, 4}}, {{1, -2, 7}, {1, 3, 6}}};
        const int32_t g = code - BUILD_CODE_GATE_WOOD_FIRST;
        const BuildingTypeInfo& tower = building_type_info(BUILDING_TOWER_1);
        for (const auto& t : TOWERS[g]) {
            p.square(x + t[0], y + t[1], 2, tower.sprite_set, tower.first_frame);
            stair_ghost(p, x + t[0], y + t[1], t[2]);
        }
        PlacementArea areas[PLACEMENT_AREAS_MAX];
        const int32_t count = placement_extra_areas(code, areas);
        for (int32_t k = 0; k < count; ++k) {
            if (areas[k].side != 1) continue;
            const int32_t t = tile_at(x + areas[k].dx, y + areas[k].dy);
            if (t < 0) continue;
            p.put(x + areas[k].dx, y + areas[k].dy, piece_image(COLL_TILE_CASTLE, 51 + (m.tile_random[t] & 3)));
        }
    }
    if (code == BUILD_CODE_BARRACKS_WOOD || code == BUILD_CODE_BARRACKS_STONE || code == BUILD_CODE_ENGINEERS_GUILD ||
        code == BUILD_CODE_TUNNELLERS_GUILD || code == BUILD_CODE_OIL_SMELTER) {
        PlacementArea areas[PLACEMENT_AREAS_MAX];
        const int32_t count = placement_extra_areas(code, areas);
        for (int32_t k = 0; k < count; ++k) {
            const BuildingTypeInfo& ground =
                building_type_info(k == 0 && count == 3                  ? BUILDING_PARADE_GROUND_LIGHT
                                   : k == 1 && count == 3                ? BUILDING_PARADE_GROUND_HEAVY
                                   : count == 3                          ? BUILDING_PARADE_GROUND_MISSILE
                                   : code == BUILD_CODE_ENGINEERS_GUILD  ? BUILDING_PARADE_GROUND_ENGINEERS
                                   : code == BUILD_CODE_TUNNELLERS_GUILD ? BUILDING_PARADE_GROUND_TUNNELLERS
                                                                         : BUILDING_PARADE_GROUND_OIL);
            p.square(x + areas[k].dx, y + areas[k].dy, areas[k].side,
                     ground.sprite_set != 0 ? ground.sprite_set : COLL_TILE_BUILDINGS1, ground.first_frame);
        }
    }
}

}  // namespace vk
