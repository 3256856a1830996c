// The behaviours of the person types: one function per type in
// `chimp_behaviour_table`, the frame tables they play, the shared states
// (`AI_` codes 100 and up) with their handling, the fades and the death path.
//
// A behaviour takes no argument: it finds its person in `current_chimp`,
// works on that record and reaches the rest of the world through the owners'
// operations. The update (chimp_update.cpp) calls it once per tick.
#pragma once

#include "people/chimps.h"

#include <cstdint>

namespace vk {

// Set to 0 by the update right before each behaviour call; a behaviour sets
// it to 1 when its frame table has run out.
extern int32_t& animation_finished;  // ChimpManager.animation_finished

// A frame table: frame offsets of at least 1 in playing order; the first
// entry of 0 or below ends it. A read at or past the stored length counts as
// that end, so a counter that was never reset cannot read past the table.
struct FrameTable {
    const int8_t* entries;
    int32_t length;
};
// The entry at the index; 0 (the end) for an index outside the table.
int32_t frame_entry(const FrameTable& table, int32_t index);

// The shared tables: the default death (1..24, then 24 three more times: 27
// entries), the long death (1..24, then 24 held: 83 entries), a strike loop
// (1..8: 8 entries) and a held pose (one entry of 1).
extern const FrameTable FRAMES_DEATH;
extern const FrameTable FRAMES_DEATH_LONG;
extern const FrameTable FRAMES_STRIKE;
extern const FrameTable FRAMES_HOLD;

using ChimpBehaviour = void (*)();
// One behaviour per person type 0..69.
extern const ChimpBehaviour chimp_behaviour_table[CHIMP_TYPES];

// A behaviour run in place of the table's for one type (nullptr: the
// table's). The game never sets it: the person core's own tests run their
// peasants on the shared minimum, without a campground to go to.
extern ChimpBehaviour chimp_behaviour_override[CHIMP_TYPES];

// The animation step: reads the table at `Chimp.anim_frame_no` into
// `Chimp.anim_offset`; an entry above 0 draws first + entry (facing rows:
// first + view facing + 8 x entry) and answers 1; the end draws `last`, sets
// `animation_finished` and answers 0.
int32_t play_frames(Chimp& c, const FrameTable& table, int32_t first, int32_t last, bool facing_rows);
// The same step from an entry already read (0 or below: the end).
int32_t show_frame_entry(Chimp& c, int32_t entry, int32_t first, int32_t last, bool facing_rows);

// 1 when the person's state is one of the death animations 111..116.
int32_t in_death_animation(int32_t chimp);
// When the person no longer has a melee target: the suspended walk resumes
// and the target and its serial are cleared. Nothing while a target remains.
void resume_after_fight(int32_t chimp);

// Starts a fade into a new type: the fade runs 32 ticks (state 109) and ends
// in the queued type change (status 4).
void start_fade_to_type(Chimp& c, int32_t type);

// The shared handling, as the behaviours call it for their chimp.
// State 0's fade-in: while `Chimp.change_after_fade` is set the fade falls by
// one per tick; 1 while the fade-in still runs.
int32_t fade_in_step(Chimp& c);
// State 109.
void fade_tick(Chimp& c);
// State 110: fade out, then status 3.
void fade_out_tick(Chimp& c);
// States 111..116: the death animation, then 110 (or 117 for the animals
// that leave a carcass).
void death_tick(Chimp& c);
// State 117: the body lies 500 ticks, then 110.
void carcass_tick(Chimp& c);
// 1 for the types whose death leaves a carcass (117): the wild animals
// 44..47 and the cage dog 67.
bool leaves_carcass(int32_t type);

// The shared minimum of a type without a behaviour of its own: fade in at
// state 0, the shared walks, fights, fades and deaths, removal at the end.
void behave_shared();

}  // namespace vk
