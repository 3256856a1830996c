// The data kit's mission data: the message library "valdremark.mlb" and one
// custom map of each scenario class in maps/, with their scenario chunks,
// so a new user can start each kind of custom game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vk::datakit {

// The custom maps the kit writes, by scenario type (0 siege, 1 invasion,
// 2 economic, 3 free build); the fifth is a siege with a bought army, the
// sixth an invasion won as soon as it starts (its victory comes at the
// first event pass of its start month).
struct CustomMap {
    const char* name;  // file name under maps/ without ".map"
    int32_t scenario_type;
    int32_t army_purchase;
    int32_t description;    // its message in the library
    int32_t quick_victory;  // won at the start date
};
extern const CustomMap CUSTOM_MAPS[6];
// The free-build map's start values that the program's tests look for.
constexpr int32_t FREEBUILD_START_WOOD = 120;
constexpr int32_t FREEBUILD_START_STONE = 60;
constexpr int32_t FREEBUILD_START_BREAD = 40;
constexpr int32_t FREEBUILD_START_GOLD = 1500;
constexpr int32_t FREEBUILD_START_POPULARITY = 75;  // tenths of the lord's 0..1000 scale
constexpr int32_t FREEBUILD_START_YEAR = 1100;
constexpr int32_t FREEBUILD_START_MONTH = 3;

// The campaigns' missions the kit writes (maps/missionN.map), each won by
// one goal of the economy within its time, counted from March 1066. The
// goal is a trigger condition slot with its amount (at the normal level)
// and, for goods, its good.
struct CampaignMission {
    int32_t mission;
    const char* title;
    int32_t condition;
    int32_t amount;
    int32_t parameter;
    int32_t months;  // the time allowed
    int32_t wheat;   // start goods beyond the missions' own
    int32_t apples;
    int32_t advice;   // a message of the library a month in, 0 none
    int32_t warning;  // the message three months before the time runs out
    int32_t time_up;  // the message when it has, before the defeat
};
extern const CampaignMission CAMPAIGN_MISSIONS[];
extern const size_t CAMPAIGN_MISSION_COUNT;
constexpr int32_t CAMPAIGN_START_MONTH = 2;  // March
constexpr int32_t CAMPAIGN_START_YEAR = 1066;

// The bytes of the kit's message library.
std::vector<uint8_t> build_message_library();
bool write_message_library(const std::string& data_folder);
bool write_custom_maps(const std::string& data_folder);
bool write_campaign_maps(const std::string& data_folder);
bool write_mission_data(const std::string& data_folder);

}  // namespace vk::datakit
