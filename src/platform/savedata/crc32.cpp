/*
 * Computes the CRC-32 with zlib's crc32_z, which takes a size_t length.
 */
#include "platform/savedata/crc32.h"

#include <zlib.h>

namespace vk {

uint32_t crc32_bytes(const void* data, size_t size, uint32_t crc) {
    // zlib returns 0 for a null buffer, which would lose the running sum.
    if (size == 0) return crc;
    return static_cast<uint32_t>(::crc32_z(crc, static_cast<const Bytef*>(data), size));
}

}  // namespace vk
