/*
 * Drives five craftsmen, one tick at a time, through a loop of fetching material, working inside,
 * coming out with the product and carrying it to an armoury. The helpers hold the parts of the
 * loop the workers share, while each behaviour supplies its own states, frames and material. Stock
 * and the product being made live in the workshop's structure; load, wait counter and `phase` live
 * in the chimp. `phase` set to 1 asks the next state to lay its route first. The ledger is booked
 * only beside a stock change that succeeded, or when a worker comes out with his load.
 */
#include "people/workers/weapon_workshops.h"

#include "buildings/goods.h"
#include "buildings/goods_ledger.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "missions/delivery_stats.h"
#include "people/chimp_behaviours.h"
#include "people/frame_runs.h"
#include "people/chimp_update.h"
#include "people/person_queries.h"
#include "people/work_cycles.h"
#include "people/workers/job_cycle.h"
#include "platform/core/math_scratch.h"
#include "platform/core/random_table.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"

namespace vk {

namespace {

constexpr int32_t MATERIAL_PILE = 48;  // the capacity passed for wood, iron and the armour shown
constexpr int32_t ARMOURY_SEARCH_PERIOD = 11;
constexpr int32_t ARMOURER_ASK_TICKS = 19;

constexpr DeathLook FLETCHER_DEATH = {83, 2, 528, 552, -1, 0, 552, 576, false};
// The poleturner's and armourer's death: 1 to 24, back down to 10 and up
// to 24, then 24 held (116 entries).
constexpr auto RISE_FALL_RISE = [] {
    // The runs give 24, 14 and 14 entries, 52 together, so the held frame fills the remaining 64.
    // The death looks below keep a pointer to this array, so it has to stay at namespace scope.
    FrameRuns<116> r;
    r.run(1, 24);
    r.run(23, 10);
    r.run(11, 24);
    r.held(24, 116 - 52);
    return r.e;
}();
constexpr DeathLook POLETURNER_DEATH = {116, 2, 680, 704, 656, 680, 704, 728, true, 24, RISE_FALL_RISE.data()};
constexpr DeathLook BLACKSMITH_DEATH = {27, 2, 528, 552, 552, 576, 688, 712, false};
constexpr DeathLook ARMOURER_DEATH = {116, 2, 400, 424, -1, 0, 424, 448, true, 24, RISE_FALL_RISE.data()};
constexpr DeathLook TANNER_DEATH = {83, 2, 368, 392, 392, 416, 416, 440, true};
// The idle frames, each set below the worker's deaths: the fletcher's
// 513-528 (back down to his still frame 513), the poleturner's 641-656, the
// blacksmith's 673-688, the armourer's 385-400 (back down to 385), the
// tanner's 353-368.
constexpr IdleLook FLETCHER_IDLE_LOOK = {512, 513, 16, 1};
constexpr IdleLook POLETURNER_IDLE_LOOK = {640, 641, 16, 1};
constexpr IdleLook SMITH_IDLE_LOOK = {672, 688, 16, 16};
constexpr IdleLook ARMOURER_IDLE_LOOK = {384, 385, 16, 1};
constexpr IdleLook TANNER_IDLE_LOOK = {352, 368, 16, 16};

DeliverySpec armoury_delivery(int32_t good) {
    // The search for an armoury and the unloading there both build their terms here, so they
    // cannot disagree about capacity or kind of store.
    return {good, ARMOURY_CAPACITY, STORE_WEAPONS, 12, SFX_STOCK_WEAPONS, DELIVERY_NONE};
}

// The workshop's chosen product of the pair (any other value chooses the
// first).
int16_t chosen_of(int32_t shop, int32_t first, int32_t second) {
    // Reads what is wanted next, which can differ from what is on the bench; `current_of` reads
    // that. Without a usable workshop the first product is the answer.
    const Structure* s = g_structure_table.used(shop);
    return static_cast<int16_t>(s != nullptr && s->chosen_product == second ? second : first);
}
// The product being made (recorded when he started it).
int16_t current_of(int32_t shop, int32_t first, int32_t second) {
    // Reads the recorded product, so a choice altered during the work does not change the load he
    // carries or its frames.
    const Structure* s = g_structure_table.used(shop);
    return static_cast<int16_t>(s != nullptr && s->product == second ? second : first);
}
void start_product(int32_t shop, int32_t first, int32_t second) {
    // The one place where the choice becomes the product in hand. Calling it between the end of
    // the work and the delivery would turn the finished piece into another good.
    if (Structure* s = g_structure_table.used(shop)) s->product = chosen_of(shop, first, second);
}

int32_t stock_of(int32_t shop, int32_t good) {
    // A workshop that is not in use counts as empty, so callers need no test of their own.
    const Structure* s = g_structure_table.used(shop);
    return s != nullptr ? s->stock[good] : 0;
}
bool add_stock(int32_t shop, const Chimp& c, int32_t good, int32_t delta, int32_t capacity) {
    // The worker's own building serial goes with the change, to name the workshop he was hired by
    // and not just its slot. Workshop 0 fails at once. Callers book the ledger only when this
    // returns true.
    return shop != 0 &&
           g_structure_table.change_structure_stock(shop, c.building_serial, good, delta, capacity, STOCK_COMMIT) != 0;
}
// All of the good in the workshop goes into the product.
void clear_stock(int32_t shop, const Chimp& c, int32_t good) {
    // For a crossbow with 3 units of wood lying ready, 3 leave the stock and 3 are booked as used;
    // a fourth unit would go in as well.
    const int32_t n = stock_of(shop, good);
    if (n > 0 && add_stock(shop, c, good, -n, MATERIAL_PILE)) ledger_used(c.player, good, n);
}
// One unit of the material goes into the product; false when there is none.
bool use_one(int32_t shop, const Chimp& c, int32_t good) {
    // The stock change itself is the test for material, so there is no gap between looking and
    // taking.
    if (!add_stock(shop, c, good, -1, MATERIAL_PILE)) return false;
    ledger_used(c.player, good, 1);
    return true;
}

// The held wait inside between cycles: true when it is over.
bool inside_wait(Chimp& c, int32_t shop) {
    // The counter must be 0 on the first call. It is put back to 0 at the end, ready for the next
    // wait, and until then each tick keeps the workshop in work state 3.
    if (++c.state_ticks < WORKSHOP_INSIDE_WAIT) {
        g_structure_table.set_structure_work_state(shop, 3);
        return false;
    }
    c.state_ticks = 0;
    return true;
}

// One tick of the work cycle: true when the workshop completed it.
bool work_done(int32_t shop) {
    // Has to be called every tick, as the call with state 1 is what reports the end of the cycle.
    // On that tick the workshop goes back to state 0.
    if (shop == 0 || g_structure_table.set_structure_work_state(shop, 1) == 0) return false;
    g_structure_table.set_structure_work_state(shop, 0);
    return true;
}

// Out of the workshop with the product and his work bonus on it: made now,
// but for the `from_stock` units taken from the workshop's own stock.
void come_out(int32_t slot, Chimp& c, int32_t from_stock = 0) {
    g_chimp_manager.stop_chimp_movement(slot);
    c.state_ticks = 0;
    // One product plus the bonus: if the bonus raises it to 2, he carries 2 and 2 are booked as
    // made. The armourer passes `from_stock` 1, as his piece was booked when it reached the bench,
    // so only 1 is booked then.
    c.carried = static_cast<int16_t>(add_work_bonus(slot, 1));
    c.faces_view = 1;
    ledger_made(c.player, workshop_product_carried(c), c.carried - from_stock);
}

// The carrying state in front of the workshop: every 11 ticks the armoury
// search; true when one was found and he walks there. His load (the product
// and his bonus) was counted when he came out with it and stays as it is.
bool wait_for_armoury(int32_t slot, Chimp& c, int32_t good) {
    c.frame_layout = 16;
    if (!job_carry_wait(slot, c, armoury_delivery(good), ARMOURY_SEARCH_PERIOD)) return false;
    // Undoes what `come_out` set for standing in front of the workshop, now that he walks.
    c.faces_view = 0;
    // A kept load stays kept on its way: it goes on unit by unit into an
    // armoury with room for one.
    return true;
}

// Callers go on to the next trip only on `DONE`. With `KEPT` and `PAUSED` another state has
// already been set, which they must leave alone.
enum class Delivered { WALKING, KEPT, DONE, PAUSED };
// The delivery; at its end the work pause that resumes `resume`.
Delivered deliver(int32_t slot, Chimp& c, int32_t good, int16_t carrying_state, int16_t resume) {
    switch (job_deliver_tick(slot, c, armoury_delivery(good), true)) {
        case DELIVER_EMPTY:
            // Set before the pause begins, so that the state resumed after it lays a new route.
            // Without a pause it is cleared again, because the caller starts the next trip at
            // once.
            c.phase = 1;
            if (start_work_pause(slot, resume) != 0) return Delivered::PAUSED;
            c.phase = 0;
            return Delivered::DONE;
        // No armoury takes the rest: he goes back to the waiting state with his load and searches
        // again from there.
        case DELIVER_NO_STORE: job_keep_load(c, carrying_state); return Delivered::KEPT;
        default: return Delivered::WALKING;
    }
}

// After a delivery: to the next store of the material, else home.
void next_trip(int32_t slot, Chimp& c, int32_t material, int16_t fetch_state, int16_t home_state) {
    c.base_frame = 1;
    // The walk home is only the fallback when no store of the material can be reached.
    if (job_go_fetch(slot, c, material, fetch_state)) return;
    job_go_home(slot, c, home_state);
}

// The fetch of one unit on arrival: walks home with it in `carry_state`;
// with no store left, home empty in `home_state`.
void fetch_tick(int32_t slot, Chimp& c, int32_t good, int16_t carry_state, int16_t home_state) {
    // On the ticks before arrival nothing happens here beyond the walk itself; the two cases below
    // each hand him over to a new state.
    switch (job_fetch_tick(slot, c, good, MATERIAL_PILE)) {
        case FETCH_TAKEN:
            c.carried = 1;
            c.state_ticks = 0;
            c.ai_status = carry_state;
            // Makes `carry_home` lay the route on its first tick.
            c.phase = 1;
            return;
        case FETCH_NONE:
            c.carried = 0;
            job_go_home(slot, c, home_state);
            return;
        default: return;
    }
}

// The walk home with the material (`Chimp.phase` set: the walk starts);
// true on arrival.
bool carry_home(int32_t slot, Chimp& c) {
    if (c.phase != 0) {
        // A worker with no way to his workshop is removed. The false result then keeps the caller
        // from storing material for him.
        if (g_chimp_manager.chimp_building_entrance(slot, 0) == 0) {
            job_remove(c);
            return false;
        }
        g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH);
        c.phase = 0;
    }
    // The arrival is tested from the first tick on, right after the route was laid, so a worker
    // already at his work point arrives at once.
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return false;
    c.anim_frame_no = 0;
    return true;
}

// A door fade; the workshop's animation is rewound at its end when `rewind`.
void door_fade(int32_t slot, Chimp& c, bool rewind) {
    // Two kinds of fade share the state `AI_FADE`: one that ends in a change of the chimp, marked
    // by `change_after_fade`, and the ordinary one through the workshop's door.
    if (c.change_after_fade != 0) {
        fade_tick(c);
        return;
    }
    job_door_fade_tick(slot, c, rewind);
}

// Sets the frames of a carrying state.
void carrying_look(Chimp& c, int32_t frame) {
    c.base_frame = static_cast<int16_t>(frame);
    c.frame_layout = 16;
}

// The product's way to the armoury, in the worker's two states: out of the
// workshop waiting for an armoury with room, then walking there and handing it
// over. True on the tick the delivery is done.
bool carry_to_armoury(int32_t slot, Chimp& c, int32_t product, int32_t look, int16_t out, int16_t delivering,
                      int16_t walk_home) {
    // Set before the state is looked at, so he shows the product both while waiting and while
    // walking.
    carrying_look(c, look);
    if (c.ai_status == out) {
        // The delivery starts on the next tick; this one still returns false.
        if (wait_for_armoury(slot, c, product)) c.ai_status = delivering;
        return false;
    }
    // A pause after the delivery also gives false: the next trip must not start, since it would
    // overwrite the pause's state.
    return deliver(slot, c, product, out, walk_home) == Delivered::DONE;
}

}  // namespace

int32_t wood_per_product(int32_t good) {
    // The results go into `material_needed`, which a worker compares with his workshop's wood.
    // Goods not listed count as needing 1.
    switch (good) {
        case GOOD_BOWS: return 2;
        case GOOD_CROSSBOWS: return 3;
        case GOOD_SPEARS: return 1;
        case GOOD_PIKES: return 2;
        default: return 1;
    }
}

int32_t workshop_product_carried(const Chimp& c) {
    // Derives the load from the worker's trade and the recorded product, as `carried` holds a
    // number and no kind. Other types give 0.
    const int32_t shop = job_workplace(c);
    switch (c.type) {
        case PERSON_FLETCHER: return current_of(shop, GOOD_BOWS, GOOD_CROSSBOWS);
        case PERSON_POLETURNER: return current_of(shop, GOOD_SPEARS, GOOD_PIKES);
        case PERSON_BLACKSMITH: return current_of(shop, GOOD_MACES, GOOD_SWORDS);
        case PERSON_ARMOURER: return GOOD_METAL_ARMOUR;
        case PERSON_TANNER: return GOOD_LEATHER_ARMOUR;
        default: return 0;
    }
}

// ---------------------------------------------------------------------------

void behave_fletcher() {
    // The fletcher's loop comes back to `FLETCHER_START` after each unit of wood until there is
    // enough for the product. He enters and leaves his workshop without a door fade, unlike the
    // poleturner.
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    job_mark_visitable(c);
    c.pause_idle_status = FLETCHER_IDLE;
    job_write_entry(slot, c, c.crew_slot);
    const int32_t shop = job_workplace(c);
    // Read once at the top of the tick, so a product recorded further down shows in this variable
    // only on the next tick.
    const int16_t product = current_of(shop, GOOD_BOWS, GOOD_CROSSBOWS);
    switch (c.ai_status) {
        case FLETCHER_START:
            // Also the place the other states return to, so a load left from a broken-off round is
            // dropped here.
            c.carried = 0;
            if (job_fade_in(c)) return;
            if (job_start_new(c, FLETCHER_WALK_HOME)) return;
            c.anim_frame_no = 0;
            // Worked out anew before each trip: 2 for bows, 3 for crossbows. A choice changed
            // between two trips therefore changes the wood he waits for.
            c.material_needed = static_cast<uint8_t>(wood_per_product(chosen_of(shop, GOOD_BOWS, GOOD_CROSSBOWS)));
            start_product(shop, GOOD_BOWS, GOOD_CROSSBOWS);
            c.state_ticks = 0;
            // Without wood to be had he idles, and the end of the idle animation brings him back
            // here to ask again.
            if (!job_go_fetch(slot, c, GOOD_WOOD, FLETCHER_FETCHING)) c.ai_status = FLETCHER_IDLE;
            return;
        case FLETCHER_FETCHING:
            record_work_cycle(slot, 0);
            carrying_look(c, 1);
            fetch_tick(slot, c, GOOD_WOOD, FLETCHER_CARRYING_WOOD, FLETCHER_WALK_HOME);
            return;
        case FLETCHER_CARRYING_WOOD:
            record_work_cycle(slot, 0);
            carrying_look(c, 129);
            if (!carry_home(slot, c)) return;
            add_stock(shop, c, GOOD_WOOD, 1, MATERIAL_PILE);
            c.carried = 0;
            // For a crossbow the first and second unit send him out again and the third takes him
            // inside. The unit just brought has to be in stock before this test.
            if (stock_of(shop, GOOD_WOOD) >= c.material_needed) {
                // Recorded once more, so he starts on what the workshop wants at this moment; the
                // product then stays the same until it is delivered.
                start_product(shop, GOOD_BOWS, GOOD_CROSSBOWS);
                g_chimp_manager.stop_and_unlink_chimp(slot);
                c.state_ticks = 0;
                c.ai_status = FLETCHER_PREPARING;
            } else {
                c.ai_status = FLETCHER_START;
            }
            return;
        case FLETCHER_WALK_HOME:
            if (!job_walk_home(slot, c, false)) return;
            c.ai_status = FLETCHER_START;
            return;
        case FLETCHER_PREPARING:
            record_work_cycle(slot, 0);
            if (shop == 0 || !inside_wait(c, shop)) return;
            // The wood may have left the workshop during the wait, so it is looked at again before
            // the work starts.
            if (stock_of(shop, GOOD_WOOD) > 0) {
                clear_stock(shop, c, GOOD_WOOD);  // all of it goes into the product
                g_structure_table.set_structure_work_state(shop, 2);
                c.ai_status = FLETCHER_MAKING;
            } else {
                // He was unlinked when he went in, and so comes out empty-handed before starting
                // over.
                g_chimp_manager.stop_chimp_movement(slot);
                c.ai_status = FLETCHER_START;
            }
            return;
        case FLETCHER_MAKING:
            record_work_cycle(slot, 0);
            if (!work_done(shop)) return;
            come_out(slot, c);
            c.ai_status = FLETCHER_OUT;
            return;
        case FLETCHER_OUT:
        case FLETCHER_DELIVERING:
            // Frame 385 is his walk with a crossbow, 257 the one with a bow.
            if (!carry_to_armoury(slot, c, product, product == GOOD_CROSSBOWS ? 385 : 257, FLETCHER_OUT,
                                  FLETCHER_DELIVERING, FLETCHER_WALK_HOME))
                return;
            // Only the amount is set for the next round; the product itself is recorded again when
            // the wood is complete.
            c.material_needed = static_cast<uint8_t>(wood_per_product(chosen_of(shop, GOOD_BOWS, GOOD_CROSSBOWS)));
            next_trip(slot, c, GOOD_WOOD, FLETCHER_FETCHING, FLETCHER_WALK_HOME);
            return;
        case FLETCHER_IDLE: {
            c.frame_delay = 5;
            c.frame_layout = 0;
            const int32_t sub = c.anim_sub_state;
            // The variants last 14 frames for 0, 23 for 1, 4 and 6, 21 for 2 and 5, and 39 for 3
            // and 7.
            const int32_t length = sub == 0                             ? 14
                                   : (sub == 1 || sub == 4 || sub == 6) ? 23
                                   : (sub == 2 || sub == 5)             ? 21
                                                                        : 39;
            play_idle(c, length, FLETCHER_IDLE_LOOK);
            // During a work pause the finished animation only counts towards the pause and does
            // not send him back to work.
            if (is_in_pause_animation(slot) != 0) {
                count_pause_step(slot, animation_finished, 8);
                return;
            }
            if (animation_finished == 0) return;
            // The low three bits of the random value pick one of the eight variants, 0 to 7.
            c.anim_sub_state = static_cast<int16_t>(g_random_table.value_a & 7);
            c.anim_frame_no = 0;
            c.ai_status = FLETCHER_START;
            return;
        }
        case AI_WORK_PAUSE:
            // He can be paused with or without a load, and keeps the matching frames.
            carrying_look(c, c.carried != 0 ? 129 : 1);
            work_pause_tick(slot);
            return;
        case AI_FIGHTING:
            resume_after_fight(slot);  // no strike of his own
            return;
        default: job_shared_state(slot, c, FLETCHER_DEATH, false); return;
    }
}

// ---------------------------------------------------------------------------

void behave_poleturner() {
    // The poleturner decides at the end of his idle animation instead of in a start state, and
    // passes through the door by a fade each way. Pauses, fights and deaths go to the shared
    // states.
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    job_mark_visitable(c);
    c.pause_idle_status = POLETURNER_IDLE;
    job_write_entry(slot, c, c.crew_slot);
    const int32_t shop = job_workplace(c);
    const int16_t product = current_of(shop, GOOD_SPEARS, GOOD_PIKES);
    switch (c.ai_status) {
        case POLETURNER_START:
            if (job_fade_in(c)) return;
            job_start_new(c, POLETURNER_WALK_HOME);
            return;
        case POLETURNER_IDLE: {
            c.frame_delay = 2;
            c.frame_layout = 0;
            c.faces_view = 1;
            c.carried = 0;
            const int32_t sub = c.anim_sub_state;
            // The variants 102, 103 and 104 last 54, 26 and 100 frames; 105 and whatever else the
            // field may hold last 156.
            play_idle(c, sub == 102 ? 54 : sub == 103 ? 26 : sub == 104 ? 100 : 156, POLETURNER_IDLE_LOOK);
            if (is_in_pause_animation(slot) != 0) {
                count_pause_step(slot, animation_finished, 0);
                return;
            }
            if (animation_finished == 0) return;
            // Goes round 102, 103, 104, 105 and back to 102, and a value from outside this range
            // also enters at 102.
            c.anim_sub_state = static_cast<int16_t>(sub >= 102 && sub < 105 ? sub + 1 : 102);
            c.anim_frame_no = 0;
            c.material_needed = static_cast<uint8_t>(wood_per_product(chosen_of(shop, GOOD_SPEARS, GOOD_PIKES)));
            start_product(shop, GOOD_SPEARS, GOOD_PIKES);
            // If there is no wood he stays in this state and plays the next variant before asking
            // again, so `faces_view` is cleared only when he leaves.
            if (job_go_fetch(slot, c, GOOD_WOOD, POLETURNER_FETCHING)) c.faces_view = 0;
            return;
        }
        case POLETURNER_FETCHING:
            record_work_cycle(slot, 0);
            carrying_look(c, 1);
            fetch_tick(slot, c, GOOD_WOOD, POLETURNER_CARRYING_WOOD, POLETURNER_WALK_HOME);
            return;
        case POLETURNER_CARRYING_WOOD:
            record_work_cycle(slot, 0);
            carrying_look(c, 385);
            if (!carry_home(slot, c)) return;
            add_stock(shop, c, GOOD_WOOD, 1, MATERIAL_PILE);
            c.carried = 0;
            // Spears need 1 unit, so he goes in after the first trip; pikes need 2, and after the
            // first he passes through the idle state again.
            if (stock_of(shop, GOOD_WOOD) >= c.material_needed) {
                start_product(shop, GOOD_SPEARS, GOOD_PIKES);
                // The state to follow travels with the fade and is entered at its end, so the
                // inside wait does not begin before he is through the door.
                job_start_door_fade(c, 2, POLETURNER_PREPARING);
            } else {
                c.ai_status = POLETURNER_IDLE;
            }
            return;
        case POLETURNER_WALK_HOME:
            if (!job_walk_home(slot, c)) return;
            c.ai_status = POLETURNER_IDLE;
            return;
        case POLETURNER_PREPARING:
            record_work_cycle(slot, 0);
            if (shop == 0 || !inside_wait(c, shop)) return;
            if (stock_of(shop, GOOD_WOOD) > 0) {
                clear_stock(shop, c, GOOD_WOOD);
                g_structure_table.set_structure_work_state(shop, 2);
                c.ai_status = POLETURNER_MAKING;
            } else {
                c.anim_frame_no = 0;
                c.ai_status = POLETURNER_IDLE;
                g_chimp_manager.stop_chimp_movement(slot);
                // Brings back the frames of a walker, as he stands outside again without having
                // worked.
                carrying_look(c, 257);
            }
            return;
        case POLETURNER_MAKING:
            record_work_cycle(slot, 0);
            if (!work_done(shop)) return;
            c.anim_frame_no = 0;
            // The load is set before the fade begins, so he already has it when he appears in the
            // door.
            come_out(slot, c);
            job_start_door_fade(c, -2, POLETURNER_OUT);
            carrying_look(c, 257);
            return;
        case POLETURNER_OUT:
        case POLETURNER_DELIVERING:
            if (!carry_to_armoury(slot, c, product, product == GOOD_PIKES ? 257 : 129, POLETURNER_OUT,
                                  POLETURNER_DELIVERING, POLETURNER_WALK_HOME))
                return;
            c.material_needed = static_cast<uint8_t>(wood_per_product(chosen_of(shop, GOOD_SPEARS, GOOD_PIKES)));
            next_trip(slot, c, GOOD_WOOD, POLETURNER_FETCHING, POLETURNER_WALK_HOME);
            return;
        case AI_FADE: door_fade(slot, c, true); return;
        default: job_shared_state(slot, c, POLETURNER_DEATH, false); return;
    }
}

// ---------------------------------------------------------------------------

void behave_blacksmith() {
    // The blacksmith needs one unit of iron for either product, so he goes to work after a single
    // trip and does without `material_needed`.
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    job_mark_visitable(c);
    c.param = 0;
    c.pause_idle_status = SMITH_IDLE;
    job_write_entry(slot, c, c.crew_slot);
    const int32_t shop = job_workplace(c);
    const int16_t product = current_of(shop, GOOD_MACES, GOOD_SWORDS);
    switch (c.ai_status) {
        case SMITH_START:
            if (job_fade_in(c)) return;
            job_start_new(c, SMITH_WALK_HOME);
            return;
        case SMITH_CHOOSING:
            c.carried = 0;
            c.anim_frame_no = 0;
            // Recorded before each attempt and again on his return with the iron, so the choice
            // can still be changed while he is under way.
            start_product(shop, GOOD_MACES, GOOD_SWORDS);
            if (!job_go_fetch(slot, c, GOOD_IRON, SMITH_FETCHING)) c.ai_status = SMITH_IDLE;
            return;
        case SMITH_FETCHING:
            record_work_cycle(slot, 0);
            carrying_look(c, 1);
            fetch_tick(slot, c, GOOD_IRON, SMITH_CARRYING_IRON, SMITH_WALK_HOME);
            return;
        case SMITH_CARRYING_IRON:
            record_work_cycle(slot, 0);
            carrying_look(c, 385);
            if (!carry_home(slot, c)) return;
            start_product(shop, GOOD_MACES, GOOD_SWORDS);
            add_stock(shop, c, GOOD_IRON, 1, MATERIAL_PILE);
            c.carried = 0;
            // He vanishes into the workshop without a fade; `come_out`, or the branch for missing
            // iron, puts him back.
            g_chimp_manager.stop_and_unlink_chimp(slot);
            c.state_ticks = 0;
            c.ai_status = SMITH_PREPARING;
            return;
        case SMITH_WALK_HOME:
            if (!job_walk_home(slot, c)) return;
            c.ai_status = SMITH_CHOOSING;
            return;
        case SMITH_PREPARING:
            record_work_cycle(slot, 0);
            if (shop == 0 || !inside_wait(c, shop)) return;
            // Taking the iron decides the branch: on success the workshop goes into state 2 and
            // the work begins.
            if (use_one(shop, c, GOOD_IRON)) {
                g_structure_table.set_structure_work_state(shop, 2);
                c.ai_status = SMITH_MAKING;
                return;
            }
            // The iron was taken out meanwhile: he comes out empty-handed.
            if (stock_of(shop, product) > 0 && add_stock(shop, c, product, -1, MATERIAL_PILE))
                ledger_dropped(c.player, product, 1);
            g_structure_table.set_structure_work_state(shop, 0);
            g_chimp_manager.stop_chimp_movement(slot);
            c.state_ticks = 0;
            c.carried = 0;
            c.ai_status = SMITH_CHOOSING;
            return;
        case SMITH_MAKING:
            record_work_cycle(slot, 0);
            if (!work_done(shop)) return;
            come_out(slot, c);
            c.ai_status = SMITH_OUT;
            return;
        case SMITH_OUT:
        case SMITH_DELIVERING:
            if (!carry_to_armoury(slot, c, product, product == GOOD_SWORDS ? 129 : 257, SMITH_OUT, SMITH_DELIVERING,
                                  SMITH_WALK_HOME))
                return;
            next_trip(slot, c, GOOD_IRON, SMITH_FETCHING, SMITH_WALK_HOME);
            return;
        case SMITH_IDLE:
            c.frame_delay = 4;
            c.frame_layout = 0;
            // Two idle variants take turns, 122 frames for the first and 66 for the other.
            play_idle(c, c.anim_sub_state == 0 ? 122 : 66, SMITH_IDLE_LOOK);
            if (is_in_pause_animation(slot) != 0) {
                count_pause_step(slot, animation_finished, 2);
                return;
            }
            if (animation_finished == 0) return;
            c.anim_sub_state = static_cast<int16_t>(c.anim_sub_state >= 1 ? 0 : c.anim_sub_state + 1);
            c.anim_frame_no = 0;
            c.ai_status = SMITH_CHOOSING;
            return;
        case AI_FIGHTING:
            c.frame_delay = 3;
            c.frame_layout = 0;
            // The view's facing selects one of eight frame columns, and the step of 8 stays within
            // that column. He resumes his work when the run reports its end.
            if (play_run(c, 12, 569, 577 + c.view_facing, 8) != 0) return;
            c.anim_frame_no = 0;
            resume_after_fight(slot);
            return;
        default: job_shared_state(slot, c, BLACKSMITH_DEATH, false); return;
    }
}

// ---------------------------------------------------------------------------

void behave_armourer() {
    // The armourer shares the blacksmith's state numbers but not his order of work: each finished
    // piece goes on the bench, and he stays inside until the iron is gone. Then he takes one piece
    // out.
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    job_mark_visitable(c);
    c.pause_idle_status = SMITH_IDLE;
    job_write_entry(slot, c, c.crew_slot);
    const int32_t shop = job_workplace(c);
    switch (c.ai_status) {
        case SMITH_START:
            if (job_fade_in(c)) return;
            job_start_new(c, SMITH_WALK_HOME);
            return;
        case SMITH_CHOOSING:
            c.frame_layout = 0;
            c.carried = 0;
            // Counted by hand in `anim_frame_no`: the first 19 ticks return and the 20th asks for
            // iron.
            if (++c.anim_frame_no <= ARMOURER_ASK_TICKS) return;
            c.anim_frame_no = 0;
            if (!job_go_fetch(slot, c, GOOD_IRON, SMITH_FETCHING)) c.ai_status = SMITH_IDLE;
            return;
        case SMITH_FETCHING:
            record_work_cycle(slot, 0);
            carrying_look(c, 1);
            fetch_tick(slot, c, GOOD_IRON, SMITH_CARRYING_IRON, SMITH_WALK_HOME);
            return;
        case SMITH_CARRYING_IRON:
            record_work_cycle(slot, 0);
            carrying_look(c, 257);
            if (!carry_home(slot, c)) return;
            job_start_door_fade(c, 2, SMITH_PREPARING);
            add_stock(shop, c, GOOD_IRON, 1, MATERIAL_PILE);
            c.carried = 0;
            return;
        case SMITH_WALK_HOME:
            if (!job_walk_home(slot, c)) return;
            c.ai_status = SMITH_CHOOSING;
            return;
        case SMITH_MAKING:
            record_work_cycle(slot, 0);
            if (!work_done(shop)) return;
            if (add_stock(shop, c, GOOD_METAL_ARMOUR, 1, MATERIAL_PILE))  // the armour shown on the bench
                ledger_made(c.player, GOOD_METAL_ARMOUR, 1);
            // Back to the wait and not out of the door: the next unit of iron, if there is one, is
            // worked first. With a single unit the next wait ends in the branch that takes the
            // armour out.
            c.ai_status = SMITH_PREPARING;
            return;
        case SMITH_PREPARING:
            record_work_cycle(slot, 0);
            if (shop == 0 || !inside_wait(c, shop)) return;
            if (use_one(shop, c, GOOD_IRON)) {
                g_structure_table.set_structure_work_state(shop, 2);
                c.ai_status = SMITH_MAKING;
                return;
            }
            // No more iron: out with what was made.
            {
                // The piece comes off the bench stock first. Only if that succeeds does he have
                // something to carry.
                const bool made =
                    stock_of(shop, GOOD_METAL_ARMOUR) > 0 && add_stock(shop, c, GOOD_METAL_ARMOUR, -1, MATERIAL_PILE);
                g_structure_table.set_structure_work_state(shop, 0);
                c.anim_frame_no = 0;
                if (made) {
                    // The piece from the bench was booked when it was finished, so it is left out
                    // here: of a load of 2, only 1 is booked.
                    come_out(slot, c, 1);
                } else {
                    // Nothing was made when the iron was taken out meanwhile.
                    g_chimp_manager.stop_chimp_movement(slot);
                    c.state_ticks = 0;
                    c.faces_view = 1;
                    c.carried = 0;
                }
                // The fade is the same either way; what differs is the state behind it, delivery
                // with a load or asking for iron without one.
                job_start_door_fade(c, -2, made ? SMITH_OUT : SMITH_CHOOSING);
                carrying_look(c, 129);
            }
            return;
        case SMITH_OUT:
        case SMITH_DELIVERING:
            if (!carry_to_armoury(slot, c, GOOD_METAL_ARMOUR, 129, SMITH_OUT, SMITH_DELIVERING, SMITH_WALK_HOME))
                return;
            next_trip(slot, c, GOOD_IRON, SMITH_FETCHING, SMITH_WALK_HOME);
            return;
        case SMITH_IDLE:
            c.frame_delay = 2;
            c.frame_layout = 0;
            c.faces_view = 1;
            play_idle(c, c.anim_sub_state == 0 ? 155 : 109, ARMOURER_IDLE_LOOK);
            if (is_in_pause_animation(slot) != 0) {
                count_pause_step(slot, animation_finished, 0);
                return;
            }
            if (animation_finished == 0) return;
            // He turned to the view for the idle animation; this ends before he may set off again.
            c.faces_view = 0;
            c.anim_sub_state = static_cast<int16_t>(c.anim_sub_state >= 1 ? 0 : c.anim_sub_state + 1);
            c.anim_frame_no = 0;
            c.ai_status = SMITH_CHOOSING;
            return;
        case AI_FADE: door_fade(slot, c, true); return;
        default: job_shared_state(slot, c, ARMOURER_DEATH, false); return;
    }
}

// ---------------------------------------------------------------------------

namespace {

Chimp* his_cow(const Chimp& c) {
    // The cow is remembered by slot and serial. If it has gone and the slot holds another chimp,
    // the result is null.
    Chimp* cow = chimp_at(c.order_target);
    return cow != nullptr && cow->status != CHIMP_FREE && cow->serial == c.order_serial && cow->type == PERSON_COW
               ? cow
               : nullptr;
}

// Takes the nearest idle cow of his lord as his target; false without one.
bool choose_cow(Chimp& c) {
    // On success it also sets the state and asks for a new route. On failure nothing is changed,
    // so each caller decides what he does without a cow.
    const int32_t cow = nearest_idle_cow(c.player, c.tile_x, c.tile_y);
    const Chimp* k = chimp_at(cow);
    if (k == nullptr) return false;
    c.order_target = static_cast<int16_t>(cow);
    c.order_serial = k->serial;
    c.ai_status = TANNER_FETCHING_COW;
    c.phase = 1;
    return true;
}

}  // namespace

void behave_tanner() {
    // The tanner gets his material from a cow: he fetches it, leads it home and slaughters it
    // there, which puts several hides into stock at once. Each hide is one round of work, and he
    // looks for a new cow only when the stock is empty.
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    job_mark_visitable(c);
    c.pause_idle_status = TANNER_SHARPENING;
    job_write_entry(slot, c, c.crew_slot);
    const int32_t shop = job_workplace(c);
    switch (c.ai_status) {
        case TANNER_START:
            if (job_fade_in(c)) return;
            if (job_start_new(c, TANNER_WALK_HOME)) return;
            c.ai_status = TANNER_WALK_HOME;
            c.phase = 1;
            return;
        case TANNER_SHARPENING: {
            c.frame_delay = 2;
            c.frame_layout = 0;
            c.faces_view = 1;
            c.carried = 0;
            const int32_t sub = c.anim_sub_state;
            // Variants 102 to 105 last 16, 32, 22 and 32 frames, and any other value 48. Their
            // order is 102, 103, 104, 105, 122 and back to 102.
            const int32_t length = sub == 102 ? 16 : sub == 103 ? 32 : sub == 104 ? 22 : sub == 105 ? 32 : 48;
            // The two strokes fall on frames 3 and 11; `frame_advanced` keeps a frame that lasts
            // several ticks from repeating the sound.
            if (play_idle(c, length, TANNER_IDLE_LOOK) != 0 && c.frame_advanced != 0 &&
                (c.anim_frame_no == 3 || c.anim_frame_no == 11))
                play_effect_at(c.tile_x, c.tile_y, SFX_SHARPEN);
            if (is_in_pause_animation(slot) != 0) {
                count_pause_step(slot, animation_finished, 0);
                return;
            }
            if (animation_finished == 0) return;
            c.anim_sub_state = static_cast<int16_t>(sub == 102   ? 103
                                                    : sub == 103 ? 104
                                                    : sub == 104 ? 105
                                                    : sub == 105 ? 122
                                                                 : 102);
            c.anim_frame_no = 0;
            c.faces_view = 0;
            // Hides left from the last cow come first. If there are none and no cow is idle, the
            // state stays and he sharpens on through the next variant.
            if (stock_of(shop, GOOD_HIDES) > 0) job_start_door_fade(c, 2, TANNER_PREPARING);
            else choose_cow(c);
            return;
        }
        case TANNER_FETCHING_COW: {
            record_work_cycle(slot, 0);
            carrying_look(c, 1);
            Chimp* cow = his_cow(c);
            if (c.phase != 0) {
                // The cow may have gone between the choice and this tick, in which case there is
                // no tile to walk to.
                if (cow == nullptr) {
                    c.ai_status = TANNER_START;
                    return;
                }
                g_chimp_manager.walk_to_tile(slot, cow->tile_x, cow->tile_y, ROUTE_NEW_SEARCH);
                g_chimp_manager.advance_path(slot, 2);
                c.phase = 0;
                return;
            }
            if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
            // On arrival the cow must still be his and still be idle, for it was not told of his
            // coming. Otherwise he chooses another from where he stands, and starts over if there
            // is none.
            if (cow != nullptr && cow->ai_status == AI_DECIDE) {
                if (g_chimp_manager.chimp_building_entrance(slot, 0) == 0) {
                    job_remove(c);
                    return;
                }
                c.ai_status = TANNER_LEADING_COW;
                c.phase = 1;
                // From here on the two point at each other: the cow holds his slot and serial,
                // while his own target still names the cow.
                cow->order_target = static_cast<int16_t>(slot);
                cow->order_serial = c.serial;
                cow->ai_status = COW_LED_BY_TANNER;
                // This is the cow's walk, as the slot passed is his target. His own route to the
                // same point is laid by `carry_home` on the next tick, because `phase` is set.
                g_chimp_manager.walk_to_tile(c.order_target, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH);
                g_chimp_manager.advance_path(c.order_target, 2);
                return;
            }
            if (!choose_cow(c)) c.ai_status = TANNER_START;
            return;
        }
        case TANNER_LEADING_COW: {
            record_work_cycle(slot, 0);
            carrying_look(c, 1);
            if (!carry_home(slot, c)) return;
            c.state_ticks = 0;
            c.ai_status = TANNER_SLAUGHTERING;
            if (const Chimp* cow = his_cow(c)) {
                g_math.direction8_from_delta(c.tile_x, c.tile_y, cow->tile_x, cow->tile_y);
                // Turns him one step on from the direction to the cow, with 7 wrapping to 0. A
                // result above 7 is no direction and leaves his facing alone.
                if (g_math.direction <= 7) c.facing = static_cast<int16_t>((g_math.direction + 1) & 7);
            }
            return;
        }
        case TANNER_SLAUGHTERING:
            record_work_cycle(slot, 0);
            c.frame_delay = 3;
            c.frame_layout = 0;
            c.carried = 0;
            if (play_run(c, 30, 120, 128 + c.view_facing, 8) != 0) {
                // The cow is struck on frame 8, while his own run of 30 goes on to its end before
                // the hides are stored.
                if (c.anim_frame_no == 8) {
                    if (Chimp* cow = his_cow(c)) {
                        cow->ai_status = COW_SLAUGHTERED;
                        play_effect_at(c.tile_x, c.tile_y, SFX_COW_SLAUGHTER);
                    }
                }
                return;
            }
            c.anim_frame_no = 0;
            // The amount is also the capacity passed, so the workshop is asked to hold no more
            // than one cow's hides. They are booked as made only if they went in.
            if (add_stock(shop, c, GOOD_HIDES, TANNER_HIDES_PER_COW, TANNER_HIDES_PER_COW))
                ledger_made(c.player, GOOD_HIDES, TANNER_HIDES_PER_COW);
            job_start_door_fade(c, 2, TANNER_PREPARING);
            return;
        case TANNER_WALK_HOME:
            if (!job_walk_home(slot, c)) return;
            c.ai_status = TANNER_SHARPENING;
            return;
        case TANNER_PREPARING:
            record_work_cycle(slot, 0);
            if (shop == 0 || !inside_wait(c, shop)) return;
            // One hide goes into each armour. Those left over wait in stock until he has delivered
            // and sharpened again.
            if (use_one(shop, c, GOOD_HIDES)) {
                g_structure_table.set_structure_work_state(shop, 2);
                c.ai_status = TANNER_MAKING;
                return;
            }
            // The hides were taken out meanwhile: he comes out as the
            // other workshop workers do, instead of waiting for ever.
            g_chimp_manager.stop_chimp_movement(slot);
            c.ai_status = TANNER_START;
            return;
        case TANNER_MAKING:
            record_work_cycle(slot, 0);
            if (!work_done(shop)) return;
            come_out(slot, c);
            job_start_door_fade(c, -2, TANNER_OUT);
            return;
        case TANNER_OUT:
        case TANNER_DELIVERING:
            if (!carry_to_armoury(slot, c, GOOD_LEATHER_ARMOUR, 225, TANNER_OUT, TANNER_DELIVERING, TANNER_WALK_HOME))
                return;
            // Unlike the others he goes home without looking for material on the way, since the
            // choice between hides and a cow is made at the end of his sharpening.
            job_go_home(slot, c, TANNER_WALK_HOME);
            return;
        case AI_FADE: door_fade(slot, c, false); return;
        case AI_FIGHTING:
            c.frame_delay = 3;
            c.frame_layout = 0;
            if (play_run(c, 12, 0, 1 + c.view_facing, 8) != 0) {
                // Set after the run on every tick of it, so the frame shown depends on the view's
                // facing alone and the run serves to time the fight.
                c.gfx_no = static_cast<int16_t>(c.view_facing + 1);
                return;
            }
            c.anim_frame_no = 0;
            resume_after_fight(slot);
            return;
        default: job_shared_state(slot, c, TANNER_DEATH, false); return;
    }
}

}  // namespace vk
