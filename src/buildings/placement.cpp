// The placement rules and placing a building.
//
// `check_placement` walks the footprint in cell order. The enemy tests ask,
// for each cell, whether something lies within a flood radius of it; the
// answer for the whole footprint is whether any cell has such a thing near,
// which one flood seeded from every cell at once answers in a single pass
// (the floods enter the same tiles whatever their start, so the multi-start
// flood's distance of a tile is its distance from the nearest cell). The
// literal per-cell loop remains where the order of the cells matters (the
// own-castle tests of a networked castle building).
#include "buildings/placement.h"

#include "buildings/build_undo.h"
#include "buildings/entrances.h"
#include "buildings/footprints.h"
#include "buildings/lords.h"
#include "buildings/removal.h"
#include "buildings/stamps.h"
#include "buildings/structures.h"
#include "military/order_acks.h"
#include "military/tribes.h"
#include "missions/tutorial.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/combat.h"
#include "net/game_facts.h"
#include "world/minimap_marks.h"
#include "world/moat_tiles.h"
#include "world/pitch_ditches.h"
#include "military/siege_ai.h"
#include "world/tile_searches.h"
#include "world/vegetation.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

// Shared by the checks: the type's limits for one build code and the height range of the last
// square measured. The tile test reads both, so the range must be measured before tiles are
// tested.
PlacementScratch g_placement_scratch;

namespace {

bool in_range(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

int32_t game_mode() { return g_game_facts.game_mode; }
bool map_editor() { return game_mode() == GAME_MODE_MAP_EDITOR; }
bool scenario_editor() { return game_mode() == GAME_MODE_SCENARIO_EDITOR; }
bool in_editor() { return map_editor() || scenario_editor(); }

// Which enemy tests a code gets. The castle groups also ask for own castle parts near, within 10
// tiles for CastleNear and 25 for CastleFar; Siege asks for enemy units, Default for units and
// signposts. NoTest skips every one of them, even the last test for enemy structures.
enum class Group { NoTest, CastleNear, CastleFar, Siege, Default, None };

bool is_ruin_code(int32_t code) { return code >= BUILD_CODE_TOWER_RUIN_1 && code <= BUILD_CODE_TOWER_RUIN_5; }

// The first matching line decides. A code that no line names falls to Default, so a new castle or
// siege code has to be listed here to get its own rules.
Group group_of(int32_t code) {
    if (code == BUILD_CODE_SIEGE_PLATFORM) return Group::None;
    if (code == BUILD_CODE_TUNNEL_ENTRANCE || code == BUILD_CODE_TUNNEL_CONSTRUCTION) return Group::NoTest;
    if (code == BUILD_CODE_KILLING_PIT || code == BUILD_CODE_PITCH_DITCH) return Group::CastleFar;
    if (in_range(code, 100, 107) || in_range(code, BUILD_CODE_TOWER_1, BUILD_CODE_TOWER_5) ||
        in_range(code, BUILD_CODE_GATE_WOOD_FIRST, BUILD_CODE_GATE_MAIN_ALT_LAST) || code == BUILD_CODE_DOG_CAGE)
        return Group::CastleNear;
    if (in_range(code, BUILD_CODE_SIEGE_CATAPULT, BUILD_CODE_SIEGE_SHIELD)) return Group::Siege;
    return Group::Default;
}

// The footprint cells of a placement, in cell order.
struct Cells {
    int32_t x[FOOTPRINT_CELLS_MAX];
    int32_t y[FOOTPRINT_CELLS_MAX];
    int32_t count = 0;

    // The arrays hold a square of the largest footprint side, so the caller must bound n first, as
    // check_placement does. A side of 0 gives no cells.
    Cells(int32_t cx, int32_t cy, int32_t n) {
        for (int32_t i = 0; i < n * n; ++i) {
            const FootprintCell c = footprint_table_cell(i, n);
            x[count] = cx + c.x;
            y[count] = cy + c.y;
            ++count;
        }
    }
};

// One flood from every cell of the footprint that lies in the playable area
// (a cell outside it starts nothing, as a single test from it finds
// nothing): 1 when a tile passing the test lies within the radius of any
// cell. Four or eight directions, over every tile but the border rings.
template <size_t N, class Test>
int32_t any_cell_within(const Cells& cells, const int8_t (&dirs)[N], int32_t radius, Test test) {
    const WorldMap& m = g_world_map;
    RingFlood f;
    f.limit(radius);
    bool seeded = false;
    for (int32_t i = 0; i < cells.count; ++i) {
        if (!tile_exists(cells.x[i], cells.y[i])) continue;
        f.seed(tile_at(cells.x[i], cells.y[i]), cells.x[i], cells.y[i], 1);
        seeded = true;
    }
    // With no cell on the map there is nothing to search, and the spread is not counted.
    if (!seeded) return 0;
    ++g_tile_searcher.spreads;
    int32_t result = 0;
    f.run(
        dirs,
        [&](int32_t t, int32_t, int32_t, int32_t dist) {
            // Tiles are visited in order of distance, so the first one beyond the radius ends the
            // whole flood.
            if (dist > radius) return Flow::Stop;
            if (test(t)) {
                result = 1;
                return Flow::Stop;
            }
            return Flow::Expand;
        },
        [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            // Border tiles are not entered, so nothing on or behind them is found.
            return (m.tile_flags[n] & TILE_BORDER_MASK) == 0 ? 1 : 0;
        });
    return result;
}

bool enemy_unit_on(const WorldMap& m, int32_t t, int32_t lord) {
    // The list head is looked at first, so an empty tile costs no search for enemies.
    return m.unit_list_head[t] != 0 && first_enemy_on_tile_of_player(lord, t) != 0;
}

bool enemy_wall_on(const WorldMap& m, int32_t t, int32_t lord) {
    return is_lord_wall(m.tile_flags[t]) && other_team(wall_owner(m, t), lord);
}

bool enemy_structure_on(const WorldMap& m, int32_t t, int32_t lord) {
    const Structure* b = live_building_on(m, t);
    // A killing pit of another team is passed over, so it does not refuse a placement through this
    // test.
    return (b != nullptr && b->type != BUILDING_KILLING_PIT && other_team(b->owner, lord)) || enemy_wall_on(m, t, lord);
}

bool enemy_castle_part_on(const WorldMap& m, int32_t t, int32_t lord) {
    const Structure* b = live_building_on(m, t);
    // The type ranges rely on the building types from the first keep to the postern gate, and of
    // the five towers, being numbered without a gap.
    const bool castle = b != nullptr && ((b->type >= BUILDING_KEEP_1 && b->type <= BUILDING_GATE_POSTERN) ||
                                         (b->type >= BUILDING_TOWER_1 && b->type <= BUILDING_TOWER_5));
    return (castle && other_team(b->owner, lord)) || enemy_wall_on(m, t, lord);
}

bool castle_part_type(int32_t type) {
    return (type >= BUILDING_KEEP_1 && type <= BUILDING_GATE_POSTERN) ||
           (type >= BUILDING_TOWER_1 && type <= BUILDING_TOWER_5);
}

// The own castle parts the own-castle test looks for: a keep, gatehouse or
// tower, a dug moat or a wall of the lord's team.
bool own_castle_part_on(const WorldMap& m, int32_t t, int32_t lord) {
    const Structure* b = live_building_on(m, t);
    if (b != nullptr && castle_part_type(b->type) && !other_team(b->owner, lord)) return true;
    if ((m.tile_flags[t] & TILE_MOAT) != 0) {
        const int32_t e = find_moat_tile(m, t);
        // An entry number of 0 means that the moat tile is not in the list, so its owner is
        // unknown and it does not count.
        if (e > 0 && !other_team(m.moat_tiles.entries[e].player, lord)) return true;
    }
    return is_lord_wall(m.tile_flags[t]) && !other_team(wall_owner(m, t), lord);
}

bool own_keep_on(const WorldMap& m, int32_t t, int32_t lord) {
    const Structure* b = live_building_on(m, t);
    return b != nullptr && is_keep_type(b->type) != 0 && !other_team(b->owner, lord);
}

// The own castle parts within the radius of any cell.
int32_t g_castle_parts[MAP_TILES];

// For each cell whether an own castle part lies within the radius of it (an
// eight-way flood of its own would find one): the parts within reach of the
// footprint, then one flood back from them. The floods enter every tile but
// the border rings, both ways alike, so the distance back from the nearest
// part is the cell's distance to it.
void cells_near_own_castle(const Cells& cells, int32_t lord, int32_t radius, bool (&near)[FOOTPRINT_CELLS_MAX]) {
    const WorldMap& m = g_world_map;
    for (int32_t i = 0; i < cells.count; ++i) near[i] = false;
    int32_t parts = 0;
    {
        // The first flood starts from all cells at once and gathers every own castle part within
        // the radius of the footprint. It cannot stop at the first part, since each cell needs its
        // own answer and another cell may be near a different part.
        RingFlood f;
        f.limit(radius);
        for (int32_t i = 0; i < cells.count; ++i)
            if (tile_exists(cells.x[i], cells.y[i])) f.seed(tile_at(cells.x[i], cells.y[i]), cells.x[i], cells.y[i], 1);
        f.run(
            DIRS_ALL,
            [&](int32_t t, int32_t, int32_t, int32_t dist) {
                if (dist > radius) return Flow::Stop;
                if (own_castle_part_on(m, t, lord) && parts < MAP_TILES) g_castle_parts[parts++] = t;
                return Flow::Expand;
            },
            [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
                return (m.tile_flags[n] & TILE_BORDER_MASK) == 0 ? 1 : 0;
            });
    }
    // Without a part in reach every cell keeps the false set at the start.
    if (parts == 0) return;
    RingFlood back;
    back.limit(radius);
    // The second flood starts from all parts together, so a tile's distance is the one to its
    // nearest part.
    for (int32_t k = 0; k < parts; ++k) {
        const int32_t t = g_castle_parts[k];
        const int32_t y = TILE_ROW[static_cast<size_t>(t)];
        back.seed(t, tile_x(t, y), y, 1);
    }
    back.run(
        DIRS_ALL, [&](int32_t, int32_t, int32_t, int32_t dist) { return dist > radius ? Flow::Stop : Flow::Expand; },
        [&](int32_t, int32_t, int32_t n, int32_t, int32_t, int32_t) {
            return (m.tile_flags[n] & TILE_BORDER_MASK) == 0 ? 1 : 0;
        });
    for (int32_t i = 0; i < cells.count; ++i) {
        if (!tile_exists(cells.x[i], cells.y[i])) continue;
        const int32_t t = tile_at(cells.x[i], cells.y[i]);
        // The distance layer belongs to the world map and holds a value of this flood only for
        // tiles the flood has reached, so that is asked first.
        near[i] = back.seen(t) && m.search_distance[t] <= radius;
    }
}

int32_t any_enemy_unit(const Cells& cells, int32_t lord, int32_t radius) {
    const WorldMap& m = g_world_map;
    // Steps go along rows and columns only, so a unit 10 tiles across and 6 down from the nearest
    // cell is beyond a radius of 15.
    return any_cell_within(cells, DIRS_STRAIGHT, radius, [&](int32_t t) { return enemy_unit_on(m, t, lord); });
}

int32_t any_enemy_structure(const Cells& cells, int32_t lord, int32_t radius) {
    const WorldMap& m = g_world_map;
    // This flood also steps diagonally, so it covers the corners of a square that the straight
    // flood for units and castle parts leaves out.
    return any_cell_within(cells, DIRS_ALL, radius, [&](int32_t t) { return enemy_structure_on(m, t, lord); });
}

int32_t any_enemy_castle_part(const Cells& cells, int32_t lord, int32_t radius) {
    const WorldMap& m = g_world_map;
    return any_cell_within(cells, DIRS_STRAIGHT, radius, [&](int32_t t) { return enemy_castle_part_on(m, t, lord); });
}

// The store limits of the goods yard, granary and armoury: the key-building
// kind, the most empty ones and the reason of a store that does not adjoin.
struct StoreRule {
    int32_t code;
    int32_t type;
    int32_t key_kind;
    int32_t limit;
    int32_t reason;
};
// Each row takes effect once the lord has a first store of that kind; check_placement then applies
// the limit on empty stores before the rule that stores must adjoin.
constexpr StoreRule STORE_RULES[3] = {
    {BUILD_CODE_GOODS_YARD, BUILDING_GOODS_YARD, KEY_BUILDING_GOODS_YARD, 32, PLACEMENT_REASON_GOODS_YARD},
    {BUILD_CODE_GRANARY, BUILDING_GRANARY, KEY_BUILDING_GRANARY, 8, PLACEMENT_REASON_GRANARY},
    {BUILD_CODE_ARMOURY, BUILDING_ARMOURY, KEY_BUILDING_ARMOURY, 8, PLACEMENT_REASON_ARMOURY},
};

// The enemy tests of step 3; sets the result and reason of a refusal.
void enemy_tests(int32_t lord, int32_t x, int32_t y, int32_t code, const Cells& cells) {
    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;
    const bool networked = g_net_session.networked != 0;
    // Enemy units keep buildings away at half the distance in a networked game.
    const int32_t r1 = networked ? 15 : 30;
    const int32_t exclusion = g_lords_state.game.exclusion_radius + 5;
    const Group group = group_of(code);
    const bool editor = in_editor();
    // A later refusal writes over an earlier reason, so the reason left behind is that of the last
    // test that failed.
    auto refuse = [&](int32_t reason) {
        m.placement_result = PLACEMENT_BLOCKED;
        m.placement_reason = reason;
    };

    if (group == Group::CastleNear || group == Group::CastleFar) {
        if (map_editor()) {
            // The map editor asks only for enemy castle parts within 7 tiles here, and the
            // scenario editor skips this branch; both still meet the structure test at the end.
            if (any_enemy_castle_part(cells, lord, 7) != 0) refuse(PLACEMENT_REASON_ENEMIES_NEAR);
        } else if (!scenario_editor()) {
            const bool multiplayer = game_mode() == GAME_MODE_MULTIPLAYER;
            const int32_t r2 = networked ? 7 : 30;
            const int32_t own_radius = group == Group::CastleFar ? 25 : 10;
            // The loop over the cells ends at the first cell with an enemy
            // unit near it (or, in multiplayer, an enemy castle part): one
            // such cell anywhere ends it with reason 17, whichever it is.
            bool ended = any_enemy_unit(cells, lord, r1) != 0;
            // The castle part search is spared when a unit has already settled the refusal.
            if (!ended && multiplayer) ended = any_enemy_castle_part(cells, lord, r2) != 0;
            bool near = false;
            if (ended) {
                m.placement_reason = PLACEMENT_REASON_ENEMIES_NEAR;
            } else if (!multiplayer) {
                // Outside multiplayer no own castle is needed, so any footprint with at least one
                // cell counts as near.
                near = cells.count > 0;
            } else {
                // Cell by cell, the own-castle test writes reason 18 when it
                // finds nothing and the own-keep test then follows; a cell
                // outside the playable area counts as near without a test.
                static bool castle_near[FOOTPRINT_CELLS_MAX];
                cells_near_own_castle(cells, lord, own_radius, castle_near);
                bool missing = false;
                for (int32_t i = 0; i < cells.count; ++i) {
                    // One near cell is enough for the whole footprint. A missing cell alone does
                    // not refuse it.
                    if (!tile_exists(cells.x[i], cells.y[i]) || castle_near[i]) near = true;
                    else missing = true;
                }
                // This reason can be written although the placement stays allowed, so callers must
                // go by the result and not by the reason.
                if (missing) m.placement_reason = PLACEMENT_REASON_CASTLE_RULE;
                // A footprint with no castle part near is still accepted when a keep of the lord's
                // team lies within 30 tiles of any cell.
                if (!near) {
                    const WorldMap& w = g_world_map;
                    near =
                        any_cell_within(cells, DIRS_ALL, 30, [&](int32_t t) { return own_keep_on(w, t, lord); }) != 0;
                }
            }
            // The signpost distance is measured from the placement's own tile, not from each cell,
            // and its reason goes before the others.
            if (s.signpost_within(x, y, exclusion) != 0) {
                refuse(PLACEMENT_REASON_EXCLUSION);
            } else if (ended || !near) {
                m.placement_result = PLACEMENT_BLOCKED;
                // A reason already written, such as enemies near, is kept; the castle rule fills
                // in only when there is none.
                if (m.placement_reason == 0) m.placement_reason = PLACEMENT_REASON_CASTLE_RULE;
            }
        }
    } else if (group == Group::Siege) {
        if (!editor && any_enemy_unit(cells, lord, r1) != 0) refuse(PLACEMENT_REASON_ENEMIES_NEAR);
    } else if (group == Group::Default) {
        if (!editor && any_enemy_unit(cells, lord, r1) != 0) refuse(PLACEMENT_REASON_ENEMIES_NEAR);
        // Both tests run, so a footprint near enemies and near a signpost reports the signpost.
        if (s.signpost_within(x, y, exclusion) != 0) refuse(PLACEMENT_REASON_EXCLUSION);
    }
    // A last test for all groups but NoTest, in the editors too: no enemy building or wall may lie
    // within 2 tiles. It is spared when the placement is already refused.
    if (group != Group::NoTest && m.placement_result == PLACEMENT_OK && any_enemy_structure(cells, lord, 2) != 0)
        refuse(PLACEMENT_REASON_ENEMIES_NEAR);
}

// The tile tests of a square: a border (or a cell off the map) ends the
// check with PLACEMENT_OUTSIDE (false), a refused tile blocks.
bool test_square(int32_t lord, int32_t code, int32_t x, int32_t y, int32_t n, int32_t* stone, int32_t* iron,
                 int32_t* pitch) {
    WorldMap& m = g_world_map;
    for (int32_t i = 0; i < n * n; ++i) {
        const FootprintCell c = footprint_table_cell(i, n);
        const int32_t t = tile_at(x + c.x, y + c.y);
        // The map test comes first because a cell off the map has no flags to read.
        if (t < 0 || (m.tile_flags[t] & TILE_BORDER_MASK) != 0) {
            m.placement_result = PLACEMENT_OUTSIDE;
            return false;
        }
        const uint32_t f = m.tile_flags[t];
        // The ground counters are passed for the main square only; the extra areas pass null, so
        // their tiles do not count towards a quarry or mine.
        if (stone != nullptr && (f & TILE_STONE) != 0) ++*stone;
        if (iron != nullptr && (f & TILE_IRON) != 0) ++*iron;
        if (pitch != nullptr && (f & TILE_PITCH_GROUND) != 0) ++*pitch;
        // A refused tile does not end the loop: the ground counts must be complete, and a border
        // tile further on still has to turn the result into PLACEMENT_OUTSIDE.
        if (check_placement_tile(t, lord, code) != 0) m.placement_result = PLACEMENT_BLOCKED;
    }
    return true;
}

}  // namespace

// Fills in the squares a building needs beyond its main footprint, as offsets from its tile, and
// returns how many. Entries from that number on are left unwritten.
int32_t placement_extra_areas(int32_t code, PlacementArea (&a)[PLACEMENT_AREAS_MAX]) {
    auto put = [&](int32_t k, int32_t dx, int32_t dy, int32_t side) {
        a[k] = PlacementArea{static_cast<int8_t>(dx), static_cast<int8_t>(dy), static_cast<int8_t>(side)};
    };
    if (code >= BUILD_CODE_KEEP_1 && code <= BUILD_CODE_KEEP_5) {
        // The five keep codes map to layouts 40 to 44. Each gives three single door cells, a
        // campground of side 7 and a goods yard of side 5, five areas in all.
        const KeepLayout& k = keep_layout(40 + code - BUILD_CODE_KEEP_1);
        for (int32_t d = 0; d < 3; ++d) put(d, k.doors[d][0], k.doors[d][1], 1);
        put(3, k.campground[0], k.campground[1], 7);
        put(4, k.goods_yard[0], k.goods_yard[1], 5);
        return 5;
    }
    switch (code) {
        case 140:
        case 142: {
            // Two wings, left and right, each a square of side 3 and a row of three cells. For 140
            // the left wing is the square at (-3, 1) and the cells (-3, 0) to (-1, 0), together 3
            // columns by 4 rows. For 142 the square moves up to row -1 and the cells lie in row 2.
            const int32_t row = code == 140 ? 0 : 2, sq = code == 140 ? 1 : -1;
            put(0, -3, sq, 3), put(1, 3, sq, 3);
            for (int32_t k = 0; k < 3; ++k) put(2 + k, -3 + k, row, 1), put(5 + k, 3 + k, row, 1);
            return 8;
        }
        case 141:
        case 143: {
            // The same two wings turned, above and below: x and y change places, with the single
            // cells in column 2 for 141 and column 0 for 143.
            const int32_t column = code == 141 ? 2 : 0, sq = code == 141 ? -1 : 1;
            put(0, sq, -3, 3), put(1, sq, 3, 3);
            for (int32_t k = 0; k < 3; ++k) put(2 + k, column, -3 + k, 1), put(5 + k, column, 3 + k, 1);
            return 8;
        }
        case BUILD_CODE_BARRACKS_WOOD:
        // Three more squares of side 5, at 5 tiles along x, along y and along both.
        case BUILD_CODE_BARRACKS_STONE: put(0, 5, 0, 5), put(1, 0, 5, 5), put(2, 5, 5, 5); return 3;
        case BUILD_CODE_ENGINEERS_GUILD:
        case BUILD_CODE_TUNNELLERS_GUILD: put(0, 0, 5, 5); return 1;
        case BUILD_CODE_OIL_SMELTER: put(0, 0, 4, 4); return 1;
        default: return 0;
    }
}

void footprint_height_range(int32_t x, int32_t y, int32_t size) {
    PlacementScratch& p = g_placement_scratch;
    const WorldMap& m = g_world_map;
    // The start values are the wrong way round on purpose, so the first cell on the map replaces
    // both. With no such cell they stay at 1000 and 0, which marks an empty range.
    p.lowest = 1000;
    p.highest = 0;
    for (int32_t i = 0; i < size * size; ++i) {
        const int32_t t = tile_at(x + i % size, y + i / size);
        if (t < 0) continue;
        p.lowest = std::min<int32_t>(p.lowest, m.height[t]);
        p.highest = std::max<int32_t>(p.highest, m.height[t]);
    }
}

namespace {

// Looks up the type's limits once for a code, so the test of each tile need not repeat it. The
// stored code tells whether the values still fit.
void fetch_type_values(int32_t code) {
    PlacementScratch& p = g_placement_scratch;
    const int32_t type = build_code_to_structure_type(code);
    p.code = code;
    p.type = type;
    p.max_height = type_height_limit(type);
    p.slope_tolerance = type_second_height_limit(type);
    p.stone_land = type_needs_quarry_land(type);
    p.iron_land = type_needs_iron_land(type);
    p.pitch_rule = type_pitch_land_rule(type);
    p.moat = type_needs_moat(type);
}

}  // namespace

int32_t check_placement_tile(int32_t tile, int32_t lord, int32_t code) {
    return placement_tile_refusal(tile, lord, code) != TILE_REFUSAL_NONE ? 1 : 0;
}

// Gives the first rule the tile breaks, in the order below. The slope rule measures against the
// lowest height in the scratch, so footprint_height_range must have run for the same placement;
// otherwise the tile is compared with some earlier square.
int32_t placement_tile_refusal(int32_t tile, int32_t lord, int32_t code) {
    if (tile < 0 || tile >= MAP_TILES) return TILE_REFUSAL_BUILT;
    const WorldMap& m = g_world_map;
    const PlacementScratch& p = g_placement_scratch;
    if (p.code != code) fetch_type_values(code);
    const uint32_t f = m.tile_flags[tile];
    const bool own_wall = (f & TILE_WALL) != 0 && wall_owner(m, tile) == lord;

    int32_t h = m.height[tile];
    // An own wall raises its tile, but these buildings take its place and the placement sets the
    // tile back to its base height, so the ground below the wall is what counts.
    if (own_wall && (in_range(code, 100, 104) || in_range(code, 111, 114) || in_range(code, 140, 147)))
        h = m.base_height[tile];
    // A negative limit is a least height: -20 refuses a tile at 19 and accepts one at 20. A limit
    // of 0 or more is a greatest height.
    if (p.max_height < 0) {
        if (h < -p.max_height) return TILE_REFUSAL_HEIGHT;
    } else if (h > p.max_height) {
        WorldMap& w = g_world_map;
        if (in_range(code, BUILD_CODE_WHEAT_FARM, BUILD_CODE_CATTLE_FARM))
            w.height_reason = BUILD_CODE_CATTLE_FARM + 1 - code;
        return TILE_REFUSAL_HEIGHT;
    }
    // With a lowest cell at 8 and a tolerance of 4, a tile at 12 passes and one at 13 is refused.
    if (h > p.lowest + p.slope_tolerance) return TILE_REFUSAL_SLOPE;
    // Only a second ditch is refused on a pitch ditch; another building may cover it, and the
    // placement then removes the ditch.
    if (code == BUILD_CODE_PITCH_DITCH && (f & TILE_PITCH_DITCH) != 0) return TILE_REFUSAL_BUILT;
    if (m.building_id[tile] != 0) return TILE_REFUSAL_BUILT;
    const int32_t first = m.unit_list_head[tile];
    if (first != 0) {
        const Chimp* c = chimp_at(first);
        // A chicken does not stand in the way of a building; any other person at the head of the
        // tile's list does.
        if (c == nullptr || c->type != PERSON_CHICKEN) return TILE_REFUSAL_PERSON;
    }
    if ((f & (TILE_WATER | TILE_RIVER)) != 0) return TILE_REFUSAL_WATER;
    if ((f & TILE_WALL) != 0) {
        if (!own_wall) return TILE_REFUSAL_BUILT;
        // Only these castle codes may replace a wall, and only the lord's own.
        if (!(in_range(code, 100, 104) || in_range(code, 110, 114) || in_range(code, 140, 147)))
            return TILE_REFUSAL_BUILT;
    }
    if ((f & (TILE_FARM_AREA | TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID)) != 0) return TILE_REFUSAL_BUILT;
    if ((f & (TILE_PLANT | TILE_PLANT_AREA)) != 0) {
        const int32_t plant = m.plant_id[tile];
        const int32_t kind = (plant > 0 && plant < PLANT_SLOTS) ? plant_type_of(plant) : 0;
        // Plants of kinds 5 to 14 may be built over, and place_as removes the same kinds, so both
        // ranges must change together. An invalid plant number counts as kind 0 and is refused.
        if (kind < 5 || kind > 14) return TILE_REFUSAL_PLANT;
    }
    if ((f & (TILE_FIELD_WHEAT | TILE_FIELD_HOPS | TILE_FIELD_APPLES | TILE_FIELD_CATTLE | TILE_FORD)) != 0)
        return TILE_REFUSAL_FIELD;
    // Blocking rough ground does not count as stony where a wall stands on the tile.
    const bool stony =
        (f & (TILE_STONE | TILE_ROUGH_OPEN)) != 0 || ((f & TILE_ROUGH_BLOCKING) != 0 && (f & TILE_WALL) == 0);
    if (stony && p.stone_land == 0) return TILE_REFUSAL_GROUND;
    if ((f & TILE_IRON) != 0 && p.iron_land == 0) return TILE_REFUSAL_GROUND;
    if ((f & TILE_MOAT) != 0 && p.moat == 0) return TILE_REFUSAL_GROUND;
    // A rule of 1 asks for marsh on every tile and 0 forbids it; with any other value marsh makes
    // no difference.
    if (p.pitch_rule == 1 && (f & TILE_MARSH) == 0) return TILE_REFUSAL_GROUND;
    if (p.pitch_rule == 0 && (f & TILE_MARSH) != 0) return TILE_REFUSAL_GROUND;
    return TILE_REFUSAL_NONE;
}

void check_placement(int32_t lord, int32_t x, int32_t y, int32_t code, int32_t size) {
    // The answer is left in the world map: result, height reason and variant are reset here, but
    // the placement reason is not, so a caller that wants a fresh one clears it first. The height
    // range is measured before any tile is tested, since the slope rule needs it.
    WorldMap& m = g_world_map;
    m.placement_result = PLACEMENT_OK;
    m.height_reason = 0;
    m.placement_variant = PLACEMENT_NO_VARIANT;
    fetch_type_values(code);
    g_placement_scratch.whole_refused = false;
    // A siege platform is accepted without any test of tiles or enemies.
    if (code == BUILD_CODE_SIEGE_PLATFORM) return;
    // This bound also keeps the cell arrays below from overflowing.
    if (size < 0 || size > FOOTPRINT_SIDE_MAX) {
        m.placement_result = PLACEMENT_OUTSIDE;
        return;
    }
    footprint_height_range(x, y, size);
    const Cells cells(x, y, size);
    enemy_tests(lord, x, y, code, cells);

    if (code == BUILD_CODE_DRAWBRIDGE && g_placement_scratch.highest > 12) m.placement_result = PLACEMENT_BLOCKED;
    // Nothing but the whole-building rules has refused yet.
    bool& whole = g_placement_scratch.whole_refused;
    // Taken before the tiles are tested, so it tells a refusal of the building as a whole from one
    // caused by single tiles.
    whole = m.placement_result == PLACEMENT_BLOCKED;

    int32_t stone = 0, iron = 0, pitch = 0;
    // A border tile ends the check at once, so none of the later rules can change
    // PLACEMENT_OUTSIDE into a plain refusal.
    if (!test_square(lord, code, x, y, size, &stone, &iron, &pitch)) return;

    PlacementArea areas[PLACEMENT_AREAS_MAX];
    const int32_t count = placement_extra_areas(code, areas);
    // The extra areas are held to the lowest height of the main square, so a campground or wing
    // must lie level with the building itself.
    for (int32_t k = 0; k < count; ++k)
        if (!test_square(lord, code, x + areas[k].dx, y + areas[k].dy, areas[k].side, nullptr, nullptr, nullptr))
            return;

    auto refuse = [&](int32_t reason) {
        m.placement_result = PLACEMENT_BLOCKED;
        whole = true;
        if (reason != 0) m.placement_reason = reason;
    };
    switch (code) {
        case BUILD_CODE_QUARRY:
            // The counts come from the main square: 23 stone tiles refuse a quarry and 24 allow
            // it, an iron mine needs 12 iron tiles, and a pitch digger is content with one.
            if (stone < 24) refuse(0);
            break;
        case BUILD_CODE_IRON_MINE:
            if (iron < 12) refuse(PLACEMENT_REASON_IRON);
            break;
        case BUILD_CODE_PITCH_DIGGER:
            if (pitch < 1) refuse(PLACEMENT_REASON_PITCH);
            break;
        case BUILD_CODE_TUNNEL_CONSTRUCTION:
            // A tunnel is refused when the search finds no hostile structure for it to go to.
            if (g_tile_searcher.first_hostile_structure_near(lord, 76, x, y) == 0) refuse(0);
            break;
        default: break;
    }
    for (const StoreRule& r : STORE_RULES) {
        if (code != r.code) continue;
        const LordRecord* l = g_lords_state.lord(lord);
        // The first store of a kind may stand anywhere, so neither the limit nor the adjoining
        // rule applies to it.
        if (l == nullptr || l->key_buildings[r.key_kind].slot == 0) break;
        // Only empty stores count towards the limit: with 8 empty granaries a ninth is refused
        // until one of them holds something.
        if (g_structure_table.count_empty_structures(lord, r.type) >= r.limit) refuse(0);
        else if (adjoins_structure_of_lord(lord, x, y, size, r.type) == 0) refuse(r.reason);
    }
}

// ---------------------------------------------------------------------------
// The smaller tests.

int32_t wooden_wall_side(int32_t x, int32_t y) {
    // Looks at the two tiles along each side of the 2 by 2 square at (x, y). The answer is 0
    // above, 2 right, 4 below, 6 left and 8 for no wall, and it is also left as the placement
    // variant.
    const WorldMap& m = g_world_map;
    auto wooden = [&](int32_t tx, int32_t ty) {
        const int32_t t = tile_at(tx, ty);
        // Stairs are light wall pieces too, but they do not count as a wall to lean on.
        return t >= 0 && (m.tile_flags[t] & TILE_WALL_LIGHT) != 0 && (m.tile_flags[t] & TILE_STAIRS) == 0 ? 1 : 0;
    };
    const int32_t counts[4] = {wooden(x, y - 1) + wooden(x + 1, y - 1), wooden(x + 2, y) + wooden(x + 2, y + 1),
                               wooden(x, y + 2) + wooden(x + 1, y + 2), wooden(x - 1, y) + wooden(x - 1, y + 1)};
    int32_t side = 8;
    // A side with two wall tiles goes before any side with one; among equals the first in the
    // order wins. Counts of 1, 0, 2, 0 therefore give side 4, not 0.
    for (int32_t k = 0; k < 4 && side == 8; ++k)
        if (counts[k] == 2) side = 2 * k;
    for (int32_t k = 0; k < 4 && side == 8; ++k)
        if (counts[k] == 1) side = 2 * k;
    g_world_map.placement_variant = side;
    return side;
}

int32_t choose_stair_orientation(int32_t lord, int32_t code, int32_t x, int32_t y) {
    WorldMap& m = g_world_map;
    const int32_t side = wooden_wall_side(x, y);
    // A lookout tower needs a wooden wall beside it, so with none the placement is blocked before
    // any square is tried.
    if (side == 8) {
        m.placement_result = PLACEMENT_BLOCKED;
        return -1;
    }
    struct Try {
        int32_t dx, dy, orientation;
    };
    // Two squares of side 3 for each wall side. Each one covers the tower's own 2 by 2 cells and
    // reaches away from the wall, leaving room for the staircase at one end or the other.
    static constexpr Try TRIES[4][2] = {
        {{-1, 0, 0}, {0, 0, 1}}, {{-1, 0, 2}, {-1, -1, 3}}, {{0, -1, 4}, {-1, -1, 5}}, {{0, 0, 6}, {0, -1, 7}}};
    for (const Try& t : TRIES[side / 2]) {
        check_placement(lord, x + t.dx, y + t.dy, code, 3);
        if (m.placement_result == PLACEMENT_OK) return t.orientation;
    }
    // Neither staircase fits, so the tower's own cells are checked to leave a result that
    // describes them. That result may be PLACEMENT_OK, which is why callers must look for the -1.
    check_placement(lord, x, y, code, 2);
    return -1;
}

int32_t workshop_wall_side(int32_t x, int32_t y) {
    WorldMap& m = g_world_map;
    // The side is looked for only once the placement has passed; a refused one keeps the variant
    // it has.
    if (m.placement_result != PLACEMENT_OK) return m.placement_variant;
    auto wall = [&](int32_t tx, int32_t ty) {
        const int32_t t = tile_at(tx, ty);
        if (t < 0) return 0;
        const uint32_t f = m.tile_flags[t];
        return (f & TILE_WALL) != 0 && (f & (TILE_STAIRS | TILE_WALL_FIXED)) == 0 ? 1 : 0;
    };
    // A side counts only if all four tiles along it are plain wall; one gap, staircase or fixed
    // wall tile clears it.
    bool full[4] = {true, true, true, true};
    for (int32_t k = 0; k < 4; ++k) {
        full[0] = full[0] && wall(x + k, y - 1) != 0;
        full[1] = full[1] && wall(x + 4, y + k) != 0;
        full[2] = full[2] && wall(x + k, y + 4) != 0;
        full[3] = full[3] && wall(x - 1, y + k) != 0;
    }
    int32_t v = 8;
    // Corners are tried before single sides, otherwise a workshop between two walls would be taken
    // for one with a single wall. The variants run clockwise from 0 above, with the odd ones for
    // corners: walls above and to the right give 1. No full side gives 8.
    if (full[0] && full[3]) v = 7;
    else if (full[0] && full[1]) v = 1;
    else if (full[2] && full[3]) v = 5;
    else if (full[2] && full[1]) v = 3;
    else if (full[0]) v = 0;
    else if (full[1]) v = 2;
    else if (full[2]) v = 4;
    else if (full[3]) v = 6;
    m.placement_variant = v;
    return v;
}

void find_drawbridge_gatehouse(int32_t x, int32_t y) {
    WorldMap& m = g_world_map;
    if (m.placement_result != PLACEMENT_OK) return;
    // The placement starts out blocked, and only a full match with a gatehouse below lifts that.
    m.placement_result = PLACEMENT_BLOCKED;
    // The neighbour row or column of each side and its middle.
    for (int32_t side = 0; side < 4; ++side) {
        int32_t gate = 0, matched = 0, needed = 0;
        for (int32_t k = 0; k < 9; ++k) {
            // Walking outward from the middle makes the match centred: a main gatehouse needs 7
            // tiles, offsets -3 to 3, and an inner one 5, offsets -2 to 2. A gatehouse shifted
            // along the side runs out on one end and fails.
            const int32_t off = (k % 2 == 1) ? -(k + 1) / 2 : k / 2;  // 0, -1, +1, -2, +2 ...
            int32_t tx = 0, ty = 0;
            switch (side) {
                case 0: tx = x + 2 + off, ty = y - 1; break;
                case 1: tx = x + 5, ty = y + 2 + off; break;
                case 2: tx = x + 2 + off, ty = y + 5; break;
                default: tx = x - 1, ty = y + 2 + off; break;
            }
            const int32_t t = tile_at(tx, ty);
            if (t < 0 || (m.tile_flags[t] & TILE_BORDER_MASK) != 0) break;
            const int32_t id = m.building_id[t];
            if (gate == 0) {
                const Structure* s = g_structure_table.used(id);
                // Leaving the walk here gives up this side only; the next side is tried from its
                // own middle.
                if (s == nullptr || s->state != STRUCTURE_LIVE) break;
                if (s->type != BUILDING_GATE_MAIN && s->type != BUILDING_GATE_INNER) break;
                // The gatehouse's axis must face the bridge, so each axis is matched on two
                // opposite sides only.
                if (s->variant == GATE_AXIS_81 && (side == 1 || side == 3)) break;
                if (s->variant == GATE_AXIS_80 && (side == 0 || side == 2)) break;
                gate = id;
                needed = s->type == BUILDING_GATE_MAIN ? 7 : 5;
            }
            // Every tile must belong to the gatehouse found in the middle; a second one beside it
            // does not help.
            if (id != gate) break;
            if (++matched == needed) {
                m.placement_result = PLACEMENT_OK;
                m.placement_variant = 2 * side;
                return;
            }
        }
    }
}

void check_demolish_target(int32_t lord, int32_t x, int32_t y) {
    // With PLACEMENT_OK the target tells what goes: a positive number is a structure slot, a
    // negative one a pitch ditch entry, and 0 the wall or moat tile itself.
    WorldMap& m = g_world_map;
    m.placement_result = PLACEMENT_OK;
    m.demolish_target = 0;
    m.enemies_near = 0;
    const int32_t t = tile_at(x, y);
    if (t < 0 || (m.tile_flags[t] & TILE_BORDER_MASK) != 0) {
        m.placement_result = PLACEMENT_OUTSIDE;
        return;
    }
    const uint32_t f = m.tile_flags[t];
    const int32_t slot = m.building_id[t];
    const Structure* b = g_structure_table.used(slot);
    const int32_t ditch = (f & TILE_PITCH_DITCH) != 0 ? find_pitch_ditch(t) : 0;
    const int32_t moat = (f & TILE_MOAT) != 0 ? find_moat_tile(m, t) : 0;
    const bool own_building = b != nullptr && b->owner == lord;
    const bool own_wall = (f & TILE_WALL) != 0 && wall_owner(m, t) == lord;
    const bool own_moat = moat != 0 && m.moat_tiles.entries[moat].player == lord;
    // Enemies near stop every demolition outside the editors, but the reason is given only when
    // something of the lord's own lies under the pointer.
    if (!in_editor() && g_tile_searcher.enemy_unit_within(lord, x, y, g_net_session.networked != 0 ? 15 : 30) != 0) {
        m.enemies_near = 1;
        m.placement_result = PLACEMENT_BLOCKED;
        m.placement_reason = (own_building || own_wall || own_moat) ? PLACEMENT_REASON_DEMOLISH_ENEMIES : 0;
        return;
    }
    auto refuse = [&] { m.placement_result = PLACEMENT_BLOCKED; };
    // A pitch ditch under the pointer goes before anything else there.
    if (ditch != 0) {
        if (m.pitch_ditches.entries[ditch].player != lord) return refuse();
        m.demolish_target = -ditch;
        return;
    }
    if (b != nullptr) {
        const int32_t type = b->type;
        if (b->owner != lord) return refuse();
        // Keeps, their doors, campgrounds and signposts can be demolished in the editors only, and
        // the scenario editor still protects signposts.
        if (!in_editor() && (is_keep_type(type) || type == BUILDING_SIGNPOST || type == BUILDING_CAMPGROUND ||
                             in_range(type, BUILDING_KEEP_DOOR_LEFT, BUILDING_KEEP_DOOR)))
            return refuse();
        if (scenario_editor() && type == BUILDING_SIGNPOST) return refuse();
        const int32_t origin = tile_at(b->tile_x, b->tile_y);
        // A building normally shows a footprint flag on its first tile, and one without it is
        // refused. The types named in the next test are accepted without the flag.
        const bool flagged = origin >= 0 && (m.tile_flags[origin] & (TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID)) != 0;
        if (!flagged && !in_range(type, 45, 49) && type != BUILDING_KEEP_DOOR && type != BUILDING_KILLING_PIT)
            return refuse();
        m.demolish_target = slot;
        return;
    }
    if ((f & TILE_WALL) != 0) {
        if (!own_wall || (f & TILE_WALL_FIXED) != 0) return refuse();
        // A wall tile with a person on it stays, as does a moat tile further down.
        if ((m.appearance_bits[t] & APPEARANCE_NO_DEMOLISH) != 0 || m.unit_list_head[t] != 0) return refuse();
        if ((f & TILE_WALL_LIGHT) != 0) {
            // A wing wall or staircase of a wooden gate or lookout tower takes that building.
            const StructureTable& table = g_structure_table;
            for (int32_t i = 1; i < table.high_water && i < STRUCTURE_SLOTS; ++i) {
                const Structure& s = table.slots[i];
                if (s.state != STRUCTURE_LIVE || (s.type != BUILDING_GATE_WOOD && s.type != BUILDING_TOWER_1)) continue;
                // The wall tile is looked up in the 36 tiles each such building lists as its own.
                // If none lists it, the target stays 0 and the tile is demolished as plain wall.
                for (int32_t k = 0; k < 36; ++k)
                    if (s.tile_list[k] == t) {
                        if (s.owner != lord) return refuse();
                        m.demolish_target = i;
                        return;
                    }
            }
        }
        return;
    }
    if (moat != 0) {
        if (!own_moat) return refuse();
        if ((m.appearance_bits[t] & APPEARANCE_NO_DEMOLISH) != 0 || m.unit_list_head[t] != 0) return refuse();
        return;
    }
    // Bare ground ends up here: there is nothing to take away.
    refuse();
}

void check_removal_target(int32_t owner, int32_t x, int32_t y) {
    // Unlike the demolish check, this one asks about neither enemies near nor protected types, and
    // an owner of 0 matches every lord.
    WorldMap& m = g_world_map;
    m.placement_result = PLACEMENT_OK;
    const int32_t t = tile_at(x, y);
    if (t < 0) {
        m.placement_result = PLACEMENT_BLOCKED;
        return;
    }
    const int32_t slot = m.building_id[t];
    // The target is written before the tests, so it holds a slot even when the removal is then
    // refused; the result must be read first. It is 0 for a wall tile.
    m.demolish_target = slot;
    const Structure* b = g_structure_table.used(slot);
    if (b == nullptr) {
        const bool own_wall = (m.tile_flags[t] & TILE_WALL) != 0 && (owner == 0 || wall_owner(m, t) == owner);
        if (!own_wall) m.placement_result = PLACEMENT_BLOCKED;
        return;
    }
    if (owner != 0 && b->owner != owner) {
        m.placement_result = PLACEMENT_BLOCKED;
        return;
    }
    const int32_t origin = tile_at(b->tile_x, b->tile_y);
    const bool flagged = origin >= 0 && (m.tile_flags[origin] & (TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID)) != 0;
    const int32_t type = b->type;
    const bool exempt = in_range(type, 45, 49) || type == 51 || type == 53 || in_range(type, 55, 59) ||
                        type == BUILDING_KILLING_PIT || type == BUILDING_KEEP_DOOR;
    if (!flagged && !exempt) m.placement_result = PLACEMENT_BLOCKED;
}

// ---------------------------------------------------------------------------
// Placing.

namespace {

// The variant index of a decoration code in its group, or -1.
int32_t decoration_index(int32_t code) {
    struct Group {
        int32_t first, last;
    };
    // The index counts from the start of the code's own group: 250 gives 2 and 165 gives 5.
    static constexpr Group GROUPS[] = {{248, 260}, {160, 171}, {301, 304}, {313, 317}, {318, 322}, {325, 328}};
    for (const Group& g : GROUPS)
        if (code >= g.first && code <= g.last) return code - g.first;
    return -1;
}

int32_t free_structure_slots() {
    // A stamp can need several records, so the number of free slots is compared with the whole
    // need before anything is changed.
    int32_t n = 0;
    const StructureTable& table = g_structure_table;
    for (int32_t i = 1; i <= STRUCTURE_LAST_CREATABLE; ++i)
        if (table.slots[i].state == STRUCTURE_FREE) ++n;
    return n;
}

bool pitch_ditch_room() {
    const PitchDitchList& list = g_world_map.pitch_ditches;
    // Entry 0 is left out, as 0 stands for no ditch; a player of 0 marks a free entry.
    for (int32_t i = 1; i < PITCH_DITCH_SLOTS; ++i)
        if (list.entries[i].player == 0) return true;
    return false;
}

// The cell preparation of a placement, without the plant and ditch
// removal: what the lookout tower's staircase test sees.
void prepare_layers(WorldMap& m, int32_t t) {
    // Clearing the wall flags goes together with setting the height back to the ground, since the
    // wall had raised the tile.
    m.tile_flags[t] &=
        ~(TILE_PITCH_DITCH | TILE_WALL | TILE_WALL_PIECE | TILE_STAIRS | TILE_WALL_LIGHT | TILE_WALL_CORNER);
    m.height[t] = m.base_height[t];
    m.wall_damage[t] = 0;
    m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] & ~APPEARANCE_CORNERS);
}

// The staircase orientation the lookout tower's stamp will find once its
// cells are prepared, decided before anything changes.
int32_t lookout_orientation_after_preparation(int32_t lord, int32_t x, int32_t y) {
    WorldMap& m = g_world_map;
    struct Saved {
        int32_t t;
        uint32_t flags;
        uint8_t height, damage;
        uint16_t bits;
    } saved[4];
    int32_t count = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t t = tile_at(x + i % 2, y + i / 2);
        if (t < 0) continue;
        // Every layer that prepare_layers changes is saved here; a layer added there must be added
        // here and to the restoring loop, or the trial would alter the map. Cells off the map are
        // left out, so the count may be below 4.
        saved[count++] = {t, m.tile_flags[t], m.height[t], m.wall_damage[t], m.appearance_bits[t]};
        prepare_layers(m, t);
    }
    // The trial runs on the prepared cells because the tower's own old walls would otherwise
    // affect the tile tests. The result it leaves in the world map is not restored.
    const int32_t o = choose_stair_orientation(lord, BUILD_CODE_TOWER_1, x, y);
    for (int32_t k = 0; k < count; ++k) {
        const Saved& s = saved[k];
        m.tile_flags[s.t] = s.flags, m.height[s.t] = s.height, m.wall_damage[s.t] = s.damage;
        m.appearance_bits[s.t] = s.bits;
    }
    return o;
}

}  // namespace

int32_t placement_payload_valid(int32_t code, int32_t size, int32_t variant, int32_t x, int32_t y) {
    const int32_t type = build_code_to_structure_type(code);
    if (type == 0) return 0;
    const int32_t side = footprint_side_of_code(code);
    // A code with a fixed side accepts only that side; a negative side means the code has none,
    // and any size from 1 to the maximum is accepted.
    if (side >= 0 ? size != side : (size < 1 || size > FOOTPRINT_SIDE_MAX)) return 0;
    if (size < 1) return 0;
    const bool variant_ok = (variant >= 0 && variant <= 8) || variant == PLACEMENT_NO_VARIANT ||
                            variant == GATE_AXIS_80 || variant == GATE_AXIS_81;
    if (!variant_ok) return 0;
    return tile_at(x, y) >= 0 ? 1 : 0;
}

namespace {

// `place_building` and `place_ruin`: a ruin is not the lord's doing, so it
// costs nothing, never arms the undo and is no step of the tutorial.
int32_t place_as(int32_t lord, int32_t x, int32_t y, int32_t code, int32_t size, int32_t variant, bool ruin) {
    WorldMap& m = g_world_map;
    TileSearcher& searcher = g_tile_searcher;
    // The flag lets one placement through unchecked. It is cleared at once, so even a call refused
    // just below uses it up.
    const bool forced = m.skip_next_check != 0;
    m.skip_next_check = 0;
    // Nobody (lord 0) places only the entry signposts the mission start puts
    // on the built-in free-build maps: free of cost, never undone, and no
    // lord's record is touched.
    const bool nobody = lord == 0 && code == BUILD_CODE_SIGNPOST;
    if ((lord < 1 && !nobody) || lord > 8 || placement_payload_valid(code, size, variant, x, y) == 0)
        return PLACE_REFUSED;
    const int32_t type = build_code_to_structure_type(code);

    if (!forced) {
        // The reason word is the pointer's: the check at the tick starts it clear.
        m.placement_reason = 0;
        check_placement(lord, x, y, code, size);
        if (m.placement_result != PLACEMENT_OK) return m.placement_result;
        if (code == BUILD_CODE_DRAWBRIDGE) {
            // The drawbridge's variant comes from the gatehouse found on the map now, not from the
            // one the caller passed in.
            find_drawbridge_gatehouse(x, y);
            if (m.placement_result != PLACEMENT_OK) return m.placement_result;
            variant = m.placement_variant;
        }
        if (!ruin && !nobody && g_lords_state.can_afford_building(code, lord, AFFORD_QUIET) == 0) return PLACE_REFUSED;
    }
    if (!ruin && game_mode() == GAME_MODE_TUTORIAL) {
        // A building the tutorial does not allow at this point is refused, and the attempt is
        // marked as an event.
        if (tutorial_allows(TUTORIAL_GATE_PLACE, type) == 0) {
            tutorial_mark_event();
            return PLACE_REFUSED;
        }
        tutorial_note_action(TUTORIAL_ACTION_BUILDING_PLACED, type);
    }
    // Room is tested before the cells are prepared, so a full table leaves walls and plants as
    // they were.
    if (free_structure_slots() < stamp_record_count(type)) return PLACE_REFUSED;
    if (type == BUILDING_PITCH_DITCH && !pitch_ditch_room()) return PLACE_REFUSED;
    if (code == BUILD_CODE_TOWER_1) {
        // The tower chooses its staircase at this tick; a refusal changes nothing.
        variant = PLACEMENT_NO_VARIANT;
        if (lookout_orientation_after_preparation(lord, x, y) < 0) {
            m.placement_result = PLACEMENT_BLOCKED;
            return PLACE_REFUSED;
        }
    }
    // These types take their look from the build code, so the passed variant is replaced; a code
    // outside the groups gets 0.
    if (is_variant_type(type)) variant = std::max(0, decoration_index(code));

    // Prepare the cells.
    int32_t lowest = 1000, highest = 0;
    for (int32_t i = 0; i < size * size; ++i) {
        const FootprintCell c = footprint_table_cell(i, size);
        const int32_t t = tile_at(x + c.x, y + c.y);
        if (t < 0) continue;
        // In the scenario editor each wall tile built over gives one stone back to the lord's
        // starting goods. This and the ditch removal must come before prepare_layers, which clears
        // the flags they look at.
        if (scenario_editor() && !nobody && (m.tile_flags[t] & TILE_WALL) != 0)
            if (LordRecord* l = g_lords_state.lord(lord)) ++l->start_goods[GOOD_STONE];
        if ((m.tile_flags[t] & TILE_PITCH_DITCH) != 0)
            if (const int32_t ditch = find_pitch_ditch(t); ditch != 0) remove_pitch_ditch(ditch);
        prepare_layers(m, t);
        const int32_t plant = m.plant_id[t];
        if ((m.tile_flags[t] & TILE_PLANT) != 0 && plant > 0 && plant < PLANT_SLOTS) {
            const int32_t kind = plant_type_of(plant);
            if (kind >= 5 && kind <= 14) {
                g_vegetation.plant_remove(plant);
                searcher.mark_tiles_dirty_around(3, x, y);
            }
        }
        searcher.regions_stale = 1;
        // The heights are read after the preparation, so they are those of the ground without
        // walls.
        lowest = std::min<int32_t>(lowest, m.height[t]);
        highest = std::max<int32_t>(highest, m.height[t]);
    }
    // The building stands midway between its lowest and highest cell, rounded down: 8 and 13 give
    // 10. With no cell on the map the level is 0.
    const int32_t level = lowest <= highest ? lowest + (highest - lowest) / 2 : 0;

    if (type == BUILDING_TUNNEL_ENTRANCE && lord == g_net_session.local_slot) speak_tunneller_line39();

    int32_t ditch = 0;
    if (type == BUILDING_PITCH_DITCH) {
        // A pitch ditch is no structure: it goes into the map's own list and gets no stamp.
        ditch = add_pitch_ditch(lord, x, y);
        if (ditch == 0) return PLACE_REFUSED;
    } else if (stamp_by_type(lord, x, y, type, size, variant, level) == 0) {
        return 0;
    }

    if (!nobody && !ruin) {
        // Undo is armed only on the machine whose player placed the building, by list entry for a
        // ditch and by structure slot for the rest.
        if (lord == g_net_session.local_slot) {
            if (type == BUILDING_PITCH_DITCH) add_undo_pitch_tile(ditch);
            else arm_undo_building(m.last_placed);
        }
        g_structure_table.charge_structure_cost(lord, type, TAKE_COMMIT);
        if (g_structure_table.woodcutter_shortage(lord, type) != 0)
            if (Structure* s = g_structure_table.used(m.last_placed)) s->wood_shortage = 1;
    }
    minimap_request_redraw(1);
    // The area marked grows with large buildings: a side of 7 marks 12 tiles around, and sides up
    // to 5 mark 9.
    searcher.mark_tiles_dirty_around(size > 5 ? size + 5 : 9, x, y);
    searcher.regions_stale = 1;
    if (g_net_session.networked == 0) m.blend_request = 1;
    return 0;
}

}  // namespace

int32_t place_building(int32_t lord, int32_t x, int32_t y, int32_t code, int32_t size, int32_t variant) {
    // Ruins come only from the damage that brings a tower down.
    if (is_ruin_code(code)) return PLACE_REFUSED;
    return place_as(lord, x, y, code, size, variant, false);
}

// A ruin still has to pass the placement check unless the skip flag is set, and it is refused when
// the code is not one of the five ruins.
int32_t place_ruin(int32_t owner, int32_t x, int32_t y, int32_t code, int32_t size) {
    if (!is_ruin_code(code)) return PLACE_REFUSED;
    return place_as(owner, x, y, code, size, PLACEMENT_NO_VARIANT, true);
}

}  // namespace vk
