// The town's service people, whose work serves the lord's popularity rather
// than his stores: the priest (type 33) blesses people, preaches, visits the
// campground and the inn; the healer (34) drives fly swarms away and walks
// the gardens; the drunkard (35), sent out of an inn, wanders and staggers
// six times and fades out; the innkeeper (36) keeps his inn supplied with
// ale from the goods yards.
#pragma once

#include <cstdint>

namespace vk {

enum PriestState : int16_t {
    PRIEST_START = 0,
    PRIEST_GO_HOME = 1,
    PRIEST_INSIDE = 2,
    PRIEST_TO_CAMPGROUND = 3,
    PRIEST_AT_CAMPGROUND = 4,
    PRIEST_TO_INN = 5,
    PRIEST_IN_INN = 6,
    PRIEST_LEAVING_INN = 7,
    PRIEST_TO_PERSON = 8,
    PRIEST_BLESSING = 9,
    PRIEST_PREACHING = 11,
};

enum HealerState : int16_t {
    HEALER_START = 0,
    HEALER_GO_HOME = 1,
    HEALER_INSIDE = 2,
    HEALER_TO_GARDEN = 3,
    HEALER_WANDERING = 4,
    HEALER_TO_SWARM = 5,
    HEALER_DRIVING_OFF = 6,
};

enum DrunkardState : int16_t {
    DRUNKARD_IDLE = 0,
    DRUNKARD_WANDERING = 1,
    DRUNKARD_SOBERING = 2,
    DRUNKARD_STAGGERING = 3,
};

enum InnkeeperState : int16_t {
    INNKEEPER_START = 0,
    INNKEEPER_AT_DOOR = 1,
    INNKEEPER_FETCHING = 2,
    INNKEEPER_CARRYING = 3,
    INNKEEPER_TO_INN = 4,
    INNKEEPER_INSIDE = 5,
};

// The blessing a priest gives, the outing's limit and the bless level below
// which a person may be blessed again.
constexpr int32_t PRIEST_BLESSING_VALUE = 8000;
constexpr int32_t PRIEST_BLESSINGS_PER_OUTING = 4;
// The ale one delivery adds to an inn, and the level that keeps the
// innkeeper inside.
constexpr int32_t INN_ALE_PER_DELIVERY = 160;
constexpr int32_t INN_ALE_FULL = 400;
constexpr int32_t DRUNKARD_STAGGERS = 6;

void behave_priest();
void behave_healer();
void behave_drunkard();
void behave_innkeeper();

}  // namespace vk
