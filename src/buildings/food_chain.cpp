// The food-chain buildings' handlers.
#include "buildings/food_chain.h"

#include "buildings/farm_fields.h"
#include "buildings/footprints.h"
#include "buildings/goods_ledger.h"
#include "buildings/game_tick.h"
#include "buildings/household.h"
#include "buildings/lords.h"
#include "buildings/site_parts.h"
#include "buildings/stores.h"
#include "buildings/structures.h"
#include "people/chimps.h"
#include "platform/sound/sound_system.h"
#include "world/screen_order.h"

#include <algorithm>

namespace vk {
namespace {

// Each handler in this namespace that works on the ticked building gets it here and returns at
// once on null. The structure table's current slot must therefore be set before a handler runs.
// Handlers keep no state of their own between ticks: timers, animation positions and stage numbers
// live in the Structure, mostly in its numbered part words.
Structure* current_building() { return g_structure_table.used(g_structure_table.current_slot); }

void sound_at(const Structure& s, int32_t effect) { play_effect_at(s.tile_x, s.tile_y, effect); }

// Runs every second tick: 1 on the ticks on which the building steps.
bool divided_tick(Structure& s) {
    // The divider lives in the building, so two buildings can step on different ticks. From 0 the
    // calls return true, false, true and so on, which means a second call within one tick would
    // upset the rhythm.
    int32_t& divider = tick_divider(s);
    divider = divider == 0 ? 1 : 0;
    return divider == 1;
}

// The farms: a growth step whenever the field timer passes its period, the
// field pictures every tick.
void tick_field_farm(bool wheat) {
    const int32_t slot = g_structure_table.current_slot;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = 0;
    // The timer is raised before the test and must exceed the period, so a period of P gives one
    // growth step every P + 1 ticks.
    if (++s.field_timer > (wheat ? WHEAT_GROWTH_TICKS : HOPS_GROWTH_TICKS)) {
        s.field_timer = 0;
        if (wheat) g_structure_table.grow_wheat_fields(slot);
        else g_structure_table.grow_hops_fields(slot);
    }
    if (wheat) g_structure_table.draw_wheat_fields(slot);
    else g_structure_table.draw_hops_fields(slot);
    update_owner_flag(s);
}

}  // namespace

void tick_wheatfarm() { tick_field_farm(true); }
void tick_hopsfarm() { tick_field_farm(false); }

// ---------------------------------------------------------------------------
// Cattle farm.

namespace {

// The step index runs from 0 to 257 and the frame shown is index + 1, so frames 1 to 258.
constexpr int32_t CALF_STEPS = 258;
// From this index on the calf fades while its animation goes on; the cow is spawned when the fade
// reaches 32.
constexpr int32_t CALF_LAST_POSE = 194;
constexpr int32_t MILKING_STEPS = 398;
constexpr int32_t PRESSING_STEPS = 108;
// Frames of the farm's parts: the calf (the work frame), the two milking
// parts, the press and the cheese wheel.
constexpr int32_t MILKING_FIRST_FRAME = 1;
// 1 + 398 = 399, so the press shows frames 399 to 506.
constexpr int32_t PRESS_FIRST_FRAME = MILKING_FIRST_FRAME + MILKING_STEPS;

// The serial is compared because a person slot can be taken by someone else after its holder is
// gone; the slot number alone would then pass for the old cow.
bool live_with_serial(int32_t person, int32_t serial) {
    const Chimp* c = chimp_at(person);
    return c != nullptr && c->status != CHIMP_FREE && c->serial == serial;
}

// A calf is born: a cow at the first free birth place, else at the place
// of a cow that is gone; false when no cow could be made.
bool give_birth(int32_t slot, Structure& s) {
    // Places count from 0 and index the tile list, while the herd's worker entries count from 1 to
    // CATTLE_HERD. Entry k therefore belongs to place k - 1.
    int32_t place = -1;
    for (int32_t k = 1; k <= CATTLE_HERD && place < 0; ++k)
        if (s.worker_slots[k] == 0) place = k - 1;
    // Reached with a place still open only when every herd entry is filled. The entry of a cow
    // that is gone is cleared here, so that the last loop of this method finds it free for the
    // newborn.
    for (int32_t k = 1; k <= CATTLE_HERD && place < 0; ++k) {
        const Chimp* c = chimp_at(s.worker_slots[k]);
        // The order matters: live_with_serial is false for a null person, so the status is read
        // only through a valid pointer.
        if (!live_with_serial(s.worker_slots[k], s.worker_serials[k]) || c->status == CHIMP_REMOVED) {
            s.worker_slots[k] = 0;
            s.worker_serials[k] = 0;
            place = k - 1;
        }
    }
    if (place < 0) place = 0;
    // An unset or out-of-range tile makes the birth fail before anything is spawned or counted.
    const int32_t t = s.tile_list[place];
    if (t <= 0 || t >= MAP_TILES) return false;
    const int32_t y = TILE_ROW[static_cast<size_t>(t)], x = tile_x(t, y);
    // Spawn positions are in eighths of a tile: tile 10 becomes 80.
    const int32_t cow = g_chimp_manager.spawn_chimp(s.owner, s.owner, x * 8, y * 8, s.base_height, PERSON_COW);
    Chimp* c = chimp_at(cow);
    if (c == nullptr) return false;
    // Counted only once the cow exists; a failed spawn has already returned and leaves the lord's
    // sum alone.
    if (LordRecord* lord = g_lords_state.lord(s.owner)) ++lord->cows;
    c->building = static_cast<int16_t>(slot);
    c->building_serial = s.serial;
    c->tribe_member = static_cast<int16_t>(place);
    // The cow starts at fade 32 and is given a step of -1, the opposite direction to the +1 of a
    // cow sent in for milking.
    c->ai_status = AI_FADE;
    c->fade = 32;
    c->fade_step = -1;
    c->anim_sub_state = -1;
    c->facing = static_cast<int16_t>(c->random & 7);
    // The first empty entry is the one the place was chosen from, so entry 2 goes with place 1.
    // Slot and serial are stored together because later checks need both.
    for (int32_t k = 1; k <= CATTLE_HERD; ++k)
        if (s.worker_slots[k] == 0) {
            s.worker_slots[k] = static_cast<int16_t>(cow);
            s.worker_serials[k] = c->serial;
            c->crew_slot = static_cast<int16_t>(k);
            c->crew_building = static_cast<int16_t>(slot);
            break;
        }
    return true;
}

// The farm by its cattle state; false when the tick ends at once (a cow
// entry chosen for milking was empty).
bool run_cattle(int32_t slot, Structure& s, bool step_now) {
    // One step index serves the calf, the milking and the press in turn. Whichever state leads
    // into one of them must set it to 0 first, or the next animation would start in the middle.
    int32_t& index = part_word(s, 4);
    int16_t& fade = s.overlay_fade;
    switch (s.cattle_state) {
        case CATTLE_WAITING:
            // The companion count is zeroed at the end of the farm's tick, so this reads what has
            // been added since then. A herd below three leads to a calf unless the disease timer
            // is running.
            if (companion_count(s) < CATTLE_HERD && disease_timer(s) == 0) {
                // The 401st waiting tick starts the calf, since the raised timer must exceed 400.
                if (++s.cattle_timer > CATTLE_WAIT_TICKS) {
                    s.cattle_timer = 0;
                    fade = 32;
                    s.cattle_state = CATTLE_CALF_APPEARS;
                }
            } else if (s.stock[GOOD_CHEESE] == 0 && ++s.cattle_timer > CATTLE_WAIT_TICKS) {
                // The cursor goes 1, 2, 3 and back to 1, so the cows are milked in turn; a value
                // outside that range also restarts at 1.
                s.cow_cursor =
                    static_cast<uint8_t>(s.cow_cursor >= CATTLE_HERD || s.cow_cursor < 1 ? 1 : s.cow_cursor + 1);
                const int32_t k = s.cow_cursor;
                Chimp* cow = chimp_at(s.worker_slots[k]);
                // Leaving before the timer is reset keeps it above the limit. The next tick that
                // comes to this branch without cheese in stock tries the following cow at once
                // instead of waiting another 400 ticks.
                if (!live_with_serial(s.worker_slots[k], s.worker_serials[k])) return false;
                s.cattle_timer = 0;
                s.cattle_state = CATTLE_MILKING_STARTS;
                fade = 32;
                // The cow walks into the barn.
                cow->ai_status = AI_FADE;
                cow->fade_step = 1;
            }
            break;
        case CATTLE_CALF_APPEARS:
            s.work_frame = 1;
            // The fade changes every tick, not every second one, so it takes 32 ticks to get from
            // 32 to 0.
            if (--fade <= 0) {
                fade = 0;
                index = 0;
                s.cattle_state = CATTLE_CALF_BORN;
            }
            break;
        case CATTLE_CALF_BORN:
            // The index stops at 257 and holds the last frame, which matters when the birth has to
            // be tried again.
            if (step_now && index < CALF_STEPS - 1) ++index;
            s.work_frame = index + 1;
            // The fade is 0 on reaching pose 194 and then rises each tick. Its 32 ticks cover
            // about 16 animation steps, so the calf is gone near index 210.
            if (index >= CALF_LAST_POSE && ++fade >= 32) {
                fade = 32;
                // When no cow can be made the state stays as it is with the fade held at 32, and
                // the birth is tried again on the next tick.
                if (give_birth(slot, s)) {
                    s.work_frame = 0;
                    s.cattle_state = CATTLE_WAITING;
                }
            }
            break;
        case CATTLE_MILKING_STARTS:
            part_word(s, 0) = part_word(s, 1) = MILKING_FIRST_FRAME;
            if (--fade <= 0) {
                fade = 0;
                index = 0;
                s.cattle_state = CATTLE_MILKING;
            }
            break;
        case CATTLE_MILKING:
            // The index climbs to 397, which shows frame 398. After that the fade, left at 0 by
            // the previous state, rises for 32 ticks before the press starts.
            if (index < MILKING_STEPS - 1) {
                if (step_now) ++index;
                part_word(s, 0) = part_word(s, 1) = MILKING_FIRST_FRAME + index;
                // Matches the indices 10, 22, 34 and so on up to 358, thirty of them, as 358 - 10
                // = 29 * 12.
                if (index >= 10 && index <= 358 && (index - 10) % 12 == 0) sound_at(s, SFX_MILKING);
                if (index == 368) sound_at(s, SFX_MILK_POUR);
            } else if (++fade >= 32) {
                fade = 32;
                part_word(s, 0) = part_word(s, 1) = 0;
                index = 0;
                s.cattle_state = CATTLE_PRESSING;
            }
            break;
        case CATTLE_PRESSING:
            // The frame is set before the index moves on, so index 0 shows frame 399. The step
            // past index 107 clears the part in the same tick.
            part_word(s, 2) = PRESS_FIRST_FRAME + index;
            if (step_now && ++index >= PRESSING_STEPS) {
                index = 0;
                part_word(s, 2) = 0;
                s.cattle_state = CATTLE_CHEESE;
            }
            break;
        // The ledger counts the cheese only if the stock change reports success.
        case CATTLE_CHEESE:
            // One cheese for the farmer to take.
            if (s.stock[GOOD_CHEESE] == 0 &&
                g_structure_table.change_structure_stock(slot, s.serial, GOOD_CHEESE, 1, 1, STOCK_COMMIT) != 0)
                ledger_made(s.owner, GOOD_CHEESE, 1);
            // The farm goes back to waiting whether or not a cheese was stored. With a full herd
            // the wait then stands still until the cheese stock is 0.
            s.cattle_state = CATTLE_WAITING;
            break;
        default: s.cattle_state = CATTLE_WAITING; break;
    }
    // The cheese wheel stands while the cheese waits for the farmer.
    part_word(s, 3) = s.stock[GOOD_CHEESE] > 0 ? 1 : 0;
    return true;
}

}  // namespace

void tick_cattlefarm() {
    const int32_t slot = g_structure_table.current_slot;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = 0;
    const bool farmer = s.worker_entries[0] != 0;
    s.parts_shown = farmer ? 1 : 0;
    // Called before the farmer is looked at, so the two-tick rhythm carries on while he is away.
    const bool step_now = divided_tick(s);
    if (disease_timer(s) > 0) --disease_timer(s);
    if (!farmer) {
        // The farm rests while its farmer is away.
        s.cattle_timer = 0;
        s.cattle_state = CATTLE_WAITING;
        // This also clears word 4, the shared step index, so unfinished work is dropped and not
        // resumed.
        for (int32_t k = 0; k < 8; ++k) part_word(s, k) = 0;
    } else if (!run_cattle(slot, s, step_now)) {
        return;
    }
    g_structure_table.draw_cattle_fences(slot);
    companion_count(s) = 0;
    // Entries whose cow is gone are emptied here, which lets give_birth find a free place in its
    // first search.
    for (int32_t k = 1; k <= CATTLE_HERD; ++k)
        if (s.worker_slots[k] != 0 && !live_with_serial(s.worker_slots[k], s.worker_serials[k])) {
            s.worker_slots[k] = 0;
            s.worker_serials[k] = 0;
        }
    update_owner_flag(s);
}

// ---------------------------------------------------------------------------
// Mill.

namespace {

constexpr int32_t MILL_LOOP_STEPS = 15;
constexpr int32_t GRIND_STEPS = 135;
// The parts' frames in the mill's pictures, one run of frames each: the
// stone turning idle 1-15, the miller at the stone 16-30, the grinding
// 31-165, the sails 166-180.
constexpr int32_t MILL_STONE_FRAMES = 0;
constexpr int32_t MILL_MILLER_FRAMES = MILL_STONE_FRAMES + MILL_LOOP_STEPS;
constexpr int32_t MILL_GRIND_FRAMES = MILL_MILLER_FRAMES + MILL_LOOP_STEPS;
// 30 + 135 = 165, so the first sail frame shown is 166.
constexpr int32_t MILL_SAIL_FRAMES = MILL_GRIND_FRAMES + GRIND_STEPS;
constexpr int16_t GRIND_IDLE = 0;
constexpr int16_t GRINDING = 1;
// The grinding goes from 0 to 1 when a miller is at the stone and from 1 to 3 when the last step
// is done.
constexpr int16_t GRIND_DONE = 3;

// The sails (and the idle stone) turn on every run above speed 50, every
// second run from 31, every fourth from 21, every eighth from 1.
bool sails_turn(int32_t speed, int32_t run) {
    // The limits belong to the slower group: speed 50 turns on even runs, speed 30 on every
    // fourth. As the speed falls by one a run, the sails slow down in stages before they stop.
    if (speed > 50) return true;
    if (speed > 30) return run % 2 == 0;
    if (speed > 20) return run % 4 == 0;
    if (speed > 0) return run % 8 == 0;
    return false;
}

void run_mill(int32_t slot, Structure& s) {
    const bool millers = workers_at_work(s, 3) > 0;
    const Chimp* user = chimp_at(s.millstone_user);
    // The stone is released unless its user is still an active miller standing at it. Without this
    // a miller who died or left would keep it taken, and his half-done grinding would pass to the
    // next one.
    if (user == nullptr || user->status != CHIMP_ACTIVE || user->type != PERSON_MILLER ||
        user->ai_status != AI_MILLER_AT_STONE) {
        s.millstone_user = 0;
        grind_state(s) = GRIND_IDLE;
    }
    const bool grinding = s.millstone_user != 0;
    s.working = grinding ? 1 : 0;
    g_structure_table.fade_working_animation(slot);
    draw_building_footprint(slot);

    // Word 9 counts the mill's runs, not ticks; sails_turn takes its remainders to space out the
    // slow turns.
    int32_t& run = part_word(s, 9);
    ++run;
    int16_t& speed = sail_speed(s);
    // Part 4: the sails run down unless a miller goes in again; without
    // millers or wind they stand still, where they stopped.
    if (millers && speed > 0) {
        // Lowered before the test, so the run that brings the speed to 0 no longer moves the
        // sails.
        --speed;
        if (sails_turn(speed, run)) advance_loop(part_word(s, 7), MILL_LOOP_STEPS);
    }
    // Written on every run from the kept loop position, so standing sails go on showing the frame
    // they stopped at.
    part_word(s, 3) = MILL_SAIL_FRAMES + part_word(s, 7) + 1;
    // Part 1: the stone turning idle; each turn leaves the grinding undone.
    if (millers && !grinding && speed > 0) {
        // The loop moves only if sails_turn allows it, which keeps the idle stone in time with the
        // sails.
        if (sails_turn(speed, run) && advance_loop(part_word(s, 4), MILL_LOOP_STEPS)) grind_state(s) = GRIND_IDLE;
        part_word(s, 0) = MILL_STONE_FRAMES + part_word(s, 4) + 1;
    } else {
        part_word(s, 0) = 0;
    }
    // Part 2: the miller at the stone.
    if (millers && grinding) {
        advance_loop(part_word(s, 5), MILL_LOOP_STEPS);
        part_word(s, 1) = MILL_MILLER_FRAMES + part_word(s, 5) + 1;
    } else {
        part_word(s, 1) = 0;
    }
    // Part 3: the flour; done (3) holds until the miller takes it.
    if (millers && grinding) {
        // Only an idle state starts a new grinding. A finished one stays at 3 and is not begun
        // again while the same miller remains at the stone.
        if (grind_state(s) == GRIND_IDLE) {
            grind_state(s) = GRINDING;
            part_word(s, 6) = 0;
        }
        if (grind_state(s) == GRINDING) {
            part_word(s, 2) = MILL_GRIND_FRAMES + part_word(s, 6) + 1;
            // The 135 steps take 270 ticks, because the mill runs every second tick. Once done,
            // nothing here rewrites the part while the miller stays, so it keeps frame 165.
            if (++part_word(s, 6) >= GRIND_STEPS) grind_state(s) = GRIND_DONE;
        }
    } else {
        part_word(s, 2) = 0;
        if (speed == 0) grind_state(s) = GRIND_IDLE;
    }
}

}  // namespace

void tick_mill() {
    const int32_t slot = g_structure_table.current_slot;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = s.worker_entries[0] != 0 ? 1 : 0;
    s.parts_shown = 1;
    if (divided_tick(s)) run_mill(slot, s);
    update_owner_flag(s);
}

// ---------------------------------------------------------------------------
// Granary.

namespace {
// The goods must be numbered in a row from GOOD_BREAD to GOOD_APPLES: the handler reaches them as
// GOOD_BREAD + k and loops from first to last.
constexpr int32_t FOOD_KINDS = 4;  // bread, cheese, meat, apples
}  // namespace

void tick_granary() {
    const int32_t slot = g_structure_table.current_slot;
    StructureTable& table = g_structure_table;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    // Can be null; the start food and the food sums are then skipped, but the building is still
    // drawn.
    LordRecord* lord = g_lords_state.lord(s.owner);
    // The lord's start food comes in, one unit of each kind every fourth tick.
    if (tick_counter % 4 == 0 && simulation_outside_editors() && lord != nullptr) {
        bool moved = false;
        for (int32_t good = GOOD_BREAD; good <= GOOD_APPLES; ++good) {
            // Recounted before each kind so that the limit sees the unit just added: at 249 held,
            // a unit of bread goes in and the cheese after it is refused.
            table.recount_structure_load(slot);
            if (lord->start_goods[good] <= 0 || s.total_held >= GRANARY_START_FOOD_LIMIT) continue;
            --lord->start_goods[good];
            ++s.stock[good];
            ledger_made(s.owner, good, 1);
            s.pile_timer = STORE_LIGHT_TICKS;
            moved = true;
        }
        table.recount_structure_load(slot);
        // The lord's totals are the sum of the stores: each unit counts once.
        if (moved) table.recount_lord_goods(s.owner);
    }
    light_store_interior(slot);
    s.production_switch = 0;
    s.parts_shown = 0;
    const int8_t* pile_slots = nullptr;
    const int32_t piles = store_pile_slots(BUILDING_GRANARY, &pile_slots);
    // Cleared first and filled again at the end only while the granary is working and has pile
    // frames, so old piles do not linger.
    for (int32_t k = 0; k < piles; ++k) part_word(s, pile_slots[k]) = 0;
    if (lord != nullptr)
        for (int32_t k = 0; k < FOOD_KINDS; ++k) {
            if (lord->granary_switches[k] != 0) continue;  // withheld: nobody eats it
            // Added and not assigned, so several granaries of one lord build up a common sum.
            lord->granary_food[k] += s.stock[GOOD_BREAD + k];
            lord->granary_food_total += s.stock[GOOD_BREAD + k];
        }
    draw_building_footprint(slot);
    table.recount_structure_load(slot);
    int32_t frames[STORE_PILES_MAX];
    if (s.working != 0 && store_pile_frames(s, frames)) {
        s.parts_shown = 1;
        for (int32_t k = 0; k < piles; ++k) part_word(s, pile_slots[k]) = frames[k];
    }
}

// ---------------------------------------------------------------------------
// Inn.

namespace {
// Loop lengths of the four parts, in the order of part words 0 to 3.
constexpr int32_t INN_LOOPS[4] = {16, 122, 69, 61};
constexpr int32_t INN_LOOP_QUIET = 119;  // part 2 without drunkards
}  // namespace

void tick_inn() {
    const int32_t slot = g_structure_table.current_slot;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = 1;
    s.work_frame = 0;
    s.parts_shown = 0;
    s.production_increment = 1;
    const int32_t keeper_slot = worker_person(s, 0);
    const Chimp* keeper = chimp_at(keeper_slot);
    const bool innkeeper = keeper != nullptr && keeper->type == PERSON_INNKEEPER;
    int16_t& countdown = drunkard_countdown(s);
    // Drunkards keep the inn at work after the ale has run out, but without an innkeeper it stops
    // in either case.
    s.working = innkeeper && (s.ale_held > 0 || countdown > 0) ? 1 : 0;
    g_structure_table.fade_working_animation(slot);
    if (s.working != 0) {
        s.parts_shown = 1;
        const bool step = s.production_step != 0;
        // Words 4 to 7 hold the loop positions and words 0 to 3 the frames shown, with 0 for a
        // hidden part. A part that is not running keeps its position and goes on from there later.
        auto loop = [&](int32_t part, int32_t steps, bool runs) {
            int32_t& index = part_word(s, 4 + part);
            if (!runs) {
                part_word(s, part) = 0;
                return;
            }
            // Needed because the second part changes length: an index of 120 is valid in the loop
            // of 122 but lies past the quiet one of 119.
            if (index >= steps) index = 0;
            if (step) advance_loop(index, steps);
            part_word(s, part) = index + 1;
        };
        loop(0, INN_LOOPS[0], true);
        loop(1, countdown > 0 ? INN_LOOPS[1] : INN_LOOP_QUIET, true);
        loop(2, INN_LOOPS[2], innkeeper && keeper->ai_status == AI_INNKEEPER_SERVING);
        loop(3, INN_LOOPS[3], countdown > 0);
        // Lowered only while above 0, so the drunkards are sent out once, on the tick that reaches
        // 0. It comes after the loops, which still use this tick's starting value.
        if (countdown > 0 && --countdown == 0) g_lords_state.send_out_drunkards(slot);
    } else {
        s.production_switch = 0;
        // The positions are cleared along with the frames, so an inn that starts again begins its
        // loops from the first frame.
        for (int32_t k = 0; k < 8; ++k) part_word(s, k) = 0;
    }
    LordRecord* lord = g_lords_state.lord(s.owner);
    if (s.ale_held > 0 && innkeeper) {
        // One unit of ale goes each time the interval is full: with 36, on the 36th tick. While
        // the innkeeper is away the count stands still and is not lost.
        if (++s.ale_idle_ticks >= (lord != nullptr ? lord->ale_interval : 36)) {
            s.ale_idle_ticks = 0;
            --s.ale_held;
        }
        // Tested again after the ale was lowered, so an inn that has just used its last unit does
        // not count as serving.
        if (s.ale_held > 0 && lord != nullptr) ++lord->inns_serving;
    }
    // Counts the inn with or without an innkeeper or ale, unlike the serving count above.
    if (lord != nullptr) ++lord->inns;
    draw_building_footprint(slot);
    update_owner_flag(s);
}

// ---------------------------------------------------------------------------
// Well.

void tick_well() {
    Structure* sp = current_building();
    if (sp == nullptr) return;
    // The well makes nothing and shows no parts, so its tick clears those settings and updates the
    // owner's flag.
    sp->production_switch = 0;
    sp->production_increment = 0;
    sp->parts_shown = 0;
    update_owner_flag(*sp);
}

}  // namespace vk
