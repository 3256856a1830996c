/*
 * Runs the two workers of one mine, who meet only in the mine's own record. The miner goes in once
 * and from then on writes his slot into its worker entries every tick; the carrier empties its
 * stock unit by unit. The carrier decides in beside_mine, makes sure of a yard in taking before
 * iron leaves the mine, delivers, and walks back.
 */
#include "people/workers/iron_miners.h"

#include "buildings/entrances.h"
#include "buildings/goods.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/work_cycles.h"
#include "people/workers/job_cycle.h"
#include "platform/sound/sound_ids.h"

namespace vk {

namespace {

constexpr int32_t IRON_CAPACITY = 48;
constexpr DeliverySpec IRON = {GOOD_IRON, IRON_CAPACITY, STORE_STOCKPILE, 0, SFX_STOCK_IRON, DELIVERY_IRON};
// The -1 says there are no pictures of its own for the slain death, so job_shared_state plays 280
// to 304 for it.
constexpr DeathLook MINER_DEATH = {27, 2, 256, 280, -1, 0, 280, 304, false};

// The carrier's decision beside the mine.
void beside_mine(int32_t slot, Chimp& c) {
    c.base_frame = 1;
    c.frame_layout = 16;
    job_write_entry(slot, c, c.crew_slot);
    ++c.anim_frame_no;
    // The step counter serves as a timer here: counted from 0, he decides on the 20th tick.
    if (c.anim_frame_no <= 19) return;
    if (g_chimp_manager.is_next_to_own_building(slot) == 0) {
        if (g_chimp_manager.chimp_building_entrance(slot, 0) == 0) {
            job_remove(c);
            return;
        }
        // Phase 1 makes job_walk_home look for a new route to the mine.
        c.phase = 1;
        c.ai_status = CARRIER_WALK_HOME;
        return;
    }
    const int32_t mine = job_workplace(c);
    // A mine that is gone counts like an empty one: he waits.
    c.ai_status = (mine == 0 || g_structure_table.slots[mine].stock[GOOD_IRON] == 0) ? CARRIER_WAITING : CARRIER_TAKING;
}

void taking(int32_t slot, Chimp& c) {
    c.base_frame = 129;
    c.frame_layout = 16;
    // Acts on the 11th tick and, as long as no yard is found, on every 11th after it.
    if (++c.state_ticks <= 10) return;
    c.state_ticks = 0;
    const int32_t mine = job_workplace(c);
    if (mine == 0) return;
    Structure& m = g_structure_table.slots[mine];
    // A load kept for want of a yard goes out as it is; a new one is taken
    // out of the mine only once a yard was found.
    const bool kept = c.phase == PHASE_LOAD_KEPT && c.carried > 0;
    if (!kept && m.stock[GOOD_IRON] <= 0) {
        c.ai_status = CARRIER_BESIDE_MINE;
        return;
    }
    // The search comes before the stock is touched, so without a yard the iron stays in the mine.
    if (!job_seek_store(slot, c, IRON, false)) return;
    c.ai_status = CARRIER_DELIVERING;
    // The unit out of the mine, with his work bonus.
    if (!kept &&
        g_structure_table.change_structure_stock(mine, m.serial, GOOD_IRON, -1, IRON_CAPACITY, STOCK_COMMIT) != 0)
        c.carried = 1;
    // The unit just taken counts as held, so job_load books only the bonus as made: a load of 2
    // adds 1 to the ledger. A kept load comes back unchanged.
    c.carried = job_load(slot, c, 1);
}

void waiting(int32_t slot, Chimp& c) {
    c.frame_delay = 5;
    c.frame_layout = 0;
    // Even and odd slots wait for different lengths, so two such carriers drift out of step.
    const int32_t length = (slot & 1) == 0 ? 46 : 53;
    play_run(c, length, 0, c.view_facing + 1, 0);
    // Overrides the picture chosen by play_run, which is used here just to find the end of the
    // wait; he stands still.
    c.gfx_no = c.view_facing + 1;
    if (is_in_pause_animation(slot) != 0) {
        count_pause_step(slot, animation_finished, 0);
        return;
    }
    if (animation_finished == 0) return;
    c.anim_frame_no = 0;
    c.ai_status = CARRIER_BESIDE_MINE;
}

}  // namespace

void behave_miner1() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    switch (c.ai_status) {
        case MINER_START:
            c.base_frame = 1;
            c.frame_layout = 16;
            if (job_fade_in(c)) return;
            // Without a new job he stays in this state and does not enter the mine.
            if (c.new_job == 0) return;
            c.new_job = 0;
            c.ai_status = MINER_WALKING;
            g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH);
            return;
        case MINER_WALKING:
            c.base_frame = 1;
            c.frame_layout = 16;
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            g_chimp_manager.stop_and_unlink_chimp(slot);
            c.ai_status = MINER_INSIDE;
            return;
        case MINER_INSIDE:
            c.anim_frame_no = 0;
            // Repeated every tick; it does nothing once the mine is gone.
            job_write_entry(slot, c, c.crew_slot);
            return;
        default: job_shared_state(slot, c, MINER_DEATH, false); return;
    }
}

void behave_miner2() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    c.pause_idle_status = CARRIER_WAITING;
    switch (c.ai_status) {
        case CARRIER_START:
            c.base_frame = 1;
            c.frame_layout = 16;
            if (job_fade_in(c)) return;
            job_start_new(c, CARRIER_WALK_HOME);
            return;
        case CARRIER_WALK_HOME:
            if (job_walk_home(slot, c)) c.ai_status = CARRIER_BESIDE_MINE;
            return;
        case CARRIER_BESIDE_MINE: beside_mine(slot, c); return;
        case CARRIER_TAKING: taking(slot, c); return;
        case CARRIER_DELIVERING:
            c.base_frame = 129;
            switch (job_deliver_tick(slot, c, IRON, true)) {
                case DELIVER_EMPTY: job_go_home(slot, c, CARRIER_WALK_HOME); return;
                // The rest of the load goes back to taking, which seeks a yard again without
                // drawing more iron.
                case DELIVER_NO_STORE: job_keep_load(c, CARRIER_TAKING); return;
                default: return;
            }
        case CARRIER_WAITING: waiting(slot, c); return;
        default: job_shared_state(slot, c, MINER_DEATH, false); return;
    }
}

}  // namespace vk
