/*
 * Runs one tick of the lady or the jester as a state machine on ai_status. The entry functions
 * call household_tick_start, then shared_step with the person's Household record; only a state it
 * does not take reaches the person's own switch, the death run or the way home. An outing starts
 * in in_keep: the choice goes into resume_ai_status, a door fade leads out to it, and carried
 * counts the visits or gardens from 0. In the walks of an outing and the way home, phase is the
 * signal between steps: 1 asks for a route in the next tick, 0 means the walk is under way, so a
 * step that starts such a walk must set it to 1.
 */
#include "people/household/lady_jester.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/household/lord.h"
#include "people/person_queries.h"
#include "people/workers/job_cycle.h"
#include "platform/core/random_table.h"

#include <algorithm>
#include <cstdlib>

namespace vk {

// The lord reads the lady's garden tour.
static_assert(int32_t{LADY_GARDENS} == int32_t{LADY_GARDEN_TOUR});
// shared_step has one case for both persons' states of this meaning, so the numbers must agree;
// jester_jig, for one, sets JESTER_GO_HOME and relies on the AI_HOUSEHOLD_GO_HOME case to take it
// up.
static_assert(int32_t{LADY_GO_HOME} == int32_t{AI_HOUSEHOLD_GO_HOME} &&
              int32_t{JESTER_GO_HOME} == int32_t{AI_HOUSEHOLD_GO_HOME});
static_assert(int32_t{LADY_IN_KEEP} == int32_t{AI_HOUSEHOLD_IN_KEEP} &&
              int32_t{JESTER_IN_KEEP} == int32_t{AI_HOUSEHOLD_IN_KEEP});

namespace {

constexpr int32_t WALK_LAYOUT = 16;
constexpr uint8_t FADE_FULL = 32;
constexpr int32_t VISIT_WORKERS = 1;
constexpr int32_t VISIT_ANYONE = 0;
constexpr int32_t LADY_TALK_LENGTHS[4] = {94, 71, 115, 67};
constexpr int32_t JESTER_TALK_LENGTHS[4] = {16, 22, 16, 36};
constexpr int32_t LADY_TALK_FIRST = 249;
constexpr int32_t JESTER_TALK_FIRST = 425;
constexpr int32_t JESTER_TALK_FIRST_2 = 121;  // his sub-state 2
constexpr int32_t JESTER_CAPER_FRAME = 257;
constexpr int32_t JIG_LENGTH = 16;
constexpr int32_t JIG_FIRST = 121;
constexpr int32_t FIGHT_LENGTH = 16;
constexpr int32_t DEATH_LENGTH = 83;
constexpr int32_t LADY_DEATH_FIRST = 448, LADY_DEATH_LAST = 472;
constexpr int32_t JESTER_DEATH_111_FIRST = 408, JESTER_DEATH_111_LAST = 432;
constexpr int32_t JESTER_DEATH_FIRST = 384, JESTER_DEATH_LAST = 408;

// What differs between the two on their shared steps.
struct Household {
    int32_t keep_wait;
    int32_t visit_kind;
    int32_t visits_per_outing;
    int32_t arrival_distance;  // |dx| + |dy| below it starts the talk
    int32_t talk_delay;
    const int32_t* talk_lengths;
    // These two differ in number between the persons, 5 and 6 for the lady, 3 and 4 for the
    // jester, so shared_step compares them after its switch. The jester's own 5 is the way to the
    // inn: the record must be the right person's.
    int16_t to_person, talking;
};
constexpr Household LADY = {LADY_KEEP_WAIT, VISIT_WORKERS, LADY_VISITS_PER_OUTING, 3, 2, LADY_TALK_LENGTHS,
                            LADY_TO_WORKER, LADY_TALKING};
constexpr Household JESTER = {JESTER_KEEP_WAIT, VISIT_ANYONE, JESTER_VISITS_PER_OUTING, 5, 3, JESTER_TALK_LENGTHS,
                              JESTER_TO_PERSON, JESTER_TRICK};

bool is_death(int32_t s) { return s >= AI_DEATH_FIRST && s <= AI_DEATH_BURNING; }
bool route_finished(int32_t slot) { return g_chimp_manager.chimp_route_finished(slot) != 0; }

void walking_look(Chimp& c, int32_t base = 1) {
    c.base_frame = static_cast<int16_t>(base);
    c.frame_layout = WALK_LAYOUT;
}

// The phase of 1 makes go_home ask for the route first; without it the end of an older route could
// pass for the arrival at home.
void go_home_next(Chimp& c) {
    c.ai_status = AI_HOUSEHOLD_GO_HOME;
    c.phase = 1;
}

// Gives up the walk and goes home from the next tile centre.
void home_from_tile_centre(int32_t slot, Chimp& c) {
    g_chimp_manager.clear_chimp_path(slot);
    // Below 8 the state stays, so the caller comes here again next tick and the step under way is
    // finished first.
    if (c.sub_step < 8) return;
    go_home_next(c);
}

const Chimp* visited(const Chimp& c) {
    const Chimp* t = chimp_at(c.order_target);
    if (c.order_target == 0 || t == nullptr || t->status == CHIMP_FREE || t->serial != c.order_serial) return nullptr;
    return t;
}

void visit(Chimp& c, int32_t person) {
    c.order_target = static_cast<int16_t>(person);
    c.order_serial = g_chimp_manager.slots[person].serial;
}

void door_out(int32_t slot, Chimp& c, int16_t resume) {
    c.anim_frame_no = 0;
    job_start_door_fade(c, -2, resume);
    c.phase = 1;
    g_chimp_manager.stop_chimp_movement(slot);
}

void door_in(Chimp& c, int16_t resume) {
    c.anim_frame_no = 0;
    job_start_door_fade(c, 2, resume);
}

// Takes two steps: the tick with phase 1 only asks for the route, and from the next tick on its
// end is awaited. Then the door fade leads into the keep state.
void go_home(int32_t slot, Chimp& c) {
    if (c.phase != 0) {
        g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH);
        c.phase = 0;
        return;
    }
    if (!route_finished(slot)) return;
    door_in(c, AI_HOUSEHOLD_IN_KEEP);
}

// The lady's outing; false when she finds nothing to do and stays in.
bool lady_outing(int32_t slot, Chimp& c) {
    const int32_t worker = pick_longest_waiting_chimp(slot, c.player, c.tile_x, c.tile_y, 0, VISIT_WORKERS);
    // The random value is read, not drawn anew. Of its eight cases 0 and 1 lead to a church, 2 and
    // 3 to a garden and 4 to 7 to a worker; a missing goal is not replaced by another kind, she
    // stays in.
    const int32_t r = g_random_table.value_a & 7;
    StructureTable& table = g_structure_table;
    if (r <= 3) {
        const int32_t next = r <= 1 ? table.next_structure_of_types(c.player, BUILDING_CHURCH_1, BUILDING_CHURCH_2,
                                                                    BUILDING_CHURCH_3, c.target_building)
                                    : table.next_structure_of_type(c.player, BUILDING_GARDEN, c.target_building);
        if (next == 0) return false;
        c.target_building = static_cast<int16_t>(next);
        c.resume_ai_status = r <= 1 ? LADY_TO_CHURCH : LADY_GARDENS;
        return true;
    }
    if (worker == 0) return false;
    visit(c, worker);
    c.resume_ai_status = LADY_TO_WORKER;
    return true;
}

// The jester always comes out.
void jester_outing(int32_t slot, Chimp& c) {
    const int32_t person = pick_longest_waiting_chimp(slot, c.player, c.tile_x, c.tile_y, 0, VISIT_ANYONE);
    const int32_t inn = g_structure_table.find_structure_of_player_type(c.player, BUILDING_INN);
    const int32_t r = g_random_table.value_a & 7;
    // The caper is set first and stands wherever a branch finds nothing. Cases 0 to 2 of 8 keep
    // it; 3 and 4 go to the inn, but without an inn fall through to the visit that 5 to 7 try.
    c.resume_ai_status = JESTER_CAPERING;
    if (r <= 2) return;
    if (r <= 4 && inn != 0) {
        c.resume_ai_status = JESTER_TO_INN;
        return;
    }
    if (person == 0) return;
    visit(c, person);
    c.resume_ai_status = JESTER_TO_PERSON;
}

void in_keep(int32_t slot, Chimp& c, const Household& h, bool lady) {
    c.frame_layout = 0;
    c.base_frame = 1;
    if (++c.state_ticks <= h.keep_wait) return;
    c.state_ticks = 0;
    c.anim_frame_no = 0;
    c.anim_sub_state = 0;
    if (lady) {
        // The count in state_ticks is back at 0 by now, so a fruitless choice costs her a whole
        // new wait.
        if (!lady_outing(slot, c)) return;
    } else {
        jester_outing(slot, c);
    }
    c.carried = 0;
    door_out(slot, c, c.resume_ai_status);
}

void to_person(int32_t slot, Chimp& c, const Household& h, bool lady) {
    walking_look(c);
    // His step delay falls from 4 to 1 as path_step goes from 0 to 3, and stays 1 after that.
    if (!lady) c.base_step_delay = static_cast<int16_t>(std::max(1, 4 - c.path_step));
    const Chimp* t = visited(c);
    if (t == nullptr) {
        home_from_tile_centre(slot, c);
        return;
    }
    if (c.phase != 0) {
        c.phase = 0;
        if (g_chimp_manager.walk_to_tile(slot, t->tile_x, t->tile_y, ROUTE_NEW_SEARCH) == 0) {
            go_home_next(c);
            return;
        }
        g_chimp_manager.advance_path(slot, 1);
    }
    // Tested in the tick of the request too, so somebody already near is not walked to. The limit
    // is exclusive: at dx 2 and dy 2 the sum 4 is under the jester's 5 but not under the lady's 3.
    if (std::abs(c.tile_x - t->tile_x) + std::abs(c.tile_y - t->tile_y) < h.arrival_distance) {
        g_chimp_manager.clear_chimp_path(slot);
        c.anim_frame_no = 0;
        c.ai_status = h.talking;
        return;
    }
    // The route led to where the person stood when it was asked for. If it ends without a meeting,
    // phase 1 makes the next tick ask for one to the present tile.
    if (route_finished(slot)) c.phase = 1;
}

void talking(int32_t slot, Chimp& c, const Household& h, bool lady) {
    if (c.sub_step < 8) {
        walking_look(c);
        return;
    }
    g_chimp_manager.turn_chimp_toward_chimp(slot, c.order_target);
    c.frame_layout = 0;
    c.frame_delay = static_cast<int16_t>(h.talk_delay);
    // Keeps the index inside the four lengths; jester_jig counts in the same field, up to 11.
    const int32_t sub = std::clamp<int32_t>(c.anim_sub_state, 0, 3);
    const int32_t first = lady ? LADY_TALK_FIRST : (sub == 2 ? JESTER_TALK_FIRST_2 : JESTER_TALK_FIRST);
    if (play_run(c, h.talk_lengths[sub], first, first + 8 + c.view_facing, 8) != 0) return;
    // Each talk takes the next length in turn. From sub-state 0 the lady's two visits run 94 and
    // 71 positions, and the jester's five run 16, 22, 16, 36 and again 16.
    c.anim_sub_state = static_cast<int16_t>(sub == 3 ? 0 : sub + 1);
    c.anim_frame_no = 0;
    ++c.carried;
    if (c.carried < h.visits_per_outing) {
        // The next person is weighed by distance too.
        const int32_t next = pick_longest_waiting_chimp(slot, c.player, c.tile_x, c.tile_y, 1, h.visit_kind);
        if (next != 0) {
            visit(c, next);
            c.ai_status = h.to_person;
            c.phase = 1;
            return;
        }
    }
    go_home_next(c);
}

// The walk to a building's entrance, requested once; true on arrival.
bool walk_to_entrance(int32_t slot, Chimp& c, int32_t building) {
    walking_look(c);
    if (c.phase != 0) {
        c.phase = 0;
        const Structure* s = g_structure_table.used(building);
        if (s == nullptr) {
            // For a vanished building the way home is already set, so a caller that gets false
            // must return without touching the state.
            go_home_next(c);
            return false;
        }
        g_chimp_manager.walk_to_tile(slot, s->entrance_x, s->entrance_y, ROUTE_NEW_SEARCH);
        return false;
    }
    return route_finished(slot);
}

void lady_gardens(int32_t slot, Chimp& c) {
    if (!walk_to_entrance(slot, c, c.target_building)) return;
    // The gardens reached are counted in carried, and the eighth ends the tour. Until then
    // ai_status stays LADY_GARDENS, which the lord's with_lady tests to go on following her.
    if (++c.carried >= LADY_GARDENS_PER_TOUR) {
        go_home_next(c);
        return;
    }
    const int32_t next = g_structure_table.next_structure_of_type(c.player, BUILDING_GARDEN, c.target_building);
    if (next == 0) {
        go_home_next(c);
        return;
    }
    c.target_building = static_cast<int16_t>(next);
    c.phase = 1;
}

// The count has to pass the given ticks, so a stay of 500 ends on the 501st call.
void stay_inside(int32_t slot, Chimp& c, int32_t ticks) {
    c.frame_layout = 0;
    c.base_frame = 1;
    if (++c.state_ticks <= ticks) return;
    c.state_ticks = 0;
    door_out(slot, c, AI_HOUSEHOLD_GO_HOME);
}

void jester_capering(int32_t slot, Chimp& c) {
    c.frame_layout = WALK_LAYOUT;
    c.base_frame = JESTER_CAPER_FRAME;
    c.gait = 1;
    // A hopping gait: he moves on the middle steps of each sixteen.
    if (c.step16 >= 4 && c.step16 <= 11) {
        c.speed_bonus = 2;
        c.base_step_delay = 2;
    } else {
        c.speed_bonus = 0;
        c.base_step_delay = 6;
    }
    // One caper is one wander route. The jig after it sets phase to 1 again, which brings the next
    // one; when no route is found he goes home.
    if (c.phase != 0) {
        if (g_chimp_manager.walk_wander_route(slot, 0, WANDER_ONE_WAY, WANDER_STRICT) == 0) {
            go_home_next(c);
            return;
        }
        c.phase = 0;
        return;
    }
    if (g_chimp_manager.chimp_is_standing(slot) == 0) return;
    c.ai_status = JESTER_JIG;
    c.anim_frame_no = 0;
}

void jester_jig(Chimp& c) {
    c.frame_delay = 4;
    c.frame_layout = 0;
    if (play_run(c, JIG_LENGTH, JIG_FIRST, JIG_FIRST + 8 + c.view_facing, 8) != 0) return;
    c.anim_frame_no = 0;
    c.phase = 1;
    // The jigs are counted in anim_sub_state: with a limit of 10 the eleventh sends him home.
    if (++c.anim_sub_state > JESTER_JIG_LIMIT) {
        c.anim_sub_state = 0;
        c.ai_status = JESTER_GO_HOME;
        return;
    }
    c.ai_status = JESTER_CAPERING;
}

void jester_to_inn(int32_t slot, Chimp& c) {
    walking_look(c);
    if (c.phase != 0) {
        c.phase = 0;
        // The inn is looked up again, since the one found when the outing was chosen may be gone
        // by now.
        const int32_t inn = g_structure_table.find_structure_of_player_type(c.player, BUILDING_INN);
        const Structure* s = g_structure_table.used(inn);
        if (s == nullptr) {
            c.ai_status = JESTER_GO_HOME;
            c.phase = 1;
            return;
        }
        c.target_building = static_cast<int16_t>(inn);
        g_chimp_manager.walk_to_tile(slot, s->entrance_x, s->entrance_y, ROUTE_NEW_SEARCH);
        return;
    }
    if (!route_finished(slot)) return;
    door_in(c, JESTER_IN_INN);
}

// Picks the frame from anim_frame_no and holds the last one. For the lady, 448 to 472, position 0
// shows 449, position 23 reaches 472, and 24 to 82 stay on it; position 83 starts the fade-out.
void dying(Chimp& c, int32_t first, int32_t last) {
    c.facing = 0;
    c.frame_delay = 2;
    c.frame_layout = 0;
    const int32_t i = c.anim_frame_no;
    if (i >= 0 && i < DEATH_LENGTH) {
        c.gfx_no = first + std::min(i + 1, last - first);
        return;
    }
    c.gfx_no = last;
    animation_finished = 1;
    c.ai_status = AI_FADE_OUT;
    c.state_ticks = 0;
}

// The steps the two share; false for a step of the type's own.
bool shared_step(int32_t slot, Chimp& c, const Household& h, bool lady) {
    switch (c.ai_status) {
        case AI_DECIDE:
            if (job_fade_in(c)) return true;
            if (c.new_job != 0) {
                c.new_job = 0;
                go_home_next(c);
            }
            return true;
        case AI_HOUSEHOLD_GO_HOME:
            walking_look(c);
            if (!lady) c.base_step_delay = 1;
            go_home(slot, c);
            return true;
        case AI_HOUSEHOLD_IN_KEEP: in_keep(slot, c, h, lady); return true;
        case AI_WALK_TO_ORDER:
        case AI_WANDER:
            walking_look(c);
            if (!route_finished(slot)) return true;
            c.anim_frame_no = 0;
            go_home_next(c);
            return true;
        case AI_STAND:
            c.frame_layout = 0;
            c.base_frame = 1;
            return true;
        case AI_FADE: job_door_fade_tick(slot, c, true); return true;
        case AI_FADE_OUT:
            if (c.fade < FADE_FULL) ++c.fade;
            if (++c.state_ticks > FADE_FULL) c.status = CHIMP_REMOVED;
            return true;
        default: break;
    }
    if (c.ai_status == h.to_person) {
        to_person(slot, c, h, lady);
        return true;
    }
    if (c.ai_status == h.talking) {
        talking(slot, c, h, lady);
        return true;
    }
    return false;
}

// Every tick first: no speed bonus, and a fire that stopped the walk sends
// the person out of the world.
Chimp* household_tick_start() {
    Chimp* c = chimp_at(current_chimp);
    if (c == nullptr) return nullptr;
    c->speed_bonus = 0;
    // Those already fading or dying are left out: setting state_ticks to 0 again each tick would
    // keep the fade from ever ending.
    if (c->walk_hold > 1 && c->ai_status != AI_FADE_OUT && !is_death(c->ai_status)) {
        c->ai_status = AI_FADE_OUT;
        c->state_ticks = 0;
    }
    return c;
}

}  // namespace

void behave_lady() {
    const int32_t slot = current_chimp;
    Chimp* cp = household_tick_start();
    if (cp == nullptr) return;
    Chimp& c = *cp;
    if (shared_step(slot, c, LADY, true)) return;
    switch (c.ai_status) {
        case LADY_GARDENS: lady_gardens(slot, c); return;
        case LADY_TO_CHURCH:
            if (!walk_to_entrance(slot, c, c.target_building)) return;
            c.state_ticks = 0;
            door_in(c, LADY_AT_PRAYER);
            return;
        case LADY_AT_PRAYER: stay_inside(slot, c, LADY_PRAYER_TICKS); return;
        default: break;
    }
    if (is_death(c.ai_status)) {
        dying(c, LADY_DEATH_FIRST, LADY_DEATH_LAST);
        return;
    }
    // Fights and the other shared steps: home.
    resume_after_fight(slot);
    // Overrides whatever state resume_after_fight has chosen, so she does not take up her outing
    // again.
    go_home_next(c);
}

void behave_jester() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    // Cleared each tick; here only jester_capering sets it, so the hopping gait ends with that
    // state.
    cp->gait = 0;
    if (household_tick_start() == nullptr) return;
    Chimp& c = *cp;
    if (shared_step(slot, c, JESTER, false)) return;
    switch (c.ai_status) {
        case JESTER_CAPERING: jester_capering(slot, c); return;
        case JESTER_JIG: jester_jig(c); return;
        case JESTER_TO_INN: jester_to_inn(slot, c); return;
        case JESTER_IN_INN: stay_inside(slot, c, JESTER_INN_TICKS); return;
        case AI_FIGHTING:
            c.frame_delay = 3;
            c.frame_layout = 0;
            // He fights with the pictures of his tricks. Unlike the lady he is not sent home after
            // it: resume_after_fight decides.
            if (play_run(c, FIGHT_LENGTH, JESTER_TALK_FIRST, JESTER_TALK_FIRST + 8 + c.view_facing, 8) != 0) return;
            c.anim_frame_no = 0;
            resume_after_fight(slot);
            return;
        default: break;
    }
    if (is_death(c.ai_status)) {
        if (c.ai_status == AI_DEATH_FIRST) dying(c, JESTER_DEATH_111_FIRST, JESTER_DEATH_111_LAST);
        else dying(c, JESTER_DEATH_FIRST, JESTER_DEATH_LAST);
        return;
    }
    go_home_next(c);
}

}  // namespace vk
