// The overlays of a networked game: the lag notice about a silent player
// (with the host's countdown and Remove button) and the latency table.
#pragma once

#include <cstdint>

namespace vk {

// OVERLAY_LAG_NOTICE: the player the lag warning names, and what became of
// him; on the host it decides the notice (gone, back) and offers Remove.
void draw_lag_notice(int32_t x, int32_t y, int32_t value);
// The host's Remove button on the lag notice was clicked: the notice "the
// host's choice" goes to everyone and the silent player is dropped.
void lag_notice_remove();
// OVERLAY_MP_LATENCY: each player's slot and round trip.
void draw_latency_table(int32_t x, int32_t y, int32_t value);

}  // namespace vk
