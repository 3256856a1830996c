// The four farmers: the wheat farmer (type 11) and the hops farmer (12) work
// their farm's field tiles one by one as the farm's state asks; the apple
// farmer (13) picks ripe apple trees; the cattle farmer (14) waits in the
// barn while the cows are milked and carries the cheese the farm makes.
#pragma once

#include <cstdint>

namespace vk {

// States shared by the wheat and hops farmers (3, 5, 6 and 8 are the
// farm's states of the same numbers).
enum FarmerState : int16_t {
    FARMER_START = 0,
    FARMER_IDLE = 1,
    FARMER_WALK_HOME = 2,
};

enum WheatFarmerState : int16_t {
    WHEAT_TO_PLOUGH = 3,
    WHEAT_PLOUGHING = 4,
    WHEAT_TENDING = 5,
    WHEAT_TO_RIPE = 6,
    WHEAT_HARVESTING = 7,
    WHEAT_TO_SHEAF = 8,
    WHEAT_CARRYING = 9,
    WHEAT_DELIVERING = 10,
};

enum HopsFarmerState : int16_t {
    HOPS_TO_PLANT = 3,
    HOPS_PLANTING = 4,
    HOPS_TO_RIPE = 5,
    HOPS_HARVESTING = 6,
    HOPS_CARRYING = 7,
    HOPS_DELIVERING = 8,
};

enum AppleFarmerState : int16_t {
    APPLE_LOOKING = 0,
    APPLE_TO_TREE = 2,
    APPLE_PICKING = 3,
    APPLE_HOME_WITH_APPLES = 4,
    APPLE_HOME_EMPTY = 5,
    APPLE_WAITING = 6,
    APPLE_DELIVERING = 7,
    APPLE_TO_NEXT_SIDE = 8,
};

enum CattleFarmerState : int16_t {
    CATTLE_IN_BARN = 3,
    CATTLE_CARRYING = 4,
    CATTLE_DELIVERING = 5,
};

// Crop bytes the farmers write.
constexpr uint8_t CROP_WHEAT_SOWN = 1;
constexpr uint8_t CROP_WHEAT_TENDED = 2;
constexpr uint8_t CROP_WHEAT_CUT = 120;
constexpr uint8_t CROP_WHEAT_SHEAF = 121;
constexpr uint8_t CROP_HOPS_PLANTED = 2;
constexpr uint8_t CROP_HOPS_HARVESTED = 80;

void behave_wheat_farmer();
void behave_hops_farmer();
void behave_apple_farmer();
void behave_cattle_farmer();

}  // namespace vk
