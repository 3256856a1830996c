#include "military/group_orders.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "people/ranged_targeting.h"
#include "people/troops/engineer.h"
#include "people/tunneller.h"
#include "military/selection.h"
#include "military/sync_selection.h"
#include "net/net_session.h"
#include "world/tile_flags.h"
#include "world/pitch_ditches.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

namespace {

// A move's flood grows by this many tiles until every member has room.
constexpr int32_t FLOOD_STEP = 500;
constexpr int32_t FLOOD_LIMIT = MAP_TILES;
// The border band of the map, where no order leads.
constexpr uint32_t BORDER_FLAGS = 0x30;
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
// The spots around a leader that a group moves to, tried in this order.
constexpr int32_t SPOT_COUNT = 40;
constexpr int8_t SPOT_OFFSETS[SPOT_COUNT][2] = {
    {0, -4},   {0, 4},     {4, 0},    {-4, 0},    {0, -8},  {0, 8},    {8, 0},   {-8, 0},  {4, -4},   {4, 4},
    {-4, 4},   {-4, -4},   {8, -8},   {8, 8},     {-8, 8},  {-8, -8},  {0, -12}, {0, 12},  {12, 0},   {-12, 0},
    {12, -12}, {12, 12},   {-12, 12}, {-12, -12}, {0, -16}, {0, 16},   {16, 0},  {-16, 0}, {16, -16}, {16, 16},
    {-16, 16}, {-16, -16}, {8, -16},  {8, 16},    {-8, 16}, {-8, -16}, {16, -8}, {16, 8},  {-16, 8},  {-16, -8},
};
constexpr int32_t SPOT_FLOOD_LIMIT = 500;
constexpr int32_t SPOT_QUEUE_MAX = 499;
// Any number of engineers may go into an oil smelter.
constexpr int32_t MAX_ORDERED = CHIMP_SLOTS;

bool living(const Chimp* c) { return c != nullptr && c->status == CHIMP_ACTIVE && c->dying == 0; }

bool shooter(int32_t type) { return type == PERSON_ARCHER || type == PERSON_CROSSBOWMAN; }
bool melee(int32_t type) {
    return type == PERSON_TUNNELER || (type >= PERSON_SPEARMAN && type <= PERSON_KNIGHT) || type == PERSON_MONK ||
           type == PERSON_LORD;
}
bool fixed_engine(int32_t type) {
    return type == PERSON_TREBUCHET || type == PERSON_MANGONEL || type == PERSON_BALLISTA;
}

// Every member of the group in bitset order.
template <class F>
void each_member(const Tribe& t, F f) {
    for (int32_t w = 0; w < TRIBE_MEMBER_WORDS; ++w) {
        uint32_t bits = t.members[w];
        while (bits != 0) {
            const int32_t n = w * 16 + __builtin_ctz(bits);
            bits &= bits - 1;
            if (n > 0 && n < CHIMP_SLOTS) f(n);
        }
    }
}

// The spacing of the places a move hands out.
int32_t place_spacing(const Tribe& t, int32_t target_tile) {
    if (t.is_herd != 0) return 3;
    if ((g_world_map.tile_flags[target_tile] & (TILE_WALL | TILE_MOAT)) != 0) return 1;
    return 2;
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

void attack_person(Tribe& t, int32_t kind, const Chimp& target, int32_t person, int32_t serial, int32_t flag) {
    int32_t longest = 0;
    each_member(t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!living(c)) return;
        const bool in_melee = c->ai_status == AI_FIGHTING;
        if ((kind == GROUP_ORDER_COUNTER_ATTACK || kind == GROUP_ORDER_SHOOTERS_COUNTER_ATTACK) && in_melee) return;
        if (shooter(c->type) || c->type == PERSON_MANGONEL || c->type == PERSON_BALLISTA) {
            c->target_type = TARGET_PERSON;
            c->shot_target = static_cast<int16_t>(person);
            c->target_serial = serial;
            c->order_target = static_cast<int16_t>(person);
            c->order_serial = serial;
            if (!shooter(c->type)) c->fire_patience = 10;
            return;
        }
        if (kind == GROUP_ORDER_SHOOTERS_COUNTER_ATTACK) return;
        if (c->type == PERSON_CATAPULT || c->type == PERSON_TREBUCHET) {
            c->target_type = TARGET_TILE;
            c->target_x = target.tile_x;
            c->target_y = target.tile_y;
            c->fire_patience = 10;
            return;
        }
        if (!melee(c->type) || target.type == PERSON_DEER) return;
        if (flag == 1 && in_melee) return;
        walk_member(s, *c, target.tile_x, target.tile_y);
        c->target_type = TARGET_PERSON;
        c->order_target = static_cast<int16_t>(person);
        c->order_serial = serial;
        longest = std::max<int32_t>(longest, c->path_length / 2);
    });
    t.person_target = static_cast<int16_t>(person);
    t.person_target_serial = serial;
    t.person_target_last_tile = target.tile;
    t.person_target_tile = tile_at(target.order_x, target.order_y);
    t.person_target_delay = static_cast<int16_t>(std::max<int32_t>(PURSUIT_DELAY_MIN, 8 * longest));
}

}  // namespace

int32_t order_group_move(int32_t group, int32_t x, int32_t y, int32_t mode, int32_t player_order, int32_t flag) {
    Tribe* t = g_tribe_table.active(group);
    if (t == nullptr || (x == 0 && y == 0) || x < 0 || y < 0 || x >= MAP_ROWS || y >= MAP_ROWS) return 0;
    const int32_t target = tile_at(x, y);
    if (target < 0 || (g_world_map.tile_flags[target] & BORDER_FLAGS) != 0) return 0;
    ++g_tribe_table.move_orders;
    if (player_order != 0) {
        t->move_mode = static_cast<int16_t>(mode);
        const Chimp* leader = chimp_at(t->leader);
        t->waypoints[0][0] = leader != nullptr ? leader->tile_x : static_cast<int16_t>(x);
        t->waypoints[0][1] = leader != nullptr ? leader->tile_y : static_cast<int16_t>(y);
        t->waypoints[1][0] = static_cast<int16_t>(x);
        t->waypoints[1][1] = static_cast<int16_t>(y);
        t->waypoint_index = 1;
        t->waypoint_count = 2;
        t->small_game = 0;
    }
    // The walkers: members in play, not chasing prey, not the fixed engines.
    int32_t walkers = 0;
    each_member(*t, [&](int32_t s) {
        const Chimp* c = chimp_at(s);
        if (living(c) && c->ai_status != AI_HUNTING && !fixed_engine(c->type)) ++walkers;
    });
    // Room around the target: the flood grows until every walker has a
    // spaced place.
    const int32_t spacing = place_spacing(*t, target);
    TileSearcher& ts = g_tile_searcher;
    int32_t limit = FLOOD_STEP;
    ts.flood_from(x, y, -1, -1, limit, FLOOD_FRESH);
    while (ts.search_queue_count() < walkers * spacing && limit + FLOOD_STEP < FLOOD_LIMIT) {
        limit += FLOOD_STEP;
        ts.flood_from(x, y, -1, -1, limit, FLOOD_FRESH);
    }
    const int32_t room = ts.search_queue_count();
    int32_t place = 0;
    each_member(*t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (!living(c) || c->ai_status == AI_HUNTING || fixed_engine(c->type)) return;
        int32_t px = x, py = y;
        const int32_t q = place * spacing;
        if (q < room) {
            py = ts.queue_y[q];
            px = tile_x(ts.search_queue_tile(q), py);
        }
        if (c->type == PERSON_ENGINEER) c->carried = 0;
        if (c->ai_status == AI_FIGHTING) c->look_4_enemy = static_cast<int16_t>(-4 * c->base_step_delay);
        walk_member(s, *c, px, py);
        c->tribe_member = static_cast<int16_t>(place);
        ++place;
    });
    (void)flag;
    t->person_target = 0;
    t->person_target_serial = 0;
    return 1;
}

int32_t order_group_action(int32_t group, int32_t kind, int32_t target, int32_t serial, int32_t flag) {
    if (kind == GROUP_ORDER_DIG_TUNNEL) {
        // The first tunneller of the site's owner that can reach it.
        const Structure* site = g_structure_table.used(target);
        if (site == nullptr || site->serial != serial) return 1;
        if (const int32_t tunneller = free_tunneller_for_site(site->owner, target))
            send_tunneller_to_site(tunneller, target);
        return 1;
    }
    Tribe* t = g_tribe_table.active(group);
    if (t == nullptr) return 0;
    each_member(*t, [&](int32_t s) {
        Chimp* c = chimp_at(s);
        if (living(c) && c->type == PERSON_ENGINEER) c->carried = 0;
    });
    t->person_target = 0;
    t->person_target_serial = 0;
    t->small_game = 0;
    switch (kind) {
        case GROUP_ORDER_STOP:
        case GROUP_ORDER_STOP_AND_FORGET:
            if (kind == GROUP_ORDER_STOP_AND_FORGET) t->move_mode = 0;
            each_member(*t, [&](int32_t s) {
                Chimp* c = chimp_at(s);
                if (!living(c)) return;
                c->target_type = TARGET_CANCELLED;
                c->cow_loaded = 0;
                if (kind == GROUP_ORDER_STOP_AND_FORGET) {
                    g_chimp_manager.stop_chimp_movement(s);
                    c->target_tile = 0;
                    if (c->ai_status == AI_WALK_TO_ORDER) c->ai_status = AI_DECIDE;
                }
            });
            return 1;
        case GROUP_ORDER_ATTACK_PERSON:
        case GROUP_ORDER_COUNTER_ATTACK:
        case GROUP_ORDER_SHOOTERS_COUNTER_ATTACK: {
            const Chimp* p = chimp_at(target);
            if (p == nullptr || p->status == CHIMP_FREE || p->serial != serial || serial == 0) return 0;
            if (p->type == PERSON_RABBIT) t->small_game = 1;
            attack_person(*t, kind, *p, target, serial, flag);
            return 1;
        }
        case GROUP_ORDER_FIRE_AT_PLACE:
        case GROUP_ORDER_THROW_COW: {
            const int32_t place = tile_at(target, serial);
            if (place < 0) return 1;
            // A cow is thrown only while the engine's lord has one in his
            // stores; without, the engines fire stones.
            const LordRecord* owner = g_lords_state.lord(t->owner);
            const bool cow = kind == GROUP_ORDER_THROW_COW && owner != nullptr && owner->cows > 0;
            each_member(*t, [&](int32_t s) {
                Chimp* c = chimp_at(s);
                if (!living(c)) return;
                const bool thrower = c->type == PERSON_CATAPULT || c->type == PERSON_TREBUCHET;
                const bool engine = c->type == PERSON_MANGONEL || c->type == PERSON_BALLISTA || thrower;
                if (!shooter(c->type) && !engine) return;
                if (thrower && cow) {
                    c->target_type = TARGET_COW_TILE;
                    c->target_x = static_cast<int16_t>(target);
                    c->target_y = static_cast<int16_t>(serial);
                    c->target_tile = place;
                    c->aim_x = static_cast<int16_t>(target * 8);
                    c->aim_y = static_cast<int16_t>(serial * 8);
                    c->aim_z = static_cast<int16_t>(g_world_map.height[place]);
                    c->fire_patience = 10;
                    g_chimp_manager.stop_chimp_movement(s);
                    return;
                }
                c->target_type = TARGET_TILE;
                c->target_x = static_cast<int16_t>(target);
                c->target_y = static_cast<int16_t>(serial);
                c->target_tile = tile_at(target, serial);
                c->fire_patience = 10;
                g_chimp_manager.stop_chimp_movement(s);
            });
            return 1;
        }
        case GROUP_ORDER_ATTACK_BUILDING:
        case GROUP_ORDER_ATTACK_BUILDING_ANY_OWNER:
        case GROUP_ORDER_ATTACK_BUILDING_MELEE: {
            const Structure* b = g_structure_table.used(target);
            if (b == nullptr || b->serial != serial) return 1;
            each_member(*t, [&](int32_t s) {
                Chimp* c = chimp_at(s);
                if (!living(c)) return;
                const bool ranged = shooter(c->type) || c->type == PERSON_CATAPULT || c->type == PERSON_TREBUCHET ||
                                    c->type == PERSON_MANGONEL || c->type == PERSON_BALLISTA;
                if (ranged) {
                    if (kind == GROUP_ORDER_ATTACK_BUILDING_MELEE || b->type == BUILDING_PITCH_DITCH) return;
                    c->target_type = TARGET_BUILDING;
                    c->target_building = static_cast<int16_t>(target);
                    c->order_serial = serial;
                    c->fire_patience = 10;
                    return;
                }
                if (!melee(c->type) && c->type != PERSON_BATTERING_RAM) return;
                walk_member(s, *c, b->entrance_x, b->entrance_y);
                c->target_type = TARGET_BUILDING;
                c->target_building = static_cast<int16_t>(target);
                c->order_serial = serial;
            });
            return 1;
        }
        case GROUP_ORDER_ENTER_BUILDING: {
            // Engineers go into an oil smelter, or man a siege-engine site
            // while it has room.
            Structure* b = g_structure_table.used(target);
            if (b == nullptr || b->serial != serial) return 1;
            const bool smelter = b->type == BUILDING_OIL_SMELTER;
            int32_t places =
                smelter ? MAX_ORDERED : g_structure_table.siege_engine_crew_size(target) - b->workers_present;
            each_member(*t, [&](int32_t s) {
                Chimp* c = chimp_at(s);
                if (places <= 0 || !living(c) || c->type != PERSON_ENGINEER) return;
                walk_member(s, *c, b->entrance_x, b->entrance_y);
                c->target_building = static_cast<int16_t>(target);
                c->target_serial = serial;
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
            return 1;
        }
        case GROUP_ORDER_CREW_ENGINE: {
            Chimp* engine = chimp_at(target);
            if (engine == nullptr || engine->serial != serial || engine->status != CHIMP_ACTIVE) return 1;
            int32_t missing = engine_crew_missing(target);
            each_member(*t, [&](int32_t s) {
                Chimp* c = chimp_at(s);
                if (missing <= 0 || !living(c) || c->type != PERSON_ENGINEER) return;
                walk_member(s, *c, engine->tile_x, engine->tile_y);
                c->target_type = TARGET_CREW_ENGINE;
                c->order_target = static_cast<int16_t>(target);
                c->order_serial = serial;
                c->carried = 0;
                deselect_chimp(s);
                trim_sync_selection(c->player, s, 0);
                --missing;
            });
            return 1;
        }
        case GROUP_ORDER_POUR_OIL:
            if (tile_at(target, serial) < 0) return 1;
            each_member(*t, [&](int32_t s) {
                Chimp* c = chimp_at(s);
                if (!living(c) || c->type != PERSON_ENGINEER) return;
                c->target_type = OIL_TARGET_CHOSEN;
                c->target_x = static_cast<int16_t>(target);
                c->target_y = static_cast<int16_t>(serial);
                c->target_tile = tile_at(target, serial);
                c->order_x = static_cast<int16_t>(target);
                c->order_y = static_cast<int16_t>(serial);
                deselect_chimp(s);
                trim_sync_selection(c->player, s, 0);
                g_chimp_manager.stop_chimp_movement(s);
            });
            return 1;
        case GROUP_ORDER_ATTACK_WALL:
        case GROUP_ORDER_ATTACK_WALL_ANY_OWNER:
        case GROUP_ORDER_ATTACK_WALL_NO_ENGINES: {
            if (target < 0 || target >= MAP_TILES || kind == GROUP_ORDER_ATTACK_WALL_NO_ENGINES) return 1;
            const int32_t y = TILE_ROW[target], x = tile_x(target, y);
            each_member(*t, [&](int32_t s) {
                Chimp* c = chimp_at(s);
                if (!living(c)) return;
                if (c->type != PERSON_CATAPULT && c->type != PERSON_TREBUCHET && c->type != PERSON_MANGONEL &&
                    c->type != PERSON_BALLISTA)
                    return;
                c->target_type = TARGET_WALL_TILE;
                c->target_x = static_cast<int16_t>(x);
                c->target_y = static_cast<int16_t>(y);
                c->fire_patience = 10;
            });
            return 1;
        }
        case GROUP_ORDER_FIRE_AT_DITCH: {
            // Archers shoot fire at the pitch ditch's tile centre.
            if (target <= 0 || target >= PITCH_DITCH_SLOTS) return 1;
            const PitchDitch& d = g_world_map.pitch_ditches.entries[target];
            if (d.player == 0 || d.serial != serial) return 1;
            each_member(*t, [&](int32_t s) {
                Chimp* c = chimp_at(s);
                if (!living(c) || c->type != PERSON_ARCHER) return;
                c->target_type = TARGET_PITCH_DITCH;
                c->order_target = static_cast<int16_t>(target);
                c->order_serial = serial;
                c->target_x = d.x;
                c->target_y = d.y;
                c->target_tile = d.tile;
            });
            return 1;
        }
        case GROUP_ORDER_LADDERS: {
            // Laddermen take spots along the enemy walls near the tile.
            const Chimp* leader = chimp_at(t->leader);
            if (target <= 0 || target >= MAP_TILES || !living(leader)) return 1;
            int32_t men = 0;
            each_member(*t, [&](int32_t s) {
                const Chimp* c = chimp_at(s);
                if (living(c) && c->type == PERSON_LADDERMAN) ++men;
            });
            if (men == 0) return 1;
            TileSearcher& ts = g_tile_searcher;
            const int32_t spots =
                ts.attack_spots_near_enemy_walls(target, men, g_world_map.region_id[leader->tile], t->owner);
            int32_t k = 0;
            each_member(*t, [&](int32_t s) {
                Chimp* c = chimp_at(s);
                if (k >= spots || !living(c) || c->type != PERSON_LADDERMAN) return;
                const int32_t spot = ts.attack_spots[k][0], wall = ts.attack_spots[k][1];
                ++k;
                const int32_t y = TILE_ROW[spot];
                walk_member(s, *c, tile_x(spot, y), y);
                c->ai_status = wall != 0 ? AI_WALK_TO_WALL : AI_WALK_TO_ORDER;
            });
            return 1;
        }
        case GROUP_ORDER_ARM_COW:
            each_member(*t, [&](int32_t s) {
                Chimp* c = chimp_at(s);
                if (living(c) && (c->type == PERSON_CATAPULT || c->type == PERSON_TREBUCHET)) c->cow_loaded = 1;
            });
            return 1;
        case GROUP_ORDER_DISBAND:
            each_member(*t, [&](int32_t s) {
                Chimp* c = chimp_at(s);
                if (!living(c)) return;
                if (c->type == PERSON_TUNNELER || (c->type >= PERSON_ARCHER && c->type <= PERSON_ENGINEER) ||
                    c->type == PERSON_MONK)
                    g_chimp_manager.disband_troop(s);
            });
            return 1;
        default: return 1;
    }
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
        } else if (tile_at(p->order_x, p->order_y) != t->person_target_tile) {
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
                lords_allied(e->player, t->owner)) {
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
    if (t->move_mode != 0 && t->waypoint_count > 0) {
        bool walking = false;
        each_member(*t, [&](int32_t s) {
            const Chimp* c = chimp_at(s);
            if (living(c) && c->ai_status == AI_WALK_TO_ORDER) walking = true;
        });
        if (walking) return;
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

void move_group_to_spot(int32_t group) {
    const Tribe* t = g_tribe_table.active(group);
    if (t == nullptr) return;
    const Chimp* leader = chimp_at(t->leader);
    if (!living(leader)) return;
    const int32_t first = t->spot > 0 ? t->spot % SPOT_COUNT : 0;
    for (int32_t k = first; k < SPOT_COUNT; ++k) {
        const int32_t x = leader->tile_x + SPOT_OFFSETS[k][0], y = leader->tile_y + SPOT_OFFSETS[k][1];
        const int32_t tile = tile_at(x, y);
        if (tile < 0 || (g_world_map.tile_flags[tile] & BORDER_FLAGS) != 0) continue;
        if (group_fits_spot(group, leader->tile_x, leader->tile_y, x, y) == 0) continue;
        order_group_move(group, x, y, 0, 0, 0);
        return;
    }
}

int32_t group_fits_spot(int32_t group, int32_t leader_x, int32_t leader_y, int32_t x, int32_t y) {
    const Tribe* t = g_tribe_table.active(group);
    const int32_t from = tile_at(leader_x, leader_y), to = tile_at(x, y);
    if (t == nullptr || from < 0 || to < 0) return 0;
    const WorldMap& m = g_world_map;
    if (m.region_id[to] != m.region_id[from]) return 0;
    // Every living member needs a queue tile of a flood from the spot on
    // which no still person of another group stands.
    TileSearcher& ts = g_tile_searcher;
    ts.flood_avoiding_units(x, y, -1, -1, SPOT_FLOOD_LIMIT, FLOOD_FRESH);
    const int32_t spacing = (m.tile_flags[to] & TILE_WALL) != 0 ? 1 : 2;
    const int32_t room = ts.search_queue_count();
    int32_t n = 0;
    bool fits = true;
    each_member(*t, [&](int32_t s) {
        if (!fits || !living(chimp_at(s))) return;
        const int32_t q = n * spacing;
        ++n;
        if (q >= room || q >= SPOT_QUEUE_MAX) {
            fits = false;
            return;
        }
        const int32_t tile = ts.search_queue_tile(q);
        for (int32_t p = 1; p < CHIMP_SLOTS; ++p) {
            const Chimp* o = chimp_at(p);
            if (!living(o) || o->tile != tile || o->tribe == group) continue;
            if (o->ai_status != AI_WALK_TO_ORDER && o->path_length == 0) fits = false;
        }
    });
    return fits ? 1 : 0;
}

}  // namespace vk
