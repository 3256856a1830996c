#include "military/group_orders.h"

#include "buildings/entrances.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/group_move.h"
#include "military/order_targets.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "people/ai_states.h"
#include "people/chimp_walk.h"
#include "people/chimps.h"
#include "people/ranged_targeting.h"
#include "people/siege/siege_crew.h"
#include "people/siege/siege_tower.h"
#include "people/troops/engineer.h"
#include "people/tunneller.h"
#include "military/selection.h"
#include "military/sync_selection.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "world/tile_flags.h"
#include "world/pitch_ditches.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

namespace {

// A player's group waits this many ticks between patrol steps.
constexpr int32_t PATROL_PAUSE = 50;
// Stance 2 hits back at attackers closer than this (fine units, squared).
constexpr int32_t COUNTER_RANGE_SQUARED = 250000;
// The least ticks before a pursued target is ordered at again.
constexpr int16_t PURSUIT_DELAY_MIN = 8;
// The march orders of troops that enter the map.
constexpr int16_t MARCH_TO_CAMPGROUND = 2;
constexpr int16_t MARCH_TO_GATHERING_TILE = 3;
constexpr int32_t GATHERING_X = 178, GATHERING_Y = 212;
// A patrol walks on only while the leader's nearest enemy is farther than
// this (fine units; the shooters keep their range).
constexpr int32_t PATROL_ENEMY_CLEAR = 80;
constexpr int32_t PATROL_ENEMY_CLEAR_SHOOTERS = 352;
// The activity an engineer put out of his engine takes up after fading in
// when the order asks for it.
constexpr int16_t ENGINEER_CREW_RESUME = 16;
// Later missions keep their siege engines when the army is disbanded.
constexpr int32_t LAST_MISSION_DISMANTLING = 36;
// Any number of engineers may go into an oil smelter.
constexpr int32_t MAX_ORDERED = CHIMP_SLOTS;
// The shots an engine keeps trying at an ordered target before it gives
// up, and the aim value of a catapult shelling a person's tile.
constexpr int16_t ORDER_FIRE_COUNT = 10;
constexpr int16_t PERSON_TILE_AIM = 11;

bool living(const Chimp* c) { return group_member_living(c); }

bool shooter(int32_t type) { return type == PERSON_ARCHER || type == PERSON_CROSSBOWMAN; }
bool melee(int32_t type) {
    return type == PERSON_TUNNELER || (type >= PERSON_SPEARMAN && type <= PERSON_KNIGHT) || type == PERSON_MONK ||
           type == PERSON_LORD;
}

template <class F>
void each_member(const Tribe& t, F f) {
    for_each_group_member(t, f);
}

// A member walks to a tile on the group's order.
void walk_member(int32_t s, Chimp& c, int32_t x, int32_t y) {
    c.ai_status = AI_WALK_TO_ORDER;
    c.sloth = 0;
    c.target_type = TARGET_CANCELLED;
    c.order_x = static_cast<int16_t>(x);
    c.order_y = static_cast<int16_t>(y);
    g_chimp_manager.walk_to_tile(s, x, y, ROUTE_NEW_SEARCH);
}

// The spots of the last spot finder, in the order the melee troops take
// them, with their flood distances from the leader.
struct SpotPick {
    int32_t tile;
    int32_t second;  // the footprint or wall cell it touches (the contact flag for a person)
    int32_t key;
};
SpotPick g_spots[ATTACK_SPOTS];
// The melee troops of an order, in member order.
int16_t g_spot_troops[CHIMP_SLOTS];

// The finder's first `found` spots, sorted by the flood distance from the
// leader's tile (stable); tiles the flood does not reach are dropped. The
// number kept.
int32_t sort_spots_from_leader(const Chimp& leader, int32_t found, bool through_buildings) {
    TileSearcher& ts = g_tile_searcher;
    const WorldMap& m = g_world_map;
    int32_t n = 0;
    for (int32_t k = 0; k < found && k < ATTACK_SPOTS; ++k) {
        const int32_t tile = ts.attack_spots[k][0];
        if (tile <= 0 || tile >= MAP_TILES) break;
        g_spots[n++] = {tile, ts.attack_spots[k][1], 0};
    }
    if (n == 0) return 0;
    auto reached = [&](int32_t tile) { return m.search_stamp[tile] == static_cast<int16_t>(ts.stamp); };
    auto all_reached = [&]() {
        for (int32_t k = 0; k < n; ++k)
            if (!reached(g_spots[k].tile)) return false;
        return true;
    };
    if (through_buildings) {
        ts.flood_through_open_buildings(leader.tile_x, leader.tile_y, -1, -1, MAP_TILES);
    } else {
        constexpr int32_t STEP = 500;
        int32_t limit = STEP;
        ts.flood_from(leader.tile_x, leader.tile_y, -1, -1, limit, FLOOD_FRESH);
        while (!all_reached() && limit + STEP < MAP_TILES) {
            limit += STEP;
            ts.flood_from(leader.tile_x, leader.tile_y, -1, -1, limit, FLOOD_RESUME);
        }
    }
    int32_t kept = 0;
    for (int32_t k = 0; k < n; ++k) {
        if (!reached(g_spots[k].tile)) continue;
        g_spots[kept] = g_spots[k];
        g_spots[kept].key = m.search_distance[g_spots[k].tile];
        ++kept;
    }
    std::stable_sort(g_spots, g_spots + kept, [](const SpotPick& a, const SpotPick& b) { return a.key < b.key; });
    return kept;
}

// The region the group's spots are sought for: the leader's.
int32_t leader_region(const Chimp& leader) {
    return leader.tile >= 0 && leader.tile < MAP_TILES ? g_world_map.region_id[leader.tile] : 0;
}

// The listed troops walk to the sorted spots in member order; troops beyond
// the spots share them from the first on. Each gets `target_type`, and the
// tile its spot touches as its target tile.
void send_troops_to_spots(int32_t troops, int32_t spots, int16_t target_type, int32_t building, int32_t serial) {
    for (int32_t i = 0; i < troops; ++i) {
        const int32_t s = g_spot_troops[i];
        Chimp& c = g_chimp_manager.slots[s];
        if (spots <= 0) return;
        const SpotPick& spot = g_spots[i % spots];
        const int32_t y = TILE_ROW[static_cast<size_t>(spot.tile)];
        walk_member(s, c, tile_x(spot.tile, y), y);
        c.target_type = target_type;
        c.target_tile = spot.second;
        c.target_building = static_cast<int16_t>(building);
        c.order_serial = serial;
    }
}

// Where the group's leader can meet a walking person: the first point of
// the person's remaining path (from the tile its current step leads to)
// that the leader, going straight at his own pace, reaches no later than
// the person does; the path's end when there is none; the person's own
// tile when it stands.
void interception_point(const Chimp& target, const Chimp& leader, int32_t& x, int32_t& y) {
    x = target.tile_x;
    y = target.tile_y;
    const bool walking = target.walk_state == WALK_PATH || target.walk_state == WALK_PATH_ALT;
    if (!walking) return;
    if (target.sub_step < 8) {
        x = target.next_tile_x;
        y = target.next_tile_y;
    }
    const int32_t pace = std::max<int32_t>(target.step_delay, 1), own_pace = std::max<int32_t>(leader.step_delay, 1);
    const int32_t end = std::clamp<int32_t>(target.path_length, 0, CHIMP_PATH_STEPS);
    for (int32_t k = 0, i = std::max<int32_t>(target.path_step, 0);; ++k, ++i) {
        const int32_t d = std::max(std::abs(x - leader.tile_x), std::abs(y - leader.tile_y));
        if (d * own_pace <= k * pace) return;
        const int32_t dir = i < end ? chimp_path_step(target, i) : -1;
        if (dir < 0 || dir > 7 || !tile_exists(x + DIRECTION_STEPS[dir].dx, y + DIRECTION_STEPS[dir].dy)) return;
        x += DIRECTION_STEPS[dir].dx;
        y += DIRECTION_STEPS[dir].dy;
    }
}

void attack_person(Tribe& t, int32_t kind, const Chimp& target, int32_t person, int32_t serial, int32_t flag) {
    // Melee troops are counted unless the target is a deer, or (flag 1) it
    // already fights.
    const bool melee_go = target.type != PERSON_DEER && !(flag == 1 && target.ai_status == AI_FIGHTING);
    int32_t troops = 0;
    each_member(t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!living(c)) return;
        const bool in_melee = c->ai_status == AI_FIGHTING;
        if ((kind == GROUP_ORDER_COUNTER_ATTACK || kind == GROUP_ORDER_SHOOTERS_COUNTER_ATTACK) && in_melee) return;
        // The shooters' counter-attack is the archers', the crossbowmen's
        // and type 38's alone; the other attacks have the shooters, the
        // mangonels and the ballistas aim.
        const bool aims = kind == GROUP_ORDER_SHOOTERS_COUNTER_ATTACK
                              ? shooter(c->type) || c->type == PERSON_UNUSED_38
                              : shooter(c->type) || c->type == PERSON_MANGONEL || c->type == PERSON_BALLISTA;
        if (aims) {
            c->target_type = TARGET_PERSON;
            c->shot_target = static_cast<int16_t>(person);
            c->target_serial = serial;
            c->order_target = static_cast<int16_t>(person);
            c->order_serial = serial;
            c->saved_target_type = static_cast<uint8_t>(TARGET_PERSON);
            if (c->type == PERSON_MANGONEL || c->type == PERSON_BALLISTA) c->fire_patience = ORDER_FIRE_COUNT;
            // A volley cuts an idle or alert stand short.
            if (kind == GROUP_ORDER_SHOOTERS_COUNTER_ATTACK) c->target_alert = 0;
            return;
        }
        if (kind == GROUP_ORDER_SHOOTERS_COUNTER_ATTACK) return;
        if (c->type == PERSON_CATAPULT || c->type == PERSON_TREBUCHET) {
            // The throwers shell the person's tile.
            c->saved_target_type = static_cast<uint8_t>(GROUP_ORDER_FIRE_AT_PLACE);
            c->target_type = TARGET_TILE;
            c->target_x = target.tile_x;
            c->target_y = target.tile_y;
            c->target_tile = target.tile;
            c->group_marker_kind = PERSON_TILE_AIM;
            c->fire_patience = ORDER_FIRE_COUNT;
            return;
        }
        if (!melee(c->type) || !melee_go) return;
        if (flag == 1 && in_melee) return;
        g_spot_troops[troops++] = static_cast<int16_t>(s);
    });
    // The counted troops take the spots around the person, nearest to the
    // leader first; at a spot touching him they fight him.
    int32_t longest = 0;
    const Chimp* leader = chimp_at(t.leader);
    int32_t spots = 0;
    if (troops > 0 && living(leader)) {
        // The spots lie around the point where the leader can cut the
        // person off.
        int32_t meet_x = 0, meet_y = 0;
        interception_point(target, *leader, meet_x, meet_y);
        const int32_t found =
            g_tile_searcher.attack_spots_around_tile(person, meet_x, meet_y, troops, leader_region(*leader), t.owner);
        spots = sort_spots_from_leader(*leader, found, false);
    }
    for (int32_t i = 0; i < troops; ++i) {
        const int32_t s = g_spot_troops[i];
        Chimp& c = g_chimp_manager.slots[s];
        int32_t x = target.tile_x, y = target.tile_y;
        bool touching = true;
        if (spots > 0) {
            // The lord goes only to spots that touch the person.
            int32_t k = i % spots;
            if (c.type == PERSON_LORD)
                for (int32_t j = 0; j < spots; ++j)
                    if (g_spots[(i + j) % spots].second != 0) {
                        k = (i + j) % spots;
                        break;
                    }
            y = TILE_ROW[static_cast<size_t>(g_spots[k].tile)];
            x = tile_x(g_spots[k].tile, y);
            touching = g_spots[k].second != 0;
        }
        walk_member(s, c, x, y);
        c.target_type = touching ? TARGET_PERSON : TARGET_NONE;
        c.order_target = static_cast<int16_t>(person);
        c.order_serial = serial;
        longest = std::max<int32_t>(longest, c.path_length / 2);
    }
    t.person_target = static_cast<int16_t>(person);
    t.person_target_serial = serial;
    t.person_target_last_tile = target.tile;
    // Where the person is going: a new destination re-issues the attack.
    t.person_target_tile = tile_at(target.dest_x, target.dest_y);
    t.person_target_delay = static_cast<int16_t>(std::max<int32_t>(PURSUIT_DELAY_MIN, 8 * longest));
}

// 1 when both stand in one region.
bool same_region(const Chimp& a, const Chimp& b) {
    const WorldMap& m = g_world_map;
    return a.tile >= 0 && a.tile < MAP_TILES && b.tile >= 0 && b.tile < MAP_TILES &&
           m.region_id[a.tile] == m.region_id[b.tile];
}

// The 16 directions around a siege engine: its eight neighbours, then the
// eight tiles two out.
constexpr int8_t CREW_AROUND[16][2] = {
    {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1},
    {0, -2}, {2, -2}, {2, 0}, {2, 2}, {0, 2}, {-2, 2}, {-2, 0}, {-2, -2},
};

// A place near the engine for a crewman leaving it: 16 tiles around it (the
// eight neighbours, then the eight two tiles out) from a start drawn from
// the engine's own random value, the first standing within 16 height units
// of the engine; else the engine's own tile.
int32_t place_beside_engine(const Chimp& engine, int32_t start) {
    const auto& AROUND = CREW_AROUND;
    const WorldMap& m = g_world_map;
    const int32_t h = engine.tile >= 0 && engine.tile < MAP_TILES ? m.height[engine.tile] : 0;
    for (int32_t k = 0; k < 16; ++k) {
        const int8_t* d = AROUND[(start + k) & 15];
        const int32_t x = engine.tile_x + d[0], y = engine.tile_y + d[1];
        if (!tile_exists(x, y)) continue;
        const int32_t t = tile_at(x, y);
        if ((m.tile_flags[t] & IMPASSABLE_MASK) != 0 || std::abs(m.height[t] - h) > 16) continue;
        return t;
    }
    return engine.tile;
}

// The tile an engineer sent to crew the engine walks to: of the 16 tiles
// around it, taken from the engine's turning index on (each one tried moves
// the index on), the first within 16 height units of the engine whose
// region joins the engine's for the engineer's lord; else the last tried
// (the engine's own tile when that one lies off the map).
int32_t crew_spot_beside_engine(Chimp& engine, int32_t lord) {
    const WorldMap& m = g_world_map;
    if (engine.tile < 0 || engine.tile >= MAP_TILES) return -1;
    const int32_t h = m.height[engine.tile], region = m.region_id[engine.tile];
    int32_t spot = engine.tile;
    for (int32_t k = 0; k < 16; ++k) {
        const int8_t* d = CREW_AROUND[engine.crew_spot_turn & 15];
        engine.crew_spot_turn = static_cast<uint8_t>((engine.crew_spot_turn + 1) & 15);
        const int32_t x = engine.tile_x + d[0], y = engine.tile_y + d[1];
        spot = tile_exists(x, y) ? tile_at(x, y) : engine.tile;
        if (spot == engine.tile || std::abs(m.height[spot] - h) > 16) continue;
        if (g_tile_searcher.regions_connected(lord, m.region_id[spot], region, LINKS_NO_LADDERS) != 0) return spot;
    }
    return spot;
}

// The crew leaves the engine: it waits for a crew again, and each crewman
// still carrying his serial is put back beside it, fades in and stands
// (taking up activity 16 afterwards when `flag` asks for it).
void crew_leaves_engine(int32_t slot, int32_t flag) {
    Chimp* engine = chimp_at(slot);
    if (engine == nullptr) return;
    engine->ai_status = MOVER_CREW_WAIT;
    const int32_t aboard = std::clamp<int32_t>(engine->crew, 0, 4);
    for (int32_t k = 0; k < aboard; ++k) {
        const int32_t man_slot = engine->crew_members[k];
        Chimp* man = chimp_at(man_slot);
        engine->crew_members[k] = 0;
        if (man == nullptr || man->status != CHIMP_ACTIVE || man->serial != engine->crew_serials[k]) continue;
        engine->crew_serials[k] = 0;
        const int32_t tile = place_beside_engine(*engine, engine->random + k);
        const int32_t ty = TILE_ROW[static_cast<size_t>(tile)];
        g_chimp_manager.place_chimp_at_tile(man_slot, tile_x(tile, ty), ty, g_world_map.height[tile]);
        g_chimp_manager.stop_chimp_movement(man_slot);
        man->ai_status = AI_FADE;
        man->fade = 31;
        man->fade_step = -1;
        man->state_ticks = 0;
        man->resume_ai_status = flag != 0 ? ENGINEER_CREW_RESUME : static_cast<int16_t>(AI_DECIDE);
        man->target_type = TARGET_CANCELLED;
        man->order_target = 0;
    }
    engine->crew = 0;
    g_chimp_manager.clear_chimp_path(slot);
}

// The siege towers of an order, in member order.
int16_t g_order_towers[CHIMP_SLOTS];

// The tower drives to a reachable tile beside the wall near the tile to
// dock there: true when its walk began.
bool send_tower_to_dock(int32_t tower, int32_t wall_tile, int32_t owner) {
    Chimp& c = g_chimp_manager.slots[tower];
    TileSearcher& ts = g_tile_searcher;
    const int32_t found = ts.attack_spots_near_walls(wall_tile, 1, leader_region(c), owner, 0, c.facing);
    const int32_t spot = found > 0 ? ts.attack_spots[0][0] : 0, wall = found > 0 ? ts.attack_spots[0][1] : 0;
    if (spot <= 0 || spot >= MAP_TILES || wall <= 0) return false;
    const int32_t sy = TILE_ROW[static_cast<size_t>(spot)];
    c.ai_status = AI_WALK_TO_ORDER;
    c.order_x = static_cast<int16_t>(tile_x(spot, sy));
    c.order_y = static_cast<int16_t>(sy);
    if (g_chimp_manager.walk_to_tile(tower, c.order_x, c.order_y, ROUTE_NEW_SEARCH) == 0) {
        c.ai_status = AI_DECIDE;
        return false;
    }
    c.target_type = TOWER_ORDER_DOCK;
    c.target_tile = wall;
    c.dock_tile() = spot;
    return true;
}

// A tunneller able to take up a dig: above ground and not digging in.
bool tunneller_free_to_dig(const Chimp& c) {
    switch (c.ai_status) {
        case AI_TUNNELER_DIG_ON:
        case TUNNELLER_BREAK_OUT:
        case TUNNELLER_TO_SITE:
        case TUNNELLER_DIGGING:
        case AI_TUNNELER_DIGGING_IN: return false;
        default: return c.underground == 0;
    }
}

// Order 21: the first tunneller of the group who can reach the site's
// entrance walks there to dig, and leaves the local and the synchronised
// selection (and with it the group); a site that none of them can reach is
// removed quietly.
void dig_tunnel_at_site(int32_t group, BuildingRef site) {
    const Structure* b = g_structure_table.used(site.slot);
    if (b == nullptr || b->serial != site.serial || b->type != BUILDING_TUNNEL_CONSTRUCTION) return;
    const int32_t door = tile_at(b->entrance_x, b->entrance_y);
    int32_t sent = 0;
    if (const Tribe* t = g_tribe_table.active(group); t != nullptr && door >= 0) {
        const int32_t door_region = g_world_map.region_id[door];
        each_member(*t, [&](int32_t s) {
            const Chimp* c = chimp_at(s);
            if (sent != 0 || !living(c) || c->type != PERSON_TUNNELER || !tunneller_free_to_dig(*c)) return;
            if (c->tile < 0 || c->tile >= MAP_TILES ||
                g_tile_searcher.regions_connected(c->player, g_world_map.region_id[c->tile], door_region,
                                                  c->can_climb_ladders != 0 ? LINKS_ALL : LINKS_NO_LADDERS) == 0)
                return;
            if (send_tunneller_to_site(s, site.slot) != 0) sent = s;
        });
    }
    if (sent == 0) {
        g_structure_table.quiet_removal = 1;
        g_structure_table.mark_structure_removed(site.slot);
        return;
    }
    deselect_chimp(sent);
    trim_sync_selection(g_chimp_manager.slots[sent].player, sent, 0);
}

// The engines that throw (catapults, trebuchets) and those that aim
// (mangonels, ballistas).
bool thrower(int32_t type) { return type == PERSON_CATAPULT || type == PERSON_TREBUCHET; }
bool shooting_engine(int32_t type) { return thrower(type) || type == PERSON_MANGONEL || type == PERSON_BALLISTA; }

// What an order that gives a member a target also leaves in him: the kind
// of the target, which a player's catapult takes up again, and its shots'
// patience.
void note_ordered_kind(Chimp& c, int16_t target_type) {
    c.saved_target_type = static_cast<uint8_t>(target_type);
    c.fire_patience = ORDER_FIRE_COUNT;
}

// Orders 3 and 31: every member drops its target; 31 also ends the patrol
// and stops each where he stands.
void stop_group(Tribe& t, int32_t kind) {
    if (kind == GROUP_ORDER_STOP_AND_FORGET) t.move_mode = 0;
    each_member(t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!living(c)) return;
        // The ordered kind too: an engine's order to fire at a place is not
        // taken up again.
        c->saved_target_type = static_cast<uint8_t>(TARGET_CANCELLED);
        c->target_type = TARGET_CANCELLED;
        c->cow_loaded = 0;
        if (kind == GROUP_ORDER_STOP_AND_FORGET) {
            g_chimp_manager.stop_chimp_movement(s);
            c->target_tile = 0;
            if (c->ai_status == AI_WALK_TO_ORDER) c->ai_status = AI_DECIDE;
        }
    });
}

// Orders 5 and 22: fire (or throw a cow) at a place with an aim value.
void fire_at_place(Tribe& t, int32_t kind, TilePlace at, int32_t aim) {
    const TileIndex place = tile_index_of(at);
    if (place.value < 0) return;
    // A cow is thrown only while the engine's lord has one in his stores;
    // without, the engines fire stones.
    const LordRecord* owner = g_lords_state.lord(t.owner);
    const bool cow = kind == GROUP_ORDER_THROW_COW && owner != nullptr && owner->cows > 0;
    each_member(t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!living(c)) return;
        // The shooters, type 38, the mangonels and the ballistas aim at the
        // place; the catapults and trebuchets take the order only with their
        // crew complete, and take it up themselves from the ordered kind.
        const bool throws = thrower(c->type);
        const bool aimer =
            shooter(c->type) || c->type == PERSON_UNUSED_38 || c->type == PERSON_MANGONEL || c->type == PERSON_BALLISTA;
        if (!aimer && !(throws && engine_crew_missing(s) <= 0)) return;
        int32_t ordered = kind;
        if (aimer) c->target_type = static_cast<int16_t>(kind);
        if (throws && kind == GROUP_ORDER_THROW_COW) {
            if (cow) {
                c->target_type = TARGET_COW_TILE;
                c->aim_x = static_cast<int16_t>(at.x * 8);
                c->aim_y = static_cast<int16_t>(at.y * 8);
                c->aim_z = static_cast<int16_t>(g_world_map.height[place.value]);
            } else {
                ordered = GROUP_ORDER_FIRE_AT_PLACE;  // stones instead
            }
        }
        note_ordered_kind(*c, static_cast<int16_t>(ordered));
        c->target_x = static_cast<int16_t>(at.x);
        c->target_y = static_cast<int16_t>(at.y);
        c->target_tile = place.value;
        c->group_marker_kind = static_cast<int16_t>(aim);
        g_chimp_manager.stop_chimp_movement(s);
    });
}

// Orders 9, 36 and 38: the building attacked. The shooters aim at it (not
// for 38), at a pitch ditch too; the engines shell it (not for 38, not a
// pitch ditch); the melee troops and rams take spots around it (not at a
// pitch ditch).
void attack_building(Tribe& t, int32_t kind, BuildingRef target) {
    const Structure* b = g_structure_table.used(target.slot);
    if (b == nullptr || b->serial != target.serial) return;
    const bool ditch = b->type == BUILDING_PITCH_DITCH;
    int32_t troops = 0;
    bool through_buildings = false;
    each_member(t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!living(c)) return;
        const bool engine = shooting_engine(c->type);
        if (shooter(c->type) || engine) {
            if (kind == GROUP_ORDER_ATTACK_BUILDING_MELEE || (engine && ditch)) return;
            c->target_type = TARGET_BUILDING;
            c->target_building = static_cast<int16_t>(target.slot);
            c->order_serial = target.serial;
            note_ordered_kind(*c, TARGET_BUILDING);
            return;
        }
        if (!melee(c->type) && c->type != PERSON_BATTERING_RAM) return;
        if (ditch) return;
        if (c->type == PERSON_KNIGHT || c->type == PERSON_BATTERING_RAM) through_buildings = true;
        g_spot_troops[troops++] = static_cast<int16_t>(s);
    });
    // The melee troops take the spots around the building, nearest to the
    // leader first.
    const Chimp* leader = chimp_at(t.leader);
    if (troops == 0 || !living(leader)) return;
    const int32_t owner = kind == GROUP_ORDER_ATTACK_BUILDING_ANY_OWNER ? 0 : t.owner;
    const int32_t found =
        g_tile_searcher.attack_spots_around_building(target.slot, troops, leader_region(*leader), owner);
    const int32_t spots = sort_spots_from_leader(*leader, found, through_buildings);
    if (spots > 0) {
        send_troops_to_spots(troops, spots, TARGET_BUILDING, target.slot, target.serial);
    } else {
        // No spot: they make for the door.
        for (int32_t i = 0; i < troops; ++i) {
            Chimp& c = g_chimp_manager.slots[g_spot_troops[i]];
            walk_member(g_spot_troops[i], c, b->entrance_x, b->entrance_y);
            c.target_type = TARGET_BUILDING;
            c.target_building = static_cast<int16_t>(target.slot);
            c.order_serial = target.serial;
        }
    }
    for (int32_t i = 0; i < troops; ++i) note_ordered_kind(g_chimp_manager.slots[g_spot_troops[i]], TARGET_BUILDING);
}

// Order 15: engineers go into an oil smelter, or man a siege-engine site
// while it has room.
void enter_building(Tribe& t, BuildingRef target) {
    Structure* b = g_structure_table.used(target.slot);
    if (b == nullptr || b->serial != target.serial) return;
    const bool smelter = b->type == BUILDING_OIL_SMELTER;
    int32_t places = smelter ? MAX_ORDERED : g_structure_table.siege_engine_crew_size(target.slot) - b->workers_present;
    // Only engineers who can reach a usable entrance go.
    if (check_structure_entrance(target.slot) == 0) return;
    const int32_t door = tile_at(b->entrance_x, b->entrance_y);
    if (door < 0) return;
    const int32_t door_region = g_world_map.region_id[door];
    each_member(t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (places <= 0 || !living(c) || c->type != PERSON_ENGINEER) return;
        if (c->tile < 0 || c->tile >= MAP_TILES ||
            g_tile_searcher.regions_connected(c->player, g_world_map.region_id[c->tile], door_region,
                                              c->can_climb_ladders != 0 ? LINKS_ALL : LINKS_NO_LADDERS) == 0)
            return;
        walk_member(s, *c, b->entrance_x, b->entrance_y);
        c->target_building = static_cast<int16_t>(target.slot);
        c->target_serial = target.serial;
        if (smelter) {
            c->ai_status = AI_ENGINEER_AT_SMELTER;
            return;
        }
        c->ai_status = ENGINEER_TO_SITE;
        c->carried = 0;
        deselect_chimp(s);
        trim_sync_selection(c->player, s, 0);
        --places;
    });
}

// Order 16: engineers crew the engine, while crew is missing. Whose engine
// it is decides the engine itself: a catapult takes the first lord's two
// engineers beside it.
void crew_engine(Tribe& t, PersonRef target) {
    Chimp* engine = chimp_at(target.slot);
    if (engine == nullptr || engine->serial != target.serial || engine->status != CHIMP_ACTIVE) return;
    int32_t missing = engine_crew_missing(target.slot);
    each_member(t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (missing <= 0 || !living(c) || c->type != PERSON_ENGINEER) return;
        const int32_t spot = crew_spot_beside_engine(*engine, c->player);
        if (spot < 0) return;
        const int32_t sy = TILE_ROW[static_cast<size_t>(spot)];
        walk_member(s, *c, tile_x(spot, sy), sy);
        c->target_type = TARGET_CREW_ENGINE;
        c->order_target = static_cast<int16_t>(target.slot);
        c->order_serial = target.serial;
        c->saved_target_type = static_cast<uint8_t>(TARGET_CREW_ENGINE);
        c->carried = 0;
        deselect_chimp(s);
        trim_sync_selection(c->player, s, 0);
        --missing;
    });
}

// Order 20: engineers pour oil at the place.
void pour_oil(Tribe& t, TilePlace at) {
    const TileIndex place = tile_index_of(at);
    if (place.value < 0) return;
    each_member(t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!living(c) || c->type != PERSON_ENGINEER) return;
        c->target_type = OIL_TARGET_CHOSEN;
        c->saved_target_type = static_cast<uint8_t>(OIL_TARGET_CHOSEN);
        c->target_x = static_cast<int16_t>(at.x);
        c->target_y = static_cast<int16_t>(at.y);
        c->target_tile = place.value;
        c->order_x = static_cast<int16_t>(at.x);
        c->order_y = static_cast<int16_t>(at.y);
        deselect_chimp(s);
        trim_sync_selection(c->player, s, 0);
        g_chimp_manager.stop_chimp_movement(s);
    });
}

// Orders 23, 35 and 37: the wall tile attacked. The engines fire at it (not
// for 37); the first siege tower that can dock beside it drives there and
// the order ends; the melee troops and rams take spots near the wall.
void attack_wall(Tribe& t, int32_t kind, TileIndex wall) {
    TilePlace at;
    if (!place_of(wall, at)) return;
    int32_t troops = 0;
    int32_t towers = 0;
    each_member(t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!living(c)) return;
        if (shooting_engine(c->type)) {
            if (kind == GROUP_ORDER_ATTACK_WALL_NO_ENGINES) return;
            c->target_type = TARGET_WALL_TILE;
            c->target_x = static_cast<int16_t>(at.x);
            c->target_y = static_cast<int16_t>(at.y);
            c->target_tile = wall.value;
            note_ordered_kind(*c, TARGET_WALL_TILE);
            return;
        }
        if (c->type == PERSON_SIEGE_TOWER) {
            g_order_towers[towers++] = static_cast<int16_t>(s);
            return;
        }
        if (melee(c->type) || c->type == PERSON_BATTERING_RAM) g_spot_troops[troops++] = static_cast<int16_t>(s);
    });
    // The first siege tower, in member order, with a reachable tile beside
    // the wall drives there to dock, and the order ends.
    for (int32_t k = 0; k < towers; ++k)
        if (send_tower_to_dock(g_order_towers[k], wall.value, t.owner)) return;
    // The melee troops take spots beside the walls near the tile, unless the
    // networked game's setup bars wall assaults.
    const Chimp* leader = chimp_at(t.leader);
    if (troops == 0 || !living(leader) || wall_assaults_barred() != 0) return;
    const int32_t owner = kind == GROUP_ORDER_ATTACK_WALL_ANY_OWNER ? 0 : t.owner;
    const int32_t found =
        g_tile_searcher.attack_spots_near_walls(wall.value, troops, leader_region(*leader), owner, 0, leader->facing);
    const int32_t spots = sort_spots_from_leader(*leader, found, false);
    send_troops_to_spots(troops, spots, TARGET_WALL_TILE, 0, 0);
    for (int32_t i = 0; i < troops && spots > 0; ++i)
        note_ordered_kind(g_chimp_manager.slots[g_spot_troops[i]], TARGET_WALL_TILE);
}

// Orders 6 and 7: dig or fill a moat at the place. Filling needs the land
// beyond the moat: the crossing found becomes the place.
void moat_work(int32_t group, Tribe& t, int32_t kind, TilePlace at) {
    if (!tile_exists(at.x, at.y)) return;
    int32_t x = at.x, y = at.y;
    if (kind == GROUP_ORDER_FILL_MOAT) {
        const Chimp* leader = chimp_at(t.leader);
        if (!living(leader)) return;
        TileSearcher& ts = g_tile_searcher;
        if (ts.find_land_beyond_moat(t.owner, leader_region(*leader), x, y) == 0) return;
        x = ts.result_x;
        y = ts.result_y;
    }
    order_group_move(group, x, y, 0, 1, 0);
    each_member(t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!living(c)) return;
        if (c->type != PERSON_ARCHER && c->type != PERSON_SPEARMAN && c->type != PERSON_PIKEMAN &&
            c->type != PERSON_MACEMAN && c->type != PERSON_ENGINEER)
            return;
        c->target_type = static_cast<int16_t>(kind);
        c->saved_target_type = static_cast<uint8_t>(kind);
        c->target_x = static_cast<int16_t>(x);
        c->target_y = static_cast<int16_t>(y);
        c->target_tile = 0;
        c->moat_x() = static_cast<int16_t>(x);
        c->moat_y = static_cast<int16_t>(y);
        c->moat_entry = 0;
        c->dig_ticks = 0;
    });
}

// Order 34: archers shoot fire at the pitch ditch's tile centre.
void fire_at_ditch(Tribe& t, DitchRef target) {
    if (target.entry <= 0 || target.entry >= PITCH_DITCH_SLOTS) return;
    const PitchDitch& d = g_world_map.pitch_ditches.entries[target.entry];
    if (d.player == 0 || d.serial != target.serial) return;
    each_member(t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!living(c) || c->type != PERSON_ARCHER) return;
        c->target_type = TARGET_PITCH_DITCH;
        c->order_target = static_cast<int16_t>(target.entry);
        c->order_serial = target.serial;
        c->target_x = d.x;
        c->target_y = d.y;
        c->target_tile = d.tile;
        note_ordered_kind(*c, TARGET_PITCH_DITCH);
    });
}

// Order 24: laddermen take spots along the enemy walls near the tile.
void set_ladders(Tribe& t, TileIndex near) {
    const Chimp* leader = chimp_at(t.leader);
    if (near.value <= 0 || near.value >= MAP_TILES || !living(leader)) return;
    int32_t men = 0;
    each_member(t, [&](int32_t s) {
        const Chimp* c = chimp_at(s);
        if (living(c) && c->type == PERSON_LADDERMAN) ++men;
    });
    if (men == 0) return;
    TileSearcher& ts = g_tile_searcher;
    const int32_t spots =
        ts.attack_spots_near_enemy_walls(near.value, men, g_world_map.region_id[leader->tile], t.owner);
    int32_t k = 0;
    each_member(t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (k >= spots || !living(c) || c->type != PERSON_LADDERMAN) return;
        const int32_t spot = ts.attack_spots[k][0], wall = ts.attack_spots[k][1];
        ++k;
        const int32_t y = TILE_ROW[spot];
        walk_member(s, *c, tile_x(spot, y), y);
        c->ai_status = wall != 0 ? AI_WALK_TO_WALL : AI_WALK_TO_ORDER;
    });
}

// Order 30: the troops leave the army, the engines are dismantled (but in
// the later missions); the disbanding player's own selection empties.
void disband_group(Tribe& t) {
    each_member(t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!living(c)) return;
        if (c->type == PERSON_TUNNELER || (c->type >= PERSON_ARCHER && c->type <= PERSON_ENGINEER) ||
            c->type == PERSON_MONK) {
            g_chimp_manager.disband_troop(s);
        } else if (chimp_is_engine_type(c->type) && g_game_facts.mission <= LAST_MISSION_DISMANTLING) {
            // The engine is dismantled: its crew steps out and it fades away.
            crew_leaves_engine(s, 0);
            c->ai_status = AI_FADE_OUT;
            c->state_ticks = 0;
            // In the scenario editor the engine's price goes back to the
            // gold the player starts with.
            if (g_game_facts.game_mode == GAME_MODE_SCENARIO_EDITOR) {
                int32_t gold = 0;
                g_structure_table.chimp_type_cost(c->type, gold);
                if (LordRecord* local = g_lords_state.lord(g_net_session.local_slot))
                    local->start_goods[GOOD_GOLD] += gold;
            }
        }
    });
    if (t.owner == g_net_session.local_slot) deselect_all_chimps();
}

}  // namespace

TileIndex tile_index_of(TilePlace place) { return TileIndex(tile_at(place.x, place.y)); }

bool place_of(TileIndex tile, TilePlace& place) {
    place = TilePlace{};
    if (tile.value <= 0 || tile.value >= MAP_TILES) return false;
    const int32_t y = TILE_ROW[static_cast<size_t>(tile.value)], x = tile_x(tile.value, y);
    if (tile_at(x, y) != tile.value) return false;
    place = TilePlace{x, y};
    return true;
}

int32_t order_group_action(int32_t group, int32_t kind, int32_t target, int32_t serial, int32_t flag) {
    return order_group_action(group, GroupOrder::from_wire(kind, target, serial, flag));
}

int32_t order_group_action(int32_t group, const GroupOrder& order) {
    const int32_t kind = order.kind();
    // What every order does first: the engineers put their loads down, the
    // person pursued and the small game are forgotten.
    if (Tribe* t = g_tribe_table.active(group)) {
        each_member(*t, [&](int32_t s) {
            Chimp* c = chimp_at(s);
            if (living(c) && c->type == PERSON_ENGINEER) c->carried = 0;
        });
        t->person_target = 0;
        t->person_target_serial = 0;
        t->small_game = 0;
    }
    // The tunnel order acts with or without a group: a site none can dig is
    // taken away.
    if (kind == GROUP_ORDER_DIG_TUNNEL) {
        dig_tunnel_at_site(group, order.building());
        return 1;
    }
    Tribe* t = g_tribe_table.active(group);
    if (t == nullptr) return 0;
    switch (kind) {
        case GROUP_ORDER_STOP:
        case GROUP_ORDER_STOP_AND_FORGET: stop_group(*t, kind); return 1;
        case GROUP_ORDER_ATTACK_PERSON:
        case GROUP_ORDER_COUNTER_ATTACK:
        case GROUP_ORDER_SHOOTERS_COUNTER_ATTACK: {
            const PersonRef target = order.person();
            const Chimp* p = chimp_at(target.slot);
            if (p == nullptr || p->status == CHIMP_FREE || p->serial != target.serial || target.serial == 0) return 0;
            if (p->type == PERSON_RABBIT) t->small_game = 1;
            attack_person(*t, kind, *p, target.slot, target.serial, order.flag());
            return 1;
        }
        case GROUP_ORDER_FIRE_AT_PLACE:
        case GROUP_ORDER_THROW_COW: fire_at_place(*t, kind, order.place(), order.flag()); return 1;
        case GROUP_ORDER_ATTACK_BUILDING:
        case GROUP_ORDER_ATTACK_BUILDING_ANY_OWNER:
        case GROUP_ORDER_ATTACK_BUILDING_MELEE: attack_building(*t, kind, order.building()); return 1;
        case GROUP_ORDER_ENTER_BUILDING: enter_building(*t, order.building()); return 1;
        case GROUP_ORDER_CREW_ENGINE: crew_engine(*t, order.person()); return 1;
        case GROUP_ORDER_POUR_OIL: pour_oil(*t, order.place()); return 1;
        case GROUP_ORDER_ATTACK_WALL:
        case GROUP_ORDER_ATTACK_WALL_ANY_OWNER:
        case GROUP_ORDER_ATTACK_WALL_NO_ENGINES: attack_wall(*t, kind, order.tile()); return 1;
        case GROUP_ORDER_DIG_MOAT:
        case GROUP_ORDER_FILL_MOAT: moat_work(group, *t, kind, order.place()); return 1;
        case GROUP_ORDER_CREW_LEAVES: {
            const PersonRef engine = order.person();
            const Chimp* e = chimp_at(engine.slot);
            if (e == nullptr || e->status != CHIMP_ACTIVE || e->serial != engine.serial || engine.serial == 0) return 1;
            crew_leaves_engine(engine.slot, order.flag());
            return 1;
        }
        case GROUP_ORDER_FIRE_AT_DITCH: fire_at_ditch(*t, order.ditch()); return 1;
        case GROUP_ORDER_LADDERS: set_ladders(*t, order.tile()); return 1;
        case GROUP_ORDER_ARM_COW:
            each_member(*t, [&](int32_t s) {
                Chimp* c = chimp_at(s);
                if (living(c) && thrower(c->type)) c->cow_loaded = 1;
            });
            return 1;
        case GROUP_ORDER_DISBAND: disband_group(*t); return 1;
        default: return 1;
    }
}

int32_t wall_assaults_barred() {
    const NetSession& s = g_net_session;
    return s.networked != 0 && s.setup_options.value_44 != 0 ? 1 : 0;
}

int32_t do_group_order(int32_t group, int32_t order, int32_t target, int32_t serial, int32_t flag) {
    return order_group_action(group, order, target, serial, flag);
}

void player_group_tick() {
    Tribe* t = g_tribe_table.active(current_group);
    if (t == nullptr) return;
    const int32_t group = current_group;
    // 1. The pursuit of the person target.
    if (t->person_target != 0) {
        const Chimp* p = chimp_at(t->person_target);
        if (p == nullptr || p->serial != t->person_target_serial || p->status != CHIMP_ACTIVE || p->dying != 0) {
            t->person_target = 0;
            t->person_target_serial = 0;
        } else if (tile_at(p->dest_x, p->dest_y) != t->person_target_tile) {
            order_group_action(group, GROUP_ORDER_ATTACK_PERSON, t->person_target, t->person_target_serial, 1);
        } else if (t->person_target_delay > 0) {
            --t->person_target_delay;
        } else if (p->tile != t->person_target_last_tile) {
            order_group_action(group, GROUP_ORDER_ATTACK_PERSON, t->person_target, t->person_target_serial, 1);
        }
    } else if (t->stance == 2) {
        // 2. Stance 2 hits back at the newest attacker close by.
        const Chimp* leader = chimp_at(t->leader);
        for (int32_t k = 0; k < TRIBE_ATTACKERS && leader != nullptr; ++k) {
            const int32_t i = ((t->attacker_cursor - k) % TRIBE_ATTACKERS + TRIBE_ATTACKERS) % TRIBE_ATTACKERS;
            const int32_t a = t->attackers[i];
            const Chimp* e = chimp_at(a);
            if (!living(e) || static_cast<int16_t>(e->serial) != t->attacker_serials[i] ||
                lords_allied(e->player, t->owner) || !same_region(*e, *leader)) {
                t->attackers[i] = 0;
                continue;
            }
            const int32_t dx = e->fine_x - leader->fine_x, dy = e->fine_y - leader->fine_y;
            if (dx * dx + dy * dy < COUNTER_RANGE_SQUARED) {
                order_group_action(group, GROUP_ORDER_COUNTER_ATTACK, a, e->serial, 0);
                break;
            }
        }
    }
    // 3. The patrol.
    ++t->task_ticks;
    if (t->task_ticks <= PATROL_PAUSE) return;
    if (t->move_mode != 0) {
        // The next waypoint once every member has finished its route.
        if (group_routes_finished(group) == 0) return;
        t->task_ticks = 0;
        int32_t next = t->waypoint_index + 1;
        if (next >= t->waypoint_count || next >= TRIBE_WAYPOINTS) {
            next = 0;
            if (t->move_mode == -1) {
                t->waypoint_index = 0;
                t->move_mode = 0;
                return;
            }
        }
        t->waypoint_index = static_cast<int16_t>(next);
        const Chimp* leader = chimp_at(t->leader);
        const int32_t clear =
            leader != nullptr && shooter(leader->type) ? PATROL_ENEMY_CLEAR_SHOOTERS : PATROL_ENEMY_CLEAR;
        if (leader == nullptr || leader->enemyD > clear)
            order_group_move(group, t->waypoints[next][0], t->waypoints[next][1], t->move_mode, 0, 0);
    }
    // 4. A one-shot march order.
    if (t->march_order == MARCH_TO_CAMPGROUND) {
        const LordRecord* l = g_lords_state.lord(g_net_session.local_slot);
        if (l != nullptr) {
            const KeyBuilding& camp = l->key_buildings[KEY_BUILDING_CAMPGROUND];
            order_group_move(group, camp.x, camp.y, 0, 0, 0);
        }
    } else if (t->march_order == MARCH_TO_GATHERING_TILE) {
        order_group_move(group, GATHERING_X, GATHERING_Y, 0, 0, 0);
    } else if (t->march_order != 0) {
        move_group_to_spot(group);
    }
    t->march_order = 0;
}

}  // namespace vk
