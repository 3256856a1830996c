// What the host takes from one player in a span of time: a credit that
// grows with the clock up to a ceiling and pays for each thing taken. The
// transport keeps one for a player's pings, one for all his packets and one
// for their bytes; a player who outruns one has left honest play.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vk {

struct LinkAllowance {
    int64_t credit = -1;  // -1: untouched, full at its first use
    uint32_t last_ms = 0;

    // Pays `cost` from a credit that grows by `gain_per_ms` a millisecond up
    // to `ceiling`. False (and nothing paid) when the credit falls short.
    bool take(uint32_t now_ms, int64_t cost, int64_t gain_per_ms, int64_t ceiling) {
        if (credit < 0) {
            credit = ceiling;
        } else {
            const int64_t elapsed = static_cast<int64_t>(static_cast<uint32_t>(now_ms - last_ms));
            credit = std::min(ceiling, credit + elapsed * gain_per_ms);
        }
        last_ms = now_ms;
        if (credit < cost) return false;
        credit -= cost;
        return true;
    }
};

}  // namespace vk
