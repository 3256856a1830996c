// The lord himself (type 55): he lives in his keep and comes out on his
// period to walk his town, to look at his defences and to talk to his
// troops at their posts; in danger (enemy troops, or more than two wolves
// and cage dogs about), and always in a networked game, he goes up on his
// keep and keeps watch. Ordered out, he fights like a troop and hacks the
// wall or building of his order beside him (10 a strike on a wall, 6 on a
// gate or tower, 70 on any other building). His death is his lord's defeat:
// it is booked once, on the tick he leaves the world.
#pragma once

#include <cstdint>

namespace vk {

enum LordState : int16_t {
    LORD_START = 0,
    LORD_GO_HOME = 1,
    LORD_IN_KEEP = 2,
    LORD_WITH_LADY = 3,
    LORD_TO_TROOP = 5,
    LORD_TALKING = 6,
    LORD_TO_DEFENCE = 7,
    LORD_LOOKING_ABOUT = 8,
    LORD_STROLL = 11,
    LORD_UP_ON_KEEP = 12,
    LORD_WATCHING = 13,
};

// Ticks inside the keep before each outing is chosen.
constexpr int32_t LORD_KEEP_WAIT = 10;
// The lady's garden tour, which the lord joins.
constexpr int16_t LADY_GARDEN_TOUR = 3;
// `LordRecord.defeated_by` of a lord killed by no other lord.
constexpr int32_t DEFEATED_BY_NONE = 10;
constexpr int32_t DEFEATED_IN_NETWORK_GAME = 1;
// The reward a lord's killer gets in a networked game.
constexpr int32_t LORD_KILL_GOLD = 1000;
constexpr int32_t LORD_KILL_SCORE = 1000;

// 1 when the lord's land is in danger this tick.
int32_t lord_in_danger(int32_t lord);
// The consequences of a lord's removal after his death (once per death).
void book_lord_death(int32_t person);

void behave_lord();

}  // namespace vk
