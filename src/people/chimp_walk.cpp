// Walking and routes: persons move along stored paths of 4-bit steps, one
// eighth of a tile per sub-step, cross into other regions only through
// region links, wait and plan again when a step is refused, and answer the
// route queries of the behaviours.
//
// A route longer than the 800 steps a path holds is walked in legs: the
// stored path covers the first leg and the link field holds the "plan again"
// value (REGION_LINK_GATES_ONLY), so that the walker plans the next leg
// toward its destination when it reaches the leg end.
#include "buildings/entrances.h"
#include "buildings/structures.h"
#include "people/chimp_walk.h"
#include "people/chimps.h"
#include "people/chimp_behaviours.h"
#include "people/workers/job_cycle.h"
#include "buildings/gates.h"
#include "world/plant_services.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vk {

namespace {

// A flood distance from which a trace takes at most a full path: the start
// has distance 1 and every step back lowers the distance by 1 or 2.
constexpr int32_t LEG_DISTANCE_LIMIT = CHIMP_PATH_STEPS + 1;

// Direction d as one bit of a tile's step_mask, so direction 3 gives 8. The argument has to be 0
// to 7, because the cast to eight bits drops a higher one.
constexpr uint8_t bit(int32_t d) { return static_cast<uint8_t>(1u << d); }

// True when at least one of the given flags is set. An index outside the map gives false, so
// callers can pass a tile that was not checked before.
bool tile_has(int32_t tile, uint32_t flags) {
    return tile >= 0 && tile < MAP_TILES && (g_world_map.tile_flags[tile] & flags) != 0;
}

// A type without a table row gets 0, which walk_to_tile treats as not allowed onto walls.
int32_t may_enter_walls(const Chimp& c) {
    const ChimpTypeInfo* info = chimp_type_info(c.type);
    return info != nullptr ? info->may_enter_walls : 0;
}

// Walks `steps` steps of the path from the leg start; the tile reached
// (x, y and index) or false when the walk leaves the map.
bool walk_path_from_leg_start(const Chimp& c, int32_t steps, int32_t& x, int32_t& y, int32_t& tile) {
    x = c.leg_start_x;
    y = c.leg_start_y;
    steps = std::clamp(steps, 0, CHIMP_PATH_STEPS);
    for (int32_t i = 0; i < steps; ++i) {
        const int32_t d = chimp_path_step(c, i);
        // A stored step has four bits and can read 8 to 15, which are not directions. On this exit
        // x and y already hold a part of the walk, so the caller has to reset them, as
        // advance_path does.
        if (d < 0 || d > 7) return false;
        x += DIRECTION_STEPS[d].dx;
        y += DIRECTION_STEPS[d].dy;
    }
    // Just the final position is looked up; the tiles passed on the way are not tested here.
    tile = tile_at(x, y);
    return tile >= 0;
}

// A route the last flood reached but that is longer than a path: the
// flood's distances are followed back from the target to the first tile
// from which the trace fits into the path buffer, and the route to that tile
// is traced. Its place goes to (leg_x, leg_y); the steps traced, 0 none.
int32_t trace_first_leg(int32_t target_x, int32_t target_y, int32_t walls_allowed, int32_t& leg_x, int32_t& leg_y) {
    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;
    const int32_t target = tile_at(target_x, target_y);
    // Distances of older floods stay in the map, so a distance counts just where the tile's stamp
    // is that of the last flood.
    if (target < 0 || m.search_stamp[target] != static_cast<int16_t>(s.stamp)) return 0;
    const int16_t stamp = m.search_stamp[target];
    int32_t cur = target, cy = target_y;
    int32_t h = m.search_distance[cur];
    // With a distance inside the limit the route would have fitted, so the earlier trace failed
    // for another reason and a shorter leg would not help.
    if (h <= LEG_DISTANCE_LIMIT) return 0;  // not a route too long for the buffer
    for (int32_t guard = 0; h > LEG_DISTANCE_LIMIT; ++guard) {
        if (guard >= MAP_TILES) return 0;
        int32_t best = -1, best_tile = -1, best_h = 0;
        for (int32_t d = 0; d < 8; ++d) {
            // A neighbour qualifies if the current tile's mask opens that direction and the same
            // flood reached it; cy has to be the row of cur for the lookup.
            const int32_t n = WorldMap::checked_neighbour(cur, cy, d);
            if (n < 0 || (m.step_mask[cur] & bit(d)) == 0 || m.search_stamp[n] != stamp) continue;
            const int32_t dn = m.search_distance[n];
            // The flood counts 1 or 2 per step, so from distance 900 the tiles at 899 and 898 lead
            // back to the start. A neighbour with another distance is not on such a route.
            if (dn < h - 2 || dn > h - 1) continue;
            // The lowest distance wins, and on a tie the first direction, so the choice is the
            // same on every run.
            if (best < 0 || dn < best_h) best = d, best_tile = n, best_h = dn;
        }
        if (best < 0) return 0;
        cur = best_tile;
        // The row is carried along with the tile, since both the neighbour lookup and tile_x need
        // it. From distance 803 a tile at 801 ends the loop at once, while one at 802 needs a
        // further round.
        cy += DIRECTION_STEPS[best].dy;
        h = best_h;
    }
    leg_x = tile_x(cur, cy);
    leg_y = cy;
    // The count is cleared before the trace because it is the return value; a trace that finds
    // nothing must not hand back an older count.
    s.path_steps = 0;
    s.trace_path(s.from_x, s.from_y, leg_x, leg_y, TRACE_STEP_MASK);
    // The trace itself may run over walls, so a walker that is not allowed there has its leg
    // turned down afterwards.
    if (walls_allowed == 0 && s.wall_steps > 0) return 0;
    return s.path_steps;
}

}  // namespace

// ---------------------------------------------------------------------------
// Starting a walk.

int32_t ChimpManager::walk_to_tile(int32_t chimp, int32_t x, int32_t y, RouteSearch search) {
    // Returns 1 when the walker has a path, stands on the target or stands at the entry of a
    // region link, and 0 when no route could be set up. The new destination is stored before most
    // of the checks, so it remains after a later failure.
    Chimp* cp = at(chimp);
    if (cp == nullptr) return 0;
    Chimp& c = *cp;
    if (x < 0 || x > 399 || y < 0 || y > 399 || !tile_exists(x, y)) return 0;
    const int32_t target = tile_at(x, y);
    if (target < 0) return 0;
    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;

    // The stored tile index decides where the walk begins. The coordinates have to agree with it
    // first, because the search below starts from tile_x and tile_y.
    snap_chimp_to_stored_tile(chimp);
    const int32_t here = c.tile;
    if (here < 0 || here >= MAP_TILES) return 0;
    SearchModeScope modes(s);
    if (chimp_on_moat(chimp) != 0) s.moat_walk = 1;
    c.route_link = 0;
    c.dest_x = static_cast<int16_t>(x);
    c.dest_y = static_cast<int16_t>(y);
    c.walk_hold = 0;

    // Already there: the walker gets an empty leg that starts and ends on its tile, and this
    // counts as success.
    if (here == target) {
        c.path_length = 0;
        c.walk_state = WALK_STANDING;
        c.path_step = 0;
        c.leg_start_x = c.leg_end_x = c.tile_x;
        c.leg_start_y = c.leg_end_y = c.tile_y;
        c.leg_start_tile = c.leg_end_tile = here;
        return 1;
    }
    if ((m.tile_flags[target] & TILE_BORDER_MASK) != 0) return 0;
    c.target_region = m.region_id[target];
    const int32_t walls = may_enter_walls(c);
    if (walls == 0 && (m.tile_flags[target] & (TILE_WALL | TILE_FOOTPRINT_SOLID)) != 0) return 0;

    // Shared exit for a walk that cannot be planned. The search modes are cleared before
    // climb_check looks at the walker, which may send a civilian stranded on a wall into its
    // fade-out. The walk state is not changed here.
    auto fail = [&]() {
        modes.clear();
        c.fight_cooldown = 0;
        climb_check(chimp);
        return 0;
    };

    // Another region: the route goes to the entry of a region link first.
    int32_t leg_x = x, leg_y = y;
    const int32_t own = m.region_id[here], goal = m.region_id[target];
    // The detour over a region link belongs to a new search. ROUTE_LAST_SEARCH goes straight to
    // the tracing of the flood that already exists.
    if (search == ROUTE_NEW_SEARCH && own != goal) {
        int32_t from = own, joining = 0;
        const int32_t mode = c.can_climb_ladders != 0 ? LINKS_ALL : LINKS_NO_LADDERS;
        if (s.moat_walk != 0) {
            // From the moat the link search has to begin on the land region beyond it. If that
            // land already is the goal region, joining stays 0 and the walk needs no link.
            const int32_t bank = g_tile_searcher.find_land_beyond_moat(c.player, goal, c.tile_x, c.tile_y);
            if (bank != goal) {
                joining = s.regions_connected(c.player, bank, goal, mode);
                // target_region changes its meaning here from the region of the destination to the
                // region that has to be joined next, or 0 when there is no connection.
                c.target_region = static_cast<int16_t>(joining);
                if (joining == 0) return fail();
                from = bank;
            }
        } else {
            joining = s.regions_connected(c.player, own, goal, mode);
            c.target_region = static_cast<int16_t>(joining);
            if (joining == 0) return fail();
        }
        if (joining != 0) {
            const int32_t link = s.choose_region_link(chimp, from, joining);
            // Stored before the test, so that a failed choice leaves route_link at 0 and
            // step_chimp does not try to cross a link.
            c.route_link = static_cast<int16_t>(link);
            if (link == 0) return fail();
            const int32_t user = s.add_link_user(link, chimp);
            if (user < 0) return fail();
            // With the result 1 the leg ends at the place the searcher reports instead of the
            // destination; dest_x and dest_y keep the final goal for the leg after it. Another
            // result that is not negative leaves the leg end at the destination.
            if (user == 1) {
                leg_x = s.result_x;
                leg_y = s.result_y;
            }
        }
    }
    const int32_t leg = tile_at(leg_x, leg_y);
    if (leg < 0) return fail();
    if (leg == here) {
        // Already at the link's entry: the climb starts at the next step.
        c.path_length = 0;
        // A standing walker whose route_link is still set is what step_chimp looks for before it
        // calls start_teleport.
        c.walk_state = WALK_STANDING;
        c.path_step = 0;
        c.leg_start_x = c.leg_end_x = c.tile_x;
        c.leg_start_y = c.leg_end_y = c.tile_y;
        c.leg_start_tile = c.leg_end_tile = here;
        c.started_in_moat = static_cast<int16_t>(s.moat_walk);
        return 1;
    }

    slots[0] = c;  // the scratch copy of the walker
    std::memset(c.path, 0, sizeof(c.path));
    // The searcher writes its steps straight into this person's path. The buffer has to be taken
    // away again before the function can return, or a later search would write into the same
    // person.
    s.set_path_buffer(c.path, CHIMP_PATH_STEPS);
    s.from_x = c.tile_x;
    s.from_y = c.tile_y;
    s.to_x = leg_x;
    s.to_y = leg_y;
    // Civilians and large units plan as if no units stood in the way; other troops take units into
    // account.
    if (c.military == 0 || c.large_unit != 0) s.ignore_units = 1;
    int32_t steps = search == ROUTE_LAST_SEARCH ? s.trace_last_search_path() : s.find_path(c.player, walls);
    bool first_leg = false;
    if (steps <= 0 && search == ROUTE_NEW_SEARCH) {
        // The target is passed by value and the leg end by reference, so the same two variables
        // can serve as both. Afterwards they name the end of the first leg, while the destination
        // fields still hold the real goal.
        steps = trace_first_leg(leg_x, leg_y, walls, leg_x, leg_y);
        first_leg = steps > 0;
    }
    s.set_path_buffer(nullptr, 0);
    if (steps <= 0) return fail();

    c.path_length = static_cast<int16_t>(std::min(steps, CHIMP_PATH_STEPS));
    c.walk_state = WALK_PATH;
    c.path_step = 0;
    c.leg_end_x = static_cast<int16_t>(leg_x);
    c.leg_end_y = static_cast<int16_t>(leg_y);
    c.leg_end_tile = tile_at(leg_x, leg_y);
    c.leg_start_x = c.tile_x;
    c.leg_start_y = c.tile_y;
    c.leg_start_tile = here;
    c.started_in_moat = static_cast<int16_t>(s.moat_walk);
    // The rest of a long route is planned at the leg end.
    if (first_leg) c.route_link = REGION_LINK_GATES_ONLY;
    return 1;
}

// Gives the walker a wandering path from its present tile. No destination is passed in, and this
// method writes neither the destination nor the leg end fields. It returns 0 when no step could be
// built, and then the walk state stays as it was.
int32_t ChimpManager::walk_wander_route(int32_t chimp, int32_t range, WanderTrip out_and_back, WanderRule strict) {
    Chimp* cp = at(chimp);
    if (cp == nullptr) return 0;
    Chimp& c = *cp;
    TileSearcher& s = g_tile_searcher;
    c.route_link = 0;
    s.moat_walk = 0;
    c.walk_hold = 0;
    const int32_t here = tile_at(c.tile_x, c.tile_y);
    if (here < 0) return 0;
    slots[0] = c;
    std::memset(c.path, 0, sizeof(c.path));
    s.set_path_buffer(c.path, CHIMP_PATH_STEPS);
    s.from_x = c.tile_x;
    s.from_y = c.tile_y;
    // The range is held to 0 to 4, so a caller that asks for 7 gets 4.
    const int32_t steps = s.build_wander_path(std::clamp(range, 0, 4), out_and_back, strict);
    s.set_path_buffer(nullptr, 0);
    if (steps <= 0) return 0;
    c.path_length = static_cast<int16_t>(std::min(steps, CHIMP_PATH_STEPS));
    c.walk_state = WALK_PATH;
    c.path_step = 0;
    c.leg_start_x = c.tile_x;
    c.leg_start_y = c.tile_y;
    c.leg_start_tile = here;
    c.started_in_moat = 0;
    return 1;
}

// ---------------------------------------------------------------------------
// Shortening a path.

void ChimpManager::advance_path(int32_t chimp, int32_t n) {
    // Shortens the path by n steps at its end, not at the walker's side. A path of 12 steps cut by
    // 2 keeps its first 10, and the destination moves to the tile that the tenth step reaches.
    Chimp* cp = at(chimp);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    n = std::max(n, 0);
    // A link leg is pending: the cut waits for the last leg. A gate route
    // whose path already ends at the destination has nothing more to plan,
    // so its cut is made now.
    const bool ends_at_destination = c.leg_end_x == c.dest_x && c.leg_end_y == c.dest_y;
    if (c.route_link != 0 && !(c.route_link == REGION_LINK_GATES_ONLY && ends_at_destination)) {
        c.pending_steps = static_cast<int16_t>(std::min(n, CHIMP_PATH_STEPS));
        return;
    }
    c.pending_steps = 0;
    const int32_t length = std::clamp<int32_t>(c.path_length, 0, CHIMP_PATH_STEPS);
    // A cut as long as the path or longer leaves an empty path, not a negative length.
    c.path_length = static_cast<int16_t>(n < length ? length - n : 0);
    int32_t x = c.leg_start_x, y = c.leg_start_y, tile = c.leg_start_tile;
    if (!walk_path_from_leg_start(c, c.path_length, x, y, tile)) {
        // A path that leaves the map ends where it starts.
        c.path_length = 0;
        x = c.leg_start_x, y = c.leg_start_y, tile = c.leg_start_tile;
    }
    // The destination moves along with the leg end, so at_destination and chimp_route_finished
    // accept the shortened route as complete.
    c.leg_end_x = c.dest_x = static_cast<int16_t>(x);
    c.leg_end_y = c.dest_y = static_cast<int16_t>(y);
    c.leg_end_tile = tile;
    // A walker that is already past the new end is treated as having used up its path, so it stops
    // at the next tile centre.
    if (c.path_step > c.path_length) c.path_step = c.path_length;
}

// Meant to follow a new plan. advance_path either cuts the new leg and clears the count, or stores
// the count again while a link is pending, so a cut asked for once travels from leg to leg.
void ChimpManager::advance_path_if_pending(int32_t chimp) {
    const Chimp* c = at(chimp);
    if (c != nullptr && c->pending_steps > 0) advance_path(chimp, c->pending_steps);
}

// Ends the path on the first stairs tile it enters. The walker's start tile is not tested, a path
// without stairs stays whole, and the destination fields keep the old goal. If the step at index 4
// reaches the stairs, the length becomes 5.
void ChimpManager::path_until_stairs(int32_t chimp) {
    Chimp* cp = at(chimp);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    int32_t x = c.leg_start_x, y = c.leg_start_y;
    const int32_t length = std::clamp<int32_t>(c.path_length, 0, CHIMP_PATH_STEPS);
    for (int32_t i = 0; i < length; ++i) {
        const int32_t d = chimp_path_step(c, i);
        if (d < 0 || d > 7) return;
        x += DIRECTION_STEPS[d].dx;
        y += DIRECTION_STEPS[d].dy;
        const int32_t t = tile_at(x, y);
        if (t < 0) return;
        if ((g_world_map.tile_flags[t] & TILE_STAIRS) != 0) {
            c.path_length = static_cast<int16_t>(i + 1);
            c.leg_end_x = static_cast<int16_t>(x);
            c.leg_end_y = static_cast<int16_t>(y);
            c.leg_end_tile = t;
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// One due step.

int32_t ChimpManager::step_chimp(int32_t chimp, int32_t extra) {
    // Returns 1 while the person is walking, also when this call did not move it, and 0 when it
    // stands, is suspended, arrives or is refused. An extra of 0 means one eighth of a tile, plus
    // one more for each count in extra and fight_pending.
    Chimp* cp = at(chimp);
    if (cp == nullptr) return 0;
    Chimp& c = *cp;
    if (c.dying != 0 && c.type != PERSON_BURNING_MAN) return 0;

    // Taking the person out of its tile list and putting it back renews its place there while the
    // fight lasts.
    if (c.walk_state == WALK_SUSPENDED) {
        unlink_chimp_from_tile(chimp);
        link_chimp_to_tile(chimp);
        c.faces_view = 0;
        return 0;
    }
    if (c.walk_state != WALK_PATH && c.walk_state != WALK_PATH_ALT) {
        c.sub_step = 8;
        update_sprite_offset(chimp);
        // Standing with a link pending means a leg has ended. If start_teleport does not take
        // over, the next leg is planned toward the destination, and a postponed cut is applied to
        // it.
        if (c.route_link != 0 && start_teleport(chimp) == 0) {
            walk_to_tile(chimp, c.dest_x, c.dest_y, ROUTE_NEW_SEARCH);
            advance_path_if_pending(chimp);
        }
        return 0;
    }

    c.faces_view = 0;
    if (c.march_delay > 0) --c.march_delay;
    // The crowding delay runs off by 2 for each call, for example 5, 3, 1, 0.
    c.sloth = static_cast<int16_t>(c.sloth > 1 ? c.sloth - 2 : 0);
    const int32_t n = extra + c.fight_pending;
    // A negative extra that fight_pending does not make up for skips the movement, but the person
    // still counts as walking.
    if (n < 0) return 1;

    WorldMap& m = g_world_map;
    bool refused = false;
    for (int32_t i = 0; i <= n && !refused; ++i) {
        // A hopping gait moves only in part of the step cycle.
        if (c.gait == 1 && (c.step16 < 4 || c.step16 > 11)) continue;
        // This gait repeats part of its cycle: from 12 the counter goes back to 3, and the person
        // moves while it is 5 to 9.
        if (c.gait == 2) {
            if (c.step16 >= 12) c.step16 = 3;
            if (c.step16 < 5 || c.step16 > 9) continue;
        }
        c.crossed = 0;
        ++c.sub_step;
        if (c.sub_step < 8) {
            // A tile centre is fine position 4 of 8, and sub-step 0 already moves. A growing
            // coordinate therefore reaches 8, the next tile, at sub-step 3, while a falling one
            // gets below 0 at sub-step 4. Facings 2 to 4 take the earlier moment.
            const int32_t crossing = (c.facing >= 2 && c.facing <= 4) ? 3 : 4;
            if (c.sub_step == crossing) c.crossed = 1;
        } else {
            // A tile centre: the next step of the path begins.
            if (c.path_step >= c.path_length && c.walk_hold == 0) {
                c.fight_cooldown = 0;
                c.walk_state = WALK_STANDING;
                // 8 marks a tile centre: the next increment gives 9, which is not below 8, so a
                // new path begins with its first step at once.
                c.sub_step = 8;
                return 0;
            }
            c.sub_step = 0;
            const int32_t dir = c.path_step < c.path_length ? chimp_path_step(c, c.path_step) : -1;
            const bool valid = dir >= 0 && dir <= 7;
            // The person turns toward the step even if that step is then refused.
            if (valid) c.facing = static_cast<int16_t>(dir);
            // A held walker keeps its place in the path. The step is refused further down, which
            // leads to the countdown of walk_hold.
            const bool advanced = c.walk_hold == 0;
            if (advanced) ++c.path_step;
            if (c.fight_pending != 0) {
                // suspend_walk has to come before the status changes, since it saves the present
                // ai_status for resume_walk.
                suspend_walk(chimp);
                c.sub_step = 8;
                c.look_4_enemy = 0;
                c.ai_status = AI_FIGHTING;
                c.sa = 0;
                c.anim_frame_no = 0;
                return 0;
            }
            const int32_t t = c.tile;
            const int32_t row = row_of(t);
            const int32_t next = valid && row >= 0 ? neighbour_of(m, t, row, dir) : -1;
            if (next < 0) {
                refused = true;
            } else if (c.underground != 1) {
                // A walker with underground set to 1 skips this test, so for it neither a hold nor
                // can_step refuses a step onto an existing tile.
                if (c.walk_hold != 0 || g_tile_searcher.can_step(chimp, t, row, dir, 0, c.started_in_moat) == 0)
                    refused = true;
                else plants_around_person(chimp);
            }
            if (refused) {
                // A refused step does not use up its path step.
                if (advanced && c.path_step > 0) --c.path_step;
                break;
            }
            // The person still belongs to its old tile; link_chimp_to_tile takes over next_tile at
            // the sub-step where crossed is set.
            c.previous_tile = t;
            c.next_tile = next;
            c.next_tile_x = static_cast<int16_t>(c.tile_x + DIRECTION_STEPS[dir].dx);
            c.next_tile_y = static_cast<int16_t>(c.tile_y + DIRECTION_STEPS[dir].dy);
            // Each step starts from the exact centre, so tile 10 gives 10 * 8 + 4 = 84 and
            // deviations do not add up.
            c.fine_x = static_cast<int16_t>(c.tile_x * 8 + 4);
            c.fine_y = static_cast<int16_t>(c.tile_y * 8 + 4);
        }
        // Move one eighth of a tile.
        unlink_chimp_from_tile(chimp);
        const int32_t f = c.facing & 7;
        c.fine_x = static_cast<int16_t>(c.fine_x + DIRECTION_STEPS[f].dx);
        c.fine_y = static_cast<int16_t>(c.fine_y + DIRECTION_STEPS[f].dy);
        const bool crossed = c.crossed != 0;
        // crossed has to be set still at this call, because linking reads it to switch tiles. The
        // unlinking above had to come earlier, as it looks in the list of the old tile.
        link_chimp_to_tile(chimp);
        if (crossed) {
            update_sprite_offset(chimp);
            spring_killing_pit(chimp);
        } else {
            apply_facing_offset(chimp);
        }
        c.crossed = 0;
        update_terrain_state(chimp);
    }
    if (!refused) return 1;

    // A refused step: wait while held, then plan again.
    c.sub_step = 8;
    // A hold of 40 is counted down by refused steps: 39 of them return here, and the one that
    // reaches 0 goes on to plan again.
    if (c.walk_hold > 0) {
        --c.walk_hold;
        if (c.walk_hold > 0) return 0;
    }
    ++reroutes;
    // A route that is planned again at its leg end is planned again toward
    // its destination.
    const bool to_destination = c.route_link == REGION_LINK_GATES_ONLY;
    const int32_t goal_x = to_destination ? c.dest_x : c.leg_end_x;
    const int32_t goal_y = to_destination ? c.dest_y : c.leg_end_y;
    const int32_t goal = tile_at(goal_x, goal_y);
    const int32_t own_region = region_of_tile(c.tile), goal_region = region_of_tile(goal);
    // A goal in region 0 or one that cannot be reached without ladders is given up. The lord and
    // troops just stay where they are, while others drop their load and fade out.
    if (goal_region == 0 ||
        g_tile_searcher.regions_connected(c.player, own_region, goal_region, LINKS_NO_LADDERS) == 0) {
        if (c.type == PERSON_LORD || c.military != 0) return 0;
        if (c.ai_status != AI_FADE_OUT) {
            drop_fallen_load(c);
            c.ai_status = AI_FADE_OUT;
            c.state_ticks = 0;
            return 0;
        }
    }
    // If no route is found now, the hold spaces out the attempts, so that a blocked walker does
    // not start a search on each call.
    if (walk_to_tile(chimp, goal_x, goal_y, ROUTE_NEW_SEARCH) == 0) c.walk_hold = 40;
    else advance_path_if_pending(chimp);
    return 0;
}

void ChimpManager::suspend_walk(int32_t chimp) {
    Chimp* c = at(chimp);
    if (c == nullptr) return;
    c->walk_state = WALK_SUSPENDED;
    c->suspended_ai_status = c->ai_status;
}

void ChimpManager::resume_walk(int32_t chimp) {
    Chimp* c = at(chimp);
    if (c == nullptr || c->dying != 0 || c->status == CHIMP_REMOVED) return;
    c->walk_state = WALK_STANDING;
    // These two types do not return to the behaviour they had before the fight; they go on with an
    // order walk and an empty path.
    if (c->type == PERSON_WOLF || c->type == PERSON_CAGE_DOG) {
        c->ai_status = AI_WALK_TO_ORDER;
        clear_chimp_path(chimp);
        return;
    }
    // The old status comes back, but the rest of the old path is not walked: a new route is
    // planned from the present tile to the same destination.
    c->ai_status = c->suspended_ai_status;
    walk_to_tile(chimp, c->dest_x, c->dest_y, ROUTE_NEW_SEARCH);
    advance_path_if_pending(chimp);
}

// Lets a civilian that is stuck on top of a wall fade out. Troops and the types from lord to
// jester are exempt, and so is a person whose tile is not a wall.
void ChimpManager::climb_check(int32_t chimp) {
    Chimp* c = at(chimp);
    if (c == nullptr || c->military != 0 || (c->type >= PERSON_LORD && c->type <= PERSON_JESTER)) return;
    if (!tile_has(c->tile, TILE_WALL) || g_tile_searcher.unit_is_on_structure_top(chimp) == 0) return;
    drop_fallen_load(*c);
    c->ai_status = AI_FADE_OUT;
    c->fade = 0;
}

// ---------------------------------------------------------------------------
// Route queries.

int32_t ChimpManager::destination_differs(int32_t chimp, int32_t x, int32_t y) const {
    const Chimp* c = at(chimp);
    // A missing person counts as having another destination, whereas at_destination answers 0 for
    // it.
    if (c == nullptr) return 1;
    return (x != c->dest_x || y != c->dest_y) ? 1 : 0;
}

int32_t ChimpManager::at_destination(int32_t chimp) const {
    const Chimp* c = at(chimp);
    if (c == nullptr) return 0;
    return (c->tile_x == c->dest_x && c->tile_y == c->dest_y) ? 1 : 0;
}

// Tells the end of a route from a halt between two legs: a walker that stands with a link pending
// is finished only if it is at its destination. A missing person counts as finished, so that
// nobody waits for it.
int32_t ChimpManager::chimp_route_finished(int32_t chimp) const {
    const Chimp* c = at(chimp);
    if (c == nullptr) return 1;
    if (c->walk_state != WALK_STANDING) return 0;
    return (c->route_link == 0 || at_destination(chimp) != 0) ? 1 : 0;
}

int32_t ChimpManager::chimp_is_standing(int32_t chimp) const {
    const Chimp* c = at(chimp);
    return c != nullptr && c->walk_state == WALK_STANDING ? 1 : 0;
}

int32_t ChimpManager::chimp_on_moat(int32_t chimp) const {
    const Chimp* c = at(chimp);
    return c != nullptr && tile_has(c->tile, TILE_MOAT) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Troops against walls and buildings.

int32_t ChimpManager::route_via_region_link(int32_t chimp, int32_t flag) {
    Chimp* cp = at(chimp);
    if (cp == nullptr) return 0;
    Chimp& c = *cp;
    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;
    if (c.target_tile < 0 || c.target_tile >= MAP_TILES || c.tile < 0 || c.tile >= MAP_TILES) return 0;
    const int32_t region = m.region_id[c.tile];
    // The target tile takes on the walker's own region id before the search for spots in that
    // region. The change is made in the world map and is not undone here.
    m.region_id[c.target_tile] = static_cast<int16_t>(region);
    const int32_t spots = s.attack_spots_near_walls(c.target_tile, 1, region, c.player, flag, c.facing);
    // The first entry is a pair: the tile to stand on and the tile to attack from there. Tile 0
    // stands for no result.
    const int32_t spot = spots > 0 ? s.attack_spots[0][0] : 0;
    const int32_t next_target = spots > 0 ? s.attack_spots[0][1] : 0;
    const int32_t spot_row = row_of(spot), next_row = row_of(next_target);
    if (spot <= 0 || next_target <= 0 || spot_row < 0 || next_row < 0) return 0;
    c.target_type = 0;
    c.order_x = static_cast<int16_t>(tile_x(spot, spot_row));
    c.order_y = static_cast<int16_t>(spot_row);
    c.ai_status = AI_WALK_TO_ORDER;
    {
        // The block limits ignore_units to this one walk.
        SearchModeScope modes(s);
        s.ignore_units = 1;
        walk_to_tile(chimp, c.order_x, c.order_y, ROUTE_NEW_SEARCH);
    }
    // Large units stop two steps short, so a route of 9 steps ends after 7.
    if (c.large_unit != 0) advance_path(chimp, 2);
    c.target_tile = next_target;
    c.target_x = static_cast<int16_t>(tile_x(next_target, next_row));
    c.target_y = static_cast<int16_t>(next_row);
    return 1;
}

// Returns 1 when the person can strike now, 0 when it has to wait or is not adjacent, and -1 when
// it is adjacent but nothing is left there to attack.
int32_t ChimpManager::check_target_next_to(int32_t chimp) {
    Chimp* cp = at(chimp);
    if (cp == nullptr) return 0;
    Chimp& c = *cp;
    const int32_t target = c.target_tile;
    const int32_t row = row_of(target);
    if (target <= 0 || row < 0) return 0;
    const int32_t tx = tile_x(target, row);
    const int32_t dx = std::abs(tx - c.tile_x), dy = std::abs(row - c.tile_y);
    const bool wall = tile_has(target, TILE_WALL);
    // A wall has to share a side with the person's tile, while other targets may also touch at a
    // corner. An offset of 1 and 1 is thus near enough for a building but not for a wall.
    const bool next_to = wall ? (dx + dy == 1) : (std::max(dx, dy) == 1);
    if (!next_to) return 0;
    const WorldMap& m = g_world_map;
    if (!tile_has(target, TILE_MOAT | TILE_WALL) && m.building_id[target] == 0) return -1;
    // With a raised ladder on its tile a troop climbs toward a wall; any
    // other target waits until it has stepped off the ladder.
    if (tile_has_raised_ladder(c.tile) != 0) {
        if (wall) route_via_region_link(chimp, 0);
        return 0;
    }
    // Emptying the path does not stop the person between two tiles. It walks on to the next
    // centre, and until sub_step is 8 the answer remains 0.
    clear_chimp_path(chimp);
    return c.sub_step >= 8 ? 1 : 0;
}

// The counterpart of check_target_next_to for a large unit, with the same three answers. It
// accepts a distance of 1 or 2 tiles in either axis, corners included, also for walls.
int32_t ChimpManager::check_group_target_next_to(int32_t chimp) {
    Chimp* cp = at(chimp);
    if (cp == nullptr || cp->large_unit == 0) return 0;
    Chimp& c = *cp;
    const int32_t target = c.target_tile;
    const int32_t row = row_of(target);
    if (target <= 0 || row < 0) return 0;
    const int32_t tx = tile_x(target, row);
    const int32_t d = std::max(std::abs(tx - c.tile_x), std::abs(row - c.tile_y));
    if (d < 1 || d > 2) return 0;
    if (!tile_has(target, TILE_WALL) && g_world_map.building_id[target] == 0) return -1;
    clear_chimp_path(chimp);
    return c.sub_step >= 8 ? 1 : 0;
}

// Looks at the eight tiles around the person but not at its own tile. Without a building the
// answer is 0, as an id of 0 would match open ground.
int32_t ChimpManager::is_next_to_own_building(int32_t chimp) const {
    const Chimp* c = at(chimp);
    if (c == nullptr || c->building == 0) return 0;
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t n = tile_at(c->tile_x + DIRECTION_STEPS[d].dx, c->tile_y + DIRECTION_STEPS[d].dy);
        if (n >= 0 && g_world_map.building_id[n] == c->building) return 1;
    }
    return 0;
}

int32_t ChimpManager::chimp_building_entrance(int32_t chimp, int32_t mode) {
    Chimp* c = at(chimp);
    if (c == nullptr) return 0;
    const Structure* b = structure_at(c->building);
    // A building slot can be used again, so the serial has to match as well; otherwise the person
    // would be sent to a different building in the same slot.
    if (b == nullptr || b->state == STRUCTURE_FREE || b->serial != c->building_serial) return 0;
    // The entrance fields are read after this check has succeeded, and the work point stays as it
    // was if it fails.
    if (check_structure_entrance(c->building, mode) == 0) return 0;
    c->work_point_x = b->entrance_x;
    c->work_point_y = b->entrance_y;
    return 1;
}

int32_t ChimpManager::unblock_chimp(int32_t chimp) {
    Chimp* cp = at(chimp);
    if (cp == nullptr || cp->tile < 0 || cp->tile >= MAP_TILES) return 0;
    Chimp& c = *cp;
    const WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;
    // On a border tile no walk is planned: the person is set down on a free neighbour at once. The
    // result is 0, since it did not start walking.
    if ((m.tile_flags[c.tile] & TILE_BORDER_MASK) != 0) {
        if (s.free_neighbour_tile(c.tile_x, c.tile_y) != 0) {
            const int32_t t = tile_at(s.result_c[0], s.result_c[1]);
            if (t >= 0) place_chimp_at_tile(chimp, s.result_c[0], s.result_c[1], m.height[t]);
        }
        return 0;
    }
    // Tile lists are kept in slot order, so the lowest slot is the head and may stay. With persons
    // 12, 30 and 41 on a tile, the last two look for another place.
    if (m.unit_list_head[c.tile] == chimp) return 0;
    if (tile_has(c.tile, TILE_WALL)) s.find_free_wall_tile(-1, c.tile_x, c.tile_y);
    else s.find_free_tile_same_building(-1, c.tile_x, c.tile_y);
    if (s.result_c[2] == 0 || walk_to_tile(chimp, s.result_c[0], s.result_c[1], ROUTE_NEW_SEARCH) == 0) return 0;
    c.ai_status = AI_WALK_TO_ORDER;
    return 1;
}

}  // namespace vk
