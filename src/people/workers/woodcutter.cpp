/*
 * Moves the woodcutter in current_chimp one tick through the state machine kept in ai_status. He
 * fells a tree, cuts a log from it and carries it to the hut, repeating this until three logs are
 * stored; then he saws them into planks inside and delivers wood to a stockpile. The tree is
 * remembered as a slot number with a serial, and later steps use the pair together. anim_frame_no
 * is both the animation counter and the delay before a decision, so a transition sets 0 to start
 * afresh or 10 to cut the delay short.
 */
#include "people/workers/woodcutter.h"

#include "buildings/goods.h"
#include "buildings/goods_ledger.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "missions/delivery_stats.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/work_cycles.h"
#include "people/workers/job_cycle.h"
#include "platform/core/math_scratch.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"
#include "world/plant_services.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"

namespace vk {

namespace {

constexpr int32_t STILL_FRAME = 984;
constexpr int32_t CHOP_FIRST = 761;
constexpr int32_t CHOP_END = 857;
constexpr int32_t CUT_FIRST = 857;
constexpr int32_t CUT_END = 945;
constexpr int32_t CHOP_LENGTH = 20;
// Counted in entries of the run, not in frames. CUT_SOUND_ENTRY must likewise stay below both cut
// lengths: 7 is inside 15 as well as 20, so the first and the later cuts are all heard.
constexpr int32_t CHOP_SOUND_ENTRY = 12;
constexpr int32_t FIRST_CUT_LENGTH = 20;
constexpr int32_t NEXT_CUT_LENGTH = 15;
constexpr int32_t CUT_SOUND_ENTRY = 7;
constexpr int32_t STORE_SEARCH_PERIOD = 21;
constexpr int32_t WOOD_PILE = 48;
constexpr DeliverySpec WOOD = {GOOD_WOOD, WOOD_PILE, STORE_STOCKPILE, 11, SFX_PLANK, DELIVERY_WOOD};
constexpr DeathLook WOODCUTTER_DEATH = {83, 2, 984, 1008, -1, 0, 1008, 1032, false};
// One length for each value of anim_sub_state; the idle state keeps its index within 0 to 6, so a
// change in the number of entries must be made there too.
constexpr int32_t IDLE_LENGTHS[7] = {28, 99, 29, 24, 104, 66, 129};
// His idle frames 961-984 lie below his deaths; he ends on his still frame.
constexpr IdleLook IDLE = {960, STILL_FRAME, 24, 24};

// The tree he works, while it still stands or has wood for him.
const Plant* his_tree(const Chimp& c) {
    const Vegetation& v = g_vegetation;
    // Slot 0 stands for no tree. The bounds are tested before the array is read, and a serial that
    // differs means the slot now holds another plant.
    if (c.target_plant <= 0 || c.target_plant >= PLANT_SLOTS) return nullptr;
    const Plant& p = v.plants[c.target_plant];
    return p.serial == c.plant_serial ? &p : nullptr;
}

// Turns him toward the tree by the signs of the differences, plus `turn`.
void face_tree(Chimp& c, int32_t turn) {
    const Plant* p = his_tree(c);
    if (p == nullptr) return;
    g_math.direction8_by_sign(c.tile_x, c.tile_y, p->tile_x, p->tile_y);
    // Above 7 there is no direction to take, and he keeps his old facing. Otherwise the mask wraps
    // the turned value: direction 7 with a turn of 2 gives 9, which becomes 1.
    if (g_math.direction > 7) return;
    c.facing = static_cast<int16_t>((g_math.direction + turn) & 7);
}

// Walks to the tile and takes the state; false when the walk is refused.
bool walk_to(int32_t slot, Chimp& c, int32_t x, int32_t y, int16_t state) {
    // The state changes only after the walk is accepted. On a refusal ai_status is untouched, so
    // the caller has to choose the fallback itself.
    if (g_chimp_manager.walk_to_tile(slot, x, y, ROUTE_NEW_SEARCH) == 0) return false;
    c.ai_status = state;
    return true;
}

void go_idle(Chimp& c) {
    c.anim_frame_no = 0;
    c.ai_status = WOODCUTTER_IDLE;
}

void start_cutting(Chimp& c) {
    c.chop_count = 0;
    c.anim_frame_no = 0;
    c.ai_status = WOODCUTTER_CUTTING;
}

// State 0 after the fade-in: into the hut with three logs, else to a tree.
void decide(int32_t slot, Chimp& c, int32_t hut) {
    StructureTable& t = g_structure_table;
    // The count holds him here until it reaches 10. A state that leaves 10 behind gets 11 here and
    // decides at once, while one that leaves 0 waits ten ticks.
    if (++c.anim_frame_no < 10) return;
    c.anim_frame_no = 0;
    if (hut != 0 && t.structure_stock_of_good(hut, c.building_serial, GOOD_LOGS) > 2) {
        g_chimp_manager.stop_and_unlink_chimp(slot);
        // Starts the wait before the first log from zero, since the inside state counts on this
        // field.
        c.state_ticks = 0;
        c.ai_status = WOODCUTTER_INSIDE;
        return;
    }
    const int32_t tree = woodcutter_find_tree(c.player, c.tile_x, c.tile_y);
    if (tree == 0) {
        go_idle(c);
        return;
    }
    const Plant& p = g_vegetation.plants[tree];
    // Slot and serial are stored together before the route is tried, because every later test of
    // the tree needs both.
    c.target_plant = static_cast<int16_t>(tree);
    c.plant_serial = p.serial;
    TileSearcher& ts = g_tile_searcher;
    if (ts.best_access_tile_linked(c.tile_x, c.tile_y, p.tile_x, p.tile_y) == 0) {
        go_idle(c);
        return;
    }
    // He already stands on the best tile beside the tree, so no walk is requested. With the old
    // path cleared, the walking state can go on to the arrival step.
    if (ts.result_x == c.tile_x && ts.result_y == c.tile_y) {
        g_chimp_manager.clear_chimp_path(slot);
        c.ai_status = WOODCUTTER_TO_TREE;
        return;
    }
    if (!walk_to(slot, c, ts.result_x, ts.result_y, WOODCUTTER_TO_TREE)) go_idle(c);
}

// At the tree: fell it, cut it, or another tree.
void arrive_at_tree(int32_t slot, Chimp& c) {
    // The flag is cleared first, so it is handled once. He looks for a fresh access tile to the
    // same tree, and goes home if the tree is gone, no tile is found or the walk is refused.
    if (c.elbowed != 0) {
        c.elbowed = 0;
        const Plant* p = his_tree(c);
        TileSearcher& ts = g_tile_searcher;
        if (p != nullptr && ts.best_access_tile_same_region(c.tile_x, c.tile_y, p->tile_x, p->tile_y) != 0 &&
            walk_to(slot, c, ts.result_x, ts.result_y, WOODCUTTER_TO_TREE))
            return;
        c.phase = 1;
        c.ai_status = WOODCUTTER_WALK_HOME;
        return;
    }
    c.anim_frame_no = 0;
    // The tree may have changed during his walk. Still standing, it is felled; already down with
    // wood left, it is cut directly; otherwise he returns to the deciding state where he stands,
    // to search again after the delay.
    if (plant_still_standing(c.target_plant, c.plant_serial)) c.ai_status = WOODCUTTER_FELLING;
    else if (plant_has_wood(c.target_plant, c.plant_serial)) start_cutting(c);
    else c.ai_status = WOODCUTTER_AT_HUT;
}

void fell_step(Chimp& c) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    face_tree(c, 2);
    if (play_run(c, CHOP_LENGTH, CHOP_FIRST, CHOP_END + c.view_facing, 8) != 0) {
        // An entry can last several ticks because of frame_delay, so frame_advanced limits the
        // sound to the tick on which the entry was reached.
        if (c.anim_frame_no == CHOP_SOUND_ENTRY && c.frame_advanced != 0)
            play_effect_at(c.tile_x, c.tile_y, SFX_WOOD_CHOP);
        return;
    }
    c.anim_frame_no = 0;
    // The blow counts only when its run has ended. The tree is tested again because it may have
    // come down during the run, in which case he goes straight to cutting.
    if (plant_still_standing(c.target_plant, c.plant_serial)) {
        if (plant_chop(c.target_plant, -1, c.plant_serial) == 0) return;  // another blow
        const Plant* p = his_tree(c);
        play_effect_at(c.tile_x, c.tile_y, p != nullptr && p->stage < 2 ? SFX_TREE_FALL_SMALL : SFX_TREE_FALL_BIG);
        start_cutting(c);
        return;
    }
    if (plant_has_wood(c.target_plant, c.plant_serial)) start_cutting(c);
    else c.ai_status = WOODCUTTER_AT_HUT;
}

void cut_step(int32_t slot, Chimp& c) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    face_tree(c, 0);
    // Only the first cut of a log uses the longer run; chop_count is 0 then and grows after each
    // finished run.
    const int32_t length = c.chop_count == 0 ? FIRST_CUT_LENGTH : NEXT_CUT_LENGTH;
    if (play_run(c, length, CUT_FIRST, CUT_END + c.view_facing, 8) != 0) {
        if (c.anim_frame_no == CUT_SOUND_ENTRY && c.frame_advanced != 0)
            play_effect_at(c.tile_x, c.tile_y, SFX_WOOD_CHOP);
        return;
    }
    c.anim_frame_no = 0;
    // Tested after every run, before the cut is counted, so that no log comes from a tree whose
    // wood ran out meanwhile.
    if (!plant_has_wood(c.target_plant, c.plant_serial)) {
        c.ai_status = WOODCUTTER_AT_HUT;
        return;
    }
    if (++c.chop_count < WOODCUTTER_CUTS_PER_LOG) return;
    plant_take_wood(c.target_plant, c.plant_serial);
    // Without an entrance to walk to he is removed, and this return comes before the log is loaded
    // or entered in the ledger.
    if (g_chimp_manager.chimp_building_entrance(slot, 0) == 0) {
        job_remove(c);
        return;
    }
    g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH);
    c.carried = 1;
    ledger_made(c.player, GOOD_LOGS, 1);
    c.ai_status = WOODCUTTER_CARRYING_LOG;
}

}  // namespace

void behave_woodcutter() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    job_mark_visitable(c);
    StructureTable& t = g_structure_table;
    c.pause_idle_status = WOODCUTTER_IDLE;
    const int32_t hut = job_workplace(c);
    switch (c.ai_status) {
        case WOODCUTTER_AT_HUT:
            c.gfx_no = STILL_FRAME;
            c.frame_layout = 0;
            if (job_fade_in(c)) return;
            if (job_start_new(c, WOODCUTTER_WALK_HOME)) return;
            decide(slot, c, hut);
            return;
        case WOODCUTTER_TO_TREE:
            // Work cycles are recorded from the walk to the tree until the sawing; waiting
            // outside, delivering, walking home and idling are not recorded.
            record_work_cycle(slot, 0);
            c.base_frame = 1;
            c.frame_layout = 16;
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            arrive_at_tree(slot, c);
            return;
        case WOODCUTTER_FELLING:
            record_work_cycle(slot, 0);
            fell_step(c);
            return;
        case WOODCUTTER_CUTTING:
            record_work_cycle(slot, 0);
            cut_step(slot, c);
            return;
        case WOODCUTTER_CARRYING_LOG:
            record_work_cycle(slot, 0);
            c.base_frame = c.climb_slowdown != 0 ? 385 : 257;
            c.frame_layout = 16;
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            c.anim_frame_no = 10;  // state 0 decides on the next tick
            c.ai_status = WOODCUTTER_AT_HUT;
            // His hands are emptied whether or not the hut accepts the log. The ledger already
            // counted it as made, so a refused log has to be entered as dropped.
            c.carried = 0;
            if (hut != 0 && t.change_structure_stock(hut, c.building_serial, GOOD_LOGS, 1, WOODCUTTER_HUT_CAPACITY,
                                                     STOCK_COMMIT) != 0)
                play_effect_at(c.tile_x, c.tile_y, SFX_LOG_DROP);
            else ledger_dropped(c.player, GOOD_LOGS, 1);  // a fourth log: state 0 sends him in first
            return;
        case WOODCUTTER_INSIDE:
            record_work_cycle(slot, 0);
            job_write_entry(slot, c, c.crew_slot);
            if (hut == 0) return;  // the update makes him a peasant again
            if (++c.state_ticks < WOODCUTTER_SAW_WAIT) {
                t.set_structure_work_state(hut, 3);
                return;
            }
            c.state_ticks = 0;
            // A refused removal means no log is left, and that ends the sawing. With three logs
            // and no planks at the start, three rounds each turn a log into a plank, and the
            // fourth falls through to take the 3 planks out.
            if (t.change_structure_stock(hut, c.building_serial, GOOD_LOGS, -1, WOODCUTTER_HUT_CAPACITY,
                                         STOCK_COMMIT) != 0) {
                ledger_used(c.player, GOOD_LOGS, 1);  // sawn into a plank
                t.set_structure_work_state(hut, 2);
                c.ai_status = WOODCUTTER_SAWING;
                return;
            }
            // The planks become his load.
            if (const int32_t planks = t.slots[hut].stock[GOOD_WOOD];
                t.change_structure_stock(hut, c.building_serial, GOOD_WOOD, -planks, WOODCUTTER_HUT_CAPACITY,
                                         STOCK_COMMIT) != 0)
                ledger_used(c.player, GOOD_WOOD, planks);
            t.set_structure_work_state(hut, 0);
            g_chimp_manager.stop_chimp_movement(slot);
            c.ai_status = WOODCUTTER_OUT;
            return;
        case WOODCUTTER_SAWING:
            record_work_cycle(slot, 0);
            job_write_entry(slot, c, c.crew_slot);
            // The request is repeated each tick, and a result of zero keeps him sawing; the plank
            // is added only once it succeeds.
            if (hut == 0 || t.set_structure_work_state(hut, 1) == 0) return;
            if (t.change_structure_stock(hut, c.building_serial, GOOD_WOOD, 1, WOODCUTTER_HUT_CAPACITY, STOCK_COMMIT) !=
                0)
                ledger_made(c.player, GOOD_WOOD, 1);
            c.ai_status = WOODCUTTER_INSIDE;
            return;
        case WOODCUTTER_OUT:
            c.base_frame = 513;
            c.frame_layout = 16;
            if (!job_carry_wait(slot, c, WOOD, STORE_SEARCH_PERIOD)) return;
            // The load is worked out from the fixed amount per load; the number of planks taken
            // from the hut is not passed on.
            c.carried = job_load(slot, c, WOODCUTTER_WOOD_PER_LOAD);
            c.ai_status = WOODCUTTER_DELIVERING;
            return;
        case WOODCUTTER_DELIVERING:
            c.base_frame = c.climb_slowdown != 0 ? 641 : 513;
            switch (job_deliver_tick(slot, c, WOOD, true)) {
                case DELIVER_EMPTY:
                    c.base_frame = 1;
                    job_go_home(slot, c, WOODCUTTER_WALK_HOME);
                    return;
                case DELIVER_NO_STORE: job_keep_load(c, WOODCUTTER_OUT); return;
                default: return;
            }
        case WOODCUTTER_WALK_HOME:
            if (!job_walk_home(slot, c)) return;
            c.anim_frame_no = 10;
            // The low bit of the game clock picks the idle run: an even clock gives entry 2 with
            // length 29, an odd one entry 3 with length 24.
            c.anim_sub_state = static_cast<int16_t>(2 + (g_lords_state.game.game_clock & 1));
            c.ai_status = WOODCUTTER_IDLE;
            return;
        case WOODCUTTER_IDLE: {
            c.frame_delay = 2;
            c.frame_layout = 0;
            c.faces_view = 1;
            const int32_t sub = c.anim_sub_state >= 0 && c.anim_sub_state <= 6 ? c.anim_sub_state : 0;
            play_idle(c, IDLE_LENGTHS[sub], IDLE);
            // During a pause animation the steps are counted separately, and he does not move on
            // to the next idle run or back to work.
            if (is_in_pause_animation(slot) != 0) {
                count_pause_step(slot, animation_finished, 7);
                return;
            }
            if (animation_finished == 0) return;
            c.faces_view = 0;
            // Moves on to the next idle run for his next rest, with 0 following 6. The frame count
            // restarts at 0, so the deciding state makes him wait its full delay.
            c.anim_sub_state = static_cast<int16_t>(sub >= 6 ? 0 : sub + 1);
            c.anim_frame_no = 0;
            c.ai_status = WOODCUTTER_AT_HUT;
            return;
        }
        case AI_FIGHTING:
            c.frame_delay = 3;
            c.frame_layout = 0;
            if (play_run(c, 11, CUT_FIRST, 865 + c.view_facing, 8) != 0) return;
            c.anim_frame_no = 0;
            resume_after_fight(slot);
            return;
        default: job_shared_state(slot, c, WOODCUTTER_DEATH, false); return;
    }
}

}  // namespace vk
