// The townsfolk: the people who give a lord's town its life without working
// in it. The fireman (type 53) keeps watch at his well and runs to put out
// his lord's burning buildings; the ghost (54) haunts the local lord's
// defences and shrine; the mother (63) and the child (64) of a house visit
// places, chat and play, and run home when enemies come; the juggler (65)
// and the fire eater (66) wander the campground performing until they are
// 2,000 ticks old and leave. Apart from the fireman none of them is
// population: each adds itself to `LordRecord.non_citizens` every tick.
#pragma once

#include <cstdint>

namespace vk {

enum FiremanState : int16_t {
    FIREMAN_START = 0,
    FIREMAN_TO_POST = 1,
    FIREMAN_AT_POST = 2,
    FIREMAN_TO_FIRE = 3,
    FIREMAN_DOUSING = 4,
};

enum GhostState : int16_t {
    GHOST_APPEARING = 0,
    GHOST_HAUNTING = 1,
    GHOST_VANISHING = 2,
};

enum MotherState : int16_t {
    MOTHER_DECIDE = 0,
    MOTHER_IDLE = 1,
    MOTHER_FRIGHTENED = 2,
    MOTHER_CHATTING = 4,
    MOTHER_RUNNING_HOME = 5,
    MOTHER_GARDEN_ROUND = 6,
    MOTHER_TO_FRIEND = 7,
    MOTHER_SEEKING_FRIEND = 8,
};

enum ChildState : int16_t {
    CHILD_DECIDE = 0,
    CHILD_IDLE = 1,
    CHILD_RUNNING_HOME = 4,  // the alarm
    CHILD_UNHAPPY = 5,       // walks home and leaves
    CHILD_BOYS_PLAY_A = 6,
    CHILD_BOYS_APPROACH = 7,
    CHILD_BOYS_SEEKING = 8,
    CHILD_BOYS_PLAY_B = 9,
    CHILD_GIRLS_PLAY_A = 10,
    CHILD_GIRLS_APPROACH = 11,
    CHILD_GIRLS_SEEKING = 12,
    CHILD_GIRLS_PLAY_B = 13,
    CHILD_LEADER_RUNS = 14,
    CHILD_FOLLOWING = 15,
    CHILD_LEADING = 16,
    CHILD_WATCHING_SOLDIER = 17,
    CHILD_FOLLOWING_LORD = 18,
};

enum EntertainerState : int16_t {
    ENTERTAINER_SHOW = 0,
    ENTERTAINER_TRICK_A = 2,
    ENTERTAINER_TRICK_B = 3,
    ENTERTAINER_TRICK_C = 4,
    JUGGLER_TRICK_D = 5,  // the juggler's long trick, which goes on to its finish
    JUGGLER_TRICK_FINISH = 6,
};

// An entertainer leaves at this age (ticks, kept in `Chimp.aim_elevation`).
constexpr int32_t ENTERTAINER_LIFETIME = 2000;
// Mothers and children of one lord beyond this count in a tick fade out.
constexpr int32_t FAMILY_PERSON_LIMIT = 75;
// Families keep their persons alive whatever hits them.
constexpr int32_t FAMILY_HIT_POINTS = 60000;
// A child leaves when its lord's popularity (in hundredths) falls below this.
constexpr int32_t CHILD_CONTENT_POPULARITY = 50;
// Ticks of a mothers' chat.
constexpr int32_t MOTHER_CHAT_TICKS = 500;
// The ghost's translucency while it haunts: 22 + the shimmer entry, over a
// cycle of 100 ticks.
constexpr int32_t GHOST_SHIMMER_TICKS = 100;
constexpr int32_t GHOST_FADE_BASE = 22;
int32_t ghost_shimmer(int32_t tick);

void behave_fireman();
void behave_ghost();
void behave_mother();
void behave_child();
void behave_juggler();
void behave_fire_eater();

}  // namespace vk
