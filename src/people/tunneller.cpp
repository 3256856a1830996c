/*
 * Drives a tunneller one state per tick, from waiting at a spot to the end of his tunnel. Sent to
 * a construction site, he digs there, fades into the ground while an entrance replaces the site,
 * waits for a target search, walks below ground and breaks out, which ends him too. Ordered walks,
 * hacking, melee and death are states beside that path. `building` names first the site and then
 * the entrance, checked against `target_serial` and `building_serial` in turn, because either can
 * vanish between ticks.
 */
#include "people/tunneller.h"

#include "buildings/building_types.h"
#include "buildings/entrances.h"
#include "buildings/lord_stats.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "military/siege_targets.h"
#include "military/tribes.h"
#include "people/chimp_behaviours.h"
#include "people/combat.h"
#include "people/chimp_update.h"
#include "people/person_queries.h"
#include "people/troops/foot_troops.h"
#include "people/workers/job_cycle.h"
#include "platform/core/math_scratch.h"
#include "platform/core/random_table.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"
#include "world/moat_tiles.h"
#include "world/screen_order.h"
#include "world/terrain_damage.h"
#include "world/tile_flags.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

namespace {

constexpr int32_t ENTRANCE_SIZE = 4;
constexpr int32_t ENTRANCE_VARIANT = 15;
constexpr int32_t UNDERGROUND_HEIGHT = 4;
constexpr int16_t UNDERGROUND_STEP_DELAY = 5;
constexpr int32_t DIG_ENTRIES = 96;  // 1..16 six times
constexpr int32_t DIG_SOUND_ENTRY = 10;
constexpr int32_t BREAK_OUT_FIRST_BLOW = 60;
constexpr int32_t STRIKE_ENTRIES = 12;

// Idle tables by `Chimp.anim_sub_state` (frames 400 + entry).
int32_t idle_entry(int32_t table, int32_t i) {
    // Entry 0 ends a table. Table 1 holds entry 1 for 22 steps and then shows 2 to 16 twice each:
    // step 25 gives (25 - 22) / 2 + 2 = 3, and step 52 ends it.
    switch (table) {
        case 0: return i < 41 ? 1 : i < 56 ? i - 41 + 2 : 0;
        case 1: return i < 22 ? 1 : i < 52 ? (i - 22) / 2 + 2 : 0;
        case 2: return i < 21 ? 1 : i < 36 ? i - 21 + 2 : i < 52 ? i - 36 + 1 : 0;
        default: return i < 80 ? 1 : 0;
    }
}

// The site or entrance named by the tunneller, while its serial still holds.
Structure* held_building(int32_t slot, int32_t serial, int32_t type) {
    Structure* s = g_structure_table.used(slot);
    if (s == nullptr || s->type != type || s->serial != serial || s->state == STRUCTURE_REMOVING) return nullptr;
    return s;
}

// The tunnel site he works on; when it went (while he walked or dug) he has
// nothing to dig and decides again.
const Structure* held_site(Chimp& c) {
    const Structure* site = held_building(c.building, c.target_serial, BUILDING_TUNNEL_CONSTRUCTION);
    // On null the state is already back at the decision, so a caller just returns and must set its
    // own next state only after this check.
    if (site == nullptr) {
        c.building = 0;
        c.target_serial = 0;
        c.ai_status = TUNNELLER_DECIDE;
    }
    return site;
}

// The flag is shared by the whole structure table and is not put back here, so a removal that
// should not be quiet has to clear it first, as `break_out` does.
void quietly_remove(int32_t slot) {
    StructureTable& t = g_structure_table;
    t.quiet_removal = 1;
    t.mark_structure_removed(slot);
}

// The end of a dig, done or failed: the entrance goes without a trace and
// the tunneller is deleted at the next update (no fade, no loss booked).
void common_end(int32_t slot, Chimp& c) {
    // The entrance goes only if it still records this tunneller's slot, the link `place_entrance`
    // wrote. Callers return right after this function, since his status is then CHIMP_REMOVED.
    if (Structure* e = held_building(c.building, c.building_serial, BUILDING_TUNNEL_ENTRANCE))
        if (e->recorded_person == slot) quietly_remove(c.building);
    g_tile_searcher.regions_stale = 1;
    c.anim_frame_no = 0;
    c.status = CHIMP_REMOVED;
}

// A bonus of 1 needs a march delay of 0 and neither a link to leave nor a climb. A delay of 50
// gives 0, and one of 80 gives -1 and also drops the walking frame layout to 0.
void set_gait(Chimp& c, bool leaving_link) {
    c.frame_layout = 16;
    c.base_frame = 1;
    if (c.march_delay == 0) {
        c.speed_bonus = leaving_link || c.climb_slowdown != 0 ? 0 : 1;
    } else {
        c.speed_bonus = 0;
        if (c.march_delay > 70) {
            c.speed_bonus = -1;
            c.frame_layout = 0;
        }
    }
}

void decide(int32_t slot, Chimp& c) {
    if (siege_worker_fade_in_and_arrival(slot, c, next_free_lord_spot)) return;
    c.anim_frame_no = 0;
    // Both bounds matter: a distance of 80 or 401 leaves him idle, 81 and 400 put him on alert.
    // The choice is made again when the idle or alert animation has run out, not during it.
    c.ai_status = c.enemyD > 80 && c.enemyD <= 400 ? TUNNELLER_ALERT : TUNNELLER_IDLE;
}

void to_spot(int32_t slot, Chimp& c) {
    c.base_frame = 1;
    c.frame_layout = 16;
    // Asked with the cursor as it stands, then moved on for the next
    // tunneller, on every tick of this state.
    if (g_chimp_manager.chimp_route_finished(slot) == 1) {
        // The free spot comes back through `ring_dx` and `ring_dy` of the structure table, so the
        // walk has to be ordered before anything else writes them.
        if (next_free_lord_spot(c.player, slot) != 0)
            g_chimp_manager.walk_to_tile(slot, g_structure_table.ring_dx, g_structure_table.ring_dy, ROUTE_NEW_SEARCH);
        else c.facing = 4;  // south
    }
    if (LordRecord* l = g_lords_state.lord(c.player)) ++l->spot_cursor;
}

void idle(int32_t slot, Chimp& c, bool alert) {
    c.frame_delay = 5;
    c.frame_layout = 0;
    c.visit_kind = 10;
    const int32_t i = c.anim_frame_no;
    int32_t entry = 0;
    if (alert) {
        // Even slots run through entries 1 to 16 in 16 steps, odd slots take 32 with each entry
        // shown twice, so neighbours do not move alike. At step 5 an even slot shows entry 6, an
        // odd one 5 / 2 + 1 = 3.
        const bool even = (slot & 1) == 0;
        entry = even ? (i < 16 ? i + 1 : 0) : (i < 32 ? i / 2 + 1 : 0);
        if (i < 0) entry = 0;
        if (show_frame_entry(c, entry, 384, 385, false) != 0) return;
    } else {
        entry = i < 0 ? 0 : idle_entry(c.anim_sub_state, i);
        if (show_frame_entry(c, entry, 400, 401, false) != 0) return;
        // The low two bits pick the next idle table, 0 to 3; 3 falls to the default case of
        // `idle_entry`, 80 steps of entry 1.
        c.anim_sub_state = static_cast<int16_t>(g_random_table.value_a & 3);
    }
    c.anim_frame_no = 0;
    c.ai_status = TUNNELLER_DECIDE;
    // Going home overrides the decision set just above. `state_ticks` must start at 0 because
    // `fade_out` counts its length from it.
    if (c.task == TASK_GO_HOME) {
        c.ai_status = AI_FADE_OUT;
        c.state_ticks = 0;
    }
}

void to_site(int32_t slot, Chimp& c) {
    c.hidden = 0;
    c.frame_layout = 16;
    if (c.climb_slowdown == 0) {
        c.base_frame = 129;
        c.speed_bonus = 1;
    } else {
        c.base_frame = 1;
        c.speed_bonus = 0;
    }
    if (g_chimp_manager.chimp_route_finished(slot) != 1) return;
    c.speed_bonus = 0;
    c.anim_frame_no = 0;
    // The site may have gone during the walk, so it is looked up again on arrival before its
    // coordinates are used.
    const Structure* site = held_site(c);
    if (site == nullptr) return;
    c.ai_status = TUNNELLER_DIGGING;
    g_math.direction8_from_delta(site->entrance_x, site->entrance_y, site->tile_x + 1, site->tile_y + 1);
    // The direction comes back in the shared `g_math`; a value outside 0 to 7 is ignored and he
    // keeps the facing he walked in with.
    if (g_math.direction >= 0 && g_math.direction <= 7) c.facing = static_cast<int16_t>(g_math.direction);
}

void digging(int32_t slot, Chimp& c) {
    c.frame_delay = 5;
    c.frame_layout = 0;
    const int32_t i = c.anim_frame_no;
    // Six rounds of entries 1 to 16: step 25 gives 25 % 16 + 1 = 10, the sound entry, and step 96
    // gives 0 and ends the dig.
    const int32_t entry = i >= 0 && i < DIG_ENTRIES ? i % 16 + 1 : 0;
    if (show_frame_entry(c, entry, 249, 257 + c.view_facing, true) != 0) {
        // An entry stays up for several ticks, so without the `frame_advanced` test the sound
        // would start again on each of them.
        if (c.frame_advanced != 0 && entry == DIG_SOUND_ENTRY) play_effect_at(c.tile_x, c.tile_y, SFX_TUNNEL_DIG);
        return;
    }
    c.anim_frame_no = 0;
    const Structure* site = held_site(c);
    if (site == nullptr) return;
    c.ai_status = AI_FADE;
    // `into_the_ground` counts `fade` up from here by `fade_step` and afterwards moves on to
    // `resume_ai_status`, so these have to be set together with the state.
    c.fade = 0;
    c.fade_step = 1;
    c.resume_ai_status = AI_TUNNELER_DIGGING_IN;
    c.state_ticks = 0;
    // The site's corner is copied before the site is removed, because `place_entrance` needs it
    // once `building` no longer leads there.
    c.target_x = site->tile_x;
    c.target_y = site->tile_y;
    quietly_remove(c.building);
    c.building = 0;
    c.target_serial = 0;
    (void)slot;
}

// The tunnel entrance where the site stood. A refused placement (or one that
// made no new entrance) leaves nothing to take over: the dig ends.
bool place_entrance(int32_t slot, Chimp& c) {
    WorldMap& m = g_world_map;
    StructureTable& t = g_structure_table;
    // Slot and serial are both kept so that a new entrance can be told from an old one: the same
    // slot with another serial is new, the same slot with the same serial means nothing was built.
    const int32_t before = m.last_placed;
    const int32_t before_serial = t.at(before) != nullptr ? t.slots[before].serial : 0;
    if (place_building(c.player, c.target_x, c.target_y, BUILD_CODE_TUNNEL_ENTRANCE, ENTRANCE_SIZE, ENTRANCE_VARIANT) !=
        0)
        return false;
    Structure* e = t.used(m.last_placed);
    if (e == nullptr || e->type != BUILDING_TUNNEL_ENTRANCE || (m.last_placed == before && e->serial == before_serial))
        return false;
    c.building = static_cast<int16_t>(m.last_placed);
    // The link is written both ways. The entrance's record lets `common_end` remove it, and his
    // copy of its serial lets the later states notice that it has gone.
    e->recorded_person = static_cast<int16_t>(slot);
    e->recorded_serial = c.serial;
    c.building_serial = e->serial;
    // The search starts from step 0; `under_the_entrance` reads a negative step as a search that
    // gave up.
    enemy_search_step(*e) = 0;
    return true;
}

void into_the_ground(int32_t slot, Chimp& c) {
    // A fade with a change waiting belongs to `fade_tick`; the digging-in steps below must not run
    // for it.
    if (c.change_after_fade != 0) {
        fade_tick(c);
        return;
    }
    int32_t f = c.fade + c.fade_step;
    if (f < 0) f = 0;
    if (f > 31) f = 31;
    // The entrance is placed on the tick the fade arrives at 1. From 0 with step 1 that is the
    // first tick; on the next one `fade` is already 1 and f is 2, so it is not placed twice.
    const bool first = c.fade != 1 && f == 1;
    c.fade = static_cast<uint8_t>(f);
    if (first && !place_entrance(slot, c)) {
        c.building = 0;
        common_end(slot, c);
        return;
    }
    // The fade stops at 31, but the state lasts until the 33rd tick, when the counter passes 32.
    if (++c.state_ticks <= 32) return;
    c.state_ticks = 0;
    c.fade = 0;
    c.ai_status = c.resume_ai_status;
    if (c.fade_step > 0) g_chimp_manager.stop_and_unlink_chimp(slot);
}

void under_the_entrance(int32_t slot, Chimp& c) {
    if (c.underground != 0) return;  // the way is planned: the entrance lets him go
    Structure* e = held_building(c.building, c.building_serial, BUILDING_TUNNEL_ENTRANCE);
    if (e == nullptr) {
        common_end(slot, c);
        return;
    }
    // The search can spread over ticks. A result of 0 with a step that is not negative means it is
    // still running, and he stays in this state to ask again.
    if (search_enemy_from_building_step(c.building) == 0) {
        // The search gave up without a target: nothing to dig toward.
        if (enemy_search_step(*e) < 0) common_end(slot, c);
        return;
    }
    TileSearcher& s = g_tile_searcher;
    // The target is copied out of the shared searcher first. He is then set down at the entrance's
    // defence tile, so that the walk starts from there.
    const int32_t tx = s.result_a[0], ty = s.result_a[1];
    ChimpManager& people = g_chimp_manager;
    people.place_chimp_at_tile(slot, e->defence_x, e->defence_y, UNDERGROUND_HEIGHT);
    if (people.walk_to_tile(slot, tx, ty, ROUTE_LAST_SEARCH) == 0) {
        common_end(slot, c);
        return;
    }
    c.underground = 1;
    // `walk_under_ground` removes a tunneller whose walk is stopped, so this stop has to be lifted
    // by the time he enters AI_TUNNELER_DIG_ON.
    c.walk_state = WALK_STOPPED;
}

void walk_under_ground(int32_t slot, Chimp& c) {
    if (c.walk_state == WALK_STOPPED) {
        c.status = CHIMP_REMOVED;
        if (held_building(c.building, c.building_serial, BUILDING_TUNNEL_ENTRANCE) != nullptr)
            quietly_remove(c.building);
        return;
    }
    c.base_step_delay = UNDERGROUND_STEP_DELAY;
    c.base_frame = 1;
    c.frame_layout = 16;
    ++c.dig_ticks;
    // Nothing is raised until he has taken a path step, although the counter already runs. The
    // ridge test is therefore `>=`: the counter may have passed the limit meanwhile, and only the
    // ridge sets it back to 0.
    if (c.path_step != 0 && c.tile >= 0 && c.tile < MAP_TILES) {
        if (c.dig_ticks == 6 || c.dig_ticks == 12 || c.dig_ticks == 18) {
            adjust_tile_height(c.tile, c.tile_x, c.tile_y, 1);
        } else if (c.dig_ticks >= TUNNEL_RIDGE_TICKS) {
            c.dig_ticks = 0;
            adjust_area_height(c.tile, c.tile_x, c.tile_y, 1);
        }
    }
    if (g_chimp_manager.chimp_route_finished(slot) != 1) return;
    c.anim_frame_no = 0;
    // `break_out` times its blows with the same counter and expects it to start at 0.
    c.dig_ticks = 0;
    c.ai_status = TUNNELLER_BREAK_OUT;
}

void break_out(int32_t slot, Chimp& c) {
    c.base_frame = 1;
    c.frame_layout = 16;
    ++c.dig_ticks;
    // Ticks 1 to 59 only wait. From 60 until just before TUNNEL_BREAK_OUT_TICK each tick deals
    // damage to the area and again to his own tile, and the tick itself opens the ground.
    if (c.dig_ticks < BREAK_OUT_FIRST_BLOW || c.tile < 0 || c.tile >= MAP_TILES) return;
    WorldMap& m = g_world_map;
    if (c.dig_ticks < TUNNEL_BREAK_OUT_TICK) {
        damage_area(c.tile, c.tile_x, c.tile_y, TUNNEL_BREAK_OUT_DAMAGE, c.player);
        damage_tile(c.tile, c.tile_x, c.tile_y, TUNNEL_BREAK_OUT_DAMAGE, WALL_TAKES_BLOW, c.player, BLOW_PLAIN);
        play_effect_at(c.tile_x, c.tile_y, SFX_WALL_DROP);
        return;
    }
    if (m.building_id[c.tile] == 0) {
        restore_wall_tile(c.tile, c.tile_x, c.tile_y);
    } else {
        StructureTable& t = g_structure_table;
        // Earlier quiet removals leave their flag behind, so it is cleared before the building
        // above him is taken down.
        t.quiet_removal = 0;
        t.mark_structure_removed(m.building_id[c.tile]);
    }
    // The path is marked from his slot, so this comes before `common_end` gives him up.
    g_chimp_manager.mark_tunnel_path(slot);
    common_end(slot, c);
}

// The contact test at the end of an ordered walk.
void contact(int32_t slot, Chimp& c) {
    // Without a target tile, or with the target out of contact, the decision state set by
    // `walk_to_order` stands; the same holds for a moat order whose tile has no entry.
    if (c.target_tile == 0 || g_chimp_manager.check_target_next_to(slot) <= 0) return;
    c.anim_frame_no = 0;
    if (c.task == TASK_MOAT) {
        c.moat_entry = find_moat_tile(g_world_map, c.target_tile);
        if (c.moat_entry > 0) {
            c.moat_x() = c.target_x;
            c.moat_y = c.target_y;
            c.ai_status = AI_FILL_MOAT;
        }
        return;
    }
    c.ai_status = AI_HACK_STRUCTURE;
}

void walk_to_order(int32_t slot, Chimp& c) {
    c.hidden = 0;
    set_gait(c, false);
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    c.speed_bonus = 0;
    c.anim_frame_no = 0;
    // The order counts: the decision is the default, `contact` may replace it with work on the
    // target, and going home, tested last, beats both.
    c.ai_status = TUNNELLER_DECIDE;
    contact(slot, c);
    if (c.task == TASK_GO_HOME) {
        c.ai_status = AI_FADE_OUT;
        c.state_ticks = 0;
    }
}

void leave_link(int32_t slot, Chimp& c) {
    set_gait(c, true);
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    const int32_t t = c.step_off_tile();
    // A tile off the map skips only the setting down; the walk to the order is still started, from
    // wherever he stands.
    if (t >= 0 && t < MAP_TILES) {
        const int32_t y = TILE_ROW[static_cast<size_t>(t)];
        g_chimp_manager.place_chimp_at_tile(slot, tile_x(t, y), y, g_world_map.height[t]);
    }
    g_chimp_manager.walk_to_tile(slot, c.order_x, c.order_y, ROUTE_NEW_SEARCH);
    c.ai_status = AI_WALK_TO_ORDER;
    c.fade_curve = 1;
    c.fade_curve_pos = 0;
}

// One strike at a wall (6) or building (gate or tower 4, other 20).
void hack(int32_t slot, Chimp& c) {
    c.frame_delay = 3;
    c.frame_layout = 0;
    const int32_t tile = c.target_tile;
    if (tile <= 0 || tile >= MAP_TILES) {
        c.ai_status = TUNNELLER_DECIDE;
        return;
    }
    g_chimp_manager.turn_chimp_toward_tile(slot, c.target_x, c.target_y);
    const int32_t i = c.anim_frame_no;
    if (show_frame_entry(c, i >= 0 && i < STRIKE_ENTRIES ? i + 1 : 0, 481, 489 + c.view_facing, true) != 0) return;
    c.anim_frame_no = 0;
    // The parity flips between 0 and 1 with each finished strike, so a wall takes every second
    // blow and is spared the one between.
    if (++c.strike_parity > 1) c.strike_parity = 0;
    const bool wall = (g_world_map.tile_flags[tile] & TILE_WALL) != 0;
    int32_t damage = 6;
    if (!wall) {
        const Structure* b = g_structure_table.used(find_building_at_tile(tile));
        if (b == nullptr) {
            c.ai_status = TUNNELLER_DECIDE;
            return;
        }
        damage = is_gate_or_tower_type(b->type) != 0 ? 4 : 20;
    }
    if (damage_tile(tile, c.target_x, c.target_y, damage, c.strike_parity == 0 ? WALL_TAKES_BLOW : WALL_SPARED,
                    c.player, BLOW_MELEE) == 0) {
        // A computer lord's tunneller striking too far beyond the planner's
        // breach: at a gate or tower he takes the siege task's next target
        // (none: the decision); at a wall he only tries its region link and
        // otherwise hacks on.
        switch (hack_beyond_breach(c.player, tile)) {
            case HACK_FAR_GATE_OR_TOWER:
                if (give_chimp_task_target(slot, c.task) == 0) c.ai_status = TUNNELLER_DECIDE;
                break;
            case HACK_FAR_WALL: g_chimp_manager.route_via_region_link(slot, 1); break;
            default: break;
        }
        return;
    }
    // The target gave way. Behind a wall he first tries the region link and keeps his order if
    // that finds a route; otherwise the old tile is cleared before the task hands out another
    // target.
    if (wall && g_chimp_manager.route_via_region_link(slot, 1) != 0) return;
    c.target_tile = 0;
    if (give_chimp_task_target(slot, c.task) == 0) c.ai_status = TUNNELLER_DECIDE;
}

void melee(int32_t slot, Chimp& c) {
    c.frame_delay = 3;
    c.frame_layout = 0;
    const int32_t i = c.anim_frame_no;
    if (show_frame_entry(c, i >= 0 && i < STRIKE_ENTRIES ? i + 1 : 0, 481, 489 + c.view_facing, true) != 0) return;
    c.anim_frame_no = 0;
    // He plays the same strike frames as in `hack`, but deals no damage here; `resume_after_fight`
    // is called once the twelve entries are through.
    resume_after_fight(slot);
}

void fade_out(int32_t slot, Chimp& c) {
    if (c.fade < 32) ++c.fade;
    if (++c.state_ticks <= 32) return;
    // Killed before digging in: the construction site goes with him.
    if (Structure* site = g_structure_table.used(c.building))
        if (c.target_serial != 0 && site->serial == c.target_serial) site->state = STRUCTURE_REMOVING;
    c.status = CHIMP_REMOVED;
    // A disbanded tunneller leaves without being tallied or booked as a loss.
    if (c.disbanded != 0) return;
    tally_unit(c.player, slot);
    count_local_loss_or_kill(c.player, c.last_attacker_player);
}

void death(Chimp& c) {
    c.facing = 0;
    c.frame_delay = 2;
    c.frame_layout = 0;
    const int32_t i = c.anim_frame_no;
    // Entries 1 to 24 play once, then the last one is held: step 30 still shows 24, and step 83
    // ends the animation. The three sequences lie 24 frames apart.
    const int32_t entry = i < 0 ? 0 : i < 24 ? i + 1 : i < 83 ? 24 : 0;
    const int32_t first = c.ai_status == AI_DEATH_FIRST ? 416 : c.ai_status == AI_DEATH_SLAIN ? 440 : 464;
    if (show_frame_entry(c, entry, first, first + 24, false) != 0) return;
    c.ai_status = AI_FADE_OUT;
    c.state_ticks = 0;
}

}  // namespace

// Returns the first match in slot order, not the nearest, or 0 when there is none. Only tunnellers
// who are deciding, waiting or going to their spot qualify, so nobody is pulled off a dig or a
// fight.
int32_t free_tunneller_for_site(int32_t lord, int32_t site) {
    const Structure* s = g_structure_table.used(site);
    if (s == nullptr || s->type != BUILDING_TUNNEL_CONSTRUCTION) return 0;
    const int32_t entrance = tile_at(s->entrance_x, s->entrance_y);
    if (entrance < 0) return 0;
    ChimpManager& people = g_chimp_manager;
    const int32_t last = std::min<int32_t>(people.high_water, CHIMP_SLOTS - 1);
    for (int32_t k = 1; k <= last; ++k) {
        const Chimp& c = people.slots[k];
        if (c.status != CHIMP_ACTIVE || c.type != PERSON_TUNNELER || c.player != lord || c.dying != 0) continue;
        if (c.ai_status != TUNNELLER_DECIDE && c.ai_status != TUNNELLER_IDLE && c.ai_status != TUNNELLER_ALERT &&
            c.ai_status != AI_GO_TO_SPOT)
            continue;
        if (c.tile < 0 || c.tile >= MAP_TILES) continue;
        // His tile and the site's entrance tile must share a region; both were checked against the
        // map bounds before they index the table.
        if (g_world_map.region_id[c.tile] != g_world_map.region_id[entrance]) continue;
        return k;
    }
    return 0;
}

int32_t send_tunneller_to_site(int32_t person, int32_t site) {
    Chimp* c = chimp_at(person);
    const Structure* s = g_structure_table.used(site);
    if (c == nullptr || s == nullptr || c->type != PERSON_TUNNELER || s->type != BUILDING_TUNNEL_CONSTRUCTION) return 0;
    // The walk is ordered before his fields are written, so a refused route returns 0 without his
    // site, order or state being overwritten here.
    if (g_chimp_manager.walk_to_tile(person, s->entrance_x, s->entrance_y, ROUTE_NEW_SEARCH) == 0) return 0;
    c->building = static_cast<int16_t>(site);
    c->target_building = static_cast<int16_t>(site);
    c->target_serial = s->serial;
    c->target_type = TUNNELLER_ORDER_DIG;
    c->anim_frame_no = 0;
    c->ai_status = TUNNELLER_TO_SITE;
    return 1;
}

void behave_tunneler() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    c.param = c.player;
    // The lord's counts grow on each tick in any state, dying ones included, before the state is
    // looked at.
    if (LordRecord* l = g_lords_state.lord(c.player)) {
        ++l->troop_count_1340;
        ++l->spot_tick_count;  // the per-tick count of tunnellers
    }
    // Counted as a troop from its first tick (never 0 again, whatever the tick).
    if (c.military == 0) c.military = 1;
    ensure_chimp_group(slot);
    switch (c.ai_status) {
        case TUNNELLER_DECIDE: decide(slot, c); return;
        case AI_GO_TO_SPOT: to_spot(slot, c); return;
        case TUNNELLER_IDLE: idle(slot, c, false); return;
        case TUNNELLER_ALERT: idle(slot, c, true); return;
        case TUNNELLER_TO_SITE: to_site(slot, c); return;
        case TUNNELLER_DIGGING: digging(slot, c); return;
        case AI_FADE: into_the_ground(slot, c); return;
        case AI_TUNNELER_DIGGING_IN: under_the_entrance(slot, c); return;
        case AI_TUNNELER_DIG_ON: walk_under_ground(slot, c); return;
        case TUNNELLER_BREAK_OUT: break_out(slot, c); return;
        case AI_WALK_TO_ORDER: walk_to_order(slot, c); return;
        case AI_LEAVE_LINK: leave_link(slot, c); return;
        case AI_HACK_STRUCTURE: hack(slot, c); return;
        case AI_FIGHTING: melee(slot, c); return;
        case AI_STAND:
            c.speed_bonus = 0;
            c.frame_layout = 0;
            c.base_frame = 1;
            return;
        case AI_FADE_OUT: fade_out(slot, c); return;
        case AI_DEATH_FIRST:
        case AI_DEATH_FALL:
        case AI_DEATH_SLAIN:
        case AI_DEATH_OTHER:
        case AI_DEATH_FLIES:
        case AI_DEATH_BURNING: death(c); return;
        case AI_FILL_MOAT:
            // He has no moat work: back to the decision rather than frozen.
            c.anim_frame_no = 0;
            c.ai_status = TUNNELLER_DECIDE;
            return;
        default: return;
    }
}

}  // namespace vk
