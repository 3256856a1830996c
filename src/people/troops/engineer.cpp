/*
 * Runs one tick of an engineer's behaviour as a state machine on ai_status: behave_engineer does
 * the head count, then calls the step for his state, and each step moves him on by writing the
 * next state. States without a step here go to the shared foot-troop code. The oil work is a loop
 * between men and smelter: a tender keeps pitch in stock and goes inside to fill a pot when
 * someone waits, while a bearer takes the pot, looks for a target, pours and comes back. They meet
 * through the smelter's worker_slots[0], workers_present, oil_waiting and oil_state.
 */
#include "people/troops/engineer.h"

#include "buildings/entrances.h"
#include "buildings/lords.h"
#include "buildings/services.h"
#include "buildings/site_parts.h"
#include "buildings/structures.h"
#include "military/siege_targets.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/ranged_targeting.h"
#include "people/troops/foot_troops.h"
#include "people/troops/troop_frames.h"
#include "people/workers/job_cycle.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"
#include "people/missile_kinds.h"
#include "world/moat_tiles.h"
#include "world/world_map.h"

namespace vk {

namespace {

// Index into troop_type_counts; it has to equal the kind of the ENGINEER profile in
// foot_troops.cpp, which names the same counter.
constexpr int32_t ENGINEER_KIND = 8;
constexpr int32_t POT_FRAME = 501;
constexpr int32_t EMPTY_FRAME = 677;
constexpr int32_t PITCH_FRAME = 701;
constexpr int32_t OIL_FRAME = 629;
// Same first frame as ALERT_FRAME: tending plays entries 8 to 10 of the pictures that the alert
// stand runs through from 1 to 15.
constexpr int32_t TEND_FRAME = 377;
// With nobody waiting the tender goes on fetching until the smelter holds this much; with a man
// waiting one unit is enough to fill a pot.
constexpr int32_t PITCH_TOP_UP = 9;
constexpr int32_t OIL_SEARCH_PERIOD = 8;
constexpr int32_t PITCH_PILE = 48;
constexpr int32_t IDLE_FRAME = 393;
constexpr int32_t ALERT_FRAME = 377;

// His seated idle: sit down and stand up, and the seated animations 106 to
// 113 (109 plays as 107).
constexpr auto SIT_DOWN = troop_frames<14>([](auto& r) { r.run(1, 14); });
constexpr auto STAND_UP = troop_frames<14>([](auto& r) { r.run(14, 1); });
// The third argument of run is how often each picture repeats: 15 to 20 twice each makes the 12
// entries named in the template argument. The two must agree when a table is changed.
constexpr auto SEATED_106 = troop_frames<12>([](auto& r) { r.run(15, 20, 2); });
constexpr auto SEATED_107 = troop_frames<6>([](auto& r) { r.run(21, 26); });
constexpr auto SEATED_108 = troop_frames<40>([](auto& r) {
    // 3 entries, then 9 held, six rounds of 4 and a last 4 add up to the 40 declared.
    r.run(27, 29).held(30, 9);
    for (int32_t k = 0; k < 6; ++k) r.held(31, 2).held(32, 2);
    r.run(33, 36);
});
constexpr auto SEATED_110 = troop_frames<10>([](auto& r) { r.run(15, 18).one(17).one(18).run(17, 20); });
constexpr auto SEATED_111 = troop_frames<13>([](auto& r) { r.one(21).one(22).held(23, 8).run(24, 26); });
constexpr auto SEATED_112 = troop_frames<33>([](auto& r) { r.held(14, 12).one(13).one(12).one(13).held(14, 18); });
constexpr auto SEATED_113 =
    troop_frames<22>([](auto& r) { r.one(21).one(22).held(23, 8).one(24).held(23, 8).run(24, 26); });
// His alert stand by the parity of his slot.
constexpr auto ALERT_EVEN =
    troop_frames<70>([](auto& r) { r.run(1, 4, 2).held(5, 10).run(6, 11, 2).held(12, 34).run(13, 15, 2); });
// 109 entries against 70 for even slots, at the same frame delay, so neighbours in the slot table
// do not move in step for long.
constexpr auto ALERT_ODD = troop_frames<109>([](auto& r) {
    r.run(1, 4, 2).held(5, 20).run(6, 11, 2).held(12, 16).run(13, 15, 2).run(14, 13, 2).held(12, 15);
    r.run(11, 6, 2).held(5, 8).run(6, 8, 2).held(1, 2);
});
// Tending the cauldron, and pouring a pot of oil.
constexpr auto TENDING = troop_frames<8>([](auto& r) { r.run(8, 10, 2).held(9, 2); });
constexpr auto POURING = troop_frames<16>([](auto& r) { r.run(1, 8).held(9, 8); });

constexpr TroopAnim plain(const FrameTable& t, int32_t first) { return {t, static_cast<int16_t>(first), VIEWS_PLAIN}; }

// A sub-state without a table of its own plays as 106, so the caller gets a real table for
// whatever number it passes.
FrameTable idle_table(int32_t sub) {
    switch (sub) {
        case SUB_SIT_DOWN: return SIT_DOWN.table();
        case SUB_STAND_UP: return STAND_UP.table();
        case 106: return SEATED_106.table();
        case 107:
        case 109: return SEATED_107.table();
        case 108: return SEATED_108.table();
        case 110: return SEATED_110.table();
        case 111: return SEATED_111.table();
        case 112: return SEATED_112.table();
        case 113: return SEATED_113.table();
        default: return SEATED_106.table();
    }
}

// The building he was sent to, while it is the same one and live.
Structure* his_building(const Chimp& c) {
    // The slot alone is not proof: after a demolition another building may use it, and the serial
    // tells the two apart. Callers must handle null on each tick, since the building can go while
    // he walks.
    Structure* s = g_structure_table.used(c.target_building);
    return s != nullptr && s->state == STRUCTURE_LIVE && s->serial == c.target_serial ? s : nullptr;
}

// Starts the way in through a door. fade() adds 2 a tick, so the fade is full after 16 ticks, and
// it enters the resume state on the 33rd. The positive step also makes fade() take him off the map
// at the end. state_ticks must start at 0, as fade() measures its length with it.
void fade_into(Chimp& c, int16_t resume) {
    c.ai_status = AI_FADE;
    c.fade = 0;
    c.fade_step = 2;
    c.resume_ai_status = resume;
    c.state_ticks = 0;
    c.anim_frame_no = 0;
}

// Sub-state -1 tells idle() to begin with sitting down rather than carry on with an old seated
// animation.
void go_idle(Chimp& c) {
    c.ai_status = ENGINEER_IDLE;
    c.anim_frame_no = 0;
    c.anim_sub_state = -1;
}

// Picks the next state by priority: fade-in or first walk, then a moat order, then a pot in hand,
// then the enemy's distance (400 is still alert, 401 is idle). Going home is tested last and
// overrides the pot and distance choices.
void decide(int32_t slot, Chimp& c) {
    c.anim_sub_state = -1;
    c.speed_bonus = 0;
    if (siege_worker_fade_in_and_arrival(slot, c, next_free_lord_spot_for_person)) return;
    // troop_moat_order either sets the digging or filling state itself or changes target_type to
    // ORDER_MOAT_FAILED, so a failed order does not come through here again.
    if (c.target_type == ORDER_DIG_MOAT || c.target_type == ORDER_FILL_MOAT) {
        // A failed order waits in the decision until the next tick.
        troop_moat_order(slot);
        return;
    }
    c.anim_frame_no = 0;
    if (c.carried != 0) c.ai_status = ENGINEER_HOLDING_OIL;
    else c.ai_status = c.enemyD > 400 ? ENGINEER_IDLE : ENGINEER_ALERT;
    if (c.task == TASK_GO_HOME) {
        // The foot troops' fade_out removes him on its 33rd tick by this counter; a leftover count
        // would cut the fade short.
        c.state_ticks = 0;
        c.ai_status = AI_FADE_OUT;
    }
}

void idle(int32_t slot, Chimp& c) {
    c.frame_delay = 5;
    c.frame_layout = 0;
    g_chimp_manager.relink_chimp_to_tile(slot);
    // Tested on each tick, ahead of the animation, because the seated cycle below goes from one
    // animation to the next without passing through the decision.
    if (c.target_type == ORDER_DIG_MOAT || c.target_type == ORDER_FILL_MOAT) {
        c.anim_frame_no = 0;
        c.ai_status = ENGINEER_DECIDE;
        return;
    }
    if (c.anim_sub_state == -1) {
        g_chimp_manager.start_sit_down(slot);
        c.anim_sub_state = 101;
        c.anim_frame_no = 0;
    }
    // Nonzero means the animation is still running; the sub-state changes below happen just at its
    // end.
    if (play_troop_anim(c, plain(idle_table(c.anim_sub_state), IDLE_FRAME)) != 0) return;
    c.anim_frame_no = 0;
    if (c.anim_sub_state == 101) {
        // The slot spreads the men over four starting animations: slot 6 gives 106 + 2 = 108.
        c.anim_sub_state = static_cast<int16_t>(106 + (slot & 3));
        c.seated = 1;
    } else if (c.anim_sub_state == 100) {
        c.anim_sub_state = 106;
        c.seated = 0;
    } else {
        // The game clock's parity chooses a step of 1 or 2, and going past the end wraps: 112 on
        // an even clock gives 114, which becomes 106.
        int32_t next = c.anim_sub_state + ((g_lords_state.game.game_clock & 1) == 0 ? 2 : 1);
        if (next > 113) next = 106;
        c.anim_sub_state = static_cast<int16_t>(next);
    }
    g_chimp_manager.unblock_chimp(slot);
}

void alert(int32_t slot, Chimp& c) {
    c.frame_delay = 3;
    c.frame_layout = 0;
    g_chimp_manager.relink_chimp_to_tile(slot);
    const bool order = c.target_type == ORDER_DIG_MOAT || c.target_type == ORDER_FILL_MOAT;
    // The stand plays to its end before the decision weighs the enemy's distance again; a moat
    // order skips the animation and goes there at once.
    if (!order && play_troop_anim(c, plain((slot & 1) == 0 ? ALERT_EVEN.table() : ALERT_ODD.table(), ALERT_FRAME)) != 0)
        return;
    c.anim_frame_no = 0;
    c.ai_status = ENGINEER_DECIDE;
    g_chimp_manager.unblock_chimp(slot);
}

// Walking in to crew a siege-engine site.
void to_site(int32_t slot, Chimp& c) {
    c.frame_layout = 16;
    c.base_frame = 1;
    c.speed_bonus = 0;
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    Structure* site = his_building(c);
    StructureTable& t = g_structure_table;
    // Everything is tested again at the door, since others may have filled the crew or the site
    // may have gone during his walk. The bounds 0 to 3 matter on their own, because the count
    // becomes an index into the worker arrays.
    if (site == nullptr || site->workers_present >= t.siege_engine_crew_size(c.target_building) ||
        c.tile_x != site->entrance_x || c.tile_y != site->entrance_y || site->workers_present < 0 ||
        site->workers_present >= 4) {
        c.ai_status = ENGINEER_DECIDE;
        return;
    }
    // The old count is his place: with 2 men present he takes entry 2 and the count becomes 3,
    // which turns the next man away if the crew size is 3.
    const int32_t k = site->workers_present;
    site->worker_slots[k] = static_cast<int16_t>(slot);
    site->worker_serials[k] = c.serial;
    ++site->workers_present;
    fade_into(c, ENGINEER_IN_SITE);
    deselect_chimp(slot);
    trim_sync_selection(c.player, slot, 0);
}

// The smelter's tender. One who is fading through its door to fill a pot
// or add pitch is still its tender: were he not, the engineer waiting for
// the pot would take his place and clear the wait, and the pot filled from
// the smelter's pitch would go to nobody.
int32_t tender_of(int32_t smelter) {
    const int32_t ready = g_structure_table.assigned_engineer_of_structure(smelter);
    if (ready != 0) return ready;
    const Structure* s = g_structure_table.used(smelter);
    if (s == nullptr) return 0;
    const Chimp* r = chimp_at(s->worker_slots[0]);
    // The serial rules out another person now using the slot. A fade with change_after_fade set
    // belongs to a new troop or a change of type, not to passing through the smelter's door.
    if (r == nullptr || r->serial != s->worker_serials[0] || r->status != CHIMP_ACTIVE || r->type != PERSON_ENGINEER ||
        r->dying != 0 || r->building != smelter || r->ai_status != AI_FADE || r->change_after_fade != 0)
        return 0;
    return s->worker_slots[0];
}

// At the oil smelter: tending the cauldron or waiting for a pot.
void at_smelter(int32_t slot, Chimp& c) {
    c.frame_delay = 8;
    c.frame_layout = 16;
    if (c.carried == 0) {
        c.base_frame = 129;
        c.speed_bonus = 1;
    } else {
        c.base_frame = POT_FRAME;
        c.speed_bonus = 0;
    }
    Structure* smelter = his_building(c);
    // Counted before the route is checked, so men still on their way are included; the count is
    // then passed to structure_work_spot.
    if (smelter != nullptr) ++smelter->workers_present;
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    if (smelter == nullptr) {
        go_idle(c);
        return;
    }
    c.speed_bonus = 0;
    // A pot and a target: off to pour it.
    if (c.carried != 0 && c.target_type == OIL_TARGET_TAKEN) {
        // After a pour the target is the tile he poured from, so a refilled bearer walks back to
        // that place.
        g_chimp_manager.walk_to_tile(slot, c.target_x, c.target_y, ROUTE_NEW_SEARCH);
        c.ai_status = AI_WALK_TO_ORDER;
        return;
    }
    StructureTable& t = g_structure_table;
    // structure_work_spot leaves the spot's tile in ring_dx and ring_dy, so they must be read
    // before another call overwrites them. Without a spot he works where he stands.
    if (structure_work_spot(c.target_building, slot, smelter->workers_present) != 0 &&
        (t.ring_dx != c.tile_x || t.ring_dy != c.tile_y)) {
        if (g_chimp_manager.walk_to_tile(slot, t.ring_dx, t.ring_dy, ROUTE_NEW_SEARCH) == 0) go_idle(c);
        return;
    }
    const int32_t tender = tender_of(c.target_building);
    if (tender == 0 || tender == slot) {
        smelter->worker_slots[0] = static_cast<int16_t>(slot);
        smelter->worker_serials[0] = c.serial;
        c.is_tender = 1;
        c.frame_layout = 0;
        // He may arrive with a frame number from a longer animation, and the tending table has 8
        // entries.
        if (c.anim_frame_no > 8) c.anim_frame_no = 0;
        if (play_troop_anim(c, plain(TENDING.table(), TEND_FRAME)) == 0) {
            c.anim_frame_no = 0;
            const int32_t pitch = smelter->stock[GOOD_PITCH];
            const bool waiting = smelter->oil_waiting != 0;
            // Weighed once per tending round. Pitch 0 means fetch; 5 with nobody waiting means
            // fetch; 5 with a man waiting means fill a pot; 9 with nobody waiting means keep
            // tending.
            if (pitch <= 0 || (!waiting && pitch < PITCH_TOP_UP)) {
                c.ai_status = ENGINEER_FETCHING_PITCH;
                // Phase 1 asks fetch_pitch to choose a store and plan the route on its first tick.
                c.phase = 1;
            } else if (waiting) {
                c.carried = 0;
                oil_state(*smelter) = OIL_FILL_POT;
                fade_into(c, ENGINEER_FILLING_POT);
            }
        }
        // Wiped after it was read above. A bearer who is still here enters himself again on his
        // own tick, so one who has left does not keep the tender filling pots.
        smelter->oil_waiting = 0;
        return;
    }
    // The first man without a pot gets the wait; later ones do not overwrite his slot.
    if (smelter->oil_waiting == 0 && c.carried == 0) smelter->oil_waiting = static_cast<int16_t>(slot);
    c.is_tender = 0;
    c.frame_layout = 0;
    c.gfx_no = c.view_facing + (c.carried != 0 ? POT_FRAME : EMPTY_FRAME);
    if (c.anim_frame_no > 4) c.anim_frame_no = 0;
    // A bearer handed his pot with no target named yet stands with it and
    // looks about for one (11): the cycle's step from waiting with a pot
    // to holding oil, which nothing else in this state makes.
    if (c.carried != 0) c.ai_status = ENGINEER_HOLDING_OIL;
}

void fetch_pitch(int32_t slot, Chimp& c) {
    if (Structure* smelter = his_building(c)) ++smelter->workers_present;
    StructureTable& t = g_structure_table;
    // Phase 1 means the route is still to be planned, 0 that he is walking it. With no store to
    // reach he returns to the smelter and tries again after another tending round.
    if (c.phase != 0) {
        c.phase = 0;
        const int32_t store = t.find_structure_holding_good(GOOD_PITCH, 1, c.player);
        const Structure* s = t.used(store);
        if (s == nullptr || check_structure_entrance(store, 1) == 0) {
            c.ai_status = AI_ENGINEER_AT_SMELTER;
            return;
        }
        c.supply_building = static_cast<int16_t>(store);
        // The serial is kept so that pitch is not drawn from a different building put in that slot
        // during the walk.
        c.supply_serial = s->serial;
        g_chimp_manager.walk_to_tile(slot, s->entrance_x, s->entrance_y, ROUTE_NEW_SEARCH);
    }
    c.base_frame = 129;
    c.frame_layout = 16;
    c.speed_bonus = 1;
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    c.anim_frame_no = 0;
    // Serves both outcomes: with pitch in hand carry_pitch plans its route, and if the store ran
    // empty meanwhile this state runs again and looks for another.
    c.phase = 1;
    if (t.structure_stock_of_good(c.supply_building, c.supply_serial, GOOD_PITCH) > 0 &&
        t.change_structure_stock(c.supply_building, c.supply_serial, GOOD_PITCH, -1, PITCH_PILE, STOCK_COMMIT) != 0) {
        c.carried = 1;
        c.ai_status = ENGINEER_CARRYING_PITCH;
    }
}

void carry_pitch(int32_t slot, Chimp& c) {
    Structure* smelter = his_building(c);
    if (smelter == nullptr) {
        go_idle(c);
        return;
    }
    if (c.phase != 0) {
        c.phase = 0;
        StructureTable& t = g_structure_table;
        // His work spot; a smelter without spots is worked from its door.
        if (structure_work_spot(c.target_building, slot, smelter->workers_present) != 0)
            g_chimp_manager.walk_to_tile(slot, t.ring_dx, t.ring_dy, ROUTE_NEW_SEARCH);
        else g_chimp_manager.walk_to_tile(slot, smelter->entrance_x, smelter->entrance_y, ROUTE_NEW_SEARCH);
    }
    c.base_frame = PITCH_FRAME;
    c.frame_layout = 16;
    c.speed_bonus = 0;
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    // The job is set before he goes in, as inside_smelter serves both jobs alike. carried is
    // cleared because at_smelter would take any load for a pot of oil.
    oil_state(*smelter) = OIL_ADD_PITCH;
    c.carried = 0;
    fade_into(c, ENGINEER_ADDING_PITCH);
}

void inside_smelter(int32_t slot, Chimp& c) {
    Structure* smelter = his_building(c);
    if (smelter == nullptr) {
        g_chimp_manager.stop_chimp_movement(slot);
        go_idle(c);
        return;
    }
    smelter->worker_entries[0] = static_cast<int16_t>(slot);
    // Repeated each tick he is inside until the smelter answers nonzero; only then does he start
    // to come out.
    if (g_structure_table.set_structure_work_state(c.target_building, 1) == 0) return;
    g_structure_table.set_structure_work_state(c.target_building, 3);
    c.ai_status = AI_FADE;
    // The way out: 2 less a tick reaches 0 after 16 ticks, and the negative step keeps fade() from
    // unlinking him at the end.
    c.fade = 32;
    c.fade_step = -2;
    c.resume_ai_status = AI_ENGINEER_AT_SMELTER;
    c.state_ticks = 0;
    g_chimp_manager.stop_chimp_movement(slot);
    c.base_frame = 1;
    c.frame_layout = 16;
    c.anim_frame_no = 0;
}

void holding_oil(int32_t slot, Chimp& c) {
    g_chimp_manager.relink_chimp_to_tile(slot);
    c.frame_delay = 3;
    c.frame_layout = 0;
    // Every eighth tick while his group has a stance: without one he
    // neither searches nor counts toward the next search.
    const Tribe* group = g_tribe_table.active(c.tribe);
    if (group != nullptr && group->stance != 0 && ++c.state_ticks >= OIL_SEARCH_PERIOD) {
        c.state_ticks = 0;
        engineer_pick_oil_target(slot);
    }
    // Comes after the search, so a target named on this tick is taken up at once. Marking it taken
    // also lets at_smelter send his next pot back to the same place.
    if (c.target_type == OIL_TARGET_CHOSEN) {
        c.target_type = OIL_TARGET_TAKEN;
        c.ai_status = ENGINEER_POURING;
        c.state_ticks = 0;
        c.anim_frame_no = 0;
        return;
    }
    if (c.anim_frame_no >= 4) c.anim_frame_no = 0;
    c.gfx_no = c.view_facing + OIL_FRAME;
}

void pour(int32_t slot, Chimp& c) {
    g_chimp_manager.turn_chimp_toward_tile(slot, c.target_x, c.target_y);
    c.frame_delay = 5;
    c.frame_layout = 0;
    if (play_troop_anim(c, {POURING.table(), OIL_FRAME, VIEWS_EIGHT}) != 0) {
        // The pot tips over on the entry of frame 7.
        if (c.frame_advanced != 0 && c.anim_offset == 7 && c.carried != 0) {
            c.carried = 0;
            // Missile aims count eight units to a tile: tile 50 becomes 400.
            c.aim_x = static_cast<int16_t>(c.target_x * 8);
            c.aim_y = static_cast<int16_t>(c.target_y * 8);
            launch_missile(slot, MISSILE_KIND_BOILING_OIL, c.aim_x, c.aim_y, c.aim_z + 10);
            play_effect_at(c.tile_x, c.tile_y, SFX_OIL_DUMP);
        }
        return;
    }
    c.anim_frame_no = 0;
    c.ai_status = AI_ENGINEER_AT_SMELTER;
    // His own tile replaces the enemy's as the target, to be the place he returns to with the next
    // pot. With carried now 0, at_smelter walks him back to fetch it.
    c.target_x = c.tile_x;
    c.target_y = c.tile_y;
}

// His walk: never a run; with a pot his pot-carrying frames at a step
// every second tick; held back above 70 of a march.
void walking_gait(Chimp& c) {
    c.speed_bonus = 0;
    c.frame_layout = 16;
    c.base_frame = c.carried != 0 ? POT_FRAME : 1;
    c.base_step_delay = c.carried != 0 ? 2 : 1;
    if (c.march_delay > 70) {
        c.speed_bonus = -1;
        c.frame_layout = 0;
    }
}

void walk_to_order(int32_t slot, Chimp& c) {
    g_chimp_manager.relink_chimp_to_tile(slot);
    walking_gait(c);
    // A target chosen on the way: pour at the next tile centre.
    if (c.carried != 0 && c.target_type == OIL_TARGET_CHOSEN) {
        g_chimp_manager.clear_chimp_path(slot);
        // The path is cleared first and he finishes the step he is in; sub-steps up to 7 still lie
        // between tiles. Since the target is not marked taken here, at_smelter will not walk his
        // next pot back to this place.
        if (c.sub_step > 7) {
            c.target_type = ORDER_MOAT_FAILED;
            c.ai_status = ENGINEER_POURING;
            c.anim_frame_no = 0;
        }
        return;
    }
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    c.speed_bonus = 0;
    c.anim_frame_no = 0;
    // Back at the place of his last pour (or wherever an order took him)
    // with a pot, the decision sends him to look for a target there: the
    // tile he walked to is no target of itself.
    c.ai_status = ENGINEER_DECIDE;
    if (c.task == TASK_GO_HOME) {
        // fade_out adds 1 a tick, so from 4 he is fully faded after 28 ticks and removed on the
        // 33rd.
        c.fade = 4;
        c.state_ticks = 0;
        c.ai_status = AI_FADE_OUT;
        return;
    }
    if (c.target_tile != 0 && g_chimp_manager.check_target_next_to(slot) > 0) {
        // Engineers do not hack: only the moat task moves him on.
        if (c.task == TASK_MOAT) {
            // An entry of 0 or less means there is no moat tile to work, and the decision set
            // above stands. Otherwise the position must be stored too, because the filling step
            // reads moat_x and moat_y.
            c.moat_entry = find_moat_tile(g_world_map, c.target_tile);
            if (c.moat_entry > 0) {
                c.moat_x() = c.target_x;
                c.moat_y = c.target_y;
                c.ai_status = AI_FILL_MOAT;
            }
        }
    }
}

void fade(int32_t slot, Chimp& c) {
    // Fades that end in a change of type or a walk to the campground are finished by the
    // foot-troop code; the rest of this function is for doors.
    if (c.change_after_fade != 0) {
        foot_troop_tick();
        return;
    }
    int32_t f = c.fade + c.fade_step;
    c.fade = static_cast<uint8_t>(f < 0 ? 0 : (f > 31 ? 31 : f));
    if (++c.state_ticks <= 32) return;
    c.state_ticks = 0;
    c.fade = 0;
    c.ai_status = c.resume_ai_status;
    // A positive step means he went inside, so he leaves the map; one coming out stays on it.
    if (c.fade_step > 0) g_chimp_manager.stop_and_unlink_chimp(slot);
}

}  // namespace

void behave_engineer() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    c.military = 1;
    ensure_chimp_group(slot);
    // Counted here because foot_troop_tick runs the shared step without its own bookkeeping.
    // Calling troop_bookkeeping as well would count him twice.
    if (LordRecord* l = g_lords_state.lord(c.player)) {
        ++l->troop_count_1340;
        ++l->troop_type_counts[ENGINEER_KIND];
    }
    c.param = c.player;
    switch (c.ai_status) {
        case ENGINEER_DECIDE: decide(slot, c); return;
        case ENGINEER_IDLE: idle(slot, c); return;
        case ENGINEER_ALERT: alert(slot, c); return;
        // Just renames the state; the digging itself starts on the next tick.
        case ENGINEER_DIG_ALIAS: c.ai_status = AI_DIG_MOAT; return;
        case ENGINEER_FILL_ALIAS: c.ai_status = AI_FILL_MOAT; return;
        case ENGINEER_BACK_TO_DECIDE: c.ai_status = ENGINEER_DECIDE; return;
        case ENGINEER_IN_SITE: return;  // the site has him
        case ENGINEER_IN_ENGINE: return;
        case ENGINEER_TO_SITE: to_site(slot, c); return;
        case AI_ENGINEER_AT_SMELTER: at_smelter(slot, c); return;
        case ENGINEER_POURING: pour(slot, c); return;
        case ENGINEER_HOLDING_OIL: holding_oil(slot, c); return;
        case ENGINEER_FETCHING_PITCH: fetch_pitch(slot, c); return;
        case ENGINEER_CARRYING_PITCH: carry_pitch(slot, c); return;
        case ENGINEER_ADDING_PITCH:
        case ENGINEER_FILLING_POT: inside_smelter(slot, c); return;
        case ENGINEER_DISBAND: g_chimp_manager.disband_troop(slot); return;
        case AI_WALK_TO_ORDER: walk_to_order(slot, c); return;
        case AI_LEAVE_LINK:
            // Set before the shared step, which leaves the gait of engineers alone when they come
            // down from a wall.
            walking_gait(c);
            foot_troop_tick();
            return;
        case AI_FADE: fade(slot, c); return;
        case AI_HACK_STRUCTURE:
            // Engineers do not hack: back to the decision, never frozen.
            c.ai_status = ENGINEER_DECIDE;
            return;
        // He has no melee animation, so he goes straight to what follows a fight.
        case AI_FIGHTING: resume_after_fight(slot); return;
        case AI_DIG_MOAT:
        case AI_FILL_MOAT:
            g_chimp_manager.relink_chimp_to_tile(slot);
            foot_troop_tick();
            return;
        // Covers the walk to a rally spot, climbing, the fade-out and the deaths; a state unknown
        // there too is sent back to the decision.
        default: foot_troop_tick(); return;
    }
}

}  // namespace vk
