/*
 * Steps one townsperson per call: the `behave_` functions take the slot in `current_chimp`, return
 * if it holds nobody, and dispatch on `ai_status`, whose handlers do a small piece of work and
 * store the next state. In the walking states of the fireman and the ghost, `phase` 1 means a
 * route must still be requested and 0 means one is under way, so a request and its completion fall
 * in different calls. The juggler and the fire eater share one routine driven by a table of
 * animation numbers. The helpers in the `townsfolk` namespace at the top supply the random cursor,
 * sound spacing and fades.
 */
#include "people/townsfolk/townsfolk.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/chimps.h"
#include "people/townsfolk/townsfolk_common.h"
#include "people/workers/job_cycle.h"
#include "platform/core/random_table.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"

#include <algorithm>
#include <array>

namespace vk {

namespace townsfolk {

// `%` takes the sign of the dividend, so a negative cursor value is lifted back into range: -7
// with n = 3 gives -1, then 2. n must be positive.
int32_t value_a_mod(int32_t n) {
    const int32_t v = g_random_table.value_a % n;
    return v < 0 ? v + n : v;
}

void next_a() { g_random_table.next_random_a(); }

// The first call passes because `primed` is still false; without that flag a clock that had just
// started would silence the first sound. A refused call leaves the stamp alone, so asking often
// does not stretch the gap.
bool SoundGap::due() {
    Host* h = host();
    const uint32_t now = h != nullptr ? h->millis() : 0;
    // The unsigned subtraction stays right when the millisecond counter wraps round. A gap of
    // exactly `gap_ms` is still refused: with 30000 and a stamp of 1000, 31000 fails and 31001
    // passes.
    if (primed && now - last <= gap_ms) return false;
    primed = true;
    last = now;
    return true;
}

bool route_finished(int32_t slot) { return g_chimp_manager.chimp_route_finished(slot) != 0; }

void walking_look(Chimp& c, int32_t base, int32_t layout) {
    c.base_frame = static_cast<int16_t>(base);
    c.frame_layout = static_cast<int16_t>(layout);
}

bool is_death(int32_t s) { return s >= AI_DEATH_FIRST && s <= AI_DEATH_BURNING; }

bool walk_to_building(int32_t slot, int32_t building) {
    const Structure* s = g_structure_table.used(building);
    if (s == nullptr) return false;
    return g_chimp_manager.walk_to_tile(slot, s->entrance_x, s->entrance_y, ROUTE_NEW_SEARCH) != 0;
}

void start_family_fade_in(Chimp& c) {
    c.ai_status = AI_FADE;
    c.fade = FADE_FULL;
    // The negative step takes `fade` down from 32, which is invisible, towards 0.
    c.fade_step = -1;
    c.resume_ai_status = AI_DECIDE;
    c.gfx_no = 1;
    c.state_ticks = 0;
}

// The end of the fade is recognised by `fade_tick` having moved the state on. The flag has to be
// cleared then, because `entertainer_show` starts a new fade whenever it finds it set.
void family_fade_tick(Chimp& c) {
    fade_tick(c);
    if (c.ai_status != AI_FADE) c.change_after_fade = 0;
}

}  // namespace townsfolk

using namespace townsfolk;

namespace {

// ---------------------------------------------------------------------------
// Fireman.

constexpr int32_t FIREMAN_CARRY_FRAME = 129;
constexpr int32_t FIREMAN_WAIT_FRAME = 395;
constexpr int32_t FIREMAN_WAIT_FIRST = 384;
// Lengths of the four waiting runs, indexed by `anim_sub_state`.
constexpr int32_t FIREMAN_WAIT_LENGTHS[4] = {18, 20, 24, 22};
constexpr int32_t DOUSE_LENGTH = 16;
constexpr int32_t DOUSE_FIRST = 249;
constexpr int32_t DOUSE_THROW_POSITION = 5;
constexpr DeathLook FIREMAN_DEATH = {54, 2, 404, 428, 428, 452, 452, 476, true};

// The fireman's burning building while it is the same (serial) and burns.
const Structure* burning_target(const Chimp& c) {
    // The slot number alone does not identify a building, so the serial noted when the target was
    // chosen must match too. Target 0 stands for no target.
    const Structure* s = g_structure_table.used(c.order_target);
    if (c.order_target == 0 || s == nullptr || s->serial != c.order_serial || s->burn_counter == 0) return nullptr;
    return s;
}

// On success this also switches him to `FIREMAN_TO_FIRE` with `phase` 1, so the walk is requested
// on his next call. On failure it changes nothing, which lets each caller decide what he does
// instead.
bool take_nearest_fire(int32_t slot, Chimp& c) {
    const int32_t found = g_structure_table.find_nearest_burning_structure(slot);
    const Structure* s = g_structure_table.used(found);
    if (s == nullptr) return false;
    c.order_target = static_cast<int16_t>(found);
    c.order_serial = s->serial;
    c.ai_status = FIREMAN_TO_FIRE;
    c.phase = 1;
    return true;
}

// The first call, with `phase` set, requests the route to his work point; later calls wait for it
// to finish. On arrival he looks for a fire before he settles into the watch, so a new blaze sends
// him straight out again.
void fireman_to_post(int32_t slot, Chimp& c) {
    walking_look(c, FIREMAN_CARRY_FRAME, WALK_LAYOUT);
    c.speed_bonus = 1;
    if (c.phase != 0) {
        if (g_chimp_manager.walk_to_tile(slot, c.work_point_x, c.work_point_y, ROUTE_NEW_SEARCH) == 0) {
            // He cannot reach his post: he leaves the world.
            c.ai_status = AI_FADE_OUT;
            // Fading out starts from 0, fully visible, the opposite end from a fade-in.
            c.fade = 0;
            c.state_ticks = 0;
            return;
        }
        c.phase = 0;
        // He keeps the old target until the way home is found; from here `burning_target` reports
        // none.
        c.order_target = 0;
        return;
    }
    if (!route_finished(slot)) return;
    c.anim_frame_no = 0;
    if (!take_nearest_fire(slot, c)) c.ai_status = FIREMAN_AT_POST;
}

void fireman_at_post(int32_t slot, Chimp& c) {
    c.frame_layout = 0;
    c.base_frame = 1;
    c.frame_delay = 8;
    // Keeps the index inside the table of four lengths whatever value the field was left with.
    const int32_t sub = std::clamp<int32_t>(c.anim_sub_state, 0, 3);
    if (play_run(c, FIREMAN_WAIT_LENGTHS[sub], FIREMAN_WAIT_FIRST, FIREMAN_WAIT_FRAME, 1) != 0) return;
    // The runs follow one another as 0, 1, 2, 3 and then 0 again. Fires are looked for only
    // between runs, so he finishes the current one before he sets off.
    c.anim_sub_state = static_cast<int16_t>(sub == 3 ? 0 : sub + 1);
    c.anim_frame_no = 0;
    take_nearest_fire(slot, c);
}

void fireman_to_fire(int32_t slot, Chimp& c) {
    c.speed_bonus = 0;
    walking_look(c, 1, WALK_LAYOUT);
    if (c.phase != 0) {
        // The target was chosen on an earlier call and may have burnt down or gone out since, so
        // it is tested again before a route is requested. If it no longer counts, he takes another
        // fire, or goes home when there is none.
        if (burning_target(c) != nullptr) {
            walk_to_building(slot, c.order_target);
            c.phase = 0;
        } else if (!take_nearest_fire(slot, c)) {
            c.ai_status = FIREMAN_TO_POST;
            c.phase = 1;
        }
        return;
    }
    if (!route_finished(slot)) {
        // The fire ended while he was on his way, so the rest of the route is dropped. Once the
        // route reads as finished, the test below sets `phase` and the next call picks a new goal.
        if (burning_target(c) == nullptr) g_chimp_manager.clear_chimp_path(slot);
        return;
    }
    c.anim_frame_no = 0;
    // He douses only a fire that still burns on arrival; otherwise `phase` 1 makes him choose
    // again from this same state.
    if (burning_target(c) != nullptr) c.ai_status = FIREMAN_DOUSING;
    else c.phase = 1;
}

void fireman_dousing(Chimp& c) {
    c.frame_layout = 0;
    c.frame_delay = 3;
    // With a frame delay the same position can be seen on several calls; `frame_advanced` limits
    // the splash to the call on which the position was reached.
    if (c.frame_advanced != 0 && c.anim_frame_no == DOUSE_THROW_POSITION)
        play_effect_at(c.tile_x, c.tile_y, SFX_WATER_THROW);
    // The fourth argument varies with the way he faces: `view_facing` 3 gives 249 + 8 + 3 = 260.
    if (play_run(c, DOUSE_LENGTH, DOUSE_FIRST, DOUSE_FIRST + 8 + c.view_facing, 8) != 0) return;
    c.anim_frame_no = 0;
    // The way home is set before the target is checked, so he leaves this state even when the
    // building has vanished during the throw.
    c.ai_status = FIREMAN_TO_POST;
    c.phase = 1;
    const Structure* s = g_structure_table.used(c.order_target);
    if (c.order_target == 0 || s == nullptr || s->serial != c.order_serial) return;
    // Copied first, so the place of the sound does not depend on what extinguishing does to the
    // record.
    const int32_t x = s->tile_x, y = s->tile_y;
    g_structure_table.extinguish_structure(c.order_target);
    play_effect_at(x, y, SFX_FIRE_OUT);
}

// ---------------------------------------------------------------------------
// Ghost.

constexpr auto GHOST_SHIMMER = [] {
    // Expands pairs of value and duration into one entry per tick. The durations must add up to
    // `GHOST_SHIMMER_TICKS`: 5+5+30+10+5+5+30+3+4+3 = 100. A larger sum would index past the
    // array, which constant evaluation rejects; a smaller one would leave zeros at the end.
    std::array<int8_t, GHOST_SHIMMER_TICKS> t{};
    constexpr int8_t RUNS[][2] = {{0, 5}, {1, 5}, {2, 30}, {1, 10}, {2, 5}, {3, 5}, {4, 30}, {3, 3}, {2, 4}, {1, 3}};
    size_t n = 0;
    for (const auto& r : RUNS)
        for (int32_t k = 0; k < r[1]; ++k) t[n++] = r[0];
    return t;
}();
// Checks the table at run borders: 5+5+30 entries put the last 2 of the third run at index 39 and
// the following 1 at index 40. Index 99 catches a table that came out short.
static_assert(GHOST_SHIMMER[0] == 0 && GHOST_SHIMMER[39] == 2 && GHOST_SHIMMER[40] == 1 && GHOST_SHIMMER[99] == 1);

// One gap for all ghosts together, so a moan from one keeps the others quiet for 30 seconds.
SoundGap g_ghost_moan{30000};

// Loops without an end of its own: `phase` 1 picks a building and requests the walk, and the
// finished route sets `phase` again.
void ghost_haunting(int32_t slot, Chimp& c) {
    walking_look(c, 1, WALK_LAYOUT);
    c.base_step_delay = 2;
    if (c.phase != 0) {
        const int32_t next =
            g_structure_table.next_defence_or_shrine_in_region(c.player, c.tile_x, c.tile_y, c.target_building);
        // The previous pick was passed to the search above; storing the new one lets the round
        // move on from here next time.
        c.target_building = static_cast<int16_t>(next);
        if (const Structure* s = g_structure_table.used(next)) {
            g_chimp_manager.walk_to_tile(slot, s->defence_x, s->defence_y, ROUTE_NEW_SEARCH);
            if (g_ghost_moan.due()) play_effect_at(c.tile_x, c.tile_y, SFX_GHOST);
        }
        c.phase = 0;
    }
    if (++c.state_ticks >= GHOST_SHIMMER_TICKS) c.state_ticks = 0;
    // Table values run from 0 to 4, so the fade moves between 22 and 26 and stays short of
    // invisible. Tick 10, for example, gives 22 + 2 = 24.
    c.fade = static_cast<uint8_t>(std::min(FADE_FULL, GHOST_FADE_BASE + ghost_shimmer(c.state_ticks)));
    if (!route_finished(slot)) return;
    c.anim_frame_no = 0;
    c.phase = 1;
}

// ---------------------------------------------------------------------------
// Juggler and fire eater.

// Each animation plays its own frames only: entries 1 .. top, then top
// held, top the frames up to the next animation's first.
struct Trick {
    int32_t length;
    int32_t first;
    int32_t top;
};
struct EntertainerLook {
    int32_t walk_layout;
    int32_t tricks;  // trick states 2 .. 2 + tricks - 1
    Trick trick[5];  // states 2..6
    int32_t death_111_length, death_111_first, death_111_last;
    int32_t death_other_first, death_other_last;
};
// Four tricks can be picked, and the fifth entry is the finish that follows `JUGGLER_TRICK_D`.
constexpr EntertainerLook JUGGLER = {
    18, 4, {{72, 144, 18}, {72, 144, 18}, {72, 162, 18}, {54, 144, 18}, {28, 180, 16}}, 54, 196, 220, 220, 244};
// The two zero entries only fill the array; with `tricks` at 3 the states that would index them
// never reach `entertainer_trick`.
constexpr EntertainerLook FIRE_EATER = {
    16, 3, {{51, 128, 17}, {60, 145, 16}, {60, 161, 16}, {0, 0, 0}, {0, 0, 0}}, 46, 177, 193, 193, 217};
constexpr int32_t ENTERTAINER_DEATH_LENGTH = 54;

// Chooses the next act, and is entered again after each walk or trick. `show_step` 0 is the
// opening walk, 1 to 4 are tricks, and 5 is a short walk that leads back into the tricks.
void entertainer_show(int32_t slot, Chimp& c, const EntertainerLook& look, bool juggler) {
    c.anim_frame_no = 0;
    c.frame_layout = 0;
    c.phase = 1;
    if (c.change_after_fade != 0) {
        start_family_fade_in(c);
        c.show_step() = 0;
        return;
    }
    // Age is looked at between acts, so a performer who passes the limit during a trick completes
    // it before fading out.
    if (c.age() >= ENTERTAINER_LIFETIME) {
        c.ai_status = AI_FADE_OUT;
        c.fade = 0;
        c.state_ticks = 0;
        return;
    }
    const int32_t step = c.show_step();
    if (step == 0) {
        if (g_chimp_manager.walk_wander_route(slot, 2, WANDER_ONE_WAY, WANDER_STRICT) != 0)
            g_chimp_manager.advance_path(slot, 8);
        c.ai_status = AI_WANDER;
        c.show_step() = 1;
    } else if (step >= 1 && step <= 4) {
        // Masking with 3 gives 0 to 3 even for a negative value, matching the juggler's four
        // tricks. The pick is added to `ENTERTAINER_TRICK_A`, so 2 means state 4.
        const int32_t pick = juggler ? (g_random_table.value_a & 3) : value_a_mod(look.tricks);
        c.ai_status = static_cast<int16_t>(ENTERTAINER_TRICK_A + pick);
        c.show_step() = static_cast<int16_t>(step + 1);
    } else {
        g_chimp_manager.walk_wander_route(slot, 1, WANDER_ONE_WAY, WANDER_STRICT);
        c.ai_status = AI_WANDER;
        // Resuming at 3 gives two tricks before the next walk, and at 4 one. The opening walk is
        // followed by four, for steps 1 to 4.
        c.show_step() = static_cast<int16_t>((g_random_table.value_a & 1) + 3);
    }
    // Moves the cursor after this decision has read it, so the next decision does not simply reuse
    // the same value.
    next_a();
}

void entertainer_trick(Chimp& c, const EntertainerLook& look, bool juggler) {
    c.frame_layout = 0;
    c.frame_delay = 3;
    // The state doubles as the table index, so the caller must admit only states that have an
    // entry.
    const Trick& t = look.trick[c.ai_status - ENTERTAINER_TRICK_A];
    if (play_run(c, t.length, t.first, t.first + 1, 1, t.top) != 0) return;
    c.anim_frame_no = 0;
    c.ai_status = juggler && c.ai_status == JUGGLER_TRICK_D ? JUGGLER_TRICK_FINISH : ENTERTAINER_SHOW;
}

// Counts the performer for his lord and ages him before looking at the state, so walking, fading
// and dying performers are counted as well.
void behave_entertainer(const EntertainerLook& look, bool juggler) {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    if (LordRecord* l = g_lords_state.lord(c.player)) {
        ++l->non_citizens;
        l->entertainment_present = 1;
    }
    c.speed_bonus = 0;
    ++c.age();
    const int32_t s = c.ai_status;
    if (s == ENTERTAINER_SHOW) {
        entertainer_show(slot, c, look, juggler);
        return;
    }
    // The juggler's bound is 5 rather than his `tricks` of 4 because the finish is played like a
    // trick but never picked: he has states 2 to 6, the fire eater 2 to 4.
    if (s >= ENTERTAINER_TRICK_A && s < ENTERTAINER_TRICK_A + (juggler ? 5 : look.tricks)) {
        entertainer_trick(c, look, juggler);
        return;
    }
    switch (s) {
        case AI_WALK_TO_ORDER:
        case AI_WANDER: {
            walking_look(c, 1, look.walk_layout);
            // The two kinds of walk end on different tests: a wander when he is standing, an
            // ordered walk when its route is finished.
            const bool done = s == AI_WANDER ? g_chimp_manager.chimp_is_standing(slot) != 0 : route_finished(slot);
            if (!done) return;
            c.anim_frame_no = 0;
            c.ai_status = ENTERTAINER_SHOW;
            return;
        }
        case AI_FADE: family_fade_tick(c); return;
        case AI_FADE_OUT: fade_out_tick(c); return;
        case AI_STAND:
            c.frame_layout = 0;
            c.base_frame = 1;
            return;
        default: break;
    }
    if (is_death(s)) {
        c.facing = 0;
        c.frame_layout = 0;
        c.frame_delay = 2;
        const bool first = s == AI_DEATH_FIRST;
        const int32_t length = first ? look.death_111_length : ENTERTAINER_DEATH_LENGTH;
        const int32_t from = first ? look.death_111_first : look.death_other_first;
        const int32_t last = first ? look.death_111_last : look.death_other_last;
        // The last argument is the span of the frames, for example 220 - 196 = 24 for the
        // juggler's first death. He is removed when the run reports its end with 0.
        if (play_run(c, length, from, last, 1, last - from) == 0) c.status = CHIMP_REMOVED;
        return;
    }
    // Fights and the other shared steps: back to the show, which ends at
    // its age.
    c.anim_frame_no = 0;
    c.ai_status = ENTERTAINER_SHOW;
}

}  // namespace

int32_t ghost_shimmer(int32_t tick) {
    // Ticks outside 0 to 99 give no shimmer instead of reading beyond the table.
    if (tick < 0 || tick >= GHOST_SHIMMER_TICKS) return 0;
    return GHOST_SHIMMER[static_cast<size_t>(tick)];
}

void behave_fireman() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    // A burning tile never halts him.
    c.fire_seen = 1;
    switch (c.ai_status) {
        case FIREMAN_START:
            c.frame_layout = 0;
            c.gfx_no = FIREMAN_WAIT_FRAME;
            if (fade_in_step(c) != 0) return;
            // After fading in he stays in this state until `new_job` is set; clearing it below
            // uses the flag up.
            if (c.new_job == 0) return;
            c.new_job = 0;
            c.ai_status = FIREMAN_TO_POST;
            c.phase = 1;
            c.order_target = 0;
            return;
        case FIREMAN_TO_POST: fireman_to_post(slot, c); return;
        case FIREMAN_AT_POST: fireman_at_post(slot, c); return;
        case FIREMAN_TO_FIRE: fireman_to_fire(slot, c); return;
        case FIREMAN_DOUSING: fireman_dousing(c); return;
        case AI_FADE: job_door_fade_tick(slot, c, false); return;
        default: break;
    }
    // Handles the states shared with the workers, his death among them; false means that nothing
    // there applied.
    if (job_shared_state(slot, c, FIREMAN_DEATH, false)) return;
    // A shared step he has no handling for: back to his post.
    c.ai_status = FIREMAN_TO_POST;
    c.phase = 1;
}

void behave_ghost() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    if (LordRecord* l = g_lords_state.lord(c.player)) ++l->non_citizens;
    c.speed_bonus = 0;
    c.military = 0;
    c.param = 0;
    switch (c.ai_status) {
        case GHOST_APPEARING:
            // Fades in until the value drops below 22, then haunting takes over with 22 plus the
            // shimmer, so the ghost never becomes solid on this path.
            if (c.fade > 0) --c.fade;
            if (c.fade >= GHOST_FADE_BASE) return;
            c.ai_status = GHOST_HAUNTING;
            c.phase = 1;
            c.state_ticks = 0;
            return;
        case GHOST_HAUNTING: ghost_haunting(slot, c); return;
        case GHOST_VANISHING:
            // Continues from the translucency it had: from 24 it takes nine calls to reach 33 and
            // be removed.
            if (++c.fade > FADE_FULL) c.status = CHIMP_REMOVED;
            return;
        case AI_STAND:
            c.frame_layout = 0;
            c.base_frame = 1;
            return;
        default:
            // Attacked, or anything that would hurt it: it vanishes.
            walking_look(c, 1, WALK_LAYOUT);
            c.ai_status = GHOST_VANISHING;
            return;
    }
}

void behave_juggler() { behave_entertainer(JUGGLER, true); }
void behave_fire_eater() { behave_entertainer(FIRE_EATER, false); }

}  // namespace vk
