/*
 * Copies waiting packets end to end into one byte buffer, each item keeping an offset, since
 * growth may move the bytes.
 */
#include "net/transport/link_outbox.h"

#include <cstring>

namespace vk {

bool LinkOutbox::push(int32_t destination, int32_t channel, const uint8_t* data, int32_t length) {
    if (length < 0 || (length > 0 && !data)) return false;
    const size_t size = static_cast<size_t>(length);
    // An empty outbox takes a packet of any size, so a retry after a flush succeeds.
    if (!items_.empty() && bytes_.size() + size > LINK_OUTBOX_LIMIT_BYTES) return false;
    const size_t at = bytes_.size();
    bytes_.resize(at + size);
    if (size > 0) std::memcpy(bytes_.data() + at, data, size);
    items_.push_back(Item{destination, channel, at, length});
    return true;
}

void LinkOutbox::cancel() {
    items_.clear();
    bytes_.clear();
}

}  // namespace vk
