// What the stores share: the interior light of a granary or an armoury that
// has just taken goods, and the piles drawn inside them.
#pragma once

#include <cstdint>

namespace vk {

struct Structure;

// Ticks the interior light of a store stays on after it took goods.
constexpr int16_t STORE_LIGHT_TICKS = 100;

// The most units one pile shows (a granary's bread).
constexpr int32_t STORE_PILE_UNITS_MAX = 32;

// The store's light: while its pile timer runs the working flag is set and
// the timer counts down; then the flag clears; the working fade follows.
// Every lord's stores keep it alike, so the record stays the same on every
// machine.
void light_store_interior(int32_t slot);

// Fills `piles` piles in turn from the undrawn amounts of `kinds` kinds:
// each pile takes the kind with the most still undrawn (ties to the lower
// kind), up to that kind's units per pile; the amount drawn leaves the
// undrawn rest. frames[p] is the pile's frame, the kind's frame before its
// first (`frame_before`) + the units; 0 for an empty pile.
void fill_store_piles(int32_t* undrawn, const int32_t* units_per_pile, const int32_t* frame_before, int32_t kinds,
                      int32_t* frames, int32_t piles);

// The most piles a store shows (a granary's).
constexpr int32_t STORE_PILES_MAX = 16;

// The part words (numbered as `part_word` numbers them) that hold the piles
// of a store of `type`, in pile order: a granary's 16, an armoury's 4;
// 0 (and no slots) for any other type.
int32_t store_pile_slots(int32_t type, const int8_t** slots);

// The frames of the piles a lit store shows from its stock, one per pile
// slot in order: the granary's four foods, the armoury's eight weapons.
// The goods pictures hold the foods first, 32 frames a kind (bread 1-32,
// cheese 33-64, meat 65-96, apples 97-128), then the weapons, 16 a kind
// (bows 129-144 ... leather armour 225-240); metal armour is the shields'
// own pictures (1-16), which the armoury draws for a frame below 32.
// False for any other type and for a granary that holds nothing.
bool store_pile_frames(const Structure& s, int32_t* frames);

}  // namespace vk
