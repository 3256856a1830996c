// The owned animals of a lord's economy and the burning animals: the cow of
// a cattle farm, the hunter's dog, the chicken around the food buildings,
// and the short flaming end of an animal that burned to death.
//
// The cow, the dog and the chicken are not population: each adds 1 per tick
// to its lord's count of persons outside the population.
#pragma once

#include <cstdint>

namespace vk {

// Ai states of the cow (the tanner sets the three of his walk: 4, 5, 6 in
// people/workers/weapon_workshops.h).
enum CowState : int16_t {
    COW_PASTURE = 0,
    COW_IN_BARN = 3,
};

// Ai states of the chicken.
enum ChickenState : int16_t {
    CHICKEN_DECIDE = 0,
    CHICKEN_PECKING = 1,
    CHICKEN_FLAPPING = 2,
};

// Ai states of the hunter's dog.
enum DogState : int16_t {
    DOG_DECIDE = 0,
    DOG_SITTING = 1,
    DOG_ALERT = 2,
    DOG_AT_HEEL = 3,
    DOG_FOLLOWING = 4,
    DOG_RUNNING_AFTER = 5,
    DOG_WATCHING = 6,
    DOG_TO_KILL = 7,
    DOG_ROMPING = 8,
    DOG_GOING_HOME = 9,
    DOG_BEGGING = 10,
};

void behave_cow();
void behave_dog();
void behave_chicken();
void behave_burning_animal_big();
void behave_burning_animal_small();

// The mad-cow countdowns: every active, not dying cow of the lord, in slot
// order, takes the current value of random cursor a modulo 300 and advances
// the cursor once. A cow that drew 0 is spared.
void randomize_cow_timers(int32_t lord);

}  // namespace vk
