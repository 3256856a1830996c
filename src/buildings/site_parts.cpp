/*
 * Supplies the per-tick building handlers with part frames, the owner's flag, work animations and
 * checks on the worker slots. The animation helpers share two fields of the structure: work_state
 * selects the sequence and production_points counts the steps inside it. step_work_animation
 * changes both, so work_cue sees the values left by the last step. Nothing here advances
 * production_points; the stepping helper only tests it and returns it to 0.
 */
#include "buildings/site_parts.h"

#include "buildings/building_handlers.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "net/game_facts.h"

namespace vk {

namespace {
constexpr int32_t WORK_FIELDS = 18;
}  // namespace

int32_t& part_word(Structure& s, int32_t k) {
    static int32_t scratch = 0;
    if (k >= 0 && k < WORK_FIELDS) return s.work_fields[k];
    if (k == 18) return s.flag_step;
    if (k == 19) return s.flag_frame;
    if (k == 20) return s.work_136;
    // The shared word is zeroed on each such call, so a value written through an earlier
    // out-of-range reference is not read back.
    return scratch = 0;
}

int32_t part_word(const Structure& s, int32_t k) { return part_word(const_cast<Structure&>(s), k); }

void update_owner_flag(Structure& s, int32_t flag_slot) {
    if (flag_slot == FLAG_PART_SLOT) {
        animate_owner_flag(s);
        return;
    }
    int32_t& frame = part_word(s, flag_slot);
    if (g_net_session.networked == 0) {
        frame = 0;
        return;
    }
    s.parts_shown = 1;
    // The step runs 0..63: 63 shows frame 63 / 2 + 1 = 32, and 64 wraps to 0.
    if (++s.flag_step / 2 >= 32 || s.flag_step < 0) s.flag_step = 0;
    frame = s.flag_step / 2 + 1;
}

int32_t step_work_animation(Structure& s, StepSequences a) {
    if (a.count <= 0) return 0;
    if (s.work_state < 0 || s.work_state >= a.count) s.work_state = 0;
    // A sequence of 10 steps holds points 0..9 and ends when they reach 10.
    if (s.production_points < a.lengths[s.work_state]) return 0;
    s.production_points = 0;
    if (s.work_state + 1 < a.count) {
        ++s.work_state;
        return 0;
    }
    s.work_state = 0;
    ++s.cycles_done;
    s.cycle_complete = 1;
    return 1;
}

int32_t work_animation_frame(StepSequences a, int32_t sequence, int32_t step) {
    if (sequence < 0 || sequence >= a.count || step < 0 || step >= a.lengths[sequence]) return 0;
    int32_t first = 0;
    for (int32_t k = 0; k < sequence; ++k) first += a.lengths[k];
    return first + step + 1;
}

bool work_cue(const Structure& s, int32_t sequence, std::initializer_list<int32_t> steps) {
    if (s.production_step == 0 || s.work_state != sequence) return false;
    for (int32_t step : steps)
        if (s.production_points == step) return true;
    return false;
}

int32_t advance_loop(int32_t& index, int32_t n) {
    if (++index < n) return 0;
    index = 0;
    return 1;
}

int32_t worker_person(const Structure& s, int32_t k) {
    if (k < 0 || k > 3) return 0;
    const int32_t person = s.worker_slots[k];
    const Chimp* c = chimp_at(person);
    // The serial tells the recorded worker from a later person in the same slot.
    if (c == nullptr || c->status == CHIMP_FREE || c->serial != s.worker_serials[k]) return 0;
    return person;
}

int32_t workers_at_work(const Structure& s, int32_t slots) {
    int32_t n = 0;
    for (int32_t k = 0; k < slots && k < 4; ++k)
        if (s.worker_entries[k] != 0) ++n;
    return n;
}

bool simulation_outside_editors() {
    const int32_t mode = g_game_facts.game_mode;
    return mode != GAME_MODE_MAP_EDITOR && mode != GAME_MODE_SCENARIO_EDITOR;
}

}  // namespace vk
