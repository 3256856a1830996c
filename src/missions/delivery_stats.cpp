#include "missions/delivery_stats.h"

#include <cstring>

namespace vk {

DeliveryStats g_delivery_stats{};

void count_delivery(int32_t lord, int32_t kind) {
    if (lord < 0 || lord > 8 || kind < 0 || kind >= DELIVERY_KINDS) return;
    ++g_delivery_stats.delivered[kind][lord];
}

void count_dropped_goods(int32_t lord, int32_t units) {
    if (lord < 0 || lord > 8 || units <= 0) return;
    g_delivery_stats.dropped[lord] += units;
}

void reset_delivery_stats() { g_delivery_stats = DeliveryStats{}; }

bool validate_delivery_stats_chunk(const uint8_t* data, uint32_t size, const StagedChunks&) {
    if (data == nullptr || size != sizeof(DeliveryStats)) return false;
    DeliveryStats s;
    std::memcpy(&s, data, sizeof s);
    for (const auto& row : s.delivered)
        for (int32_t v : row)
            if (v < 0) return false;
    for (int32_t v : s.dropped)
        if (v < 0) return false;
    return true;
}

}  // namespace vk
