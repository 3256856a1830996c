/*
 * Counts the working ticks of a person and turns their average into what the lord's work rate
 * costs or yields. Behaviours report ticks to record_work_cycle; below a rate of 100
 * start_work_pause uses the average to put the worker into the pause state, where work_pause_tick
 * and count_pause_step hand over to each other between walks to amenities and idling there until
 * the debt is paid. Above 100 add_work_bonus enlarges amounts instead. That progress is kept in
 * the Chimp record, while the warnings run on the host's clock.
 */
#include "people/work_cycles.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "platform/core/random_table.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_director.h"

#include <algorithm>

namespace vk {

namespace {

constexpr int32_t WORK_RATE_FULL = 100;
constexpr int32_t PAUSE_LIMIT = 32767;  // the pause counters are 16-bit
constexpr uint32_t WARNING_GAP_MS = 60000;
constexpr int32_t WARNING_SPREAD_MS = 5000;

int16_t clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -PAUSE_LIMIT, PAUSE_LIMIT)); }

// A person without a lord record gets the rate 100, which brings neither pause nor bonus.
int32_t work_rate_of(const Chimp& c) {
    const LordRecord* lord = g_lords_state.lord(c.player);
    return lord != nullptr ? lord->work_rate : WORK_RATE_FULL;
}

// The three warnings' stamps; unused until the first warning of a game,
// which speaks at once.
struct WarningStamp {
    bool used = false;
    uint32_t ms = 0;
};
WarningStamp g_warning_stamps[3];

void speak_warning(WarningStamp& stamp, const char* file) {
    Host* h = host();
    if (h == nullptr) return;
    const uint32_t now = h->millis();
    // The unsigned difference stays right when the clock wraps, and also when the stamp was set
    // back past zero.
    if (stamp.used && now - stamp.ms <= WARNING_GAP_MS) return;
    stamp.used = true;
    g_sound_director.play_speech(file);
    // The table is read here, never advanced: the warnings are not simulation.
    const int32_t spread = (g_random_table.value_a % WARNING_SPREAD_MS + WARNING_SPREAD_MS) % WARNING_SPREAD_MS;
    // Setting the stamp back shortens the next wait: with a spread of 3000 the warning may speak
    // again after more than 57000 ms.
    stamp.ms = now - static_cast<uint32_t>(spread);
}

bool local_lord_owns(int32_t type) {
    return g_structure_table.player_has_structure(g_net_session.local_slot, type) != 0;
}

}  // namespace

int32_t record_work_cycle(int32_t chimp, int32_t cycle_done) {
    Chimp* cp = chimp_at(chimp);
    if (cp == nullptr) return 0;
    Chimp& c = *cp;
    if (c.working_slot < 0 || c.working_slot > 3) c.working_slot = 0;
    ++c.working[c.working_slot];
    if (cycle_done == 0) return c.av;
    int64_t sum = 0;
    int32_t used = 0;
    // Empty slots are left out of the average: 120 and 180 with two slots at 0 give 150, not 75.
    for (int32_t v : c.working) {
        sum += v;
        if (v > 0) ++used;
    }
    c.av = static_cast<int32_t>(used > 0 ? sum / used : sum);
    c.working_slot = static_cast<int16_t>((c.working_slot + 1) % 4);
    c.working[c.working_slot] = 0;
    return c.av;
}

int32_t maybe_pause_work(int32_t chimp) {
    const Chimp* c = chimp_at(chimp);
    return c != nullptr ? start_work_pause(chimp, c->ai_status) : 0;
}

int32_t start_work_pause(int32_t chimp, int32_t resume) {
    Chimp* cp = chimp_at(chimp);
    if (cp == nullptr) return 0;
    Chimp& c = *cp;
    const int32_t rate = work_rate_of(c);
    // A finished pause leaves phase 2, so it cannot lead straight into another one.
    if (c.phase != 1 || rate >= WORK_RATE_FULL || c.av <= 100) return 0;
    // The average of a worker that waited long for a store can be large:
    // the owed pause is worked out in 64 bits and kept in the 16-bit field.
    c.target = clamp16(static_cast<int64_t>(WORK_RATE_FULL - rate) * c.av / 100);
    // Rate 80 and an average of 300 owe 20 * 300 / 100 = 60 ticks. Banked 70 pays that and leaves
    // 10; banked 25 starts the idle count at 25, and the worker pauses for the rest.
    if (c.banked >= c.target) {
        c.banked = static_cast<int16_t>(c.banked - c.target);
        return 0;
    }
    c.idle = c.banked;
    c.pause_anim_playing = 0;
    c.resume_ai_status = static_cast<int16_t>(resume);
    c.ai_status = AI_WORK_PAUSE;
    return 1;
}

int32_t work_pause_tick(int32_t chimp) {
    Chimp* cp = chimp_at(chimp);
    if (cp == nullptr) return 1;
    Chimp& c = *cp;
    c.idle = clamp16(static_cast<int64_t>(c.idle) + 1);
    const bool over = c.idle > c.target;
    if (c.phase != 0) {
        c.phase = 0;
        const int32_t amenity = g_structure_table.pick_random_amenity(c.player);
        const Structure* a = g_structure_table.used(amenity);
        if (a == nullptr) {
            // Nowhere to idle: the pause ends at once and banks nothing.
            c.ai_status = c.resume_ai_status;
            c.phase = 2;
            return 1;
        }
        g_chimp_manager.walk_to_tile(chimp, a->entrance_x, a->entrance_y, ROUTE_NEW_SEARCH);
    }
    // The walk counts as idling, but a debt paid on the way ends the pause only on arrival: idle
    // 85 against a target of 60 then banks 25.
    if (g_chimp_manager.chimp_route_finished(chimp) == 0) return 1;
    if (over) {
        c.banked = clamp16(static_cast<int64_t>(c.idle) - c.target);
        c.ai_status = c.resume_ai_status;
        c.pause_anim_playing = 0;
        c.phase = 2;
        return 1;
    }
    // The flag is 0 on arrival and starts the idle state. count_pause_step comes back here with
    // the flag still 1, which clears it and sets phase 1, so that the next tick picks another
    // amenity.
    if (c.pause_idle_status > 0 && c.pause_anim_playing == 0) {
        c.pause_anim_playing = 1;
        c.anim_frame_no = 0;
        c.ai_status = c.pause_idle_status;
        return 0;
    }
    c.pause_anim_playing = 0;
    c.phase = 1;
    return 1;
}

int32_t count_pause_step(int32_t chimp, int32_t restart, int32_t modulo) {
    Chimp* cp = chimp_at(chimp);
    if (cp == nullptr || cp->pause_anim_playing != 1) return 0;
    Chimp& c = *cp;
    c.idle = clamp16(static_cast<int64_t>(c.idle) + 1);
    if (restart == 0) return 0;
    c.anim_frame_no = 0;
    c.anim_sub_state = static_cast<int16_t>(modulo > 0 ? (c.anim_sub_state + 1) % modulo : 0);
    if (c.anim_sub_state < 0) c.anim_sub_state = 0;
    c.ai_status = AI_WORK_PAUSE;
    return 1;
}

int32_t is_in_pause_animation(int32_t chimp) {
    const Chimp* c = chimp_at(chimp);
    return c != nullptr && c->pause_anim_playing == 1 ? 1 : 0;
}

int32_t add_work_bonus(int32_t chimp, int32_t amount) {
    Chimp* cp = chimp_at(chimp);
    if (cp == nullptr) return amount;
    Chimp& c = *cp;
    // Cleared first, so that a rate of 100 or less leaves no older bonus standing.
    c.last_bonus = 0;
    const int32_t rate = work_rate_of(c);
    if (rate <= WORK_RATE_FULL) return amount;
    // At rate 125 an amount of 2 gives d = 50: nothing extra, 50 carried over. The next such call
    // reaches 100 and adds one.
    const int32_t d = (rate - WORK_RATE_FULL) * amount + c.bonus_remainder;
    c.last_bonus = static_cast<int16_t>(d / 100);
    c.bonus_remainder = static_cast<int16_t>(d % 100);
    return amount + d / 100;
}

void warn_placement11() { speak_warning(g_warning_stamps[1], "placement_warning11.wav"); }

void warn_placement10() {
    if (local_lord_owns(BUILDING_GRANARY)) speak_warning(g_warning_stamps[0], "placement_warning10.wav");
}

void warn_placement12() {
    if (local_lord_owns(BUILDING_ARMOURY)) speak_warning(g_warning_stamps[2], "placement_warning12.wav");
}

void reset_store_warnings() {
    for (WarningStamp& s : g_warning_stamps) s = WarningStamp{};
}

}  // namespace vk
