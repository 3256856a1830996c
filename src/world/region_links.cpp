// Region links and reachability between regions.
#include "world/region_links.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "world/tile_searcher.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vk {

// The updaters take no argument and read the link to work on from here.
int32_t& current_link_index = g_tile_searcher.current_link;

namespace {

int32_t chebyshev(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return std::max(std::abs(x1 - x0), std::abs(y1 - y0));
}

// The region of (x, y), 0 when (x, y) is not a tile.
int32_t region_at(int32_t x, int32_t y) {
    const int32_t t = tile_at(x, y);
    return t < 0 ? 0 : g_world_map.region_id[t];
}

// Stores an entry point: its tile, or 0 when (x, y) is not a tile.
void set_entry(int32_t& ex, int32_t& ey, int32_t& et, int32_t x, int32_t y) {
    // The coordinates are kept even when they are off the map; only the tile falls back to 0.
    ex = x;
    ey = y;
    const int32_t t = tile_at(x, y);
    et = t < 0 ? 0 : t;
}

}  // namespace

void TileSearcher::clear_region_links() {
    std::memset(links, 0, sizeof(links));
    active_links = 0;
}

void TileSearcher::free_region_link(int32_t i) {
    if (i < 0 || i >= REGION_LINK_SLOTS) return;
    // Zeroing clears `active`, which is what create_region_link looks for in a free slot, and
    // empties the user list.
    links[i] = RegionLink{};
}

// Slot 0 is never handed out, so a return of 0 can mean failure. When both a building and a person
// are given, the building wins.
int32_t TileSearcher::create_region_link(int32_t type, int32_t building, int32_t chimp, int32_t value, int32_t value2) {
    int32_t slot = 1;
    while (slot < REGION_LINK_SLOTS && links[slot].active != 0) ++slot;
    if (slot == REGION_LINK_SLOTS) return 0;
    RegionLink& l = links[slot];
    l = RegionLink{};
    l.active = 1;
    l.type = type;
    // The link stays closed to searches until its first update has filled in the two regions.
    l.enabled = 0;
    l.serial = serial_counter++;
    l.building = building;
    l.chimp = chimp;
    if (building != 0) {
        const Structure* s = structure_at(building);
        if (s == nullptr) {
            free_region_link(slot);
            return 0;
        }
        // Lets the updaters notice that the building's slot has passed to another building.
        l.subject_serial = s->serial;
        l.owner = s->owner;
        l.entry_a_x = s->tile_x;
        l.entry_a_y = s->tile_y;
        l.entry_a_tile = s->tile;
        // For other types the value stays 0 from the reset above.
        if (type >= 3 && type <= 6) l.value = value;
        if (type == 6 || type == 7) l.value2 = value2;
    } else if (chimp != 0) {
        Chimp* c = chimp_at(chimp);
        if (c == nullptr) {
            free_region_link(slot);
            return 0;
        }
        l.subject_serial = c->serial;
        l.owner = c->player;
        l.entry_a_x = c->tile_x;
        l.entry_a_y = c->tile_y;
        l.entry_a_tile = c->tile;
        // The person keeps the slot too, so the link can be found from either side.
        c->ladder_link = static_cast<int16_t>(slot);
    } else {
        // A link with neither a building nor a person is no link.
        free_region_link(slot);
        return 0;
    }
    return slot;
}

// Refreshes each live link, drops users who have left it and frees links whose building or person
// is gone. The totals are rebuilt from zero on every run.
void TileSearcher::update_region_links() {
    active_links = 0;
    max_link_users = 0;
    for (int32_t i = 1; i < REGION_LINK_SLOTS; ++i) {
        // Must be set before the switch, because the updaters work on this slot.
        current_link_index = i;
        RegionLink& l = links[i];
        if (l.active == 0) continue;
        switch (l.type) {
            case LINK_LADDER: update_ladder_link(); break;
            case LINK_MAIN_GATE: update_gate_link_7(); break;
            case LINK_INNER_GATE: update_gate_link_5(); break;
            case LINK_WOODEN_GATE: update_gate_link_3(); break;
            case LINK_OLD_7: update_link_type7(); break;
            case LINK_LADDER_2:
            // These types have nothing to refresh and stay as they are.
            case LINK_OLD_6: break;
            // A type outside the table has no updater: the link dies.
            default: l.active = 0; break;
        }
        // Comes before the maximum is taken, so that only users still on the link are counted.
        prune_link_users(i);
        if (l.active == 0) {
            free_region_link(i);
        } else {
            ++active_links;
            max_link_users = std::max(max_link_users, l.user_count);
        }
    }
}

void TileSearcher::update_ladder_link() {
    RegionLink& l = links[current_link_index];
    const Chimp* c = chimp_at(l.chimp);
    // The link lives only as long as the same person goes on holding the ladder.
    if (c == nullptr || c->serial != l.subject_serial || c->ai_status != AI_LADDERMAN_HOLDING || c->dying != 0) {
        l.active = 0;
        return;
    }
    // A ladder has one of the eight directions; its foot and top are tiles.
    const int32_t d = c->facing;
    const int32_t a = tile_at(l.entry_a_x, l.entry_a_y);
    // The direction is tested here as well because the table is read before the rejection below.
    const int32_t bx = l.entry_a_x + (d >= 0 && d < 8 ? DIRECTION_STEPS[d].dx : 0);
    const int32_t by = l.entry_a_y + (d >= 0 && d < 8 ? DIRECTION_STEPS[d].dy : 0);
    const int32_t b = tile_at(bx, by);
    if (d < 0 || d > 7 || a < 0 || b < 0) {
        l.active = 0;
        return;
    }
    l.enabled = 1;
    l.value = d;
    l.entry_a_tile = a;
    l.entry_b_x = bx;
    l.entry_b_y = by;
    l.entry_b_tile = b;
    l.region_a = g_world_map.region_id[a];
    l.region_b = g_world_map.region_id[b];
    // No region has this number, so a ladder never counts as having a middle region.
    l.mid_region = -1;
}

// Puts the two entry points just outside opposite faces of a square gatehouse, `side` tiles wide.
// With side 5 at (20, 30), value 2 gives (25, 32) and (19, 32); value 0 gives (22, 35) and (22,
// 29).
void TileSearcher::update_gate_link(int32_t side) {
    RegionLink& l = links[current_link_index];
    const Structure* s = structure_at(l.building);
    if (s == nullptr) {
        l.active = 0;
        return;
    }
    // The fields are still written in the tick the gate is replaced.
    if (s->serial != l.subject_serial) l.active = 0;
    l.owner = s->owner;
    // Any state other than shut lets people through.
    l.enabled = s->gate_state != GATE_SHUT ? 1 : 0;
    const int32_t x = s->tile_x, y = s->tile_y, h = side / 2;
    if (l.value == 2) {
        set_entry(l.entry_a_x, l.entry_a_y, l.entry_a_tile, x + side, y + h);
        set_entry(l.entry_b_x, l.entry_b_y, l.entry_b_tile, x - 1, y + h);
    } else if (l.value == 0) {
        set_entry(l.entry_a_x, l.entry_a_y, l.entry_a_tile, x + h, y + side);
        set_entry(l.entry_b_x, l.entry_b_y, l.entry_b_tile, x + h, y - 1);
    }
    // Read again at each update, since region numbers can change with the map.
    l.region_a = region_at(l.entry_a_x, l.entry_a_y);
    l.region_b = region_at(l.entry_b_x, l.entry_b_y);
    // This tile lies inside the gatehouse, so its own region becomes the middle of the passage.
    l.mid_region = region_at(x + 1, y + 1);
}

void TileSearcher::update_gate_link_7() { update_gate_link(7); }
void TileSearcher::update_gate_link_5() { update_gate_link(5); }
void TileSearcher::update_gate_link_3() { update_gate_link(3); }

void TileSearcher::update_link_type7() {
    RegionLink& l = links[current_link_index];
    const Structure* s = structure_at(l.building);
    if (s == nullptr || s->serial != l.subject_serial) {
        l.active = 0;
        return;
    }
    l.enabled = 1;
    // The far end is always two rows up from the near one, which keeps the place it got at
    // creation.
    set_entry(l.entry_b_x, l.entry_b_y, l.entry_b_tile, l.entry_a_x, l.entry_a_y - 2);
    l.region_a = region_at(l.entry_a_x, l.entry_a_y);
    l.region_b = region_at(l.entry_b_x, l.entry_b_y);
    l.mid_region = -1;
}

void TileSearcher::prune_link_users(int32_t i) {
    if (i <= 0 || i >= REGION_LINK_SLOTS) return;
    RegionLink& l = links[i];
    // Counted afresh, so a wrong count cannot last beyond the next update.
    l.user_count = 0;
    if (l.active == 0) return;
    for (int32_t k = 0; k < REGION_LINK_USERS; ++k) {
        if (l.users[k] == 0) continue;
        const Chimp* c = chimp_at(l.users[k]);
        // The person must point back at this link. add_link_user does not set route_link, so it
        // has to be set by the time this runs, or the entry is dropped.
        if (c != nullptr && c->status == CHIMP_ACTIVE && c->serial == l.user_serials[k] && c->route_link == i) {
            ++l.user_count;
        } else {
            l.users[k] = 0;
            l.user_serials[k] = 0;
        }
    }
}

// Returns 1 when the person was added, 0 when the last route search needed no ladder, and -1 when
// the link is dead or full or the person does not exist.
int32_t TileSearcher::add_link_user(int32_t i, int32_t chimp) {
    if (route_needs_ladder == 0) return 0;
    if (i <= 0 || i >= REGION_LINK_SLOTS) return -1;
    RegionLink& l = links[i];
    Chimp* c = chimp_at(chimp);
    if (l.active == 0 || l.user_count >= REGION_LINK_USERS || c == nullptr) return -1;
    int32_t k = 0;
    while (k < REGION_LINK_USERS && l.users[k] != 0) ++k;
    if (k == REGION_LINK_USERS) return -1;
    ++l.user_count;
    const bool gate = l.type == LINK_MAIN_GATE || l.type == LINK_INNER_GATE || l.type == LINK_WOODEN_GATE;
    // Gate users get serial 0, users of other links the link's own serial.
    c->route_link_serial = gate ? 0 : l.serial;
    l.users[k] = chimp;
    l.user_serials[k] = c->serial;
    return 1;
}

// Only the two ends count; the middle region of a gate does not.
int32_t TileSearcher::link_joins_region(int32_t region, int32_t i) const {
    if (i <= 0 || i >= REGION_LINK_SLOTS) return 0;
    const RegionLink& l = links[i];
    return l.active != 0 && l.enabled != 0 && (l.region_a == region || l.region_b == region) ? 1 : 0;
}

// Relies on route_needs_ladder as the last link_graph_search left it, so regions_connected has to
// run first for the same route. The place to walk to is returned in result_x and result_y.
int32_t TileSearcher::choose_region_link(int32_t chimp, int32_t from, int32_t to) {
    if (route_needs_ladder == 0) return REGION_LINK_GATES_ONLY;
    Chimp* c = chimp_at(chimp);
    if (c == nullptr) return 0;
    int32_t best = 0, best_cost = 1000, side = 0, ex = 0, ey = 0;
    for (int32_t i = 1; i < REGION_LINK_SLOTS; ++i) {
        const RegionLink& l = links[i];
        if (l.active == 0 || l.enabled == 0 || !link_is_ladder_kind(l.type)) continue;
        if (chimp_type_flag(chimp, l.type) == 0) continue;
        int32_t x, y, s;
        if (l.region_a == from && l.region_b == to) x = l.entry_a_x, y = l.entry_a_y, s = 0;
        else if (l.region_a == to && l.region_b == from) x = l.entry_b_x, y = l.entry_b_y, s = 1;
        else continue;
        // Each user weighs as much as 8 tiles of walking, which spreads a crowd over several
        // ladders: one 10 tiles away with 2 users costs 26 and loses to an empty one 20 tiles
        // away.
        const int32_t cost = chebyshev(c->tile_x, c->tile_y, x, y) + 8 * l.user_count;
        if (cost < best_cost) best = i, best_cost = cost, side = s, ex = x, ey = y;
    }
    // 0 means entering at end a, 1 at end b. It is written even when no ladder was found, and is
    // then 0.
    c->link_direction = static_cast<int16_t>(side);
    if (best != 0) {
        result_x = ex;
        result_y = ey;
        return best;
    }
    // With no direct ladder, the first link with a middle region that touches the goal is taken,
    // not the nearest. The place given is its end on the goal's side.
    for (int32_t i = 1; i < REGION_LINK_SLOTS; ++i) {
        const RegionLink& l = links[i];
        if (l.active == 0 || l.enabled == 0 || l.mid_region <= 0) continue;
        if (chimp_type_flag(chimp, l.type) == 0) continue;
        if (l.region_a == to) {
            result_x = l.entry_a_x, result_y = l.entry_a_y;
            return i;
        }
        if (l.region_b == to) {
            result_x = l.entry_b_x, result_y = l.entry_b_y;
            return i;
        }
    }
    return 0;
}

// Searches outward from `to` and returns the region found next to `from`, which is the first one
// to walk into. With links A-B and B-C, going from A to C starts at C, reaches B, sees A behind it
// and returns B. 0 means there is no route.
int32_t TileSearcher::link_graph_search(int32_t player, int32_t from, int32_t to, int32_t mode, bool gates_only) {
    // Candidates: live, enabled links the player may use.
    int32_t cand[REGION_LINK_SLOTS];
    bool used[REGION_LINK_SLOTS];
    int32_t count = 0;
    for (int32_t i = 1; i < REGION_LINK_SLOTS; ++i) {
        const RegionLink& l = links[i];
        if (l.active == 0 || l.enabled == 0) continue;
        if (gates_only) {
            if (link_is_ladder_kind(l.type)) continue;
        } else {
            if (l.type == LINK_LADDER && mode == LINKS_NO_LADDERS) continue;
            if (l.type != LINK_LADDER && mode == LINKS_LADDERS_ONLY) continue;
        }
        // Player 0 skips the ownership test. Otherwise the link must belong to an ally or, in a
        // network game, be a gate marked as shared.
        if (player != 0 && !lords_allied(l.owner, player)) {
            const Structure* s = structure_at(l.building);
            if (!(g_net_session.networked != 0 && s != nullptr && s->gate_shared != 0)) continue;
        }
        cand[count++] = i;
    }

    // Regions are queued without a visited test and every link is used once
    // per phase, queueing at most two regions: two phases fit in this queue.
    constexpr int32_t QUEUE = 2 * (2 * REGION_LINK_SLOTS + 1);
    int32_t queue[QUEUE];
    int32_t head = 0, tail = 0;
    auto push = [&](int32_t r) {
        if (tail < QUEUE) queue[tail++] = r;
    };
    // Ladders are tried only after the search without them has failed. The flag set here tells
    // choose_region_link and add_link_user which kind of route it was; a gates-only search leaves
    // it alone.
    for (int32_t phase = 0; phase < (gates_only ? 1 : 2); ++phase) {
        const bool ladders = phase == 1;
        if (!gates_only) route_needs_ladder = ladders ? 1 : 0;
        std::fill(used, used + count, false);
        push(to);
        while (head < tail) {
            const int32_t r = queue[head++];
            for (int32_t k = 0; k < count; ++k) {
                if (used[k]) continue;
                const RegionLink& l = links[cand[k]];
                if (!ladders && link_is_ladder_kind(l.type)) continue;
                int32_t o1, o2;
                // A link can be entered from either end or from its middle, and leads to the other
                // two.
                if (r == l.region_a) o1 = l.region_b, o2 = l.mid_region;
                else if (r == l.region_b) o1 = l.region_a, o2 = l.mid_region;
                else if (r == l.mid_region) o1 = l.region_a, o2 = l.region_b;
                else continue;
                if (o1 == from || o2 == from) return r;
                push(o1);
                // Links without a middle region hold -1 here, which must not be queued.
                if (o2 > 0) push(o2);
                used[k] = true;
            }
        }
    }
    return 0;
}

int32_t TileSearcher::regions_connected(int32_t player, int32_t from, int32_t to, int32_t mode) {
    ++likely_tests;
    if (from == 0 || to == 0) return 0;
    // No search runs in this case, so route_needs_ladder keeps its earlier value.
    if (from == to) return from;
    return link_graph_search(player, from, to, mode, false);
}

int32_t TileSearcher::regions_joined_by_gates(int32_t player, int32_t from, int32_t to) {
    // Tested before counting, so gatehouse_tests counts only the searches really made.
    if (from == to) return from;
    ++gatehouse_tests;
    return link_graph_search(player, from, to, LINKS_NO_LADDERS, true);
}

// The neighbour of the target (x, y) at most 16 height units from it that
// `usable` accepts and that lies nearest the unit; its place in result_x,
// result_y. 0 when there is none.
template <class Usable>
int32_t TileSearcher::best_access_tile(int32_t ux, int32_t uy, int32_t tx, int32_t ty, Usable usable) {
    const WorldMap& m = g_world_map;
    const int32_t ut = tile_at(ux, uy), tt = tile_at(tx, ty);
    if (ut < 0 || tt < 0) return 0;
    const int32_t c = m.region_id[ut];
    const int32_t h = m.height[tt];
    int32_t best = 1000, found = 0;
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t nx = tx + DIRECTION_STEPS[d].dx, ny = ty + DIRECTION_STEPS[d].dy;
        const int32_t n = tile_at(nx, ny);
        // With the target at height 40, neighbours from 24 to 56 are accepted.
        if (n < 0 || std::abs(m.height[n] - h) > 16) continue;
        if (!usable(c, n)) continue;
        const int32_t dist = chebyshev(ux, uy, nx, ny);
        if (dist < best) {
            best = dist;
            found = 1;
            // Written only for an accepted tile, so the former result survives when 0 is returned.
            result_x = nx;
            result_y = ny;
        }
    }
    return found;
}

int32_t TileSearcher::best_access_tile_linked(int32_t ux, int32_t uy, int32_t tx, int32_t ty) {
    return best_access_tile(ux, uy, tx, ty, [this](int32_t region, int32_t n) {
        // Player 0 means gates of every owner count. The search can change route_needs_ladder, so
        // the real route must be tested again before a link is chosen.
        return regions_connected(0, region, g_world_map.region_id[n], LINKS_NO_LADDERS) != 0;
    });
}

int32_t TileSearcher::best_access_tile_same_region(int32_t ux, int32_t uy, int32_t tx, int32_t ty) {
    return best_access_tile(ux, uy, tx, ty, [](int32_t region, int32_t n) {
        const WorldMap& m = g_world_map;
        // The tile must also be empty of units, which the linked variant does not ask.
        return m.region_id[n] == region && m.unit_list_head[n] == 0;
    });
}

// Straight neighbours come before diagonal ones. When none lies in the region, result_x and
// result_y keep their values, and the caller gets no other sign of it.
void TileSearcher::neighbour_in_region(int32_t region, int32_t x, int32_t y) {
    // N, S, E, W, NE, SE, SW, NW.
    static constexpr int32_t ORDER[8] = {0, 4, 2, 6, 1, 3, 5, 7};
    for (int32_t d : ORDER) {
        const int32_t nx = x + DIRECTION_STEPS[d].dx, ny = y + DIRECTION_STEPS[d].dy;
        const int32_t n = tile_at(nx, ny);
        if (n >= 0 && g_world_map.region_id[n] == region) {
            result_x = nx;
            result_y = ny;
            return;
        }
    }
}

// Needed because update_region_links never ends a LINK_OLD_6 link by itself.
void TileSearcher::drop_old_region_links() {
    for (int32_t i = 1; i < REGION_LINK_SLOTS; ++i)
        if (links[i].type == LINK_OLD_6 || links[i].type == LINK_OLD_7) free_region_link(i);
}

}  // namespace vk
