// The raw-material sites' handlers.
#include "buildings/raw_sites.h"

#include "buildings/entrances.h"
#include "buildings/footprints.h"
#include "buildings/goods_ledger.h"
#include "buildings/site_parts.h"
#include "buildings/structures.h"
#include "people/chimps.h"
#include "platform/core/random_table.h"
#include "platform/sound/sound_system.h"
#include "world/screen_order.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {
namespace {

Structure* current_building() { return g_structure_table.used(g_structure_table.current_slot); }

void sound_at(const Structure& s, int32_t effect) { play_effect_at(s.tile_x, s.tile_y, effect); }

bool one_of(int32_t v, std::initializer_list<int32_t> set) {
    for (int32_t e : set)
        if (e == v) return true;
    return false;
}

// One run of a part that plays a sequence of n steps: the frame of the
// step, then the step advances; 1 when the sequence has ended (index 0).
int32_t run_part(int32_t& index, int32_t& frame, int32_t first_frame, int32_t n) {
    frame = first_frame + index + 1;
    if (++index < n) return 0;
    index = 0;
    return 1;
}

// A part of the iron mine or the quarry: its state (the record's s16 at
// 280 + 2 k), its step index (slot 4 + k) and its frame (slot k).
struct SitePart {
    int16_t& state;
    int32_t& index;
    int32_t& frame;

    void go(int32_t next) {
        state = static_cast<int16_t>(next);
        index = 0;
    }
    void rest() {
        state = 0;
        index = 0;
        frame = 0;
    }
};

SitePart site_part(Structure& s, int32_t k) {
    int16_t* states[4] = {&s.work_state, &s.carried_282, &s.work_state_c, &s.work_state_d};
    return SitePart{*states[k], part_word(s, 4 + k), part_word(s, k)};
}

// The frames of a part's states follow each other: the first frame of a
// state counts the steps of the states before it (a hold counts one).
int32_t first_frame_of(const int16_t* steps, int32_t state) {
    int32_t first = 0;
    for (int32_t k = 0; k < state; ++k) first += std::max<int32_t>(steps[k], 1);
    return first;
}

// Runs every second tick: 1 on the ticks on which the site works.
bool divided_tick(Structure& s) {
    int32_t& divider = tick_divider(s);
    divider = divider == 0 ? 1 : 0;
    return divider == 1;
}

// ---------------------------------------------------------------------------
// Woodcutter's hut.

constexpr int16_t SAW_STEPS[] = {96};
constexpr StepSequences SAW = {SAW_STEPS, 1};

}  // namespace

void tick_woodcutters_hut() {
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = s.worker_entries[0] != 0 ? 1 : 0;
    step_work_animation(s, SAW);
    s.work_frame = work_animation_frame(SAW, s.work_state, s.production_points);
    // The saw strokes.
    if (work_cue(s, 0, {15, 27, 39, 55, 62, 72, 76, 80, 84, 88})) sound_at(s, SFX_SAW_PULL);
    s.parts_shown = 1;
    part_word(s, 0) = std::clamp(s.stock[GOOD_LOGS], 0, 3);
    part_word(s, 1) = std::clamp(s.stock[GOOD_WOOD], 0, 3);
    update_owner_flag(s);
}

// ---------------------------------------------------------------------------
// Oxen base.

void tick_oxen_base() {
    const int32_t slot = g_structure_table.current_slot;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = 0;
    // The blocks stacked for the ox: the drawing picks them from the stone held.
    s.frame = s.frame_base + 4 * std::max(0, s.stock[GOOD_STONE]);
    draw_building_footprint(slot);
    update_owner_flag(s);

    int16_t& cooldown = ox_cooldown(s);
    if (cooldown > 0) {
        --cooldown;
        return;
    }
    if (s.ox_person != 0) {
        const Chimp* ox = chimp_at(s.ox_person);
        if (ox == nullptr || ox->status == CHIMP_FREE || ox->serial != s.ox_serial) {
            s.ox_person = 0;
            return;
        }
        if (ox->type == PERSON_BURNING_ANIMAL_BIG) cooldown = OX_BURNED_COOLDOWN;
        return;
    }
    if (s.worker_slots[0] == 0) return;
    int32_t& counter = part_word(s, 8);
    if (++counter < OX_SPAWN_TICKS) return;
    counter = 0;
    set_entrance_search_start(slot, 1);
    if (find_structure_entrance(slot, 1, 1) != 0) {
        const int32_t x = s.entrance_x, y = s.entrance_y;
        const int32_t ox = g_chimp_manager.spawn_chimp(s.owner, s.owner, x * 8, y * 8, s.base_height, PERSON_QUARRY_OX);
        if (Chimp* c = chimp_at(ox)) {
            c->building = static_cast<int16_t>(slot);
            c->building_serial = s.serial;
            c->work_point_x = static_cast<int16_t>(x);
            c->work_point_y = static_cast<int16_t>(y);
            s.ox_person = static_cast<int16_t>(ox);
            s.ox_serial = c->serial;
            // The base's removal takes its ox away through the recorded pair.
            s.recorded_person = static_cast<int16_t>(ox);
            s.recorded_serial = c->serial;
        }
    }
    set_entrance_search_start(slot, 0);
    find_structure_entrance(slot, 1, 0);
}

// ---------------------------------------------------------------------------
// Iron mine.

namespace {

// Steps of each part's states; 0 is a hold.
constexpr int16_t MINE_A[] = {80, 464, 76, 106, 0, 98, 182};
constexpr int16_t MINE_B[] = {0, 23, 0, 11};
constexpr int16_t MINE_C[] = {53, 448, 28};
constexpr int16_t MINE_D[] = {0, 82};

// The glow of the molten iron by part C's entry.
int32_t mine_glow(int32_t entry) {
    if (entry < 4) return 24;
    if (entry < 8) return 20;
    if (entry < 12) return 16;
    if (entry < 16) return 12;
    if (entry < 20) return 16;
    if (entry < 24) return 20;
    return 24;
}

// The renderer's translucency byte of the mine's glow.
uint8_t& mine_glow_level(Structure& s) { return s.carried_602[1]; }

void run_iron_mine(int32_t slot, Structure& s) {
    SitePart a = site_part(s, 0), b = site_part(s, 1), c = site_part(s, 2), d = site_part(s, 3);
    if (s.worker_entries[0] == 0) {
        a.rest(), b.rest(), c.rest(), d.rest();
        return;
    }
    const int32_t iron = s.stock[GOOD_IRON];
    const int32_t after_turn = iron >= IRON_MINE_PAUSE ? 6 : 0;
    auto run = [](SitePart& p, const int16_t* steps) {
        return run_part(p.index, p.frame, first_frame_of(steps, p.state), steps[p.state]);
    };
    // Part A: the miner's turn.
    switch (a.state) {
        case 0:
        case 1:
        case 2:
            if (run(a, MINE_A)) a.go(a.state + 1);
            break;
        case 3:
            if (one_of(a.index, {0, 24, 48, 72})) sound_at(s, SFX_IRON_PULL);
            if (run(a, MINE_A)) a.go(4);
            break;
        case 4:
            if (c.state == 1) a.go(5);
            break;
        case 5:
        case 6:
            if (run(a, MINE_A)) a.go(after_turn);
            break;
        default: a.go(0); break;
    }
    // Part B.
    switch (b.state) {
        case 0:
            b.frame = 0;
            if (a.state == 3 && a.index == 80) b.go(1);
            break;
        case 1:
            if (run(b, MINE_B)) b.go(2);
            break;
        case 2:
            b.frame = 0;
            if (a.state == 0) b.go(3);
            break;
        case 3:
            if (run(b, MINE_B)) b.go(0);
            break;
        default: b.go(0); break;
    }
    // Part C: the furnace.
    switch (c.state) {
        case 0:
            if (run(c, MINE_C)) c.go(a.state == 4 ? 1 : 0);
            break;
        case 1:
            if (c.index == 20) sound_at(s, SFX_IRON_STRAIN);
            else if (c.index == 55) sound_at(s, SFX_IRON_DUMP);
            else if (c.index == 65) sound_at(s, SFX_IRON_DUMP_SMALL);
            else if (one_of(c.index, {100, 190, 280, 370})) sound_at(s, SFX_IRON_BOIL);
            if (run(c, MINE_C)) c.go(2);
            break;
        case 2:
            if (run(c, MINE_C)) c.go(0);
            break;
        default: c.go(0); break;
    }
    if (c.state == 1 || c.state == 2) mine_glow_level(s) = static_cast<uint8_t>(mine_glow(c.index + 1));
    // Part D: the pour that ends a turn with one unit of iron.
    switch (d.state) {
        case 0:
            d.frame = 0;
            if (c.state == 2) d.go(1);
            break;
        case 1:
            if (d.index == 0) sound_at(s, SFX_IRON_POUR);
            if (run(d, MINE_D)) {
                d.go(0);
                if (g_structure_table.change_structure_stock(slot, s.serial, GOOD_IRON, 1, IRON_MINE_CAPACITY,
                                                             STOCK_COMMIT) != 0)
                    ledger_made(s.owner, GOOD_IRON, 1);
            }
            break;
        default: d.go(0); break;
    }
}

}  // namespace

void tick_iron_mine() {
    const int32_t slot = g_structure_table.current_slot;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = 0;
    s.parts_shown = 1;
    if (divided_tick(s)) run_iron_mine(slot, s);
    part_word(s, 9) = std::clamp(s.stock[GOOD_IRON], 0, IRON_MINE_CAPACITY);
    update_owner_flag(s);
}

// ---------------------------------------------------------------------------
// Pitch digger.

namespace {
constexpr int16_t PITCH_STEPS[] = {48, 48, 48, 48, 80};
constexpr StepSequences PITCH = {PITCH_STEPS, 5};
}  // namespace

void tick_pitch_digger() {
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = s.worker_entries[0] != 0 ? 1 : 0;
    part_word(s, 1) = 0;
    step_work_animation(s, PITCH);
    const int32_t step = s.production_points;
    s.work_frame = work_animation_frame(PITCH, s.work_state, step);
    for (int32_t k = 0; k < 5; ++k) {
        if (work_cue(s, k, {1})) sound_at(s, SFX_PITCH_WATER_LAP);
        if (work_cue(s, k, {3})) sound_at(s, SFX_PITCH_SCOOP);
        if (work_cue(s, k, {10, 25})) sound_at(s, SFX_MUD_BUBBLE);
        if (work_cue(s, k, {20})) sound_at(s, SFX_PITCH_POUR);
    }
    // The worker's overlay fades in through the first sequence and out at
    // the end of the last.
    int32_t fade = s.overlay_fade;
    if (s.work_state == 0) fade = step == 0 ? 31 : (step >= 30 ? 0 : fade - 1);
    else if (s.work_state == 4) fade = step < 40 ? 0 : step - 40;
    else fade = 0;
    s.overlay_fade = static_cast<int16_t>(s.production_increment != 0 ? std::clamp(fade, 0, 31) : 0);
    update_owner_flag(s);
}

// ---------------------------------------------------------------------------
// Hunter's hut.

namespace {
constexpr int16_t BUTCHER_STEPS[] = {16, 32, 32, 32, 32, 32, 32, 16};
constexpr StepSequences BUTCHER = {BUTCHER_STEPS, 8};

bool burning_type(int32_t type) {
    return type == PERSON_BURNING_MAN || type == PERSON_BURNING_ANIMAL_BIG || type == PERSON_BURNING_ANIMAL_SMALL;
}
}  // namespace

void tick_hunters_hut() {
    const int32_t slot = g_structure_table.current_slot;
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    const bool hunter = worker_person(s, 0) != 0;
    // A dog that burned keeps the next one away for a while.
    if (const Chimp* dog = chimp_at(s.worker_slots[1]))
        if (dog->status != CHIMP_FREE && dog->serial == s.worker_serials[1] && burning_type(dog->type))
            s.dog_cooldown = DOG_BURNED_COOLDOWN;
    if (s.dog_cooldown > 0) --s.dog_cooldown;
    s.production_switch = s.worker_entries[0] != 0 ? 1 : 0;
    s.parts_shown = 1;

    // No dog lived during the last tick: the hut sends a new one.
    if (companion_count(s) == 0 && hunter && s.dog_cooldown == 0) {
        check_structure_entrance(slot, 0);
        if (find_structure_entrance(slot, 2, 0) != 0) {
            const int32_t x = s.entrance_x, y = s.entrance_y;
            const int32_t dog = g_chimp_manager.spawn_chimp(s.owner, s.owner, x * 8, y * 8, s.base_height, PERSON_DOG);
            if (Chimp* c = chimp_at(dog)) {
                c->work_point_x = static_cast<int16_t>(x);
                c->work_point_y = static_cast<int16_t>(y);
                c->ai_status = AI_DECIDE;
                c->anim_sub_state = -1;
                c->facing = 4;
                c->fade = 32;
                c->crew_slot = 1;
                c->crew_building = static_cast<int16_t>(slot);
                c->building = static_cast<int16_t>(slot);
                c->building_serial = s.serial;
                s.worker_slots[1] = static_cast<int16_t>(dog);
                s.worker_serials[1] = c->serial;
            }
        }
        // The search for the second cell moved the entrance: back to the
        // first cell whether or not a dog came.
        find_structure_entrance(slot, 1, 0);
    }

    // Butchering: up to six units of meat from a carcass.
    if (s.production_switch != 0) {
        const int32_t before = s.work_state;
        step_work_animation(s, BUTCHER);
        if (before != s.work_state && before >= 1 && before <= 6 &&
            g_structure_table.change_structure_stock(slot, s.serial, GOOD_MEAT, 1, HUNTERS_HUT_MEAT_CAPACITY,
                                                     STOCK_COMMIT) != 0)
            ledger_made(s.owner, GOOD_MEAT, 1);
        const int32_t step = s.production_points;
        s.work_frame = work_animation_frame(BUTCHER, s.work_state, step);
        for (int32_t k = 1; k <= 6; ++k)
            if (work_cue(s, k, {4})) sound_at(s, SFX_HUNTER_CUT);
        int32_t fade = 0;
        if (s.work_state == 0) fade = (16 - step) * 2;
        else if (s.work_state == 7) fade = step * 2;
        s.overlay_fade = static_cast<int16_t>(std::clamp(fade, 0, 31));
    }
    const int32_t meat = s.stock[GOOD_MEAT];
    part_word(s, 0) = (meat >= 1 && meat <= HUNTERS_HUT_MEAT_CAPACITY) ? meat : 0;
    companion_count(s) = 0;
    update_owner_flag(s);
}

// ---------------------------------------------------------------------------
// Quarry.

namespace {

// Steps of the states; 0 is a hold.
constexpr int16_t QUARRY_A[] = {0, 24, 0, 62, 0, 17, 21};
constexpr int16_t QUARRY_B[] = {0, 24, 0, 54, 0, 20, 28};
constexpr int16_t QUARRY_C[] = {13, 62, 108, 19, 36, 57, 70, 0, 21, 63, 15, 10};
constexpr int16_t QUARRY_D[] = {0, 161};
// The frame a part shows while fewer than three masons are at work.
constexpr int32_t QUARRY_IDLE_FRAME = 1;

int32_t quarry_pile_stone(const Structure& s) {
    const Structure* pile = g_structure_table.used(s.parent_slot);
    if (pile == nullptr || pile->type != BUILDING_QUARRY_PILE) return 0;
    return pile->stock[GOOD_STONE];
}

void run_quarry(Structure& s) {
    SitePart a = site_part(s, 0), b = site_part(s, 1), c = site_part(s, 2), d = site_part(s, 3);
    const int32_t masons = workers_at_work(s, 3);
    const int32_t r = g_random_table.value_a % 4;
    // A part whose mason is away rests; with a mason but not the full team
    // it shows its idle frame and waits.
    auto gated = [&](SitePart& p, int32_t entry) {
        if (s.worker_entries[entry] == 0) {
            p.rest();
            return true;
        }
        if (masons < 3) {
            p.frame = QUARRY_IDLE_FRAME;
            return true;
        }
        return false;
    };
    // One run of a sequence; the cues are tested after the step advanced.
    auto run = [](SitePart& p, const int16_t* steps) {
        return run_part(p.index, p.frame, first_frame_of(steps, p.state), steps[p.state]);
    };
    auto hold = [](SitePart& p, const int16_t* steps) { p.frame = first_frame_of(steps, p.state) + 1; };

    // Part A: the puller.
    if (!gated(a, 1)) {
        switch (a.state) {
            case 0:
                hold(a, QUARRY_A);
                if (c.state == 7) a.go(1);
                break;
            case 2:
                hold(a, QUARRY_A);
                if (c.state == 9) a.go(3);
                break;
            case 4:
                hold(a, QUARRY_A);
                if (d.state == 0) a.go(5);
                break;
            case 1:
            case 3:
            case 5:
            case 6: {
                const int32_t state = a.state;
                const int32_t ended = run(a, QUARRY_A);
                if (state == 1 && a.index == 1) sound_at(s, SFX_PULLER_LOWER);
                if (state == 3 && a.index == 3) sound_at(s, SFX_PULLER_STRAIN);
                if (state == 3 && a.index == 56) sound_at(s, SFX_PULLER_IMPACT);
                if (state == 5 && a.index == 1) sound_at(s, SFX_PULLER_ROCK);
                if (state == 6 && a.index == 1) sound_at(s, SFX_PULLER_RETURN);
                if (ended) a.go(state == 6 ? 0 : state + 1);
                break;
            }
            default: a.go(0); break;
        }
    }
    // Part B always runs; its holds wait as part A's do.
    switch (b.state) {
        case 0:
            hold(b, QUARRY_B);
            if (c.state == 7) b.go(1);
            break;
        case 2:
            hold(b, QUARRY_B);
            if (c.state == 9) b.go(3);
            break;
        case 4:
            hold(b, QUARRY_B);
            if (d.state == 0) b.go(5);
            break;
        case 1:
        case 3:
        case 5:
        case 6: {
            const int32_t state = b.state;
            if (run(b, QUARRY_B)) b.go(state == 6 ? 0 : state + 1);
            break;
        }
        default: b.go(0); break;
    }
    // Part C: the cutter.
    if (!gated(c, 0)) {
        const int32_t state = c.state;
        switch (state) {
            case 0:
            case 1:
            case 2:
                if (run(c, QUARRY_C)) c.go(r + 3);
                break;
            case 3:
            case 4:
            case 5:
            case 6: {
                const int32_t ended = run(c, QUARRY_C);
                const bool lever = (state == 3 && c.index == 1) || (state == 4 && one_of(c.index, {1, 23})) ||
                                   (state == 5 && one_of(c.index, {1, 23, 45})) ||
                                   (state == 6 && one_of(c.index, {24, 56}));
                if (lever) sound_at(s, SFX_PRYER_LEVER);
                if (ended) c.go(7);
                break;
            }
            case 7:
                hold(c, QUARRY_C);
                if (b.state == 2) c.go(8);
                break;
            case 8:
            case 9:
            case 10:
                if (run(c, QUARRY_C)) c.go(state + 1);
                break;
            case 11:
                // The cutter waits while the pile is nearly full.
                if (run(c, QUARRY_C)) {
                    if (quarry_pile_stone(s) >= QUARRY_PILE_PAUSE) c.go(11);
                    else c.go(r == 0 ? 0 : (r == 1 ? 2 : 1));
                }
                break;
            default: c.go(0); break;
        }
    }
    // Part D: the mason who dresses the block and puts it on the pile.
    if (!gated(d, 2)) {
        switch (d.state) {
            case 0:
                d.frame = 0;
                if (b.state == 6) d.go(1);
                break;
            case 1: {
                const int32_t ended = run(d, QUARRY_D);
                if (one_of(d.index, {42, 52, 100, 142})) sound_at(s, SFX_MASON_CHIP);
                if (one_of(d.index, {65, 115, 150})) sound_at(s, SFX_MASON_CRUMBLE);
                if (ended) {
                    d.go(0);
                    if (const Structure* pile = g_structure_table.used(s.parent_slot))
                        if (pile->type == BUILDING_QUARRY_PILE &&
                            g_structure_table.change_structure_stock(s.parent_slot, pile->serial, GOOD_STONE, 1,
                                                                     QUARRY_PILE_CAPACITY, STOCK_COMMIT) != 0)
                            ledger_made(pile->owner, GOOD_STONE, 1);
                }
                break;
            }
            default: d.go(0); break;
        }
    }
}

}  // namespace

void tick_quarry() {
    Structure* sp = current_building();
    if (sp == nullptr) return;
    Structure& s = *sp;
    s.production_switch = 0;
    s.parts_shown = 1;
    if (divided_tick(s)) run_quarry(s);
    update_owner_flag(s);
}

}  // namespace vk
