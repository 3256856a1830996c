/*
 * Drives the pitch worker's round, one tick per call: he walks to his digger, fades in through the
 * door, waits inside until the work is done, and comes out with a unit of pitch for the stockpile.
 * The state in ai_status carries the round from tick to tick, while the shared job helpers do the
 * walking, fading and delivering. Pitch that finds no room stays with him, and he goes back to
 * searching until a store takes it.
 */
#include "people/workers/pitchman.h"

#include "buildings/goods.h"
#include "buildings/goods_ledger.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/work_cycles.h"
#include "people/workers/job_cycle.h"
#include "platform/sound/sound_ids.h"

namespace vk {

namespace {

constexpr int32_t PITCH_CAPACITY = 16;
constexpr int32_t PITCH_SEARCH_TICKS = 20;  // he asks when the count passes 20
constexpr int32_t CARRY_FRAME = 129;
constexpr DeliverySpec PITCH = {GOOD_PITCH, PITCH_CAPACITY, STORE_STOCKPILE, 0, SFX_STOCK_PITCH, DELIVERY_PITCH};
// 1 to 16, then 16 held: 76 entries.
constexpr DeathLook PITCHMAN_DEATH = {76, 2, 256, 272, -1, 0, 272, 288, false, 16};
// His idle frames 289-296 follow his deaths; he holds his final frame.
constexpr IdleLook IDLE = {288, 296, 8, 8};

}  // namespace

void behave_pitchman() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    job_mark_visitable(c);
    StructureTable& t = g_structure_table;
    c.pause_idle_status = PITCHMAN_IDLE;
    switch (c.ai_status) {
        case PITCHMAN_AT_DIGGER:
            c.base_frame = 1;
            c.frame_layout = 16;
            c.carried = 0;
            if (job_fade_in(c)) return;
            if (job_start_new(c, PITCHMAN_WALK_HOME)) return;
            // Neither fading in nor new, he stands here until the frame count reaches 10, then
            // looks for the way home.
            if (c.anim_frame_no <= 9) return;
            if (g_chimp_manager.chimp_building_entrance(slot, 0) == 0) {
                job_remove(c);
                return;
            }
            c.target_building = c.building;
            c.target_serial = c.building_serial;
            c.ai_status = PITCHMAN_WALK_HOME;
            // Phase 1 lets job_walk_home offer a work pause before the walk.
            c.phase = 1;
            return;
        case PITCHMAN_WALK_HOME:
            if (job_walk_home(slot, c)) job_start_door_fade(c, 2, PITCHMAN_DIGGING);
            return;
        case PITCHMAN_DIGGING: {
            record_work_cycle(slot, 0);
            const int32_t digger = job_workplace(c);
            if (digger == 0) return;  // the update makes him a peasant again
            // Asked again on each tick; a result of 0 keeps him inside, and nothing below runs
            // until the digger answers otherwise.
            if (t.set_structure_work_state(digger, 1) == 0) return;
            t.set_structure_work_state(digger, 3);
            c.anim_frame_no = 0;
            job_start_door_fade(c, -2, PITCHMAN_OUT);
            c.carried = 1;
            // Booked as soon as he carries it. The later job_load subtracts what he already holds,
            // so with a bonus of 1 the load is 2 and only 1 more is booked.
            ledger_made(c.player, GOOD_PITCH, 1);
            c.faces_view = 1;
            g_chimp_manager.stop_chimp_movement(slot);
            c.base_frame = CARRY_FRAME;
            c.frame_layout = 16;
            return;
        }
        case PITCHMAN_OUT:
            c.base_frame = CARRY_FRAME;
            c.frame_layout = 16;
            if (++c.state_ticks <= PITCH_SEARCH_TICKS) return;
            // Reset before the search, so a failed one is repeated after another 21 ticks.
            c.state_ticks = 0;
            if (!job_seek_store(slot, c, PITCH, false)) return;
            // Loaded only once a store is found, so failed searches make no goods; a load kept
            // from an earlier trip goes out unchanged.
            c.carried = job_load(slot, c, 1);
            c.ai_status = PITCHMAN_DELIVERING;
            return;
        case PITCHMAN_DELIVERING:
            c.base_frame = CARRY_FRAME;
            switch (job_deliver_tick(slot, c, PITCH, true)) {
                case DELIVER_EMPTY:
                    c.base_frame = 1;
                    job_go_home(slot, c, PITCHMAN_WALK_HOME);
                    return;
                case DELIVER_NO_STORE: job_keep_load(c, PITCHMAN_OUT); return;
                default: return;
            }
        case PITCHMAN_IDLE:
            c.frame_delay = 2;
            c.frame_layout = 0;
            c.faces_view = 1;
            play_idle(c, 98, IDLE);
            // During a work pause the pause counter decides when to stop; otherwise one run of the
            // idle animation sends him back to walking home.
            if (is_in_pause_animation(slot) != 0) {
                count_pause_step(slot, animation_finished, 7);
                return;
            }
            if (animation_finished == 0) return;
            c.anim_frame_no = 0;
            c.ai_status = PITCHMAN_WALK_HOME;
            return;
        case AI_FADE:
            // A type change shares this state with the door fade, and must not take him off the
            // map or rewind the digger.
            if (c.change_after_fade != 0) {
                fade_tick(c);
                return;
            }
            job_door_fade_tick(slot, c, true);
            return;
        default: job_shared_state(slot, c, PITCHMAN_DEATH, false); return;
    }
}

}  // namespace vk
