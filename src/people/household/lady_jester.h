// The lord's lady (type 56) and his jester (57). Both live in the keep and
// come out on their periods: the lady visits churches, walks the gardens
// and talks to her lord's workers; the jester capers and dances, plays
// tricks on people and drinks at the inn. A fire that stops their walk
// makes them fade out of the world; the keep makes new ones.
#pragma once

#include <cstdint>

namespace vk {

enum LadyState : int16_t {
    LADY_START = 0,
    LADY_GO_HOME = 1,
    LADY_IN_KEEP = 2,
    LADY_GARDENS = 3,  // the garden tour the lord may join
    LADY_TO_WORKER = 5,
    LADY_TALKING = 6,
    LADY_TO_CHURCH = 7,
    LADY_AT_PRAYER = 8,
};

enum JesterState : int16_t {
    JESTER_START = 0,
    JESTER_GO_HOME = 1,
    JESTER_IN_KEEP = 2,
    JESTER_TO_PERSON = 3,
    JESTER_TRICK = 4,
    JESTER_TO_INN = 5,
    JESTER_IN_INN = 6,
    JESTER_CAPERING = 7,
    JESTER_JIG = 8,
};

// Ticks inside the keep before an outing is chosen.
constexpr int32_t LADY_KEEP_WAIT = 200;
constexpr int32_t JESTER_KEEP_WAIT = 400;
// Ticks in church and in the inn.
constexpr int32_t LADY_PRAYER_TICKS = 500;
constexpr int32_t JESTER_INN_TICKS = 500;
// Gardens of one tour, people visited an outing, jigs before he goes home
// (the jig count runs from 0 and he goes home once it passes this).
constexpr int32_t LADY_GARDENS_PER_TOUR = 8;
constexpr int32_t LADY_VISITS_PER_OUTING = 2;
constexpr int32_t JESTER_VISITS_PER_OUTING = 5;
constexpr int32_t JESTER_JIG_LIMIT = 10;

void behave_lady();
void behave_jester();

}  // namespace vk
