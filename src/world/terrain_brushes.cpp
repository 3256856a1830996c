/*
 * Changes terrain one brush stroke at a time: evens out or sets heights, stamps a ground texture,
 * clears tiles back to plain land, or gives them a class such as water, river, marsh, stone or
 * moat. Each WorldMap method rejects a tile that does not belong to row y, then walks the cells
 * around it by index through area_cell and skips those that must not change. Land painting hands
 * each cell to paint_moat or paint_class, whose result says whether it was handled. Flags, heights
 * and textures are written first and refresh_tile is called last, so the tile searcher sees the
 * finished tile.
 */
#include "world/terrain_brushes.h"

#include "buildings/game_tick.h"
#include "net/net_session.h"
#include "net/game_facts.h"
#include "world/moat_tiles.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

namespace {

constexpr uint32_t FOOTPRINT_MASK = TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID;
// What the height brushes never touch (besides buildings and the water mode).
constexpr uint32_t HEIGHT_BRUSH_SKIP =
    TILE_MOAT | TILE_FOOTPRINT_SOLID | TILE_MOAT_MARKED | TILE_FOOTPRINT_OPEN | TILE_WALL;
// Also the cell count of the moat brush, which covers this block whatever size is asked for.
constexpr int32_t BLOCK_CELLS = 9;

// A size outside 0..7 gives 0 cells, so the table is not read out of range and the cell loops do
// nothing.
int32_t brush_cells(int32_t size) { return size >= 0 && size < 8 ? BRUSH_CELL_COUNTS[size] : 0; }

// Either sign is enough: a tile with an id but no flag, or a flag but no id, still counts as
// occupied.
bool has_plant_or_rock(const WorldMap& m, int32_t t) {
    return m.plant_id[t] != 0 || (m.tile_flags[t] & TILE_PLANT) != 0;
}

bool river(const WorldMap& m, int32_t t) { return (m.tile_flags[t] & TILE_RIVER) != 0; }

// The height a brush works with: a river tile lies RIVER_DEPTH deeper.
int32_t working_height(const WorldMap& m, int32_t t) { return m.height[t] + (river(m, t) ? RIVER_DEPTH : 0); }

// Stores a worked height: the base takes it, a river tile lies deeper.
void store_working_height(WorldMap& m, int32_t t, int32_t h) {
    // The clamp must come before the narrowing to a byte: 300 is stored as 255, where a bare cast
    // would wrap it to 44.
    h = std::clamp(h, 0, 255);
    m.base_height[t] = static_cast<uint8_t>(h);
    // This mirrors working_height: a river tile stored from h reads back as h, so repeated strokes
    // do not sink it. Below RIVER_DEPTH the height stops at 0 and reads back as RIVER_DEPTH.
    m.height[t] = static_cast<uint8_t>(river(m, t) ? std::max(h - RIVER_DEPTH, 0) : h);
}

// Does not clamp and makes no allowance for rivers, so h must already fit a byte; the callers here
// pass 0 or BRUSH_LAND_FLOOR.
void set_height_and_base(WorldMap& m, int32_t t, int32_t h) {
    m.height[t] = static_cast<uint8_t>(h);
    m.base_height[t] = static_cast<uint8_t>(h);
}

// The water mode: 0 works on dry tiles only, 1 on water-class tiles only.
bool outside_water_mode(const WorldMap& m, int32_t t) {
    // Marsh counts as water here, and a mode other than 1 behaves like 0.
    const bool water_class = (m.tile_flags[t] & (TILE_WATER | TILE_MARSH)) != 0;
    return m.brush_water_mode == 1 ? !water_class : water_class;
}

// Pass counter 2 on the 3 x 3 block around a tile.
void mark_block(WorldMap& m, int32_t tile, int32_t y) {
    for (int32_t i = 0; i < BLOCK_CELLS; ++i) {
        int32_t t = tile, ty = y;
        m.area_cell(AREA_STEP_ORDER, i, t, ty, tile, y);
        m.dirty_count[t] = 2;
    }
}

bool has_border(const WorldMap& m, int32_t t) { return (m.tile_flags[t] & TILE_BORDER_MASK) != 0; }

// Heights of the rough-land rows: water becomes ground at 0, low ground 8.
void rough_heights(WorldMap& m, int32_t t) {
    // Reads TILE_WATER, so it has to run before the class change that clears that flag. Dry ground
    // at 5 rises to 8, while ground at 20 keeps its height.
    if ((m.tile_flags[t] & TILE_WATER) != 0) set_height_and_base(m, t, 0);
    else if (m.height[t] < BRUSH_LAND_FLOOR) set_height_and_base(m, t, BRUSH_LAND_FLOOR);
}

// A texture kind with bit 0x20 on the tile or one of its eight neighbours.
bool water_ground_near(const WorldMap& m, int32_t t, int32_t y) {
    if ((m.texture_kind[t] & TEXTURE_WATER_GROUND) != 0) return true;
    for (int32_t d = 0; d < 8; ++d) {
        // A negative result means there is no neighbour on that side, and it must not be used as
        // an index.
        const int32_t n = neighbour_of(m, t, y, d);
        if (n >= 0 && (m.texture_kind[n] & TEXTURE_WATER_GROUND) != 0) return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Heights.

void WorldMap::brush_smooth(int32_t tile, int32_t y, int32_t size) {
    // Works in two passes: the first finds the middle between the lowest and highest cell, the
    // second moves each editable cell part of the way there. Repeated strokes therefore flatten
    // the ground gradually.
    if (!is_tile_of_row(tile, y)) return;
    const int32_t cells = brush_cells(size);
    int32_t lowest = 200, highest = 0;
    for (int32_t i = 0; i < cells; ++i) {
        int32_t t = tile, ty = y;
        area_cell(AREA_FLOOD_ORDER, i, t, ty, tile, y);
        // The second pass stops at the same border cell, so both passes cover the same cells.
        // Cells that may not be changed, such as those under buildings, still count toward the
        // middle.
        if (has_border(*this, t)) break;
        const int32_t h = working_height(*this, t);
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
    }
    // The midpoint of the extremes, not the average: heights 10, 12 and 50 give 30, where the
    // average would be 24.
    const int32_t mid = (lowest + highest) / 2;
    for (int32_t i = 0; i < cells; ++i) {
        int32_t t = tile, ty = y;
        area_cell(AREA_FLOOD_ORDER, i, t, ty, tile, y);
        const uint32_t f = tile_flags[t];
        if ((f & TILE_BORDER_MASK) != 0) break;
        // Water tiles are skipped in either mode, so mode 1 leaves the marsh tiles to be smoothed.
        if (outside_water_mode(*this, t) || (f & (HEIGHT_BRUSH_SKIP | TILE_WATER)) != 0 || building_id[t] != 0)
            continue;
        int32_t h = working_height(*this, t);
        if (h != mid) {
            // A tenth of the gap plus 1 moves at least one step and never passes the middle. With
            // mid 50, a height of 20 becomes 24, 90 becomes 85 and 49 becomes 50.
            h = h < mid ? h + (mid - h) / 10 + 1 : h - (h - mid) / 10 - 1;
            texture_kind[t] = 0;
            if (h > BRUSH_HIGH_GROUND) texture_kind[t] |= TEXTURE_WORN;
        }
        // Cells already at the middle come here too: they keep their texture, but their height is
        // still brought into the allowed range.
        store_working_height(*this, t, std::clamp(h, BRUSH_LAND_FLOOR, BRUSH_HIGH_CEILING));
        mark_block(*this, t, ty);
        g_tile_searcher.refresh_tile(ty, t);
    }
}

// Sets each editable cell to the height its mode asks for. The first pass measures the brush for
// SET_HEIGHT_GROW; the other modes do not use the middle.
void WorldMap::brush_set_height(int32_t tile, int32_t y, int32_t size, int32_t mode) {
    if (!is_tile_of_row(tile, y)) return;
    const int32_t cells = brush_cells(size);
    int32_t lowest = 255, highest = 0;
    for (int32_t i = 0; i < cells; ++i) {
        int32_t t = tile, ty = y;
        area_cell(AREA_FLOOD_ORDER, i, t, ty, tile, y);
        // A border cell is passed over rather than ending the walk, so cells after it are still
        // measured; the second pass does the same through SKIP.
        if (has_border(*this, t)) continue;
        const int32_t h = working_height(*this, t);
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
    }
    const int32_t mid = (lowest + highest) / 2;
    // The water mode is not consulted: water and marsh are left alone whatever it says.
    constexpr uint32_t SKIP =
        TILE_BORDER_MASK | TILE_WATER | TILE_WALL | TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID | TILE_MARSH | TILE_MOAT;
    for (int32_t i = 0; i < cells; ++i) {
        int32_t t = tile, ty = y;
        area_cell(AREA_FLOOD_ORDER, i, t, ty, tile, y);
        if ((tile_flags[t] & SKIP) != 0 || building_id[t] != 0) continue;
        // One step up is the result for a mode without a case below. The fixed-height modes
        // overwrite it, and SET_HEIGHT_GROW starts from it.
        int32_t h = working_height(*this, t) + 1;
        switch (mode) {
            case SET_HEIGHT_LOW:
                h = BRUSH_LAND_FLOOR;
                texture_kind[t] &= static_cast<uint8_t>(~(TEXTURE_PLATEAU | TEXTURE_HIGH_PLATEAU));
                break;
            case SET_HEIGHT_HIGH:
                h = BRUSH_HIGH_CEILING;
                texture_kind[t] |= TEXTURE_WORN;
                break;
            case SET_HEIGHT_HUNDRED: h = 100; break;
            case SET_HEIGHT_GROW: {
                // Higher ground grows more.
                const int32_t p = mid != 0 ? h * 100 / mid : 100;
                // With mid 50, an h of 60 gives p = 120 and grows by 15 percent to 69, while an h
                // of 40 gives p = 80 and grows by 10 percent to 44. Differences in height thus
                // widen with each stroke.
                h = std::min(h * (100 + p / 8) / 100, BRUSH_HIGH_CEILING);
                break;
            }
            default: break;
        }
        store_working_height(*this, t, std::clamp(h, BRUSH_LAND_FLOOR, BRUSH_HIGH_CEILING));
        mark_block(*this, t, ty);
        g_tile_searcher.refresh_tile(ty, t);
    }
    // Requested once per stroke, after the loop, even if every cell was skipped.
    pass_requests[PASS_SIDE_FACES] = 1;
}

void WorldMap::brush_ground_kind(int32_t tile, int32_t y, int32_t size, int32_t kind) {
    if (!is_tile_of_row(tile, y)) return;
    const int32_t cells = brush_cells(size);
    constexpr uint32_t SKIP =
        TILE_WATER | TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID | TILE_MARSH | TILE_MOAT | TILE_WALL | TILE_MOAT_MARKED;
    for (int32_t i = 0; i < cells; ++i) {
        int32_t t = tile, ty = y;
        area_cell(AREA_FLOOD_ORDER, i, t, ty, tile, y);
        if (has_border(*this, t)) break;
        if ((tile_flags[t] & SKIP) != 0 || building_id[t] != 0) continue;
        // Kinds other than the two plateaus keep the present height; storing it again also brings
        // the base height into line with it.
        int32_t h = working_height(*this, t);
        if (kind == TEXTURE_PLATEAU) h = PLATEAU_HEIGHT;
        else if (kind == TEXTURE_HIGH_PLATEAU) h = HIGH_PLATEAU_HEIGHT;
        store_working_height(*this, t, h);
        // Replaces the whole value, so texture bits from earlier brushes do not survive.
        texture_kind[t] = static_cast<uint8_t>(kind);
        mark_block(*this, t, ty);
        g_tile_searcher.refresh_tile(ty, t);
    }
}

// ---------------------------------------------------------------------------
// Clearing.

void WorldMap::brush_clear(int32_t tile, int32_t y, int32_t size) {
    if (!is_tile_of_row(tile, y)) return;
    const int32_t cells = brush_cells(size);
    constexpr uint32_t SKIP = TILE_FOOTPRINT_SOLID | TILE_FOOTPRINT_OPEN | TILE_WALL | TILE_PLANT;
    constexpr uint32_t CLEARED = TILE_WATER | TILE_PITCH_DITCH | TILE_WATER_MARK | TILE_ROUGH_BLOCKING | TILE_WALL |
                                 TILE_WALL_PIECE | TILE_STAIRS | TILE_PLANT | TILE_PLANT_AREA | TILE_STONE |
                                 TILE_ROUGH_OPEN | TILE_IRON | TILE_RIVER | TILE_FORD | TILE_WALL_CORNER | TILE_MARSH |
                                 TILE_PITCH_GROUND;
    for (int32_t i = 0; i < cells; ++i) {
        int32_t t = tile, ty = y;
        area_cell(AREA_FLOOD_ORDER, i, t, ty, tile, y);
        if (has_border(*this, t)) break;
        // A rock keeps its cells, as under every land brush: clearing its
        // blocking flag would leave the rock standing on walkable ground.
        if ((tile_flags[t] & SKIP) != 0 || building_id[t] != 0 || has_plant_or_rock(*this, t)) continue;
        // Must come before TILE_WATER is cleared below. If the base is also low, as under water
        // painted by brush_paint_land, the floor test then lifts both heights.
        if ((tile_flags[t] & TILE_WATER) != 0) height[t] = base_height[t];
        appearance_bits[t] = static_cast<uint16_t>(appearance_bits[t] & ~APPEARANCE_RISE);
        if (height[t] < BRUSH_LAND_FLOOR) set_height_and_base(*this, t, BRUSH_LAND_FLOOR);
        if ((tile_flags[t] & (TILE_MOAT | TILE_MOAT_MARKED)) != 0) {
            // A marked or dug tile has an entry made through add_moat_tile, so the entry is
            // released together with the flags; otherwise it would outlive the moat.
            free_moat_tile_at(*this, tile_x(t, ty), ty);
            tile_flags[t] &= ~(TILE_MOAT | TILE_MOAT_MARKED);
        }
        tile_flags[t] &= ~CLEARED;
        appearance_bits[t] = static_cast<uint16_t>(appearance_bits[t] & ~APPEARANCE_CLEARED_BY_BRUSH);
        texture_kind[t] = 0;
        owner[t] = 0;
        g_tile_searcher.refresh_tile(ty, t);
    }
}

// ---------------------------------------------------------------------------
// Land classes.

namespace {

// Flags each land-class row clears before it sets its class.
constexpr uint32_t WATER_CLEARS = TILE_WATER_MARK | TILE_RIVER | TILE_FORD | TILE_ROUGH_BLOCKING | TILE_STONE |
                                  TILE_ROUGH_OPEN | TILE_IRON | TILE_MARSH | TILE_PITCH_GROUND | TILE_MOAT |
                                  TILE_PITCH_DITCH;
// Names neither TILE_RIVER nor TILE_FORD; paint_class adds whichever of the two is not being
// painted.
constexpr uint32_t RIVER_CLEARS = TILE_WATER_MARK | TILE_ROUGH_BLOCKING | TILE_STONE | TILE_ROUGH_OPEN | TILE_IRON |
                                  TILE_MARSH | TILE_PITCH_GROUND | TILE_MOAT | TILE_WATER | TILE_PITCH_DITCH;
constexpr uint32_t ROUGH_BLOCKING_CLEARS = TILE_WATER | TILE_RIVER | TILE_FORD | TILE_WATER_MARK | TILE_STONE |
                                           TILE_ROUGH_OPEN | TILE_IRON | TILE_MARSH | TILE_PITCH_GROUND | TILE_MOAT |
                                           TILE_PITCH_DITCH;
constexpr uint32_t IRON_CLEARS = TILE_RIVER | TILE_FORD | TILE_ROUGH_BLOCKING | TILE_ROUGH_OPEN | TILE_STONE |
                                 TILE_MARSH | TILE_PITCH_GROUND | TILE_MOAT | TILE_PITCH_DITCH;
constexpr uint32_t ROUGH_OPEN_CLEARS = TILE_WATER | TILE_WATER_MARK | TILE_RIVER | TILE_FORD | TILE_ROUGH_BLOCKING |
                                       TILE_STONE | TILE_IRON | TILE_MARSH | TILE_PITCH_GROUND | TILE_MOAT |
                                       TILE_PITCH_DITCH;
constexpr uint32_t MARSH_CLEARS = TILE_WATER | TILE_WATER_MARK | TILE_RIVER | TILE_FORD | TILE_ROUGH_BLOCKING |
                                  TILE_STONE | TILE_IRON | TILE_PITCH_GROUND | TILE_MOAT | TILE_PITCH_DITCH;
// TILE_MARSH is left out on purpose of the rule in paint_class: pitch ground is accepted on marsh
// tiles alone, and they stay marsh.
constexpr uint32_t PITCH_GROUND_CLEARS = TILE_WATER | TILE_WATER_MARK | TILE_RIVER | TILE_FORD | TILE_ROUGH_BLOCKING |
                                         TILE_STONE | TILE_IRON | TILE_PITCH_DITCH;
constexpr uint32_t TEXTURE_CLEARS = TILE_WATER | TILE_WATER_MARK | TILE_RIVER | TILE_FORD | TILE_ROUGH_BLOCKING |
                                    TILE_STONE | TILE_IRON | TILE_MARSH | TILE_PITCH_GROUND | TILE_MOAT;
constexpr uint32_t STONE_CLEARS = TILE_WATER | TILE_WATER_MARK | TILE_RIVER | TILE_FORD | TILE_ROUGH_BLOCKING |
                                  TILE_ROUGH_OPEN | TILE_IRON | TILE_MARSH | TILE_PITCH_GROUND | TILE_MOAT |
                                  TILE_PITCH_DITCH;

// The moat brush's refusals of a tile that may hold a moat.
constexpr uint32_t MOAT_BRUSH_SKIP = FOOTPRINT_MASK | TILE_WALL | TILE_WATER | TILE_RIVER | TILE_FORD |
                                     TILE_ROUGH_BLOCKING | TILE_STONE | TILE_IRON | TILE_MARSH;

// Tested before TILE_STONE and TILE_WATER_MARK in paint_class, so a stroke of those classes must
// carry a variant outside this set or it is painted as a texture.
bool texture_variant(int32_t variant) {
    return variant == 2 || variant == TEXTURE_SAND || variant == TEXTURE_WATER_GROUND || variant == TEXTURE_STONY;
}

// One tile of the moat brush. true when the tile was handled.
bool paint_moat(WorldMap& m, int32_t player, int32_t t, int32_t x, int32_t y, int32_t variant) {
    // A copy of the flags as they were on entry; the tests below use it, while changes go to the
    // map directly.
    const uint32_t f = m.tile_flags[t];
    if (has_plant_or_rock(m, t) || (f & MOAT_BRUSH_SKIP) != 0 || m.building_id[t] != 0) return false;
    const int32_t mode = g_game_facts.game_mode;
    const bool networked = g_net_session.networked != 0;
    // Outside the two editors a nearby enemy unit prevents moat work, within 15 in a networked
    // game and 30 otherwise.
    if (mode != GAME_MODE_MAP_EDITOR && mode != GAME_MODE_SCENARIO_EDITOR &&
        g_tile_searcher.enemy_unit_within(player, x, y, networked ? 15 : 30) != 0)
        return false;
    if (mode == GAME_MODE_MULTIPLAYER &&
        g_tile_searcher.breaks_castle_distance_rule(player, x, y, networked ? 7 : 30, 10, 30) != 0)
        return false;
    // An already dug moat accepts only removal, so it is not marked or dug a second time.
    if ((f & TILE_MOAT) != 0 && variant != MOAT_BRUSH_REMOVE) return false;
    if (m.height[t] > MOAT_BRUSH_MAX_HEIGHT) return false;

    switch (variant) {
        case MOAT_BRUSH_MARK:
            // The flag follows a successful add_moat_tile, so a refused entry leaves no mark. A
            // tile already marked gets no second entry.
            if ((f & TILE_MOAT_MARKED) == 0 && add_moat_tile(m, player, x, y, 0) != 0)
                m.tile_flags[t] |= TILE_MOAT_MARKED;
            break;
        case MOAT_BRUSH_UNMARK:
            if ((f & TILE_MOAT_MARKED) != 0) {
                m.tile_flags[t] &= ~TILE_MOAT_MARKED;
                free_moat_tile_at(m, x, y);
            }
            break;
        default:
            // Reached by digging and removal alike. Digging lowers the tile further to 0 once its
            // entry is made; if that fails, the tile stays at the floor height. The base height is
            // not changed here.
            m.height[t] = BRUSH_LAND_FLOOR;
            m.tile_flags[t] &= ~TILE_PITCH_DITCH;
            m.texture_kind[t] = 0;
            if (variant == MOAT_BRUSH_DIG_NOW) {
                // The last argument is 1 for a moat dug at once and 0 for one that is only marked.
                if (add_moat_tile(m, player, x, y, 1) != 0) {
                    m.tile_flags[t] &= ~TILE_MOAT_MARKED;
                    m.tile_flags[t] |= TILE_MOAT;
                    m.height[t] = 0;
                }
            } else if (variant == MOAT_BRUSH_REMOVE) {
                free_moat_tile_at(m, x, y);
                m.tile_flags[t] &= ~(TILE_MOAT_MARKED | TILE_MOAT);
            }
            break;
    }
    return true;
}

// One tile of every other class. true when the tile was handled.
bool paint_class(WorldMap& m, int32_t t, int32_t y, uint32_t land_class, int32_t variant) {
    // A reference, so set_class and the later assignments write straight to the map.
    uint32_t& f = m.tile_flags[t];
    const bool blocked = (f & (FOOTPRINT_MASK | TILE_WALL)) != 0 || m.building_id[t] != 0 || has_plant_or_rock(m, t);
    // Clears the competing classes and sets the new one in a single step, and drops the old
    // texture. Branches that want a texture must therefore set it afterwards.
    auto set_class = [&](uint32_t clears) {
        f = (f & ~clears) | land_class;
        m.texture_kind[t] = 0;
    };

    if (land_class == TILE_WATER) {
        if (blocked) return false;
        set_class(WATER_CLEARS);
        set_height_and_base(m, t, 0);
        m.pass_requests[PASS_SIDE_FACES] = 1;
    } else if (land_class == TILE_RIVER || land_class == TILE_FORD) {
        // A nonzero variant only restyles an existing river tile, so the river has to be laid with
        // variant 0 first.
        if (blocked || (variant != 0 && (f & TILE_RIVER) == 0)) return false;
        const uint32_t other = land_class == TILE_RIVER ? TILE_FORD : TILE_RIVER;
        set_class(RIVER_CLEARS | other);
        if (variant != TEXTURE_WATER_GROUND) m.layer2_sprite[t] = static_cast<int16_t>(m.tile_random[t] & 7);
        if (variant == TEXTURE_SAND) m.texture_kind[t] = TEXTURE_SAND;
        if (variant == TEXTURE_WATER_GROUND) {
            // Direction in bits 5..7 (only the old value's low three bits are
            // kept, so repeated paints never overflow the word).
            m.texture_kind[t] = TEXTURE_WATER_GROUND;
            const int32_t old = static_cast<uint16_t>(m.layer2_sprite[t]) & 7;
            // With the tick bit set, old = 5 and a random part of 3, this is 8 + 160 + 3072 =
            // 3240. The largest value is 8 + 224 + 7168 = 7400, well within an int16.
            const int32_t value = (tick_counter & 8) + old * 32 + (m.tile_random[t] & 7) * 1024;
            m.layer2_sprite[t] = static_cast<int16_t>(value);
        }
        if (m.height[t] >= RIVER_DEPTH) {
            // Computed from the base, not from the current height, so painting the same river
            // again does not dig it deeper.
            m.height[t] = static_cast<uint8_t>(std::max(m.base_height[t] - RIVER_DEPTH, 0));
            m.pass_requests[PASS_SIDE_FACES] = 1;
        }
    } else if (land_class == TILE_ROUGH_BLOCKING || land_class == TILE_ROUGH_OPEN) {
        if (blocked || (f & TILE_RIVER) != 0) return false;
        rough_heights(m, t);
        set_class(land_class == TILE_ROUGH_BLOCKING ? ROUGH_BLOCKING_CLEARS : ROUGH_OPEN_CLEARS);
    } else if (land_class == TILE_IRON) {
        // Iron needs dry ground at a height of 100 or more: 99 is refused.
        if (blocked || (f & (TILE_WATER | TILE_RIVER)) != 0 || m.height[t] < 100) return false;
        set_class(IRON_CLEARS);
    } else if (land_class == TILE_MARSH) {
        if (blocked || (f & TILE_RIVER) != 0) return false;
        set_height_and_base(m, t, BRUSH_LAND_FLOOR);
        set_class(MARSH_CLEARS);
    } else if (land_class == TILE_PITCH_GROUND) {
        if (blocked || (f & TILE_RIVER) != 0 || (f & TILE_MARSH) == 0) return false;
        set_class(PITCH_GROUND_CLEARS);
    } else if (texture_variant(variant)) {
        constexpr uint32_t SKIP = TILE_WATER | TILE_RIVER | TILE_FORD | TILE_MARSH | TILE_MOAT;
        if (blocked || (f & SKIP) != 0) return false;
        // Variant 2 must not cover iron or stone, nor touch ground with the water texture.
        if (variant == 2 && ((f & (TILE_IRON | TILE_STONE)) != 0 || water_ground_near(m, t, y))) return false;
        m.appearance_bits[t] = static_cast<uint16_t>(m.appearance_bits[t] & ~APPEARANCE_RISE);
        if (variant == TEXTURE_WATER_GROUND) set_height_and_base(m, t, 0);
        else if (variant == TEXTURE_SAND) set_height_and_base(m, t, BRUSH_LAND_FLOOR);
        // Variant 2 leaves a pitch ditch in place; the other textures remove it. No class flag is
        // set, since the texture alone describes the ground.
        f &= ~(TEXTURE_CLEARS | (variant == 2 ? 0u : TILE_PITCH_DITCH));
        m.texture_kind[t] = static_cast<uint8_t>(variant);
    } else if (land_class == TILE_STONE) {
        if (blocked || (f & TILE_RIVER) != 0) return false;
        rough_heights(m, t);
        set_class(STONE_CLEARS);
    } else if (land_class == TILE_WATER_MARK) {
        if ((f & TILE_WATER) == 0 || blocked) return false;
        // Adds a mark to existing water and keeps its height and texture, unlike the classes that
        // go through set_class.
        f |= TILE_WATER_MARK;
    }
    // A class and variant that match no branch also end here: nothing changes, but the tile is
    // still refreshed.
    return true;
}

}  // namespace

// The moat brush ignores size and uses the 3 x 3 block; the other classes use the size table. The
// player matters to the moat brush alone.
void WorldMap::brush_paint_land(int32_t player, int32_t tile, int32_t y, int32_t size, uint32_t land_class,
                                int32_t variant) {
    if (!is_tile_of_row(tile, y)) return;
    const bool moat = land_class == TILE_MOAT;
    const int32_t cells = moat ? BLOCK_CELLS : brush_cells(size);
    for (int32_t i = 0; i < cells; ++i) {
        int32_t t = tile, ty = y;
        area_cell(moat ? AREA_STEP_ORDER : AREA_FLOOD_ORDER, i, t, ty, tile, y);
        if (has_border(*this, t)) break;
        const bool handled = moat ? paint_moat(*this, player, t, tile_x(t, ty), ty, variant)
                                  : paint_class(*this, t, ty, land_class, variant);
        // Refused tiles were not changed, so they need no refresh.
        if (handled) g_tile_searcher.refresh_tile(ty, t);
    }
}

}  // namespace vk
