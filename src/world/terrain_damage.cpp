/*
 * Wears walls down, takes hit points from buildings and digs or raises bare ground on the world
 * map. damage_tile and damage_area first sort a tile into bare wall or building: walls go to
 * knock_down_wall, buildings to take_hit_points and, once no hit points are left, to
 * destroy_building, which picks the outcome by type. The public functions check the centre tile
 * before touching anything, and those that change tiles finish by marking the surroundings dirty
 * in the tile searcher. Map, building table, searcher and battle activity are shared globals, so a
 * slot or building pointer must be looked up again after anything that may delete a building.
 */
#include "world/terrain_damage.h"

#include "buildings/entrances.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "net/game_stats.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/sound/sound_system.h"
#include "net/game_facts.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

namespace {

// Either bit, or a nonzero building id, sends a tile down the building branch of the damage
// functions instead of the wall branch.
constexpr uint32_t FOOTPRINT_MASK = TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID;
// Tiles with one of these bits never cost their building hit points; both damage functions stop
// before the subtraction.
constexpr uint32_t FIELD_MASK = TILE_FIELD_WHEAT | TILE_FIELD_HOPS | TILE_FIELD_APPLES | TILE_FIELD_CATTLE;
// The bits a fallen wall loses.
constexpr uint32_t WALL_BITS = TILE_WALL | TILE_WALL_LIGHT | TILE_WALL_PIECE | TILE_WALL_CORNER | TILE_STAIRS;
// Ground the diggers leave alone.
constexpr uint32_t NO_DIG_MASK = TILE_WALL | TILE_FOOTPRINT_OPEN | TILE_FOOTPRINT_SOLID | TILE_MARSH | TILE_MOAT |
                                 TILE_WATER | TILE_ROUGH_BLOCKING | TILE_BORDER_MASK;
constexpr int32_t WALL_DAMAGE_MAX = 200;
// Decides whether a tile may still be dug, and is no ceiling for the result: a tile at 15 raised
// by 4 ends at 19.
constexpr int32_t DIG_HEIGHT_LIMIT = 16;
// The tiles of the 3 x 3 block in step order.
constexpr int32_t BLOCK_CELLS = 9;

// 1 when the tile is (x, y) and lies inside the playable area.
bool playable(int32_t tile, int32_t x, int32_t y) {
    // The index must agree with the coordinates, since callers go on to use both. The sign test
    // comes first so that a negative index never reaches the flag array.
    const int32_t t = tile_at(x, y);
    return t >= 0 && t == tile && (g_world_map.tile_flags[t] & TILE_BORDER_MASK) == 0;
}

// The record of a building that can still be hit: used, not being removed,
// hit points left.
Structure* standing_building(int32_t slot) {
    // The hit point test also keeps a building from being destroyed twice. Several of the nine
    // cells in damage_area can name the same slot, and once it is at 0 or below the later cells
    // get null here.
    Structure* s = structure_at(slot);
    if (s == nullptr || s->state == STRUCTURE_FREE || s->state == STRUCTURE_REMOVING || s->hit_points <= 0)
        return nullptr;
    return s;
}

// Each point of damage adds 20, so a blow of 30 adds 600. The sum is taken in 64 bits and clamped,
// so a long battle saturates the counter instead of overflowing it.
void add_battle_noise(int32_t damage) {
    int32_t& activity = g_game_facts.battle_activity;
    const int64_t sum = static_cast<int64_t>(activity) + 20 * static_cast<int64_t>(damage);
    activity = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// The N, E, S and W neighbours carrying any of the flags.
int32_t flagged_straight_neighbours(int32_t tile, int32_t y, uint32_t mask) {
    const WorldMap& m = g_world_map;
    int32_t count = 0;
    // Stepping by two visits the straight directions and skips the diagonals. A negative index
    // means there is no neighbour and counts as unflagged.
    for (int32_t d = 0; d < 8; d += 2) {
        const int32_t n = neighbour_of(m, tile, y, d);
        if (n >= 0 && (m.tile_flags[n] & mask) != 0) ++count;
    }
    return count;
}

// Lowers a wall tile `times` height units toward its base. 1 when it fell:
// lodged missiles drop, the wall bits go, the height is the base and the
// regions must be relabelled. The caller refreshes the tile's steps.
int32_t knock_down_wall(int32_t tile, int32_t times) {
    WorldMap& m = g_world_map;
    // One unit per pass, stopping at the base. With height 40 over base 10, 12 units leave 28 and
    // return 0, while 50 units stop after 30 passes and the wall falls.
    for (int32_t i = 0; i < times && m.height[tile] > m.base_height[tile]; ++i) {
        --m.height[tile];
        // The counter stops at its maximum while the height goes on falling, so it does not
        // measure the height lost. damage_tile reads 0 here as a wall not yet worn.
        if (m.wall_damage[tile] < WALL_DAMAGE_MAX) ++m.wall_damage[tile];
    }
    if (m.height[tile] > m.base_height[tile]) return 0;
    drop_missiles_at_tile(tile);
    m.tile_flags[tile] &= ~WALL_BITS;
    // The loop never goes below the base, so this changes only a tile that already stood under it.
    m.height[tile] = m.base_height[tile];
    // Cleared so that a wall built here later does not start out worn.
    m.wall_damage[tile] = 0;
    g_tile_searcher.regions_stale = 1;
    return 1;
}

void mark_removed(int32_t slot) {
    StructureTable& table = g_structure_table;
    const Structure* s = table.used(slot);
    if (s == nullptr) return;
    // The setting belongs to the whole table, not to one building, so it is set afresh from the
    // type before each marking.
    table.quiet_removal = type_removal_flag(s->type) != 0 ? 0 : 1;
    table.mark_structure_removed(slot);
}

// Marks up to two drawbridges on the ring around a gate for removal.
void remove_gate_drawbridges(const Structure& gate) {
    int32_t found = 0;
    for (int32_t k = 0; k < 2; ++k) {
        // The previous find is handed back in so that the second pass can go on from the first
        // bridge. 0 starts the search and also reports that nothing was found.
        found = find_adjacent_structure_of_type(gate.owner, gate.tile_x, gate.tile_y, gate.footprint_size,
                                                BUILDING_DRAWBRIDGE, found);
        if (found == 0) break;
        mark_removed(found);
    }
}

// The person recorded by a building, when it is still that building's.
Chimp* recorded_chimp(const Structure& s) {
    Chimp* c = chimp_at(s.recorded_person);
    // A slot can be reused by someone else; the serial tells the recorded person from a newcomer
    // in the same slot.
    if (c == nullptr || c->status == CHIMP_FREE || c->serial != s.recorded_serial) return nullptr;
    return c;
}

// A building whose hit points reached 0: counted for the attacker, then
// brought down by its type's rule. A hit from `damage_area` plays no sound
// for the towers and the ordinary buildings.
void destroy_building(int32_t slot, int32_t player, bool area_hit) {
    StructureTable& table = g_structure_table;
    Structure* s = table.used(slot);
    if (s == nullptr) return;
    const int32_t type = s->type;
    // Ruins are left out, so a tower counts when it falls but its ruin does not count again. A
    // player number out of range skips only the count; the building still comes down.
    if (type != BUILDING_TOWER_RUIN_5 && !(type >= BUILDING_TOWER_RUIN_1 && type <= BUILDING_TOWER_RUIN_4) &&
        player >= 0 && player <= MAX_PLAYER_SLOTS)
        ++g_net_session.buildings_destroyed[player];

    // Everything the rules read is taken before a deletion clears the record.
    const int32_t owner = s->owner, ox = s->tile_x, oy = s->tile_y;
    const int32_t origin_height = s->tile >= 0 && s->tile < MAP_TILES ? g_world_map.height[s->tile] : 0;
    const int32_t pitch = s->stock[GOOD_PITCH];
    int32_t sound = 0;

    switch (type) {
        case BUILDING_OIL_SMELTER:
            if (pitch > 0) {
                table.delete_structure(slot);
                // Positions here run 8 to a tile, so adding 16 moves two tiles in from the origin:
                // tile_x 10 gives fx 96.
                const int32_t fx = ox * 8 + 16, fy = oy * 8 + 16;
                // A stock of 4 takes this branch; 5 or more passes the larger value to the fire
                // and adds smoke.
                if (pitch <= 4) {
                    spread_fire_near(owner, fx, fy, origin_height, 3);
                } else {
                    spread_fire_near(owner, fx, fy, origin_height, 5);
                    spawn_missile(0, owner, 0, fx, fy, origin_height, fx, fy, origin_height, MISSILE_KIND_SMOKE, 0);
                }
                sound = SFX_IGNITE_PITCH;
            } else {
                mark_removed(slot);
                if (!area_hit) sound = SFX_BUILDING_WRECK;
            }
            break;
        case BUILDING_GATE_MAIN:
        case BUILDING_GATE_INNER:
            // Has to run while the record is intact, because the search uses the gate's owner,
            // origin and size.
            remove_gate_drawbridges(*s);
            table.hurt_chimps_on_structure(slot, 50);
            mark_removed(slot);
            sound = SFX_TOWER_SMASH;
            break;
        case BUILDING_SIEGE_PLATFORM:
            // The person is unlinked from the building before the slot is deleted, so no reference
            // to a dead slot stays behind.
            if (Chimp* c = recorded_chimp(*s)) {
                c->ai_status = AI_FADE_OUT;
                c->fade = 0;
                c->state_ticks = 0;
                c->building = 0;
            }
            table.delete_structure(slot);
            break;
        case BUILDING_TOWER_1:
            // People are hurt first, while the slot still stands for the tower. The tower is then
            // deleted before the ruin goes up at the same origin, using the saved owner and
            // coordinates.
            table.hurt_chimps_on_structure(slot, 25);
            table.delete_structure(slot);
            place_ruin(owner, ox, oy, BUILD_CODE_TOWER_RUIN_1, 2);
            break;
        case BUILDING_TOWER_2:
        case BUILDING_TOWER_3:
        case BUILDING_TOWER_4:
        case BUILDING_TOWER_5: {
            // Both tables are indexed by the distance from BUILDING_TOWER_2, so they rely on the
            // four tower types being consecutive and must stay in step. BUILDING_TOWER_4 gives
            // index 2: the fourth ruin code with size 6.
            static constexpr int32_t RUIN_CODE[4] = {BUILD_CODE_TOWER_RUIN_2, BUILD_CODE_TOWER_RUIN_3,
                                                     BUILD_CODE_TOWER_RUIN_4, BUILD_CODE_TOWER_RUIN_5};
            static constexpr int32_t RUIN_SIZE[4] = {4, 5, 6, 6};
            table.hurt_chimps_on_structure(slot, 50);
            table.delete_structure(slot);
            place_ruin(owner, ox, oy, RUIN_CODE[type - BUILDING_TOWER_2], RUIN_SIZE[type - BUILDING_TOWER_2]);
            if (!area_hit) sound = SFX_TOWER_SMASH;
            break;
        }
        default:
            if (type == BUILDING_TUNNEL_ENTRANCE) {
                if (Chimp* c = recorded_chimp(*s)) {
                    // Past the digging-in stage the path is cut to the steps already taken before
                    // it is marked, so the part still ahead is dropped.
                    if (c->ai_status != AI_TUNNELER_DIGGING_IN) {
                        const int32_t chimp = s->recorded_person;
                        c->path_length = c->path_step;
                        g_chimp_manager.mark_tunnel_path(chimp);
                    }
                    c->ai_status = AI_FADE_OUT;
                    c->fade = 32;
                    c->state_ticks = 32;
                }
            }
            mark_removed(slot);
            if (!area_hit) sound = SFX_BUILDING_WRECK;
            break;
    }
    // Uses the origin saved at the top, as the record may have been deleted by now.
    if (sound != 0) play_effect_at(ox, oy, sound);
}

// Subtracts a blow from a building's hit points (held inside int16).
void take_hit_points(Structure& s, int32_t damage) {
    // Narrowing comes after the clamp. 10 hit points less 40000 is held at -32768; a plain cast
    // would wrap to 25546 and leave the building standing.
    s.hit_points = static_cast<int16_t>(std::clamp<int32_t>(s.hit_points - damage, INT16_MIN, INT16_MAX));
}

}  // namespace

// Searches the tile lists of wooden gates and first-type towers, then falls back on the tile's
// building id. The first gate found wins at once, otherwise the last matching tower does. Slot 0
// means no building, so the scan starts at 1.
int32_t find_building_at_tile(int32_t tile) {
    if (tile < 0 || tile >= MAP_TILES) return 0;
    const StructureTable& table = g_structure_table;
    int32_t found = 0;
    const int32_t end = std::min(table.high_water, STRUCTURE_SLOTS);
    for (int32_t i = 1; i < end; ++i) {
        const Structure& s = table.slots[i];
        if (s.state == STRUCTURE_FREE || (s.type != BUILDING_GATE_WOOD && s.type != BUILDING_TOWER_1)) continue;
        if (std::find(std::begin(s.tile_list), std::end(s.tile_list), tile) == std::end(s.tile_list)) continue;
        if (s.type == BUILDING_GATE_WOOD) return i;  // a gate is not replaced by a later match
        found = i;
    }
    return found != 0 ? found : g_world_map.building_id[tile];
}

// ---------------------------------------------------------------------------
// Digging.

namespace {

// The digging rule on one tile; false when the tile is not dug at all.
bool dig_tile(int32_t tile, int32_t delta) {
    WorldMap& m = g_world_map;
    // Border tiles are refused here too, which matters for adjust_area_height, where only the
    // centre has been checked.
    if ((m.tile_flags[tile] & NO_DIG_MASK) != 0 || m.building_id[tile] != 0) return false;
    // One of the two heights under the limit is enough, so a tile raised above it can still be
    // lowered while its base stays low.
    if (m.height[tile] < DIG_HEIGHT_LIMIT || m.base_height[tile] < DIG_HEIGHT_LIMIT) {
        const int32_t h = m.height[tile] + delta;
        // A raise past the byte's range stops at 255 rather than wrapping.
        if (h >= 0) m.height[tile] = static_cast<uint8_t>(std::min(h, 255));
    }
    return true;
}

}  // namespace

void adjust_tile_height(int32_t tile, int32_t x, int32_t y, int32_t delta) {
    if (!playable(tile, x, y) || !dig_tile(tile, delta)) return;
    TileSearcher& s = g_tile_searcher;
    s.mark_tiles_dirty_around(4, x, y);
    s.refresh_tile(y, tile);
}

void adjust_area_height(int32_t tile, int32_t x, int32_t y, int32_t delta) {
    if (!playable(tile, x, y)) return;
    WorldMap& m = g_world_map;
    for (int32_t i = 0; i < BLOCK_CELLS; ++i) {
        int32_t t = tile, ty = y;
        // Sets t and its row ty for step i. The row must travel with the tile, since a cell of the
        // block may lie in another row than the centre.
        m.area_cell(AREA_STEP_ORDER, i, t, ty, tile, y);
        if (dig_tile(t, delta)) g_tile_searcher.refresh_tile(ty, t);
    }
    // Marked once for the whole block, one tile wider than for a single tile because the block
    // reaches one tile past the centre.
    g_tile_searcher.mark_tiles_dirty_around(5, x, y);
}

// ---------------------------------------------------------------------------
// Damage.

int32_t damage_tile(int32_t tile, int32_t x, int32_t y, int32_t damage, WallSpare spare, int32_t player,
                    BlowKind melee) {
    // The result tells the caller whether to go on: 1 when nothing here is left to hit, which
    // includes an invalid tile, and 0 while the target still stands.
    if (!playable(tile, x, y)) return 1;
    WorldMap& m = g_world_map;
    const uint32_t flags = m.tile_flags[tile];
    int32_t result = 0;
    Structure* building = nullptr;
    int32_t slot = 0;

    if ((flags & FOOTPRINT_MASK) == 0 && m.building_id[tile] == 0) {
        if ((flags & TILE_WALL) == 0) return 1;
        // A fixed wall takes no damage and reports itself as still standing.
        if ((flags & TILE_WALL_FIXED) != 0) return 0;
        slot = (flags & TILE_WALL_LIGHT) != 0 ? find_building_at_tile(tile) : 0;
        if (slot != 0) {
            // A light wall that is part of a gate or tower: the building takes the blow.
            building = standing_building(slot);
            if (building == nullptr) return 1;
        } else {
            // The wall itself. Free-standing stone walls suffer most, junctions least.
            int32_t d = damage;
            if ((flags & TILE_WALL_LIGHT) == 0) {
                // A blow of 10 does 15 with at most one neighbour, 10 with two and 5 with three or
                // four. Halves round down, so a blow of 1 does nothing to a junction. Light walls
                // skip this and take the full blow.
                const int32_t n = flagged_straight_neighbours(tile, y, TILE_WALL | TILE_FOOTPRINT_SOLID);
                d = n <= 1 ? damage + damage / 2 : (n == 2 ? damage : damage / 2);
            }
            // A spared wall loses no height, yet the blow still counts in wall_hits below.
            if (spare == WALL_SPARED) d = 0;
            add_battle_noise(d);
            ++g_siege_ai.wall_hits;
            // An unworn stone wall more than 60 above its base loses 20 extra height before the
            // blow: base 10 and height 80 goes to 60. The 60 margin keeps this step from ever
            // reaching the base.
            if ((flags & TILE_WALL_LIGHT) == 0 && spare == WALL_TAKES_BLOW && m.wall_damage[tile] == 0 &&
                m.height[tile] > m.base_height[tile] + 60)
                m.height[tile] = static_cast<uint8_t>(m.height[tile] - 20);
            result = knock_down_wall(tile, d);
            // Credits the scaled blow, even when the wall reached its base after fewer units.
            game_stats_note_damage(player, d);
            g_tile_searcher.refresh_tile(y, tile);
            g_tile_searcher.mark_tiles_dirty_around(7, x, y);
            return result;
        }
    } else {
        slot = m.building_id[tile];
        const Structure* first = structure_at(slot);
        // The tile id may name a tower while a wooden gate also lists the tile; the search lets
        // the gate take the blow.
        if (first != nullptr && first->type == BUILDING_TOWER_1) slot = find_building_at_tile(tile);
        building = standing_building(slot);
        if (building == nullptr) return 1;
        add_battle_noise(damage);
    }

    // The building's own rules.
    if (type_blocks_movement(building->type) == 0 || (flags & FIELD_MASK) != 0) return 1;
    take_hit_points(*building, damage);
    game_stats_note_damage(player, damage);
    // A melee blow on a gate brings its drawbridges down even if the gate itself survives.
    if (melee == BLOW_MELEE && (building->type == BUILDING_GATE_MAIN || building->type == BUILDING_GATE_INNER))
        remove_gate_drawbridges(*building);
    if (building->hit_points > 0) {
        if (building->type == BUILDING_SIEGE_PLATFORM && building->max_hit_points != 0) {
            if (Chimp* c = recorded_chimp(*building)) {
                // The person's health follows the platform's share: 100 max_hps with 30 of 120 hit
                // points left gives 25. The product is taken in 64 bits, and the test above rules
                // out a division by zero.
                const int64_t hps = static_cast<int64_t>(c->max_hps) * building->hit_points / building->max_hit_points;
                c->hps = static_cast<int32_t>(hps);
            }
        }
        result = 0;
    } else {
        // The record may be cleared in here, so building must not be read afterwards.
        destroy_building(slot, player, false);
        result = 1;
    }
    g_tile_searcher.mark_tiles_dirty_around(7, x, y);
    return result;
}

void damage_area(int32_t tile, int32_t x, int32_t y, int32_t damage, int32_t player) {
    if (!playable(tile, x, y)) return;
    WorldMap& m = g_world_map;
    // Cells are handled one by one, so a building covering four of them takes the damage four
    // times: a blow of 50 costs it up to 200. Flags and ids are read anew for each cell because an
    // earlier one may have brought a building down.
    for (int32_t i = 0; i < BLOCK_CELLS; ++i) {
        int32_t t = tile, ty = y;
        m.area_cell(AREA_STEP_ORDER, i, t, ty, tile, y);
        const uint32_t flags = m.tile_flags[t];
        if ((flags & TILE_BORDER_MASK) != 0) continue;
        int32_t slot = 0;
        if ((flags & FOOTPRINT_MASK) == 0 && m.building_id[t] == 0) {
            if ((flags & TILE_WALL) == 0 || (flags & TILE_WALL_FIXED) != 0) continue;
            slot = (flags & TILE_WALL_LIGHT) != 0 ? find_building_at_tile(t) : 0;
            if (slot == 0) {
                // Unlike damage_tile, neighbours do not scale the blow and tall walls get no extra
                // loss.
                add_battle_noise(damage);
                if (knock_down_wall(t, damage) != 0) g_tile_searcher.refresh_tile(ty, t);
                game_stats_note_damage(player, damage);
                continue;
            }
        } else {
            if ((flags & TILE_WALL_FIXED) != 0) continue;
            slot = m.building_id[t];
            const Structure* first = structure_at(slot);
            if (first != nullptr && first->type == BUILDING_TOWER_1) slot = find_building_at_tile(t);
        }
        Structure* building = standing_building(slot);
        if (building == nullptr) continue;
        add_battle_noise(damage);
        if (type_blocks_movement(building->type) == 0 || (flags & FIELD_MASK) != 0) continue;
        take_hit_points(*building, damage);
        game_stats_note_damage(player, damage);
        // Passing true mutes the wreck sounds, while gates and burning pitch are still heard.
        if (building->hit_points <= 0) destroy_building(slot, player, true);
    }
    g_tile_searcher.mark_tiles_dirty_around(9, x, y);
}

void restore_wall_tile(int32_t tile, int32_t x, int32_t y) {
    if (!playable(tile, x, y)) return;
    WorldMap& m = g_world_map;
    // Takes the wall off in one step whatever height is left, with no noise and no damage credited
    // to a player.
    m.tile_flags[tile] &= ~WALL_BITS;
    m.height[tile] = m.base_height[tile];
    drop_missiles_at_tile(tile);
    g_tile_searcher.mark_tiles_dirty_around(5, x, y);
}

int32_t classify_target_tile(int32_t tile) {
    if (tile < 0 || tile >= MAP_TILES) return 0;
    const WorldMap& m = g_world_map;
    const int32_t slot = m.building_id[tile];
    // A building decides the class alone: if it is no longer standing the answer is 0, whatever
    // wall bits the tile has.
    if (slot != 0) {
        const Structure* s = standing_building(slot);
        if (s == nullptr) return 0;
        switch (s->type) {
            case 9:
            case 10:
            case 11:
            case 24:
            case 25:
            case 36:
            case 37:
            case 38:
            case 42:
            case 43:
            case 44:
            case 45:
            case 46:
            case 60:
            case 75:
            case 76:
            case 77:
            case 78: return 2;
            default: return 1;
        }
    }
    const uint32_t flags = m.tile_flags[tile];
    if ((flags & TILE_WALL) == 0) return 0;
    // Light walls share class 1 with the ordinary buildings, other walls class 2 with the types
    // listed above.
    return (flags & TILE_WALL_LIGHT) != 0 ? 1 : 2;
}

int32_t player_has_lodged_missiles_near(int32_t player, int32_t x, int32_t y) {
    if (tile_at(x, y) < 0) return 0;
    return g_tile_searcher.find_or_clear_lodged_missiles(player, x, y, 4, LODGED_FIND);
}

void clear_lodged_missiles_near(int32_t player, int32_t x, int32_t y) {
    if (tile_at(x, y) < 0) return;
    // Uses the same reach of 4 as player_has_lodged_missiles_near, so clearing covers the area
    // that the query looks at.
    g_tile_searcher.find_or_clear_lodged_missiles(player, x, y, 4, LODGED_CLEAR);
}

}  // namespace vk
