/*
 * Answers questions about the people on the map by scanning the shared person table and comparing
 * distances or scores. Slot 0 is never scanned, so a person search can return 0 for "nobody".
 * Candidates must beat the best so far strictly, so on a tie the lower slot wins. Most searches
 * leave the world untouched, but a few functions also record their outcome in a person, lord or
 * building, and later calls depend on that: a started hunt makes its prey less attractive to the
 * next hunter.
 */
#include "people/person_queries.h"

#include "buildings/building_types.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/game_sync.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/core/math_scratch.h"
#include "world/tile_flags.h"
#include "world/tile_positions.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <cstdlib>

namespace vk {

namespace {

// Any one of these bits, or TILE_WALL, rules a tile out in reachable_tile_beside.
constexpr uint32_t BEYOND_WALL_BLOCKING = 0x4a5014b1u;

bool searchable(const Chimp& c) { return c.status == CHIMP_ACTIVE && c.dying == 0; }

// Steps along x plus steps along y, so 3 across and 4 down is 7, and every range built on it is a
// diamond, not a circle.
int32_t distance(const Chimp& c, int32_t x, int32_t y) { return std::abs(c.tile_x - x) + std::abs(c.tile_y - y); }

// Exclusive bound: the loops stop before this slot.
int32_t scan_end() { return std::min(g_chimp_manager.high_water, CHIMP_SLOTS); }

// Nearest ownerless deer strictly farther than minimum, 0 if none.
int32_t deer_pass(const Chimp& h, int32_t minimum) {
    int32_t best = 100000, found = 0;
    for (int32_t s = 1; s < scan_end(); ++s) {
        const Chimp& d = g_chimp_manager.slots[s];
        if (!searchable(d) || d.type != PERSON_DEER || d.player != 0) continue;
        const int32_t dist = distance(d, h.tile_x, h.tile_y);
        if (dist <= minimum || dist >= best) continue;
        // The flight line is tested only below 44 tiles; a deer farther off is accepted unseen.
        // The test comes after the distance check, so it runs only for deer that would become the
        // new best.
        if (dist < 44 &&
            line_of_flight_clear(h.fine_x, h.fine_y, h.z + h.jump + 30, d.fine_x, d.fine_y, d.z + d.jump + 26) <= 0)
            continue;
        best = dist;
        found = s;
    }
    return found;
}

bool wall_at(int32_t x, int32_t y) {
    const int32_t t = tile_at(x, y);
    return t >= 0 && (g_world_map.tile_flags[t] & TILE_WALL) != 0;
}

}  // namespace

// Prefers deer more than 20 tiles away and falls back to those more than 5 away. With deer at 12
// and 30 tiles, both in clear view, the one at 30 is chosen; a deer at 5 or nearer is never
// returned.
int32_t find_deer_to_hunt(int32_t hunter) {
    const Chimp* h = chimp_at(hunter);
    if (h == nullptr) return 0;
    const int32_t found = deer_pass(*h, 20);
    return found != 0 ? found : deer_pass(*h, 5);
}

int32_t nearest_idle_cow(int32_t player, int32_t x, int32_t y) {
    int32_t best = 10000, found = 0;
    for (int32_t s = 1; s < scan_end(); ++s) {
        const Chimp& c = g_chimp_manager.slots[s];
        if (!searchable(c) || c.type != PERSON_COW || c.player != player || c.ai_status != 0) continue;
        const int32_t d = distance(c, x, y);
        if (d < best) {
            best = d;
            found = s;
        }
    }
    return found;
}

// With people nonzero the prey is any non-animal, otherwise deer, rabbits and cows. Prey must
// stand in the same map region as the given tile.
int32_t nearest_prey(int32_t range, int32_t people, int32_t x, int32_t y) {
    const int32_t here = tile_at(x, y);
    if (here < 0) return 0;
    const int32_t region = g_world_map.region_id[here];
    int32_t best = 10000, found = 0;
    for (int32_t s = 1; s < scan_end(); ++s) {
        const Chimp& c = g_chimp_manager.slots[s];
        if (!searchable(c) || c.hidden != 0 || c.ai_status == AI_FIGHTING) continue;
        if (c.tile < 0 || c.tile >= MAP_TILES || g_world_map.region_id[c.tile] != region) continue;
        const bool game = c.type == PERSON_DEER || c.type == PERSON_RABBIT || c.type == PERSON_COW;
        if (people != 0 ? c.animal != 0 : !game) continue;
        const int32_t d = distance(c, x, y);
        if (d > range) continue;
        // Each hunter already on the prey counts as 3 extra tiles: prey at 10 with two hunters
        // scores 16 and loses to unhunted prey at 15. The range limit above uses the plain
        // distance.
        const int32_t score = d + 3 * c.hunted_by;
        if (score < best) {
            best = score;
            found = s;
        }
    }
    return found;
}

// Unlike nearest_prey, this ignores regions and hunter counts, and it spares peasants.
int32_t nearest_prey_for_bear(int32_t range, int32_t x, int32_t y) {
    int32_t best = 100000, found = 0;
    for (int32_t s = 1; s < scan_end(); ++s) {
        const Chimp& c = g_chimp_manager.slots[s];
        if (!searchable(c) || c.hidden != 0 || c.ai_status == AI_FIGHTING || c.animal != 0 || c.type == PERSON_PEASANT)
            continue;
        const int32_t d = distance(c, x, y);
        if (d <= range && d < best) {
            best = d;
            found = s;
        }
    }
    return found;
}

int32_t start_hunt(int32_t hunter, int32_t prey) {
    Chimp* h = chimp_at(hunter);
    Chimp* p = chimp_at(prey);
    if (h == nullptr || p == nullptr || !searchable(*h) || !searchable(*p)) return 0;
    // Refusing a hunter already hunting or fighting keeps one hunt from raising hunted_by twice.
    if (h->ai_status == AI_HUNTING || h->ai_status == AI_FIGHTING) return 0;
    h->hunt_target = static_cast<int16_t>(prey);
    h->hunt_target_serial = p->serial;
    h->order_target = static_cast<int16_t>(prey);
    h->order_serial = p->serial;
    ++p->hunted_by;
    h->ai_status = AI_HUNTING;
    h->phase = 1;
    return 1;
}

int32_t find_chimp_to_bless(int32_t priest) {
    const Chimp* pr = chimp_at(priest);
    if (pr == nullptr) return 0;
    int32_t best = 0, found = 0;
    for (int32_t s = 1; s < scan_end(); ++s) {
        const Chimp& c = g_chimp_manager.slots[s];
        const ChimpTypeInfo* info = chimp_type_info(c.type);
        if (!searchable(c) || c.player != pr->player || info == nullptr || info->bless_exempt != 0) continue;
        if (c.bless >= 4000) continue;
        const int32_t d = distance(c, pr->tile_x, pr->tile_y);
        if (d > 40) continue;
        // Need for a blessing outweighs distance: bless 0 at 10 tiles gives 62 - 5 = 57, bless
        // 3000 at 2 tiles gives 15 - 1 = 14. The score must be above 0, so someone at 3940 (60 /
        // 64 = 0) is passed over even when adjacent.
        const int32_t score = (4000 - c.bless) / 64 - d / 2;
        if (score > best) {
            best = score;
            found = s;
        }
    }
    return found;
}

int32_t pick_longest_waiting_chimp(int32_t excluded, int32_t player, int32_t x, int32_t y, int32_t by_distance,
                                   int32_t kind) {
    const int32_t now = g_lords_state.game.game_clock;
    int32_t best = 0, found = 0;
    for (int32_t s = 1; s < scan_end(); ++s) {
        const Chimp& c = g_chimp_manager.slots[s];
        const ChimpTypeInfo* info = chimp_type_info(c.type);
        if (!searchable(c) || s == excluded || c.player != player || info == nullptr || info->not_visited != 0)
            continue;
        // Kinds 1 and 10 demand a matching visit_kind; other values filter nothing.
        if ((kind == 1 || kind == 10) && c.visit_kind != kind) continue;
        // One point per 32 ticks waited, less one per 4 tiles if by_distance is set: 640 ticks at
        // 40 tiles gives 20 - 10 = 10. A wait under 32 ticks scores 0 and is not picked.
        int32_t score = (now - c.last_visit_tick) / 32;
        if (by_distance != 0) score -= distance(c, x, y) / 4;
        if (score > best) {
            best = score;
            found = s;
        }
    }
    // Stamping the winner restarts its wait, so repeated calls move on to others.
    if (found != 0) g_chimp_manager.slots[found].last_visit_tick = now;
    return found;
}

// Returns the lowest matching slot, not the nearest engine. The two ranges rely on the order of
// the person type values.
int32_t first_siege_engine_of_player(int32_t player) {
    for (int32_t s = 1; s < scan_end(); ++s) {
        const Chimp& c = g_chimp_manager.slots[s];
        const bool engine = (c.type >= PERSON_CATAPULT && c.type <= PERSON_MANGONEL) ||
                            (c.type >= PERSON_SIEGE_TOWER && c.type <= PERSON_BALLISTA);
        if (searchable(c) && c.player == player && c.military != 0 && engine) return s;
    }
    return 0;
}

int32_t first_troop_of_player(int32_t player) {
    for (int32_t s = 1; s < scan_end(); ++s) {
        const Chimp& c = g_chimp_manager.slots[s];
        if (searchable(c) && c.player == player && c.military != 0) return s;
    }
    return 0;
}

// Finds a standing tile two steps out from a wall tile, in the person's own region, with clear
// ground around it; 0 if no side fits.
int32_t reachable_tile_beside(int32_t chimp, int32_t tile) {
    const Chimp* c = chimp_at(chimp);
    int32_t x = 0, y = 0;
    if (c == nullptr || c->tile < 0 || c->tile >= MAP_TILES || !tile_to_xy(tile, x, y)) return 0;
    const WorldMap& m = g_world_map;
    const int32_t region = m.region_id[c->tile];
    const bool across_x = wall_at(x - 1, y) && wall_at(x + 1, y);  // a wall running east-west
    const bool across_y = wall_at(x, y - 1) && wall_at(x, y + 1);  // a wall running north-south
    struct Side {
        int32_t dx, dy;
        bool wall_ok;
    };
    // A side is tried only if the wall continues both ways across it. The first side that fits
    // wins, in this order.
    const Side sides[4] = {{0, -1, across_x}, {1, 0, across_y}, {0, 1, across_x}, {-1, 0, across_y}};
    for (const Side& sd : sides) {
        if (!sd.wall_ok) continue;
        const int32_t cand = tile_at(x + 2 * sd.dx, y + 2 * sd.dy);
        if (cand < 0 || m.region_id[cand] != region) continue;
        bool free = true;
        // Checks the 3 by 3 block centred on the candidate. For tile (50,50) and side (0,-1) the
        // candidate is (50,48) and the block covers x 49 to 51, y 47 to 49.
        for (int32_t row = 1; row <= 3 && free; ++row)
            for (int32_t across = -1; across <= 1 && free; ++across) {
                const int32_t bx = x + sd.dx * row + (sd.dx == 0 ? across : 0);
                const int32_t by = y + sd.dy * row + (sd.dy == 0 ? across : 0);
                const int32_t t = tile_at(bx, by);
                if (t < 0 || (m.tile_flags[t] & (TILE_WALL | BEYOND_WALL_BLOCKING)) != 0) {
                    free = false;
                    break;
                }
                const Structure* b = g_structure_table.used(m.building_id[t]);
                // A killing pit is the one building that does not block.
                if (b != nullptr && b->type != BUILDING_KILLING_PIT) free = false;
            }
        if (free) return cand;
    }
    return 0;
}

void mark_unused_player_slots() {
    for (int32_t k = 1; k <= 8; ++k)
        if (player_slot_used(k) == 0) g_lords_state.lords[k].siege_countdown = 100000;
}

// Sets the first matching engine standing on the tower to status 9. It finds it through the map's
// building ids, so call it while the tower's tiles still carry its slot.
void notify_engine_on_removed_tower(int32_t slot) {
    const Structure* b = g_structure_table.at(slot);
    if (b == nullptr || b->mounted_engine == 0) return;
    const int32_t type = b->mounted_engine == 2 ? PERSON_BALLISTA : PERSON_MANGONEL;
    for (int32_t s = 1; s < scan_end(); ++s) {
        Chimp& c = g_chimp_manager.slots[s];
        if (!searchable(c) || c.type != type || c.tile < 0 || c.tile >= MAP_TILES) continue;
        if (g_world_map.building_id[c.tile] != slot) continue;
        c.ai_status = 9;
        return;
    }
}

// Runs one step of a widening search per call and returns 1 on a hit. The step is a reference to
// the building's own counter, so progress lasts between calls; a negative value means finished,
// and further calls return 0.
int32_t search_enemy_from_building_step(int32_t building) {
    Structure* s = g_structure_table.used(building);
    if (s == nullptr) return 0;
    int16_t& step = enemy_search_step(*s);
    if (step < 0) return 0;
    if (step > 5) {
        step = -1;
        return 0;
    }
    // Steps 0 to 5 use radii 20, 20, 40, 40, 80, 80; even steps search from the tile at y - 1, odd
    // ones from x - 1.
    const int32_t radius = step <= 1 ? 20 : (step <= 3 ? 40 : 80);
    const bool odd = (step & 1) != 0;
    s->defence_x = static_cast<int16_t>(s->tile_x - (odd ? 1 : 0));
    s->defence_y = static_cast<int16_t>(s->tile_y - (odd ? 0 : 1));
    ++step;
    if (g_tile_searcher.first_hostile_structure_near(s->owner, radius, s->defence_x, s->defence_y) == 0) return 0;
    // Ends the search, leaving defence_x and defence_y at the point that found the enemy
    // structure.
    step = -1;
    return 1;
}

}  // namespace vk
