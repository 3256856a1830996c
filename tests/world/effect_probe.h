// Which effect groups the simulation asked to play: every group n of the
// sound director is set to one variant in sample slot n, the listener stands
// at a given tile, and the groups requested since the last reset are read
// back from the slots' requests. The director's own groups, slots and
// listener come back when the probe goes.
#pragma once

#include "platform/sound/sound_director.h"
#include "platform/sound/sound_game_hooks.h"
#include "platform/sound/sound_tables.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace vk::test {

class EffectProbe {
public:
    EffectProbe(int32_t listener_x, int32_t listener_y) : held_listener_(g_sound_game_hooks.listener) {
        SoundDirector& s = g_sound_director;
        std::copy(std::begin(s.effect_groups), std::end(s.effect_groups), held_groups_);
        std::copy(std::begin(s.sample_slots), std::end(s.sample_slots), held_slots_);
        for (int32_t g = 0; g < EFFECT_GROUP_COUNT; ++g) s.effect_groups[g] = EffectGroup{g, 1, g == 0 ? 0 : 1, 0};
        where() = SoundListener{listener_x, listener_y, 0};
        g_sound_game_hooks.listener = [] { return where(); };
        reset();
    }
    ~EffectProbe() {
        SoundDirector& s = g_sound_director;
        std::copy(std::begin(held_groups_), std::end(held_groups_), s.effect_groups);
        std::copy(std::begin(held_slots_), std::end(held_slots_), s.sample_slots);
        g_sound_game_hooks.listener = held_listener_;
    }
    EffectProbe(const EffectProbe&) = delete;
    EffectProbe& operator=(const EffectProbe&) = delete;

    void reset() { g_sound_director.reset_sound_slots(); }
    // The groups requested since the last reset.
    std::set<int32_t> played() const {
        std::set<int32_t> groups;
        for (int32_t g = 1; g < EFFECT_GROUP_COUNT; ++g)
            if (g_sound_director.sample_slots[g].requests > 0) groups.insert(g);
        return groups;
    }

private:
    static SoundListener& where() {
        static SoundListener listener;
        return listener;
    }
    SoundListener (*held_listener_)();
    EffectGroup held_groups_[EFFECT_GROUP_COUNT];
    SampleSlot held_slots_[SOUND_SAMPLE_SLOTS];
};

}  // namespace vk::test
