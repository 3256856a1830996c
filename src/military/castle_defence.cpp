/*
 * Runs a castle's defence as a stepped cycle kept in the shared `g_siege_ai` record, one step a
 * tick while some castle defends. Step 0 builds the lists the later steps live on: archers in
 * reserve, tower posts and groups of macemen; step 1 marks the archers near a fire source. From
 * then on fixed steps pour oil, refill posts, open cages and send groups out, drawing the lists
 * down without rebuilding them. The threat checks share `g_tile_searcher.threat`, so the code that
 * judges a sweep has to run before the next sweep.
 */
#include "military/castle_defence.h"

#include "buildings/building_types.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/group_move.h"
#include "military/group_orders.h"
#include "military/siege_ai.h"
#include "military/siege_tasks.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "people/combat.h"
#include "people/missiles.h"
#include "people/person_queries.h"
#include "people/person_types.h"
#include "platform/core/random_table.h"
#include "ui/ingame/panel_receivers.h"
#include "world/screen_order.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdlib>

namespace vk {

namespace {

constexpr int32_t LAST_STEP = 100;
// After step 100 the counter returns to 2, so wrapping never repeats the setup of steps 0 and 1.
// The first pass takes 101 ticks, each later one 99.
constexpr int32_t STEP_AFTER_LAST = 2;
constexpr int32_t SALLY_STEP = 70;
// The cycle count must exceed this, so the fifth pass is the first that can sally: 101 + 3 * 99
// ticks for four passes, then step 70 on tick 467.
constexpr int32_t SALLY_AFTER_CYCLES = 3;
// A danger tile with this much life or more still awaits its one shot; below it the entry only
// counts down.
constexpr int32_t DANGER_NEW = 100;
constexpr int32_t DANGER_REACH = 6;
constexpr int32_t DITCH_SHOT_REACH_SQUARED = 3136;  // 56 tiles
constexpr int32_t FLIGHT_LIMIT = 10000;
constexpr int32_t DOG_REACH = 15;
constexpr int32_t DOG_OWN_THREAT_BELOW = 101;
constexpr int32_t DOG_REGION_ABOVE = 19;
constexpr int32_t REGROUP_REACH = 30;
constexpr int16_t TARGET_DITCH = 34;
constexpr int16_t TARGET_OIL = 20;
constexpr int16_t ENGINEER_HOLDING_OIL = 11;
constexpr int32_t OIL_HIGH_GROUND = 110;
constexpr int32_t OIL_THREAT = 10;
constexpr int32_t OIL_ENEMIES = 2;
constexpr int16_t AI_SHOOT = 6;

bool custom_siege_map() { return g_game_facts.game_mode == GAME_MODE_CUSTOM && g_game_facts.scenario_type == 0; }

bool has_keep(int32_t lord) {
    const LordRecord* l = g_lords_state.lord(lord);
    return l != nullptr && l->key_buildings[KEY_BUILDING_KEEP].slot > 0;
}

// Stricter than the status test alone: a person can still be CHIMP_ACTIVE while `dying` is set.
bool living(const Chimp& c) { return c.status == CHIMP_ACTIVE && c.dying == 0; }

// A tile outside the map also gives false, so callers must not take false as proof of a wall or
// tower.
bool on_open_ground(const Chimp& c) {
    if (c.tile <= 0 || c.tile >= MAP_TILES) return false;
    return (g_world_map.tile_flags[c.tile] & (TILE_WALL | TILE_FOOTPRINT_SOLID)) == 0;
}

bool shooter(int32_t type) { return type == PERSON_ARCHER || type == PERSON_CROSSBOWMAN; }

// The threat band by the attacker's troops: (units, enemies).
void band(int32_t* units, int32_t* enemies) {
    // The limits grow with the attacker's army: 9 troops give 8 and 3, 10 to 39 give 20 and 5, 40
    // or more give 30 and 7.
    const int32_t troops = count_player_troops(g_siege_ai.attacker);
    if (troops < 10) *units = 8, *enemies = 3;
    else if (troops < 40) *units = 20, *enemies = 5;
    else *units = 30, *enemies = 7;
}

// Judges the numbers the latest threat sweep left behind, so call it straight after the sweep it
// is meant for. Either number above its limit is enough: against 25 troops, a `threat[0]` of 21
// passes whatever `threat[1]` holds.
bool exceeds_band() {
    int32_t units = 0, enemies = 0;
    band(&units, &enemies);
    const TileSearcher& s = g_tile_searcher;
    return s.threat[0] > units || s.threat[1] > enemies;
}

void leave_group(int32_t person, Chimp& c) {
    if (c.tribe > 0) remove_group_member(person, c.tribe);
}

// Step 0: the archers on open ground make the wall list, those on the walls
// and towers the tower posts.
void rebuild_wall_lists() {
    SiegeAi& s = g_siege_ai;
    s.wall_archer_count = 0;
    s.tower_post_count = 0;
    for (int32_t i = 1; i < CHIMP_SLOTS; ++i) {
        Chimp& c = g_chimp_manager.slots[i];
        if (c.status != CHIMP_ACTIVE || !shooter(c.type) || is_ai_castle_owner(c.player) == 0) continue;
        if (on_open_ground(c)) {
            // Once the list is full, further archers on the ground are passed over and stay in
            // their groups.
            if (s.wall_archer_count >= SIEGE_WALL_ARCHERS) continue;
            leave_group(i, c);
            s.wall_archers[s.wall_archer_count++] = i;
            continue;
        }
        if (s.tower_post_count >= SIEGE_TOWER_POSTS) continue;
        // An archer whose group has a move mode set is on a route of its own, so his present tile
        // is no post.
        const Tribe* t = g_tribe_table.active(c.tribe);
        if (t != nullptr && t->move_mode != 0) continue;
        // A post is the tile, the person holding it and his serial; the serial later tells him
        // from a newcomer in the same slot.
        int32_t* post = s.tower_posts[s.tower_post_count++];
        post[0] = c.tile, post[1] = i, post[2] = c.serial;
    }
}

// Step 0: the macemen wait at the keep in groups, the knights alone.
void make_keep_groups() {
    SiegeAi& s = g_siege_ai;
    s.keep_group_count = 0;
    int32_t macemen = 0;
    for (int32_t i = 1; i < CHIMP_SLOTS; ++i) {
        Chimp& c = g_chimp_manager.slots[i];
        if (c.status != CHIMP_ACTIVE || is_ai_castle_owner(c.player) == 0) continue;
        if (c.type != PERSON_MACEMAN && c.type != PERSON_KNIGHT) continue;
        // Old memberships are cleared for everybody before any new group is made, and knights end
        // up in no group at all.
        leave_group(i, c);
        if (c.type == PERSON_MACEMAN) ++macemen;
    }
    if (macemen == 0) return;
    // With 23 macemen the size is 8 and 23 / 8 + 1 = 3 groups are allowed, filled 8, 8 and 7. With
    // 20 the size is 5 and five are allowed, but only four come about, because a group is created
    // only when a man needs it.
    const int32_t size = macemen > 40 ? 10 : macemen > 20 ? 8 : 5;
    const int32_t groups = macemen <= size ? 1 : std::min(macemen / size + 1, SIEGE_KEEP_GROUPS);
    int32_t group = 0, in_group = 0, made = 0;
    for (int32_t i = 1; i < CHIMP_SLOTS; ++i) {
        const Chimp& c = g_chimp_manager.slots[i];
        if (c.status != CHIMP_ACTIVE || c.type != PERSON_MACEMAN || is_ai_castle_owner(c.player) == 0) continue;
        if (group == 0 || in_group >= size) {
            // Men left over once the allowed groups are full stay without a group.
            if (made >= groups) return;
            group = create_group(c.player, 0);
            if (group == 0) return;
            g_tribe_table.records[group].group_type = TRIBE_KIND_MACEMEN;
            s.keep_groups[s.keep_group_count++] = group;
            ++made;
            in_group = 0;
        }
        add_group_member(i, group);
        ++in_group;
    }
}

void note_fire_sources() {
    SiegeAi& s = g_siege_ai;
    // The marks are indexed by person slot, hence the second bound. They record where the archer
    // stood at this step; `light_ditch` reads them later.
    for (int32_t i = 1; i < CHIMP_SLOTS && i < SIEGE_PERSONS; ++i) {
        const Chimp& c = g_chimp_manager.slots[i];
        if (c.status != CHIMP_ACTIVE || c.type != PERSON_ARCHER || is_ai_castle_owner(c.player) == 0) continue;
        s.archer_fire_source[i] = kind14_missile_near(c.tile_x, c.tile_y, c.z) != 0 ? 1 : 0;
    }
}

void release_dogs() {
    const WorldMap& m = g_world_map;
    // Tiles just off the cage's sides, tried in this order; the first passable one in a region of
    // at least 20 tiles is used, so dogs are not let out into a closed pocket.
    static constexpr int32_t BESIDE[4][2] = {{3, 0}, {0, 3}, {-1, 0}, {0, -1}};
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        const Structure* b = g_structure_table.used(slot);
        if (b == nullptr || b->type != BUILDING_DOG_CAGE || is_ai_castle_owner(b->owner) == 0) continue;
        int32_t tile = 0;
        for (const auto& o : BESIDE) {
            const int32_t t = tile_at(b->tile_x + o[0], b->tile_y + o[1]);
            if (t <= 0 || (m.tile_flags[t] & (IMPASSABLE_MASK | TILE_WALL)) != 0) continue;
            const int32_t r = m.region_id[t];
            if (r <= 0 || r >= REGION_LIMIT || g_tile_searcher.region_sizes[r] <= DOG_REGION_ABOVE) continue;
            tile = t;
            break;
        }
        if (tile == 0) continue;
        TileSearcher& ts = g_tile_searcher;
        ts.sum_unit_threat_in_reach(b->owner, 1, 0, tile, DOG_REACH);
        // This result has to be judged here, before the second sweep replaces it with the one
        // `exceeds_band` reads.
        if (ts.threat[0] >= DOG_OWN_THREAT_BELOW) continue;
        ts.sum_unit_threat_in_reach(b->owner, 0, 0, tile, DOG_REACH);
        if (exceeds_band()) apply_release_dogs(b->owner, slot, b->serial);
    }
}

void sally() {
    SiegeAi& s = g_siege_ai;
    if (s.keep_group_count <= 0 || s.defence_cycles <= SALLY_AFTER_CYCLES) return;
    // Goes on only when the low three bits of the random value are all zero; otherwise the next
    // chance is a full pass later.
    if ((g_random_table.value_a & 7) != 0) return;
    // The list keeps group indexes only: a group whose men all fell, or
    // whose slot now holds somebody else's group, leaves the list and the
    // one before it goes instead.
    Tribe* t = nullptr;
    int32_t g = 0;
    while (t == nullptr && s.keep_group_count > 0) {
        g = s.keep_groups[--s.keep_group_count];
        t = g_tribe_table.active(g);
        if (t != nullptr && (t->group_type != TRIBE_KIND_MACEMEN || is_ai_castle_owner(t->owner) == 0)) t = nullptr;
    }
    if (t == nullptr) return;
    // By now the group is off the list, so it is sent at most once. In military missions 1 to 14
    // it gets the stance but no marching order.
    t->stance = 2;
    const bool early_mission =
        g_game_facts.game_mode == GAME_MODE_MILITARY && g_game_facts.mission >= 1 && g_game_facts.mission <= 14;
    if (early_mission) return;
    const Chimp* target = chimp_at(first_troop_of_player(s.attacker));
    if (target != nullptr) order_group_move(g, target->tile_x, target->tile_y, 0, 0, 0);
}

void pour_oil() {
    int32_t radius = 3;
    TileSearcher& ts = g_tile_searcher;
    for (int32_t i = 1; i < CHIMP_SLOTS; ++i) {
        Chimp& c = g_chimp_manager.slots[i];
        if (!living(c) || c.type != PERSON_ENGINEER || c.ai_status != ENGINEER_HOLDING_OIL) continue;
        if (is_ai_castle_owner(c.player) == 0) continue;
        if (c.z > OIL_HIGH_GROUND) radius = 5;
        ts.sum_unit_threat_in_reach(c.player, 0, 0, c.tile, radius);
        // The sweep's third result is used as a person slot, and that person's tile becomes the
        // aim.
        const Chimp* enemy = chimp_at(ts.threat[2]);
        if (ts.threat[0] < OIL_THREAT || ts.threat[1] < OIL_ENEMIES || enemy == nullptr) continue;
        c.target_type = TARGET_OIL;
        c.target_x = enemy->tile_x;
        c.target_y = enemy->tile_y;
        c.anim_offset = 4;
    }
}

void refill_tower_posts() {
    SiegeAi& s = g_siege_ai;
    const WorldMap& m = g_world_map;
    // After the regroup the ground archers near the keep are wanted at its door, so no more are
    // sent up.
    if (s.defence_regroup != 0) return;
    const int32_t posts = std::clamp(s.tower_post_count, 0, SIEGE_TOWER_POSTS);
    for (int32_t p = 0; p < posts && s.wall_archer_count > 0; ++p) {
        int32_t* post = s.tower_posts[p];
        // The post counts as held while the same person is active, wherever he stands; the serial
        // catches a reused slot.
        const Chimp* held = chimp_at(post[1]);
        if (held != nullptr && held->status == CHIMP_ACTIVE && held->serial == post[2]) continue;
        const int32_t t = post[0];
        // A post whose wall or building is gone is passed over, as is one recorded with a tile
        // outside the map.
        if (t <= 0 || t >= MAP_TILES || (m.tile_flags[t] & (TILE_WALL | TILE_FOOTPRINT_SOLID)) == 0) continue;
        // The last archer of the list that still lives takes the post; a
        // slot that went to somebody else since the list was made is
        // skipped.
        while (s.wall_archer_count > 0) {
            const int32_t a = s.wall_archers[--s.wall_archer_count];
            Chimp* c = chimp_at(a);
            if (c == nullptr || !living(*c) || !shooter(c->type) || is_ai_castle_owner(c->player) == 0) continue;
            const int32_t y = TILE_ROW[static_cast<size_t>(t)];
            g_chimp_manager.walk_to_tile(a, tile_x(t, y), y, ROUTE_NEW_SEARCH);
            c->ai_status = AI_WALK_TO_ORDER;
            // Recording the new man and his serial keeps the next refill from sending another
            // archer to the same post.
            post[1] = a;
            post[2] = c->serial;
            break;
        }
    }
}

void regroup_at_keep() {
    const SiegeAi& s = g_siege_ai;
    int32_t dx = 0, dy = 0;
    if (!keep_door_tile(s.defender, &dx, &dy)) return;
    const int32_t swords = create_group(s.defender, 0);
    const int32_t others = create_group(s.defender, 0);
    if (swords == 0 || others == 0) return;
    g_tribe_table.records[swords].group_type = TRIBE_KIND_SWORDSMEN;
    g_tribe_table.records[others].group_type = TRIBE_KIND_ARCHERS;
    for (int32_t i = 1; i < CHIMP_SLOTS; ++i) {
        Chimp& c = g_chimp_manager.slots[i];
        if (!living(c) || is_ai_castle_owner(c.player) == 0) continue;
        const bool melee = c.type == PERSON_MACEMAN || c.type == PERSON_SWORDSMAN || c.type == PERSON_SPEARMAN;
        // Archers on walls and towers are left where they are; only those on open ground come down
        // to the door.
        if (!melee && !(shooter(c.type) && on_open_ground(c))) continue;
        if (std::max(std::abs(c.tile_x - dx), std::abs(c.tile_y - dy)) >= REGROUP_REACH) continue;
        // Macemen are taken out of their waiting groups here, so `sally` may later find a listed
        // group without its men.
        leave_group(i, c);
        add_group_member(i, c.type == PERSON_SWORDSMAN ? swords : others);
    }
    for (int32_t g : {swords, others}) {
        Tribe& t = g_tribe_table.records[g];
        // A group nobody joined is set to disband instead of being ordered to move.
        if (t.member_count == 0) {
            t.state = TRIBE_DISBANDING;
            continue;
        }
        order_group_move(g, dx, g == swords ? dy + 1 : dy, 0, 0, 0);
    }
}

// A new danger tile: when the attackers there are many, the best placed
// castle archer by a fire source shoots at the ditch.
void light_ditch(int32_t tile) {
    SiegeAi& s = g_siege_ai;
    TileSearcher& ts = g_tile_searcher;
    ts.sum_unit_threat_in_reach(s.defender, 0, 0, tile, DANGER_REACH);
    if (!exceeds_band()) return;
    const int32_t y = TILE_ROW[static_cast<size_t>(tile)];
    const int32_t x = tile_x(tile, y);
    // Fine coordinates run 8 to a tile and the 4 aims at its middle: tile x 10 gives 84.
    const int32_t fx = x * 8 + 4, fy = y * 8 + 4, fz = g_world_map.height[tile];
    int32_t best = 0, best_value = FLIGHT_LIMIT;
    for (int32_t i = 1; i < CHIMP_SLOTS && i < SIEGE_PERSONS; ++i) {
        const Chimp& c = g_chimp_manager.slots[i];
        if (!living(c) || c.type != PERSON_ARCHER || is_ai_castle_owner(c.player) == 0) continue;
        // Archers already aiming at a ditch are skipped, so two new danger tiles in one tick go to
        // different archers.
        if (s.archer_fire_source[i] == 0 || c.target_type == TARGET_DITCH) continue;
        const int32_t ddx = c.tile_x - x, ddy = c.tile_y - y;
        if (ddx * ddx + ddy * ddy > DITCH_SHOT_REACH_SQUARED) continue;
        // The smallest positive flight value below 10000 wins; zero or less rules the archer out.
        // `best` stays 0, which is no person's slot, when nobody qualifies.
        const int32_t v = line_of_flight_clear(c.fine_x, c.fine_y, c.z + 30, fx, fy, fz);
        if (v > 0 && v < best_value) best_value = v, best = i;
    }
    Chimp* a = chimp_at(best);
    if (a == nullptr) return;
    a->aim_x = static_cast<int16_t>(fx);
    a->aim_y = static_cast<int16_t>(fy);
    a->aim_z = static_cast<int16_t>(fz);
    a->target_tile = tile;
    a->target_type = TARGET_DITCH;
    a->ai_status = AI_SHOOT;
}

// Ages the danger tiles and closes the gaps in place; `kept` never passes `i`, so no unread entry
// is overwritten. A new tile gets a single try at being lit, even if no archer could shoot, then
// stays listed from life 99 downwards and drops out on its 100th tick.
void serve_danger_list() {
    SiegeAi& s = g_siege_ai;
    int32_t kept = 0;
    const int32_t n = std::clamp(s.danger_count, 0, SIEGE_DANGER_TILES);
    for (int32_t i = 0; i < n; ++i) {
        int32_t tile = s.danger[i][0], life = s.danger[i][1];
        if (tile <= 0 || tile >= MAP_TILES) continue;
        if (life >= DANGER_NEW) {
            light_ditch(tile);
            life = DANGER_NEW - 1;
        } else {
            --life;
        }
        if (life <= 0) continue;
        s.danger[kept][0] = tile;
        s.danger[kept][1] = life;
        ++kept;
    }
    s.danger_count = kept;
}

}  // namespace

int32_t is_ai_castle_owner(int32_t player) {
    if (custom_siege_map()) return player == 1 ? 1 : 0;
    // The keep is looked up on each call, so a lord's people stop counting as defenders as soon as
    // his keep is gone.
    return player >= 2 && player <= MAX_PLAYER_SLOTS && has_keep(player) ? 1 : 0;
}

int32_t first_ai_castle_owner() {
    if (custom_siege_map()) return 1;
    for (int32_t lord = 2; lord <= 8; ++lord)
        if (has_keep(lord)) return lord;
    return 0;
}

void castle_defence_tick() {
    SiegeAi& s = g_siege_ai;
    if (custom_siege_map()) {
        s.defender = 1;
        s.attacker = 2;
    } else {
        // Chosen afresh each tick: if this lord loses his keep the next one with a keep takes
        // over, and the step count simply runs on.
        s.defender = first_ai_castle_owner();
        s.attacker = 1;
    }
    // Without a defender the step does not advance, so the cycle pauses where it was.
    if (s.defender == 0) return;
    const int32_t step = s.defence_step;
    if (step == 0) {
        s.defence_regroup = 0;
        s.defence_cycles = 0;
        rebuild_wall_lists();
        make_keep_groups();
    }
    if (step == 1) note_fire_sources();
    if (step == 50 || step == LAST_STEP) release_dogs();
    if (step == SALLY_STEP) sally();
    // Steps 0, 16, 32 and so on to 96; the refill below falls midway between, at 8, 24 and on to
    // 88.
    if (step % 16 == 0) pour_oil();
    if ((step & 15) == 8) refill_tower_posts();
    s.defence_step = step + 1;
    if (s.defence_step > LAST_STEP) {
        s.defence_step = STEP_AFTER_LAST;
        ++s.defence_cycles;
    }
    if (s.defence_regroup == 0 && g_lords_state.camp_shares_region_with_entry(1) != 0) {
        // Set before the call and cleared only at step 0, so the regroup is tried once, even when
        // it finds no door or no free group.
        s.defence_regroup = 1;
        regroup_at_keep();
    }
    serve_danger_list();
}

}  // namespace vk
