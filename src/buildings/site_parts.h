// What the behaviours of the working buildings share: the part frames and
// step indices kept in the handler working fields, the owner's flag, work
// animations made of sequences run on the production points, looping parts,
// the persons in the worker slots, and the names that the building types
// give to record fields they use for different things.
//
// Frame values are sprite data: a sequence of n steps shows the frames
// first + 1 .. first + n, where `first` counts the steps of the sequences
// before it. Only the step counts, the cues and the rules are fixed.
#pragma once

#include "buildings/structures.h"

#include <cstdint>
#include <initializer_list>

namespace vk {

// The renderer's part slots: slot k is the word at offset 56 + 4 k, the
// handler working fields (0..17), then the flag step, the flag frame and
// the word at 136 (18..20), which types without a flag use as part frames.
constexpr int32_t PART_SLOTS = 21;
// Part slot of the owner's flag on most types (offset 132) and on the
// armoury (offset 120).
constexpr int32_t FLAG_PART_SLOT = 19;
constexpr int32_t ARMOURY_FLAG_PART_SLOT = 16;

// Part slot k (0..20); any other k reads a scratch word.
int32_t& part_word(Structure& s, int32_t k);
int32_t part_word(const Structure& s, int32_t k);

// The owner's flag: in a networked game the parts are shown and the flag
// runs frames 1..32, two ticks each; otherwise its frame is 0.
void update_owner_flag(Structure& s, int32_t flag_slot = FLAG_PART_SLOT);

// A work animation: sequences of the given step counts run one after the
// other on the production points, `Structure.work_state` holding the
// sequence. When the points have run past the current sequence, the points
// return to 0 and the next sequence starts; after the last one the cycle
// completes (`cycles_done` + 1, `cycle_complete` 1, sequence 0) and the
// answer is 1.
struct StepSequences {
    const int16_t* lengths;
    int32_t count;
};
int32_t step_work_animation(Structure& s, StepSequences animation);
// The frame of a step of a sequence (0 outside the animation).
int32_t work_animation_frame(StepSequences animation, int32_t sequence, int32_t step);
// True on a production-step tick of the sequence whose points are one of
// the cue steps.
bool work_cue(const Structure& s, int32_t sequence, std::initializer_list<int32_t> steps);

// Advances a looping step index of n steps; 1 when it wrapped to 0.
int32_t advance_loop(int32_t& index, int32_t n);

// The person of worker slot k (0..3) when it is live and still carries the
// recorded serial; 0 otherwise.
int32_t worker_person(const Structure& s, int32_t k);
// The number of worker slots 0..(slots - 1) whose per-tick entry is set.
int32_t workers_at_work(const Structure& s, int32_t slots);

// True outside the map and scenario editors.
bool simulation_outside_editors();

// The names the types give to shared fields.
inline uint8_t& companion_count(Structure& s) { return s.horses_held; }         // hunter's hut, cattle farm
inline int16_t& ox_cooldown(Structure& s) { return s.cattle_timer; }            // oxen base
inline int16_t& horse_timer(Structure& s) { return s.cattle_timer; }            // stables
inline int16_t& sail_speed(Structure& s) { return s.cattle_timer; }             // mill
inline int16_t& disease_timer(Structure& s) { return s.ale_held; }              // cattle farm
inline int16_t& grind_state(Structure& s) { return s.work_state_c; }            // mill
inline int16_t& oil_state(Structure& s) { return s.work_state; }                // oil smelter
inline int16_t& pour_running(Structure& s) { return s.carried_282; }            // oil smelter
inline int16_t& drunkard_countdown(Structure& s) { return s.carried_650; }      // inn
inline int32_t& fire_counter(Structure& s) { return s.work_136; }               // campground
inline int16_t& previous_campfire_mode(Structure& s) { return s.carried_630; }  // campground
inline int32_t& campfire_turns(Structure& s) { return s.work_632; }             // campground
inline int32_t& tick_divider(Structure& s) { return part_word(s, 8); }          // iron mine, quarry, mill, cattle farm

// The oil smelter's cauldron states.
constexpr int16_t OIL_NEW = 0;
constexpr int16_t OIL_IDLE = 1;
constexpr int16_t OIL_ADD_PITCH = 2;
constexpr int16_t OIL_FILL_POT = 6;

// The cattle farm's states.
constexpr uint8_t CATTLE_WAITING = 0;
constexpr uint8_t CATTLE_CALF_APPEARS = 1;
constexpr uint8_t CATTLE_CALF_BORN = 2;
constexpr uint8_t CATTLE_MILKING_STARTS = 3;
constexpr uint8_t CATTLE_MILKING = 4;
constexpr uint8_t CATTLE_PRESSING = 5;
constexpr uint8_t CATTLE_CHEESE = 6;

}  // namespace vk
