#include "military/siege_task_standins.h"

#include "military/siege_ai.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "platform/sound/music_director.h"

#include <algorithm>

namespace vk {

namespace {
constexpr int32_t PLACE_NOT_TAKEN = 12;
constexpr int32_t BATTLE_TRACK = 33;

bool computer_group_of_force(const Tribe& t, int32_t force) {
    const bool human = t.owner >= 1 && t.owner <= MAX_PLAYER_SLOTS && player_slot_used(t.owner) != 0;
    return !human && t.force == force;
}
}  // namespace

void run_group_task(int32_t group) {
    Tribe* t = g_tribe_table.active(group);
    if (t == nullptr) return;
    siege_force_note_group(t->force, t->moving_percent == 0 ? 1 : 0);
    ++t->task_ticks;
}

void select_groups_for_task(int32_t force, int32_t max_groups, int32_t troop_budget, int32_t) {
    SiegeAi& s = g_siege_ai;
    s.assign_length = 0;
    for (int32_t i = 0; i < 50; ++i) {
        s.assign_groups[i] = 0;
        s.assign_places[i] = PLACE_NOT_TAKEN;
    }
    int32_t members = 0;
    for (int32_t g = 1; g < TRIBE_SLOTS && s.assign_length < SIEGE_ASSIGN_ROOM; ++g) {
        const Tribe* t = g_tribe_table.active(g);
        if (t == nullptr || !computer_group_of_force(*t, force) || t->wave == s.wave) continue;
        if (t->task == TRIBE_TASK_ENGINEERS_STANDING || t->task == TRIBE_TASK_TUNNELLERS_STANDING) continue;
        const int32_t place = max_groups > 0 && members > troop_budget ? PLACE_NOT_TAKEN : 0;
        members += t->member_count;
        s.assign_groups[s.assign_length] = g;
        s.assign_places[s.assign_length] = place;
        ++s.assign_length;
    }
    if (max_groups > 0) s.assign_length = std::min(s.assign_length, max_groups);
}

void assign_task_to_selected(int32_t task, int32_t fallback, int32_t start, int32_t step) {
    SiegeAi& s = g_siege_ai;
    s.assign_count = 0;
    const int32_t n = std::clamp(s.assign_length, 0, SIEGE_ASSIGN_ROOM);
    for (int32_t i = 0; i < n; ++i) {
        Tribe* t = g_tribe_table.active(s.assign_groups[i]);
        if (t == nullptr) continue;
        if (s.assign_places[i] < 11) {
            t->task = static_cast<int16_t>(task);
            t->start_delay = static_cast<int16_t>(start + step * (i + 1));
            t->wave = static_cast<int16_t>(s.wave);
            ++s.assign_count;
        } else if (fallback != 0) {
            t->task = static_cast<int16_t>(fallback);
        }
        t->task_ticks = 0;
    }
}

int32_t enough_healthy_groups(int32_t force, int32_t percent) {
    int32_t groups = 0, settled = 0;
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        const Tribe* t = g_tribe_table.active(g);
        if (t == nullptr || !computer_group_of_force(*t, force)) continue;
        ++groups;
        if (t->moving_percent <= 50) ++settled;
    }
    return groups == 0 || settled * 100 >= percent * groups ? 1 : 0;
}

void run_assault_cycle(int32_t) {}
void run_sustain_cycle(int32_t) {}
void siege_ai_find_target_region(int32_t) {}
void siege_ai_replan(int32_t, int32_t) {}
void siege_ai_replan_light(int32_t) {}

void sound_attack_horn() {
    start_battle_music(BATTLE_TRACK);
    g_siege_ai.horn = 1;
}

void build_engine_groups(int32_t) {}
void build_tunneller_groups(int32_t) {}
void castle_defence_tick() {}

}  // namespace vk
