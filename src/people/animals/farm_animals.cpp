/*
 * Runs one tick of behaviour for cows, chickens, hunters' dogs and burning animals, and sets the
 * timers of mad cows. The behave functions work on the person in `current_chimp`: they refresh its
 * tallies, switch on its `ai_status` and write the state that the next tick will read. A state's
 * animation is a table built at compile time and stepped by `play_frames`, whose zero result is
 * the signal to choose what follows. Cows and dogs are tied to a building and its first worker, so
 * they are checked against both before their state is looked at. States not handled here go to
 * `behave_shared`.
 */
#include "people/animals/farm_animals.h"

#include "buildings/building_types.h"
#include "buildings/entrances.h"
#include "buildings/lords.h"
#include "buildings/site_parts.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/chimps.h"
#include "people/frame_runs.h"
#include "people/workers/weapon_workshops.h"
#include "platform/core/random_table.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"
#include "world/world_map.h"

#include <array>

namespace vk {

namespace {

// --- The cow's tables (frames 129 + facing + 8 x (entry - 1)) ---
constexpr auto COW_LIE_DOWN = [] {
    FrameRuns<16> t;
    t.run(1, 16);
    return t.e;
}();
constexpr auto COW_LYING = [] {
    FrameRuns<120> t;
    t.held(16, 120);
    return t.e;
}();
constexpr auto COW_STAND_UP = [] {
    FrameRuns<16> t;
    t.run(16, 1);
    return t.e;
}();
constexpr auto COW_GRAZE_A = [] {
    FrameRuns<100> t;
    t.cycle(1, 4, 5);
    return t.e;
}();
constexpr auto COW_GRAZE_B = [] {
    FrameRuns<152> t;
    t.cycle(1, 4, 4);
    return t.e;
}();
// Frames 384 + entry.
constexpr auto COW_DEATH = [] {
    FrameRuns<57> t;
    t.run(1, 19, 3);
    return t.e;
}();
// Pins the shape of the tables: `FrameRuns<N>` yields N + 1 entries and the one past the last run
// stays 0. Running 16 down to 1, position 7 holds 16 - 7 = 9.
static_assert(COW_STAND_UP[7] == 9 && COW_STAND_UP[15] == 1 && COW_STAND_UP[16] == 0);
// 19 frames held for 3 positions each fill 57 entries, so index 56 is the last that draws.
// `behave_cow` reads that entry for its final frame, 384 + 19 = 403, and must follow if the length
// changes.
static_assert(COW_DEATH[56] == 19 && COW_DEATH[57] == 0);

constexpr int32_t COW_FIRST_FRAME = 129 - 8;  // entry 1 draws 129 + facing
constexpr int32_t COW_DEATH_FIRST_FRAME = 384;
// The numbers do not give the order of play. `cow_pasture` links them 101, 106, 100, 102, 103 and
// back to 101.
constexpr int32_t COW_SUB_LIE_DOWN = 101;
constexpr int32_t COW_SUB_LYING = 106;
constexpr int32_t COW_SUB_STAND_UP = 100;
constexpr int32_t COW_SUB_GRAZE_A = 102;
constexpr int32_t COW_SUB_GRAZE_B = 103;
constexpr int32_t COW_MOO_POSITION = 8;
// The remainder by this gives timers of 0 to 299 ticks, and 0 leaves the cow healthy.
constexpr int32_t MAD_COW_DRAW = 300;

// --- The chicken's tables ---
constexpr auto CHICKEN_PECK = [] {
    FrameRuns<84> t;
    t.cycle(1, 6, 2);
    return t.e;
}();
constexpr auto CHICKEN_FLAP = [] {
    FrameRuns<30> t;
    t.cycle(1, 10, 1);
    return t.e;
}();
constexpr auto CHICKEN_DEATH = [] {
    FrameRuns<63> t;
    t.run(1, 21, 3);
    return t.e;
}();
// These bases are one facing or one frame below the first picture drawn, because table entries
// start at 1.
constexpr int32_t CHICKEN_PECK_FIRST = 121;
constexpr int32_t CHICKEN_FLAP_FIRST = 256;
constexpr int32_t CHICKEN_DEATH_FIRST = 310;
constexpr int32_t CHICKEN_DEATH_LAST = 334;
constexpr int32_t CHICKEN_FALL_FIRST = 286;
constexpr int32_t CHICKEN_FALL_LAST = 310;
constexpr int16_t CHICKEN_ALT_SPRITE_SET = 154;
// The neighbours a pecking chicken looks at: N, NE, NW, E, W, SE, SW, S.
constexpr std::array<int32_t, 8> CHICKEN_LOOK = {0, 1, 7, 2, 6, 3, 5, 4};

// --- Burning animals: one frame per 4 ticks ---
constexpr int32_t BURNING_BIG_FRAMES = 21;
constexpr int32_t BURNING_SMALL_FRAMES = 17;

// --- The hunter's dog's tables ---
constexpr auto DOG_SIT_0 = [] {
    FrameRuns<219> t;
    t.cycle(1, 12, 3);
    return t.e;
}();
constexpr auto DOG_SIT_1 = [] {
    FrameRuns<96> t;
    t.cycle(1, 12, 2);
    return t.e;
}();
constexpr auto DOG_SIT_2 = [] {
    FrameRuns<91> t;
    t.cycle(12, 1, 2);
    return t.e;
}();
constexpr auto DOG_SIT_3 = [] {
    FrameRuns<96> t;
    t.cycle(1, 12, 2);
    return t.e;
}();
constexpr auto DOG_SIT_4 = [] {
    FrameRuns<162> t;
    t.cycle(1, 12, 3);
    return t.e;
}();
constexpr auto DOG_ALERT_FRAMES = [] {
    FrameRuns<5> t;
    t.run(1, 5);
    return t.e;
}();
constexpr auto DOG_HEEL_40 = [] {
    FrameRuns<40> t;
    t.cycle(1, 8, 1);
    return t.e;
}();
constexpr auto DOG_HEEL_64 = [] {
    FrameRuns<64> t;
    t.cycle(1, 8, 2);
    return t.e;
}();
constexpr auto DOG_HEEL_47 = [] {
    FrameRuns<47> t;
    t.cycle(1, 8, 1);
    return t.e;
}();
constexpr auto DOG_FIGHT = [] {
    FrameRuns<17> t;
    t.cycle(1, 8, 1);
    return t.e;
}();
// One frame held for the whole 48 positions, so the table serves only as a timer for the pose.
constexpr auto DOG_BEG = [] {
    FrameRuns<48> t;
    t.cycle(1, 1, 1);
    return t.e;
}();
constexpr auto DOG_DEATH = [] {
    FrameRuns<63> t;
    t.run(1, 21, 3);
    return t.e;
}();
constexpr auto DOG_FALL = [] {
    FrameRuns<52> t;
    t.run(1, 4, 13);
    return t.e;
}();
constexpr int32_t DOG_SIT_FIRST = 408;
constexpr int32_t DOG_ALERT_FIRST = 369 - 8;
constexpr int32_t DOG_HEEL_FIRST = 241 - 8;
constexpr int32_t DOG_BEG_FIRST = 461;
constexpr int32_t DOG_DEATH_FIRST = 432;
constexpr int32_t DOG_DEATH_LAST = 456;
constexpr int32_t DOG_FALL_FIRST = 457;
constexpr int32_t DOG_FALL_LAST = 461;
constexpr int32_t DOG_RUN_FRAME = 129;
// In path steps: a path of 9 makes the dog run after its hunter, a path of 8 still has it walk.
constexpr int32_t DOG_LONG_WALK = 8;

Chimp* current() { return chimp_at(current_chimp); }

LordRecord* lord_of(const Chimp& c) { return g_lords_state.lord(c.player); }

// The building the animal belongs to, while it stands with its serial.
Structure* own_building(const Chimp& c) {
    Structure* s = g_structure_table.at(c.building);
    return s != nullptr && s->state == STRUCTURE_LIVE && s->serial == c.building_serial ? s : nullptr;
}

// Person slots are reused too, so a slot number alone proves nothing. A true result also means
// that `chimp_at(slot)` is not null, which callers rely on when they dereference it straight
// after.
bool is_same_person(int32_t slot, int32_t serial) {
    const Chimp* p = chimp_at(slot);
    return p != nullptr && p->status != CHIMP_FREE && p->serial == serial;
}

// The range covers the shared codes 111 to 116. A carcass (117) lies outside it and counts as
// dying only through its `dying` flag.
bool is_dying(const Chimp& c) {
    return c.dying != 0 || (c.ai_status >= AI_DEATH_FIRST && c.ai_status <= AI_DEATH_BURNING);
}

// Must run once for each cow that dies. Callers pair it with `cow_start_fade_out`, whose state
// keeps the other paths from counting the same cow again.
void lose_cow(const Chimp& c) {
    if (LordRecord* l = lord_of(c)) --l->cows;
}

// Zeroing `state_ticks` matters as much as the state itself: `AI_FADE_OUT` removes the animal by
// that count, and a leftover value would cut the fade short.
void cow_start_fade_out(Chimp& c) {
    c.anim_frame_no = 0;
    c.fade = 0;
    c.state_ticks = 0;
    c.ai_status = AI_FADE_OUT;
}

// The pasture loop: lie down, lie, stand up, graze twice, lie down again.
void cow_pasture(int32_t slot, Chimp& c) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    c.speed_bonus = 0;
    // Sub-state -1 asks for a fresh start. The switch below reads `anim_sub_state` after this
    // call, so what the call leaves there takes effect in the same tick, and an unknown value
    // falls to the default case.
    if (c.anim_sub_state == -1) g_chimp_manager.start_sit_down(slot);
    // Lying down and standing up have tables of the same type and can share this pointer. The
    // longer ones differ in size and are turned into a `FrameTable` in their own cases.
    const std::array<int8_t, 17>* small = nullptr;
    FrameTable table{};
    int32_t next = COW_SUB_LIE_DOWN;
    switch (c.anim_sub_state) {
        case COW_SUB_LIE_DOWN:
            small = &COW_LIE_DOWN;
            next = COW_SUB_LYING;
            break;
        case COW_SUB_LYING:
            table = table_of(COW_LYING);
            next = COW_SUB_STAND_UP;
            break;
        case COW_SUB_STAND_UP:
            small = &COW_STAND_UP;
            next = COW_SUB_GRAZE_A;
            // A position is held for several ticks, so the test of `frame_advanced` keeps the moo
            // from repeating while it lasts.
            if (c.anim_frame_no == COW_MOO_POSITION && c.frame_advanced != 0)
                play_effect_at(c.tile_x, c.tile_y, SFX_COW_MOO);
            break;
        case COW_SUB_GRAZE_A:
            table = table_of(COW_GRAZE_A);
            next = COW_SUB_GRAZE_B;
            break;
        case COW_SUB_GRAZE_B:
            table = table_of(COW_GRAZE_B);
            next = COW_SUB_LIE_DOWN;
            break;
        default:
            // A sub-state from another life (a type change, a load): the
            // loop starts again at lying down.
            c.anim_sub_state = COW_SUB_LIE_DOWN;
            c.anim_frame_no = 0;
            small = &COW_LIE_DOWN;
            next = COW_SUB_LYING;
            break;
    }
    if (small != nullptr) table = table_of(*small);
    // Nothing below runs until the table has ended. Frames step by 8 for each entry plus the
    // facing: entry 9 at facing 3 draws 121 + 72 + 3 = 196.
    if (play_frames(c, table, COW_FIRST_FRAME, COW_FIRST_FRAME + 8 + c.view_facing, true) != 0) return;
    c.anim_frame_no = 0;
    // The flag changes when the movement is complete: a cow still lying down is not yet seated,
    // and one still getting up is seated until its last frame.
    if (c.anim_sub_state == COW_SUB_LIE_DOWN) c.seated = 1;
    if (c.anim_sub_state == COW_SUB_STAND_UP) c.seated = 0;
    c.anim_sub_state = static_cast<int16_t>(next);
}

// Chicken: state 0, the choice of what to do next.
void chicken_decide(int32_t slot, Chimp& c) {
    c.anim_frame_no = 0;
    c.frame_layout = 0;
    // A pending change comes before any choice. The chicken starts fully faded at 32 and comes
    // into view one step a tick; `AI_FADE` in `behave_chicken` clears the flag, without which this
    // branch would be taken again on each return here.
    if (c.change_after_fade != 0) {
        c.ai_status = AI_FADE;
        c.fade = 32;
        c.fade_step = -1;
        c.resume_ai_status = CHICKEN_DECIDE;
        c.gfx_no = 1;
        c.state_ticks = 0;
        return;
    }
    RandomTable& r = g_random_table;
    const int32_t value = r.value_a;
    const int32_t pick = value & 15;
    // Of the 16 equal draws, 0 heads for a baker, 1 for a mill, 2 to 4 for a granary, 5 to 7
    // wander and 8 to 15 peck. A value of 0x030C gives pick 12, so the chicken pecks, facing
    // (value >> 8) & 7 = 3.
    if (pick <= 4) {
        int32_t type = BUILDING_GRANARY;
        if (pick == 0) type = BUILDING_BAKER;
        else if (pick == 1) type = BUILDING_MILL;
        // The chicken clucks on its way to a granary, found or not.
        if (type == BUILDING_GRANARY) play_effect_at(c.tile_x, c.tile_y, SFX_CHICKEN_CLUCK);
        const int32_t b = g_structure_table.pick_random_structure_of_type(c.player, type);
        const Structure* s = g_structure_table.at(b);
        // With no such building, or no usable entrance, the state stays `CHICKEN_DECIDE` and the
        // next tick chooses again. The same holds for a wander that finds no route.
        if (b != 0 && s != nullptr && check_structure_entrance(b, 0) != 0) {
            c.target_building = static_cast<int16_t>(b);
            c.target_serial = s->serial;
            g_chimp_manager.walk_to_tile(slot, s->entrance_x, s->entrance_y, ROUTE_NEW_SEARCH);
            g_chimp_manager.advance_path(slot, (r.value_a >> 5) & 3);
            c.ai_status = AI_WALK_TO_ORDER;
        }
    } else if (pick <= 7) {
        if (g_chimp_manager.walk_wander_route(slot, 0, WANDER_ONE_WAY, WANDER_LOOSE) != 0) c.ai_status = AI_WANDER;
    } else {
        c.ai_status = CHICKEN_PECKING;
        c.facing = static_cast<int16_t>((value >> 8) & 7);
    }
    // The draw moves on whatever was chosen, so a failed choice is not simply repeated from the
    // same value.
    r.next_random_a();
}

// A pecking chicken looks at its eight neighbours: a dog or wolf next to it
// makes it flap, any other person on one tick in sixteen.
void chicken_look(Chimp& c) {
    const WorldMap& m = g_world_map;
    if (c.tile <= 0 || c.tile >= MAP_TILES) return;
    RandomTable& r = g_random_table;
    // The first neighbour tile headed by someone other than a chicken settles the matter, and the
    // rest are not looked at. Only the head of each tile's list is read, so a dog listed behind a
    // chicken goes unnoticed.
    for (const int32_t d : CHICKEN_LOOK) {
        const int32_t n = neighbour_of(m, c.tile, c.tile_y, d);
        if (n <= 0 || n >= MAP_TILES) continue;
        const Chimp* p = chimp_at(m.unit_list_head[n]);
        if (p == nullptr || p->type == PERSON_CHICKEN) continue;
        if (p->type == PERSON_WOLF || p->type == PERSON_CAGE_DOG || p->type == PERSON_DOG) {
            c.ai_status = CHICKEN_FLAPPING;
            c.anim_frame_no = 0;
            return;
        }
        // Other people use up a random value whether or not the chicken startles, so the next look
        // is a new draw. The return above for dogs and wolves uses none.
        if ((r.value_a & 15) == 0) {
            c.ai_status = CHICKEN_FLAPPING;
            c.anim_frame_no = 0;
        }
        r.next_random_a();
        return;
    }
}

// Shared by both sizes, which differ only in `frames`. State 1 resets the animation once, then
// state 2 follows `anim_frame_no`, which is advanced elsewhere: 0 draws frame 1 and 20 draws frame
// 21. At one frame per 4 ticks the big animal burns for about 84 ticks and the small one for about
// 68.
void behave_burning_animal(int32_t frames) {
    Chimp* cp = current();
    if (cp == nullptr) return;
    Chimp& c = *cp;
    c.speed_bonus = 0;
    // The fields are written again on each tick, so a burning animal has no owner and cannot stay
    // selected, whatever it was before.
    c.player = 0;
    c.param = 0;
    c.dying = 1;
    c.selected = 0;
    c.frame_delay = 3;
    c.fade = 8;
    c.frame_layout = 0;
    if (c.ai_status == 1) {
        c.anim_frame_no = 0;
        c.gfx_no = 1;
        c.ai_status = 2;
        return;
    }
    if (c.anim_frame_no < frames) {
        c.gfx_no = c.anim_frame_no + 1;
        return;
    }
    c.status = CHIMP_REMOVED;
}

}  // namespace

void behave_cow() {
    const int32_t slot = current_chimp;
    Chimp* cp = current();
    if (cp == nullptr) return;
    Chimp& c = *cp;
    c.param = 0;
    c.speed_bonus = 0;
    c.frame_layout = 0;
    if (LordRecord* l = lord_of(c)) ++l->non_citizens;
    Structure* farm = own_building(c);
    // Entry 0 is the farm's own worker. Without him, as without the farm itself, the cow goes at
    // once, with no fade, before its state is considered.
    if (farm == nullptr || farm->workers_off != 0 || farm->worker_slots[0] == 0) {
        c.status = CHIMP_REMOVED;
        return;
    }
    // These states no longer take a place on the farm. The death states are not among them: a cow
    // killed in the pasture keeps its place through the fall and gives it up only once it fades
    // out.
    const bool leaving = c.ai_status == COW_LED_BY_TANNER || c.ai_status == COW_AT_TANNERY ||
                         c.ai_status == COW_SLAUGHTERED || c.ai_status == AI_FADE_OUT;
    if (leaving) {
        // Only its own entry: a calf born since may hold the place already.
        if (c.crew_slot >= 1 && c.crew_slot <= 3 && farm->worker_slots[c.crew_slot] == slot) {
            farm->worker_slots[c.crew_slot] = 0;
            farm->worker_serials[c.crew_slot] = 0;
        }
    } else if (companion_count(*farm) < 255) {
        ++companion_count(*farm);
    }
    // For a cow `crew` is the countdown of the disease, and 0 means none is running. A timer of 5
    // runs out on the fifth tick. A cow already fading has been counted as lost, so it must not be
    // counted here again.
    if (c.crew != 0 && --c.crew == 0 && c.ai_status != AI_FADE_OUT) {
        // A mad cow dies.
        lose_cow(c);
        cow_start_fade_out(c);
    }
    switch (c.ai_status) {
        case COW_PASTURE: cow_pasture(slot, c); return;
        // Serves both directions. From 32 with a step of -1 the fade reaches 0 on the 32nd tick
        // and the state ends on the 33rd, back in the pasture. With a rising step the cow vanishes
        // instead, is taken off the map and waits in the barn.
        case AI_FADE: {
            c.gfx_no = c.view_facing + 1;
            // Worked out in a signed 32-bit value because `fade` is unsigned and a step below 0
            // would wrap.
            int32_t f = c.fade + c.fade_step;
            if (f < 0) f = 0;
            if (f > 31) f = 31;
            c.fade = static_cast<uint8_t>(f);
            if (++c.state_ticks <= 32) return;
            c.state_ticks = 0;
            c.fade = 0;
            if (c.fade_step < 0) {
                c.ai_status = COW_PASTURE;
            } else {
                g_chimp_manager.stop_and_unlink_chimp(slot);
                c.ai_status = COW_IN_BARN;
            }
            return;
        }
        // The cow stays hidden at 32 while milking starts or goes on. Any other cattle state
        // brings it out through `AI_FADE`, which begins from that same 32.
        case COW_IN_BARN:
            c.fade = 32;
            if (farm->cattle_state == CATTLE_MILKING_STARTS || farm->cattle_state == CATTLE_MILKING) return;
            g_chimp_manager.stop_chimp_movement(slot);
            c.state_ticks = 0;
            c.fade_step = -1;
            c.ai_status = AI_FADE;
            return;
        case COW_LED_BY_TANNER: {
            c.base_frame = 1;
            c.frame_layout = 8;
            const Chimp* tanner = chimp_at(c.order_target);
            // The identity test must come first, since it also rules out a null `tanner` before
            // `is_dying` dereferences it. If he died or his slot went to someone else, the cow is
            // lost to its lord and fades where it stands.
            if (is_same_person(c.order_target, c.order_serial) && !is_dying(*tanner)) {
                if (g_chimp_manager.chimp_route_finished(slot) == 1) {
                    c.anim_frame_no = 0;
                    c.anim_sub_state = 0;
                    c.ai_status = COW_AT_TANNERY;
                }
                return;
            }
            g_chimp_manager.clear_chimp_path(slot);
            lose_cow(c);
            cow_start_fade_out(c);
            return;
        }
        case COW_AT_TANNERY:
            c.base_frame = 1;
            c.frame_layout = 16;
            c.anim_frame_no = 0;
            return;
        case COW_SLAUGHTERED:
        case AI_DEATH_FIRST:
        case AI_DEATH_FALL:
        case AI_DEATH_SLAIN:
        case AI_DEATH_OTHER:
        case AI_DEATH_FLIES:
        case AI_DEATH_BURNING:
            // Every death plays the one fall: a cow left in a death state
            // without one would lie on the map for ever and stay counted.
            c.frame_delay = 4;
            c.frame_layout = 0;
            c.speed_bonus = 0;
            if (play_frames(c, table_of(COW_DEATH), COW_DEATH_FIRST_FRAME, COW_DEATH_FIRST_FRAME + COW_DEATH[56],
                            false) != 0)
                return;
            // Reached once, on the tick the fall ends, because the state changes with it.
            lose_cow(c);
            cow_start_fade_out(c);
            return;
        case AI_FADE_OUT:
            if (c.fade < 32) ++c.fade;
            if (++c.state_ticks > 32) c.status = CHIMP_REMOVED;
            return;
        default: behave_shared(); return;
    }
}

void behave_chicken() {
    const int32_t slot = current_chimp;
    Chimp* cp = current();
    if (cp == nullptr) return;
    Chimp& c = *cp;
    if (LordRecord* l = lord_of(c)) {
        ++l->non_citizens;
        ++l->chickens;
    }
    c.speed_bonus = 0;
    c.param = 0;
    // A quarter of the values of `random` get the second sprite set. It is set on every tick, so
    // it holds after other code has changed the set.
    if ((c.random & 3) == 0) c.sprite_set = CHICKEN_ALT_SPRITE_SET;
    switch (c.ai_status) {
        case CHICKEN_DECIDE: chicken_decide(slot, c); return;
        case AI_WALK_TO_ORDER:
            c.base_frame = 1;
            c.frame_layout = 16;
            if (g_chimp_manager.chimp_route_finished(slot) == 1) {
                c.ai_status = CHICKEN_PECKING;
                c.anim_frame_no = 0;
            }
            return;
        case AI_WANDER:
            c.base_frame = 1;
            c.frame_layout = 16;
            if (g_chimp_manager.chimp_is_standing(slot) != 0) c.ai_status = CHICKEN_DECIDE;
            return;
        case CHICKEN_PECKING:
            c.frame_layout = 0;
            c.frame_delay = 3;
            // When the pecking table ends the chicken decides anew and does not look round on that
            // tick, so a startle cannot overwrite the fresh state.
            if (play_frames(c, table_of(CHICKEN_PECK), CHICKEN_PECK_FIRST, CHICKEN_PECK_FIRST + c.view_facing, true) ==
                0) {
                c.anim_frame_no = 0;
                c.ai_status = CHICKEN_DECIDE;
                return;
            }
            chicken_look(c);
            return;
        case CHICKEN_FLAPPING:
            c.frame_delay = 2;
            if (c.anim_frame_no == 1 && c.frame_advanced != 0) play_effect_at(c.tile_x, c.tile_y, SFX_CHICKEN_FLAP);
            if (play_frames(c, table_of(CHICKEN_FLAP), CHICKEN_FLAP_FIRST, CHICKEN_FLAP_FIRST + 1, false) == 0) {
                c.anim_frame_no = 0;
                c.ai_status = CHICKEN_DECIDE;
            }
            return;
        case AI_FADE: {
            int32_t f = c.fade + c.fade_step;
            if (f < 0) f = 0;
            if (f > 31) f = 31;
            c.fade = static_cast<uint8_t>(f);
            // The count ends on the 32nd tick, just as a fade from 32 reaches 0.
            if (++c.state_ticks < 32) return;
            c.state_ticks = 0;
            c.fade = 0;
            c.ai_status = c.resume_ai_status;
            // A chicken that came into view after a change goes wandering if a route is found.
            // This overrides `resume_ai_status`, which decides in the other cases.
            if (c.change_after_fade != 0 && c.fade_step < 0) {
                c.ai_status = g_chimp_manager.walk_wander_route(slot, 0, WANDER_ONE_WAY, WANDER_LOOSE) != 0
                                  ? static_cast<int16_t>(AI_WANDER)
                                  : static_cast<int16_t>(CHICKEN_DECIDE);
            }
            c.change_after_fade = 0;
            return;
        }
        case AI_DEATH_FIRST:
            c.facing = 0;
            c.frame_delay = 2;
            if (c.anim_frame_no == 1 && c.frame_advanced != 0) play_effect_at(c.tile_x, c.tile_y, SFX_CHICKEN_FLAP);
            if (play_frames(c, table_of(CHICKEN_DEATH), CHICKEN_DEATH_FIRST, CHICKEN_DEATH_LAST, false) == 0)
                c.status = CHIMP_REMOVED;
            return;
        case AI_DEATH_FALL:
        case AI_DEATH_SLAIN:
        case AI_DEATH_OTHER:
        case AI_DEATH_FLIES:
        case AI_DEATH_BURNING:
            if (play_frames(c, table_of(CHICKEN_DEATH), CHICKEN_FALL_FIRST, CHICKEN_FALL_LAST, false) == 0)
                c.status = CHIMP_REMOVED;
            return;
        case AI_FADE_OUT:
            // Steps of 2 make this twice as quick as the cow's fade: from zero, full fade comes on
            // the 16th tick and removal on the 17th, when the count reaches 34.
            c.fade = static_cast<uint8_t>(c.fade + 2 > 32 ? 32 : c.fade + 2);
            c.state_ticks = static_cast<int16_t>(c.state_ticks + 2);
            if (c.state_ticks > 32) c.status = CHIMP_REMOVED;
            return;
        default: behave_shared(); return;
    }
}

namespace {

// The hunter's states the dog follows.
constexpr int16_t HUNTER_STALKING = 1;
constexpr int16_t HUNTER_AIMING = 9;
constexpr int16_t HUNTER_SHOOTING = 10;
constexpr int16_t HUNTER_TO_DEER = 11;

void dog_run_pose(Chimp& c, int32_t speed, int32_t delay) {
    c.base_step_delay = static_cast<int16_t>(delay);
    c.speed_bonus = static_cast<int16_t>(speed);
    c.base_frame = DOG_RUN_FRAME;
    c.frame_layout = 14;
}

// Any result but 0 counts as arrival for the dog, whereas the cow and the chicken wait for exactly
// 1.
bool arrived(int32_t slot) { return g_chimp_manager.chimp_route_finished(slot) != 0; }

void dog_walk_to(int32_t slot, int32_t x, int32_t y, int32_t short_by) {
    g_chimp_manager.walk_to_tile(slot, x, y, ROUTE_NEW_SEARCH);
    if (short_by > 0) g_chimp_manager.advance_path(slot, short_by);
}

void dog_go_home(int32_t slot, Chimp& c) {
    dog_walk_to(slot, c.work_point_x, c.work_point_y, 0);
    c.ai_status = DOG_GOING_HOME;
}

// The dog follows its hunter: a long way at a run (with a bark), else at
// a walk.
void dog_follow(int32_t slot, Chimp& c, const Chimp& hunter, bool may_run) {
    dog_walk_to(slot, hunter.tile_x, hunter.tile_y, 1);
    if (may_run && c.path_length > DOG_LONG_WALK) {
        c.ai_status = DOG_RUNNING_AFTER;
        play_effect_at(c.tile_x, c.tile_y, SFX_DOG_BARK);
    } else {
        c.ai_status = DOG_FOLLOWING;
    }
}

// The hunter's deer fell: to the kill; else home.
void dog_to_kill(int32_t slot, Chimp& c, const Chimp& hunter) {
    const Chimp* deer = chimp_at(hunter.shot_target);
    if (deer != nullptr && deer->status != CHIMP_FREE && deer->serial == hunter.order_serial && is_dying(*deer)) {
        dog_walk_to(slot, deer->tile_x, deer->tile_y, 0);
        c.ai_status = DOG_TO_KILL;
        return;
    }
    dog_go_home(slot, c);
}

// The tables are built on the first call and kept, so the returned reference stays valid. A
// sub-state outside 0 to 4 gets the first table and is never used as an index.
const FrameTable& dog_sit_table(int32_t sub) {
    static const FrameTable tables[5] = {table_of(DOG_SIT_0), table_of(DOG_SIT_1), table_of(DOG_SIT_2),
                                         table_of(DOG_SIT_3), table_of(DOG_SIT_4)};
    return tables[sub >= 0 && sub <= 4 ? sub : 0];
}

// Sub-states 0 to 4 give lengths of 40, 64, 47, 64 and 40; any other value gets 40.
const FrameTable& dog_heel_table(int32_t sub) {
    static const FrameTable heel_40 = table_of(DOG_HEEL_40), heel_64 = table_of(DOG_HEEL_64),
                            heel_47 = table_of(DOG_HEEL_47);
    if (sub == 1 || sub == 3) return heel_64;
    if (sub == 2) return heel_47;
    return heel_40;
}

// Goes 0, 1, 2, 3, 4 and back to 0, and brings a stray value back to 0. Sitting and waiting at
// heel share this counter, so one carries on from where the other stopped.
void next_sub_state(Chimp& c) {
    c.anim_frame_no = 0;
    c.anim_sub_state = static_cast<int16_t>(c.anim_sub_state >= 4 || c.anim_sub_state < 0 ? 0 : c.anim_sub_state + 1);
}

}  // namespace

void behave_dog() {
    const int32_t slot = current_chimp;
    Chimp* cp = current();
    if (cp == nullptr) return;
    Chimp& c = *cp;
    if (LordRecord* l = lord_of(c)) ++l->non_citizens;
    // Without the second condition `state_ticks` would be set back to 0 on every tick the hold
    // lasts, and the removal that depends on it would not come.
    if (c.walk_hold > 1 && c.ai_status != AI_FADE_OUT) {
        // A fire stopped its walk: it fades away, and the hut sends another.
        c.ai_status = AI_FADE_OUT;
        c.state_ticks = 0;
    }
    Structure* hut = own_building(c);
    if (hut == nullptr || hut->workers_off != 0 || hut->worker_slots[0] == 0) {
        c.status = CHIMP_REMOVED;
        return;
    }
    if (companion_count(*hut) < 255) ++companion_count(*hut);
    // The slot can be filled by a new hunter or reused. This check also makes the dereference of
    // `chimp_at` below sound, so it has to stay ahead of it.
    if (!is_same_person(hut->worker_slots[0], hut->worker_serials[0])) {
        c.status = CHIMP_REMOVED;
        return;
    }
    const Chimp& hunter = *chimp_at(hut->worker_slots[0]);
    const int16_t hs = hunter.ai_status;
    c.speed_bonus = 0;
    if (c.fade > 0) --c.fade;
    switch (c.ai_status) {
        case DOG_DECIDE:
            c.frame_layout = 0;
            // One draw in four tries a stroll, and if no route is found the dog stays undecided
            // for this tick. Otherwise an enemy at a distance of 1 to 200 makes it alert; 0 does
            // not count as one near.
            if ((g_random_table.value_a & 3) == 0) {
                if (g_chimp_manager.walk_wander_route(slot, 3, WANDER_ROUND_TRIP, WANDER_STRICT) != 0)
                    c.ai_status = AI_WANDER;
                return;
            }
            c.ai_status = c.enemyD >= 1 && c.enemyD <= 200 ? DOG_ALERT : DOG_SITTING;
            return;
        case AI_WANDER:
            dog_run_pose(c, 1, 2);
            // A hunter at work calls the dog off its stroll. Dropping the path need not stop it at
            // once, so it stays in this state and is tested again each tick until it stands.
            if (hs == HUNTER_STALKING || hs == HUNTER_AIMING || hs == HUNTER_SHOOTING || hs == HUNTER_TO_DEER) {
                g_chimp_manager.clear_chimp_path(slot);
                if (g_chimp_manager.chimp_is_standing(slot) != 0) {
                    c.anim_frame_no = 0;
                    c.phase = 1;
                    c.ai_status = DOG_AT_HEEL;
                }
                return;
            }
            if (g_chimp_manager.chimp_is_standing(slot) != 0) {
                c.anim_frame_no = 0;
                c.anim_sub_state = 0;
                c.ai_status = DOG_DECIDE;
            }
            return;
        case DOG_SITTING:
            c.frame_layout = 0;
            c.frame_delay = 2;
            // Only stalking breaks into the sitting animation. Any other step of the hunter waits
            // until the table has ended and the dog has decided again.
            if (hs == HUNTER_STALKING) {
                c.anim_frame_no = 0;
                dog_walk_to(slot, hunter.tile_x, hunter.tile_y, 1);
                c.ai_status = DOG_FOLLOWING;
                return;
            }
            if (play_frames(c, dog_sit_table(c.anim_sub_state), DOG_SIT_FIRST, DOG_SIT_FIRST + 1, false) != 0) return;
            next_sub_state(c);
            c.ai_status = DOG_DECIDE;
            return;
        case DOG_ALERT:
        case DOG_WATCHING:
            c.frame_delay = 2;
            if (play_frames(c, table_of(DOG_ALERT_FRAMES), DOG_ALERT_FIRST, DOG_ALERT_FIRST + 8 + c.view_facing,
                            true) != 0)
                return;
            c.anim_frame_no = 0;
            // Both states play the same table but leave it differently: an alert dog decides anew,
            // while a watching one repeats it for as long as the hunter aims or shoots, then runs
            // to the kill or gives up.
            if (c.ai_status == DOG_ALERT) {
                c.ai_status = DOG_DECIDE;
            } else if (hs == HUNTER_AIMING || hs == HUNTER_SHOOTING) {
                c.ai_status = DOG_WATCHING;
            } else if (hs == HUNTER_TO_DEER) {
                dog_to_kill(slot, c, hunter);
            } else {
                c.ai_status = DOG_DECIDE;
            }
            return;
        case DOG_AT_HEEL:
            c.frame_delay = 2;
            if (play_frames(c, dog_heel_table(c.anim_sub_state), DOG_HEEL_FIRST, DOG_HEEL_FIRST + 8 + c.view_facing,
                            true) != 0)
                return;
            next_sub_state(c);
            // The hunter's state is read only when the heel animation ends, so the dog answers him
            // with a delay of up to one table. While he stalks, following and waiting at heel
            // alternate.
            if (hs == HUNTER_STALKING) dog_follow(slot, c, hunter, true);
            else if (hs == HUNTER_AIMING || hs == HUNTER_SHOOTING) c.ai_status = DOG_WATCHING;
            else if (hs == HUNTER_TO_DEER) dog_to_kill(slot, c, hunter);
            else c.ai_status = DOG_DECIDE;
            return;
        case DOG_FOLLOWING:
            c.base_step_delay = 2;
            c.base_frame = 1;
            c.frame_layout = 8;
            if (arrived(slot)) {
                c.anim_frame_no = 0;
                c.ai_status = DOG_AT_HEEL;
            }
            return;
        case DOG_RUNNING_AFTER:
            dog_run_pose(c, 1, 1);
            if (arrived(slot)) {
                c.anim_frame_no = 0;
                c.ai_status = DOG_AT_HEEL;
            }
            return;
        case DOG_TO_KILL:
            dog_run_pose(c, 3, 1);
            if (!arrived(slot)) return;
            c.anim_frame_no = 0;
            if (g_chimp_manager.walk_wander_route(slot, 2, WANDER_ROUND_TRIP, WANDER_LOOSE) != 0) {
                c.ai_status = DOG_ROMPING;
                play_effect_at(c.tile_x, c.tile_y, SFX_DOG_BARK);
            } else {
                c.ai_status = DOG_DECIDE;
            }
            return;
        case DOG_ROMPING:
            dog_run_pose(c, 1, 2);
            if (g_chimp_manager.chimp_is_standing(slot) == 0) return;
            c.anim_frame_no = 0;
            // `carried` counts romps and is kept from one kill to the next. The first raises it to
            // 1 and sends the dog home, the second raises it to 2, resets it and leads to begging.
            if (++c.carried > 1) {
                // Every second romp ends in begging at the kill.
                c.carried = 0;
                c.ai_status = DOG_BEGGING;
                play_effect_at(c.tile_x, c.tile_y, SFX_DOG_TALK);
            } else {
                dog_go_home(slot, c);
            }
            return;
        case DOG_BEGGING:
            c.frame_delay = 2;
            if (play_frames(c, table_of(DOG_BEG), DOG_BEG_FIRST, DOG_BEG_FIRST + 1, false) != 0) return;
            c.anim_frame_no = 0;
            dog_go_home(slot, c);
            return;
        case DOG_GOING_HOME:
            dog_run_pose(c, 1, 2);
            if (!arrived(slot)) return;
            play_effect_at(c.tile_x, c.tile_y, SFX_DOG_PANT);
            c.anim_frame_no = 0;
            c.ai_status = DOG_DECIDE;
            return;
        case AI_FIGHTING:
            c.frame_delay = 2;
            // Draws from the same frames as the heel pose, by facing, but with a shorter table;
            // `resume_after_fight` then picks the next state.
            if (play_frames(c, table_of(DOG_FIGHT), DOG_HEEL_FIRST, DOG_HEEL_FIRST + 8 + c.view_facing, true) != 0)
                return;
            c.anim_frame_no = 0;
            resume_after_fight(slot);
            return;
        case AI_DEATH_FIRST:
            c.facing = 0;
            c.frame_delay = 1;
            if (c.anim_frame_no == 1 && c.frame_advanced != 0) play_effect_at(c.tile_x, c.tile_y, SFX_DOG_DIES);
            if (play_frames(c, table_of(DOG_DEATH), DOG_DEATH_FIRST, DOG_DEATH_LAST, false) == 0)
                c.status = CHIMP_REMOVED;
            return;
        case AI_DEATH_FALL:
        case AI_DEATH_SLAIN:
        case AI_DEATH_OTHER:
        case AI_DEATH_FLIES:
        case AI_DEATH_BURNING:
            if (play_frames(c, table_of(DOG_FALL), DOG_FALL_FIRST, DOG_FALL_LAST, false) == 0) c.status = CHIMP_REMOVED;
            return;
        case AI_FADE_OUT:
            if (c.fade < 32) ++c.fade;
            if (++c.state_ticks > 32) c.status = CHIMP_REMOVED;
            return;
        default: behave_shared(); return;
    }
}

void behave_burning_animal_big() { behave_burning_animal(BURNING_BIG_FRAMES); }
void behave_burning_animal_small() { behave_burning_animal(BURNING_SMALL_FRAMES); }

// Gives each living cow of one lord a new countdown in `crew`, which `behave_cow` runs down. A
// draw of 905 leaves 905 % 300 = 5 ticks to live, while 600 leaves 0, which also cancels a timer
// already running. Dying cows are passed over, as they are on their way out already.
void randomize_cow_timers(int32_t lord) {
    RandomTable& r = g_random_table;
    for (int32_t k = 1; k < CHIMP_SLOTS; ++k) {
        Chimp* c = chimp_at(k);
        if (c == nullptr || c->status != CHIMP_ACTIVE || c->type != PERSON_COW || c->player != lord) continue;
        if (c->dying != 0 || in_death_animation(k) != 0) continue;
        c->crew = static_cast<int16_t>(r.value_a % MAD_COW_DRAW);
        // Drawn only after a cow has taken its value, so the herd does not share one timer and
        // skipped slots use up nothing.
        r.next_random_a();
    }
}

}  // namespace vk
