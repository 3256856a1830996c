// Until the farm animals' behaviours land (see farm_animal_standins.h).
#include "people/farm_animal_standins.h"

#include "buildings/lords.h"
#include "buildings/site_parts.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/workers/job_cycle.h"
#include "people/workers/weapon_workshops.h"

namespace vk {

namespace {

constexpr int32_t SLAUGHTER_LENGTH = 57;
constexpr int32_t SLAUGHTER_FIRST = 384;

// The animal's building while it is live with the recorded serial, not
// switched off and with its worker (entry 0) present.
Structure* home_of(const Chimp& c) {
    // Building 0 and a lost building both give null here, so the callers test c.building
    // themselves to tell an animal that never had a home from one whose home is gone.
    if (c.building == 0) return nullptr;
    Structure* s = g_structure_table.used(c.building);
    // A slot can be taken by another building, so its serial must still be the recorded one.
    if (s == nullptr || s->serial != c.building_serial || s->workers_off != 0) return nullptr;
    return worker_person(*s, 0) != 0 ? s : nullptr;
}

// Starts the fade from zero and takes the cow off its lord's count. The two callers are in states
// this call leaves, so one death lowers the count once.
void cow_died(Chimp& c) {
    c.anim_frame_no = 0;
    c.fade = 0;
    c.state_ticks = 0;
    c.ai_status = AI_FADE_OUT;
    if (LordRecord* lord = g_lords_state.lord(c.player)) --lord->cows;
}

}  // namespace

void behave_dog() {
    Chimp* cp = chimp_at(current_chimp);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    if (LordRecord* lord = g_lords_state.lord(c.player)) ++lord->non_citizens;
    // One of no hut (placed by a scenario) stays; one whose hut is gone leaves.
    Structure* hut = home_of(c);
    if (hut == nullptr && c.building != 0) {
        c.status = CHIMP_REMOVED;
        return;
    }
    if (hut != nullptr) ++companion_count(*hut);
    behave_shared();
}

void behave_cow() {
    Chimp* cp = chimp_at(current_chimp);
    if (cp == nullptr) return;
    Chimp& c = *cp;
    c.param = 0;
    c.speed_bonus = 0;
    if (LordRecord* lord = g_lords_state.lord(c.player)) ++lord->non_citizens;
    Structure* farm = home_of(c);
    if (farm == nullptr && c.building != 0) {
        c.status = CHIMP_REMOVED;
        return;
    }
    const bool leaving = c.ai_status == COW_LED_BY_TANNER || c.ai_status == COW_SLAUGHTERED || c.ai_status == AI_FADE_OUT;
    if (farm != nullptr && leaving) {
        // Gives up the cow's entry in the farm, but only while it still names this cow; an entry
        // already handed to another stays. Entry 0 is the worker's, hence the range 1 to 3. Once
        // cleared, the test fails on later ticks.
        if (c.crew_slot >= 1 && c.crew_slot <= 3 && farm->worker_slots[c.crew_slot] == current_chimp) {
            farm->worker_slots[c.crew_slot] = 0;
            farm->worker_serials[c.crew_slot] = 0;
        }
    } else if (farm != nullptr) {
        ++companion_count(*farm);
    }
    switch (c.ai_status) {
        case COW_LED_BY_TANNER: {
            c.base_frame = 1;
            c.frame_layout = 8;
            const Chimp* tanner = chimp_at(c.order_target);
            // Without the very tanner it was given to, matched by slot and serial and not dying,
            // the cow stops and dies where it is.
            if (tanner == nullptr || tanner->status == CHIMP_FREE || tanner->serial != c.order_serial || tanner->dying != 0) {
                g_chimp_manager.clear_chimp_path(current_chimp);
                cow_died(c);
                return;
            }
            if (g_chimp_manager.chimp_route_finished(current_chimp) == 0) return;
            c.anim_frame_no = 0;
            c.anim_sub_state = 0;
            c.ai_status = COW_AT_TANNERY;
            return;
        }
        // Nothing here ends this state: the cow stands until its ai_status is set from elsewhere.
        case COW_AT_TANNERY: c.frame_layout = 0; return;
        case COW_SLAUGHTERED:
            c.frame_delay = 4;
            c.frame_layout = 0;
            if (play_run(c, SLAUGHTER_LENGTH, SLAUGHTER_FIRST, SLAUGHTER_FIRST + 24, 1) != 0) return;
            cow_died(c);
            return;
        default: behave_shared(); return;
    }
}

}  // namespace vk
