/*
 * Drives the working animation of seven workshops from constant tables. Each tick function hands
 * its rules to one shared routine, which works on the structure table's current building: it sets
 * the production switch, shows the frame and plays the sounds of the current sequence, fades the
 * overlay, sets the working flag and moves extra parts such as forge, loaves, vat and smoke.
 * work_state holds the sequence and production_points the step within it; the code here reads and
 * resets that step but does not advance it. The order matters, because the fade uses the sequence
 * and step just updated, and the forge and vat need the working flag.
 */
#include "buildings/workshops.h"

#include "buildings/building_handlers.h"
#include "buildings/footprints.h"
#include "buildings/structures.h"
#include "buildings/workers.h"
#include "people/chimps.h"
#include "platform/sound/sound_ids.h"
#include "platform/sound/sound_system.h"

#include <iterator>

namespace vk {
namespace {

// Takes the length from the array's type, so a table and its count cannot drift apart when entries
// are added.
template <size_t N>
constexpr int16_t count_of(const int16_t (&)[N]) {
    return static_cast<int16_t>(N);
}
template <size_t N>
constexpr int16_t count_of(const WorkCue (&)[N]) {
    return static_cast<int16_t>(N);
}

// A mask with one bit per sequence. It has 16 bits, enough for sequences 0 to 15; the tanner's go
// up to 10.
constexpr uint16_t bit(int32_t k) { return static_cast<uint16_t>(1u << k); }

// --- Fletcher: bows (17) and crossbows (18).
constexpr int16_t FLETCHER_BOWS[] = {297, 33};
// Each entry is the length of one sequence in steps: here step 382 ends sequence 0, and the 33
// steps of sequence 1 follow, 415 for a full cycle.
constexpr int16_t FLETCHER_CROSSBOWS[] = {382, 33};
// A cue is a sequence, a step and a sound. The step must be below the sequence's length to be
// heard while that sequence is being shown.
constexpr WorkCue FLETCHER_BOWS_CUES[] = {{0, 8, SFX_FLETCH}, {0, 58, SFX_FLETCH}, {0, 120, SFX_FLETCH}};

// --- Blacksmith: swords (22) and maces (21).
constexpr int16_t SMITH_SWORDS[] = {84, 61, 42, 61, 8, 61, 61, 55};
// Sequences 1, 3, 5 and 6, of 61 steps each, share the strikes at 24, 34 and 44; the cooling sound
// belongs to the last sequence, 7.
constexpr WorkCue SMITH_SWORDS_CUES[] = {
    {1, 24, SFX_ANVIL}, {1, 34, SFX_ANVIL}, {1, 44, SFX_ANVIL},         {3, 24, SFX_ANVIL}, {3, 34, SFX_ANVIL},
    {3, 44, SFX_ANVIL}, {5, 24, SFX_ANVIL}, {5, 34, SFX_ANVIL},         {5, 44, SFX_ANVIL}, {6, 24, SFX_ANVIL},
    {6, 34, SFX_ANVIL}, {6, 44, SFX_ANVIL}, {7, 30, SFX_SMITH_COOLING},
};
constexpr int16_t SMITH_MACES[] = {70, 74, 241};
constexpr WorkCue SMITH_MACES_CUES[] = {
    {1, 24, SFX_SMITH_POUR},  {1, 60, SFX_SMITH_OPEN},  {2, 5, SFX_SMITH_FILE},   {2, 30, SFX_SMITH_FILE},
    {2, 55, SFX_SMITH_FILE},  {2, 80, SFX_SMITH_FILE},  {2, 109, SFX_SMITH_FILE}, {2, 134, SFX_SMITH_FILE},
    {2, 170, SFX_SMITH_FILE}, {2, 222, SFX_SMITH_FILE},
};

// --- Poleturner: spears (19) and pikes (20).
constexpr int16_t POLE_SPEARS[] = {137, 26};
constexpr WorkCue POLE_SPEARS_CUES[] = {
    {0, 7, SFX_POLE_TURN}, {0, 39, SFX_POLE_TURN}, {0, 74, SFX_POLE_TURN}, {0, 106, SFX_POLE_TURN}};
// Four sequences, 511 steps in all; the two of 198 steps are the grinding ones and carry the same
// cues.
constexpr int16_t POLE_PIKES[] = {80, 198, 198, 35};
constexpr WorkCue POLE_PIKES_CUES[] = {
    {1, 2, SFX_POLE_GRIND}, {1, 98, SFX_POLE_GRIND}, {2, 2, SFX_POLE_GRIND}, {2, 98, SFX_POLE_GRIND}};

// --- Armourer: 36 hammer strikes in the first sequence.
constexpr int16_t ARMOURER[] = {446, 17};
// Fixes the sequence to 0 and the sound, so the table below lists nothing but steps, all under
// that sequence's length of 446.
constexpr WorkCue armour_strike(int16_t step) { return {0, step, SFX_ARMOUR_HIT}; }
constexpr WorkCue ARMOURER_CUES[] = {
    armour_strike(4),   armour_strike(15),  armour_strike(27),  armour_strike(40),  armour_strike(51),
    armour_strike(60),  armour_strike(61),  armour_strike(74),  armour_strike(85),  armour_strike(96),
    armour_strike(112), armour_strike(123), armour_strike(134), armour_strike(159), armour_strike(167),
    armour_strike(178), armour_strike(189), armour_strike(201), armour_strike(214), armour_strike(228),
    armour_strike(244), armour_strike(255), armour_strike(266), armour_strike(297), armour_strike(305),
    armour_strike(316), armour_strike(327), armour_strike(339), armour_strike(352), armour_strike(366),
    armour_strike(382), armour_strike(391), armour_strike(392), armour_strike(403), armour_strike(411),
    armour_strike(422),
};

// --- Tanner.
constexpr int16_t TANNER[] = {40, 52, 26, 52, 26, 52, 28, 90, 32, 150, 32};
constexpr WorkCue tanner_brush(int16_t sequence, int16_t step, int16_t sound) { return {sequence, step, sound}; }
// The brushing sequences 1, 3 and 5 last 52 steps each and share one pattern of seven cues. The
// steps need not be sorted, because run_sequence scans the whole table for a match.
constexpr WorkCue TANNER_CUES[] = {
#define TANNER_BRUSHES(k)                                                                       \
    tanner_brush(k, 14, SFX_TANNER_BRUSH_UP), tanner_brush(k, 26, SFX_TANNER_BRUSH_UP),         \
        tanner_brush(k, 41, SFX_TANNER_BRUSH_UP), tanner_brush(k, 7, SFX_TANNER_BRUSH_DOWN),    \
        tanner_brush(k, 21, SFX_TANNER_BRUSH_DOWN), tanner_brush(k, 33, SFX_TANNER_BRUSH_DOWN), \
        tanner_brush(k, 47, SFX_TANNER_BRUSH_DOWN)
    TANNER_BRUSHES(1),
    TANNER_BRUSHES(3),
    TANNER_BRUSHES(5),
#undef TANNER_BRUSHES
    tanner_brush(7, 15, SFX_TANNER_CUT),
    tanner_brush(7, 24, SFX_TANNER_CUT),
    tanner_brush(7, 30, SFX_TANNER_CUT),
    tanner_brush(7, 40, SFX_TANNER_CUT),
    tanner_brush(7, 46, SFX_TANNER_CUT),
};

// --- Baker.
constexpr int16_t BAKER[] = {392, 16};
// The pattern repeats every 94 steps, once per loaf: the small sounds at 21 and 98 come back at
// 115 and 192, the big one at 35 comes back at 129. loaves_part uses the same spacing.
constexpr WorkCue BAKER_CUES[] = {
    {0, 21, SFX_BAKE_SMALL},  {0, 98, SFX_BAKE_SMALL},  {0, 115, SFX_BAKE_SMALL}, {0, 192, SFX_BAKE_SMALL},
    {0, 209, SFX_BAKE_SMALL}, {0, 286, SFX_BAKE_SMALL}, {0, 303, SFX_BAKE_SMALL}, {0, 380, SFX_BAKE_SMALL},
    {0, 35, SFX_BAKE_BIG},    {0, 129, SFX_BAKE_BIG},   {0, 223, SFX_BAKE_BIG},   {0, 317, SFX_BAKE_BIG},
};

// --- Brewer.
constexpr int16_t BREWER[] = {416, 32, 40, 32, 40, 32, 32, 44};
constexpr WorkCue BREWER_CUES[] = {
    {0, 5, SFX_STIR},   {0, 52, SFX_STIR},  {0, 100, SFX_STIR}, {0, 150, SFX_STIR},
    {0, 200, SFX_STIR}, {0, 250, SFX_STIR}, {0, 300, SFX_STIR}, {0, 350, SFX_STIR},
    {0, 400, SFX_STIR}, {2, 5, SFX_STIR},   {4, 5, SFX_STIR},   {7, 5, SFX_STIR},
};

// The frames of a product's animation start at its base in the sprite set.
constexpr int32_t SECOND_PRODUCT_FRAMES = 400;

// An entry of 0 means no held pose; work_step_entry then always uses the regular frame pattern.
constexpr HeldPose NO_POSE = {0, 0, 0, 0};
// The pikeman's pole: in the first sequence the turner carries the pole out
// of sight, the pose shown from step 40 to step 55.
constexpr int16_t POLE_OUT_OF_SIGHT = 61;
// Both ends count, so the pose lasts 16 steps.
constexpr HeldPose PIKE_POLE_CARRIED = {0, 40, 55, POLE_OUT_OF_SIGHT};

// Fades in during sequence 0 and out during sequence 1. The fields are filled by position, so
// their order must match the struct.
constexpr WorkAnimation ANIM_BOWS = {FLETCHER_BOWS,
                                     count_of(FLETCHER_BOWS),
                                     FLETCHER_BOWS_CUES,
                                     count_of(FLETCHER_BOWS_CUES),
                                     bit(0),
                                     bit(1),
                                     0,
                                     NO_POSE,
                                     0};
// Has no cues; the count of 0 keeps the cue loop from touching the null table.
constexpr WorkAnimation ANIM_CROSSBOWS = {
    FLETCHER_CROSSBOWS, count_of(FLETCHER_CROSSBOWS), nullptr, 0, bit(0), bit(1), SECOND_PRODUCT_FRAMES, NO_POSE, 0};
// Both fade masks are 0, so fade_overlay leaves the overlay level as it is.
constexpr WorkAnimation ANIM_MACES = {
    SMITH_MACES, count_of(SMITH_MACES), SMITH_MACES_CUES, count_of(SMITH_MACES_CUES), 0, 0, 0, NO_POSE, 0};
constexpr WorkAnimation ANIM_SWORDS = {SMITH_SWORDS,
                                       count_of(SMITH_SWORDS),
                                       SMITH_SWORDS_CUES,
                                       count_of(SMITH_SWORDS_CUES),
                                       0,
                                       0,
                                       SECOND_PRODUCT_FRAMES,
                                       NO_POSE,
                                       0};
constexpr WorkAnimation ANIM_SPEARS = {
    POLE_SPEARS, count_of(POLE_SPEARS), POLE_SPEARS_CUES, count_of(POLE_SPEARS_CUES), bit(0), bit(1), 0, NO_POSE, 0};
// Fades out in its last sequence, 3. The carried pose is also given as the fade-back entry, so the
// overlay dims while that pose is shown.
constexpr WorkAnimation ANIM_PIKES = {
    POLE_PIKES, count_of(POLE_PIKES),  POLE_PIKES_CUES,   count_of(POLE_PIKES_CUES), bit(0),
    bit(3),     SECOND_PRODUCT_FRAMES, PIKE_POLE_CARRIED, POLE_OUT_OF_SIGHT};
constexpr WorkAnimation ANIM_ARMOUR = {
    ARMOURER, count_of(ARMOURER), ARMOURER_CUES, count_of(ARMOURER_CUES), bit(0), bit(1), 0, NO_POSE, 0};
// Fades three times per cycle: in during 0, 7 and 9, out during 6, 8 and 10. The sequences between
// keep the level they were left with.
constexpr WorkAnimation ANIM_TANNER = {TANNER,
                                       count_of(TANNER),
                                       TANNER_CUES,
                                       count_of(TANNER_CUES),
                                       static_cast<uint16_t>(bit(0) | bit(7) | bit(9)),
                                       static_cast<uint16_t>(bit(6) | bit(8) | bit(10)),
                                       0,
                                       NO_POSE,
                                       0};
constexpr WorkAnimation ANIM_BAKER = {BAKER, count_of(BAKER), BAKER_CUES, count_of(BAKER_CUES), bit(0), bit(1),
                                      0,     NO_POSE,         0};
constexpr WorkAnimation ANIM_BREWER = {BREWER, count_of(BREWER), BREWER_CUES, count_of(BREWER_CUES), 0, 0, 0, NO_POSE,
                                       0};

// How each workshop runs its animation.
struct WorkshopRules {
    int16_t type;
    int16_t statuses[3];    // the worker's states that count as at work
    int8_t fade_in_rate;    // overlay steps per tick while fading in
    int16_t opaque_from;    // the step from which a fade-in is complete (0: none)
    int8_t fade_out_scale;  // the overlay level per step while fading out
    // Copied into the structure on each run of the workshop.
    int8_t parts_shown;
    bool switch_needs_working;  // the brewer works only while his worker does
};

// The status list has three places; a workshop with two working states repeats the second, which
// changes nothing in the search. At rate 1 the level falls from 31 to 1 by step 30, where
// opaque_from forces it to 0.
constexpr WorkshopRules FLETCHER_RULES = {BUILDING_FLETCHER, {4, 5, 5}, 1, 30, 1, 0, false};
constexpr WorkshopRules BLACKSMITH_RULES = {BUILDING_BLACKSMITH, {5, 6, 6}, 1, 0, 1, 1, false};
constexpr WorkshopRules POLETURNER_RULES = {BUILDING_POLETURNER, {5, 6, 6}, 1, 30, 1, 1, false};
// The fade state also counts as at work. The 17-step fade-out needs scale 2: at its last step, 16,
// the level is 32, held to 31.
constexpr WorkshopRules ARMOURER_RULES = {BUILDING_ARMOURER, {5, 6, AI_FADE}, 1, 0, 2, 0, false};
constexpr WorkshopRules TANNER_RULES = {BUILDING_TANNER, {5, 6, 6}, 1, 0, 1, 0, false};
// Rate 2 brings the level from 31 to 1 in 15 steps, and opaque_from then makes it 0.
constexpr WorkshopRules BAKER_RULES = {BUILDING_BAKER, {3, 4, 4}, 2, 15, 2, 1, false};
constexpr WorkshopRules BREWER_RULES = {BUILDING_BREWER, {5, 6, 6}, 1, 0, 1, 1, true};

const WorkshopRules* rules_of(int32_t type) {
    switch (type) {
        case BUILDING_FLETCHER: return &FLETCHER_RULES;
        case BUILDING_BLACKSMITH: return &BLACKSMITH_RULES;
        case BUILDING_POLETURNER: return &POLETURNER_RULES;
        case BUILDING_ARMOURER: return &ARMOURER_RULES;
        case BUILDING_TANNER: return &TANNER_RULES;
        case BUILDING_BAKER: return &BAKER_RULES;
        case BUILDING_BREWER: return &BREWER_RULES;
        default: return nullptr;
    }
}

// These workshops look at worker slot 0 only.
bool holds_worker(int32_t slot) { return g_structure_table.worker_slot_valid(slot, 0) != 0; }

// The slot is validated first, so the status is never read from a person who no longer works here.
bool worker_at_work(const Structure& s, int32_t slot) {
    if (!holds_worker(slot)) return false;
    const Chimp* c = g_chimp_manager.at(s.worker_slots[0]);
    return c != nullptr && workshop_working_status(s.type, c->ai_status) != 0;
}

// The flag is stored before the fade and the redraw, which are given only the slot and the
// footprint to work on.
void set_working_flag(Structure& s, int32_t slot) {
    s.working = worker_at_work(s, slot) ? 1 : 0;
    g_structure_table.fade_working_animation(slot);
    draw_building_footprint(slot);
}

// Step 3: the current sequence, its cues and its end.
void run_sequence(Structure& s, const WorkAnimation& anim) {
    // A product change can leave a sequence the new animation lacks: state 3 of the pikes is out
    // of range for the two spear sequences and restarts at 0. Without this the steps table would
    // be read past its end.
    if (s.work_state < 0 || s.work_state >= anim.sequences) s.work_state = 0;
    if (s.production_points < 0) s.production_points = 0;
    const int32_t k = s.work_state, step = s.production_points;
    // Cues play only on ticks with a nonzero production_step, so a workshop halted on a cue step
    // does not repeat the sound.
    if (s.production_step != 0)
        for (int32_t i = 0; i < anim.cue_count; ++i)
            if (anim.cues[i].sequence == k && anim.cues[i].step == step)
                play_effect_at(s.tile_x, s.tile_y, anim.cues[i].sound);
    if (step < anim.steps[k]) {
        // For crossbows at step 30 of sequence 0 the entry is 7, so the frame is 407.
        s.work_frame = anim.frame_base + work_step_entry(anim, k, step);
        return;
    }
    // The step has reached the sequence's length. work_frame is left alone, so the last pose stays
    // for this tick.
    s.production_points = 0;
    if (k + 1 < anim.sequences) {
        s.work_state = static_cast<int16_t>(k + 1);
        return;
    }
    // Reached only after the last sequence: the cycle is counted and flagged, and the animation
    // starts over.
    ++s.cycles_done;
    s.cycle_complete = 1;
    s.work_state = 0;
}

// Step 4: the work overlay fades in or out with the sequence.
void fade_overlay(Structure& s, const WorkAnimation& anim, const WorkshopRules& rules) {
    const int32_t k = s.work_state, step = s.production_points;
    // Level 0 is fully shown and 31 fully faded, so fading in counts down.
    int32_t level = s.overlay_fade;
    if ((anim.fade_in & bit(k)) != 0) {
        // Used by the pikes: the level climbs by one per tick through steps 40 to 55. At step 56
        // the test fails, and since that is past opaque_from the level goes straight back to 0.
        if (k == 0 && anim.fade_back_entry != 0 && step < anim.steps[k] &&
            work_step_entry(anim, k, step) == anim.fade_back_entry) {
            ++level;
        } else {
            // Step 0 sets the start level outright, so nothing carries over from the sequence
            // before. After that the level drops per tick, not per step.
            level = step == 0 ? 31 : level - rules.fade_in_rate;
            if (rules.opaque_from > 0 && step >= rules.opaque_from) level = 0;
        }
    } else if ((anim.fade_out & bit(k)) != 0) {
        // Worked out from the step, so it stands still whenever the step does.
        level = step * rules.fade_out_scale;
    } else {
        return;
    }
    // Long fade-outs overshoot: step 32 of the fletcher's 33-step sequence gives 32, stored as 31.
    s.overlay_fade = static_cast<int16_t>(level < 0 ? 0 : (level > 31 ? 31 : level));
}

// Returns a reference, so the part routines change the structure's own fields through it.
int32_t& part(Structure& s, int32_t index) { return s.work_fields[index]; }

void forge_part(Structure& s) {
    int32_t& step = part(s, WORKSHOP_PART_STEP);
    int32_t& loop = part(s, WORKSHOP_FORGE_LOOP);
    constexpr int32_t GLOW = 16, BELLOWS = 40;
    // The loop is chosen again only when the running one ends, so a change of sequence never cuts
    // a glow or bellows run short.
    if (s.production_step != 0 && ++step >= (loop != 0 ? BELLOWS : GLOW)) {
        step = 0;
        loop = (s.work_state != 0 && s.work_state != 2 && s.work_state != 4) ? 1 : 0;
    }
    // Catches a stored step that does not fit the current loop, even on ticks without progress.
    if (step < 0 || step >= (loop != 0 ? BELLOWS : GLOW)) step = 0;
    if (s.working == 0) {
        part(s, WORKSHOP_PART_MAIN) = 0;
        return;
    }
    // Glow frames are 1 to 16 and bellows frames 17 to 56; 0 means the part is hidden.
    part(s, WORKSHOP_PART_MAIN) = loop != 0 ? 1 + GLOW + step : 1 + step;
    if (loop != 0 && (step == 0 || step == 16)) play_effect_at(s.tile_x, s.tile_y, SFX_BELLOWS);
}

void loaves_part(Structure& s, int32_t slot) {
    int32_t frame = 0;
    if (holds_worker(slot)) {
        if (s.work_state == 1) {
            frame = 5;  // the full tray
        } else if (s.work_state == 0) {
            const int32_t p = s.production_points;
            // One more loaf every 94 steps, each two steps after a second small sound: the cue at
            // 98 is followed by the first loaf at 100. At step 200 the frame is 2.
            frame = p >= 382 ? 4 : p >= 288 ? 3 : p >= 194 ? 2 : p >= 100 ? 1 : 0;
        }
    }
    part(s, WORKSHOP_PART_MAIN) = frame;
}

// A loop of 256 steps shown as frames 1 to 256. The step advances with production even while the
// frame is 0 because the worker is away.
void vat_part(Structure& s) {
    int32_t& step = part(s, WORKSHOP_PART_STEP);
    if (s.production_step != 0) ++step;
    if (step < 0 || step >= 256) step = 0;
    part(s, WORKSHOP_PART_MAIN) = s.working != 0 ? step + 1 : 0;
}

// Runs on its own clock, not on production: a new frame every 4 calls, 16 frames, so 64 calls per
// loop. It needs a valid worker, not one at work, and otherwise shows 0.
void smoke_part(Structure& s, int32_t slot) {
    if (!holds_worker(slot)) {
        part(s, WORKSHOP_PART_SMOKE) = 0;
        return;
    }
    int32_t& tick = part(s, WORKSHOP_SMOKE_TICK);
    int32_t& step = part(s, WORKSHOP_SMOKE_STEP);
    if (++tick >= 4 || tick < 0) {
        tick = 0;
        if (++step >= 16 || step < 0) step = 0;
    }
    part(s, WORKSHOP_PART_SMOKE) = step + 1;
}

void run_workshop(const WorkshopRules& rules) {
    Structure* sp = current_structure();
    if (sp == nullptr) return;
    Structure& s = *sp;
    const int32_t slot = g_structure_table.current_slot;
    // Work needs both the worker's entry mark and the building's permission to work.
    const bool entry = s.worker_entries[0] != 0 && s.may_work != 0;

    // Step 1 (the brewer first needs step 5's working flag).
    if (rules.switch_needs_working) {
        // The brewer's switch depends on this tick's flag, so the flag is set here and not again
        // at step 5.
        set_working_flag(s, slot);
        s.production_switch = (entry && s.working != 0) ? 1 : 0;
    } else {
        s.production_switch = entry ? 1 : 0;
    }
    // Steps 2 to 4.
    const WorkAnimation* anim = workshop_animation(s.type, s.product);
    // A type without an animation skips the sequence and the fade but still gets its flag and
    // parts.
    if (anim != nullptr) {
        run_sequence(s, *anim);
        fade_overlay(s, *anim, rules);
    }
    // Step 5.
    if (!rules.switch_needs_working) set_working_flag(s, slot);
    // Step 6: the extra parts, then the owner's flag.
    s.parts_shown = rules.parts_shown;
    switch (s.type) {
        case BUILDING_BLACKSMITH: forge_part(s); break;
        case BUILDING_BAKER: loaves_part(s, slot); break;
        case BUILDING_BREWER: vat_part(s); break;
        default: break;
    }
    if (s.type == BUILDING_BLACKSMITH || s.type == BUILDING_BAKER || s.type == BUILDING_BREWER) smoke_part(s, slot);
    animate_owner_flag(s);
}

}  // namespace

// Any product other than the second one selects the first, so a fletcher with no product set still
// gets the bow animation.
const WorkAnimation* workshop_animation(int32_t type, int32_t product) {
    switch (type) {
        case BUILDING_FLETCHER: return product == GOOD_CROSSBOWS ? &ANIM_CROSSBOWS : &ANIM_BOWS;
        case BUILDING_BLACKSMITH: return product == GOOD_SWORDS ? &ANIM_SWORDS : &ANIM_MACES;
        case BUILDING_POLETURNER: return product == GOOD_PIKES ? &ANIM_PIKES : &ANIM_SPEARS;
        case BUILDING_ARMOURER: return &ANIM_ARMOUR;
        case BUILDING_TANNER: return &ANIM_TANNER;
        case BUILDING_BAKER: return &ANIM_BAKER;
        case BUILDING_BREWER: return &ANIM_BREWER;
        default: return nullptr;
    }
}

// Poses repeat every 24 steps, and each sequence has its own row of 24 entries, with rows reused
// after eight sequences. Step 50 of sequence 1 gives 1 + 2 + 24 = 27; the tanner's sequence 9
// shares the row of sequence 1. Entries start at 1, and a held pose overrides the pattern.
int32_t work_step_entry(const WorkAnimation& animation, int32_t sequence, int32_t step) {
    const HeldPose& held = animation.held;
    if (held.entry != 0 && sequence == held.sequence && step >= held.first && step <= held.last) return held.entry;
    return 1 + (step % 24) + 24 * (sequence % 8);
}

// The bows give 297 + 33 = 330.
int32_t work_cycle_steps(const WorkAnimation& animation) {
    int32_t n = 0;
    for (int32_t k = 0; k < animation.sequences; ++k) n += animation.steps[k];
    return n;
}

// A type without rules has no working status, so the answer is 0 rather than an error.
int32_t workshop_working_status(int32_t type, int32_t ai_status) {
    const WorkshopRules* rules = rules_of(type);
    if (rules == nullptr) return 0;
    for (int16_t st : rules->statuses)
        if (st == ai_status) return 1;
    return 0;
}

// The rules come from the caller but the animation from the building's own type, so the current
// building must be of the matching type in each of these tick functions.
void tick_fletchers_workshop() { run_workshop(FLETCHER_RULES); }
void tick_blacksmiths_workshop() { run_workshop(BLACKSMITH_RULES); }
void tick_poleturners_workshop() { run_workshop(POLETURNER_RULES); }
void tick_armourers_workshop() { run_workshop(ARMOURER_RULES); }
void tick_tanners_workshop() { run_workshop(TANNER_RULES); }
void tick_bakers_workshop() { run_workshop(BAKER_RULES); }
void tick_brewers_workshop() { run_workshop(BREWER_RULES); }

}  // namespace vk
