/*
 * Drives the miller, the baker and the brewer as state machines: on each call ai_status picks one
 * case, which does a small step and either leaves the state as it is or sets the next one. The
 * three share a round: rest at the workplace until input can be fetched, bring it in, turn it into
 * a product there, carry that to a store and go straight for more input if there is some. The load
 * travels in c.carried, while the workplace structure keeps the progress of the grinding, baking
 * or brewing, which the worker polls. Goods used and made are booked in the ledger at the step
 * where they change. Walking, fetching, delivering and the states not handled here go through the
 * shared job_ helpers.
 */
#include "people/workers/food_processing.h"

#include "buildings/entrances.h"
#include "buildings/food_chain.h"
#include "buildings/goods.h"
#include "buildings/goods_ledger.h"
#include "buildings/site_parts.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/work_cycles.h"
#include "people/workers/bread_chain.h"
#include "people/workers/job_cycle.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"

namespace vk {

// The mill's handler runs its stone while its user is in this state.
static_assert(int32_t{MILLER_GRINDING} == int32_t{AI_MILLER_AT_STONE});

namespace {

constexpr int32_t SMALL_PILE = 16;  // hops and ale
constexpr int32_t GRAIN_PILE = 32;  // wheat and flour
// Flour and ale go to the stockpile under a pile size; bread goes to the food store and is
// measured against the granary's capacity instead.
constexpr DeliverySpec FLOUR = {GOOD_FLOUR, GRAIN_PILE, STORE_STOCKPILE, 11, SFX_STOCK_HOPS, DELIVERY_NONE};
constexpr DeliverySpec BREAD = {GOOD_BREAD, GRANARY_CAPACITY, STORE_FOOD, 10, SFX_STOCK_FOOD, DELIVERY_FOOD};
constexpr DeliverySpec ALE = {GOOD_ALE, SMALL_PILE, STORE_STOCKPILE, 11, SFX_STOCK_ALE, DELIVERY_NONE};
constexpr DeathLook MILLER_DEATH = {83, 2, 396, 420, -1, 0, 420, 444, false};
constexpr DeathLook BAKER_DEATH = {27, 2, 277, 301, -1, 0, 301, 325, false};
constexpr DeathLook BREWER_DEATH = {27, 2, 400, 424, -1, 0, 424, 448, false};
// Their idle frames run up to their final frames (the miller's 385-393, the
// baker's 257-268, the brewer's 385-400), which they hold.
constexpr IdleLook MILLER_REST = {384, 393, 9, 9};
constexpr IdleLook BAKER_REST = {256, 268, 12, 12};
constexpr IdleLook BREWER_SWEEP = {384, 400, 16, 16};

// Walks to the workplace's entrance in the state; removed without one.
bool walk_back(int32_t slot, Chimp& c, int16_t state) {
    // On failure the new state is not set and the worker has been given to job_remove, so callers
    // return straight after this call without touching c again.
    if (g_chimp_manager.chimp_building_entrance(slot, 0) == 0) {
        job_remove(c);
        return false;
    }
    g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH);
    c.ai_status = state;
    return true;
}

// The length of a seated worker's animation by sub-state.
int32_t miller_length(int16_t sub) {
    // 100 is standing up and 101 sitting down. The first seated idle, 106, has no case of its own
    // and takes the default of 40.
    switch (sub) {
        case 100: return 11;
        case 101: return 8;
        case 107: return 88;
        default: return 40;
    }
}
int32_t baker_length(int16_t sub) {
    // The idles run from 106 to 109, the limit the baker passes to next_seated, so a further idle
    // needs both a length here and a higher limit there.
    switch (sub) {
        case 100: return 14;
        case 101: return 12;
        case 106: return 173;
        case 107: return 89;
        case 108: return 163;
        case 109: return 143;
        default: return 0;
    }
}

// After a seated animation: sitting down leaves him seated, standing up
// standing, the idle ones follow each other.
void next_seated(Chimp& c, int16_t last_idle) {
    // With last_idle 107 the miller goes 101, 106, 107, 106, 107 and so on. Both 100 and 101 lead
    // to 106, so it is seated, not the sub-state, that tells whether he sits.
    if (c.anim_sub_state == 101) {
        c.anim_sub_state = 106;
        c.seated = 1;
    } else if (c.anim_sub_state == 100) {
        c.anim_sub_state = 106;
        c.seated = 0;
    } else if (c.anim_sub_state >= 106 && c.anim_sub_state < last_idle) {
        ++c.anim_sub_state;
    } else {
        c.anim_sub_state = 106;
    }
    // Without this the next animation would begin at the frame where the last one ended.
    c.anim_frame_no = 0;
}

// A user of 0 means nobody holds the stone. The second test matters just after a grind: the miller
// gives up the stone while its state is still MILL_GRIND_DONE, and the next one must wait until it
// is idle again.
bool mill_free(Structure& m) { return m.millstone_user == 0 && grind_state(m) == MILL_GRIND_IDLE; }

void take_millstone(int32_t slot, Chimp& c, Structure& m) {
    // Writing his slot makes mill_free fail for the other millers, so this must follow a mill_free
    // test within the same call.
    m.millstone_user = static_cast<int16_t>(slot);
    sail_speed(m) = MILL_SAIL_SPEED;
    g_chimp_manager.stop_and_unlink_chimp(slot);
    // The wheat goes into the mill; his flour is made when he sets off with it.
    ledger_used(c.player, GOOD_WHEAT, c.carried);
    c.carried = 0;
    c.ai_status = MILLER_GRINDING;
}

}  // namespace

// Several millers can compete for one millstone, so a miller may stand at the mill with his wheat
// until it is free. The wheat is not put in the mill's stock: it is used up when he takes the
// stone, and the flour appears as his load once a store for it is found.
void behave_miller() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    job_mark_visitable(c);
    c.pause_idle_status = MILLER_RESTING;
    job_write_entry(slot, c, c.crew_slot);
    // 0 stands for no workplace, and the states below test for it before they touch the structure.
    const int32_t mill = job_workplace(c);
    switch (c.ai_status) {
        case MILLER_START:
            if (job_fade_in(c)) return;
            job_start_new(c, MILLER_WALK_HOME);
            return;
        case MILLER_WALK_HOME:
            // Set while he walks and cleared on arrival, so the bonus does not carry over into his
            // rest.
            c.speed_bonus = 1;
            if (!job_walk_home(slot, c)) return;
            c.speed_bonus = 0;
            // -1 marks him as not yet sitting; MILLER_RESTING answers it by starting the sit-down.
            c.anim_sub_state = -1;
            c.ai_status = MILLER_RESTING;
            return;
        case MILLER_RESTING: {
            c.frame_delay = 2;
            c.frame_layout = 0;
            c.faces_view = 1;
            c.carried = 0;
            c.speed_bonus = 0;
            // This must come before play_idle, whose length is looked up from the sub-state.
            if (c.anim_sub_state == -1) g_chimp_manager.start_sit_down(slot);
            play_idle(c, miller_length(c.anim_sub_state), MILLER_REST);
            if (is_in_pause_animation(slot) != 0) {
                count_pause_step(slot, animation_finished, 0);
                return;
            }
            // Wheat is looked for when an animation has ended, so he gets up between two idles and
            // not in the middle of one.
            if (animation_finished == 0) return;
            next_seated(c, 107);
            if (job_find_source(c, GOOD_WHEAT) == 0) return;
            // A non-zero result means he has to get up first. The case keeps running until that
            // animation ends, next_seated then clears seated, and the next pass can send him off.
            if (g_chimp_manager.start_stand_up(slot) != 0) return;
            job_go_fetch(slot, c, GOOD_WHEAT, MILLER_FETCHING);
            return;
        }
        case MILLER_FETCHING:
            record_work_cycle(slot, 0);
            c.base_frame = 1;
            c.frame_layout = 16;
            c.speed_bonus = 1;
            switch (job_fetch_tick(slot, c, GOOD_WHEAT, GRAIN_PILE)) {
                case FETCH_TAKEN:
                    count_bread_step(c.player, &BreadChainSteps::wheat_fetched);
                    c.speed_bonus = 0;
                    c.carried = static_cast<int16_t>(add_work_bonus(slot, 1));
                    // One unit came from a pile and the rest is new. If add_work_bonus turns 1
                    // into 3, 2 are booked as made here, and all 3 as used when he takes the
                    // stone.
                    ledger_made(c.player, GOOD_WHEAT, c.carried - 1);  // his bonus on the unit taken
                    walk_back(slot, c, MILLER_CARRYING_WHEAT);
                    return;
                case FETCH_NONE:
                    c.speed_bonus = 0;
                    job_go_home(slot, c, MILLER_WALK_HOME);
                    return;
                default: return;
            }
        case MILLER_CARRYING_WHEAT:
        case MILLER_WAITING:
            // The walk counts towards the work cycle, the wait for the stone does not.
            if (c.ai_status == MILLER_CARRYING_WHEAT) record_work_cycle(slot, 0);
            c.base_frame = 129;
            c.frame_layout = 16;
            // A waiting miller skips the route test and tries the stone on each call; one who
            // arrives to find it free starts grinding without waiting at all.
            if (c.ai_status == MILLER_CARRYING_WHEAT && g_chimp_manager.chimp_route_finished(slot) == 0) return;
            if (mill != 0 && mill_free(g_structure_table.slots[mill]))
                take_millstone(slot, c, g_structure_table.slots[mill]);
            else c.ai_status = MILLER_WAITING;
            return;
        case MILLER_GRINDING:
            record_work_cycle(slot, 0);
            c.frame_layout = 0;
            if (mill == 0) return;
            {
                Structure& m = g_structure_table.slots[mill];
                // The claim is written again on each step until the stone reports that it is done,
                // and is then given up for the next miller.
                m.millstone_user = static_cast<int16_t>(slot);
                if (grind_state(m) != MILL_GRIND_DONE) return;
                m.millstone_user = 0;
            }
            count_bread_step(c.player, &BreadChainSteps::ground);
            g_chimp_manager.stop_chimp_movement(slot);
            // MILLER_OUT measures its delay with this counter, so a value left from before would
            // cut the delay short.
            c.anim_frame_no = 0;
            c.phase = 0;
            c.ai_status = MILLER_OUT;
            return;
        case MILLER_OUT:
            c.base_frame = 257;
            c.frame_layout = 16;
            c.frame_delay = 0;
            if (c.anim_frame_no < 20) return;
            // Cleared before the search, so that after a failed one he waits for another 20 frames
            // before trying again.
            c.anim_frame_no = 0;
            if (!job_seek_store(slot, c, FLOUR, true)) return;
            // The load is settled after a store has been found; until then he stays in MILLER_OUT.
            c.carried = job_load(slot, c, 1);
            c.ai_status = MILLER_DELIVERING;
            return;
        case MILLER_DELIVERING:
            c.base_frame = 257;
            switch (job_deliver_tick(slot, c, FLOUR, false, false)) {
                case DELIVER_EMPTY:
                    // Straight on to more wheat; the cycle ends when he goes home.
                    if (job_go_fetch(slot, c, GOOD_WHEAT, MILLER_FETCHING)) return;
                    record_work_cycle(slot, 1);
                    job_go_home(slot, c, MILLER_WALK_HOME);
                    return;
                // The flour is not lost when no store will take it: he keeps it and goes back to
                // MILLER_OUT, which searches again.
                case DELIVER_NO_STORE: job_keep_load(c, MILLER_OUT); return;
                default: return;
            }
        case AI_WORK_PAUSE:
            if (work_pause_tick(slot) != 0) {
                c.base_frame = 1;
                c.frame_layout = 16;
            }
            return;
        default: job_shared_state(slot, c, MILLER_DEATH, false); return;
    }
}

// The baker goes through the door with his flour and stays inside while the bakery's work state
// runs the baking, then comes out with a full load of bread. Nothing passes through the bakery's
// stock, unlike at the brewery.
void behave_baker() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    job_mark_visitable(c);
    StructureTable& t = g_structure_table;
    c.pause_idle_status = BAKER_SEATED;
    // Cleared on each call and set again by the seated state, so it does not stay on once he walks
    // off.
    c.faces_view = 0;
    const int32_t bakery = job_workplace(c);
    switch (c.ai_status) {
        case BAKER_START:
            if (job_fade_in(c)) return;
            job_start_new(c, BAKER_WALK_HOME);
            return;
        case BAKER_WALK_HOME:
            if (!job_walk_home(slot, c)) return;
            c.anim_sub_state = -1;
            c.ai_status = BAKER_SEATED;
            return;
        case BAKER_SEATED: {
            c.frame_delay = 2;
            c.frame_layout = 0;
            c.faces_view = 1;
            c.carried = 0;
            if (c.anim_sub_state == -1) g_chimp_manager.start_sit_down(slot);
            // Read before play_idle because a pause animation has a length of its own, 91, in
            // place of the one for his sub-state.
            const bool pausing = is_in_pause_animation(slot) != 0;
            play_idle(c, pausing ? 91 : baker_length(c.anim_sub_state), BAKER_REST);
            if (pausing) {
                if (count_pause_step(slot, animation_finished, 0) != 0) c.seated = 0;
                return;
            }
            if (animation_finished == 0) return;
            next_seated(c, 109);
            if (job_find_source(c, GOOD_FLOUR) == 0) return;
            if (g_chimp_manager.start_stand_up(slot) != 0) return;
            job_go_fetch(slot, c, GOOD_FLOUR, BAKER_FETCHING);
            return;
        }
        case BAKER_FETCHING:
            record_work_cycle(slot, 0);
            c.base_frame = 1;
            c.frame_layout = 16;
            switch (job_fetch_tick(slot, c, GOOD_FLOUR, GRAIN_PILE)) {
                case FETCH_TAKEN:
                    count_bread_step(c.player, &BreadChainSteps::flour_fetched);
                    c.carried = static_cast<int16_t>(add_work_bonus(slot, 1));
                    ledger_made(c.player, GOOD_FLOUR, c.carried - 1);  // his bonus on the unit taken
                    walk_back(slot, c, BAKER_CARRYING_FLOUR);
                    return;
                case FETCH_NONE: job_go_home(slot, c, BAKER_WALK_HOME); return;
                default: return;
            }
        case BAKER_CARRYING_FLOUR:
            record_work_cycle(slot, 0);
            c.base_frame = 326;
            c.frame_layout = 16;
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            c.anim_frame_no = 0;
            // The fade runs in AI_FADE and then hands over to the state given here; 2 is used on
            // the way in and -2 on the way out.
            job_start_door_fade(c, 2, BAKER_INSIDE);
            return;
        case BAKER_INSIDE:
            record_work_cycle(slot, 0);
            job_write_entry(slot, c, 0);
            // The flour goes into the dough.
            ledger_used(c.player, GOOD_FLOUR, c.carried);
            c.carried = 0;
            // 2 begins the baking. BAKER_BAKING then passes 1 on each step until the result is
            // non-zero, and sets 0 when it is over.
            if (bakery != 0) t.set_structure_work_state(bakery, 2);
            c.state_ticks = 0;
            c.ai_status = BAKER_BAKING;
            return;
        case BAKER_BAKING:
            record_work_cycle(slot, 0);
            job_write_entry(slot, c, 0);
            // Without a bakery he stays in this state; with one, a result of 0 means the bread is
            // not ready.
            if (bakery == 0 || t.set_structure_work_state(bakery, 1) == 0) return;
            t.set_structure_work_state(bakery, 0);
            count_bread_step(c.player, &BreadChainSteps::baked);
            c.anim_frame_no = 0;
            job_start_door_fade(c, -2, BAKER_OUT);
            c.phase = 0;
            // A baking gives 8 bread before the bonus, however much flour he brought, as carried
            // was cleared on entering. The whole load is new, so all of it is booked, not carried
            // - 1 as with goods taken from a pile.
            c.carried = static_cast<int16_t>(add_work_bonus(slot, 8));
            ledger_made(c.player, GOOD_BREAD, c.carried);
            c.faces_view = 1;
            g_chimp_manager.stop_chimp_movement(slot);
            // Set now because the door fade comes before BAKER_OUT; otherwise he would reappear
            // with the frames of the flour carrier, which start at 326.
            c.base_frame = 129;
            c.frame_layout = 16;
            return;
        case BAKER_OUT:
            c.base_frame = 129;
            if (job_carry_wait(slot, c, BREAD, STORE_SEARCH_TICKS)) {
                // Once he sets off, the mark of a kept load is dropped, so it cannot pass for one
                // on a later load.
                if (c.phase == PHASE_LOAD_KEPT) c.phase = 0;
                c.ai_status = BAKER_DELIVERING;
            }
            return;
        case BAKER_DELIVERING:
            c.base_frame = 129;
            switch (job_deliver_tick(slot, c, BREAD, true)) {
                case DELIVER_EMPTY:
                    // While there is flour he goes from one delivery to the next fetch without
                    // sitting down; the lines below prepare the sit-down for when there is none.
                    if (job_go_fetch(slot, c, GOOD_FLOUR, BAKER_FETCHING)) return;
                    c.anim_sub_state = -1;
                    c.seated = 0;
                    job_go_home(slot, c, BAKER_WALK_HOME);
                    return;
                case DELIVER_NO_STORE: job_keep_load(c, BAKER_OUT); return;
                default: return;
            }
        case AI_FADE:
            // Two fades share this state: a non-zero change_after_fade selects the general one,
            // otherwise he is passing through his own door.
            if (c.change_after_fade != 0) fade_tick(c);
            else job_door_fade_tick(slot, c, true);
            return;
        default: job_shared_state(slot, c, BAKER_DEATH, false); return;
    }
}

// The brewer works through the brewery's own stock: hops go in, each brew takes one out and puts
// one ale in, and he leaves when no hops remain. With one hops in stock he goes from
// BREWER_BETWEEN_BREWS to BREWER_BREWING and back, finds no more hops, takes one ale and goes out.
void behave_brewer() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    job_mark_visitable(c);
    StructureTable& t = g_structure_table;
    c.pause_idle_status = BREWER_SWEEPING;
    job_write_entry(slot, c, 0);
    const int32_t brewery = job_workplace(c);
    switch (c.ai_status) {
        case BREWER_START:
            if (job_fade_in(c)) return;
            job_start_new(c, BREWER_WALK_HOME);
            return;
        case BREWER_WALK_HOME:
            if (!job_walk_home(slot, c)) return;
            c.ai_status = BREWER_SWEEPING;
            return;
        case BREWER_SWEEPING: {
            c.frame_delay = 2;
            c.frame_layout = 0;
            c.faces_view = 1;
            c.carried = 0;
            const int32_t length = c.anim_sub_state == 102   ? 60
                                   : c.anim_sub_state == 103 ? 47
                                   : c.anim_sub_state == 104 ? 85
                                                             : 150;
            play_idle(c, length, BREWER_SWEEP);
            // A frame is held for more than one step, so frame_advanced keeps the broom from
            // sounding again while offset 2 stays on show.
            if (c.anim_offset == 2 && c.frame_advanced != 0) play_effect_at(c.tile_x, c.tile_y, SFX_BROOM);
            if (is_in_pause_animation(slot) != 0) {
                count_pause_step(slot, animation_finished, 0);
                return;
            }
            if (animation_finished == 0) return;
            // The sub-state runs 102, 103, 104, 105 and back to 102; a value from outside that
            // range also starts at 102.
            c.anim_sub_state =
                static_cast<int16_t>(c.anim_sub_state >= 102 && c.anim_sub_state < 105 ? c.anim_sub_state + 1 : 102);
            c.anim_frame_no = 0;
            // He sweeps on his feet, so there is no standing up to finish first and no separate
            // search for a source, as the seated workers need.
            job_go_fetch(slot, c, GOOD_HOPS, BREWER_FETCHING);
            return;
        }
        case BREWER_FETCHING:
            record_work_cycle(slot, 0);
            c.base_frame = 1;
            c.frame_layout = 16;
            switch (job_fetch_tick(slot, c, GOOD_HOPS, SMALL_PILE)) {
                case FETCH_TAKEN:
                    c.anim_frame_no = 0;
                    // Hops get no work bonus, so nothing is booked as made here; his bonus comes
                    // with the ale.
                    c.carried = 1;
                    walk_back(slot, c, BREWER_CARRYING_HOPS);
                    return;
                case FETCH_NONE: job_go_home(slot, c, BREWER_WALK_HOME); return;
                default: return;
            }
        case BREWER_CARRYING_HOPS:
            record_work_cycle(slot, 0);
            c.base_frame = 257;
            c.frame_layout = 16;
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            // The hops are not booked as used yet, since they lie in the brewery's stock until a
            // brew takes them. If the stock refuses them, hand_over_load deals with the load
            // instead.
            if (brewery != 0 &&
                t.change_structure_stock(brewery, c.building_serial, GOOD_HOPS, 1, SMALL_PILE, STOCK_COMMIT) != 0)
                c.carried = 0;
            else hand_over_load(c);
            c.anim_frame_no = 0;
            job_start_door_fade(c, 2, BREWER_BETWEEN_BREWS);
            return;
        case BREWER_BETWEEN_BREWS:
            record_work_cycle(slot, 0);
            if (brewery == 0) return;
            // state_ticks is cleared when a brew starts, so after it he spends 29 calls in work
            // state 3 and looks for hops on the 30th.
            if (++c.state_ticks < 30) {
                t.set_structure_work_state(brewery, 3);
                return;
            }
            // Taking the hops is also the test for them: success starts a brew, failure means the
            // stock is used up and he gets ready to leave.
            if (t.change_structure_stock(brewery, c.building_serial, GOOD_HOPS, -1, SMALL_PILE, STOCK_COMMIT) != 0) {
                ledger_used(c.player, GOOD_HOPS, 1);  // into the brew
                t.set_structure_work_state(brewery, 2);
                c.state_ticks = 0;
                c.ai_status = BREWER_BREWING;
                return;
            }
            // The brewery is set back to 0 before he leaves, so it is not left in the state of the
            // wait between brews.
            t.set_structure_work_state(brewery, 0);
            c.anim_frame_no = 0;
            c.faces_view = 1;
            g_chimp_manager.stop_chimp_movement(slot);
            c.base_frame = 129;
            c.frame_layout = 16;
            c.phase = 0;
            // The ale brewed is carried out; a brewery without ale (its
            // brew lost) sends him out empty-handed.
            if (t.change_structure_stock(brewery, c.building_serial, GOOD_ALE, -1, SMALL_PILE, STOCK_COMMIT) != 0) {
                c.carried = static_cast<int16_t>(add_work_bonus(slot, 1));
                // The unit taken from stock was booked when it was brewed. With a bonus that makes
                // carried 2, one ale was booked then and one is booked here.
                ledger_made(c.player, GOOD_ALE, c.carried - 1);  // his bonus on the unit brewed
                job_start_door_fade(c, -2, BREWER_OUT);
            } else {
                c.carried = 0;
                // With nothing to deliver he skips BREWER_OUT and goes back to his broom, from
                // where he can fetch hops again.
                job_start_door_fade(c, -2, BREWER_SWEEPING);
            }
            return;
        case BREWER_BREWING:
            record_work_cycle(slot, 0);
            if (brewery == 0 || t.set_structure_work_state(brewery, 1) == 0) return;
            // The ale is booked as made if the stock accepts it; a brew that finds no room leaves
            // no entry.
            if (t.change_structure_stock(brewery, c.building_serial, GOOD_ALE, 1, SMALL_PILE, STOCK_COMMIT) != 0)
                ledger_made(c.player, GOOD_ALE, 1);
            // He goes back to the wait rather than out of the door, because that state checks for
            // more hops and hands him the ale.
            c.ai_status = BREWER_BETWEEN_BREWS;
            return;
        case BREWER_OUT:
            c.base_frame = 129;
            if (job_carry_wait(slot, c, ALE, STORE_SEARCH_TICKS)) {
                if (c.phase == PHASE_LOAD_KEPT) c.phase = 0;
                c.ai_status = BREWER_DELIVERING;
            }
            return;
        case BREWER_DELIVERING:
            c.base_frame = 129;
            switch (job_deliver_tick(slot, c, ALE, true)) {
                case DELIVER_EMPTY:
                    c.phase = 1;
                    // If a work pause starts, it goes ahead of the next fetch.
                    if (start_work_pause(slot, BREWER_WALK_HOME) != 0) return;
                    if (job_go_fetch(slot, c, GOOD_HOPS, BREWER_FETCHING)) return;
                    job_go_home(slot, c, BREWER_WALK_HOME);
                    return;
                case DELIVER_NO_STORE: job_keep_load(c, BREWER_OUT); return;
                default: return;
            }
        case AI_FADE:
            if (c.change_after_fade != 0) fade_tick(c);
            else job_door_fade_tick(slot, c, true);
            return;
        // States without a case above, death among them, are handled by the shared code, which
        // gets the brewer's own death frames.
        default: job_shared_state(slot, c, BREWER_DEATH, false); return;
    }
}

}  // namespace vk
