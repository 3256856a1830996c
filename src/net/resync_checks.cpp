/*
 * Narrows by step: null bytes fail, other tables pass, and a group record must match in size
 * before its contents are checked.
 */
#include "net/resync_checks.h"

#include "military/tribe_checks.h"
#include "net/game_sync.h"

#include <cstring>

namespace vk {

bool resync_copy_acceptable(int32_t table, int32_t position, const uint8_t* bytes, uint32_t length) {
    if (bytes == nullptr) return false;
    if (table != SYNC_TRI) return true;
    Tribe t;
    if (length != sizeof t) return false;
    if (position == 0) return true;
    // Copied out because the received bytes need not be aligned for a Tribe.
    std::memcpy(static_cast<void*>(&t), bytes, sizeof t);
    return tribe_record_valid(t);
}

}  // namespace vk
