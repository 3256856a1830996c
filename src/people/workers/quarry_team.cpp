/*
 * Runs one tick of the current chimp as a state machine on `ai_status`, moving stone from the
 * quarry pile through the oxen base to a goods yard. Grunt and ox meet through two numbers only:
 * the grunt fills the base's stone stock block by block, then empties it into the ox's `carried`,
 * and the ox sets out once that count is high enough. The mason merely walks to his work point and
 * stays inside. Targets are kept as a slot plus a serial, because a slot can be given to something
 * else while a worker is on his way.
 */
#include "people/workers/quarry_team.h"

#include "buildings/entrances.h"
#include "buildings/goods.h"
#include "buildings/goods_ledger.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/work_cycles.h"
#include "people/workers/job_cycle.h"
#include "platform/core/math_scratch.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"

#include <algorithm>

namespace vk {

namespace {

constexpr int32_t STONE_CAPACITY = 48;
// The grunt's wait at the base and at the pile, counted in `anim_frame_no`, which steps once a
// tick there because he sets `frame_delay` to 0.
constexpr int32_t WAIT_TICKS = 20;
// First frame of the grunt's walk with a block; walking empty he uses frame 1.
constexpr int32_t BLOCK_FRAME = 129;
// Loaded into `march_delay` when the ox sets out and counted down by `ox_holding`, so it stands 80
// ticks with its route already laid.
constexpr int32_t OX_HOLD_TICKS = 80;
constexpr DeathLook MASON_DEATH = {24, 3, 256, 280, -1, 0, 280, 304, false};
// The grunt's idle: he stands (frame 1) and ends on frame 24.
constexpr IdleLook GRUNT_IDLE_LOOK = {0, 24, 1, 1};
// The ox's rest, eight views: 257-264 to 313-320, between its laden walk
// (to 256) and its deaths (from 321), back down to its still row.
constexpr IdleLook OX_REST = {249, 257, 8, 1};
constexpr DeliverySpec STONE = {GOOD_STONE, STONE_CAPACITY, STORE_STOCKPILE, 0, SFX_STOCK_STONE, DELIVERY_STONE};

// Gives the slot as well as the chimp, since the manager's calls want the slot. The result may be
// null, so each behaviour tests it before touching the chimp.
Chimp* current(int32_t& slot) {
    slot = current_chimp;
    return chimp_at(slot);
}

// Strikes and deaths of the mason and the grunt.
bool quarry_shared(int32_t slot, Chimp& c) {
    if (c.ai_status == AI_FIGHTING) {
        c.frame_delay = 3;
        c.frame_layout = 0;
        if (play_run(c, 17, 297, 305 + c.view_facing, 8) == 0) {
            // Rewound before the old work is resumed: the grunt's waiting states count their ticks
            // in this same field and would otherwise start with the strike's frames already
            // counted.
            c.anim_frame_no = 0;
            resume_after_fight(slot);
        }
        return true;
    }
    return job_shared_state(slot, c, MASON_DEATH, false);
}

// The ox of the grunt's base when its slot still carries the serial.
Chimp* base_ox(const Chimp& grunt) {
    // Slot, serial and type must all agree. If the ox is gone and its slot holds someone else, the
    // result is null and no load is put on a stranger.
    const Structure* base = g_structure_table.at(job_workplace(grunt));
    if (base == nullptr) return nullptr;
    Chimp* ox = chimp_at(base->ox_person);
    return ox != nullptr && ox->status != CHIMP_FREE && ox->serial == base->ox_serial && ox->type == PERSON_QUARRY_OX
               ? ox
               : nullptr;
}

// An ox that is alive and working: it takes the grunt's load.
bool ox_takes_load(const Chimp& ox) {
    // The status alone does not tell: a fading ox becomes `CHIMP_REMOVED` only after its fade has
    // run, so its `ai_status` has to be tested too. States outside the list refuse the load.
    if (ox.status != CHIMP_ACTIVE || ox.dying != 0) return false;
    switch (ox.ai_status) {
        case OX_AT_BASE:
        case OX_HAULING:
        case OX_UNLOADING:
        case OX_WALKING_BACK:
        case OX_RESTING:
        case AI_STAND: return true;
        default: return false;
    }
}

// The grunt's decision point: with fewer than eight blocks at the base he goes for another,
// otherwise he loads the ox and walks off towards the yard.
void grunt_at_base(int32_t slot, Chimp& c) {
    c.base_frame = 1;
    c.frame_layout = 16;
    c.frame_delay = 0;  // the frame counter counts the ticks
    if (c.anim_frame_no < WAIT_TICKS) return;
    // Rewound before the checks below, so each of them that fails costs him another 20 ticks
    // instead of repeating the searches every tick.
    c.anim_frame_no = 0;
    StructureTable& t = g_structure_table;
    const int32_t base = job_workplace(c);
    if (base == 0) return;
    Structure& b = t.slots[base];
    // With 7 blocks in stock he fetches one more; with 8 he turns to the ox.
    if (b.stock[GOOD_STONE] < OX_LOAD) {
        const int32_t pile = t.best_quarry_pile(c.player, c.tile_x, c.tile_y);
        if (pile == 0 || check_structure_entrance(pile, 1) == 0) return;
        c.target_building = static_cast<int16_t>(pile);
        c.target_serial = t.slots[pile].serial;
        // An empty hand marks the outward leg: `grunt_carrying` serves both directions and tells
        // them apart by this field.
        c.carried = 0;
        g_chimp_manager.walk_to_tile(slot, t.slots[pile].entrance_x, t.slots[pile].entrance_y, ROUTE_NEW_SEARCH);
        c.ai_status = GRUNT_CARRYING;
        return;
    }
    const int32_t yard = t.find_store_with_room(GOOD_STONE, 1, c.player);
    if (yard == 0 || check_structure_entrance(yard, 1) == 0) return;
    // He loads the ox wherever it is: standing at the base, or away hauling
    // or unloading its last load. What it still carries of that load stays
    // with it, so no block is lost; only an ox that dies or fades out takes
    // none, and the blocks wait at the base for the next one.
    Chimp* ox = base_ox(c);
    // Nothing has been changed yet at this point, neither the stock nor his state, so he can
    // simply stay and ask again.
    if (ox == nullptr || !ox_takes_load(*ox)) return;
    c.target_building = static_cast<int16_t>(yard);
    c.target_serial = t.slots[yard].serial;
    g_chimp_manager.walk_to_tile(slot, t.slots[yard].entrance_x, t.slots[yard].entrance_y, ROUTE_NEW_SEARCH);
    g_chimp_manager.path_until_stairs(slot);
    c.ai_status = GRUNT_BESIDE_OX;
    const int32_t blocks = b.stock[GOOD_STONE];
    t.change_structure_stock(base, b.serial, GOOD_STONE, -blocks, STONE_CAPACITY, STOCK_COMMIT);
    // The ox carries the blocks stacked for it and its own work bonus.
    const int32_t load = add_work_bonus(b.ox_person, OX_LOAD);
    // The new load is added to what the ox still has: 3 blocks left over and a load of 8 make 11.
    // A negative count is taken as none.
    ox->carried = static_cast<int16_t>(std::max<int32_t>(ox->carried, 0) + load);
    // Only the difference is new stone. If 8 blocks leave the base and the bonus raises the load
    // to 10, 2 are booked as made.
    ledger_made(ox->player, GOOD_STONE, load - blocks);
}

// One state for both legs between pile and base. On arrival `carried` decides: 0 means he has
// reached the pile, otherwise he is back with a block.
void grunt_carrying(int32_t slot, Chimp& c) {
    record_work_cycle(slot, 0);
    c.frame_layout = 16;
    if (c.carried != 0) {
        c.base_frame = BLOCK_FRAME;
        c.base_step_delay = 3;
    } else {
        c.base_frame = 1;
    }
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    c.speed_bonus = 0;
    c.anim_frame_no = 0;
    if (c.carried == 0) {
        c.ai_status = GRUNT_AT_PILE;
        return;
    }
    c.ai_status = GRUNT_AT_BASE;
    const int32_t base = job_workplace(c);
    // The block counts as delivered only if the base accepts it. With no base, or a refused
    // change, it goes on to `hand_over_load` below.
    if (base != 0 && g_structure_table.change_structure_stock(base, c.building_serial, GOOD_STONE, 1, STONE_CAPACITY,
                                                              STOCK_COMMIT) != 0) {
        c.carried = 0;
        return;
    }
    hand_over_load(c);
}

void grunt_at_pile(int32_t slot, Chimp& c) {
    c.base_frame = 1;
    c.frame_layout = 16;
    c.frame_delay = 0;
    StructureTable& t = g_structure_table;
    const Structure* pile = t.at(c.target_building);
    // The pile he set out for may be gone or its slot reused, so state and serial are tested
    // before the wait. He then goes home empty, and `phase` 1 makes `grunt_walk_home` lay the
    // route.
    if (pile == nullptr || pile->state != STRUCTURE_LIVE || pile->serial != c.target_serial) {
        c.speed_bonus = 0;
        c.anim_frame_no = 0;
        c.carried = 0;
        c.ai_status = GRUNT_WALK_HOME;
        c.phase = 1;
        return;
    }
    if (c.anim_frame_no < WAIT_TICKS) return;
    // The counter is not rewound here, so once the 20 ticks are over he looks at an empty pile
    // every tick and takes the first block that turns up.
    if (pile->stock[GOOD_STONE] <= 0) return;
    c.anim_frame_no = 0;
    const int32_t base = job_workplace(c);
    // The way back is checked before the block is taken, so that he does not remove one he cannot
    // bring to the base.
    if (base == 0 || check_structure_entrance(base, 1) == 0) return;
    if (t.change_structure_stock(c.target_building, c.target_serial, GOOD_STONE, -1, STONE_CAPACITY, STOCK_COMMIT) == 0)
        return;
    // Only now may the target change, as the stock change above still needed it to name the pile.
    c.target_building = static_cast<int16_t>(base);
    c.target_serial = t.slots[base].serial;
    g_chimp_manager.walk_to_tile(slot, t.slots[base].entrance_x, t.slots[base].entrance_y, ROUTE_NEW_SEARCH);
    c.carried = 1;
    c.ai_status = GRUNT_CARRYING;
}

void grunt_walk_home(int32_t slot, Chimp& c) {
    c.base_frame = 1;
    c.frame_layout = 16;
    // The step delay is 1 up to path step 7 and 3 from step 8 on.
    c.base_step_delay = static_cast<int16_t>(c.path_step <= 7 ? 1 : 3);
    record_work_cycle(slot, 0);
    if (c.phase != 0) {
        // `phase` stays set here, so the route is still to be laid when he gets past the pause.
        if (maybe_pause_work(slot) != 0) return;
        c.phase = 0;
        // Without a route he idles; the idle state ends by asking for this walk again, so he keeps
        // retrying.
        if (g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH) == 0) {
            c.anim_frame_no = 0;
            c.ai_status = GRUNT_IDLE;
            return;
        }
    }
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    c.anim_frame_no = 0;
    c.ai_status = GRUNT_AT_BASE;
}

void grunt_idle(int32_t slot, Chimp& c) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    c.faces_view = 1;
    play_idle(c, 46, GRUNT_IDLE_LOOK);  // he stands
    if (is_in_pause_animation(slot) != 0) {
        count_pause_step(slot, animation_finished, 7);
        return;
    }
    if (animation_finished == 0) return;
    // Walks through the idle variants 0 to 6 in turn: 5 gives 6, then 6 gives 0, and a negative
    // value also starts again at 0.
    c.anim_sub_state = static_cast<int16_t>(c.anim_sub_state >= 6 || c.anim_sub_state < 0 ? 0 : c.anim_sub_state + 1);
    c.anim_frame_no = 0;
    c.ai_status = GRUNT_WALK_HOME;
    c.phase = 1;
}

// The ox's death: one table, loaded frames while it carries; its entries
// rise to 12 and hold, so the plain death (321-332) never shows the laden
// one's frames and the laden one (333-344) ends on its last frame.
void ox_death(Chimp& c) {
    c.facing = 0;
    c.frame_delay = 4;
    c.frame_layout = 0;
    const bool loaded = c.carried > 0;
    // A frame lasts several ticks, so `frame_advanced` is needed as well to play the sound once
    // and not on each tick of frame 1.
    if (c.anim_frame_no == 1 && c.frame_advanced != 0) play_effect_at(c.tile_x, c.tile_y, SFX_OX_DIES);
    const int32_t first = loaded ? 332 : 320;
    if (play_run(c, 28, first, first + 12, 1, 12) != 0) return;
    c.ai_status = AI_FADE_OUT;
    // The fade state counts both fields upwards, so they must start at 0.
    c.state_ticks = 0;
    c.fade = 0;
}

// Stands while its walk-hold counter runs.
bool ox_holding(Chimp& c) {
    // A counter of 2 holds the ox for two calls, and the third returns false and lets it walk. The
    // callers reset `speed_bonus` on every tick, so the -1 set here does not outlast the hold.
    if (c.march_delay == 0) return false;
    --c.march_delay;
    c.speed_bonus = -1;
    c.frame_layout = 0;
    return true;
}

}  // namespace

void behave_quarry_mason() {
    int32_t slot = 0;
    Chimp* cp = current(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    switch (c.ai_status) {
        case MASON_START:
            c.base_frame = 1;
            c.frame_layout = 16;
            if (job_fade_in(c)) return;
            if (c.new_job == 0) return;
            // Cleared so that the walk is started once; until the flag is set he waits faded in.
            c.new_job = 0;
            g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH);
            c.ai_status = MASON_WALKING;
            return;
        case MASON_WALKING:
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            g_chimp_manager.stop_and_unlink_chimp(slot);
            c.ai_status = MASON_INSIDE;
            return;
        case MASON_INSIDE:
            // No case leads out of this state: each tick he only rewinds his frame and writes his
            // entry for the workplace again.
            c.anim_frame_no = 0;
            job_write_entry(slot, c, c.crew_slot);
            return;
        default: quarry_shared(slot, c); return;
    }
}

void behave_quarry_grunt() {
    int32_t slot = 0;
    Chimp* cp = current(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    job_mark_visitable(c);
    // Set anew each tick before the state is looked at, so the slower states override it and the
    // others fall back to 1.
    c.base_step_delay = 1;
    c.pause_idle_status = GRUNT_IDLE;
    switch (c.ai_status) {
        case GRUNT_START:
            c.base_frame = 1;
            c.frame_layout = 16;
            if (job_fade_in(c)) return;
            job_start_new(c, GRUNT_WALK_HOME);
            return;
        case GRUNT_AT_BASE: grunt_at_base(slot, c); return;
        case GRUNT_CARRYING: grunt_carrying(slot, c); return;
        case GRUNT_AT_PILE: grunt_at_pile(slot, c); return;
        case GRUNT_BESIDE_OX:
            record_work_cycle(slot, 0);
            c.base_frame = 1;
            c.frame_layout = 16;
            c.base_step_delay = 3;
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            // Every tick of the walk records 0, and the tick of arrival records 1 too, so a trip
            // with the ox counts once.
            record_work_cycle(slot, 1);
            c.speed_bonus = 0;
            c.anim_frame_no = 0;
            c.carried = 0;
            c.ai_status = GRUNT_WALK_HOME;
            c.phase = 1;
            return;
        case GRUNT_WALK_HOME: grunt_walk_home(slot, c); return;
        case GRUNT_IDLE: grunt_idle(slot, c); return;
        default: quarry_shared(slot, c); return;
    }
}

void behave_quarry_ox() {
    int32_t slot = 0;
    Chimp* cp = current(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    // A dying or fading ox must skip the test below. Without this its `state_ticks` would be set
    // back to 0 every tick once the base is gone, and the fade would not end.
    const bool ending =
        c.ai_status == AI_FADE_OUT || (c.ai_status >= AI_DEATH_FIRST && c.ai_status <= AI_DEATH_BURNING);
    if (!ending && job_workplace(c) == 0) {
        // Its base is gone: the load goes to the stores, the ox fades away.
        hand_over_load(c);
        c.ai_status = AI_FADE_OUT;
        c.state_ticks = 0;
        c.fade = 0;
    }
    c.param = 0;
    StructureTable& t = g_structure_table;
    switch (c.ai_status) {
        case OX_AT_BASE: {
            c.frame_delay = 4;
            c.frame_layout = 0;
            // Short of a full load it waits at its standing place for the
            // grunt's; a part kept when no goods yard had room goes out with
            // the next load, which the grunt adds to it.
            if (c.carried < OX_LOAD) {
                // With too little on its back it goes round through the walk and the rest, and
                // looks at its load again after each rest.
                c.ai_status = OX_WALKING_BACK;
                c.phase = 1;
                return;
            }
            const int32_t yard = t.find_store_with_room(GOOD_STONE, 1, c.player);
            if (yard == 0 || check_structure_entrance(yard, 1) == 0) return;
            c.target_building = static_cast<int16_t>(yard);
            c.target_serial = t.slots[yard].serial;
            g_chimp_manager.walk_to_tile(slot, t.slots[yard].entrance_x, t.slots[yard].entrance_y, ROUTE_NEW_SEARCH);
            c.march_delay = OX_HOLD_TICKS;
            c.ai_status = OX_HAULING;
            return;
        }
        case OX_HAULING:
            c.base_frame = 129;
            c.frame_layout = 16;
            c.base_step_delay = 3;
            c.speed_bonus = 0;
            if (ox_holding(c)) return;
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            c.state_ticks = 0;
            c.ai_status = OX_UNLOADING;
            return;
        case OX_UNLOADING:
            c.base_frame = 1;
            c.frame_layout = 16;
            // Looked at before delivering, so the last block and the turn for home fall on
            // different ticks.
            if (c.carried < 1) {
                c.carried = 0;
                if (g_chimp_manager.chimp_building_entrance(slot, 0) == 0) {
                    job_remove(c);
                    return;
                }
                c.ai_status = OX_WALKING_BACK;
                c.phase = 1;
                c.march_delay = 2;
                return;
            }
            switch (job_deliver_tick(slot, c, STONE, false)) {
                case DELIVER_NO_STORE:
                    // No yard has room: the ox keeps its load and asks again
                    // from its base.
                    c.ai_status = OX_WALKING_BACK;
                    c.phase = 1;
                    return;
                case DELIVER_EMPTY:
                    c.ai_status = OX_UNLOADING;  // goes home on its next tick
                    return;
                default: return;
            }
        case OX_WALKING_BACK:
            c.base_frame = 1;
            c.frame_layout = 16;
            c.base_step_delay = 3;
            c.speed_bonus = 0;
            // The route is laid once, on the first tick after `phase` was set, and the hold may
            // then run before the first step.
            if (c.phase != 0) {
                g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH);
                c.phase = 0;
            }
            if (ox_holding(c)) return;
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            c.state_ticks = 0;
            c.anim_frame_no = 0;
            c.ai_status = OX_RESTING;
            return;
        case OX_RESTING: {
            c.frame_delay = 4;
            c.frame_layout = 0;
            if (const Structure* base = t.at(c.building)) {
                g_math.direction8_by_sign(c.tile_x, c.tile_y, base->tile_x, base->tile_y);
                // There is no direction when ox and base share a tile, and the old facing then
                // stays.
                if (g_math.direction != DIRECTION_NONE) c.facing = static_cast<int16_t>(g_math.direction);
            }
            if (play_idle(c, 145, OX_REST, 8) != 0) return;
            c.anim_frame_no = 0;
            c.ai_status = OX_AT_BASE;
            return;
        }
        case AI_STAND:
            c.speed_bonus = 0;
            c.frame_layout = 16;
            c.base_frame = 1;
            return;
        case AI_FADE_OUT:
            if (c.fade < 32) ++c.fade;
            // The fade stops at 32, and the chimp is given up on the 33rd tick.
            if (++c.state_ticks > 32) c.status = CHIMP_REMOVED;
            return;
        case AI_DEATH_FIRST:
        case AI_DEATH_FALL:
        case AI_DEATH_SLAIN:
        case AI_DEATH_OTHER:
        case AI_DEATH_FLIES:
        case AI_DEATH_BURNING: ox_death(c); return;
        default: c.ai_status = OX_AT_BASE; return;
    }
}

}  // namespace vk
