/*
 * Defines four zero-initialised 4-byte buffers, each aligned to 8 bytes.
 */
#include "platform/savedata/chunk_placeholders.h"

namespace vk {

alignas(8) uint8_t g_chunk_1093_placeholder[4];
alignas(8) uint8_t g_chunk_1055_placeholder[4];
alignas(8) uint8_t g_chunk_1084_placeholder[4];
alignas(8) uint8_t g_chunk_1095_flag_placeholder[4];

}  // namespace vk
