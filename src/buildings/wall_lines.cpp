// Wall lines and the wall tile tests.
#include "buildings/wall_lines.h"

#include "buildings/build_undo.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/missiles.h"
#include "net/game_facts.h"
#include "world/minimap_marks.h"
#include "world/moat_tiles.h"
#include "world/screen_order.h"
#include "world/tile_flags.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdlib>

namespace vk {

// Carries results from the check to the other two steps. The preview reads started, blocked and
// stair_height, so check_wall_line must have run for the same line first; build_wall_line runs the
// check itself.
WallLineState g_wall_line;

namespace {

// The longest line a command may carry (the map's diagonal).
constexpr int32_t WALL_LINE_MAX_TILES = 2 * 400;

// Flags that refuse a wall tile: water, an open footprint cell, stone
// ground, a solid footprint cell, marsh and moat; then river, ford and the
// blocking rough land.
constexpr uint32_t WALL_REFUSING_GROUND =
    TILE_WATER | TILE_FOOTPRINT_OPEN | TILE_STONE | TILE_FOOTPRINT_SOLID | TILE_MARSH | TILE_MOAT;
// Pins the combined bits, so that a changed flag value stops the compile instead of quietly
// altering which ground refuses walls.
static_assert(WALL_REFUSING_GROUND == 0x70020401u);
constexpr uint32_t WALL_REFUSING_WATERWAYS = TILE_RIVER | TILE_FORD | TILE_ROUGH_BLOCKING;
// Plants a wall may be built over (they die).
constexpr int32_t WALL_PLANT_FIRST = 5;
constexpr int32_t WALL_PLANT_LAST = 14;
// The bits a built wall piece clears before it sets its own.
constexpr uint32_t WALL_GROUND_BITS = TILE_WALL_LIGHT | TILE_STONE | TILE_ROUGH_OPEN | TILE_IRON;
// The bits the removal of a lord's walls clears.
constexpr uint32_t WALL_BITS = TILE_WALL | TILE_WALL_PIECE | TILE_STAIRS | TILE_WALL_CORNER | TILE_WALL_LIGHT;
static_assert(~WALL_BITS == 0xffbef4ffu);
// Stairs.
constexpr int32_t STAIR_STEP = 16;
// Preview and build end a flight once the budget is under 24. From a wall of height 40 the budgets
// run 40, 24, 8, which gives at most two steps, of heights 24 and 8.
constexpr int32_t STAIR_MIN_BUDGET = 24;

bool networked_game() { return g_net_session.networked != 0; }
int32_t mode() { return g_game_facts.game_mode; }

bool is_wall(const WorldMap& m, int32_t t) { return (m.tile_flags[t] & TILE_WALL) != 0; }
bool intact_wall(const WorldMap& m, int32_t t) { return is_wall(m, t) && m.wall_damage[t] == 0; }

// The neighbours N, E, S, W (directions 0, 2, 4, 6); -1 off the map.
int32_t side(const WorldMap& m, int32_t t, int32_t row, int32_t d) { return neighbour_of(m, t, row, d); }

// Returns 1 when one side neighbour is a wall that carries no bit of the mask. A single neighbour
// must pass both tests; neighbours off the map are passed over.
int32_t adjacent_wall_without(const WorldMap& m, int32_t tile, int32_t row, uint32_t mask) {
    for (const int32_t d : {0, 4, 2, 6}) {
        const int32_t n = side(m, tile, row, d);
        if (n < 0) continue;
        const uint32_t f = m.tile_flags[n];
        if ((f & TILE_WALL) != 0 && (f & mask) == 0) return 1;
    }
    return 0;
}

// A tile without plant flags passes. With them, the plant id must name a valid slot and the type
// must lie in 5 to 14, so a flagged tile with id 0 refuses the wall.
bool plant_allows_wall(const WorldMap& m, int32_t t) {
    if ((m.tile_flags[t] & (TILE_PLANT | TILE_PLANT_AREA)) == 0) return true;
    const int32_t id = m.plant_id[t];
    if (id < 1 || id >= PLANT_SLOTS) return false;
    const int32_t type = g_vegetation.plants[id].type;
    return type >= WALL_PLANT_FIRST && type <= WALL_PLANT_LAST;
}

// The tile tests of the check that need no radius.
bool tile_takes_wall(const WorldMap& m, int32_t t) {
    const uint32_t f = m.tile_flags[t];
    if ((f & TILE_BORDER_OUTER) != 0) return false;
    if ((f & WALL_REFUSING_GROUND) != 0 || (f & TILE_FARM_AREA) != 0 || m.building_id[t] != 0) return false;
    if (!plant_allows_wall(m, t)) return false;
    if ((f & WALL_REFUSING_WATERWAYS) != 0) return false;
    // Units standing on the ground block a wall, but units on an existing wall do not, so a line
    // may still pass over manned walls.
    if (m.unit_list_head[t] != 0 && (f & TILE_WALL) == 0) return false;
    return true;
}

struct LineTiles {
    int32_t xs[WALL_LINE_MAX_TILES];
    int32_t ys[WALL_LINE_MAX_TILES];
    int32_t count = 0;
};

// One buffer serves check, preview and build, which keeps about 6,400 bytes off the stack. Each of
// them refills it before its loop; nothing called inside such a loop may fill it again.
LineTiles& line_scratch() {
    static LineTiles tiles;
    return tiles;
}

}  // namespace

// Writes the tiles from start to end into xs and ys and returns their number. A wall from (0,0) to
// (3,1) gives (0,0), (1,1), (2,1), (3,1), (3,1), so 5 entries. Stairs give (0,0), (1,0), (2,0),
// (2,1), (3,1), (3,1), so 6.
int32_t wall_line_tiles(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t build_code, int32_t* xs, int32_t* ys,
                        int32_t capacity) {
    int32_t n = 0;
    int32_t x = x0, y = y0;
    const bool stairs = build_code == BUILD_CODE_STAIRS;
    // The walk goes on until it has stood on the end tile twice: the end
    // tile is visited once more after it was reached (a line of one tile
    // visits that tile twice).
    int32_t end_count = 2;
    // A line longer than the capacity is cut off without a sign to the caller, and its end tile is
    // then missing.
    while (n < capacity) {
        xs[n] = x;
        ys[n] = y;
        ++n;
        const int32_t dx = x1 - x, dy = y1 - y;
        if (dx == 0 && dy == 0) {
            if (--end_count == 0) break;
            continue;
        }
        if (stairs) {
            // Stairs move along one axis at a time, so that each step shares a side with the one
            // before. On a tie y moves; dy cannot be 0 here, because the end tile was handled
            // above.
            if (std::abs(dx) > std::abs(dy)) x += dx > 0 ? 1 : -1;
            else y += dy > 0 ? 1 : -1;
        } else {
            // Walls move on both axes at once until one of them is level with the end, then run
            // straight.
            if (dx != 0) x += dx > 0 ? 1 : -1;
            if (dy != 0) y += dy > 0 ? 1 : -1;
        }
    }
    return n;
}

// Tests the whole line without building and leaves the verdict in g_wall_line. A line is accepted
// only by reaching the last statement; every early return keeps blocked at 1.
void check_wall_line(int32_t lord, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t build_code) {
    WallLineState& w = g_wall_line;
    WorldMap& m = g_world_map;
    TileSearcher& search = g_tile_searcher;
    m.placement_result = 0;
    w.started = 0;
    w.blocked = 1;
    const int32_t t0 = tile_at(x0, y0);
    if (t0 < 0 || tile_at(x1, y1) < 0 || !is_wall_build_code(build_code)) return;
    w.start_row = y0;
    w.start_tile = t0;
    const int32_t enemy_radius = networked_game() ? 15 : 30;
    const int32_t castle_radius = networked_game() ? 7 : 30;
    // Refusals up to the start rules below leave started at 0, those inside the walk leave it at
    // 1. The preview uses this to tell a flight that cannot begin from one that fails on its way.
    if ((m.tile_flags[t0] & TILE_BORDER_OUTER) != 0) return;
    int32_t budget = 0;
    if (build_code == BUILD_CODE_STAIRS) {
        const int32_t high = highest_adjacent_wall(m, t0, y0);
        // Stairs must start beside a stone wall, and the highest wall found there must exceed one
        // step of 16, or the first step would have no height left.
        if (adjacent_stone_wall(m, t0, y0) == 0 || high <= STAIR_STEP) return;
        // The height of that wall becomes the budget from which preview and build also descend.
        w.stair_height = budget = high;
    } else if (build_code == BUILD_CODE_WALL_CRENELLATED && adjacent_solid_wall(m, t0, y0) == 0) {
        w.placement_reason = WALL_REFUSED_CASTLE_RULE;
        return;
    }
    w.started = 1;
    LineTiles& line = line_scratch();
    line.count = wall_line_tiles(x0, y0, x1, y1, build_code, line.xs, line.ys, WALL_LINE_MAX_TILES);
    const int32_t exclusion = g_lords_state.game.exclusion_radius + 5;
    for (int32_t i = 0; i < line.count; ++i) {
        const int32_t x = line.xs[i], y = line.ys[i];
        const int32_t t = tile_at(x, y);
        // One bad tile refuses the whole line, here without setting a reason.
        if (t < 0 || !tile_takes_wall(m, t)) return;
        const int32_t gm = mode();
        auto refuse = [&](int32_t reason) { w.placement_reason = reason; };
        // Both editors skip the search for enemy units. The structure and signpost tests further
        // down apply in every mode.
        if (gm != GAME_MODE_MAP_EDITOR && gm != GAME_MODE_SCENARIO_EDITOR &&
            search.enemy_unit_within(lord, x, y, enemy_radius) != 0)
            return refuse(WALL_REFUSED_ENEMY_NEAR);
        if (gm == GAME_MODE_MULTIPLAYER &&
            search.breaks_castle_distance_rule(lord, x, y, castle_radius, i == 0 ? 2 : -1, 30) != 0)
            return refuse(WALL_REFUSED_CASTLE_RULE);
        if (gm == GAME_MODE_MAP_EDITOR && search.breaks_castle_distance_rule(lord, x, y, 7, -1, -1) != 0)
            return refuse(WALL_REFUSED_ENEMY_NEAR);
        if (search.enemy_structure_within(lord, x, y, 2) != 0) return refuse(WALL_REFUSED_ENEMY_NEAR);
        if (search.signpost_within(x, y, exclusion) != 0) return refuse(WALL_REFUSED_SIGNPOST);
        // Nothing is built during the check, so a tile of this line cannot support the next one.
        // Each tile needs a solid wall that already stands beside it.
        if (build_code == BUILD_CODE_WALL_CRENELLATED && adjacent_solid_wall(m, t, y) == 0)
            return refuse(WALL_REFUSED_CASTLE_RULE);
        if (build_code == BUILD_CODE_STAIRS) {
            // Leaves the loop towards acceptance, not refusal: the flight ends at a wall or when
            // its height is used up, and later tiles go untested. With a start of 40 the budget is
            // 24 at the second tile and 8 at the third, where the walk stops.
            if (budget <= STAIR_STEP || is_wall(m, t)) break;
            if (budget > STAIR_STEP) budget -= STAIR_STEP;
        }
    }
    w.blocked = 0;
}

// Writes markers into the map and counts the pieces, using the verdict and stair height of the
// last check. Flags, heights and goods stay untouched.
void preview_wall_line(int32_t, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t build_code) {
    WallLineState& w = g_wall_line;
    WorldMap& m = g_world_map;
    w.count = 0;
    const int32_t t0 = tile_at(x0, y0);
    if (t0 < 0) return;
    constexpr int16_t MARK_REFUSED = 19, MARK_REFUSED_CRENELLATED = 20;
    // When the check refused the start, stair_height may still belong to an earlier flight, so
    // only the start tile is marked.
    if (build_code == BUILD_CODE_STAIRS && w.started == 0) {
        m.preview_marker[t0] = MARK_REFUSED;
        return;
    }
    const bool accepted = w.blocked == 0;
    LineTiles& line = line_scratch();
    line.count = wall_line_tiles(x0, y0, x1, y1, build_code, line.xs, line.ys, WALL_LINE_MAX_TILES);
    int32_t budget = w.stair_height;
    for (int32_t i = 0; i < line.count; ++i) {
        const int32_t t = tile_at(line.xs[i], line.ys[i]);
        if (t < 0) break;
        if (build_code == BUILD_CODE_STAIRS && (budget < STAIR_MIN_BUDGET || is_wall(m, t))) break;
        // The limit also bounds the marks: with a limit of 0 nothing is marked.
        if (w.count >= w.limit) break;
        const int32_t random = m.tile_random[t] & 3;
        // Stone laid over a crenellated piece is shown but not counted, matching the build, which
        // replaces it without charge.
        const bool rebuilt = build_code == BUILD_CODE_WALL_STONE && (m.tile_flags[t] & TILE_WALL_PIECE) != 0;
        bool counted = !rebuilt;
        bool marked = true;
        // An intact wall needs no work, so it gets neither mark nor count. A damaged one goes on
        // as a new piece.
        if (!rebuilt && intact_wall(m, t)) counted = marked = false;
        int16_t marker = 0;
        if (!accepted) {
            marker = build_code == BUILD_CODE_WALL_CRENELLATED ? MARK_REFUSED_CRENELLATED : MARK_REFUSED;
        } else {
            switch (build_code) {
                case BUILD_CODE_WALL_STONE: marker = static_cast<int16_t>(random); break;
                case BUILD_CODE_WALL_CRENELLATED: marker = static_cast<int16_t>(4 + random); break;
                case BUILD_CODE_WALL_WOOD: marker = static_cast<int16_t>(312 + random); break;
                default: {
                    // The marker follows the height above the ground in eighths. A budget of 40
                    // over height 0 gives 40 / 8 - 1 = 4 and marker 12; the next, 24, gives 2 and
                    // marker 10. The cap of 10 keeps the marker at 18 or below.
                    const int32_t step = std::min((budget - m.height[t]) / 8 - 1, 10);
                    if (step <= 0) counted = marked = false;
                    marker = static_cast<int16_t>(8 + step);
                    break;
                }
            }
        }
        if (marked) m.preview_marker[t] = marker;
        // The preview leaves the flags alone, so the repeated end tile counts on both visits:
        // stone on a single open tile gives 2 if the limit allows.
        if (counted) ++w.count;
        // The preview's stairs go no lower once the end tile is reached.
        const bool at_end = line.xs[i] == x1 && line.ys[i] == y1;
        if (build_code == BUILD_CODE_STAIRS && budget > STAIR_STEP && !at_end) budget -= STAIR_STEP;
    }
    // A refused line costs nothing. The pointer shows the cost from the
    // count (two pieces a unit); the preview takes nothing, not even as a
    // probe, since the probe's words are part of the shared building records.
    if (!accepted) w.count = 0;
}

// Checks the line again, builds it tile by tile, then charges for the placed pieces in one go.
// Lords count from 1, because the tile owner is stored as lord - 1.
void build_wall_line(int32_t lord, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t build_code,
                     int32_t segment_limit) {
    WallLineState& w = g_wall_line;
    WorldMap& m = g_world_map;
    TileSearcher& search = g_tile_searcher;
    if (g_lords_state.lord(lord) == nullptr || lord < 1) return;
    // The map may have changed since the preview, so the verdict is taken afresh. This also sets
    // stair_height for this line.
    check_wall_line(lord, x0, y0, x1, y1, build_code);
    if (w.blocked != 0) return;
    const bool wooden = build_code == BUILD_CODE_WALL_WOOD;
    w.limit = g_lords_state.wall_segments_affordable(lord, wooden ? GOOD_WOOD : GOOD_STONE);
    const bool local = lord == g_net_session.local_slot;
    // Undo is kept for the local player only, and is armed before the first tile is added to it.
    if (local) arm_undo_walls();
    int32_t budget = w.stair_height;
    int32_t visited = 0, placed = 0;
    LineTiles& line = line_scratch();
    line.count = wall_line_tiles(x0, y0, x1, y1, build_code, line.xs, line.ys, WALL_LINE_MAX_TILES);
    for (int32_t i = 0; i < line.count; ++i) {
        const int32_t x = line.xs[i], y = line.ys[i];
        const int32_t t = tile_at(x, y);
        if (t < 0) break;
        if (build_code == BUILD_CODE_STAIRS && (budget < STAIR_MIN_BUDGET || is_wall(m, t))) break;
        // The line ends where the command's count or the lord's goods end:
        // never a piece more than he can pay for.
        if (visited >= segment_limit || placed >= w.limit) break;
        // Tiles that are skipped as intact count as visited but not as placed: segment_limit
        // bounds the length walked, w.limit the pieces paid for.
        ++visited;
        // Keeps the budget of this tile before it is lowered for the next. The descent goes on
        // even where a step turns out not to be built.
        const int32_t stair_budget = budget;
        if (build_code == BUILD_CODE_STAIRS && budget >= STAIR_STEP) budget -= STAIR_STEP;
        uint32_t& f = m.tile_flags[t];
        const bool replace = build_code == BUILD_CODE_WALL_STONE && (f & TILE_WALL_PIECE) != 0;
        // This also absorbs the second visit to the end tile of a wall, which by then is an intact
        // wall. Stairs stop at the is_wall test above instead.
        if (intact_wall(m, t) && !replace) continue;
        if (local) add_undo_wall_tile(t);
        // The height must return to the ground first, or the new wall would be added on top of the
        // old one. A replaced piece also loses every flag but TILE_WALL.
        if (m.wall_damage[t] != 0 || replace) {
            m.wall_damage[t] = 0;
            m.height[t] = m.base_height[t];
            if (replace) f = TILE_WALL;
        }
        // Heights are stored in one byte, so the sum is capped at 255 instead of wrapping round.
        const auto raise = [&](int32_t by) { m.height[t] = static_cast<uint8_t>(std::min(m.height[t] + by, 255)); };
        bool counted = !replace;
        switch (build_code) {
            case BUILD_CODE_WALL_STONE:
                raise(WALL_STONE_HEIGHT);
                f |= TILE_WALL;
                break;
            case BUILD_CODE_WALL_CRENELLATED:
                raise(WALL_CRENELLATED_HEIGHT);
                f |= TILE_WALL | TILE_WALL_PIECE;
                // Straight lines alternate: (4,7) sums to 11 and gets the bit, (5,7) sums to 12
                // and does not. Along a diagonal the sum changes by 2 or 0, so all pieces are
                // alike.
                if ((x + y) % 2 != 0) f |= TILE_WALL_CORNER;
                break;
            case BUILD_CODE_WALL_WOOD:
                raise(WALL_WOOD_HEIGHT);
                f |= TILE_WALL | TILE_WALL_CORNER | TILE_WALL_LIGHT;
                break;
            default:
                // A step is built only if it ends above the present ground, and its height is set,
                // not added. Budget 40 on ground 4 leaves 20, so the step is made at 24. Otherwise
                // the tile stays as it is and costs nothing.
                if (stair_budget - m.height[t] - STAIR_STEP > 0) {
                    f |= TILE_STAIRS;
                    m.height[t] = static_cast<uint8_t>(std::min(stair_budget - STAIR_STEP, 255));
                } else {
                    counted = false;
                }
                break;
        }
        if (counted) {
            ++placed;
            // Runs for stairs as well, so every counted piece ends up as a wall. It clears
            // TILE_WALL_LIGHT too, which is why wooden walls set that bit again below.
            f = (f & ~WALL_GROUND_BITS) | TILE_WALL;
            if ((f & TILE_PITCH_DITCH) != 0) {
                f &= ~TILE_PITCH_DITCH;
                m.height[t] = static_cast<uint8_t>(std::min(m.height[t] + 4, 255));
            }
            const int32_t plant = m.plant_id[t];
            // The plant flags stay on the tile; only the plant's status changes. The slot test
            // guards the table against a stale id.
            if ((f & (TILE_PLANT | TILE_PLANT_AREA)) != 0 && plant >= 1 && plant < PLANT_SLOTS) {
                Plant& p = g_vegetation.plants[plant];
                if (p.type >= WALL_PLANT_FIRST && p.type <= WALL_PLANT_LAST) p.status = 3;
            }
            if (wooden) f |= TILE_WALL_CORNER | TILE_WALL_LIGHT;
            // The low three bits hold the lord less one, so lord 3 is stored as 2. The other five
            // bits belong to something else and are kept.
            m.owner[t] = static_cast<uint8_t>((m.owner[t] & ~7u) | static_cast<uint32_t>(lord - 1));
        }
        // Comes after all changes to the flags and height of the tile, and also runs for replaced
        // pieces and steps that were not built.
        search.refresh_tile(y, t);
        unmark_moat_tile(m, t);
        search.mark_tiles_dirty_around(9, x, y);
    }
    StructureTable& table = g_structure_table;
    // Only placed pieces are charged, as wood or as stone; stairs are paid in stone.
    if (wooden) table.charge_goods_by_halves(lord, 0, placed, TAKE_COMMIT);
    else table.charge_goods_by_halves(lord, placed, 0, TAKE_COMMIT);
    search.regions_stale = 1;
    minimap_request_redraw(2);
}

// Hands the wall tiles of one lord to another. Both must be 1 to 8, the range three owner bits can
// hold.
void recolour_player_walls(int32_t old_lord, int32_t new_lord) {
    if (old_lord < 1 || old_lord > 8 || new_lord < 1 || new_lord > 8) return;
    WorldMap& m = g_world_map;
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((m.tile_flags[t] & TILE_WALL) == 0) continue;
        const Structure* b = g_structure_table.used(m.building_id[t]);
        // On a tile with a building in use, the building's owner decides, whatever the tile's own
        // bits say. The building's record is not changed here.
        const bool owned = b != nullptr ? b->owner == old_lord : (m.owner[t] & 7) + 1 == old_lord;
        if (owned) m.owner[t] = static_cast<uint8_t>((m.owner[t] & ~7u) | static_cast<uint32_t>(new_lord - 1));
    }
}

// Goes by the owner bits of the tile alone, unlike the recolouring. The walk is by rows because
// the refresh and the x position both need the row.
void remove_player_walls(int32_t lord) {
    if (lord < 1 || lord > 8) return;
    WorldMap& m = g_world_map;
    TileSearcher& search = g_tile_searcher;
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        const int32_t first = ROW_TABLE[static_cast<size_t>(y)].first_tile;
        // A row ends where the next begins, so ROW_TABLE needs one entry beyond the last row.
        const int32_t last = ROW_TABLE[static_cast<size_t>(y) + 1].first_tile;
        for (int32_t t = first; t < last; ++t) {
            if ((m.tile_flags[t] & TILE_WALL) == 0 || (m.owner[t] & 7) + 1 != lord) continue;
            drop_missiles_at_tile(t);
            // Only wall bits go. Ground bits that were cleared when the wall was built do not come
            // back.
            m.tile_flags[t] &= ~WALL_BITS;
            m.height[t] = m.base_height[t];
            m.wall_damage[t] = 0;
            search.regions_stale = 1;
            search.refresh_tile(y, t);
            search.mark_tiles_dirty_around(7, tile_x(t, y), y);
        }
    }
}

// ---------------------------------------------------------------------------
// Tile tests.

int32_t highest_adjacent_wall(const WorldMap& m, int32_t tile, int32_t row) {
    // Stays 0 when no neighbour qualifies. Light walls count here, though adjacent_stone_wall
    // refuses them; crenellated and fixed ones do not.
    int32_t best = 0;
    for (const int32_t d : {0, 2, 4, 6}) {
        const int32_t n = side(m, tile, row, d);
        if (n < 0) continue;
        const uint32_t f = m.tile_flags[n];
        if ((f & TILE_WALL) == 0 || (f & (TILE_WALL_FIXED | TILE_WALL_PIECE)) != 0) continue;
        best = std::max<int32_t>(best, m.height[n]);
    }
    return best;
}

int32_t adjacent_stone_wall(const WorldMap& m, int32_t tile, int32_t row) {
    return adjacent_wall_without(m, tile, row, TILE_WALL_LIGHT | TILE_WALL_PIECE | TILE_WALL_FIXED);
}

// Differs from the stone test by letting crenellated pieces count, so a crenellated wall can
// support another but cannot start stairs.
int32_t adjacent_solid_wall(const WorldMap& m, int32_t tile, int32_t row) {
    return adjacent_wall_without(m, tile, row, TILE_WALL_LIGHT | TILE_WALL_FIXED);
}

// Any one bit of the mask is enough for a neighbour to count. The result is 0 to 4.
int32_t count_flagged_neighbours(const WorldMap& m, int32_t tile, int32_t row, uint32_t mask) {
    int32_t n = 0;
    for (const int32_t d : {0, 2, 4, 6}) {
        const int32_t s = side(m, tile, row, d);
        if (s >= 0 && (m.tile_flags[s] & mask) != 0) ++n;
    }
    return n;
}

// Tries the four sides before the diagonals, and the first match wins: with walls at 1 and 2 the
// answer is 2. Pieces with the corner bit, such as wooden walls, are passed over. 15 means no
// match or a position off the map.
int32_t first_wall_direction(const WorldMap& m, int32_t x, int32_t y) {
    const int32_t t = tile_at(x, y);
    if (t < 0) return 15;
    for (const int32_t d : {0, 4, 2, 6, 1, 7, 3, 5}) {
        const int32_t n = side(m, t, y, d);
        if (n < 0) continue;
        const uint32_t f = m.tile_flags[n];
        if ((f & TILE_WALL) != 0 && (f & (TILE_WALL_CORNER | TILE_WALL_FIXED)) == 0) return d;
    }
    return 15;
}

}  // namespace vk
