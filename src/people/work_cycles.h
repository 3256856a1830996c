// Work cycles, work pauses and the store warnings: the services every worker
// behaviour shares.
//
// A worker counts the ticks of each work cycle (one delivery) in four slots;
// their average decides how long a pause the lord's work rate owes after a
// cycle. Below a work rate of 100 the worker walks from amenity to amenity
// (playing its type's pause animation at each) until the pause is paid;
// above 100 each load grows by a bonus. The store warnings tell the local
// player that a finished good found no store; they use the millisecond
// clock and change nothing in the game.
#pragma once

#include "people/chimps.h"

#include <cstdint>

namespace vk {

// Counts one working tick of the person; with cycle_done 1 also closes the
// cycle: `Chimp.av` becomes the average of the non-zero slots and the next
// slot starts at 0. Returns `Chimp.av` (0 for a slot outside the table).
int32_t record_work_cycle(int32_t chimp, int32_t cycle_done);
// start_work_pause (chimp, its current state).
int32_t maybe_pause_work(int32_t chimp);
// 1 when the person now pauses (state 121, to resume at `resume`), 0 when
// it may work on: only with `Chimp.phase` 1, a work rate below 100 and
// cycles averaging above 100 ticks; banked time pays a pause in advance.
int32_t start_work_pause(int32_t chimp, int32_t resume);
// The body of state 121: 0 on the tick the pause animation starts, else 1.
int32_t work_pause_tick(int32_t chimp);
// During a pause animation: counts the tick and, with restart (the
// animation ended), takes the next of `modulo` idle variants and goes back
// to state 121 (answer 1). Nothing outside a pause animation.
int32_t count_pause_step(int32_t chimp, int32_t restart, int32_t modulo);
// 1 while the person plays its pause animation.
int32_t is_in_pause_animation(int32_t chimp);
// The amount with the lord's work-rate bonus (above 100 %), hundredths
// carried from call to call.
int32_t add_work_bonus(int32_t chimp, int32_t amount);

// The local player's warnings that a good found no store: 10 the granary
// (only while the local lord owns a granary), 11 the stockpile, 12 the
// armoury (only while he owns an armoury). Each speaks at most once in 55
// to 60 seconds of the millisecond clock; the first of each kind in a game
// speaks at once.
void warn_placement10();
void warn_placement11();
void warn_placement12();
// Forgets the warnings' stamps (a new or loaded game: the person table's
// clearing calls it).
void reset_store_warnings();

}  // namespace vk
