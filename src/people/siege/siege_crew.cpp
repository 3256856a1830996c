#include "people/siege/siege_crew.h"

#include "buildings/lord_stats.h"
#include "buildings/lords.h"
#include "military/selection.h"
#include "military/sync_selection.h"
#include "military/tribes.h"
#include "military/tribes.h"
#include "net/game_sync.h"
#include "people/combat.h"
#include "military/siege_ai.h"

#include <algorithm>
#include <cstdlib>

namespace vk {

namespace {

constexpr int32_t CREW_REACH_FINE = 30;  // Chebyshev distance in fine units
constexpr int32_t CREW_REACH_HEIGHT = 16;

bool within_reach(const Chimp& engine, const Chimp& man) {
    const int32_t d = std::max(std::abs(man.fine_x - engine.fine_x), std::abs(man.fine_y - engine.fine_y));
    return d < CREW_REACH_FINE && std::abs((man.z + man.jump) - (engine.z + engine.jump)) <= CREW_REACH_HEIGHT;
}

// The engineer walks in: a fade into the engine, ending inside it.
void fade_into_engine(Chimp& man) {
    man.ai_status = AI_FADE;
    man.fade = 0;
    man.fade_step = 2;
    man.resume_ai_status = ENGINEER_IN_ENGINE;
    man.state_ticks = 0;
    man.anim_frame_no = 0;
}

// The engine changes hands: the engineers of another lord crew it (its
// owner bits follow, for the presence map and the target searches).
void capture(int32_t slot, Chimp& c, int32_t lord) {
    deselect_chimp(slot);
    trim_sync_selection(c.player, slot, 0);
    c.player = static_cast<int16_t>(lord);
    set_owner_bits(c);
    if (c.param != 0) c.param = lord;
    if (c.part_colour != 0) c.part_colour = static_cast<int16_t>(lord);
    add_group_member(slot, create_group(lord, 0));
}

// How far a computer lord's waiting engine calls its lord's idle engineers
// from (tiles, the greater of |dx| and |dy|).
constexpr int32_t CREW_CALL_RADIUS = 20;

bool idle_engineer(const Chimp& man) {
    return man.ai_status == ENGINEER_DECIDE || man.ai_status == ENGINEER_IDLE || man.ai_status == ENGINEER_ALERT;
}

// The engineer is sent to crew the engine: he walks up to it and waits
// beside it for the crew search.
void call_to_engine(int32_t man_slot, Chimp& man, int32_t engine_slot, const Chimp& engine) {
    man.target_type = TARGET_CREW_ENGINE;
    man.order_target = static_cast<int16_t>(engine_slot);
    if (g_chimp_manager.walk_to_tile(man_slot, engine.tile_x, engine.tile_y, ROUTE_NEW_SEARCH) != 0)
        man.ai_status = AI_WALK_TO_ORDER;
}

// A computer lord's mover short of its crew would wait for ever when the
// engineers meant for it never come (one turned away at its site leaves the
// site short, and the site sends out only the ones it had). It calls in the
// lord's idle engineers near it: those already bound to it but standing out
// of reach walk up to it, and free ones, in person order, are bound to it
// until it has as many as it needs. Engineers bound to another engine are
// left to it.
void call_crew(int32_t slot, const Chimp& c, int32_t full) {
    ChimpManager& people = g_chimp_manager;
    const int32_t end = std::min(people.high_water, CHIMP_SLOTS);
    int32_t bound = 0;
    for (int32_t s = 1; s < end; ++s) {
        const Chimp& man = people.slots[s];
        if (man.status != CHIMP_ACTIVE || man.dying != 0 || man.type != PERSON_ENGINEER || man.player != c.player)
            continue;
        if (man.target_type == TARGET_CREW_ENGINE && man.order_target == slot) ++bound;
    }
    for (int32_t s = 1; s < end; ++s) {
        Chimp& man = people.slots[s];
        if (man.status != CHIMP_ACTIVE || man.dying != 0 || man.hidden != 0 || man.type != PERSON_ENGINEER ||
            man.player != c.player || !idle_engineer(man))
            continue;
        if (std::max(std::abs(man.tile_x - c.tile_x), std::abs(man.tile_y - c.tile_y)) > CREW_CALL_RADIUS) continue;
        const bool ours = man.target_type == TARGET_CREW_ENGINE && man.order_target == slot;
        if (ours) {
            if (!within_reach(c, man)) call_to_engine(s, man, slot, c);
            continue;
        }
        if (bound >= full) continue;
        if (man.target_type == TARGET_CREW_ENGINE) {
            const Chimp* other = chimp_at(man.order_target);
            if (other != nullptr && other->status == CHIMP_ACTIVE && other->dying == 0) continue;
        }
        call_to_engine(s, man, slot, c);
        ++bound;
    }
}

}  // namespace

int32_t siege_mover_full_crew(int32_t type) {
    switch (type) {
        case PERSON_SIEGE_TOWER:
        case PERSON_BATTERING_RAM: return 4;
        case PERSON_PORTABLE_SHIELD: return 1;
        default: return 0;
    }
}

bool siege_mover_human_played(const Chimp& c) { return player_slot_used(c.player) != 0; }

void siege_mover_bookkeeping(Chimp& c) {
    if (LordRecord* l = g_lords_state.lord(c.player)) {
        ++l->troop_count_1340;
        ++l->engines_this_tick;
    }
    c.military = 1;
}

bool siege_crew_take_in(Chimp& c, int32_t need) {
    ChimpManager& people = g_chimp_manager;
    const int32_t n = std::min<int32_t>(need, 4);
    for (int32_t k = 0; k < n; ++k) {
        const Chimp* man = chimp_at(c.crew_members[k]);
        if (man == nullptr || man->status == CHIMP_FREE || man->serial != c.crew_serials[k]) return false;
        if (people.chimp_route_finished(c.crew_members[k]) != 1) return false;
        if (!within_reach(c, *man)) return false;
    }
    for (int32_t k = 0; k < n; ++k) fade_into_engine(people.slots[c.crew_members[k]]);
    return true;
}

bool siege_crew_search(int32_t slot, Chimp& c, const CrewRule& rule) {
    const int32_t full = std::min<int32_t>(rule.need, 4);
    int16_t found[LORD_RECORDS][4] = {};
    int32_t count[LORD_RECORDS] = {};
    ChimpManager& people = g_chimp_manager;
    const int32_t end = std::min(people.high_water, CHIMP_SLOTS);
    for (int32_t s = 1; s < end; ++s) {
        const Chimp& man = people.slots[s];
        if (man.status != CHIMP_ACTIVE || man.dying != 0 || man.type != PERSON_ENGINEER) continue;
        if (man.target_type != TARGET_CREW_ENGINE || man.order_target != slot) continue;
        if (!within_reach(c, man)) continue;
        if (man.player < rule.first_lord || man.player >= LORD_RECORDS) continue;
        int32_t& n = count[man.player];
        if (n < full) found[man.player][n++] = static_cast<int16_t>(s);
    }
    int32_t lord = -1;
    if (c.player >= rule.first_lord && c.player < LORD_RECORDS && count[c.player] >= full) {
        lord = c.player;
    } else {
        if (!rule.others_capture) return false;
        for (int32_t k = 1; k < LORD_RECORDS && k <= 8 && lord < 0; ++k)
            if (count[k] >= full) lord = k;
        if (lord < 0) return false;
        capture(slot, c, lord);
    }
    for (int32_t k = 0; k < full; ++k) {
        const int32_t s = found[lord][k];
        Chimp& man = people.slots[s];
        c.crew_members[k] = static_cast<int16_t>(s);
        c.crew_serials[k] = man.serial;
        fade_into_engine(man);
        man.target_type = TARGET_CANCELLED;
        deselect_chimp(s);
        trim_sync_selection(man.player, s, 0);
    }
    c.crew = static_cast<int16_t>(full);
    c.ai_status = MOVER_DECIDE;
    return true;
}

void siege_mover_wait_for_crew(int32_t slot, Chimp& c) {
    const int32_t full = siege_mover_full_crew(c.type);
    if (full == 0) return;
    if (!siege_mover_human_played(c) && c.crew >= full && siege_crew_take_in(c, full)) c.ai_status = MOVER_DECIDE;
    if (c.ai_status != MOVER_CREW_WAIT) return;
    if (((g_lords_state.game.game_clock ^ c.random) & 15) != 8) return;
    if (siege_crew_search(slot, c, CrewRule{full, 1, true})) return;
    if (!siege_mover_human_played(c) && c.crew == 0) call_crew(slot, c, full);
}

void siege_crew_dies(Chimp& c, bool counted) {
    const int32_t n = std::clamp<int32_t>(c.crew, 0, 4);
    for (int32_t k = 0; k < n; ++k) {
        Chimp* man = chimp_at(c.crew_members[k]);
        if (man == nullptr || man->status == CHIMP_FREE || man->status == CHIMP_REMOVED ||
            man->serial != c.crew_serials[k])
            continue;
        man->status = CHIMP_REMOVED;
        if (counted) count_local_loss_or_kill(c.player, c.last_attacker_player);
    }
}

bool siege_crew_fade_out(int32_t slot, Chimp& c, int32_t full) {
    if (c.fade < 32) ++c.fade;
    if (++c.state_ticks <= 32) return false;
    c.status = CHIMP_REMOVED;
    if (c.disbanded == 0 && c.crew == full) tally_unit(c.player, slot);
    return true;
}

bool siege_mover_wreck(Chimp& c, int32_t frame, int32_t ticks) {
    if (c.frame_delay != MOVER_WRECK_DELAY) c.anim_frame_no = 0;
    c.frame_delay = MOVER_WRECK_DELAY;
    c.frame_layout = 0;
    c.gfx_no = frame;
    if (c.anim_frame_no == 0 && c.disbanded == 0) siege_crew_dies(c, true);
    if (++c.anim_frame_no <= ticks) return false;
    c.status = CHIMP_REMOVED;
    return true;
}

void siege_mover_gait(Chimp& c) {
    if (c.march_delay == 0) {
        c.speed_bonus = 1;
    } else if (c.march_delay <= 70) {
        c.speed_bonus = 0;
    } else {
        c.speed_bonus = -1;
        c.frame_layout = 0;
    }
}

}  // namespace vk
