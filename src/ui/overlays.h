// Timed screen overlays.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t OVERLAY_MP_NOTICE = 17;

// True while the overlay exists with a non-zero value.
bool overlay_visible(int32_t id);

}  // namespace vk
