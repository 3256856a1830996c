// CRC-32 of the saved-data container's compressed blocks: the common one of
// zlib and PNG (reflected polynomial 0xEDB88320, start value all ones, result
// complemented).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

// CRC-32 of `size` bytes. Pass the result of an earlier call as `crc` to
// continue over more bytes; 0 starts a new sum.
uint32_t crc32_bytes(const void* data, size_t size, uint32_t crc = 0);

}  // namespace vk
