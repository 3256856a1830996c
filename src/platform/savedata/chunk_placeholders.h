// Stand-in targets of the saved-data chunks whose owners are not built yet.
//
// Each chunk of the saved-data container is copied into its owner's table.
// Until an owner exists, its chunk lands in one of these byte arrays of the
// owner's size, so a file round-trips whole; when the owner arrives, its
// entry in the chunk table (save_chunk_table.cpp) is pointed at the real
// table and the array here is deleted.
#pragma once

#include <cstdint>

namespace vk {

extern uint8_t g_chunk_1016_placeholder[260000];  // the 500 Tribe records of TribeTable
extern uint8_t g_chunk_1027_placeholder[293136];  // SiegeAi
extern uint8_t g_chunk_1056_placeholder[4];  // Scenario.start_year
extern uint8_t g_chunk_1057_placeholder[4];  // Scenario.start_month
extern uint8_t g_chunk_1058_placeholder[100];  // Scenario.starting_goods
extern uint8_t g_chunk_1059_placeholder[40];  // Scenario.starting_troops, first part
extern uint8_t g_chunk_1067_placeholder[24];  // Scenario.starting_troops, second part
extern uint8_t g_chunk_1060_placeholder[4];  // a Scenario word (the one before Scenario.start_popularity)
extern uint8_t g_chunk_1061_placeholder[4];  // Scenario.start_popularity
extern uint8_t g_chunk_1073_placeholder[200];  // Scenario.group_switches
extern uint8_t g_chunk_1062_placeholder[4];  // Scenario.event_count
extern uint8_t g_chunk_1063_placeholder[37600];  // Scenario.events
extern uint8_t g_chunk_1064_placeholder[32000];  // Scenario.condition_status
extern uint8_t g_chunk_1065_placeholder[100];  // Scenario.market_settings
extern uint8_t g_chunk_1066_placeholder[4];  // campaign_phase
extern uint8_t g_chunk_1068_placeholder[4];  // the first game-wide panel option flag
extern uint8_t g_chunk_1071_placeholder[4];  // the second game-wide panel option flag
extern uint8_t g_chunk_1072_placeholder[4];  // the third game-wide panel option flag
extern uint8_t g_chunk_1075_placeholder[4];  // mission_script_flag
extern uint8_t g_chunk_1093_placeholder[4];  // a NetSession word
extern uint8_t g_chunk_1055_placeholder[4];  // a siege-planner word kept before SiegeAi
extern uint8_t g_chunk_1080_placeholder[4];  // the Scenario.countdown value
extern uint8_t g_chunk_1081_placeholder[4];  // the Scenario.countdown running flag
extern uint8_t g_chunk_1090_placeholder[4];  // the Scenario.countdown start value
extern uint8_t g_chunk_1084_placeholder[4];  // a NetSession word
extern uint8_t g_chunk_1095_flag_placeholder[4];  // a second entry with this id (a game-wide flag); never reached, the first 1095 entry takes the chunk
extern uint8_t g_chunk_1085_placeholder[14];  // seven int16 values of Scenario.panel_options
extern uint8_t g_chunk_1086_placeholder[2];  // the first flag of Scenario.panel_options
extern uint8_t g_chunk_1087_placeholder[2];  // the second flag
extern uint8_t g_chunk_1088_placeholder[2];  // the third flag
extern uint8_t g_chunk_1089_placeholder[128];  // Scenario.map_name
extern uint8_t g_chunk_1092_placeholder[3084];  // a block of 3084 bytes of NetSession

}  // namespace vk
