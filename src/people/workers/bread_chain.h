// The steps of the bread chain counted per lord, for looking into a run
// (the headless runner prints them): each field tile sown, tended and
// harvested, each sheaf collected, each unit of wheat, flour and bread
// stored, each unit of wheat and flour fetched, each grinding and each bake
// done. Nothing in the game reads them: they are not synchronised state,
// neither saved nor checksummed, and a new or loaded game starts them from
// zero.
#pragma once

#include "buildings/lords.h"

#include <cstdint>

namespace vk {

struct BreadChainSteps {
    int64_t sown = 0;
    int64_t tended = 0;
    int64_t harvested = 0;
    int64_t sheaves = 0;  // collected
    int64_t wheat_stored = 0;
    int64_t wheat_fetched = 0;
    int64_t ground = 0;
    int64_t flour_stored = 0;
    int64_t flour_fetched = 0;
    int64_t baked = 0;
    int64_t bread_stored = 0;
};

extern BreadChainSteps g_bread_chain[LORD_RECORDS];

// One more of the step for the lord (nothing outside 1..8).
void count_bread_step(int32_t lord, int64_t BreadChainSteps::* step);
// A unit of the good stored by a worker of the lord: wheat, flour and bread
// count as steps of the chain, other goods as nothing.
void count_bread_stored(int32_t lord, int32_t good);
void reset_bread_chain();

}  // namespace vk
