/*
 * Holds the steps that the trades share: fetching, waiting with a load, delivering, walking home,
 * door fades, animations and deaths. A trade calls one step per tick and turns its answer into its
 * own next state. The steps pass data through the person: phase tells whether a route must be
 * started or a load was kept, carried is the load, target_building with target_serial names the
 * store, and state_ticks is a timer they all reuse. A load is sized by job_load once a store is
 * found, and what is left on removal or death is settled in the ledger.
 */
#include "people/workers/job_cycle.h"

#include "buildings/entrances.h"
#include "buildings/goods.h"
#include "buildings/goods_ledger.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/game_stats.h"
#include "net/net_session.h"
#include "people/chimp_behaviours.h"
#include "people/person_types.h"
#include "people/work_cycles.h"
#include "people/workers/bread_chain.h"
#include "people/workers/weapon_workshops.h"
#include "platform/sound/sound_system.h"

#include <algorithm>
#include <initializer_list>

namespace vk {

namespace {

constexpr int32_t WALK_FRAME = 1;
constexpr int32_t WALK_LAYOUT = 16;
constexpr int32_t FADE_FULL = 32;
constexpr int32_t DOOR_FADE_TICKS = 16;

// Building slots are reused, so a slot alone proves nothing; the serial must match and the
// building must be live.
const Structure* live_with_serial(int32_t slot, int32_t serial) {
    const Structure* s = g_structure_table.at(slot);
    return s != nullptr && s->state == STRUCTURE_LIVE && s->serial == serial ? s : nullptr;
}

void speak_store_warning(int32_t warning) {
    switch (warning) {
        case 10: warn_placement10(); break;
        case 11: warn_placement11(); break;
        case 12: warn_placement12(); break;
        // Other numbers stay silent, such as the 0 in the iron delivery.
        default: break;
    }
}

// The room an armoury needs for the worker's load: the whole load on the
// first search; a load kept for want of room goes on as soon as one unit
// fits, and the rest follows unit by unit.
int32_t armoury_room_wanted(const Chimp& c) {
    if (c.phase == PHASE_LOAD_KEPT) return 1;
    return std::max<int32_t>(1, c.carried);
}

// Room left in the store for one more unit of the delivery's good.
bool store_has_room(const Chimp& c, int32_t store, const DeliverySpec& spec) {
    const StructureTable& t = g_structure_table;
    switch (spec.store) {
        case STORE_STOCKPILE: return t.room_for_single_good(store, spec.good, spec.capacity) > 0;
        case STORE_FOOD: return t.structure_free_room(store, 0, GRANARY_CAPACITY) > 0;
        // The armoury must still have room for the whole load carried (a
        // load kept for want of room goes on unit by unit).
        case STORE_WEAPONS:
            return t.find_armoury_with_room(store, spec.good, c.player, armoury_room_wanted(c)) == store;
    }
    return false;
}

// Puts one unit of the good into the lord's stores, wherever there is room.
bool store_one_unit(int32_t lord, int32_t good) {
    StructureTable& t = g_structure_table;
    const int32_t kind = store_type_for_good(good);
    int32_t store = 0;
    int32_t cap = pile_capacity(good);
    if (kind == BUILDING_ARMOURY) {
        store = t.find_armoury_with_room(0, 0, lord, 1);
        cap = ARMOURY_CAPACITY;
    } else if (kind == BUILDING_GRANARY) {
        store = t.find_store_with_room(good, 1, lord);
        const Structure* s = t.used(store);
        // The search has already checked for room, so the cap just has to let one unit in: with 40
        // of the good in stock it is 41.
        cap = s != nullptr ? s->stock[good] + 1 : 0;
    } else {
        store = t.find_store_with_room(good, 1, lord);
    }
    const Structure* s = t.used(store);
    return s != nullptr && t.change_structure_stock(store, s->serial, good, 1, cap, STOCK_COMMIT) != 0;
}

}  // namespace

// Example: the hunter has bits 4 and 7, so he can be visited while he waits with meat or idles. A
// type without an entry cannot be visited.
bool worker_visitable(int32_t type, int32_t state) {
    // Bit s: the type's state s.
    static constexpr struct {
        int32_t type;
        uint32_t states;
    } VISITABLE[] = {
        {PERSON_WOODCUTTER, 1u << 7 | 1u << 10},
        {PERSON_FLETCHER, 1u << 4 | 1u << 5 | 1u << 6 | 1u << 8},
        {PERSON_HUNTER, 1u << 4 | 1u << 7},
        {PERSON_QUARRY_GRUNT, 1u << 1 | 1u << 2 | 1u << 7},
        {PERSON_PITCHMAN, 1u << 5},
        {PERSON_FARMER_WHEAT, 1u << 1 | 1u << 9},
        {PERSON_FARMER_HOPS, 1u << 1 | 1u << 7},
        {PERSON_FARMER_APPLES, 1u << 1 | 1u << 6},
        {PERSON_FARMER_CATTLE, 1u << 1 | 1u << 4},
        {PERSON_MILLER, 1u << 1},
        {PERSON_BAKER, 1u << 1 | 1u << 5},
        {PERSON_BREWER, 1u << 1 | 1u << 5 | 1u << 6 | 1u << 7},
        {PERSON_POLETURNER, 1u << 1 | 1u << 5 | 1u << 6 | 1u << 7},
        {PERSON_BLACKSMITH, 1u << 1 | 1u << 5 | 1u << 6 | 1u << 7},
        {PERSON_ARMOURER, 1u << 1 | 1u << 5 | 1u << 6 | 1u << 7 | 1u << 9},
        {PERSON_TANNER, 1u << 1 | 1u << 5 | 1u << 6 | 1u << 9},
    };
    // Must come before the shift, which is undefined for 32 and more; states such as 101 do occur.
    if (state < 0 || state > 31) return false;
    for (const auto& v : VISITABLE)
        if (v.type == type) return (v.states >> state & 1u) != 0;
    return false;
}

void job_mark_visitable(Chimp& c) {
    // Sets the mark but does not clear it in other states.
    if (worker_visitable(c.type, c.ai_status)) c.visit_kind = 1;
}

// Gives 0 when the building is gone or its slot has a new owner, so callers must test for 0 before
// they use the slot.
int32_t job_workplace(const Chimp& c) {
    return live_with_serial(c.building, c.building_serial) != nullptr ? c.building : 0;
}

void job_write_entry(int32_t slot, const Chimp& c, int32_t k) {
    // There are four entries, 0 to 3; another number or a lost workplace writes nothing.
    if (k < 0 || k > 3 || job_workplace(c) == 0) return;
    g_structure_table.slots[c.building].worker_entries[k] = static_cast<int16_t>(slot);
}

// True means the caller must do nothing else this tick. With fade at 2 it is true three times,
// twice to count down and once to clear the flag, and false on the fourth call.
bool job_fade_in(Chimp& c) {
    if (c.change_after_fade == 0) return false;
    if (c.fade == 0) c.change_after_fade = 0;
    else --c.fade;
    return true;
}

bool job_start_new(Chimp& c, int16_t walk_state) {
    if (c.new_job == 0) return false;
    c.new_job = 0;
    // Any phase but 0 makes the walking state start a route.
    c.phase = 2;
    c.ai_status = walk_state;
    return true;
}

// True only on arrival. The route is requested once, on the first tick with a phase other than 0.
bool job_walk_home(int32_t slot, Chimp& c, bool pause) {
    record_work_cycle(slot, 0);
    c.base_frame = WALK_FRAME;
    c.frame_layout = WALK_LAYOUT;
    if (c.phase != 0) {
        // The pause comes before the route and leaves phase as it is, so the walk still starts
        // once the pause is over.
        if (pause && maybe_pause_work(slot) != 0) return false;
        g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH);
        // Without this a new route would be searched for on every tick.
        c.phase = 0;
    }
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return false;
    c.anim_frame_no = 0;
    return true;
}

// Returns the size of the load, which the caller stores in carried. A load kept for want of room
// is returned as it is, since a second pass would add the bonus and book the goods again.
int16_t job_load(int32_t slot, Chimp& c, int32_t amount) {
    if (c.phase == PHASE_LOAD_KEPT && c.carried > 0) {
        c.phase = 0;
        return c.carried;
    }
    c.phase = 0;
    // What the worker already holds of the load (the pitchman's unit out of
    // the digger) is part of it; the rest is made now.
    const int32_t good = delivered_good_of(c);
    const int32_t held = carried_good(c) != 0 ? std::max<int32_t>(0, c.carried) : 0;
    const int32_t load = add_work_bonus(slot, amount);
    // The ledger gets just the difference: with 1 held and a load of 3, 2 are made; with 3 held
    // and a load of 2, 1 is dropped.
    if (load > held) ledger_made(c.player, good, load - held);
    else ledger_dropped(c.player, good, held - load);
    return static_cast<int16_t>(load);
}

void job_keep_load(Chimp& c, int16_t carrying_state) {
    c.ai_status = carrying_state;
    c.phase = PHASE_LOAD_KEPT;
    // The next search for a store comes after a full waiting period.
    c.state_ticks = 0;
}

void job_remove(Chimp& c) {
    // Needs the state, phase and load as they stand, for they tell which good he carries.
    hand_over_load(c);
    c.status = CHIMP_REMOVED;
}

// False means he was removed, so the caller should give him no further orders.
bool job_go_home(int32_t slot, Chimp& c, int16_t walk_state) {
    if (g_chimp_manager.chimp_building_entrance(slot, 0) == 0) {
        job_remove(c);
        return false;
    }
    c.ai_status = walk_state;
    c.phase = 1;
    return true;
}

int32_t job_find_store(const Chimp& c, const DeliverySpec& spec) {
    StructureTable& t = g_structure_table;
    const int32_t store = spec.store == STORE_WEAPONS ? t.find_armoury_with_room(0, 0, c.player, armoury_room_wanted(c))
                                                      : t.find_store_with_room(spec.good, 1, c.player);
    // A store whose entrance cannot be reached counts as no store.
    if (store == 0 || check_structure_entrance(store, 1) == 0) return 0;
    return store;
}

// Like job_find_store, but also notes the store and sets him walking. On false his target is
// unchanged.
bool job_seek_store(int32_t slot, Chimp& c, const DeliverySpec& spec, bool warn) {
    StructureTable& t = g_structure_table;
    const int32_t found = spec.store == STORE_WEAPONS ? t.find_armoury_with_room(0, 0, c.player, armoury_room_wanted(c))
                                                      : t.find_store_with_room(spec.good, 1, c.player);
    if (found == 0) {
        // Spoken only to the local player, and only when there is no room; a blocked entrance
        // stays silent.
        if (warn && c.player == g_net_session.local_slot) speak_store_warning(spec.warning);
        return false;
    }
    if (check_structure_entrance(found, 1) == 0) return false;
    const Structure* s = t.used(found);
    c.target_building = static_cast<int16_t>(found);
    // Kept with the slot so that the delivery notices if the store was replaced during the walk.
    c.target_serial = s->serial;
    g_chimp_manager.walk_to_tile(slot, s->entrance_x, s->entrance_y, ROUTE_NEW_SEARCH);
    return true;
}

bool job_carry_wait(int32_t slot, Chimp& c, const DeliverySpec& spec, int32_t period) {
    c.frame_layout = WALK_LAYOUT;
    // With a period of 21 the first 20 calls return false and the 21st searches.
    if (++c.state_ticks < period) return false;
    c.state_ticks = 0;
    return job_seek_store(slot, c, spec, true);
}

// Hands over at most one unit per call. A load of 3 answers DELIVER_STORED twice and DELIVER_EMPTY
// on the third unit, with DELIVER_WALKING in between while he walks or the spacing runs.
DeliverStep job_deliver_tick(int32_t slot, Chimp& c, const DeliverySpec& spec, bool spaced, bool cycle_ends) {
    record_work_cycle(slot, 0);
    c.frame_layout = WALK_LAYOUT;
    // The timer also runs during the walk, so after a long one the first unit goes in on arrival.
    if (spaced && ++c.state_ticks < DELIVERY_SPACING) return DELIVER_WALKING;
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return DELIVER_WALKING;
    c.state_ticks = 0;
    if (c.carried > 0) {
        StructureTable& t = g_structure_table;
        // A store that was lost becomes 0, which leads to the search for another one below.
        const int32_t store = live_with_serial(c.target_building, c.target_serial) != nullptr ? c.target_building : 0;
        // A unit counts only when the store takes it.
        if (store != 0 && store_has_room(c, store, spec) &&
            t.change_structure_stock(store, c.target_serial, spec.good, 1, spec.capacity, STOCK_COMMIT) != 0) {
            // Taken off only after the store has accepted the unit, so load and stock cannot both
            // count it.
            --c.carried;
            play_effect_at(c.tile_x, c.tile_y, spec.sound);
            count_delivery(c.player, spec.statistic);
            game_stats_note_delivery(c.player, spec.good, 1);
            count_bread_stored(c.player, spec.good);
        } else if (!job_seek_store(slot, c, spec, false)) {
            // No store has room: the worker keeps the load and waits.
            c.target_building = 0;
            c.target_serial = 0;
            return DELIVER_NO_STORE;
        } else {
            // Another store was found and he is on his way there; the load is untouched.
            return DELIVER_WALKING;
        }
    }
    if (c.carried > 0) return DELIVER_STORED;
    c.carried = 0;
    if (cycle_ends) record_work_cycle(slot, 1);
    return DELIVER_EMPTY;
}

int32_t job_find_source(const Chimp& c, int32_t good) {
    const int32_t store = g_structure_table.find_structure_holding_good(good, 1, c.player);
    if (store == 0 || check_structure_entrance(store, 1) == 0) return 0;
    return store;
}

// Without a reachable store that holds the good it returns false and changes nothing, so the
// caller keeps its state.
bool job_go_fetch(int32_t slot, Chimp& c, int32_t good, int16_t state) {
    const int32_t store = job_find_source(c, good);
    const Structure* s = g_structure_table.used(store);
    if (s == nullptr) return false;
    c.target_building = static_cast<int16_t>(store);
    c.target_serial = s->serial;
    g_chimp_manager.walk_to_tile(slot, s->entrance_x, s->entrance_y, ROUTE_NEW_SEARCH);
    c.ai_status = state;
    return true;
}

FetchStep job_fetch_tick(int32_t slot, Chimp& c, int32_t good, int32_t capacity) {
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return FETCH_WALKING;
    StructureTable& t = g_structure_table;
    // Someone else may have emptied the store during his walk, so the stock is checked again on
    // arrival.
    if (t.structure_stock_of_good(c.target_building, c.target_serial, good) >= 1 &&
        t.change_structure_stock(c.target_building, c.target_serial, good, -1, capacity, STOCK_COMMIT) != 0)
        return FETCH_TAKEN;
    // He heads for another store and stays in the state he is in.
    if (job_go_fetch(slot, c, good, c.ai_status)) return FETCH_WALKING;
    return FETCH_NONE;
}

void job_start_door_fade(Chimp& c, int32_t step, int16_t resume) {
    c.ai_status = AI_FADE;
    // A positive step hides him from 0 upwards, a negative one brings him back from 32 downwards.
    c.fade = static_cast<uint8_t>(step > 0 ? 0 : FADE_FULL);
    c.fade_step = static_cast<int8_t>(step);
    c.resume_ai_status = resume;
    c.state_ticks = 0;
}

void job_door_fade_tick(int32_t slot, Chimp& c, bool rewind) {
    c.fade = static_cast<uint8_t>(std::clamp(c.fade + c.fade_step, 0, 31));
    // The fade takes 16 calls and ends on the 17th: with a step of 2 it is then at 31, with -2 at
    // 0.
    if (++c.state_ticks <= DOOR_FADE_TICKS) return;
    c.state_ticks = 0;
    c.fade = 0;
    c.ai_status = c.resume_ai_status;
    // A positive step means he went inside, so he is taken off the map; coming out he stays on it.
    if (c.fade_step > 0) g_chimp_manager.stop_and_unlink_chimp(slot);
    if (rewind) {
        if (const int32_t work = job_workplace(c)) g_structure_table.set_structure_work_state(work, 2);
    }
}

// Returns 1 while the run goes on and 0 at its end. With first 769, eight views, facing 3 and step
// 10, the entry is 11 and the picture 769 + 3 + 88 = 860.
int32_t play_run(Chimp& c, int32_t length, int32_t first, int32_t last, int32_t views, int32_t top) {
    const int32_t i = c.anim_frame_no;
    // A negative step ends the run too. The caller has to set the step back to 0 before it plays
    // another.
    if (i < 0 || i >= length) {
        c.anim_offset = 0;
        c.gfx_no = last;
        animation_finished = 1;
        return 0;
    }
    // Entries stop at top, 24 at the most, so a longer run holds its last picture.
    const int32_t entry = std::min(i + 1, std::clamp(top, 1, 24));
    c.anim_offset = entry;
    if (views == 8) c.gfx_no = first + c.view_facing + 8 * entry;
    else if (views == 4) c.gfx_no = first + c.view_facing / 2 + 4 * entry;
    else c.gfx_no = first + entry;
    return 1;
}

int32_t play_idle(Chimp& c, int32_t length, const IdleLook& look, int32_t views) {
    const int32_t i = c.anim_frame_no;
    const int32_t top = std::max(look.top, 1);
    // A rest equal to top keeps the figure up: with both at 15, step 14 and every later one give
    // entry 15.
    const int32_t rest = std::clamp(look.rest, 1, top);
    const int32_t turn = views == 8 ? c.view_facing : views == 4 ? c.view_facing / 2 : 0;
    if (i < 0 || i >= length) {
        c.anim_offset = 0;
        c.gfx_no = look.last + turn;
        animation_finished = 1;
        return 0;
    }
    // Up to the top, back down to the still entry, held there.
    const int32_t entry = i < top ? i + 1 : std::max(top - 1 - (i - top), rest);
    c.anim_offset = entry;
    c.gfx_no = look.first + turn + (views == 8 ? 8 : views == 4 ? 4 : 1) * entry;
    return 1;
}

// Handles the states common to the trades and returns false for any other. A trade calls it from
// its default case, after its own states.
bool job_shared_state(int32_t slot, Chimp& c, const DeathLook& death, bool strike) {
    switch (c.ai_status) {
        case AI_WORK_PAUSE:
            c.base_frame = WALK_FRAME;
            c.frame_layout = WALK_LAYOUT;
            work_pause_tick(slot);
            return true;
        case AI_STAND:
            c.speed_bonus = 0;
            c.frame_layout = 0;
            c.base_frame = WALK_FRAME;
            return true;
        case AI_FIGHTING:
            c.frame_layout = 0;
            if (strike) {
                c.frame_delay = 3;
                // The strike borrows pictures from the death set; without a strike the fight is
                // over at once.
                if (play_frames(c, FRAMES_STRIKE, death.first_other, death.first_other + 1, true) == 0) {
                    c.anim_frame_no = 0;
                    resume_after_fight(slot);
                }
            } else {
                resume_after_fight(slot);
            }
            return true;
        case AI_FADE:
            // Only a fade into a new type comes here; door fades are the
            // types' own.
            fade_tick(c);
            return true;
        case AI_FADE_OUT:
            if (c.fade < FADE_FULL) ++c.fade;
            // Fully faded after 32 ticks, he is removed on the 33rd.
            if (++c.state_ticks > FADE_FULL) c.status = CHIMP_REMOVED;
            return true;
        case AI_DEATH_FIRST:
        case AI_DEATH_FALL:
        case AI_DEATH_SLAIN:
        case AI_DEATH_OTHER:
        case AI_DEATH_FLIES:
        case AI_DEATH_BURNING: {
            c.facing = 0;
            c.frame_layout = 0;
            c.frame_delay = death.delay;
            c.speed_bonus = 0;
            int32_t first = death.first_other, end = death.end_other;
            if (c.ai_status == AI_DEATH_FIRST) {
                first = death.first_111;
                end = death.end_111;
            } else if (c.ai_status == AI_DEATH_SLAIN && death.first_113 >= 0) {
                first = death.first_113;
                end = death.end_113;
            }
            const int32_t going = death.entries != nullptr
                                      ? play_frames(c, {death.entries, death.length}, first, end, false)
                                      : play_run(c, death.length, first, end, 1, death.top);
            if (going != 0) return true;
            c.gfx_no = end;
            if (death.vanish) {
                c.status = CHIMP_REMOVED;
                return true;
            }
            c.ai_status = AI_FADE_OUT;
            // Both counters start from 0, or the body would vanish too early.
            c.state_ticks = 0;
            c.fade = 0;
            return true;
        }
        default: return false;
    }
}

// The good a type delivers.
int32_t delivered_good_of(const Chimp& c) {
    switch (c.type) {
        case PERSON_PITCHMAN: return GOOD_PITCH;
        case PERSON_QUARRY_GRUNT:
        case PERSON_QUARRY_OX: return GOOD_STONE;
        case PERSON_FARMER_WHEAT: return GOOD_WHEAT;
        case PERSON_FARMER_HOPS: return GOOD_HOPS;
        case PERSON_FARMER_APPLES: return GOOD_APPLES;
        case PERSON_FARMER_CATTLE: return GOOD_CHEESE;
        case PERSON_MILLER: return GOOD_FLOUR;
        case PERSON_BAKER: return GOOD_BREAD;
        case PERSON_BREWER: return GOOD_ALE;
        case PERSON_MINER_2: return GOOD_IRON;
        case PERSON_WOODCUTTER: return GOOD_WOOD;
        case PERSON_HUNTER: return GOOD_MEAT;
        default: return workshop_product_carried(c);
    }
}

int32_t carried_good(const Chimp& c) {
    // A load kept for want of a store waits in the carrying state.
    if (c.phase == PHASE_LOAD_KEPT) return delivered_good_of(c);
    // During a fade or a pause the state he will return to tells what he holds: a baker fading out
    // towards state 5 already has bread.
    const int32_t state = (c.ai_status == AI_FADE || c.ai_status == AI_WORK_PAUSE) ? c.resume_ai_status : c.ai_status;
    auto in = [state](std::initializer_list<int32_t> states) {
        for (const int32_t k : states)
            if (k == state) return true;
        return false;
    };
    switch (c.type) {
        case PERSON_PITCHMAN: return in({2, 3}) ? GOOD_PITCH : 0;
        case PERSON_QUARRY_GRUNT: return state == 101 ? GOOD_STONE : 0;
        // The ox has no state test, so callers must check carried as well.
        case PERSON_QUARRY_OX: return GOOD_STONE;
        case PERSON_FARMER_WHEAT: return state == 10 ? GOOD_WHEAT : 0;
        case PERSON_FARMER_HOPS: return state == 8 ? GOOD_HOPS : 0;  // 1 to 7: harvested tiles are counted
        case PERSON_FARMER_APPLES: return state == 7 ? GOOD_APPLES : 0;
        case PERSON_FARMER_CATTLE: return state == 5 ? GOOD_CHEESE : 0;
        // The miller's wheat until it goes into the mill, then his flour.
        case PERSON_MILLER: return in({4, 6}) ? GOOD_WHEAT : (in({7, 8}) ? GOOD_FLOUR : 0);
        // The baker's flour until it goes into the dough, then his bread.
        case PERSON_BAKER: return in({4, 8}) ? GOOD_FLOUR : (in({5, 6}) ? GOOD_BREAD : 0);
        case PERSON_BREWER: return state == 3 ? GOOD_HOPS : (in({7, 8}) ? GOOD_ALE : 0);
        case PERSON_MINER_2: return in({3, 4}) ? GOOD_IRON : 0;
        case PERSON_WOODCUTTER: return state == 4 ? GOOD_LOGS : (in({7, 8}) ? GOOD_WOOD : 0);
        case PERSON_HUNTER: return in({4, 5}) ? GOOD_MEAT : 0;
        case PERSON_FLETCHER: return state == 2 ? GOOD_WOOD : (in({6, 7}) ? workshop_product_carried(c) : 0);
        case PERSON_POLETURNER: return state == 3 ? GOOD_WOOD : (in({7, 8}) ? workshop_product_carried(c) : 0);
        case PERSON_BLACKSMITH:
        case PERSON_ARMOURER: return state == 3 ? GOOD_IRON : (in({7, 8}) ? workshop_product_carried(c) : 0);
        case PERSON_TANNER: return in({7, 8}) ? workshop_product_carried(c) : 0;
        default: return 0;
    }
}

// Saves what it can when a worker is removed. Of 6 meat with room for 4, 4 go into the stores and
// 2 are booked as dropped.
void hand_over_load(Chimp& c) {
    const int32_t good = carried_good(c);
    if (good > 0 && c.carried > 0) {
        int32_t dropped = 0;
        // Logs are kept only in the woodcutter's hut: no store takes them.
        for (int32_t k = 0; k < c.carried; ++k)
            if (good == GOOD_LOGS || !store_one_unit(c.player, good)) ++dropped;
        count_dropped_goods(c.player, dropped);
        ledger_dropped(c.player, good, dropped);
    }
    // Cleared even if nothing was stored, so a second call cannot hand over the same load again.
    c.carried = 0;
}

// Here the whole load is lost: no store is tried, and the ledger books all of it as dropped.
void drop_fallen_load(Chimp& c) {
    const int32_t good = carried_good(c);
    if (good <= 0 || c.carried <= 0) return;
    ledger_dropped(c.player, good, c.carried);
    c.carried = 0;
}

}  // namespace vk
