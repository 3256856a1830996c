/*
 * Runs one hunter for one tick: behave_hunter looks at his ai_status, sets picture and pace, and
 * the helpers choose the next status. A round goes from decide through stalk, the turn, shoot and
 * the walk to the carcass into the hut, and meat found in the hut's stock then makes decide send
 * him off with a load. The deer is remembered as order_target with plant_serial, the person he
 * aims at as shot_target with target_serial; the two can differ. Delivery, door fades and deaths
 * come from the shared job steps.
 */
#include "people/workers/hunter.h"

#include "buildings/goods.h"
#include "buildings/goods_ledger.h"
#include "buildings/lords.h"
#include "buildings/raw_sites.h"
#include "buildings/structures.h"
#include "missions/delivery_stats.h"
#include "net/net_session.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/missiles.h"
#include "people/person_queries.h"
#include "people/ranged_targeting.h"
#include "people/work_cycles.h"
#include "people/workers/job_cycle.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"

#include <algorithm>
#include <cstdlib>

namespace vk {

namespace {

constexpr int32_t STILL_FRAME = 657;
constexpr int32_t SHOOT_LENGTH = 46;
constexpr int32_t SHOOT_RELEASE_ENTRY = 22;
// With meat to carry, he looks for a granary on every 21st tick, counted in state_ticks by
// job_carry_wait.
constexpr int32_t STORE_SEARCH_PERIOD = 21;
constexpr int32_t NEAR_DEER = 20;  // eighths of a tile: too close to shoot
constexpr int32_t ENEMY_NEAR = 400;
constexpr int32_t HOME_DOG_ENTRY = 1;  // the hut's worker entry of its dog
constexpr DeliverySpec MEAT = {GOOD_MEAT, GRANARY_CAPACITY, STORE_FOOD, 10, SFX_STOCK_FOOD, DELIVERY_FOOD};
constexpr DeathLook HUNTER_DEATH = {83, 3, 704, 728, 728, 752, 752, 776, false};
// Lengths in steps for sub-states 0 to 3. Rising and falling through the 32 idle pictures takes 63
// steps, so what is left, 40 steps of the 103 for example, is spent on the still frame.
constexpr int32_t IDLE_LENGTHS[4] = {127, 103, 167, 250};
// His idle frames 657-688 lie between his two watching animations (641-656
// and 690-704, below his deaths): each rises to its top and, the idle, goes
// back down to his still frame.
constexpr IdleLook IDLE = {656, STILL_FRAME, 32, 1};
constexpr IdleLook WATCH_LOW = {640, 656, 16, 16};
// Top and rest are equal, so he stays up instead of coming down: played over 50 steps, he reaches
// 704 on the 15th and holds it.
constexpr IdleLook WATCH_HIGH = {689, 704, 15, 15};

// The deer he hunts, while it is still the same person.
Chimp* his_deer(const Chimp& c) {
    // A slot can pass to another person, so the serial noted by take_deer has to match as well.
    // The callers treat null as a lost deer and look for another.
    Chimp* d = chimp_at(c.order_target);
    return d != nullptr && d->status != CHIMP_FREE && d->serial == c.plant_serial ? d : nullptr;
}

bool is_dying(const Chimp& d, int32_t slot) {
    return d.dying != 0 || in_death_animation(slot) != 0 || d.ai_status == AI_ANIMAL_CARCASS;
}

// The hut's dog is still the one it sent.
bool hut_has_dog(int32_t hut) {
    const Structure* s = g_structure_table.used(hut);
    if (s == nullptr) return false;
    const Chimp* dog = chimp_at(s->worker_slots[HOME_DOG_ENTRY]);
    return dog != nullptr && dog->status != CHIMP_FREE && dog->serial == s->worker_serials[HOME_DOG_ENTRY];
}

// A target in range while he is out of any gate passage.
bool may_shoot(int32_t slot, const Chimp& c) { return find_ranged_target(slot) != 0 && c.gate_countdown == 0; }

// The early shot (from the hut, or stalking beyond the close range): never
// in a networked game.
bool may_shoot_early(int32_t slot, const Chimp& c) { return g_net_session.networked == 0 && may_shoot(slot, c); }

// At the centre of a tile (centres are 8 x tile + 4), not between two.
bool at_tile_centre(const Chimp& c) { return (c.fine_x & 7) == 4 && (c.fine_y & 7) == 4; }

// A phase other than 0 makes job_walk_home start a new route; with 0 it would merely wait for the
// old one to finish.
void go_home(Chimp& c) {
    c.phase = 1;
    c.ai_status = HUNTER_WALK_HOME;
}

// Takes the deer as his target and sets out; false without one.
bool take_deer(int32_t slot, Chimp& c, int32_t deer) {
    const Chimp* d = chimp_at(deer);
    if (d == nullptr) return false;
    c.order_target = static_cast<int16_t>(deer);
    c.order_serial = d->serial;
    c.plant_serial = d->serial;
    c.target_type = TARGET_PERSON;
    // When no route is found he idles, yet the result is still true, so decide stops there and
    // does not turn to enemies.
    c.ai_status =
        g_chimp_manager.walk_to_tile(slot, d->tile_x, d->tile_y, ROUTE_NEW_SEARCH) != 0 ? HUNTER_STALKING : HUNTER_IDLE;
    return true;
}

// Another deer: found, state 0 decides; none, home.
void look_again(int32_t slot, Chimp& c) {
    // Only the fact that there is a deer counts here. The target is not set; decide searches again
    // and takes it.
    if (find_deer_to_hunt(slot) != 0) {
        c.anim_frame_no = 0;
        c.ai_status = HUNTER_AT_HUT;
    } else {
        go_home(c);
    }
}

// Each caller has just had a yes from may_shoot or may_shoot_early. The path is dropped because
// HUNTER_TURNING waits for the route to be finished before he turns.
void start_aim(int32_t slot, Chimp& c) {
    g_chimp_manager.clear_chimp_path(slot);
    c.ai_status = HUNTER_TURNING;
}

// Choices in order of rank: meat lying in the hut, then a deer if the hut has its dog, then
// enemies nearby, then idling. Each choice returns at once, so moving one changes what he prefers.
void decide(int32_t slot, Chimp& c, int32_t hut) {
    StructureTable& t = g_structure_table;
    if (hut != 0 && t.slots[hut].stock[GOOD_MEAT] > 0) {
        // The hut's meat becomes his load of six (made when he sets off).
        if (const int32_t meat = t.slots[hut].stock[GOOD_MEAT];
            t.change_structure_stock(hut, c.building_serial, GOOD_MEAT, -meat, HUNTERS_HUT_MEAT_CAPACITY,
                                     STOCK_COMMIT) != 0)
            ledger_used(c.player, GOOD_MEAT, meat);
        // The wait for a granary starts from zero, so the first search comes a full period later.
        c.state_ticks = 0;
        c.ai_status = HUNTER_CARRYING_MEAT;
        return;
    }
    if (!hut_has_dog(hut)) {
        c.ai_status = HUNTER_IDLE;
        return;
    }
    const int32_t deer = find_deer_to_hunt(slot);
    if (deer != 0 && take_deer(slot, c, deer)) return;
    // Enemies matter only up to an enemyD of 400; beyond it he idles and does not watch.
    if (c.enemyD > ENEMY_NEAR) {
        c.ai_status = HUNTER_IDLE;
        return;
    }
    // A hunt leaves TARGET_PERSON behind, so it is cleared before the search for a target below.
    c.target_type = TARGET_NONE;
    if (may_shoot_early(slot, c)) start_aim(slot, c);
    else c.ai_status = HUNTER_WATCHING;
}

// Follows the deer and slows down as the gap closes. He leaves this state by looking for another
// deer, by aiming, by returning to state 0 for a new route, or by going home.
void stalk(int32_t slot, Chimp& c) {
    Chimp* d = his_deer(c);
    const int32_t mx = d != nullptr ? std::abs(d->fine_x - c.fine_x) : 0;
    const int32_t my = d != nullptr ? std::abs(d->fine_y - c.fine_y) : 0;
    // The larger of the two axis distances counts: 20 eighths is two and a half tiles, so an
    // offset of 16 by 20 is too close and 16 by 21 is not.
    if (d == nullptr || std::max(mx, my) <= NEAR_DEER) {
        look_again(slot, c);
        return;
    }
    c.target_type = TARGET_PERSON;
    if (may_shoot_early(slot, c)) {
        start_aim(slot, c);
        return;
    }
    const int32_t dist = std::abs(d->tile_x - c.tile_x) + std::abs(d->tile_y - c.tile_y);
    // The route leads to where the deer stood when he took it. If it ends with the deer still over
    // 30 tiles off, state 0 chooses a deer and a route afresh.
    if (dist > 30 && g_chimp_manager.chimp_route_finished(slot) != 0) {
        c.ai_status = HUNTER_AT_HUT;
        return;
    }
    static constexpr int32_t PACE_LIMITS[5] = {36, 34, 32, 30, 28};
    static constexpr int16_t PACE_DELAYS[5] = {2, 3, 4, 6, 8};
    if (dist > 40) {
        c.base_frame = 1;
        c.base_step_delay = 1;
        return;
    }
    c.base_frame = 129;
    // The first limit passed sets the pace. At 33 tiles, 36 and 34 fail and 32 matches, giving a
    // delay of 4; at 28 or fewer none matches and the delay is 10.
    for (int32_t k = 0; k < 5; ++k) {
        if (dist > PACE_LIMITS[k]) {
            c.base_step_delay = PACE_DELAYS[k];
            return;
        }
    }
    c.base_step_delay = 10;
    // Reached only within 28 tiles. In a networked game this is the one place where he starts to
    // aim, as the early shots are ruled out there.
    if (!at_tile_centre(c)) return;
    c.target_type = TARGET_PERSON;
    if (may_shoot(slot, c)) start_aim(slot, c);
    else go_home(c);
}

// Plays the bow animation once. The arrow leaves in the middle of it, and where he goes next is
// decided at its end, or at once if the shot is blocked.
void shoot(int32_t slot, Chimp& c) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    if (play_run(c, SHOOT_LENGTH, 769, 769 + 8 * 24 + c.view_facing, 8) != 0) {
        // A step can last more than one tick, so frame_advanced is asked for too; otherwise one
        // draw could loose several arrows.
        if (c.anim_frame_no != SHOOT_RELEASE_ENTRY || c.frame_advanced == 0) return;
        const Chimp* t = chimp_at(c.shot_target);
        int32_t clear = 0;
        // The target may have died or given up its slot while he drew the bow. Then clear stays 0
        // and no arrow flies.
        if (c.shot_target > 0 && t != nullptr && t->serial == c.target_serial && t->status == CHIMP_ACTIVE)
            clear =
                line_of_flight_clear(c.fine_x, c.fine_y, c.z + c.jump + 30, t->fine_x, t->fine_y, t->z + t->jump + 26);
        if (clear > 0) {
            aim_shot_at_chimp(slot, c.shot_target, clear);
            launch_missile(slot, MISSILE_KIND_ARROW, c.aim_x, c.aim_y, c.aim_z + 30);
            play_effect_at(c.tile_x, c.tile_y, SFX_BOW_TWANG);
        } else {
            look_again(slot, c);
        }
        return;
    }
    c.anim_frame_no = 0;
    Chimp* d = his_deer(c);
    // He may have shot at an enemy while an old deer is still noted, so both targets must be the
    // same slot before he walks to a carcass. A miss leads to another search.
    if (d != nullptr && c.shot_target == c.order_target && is_dying(*d, c.order_target)) {
        g_chimp_manager.walk_to_tile(slot, d->tile_x, d->tile_y, ROUTE_NEW_SEARCH);
        c.ai_status = HUNTER_TO_CARCASS;
        return;
    }
    look_again(slot, c);
}

// The idle and watching animations: at the end the next one and state 0.
void idle(int32_t slot, Chimp& c, bool watching) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    c.faces_view = 1;
    if (watching) {
        // Idling can leave a sub-state of 2 or 3, which the two watching animations do not have,
        // so it starts again from 0.
        if (c.anim_sub_state > 1 || c.anim_sub_state < 0) {
            c.anim_sub_state = 0;
            c.anim_frame_no = 0;
        }
        if (c.anim_sub_state == 0) play_idle(c, 16, WATCH_LOW);
        else play_idle(c, 50, WATCH_HIGH);
    } else {
        const int32_t sub = c.anim_sub_state >= 0 && c.anim_sub_state <= 2 ? c.anim_sub_state : 3;
        play_idle(c, IDLE_LENGTHS[sub], IDLE);
        // During a work pause the step is counted for the pause, and his own change of state below
        // is skipped.
        if (is_in_pause_animation(slot) != 0) {
            count_pause_step(slot, animation_finished, 2);
            return;
        }
    }
    if (animation_finished == 0) return;
    c.faces_view = 0;
    // The sub-state alternates between 0 and 1, and 2 or 3 goes to 0. The long idles of 167 and
    // 250 steps thus play just once after a walk home.
    c.anim_sub_state = static_cast<int16_t>(c.anim_sub_state >= 1 ? 0 : c.anim_sub_state + 1);
    c.anim_frame_no = 0;
    c.ai_status = HUNTER_AT_HUT;
}

}  // namespace

void behave_hunter() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    job_mark_visitable(c);
    StructureTable& t = g_structure_table;
    // Reset each tick, so the extra speed of HUNTER_TO_CARCASS ends as soon as he leaves that
    // state.
    c.speed_bonus = 0;
    c.pause_idle_status = HUNTER_IDLE;
    const int32_t hut = job_workplace(c);
    switch (c.ai_status) {
        case HUNTER_AT_HUT:
            c.gfx_no = STILL_FRAME;
            c.frame_layout = 0;
            // The order matters: a fade-in must finish before a new job is accepted, and a new
            // hunter walks to his hut before he decides anything.
            if (job_fade_in(c)) return;
            if (job_start_new(c, HUNTER_WALK_HOME)) return;
            decide(slot, c, hut);
            return;
        case HUNTER_STALKING:
            record_work_cycle(slot, 0);
            c.frame_layout = 16;
            stalk(slot, c);
            return;
        case HUNTER_TURNING:
            record_work_cycle(slot, 0);
            c.frame_layout = 16;
            c.base_frame = 129;
            c.base_step_delay = 10;
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            // Non-zero means he is still turning, so the bow animation starts from its first step
            // only once he faces the target.
            if (g_chimp_manager.turn_chimp_toward_chimp(slot, c.shot_target) != 0) return;
            c.anim_frame_no = 0;
            c.ai_status = HUNTER_SHOOTING;
            return;
        case HUNTER_SHOOTING:
            record_work_cycle(slot, 0);
            shoot(slot, c);
            return;
        case HUNTER_TO_CARCASS: {
            record_work_cycle(slot, 0);
            c.base_frame = 513;
            c.frame_layout = 16;
            c.base_step_delay = 1;
            c.speed_bonus = 1;
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            Chimp* d = his_deer(c);
            if (d == nullptr) {
                look_again(slot, c);
                return;
            }
            d->state_ticks = 1000;  // the carcass fades out at once
            // Without a way into his hut he cannot deliver, so he is removed.
            if (g_chimp_manager.chimp_building_entrance(slot, 0) == 0) {
                job_remove(c);
                return;
            }
            g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH);
            c.carried = 1;
            c.ai_status = HUNTER_CARRYING_CARCASS;
            return;
        }
        case HUNTER_CARRYING_CARCASS:
            record_work_cycle(slot, 0);
            c.base_frame = 257;
            c.frame_layout = 16;
            c.base_step_delay = 2;
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            // The 1 stood for the carcass. Left in place, job_load would take it for meat already
            // held and book one unit too few as made.
            c.carried = 0;
            job_start_door_fade(c, 2, HUNTER_BUTCHERING);
            if (hut != 0) t.hide_work_overlay(hut);
            return;
        case HUNTER_BUTCHERING:
            record_work_cycle(slot, 0);
            job_write_entry(slot, c, c.crew_slot);
            // He stays inside until the hut answers with non-zero; its work state is then set back
            // to 0 and he fades out through the door.
            if (hut == 0 || t.set_structure_work_state(hut, 1) == 0) return;
            t.set_structure_work_state(hut, 0);
            job_start_door_fade(c, -2, HUNTER_AT_HUT);
            g_chimp_manager.stop_chimp_movement(slot);
            return;
        case HUNTER_CARRYING_MEAT:
            c.base_frame = 385;
            c.frame_layout = 16;
            c.base_step_delay = 1;
            // The load is made only after a granary was found, so no meat is booked while he is
            // still waiting for one.
            if (!job_carry_wait(slot, c, MEAT, STORE_SEARCH_PERIOD)) return;
            c.carried = job_load(slot, c, HUNTER_MEAT_PER_LOAD);
            c.ai_status = HUNTER_DELIVERING;
            return;
        case HUNTER_DELIVERING:
            c.base_frame = 385;
            switch (job_deliver_tick(slot, c, MEAT, true)) {
                case DELIVER_EMPTY:
                    c.base_frame = 1;
                    job_go_home(slot, c, HUNTER_WALK_HOME);
                    return;
                case DELIVER_NO_STORE: job_keep_load(c, HUNTER_CARRYING_MEAT); return;
                default: return;
            }
        case HUNTER_WALK_HOME:
            c.base_step_delay = 1;
            if (!job_walk_home(slot, c)) return;
            c.anim_frame_no = 0;
            // The clock's lowest bit picks sub-state 2 or 3, an idle of 167 or 250 steps.
            c.anim_sub_state = static_cast<int16_t>(2 + (g_lords_state.game.game_clock & 1));
            c.ai_status = HUNTER_AT_HUT;
            return;
        case HUNTER_IDLE: idle(slot, c, false); return;
        case HUNTER_WATCHING: idle(slot, c, true); return;
        case AI_FADE:
            // AI_FADE serves two purposes: a change of type, told by change_after_fade, and the
            // fade at the hut's door.
            if (c.change_after_fade != 0) {
                fade_tick(c);
                return;
            }
            job_door_fade_tick(slot, c, false);
            return;
        case AI_FIGHTING:
            c.frame_delay = 2;
            c.frame_layout = 0;
            if (play_run(c, 16, 961, 961 + 8 * 16 + c.view_facing, 8) != 0) return;
            c.anim_frame_no = 0;
            resume_after_fight(slot);
            return;
        default: job_shared_state(slot, c, HUNTER_DEATH, false); return;
    }
}

}  // namespace vk
