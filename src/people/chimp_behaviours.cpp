#include "people/chimp_behaviours.h"

#include "buildings/lords.h"
#include "people/chimp_update.h"
#include "people/animals/farm_animals.h"
#include "people/animals/wild_animals.h"
#include "people/household/lady_jester.h"
#include "people/household/lord.h"
#include "people/service/service_folk.h"
#include "people/siege/engines.h"
#include "people/siege/ram.h"
#include "people/siege/shield.h"
#include "people/siege/siege_tents.h"
#include "people/siege/siege_tower.h"
#include "people/townsfolk/townsfolk.h"
#include "people/traders.h"
#include "people/tunneller.h"
#include "people/troops/engineer.h"
#include "people/troops/foot_troops.h"
#include "people/troops/ladderman.h"
#include "people/troops/shooters.h"
#include "people/workers/burning_man.h"
#include "people/workers/farmers.h"
#include "people/workers/food_processing.h"
#include "people/workers/hunter.h"
#include "people/workers/iron_miners.h"
#include "people/workers/peasant.h"
#include "people/workers/pitchman.h"
#include "people/workers/quarry_team.h"
#include "people/workers/weapon_workshops.h"
#include "people/workers/woodcutter.h"
#include "world/world_map.h"

#include <array>

namespace vk {

int32_t& animation_finished = g_chimp_manager.animation_finished;

namespace {

// Runs of frame entries: first..last in order, each entry `times` times.
template <size_t N>
struct Frames {
    std::array<int8_t, N> e{};
    size_t n = 0;
    constexpr void run(int32_t first, int32_t last, int32_t times = 1) {
        const int32_t step = first <= last ? 1 : -1;
        for (int32_t v = first;; v += step) {
            for (int32_t k = 0; k < times; ++k) e[n++] = static_cast<int8_t>(v);
            if (v == last) break;
        }
    }
    constexpr void held(int32_t v, int32_t times) {
        for (int32_t k = 0; k < times; ++k) e[n++] = static_cast<int8_t>(v);
    }
};

// 1..24, then 24 three more times, then the end (28 entries with the 0).
constexpr std::array<int8_t, 28> make_death() {
    Frames<28> f;
    f.run(1, 24);
    f.held(24, 3);
    f.held(0, 1);
    return f.e;
}
// 1..24, then 24 held 59 times (83 entries), then the end.
constexpr std::array<int8_t, 84> make_death_long() {
    Frames<84> f;
    f.run(1, 24);
    f.held(24, 59);
    f.held(0, 1);
    return f.e;
}
constexpr std::array<int8_t, 9> make_strike() {
    Frames<9> f;
    f.run(1, 8);
    f.held(0, 1);
    return f.e;
}

constexpr std::array<int8_t, 28> DEATH_ENTRIES = make_death();
constexpr std::array<int8_t, 84> DEATH_LONG_ENTRIES = make_death_long();
constexpr std::array<int8_t, 9> STRIKE_ENTRIES = make_strike();
constexpr std::array<int8_t, 2> HOLD_ENTRIES = {1, 0};

static_assert(DEATH_ENTRIES[23] == 24 && DEATH_ENTRIES[26] == 24 && DEATH_ENTRIES[27] == 0);
static_assert(DEATH_LONG_ENTRIES[82] == 24 && DEATH_LONG_ENTRIES[83] == 0);

// The death animations draw from the first frames of the sprite set until
// the type's own behaviour brings its frames.
constexpr int32_t DEATH_FIRST_FRAME = 0;
constexpr int32_t DEATH_LAST_FRAME = 24;
constexpr int32_t STRIKE_FIRST_FRAME = 0;
constexpr int32_t DEFAULT_WALK_FRAME = 1;
constexpr int32_t DEFAULT_WALK_LAYOUT = 16;

bool is_death_state(int32_t s) { return s >= AI_DEATH_FIRST && s <= AI_DEATH_BURNING; }

// A walking shared state: the walking layout while the route lasts; at its
// end (or when no route could be planned) the decision state. An ordered
// walk goes on to the state it was given to resume.
void walk_state_tick(int32_t slot, Chimp& c) {
    c.frame_layout = DEFAULT_WALK_LAYOUT;
    c.base_frame = DEFAULT_WALK_FRAME;
    if (g_chimp_manager.chimp_route_finished(slot) == 0) return;
    const bool ordered = c.ai_status == AI_WALK_TO_ORDER;
    c.speed_bonus = 0;
    c.anim_frame_no = 0;
    c.frame_layout = 0;
    c.ai_status = AI_DECIDE;
    // A resume state that walks again would only finish again at once.
    if (ordered && c.resume_ai_status != AI_WALK_TO_ORDER && c.resume_ai_status >= 0) c.ai_status = c.resume_ai_status;
}

void stand(Chimp& c) {
    c.frame_layout = 0;
    c.base_frame = 1;
    c.speed_bonus = 0;
    c.gfx_no = c.view_facing + 1;
}

}  // namespace

const FrameTable FRAMES_DEATH = {DEATH_ENTRIES.data(), static_cast<int32_t>(DEATH_ENTRIES.size())};
const FrameTable FRAMES_DEATH_LONG = {DEATH_LONG_ENTRIES.data(), static_cast<int32_t>(DEATH_LONG_ENTRIES.size())};
const FrameTable FRAMES_STRIKE = {STRIKE_ENTRIES.data(), static_cast<int32_t>(STRIKE_ENTRIES.size())};
const FrameTable FRAMES_HOLD = {HOLD_ENTRIES.data(), static_cast<int32_t>(HOLD_ENTRIES.size())};

int32_t frame_entry(const FrameTable& table, int32_t index) {
    if (table.entries == nullptr || index < 0 || index >= table.length) return 0;
    return table.entries[index];
}

int32_t play_frames(Chimp& c, const FrameTable& table, int32_t first, int32_t last, bool facing_rows) {
    return show_frame_entry(c, frame_entry(table, c.anim_frame_no), first, last, facing_rows);
}

int32_t show_frame_entry(Chimp& c, int32_t entry, int32_t first, int32_t last, bool facing_rows) {
    c.anim_offset = entry;
    if (entry > 0) {
        c.gfx_no = first + (facing_rows ? c.view_facing + 8 * entry : entry);
        return 1;
    }
    c.gfx_no = last;
    animation_finished = 1;
    return 0;
}

int32_t in_death_animation(int32_t chimp) {
    const Chimp* c = chimp_at(chimp);
    return c != nullptr && is_death_state(c->ai_status) ? 1 : 0;
}

void resume_after_fight(int32_t chimp) {
    Chimp* c = chimp_at(chimp);
    if (c == nullptr) return;
    // A target counts only while its slot still carries the serial and is in use.
    const Chimp* t = chimp_at(c->melee_target);
    if (t != nullptr && t->status != CHIMP_FREE && t->serial == c->melee_target_serial) return;
    g_chimp_manager.resume_walk(chimp);
    c->melee_target = 0;
    c->melee_target_serial = 0;
}

void start_fade_to_type(Chimp& c, int32_t type) {
    c.queued_type = static_cast<int16_t>(type);
    c.queued_ai_status = AI_DECIDE;
    c.ai_status = AI_FADE;
    c.fade = 0;
    c.fade_step = 1;
    c.resume_ai_status = AI_DECIDE;
    c.change_after_fade = 1;
    // The fade counts its 32 ticks from here, whatever the last state left.
    c.state_ticks = 0;
}

int32_t fade_in_step(Chimp& c) {
    if (c.change_after_fade == 0) return 0;
    if (c.fade == 0) {
        c.change_after_fade = 0;
        return 0;
    }
    --c.fade;
    return 1;
}

void fade_tick(Chimp& c) {
    int32_t f = c.fade + c.fade_step;
    if (f < 0) f = 0;
    if (f > 31) f = 31;
    c.fade = static_cast<uint8_t>(f);
    ++c.state_ticks;
    if (c.state_ticks < 32) return;
    c.state_ticks = 0;
    c.fade = 0;
    c.ai_status = c.resume_ai_status;
    if (c.change_after_fade == 0) return;
    if (c.fade_step > 0) {
        // The new type starts invisible and fades in at its state 0.
        c.status = CHIMP_TYPE_CHANGE;
        c.fade = 32;
    }
    // A fade in (step below 0) ends in the type's own arrival action.
}

void fade_out_tick(Chimp& c) {
    if (c.fade < 32) ++c.fade;
    // Removed when the count passes 32: on the 33rd tick of the fade.
    if (++c.state_ticks > 32) c.status = CHIMP_REMOVED;
}

bool leaves_carcass(int32_t type) { return (type >= PERSON_DEER && type <= PERSON_BEAR) || type == PERSON_CAGE_DOG; }

void death_tick(Chimp& c) {
    c.facing = 0;
    c.frame_layout = 0;
    c.frame_delay = 2;
    c.speed_bonus = 0;
    if (play_frames(c, FRAMES_DEATH, DEATH_FIRST_FRAME, DEATH_LAST_FRAME, false) != 0) return;
    c.state_ticks = 0;
    c.fade = 0;
    c.ai_status = leaves_carcass(c.type) ? AI_ANIMAL_CARCASS : AI_FADE_OUT;
}

void carcass_tick(Chimp& c) {
    ++c.state_ticks;
    if (c.state_ticks <= 500) return;
    c.state_ticks = 0;
    c.ai_status = AI_FADE_OUT;
}

void behave_shared() {
    const int32_t slot = current_chimp;
    Chimp* cp = chimp_at(slot);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    // Types that run their own end (the burning ones) still end here.
    if (c.dying != 0 && c.ai_status != AI_FADE_OUT &&
        !(c.ai_status >= AI_DEATH_FIRST && c.ai_status <= AI_ANIMAL_CARCASS)) {
        c.ai_status = AI_DEATH_FIRST;
        c.anim_frame_no = 0;
    }
    switch (c.ai_status) {
        case AI_DECIDE:
            fade_in_step(c);
            stand(c);
            return;
        case AI_WALK_TO_ORDER:
        case AI_WALK_TO_WALL:
        case AI_GO_TO_SPOT:
        case AI_WANDER:
        case AI_LEAVE_LINK:
        case AI_REPOSITION: walk_state_tick(slot, c); return;
        case AI_CLIMB_LINK:
            // The climb moves it and sets the climbing frame; the state
            // before is restored at the end.
            c.frame_layout = 0;
            fade_in_step(c);
            return;
        case AI_FIGHTING:
            c.frame_layout = 0;
            c.frame_delay = 1;
            if (play_frames(c, FRAMES_STRIKE, STRIKE_FIRST_FRAME, STRIKE_FIRST_FRAME + 1, true) == 0) {
                c.anim_frame_no = 0;
                resume_after_fight(slot);
            }
            return;
        case AI_STAND: stand(c); return;
        case AI_FADE: fade_tick(c); return;
        case AI_FADE_OUT: fade_out_tick(c); return;
        case AI_DEATH_FIRST:
        case AI_DEATH_FALL:
        case AI_DEATH_SLAIN:
        case AI_DEATH_OTHER:
        case AI_DEATH_FLIES:
        case AI_DEATH_BURNING: death_tick(c); return;
        case AI_ANIMAL_CARCASS: carcass_tick(c); return;
        case AI_HERD:
            c.frame_layout = DEFAULT_WALK_LAYOUT;
            c.base_frame = DEFAULT_WALK_FRAME;
            if (((g_lords_state.game.game_clock ^ c.random) & 127) == 0) {
                g_chimp_manager.walk_to_tile(slot, c.herd_point[0], c.herd_point[1], ROUTE_NEW_SEARCH);
                c.ai_status = AI_WALK_TO_ORDER;
            }
            return;
        default:
            // A state this behaviour does not handle (a step of another
            // type's own, a shared state such as hacking, moat work or a
            // work pause): the person stays in it with no animation of its
            // own until an order or its death moves it on; a fade-in still
            // ends, so nobody is left invisible.
            fade_in_step(c);
            c.frame_layout = 0;
            return;
    }
}

ChimpBehaviour chimp_behaviour_override[CHIMP_TYPES] = {};

// Every type has the shared minimum until its own behaviour is built.
const ChimpBehaviour chimp_behaviour_table[CHIMP_TYPES] = {
    behave_shared,
    behave_peasant,
    behave_burning_man,
    behave_woodcutter,
    behave_fletcher,
    behave_tunneler,
    behave_hunter,
    behave_quarry_mason,
    behave_quarry_grunt,
    behave_quarry_ox,
    behave_pitchman,
    behave_wheat_farmer,
    behave_hops_farmer,
    behave_apple_farmer,
    behave_cattle_farmer,
    behave_miller,
    behave_baker,
    behave_brewer,
    behave_poleturner,
    behave_blacksmith,
    behave_armourer,
    behave_tanner,
    behave_archer,
    behave_crossbowman,
    behave_spearman,
    behave_pikeman,
    behave_maceman,
    behave_swordsman,
    behave_knight,
    behave_ladderman,
    behave_engineer,
    behave_miner1,
    behave_miner2,
    behave_priest,
    behave_healer,
    behave_drunkard,
    behave_innkeeper,
    behave_monk,
    behave_shared,
    behave_catapult,
    behave_trebuchet,
    behave_mangonel,
    behave_trader,
    behave_trader_horse,
    behave_deer,
    behave_wolf,
    behave_rabbit,
    behave_bear,
    behave_crow,
    behave_seagull,
    behave_siege_tent,
    behave_cow,
    behave_dog,
    behave_fireman,
    behave_ghost,
    behave_lord,
    behave_lady,
    behave_jester,
    behave_siege_tower,
    behave_battering_ram,
    behave_portable_shield,
    behave_ballista,
    behave_chicken,
    behave_mother,
    behave_child,
    behave_juggler,
    behave_fire_eater,
    behave_cage_dog,
    behave_burning_animal_big,
    behave_burning_animal_small,
};
static_assert(sizeof chimp_behaviour_table / sizeof chimp_behaviour_table[0] == CHIMP_TYPES);

}  // namespace vk
