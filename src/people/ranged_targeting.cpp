/*
 * Picks what a shooting person aims at, works out where the shot is meant to land, and launches
 * it. find_ranged_target honours a standing order first and only then searches the lord's enemy
 * list; its answer stays on the shooter in shot_target, the aim point, target_serial and
 * shot_range. aim_shot_at_chimp and scatter_aim_point turn that into a spoiled aim point, which
 * launch_missile takes as plain coordinates. Siege engines without a person to shoot at use
 * aim_engine_at_target, which remembers a wall tile between calls. The last two functions serve
 * spearmen pushing laddermen off a wall. Positions are in fine units, eight to a tile.
 */
#include "people/ranged_targeting.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "net/game_sync.h"
#include "people/chimp_behaviours.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/core/random_table.h"
#include "world/pitch_ditches.h"
#include "world/screen_order.h"
#include "world/tile_faces.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdlib>

namespace vk {

namespace {

// Facing 0 points to lower y and the numbers go round in eighths, so odd facings are the
// diagonals. Both tables are indexed with facing & 7.
constexpr int8_t FACING_DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int8_t FACING_DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// The across direction of a shot's scatter by the engine's facing.
constexpr int8_t ACROSS_DX[8] = {1, 1, 0, -1, 1, -1, 0, 1};
constexpr int8_t ACROSS_DY[8] = {0, 1, 1, 1, 0, -1, 1, -1};

// Saturates instead of wrapping: 40,000 becomes 32,767, so an oversized aim stays on its own side
// of the map.
int16_t s16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }
bool tile_ok(int32_t tile) { return tile >= 0 && tile < MAP_TILES; }
const LordRecord* lord_record(int32_t lord) {
    return lord >= 0 && lord < LORD_RECORDS ? &g_lords_state.lords[lord] : nullptr;
}
int32_t height_of(const Chimp& c) { return c.z + c.jump; }

// An owner outside the lord table is on nobody's team, so the target checks below treat such a
// person as an enemy.
bool same_team(int32_t a, int32_t b) {
    if (a < 0 || a >= LORD_RECORDS || b < 0 || b >= LORD_RECORDS) return false;
    return g_lords_state.game.teams[a] == g_lords_state.game.teams[b];
}

// Slots are reused, so a remembered slot counts only while the serial stored with it still
// matches; otherwise the result is null.
Chimp* live_person(int32_t slot, int32_t serial) {
    Chimp* c = chimp_at(slot);
    return c != nullptr && c->status != CHIMP_FREE && c->serial == serial ? c : nullptr;
}

// A stale group number, whose serial has moved on, reads as 0, the same as having no group.
int32_t group_of(const Chimp& c) {
    return c.tribe > 0 && group_serial_matches(c.tribe, c.tribe_serial) != 0 ? c.tribe : 0;
}

// The larger of the two axis distances, not the straight line: 30 across and 40 down give 40.
// Ranges and scores are both measured this way.
int32_t fine_distance(const Chimp& a, const Chimp& b) {
    return std::max(std::abs(a.fine_x - b.fine_x), std::abs(a.fine_y - b.fine_y));
}

void set_aim(Chimp& s, int32_t x, int32_t y, int32_t z) {
    s.aim_x = s16(x);
    s.aim_y = s16(y);
    s.aim_z = s16(z);
}

// The bow pose: 1 when the target lies more than 70 below, -1 more than 70
// above; set only for a short clear flight.
void set_aim_elevation(Chimp& s, const Chimp& t, int32_t clear) {
    if (clear > 100) return;
    // Positive when the target stands higher, hence the inverted signs: -1 is the pose for
    // shooting up.
    const int32_t d = height_of(t) - height_of(s);
    s.aim_elevation = static_cast<int16_t>(d < -70 ? 1 : d > 70 ? -1 : 0);
}

// Returns 0 for a blocked line. The 30 added at the shooter matches the height at which
// launch_missile releases an arrow or bolt; change both together, or shots leave from a point that
// was not tested.
int32_t clear_flight(const Chimp& s, const Chimp& t) {
    return line_of_flight_clear(s.fine_x, s.fine_y, height_of(s) + 30, t.fine_x, t.fine_y, height_of(t) + 26);
}

// A pursuing troop whose target is gone walks back to where it started.
bool walk_back(int32_t slot, Chimp& s) {
    if (s.military == 0 || s.pursuit_home[0] <= 0 || s.pursuit_home[1] <= 0) return false;
    s.ai_status = AI_WALK_TO_ORDER;
    // The start tile is copied and then cleared before the walk begins, so one pursuit leads to
    // one walk back. Coordinates of 0 or less mean that no start is recorded.
    const int32_t hx = s.pursuit_home[0], hy = s.pursuit_home[1];
    s.pursuit_home[0] = s.pursuit_home[1] = 0;
    g_chimp_manager.walk_to_tile(slot, hx, hy, ROUTE_NEW_SEARCH);
    s.sloth = 0;
    s.target_tile = 0;
    return true;
}

// The engineer and the engines (catapult, trebuchet, mangonel, siege tower,
// ram, portable shield, ballista; not the siege tent).
bool is_engine_or_engineer(int32_t t) {
    return t == PERSON_ENGINEER || t == PERSON_CATAPULT || t == PERSON_TREBUCHET || t == PERSON_MANGONEL ||
           t == PERSON_SIEGE_TOWER || t == PERSON_BATTERING_RAM || t == PERSON_PORTABLE_SHIELD ||
           t == PERSON_BALLISTA;
}

// A building's footprint centre in fine units and its height.
void building_aim(const Structure& b, int32_t& x, int32_t& y, int32_t& z) {
    // Half the footprint is added in fine units: a building at tile 10 with size 3 gives 80 + 12 =
    // 92.
    x = b.tile_x * 8 + b.footprint_size * 8 / 2;
    y = b.tile_y * 8 + b.footprint_size * 8 / 2;
    z = tile_ok(b.tile) ? tile_top_height(g_world_map, b.tile) : 0;
}

}  // namespace

// Every type not listed shoots arrows, so a new shooter type needs its own case here before its
// range and launch are right.
int32_t shooter_missile_kind(int32_t type) {
    switch (type) {
        case PERSON_CROSSBOWMAN: return MISSILE_KIND_BOLT;
        case PERSON_CATAPULT: return MISSILE_KIND_CATAPULT_STONE;
        case PERSON_TREBUCHET: return MISSILE_KIND_TREBUCHET_STONE;
        case PERSON_MANGONEL: return MISSILE_KIND_MANGONEL_SHOT;
        case PERSON_BALLISTA: return MISSILE_KIND_BALLISTA_BOLT;
        default: return MISSILE_KIND_ARROW;
    }
}

// The bounds check matters because launch_missile also accepts kind -1, which must not index the
// table; such kinds have range 0.
int32_t missile_kind_range(int32_t kind) {
    if (kind < 0 || kind >= MISSILE_KIND_COUNT) return 0;
    return MISSILE_KIND_TABLE[kind].range;
}

// Returns 1 when the shooter has something to do and 0 when it has nothing to shoot now. A 1 also
// covers a pursuer that was just sent walking back, and then no new aim has been set. Orders that
// are no longer valid become TARGET_CANCELLED on the way.
int32_t find_ranged_target(int32_t shooter) {
    Chimp* sp = chimp_at(shooter);
    if (sp == nullptr) return 0;
    Chimp& s = *sp;
    const int32_t kind = shooter_missile_kind(s.type);
    const bool lobbing = kind == MISSILE_KIND_CATAPULT_STONE || kind == MISSILE_KIND_TREBUCHET_STONE;
    const bool engine_aim = kind == MISSILE_KIND_MANGONEL_SHOT || kind == MISSILE_KIND_BALLISTA_BOLT;
    // A catapult or trebuchet out of stones loses its order, except an order to fling a cow, which
    // does not depend on the stones.
    if (lobbing && s.ammunition <= 0 && s.target_type != TARGET_COW_TILE) {
        s.target_type = TARGET_CANCELLED;
        return 0;
    }
    const int32_t range = missile_kind_range(kind);
    const WorldMap& map = g_world_map;

    if (s.target_type == TARGET_PERSON) {
        const Chimp* t = live_person(s.order_target, s.order_serial);
        const bool valid = t != nullptr && t->status == CHIMP_ACTIVE && t->dying == 0 &&
                           in_death_animation(s.order_target) == 0 && t->ai_status != AI_ANIMAL_CARCASS &&
                           !same_team(s.player, t->player);
        if (valid) {
            // Standing higher lengthens the reach by half the difference: 60 above the target adds
            // 30 fine units. Standing lower costs nothing.
            const int32_t bonus = std::max(0, (height_of(s) - height_of(*t)) / 2);
            // Out of range keeps the order, so the shooter can fire as soon as the target comes
            // near enough.
            if (fine_distance(s, *t) > range + bonus) return 0;
            const int32_t clear = clear_flight(s, *t);
            // With a clear line the shot is tied to the person by slot and serial. Mangonel and
            // ballista skip this and aim at the place where he stands, as does any other shooter
            // but the hunter when the line is blocked.
            if (clear != 0 && !engine_aim) {
                s.shot_target = s.order_target;
                s.target_serial = t->serial;
                s.shot_range = s16(clear);
                set_aim_elevation(s, *t, clear);
                chimp_at(s.order_target)->incoming_missile = 1;
                return 1;
            }
            // A hunter holds his fire, and keeps his order, until the line to the animal is clear.
            if (s.type == PERSON_HUNTER) return 0;
            s.shot_target = SHOT_AT_PERSON_PLACE;
            set_aim(s, t->fine_x, t->fine_y, height_of(*t));
            return 1;
        }
        // The ordered person is dead, gone or no longer an enemy. Without a walk back the
        // cancelled order falls through the switch below, and all but the lobbing engines look for
        // a new target at once.
        s.target_type = TARGET_CANCELLED;
        if (walk_back(shooter, s)) return 1;
    }

    // These orders set an aim point without testing range or line of flight; the caller gets 1 as
    // long as the thing aimed at still exists.
    switch (s.target_type) {
        case TARGET_PITCH_DITCH: {
            // For this order target_building holds the index of a pitch ditch. Index 0 is not a
            // ditch, and the serial rejects an entry that was reused since the order. The aim is
            // the middle of the tile, hence the 4.
            const int32_t e = s.target_building;
            const PitchDitch* d = e > 0 && e < PITCH_DITCH_SLOTS ? &map.pitch_ditches.entries[e] : nullptr;
            if (d != nullptr && d->player != 0 && d->serial == s.order_serial) {
                const int32_t t = tile_at(d->x, d->y);
                set_aim(s, d->x * 8 + 4, d->y * 8 + 4, t >= 0 ? map.height[t] : 0);
                s.shot_target = SHOT_AT_AIM_POINT;
                return 1;
            }
            s.target_type = TARGET_CANCELLED;
            return 0;
        }
        case TARGET_BUILDING: {
            const Structure* b = g_structure_table.used(s.target_building);
            // The serial check drops the order when another building has taken over the slot.
            if (b != nullptr && b->serial == s.order_serial) {
                int32_t x, y, z;
                building_aim(*b, x, y, z);
                set_aim(s, x, y, z);
                s.shot_target = SHOT_AT_AIM_POINT;
                return 1;
            }
            s.target_type = TARGET_CANCELLED;
            return 0;
        }
        case TARGET_WALL_TILE: {
            const int32_t t = tile_at(s.target_x, s.target_y);
            if (t >= 0 && (map.tile_flags[t] & TILE_WALL) != 0) {
                // Aims halfway up the wall: a base of 20 and a top of 100 give 60. The order ends
                // once the tile loses its wall flag.
                set_aim(s, s.target_x * 8, s.target_y * 8,
                        map.base_height[t] + (map.height[t] - map.base_height[t]) / 2);
                s.shot_target = SHOT_AT_AIM_POINT;
                return 1;
            }
            s.target_type = TARGET_CANCELLED;
            return 0;
        }
        case TARGET_TILE:
        case TARGET_COW_TILE: {
            const int32_t t = tile_at(s.target_x, s.target_y);
            // Bare ground cannot be destroyed, so this order has no end of its own and stays until
            // something else replaces it.
            s.aim_elevation = -1;
            set_aim(s, s.target_x * 8, s.target_y * 8, t >= 0 ? map.height[t] : 0);
            s.shot_target = SHOT_AT_AIM_POINT;
            return 1;
        }
        default: break;
    }
    // Catapults and trebuchets do not pick persons for themselves; without an order they stop
    // here, and aim_engine_at_target finds them walls.
    if (lobbing) {
        s.target_type = TARGET_CANCELLED;
        return 0;
    }

    // A search through the lord's enemy list.
    const LordRecord* lord = lord_record(s.player);
    if (lord == nullptr) return 0;
    const int32_t count = std::clamp(lord->enemy_count, 0, 1000);
    const int32_t group = group_of(s);
    int32_t best = 0, best_score = 0, best_clear = 0;
    int32_t calm = 0, calm_score = 0, calm_clear = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t e = lord->enemy_list[i];
        const Chimp* c = chimp_at(e);
        if (c == nullptr || c->status != CHIMP_ACTIVE || c->dying != 0) continue;
        const int32_t et = c->type;
        if (et == PERSON_TRADER || et == PERSON_TRADER_HORSE || et == PERSON_GHOST || same_team(s.player, c->player))
            continue;
        // Rabbits are left alone by hunters, and by others unless their group allows shooting
        // them.
        if (et == PERSON_RABBIT && (s.type == PERSON_HUNTER || group == 0 || group_allows_rabbits(group) == 0))
            continue;
        if (et == PERSON_WOLF && group_herd_released(group_of(*c)) == 0) continue;
        const int32_t bonus = std::max(0, (height_of(s) - height_of(*c)) / 2);
        const int32_t d = fine_distance(s, *c);
        if (d > range + bonus) continue;
        // The lowest score wins. Each shooter already aiming at a person adds 50, which spreads
        // the fire: at distance 200 with two claims the score is 300, and an unclaimed enemy at
        // 260 is preferred.
        int32_t score = d + 50 * c->aim_claims;
        if (kind == MISSILE_KIND_MANGONEL_SHOT) {
            // A mangonel considers only engineers and engines. The two ranges rely on the order of
            // the person constants, so a type inserted between them would become a target too.
            if (!(et == PERSON_ENGINEER || (et >= PERSON_CATAPULT && et <= PERSON_MANGONEL) ||
                  (et >= PERSON_SIEGE_TOWER && et <= PERSON_BALLISTA)))
                continue;
        } else if (kind == MISSILE_KIND_BALLISTA_BOLT) {
            // At a base score of 100, pikemen, swordsmen and knights stay at 100, engines and
            // engineers become 300, light troops and laddermen 700, and everyone else 1,400.
            if (et == PERSON_ARCHER || et == PERSON_CROSSBOWMAN || et == PERSON_SPEARMAN || et == PERSON_MACEMAN ||
                et == PERSON_LADDERMAN)
                score = 5 * score + 200;
            else if (et == PERSON_PIKEMAN || et == PERSON_SWORDSMAN || et == PERSON_KNIGHT) {
            } else if (is_engine_or_engineer(et)) score = 2 * score + 100;
            else score = 2 * (5 * score + 200);
        } else {
            // For arrows and bolts, people in the keep of a player slot nobody holds count a
            // third. At a base of 100, a mangonel or ballista then stays at 100, an archer becomes
            // 175, an engineer or lord 300, other foot troops 700, a ladderman 1,000 and the rest
            // 1,400.
            if (c->in_keep != 0 && player_slot_used(c->player) == 0) score /= 3;
            if (et == PERSON_ARCHER || et == PERSON_CROSSBOWMAN) score += 75;
            else if (chimp_is_foot_troop_type(et)) score = 5 * score + 200;
            else if (et == PERSON_LADDERMAN) score = 7 * score + 300;
            else if (et == PERSON_ENGINEER || et == PERSON_CATAPULT || et == PERSON_TREBUCHET || et == PERSON_LORD)
                score = 2 * score + 100;
            else if (et == PERSON_MANGONEL || et == PERSON_BALLISTA) {
            } else score = 2 * (5 * score + 200);
        }
        // A candidate that beats the best score, or the best score of those
        // no missile is aimed at, must have a clear line; it then becomes
        // the best, and without a missile coming also the best unthreatened.
        const bool better = best == 0 || score < best_score;
        const bool calmer = calm == 0 || score < calm_score;
        if (!better && !calmer) continue;
        // The line of flight is tested last, and only for candidates that could still win, so most
        // of a long list need not pay for it.
        const int32_t clear = clear_flight(s, *c);
        if (clear == 0) continue;
        best = e;
        best_score = score;
        best_clear = clear;
        if (c->incoming_missile == 0) {
            calm = e;
            calm_score = score;
            calm_clear = clear;
        }
    }
    if (best == 0) return 0;
    int32_t chosen = best, clear = best_clear;
    // Prefers someone no missile is flying at, as long as his score is under one and a half times
    // the best: against a best of 200, 290 is taken (580 < 600) and 300 is not.
    if (calm != 0 && 2 * calm_score < 3 * best_score) chosen = calm, clear = calm_clear;
    Chimp& t = *chimp_at(chosen);
    // These engines shoot at the spot, so they neither claim the person nor mark a missile as
    // coming.
    if (engine_aim) {
        s.shot_target = SHOT_AT_PERSON_PLACE;
        set_aim(s, t.fine_x, t.fine_y, height_of(t));
        return 1;
    }
    // The count on the target and the slot kept in aim_claim belong together: the slot tells on
    // whom this shooter raised the count.
    ++t.aim_claims;
    s.shot_target = static_cast<int16_t>(chosen);
    s.aim_claim = static_cast<int16_t>(chosen);
    s.target_serial = t.serial;
    s.shot_range = s16(clear);
    set_aim_elevation(s, t, clear);
    t.incoming_missile = 1;
    return 1;
}

// Gives the size of the scatter for a shot. Shooting down, a troop gets 0 and an engine a fixed
// amount; shooting level or up, it grows with the climb. For a catapult, a climb of 100 becomes
// 150, plus 40 makes 190.
int32_t height_spread(int32_t type, int32_t shooter_height, int32_t aim_height) {
    if (shooter_height > aim_height) {
        return type == PERSON_CATAPULT || type == PERSON_BALLISTA ? 20
               : type == PERSON_TREBUCHET                         ? 50
               : type == PERSON_MANGONEL                          ? 60
                                                                  : 0;
    }
    int32_t e = aim_height - shooter_height;
    // The climb counts half as much again above 75, so the step is sudden: 75 stays 75, but 76
    // becomes 114.
    if (e > 75) e += e / 2;
    e += type == PERSON_CATAPULT || type == PERSON_BALLISTA ? 40
         : type == PERSON_TREBUCHET                         ? 60
         : type == PERSON_MANGONEL                          ? 70
                                                            : 0;
    if (e <= 0) e = 0;
    return std::min(e, 280);
}

// Sets the aim point for a shot at a person, leading him if he walks, and then may spoil it by the
// height difference. Without a living slot to aim at, the stored aim point is scattered instead,
// which takes an extra random draw.
void aim_shot_at_chimp(int32_t shooter, int32_t target, int32_t lead_speed) {
    Chimp* sp = chimp_at(shooter);
    if (sp == nullptr) return;
    Chimp& s = *sp;
    const Chimp* t = target > 0 ? chimp_at(target) : nullptr;
    if (t != nullptr && t->status == CHIMP_FREE) t = nullptr;
    if (t == nullptr) {
        scatter_aim_point(shooter, s.aim_x, s.aim_y, s.aim_z);
    } else if (t->walk_state != WALK_PATH) {
        set_aim(s, t->tile_x * 8, t->tile_y * 8, height_of(*t));
    } else {
        // A walker is led along his facing, less the slower he steps. With lead_speed 30 the base
        // is 39: 39 / 16 = 2 units at a step delay of 1, 39 / 32 = 1 at a delay of 2, and 39 / 8 =
        // 4 with a speed bonus.
        int32_t lead = lead_speed * 133 / 100;
        lead /= t->speed_bonus > 0 ? 8 : (t->step_delay <= 1 ? 16 : 16 * t->step_delay);
        const int32_t f = t->facing & 7;
        set_aim(s, t->tile_x * 8 + lead * FACING_DX[f], t->tile_y * 8 + lead * FACING_DY[f], height_of(*t));
    }

    // Shooting upward scatters; an engine scatters always.
    const int32_t e = height_spread(s.type, height_of(s), s.aim_z);
    RandomTable& random = g_random_table;
    random.next_random_a();
    const int32_t v = random.value_a;
    // The spread is also the chance: with a spread of 40, a remainder of 40 or more leaves the aim
    // untouched.
    if (v % 300 >= e) return;
    const int32_t t_random = t != nullptr ? t->random : 0;
    switch (v & 7) {
        case 0:
        case 1: {
            // Sideways scatter is centred on the aim: a spread of 120 gives a size of 30 and
            // shifts x and y by -15 to 14.
            const int32_t sz = std::max(e / 4, 1);
            s.aim_x = s16(s.aim_x + std::abs(s.random + v / 512) % sz - sz / 2);
            s.aim_y = s16(s.aim_y + std::abs(v + t_random) % sz - sz / 2);
            break;
        }
        case 6:
        case 7: {
            const int32_t sz = std::max(e / 6, 1);
            s.aim_z = s16(s.aim_z + std::abs(v + t_random) % sz + 40);
            break;
        }
        default: {
            const int32_t sz = std::max(e / 6, 1);
            const int32_t d = std::abs(s.random + v) % sz + 20;
            // Lowers the shot by at least 20, but raises it by the same amount when lowering would
            // bring the aim under 8.
            s.aim_z = s16(s.aim_z < d + 8 ? s.aim_z + d : s.aim_z - d);
            break;
        }
    }
}

// Moves the aim off (x, y, z) by amounts that depend on the engine type and stores it. The offsets
// are taken along and across the engine's facing, so the facing must be set before the call. One
// random value supplies all three offsets through different divisors.
void scatter_aim_point(int32_t engine, int32_t x, int32_t y, int32_t z) {
    Chimp* cp = chimp_at(engine);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    const int32_t dist = std::max(std::abs(c.fine_x - x), std::abs(c.fine_y - y));
    RandomTable& random = g_random_table;
    random.next_random_a();
    const int32_t v = random.value_a;
    int32_t along = 0, across = 0, dz = 0;
    switch (c.type) {
        case PERSON_TREBUCHET:
            along = (v & 3) == 0 ? v % 96 - 48 : 0;
            across = (v / 256) % 96 - 48;
            dz = (v / 128) % 32 - 16;
            break;
        case PERSON_CATAPULT:
            // Not centred: a remainder of 0 to 127 gives -96 to 31, and since a negative value
            // lands farther out, catapult stones tend to overshoot.
            along = v % 128 - 96;
            across = (v / 256) % 96 - 48;
            dz = (v / 128) % 64 - 48;
            break;
        case PERSON_MANGONEL:
            along = v % 224 - 112;
            across = (v / 256) % 128 - 64;
            dz = (v / 128) % 128 - 64;
            break;
        // A ballista has no scatter, yet the random draw above has been made and the height limits
        // below still apply.
        case PERSON_BALLISTA: break;
        default:
            along = v % 96 - 48;
            across = (v / 256) % 80 - 40;
            dz = (v / 128) % 80 - 40;
            break;
    }
    const int32_t aim_z = std::clamp(z + dz, 8, 250);
    // Keeps a near shot from falling behind the engine. At distance 40, an offset of 100 is halved
    // to 50, is still more than 40, and is turned round to land 50 beyond the target.
    if (along > dist / 2) {
        along /= 2;
        across /= 2;
    }
    if (along > dist) along = -along;
    const int32_t f = c.facing & 7;
    // A diagonal facing moves both x and y, so the offsets are cut to three quarters to keep the
    // scatter about as wide: 48 becomes 36.
    if ((f & 1) != 0) {
        along = along * 3 / 4;
        across = across * 3 / 4;
    }
    set_aim(c, x - along * FACING_DX[f] + across * ACROSS_DX[f], y - along * FACING_DY[f] + across * ACROSS_DY[f],
            aim_z);
}

// Tries the ordered building, then the wall tile remembered from an earlier call, then a search in
// a single direction. Returns 1 with a scattered aim stored, or 0; each failed search turns the
// next one by an eighth, so the caller has to call repeatedly to look all round.
int32_t aim_engine_at_target(int32_t engine) {
    Chimp* cp = chimp_at(engine);
    if (cp == nullptr) return 0;
    Chimp& c = *cp;
    const WorldMap& map = g_world_map;
    const bool catapult = c.type == PERSON_CATAPULT;
    const int32_t search_range = catapult ? 80 : 200;
    if ((catapult || c.type == PERSON_TREBUCHET) && c.ammunition <= 0) return 0;

    if (c.target_type == TARGET_BUILDING) {
        const Structure* b = g_structure_table.used(c.target_building);
        if (b == nullptr || b->serial != c.order_serial) {
            c.target_type = TARGET_CANCELLED;
            return 0;
        }
        int32_t x, y, z;
        building_aim(*b, x, y, z);
        scatter_aim_point(engine, x, y, z);
        return 1;
    }
    const int32_t w = c.engine_target_tile;
    // A remembered wall is kept only while it rises more than 30 above its base; once battered
    // lower, the engine looks for another.
    if (w > 0 && w < MAP_TILES && (map.tile_flags[w] & TILE_WALL) != 0 && map.height[w] > map.base_height[w] + 30) {
        const int32_t wy = TILE_ROW[static_cast<size_t>(w)], wx = tile_x(w, wy);
        scatter_aim_point(engine, wx * 8, wy * 8, map.base_height[w] + (map.height[w] - map.base_height[w]) / 2);
        return 1;
    }
    TileSearcher& s = g_tile_searcher;
    const int32_t dir = (c.facing + c.search_turn) & 7;
    if (s.find_engine_wall_target(search_range, c.tile_x, c.tile_y, dir, 70, 0) != 0) {
        // The engine turns to the found direction before scatter_aim_point reads its facing.
        c.facing = static_cast<int16_t>(dir);
        // The facing as seen on the rotated map; the added 8 keeps it positive, so direction 1
        // under rotation 3 gives 6.
        c.view_facing = static_cast<int16_t>(((dir - g_world_map.rotation) % 8 + 8) % 8);
        c.search_turn = 0;
        c.engine_target_tile = s.result_a[2];
        const int32_t t = s.result_a[2];
        scatter_aim_point(engine, s.result_a[0] * 8, s.result_a[1] * 8, tile_ok(t) ? map.height[t] - 45 : 0);
        return 1;
    }
    c.search_turn = static_cast<uint8_t>(c.search_turn + 1);
    // After 16 failures, two full turns, a catapult gives up its place and moves on; other engines
    // go on searching from where they stand.
    if (c.search_turn >= 16 && catapult) {
        c.ai_status = AI_CATAPULT_MOVING_ON;
        c.phase = 1;
    }
    // A negative tile fails the test above, so the next call searches again.
    c.engine_target_tile = -50;
    return 0;
}

// Releases the missile from the weapon's own height and, for some kinds, an offset by facing. The
// result is what spawn_missile returns.
int32_t launch_missile(int32_t shooter, int32_t kind, int32_t x, int32_t y, int32_t z) {
    Chimp* sp = chimp_at(shooter);
    if (sp == nullptr) return 0;
    Chimp& s = *sp;
    static constexpr int8_t CATAPULT_DX[8] = {0, 4, 7, 4, 0, -4, -7, -4};
    static constexpr int8_t CATAPULT_DY[8] = {-7, -4, 0, 4, 7, 4, 0, -4};
    static constexpr int8_t MANGONEL_DX[8] = {0, 0, 0, -1, 0, -2, 0, 1};
    static constexpr int8_t MANGONEL_DY[8] = {-2, 0, 0, 1, 0, 2, 0, -1};
    static constexpr int8_t OIL_DX[8] = {-10, 10, 10, 10, 0, -10, -10, -10};
    static constexpr int8_t OIL_DY[8] = {0, -4, 0, 4, 4, 4, 0, -4};
    const int32_t f = s.facing & 7;
    int32_t sx = s.fine_x, sy = s.fine_y, sz = height_of(s);
    int32_t launched = kind, target = 0;
    switch (kind) {
        case MISSILE_KIND_TREBUCHET_STONE:
            sz += 130;
            // A loaded cow changes only the kind of missile; the release point stays that of the
            // stone.
            if (s.cow_loaded != 0) launched = MISSILE_KIND_FLUNG_COW;
            break;
        case MISSILE_KIND_CATAPULT_STONE:
            sx += CATAPULT_DX[f], sy += CATAPULT_DY[f], sz += 56;
            if (s.cow_loaded != 0) launched = MISSILE_KIND_FLUNG_COW;
            break;
        case MISSILE_KIND_MANGONEL_SHOT: sx += MANGONEL_DX[f], sy += MANGONEL_DY[f], sz += 64; break;
        case MISSILE_KIND_BALLISTA_BOLT: sz += 25; break;
        case MISSILE_KIND_BOILING_OIL:
        case -1: sx += OIL_DX[f], sy += OIL_DY[f], sz += 12; break;
        default:
            sz += 30;
            // Only the kinds without a case of their own, such as arrows and bolts, carry a person
            // as target; the others fly to the given point.
            target = s.shot_target > 0 ? s.shot_target : 0;
            break;
    }
    const int32_t slot = spawn_missile(shooter, s.player, s.param, sx, sy, sz, x, y, z, launched, target);
    if (const int32_t g = group_of(s)) note_group_shooting(g);
    return slot;
}

// How many more crew the engine needs, negative if it holds more than that. An unknown slot or a
// type without crew gives 0, just like a full crew.
int32_t engine_crew_missing(int32_t engine) {
    const Chimp* c = chimp_at(engine);
    if (c == nullptr) return 0;
    int32_t need = 0;
    switch (c->type) {
        case PERSON_TREBUCHET: need = 3; break;
        case PERSON_CATAPULT:
        case PERSON_MANGONEL:
        case PERSON_BALLISTA: need = 2; break;
        case PERSON_SIEGE_TOWER:
        case PERSON_BATTERING_RAM: need = 4; break;
        case PERSON_PORTABLE_SHIELD: need = 1; break;
        // A tent's need is fixed by one bit of its own random number, so it stays the same from
        // call to call while that number does.
        case PERSON_SIEGE_TENT: need = (c->random & 2) != 0 ? 3 : 2; break;
        default: return 0;
    }
    return need - c->crew;
}

// Any enemy troops of the lord are enough, wherever they stand. Otherwise the ordered building
// must still exist, or an enemy structure must lie near the aim point, which is divided by 8 to
// get tiles.
int32_t engine_can_fire(int32_t engine) {
    const Chimp* c = chimp_at(engine);
    if (c == nullptr) return 0;
    const LordRecord* lord = lord_record(c->player);
    if (lord != nullptr && lord->enemy_troops > 0) return 1;
    if (c->target_type == TARGET_BUILDING) {
        const Structure* b = g_structure_table.used(c->target_building);
        return b != nullptr && b->serial == c->order_serial ? 1 : 0;
    }
    return g_tile_searcher.enemy_structure_within_12(c->player, c->aim_x / 8, c->aim_y / 8) != 0 ? 1 : 0;
}

// Looks for the nearest ladderman holding a ladder that leads to the stretch of wall the spearman
// stands on. On success the spearman gets him as shot_target, and the tile to push from goes into
// the shared push_point fields, which the next successful call by any spearman overwrites.
int32_t find_climbing_ladderman(int32_t spearman) {
    Chimp* pp = chimp_at(spearman);
    if (pp == nullptr || !tile_ok(pp->tile)) return 0;
    Chimp& p = *pp;
    const WorldMap& map = g_world_map;
    if ((map.tile_flags[p.tile] & TILE_WALL) == 0) return 0;
    const LordRecord* lord = lord_record(p.player);
    if (lord == nullptr) return 0;
    TileSearcher& s = g_tile_searcher;
    const int32_t region = map.region_id[p.tile];
    const int32_t count = std::clamp(lord->enemy_count, 0, 1000);
    int32_t best = 0, best_d = 1000, best_x = 0, best_y = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t e = lord->enemy_list[i];
        const Chimp* c = chimp_at(e);
        if (c == nullptr || c->status != CHIMP_ACTIVE || c->type != PERSON_LADDERMAN ||
            c->ai_status != AI_LADDERMAN_HOLDING)
            continue;
        if (s.link_joins_region(region, c->ladder_link) == 0) continue;
        // The result starts as the ladderman's own tile, so that is what the distance uses unless
        // the neighbour search replaces it.
        s.result_x = c->tile_x;
        s.result_y = c->tile_y;
        s.neighbour_in_region(region, c->tile_x, c->tile_y);
        int32_t d = std::max(std::abs(s.result_x - p.tile_x), std::abs(s.result_y - p.tile_y));
        // A ladderman already claimed counts as 10 tiles farther, which sends spearmen to
        // different ladders: claimed at 3 scores 13 and loses to an unclaimed one at 12.
        if (c->push_claim > 0) d += 10;
        if (d < best_d) {
            best = e;
            best_d = d;
            best_x = s.result_x;
            best_y = s.result_y;
        }
    }
    if (best == 0) return 0;
    Chimp& l = *chimp_at(best);
    p.shot_target = static_cast<int16_t>(best);
    p.target_serial = l.serial;
    p.shot_range = s16(best_d);
    g_chimp_manager.push_point_x = best_x;
    g_chimp_manager.push_point_y = best_y;
    l.push_claim = 25;
    return 1;
}

// Checks the eight tiles around the spearman for an enemy on a raised ladder. With test_only it
// changes nothing and returns the direction, 0 to 7; otherwise it starts the first one's fall and
// returns 1. Since 1 is also a direction, the result can only be read together with test_only; -1
// means nobody.
int32_t push_off_ladderman(int32_t spearman, int32_t test_only) {
    const Chimp* p = chimp_at(spearman);
    if (p == nullptr || p->player == 0) return -1;
    const WorldMap& map = g_world_map;
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t n = tile_at(p->tile_x + FACING_DX[d], p->tile_y + FACING_DY[d]);
        if (n <= 0) continue;
        int32_t guard = 0;
        // The guard ends the walk even if the tile's list runs in a circle, and a free slot in the
        // chain ends it as well.
        for (int32_t s = map.unit_list_head[n]; s != 0 && guard < CHIMP_LIST_LIMIT; ++guard) {
            Chimp* c = chimp_at(s);
            if (c == nullptr || c->status == CHIMP_FREE) break;
            // A ladderman in his own state 3 stands on his raised ladder.
            if (c->type == PERSON_LADDERMAN && c->ai_status == AI_LADDERMAN_HOLDING &&
                !same_team(p->player, c->player)) {
                if (test_only != 0) return d;
                // The fall starts at the first frame with walking stopped, so the ladderman does
                // not go on along his route while dying.
                c->dying = 1;
                c->anim_frame_no = 0;
                c->ai_status = AI_DEATH_FALL;
                c->walk_state = WALK_STOPPED;
                return 1;
            }
            s = c->next_chimp;
        }
    }
    return -1;
}

}  // namespace vk
