#include "platform/savedata/chunk_placeholders.h"

namespace vk {

alignas(8) uint8_t g_chunk_1016_placeholder[260000];
alignas(8) uint8_t g_chunk_1027_placeholder[293136];
alignas(8) uint8_t g_chunk_1056_placeholder[4];
alignas(8) uint8_t g_chunk_1057_placeholder[4];
alignas(8) uint8_t g_chunk_1058_placeholder[100];
alignas(8) uint8_t g_chunk_1059_placeholder[40];
alignas(8) uint8_t g_chunk_1067_placeholder[24];
alignas(8) uint8_t g_chunk_1060_placeholder[4];
alignas(8) uint8_t g_chunk_1061_placeholder[4];
alignas(8) uint8_t g_chunk_1073_placeholder[200];
alignas(8) uint8_t g_chunk_1062_placeholder[4];
alignas(8) uint8_t g_chunk_1063_placeholder[37600];
alignas(8) uint8_t g_chunk_1064_placeholder[32000];
alignas(8) uint8_t g_chunk_1065_placeholder[100];
alignas(8) uint8_t g_chunk_1066_placeholder[4];
alignas(8) uint8_t g_chunk_1068_placeholder[4];
alignas(8) uint8_t g_chunk_1071_placeholder[4];
alignas(8) uint8_t g_chunk_1072_placeholder[4];
alignas(8) uint8_t g_chunk_1075_placeholder[4];
alignas(8) uint8_t g_chunk_1093_placeholder[4];
alignas(8) uint8_t g_chunk_1055_placeholder[4];
alignas(8) uint8_t g_chunk_1080_placeholder[4];
alignas(8) uint8_t g_chunk_1081_placeholder[4];
alignas(8) uint8_t g_chunk_1090_placeholder[4];
alignas(8) uint8_t g_chunk_1084_placeholder[4];
alignas(8) uint8_t g_chunk_1095_flag_placeholder[4];
alignas(8) uint8_t g_chunk_1085_placeholder[14];
alignas(8) uint8_t g_chunk_1086_placeholder[2];
alignas(8) uint8_t g_chunk_1087_placeholder[2];
alignas(8) uint8_t g_chunk_1088_placeholder[2];
alignas(8) uint8_t g_chunk_1089_placeholder[128];
alignas(8) uint8_t g_chunk_1092_placeholder[3084];

}  // namespace vk
