// The wild animals: deer in herds, wolves in packs, rabbits in warrens and
// the lone bear, the cage dogs a lord lets loose from a dog cage, and the
// crows and seagulls.
//
// Every one of them belongs to no lord. Their groups (`Tribe`) are the herd
// keeper's: it makes them and moves whole groups with a herd point and the
// herd state; between such moves the behaviours here decide what each
// animal does. Deer graze, watch and lie down, and scatter when people stay
// near; rabbits nibble and eat the crops of the fields they sit on; wolves
// and bears rest and, when hungry (or let loose), hunt animals or people.
// A wolf pack held by the scenario never hunts; once released it hunts the
// people within 200 tiles at every decision. A dead animal lies as a carcass
// for its kind's time, then fades away.
#pragma once

#include <cstdint>

namespace vk {

// Ticks a carcass lies before it fades (state 117, then 110).
constexpr int32_t DEER_CARCASS_TICKS = 500;
constexpr int32_t WOLF_CARCASS_TICKS = 50;
constexpr int32_t BEAR_CARCASS_TICKS = 50;
constexpr int32_t RABBIT_CARCASS_TICKS = 5;

// Decisions in a row with people near after which a deer herd scatters.
constexpr int32_t DEER_ALARM_LIMIT = 10;
// `Chimp.enemyD` above this: the deer feels safe.
constexpr int32_t DEER_SAFE_DISTANCE = 200;

// A wolf pack's hunger (`Tribe.pack_hunger`) from which it hunts animals
// within 25, and from which it hunts people within 50; a released pack
// hunts people within 200. A bear looks for people within 20.
constexpr int32_t WOLF_HUNGRY = 10;
constexpr int32_t WOLF_STARVING = 3000;
constexpr int32_t WOLF_ANIMAL_RANGE = 25;
constexpr int32_t WOLF_PEOPLE_RANGE = 50;
constexpr int32_t RELEASED_PACK_RANGE = 200;
constexpr int32_t BEAR_RANGE = 20;

// `Chimp.hunt_pause` after a bite cycle.
constexpr int32_t WOLF_BITE_PAUSE = 1000;
constexpr int32_t CAGE_DOG_BITE_PAUSE = 400;
constexpr int32_t BEAR_BITE_PAUSE = 100;

// A crow or seagull wanders this many times, then flies off (fades away).
constexpr int32_t BIRD_WANDERS = 6;

void behave_deer();
void behave_wolf();
void behave_rabbit();
void behave_bear();
void behave_cage_dog();
void behave_crow();
void behave_seagull();

// The colour a rabbit is drawn with (`Chimp.param`) for its random value.
int32_t rabbit_colour(int32_t random);

}  // namespace vk
