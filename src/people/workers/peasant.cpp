/*
 * Runs one tick of an idle inhabitant as a state machine: behave_peasant counts him for his lord,
 * then hands him to the handler of his current state. A new arrival fades in, walks to the arrival
 * point, greets, and goes on to a spot by the fire, where one animation follows another. His spot
 * depends on a running number, the lord's peasants_total as it stands on his turn, so the count
 * must be raised before a handler runs. If that number changes while he is at the fire, he returns
 * to PEASANT_AT_CAMPGROUND for another spot.
 */
#include "people/workers/peasant.h"

#include "buildings/entrances.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/workers/job_cycle.h"
#include "world/world_map.h"

namespace vk {

namespace {

// Half of view_facing is added to a still frame: a view_facing of 6 gives 129 + 3 = 132 standing
// and 173 + 3 = 176 seated, just below PERFORM_FIRST.
constexpr int32_t STILL_STANDING = 129;  // four views
constexpr int32_t STILL_SEATED = 173;
constexpr int32_t CAMPFIRE_FIRST = 125;
constexpr int32_t PERFORM_FIRST = 177;
constexpr int32_t PERFORM_STILL = 181;
constexpr int32_t GREETING_FIRST = 341;
constexpr int32_t GREETING_LENGTH = 51;
constexpr int32_t STAND_WAIT_END = 17;

// Entries run 1 to 24 and the last is held for the remaining 3 of 27, so state 111 ends on 392 +
// 24 = 416, where the frames of state 113 take over.
constexpr DeathLook PEASANT_DEATH = {27, 2, 392, 416, 416, 440, 440, 464, false};

// How one campfire animation plays: the entries in its run, its first frame, the still it ends on
// before the view is added, and the posture it leaves him in.
struct CampfireLook {
    int32_t length;
    int32_t first;
    int32_t still;
    int16_t seated_at_end;  // -1 unchanged
};

CampfireLook campfire_look(int16_t sub) {
    switch (sub) {
        case CAMPFIRE_STAND_UP: return {24, CAMPFIRE_FIRST, STILL_STANDING, 0};
        case CAMPFIRE_SIT_DOWN: return {18, CAMPFIRE_FIRST, STILL_SEATED, 1};
        case CAMPFIRE_STAND_IDLE_A: return {120, CAMPFIRE_FIRST, STILL_STANDING, 0};
        case CAMPFIRE_STAND_IDLE_B: return {80, CAMPFIRE_FIRST, STILL_STANDING, 0};
        case CAMPFIRE_SIT_IDLE_A: return {60, CAMPFIRE_FIRST, STILL_SEATED, 1};
        case CAMPFIRE_SIT_IDLE_B: return {75, CAMPFIRE_FIRST, STILL_SEATED, 1};
        case CAMPFIRE_SIT_IDLE_C:
        case CAMPFIRE_SIT_IDLE_D: return {90, CAMPFIRE_FIRST, STILL_SEATED, 1};
        case 114: return {64, PERFORM_FIRST, PERFORM_STILL, 0};
        case 115: return {38, PERFORM_FIRST, PERFORM_STILL, 0};
        case 116: return {77, PERFORM_FIRST, PERFORM_STILL, 0};
        case 117: return {114, PERFORM_FIRST, PERFORM_STILL, 0};
        default: return {120, CAMPFIRE_FIRST, STILL_STANDING, 0};
    }
}

// The slot alone is not enough, since it may have passed to another building; the serial must
// match too. Callers must handle null.
Structure* own_campground(const Chimp& c) {
    Structure* s = g_structure_table.at(c.building);
    return s != nullptr && s->state == STRUCTURE_LIVE && s->serial == c.building_serial &&
                   s->type == BUILDING_CAMPGROUND
               ? s
               : nullptr;
}

// Entered twice by a new arrival: first with change_after_fade set, which starts the fade-in, and
// again after the greeting with it cleared, which sends him to a spot.
void at_campground(int32_t slot, Chimp& c, LordRecord* lord) {
    c.facing = 4;
    c.frame_delay = 2;
    c.frame_layout = 0;
    c.gfx_no = STILL_STANDING + c.view_facing / 2;
    if (lord != nullptr) ++lord->peasants_at_campfire;
    if (c.change_after_fade != 0) {
        // Just arrived: the fade-in where immigration put him.
        c.ai_status = AI_FADE;
        c.fade = 32;
        c.fade_step = -1;
        c.resume_ai_status = PEASANT_ARRIVING;
        c.state_ticks = 0;
        if (lord != nullptr) ++lord->peasants_arriving;
        return;
    }
    // The total still being counted this tick serves as his number: the third peasant of a lord to
    // have his turn reads 3. Without a lord he counts as number 1.
    const int32_t ordinal = lord != nullptr ? lord->peasants_total : 1;
    const int32_t r = send_person_to_campground(slot, ordinal);
    if (r < 0) {
        c.status = CHIMP_REMOVED;
        return;
    }
    // With any other result that is not negative he stays in this state and asks again on his next
    // tick.
    if (r == 1) {
        c.campfire_ordinal() = static_cast<int16_t>(ordinal);
        g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH);
        c.ai_status = PEASANT_TO_SPOT;
    }
}

void fading(Chimp& c, LordRecord* lord) {
    if (c.resume_ai_status == PEASANT_ARRIVING && lord != nullptr) ++lord->peasants_arriving;
    // Must be read before fade_tick, which may end the fade and change the state. A fade that is
    // not a new arrival's fade-in needs nothing beyond the tick itself.
    const bool arriving = c.change_after_fade != 0 && c.fade_step < 0;
    fade_tick(c);
    if (!arriving || c.ai_status == AI_FADE) return;
    // The fade-in is over: to the lord's arrival point. A lord without a
    // campground has none; the peasant then stays, and his state 0 removes
    // him for want of a campground.
    if (campground_point(c.player) == 0) {
        c.change_after_fade = 0;
        c.ai_status = PEASANT_AT_CAMPGROUND;
        return;
    }
    // The target is read from the structure table's ring fields straight after campground_point;
    // keep other calls on that table from coming between.
    g_chimp_manager.walk_to_tile(current_chimp, g_structure_table.ring_dx, g_structure_table.ring_dy, ROUTE_NEW_SEARCH);
}

void arriving(int32_t slot, Chimp& c, LordRecord* lord) {
    c.frame_layout = 16;
    c.base_frame = 1;
    c.speed_bonus = 0;
    if (lord != nullptr) ++lord->peasants_arriving;
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    // Cleared here so that PEASANT_AT_CAMPGROUND, which follows the greeting, does not start the
    // arrival fade again.
    c.change_after_fade = 0;
    c.anim_frame_no = 0;
    c.facing = 0;
    c.ai_status = PEASANT_GREETING;
}

void greeting(Chimp& c, LordRecord* lord) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    c.seated = 0;
    if (lord != nullptr) ++lord->peasants_arriving;
    if (play_run(c, GREETING_LENGTH, GREETING_FIRST, GREETING_FIRST + c.view_facing / 2, 4) != 0) return;
    c.anim_frame_no = 0;
    c.ai_status = PEASANT_AT_CAMPGROUND;
}

// Asks for his spot again on every tick of the walk, because his number may shift while he is
// under way; a new route is searched only when the work point has moved from his destination.
void to_spot(int32_t slot, Chimp& c, LordRecord* lord) {
    c.base_frame = 1;
    c.frame_layout = 16;
    if (lord != nullptr) ++lord->peasants_at_campfire;
    if (Structure* camp = own_campground(c)) ++camp->campfire_walking;
    const int32_t ordinal = lord != nullptr ? lord->peasants_total : 1;
    if (send_person_to_campground(slot, ordinal) < 0) {
        c.status = CHIMP_REMOVED;
        return;
    }
    if (g_chimp_manager.destination_differs(slot, c.work_point_x, c.work_point_y) != 0) {
        c.campfire_ordinal() = static_cast<int16_t>(ordinal);
        g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH);
    }
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    c.anim_frame_no = 0;
    // The -1 tells at_fire to begin with CAMPFIRE_STAND_IDLE_A.
    c.anim_sub_state = -1;
    c.ai_status = PEASANT_AT_FIRE;
}

void at_fire(Chimp& c, LordRecord* lord) {
    c.facing = c.campfire_facing;
    c.frame_delay = 2;
    c.frame_layout = 0;
    if (lord != nullptr) ++lord->peasants_at_campfire;
    Structure* camp = own_campground(c);
    if (camp != nullptr) ++camp->campfire_seated;
    if (c.anim_sub_state == -1) c.anim_sub_state = CAMPFIRE_STAND_IDLE_A;
    bool ended = false;
    // The wait plays no run of its own, so the picture stays as it was and the frame count alone
    // ends it, at 17.
    if (c.anim_sub_state == CAMPFIRE_STAND_WAIT) {
        ended = c.anim_frame_no >= STAND_WAIT_END;
    } else {
        const CampfireLook look = campfire_look(c.anim_sub_state);
        ended = play_run(c, look.length, look.first, look.still + c.view_facing / 2, 4) == 0;
        // The posture has to be updated before the next animation is picked: after
        // CAMPFIRE_SIT_DOWN he must already count as seated, or he would be told to sit down
        // again.
        if (ended && look.seated_at_end >= 0) c.seated = look.seated_at_end;
    }
    if (!ended) return;
    c.anim_frame_no = 0;
    animation_finished = 0;
    // Checked only between animations. If he holds number 5 and a peasant counted before him
    // leaves, the total on his turn is 4, so he goes back for the spot of number 4.
    const Structure* b = g_structure_table.at(c.building);
    if (b == nullptr || b->serial != c.building_serial || lord == nullptr ||
        c.campfire_ordinal() != lord->peasants_total)
        c.ai_status = PEASANT_AT_CAMPGROUND;
    const int16_t mode = camp != nullptr ? camp->campfire_mode : 0;
    c.anim_sub_state = next_campfire_animation(mode, c.seated != 0, c.campfire_chosen != 0, c.anim_sub_state);
    const int32_t tile = c.tile;
    // Comes last so that fading out on a tile of region 0 overrides the state chosen above.
    if (tile >= 0 && tile < MAP_TILES && g_world_map.region_id[tile] == 0) {
        c.ai_status = AI_FADE_OUT;
        c.fade = 0;
        c.state_ticks = 0;
    }
}

// On arrival he takes the state stored in resume_ai_status, so whoever gives the order must set it
// first.
void walk_to_order(int32_t slot, Chimp& c) {
    c.frame_layout = 16;
    c.base_frame = 1;
    if (c.march_delay > 70) {
        c.speed_bonus = -1;
        c.frame_layout = 0;
    } else {
        c.speed_bonus = 0;
    }
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    c.speed_bonus = 0;
    c.anim_frame_no = 0;
    c.ai_status = c.resume_ai_status;
}

}  // namespace

// Changes of posture go through a linking animation in most modes. In mode 3 a standing peasant
// gets CAMPFIRE_SIT_DOWN, then SIT_IDLE_A and SIT_IDLE_B in turn.
int16_t next_campfire_animation(int16_t mode, bool seated, bool chosen, int16_t ended) {
    switch (mode) {
        case 1: return CAMPFIRE_STAND_IDLE_A;
        case 2:
            if (seated) return CAMPFIRE_STAND_UP;
            return ended == CAMPFIRE_STAND_IDLE_A ? CAMPFIRE_STAND_IDLE_B : CAMPFIRE_STAND_IDLE_A;
        case 3:
            if (!seated) return CAMPFIRE_SIT_DOWN;
            return ended == CAMPFIRE_SIT_IDLE_A ? CAMPFIRE_SIT_IDLE_B : CAMPFIRE_SIT_IDLE_A;
        case 4: return seated ? CAMPFIRE_STAND_UP : CAMPFIRE_STAND_WAIT;
        case 5:
        case 6:
            if (chosen) {
                // A chosen peasant stands up first, then performs 114, 115, 116, 117 and starts
                // over at 114.
                if (seated) return CAMPFIRE_STAND_UP;
                return ended >= CAMPFIRE_PERFORM_A && ended < CAMPFIRE_PERFORM_D
                           ? static_cast<int16_t>(ended + 1)
                           : static_cast<int16_t>(CAMPFIRE_PERFORM_A);
            }
            if (!seated) return CAMPFIRE_SIT_DOWN;
            if (ended == CAMPFIRE_SIT_IDLE_A) return CAMPFIRE_SIT_IDLE_C;
            if (ended == CAMPFIRE_SIT_IDLE_C) return CAMPFIRE_SIT_IDLE_D;
            return CAMPFIRE_SIT_IDLE_A;
        // An unlisted mode, including the 0 used when he has no campground, repeats the animation
        // that just ended.
        default: return ended;
    }
}

void behave_peasant() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    LordRecord* lord = g_lords_state.lord(c.player);
    if (lord != nullptr) ++lord->peasants_total;
    g_chimp_manager.relink_chimp_to_tile(slot);
    // Keeps the low three bits, 0 to 7: a random value of 13 gives 5.
    c.param = c.random & 7;
    switch (c.ai_status) {
        case PEASANT_AT_CAMPGROUND: at_campground(slot, c, lord); return;
        case AI_FADE: fading(c, lord); return;
        case PEASANT_ARRIVING: arriving(slot, c, lord); return;
        case PEASANT_GREETING: greeting(c, lord); return;
        case PEASANT_TO_SPOT: to_spot(slot, c, lord); return;
        case PEASANT_AT_FIRE: at_fire(c, lord); return;
        case AI_WALK_TO_ORDER: walk_to_order(slot, c); return;
        default:
            if (job_shared_state(slot, c, PEASANT_DEATH, false)) return;
            // A state of another type left over from a type change.
            c.ai_status = PEASANT_AT_CAMPGROUND;
            return;
    }
}

}  // namespace vk
