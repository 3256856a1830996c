/*
 * Runs one tick of behaviour for the animal in slot current_chimp: a per-kind entry function looks
 * the slot up, does the work due on each tick, then switches on ai_status to a helper for that
 * state. The helpers choose a frame table, play it, and when it or the walk has ended they reset
 * the position and write the next ai_status, usually back to AI_DECIDE. Hunger, leader, hold and
 * release flags live in the animal's group, so one member's bite or one loss changes what the
 * others do. Deaths pass through a carcass and a fade that share state_ticks, so the count must be
 * cleared at each handover.
 */
#include "people/animals/wild_animals.h"

#include "buildings/lords.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/net_session.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/chimps.h"
#include "people/frame_runs.h"
#include "people/person_queries.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"
#include "world/minimap_marks.h"
#include "world/tile_flags.h"
#include "world/world_map.h"

#include <array>

namespace vk {

namespace {

// The last entry of a table before its closing 0.
template <size_t N>
constexpr int32_t last_entry(const std::array<int8_t, N>& a) {
    // The array is one longer than its entries: for 82 entries N is 83, index 82 holds the 0 and
    // index 81 the last entry.
    return a[N - 2];
}

// N counts the entries without the closing 0, so the array returned has N + 1 elements. The bear's
// second rest passes first 12 and last 9, so the cycle must also be able to count down.
template <size_t N>
constexpr std::array<int8_t, N + 1> cycled(int32_t first, int32_t last, int32_t times) {
    FrameRuns<N> t;
    t.cycle(first, last, times);
    return t.e;
}
// The hold asks for N entries although the run has already used some, so it relies on filling only
// what is left. With N 34 and a run of 1 to 24, the last 10 entries stay at 24.
template <size_t N>
constexpr std::array<int8_t, N + 1> held_after_run(int32_t first, int32_t last, int32_t times) {
    FrameRuns<N> t;
    t.run(first, last, times);
    t.held(last, N);
    return t.e;
}

// --- Deer: facing rows from B + G, entry e drawn at + 8 x (e - 1) ---
// Grazing: the head goes down (1-4), then the deer chews (5-8).
template <size_t N>
constexpr std::array<int8_t, N + 1> deer_graze() {
    // The first 8 entries lower the head, two for each of 1 to 4, and the chewing fills the rest:
    // 74 entries of 82, 129 of 137 or 98 of 106.
    FrameRuns<N> t;
    t.run(1, 4, 2);
    t.cycle(5, 8, 2);
    return t.e;
}
constexpr auto DEER_GRAZE_82 = deer_graze<82>();
constexpr auto DEER_GRAZE_137 = deer_graze<137>();
constexpr auto DEER_GRAZE_106 = deer_graze<106>();
constexpr auto DEER_WATCH_58 = cycled<58>(1, 4, 3);
constexpr auto DEER_WATCH_120 = cycled<120>(1, 4, 5);
constexpr auto DEER_LIE_DOWN = cycled<12>(1, 12, 1);
// Rest is a long still pose with one short movement: 50 entries of 12, 9 of 13, then 50 of 12
// again, 109 in all. Entry 12 is also where lying down ends, so the change from one table to the
// other does not jump.
constexpr auto DEER_RESTING = [] {
    FrameRuns<109> t;
    t.held(12, 50);
    t.held(13, 9);
    t.held(12, 50);
    return t.e;
}();
constexpr auto DEER_DEATH_34 = held_after_run<34>(1, 24, 1);
constexpr auto DEER_DEATH_36 = held_after_run<36>(1, 24, 1);
constexpr auto DEER_DEATH_42 = held_after_run<42>(1, 24, 1);
constexpr auto DEER_FALL = cycled<24>(1, 12, 2);
// Checks at compile time that the real entries fill the table exactly and the closing 0 follows
// them.
static_assert(DEER_LIE_DOWN[11] == 12 && DEER_LIE_DOWN[12] == 0);
static_assert(DEER_RESTING[50] == 13 && DEER_RESTING[109] == 0);

// The first frame of each deer variant, indexed by Chimp.variant. The blocks lie 472 frames apart:
// 1, 473, 945.
constexpr int32_t DEER_BASE[3] = {1, 473, 945};
constexpr int32_t DEER_YOUNG = 2;

// --- Wolf and cage dog ---
constexpr auto WOLF_BITE_3 = cycled<3>(1, 3, 1);
constexpr auto WOLF_BITE_9 = cycled<9>(1, 8, 1);
constexpr auto WOLF_BITE_17 = cycled<17>(1, 8, 2);
constexpr auto WOLF_BITE_8 = cycled<8>(1, 8, 1);
constexpr auto WOLF_BITE_6 = cycled<6>(3, 8, 1);
// Two entries for each of 1 to 4 and a single 5, which makes exactly 9. The rest tables then hold
// 5, so the wolf stays in the pose it lay down into.
constexpr auto WOLF_LIE_DOWN = [] {
    FrameRuns<9> t;
    t.run(1, 4, 2);
    t.held(5, 1);
    return t.e;
}();
constexpr auto WOLF_REST_72 = cycled<72>(5, 5, 1);
constexpr auto WOLF_REST_116 = cycled<116>(5, 5, 1);
// Three poses of two entries and a single 4 make exactly 7; the sitting tables go on holding 4.
constexpr auto WOLF_SIT_DOWN = [] {
    FrameRuns<7> t;
    t.run(1, 3, 2);
    t.held(4, 1);
    return t.e;
}();
constexpr auto WOLF_SIT_75 = cycled<75>(4, 4, 1);
constexpr auto WOLF_SIT_131 = cycled<131>(4, 4, 1);
constexpr auto CAGE_DOG_SIT_45 = cycled<45>(4, 4, 1);
constexpr auto WOLF_DEATH_MISSILE = held_after_run<83>(1, 24, 1);
constexpr auto WOLF_DEATH_OTHER = cycled<136>(1, 8, 17);
static_assert(WOLF_DEATH_OTHER[135] == 8 && WOLF_DEATH_OTHER[136] == 0);

// Table entries start at 1 and each entry is a row of 8 facings, so the base is one row below the
// first real frame: entry 1 gives 377 + 8 = 385. The rest and sit bases are built the same way.
constexpr int32_t WOLF_BITE_FIRST = 385 - 8;
constexpr int32_t WOLF_REST_FIRST = 696 - 8;
// The row of entry 5, the lying pose: 688 + 8 x 5 = 728. The sitting row follows the same sum with
// entry 4: 624 + 32 = 656.
constexpr int32_t WOLF_REST_LAST = 728;
constexpr int32_t WOLF_SIT_FIRST = 632 - 8;
constexpr int32_t WOLF_SIT_LAST = 656;
constexpr int32_t WOLF_WALK_FRAME = 1;
constexpr int32_t WOLF_TROT_FRAME = 129;
constexpr int32_t WOLF_RUN_FRAME = 257;
constexpr int32_t WOLF_HOWL_POSITION = 1;
constexpr int32_t WOLF_PANT_POSITION = 70;
// The highest bite sub-state, not their number: the sub-states run from 0 to 4.
constexpr int32_t WOLF_BITE_SUBSTATES = 4;
constexpr int32_t WOLF_BITE_FRAME_RESET = 50;
constexpr int32_t TROT_STEPS = 4;
constexpr int32_t TROT_PATH_MIN = 8;

// --- Rabbit ---
constexpr auto RABBIT_NIBBLE_16 = cycled<16>(1, 4, 2);
constexpr auto RABBIT_NIBBLE_31 = cycled<31>(1, 4, 2);
constexpr auto RABBIT_NIBBLE_33 = cycled<33>(1, 4, 2);
constexpr auto RABBIT_NIBBLE_35 = cycled<35>(1, 4, 2);
constexpr auto RABBIT_SIT_35 = cycled<35>(1, 8, 2);
constexpr auto RABBIT_SIT_41 = cycled<41>(1, 8, 2);
constexpr auto RABBIT_DEATH = cycled<24>(1, 24, 1);
// Already one row below the first frame drawn: entry 1 shows 121 + 8 = 129. The sitting rows
// likewise begin at 249 + 8 = 257.
constexpr int32_t RABBIT_NIBBLE_FIRST = 121;
constexpr int32_t RABBIT_SIT_FIRST = 249;
constexpr int32_t RABBIT_DEATH_FIRST = 384;
constexpr int32_t RABBIT_FALL_FIRST = 408;

// --- Bear ---
constexpr auto BEAR_MAUL_21 = cycled<21>(1, 7, 1);
constexpr auto BEAR_MAUL_42 = cycled<42>(1, 7, 2);
constexpr auto BEAR_LIE_DOWN = cycled<8>(1, 8, 1);
constexpr auto BEAR_REST_144 = cycled<144>(9, 12, 6);
constexpr auto BEAR_REST_140 = cycled<140>(12, 9, 5);
constexpr auto BEAR_DEATH_MISSILE = held_after_run<20>(1, 8, 2);
constexpr auto BEAR_DEATH_OTHER = held_after_run<20>(1, 16, 1);
constexpr int32_t BEAR_MAUL_FIRST = 129 - 8;
constexpr int32_t BEAR_REST_FIRST = 296;
constexpr int32_t BEAR_DEATH_FIRST = 328;
constexpr int32_t BEAR_DEATH_LAST = 336;
constexpr int32_t BEAR_FALL_FIRST = 312;
constexpr int32_t BEAR_FALL_LAST = 328;

// Three wall-clock throttles shared by all animals of a kind: they only
// decide whether a sound plays, never anything in the world.
constexpr uint32_t ANIMAL_WARNING_GAP_MS = 90000;
constexpr uint32_t WOLF_HOWL_GAP_MS = 10000;
// The primed flag marks that a time was stored, so a stored 0 is not mistaken for an unused stamp.
struct Stamp {
    bool primed = false;
    uint32_t ms = 0;
};
Stamp g_wolf_warning, g_bear_warning, g_wolf_howl;

// True (and the stamp renewed) when more than the gap has passed since the
// stamp last let a sound through; the first call always passes.
bool stamp_due(Stamp& s, uint32_t gap) {
    // Without a host there is no clock: the answer is no and the stamp stays as it was.
    Host* h = host();
    if (h == nullptr) return false;
    const uint32_t now = h->millis();
    // The unsigned difference stays right when the millisecond counter wraps round. A gap of
    // exactly 90000 still blocks; 90001 passes.
    if (s.primed && now - s.ms <= gap) return false;
    s.primed = true;
    s.ms = now;
    return true;
}

// A position is held for several ticks when there is a frame delay, so the frame_advanced test
// makes a sound start once on arrival instead of on each tick of the hold.
bool advanced_to(const Chimp& c, int32_t position) { return c.anim_frame_no == position && c.frame_advanced != 0; }

// The group of the animal while its link holds, else nullptr.
Tribe* group_of_animal(const Chimp& c) {
    // The serial is compared before the slot is used, because a group slot may meanwhile belong to
    // another group. Callers must accept nullptr, which stands for an animal on its own.
    if (c.tribe <= 0 || group_serial_matches(c.tribe, c.tribe_serial) == 0) return nullptr;
    return g_tribe_table.live(c.tribe);
}

bool member_killed(const Chimp& c) {
    const Tribe* t = group_of_animal(c);
    return t != nullptr && t->member_killed != 0;
}

// One facing step toward the group's leader.
void turn_to_leader(int32_t slot, const Chimp& c) {
    const Tribe* t = group_of_animal(c);
    // The leader has nobody to turn to, and leader 0 means there is none.
    if (t == nullptr || t->leader == 0 || t->leader == slot) return;
    g_chimp_manager.turn_chimp_toward_chimp(slot, t->leader);
}

// Every tick, before the state: the kind's count, no speed bonus, the
// fade-in of a new animal.
void animal_tick_start(Chimp& c, int32_t counter) {
    ++g_lords_state.game.animal_counts[counter];
    // The bonus lasts one tick only, so a state that wants the animal to hurry has to set it again
    // each time. Fading in is skipped during AI_FADE_OUT because fade_away counts the same field
    // upwards.
    c.speed_bonus = 0;
    if (c.fade > 0 && c.ai_status != AI_FADE_OUT) --c.fade;
}

void lower_hunt_pause(Chimp& c) {
    if (c.hunt_pause != 0) --c.hunt_pause;
}

// A death animation: frames from `first` + entry, the end frame held, then
// the carcass.
void play_death(Chimp& c, const FrameTable& table, int32_t first, int32_t last, int32_t delay) {
    // Death frames have no facing rows, so the facing is dropped and entries count single frames:
    // with first 800, entry 24 shows 824.
    c.facing = 0;
    c.frame_layout = 0;
    c.frame_delay = static_cast<int16_t>(delay);
    if (play_frames(c, table, first, last, false) != 0) return;
    c.anim_frame_no = 0;
    // The carcass counts its lifetime in state_ticks, so it must start from 0 here.
    c.state_ticks = 0;
    c.ai_status = AI_ANIMAL_CARCASS;
}

void carcass(Chimp& c, int32_t lifetime) {
    // The count is raised before the test, so the state ends on call lifetime + 1: with a lifetime
    // of 100, on the 101st.
    if (++c.state_ticks <= lifetime) return;
    c.state_ticks = 0;
    // The fade starts from fully visible, and the cleared state_ticks lets fade_away count its own
    // 33 ticks.
    c.fade = 0;
    c.ai_status = AI_FADE_OUT;
}

void fade_away(Chimp& c) {
    // From 0, the fade reaches its limit of 32 on the 32nd tick and the slot is given up on the
    // 33rd, once the animal has been drawn at full fade.
    if (c.fade < 32) ++c.fade;
    if (++c.state_ticks > 32) c.status = CHIMP_REMOVED;
}

// The shared end of every animal: 117 then 110. True when it handled the
// state.
bool animal_end(Chimp& c, int32_t lifetime) {
    // A state that is neither carcass nor fade leaves the animal untouched and returns false.
    if (c.ai_status == AI_ANIMAL_CARCASS) {
        carcass(c, lifetime);
        return true;
    }
    if (c.ai_status == AI_FADE_OUT) {
        fade_away(c);
        return true;
    }
    return false;
}

bool is_death(int32_t s) { return s >= AI_DEATH_FIRST && s <= AI_DEATH_BURNING; }

// ---------------------------------------------------------------------------
// Deer.

struct DeerLook {
    int32_t base;   // B
    int32_t graze;  // B + G
    int32_t lying;  // first frame of lying down
    bool young;
};

// Turns the variant into frame numbers; a variant above 2 is drawn as variant 0. Variant 0 gives
// base 1, grazing 257 and lying 321; the young deer, whose walk and run rows are shorter, gives
// 945, 1073 and 1137.
DeerLook deer_look(const Chimp& c) {
    const int32_t v = c.variant <= DEER_YOUNG ? c.variant : 0;
    const bool young = v == DEER_YOUNG;
    const int32_t b = DEER_BASE[v];
    return {b, b + (young ? 128 : 256), b + (young ? 192 : 320), young};
}

FrameTable deer_graze_table(int32_t sub) {
    if (sub == 1 || sub == 3) return table_of(DEER_GRAZE_137);
    if (sub == 2) return table_of(DEER_GRAZE_106);
    return table_of(DEER_GRAZE_82);
}
// Must pick the same table as deer_graze_table for each sub-state, or the head would be raised
// from an entry that was not the last one shown.
int32_t deer_graze_last(int32_t sub) {
    if (sub == 1 || sub == 3) return last_entry(DEER_GRAZE_137);
    if (sub == 2) return last_entry(DEER_GRAZE_106);
    return last_entry(DEER_GRAZE_82);
}

// Grazing (203) and watching (204): the graze frames; at the end the first
// graze frame, the next sub-state and the decision. `Chimp.anim_offset`
// keeps the last entry shown, where the head is raised from.
void deer_graze_or_watch(Chimp& c, const DeerLook& look, bool grazing) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    // Other states use anim_sub_state with their own ranges, so a value outside 0 to 3 starts the
    // round again.
    if (c.anim_sub_state < 0 || c.anim_sub_state > 3) c.anim_sub_state = 0;
    FrameTable table;
    int32_t last;
    if (grazing) {
        c.alarm_count = 0;
        // Tells deer_walk that the head has to come up before the deer may set off.
        c.head_down = 1;
        table = deer_graze_table(c.anim_sub_state);
        last = deer_graze_last(c.anim_sub_state);
    } else if (c.anim_sub_state == 0 || c.anim_sub_state == 2) {
        table = table_of(DEER_WATCH_58);
        last = last_entry(DEER_WATCH_58);
    } else {
        table = table_of(DEER_WATCH_120);
        last = last_entry(DEER_WATCH_120);
    }
    if (play_frames(c, table, look.graze - 8, look.graze + c.view_facing, true) != 0) return;
    c.anim_offset = last;
    c.gfx_no = look.graze + c.view_facing;
    c.anim_frame_no = 0;
    // Grazing and watching share this round of 0, 1, 2, 3, 0, so pieces of different length follow
    // each other: grazing lasts 82, 137, 106 and then 137 entries.
    c.anim_sub_state = static_cast<int16_t>(c.anim_sub_state >= 3 ? 0 : c.anim_sub_state + 1);
    c.ai_status = AI_DECIDE;
}

void deer_decide(int32_t slot, Chimp& c) {
    c.frame_layout = 0;
    // At a safe distance the deer faces its leader and follows the herd's task, lying down or
    // grazing; a deer without a group grazes.
    if (c.enemyD > DEER_SAFE_DISTANCE) {
        turn_to_leader(slot, c);
        const Tribe* herd = group_of_animal(c);
        c.ai_status = herd != nullptr && herd->task == TRIBE_TASK_HERD_LIES_DOWN ? AI_ANIMAL_REST : AI_ANIMAL_GRAZE;
        return;
    }
    c.ai_status = AI_ANIMAL_WATCH;
    // Grazing, lying, walking and herding clear alarm_count, so it counts watches with no calmer
    // state between them. Past the limit the whole group is spread, not just this deer; one
    // without a group goes on watching.
    if (++c.alarm_count > DEER_ALARM_LIMIT && c.tribe > 0 && group_of_animal(c) != nullptr)
        spread_group_around_leader(c.tribe);
}

void deer_lying(Chimp& c, const DeerLook& look) {
    c.alarm_count = 0;
    c.frame_delay = 4;
    c.frame_layout = 0;
    // The seated flag splits the state in two: lying down is played once and sets it, after which
    // the resting table runs.
    if (c.seated == 0) {
        if (play_frames(c, table_of(DEER_LIE_DOWN), look.lying - 8, look.lying + 88 + c.view_facing, true) != 0) return;
        c.seated = 1;
        c.anim_frame_no = 0;
        c.gfx_no = look.lying + 88 + c.view_facing;
        return;
    }
    if (play_frames(c, table_of(DEER_RESTING), look.lying - 8, look.lying + 96 + c.view_facing, true) != 0) return;
    // Resting starts over without going back to the decision, so a lying deer stays in this state
    // until something else changes ai_status.
    c.anim_frame_no = 0;
}

void deer_walk(int32_t slot, Chimp& c, const DeerLook& look) {
    c.alarm_count = 0;
    if (c.head_down != 0) {
        // The head comes up first, one graze entry per frame advance.
        c.base_step_delay = 20;
        c.frame_layout = 0;
        c.frame_delay = 5;
        // Runs the grazing rows backwards. From anim_offset 6 the next advance gives 5, drawn 8 x
        // 4 = 32 frames above the first grazing row; at 0 the flags are cleared, and walking
        // frames begin on the next tick.
        if (c.frame_advanced != 0 && c.anim_offset > 0) --c.anim_offset;
        if (c.anim_offset > 0) {
            c.gfx_no = look.graze + c.view_facing + 8 * (c.anim_offset - 1);
            return;
        }
        c.head_down = 0;
        c.seated = 0;
        c.anim_sub_state = 0;
        return;
    }
    const int32_t left = c.path_length - c.path_step;
    // After a loss the herd runs, but only while two or more steps remain: on a path of 10 the
    // deer runs up to step 8 and walks from step 9. The walking branch sets no step delay because
    // behave_deer has already set it this tick.
    if (member_killed(c) && left >= 2) {
        c.speed_bonus = 1;
        c.march_delay = 0;
        c.base_frame = look.base + (look.young ? 64 : 128);
        c.frame_layout = look.young ? 9 : 16;
        c.base_step_delay = look.young ? 2 : 1;
    } else {
        c.base_frame = look.base;
        c.frame_layout = look.young ? 9 : 8;
    }
    if (g_chimp_manager.chimp_route_finished(slot) != 1) return;
    c.anim_frame_no = 0;
    c.anim_sub_state = 0;
    c.ai_status = AI_DECIDE;
}

void deer_death(Chimp& c, const DeerLook& look) {
    if (c.ai_status == AI_DEATH_FIRST) {
        const int32_t v = c.variant <= DEER_YOUNG ? c.variant : 0;
        const FrameTable t = v == 0   ? table_of(DEER_DEATH_34)
                             : v == 1 ? table_of(DEER_DEATH_36)
                                      : table_of(DEER_DEATH_42);
        // The sound waits for the body to reach the ground instead of starting with the animation.
        // For the young deer, position 29 lies beyond the 24 moving entries, in the held end
        // frame.
        if (advanced_to(c, look.young ? 29 : 15)) play_effect_at(c.tile_x, c.tile_y, SFX_DEER_FALL);
        const int32_t first = look.base + (look.young ? 320 : 448);
        play_death(c, t, first - 1, first + 23, 2);
        return;
    }
    const int32_t v = c.variant <= DEER_YOUNG ? c.variant : 0;
    // The other deaths use 12 frames for each variant, stored after all three deer blocks: they
    // begin at 1289, 1301 and 1313.
    const int32_t first = 1289 + 12 * v;
    play_death(c, table_of(DEER_FALL), first - 1, first + 11, 2);
}

// ---------------------------------------------------------------------------
// Wolf, cage dog and bear.

bool prey_still_there(const Chimp& c) {
    // The target is only a slot number, and the slot may have been given to someone else. The
    // serial in order_serial tells the two apart; prey that is dying or hidden counts as gone too.
    const Chimp* p = chimp_at(c.hunt_target);
    return c.hunt_target > 0 && p != nullptr && p->status != CHIMP_FREE && p->serial == c.order_serial &&
           p->dying == 0 && in_death_animation(c.hunt_target) == 0 && p->hidden == 0;
}

void back_to_decide(Chimp& c) {
    c.hunt_target = 0;
    c.anim_frame_no = 0;
    // One random bit chooses which of the two rest or sit lengths comes first, so animals that
    // stop together do not all move alike.
    c.anim_sub_state = static_cast<int16_t>(c.random & 1);
    c.ai_status = AI_DECIDE;
}

// State 207 of the wolf and the cage dog.
void wolf_hunt(int32_t slot, Chimp& c) {
    c.frame_layout = 16;
    c.base_step_delay = 2;
    c.anim_frame_no = 0;
    // A set phase asks for a new route. It is set again when a route ends, so the wolf runs to
    // where the prey was, then plans anew to where it is now. Lost prey or a failed route ends the
    // hunt.
    if (c.phase != 0) {
        c.phase = 0;
        const Chimp* p = prey_still_there(c) ? chimp_at(c.hunt_target) : nullptr;
        if (p == nullptr || g_chimp_manager.walk_to_tile(slot, p->tile_x, p->tile_y, ROUTE_NEW_SEARCH) == 0)
            c.hunt_target = 0;
    }
    if (c.hunt_target == 0) {
        back_to_decide(c);
        return;
    }
    // A long chase opens at a trot: on a path of 12, steps 0 to 3 trot and the rest is run. A path
    // of 8 or less is run from the first step.
    if (c.path_length > TROT_PATH_MIN && c.path_step < TROT_STEPS) {
        c.speed_bonus = 0;
        c.base_frame = WOLF_TROT_FRAME;
        c.base_step_delay = 2;
    } else {
        c.speed_bonus = 1;
        c.march_delay = 0;
        c.base_step_delay = 1;
        c.base_frame = WOLF_RUN_FRAME;
    }
    if (g_chimp_manager.chimp_route_finished(slot) == 1) c.phase = 1;
}

FrameTable wolf_bite_table(int32_t sub) {
    switch (sub) {
        case 0: return table_of(WOLF_BITE_3);
        case 1: return table_of(WOLF_BITE_9);
        case 2: return table_of(WOLF_BITE_17);
        case 3: return table_of(WOLF_BITE_8);
        default: return table_of(WOLF_BITE_6);
    }
}

// True only when the victim belongs to the player at this machine; player 0 does not count. It
// reads melee_target, so it has to be asked while the fight still stands.
bool bitten_is_local(const Chimp& c) {
    const Chimp* v = chimp_at(c.melee_target);
    return c.melee_target != 0 && v != nullptr && v->player != 0 && v->player == g_net_session.local_slot;
}

// State 106 of the wolf and the cage dog.
void wolf_bite(int32_t slot, Chimp& c, bool cage_dog) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    // The longest bite table has 17 entries, so a position above 50 was left by another animation
    // and the bite starts from the beginning.
    if (c.anim_frame_no > WOLF_BITE_FRAME_RESET) c.anim_frame_no = 0;
    if (c.anim_sub_state < 0 || c.anim_sub_state > WOLF_BITE_SUBSTATES) c.anim_sub_state = 0;
    if (advanced_to(c, 1)) play_effect_at(c.tile_x, c.tile_y, SFX_WOLF_ATTACK);
    if (play_frames(c, wolf_bite_table(c.anim_sub_state), WOLF_BITE_FIRST, WOLF_BITE_FIRST + 8 + c.view_facing, true) !=
        0)
        return;
    // After 4 the round goes back to 1, so the short table of sub-state 0 can only open a fight:
    // 0, 1, 2, 3, 4, 1.
    c.anim_sub_state = static_cast<int16_t>(c.anim_sub_state >= WOLF_BITE_SUBSTATES ? 1 : c.anim_sub_state + 1);
    c.anim_frame_no = 0;
    // Read before resume_after_fight, which may change the target the answer depends on.
    const bool local = bitten_is_local(c);
    resume_after_fight(slot);
    // Hunger belongs to the pack, so one bite feeds all of it, while the pause holds back only the
    // wolf that bit.
    if (Tribe* pack = group_of_animal(c)) pack->pack_hunger = 0;
    c.hunt_pause = static_cast<int16_t>(cage_dog ? CAGE_DOG_BITE_PAUSE : WOLF_BITE_PAUSE);
    // The stamp is asked last, because asking renews it: a bite on someone else's person must not
    // use up the warning.
    if (!cage_dog && local && stamp_due(g_wolf_warning, ANIMAL_WARNING_GAP_MS))
        g_sound_director.play_speech("General_Warning8.wav");
}

// The ending of resting and sitting.
void rest_done(Chimp& c) {
    c.anim_sub_state = static_cast<int16_t>(c.anim_sub_state == 0 ? 1 : 0);
    c.anim_frame_no = 0;
    // Resting and sitting share this flag, so an animal that changes from one to the other goes
    // straight to the held pose without the lying-down or sitting-down frames.
    c.seated = 1;
    c.ai_status = AI_DECIDE;
}

void wolf_rest(Chimp& c) {
    c.frame_layout = 0;
    c.frame_delay = 3;
    FrameTable t = table_of(WOLF_LIE_DOWN);
    if (c.seated != 0) {
        t = c.anim_sub_state == 1 ? table_of(WOLF_REST_116) : table_of(WOLF_REST_72);
        if (c.anim_sub_state == 1 && advanced_to(c, WOLF_PANT_POSITION))
            play_effect_at(c.tile_x, c.tile_y, SFX_PANT_LICK);
    }
    if (play_frames(c, t, WOLF_REST_FIRST, WOLF_REST_LAST + c.view_facing, true) != 0) return;
    rest_done(c);
}

void wolf_sit(Chimp& c, bool cage_dog) {
    c.frame_layout = 0;
    c.frame_delay = 4;
    FrameTable t = table_of(WOLF_SIT_DOWN);
    if (c.seated != 0) {
        if (cage_dog) {
            t = table_of(CAGE_DOG_SIT_45);
        } else {
            t = c.anim_sub_state == 1 ? table_of(WOLF_SIT_131) : table_of(WOLF_SIT_75);
            // The gap is tested only on the tick the position arrives, so a sitting wolf does not
            // renew the shared howl stamp without howling.
            if (advanced_to(c, WOLF_HOWL_POSITION) && stamp_due(g_wolf_howl, WOLF_HOWL_GAP_MS))
                play_effect_at(c.tile_x, c.tile_y, SFX_LONE_WOLF);
        }
    }
    if (play_frames(c, t, WOLF_SIT_FIRST, WOLF_SIT_LAST + c.view_facing, true) != 0) return;
    rest_done(c);
}

// States 101 and 120: the walk, at a run when the group lost a member.
void hunter_walk(int32_t slot, Chimp& c, int32_t run_bonus, int32_t walk_bonus, bool run_frames) {
    c.anim_frame_no = 0;
    c.frame_layout = 16;
    // The loss of a member makes the survivors hurry. The wolf and the cage dog change to running
    // frames with a bonus of 2; the bear gets a bonus of 1 and keeps its walking frames.
    if (member_killed(c)) {
        c.base_step_delay = 1;
        c.march_delay = 0;
        c.speed_bonus = static_cast<int16_t>(run_bonus);
        c.base_frame = run_frames ? WOLF_RUN_FRAME : WOLF_WALK_FRAME;
    } else {
        c.base_step_delay = 3;
        c.speed_bonus = static_cast<int16_t>(walk_bonus);
        c.base_frame = WOLF_WALK_FRAME;
    }
    if (g_chimp_manager.chimp_route_finished(slot) != 1) return;
    c.anim_frame_no = 0;
    c.anim_sub_state = static_cast<int16_t>(c.random & 1);
    c.ai_status = AI_DECIDE;
}

void wolf_death(Chimp& c) {
    if (advanced_to(c, 1)) play_effect_at(c.tile_x, c.tile_y, SFX_WOLF_DIES);
    // Frames 801 to 824 serve the first death state and 825 to 832 all the others, so neither
    // shows a frame of the other.
    if (c.ai_status == AI_DEATH_FIRST) play_death(c, table_of(WOLF_DEATH_MISSILE), 800, 824, 2);
    else play_death(c, table_of(WOLF_DEATH_OTHER), 824, 832, 2);
}

void wolf_decide(int32_t slot, Chimp& c) {
    c.frame_layout = 0;
    turn_to_leader(slot, c);
    Tribe* pack = group_of_animal(c);
    // A held pack does not look for prey and does not grow hungrier.
    const bool held = pack != nullptr && pack->herd_held != 0;
    int32_t prey = 0;
    if (c.hunt_pause == 0 && !held) {
        if (pack != nullptr && pack->herd_released != 0) {
            prey = nearest_prey(RELEASED_PACK_RANGE, 1, c.tile_x, c.tile_y);
        } else if (pack != nullptr) {
            // Each deciding wolf that is not pausing adds 1 to the shared count, so a larger pack
            // grows hungry sooner. The cap keeps the 16-bit count from overflowing into a negative
            // value, which would read as well fed.
            if (pack->pack_hunger < INT16_MAX) ++pack->pack_hunger;
            // Starving is tested first so that it wins over hungry. A wolf without a group gets no
            // prey from either branch and just rests.
            if (pack->pack_hunger >= WOLF_STARVING) prey = nearest_prey(WOLF_PEOPLE_RANGE, 1, c.tile_x, c.tile_y);
            else if (pack->pack_hunger >= WOLF_HUNGRY) prey = nearest_prey(WOLF_ANIMAL_RANGE, 0, c.tile_x, c.tile_y);
        }
    }
    // A hunt that started has set its own state, so returning here keeps the lines below from
    // overwriting it. If it could not start, the wolf rests or sits as if no prey had been found.
    if (prey != 0 && start_hunt(slot, prey) != 0) return;
    if (held) {
        // The lowest bit of the game clock chooses, so held wolves that decide on the same tick
        // take the same pose.
        c.ai_status = (g_lords_state.game.game_clock & 1) != 0 ? AI_ANIMAL_SIT : AI_ANIMAL_REST;
        return;
    }
    c.ai_status = pack != nullptr && pack->pack_hunger >= WOLF_STARVING ? AI_ANIMAL_SIT : AI_ANIMAL_REST;
}

void cage_dog_decide(int32_t slot, Chimp& c) {
    c.frame_layout = 0;
    turn_to_leader(slot, c);
    // Unlike the wolf, the cage dog needs neither a group nor hunger: once its pause is over it
    // hunts whatever is in range.
    if (c.hunt_pause == 0) {
        const int32_t prey = nearest_prey(RELEASED_PACK_RANGE, 1, c.tile_x, c.tile_y);
        if (prey != 0 && start_hunt(slot, prey) != 0) return;
    }
    c.ai_status = AI_ANIMAL_SIT;
}

// The wolf and the cage dog share everything past the decision.
void wolf_state(int32_t slot, Chimp& c, bool cage_dog) {
    switch (c.ai_status) {
        case AI_DECIDE: cage_dog ? cage_dog_decide(slot, c) : wolf_decide(slot, c); return;
        case AI_HUNTING: wolf_hunt(slot, c); return;
        case AI_FIGHTING: wolf_bite(slot, c, cage_dog); return;
        case AI_ANIMAL_REST: wolf_rest(c); return;
        case AI_ANIMAL_SIT: wolf_sit(c, cage_dog); return;
        case AI_WALK_TO_ORDER:
        case AI_WANDER: hunter_walk(slot, c, 2, cage_dog ? 1 : 0, true); return;
        default:
            // Death states form a range and cannot be listed as single cases. A state that is
            // neither a death nor part of the shared end does nothing.
            if (is_death(c.ai_status)) wolf_death(c);
            else animal_end(c, WOLF_CARCASS_TICKS);
            return;
    }
}

// ---------------------------------------------------------------------------
// Bear.

void bear_hunt(int32_t slot, Chimp& c) {
    c.frame_layout = 16;
    c.anim_frame_no = 0;
    if (c.phase != 0) {
        c.phase = 0;
        // Only lost prey ends the bear's hunt. When no route is found the target is kept, and
        // phase is set again once the route counts as finished, whereas the wolf gives up at once.
        if (!prey_still_there(c)) {
            c.order_target = 0;
            back_to_decide(c);
            return;
        }
        const Chimp* p = chimp_at(c.hunt_target);
        // A walk that cannot be planned now is tried again later.
        g_chimp_manager.walk_to_tile(slot, p->tile_x, p->tile_y, ROUTE_NEW_SEARCH);
    }
    if (c.hunt_target == 0) {
        c.order_target = 0;
        back_to_decide(c);
        return;
    }
    c.march_delay = 0;
    c.speed_bonus = 0;
    c.base_step_delay = 1;
    c.base_frame = 1;
    if (g_chimp_manager.chimp_route_finished(slot) == 1) c.phase = 1;
}

void bear_maul(int32_t slot, Chimp& c) {
    c.frame_delay = 2;
    c.frame_layout = 0;
    if (advanced_to(c, 1)) play_effect_at(c.tile_x, c.tile_y, SFX_BEAR_ATTACK);
    // The first attack may use the short table of 21 entries; after it the sub-state stays at 1,
    // which selects the table of 42.
    const FrameTable t = c.anim_sub_state == 0 ? table_of(BEAR_MAUL_21) : table_of(BEAR_MAUL_42);
    if (play_frames(c, t, BEAR_MAUL_FIRST, BEAR_MAUL_FIRST + 8 + c.view_facing, true) != 0) return;
    c.anim_sub_state = 1;
    c.anim_frame_no = 0;
    const bool local = bitten_is_local(c);
    resume_after_fight(slot);
    c.hunt_pause = BEAR_BITE_PAUSE;
    if (Tribe* group = group_of_animal(c)) group->pack_hunger = 0;
    // The speech and the minimap alert share one stamp, so within the gap further attacks bring
    // neither.
    if (local && stamp_due(g_bear_warning, ANIMAL_WARNING_GAP_MS)) {
        g_sound_director.play_speech("General_Warning9.wav");
        minimap_add_alert(c.tile_x, c.tile_y);
    }
}

void bear_rest(Chimp& c) {
    c.frame_delay = 5;
    c.frame_layout = 0;
    FrameTable t = table_of(BEAR_LIE_DOWN);
    if (c.seated != 0) t = c.anim_sub_state == 1 ? table_of(BEAR_REST_140) : table_of(BEAR_REST_144);
    // The bear's rest frames have no facing rows: entry 1 shows 297, and the resting entries 9 to
    // 12 show 305 to 308.
    if (play_frames(c, t, BEAR_REST_FIRST, BEAR_REST_FIRST + 1, false) != 0) return;
    rest_done(c);
}

void bear_death(Chimp& c) {
    if (c.ai_status == AI_DEATH_FIRST) {
        if (advanced_to(c, 1)) play_effect_at(c.tile_x, c.tile_y, SFX_BEAR_DIES);
        play_death(c, table_of(BEAR_DEATH_MISSILE), BEAR_DEATH_FIRST, BEAR_DEATH_LAST, 4);
        return;
    }
    if (advanced_to(c, 2)) play_effect_at(c.tile_x, c.tile_y, SFX_BEAR_DIES);
    // These deaths use frames 313 to 328, just below the 329 to 336 of the first death state.
    play_death(c, table_of(BEAR_DEATH_OTHER), BEAR_FALL_FIRST, BEAR_FALL_LAST, 4);
}

// ---------------------------------------------------------------------------
// Rabbit.

// The crops of the rabbit's tile and its four neighbours N, E, S and W.
void eat_crops(const Chimp& c) {
    WorldMap& m = g_world_map;
    // The row is needed to find neighbours, so both tile and row must lie on the map before
    // anything is touched.
    if (c.tile <= 0 || c.tile >= MAP_TILES || c.tile_y < 0 || c.tile_y >= MAP_ROWS) return;
    constexpr int32_t SIDES[4] = {0, 2, 4, 6};
    auto eat = [&](int32_t t) {
        // The flag test matters because wall_damage is a general map array: without it, a rabbit
        // passing a wall would clear that wall's damage. Neighbours off the map are dropped by the
        // range test.
        if (t > 0 && t < MAP_TILES && (m.tile_flags[t] & (TILE_FIELD_WHEAT | TILE_FIELD_HOPS)) != 0)
            m.wall_damage[t] = 0;
    };
    eat(c.tile);
    for (const int32_t d : SIDES) eat(neighbour_of(m, c.tile, c.tile_y, d));
}

FrameTable rabbit_nibble_table(int32_t pick) {
    switch (pick) {
        case 1: return table_of(RABBIT_NIBBLE_31);
        case 2: return table_of(RABBIT_NIBBLE_33);
        case 3: return table_of(RABBIT_NIBBLE_35);
        default: return table_of(RABBIT_NIBBLE_16);
    }
}

// ---------------------------------------------------------------------------
// Crow and seagull.

void behave_bird() {
    // Birds skip animal_tick_start, so they are not added to animal_counts; the bonus reset and
    // the fade-in are repeated here instead.
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    c.speed_bonus = 0;
    if (c.fade > 0 && c.ai_status != AI_FADE_OUT) --c.fade;
    switch (c.ai_status) {
        case AI_DECIDE:
            c.frame_layout = 0;
            c.base_frame = 1;
            c.gfx_no = c.view_facing + 1;
            // It hops about a few times, then flies off and is gone.
            if (c.anim_sub_state < 0) c.anim_sub_state = 0;
            // The limit is tested first, so no route is planned for a bird that is about to leave.
            // A bird that finds no route leaves early.
            if (c.anim_sub_state >= BIRD_WANDERS ||
                g_chimp_manager.walk_wander_route(slot, 0, WANDER_ONE_WAY, WANDER_LOOSE) == 0) {
                c.state_ticks = 0;
                c.ai_status = AI_FADE_OUT;
                return;
            }
            // Counts only wanders that really began, since a failed route has already returned.
            ++c.anim_sub_state;
            c.ai_status = AI_WANDER;
            return;
        case AI_WANDER:
            c.frame_layout = 16;
            c.base_frame = 1;
            if (g_chimp_manager.chimp_is_standing(slot) != 0) c.ai_status = AI_DECIDE;
            return;
        // Fading out and all other states of the bird go to the shared behaviour, which is why
        // state_ticks was cleared before AI_FADE_OUT was set.
        default: behave_shared(); return;
    }
}

}  // namespace

// Folds 16 random values into colours 0 to 8. Values up to 8 stand for themselves and the rest are
// mapped back: a random 26 gives 10, which becomes colour 3. Colour 3 comes up 4 times in 16,
// colours 2, 4, 6 and 8 twice, and 0, 1, 5 and 7 once.
int32_t rabbit_colour(int32_t random) {
    const int32_t v = random & 15;
    switch (v) {
        case 9: return 2;
        case 10:
        case 11:
        case 15: return 3;
        case 12: return 4;
        case 13: return 6;
        case 14: return 8;
        default: return v;
    }
}

void behave_deer() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    animal_tick_start(c, ANIMAL_COUNT_DEER);
    // Set again each tick, giving 1, 2 or 3 by variant, so the slow step of a rising head or the
    // quick step of a flight does not outlast its tick.
    c.base_step_delay = static_cast<int16_t>(c.variant + 1);
    const DeerLook look = deer_look(c);
    switch (c.ai_status) {
        case AI_DECIDE: deer_decide(slot, c); return;
        case AI_ANIMAL_GRAZE: deer_graze_or_watch(c, look, true); return;
        case AI_ANIMAL_WATCH: deer_graze_or_watch(c, look, false); return;
        case AI_ANIMAL_REST: deer_lying(c, look); return;
        case AI_WALK_TO_ORDER: deer_walk(slot, c, look); return;
        case AI_HERD:
            // Moving with the herd counts as calm, so the alarm starts again from 0.
            c.alarm_count = 0;
            behave_shared();
            return;
        default:
            if (is_death(c.ai_status)) deer_death(c, look);
            else animal_end(c, DEER_CARCASS_TICKS);
            return;
    }
}

void behave_wolf() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    animal_tick_start(c, ANIMAL_COUNT_WOLVES);
    lower_hunt_pause(c);
    // A released pack loses its hold and its pauses on each tick, before the state runs, so the
    // decision below already sees wolves free to hunt.
    if (Tribe* pack = group_of_animal(c); pack != nullptr && pack->herd_released != 0) {
        c.hunt_pause = 0;
        pack->herd_held = 0;
    }
    wolf_state(slot, c, false);
}

void behave_cage_dog() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    animal_tick_start(c, ANIMAL_COUNT_CAGE_DOGS);
    lower_hunt_pause(c);
    wolf_state(slot, c, true);
}

void behave_bear() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    animal_tick_start(c, ANIMAL_COUNT_BEARS);
    lower_hunt_pause(c);
    switch (c.ai_status) {
        case AI_DECIDE: {
            c.frame_layout = 0;
            turn_to_leader(slot, c);
            // Hunger plays no part in the bear's choice: only its own pause stops the search, so a
            // bear without a group hunts as well.
            const int32_t prey = c.hunt_pause == 0 ? nearest_prey_for_bear(BEAR_RANGE, c.tile_x, c.tile_y) : 0;
            if (prey != 0 && start_hunt(slot, prey) != 0) return;
            c.ai_status = AI_ANIMAL_REST;
            return;
        }
        case AI_HUNTING: bear_hunt(slot, c); return;
        case AI_FIGHTING: bear_maul(slot, c); return;
        case AI_ANIMAL_REST: bear_rest(c); return;
        case AI_WALK_TO_ORDER:
        case AI_WANDER: hunter_walk(slot, c, 1, 0, false); return;
        default:
            if (is_death(c.ai_status)) bear_death(c);
            else animal_end(c, BEAR_CARCASS_TICKS);
            return;
    }
}

void behave_rabbit() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    animal_tick_start(c, ANIMAL_COUNT_RABBITS);
    // Worked out again each tick, so a rabbit keeps its colour for as long as its random value
    // stays the same.
    c.param = static_cast<int16_t>(rabbit_colour(c.random));
    eat_crops(c);
    switch (c.ai_status) {
        case AI_DECIDE:
            c.frame_layout = 0;
            if (c.enemyD > 0) {
                // Only rabbits in odd slots turn to the leader, so a group does not all face the
                // same way.
                if ((slot & 1) != 0) turn_to_leader(slot, c);
                c.ai_status = AI_ANIMAL_GRAZE;
            } else {
                c.ai_status = AI_ANIMAL_WATCH;
            }
            return;
        case AI_ANIMAL_GRAZE: {
            c.frame_delay = 2;
            c.frame_layout = 0;
            // The slot fixes the habit: three rabbits in four nibble, with tables of different
            // length, and the fourth uses the sitting rows. The table and the first frame must
            // come from the same pick.
            const int32_t pick = slot & 3;
            const int32_t first = pick == 3 ? RABBIT_SIT_FIRST : RABBIT_NIBBLE_FIRST;
            if (play_frames(c, rabbit_nibble_table(pick), first, first + 8 + c.view_facing, true) != 0) return;
            c.anim_frame_no = 0;
            c.ai_status = AI_DECIDE;
            return;
        }
        case AI_ANIMAL_WATCH: {
            c.frame_delay = 2;
            c.frame_layout = 0;
            const FrameTable t = c.anim_sub_state == 1 ? table_of(RABBIT_SIT_41) : table_of(RABBIT_SIT_35);
            if (play_frames(c, t, RABBIT_SIT_FIRST, RABBIT_SIT_FIRST + 8 + c.view_facing, true) != 0) return;
            c.anim_frame_no = 0;
            c.anim_sub_state = static_cast<int16_t>(c.anim_sub_state == 1 ? 0 : 1);
            c.ai_status = AI_DECIDE;
            return;
        }
        case AI_WALK_TO_ORDER:
        case AI_WANDER:
            c.frame_layout = 16;
            c.base_frame = 1;
            c.march_delay = 0;
            c.sloth = 0;
            c.frame_delay = 1;
            // Half of the rabbits step with a delay of 1 and half with 2, so a group spreads out
            // on the way.
            c.base_step_delay = static_cast<int16_t>((c.random & 1) + 1);
            if (g_chimp_manager.chimp_route_finished(slot) != 1) return;
            c.anim_frame_no = 0;
            c.anim_sub_state = 0;
            c.ai_status = AI_DECIDE;
            return;
        case AI_HERD: behave_shared(); return;
        default:
            if (is_death(c.ai_status)) {
                if (advanced_to(c, 1)) play_effect_at(c.tile_x, c.tile_y, SFX_RABBIT_DIES);
                // Both deaths share one table of 24 entries and differ only in the base: 385 to
                // 408 for the first death state, 409 to 432 for the others.
                const int32_t first = c.ai_status == AI_DEATH_FIRST ? RABBIT_DEATH_FIRST : RABBIT_FALL_FIRST;
                play_death(c, table_of(RABBIT_DEATH), first, first + 24, 4);
            } else {
                animal_end(c, RABBIT_CARCASS_TICKS);
            }
            return;
    }
}

// Crow and seagull act alike.
void behave_crow() { behave_bird(); }
void behave_seagull() { behave_bird(); }

}  // namespace vk
