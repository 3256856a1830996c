// The production workshops (fletcher, blacksmith, poleturner, armourer,
// tanner, baker, brewer): the work animation that their worker runs.
//
// A work animation is a list of sequences of production steps. The handler
// keeps the sequence in `Structure.work_state` and the step in the
// production points; when a sequence's steps have run out the next one
// starts, and after the last one the cycle is complete (`cycles_done` + 1,
// `cycle_complete` 1), which the worker reads back through
// `set_structure_work_state`. The handlers never touch goods: the worker
// pays the material in before a cycle and carries the product away after it.
#pragma once

#include <cstdint>

namespace vk {

struct Structure;

// A sound played at the building when the production step reaches `step`
// of sequence `sequence`.
struct WorkCue {
    int16_t sequence;
    int16_t step;
    int16_t sound;
};

// A run of steps of one sequence that holds one pose (entry 0: none).
struct HeldPose {
    int16_t sequence;
    int16_t first;
    int16_t last;
    int16_t entry;
};

struct WorkAnimation {
    const int16_t* steps;  // production steps of each sequence
    int16_t sequences;
    const WorkCue* cues;
    int16_t cue_count;
    uint16_t fade_in;    // bit k: sequence k fades the work overlay in
    uint16_t fade_out;   // bit k: sequence k fades it out
    int32_t frame_base;  // the product's first frame in the sprite set
    HeldPose held;       // steps that hold one pose
    // In the first sequence the overlay fades out again, one level a tick,
    // while the step shows this entry (0: never).
    int16_t fade_back_entry;
};

// The animation of a workshop type for its product (the fletcher,
// blacksmith and poleturner by product, any other product choosing the
// first), nullptr for a type that is not a workshop.
const WorkAnimation* workshop_animation(int32_t type, int32_t product);
// The entry of a step: the frame offset shown at that step (sprite data:
// the step's pose in the sequence).
int32_t work_step_entry(const WorkAnimation& animation, int32_t sequence, int32_t step);
// Production steps of one whole cycle.
int32_t work_cycle_steps(const WorkAnimation& animation);
// 1 when the person state counts as at work in the workshop type.
int32_t workshop_working_status(int32_t type, int32_t ai_status);

// The part frames the workshops set (slots of the renderer's part list):
// slot 0 the forge, the loaves or the vat; slot 1 the chimney smoke.
constexpr int32_t WORKSHOP_PART_MAIN = 0;
constexpr int32_t WORKSHOP_PART_SMOKE = 1;
// Their counters, kept in further working fields of the record.
constexpr int32_t WORKSHOP_PART_STEP = 10;   // the forge's or the vat's step
constexpr int32_t WORKSHOP_FORGE_LOOP = 11;  // 0 the glow, 1 the bellows
constexpr int32_t WORKSHOP_SMOKE_STEP = 12;
constexpr int32_t WORKSHOP_SMOKE_TICK = 13;  // 0..3: the smoke steps every fourth tick

}  // namespace vk
